/*
 * Tests the month hours sheet cls_RptTeachersMH, run over a company's hourly contracts for a month
 * and year held in filter slots 0 and 1. Pages are recorded through RecordingLayout. D1 lines hold
 * the weekday letters and each contract's day columns, and T1 holds the totals. For a month
 * without stored day rows, the run fills weekdays from the contract's timetable and, when the user
 * may edit, stores a TeachersPayHours row per day. The tests check printed days, stored counts,
 * the kept pay term, two-week timetables, a stopped run and a preview.
 */
#include "payslip_fixture.h"

#include "platform/report/report_preview.h"
#include "reports/other/month_hours.h"
#include "reports/other/provider_frame.h"
#include "shell/main_window.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/window_grab.h"

#include <QMdiSubWindow>
#include <QScrollBar>

#include <map>

namespace payslipstest {

namespace {

const QString kHoursTitle = QStringLiteral("Ώρες Μήνα");

// The hourly contracts of the company, as the report window selects them.
reports::RowSelection HourlyContracts(std::int64_t companyId)
{
    return {
        QStringLiteral("SELECT TeachersMaster.*, TeachersRelations.*, Companies.* FROM Companies "
                       "JOIN TeachersRelations ON TeachersRelations.CompanyId = Companies.Id "
                       "JOIN TeachersMaster ON TeachersMaster.ID = TeachersRelations.MasterId "
                       "WHERE Companies.Id = ? AND TeachersRelations.PayWay = 1 AND "
                       "TeachersRelations.EnabledRelation <> 0 ORDER BY TeachersRelations.Id"),
        {static_cast<long long>(companyId)}};
}

reports::ReportFilters MonthFilters(int month, int year)
{
    reports::ReportFilters filters = reports::EmptyFilters();
    filters[0] = month;
    filters[1] = year;
    return filters;
}

// The texts of the day columns of a D1 line: index 0 is day 1.
QStringList DayTexts(const Line &line)
{
    return line.texts.mid(5, 31);
}

} // namespace

class MonthHoursTest : public PayslipTest {
public:
    // Contract 3 of the fixture school is the hourly contract that the tests change.
    std::int64_t Hourly() const { return school().contracts[3].id; }
    // The first slot's hours of the weekday-1 timetable row; the test expects every generated
    // weekday to show this value.
    double DayHours() const
    {
        return db()
            .Scalar(QStringLiteral("SELECT WorkingHours0 FROM TeachersWorkingHours WHERE "
                                   "TeacherRelationId = ? AND WorkingOrderNo = 1"),
                    {static_cast<long long>(Hourly())})
            .toDouble();
    }
    // Counts the contract's stored day rows for a month, whatever their pay term.
    int StoredDays(int month, int year) const
    {
        return int(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM TeachersPayHours WHERE "
                                              "TeacherRelationId = ? AND PayMonth = ? AND "
                                              "PayYear = ?"),
                               {static_cast<long long>(Hourly()), month, year})
                       .toInt());
    }
    std::vector<Page> RunSheet(int month, int year)
    {
        std::vector<Page> pages;
        reports::cls_RptTeachersMH sheet(context(), host, QStringLiteral(RAVELT_DATA_DIR));
        sheet.SetPageLayout(std::make_unique<RecordingLayout>(pages));
        outcome = sheet.Main(reports::kMonthHoursCode, kHoursTitle,
                             HourlyContracts(school().company), 2, MonthFilters(month, year));
        return pages;
    }
    static std::vector<Line> Lines(const std::vector<Page> &pages, const QString &key)
    {
        std::vector<Line> lines;
        for (const Page &page : pages)
            for (const Line &line : page)
                if (line.key == key)
                    lines.push_back(line);
        return lines;
    }
    // Stores one day row under pay term 3 with hours in the first two slots. The sheet shows their
    // sum, so 2 and 0.5 read 2,5.
    void Store(const char *date, double hours0, double hours1 = 0)
    {
        const QDate day = QDate::fromString(QString::fromLatin1(date), Qt::ISODate);
        db().Execute(QStringLiteral("INSERT INTO TeachersPayHours (TeacherRelationId, PayDate, "
                                    "PayMonth, PayYear, PayHours0, PayHours1, PayTermId) "
                                    "VALUES (?, ?, ?, ?, ?, ?, 3)"),
                     {static_cast<long long>(Hourly()), db::Value(day), day.month(), day.year(),
                      hours0, hours1});
    }
};

TEST_F(MonthHoursTest, DaysOfTheMonth)
{
    struct Case {
        const char *name;
        std::function<void(MonthHoursTest &)> setUp;
        int month;
        int year;
        bool printed;
        std::map<int, QString> days; // day -> text of stored hours
        int generatedTo;             // days 1 to this take the timetable (weekdays only)
        int stored;                  // day rows of the month after the run
        const char *told;            // the one message, or ""
    };
    const Case cases[] = {
        {"StoredHoursAreRead",
         [](MonthHoursTest &t) {
             // Stored rows are read as they are, and the other days of the month are neither
             // generated nor stored.
             t.Store("2021-03-02", 4);
             t.Store("2021-03-03", 2, 0.5);
         },
         3,
         2021,
         true,
         {{2, QStringLiteral("4")}, {3, QStringLiteral("2,5")}},
         0,
         2,
         ""},
        {"EndsOnTheTenth",
         [](MonthHoursTest &t) {
             // A contract ending on 10 March gets days 1 to 10: ten rows are stored, with the
             // timetable shown only on weekdays.
             t.db().Execute(QStringLiteral("UPDATE TeachersRelations SET EndDate = '2021-03-10' "
                                           "WHERE Id = ?"),
                            {static_cast<long long>(t.Hourly())});
         },
         3,
         2021,
         true,
         {},
         10,
         10,
         ""},
        {"OpenContractGenerated", [](MonthHoursTest &) {}, 3, 2021, true, {}, 31, 31, ""},
        {"NoTimetableStoresNothing",
         [](MonthHoursTest &t) {
             // Without timetable rows the contract still prints, every day shows --, and nothing
             // is stored.
             t.db().Execute(
                 QStringLiteral("DELETE FROM TeachersWorkingHours WHERE TeacherRelationId = ?"),
                 {static_cast<long long>(t.Hourly())});
         },
         3,
         2021,
         true,
         {},
         0,
         0,
         ""},
        {"EndedLastMonth",
         [](MonthHoursTest &t) {
             // A contract that ended in February gets no D1 row, though the totals line is still
             // there.
             t.db().Execute(QStringLiteral("UPDATE TeachersRelations SET EndDate = '2021-02-20' "
                                           "WHERE Id = ?"),
                            {static_cast<long long>(t.Hourly())});
         },
         3,
         2021,
         false,
         {},
         0,
         0,
         ""},
        {"NoEditRightPrintsUnstored",
         [](MonthHoursTest &t) {
             // UserEdit 0 on frmTeachersHours still prints the generated days but stores none of
             // them.
             t.db().Execute(QStringLiteral("INSERT INTO UsersAuthorities (Userid, UserObject, "
                                           "UserUse, UserNew, UserEdit, UserDelete) VALUES (1, "
                                           "'frmTeachersHours', -1, -1, 0, -1)"));
         },
         3,
         2021,
         true,
         {},
         31,
         0,
         ""},
        {"FailedStoreLeavesNoRow",
         [](MonthHoursTest &t) {
             // A trigger aborts the insert of 5 March. The run fails with one message, and none of
             // the month's rows remain, including those for the days before it.
             t.db().Execute(QStringLiteral(
                 "CREATE TEMP TRIGGER fail_day BEFORE INSERT ON TeachersPayHours "
                 "WHEN NEW.PayDate LIKE '2021-03-05%' BEGIN SELECT RAISE(ABORT, 'δίσκος'); END"));
         },
         3,
         2021,
         false,
         {},
         0,
         0,
         "Η εκτύπωση σταμάτησε από σφάλμα"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db::Transaction change(db());
        host.messages.clear();
        c.setUp(*this);
        const std::vector<Page> pages = RunSheet(c.month, c.year);
        // Dropped right after the run so the trigger touches only that run.
        db().Execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.fail_day"));
        EXPECT_EQ(StoredDays(c.month, c.year), c.stored);
        if (*c.told) {
            ASSERT_EQ(host.messages.size(), 1);
            EXPECT_TRUE(host.messages[0].contains(QString::fromUtf8(c.told)))
                << Text(host.messages);
            EXPECT_EQ(outcome, reports::RunOutcome::Failed);
            continue;
        }
        EXPECT_TRUE(host.messages.isEmpty()) << Text(host.messages);
        ASSERT_FALSE(pages.empty());
        // The first page must carry the period line for March 2021.
        EXPECT_NE(std::find_if(pages[0].begin(), pages[0].end(),
                               [](const Line &line) {
                                   return line.Joined() ==
                                          QStringLiteral("PH52|Περίοδος: Μαρ 2021");
                               }),
                  pages[0].end())
            << Text(Joined(pages[0]));
        std::vector<Line> rows = Lines(pages, QStringLiteral("D1"));
        const std::vector<Line> totals = Lines(pages, QStringLiteral("T1"));
        // There is exactly one T1 line, whether or not a contract printed.
        ASSERT_EQ(totals.size(), 1u);
        if (!c.printed) {
            EXPECT_TRUE(rows.empty());
            continue;
        }
        ASSERT_EQ(rows.size(), 2u); // the weekday letters, then the contract
        const Line &contract = rows[1];
        EXPECT_EQ(contract.texts[0], QStringLiteral("1"));
        const QStringList days = DayTexts(contract);
        // The timetable hours as the sheet prints them, with a decimal comma.
        const QString timetable =
            QString::number(DayHours()).replace(QLatin1Char('.'), QLatin1Char(','));
        double sum = 0;
        // Builds each day's expected text: stored hours first, then the timetable value for
        // generated weekdays, and -- otherwise. March 2021 begins on a Monday, so 6 and 7 March
        // are the first weekend.
        for (int day = 1; day <= 31; ++day) {
            const QDate date(c.year, c.month, 1);
            QString text = QStringLiteral("--");
            if (c.days.count(day))
                text = c.days.at(day);
            else if (day <= c.generatedTo && date.addDays(day - 1).dayOfWeek() <= 5)
                text = timetable;
            EXPECT_EQ(days[day - 1], text) << "day " << day;
            if (text != QStringLiteral("--"))
                sum += QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        }
        // Both the contract's last text and the totals line carry the sum of the printed days.
        EXPECT_DOUBLE_EQ(contract.texts.last().toDouble(), sum);
        EXPECT_DOUBLE_EQ(totals[0].texts.last().toDouble(), sum);
        // The weekday letters of the days read.
        const QStringList letters = DayTexts(rows[0]);
        // Day 2, 2 March 2021, is a Tuesday; the letters are checked only when days were stored or
        // generated.
        if (c.stored > 0 || c.generatedTo > 0) {
            EXPECT_EQ(letters[1], QStringLiteral("Τρ"));
        }
    }
}

TEST_F(MonthHoursTest, StoredOnceAndKeepsThePayTerm)
{
    db::Transaction change(db());
    db().Execute(QStringLiteral("UPDATE TeachersRelations SET EndDate = '2021-03-10' WHERE Id = ?"),
                 {static_cast<long long>(Hourly())});
    // The first run stores the ten days under pay term 7. The second run, under term 8, must add
    // no rows and change no term.
    context().CurrentPayTermId = 7;
    RunSheet(3, 2021);
    context().CurrentPayTermId = 8;
    RunSheet(3, 2021);
    EXPECT_EQ(StoredDays(3, 2021), 10);
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM TeachersPayHours WHERE "
                                         "TeacherRelationId = ? AND PayTermId = 7"),
                          {static_cast<long long>(Hourly())})
                  .toInt(),
              10);
    // Reset so the context no longer carries term 8.
    context().CurrentPayTermId = 0;
}

// A company that keeps a two-week timetable, whichever windows were opened: September 2021
// begins on a Wednesday.
TEST_F(MonthHoursTest, TwoWeekCompany)
{
    db::Transaction change(db());
    // With the context flag off, the two-week timetable here can only come from ProgramHours -1 on
    // the company.
    context().TwoWeekTimetable = false;
    db().Execute(QStringLiteral("UPDATE Companies SET ProgramHours = -1 WHERE Id = ?"),
                 {static_cast<long long>(school().company)});
    // Week 2 copies each week 1 row with one hour in slot 0 and no type in the other slots, so
    // week-2 weekdays show 1.
    db().Execute(
        QStringLiteral("INSERT INTO TeachersWorkingHours (TeacherRelationId, WorkingWeek, "
                       "WorkingOrderNo, WorkingSumHours, WorkingTypeId0, WorkingHours0, "
                       "WorkingTypeId1, WorkingTypeId2, WorkingTypeId3, WorkingTypeId4) "
                       "SELECT TeacherRelationId, 2, WorkingOrderNo, 1, 1, 1, 0, 0, 0, 0 "
                       "FROM TeachersWorkingHours WHERE TeacherRelationId = ? AND WorkingWeek = 1"),
        {static_cast<long long>(Hourly())});
    const std::vector<Page> pages = RunSheet(9, 2021);
    ASSERT_TRUE(host.messages.isEmpty()) << Text(host.messages);
    std::vector<int> weeks;
    for (db::Recordset rows = db().Query(
             QStringLiteral("SELECT PayWeek FROM TeachersPayHours WHERE TeacherRelationId = ? "
                            "AND PayMonth = 9 AND PayYear = 2021 ORDER BY PayDate"),
             {static_cast<long long>(Hourly())});
         !rows.Eof(); rows.MoveNext())
        weeks.push_back(int(rows.Field(0).toInt()));
    // One stored row is expected for each day of September.
    ASSERT_EQ(weeks.size(), 30u);
    for (int day = 1; day <= 30; ++day) {
        // Weeks switch on Mondays. 1 to 5 September (Wednesday to Sunday) are week 1, then 6 to 12
        // are week 2, 13 to 19 week 1, 20 to 26 week 2, and 27 to 30 week 1.
        const int expected = day <= 5 ? 1 : day <= 12 ? 2 : day <= 19 ? 1 : day <= 26 ? 2 : 1;
        EXPECT_EQ(weeks[std::size_t(day - 1)], expected) << "day " << day;
    }
    const std::vector<Line> rows = Lines(pages, QStringLiteral("D1"));
    ASSERT_EQ(rows.size(), 2u);
    const QStringList days = DayTexts(rows[1]);
    EXPECT_EQ(days[5], QStringLiteral("1"));  // Monday 6th, week 2
    EXPECT_NE(days[12], QStringLiteral("1")); // Monday 13th, week 1
    EXPECT_NE(days[12], QStringLiteral("--"));
}

// A stop in the engine's progress box ends the run with nothing shown and nothing stored.
TEST_F(MonthHoursTest, StoppedRunShowsAndStoresNothing)
{
    db::Transaction change(db());
    host.stopAtPages = 0;
    RunSheet(3, 2021);
    host.stopAtPages = -1;
    EXPECT_TRUE(host.windows.empty());
    EXPECT_EQ(StoredDays(3, 2021), 0);
}

class MonthHoursWindowTest : public shelltest::MdiTest {};

// The sheet previewed ("Οθόνη") among the main window's windows.
TEST_F(MonthHoursWindowTest, PreviewGrab)
{
    // A generated company with data for the given month, then given an address and phone so the
    // sheet's header has values.
    synthetic::SyntheticCompany school(db(), {10, 2021, 2021});
    context.CurrentCompanyId = int(school.company);
    db().Execute(QStringLiteral("UPDATE Companies SET Address = 'Σόλωνος 10', "
                                "Phone0 = '2101234567' WHERE Id = ?"),
                 {static_cast<long long>(school.company)});
    shell::frmMdi &mdi = Open();
    // A fixed window size for the grabs.
    mdi.resize(1200, 800);
    reports::cls_RptTeachersMH sheet(context, mdi.ReportHost(), QStringLiteral(RAVELT_DATA_DIR));
    ASSERT_EQ(sheet.Main(reports::kMonthHoursCode, QStringLiteral("Ώρες Εργασίας Μήνα"),
                         HourlyContracts(school.company), 2, MonthFilters(3, 2021)),
              reports::RunOutcome::Done);
    auto *preview = mdi.findChild<report::frmReportPreview *>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Pages().PageCount(), 1);
    if (auto *frame = qobject_cast<QMdiSubWindow *>(preview->parentWidget()))
        frame->showMaximized();
    // The grabs run only when wanted; the checks above run either way.
    if (!fixtures::GrabsWanted())
        return;
    EXPECT_TRUE(fixtures::GrabWindow(&mdi, QStringLiteral("month_hours_preview")));
    // Scrolls every horizontal bar of the preview to its end for a second grab of the right side.
    for (QScrollBar *bar : preview->findChildren<QScrollBar *>())
        if (bar->orientation() == Qt::Horizontal)
            bar->setValue(bar->maximum());
    EXPECT_TRUE(fixtures::GrabWindow(&mdi, QStringLiteral("month_hours_preview_right")));
}

} // namespace payslipstest
