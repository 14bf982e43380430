/*
 * Drives the contract-types window through its edit paths with gtest: creating a type, renaming
 * it, changing its ceilings in place or with a new validity, cancelling, deleting, the rights
 * check and the error blink. Each case is checked against the window's state and the rows in the
 * database. Every test starts from the fixture's three types and opens the window through the main
 * window's menu. Answers to message boxes and dialogs are queued before the click that raises
 * them, and the recorder replies in order as each one appears. ExpectOutOfReach checks that an
 * edit locks the other child windows, three menus and a range of toolbar buttons, and that leaving
 * the edit unlocks them again.
 */
#include "contracts/types/relation_stores.h"
#include "contracts/types/tests/relations_fixture.h"
#include "shell/controls/array_grid.h"
#include "shell/controls/locale_inputs.h"
#include "shell/controls/record_list.h"
#include "testing/window_grab.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

namespace {

using relationstest::kThreeTypes;
using relationstest::RelationsWindowTest;

// The base SetUp runs first and the three types are inserted after it, so every test here starts
// with type ids 1 to 3 and ceilings rows 10 to 13.
class RelationsEditTest : public RelationsWindowTest {
protected:
    void SetUp() override
    {
        RelationsWindowTest::SetUp();
        db().ExecuteScript(QString::fromUtf8(kThreeTypes));
    }

    // Looks the button up by object name inside the contract-types window and clicks it
    // synchronously, so any message box or dialog it raises must already have its answer queued.
    void Click(const char *name) { Get<QPushButton>(QLatin1String(name))->click(); }
    QLineEdit *Line(const char *name) { return Get<QLineEdit>(QLatin1String(name)); }
    shell::NumberInput *Box(const char *name)
    {
        return Get<shell::NumberInput>(QLatin1String(name));
    }

    // The next edit-choice dialog answers "in place" or "with a new validity".
    void Choose(bool inPlace)
    {
        // Registers a handler for the next dialog that appears: opDel_0 picks the in-place change,
        // opDel_1 the new validity, and cmdAction_0 confirms. The dialog's own result is returned,
        // so the window sees whatever the confirm click set.
        answers.Drive([inPlace](QDialog &dialog) {
            dialog.findChild<QRadioButton *>(inPlace ? "opDel_0" : "opDel_1")->click();
            dialog.findChild<QPushButton *>("cmdAction_0")->click();
            return dialog.result();
        });
    }
    // The card, then the general tab's change.
    void EditGeneral(bool inPlace)
    {
        // The choice dialog opens on cmdEditIKA, not on cmdEdit, which is why Choose is queued
        // between the two clicks.
        Click("cmdEdit");
        Choose(inPlace);
        Click("cmdEditIKA");
    }
    bool Typed(shell::ArrayGridModel &array, int row, int cell, const QString &text)
    {
        // Goes through the model's setData with the edit role, as the grid's editor would; the
        // false it returns when the model refuses a cell is what the tests assert on.
        return array.setData(array.index(row, cell), text, Qt::EditRole);
    }

    // What an edit takes out of reach: the other windows, three menus, toolbar buttons 3-10
    // (while the window is there to ask for them).
    void ExpectOutOfReach(bool out, bool buttons = true)
    {
        // Labels any failure below with the state being checked, since the same checks run both
        // before and after an edit.
        SCOPED_TRACE(out ? "during the edit" : "outside the edit");
        for (QWidget *child : mdi->ChildWindows()) {
            if (child == relations)
                continue;
            // The enabled state is read from the parent, the frame the child sits in, so a frame
            // locked by the edit shows as false here.
            EXPECT_EQ(child->parentWidget()->isEnabled(), !out)
                << child->objectName().toStdString();
        }
        for (const char *menu : {"mnuFiles", "mnuTools", "mnuWindows"})
            EXPECT_EQ(mdi->Menu(QLatin1String(menu))->menuAction()->isEnabled(), !out) << menu;
        // A button that is not shown counts as out of reach. Callers pass buttons = false to skip
        // this loop once the window has closed.
        for (int button = shell::kBrowseButton; buttons && button <= shell::kCalcButton; ++button)
            EXPECT_EQ(mdi->ButtonShown(button) && mdi->Button(button)->isEnabled(), !out) << button;
    }

    // QVariant::toInt gives 0 for NULL, so max(id) on an empty table or a missing row also reads
    // as 0.
    std::int64_t Count(const QString &sql) { return db().Scalar(sql).toInt(); }
};

TEST_F(RelationsEditTest, ANewTypeIsSavedWhileTheRestIsOutOfReach)
{
    // The employee-contracts window is opened first so that at least one other child window can be
    // checked for being locked.
    ASSERT_NE(OpenRelations({QStringLiteral("frmTeachersRelations")}), nullptr);
    ExpectOutOfReach(false);
    Click("cmdNew");
    EXPECT_TRUE(relations->IsEditMode());
    EXPECT_EQ(relations->windowTitle(), QStringLiteral("Εισαγωγή Νέας Σύμβασης"));
    // The ceiling shown is the one from the type's open row 11 in the fixture.
    EXPECT_EQ(Box("mhMaxAmntIKA")->Value(), 7126.94);
    // The 25th of the ceiling as the box shows it.
    EXPECT_EQ(Box("mhMaxDailyAmntIKANew")->Value(), 285.08);
    EXPECT_TRUE(Get<QGroupBox>(QStringLiteral("fcPayIKAAmnts"))->isHidden());
    EXPECT_FALSE(Line("tbRelation")->isReadOnly());
    EXPECT_TRUE(Get<QPushButton>(QStringLiteral("cmdNew"))->isHidden());
    EXPECT_FALSE(Get<QPushButton>(QStringLiteral("cmdSave"))->isHidden());
    ExpectOutOfReach(true);

    Line("tbRelation")->setText(QStringLiteral("Δ Νέα Σύμβαση"));
    Click("cmdSave");
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    EXPECT_FALSE(relations->IsEditMode());
    EXPECT_FALSE(relations->IsNewRelation());
    EXPECT_EQ(relations->windowTitle(), QStringLiteral("Συμβάσεις"));
    // The new type's id is given by the database, so it is looked up by the name that was saved.
    const std::int64_t id =
        Count(QStringLiteral("SELECT Id FROM Relations WHERE Relation = 'Δ Νέα Σύμβαση'"));
    EXPECT_EQ(relations->CurrentRelation(), id);
    // The row count label now counts four types: the fixture's three plus the one just saved.
    EXPECT_EQ(Text(QStringLiteral("lbRows")), QStringLiteral("Από:4"));
    // Saving a new type also writes its ceilings row; since the fixture's ids stop at 13, max(id)
    // is that new row, and the window selects it.
    EXPECT_EQ(relations->CurrentCeilingsRow(),
              Count(QStringLiteral("SELECT max(id) FROM RelationsPayIKAAmnts")));
    EXPECT_FALSE(Get<QGroupBox>(QStringLiteral("fcPayIKAAmnts"))->isHidden());
    EXPECT_TRUE(Line("tbRelation")->isReadOnly());
    ExpectOutOfReach(false);
}

// Cancelling asks for confirmation even when nothing was typed. A No leaves the edit running; a
// Yes ends it, returns to type 1 and writes nothing.
TEST_F(RelationsEditTest, CancelAsksEvenWithNothingTyped)
{
    ASSERT_NE(OpenRelations(), nullptr);
    Click("cmdNew");
    answers.Answer(shell::Answer::No);
    Click("cmdCancel");
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].text, QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;"));
    EXPECT_TRUE(relations->IsEditMode());

    answers.Answer(shell::Answer::Yes);
    Click("cmdCancel");
    EXPECT_FALSE(relations->IsEditMode());
    EXPECT_FALSE(relations->IsNewRelation());
    EXPECT_EQ(relations->CurrentRelation(), 1);
    EXPECT_EQ(Line("tbRelation")->text(), QStringLiteral("Α ΙΚΑ ΤΕΑΜ"));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Relations")), 3);
}

// name becomes the test's suffix; rename picks the in-place edit of type 1 with cmdSaveIKA over a
// new type with cmdSave; typed goes into the name box; message is the only message expected.
struct NameCase {
    const char *name;
    bool rename;
    const char *typed;
    const char *message;
};

class RelationsNameTest : public RelationsEditTest,
                          public ::testing::WithParamInterface<NameCase> {};

TEST_P(RelationsNameTest, ABlankOrTakenNameIsRefusedAndTheEditStays)
{
    const NameCase &c = GetParam();
    ASSERT_NE(OpenRelations(), nullptr);
    if (c.rename)
        EditGeneral(true);
    else
        Click("cmdNew");
    // Drops the messages raised while opening and starting the edit, so that only the refusal is
    // counted.
    answers.Clear();
    Line("tbRelation")->setText(QString::fromUtf8(c.typed));
    Click(c.rename ? "cmdSaveIKA" : "cmdSave");
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages()[0].text, QString::fromUtf8(c.message));
    EXPECT_TRUE(relations->IsEditMode());
    // Still three types, and type 1 keeps its name, so a refused rename writes nothing either.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Relations")), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Relations WHERE Relation = "
                                   "'Α ΙΚΑ ΤΕΑΜ'")),
              1);
}

// new_taken differs from type 2's name only in letter case and surrounding spaces yet is refused,
// while its message quotes the text as typed. rename_taken is type 2's name in capitals. The
// rename path uses its own message texts, which differ from the new-type ones in punctuation.
INSTANTIATE_TEST_SUITE_P(
    Names, RelationsNameTest,
    ::testing::Values(NameCase{"new_blank", false, "   ",
                               "Λανθασμένη Περιγραφή Σύμβασης! Παρακαλώ διορθώστε ..."},
                      NameCase{"new_taken", false, "  β χωρίς κανόνες ",
                               "Η Σύμβαση \"  β χωρίς κανόνες \" υπάρχει!\nΠαρακαλώ διορθώστε ..."},
                      NameCase{"rename_taken", true, "Β ΧΩΡΊΣ ΚΑΝΌΝΕΣ",
                               "Η Σύμβαση \"Β ΧΩΡΊΣ ΚΑΝΌΝΕΣ\" υπάρχει!\nΠαρακαλώ διορθώστε ..."},
                      NameCase{"rename_blank", true, " ",
                               "Λανθασμένη Περιγραφή Σύμβασης. Παρακαλώ διορθώστε"}),
    [](const ::testing::TestParamInfo<NameCase> &info) { return info.param.name; });

TEST_F(RelationsEditTest, CeilingsChangedInPlaceKeepTheirDates)
{
    ASSERT_NE(OpenRelations({QStringLiteral("frmTeachersRelations")}), nullptr);
    EditGeneral(true);
    EXPECT_TRUE(relations->IsEditMode());
    // The in-place choice leaves PlOption set, with the ceilings history grid locked and the name
    // and ceiling boxes open.
    EXPECT_TRUE(relations->PlOption());
    EXPECT_FALSE(Box("mhMaxAmntIKA")->isReadOnly());
    EXPECT_FALSE(Line("tbRelation")->isReadOnly());
    EXPECT_FALSE(relations->mUserRelationsPayIKAAmnts().AllowUpdate());
    EXPECT_TRUE(Get<QWidget>(QStringLiteral("sspCommand"))->isHidden());
    EXPECT_FALSE(Get<QPushButton>(QStringLiteral("cmdEditIKA"))->isEnabled());
    ExpectOutOfReach(true);

    Line("tbRelation")->setText(QStringLiteral("Α ΙΚΑ ΤΕΑΜ 2025"));
    // SetValue alone does not recompute the daily ceiling. The focus-out event is sent directly to
    // trigger it: 7500 / 25 = 300.
    Box("mhMaxAmntIKA")->SetValue(7500);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(Box("mhMaxAmntIKA"), &out);
    EXPECT_EQ(Box("mhMaxDailyAmntIKA")->Value(), 300.0);
    Click("cmdSaveIKA");
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();

    // Row 11 is updated in place: ConstIKA and ValidFrom keep their fixture values and ValidTo
    // stays NULL, so no new row is added.
    db::Recordset row =
        db().Query(QStringLiteral("SELECT * FROM RelationsPayIKAAmnts WHERE id = 11"));
    EXPECT_EQ(row.Field(QStringLiteral("MaxAmntIKA")).toDouble(), 7500.0);
    EXPECT_EQ(row.Field(QStringLiteral("MaxDailyAmntIKA")).toDouble(), 300.0);
    EXPECT_EQ(row.Field(QStringLiteral("ConstIKA")).toInt(), -1);
    EXPECT_EQ(row.Field(QStringLiteral("ValidFrom")).toString(), QStringLiteral("2025-01-01"));
    EXPECT_TRUE(row.Field(QStringLiteral("ValidTo")).isNull());
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Relations WHERE Relation = "
                                   "'Α ΙΚΑ ΤΕΑΜ 2025'")),
              1);
    EXPECT_FALSE(relations->IsEditMode());
    EXPECT_TRUE(Line("tbRelation")->isReadOnly());
    EXPECT_FALSE(Get<QWidget>(QStringLiteral("sspCommand"))->isHidden());
    ExpectOutOfReach(false);
}

TEST_F(RelationsEditTest, AllCeilingsExpiredAreChangedOnlyWithANewValidity)
{
    // Closes type 1's open row 11, so every ceilings row of type 1 has expired; CurrentCeilingsRow
    // then reads 0, meaning there is no open row.
    db().Execute(QStringLiteral("UPDATE RelationsPayIKAAmnts SET ValidTo = '2025-06-30', "
                                "Expired = -1 WHERE Relations_ID = 1 AND ValidTo IS NULL"));
    ASSERT_NE(OpenRelations({QStringLiteral("frmTeachersRelations")}), nullptr);
    ASSERT_EQ(relations->CurrentCeilingsRow(), 0);
    answers.Clear();
    // A fingerprint of every ceilings row, compared before and after to show that the refused edit
    // wrote nothing.
    const auto rows = [this] {
        return db()
            .Scalar(QStringLiteral("SELECT group_concat(MaxAmntIKA || ValidFrom || "
                                   "ifnull(ValidTo, '') || Expired, ';') FROM "
                                   "RelationsPayIKAAmnts"))
            .toString();
    };
    const QString stored = rows();
    // In place: refused with its reason; nothing is unlocked, nothing written.
    EditGeneral(true);
    EXPECT_TRUE(answers.Transcript().contains(
        QStringLiteral("Καθολική Τροποποίηση.\n\nΕπιλέξτε 'Τροποποίηση Στοιχείου με Νέα Ισχύ'")))
        << answers.Transcript().toStdString();
    EXPECT_FALSE(relations->IsEditMode());
    EXPECT_TRUE(Box("mhMaxAmntIKA")->isReadOnly());
    EXPECT_TRUE(Line("tbRelation")->isReadOnly());
    EXPECT_EQ(rows(), stored);
    // With a new validity the edit begins.
    Choose(false);
    Click("cmdEditIKA");
    EXPECT_TRUE(relations->IsEditMode());
    EXPECT_TRUE(relations->mUserRelationsPayIKAAmnts().AllowUpdate());
    Click("cmdCancelIKA");

    // The open row gone between the start of a change in place and its save: nothing is
    // written and the change ends with the reason.
    db().Execute(QStringLiteral("UPDATE RelationsPayIKAAmnts SET ValidTo = NULL, Expired = 0 "
                                "WHERE Relations_ID = 1 AND ValidTo = '2025-06-30'"));
    // Moving away and back makes the window read type 1's ceilings again, so it sees the reopened
    // row.
    relations->dDs().MoveTo(1);
    relations->dDs().MoveTo(0);
    ASSERT_NE(relations->CurrentCeilingsRow(), 0);
    answers.Clear();
    EditGeneral(true);
    ASSERT_TRUE(relations->IsEditMode());
    const std::int64_t open = relations->CurrentCeilingsRow();
    // The open row is removed behind the window's back after the edit started, so the save finds
    // no row to change.
    db().Execute(QStringLiteral("DELETE FROM RelationsPayIKAAmnts WHERE id = %1").arg(open));
    Line("tbRelation")->setText(QStringLiteral("Α Μετονομασία"));
    Click("cmdSaveIKA");
    EXPECT_TRUE(answers.Transcript().contains(QStringLiteral("Καθολική Τροποποίηση.")))
        << answers.Transcript().toStdString();
    EXPECT_FALSE(relations->IsEditMode());
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Relations WHERE Relation = "
                                   "'Α Μετονομασία'")),
              0);
}

TEST_F(RelationsEditTest, TheLastTypeDeletedLeavesTheRuleTabsEmptyAndTheirButtonsOff)
{
    // Leaves only type 1, so its deletion empties the list.
    db().Execute(QStringLiteral("DELETE FROM Relations WHERE Id <> 1"));
    ASSERT_NE(OpenRelations(), nullptr);
    ASSERT_GT(relations->dDs_RelationsPayIn().RecordCount(), 0);
    ASSERT_GT(relations->dDs_RelationsPayOut().RecordCount(), 0);
    // Deleted while the earnings tab is shown.
    Get<QTabWidget>(QStringLiteral("ssNewEdit"))->setCurrentIndex(2);
    // No contracts are loaded here, so type 1 counts as unused and takes a single Yes.
    answers.Answer(shell::Answer::Yes);
    Click("cmdDelete");
    // Lets anything the deletion queued run before the lists and buttons are checked.
    QApplication::processEvents();
    ASSERT_TRUE(relations->dDs().IsEmpty()) << answers.Transcript().toStdString();
    EXPECT_TRUE(relations->dDs_RelationsPayIn().IsEmpty());
    EXPECT_TRUE(relations->dDs_RelationsPayOut().IsEmpty());
    for (const char *name : {"cmdNewPayOut", "cmdEditPayOut", "cmdDeletePayOut", "cmdNewPayIn",
                             "cmdEditPayIn", "cmdDeletePayIn"})
        EXPECT_FALSE(Get<QPushButton>(QLatin1String(name))->isEnabled()) << name;
    EXPECT_FALSE(relations->IsEditMode());
}

TEST_F(RelationsEditTest, CeilingsWithANewValidityCloseTheNewestRow)
{
    ASSERT_NE(OpenRelations(), nullptr);
    EditGeneral(false);
    shell::ArrayGridModel &history = relations->mUserRelationsPayIKAAmnts();
    EXPECT_TRUE(history.AllowUpdate());
    // The grid holds type 1's two ceilings rows (2019 and 2025) plus a blank third row for the new
    // validity.
    EXPECT_EQ(history.RowCount(), 3);
    EXPECT_EQ(Text(QStringLiteral("lbInfoIKAAmnts_0")),
              QStringLiteral("Παρακαλώ εισάγετε την Ημερομηνία Λήξης Ισχύος στην τελευταία "
                             "συμπληρωμένη εγγραφή του παραπάνω πίνακα."));
    EXPECT_TRUE(Line("tbRelation")->isReadOnly());

    const QDate end = QDate::currentDate();
    // The end date goes into row 1, the open 2025 row, in the dd/MM/yyyy form the grid reads.
    ASSERT_TRUE(Typed(history, 1, contracts::kCeilingValidTo, end.toString("dd/MM/yyyy")));
    ASSERT_TRUE(history.MayEdit(history.index(2, contracts::kCeilingMaxAmnt)));
    // The amount is written with a comma as the decimal separator, the form the grid accepts.
    ASSERT_TRUE(Typed(history, 2, contracts::kCeilingMaxAmnt, QStringLiteral("7572,62")));
    EXPECT_TRUE(Get<QPushButton>(QStringLiteral("cmdSaveIKA"))->isEnabled());
    Click("cmdSaveIKA");
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();

    // Ordered by ValidFrom, the rows are the 2019 row, the row just closed and the new row;
    // MoveNext steps to the second and then the third.
    db::Recordset rows = db().Query(QStringLiteral(
        "SELECT * FROM RelationsPayIKAAmnts WHERE Relations_ID = 1 ORDER BY ValidFrom"));
    ASSERT_EQ(rows.RecordCount(), 3);
    rows.MoveNext();
    EXPECT_EQ(rows.Field(QStringLiteral("ValidTo")).toDate(), end);
    EXPECT_EQ(rows.Field(QStringLiteral("Expired")).toInt(), -1);
    rows.MoveNext();
    EXPECT_EQ(rows.Field(QStringLiteral("ValidFrom")).toDate(), end.addDays(1));
    EXPECT_EQ(rows.Field(QStringLiteral("MaxAmntIKA")).toDouble(), 7572.62);
    // The daily ceiling is derived from the new ceiling: 7572.62 / 25 = 302.9048, kept as 302.9.
    EXPECT_EQ(rows.Field(QStringLiteral("MaxDailyAmntIKA")).toDouble(), 302.9);
    EXPECT_EQ(rows.Field(QStringLiteral("Expired")).toInt(), 0);
    EXPECT_FALSE(relations->IsEditMode());
    EXPECT_FALSE(history.AllowUpdate());
    // After the save, the ceiling box shows the new open row rather than the closed one.
    EXPECT_EQ(Box("mhMaxAmntIKA")->Value(), 7572.62);
}

TEST_F(RelationsEditTest, AFailedSaveLeavesNothingAndClosesTheWindow)
{
    ASSERT_NE(OpenRelations({QStringLiteral("frmTeachersRelations")}), nullptr);
    // A temporary trigger makes every insert into the ceilings table abort, so the save fails on
    // the new validity row.
    db().Execute(QStringLiteral("CREATE TEMP TRIGGER refuse_ceilings BEFORE INSERT ON "
                                "RelationsPayIKAAmnts BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EditGeneral(false);
    shell::ArrayGridModel &history = relations->mUserRelationsPayIKAAmnts();
    ASSERT_TRUE(Typed(history, 1, contracts::kCeilingValidTo, QStringLiteral("31/12/2025")));
    ASSERT_TRUE(Typed(history, 2, contracts::kCeilingMaxAmnt, QStringLiteral("7572,62")));
    Click("cmdSaveIKA");
    QApplication::processEvents();

    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Critical);
    EXPECT_TRUE(answers.messages()[0].text.contains(
        QStringLiteral("Αποθήκευση Ανώτατων Ορίων Μισθών ΙΚΑ")));
    // Row 11's ValidTo is still NULL and the count is still the fixture's 4, so the closing of row
    // 11 did not survive the failed insert.
    EXPECT_TRUE(db().Scalar(QStringLiteral("SELECT ValidTo FROM RelationsPayIKAAmnts "
                                           "WHERE id = 11"))
                    .isNull());
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM RelationsPayIKAAmnts")), 4);
    EXPECT_EQ(mdi->ChildWindow(QStringLiteral("frmRelations")), nullptr);
    // The window has been destroyed, so the pointer is cleared before the fixture or Get can touch
    // it.
    relations = nullptr;
    ExpectOutOfReach(false, false);
}

TEST_F(RelationsEditTest, ADialogCancelledOrClosedStartsNoEdit)
{
    ASSERT_NE(OpenRelations(), nullptr);
    // cmdEdit is clicked once; each pass then opens the choice dialog with cmdEditIKA only.
    Click("cmdEdit");
    for (const bool byTitleBar : {false, true}) {
        // Both flags are set before each pass, so clearing PlEdit and keeping PlOption shows that
        // the dialog's answer was not applied.
        relations->SetPlEdit(true);
        relations->SetPlOption(true);
        answers.Drive([byTitleBar](QDialog &dialog) {
            dialog.findChild<QRadioButton *>("opDel_1")->click();
            if (byTitleBar) {
                // The dialog is shown and then closed, as the title bar's close would do; QDialog
                // rejects on close.
                dialog.show();
                dialog.close();
            } else {
                // cmdAction_1 is the cancel button, picked after the new-validity option has been
                // chosen.
                dialog.findChild<QPushButton *>("cmdAction_1")->click();
            }
            return dialog.result();
        });
        Click("cmdEditIKA");
        EXPECT_FALSE(relations->PlEdit()) << byTitleBar;
        EXPECT_TRUE(relations->PlOption()) << byTitleBar;
        EXPECT_FALSE(relations->IsEditMode()) << byTitleBar;
        EXPECT_FALSE(relations->mUserRelationsPayIKAAmnts().AllowUpdate());
    }
    // One dialog for each pass.
    EXPECT_EQ(answers.dialogs().size(), 2u);
}

// Type 1 is used by a contract in each company, each with a pay and its lines and repayment.
const char *const kContracts =
    "INSERT INTO TeachersMaster (Id, SurName) VALUES (1, 'Α');"
    "INSERT INTO TeachersCompanies (TeachersCompaniesId, TeachersCompaniesMasterId, "
    " TeachersCompaniesCompanyId) VALUES (1, 1, 1), (2, 1, 2);"
    "INSERT INTO TeachersRelations (Id, MasterId, CompanyId, RelationId, EnabledRelation) "
    " VALUES (1, 1, 1, 1, -1), (2, 1, 2, 1, -1);"
    "INSERT INTO TeachersPay (PayId, PayMasterId, PayTeacherRelationId, PayTermId, PayMonth, "
    " PayYear) VALUES (1, 1, 1, 1, 1, 2025), (2, 1, 2, 1, 1, 2025);"
    "INSERT INTO TeachersPayIn (TeachersPay_PayID, RelationsPayIn_ID) VALUES (1, 31), (2, 31);"
    "INSERT INTO TeachersPayOut (TeachersPay_PayID, RelationsPayOut_ID) VALUES (1, 21), (2, 21);"
    "INSERT INTO TeachersLoans (LoanTeachersCompaniesId, LoanPayId, LoanOutAmnt) VALUES "
    " (1, 1, 50), (2, 2, 50);";

// sent marks pay 2 as already sent; answers are queued in order; questions is the expected number
// of Yes/No boxes; deleted is whether the type's row goes.
struct DeleteCase {
    const char *name;
    int row; // of the list: 0 type 1 (used), 1 type 2 (unused)
    bool sent;
    std::vector<shell::Answer> answers;
    size_t questions;
    bool deleted;
};

class RelationsDeleteTest : public RelationsEditTest,
                            public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(RelationsDeleteTest, AUsedTypeAsksTwiceAndASentPayKeepsIt)
{
    const DeleteCase &c = GetParam();
    // Ties type 1 to contracts and pays in both companies, so deleting it needs the second
    // question.
    db().ExecuteScript(QString::fromUtf8(kContracts));
    if (c.sent)
        db().Execute(QStringLiteral("UPDATE TeachersPay SET PayIsSendToFMY = -1 WHERE PayId = 2"));
    ASSERT_NE(OpenRelations({QStringLiteral("frmTeachersRelations")}), nullptr);
    relations->dDs().MoveTo(c.row);
    const std::int64_t id = relations->CurrentRelation();
    for (const shell::Answer answer : c.answers)
        answers.Answer(answer);
    Click("cmdDelete");
    QApplication::processEvents();

    // Only Yes/No boxes are counted; the refusal for a sent pay is a separate message.
    std::vector<shell::Message> questions;
    for (const shell::Message &message : answers.messages())
        if (message.buttons == shell::MessageButtons::YesNo)
            questions.push_back(message);
    ASSERT_EQ(questions.size(), c.questions) << answers.Transcript().toStdString();
    EXPECT_EQ(questions[0].icon, shell::MessageIcon::Critical);
    EXPECT_EQ(questions[0].defaultAnswer, shell::Answer::No);
    EXPECT_TRUE(questions[0].text.contains(QStringLiteral("Εάν διαγράψετε τη Σύμβαση \"")));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Relations WHERE Id = %1").arg(id)),
              c.deleted ? 0 : 1);
    // Two rows in each of the four tables make 8; deleting the used type removes all of them, and
    // any other outcome keeps all 8.
    const std::int64_t pays = Count(QStringLiteral("SELECT count(*) FROM TeachersPay")) +
                              Count(QStringLiteral("SELECT count(*) FROM TeachersPayIn")) +
                              Count(QStringLiteral("SELECT count(*) FROM TeachersLoans")) +
                              Count(QStringLiteral("SELECT count(*) FROM TeachersRelations"));
    EXPECT_EQ(pays, c.deleted && c.row == 0 ? 0 : 8);
    EXPECT_EQ(Text(QStringLiteral("lbRows")),
              c.deleted ? QStringLiteral("Από:2") : QStringLiteral("Από:3"));
    const bool refused =
        MessageTexts().join(QString()).contains(QStringLiteral("έχουν ήδη αποσταλεί"));
    EXPECT_EQ(refused, c.sent);
    // The contracts window goes once the deletion is under way.
    const bool asked =
        c.answers.size() >= c.questions && c.answers[c.questions - 1] == shell::Answer::Yes;
    EXPECT_EQ(mdi->ChildWindow(QStringLiteral("frmTeachersRelations")) == nullptr, asked);
}

using shell::Answer;
// Type 2 (row 1) is unused and asks once; type 1 (row 0) asks twice. A No at either question, or a
// sent pay, keeps the type.
INSTANTIATE_TEST_SUITE_P(
    Types, RelationsDeleteTest,
    ::testing::Values(
        DeleteCase{"unused", 1, false, {Answer::Yes}, 1, true},
        DeleteCase{"unused_no", 1, false, {Answer::No}, 1, false},
        DeleteCase{"used", 0, false, {Answer::Yes, Answer::Yes}, 2, true},
        DeleteCase{"used_no_to_the_second", 0, false, {Answer::Yes, Answer::No}, 2, false},
        DeleteCase{"used_with_a_sent_pay", 0, true, {Answer::Yes, Answer::Yes}, 2, false}),
    [](const ::testing::TestParamInfo<DeleteCase> &info) { return info.param.name; });

TEST_F(RelationsEditTest, ARepairThatFailsAfterTheDeletionSaysSoWithNothingHeld)
{
    db().ExecuteScript(QString::fromUtf8(kContracts));
    ASSERT_NE(OpenRelations(), nullptr);
    relations->dDs().MoveTo(0);
    const std::int64_t id = relations->CurrentRelation();
    // The repair's marking of the company links fails at this workstation alone.
    db().Execute(QStringLiteral("CREATE TEMP TRIGGER RefusePause BEFORE UPDATE ON "
                                "TeachersCompanies BEGIN SELECT RAISE(ABORT, 'κλειδωμένη'); END"));
    // Another workstation saves while each box is up; none may keep it waiting.
    db::Database other = db::Database::Open(data.databasePath(), {.busyTimeoutMs = 0});
    QStringList keptOut;
    int saved = 0;
    // Runs as each message box is shown: one insert from the other connection, and the box's text
    // is recorded if the insert could not get in.
    answers.WhileShown([&](const shell::Message &message) {
        try {
            other.Execute(QStringLiteral("INSERT INTO Relations (Relation) VALUES (?)"),
                          {QStringLiteral("Άλλου σταθμού %1").arg(++saved)});
        } catch (const db::Error &) {
            keptOut << message.text;
        }
    });
    answers.Answer(shell::Answer::Yes);
    answers.Answer(shell::Answer::Yes);
    Click("cmdDelete");
    QApplication::processEvents();
    // Removes the handler, so later boxes do not write.
    answers.WhileShown({});

    // An empty list means no box was shown while the window still held a write lock.
    EXPECT_TRUE(keptOut.isEmpty()) << keptOut.join(QLatin1Char('\n')).toStdString();
    std::vector<shell::Message> errors;
    for (const shell::Message &message : answers.messages())
        if (message.title == QStringLiteral("Σφάλμα Εφαρμογής"))
            errors.push_back(message);
    // The repair reports its failure in two warnings, each naming the procedure.
    ASSERT_EQ(errors.size(), 2u) << answers.Transcript().toStdString();
    for (const shell::Message &error : errors) {
        EXPECT_EQ(error.icon, shell::MessageIcon::Warning);
        EXPECT_TRUE(error.text.contains(QStringLiteral("CheckAndFixEnabledRelations")));
    }
    // The deletion stays; what the other workstation saved while the boxes were up is there.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Relations WHERE Id = %1").arg(id)), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TeachersRelations")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Relations WHERE Relation LIKE "
                                   "'Άλλου σταθμού%'")),
              saved);
    // saved is counted before each insert, and every insert succeeded, so one row was written for
    // each message shown.
    EXPECT_EQ(saved, int(answers.messages().size()));
    // Unlike a failed ceilings save, a failed repair leaves the window open.
    EXPECT_TRUE(relations->isVisible());
}

TEST_F(RelationsEditTest, TheErrorLineBlinksSixTimesAndStaysShown)
{
    ASSERT_NE(OpenRelations(), nullptr);
    QLabel *line = Get<QLabel>(QStringLiteral("lbInfoIKAAmnts_1"));
    line->show();
    context.BlinkCount = 3; // the main window's own blink is counted apart
    relations->StartBlink();
    // The blink runs on a 250 ms timer.
    EXPECT_TRUE(relations->Timer1().isActive());
    EXPECT_EQ(relations->Timer1().interval(), 250);
    // Ticks are driven directly rather than waited for: ticks 1, 3 and 5 hide the line, ticks 2
    // and 4 show it, and tick 6 shows it and stops the timer.
    for (int tick = 1; tick <= 6; ++tick) {
        relations->Timer1_Timer();
        EXPECT_EQ(line->isHidden(), tick % 2 == 1 && tick < 6) << tick;
    }
    EXPECT_FALSE(relations->Timer1().isActive());
    // The window's blink leaves the main window's BlinkCount as it was.
    EXPECT_EQ(context.BlinkCount, 3);
}

TEST_F(RelationsEditTest, EveryActionChecksItsRightAgain)
{
    // Grants no new, edit or delete right on this window, on top of the user's use of it.
    Rights(0, 0, 0);
    ASSERT_NE(OpenRelations(), nullptr);
    for (const char *button : {"cmdNew", "cmdEditIKA", "cmdDelete"}) {
        answers.Clear();
        // The button is forced on so that the click reaches its handler, which checks the right
        // itself and shows one message with no dialog.
        Get<QPushButton>(QLatin1String(button))->setEnabled(true);
        Click(button);
        EXPECT_EQ(MessageTexts(),
                  QStringList{QStringLiteral("Δεν έχετε δικαίωμα για αυτή την ενέργεια στις "
                                             "Συμβάσεις.")})
            << button;
        EXPECT_TRUE(answers.dialogs().empty()) << button;
        EXPECT_FALSE(relations->IsEditMode()) << button;
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Relations")), 3);
}

TEST_F(RelationsEditTest, ScreenshotsOfTheEditStates)
{
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR names where the pictures go";
    ASSERT_NE(OpenRelations(), nullptr);
    // A fixed size gives every picture the same dimensions.
    relations->resize(1100, 720);
    Click("cmdNew");
    Line("tbRelation")->setText(QStringLiteral("Δ Νέα Σύμβαση"));
    EXPECT_TRUE(fixtures::GrabWindow(relations, QStringLiteral("frmRelations_new_type")));
    // Answers the question that cancelling raises.
    answers.Answer(shell::Answer::Yes);
    Click("cmdCancel");

    EditGeneral(true);
    EXPECT_TRUE(fixtures::GrabWindow(relations, QStringLiteral("frmRelations_general_in_place")));
    Click("cmdCancelIKA");

    // cmdEdit from the earlier EditGeneral is not repeated; only the dialog answer and cmdEditIKA
    // are.
    Choose(false);
    Click("cmdEditIKA");
    shell::ArrayGridModel &history = relations->mUserRelationsPayIKAAmnts();
    Typed(history, 1, contracts::kCeilingValidTo, QStringLiteral("31/12/2025"));
    Typed(history, 2, contracts::kCeilingMaxAmnt, QStringLiteral("7572,62"));
    EXPECT_TRUE(
        fixtures::GrabWindow(relations, QStringLiteral("frmRelations_general_new_validity")));
    // Lets pending events run before cmdCancelIKA ends the edit.
    QApplication::processEvents();
    Click("cmdCancelIKA");
    EXPECT_FALSE(relations->IsEditMode());
}

} // namespace
