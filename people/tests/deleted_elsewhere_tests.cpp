// The employee card and the personal notes saving for a person that another workstation deleted
// while the window had it open.
#include "people/tests/people_fixture.h"

#include "people/frm_teachers_personal_notes.h"
#include "people/teacher_store.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

using peopletest::PeopleTest;
using shelltest::Find;

// The text that the card and the notes window must show, in a warning box, when their person is
// gone.
const QString kEmployeeGone = QStringLiteral("Ο Εργαζόμενος έχει διαγραφεί από άλλο Χρήστη!");

class DeletedPersonTest : public PeopleTest {
protected:
    // Another workstation removes the person from a company through its own window's routine.
    void DeleteElsewhere(int company, std::int64_t person)
    {
        // A second connection to the same database file stands in for the other workstation.
        db::Database other = db::Database::Open(data.databasePath());
        const std::int64_t link =
            other
                .Scalar(QStringLiteral("SELECT TeachersCompaniesId FROM TeachersCompanies WHERE "
                                       "TeachersCompaniesMasterId = ? AND "
                                       "TeachersCompaniesCompanyId = ?"),
                        {qlonglong(person), company})
                .toInt();
        // The deletion uses the same DeleteEmployee routine as the list window, so the person is
        // removed the way another clerk would remove them.
        ASSERT_EQ(people::DeleteEmployee(other, company, person, link),
                  people::EmployeeDeletion::Deleted);
    }
    // The persons and links as stored.
    QString Stored()
    {
        // A snapshot of persons (id followed by surname) and links (person-company). Equal
        // snapshots before and after the save show that nothing was written.
        return db().Scalar(QStringLiteral("SELECT group_concat(Id || SurName) FROM TeachersMaster"))
                   .toString() +
               QLatin1Char('|') +
               db().Scalar(QStringLiteral("SELECT group_concat(TeachersCompaniesMasterId || '-' || "
                                          "TeachersCompaniesCompanyId) FROM TeachersCompanies"))
                   .toString();
    }
    // Exactly one message is expected; a second one would show the failure being reported twice.
    void ExpectToldOnce()
    {
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Warning);
        EXPECT_EQ(answers.messages()[0].text, kEmployeeGone);
    }
};

TEST_F(DeletedPersonTest, ACardSavedForAPersonDeletedElsewhereIsToldAndStoresNothing)
{
    // Each case opens the card a different way, then deletes the person elsewhere before the save.
    struct Case {
        const char *name;
        bool reInsert;      // taken over from company 2, else corrected in company 1
        bool alsoElsewhere; // the person stays linked to company 2
    };
    // The take-over first: it takes the first person that company 2 alone holds.
    const Case cases[] = {
        {"a take-over, the person gone", true, false},
        {"a correction, the person gone", false, false},
        {"a correction, the person kept by another company", false, true},
    };
    // A person of company 1 who stays through every case.
    AddEmployee(QStringLiteral("Ωμέγα"), QStringLiteral("Ώρα"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case adds a new person, because the previous case's person has been deleted.
        const std::int64_t person =
            AddPerson({{QStringLiteral("SurName"), QStringLiteral("Άλφα")},
                       {QStringLiteral("DateOfBirth"), QStringLiteral("1970-01-02")},
                       {QStringLiteral("TaxNo"), QStringLiteral("033333333")}});
        if (!c.reInsert)
            Link(person, 1);
        if (c.reInsert || c.alsoElsewhere)
            Link(person, 2);
        OpenMain();
        people::frmTeachers *window = OpenList();
        ASSERT_NE(window, nullptr);
        if (c.reInsert) {
            Click(window, QStringLiteral("cmdReInsert"));
            Click(window, QStringLiteral("cmdNewReInsert"));
        } else {
            Show(window, person);
            Click(window, QStringLiteral("cmdEdit"));
        }
        ASSERT_TRUE(window->EditMode());
        Type(window, QStringLiteral("tbSurName"), QStringLiteral("Άλφα-Βήτα"));
        // For a take-over, the deleted link is the person's only one, so the person goes too. In
        // the third case the person stays through company 2, yet the save must still be refused.
        DeleteElsewhere(c.reInsert ? 2 : 1, person);
        // The snapshot is taken after the deletion and before the save, so only the save's own
        // writes could change it.
        const QString stored = Stored();
        answers.Clear();
        Click(window, QStringLiteral("cmdSave"));

        ExpectToldOnce();
        EXPECT_EQ(Stored(), stored);
        ASSERT_FALSE(Closed(QStringLiteral("frmTeachers")));
        EXPECT_FALSE(window->EditMode());
        // After the refusal the list is read again and no longer holds the person.
        EXPECT_EQ(ListIds(window).count(person), 0);
        // Closes the main window so the next case starts from a fresh one.
        mdi.reset();
    }
}

TEST_F(DeletedPersonTest, ANoteSavedForAPersonDeletedElsewhereIsToldAndStoresNothing)
{
    const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QString());
    OpenMain();
    ASSERT_NE(OpenList(), nullptr);
    // The menu entry opens the notes window on the employee shown in the list.
    mdi->MenuEntry(QStringLiteral("mnuTeachers_2"))->trigger();
    auto *notes = qobject_cast<people::frmTeachersPersonalNotes *>(
        mdi->ChildWindow(QStringLiteral("frmTeachersPersonalNotes")));
    ASSERT_NE(notes, nullptr);
    Click(notes, QStringLiteral("cmdEdit"));
    Find<QPlainTextEdit>(notes, QStringLiteral("tbPersonalNotes"))
        ->setPlainText(QStringLiteral("κείμενο"));
    DeleteElsewhere(1, person);
    answers.Clear();
    Click(notes, QStringLiteral("cmdSave"));

    ExpectToldOnce();
    // No notes row existed before, and the refused save adds none.
    EXPECT_EQ(Count(QStringLiteral("TeachersRest")), 0);
    ASSERT_FALSE(Closed(QStringLiteral("frmTeachersPersonalNotes")));
    EXPECT_FALSE(notes->EditMode());
    // The Files menu is enabled again, which shows that the notes window has left edit mode.
    EXPECT_TRUE(mdi->Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());
}

} // namespace
