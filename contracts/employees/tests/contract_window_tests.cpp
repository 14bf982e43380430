/*
 * Drives the employee contracts window against a fixture database and a recorder of the window's
 * messages. Each test seeds employees, contract types and contracts, then opens the window with
 * OpenContracts. It presses the window's buttons by object name and checks the card, the list and
 * the stored rows. Questions the window asks are answered from the answers queue, which also
 * records every message so tests can compare text and icon. Other workstations are imitated by
 * holds on the same database file under a short busy timeout, and SQLite temp triggers and views
 * make chosen writes or reads fail, so each test can show that a failed save or delete leaves no
 * partial rows.
 */
#include "contracts/employees/contract_store.h"
#include "contracts/employees/frm_teachers_relations.h"
#include "contracts/employees/tests/contract_fixture.h"
#include "contracts/employees/windows.h"
#include "people/windows.h"
#include "shell/messages/guard.h"
#include "shell/window_coordination.h"
#include "testing/held_elsewhere.h"
#include "testing/shell/shell_test_support.h"
#include "testing/window_grab.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using contractstest::ContractWindowTest;
using shelltest::Find;

// Two contracts of one employee with the same start date; row 0 is the first one added, and
// columns 1 and 2 show as text what the third and fourth Contract arguments gave.
TEST_F(ContractWindowTest, OpensOnTheEmployeeAndListsHisContracts)
{
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t type = Type(QStringLiteral("Καθηγητές"));
    Contract(person, type, 0, true, QStringLiteral("2024-09-01"));
    Contract(person, type, 2, false, QStringLiteral("2024-09-01"));
    Rights(QStringLiteral("tft"));
    // OpenContracts gives the window, or null when it could not be opened, which the barred test
    // relies on.
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    // While the window is open its menu entry in the main window is disabled.
    EXPECT_FALSE(mdi->MenuEntry(QStringLiteral("mnuTeachers_1"))->isEnabled());
    // The heading ends in a space after the first name, so an exact comparison must keep it.
    EXPECT_EQ(Find<QLabel>(window, QStringLiteral("lbGeneral"))->text(),
              QStringLiteral("Άλφα Άννα "));
    // lbRows counts the employee's contracts: two here.
    EXPECT_EQ(Find<QLabel>(window, QStringLiteral("lbRows"))->text(), QStringLiteral("Από:2"));
    EXPECT_EQ(QStringList({Cell(window, 0, 1), Cell(window, 1, 1)}),
              QStringList({QStringLiteral("Μισθωτός"), QStringLiteral("Ημερομίσθιος")}));
    EXPECT_EQ(QStringList({Cell(window, 0, 2), Cell(window, 1, 2)}),
              QStringList({QStringLiteral("Ναι"), QStringLiteral("Όχι")}));
    // "tft": only the edit is barred, and the command itself refuses too.
    EXPECT_TRUE(ButtonOf(window, QStringLiteral("cmdNew"))->isEnabled());
    EXPECT_FALSE(ButtonOf(window, QStringLiteral("cmdEdit"))->isEnabled());
    EXPECT_TRUE(ButtonOf(window, QStringLiteral("cmdDelete"))->isEnabled());
    // EditClicked is called directly because a click on a disabled button would do nothing and so
    // prove nothing.
    window->EditClicked();
    EXPECT_FALSE(window->EditMode());
}

// With the window's name barred, OpenContracts gives null and the menu entry stays disabled as
// well.
TEST_F(ContractWindowTest, ABarredUserFindsTheEntryDisabled)
{
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    Type(QStringLiteral("Καθηγητές"));
    Bar(QStringLiteral("frmTeachersRelations"));
    EXPECT_EQ(OpenContracts(), nullptr);
    EXPECT_FALSE(mdi->MenuEntry(QStringLiteral("mnuTeachers_1"))->isEnabled());
}

TEST_F(ContractWindowTest, ANewContractIsStoredWithTheCardsValues)
{
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t type = Type(QStringLiteral("Καθηγητές"));
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    // cmdNew puts the card in edit mode under the new-contract title, with the active-contract
    // list empty (index -1).
    Click(window, QStringLiteral("cmdNew"));
    ASSERT_TRUE(window->EditMode());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Εισαγωγή Νέας Σύμβασης Εργαζομένου"));
    EXPECT_EQ(Find<QComboBox>(window, QStringLiteral("cmbEnabledRelation"))->currentIndex(), -1);
    // Only Fill's values and the start date are given; the save then stores the defaults the Count
    // below pins: PayWay 1, RelationType 1 and zero for the flags, EnabledRelation 0 because its
    // list was left empty.
    Fill(window, 0, QStringLiteral("01/09/2024"));
    Click(window, QStringLiteral("cmdSave"));
    EXPECT_FALSE(window->EditMode());
    EXPECT_EQ(Count(QStringLiteral("TeachersRelations"),
                    QStringLiteral("MasterId = ? AND RelationId = ? AND PayWay = 1 AND "
                                   "RelationType = 1 AND NewRowForKorvane = 0 AND "
                                   "EnabledRelation = 0 AND SubRelation = 0"),
                    {qlonglong(person), qlonglong(type)}),
              1);
    // The counter now reads one contract.
    EXPECT_EQ(Find<QLabel>(window, QStringLiteral("lbRows"))->text(), QStringLiteral("Από:1"));
    // The only contract is not active: the link stays paused.
    EXPECT_EQ(
        Count(QStringLiteral("TeachersCompanies"),
              QStringLiteral("TeachersCompaniesMasterId = ? AND TeachersCompaniesPaused <> 0"),
              {qlonglong(person)}),
        1);

    // Made active by an edit, the link is no longer paused.
    Click(window, QStringLiteral("cmdEdit"));
    ASSERT_TRUE(window->EditMode());
    // On an edit the contract type list is locked, so a stored contract keeps its type.
    EXPECT_FALSE(Find<QComboBox>(window, QStringLiteral("cmbRelationType"))->isEnabled());
    // Index 1 of the active-contract list makes the contract active.
    Find<QComboBox>(window, QStringLiteral("cmbEnabledRelation"))->setCurrentIndex(1);
    Click(window, QStringLiteral("cmdSave"));
    EXPECT_EQ(Count(QStringLiteral("TeachersCompanies"),
                    QStringLiteral("TeachersCompaniesMasterId = ? AND TeachersCompaniesPaused = 0"),
                    {qlonglong(person)}),
              1);
}

// Each case breaks exactly one check and meets every other, so the message and the focused field
// tell which check refused; the rows follow the checks' order: type, pay way, capacity, start
// date, end date.
TEST_F(ContractWindowTest, TheSaveChecksStopAtTheFirstFault)
{
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    Type(QStringLiteral("Καθηγητές"));
    // type is the index set on cmbRelationType, -1 for none; an empty payWay or capacity leaves
    // that radio group unchecked; subRelation is the cmbSubRelation index.
    struct Case {
        int type;
        const char *payWay;
        const char *capacity;
        const char *start;
        const char *end;
        int subRelation;
        const char *message;
        const char *focus;
    };
    // Row four gives 31/02/2024, a day that does not exist; row five chooses sub-relation 1 with
    // no end date; row six ends a day before it starts.
    const Case cases[] = {
        {-1, "obPayWay0", "obRelationType0", "01/09/2024", "", 0, "Λανθασμένη Σύμβαση!",
         "cmbRelationType"},
        {0, "", "obRelationType0", "01/09/2024", "", 0, "Λανθασμένο Είδος Σύμβασης!", "obPayWay0"},
        {0, "obPayWay0", "", "01/09/2024", "", 0, "Λανθασμένη Ιδιότητα Εργαζομένου!",
         "obRelationType1"},
        {0, "obPayWay0", "obRelationType0", "31/02/2024", "", 0,
         "Λανθασμένη Ημ/νία Έναρξης Σύμβασης!", "mhStartDate"},
        {0, "obPayWay0", "obRelationType0", "01/09/2024", "", 1,
         "Λανθασμένη Ημ/νία Λήξης Σύμβασης!", "mhEndDate"},
        {0, "obPayWay0", "obRelationType0", "01/09/2024", "31/08/2024", 0,
         "Λανθασμένη Ημ/νία Λήξης Σύμβασης!", "mhEndDate"},
    };
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        Click(window, QStringLiteral("cmdNew"));
        // The card is moved to tab 3 first, so the check below that a fault brings it back to tab
        // 0 is observed.
        Find<QTabWidget>(window, QStringLiteral("ssNewEdit"))->setCurrentIndex(3);
        Find<QComboBox>(window, QStringLiteral("cmbRelationType"))->setCurrentIndex(c.type);
        if (*c.payWay)
            Find<QRadioButton>(window, QString::fromUtf8(c.payWay))->setChecked(true);
        if (*c.capacity)
            Find<QRadioButton>(window, QString::fromUtf8(c.capacity))->setChecked(true);
        Find<QLineEdit>(window, QStringLiteral("mhStartDate"))->setText(QString::fromUtf8(c.start));
        Find<QLineEdit>(window, QStringLiteral("mhEndDate"))->setText(QString::fromUtf8(c.end));
        Find<QComboBox>(window, QStringLiteral("cmbSubRelation"))->setCurrentIndex(c.subRelation);
        Click(window, QStringLiteral("cmdSave"));
        EXPECT_TRUE(window->EditMode());
        // Every fault message has the same request to correct appended after a space.
        EXPECT_EQ(LastMessage(),
                  QString::fromUtf8(c.message) + QStringLiteral(" Παρακαλώ διορθώστε ..."));
        EXPECT_EQ(Find<QTabWidget>(window, QStringLiteral("ssNewEdit"))->currentIndex(), 0);
        // Focus goes to the field at fault; for a missing capacity that is obRelationType1, not
        // the group's first button.
        EXPECT_EQ(window->focusWidget(), Find<QWidget>(window, QString::fromUtf8(c.focus)));
        // Cancelling an edit asks for confirmation; Yes is queued before the click so each case
        // starts from browse mode.
        answers.Answer(shell::Answer::Yes);
        Click(window, QStringLiteral("cmdCancel"));
        ASSERT_FALSE(window->EditMode());
    }
    // No case stored anything.
    EXPECT_EQ(Count(QStringLiteral("TeachersRelations")), 0);
}

TEST_F(ContractWindowTest, AnUnchangedContractWritesNothingAndAStartChangeIsAsked)
{
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t id =
        Contract(person, Type(QStringLiteral("Καθηγητές")), 0, true, QStringLiteral("2024-09-01"));
    // Set before the window loads the row; the test needs a save without edits to find the stored
    // row equal to the card.
    db().Execute(QStringLiteral("UPDATE TeachersRelations SET RelationType = 1, RelationStatus = 0 "
                                "WHERE Id = ?"),
                 {qlonglong(id)});
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    // The temp trigger aborts any UPDATE of the table, so the save below passes only if it writes
    // nothing; it is dropped before the next edit.
    db().Execute(QStringLiteral("CREATE TEMP TRIGGER no_update BEFORE UPDATE ON "
                                "TeachersRelations BEGIN SELECT RAISE(ABORT, 'written'); END"));
    Click(window, QStringLiteral("cmdEdit"));
    Click(window, QStringLiteral("cmdSave"));
    EXPECT_FALSE(window->EditMode());
    // No message either: an untouched start date is not asked about.
    EXPECT_TRUE(answers.messages().empty());
    db().Execute(QStringLiteral("DROP TRIGGER no_update"));

    // A changed start date is asked; No keeps the edit.
    Click(window, QStringLiteral("cmdEdit"));
    Find<QLineEdit>(window, QStringLiteral("mhStartDate"))->setText(QStringLiteral("02/09/2024"));
    Click(window, QStringLiteral("cmdSave"));
    EXPECT_TRUE(window->EditMode());
    EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("Προσοχή! Αλλάξατε την Ημ/νία Έναρξης")));
    // The same save repeated with Yes queued goes through.
    answers.Answer(shell::Answer::Yes);
    Click(window, QStringLiteral("cmdSave"));
    EXPECT_FALSE(window->EditMode());
    // StartDate is read back as a date: 02/09/2024 typed day first is 2 September 2024.
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT StartDate FROM TeachersRelations WHERE Id = ?"),
                          {qlonglong(id)})
                  .toDate(),
              QDate(2024, 9, 2));
}

// The clerk types a contract's dates as eight digits; each shows with the date symbol once the
// box is left, and the save stores it.
TEST_F(ContractWindowTest, DatesTypedAsDigitsAreShownAndStored)
{
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t id =
        Contract(person, Type(QStringLiteral("Καθηγητές")), 0, true, QStringLiteral("2024-09-01"));
    // Set before load, as in the test above, so the only question the save asks is the one about
    // the changed start.
    db().Execute(QStringLiteral("UPDATE TeachersRelations SET RelationType = 1, RelationStatus = 0 "
                                "WHERE Id = ?"),
                 {qlonglong(id)});
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    const struct {
        const char *box;
        const char *column;
        const char *typed;
        QDate stored;
    } cases[] = {
        {"mhStartDate", "StartDate", "01102025", QDate(2025, 10, 1)},
        {"mhEndDate", "EndDate", "30112025", QDate(2025, 11, 30)},
    };
    Click(window, QStringLiteral("cmdEdit"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        // Clearing first makes the eight digits the box's whole text.
        auto *box = Find<QLineEdit>(window, QString::fromLatin1(c.box));
        box->clear();
        // keyClicks sends keys to the box without moving focus to it, so the FocusOut is sent by
        // hand to run the box's leave handling, which turns the digits into dd/MM/yyyy: "01102025"
        // becomes "01/10/2025".
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
        EXPECT_EQ(box->text(), c.stored.toString(QStringLiteral("dd/MM/yyyy")));
    }
    // The changed start is asked about; Yes saves.
    answers.Answer(shell::Answer::Yes);
    Click(window, QStringLiteral("cmdSave"));
    // The last message is printed on failure, to show which check refused.
    ASSERT_FALSE(window->EditMode()) << LastMessage().toStdString();
    // Each column is read back through the same query, its name put in with arg.
    for (const auto &c : cases)
        EXPECT_EQ(db().Scalar(QStringLiteral("SELECT %1 FROM TeachersRelations WHERE Id = ?")
                                  .arg(QLatin1String(c.column)),
                              {qlonglong(id)})
                      .toDate(),
                  c.stored)
            << c.column;
}

TEST_F(ContractWindowTest, AFailedSaveLeavesNothingAndClosesTheWindow)
{
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    Type(QStringLiteral("Καθηγητές"));
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    // The trigger aborts any UPDATE of the employee's company link, which a save changes along
    // with the contract; the contract row written in the same save must then be undone too.
    db().Execute(QStringLiteral("CREATE TEMP TRIGGER no_link BEFORE UPDATE ON "
                                "TeachersCompanies BEGIN SELECT RAISE(ABORT, 'failed'); END"));
    Click(window, QStringLiteral("cmdNew"));
    Fill(window, 0, QStringLiteral("01/09/2024"));
    Click(window, QStringLiteral("cmdSave"));
    // No contract row survives the failure.
    EXPECT_EQ(Count(QStringLiteral("TeachersRelations")), 0);
    ASSERT_FALSE(answers.messages().empty());
    EXPECT_TRUE(LastMessage().contains(QStringLiteral("Αποθήκευση Σύμβασης Εργαζόμενου")));
    // After a failed save the window is closed rather than left in edit.
    EXPECT_TRUE(Closed(QStringLiteral("frmTeachersRelations")));
}

// A fault in the save's checks, after they gave the empty lists their usual entry: the lists are
// put back as the clerk left them, nothing is stored, and the card stays for another try.
TEST_F(ContractWindowTest, AFaultInTheChecksPutsTheListsBack)
{
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    Type(QStringLiteral("Καθηγητές"));
    // A work type for the timetable; its id goes into column 2 of the first week's first row, with
    // 4 in column 3.
    const std::int64_t work = WorkType(QStringLiteral("ΔΙΔ"), QStringLiteral("ΕΡΓ"), 9.5);
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    Click(window, QStringLiteral("cmdNew"));
    Fill(window, 0, QStringLiteral("01/09/2024"));
    ASSERT_TRUE(TypeCell(window, QStringLiteral("tdbg1stWeek"), 0, 2, qlonglong(work)));
    ASSERT_TRUE(TypeCell(window, QStringLiteral("tdbg1stWeek"), 0, 3, QStringLiteral("4")));
    const QString lists = QStringLiteral("cmbSpecialCaseForOAED,cmbSupportProgramType,"
                                         "cmbCharacterizationForOAED,cmbRelationEndReason");
    // Shown joins the named widgets' shown values with commas; -1 there marks a list left empty.
    const QString shown = Shown(window, lists);
    ASSERT_TRUE(shown.split(QLatin1Char(',')).contains(QStringLiteral("-1")))
        << shown.toStdString();
    // The check of the timetable's work types fails at its read; what the grids left to lay out
    // (which reads the work types too) is done before.
    QCoreApplication::processEvents();
    // SQLite's abs() raises an integer-overflow error for the smallest 64-bit integer, so this
    // temp view, which hides main.WorkTypes for unqualified names, fails any read of WorkTypeType.
    db().Execute(QStringLiteral("CREATE TEMP VIEW WorkTypes AS SELECT Id, "
                                "abs(-9223372036854775808) AS WorkTypeType FROM main.WorkTypes"));
    // Cleared so the count below holds the save's messages alone.
    answers.Clear();
    Click(window, QStringLiteral("cmdSave"));
    // Dropped at once, so the next save sees the real table.
    db().Execute(QStringLiteral("DROP VIEW temp.WorkTypes"));
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_TRUE(LastMessage().contains(QStringLiteral("Αποθήκευση Σύμβασης Εργαζόμενου")));
    EXPECT_EQ(Count(QStringLiteral("TeachersRelations")), 0);
    ASSERT_TRUE(window->EditMode());
    // The lists show exactly what they showed before the save.
    EXPECT_EQ(Shown(window, lists), shown);

    // The same card, saved again, now stores one contract.
    Click(window, QStringLiteral("cmdSave"));
    EXPECT_FALSE(window->EditMode()) << answers.Transcript().toStdString();
    EXPECT_EQ(Count(QStringLiteral("TeachersRelations")), 1);
}

TEST_F(ContractWindowTest, ASaveRefusedByAnotherWorkstationsHoldKeepsTheCardForTheNextSave)
{
    // The expected warning: the fixture's busy text built around this window's own phrase about
    // the unsaved contract.
    const QString busyText =
        fixtures::BusySaveText(QStringLiteral("η σύμβαση του εργαζομένου δεν αποθηκεύτηκε"));
    // Three kinds of hold are imitated: a writer's, a reader's on TeachersRelations, and an
    // exclusive one.
    const QStringList writer = fixtures::WritersHold();
    const QStringList reader = fixtures::ReadersHold(QStringLiteral("TeachersRelations"));
    const QStringList exclusive = fixtures::ExclusiveHold();
    struct Case {
        const char *name;
        bool edit;        // a stored contract changed, else a new one
        QStringList hold; // the other workstation's: refused at the checks, the start or the commit
        const char *kad;  // what the clerk types
        bool codes;       // with the speciality and package codes, whose combination is looked up
    };
    // Each case types its own TKAD, so a row carrying it can only come from that case's attempts.
    const std::vector<Case> cases = {
        {"new contract, a writer's hold", false, writer, "8510", false},
        {"new contract, a reader's hold", false, reader, "8520", false},
        {"edited contract, a writer's hold", true, writer, "8530", false},
        {"edited contract, a reader's hold", true, reader, "8540", false},
        {"new contract, an exclusive hold", false, exclusive, "8550", false},
        {"edited contract, an exclusive hold", true, exclusive, "8560", false},
        {"new contract, an exclusive hold at the codes", false, exclusive, "8570", true}};
    const QString lists = QStringLiteral("cmbSpecialCaseForOAED,cmbSupportProgramType,"
                                         "cmbCharacterizationForOAED,cmbRelationEndReason");
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    // Savable gives the employee a stored contract before the window opens, so the first edit case
    // has one to change.
    Savable(person, Type(QStringLiteral("Καθηγητές")));
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    // The other workstation's hold outlasts this short wait, not the program's own.
    db().SetBusyTimeout(50);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString kad = QString::fromLatin1(c.kad);
        Click(window, c.edit ? QStringLiteral("cmdEdit") : QStringLiteral("cmdNew"));
        ASSERT_TRUE(window->EditMode());
        if (!c.edit)
            Fill(window, 0, QStringLiteral("01/09/2024"));
        // Type fills the named text box; tbTKAD is the field checked below.
        Type(window, QStringLiteral("tbTKAD"), kad);
        if (c.codes) {
            Type(window, QStringLiteral("tbTSpecialityCode"), QStringLiteral("1234"));
            Type(window, QStringLiteral("tbTCoverPackCode"), QStringLiteral("101"));
        }
        // Row counts, id, title and lists are taken before the refused save to be compared after
        // it.
        const std::int64_t contracts = Count(QStringLiteral("TeachersRelations"));
        const std::int64_t hours = Count(QStringLiteral("TeachersWorkingHours"));
        const std::int64_t id = window->ContractId();
        const QString title = window->windowTitle();
        const QString listsShown = Shown(window, lists);
        // A new contract's empty lists, which the checks fill, are put back empty.
        if (!c.edit) {
            EXPECT_TRUE(listsShown.split(QLatin1Char(',')).contains(QStringLiteral("-1")))
                << listsShown.toStdString();
        }
        answers.Clear();
        {
            // The hold lives for this block only: taken before the click and let go at the block's
            // end, so the retry below runs unhindered.
            fixtures::HeldElsewhere hold(db().path(), c.hold);
            Click(window, QStringLiteral("cmdSave"));
        }
        // Exactly one message: the busy warning, with no error after it.
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages().front().icon, shell::MessageIcon::Warning)
            << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages().front().text, busyText);
        // Nothing of the refused attempt is stored, and the card is as the clerk left it.
        EXPECT_EQ(Count(QStringLiteral("TeachersRelations")), contracts);
        // Zero rows with this TKAD also shows that an edited contract was not rewritten.
        EXPECT_EQ(Count(QStringLiteral("TeachersRelations"), QStringLiteral("TKAD = ?"), {kad}), 0);
        EXPECT_EQ(Count(QStringLiteral("TeachersWorkingHours")), hours);
        ASSERT_FALSE(Closed(QStringLiteral("frmTeachersRelations")));
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->EditMode());
        // The same id and title show the card kept its new or edited state.
        EXPECT_EQ(window->ContractId(), id);
        EXPECT_EQ(window->windowTitle(), title);
        EXPECT_EQ(Shown(window, QStringLiteral("tbTKAD")), kad);
        EXPECT_EQ(Shown(window, lists), listsShown);

        answers.Clear();
        // The codes' combination is unknown: the clerk goes on with it.
        if (c.codes)
            answers.Answer(shell::Answer::Yes);
        // The retry with no hold stores the contract.
        Click(window, QStringLiteral("cmdSave"));
        ASSERT_FALSE(window->EditMode()) << answers.Transcript().toStdString();
        // A new contract adds one row; an edit adds none.
        EXPECT_EQ(Count(QStringLiteral("TeachersRelations")), contracts + (c.edit ? 0 : 1));
        EXPECT_EQ(Count(QStringLiteral("TeachersRelations"), QStringLiteral("Id = ? AND TKAD = ?"),
                        {qlonglong(window->ContractId()), kad}),
                  1);
        // The stored contract has 14 working-hour rows whether new or edited.
        EXPECT_EQ(Count(QStringLiteral("TeachersWorkingHours"),
                        QStringLiteral("TeacherRelationId = ?"), {qlonglong(window->ContractId())}),
                  14);
    }
}

TEST_F(ContractWindowTest, DeleteIsRefusedWhileAnyPayOfTheContractExists)
{
    struct Case {
        const char *surName;
        int school; // the department of its pay; -1 for no pay
        bool refused;
    };
    // Pay in department 0, pay in department 5, and no pay: only the last contract may be deleted,
    // whatever the pay's department.
    const Case cases[] = {{"Άλφα", 0, true}, {"Βήτα", 5, true}, {"Γάμμα", -1, false}};
    const std::int64_t type = Type(QStringLiteral("Καθηγητές"));
    std::vector<std::int64_t> people;
    for (const Case &c : cases) {
        const std::int64_t person =
            AddEmployee(QString::fromUtf8(c.surName), QStringLiteral("Άννα"), QString(), false);
        people.push_back(person);
        const std::int64_t id = Contract(person, type, 0, true, QStringLiteral("2024-09-01"));
        // Every contract gets a TeachersRelationsSchools row for department 0, so the test can
        // show the delete removes it too.
        db().Execute(QStringLiteral("INSERT INTO TeachersRelationsSchools (TeachersRelations_Id, "
                                    "Schools_ID) VALUES (?, 0)"),
                     {qlonglong(id)});
        // The pay is for month 3 of 2024, the period the refusal names.
        if (c.school >= 0)
            db().Execute(QStringLiteral("INSERT INTO TeachersPay (PayMasterId, "
                                        "PayTeacherRelationId, PaySchools_Id, PayTermId, PayMonth, "
                                        "PayYear) VALUES (?, ?, ?, 3, 3, 2024)"),
                         {qlonglong(person), qlonglong(id), c.school});
    }
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    // The people window is open alongside; Show puts a person on it, and the delete acts on that
    // person's contract, as the per-MasterId counts below check.
    auto *teachers =
        qobject_cast<people::frmTeachers *>(mdi->ChildWindow(QStringLiteral("frmTeachers")));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.surName);
        Show(teachers, people[i]);
        const db::Params person = {qlonglong(people[i])};
        // Yes answers the delete's confirmation question.
        answers.Answer(shell::Answer::Yes);
        Click(window, QStringLiteral("cmdDelete"));
        EXPECT_EQ(
            Count(QStringLiteral("TeachersRelations"), QStringLiteral("MasterId = ?"), person),
            c.refused ? 1 : 0);
        EXPECT_EQ(Count(QStringLiteral("TeachersRelationsSchools s JOIN TeachersRelations r ON "
                                       "r.Id = s.TeachersRelations_Id"),
                        QStringLiteral("r.MasterId = ?"), person),
                  c.refused ? 1 : 0);
        // The refusal names the pay's period as (month-year) followed by the month's name.
        EXPECT_EQ(LastMessage().contains(QStringLiteral("(3-2024) Μάρτιος")), c.refused);
        // A refused delete leaves the link alone; a done delete pauses it.
        EXPECT_EQ(Count(QStringLiteral("TeachersCompanies"),
                        QStringLiteral("TeachersCompaniesMasterId = ? AND "
                                       "TeachersCompaniesPaused <> 0"),
                        person),
                  c.refused ? 0 : 1);
    }
    // The two refused contracts keep their department rows; the deleted one's is gone.
    EXPECT_EQ(Count(QStringLiteral("TeachersRelationsSchools")), 2);
}

TEST_F(ContractWindowTest, ADeleteRefusedByAnotherWorkstationsHoldDeletesNothing)
{
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    Contract(person, Type(QStringLiteral("Καθηγητές")), 0, true, QStringLiteral("2024-09-01"));
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    // Short busy timeout so a held database refuses quickly.
    db().SetBusyTimeout(50);
    // An exclusive hold and a reader's hold on TeachersRelations must each refuse the delete.
    for (const QStringList &held :
         {fixtures::ExclusiveHold(), fixtures::ReadersHold(QStringLiteral("TeachersRelations"))}) {
        SCOPED_TRACE(held.join(QLatin1Char(' ')).toStdString());
        answers.Clear();
        answers.Answer(shell::Answer::Yes);
        {
            fixtures::HeldElsewhere hold(db().path(), held);
            Click(window, QStringLiteral("cmdDelete"));
        }
        // Two messages: the confirmation question answered Yes, then the busy warning.
        ASSERT_EQ(answers.messages().size(), 2u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages().back().icon, shell::MessageIcon::Warning);
        EXPECT_EQ(answers.messages().back().text, fixtures::BusyDeleteText());
        EXPECT_EQ(Count(QStringLiteral("TeachersRelations")), 1);
        EXPECT_FALSE(Closed(QStringLiteral("frmTeachersRelations")));
    }
    // With no hold the same delete goes through.
    answers.Answer(shell::Answer::Yes);
    Click(window, QStringLiteral("cmdDelete"));
    EXPECT_EQ(Count(QStringLiteral("TeachersRelations")), 0) << answers.Transcript().toStdString();
}

// Another workstation's hold taken after the commit of a contract's save or delete, before the
// list is read again: stored or deleted once and told so, never as work to do again; the window
// stays, out of edit, its menus and toolbar back.
TEST_F(ContractWindowTest, AHoldAfterTheCommitIsToldOnceAsDone)
{
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t type = Type(QStringLiteral("Καθηγητές"));
    Contract(person, type, 0, true, QStringLiteral("2024-09-01"));
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    db().SetBusyTimeout(50);
    // The delete needs no set-up and asks one question; the save first opens and fills a new card
    // and asks nothing.
    const struct {
        const char *name;
        std::function<void()> start; // up to the click that commits
        const char *click;
        std::size_t questions; // asked by the click, answered Yes
        QString told;
        int contracts; // after it
    } cases[] = {
        {"delete", [] {}, "cmdDelete", 1, shell::DeletedNotRefreshedText(), 0},
        {"save",
         [&] {
             Click(window, QStringLiteral("cmdNew"));
             Fill(window, 0, QStringLiteral("01/10/2024"));
         },
         "cmdSave", 0, shell::StoredNotRefreshedText(), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.start();
        answers.Clear();
        for (std::size_t i = 0; i < c.questions; ++i)
            answers.Answer(shell::Answer::Yes);
        {
            // HeldAfterCommit takes its hold once the commit has happened; taken() confirms it
            // did.
            const fixtures::HeldAfterCommit hold(db());
            Click(window, QString::fromLatin1(c.click));
            ASSERT_TRUE(hold.taken()) << answers.Transcript().toStdString();
            // Pending events run while the hold is still on, so work queued after the commit meets
            // it too.
            QCoreApplication::processEvents();
        }
        // The answered questions are dropped; what remains must tell the step as done, once.
        const std::vector<shell::Message> told(
            answers.messages().begin() + std::ptrdiff_t(c.questions), answers.messages().end());
        // ToldOnceAsStored gives an empty string when the messages pass, else a description of the
        // mismatch.
        EXPECT_EQ(shelltest::ToldOnceAsStored(told, c.told), "");
        EXPECT_EQ(Count(QStringLiteral("TeachersRelations")), c.contracts);
        ASSERT_FALSE(Closed(QStringLiteral("frmTeachersRelations")));
        EXPECT_FALSE(window->EditMode());
        // The files menu and the pay term button are back, as after an undisturbed save or delete.
        EXPECT_TRUE(mdi->Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());
        EXPECT_TRUE(mdi->ButtonShown(shell::kChangePayTermButton));
    }
    answers.Clear();
    // A new card then opens with no message, so nothing of the interrupted step is left pending.
    Click(window, QStringLiteral("cmdNew"));
    EXPECT_TRUE(window->EditMode());
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
}

TEST_F(ContractWindowTest, AContractDeletedMeanwhileIsNotEdited)
{
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t id =
        Contract(person, Type(QStringLiteral("Καθηγητές")), 0, true, QStringLiteral("2024-09-01"));
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    // The row is deleted behind the open window, as another user would do.
    db().Execute(QStringLiteral("DELETE FROM TeachersRelations WHERE Id = ?"), {qlonglong(id)});
    // The edit finds the contract gone and stays out of edit mode with the message below.
    Click(window, QStringLiteral("cmdEdit"));
    EXPECT_FALSE(window->EditMode());
    EXPECT_EQ(LastMessage(),
              QStringLiteral("Η Σύμβαση του Εργαζόμενου έχει διαγραφεί από άλλο Χρήστη!"));
}

TEST_F(ContractWindowTest, TheCompanysTimetableWeeksAreSetAtLoad)
{
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    Type(QStringLiteral("Καθηγητές"));
    for (const bool twoWeeks : {true, false}) {
        SCOPED_TRACE(twoWeeks);
        // ProgramHours -1 gives the two-week timetable and 0 the single week, as the checks below
        // pin.
        db().Execute(QStringLiteral("UPDATE Companies SET ProgramHours = ? WHERE Id = 1"),
                     {twoWeeks ? -1 : 0});
        // The flag starts opposite to the company's row, so the check below proves loading sets
        // it.
        context.TwoWeekTimetable = !twoWeeks;
        contracts::frmTeachersRelations *window = OpenContracts();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(context.TwoWeekTimetable, twoWeeks);
        // Tab 3 is shown only for a two-week timetable.
        EXPECT_EQ(Find<QTabWidget>(window, QStringLiteral("ssNewEdit"))->isTabVisible(3), twoWeeks);
        // Closing makes the next pass open and load the window afresh.
        Click(window, QStringLiteral("cmdExit"));
        ASSERT_TRUE(Closed(QStringLiteral("frmTeachersRelations")));
    }
}

TEST_F(ContractWindowTest, TheViewKeysShowTheWindowsOwnViewAndTheArrowsStepThroughTheListGrab)
{
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t type = Type(QStringLiteral("Καθηγητές"));
    const std::int64_t newest = Savable(person, type);
    const std::int64_t middle = Savable(person, type, 1);
    const std::int64_t oldest = Savable(person, type, 2);
    // Two contracts are backdated so the start dates order the three as named.
    db().Execute(QStringLiteral("UPDATE TeachersRelations SET StartDate = CASE Id WHEN ? THEN "
                                "'2023-09-01' WHEN ? THEN '2022-09-01' ELSE StartDate END"),
                 {qlonglong(middle), qlonglong(oldest)});
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    auto *list = window->ListGrid();
    auto *card = Find<QWidget>(window, QStringLiteral("ssNewEdit"));
    // press sends a key through the main window's global shortcut handling, then runs events so
    // the view change lands.
    const auto press = [this](int key) {
        shell::GlobalShortcutKeys(*mdi, key);
        QCoreApplication::processEvents();
    };
    press(80); // the list
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(card->isVisible());
    press(79); // the card, in the list's place and size
    EXPECT_TRUE(card->isVisible());
    EXPECT_FALSE(list->isVisible());
    // The card takes the list's whole area in the parent.
    EXPECT_EQ(card->geometry(), card->parentWidget()->rect());

    // The record counter and its arrows step through the employee's contracts.
    EXPECT_EQ(Shown(window, QStringLiteral("lbRowsFrom,lbRows")), QStringLiteral("Εγγραφή:,Από:3"));
    // dDs holds the record arrows and the lbPosition counter.
    auto *arrows = Find<QWidget>(window, QStringLiteral("dDs"));
    auto *position = Find<QLabel>(arrows, QStringLiteral("lbPosition"));
    // Steps start on the newest at position 1; cmdNext on the last stays there, and cmdFirst
    // returns to the newest.
    const struct {
        const char *arrow;
        std::int64_t contract;
        const char *position;
    } steps[] = {{"cmdNext", middle, "2"},
                 {"cmdLast", oldest, "3"},
                 {"cmdNext", oldest, "3"},
                 {"cmdPrevious", middle, "2"},
                 {"cmdFirst", newest, "1"}};
    for (const auto &step : steps) {
        Click(arrows, QString::fromUtf8(step.arrow));
        EXPECT_EQ(window->ContractId(), step.contract) << step.arrow;
        EXPECT_EQ(position->text(), QString::fromUtf8(step.position)) << step.arrow;
    }
    Click(arrows, QStringLiteral("cmdLast"));
    // The oldest contract's card shows obPayWay2 as 1 and its type's name.
    EXPECT_EQ(Shown(window, QStringLiteral("obPayWay2")), QStringLiteral("1"));
    EXPECT_EQ(Find<QComboBox>(window, QStringLiteral("cmbRelationType"))->currentText(),
              QStringLiteral("Καθηγητές"));
    // Writes a screenshot only when screenshots are wanted.
    fixtures::GrabWindow(window, QStringLiteral("contracts_card_view_arrows"));
    // While editing the counter is out of reach; back in browse mode it is there again.
    Click(window, QStringLiteral("cmdEdit"));
    EXPECT_FALSE(arrows->isVisible());
    Click(window, QStringLiteral("cmdCancel"));
    EXPECT_TRUE(arrows->isVisible());
    EXPECT_TRUE(card->isVisible());
    // The list key hides the card again.
    press(80);
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(card->isVisible());
}

TEST_F(ContractWindowTest, TheContractTypeListOpensWithTheMouseGrab)
{
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    Type(QStringLiteral("Καθηγητές"));
    Type(QStringLiteral("Διοικητικοί"));
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    Click(window, QStringLiteral("cmdNew"));
    ASSERT_TRUE(window->EditMode());
    auto *types = Find<QComboBox>(window, QStringLiteral("cmbRelationType"));
    // Emptied so that leaving the list empty can be refused at the end.
    types->setCurrentIndex(-1);
    // The main window is made active and the list focused as by the mouse, so the click lands as a
    // user's would.
    mdi->activateWindow();
    QApplication::setActiveWindow(mdi.get());
    types->setFocus(Qt::MouseFocusReason);
    // Cleared so the check below shows opening the list raises no message, not even the empty-type
    // check.
    answers.Clear();
    QTest::mouseClick(types, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(types->view()->isVisible()) << answers.Transcript().toStdString();
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    if (fixtures::GrabsWanted()) {
        // The open list is a window of its own: drawn over the contract window where it stands.
        QPixmap shot = window->grab();
        QWidget *popup = types->view()->window();
        QPainter painter(&shot);
        // The popup's top-left corner, mapped from global into the window's coordinates, places
        // its grab over the window's.
        painter.drawPixmap(window->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
        painter.end();
        shot.save(QDir(qEnvironmentVariable("RAVELT_SCREENSHOT_DIR"))
                      .filePath(QStringLiteral("contracts_type_list_open.png")));
    }
    // An entry chosen from the open list is on the card.
    QAbstractItemView *list = types->view();
    // Row 1 is chosen and Return accepts it, closing the list.
    list->setCurrentIndex(list->model()->index(1, 0));
    QTest::keyClick(list, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(types->view()->isVisible());
    EXPECT_EQ(types->currentIndex(), 1);
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    // Alt+Down opens it as well.
    types->setCurrentIndex(-1);
    types->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(types, Qt::Key_Down, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(types->view()->isVisible());
    // Closed again, so the focus move below leaves a closed, empty list.
    types->hidePopup();
    // Leaving it empty for another field is still refused.
    Find<QWidget>(window, QStringLiteral("mhStartDate"))->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("Λανθασμένη Σύμβαση!")))
        << answers.Transcript().toStdString();
}

// A person in two companies, the contracts window on the person's contract of company 1: after
// the working company changed to 2 under it the delete is refused naming both; back in company 1
// it deletes the contract and pauses the link of the contract's own company, not of the other.
// The delete, given a contract of company 2 while company 1 works, pauses company 2's link.
TEST_F(ContractWindowTest, ADeleteMarksTheLinkOfTheContractsOwnCompany)
{
    const std::int64_t person =
        AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"), QString(), false);
    // Link adds the employee's link to company 2, so the person belongs to both companies.
    Link(person, 2, false);
    const std::int64_t type = Type(QStringLiteral("Καθηγητές"));
    Contract(person, type, 0, true, QStringLiteral("2024-09-01"));
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    // paused counts the person's paused links to one company: 0 or 1.
    const auto paused = [&](int company) {
        return Count(QStringLiteral("TeachersCompanies"),
                     QStringLiteral("TeachersCompaniesMasterId = ? AND TeachersCompaniesCompanyId "
                                    "= ? AND TeachersCompaniesPaused <> 0"),
                     {qlonglong(person), company});
    };

    // The working company switches to 2 under the open window, whose contract belongs to company
    // 1.
    context.CurrentCompanyId = 2;
    context.CurrentCompanyName = QStringLiteral("Βήτα Γλώσσες");
    answers.Clear();
    answers.Answer(shell::Answer::Yes);
    Click(window, QStringLiteral("cmdDelete"));
    // One message only: the refusal comes before any confirmation question, so the queued Yes goes
    // unused.
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_TRUE(LastMessage().contains(QStringLiteral("«Άλφα Φροντιστήριο»")));
    EXPECT_TRUE(LastMessage().contains(QStringLiteral("«Βήτα Γλώσσες»")));
    EXPECT_EQ(Count(QStringLiteral("TeachersRelations")), 1);
    // The refusal pauses neither link.
    EXPECT_EQ(paused(1) + paused(2), 0);

    context.CurrentCompanyId = 1;
    context.CurrentCompanyName = QStringLiteral("Άλφα Φροντιστήριο");
    answers.Clear();
    answers.Answer(shell::Answer::Yes);
    Click(window, QStringLiteral("cmdDelete"));
    EXPECT_EQ(Count(QStringLiteral("TeachersRelations")), 0) << answers.Transcript().toStdString();
    EXPECT_EQ(paused(1), 1);
    EXPECT_EQ(paused(2), 0);

    // Links are reset; a second contract is then moved to company 2 and deleted through
    // DeleteContract directly while company 1 works.
    db().Execute(QStringLiteral("UPDATE TeachersCompanies SET TeachersCompaniesPaused = 0"));
    const std::int64_t elsewhere = Contract(person, type, 0, true, QStringLiteral("2024-09-01"));
    db().Execute(QStringLiteral("UPDATE TeachersRelations SET CompanyId = 2 WHERE Id = ?"),
                 {qlonglong(elsewhere)});
    // DeleteContract returns true when the delete succeeded.
    ASSERT_TRUE(contracts::DeleteContract(db(), elsewhere));
    EXPECT_EQ(Count(QStringLiteral("TeachersRelations")), 0);
    EXPECT_EQ(paused(2), 1);
    EXPECT_EQ(paused(1), 0);
}

TEST_F(ContractWindowTest, CardScreenshot)
{
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t type = Type(QStringLiteral("Καθηγητές Φροντιστηρίου"));
    // Items and Departments give the card entries to show in the screenshots.
    Items(type, 4);
    Departments(3);
    const std::int64_t work = WorkType(QStringLiteral("ΔΙΔ"), QStringLiteral("ΕΡΓ"), 9.5);
    // ProgramHours -1 gives the two-week timetable, so tab 3 is shown and grabbed too.
    db().Execute(QStringLiteral("UPDATE Companies SET ProgramHours = -1 WHERE Id = 1"));
    contracts::frmTeachersRelations *window = OpenContracts();
    ASSERT_NE(window, nullptr);
    Click(window, QStringLiteral("cmdNew"));
    Fill(window, 0, QStringLiteral("01/09/2024"));
    // The first week's first row gets the work type, 4 in column 3, and 9:30 to 13:30 in columns 5
    // and 6.
    TypeCell(window, QStringLiteral("tdbg1stWeek"), 0, 2, qlonglong(work));
    TypeCell(window, QStringLiteral("tdbg1stWeek"), 0, 3, QStringLiteral("4"));
    TypeCell(window, QStringLiteral("tdbg1stWeek"), 0, 5, QStringLiteral("9:30"));
    TypeCell(window, QStringLiteral("tdbg1stWeek"), 0, 6, QStringLiteral("13:30"));
    auto *tabs = Find<QTabWidget>(window, QStringLiteral("ssNewEdit"));
    // One screenshot per tab; when GrabWindow writes nothing the test is skipped at the first tab.
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        if (!fixtures::GrabWindow(window, QStringLiteral("contracts_card_%1").arg(tab)))
            GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR is not set";
    }
}

} // namespace
