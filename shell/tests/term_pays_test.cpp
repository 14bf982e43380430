/*
 * Checks the deletion of a term's pays for one company and month. A parameterised suite drives
 * DeleteTermPayRows over seeded pays and compares the rows left. Two tests go through the main
 * window's mnuPay_4 entry and its rights. A last suite checks the period text of TermPeriodText.
 * Each test starts from the rows of kPays, put in after the base fixture's set-up, and Rows() sums
 * up the five tables by pay id so that one string comparison covers pays, lines, absence days and
 * repayments.
 */
#include "testing/shell/mdi_fixture.h"

#include "common/lookups.h"
#include "shell/term_pays.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using shelltest::MdiTest;
using Outcome = shell::TermPaysDeletion::Outcome;

// Company 1 has contract 10, company 2 contract 20. Pays 1 and 6 are the January 2025 pays of
// term 1 of company 1; the others differ in month, year, company or term.
const char *const kPays = R"(
    INSERT INTO TeachersRelations (Id, MasterId, CompanyId) VALUES (10, 1, 1), (20, 2, 2);
    INSERT INTO TeachersPay (PayId, PayTeacherRelationId, PayTermId, PayYear, PayMonth) VALUES
        (1, 10, 1, 2025, 1), (2, 10, 1, 2025, 2), (3, 10, 1, 2024, 1), (4, 20, 1, 2025, 1),
        (5, 10, 2, 2025, 1), (6, 10, 1, 2025, 1);
    INSERT INTO TeachersPayIn (TeachersPay_PayID, PayInAmnt) VALUES (1, 100), (2, 100), (6, 50);
    INSERT INTO TeachersPayOut (TeachersPay_PayID, ClientPayOutAmnt) VALUES (1, 10), (4, 10);
    INSERT INTO TeachersPayDates (PayId, AbsentDate) VALUES
        (1, '2025-01-10'), (4, '2025-01-11'), (6, '2025-01-12');
    INSERT INTO TeachersLoans (LoanPayId, LoanDate, LoanOutAmnt) VALUES
        (1, '2025-01-31', 50), (NULL, '2024-12-01', 0), (2, '2025-02-28', 50);
)";

// What Rows() gives when nothing was deleted; the repayment without a pay shows as '-' and sorts
// first.
const char *const kAllRows = "pays:1,2,3,4,5,6 in:1,2,6 out:1,4 dates:1,4,6 loans:-,1,2";

class TermPaysTest : public MdiTest {
protected:
    void SetUp() override
    {
        MdiTest::SetUp();
        db().ExecuteScript(QString::fromUtf8(kPays));
    }

    // The first column of each row in the query's order, joined with commas; a NULL becomes '-'
    // and a query with no rows gives an empty string.
    QString Ids(const QString &sql)
    {
        QStringList ids;
        for (db::Recordset rs = db().Query(sql); !rs.Eof(); rs.MoveNext())
            ids << (rs.Field(0).isNull() ? QStringLiteral("-") : rs.Field(0).toString());
        return ids.join(u',');
    }

    // Which pays are left, and whose lines, absence days and repayments.
    std::string Rows()
    {
        return QStringLiteral("pays:%1 in:%2 out:%3 dates:%4 loans:%5")
            .arg(Ids(QStringLiteral("SELECT PayId FROM TeachersPay ORDER BY 1")),
                 Ids(QStringLiteral("SELECT TeachersPay_PayID FROM TeachersPayIn ORDER BY 1")),
                 Ids(QStringLiteral("SELECT TeachersPay_PayID FROM TeachersPayOut ORDER BY 1")),
                 Ids(QStringLiteral("SELECT PayId FROM TeachersPayDates ORDER BY 1")),
                 Ids(QStringLiteral("SELECT LoanPayId FROM TeachersLoans ORDER BY 1")))
            .toStdString();
    }
};

// One deletion scenario: statements that change the seeded rows, the work date whose month is
// deleted, and the outcome, count and rows expected afterwards.
struct DeletionCase {
    const char *name;
    const char *before; // statements run first
    QDate workDate;
    std::optional<Outcome> outcome; // none: the deletion fails
    // The expected result count; it is not checked when the deletion is expected to throw.
    int count;
    const char *rows;
};

class TermPaysDeletionTest : public TermPaysTest,
                             public ::testing::WithParamInterface<DeletionCase> {};

// Deletes term 1 of the context's company for the case's month. In the first case 2025-01-31 picks
// pays 1 and 6, so the count is 2 and their in, out, date and loan rows go, while pay 2
// (February), 3 (2024), 4 (contract 20) and 5 (term 2) stay.
TEST_P(TermPaysDeletionTest, TakesTheCompanysPeriodWholeOrNothing)
{
    const DeletionCase &c = GetParam();
    // An empty script is skipped rather than executed.
    if (*c.before)
        db().ExecuteScript(QString::fromUtf8(c.before));
    if (c.outcome) {
        const shell::TermPaysDeletion result =
            shell::DeleteTermPayRows(db(), context.CurrentCompanyId, 1, c.workDate);
        EXPECT_EQ(result.outcome, *c.outcome);
        EXPECT_EQ(result.count, c.count);
    } else {
        EXPECT_THROW(shell::DeleteTermPayRows(db(), context.CurrentCompanyId, 1, c.workDate),
                     db::Error);
    }
    // Whether the deletion succeeded, was refused or threw, no transaction may be left open.
    EXPECT_EQ(db().TransactionDepth(), 0);
    EXPECT_EQ(Rows(), c.rows);
}

// The refused case flags only pay 6 as sent, yet expects every row kept, so pay 1 stays as well.
// The failure case aborts the delete of pay 6 with a trigger and expects nothing left deleted, pay
// 1 included.
INSTANTIATE_TEST_SUITE_P(
    Cases, TermPaysDeletionTest,
    ::testing::Values(
        DeletionCase{"OnlyTheCompanysTermAndMonth",
                     "",
                     {2025, 1, 31},
                     Outcome::Deleted,
                     2,
                     "pays:2,3,4,5 in:2 out:4 dates:4 loans:-,2"},
        DeletionCase{"PeriodWithoutPays", "", {2023, 5, 31}, Outcome::None, 0, kAllRows},
        DeletionCase{"SentPayRefusesTheWholePeriod",
                     "UPDATE TeachersPay SET PayIsSendToBNK = -1 WHERE PayId = 6",
                     {2025, 1, 31},
                     Outcome::Refused,
                     1,
                     kAllRows},
        DeletionCase{"SentPayOfAnotherCompanyDoesNotCount",
                     "UPDATE TeachersPay SET PayIsSendToAPD = -1 WHERE PayId = 4",
                     {2025, 1, 31},
                     Outcome::Deleted,
                     2,
                     "pays:2,3,4,5 in:2 out:4 dates:4 loans:-,2"},
        DeletionCase{"FailureRollsBackEverything",
                     "CREATE TRIGGER injected BEFORE DELETE ON TeachersPay WHEN old.PayId = 6 "
                     "BEGIN SELECT RAISE(ABORT, 'injected'); END",
                     {2025, 1, 31},
                     std::nullopt,
                     0,
                     kAllRows}),
    [](const auto &info) { return std::string(info.param.name); });

// Through the menu entry: the first answer, No, must leave every row; the second, Yes, must delete
// what the first deletion case deletes and then report it.
TEST_F(TermPaysTest, TheMenuEntryAsksFirstAndReportsTheDeletion)
{
    shell::frmMdi &window = Open();
    window.Activate();
    // The entry is made visible and enabled, since a disabled action does not fire on trigger().
    window.MenuEntry(QStringLiteral("mnuPay_4"))->setVisible(true);
    window.SetEntryEnabled(QStringLiteral("mnuPay_4"), true);
    // Boxes from opening the window are dropped so that the indices below count only this test's
    // boxes.
    answers.Clear();

    answers.Answer(shell::Answer::No);
    window.MenuEntry(QStringLiteral("mnuPay_4"))->trigger();
    // One box only: the question, critical, with No as its default answer.
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Critical);
    EXPECT_EQ(answers.messages()[0].defaultAnswer, shell::Answer::No);
    EXPECT_EQ(Rows(), kAllRows);

    answers.Answer(shell::Answer::Yes);
    window.MenuEntry(QStringLiteral("mnuPay_4"))->trigger();
    // Three boxes in all: the first question, the second question and the report; the transcript
    // is printed when the count differs.
    ASSERT_EQ(answers.messages().size(), 3u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages()[2].icon, shell::MessageIcon::Information);
    EXPECT_EQ(answers.messages()[2].title, QStringLiteral("TarvinoPro"));
    EXPECT_EQ(answers.messages()[2].text,
              QStringLiteral("Η αυτόματη διαγραφή μισθοδοσίας για την Περίοδο: 2025/Ιανουάριος"
                             "\n\n, τελείωσε επιτυχώς!"));
    EXPECT_EQ(Rows(), "pays:2,3,4,5 in:2 out:4 dates:4 loans:-,2");
}

// A rights row for user 1 on frmTeachersPay with UserDelete 0 takes away the right to delete pays
// while keeping use, new and edit.
TEST_F(TermPaysTest, WithoutThePayWindowsRightToDeleteNothingIsDeleted)
{
    db().Execute(QStringLiteral("INSERT INTO UsersAuthorities (Userid, UserObject, UserUse, "
                                "UserNew, UserEdit, UserDelete) VALUES (1, 'frmTeachersPay', -1, "
                                "-1, -1, 0)"));
    shell::frmMdi &window = Open();
    window.Activate();
    window.SetEntryEnabled(QStringLiteral("mnuPay_4"), true);
    // Under that right SetEntryEnabled still leaves the entry disabled.
    EXPECT_FALSE(window.MenuEntry(QStringLiteral("mnuPay_4"))->isEnabled());
    answers.Clear();
    answers.Answer(shell::Answer::Yes);
    // Called directly, past the menu, the deletion asks nothing, tells nothing and deletes
    // nothing.
    window.DeleteTermPays();
    EXPECT_TRUE(answers.messages().empty());
    EXPECT_EQ(Rows(), kAllRows);
}

struct PeriodCase {
    int payTerm;
    int month;
    // Whether the expected text adds the month's name in parentheses after the term.
    bool namesMonth;
};

class TermPeriodTextTest : public MdiTest, public ::testing::WithParamInterface<PeriodCase> {};

// Expects the year, '/', the term text, then for the listed terms the month name from PayTermName
// in parentheses, then two line breaks. For example, term 13 in April gives '2025/Όρος (' +
// PayTermName(db(), 4) + ')' and the breaks; term 12 in December gives no name.
TEST_P(TermPeriodTextTest, NamesTheMonthOfTheSpecialTerms)
{
    const PeriodCase &c = GetParam();
    const QString text =
        shell::TermPeriodText(db(), c.payTerm, QStringLiteral("Όρος"), QDate(2025, c.month, 1));
    EXPECT_EQ(text, QStringLiteral("2025/Όρος") +
                        (c.namesMonth ? QStringLiteral(" (") + PayTermName(db(), c.month) +
                                            QStringLiteral(")")
                                      : QString()) +
                        QStringLiteral("\n\n"));
}

// Each case is named by its term number.
INSTANTIATE_TEST_SUITE_P(Cases, TermPeriodTextTest,
                         ::testing::Values(PeriodCase{1, 1, false}, PeriodCase{12, 12, false},
                                           PeriodCase{13, 4, true}, PeriodCase{14, 12, true},
                                           PeriodCase{17, 12, false}, PeriodCase{18, 6, true},
                                           PeriodCase{34, 6, true}, PeriodCase{35, 6, false},
                                           PeriodCase{37, 6, false}, PeriodCase{38, 6, true},
                                           PeriodCase{39, 6, false}, PeriodCase{42, 6, true},
                                           PeriodCase{43, 6, false}),
                         [](const auto &info) { return std::to_string(info.param.payTerm); });

} // namespace
