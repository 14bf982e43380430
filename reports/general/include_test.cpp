/*
 * Decides, for each report code, whether the current recordset row is printed, and works out the
 * amounts that row needs. IncludeRowAndFindAmnts is the entry point and dispatches to helpers for
 * hours, loan balances, periods and per-person finders. Along the way it keeps the serial number
 * and the repeat-master flag in step with what is included. Finders that read ahead to the next
 * person rely on StepBackAfterPerson, or on their own MovePrevious, to leave the cursor on the
 * person's last row.
 */
#include "common/money.h"
#include "common/values.h"
#include "pay/engine/pay_terms.h"
#include "reports/general/rpt_teachers_general.h"

namespace reports {

namespace {

// Adds the five slot fields prefix0 to prefix4 of a row.
double Hours(const db::Recordset &row, const QString &prefix)
{
    double sum = 0;
    for (int slot = 0; slot < 5; ++slot)
        sum += row.Field(prefix + QString::number(slot)).toDouble();
    return sum;
}

} // namespace

bool cls_RptTeachersGeneral::IncludeRowAndFindAmnts()
{
    // Cleared on every call, so only codes 300 and 301 leave a balance for DetailLoanBalance301 to
    // write.
    mLoanBalance = 0;
    switch (mRptCode) {
    case 300:
    case 301: {
        mLoanBalance = FindLoanBalance();
        const std::optional<double> low = NumericValue(Slot(0));
        const std::optional<double> high = NumericValue(Slot(1));
        // A missing bound is open: with a low of 100 and no high, a balance of 50 is left out and
        // 150 is included.
        return !(low && mLoanBalance < *low) && !(high && mLoanBalance > *high);
    }
    case 400:
        mSumHoursDiff = mSumHoursDeal = mSumHoursAccomp = 0;
        SumPayHours(mSumHoursDeal, mSumHoursAccomp);
        // A contract without agreed hours in the range is left out; otherwise the difference is
        // accomplished hours minus agreed hours.
        if (mSumHoursDeal == 0)
            return false;
        mSumHoursDiff = ComputeDouble(mSumHoursAccomp, QStringLiteral("-"), mSumHoursDeal);
        return true;
    case 401:
        return IncludeDay401();
    case 402:
        AddHours402();
        return true;
    case 504:
    case 506:
    case 508:
    case 510:
    case 512:
        FindPayAmnts504();
        return true;
    case 505:
    case 507:
    case 509:
        // Set before the finder, which may clear it to drop the row. An included row takes the
        // next serial number, and a dropped 505 row flags the master to repeat.
        mIncludeRow = true;
        if (mRptCode == 509 && !InPeriod509())
            return false;
        FindPayAmnts505();
        if (mIncludeRow)
            ++mSerialNo;
        else if (mRptCode == 505)
            mRepeatMaster = true;
        return mIncludeRow;
    case 513:
        // Slot 1 selects the withheld tax percent used for the two-month amounts.
        mPrcDiscount = WithheldTaxPercent(Slot(1).toInt());
        FindFMYTwoMonthAmnts(false);
        return true;
    case 514:
    case 524:
        mIncludeRow = true;
        return StepBackAfterPerson(FindPayAmnts514());
    case 711:
        // For 711, only the Christmas bonus term sums a person's rows; any other term includes the
        // row as it is.
        if (Slot(0).toInt() != pay::terms::kChristmasBonus)
            return true;
        mIncludeRow = true;
        FindPayAmnts710Sum();
        return mIncludeRow;
    case 712:
        mIncludeRow = true;
        return StepBackAfterPerson(FindPayAmnts712());
    default:
        return true;
    }
}

// A day without hours is left out; the first printed day of a contract numbers it.
bool cls_RptTeachersGeneral::IncludeDay401()
{
    mRowHoursDeal = Hours(*mRst, QStringLiteral("payWorkingHours"));
    mRowHoursAccomp = Hours(*mRst, QStringLiteral("PayHours"));
    if (mRowHoursDeal == 0 && mRowHoursAccomp == 0)
        return false;
    // Running sums across the included days; the difference is recomputed from them each time
    // rather than accumulated.
    mSumHoursDeal = ComputeDouble(mSumHoursDeal, QStringLiteral("+"), mRowHoursDeal);
    mSumHoursAccomp = ComputeDouble(mSumHoursAccomp, QStringLiteral("+"), mRowHoursAccomp);
    mSumHoursDiff = ComputeDouble(mSumHoursAccomp, QStringLiteral("-"), mSumHoursDeal);
    // The flag is consumed here, so only the first included day after it increments the serial.
    if (mRepeatMaster) {
        mRepeatMaster = false;
        ++mSerialNo;
    }
    return true;
}

void cls_RptTeachersGeneral::AddHours402()
{
    const double hours = Hours(*mRst, QStringLiteral("PayHours"));
    const std::int64_t weekday = Key(QStringLiteral("PayorderNo"));
    // A PayorderNo of 1 to 7 picks the weekday total; any other value still adds its slot hours to
    // mWeekPayHours.
    if (weekday >= 1 && weekday <= 7)
        *WeekdayHours()[weekday - 1] += hours;
    for (int slot = 0; slot < 5; ++slot)
        mWeekPayHours[slot] += Field(QStringLiteral("PayHours") + QString::number(slot)).toDouble();
}

// The period runs from the first day of slot 0's month in slot 1's year to the last day of slot
// 2's month in slot 3's year; a contract that ended before it or starts after it is left out.
bool cls_RptTeachersGeneral::InPeriod509()
{
    // The slots hold a month and then a year; an invalid month or year leaves the row out.
    const QDate start(int(Slot(1).toInt()), int(Slot(0).toInt()), 1);
    const QDate firstOfEnd(int(Slot(3).toInt()), int(Slot(2).toInt()), 1);
    if (!start.isValid() || !firstOfEnd.isValid())
        return false;
    // Example: an end month of 2 gives the first of March minus one day, the last day of February.
    const QDate end = firstOfEnd.addMonths(1).addDays(-1);
    const std::optional<QDate> startDate = DateValue(Field(QStringLiteral("startdate")));
    const std::optional<QDate> endDate = DateValue(Field(QStringLiteral("enddate")));
    // A null end date or start date sets no bound on that side.
    if (endDate && start > *endDate)
        return false;
    return !(startDate && end < *startDate);
}

// After a finder that read on to the next person: back onto the person's last row.
bool cls_RptTeachersGeneral::StepBackAfterPerson(bool walked)
{
    // With SameTaxNoAbort set, the row is included without stepping back or numbering.
    if (SameTaxNoAbort)
        return true;
    if (walked)
        mRst->MovePrevious();
    if (mIncludeRow) {
        ++mSerialNo;
        return true;
    }
    mRepeatMaster = true;
    return false;
}

// The open balance of the current company link, never below 0; a link of another company has
// none.
double cls_RptTeachersGeneral::FindLoanBalance()
{
    // Confirms that the previous link belongs to the working company before its loans are read.
    const db::Value found = ctx_.database.Scalar(
        QStringLiteral("SELECT TeachersCompaniesId FROM TeachersCompanies WHERE "
                       "TeachersCompaniesId = ? AND TeachersCompaniesCompanyId = ?"),
        {db::Value(mPrevCompaniesId), db::Value(ctx_.companyId)});
    if (found.isNull())
        return 0;
    db::Recordset loans = ctx_.database.Query(
        QStringLiteral("SELECT LoanInAmnt, LoanOutAmnt FROM TeachersLoans WHERE "
                       "LoanTeachersCompaniesId = ?"),
        {found});
    double balance = 0;
    for (; !loans.Eof(); loans.MoveNext())
        balance = ComputeDouble(balance, QStringLiteral("+"),
                                ComputeDouble(loans.Field(0), QStringLiteral("-"), loans.Field(1)));
    // Example: loans of 500 in and 700 out give -200, which is returned as 0.
    return balance < 0 ? 0 : balance;
}

// The agreed and accomplished hours of the row's contract between the dates of slots 0 and 1
// (a slot without a date sets no bound).
void cls_RptTeachersGeneral::SumPayHours(double &deal, double &accomp)
{
    deal = accomp = 0;
    QString sql = QStringLiteral("SELECT * FROM TeachersPayHours WHERE TeacherRelationId = ? "
                                 "AND PayDate IS NOT NULL");
    // Parameters are added in the same order as the placeholders, so an absent bound drops both
    // its clause and its value.
    db::Params params{Field(QStringLiteral("TeachersRelations.ID"))};
    if (const std::optional<QDate> from = DateValue(Slot(0))) {
        sql += QStringLiteral(" AND PayDate >= ?");
        params.emplace_back(*from);
    }
    if (const std::optional<QDate> to = DateValue(Slot(1))) {
        sql += QStringLiteral(" AND PayDate <= ?");
        params.emplace_back(*to);
    }
    db::Recordset rows = ctx_.database.Query(sql, params);
    for (; !rows.Eof(); rows.MoveNext()) {
        deal += Hours(rows, QStringLiteral("payWorkingHours"));
        accomp += Hours(rows, QStringLiteral("PayHours"));
    }
}

// Walks forward over one person's rows, summing PayFinalAmnt for 711, and stops at the first row
// of another person or at the end.
void cls_RptTeachersGeneral::FindPayAmnts710Sum()
{
    while (!mRst->Eof()) {
        const db::Value taxNo = Field(QStringLiteral("TeachersMaster.taxno"));
        // A null tax number compares as the text 0.
        const QString tax = taxNo.isNull() ? QStringLiteral("0") : taxNo.toString();
        const QString names =
            Field(QStringLiteral("surname")).toString() + Field(QStringLiteral("Name")).toString();
        if (mRptCode == 711) {
            mRowFinalAmnt = Field(QStringLiteral("PayFinalAmnt")).toDouble();
            mSumFinalAmnt = ComputeDouble(mSumFinalAmnt, QStringLiteral("+"), mRowFinalAmnt);
        }
        mRst->MoveNext();
        if (mRst->Eof())
            break;
        const db::Value nextTax = Field(QStringLiteral("TeachersMaster.taxno"));
        const QString nextNames =
            Field(QStringLiteral("surname")).toString() + Field(QStringLiteral("Name")).toString();
        // The next row is another person when its surname plus name differs, or when it has a tax
        // number that is not null and differs; a null next tax number matches.
        if ((!nextTax.isNull() && nextTax.toString() != tax) || nextNames != names)
            break;
    }
    // Leaves the cursor on the person's last row, whether the loop stopped at the end or on the
    // next person.
    mRst->MovePrevious();
}

void cls_RptTeachersGeneral::LoadAccountantText()
{
    // Without a System row, mAccountantLines keeps its earlier contents.
    db::Recordset system = ctx_.database.Query(QStringLiteral("SELECT AccountantText FROM System"));
    if (system.Eof())
        return;
    const QString text = system.Field(0).toString();
    // Blank text becomes eight empty parts, from splitting seven '#' characters.
    mAccountantLines = text.trimmed().isEmpty() ? QStringLiteral("#######").split(QLatin1Char('#'))
                                                : text.split(QLatin1Char('#'));
}

} // namespace reports
