/*
 * Tests the contracts window's grids and field rules. The timetable, department and earnings grids
 * are fed through their models or their own editors, and the results are checked against the
 * window's beep count, its grid models, what the cells show and the rows saved. Other tests cover
 * code lists narrowed by bound codes, the information line, the help texts, and the free function
 * IncompleteDay. ContractGridTest's EditHourly seeds an hourly contract with two earnings items
 * and opens it for editing; most tests start from it. Tests that hold the file elsewhere shorten
 * the busy timeout, so the blocked read fails fast with one busy message.
 */
#include "contracts/employees/contract_help.h"
#include "contracts/employees/contract_record.h"
#include "contracts/employees/contract_rules.h"
#include "contracts/employees/tests/contract_fixture.h"
#include "shell/authored_texts.h"
#include "shell/controls/array_grid.h"
#include "testing/held_elsewhere.h"
#include "testing/shell/shell_test_support.h"
#include "testing/window_grab.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

using contractstest::ContractWindowTest;
using shelltest::Find;

// Slot 1 of a timetable day: type, hours, amount, from, to.
enum { kType = 2, kHours = 3, kAmount = 4, kFrom = 5, kTo = 6 };

// person, type and contract stay 0 until EditHourly sets them.
class ContractGridTest : public ContractWindowTest {
protected:
    // An hourly contract whose basic salary has 11,00 as its other amount, open for editing;
    // `stored` writes what else it holds before the window reads it.
    contracts::frmTeachersRelations *EditHourly(bool twoWeeks = false,
                                                const std::function<void()> &stored = {})
    {
        // Company 1's ProgramHours is -1 for a two-week timetable and 0 otherwise; it is written
        // before the window opens.
        db().Execute(QStringLiteral("UPDATE Companies SET ProgramHours = ? WHERE Id = 1"),
                     {twoWeeks ? -1 : 0});
        person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
        type = Type(QStringLiteral("Καθηγητές"));
        Items(type, 2);
        // Pay way 1 makes this the hourly contract the grid tests rely on.
        contract = Savable(person, type, 1);
        // Copies every RelationsPayIn row into the contract, with NewAmnt 11 for OrderNo 1 and 0
        // otherwise; since Items ran only for this type, that is exactly its two rules, and the 11
        // is the basic salary's other amount.
        db().Execute(QStringLiteral("INSERT INTO TeachersRelationsPayIn (TeachersRelations_ID, "
                                    "RelationsPayIn_ID, NewAmnt) SELECT ?, ID, "
                                    "CASE OrderNo WHEN 1 THEN 11 ELSE 0 END FROM RelationsPayIn"),
                     {qlonglong(contract)});
        // Runs after the seed and before the window opens, so the window reads whatever it writes
        // when it loads.
        if (stored)
            stored();
        contracts::frmTeachersRelations *window = OpenContracts();
        // Edit is clicked only on an open window; a null result goes back for the caller to assert
        // on.
        if (window)
            Click(window, QStringLiteral("cmdEdit"));
        return window;
    }
    std::int64_t person = 0;
    std::int64_t type = 0;
    std::int64_t contract = 0;
};

TEST_F(ContractGridTest, TimetableCellsAreReplacedNeverRefused)
{
    contracts::frmTeachersRelations *window = EditHourly();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->EditMode());
    // The priced work type has kind ΕΡΓ and amount 9.5, the rest type kind ΑΝ, and the unpriced
    // one ΕΡΓ with 0; `gone` serves as a type id that none of the three has.
    const qlonglong priced = WorkType(QStringLiteral("ΔΙΔ"), QStringLiteral("ΕΡΓ"), 9.5);
    const qlonglong rest = WorkType(QStringLiteral("ΑΝ1"), QStringLiteral("ΑΝ"), 0);
    const qlonglong unpriced = WorkType(QStringLiteral("ΕΡ0"), QStringLiteral("ΕΡΓ"), 0);
    const qlonglong gone = 9999;
    // `before` seeds the five slot cells, `typed` goes into `cell`, `after` is what the five cells
    // must hold then, and `beep` says whether the window beeped.
    struct Case {
        const char *name;
        QVariantList before; // type, hours, amount, from, to
        int cell;
        QVariant typed;
        QVariantList after;
        bool beep;
    };
    const QString e;
    // Traced: "9" stores "0909"; "09:30" and "0930" store "0930". Three or five digits, a sign, an
    // hour past 23, minutes past 59 or three minute digits beep and change nothing. An end before
    // the start, or a start after the end, beeps; an end equal to the start is taken. Negative,
    // lettered or typeless hours become 0 with a beep. Type 0 or a missing type clears the slot
    // with a beep. A rest type zeroes hours and amount. A priced type brings 9.5, and an unpriced
    // one on this hourly contract brings the basic salary's 11.
    const Case cases[] = {
        {"start past 23 hours",
         {priced, 4.0, 9.5, e, e},
         kFrom,
         "2530",
         {priced, 4.0, 9.5, e, e},
         true},
        {"start past 59 minutes",
         {priced, 4.0, 9.5, e, e},
         kFrom,
         "0960",
         {priced, 4.0, 9.5, e, e},
         true},
        {"one digit", {priced, 4.0, 9.5, e, e}, kFrom, "9", {priced, 4.0, 9.5, "0909", e}, false},
        {"with a colon",
         {priced, 4.0, 9.5, e, e},
         kFrom,
         "09:30",
         {priced, 4.0, 9.5, "0930", e},
         false},
        {"one-digit hour",
         {priced, 4.0, 9.5, "0800", e},
         kTo,
         "9:30",
         {priced, 4.0, 9.5, "0800", "0930"},
         false},
        {"four digits",
         {priced, 4.0, 9.5, e, e},
         kFrom,
         "0930",
         {priced, 4.0, 9.5, "0930", e},
         false},
        {"three minute digits",
         {priced, 4.0, 9.5, e, e},
         kFrom,
         "1:234",
         {priced, 4.0, 9.5, e, e},
         true},
        {"five digits", {priced, 4.0, 9.5, e, e}, kFrom, "12345", {priced, 4.0, 9.5, e, e}, true},
        {"sign, colon", {priced, 4.0, 9.5, e, e}, kFrom, "+9:30", {priced, 4.0, 9.5, e, e}, true},
        {"a sign", {priced, 4.0, 9.5, e, e}, kTo, "+930", {priced, 4.0, 9.5, e, e}, true},
        {"three digits", {priced, 4.0, 9.5, e, e}, kFrom, "930", {priced, 4.0, 9.5, e, e}, true},
        {"a minus sign", {priced, 4.0, 9.5, e, e}, kFrom, "-9:30", {priced, 4.0, 9.5, e, e}, true},
        {"end before start",
         {priced, 4.0, 9.5, "0900", e},
         kTo,
         "0800",
         {priced, 4.0, 9.5, "0900", e},
         true},
        {"end at start",
         {priced, 4.0, 9.5, "0900", e},
         kTo,
         "0900",
         {priced, 4.0, 9.5, "0900", "0900"},
         false},
        {"start after end",
         {priced, 4.0, 9.5, e, "0900"},
         kFrom,
         "1000",
         {priced, 4.0, 9.5, e, "0900"},
         true},
        {"negative hours", {priced, 4.0, 9.5, e, e}, kHours, "-1", {priced, 0.0, 9.5, e, e}, true},
        {"letters", {priced, 4.0, 9.5, e, e}, kHours, "abc", {priced, 0.0, 9.5, e, e}, true},
        {"hours without a type", {e, e, e, e, e}, kHours, "4", {e, 0.0, e, e, e}, true},
        {"many hours", {priced, 4.0, 9.5, e, e}, kHours, "30", {priced, 30.0, 9.5, e, e}, false},
        {"the empty type",
         {priced, 5.0, 12.0, e, e},
         kType,
         qlonglong(0),
         {e, 0.0, 0.0, e, e},
         true},
        {"a type gone", {e, e, e, e, e}, kType, gone, {e, 0.0, 0.0, e, e}, true},
        {"a rest type", {e, e, e, e, e}, kType, rest, {rest, 0.0, 0.0, e, e}, false},
        {"a priced type", {e, e, e, e, e}, kType, priced, {priced, e, 9.5, e, e}, false},
        {"an unpriced type, hourly",
         {e, e, e, e, e},
         kType,
         unpriced,
         {unpriced, e, 11.0, e, e},
         false},
        {"another type keeps the slot",
         {priced, 4.0, 9.5, e, e},
         kType,
         unpriced,
         {unpriced, 4.0, 9.5, e, e},
         false},
    };
    // Cells are addressed as (column, row), as in the Cell calls below.
    shell::ArrayGridModel &week = window->Week(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // SetCell writes the model directly, past the window's checks, so each case starts from
        // its own `before` whatever the previous case left.
        for (int i = 0; i < 5; ++i)
            week.SetCell(kType + i, 0, c.before[i]);
        // The count before the edit is what lets a beep from this edit alone be detected.
        const int beeps = window->Beeps();
        // Unlike SetCell, this goes through the view's model and so through the window's checks.
        TypeCell(window, QStringLiteral("tdbg1stWeek"), 0, c.cell, c.typed);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(week.Cell(kType + i, 0).toString(), c.after[i].toString()) << kType + i;
        EXPECT_EQ(window->Beeps() > beeps, c.beep);
        // The day's total follows its hours.
        EXPECT_EQ(week.Cell(1, 0).toDouble(), c.after[1].toDouble());
    }

    // Typed into the grid's own editor, a time with its colon is kept whole and shown "09:30";
    // the Enter that ends the edit closes the editor once.
    shelltest::EditorWarnings warnings;
    // The grid's tab must be current for the view to open an editor on it.
    auto *grid = Find<QTableView>(window, QStringLiteral("tdbg1stWeek"));
    Find<QTabWidget>(window, QStringLiteral("ssNewEdit"))->setCurrentWidget(grid->parentWidget());
    // Row 1 gets a priced slot without times, so both times can be typed into it.
    for (int i = 0; i < 5; ++i)
        week.SetCell(kType + i, 1, QVariantList{priced, 4.0, 9.5, e, e}[i]);
    const struct {
        int cell;
        const char *typed;
    } typedTimes[] = {{kFrom, "9:30"}, {kTo, "12:45"}};
    for (const auto &t : typedTimes) {
        const QModelIndex at = grid->model()->index(1, t.cell);
        grid->setCurrentIndex(at);
        // Opening the editor directly leaves exactly one QLineEdit in the viewport for findChild
        // to find.
        grid->edit(at);
        auto *editor = grid->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        // Selecting all makes the typed text replace whatever the editor started with.
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromUtf8(t.typed));
        // While typing, the editor keeps the colon the user typed.
        EXPECT_EQ(editor->text(), QString::fromUtf8(t.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor's commit, queued by its delegate
        // Deleting the closed editor now keeps findChild from picking it up again on the next
        // pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The model stores times without a colon ("0930"), while the display role shows them with one
    // ("09:30").
    EXPECT_EQ(week.Cell(kFrom, 1).toString(), QStringLiteral("0930"));
    EXPECT_EQ(week.Cell(kTo, 1).toString(), QStringLiteral("1245"));
    EXPECT_EQ(grid->model()->index(1, kFrom).data().toString(), QStringLiteral("09:30"));
    EXPECT_EQ(grid->model()->index(1, kTo).data().toString(), QStringLiteral("12:45"));
    // Any warning captured while the editors opened and closed shows up here as a non-empty list.
    EXPECT_EQ(warnings.seen, QStringList());
}

// The clerk scrolls a grid sideways and types into a cell: the grid stays where he left it, and
// the cells stay under the pointer, so the next one he double-clicks is the one that opens.
TEST_F(ContractGridTest, AnEditLeavesTheGridWhereTheClerkScrolledItGrab)
{
    // A type whose name is wider than its column's caption.
    const qlonglong wide = WorkType(QStringLiteral("ΕΠΟΠΤΕΙΑΑΑ"), QStringLiteral("ΕΡΓ"), 1234.5);
    // The wide type is created first, and EditHourly then seeds the contract and opens it for
    // editing.
    contracts::frmTeachersRelations *window = EditHourly();
    ASSERT_NE(window, nullptr);
    const qlonglong priced = WorkType(QStringLiteral("ΔΙΔ"), QStringLiteral("ΕΡΓ"), 9.5);
    window->Week(1).SetCell(kType, 0, priced);
    // Refresh makes the view show the type set straight into the model.
    window->Week(1).Refresh();
    // This size keeps each grid wider than its room, which the horizontal scroll check below
    // requires.
    window->parentWidget()->resize(640, 560);
    // Four cases type into a grid's editor; the one with no text sets the wide type through the
    // model, as a pick from the list would.
    const struct {
        const char *grid;
        int column;
        const char *typed;
    } cases[] = {
        {"tdbg1stWeek", kHours, "4"},    {"tdbg1stWeek", kTo, "1300"},
        {"tdbgSchools", 5, "18"},        {"tdbgTeachersRelationsPayIn", 7, "12"},
        {"tdbg1stWeek", kType, nullptr}, // a type picked from the list
    };
    // Events are processed twice around the deferred deletes, so layouts and scrolls queued when
    // an editor closes have settled before anything is measured.
    const auto settle = [] {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.grid) + " " + std::to_string(c.column));
        auto *grid = Find<QTableView>(window, QString::fromLatin1(c.grid));
        // Climbs to the widget whose parent is a QStackedWidget, the tab page, so that its tab can
        // be made current.
        QWidget *page = grid;
        while (page->parentWidget() && !qobject_cast<QStackedWidget *>(page->parentWidget()))
            page = page->parentWidget();
        Find<QTabWidget>(window, QStringLiteral("ssNewEdit"))->setCurrentWidget(page);
        settle();
        QScrollBar *bar = grid->horizontalScrollBar();
        // Without a horizontal scroll there would be no position to lose, and the case would prove
        // nothing.
        ASSERT_GT(bar->maximum(), 0) << "the grid is wider than its room";
        const QModelIndex cell = grid->model()->index(0, c.column);
        // `before` records where the grid sits once the edited cell has been scrolled into view.
        grid->scrollTo(cell);
        settle();
        const int before = bar->value();
        // What lies under the pointer across the first row.
        const auto under = [grid] {
            std::vector<int> columns;
            for (int x = 2; x < grid->viewport()->width(); x += 8)
                columns.push_back(grid->columnAt(x));
            return columns;
        };
        const std::vector<int> shown = under();
        if (c.typed) {
            // Typed through the grid's own editor, as a clerk would type it.
            ASSERT_TRUE(shelltest::TypeIntoCell(*grid, cell, QString::fromLatin1(c.typed)));
        } else {
            // The wide name is the id of the type whose name is wider than its column's caption.
            TypeCell(window, QString::fromLatin1(c.grid), 0, c.column, wide);
        }
        settle();
        // A non-empty edit-role text shows the value took.
        EXPECT_NE(shell::GridCellText(grid->model()->index(0, c.column).data(Qt::EditRole)),
                  QString());
        EXPECT_EQ(bar->value(), before);
        EXPECT_EQ(under(), shown);
        // Each case's grab is named after its grid and column, with "_picked" for the listed type.
        EXPECT_TRUE(fixtures::GrabIfWanted(window->parentWidget(),
                                           QStringLiteral("frmTeachersRelations_edited_") +
                                               QLatin1String(c.grid) + QString::number(c.column) +
                                               QLatin1String(c.typed ? "" : "_picked")));
        // At the grid's start, a click on the cell cut by the right edge makes it current where
        // it stands.
        bar->setValue(0);
        // Back at the start of the grid, the cells are measured again from scroll position 0.
        settle();
        // The point lies 3 pixels inside the viewport's right edge and 4 pixels into row 1.
        const QPoint edge(grid->viewport()->width() - 3, grid->rowViewportPosition(1) + 4);
        const QModelIndex cut = grid->indexAt(edge);
        ASSERT_TRUE(cut.isValid());
        // The cell under the point must reach past the viewport's edge, so it is only partly
        // shown.
        ASSERT_GT(grid->visualRect(cut).right(), grid->viewport()->width());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, edge);
        settle();
        // After the click the cell is current, the scroll bar stays at 0 and the same cell stays
        // under the point.
        EXPECT_EQ(grid->currentIndex(), cut);
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(grid->indexAt(edge), cut);
        // The grid scrolls a clicked cell into view once the double-click time has passed; the
        // next case starts from another current cell, so that this late scroll does not land in
        // it on a slow machine.
        grid->setCurrentIndex(grid->model()->index(0, 0));
    }
}

TEST_F(ContractGridTest, TheWeekTotalAndTheTimetableTools)
{
    // This contract has two weeks, so the second-week grid can hold a day to copy.
    contracts::frmTeachersRelations *window = EditHourly(true);
    ASSERT_NE(window, nullptr);
    const qlonglong priced = WorkType(QStringLiteral("ΔΙΔ"), QStringLiteral("ΕΡΓ"), 10);
    const QString week1 = QStringLiteral("tdbg1stWeek");
    // Five weekdays of 7,5 hours each give 37,5, written with the decimal comma.
    for (int day = 0; day < 5; ++day) {
        TypeCell(window, week1, day, kType, priced);
        TypeCell(window, week1, day, kHours, QStringLiteral("7,5"));
    }
    EXPECT_EQ(Shown(window, QStringLiteral("lb1stHoursSum")),
              QStringLiteral("Σύνολο Ωρών Εβδομάδος: 37,5"));
    // Two hours of Monday of week 2 onto Wednesday of week 1.
    TypeCell(window, QStringLiteral("tdbg2ndWeek"), 0, kType, priced);
    TypeCell(window, QStringLiteral("tdbg2ndWeek"), 0, kHours, QStringLiteral("2"));
    QTableView *grid = Find<QTableView>(window, week1);
    // Row 2 of week 1 is Wednesday; with a Yes queued for the confirmation, the copy puts week 2's
    // Monday onto it.
    grid->setCurrentIndex(grid->model()->index(2, kType));
    answers.Answer(shell::Answer::Yes);
    // Wednesday's 7,5 hours become 2, so the week's total drops from 37,5 to 32.
    window->CopyFromOtherWeek(1, 3);
    EXPECT_TRUE(LastMessage().contains(QStringLiteral("το Πρόγραμμα της Δευτέρας")));
    EXPECT_TRUE(LastMessage().contains(QStringLiteral("στη ημέρα Τετάρτη της 1ης Εβδομάδας!")));
    EXPECT_EQ(window->Week(1).Cell(kHours, 2).toDouble(), 2.0);
    EXPECT_EQ(window->Week(1).Cell(1, 2).toDouble(), 2.0);
    // Column 0 keeps the day's name through the copy.
    EXPECT_EQ(window->Week(1).Cell(0, 2).toString(), QStringLiteral("Τετάρτη"));
    EXPECT_EQ(Shown(window, QStringLiteral("lb1stHoursSum,cmbMoveFrom2ndWeekHours")),
              QStringLiteral("Σύνολο Ωρών Εβδομάδος: 32,0"));

    // The average wage goes only where an amount is.
    window->Week(1).SetCell(kAmount, 0, 10.0);
    // Row 0 holds 10, row 1 holds 0 and row 3 is empty; only row 0 has an amount for the average
    // wage to replace.
    window->Week(1).SetCell(kAmount, 1, 0.0);
    window->Week(1).SetCell(kAmount, 3, QString());
    Type(window, QStringLiteral("mhAverageAmnt"), QStringLiteral("8,5"));
    answers.Answer(shell::Answer::Yes);
    // Row 0 takes the 8,5; the zero and the empty amount stay as they were.
    window->CopyAverageWageToTimetable(false, 1);
    EXPECT_EQ(window->Week(1).Cell(kAmount, 0).toDouble(), 8.5);
    EXPECT_EQ(window->Week(1).Cell(kAmount, 1).toDouble(), 0.0);
    EXPECT_EQ(window->Week(1).Cell(kAmount, 3).toString(), QString());

    // The next save drops the day hours of the months without a pay of the contract.
    for (const int month : {3, 4})
        db().Execute(QStringLiteral("INSERT INTO TeachersPayHours (TeacherRelationId, PayMonth, "
                                    "PayYear) VALUES (?, ?, 2024)"),
                     {qlonglong(contract), month});
    // Pay hours exist for March and April 2024, but a pay exists only for March, so the save keeps
    // March's row and drops April's.
    db().Execute(QStringLiteral("INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, "
                                "PaySchools_Id, PayTermId, PayMonth, PayYear) "
                                "VALUES (?, ?, 0, 3, 3, 2024)"),
                 {qlonglong(person), qlonglong(contract)});
    Click(window, QStringLiteral("cmdSave"));
    // On failure, the last message tells why the save stayed in edit mode.
    ASSERT_FALSE(window->EditMode()) << LastMessage().toStdString();
    EXPECT_EQ(Count(QStringLiteral("TeachersPayHours"), QStringLiteral("PayMonth = 3")), 1);
    EXPECT_EQ(Count(QStringLiteral("TeachersPayHours"), QStringLiteral("PayMonth = 4")), 0);

    // Cleared, the week shows 0 and no longer gives the insurance days.
    Click(window, QStringLiteral("cmdEdit"));
    // The option is set first, so the clear can be seen to turn it off.
    Find<QCheckBox>(window, QStringLiteral("chkGetDaysFromTimetable"))->setChecked(true);
    answers.Answer(shell::Answer::Yes);
    window->ClearWeekClicked(0);
    // The joined text is the label "Σύνολο Ωρών Εβδομάδος: 0" followed by the check box's "0", so
    // the option was cleared.
    EXPECT_EQ(Shown(window, QStringLiteral("lb1stHoursSum,chkGetDaysFromTimetable")),
              QStringLiteral("Σύνολο Ωρών Εβδομάδος: 0,0"));
}

// An earnings item's other amount and a timetable slot's hours and hourly amount keep what their
// cells show: typed into the grids' own editors, or stored before with more decimals, they are
// stored as shown.
TEST_F(ContractGridTest, AmountsAndHoursAreKeptAndStoredAsTheyShow)
{
    qlonglong priced = 0;
    // The lambda captures `priced` by reference, so the id it sets is there when the types are
    // typed into the grid below.
    contracts::frmTeachersRelations *window = EditHourly(false, [&] {
        priced = WorkType(QStringLiteral("ΔΙΔ"), QStringLiteral("ΕΡΓ"), 9.5);
        // The stored values carry more decimals than the cells show: 20.125 for the basic salary's
        // other amount, and a Monday slot of 2.125 hours at 9.995.
        db().Execute(QStringLiteral("UPDATE TeachersRelationsPayIn SET NewAmnt = 20.125 WHERE "
                                    "RelationsPayIn_ID = (SELECT ID FROM RelationsPayIn WHERE "
                                    "Relations_ID = ? AND OrderNo = 1)"),
                     {qlonglong(type)});
        db().Execute(QStringLiteral("INSERT INTO TeachersWorkingHours (TeacherRelationId, "
                                    "WorkingOrderNo, WorkingWeek, WorkingTypeId0, WorkingHours0, "
                                    "WorkingAmnt0, WorkingSumHours) "
                                    "VALUES (?, 1, 1, ?, 2.125, 9.995, 2.125)"),
                     {qlonglong(contract), priced});
        db().Execute(QStringLiteral("INSERT INTO Schools (SchoolDescription, SchoolAA, "
                                    "Companies_ID) VALUES ('Τμήμα 1', 1, 1)"));
        // Takes the id of the Schools row inserted just before, so the two inserts must stay in
        // this order.
        db().Execute(QStringLiteral("INSERT INTO TeachersRelationsSchools (TeachersRelations_Id, "
                                    "Schools_ID, ObligationHours, RealHours, ObligationDays, "
                                    "RealDays, Valid) VALUES (?, ?, 14.1667, 20, 25, 25, -1)"),
                     {qlonglong(contract), db().LastInsertId()});
    });
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->EditMode());
    const QString items = QStringLiteral("tdbgTeachersRelationsPayIn");
    const QString week = QStringLiteral("tdbg1stWeek");
    const QString item = QStringLiteral(
        "SELECT NewAmnt FROM TeachersRelationsPayIn JOIN RelationsPayIn ON RelationsPayIn.ID = "
        "RelationsPayIn_ID WHERE TeachersRelations_ID = %1 AND OrderNo = %2");
    const QString day = QStringLiteral("SELECT %1 FROM TeachersWorkingHours WHERE "
                                       "TeacherRelationId = %2 AND WorkingWeek = 1 AND "
                                       "WorkingOrderNo = %3");
    const QString schools = QStringLiteral("tdbgSchools");
    const QString department =
        QStringLiteral("SELECT %1 FROM TeachersRelationsSchools WHERE TeachersRelations_Id = %2");
    const auto departmentOf = [&](const char *field) {
        return department.arg(QLatin1String(field)).arg(contract);
    };
    // Each helper fills its query with the field and the contract; for days, the weekday is
    // WorkingOrderNo.
    const auto itemOf = [&](int order) { return item.arg(contract).arg(order); };
    const auto dayOf = [&](const char *field, int weekday) {
        return day.arg(QLatin1String(field)).arg(contract).arg(weekday);
    };
    // A null `typed` means the value was stored before the window opened. `shown` is the cell's
    // text, and `kept` is both the model's value after typing and the value read back after the
    // save.
    struct Case {
        const char *name;
        QString grid;
        int row, column;
        const char *typed; // nothing: as stored before
        const char *shown;
        double kept; // by a typed cell, and stored
        QString stored;
    };
    // The cases round to two decimals with halves going up: 20.125 shows 20,13, 4,015 gives 4,02,
    // 9.995 gives 10,00, 0,005 gives 0,01 and 14.1667 gives 14,17.
    const Case cases[] = {
        {"an other amount stored before", items, 0, 7, nullptr, "20,13", 20.13, itemOf(1)},
        {"an other amount typed", items, 1, 7, "4,015", "4,02", 4.02, itemOf(2)},
        {"hours stored before", week, 0, kHours, nullptr, "2,13", 2.13, dayOf("WorkingHours0", 1)},
        {"an hourly amount stored before", week, 0, kAmount, nullptr, "10,00", 10.0,
         dayOf("WorkingAmnt0", 1)},
        {"a day's hours stored before", week, 0, 1, nullptr, "2,13", 2.13,
         dayOf("WorkingSumHours", 1)},
        {"hours typed", week, 1, kHours, "7,125", "7,13", 7.13, dayOf("WorkingHours0", 2)},
        {"half a hundredth of an hour typed", week, 2, kHours, "0,005", "0,01", 0.01,
         dayOf("WorkingHours0", 3)},
        {"an hourly amount typed", week, 1, kAmount, "12,345", "12,35", 12.35,
         dayOf("WorkingAmnt0", 2)},
        {"an hourly amount typed, 4,015", week, 2, kAmount, "4,015", "4,02", 4.02,
         dayOf("WorkingAmnt0", 3)},
        {"a department's hours stored before", schools, 0, contracts::school::ObligationHours,
         nullptr, "14,17", 14.17, departmentOf("ObligationHours")},
        {"a department's hours typed", schools, 0, contracts::school::RealHours, "20,125", "20,13",
         20.13, departmentOf("RealHours")},
    };
    // Tuesday and Wednesday get a type, since a slot without one refuses hours.
    for (const int weekday : {1, 2})
        TypeCell(window, week, weekday, kType, priced);
    const auto settle = [] {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // The first pass handles only the typed cases; the second checks what every cell shows.
    for (const Case &c : cases) {
        if (!c.typed)
            continue;
        SCOPED_TRACE(c.name);
        auto *grid = Find<QTableView>(window, c.grid);
        QWidget *page = grid;
        while (page->parentWidget() && !qobject_cast<QStackedWidget *>(page->parentWidget()))
            page = page->parentWidget();
        Find<QTabWidget>(window, QStringLiteral("ssNewEdit"))->setCurrentWidget(page);
        settle();
        ASSERT_TRUE(shelltest::TypeIntoCell(*grid, grid->model()->index(c.row, c.column),
                                            QString::fromUtf8(c.typed)));
        settle();
        // Chooses the window's model that belongs to the case's grid.
        const shell::ArrayGridModel &model = c.grid == week      ? window->Week(1)
                                             : c.grid == schools ? window->Schools()
                                                                 : window->PayItems();
        // Exact equality holds because the model keeps the already rounded value.
        EXPECT_EQ(model.Cell(c.column, c.row).toDouble(), c.kept);
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *grid = Find<QTableView>(window, c.grid);
        EXPECT_EQ(grid->model()->index(c.row, c.column).data().toString(),
                  QString::fromUtf8(c.shown));
    }
    Click(window, QStringLiteral("cmdSave"));
    ASSERT_FALSE(window->EditMode()) << LastMessage().toStdString();
    // After the save, every field reads back the same two-decimal value the model kept.
    for (const Case &c : cases)
        EXPECT_EQ(db().Scalar(c.stored).toDouble(), c.kept) << c.name;
}

TEST(IncompleteDayTest, FirstSlotKindAndLaterSlotTimes)
{
    // Work type 1 has kind ΕΡΓ, 2 has ΑΝ, and any other id an unknown kind; all three exist.
    const auto kinds = [](std::int64_t id) {
        contracts::WorkTypeFacts facts;
        facts.exists = true;
        facts.kind = id == 1   ? QStringLiteral("ΕΡΓ")
                     : id == 2 ? QStringLiteral("ΑΝ")
                               : QStringLiteral("ΧΧ");
        return facts;
    };
    struct Case {
        const char *name;
        QVariant type1, from1, to1, type2, from2, to2;
        bool incomplete;
    };
    const QString e;
    // Traced: work needs both times, and rest must have none. A slot of unknown kind with times
    // counts as complete. A second slot needs both a type and its times.
    const Case cases[] = {
        {"an empty day", e, e, e, e, e, e, true},
        {"work without its end", 1, "0900", e, e, e, e, true},
        {"rest with a time", 2, "0900", e, e, e, e, true},
        {"rest without times", 2, e, e, e, e, e, false},
        {"an unknown kind works", 3, "0900", "1000", e, e, e, false},
        {"a second slot with times but no type", 1, "0900", "1000", e, "1100", "1200", true},
        {"a second slot typed without times", 1, "0900", "1000", 2, e, e, true},
        {"complete", 1, "0900", "1000", 1, "1100", "1200", false},
    };
    for (const Case &c : cases) {
        // Columns 2, 5 and 6 are the first slot's type, from and to; columns 8, 11 and 12 are the
        // second slot's.
        QVariantList row = contracts::EmptyWeek().front();
        row[2] = c.type1;
        row[5] = c.from1;
        row[6] = c.to1;
        row[8] = c.type2;
        row[11] = c.from2;
        row[12] = c.to2;
        EXPECT_EQ(contracts::IncompleteDay(row, kinds), c.incomplete) << c.name;
    }
}

TEST_F(ContractGridTest, DepartmentFiguresAndTheValidFlag)
{
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    Type(QStringLiteral("Καθηγητές"));
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    Click(window, QStringLiteral("cmdNew"));
    // Fill sets the first type and a start date on the new contract.
    Fill(window, 0, QStringLiteral("01/09/2024"));
    shell::ArrayGridModel &schools = window->Schools();
    // Without departments, one valid row for the whole company.
    ASSERT_EQ(schools.RowCount(), 1);
    EXPECT_EQ(schools.Cell(3, 0).toString(), QStringLiteral("ΣΥΝΟΛΙΚΑ"));
    // Column 3 names the row and column 8 holds its valid flag.
    EXPECT_TRUE(contracts::CellFlag(schools.Cell(8, 0)));
    struct Case {
        int cell;
        const char *typed;
        double kept;
        bool beep;
    };
    // Traced in order: 250 is taken; "250,5" beeps and leaves 250; 12 and 30 are taken; 31 in
    // column 7 leaves 0 with a beep; "abc" turns column 6's 30 into 0; -3 turns column 5's 12 into
    // 0, each with a beep.
    const Case cases[] = {
        {4, "250", 250, false}, {4, "250,5", 250, true}, {5, "12", 12, false}, {6, "30", 30, false},
        {7, "31", 0, true},     {6, "abc", 0, true},     {5, "-3", 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const int beeps = window->Beeps();
        TypeCell(window, QStringLiteral("tdbgSchools"), 0, c.cell, QString::fromUtf8(c.typed));
        EXPECT_EQ(schools.Cell(c.cell, 0).toDouble(), c.kept);
        EXPECT_EQ(window->Beeps() > beeps, c.beep);
    }
    // The only valid row stays valid.
    const int beeps = window->Beeps();
    // Clearing the flag of the only valid row beeps and leaves it set.
    TypeCell(window, QStringLiteral("tdbgSchools"), 0, 8, QStringLiteral("0"));
    EXPECT_TRUE(contracts::CellFlag(schools.Cell(8, 0)));
    EXPECT_GT(window->Beeps(), beeps);
}

TEST_F(ContractGridTest, EarningsItemsShowTheirRuleAndTheEnginesAmount)
{
    contracts::frmTeachersRelations *window = EditHourly();
    ASSERT_NE(window, nullptr);
    shell::ArrayGridModel &items = window->PayItems();
    // One row for each of the two rules EditHourly seeded; column 2 holds the code, column 4 the
    // rule, column 5 the computed amount and column 6 the active flag.
    ASSERT_EQ(items.RowCount(), 2);
    EXPECT_EQ(items.Cell(2, 0).toString(), QStringLiteral("S01"));
    EXPECT_EQ(items.Cell(4, 0).toString(),
              QStringLiteral("O Bασικός Μισθός θα Υπολογιστεί βάσει των Ωρών εργασίας του "
                             "Εργαζομένου"));
    EXPECT_EQ(items.Cell(4, 1).toString(), QStringLiteral("[Ποσό=0 ]  [Τύπος=''] [Πίνακας='']"));
    EXPECT_EQ(items.Cell(5, 1).toString(), QStringLiteral("<Κάντε κλικ>"));
    // The basic salary stays active.
    TypeCell(window, QStringLiteral("tdbgTeachersRelationsPayIn"), 0, 6, QStringLiteral("0"));
    EXPECT_TRUE(contracts::CellFlag(items.Cell(6, 0)));
    // Letters give the old amount back, with a beep.
    const int beeps = window->Beeps();
    TypeCell(window, QStringLiteral("tdbgTeachersRelationsPayIn"), 1, 7, QStringLiteral("αβγ"));
    EXPECT_EQ(items.Cell(7, 1).toDouble(), 0.0);
    EXPECT_GT(window->Beeps(), beeps);
    // Row 1's other amount becomes 12,5, which the computation below returns.
    TypeCell(window, QStringLiteral("tdbgTeachersRelationsPayIn"), 1, 7, QStringLiteral("12,5"));
    // Under another workstation's hold the amount is not computed, told once, the cell as it was.
    db().SetBusyTimeout(50);
    answers.Clear();
    {
        const fixtures::HeldElsewhere hold(db().path(), fixtures::ExclusiveHold());
        auto *grid = Find<QTableView>(window, QStringLiteral("tdbgTeachersRelationsPayIn"));
        // A click on column 5 asks for the amount while the hold is in place.
        emit grid->clicked(grid->model()->index(1, 5));
    }
    // The hold produces exactly one busy message, and the cell keeps "<Κάντε κλικ>".
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages().front().text, fixtures::BusyText());
    EXPECT_EQ(items.Cell(5, 1).toString(), QStringLiteral("<Κάντε κλικ>"));
    // With the hold gone, computing row 1 shows its other amount in angle brackets: "<12,50>".
    window->ComputeItemAmount(1);
    EXPECT_EQ(items.Cell(5, 1).toString(), QStringLiteral("<12,50>"));
    // Inactive, the item is worth nothing.
    TypeCell(window, QStringLiteral("tdbgTeachersRelationsPayIn"), 1, 6, QStringLiteral("0"));
    // Once row 1 is inactive, its amount computes to "<0,00>".
    window->ComputeItemAmount(1);
    EXPECT_EQ(items.Cell(5, 1).toString(), QStringLiteral("<0,00>"));
}

TEST_F(ContractGridTest, FieldRulesFollowTheUsersEdits)
{
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t plain = Type(QStringLiteral("Καθηγητές"));
    Type(QStringLiteral("ΕΛΕΥΘΕΡΟΙ ΕΠΑΓΓΕΛΜΑΤΙΕΣ - Συνεργάτες"));
    // Gives each contract type its own RelationType, taken from its id.
    db().Execute(QStringLiteral("UPDATE Relations SET RelationType = Id"));
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    Click(window, QStringLiteral("cmdNew"));
    auto *types = Find<QComboBox>(window, QStringLiteral("cmbRelationType"));
    // No pay way before a contract type.
    Find<QRadioButton>(window, QStringLiteral("obPayWay1"))->click();
    // Clicking a pay way before any contract type is chosen leaves all three unchecked.
    EXPECT_EQ(Shown(window, QStringLiteral("obPayWay0,obPayWay1,obPayWay2")),
              QStringLiteral("0,0,0"));
    struct Case {
        int typeIndex;
        const char *payWay;
        const char *subRelation;
    };
    // Type 0 with pay way 1 gives sub-relation index 1; type 1 with pay way 1 gives none (-1);
    // type 0 with pay way 0 gives index 0.
    const Case cases[] = {{0, "obPayWay1", "1"}, {1, "obPayWay1", "-1"}, {0, "obPayWay0", "0"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.payWay);
        // Clearing the sub-relation first means its value comes from this case's choices alone.
        Find<QComboBox>(window, QStringLiteral("cmbSubRelation"))->setCurrentIndex(-1);
        types->setCurrentIndex(c.typeIndex);
        Find<QRadioButton>(window, QString::fromUtf8(c.payWay))->click();
        EXPECT_EQ(Shown(window, QStringLiteral("cmbSubRelation")),
                  QString::fromUtf8(c.subRelation));
        // The enabled, basic and settlement-basis lists stay at 1, 1 and 0 in every case.
        EXPECT_EQ(Shown(window, QStringLiteral("cmbEnabledRelation,cmbBasicRelation,"
                                               "cmbFMYBaseOnPrc")),
                  QStringLiteral("1,1,0"));
    }
    // The last case left the first type selected.
    EXPECT_EQ(types->currentData().toLongLong(), plain);
    // An end date makes the contract fixed-term and without the yearly settlement.
    Find<QComboBox>(window, QStringLiteral("cmbHaveFMY"))->setCurrentIndex(1);
    Type(window, QStringLiteral("mhEndDate"), QStringLiteral("30/06/2025"));
    Leave(window, QStringLiteral("mhEndDate"));
    // The end date turns the sub-relation to 1 and the yearly settlement to 0.
    EXPECT_EQ(Shown(window, QStringLiteral("cmbSubRelation,cmbHaveFMY")), QStringLiteral("1,0"));
    // Previous service as a whole number.
    Type(window, QStringLiteral("tbPrevService"), QStringLiteral("007"));
    Leave(window, QStringLiteral("tbPrevService"));
    // "007" is shown as the whole number 7.
    EXPECT_EQ(Shown(window, QStringLiteral("tbPrevService")), QStringLiteral("7"));
    const std::size_t boxes = answers.messages().size();
    Type(window, QStringLiteral("tbPrevService"), QString());
    Leave(window, QStringLiteral("tbPrevService"));
    // An empty field becomes 0 and brings up the message asking for a whole number.
    EXPECT_EQ(Shown(window, QStringLiteral("tbPrevService")), QStringLiteral("0"));
    ASSERT_GT(answers.messages().size(), boxes);
    EXPECT_EQ(LastMessage(), QStringLiteral("Συμπληρώστε την προϋπηρεσία με ακέραιο αριθμό."));
    // One subsidy at a time.
    Find<QCheckBox>(window, QStringLiteral("chkSupportOAEDCategory1"))->click();
    Find<QCheckBox>(window, QStringLiteral("chkSupportOAEDCategory2"))->click();
    // Checking the second subsidy unchecks the first.
    EXPECT_EQ(Shown(window, QStringLiteral("chkSupportOAEDCategory1,chkSupportOAEDCategory2")),
              QStringLiteral("0,1"));
    // The earnings of the employment-service block.
    Find<QRadioButton>(window, QStringLiteral("obPayWay1"))->click();
    Type(window, QStringLiteral("mhWeekHoursForOAED"), QStringLiteral("20"));
    Find<QLineEdit>(window, QStringLiteral("mhHourAmntForOAED"))->clear();
    // The hourly amount is typed key by key, as a user types it, rather than set at once.
    QTest::keyClicks(Find<QLineEdit>(window, QStringLiteral("mhHourAmntForOAED")),
                     QStringLiteral("10"));
    // 20 weekly hours × 4,166 × 10 per hour gives 833,2, the employee factor in the lbApodoxes
    // help text.
    EXPECT_EQ(Shown(window, QStringLiteral("lbApodoxes")), QStringLiteral(" -> 833,2"));
}

TEST_F(ContractGridTest, CodeListsAreNarrowedByBoundCodes)
{
    // Emptying these tables leaves only the rows inserted below.
    for (const char *table : {"Osyk_Kad", "Osyk_Eid", "Osyk_Kpk", "Osyk_All"})
        db().Execute(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(table)));
    db().Execute(QStringLiteral(
        "INSERT INTO Osyk_Eid (Code, Description) VALUES ('111111', 'Α'), ('222222', 'Β'), "
        "('333333', 'Γ')"));
    db().Execute(QStringLiteral(
        "INSERT INTO Osyk_All (Kad_Code, Eid_Code, Kpk_Code) VALUES ('0800', '111111', '101'), "
        "('0800', '111111', '105'), ('0800', '333333', '101'), ('0900', '222222', '101')"));
    db().Execute(QStringLiteral(
        "INSERT INTO Osyk_Kpk (Code, Description, cPRC, mPRC, aPRC, DateFrom) VALUES "
        "('101', 'ΜΙΚΤΑ', '1', '2', '3', '202001'), ('101', 'ΜΙΚΤΑ', '4', '5', '6', '202401'), "
        "('105', 'ΒΑΡΕΑ', '7', '8', '9', '202001')"));
    contracts::frmTeachersRelations *window = EditHourly();
    ASSERT_NE(window, nullptr);
    auto *list = Find<QListWidget>(window, QStringLiteral("lstOsyk"));
    const auto lines = [list] {
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        return shown;
    };
    Type(window, QStringLiteral("tbTKAD"), QStringLiteral("0800"));
    Type(window, QStringLiteral("tbTSpecialityCode"), QStringLiteral("333333"));
    // With branch code 0800, only the specialities bound to it show: 111111 and 333333, but not
    // 222222, which is bound to 0900. Row 1 is current because 333333 was typed.
    window->OpenCodeList(1);
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("111111 : Α"), QStringLiteral("333333 : Γ")}));
    EXPECT_EQ(list->currentRow(), 1);
    // Packages once per code, the newest row; all of them after "Όλα [*]".
    Type(window, QStringLiteral("tbTSpecialityCode"), QString());
    // With no speciality typed, the packages bound to 0800 show once per code, 101 with its newest
    // row, the one dated 202401.
    window->OpenCodeList(2);
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("101 : ΜΙΚΤΑ : 4 : 5 : 6 : 202401"),
                                    QStringLiteral("105 : ΒΑΡΕΑ : 7 : 8 : 9 : 202001")}));
    Find<QLabel>(window, QStringLiteral("lbAll"))->linkActivated(QStringLiteral("#"));
    // After the "all" link the list holds three lines, and row 2 is package 105.
    EXPECT_EQ(lines().size(), 3);
    list->setCurrentRow(2);
    window->PickCode();
    EXPECT_EQ(Shown(window, QStringLiteral("tbTCoverPackCode")), QStringLiteral("105"));
    // A code cannot change the statement, even one longer than the box takes.
    list->clear();
    Find<QLineEdit>(window, QStringLiteral("tbTKAD"))->setMaxLength(40);
    // The quote and the OR clause find no code, so the typed text acts as a value and not as part
    // of the query; the raised max length lets the whole text in.
    Type(window, QStringLiteral("tbTKAD"), QStringLiteral("0800' OR '1'='1"));
    window->OpenCodeList(1);
    EXPECT_TRUE(lines().isEmpty());
}

// Another list asked for while another workstation holds the file: the list shown stays with its
// links, and a code picked from it after the hold goes to its own field.
TEST_F(ContractGridTest, ACodeListNotReadLeavesTheListShownAsItWas)
{
    for (const char *table : {"Osyk_Eid", "Osyk_Kpk", "Osyk_All"})
        db().Execute(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(table)));
    db().Execute(QStringLiteral("INSERT INTO Osyk_Eid (Code, Description) VALUES ('111111', 'Α')"));
    db().Execute(QStringLiteral(
        "INSERT INTO Osyk_Kpk (Code, Description, cPRC, mPRC, aPRC, DateFrom) VALUES "
        "('101', 'ΜΙΚΤΑ', '1', '2', '3', '202001'), ('105', 'ΒΑΡΕΑ', '7', '8', '9', '202001')"));
    contracts::frmTeachersRelations *window = EditHourly();
    ASSERT_NE(window, nullptr);
    auto *list = Find<QListWidget>(window, QStringLiteral("lstOsyk"));
    auto *all = Find<QLabel>(window, QStringLiteral("lbAll"));
    const QString codes = QStringLiteral("tbTSpecialityCode,tbTCoverPackCode");
    const QString typed = Shown(window, codes);
    // The package list is showing, with its two lines and the "all" link visible.
    Click(window, QStringLiteral("picFindOsyk2"));
    ASSERT_EQ(list->count(), 2);
    ASSERT_FALSE(all->isHidden());
    db().SetBusyTimeout(50);
    answers.Clear();
    {
        fixtures::HeldElsewhere hold(db().path(), fixtures::ExclusiveHold());
        // The speciality list is requested while the file is held exclusively.
        Click(window, QStringLiteral("picFindOsyk1"));
    }
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages().front().text, fixtures::BusyText());
    // The refused request leaves the package list and its link as they were.
    ASSERT_EQ(list->count(), 2);
    EXPECT_FALSE(all->isHidden());

    QListWidgetItem *heavy = list->item(1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(heavy).center());
    ASSERT_EQ(list->currentItem(), heavy);
    // The double-click picks package 105.
    emit list->itemDoubleClicked(heavy);
    // The speciality keeps the part of the earlier joined text before the comma, and only the
    // cover package changes, to 105.
    EXPECT_EQ(Shown(window, codes), typed.section(QLatin1Char(','), 0, 0) + QStringLiteral(",105"));
}

TEST_F(ContractGridTest, TheInformationLineExplainsTheField)
{
    contracts::frmTeachersRelations *window = EditHourly();
    ASSERT_NE(window, nullptr);
    Find<QTabWidget>(window, QStringLiteral("ssNewEdit"))->setCurrentIndex(0);
    window->activateWindow();
    // The same focus-in event is sent to each field in turn.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(Find<QWidget>(window, QStringLiteral("mhEndDate")), &in);
    EXPECT_EQ(Shown(window, QStringLiteral("lbInfo0")), QStringLiteral("Έναρξη-Λήξη Σύμβασης"));
    EXPECT_EQ(Shown(window, QStringLiteral("lbInfo1")),
              QStringLiteral("Συμπληρώστε την ημ/νία Λήξης Σύμβασης του Εργαζομένου. Η διάρκεια "
                             "της Σύμβασης για τους Ωρομισθίους δεν μπορεί να ξεπερνάει τον ένα "
                             "χρόνο."));
    // A field without help of its own leaves the line alone.
    QApplication::sendEvent(Find<QWidget>(window, QStringLiteral("mhSuspendDateTo")), &in);
    // mhSuspendDateTo has no help, so the line keeps the end date's heading.
    EXPECT_EQ(Shown(window, QStringLiteral("lbInfo0")), QStringLiteral("Έναρξη-Λήξη Σύμβασης"));
    QApplication::sendEvent(Find<QWidget>(window, QStringLiteral("mhMaxLimit")), &in);
    EXPECT_EQ(Shown(window, QStringLiteral("lbInfo0")),
              QStringLiteral("Yπάρχει πλαφόν επιδότησης Αποδοχών"));
    // A click on the label of the start date explains the start date.
    QTest::mouseClick(Find<QLabel>(window, QStringLiteral("lbStartDate")), Qt::LeftButton);
    EXPECT_EQ(Shown(window, QStringLiteral("lbInfo0,lbInfo1")),
              QStringLiteral("Έναρξη-Λήξη Σύμβασης,") +
                  contracts::FieldHelp(QStringLiteral("mhStartDate")));
    // A column heading of the earnings grid explains the column.
    Find<QTableView>(window, QStringLiteral("tdbgTeachersRelationsPayIn"))
        ->horizontalHeader()
        ->sectionClicked(6);
    EXPECT_EQ(Shown(window, QStringLiteral("lbInfo0")), QStringLiteral("Ενεργή"));
    EXPECT_TRUE(Shown(window, QStringLiteral("lbInfo1"))
                    .startsWith(QStringLiteral("Κάνοντας κλικ σε αυτή την Τιμή μπορείτε να "
                                               "χαρακτηρήσετε μία Αμοιβή [Ενεργή ή Όχι].")));

    // A click on the pay ways' frame explains the choice.
    QTest::mouseClick(Find<QWidget>(window, QStringLiteral("frPayWays")), Qt::LeftButton,
                      Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(Shown(window, QStringLiteral("lbInfo0,lbInfo1")),
              QStringLiteral("Επιλογή Είδους Σύμβασης,") +
                  contracts::FieldHelp(QStringLiteral("frPayWays")));
    // The pay items keep their help on the line when they lose the focus on their tab.
    auto *tabs = Find<QTabWidget>(window, QStringLiteral("ssNewEdit"));
    // The earnings tab is made current before the grid loses focus.
    tabs->setCurrentIndex(1);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(Find<QWidget>(window, QStringLiteral("tdbgTeachersRelationsPayIn")),
                            &out);
    // The heading is empty and the line keeps the grid's help.
    EXPECT_EQ(Shown(window, QStringLiteral("lbInfo0,lbInfo1")),
              QStringLiteral(",") +
                  contracts::GridHelp(QStringLiteral("tdbgTeachersRelationsPayIn")));
    // A mouse moving over a week explains the week.
    const std::pair<const char *, const char *> weeks[] = {
        {"tdbg1stWeek", "Ωρολόγιο Πρόγραμμα"}, {"tdbg2ndWeek", "Ωρολόγιο Πρόγραμμα 2ης Εβδομάδος"}};
    for (const auto &[grid, heading] : weeks) {
        // Clearing the heading first means any heading seen afterwards comes from this mouse move.
        Find<QLabel>(window, QStringLiteral("lbInfo0"))->clear();
        QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), QPointF(20, 20), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Find<QTableView>(window, QString::fromUtf8(grid))->viewport(),
                                &move);
        EXPECT_EQ(Shown(window, QStringLiteral("lbInfo0,lbInfo1")),
                  QString::fromUtf8(heading) + QLatin1Char(',') +
                      contracts::GridHelp(QString::fromUtf8(grid)))
            << grid;
    }
}

TEST_F(ContractGridTest, ADailyContractsAverageWageSaysWhereTheDailyWageGoes)
{
    contracts::frmTeachersRelations *window = EditHourly();
    ASSERT_NE(window, nullptr);
    Find<QTabWidget>(window, QStringLiteral("ssNewEdit"))->setCurrentIndex(0);
    const struct {
        int payWay;
        bool note;
    } cases[] = {{0, false}, {1, false}, {2, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.payWay);
        // Each pay way in turn: only pay way 2 adds the daily wage note to the help.
        Find<QRadioButton>(window, QStringLiteral("obPayWay%1").arg(c.payWay))->setChecked(true);
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(Find<QWidget>(window, QStringLiteral("mhAverageAmnt")), &in);
        const QString help = Shown(window, QStringLiteral("lbInfo1"));
        EXPECT_TRUE(help.startsWith(contracts::FieldHelp(QStringLiteral("mhAverageAmnt"))));
        EXPECT_EQ(help.contains(contracts::DailyWageHelp()), c.note) << help.toStdString();
    }
}

TEST_F(ContractGridTest, TheTaxScalesLinkOpensItsPage)
{
    // Records the https pages the window opens.
    shelltest::PageRecorder recorder({QStringLiteral("https")});
    contracts::frmTeachersRelations *window = EditHourly();
    ASSERT_NE(window, nullptr);
    emit Find<QLabel>(window, QStringLiteral("lbFMYInfo"))->linkActivated(QStringLiteral("#"));
    // One activation opens exactly one page, at the address WebAddress gives for "TaxScales".
    ASSERT_EQ(recorder.opened.size(), 1u);
    EXPECT_EQ(recorder.opened[0], shell::WebAddress(QStringLiteral("TaxScales")));
}

TEST(FieldHelpTest, TheTextsThatCarryRulesStandAsGiven)
{
    const std::pair<const char *, const char *> cases[] = {
        {"lbApodoxes",
         "Για Ημερομισθίους και Ωρομισθίους οι Αποδοχές υπολογίζονται με τον ακόλουθο τύπο: "
         "[Εβδομαδιαίες ώρες] x ([Εργατοτεχνίτης=4,33] | [Υπάλληλος=4,166]) x [Ωρομίσθιο]. Αυτές "
         "θα εμφανίζονται στην \"Κατάσταση Προσωπικού\" (στην εκτύπωση και στο αρχείο XML προς "
         "YEKA)"},
        {"cmbFMYBaseOnPrc",
         "Επιλέγοντας Βάσει Ποσοστού, οι κρατήσεις ΦΜΥ για την Μη Ληφθείσα Αδεια, θα γίνoνται "
         "βάσει Ποσοστού (Το ποσοστό αυτό το ορίζετε από την επιλογή Αρχεία - Συμβάσεις). "
         "Επιλέγοντας Βάσει Κλίμακας, οι κρατήσεις ΦΜΥ της Μη ληφθείσας Άδειας θα γίνονται Βάσει "
         "της κλίμακας που ισχύει."},
        {"mhEuelikto_wrario_minutes",
         "ΠΡΟΣΟΧΗ: Η Ευέλικτη Προσέλευση επιτρέπεται μόνο όταν έχει γίνει ενεργοποίηση της "
         "Κάρτας Εργασίας."},
    };
    for (const auto &[field, text] : cases)
        EXPECT_EQ(contracts::FieldHelp(QString::fromUtf8(field)), QString::fromUtf8(text)) << field;
    // obPayWay0 has no help of its own.
    EXPECT_EQ(contracts::FieldHelp(QStringLiteral("obPayWay0")), QString());
    // The second week shares the first week's grid help.
    EXPECT_EQ(contracts::GridHelp(QStringLiteral("tdbg2ndWeek")),
              contracts::GridHelp(QStringLiteral("tdbg1stWeek")));
}

} // namespace
