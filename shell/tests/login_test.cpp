/*
 * Drives the program's start and login end to end. A Program built from a working context, a
 * message service and options opens the login window. The tests type a code and press the continue
 * button or a key, then read back the working context, the workstation row in the database and the
 * messages the answerer recorded. The options replace the clock, the lock folder, the upgrade
 * runner, the code check and the wait between attempts, so each test can count verifications and
 * recorded waits without sleeping. Further tables check the work date rule, the growing delay
 * after wrong codes, the choice of workstation, and the busy handling when another connection
 * holds the database.
 */
#include "testing/held_elsewhere.h"
#include "testing/shell/shell_test_support.h"

#include "schema/tables/security_code.h"
#include "schema/upgrade/base_database.h"
#include "schema/upgrade/upgrade.h"
#include "shell/context/working_context.h"
#include "shell/main_window.h"
#include "shell/messages/message_service.h"
#include "shell/startup/login_window.h"
#include "shell/startup/program.h"
#include "shell/stations/station_row.h"
#include "testing/data_folder_fixture.h"
#include "testing/window_grab.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <memory>

namespace {

using shell::MessageIcon;

// Title and texts of the login's warnings; the tests compare them whole.
const QString kLoginTitle = QStringLiteral("Είσοδος στο TarvinoPro");
const QString kUnknownUser = QStringLiteral("Ανύπαρκτος Χρήστης! Παρακαλώ διορθώστε ...");
const QString kNoStation =
    QStringLiteral("Δεν υπάρχουν διαθέσιμοι σταθμοί! Προσπαθήστε αργότερα ...");

// Each test gets a fresh data folder, lock folder and options. Start must be called before Login
// or any lookup of a window field.
class LoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The machine values point the program at the fixture's database and clear any remembered
        // workstation, so the choice falls to the lowest free row unless a test sets one.
        shelltest::UseGreekRegionalSettings();
        shelltest::SetMachineValue(QStringLiteral("DBPath"), data.databaseFolder());
        shelltest::RemoveMachineValue(QStringLiteral("StationCode"));
        options.lockFolder = lockDir.path();
        options.openBusyTimeoutMs = 200;
        // A fixed today keeps the work dates in the expectations the same on every run.
        options.today = [] { return QDate(2025, 7, 10); };
        options.upgrade = shell::ChainUpgradeRunner(data.programFolder());
        // Wraps the real check so that each comparison of a typed code with a stored hash is
        // counted.
        options.verifyCode = [this](const QString &code, const QString &stored) {
            ++verifications;
            return schema::VerifySecurityCode(code, stored);
        };
        // Records each wait instead of sleeping, so the tests assert the delays without taking
        // them.
        options.loginWait = [this](int ms) { waits.push_back(ms); };
    }

    // Users 2 to `last` with the codes "K2" to "K<last>".
    void AddUsers(int last)
    {
        // The hashes are made concurrently. The inserts stay on the test thread and take the
        // futures in id order, at index id - 2.
        std::vector<std::future<QString>> hashes;
        for (int id = 2; id <= last; ++id)
            hashes.push_back(std::async(std::launch::async, [id] {
                return schema::HashSecurityCode(QStringLiteral("K%1").arg(id));
            }));
        for (int id = 2; id <= last; ++id)
            data.db().Execute(
                QStringLiteral("INSERT INTO Users (Id, Code, Description) VALUES (?, ?, ?)"),
                {id, hashes[std::size_t(id - 2)].get(), QStringLiteral("Χρήστης %1").arg(id)});
    }

    // Builds a new Program on each call and drops any earlier one. It returns false when start-up
    // ends the program, as happens when no workstation is free.
    bool Start()
    {
        program = std::make_unique<shell::Program>(context, messages, options);
        return program->Start();
    }

    // Valid only after Start.
    shell::frmInitial *Login() const { return program->loginWindow(); }

    void TypeCode(const QString &code)
    {
        // The box is cleared first, so a retry types only the new code. keyClicks sends real key
        // events to the box.
        auto *box = shelltest::Find<QLineEdit>(Login(), QStringLiteral("tbCode"));
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, code);
    }

    void Continue()
    {
        shelltest::Find<QPushButton>(Login(), QStringLiteral("cmdAction_0"))->click();
    }

    db::Value StationField(const QString &column)
    {
        // Reads one column of workstation 1; the column name is pasted into the SQL text.
        return data.db().Scalar(
            QStringLiteral("SELECT %1 FROM Stations WHERE Code = 1").arg(column));
    }

    fixtures::DataFolder data;
    QTemporaryDir lockDir;
    shell::ProgramOptions options;
    shell::WorkingContext context;
    shell::MessageService messages;
    shell::RecordingAnswerer answers{messages};
    std::unique_ptr<shell::Program> program;
    std::atomic<int> verifications{0};
    std::vector<int> waits;
};

TEST_F(LoginTest, CorrectCodeSetsTheWorkingContextAndMarksTheWorkstation)
{
    data.db().Execute(QStringLiteral("INSERT INTO Companies (Id, Company, TaxNo, CompanyType) "
                                     "VALUES (1, 'Άλφα Φροντιστήριο', '094014201', 1), "
                                     "(2, 'Βήτα Γλώσσες', '099999999', 2)"));
    // Company 2 gets ProgramHours -1, and the test expects this to switch TwoWeekTimetable on,
    // although the context starts with it false.
    data.db().Execute(QStringLiteral("UPDATE Companies SET ProgramHours = -1 WHERE Id = 2"));
    context.TwoWeekTimetable = false;
    // The workstation remembers company 2 and pay term 3, so the login reuses them. The work date
    // becomes the last day of month 3 under the fixed today.
    data.db().Execute(QStringLiteral("UPDATE Stations SET PreviousCompanyId = 2, "
                                     "PreviousPayTermId = 3 WHERE Code = 1"));
    ASSERT_TRUE(Start()) << answers.Transcript().toStdString();
    // The spy must exist before the key press to catch the signal.
    QSignalSpy succeeded(Login(), &shell::frmInitial::loginSucceeded);

    TypeCode(fixtures::kSupervisorCode);
    // Return in the code box logs in just as the continue button does.
    QTest::keyClick(shelltest::Find<QLineEdit>(Login(), QStringLiteral("tbCode")), Qt::Key_Return);

    ASSERT_EQ(succeeded.count(), 1) << answers.Transcript().toStdString();
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    EXPECT_EQ(context.CurrentUserId, 1);
    EXPECT_EQ(context.CurrentCompanyId, 2);
    EXPECT_EQ(context.CurrentCompanyName, QStringLiteral("Βήτα Γλώσσες"));
    EXPECT_EQ(context.CurrentCompanyTaxNo, QStringLiteral("099999999"));
    EXPECT_EQ(context.CurrentCompanyType, 2);
    // Known before any window that reads it opens.
    EXPECT_TRUE(context.TwoWeekTimetable);
    EXPECT_EQ(context.CurrentPayTermId, 3);
    EXPECT_EQ(context.CurrentPayTermName, QStringLiteral("Μάρτιος"));
    EXPECT_EQ(context.WorkDate, QDate(2025, 3, 31));
    EXPECT_EQ(context.StationCode, 1);
    EXPECT_EQ(context.StationId, 1);
    EXPECT_EQ(context.AppTitle, QStringLiteral("TarvinoPro"));

    // Used -1 marks the workstation as taken. The login also writes the company, user and pay term
    // back onto the row.
    EXPECT_EQ(StationField(QStringLiteral("Used")).toInt(), -1);
    EXPECT_EQ(StationField(QStringLiteral("PreviousCompanyId")).toInt(), 2);
    EXPECT_EQ(StationField(QStringLiteral("PreviousUser")).toInt(), 1);
    EXPECT_EQ(StationField(QStringLiteral("PreviousPayTermId")).toInt(), 3);

    ASSERT_NE(program->mainWindow(), nullptr);
    EXPECT_TRUE(program->mainWindow()->isVisible());
    EXPECT_FALSE(program->ended());

    // Closing the main window releases the workstation and ends the program.
    program->mainWindow()->close();
    // The end is seen right after close, without running the event loop, and Used is back to 0.
    EXPECT_TRUE(program->ended());
    EXPECT_EQ(data.db().Scalar(QStringLiteral("SELECT Used FROM Stations WHERE Code = 1")).toInt(),
              0);
}

TEST_F(LoginTest, Screenshot)
{
    // Only grabs a picture of the login window when a screenshot folder is set; otherwise the test
    // is skipped.
    ASSERT_TRUE(Start());
    TypeCode(QStringLiteral("1234"));
    if (!fixtures::GrabWindow(Login(), QStringLiteral("frmInitial")))
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR not set";
}

// With no company rows, company 0 and pay term 1 hold, and the work date is the last day of month
// 1 in today's year.
TEST_F(LoginTest, WithoutCompaniesTheFirstPayTermAndTodayHold)
{
    ASSERT_TRUE(Start());
    TypeCode(fixtures::kSupervisorCode);
    Continue();

    ASSERT_NE(program->mainWindow(), nullptr) << answers.Transcript().toStdString();
    EXPECT_EQ(context.CurrentCompanyId, 0);
    EXPECT_EQ(context.CurrentPayTermId, 1);
    EXPECT_EQ(context.WorkDate, QDate(2025, 1, 31));
}

// The working date of the workstation's last pay term: that month's last day, in the year just
// gone when the month lies more than half a year ahead.
struct WorkDateCase {
    const char *name;
    QDate today;
    int previousTerm;
    QDate workDate;
};

// Derives from the login fixture, so options.today can be replaced before Start.
class WorkDateTest : public LoginTest, public ::testing::WithParamInterface<WorkDateCase> {};

TEST_P(WorkDateTest, IsTheLastDayOfTheTermsMonth)
{
    const WorkDateCase &c = GetParam();
    options.today = [today = c.today] { return today; };
    data.db().Execute(QStringLiteral("UPDATE Stations SET PreviousPayTermId = ? WHERE Code = 1"),
                      {c.previousTerm});
    ASSERT_TRUE(Start()) << answers.Transcript().toStdString();
    TypeCode(fixtures::kSupervisorCode);
    Continue();

    ASSERT_NE(program->mainWindow(), nullptr) << answers.Transcript().toStdString();
    EXPECT_EQ(context.CurrentPayTermId, c.previousTerm);
    EXPECT_EQ(context.WorkDate, c.workDate);
}

// Worked rule: in January, December lies more than half a year ahead, so it takes the year gone.
// In February, September is seven months ahead and also falls back a year, while August is six
// months ahead and stays in this year. In July, December is five months ahead, and March lies
// behind, so both keep this year.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkDateTest,
    ::testing::Values(
        WorkDateCase{"DecemberInJanuaryIsTheYearGone", {2027, 1, 15}, 12, {2026, 12, 31}},
        WorkDateCase{"JanuaryInJanuary", {2027, 1, 15}, 1, {2027, 1, 31}},
        WorkDateCase{"SeptemberInFebruaryIsTheYearGone", {2027, 2, 2}, 9, {2026, 9, 30}},
        WorkDateCase{"AugustInFebruaryIsThisYear", {2027, 2, 2}, 8, {2027, 8, 31}},
        WorkDateCase{"DecemberInJuly", {2025, 7, 10}, 12, {2025, 12, 31}},
        WorkDateCase{"MarchInJuly", {2025, 7, 10}, 3, {2025, 3, 31}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LoginTest, ScreenshotOfTheLoginWindow)
{
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR names where the picture goes";
    // Sets up the year-gone case before the picture is grabbed.
    options.today = [] { return QDate(2027, 1, 15); };
    data.db().Execute(QStringLiteral("UPDATE Stations SET PreviousPayTermId = 12 WHERE Code = 1"));
    ASSERT_TRUE(Start());
    EXPECT_TRUE(fixtures::GrabWindow(Login(), QStringLiteral("login_window")));
}

struct WrongCodeCase {
    const char *name;
    QString code;
};

class WrongCodeTest : public LoginTest, public ::testing::WithParamInterface<WrongCodeCase> {};

// Every wrong code gives exactly one warning, empties both the box and the user label, and leaves
// no main window and a free workstation. An empty code earns the warning too.
TEST_P(WrongCodeTest, IsRefusedAndTheBoxEmptied)
{
    ASSERT_TRUE(Start());
    auto *box = shelltest::Find<QLineEdit>(Login(), QStringLiteral("tbCode"));
    TypeCode(GetParam().code);
    Continue();

    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages().front().icon, MessageIcon::Warning);
    EXPECT_EQ(answers.messages().front().title, kLoginTitle);
    EXPECT_EQ(answers.messages().front().text, kUnknownUser);
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_TRUE(shelltest::Find<QLabel>(Login(), QStringLiteral("lbUser"))->text().isEmpty());
    EXPECT_EQ(program->mainWindow(), nullptr);
    EXPECT_FALSE(program->ended());
    EXPECT_EQ(StationField(QStringLiteral("Used")).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, WrongCodeTest,
                         ::testing::Values(WrongCodeCase{"WrongCode", QStringLiteral("9999")},
                                           WrongCodeCase{"CodeWithExtraCharacter",
                                                         QStringLiteral("4711x")},
                                           WrongCodeCase{"EmptyCode", QString()}),
                         [](const auto &info) { return std::string(info.param.name); });

// Leaving the box with Tab must not run the check, which happens only on continue. So the count
// stays 0 and the text stays in the box.
TEST_F(LoginTest, LeavingTheBoxChecksNothing)
{
    ASSERT_TRUE(Start());
    auto *box = shelltest::Find<QLineEdit>(Login(), QStringLiteral("tbCode"));
    // The window must be shown and active for Tab to move the focus.
    Login()->show();
    QApplication::setActiveWindow(Login());
    TypeCode(QStringLiteral("1234"));
    QTest::keyClick(box, Qt::Key_Tab);

    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    EXPECT_EQ(verifications, 0);
    EXPECT_EQ(box->text(), QStringLiteral("1234"));
}

// Fifty users, user 1 plus users 2 to 50. A right code for user 37 still costs 50 verifications,
// so a match does not end the scan early, and no wait is recorded because no code was wrong.
TEST_F(LoginTest, FiftyUsersAreCheckedInOnePass)
{
    AddUsers(50);
    ASSERT_TRUE(Start()) << answers.Transcript().toStdString();
    TypeCode(QStringLiteral("K37"));
    Continue();

    ASSERT_NE(program->mainWindow(), nullptr) << answers.Transcript().toStdString();
    EXPECT_EQ(context.CurrentUserId, 37);
    EXPECT_EQ(verifications, 50);
    EXPECT_TRUE(waits.empty());
}

struct AttemptsCase {
    const char *name;
    // The last code is expected to log in, and each code before it to give one warning.
    QStringList codes; // typed one after the other, each followed by Continue
    std::vector<int> waits;
    int verifications;
};

class LoginAttemptsTest : public LoginTest, public ::testing::WithParamInterface<AttemptsCase> {};

TEST_P(LoginAttemptsTest, WrongCodesMakeTheNextAttemptWait)
{
    const AttemptsCase &c = GetParam();
    AddUsers(3);
    ASSERT_TRUE(Start());
    for (const QString &code : c.codes) {
        TypeCode(code);
        Continue();
    }
    ASSERT_NE(program->mainWindow(), nullptr) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages().size(), std::size_t(c.codes.size() - 1));
    EXPECT_EQ(waits, c.waits);
    EXPECT_EQ(verifications, c.verifications);
}

// Three users mean three verifications for each checked code. One right code costs 3. Wrong then
// right costs 6, with a wait of 1000 before the second try. Three wrong codes, the lower-case k2
// among them, and then a right one cost 12, with waits of 1000, 2000 and 4000 ahead of tries 2 to
// 4. An empty code is not checked and adds no delay.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginAttemptsTest,
    ::testing::Values(
        AttemptsCase{"RightCodeAtOnce", {QStringLiteral("K2")}, {}, 3},
        AttemptsCase{"WrongThenRight", {QStringLiteral("9999"), QStringLiteral("K2")}, {1000}, 6},
        AttemptsCase{"DelayGrows",
                     {QStringLiteral("9999"), QStringLiteral("k2"), QStringLiteral("K22"),
                      QStringLiteral("K3")},
                     {1000, 2000, 4000},
                     12},
        AttemptsCase{
            "EmptyCodeChecksNothingAndEarnsNoDelay", {QString(), QStringLiteral("K3")}, {}, 3}),
    [](const auto &info) { return std::string(info.param.name); });

// The context's miss counter is shared with other code prompts. Before each checked attempt the
// login waits the delay for the misses so far, and none at zero. Two carried misses give 2000
// ahead of 9999, and three give 4000 ahead of K2. Only the successful login sets the count back to
// 0.
TEST_F(LoginTest, MissesOfOtherChecksCarryIntoTheLoginWhichAloneEndsThem)
{
    AddUsers(3);
    // Two codes missed elsewhere this session, as at a supervisor prompt.
    context.CodeChecks.Missed();
    context.CodeChecks.Missed();
    ASSERT_TRUE(Start());
    for (const char *code : {"9999", "K2"}) {
        TypeCode(QString::fromLatin1(code));
        Continue();
    }
    ASSERT_NE(program->mainWindow(), nullptr) << answers.Transcript().toStdString();
    EXPECT_EQ(waits, (std::vector<int>{2000, 4000}));
    EXPECT_EQ(context.CodeChecks.misses(), 0);
}

// Another connection holds an exclusive transaction. Picking an entry in each of the three combos
// then reads the database, and each pick must give one busy warning without ending the program.
TEST_F(LoginTest, AHeldDatabaseWhileAListIsChosenIsToldAsBusy)
{
    data.db().Execute(QStringLiteral("INSERT INTO Companies (Id, Company) VALUES (1, 'Άλφα')"));
    ASSERT_TRUE(Start()) << answers.Transcript().toStdString();
    auto other = std::make_unique<fixtures::HeldElsewhere>(data.databasePath(),
                                                           QStringLiteral("BEGIN EXCLUSIVE"));
    // Shortens the program connection's wait, so each blocked read fails quickly.
    context.AppDatabase.SetBusyTimeout(50);
    for (const char *name : {"cmbStation", "cmbCompanies", "cmbPayTerms"}) {
        SCOPED_TRACE(name);
        answers.Clear();
        auto *list = shelltest::Find<QComboBox>(Login(), QLatin1String(name));
        ASSERT_GT(list->count(), 0);
        // Emits the signal directly with index 0, as a pick by the user would.
        emit list->activated(0);
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages().front().icon, shell::MessageIcon::Warning);
        EXPECT_EQ(answers.messages().front().text, fixtures::BusyText());
        EXPECT_FALSE(program->ended());
    }
    // Drops the hold before the test ends.
    other.reset();
}

// "Συνέχεια" under another workstation's hold, met at the code's read (an exclusive hold) or at
// the workstation's mark (a writer's): told as busy, the login stays with its code, and the same
// press once the hold is gone logs in.
TEST_F(LoginTest, AHeldDatabaseAtContinueIsToldAsBusyAndTheLoginStays)
{
    // Runs once for each kind of hold, each round with a new Program. The end of the loop resets
    // the program and frees the workstation row for the next round.
    for (const fixtures::Hold hold : {fixtures::Hold::Exclusive, fixtures::Hold::Writer}) {
        SCOPED_TRACE(int(hold));
        answers.Clear();
        ASSERT_TRUE(Start()) << answers.Transcript().toStdString();
        TypeCode(fixtures::kSupervisorCode);
        context.AppDatabase.SetBusyTimeout(50);
        {
            // The hold lives only in this block: the press inside it fails, and the press after it
            // succeeds.
            const fixtures::HeldElsewhere other(data.databasePath(),
                                                fixtures::HoldOf(hold, QStringLiteral("Users")));
            answers.Clear();
            Continue();
            ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
            EXPECT_EQ(answers.messages().front().icon, shell::MessageIcon::Warning);
            EXPECT_EQ(answers.messages().front().text,
                      QStringLiteral("Τα αρχεία του συστήματος χρησιμοποιούνται αυτή τη στιγμή "
                                     "από άλλο σταθμό εργασίας και η είσοδος δεν ολοκληρώθηκε. "
                                     "Δοκιμάστε ξανά σε λίγο."));
            EXPECT_FALSE(program->ended());
            EXPECT_EQ(program->mainWindow(), nullptr);
            // The typed code survives the failed press, so the same press can simply be repeated.
            EXPECT_EQ(shelltest::Find<QLineEdit>(Login(), QStringLiteral("tbCode"))->text(),
                      fixtures::kSupervisorCode);
        }
        // Nothing is left half done: the workstation stays free after the failure.
        EXPECT_EQ(StationField(QStringLiteral("Used")).toInt(), 0);
        answers.Clear();
        Continue();
        ASSERT_NE(program->mainWindow(), nullptr) << answers.Transcript().toStdString();
        EXPECT_EQ(StationField(QStringLiteral("Used")).toInt(), -1);
        program.reset();
        data.db().Execute(QStringLiteral("UPDATE Stations SET Used = 0"));
    }
}

// The login window's lists read under another workstation's hold: told as busy with the question
// whether to read them again; a Yes once the hold is gone fills the window and the program goes
// on, a No ends it at the clerk's word.
TEST_F(LoginTest, AHeldDatabaseAtTheLoadAsksToTryAgain)
{
    ASSERT_TRUE(Start()) << answers.Transcript().toStdString();
    context.AppDatabase.SetBusyTimeout(50);
    for (const shell::Answer answer : {shell::Answer::Yes, shell::Answer::No}) {
        SCOPED_TRACE(answer == shell::Answer::Yes ? "again" : "stop");
        // A second login window is built here, separate from the program's own, so that Load's
        // Yes/No outcome can be seen directly.
        shell::frmInitial login(context, messages, {});
        QSignalSpy ended(&login, &shell::frmInitial::programEnded);
        auto other = std::make_unique<fixtures::HeldElsewhere>(data.databasePath(),
                                                               fixtures::ExclusiveHold());
        answers.Clear();
        // The answerer replies with the case's answer and drops the hold while the question is
        // shown, so a Yes rereads with nothing held.
        answers.Answer(answer);
        answers.WhileShown([&other](const shell::Message &) { other.reset(); });
        // Load returns true only when the reread after Yes succeeds. A No instead emits
        // programEnded once.
        EXPECT_EQ(login.Load(), answer == shell::Answer::Yes);
        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(answers.messages().front().buttons, shell::MessageButtons::YesNo);
        EXPECT_TRUE(answers.messages().front().text.startsWith(QStringLiteral(
            "Τα αρχεία του συστήματος χρησιμοποιούνται αυτή τη στιγμή από άλλο σταθμό εργασίας")))
            << answers.Transcript().toStdString();
        EXPECT_EQ(ended.count(), answer == shell::Answer::Yes ? 0 : 1);
        if (answer == shell::Answer::Yes) {
            EXPECT_GT(shelltest::Find<QComboBox>(&login, QStringLiteral("cmbStation"))->count(), 0);
        }
    }
    EXPECT_FALSE(program->ended());
}

TEST(LoginDelay, GrowsWithEachWrongCodeUpToHalfAMinute)
{
    // The delay doubles from 1000 ms per miss: 1 gives 1000, 2 gives 2000, 3 gives 4000 and 5
    // gives 16000. At 6 the doubling reaches 32000 and is capped at 30000. Zero or negative misses
    // mean no delay.
    const std::pair<int, int> cases[] = {{0, 0},     {1, 1000},  {2, 2000},   {3, 4000},
                                         {5, 16000}, {6, 30000}, {40, 30000}, {-1, 0}};
    for (const auto &[failures, ms] : cases)
        EXPECT_EQ(shell::LoginDelayMs(failures), ms) << failures;
}

TEST_F(LoginTest, NoFreeWorkstationEndsTheProgram)
{
    // With every workstation used, Start fails, the program ends with its database closed, and the
    // no-station warning is shown.
    data.db().Execute(QStringLiteral("UPDATE Stations SET Used = -1"));

    EXPECT_FALSE(Start());
    EXPECT_TRUE(program->ended());
    EXPECT_FALSE(context.AppDatabase.isOpen());
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages().front().icon, MessageIcon::Warning);
    EXPECT_EQ(answers.messages().front().title, QStringLiteral("TarvinoPro"));
    EXPECT_EQ(answers.messages().front().text, kNoStation);
}

TEST_F(LoginTest, EscapeEndsTheProgram)
{
    ASSERT_TRUE(Start());
    // Escape in the code box ends the program with exit code 0, closes the database and leaves the
    // workstation free.
    QTest::keyClick(shelltest::Find<QLineEdit>(Login(), QStringLiteral("tbCode")), Qt::Key_Escape);

    EXPECT_TRUE(program->ended());
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_FALSE(context.AppDatabase.isOpen());
    EXPECT_EQ(StationField(QStringLiteral("Used")).toInt(), 0);
}

TEST_F(LoginTest, NoKeyCombinationFillsInACode)
{
    ASSERT_TRUE(Start());
    auto *box = shelltest::Find<QLineEdit>(Login(), QStringLiteral("tbCode"));
    box->setFocus();
    // A control-alt key press must not put any code in the box. The box keeps its password echo,
    // and no user is set.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);

    EXPECT_NE(box->text(), fixtures::kSupervisorCode);
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    EXPECT_EQ(context.CurrentUserId, 0);
}

TEST_F(LoginTest, FailedUpgradeShowsItsMessageAndEndsWithoutMarkingTheWorkstation)
{
    // An unrecognised version marker in System makes the upgrade fail once the code is accepted:
    // exit code 1, at least one message, no main window, and the workstation is never marked.
    data.db().Execute(QStringLiteral("UPDATE System SET CheckVersion = 'zz'"));
    ASSERT_TRUE(Start());
    TypeCode(fixtures::kSupervisorCode);
    Continue();

    EXPECT_TRUE(program->ended());
    EXPECT_EQ(program->exitCode(), 1);
    EXPECT_EQ(program->mainWindow(), nullptr);
    EXPECT_FALSE(answers.messages().empty());
    EXPECT_EQ(StationField(QStringLiteral("Used")).toInt(), 0);
}

TEST_F(LoginTest, LoginBringsADatabaseAtTheFirstMarkerToTheCurrentOne)
{
    // Closed first, so the file is removed with no open connection to it.
    data.db().Close();
    ASSERT_TRUE(QFile::remove(data.databasePath()));
    {
        db::Database::OpenOptions create;
        create.create = true;
        db::Database base = db::Database::Open(data.databasePath(), create);
        // A newly created base database with only the supervisor added. The login must run the
        // upgrade chain from the program folder up to the current marker, then mark the
        // workstation.
        schema::CreateBaseDatabase(base, fixtures::DataDir());
        base.Execute(
            QStringLiteral("INSERT INTO Users (Id, Code, Description) VALUES (1, ?, ?)"),
            {schema::HashSecurityCode(fixtures::kSupervisorCode), QStringLiteral("Supervisor")});
    }
    ASSERT_TRUE(Start()) << answers.Transcript().toStdString();
    TypeCode(fixtures::kSupervisorCode);
    Continue();

    ASSERT_NE(program->mainWindow(), nullptr) << answers.Transcript().toStdString();
    EXPECT_EQ(
        context.AppDatabase.Scalar(QStringLiteral("SELECT CheckVersion FROM System")).toString(),
        schema::kCurrentMarker);
    EXPECT_EQ(context.AppDatabase
                  .Scalar(QStringLiteral("SELECT Used FROM Stations WHERE Code = ?"),
                          {int(context.StationCode)})
                  .toInt(),
              -1);
}

struct StationCase {
    const char *name;
    std::vector<std::pair<int, bool>> rows; // code, used
    // The workstation code remembered for this machine, if any. chosen is the code expected, none
    // when no row fits.
    std::optional<std::int16_t> machineCode;
    std::optional<int> chosen;
};

class ChooseStationTest : public ::testing::TestWithParam<StationCase> {};

TEST_P(ChooseStationTest, TakesTheMachinesOwnOrTheLowestFreeRow)
{
    std::vector<shell::StationRow> rows;
    for (const auto &[code, used] : GetParam().rows)
        rows.push_back({code * 10, std::int16_t(code), used, std::nullopt, std::nullopt});
    const auto chosen = shell::ChooseStation(rows, GetParam().machineCode);
    ASSERT_EQ(chosen.has_value(), GetParam().chosen.has_value());
    if (chosen) {
        EXPECT_EQ(chosen->code, *GetParam().chosen);
    }
}

// The machine's own code wins even when that row is marked used. A remembered code with no row
// gives none rather than the lowest free row. With no remembered code, the lowest free code is
// taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseStationTest,
    ::testing::Values(
        StationCase{"LowestFree", {{1, true}, {2, false}, {3, false}}, std::nullopt, 2},
        StationCase{"NoneFree", {{1, true}, {2, true}}, std::nullopt, std::nullopt},
        StationCase{"NoRows", {}, std::nullopt, std::nullopt},
        StationCase{"MachinesOwnEvenWhenMarkedUsed", {{1, false}, {2, true}}, 2, 2},
        StationCase{"MachinesOwnMissing", {{1, false}}, 5, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LoginTest, MachinesOwnWorkstationLeftMarkedUsedIsTakenAgain)
{
    // With every workstation used, the machine's remembered code 1 still lets start and login go
    // through.
    data.db().Execute(QStringLiteral("UPDATE Stations SET Used = -1"));
    shelltest::SetMachineValue(QStringLiteral("StationCode"), QStringLiteral("1"));
    ASSERT_TRUE(Start()) << answers.Transcript().toStdString();
    TypeCode(fixtures::kSupervisorCode);
    Continue();

    EXPECT_NE(program->mainWindow(), nullptr) << answers.Transcript().toStdString();
    EXPECT_EQ(context.StationCode, 1);
}

} // namespace
