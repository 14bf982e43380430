/*
 * Builds the SQL of the CSL01 declaration and the checks around it. Condition assembles one WHERE
 * from the company, the period, the chosen employees and the current ceiling row. FixBrowseSql
 * puts that WHERE under either the pay-row query or the contracts query. The pay query inner-joins
 * each contract type's ceiling rows, so a type with no current ceiling loses its pays and a type
 * with several repeats them; CeilingRowsRefusal lists such types. ApdEmployeeItems and
 * CountApdEmployees walk these selections for the employee list and the count.
 */
#include "files/insurance/apd_selection.h"

#include "files/common/employee_entries.h"

#include "common/sql_literals.h"
#include "pay/engine/coverage_package.h"
#include "pay/engine/pay_terms.h"
#include "pay/engine/stored_pay_readers.h"

#include <QSet>
#include <QStringList>

namespace insurance {

using namespace pay::terms;

namespace {

const QString kPayRowColumns = QStringLiteral(
    "SELECT TeachersCompanies.*, TeachersMaster.*, TeachersPay.*, TeachersRelations.*, "
    "Companies.IKANo, RelationsPayIKAAmnts.ConstIKA, RelationsPayIKAAmnts.ConstIKAAmnt");

// Pays are joined through their relation to the contract type and company. The TeachersCompanies
// join keeps only employees registered with the pay's company.
const QString kPayRowsFrom = QStringLiteral(
    " FROM TeachersPay"
    " INNER JOIN TeachersMaster ON TeachersMaster.ID = TeachersPay.PayMasterId"
    " INNER JOIN TeachersRelations ON TeachersRelations.ID = TeachersPay.PayTeacherRelationId"
    " INNER JOIN Relations ON Relations.Id = TeachersRelations.RelationId"
    " INNER JOIN Companies ON Companies.Id = TeachersRelations.CompanyId"
    " INNER JOIN TeachersCompanies ON TeachersCompanies.TeachersCompaniesMasterId = "
    "TeachersMaster.ID AND TeachersCompanies.TeachersCompaniesCompanyId = Companies.Id");

// Inner join: it removes or repeats pay rows unless the contract type has exactly one ceiling row
// left by the Expired condition.
const QString kCeilingJoin = QStringLiteral(
    " INNER JOIN RelationsPayIKAAmnts ON RelationsPayIKAAmnts.Relations_ID = Relations.Id");

// One row per contract of an employee with a company, with no pays; used when pScript is false.
const QString kContractsQuery = QStringLiteral(
    "SELECT TeachersCompanies.*, TeachersRelations.*, TeachersMaster.*, Relations.*, "
    "Companies.IKANo"
    " FROM TeachersCompanies"
    " INNER JOIN TeachersRelations ON TeachersRelations.MasterId = "
    "TeachersCompanies.TeachersCompaniesMasterId AND TeachersRelations.CompanyId = "
    "TeachersCompanies.TeachersCompaniesCompanyId"
    " INNER JOIN TeachersMaster ON TeachersMaster.ID = TeachersCompanies.TeachersCompaniesMasterId"
    " INNER JOIN Companies ON Companies.Id = TeachersCompanies.TeachersCompaniesCompanyId AND "
    "Companies.Id = TeachersRelations.CompanyId"
    " INNER JOIN Relations ON Relations.Id = TeachersRelations.RelationId");

const QString kNamesOrder =
    QStringLiteral("TeachersMaster.SurName COLLATE GREEK, TeachersMaster.Name COLLATE GREEK, "
                   "TeachersMaster.FathersName COLLATE GREEK");

// Selects by the company's IKANo rather than its Id, so every company row sharing that number is
// included. Returns a fragment ending in " And" for Condition to chop.
QString CompanyPart(db::Database &database, std::int64_t companyId)
{
    db::Recordset company =
        database.Query(QStringLiteral("SELECT IKANo FROM Companies WHERE Id = ?"),
                       {static_cast<long long>(companyId)});
    // Without the company row nothing is selected, rather than the pays of every company.
    if (company.Eof())
        return QStringLiteral(" where Companies.Id =") + SqlId(companyId) + QStringLiteral(" And");
    return QStringLiteral(" where Companies.IKANo =") +
           SqlText(company.Field(QStringLiteral("IKANo")), true) + QStringLiteral(" And");
}

// The month filter for a monthly frequency. A few positions change which Christmas or Easter bonus
// terms join or leave the month; any other position gives the plain month. For example, position 0
// with periodValue 1, year 2021 and includeDX adds both Christmas terms of December 2020.
QString MonthPart(const ApdOptions &o)
{
    const QString m = SqlId(o.periodValue);
    const QString y = SqlId(o.year);
    const QString before = SqlId(o.year - 1);
    const QString month = QStringLiteral("PayMonth=") + m + QStringLiteral(" And PayYear=") + y;
    switch (o.periodPosition) {
    case 0:
        if (o.includeDX)
            return QStringLiteral(" (") + month +
                   QStringLiteral(" OR ((PayTermId=%1 or PayTermId=%2) AND PayMonth=12 And "
                                  "PayYear=")
                       .arg(kChristmasBonus)
                       .arg(kSuspensionChristmasBonus) +
                   before + QStringLiteral("))");
        // Reached only without includeDX: only the suspension Christmas term of the previous
        // December is added.
        if (o.includeDXAnastolis)
            return QStringLiteral(" (") + month +
                   QStringLiteral(" OR (PayTermId=%1 AND PayMonth=12 And PayYear=")
                       .arg(kSuspensionChristmasBonus) +
                   before + QStringLiteral("))");
        break;
    // Without includeDX the Easter terms are kept out of this month.
    case 3:
        if (!o.includeDX)
            return QStringLiteral(" ") + month +
                   QStringLiteral(" AND (PayTermId not in(%1))")
                       .arg(SqlTerms({kEasterBonus, kSuspensionEasterBonus}));
        break;
    // With includeDX, Easter bonus rows of April or May of the same year join the month.
    case 4:
        if (o.includeDX)
            return QStringLiteral(" (") + month +
                   QStringLiteral(" OR ((PayTermId=%1 or PayTermId=%2) AND PayMonth in (4,5) And "
                                  "PayYear=")
                       .arg(kEasterBonus)
                       .arg(kSuspensionEasterBonus) +
                   y + QStringLiteral("))");
        // Without includeDX from 2020 on, the Easter terms are left out of the month.
        if (o.year >= 2020)
            return QStringLiteral(" (") + month +
                   QStringLiteral(" AND PayTermId not in (%1) And PayYear=")
                       .arg(SqlTerms({kEasterBonus, kSuspensionEasterBonus})) +
                   y + QStringLiteral(")");
        break;
    // Without includeDX the Christmas terms are kept out of this month.
    case 11:
        if (!o.includeDX)
            return QStringLiteral(" ") + month +
                   QStringLiteral(" AND (PayTermId not in(%1))")
                       .arg(SqlTerms({kChristmasBonus, kSuspensionChristmasBonus}));
        break;
    default:
        break;
    }
    return QStringLiteral(" ") + month;
}

// The filter for the pay-period frequency, where periodValue is a term id. Every return ends in "
// and " so Condition can chop it.
QString PayPeriodPart(const ApdOptions &o)
{
    const QString t = SqlId(o.periodValue);
    const QString y = SqlId(o.year);
    // From 2020, an Easter bonus asked for month 5 takes both Easter terms paid in April or May.
    if (o.year >= 2020 && o.periodValue == kEasterBonus && o.displayMonth == 5)
        return QStringLiteral(" PayTermId in (%1) And PayYear=")
                   .arg(SqlTerms({kEasterBonus, kSuspensionEasterBonus})) +
               y + QStringLiteral(" And PayMonth in (4,5) AND ");
    if (o.year >= 2020 && o.periodValue == kSuspensionEasterBonus && o.displayMonth == 5)
        return QStringLiteral(" PayTermId in (%1) And PayYear=").arg(kSuspensionEasterBonus) + y +
               QStringLiteral(" And PayMonth in (4,5) AND ");
    // A month is applied only when it is shown and set; otherwise every month of the year for that
    // term.
    if (o.displayMonthShown && o.displayMonth > 0)
        return QStringLiteral(" PayTermId=") + t + QStringLiteral(" And PayYear=") + y +
               QStringLiteral(" And PayMonth=") + SqlId(o.displayMonth) + QStringLiteral(" and ");
    return QStringLiteral(" PayTermId=") + t + QStringLiteral(" And PayYear=") + y +
           QStringLiteral(" and ");
}

// The WHERE of the selection; `ceiling` adds the current-ceiling condition of the pay rows.
QString Condition(db::Database &database, const ApdOptions &o, const ApdScope &scope, bool pScript,
                  bool ceiling)
{
    // Every part appended below ends with a four-character conjunction, " And" or "and ", so the
    // chop(4) at the end removes exactly the last one.
    QString condition = CompanyPart(database, scope.companyId);
    if (pScript) {
        if (o.frequency == kFrequencyPayPeriod)
            condition += PayPeriodPart(o);
        else
            condition += MonthPart(o) + QStringLiteral(" And ");
        condition += QStringLiteral(" PaySchools_ID=0 and ");
    }
    QStringList ids;
    for (const std::int64_t id : scope.employeeIds)
        ids << SqlId(id);
    // An empty employee list means no restriction on employees.
    if (!ids.isEmpty())
        condition += QStringLiteral(" TeachersCompanies.TeachersCompaniesMasterId In (") +
                     ids.join(QLatin1Char(',')) + QStringLiteral(") And ");
    // Only the pay query has the ceiling join; CeilingRowsRefusal passes false because it counts
    // ceilings in its own subquery.
    if (pScript && ceiling)
        condition += QStringLiteral(" RelationsPayIKAAmnts.Expired = 0 And ");
    condition.chop(4);
    return condition.trimmed();
}

QString Text(const db::Recordset &row, const char *name)
{
    return row.Field(QLatin1String(name)).toString().trimmed();
}

} // namespace

// With pScript false, only the company and the employee ids filter the rows and the options are
// not read. With pDisk, rows come ordered by tax number first, so one employee's pays are
// adjacent; the file run relies on this when it writes record 2 at each change of PayMasterId.
QString FixBrowseSql(db::Database &database, const ApdOptions &options, const ApdScope &scope,
                     bool pScript, bool pDisk)
{
    const QString condition = Condition(database, options, scope, pScript, true);
    if (!pScript)
        return kContractsQuery + QLatin1Char(' ') + condition + QStringLiteral(" Order By ") +
               kNamesOrder + QStringLiteral(", TeachersMaster.ID");
    // The screen order puts the month first and the names after it; the disk order puts the tax
    // number first.
    const QString order =
        pDisk ? QStringLiteral(" Order By TeachersMaster.TaxNo,TeachersPay.PayMonth,"
                               "TeachersRelations.CompanyId,TeachersPay.PayTermId,"
                               "TeachersPay.PayTeacherRelationId")
              : QStringLiteral(" Order By TeachersPay.PayMonth,") + kNamesOrder +
                    QStringLiteral(",TeachersRelations.CompanyId,TeachersPay.PayTermId,"
                                   "TeachersPay.PayTeacherRelationId");
    return kPayRowColumns + kPayRowsFrom + kCeilingJoin + QLatin1Char(' ') + condition + order;
}

// Returns an empty string when every contract type in the selection has exactly one current
// ceiling row. Otherwise it returns a message listing each other type with its count, because the
// selection would drop or duplicate that type's pays.
QString CeilingRowsRefusal(db::Database &database, const ApdOptions &options, const ApdScope &scope)
{
    // Uses the same FROM and WHERE as the selection, without the ceiling join and its Expired
    // condition. The GROUP BY therefore gives each contract type that has pays in scope once.
    db::Recordset types = database.Query(
        QStringLiteral("SELECT Relations.Id AS TypeId, Relations.Relation AS TypeName, "
                       "(SELECT COUNT(*) FROM RelationsPayIKAAmnts AS c WHERE c.Relations_ID = "
                       "Relations.Id AND c.Expired = 0) AS Ceilings") +
        kPayRowsFrom + QLatin1Char(' ') + Condition(database, options, scope, true, false) +
        QStringLiteral(" GROUP BY Relations.Id ORDER BY Relations.Relation COLLATE GREEK"));
    QStringList lines;
    for (; !types.Eof(); types.MoveNext()) {
        const std::int64_t ceilings = types.Field(QStringLiteral("Ceilings")).toInt();
        if (ceilings == 1)
            continue;
        const QString name = Text(types, "TypeName");
        lines << (ceilings == 0
                      ? QStringLiteral("- «%1»: δεν έχει τρέχουσα εγγραφή Πλαφόν ΙΚΑ.").arg(name)
                      : QStringLiteral("- «%1»: έχει %2 τρέχουσες εγγραφές Πλαφόν ΙΚΑ.")
                            .arg(name)
                            .arg(ceilings));
    }
    // No offending type: nothing to refuse.
    if (lines.isEmpty())
        return {};
    return QStringLiteral("Οι Τύποι Σύμβασης των παρακάτω μισθοδοσιών πρέπει να έχουν ακριβώς "
                          "μία τρέχουσα εγγραφή Πλαφόν ΙΚΑ:\r\n\r\n") +
           lines.join(QStringLiteral("\r\n")) +
           QStringLiteral("\r\n\r\nΔιορθώστε τους από τους Τύπους Σύμβασης και ξαναδοκιμάστε.");
}

// Employees of the scope in name order, each master id once; its first contract row provides the
// entry.
std::vector<ApdEmployeeItem> ApdEmployeeItems(db::Database &database, const ApdScope &scope)
{
    filetools::EmployeeEntries entries;
    for (db::Recordset rows = database.Query(FixBrowseSql(database, {}, scope, false, false));
         !rows.Eof(); rows.MoveNext()) {
        const std::int64_t id = rows.Field(QStringLiteral("TeachersCompaniesMasterId")).toInt();
        if (!entries.Has(id))
            entries.Add(rows, id);
    }
    return entries.Take();
}

// Counts the distinct employees whose rows carry amounts under the contribution codes of the row's
// month and year. Term rules are not applied here, only the presence of amounts.
int CountApdEmployees(db::Database &database, const QString &selectionSql,
                      const ToolParameters &params)
{
    db::Recordset rows = database.QueryForward(selectionSql);
    const bool onlyAuxiliary = OnlyAuxiliary(params);
    // Built once before the loop and passed with every row's code lookup.
    const db::Value fund(static_cast<long long>(params[10].toInt()));
    QSet<QString> counted;
    for (; !rows.Eof(); rows.MoveNext()) {
        const QString codes =
            pay::IkaContributionCodes(database, int(rows.Field(QStringLiteral("PayMonth")).toInt()),
                                      int(rows.Field(QStringLiteral("PayYear")).toInt()), false,
                                      onlyAuxiliary, fund, 0, 0, true);
        if (!pay::HasDeductionAmounts(database, rows.Field(QStringLiteral("RelationId")).toInt(),
                                      codes, rows.Field(QStringLiteral("PayId")).toInt()))
            continue;
        // An employee without a tax number still counts, once.
        const QString taxNo = Text(rows, "TaxNo");
        // The key is the tax number, or "#" plus the master id when it is empty. For example, rows
        // with tax numbers 123, 123 and blank (master 7) give {"123", "#7"}, a count of 2.
        counted.insert(taxNo.isEmpty() ? QStringLiteral("#") + Text(rows, "PayMasterId") : taxNo);
    }
    return int(counted.size());
}

// The message for a selection that holds no rows.
QString NoApdRowsText()
{
    return QStringLiteral(
        "Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! Παρακαλώ διορθώστε...");
}

} // namespace insurance
