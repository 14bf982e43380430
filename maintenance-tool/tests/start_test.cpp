/*
 * Tests the maintenance program's start and its menu window. A parameterised suite drives
 * tool::Program::Start over stored DBPath values, and over a second copy sharing one lock folder.
 * Each case checks either a clean start with the folder and database file it derived, or exactly
 * one titled message and exit code 1. The session tests start one copy in this process and another
 * in the peer program named by RAVELT_START_PEER, with a different or absent XDG_RUNTIME_DIR,
 * reading the peer's messages up to its "--" line. The menu tests click radio buttons and buttons
 * found by object name and check which labels and panels are shown or enabled.
 */
#include "tool_fixture.h"

#include "maintenance-tool/tool_program.h"
#include "platform/settings/settings.h"
#include "testing/scoped_environment.h"
#include "testing/window_grab.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <optional>

namespace {

using shell::MessageIcon;
using tooltest::Find;

// The text Start shows for a stored value that is absent, blank or begins with '?'; the cases
// expect it with the critical icon.
const QString kMissing = QStringLiteral("Δεν βρέθηκαν τα δεδομένα της εφαρμογής! Παρακαλώ "
                                        "σιγουρευτείτε οτι τρέξατε το πρόγραμμα εγκατάστασης");

// One start: what DBPath holds, whether a first copy already holds the lock, and either the single
// message expected with its icon or, when message is empty, the folder the start should derive.
struct StartCase {
    const char *name;
    std::optional<QString> dbPath; // nothing: no value stored
    bool secondCopy;
    QString message; // "" none
    MessageIcon icon;
    QString dbFolder;
};

class StartTest : public ::testing::TestWithParam<StartCase> {
protected:
    void TearDown() override
    {
        // Each case writes the machine-wide DBPath, so it is removed after every case and cannot
        // leak into the next one.
        settings::Remove(settings::Scope::Machine, QStringLiteral("DBPath"));
    }
};

TEST_P(StartTest, ChecksTheCopyAndTheDatabaseFolder)
{
    const StartCase &c = GetParam();
    // With std::nullopt the value is removed, so Start falls back to its default of "?", which
    // counts as missing.
    if (c.dbPath)
        ASSERT_TRUE(
            settings::SetValue(settings::Scope::Machine, QStringLiteral("DBPath"), *c.dbPath));
    else
        ASSERT_TRUE(settings::Remove(settings::Scope::Machine, QStringLiteral("DBPath")));
    // A fresh lock folder for each case, shared by both copies through options, so only the
    // SecondCopy case can be refused.
    QTemporaryDir locks;
    shell::MessageService messages;
    shell::RecordingAnswerer answers(messages);
    tool::ToolOptions options;
    options.lockFolder = locks.path();
    tool::Program first(messages, options);
    std::optional<tool::Program> second;
    if (c.secondCopy) {
        // The first copy must start and keep its lock; its messages are cleared so the second
        // copy's refusal is the only message checked.
        ASSERT_TRUE(first.Start());
        answers.Clear();
        second.emplace(messages, options);
    }
    tool::Program &program = c.secondCopy ? *second : first;

    const bool started = program.Start();

    // A start succeeds exactly when no message is expected.
    EXPECT_EQ(started, c.message.isEmpty());
    // Only a failed start ends the program at once; a successful one keeps running until its menu
    // closes.
    EXPECT_EQ(program.ended(), !started);
    if (c.message.isEmpty()) {
        EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
        // NoSeparator, OneSeparator and TwoSeparators all expect "/data", so trailing separators
        // must be dropped from the stored value.
        EXPECT_EQ(program.DbFolder(), c.dbFolder);
        ASSERT_NE(program.menu(), nullptr);
        EXPECT_EQ(program.menu()->DbFile(), c.dbFolder + QStringLiteral("/TarvinoPro.db"));
    } else {
        ASSERT_EQ(answers.messages().size(), 1u);
        EXPECT_EQ(answers.messages()[0].text, c.message);
        EXPECT_EQ(answers.messages()[0].icon, c.icon);
        EXPECT_EQ(answers.messages()[0].title, QStringLiteral("Είσοδος στο TarvinoPro"));
        // Every refusal path in Start ends with End(1).
        EXPECT_EQ(program.exitCode(), 1);
    }
}

// The lambda names each instance after its case, e.g.
// Cases/StartTest.ChecksTheCopyAndTheDatabaseFolder/Blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartTest,
    ::testing::Values(
        StartCase{"SecondCopy",
                  QStringLiteral("/data"),
                  true,
                  QStringLiteral("Η εφαρμογή \"τρέχει\" ήδη!"),
                  MessageIcon::Warning,
                  {}},
        StartCase{"NoValue", std::nullopt, false, kMissing, MessageIcon::Critical, {}},
        StartCase{"QuestionMark", QStringLiteral("?"), false, kMissing, MessageIcon::Critical, {}},
        StartCase{
            "QuestionMarkFirst", QStringLiteral("?x"), false, kMissing, MessageIcon::Critical, {}},
        StartCase{"Blank", QStringLiteral("  "), false, kMissing, MessageIcon::Critical, {}},
        StartCase{"OneSeparator",
                  QStringLiteral("/data/"),
                  false,
                  {},
                  MessageIcon::None,
                  QStringLiteral("/data")},
        StartCase{"TwoSeparators",
                  QStringLiteral("/data//"),
                  false,
                  {},
                  MessageIcon::None,
                  QStringLiteral("/data")},
        StartCase{"NoSeparator",
                  QStringLiteral("/data"),
                  false,
                  {},
                  MessageIcon::None,
                  QStringLiteral("/data")}),
    [](const auto &info) { return std::string(info.param.name); });

// Must equal the lock's refusal text, as the SecondCopy case expects it; a refused peer prints it
// as its only line.
const QString kRunning = QStringLiteral("Η εφαρμογή \"τρέχει\" ήδη!");

enum class Which { Payroll, Maintenance };

// A copy of either program in a process of its own, started in another session of the
// account: with the runtime folder `runtime`, or with none (sudo -u, su, a scheduled job).
class OtherSession {
public:
    // Starts the peer at once and collects every line it prints before "--", so messages is
    // complete when the constructor returns.
    OtherSession(Which program, const QString &runtime, bool stay)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // An empty runtime drops XDG_RUNTIME_DIR altogether, as in a session that has none.
        if (runtime.isEmpty())
            environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        else
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        // Where Qt would put its stand-in for a missing runtime folder: removed with the test.
        environment.insert(QStringLiteral("TMPDIR"), temp_.path());
        // Lets the peer's QApplication start without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process_.setProcessEnvironment(environment);
        QStringList args{program == Which::Payroll ? QStringLiteral("ravelt")
                                                   : QStringLiteral("raveltu")};
        if (stay)
            args << QStringLiteral("stay");
        process_.start(QStringLiteral(RAVELT_START_PEER), args);
        // A null line means the peer sent nothing within kWaitMs or closed its output; the loop
        // stops there instead of waiting forever.
        for (QString line = ReadLine(); line != QLatin1String("--"); line = ReadLine()) {
            if (line.isNull()) {
                ADD_FAILURE() << "the copy in the other session did not answer";
                break;
            }
            messages << line;
        }
    }
    ~OtherSession()
    {
        // Closing the peer's input ends a "stay" peer's read loop; a peer that does not finish in
        // time is killed.
        process_.closeWriteChannel();
        if (!process_.waitForFinished(kWaitMs))
            process_.kill();
    }
    OtherSession(const OtherSession &) = delete;
    OtherSession &operator=(const OtherSession &) = delete;

    int Finish()
    {
        EXPECT_TRUE(process_.waitForFinished(kWaitMs));
        // A crash or a kill gives -1, which no case expects; a refused peer exits with 1.
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    void Kill()
    {
        // A kill gives the peer no chance to release its lock, so the next start depends on the
        // system dropping it.
        process_.kill();
        process_.waitForFinished(kWaitMs);
    }

    QStringList messages;

private:
    static constexpr int kWaitMs = 60000; // a bound for a slow machine, not a timing

    QString ReadLine()
    {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(kWaitMs))
                return {};
        // chopped(1) drops the trailing newline; the line is complete because canReadLine was
        // true.
        return QString::fromUtf8(process_.readLine()).chopped(1);
    }

    QTemporaryDir temp_;
    QProcess process_;
};

// Copies of a program started in different sessions of one account on one machine.
class SessionsTest : public tooltest::ToolTest {
protected:
    // This session's copy, with the single-copy lock where the program keeps it.
    bool StartHere(Which program)
    {
        // Earlier messages are cleared so that the transcript printed on failure belongs to this
        // start alone.
        answers.Clear();
        shelltest::SetMachineValue(QStringLiteral("DBPath"), data.databaseFolder());
        if (program == Which::Payroll) {
            shelltest::UseGreekRegionalSettings();
            // No lockFolder is set, so this copy keeps its lock in the program's default folder,
            // as the peer does.
            shell::ProgramOptions options;
            options.openBusyTimeoutMs = 200;
            context = std::make_unique<shell::WorkingContext>();
            payroll = std::make_unique<shell::Program>(*context, messages, options);
            // Success needs the login window as well as a true Start, and the menu for the
            // maintenance program.
            return payroll->Start() && payroll->loginWindow();
        }
        maintenance = std::make_unique<tool::Program>(messages, tool::ToolOptions{});
        return maintenance->Start() && maintenance->menu();
    }
    void EndHere()
    {
        // The payroll program is destroyed before the context it was built over.
        payroll.reset();
        maintenance.reset();
        context.reset();
    }

    std::unique_ptr<shell::WorkingContext> context;
    std::unique_ptr<shell::Program> payroll;
    std::unique_ptr<tool::Program> maintenance;
};

// Every session of the account sees the one lock, whatever its runtime folder: a copy started
// in a desktop session (a private runtime folder) refuses one started where there is none, and
// the other way round.
TEST_F(SessionsTest, ASecondCopyInAnotherSessionOfTheAccountIsRefused)
{
    const struct {
        const char *name;
        Which program;
        bool hereInDesktop; // else: here without a runtime folder, the other in a desktop
    } cases[] = {
        {"PayrollDesktopFirst", Which::Payroll, true},
        {"PayrollDesktopSecond", Which::Payroll, false},
        {"MaintenanceDesktopFirst", Which::Maintenance, true},
        {"MaintenanceDesktopSecond", Which::Maintenance, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir desktop;
        QTemporaryDir temp;
        fixtures::ScopedEnvironment environment;
        // Without a runtime folder, TMPDIR points into the case's own temporary folder, so nothing
        // Qt makes in its place outlives the case.
        if (c.hereInDesktop) {
            environment.Set("XDG_RUNTIME_DIR", desktop.path());
        } else {
            environment.Unset("XDG_RUNTIME_DIR");
            environment.Set("TMPDIR", temp.path());
        }
        // The peer gets the opposite: no runtime folder when this copy has the desktop one, the
        // desktop folder otherwise.
        const QString otherRuntime = c.hereInDesktop ? QString() : desktop.path();
        ASSERT_TRUE(StartHere(c.program)) << answers.Transcript().toStdString();
        {
            // The inner block ends the peer before EndHere releases this copy's lock.
            OtherSession second(c.program, otherRuntime, false);
            EXPECT_EQ(second.messages, QStringList{kRunning});
            EXPECT_EQ(second.Finish(), 1);
        }
        EndHere();
    }
}

// The system drops the lock of a copy that was killed: the next start is not refused.
TEST_F(SessionsTest, TheLockOfAKilledCopyRefusesNothing)
{
    for (const Which program : {Which::Payroll, Which::Maintenance}) {
        SCOPED_TRACE(program == Which::Payroll ? "Payroll" : "Maintenance");
        {
            // A peer with no runtime folder that keeps running, so it holds its lock until killed;
            // the check below confirms it was not refused.
            OtherSession killed(program, QString(), true);
            ASSERT_FALSE(killed.messages.contains(kRunning));
            killed.Kill();
        }
        QTemporaryDir desktop;
        fixtures::ScopedEnvironment environment;
        environment.Set("XDG_RUNTIME_DIR", desktop.path());
        // This start uses a desktop runtime folder, unlike the killed copy, and must not be
        // refused.
        EXPECT_TRUE(StartHere(program)) << answers.Transcript().toStdString();
        EndHere();
    }
}

using MenuTest = tooltest::ToolTest;

TEST_F(MenuTest, EachOptionShowsItsInfoText)
{
    tool::frmInitial &window = Menu();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tarvino Pro - Συντήρηση Βάσης Δεδομένων"));
    // opRebuild is checked when the menu opens.
    EXPECT_TRUE(Find<QRadioButton>(&window, QStringLiteral("opRebuild"))->isChecked());
    const QStringList labels = {QStringLiteral("lbRebuild"), QStringLiteral("lbCompress"),
                                QStringLiteral("lbMapOld_1")};
    const struct {
        const char *option;
        const char *visible; // "" none
    } cases[] = {{"opRebuild", "lbRebuild"},
                 {"opPack", "lbCompress"},
                 {"opMapOld", "lbMapOld_1"},
                 {"opBackup", ""},
                 {"opRestore", ""}};
    // Each click shows only its matching info label; opBackup and opRestore show none, and lbWait
    // stays hidden throughout.
    for (const auto &c : cases) {
        Find<QRadioButton>(&window, QString::fromLatin1(c.option))->click();
        for (const QString &label : labels)
            EXPECT_EQ(!Find<QLabel>(&window, label)->isHidden(), label == QLatin1String(c.visible))
                << c.option << " " << label.toStdString();
        EXPECT_TRUE(Find<QLabel>(&window, QStringLiteral("lbWait"))->isHidden());
    }
}

TEST_F(MenuTest, TheLocatePanelDoesNothingWithoutAFileAndReturnsToTheMenu)
{
    tool::frmInitial &window = Menu();
    auto *menuPanel = Find<QWidget>(&window, QStringLiteral("sspFirst"));
    auto *locatePanel = Find<QWidget>(&window, QStringLiteral("sspMapOld"));
    // Continuing with opMapOld disables the menu panel and enables the locate panel.
    Run(QStringLiteral("opMapOld"));
    EXPECT_TRUE(locatePanel->isEnabled());
    EXPECT_FALSE(menuPanel->isEnabled());

    // With no path chosen, the start button shows nothing and the panel stays open.
    Find<QPushButton>(&window, QStringLiteral("cmdStartMapOld"))->click();
    EXPECT_TRUE(answers.messages().empty());
    EXPECT_TRUE(locatePanel->isEnabled());

    // chosen is still empty here, so the file chooser returns nothing and the path field stays
    // empty.
    Find<QPushButton>(&window, QStringLiteral("cmdMapOld"))->click();
    EXPECT_TRUE(Find<QLineEdit>(&window, QStringLiteral("tbMapOld"))->text().isEmpty());
    // The queued No answers the confirmation that the start button asks next.
    answers.Answer(shell::Answer::No);
    chosen = QStringLiteral("/elsewhere/TarvinoPro.db");
    Find<QPushButton>(&window, QStringLiteral("cmdMapOld"))->click();
    EXPECT_EQ(Find<QLineEdit>(&window, QStringLiteral("tbMapOld"))->text(), chosen);
    Find<QPushButton>(&window, QStringLiteral("cmdStartMapOld"))->click();
    // The confirmation is the only message, and answering No returns to the menu panel.
    EXPECT_EQ(Texts(),
              std::vector<QString>{QStringLiteral("Έναρξη Διαδικασίας! Είσαστε σίγουροι;")});
    EXPECT_FALSE(locatePanel->isEnabled());
    EXPECT_TRUE(menuPanel->isEnabled());
}

TEST_F(MenuTest, ScreenshotOfTheMenuAndTheLocatePanel)
{
    tool::frmInitial &window = Menu();
    // GrabWindow returns false when no screenshot folder is configured, and the test is then
    // skipped.
    if (!fixtures::GrabWindow(&window, QStringLiteral("frmInitial")))
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR not set";
    Find<QRadioButton>(&window, QStringLiteral("opMapOld"))->click();
    EXPECT_TRUE(fixtures::GrabWindow(&window, QStringLiteral("frmInitial-info-locate")));
    Run(QStringLiteral("opMapOld"));
    // A real database path fills the locate field for the last shot.
    chosen = data.databasePath();
    Find<QPushButton>(&window, QStringLiteral("cmdMapOld"))->click();
    EXPECT_TRUE(fixtures::GrabWindow(&window, QStringLiteral("frmInitial-locate")));
}

} // namespace
