/*
 * These helpers serve the year-end settlement check and use parameterised queries on the given
 * database. ListRowContractCondition and ListRowContractValues form a pair: the three placeholders
 * take the values in the order employee, company, contract type, and callers append further values
 * after them. SettlementListEntries walks an employee list statement and keeps the employees whose
 * contract has pay in the year. SettlementFindings walks the open, entitled contracts of the
 * chosen employees and companies and reports each one that has pay in the year but no row of the
 * settlement term.
 */
#include "reports/window/settlement_check.h"

#include "common/texts.h"
#include "pay/engine/pay_terms.h"
#include "platform/db/database.h"

#include <QDate>
#include <QStringList>
#include <set>

namespace reports {

namespace {

// A finding is a pay row of this term that is missing.
constexpr int kSettlementTerm = pay::terms::kTaxSettlement;

// Ids are numbers of our own reading: written as decimal texts.
QString IdList(const std::vector<std::int64_t> &ids)
{
    QStringList texts;
    for (const std::int64_t id : ids)
        texts << QString::number(id);
    return texts.join(QLatin1Char(','));
}

// True when the contract has at least one pay row of any term in `year`.
bool HasPayInYear(db::Database &db, const db::Value &relationId, int year)
{
    return !db.Query(QStringLiteral("SELECT PayYear FROM TeachersPay WHERE "
                                    "PayTeacherRelationID = ? AND PayYear = ?"),
                     {relationId, year})
                .Eof();
}

} // namespace

QString ListRowContractCondition()
{
    return QStringLiteral("PayTeacherRelationID IN (SELECT Id FROM TeachersRelations WHERE "
                          "MasterId = ? AND CompanyId = ? AND RelationId = ?)");
}

db::Params ListRowContractValues(const db::Recordset &row)
{
    return {row.Field(QStringLiteral("MasterId")), row.Field(QStringLiteral("CompanyId")),
            row.Field(QStringLiteral("RelationId"))};
}

// Rows are de-duplicated by employee id as in the report window's employee list. An id is recorded
// only after its row passes the pay check, so a later row of the same employee gets its own check.
// The text here holds surname, name and register number, without the father's name or relation.
std::vector<SettlementEntry> SettlementListEntries(db::Database &db, const QString &listSql,
                                                   int year)
{
    std::vector<SettlementEntry> entries;
    std::set<std::int64_t> listed;
    for (db::Recordset rs = db.Query(listSql); !rs.Eof(); rs.MoveNext()) {
        const std::int64_t id = rs.Field(QStringLiteral("TeachersCompaniesMasterId")).toInt();
        if (listed.count(id))
            continue;
        db::Params values = ListRowContractValues(rs);
        values.push_back(year);
        if (db.Query(QStringLiteral("SELECT PayTermId FROM TeachersPay WHERE ") +
                         ListRowContractCondition() + QStringLiteral(" AND PayYear = ?"),
                     values)
                .Eof())
            continue;
        const QString regNo = rs.Field(QStringLiteral("RegNo")).toString().trimmed();
        const QString number =
            regNo.isEmpty() ? QString() : QStringLiteral("(") + regNo + QStringLiteral(")");
        entries.push_back(
            {id, JoinNonEmpty(QStringLiteral(" "),
                              {rs.Field(QStringLiteral("SurName")),
                               rs.Field(QStringLiteral("Name")), db::Value(number)})});
        listed.insert(id);
    }
    return entries;
}

std::vector<SettlementFinding> SettlementFindings(db::Database &db,
                                                  const std::vector<std::int64_t> &masterIds,
                                                  const std::vector<std::int64_t> &companyIds,
                                                  int year)
{
    std::vector<SettlementFinding> findings;
    // With no employees or no companies the result is empty and no query runs, so the IN lists are
    // never empty.
    if (masterIds.empty() || companyIds.empty())
        return findings;
    const QDate firstOfYear(year, 1, 1);
    db::Recordset contracts = db.Query(
        QStringLiteral("SELECT TeachersRelations.*, TeachersMaster.* FROM TeachersRelations "
                       "INNER JOIN TeachersMaster ON TeachersRelations.MasterId = "
                       "TeachersMaster.ID WHERE MasterID In (%1) AND TeachersRelations.CompanyId "
                       "In (%2) AND HaveFMY = -1 AND EndDate IS NULL ORDER BY TeachersRelations.Id")
            .arg(IdList(masterIds), IdList(companyIds)));
    for (; !contracts.Eof(); contracts.MoveNext()) {
        const db::Value start = contracts.Field(QStringLiteral("StartDate"));
        // A contract started after 1 January is skipped. A null or invalid start date is kept. For
        // 2024, a start of 2024-01-01 stays and 2024-01-02 is skipped.
        if (!start.isNull() && start.toDate().isValid() && start.toDate() > firstOfYear)
            continue;
        if (!contracts.Field(QStringLiteral("EndDate")).isNull())
            continue;
        // The qualified name is used because TeachersMaster.* also brings an ID column.
        const db::Value relation = contracts.Field(QStringLiteral("TeachersRelations.Id"));
        if (!HasPayInYear(db, relation, year))
            continue;
        // A settlement row already exists, so this contract is no finding.
        if (!db.Query(QStringLiteral("SELECT PayTermID FROM TeachersPay WHERE "
                                     "PayTeacherRelationID = ? AND PayTermID = ? AND PayYear = ?"),
                      {relation, kSettlementTerm, year})
                 .Eof())
            continue;
        // Findings are per contract, so an employee with two such contracts appears twice.
        findings.push_back({contracts.Field(QStringLiteral("SurName")).toString(),
                            contracts.Field(QStringLiteral("Name")).toString(),
                            contracts.Field(QStringLiteral("FathersName")).toString()});
    }
    return findings;
}

} // namespace reports
