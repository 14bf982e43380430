/*
 * Prints one line of day-by-day hours per contract row of mRst for the month and year in filters 0
 * and 1, with a row total and, after the last row, a grand total. For each row, FillMonthHours
 * first reads the contract's stored TeachersPayHours rows. Only when there are none does it clip
 * the contract to the month and let GenerateHours build the days from the timetable. GenerateHours
 * stores and re-reads them when mayStore_ allows, and otherwise sums them in memory. BeforeOutput
 * sets engine_ and mayStore_, which GenerateHours needs, so it must run before any page.
 */
#include "reports/other/month_hours.h"

#include "common/money.h"
#include "common/texts.h"
#include "common/values.h"
#include "pay/engine/day_hours_store.h"
#include "pay/engine/day_lines.h"
#include "pay/engine/timetable.h"
#include "pay/inputs/engine_context_fill.h"
#include "reports/other/provider_frame.h"
#include "shell/context/window_rights.h"
#include "shell/context/working_context.h"

namespace reports {

namespace {

const QString kHoursPrefix = QStringLiteral("rTMH");

QString DayColumn(int day)
{
    return QStringLiteral("c%1").arg(day);
}

} // namespace

cls_RptTeachersMH::cls_RptTeachersMH(shell::WorkingContext &context, report::ReportHost &host,
                                     QString dataDir)
    : FramedProvider(context, host, std::move(dataDir), kHoursPrefix, 6)
{
}

QString cls_RptTeachersMH::CacheName()
{
    return ProviderCacheName(kHoursPrefix, kMonthHoursCode);
}

void cls_RptTeachersMH::ResetRun()
{
    rowNo_ = 0;
    grandTotal_ = 0;
    firstLine_ = true;
}

QString cls_RptTeachersMH::PeriodText() const
{
    return QStringLiteral("Περίοδος: ") + MonthAbbrev(mFilterArray[0]) + QLatin1Char(' ') +
           FieldText(mFilterArray[1]);
}

bool cls_RptTeachersMH::BeforeOutput()
{
    // The two-week timetable and the pay term as the company and the context have them now,
    // whichever windows were opened before.
    engine_ = pay::WorkingEngineContext(context_);
    // mayStore_ holds only when the second character of the rights text is "t"; a text shorter
    // than two characters gives no right to store.
    const QString rights = shell::GetUserRights(context_, QStringLiteral("frmTeachersHours"));
    mayStore_ = rights.mid(1, 1) == QLatin1String("t");
    return true;
}

void cls_RptTeachersMH::CacheNextPage()
{
    if (mEngine->StopRequested())
        return;
    BeginPage();
    // Reset for each page, so the weekday row heads every page that has a contract line; a page
    // without one gets none.
    firstLine_ = true;
    while (!mRst->Eof() && !PageFull()) {
        // A contract that FillMonthHours rejects gets no line and no number, but the cursor still
        // moves on.
        if (FillMonthHours()) {
            if (firstLine_) {
                PrintWeekdayRow();
                firstLine_ = false;
            }
            ++rowNo_;
            const auto field = [&](const char *name) {
                return mRst->Field(QStringLiteral("TeachersMaster.") + QLatin1String(name));
            };
            std::vector<DocumentCell> cells{
                {QStringLiteral("wAA"), rowNo_, DocumentCell::Kind::Number},
                {QStringLiteral("RegNo"), field("RegNo")},
                {QStringLiteral("SurName"), field("SurName")},
                {QStringLiteral("Name"), field("Name")},
                {QStringLiteral("FathersName"), field("FathersName")}};
            double sum = 0;
            // All 31 day columns are written for every month. Days without hours, including days
            // past the month's end, print "--" and add 0.
            for (int day = 1; day <= 31; ++day) {
                const double hours = dayHours_[std::size_t(day - 1)];
                cells.push_back(
                    {DayColumn(day), hours == 0 ? QStringLiteral("--") : PlainNumber(hours)});
                sum = ComputeDouble(sum, QStringLiteral("+"), hours);
            }
            cells.push_back({QStringLiteral("cSum"), sum, DocumentCell::Kind::Number});
            Append(QStringLiteral("D1"), cells);
            grandTotal_ = ComputeDouble(grandTotal_, QStringLiteral("+"), sum);
        }
        mRst->MoveNext();
    }
    // The grand total is written once, on the page that reaches the end of data; rowNo_ and
    // grandTotal_ run across pages until ResetRun zeroes them.
    if (mRst->Eof())
        Append(QStringLiteral("T1"),
               {{QStringLiteral("cSum"), grandTotal_, DocumentCell::Kind::Number}});
    mEngine->SetEndOfData(mRst->Eof());
}

void cls_RptTeachersMH::PrintWeekdayRow()
{
    std::vector<DocumentCell> cells;
    for (int day = 1; day <= 31; ++day)
        cells.push_back({DayColumn(day), weekdayLetters_[std::size_t(day - 1)]});
    Append(QStringLiteral("D1"), cells);
}

db::Recordset cls_RptTeachersMH::StoredRows(std::int64_t relationId)
{
    return context_.AppDatabase.Query(
        QStringLiteral("SELECT * FROM TeachersPayHours WHERE TeacherRelationId = ? AND "
                       "PayMonth = ? AND PayYear = ? ORDER BY PayDate"),
        {static_cast<long long>(relationId), mFilterArray[0], mFilterArray[1]});
}

void cls_RptTeachersMH::AddUpStored(db::Recordset &rows)
{
    for (; !rows.Eof(); rows.MoveNext()) {
        const db::Value date = rows.Field(QStringLiteral("PayDate"));
        const std::optional<QDate> day = DateValue(date);
        // A row whose PayDate does not read as a date is skipped.
        if (!day)
            continue;
        const std::size_t index = std::size_t(day->day() - 1);
        weekdayLetters_[index] = WeekdayNameOf(date).left(2);
        // The five fields PayHours0 to PayHours4 add into the date's day, and several rows on one
        // date add up as well; null and zero fields are passed over.
        for (int slot = 0; slot < 5; ++slot) {
            const db::Value hours = rows.Field(QStringLiteral("PayHours%1").arg(slot));
            if (!hours.isNull() && NumericValue(hours).value_or(0) != 0)
                dayHours_[index] =
                    ComputeDouble(db::Value(dayHours_[index]), QStringLiteral("+"), hours);
        }
    }
}

bool cls_RptTeachersMH::FillMonthHours()
{
    // Cleared for each contract, so one contract's hours never add to the next one's.
    dayHours_.fill(0);
    const std::int64_t relationId = mRst->Field(QStringLiteral("TeachersRelations.Id")).toInt();
    db::Recordset stored = StoredRows(relationId);
    // Stored rows win: the contract prints them even when they sum to 0, and nothing is generated.
    if (!stored.Eof()) {
        AddUpStored(stored);
        return true;
    }
    const std::optional<double> month = NumericValue(mFilterArray[0]);
    const std::optional<double> year = NumericValue(mFilterArray[1]);
    const QDate monthStart = month && year ? QDate(int(*year), int(*month), 1) : QDate();
    // A month or year that is missing, non-numeric or out of range, such as month 13, gives an
    // invalid date and drops the contract.
    if (!monthStart.isValid())
        return false;
    // The first of the next month less one day: month 4 ends on day 30, and month 2 on day 28 or
    // 29.
    const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
    // A contract without an end date is open: it runs to the month's last day.
    const std::optional<QDate> endDate =
        DateValue(mRst->Field(QStringLiteral("TeachersRelations.EndDate")));
    if (endDate && *endDate < monthStart)
        return false;
    const std::optional<QDate> startDate =
        DateValue(mRst->Field(QStringLiteral("TeachersRelations.StartDate")));
    // The range is clipped to the month. A contract starting on day 10 starts there, and one
    // ending before the month's end stops there; a start after the month gives start > end.
    const QDate start = startDate && *startDate > monthStart ? *startDate : monthStart;
    const QDate end = endDate && *endDate < monthEnd ? *endDate : monthEnd;
    if (start > end)
        return false;
    GenerateHours(relationId, start, end);
    return true;
}

void cls_RptTeachersMH::GenerateHours(std::int64_t relationId, const QDate &start, const QDate &end)
{
    db::Database &database = context_.AppDatabase;
    // Without a timetable there is nothing to generate: the contract prints without hours.
    if (database
            .Scalar(QStringLiteral("SELECT COUNT(*) FROM TeachersWorkingHours "
                                   "WHERE TeacherRelationId = ?"),
                    {static_cast<long long>(relationId)})
            .toInt() == 0)
        return;
    pay::WeekTimetable week1{};
    pay::WeekTimetable week2{};
    pay::LoadWeeklyTimetable(database, engine_.TwoWeekTimetable, relationId, week1, week2, true);
    int weekNo = 1;
    // lastLine starts at -1, so the in-memory loop below adds nothing unless BuildDayLines raises
    // it.
    int lastLine = -1;
    pay::DayLines lines;
    pay::BuildDayLines(database, relationId, start, end, weekNo, lastLine, engine_.TwoWeekTimetable,
                       lines, week1, week2, false);
    if (mayStore_) {
        // The test and the store in one write transaction: a second workstation waits, then
        // finds the month stored. The hours follow the timetable: no record of the clerk's.
        const db::Bookkeeping keeping(database);
        db::Transaction store(database);
        db::Recordset stored = StoredRows(relationId);
        if (stored.Eof())
            pay::SaveDayHours(database, engine_, relationId, lines, lastLine, false, false);
        store.Commit();
        // Reading back after the commit prints exactly the stored hours, also when the save was
        // skipped because rows already existed.
        db::Recordset rows = StoredRows(relationId);
        AddUpStored(rows);
        return;
    }
    // Without the right to store, the lines up to lastLine are summed in memory as AddUpStored
    // sums stored rows: five hour slots per line, with undated lines skipped.
    for (int i = 0; i <= lastLine && i < int(lines.size()); ++i) {
        const pay::DayLine &line = lines[std::size_t(i)];
        const QDate day = pay::DayLineDate(line);
        if (!day.isValid())
            continue;
        const std::size_t index = std::size_t(day.day() - 1);
        weekdayLetters_[index] = WeekdayNameOf(db::Value(day)).left(2);
        for (int slot = 0; slot < 5; ++slot) {
            const double hours = pay::DayLineNumber(line[std::size_t(pay::line::HoursOf(slot))]);
            if (hours != 0)
                dayHours_[index] = ComputeDouble(dayHours_[index], QStringLiteral("+"), hours);
        }
    }
}

} // namespace reports
