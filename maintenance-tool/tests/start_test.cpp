#include "tool_fixture.h"

#include "maintenance-tool/tool_program.h"
#include "platform/settings/settings.h"
#include "testing/window_grab.h"

#include <QLabel>
#include <QLineEdit>
#include <optional>

namespace {

using shell::MessageIcon;
using tooltest::Find;

const QString kMissing = QStringLiteral("Δεν βρέθηκαν τα δεδομένα της εφαρμογής! Παρακαλώ "
                                        "σιγουρευτείτε οτι τρέξατε το πρόγραμμα εγκατάστασης");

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
        settings::Remove(settings::Scope::Machine, QStringLiteral("DBPath"));
    }
};

TEST_P(StartTest, ChecksTheCopyAndTheDatabaseFolder)
{
    const StartCase &c = GetParam();
    if (c.dbPath)
        ASSERT_TRUE(
            settings::SetValue(settings::Scope::Machine, QStringLiteral("DBPath"), *c.dbPath));
    else
        ASSERT_TRUE(settings::Remove(settings::Scope::Machine, QStringLiteral("DBPath")));
    QTemporaryDir locks;
    shell::MessageService messages;
    shell::RecordingAnswerer answers(messages);
    tool::ToolOptions options;
    options.lockFolder = locks.path();
    tool::Program first(messages, options);
    std::optional<tool::Program> second;
    if (c.secondCopy) {
        ASSERT_TRUE(first.Start());
        answers.Clear();
        second.emplace(messages, options);
    }
    tool::Program &program = c.secondCopy ? *second : first;

    const bool started = program.Start();

    EXPECT_EQ(started, c.message.isEmpty());
    EXPECT_EQ(program.ended(), !started);
    if (c.message.isEmpty()) {
        EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
        EXPECT_EQ(program.DbFolder(), c.dbFolder);
        ASSERT_NE(program.menu(), nullptr);
        EXPECT_EQ(program.menu()->DbFile(), c.dbFolder + QStringLiteral("/TarvinoPro.db"));
    } else {
        ASSERT_EQ(answers.messages().size(), 1u);
        EXPECT_EQ(answers.messages()[0].text, c.message);
        EXPECT_EQ(answers.messages()[0].icon, c.icon);
        EXPECT_EQ(answers.messages()[0].title, QStringLiteral("Είσοδος στο TarvinoPro"));
        EXPECT_EQ(program.exitCode(), 1);
    }
}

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

using MenuTest = tooltest::ToolTest;

TEST_F(MenuTest, EachOptionShowsItsInfoText)
{
    tool::frmInitial &window = Menu();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tarvino Pro - Συντήρηση Βάσης Δεδομένων"));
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
    Run(QStringLiteral("opMapOld"));
    EXPECT_TRUE(locatePanel->isEnabled());
    EXPECT_FALSE(menuPanel->isEnabled());

    Find<QPushButton>(&window, QStringLiteral("cmdStartMapOld"))->click();
    EXPECT_TRUE(answers.messages().empty());
    EXPECT_TRUE(locatePanel->isEnabled());

    Find<QPushButton>(&window, QStringLiteral("cmdMapOld"))->click();
    EXPECT_TRUE(Find<QLineEdit>(&window, QStringLiteral("tbMapOld"))->text().isEmpty());
    answers.Answer(shell::Answer::No);
    chosen = QStringLiteral("/elsewhere/TarvinoPro.db");
    Find<QPushButton>(&window, QStringLiteral("cmdMapOld"))->click();
    EXPECT_EQ(Find<QLineEdit>(&window, QStringLiteral("tbMapOld"))->text(), chosen);
    Find<QPushButton>(&window, QStringLiteral("cmdStartMapOld"))->click();
    EXPECT_EQ(Texts(),
              std::vector<QString>{QStringLiteral("Έναρξη Διαδικασίας! Είσαστε σίγουροι;")});
    EXPECT_FALSE(locatePanel->isEnabled());
    EXPECT_TRUE(menuPanel->isEnabled());
}

TEST_F(MenuTest, ScreenshotOfTheMenuAndTheLocatePanel)
{
    tool::frmInitial &window = Menu();
    if (!fixtures::GrabWindow(&window, QStringLiteral("frmInitial")))
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR not set";
    Find<QRadioButton>(&window, QStringLiteral("opMapOld"))->click();
    EXPECT_TRUE(fixtures::GrabWindow(&window, QStringLiteral("frmInitial-info-locate")));
    Run(QStringLiteral("opMapOld"));
    chosen = data.databasePath();
    Find<QPushButton>(&window, QStringLiteral("cmdMapOld"))->click();
    EXPECT_TRUE(fixtures::GrabWindow(&window, QStringLiteral("frmInitial-locate")));
}

} // namespace
