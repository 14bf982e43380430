#include "people/tests/people_fixture.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using peopletest::PeopleTest;
using shelltest::Find;

// The working company changed to company 2 by the test's own hand, as a window would see a
// change it outlived.
void ChangeToTheSecondCompany(shell::WorkingContext &context)
{
    context.CurrentCompanyId = 2;
    context.CurrentCompanyName = QStringLiteral("Βήτα Γλώσσες");
}

// What the person has in company 2 besides company 1's link, contract and pay.
enum class InTheOther {
    Nothing,
    LinkAndContract, // a link, a contract and a pay
    ContractAlone,   // a contract and a pay with no link there: links and contracts disagree
};

struct HeldDeleteCase {
    const char *name;
    InTheOther other;
    bool companyChanged;
};

// The employee list of company 1, "Διαγραφή" on a person of it: company 1's link, contracts and
// pays go, nothing of company 2, and no contract or pay is left without its person (one that
// company 2's contract still names stays, linked there or not); after a company change the window
// outlived, nothing at all goes and the clerk is told both companies.
TEST_F(PeopleTest, DeleteRemovesOnlyWhatTheListsCompanyHolds)
{
    const HeldDeleteCase cases[] = {
        {"in both companies", InTheOther::LinkAndContract, false},
        {"in company 1 only", InTheOther::Nothing, false},
        {"a contract in company 2 without its link", InTheOther::ContractAlone, false},
        {"in both companies, company changed", InTheOther::LinkAndContract, true},
        {"in company 1 only, company changed", InTheOther::Nothing, true},
    };
    OpenMain();
    for (const HeldDeleteCase &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *table : {"TeachersMaster", "TeachersCompanies", "TeachersRelations"})
            db().Execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        context.CurrentCompanyId = 1;
        context.CurrentCompanyName = QStringLiteral("Άλφα Φροντιστήριο");
        const std::int64_t person = AddEmployee(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
        const std::int64_t here = AddContract(person, 1);
        AddPay(here, person);
        std::int64_t there = 0;
        if (c.other == InTheOther::LinkAndContract)
            Link(person, 2);
        if (c.other != InTheOther::Nothing) {
            there = AddContract(person, 2);
            AddPay(there, person);
        }
        people::frmTeachers *window = OpenList();
        ASSERT_NE(window, nullptr);
        Show(window, person);
        if (c.companyChanged)
            ChangeToTheSecondCompany(context);
        const auto rows = [this](const char *table, const char *where, std::int64_t key) {
            return Count(QString::fromLatin1(table), QString::fromLatin1(where), {qlonglong(key)});
        };
        const auto links = [&](int company) {
            return Count(QStringLiteral("TeachersCompanies"),
                         QStringLiteral("TeachersCompaniesMasterId = ? AND "
                                        "TeachersCompaniesCompanyId = ?"),
                         {qlonglong(person), company});
        };
        answers.Clear();
        answers.Answer(shell::Answer::Yes);
        answers.Answer(shell::Answer::Yes);
        Click(window, QStringLiteral("cmdDelete"));

        if (c.companyChanged) {
            ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
            EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Warning);
            EXPECT_EQ(answers.messages()[0].text,
                      QStringLiteral("Τα στοιχεία του παραθύρου ανοίχτηκαν για την εταιρία "
                                     "«Άλφα Φροντιστήριο» αλλά η τρέχουσα εταιρία είναι «Βήτα "
                                     "Γλώσσες»· η διαγραφή δεν έγινε. Για τα στοιχεία της "
                                     "τρέχουσας εταιρίας κλείστε την εγγραφή και ανοίξτε την "
                                     "ξανά."));
        }
        const bool removed = !c.companyChanged;
        EXPECT_EQ(links(1), removed ? 0 : 1);
        EXPECT_EQ(rows("TeachersRelations", "Id = ?", here), removed ? 0 : 1);
        EXPECT_EQ(rows("TeachersPay", "PayTeacherRelationId = ?", here), removed ? 0 : 1);
        EXPECT_EQ(rows("TeachersMaster", "Id = ?", person),
                  removed && c.other == InTheOther::Nothing ? 0 : 1);
        if (c.other != InTheOther::Nothing) {
            EXPECT_EQ(links(2), c.other == InTheOther::LinkAndContract ? 1 : 0);
            EXPECT_EQ(rows("TeachersRelations", "Id = ?", there), 1);
            EXPECT_EQ(rows("TeachersPay", "PayTeacherRelationId = ?", there), 1);
        }
        EXPECT_EQ(Count(QStringLiteral("TeachersRelations"),
                        QStringLiteral("MasterId NOT IN (SELECT Id FROM TeachersMaster)")),
                  0);
        EXPECT_EQ(Count(QStringLiteral("TeachersPay"),
                        QStringLiteral("PayMasterId NOT IN (SELECT Id FROM TeachersMaster)")),
                  0);
        Click(window, QStringLiteral("cmdExit"));
    }
}

// A new card typed for company 1 and the working company changed under it: the save is refused
// naming both companies, the card stays as typed, and nothing is stored under either; back in
// company 1 the same card saves.
TEST_F(PeopleTest, ANewCardIsNotStoredUnderAnotherCompany)
{
    OpenMain();
    people::frmTeachers *window = OpenList();
    ASSERT_NE(window, nullptr);
    Click(window, QStringLiteral("cmdNew"));
    ASSERT_TRUE(window->EditMode());
    Type(window, QStringLiteral("tbSurName"), QStringLiteral("Βήτα"));
    Type(window, QStringLiteral("mhDateOfBirth"), QStringLiteral("1/2/1985"));
    Type(window, QStringLiteral("tbTaxNo"), QStringLiteral("011111111"));
    ChangeToTheSecondCompany(context);
    answers.Clear();
    Click(window, QStringLiteral("cmdSave"));

    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages()[0].text,
              QStringLiteral("Η εγγραφή ανοίχτηκε για την εταιρία «Άλφα Φροντιστήριο» αλλά η "
                             "τρέχουσα εταιρία είναι «Βήτα Γλώσσες»· τα στοιχεία του εργαζομένου "
                             "δεν αποθηκεύτηκαν· τα στοιχεία που καταχωρήσατε παραμένουν στο "
                             "παράθυρο. Για τα στοιχεία της τρέχουσας εταιρίας κλείστε την "
                             "εγγραφή και ανοίξτε την ξανά."));
    EXPECT_TRUE(window->EditMode());
    EXPECT_EQ(Find<QLineEdit>(window, QStringLiteral("tbSurName"))->text(), QStringLiteral("Βήτα"));
    EXPECT_EQ(Count(QStringLiteral("TeachersMaster")), 0);
    EXPECT_EQ(Count(QStringLiteral("TeachersCompanies")), 0);

    context.CurrentCompanyId = 1;
    context.CurrentCompanyName = QStringLiteral("Άλφα Φροντιστήριο");
    answers.Clear();
    Click(window, QStringLiteral("cmdSave"));
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    EXPECT_FALSE(window->EditMode());
    EXPECT_EQ(LinksToTheFirstCompany(*window), 1);
    EXPECT_EQ(
        Count(QStringLiteral("TeachersCompanies"), QStringLiteral("TeachersCompaniesCompanyId "
                                                                  "= 2")),
        0);
}

} // namespace
