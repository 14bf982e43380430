/*
 * Builds the text of the query that lists one company's employees for the selection panel. It
 * joins three pieces chosen by the window variant and the pay term: a select-and-join part, a
 * WHERE clause that puts an optional contract-state test before the company test, and a trailing
 * extra condition, followed by an order clause. The pieces depend on each other, because columns
 * of TeachersRelations exist only where SelectPart joins that table: for Hours, and for Pay under
 * pay term 17. DefaultListKind gives the panel's starting kind.
 */
#include "pay/inputs/teacher_list_sql.h"

#include "common/sql_literals.h"

namespace payinputs {

namespace {

// Each non-empty result opens with a space and closes with "AND " so that it fits between "WHERE"
// and the company test. kAllEmployees, or any other kind, gives an empty text, which leaves "WHERE
// TeachersCompaniesCompanyId = n".
QString Condition(PanelVariant variant, int kind)
{
    if (kind == kPausedOnly)
        return QStringLiteral(" (TeachersCompanies.TeachersCompaniesPaused <> 0) AND ");
    if (kind == kActiveOnly) {
        // Hours also needs an enabled relation, which works only because SelectPart joins
        // TeachersRelations for Hours.
        if (variant == PanelVariant::Hours)
            return QStringLiteral(" (TeachersCompanies.TeachersCompaniesPaused = 0) AND "
                                  "TeachersRelations.EnabledRelation <> 0 AND ");
        return QStringLiteral(" (TeachersCompanies.TeachersCompaniesPaused = 0) AND ");
    }
    return QString();
}

// Only Hours, and Pay under pay term 17, join TeachersRelations; the latter also selects HaveFMY.
// DISTINCT lists an employee once even when several relation rows in the company match the join.
// Each text ends in a space so that "WHERE" can follow it directly.
QString SelectPart(PanelVariant variant, int payTermId)
{
    if (variant == PanelVariant::Hours)
        return QStringLiteral(
            "SELECT DISTINCT TeachersCompanies.*, TeachersMaster.* FROM (TeachersRelations "
            "INNER JOIN TeachersCompanies ON TeachersRelations.CompanyId = "
            "TeachersCompanies.TeachersCompaniesCompanyId) INNER JOIN TeachersMaster ON "
            "(TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.ID) AND "
            "(TeachersRelations.MasterId = TeachersMaster.ID) ");
    if (variant == PanelVariant::Pay && payTermId == 17)
        return QStringLiteral(
            "SELECT DISTINCT TeachersCompanies.*, TeachersMaster.*, TeachersRelations.HaveFMY "
            "FROM (TeachersCompanies INNER JOIN TeachersMaster ON "
            "TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.ID) INNER JOIN "
            "TeachersRelations ON (TeachersRelations.MasterId = "
            "TeachersCompanies.TeachersCompaniesMasterId) AND "
            "(TeachersCompanies.TeachersCompaniesCompanyId = TeachersRelations.CompanyId) ");
    return QStringLiteral(
        "SELECT DISTINCT TeachersCompanies.*, TeachersMaster.* FROM TeachersCompanies INNER "
        "JOIN TeachersMaster ON TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.ID ");
}

// Comes after the company test, so it opens with " AND". It names only TeachersRelations columns,
// which are valid only in the variants whose SelectPart joins that table.
QString ExtraCondition(PanelVariant variant, int payTermId)
{
    if (variant == PanelVariant::Hours)
        return QStringLiteral(" AND TeachersRelations.PayWay = 1");
    if (variant == PanelVariant::Pay && payTermId == 17)
        return QStringLiteral(" AND TeachersRelations.HaveFMY <> 0 AND "
                              "TeachersRelations.SubRelation = 0 AND "
                              "TeachersRelations.EnabledRelation <> 0");
    return QString();
}

} // namespace

// Example: Pay, kActiveOnly, company 5, any order other than kByRegNo, term 0 gives "SELECT
// DISTINCT ... WHERE (TeachersCompanies.TeachersCompaniesPaused = 0) AND
// TeachersCompaniesCompanyId = 5 ORDER BY SurName, Name, FathersName ".
QString BuildTeacherListSql(PanelVariant variant, const ListFilter &filter)
{
    const QString where = QStringLiteral("WHERE") + Condition(variant, filter.kind) +
                          QStringLiteral(" TeachersCompaniesCompanyId = ") +
                          SqlNumber(filter.companyId);
    const QString order = filter.order == kByRegNo
                              ? QStringLiteral(" ORDER BY RegNo ")
                              : QStringLiteral(" ORDER BY SurName, Name, FathersName ");
    return SelectPart(variant, filter.payTermId) + where +
           ExtraCondition(variant, filter.payTermId) + order;
}

// Only Pay under term 32 starts on all employees; Hours and Loans always start on kActiveOnly.
int DefaultListKind(PanelVariant variant, int payTermId)
{
    return variant == PanelVariant::Pay && payTermId == 32 ? kAllEmployees : kActiveOnly;
}

} // namespace payinputs
