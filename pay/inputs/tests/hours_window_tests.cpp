/*
 * Drives the hours-entry window as a clerk would. The window opens from a menu entry, an employee
 * is chosen from the selection list, and a period card takes start and end dates and a week.
 * Compute then builds one grid line per day, from the contract's weekly timetable or from day
 * hours already stored, and Save writes the lines to TeachersPayHours. The fixture adds an hourly
 * contract type, one employee and a work type of amount 0, and its helpers reopen the window, set
 * a period and reach the grid's model. Tests cover default and refused periods, rounding to two
 * decimals, two-week timetables, failed or held saves, rights, the clear and rewrite commands, and
 * contract or employee choices under another workstation's hold.
 */
#include "pay/inputs/frm_teachers_hours.h"
#include "shell/controls/array_grid.h"
#include "shell/controls/date_box.h"
#include "shell/controls/record_list.h"
#include "testing/held_elsewhere.h"
#include "testing/shell/shell_test_support.h"
#include "testing/window_grab.h"
#include "windows_fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace inputstest;
namespace line = pay::line;

namespace {

// The menu entry that opens the hours window. It stays disabled while the window is open and
// enabled again once it closes.
const QString kEntry = QStringLiteral("mnuPay_1");

class HoursWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        type = AddContractType(db(), QStringLiteral("Ωρομίσθιοι"));
        employee = AddEmployee(db(), QStringLiteral("Αλεξίου"), QStringLiteral("7"));
        AddWorkType(db(), QStringLiteral("ΔΙΔ"), 0);
    }

    payinputs::frmTeachersHours *OpenHours()
    {
        // Returns null when the menu does not open a window of this class. Callers assert on that
        // before using Hours().
        return qobject_cast<payinputs::frmTeachersHours *>(
            OpenFromMenu(kEntry, QStringLiteral("frmTeachersHours")));
    }

    // The window opened afresh on the employee's period, no day hours stored: a table's next case.
    bool OpenAfresh()
    {
        // Day hours of earlier cases are deleted and the shell is reset before the window opens
        // again. So each table case starts with no stored days and a fresh window.
        db().Execute(QStringLiteral("DELETE FROM TeachersPayHours"));
        mdi.reset();
        if (!OpenHours())
            return false;
        // After ListAndSelect the window is on the period card of the listed employee, in edit
        // mode.
        ListAndSelect();
        return true;
    }

    shell::DateBox *StartDate() { return shelltest::Find<shell::DateBox>(window, "mhStartDate"); }
    shell::DateBox *EndDate() { return shelltest::Find<shell::DateBox>(window, "mhEndDate"); }

    // Builds the days of a period (the week list at `week`).
    void Compute(const QDate &from, const QDate &to, int week = 1)
    {
        // The dates are set before the week and before the click, because Compute reads them when
        // it builds the days. The week combo lists week 1 first, hence week - 1.
        StartDate()->SetDate(from);
        EndDate()->SetDate(to);
        shelltest::Find<QComboBox>(window, "cmbWeek")->setCurrentIndex(week - 1);
        Click(QStringLiteral("cmdCompute"));
    }

    payinputs::frmTeachersHours &Hours()
    {
        // Assumes `window` holds a frmTeachersHours. Use only after OpenHours has succeeded.
        return *qobject_cast<payinputs::frmTeachersHours *>(window);
    }
    shell::ArrayGridModel &Grid() { return Hours().DayGrid().Model(); }

    std::int64_t type = 0;
    Employee employee;
};

TEST_F(HoursWindowTest, DefaultPeriodAndItsRefusal)
{
    struct Case {
        QDate start, end, workDate;
        QString expectedStart, expectedEnd;
    };
    // Both cases follow HoursPeriodDefault: 10 to 25 March for a contract started that month, and
    // 1 to 20 March for one that ended on the 20th. The card shows dates as dd/MM/yyyy.
    const Case cases[] = {
        {QDate(2025, 3, 10), {}, QDate(2025, 3, 25), "10/03/2025", "25/03/2025"},
        {QDate(2024, 9, 1), QDate(2025, 3, 20), QDate(2025, 3, 25), "01/03/2025", "20/03/2025"},
    };
    for (const Case &c : cases) {
        // Only one contract per case, so the card picks that one's dates.
        db().Execute(QStringLiteral("DELETE FROM TeachersRelations"));
        AddHourlyContract(db(), employee, type, c.start, c.end);
        context.WorkDate = c.workDate;
        ASSERT_NE(OpenHours(), nullptr);
        ListAndSelect();
        EXPECT_TRUE(Hours().HoursEditMode());
        EXPECT_EQ(StartDate()->text(), c.expectedStart);
        EXPECT_EQ(EndDate()->text(), c.expectedEnd);
        // The window is closed so that the next case opens it again with the new work date.
        mdi.reset();
    }

    // The 25th to the 5th of the next month is refused, the focus on the start.
    ASSERT_NE(OpenHours(), nullptr);
    ListAndSelect();
    answers.Clear();
    // A period running into the next month is refused. A warning comes up, the start date takes
    // the focus and stays enabled, and no grid is shown.
    Compute(QDate(2025, 3, 25), QDate(2025, 4, 5));
    ASSERT_EQ(MessageTexts(),
              QStringList{QStringLiteral("Λανθασμένη Ημ/νία Ενημέρωσης! Παρακαλώ διορθώστε ...")});
    EXPECT_EQ(answers.messages()[0].title, QStringLiteral("Ενημέρωση Ωρών"));
    EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Warning);
    EXPECT_TRUE(StartDate()->hasFocus());
    EXPECT_FALSE(shelltest::Find<QTableView>(window, "tdbgHours")->isVisible());
    EXPECT_TRUE(StartDate()->isEnabled());
}

TEST_F(HoursWindowTest, AMonthIsBuiltFromTheTimetableSavedAndSavedAgain)
{
    const std::int64_t contract = AddHourlyContract(db(), employee, type, QDate(2024, 9, 1));
    AddWeek(db(), contract, 1, OfficeWeek(2, 10));
    context.WorkDate = QDate(2025, 4, 30);
    ASSERT_NE(OpenHours(), nullptr);
    // The open window disables its own entry but not the other pay entry, which opens the loans
    // window used below.
    EXPECT_FALSE(mdi->MenuEntry(kEntry)->isEnabled());
    EXPECT_TRUE(mdi->MenuEntry(QStringLiteral("mnuPay_0"))->isEnabled());
    mdi->MenuEntry(QStringLiteral("mnuPay_0"))->trigger();
    QApplication::processEvents();
    QWidget *loans = mdi->ChildWindow(QStringLiteral("frmTeachersLoans"))->parentWidget();
    ListAndSelect();
    // The period card holds the other windows and the three menus.
    EXPECT_FALSE(mdi->Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());
    EXPECT_FALSE(loans->isEnabled());
    Compute(QDate(2025, 4, 1), QDate(2025, 4, 30));

    // One line for each of April's 30 days. Days built from the timetable and not yet stored show
    // in blue.
    ASSERT_EQ(Grid().RowCount(), 30);
    EXPECT_EQ(Grid().index(0, line::Date).data().toString(), QStringLiteral("01/04/2025 Τρίτη"));
    EXPECT_EQ(Grid().index(0, line::HoursOf(0)).data().toString(), QStringLiteral("2,00"));
    EXPECT_EQ(Grid().index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
    EXPECT_EQ(shelltest::Find<QLabel>(window, "lbHoursSum")->text(),
              QStringLiteral("Σύνολο Ωρών: 44")); // 22 working days of 2 hours
    Click(QStringLiteral("cmdSave"));
    EXPECT_FALSE(Hours().HoursEditMode());
    EXPECT_TRUE(mdi->Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());
    EXPECT_TRUE(loans->isEnabled());
    // Every one of the 30 days is written, each with PayChangeByUser nonzero.
    const QString count = QStringLiteral("SELECT COUNT(*) FROM TeachersPayHours WHERE "
                                         "TeacherRelationId = ? AND PayChangeByUser <> 0");
    EXPECT_EQ(CountRows(db(), count, {fixturerows::Id(contract)}), 30);

    // Built again, the stored days show black; a change is saved over them.
    Click(QStringLiteral("cmdSelect"));
    Compute(QDate(2025, 4, 1), QDate(2025, 4, 30));
    ASSERT_EQ(Grid().RowCount(), 30);
    EXPECT_FALSE(Grid().index(0, 0).data(Qt::ForegroundRole).isValid());
    // Row 1 is 2 April. The second save replaces that day rather than adding rows, so the count
    // stays 30 and PayHours0 becomes 3.
    EXPECT_TRUE(Grid().setData(Grid().index(1, line::HoursOf(0)), QStringLiteral("3")));
    Click(QStringLiteral("cmdSave"));
    EXPECT_EQ(CountRows(db(), QStringLiteral("SELECT COUNT(*) FROM TeachersPayHours")), 30);
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT PayHours0 FROM TeachersPayHours WHERE "
                                         "PayDate = '2025-04-02'"))
                  .toDouble(),
              3);
}

// A slot's hours and hourly amount keep what their cells show: typed into the grid's own editor,
// or taken from a timetable with more decimals, they are stored as shown.
TEST_F(HoursWindowTest, HoursAndAmountsAreKeptAndStoredAsTheyShow)
{
    const std::int64_t contract = AddHourlyContract(db(), employee, type, QDate(2024, 9, 1));
    // Timetable values with three decimals. Each case below sits exactly on half a hundredth, so
    // every one rounds upward.
    AddWeek(db(), contract, 1, OfficeWeek(2.125, 9.995));
    context.WorkDate = QDate(2025, 4, 30);
    ASSERT_NE(OpenHours(), nullptr);
    ListAndSelect();
    Compute(QDate(2025, 4, 1), QDate(2025, 4, 30));
    ASSERT_EQ(Grid().RowCount(), 30);
    struct Case {
        const char *name;
        int row, column;
        const char *typed; // nothing: as the timetable gave it
        const char *shown;
        const char *kept; // the line's text of a typed cell
        double stored;
    };
    const Case cases[] = {
        {"hours typed", 0, line::HoursOf(0), "7,125", "7,13", "7,13", 7.13},
        {"an hourly amount typed", 0, line::AmountOf(0), "12,345", "12,35", "12,35", 12.35},
        {"half a hundredth of an hour typed", 1, line::HoursOf(0), "0,005", "0,01", "0,01", 0.01},
        {"an hourly amount typed, 4,015", 1, line::AmountOf(0), "4,015", "4,02", "4,02", 4.02},
        {"hours of the timetable", 2, line::HoursOf(0), nullptr, "2,13", nullptr, 2.13},
        {"an hourly amount of the timetable", 2, line::AmountOf(0), nullptr, "10,00", nullptr,
         10.0},
    };
    auto *grid = shelltest::Find<QTableView>(window, "tdbgHours");
    for (const Case &c : cases) {
        // Cases without typed text check values that came from the timetable, so they are not
        // typed.
        if (!c.typed)
            continue;
        SCOPED_TRACE(c.name);
        // The text goes through the grid's own editor and is committed with Tab. Flushing the
        // deferred deletes removes the closed editor before the line is read.
        ASSERT_TRUE(shelltest::TypeIntoCell(*grid, Grid().index(c.row, c.column),
                                            QString::fromLatin1(c.typed), Qt::Key_Tab));
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Hours().DayGrid().Lines()[std::size_t(c.row)][c.column],
                  QString::fromLatin1(c.kept));
    }
    // All six cells show two decimals, the typed ones as well as those from the timetable.
    for (const Case &c : cases)
        EXPECT_EQ(Grid().index(c.row, c.column).data().toString(), QString::fromLatin1(c.shown))
            << c.name;
    Click(QStringLiteral("cmdSave"));
    ASSERT_FALSE(Hours().HoursEditMode()) << answers.Transcript().toStdString();
    for (const Case &c : cases) {
        const QString field =
            c.column == line::HoursOf(0) ? QStringLiteral("PayHours0") : QStringLiteral("PayAmnt0");
        // Rows 0 to 2 are 1 to 3 April, hence the day 1 + row in the stored date.
        EXPECT_EQ(db().Scalar(QStringLiteral("SELECT %1 FROM TeachersPayHours WHERE PayDate = "
                                             "'2025-04-0%2'")
                                  .arg(field)
                                  .arg(1 + c.row))
                      .toDouble(),
                  c.stored)
            << c.name;
    }
}

// A day whose two slots carry more decimals than the grid shows: its total and the period's add
// the hours shown, and the save stores them, whether they came from the timetable or stored days.
TEST_F(HoursWindowTest, ADayOfMoreDecimalsAddsAndStoresWhatItShows)
{
    const std::int64_t contract = AddHourlyContract(db(), employee, type, QDate(2024, 9, 1));
    AddWeek(db(), contract, 1, OfficeWeek(2.125, 9.995));
    // One statement serves both tables. %1 names the table and %2 the column prefix, and it copies
    // slot 0 into slot 1 wherever slot 0 has hours.
    const QString secondSlot = QStringLiteral("UPDATE %1 SET %2TypeId1 = %2TypeId0, %2Hours1 = "
                                              "%2Hours0, %2Amnt1 = %2Amnt0 WHERE %2Hours0 > 0");
    db().Execute(secondSlot.arg(QStringLiteral("TeachersWorkingHours"), QStringLiteral("Working")));
    // The stored sum 4.25 is the exact 2,125 twice. The grid must instead add what it shows, 2,13
    // + 2,13 = 4,26.
    db().Execute(QStringLiteral("UPDATE TeachersWorkingHours SET WorkingSumHours = 4.25 WHERE "
                                "WorkingHours0 > 0"));
    enum class From { Timetable, StoredDays, TimetableWrittenAgain };
    const std::pair<const char *, From> cases[] = {
        {"the timetable", From::Timetable},
        {"stored days", From::StoredDays},
        {"the timetable written again", From::TimetableWrittenAgain},
    };
    const QDate day(2025, 4, 1);
    context.WorkDate = QDate(2025, 4, 30);
    for (const auto &[name, from] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(OpenAfresh());
        // For stored days the timetable is bypassed. A day row is added with the same
        // three-decimal values and then given a second slot.
        if (from == From::StoredDays) {
            AddDayHours(db(), contract, day, Slot{2.125, 9.995});
            db().Execute(secondSlot.arg(QStringLiteral("TeachersPayHours"), QStringLiteral("Pay")));
        }
        Compute(day, day);
        if (from == From::TimetableWrittenAgain) {
            // Entry 2 of the command list rewrites the days from the timetable after a question,
            // answered Yes here.
            answers.Answer(shell::Answer::Yes);
            auto *commands = shelltest::Find<QComboBox>(window, "cmbMoveFromWeeksHours");
            commands->setCurrentIndex(2);
            emit commands->activated(2);
        }
        ASSERT_EQ(Grid().RowCount(), 1);
        EXPECT_EQ(Grid().index(0, line::TotalHours).data().toString(), QStringLiteral("4,26"));
        EXPECT_EQ(shelltest::Find<QLabel>(window, "lbHoursSum")->text(),
                  QStringLiteral("Σύνολο Ωρών: 4,26"));
        Click(QStringLiteral("cmdSave"));
        ASSERT_FALSE(Hours().HoursEditMode()) << answers.Transcript().toStdString();
        db::Recordset stored = db().Query(
            QStringLiteral("SELECT PayHours0, PayHours1, PayAmnt0, PayAmnt1 FROM TeachersPayHours "
                           "WHERE TeacherRelationId = ?"),
            {fixturerows::Id(contract)});
        ASSERT_FALSE(stored.Eof());
        EXPECT_EQ(stored.Field(0).toDouble(), 2.13);
        EXPECT_EQ(stored.Field(1).toDouble(), 2.13);
        EXPECT_EQ(stored.Field(2).toDouble(), 10.0);
        EXPECT_EQ(stored.Field(3).toDouble(), 10.0);
    }
}

TEST_F(HoursWindowTest, TheWeeksOfATwoWeekCompanyTurnOverOnMondays)
{
    // ProgramHours = -1 makes company 1 a two-week company, so the week combo has two entries and
    // is shown.
    db().Execute(QStringLiteral("UPDATE Companies SET ProgramHours = -1 WHERE Id = 1"));
    const std::int64_t contract = AddHourlyContract(db(), employee, type, QDate(2024, 9, 1));
    AddWeek(db(), contract, 1, OfficeWeek(2, 10));
    AddWeek(db(), contract, 2, OfficeWeek(3, 10));
    ASSERT_NE(OpenHours(), nullptr);
    ListAndSelect();
    ASSERT_EQ(shelltest::Find<QComboBox>(window, "cmbWeek")->count(), 2);
    EXPECT_TRUE(shelltest::Find<QComboBox>(window, "cmbWeek")->isVisible());
    // 8 to 22 January is 15 days starting on a Wednesday in week 2. The five days Wednesday to
    // Sunday are week 2, 13 to 19 January is week 1, and 20 to 22 January is week 2 again, which
    // gives 222221111111222.
    Compute(QDate(2025, 1, 8), QDate(2025, 1, 22), 2); // a Wednesday

    const pay::DayLines lines = Hours().DayGrid().Lines();
    ASSERT_EQ(lines.size(), 15u);
    QString weeks;
    for (const pay::DayLine &day : lines)
        weeks += day[line::Week];
    EXPECT_EQ(weeks, QStringLiteral("222221111111222"));
    EXPECT_EQ(lines[0][line::HoursOf(0)], QStringLiteral("3"));  // week 2's Wednesday
    EXPECT_EQ(lines[5][line::HoursOf(0)], QStringLiteral("2"));  // week 1's Monday
    EXPECT_EQ(lines[12][line::HoursOf(0)], QStringLiteral("3")); // week 2's Monday

    // Saved, the planned values come from the week of each day.
    Click(QStringLiteral("cmdSave"));
    // The planned hours stored for 8 January are 3, from week 2's timetable.
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT PayWorkingHours0 FROM TeachersPayHours WHERE "
                                         "PayDate = '2025-01-08'"))
                  .toDouble(),
              3);
}

TEST_F(HoursWindowTest, AFailedSaveStoresNothingAndClosesTheWindow)
{
    const std::int64_t contract = AddHourlyContract(db(), employee, type, QDate(2024, 9, 1));
    AddWeek(db(), contract, 1, OfficeWeek(2, 10));
    ASSERT_NE(OpenHours(), nullptr);
    ListAndSelect();
    Compute(QDate(2025, 1, 1), QDate(2025, 1, 31));
    // The insert for 20 January fails, partway through the month's rows.
    FailInserts(db(), QStringLiteral("TeachersPayHours"),
                QStringLiteral("NEW.PayDate = '2025-01-20'"));
    answers.Clear();
    Click(QStringLiteral("cmdSave"));

    // Nothing is stored, not even the days before the 20th. One message names the save, the window
    // closes, and the menus are enabled again.
    EXPECT_EQ(CountRows(db(), QStringLiteral("SELECT COUNT(*) FROM TeachersPayHours")), 0);
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_TRUE(
        MessageTexts()[0].contains(QStringLiteral("Αποθήκευση Ενημέρωσης Ωρών Εργαζομένου")));
    EXPECT_EQ(mdi->ChildWindow(QStringLiteral("frmTeachersHours")), nullptr);
    EXPECT_TRUE(mdi->MenuEntry(kEntry)->isEnabled());
    EXPECT_TRUE(mdi->Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());
}

TEST_F(HoursWindowTest, ASaveRefusedByAnotherWorkstationsHoldKeepsTheDaysForTheNextSave)
{
    // Expected warning when another workstation's hold stops the save.
    const QString busyText =
        fixtures::BusySaveText(QStringLiteral("οι ώρες του εργαζομένου δεν αποθηκεύτηκαν"));
    const QStringList writer = fixtures::WritersHold();
    const QStringList reader = fixtures::ReadersHold(QStringLiteral("TeachersPayHours"));
    struct Case {
        const char *name;
        bool stored;       // the days saved once before, else new
        QStringList begin; // the other workstation's hold: refused at the start or the commit
    };
    const std::vector<Case> cases = {{"new days, a writer's hold", false, writer},
                                     {"new days, a reader's hold", false, reader},
                                     {"stored days, a writer's hold", true, writer},
                                     {"stored days, a reader's hold", true, reader}};
    const QString typedDay = QStringLiteral("SELECT PayHours0 FROM TeachersPayHours WHERE "
                                            "PayDate = '2025-01-02'");
    const QString rows = QStringLiteral("SELECT COUNT(*) FROM TeachersPayHours");
    const std::int64_t contract = AddHourlyContract(db(), employee, type, QDate(2024, 9, 1));
    AddWeek(db(), contract, 1, OfficeWeek(2, 10));
    // The other workstation's hold outlasts this short wait, not the program's own.
    db().SetBusyTimeout(50);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenAfresh());
        Compute(QDate(2025, 1, 1), QDate(2025, 1, 31));
        // For stored days the month is saved once and built again, so the held save is one over
        // existing rows.
        if (c.stored) {
            Click(QStringLiteral("cmdSave"));
            Click(QStringLiteral("cmdSelect"));
            Compute(QDate(2025, 1, 1), QDate(2025, 1, 31));
        }
        const int stored = CountRows(db(), rows);
        // Row 1 is 2 January. Its typed 3 must not reach the database during the hold but must
        // after it.
        ASSERT_TRUE(Grid().setData(Grid().index(1, line::HoursOf(0)), QStringLiteral("3")));
        const pay::DayLines typed = Hours().DayGrid().Lines();
        answers.Clear();
        {
            // The hold lasts only for the first click on Save.
            fixtures::HeldElsewhere hold(db().path(), c.begin);
            Click(QStringLiteral("cmdSave"));
        }
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages().front().icon, shell::MessageIcon::Warning);
        EXPECT_EQ(answers.messages().front().text, busyText);
        // The refused save leaves the table as it was. The window stays in edit mode with the
        // typed lines, the grid shown and the files menu still disabled.
        EXPECT_EQ(CountRows(db(), rows), stored);
        EXPECT_NE(db().Scalar(typedDay).toDouble(), 3);
        ASSERT_NE(mdi->ChildWindow(QStringLiteral("frmTeachersHours")), nullptr);
        EXPECT_TRUE(Hours().HoursEditMode());
        EXPECT_EQ(Hours().DayGrid().Lines(), typed);
        EXPECT_TRUE(shelltest::Find<QTableView>(window, "tdbgHours")->isVisible());
        EXPECT_FALSE(mdi->Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());

        answers.Clear();
        // Once the hold ends, the same Save goes through without a message and writes all 31 days
        // of January.
        Click(QStringLiteral("cmdSave"));
        EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
        EXPECT_FALSE(Hours().HoursEditMode());
        EXPECT_EQ(CountRows(db(), rows), 31);
        EXPECT_EQ(db().Scalar(typedDay).toDouble(), 3);
    }
}

TEST_F(HoursWindowTest, ClosingTheCardAsksAndTheRightToEditGovernsTheSave)
{
    // The rights given here leave cmdSave disabled.
    Rights(QStringLiteral("frmTeachersHours"), true, false, true);
    const std::int64_t contract = AddHourlyContract(db(), employee, type, QDate(2024, 9, 1));
    AddWeek(db(), contract, 1, OfficeWeek(2, 10));
    ASSERT_NE(OpenHours(), nullptr);
    ListAndSelect();
    Compute(QDate(2025, 1, 1), QDate(2025, 1, 31));
    EXPECT_FALSE(shelltest::Find<QPushButton>(window, "cmdSave")->isEnabled());
    // Calling the handler directly still stores nothing, so the handler itself checks the right,
    // not only the button.
    Hours().cmdSave_Click();
    EXPECT_EQ(CountRows(db(), QStringLiteral("SELECT COUNT(*) FROM TeachersPayHours")), 0);

    answers.Clear();
    // Closing the card asks for confirmation. No keeps the window open, and Yes closes it and
    // enables the menu entry again.
    answers.Answer(shell::Answer::No);
    qobject_cast<QMdiSubWindow *>(window->parentWidget())->close();
    QApplication::processEvents();
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;")});
    ASSERT_NE(mdi->ChildWindow(QStringLiteral("frmTeachersHours")), nullptr);
    answers.Answer(shell::Answer::Yes);
    qobject_cast<QMdiSubWindow *>(window->parentWidget())->close();
    QApplication::processEvents();
    EXPECT_EQ(mdi->ChildWindow(QStringLiteral("frmTeachersHours")), nullptr);
    EXPECT_TRUE(mdi->MenuEntry(kEntry)->isEnabled());
}

TEST_F(HoursWindowTest, TheCommandListClearsAndRewritesAfterItsQuestion)
{
    const std::int64_t contract = AddHourlyContract(db(), employee, type, QDate(2024, 9, 1));
    AddWeek(db(), contract, 1, OfficeWeek(2, 10));
    ASSERT_NE(OpenHours(), nullptr);
    ListAndSelect();
    // A one-week company hides the week label. 6 to 12 January 2025 runs Monday to Sunday, so
    // seven rows.
    EXPECT_FALSE(shelltest::Find<QLabel>(window, "lbWeek")->isVisible()); // one week
    Compute(QDate(2025, 1, 6), QDate(2025, 1, 12));
    ASSERT_EQ(Grid().RowCount(), 7);
    auto *commands = shelltest::Find<QComboBox>(window, "cmbMoveFromWeeksHours");
    ASSERT_EQ(commands->count(), 3);
    // Each command is chosen and activated with a preset answer. The list then goes back to entry
    // 0 whether or not it ran.
    const auto run = [&](int entry, shell::Answer answer) {
        answers.Clear();
        answers.Answer(answer);
        commands->setCurrentIndex(entry);
        emit commands->activated(entry);
        EXPECT_EQ(commands->currentIndex(), 0);
    };

    // Answering No to the clear leaves the hours untouched.
    run(1, shell::Answer::No);
    EXPECT_EQ(Hours().DayGrid().Lines()[0][line::HoursOf(0)], QStringLiteral("2"));
    run(1, shell::Answer::Yes);
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].title, QStringLiteral("Καθαρισμός Προγράμματος"));
    EXPECT_EQ(answers.messages()[0].text,
              QStringLiteral("Προσοχή! Με την επιλογή αυτή θα διαγραφεί ολόκληρο το Ωρολόγιο "
                             "Πρόγραμμα!\r\n\r\nΕίσαστε σίγουροι;"));
    EXPECT_EQ(Hours().DayGrid().Lines()[0][line::HoursOf(0)], QString());
    EXPECT_EQ(shelltest::Find<QLabel>(window, "lbHoursSum")->text(),
              QStringLiteral("Σύνολο Ωρών: 0"));

    // The rewrite restores 2 hours on each of the five working days, so the sum is 10 and Friday,
    // row 4, has 2 again.
    run(2, shell::Answer::Yes);
    EXPECT_EQ(answers.messages()[0].title, QStringLiteral("Επανεγγραφή Ωρολογίου Προγράμματος"));
    EXPECT_EQ(Hours().DayGrid().Lines()[4][line::HoursOf(0)], QStringLiteral("2"));
    EXPECT_EQ(shelltest::Find<QLabel>(window, "lbHoursSum")->text(),
              QStringLiteral("Σύνολο Ωρών: 10"));

    // Enter steps to the next cell, once the grid has taken the key.
    auto *grid = shelltest::Find<QTableView>(window, "tdbgHours");
    grid->setFocus();
    grid->setCurrentIndex(Grid().index(0, line::HoursOf(0)));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(grid, &enter);
    QApplication::processEvents();
    // From HoursOf(0), Enter moves to AmountOf(0).
    EXPECT_EQ(grid->currentIndex().column(), line::AmountOf(0));

    // "Ακύρωση" drops the days and returns to the period.
    Click(QStringLiteral("cmdCancel"));
    EXPECT_TRUE(Hours().HoursEditMode());
    EXPECT_FALSE(grid->isVisible());
    EXPECT_TRUE(shelltest::Find<QPushButton>(window, "cmdCompute")->isVisible());
    // Cancel stores nothing.
    EXPECT_EQ(CountRows(db(), QStringLiteral("SELECT COUNT(*) FROM TeachersPayHours")), 0);
}

TEST_F(HoursWindowTest, AnotherContractEmptiesThePeriodAndTheListStateClosesWithoutAsking)
{
    // Two contracts: one ended in 2024 and one from 1 January 2025. The combo lists the newer one
    // first and fills the card with its start.
    AddHourlyContract(db(), employee, type, QDate(2024, 9, 1), QDate(2024, 12, 31));
    AddHourlyContract(db(), employee, type, QDate(2025, 1, 1));
    ASSERT_NE(OpenHours(), nullptr);
    ListAndSelect();
    auto *contracts = shelltest::Find<QComboBox>(window, "cmbTeachersRelations");
    ASSERT_EQ(contracts->count(), 2);
    EXPECT_EQ(contracts->itemText(0), QStringLiteral(" - Ωρομίσθιοι - 1/1/2025 - "));
    EXPECT_EQ(StartDate()->text(), QStringLiteral("01/01/2025"));
    contracts->setCurrentIndex(1);
    emit contracts->activated(1);
    // Choosing the ended contract empties both dates.
    EXPECT_TRUE(StartDate()->text().isEmpty());
    EXPECT_TRUE(EndDate()->text().isEmpty());

    // Return leaves edit mode. The card is then closed with no question asked.
    Click(QStringLiteral("cmdReturn"));
    EXPECT_FALSE(Hours().HoursEditMode());
    answers.Clear();
    qobject_cast<QMdiSubWindow *>(window->parentWidget())->close();
    QApplication::processEvents();
    EXPECT_TRUE(answers.messages().empty());
    EXPECT_EQ(mdi->ChildWindow(QStringLiteral("frmTeachersHours")), nullptr);
}

// Another contract chosen while another workstation holds the file: the choice goes back to the
// contract whose timetable the window keeps, told once, and the month built and saved after the
// hold is that contract's, or the other's once chosen again, never a month of no hours.
TEST_F(HoursWindowTest, AContractChosenUnderAHoldKeepsTheTimetableShown)
{
    // The first contract starts later and so stands at index 0. Key_Down would move the choice to
    // the second.
    const std::int64_t first = AddHourlyContract(db(), employee, type, QDate(2024, 10, 1));
    const std::int64_t second = AddHourlyContract(db(), employee, type, QDate(2024, 9, 1));
    AddWeek(db(), first, 1, OfficeWeek(2, 10));
    AddWeek(db(), second, 1, OfficeWeek(3, 10));
    struct Case {
        const char *name;
        bool chooseAgain; // after the hold the clerk chooses the second contract again
        std::int64_t saved;
        // 44 and 66 are 22 days at 2 or at 3 hours.
        double hours; // 22 working days of April
    };
    const Case cases[] = {{"the first contract kept", false, first, 44},
                          {"the second chosen again", true, second, 66}};
    context.WorkDate = QDate(2025, 4, 30);
    db().SetBusyTimeout(50);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenAfresh());
        auto *contracts = shelltest::Find<QComboBox>(window, "cmbTeachersRelations");
        ASSERT_EQ(contracts->currentData().toLongLong(), first);
        const QString start = StartDate()->text();
        answers.Clear();
        {
            fixtures::HeldElsewhere hold(db().path(), fixtures::ExclusiveHold());
            // The hold lasts only for the key press that changes the contract.
            QTest::keyClick(contracts, Qt::Key_Down);
        }
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages().front().icon, shell::MessageIcon::Warning);
        EXPECT_EQ(answers.messages().front().text,
                  QStringLiteral("Τα αρχεία του συστήματος χρησιμοποιούνται αυτή τη στιγμή από "
                                 "άλλο σταθμό εργασίας και η επιλογή Σύμβασης δεν άλλαξε. "
                                 "Δοκιμάστε ξανά σε λίγο."));
        // The choice goes back to the first contract, and the period card keeps its start date.
        EXPECT_EQ(contracts->currentData().toLongLong(), first);
        EXPECT_EQ(StartDate()->text(), start);

        if (c.chooseAgain) {
            // With the hold gone, the same key now changes the contract.
            QTest::keyClick(contracts, Qt::Key_Down);
            ASSERT_EQ(contracts->currentData().toLongLong(), second);
        }
        Compute(QDate(2025, 4, 1), QDate(2025, 4, 30));
        Click(QStringLiteral("cmdSave"));
        ASSERT_FALSE(Hours().HoursEditMode()) << answers.Transcript().toStdString();
        EXPECT_EQ(CountRows(db(),
                            QStringLiteral("SELECT COUNT(*) FROM TeachersPayHours WHERE "
                                           "TeacherRelationId = ?"),
                            {fixturerows::Id(c.saved)}),
                  30);
        EXPECT_EQ(db().Scalar(QStringLiteral("SELECT SUM(PayHours0) FROM TeachersPayHours WHERE "
                                             "TeacherRelationId = ?"),
                              {fixturerows::Id(c.saved)})
                      .toDouble(),
                  c.hours);
        // Only the 30 rows of the contract saved exist, so nothing was saved for the other one.
        EXPECT_EQ(CountRows(db(), QStringLiteral("SELECT COUNT(*) FROM TeachersPayHours")), 30);
    }
}

// The list read again without the employee the heading names, deleted elsewhere, and the read of
// the employee it stands on stopped by a hold: "Επιλογή" waits and opens nobody's card; once that
// employee is read (a step of the navigator onto him) it opens his.
TEST_F(HoursWindowTest, SelectWaitsForTheEmployeeOnTheListToBeRead)
{
    AddHourlyContract(db(), employee, type, QDate(2024, 9, 1));
    // A second employee, who stays on the list once the first is deleted.
    const Employee other = AddEmployee(db(), QStringLiteral("Βασιλείου"), QStringLiteral("8"));
    AddHourlyContract(db(), other, type, QDate(2024, 9, 1));
    ASSERT_NE(OpenHours(), nullptr);
    Click(QStringLiteral("cmdContinueSelect"));
    payinputs::EmployeeSelectionPanel &panel = Hours().Panel();
    ASSERT_EQ(panel.MasterId(), employee.id);
    // The delete runs on another connection, as another workstation would.
    db::Database::Open(db().path())
        .Execute(QStringLiteral("DELETE FROM TeachersMaster WHERE Id = ?"),
                 {fixturerows::Id(employee.id)});
    db().SetBusyTimeout(50);
    answers.Clear();
    {
        // The hold stops the read of the employee the list lands on, so the window has no employee
        // to act on.
        const fixtures::HeldAtStatement hold(db(), QStringLiteral("WHERE TeachersMaster.ID = ?"));
        panel.ReadListAgain();
        EXPECT_TRUE(hold.taken());
    }
    ASSERT_EQ(panel.List().Field(QStringLiteral("ID")).toInt(), other.id);
    auto *select = shelltest::Find<QPushButton>(window, "cmdSelect");
    // Select is disabled, and a click on it does not open the period card.
    EXPECT_FALSE(select->isEnabled());
    select->click();
    EXPECT_FALSE(Hours().HoursEditMode());

    // Stepping the navigator to the first row reads that employee. Select then opens his card, and
    // its heading starts with his surname.
    panel.Navigator()->findChild<QToolButton *>(QStringLiteral("cmdFirst"))->click();
    Click(QStringLiteral("cmdSelect"));
    EXPECT_TRUE(Hours().HoursEditMode()) << answers.Transcript().toStdString();
    EXPECT_TRUE(shelltest::Find<QLabel>(window, "lbGeneral")
                    ->text()
                    .startsWith(QStringLiteral("Βασιλείου")));
}

TEST_F(HoursWindowTest, ScreenshotOfTheDayGrid)
{
    // Runs only when screenshots are wanted. It grabs the list, the period card and the day grid
    // of a two-week company, with one day given a second slot and a remark.
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR names where the picture goes";
    db().Execute(QStringLiteral("UPDATE Companies SET ProgramHours = -1 WHERE Id = 1"));
    const std::int64_t contract = AddHourlyContract(db(), employee, type, QDate(2024, 9, 1));
    SetHourlyWage(db(), type, contract, 9.5);
    AddWeek(db(), contract, 1, OfficeWeek(2, 10));
    AddWeek(db(), contract, 2, OfficeWeek(3, 12.5));
    ASSERT_NE(OpenHours(), nullptr);
    Click(QStringLiteral("cmdContinueSelect"));
    EXPECT_TRUE(fixtures::GrabWindow(mdi.get(), QStringLiteral("frmTeachersHours_list")));
    Click(QStringLiteral("cmdSelect"));
    EXPECT_TRUE(fixtures::GrabWindow(mdi.get(), QStringLiteral("frmTeachersHours_period")));
    Compute(QDate(2025, 1, 1), QDate(2025, 1, 31));
    Grid().setData(Grid().index(1, line::TypeOf(1)), QStringLiteral("1"));
    Grid().setData(Grid().index(1, line::LiteralOf(1)), QStringLiteral("αναπλήρωση"));
    EXPECT_TRUE(fixtures::GrabWindow(mdi.get(), QStringLiteral("frmTeachersHours_days")));
}

} // namespace
