/*
 * Builds the SQL that selects a bank file's pays, or the employees' contracts, from the tool's
 * choices, and runs the checks the create step makes before writing. BankCondition builds one
 * WHERE text. BuildBankSql puts it after either SELECT, and AnyBankPays and the tax-number checks
 * reuse the same condition with kPaysFrom. This way every query sees the same pays.
 * BankEmployeeItems turns the contract rows into one list entry per employee.
 */
#include "files/bank/bank_selection.h"

#include "common/sql_literals.h"
#include "common/texts.h"
#include "pay/engine/pay_terms.h"

#include <QHash>

namespace bank {

namespace {

// The one join of the pays. The select, the existence check and both tax-number queries append the
// condition to it, so the condition's column names must resolve within this join.
const QString kPaysFrom = QStringLiteral(
    " FROM TeachersRelations INNER JOIN ((TeachersMaster INNER JOIN TeachersCompanies ON "
    "TeachersMaster.ID = TeachersCompanies.TeachersCompaniesMasterId) INNER JOIN TeachersPay ON "
    "TeachersMaster.ID = TeachersPay.PayMasterId) ON (TeachersCompanies.TeachersCompaniesCompanyId "
    "= TeachersRelations.CompanyId) AND (TeachersRelations.Id = TeachersPay.PayTeacherRelationId)");

const QString kPaysSelect =
    QStringLiteral(
        "SELECT DISTINCT TeachersCompanies.*, TeachersMaster.*, TeachersPay.*, "
        "TeachersRelations.RelationId, TeachersRelations.Id, TeachersRelations.MasterSupportPrc, "
        "TeachersRelations.HasMaxLimit, TeachersRelations.MaxLimit, TeachersRelations.PayWay, "
        "TeachersRelations.AverageAmnt,TeachersRelations.SupportFromDate,"
        "TeachersRelations.SupportToDate,TeachersRelations.SupportIsForBaseAmnt, "
        "TeachersRelations.IKADays, TeachersRelations.SupportOAEDCategory,"
        "TeachersRelations.SupportProgramType") +
    kPaysFrom;

// Sorted by name, then contract, year and month. This keeps each employee's pays together, which
// the writers rely on, and TaxNumberHolders reuses it so the names a warning gives follow the
// file's order.
const QString kPaysOrder = QStringLiteral(
    "SurName,Name,FathersName,RegNo, TeachersPay.PayTeacherRelationId,TeachersPay.PayYear,"
    "TeachersPay.PayMonth");

const QString kContractsSelect = QStringLiteral(
    "SELECT DISTINCT TeachersCompanies.*, TeachersRelations.*, TeachersMaster.*, Relations.*"
    " FROM ((TeachersCompanies INNER JOIN TeachersRelations ON "
    "(TeachersCompanies.TeachersCompaniesCompanyId = TeachersRelations.CompanyId) AND "
    "(TeachersCompanies.TeachersCompaniesMasterId = TeachersRelations.MasterId)) INNER JOIN "
    "TeachersMaster ON TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.ID) INNER "
    "JOIN Relations ON TeachersRelations.RelationId = Relations.Id");

// Each branch ends with " And " for BankCondition to chop. When viewExtraPosition is 1 with no
// display month, a row matches either by its term and year, or, as a sick-pay row, by having the
// term in PayMonth.
QString PeriodPart(const BankChoices &c)
{
    const QString t = SqlId(c.payTerm);
    const QString y = SqlId(c.year);
    // Any position other than 1, including the default 0, matches the term against PayMonth
    // instead of PayTermId.
    if (c.viewExtraPosition != 1)
        return QStringLiteral(" PayMonth=") + t + QStringLiteral(" And ") +
               QStringLiteral("PayYear=") + y + QStringLiteral(" And ");
    if (c.payMonthPosition > 0)
        return QStringLiteral(" PayTermId=") + t + QStringLiteral(" And ") +
               QStringLiteral("PayYear=") + y + QStringLiteral(" And ") +
               QStringLiteral("PayMonth=") + SqlId(c.payMonthPosition) + QStringLiteral(" And ");
    return QStringLiteral(" (PayTermId=") + t + QStringLiteral(" And ") +
           QStringLiteral("PayYear=") + y + QStringLiteral(" OR ") + QStringLiteral(" PayMonth=") +
           t + QStringLiteral(" And ") + QStringLiteral("PayYear=") + y +
           QStringLiteral(" And PayTermId=%1) And ").arg(pay::terms::kSickPay);
}

} // namespace

// Every added part ends in "And", and chop(4) removes the last one. With no other part, " Where
// TeachersCompaniesCompanyId=5 And" becomes "Where TeachersCompaniesCompanyId=5" after the chop
// and trim.
QString BankCondition(const BankChoices &c, bool paysMode)
{
    QString condition = QStringLiteral(" Where TeachersCompaniesCompanyId=") + SqlId(c.companyId) +
                        QStringLiteral(" And");
    QStringList categories;
    // Category texts are quoted as SQL literals. When none is ticked, no category filter is added
    // and every category matches.
    for (const QString &category : c.categories)
        categories << SqlText(db::Value(category), true);
    const QString list = categories.join(QLatin1Char(','));
    if (!list.trimmed().isEmpty())
        condition += QStringLiteral(" TeachersMaster.TeachersCategory In (") + list +
                     QStringLiteral(") And ");
    if (paysMode) {
        condition += PeriodPart(c);
        QStringList ids;
        for (const std::int64_t id : c.employeeIds)
            ids << SqlId(id);
        const QString joined = ids.join(QLatin1Char(','));
        // With no ticked employee the subset filter is left out, so all employees of the period
        // are selected.
        if (!joined.trimmed().isEmpty())
            condition += QStringLiteral(" TeachersCompanies.TeachersCompaniesMasterId In (") +
                         joined + QStringLiteral(") And ");
    }
    if (c.bankPosition > 0)
        condition += QStringLiteral(" BankCode=") + SqlId(c.bankCode) + QStringLiteral(" And ");
    // Added only for pays, as the last part before the chop.
    if (paysMode)
        condition += QStringLiteral("PaySchools_ID=0 And ");
    condition.chop(4);
    return condition.trimmed();
}

QString BuildBankSql(const BankChoices &c, bool paysMode, const QString &orderPrefix,
                     QString *condition)
{
    // The condition is handed back so that AnyBankPays and SharedTaxNumberText can query exactly
    // the rows this SQL selects.
    const QString where = BankCondition(c, paysMode);
    if (condition)
        *condition = where;
    if (paysMode)
        return kPaysSelect + QLatin1Char(' ') + where + QStringLiteral(" Order By ") + orderPrefix +
               kPaysOrder;
    return kContractsSelect + QLatin1Char(' ') + where + QStringLiteral(" Order By ") +
           orderPrefix + QStringLiteral("SurName,Name,FathersName,RegNo");
}

std::vector<BankEmployeeItem> BankEmployeeItems(db::Database &database, const QString &sql)
{
    std::vector<BankEmployeeItem> items;
    QStringList texts;
    for (db::Recordset rows = database.Query(sql); !rows.Eof(); rows.MoveNext()) {
        const std::int64_t id = rows.Field(QStringLiteral("TeachersCompaniesMasterId")).toInt();
        const QString regNo = rows.Field(QStringLiteral("RegNo")).toString().trimmed();
        // The registry number is shown in brackets only when present. JoinNonEmpty then skips the
        // null value, so there is no dangling space.
        const db::Value registry = regNo.isEmpty()
                                       ? db::Value()
                                       : db::Value(QStringLiteral("(") + regNo + QLatin1Char(')'));
        QString text =
            JoinNonEmpty(QStringLiteral(" "), {rows.Field(QStringLiteral("SurName")),
                                               rows.Field(QStringLiteral("Name")), registry});
        // The contracts of one employee are consecutive: one entry for them all.
        if (!items.empty() && items.back().employeeId == id)
            continue;
        // Namesakes must still be told apart, or one of them could not be chosen.
        if (texts.contains(text)) {
            // Only the second and later namesakes get the suffix. The tax number is used when
            // present, otherwise the employee id, so for example "Smith John (12) - ΑΦΜ 7" stays
            // distinct from the first "Smith John (12)".
            const QString taxNo = rows.Field(QStringLiteral("TaxNo")).toString().trimmed();
            text += QStringLiteral(" - ΑΦΜ ") + (taxNo.isEmpty() ? QString::number(id) : taxNo);
        }
        // The suffixed text is what is remembered, so a third namesake is compared against both
        // earlier texts.
        texts << text;
        items.push_back({id, text});
    }
    return items;
}

bool AnyBankPays(db::Database &database, const QString &condition)
{
    // Scalar yields null when the query returns no row, and LIMIT 1 stops the read after the first
    // match.
    return !database
                .Scalar(QStringLiteral("SELECT 1") + kPaysFrom + QLatin1Char(' ') + condition +
                        QStringLiteral(" LIMIT 1"))
                .isNull();
}

namespace {

// The tax numbers that more than one employee of the pays carries.
QStringList TaxNumbersOfSeveral(db::Database &database, const QString &condition)
{
    // Tax numbers are trimmed and blanks are excluded, so " 123" and "123" count as one number,
    // and employees without one are never reported. Counting distinct PayMasterId ignores one
    // employee's many pays.
    const QString sql = QStringLiteral("SELECT trim(TeachersMaster.TaxNo)") + kPaysFrom +
                        QLatin1Char(' ') + condition +
                        QStringLiteral(" GROUP BY trim(TeachersMaster.TaxNo) HAVING "
                                       "trim(TeachersMaster.TaxNo) <> '' AND "
                                       "COUNT(DISTINCT TeachersPay.PayMasterId) > 1");
    QStringList taxNumbers;
    for (db::Recordset rows = database.Query(sql); !rows.Eof(); rows.MoveNext())
        taxNumbers << rows.Field(0).toString();
    return taxNumbers;
}

// The pays of the given tax numbers, in the file's order: who carries each.
db::Recordset TaxNumberHolders(db::Database &database, const QString &condition,
                               const QStringList &taxNumbers)
{
    // One "?" per tax number, bound in the same order, so the numbers are never written into the
    // SQL text.
    QStringList marks;
    db::Params params;
    for (const QString &taxNo : taxNumbers) {
        marks << QStringLiteral("?");
        params.push_back(taxNo);
    }
    const QString sql = QStringLiteral("SELECT TeachersPay.PayMasterId AS EmployeeId, SurName, "
                                       "Name, trim(TeachersMaster.TaxNo) AS SharedTaxNo") +
                        kPaysFrom + QLatin1Char(' ') + condition +
                        QStringLiteral(" And trim(TeachersMaster.TaxNo) In (") +
                        marks.join(QLatin1Char(',')) + QStringLiteral(") Order By ") + kPaysOrder;
    return database.Query(sql, params);
}

} // namespace

std::optional<QString> SharedTaxNumberText(db::Database &database, const QString &condition)
{
    // This cheap grouped query decides first, so the holders are read only when some number is
    // shared.
    const QStringList shared = TaxNumbersOfSeveral(database, condition);
    if (shared.isEmpty())
        return std::nullopt;
    struct Holder {
        std::int64_t employeeId = 0;
        QString name;
    };
    QHash<QString, Holder> holders;
    for (db::Recordset rows = TaxNumberHolders(database, condition, shared); !rows.Eof();
         rows.MoveNext()) {
        const QString taxNo = rows.Field(QStringLiteral("SharedTaxNo")).toString();
        const std::int64_t id = rows.Field(QStringLiteral("EmployeeId")).toInt();
        const QString name = (rows.Field(QStringLiteral("SurName")).toString().trimmed() +
                              QLatin1Char(' ') + rows.Field(QStringLiteral("Name")).toString())
                                 .trimmed();
        // The first row of each tax number, in pay order, is kept as the one to name first.
        const auto known = holders.constFind(taxNo);
        if (known == holders.constEnd()) {
            holders.insert(taxNo, {id, name});
            continue;
        }
        // Further pays of the same employee are skipped. The first row with another employee ends
        // the scan with both names.
        if (known->employeeId == id)
            continue;
        return QStringLiteral("Προσοχή!\r\n\r\nΟι Εργαζόμενοι %1 και %2 έχουν τον Ίδιο Αριθμό "
                              "Φορολογικού Μητρώου (%3).\r\n\r\nΤο αρχείο δεν δημιουργήθηκε. "
                              "Διορθώστε τον Αριθμό Φορολογικού Μητρώου στην καρτέλα του "
                              "Εργαζομένου και ξαναδοκιμάστε.")
            .arg(known->name, name, taxNo);
    }
    // Reached when the holder rows show no second employee, even though the grouped query found
    // one.
    return std::nullopt;
}

QString NoBankPaysText()
{
    return QStringLiteral("Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! Παρακαλώ "
                          "διορθώστε...");
}

} // namespace bank
