/*
 * Exercises saving, cancelling and refusing in the teachers' window: the order of the card's
 * checks, which columns and links a save writes, how a failed or held write leaves the card, and
 * how rights, a missing working company and keys gate edit mode. The tests type into named fields,
 * press buttons by name and queue answers for confirmation boxes before the press that asks, while
 * answers records every message shown. Writes that must fail are forced by a temporary trigger, a
 * deleted company or a hold taken elsewhere, each undone before a second save that must then
 * succeed. Two tests call the store functions directly.
 */
#include "people/tests/people_fixture.h"

#include "people/current_employee.h"
#include "people/teacher_fields.h"
#include "people/teacher_store.h"
#include "shell/messages/guard.h"
#include "testing/held_elsewhere.h"
#include "testing/shell/shell_test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using peopletest::PeopleTest;
using shelltest::Find;

// Exact texts of the card's refusals, compared whole against the message box text.
const QString kSurnameRefused =
    QStringLiteral("Λανθασμένο Επώνυμο Εργαζόμενου! Παρακαλώ διορθώστε ...");
const QString kRegNoRefused = QStringLiteral("Ο Κωδικός υπάρχει! Παρακαλώ διορθώστε ...");
const QString kBirthRefused =
    QStringLiteral("Η Ημ/νία Γέννησης Εργαζομένου είναι υποχρεωτική! Παρακαλώ διορθώστε ...");
const QString kTaxRefused = QStringLiteral(
    "Το ΑΦΜ Εργαζομένου δεν είναι αποδεκτό! Παρακαλώ διορθώστε ...\r\n\r\nΑν δεν γνωρίζετε το "
    "ΑΦΜ, μπορείτε να καταχωρήσετε ένα προσωρινό ΑΦΜ με 8 ίδια ψηφία για να συνεχίσετε.\r\n"
    "πχ 011111111 ή 033333333 κλπ");

// One save attempt: what is typed into the four checked fields and the refusal expected, with name
// shown through SCOPED_TRACE.
struct SaveCase {
    const char *name;
    QString surName;
    QString regNo;
    QString birth;
    QString taxNo;
    QString refusal; // empty: saved
    const char *focus;
};

TEST_F(PeopleTest, TheSaveChecksTheCardInOrder)
{
    // Άλφα holds R1 in the working company; Βήτα holds R2 but is linked only to company 2, so R2
    // is still free for the working company.
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"), QStringLiteral("R1"));
    Link(AddPerson({{QStringLiteral("SurName"), QStringLiteral("Βήτα")},
                    {QStringLiteral("RegNo"), QStringLiteral("R2")}}),
         2);
    const QString birth = QStringLiteral("04/05/1990");
    const QString tax = QStringLiteral("011111111");
    // Cases follow the order of the checks: surname, registry number, birth date, tax number. " r1
    // " is refused as Άλφα's R1, so the number is compared trimmed and without regard to case; R2
    // passes that check and the save stops at the missing birth date. Nine zeros and "123456789"
    // fail the tax check, while "011111111" and the eight digits "12345670" are stored.
    const SaveCase cases[] = {
        {"blank surname", QStringLiteral("   "), QStringLiteral("R1"), QString(), QString(),
         kSurnameRefused, "tbSurName"},
        {"number of another employee", QStringLiteral("Γάμμα"), QStringLiteral(" r1 "), QString(),
         QString(), kRegNoRefused, "tbRegNo"},
        {"number held in another company", QStringLiteral("Γάμμα"), QStringLiteral("R2"), QString(),
         QString(), kBirthRefused, "mhDateOfBirth"},
        {"all zeros", QStringLiteral("Γάμμα"), QString(), birth, QStringLiteral("000000000"),
         kTaxRefused, "tbTaxNo"},
        {"bad check digit", QStringLiteral("Γάμμα"), QString(), birth, QStringLiteral("123456789"),
         kTaxRefused, "tbTaxNo"},
        {"temporary number", QStringLiteral("Γάμμα"), QStringLiteral("R2"), birth, tax, QString(),
         nullptr},
        {"eight digits", QStringLiteral("Δέλτα"), QString(), birth, QStringLiteral("12345670"),
         QString(), nullptr},
    };
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    auto *tabs = Find<QTabWidget>(window, QStringLiteral("ssNewEdit"));
    for (const SaveCase &c : cases) {
        SCOPED_TRACE(c.name);
        answers.Clear();
        Click(window, QStringLiteral("cmdNew"));
        ASSERT_TRUE(window->EditMode());
        // The card is put on tab 2 so a refusal can be seen to bring it back to tab 0.
        tabs->setCurrentIndex(2);
        Type(window, QStringLiteral("tbSurName"), c.surName);
        Type(window, QStringLiteral("tbRegNo"), c.regNo);
        Type(window, QStringLiteral("mhDateOfBirth"), c.birth);
        Type(window, QStringLiteral("tbTaxNo"), c.taxNo);
        // Counted before the save so a refusal can be shown to add no row.
        const std::int64_t persons = Count(QStringLiteral("TeachersMaster"));
        Click(window, QStringLiteral("cmdSave"));
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
            EXPECT_FALSE(window->EditMode());
            EXPECT_EQ(Count(QStringLiteral("TeachersMaster"),
                            QStringLiteral("TaxNo = ? AND SurName = ?"), {c.taxNo, c.surName}),
                      1);
            EXPECT_EQ(window->Employee().SurName(), c.surName);
            continue;
        }
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages()[0].text, c.refusal);
        EXPECT_EQ(answers.messages()[0].title, QStringLiteral("Εισαγωγή Νέου Εργαζόμενου"));
        EXPECT_TRUE(window->EditMode());
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_EQ(Count(QStringLiteral("TeachersMaster")), persons);
        // The Yes is queued before cmdCancel to answer the confirmation the cancel raises after a
        // change.
        answers.Answer(shell::Answer::Yes);
        Click(window, QStringLiteral("cmdCancel"));
        EXPECT_FALSE(window->EditMode());
    }
    // Άλφα plus the two saved cases make three; Βήτα, linked only to company 2, is not listed.
    EXPECT_EQ(Find<QLabel>(window, QStringLiteral("lbRows"))->text(), QStringLiteral("Από:3"));
}

TEST_F(PeopleTest, ANewPersonIsOneRowWithALinkACorrectionWritesNoLinkAndNoChangeNothing)
{
    const std::int64_t alpha = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    // An untrimmed address set straight in the table, so a later write shows up as the address
    // coming back trimmed.
    db().Execute(QStringLiteral("UPDATE TeachersMaster SET Address = '  Οδός 1  '"));
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);

    Click(window, QStringLiteral("cmdNew"));
    // Surrounding spaces in the surname and an apostrophe in the name are typed to see them
    // removed on save.
    Type(window, QStringLiteral("tbSurName"), QStringLiteral("  Βήτα  "));
    Type(window, QStringLiteral("tbName"), QStringLiteral("Ο'Νηλ"));
    Type(window, QStringLiteral("mhDateOfBirth"), QStringLiteral("1/2/1985"));
    Type(window, QStringLiteral("tbTaxNo"), QStringLiteral("011111111"));
    Find<QCheckBox>(window, QStringLiteral("chkChildren"))->setChecked(false);
    Click(window, QStringLiteral("cmdSave"));
    ASSERT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    const std::int64_t beta = window->Employee().Id();
    ASSERT_NE(beta, alpha);
    // The stored row: surname trimmed, the apostrophe dropped from the name, untouched text fields
    // stored as one space, "1/2/1985" read day first and stored as "1985-02-01", an empty date
    // stored as NULL and the unchecked children box as 0.
    db::Recordset row =
        db().Query(QStringLiteral("SELECT * FROM TeachersMaster WHERE Id = ?"), {qlonglong(beta)});
    EXPECT_EQ(row.Field(QStringLiteral("SurName")).toString(), QStringLiteral("Βήτα"));
    EXPECT_EQ(row.Field(QStringLiteral("Name")).toString(), QStringLiteral("ΟΝηλ"));
    EXPECT_EQ(row.Field(QStringLiteral("FathersName")).toString(), QStringLiteral(" "));
    EXPECT_EQ(row.Field(QStringLiteral("Sex")).toString(), QStringLiteral(" "));
    EXPECT_EQ(row.Field(QStringLiteral("DateOfBirth")).toString(), QStringLiteral("1985-02-01"));
    EXPECT_TRUE(row.Field(QStringLiteral("IdCardDate")).isNull());
    EXPECT_EQ(row.Field(QStringLiteral("Children")).toInt(), 0);
    EXPECT_EQ(row.Field(QStringLiteral("ChildrenChecked")).toInt(), 0);
    EXPECT_EQ(row.Field(QStringLiteral("IsNewInsurance")).toInt(), 0);
    EXPECT_EQ(row.Field(QStringLiteral("FamilyStatus")).toString(), QStringLiteral("Άγαμος/η"));
    EXPECT_EQ(row.Field(QStringLiteral("IdCardType")).toString(), QStringLiteral(" "));
    EXPECT_EQ(row.Field(QStringLiteral("Free19")).toString(), QStringLiteral(" "));
    EXPECT_EQ(row.Field(QStringLiteral("NewRowForKorvane")).toInt(), 0);
    // The new person gets exactly one link to company 1 with Paused = -1.
    EXPECT_EQ(Count(QStringLiteral("TeachersCompanies"),
                    QStringLiteral("TeachersCompaniesMasterId = ? AND TeachersCompaniesCompanyId "
                                   "= 1 AND TeachersCompaniesPaused = -1"),
                    {qlonglong(beta)}),
              1);
    EXPECT_EQ(Find<QLabel>(window, QStringLiteral("lbRows"))->text(), QStringLiteral("Από:2"));

    // Unchanged: nothing is written (the untrimmed address stays).
    Show(window, alpha);
    // Edit then Save with no change must write nothing, which the untrimmed address still in the
    // row proves.
    Click(window, QStringLiteral("cmdEdit"));
    Click(window, QStringLiteral("cmdSave"));
    EXPECT_FALSE(window->EditMode());
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT Address FROM TeachersMaster WHERE Id = ?"),
                          {qlonglong(alpha)})
                  .toString(),
              QStringLiteral("  Οδός 1  "));

    // A correction writes the person and no link.
    const std::int64_t links = Count(QStringLiteral("TeachersCompanies"));
    Click(window, QStringLiteral("cmdEdit"));
    Type(window, QStringLiteral("tbArea"), QStringLiteral("Πάτρα"));
    Click(window, QStringLiteral("cmdSave"));
    // A correction adds no link.
    EXPECT_EQ(Count(QStringLiteral("TeachersCompanies")), links);
    // The address now comes back trimmed beside the new area, so the row was written from the
    // card, trimming included.
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT Address || '|' || Area FROM TeachersMaster "
                                         "WHERE Id = ?"),
                          {qlonglong(alpha)})
                  .toString(),
              QStringLiteral("Οδός 1|Πάτρα"));
    EXPECT_EQ(window->Employee().Id(), alpha);
    // The title returns to the list's title once the edit ends.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Εργαζόμενοι"));
}

TEST_F(PeopleTest, AFailedWriteLeavesNothingAndKeepsTheCardForTheNextSave)
{
    // Each case breaks the save through the database in a different way, then repairs it so the
    // same card can be saved again.
    struct Case {
        const char *name;
        const char *surName;
        const char *fault; // what another workstation did before the save
        const char *mend;  // and undid before the next one
        QString message;   // the box of the failed save; it contains this text
    };
    // The trigger refuses only the link insert, so an unchanged person count shows the person row
    // is not kept when the link fails; the second case removes company 1, the one new links go to.
    const Case cases[] = {
        {"a write refused", "Πρώτου",
         "CREATE TEMP TRIGGER refuse_link BEFORE INSERT ON TeachersCompanies "
         "BEGIN SELECT RAISE(ABORT, 'locked'); END",
         "DROP TRIGGER refuse_link", QStringLiteral("Αποθήκευση Εργαζόμενου")},
        {"the working company deleted", "Δεύτερου", "DELETE FROM Companies WHERE Id = 1",
         "INSERT INTO Companies (Id, Company) VALUES (1, 'Άλφα Φροντιστήριο')",
         QStringLiteral("Δεν υπάρχει επιλεγμένη εταιρία εργασίας και τα στοιχεία του "
                        "εργαζομένου δεν αποθηκεύτηκαν. Τα στοιχεία που καταχωρήσατε "
                        "παραμένουν στο παράθυρο.")},
    };
    shell::frmMdi &main = OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString surName = QString::fromUtf8(c.surName);
        Click(window, QStringLiteral("cmdNew"));
        ASSERT_TRUE(window->EditMode());
        Type(window, QStringLiteral("tbSurName"), surName);
        Type(window, QStringLiteral("mhDateOfBirth"), QStringLiteral("1/2/1985"));
        Type(window, QStringLiteral("tbTaxNo"), QStringLiteral("011111111"));
        const std::int64_t persons = Count(QStringLiteral("TeachersMaster"));
        db().Execute(QString::fromUtf8(c.fault));
        answers.Clear();
        Click(window, QStringLiteral("cmdSave"));
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        // Only part of the message is compared, since the box holds this text among more.
        EXPECT_TRUE(answers.messages()[0].text.contains(c.message))
            << answers.Transcript().toStdString();
        // Nothing stored, and the card as the clerk left it, in edit mode.
        EXPECT_EQ(Count(QStringLiteral("TeachersMaster")), persons);
        ASSERT_FALSE(Closed(QStringLiteral("frmTeachers")));
        EXPECT_TRUE(window->EditMode());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Εισαγωγή Νέου Εργαζόμενου"));
        EXPECT_EQ(Find<QLineEdit>(window, QStringLiteral("tbSurName"))->text(), surName);
        // The Files menu stays off while the card is still in edit mode after the failure.
        EXPECT_FALSE(main.Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());

        // After the repair the same untouched card must save on the next press and give one link
        // to company 1.
        db().Execute(QString::fromUtf8(c.mend));
        answers.Clear();
        Click(window, QStringLiteral("cmdSave"));
        EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
        EXPECT_FALSE(window->EditMode());
        EXPECT_EQ(LinksToTheFirstCompany(*window), 1);
        EXPECT_EQ(window->Employee().SurName(), surName);
        EXPECT_TRUE(main.Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());
    }
}

TEST_F(PeopleTest, NoCardIsTypedBeforeAWorkingCompanyIsChosen)
{
    // A first run: the login found no company; one has been entered since, none chosen.
    db().Execute(QStringLiteral("DELETE FROM Companies WHERE Id = 2"));
    context.CurrentCompanyId = 0;
    context.CurrentCompanyName.clear();
    // A person of the company, whom a re-insert would offer.
    Link(AddPerson({{QStringLiteral("SurName"), QStringLiteral("Άλλης")}}), 1);
    shell::frmMdi &main = OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    // Both commands must refuse with the same warning, stay out of edit mode and keep the
    // re-insert panel hidden.
    for (const char *command : {"cmdNew", "cmdReInsert"}) {
        SCOPED_TRACE(command);
        answers.Clear();
        Click(window, QString::fromLatin1(command));
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Warning);
        EXPECT_EQ(answers.messages()[0].text,
                  QStringLiteral("Δεν έχει επιλεγεί εταιρία εργασίας. Επιλέξτε εταιρία από το "
                                 "μενού «Αρχεία → Εταιρίες → Αλλαγή Εταιρίας» πριν καταχωρήσετε "
                                 "νέα εγγραφή."));
        EXPECT_FALSE(window->EditMode());
        EXPECT_TRUE(Find<QWidget>(window, QStringLiteral("sspReInsert"))->isHidden());
    }

    // The company chosen from the main window, which closes the window; the card then saves.
    answers.Clear();
    // Changing the company from the main window's menu closes the teachers' window, so it is
    // opened again before typing.
    main.MenuEntry(QStringLiteral("mnuCompanies_2"))->trigger();
    QWidget *choice = main.ChildWindow(QStringLiteral("frmChangeCompany"));
    ASSERT_NE(choice, nullptr) << answers.Transcript().toStdString();
    Find<QAbstractButton>(choice, QStringLiteral("cmdChange"))->click();
    ASSERT_EQ(context.CurrentCompanyId, 1);
    EXPECT_TRUE(Closed(QStringLiteral("frmTeachers")));
    window = OpenList();
    ASSERT_NE(window, nullptr);
    answers.Clear();
    Click(window, QStringLiteral("cmdNew"));
    ASSERT_TRUE(window->EditMode()) << answers.Transcript().toStdString();
    Type(window, QStringLiteral("tbSurName"), QStringLiteral("Βήτα"));
    Type(window, QStringLiteral("mhDateOfBirth"), QStringLiteral("1/2/1985"));
    Type(window, QStringLiteral("tbTaxNo"), QStringLiteral("011111111"));
    Click(window, QStringLiteral("cmdSave"));
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    EXPECT_FALSE(window->EditMode());
    EXPECT_EQ(LinksToTheFirstCompany(*window), 1);
}

TEST_F(PeopleTest, ASaveRefusedByAnotherWorkstationsHoldKeepsTheCardForTheNextSave)
{
    // The busy text for a save carries the wording that the employee's data was not saved.
    const QString busyText =
        fixtures::BusySaveText(QStringLiteral("τα στοιχεία του εργαζομένου δεν αποθηκεύτηκαν"));
    const QStringList writer = fixtures::WritersHold();
    const QStringList reader = fixtures::ReadersHold(QStringLiteral("TeachersMaster"));
    struct Case {
        const char *name;
        bool edit;         // "Διόρθωση" of the stored person, else "Νέα Εγγραφή"
        QStringList begin; // the other workstation's hold: refused at the start or the commit
        QString area;
    };
    // Each area is distinct, so the "Area = ?" count finds only this case's row; a new person's
    // surname is the area plus "ίδης", e.g. "Πάτρα" gives "Πάτραίδης".
    const Case cases[] = {
        {"new person, a writer's hold", false, writer, QStringLiteral("Πάτρα")},
        {"new person, a reader's hold", false, reader, QStringLiteral("Βόλος")},
        {"corrected person, a writer's hold", true, writer, QStringLiteral("Χανιά")},
        {"corrected person, a reader's hold", true, reader, QStringLiteral("Δράμα")},
    };
    const std::int64_t alpha = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    // The other workstation's hold outlasts this short wait, not the program's own.
    db().SetBusyTimeout(50);
    const QString stored = QStringLiteral("Area = ?");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A correction works on Άλφα; a new card also needs a surname, birth date and tax number
        // that pass the checks.
        if (c.edit) {
            Show(window, alpha);
            Click(window, QStringLiteral("cmdEdit"));
        } else {
            Click(window, QStringLiteral("cmdNew"));
            Type(window, QStringLiteral("tbSurName"), c.area + QStringLiteral("ίδης"));
            Type(window, QStringLiteral("mhDateOfBirth"), QStringLiteral("1/2/1985"));
            Type(window, QStringLiteral("tbTaxNo"), QStringLiteral("011111111"));
        }
        ASSERT_TRUE(window->EditMode());
        Type(window, QStringLiteral("tbArea"), c.area);
        // Title and counts are taken before the held save so the checks afterwards can show that
        // nothing changed.
        const QString title = window->windowTitle();
        const std::int64_t persons = Count(QStringLiteral("TeachersMaster"));
        const std::int64_t links = Count(QStringLiteral("TeachersCompanies"));
        answers.Clear();
        {
            // The hold lives only for this press, so the second save runs with it gone.
            const fixtures::HeldElsewhere hold(db().path(), c.begin);
            Click(window, QStringLiteral("cmdSave"));
        }
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Warning);
        EXPECT_EQ(answers.messages()[0].text, busyText);
        // Nothing of the refused attempt is stored, and the card is as the clerk left it.
        EXPECT_EQ(Count(QStringLiteral("TeachersMaster")), persons);
        EXPECT_EQ(Count(QStringLiteral("TeachersCompanies")), links);
        EXPECT_EQ(Count(QStringLiteral("TeachersMaster"), stored, {c.area}), 0);
        ASSERT_FALSE(Closed(QStringLiteral("frmTeachers")));
        EXPECT_TRUE(window->EditMode());
        EXPECT_EQ(window->windowTitle(), title);
        EXPECT_EQ(Find<QLineEdit>(window, QStringLiteral("tbArea"))->text(), c.area);

        // The same card saved again without the hold: a new person adds one person and one link, a
        // correction adds neither, and Area now holds the typed value.
        answers.Clear();
        Click(window, QStringLiteral("cmdSave"));
        EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
        EXPECT_FALSE(window->EditMode());
        EXPECT_EQ(Count(QStringLiteral("TeachersMaster"), stored, {c.area}), 1);
        EXPECT_EQ(Count(QStringLiteral("TeachersMaster")), persons + (c.edit ? 0 : 1));
        EXPECT_EQ(Count(QStringLiteral("TeachersCompanies")), links + (c.edit ? 0 : 1));
        // Only the correction stays on Άλφα; a new person gets a new id and the area-based
        // surname.
        EXPECT_EQ(window->Employee().Id() == alpha, c.edit);
        EXPECT_EQ(window->Employee().SurName(),
                  c.edit ? QStringLiteral("Άλφα") : c.area + QStringLiteral("ίδης"));
    }
}

// Another workstation's hold taken after the save's commit, before the list's re-read: the person
// is stored once and told once as stored, never as work to do again, and the card stays open out
// of edit, ready for the next work; the person typed again is recognised by the surname.
TEST_F(PeopleTest, AHoldAfterTheCommitIsToldAsStoredAndLeavesTheWindowUsable)
{
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    db().SetBusyTimeout(50);
    Click(window, QStringLiteral("cmdNew"));
    Type(window, QStringLiteral("tbSurName"), QStringLiteral("Κρητικίδης"));
    Type(window, QStringLiteral("mhDateOfBirth"), QStringLiteral("1/2/1985"));
    Type(window, QStringLiteral("tbTaxNo"), QStringLiteral("011111111"));
    const std::int64_t persons = Count(QStringLiteral("TeachersMaster"));
    answers.Clear();
    {
        // The hold is taken right after the save's commit; events are processed inside the scope
        // so work the save queued also meets the hold.
        const fixtures::HeldAfterCommit hold(db());
        Click(window, QStringLiteral("cmdSave"));
        EXPECT_TRUE(hold.taken());
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(shelltest::ToldOnceAsStored(answers.messages(), shell::StoredNotRefreshedText()), "");
    // The person is stored exactly once even though the re-read after the commit was held.
    EXPECT_EQ(Count(QStringLiteral("TeachersMaster")), persons + 1);
    ASSERT_FALSE(Closed(QStringLiteral("frmTeachers")));
    EXPECT_FALSE(window->EditMode());
    // The window is out of edit mode, with New, the Files menu and the pay term button available
    // again.
    EXPECT_TRUE(Find<QPushButton>(window, QStringLiteral("cmdNew"))->isEnabled());
    EXPECT_TRUE(mdi->Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());
    EXPECT_TRUE(mdi->ButtonShown(shell::kChangePayTermButton));

    answers.Clear();
    // A new card with the same surname, left by focus, must list the stored person among the
    // same-named ones, so the held re-read did not hide him.
    Click(window, QStringLiteral("cmdNew"));
    EXPECT_TRUE(window->EditMode());
    Type(window, QStringLiteral("tbSurName"), QStringLiteral("Κρητικίδης"));
    Leave(window, QStringLiteral("tbSurName"));
    auto *same = Find<QListWidget>(window, QStringLiteral("lstSynonymous"));
    ASSERT_EQ(same->count(), 1) << answers.Transcript().toStdString();
    EXPECT_TRUE(same->item(0)->text().startsWith(QStringLiteral("Κρητικίδης")))
        << same->item(0)->text().toStdString();
}

// "Ακύρωση" under another workstation's hold, of a new card and of a changed person: the stored
// person cannot be read to show again, so the card stays in edit mode with the clerk's typing,
// never shown as stored, told once for the press; once the hold is gone the cancel shows the
// stored person.
TEST_F(PeopleTest, ACancelUnderAHoldKeepsTheTypingInEditMode)
{
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    auto *surname = Find<QLineEdit>(window, QStringLiteral("tbSurName"));
    // Run once for a new card and once for a correction of Άλφα.
    for (const char *command : {"cmdNew", "cmdEdit"}) {
        SCOPED_TRACE(command);
        Click(window, QString::fromLatin1(command));
        ASSERT_TRUE(window->EditMode());
        Type(window, QStringLiteral("tbSurName"), QStringLiteral("Πληκτρολογημένο"));
        db().SetBusyTimeout(50);
        answers.Clear();
        {
            const fixtures::HeldElsewhere hold(data.databasePath(), fixtures::ExclusiveHold());
            // Yes answers the cancel confirmation; the busy message comes after it, which makes
            // two messages.
            answers.Answer(shell::Answer::Yes);
            Click(window, QStringLiteral("cmdCancel"));
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(answers.messages().size(), 2u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages().back().text,
                  fixtures::BusyText(QStringLiteral("η ακύρωση δεν έγινε")));
        EXPECT_TRUE(window->EditMode());
        EXPECT_EQ(surname->text(), QStringLiteral("Πληκτρολογημένο"));
        // Files stays off because the card is still in edit mode.
        EXPECT_FALSE(mdi->Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());

        answers.Clear();
        // Without the hold the same cancel leaves edit mode and shows the stored Άλφα, after
        // either command.
        answers.Answer(shell::Answer::Yes);
        Click(window, QStringLiteral("cmdCancel"));
        EXPECT_FALSE(window->EditMode()) << answers.Transcript().toStdString();
        EXPECT_EQ(surname->text(), QStringLiteral("Άλφα"));
        EXPECT_TRUE(mdi->Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());
    }
}

// The list stepped to another person while another workstation holds the file: the card stays
// on the person it shows, the list goes back to that person, the clerk is told once, and the
// delete after the hold deletes the person shown.
TEST_F(PeopleTest, APersonChosenUnderAHoldLeavesTheCardOnThePersonShown)
{
    const std::int64_t first = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t second = AddEmployee(QStringLiteral("Βήτα"), QStringLiteral("Βάσω"));
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    // Starting on the second person means the Up key under the hold would move to the first.
    Show(window, second);
    auto *surname = Find<QLineEdit>(window, QStringLiteral("tbSurName"));
    ASSERT_EQ(surname->text(), QStringLiteral("Βήτα"));
    db().SetBusyTimeout(50);
    answers.Clear();
    {
        const fixtures::HeldElsewhere hold(data.databasePath(), fixtures::ExclusiveHold());
        // Focus goes to the grid so the Up key reaches it as a list move.
        window->ListGrid()->setFocus();
        QTest::keyClick(window->ListGrid(), Qt::Key_Up);
    }
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages().front().text,
              fixtures::BusyText(QStringLiteral("η επιλογή Εργαζομένου δεν άλλαξε")));
    // The card and the chosen person both stay on Βήτα.
    EXPECT_EQ(window->Employee().Id(), second);
    EXPECT_EQ(surname->text(), QStringLiteral("Βήτα"));

    answers.Clear();
    // Yes to the delete confirmation; only the person the card shows, Βήτα, must be removed.
    answers.Answer(shell::Answer::Yes);
    Click(window, QStringLiteral("cmdDelete"));
    EXPECT_EQ(
        Count(QStringLiteral("TeachersMaster"), QStringLiteral("Id = ?"), {qlonglong(second)}), 0)
        << answers.Transcript().toStdString();
    EXPECT_EQ(Count(QStringLiteral("TeachersMaster"), QStringLiteral("Id = ?"), {qlonglong(first)}),
              1);
}

// The list read again without the person the card shows (deleted here, or by another
// workstation while the card was edited and then saved), and the read of the list's person
// stopped by a hold: the card shows no one, Edit and Delete wait, and a delete pressed after the
// hold deletes no one; a press on the list's person in the frozen columns reads him as one further
// right does (once under a hold, told once), and a person read gives them back.
TEST_F(PeopleTest, APersonTheCardCouldNotReadIsNeitherEditedNorDeleted)
{
    // The read of one person's row; holding it lets the list be read again while the card's read
    // of its person fails.
    const QString personRead =
        QStringLiteral("SELECT TeachersMaster.* FROM TeachersMaster WHERE Id");
    // Once the person is deleted by this window, once by another connection during an edit that is
    // then saved.
    for (const bool deletedHere : {true, false}) {
        SCOPED_TRACE(deletedHere ? "deleted here" : "saved after a delete elsewhere");
        const std::int64_t shown = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
        AddEmployee(QStringLiteral("Βήτα"), QStringLiteral("Βάσω"));
        AddEmployee(QStringLiteral("Γάμμα"), QStringLiteral("Γιώργος"));
        OpenMain();
        people::frmTeachers *window = OpenList();
        ASSERT_NE(window, nullptr);
        Show(window, shown);
        if (!deletedHere) {
            Click(window, QStringLiteral("cmdEdit"));
            ASSERT_TRUE(window->EditMode());
            Type(window, QStringLiteral("tbSurName"), QStringLiteral("Πληκτρολογημένο"));
            // A second connection deletes the person while the card is in edit mode, as another
            // workstation would.
            db::Database elsewhere = db::Database::Open(data.databasePath());
            ASSERT_EQ(people::DeleteEmployee(elsewhere, 1, shown, window->Employee().LinkId()),
                      people::EmployeeDeletion::Deleted);
        }
        db().SetBusyTimeout(50);
        answers.Clear();
        // Yes for the confirmation a delete asks.
        answers.Answer(shell::Answer::Yes);
        {
            const fixtures::HeldAtStatement hold(db(), personRead);
            Click(window, deletedHere ? QStringLiteral("cmdDelete") : QStringLiteral("cmdSave"));
            EXPECT_TRUE(hold.taken()) << answers.Transcript().toStdString();
        }
        // Back to a long timeout so the checks' own reads wait normally.
        db().SetBusyTimeout(5000);
        // The shown person's links are gone in both passes.
        ASSERT_EQ(Count(QStringLiteral("TeachersCompanies"),
                        QStringLiteral("TeachersCompaniesMasterId = ?"), {qlonglong(shown)}),
                  0);
        // The list now stands on another person, yet the card is empty and Edit and Delete are
        // off, because that person's row could not be read.
        const std::int64_t listed = window->Employee().Id();
        EXPECT_NE(listed, shown);
        auto *surname = Find<QLineEdit>(window, QStringLiteral("tbSurName"));
        EXPECT_TRUE(surname->text().isEmpty()) << surname->text().toStdString();
        EXPECT_FALSE(ButtonOf(window, QStringLiteral("cmdEdit"))->isEnabled());
        EXPECT_FALSE(ButtonOf(window, QStringLiteral("cmdDelete"))->isEnabled());
        const std::int64_t links = Count(QStringLiteral("TeachersCompanies"));
        answers.Clear();
        // Two Yes answers are queued so that only the card's state, not a declined box, can keep
        // the delete from happening; the link count must stay the same.
        answers.Answer(shell::Answer::Yes);
        answers.Answer(shell::Answer::Yes);
        Click(window, QStringLiteral("cmdDelete"));
        EXPECT_EQ(Count(QStringLiteral("TeachersCompanies")), links)
            << answers.Transcript().toStdString();

        auto *frozen = Find<QTableView>(window, QStringLiteral("tdbgFrozen"));
        // Clicks column 1 of the frozen view on the grid's current row, the same person, then lets
        // the resulting events run.
        const auto pressFrozen = [&] {
            const int row = window->ListGrid()->currentIndex().row();
            QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {},
                              frozen->visualRect(frozen->model()->index(row, 1)).center());
            QApplication::processEvents();
        };
        db().SetBusyTimeout(50);
        // Pending events are handled before the hold so only the press runs under it.
        QApplication::processEvents();
        answers.Clear();
        {
            const fixtures::HeldElsewhere hold(data.databasePath(), fixtures::ExclusiveHold());
            pressFrozen();
        }
        // Under the hold the press is told once and the card stays empty.
        EXPECT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_TRUE(surname->text().isEmpty());
        db().SetBusyTimeout(5000);
        // Without the hold the same press reads the listed person and gives Edit back.
        pressFrozen();
        EXPECT_EQ(window->Employee().Id(), listed);
        EXPECT_FALSE(surname->text().isEmpty());
        EXPECT_TRUE(ButtonOf(window, QStringLiteral("cmdEdit"))->isEnabled());

        const QList<std::int64_t> ids = ListIds(window);
        // Picks a listed id other than the current one, from the front or the back of the list.
        const std::int64_t other = ids.front() == listed ? ids.back() : ids.front();
        Show(window, other);
        EXPECT_FALSE(surname->text().isEmpty());
        EXPECT_TRUE(ButtonOf(window, QStringLiteral("cmdEdit"))->isEnabled());
        EXPECT_TRUE(ButtonOf(window, QStringLiteral("cmdDelete"))->isEnabled());
        // mdi is reset so the next pass starts with a freshly opened main window; this pass's rows
        // stay in the database.
        mdi.reset();
    }
}

TEST_F(PeopleTest, RightsHoldAfterAnEditEnds)
{
    // User 1 may use frmTeachers but has New, Edit and Delete set to 0.
    db().Execute(QStringLiteral("INSERT INTO UsersAuthorities (Userid, UserObject, UserUse, "
                                "UserNew, UserEdit, UserDelete) VALUES (1, 'frmTeachers', -1, 0, "
                                "0, 0)"));
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    for (const char *button : {"cmdNew", "cmdEdit", "cmdDelete"})
        EXPECT_FALSE(ButtonOf(window, QString::fromLatin1(button))->isEnabled()) << button;
    // The commands refuse even when called.
    window->NewClicked();
    window->EditClicked();
    EXPECT_FALSE(window->EditMode());

    // Edit mode is forced and then cancelled to check that leaving edit mode does not turn the
    // buttons back on.
    window->SetTeacherEditMode(true);
    answers.Answer(shell::Answer::Yes);
    Click(window, QStringLiteral("cmdCancel"));
    EXPECT_FALSE(window->EditMode());
    for (const char *button : {"cmdNew", "cmdEdit", "cmdDelete"})
        EXPECT_FALSE(ButtonOf(window, QString::fromLatin1(button))->isEnabled()) << button;
}

TEST_F(PeopleTest, CancelAndClosingAskOnlyAfterAChange)
{
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    Click(window, QStringLiteral("cmdEdit"));
    // Typing a value and then clearing it leaves no change, so the cancel asks nothing.
    Type(window, QStringLiteral("tbArea"), QStringLiteral("Πάτρα"));
    Type(window, QStringLiteral("tbArea"), QString());
    Click(window, QStringLiteral("cmdCancel"));
    EXPECT_TRUE(answers.messages().empty());
    EXPECT_FALSE(window->EditMode());

    // A change in a free field alone counts.
    Click(window, QStringLiteral("cmdEdit"));
    // A change to cell (4, 1) of the free-fields table alone makes the cancel ask.
    QAbstractItemModel *free = Find<QTableView>(window, QStringLiteral("tdbgFree"))->model();
    ASSERT_TRUE(free->setData(free->index(4, 1), QStringLiteral("x")));
    // No keeps the card in edit mode.
    answers.Answer(shell::Answer::No);
    Click(window, QStringLiteral("cmdCancel"));
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(LastMessage(), QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;"));
    EXPECT_TRUE(window->EditMode());

    // The close box asks the same; No keeps the window and the edit.
    answers.Answer(shell::Answer::No);
    // The window's parent is its container in the main window; closing it asks the same question,
    // and only Yes lets it close.
    qobject_cast<QWidget *>(window->parent())->close();
    EXPECT_FALSE(Closed(QStringLiteral("frmTeachers")));
    EXPECT_TRUE(window->EditMode());
    answers.Answer(shell::Answer::Yes);
    qobject_cast<QWidget *>(window->parent())->close();
    EXPECT_TRUE(Closed(QStringLiteral("frmTeachers")));
}

} // namespace

namespace {

TEST_F(PeopleTest, TheRegistryNumberIsTestedAgainInsideTheWrite)
{
    // Another workstation took the number after the card was checked.
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"), QStringLiteral("R7"));
    // One value per field and free field, each a single space; values[0] set to "r7" makes
    // SavePerson report RegNoTaken against Άλφα's R7, matched regardless of case.
    std::vector<db::Value> values;
    for (std::size_t i = 0; i < people::TeacherFields().size() + people::kFreeFieldCount; ++i)
        values.emplace_back(QStringLiteral(" "));
    values[0] = QStringLiteral("r7");
    const people::PersonSave saved = people::SavePerson(db(), 1, 0, 0, values);
    EXPECT_EQ(saved.outcome, people::PersonSave::Outcome::RegNoTaken);
    EXPECT_EQ(Count(QStringLiteral("TeachersMaster")), 1);
    // The refusal leaves no person added and no transaction open.
    EXPECT_EQ(db().TransactionDepth(), 0);
}

TEST_F(PeopleTest, EditModeHoldsTheOtherWindowsAndKeysFollowTheFace)
{
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    shell::frmMdi &main = OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    auto *files = main.Menu(QStringLiteral("mnuFiles"))->menuAction();

    // Enter in the table view turns to the card; Esc in browse mode goes to the filters.
    auto *surName = Find<QLineEdit>(window, QStringLiteral("tbSurName"));
    // Return in the grid turns to the card and switches the main window's browse image to the card
    // view.
    QTest::keyClick(window->ListGrid(), Qt::Key_Return);
    EXPECT_FALSE(Find<QWidget>(window, QStringLiteral("ssNewEdit"))->isHidden());
    EXPECT_EQ(main.BrowseImage(), shell::kCardViewImage);

    // Esc from the card in browse mode goes back to the filters.
    QTest::keyClick(surName, Qt::Key_Escape);
    EXPECT_FALSE(Find<QWidget>(window, QStringLiteral("sspFilters"))->isHidden());
    // Back on the filters Enter runs "Συνέχεια".
    QTest::keyClick(Find<QWidget>(window, QStringLiteral("cmbOrder")), Qt::Key_Return);
    EXPECT_TRUE(Find<QWidget>(window, QStringLiteral("sspFilters"))->isHidden());

    // New disables the Files menu and the Find button until the edit ends.
    Click(window, QStringLiteral("cmdNew"));
    EXPECT_FALSE(files->isEnabled());
    EXPECT_FALSE(main.Button(shell::kFindButton)->isEnabled());
    QTest::keyClick(surName, Qt::Key_Escape); // Cancel, nothing typed
    EXPECT_FALSE(window->EditMode());
    EXPECT_TRUE(files->isEnabled());
    EXPECT_TRUE(main.Button(shell::kFindButton)->isEnabled());

    // Two Esc close the window.
    QTest::keyClick(surName, Qt::Key_Escape);
    // The first Esc leaves the card for the filters and the second, on the filters, closes the
    // window.
    QTest::keyClick(Find<QWidget>(window, QStringLiteral("cmbOrder")), Qt::Key_Escape);
    EXPECT_TRUE(Closed(QStringLiteral("frmTeachers")));
}

} // namespace
