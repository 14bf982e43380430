/*
 * Drives the employee list window through its delete and re-insert buttons, queueing answers to
 * its message boxes before each click, then checks the stored rows and the window's state. The
 * delete cases cover what is removed along with a link, what stays for another company or because
 * of a sent pay, declining either question, a failing statement, and a delete whose list could not
 * be read again. The re-insert cases cover the list of persons from other companies, cancel and
 * save on the taken-over card, a link added meanwhile, and a user without the right to add.
 */
#include "people/tests/people_fixture.h"

#include "people/current_employee.h"
#include "testing/held_elsewhere.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using peopletest::PeopleTest;
using shelltest::Find;

const QString kSure = QStringLiteral(
    "Προσοχή! Η διαγραφή του στοιχείου είναι μόνιμη. Είσαστε σίγουροι για την διαγραφή;");
const QString kPaysToo = QStringLiteral(
    "Προσοχή! Ο εργαζόμενος που έχετε επιλέξει για διαγραφή, έχει Αποθηκευμένες Μισθοδοσίες.\r\n"
    "Αν τον διαγράψετε σβήνονται ΟΡΙΣΤΙΚΑ και αυτές.\r\n\r\nΕίστε σίγουροι για την Διαγραφή;");

// One delete scenario, with the questions it should ask and whether the link goes.
struct DeleteCase {
    const char *name;
    bool otherCompany; // also linked to company 2, with a contract and a pay there
    bool payHere;      // a pay of the contract in company 1
    bool sentHere;     // that pay has been sent
    // Two questions are asked whenever the person has pays in any company, including pays only in
    // the other company.
    int questions;     // boxes asked
    bool removed;      // the link to company 1 is gone
};

TEST_F(PeopleTest, DeleteRemovesTheEmployeeFromTheCompanyOnly)
{
    // In the sent-pay case both questions are answered Yes and the delete is still refused.
    const DeleteCase cases[] = {
        {"only here, no pays", false, false, false, 1, true},
        {"in two companies", true, true, false, 2, true},
        {"pays only in the other company", true, false, false, 2, true},
        {"a sent pay", false, true, true, 2, false},
    };
    for (const DeleteCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Persons and links are cleared for each case, so the list count and the orphan sweep
        // start fresh.
        db().Execute(QStringLiteral("DELETE FROM TeachersMaster"));
        db().Execute(QStringLiteral("DELETE FROM TeachersCompanies"));
        const std::int64_t keep = AddEmployee(QStringLiteral("Ωμέγα"), QStringLiteral("Ώρα"));
        const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
        const std::int64_t link = db().Scalar(QStringLiteral("SELECT TeachersCompaniesId FROM "
                                                             "TeachersCompanies WHERE "
                                                             "TeachersCompaniesMasterId = ?"),
                                              {qlonglong(person)})
                                      .toInt();
        // A loan on the link and a note on the person, so the test can check that they go or stay
        // with them.
        db().Execute(QStringLiteral("INSERT INTO TeachersLoans (LoanTeachersCompaniesId, "
                                    "LoanInAmnt) VALUES (?, 100)"),
                     {qlonglong(link)});
        db().Execute(QStringLiteral("INSERT INTO TeachersRest (MasterId, MasterMemo) VALUES (?, "
                                    "'σημείωση')"),
                     {qlonglong(person)});
        const std::int64_t here = AddContract(person, 1);
        if (c.payHere)
            AddPay(here, person, c.sentHere);
        std::int64_t there = 0;
        if (c.otherCompany) {
            Link(person, 2);
            there = AddContract(person, 2);
            AddPay(there, person);
        }
        // The main window is opened once and reused by the later cases.
        if (!mdi)
            OpenMain();
        people::frmTeachers *window = OpenList();
        ASSERT_NE(window, nullptr);
        Show(window, person);
        answers.Clear();
        // Two Yes answers are queued, enough for both questions; a case with one question leaves
        // the second unused.
        answers.Answer(shell::Answer::Yes);
        answers.Answer(shell::Answer::Yes);
        Click(window, QStringLiteral("cmdDelete"));

        // Uses at least rather than equal, because a refusal adds a further message after the
        // questions.
        ASSERT_GE(answers.messages().size(), std::size_t(c.questions));
        EXPECT_EQ(answers.messages()[0].text, kSure);
        EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Critical);
        if (c.questions > 1) {
            EXPECT_EQ(answers.messages()[1].text, kPaysToo);
        }
        const auto count = [this](const char *table, const char *where, std::int64_t key) {
            return Count(QString::fromLatin1(table), QString::fromLatin1(where), {qlonglong(key)});
        };
        EXPECT_EQ(count("TeachersCompanies", "TeachersCompaniesId = ?", link), c.removed ? 0 : 1);
        EXPECT_EQ(count("TeachersLoans", "LoanTeachersCompaniesId = ?", link), c.removed ? 0 : 1);
        EXPECT_EQ(count("TeachersRelations", "Id = ?", here), c.removed ? 0 : 1);
        EXPECT_EQ(count("TeachersPay", "PayTeacherRelationId = ?", here),
                  c.removed || !c.payHere ? 0 : 1);
        // The person and their note stay when the delete is refused or when company 2 still links
        // them.
        const bool personStays = !c.removed || c.otherCompany;
        EXPECT_EQ(count("TeachersMaster", "Id = ?", person), personStays ? 1 : 0);
        EXPECT_EQ(count("TeachersRest", "MasterId = ?", person), personStays ? 1 : 0);
        if (c.otherCompany) {
            EXPECT_EQ(count("TeachersRelations", "Id = ?", there), 1);
            EXPECT_EQ(count("TeachersPay", "PayTeacherRelationId = ?", there), 1);
        }
        EXPECT_EQ(count("TeachersMaster", "Id = ?", keep), 1);
        // The list shows the kept person, plus this person when the delete was refused.
        const int left = c.removed ? 1 : 2;
        EXPECT_EQ(Find<QLabel>(window, QStringLiteral("lbRows"))->text(),
                  QStringLiteral("Από:%1").arg(left));
        // A refusal ends with a message starting with this text.
        if (!c.removed) {
            EXPECT_TRUE(
                answers.messages().back().text.startsWith(QStringLiteral("Η διαγραφή δεν έγινε!")));
        }
        Click(window, QStringLiteral("cmdExit"));
    }
}

TEST_F(PeopleTest, NoToEitherQuestionChangesNothing)
{
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    AddPay(AddContract(person, 1), person);
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    // No answer is queued, so the question box takes its default, No.
    Click(window, QStringLiteral("cmdDelete")); // No: the default
    answers.Answer(shell::Answer::Yes);
    // Yes to the first question, then the default No to the pays question, giving three messages
    // in all.
    Click(window, QStringLiteral("cmdDelete")); // Yes, then No
    EXPECT_EQ(answers.messages().size(), 3u);
    EXPECT_EQ(Count(QStringLiteral("TeachersCompanies")), 1);
    EXPECT_EQ(Count(QStringLiteral("TeachersPay")), 1);
}

TEST_F(PeopleTest, DeletingTheOnlyEmployeeEmptiesTheListAndClosesTheWindowsOnIt)
{
    AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    shell::frmMdi &main = OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(main.OpenWindow(QStringLiteral("frmTeachersRelations")), nullptr);
    ASSERT_NE(main.OpenWindow(QStringLiteral("frmTeachersPersonalNotes")), nullptr);
    answers.Answer(shell::Answer::Yes);
    Click(window, QStringLiteral("cmdDelete"));
    EXPECT_EQ(Find<QLabel>(window, QStringLiteral("lbRows"))->text(), QStringLiteral("Από:0"));
    EXPECT_TRUE(Closed(QStringLiteral("frmTeachersRelations")));
    EXPECT_TRUE(Closed(QStringLiteral("frmTeachersPersonalNotes")));
    // With the list empty there is no row left to delete, so the button is disabled.
    EXPECT_FALSE(ButtonOf(window, QStringLiteral("cmdDelete"))->isEnabled());
    EXPECT_EQ(Count(QStringLiteral("TeachersMaster")), 0);
}

TEST_F(PeopleTest, AFailedDeleteChangesNothingAndClosesTheWindow)
{
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    AddContract(person, 1);
    // A temporary trigger makes the contract delete abort after the link delete in the same
    // transaction. One link left afterwards shows that the link delete was rolled back too.
    db().Execute(QStringLiteral("CREATE TEMP TRIGGER refuse_contract BEFORE DELETE ON "
                                "TeachersRelations BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    answers.Answer(shell::Answer::Yes);
    Click(window, QStringLiteral("cmdDelete"));
    EXPECT_EQ(Count(QStringLiteral("TeachersCompanies")), 1);
    EXPECT_EQ(Count(QStringLiteral("TeachersRelations")), 1);
    ASSERT_EQ(answers.messages().size(), 2u);
    // The second message is the failure report, which names the operation that failed.
    EXPECT_TRUE(answers.messages()[1].text.contains(QStringLiteral("Διαγραφή Εργαζόμενου")));
    EXPECT_TRUE(Closed(QStringLiteral("frmTeachers")));
}

// The clerk's own delete whose list another workstation's hold kept from being read again: the
// row left in the list is told, when chosen, as deleted here, never by another user.
TEST_F(PeopleTest, ARowOfTheClerksOwnDeleteIsToldAsSuch)
{
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const std::int64_t other = AddEmployee(QStringLiteral("Ωμέγα"), QStringLiteral("Ώρα"));
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    Show(window, person);
    answers.Answer(shell::Answer::Yes);
    {
        // The hold is taken after the delete's commit and keeps the list from being read again
        // while it lasts.
        fixtures::HeldAfterCommit hold(db());
        Click(window, QStringLiteral("cmdDelete"));
        ASSERT_TRUE(hold.taken());
    }
    // Only the other person's link remains, so the delete was stored.
    ASSERT_EQ(Count(QStringLiteral("TeachersCompanies")), 1);
    ASSERT_EQ(window->ListGrid()->model()->rowCount(), 2) << "the list was read again";
    Show(window, other);
    answers.Clear();
    // Moving from the other person to the first row makes that row current and brings up the
    // message.
    window->ListGrid()->setCurrentIndex(window->ListGrid()->model()->index(0, 0));
    ASSERT_FALSE(answers.messages().empty());
    EXPECT_EQ(answers.messages().front().text,
              QStringLiteral("Ο Εργαζόμενος έχει διαγραφεί από εσάς. Ο κατάλογος δεν είχε "
                             "διαβαστεί ξανά μετά τη διαγραφή."));
}

// --- Re-insert ------------------------------------------------------------------------------

TEST_F(PeopleTest, ReInsertListsThePersonsOfOtherCompaniesOnly)
{
    // Linked here as well as to company 2, so this person is not offered and the list is empty.
    const std::int64_t here = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    Link(here, 2);
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    Click(window, QStringLiteral("cmdReInsert"));
    EXPECT_EQ(LastMessage(),
              QStringLiteral("Δεν υπάρχουν διαθέσιμοι Εργαζόμενοι για Επανεγγραφή!"));
    EXPECT_TRUE(Find<QWidget>(window, QStringLiteral("sspReInsert"))->isHidden());

    db().Execute(QStringLiteral("INSERT INTO Companies (Id, Company) VALUES (3, 'Γάμμα')"));
    // Linked to companies 2 and 3, this person appears once per link; the person with no link does
    // not appear at all.
    const std::int64_t twice = AddPerson({{QStringLiteral("SurName"), QStringLiteral("Βήτα")},
                                          {QStringLiteral("Name"), QStringLiteral("Βασίλης")}});
    Link(twice, 2);
    Link(twice, 3);
    const std::int64_t first = AddPerson({{QStringLiteral("SurName"), QStringLiteral("Βήτα")},
                                          {QStringLiteral("Name"), QStringLiteral("Άρης")}});
    Link(first, 3);
    AddPerson({{QStringLiteral("SurName"), QStringLiteral("Χωρίς Σύνδεση")}});
    Click(window, QStringLiteral("cmdReInsert"));
    ASSERT_FALSE(Find<QWidget>(window, QStringLiteral("sspReInsert"))->isHidden());
    QAbstractItemModel *rows = Find<QTableView>(window, QStringLiteral("tdbgReInsert"))->model();
    ASSERT_EQ(rows->rowCount(), 3);
    // Sorted by surname and then name: Βήτα Άρης comes before both rows of Βήτα Βασίλης.
    EXPECT_EQ(rows->index(0, 3).data().toString(), QStringLiteral("Άρης"));
    EXPECT_EQ(rows->index(1, 3).data().toString(), QStringLiteral("Βασίλης"));
    EXPECT_EQ(rows->index(2, 3).data().toString(), QStringLiteral("Βασίλης"));
    // While the re-insert panel is open, the Files menu is disabled.
    EXPECT_FALSE(mdi->Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());

    Click(window, QStringLiteral("cmdExitReInsert"));
    EXPECT_TRUE(Find<QWidget>(window, QStringLiteral("sspReInsert"))->isHidden());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Καρτέλα Εργαζομένου"));
    EXPECT_TRUE(window->ListGrid()->isEnabled());
    EXPECT_TRUE(mdi->Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());
}

TEST_F(PeopleTest, ReInsertTakesThePersonOverWithOneLink)
{
    AddEmployee(QStringLiteral("Ωμέγα"), QStringLiteral("Ώρα"));
    const std::int64_t person =
        AddPerson({{QStringLiteral("SurName"), QStringLiteral("Βήτα")},
                   {QStringLiteral("Name"), QStringLiteral("Άρης")},
                   {QStringLiteral("Address"), QStringLiteral(" Οδός 2 ")},
                   {QStringLiteral("BankCode"), 7},
                   {QStringLiteral("DateOfBirth"), QStringLiteral("1970-01-02")},
                   {QStringLiteral("TaxNo"), QStringLiteral("033333333")}});
    Link(person, 2, false);
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);

    // Cancel always asks, even without a change.
    Click(window, QStringLiteral("cmdReInsert"));
    // With no row clicked, the first row of the re-insert list is taken over.
    Click(window, QStringLiteral("cmdNewReInsert")); // no row clicked: the first
    ASSERT_TRUE(window->EditMode());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Επανεγγραφή Εργαζόμενου"));
    EXPECT_EQ(Find<QLineEdit>(window, QStringLiteral("tbSurName"))->text(), QStringLiteral("Βήτα"));
    EXPECT_FALSE(mdi->MenuEntry(QStringLiteral("mnuTeachers_1"))->isEnabled());
    answers.Answer(shell::Answer::Yes);
    Click(window, QStringLiteral("cmdCancel"));
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(LastMessage(), QStringLiteral("Ακύρωση εγγραφής! Είσαστε σίγουροι;"));
    EXPECT_FALSE(window->EditMode());
    EXPECT_TRUE(window->ListGrid()->isEnabled());
    // Only the kept employee's link and the person's company 2 link remain, so cancel wrote
    // nothing.
    EXPECT_EQ(Count(QStringLiteral("TeachersCompanies")), 2);

    // An immediate save writes the person back and adds one paused link.
    answers.Clear();
    Click(window, QStringLiteral("cmdReInsert"));
    Click(window, QStringLiteral("cmdNewReInsert"));
    // Saves the card unchanged, and no message is expected.
    Click(window, QStringLiteral("cmdSave"));
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    EXPECT_FALSE(window->EditMode());
    EXPECT_EQ(Count(QStringLiteral("TeachersMaster")), 2);
    EXPECT_EQ(Count(QStringLiteral("TeachersCompanies"),
                    QStringLiteral("TeachersCompaniesMasterId = ? AND TeachersCompaniesCompanyId "
                                   "= 1 AND TeachersCompaniesPaused = -1"),
                    {qlonglong(person)}),
              1);
    // The address is stored trimmed, because StoredText removes blanks at both ends, and it is
    // followed by the bank code 7.
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT Address || BankCode FROM TeachersMaster WHERE "
                                         "Id = ?"),
                          {qlonglong(person)})
                  .toString(),
              QStringLiteral("Οδός 27"));
    EXPECT_EQ(window->Employee().Id(), person);
    EXPECT_EQ(Find<QLabel>(window, QStringLiteral("lbRows"))->text(), QStringLiteral("Από:2"));
    EXPECT_TRUE(mdi->MenuEntry(QStringLiteral("mnuTeachers_1"))->isEnabled());
}

TEST_F(PeopleTest, ALinkWrittenMeanwhileIsNotWrittenTwice)
{
    AddEmployee(QStringLiteral("Ωμέγα"), QStringLiteral("Ώρα"));
    const std::int64_t person =
        AddPerson({{QStringLiteral("SurName"), QStringLiteral("Βήτα")},
                   {QStringLiteral("DateOfBirth"), QStringLiteral("1970-01-02")},
                   {QStringLiteral("TaxNo"), QStringLiteral("033333333")}});
    Link(person, 2);
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    Click(window, QStringLiteral("cmdReInsert"));
    Click(window, QStringLiteral("cmdNewReInsert"));
    // This link is written after the card was filled and before the save, as another workstation
    // would write it.
    Link(person, 1); // another workstation
    Click(window, QStringLiteral("cmdSave"));
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    EXPECT_EQ(Count(QStringLiteral("TeachersCompanies"),
                    QStringLiteral("TeachersCompaniesMasterId = ? AND TeachersCompaniesCompanyId "
                                   "= 1"),
                    {qlonglong(person)}),
              1);
    EXPECT_FALSE(window->EditMode());
}

TEST_F(PeopleTest, ReInsertNeedsTheRightToAdd)
{
    // User 1 may use, edit and delete employees, but not add them.
    db().Execute(QStringLiteral("INSERT INTO UsersAuthorities (Userid, UserObject, UserUse, "
                                "UserNew, UserEdit, UserDelete) VALUES (1, 'frmTeachers', -1, 0, "
                                "-1, -1)"));
    AddEmployee(QStringLiteral("Ωμέγα"), QStringLiteral("Ώρα"));
    Link(AddPerson({{QStringLiteral("SurName"), QStringLiteral("Βήτα")}}), 2);
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(ButtonOf(window, QStringLiteral("cmdReInsert"))->isEnabled());
    // Calling the slot directly, even though the button is disabled, still must not open the panel
    // or show any message.
    window->ReInsertClicked();
    EXPECT_TRUE(Find<QWidget>(window, QStringLiteral("sspReInsert"))->isHidden());
    EXPECT_TRUE(answers.messages().empty());
}

} // namespace
