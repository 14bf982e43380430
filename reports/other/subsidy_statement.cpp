/*
 * Builds the subsidy statement page by page from the contracts' recordset. CacheNextPage walks the
 * rows, and for each contract CollectQuarterPay reads its pays of the chosen month or quarter.
 * Each pay's days, earnings and subsidy go into both halves of the member arrays: half 1 for the
 * contract and half 0 for the statement. A contract with pays becomes a D1 row, after which
 * ClearContract empties half 1; once the rows run out, half 0 becomes the T1 totals row. ResetRun
 * zeroes both halves and the row number, so a repeated run starts from nothing.
 */
#include "reports/other/subsidy_statement.h"

#include "common/texts.h"
#include "common/values.h"
#include "pay/engine/employment_subsidy.h"
#include "pay/engine/pay_terms.h"
#include "pay/engine/stored_pay_readers.h"
#include "reports/other/declaration_rows.h"
#include "reports/other/provider_frame.h"
#include "shell/context/working_context.h"

namespace reports {

using namespace pay::terms;

namespace {

// Shared by the provider frame and the cache name, so both refer to the same statement.
const QString kStatementPrefix = QStringLiteral("rT518");

// A null or non-numeric value counts as 0, so a missing percent skips its contract and a missing
// day count adds nothing.
double StatementNumber(const db::Value &value)
{
    return NumericValue(value).value_or(0);
}

// Only the year is printed; a value that is not a date gives an empty cell.
QString YearOf(const db::Value &value)
{
    const std::optional<QDate> date = DateValue(value);
    return date ? QString::number(date->year()) : QString();
}

} // namespace

cls_RptTeachers518::cls_RptTeachers518(shell::WorkingContext &context, report::ReportHost &host,
                                       QString dataDir)
    : FramedProvider(context, host, std::move(dataDir), kStatementPrefix, 6)
{
}

QString cls_RptTeachers518::CacheName()
{
    return ProviderCacheName(kStatementPrefix, kSubsidyStatementCode);
}

void cls_RptTeachers518::ResetRun()
{
    // The statement's totals too: a print after the preview repeats them, never doubles them.
    rowNo_ = 0;
    QuarterDays = {};
    QuarterEarnings = {};
    QuarterSupport = {};
    BonusSupport = {};
    AllowanceSupport = {};
    SupportTotal = {};
}

QString cls_RptTeachers518::PeriodText() const
{
    // Filter 0 equal to 1 means a month, shown by its abbreviation and the year. Any other
    // frequency is read as a quarter, so quarter 2 prints its number, then "o τρίμηνο", then the
    // year.
    if (FilterIs(mFilterArray, 0, 1))
        return QStringLiteral("Περίοδος: ") + MonthAbbrev(mFilterArray[1]) + QLatin1Char(' ') +
               FieldText(mFilterArray[2]);
    return QStringLiteral("Περίοδος: ") + FieldText(mFilterArray[1]) +
           QStringLiteral("o τρίμηνο ") + FieldText(mFilterArray[2]);
}

// Clears only half 1, because the running totals in half 0 must survive from one contract to the
// next.
void cls_RptTeachers518::ClearContract()
{
    QuarterDays[1] = {};
    QuarterEarnings[1] = {};
    QuarterSupport[1] = {};
    BonusSupport[1] = 0;
    AllowanceSupport[1] = 0;
    SupportTotal[1] = 0;
}

void cls_RptTeachers518::CacheNextPage()
{
    // On a stop request no page is begun and the end-of-data flag is left as it was.
    if (mEngine->StopRequested())
        return;
    BeginPage();
    const auto number = [](const QString &column, double value) {
        return DocumentCell{column, value, DocumentCell::Kind::Number};
    };
    // Twelve number cells in a fixed order for one half: three monthly day counts, three earnings,
    // three subsidies, then bonus, allowance and total. Half 1 feeds a contract row and half 0 the
    // totals row.
    const auto figures = [&](std::size_t half) {
        std::vector<DocumentCell> cells;
        for (int m = 0; m < 3; ++m)
            cells.push_back(number(QStringLiteral("PayIKADays%1").arg(m + 1),
                                   QuarterDays[half][std::size_t(m)]));
        for (int m = 0; m < 3; ++m)
            cells.push_back(number(QStringLiteral("PayTotalBaseAmnt%1").arg(m + 1),
                                   QuarterEarnings[half][std::size_t(m)]));
        for (int m = 0; m < 3; ++m)
            cells.push_back(number(QStringLiteral("MasterSupport%1").arg(m + 1),
                                   QuarterSupport[half][std::size_t(m)]));
        cells.push_back(number(QStringLiteral("MasterSupportDWRA"), BonusSupport[half]));
        cells.push_back(number(QStringLiteral("MasterSupportEPIDOMA"), AllowanceSupport[half]));
        cells.push_back(number(QStringLiteral("MasterSupportSummary"), SupportTotal[half]));
        return cells;
    };
    // A page fills until the layout is full or the rows end; a contract without pays writes
    // nothing but still moves the cursor.
    while (!mRst->Eof() && !PageFull()) {
        if (CollectQuarterPay()) {
            // Counts written rows only, so skipped contracts leave no gaps. It carries on across
            // pages and goes back to 0 only in ResetRun.
            ++rowNo_;
            const auto master = [&](const char *name) {
                return mRst->Field(QStringLiteral("TeachersMaster.") + QLatin1String(name));
            };
            std::vector<DocumentCell> cells{
                number(QStringLiteral("wAA"), rowNo_),
                {QStringLiteral("SurName"), master("SurName")},
                {QStringLiteral("Name"), master("Name")},
                {QStringLiteral("BirthYear"), YearOf(master("DateOfBirth"))},
                {QStringLiteral("Speciality"), master("Speciality")},
                {QStringLiteral("FirstYear"), YearOf(master("CompanyStartDate"))},
                {QStringLiteral("IKANumber"), master("IKANumber")},
                {QStringLiteral("TCoverPackCode"),
                 mRst->Field(QStringLiteral("TeachersRelations.TCoverPackCode"))}};
            const std::vector<DocumentCell> contract = figures(1);
            cells.insert(cells.end(), contract.begin(), contract.end());
            Append(QStringLiteral("D1"), cells);
            // Half 1 holds figures only after CollectQuarterPay returned true, since every false
            // return comes before the first addition; clearing here keeps each row to its own
            // contract.
            ClearContract();
        }
        mRst->MoveNext();
    }
    // Reached only on the call that exhausts the rows, so the totals line appears once, at the
    // foot of the last page; half 0 is emptied after it.
    if (mRst->Eof()) {
        Append(QStringLiteral("T1"), figures(0));
        QuarterDays[0] = {};
        QuarterEarnings[0] = {};
        QuarterSupport[0] = {};
        BonusSupport[0] = 0;
        AllowanceSupport[0] = 0;
        SupportTotal[0] = 0;
    }
    mEngine->SetEndOfData(mRst->Eof());
}

bool cls_RptTeachers518::CollectQuarterPay()
{
    // Only a contract of the programme has pays to collect.
    if (StatementNumber(mRst->Field(QStringLiteral("TeachersRelations.MasterSupportPrc"))) <= 0)
        return false;
    int firstMonth = 0;
    int lastMonth = 0;
    const int period = int(StatementNumber(mFilterArray[1]));
    // A month gives a one-month range; a quarter q spans months 3q-2 to 3q, so q = 2 reads months
    // 4 to 6. A quarter outside 1 to 4 skips every contract, which leaves a statement of zero
    // totals.
    if (FilterIs(mFilterArray, 0, 1)) {
        firstMonth = lastMonth = period;
    } else {
        if (period < 1 || period > 4)
            return false;
        firstMonth = 3 * period - 2;
        lastMonth = firstMonth + 2;
    }
    db::Database &database = context_.AppDatabase;
    // Pays of this contract in the range and year, leaving out the kTaxSettlement term and keeping
    // only rows with PaySchools_ID 0, ordered by term.
    db::Recordset pays = database.Query(
        QStringLiteral(
            "SELECT TeachersPay.*, TeachersRelations.* FROM TeachersRelations "
            "INNER JOIN TeachersPay ON TeachersRelations.Id = "
            "TeachersPay.PayTeacherRelationId WHERE TeachersPay.PayTeacherRelationId = ? "
            "AND TeachersPay.PayTermId <> %1 AND TeachersPay.PaySchools_ID = 0 AND "
            "TeachersPay.PayMonth >= ? AND TeachersPay.PayMonth <= ? AND "
            "TeachersPay.PayYear = ? ORDER BY TeachersPay.PayTermId")
            .arg(kTaxSettlement),
        {mRst->Field(QStringLiteral("TeachersRelations.Id")), firstMonth, lastMonth,
         mFilterArray[2]});
    // No pays means no row for this contract.
    if (pays.Eof())
        return false;
    // The sums of the statement add as they are, unrounded.
    for (; !pays.Eof(); pays.MoveNext()) {
        const auto field = [&](const char *name) { return pays.Field(QLatin1String(name)); };
        const std::int64_t payId = field("PayId").toInt();
        const int month = int(StatementNumber(field("PayMonth")));
        const int term = int(StatementNumber(field("PayTermId")));
        // Each pay is measured against the contribution codes of its own month and year.
        const QString codes =
            MonthContributionCodes(database, month, int(StatementNumber(field("PayYear"))));
        const double exempt = pay::InsurableAmount(database, pay::LoadPayInsOfPay(database, payId),
                                                   pay::LoadPayOutsOfPay(database, payId), codes);
        double employer = 0;
        double employee = 0;
        pay::DeductionTotalsByCodes(database, payId, codes, employer, employee);
        // Earnings are the pay's base amount less what InsurableAmount returns for its ins and
        // outs under those codes. The employer and employee figures handed to
        // DeductionTotalsByCodes above go into the subsidy with them.
        const double earnings = StatementNumber(field("PayTotalBaseAmnt")) - exempt;
        double percent = StatementNumber(field("MasterSupportPrc"));
        const double support =
            pay::ComputeSupportAmount(database, pays, earnings, employer, employee, percent, false);
        // Position of the month within its quarter: month 5 gives (4 % 3 + 3) % 3 = 1, the middle
        // column. The added 3 keeps the index within 0 to 2 even for a month of 0 or less. In
        // month mode the single month still lands in its quarter column.
        const std::size_t m = std::size_t(((month - 1) % 3 + 3) % 3);
        // Both halves take the same additions: the contract's own figures and the statement's
        // running totals.
        for (std::size_t half = 0; half < 2; ++half) {
            // Only terms up to kDecember add insured days, while earnings count for every term.
            if (term <= kDecember)
                QuarterDays[half][m] += StatementNumber(field("PayIkaDays"));
            QuarterEarnings[half][m] += earnings;
            // Subsidy of monthly terms and sick pay goes to the month's column, and bonuses and
            // the leave allowance go to their own cells. A term in none of these still reaches
            // SupportTotal, so the total can exceed the sum of the shown parts.
            if (term <= kDecember || term == kSickPay)
                QuarterSupport[half][m] += support;
            else if (IsEasterBonusTerm(term) || IsChristmasBonusTerm(term))
                BonusSupport[half] += support;
            else if (term == kLeaveAllowance)
                AllowanceSupport[half] += support;
            SupportTotal[half] += support;
        }
    }
    return true;
}

} // namespace reports
