/*
 * Drives the relations window through its fixture: most tests load the three-type script, open the
 * window through the MDI host, then check child widgets by object name, the models behind the
 * grids and the message answers the fixture recorded. Moving the main navigator with dDs() MoveTo,
 * MoveFirst or MoveNext reloads the card, lists and grids, so checks made after a move see the
 * reloaded state. The cases cover the single-instance menu entry, per-user rights, the empty list,
 * the data loaded for a type, tab buttons, the locked card, the hover help line and optional
 * screenshots.
 */
#include "contracts/types/relation_stores.h"
#include "contracts/types/relations_window.h"
#include "contracts/types/tests/relations_fixture.h"
#include "contracts/types/windows.h"
#include "shell/controls/array_grid.h"
#include "shell/controls/locale_inputs.h"
#include "shell/controls/record_list.h"
#include "shell/controls/record_navigator.h"
#include "testing/window_grab.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using contracts::frmRelations;
using relationstest::kThreeTypes;
using relationstest::RelationsWindowTest;

// Opening takes the menu entry off while the window is open, and a second OpenWindow returns the
// same window instead of adding a second child.
TEST_F(RelationsWindowTest, TheFilesEntryOpensOneWindowAndIsOffWhileItIsOpen)
{
    db().ExecuteScript(QString::fromUtf8(kThreeTypes));
    ASSERT_NE(OpenRelations(), nullptr);
    EXPECT_EQ(relations->windowTitle(), QStringLiteral("Συμβάσεις"));
    EXPECT_TRUE(relations->IsFirstActivationDone());
    EXPECT_EQ(context.ActiveFormName, QStringLiteral("frmRelations"));
    QAction *entry = mdi->MenuEntry(QStringLiteral("mnuFile_7"));
    EXPECT_FALSE(entry->isEnabled());
    EXPECT_EQ(mdi->OpenWindow(QStringLiteral("frmRelations")), relations);
    EXPECT_EQ(mdi->ChildWindows().size(), 1);

    Get<QPushButton>(QStringLiteral("cmdExit"))->click();
    // processEvents lets the events posted by the close run before the menu entry and the child
    // list are checked again.
    QApplication::processEvents();
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_EQ(mdi->ChildWindow(QStringLiteral("frmRelations")), nullptr);
}

// No script is loaded, because barring the window must keep it shut whatever data exists: both
// open paths return null and the menu entry stays off.
TEST_F(RelationsWindowTest, AUserBarredFromTheWindowFindsItsEntryOff)
{
    Bar(QStringLiteral("frmRelations"));
    EXPECT_EQ(OpenRelations(), nullptr);
    EXPECT_FALSE(mdi->MenuEntry(QStringLiteral("mnuFile_7"))->isEnabled());
    EXPECT_EQ(mdi->OpenWindow(QStringLiteral("frmRelations")), nullptr);
}

// Each right counts as granted when nonzero, so -1 grants and 0 denies, as the checks below
// compare against `!= 0`.
struct RightsCase {
    int userNew, userEdit, userDelete;
};

class RelationsRightsTest : public RelationsWindowTest,
                            public ::testing::WithParamInterface<RightsCase> {};

// Each group of buttons follows exactly one right, while the first tab button and Exit stay
// enabled whatever the rights are.
TEST_P(RelationsRightsTest, EveryNewEditAndDeleteButtonFollowsItsRight)
{
    const RightsCase c = GetParam();
    db().ExecuteScript(QString::fromUtf8(kThreeTypes));
    Rights(c.userNew, c.userEdit, c.userDelete);
    ASSERT_NE(OpenRelations(), nullptr);
    for (const char *name : {"cmdNew", "cmdNewPayOut", "cmdNewPayIn"})
        EXPECT_EQ(Enabled(QLatin1String(name)), c.userNew != 0) << name;
    for (const char *name : {"cmdEdit", "cmdEditIKA", "cmdEditPayOut", "cmdEditPayIn"})
        EXPECT_EQ(Enabled(QLatin1String(name)), c.userEdit != 0) << name;
    for (const char *name : {"cmdDelete", "cmdDeletePayOut", "cmdDeletePayIn"})
        EXPECT_EQ(Enabled(QLatin1String(name)), c.userDelete != 0) << name;
    EXPECT_TRUE(Enabled(QStringLiteral("cmdChangeTab_0")));
    EXPECT_TRUE(Enabled(QStringLiteral("cmdExit")));
}

// The five cases are all granted, all denied, and each right denied on its own, so a button wired
// to the wrong right fails at least one case.
INSTANTIATE_TEST_SUITE_P(Letters, RelationsRightsTest,
                         ::testing::Values(RightsCase{-1, -1, -1}, RightsCase{0, 0, 0},
                                           RightsCase{0, -1, -1}, RightsCase{-1, 0, -1},
                                           RightsCase{-1, -1, 0}));

// With no rows the count label and the navigator caption read 0 and CurrentRelation is 0. Only New
// and Exit stay usable, because every other button needs a current record.
TEST_F(RelationsWindowTest, AnEmptyListLoadsNothingAndLeavesOnlyNewAndClose)
{
    ASSERT_NE(OpenRelations(), nullptr);
    EXPECT_EQ(Text(QStringLiteral("lbRows")), QStringLiteral("Από:0"));
    EXPECT_EQ(Get<shell::RecordNavigator>(QStringLiteral("dDs"))->Caption(), QStringLiteral("0"));
    for (const char *name : {"cmdEdit", "cmdDelete", "cmdEditIKA", "cmdChangeTab_0"})
        EXPECT_FALSE(Enabled(QLatin1String(name))) << name;
    EXPECT_TRUE(Enabled(QStringLiteral("cmdNew")));
    EXPECT_TRUE(Enabled(QStringLiteral("cmdExit")));
    EXPECT_EQ(relations->CurrentRelation(), 0);
    // On failure the transcript of every recorded message is printed, so an unexpected dialog can
    // be seen.
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
}

// MoveTo(1) selects the second row, the type without deduction rules. Its four info labels then
// warn that deductions are missing, the deduction and earnings edit and delete buttons go off, and
// the formula box is hidden.
TEST_F(RelationsWindowTest, ATypeWithoutRulesWarnsOfItsDeductionsAndHidesTheFormulaBox)
{
    db().ExecuteScript(QString::fromUtf8(kThreeTypes));
    ASSERT_NE(OpenRelations(), nullptr);
    relations->dDs().MoveTo(1);
    EXPECT_EQ(Get<QLineEdit>(QStringLiteral("tbRelation"))->text(),
              QStringLiteral("Β Χωρίς Κανόνες"));
    EXPECT_EQ(Text(QStringLiteral("lbInfoGeneral")),
              QStringLiteral("Προσοχή! Δεν έχει ολοκληρωθεί η καταχώρηση της Σύμβασης. Πρέπει να "
                             "εισάγετε Κρατήσεις στις επόμενες καρτέλες. (Ταμεία ΙΚΑ και ΦΜΥ)"));
    EXPECT_EQ(Text(QStringLiteral("lbInfoPayOut_1")),
              QStringLiteral("Προσοχή! Δεν έχει ολοκληρωθεί η καταχώρηση της Σύμβασης. Πρέπει να "
                             "εισάγετε και Κρατήσεις. (Ταμεία ΙΚΑ και ΦΜΥ)"));
    EXPECT_EQ(Text(QStringLiteral("lbInfoPayIn_1")),
              QStringLiteral("Προσοχή! Δεν έχει ολοκληρωθεί η καταχώρηση της Σύμβασης. Πρέπει να "
                             "εισάγετε και Κρατήσεις στην Προηγούμενη Καρτέλα. (Ταμεία ΙΚΑ και "
                             "ΦΜΥ)"));
    EXPECT_EQ(Text(QStringLiteral("lbGridInfo")),
              QStringLiteral("Προσοχή! \r\nΣτην Σύμβαση που έχετε επιλέξει από τον παρακάτω "
                             "πίνακα, δεν έχει ολοκληρωθεί η καταχώρηση των Κρατήσεων.\r\nΠρέπει "
                             "να εισάγετε και τις Κρατήσεις που θα έχει. (Ταμεία ΙΚΑ και ΦΜΥ αν "
                             "υπάρχουν)\r\n(Για να εισάγετε Κρατήσεις κάντε κλικ στο κουμπί "
                             "'Αλλαγή Προβολής' και μετακινηθείτε στη καρτέλα 'Ρυθμίσεις "
                             "Κρατήσεων')"));
    for (const char *name : {"cmdEditPayOut", "cmdDeletePayOut", "cmdEditPayIn", "cmdDeletePayIn"})
        EXPECT_FALSE(Enabled(QLatin1String(name))) << name;
    EXPECT_TRUE(Get<QGroupBox>(QStringLiteral("fcPayInCompute"))->isHidden());
    // Only the leading empty entry is left, because this type has no earnings codes to offer.
    EXPECT_EQ(Get<QComboBox>(QStringLiteral("cmbCode"))->count(), 1);

    // Going back to the first type clears all four warnings and shows the formula box again, so
    // the warnings follow the current row rather than sticking once set.
    relations->dDs().MoveFirst();
    for (const char *name : {"lbInfoGeneral", "lbInfoPayOut_1", "lbInfoPayIn_1", "lbGridInfo"})
        EXPECT_EQ(Text(QLatin1String(name)), QString()) << name;
    EXPECT_FALSE(Get<QGroupBox>(QStringLiteral("fcPayInCompute"))->isHidden());
}

// After opening, the first of three rows is current. The navigator caption counts from 1 while
// CurrentRelation holds the type's Id, here also 1.
TEST_F(RelationsWindowTest, TheFirstTypeFillsTheCardTheListsAndTheGrids)
{
    db().ExecuteScript(QString::fromUtf8(kThreeTypes));
    ASSERT_NE(OpenRelations(), nullptr);
    EXPECT_EQ(Text(QStringLiteral("lbRows")), QStringLiteral("Από:3"));
    EXPECT_EQ(Get<shell::RecordNavigator>(QStringLiteral("dDs"))->Caption(), QStringLiteral("1"));
    EXPECT_EQ(relations->CurrentRelation(), 1);
    EXPECT_EQ(relations->CurrentCeilingsRow(), 11);
    EXPECT_EQ(Text(QStringLiteral("lbGeneral_0")), QStringLiteral("Α ΙΚΑ ΤΕΑΜ"));
    EXPECT_EQ(Text(QStringLiteral("lbGeneral_1")), QStringLiteral("Α ΙΚΑ ΤΕΑΜ"));
    EXPECT_EQ(Get<shell::NumberInput>(QStringLiteral("mhMaxAmntIKA"))->Value(), 7126.94);
    EXPECT_EQ(Get<shell::NumberInput>(QStringLiteral("mhConstIKAAmnt"))->Value(), 850.0);
    EXPECT_TRUE(Get<QCheckBox>(QStringLiteral("chkConstIKAAmnt"))->isChecked());
    // The ceiling history grid lists all three ceiling rows of the type, while the card fields
    // show the current one, row 11.
    EXPECT_EQ(relations->mUserRelationsPayIKAAmnts().RowCount(), 3);

    EXPECT_EQ(relations->dDs_RelationsPayOut().RecordCount(), 2); // the expired row not listed
    EXPECT_EQ(relations->dDs_RelationsPayIn().RecordCount(), 2);
    EXPECT_EQ(Text(QStringLiteral("lbRelationPayInDescription")), QStringLiteral("Βασικός Μισθός"));
    EXPECT_TRUE(Get<QCheckBox>(QStringLiteral("chkValue"))->isChecked());
    EXPECT_FALSE(Get<QCheckBox>(QStringLiteral("chkParser"))->isChecked());
    QStringList codes;
    auto *cmbCode = Get<QComboBox>(QStringLiteral("cmbCode"));
    for (int i = 0; i < cmbCode->count(); ++i)
        codes << cmbCode->itemText(i);
    // The first entry is empty, and each code is followed by three spaces and its description in
    // brackets.
    EXPECT_EQ(codes, (QStringList{"", "S01   (Βασικός Μισθός)", "S02   (Υπερωρίες)"}));

    // Terms of the first deduction (1 and 13); links of the first earnings row.
    const shell::ArrayGridModel &payOutTerms = relations->mUserRelationsPayOutTerms();
    // Collects the Ids of the ticked term rows, so the test can compare which terms the first
    // deduction uses.
    QList<qlonglong> ticked;
    for (int row = 0; row < payOutTerms.RowCount(); ++row)
        if (shell::IsTicked(payOutTerms.Cell(contracts::kTermTick, row)))
            ticked << payOutTerms.Cell(contracts::kTermId, row).toLongLong();
    EXPECT_EQ(ticked, (QList<qlonglong>{1, 13}));
    // Row colours follow the tick: the ticked row 0 gets the ticked colour and the unticked row 1
    // the other.
    EXPECT_EQ(payOutTerms.index(0, 0).data(Qt::BackgroundRole).value<QColor>(),
              frmRelations::TickedRowColour());
    EXPECT_EQ(payOutTerms.index(1, 0).data(Qt::BackgroundRole).value<QColor>(),
              frmRelations::UntickedRowColour());
    EXPECT_EQ(relations->mUserRelationsPayInOut().RowCount(), 2);

    // The second earnings row: its formula and its own terms.
    relations->dDs_RelationsPayIn().MoveNext();
    EXPECT_TRUE(Get<QCheckBox>(QStringLiteral("chkParser"))->isChecked());
    // The formula keeps the regional decimal comma as it was stored.
    EXPECT_EQ(Get<QLineEdit>(QStringLiteral("tbParser"))->text(), QStringLiteral("S01/25*1,5"));
    EXPECT_FALSE(Get<QCheckBox>(QStringLiteral("chkValue"))->isChecked());
    EXPECT_TRUE(shell::IsTicked(relations->GetUserRelationsPayInTerms(QVariant(0), 1)));
    EXPECT_FALSE(shell::IsTicked(relations->GetUserRelationsPayInTerms(QVariant(1), 1)));
    // A lookup with 2 yields an empty QVariant, which is neither ticked nor unticked.
    EXPECT_EQ(relations->GetUserRelationsPayInTerms(QVariant(0), 2), QVariant());
}

// Row 22 gets three decimals, so the list has to keep decimals beyond two while still padding to
// two. 22.295 shows as "22,295" and 0 shows as "0,00", both with the regional comma.
TEST_F(RelationsWindowTest, TheDeductionListShowsBothRatesInOneFormat)
{
    db().ExecuteScript(QString::fromUtf8(kThreeTypes));
    db().Execute(QStringLiteral("UPDATE RelationsPayOut SET MasterPRC = 22.295 WHERE ID = 22"));
    ASSERT_NE(OpenRelations(), nullptr);
    const QAbstractItemModel *list =
        Get<QTableView>(QStringLiteral("tdbgRelationsPayOutPreview"))->model();
    ASSERT_EQ(list->rowCount(), 2);
    const struct {
        int row;
        const char *employer;
        const char *employee;
    } cases[] = {{0, "21,79", "13,37"}, {1, "22,295", "0,00"}};
    for (const auto &c : cases) {
        // Columns 3 and 4 of the preview model hold the employer and employee percentages.
        EXPECT_EQ(list->index(c.row, 3).data().toString(), QString::fromUtf8(c.employer));
        EXPECT_EQ(list->index(c.row, 4).data().toString(), QString::fromUtf8(c.employee));
    }
}

// In edit mode the links include the expired deduction, labelled with its validity range. The code
// list leaves out the current item's own code S01, which leaves only the empty entry and S02.
TEST_F(RelationsWindowTest, ExpiredDeductionsAndTheOwnCodeFollowTheChangeOfAnItem)
{
    db().ExecuteScript(QString::fromUtf8(kThreeTypes));
    ASSERT_NE(OpenRelations(), nullptr);
    relations->SetPlEdit(true);
    relations->LoadPayInDeductionLinks();
    relations->FillFormulaCodeList();
    const shell::ArrayGridModel &links = relations->mUserRelationsPayInOut();
    ASSERT_EQ(links.RowCount(), 3);
    EXPECT_TRUE(links.Cell(contracts::kLinkLabel, 1)
                    .toString()
                    .endsWith(QStringLiteral(" (1/1/2020 - 31/12/2022)")));
    auto *cmbCode = Get<QComboBox>(QStringLiteral("cmbCode"));
    ASSERT_EQ(cmbCode->count(), 2);
    EXPECT_EQ(cmbCode->itemText(1), QStringLiteral("S02   (Υπερωρίες)"));

    // Leaving edit mode and reloading drops the expired link again: three rows become two.
    relations->SetPlEdit(false);
    relations->LoadPayInDeductionLinks();
    EXPECT_EQ(links.RowCount(), 2);
}

// Renaming type 3 to 'Α' makes it sort first, so it is loaded on open even though it has no
// current ceilings. That gives exactly one warning, ceiling row 0 and a zero amount, while its two
// history rows are still listed.
TEST_F(RelationsWindowTest, ATypeWithoutCurrentCeilingsLoadsOnceWithAWarning)
{
    db().ExecuteScript(QString::fromUtf8(kThreeTypes));
    db().Execute(QStringLiteral("UPDATE Relations SET Relation = 'Α' WHERE Id = 3"));
    ASSERT_NE(OpenRelations(), nullptr);
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Warning);
    // The warning must not be the deleted-by-another-user message, which has its own test.
    EXPECT_FALSE(MessageTexts().join(QString()).contains(QStringLiteral("διαγραφεί")));
    EXPECT_EQ(relations->CurrentRelation(), 3);
    EXPECT_EQ(relations->CurrentCeilingsRow(), 0);
    EXPECT_EQ(relations->dDs().CurrentRow(), 0);
    EXPECT_EQ(Get<QLineEdit>(QStringLiteral("tbRelation"))->text(), QStringLiteral("Α"));
    EXPECT_EQ(Get<shell::NumberInput>(QStringLiteral("mhMaxAmntIKA"))->Value(), 0.0);
    EXPECT_EQ(relations->mUserRelationsPayIKAAmnts().RowCount(), 2); // the history still shows
    EXPECT_EQ(relations->dDs_RelationsPayOut().RecordCount(), 1);
}

// Type 2 is deleted behind the window's back. Moving to it reports the deletion, refreshes the
// list to two rows and falls back to the first row, type 1.
TEST_F(RelationsWindowTest, ATypeDeletedMeanwhileIsReportedAndTheListRefreshed)
{
    db().ExecuteScript(QString::fromUtf8(kThreeTypes));
    ASSERT_NE(OpenRelations(), nullptr);
    db().Execute(QStringLiteral("DELETE FROM Relations WHERE Id = 2"));
    relations->dDs().MoveTo(1);
    EXPECT_EQ(MessageTexts(),
              QStringList{QStringLiteral("Η Σύμβαση έχει διαγραφεί από άλλο Χρήστη!")});
    EXPECT_EQ(relations->dDs().RecordCount(), 2);
    EXPECT_EQ(relations->dDs().CurrentRow(), 0);
    EXPECT_EQ(relations->CurrentRelation(), 1);
}

// The cases run in order and each starts from the tab the previous one left. From tab 0, button 0
// goes to 1, button 2 to 2, button 3 back to 1 and button 1 back to 0. Only the current tab is
// ever enabled.
TEST_F(RelationsWindowTest, TheTabButtonsOpenOneTabAtATime)
{
    db().ExecuteScript(QString::fromUtf8(kThreeTypes));
    ASSERT_NE(OpenRelations(), nullptr);
    auto *tabs = Get<QTabWidget>(QStringLiteral("ssNewEdit"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    struct Case {
        int button;
        int tab;
    } cases[] = {{0, 1}, {2, 2}, {3, 1}, {1, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        Get<QPushButton>(QStringLiteral("cmdChangeTab_%1").arg(c.button))->click();
        EXPECT_EQ(tabs->currentIndex(), c.tab);
        for (int tab = 0; tab < 3; ++tab)
            EXPECT_EQ(tabs->isTabEnabled(tab), tab == c.tab);
    }
}

// In the list view the card is read-only, shown on a E0E0E0 grey base, with its check boxes
// disabled and its grids refusing updates. Both show-all boxes start unticked.
TEST_F(RelationsWindowTest, TheCardIsLockedInGreyAndTheViewButtonSwitchesViews)
{
    db().ExecuteScript(QString::fromUtf8(kThreeTypes));
    ASSERT_NE(OpenRelations(), nullptr);
    auto *name = Get<QLineEdit>(QStringLiteral("tbRelation"));
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_EQ(name->palette().color(QPalette::Base), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_TRUE(Get<shell::NumberInput>(QStringLiteral("mhMaxAmntIKA"))->isReadOnly());
    for (const char *check : {"chkConstIKAAmnt", "chkParser", "chkTable", "chkValue"})
        EXPECT_FALSE(Enabled(QLatin1String(check))) << check;
    EXPECT_FALSE(relations->mUserRelationsPayIKAAmnts().AllowUpdate());
    EXPECT_FALSE(relations->mUserRelationsPayInOut().AllowUpdate());
    EXPECT_FALSE(Get<QCheckBox>(QStringLiteral("chkShowAllPayIn"))->isChecked());
    EXPECT_FALSE(Get<QCheckBox>(QStringLiteral("chkShowAllPayOuts"))->isChecked());

    auto *list = Get<QTableView>(QStringLiteral("tdbg"));
    auto *card = Get<QTabWidget>(QStringLiteral("ssNewEdit"));
    EXPECT_FALSE(list->isHidden());
    EXPECT_TRUE(card->isHidden());
    // cmdEdit toggles between the list and the card, and the grid warning label is hidden while
    // the card shows.
    Get<QPushButton>(QStringLiteral("cmdEdit"))->click();
    EXPECT_TRUE(list->isHidden());
    EXPECT_FALSE(card->isHidden());
    EXPECT_TRUE(Get<QLabel>(QStringLiteral("lbGridInfo"))->isHidden());
    Get<QPushButton>(QStringLiteral("cmdEdit"))->click();
    EXPECT_FALSE(list->isHidden());
}

// Button 0 moves to the deductions tab. Show-all adds the expired deduction (2 to 3 rows), and
// unticking it restores the two current ones.
TEST_F(RelationsWindowTest, ShowAllListsTheExpiredRules)
{
    db().ExecuteScript(QString::fromUtf8(kThreeTypes));
    ASSERT_NE(OpenRelations(), nullptr);
    Get<QPushButton>(QStringLiteral("cmdChangeTab_0"))->click();
    Get<QCheckBox>(QStringLiteral("chkShowAllPayOuts"))->click();
    EXPECT_EQ(relations->dDs_RelationsPayOut().RecordCount(), 3);
    Get<QCheckBox>(QStringLiteral("chkShowAllPayOuts"))->click();
    EXPECT_EQ(relations->dDs_RelationsPayOut().RecordCount(), 2);
}

// An Enter event on a control writes its caption to lbInfo_0 and its help to lbInfo_1. A control
// with no help text, such as cmdNew, clears both lines.
TEST_F(RelationsWindowTest, TheInformationLineShowsCaptionAndHelpOfTheControlPointedAt)
{
    db().ExecuteScript(QString::fromUtf8(kThreeTypes));
    ASSERT_NE(OpenRelations(), nullptr);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(Get<QPushButton>(QStringLiteral("cmdChangeTab_0")), &enter);
    EXPECT_EQ(Text(QStringLiteral("lbInfo_0")), QStringLiteral("Επόμενη  Καρτέλα >"));
    EXPECT_EQ(Text(QStringLiteral("lbInfo_1")),
              QStringLiteral("Κάντε κλικ σε αυτό για να μεταφερθείτε στην επόμενη σελίδα "
                             "(Ρυθμίσεις Κρατήσεων)"));
    QApplication::sendEvent(Get<QTableView>(QStringLiteral("tdbgRelationsPayInOut")), &enter);
    EXPECT_EQ(Text(QStringLiteral("lbInfo_0")),
              QStringLiteral("Κρατήσεις που ισχύουν για την Αμοιβή"));
    QApplication::sendEvent(Get<QPushButton>(QStringLiteral("cmdNew")), &enter);
    EXPECT_EQ(Text(QStringLiteral("lbInfo_0")), QString());
    EXPECT_EQ(Text(QStringLiteral("lbInfo_1")), QString());
}

// The help lines change length as different controls are hovered. The save button's position,
// mapped into the window, must not move for any of them.
TEST_F(RelationsWindowTest, TheButtonRowStaysPutWhateverTheHelpLinesShow)
{
    db().ExecuteScript(QString::fromUtf8(kThreeTypes));
    ASSERT_NE(OpenRelations(), nullptr);
    Get<QPushButton>(QStringLiteral("cmdEdit"))->click();
    QApplication::processEvents();
    const auto where = [this] {
        auto *button = Get<QPushButton>(QStringLiteral("cmdSave"));
        return QRect(button->mapTo(relations, QPoint(0, 0)), button->size());
    };
    const QRect before = where();
    // Pointed at in turn: a short help, the longest help, and nothing.
    for (const char *name : {"cmdChangeTab_0", "cmdEditPayIn", "cmdNew"}) {
        SCOPED_TRACE(name);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(Get<QWidget>(QString::fromUtf8(name)), &enter);
        QApplication::processEvents();
        EXPECT_EQ(where(), before);
        // The screen grab is taken while the longest help text is shown.
        if (QLatin1String(name) == QLatin1String("cmdEditPayIn"))
            fixtures::GrabWindow(relations, QStringLiteral("frmRelations_help_line"));
    }
}

// Skipped unless screenshots were asked for. Otherwise it visits the earnings, deductions and
// general tabs and then the list, each step relying on the tab the previous click left. The fixed
// size gives every picture the same layout.
TEST_F(RelationsWindowTest, ScreenshotOfTheEarningsTab)
{
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR names where the picture goes";
    db().ExecuteScript(QString::fromUtf8(kThreeTypes));
    ASSERT_NE(OpenRelations(), nullptr);
    Get<QPushButton>(QStringLiteral("cmdEdit"))->click();
    Get<QPushButton>(QStringLiteral("cmdChangeTab_0"))->click();
    Get<QPushButton>(QStringLiteral("cmdChangeTab_2"))->click();
    relations->resize(1100, 720);
    EXPECT_TRUE(fixtures::GrabWindow(relations, QStringLiteral("frmRelations_earnings")));
    Get<QPushButton>(QStringLiteral("cmdChangeTab_3"))->click();
    EXPECT_TRUE(fixtures::GrabWindow(relations, QStringLiteral("frmRelations_deductions")));
    Get<QPushButton>(QStringLiteral("cmdChangeTab_1"))->click();
    EXPECT_TRUE(fixtures::GrabWindow(relations, QStringLiteral("frmRelations_general")));
    Get<QPushButton>(QStringLiteral("cmdEdit"))->click();
    EXPECT_TRUE(fixtures::GrabWindow(relations, QStringLiteral("frmRelations_list")));
}

} // namespace
