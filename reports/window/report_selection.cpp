/*
 * Builds the SQL of a report or of the employee list from the filter snapshot. The scope is either
 * the current company or, for the codes that read by insurance number, every company sharing that
 * number. Contract, department, category, teacher, pause and branch pieces are added, along with
 * each report's own conditions and an order clause. The code picks one select/join pair, and the
 * pay reports may instead take a statement from BuildPayStatement. Besides the full SQL, the
 * result keeps the scope-and-pieces condition, the order, the last condition, department names,
 * category list and teacher ids for later use. CompaniesInScope applies the same scoping rule to
 * company ids.
 */
#include "reports/window/report_selection.h"

#include "common/sql_literals.h"
#include "pay/engine/pay_terms.h"
#include "platform/db/database.h"
#include "reports/window/pay_selection.h"

#include <QDate>
#include <algorithm>
#include <initializer_list>

namespace reports {

namespace {

// Each select is paired with a join by ReportStatement or ListStatement and names only tables that
// its join brings in.
const QString kSelect1 = QStringLiteral("SELECT DISTINCT TeachersCompanies.*, TeachersMaster.*");
const QString kSelect2 = QStringLiteral("SELECT DISTINCT TeachersCompanies.*, TeachersRelations.*, "
                                        "TeachersMaster.*, Relations.*");
const QString kSelect3 =
    QStringLiteral("SELECT DISTINCT TeachersCompanies.*, TeachersMaster.*, TeachersLoans.*");
const QString kSelect4 =
    QStringLiteral("SELECT DISTINCT TeachersCompanies.*, TeachersMaster.*, TeachersRelations.*");
const QString kSelect5 = QStringLiteral("SELECT TeachersMaster.*, TeachersPayHours.*, "
                                        "TeachersCompanies.*, TeachersRelations.RelationId");
const QString kSelect6 = QStringLiteral("SELECT DISTINCT TeachersCompanies.*, TeachersMaster.*, "
                                        "TeachersWorkingHours.*, TeachersRelations.RelationId");
const QString kSelect7 = QStringLiteral("SELECT DISTINCT TeachersMaster.*, TeachersRelations.*, "
                                        "Companies.Id, TeachersWorkingHours.*");
const QString kSelect8 = QStringLiteral("SELECT DISTINCT TeachersCompanies.*, TeachersMaster.*, "
                                        "TeachersRelations.*, Companies.*");
const QString kSelect9 =
    QStringLiteral("SELECT DISTINCT TeachersCompanies.*, TeachersMaster.*, Relations.*");
const QString kSelect10 = QStringLiteral(
    "SELECT DISTINCT TeachersCompanies.*, TeachersRelations.*, TeachersMaster.*, Relations.*, "
    "Companies.IKANo,Companies.CompanyCode");

// An employee's row in a company joined to the employee's master row; several joins below embed
// it.
const QString kEmployee = QStringLiteral(
    "TeachersCompanies INNER JOIN TeachersMaster ON TeachersCompanies.TeachersCompaniesMasterId = "
    "TeachersMaster.ID");
// The ON condition tying a contract to both the employee's company row and the master row.
const QString kContractOfEmployee = QStringLiteral(
    "(TeachersCompanies.TeachersCompaniesCompanyId = TeachersRelations.CompanyId) AND "
    "(TeachersRelations.MasterId = TeachersMaster.ID)");

const QString kJoin1 = QStringLiteral(" FROM ") + kEmployee;
const QString kJoin2 = QStringLiteral(
    " FROM ((TeachersCompanies INNER JOIN TeachersRelations ON "
    "(TeachersCompanies.TeachersCompaniesCompanyId = TeachersRelations.CompanyId) AND "
    "(TeachersCompanies.TeachersCompaniesMasterId = TeachersRelations.MasterId)) INNER JOIN "
    "TeachersMaster ON TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.ID) INNER "
    "JOIN Relations ON TeachersRelations.RelationId = Relations.Id");
const QString kJoin3 = QStringLiteral(" FROM TeachersLoans INNER JOIN (") + kEmployee +
                       QStringLiteral(") ON TeachersLoans.LoanTeachersCompaniesId = "
                                      "TeachersCompanies.TeachersCompaniesId ");
const QString kJoin4 = QStringLiteral(" FROM (") + kEmployee +
                       QStringLiteral(") INNER JOIN TeachersLoans ON "
                                      "TeachersCompanies.TeachersCompaniesId = "
                                      "TeachersLoans.LoanTeachersCompaniesId");
const QString kJoin5 = QStringLiteral(" FROM TeachersRelations INNER JOIN (") + kEmployee +
                       QStringLiteral(") ON ") + kContractOfEmployee;
const QString kJoin6 = QStringLiteral(
    " FROM (TeachersCompanies INNER JOIN (TeachersMaster INNER JOIN TeachersRelations ON "
    "TeachersMaster.ID = TeachersRelations.MasterId) ON "
    "(TeachersCompanies.TeachersCompaniesCompanyId = TeachersRelations.CompanyId) AND "
    "(TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.ID)) INNER JOIN "
    "TeachersPayHours ON TeachersRelations.Id = TeachersPayHours.TeacherRelationId");
const QString kJoin7 = QStringLiteral(" FROM (TeachersRelations INNER JOIN (") + kEmployee +
                       QStringLiteral(") ON ") + kContractOfEmployee +
                       QStringLiteral(") INNER JOIN TeachersWorkingHours ON TeachersRelations.Id "
                                      "= TeachersWorkingHours.TeacherRelationId");
// Adds Companies to the contract join, so that IKANo and the company's own fields can be read.
const QString kCompanyContracts = QStringLiteral("Companies INNER JOIN (TeachersRelations INNER "
                                                 "JOIN (") +
                                  kEmployee + QStringLiteral(") ON ") + kContractOfEmployee +
                                  QStringLiteral(") ON Companies.Id = "
                                                 "TeachersCompanies.TeachersCompaniesCompanyId");
const QString kJoin8 = QStringLiteral(" FROM (") + kCompanyContracts +
                       QStringLiteral(") INNER JOIN TeachersWorkingHours ON TeachersRelations.Id "
                                      "= TeachersWorkingHours.TeacherRelationId");
const QString kJoin9 = QStringLiteral(" FROM (") + kCompanyContracts + QStringLiteral(")");
const QString kJoin10 = QStringLiteral(" FROM ") + kCompanyContracts;
const QString kJoin11 = QStringLiteral(
    " FROM Relations INNER JOIN ((TeachersCompanies INNER JOIN TeachersRelations ON "
    "(TeachersCompanies.TeachersCompaniesMasterId = TeachersRelations.MasterId) AND "
    "(TeachersCompanies.TeachersCompaniesCompanyId = TeachersRelations.CompanyId)) INNER JOIN "
    "TeachersMaster ON TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.ID) ON "
    "Relations.Id = TeachersRelations.RelationId");
const QString kJoin12 = QStringLiteral(" FROM ") + kEmployee + QStringLiteral(" ");
const QString kJoin13 = QStringLiteral(
    " FROM Relations INNER JOIN (Companies INNER JOIN ((TeachersCompanies INNER JOIN "
    "TeachersRelations ON (TeachersCompanies.TeachersCompaniesMasterId = "
    "TeachersRelations.MasterId) AND (TeachersCompanies.TeachersCompaniesCompanyId = "
    "TeachersRelations.CompanyId)) INNER JOIN TeachersMaster ON "
    "TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.ID) ON (Companies.Id = "
    "TeachersCompanies.TeachersCompaniesCompanyId) AND (Companies.Id = "
    "TeachersRelations.CompanyId)) ON Relations.Id = TeachersRelations.RelationId");

bool In(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Codes whose employers are all those of the current company's insurance number.
bool ByInsuranceNumber(int code)
{
    return In(code, {513, 514, 524, 712, 720, 722});
}

// An insurance number that names an employer: not blank and not all zeros.
bool NamesAnEmployer(const QString &number)
{
    // "  000 " and "" give false; "0123" gives true.
    const QString trimmed = number.trimmed();
    return !trimmed.isEmpty() && std::any_of(trimmed.begin(), trimmed.end(),
                                             [](QChar c) { return c != QLatin1Char('0'); });
}

// Numbers are written with SqlNumber and texts quoted with SqlText, then joined by ",". An empty
// vector gives empty text, which callers check before adding a piece.
QString Joined(const std::vector<QVariant> &values, bool asText)
{
    QStringList parts;
    for (const QVariant &value : values)
        parts << (asText ? SqlText(db::Value::fromVariant(value), true)
                         : SqlNumber(db::Value::fromVariant(value)));
    return parts.join(QLatin1Char(','));
}

std::optional<QDate> DateOf(const FilterSnapshot &filters, const QString &name)
{
    const QVariant value = filters.values.value(name);
    // Only a valid QDate counts; absent or non-date values give nothing.
    if (value.typeId() == QMetaType::QDate && value.toDate().isValid())
        return value.toDate();
    return std::nullopt;
}

QString DateLiteral(const FilterSnapshot &filters, const QString &name)
{
    const std::optional<QDate> date = DateOf(filters, name);
    // Without a date the literal text Null is written into the SQL.
    return date ? SqlDate(db::Value(*date)) : QStringLiteral("Null");
}

QString NumberOf(const FilterSnapshot &filters, const QString &name)
{
    // The control's value is written as an SQL number.
    return SqlNumber(db::Value::fromVariant(filters.values.value(name)));
}

// The conditions a report adds of its own.
QString ReportConditions(const FilterSnapshot &f, const SelectionScope &scope,
                         const QString &extraPayTermPiece)
{
    // Each piece ends in "and" or "And" so that later pieces can follow it; the final conjunction
    // is cut off in BuildReportSelection.
    switch (f.code) {
    case 200: {
        QString text;
        const struct {
            const char *field;
            const char *op;
            const char *box;
        } bounds[] = {{"StartDate", ">=", "mhStartDateFrom"},
                      {"StartDate", "<=", "mhStartDateTo"},
                      {"EndDate", ">=", "mhExpireDateFrom"},
                      {"EndDate", "<=", "mhExpireDateTo"}};
        // Each date box that holds a date adds one bound. For example, only mhStartDateFrom gives
        // " StartDate >= <date> and ".
        for (const auto &b : bounds)
            if (DateOf(f, QString::fromLatin1(b.box)))
                text += QStringLiteral(" %1 %2 %3 and ")
                            .arg(QLatin1String(b.field), QLatin1String(b.op),
                                 DateLiteral(f, QString::fromLatin1(b.box)));
        // File options 2 to 4 keep only enabled contracts.
        if (f.xmlOption >= 2 && f.xmlOption <= 4)
            text += QStringLiteral(" EnabledRelation<>0 and ");
        return text;
    }
    case 400:
        return QStringLiteral(" PayWay=1 and");
    case 401: {
        const bool from = DateOf(f, QStringLiteral("mhDateFrom")).has_value();
        const bool to = DateOf(f, QStringLiteral("mhDateTo")).has_value();
        const QString fromText = DateLiteral(f, QStringLiteral("mhDateFrom"));
        const QString toText = DateLiteral(f, QStringLiteral("mhDateTo"));
        // Both dates give a range, one date gives a single bound, and neither gives no condition.
        if (from && to)
            return QStringLiteral(" PayDate>=%1 And PayDate<=%2 And ").arg(fromText, toText);
        if (to)
            return QStringLiteral(" PayDate<=%1 And ").arg(toText);
        if (from)
            return QStringLiteral(" PayDate>=%1 And ").arg(fromText);
        return QString();
    }
    case 402:
        return QStringLiteral(" PayMonth=%1 And PayYear=%2 And ")
            .arg(NumberOf(f, QStringLiteral("mhMonth")), NumberOf(f, QStringLiteral("mhYear")));
    case 403:
        // A two-week timetable drops all of 403's conditions.
        if (scope.twoWeekTimetable)
            return QString();
        return QStringLiteral(" WorkingWeek=%1 And ExistTimeTable<>0 And EnabledRelation<>0 and")
            .arg(SqlNumber(db::Value(1)));
    case 404:
        return QStringLiteral(" EnabledRelation<>0 and");
    case 406:
        return QStringLiteral(" PayWay=1 and EnabledRelation<>0 and");
    case 700:
    case 701:
    case 702:
    case 705:
        return QStringLiteral(" EnabledRelation<>0 and ");
    case 704:
    case 709:
        return QStringLiteral(" EndDate >= %1 and  EndDate <= %2 and SubRelation<>0 and ")
            .arg(DateLiteral(f, QStringLiteral("mhExpireDateFrom")),
                 DateLiteral(f, QStringLiteral("mhExpireDateTo")));
    // Every other code takes the pay report conditions, which may use the extra pay-term piece.
    default:
        return PayReportConditions(f, extraPayTermPiece);
    }
}

// Used for the employee list (reportBuild false) in place of ReportConditions.
QString ListConditions(int code)
{
    if (In(code, {400, 406}))
        return QStringLiteral(" PayWay=1 and ");
    if (In(code, {701, 702, 705}))
        return QStringLiteral(" EnabledRelation<>0 and ");
    return QString();
}

// `select` and `join` refer to the namespace constants, so a Statement stays valid. `separator`
// goes between the join and the condition and is empty where the join already ends in a space.
// `tail` is appended after the order clause; for 300, for example, the result ends in "Order By
// SurName,Name,FathersName,LoanDate".
struct Statement {
    const QString &select;
    const QString &join;
    QString separator;
    QString tail;
};

Statement ReportStatement(int code)
{
    const QString blank = QStringLiteral(" ");
    if (In(code, {100, 101, 102, 707}))
        return {kSelect1, kJoin1, blank, QString()};
    switch (code) {
    case 300:
        return {kSelect3, kJoin3, QString(), QStringLiteral(",LoanDate")};
    case 301:
        return {kSelect1, kJoin4, blank, QString()};
    case 400:
        return {kSelect4, kJoin5, blank, QString()};
    case 401:
    case 402:
        return {kSelect5, kJoin6, blank,
                QStringLiteral(",TeachersPayHours.TeacherRelationId,TeachersPayHours.PayDate")};
    case 403:
        return {kSelect6, kJoin7, blank,
                QStringLiteral(", TeachersRelations.id, TeachersWorkingHours.WorkingWeek, "
                               "TeachersWorkingHours.WorkingOrderNo")};
    case 404:
        return {kSelect7, kJoin8, blank, QStringLiteral(", TeachersRelations.id")};
    case 406:
        return {kSelect8, kJoin9, blank, QStringLiteral(", TeachersRelations.Id")};
    case 700:
    case 701:
    case 702:
    case 703:
    case 704:
    case 705:
    case 708:
    case 709:
        return {kSelect8, kJoin10, blank, QString()};
    default:
        // Every code not listed reads companies, contracts, masters and relation types.
        return {kSelect2, kJoin2, blank, QString()};
    }
}

Statement ListStatement(int code)
{
    const QString blank = QStringLiteral(" ");
    if (In(code, {100, 101, 102, 401, 402, 517, 707}))
        return {kSelect1, kJoin1, blank, QString()};
    if (code == 200)
        return {kSelect9, kJoin11, blank, QString()};
    if (In(code, {300, 301}))
        return {kSelect1, kJoin12, QString(), QString()};
    if (ByInsuranceNumber(code))
        return {kSelect10, kJoin13, blank, QString()};
    // The insurance-number codes also read the company's IKANo and CompanyCode.
    return {kSelect2, kJoin2, blank, QString()};
}

// An active contract of the row's employee: the statement's own contract when it reads one,
// else one of the employee's contracts with the company.
QString ActiveContractCondition(const Statement &statement)
{
    // Example: kJoin1 has no TeachersRelations, so the EXISTS subquery is used to look for an
    // enabled contract of the same employee and company.
    if (statement.join.contains(QStringLiteral("TeachersRelations")))
        return QStringLiteral("EnabledRelation<>0 And ");
    return QStringLiteral(
        "EXISTS (SELECT 1 FROM TeachersRelations WHERE TeachersRelations.MasterId = "
        "TeachersCompanies.TeachersCompaniesMasterId AND TeachersRelations.CompanyId = "
        "TeachersCompanies.TeachersCompaniesCompanyId AND TeachersRelations.EnabledRelation<>0) "
        "And ");
}

// Codes that read the pay rows of one or more departments.
bool ByDepartment(int code)
{
    return In(code, {504, 506, 508, 510, 512, 513, 514, 517, 520, 524, 710, 711, 712, 720, 722});
}

} // namespace

ReportSelection BuildReportSelection(db::Database &db, const SelectionScope &scope,
                                     const FilterSnapshot &f, bool reportBuild)
{
    ReportSelection result;

    // A company that cannot be read scopes nothing: no statement at all.
    db::Recordset company =
        db.Query(QStringLiteral("SELECT IKANo FROM Companies WHERE Id = ?"), {scope.companyId});
    // With the company missing, only the refusal is set and every SQL field stays empty.
    if (company.Eof()) {
        result.refusal = QStringLiteral("Δεν βρέθηκαν τα στοιχεία της τρέχουσας εταιρίας. "
                                        "Επιλέξτε εταιρία και δοκιμάστε ξανά.");
        return result;
    }
    const QString insuranceNumber = company.Field(0).toString();
    QString condition;
    // Both forms end in " And". Insurance-number scoping applies only to those codes and to a
    // number that names an employer.
    if (ByInsuranceNumber(f.code) && NamesAnEmployer(insuranceNumber))
        condition = QStringLiteral(" where Companies.IKANo =") +
                    SqlText(db::Value(insuranceNumber), true) + QStringLiteral(" And");
    else
        condition = QStringLiteral(" Where TeachersCompaniesCompanyId=") +
                    SqlNumber(db::Value(scope.companyId)) + QStringLiteral(" And");
    // sqlCondition receives the scope now and later only the teacher, contract, category and
    // department pieces. The report's own conditions, pause and branch stay out of it.
    result.sqlCondition = condition;

    QString contractPiece;
    if (f.relations.inForce) {
        // The piece is added only when the filter is in force and has at least one relation type.
        const QString list = Joined(f.relations.data, false);
        if (!list.trimmed().isEmpty())
            contractPiece = QStringLiteral(" (TeachersRelations.RelationId In (") + list +
                            QStringLiteral(")) And ");
    }

    QString departmentPiece;
    // Departments apply only when building a report for a department-based code. If the filter is
    // not in force, only department 0 is read.
    if (reportBuild && ByDepartment(f.code)) {
        if (f.schools.inForce) {
            const QString list = Joined(f.schools.data, false);
            // The names are kept for the report even when the id list turns out empty.
            result.schoolNames = f.schools.texts.join(QStringLiteral(", ")).trimmed();
            if (!list.trimmed().isEmpty())
                departmentPiece = QStringLiteral(" (TeachersPay.PaySchools_ID In (") + list +
                                  QStringLiteral(")) And TeachersPay.PayTotalBaseAmnt <> 0 And ");
        } else {
            departmentPiece = QStringLiteral(" (TeachersPay.PaySchools_ID=") +
                              SqlNumber(db::Value(0)) + QStringLiteral(") And ");
        }
    }

    QString categoryPiece;
    if (f.categories.inForce) {
        std::vector<QVariant> texts(f.categories.texts.begin(), f.categories.texts.end());
        // Categories are matched by their quoted texts; the list also goes to the report as a
        // filter slot.
        result.categoryList = Joined(texts, true);
        if (!result.categoryList.trimmed().isEmpty())
            categoryPiece = QStringLiteral(" (TeachersMaster.TeachersCategory In (") +
                            result.categoryList + QStringLiteral(")) And ");
    }

    // For example, with chosen terms 20 and 21 the piece reads " (PayTermId<=D or PayTermId In
    // (20,21)) And ", where D is pay::terms::kDecember. It reaches the SQL only through the report
    // conditions.
    if (f.viewExtraFirst && !f.payTerms.data.empty())
        result.extraPayTermPiece =
            QStringLiteral(" (PayTermId<=%1 or PayTermId In (").arg(pay::terms::kDecember) +
            Joined(f.payTerms.data, false) + QStringLiteral(")) And ");

    QString order = QStringLiteral(" Order By ");
    // Index 3, for example, gives " Order By Bank,SurName,Name,FathersName"; index 0 or any other
    // value orders by name only.
    if (f.orderIndex == 1)
        order += QStringLiteral("RegNo,");
    else if (f.orderIndex == 2)
        order += QStringLiteral("TeachersRelations.RelationId,");
    else if (f.orderIndex == 3)
        order += QStringLiteral("Bank,");
    order += QStringLiteral("SurName,Name,FathersName");
    result.sqlOrder = order;

    if (reportBuild) {
        condition += ReportConditions(f, scope, result.extraPayTermPiece);
        QStringList ids;
        // Chosen teachers narrow both the full condition and sqlCondition.
        for (const QVariant &id : f.teachers.data)
            ids << QString::number(id.toLongLong());
        if (!ids.isEmpty()) {
            result.teacherIdList = ids.join(QLatin1Char(','));
            const QString piece = QStringLiteral(" TeachersCompanies.TeachersCompaniesMasterId "
                                                 "In (") +
                                  result.teacherIdList + QStringLiteral(") And ");
            condition += piece;
            result.sqlCondition += piece;
        }
    } else {
        condition += ListConditions(f.code);
    }

    const Statement statement = reportBuild ? ReportStatement(f.code) : ListStatement(f.code);
    // Index 0 keeps only paused employees. Index 1 keeps only active employees, and, apart from
    // the listed codes, also requires an enabled contract. Any other index adds no pause
    // condition.
    if (f.pauseIndex == 0) {
        condition += QStringLiteral("(TeachersCompanies.TeachersCompaniesPaused <> 0) And ");
    } else if (f.pauseIndex == 1) {
        condition += QStringLiteral("(TeachersCompanies.TeachersCompaniesPaused = 0) and ");
        if (!In(f.code, {100, 101, 102, 300, 301, 400, 401, 402, 406}))
            condition += ActiveContractCondition(statement);
    }
    if (f.branchIndex > 0)
        condition += QStringLiteral("(TBranch = ") + SqlText(db::Value(f.branchText), true) +
                     QStringLiteral(" ) And ");
    // These pieces come last and go into both conditions.
    for (const QString &piece : {contractPiece, categoryPiece, departmentPiece}) {
        condition += piece;
        result.sqlCondition += piece;
    }

    if (!condition.trimmed().isEmpty()) {
        // Cuts the final four characters, the closing conjunction. For example, " Where
        // TeachersCompaniesCompanyId=5 And" becomes "Where TeachersCompaniesCompanyId=5", which
        // relies on every piece ending in a four-character conjunction.
        condition = condition.left(condition.size() - 4).trimmed();
        result.lastReportCondition = condition;
    }

    // When BuildPayStatement builds the pay statement into `result` it returns true, and the
    // select/join statement is not used.
    if (reportBuild && BuildPayStatement(f, condition, result.sqlOrder, result))
        return result;
    // Select, join, separator, condition, order and tail, in that order.
    result.sql = statement.select + statement.join + statement.separator + condition +
                 result.sqlOrder + statement.tail;
    return result;
}

// A missing company reads as an empty number and so falls back to `companyId` alone. Otherwise the
// result holds every company with the same insurance number, the current one included.
std::vector<std::int64_t> CompaniesInScope(db::Database &db, std::int32_t companyId, int code)
{
    std::vector<std::int64_t> companies;
    db::Recordset company =
        db.Query(QStringLiteral("SELECT IKANo FROM Companies WHERE Id = ?"), {companyId});
    const QString number = company.Eof() ? QString() : company.Field(0).toString();
    if (!ByInsuranceNumber(code) || !NamesAnEmployer(number))
        return {companyId};
    for (db::Recordset rs =
             db.Query(QStringLiteral("SELECT Id FROM Companies WHERE IKANo = ?"), {number});
         !rs.Eof(); rs.MoveNext())
        companies.push_back(rs.Field(0).toInt());
    return companies;
}

} // namespace reports
