/*
 * Tests the guard that turns exceptions from window handlers into message boxes, and the shared
 * wrong-code counter used by the code prompts under test. FailureCases lists one thrower per error
 * kind with the number the common box must show, or null where the busy warning is expected
 * instead. Three tests route these throwers through shell::Guarded, shell::ConnectGuarded and the
 * application's last-resort handler, and each checks the single recorded box with ExpectErrorBox.
 * CodeChecksTest seeds a user with a hashed code and two stations in use, and swaps the waiter for
 * one that records delays. It then checks that releasing stations, the supervisor prompt and the
 * change of user all add to one miss count.
 */
#include "dialog_fixture.h"

#include "common/app_error.h"
#include "platform/db/error.h"
#include "schema/tables/security_code.h"
#include "shell/application.h"
#include "shell/messages/guard.h"
#include "shell/startup/code_checks.h"
#include "shell/startup/login_data.h"
#include "shell/stations/stations_in_use.h"
#include "shell/windows/change_dialogs.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <functional>
#include <stdexcept>

namespace {

using shelltest::DialogTest;
using shelltest::Find;

// One error kind: name feeds SCOPED_TRACE, fail throws it, number is the expected box line.
struct FailureCase {
    const char *name;
    std::function<void()> fail;
    const char *number; // "<number> - <description>" of the box; null: the busy warning
};

const std::vector<FailureCase> &FailureCases()
{
    // A static local, so the vector and its lambdas are built once and the returned reference
    // stays valid in every test. Expected mapping as tested: a General error with number 0 shows
    // as 1, a Busy error (number 5) gives the warning instead of a number, AppError::kOutOfRange
    // shows 9 and a std::runtime_error shows 5.
    static const std::vector<FailureCase> cases = {
        {"a database error without a number of its own",
         [] { throw db::Error(db::Error::Kind::General, 0, QStringLiteral("κάτι")); }, "1 - κάτι"},
        {"a held database",
         [] { throw db::Error(db::Error::Kind::Busy, 5, QStringLiteral("database is locked")); },
         nullptr},
        {"a program error", [] { throw AppError(AppError::kOutOfRange, QStringLiteral("έξω")); },
         "9 - έξω"},
        {"any other error", [] { throw std::runtime_error("άλλο"); }, "5 - άλλο"},
    };
    return cases;
}

// A window of the program as the boxes name it.
struct TestWindow {
    // The object name is the prefix of every box location, "frmTest" in "frmTest_cmdGo_Click", and
    // the title is the title every box must carry.
    TestWindow()
    {
        window.setObjectName(QStringLiteral("frmTest"));
        window.setWindowTitle(QStringLiteral("Δοκιμή"));
    }
    QWidget window;
};

// The whole busy warning, compared for equality in ExpectErrorBox.
const QString kBusyText =
    QStringLiteral("Τα αρχεία του συστήματος χρησιμοποιούνται αυτή τη στιγμή από άλλο σταθμό "
                   "εργασίας και η εργασία δεν ολοκληρώθηκε. Δοκιμάστε ξανά σε λίγο.");

// The common error box with `number`, or, for another workstation's hold (no number), the
// warning that says so: never the box that asks the clerk to call the maker.
void ExpectErrorBox(const shell::RecordingAnswerer &answers, const QString &location,
                    const char *number)
{
    // An ASSERT here ends only this helper; the calling loop goes on to the next case. More than
    // one box, such as a warning followed by a fault box, fails here.
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    const shell::Message &box = answers.messages().front();
    if (!number) {
        EXPECT_EQ(box.icon, shell::MessageIcon::Warning);
        EXPECT_EQ(box.title, QStringLiteral("Δοκιμή"));
        EXPECT_EQ(box.text, kBusyText);
        return;
    }
    EXPECT_EQ(box.icon, shell::MessageIcon::Critical);
    EXPECT_EQ(box.title, QStringLiteral("Δοκιμή"));
    // Location and number are each looked for right after their labels; contains() rather than
    // equality lets the box hold other lines.
    EXPECT_TRUE(box.text.contains(QStringLiteral("Όνομα Αρχείου: ") + location))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("Κωδικός Λάθους: ") + QString::fromUtf8(number)))
        << box.text.toStdString();
}

TEST_F(DialogTest, AGuardedHandlerEndsEveryErrorInTheCommonBox)
{
    TestWindow test;
    for (const FailureCase &c : FailureCases()) {
        SCOPED_TRACE(c.name);
        // Cleared per case, so each case sees only the box its own failure produced.
        answers.Clear();
        // The location joins the window's object name and the handler name with an underscore:
        // "frmTest" and "cmdGo_Click" give "frmTest_cmdGo_Click".
        shell::Guarded(messages, test.window, "cmdGo_Click", c.fail);
        ExpectErrorBox(answers, QStringLiteral("frmTest_cmdGo_Click"), c.number);
    }
}

TEST_F(DialogTest, AConnectedHandlerRunsThroughTheGuard)
{
    TestWindow test;
    // Parented to the window, which deletes it.
    auto *button = new QPushButton(&test.window);
    int runs = 0;
    shell::ConnectGuarded(
        button, &QPushButton::clicked, test.window, messages, "cmdGo_Click", [&runs] {
            ++runs;
            throw db::Error(db::Error::Kind::Busy, 5, QStringLiteral("database is locked"));
        });
    button->click();
    // One run shows the click went through the connection once and the exception did not escape
    // click().
    EXPECT_EQ(runs, 1);
    ExpectErrorBox(answers, QStringLiteral("frmTest_cmdGo_Click"), nullptr);
}

TEST_F(DialogTest, AnErrorThatEscapesASlotReachesTheLastResortBox)
{
    shell::Application *application = shell::Application::Instance();
    ASSERT_NE(application, nullptr);
    // The last-resort handler shows its box through this service; the scope guard detaches it when
    // the test ends, before the fixture's service goes away.
    application->SetMessages(&messages);
    const auto restore = qScopeGuard([application] { application->SetMessages(nullptr); });
    TestWindow test;
    test.window.show();
    for (const FailureCase &c : FailureCases()) {
        SCOPED_TRACE(c.name);
        answers.Clear();
        // A slot run by the event loop, as a queued signal or a shortcut runs it.
        QMetaObject::invokeMethod(&test.window, c.fail, Qt::QueuedConnection);
        // Delivers the queued call; the box must be recorded by the time this returns.
        QCoreApplication::processEvents();
        ExpectErrorBox(answers, QStringLiteral("frmTest_notify"), c.number);
        // The window survives the error and stays shown.
        EXPECT_TRUE(test.window.isVisible());
    }
}

// --- Checks of codes -----------------------------------------------------------------------

class CodeChecksTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Waits are recorded instead of slept, so the tests run at full speed and can compare the
        // exact delays asked for.
        context.CodeChecks.SetWaiter([this](int ms) { waits.push_back(ms); });
        // User 3 with a hashed code and stations 2 and 3 marked in use give the change of user and
        // the station release something to act on.
        db().Execute(QStringLiteral("INSERT INTO Users (Id, Code, Description) VALUES (3, ?, ?)"),
                     {schema::HashSecurityCode(QStringLiteral("abcd")), QStringLiteral("Άννα")});
        db().Execute(QStringLiteral("INSERT INTO Stations (Id, Code, Description, Used) VALUES "
                                    "(2, 2, 'Λογιστήριο', -1), (3, 3, 'Γραμματεία', -1)"));
    }

    // The supervisor prompt of the windows, answered with `code`.
    shell::SupervisorCheck AskSupervisor(const QString &code)
    {
        // The real supervisor prompt is shown with no parent, and the queued answer types the code
        // and accepts.
        answers.Drive([code](QDialog &dialog) {
            Find<QLineEdit>(&dialog, QStringLiteral("txtCode"))->setText(code);
            return int(QDialog::Accepted);
        });
        return shell::CheckSupervisorCode(messages, nullptr, context.AppDatabase,
                                          context.CodeChecks, QStringLiteral("Δοκιμή"),
                                          QStringLiteral("Κωδικός:"));
    }

    // The change is pressed twice, once with the row chosen and once after the code is typed;
    // success is read from CurrentUserId becoming 3, not from the dialog. Returns false if the
    // user is not listed.
    bool ChangeUser(const QString &code)
    {
        shell::frmChangeUser dialog(context, messages, host);
        dialog.show();
        auto *list = Find<QListWidget>(&dialog, QStringLiteral("lstUsers"));
        const QList<QListWidgetItem *> found =
            list->findItems(QStringLiteral("Άννα"), Qt::MatchExactly);
        if (found.isEmpty())
            return false;
        list->setCurrentItem(found.front());
        auto *change = Find<QPushButton>(&dialog, QStringLiteral("cmdChange"));
        change->click();
        Find<QLineEdit>(&dialog, QStringLiteral("tbCode"))->setText(code);
        change->click();
        return context.CurrentUserId == 3;
    }

    int Used(int id)
    {
        // Reads the in-use flag of one station; the seeded stations start at -1.
        return db().Scalar(QStringLiteral("SELECT Used FROM Stations WHERE Id = ?"), {id}).toInt();
    }

    std::vector<int> waits;
};

// Every check of a code, whichever window makes it, waits as the login would after as many wrong
// codes; a right code does not end the waits, only a login does.
TEST_F(CodeChecksTest, EveryPromptWaitsAsTheLoginAfterTheSessionsMisses)
{
    shell::StationInUse second;
    second.id = 2;
    shell::StationInUse third;
    third.id = 3;
    const struct {
        const char *name;
        std::function<bool()> check; // true: the code let its user in
        bool passes;
    } steps[] = {
        {"workstation release, wrong",
         [&] {
             return shell::ClearStationsInUse(db(), {second, third}, context.CodeChecks,
                                              QStringLiteral("9999"));
         },
         false},
        {"supervisor prompt, wrong",
         [&] { return AskSupervisor(QStringLiteral("abcd")) == shell::SupervisorCheck::Passed; },
         false},
        {"change of user, wrong", [&] { return ChangeUser(QStringLiteral("4711")); }, false},
        {"supervisor prompt, right",
         [&] { return AskSupervisor(fixtures::kSupervisorCode) == shell::SupervisorCheck::Passed; },
         true},
        {"workstation release, right",
         [&] {
             return shell::ClearStationsInUse(db(), {second, third}, context.CodeChecks,
                                              fixtures::kSupervisorCode);
         },
         true},
    };
    // Rebuilt alongside the waits: before each step a wait of LoginDelayMs(misses so far) is
    // expected if it is positive. Traced: 0 misses wait nothing, then 1 gives 1000, 2 gives 2000,
    // 3 gives 4000; the right supervisor code leaves misses at 3, so the last step waits 4000
    // again.
    std::vector<int> expected;
    int misses = 0;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(step.check(), step.passes) << answers.Transcript().toStdString();
        if (const int delay = shell::LoginDelayMs(misses); delay > 0)
            expected.push_back(delay);
        if (!step.passes)
            ++misses;
        EXPECT_EQ(waits, expected);
        EXPECT_EQ(context.CodeChecks.misses(), misses);
    }
    EXPECT_EQ(waits, (std::vector<int>{1000, 2000, 4000, 4000}));
    // The release took both rows together.
    EXPECT_EQ(Used(2), 0);
    EXPECT_EQ(Used(3), 0);
    // Reset brings misses to 0, so the next right code waits nothing and the record stays at four
    // waits.
    context.CodeChecks.Reset();
    EXPECT_TRUE(AskSupervisor(fixtures::kSupervisorCode) == shell::SupervisorCheck::Passed);
    EXPECT_EQ(waits.size(), 4u);
}

// A blank code of spaces returns Blank with no box, a wrong one returns Wrong with one box, and
// the right one passes silently; in every case exactly one supervisor dialog is recorded since the
// last Clear.
TEST_F(CodeChecksTest, AWrongOrBlankSupervisorCodeIsToldOrSilent)
{
    const struct {
        const char *name;
        QString code;
        shell::SupervisorCheck result;
        std::size_t boxes;
    } cases[] = {
        {"blank", QStringLiteral("  "), shell::SupervisorCheck::Blank, 0},
        {"wrong", QStringLiteral("4712"), shell::SupervisorCheck::Wrong, 1},
        {"right", fixtures::kSupervisorCode, shell::SupervisorCheck::Passed, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        answers.Clear();
        EXPECT_EQ(AskSupervisor(c.code), c.result);
        ASSERT_EQ(answers.messages().size(), c.boxes);
        EXPECT_EQ(answers.dialogs(), std::vector<QString>{QStringLiteral("frmSupervisorCode")});
        if (c.boxes) {
            EXPECT_EQ(answers.messages().front().text, QStringLiteral("Λανθασμένος κωδικός"));
        }
    }
}

} // namespace
