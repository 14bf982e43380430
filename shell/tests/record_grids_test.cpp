/*
 * Covers the shell's data-bound grid parts. RecordList is a row model read from an SQL statement,
 * with a current row and a repositioned signal. Grids and navigators follow it and move it, and a
 * handler that cannot read the chosen row sends it back with ReturnTo. ArrayGridModel is an
 * in-memory cell store served to a grid through bookmarks, line reads and writes, and edit hooks.
 * The window registry is covered last. The record list tests use a fresh data folder seeded with
 * three Relations rows. Every handler connected to repositioned checks Returning() first, so the
 * list's own move back is not taken for a new choice.
 */
#include "common/sql_literals.h"
#include "shell/controls/array_grid.h"
#include "shell/controls/frozen_columns.h"
#include "shell/controls/list_helpers.h"
#include "shell/controls/record_list.h"
#include "shell/controls/record_navigator.h"
#include "shell/window_registry.h"
#include "shell/windows/list_window.h"
#include "testing/data_folder_fixture.h"
#include "testing/shell/shell_test_support.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

// --- Record list -------------------------------------------------------------------------------

class RecordListTest : public ::testing::Test {
protected:
    // The rows go in out of order so that ORDER BY decides the order: row 0 is id 3, row 1 is id
    // 5, row 2 is id 7. Greek regional settings are set before anything else.
    void SetUp() override
    {
        shelltest::UseGreekRegionalSettings();
        db().Execute(QStringLiteral("INSERT INTO Relations (Id, Relation) VALUES "
                                    "(7, 'Γάμμα'), (3, 'Άλφα'), (5, 'Βήτα')"));
        list.SetRecordSource(QStringLiteral("SELECT * FROM Relations ORDER BY Relation"));
    }
    db::Database &db() { return data.db(); }

    fixtures::DataFolder data;
    // Members are built in declaration order, so the data folder exists before the list takes its
    // database.
    shell::RecordList list{data.db()};
};

// Field names match regardless of case ("RELATION", "id"). AbsolutePosition counts from 1. An
// unknown field throws rather than returning null.
TEST_F(RecordListTest, RefreshReadsTheRowsAndStandsOnTheFirst)
{
    QSignalSpy moves(&list, &shell::RecordList::repositioned);
    list.Refresh();
    EXPECT_EQ(moves.count(), 1);
    EXPECT_EQ(list.RecordCount(), 3);
    EXPECT_EQ(list.CurrentRow(), 0);
    EXPECT_EQ(list.AbsolutePosition(), 1);
    EXPECT_EQ(list.Field(QStringLiteral("RELATION")).toString(), QStringLiteral("Άλφα"));
    EXPECT_EQ(list.Value(2, QStringLiteral("id")).toInt(), 7);
    EXPECT_THROW(list.Field(QStringLiteral("NoSuchField")), db::Error);
}

// signal says whether repositioned should fire exactly once (true) or not at all.
struct MoveCase {
    const char *name;
    std::function<void(shell::RecordList &)> move;
    int row; // where the list stands after the move, from row 1
    bool signal;
};

// Every case starts on row 1, the id 5 row. "next" therefore reaches row 2, and MoveTo(3) is out
// of range, so it returns false and stays put. Moving to the row already current emits nothing.
TEST_F(RecordListTest, MovesStayInsideTheRowsAndSignalOnlyAChange)
{
    const MoveCase cases[] = {
        {"first", [](shell::RecordList &l) { l.MoveFirst(); }, 0, true},
        {"last", [](shell::RecordList &l) { l.MoveLast(); }, 2, true},
        {"next", [](shell::RecordList &l) { l.MoveNext(); }, 2, true},
        {"previous", [](shell::RecordList &l) { l.MovePrevious(); }, 0, true},
        {"to the same row", [](shell::RecordList &l) { l.MoveTo(1); }, 1, false},
        {"to a row outside", [](shell::RecordList &l) { EXPECT_FALSE(l.MoveTo(3)); }, 1, false},
        {"by key", [](shell::RecordList &l) { EXPECT_TRUE(l.FindByKey("Id", 7)); }, 2, true},
        {"by a missing key", [](shell::RecordList &l) { EXPECT_FALSE(l.FindByKey("Id", 4)); }, 1,
         false},
    };
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(c.name);
        list.Refresh();
        list.MoveTo(1);
        // The spy is created after the setup moves, so it counts only the move under test.
        QSignalSpy moves(&list, &shell::RecordList::repositioned);
        c.move(list);
        EXPECT_EQ(list.CurrentRow(), c.row);
        EXPECT_EQ(moves.count(), c.signal ? 1 : 0);
    }
    // MoveNext on the last row does not wrap and does not leave the rows.
    list.MoveLast();
    list.MoveNext();
    EXPECT_EQ(list.CurrentRow(), 2);
}

// An empty result still emits repositioned once. It leaves CurrentRow at -1 and AbsolutePosition
// at 0, and a known field reads as null instead of throwing.
TEST_F(RecordListTest, AnEmptyResultStandsOnNoRowAndAFailingStatementLeavesTheListEmpty)
{
    list.SetRecordSource(QStringLiteral("SELECT * FROM Relations WHERE Id = ") +
                         SqlNumber(db::Value(99)));
    QSignalSpy moves(&list, &shell::RecordList::repositioned);
    list.Refresh();
    EXPECT_EQ(moves.count(), 1);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.CurrentRow(), -1);
    EXPECT_EQ(list.AbsolutePosition(), 0);
    EXPECT_TRUE(list.Field(QStringLiteral("Relation")).isNull());
    list.MoveNext();
    EXPECT_EQ(list.CurrentRow(), -1);

    // A statement that fails throws from Refresh and leaves no rows behind.
    list.SetRecordSource(QStringLiteral("SELECT * FROM NoSuchTable"));
    EXPECT_THROW(list.Refresh(), db::Error);
    EXPECT_TRUE(list.IsEmpty());
}

// RefreshWith only adopts a statement that runs. On failure the source, the three rows and the
// current row (id 5) stay, and nothing is signalled. On success the new source replaces the old
// and repositioned fires once.
TEST_F(RecordListTest, AnotherStatementThatFailsLeavesTheListAsItWas)
{
    list.Refresh();
    list.MoveTo(1);
    const QString shown = list.RecordSource();
    QSignalSpy moves(&list, &shell::RecordList::repositioned);
    EXPECT_THROW(list.RefreshWith(QStringLiteral("SELECT * FROM NoSuchTable")), db::Error);
    EXPECT_EQ(moves.count(), 0);
    EXPECT_EQ(list.RecordSource().toStdString(), shown.toStdString());
    EXPECT_EQ(list.RecordCount(), 3);
    EXPECT_EQ(list.Field(QStringLiteral("Relation")).toString(), QStringLiteral("Βήτα"));

    const QString other =
        QStringLiteral("SELECT * FROM Relations WHERE Id = ") + SqlNumber(db::Value(7));
    list.RefreshWith(other);
    EXPECT_EQ(moves.count(), 1);
    EXPECT_EQ(list.RecordSource().toStdString(), other.toStdString());
    EXPECT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(list.Field(QStringLiteral("Relation")).toString(), QStringLiteral("Γάμμα"));
}

// Without a hook no cell is editable and setData refuses. The hook receives the row, the column
// and the value by reference. Returning false refuses and leaves the stored value. Returning true
// stores the value as the hook left it, so " Δέλτα " is stored trimmed.
TEST_F(RecordListTest, CellsAreEditableOnlyThroughTheHookWhichMayRewriteOrRefuse)
{
    list.SetColumns({{QStringLiteral("ID"), QStringLiteral("Id")},
                     {QStringLiteral("Περιγραφή"), QStringLiteral("Relation")}});
    list.Refresh();
    const QModelIndex name = list.index(1, 1);
    EXPECT_FALSE(list.flags(name) & Qt::ItemIsEditable);
    EXPECT_FALSE(list.setData(name, QStringLiteral("Χ")));

    std::vector<std::pair<int, int>> calls;
    list.SetCellEdit([&calls](int row, int column, QVariant &value) {
        calls.emplace_back(row, column);
        if (value.toString().trimmed().isEmpty())
            return false;
        value = value.toString().trimmed();
        return true;
    });
    EXPECT_TRUE(list.flags(name) & Qt::ItemIsEditable);
    QSignalSpy changes(&list, &QAbstractItemModel::dataChanged);
    EXPECT_FALSE(list.setData(name, QStringLiteral("  ")));
    EXPECT_EQ(list.Value(1, QStringLiteral("Relation")).toString(), QStringLiteral("Βήτα"));
    EXPECT_TRUE(list.setData(name, QStringLiteral(" Δέλτα ")));
    EXPECT_EQ(list.Value(1, QStringLiteral("Relation")).toString(), QStringLiteral("Δέλτα"));
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 1}, {1, 1}}));
    EXPECT_EQ(changes.count(), 2);
}

// The search runs inside the list's own statement, which excludes id 5 and sorts. Ids 3 and 7
// remain, so id 7 is found at row 1. FindRow on the loaded list must agree with it.
TEST_F(RecordListTest, TheFindWindowFindsInTheListStatement)
{
    list.SetRecordSource(QStringLiteral("SELECT * FROM Relations WHERE Id <> ") +
                         SqlNumber(db::Value(5)) + QStringLiteral(" ORDER BY Relation"));
    list.Refresh();
    const int row = shell::FindListRow(db(), list.RecordSource(), QStringLiteral("Id = ?"), {7},
                                       shell::FindDirection::First, -1);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(list.FindRow(QStringLiteral("Id"), 7), row);
}

// The fifth column field set to true hides that column. The navigator caption is the 1-based
// position, and "0" when the list is empty. Setting the grid's current index moves the list as
// well.
TEST_F(RecordListTest, AGridAndANavigatorFollowTheListAndMoveIt)
{
    list.SetColumns({{QStringLiteral("ID"), QStringLiteral("Id"), {}, {}, true},
                     {QStringLiteral("Περιγραφή"), QStringLiteral("Relation")}});
    QTableView grid;
    shell::ShowRecordList(grid, list);
    shell::RecordNavigator navigator(list);
    list.Refresh();
    EXPECT_TRUE(grid.isColumnHidden(0));
    EXPECT_EQ(list.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Περιγραφή"));
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_EQ(navigator.Caption(), QStringLiteral("1"));

    navigator.findChild<QToolButton *>(QStringLiteral("cmdLast"))->click();
    EXPECT_EQ(list.CurrentRow(), 2);
    EXPECT_EQ(grid.currentIndex().row(), 2);
    EXPECT_EQ(navigator.Caption(), QStringLiteral("3"));
    EXPECT_EQ(grid.model()->index(2, 1).data().toString(), QStringLiteral("Γάμμα"));

    grid.setCurrentIndex(list.index(1, 1));
    EXPECT_EQ(list.Field(QStringLiteral("Id")).toInt(), 5);
    EXPECT_EQ(navigator.Caption(), QStringLiteral("2"));

    list.SetRecordSource(QStringLiteral("SELECT * FROM Relations WHERE Id = 0"));
    list.Refresh();
    EXPECT_EQ(navigator.Caption(), QStringLiteral("0"));
}

// A window that cannot read the row chosen sends the list back to the row it shows: the grid's
// current and selected row follow it, whether the row was chosen by a key, a press or the
// navigator, and the window's handler reads nothing as the list goes back.
TEST_F(RecordListTest, ARowTheWindowCouldNotReadSendsTheListAndTheGridBack)
{
    list.SetColumns({{QStringLiteral("ID"), QStringLiteral("Id"), {}, {}, true},
                     {QStringLiteral("Περιγραφή"), QStringLiteral("Relation")}});
    QTableView grid;
    grid.resize(400, 300);
    shell::ShowRecordList(grid, list);
    shell::RecordNavigator navigator(list);
    list.Refresh();
    // shown stands for the id the window displays; after Refresh that is row 0's id 3.
    std::int64_t shown = list.Field(QStringLiteral("Id")).toInt();
    int handled = 0;
    // Id 7 is refused: ReturnTo finds the displayed id's row and moves the list back to it, with
    // Returning() true during that move so this handler skips it.
    QObject::connect(&list, &shell::RecordList::repositioned, [&] {
        if (list.Returning())
            return;
        ++handled;
        // "Γάμμα" (7) cannot be read; the others can.
        if (list.Field(QStringLiteral("Id")).toInt() == 7)
            EXPECT_TRUE(list.ReturnTo(QStringLiteral("Id"), shown));
        else
            shown = list.Field(QStringLiteral("Id")).toInt();
    });
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    struct Case {
        const char *name;
        std::function<void()> choose;
    };
    const Case cases[] = {
        {"a key", [&] { QTest::keyClick(&grid, Qt::Key_Down); }},
        {"a press",
         [&] {
             QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                               grid.visualRect(list.index(2, 1)).center());
         }},
        {"the navigator",
         [&] { navigator.findChild<QToolButton *>(QStringLiteral("cmdNext"))->click(); }},
    };
    // Each case starts on row 1 (id 5). The key Down, the press on row 2 and the navigator's next
    // all land on id 7. The list, the grid's current and selected row and the caption then all
    // come back to row 1, with the handler counted once.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        list.MoveTo(1);
        ASSERT_EQ(shown, 5);
        handled = 0;
        c.choose();
        EXPECT_EQ(handled, 1);
        EXPECT_EQ(list.CurrentRow(), 1);
        EXPECT_EQ(grid.currentIndex().row(), 1);
        const QModelIndexList selected = grid.selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected.front().row(), 1);
        EXPECT_EQ(navigator.Caption(), QStringLiteral("2"));
    }
    // A key that no row has gives false, and the list does not move.
    EXPECT_FALSE(list.ReturnTo(QStringLiteral("Id"), 4));
    EXPECT_EQ(list.CurrentRow(), 1);
}

// A window that could not read the row chosen and shows no row (none shown before, or one no
// longer listed): the list stays on the row, and the next choice of it, the row already current
// included, reads it again, once; a row read and shown is not read again.
TEST_F(RecordListTest, ARowTheWindowShowsNoneOfIsReadAgainWhenChosen)
{
    list.SetColumns({{QStringLiteral("ID"), QStringLiteral("Id"), {}, {}, true},
                     {QStringLiteral("Περιγραφή"), QStringLiteral("Relation")}});
    QTableView grid;
    grid.resize(400, 300);
    shell::ShowRecordList(grid, list);
    shell::RecordNavigator navigator(list);
    // While readable is false, ReturnTo looks for the shown id 0. No row has that id, so it fails,
    // and the list stays on the chosen row with nothing shown.
    bool readable = true;
    std::int64_t shown = 0;
    int handled = 0;
    QObject::connect(&list, &shell::RecordList::repositioned, [&] {
        if (list.Returning())
            return;
        ++handled;
        if (readable)
            shown = list.Field(QStringLiteral("Id")).toInt();
        else if (!list.ReturnTo(QStringLiteral("Id"), shown))
            shown = 0;
    });
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // The returned lambda holds the navigator by reference, so it is only valid while the
    // navigator lives.
    const auto step = [&](const char *button) {
        return [&navigator, button] {
            navigator.findChild<QToolButton *>(QLatin1String(button))->click();
        };
    };
    struct Case {
        const char *name;
        int row; // the row the list stands on, shown by none
        std::function<void()> choose;
    };
    const Case cases[] = {
        {"a press on it", 1,
         [&] {
             QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                               grid.visualRect(list.index(1, 1)).center());
         }},
        {"the navigator's first", 0, step("cmdFirst")},
        {"the navigator's last", 2, step("cmdLast")},
        {"the navigator's next on the last row", 2, step("cmdNext")},
        {"the navigator's previous on the first row", 0, step("cmdPrevious")},
    };
    // The setup leaves the list on c.row with nothing shown. The first choice reads the row once,
    // even when it causes no move: a press on the current row, or next on the last row. The second
    // choice reads nothing, because the row is now shown.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        readable = false;
        shown = 0;
        list.Refresh();
        list.MoveTo(c.row);
        ASSERT_EQ(list.CurrentRow(), c.row);
        ASSERT_EQ(shown, 0);
        readable = true;
        handled = 0;
        c.choose();
        EXPECT_EQ(handled, 1);
        EXPECT_EQ(list.CurrentRow(), c.row);
        EXPECT_EQ(shown, list.Field(QStringLiteral("Id")).toInt());
        c.choose();
        EXPECT_EQ(handled, 1);
    }
}

// A window that shows no row and cannot read the row chosen either (another workstation holds the
// file): each choice reads it once, one wait and one box, whether the window hears of a move
// before the grid follows it, as the record windows do, or after; a press on the grid's frozen
// columns is a press on the grid.
TEST_F(RecordListTest, AChoiceTheWindowCannotReadIsReadOnce)
{
    list.SetColumns({{QStringLiteral("ID"), QStringLiteral("Id"), {}, {}, true},
                     {QStringLiteral("Περιγραφή"), QStringLiteral("Relation")}});
    int reads = 0;
    // ReturnTo can never succeed with id 0, so each read leaves the list on the row just chosen.
    const auto read = [&] {
        if (list.Returning())
            return;
        ++reads;
        // No row has id 0: the window shows none.
        EXPECT_FALSE(list.ReturnTo(QStringLiteral("Id"), 0));
    };
    // Qt calls slots in connection order, so connecting before or after ShowRecordList decides
    // whether the handler runs before or after the grid follows the move.
    for (const bool windowFirst : {true, false}) {
        SCOPED_TRACE(windowFirst ? "the window hears first" : "the grid follows first");
        QTableView grid;
        grid.resize(400, 300);
        QMetaObject::Connection heard;
        if (windowFirst)
            heard = QObject::connect(&list, &shell::RecordList::repositioned, read);
        shell::ShowRecordList(grid, list);
        // The frozen view that FreezeColumns returns shows the first two columns over the grid,
        // and a press on it must act like a press on the grid.
        QTableView *frozen = shell::FreezeColumns(grid, 2);
        if (!windowFirst)
            heard = QObject::connect(&list, &shell::RecordList::repositioned, read);
        shell::RecordNavigator navigator(list);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        const auto press = [&](QTableView &view, int row) {
            return [&view, this, row] {
                QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                                  view.visualRect(list.index(row, 1)).center());
            };
        };
        const auto step = [&](const char *button) {
            return [&navigator, button] {
                navigator.findChild<QToolButton *>(QLatin1String(button))->click();
            };
        };
        struct Case {
            const char *name;
            int from; // the row the list stands on, shown by none
            std::function<void()> choose;
            int to;
        };
        // from and to are rows 0 to 2. "the list read again" is a Refresh, which lands on row 0
        // and must also read once.
        const Case cases[] = {
            {"a press on the row", 1, press(grid, 1), 1},
            {"a press on another row", 1, press(grid, 2), 2},
            {"a press on the row's frozen columns", 1, press(*frozen, 1), 1},
            {"a press on another row's frozen columns", 1, press(*frozen, 2), 2},
            {"the navigator's next", 0, step("cmdNext"), 1},
            {"the navigator's previous", 2, step("cmdPrevious"), 1},
            {"the navigator's first", 2, step("cmdFirst"), 0},
            {"the navigator's last", 0, step("cmdLast"), 2},
            {"the navigator's first on the first row", 0, step("cmdFirst"), 0},
            {"the list read again", 1, [&] { list.Refresh(); }, 0},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            list.Refresh();
            list.MoveTo(c.from);
            ASSERT_EQ(list.CurrentRow(), c.from);
            reads = 0;
            c.choose();
            EXPECT_EQ(reads, 1);
            EXPECT_EQ(list.CurrentRow(), c.to);
            EXPECT_EQ(grid.currentIndex().row(), c.to);
        }
        // Without this the next pass would add a second connection, and each choice would count
        // two reads. The grid and the navigator are rebuilt on each pass.
        QObject::disconnect(heard);
    }
}

// --- Array grid --------------------------------------------------------------------------------

// Three rows of four cells, cells 0 to 2 served; row r holds "r.c" in cell c.
class ArrayGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.SetColumns({{QStringLiteral("Α")},
                         {QStringLiteral("Β"), {}, shell::GridColumn::Kind::Check},
                         {QStringLiteral("Γ")}});
        grid.SetRowCount(3);
        for (int row = 0; row < 3; ++row)
            for (int cell = 0; cell < 4; ++cell)
                grid.SetCell(cell, row, QStringLiteral("%1.%2").arg(row).arg(cell));
    }
    // Wraps a row number as the bookmark value the model's Get, ReadLines and WriteLines take.
    QVariant Bookmark(int row) { return shell::MakeBookmark(row); }

    // Cell and SetCell take the cell before the row, while index() takes row then column.
    shell::ArrayGridModel grid{4, 2};
};

// Get returns an invalid value for an unserved cell (3), a negative cell, a row at or past the row
// count, an invalid bookmark and a negative row. Cell reads the store directly and ignores
// serving.
TEST_F(ArrayGridTest, TheGridGetsNoValueOutsideTheRowsAndServedCells)
{
    struct Case {
        QVariant bookmark;
        int cell;
        QVariant expected;
    } cases[] = {
        {Bookmark(0), 0, QStringLiteral("0.0")},
        {Bookmark(2), 2, QStringLiteral("2.2")},
        {Bookmark(2), 3, QVariant()},
        {Bookmark(1), -1, QVariant()},
        {Bookmark(3), 0, QVariant()},
        {QVariant(), 0, QVariant()},
        {Bookmark(-1), 0, QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bookmark.toString().toStdString() + " " + std::to_string(c.cell));
        EXPECT_EQ(grid.Get(c.bookmark, c.cell), c.expected);
    }
    EXPECT_EQ(grid.Cell(3, 2), QVariant(QStringLiteral("2.3"))); // the window reads it all
}

// An invalid start reads from the edge: forward from row 0, or backward from the last row. A real
// bookmark excludes its own row, and max caps the count. Each line's bookmark reads as its row
// number, which matches the first character of its "r.0" cell.
TEST_F(ArrayGridTest, ReadsWalkForwardOrBackFromTheBookmark)
{
    struct Case {
        QVariant start;
        bool prior;
        int max;
        QStringList firstCells;
    } cases[] = {
        {QVariant(), false, 10, {"0.0", "1.0", "2.0"}},
        {QVariant(), true, 10, {"2.0", "1.0", "0.0"}},
        {QVariant(), true, 1, {"2.0"}},
        {Bookmark(0), false, 10, {"1.0", "2.0"}},
        {Bookmark(1), true, 10, {"0.0"}},
        {Bookmark(2), false, 10, {}},
    };
    for (const Case &c : cases) {
        QStringList firstCells;
        for (const auto &line : grid.ReadLines(c.start, c.prior, c.max, 4)) {
            firstCells << line.cells[0].toString();
            EXPECT_FALSE(line.cells[3].isValid()); // cell 3 is not served
            EXPECT_EQ(line.cells[0].toString().left(1), line.bookmark.toString());
        }
        EXPECT_EQ(firstCells, c.firstCells);
    }
}

// Only a write of exactly one line to a row that is shown is taken. Null cells in the line leave
// their cells as they were.
TEST_F(ArrayGridTest, AWriteTakesExactlyOneRowOfShownRowsAndServedCells)
{
    const QVariant none;
    struct Case {
        const char *name;
        QVariant location;
        QList<QVariantList> lines;
        bool taken;
        QStringList row1; // cells 0 to 3 of row 1 afterwards
    } cases[] = {
        {"one row", Bookmark(1), {{"a", "b", "c"}}, true, {"a", "b", "c", "1.3"}},
        {"null cells are skipped",
         Bookmark(1),
         {{none, "b", none}},
         true,
         {"1.0", "b", "1.2", "1.3"}},
        {"all cells null", Bookmark(1), {{none, none, none}}, true, {"1.0", "1.1", "1.2", "1.3"}},
        {"two rows", Bookmark(1), {{"a"}, {"b"}}, false, {"1.0", "1.1", "1.2", "1.3"}},
        {"no row", Bookmark(1), {}, false, {"1.0", "1.1", "1.2", "1.3"}},
        {"beyond the rows", Bookmark(3), {{"a"}}, false, {"1.0", "1.1", "1.2", "1.3"}},
        {"a cell not served", Bookmark(1), {{"a", "b", "c", "d"}}, false, {"a", "b", "c", "1.3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Calling SetUp again restores the columns, the three rows and all the cell texts, so each
        // case starts from the same data.
        SetUp();
        EXPECT_EQ(grid.WriteLines(c.location, c.lines), c.taken);
        QStringList row1;
        for (int cell = 0; cell < 4; ++cell)
            row1 << grid.Cell(cell, 1).toString();
        EXPECT_EQ(row1, c.row1);
        EXPECT_EQ(grid.Cell(0, 3), QVariant()); // nothing written past the rows
    }

    SetUp();
    // With updates off the write is still reported as taken, but it stores nothing.
    grid.SetAllowUpdate(false);
    EXPECT_TRUE(grid.WriteLines(Bookmark(1), {{"x"}}));
    EXPECT_EQ(grid.Cell(0, 1).toString(), QStringLiteral("1.0"));
}

// Rows added by SetRowCount hold empty strings, not invalid values. SetCell past the row count
// grows the store to rows 0 to 200 without changing RowCount, and Get still hides those rows.
// ClearCells empties every stored cell, row 200 included, and keeps the row count.
TEST_F(ArrayGridTest, TheArrayGrowsWithItsRowsAndClearsToEmptyTexts)
{
    grid.SetRowCount(120);
    EXPECT_EQ(grid.Get(Bookmark(119), 2), QVariant(QString(QLatin1String(""))));
    EXPECT_TRUE(grid.Store(Bookmark(119), 2, 7));
    grid.SetCell(0, 200, QStringLiteral("far"));
    EXPECT_EQ(grid.StoredRows(), 201);
    EXPECT_EQ(grid.RowCount(), 120);
    EXPECT_EQ(grid.Get(Bookmark(200), 0), QVariant()); // stored but not shown

    grid.SetRowCount(2);
    grid.ClearCells();
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cell(0, 200), QVariant(QString(QLatin1String(""))));
    EXPECT_EQ(grid.Cell(2, 119), QVariant(QString(QLatin1String(""))));
}

// MayEdit asks BeforeEdit. setData goes to BeforeTake with the new value by reference and the old
// value, and it does not call BeforeEdit. Refuse emits valueRefused, Restore keeps the old value,
// and only a Take reaches AfterTake, after the value, here uppercased, is stored. Ticking the
// check column through CheckStateRole stores true.
TEST_F(ArrayGridTest, TypedValuesPassTheHooksInOrder)
{
    QStringList calls;
    grid.SetBeforeEdit([&](int row, int cell) {
        calls << QStringLiteral("edit %1 %2").arg(row).arg(cell);
        return cell != 0;
    });
    grid.SetBeforeTake([&](int, int, QVariant &value, const QVariant &old) {
        calls << QStringLiteral("take %1 %2").arg(value.toString(), old.toString());
        if (value == QVariant(QStringLiteral("no")))
            return shell::ArrayGridModel::Take::Refuse;
        if (value == QVariant(QStringLiteral("back")))
            return shell::ArrayGridModel::Take::Restore;
        if (value.typeId() == QMetaType::QString)
            value = value.toString().toUpper();
        return shell::ArrayGridModel::Take::Take;
    });
    grid.SetAfterTake(
        [&](int row, int cell) { calls << QStringLiteral("after %1 %2").arg(row).arg(cell); });
    QSignalSpy refused(&grid, &shell::ArrayGridModel::valueRefused);

    EXPECT_FALSE(grid.MayEdit(grid.index(1, 0)));
    EXPECT_TRUE(grid.MayEdit(grid.index(1, 2)));
    EXPECT_TRUE(grid.setData(grid.index(1, 2), QStringLiteral("yes")));
    EXPECT_EQ(grid.Cell(2, 1).toString(), QStringLiteral("YES"));
    EXPECT_FALSE(grid.setData(grid.index(2, 2), QStringLiteral("no")));
    EXPECT_EQ(grid.Cell(2, 2).toString(), QStringLiteral("2.2"));
    EXPECT_EQ(refused.count(), 1);
    EXPECT_FALSE(grid.setData(grid.index(2, 2), QStringLiteral("back")));
    EXPECT_EQ(grid.Cell(2, 2).toString(), QStringLiteral("2.2"));
    EXPECT_EQ(calls, (QStringList{"edit 1 0", "edit 1 2", "take yes 1.2", "after 1 2",
                                  "take no 2.2", "take back 2.2"}));

    EXPECT_TRUE(grid.setData(grid.index(0, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(grid.Cell(1, 0), QVariant(true));
    EXPECT_EQ(grid.index(0, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // With updates off, MayEdit, setData and the editable flag all say no.
    grid.SetAllowUpdate(false);
    EXPECT_FALSE(grid.MayEdit(grid.index(1, 2)));
    EXPECT_FALSE(grid.setData(grid.index(1, 2), QStringLiteral("locked")));
    EXPECT_FALSE(grid.flags(grid.index(1, 2)).testFlag(Qt::ItemIsEditable));
}

// true and -1 count as ticked and 0 does not. The row colour callback colours the background of
// every cell in its row. A cell's CellColours give the foreground first and the background second.
TEST_F(ArrayGridTest, RowsTakeTheirColourAndTheCheckColumnReadsTicks)
{
    grid.SetCell(1, 0, true);
    grid.SetCell(1, 1, -1);
    grid.SetCell(1, 2, 0);
    grid.SetRowColour([this](int row) -> std::optional<QColor> {
        return shell::IsTicked(grid.Cell(1, row)) ? QColor(114, 255, 194) : QColor(252, 189, 189);
    });
    const int checked = Qt::Checked, unchecked = Qt::Unchecked;
    EXPECT_EQ(grid.index(0, 1).data(Qt::CheckStateRole).toInt(), checked);
    EXPECT_EQ(grid.index(1, 1).data(Qt::CheckStateRole).toInt(), checked);
    EXPECT_EQ(grid.index(2, 1).data(Qt::CheckStateRole).toInt(), unchecked);
    EXPECT_EQ(grid.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(114, 255, 194));
    EXPECT_EQ(grid.index(2, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(252, 189, 189));

    // A cell's own colours go over its row's.
    grid.SetCellColours([](int row, int cell) -> std::optional<shell::ArrayGridModel::CellColours> {
        if (row == 2 && cell == 1)
            return shell::ArrayGridModel::CellColours{Qt::white, Qt::darkRed};
        return std::nullopt;
    });
    EXPECT_EQ(grid.index(2, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::darkRed));
    EXPECT_EQ(grid.index(2, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(grid.index(2, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(252, 189, 189));
    EXPECT_FALSE(grid.index(2, 2).data(Qt::ForegroundRole).isValid());
}

// BeforeEdit refuses cell 0, so no editor opens there. A value refused by BeforeTake is not
// stored, and the editor reopens holding the refused text so it can be corrected.
TEST_F(ArrayGridTest, TheViewAsksBeforeItOpensAnEditorAndReopensARefusedValue)
{
    grid.SetBeforeEdit([](int, int cell) { return cell == 2; });
    grid.SetBeforeTake([](int, int, QVariant &value, const QVariant &) {
        return value.toString() == QLatin1String("bad") ? shell::ArrayGridModel::Take::Refuse
                                                        : shell::ArrayGridModel::Take::Take;
    });
    QTableView view;
    shell::ShowArrayGrid(view, grid);
    view.show();

    // The open editor; a closed one may linger until it is deleted.
    const auto editor = [&view]() -> QLineEdit * {
        for (QLineEdit *line : view.findChildren<QLineEdit *>())
            if (line->isVisible())
                return line;
        return nullptr;
    };
    const auto type = [&editor](const QString &text) {
        QLineEdit *line = editor();
        ASSERT_NE(line, nullptr);
        line->setText(text);
        QTest::keyClick(line, Qt::Key_Return);
        // The commit and a reopening each come through the event queue.
        QApplication::processEvents();
        QApplication::processEvents();
    };
    view.edit(grid.index(0, 0));
    EXPECT_EQ(editor(), nullptr);

    view.edit(grid.index(1, 2));
    type(QStringLiteral("bad"));
    EXPECT_EQ(grid.Cell(2, 1).toString(), QStringLiteral("1.2"));
    QLineEdit *reopened = editor();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->text(), QStringLiteral("bad"));
    type(QStringLiteral("good"));
    EXPECT_EQ(grid.Cell(2, 1).toString(), QStringLiteral("good"));
}

// --- Registration ------------------------------------------------------------------------------

void RegisterSample(shell::WindowRegistry &registry)
{
    // The factory builds nothing; registering the name is all that is checked.
    registry.Register(QStringLiteral("frmSample"), shell::WindowMode::Child,
                      [](const shell::WindowRequest &) { return nullptr; });
}

// ProgramWindows holds the shell's own windows, such as frmCalendar, together with those from each
// registration function passed to it. An empty list adds none.
TEST(ProgramWindows, HoldTheShellsWindowsAndThoseOfEachSubsystem)
{
    const shell::WindowRegistry windows = shell::ProgramWindows({RegisterSample});
    EXPECT_TRUE(windows.Contains(QStringLiteral("frmSample")));
    EXPECT_TRUE(windows.Contains(QStringLiteral("frmCalendar")));
    EXPECT_FALSE(shell::ProgramWindows({}).Contains(QStringLiteral("frmSample")));
}

} // namespace
