/*
 * Drives the contract-type window's rule tabs (the ceilings card, deductions and earnings) through
 * their widgets, and checks what reaches the database and what the window shows afterwards. A
 * fixture subclass opens the window, presses buttons by object name, queues answers for the
 * edit-choice dialog, and writes into the grid models either directly or through the view's own
 * cell editor. Parameterised suites repeat each save, delete, choice and cancel with another
 * connection or helper holding the database file. They assert the single message shown, the row
 * counts stored and that the window's edit state and visible text did not change. Other cases
 * cover formula building, date and amount entry, row painting, rights checks, and grids staying in
 * place while the message line blinks.
 */
#include "contracts/types/relation_stores.h"
#include "contracts/types/tests/relations_fixture.h"
#include "shell/controls/array_grid.h"
#include "shell/controls/locale_inputs.h"
#include "shell/controls/record_list.h"
#include "shell/messages/guard.h"
#include "testing/held_elsewhere.h"
#include "testing/shell/shell_test_support.h"
#include "testing/window_grab.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <optional>

namespace {

using relationstest::kThreeTypes;
using relationstest::RelationsWindowTest;

// The colour the window gives to unticked rows. TheListsPaintTheRowsThatHaveEnded compares each
// list row's background role against it, so both sides read the same value.
QColor EndedColour()
{
    return contracts::frmRelations::UntickedRowColour();
}

// The rule tabs of the window: type "Α ΙΚΑ ΤΕΑΜ" of the fixture, on its card.
class RelationsRulesTest : public RelationsWindowTest {
protected:
    // The base SetUp runs first so that db() is open before the script runs. The script's contract
    // types and rule rows are what every test below opens, edits and queries by id.
    void SetUp() override
    {
        RelationsWindowTest::SetUp();
        db().ExecuteScript(QString::fromUtf8(kThreeTypes));
    }

    // Looks up a push button by its object name through Get and clicks it. The click runs the
    // window's handler synchronously, so the database and widgets can be checked on the next line.
    void Click(const char *name) { Get<QPushButton>(QLatin1String(name))->click(); }
    // The card, on the deductions (1) or earnings (2) tab.
    void ShowTab(int tab)
    {
        // Both tabs need the card in its edit view (cmdEdit), and cmdChangeTab_0 shows the
        // deductions tab. Earnings then also need cmdChangeTab_2. The tab numbers 1 and 2 used by
        // the tests are not the button indices: any value other than 2 stays on the deductions
        // tab.
        Click("cmdEdit");
        Click("cmdChangeTab_0");
        if (tab == 2)
            Click("cmdChangeTab_2");
    }
    // Queues a driver for the modal edit-choice dialog, so it must be called before the button
    // that opens the dialog. The driver picks opDel_0 for a change in place or opDel_1 for a new
    // validity, presses cmdAction_0 and hands back the dialog's result. A driver that no dialog
    // uses stays queued for the next one shown.
    void Choose(bool inPlace)
    {
        answers.Drive([inPlace](QDialog &dialog) {
            dialog.findChild<QRadioButton *>(inPlace ? "opDel_0" : "opDel_1")->click();
            dialog.findChild<QPushButton *>("cmdAction_0")->click();
            return dialog.result();
        });
    }
    // Writes straight into the model with setData in EditRole, so the view's editor and delegate
    // do not run. It returns false when the model refuses the value. Note the argument order: row
    // then cell here, while the model's own Cell accessor takes the cell first and the row second.
    bool Typed(shell::ArrayGridModel &array, int row, int cell, const QVariant &value)
    {
        return array.setData(array.index(row, cell), value, Qt::EditRole);
    }
    // Reads the first column of the first row of a query through db().Scalar and converts it with
    // toInt. It is used for count(*) queries and for single stored integers such as an OrderNo.
    std::int64_t Count(const QString &sql) { return db().Scalar(sql).toInt(); }
    // Typed into the grid's own editor and left by Tab.
    void TypeInto(QTableView *grid, int row, int cell, const QString &text)
    {
        // Unlike Typed, this goes through the view's real cell editor and leaves it with Tab, so
        // the delegate's commit path and the window's reaction to the commit both run. A failed
        // typing stops the calling test through ASSERT_TRUE.
        ASSERT_TRUE(
            shelltest::TypeIntoCell(*grid, grid->model()->index(row, cell), text, Qt::Key_Tab));
    }
};

// A new earnings item on type 1: the kind, start, formula and fixed value are typed, then saved.
// The test checks the stored row and that the window leaves its edit.
TEST_F(RelationsRulesTest, ANewEarningsItemIsSavedWithItsComputation)
{
    ASSERT_NE(OpenRelations(), nullptr);
    ShowTab(2);
    // The new item starts in edit mode with the compute box and the terms grid hidden, and with
    // saving disabled until a kind is chosen.
    Click("cmdNewPayIn");
    EXPECT_TRUE(relations->IsEditMode());
    EXPECT_TRUE(relations->IsNewPayInItem());
    EXPECT_TRUE(Get<QGroupBox>(QStringLiteral("fcPayInCompute"))->isHidden());
    EXPECT_TRUE(Get<QTableView>(QStringLiteral("tdbgRelationsPayInTerms"))->isHidden());
    EXPECT_FALSE(Get<QTableView>(QStringLiteral("tdbgRelationsPayIn"))->isHidden());
    EXPECT_FALSE(Get<QPushButton>(QStringLiteral("cmdSavePayIn"))->isEnabled());

    shell::ArrayGridModel &rows = relations->mUserRelationsPayIn();
    // Kind 3 typed into cell 2 of the only row shows the compute box. It also fills cell 3 with 3,
    // which is the OrderNo the save stores below.
    ASSERT_TRUE(Typed(rows, 0, 2, 3));
    EXPECT_FALSE(Get<QGroupBox>(QStringLiteral("fcPayInCompute"))->isHidden());
    EXPECT_EQ(rows.Cell(3, 0), QVariant(3));
    // The start is typed day first, with slashes. The check below expects it stored in ISO form.
    ASSERT_TRUE(Typed(rows, 0, 4, QStringLiteral("01/03/2020")));
    // Ticking chkParser is what reveals the code combo and makes the formula line count in the
    // save.
    Get<QCheckBox>(QStringLiteral("chkParser"))->click();
    EXPECT_FALSE(Get<QComboBox>(QStringLiteral("cmbCode"))->isHidden());
    Get<QLineEdit>(QStringLiteral("tbParser"))->setText(QStringLiteral("S01*2"));
    Get<QCheckBox>(QStringLiteral("chkValue"))->click();
    Get<shell::NumberInput>(QStringLiteral("mhValueAmnt"))->SetValue(15);
    // An empty message list means the save passed all its checks; on a failure the transcript
    // printed after << shows what was said instead.
    Click("cmdSavePayIn");
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();

    // Exactly one row of type 1 with kind 3 must exist, which also rules out a duplicate insert.
    db::Recordset row = db().Query(QStringLiteral(
        "SELECT * FROM RelationsPayIn WHERE Relations_ID = 1 AND SystemPayIn_ID = 3"));
    ASSERT_EQ(row.RecordCount(), 1);
    EXPECT_EQ(row.Field(QStringLiteral("OrderNo")).toInt(), 3);
    EXPECT_EQ(row.Field(QStringLiteral("ValidFrom")).toString(), QStringLiteral("2020-03-01"));
    EXPECT_EQ(row.Field(QStringLiteral("Parser")).toString(), QStringLiteral("S01*2"));
    EXPECT_EQ(row.Field(QStringLiteral("ValueAmnt")).toDouble(), 15.0);
    EXPECT_FALSE(relations->IsEditMode());
    // Type 1 has two earnings rows before the test (DeletingARowAsksAndRefusesWhatAPayUses leaves
    // one after deleting one), so three after the save means the list was read again.
    EXPECT_EQ(relations->dDs_RelationsPayIn().RecordCount(), 3);
    EXPECT_TRUE(Get<QTableView>(QStringLiteral("tdbgRelationsPayIn"))->isHidden());
    // The title returns to the window's plain name once the edit ends; during an edit it names the
    // edit (see the failure test's titles).
    EXPECT_EQ(relations->windowTitle(), QStringLiteral("Συμβάσεις"));
}

// A change with a new validity: the open deduction row 21 is closed at a typed end, and a new row
// takes over the day after with new rates, every pay term, and the earnings links of the row it
// replaces.
TEST_F(RelationsRulesTest, ADeductionChangedWithANewValidityKeepsTheOldRow)
{
    ASSERT_NE(OpenRelations(), nullptr);
    ShowTab(1);
    // Choose(false) queues the "new validity" answer before the press that shows the dialog.
    Choose(false);
    Click("cmdEditPayOut");
    EXPECT_TRUE(relations->IsEditMode());
    // pbValue_0 is visible only in this kind of edit; it is clicked below to select every pay
    // term.
    EXPECT_FALSE(Get<QWidget>(QStringLiteral("pbValue_0"))->isHidden());
    shell::ArrayGridModel &rows = relations->mUserRelationsPayOut();
    ASSERT_EQ(rows.RowCount(), 3); // the closed row, the open one and the new one
    // Cell 7 of row 1 is the end of validity of the open row, 21. The new row's start is derived
    // from it, which is why the stored start checked later is the next day.
    ASSERT_TRUE(Typed(rows, 1, 7, QStringLiteral("31/12/2024")));
    // Rates are typed with a decimal comma and stored as doubles: "22,29" becomes MasterPRC 22.29.
    ASSERT_TRUE(Typed(rows, 2, 3, QStringLiteral("22,29")));
    ASSERT_TRUE(Typed(rows, 2, 4, QStringLiteral("13,87")));
    Get<QToolButton>(QStringLiteral("pbValue_0"))->click(); // every term
    Click("cmdSavePayOut");
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();

    // The closed row keeps its id and gets the typed end in ISO form.
    EXPECT_EQ(
        db().Scalar(QStringLiteral("SELECT ValidTo FROM RelationsPayOut WHERE ID = 21")).toString(),
        QStringLiteral("2024-12-31"));
    db::Recordset added = db().Query(QStringLiteral(
        "SELECT * FROM RelationsPayOut WHERE Relations_ID = 1 AND ValidFrom = '2025-01-01'"));
    ASSERT_EQ(added.RecordCount(), 1);
    EXPECT_EQ(added.Field(QStringLiteral("MasterPRC")).toDouble(), 22.29);
    // The new row keeps the order position of the row it replaces, 1.
    EXPECT_EQ(added.Field(QStringLiteral("OrderNo")).toInt(), 1);
    // pbValue_0 picked every pay term, so the new row's term links must number exactly as many as
    // PayTerms has rows.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM RelationsPayOutTerms WHERE "
                                   "RelationsPayOut_ID = %1")
                        .arg(added.Field(QStringLiteral("ID")).toInt())),
              Count(QStringLiteral("SELECT count(*) FROM PayTerms")));
    // The listed earnings rows linked to the closed row feed the new one.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM RelationsPayInOut WHERE "
                                   "RelationsPayOut_ID = %1")
                        .arg(added.Field(QStringLiteral("ID")).toInt())),
              2);
    // A successful save leaves edit mode without showing any message.
    EXPECT_FALSE(relations->IsEditMode());
}

// One save that fails partway: the tab to edit on, the table whose insert is made to fail, and a
// phrase the error message must contain. name becomes the test's suffix.
struct FailureCase {
    const char *name;
    int tab;
    const char *trigger;
    const char *label;
};

// Mixes the rule fixture with gtest's parameter interface so that each FailureCase runs as its own
// test.
class RelationsRuleFailureTest : public RelationsRulesTest,
                                 public ::testing::WithParamInterface<FailureCase> {};

// An in-place save on either rule tab made to fail at its terms insert. The test checks the
// rollback of the earlier steps, the one message, the closing of the window and the re-enabling of
// what it had disabled.
TEST_P(RelationsRuleFailureTest, AFailedSaveChangesNothingAndClosesTheWindow)
{
    const FailureCase &c = GetParam();
    // SQLite TEMP triggers belong to the connection that creates them, so this one fires only for
    // inserts made through db()'s connection; the window's save must use it for the abort to
    // happen.
    db().Execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON %1 BEGIN "
                                "SELECT RAISE(ABORT, 'refused'); END")
                     .arg(QLatin1String(c.trigger)));
    // Opened from frmTeachersRelations so that the test can check that the opener's frame is
    // enabled again after the window closes.
    ASSERT_NE(OpenRelations({QStringLiteral("frmTeachersRelations")}), nullptr);
    ShowTab(c.tab);
    Choose(true);
    Click(c.tab == 1 ? "cmdEditPayOut" : "cmdEditPayIn");
    // During the edit, the title names what is being changed.
    EXPECT_EQ(relations->windowTitle(), c.tab == 1 ? QStringLiteral("Διόρθωση Κράτησης")
                                                   : QStringLiteral("Διόρθωση Αμοιβής"));
    shell::ArrayGridModel &rows =
        c.tab == 1 ? relations->mUserRelationsPayOut() : relations->mUserRelationsPayIn();
    // The order cell (2 for deductions, 3 for earnings) is set to 2 on row 0, so the save
    // renumbers order positions before it reaches the failing terms insert.
    ASSERT_TRUE(Typed(rows, 0, c.tab == 1 ? 2 : 3, QStringLiteral("2")));
    Click(c.tab == 1 ? "cmdSavePayOut" : "cmdSavePayIn");
    // Lets queued events run; the window's close after the failure is checked right after.
    QApplication::processEvents();

    // Exactly one message: the failure is reported once, not once per failed step.
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_TRUE(answers.messages()[0].text.contains(QString::fromUtf8(c.label)))
        << answers.Transcript().toStdString();
    // The window is gone, so the fixture's pointer is cleared to avoid touching a destroyed widget
    // in teardown.
    EXPECT_EQ(mdi->ChildWindow(QStringLiteral("frmRelations")), nullptr);
    relations = nullptr;
    EXPECT_TRUE(
        mdi->ChildWindow(QStringLiteral("frmTeachersRelations"))->parentWidget()->isEnabled());
    // The main menus are enabled again, so the edit's lock on them was released on the failure
    // path too.
    for (const char *menu : {"mnuFiles", "mnuTools", "mnuWindows"})
        EXPECT_TRUE(mdi->Menu(QLatin1String(menu))->menuAction()->isEnabled()) << menu;
    // The order numbers moved before the failing step; they are back.
    EXPECT_EQ(Count(QStringLiteral("SELECT OrderNo FROM RelationsPayOut WHERE ID = 21")), 1);
    // The renumbering done before the failure was rolled back: row 21 is at order 1 and row 32 at
    // order 2 again.
    EXPECT_EQ(Count(QStringLiteral("SELECT OrderNo FROM RelationsPayIn WHERE ID = 32")), 2);
    // The terms tables keep their starting counts, 2 and 5, so no partial terms insert survived.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM RelationsPayOutTerms")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM RelationsPayInTerms")), 5);
}

// Two cases, one per rule tab; the lambda uses each case's name as the test name suffix.
INSTANTIATE_TEST_SUITE_P(
    Tabs, RelationsRuleFailureTest,
    ::testing::Values(FailureCase{"deductions", 1, "RelationsPayOutTerms",
                                  "Αποθήκευση Κρατήσεων ΙΚΑ"},
                      FailureCase{"earnings", 2, "RelationsPayInTerms", "Αποθήκευση Αμοιβών"}),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return info.param.name; });

// The five edits TypeEdit can open and type, each ending at its own save button.
enum class SaveCommand {
    NewType,
    CeilingsInPlace,
    DeductionNewValidity,
    NewEarnings,
    EarningsInPlace
};

// The other workstation's hold: a writer's refuses the save at its start, a reader's at its
// commit, an exclusive one at its first read (the rights).
using fixtures::Hold;

// Builds, through the fixtures helper, the statements another workstation runs to take the given
// kind of hold on the Relations table.
QStringList HoldOf(Hold hold)
{
    return fixtures::HoldOf(hold, QStringLiteral("Relations"));
}

// One save refused by a hold: the edit to type, the kind of hold, the phrase the warning names as
// not saved, and a count query that is 1 only once the typed edit is stored.
struct BusyCase {
    const char *name;
    SaveCommand command;
    Hold hold;
    const char *notSaved;
    const char *stored; // counts the rows of what the clerk typed
};

// An edit of each kind, typed and ready to save.
class RelationsTypedEditTest : public RelationsRulesTest {
protected:
    // Flattens a grid model row by row into "|"-joined text, so that two snapshots compare as
    // strings. Cell takes the cell first and the row second. An empty grid gives an empty string.
    static QString Cells(const shell::ArrayGridModel &array)
    {
        QStringList cells;
        for (int row = 0; row < array.RowCount(); ++row)
            for (int cell = 0; cell < array.CellCount(); ++cell)
                cells << array.Cell(cell, row).toString();
        return cells.join(QLatin1Char('|'));
    }
    // Opens the edit, types into it and returns its save button.
    const char *TypeEdit(SaveCommand command)
    {
        // Each case opens its edit from a freshly opened window and types just enough for the save
        // to pass. Since the function returns a value, only EXPECT_* can be used here; gtest's
        // ASSERT_* macros need a void function.
        switch (command) {
        case SaveCommand::NewType:
            // A new type needs only a name and a monthly ceiling.
            Click("cmdNew");
            Get<QLineEdit>(QStringLiteral("tbRelation"))->setText(QStringLiteral("Δ Νέα Σύμβαση"));
            Get<shell::NumberInput>(QStringLiteral("mhMaxAmntIKA"))->SetValue(7400);
            return "cmdSave";
        case SaveCommand::CeilingsInPlace:
            // The card's ceilings are changed in place: the answer is queued before cmdEditIKA
            // shows the choice dialog.
            Click("cmdEdit");
            Choose(true);
            Click("cmdEditIKA");
            Get<QLineEdit>(QStringLiteral("tbRelation"))->setText(QStringLiteral("Α ΙΚΑ 2025"));
            Get<shell::NumberInput>(QStringLiteral("mhMaxAmntIKA"))->SetValue(7500);
            return "cmdSaveIKA";
        case SaveCommand::DeductionNewValidity: {
            // The same new-validity edit as ADeductionChangedWithANewValidityKeepsTheOldRow,
            // without choosing the pay terms.
            ShowTab(1);
            Choose(false);
            Click("cmdEditPayOut");
            shell::ArrayGridModel &rows = relations->mUserRelationsPayOut();
            EXPECT_TRUE(Typed(rows, 1, 7, QStringLiteral("31/12/2024")));
            EXPECT_TRUE(Typed(rows, 2, 3, QStringLiteral("22,29")));
            return "cmdSavePayOut";
        }
        case SaveCommand::NewEarnings:
            // The same new earnings item as ANewEarningsItemIsSavedWithItsComputation, without the
            // fixed value.
            ShowTab(2);
            Click("cmdNewPayIn");
            EXPECT_TRUE(Typed(relations->mUserRelationsPayIn(), 0, 2, 3));
            EXPECT_TRUE(
                Typed(relations->mUserRelationsPayIn(), 0, 4, QStringLiteral("01/03/2020")));
            Get<QCheckBox>(QStringLiteral("chkParser"))->click();
            Get<QLineEdit>(QStringLiteral("tbParser"))->setText(QStringLiteral("S01*2"));
            return "cmdSavePayIn";
        case SaveCommand::EarningsInPlace: // row 31, linked to deductions 21 and 22
            ShowTab(2);
            Choose(true);
            Click("cmdEditPayIn");
            // Cell 3 is the order position; typing 2 makes the in-place save rewrite row 31.
            EXPECT_TRUE(Typed(relations->mUserRelationsPayIn(), 0, 3, QStringLiteral("2")));
            return "cmdSavePayIn";
        }
        // Reached only for a value outside the enum.
        return nullptr;
    }
    // What the clerk sees of the edit.
    QString Shown()
    {
        // Concatenates the title, the name, the monthly ceiling, the three edit grids and the
        // formula line into one string. Comparing two snapshots then detects a change in any of
        // them. An empty ceiling shows as -1.
        return relations->windowTitle() + Get<QLineEdit>(QStringLiteral("tbRelation"))->text() +
               QString::number(
                   Get<shell::NumberInput>(QStringLiteral("mhMaxAmntIKA"))->Value().value_or(-1)) +
               Cells(relations->mUserRelationsPayIKAAmnts()) +
               Cells(relations->mUserRelationsPayOut()) + Cells(relations->mUserRelationsPayIn()) +
               Get<QLineEdit>(QStringLiteral("tbParser"))->text();
    }
};

class RelationsBusySaveTest : public RelationsTypedEditTest,
                              public ::testing::WithParamInterface<BusyCase> {};

// A save pressed while another workstation holds the file: one warning, nothing stored, the edit
// kept exactly as typed, and a second press after the hold stores it.
TEST_P(RelationsBusySaveTest, ASaveRefusedByAnotherWorkstationsHoldKeepsTheEditForTheNextSave)
{
    const BusyCase &c = GetParam();
    ASSERT_NE(OpenRelations({QStringLiteral("frmTeachersRelations")}), nullptr);
    const char *save = TypeEdit(c.command);
    ASSERT_TRUE(relations->IsEditMode()) << answers.Transcript().toStdString();
    // Snapshots of what the clerk sees and of the edit's flags, taken before the refused save, to
    // compare after it.
    const QString shown = Shown();
    const bool newRelation = relations->IsNewRelation();
    const bool newPayIn = relations->IsNewPayInItem();
    const QString typed = QString::fromUtf8(c.stored);
    // The total rows of the four tables; a refused save must leave this sum unchanged, not just
    // the typed query's count.
    const std::int64_t rows = Count(QStringLiteral("SELECT (SELECT count(*) FROM Relations) + "
                                                   "(SELECT count(*) FROM RelationsPayIKAAmnts) + "
                                                   "(SELECT count(*) FROM RelationsPayOut) + "
                                                   "(SELECT count(*) FROM RelationsPayIn)"));
    // The other workstation's hold outlasts this short wait, not the program's own.
    db().SetBusyTimeout(50);
    answers.Clear();
    {
        // The hold lives only for this block, so it is released before the retry below.
        fixtures::HeldElsewhere hold(db().path(), HoldOf(c.hold));
        Click(save);
    }
    // Queued events, such as a deferred message, are run before the messages are counted.
    QApplication::processEvents();
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Warning);
    // The warning text is built by the same helper the program is expected to use, from the case's
    // phrase naming what was not saved.
    EXPECT_EQ(answers.messages()[0].text, fixtures::BusySaveText(QString::fromUtf8(c.notSaved)));
    // Nothing stored; the window open in its edit with what the clerk typed.
    EXPECT_EQ(Count(typed), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT (SELECT count(*) FROM Relations) + "
                                   "(SELECT count(*) FROM RelationsPayIKAAmnts) + "
                                   "(SELECT count(*) FROM RelationsPayOut) + "
                                   "(SELECT count(*) FROM RelationsPayIn)")),
              rows);
    // The window must still be open, and it must be the same object, not a reopened one.
    ASSERT_EQ(mdi->ChildWindow(QStringLiteral("frmRelations")), relations);
    EXPECT_TRUE(relations->IsEditMode());
    EXPECT_EQ(relations->IsNewRelation(), newRelation);
    EXPECT_EQ(relations->IsNewPayInItem(), newPayIn);
    EXPECT_EQ(Shown(), shown);
    // The opener stays disabled while the edit is still open.
    EXPECT_FALSE(
        mdi->ChildWindow(QStringLiteral("frmTeachersRelations"))->parentWidget()->isEnabled());

    // The retry without a hold: stored once, the edit ended, and the opener enabled again.
    answers.Clear();
    Click(save);
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    EXPECT_EQ(Count(typed), 1);
    EXPECT_FALSE(relations->IsEditMode());
    EXPECT_TRUE(
        mdi->ChildWindow(QStringLiteral("frmTeachersRelations"))->parentWidget()->isEnabled());
}

// Counts the new type joined to a ceilings row with the typed 7400, so that both halves of the
// save must be present.
constexpr const char *kNewType = "SELECT count(*) FROM Relations JOIN RelationsPayIKAAmnts ON "
                                 "Relations_ID = Relations.Id WHERE Relation = 'Δ Νέα Σύμβαση' "
                                 "AND RelationsPayIKAAmnts.MaxAmntIKA = 7400";
// Counts type 1 under its typed name with the typed ceiling of 7500.
constexpr const char *kCeilings = "SELECT count(*) FROM Relations JOIN RelationsPayIKAAmnts ON "
                                  "Relations_ID = Relations.Id WHERE Relation = 'Α ΙΚΑ 2025' AND "
                                  "RelationsPayIKAAmnts.MaxAmntIKA = 7500";
// Counts a new row only while row 21 also carries the typed end, so a half-done save counts 0.
constexpr const char *kDeduction = "SELECT count(*) FROM RelationsPayOut WHERE Relations_ID = 1 "
                                   "AND ValidFrom = '2025-01-01' AND MasterPRC = 22.29 AND "
                                   "(SELECT ValidTo FROM RelationsPayOut WHERE ID = 21) = "
                                   "'2024-12-31'";
// Counts the new earnings item by its kind and its formula.
constexpr const char *kEarnings = "SELECT count(*) FROM RelationsPayIn WHERE Relations_ID = 1 AND "
                                  "SystemPayIn_ID = 3 AND Parser = 'S01*2'";

// The phrases each save's warning names as not saved, one per edit kind.
constexpr const char *kTypeNotSaved = "η σύμβαση δεν αποθηκεύτηκε";
constexpr const char *kCeilingsNotSaved = "τα ανώτατα όρια δεν αποθηκεύτηκαν";
constexpr const char *kDeductionNotSaved = "η κράτηση δεν αποθηκεύτηκε";
constexpr const char *kEarningsNotSaved = "η αμοιβή δεν αποθηκεύτηκε";

// Twelve cases: four edits times the three kinds of hold. The in-place earnings edit is not in
// this suite.
INSTANTIATE_TEST_SUITE_P(
    Saves, RelationsBusySaveTest,
    ::testing::Values(
        BusyCase{"new_type_writer", SaveCommand::NewType, Hold::Writer, kTypeNotSaved, kNewType},
        BusyCase{"new_type_reader", SaveCommand::NewType, Hold::Reader, kTypeNotSaved, kNewType},
        BusyCase{"new_type_exclusive", SaveCommand::NewType, Hold::Exclusive, kTypeNotSaved,
                 kNewType},
        BusyCase{"ceilings_writer", SaveCommand::CeilingsInPlace, Hold::Writer, kCeilingsNotSaved,
                 kCeilings},
        BusyCase{"ceilings_reader", SaveCommand::CeilingsInPlace, Hold::Reader, kCeilingsNotSaved,
                 kCeilings},
        BusyCase{"ceilings_exclusive", SaveCommand::CeilingsInPlace, Hold::Exclusive,
                 kCeilingsNotSaved, kCeilings},
        BusyCase{"deduction_writer", SaveCommand::DeductionNewValidity, Hold::Writer,
                 kDeductionNotSaved, kDeduction},
        BusyCase{"deduction_reader", SaveCommand::DeductionNewValidity, Hold::Reader,
                 kDeductionNotSaved, kDeduction},
        BusyCase{"deduction_exclusive", SaveCommand::DeductionNewValidity, Hold::Exclusive,
                 kDeductionNotSaved, kDeduction},
        BusyCase{"earnings_writer", SaveCommand::NewEarnings, Hold::Writer, kEarningsNotSaved,
                 kEarnings},
        BusyCase{"earnings_reader", SaveCommand::NewEarnings, Hold::Reader, kEarningsNotSaved,
                 kEarnings},
        BusyCase{"earnings_exclusive", SaveCommand::NewEarnings, Hold::Exclusive, kEarningsNotSaved,
                 kEarnings}),
    [](const ::testing::TestParamInfo<BusyCase> &info) { return info.param.name; });

// A hold taken after the commit, before the re-read: the save is stored, told so once, and the
// window leaves its edit with its commands alive.
class RelationsCommitGapTest : public RelationsBusySaveTest {};

// The commit went through, so the message tells that the data is stored but not refreshed. The
// window leaves its edit and keeps its commands usable even though the re-read failed.
TEST_P(RelationsCommitGapTest, AHoldAfterTheCommitIsToldAsStoredAndTheWindowStaysUsable)
{
    const BusyCase &c = GetParam();
    ASSERT_NE(OpenRelations({QStringLiteral("frmTeachersRelations")}), nullptr);
    const char *save = TypeEdit(c.command);
    ASSERT_TRUE(relations->IsEditMode()) << answers.Transcript().toStdString();
    db().SetBusyTimeout(50);
    answers.Clear();
    {
        // HeldAfterCommit watches db() and takes its hold once the commit has happened; taken()
        // confirms it did, so the case really ran in that gap.
        const fixtures::HeldAfterCommit other(db());
        Click(save);
        EXPECT_TRUE(other.taken());
    }
    QApplication::processEvents();
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    // Exactly one message, the stored-but-not-refreshed one. The busy warning named in the case is
    // not used here.
    EXPECT_EQ(answers.messages()[0].text, shell::StoredNotRefreshedText());
    EXPECT_EQ(Count(QString::fromUtf8(c.stored)), 1);
    ASSERT_EQ(mdi->ChildWindow(QStringLiteral("frmRelations")), relations);
    EXPECT_FALSE(relations->IsEditMode());
    // The list the hold kept from being read lists nothing to edit; a new type can be typed.
    EXPECT_TRUE(Enabled(QStringLiteral("cmdNew")));
    EXPECT_TRUE(
        mdi->ChildWindow(QStringLiteral("frmTeachersRelations"))->parentWidget()->isEnabled());
}

// Two cases, both with an exclusive hold: the new type and the in-place ceilings.
INSTANTIATE_TEST_SUITE_P(Saves, RelationsCommitGapTest,
                         ::testing::Values(BusyCase{"new_type", SaveCommand::NewType,
                                                    Hold::Exclusive, kTypeNotSaved, kNewType},
                                           BusyCase{"ceilings", SaveCommand::CeilingsInPlace,
                                                    Hold::Exclusive, kCeilingsNotSaved, kCeilings}),
                         [](const ::testing::TestParamInfo<BusyCase> &info) {
                             return info.param.name;
                         });

// A save whose target another workstation deleted: the edit, the delete statement run elsewhere,
// the exact warning text, and the count that must stay 0.
struct GoneCase {
    const char *name;
    SaveCommand command;
    const char *deleteElsewhere;
    const char *told;
    const char *stored; // counts the rows of what the clerk typed
};

// gtest calls this to print a parameter in failure output; without it the struct would be printed
// as raw bytes.
void PrintTo(const GoneCase &c, std::ostream *out)
{
    *out << c.name;
}

class RelationsDeletedElsewhereTest : public RelationsTypedEditTest,
                                      public ::testing::WithParamInterface<GoneCase> {};

// What the edit names, deleted by another workstation before the save: told in the window's
// words, nothing stored, the edit ended and the window open.
TEST_P(RelationsDeletedElsewhereTest, ASaveForWhatWasDeletedIsToldAsSuchAndStoresNothing)
{
    // The edit is typed first, then the delete runs on another connection, then the save is
    // pressed.
    const GoneCase &c = GetParam();
    ASSERT_NE(OpenRelations({QStringLiteral("frmTeachersRelations")}), nullptr);
    const char *save = TypeEdit(c.command);
    ASSERT_TRUE(relations->IsEditMode()) << answers.Transcript().toStdString();
    {
        // A separate connection to the same file does the delete. The block closes it before the
        // save, so no lock of its own remains.
        db::Database other = db::Database::Open(data.databasePath());
        other.Execute(QString::fromUtf8(c.deleteElsewhere));
    }
    answers.Clear();
    Click(save);
    QApplication::processEvents();

    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Warning);
    // The exact text, in the window's own words for what was deleted.
    EXPECT_EQ(answers.messages()[0].text, QString::fromUtf8(c.told));
    EXPECT_EQ(Count(QString::fromUtf8(c.stored)), 0);
    ASSERT_EQ(mdi->ChildWindow(QStringLiteral("frmRelations")), relations);
    // Unlike a busy refusal, this ends the edit, since there is nothing left to keep typing into.
    EXPECT_FALSE(relations->IsEditMode());
    EXPECT_TRUE(
        mdi->ChildWindow(QStringLiteral("frmTeachersRelations"))->parentWidget()->isEnabled());
}

// Exact warnings for a deleted type and for a deleted deduction.
constexpr const char *kTypeGone = "Η Σύμβαση έχει διαγραφεί από άλλο Χρήστη!";
constexpr const char *kDeductionGone = "Η Κράτηση έχει διαγραφεί από άλλο Χρήστη!";
// Deletes type 1, the type every edit in these cases is on.
constexpr const char *kTypeDeleted = "DELETE FROM Relations WHERE Id = 1";

// Five cases. Some delete the type itself; others delete a rule row the save needs: row 21, which
// the new validity closes, and row 22, linked to earnings row 31.
INSTANTIATE_TEST_SUITE_P(
    Saves, RelationsDeletedElsewhereTest,
    ::testing::Values(
        GoneCase{"ceilings_type", SaveCommand::CeilingsInPlace, kTypeDeleted, kTypeGone,
                 "SELECT count(*) FROM Relations WHERE Relation = 'Α ΙΚΑ 2025'"},
        GoneCase{"deduction_type", SaveCommand::DeductionNewValidity, kTypeDeleted, kTypeGone,
                 "SELECT count(*) FROM RelationsPayOut WHERE MasterPRC = 22.29 AND "
                 "ValidFrom = '2025-01-01'"},
        GoneCase{"deduction_closing_row", SaveCommand::DeductionNewValidity,
                 "DELETE FROM RelationsPayOut WHERE ID = 21", kDeductionGone,
                 "SELECT count(*) FROM RelationsPayOut WHERE MasterPRC = 22.29 AND "
                 "ValidFrom = '2025-01-01'"},
        GoneCase{"earnings_type", SaveCommand::NewEarnings, kTypeDeleted, kTypeGone,
                 "SELECT count(*) FROM RelationsPayIn WHERE Parser = 'S01*2'"},
        GoneCase{"earnings_linked_deduction", SaveCommand::EarningsInPlace,
                 "DELETE FROM RelationsPayOut WHERE ID = 22", kDeductionGone,
                 "SELECT count(*) FROM RelationsPayIn WHERE ID = 31 AND OrderNo = 2"}),
    [](const ::testing::TestParamInfo<GoneCase> &info) { return info.param.name; });

// A delete refused by a hold: which delete to press and the kind of hold.
struct BusyDeleteCase {
    const char *name;
    int tab; // 0 the contract type, 1 a deduction row (21), 2 an earnings row (32)
    Hold hold;
};

// Mixes the rule fixture with gtest's parameter interface for the BusyDeleteCase values.
class RelationsBusyDeleteTest : public RelationsRulesTest,
                                public ::testing::WithParamInterface<BusyDeleteCase> {};

// Refused at the rights, at the checks or at the write: the warning, nothing deleted, the window
// open; the next delete goes through.
TEST_P(RelationsBusyDeleteTest, ADeleteRefusedByAnotherWorkstationsHoldDeletesNothing)
{
    // The first press is refused by the hold and deletes nothing; a second press with no hold
    // deletes the row.
    const BusyDeleteCase &c = GetParam();
    ASSERT_NE(OpenRelations(), nullptr);
    // Tab 0 deletes the current type, whose id is read from the window before any tab is shown.
    const char *button = "cmdDelete";
    QString remaining = QStringLiteral("SELECT count(*) FROM Relations WHERE Id = %1")
                            .arg(relations->CurrentRelation());
    if (c.tab == 1) {
        ShowTab(1);
        button = "cmdDeletePayOut";
        remaining = QStringLiteral("SELECT count(*) FROM RelationsPayOut WHERE ID = 21");
    } else if (c.tab == 2) {
        ShowTab(2);
        // The earnings list starts on row 31; MoveNext puts it on row 32, which nothing else
        // refers to.
        relations->dDs_RelationsPayIn().MoveNext();
        button = "cmdDeletePayIn";
        remaining = QStringLiteral("SELECT count(*) FROM RelationsPayIn WHERE ID = 32");
    }
    // The row exists before the delete, so the 0 at the end really comes from the second press.
    ASSERT_EQ(Count(remaining), 1);
    db().SetBusyTimeout(50);
    answers.Clear();
    // Queues Yes for the delete's confirmation, so that the press reaches the point where the hold
    // can stop it.
    answers.Answer(shell::Answer::Yes);
    {
        fixtures::HeldElsewhere hold(db().path(), HoldOf(c.hold));
        Click(button);
    }
    // The last message, not the only one, since the confirmation is also recorded.
    ASSERT_FALSE(answers.messages().empty());
    EXPECT_EQ(answers.messages().back().icon, shell::MessageIcon::Warning);
    EXPECT_EQ(answers.messages().back().text, fixtures::BusyDeleteText())
        << answers.Transcript().toStdString();
    EXPECT_EQ(Count(remaining), 1);
    EXPECT_EQ(mdi->ChildWindow(QStringLiteral("frmRelations")), relations);

    answers.Clear();
    answers.Answer(shell::Answer::Yes);
    Click(button);
    // A fresh Yes is queued: the earlier answer was used by the refused attempt.
    EXPECT_EQ(Count(remaining), 0) << answers.Transcript().toStdString();
}

// Five cases across the three deletes and all three kinds of hold.
INSTANTIATE_TEST_SUITE_P(
    Deletes, RelationsBusyDeleteTest,
    ::testing::Values(BusyDeleteCase{"type_exclusive", 0, Hold::Exclusive},
                      BusyDeleteCase{"type_writer", 0, Hold::Writer},
                      BusyDeleteCase{"deduction_exclusive", 1, Hold::Exclusive},
                      BusyDeleteCase{"deduction_reader", 1, Hold::Reader},
                      BusyDeleteCase{"earnings_writer", 2, Hold::Writer}),
    [](const ::testing::TestParamInfo<BusyDeleteCase> &info) { return info.param.name; });

// Choices made while another workstation holds the file.
class RelationsHeldChoiceTest : public RelationsTypedEditTest {
protected:
    // What a rule tab shows of its list's row.
    QString TabShown(int tab)
    {
        // Deductions show only their terms grid. Earnings also show the deduction links, the
        // formula, the value's text and the code combo's entries joined with ";".
        if (tab == 1)
            return Cells(relations->mUserRelationsPayOutTerms());
        auto *codes = Get<QComboBox>(QStringLiteral("cmbCode"));
        QStringList entries;
        for (int i = 0; i < codes->count(); ++i)
            entries << codes->itemText(i);
        return Cells(relations->mUserRelationsPayInTerms()) +
               Cells(relations->mUserRelationsPayInOut()) +
               Get<QLineEdit>(QStringLiteral("tbParser"))->text() +
               Get<shell::NumberInput>(QStringLiteral("mhValueAmnt"))->text() +
               entries.join(QLatin1Char(';'));
    }
    // The pay terms and links of every rule row, as stored.
    QString StoredRules()
    {
        // Reads the three link tables in a fixed order as "a-b" pairs joined with ",". ORDER BY 1,
        // 2 makes the string independent of row order, so that it can be compared exactly.
        QStringList rows;
        for (const char *sql :
             {"SELECT RelationsPayOut_ID, PayTerm_Id FROM RelationsPayOutTerms ORDER BY 1, 2",
              "SELECT RelationsPayIn_ID, PayTerm_Id FROM RelationsPayInTerms ORDER BY 1, 2",
              "SELECT RelationsPayIn_ID, RelationsPayOut_ID FROM RelationsPayInOut ORDER BY 1, 2"})
            for (db::Recordset rs = db().Query(QLatin1String(sql)); !rs.Eof(); rs.MoveNext())
                rows << rs.Field(0).toString() + QLatin1Char('-') + rs.Field(1).toString();
        return rows.join(QLatin1Char(','));
    }
};

// A row of a rule list chosen while another workstation holds the file, the hold taken before
// the choice or at one of its reads: the tab keeps the row it shows, whole, the list goes back to
// it, the clerk is told once, and a change in place saved after the hold writes that row with its
// own terms and links.
TEST_F(RelationsHeldChoiceTest, ARuleChosenUnderAHoldLeavesTheTabOnTheRuleShown)
{
    // midway is the text of the statement at which the hold starts; a null midway means the hold
    // is taken before the choice.
    struct Case {
        const char *name;
        int tab;            // 1 deductions (rows 21, 22), 2 earnings (rows 31, 32)
        const char *midway; // the statement the hold begins at; none: held before the choice
    };
    const Case cases[] = {
        {"deductions, held before", 1, nullptr},
        {"deductions, held from the pay terms", 1, "FROM PayTerms"},
        {"earnings, held before", 2, nullptr},
        {"earnings, held from the deduction links", 2, "FROM RelationsPayInOut"},
        {"earnings, held from the formula codes", 2, "FROM RelationsPayIn INNER JOIN"},
    };
    // Taken once before any case. Each case's in-place save must rewrite its row with the row's
    // own terms and links, leaving the stored pairs equal.
    const QString stored = StoredRules();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // mdi.reset() discards the previous case's main window, so OpenRelations starts each case
        // from a fresh one.
        mdi.reset();
        ASSERT_NE(OpenRelations(), nullptr);
        ShowTab(c.tab);
        shell::RecordList &list =
            c.tab == 1 ? relations->dDs_RelationsPayOut() : relations->dDs_RelationsPayIn();
        auto *grid = Get<QTableView>(c.tab == 1 ? QStringLiteral("tdbgRelationsPayOutPreview")
                                                : QStringLiteral("tdbgRelationsPayInPreview"));
        // Down from row 0 puts the list on row 1; the Up below, pressed under the hold, is the
        // refused choice.
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Down);
        ASSERT_EQ(list.CurrentRow(), 1);
        const QString shown = TabShown(c.tab);
        db().SetBusyTimeout(50);
        answers.Clear();
        {
            // With an empty text the hold is taken before the key press; otherwise it starts at
            // the first statement containing the text. taken() confirms the hold actually
            // happened.
            const fixtures::HeldBeforeOrAt held(db(),
                                                c.midway ? QString::fromUtf8(c.midway) : QString());
            QTest::keyClick(grid, Qt::Key_Up);
            EXPECT_TRUE(held.taken());
        }
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages().front().text,
                  fixtures::BusyText(c.tab == 1 ? QStringLiteral("η επιλογή Κράτησης δεν άλλαξε")
                                                : QStringLiteral("η επιλογή Αμοιβής δεν άλλαξε")));
        // The list and the grid's current index both return to row 1, and the tab still shows row
        // 1's content.
        EXPECT_EQ(list.CurrentRow(), 1);
        EXPECT_EQ(grid->currentIndex().row(), 1);
        EXPECT_EQ(TabShown(c.tab), shown);

        answers.Clear();
        // The in-place save of the shown row, after the hold. Typing order 1 makes the save write
        // the row. Links equal to the earlier snapshot mean it used the shown row's own terms and
        // links, not those of the row the refused choice aimed at.
        Choose(true);
        Click(c.tab == 1 ? "cmdEditPayOut" : "cmdEditPayIn");
        ASSERT_TRUE(relations->IsEditMode()) << answers.Transcript().toStdString();
        ASSERT_TRUE(c.tab == 1
                        ? Typed(relations->mUserRelationsPayOut(), 0, 2, QStringLiteral("1"))
                        : Typed(relations->mUserRelationsPayIn(), 0, 3, QStringLiteral("1")));
        Click(c.tab == 1 ? "cmdSavePayOut" : "cmdSavePayIn");
        EXPECT_FALSE(relations->IsEditMode()) << answers.Transcript().toStdString();
        EXPECT_EQ(StoredRules(), stored);
    }
}

// "Όλες οι Κρατήσεις" and "Όλες οι Αμοιβές" ticked under a hold: the list as it was, and the tick
// with it, told once.
TEST_F(RelationsHeldChoiceTest, AListOfAllRulesAskedForUnderAHoldKeepsTheListAndItsTick)
{
    // Ticking "show all" under an exclusive hold on each tab in turn. The tick is undone, the list
    // keeps its count, the tab keeps what it shows, and one message is given.
    ASSERT_NE(OpenRelations(), nullptr);
    for (const int tab : {1, 2}) {
        SCOPED_TRACE(tab);
        ShowTab(tab);
        shell::RecordList &list =
            tab == 1 ? relations->dDs_RelationsPayOut() : relations->dDs_RelationsPayIn();
        auto *all = Get<QCheckBox>(tab == 1 ? QStringLiteral("chkShowAllPayOuts")
                                            : QStringLiteral("chkShowAllPayIn"));
        const int rows = list.RecordCount();
        const QString shown = TabShown(tab);
        db().SetBusyTimeout(50);
        answers.Clear();
        {
            // Unlike the earlier tests, this hold comes from ExclusiveHold with no table named.
            const fixtures::HeldElsewhere hold(db().path(), fixtures::ExclusiveHold());
            all->click();
        }
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages().front().text,
                  fixtures::BusyText(QStringLiteral("ο κατάλογος δεν άλλαξε")));
        // The tick is taken back, since the list it asked for could not be read.
        EXPECT_FALSE(all->isChecked());
        EXPECT_EQ(list.RecordCount(), rows);
        EXPECT_EQ(TabShown(tab), shown);
        Click("cmdEdit");
    }
}

// The list of contract types stepped under a hold, taken before the step or at a read of the
// rules: the card keeps the type it shows, whole, the list goes back to it, and the delete that
// follows deletes the type shown.
TEST_F(RelationsHeldChoiceTest, ATypeChosenUnderAHoldLeavesTheCardOnTheTypeShown)
{
    struct Case {
        const char *name;
        const char *midway;
    };
    // The last case deletes the type.
    const Case cases[] = {{"held from the earnings terms", "FROM RelationsPayInTerms"},
                          {"held before", nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        mdi.reset();
        ASSERT_NE(OpenRelations(), nullptr);
        ShowTab(2);
        shell::RecordList &types = relations->dDs();
        // The list moves to type 2 first, so that the step back under the hold is the refused one.
        types.MoveNext();
        ASSERT_EQ(relations->CurrentRelation(), 2);
        // The name, the earnings tab, the ceilings and the earnings count together are what must
        // survive the refused step.
        const QString shown = Get<QLineEdit>(QStringLiteral("tbRelation"))->text() + TabShown(2) +
                              Cells(relations->mUserRelationsPayIKAAmnts()) +
                              QString::number(relations->dDs_RelationsPayIn().RecordCount());
        db().SetBusyTimeout(50);
        answers.Clear();
        {
            const fixtures::HeldBeforeOrAt held(db(),
                                                c.midway ? QString::fromUtf8(c.midway) : QString());
            types.MovePrevious();
            EXPECT_TRUE(held.taken());
        }
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages().front().text,
                  fixtures::BusyText(QStringLiteral("η επιλογή Σύμβασης δεν άλλαξε")));
        // The list's current record is still type 2, not type 1.
        EXPECT_EQ(types.Field(QStringLiteral("Id")).toInt(), 2);
        EXPECT_EQ(Get<QLineEdit>(QStringLiteral("tbRelation"))->text() + TabShown(2) +
                      Cells(relations->mUserRelationsPayIKAAmnts()) +
                      QString::number(relations->dDs_RelationsPayIn().RecordCount()),
                  shown);

        // Cases with a midway hold stop here; the delete runs only in the last case.
        if (c.midway)
            continue;
        answers.Clear();
        answers.Answer(shell::Answer::Yes);
        // The delete acts on the type shown, 2, and type 1 is left in place.
        Click("cmdDelete");
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Relations WHERE Id = 2")), 0)
            << answers.Transcript().toStdString();
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Relations WHERE Id = 1")), 1);
    }
}

// The type shown deleted, and the read of the type the list moves to stopped by another
// workstation's hold: the card and its rule tabs show no type, the commands on a type wait, and a
// delete pressed then deletes nothing; after the hold a press on the list's row, the one it stands
// on, reads the type and shows it.
TEST_F(RelationsHeldChoiceTest, ATypeTheCardCouldNotReadAfterADeleteIsNotDeleted)
{
    // A delete that succeeds, after which the read of the type the list moves to is held. The card
    // ends up with no type, its commands disabled, and a delete that does nothing, until a click
    // on the list reads the type.
    ASSERT_NE(OpenRelations(), nullptr);
    ASSERT_EQ(relations->CurrentRelation(), 1);
    // The four commands that act on a type; the order matters, since the last check compares whole
    // lists.
    const QStringList commands = {QStringLiteral("cmdDelete"), QStringLiteral("cmdEditIKA"),
                                  QStringLiteral("cmdNewPayOut"), QStringLiteral("cmdNewPayIn")};
    // Enabled by the window, on whichever tab it stands.
    const auto enabled = [&] {
        QStringList on;
        for (const QString &command : commands) {
            auto *button = Get<QPushButton>(command);
            if (button->isEnabledTo(button->parentWidget()))
                on << command;
        }
        return on;
    };
    db().SetBusyTimeout(50);
    answers.Clear();
    answers.Answer(shell::Answer::Yes);
    {
        // The hold starts at the read joining Relations with its ceilings, which is the read of
        // the next type after the delete.
        const fixtures::HeldAtStatement held(
            db(), QStringLiteral("FROM Relations INNER JOIN RelationsPayIKAAmnts"));
        Click("cmdDelete");
        EXPECT_TRUE(held.taken());
    }
    // Type 1 is gone: the delete itself committed before the held read.
    ASSERT_EQ(Count(QStringLiteral("SELECT count(*) FROM Relations WHERE Id = 1")), 0)
        << answers.Transcript().toStdString();
    shell::RecordList &types = relations->dDs();
    // The list stands on type 2, but the card has no type (CurrentRelation is 0), an empty name,
    // no rule rows and all four commands disabled.
    ASSERT_EQ(types.Field(QStringLiteral("Id")).toInt(), 2);
    EXPECT_EQ(relations->CurrentRelation(), 0);
    EXPECT_TRUE(Get<QLineEdit>(QStringLiteral("tbRelation"))->text().isEmpty());
    EXPECT_EQ(relations->dDs_RelationsPayOut().RecordCount() +
                  relations->dDs_RelationsPayIn().RecordCount(),
              0);
    EXPECT_EQ(enabled(), QStringList());

    // A long wait and a queued Yes: a delete now has nothing blocking it. It must still delete
    // nothing, because the card holds no type.
    db().SetBusyTimeout(5000);
    answers.Clear();
    answers.Answer(shell::Answer::Yes);
    Click("cmdDelete");
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Relations WHERE Id = 2")), 1)
        << answers.Transcript().toStdString();

    auto *grid = Get<QTableView>(QStringLiteral("tdbg"));
    // A click on cell 1 of the list's current row reads that type and restores the card and its
    // commands.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(types.index(types.CurrentRow(), 1)).center());
    EXPECT_EQ(relations->CurrentRelation(), 2);
    EXPECT_EQ(Get<QLineEdit>(QStringLiteral("tbRelation"))->text(),
              QStringLiteral("Β Χωρίς Κανόνες"));
    EXPECT_EQ(enabled(), commands);
}

// A cancel under a hold: the stored type cannot be read to show again, so the edit stays with
// the clerk's typing, never shown as stored; once the hold is gone the cancel shows the stored
// type.
TEST_F(RelationsHeldChoiceTest, ACancelUnderAHoldKeepsTheEditUntilTheStoredTypeIsRead)
{
    // The cancel button of each edit; asks marks the only cancel that shows a question first,
    // whose Yes is queued before the press.
    struct Case {
        const char *name;
        SaveCommand edit;
        const char *cancel;
        bool asks; // whether the cancel asks first
    };
    const Case cases[] = {
        {"a new type", SaveCommand::NewType, "cmdCancel", true},
        {"the ceilings", SaveCommand::CeilingsInPlace, "cmdCancelIKA", false},
        {"a deduction", SaveCommand::DeductionNewValidity, "cmdCancelPayOut", false},
        {"an earnings row", SaveCommand::EarningsInPlace, "cmdCancelPayIn", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        mdi.reset();
        ASSERT_NE(OpenRelations(), nullptr);
        // Each case types one edit on type 1, so every cancel ends back on that type.
        TypeEdit(c.edit);
        ASSERT_TRUE(relations->IsEditMode()) << answers.Transcript().toStdString();
        const QString typed = Shown();
        db().SetBusyTimeout(50);
        answers.Clear();
        {
            const fixtures::HeldElsewhere hold(db().path(), fixtures::ExclusiveHold());
            if (c.asks)
                answers.Answer(shell::Answer::Yes);
            Click(c.cancel);
        }
        ASSERT_FALSE(answers.messages().empty());
        // Under the hold the cancel cannot read the stored type, so it tells so and the edit stays
        // with the typed values.
        EXPECT_EQ(answers.messages().back().text,
                  fixtures::BusyText(QStringLiteral("η ακύρωση δεν έγινε")))
            << answers.Transcript().toStdString();
        EXPECT_TRUE(relations->IsEditMode());
        EXPECT_EQ(Shown(), typed);

        answers.Clear();
        if (c.asks)
            answers.Answer(shell::Answer::Yes);
        // With no hold, the cancel ends the edit and shows type 1's stored name and ceiling.
        Click(c.cancel);
        EXPECT_FALSE(relations->IsEditMode()) << answers.Transcript().toStdString();
        EXPECT_EQ(Get<QLineEdit>(QStringLiteral("tbRelation"))->text(),
                  QStringLiteral("Α ΙΚΑ ΤΕΑΜ"));
        EXPECT_EQ(Get<shell::NumberInput>(QStringLiteral("mhMaxAmntIKA"))->Value(), 7126.94);
    }
}

// "Τροποποίηση" (and a new rule) under a hold taken at each statement it runs, from the rights'
// read on: it starts only once all it shows is read; stopped, it tells once and the window stays
// as it was. Past its last statement it opens its tab on the item's rows.
TEST_F(RelationsHeldChoiceTest, AChangeStoppedByAHoldAtAnyOfItsReadsLeavesTheWindowAsItWas)
{
    // The exact message for a refused change; new rules use BusyText's default text instead.
    const QString notStarted = fixtures::BusyText(QStringLiteral("η τροποποίηση δεν ξεκίνησε"));
    struct Case {
        const char *name;
        int tab;
        const char *edit;
        // Empty for a new rule, which asks nothing; otherwise the answer queued for the choice
        // dialog.
        std::optional<bool> inPlace; // the edit-choice dialog's answer; none for a new rule
        int rows;                    // of the edit's grid, once it starts
        QString told;
    };
    // rows is the size of the edit grid once the edit starts: one row in place, or the stored
    // history plus the new row for a new validity.
    const Case cases[] = {
        {"ceilings, new validity", 0, "cmdEditIKA", false, 3, notStarted},
        {"deduction in place", 1, "cmdEditPayOut", true, 1, notStarted},
        {"deduction, new validity", 1, "cmdEditPayOut", false, 3, notStarted},
        {"earnings in place", 2, "cmdEditPayIn", true, 1, notStarted},
        {"earnings, new validity", 2, "cmdEditPayIn", false, 2, notStarted},
        {"new deduction", 1, "cmdNewPayOut", std::nullopt, 1, fixtures::BusyText()},
        {"new earnings", 2, "cmdNewPayIn", std::nullopt, 1, fixtures::BusyText()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        mdi.reset();
        ASSERT_NE(OpenRelations(), nullptr);
        // The ceilings are edited from the card itself, so only cmdEdit is needed; the rule tabs
        // go through ShowTab.
        if (c.tab == 0)
            Click("cmdEdit");
        else
            ShowTab(c.tab);
        // The grid model whose row count the edit must reach once it starts.
        shell::ArrayGridModel &rows = c.tab == 0   ? relations->mUserRelationsPayIKAAmnts()
                                      : c.tab == 1 ? relations->mUserRelationsPayOut()
                                                   : relations->mUserRelationsPayIn();
        // Everything the window shows plus its edit state, captured before each press to compare
        // after a refused one.
        const auto window = [this] {
            return Shown() + TabShown(1) + TabShown(2) + QString::number(relations->PlEdit()) +
                   QString::number(relations->PlOption());
        };
        db().SetBusyTimeout(50);
        // True when the last press showed no dialog, so its queued driver is still waiting and
        // another must not be stacked on it.
        bool choiceWaits = false; // a dialog driver not used by the last press
        int stopped = 0;
        // Each pass holds the file at the nth statement the press runs, from the first one on,
        // until a pass where the press finishes before that statement and the edit opens. 39 is
        // the limit on passes.
        for (int statement = 1; statement < 40; ++statement) {
            SCOPED_TRACE(statement);
            if (c.inPlace.has_value() && !choiceWaits)
                Choose(*c.inPlace);
            const QString before = window();
            answers.Clear();
            messages.ShownReadWentThrough();
            bool taken = false;
            int started = 0;
            {
                // taken() says the hold actually happened at this statement; started() counts how
                // many statements ran.
                const fixtures::HeldAtStatement held(db(), statement);
                Click(c.edit);
                taken = held.taken();
                started = held.started();
            }
            QApplication::processEvents();
            choiceWaits = answers.dialogs().empty();
            // A stopped press: no edit, one message with the case's text, and the window exactly
            // as it was.
            if (taken) {
                ++stopped;
                EXPECT_FALSE(relations->IsEditMode());
                ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
                EXPECT_EQ(answers.messages().front().text, c.told);
                EXPECT_EQ(window(), before);
            }
            // Neither stopped nor started: the next pass holds a later statement.
            if (!relations->IsEditMode())
                continue;
            // Every statement ran before the hold's turn.
            EXPECT_LT(started, statement);
            EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
            EXPECT_EQ(rows.RowCount(), c.rows);
            // A change opens on the stored rows, so the first cell is not empty.
            if (c.inPlace.has_value()) { // a change: the stored rows
                EXPECT_FALSE(shell::GridCellText(rows.Cell(0, 0)).isEmpty());
            }
            // The kind column's item list was read too: 1 for deductions, 2 for earnings.
            if (c.tab > 0) { // the kinds a rule may be, in its description cell
                EXPECT_GT(rows.Columns()[c.tab == 1 ? 1 : 2].items.size(), 1u);
            }
            break;
        }
        EXPECT_TRUE(relations->IsEditMode());
        // At least two passes stopped, the rights read and the tab's reads, so the hold was hit
        // before the edit started.
        EXPECT_GE(stopped, 2); // the rights, and what the tab shows
    }
}

// Deleting earnings row 31, which a stored pay uses, asks and then refuses. Deleting row 32, which
// nothing uses, asks and deletes.
TEST_F(RelationsRulesTest, DeletingARowAsksAndRefusesWhatAPayUses)
{
    // A pay that refers to earnings row 31, so that the delete's check finds it in use.
    db().ExecuteScript(QStringLiteral(
        "INSERT INTO TeachersPay (PayId) VALUES (1);"
        "INSERT INTO TeachersPayIn (TeachersPay_PayID, RelationsPayIn_ID) VALUES (1, 31);"));
    ASSERT_NE(OpenRelations(), nullptr);
    ShowTab(2);
    answers.Answer(shell::Answer::Yes);
    Click("cmdDeletePayIn");
    // Two messages: the confirmation, with the item's name, then the refusal.
    ASSERT_EQ(answers.messages().size(), 2u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages()[0].title, QStringLiteral("Διαγραφή Αμοιβής"));
    EXPECT_EQ(answers.messages()[0].text,
              QStringLiteral("Προσοχή η διαγραφή της Αμοιβής: 'Βασικός Μισθός' είναι μόνιμη!\n\n"
                             "Είσαστε σίγουροι;"));
    EXPECT_TRUE(answers.messages()[1].text.contains(
        QStringLiteral("Υπάρχουν αποθηκευμένες Μισθοδοσίες που περιέχουν αυτή την Αμοιβή!")));

    // Row 32 has no pay referring to it; one message (the confirmation) and the delete goes
    // through, leaving one earnings row.
    relations->dDs_RelationsPayIn().MoveNext();
    answers.Clear();
    answers.Answer(shell::Answer::Yes);
    Click("cmdDeletePayIn");
    EXPECT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM RelationsPayIn WHERE ID = 32")), 0);
    EXPECT_EQ(relations->dDs_RelationsPayIn().RecordCount(), 1);
}

TEST_F(RelationsRulesTest, TheListsPaintTheRowsThatHaveEnded)
{
    // Row 31 ends on the working date and row 32 the day before, which tests the boundary of
    // "ended".
    db().Execute(QStringLiteral("UPDATE RelationsPayIn SET ValidTo = '2025-01-31' WHERE ID = 31"));
    db().Execute(QStringLiteral("UPDATE RelationsPayIn SET ValidTo = '2025-01-30' WHERE ID = 32"));
    ASSERT_NE(OpenRelations(), nullptr);
    ShowTab(1);
    // The ticked box lists ended deductions too, so the ended row 0 is there to paint.
    Get<QCheckBox>(QStringLiteral("chkShowAllPayOuts"))->click();
    const struct {
        shell::RecordList *list;
        int row;
        bool painted;
    } cases[] = {{&relations->dDs_RelationsPayOut(), 0, true},  // ended 31/12/2022
                 {&relations->dDs_RelationsPayOut(), 1, false}, // open
                 {&relations->dDs_RelationsPayIn(), 0, false},  // ends on the working date
                 {&relations->dDs_RelationsPayIn(), 1, true}};  // the day before
    for (const auto &c : cases) {
        // Only cell 1's background is read; a missing role counts as not painted.
        const QVariant colour = c.list->index(c.row, 1).data(Qt::BackgroundRole);
        EXPECT_EQ(colour.isValid() && colour.value<QColor>() == EndedColour(), c.painted) << c.row;
    }
}

// A new deduction's grid opens at its first column, wherever the last item left it scrolled.
TEST_F(RelationsRulesTest, ANewDeductionsGridOpensAtItsFirstColumnGrab)
{
    // The window is shrunk so that the deduction grid is wider than its room and gets a horizontal
    // scroll bar.
    ASSERT_NE(OpenRelations(), nullptr);
    relations->parentWidget()->resize(700, 600);
    ShowTab(1);
    auto *grid = Get<QTableView>(QStringLiteral("tdbgRelationsPayOut"));
    QScrollBar *bar = grid->horizontalScrollBar();
    // Two rounds: the second new item opens after the first was scrolled to its end and cancelled,
    // so it tests the reset and not just a fresh grid.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Click("cmdNewPayOut");
        QApplication::processEvents();
        EXPECT_EQ(bar->value(), 0);
        // The current cell is column 1 (the kind), not column 0.
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 1));
        if (round == 1) {
            EXPECT_TRUE(fixtures::GrabIfWanted(
                relations->parentWidget(), QStringLiteral("frmRelations_second_new_deduction")));
        }
        // Without a scroll range the scrolling below would prove nothing, so the test stops here.
        ASSERT_GT(bar->maximum(), 0) << "the grid is wider than its room";
        // The clerk goes to the last columns, then gives the item up.
        bar->setValue(bar->maximum());
        // The cancel asks first; Yes is queued for it.
        answers.Answer(shell::Answer::Yes);
        Click("cmdCancelPayOut");
        QApplication::processEvents();
    }
}

// Each rule button, forced enabled with no rights given, must check the right again when pressed:
// it shows one message, opens no edit, and changes nothing.
TEST_F(RelationsRulesTest, EveryRuleButtonChecksItsRightAgain)
{
    // Zero rights, so every rule command must be refused.
    Rights(0, 0, 0);
    ASSERT_NE(OpenRelations(), nullptr);
    ShowTab(1);
    for (const char *button : {"cmdNewPayOut", "cmdEditPayOut", "cmdDeletePayOut"}) {
        answers.Clear();
        // The button is forced enabled so the press reaches its handler; only the handler's own
        // check can refuse it.
        Get<QPushButton>(QLatin1String(button))->setEnabled(true);
        Click(button);
        EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Δεν έχετε δικαίωμα για αυτή την "
                                                             "ενέργεια στις Συμβάσεις.")})
            << button;
        EXPECT_FALSE(relations->IsEditMode()) << button;
    }
    Click("cmdChangeTab_2");
    for (const char *button : {"cmdNewPayIn", "cmdEditPayIn", "cmdDeletePayIn"}) {
        answers.Clear();
        Get<QPushButton>(QLatin1String(button))->setEnabled(true);
        Click(button);
        EXPECT_EQ(answers.messages().size(), 1u) << button;
        // No dialog: the refusal comes before the edit-choice dialog would be shown.
        EXPECT_TRUE(answers.dialogs().empty()) << button;
        EXPECT_FALSE(relations->IsEditMode()) << button;
    }
    // The delete was refused, so both earnings rows remain.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM RelationsPayIn")), 2);
}

// Builds and tries a formula in row 32's in-place edit, then cancels, leaving the stored formula
// untouched.
TEST_F(RelationsRulesTest, TheFormulaBoxBuildsAndTriesAFormula)
{
    ASSERT_NE(OpenRelations(), nullptr);
    ShowTab(2);
    relations->dDs_RelationsPayIn().MoveNext(); // S02, with the formula "S01/25*1,5"
    Choose(true);
    Click("cmdEditPayIn");
    auto *parser = Get<QLineEdit>(QStringLiteral("tbParser"));
    EXPECT_FALSE(parser->isReadOnly());
    auto *codes = Get<QComboBox>(QStringLiteral("cmbCode"));
    // Row 32's own code is left out of the combo, which leaves 2 entries.
    ASSERT_EQ(codes->count(), 2); // its own code is left out
    codes->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so it is
    // emitted here to run the window's handler.
    emit codes->activated(1);
    EXPECT_EQ(Text(QStringLiteral("lbSelection")), QStringLiteral("S01"));
    parser->setCursorPosition(0);
    // The code chosen is already in the formula, so adding it gives one message and leaves the
    // text unchanged.
    Click("cmdAddSelected");
    EXPECT_EQ(answers.messages().size(), 1u); // S01 is in the formula already
    EXPECT_EQ(parser->text(), QStringLiteral("S01/25*1,5"));

    // The check accepts the formula, then the result button computes it, as the message with the
    // amount shows.
    Click("cmdCheckParser");
    EXPECT_EQ(Text(QStringLiteral("lbInfoPayIn_0")),
              QStringLiteral("Ο Τύπος που έχετε συμπληρώσει είναι Σωστός."));
    Click("cmdCheckResult");
    EXPECT_EQ(Text(QStringLiteral("lbInfoPayIn_0")),
              QStringLiteral("Το τελικό ποσό που Υπολογίστηκε(χωρίς το πεδίο 'Πίνακας'), "
                             "είναι: 75 Ευρώ"));
    // A formula ending in an operator is refused. The message starts the blink timer and selects
    // the offending "/".
    parser->setText(QStringLiteral("S01/"));
    Click("cmdCheckParser");
    EXPECT_EQ(Text(QStringLiteral("lbInfoPayIn_1")),
              QStringLiteral("Προσοχή! Ο Τύπος που έχετε συμπληρώσει επιστρέφει λάθος "
                             "αποτέλεσμα. (Δεν μπορεί να τελειώνει με Σύμβολο) Παρακαλώ "
                             "διορθώστε."));
    EXPECT_TRUE(relations->Timer1().isActive());
    EXPECT_EQ(parser->selectedText(), QStringLiteral("/"));

    // Unticking the formula box clears the formula line and hides the code combo.
    Get<QCheckBox>(QStringLiteral("chkParser"))->click();
    EXPECT_EQ(parser->text(), QString());
    EXPECT_TRUE(codes->isHidden());
    // The cancel discards the edit, so row 32 keeps its stored formula.
    Click("cmdCancelPayIn");
    EXPECT_EQ(
        db().Scalar(QStringLiteral("SELECT Parser FROM RelationsPayIn WHERE ID = 32")).toString(),
        QStringLiteral("S01/25*1,5"));
}

// Closing a row for a new validity moves the focus on once its editor has closed, and only once.
TEST_F(RelationsRulesTest, TheEndOfAValidityTypedInTheGridClosesItsEditorOnce)
{
    // Cells 4 and 5 of the earnings history grid: the start and end of validity.
    enum { kFrom = 4, kTo = 5 }; // of the earnings' history grid
    ASSERT_NE(OpenRelations(), nullptr);
    relations->activateWindow();
    ShowTab(2);
    // Tab and Return leave the editor by different paths; each must close it just once.
    const Qt::Key keys[] = {Qt::Key_Tab, Qt::Key_Return};
    for (const Qt::Key key : keys) {
        SCOPED_TRACE(key);
        // Collects editor warnings raised while the edit closes; a second close would show up
        // here.
        shelltest::EditorWarnings warnings;
        Choose(false);
        Click("cmdEditPayIn");
        auto *grid = Get<QTableView>(QStringLiteral("tdbgRelationsPayIn"));
        grid->setFocus();
        const QModelIndex to = grid->model()->index(0, kTo);
        grid->setCurrentIndex(to);
        // The real editor of the end cell is opened, so the commit goes through the view and not
        // setData.
        grid->edit(to);
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(to));
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("31/12/2024"));
        QTest::keyClick(editor, key);
        QApplication::processEvents();
        // processEvents does not run deferred deletes, so they are sent here; the closed editor is
        // destroyed now and any warning from a second close shows up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The new row's start is the day after the typed end.
        EXPECT_EQ(relations->mUserRelationsPayIn().Cell(kFrom, 1).toDate(), QDate(2025, 1, 1));
        EXPECT_EQ(warnings.seen, QStringList());
        Click("cmdCancelPayIn");
    }
}

// A new deduction's start date typed into the grid's real editor and left by a key.
struct StartDateCase {
    const char *typed;
    Qt::Key key;
    QDate stored;        // what the save stores; invalid: refused, the cell kept in edit
    const char *message; // the tab's message line afterwards
};

class RelationsStartDateTest : public RelationsRulesTest,
                               public ::testing::WithParamInterface<StartDateCase> {};

// A new deduction's start typed into its real editor: the message line, its blink, the grid's
// place, and then either the refused cell kept open or the typed date stored.
TEST_P(RelationsStartDateTest, ANewDeductionsStartTypedInTheGridHoldsTheGridInPlace)
{
    // Cells 1 and 6 of the new deduction grid: the kind and the start.
    enum { kKind = 1, kFrom = 6 };
    const StartDateCase &given = GetParam();
    ASSERT_NE(OpenRelations(), nullptr);
    relations->activateWindow();
    ShowTab(1);
    Click("cmdNewPayOut");
    QApplication::processEvents();
    auto *grid = Get<QTableView>(QStringLiteral("tdbgRelationsPayOut"));
    // The grid's rectangle in the window's own coordinates; it must not change while the clerk
    // types.
    const auto where = [this, grid] {
        return QRect(grid->mapTo(relations, QPoint()), grid->size());
    };
    const QRect before = where();
    shell::ArrayGridModel &rows = relations->mUserRelationsPayOut();
    // Kind 10 typed first proposes a start in cell 6, kept here to compare with a refused entry.
    ASSERT_TRUE(Typed(rows, 0, kKind, 10));
    QApplication::processEvents();
    const QVariant proposed = rows.Cell(kFrom, 0);

    grid->setFocus();
    const QModelIndex from = grid->model()->index(0, kFrom);
    grid->setCurrentIndex(from);
    grid->edit(from);
    auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(from));
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, QString::fromLatin1(given.typed));
    QTest::keyClick(editor, given.key);
    QApplication::processEvents();
    EXPECT_EQ(Text(QStringLiteral("lbInfoPayOut_1")), QString::fromUtf8(given.message));
    EXPECT_EQ(where(), before) << "the grid moved while the clerk typed";
    // The message line blinks; the grid above it stays put.
    relations->StartBlink();
    // Timer1_Timer is called directly for six ticks instead of waiting for the timer, and the grid
    // is checked after each.
    for (int tick = 1; tick <= 6; ++tick) {
        relations->Timer1_Timer();
        QApplication::processEvents();
        EXPECT_EQ(where(), before) << "tick " << tick;
    }
    // A refused date keeps the proposed value, leaves its editor open showing it, and keeps the
    // save disabled; the item is then cancelled with Yes.
    if (!given.stored.isValid()) {
        EXPECT_EQ(rows.Cell(kFrom, 0), proposed);
        auto *open = qobject_cast<QLineEdit *>(grid->indexWidget(from));
        ASSERT_NE(open, nullptr) << "the refused cell is still in edit";
        EXPECT_EQ(open->text(), shell::GridCellText(proposed));
        EXPECT_FALSE(Get<QPushButton>(QStringLiteral("cmdSavePayOut"))->isEnabled());
        answers.Answer(shell::Answer::Yes);
        Click("cmdCancelPayOut");
        return;
    }
    EXPECT_EQ(rows.Cell(kFrom, 0).toDate(), given.stored);
    Get<QToolButton>(QStringLiteral("pbValue_0"))->click(); // every term
    Click("cmdSavePayOut");
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    // The start is stored in ISO form for the new kind 10 row.
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT ValidFrom FROM RelationsPayOut WHERE "
                                         "Relations_ID = 1 AND SystemPayOut_ID = 10"))
                  .toString(),
              given.stored.toString(Qt::ISODate));
}

// The refusal message for a start that is not a valid date.
const char kStartRefused[] =
    "Προσοχή! Η Ημ/νία Έναρξης που εισάγατε δεν είναι αποδεκτή. Παρακαλώ διορθώστε.";

// Digits only and with slashes are accepted; a day the month lacks is refused whichever key leaves
// the editor.
INSTANTIATE_TEST_SUITE_P(
    Typed, RelationsStartDateTest,
    ::testing::Values(StartDateCase{"01012025", Qt::Key_Tab, QDate(2025, 1, 1), ""},
                      StartDateCase{"1/1/2025", Qt::Key_Return, QDate(2025, 1, 1), ""},
                      StartDateCase{"31022025", Qt::Key_Return, QDate(), kStartRefused},
                      StartDateCase{"31022025", Qt::Key_Tab, QDate(), kStartRefused}));

// A rule grid of a tab and a message its rules put on the line under it: the first message, its
// blink and the entry that follows leave the grid where the clerk's pointer saw it.
struct MessageLineCase {
    // Each case names the tab, whether the item is new, the cell that refuses the first entry, the
    // refused and accepted texts, and the exact message.
    int tab;       // 1 deductions, 2 earnings
    bool newItem;  // a new item, else a change with a new validity
    int row, cell; // the refused entry
    const char *refused;
    const char *accepted;
    const char *message;
};

class RelationsMessageLineTest : public RelationsRulesTest,
                                 public ::testing::WithParamInterface<MessageLineCase> {};

// A refused entry puts a message on the line under the rule grid; its blink and the next, accepted
// entry must not move the grid.
TEST_P(RelationsMessageLineTest, TheFirstMessageUnderARuleGridLeavesTheGridInPlace)
{
    const MessageLineCase &given = GetParam();
    const bool payOut = given.tab == 1;
    const QString suffix = payOut ? QStringLiteral("PayOut") : QStringLiteral("PayIn");
    ASSERT_NE(OpenRelations(), nullptr);
    ShowTab(given.tab);
    if (!given.newItem)
        Choose(false);
    // The button name is built from the prefix and the tab's suffix; qPrintable's pointer lasts
    // until the end of this call.
    Click(qPrintable((given.newItem ? QStringLiteral("cmdNew") : QStringLiteral("cmdEdit")) +
                     suffix));
    shell::ArrayGridModel &rows =
        payOut ? relations->mUserRelationsPayOut() : relations->mUserRelationsPayIn();
    if (given.newItem) {
        // A new item needs its kind before the dates are judged: 10 for deductions and 3 for
        // earnings.
        ASSERT_TRUE(Typed(rows, 0, payOut ? 1 : 2, payOut ? 10 : 3)); // the kind first
    }
    // Narrow enough that the message takes two lines.
    auto *line = Get<QLabel>(QStringLiteral("lbInfo") + suffix + QStringLiteral("_1"));
    const QString message = QString::fromUtf8(given.message);
    // The window is narrowed so that the message is wider than the label and wraps to a second
    // line.
    relations->parentWidget()->resize(760, 680);
    QApplication::processEvents();
    ASSERT_GT(line->fontMetrics().horizontalAdvance(message), line->contentsRect().width());

    auto *grid = Get<QTableView>(QStringLiteral("tdbgRelations") + suffix);
    // The grid's place in the window, as text so that a failure reads plainly.
    const auto where = [this, grid] {
        const QPoint at = grid->mapTo(relations, QPoint());
        return QStringLiteral("%1,%2 %3x%4")
            .arg(at.x())
            .arg(at.y())
            .arg(grid->width())
            .arg(grid->height())
            .toStdString();
    };
    const std::string before = where();
    TypeInto(grid, given.row, given.cell, QString::fromUtf8(given.refused));
    EXPECT_EQ(line->text(), message);
    EXPECT_EQ(where(), before) << "at the first message";
    relations->StartBlink();
    for (int tick = 1; tick <= 6; ++tick) {
        relations->Timer1_Timer();
        QApplication::processEvents();
        EXPECT_EQ(where(), before) << "tick " << tick;
    }
    // The entry that follows empties the line; the rows stay where they were (an accepted end of
    // the earnings validity shows the formula box below the grid, which shortens it).
    TypeInto(grid, given.row, given.cell, QString::fromUtf8(given.accepted));
    EXPECT_EQ(line->text(), QString());
    // Only the text before the last 'x' is compared, that is the position and the width. The
    // height may shrink when an accepted earnings end shows the formula box.
    EXPECT_EQ(where().substr(0, where().rfind('x')), before.substr(0, before.rfind('x')))
        << "after the message";
}

// Four cases: a future start on a new item and an end not after the start on a new validity, on
// each tab.
INSTANTIATE_TEST_SUITE_P(
    EveryRuleGrid, RelationsMessageLineTest,
    ::testing::Values(
        MessageLineCase{1, true, 0, 6, "01/01/2099", "01/01/2020",
                        "Προσοχή! Η Ημ/νία Έναρξης που εισάγατε δεν είναι αποδεκτή. Δεν μπορεί "
                        "να είναι μεγαλύτερη από τη Σημερινή. Παρακαλώ διορθώστε."},
        MessageLineCase{1, false, 1, 7, "01/01/2022", "31/12/2024",
                        "Προσοχή! Η 'Ημ/νία Λήξης Ισχύος' δεν μπορεί να είναι μικρότερή ή ίση "
                        "από την 'Ημ/νία Έναρξης Ισχύος'. Παρακαλώ Διορθώστε."},
        MessageLineCase{2, true, 0, 4, "01/01/2099", "01/03/2020",
                        "Προσοχή! Η Ημ/νία Έναρξης που εισάγατε δεν είναι αποδεκτή. Δεν μπορεί "
                        "να είναι μεγαλύτερη από τη Σημερινή. Παρακαλώ διορθώστε."},
        MessageLineCase{2, false, 0, 5, "01/01/2019", "31/12/2024",
                        "Προσοχή! Η 'Ημ/νία Λήξης Ισχύος' δεν μπορεί να είναι μικρότερή ή ίση "
                        "από την 'Ημ/νία Έναρξης Ισχύος'. Παρακαλώ Διορθώστε."}));

// An amount or a rate typed into a history grid through its own editor: the cell keeps what it
// shows, and the save stores it. The lump sum of "ΕΛΙΓΕ" is a rate, in every edit of a deduction.
enum class KeptEdit { CeilingsNewValidity, NewDeduction, DeductionInPlace, DeductionNewValidity };

// One entry: the edit, a deduction kind, the cell, the text typed, the text the cell must then
// show, the value kept and stored, and the column to read.
struct KeptCase {
    const char *name;
    KeptEdit edit;
    int kind; // of a deduction: 9 "Λοιπές Κρατήσεις", 10 "ΕΛΙΓΕ"
    int cell;
    const char *typed;
    const char *shown;
    double kept; // by the cell, and stored
    const char *field;
};

// gtest prints a KeptCase by its name in failure output.
void PrintTo(const KeptCase &given, std::ostream *out)
{
    *out << given.name;
}

class RelationsKeptTest : public RelationsRulesTest,
                          public ::testing::WithParamInterface<KeptCase> {};

// The value typed is rounded the way the cell shows it, and the save stores that same rounded
// value.
TEST_P(RelationsKeptTest, ATypedValueIsKeptAndStoredAsItShows)
{
    const KeptCase &given = GetParam();
    const bool ceilings = given.edit == KeptEdit::CeilingsNewValidity;
    // A stored deduction of the kind to change, third in the list.
    if (given.edit == KeptEdit::DeductionInPlace || given.edit == KeptEdit::DeductionNewValidity)
        db().Execute(QStringLiteral("INSERT INTO RelationsPayOut (ID, Relations_ID, "
                                    "SystemPayOut_ID, OrderNo, MasterPRC, ClientPRC, ClientAmnt, "
                                    "ValidFrom, ValidTo, Expired) "
                                    "VALUES (24, 1, ?, 3, 0, 0, 0.5, '2020-01-01', NULL, 0)"),
                     {given.kind});
    ASSERT_NE(OpenRelations(), nullptr);
    relations->activateWindow();
    shell::ArrayGridModel &rows =
        ceilings ? relations->mUserRelationsPayIKAAmnts() : relations->mUserRelationsPayOut();
    int row = 0;
    switch (given.edit) {
    // A new ceilings validity: row 1 is closed, and the amounts go into the new row 2, whose
    // monthly ceiling is filled in so that the save passes.
    case KeptEdit::CeilingsNewValidity:
        Click("cmdEdit");
        Choose(false);
        Click("cmdEditIKA");
        ASSERT_TRUE(Typed(rows, 1, contracts::kCeilingValidTo, QStringLiteral("31/12/2025")));
        row = 2;
        ASSERT_TRUE(Typed(rows, row, contracts::kCeilingMaxAmnt, QStringLiteral("7572,62")));
        break;
    case KeptEdit::NewDeduction:
        ShowTab(1);
        Click("cmdNewPayOut");
        // The kind goes into cell 1 before the amount, since the kind decides how the amount is
        // read.
        ASSERT_TRUE(Typed(rows, row, 1, given.kind));
        break;
    case KeptEdit::DeductionInPlace:
    case KeptEdit::DeductionNewValidity:
        ShowTab(1);
        // The list is moved to row 24, the row just inserted.
        ASSERT_TRUE(relations->dDs_RelationsPayOut().FindByKey(QStringLiteral("ID"), 24));
        Choose(given.edit == KeptEdit::DeductionInPlace);
        Click("cmdEditPayOut");
        if (given.edit == KeptEdit::DeductionNewValidity) {
            // Closing row 0 makes row 1 the new validity that receives the typed value.
            ASSERT_TRUE(Typed(rows, 0, 7, QStringLiteral("31/12/2024")));
            row = 1;
        }
        break;
    }
    QApplication::processEvents();
    TypeInto(Get<QTableView>(ceilings ? QStringLiteral("tdbgRelationsPayIKAAmnts")
                                      : QStringLiteral("tdbgRelationsPayOut")),
             row, given.cell, QString::fromUtf8(given.typed));
    // The kept value is the one shown. For example, "7572,625" shows as 7.572,63 and keeps
    // 7572.63, while a rate typed as ",12345" shows 0,1235 and keeps 0.1235.
    EXPECT_EQ(rows.Cell(given.cell, row).toDouble(), given.kept);
    EXPECT_EQ(rows.index(row, given.cell).data().toString(), QString::fromUtf8(given.shown));

    // Ceilings save with their own button; deductions first select every pay term.
    if (ceilings) {
        Click("cmdSaveIKA");
    } else {
        Get<QToolButton>(QStringLiteral("pbValue_0"))->click(); // every term
        Click("cmdSavePayOut");
    }
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    EXPECT_FALSE(relations->IsEditMode());
    // The .arg applies only to the deduction query. It puts "%1" back in place of %1 and the kind
    // in place of %2, so both queries then take the column name through the same .arg below.
    const QString stored =
        ceilings ? QStringLiteral("SELECT %1 FROM RelationsPayIKAAmnts WHERE Relations_ID = 1 "
                                  "AND ValidFrom = '2026-01-01'")
                 : QStringLiteral("SELECT %1 FROM RelationsPayOut WHERE Relations_ID = 1 "
                                  "AND SystemPayOut_ID = %2 ORDER BY ValidFrom DESC LIMIT 1")
                       .arg(QStringLiteral("%1"), QString::number(given.kind));
    EXPECT_EQ(db().Scalar(stored.arg(QLatin1String(given.field))).toDouble(), given.kept);
    // A lump sum is also shown in the type's deduction list, in column 5; the kept text must
    // appear there.
    if (QLatin1String(given.field) == QLatin1String("ClientAmnt")) {
        // The list of the type's deductions shows it as kept too.
        const QAbstractItemModel *listed =
            Get<QTableView>(QStringLiteral("tdbgRelationsPayOutPreview"))->model();
        QStringList lumpSums;
        for (int line = 0; line < listed->rowCount(); ++line)
            lumpSums << listed->index(line, 5).data().toString();
        EXPECT_TRUE(lumpSums.contains(QString::fromUtf8(given.shown)))
            << lumpSums.join(QLatin1Char(' ')).toStdString();
    }
}

// Thirteen cases. Amounts round to two decimals, rates to four; kind 10's lump sum counts as a
// rate in each deduction edit.
INSTANTIATE_TEST_SUITE_P(
    EveryAmountAndRate, RelationsKeptTest,
    ::testing::Values(KeptCase{"monthly_ceiling", KeptEdit::CeilingsNewValidity, 0, 1, "7572,625",
                               "7.572,63", 7572.63, "MaxAmntIKA"},
                      KeptCase{"new_monthly_ceiling", KeptEdit::CeilingsNewValidity, 0, 2, "0,005",
                               "0,01", 0.01, "MaxAmntIKANew"},
                      KeptCase{"daily_ceiling", KeptEdit::CeilingsNewValidity, 0, 3, "302,905",
                               "302,91", 302.91, "MaxDailyAmntIKA"},
                      KeptCase{"new_daily_ceiling", KeptEdit::CeilingsNewValidity, 0, 4, "4,015",
                               "4,02", 4.02, "MaxDailyAmntIKANew"},
                      KeptCase{"imputed_salary", KeptEdit::CeilingsNewValidity, 0, 6, "850,125",
                               "850,13", 850.13, "ConstIKAAmnt"},
                      KeptCase{"employer_rate", KeptEdit::NewDeduction, 9, 3, ",12345", "0,1235",
                               0.1235, "MasterPRC"},
                      KeptCase{"employee_rate", KeptEdit::NewDeduction, 9, 4, ",00005", "0,0001",
                               0.0001, "ClientPRC"},
                      KeptCase{"lump_sum", KeptEdit::NewDeduction, 9, 5, "4,015", "4,02", 4.02,
                               "ClientAmnt"},
                      KeptCase{"lump_sum_in_place", KeptEdit::DeductionInPlace, 9, 5, "1000,005",
                               "1.000,01", 1000.01, "ClientAmnt"},
                      KeptCase{"imputed_earnings", KeptEdit::NewDeduction, 9, 9, "1000,005",
                               "1.000,01", 1000.01, "FictitiousSalaryAmount"},
                      KeptCase{"elige_rate_new", KeptEdit::NewDeduction, 10, 5, "0,625", "0,625",
                               0.625, "ClientAmnt"},
                      KeptCase{"elige_rate_in_place", KeptEdit::DeductionInPlace, 10, 5, "0,625",
                               "0,625", 0.625, "ClientAmnt"},
                      KeptCase{"elige_rate_new_validity", KeptEdit::DeductionNewValidity, 10, 5,
                               "0,62549", "0,6255", 0.6255, "ClientAmnt"}),
    [](const ::testing::TestParamInfo<KeptCase> &info) { return std::string(info.param.name); });

// Saves pictures of the earnings tab in a new validity and in an in-place change, and of a new
// deduction, when pictures are wanted.
TEST_F(RelationsRulesTest, ScreenshotOfTheEarningsTabInANewValidity)
{
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR names where the pictures go";
    ASSERT_NE(OpenRelations(), nullptr);
    relations->resize(1100, 760);
    ShowTab(2);
    Choose(false);
    Click("cmdEditPayIn");
    // The end of validity typed so that the new row and the formula box are shown in the picture.
    Typed(relations->mUserRelationsPayIn(), 0, 5, QStringLiteral("31/12/2024"));
    QApplication::processEvents();
    EXPECT_TRUE(
        fixtures::GrabWindow(relations, QStringLiteral("frmRelations_earnings_new_validity")));
    Click("cmdCancelPayIn");

    // Row 32 is shown in its in-place change for the second picture.
    relations->dDs_RelationsPayIn().MoveNext();
    Choose(true);
    Click("cmdEditPayIn");
    EXPECT_TRUE(fixtures::GrabWindow(relations, QStringLiteral("frmRelations_earnings_in_place")));
    Click("cmdCancelPayIn");

    Click("cmdChangeTab_3");
    Click("cmdNewPayOut");
    // Kind 10 is typed so that the new deduction's grid is filled in the picture.
    Typed(relations->mUserRelationsPayOut(), 0, 1, 10);
    QApplication::processEvents();
    EXPECT_TRUE(fixtures::GrabWindow(relations, QStringLiteral("frmRelations_deductions_new")));
    Click("cmdCancelPayOut");
}

} // namespace
