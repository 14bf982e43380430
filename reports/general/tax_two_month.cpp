/*
 * Builds the two-month tax statement 513 from pay rows. FindFMYTwoMonthAmnts walks the record set
 * from its current row. It adds each pay's base, outs, net, withheld tax and levy into line sums
 * and, when asked, into per-period arrays, then derives the tax due, stamp and total figures.
 * Detail513 prints the salaried line and then the freelancers' line; each print folds its line
 * sums into the report totals and zeroes them. Rpt513_T1Print prints those totals and zeroes them
 * in turn, so line sums build up between gatherings and prints, and totals build up across lines
 * until T1 is printed.
 */
#include "common/lookups.h"
#include "common/money.h"
#include "common/sql_literals.h"
#include "pay/engine/pay_terms.h"
#include "pay/engine/stored_pay_readers.h"
#include "reports/general/rpt_teachers_general.h"

#include <set>

namespace reports {

using namespace pay::terms;

namespace {

// Operator text passed to ComputeDouble for addition; every sum in this file goes through
// ComputeDouble rather than plain +.
const QString kSum = QStringLiteral("+");

// Adds value into sum in place through ComputeDouble, so every running sum gets the same
// arithmetic as the row amounts.
void AddTo(double &sum, double value)
{
    sum = ComputeDouble(sum, kSum, value);
}

// Formats a figure as an SQL number literal for a band's value list; the teacher counts go through
// it too.
QString Amount(double value)
{
    return SqlNumber(db::Value(value));
}

} // namespace

// Picks the discount text by year: 2018 on gives "0", 2005 to 2017 gives "1,5" and earlier years
// "2,5", with the decimal comma kept in the text.
QString TaxDiscountText(int year)
{
    if (year > 2017)
        return QStringLiteral("0");
    if (year > 2004)
        return QStringLiteral("1,5");
    return QStringLiteral("2,5");
}

// Splits withheld less paid into a pair: a positive rest is the first member, a negative one goes
// to the second as its absolute value, and equality gives two zeros; withheld 100 and paid 120
// give {0, 20}.
std::pair<double, double> TaxBalance(double withheld, double paid)
{
    const double rest = ComputeDouble(withheld, QStringLiteral("-"), paid);
    if (rest > 0)
        return {rest, 0};
    if (rest < 0)
        return {0, -rest};
    return {0, 0};
}

// Sums the pay rows from the current one to the end into the salaried line and, per period,
// into the two-month sums. The employees counted are the distinct people of the report's own
// rows.
bool cls_RptTeachersGeneral::FindFMYTwoMonthAmnts(bool perPeriod)
{
    // Distinct PayMasterId values, so a person with several pays counts once.
    std::set<std::int64_t> people;
    // Kept between rows, so a row whose month is outside 1 to 12 goes to the period of the row
    // before it, or to index 0 before any valid month.
    int period = 0;
    for (; !mRst->Eof(); mRst->MoveNext()) {
        // The person is counted before the term check, so arrears-paid rows still add to the head
        // count.
        people.insert(Key(QStringLiteral("PayMasterId")));
        const std::int64_t month = Key(QStringLiteral("PayMonth"));
        // Months map to two-month periods by (month + 1) / 2: January and February give 1, March
        // gives 4 / 2 = 2, December gives 13 / 2 = 6.
        if (perPeriod && month >= 1 && month <= 12)
            period = int(month + 1) / 2;
        const std::int64_t term = Key(QStringLiteral("PayTermId"));
        const std::vector<pay::PayOutItem> items =
            pay::LoadPayOutsOfPay(ctx_.database, Key(QStringLiteral("PayId")));
        // Arrears-paid rows add nothing: their base, tax and levy row figures are zeroed and the
        // rest of the loop is skipped.
        if (term == kArrearsPaid) {
            mFMYRowBaseAmnt = mFMYRowTaxAmnt = mFMYRowLevyAmnt = 0;
            continue;
        }
        const bool suspension = IsSuspensionPayTerm(term);
        // Base is the stored total base less any positive minus-net amount; suspension terms then
        // zero it.
        mFMYRowBaseAmnt = ComputeDouble(Field(QStringLiteral("PayTotalBaseAmnt")), kSum, 0);
        mFMYRowMinusAmnt = ToDouble(Field(QStringLiteral("PayMinusCleanAmnt")));
        if (mFMYRowMinusAmnt > 0)
            mFMYRowBaseAmnt = ComputeDouble(mFMYRowBaseAmnt, QStringLiteral("-"), mFMYRowMinusAmnt);
        if (suspension)
            mFMYRowBaseAmnt = 0;
        mFMYRowOutAmnt =
            suspension ? 0 : ComputeDouble(Field(QStringLiteral("PayOutAmnt")), kSum, 0);
        // Back-contribution rows take their net from PayTotalAmnt instead of PayCleanAmnt.
        mFMYRowCleanAmnt = term == kBackContributions
                               ? ToDouble(Field(QStringLiteral("PayTotalAmnt")))
                               : ComputeDouble(Field(QStringLiteral("PayCleanAmnt")), kSum, 0);
        const double baseLessOut =
            ComputeDouble(mFMYRowBaseAmnt, QStringLiteral("-"), mFMYRowOutAmnt);
        // For sick pay the net becomes base less outs whenever the stored net differs: base 800,
        // outs 120 and stored net 700 give 680.
        if (term == kSickPay && baseLessOut != mFMYRowCleanAmnt)
            mFMYRowCleanAmnt = baseLessOut;
        if (suspension)
            mFMYRowCleanAmnt = 0;
        // Tax and levy start at zero per row, so a pay without F06 or F21 adds nothing; under a
        // suspension term every item amount counts as zero.
        mFMYRowTaxAmnt = mFMYRowLevyAmnt = 0;
        for (const pay::PayOutItem &item : items) {
            const double amount = suspension ? 0 : item.ClientPayOutAmnt;
            // If a code appears twice, the row field keeps the later amount while the line sum
            // receives both.
            if (item.Code == QLatin1String("F06")) {
                mFMYRowTaxAmnt = amount;
                AddTo(mFMYLineTaxAmnt, amount);
            } else if (item.Code == QLatin1String("F21")) {
                mFMYRowLevyAmnt = amount;
                AddTo(mFMYLineLevyAmnt, amount);
            }
        }
        AddTo(mFMYLineBaseAmnt, mFMYRowBaseAmnt);
        AddTo(mFMYLineOutAmnt, mFMYRowOutAmnt);
        AddTo(mFMYLineCleanAmnt, mFMYRowCleanAmnt);
        // Per-period sums are filled only when perPeriod is set, while the line sums are filled on
        // every pass.
        if (perPeriod) {
            AddTo(mFMYPeriodBaseAmnt[period], mFMYRowBaseAmnt);
            AddTo(mFMYPeriodOutAmnt[period], mFMYRowOutAmnt);
            AddTo(mFMYPeriodCleanAmnt[period], mFMYRowCleanAmnt);
            AddTo(mFMYPeriodTaxAmnt[period], mFMYRowTaxAmnt);
            AddTo(mFMYPeriodLevyAmnt[period], mFMYRowLevyAmnt);
        }
    }
    // Head counts are recorded only on the non-period pass and only when rows were read; they add
    // to the line count until the line is printed.
    if (!perPeriod && !people.empty()) {
        mFMYQueryTeachers = int(people.size());
        mFMYLineTeachers += mFMYQueryTeachers;
    }

    // Tax due is the line's withheld tax scaled as tax × 100 / mPrcDiscount; for example 197 and
    // 98.5 give 200.
    mFMYLineTaxDueAmnt = ComputeDouble(ComputeDouble(mFMYLineTaxAmnt, QStringLiteral("*"), 100),
                                       QStringLiteral("/"), mPrcDiscount);
    // Stamp duty and its surcharge are not withheld on salaries: their rates are 0.
    mFEELineStampAmnt = ComputeDouble(mFEELineBaseAmnt, QStringLiteral("*"), 0);
    mFEELineStampOgaAmnt = ComputeDouble(mFEELineStampAmnt, QStringLiteral("*"), 0);
    // The freelancers' total is tax plus stamp plus surcharge, with no levy term.
    mFEELineTotalAmnt = ComputeDouble(ComputeDouble(mFEELineTaxAmnt, kSum, mFEELineStampAmnt), kSum,
                                      mFEELineStampOgaAmnt);
    mFMYLineStampAmnt = ComputeDouble(mFMYLineBaseAmnt, QStringLiteral("*"), 0);
    mFMYLineStampOgaAmnt = ComputeDouble(mFMYLineStampAmnt, QStringLiteral("*"), 0);
    // The salaried total adds the levy on top of tax, stamp and surcharge.
    mFMYLineTotalAmnt =
        ComputeDouble(ComputeDouble(ComputeDouble(mFMYLineTaxAmnt, kSum, mFMYLineStampAmnt), kSum,
                                    mFMYLineStampOgaAmnt),
                      kSum, mFMYLineLevyAmnt);
    // Derived figures are computed for period indexes 1 to 10, which covers the six periods the
    // months map to.
    if (perPeriod)
        for (int i = 1; i <= 10; ++i) {
            mFEEPeriodStampAmnt[i] = ComputeDouble(mFEEPeriodBaseAmnt[i], QStringLiteral("*"), 0);
            mFEEPeriodStampOgaAmnt[i] =
                ComputeDouble(mFEEPeriodStampAmnt[i], QStringLiteral("*"), 0);
            mFEEPeriodTotalAmnt[i] =
                ComputeDouble(ComputeDouble(mFEEPeriodTaxAmnt[i], kSum, mFEEPeriodStampAmnt[i]),
                              kSum, mFEEPeriodStampOgaAmnt[i]);
            mFMYPeriodStampAmnt[i] = ComputeDouble(mFMYPeriodBaseAmnt[i], QStringLiteral("*"), 0);
            mFMYPeriodStampOgaAmnt[i] =
                ComputeDouble(mFMYPeriodStampAmnt[i], QStringLiteral("*"), 0);
            mFMYPeriodTotalAmnt[i] = ComputeDouble(
                ComputeDouble(ComputeDouble(mFMYPeriodTaxAmnt[i], kSum, mFMYPeriodStampAmnt[i]),
                              kSum, mFMYPeriodStampOgaAmnt[i]),
                kSum, mFMYPeriodLevyAmnt[i]);
        }
    return true;
}

// --- Statement 513 -----------------------------------------------------------------------------

// The sums of the whole selection are in; the statement's lines follow, and the rows end.
void cls_RptTeachersGeneral::Detail513()
{
    // The salaried line prints first; each print folds its line into the report totals before
    // zeroing it.
    Rpt513_FMYLinePrint();
    Rpt513_FEELinePrint();
    // The walk in FindFMYTwoMonthAmnts leaves the record set at its end; this moves it back one
    // row.
    mRst->MovePrevious();
}

QString cls_RptTeachersGeneral::PeriodText513() const
{
    // Period names for codes 51 to 56 in order; code 53, for instance, gives names[53 - 51], the
    // third period.
    static const char *const names[] = {"Α δίμηνο", "Β δίμηνο", "Γ δίμηνο",
                                        "Δ δίμηνο", "Ε δίμηνο", "ΣΤ δίμηνο"};
    const std::int64_t code = Slot(0).toInt();
    if (code >= 51 && code <= 56)
        return QString::fromUtf8(names[code - 51]);
    // Any other code in slot 0 is taken as a pay term and shown by its name.
    return PayTermName(ctx_.database, code);
}

void cls_RptTeachersGeneral::Rpt513_FMYLinePrint()
{
    // Band D1 takes a field list and an SQL value list in the same order; the twelve names and
    // twelve values must stay aligned one to one.
    AppendBand(QStringLiteral("D1"),
               QStringLiteral("wFMYMonth,wDescription,wTeachersSum,wTotalBaseAmnt,wOutAmnt,"
                              "wCleanAmnt,wFMYBefore,wFMYAfter,wEEAAmnt,wXartoshmo,wOGAXartoshmo,"
                              "wTotals"),
               QStringList{SqlText(db::Value(PeriodText513()), true),
                           SqlText(db::Value(QStringLiteral("Μισθωτοί/Ωρομίσθιοι")), true),
                           Amount(mFMYLineTeachers), Amount(mFMYLineBaseAmnt),
                           Amount(mFMYLineOutAmnt), Amount(mFMYLineCleanAmnt),
                           Amount(mFMYLineTaxDueAmnt), Amount(mFMYLineTaxAmnt),
                           Amount(mFMYLineLevyAmnt), Amount(mFMYLineStampAmnt),
                           Amount(mFMYLineStampOgaAmnt), Amount(mFMYLineTotalAmnt)}
                   .join(QLatin1Char(',')));
    // After printing, the line is folded into the report totals and zeroed, so the next gathering
    // starts a fresh line.
    mFMYTotTeachers += mFMYLineTeachers;
    AddTo(mFMYTotBaseAmnt, mFMYLineBaseAmnt);
    AddTo(mFMYTotOutAmnt, mFMYLineOutAmnt);
    AddTo(mFMYTotCleanAmnt, mFMYLineCleanAmnt);
    AddTo(mFMYTotTaxDueAmnt, mFMYLineTaxDueAmnt);
    AddTo(mFMYTotTaxAmnt, mFMYLineTaxAmnt);
    AddTo(mFMYTotLevyAmnt, mFMYLineLevyAmnt);
    AddTo(mFMYTotStampAmnt, mFMYLineStampAmnt);
    AddTo(mFMYTotStampOgaAmnt, mFMYLineStampOgaAmnt);
    AddTo(mFMYTotTotalAmnt, mFMYLineTotalAmnt);
    mFMYLineTeachers = 0;
    mFMYLineBaseAmnt = mFMYLineOutAmnt = mFMYLineCleanAmnt = mFMYLineTaxDueAmnt = 0;
    mFMYLineTaxAmnt = mFMYLineLevyAmnt = mFMYLineStampAmnt = mFMYLineStampOgaAmnt = 0;
    mFMYLineTotalAmnt = 0;
}

// Nothing gathers freelancers' pays yet: the line prints only when it has people.
void cls_RptTeachersGeneral::Rpt513_FEELinePrint()
{
    if (mFEELineTeachers > 0)
        AppendBand(QStringLiteral("D1"),
                   QStringLiteral("wFMYMonth,wDescription,wTeachersSum,wTotalBaseAmnt,wOutAmnt,"
                                  "wCleanAmnt,wFMYBefore,wFMYAfter,wXartoshmo,wOGAXartoshmo,"
                                  "wTotals"),
                   QStringList{SqlText(db::Value(PeriodText513()), true),
                               SqlText(db::Value(QStringLiteral("Ελεύθεροι Επαγγελματίες")), true),
                               Amount(mFEELineTeachers), Amount(mFEELineBaseAmnt),
                               Amount(mFEELineOutAmnt), Amount(mFEELineCleanAmnt),
                               Amount(mFEELineTaxDueAmnt), Amount(mFEELineTaxAmnt),
                               Amount(mFEELineStampAmnt), Amount(mFEELineStampOgaAmnt),
                               Amount(mFEELineTotalAmnt)}
                       .join(QLatin1Char(',')));
    // The freelancers' sums go into the same totals as the salaried ones whether or not their line
    // printed, and they carry no levy.
    mFMYTotTeachers += mFEELineTeachers;
    AddTo(mFMYTotBaseAmnt, mFEELineBaseAmnt);
    AddTo(mFMYTotOutAmnt, mFEELineOutAmnt);
    AddTo(mFMYTotCleanAmnt, mFEELineCleanAmnt);
    AddTo(mFMYTotTaxDueAmnt, mFEELineTaxDueAmnt);
    AddTo(mFMYTotTaxAmnt, mFEELineTaxAmnt);
    AddTo(mFMYTotStampAmnt, mFEELineStampAmnt);
    AddTo(mFMYTotStampOgaAmnt, mFEELineStampOgaAmnt);
    AddTo(mFMYTotTotalAmnt, mFEELineTotalAmnt);
    mFEELineTeachers = 0;
    mFEELineBaseAmnt = mFEELineOutAmnt = mFEELineCleanAmnt = mFEELineTaxDueAmnt = 0;
    mFEELineTaxAmnt = mFEELineStampAmnt = mFEELineStampOgaAmnt = mFEELineTotalAmnt = 0;
}

void cls_RptTeachersGeneral::Rpt513_T1Print()
{
    // Ten field names and ten total values in matching order; the totals are zeroed afterwards so
    // a later statement starts from nothing.
    AppendBand(QStringLiteral("T1"),
               QStringLiteral("wTeachersSum,wTotalBaseAmnt,wOutAmnt,wCleanAmnt,wFMYBefore,"
                              "wFMYAfter,wEEAAmnt,wXartoshmo,wOGAXartoshmo,wTotals"),
               QStringList{Amount(mFMYTotTeachers), Amount(mFMYTotBaseAmnt), Amount(mFMYTotOutAmnt),
                           Amount(mFMYTotCleanAmnt), Amount(mFMYTotTaxDueAmnt),
                           Amount(mFMYTotTaxAmnt), Amount(mFMYTotLevyAmnt),
                           Amount(mFMYTotStampAmnt), Amount(mFMYTotStampOgaAmnt),
                           Amount(mFMYTotTotalAmnt)}
                   .join(QLatin1Char(',')));
    mFMYTotTeachers = 0;
    mFMYTotBaseAmnt = mFMYTotOutAmnt = mFMYTotCleanAmnt = mFMYTotTaxDueAmnt = 0;
    mFMYTotTaxAmnt = mFMYTotLevyAmnt = mFMYTotStampAmnt = mFMYTotStampOgaAmnt = 0;
    mFMYTotTotalAmnt = 0;
}

} // namespace reports
