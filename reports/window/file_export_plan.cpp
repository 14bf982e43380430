/*
 * Builds the month list, file names and SQL texts that the file command's exports use.
 * FundFileMonths expands a year and month span into the months to export, and FundFileName names
 * each month's file from an employer number that EmployerNumberFitsFileName has accepted.
 * FundMonthSql and AnnualLeaveSql put their query text together by concatenation, with numbers
 * written through QString::number or the literal builders.
 */
#include "reports/window/file_export_plan.h"

#include "common/sql_literals.h"
#include "common/texts.h"
#include "pay/engine/pay_terms.h"
#include "platform/db/value.h"

#include <QStringList>

#include <algorithm>

namespace reports {

// The first year starts at fromMonth, the last ends at toMonth and each year between runs 1 to 12:
// month 11 of one year to month 2 of the next gives 11, 12, 1, 2. Months are clamped into 1..12,
// so a fromMonth of 0 starts at 1; a later start in the same year, or yearFrom after yearTo, gives
// no months.
std::vector<FundMonth> FundFileMonths(int yearFrom, int fromMonth, int yearTo, int toMonth)
{
    std::vector<FundMonth> months;
    for (int year = yearFrom; year <= yearTo; ++year) {
        const int first = year == yearFrom ? fromMonth : 1;
        const int last = year == yearTo ? toMonth : 12;
        for (int month = std::max(first, 1); month <= std::min(last, 12); ++month)
            months.push_back({year, month});
    }
    return months;
}

QString FundName(const QString &fundCode)
{
    // Only the exact code F03 gets the first name; any other text, the empty one included, gets
    // the second.
    return fundCode == QLatin1String("F03") ? QStringLiteral("ΤΕΑΧ") : QStringLiteral("ΤΕΑΕΙΓΕ");
}

bool EmployerNumberFitsFileName(const QString &number)
{
    const QString trimmed = number.trimmed();
    // Only ASCII digits 0 to 9 pass, at most nine of them, so the nine-wide padding in
    // FundFileName has room for the whole number.
    return !trimmed.isEmpty() && trimmed.size() <= 9 &&
           std::all_of(trimmed.begin(), trimmed.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QString FundFileName(int year, int month, const QString &employerNumber)
{
    // year % 100 keeps the last two digits, so 2005 gives "05"; the employer number is trimmed
    // again before padding.
    return QStringLiteral("K") + QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0')) +
           QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')) + QStringLiteral("01") +
           PadLeft(employerNumber.trimmed(), 9, QStringLiteral("0"));
}

QString FundMonthSql(const QString &condition, int year, int month, const QString &order)
{
    // condition is pasted right after the join's closing parenthesis and before " PayYear =", so
    // it has to bring its own leading space and WHERE; order follows the month number directly and
    // needs its own leading space too.
    return QStringLiteral(
               "SELECT DISTINCT TeachersCompanies.*, TeachersMaster.*, TeachersPay.*, "
               "TeachersRelations.hasHeavyInsurance,TeachersRelations.TFullTime,"
               "TeachersRelations.RelationId, TeachersRelations.PrevService, "
               "TeachersRelations.MasterSupportPrc, TeachersRelations.HasMaxLimit, "
               "TeachersRelations.MaxLimit FROM (TeachersRelations INNER JOIN Relations ON "
               "TeachersRelations.RelationId = Relations.Id) INNER JOIN ((TeachersMaster INNER "
               "JOIN TeachersCompanies ON TeachersMaster.ID = "
               "TeachersCompanies.TeachersCompaniesMasterId) INNER JOIN TeachersPay ON "
               "TeachersMaster.ID = TeachersPay.PayMasterId) ON "
               "(TeachersCompanies.TeachersCompaniesCompanyId = TeachersRelations.CompanyId) AND "
               "(TeachersRelations.Id = TeachersPay.PayTeacherRelationId)") +
           condition + QStringLiteral(" PayYear = ") + QString::number(year) +
           QStringLiteral(" And PayMonth = ") + QString::number(month) + order;
}

QString AnnualLeaveSql(const QString &teacherIds, std::int64_t companyId, int year,
                       const std::optional<QVariant> &payTerm)
{
    // The ids are those of the window's own list; every value is written by the literal builders.
    QStringList ids;
    // Each id is trimmed and read as a number, so a piece toLongLong cannot parse becomes 0; empty
    // pieces from ",," or a trailing comma are skipped.
    for (const QString &id : teacherIds.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << SqlNumber(db::Value(id.trimmed().toLongLong()));
    const QString company = SqlId(companyId);
    QString sql = QStringLiteral(" SELECT DISTINCT TeachersCompanies.TeachersCompaniesMasterId"
                                 " ,TeachersMaster.* From TeachersMaster INNER JOIN "
                                 "TeachersCompanies ON TeachersMaster.ID = "
                                 "TeachersCompanies.TeachersCompaniesMasterId Where ");
    // With no ids the In filter is left out, and every employee of the company qualifies.
    if (!ids.isEmpty())
        sql += QStringLiteral(" TeachersMaster.Id In (") + ids.join(QLatin1Char(',')) +
               QStringLiteral(") AND ");
    sql += QStringLiteral(" TeachersCompanies.TeachersCompaniesCompanyId = ") + company +
           QStringLiteral(" AND TeachersMaster.ID IN ( SELECT PayMasterId From TeachersPay "
                          "INNER JOIN TeachersRelations ON TeachersRelations.Id = "
                          "TeachersPay.PayTeacherRelationId WHERE payYear = ") +
           SqlNumber(db::Value(year));
    // A given payTerm takes the place of the three leave terms.
    sql += payTerm
               ? QStringLiteral("  AND PayTermId in (") +
                     SqlNumber(db::Value::fromVariant(*payTerm)) + QStringLiteral(")")
               : QStringLiteral("  AND PayTermId in (%1)")
                     .arg(pay::terms::SqlTerms({pay::terms::kLeaveTaken, pay::terms::kUntakenLeave,
                                                pay::terms::kUntakenLeaveInsured}));
    // Only pays with PaySchools_Id 0 under a contract of the same company count; the closing
    // parenthesis ends the IN subquery before the ordering.
    sql += QStringLiteral(" And PaySchools_Id=0 And TeachersRelations.CompanyId In (") + company +
           QStringLiteral(") ) ORDER BY TeachersMaster.SurName ,TeachersMaster.Name "
                          ",TeachersMaster.FathersName");
    return sql;
}

} // namespace reports
