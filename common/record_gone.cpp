/*
 * Supplies the Greek messages shown when another user has removed a record, and the checks that
 * throw db::RecordGone with those messages. Existence is tested through RecordExists, so its
 * table-name check and its rules for the condition apply here too.
 */
#include "common/record_gone.h"

#include "common/sql_literals.h"

QString EmployeeGoneText()
{
    return QStringLiteral("Ο Εργαζόμενος έχει διαγραφεί από άλλο Χρήστη!");
}

QString EmployeeContractGoneText()
{
    return QStringLiteral("Η Σύμβαση του Εργαζόμενου έχει διαγραφεί από άλλο Χρήστη!");
}

QString ContractTypeGoneText()
{
    return QStringLiteral("Η Σύμβαση έχει διαγραφεί από άλλο Χρήστη!");
}

QString EarningsRuleGoneText()
{
    return QStringLiteral("Η Αμοιβή έχει διαγραφεί από άλλο Χρήστη!");
}

void RequireRecord(db::Database &database, const QString &table, const QString &where,
                   const db::Params &params, const QString &goneText)
{
    // The check throws rather than returning a result, so the writer's transaction stops before
    // any write.
    if (!RecordExists(database, table, where, params))
        throw RecordGone(goneText);
}

bool EmployeeAtCompany(db::Database &database, std::int64_t masterId, std::int64_t companyId)
{
    // The employee counts as present only while his TeachersCompanies row exists.
    return RecordExists(database, QStringLiteral("TeachersCompanies"),
                        QStringLiteral("TeachersCompaniesMasterId = ? AND "
                                       "TeachersCompaniesCompanyId = ?"),
                        {qlonglong(masterId), qlonglong(companyId)});
}

void RequireEmployeeAtCompany(db::Database &database, std::int64_t masterId, std::int64_t companyId)
{
    if (!EmployeeAtCompany(database, masterId, companyId))
        throw RecordGone(EmployeeGoneText());
}
