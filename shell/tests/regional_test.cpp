/*
 * Checks the regional-settings gate that Program::Start runs before opening the database. The
 * fixture switches to the machine's own settings and drops DBPath. The first tests expect those
 * settings to mark dates and hours, and check that the update button writes settings that hold at
 * once and survive a fresh read, while Escape ends the program and writes nothing. The
 * parameterized suite feeds symbol sets straight into a context and expects
 * IsWrongRegionalSettings and the window's label marks to agree.
 */
#include "testing/shell/shell_test_support.h"

#include "platform/locale/regional.h"
#include "shell/context/working_context.h"
#include "shell/messages/message_service.h"
#include "shell/startup/login_window.h"
#include "shell/startup/program.h"
#include "shell/windows/regional_window.h"
#include "testing/data_folder_fixture.h"
#include "testing/window_grab.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// True when the named label's text starts with "ERROR [", which is how the window flags a failing
// group.
bool Marked(QWidget *window, const QString &name)
{
    return shelltest::Find<QLabel>(window, name)->text().startsWith(QStringLiteral("ERROR ["));
}

class RegionalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Start must see the machine's settings, not the Greek ones TearDown leaves behind.
        shelltest::UseSystemRegionalSettings();
        // The regional test comes before the database: even a missing folder is not reported.
        shelltest::RemoveMachineValue(QStringLiteral("DBPath"));
        // The lock folder sits in a temporary directory that is removed along with the fixture.
        options.lockFolder = lockDir.path();
    }
    // Runs after every test, including the first, whose button click has already written settings.
    void TearDown() override { shelltest::UseGreekRegionalSettings(); }

    QTemporaryDir lockDir;
    shell::ProgramOptions options;
    shell::WorkingContext context;
    shell::MessageService messages;
    // Declared after messages because members are built in declaration order and the answerer
    // takes messages in its initializer.
    shell::RecordingAnswerer answers{messages};
};

TEST_F(RegionalTest, EnglishLocaleFailsAndTheFixGoesOnToTheLogin)
{
    shell::Program program(context, messages, options);
    // The gate stops the start: only the regional window is shown, with no login window and no
    // open database.
    ASSERT_TRUE(program.Start());
    shell::frmWrongRegionalSettings *window = program.regionalWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(program.loginWindow(), nullptr);
    EXPECT_FALSE(context.AppDatabase.isOpen());
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    // An empty list means no label text is cut off; on failure the clipped texts are printed
    // joined by spaces.
    EXPECT_TRUE(shelltest::ClippedTexts(*window).isEmpty())
        << shelltest::ClippedTexts(*window).join(u' ').toStdString();
    // English: month-first dates and a 12-hour clock; "." and "," differ.
    EXPECT_FALSE(Marked(window, QStringLiteral("lbNumbers_2")));
    EXPECT_TRUE(Marked(window, QStringLiteral("lbDates_0")));
    EXPECT_TRUE(Marked(window, QStringLiteral("lbDates_1")));
    EXPECT_TRUE(Marked(window, QStringLiteral("lbHours_0")));

    // DBPath must point at a real database before the click, because the program goes straight on
    // to open it.
    fixtures::DataFolder data;
    shelltest::SetMachineValue(QStringLiteral("DBPath"), data.databaseFolder());
    shelltest::Find<QPushButton>(window, QStringLiteral("cmdUpdateReg"))->click();
    // Destroys anything the click scheduled for deferred deletion before the window pointers are
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Exactly one message is expected, and it is the success notice.
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages().front().title, QStringLiteral("Tarvino Pro"));
    EXPECT_EQ(answers.messages().front().text,
              QStringLiteral("Η διόρθωση των τοπικών ρυθμίσεων ολοκληρώθηκε επιτυχώς"));
    // The settings hold at once: the same run opens the database and shows the login.
    EXPECT_FALSE(program.ended());
    EXPECT_EQ(program.regionalWindow(), nullptr);
    ASSERT_NE(program.loginWindow(), nullptr);
    EXPECT_TRUE(program.loginWindow()->isVisible());
    EXPECT_TRUE(context.AppDatabase.isOpen());
    EXPECT_EQ(context.DecimalSymbol, QStringLiteral(","));
    // With "," as the decimal symbol and no grouping, 1234.5 prints as "1234,5".
    EXPECT_EQ(regional::PlainNumberText(1234.5), QStringLiteral("1234,5"));

    // A fresh context read back from the system shows that the settings were written and not only
    // held in memory.
    shell::WorkingContext next;
    shell::ReadLocaleSettings(next);
    EXPECT_FALSE(shell::IsWrongRegionalSettings(next));
    EXPECT_EQ(next.DecimalSymbol, QStringLiteral(","));
    EXPECT_EQ(next.ThousandSymbol, QStringLiteral("."));
}

TEST_F(RegionalTest, Screenshot)
{
    shell::Program program(context, messages, options);
    ASSERT_TRUE(program.Start());
    // GrabWindow returns false when no screenshot folder is configured, and the test is then
    // skipped.
    if (!fixtures::GrabWindow(program.regionalWindow(), QStringLiteral("frmWrongRegionalSettings")))
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR not set";
}

TEST_F(RegionalTest, EscapeClosesWithoutWriting)
{
    shell::Program program(context, messages, options);
    ASSERT_TRUE(program.Start());
    QTest::keyClick(program.regionalWindow(), Qt::Key_Escape);

    // Escape ends the run without a message, and a fresh read still finds the settings wrong.
    EXPECT_TRUE(program.ended());
    EXPECT_TRUE(answers.messages().empty());
    shell::WorkingContext next;
    shell::ReadLocaleSettings(next);
    EXPECT_TRUE(shell::IsWrongRegionalSettings(next));
}

// One row of the table: the symbol set, whether the check should fail, and which label groups
// should carry the error mark.
struct SymbolCase {
    const char *name;
    regional::Symbols symbols; // decimal, thousand, date, time, order, clock
    bool wrong;
    bool numbers, dates, hours; // the groups marked
};

class RegionalCheckTest : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(RegionalCheckTest, FailsAndMarksByTheSameRules)
{
    const SymbolCase &c = GetParam();
    shell::WorkingContext context;
    // Copies each symbol into the context field by field, the form both the check and the window
    // read.
    context.DecimalSymbol = c.symbols.decimalSymbol;
    context.ThousandSymbol = c.symbols.thousandSymbol;
    context.DateSymbol = c.symbols.dateSymbol;
    context.TimeSymbol = c.symbols.timeSymbol;
    context.LongDateOrder = c.symbols.longDateOrder;
    context.TimeFormat24 = c.symbols.timeFormat24;
    EXPECT_EQ(shell::IsWrongRegionalSettings(context), c.wrong);

    shell::MessageService messages;
    shell::frmWrongRegionalSettings window(context, messages);
    // There are four number labels and two each for dates and hours, and every label in a group
    // must share the group's mark.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Marked(&window, QStringLiteral("lbNumbers_%1").arg(i)), c.numbers);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Marked(&window, QStringLiteral("lbDates_%1").arg(i)), c.dates);
        EXPECT_EQ(Marked(&window, QStringLiteral("lbHours_%1").arg(i)), c.hours);
    }
}

// Builds Symbols from UTF-8 literals in the order decimal, thousand, date, time, order, clock.
regional::Symbols S(const char *decimal, const char *thousand, const char *date, const char *time,
                    const char *order, const char *clock)
{
    return {QString::fromUtf8(decimal), QString::fromUtf8(thousand), QString::fromUtf8(date),
            QString::fromUtf8(time),    QString::fromUtf8(order),    QString::fromUtf8(clock)};
}

// The Greek row passes. Each other row changes one symbol from it and expects exactly one group to
// be marked, and the parameter name becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegionalCheckTest,
    ::testing::Values(
        SymbolCase{"Greek", S(",", ".", "/", ":", "1", "1"), false, false, false, false},
        SymbolCase{"SameDecimalAndGrouping", S(",", ",", "/", ":", "1", "1"), true, true, false,
                   false},
        SymbolCase{"DashDates", S(",", ".", "-", ":", "1", "1"), true, false, true, false},
        SymbolCase{"MonthFirst", S(",", ".", "/", ":", "0", "1"), true, false, true, false},
        SymbolCase{"TwelveHours", S(",", ".", "/", ":", "1", "0"), true, false, false, true},
        SymbolCase{"DotTimes", S(",", ".", "/", ".", "1", "1"), true, false, false, true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
