/*
 * Turns the filter snapshot of the report window into the SQL of the pay, tax and insurance
 * reports. PayReportConditions reads the chosen combo positions and control values and builds a
 * condition text for the report code, most pieces ending with a connector so that more can be
 * chained after them. BuildPayStatement then pairs a select list and a join for the same code with
 * that finished condition and an order clause, and stores the statement in a ReportSelection. For
 * report 520 it fills three grouped accounting statements instead. The anonymous-namespace helpers
 * and statement constants serve both functions, and the condition must be built first and passed
 * in.
 */
#include "reports/window/pay_selection.h"

#include "common/sql_literals.h"
#include "pay/engine/pay_terms.h"
#include "platform/db/value.h"

#include <algorithm>
#include <initializer_list>

namespace reports {

namespace {

// A linear search over the listed codes, used to group the report codes that share one statement.
bool PayCodeIn(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The snapshot's position for the named combo box, or -1 when the snapshot holds no position under
// that name.
int Position(const FilterSnapshot &f, const char *combo)
{
    return f.positions.value(QString::fromLatin1(combo), -1);
}

// The control's snapshot value, made into SQL number text by SqlNumber so that it can go straight
// into a condition.
QString Number(const FilterSnapshot &f, const char *control)
{
    return SqlNumber(db::Value::fromVariant(f.values.value(QString::fromLatin1(control))));
}

// "Όχι" in cmbViewExtra: the monthly pays only.
bool MonthlyOnly(const FilterSnapshot &f)
{
    return Position(f, "cmbViewExtra") == 1;
}

// Compares the raw snapshot values of the two year controls, not their number texts. The result
// chooses between a date range across both years and separate bounds.
bool YearsDiffer(const FilterSnapshot &f)
{
    return f.values.value(QStringLiteral("mhYearFrom")) !=
           f.values.value(QStringLiteral("mhYearTo"));
}

// The pay-period texts over the pay terms From and To and the years From and To.
struct PeriodTexts {
    // Read as a PayTermId bound by Terms and Term, and as a PayMonth bound by Range, Months and
    // Month; `to` is used the same way.
    QString from;
    QString to;
    QString yearFrom;
    QString yearTo;

    explicit PeriodTexts(const FilterSnapshot &f)
        : from(Number(f, "cmbPayTermFrom")), to(Number(f, "cmbPayTermTo")),
          yearFrom(Number(f, "mhYearFrom")), yearTo(Number(f, "mhYearTo"))
    {
    }

    // Compares first-of-month dates, so with From 11 in one year and To 2 in the next, months 11
    // and 12 of the first year and 1 and 2 of the second pass. Separate bounds (PayMonth>=11 and
    // PayMonth<=2) would match no row.
    QString Range() const
    {
        return QStringLiteral(" DateSerial(PayYear,PayMonth,1) >= Dateserial(%1,%2,1) and "
                              "DateSerial(PayYear,PayMonth,1) <= Dateserial(%3,%4,1) and ")
            .arg(yearFrom, from, yearTo, to);
    }
    // Term and year are bounded separately, so callers use this only when both years are the same.
    QString Terms() const
    {
        return QStringLiteral(" (PayTermId>=%1 And PayTermId<=%2 And PayYear>=%3 and "
                              "PayYear<=%4) AND ")
            .arg(from, to, yearFrom, yearTo);
    }
    // Like Terms, but From and To bound PayMonth.
    QString Months() const
    {
        return QStringLiteral(" (PayMonth>=%1 And PayMonth<=%2 And PayYear>=%3 and "
                              "PayYear<=%4) And ")
            .arg(from, to, yearFrom, yearTo);
    }
    // One term of the From year; To and the To year are ignored.
    QString Term() const
    {
        return QStringLiteral(" PayTermId=%1 And PayYear=%2 and ").arg(from, yearFrom);
    }
    // `month` is the combo position of the display month, used as the month number.
    QString TermAndMonth(int month) const
    {
        return QStringLiteral(" PayTermId=%1 And PayYear=%2 And PayMonth=%3 and ")
            .arg(from, yearFrom, QString::number(month));
    }
    // From read as a month number, in the From year only.
    QString Month() const
    {
        return QStringLiteral(" PayMonth=%1 And PayYear=%2 and ").arg(from, yearFrom);
    }
};

// One term of the year, of a display month when one is chosen.
QString TermOfMonth(const FilterSnapshot &f, const PeriodTexts &p)
{
    // Position -1 (absent) and 0 (first entry) both give the plain term. Position 3 gives
    // PayMonth=3.
    const int month = Position(f, "cmbPayMonths");
    return month <= 0 ? p.Term() : p.TermAndMonth(month);
}

// Leaves out the three suspension terms. The tax conditions append it last, so it also supplies
// their closing connector.
const QString kLeftOutOfTax =
    QStringLiteral("PayTermId not in (%1) And ")
        .arg(pay::terms::SqlTerms({pay::terms::kSuspension, pay::terms::kSuspensionEasterBonus,
                                   pay::terms::kSuspensionChristmasBonus}));
// Leaves out the arrears-paid term. Checked adds it only when its box is not ticked.
const QString kUncollected =
    QStringLiteral("PayTermId not in (%1) And ").arg(pay::terms::kArrearsPaid);

// Inclusive month bounds within one year. `yearConnector` is only the word placed between the two
// month bounds.
QString MonthSpan(int first, int last, const QString &year, const char *yearConnector)
{
    return QStringLiteral(" PayMonth>=%1 %2 PayMonth<=%3 And PayYear=%4 And ")
        .arg(QString::number(first), QLatin1String(yearConnector), QString::number(last), year);
}

// A ticked box (nonzero) adds nothing, so arrears-paid rows stay in. An unticked box excludes
// them, and so does a missing one, because an empty value reads as 0.
QString Checked(const FilterSnapshot &f, const char *box)
{
    return f.values.value(QString::fromLatin1(box)).toInt() != 0 ? QString() : kUncollected;
}

// --- Statements ----------------------------------------------------------------------------

const QString kPayKeyTail =
    QStringLiteral(", TeachersPay.PayTeacherRelationId,TeachersPay.PayYear,TeachersPay.PayMonth");

// Select lists pair with joins in BuildPayStatement: 1 and 4 and 7 with join 1, 2 with 2, 3 with
// 3, 5 and 8 with 5, 6 with 6, 9 with 7, 10 with 8, 11 with 9. Every table a list names must be in
// its paired join.
const QString kPaySelect1 = QStringLiteral(
    "SELECT DISTINCT TeachersCompanies.*, TeachersMaster.*, TeachersPay.*, "
    "TeachersRelations.hasHeavyInsurance,TeachersRelations.TFullTime,TeachersRelations."
    "RelationId, TeachersRelations.PrevService, TeachersRelations.MasterSupportPrc, "
    "TeachersRelations.HasMaxLimit, TeachersRelations.MaxLimit,TeachersRelations."
    "SupportFromDate,TeachersRelations.SupportToDate,TeachersRelations.SupportIsForBaseAmnt");
const QString kPaySelect2 = QStringLiteral(
    "SELECT DISTINCT TeachersCompanies.*, TeachersMaster.*, TeachersRelations.Id, "
    "TeachersRelations.RelationId,TeachersRelations.PayWay,TeachersRelations.AverageAmnt");
const QString kPaySelect3 =
    QStringLiteral("SELECT DISTINCT TeachersMaster.*, TeachersPay.*, TeachersRelations.*");
const QString kPaySelect4 = QStringLiteral(
    "SELECT DISTINCT TeachersCompanies.*, TeachersMaster.*, TeachersPay.*, "
    "TeachersRelations.RelationId, TeachersRelations.PrevService, "
    "TeachersRelations.MasterSupportPrc, TeachersRelations.HasMaxLimit, "
    "TeachersRelations.MaxLimit,TeachersRelations.SupportOAEDCategory,TeachersRelations."
    "SupportFromDate,TeachersRelations.SupportToDate,TeachersRelations.SupportIsForBaseAmnt,"
    "TeachersRelations.SupportProgramType");
const QString kPaySelect5 = QStringLiteral("SELECT TeachersCompanies.*, TeachersMaster.*, "
                                           "TeachersRelations.*, Relations.RelationType");
const QString kPaySelect6 =
    QStringLiteral("SELECT DISTINCT TeachersCompanies.*, TeachersMaster.*, TeachersPay.*, "
                   "TeachersRelations.*, Relations.RelationType, Companies.IKANo");
const QString kPaySelect7 = QStringLiteral(
    "SELECT DISTINCT TeachersCompanies.*, TeachersMaster.*, TeachersPay.*, "
    "TeachersRelations.PayWay, TeachersRelations.AverageAmnt, TeachersRelations.Id, "
    "TeachersRelations.RelationId, TeachersRelations.PrevService, TeachersRelations.StartDate");
const QString kPaySelect8 = QStringLiteral("SELECT DISTINCT TeachersCompanies.*, "
                                           "TeachersMaster.*, TeachersRelations.*, "
                                           "Relations.RelationType");
const QString kPaySelect9 = QStringLiteral(
    "SELECT DISTINCT TeachersCompanies.*, TeachersMaster.*, TeachersPay.*, Companies.*, "
    "TeachersRelations.PayWay, TeachersRelations.RelationId, TeachersRelations.RelationType, "
    "TeachersRelations.ExistTimeTable,TeachersRelations.AverageAmnt as dbHourAmnt");
const QString kPaySelect10 =
    QStringLiteral("SELECT DISTINCT TeachersCompanies.*, TeachersMaster.*, TeachersPay.*, "
                   "TeachersRelations.*, Companies.IKANo, RelationsPayIKAAmnts.ConstIKA, "
                   "RelationsPayIKAAmnts.ConstIKAAmnt");
const QString kPaySelect11 = QStringLiteral("SELECT DISTINCT TeachersCompanies.*, "
                                            "TeachersMaster.*, TeachersPay.*, "
                                            "TeachersRelations.*, Companies.IKANo");

// Links the employee master to its company link and its pay rows. It is parenthesised so it can be
// nested inside the larger joins.
const QString kEmployeePays = QStringLiteral(
    "((TeachersMaster INNER JOIN TeachersCompanies ON TeachersMaster.ID = "
    "TeachersCompanies.TeachersCompaniesMasterId) INNER JOIN TeachersPay ON TeachersMaster.ID "
    "= TeachersPay.PayMasterId)");
// Wraps kEmployeePays with the relations and the company. A pay row is kept only when its company
// matches both the relation and the company link.
const QString kCompanyPays =
    QStringLiteral("Companies INNER JOIN ((Relations INNER JOIN TeachersRelations ON "
                   "Relations.Id = TeachersRelations.RelationId) INNER JOIN ") +
    kEmployeePays +
    QStringLiteral(" ON TeachersRelations.Id = TeachersPay.PayTeacherRelationId) ON "
                   "(TeachersRelations.CompanyId = Companies.Id) AND (Companies.Id = "
                   "TeachersCompanies.TeachersCompaniesCompanyId)");

// Shared by 504, 508, 510 and 517.
const QString kPayJoin1 =
    QStringLiteral(" FROM (TeachersRelations INNER JOIN Relations ON TeachersRelations.RelationId "
                   "= Relations.Id) INNER JOIN ") +
    kEmployeePays +
    QStringLiteral(" ON (TeachersCompanies.TeachersCompaniesCompanyId = "
                   "TeachersRelations.CompanyId) AND (TeachersRelations.Id = "
                   "TeachersPay.PayTeacherRelationId)");
const QString kPayJoin2 = QStringLiteral(
    " FROM TeachersCompanies INNER JOIN (TeachersRelations INNER JOIN TeachersMaster ON "
    "TeachersRelations.MasterId = TeachersMaster.ID) ON "
    "(TeachersCompanies.TeachersCompaniesCompanyId = TeachersRelations.CompanyId) AND "
    "(TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.ID)");
const QString kPayJoin3 = QStringLiteral(
    " FROM (TeachersRelations INNER JOIN (TeachersCompanies INNER JOIN TeachersMaster ON "
    "TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.ID) ON "
    "(TeachersCompanies.TeachersCompaniesCompanyId = TeachersRelations.CompanyId) AND "
    "(TeachersRelations.MasterId = TeachersMaster.ID)) INNER JOIN TeachersPay ON "
    "TeachersRelations.ID = TeachersPay.PayTeacherRelationId");
const QString kPayJoin4 = QStringLiteral(
    " FROM TeachersRelations INNER JOIN (TeachersCompanies INNER JOIN TeachersMaster ON "
    "TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.ID) ON "
    "(TeachersRelations.CompanyId = TeachersCompanies.TeachersCompaniesCompanyId) AND "
    "(TeachersRelations.MasterId = TeachersMaster.ID)");
const QString kPayJoin5 = QStringLiteral(
    " FROM Relations INNER JOIN (TeachersCompanies INNER JOIN (TeachersRelations INNER JOIN "
    "TeachersMaster ON TeachersRelations.MasterId = TeachersMaster.ID) ON "
    "(TeachersCompanies.TeachersCompaniesCompanyId = TeachersRelations.CompanyId) AND "
    "(TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.ID)) ON Relations.Id = "
    "TeachersRelations.RelationId");
// Used by the tax reports 513, 514, 524 and 712.
const QString kPayJoin6 = QStringLiteral(" FROM ") + kCompanyPays;
const QString kPayJoin7 =
    QStringLiteral(" FROM (") + kEmployeePays +
    QStringLiteral(" INNER JOIN TeachersRelations ON (TeachersPay.PayTeacherRelationId = "
                   "TeachersRelations.Id) AND (TeachersCompanies.TeachersCompaniesCompanyId = "
                   "TeachersRelations.CompanyId)) INNER JOIN Companies ON "
                   "TeachersCompanies.TeachersCompaniesCompanyId = Companies.Id");
// Adds RelationsPayIKAAmnts, which select list 10 and the Expired condition of 720 both need.
const QString kPayJoin8 = QStringLiteral(" FROM (") + kCompanyPays +
                          QStringLiteral(") INNER JOIN RelationsPayIKAAmnts ON Relations.Id = "
                                         "RelationsPayIKAAmnts.Relations_ID");
// The same text as kPayJoin6, used by 722.
const QString kPayJoin9 = kPayJoin6;

// Replaces the caller's order for the tax reports; kPayKeyTail is not appended after it.
const QString kTaxOrder =
    QStringLiteral(" Order By SurName,Name,FathersName,TeachersPay.PayTeacherRelationId,"
                   "TeachersPay.PayTermId,TeachersPay.PayAbsentStartDate");
// Used by 720; sorts by month before the employee.
const QString kDeclarationOrder = QStringLiteral(
    " Order By TeachersPay.PayMonth,SurName,Name,FathersName,TeachersRelations.CompanyId,"
    "TeachersPay.PayTermId,TeachersPay.PayTeacherRelationId");
// Used by 722.
const QString kInsuranceOrder =
    QStringLiteral(" Order By SurName,Name,FathersName,TeachersPay.PayYear,TeachersPay.PayMonth,"
                   "TeachersPay.PayTermId");

// The accounting entry's joins; each ends with a blank.
const QString kEmployeeOfCompany =
    QStringLiteral("(TeachersCompanies INNER JOIN TeachersMaster ON "
                   "TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.ID)");
// Joins pay rows to their term names and pay-in lines for the per-term sums of report 520. It ends
// with a blank so the condition can follow directly.
const QString kTermJoin = QStringLiteral(
    " FROM Companies INNER JOIN ( ( TeachersRelations INNER JOIN ( TeachersCompanies INNER JOIN "
    "TeachersMaster ON TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.ID ) ON "
    "TeachersRelations.MasterId = TeachersMaster.ID ) INNER JOIN ( ( TeachersPay INNER JOIN "
    "PayTerms ON TeachersPay.PayTermId = PayTerms.Id ) INNER JOIN ( ( TeachersPayIn INNER JOIN "
    "RelationsPayIn ON TeachersPayIn.RelationsPayIn_ID = RelationsPayIn.ID ) INNER JOIN "
    "SystemPayIn ON RelationsPayIn.SystemPayIn_ID = SystemPayIn.ID ) ON TeachersPay.PayId = "
    "TeachersPayIn.TeachersPay_PayID ) ON TeachersRelations.ID = "
    "TeachersPay.PayTeacherRelationId ) ON (TeachersRelations.CompanyId = Companies.Id) AND "
    "(Companies.Id = TeachersCompanies.TeachersCompaniesCompanyId) ");
// Joins no pay-in or pay-out lines, so each pay row counts once in the sums of its pay columns.
const QString kAdjustJoin =
    QStringLiteral(" FROM (TeachersRelations INNER JOIN (TeachersPay INNER JOIN PayTerms ON "
                   "TeachersPay.PayTermId = PayTerms.Id) ON TeachersRelations.ID = "
                   "TeachersPay.PayTeacherRelationId) INNER JOIN (Companies INNER JOIN ") +
    kEmployeeOfCompany +
    QStringLiteral(" ON Companies.Id = TeachersCompanies.TeachersCompaniesCompanyId) ON "
                   "(TeachersRelations.MasterId = TeachersMaster.ID) AND "
                   "(TeachersRelations.CompanyId = Companies.Id) ");
// Joins pay-out lines and their SystemPayOut description for the fund sums.
const QString kFundJoin =
    QStringLiteral(" FROM (TeachersRelations INNER JOIN ((TeachersPay INNER JOIN PayTerms ON "
                   "TeachersPay.PayTermId = PayTerms.Id) INNER JOIN ((TeachersPayOut INNER JOIN "
                   "RelationsPayOut ON TeachersPayOut.RelationsPayOut_ID = RelationsPayOut.ID) "
                   "INNER JOIN SystemPayOut ON RelationsPayOut.SystemPayOut_Id = SystemPayOut.ID) "
                   "ON TeachersPay.PayId = TeachersPayOut.TeachersPay_PayID) ON "
                   "TeachersRelations.ID = TeachersPay.PayTeacherRelationId) INNER JOIN "
                   "(Companies INNER JOIN ") +
    kEmployeeOfCompany +
    QStringLiteral(" ON Companies.Id = TeachersCompanies.TeachersCompaniesCompanyId) ON "
                   "(TeachersRelations.CompanyId = Companies.Id) AND "
                   "(TeachersRelations.MasterId = TeachersMaster.ID) ");

// Fills three statements over the same condition. With byYear they group by PayYear; otherwise
// they group by PayMonth and PayYear and order by month.
void BuildLogisticStatements(bool byYear, const QString &condition, ReportSelection &result)
{
    // Records which grouping the three statements use; a PayMonth column exists in them only when
    // this is false.
    result.logisticByYear = byYear;
    if (byYear) {
        result.sql = QStringLiteral("SELECT DISTINCT PayTerms.PayTerm, Sum(TeachersPayIn."
                                    "PayInAmnt) AS SumOfPayInAmnt,  TeachersPay.PayYear, "
                                    "TeachersPay.PayTermId") +
                     kTermJoin + condition +
                     QStringLiteral(" GROUP BY PayTerms.PayTerm, TeachersPay.PayYear, "
                                    "TeachersPay.PayTermId ORDER BY TeachersPay.PayTermId");
        // SumOfPay is minus the summed PayMinusIKA, plus client support, minus loans, per year.
        result.logisticAdjustSql =
            QStringLiteral("SELECT DISTINCT TeachersPay.PayYear, (-Sum(TeachersPay.PayMinusIKA) "
                           "+Sum(TeachersPay.PayClientSupportAmnt) -Sum(TeachersPay.PayLoanAmnt)) "
                           "AS SumOfPay") +
            kAdjustJoin + condition + QStringLiteral(" GROUP BY TeachersPay.PayYear");
        // Three pay-out sums for each SystemPayOut description and year.
        result.logisticFundSql =
            QStringLiteral("SELECT DISTINCT SystemPayOut.Description, TeachersPay.PayYear, "
                           "Sum(TeachersPayOut.ClientPayOutExtraAmnt) AS "
                           "SumOfClientPayOutExtraAmnt, Sum(TeachersPayOut.ClientPayOutAmnt) AS "
                           "SumOfClientPayOutAmnt, Sum(TeachersPayOut.MasterPayOutAmnt) AS "
                           "SumOfMasterPayOutAmnt") +
            kFundJoin + condition +
            QStringLiteral(" GROUP BY SystemPayOut.Description, TeachersPay.PayYear");
        // Skips the monthly forms below.
        return;
    }
    result.sql = QStringLiteral("SELECT DISTINCT PayTerms.PayTerm, Sum(TeachersPayIn.PayInAmnt) "
                                "AS SumOfPayInAmnt, TeachersPay.PayMonth, TeachersPay.PayYear, "
                                "TeachersPay.PayTermId") +
                 kTermJoin + condition +
                 QStringLiteral(" GROUP BY PayTerms.PayTerm, TeachersPay.PayMonth, "
                                "TeachersPay.PayYear, TeachersPay.PayTermId ORDER BY "
                                "TeachersPay.PayMonth,TeachersPay.PayTermId");
    result.logisticAdjustSql =
        QStringLiteral("SELECT DISTINCT TeachersPay.PayMonth,TeachersPay.PayYear, "
                       "(-Sum(TeachersPay.PayMinusIKA) +Sum(TeachersPay.PayClientSupportAmnt) "
                       "-Sum(TeachersPay.PayLoanAmnt)) AS SumOfPay") +
        kAdjustJoin + condition +
        QStringLiteral(" GROUP BY TeachersPay.PayMonth, TeachersPay.PayYear ORDER BY "
                       "TeachersPay.PayMonth");
    result.logisticFundSql =
        QStringLiteral("SELECT DISTINCT SystemPayOut.Description, TeachersPay.PayMonth,"
                       "TeachersPay.PayYear, Sum(TeachersPayOut.ClientPayOutExtraAmnt) AS "
                       "SumOfClientPayOutExtraAmnt, Sum(TeachersPayOut.ClientPayOutAmnt) AS "
                       "SumOfClientPayOutAmnt, Sum(TeachersPayOut.MasterPayOutAmnt) AS "
                       "SumOfMasterPayOutAmnt") +
        kFundJoin + condition +
        QStringLiteral(" GROUP BY SystemPayOut.Description, TeachersPay.PayMonth, "
                       "TeachersPay.PayYear ORDER BY TeachersPay.PayMonth");
}

// The terms report 722 takes: the months, the further periods and the terms paid as wages.
QString DeclaredTerms()
{
    using namespace pay::terms;
    // Treats the term ids from kJanuary to kDecember as consecutive numbers; the other-period loop
    // below does the same.
    QStringList months;
    for (int term = kJanuary; term <= kDecember; ++term)
        months << QString::number(term);
    QStringList periods;
    for (int term = kFirstOtherPeriod; term <= kLastOtherPeriod; ++term)
        periods << QString::number(term);
    // The order is the months, seven named terms, the other periods, then six named terms, all
    // joined by commas for the `in` list of case 722.
    return months.join(QLatin1Char(',')) + QLatin1Char(',') +
           SqlTerms({kEasterBonus, kChristmasBonus, kLeaveAllowance, kExtraEarnings,
                     kBackPayWithDeductions, kSickPay, kBonusWithDeductions}) +
           QLatin1Char(',') + periods.join(QLatin1Char(',')) + QLatin1Char(',') +
           SqlTerms({kUntakenLeaveInsured, kLeaveTaken, kSuspension, kSuspensionEasterBonus,
                     kSuspensionChristmasBonus, kTraineeship});
}
} // namespace

// Switches on the report code. extraPayTermPiece is appended only in the branches of 504, 506,
// 512, 710 and 711 that are not limited to monthly pays.
QString PayReportConditions(const FilterSnapshot &f, const QString &extraPayTermPiece)
{
    const PeriodTexts p(f);
    const bool differ = YearsDiffer(f);
    switch (f.code) {
    case 504:
        // Limited to monthly pays across years: a date range plus a cap at kDecember. Within one
        // year: Terms.
        if (MonthlyOnly(f))
            return differ
                       ? p.Range() + QStringLiteral("PayTermId<=%1 and ").arg(pay::terms::kDecember)
                       : p.Terms();
        // Not limited to monthly pays: a date range or month bounds, then the extra pay-terms
        // piece.
        return (differ ? p.Range() : p.Months()) + extraPayTermPiece;
    case 506:
    case 512:
    case 710:
    case 711:
        // Limited to monthly pays: one term, of a display month when one is chosen. Otherwise one
        // month plus the extra piece.
        if (MonthlyOnly(f))
            return TermOfMonth(f, p);
        return p.Month() + extraPayTermPiece;
    case 508:
        // A date range or month bounds, with no limit on terms.
        return differ ? p.Range() : p.Months();
    case 510:
    case 520:
        // When limited to monthly pays, a From position below 12 acts as in 504, and a position of
        // 12 or above takes one term. Without the limit it is a range or month bounds.
        if (MonthlyOnly(f) && Position(f, "cmbPayTermFrom") < 12)
            return differ
                       ? p.Range() + QStringLiteral("PayTermId<=%1 and ").arg(pay::terms::kDecember)
                       : p.Terms();
        if (MonthlyOnly(f))
            return TermOfMonth(f, p);
        return differ ? p.Range() : p.Months();
    case 513: {
        const QString year = Number(f, "mhFMY_Year");
        const int value = f.values.value(QStringLiteral("cmbFMY_Month")).toInt();
        // Values 51 to 56 give two-month spans: first = (value - 51) * 2 + 1, so 53 gives months 5
        // and 6. Any other value is used as the month number itself.
        if (value >= 51 && value <= 56) {
            const int first = (value - 51) * 2 + 1;
            return MonthSpan(first, first + 1, year, "and") + kLeftOutOfTax;
        }
        return QStringLiteral(" PayMonth=%1 and PayYear=%2 And ")
                   .arg(Number(f, "cmbFMY_Month"), year) +
               kLeftOutOfTax;
    }
    case 514:
        // The whole year; the arrears choice comes before kLeftOutOfTax.
        return QStringLiteral(" (PayYear=%1) and ").arg(Number(f, "mhFMY_Year")) +
               Checked(f, "chkIncludeType07514") + kLeftOutOfTax;
    case 517:
        // Always a date range, even within one year. When limited to monthly pays only leave taken
        // counts; otherwise four leave terms do.
        return p.Range() +
               (MonthlyOnly(f)
                    ? QStringLiteral("PayTermId=%1 and ").arg(pay::terms::kLeaveTaken)
                    : QStringLiteral("PayTermId in (%1) and ")
                          .arg(pay::terms::SqlTerms(
                              {pay::terms::kLeaveTaken, pay::terms::kLeaveAllowance,
                               pay::terms::kUntakenLeave, pay::terms::kUntakenLeaveInsured})));
    case 518:
        // No period at all; only relations with a positive support percentage.
        return QStringLiteral(" TeachersRelations.MasterSupportPRC > 0 and");
    case 524:
        // The month is the combo position plus one, so position 0 gives PayMonth=1.
        return QStringLiteral(" (PayYear=%1) and  (PayMonth=%2) And ")
                   .arg(Number(f, "mhFMY_Year"), QString::number(Position(f, "cmbFMY_Month") + 1)) +
               kLeftOutOfTax;
    case 712:
        // The whole year of mhYear; the arrears choice comes before kLeftOutOfTax.
        return QStringLiteral(" PayYear=%1 And ").arg(Number(f, "mhYear")) +
               Checked(f, "chkIncludeType07") + kLeftOutOfTax;
    case 720: {
        const QString year = Number(f, "mhAPD_Year");
        QString text;
        // Frequency position 0 takes one month from the month control's value. Otherwise the month
        // position is a quarter index: 2 gives months 7 to 9. An index outside 0 to 3 gives no
        // period text.
        if (Position(f, "cmbAPD_Freq") == 0) {
            text = QStringLiteral(" PayMonth=%1 And PayYear=%2 And ")
                       .arg(Number(f, "cmbAPD_Month"), year);
        } else {
            const int quarter = Position(f, "cmbAPD_Month");
            if (quarter >= 0 && quarter <= 3)
                text = MonthSpan(quarter * 3 + 1, quarter * 3 + 3, year, "And");
        }
        // Appended whatever period was chosen.
        return text + QStringLiteral(" RelationsPayIKAAmnts.Expired = 0 And ");
    }
    case 722:
        return (differ ? p.Range() : p.Months()) +
               QStringLiteral(" PayTermId in (%1) And ").arg(DeclaredTerms());
    default:
        // Codes outside this set add no condition.
        return QString();
    }
}

// Codes are matched in groups. Only a known code sets result.sql, and an unknown one returns false
// with result untouched.
bool BuildPayStatement(const FilterSnapshot &f, const QString &condition, const QString &order,
                       ReportSelection &result)
{
    // Puts one blank between the join and the condition.
    const QString where = QLatin1Char(' ') + condition;
    // Returns true so that each branch sets and returns in one expression.
    const auto set = [&](const QString &select, const QString &join, const QString &after) {
        result.sql = select + join + where + after;
        return true;
    };
    const int code = f.code;
    if (PayCodeIn(code, {504, 510}))
        return set(kPaySelect1, kPayJoin1, order + kPayKeyTail);
    if (PayCodeIn(code, {506, 512}))
        return set(kPaySelect3, kPayJoin3, order + kPayKeyTail);
    // These codes take a fixed order, and the caller's order is ignored.
    if (PayCodeIn(code, {513, 514, 524, 712}))
        return set(kPaySelect6, kPayJoin6, kTaxOrder);
    if (PayCodeIn(code, {710, 711}))
        return set(kPaySelect9, kPayJoin7, order + kPayKeyTail);
    switch (code) {
    case 505:
        return set(kPaySelect2, kPayJoin2, order + QStringLiteral(", TeachersRelations.Id"));
    case 507:
        return set(QStringLiteral("SELECT DISTINCT TeachersCompanies.*, TeachersMaster.*"),
                   kPayJoin4, order);
    case 508:
        return set(kPaySelect4, kPayJoin1, order + kPayKeyTail);
    case 509:
        return set(kPaySelect5, kPayJoin5, order + QStringLiteral(", TeachersRelations.Id"));
    case 517:
        return set(kPaySelect7, kPayJoin1, order + kPayKeyTail);
    case 518:
        return set(kPaySelect8, kPayJoin5, order);
    case 720:
        return set(kPaySelect10, kPayJoin8, kDeclarationOrder);
    case 722:
        return set(kPaySelect11, kPayJoin9, kInsuranceOrder);
    case 520:
        // Summed by year whenever the period spans different terms; worked out anew each time.
        BuildLogisticStatements(Position(f, "cmbPayTermFrom") != Position(f, "cmbPayTermTo"),
                                condition, result);
        // The main statement still goes to result.sql; `order` is not used for this code.
        return true;
    default:
        // Any other code leaves result unchanged.
        return false;
    }
}

} // namespace reports
