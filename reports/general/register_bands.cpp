/*
 * Builds the printed bands of the teachers' general registers from the mRow, mSum, mTot and
 * term-14 amounts that the register routines leave behind. Detail lines append their column names
 * and SQL literals to mColumns and mValues, each followed by a comma, for the common emission to
 * complete. Total bands go out whole through AppendBand as T1 or S1. Each line adds its sums into
 * the mTot report totals and then clears what it printed, so a line must be built after its rows
 * are read and before the next group's rows. BandRow keeps names and values in step, and two
 * helpers lay out the fixed deduction and earnings column sets.
 */
#include "common/lookups.h"
#include "common/money.h"
#include "common/sql_literals.h"
#include "common/values.h"
#include "platform/locale/regional.h"
#include "reports/general/rpt_teachers_general.h"

namespace reports {

namespace {

// Column and value lists built side by side.
class BandRow {
public:
    void Number(const QString &column, double value)
    {
        // Each name is pushed together with its value, so Columns() and Values() line up by
        // position.
        columns_ << column;
        values_ << SqlNumber(db::Value(value));
    }
    void Text(const QString &column, const QString &text)
    {
        columns_ << column;
        // Text goes through SqlText with its second argument true.
        values_ << SqlText(text, true);
    }
    QString Columns() const { return columns_.join(QLatin1Char(',')); }
    QString Values() const { return values_.join(QLatin1Char(',')); }
    // For the detail rows that the common emission completes: each item followed by ",".
    void AppendOpen(QString &columns, QString &values) const
    {
        // An empty row still appends a lone comma to each string.
        columns += Columns() + QLatin1Char(',');
        values += Values() + QLatin1Char(',');
    }

private:
    QStringList columns_;
    QStringList values_;
};

void SumInto(double &total, double value)
{
    // Accumulates through ComputeDouble, as the register routines do.
    total = ComputeDouble(total, QStringLiteral("+"), value);
}

QString PayOutColumn(int number, const char *kind)
{
    // Example: 7 and "m" give "PayOut_07m"; 10 and "cp" give "PayOut_10cp".
    return QStringLiteral("PayOut_%1").arg(number, 2, 10, QLatin1Char('0')) +
           QString::fromLatin1(kind);
}

// The deduction columns of the 505 and 506 rows: m and c of every number, with x, mp and cp of
// 10 and x of 20 and 24 after their c.
void AddPayOutColumns(BandRow &row, const RegisterAmounts::PayOutKinds &amounts)
{
    // Gives 65 columns: two for each of the 30 numbers, three more for 10, and one more each for
    // 20 and 24. The first index follows SpreadDeduction: 1 Master, 2 Client, 3 the extra, 4 and 5
    // the percentages.
    for (int n = 1; n <= 30; ++n) {
        row.Number(PayOutColumn(n, "m"), amounts[1][n]);
        row.Number(PayOutColumn(n, "c"), amounts[2][n]);
        if (n == 10) {
            row.Number(PayOutColumn(n, "x"), amounts[3][n]);
            row.Number(PayOutColumn(n, "mp"), amounts[4][n]);
            row.Number(PayOutColumn(n, "cp"), amounts[5][n]);
        } else if (n == 20 || n == 24) {
            row.Number(PayOutColumn(n, "x"), amounts[3][n]);
        }
    }
}

// Pay-in columns up to the last index of the row's array, the last one being PayIn_50.
void AddPayInColumns(BandRow &row, const RegisterAmounts::PayInColumns &amounts)
{
    // Index 0 is never printed. With a 33-entry array, indexes 1 to 31 become PayIn_01 to PayIn_31
    // and index 32 becomes PayIn_50, the column that PayInColumnOf gives both code 32 and code 50.
    const int bound = int(amounts.size()) - 1;
    for (int i = 1; i <= bound; ++i)
        row.Number(i < bound ? QStringLiteral("PayIn_%1").arg(i, 2, 10, QLatin1Char('0'))
                             : QStringLiteral("PayIn_50"),
                   amounts[i]);
}

} // namespace

QString cls_RptTeachersGeneral::PayInColumnList() const
{
    // Only the names are used; the row values do not matter.
    BandRow row;
    AddPayInColumns(row, mRowPayInAmnts);
    return row.Columns();
}

void cls_RptTeachersGeneral::Rpt505_T1Print()
{
    // The report-total band of 505. Unlike the 509, 510 and 512 totals, it leaves the totals as
    // they are.
    BandRow row;
    row.Number(QStringLiteral("PayTotalBaseAmnt"), mTotTotalBaseAmnt);
    row.Number(QStringLiteral("PayIKADays"), mTotIkaDays);
    row.Number(QStringLiteral("PayDayAmnt"), mTotDayAmnt);
    row.Number(QStringLiteral("PayHours"), mTotHours);
    row.Number(QStringLiteral("PayOutAmnt"), mTotPayOutAmnt);
    row.Number(QStringLiteral("PayCleanAmnt"), mTotCleanAmnt);
    row.Number(QStringLiteral("PayLoanAmnt"), mTotLoanAmnt);
    row.Number(QStringLiteral("PayClientSupportAmnt"), mTotClientSupportAmnt);
    row.Number(QStringLiteral("PayFinalAmnt"), mTotFinalAmnt);
    row.Number(QStringLiteral("PayObligationHours"), mTotObligationHours);
    row.Number(QStringLiteral("PayObligationDays"), mTotObligationDays);
    row.Number(QStringLiteral("wHourAmnt"), mTotHourAmnt);
    row.Number(QStringLiteral("PayTotalFreeAmnt"), mTotFreeAmnt);
    row.Number(QStringLiteral("PayClientOutAmnt"), mTotClientOutAmnt);
    row.Number(QStringLiteral("PayMasterOutAmnt"), mTotMasterOutAmnt);
    row.Number(QStringLiteral("PayIKAOutAmnt"), mTotIkaOutAmnt);
    row.Number(QStringLiteral("PayTEAEIGEOutAmnt"), mTotTeaeigeOutAmnt);
    row.Number(QStringLiteral("PayEFKAOutAmnt"), mTotEfkaOutAmnt);
    row.Number(QStringLiteral("PayTEKAOutAmnt"), mTotTekaOutAmnt);
    row.Number(QStringLiteral("PayTotalTAMEIAOutAmnt"), mTotFundsOutAmnt);
    row.Number(QStringLiteral("PayCost"), mTotCostAmnt);
    row.Number(QStringLiteral("PayCleanBaseAmnt"), mTotCleanBaseAmnt);
    row.Number(QStringLiteral("PayMinusIKAAmnt"), mTotMinusIkaAmnt);
    AddPayInColumns(row, mTotPayInAmnts);
    AddPayOutColumns(row, mTotPayOutAmnts);
    AppendBand(QStringLiteral("T1"), row.Columns(), row.Values());
}

void cls_RptTeachersGeneral::Rpt507_T1Print()
{
    // A single column holding the payable total.
    AppendBand(QStringLiteral("T1"), QStringLiteral("PayFinalAmnt"),
               SqlNumber(db::Value(mTotFinalAmnt)));
}

void cls_RptTeachersGeneral::Rpt509_T1Print()
{
    BandRow row;
    row.Number(QStringLiteral("PayTotalBaseAmnt"), mTotTotalBaseAmnt);
    row.Number(QStringLiteral("PayIKADays"), mTotIkaDays);
    row.Number(QStringLiteral("PayMasterIKAAmnt"), mTotIkaTotalAmnt);
    AppendBand(QStringLiteral("T1"), row.Columns(), row.Values());
    // Reset after printing so the next T1 band starts from zero.
    mTotTotalBaseAmnt = mTotIkaDays = mTotIkaTotalAmnt = 0;
}

void cls_RptTeachersGeneral::Rpt510_T1Print()
{
    BandRow row;
    row.Number(QStringLiteral("PayTotalBaseAmnt"), mTotTotalBaseAmnt);
    row.Number(QStringLiteral("wIKADays"), mTotIkaDays);
    row.Number(QStringLiteral("PayMasterAmnt"), mTotMasterContribAmnt);
    row.Number(QStringLiteral("PayClientAmnt"), mTotClientContribAmnt);
    row.Number(QStringLiteral("PayClientOtherAmnt"), mTotClientOtherAmnt);
    row.Number(QStringLiteral("wSummaryAmnt"), mTotContribTotalAmnt);
    row.Number(QStringLiteral("PayTotalBaseAmntForIKA"), mTotTotalBaseAmntForIka);
    AppendBand(QStringLiteral("T1"), row.Columns(), row.Values());
    // Reset because FundLine510 prints these totals at each change of employer; the next
    // employer's lines then add from zero.
    mTotTotalBaseAmnt = mTotIkaDays = mTotMasterContribAmnt = mTotClientContribAmnt = 0;
    mTotClientOtherAmnt = mTotContribTotalAmnt = mTotTotalBaseAmntForIka = 0;
}

void cls_RptTeachersGeneral::Rpt512_T1Print()
{
    BandRow row;
    row.Number(QStringLiteral("PayTotalBaseAmnt"), mTotTotalBaseAmnt);
    row.Number(QStringLiteral("PayIkaDays"), mTotIkaDays);
    row.Number(QStringLiteral("PayClientIKAAmnt"), mTotClientContribAmnt);
    row.Number(QStringLiteral("PayMasterIKAAmnt"), mTotMasterContribAmnt);
    row.Number(QStringLiteral("PayClientOtherAmnt"), mTotClientOtherAmnt);
    row.Number(QStringLiteral("wPayFinalIKAAmnt"), mTotContribTotalAmnt);
    row.Number(QStringLiteral("PayTotalFreeAmnt"), mTotFreeAmnt);
    row.Number(QStringLiteral("PayCleanBaseAmnt"), mTotCleanBaseAmnt);
    row.Number(QStringLiteral("wPayMasterSupportAmnt"), mTotMasterSupportAmnt);
    row.Number(QStringLiteral("PayClientSupportAmnt"), mTotClientSupportAmnt);
    row.Number(QStringLiteral("wPayIKAAmntBeforeSupport"), mTotIkaBeforeSupportAmnt);
    AppendBand(QStringLiteral("T1"), row.Columns(), row.Values());
    // Reset after printing, as for 510, so each totals band covers only the lines since the last
    // one.
    mTotTotalBaseAmnt = mTotIkaDays = mTotClientContribAmnt = mTotMasterContribAmnt = 0;
    mTotClientOtherAmnt = mTotContribTotalAmnt = mTotFreeAmnt = mTotCleanBaseAmnt = 0;
    mTotMasterSupportAmnt = mTotClientSupportAmnt = mTotIkaBeforeSupportAmnt = 0;
}

void cls_RptTeachersGeneral::Rpt504_S1Print()
{
    BandRow row;
    // The label sits in the period column of the totals band.
    row.Text(QStringLiteral("wPayTerm_Year"), QStringLiteral("ΣΥΝΟΛΑ"));
    row.Number(QStringLiteral("PayTotalBaseAmnt"), mSumTotalBaseAmnt);
    row.Number(QStringLiteral("PayIKADays"), mSumIkaDays);
    row.Number(QStringLiteral("PayHours"), mSumHours);
    row.Number(QStringLiteral("PayOutAmnt"), mSumPayOutAmnt);
    row.Number(QStringLiteral("wPayFMY_FEEAmnt"), mSumTaxAmnt);
    row.Number(QStringLiteral("wPayEEAAmnt"), mSumLevyAmnt);
    row.Number(QStringLiteral("PayCleanAmnt"), mSumCleanAmnt);
    row.Number(QStringLiteral("PayLoanAmnt"), mSumLoanAmnt);
    row.Number(QStringLiteral("PayFinalAmnt"), mSumFinalAmnt);
    row.Text(QStringLiteral("wYearMonth"), QString());
    // This band prints the report's pay-in totals and then clears them together with the line
    // sums.
    AddPayInColumns(row, mTotPayInAmnts);
    row.Text(QStringLiteral("wSchools"), QString());
    AppendBand(QStringLiteral("S1"), row.Columns(), row.Values());
    mSumTotalBaseAmnt = mSumIkaDays = mSumHours = mSumTaxAmnt = mSumLevyAmnt = 0;
    mSumPayOutAmnt = mSumCleanAmnt = mSumLoanAmnt = mSumFinalAmnt = 0;
    mTotPayInAmnts.fill(0);
}

void cls_RptTeachersGeneral::Rpt508_S1Print()
{
    BandRow row;
    row.Text(QStringLiteral("wPayTerm_Year"), QStringLiteral("ΣΥΝΟΛΑ"));
    row.Number(QStringLiteral("PayIKADays"), mSumIkaDays);
    row.Number(QStringLiteral("PayTotalBaseAmnt"), mSumTotalBaseAmnt);
    row.Number(QStringLiteral("PayMasterIKAAmnt"), mSumIkaTotalAmnt);
    // The percentage column is always 0 in this band.
    row.Number(QStringLiteral("PayMasterIKAPrc"), 0);
    AppendBand(QStringLiteral("S1"), row.Columns(), row.Values());
    mSumTotalBaseAmnt = mSumIkaDays = mSumIkaTotalAmnt = 0;
}

// --- The pay columns of a statement line (505 per contract, 506 per pay or person) ----------

void cls_RptTeachersGeneral::StatementLine505()
{
    // Once a term-14 row has set mHasTerm14Sums, the line shows the term-14 sums instead of the
    // line sums. The report totals below still take the line sums.
    const bool person = mHasTerm14Sums;
    const Term14Sums &t = mTerm14;
    const auto pick = [person](double lineSum, double personSum) {
        return person ? personSum : lineSum;
    };
    const double obligationHours = pick(mSumObligationHours, t.mTerm14SumObligationHours);
    const double obligationDays = pick(mSumObligationDays, t.mTerm14SumObligationDays);
    BandRow row;
    // Only 506 prints a period here; 505 leaves it empty.
    row.Text(QStringLiteral("wPayTerm_Year"), mRptCode == 506 ? PeriodText() : QString());
    row.Number(QStringLiteral("PayTotalBaseAmnt"),
               pick(mSumTotalBaseAmnt, t.mTerm14SumTotalBaseAmnt));
    row.Number(QStringLiteral("PayIKADays"), pick(mSumIkaDays, t.mTerm14SumIkaDays));
    row.Number(QStringLiteral("PayDayAmnt"), pick(mSumDayAmnt, t.mTerm14SumDayAmnt));
    row.Number(QStringLiteral("PayHours"), pick(mSumHours, t.mTerm14SumHours));
    row.Number(QStringLiteral("PayOutAmnt"), pick(mSumPayOutAmnt, t.mTerm14SumPayOutAmnt));
    row.Number(QStringLiteral("PayCleanAmnt"), pick(mSumCleanAmnt, t.mTerm14SumCleanAmnt));
    row.Number(QStringLiteral("PayLoanAmnt"), pick(mSumLoanAmnt, t.mTerm14SumLoanAmnt));
    row.Number(QStringLiteral("PayClientSupportAmnt"),
               pick(mSumClientSupportAmnt, t.mTerm14SumClientSupportAmnt));
    row.Number(QStringLiteral("PayFinalAmnt"), pick(mSumFinalAmnt, t.mTerm14SumFinalAmnt));
    row.Text(QStringLiteral("wPayObligationHoursDays"),
             regional::PlainNumberText(obligationHours) + QStringLiteral(" - ") +
                 regional::PlainNumberText(obligationDays));
    row.Number(QStringLiteral("PayObligationHours"), obligationHours);
    row.Number(QStringLiteral("PayObligationDays"), obligationDays);
    row.Number(QStringLiteral("wHourAmnt"), pick(mSumHourAmnt, t.mTerm14SumHourAmnt));
    // 506 takes the department from the current key; other codes use mRowSchoolId.
    row.Text(QStringLiteral("wSchools"),
             SchoolName(ctx_.database,
                        mRptCode == 506 ? Key(QStringLiteral("PaySchools_ID")) : mRowSchoolId));
    // When no term-14 sums apply, the line shows the free amount of the last row read, not a sum.
    row.Number(QStringLiteral("PayTotalFreeAmnt"), pick(mRowFreeAmnt, t.mTerm14SumFreeAmnt));
    row.Number(QStringLiteral("PayClientOutAmnt"),
               pick(mSumClientOutAmnt, t.mTerm14SumClientOutAmnt));
    row.Number(QStringLiteral("PayMasterOutAmnt"),
               pick(mSumMasterOutAmnt, t.mTerm14SumMasterOutAmnt));
    row.Number(QStringLiteral("PayIKAOutAmnt"), pick(mSumIkaOutAmnt, t.mTerm14SumIkaOutAmnt));
    row.Number(QStringLiteral("PayTEAEIGEOutAmnt"),
               pick(mSumTeaeigeOutAmnt, t.mTerm14SumTeaeigeOutAmnt));
    row.Number(QStringLiteral("PayEFKAOutAmnt"), pick(mSumEfkaOutAmnt, t.mTerm14SumEfkaOutAmnt));
    row.Number(QStringLiteral("PayTEKAOutAmnt"), pick(mSumTekaOutAmnt, t.mTerm14SumTekaOutAmnt));
    row.Number(QStringLiteral("PayTotalTAMEIAOutAmnt"),
               pick(mSumFundsOutAmnt, t.mTerm14SumFundsOutAmnt));
    row.Number(QStringLiteral("PayCost"), pick(mCostAmnt, t.mTerm14SumCostAmnt));
    row.Number(QStringLiteral("PayCleanBaseAmnt"), pick(mCleanBaseAmnt, t.mTerm14SumCleanBaseAmnt));
    row.Number(QStringLiteral("PayMinusIKAAmnt"), pick(mSumMinusIkaAmnt, t.mTerm14SumMinusIkaAmnt));
    AddPayInColumns(row, person ? t.mTerm14SumPayInAmnts : mSumPayInAmnts);
    AddPayOutColumns(row, person ? t.mTerm14SumPayOutAmnts : mSumPayOutAmnts);
    // Leaves the columns open with a trailing comma. The totals are added before the sums are
    // cleared; in the other order, the totals would miss this line.
    row.AppendOpen(mColumns, mValues);
    AddStatementTotals();
    ClearLineSums();
}

// Every pay once into the report totals, whichever line shows it.
void cls_RptTeachersGeneral::AddStatementTotals()
{
    SumInto(mTotTotalBaseAmnt, mSumTotalBaseAmnt);
    SumInto(mTotFreeAmnt, mRowFreeAmnt);
    SumInto(mTotIkaDays, mSumIkaDays);
    SumInto(mTotDayAmnt, mSumDayAmnt);
    SumInto(mTotHours, mSumHours);
    SumInto(mTotPayOutAmnt, mSumPayOutAmnt);
    SumInto(mTotCleanAmnt, mSumCleanAmnt);
    SumInto(mTotLoanAmnt, mSumLoanAmnt);
    SumInto(mTotClientSupportAmnt, mSumClientSupportAmnt);
    SumInto(mTotFinalAmnt, mSumFinalAmnt);
    SumInto(mTotObligationHours, mSumObligationHours);
    SumInto(mTotObligationDays, mSumObligationDays);
    SumInto(mTotHourAmnt, mSumHourAmnt);
    SumInto(mTotClientOutAmnt, mSumClientOutAmnt);
    SumInto(mTotMasterOutAmnt, mSumMasterOutAmnt);
    SumInto(mTotIkaOutAmnt, mSumIkaOutAmnt);
    SumInto(mTotTeaeigeOutAmnt, mSumTeaeigeOutAmnt);
    SumInto(mTotEfkaOutAmnt, mSumEfkaOutAmnt);
    SumInto(mTotTekaOutAmnt, mSumTekaOutAmnt);
    SumInto(mTotFundsOutAmnt, mSumFundsOutAmnt);
    SumInto(mTotCostAmnt, mCostAmnt);
    SumInto(mTotCleanBaseAmnt, mCleanBaseAmnt);
    SumInto(mTotMinusIkaAmnt, mSumMinusIkaAmnt);
    // Index 0 is skipped here, as it is in the columns.
    for (std::size_t i = 1; i < mTotPayInAmnts.size(); ++i)
        SumInto(mTotPayInAmnts[i], mSumPayInAmnts[i]);
    // All five kinds go into the totals, percentages included.
    for (int kind = 1; kind <= 5; ++kind)
        for (int n = 1; n <= 30; ++n)
            SumInto(mTotPayOutAmnts[kind][n], mSumPayOutAmnts[kind][n]);
}

void cls_RptTeachersGeneral::ClearLineSums()
{
    // Leaves the term-14 sums and mHasTerm14Sums as they are.
    mSumTotalBaseAmnt = mSumIkaDays = mSumDayAmnt = mSumHours = mSumPayOutAmnt = 0;
    mSumCleanAmnt = mSumLoanAmnt = mSumClientSupportAmnt = mSumFinalAmnt = 0;
    mSumHoursCopy = mSumIkaDaysCopy = mSumObligationHours = mSumObligationDays = 0;
    mSumMinusIkaAmnt = mSumHourAmnt = mSumTotalOutAmnt = mSumClientOutAmnt = 0;
    mSumMasterOutAmnt = mSumIkaOutAmnt = mSumTeaeigeOutAmnt = mSumEfkaOutAmnt = 0;
    mSumTekaOutAmnt = mSumOtherFundsOutAmnt = mSumFundsOutAmnt = 0;
    mSumTaxAmnt = mSumLevyAmnt = 0;
    mCostAmnt = mRowFreeAmnt = mCleanBaseAmnt = 0;
    mSumPayInAmnts.fill(0);
    // Value-initialising zeroes every kind and number.
    mSumPayOutAmnts = {};
}

// --- The lines of 507, 509, 510 and 512 --------------------------------------------------------

void cls_RptTeachersGeneral::PayableLine507()
{
    // Appended open, with a trailing comma, as the other detail lines are.
    mColumns += QStringLiteral("PayFinalAmnt,");
    mValues += SqlNumber(db::Value(mSumFinalAmnt)) + QLatin1Char(',');
    SumInto(mTotFinalAmnt, mSumFinalAmnt);
    mSumFinalAmnt = 0;
}

// The report's period within the contract's.
void cls_RptTeachersGeneral::InsuranceLine509()
{
    // Slots 0 and 1 give the start month and year, and slots 2 and 3 the end month and year. The
    // end is the first of the following month less one day, so an end month of 2 in a leap year
    // ends on day 29.
    QDate from(int(Slot(1).toInt()), int(Slot(0).toInt()), 1);
    QDate to = QDate(int(Slot(3).toInt()), int(Slot(2).toInt()), 1).addMonths(1).addDays(-1);
    const std::optional<QDate> start = DateValue(Field(QStringLiteral("StartDate")));
    const std::optional<QDate> end = DateValue(Field(QStringLiteral("EndDate")));
    // The period is narrowed to the contract's start and end dates when these have values.
    if (start && from < *start)
        from = *start;
    if (end && to > *end)
        to = *end;
    BandRow row;
    row.Text(QStringLiteral("wPeriods"),
             regional::ShortDateText(from) + QStringLiteral(" - ") + regional::ShortDateText(to));
    row.Number(QStringLiteral("PayIKADays"), mSumIkaDays);
    row.Number(QStringLiteral("PayTotalBaseAmnt"), mSumTotalBaseAmnt);
    row.Number(QStringLiteral("PayMasterIKAAmnt"), mSumIkaTotalAmnt);
    row.AppendOpen(mColumns, mValues);
    SumInto(mTotTotalBaseAmnt, mSumTotalBaseAmnt);
    SumInto(mTotIkaDays, mSumIkaDays);
    SumInto(mTotIkaTotalAmnt, mSumIkaTotalAmnt);
    mSumTotalBaseAmnt = mSumIkaDays = mSumIkaTotalAmnt = 0;
}

// A line per pay; the serial counts employers' records, each of which may close with its totals
// on a page of its own.
void cls_RptTeachersGeneral::FundLine510()
{
    // mSameGroup ends up true for every line except the first of an employer.
    mSameGroup = true;
    const std::int64_t key = Key(QStringLiteral("TeachersCompaniesMasterId"));
    if (key != mPrevCompaniesMasterId) {
        // On a change after the first employer, the serial advances. With slot 8 at 1, the
        // previous employer's totals are also printed on a page of their own before this line is
        // added. Rpt510_T1Print clears those totals, and this line then starts them again.
        if (mPrevCompaniesMasterId != 0) {
            ++mSerialNo;
            if (SlotEquals(8, 1)) {
                Rpt510_T1Print();
                Engine().NewPage();
            }
        } else {
            // The first employer seen starts the serial at 1. While the previous key is 0, a key
            // of 0 starts no group.
            mSerialNo = 1;
        }
        mSameGroup = false;
        mPrevCompaniesMasterId = key;
    }
    BandRow row;
    row.Text(QStringLiteral("wPeriods"), PeriodText());
    row.Text(QStringLiteral("PrevService"), Field(QStringLiteral("PrevService")).toString());
    row.Number(QStringLiteral("PayTotalBaseAmnt"), mSumTotalBaseAmnt);
    row.Number(QStringLiteral("wIKADays"), mSumIkaDays);
    // Each line stands for one pay, so the month count is always 1.
    row.Number(QStringLiteral("wPayMonths"), 1);
    row.Number(QStringLiteral("PayMasterAmnt"), mSumMasterContribAmnt);
    row.Number(QStringLiteral("PayClientAmnt"), mSumClientContribAmnt);
    row.Number(QStringLiteral("PayClientOtherAmnt"), mSumClientOtherAmnt);
    row.Number(QStringLiteral("PayMasterPrc"), mSumMasterPrc);
    row.Number(QStringLiteral("PayClientPrc"), mSumClientPrc);
    // Printed from the row value, while the totals below take the running sum.
    row.Number(QStringLiteral("wSummaryAmnt"), mRowContribTotalAmnt);
    row.Number(QStringLiteral("PayTotalBaseAmntForIKA"), mSumTotalBaseAmntForIka);
    row.AppendOpen(mColumns, mValues);
    SumInto(mTotTotalBaseAmnt, mSumTotalBaseAmnt);
    SumInto(mTotTotalBaseAmntForIka, mSumTotalBaseAmntForIka);
    SumInto(mTotIkaDays, mSumIkaDays);
    SumInto(mTotMasterContribAmnt, mSumMasterContribAmnt);
    SumInto(mTotClientContribAmnt, mSumClientContribAmnt);
    SumInto(mTotClientOtherAmnt, mSumClientOtherAmnt);
    SumInto(mTotContribTotalAmnt, mSumContribTotalAmnt);
    mSumTotalBaseAmnt = mSumTotalBaseAmntForIka = mSumIkaDays = 0;
    mSumMasterContribAmnt = mSumClientContribAmnt = mSumClientOtherAmnt = 0;
    mSumMasterPrc = mSumClientPrc = mSumContribTotalAmnt = 0;
}

void cls_RptTeachersGeneral::InsuranceLine512()
{
    BandRow row;
    row.Text(QStringLiteral("wPayTerm_Year"), PeriodText());
    // Prints the row values of the last pay read. The totals below take the running sums, except
    // for the support and before-support amounts, which are row values.
    row.Number(QStringLiteral("PayTotalBaseAmnt"), mRowTotalBaseAmnt);
    row.Number(QStringLiteral("PayIKADays"), mRowIkaDays);
    row.Number(QStringLiteral("PayClientIKAAmnt"), mRowClientContribAmnt);
    row.Number(QStringLiteral("PayMasterIKAAmnt"), mRowMasterContribAmnt);
    row.Number(QStringLiteral("PayClientOtherAmnt"), mRowClientOtherAmnt);
    row.Number(QStringLiteral("wPayFinalIKAAmnt"), mRowContribTotalAmnt);
    row.Number(QStringLiteral("PayTotalFreeAmnt"), mRowFreeAmnt);
    row.Number(QStringLiteral("PayCleanBaseAmnt"), mCleanBaseAmnt);
    row.Number(QStringLiteral("PayClientSupportAmnt"), mSumClientSupportAmnt);
    row.Number(QStringLiteral("wPayMasterSupportAmnt"), mRowMasterSupportAmnt);
    row.Number(QStringLiteral("wPayIKAAmntBeforeSupport"), mRowIkaBeforeSupportAmnt);
    row.Number(QStringLiteral("SupportPrc"), mRowSupportPrc);
    row.AppendOpen(mColumns, mValues);
    SumInto(mTotTotalBaseAmnt, mSumTotalBaseAmnt);
    SumInto(mTotIkaDays, mSumIkaDays);
    SumInto(mTotFreeAmnt, mRowFreeAmnt);
    SumInto(mTotClientSupportAmnt, mSumClientSupportAmnt);
    SumInto(mTotCleanBaseAmnt, mCleanBaseAmnt);
    SumInto(mTotMasterContribAmnt, mSumMasterContribAmnt);
    SumInto(mTotClientContribAmnt, mSumClientContribAmnt);
    SumInto(mTotClientOtherAmnt, mSumClientOtherAmnt);
    SumInto(mTotContribTotalAmnt, mSumContribTotalAmnt);
    SumInto(mTotMasterSupportAmnt, mRowMasterSupportAmnt);
    SumInto(mTotIkaBeforeSupportAmnt, mRowIkaBeforeSupportAmnt);
    // Only these sums are cleared, together with the two row fields on the next line; the other
    // row fields printed above keep their values until the next pay overwrites them.
    mSumTotalBaseAmnt = mSumIkaDays = mSumClientSupportAmnt = 0;
    mSumMasterContribAmnt = mSumClientContribAmnt = mSumClientOtherAmnt = 0;
    mSumContribTotalAmnt = 0;
    mRowMasterSupportAmnt = mRowSupportPrc = 0;
}

} // namespace reports
