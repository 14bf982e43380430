/*
 * Tests the retroactive ΙΚΑ contribution tool at three levels. First, AccumulateRetroRow alone
 * against a table of rows. Second, RunRetroContributions on a seeded database. Third, the
 * frmTeachersTools_3 window, opened through the window registry. The fixture seeds companies, one
 * relation type, four employees and their contracts and pays. Each test runs the tool and compares
 * the term-32 rows of TeachersPay and the CheckIKA marks of Companies with fixed expectations.
 * Window tests queue the clerk's answer before clicking compute, then read the messages that were
 * shown.
 */
#include "files/insurance/frm_teachers_tools_3.h"
#include "files/insurance/retro_contributions.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/shell/shell_test_support.h"
#include "testing/window_grab.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <memory>

namespace {

using insurance::RetroRow;
using insurance::RetroTotals;

TEST(AccumulateRetroRow, RaisedRatesAgainstTheStoredContributions)
{
    // The 1.00 cases follow from the rates on a base of 1,000.00. Employee: 13% is 130.00 against
    // 129.00 stored. Employer: 38.06 - 13 = 25.06% is 250.60 against 249.60 stored. In the
    // negative case the stored 131.00 and 252.60 give -1.00 and -2.00.
    const struct {
        const char *name;
        RetroRow row;
        double employee, employer;
    } cases[] = {
        {"May2002", {13.00, 38.06, 0, 0, 2002, 5, 249.60, 129.00, 1000}, 0.50, 0.50},
        {"March2003", {13.00, 38.06, 0, 0, 2003, 3, 249.60, 129.00, 1000}, 1.00, 1.00},
        // Differences of 5.00 against an expected 1.00 (limit 1.10) add 1.00.
        {"DifferenceAboveTheLimit",
         {13.00, 38.06, 0, 0, 2003, 3, 245.60, 125.00, 1000},
         1.00,
         1.00},
        // Contributions on the ceiling of 2,500.00, the expected amount on 3,000.00 (3.00):
        // employee 325.00 - 324.00, employer 626.50 - 625.50.
        {"ContractCeiling", {13.00, 38.06, 0, 2500, 2003, 3, 625.50, 324.00, 3000}, 1.00, 1.00},
        {"TypeCeilingWhenTheContractHasNone",
         {13.00, 38.06, 2500, 0, 2003, 3, 625.50, 324.00, 3000},
         1.00,
         1.00},
        {"NegativeDifferenceAddedAsItIs",
         {13.00, 38.06, 0, 0, 2003, 3, 252.60, 131.00, 1000},
         -1.00,
         -2.00},
        {"Term20AddsNothing", {13.00, 38.06, 0, 0, 2003, 20, 249.60, 129.00, 1000}, 0, 0},
    };
    for (const auto &c : cases) {
        // Names the failing case in the output, since all cases share the same assertions.
        SCOPED_TRACE(c.name);
        // Totals start non-zero, so the checks prove the row is added to them rather than written
        // over them.
        RetroTotals totals{0.25, 0.75};
        insurance::AccumulateRetroRow(c.row, totals);
        EXPECT_DOUBLE_EQ(totals.employee, 0.25 + c.employee);
        EXPECT_DOUBLE_EQ(totals.employer, 0.75 + c.employer);
    }
}

// Companies 1 and 2 share the ΙΚΑ number 0123456, company 3 has another; working date November
// 2003. A has two contracts in company 1, B one in each of companies 1 and 2, C's pays match the
// raised rates, D works for company 3.
class RetroTest : public shelltest::MdiTest {
protected:
    // Order matters here. The relation type must exist before any contract, because Contract reads
    // its id from `type`. Each Pay copies its employee from the contract it names.
    void SetUp() override
    {
        MdiTest::SetUp();
        // November 2003 is the period the run writes, so every expected row carries month 11 and
        // year 2003.
        context.WorkDate = QDate(2003, 11, 20);
        db().Execute(QStringLiteral("UPDATE Companies SET IKANo = '0123456' WHERE Id IN (1, 2)"));
        db().Execute(QStringLiteral("INSERT INTO Companies (Id, Company, IKANo) VALUES "
                                    "(3, 'Γάμμα', '0999999')"));
        // No ceiling here. On the seeded base of 1,000.00 each stored 129.00 / 249.60 pair is 1.00
        // short per side of the raised rates.
        db().Execute(QStringLiteral("INSERT INTO Relations (Relation, ClientIKAPrc, MasterIKAPrc, "
                                    "MaxAmntIKA) VALUES ('ΙΚΑ-ΤΕΑΧ', 13.00, 38.06, 0)"));
        type = db().LastInsertId();
        const std::int64_t a = Employee(QStringLiteral("Αλεξίου"));
        const std::int64_t b = Employee(QStringLiteral("Βασιλείου"));
        const std::int64_t c = Employee(QStringLiteral("Γεωργίου"));
        const std::int64_t d = Employee(QStringLiteral("Δημητρίου"));
        // A's pays sit on two contracts, yet only one row is expected, on aLatest.
        const std::int64_t aOld = Contract(a, 1, QStringLiteral("2001-09-01"));
        aLatest = Contract(a, 1, QStringLiteral("2002-09-01"));
        Pay(aOld, 5, 2002, 129.00, 249.60);
        Pay(aLatest, 10, 2002, 129.00, 249.60);
        b1 = Contract(b, 1, QStringLiteral("2002-01-01"));
        b2 = Contract(b, 2, QStringLiteral("2002-01-01"));
        Pay(b1, 3, 2003, 129.00, 249.60);
        Pay(b2, 3, 2003, 129.00, 249.60);
        // A term-20 pay, which per the first test adds nothing, so b2's row still sums 1 and 1.
        Pay(b2, 3, 2003, 129.00, 249.60, 20);
        const std::int64_t cc = Contract(c, 1, QStringLiteral("2002-01-01"));
        // These pays already match the raised rates, so C gets no row.
        Pay(cc, 3, 2003, 130.00, 250.60);
        const std::int64_t dc = Contract(d, 3, QStringLiteral("2002-01-01"));
        // Company 3 has its own ΙΚΑ number, so D gets no row and company 3 stays unmarked.
        Pay(dc, 3, 2003, 129.00, 249.60);
    }

    std::int64_t Employee(const QString &surname)
    {
        db().Execute(QStringLiteral("INSERT INTO TeachersMaster (SurName, Name) VALUES (?, 'Α')"),
                     {surname});
        return db().LastInsertId();
    }
    // Uses the fixture's `type`, so it only works after SetUp has inserted the relation type.
    std::int64_t Contract(std::int64_t employee, int company, const QString &start)
    {
        db().Execute(
            QStringLiteral("INSERT INTO TeachersRelations (MasterId, CompanyId, RelationId, "
                           "PayWay, StartDate) VALUES (?, ?, ?, 0, ?)"),
            {qlonglong(employee), company, qlonglong(type), start});
        return db().LastInsertId();
    }
    // INSERT ... SELECT takes MasterId from the contract row, so a pay always belongs to its
    // contract's employee; the base is always 1000.
    void Pay(std::int64_t contract, int month, int year, double employee, double employer,
             int term = 1)
    {
        db().Execute(QStringLiteral("INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, "
                                    "PayTermId, PayMonth, PayYear, PayTotalBaseAmnt, "
                                    "PayClientIKAAmnt, PayMasterIKAAmnt) SELECT MasterId, Id, ?, "
                                    "?, ?, 1000, ?, ? FROM TeachersRelations WHERE Id = ?"),
                     {term, month, year, employee, employer, qlonglong(contract)});
    }

    // The rows of the tool: contract, month, year, employee and employer sums, final amount and
    // the new-row marker.
    QStringList RetroRows()
    {
        QStringList rows;
        // Term 32 holds the tool's output. Ordering by contract id matches Expected, because
        // aLatest, b1 and b2 were inserted in that order.
        db::Recordset r = db().Query(QStringLiteral(
            "SELECT PayTeacherRelationId, PayMonth, PayYear, PayClientIKAAmnt, PayMasterIKAAmnt, "
            "PayFinalAmnt, NewRowForKorvane FROM TeachersPay WHERE PayTermId = 32 ORDER BY "
            "PayTeacherRelationId"));
        for (; !r.Eof(); r.MoveNext()) {
            QStringList fields;
            for (int i = 0; i < r.FieldCount(); ++i)
                fields << r.Field(i).toString();
            rows << fields.join(QLatin1Char(' '));
        }
        return rows;
    }
    QStringList Expected() const
    {
        // Each row is the contract, month 11, year 2003, then employee and employer sums, final
        // amount and marker.
        const auto row = [](std::int64_t contract, const char *sums) {
            return QString::number(contract) + QStringLiteral(" 11 2003 ") +
                   QString::fromLatin1(sums);
        };
        return {row(aLatest, "1 1 -1 0"), row(b1, "1 1 -1 0"), row(b2, "1 1 -1 0")};
    }
    QString Marks()
    {
        // IFNULL and the empty separator give one character per company in Id order. For example,
        // "aa-" means companies 1 and 2 are marked 'a' and company 3 has no mark.
        return db()
            .Scalar(QStringLiteral("SELECT group_concat(IFNULL(CheckIKA, '-'), '') FROM "
                                   "(SELECT CheckIKA FROM Companies ORDER BY Id)"))
            .toString();
    }

    // The callback receives (done, total); returning false stops the run. An empty callback means
    // no progress reports.
    insurance::RetroRunResult Run(std::function<bool(int, int)> progress = {})
    {
        return insurance::RunRetroContributions(
            db(), {context.CurrentCompanyId, context.WorkDate, std::move(progress)});
    }

    // The tool opened as the main window opens it, through the window registry.
    QDialog *OpenTool()
    {
        shell::WindowRegistry windows = shelltest::StandInWindows();
        insurance::RegisterRetroContributionsWindow(windows);
        shell::frmMdi &main = Open(windows);
        // The registry is kept in the fixture so it stays alive while the tool window exists.
        // Members are destroyed in reverse order of declaration, so `tool` goes before `registry`.
        registry = std::make_unique<shell::WindowRegistry>(std::move(windows));
        tool.reset(static_cast<QDialog *>(registry->Create(
            QStringLiteral("frmTeachersTools_3"), shell::WindowRequest{context, messages, main})));
        return tool.get();
    }
    // Looks up a child of the open tool by its object name.
    template <typename T> T *Control(const char *name)
    {
        return shelltest::Find<T>(tool.get(), QString::fromLatin1(name));
    }

    std::int64_t type = 0, aLatest = 0, b1 = 0, b2 = 0;
    std::unique_ptr<shell::WindowRegistry> registry;
    std::unique_ptr<QDialog> tool;
};

TEST_F(RetroTest, ARowPerEmployeeAndCompanyOnTheLatestContract)
{
    const insurance::RetroRunResult result = Run();
    // Three rows: A's two contracts give one row on the latest, and B gets one row per company. C
    // has no difference and D's company has another ΙΚΑ number.
    EXPECT_EQ(result.kind, insurance::RetroRunResult::Kind::Done);
    EXPECT_EQ(result.rowsWritten, 3);
    EXPECT_EQ(RetroRows(), Expected());
    EXPECT_EQ(Marks(), QStringLiteral("aa-"));
}

TEST_F(RetroTest, ARerunReplacesTheRows)
{
    Run();
    // The second run must leave the same three rows, not six.
    Run();
    EXPECT_EQ(RetroRows(), Expected());
    EXPECT_EQ(Marks(), QStringLiteral("aa-"));
}

TEST_F(RetroTest, ARerunInAnotherYearReplacesTheRowsOfThatYear)
{
    const auto rowsOf = [this](int year) {
        return db()
            .Scalar(QStringLiteral("SELECT COUNT(*) FROM TeachersPay WHERE PayTermId = 32 AND "
                                   "PayYear = ?"),
                    {year})
            .toInt();
    };
    // A term-32 row of another year that the run does not write stays.
    Pay(b1, 5, 2004, 0, 0, 32);
    const int other = rowsOf(2004);
    // The 2025 work date makes both runs write their rows under 2025.
    context.WorkDate = QDate(2025, 3, 31);
    Run();
    Run();
    EXPECT_EQ(rowsOf(2025), 3);
    EXPECT_EQ(rowsOf(2004), other);
}

TEST_F(RetroTest, AStopLeavesTheEarlierRows)
{
    Run();
    // Clearing the marks makes the final "---" show that the stopped run set none.
    db().Execute(QStringLiteral("UPDATE Companies SET CheckIKA = NULL"));
    const QStringList before = RetroRows();
    // done < 3 lets progress 1 and 2 go on and stops the run at the third call.
    EXPECT_EQ(Run([](int done, int) { return done < 3; }).kind,
              insurance::RetroRunResult::Kind::Stopped);
    // A stopped rerun leaves exactly the rows of the first run, with no partial replacement.
    EXPECT_EQ(RetroRows(), before);
    EXPECT_EQ(Marks(), QStringLiteral("---"));
}

TEST_F(RetroTest, EntryStaysHiddenAndDisabledInTheMainWindow)
{
    shell::frmMdi &main =
        Open(shell::ProgramWindows({insurance::RegisterRetroContributionsWindow}));
    QAction *entry = main.MenuEntry(QStringLiteral("IKA_ANADROMIKA"));
    ASSERT_NE(entry, nullptr);
    // The menu entry exists but is neither shown nor usable.
    EXPECT_FALSE(entry->isVisible());
    EXPECT_FALSE(entry->isEnabled());
}

TEST_F(RetroTest, TheWindowRunsAfterTheClerksYes)
{
    QDialog *window = OpenTool();
    ASSERT_NE(window, nullptr);
    // The window title is the period text shown in the main window's panel 1.
    EXPECT_EQ(window->windowTitle(), mdi->Panel(1)->text());
    QPushButton *compute = Control<QPushButton>("cmdComputeIKA");
    // Compute stays disabled until Check1 is ticked.
    EXPECT_FALSE(compute->isEnabled());
    Control<QCheckBox>("Check1")->click();
    EXPECT_TRUE(compute->isEnabled());
    // Queued before the click, because the confirmation is asked during the click.
    answers.Answer(shell::Answer::Yes);
    compute->click();
    // Two messages are expected, the confirmation and then the outcome. The transcript is printed
    // on failure.
    ASSERT_EQ(answers.messages().size(), 2u) << answers.Transcript().toStdString();
    EXPECT_TRUE(answers.messages()[0].text.startsWith(
        QStringLiteral("Προσοχή! Mε την επιλογή αυτή θα υπολογιστούν αυτόματα οι Αναδρομικές "
                       "εισφορές ΙΚΑ στην περίοδο: ") +
        window->windowTitle() + QStringLiteral("\r\n\r\nΕίσαστε σίγουροι;")));
    EXPECT_TRUE(answers.messages()[1].text.startsWith(
        QStringLiteral("Ο Υπολογισμός των Αναδρομικών εισφορών ενημερώθηκε επιτυχώς στην "
                       "περίοδο 'Νοε. 2003'")))
        << answers.Transcript().toStdString();
    EXPECT_EQ(RetroRows(), Expected());
    // A completed run leaves the progress bar full.
    EXPECT_EQ(Control<QProgressBar>("ProgBarBatch")->value(), 100);
}

TEST_F(RetroTest, NoIsAnsweredNothingChanges)
{
    OpenTool();
    Control<QCheckBox>("Check1")->click();
    Control<QPushButton>("cmdComputeIKA")->click();
    // With no Yes queued only the confirmation appears, and the run writes nothing.
    EXPECT_EQ(answers.messages().size(), 1u);
    EXPECT_TRUE(RetroRows().isEmpty());
    EXPECT_EQ(Marks(), QStringLiteral("---"));
}

TEST_F(RetroTest, AFailedInsertKeepsTheEarlierRowsAndShowsTheError)
{
    Run();
    db().Execute(QStringLiteral("UPDATE Companies SET CheckIKA = NULL"));
    db::Recordset ids = db().Query(QStringLiteral("SELECT group_concat(PayId) FROM TeachersPay "
                                                  "WHERE PayTermId = 32"));
    // PayIds identify the rows themselves. Equal lists after the failure therefore show that the
    // earlier rows survived, not new copies of them.
    const QString before = ids.Field(0).toString();
    // The third insert of the rerun fails.
    db().Execute(QStringLiteral(
        "CREATE TEMP TRIGGER fail_third BEFORE INSERT ON main.TeachersPay WHEN NEW.PayTermId = 32 "
        "AND (SELECT COUNT(*) FROM main.TeachersPay WHERE PayTermId = 32) >= 2 BEGIN SELECT "
        "RAISE(ABORT, 'disk I/O'); END"));
    OpenTool();
    Control<QCheckBox>("Check1")->click();
    answers.Answer(shell::Answer::Yes);
    Control<QPushButton>("cmdComputeIKA")->click();
    ASSERT_EQ(answers.messages().size(), 2u) << answers.Transcript().toStdString();
    // A failed insert ends in a critical message carrying the database's error text.
    EXPECT_EQ(answers.messages()[1].icon, shell::MessageIcon::Critical);
    EXPECT_TRUE(answers.messages()[1].text.contains(QStringLiteral("disk I/O")));
    EXPECT_EQ(db().Query(QStringLiteral("SELECT group_concat(PayId) FROM TeachersPay WHERE "
                                        "PayTermId = 32"))
                  .Field(0)
                  .toString(),
              before);
    EXPECT_EQ(Marks(), QStringLiteral("---"));
}

TEST_F(RetroTest, WithoutPaysTheCompaniesAreStillMarked)
{
    // With no pays nothing is written, yet companies 1 and 2 still get their marks.
    db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
    OpenTool();
    Control<QCheckBox>("Check1")->click();
    answers.Answer(shell::Answer::Yes);
    Control<QPushButton>("cmdComputeIKA")->click();
    ASSERT_EQ(answers.messages().size(), 2u);
    EXPECT_EQ(answers.messages()[1].icon, shell::MessageIcon::Information);
    EXPECT_TRUE(RetroRows().isEmpty());
    EXPECT_EQ(Marks(), QStringLiteral("aa-"));
}

TEST_F(RetroTest, ACompanyWithoutIkaNumberIsRefused)
{
    db().Execute(QStringLiteral("UPDATE Companies SET IKANo = NULL WHERE Id = 1"));
    // One company of the shared ΙΚΑ number without a number makes the run refuse before writing.
    EXPECT_EQ(Run().kind, insurance::RetroRunResult::Kind::NoCompanies);
    EXPECT_TRUE(RetroRows().isEmpty());
}

TEST_F(RetroTest, ScreenshotWithCheck1Ticked)
{
    OpenTool();
    Control<QCheckBox>("Check1")->click();
    // GrabWindow reports false when no screenshot folder is configured, and the test is then
    // skipped.
    if (!fixtures::GrabWindow(tool.get(), QStringLiteral("frmTeachersTools_3")))
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR not set";
}

} // namespace
