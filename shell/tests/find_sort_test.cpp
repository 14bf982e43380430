/*
 * Tests the find and sort dialogs against a minimal record window over a People table.
 * PeopleWindow implements ListWindow: its grid shows the rows of its list statement, reloaded
 * whenever the statement is set. CardWindow also rereads the current row on each reload, so a lock
 * hold can stop that read and be reported. ListTest seeds five people. The find tests run
 * parameterised cases, a next/previous walk, holds at three points, and the binding of typed
 * values. The sort tests cover ticking, renumbering, the resulting ORDER BY, and how a reopened
 * dialog reflects the current order.
 */
#include "dialog_fixture.h"

#include "shell/messages/guard.h"
#include "shell/windows/find_window.h"
#include "shell/windows/list_window.h"
#include "shell/windows/sort_window.h"
#include "testing/held_elsewhere.h"
#include "testing/window_grab.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace {

using shelltest::DialogTest;
using shelltest::Find;
using Kind = shell::ListColumn::Kind;

// Sort and find results are compared with this exact statement, trailing blank included.
const QString kDefaultList =
    QStringLiteral("SELECT * FROM People order by SurName, Name, FathersName ");

// A record window as simple as can be: a grid over the rows of its list statement.
class PeopleWindow : public QWidget, public shell::ListWindow {
public:
    // The constructor loads the default statement at once, so the grid already has rows and stands
    // on the first when a dialog opens.
    explicit PeopleWindow(db::Database &database) : database_(database)
    {
        grid_ = new QTableView(this);
        grid_->setObjectName(QStringLiteral("tdbg"));
        grid_->setModel(&model_);
        SetListRecordSource(kDefaultList);
    }

    db::Database &ListDatabase() override { return database_; }
    QTableView *ListGrid() override { return grid_; }
    // Seven columns; the one flagged false is left out of both dialogs, so find offers and sort
    // lists six. The kind decides how a typed value is read and whether the list gets reordered,
    // as the Salary and BirthDate cases show.
    std::vector<shell::ListColumn> ListColumns() const override
    {
        return {{QStringLiteral("Κωδικός"), QStringLiteral("Id"), Kind::Number, false},
                {QStringLiteral("Επώνυμο"), QStringLiteral("SurName"), Kind::Text, true},
                {QStringLiteral("Όνομα"), QStringLiteral("Name"), Kind::Text, true},
                {QStringLiteral("Πατρώνυμο"), QStringLiteral("FathersName"), Kind::Text, true},
                {QStringLiteral("Μισθός"), QStringLiteral("Salary"), Kind::Number, true},
                {QStringLiteral("Γέννηση"), QStringLiteral("BirthDate"), Kind::Date, true},
                {QStringLiteral("Μητρώο"), QStringLiteral("RegNo"), Kind::Text, true}};
    }
    QString ListRecordSource() const override { return source_; }
    void SetListRecordSource(const QString &sql) override
    {
        source_ = sql;
        model_.clear();
        // Clears the model and appends each row with every field as text; since Id is the table's
        // first column, column 0 holds the Id that CurrentId reads.
        for (db::Recordset rs = database_.Query(sql); !rs.Eof(); rs.MoveNext()) {
            QList<QStandardItem *> row;
            for (int field = 0; field < rs.FieldCount(); ++field)
                row.append(new QStandardItem(rs.Field(field).toString()));
            model_.appendRow(row);
        }
        // Each reload puts the current row back on the first row.
        grid_->setCurrentIndex(model_.index(0, 0));
    }
    // Counts the find's success callbacks: the tests expect 1 after a match and 0 after a miss or
    // a refusal.
    void ListRowFound() override { ++found; }

    // The Id of the grid's current row.
    int CurrentId() const { return model_.item(grid_->currentIndex().row(), 0)->text().toInt(); }
    // Returns one column's texts in grid order, so a sort result can be checked as a list of Ids.
    QStringList Column(int column) const
    {
        QStringList values;
        for (int row = 0; row < model_.rowCount(); ++row)
            values << model_.item(row, column)->text();
        return values;
    }

    int found = 0;

private:
    db::Database &database_;
    QStandardItemModel model_;
    QTableView *grid_ = nullptr;
    QString source_;
};

// A record window that shows the row its list stands on, read whenever the list is read again: a
// hold that stops that read is the window's to tell, as the record windows tell it.
class CardWindow : public PeopleWindow {
public:
    CardWindow(db::Database &database, shell::MessageService &messages)
        : PeopleWindow(database), messages_(messages)
    {
    }

    // Reloads as the base class does, then reads the current row's surname. A busy error from that
    // read is told by ToldBusy with this window's title and text; any other error is rethrown.
    void SetListRecordSource(const QString &sql) override
    {
        PeopleWindow::SetListRecordSource(sql);
        try {
            ListDatabase().Scalar(QStringLiteral("SELECT SurName FROM People WHERE Id = ?"),
                                  {CurrentId()});
        } catch (const std::exception &error) {
            if (!shell::ToldBusy(messages_, QStringLiteral("Εργαζόμενοι"),
                                 QStringLiteral("η επιλογή Εργαζομένου δεν άλλαξε"), error))
                throw;
        }
    }

private:
    shell::MessageService &messages_;
};

class ListTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Duplicate surnames and father's names check the secondary sort keys. Salaries 12.5 and
        // 12.75 feed the decimal-comma cases, and birth dates one day apart feed the date case.
        db().ExecuteScript(
            QStringLiteral("CREATE TABLE People (Id INTEGER PRIMARY KEY, SurName TEXT, Name TEXT, "
                           "FathersName TEXT, Salary REAL, BirthDate TEXT, RegNo TEXT);"
                           "INSERT INTO People VALUES "
                           "(1, 'ΠΑΠΑΔΟΠΟΥΛΟΣ', 'ΝΙΚΟΣ', 'ΓΙΩΡΓΟΣ', 1250, '1975-01-20', 'Α7'),"
                           "(2, 'ΑΛΕΞΙΟΥ', 'ΜΑΡΙΑ', 'ΠΕΤΡΟΣ', 12.5, '1980-03-05', 'Α2'),"
                           "(3, 'ΓΕΩΡΓΙΟΥ', 'ΕΛΕΝΗ', 'ΚΩΣΤΑΣ', 10, '1990-07-15', 'Α9'),"
                           "(4, 'ΑΛΕΞΙΟΥ', 'ΑΝΝΑ', 'ΠΕΤΡΟΣ', 12.75, '1985-11-30', 'Α1'),"
                           "(5, 'ΖΑΦΕΙΡΙΟΥ', 'ΚΩΣΤΑΣ', 'ΝΙΚΟΣ', 900, '1980-03-06', 'Α5');"));
        // The window is built after seeding, so its first read sees all five rows.
        window = std::make_unique<PeopleWindow>(db());
    }

    std::unique_ptr<PeopleWindow> window;
};

// --- Find ------------------------------------------------------------------------------------

struct FindCase {
    const char *name;
    QString column;
    QString op;
    QString typed;
    bool leaveBox; // leave the value box (its clean-up runs) instead of pressing Enter
    // Empty when no row should be found: next and previous then stay disabled and found stays 0.
    std::optional<int> foundId;
    // The value box's text afterwards. Leaving the box rewrites "12,50" as "12,5", and a refused
    // date leaves the box empty.
    QString boxAfter;
    // Text columns already in the default order keep it, while Salary and BirthDate finds append
    // their own Order By.
    QString listEnds; // how the list statement ends after the find
};

class FindTest : public ListTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindTest, MovesToTheFirstRowThatMeetsTheCondition)
{
    const FindCase &c = GetParam();
    shell::frmFind dialog(messages, context.Symbols(), window.get());
    dialog.show();
    // Focus events go only to the active window, so this is needed for leaving the box to run its
    // clean-up.
    QApplication::setActiveWindow(&dialog);
    auto *field = Find<QComboBox>(&dialog, QStringLiteral("cmbField_0"));
    auto *action = Find<QComboBox>(&dialog, QStringLiteral("cmbAction_0"));
    auto *value = Find<QLineEdit>(&dialog, QStringLiteral("tbValue"));
    auto *next = Find<QPushButton>(&dialog, QStringLiteral("cmdFindNext"));
    auto *previous = Find<QPushButton>(&dialog, QStringLiteral("cmdFindPrevious"));
    EXPECT_EQ(field->count(), 6) << "the hidden column is not offered";
    // Before any find the operator defaults to >= and the next button is disabled.
    EXPECT_EQ(action->currentText(), QStringLiteral(">="));
    EXPECT_FALSE(next->isEnabled());

    field->setCurrentIndex(field->findText(c.column));
    action->setCurrentIndex(action->findText(c.op));
    value->setFocus(Qt::OtherFocusReason);
    value->insert(c.typed);
    // Moving focus to the field list leaves the box before Find First is pressed; the other path
    // presses Enter inside the box.
    if (c.leaveBox) {
        field->setFocus(Qt::OtherFocusReason);
        Find<QPushButton>(&dialog, QStringLiteral("cmdFindFirst"))->click();
    } else {
        QTest::keyClick(value, Qt::Key_Return);
    }

    EXPECT_EQ(value->text(), c.boxAfter);
    EXPECT_TRUE(window->ListRecordSource().endsWith(c.listEnds))
        << window->ListRecordSource().toStdString();
    EXPECT_EQ(next->isEnabled(), c.foundId.has_value());
    EXPECT_EQ(previous->isEnabled(), c.foundId.has_value());
    if (c.foundId) {
        EXPECT_EQ(window->CurrentId(), *c.foundId);
        EXPECT_EQ(window->found, 1);
    } else {
        EXPECT_EQ(window->found, 0);
    }
    // No case shows a message box, including the refused date and the miss.
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
}

const QString kDefaultEnd = QStringLiteral("order by SurName, Name, FathersName ");

// Each case's name field becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindTest,
    ::testing::Values(
        // List order: ΑΛΕΞΙΟΥ ΑΝΝΑ (4), ΑΛΕΞΙΟΥ ΜΑΡΙΑ (2), ΓΕΩΡΓΙΟΥ (3), ΖΑΦΕΙΡΙΟΥ (5), ΠΑΠ. (1).
        FindCase{"TextFromTheValueOn", QStringLiteral("Επώνυμο"), QStringLiteral(">="),
                 QStringLiteral("Γ"), false, 3, QStringLiteral("Γ"), kDefaultEnd},
        FindCase{"TextWithoutRegardToCaseAndAccents", QStringLiteral("Επώνυμο"),
                 QStringLiteral("="), QStringLiteral("παπαδόπουλος"), true, 1,
                 QStringLiteral("παπαδόπουλος"), kDefaultEnd},
        // "Name" stands inside "SurName": the list keeps its order.
        FindCase{"FieldNamedInTheListKeepsItsOrder", QStringLiteral("Όνομα"), QStringLiteral("="),
                 QStringLiteral("ΜΑΡΙΑ"), false, 2, QStringLiteral("ΜΑΡΙΑ"), kDefaultEnd},
        FindCase{"DecimalCommaAsTyped", QStringLiteral("Μισθός"), QStringLiteral("="),
                 QStringLiteral("12,50"), false, 2, QStringLiteral("12,50"),
                 QStringLiteral("Order By Salary")},
        FindCase{"DecimalCommaAfterLeavingTheBox", QStringLiteral("Μισθός"), QStringLiteral(">"),
                 QStringLiteral("12,50"), true, 4, QStringLiteral("12,5"),
                 QStringLiteral("Order By Salary")},
        FindCase{"Date", QStringLiteral("Γέννηση"), QStringLiteral("="),
                 QStringLiteral("05/03/1980"), false, 2, QStringLiteral("05/03/1980"),
                 QStringLiteral("Order By BirthDate")},
        FindCase{"NoDateIsRefused", QStringLiteral("Γέννηση"), QStringLiteral("="),
                 QStringLiteral("31/02/1980"), false, std::nullopt, QString(), kDefaultEnd},
        FindCase{"NoMatch", QStringLiteral("Επώνυμο"), QStringLiteral("="), QStringLiteral("ΩΜΕΓΑ"),
                 false, std::nullopt, QStringLiteral("ΩΜΕΓΑ"), kDefaultEnd}),
    [](const auto &info) { return std::string(info.param.name); });

// The condition SurName < "Ζ" matches Ids 4, 2 and 3 in list order; ΖΑΦΕΙΡΙΟΥ is not below "Ζ".
// Walking past 3 fails, which disables both buttons and leaves the current row unchanged.
TEST_F(ListTest, FindNextAndPreviousWalkTheMatchesUntilNoneIsLeft)
{
    shell::frmFind dialog(messages, context.Symbols(), window.get());
    dialog.show();
    auto *field = Find<QComboBox>(&dialog, QStringLiteral("cmbField_0"));
    field->setCurrentIndex(field->findText(QStringLiteral("Επώνυμο")));
    auto *action = Find<QComboBox>(&dialog, QStringLiteral("cmbAction_0"));
    action->setCurrentIndex(action->findText(QStringLiteral("<")));
    Find<QLineEdit>(&dialog, QStringLiteral("tbValue"))->setText(QStringLiteral("Ζ"));
    auto *next = Find<QPushButton>(&dialog, QStringLiteral("cmdFindNext"));
    auto *previous = Find<QPushButton>(&dialog, QStringLiteral("cmdFindPrevious"));

    Find<QPushButton>(&dialog, QStringLiteral("cmdFindFirst"))->click();
    EXPECT_EQ(window->CurrentId(), 4);
    next->click();
    EXPECT_EQ(window->CurrentId(), 2);
    next->click();
    EXPECT_EQ(window->CurrentId(), 3);
    previous->click();
    EXPECT_EQ(window->CurrentId(), 2);
    next->click();
    next->click();
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(previous->isEnabled());
    EXPECT_EQ(window->CurrentId(), 3) << "a failed find leaves the row where it was";
}

// "Εύρεση Πρώτου" under a hold, met by the find or by the window it serves as the find orders its
// list by another column: one box for the press.
TEST_F(ListTest, AFindUnderAHoldIsToldOnce)
{
    // Three points where the lock hold can begin, and the text expected in the one box each
    // produces.
    const struct {
        const char *name;
        const char *heldAt; // the statement the hold begins at; none: held before the press
        QString told;
    } cases[] = {
        {"held before the press", nullptr, fixtures::BusyText()},
        {"held from the window's read of its row", "WHERE Id = ?",
         fixtures::BusyText(QStringLiteral("η επιλογή Εργαζομένου δεν άλλαξε"))},
        {"held from the find's own read", "SELECT CASE WHEN", fixtures::BusyText()},
    };
    // A short busy timeout makes a held lock fail quickly rather than block the test.
    db().SetBusyTimeout(50);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CardWindow served(db(), messages);
        shell::frmFind dialog(messages, context.Symbols(), &served);
        dialog.show();
        auto *field = Find<QComboBox>(&dialog, QStringLiteral("cmbField_0"));
        // Finding by a column outside the current order makes the find reorder and reload the
        // list, which runs CardWindow's extra read.
        field->setCurrentIndex(field->findText(QStringLiteral("Μητρώο"))); // not in the order
        Find<QLineEdit>(&dialog, QStringLiteral("tbValue"))->setText(QStringLiteral("Α5"));
        // Cleared just before the hold, so only the boxes caused by this press are counted.
        answers.Clear();
        {
            const fixtures::HeldBeforeOrAt held(db(),
                                                c.heldAt ? QString::fromUtf8(c.heldAt) : QString());
            Find<QPushButton>(&dialog, QStringLiteral("cmdFindFirst"))->click();
            EXPECT_TRUE(held.taken());
        }
        // Runs after the hold is released, so any box queued during the press is shown before
        // counting.
        QApplication::processEvents();
        // Exactly one box per press. Its text is CardWindow's when the hold hit the row read, and
        // the plain busy text otherwise.
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages().front().text, c.told);
        EXPECT_FALSE(Find<QPushButton>(&dialog, QStringLiteral("cmdFindNext"))->isEnabled());
        // A find stopped by a hold reports no found row.
        EXPECT_EQ(served.found, 0);
    }
}

TEST(FindCondition, TextValuesAreBoundNotWrittenIntoTheStatement)
{
    const shell::ListColumn column{QStringLiteral("Επώνυμο"), QStringLiteral("SurName"), Kind::Text,
                                   true};
    // Hostile-looking text must stay out of the criterion and arrive intact as its single bound
    // parameter.
    const auto condition = shell::BuildFindCondition(
        column, QStringLiteral("="), QStringLiteral("O'Brien' OR 1=1 --"), regional::Greek());
    ASSERT_TRUE(condition);
    EXPECT_FALSE(condition->criterion.contains(QStringLiteral("Brien")));
    ASSERT_EQ(condition->params.size(), 1u);
    EXPECT_EQ(condition->params.front().toString(), QStringLiteral("O'Brien' OR 1=1 --"));
    // A value of two blanks is still accepted and is bound as a single blank.
    const auto blank = shell::BuildFindCondition(column, QStringLiteral("="), QStringLiteral("  "),
                                                 regional::Greek());
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->params.front().toString(), QStringLiteral(" "));
}

// --- Sort ------------------------------------------------------------------------------------

class SortTest : public ListTest {
protected:
    void Open()
    {
        // The dialog is handed the window before it is shown, so the list it fills reflects that
        // window's columns and order.
        dialog = std::make_unique<shell::frmSort>(messages);
        dialog->pSActiveFrm(window.get());
        dialog->show();
        list = Find<QListWidget>(dialog.get(), QStringLiteral("lstSort"));
    }

    // Matches by suffix because ticked entries carry a "n - " priority prefix in front of the
    // caption.
    QListWidgetItem *Entry(const QString &caption)
    {
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text().endsWith(caption))
                return list->item(row);
        ADD_FAILURE() << caption.toStdString();
        return nullptr;
    }

    void Tick(const QString &caption, bool ticked)
    {
        Entry(caption)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }

    // Returns the ticked entries' full texts, prefix included, in the list's row order.
    QStringList Ticked()
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->checkState() == Qt::Checked)
                texts << list->item(row)->text();
        return texts;
    }

    void Sort(bool descending)
    {
        // Index 1 is descending and 0 is ascending.
        Find<QComboBox>(dialog.get(), QStringLiteral("cmbAscending"))
            ->setCurrentIndex(descending ? 1 : 0);
        Find<QPushButton>(dialog.get(), QStringLiteral("cmdSort"))->click();
    }

    std::unique_ptr<shell::frmSort> dialog;
    QListWidget *list = nullptr;
};

TEST_F(SortTest, TheDefaultOrderTicksOnlyTheSurname)
{
    Open();
    // Six entries, matching the six offered columns.
    EXPECT_EQ(list->count(), 6);
    EXPECT_EQ(Ticked(), QStringList{QStringLiteral("1 - Επώνυμο")});
    EXPECT_EQ(Find<QComboBox>(dialog.get(), QStringLiteral("cmbAscending"))->currentText(),
              QStringLiteral("Αύξουσα Σειρά"));
}

TEST_F(SortTest, AnOrderWithATrailingBlankTicksNothing)
{
    window->SetListRecordSource(QStringLiteral("SELECT * FROM People order by RegNo "));
    Open();
    EXPECT_TRUE(Ticked().isEmpty());
}

TEST_F(SortTest, AscendingByTwoColumnsIsShownAgainAtTheNextOpening)
{
    Open();
    Tick(QStringLiteral("Όνομα"), true);
    Sort(false);

    EXPECT_FALSE(dialog->isVisible());
    // The old order clause is replaced and the new one appended after a blank, which leaves two
    // blanks before Order By.
    EXPECT_EQ(window->ListRecordSource(),
              QStringLiteral("SELECT * FROM People  Order By SurName,Name"));
    // Surname, then name: ΑΛΕΞΙΟΥ ΑΝΝΑ (4), ΑΛΕΞΙΟΥ ΜΑΡΙΑ (2), then 3, 5 and 1.
    EXPECT_EQ(window->Column(0),
              (QStringList{QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("3"),
                           QStringLiteral("5"), QStringLiteral("1")}));
    Open();
    EXPECT_EQ(Ticked(), (QStringList{QStringLiteral("1 - Επώνυμο"), QStringLiteral("2 - Όνομα")}));
}

TEST_F(SortTest, DescendingTurnsEveryField)
{
    Open();
    Tick(QStringLiteral("Επώνυμο"), false);
    Tick(QStringLiteral("Πατρώνυμο"), true);
    Tick(QStringLiteral("Όνομα"), true);
    Sort(true);

    // Desc is added to every field in tick order: FathersName was ticked before Name.
    EXPECT_TRUE(window->ListRecordSource().endsWith(
        QStringLiteral(" Order By FathersName Desc,Name Desc")));
    // ΠΕΤΡΟΣ first, and in it ΜΑΡΙΑ before ΑΝΝΑ.
    EXPECT_EQ(window->Column(0),
              (QStringList{QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5"),
                           QStringLiteral("3"), QStringLiteral("1")}));
    Open();
    // Entries appear in list row order, while the numbers give the sort priority, so "2 - Όνομα"
    // comes before "1 - Πατρώνυμο".
    EXPECT_EQ(Ticked(),
              (QStringList{QStringLiteral("2 - Όνομα"), QStringLiteral("1 - Πατρώνυμο")}));
}

// The dialog reopened after a descending sort by two fields shows both ticked.
TEST_F(SortTest, ScreenshotOfTheSortWindow)
{
    // Skipped unless pictures are wanted.
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR names where the picture goes";
    Open();
    Tick(QStringLiteral("Όνομα"), true);
    Sort(true);
    Open();
    ASSERT_EQ(Ticked().size(), 2);
    EXPECT_TRUE(fixtures::GrabWindow(dialog.get(), QStringLiteral("sort_window")));
}

TEST_F(SortTest, UntickingRenumbersWithoutGaps)
{
    Open();
    Tick(QStringLiteral("Όνομα"), true);
    Tick(QStringLiteral("Μισθός"), true);
    // Unticking Name moves Salary from 3 to 2; the next tick then takes 3, and an unticked entry
    // shows its bare caption.
    Tick(QStringLiteral("Όνομα"), false);
    EXPECT_EQ(Ticked(), (QStringList{QStringLiteral("1 - Επώνυμο"), QStringLiteral("2 - Μισθός")}));
    Tick(QStringLiteral("Γέννηση"), true);
    EXPECT_EQ(Entry(QStringLiteral("Γέννηση"))->text(), QStringLiteral("3 - Γέννηση"));
    EXPECT_EQ(Entry(QStringLiteral("Όνομα"))->text(), QStringLiteral("Όνομα"));
}

TEST_F(SortTest, NothingTickedIsRefused)
{
    Open();
    Tick(QStringLiteral("Επώνυμο"), false);
    Sort(false);

    // Sorting with nothing ticked shows a single warning, keeps the dialog open, and leaves the
    // list statement unchanged.
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages().front().icon, shell::MessageIcon::Warning);
    EXPECT_EQ(answers.messages().front().title, QStringLiteral("Ταξινόμηση"));
    EXPECT_EQ(answers.messages().front().text,
              QStringLiteral("Πρέπει να επιλέξετε τουλάχιστον ένα πεδίο ταξινόμησης!"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(window->ListRecordSource(), kDefaultList);
}

} // namespace
