/*
 * Turns one stored pay into the per-row amounts and running sums of the teachers' general
 * registers. FindPayAmnts504 loads the pay's deduction lines and hands the current row to the
 * routine for mRptCode: 504 and 506 read pay fields, earnings columns, tax and levy, while 508,
 * 510 and 512 read insurance contributions. Each routine overwrites the mRow fields and adds them
 * to the mSum fields, which the band routines print and clear. When slot 0 is 14, 506 also adds to
 * the term-14 sums. When slot 6 is 1, department rows replace their tax, levy and deduction
 * amounts with shares of the whole pay before these are summed. An earnings or deduction code with
 * no printable column throws report::Error and stops the run.
 */
#include "common/lookups.h"
#include "common/money.h"
#include "common/values.h"
#include "pay/engine/coverage_package.h"
#include "pay/engine/employment_subsidy.h"
#include "pay/engine/stored_pay_readers.h"
#include "platform/report/report_error.h"
#include "reports/general/rpt_teachers_general.h"

namespace reports {

namespace {

// Operator strings for ComputeDouble, which takes the operation as text.
const QString kPlus = QStringLiteral("+");
const QString kMinus = QStringLiteral("-");

// Passes the value through ComputeDouble with a zero addend, so it gets the same treatment
// ComputeDouble gives its other results.
double RegisterCents(double value)
{
    return ComputeDouble(value, kPlus, 0);
}

// Accumulates through ComputeDouble rather than a plain +.
void AddToSum(double &sum, double value)
{
    sum = ComputeDouble(sum, kPlus, value);
}

// The code without its letter, trimmed.
QString DigitsOf(const QString &code)
{
    // Example: "A 07" gives "07". A code of one character gives an empty string, which the callers
    // treat as having no column.
    return code.mid(1).trimmed();
}

// Earnings lines past this many are not looked at.
constexpr std::size_t kPayInLines = 32;

// The fund group of a deduction number (506 and 505).
enum class Fund { None, Ika, Teaeige, Efka, Teka, Other };

// Maps a number from DeductionNumberOf to the fund group whose sums SpreadDeduction feeds. Numbers
// not listed, such as 6, 10 or 30, give None and reach no group sum.
Fund FundOf(int number)
{
    switch (number) {
    case 1:
    case 2:
    case 15:
        return Fund::Ika;
    case 4:
        return Fund::Teaeige;
    case 27:
        return Fund::Efka;
    case 28:
        return Fund::Teka;
    case 3:
    case 5:
    case 7:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 17:
    case 20:
    case 22:
    case 23:
        return Fund::Other;
    default:
        return Fund::None;
    }
}

bool IsMainFundCode(const QString &code);

} // namespace

// Gives the index into the pay-in arrays: 0 means skip and -1 means no column. Examples: "A05"
// gives 5; "A50" gives 32, the same column as "A32"; "A33" and "Axy" give -1; "A" gives 0.
int PayInColumnOf(const QString &code)
{
    const QString digits = DigitsOf(code);
    if (digits.isEmpty())
        return 0;
    bool number = false;
    const int value = digits.toInt(&number);
    if (!number)
        return -1;
    if (value == 50)
        return 32;
    return value >= 1 && value <= 32 ? value : -1;
}

// Deduction codes map to 1 to 30, the second index of the pay-out arrays. A letter-only code gives
// 0, and anything else, such as "K31" or "K1a", gives -1.
int DeductionNumberOf(const QString &code)
{
    const QString digits = DigitsOf(code);
    if (digits.isEmpty())
        return 0;
    bool number = false;
    const int value = digits.toInt(&number);
    return number && value >= 1 && value <= 30 ? value : -1;
}

QString cls_RptTeachersGeneral::PayPersonText(const db::Recordset &row) const
{
    // A pay read beside the run's rows names its person through the current row.
    const db::Recordset &named = row.HasField(QStringLiteral("surname")) || !mRst ? row : *mRst;
    const auto text = [&named](const char *field) {
        const QString name = QString::fromLatin1(field);
        return named.HasField(name) ? named.Field(name).toString().trimmed() : QString();
    };
    // A missing field gives an empty part, and the final trim drops the joining space, so a
    // surname alone comes out with no trailing blank.
    return (text("surname") + QLatin1Char(' ') + text("Name")).trimmed();
}

void cls_RptTeachersGeneral::NoColumnFor(const QString &kind, const QString &code,
                                         const db::Recordset &row) const
{
    // Always throws, so a caller never goes on to index an array with -1. The message carries the
    // kind of line, the trimmed code and the person's name.
    throw report::Error(
        QStringLiteral("%1 «%2» της μισθοδοσίας του εργαζομένου «%3» δεν έχει στήλη στην "
                       "εκτύπωση. Διορθώστε τον κωδικό στη σύμβαση και δοκιμάστε ξανά.")
            .arg(kind, code.trimmed(), PayPersonText(row)));
}

// Runs the routine with the stored report code, filter and current row. The result is always true.
bool cls_RptTeachersGeneral::FindPayAmnts504()
{
    FindPayAmnts504(0, QString(), nullptr);
    return true;
}

// A non-zero code or a non-empty pay-out code replaces the stored one, so it holds for later calls
// without arguments. Without pMrst, mRst must exist, since it is dereferenced.
void cls_RptTeachersGeneral::FindPayAmnts504(int pRptCode, const QString &pPayOutCode,
                                             const db::Recordset *pMrst)
{
    if (pRptCode != 0)
        mRptCode = pRptCode;
    if (!pPayOutCode.isEmpty())
        mFilterArray[5] = pPayOutCode;
    // pMrst only chooses which pay's deduction lines are loaded and which row the 510 register
    // reads. 504, 506, 508 and 512 read their amounts from mRst whatever pMrst is.
    const db::Recordset &payRow = pMrst ? *pMrst : *mRst;
    // Replaced on every call, so edits the share routines make to these lines last only for this
    // pay.
    mPayOutItems =
        pay::LoadPayOutsOfPay(ctx_.database, payRow.Field(QStringLiteral("PayId")).toInt());
    switch (mRptCode) {
    case 504:
        Register504Amounts(*mRst);
        break;
    case 506:
        Register506Amounts(*mRst);
        break;
    case 508:
    case 510:
    case 512:
        InsuranceRegisterAmounts(mRptCode == 510 ? payRow : *mRst);
        break;
    default:
        break;
    }
}

bool cls_RptTeachersGeneral::SlotEquals(int n, double value) const
{
    // An empty or non-numeric slot is never equal.
    const std::optional<double> number = NumericValue(Slot(n));
    return number && *number == value;
}

// Row columns are zeroed first, but the sums are not. Only the first kPayInLines lines are read.
// Lines with a zero amount or a letter-only code are skipped, and an unknown code throws.
void cls_RptTeachersGeneral::ReadPayInColumns(const db::Recordset &row, bool term14)
{
    mPayInItems = pay::LoadPayInsOfPay(ctx_.database, row.Field(QStringLiteral("PayId")).toInt());
    mRowPayInAmnts.fill(0);
    const std::size_t lines = std::min(mPayInItems.size(), kPayInLines);
    for (std::size_t b = 0; b < lines; ++b) {
        const pay::PayInItem &item = mPayInItems[b];
        if (item.PayInAmnt == 0)
            continue;
        const int column = PayInColumnOf(item.Code);
        if (column == 0)
            continue;
        if (column < 0)
            NoColumnFor(QStringLiteral("Η αποδοχή"), item.Code, row);
        // With two lines in one column, the row keeps the later amount while both go into the
        // sums.
        mRowPayInAmnts[column] = item.PayInAmnt;
        AddToSum(mSumPayInAmnts[column], item.PayInAmnt);
        if (term14)
            AddToSum(mTerm14.mTerm14SumPayInAmnts[column], item.PayInAmnt);
    }
}

void cls_RptTeachersGeneral::ReadTaxAndLevy()
{
    // Zeroed first so a pay without F06 or F21 shows none. With several such lines, the last one
    // wins.
    mRowTaxAmnt = 0;
    mRowLevyAmnt = 0;
    for (const pay::PayOutItem &line : mPayOutItems) {
        if (line.Code == QLatin1String("F06"))
            mRowTaxAmnt = RegisterCents(line.ClientPayOutAmnt);
        else if (line.Code == QLatin1String("F21"))
            mRowLevyAmnt = RegisterCents(line.ClientPayOutAmnt);
    }
}

double cls_RptTeachersGeneral::FreeAmountOfPay(const QString &codes) const
{
    // Uses the same first kPayInLines earnings lines that ReadPayInColumns reads, so mPayInItems
    // must already hold this pay's earnings.
    const std::vector<pay::PayInItem> first(
        mPayInItems.begin(),
        mPayInItems.begin() + std::ptrdiff_t(std::min(mPayInItems.size(), kPayInLines)));
    return pay::InsurableAmount(ctx_.database, first, mPayOutItems, codes);
}

QString cls_RptTeachersGeneral::MonthContributionCodes(const db::Recordset &row) const
{
    // Passes the pay's month and year with the fixed flags and arguments shown. The resulting
    // codes feed FreeAmountOfPay.
    return pay::IkaContributionCodes(
        ctx_.database, int(row.Field(QStringLiteral("payMonth")).toInt()),
        int(row.Field(QStringLiteral("payYear")).toInt()), false, false, db::Value(), 0, 0, true);
}

// The department rows of a pay other than this one, for the same person, contract, term and
// year.
std::int64_t cls_RptTeachersGeneral::SchoolRowCount(const db::Recordset &row,
                                                    const QString &masterField) const
{
    // masterField names the row field that holds the master id: PayMasterId for 504, MasterId for
    // 506. The count covers every department row for these keys, including the current row when it
    // is one. A count of at most 1 therefore means a single department, and the callers then keep
    // the stored amounts.
    return ctx_.database
        .Scalar(QStringLiteral("SELECT Count(PayId) FROM TeachersPay WHERE PayMasterId = ? AND "
                               "PayTeacherRelationId = ? AND PayTermId = ? AND PayYear = ? AND "
                               "PaySchools_ID <> 0"),
                {row.Field(masterField).toInt(),
                 row.Field(QStringLiteral("payteacherrelationid")).toInt(),
                 row.Field(QStringLiteral("PayTermId")).toInt(),
                 row.Field(QStringLiteral("payYear")).toInt()})
        .toInt();
}

void cls_RptTeachersGeneral::Register504Amounts(const db::Recordset &row)
{
    const auto amount = [&row](const char *field) {
        return row.Field(QString::fromLatin1(field)).toDouble();
    };
    mRowTotalBaseAmnt = amount("PayTotalBaseAmnt");
    AddToSum(mSumTotalBaseAmnt, mRowTotalBaseAmnt);
    // Slot 5 at 1 takes the stored days as they are; otherwise AmountForPayTerm works them out for
    // the pay's term.
    mRowIkaDays = SlotEquals(5, 1)
                      ? amount("payIkaDays")
                      : AmountForPayTerm(row.Field(QStringLiteral("PayTermId")).toInt(),
                                         amount("payIkaDays"));
    AddToSum(mSumIkaDays, mRowIkaDays);
    mRowHours = amount("PayHours");
    AddToSum(mSumHours, mRowHours);
    mRowPayOutAmnt = amount("PayOutAmnt");
    AddToSum(mSumPayOutAmnt, mRowPayOutAmnt);
    mRowCleanAmnt = amount("PayCleanAmnt");
    AddToSum(mSumCleanAmnt, mRowCleanAmnt);
    ReadPayInColumns(row, false);
    ReadTaxAndLevy();
    mRowLoanAmnt = amount("PayLoanAmnt");
    AddToSum(mSumLoanAmnt, mRowLoanAmnt);
    mRowFinalAmnt = amount("PayFinalAmnt");
    // The loan is set above because the share routine subtracts it. The tax, levy and payable sums
    // are added only after the share, so a department's shares reach them instead of the stored
    // amounts.
    if (SlotEquals(6, 1))
        SchoolTaxShare504(row);
    AddToSum(mSumTaxAmnt, mRowTaxAmnt);
    AddToSum(mSumLevyAmnt, mRowLevyAmnt);
    AddToSum(mSumFinalAmnt, mRowFinalAmnt);
}

// A department row takes the share of the whole pay's tax that its earnings are of the whole
// pay's earnings. A whole pay with no earnings leaves the stored amounts.
void cls_RptTeachersGeneral::SchoolTaxShare504(const db::Recordset &row)
{
    // Whole-pay rows, with department 0, keep their stored tax.
    if (row.Field(QStringLiteral("PaySchools_ID")).toInt() == 0)
        return;
    for (pay::PayOutItem &line : mPayOutItems) {
        if (line.Code != QLatin1String("F06"))
            continue;
        // Checked for each F06 line. A pay with one department or fewer keeps its stored tax.
        if (SchoolRowCount(row, QStringLiteral("PayMasterId")) <= 1)
            continue;
        db::Recordset total = ctx_.database.Query(
            QStringLiteral("SELECT PayTotalBaseAmnt, PayCleanAmnt, PayTotalAmnt FROM TeachersPay "
                           "WHERE PayMasterId = ? AND PayTeacherRelationId = ? AND PayTermId = ? "
                           "AND PayYear = ? AND PaySchools_ID = 0"),
            {row.Field(QStringLiteral("PayMasterId")).toInt(),
             row.Field(QStringLiteral("payteacherrelationid")).toInt(),
             row.Field(QStringLiteral("PayTermId")).toInt(),
             row.Field(QStringLiteral("payYear")).toInt()});
        if (total.Eof())
            continue;
        const double base = total.Field(0).toDouble();
        if (base == 0)
            continue;
        // Example: a whole pay with base 2000, PayCleanAmnt 1800 and PayTotalAmnt 1500 gives 300
        // to share. A department with base 500 gets 500 × 300 / 2000 = 75, and its payable becomes
        // its own PayCleanAmnt − 75 − loan.
        const double toShare =
            ComputeDouble(total.Field(1).toDouble(), kMinus, total.Field(2).toDouble());
        const double share =
            row.Field(QStringLiteral("PayTotalBaseAmnt")).toDouble() * toShare / base;
        line.ClientPayOutAmnt = share;
        mRowTaxAmnt = RegisterCents(share);
        mRowFinalAmnt = ComputeDouble(
            ComputeDouble(row.Field(QStringLiteral("PayCleanAmnt")).toDouble(), kMinus, share),
            kMinus, mRowLoanAmnt);
    }
}

void cls_RptTeachersGeneral::Register506Amounts(const db::Recordset &row)
{
    // Slot 0 at 14 turns on the term-14 sums, which every add below feeds beside the line sums. It
    // also sets mHasTerm14Sums, which StatementLine505 reads.
    const bool on = SlotEquals(0, 14);
    Term14Sums &t = mTerm14;
    const auto amount = [&row](const char *field) {
        return row.Field(QString::fromLatin1(field)).toDouble();
    };
    const auto add = [on](double &sum, double &term14Sum, double value) {
        AddToSum(sum, value);
        if (on)
            AddToSum(term14Sum, value);
    };
    const auto days = [&] {
        return AmountForPayTerm(row.Field(QStringLiteral("PayTermId")).toInt(),
                                amount("payIkaDays"));
    };

    mRowTotalBaseAmnt = amount("PayTotalBaseAmnt");
    add(mSumTotalBaseAmnt, t.mTerm14SumTotalBaseAmnt, mRowTotalBaseAmnt);
    if (on)
        mHasTerm14Sums = true;
    mRowIkaDays = days();
    add(mSumIkaDays, t.mTerm14SumIkaDays, mRowIkaDays);
    mRowDayAmnt = amount("PayDayAmnt");
    add(mSumDayAmnt, t.mTerm14SumDayAmnt, mRowDayAmnt);
    mRowHours = amount("PayHours");
    add(mSumHours, t.mTerm14SumHours, mRowHours);
    mRowPayOutAmnt = amount("PayOutAmnt");
    add(mSumPayOutAmnt, t.mTerm14SumPayOutAmnt, mRowPayOutAmnt);
    mRowCleanAmnt = amount("PayCleanAmnt");
    add(mSumCleanAmnt, t.mTerm14SumCleanAmnt, mRowCleanAmnt);
    mRowLoanAmnt = amount("PayLoanAmnt");
    add(mSumLoanAmnt, t.mTerm14SumLoanAmnt, mRowLoanAmnt);
    mRowClientSupportAmnt = amount("PayClientSupportAmnt");
    add(mSumClientSupportAmnt, t.mTerm14SumClientSupportAmnt, mRowClientSupportAmnt);
    mRowFinalAmnt = amount("PayFinalAmnt");

    // Hours and days go a second time into their copy fields, with the same values.
    mRowHoursCopy = amount("PayHours");
    add(mSumHoursCopy, t.mTerm14SumHoursCopy, mRowHoursCopy);
    mRowIkaDaysCopy = days();
    add(mSumIkaDaysCopy, t.mTerm14SumIkaDaysCopy, mRowIkaDaysCopy);

    // When PayWay is not 1, both the row and the whole running hour sum are reset to 0, so hour
    // amounts of earlier rows in the same line no longer show.
    if (row.Field(QStringLiteral("PayWay")).toInt() == 1) {
        mRowHourAmnt = amount("AverageAmnt");
        add(mSumHourAmnt, t.mTerm14SumHourAmnt, mRowHourAmnt);
    } else {
        mRowHourAmnt = mSumHourAmnt = 0;
        if (on)
            t.mTerm14SumHourAmnt = 0;
    }

    // Tax and levy are read before the department shares below edit the lines, so the total out
    // uses the stored tax and levy.
    ReadTaxAndLevy();
    mRowTotalOutAmnt = ComputeDouble(mRowTaxAmnt, kPlus, mRowPayOutAmnt) + mRowLevyAmnt;
    add(mSumTotalOutAmnt, t.mTerm14SumTotalOutAmnt, mRowTotalOutAmnt);

    mRowObligationHours = amount("PayObligationHours");
    add(mSumObligationHours, t.mTerm14SumObligationHours, mRowObligationHours);
    mRowObligationDays = amount("PayObligationIKADays");
    add(mSumObligationDays, t.mTerm14SumObligationDays, mRowObligationDays);
    mRowMinusIkaAmnt = amount("PayMinusIKA");
    AddToSum(mSumMinusIkaAmnt, mRowMinusIkaAmnt);
    if (on)
        AddToSum(t.mTerm14SumMinusIkaAmnt, mSumMinusIkaAmnt);

    ReadPayInColumns(row, on);

    mRowPayOutDetail = {};
    SchoolShares506 shares;
    // For each line the share comes first, so SpreadDeduction spreads the shared amount. shares
    // gathers tax, levy and ΕΛΙΓΕ across the loop.
    for (std::size_t i = 0; i < mPayOutItems.size(); ++i) {
        if (SlotEquals(6, 1))
            SchoolShare506(row, i, shares);
        SpreadDeduction(mPayOutItems[i], row, on);
    }

    // Cost is the employer deduction sum plus the base sum less the minus-IKA sum, all running
    // sums of the line. Example: 300 + 2000 − 50 = 2250.
    mCostAmnt = ComputeDouble(mSumMasterOutAmnt, kPlus, mSumTotalBaseAmnt) - mSumMinusIkaAmnt;
    if (on)
        AddToSum(t.mTerm14SumCostAmnt, mCostAmnt);
    mSumFundsOutAmnt = mSumTeaeigeOutAmnt + mSumIkaOutAmnt + mSumEfkaOutAmnt + mSumTekaOutAmnt +
                       mSumOtherFundsOutAmnt;
    if (on)
        AddToSum(t.mTerm14SumFundsOutAmnt, mSumFundsOutAmnt);
    // The payable is summed only after the loop, so a department's share-reduced amount is what
    // counts.
    add(mSumFinalAmnt, t.mTerm14SumFinalAmnt, mRowFinalAmnt);

    // The free amount is per row, but the clean base takes it off the running base sum. Example: a
    // base sum of 2000 and a free amount of 150 give 1850.
    mRowFreeAmnt = FreeAmountOfPay(MonthContributionCodes(row));
    if (on)
        AddToSum(t.mTerm14SumFreeAmnt, mRowFreeAmnt);
    mCleanBaseAmnt = ComputeDouble(mSumTotalBaseAmnt, kMinus, mRowFreeAmnt);
    if (on)
        AddToSum(t.mTerm14SumCleanBaseAmnt, mCleanBaseAmnt);
}

// A deduction line into the pay's detail, its number's sums, the employee and employer sums and
// its fund group.
void cls_RptTeachersGeneral::SpreadDeduction(const pay::PayOutItem &line, const db::Recordset &row,
                                             bool term14)
{
    // Lines with no amount at all return before the code is checked, so a zero line with an
    // unknown code does not throw.
    const double lineSum =
        line.ClientPayOutAmnt + line.MasterPayOutAmnt + line.ClientPayOutExtraAmnt;
    if (lineSum == 0)
        return;
    const int k = DeductionNumberOf(line.Code);
    if (k == 0)
        return;
    if (k < 0)
        NoColumnFor(QStringLiteral("Η κράτηση"), line.Code, row);
    Term14Sums &t = mTerm14;
    // Index 0 is unused, so kinds 1 to 5 match the first index of the pay-out arrays: Master
    // amount, Client amount, Client extra, Master percentage and Client percentage.
    const double kinds[6] = {0,
                             line.MasterPayOutAmnt,
                             line.ClientPayOutAmnt,
                             line.ClientPayOutExtraAmnt,
                             line.MasterPayOutPRC,
                             line.ClientPayOutPRC};
    // The pay's detail gets all five kinds, but the sums below take only the three amounts, never
    // the percentages.
    for (int kind = 1; kind <= 5; ++kind)
        mRowPayOutDetail[kind][k] = kinds[kind];
    const auto add = [term14](double &sum, double &term14Sum, double value) {
        AddToSum(sum, value);
        if (term14)
            AddToSum(term14Sum, value);
    };
    for (int kind = 1; kind <= 3; ++kind)
        add(mSumPayOutAmnts[kind][k], t.mTerm14SumPayOutAmnts[kind][k], kinds[kind]);
    // The employee sum takes both the Client amount and its extra.
    add(mSumClientOutAmnt, t.mTerm14SumClientOutAmnt, kinds[2]);
    add(mSumClientOutAmnt, t.mTerm14SumClientOutAmnt, kinds[3]);
    add(mSumMasterOutAmnt, t.mTerm14SumMasterOutAmnt, kinds[1]);
    double *group = nullptr;
    double *term14Group = nullptr;
    // A number with no fund group returns only after the number sums and the employee and employer
    // sums have been fed.
    switch (FundOf(k)) {
    case Fund::Ika:
        group = &mSumIkaOutAmnt;
        term14Group = &t.mTerm14SumIkaOutAmnt;
        break;
    case Fund::Teaeige:
        group = &mSumTeaeigeOutAmnt;
        term14Group = &t.mTerm14SumTeaeigeOutAmnt;
        break;
    case Fund::Efka:
        group = &mSumEfkaOutAmnt;
        term14Group = &t.mTerm14SumEfkaOutAmnt;
        break;
    case Fund::Teka:
        group = &mSumTekaOutAmnt;
        term14Group = &t.mTerm14SumTekaOutAmnt;
        break;
    case Fund::Other:
        group = &mSumOtherFundsOutAmnt;
        term14Group = &t.mTerm14SumOtherFundsOutAmnt;
        break;
    case Fund::None:
        return;
    }
    for (int kind = 1; kind <= 3; ++kind)
        add(*group, *term14Group, kinds[kind]);
}

// A department row's shares of the whole pay's tax, levy and ΕΛΙΓΕ, by net earnings; its payable
// amount follows from them. The stored lines of the pay are not touched.
void cls_RptTeachersGeneral::SchoolShare506(const db::Recordset &row, std::size_t i,
                                            SchoolShares506 &shares)
{
    const QString code = mPayOutItems[i].Code;
    // Only F06, F21 and F10 are shared. Other lines return before the payable is recomputed.
    if (code != QLatin1String("F10") && code != QLatin1String("F21") &&
        code != QLatin1String("F06"))
        return;
    if (row.Field(QStringLiteral("PaySchools_ID")).toInt() == 0)
        return;
    // Reads the row's MasterId field, not the PayMasterId field that 504 uses.
    if (SchoolRowCount(row, QStringLiteral("MasterId")) <= 1)
        return;
    // Runs once for each shared line and reads the whole pay's lines for all three codes. The loop
    // keeps only those matching the current code.
    db::Recordset total = ctx_.database.Query(
        QStringLiteral(
            "SELECT TeachersPay.PayCleanAmnt, TeachersPayOut.ClientPayOutAmnt, SystemPayOut.Code "
            "FROM ((TeachersPay INNER JOIN TeachersPayOut ON TeachersPay.PayId = "
            "TeachersPayOut.TeachersPay_PayID) INNER JOIN RelationsPayOut ON "
            "TeachersPayOut.RelationsPayOut_ID = RelationsPayOut.ID) INNER JOIN SystemPayOut ON "
            "RelationsPayOut.SystemPayOut_Id = SystemPayOut.ID WHERE TeachersPay.PayMasterId = ? "
            "AND TeachersPay.PayTeacherRelationId = ? AND TeachersPay.PayTermId = ? AND "
            "TeachersPay.PayYear = ? AND TeachersPay.PaySchools_ID = 0 AND SystemPayOut.Code IN "
            "('F06', 'F10', 'F21')"),
        {row.Field(QStringLiteral("MasterId")).toInt(),
         row.Field(QStringLiteral("payteacherrelationid")).toInt(),
         row.Field(QStringLiteral("PayTermId")).toInt(),
         row.Field(QStringLiteral("payYear")).toInt()});
    const double clean = row.Field(QStringLiteral("PayCleanAmnt")).toDouble();
    for (; !total.Eof(); total.MoveNext()) {
        if (total.Field(2).toString() != code)
            continue;
        const double whole = total.Field(0).toDouble();
        const double amount = total.Field(1).toDouble();
        // A whole pay without net earnings has nothing to share.
        if (whole == 0)
            continue;
        // Example: a whole net of 2000, a whole F10 amount of 40 and a department net of 500 give
        // 500 × 40 / 2000 = 10. The extra on that line becomes 0.005 × 10 = 0.05.
        if (code == QLatin1String("F10")) {
            const double share = ComputeDouble(ComputeDouble(clean, QStringLiteral("*"), amount),
                                               QStringLiteral("/"), whole);
            // The share goes to the first F10 line found, which need not be line i.
            for (pay::PayOutItem &line : mPayOutItems)
                if (line.Code == QLatin1String("F10")) {
                    line.ClientPayOutAmnt = share;
                    line.ClientPayOutExtraAmnt = RegisterCents(0.005 * share);
                    break;
                }
            shares.elige = share;
        } else {
            // Example: with the same nets, a whole tax of 300 gives 300 × 500 / 2000 = 75.
            const double share = RegisterCents(amount * clean / whole);
            mPayOutItems[i].ClientPayOutAmnt = share;
            (code == QLatin1String("F06") ? shares.tax : shares.levy) = share;
        }
    }
    // Recomputed on each call that gets this far, from the loan and the shares found so far.
    mRowFinalAmnt = ComputeDouble(
        ComputeDouble(ComputeDouble(ComputeDouble(clean, kMinus, shares.tax), kMinus, shares.elige),
                      kMinus, mRowLoanAmnt),
        kMinus, shares.levy);
}

namespace {

bool IsMainFundCode(const QString &code)
{
    // The digits must match exactly, so "K01" counts but "K1" does not.
    static const QStringList digits = {QStringLiteral("01"), QStringLiteral("02"),
                                       QStringLiteral("15"), QStringLiteral("19"),
                                       QStringLiteral("23"), QStringLiteral("27")};
    return digits.contains(DigitsOf(code));
}

} // namespace

// The employer's subsidy of a pay; none without a percentage or without earnings.
double cls_RptTeachersGeneral::SubsidyOfPay(const pay::SupportPay &pay, const db::Value &base,
                                            double employer, double employee, double percent)
{
    // A null base gives no subsidy. Otherwise the base is reduced by mRowFreeAmnt, which the
    // caller must already have set for this pay.
    if (base.isNull())
        return 0;
    return pay::ComputeSupportAmount(ctx_.database, pay, base.toDouble() - mRowFreeAmnt, employer,
                                     employee, percent, false);
}

void cls_RptTeachersGeneral::InsuranceRegisterAmounts(const db::Recordset &row)
{
    const auto amount = [&row](const char *field) {
        return row.Field(QString::fromLatin1(field)).toDouble();
    };
    mRowTotalBaseAmnt = amount("PayTotalBaseAmnt");
    AddToSum(mSumTotalBaseAmnt, mRowTotalBaseAmnt);
    // 510 returns before the days and the main-fund loop; Register510Amounts reads the days
    // itself.
    if (mRptCode == 510) {
        Register510Amounts(row);
        return;
    }
    mRowIkaDays =
        AmountForPayTerm(row.Field(QStringLiteral("PayTermId")).toInt(), amount("payIkaDays"));
    AddToSum(mSumIkaDays, mRowIkaDays);
    double employer = 0;
    double employee = 0;
    double other = 0;
    double percent = 0;
    // Sums the main-fund lines that carry any amount. Both percentages go into one percentage
    // total.
    for (const pay::PayOutItem &line : mPayOutItems) {
        if (line.ClientPayOutAmnt + line.MasterPayOutAmnt + line.ClientPayOutExtraAmnt == 0 ||
            !IsMainFundCode(line.Code))
            continue;
        AddToSum(employer, line.MasterPayOutAmnt);
        AddToSum(employee, line.ClientPayOutAmnt);
        AddToSum(other, line.ClientPayOutExtraAmnt);
        AddToSum(percent, line.MasterPayOutPRC);
        AddToSum(percent, line.ClientPayOutPRC);
    }
    // Fills mPayInItems for FreeAmountOfPay just below, and fills the pay-in row columns.
    ReadPayInColumns(row, false);
    mRowFreeAmnt = FreeAmountOfPay(MonthContributionCodes(row));
    const double supportPercent = RegisterCents(amount("MasterSupportPrc"));
    const pay::SupportPay support = pay::SupportPayOf(row);
    const db::Value base = row.Field(QStringLiteral("PayTotalBaseAmnt"));
    const double clientSupport = amount("PayClientSupportAmnt");
    // Example for 508: employer 200, employee 100 and other 10 give 310. A subsidy of 50 and
    // client support of 5 leave 255. The subsidy is skipped unless both the total and the support
    // percentage are above zero.
    if (mRptCode == 508) {
        mRowIkaTotalAmnt = ComputeDouble(ComputeDouble(employer, kPlus, employee), kPlus, other);
        mRowIkaPrc = percent;
        if (mRowIkaTotalAmnt > 0 && supportPercent > 0)
            mRowIkaTotalAmnt =
                ComputeDouble(mRowIkaTotalAmnt, kMinus,
                              SubsidyOfPay(support, base, employer, employee, supportPercent));
        mRowIkaTotalAmnt = ComputeDouble(mRowIkaTotalAmnt, kMinus, clientSupport);
        AddToSum(mSumIkaTotalAmnt, mRowIkaTotalAmnt);
        return;
    }
    mRowMasterContribAmnt = employer;
    mRowClientContribAmnt = employee;
    mRowClientOtherAmnt = other;
    AddToSum(mSumClientContribAmnt, employee);
    AddToSum(mSumMasterContribAmnt, employer);
    AddToSum(mSumClientOtherAmnt, other);
    // Uses the running base sum, not the row base.
    mCleanBaseAmnt = ComputeDouble(mSumTotalBaseAmnt, kMinus, mRowFreeAmnt);
    mRowClientSupportAmnt = RegisterCents(clientSupport);
    AddToSum(mSumClientSupportAmnt, mRowClientSupportAmnt);
    double subsidy = 0;
    // Here the subsidy needs a positive employer contribution, not a positive total as in 508.
    if (employer > 0 && supportPercent > 0)
        subsidy = SubsidyOfPay(support, base, employer, employee, supportPercent);
    // Example: employer 200, subsidy 50 and client support 5 leave a net employer share of 145.
    mRowMasterIkaNetAmnt = ComputeDouble(employer, kMinus, subsidy);
    mRowMasterIkaNetAmnt = ComputeDouble(mRowMasterIkaNetAmnt, kMinus, clientSupport);
    AddToSum(mSumMasterIkaNetAmnt, mRowMasterIkaNetAmnt);
    mRowSupportPrc = amount("MasterSupportPrc");
    mRowMasterSupportAmnt = subsidy;
    mRowContribTotalAmnt =
        ComputeDouble(ComputeDouble(mRowMasterIkaNetAmnt, kPlus, mRowClientContribAmnt), kPlus,
                      mSumClientOtherAmnt);
    AddToSum(mSumContribTotalAmnt, mRowContribTotalAmnt);
    // A plain sum of the three amounts, before subsidy and support.
    mRowIkaBeforeSupportAmnt = employer + employee + other;
}

// The contributions of the funds whose codes slot 5 names; what the fund file reads follows.
void cls_RptTeachersGeneral::Register510Amounts(const db::Recordset &row)
{
    // Reset because the loop below accumulates into these row fields.
    mRowMasterContribAmnt = mRowClientContribAmnt = mRowClientOtherAmnt = 0;
    mRowMasterPrc = mRowClientPrc = 0;
    // A line counts when its code occurs anywhere in slot 5's text. With "K01,K27", both K01 and
    // K27 count.
    const QString funds = Slot(5).toString();
    for (const pay::PayOutItem &line : mPayOutItems) {
        if (line.ClientPayOutAmnt + line.MasterPayOutAmnt + line.ClientPayOutExtraAmnt <= 0 ||
            line.Code.isEmpty() || !funds.contains(line.Code))
            continue;
        AddToSum(mRowMasterContribAmnt, line.MasterPayOutAmnt);
        AddToSum(mRowClientContribAmnt, line.ClientPayOutAmnt);
        AddToSum(mRowClientOtherAmnt, line.ClientPayOutExtraAmnt);
        AddToSum(mRowMasterPrc, line.MasterPayOutPRC);
        AddToSum(mRowClientPrc, line.ClientPayOutPRC);
    }
    AddToSum(mSumClientContribAmnt, mRowClientContribAmnt);
    AddToSum(mSumMasterContribAmnt, mRowMasterContribAmnt);
    AddToSum(mSumClientOtherAmnt, mRowClientOtherAmnt);
    AddToSum(mSumMasterPrc, mRowMasterPrc);
    AddToSum(mSumClientPrc, mRowClientPrc);
    // Reloads the earnings without ReadPayInColumns, so the pay-in row columns are left as they
    // were. FreeAmountOfPay then runs with no contribution codes.
    mPayInItems = pay::LoadPayInsOfPay(ctx_.database, row.Field(QStringLiteral("PayId")).toInt());
    mRowFreeAmnt = FreeAmountOfPay(QString());
    mCleanBaseAmnt = ComputeDouble(mSumTotalBaseAmnt, kMinus, mRowFreeAmnt);
    mRowTotalBaseAmntForIka = mCleanBaseAmnt;
    AddToSum(mSumTotalBaseAmntForIka, mRowTotalBaseAmntForIka);
    mRowContribTotalAmnt =
        ComputeDouble(ComputeDouble(mSumMasterContribAmnt, kPlus, mRowClientContribAmnt), kPlus,
                      mSumClientOtherAmnt);
    AddToSum(mSumContribTotalAmnt, mRowContribTotalAmnt);
    mRowIkaDays = AmountForPayTerm(row.Field(QStringLiteral("PayTermId")).toInt(),
                                   row.Field(QStringLiteral("payIkaDays")).toDouble());
    AddToSum(mSumIkaDays, mRowIkaDays);
    // Taken from the running sums rather than from this pay's row. When those sums total nothing
    // above zero, the base and days passed on are 0.
    mFor510MasterAmnt = mSumMasterContribAmnt;
    mFor510ClientAmnt = mSumClientOtherAmnt + mSumClientContribAmnt;
    const bool paid = mFor510ClientAmnt + mFor510MasterAmnt > 0;
    mFor510TotalBaseAmnt = paid ? mRowTotalBaseAmnt : 0;
    mFor510IkaDays = paid ? mRowIkaDays : 0;
}

} // namespace reports
