#include "testing/held_elsewhere.h"
#include "tool_fixture.h"

#include <QLineEdit>
#include <memory>

namespace {

using HeldTest = tooltest::ToolTest;

// Each command of the maintenance menu while another workstation holds the database: a box says
// so, nothing escapes, and the menu stays open on the option the clerk chose.
TEST_F(HeldTest, EveryCommandEndsInABoxAndKeepsTheMenu)
{
    const struct {
        const char *option;
        bool locate; // the locate panel's file and its start, after "Συνέχεια"
    } cases[] = {
        {"opRebuild", false}, {"opPack", false},    {"opMapOld", true},
        {"opBackup", false},  {"opRestore", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        answers.Clear();
        Menu();
        int finished = 0;
        QObject::connect(menu.get(), &QDialog::finished, [&finished] { ++finished; });
        auto other = std::make_unique<fixtures::HeldElsewhere>(data.databasePath(),
                                                               QStringLiteral("BEGIN EXCLUSIVE"));
        for (int i = 0; i < 4; ++i)
            answers.Answer(shell::Answer::Yes);
        try {
            Run(QString::fromLatin1(c.option));
            if (c.locate) {
                chosen = data.databasePath();
                Find<QPushButton>(menu.get(), QStringLiteral("cmdMapOld"))->click();
                Find<QPushButton>(menu.get(), QStringLiteral("cmdStartMapOld"))->click();
            }
        } catch (const std::exception &error) {
            ADD_FAILURE() << "an error escaped the menu: " << error.what();
        }
        other.reset();
        EXPECT_EQ(finished, 0) << answers.Transcript().toStdString();
        EXPECT_TRUE(Find<QRadioButton>(menu.get(), QString::fromLatin1(c.option))->isChecked());
        const bool needsTheDatabase = QLatin1String(c.option) != QLatin1String("opBackup") &&
                                      QLatin1String(c.option) != QLatin1String("opRestore");
        if (needsTheDatabase) {
            ASSERT_FALSE(answers.messages().empty()) << "silence";
            // Told as another workstation's work, never as a fault to report.
            EXPECT_EQ(answers.messages().back().icon, shell::MessageIcon::Warning)
                << answers.Transcript().toStdString();
            EXPECT_TRUE(
                answers.messages().back().text.contains(QStringLiteral("από άλλο σταθμό εργασίας")))
                << answers.Transcript().toStdString();
        }
        if (c.locate) {
            EXPECT_EQ(Find<QLineEdit>(menu.get(), QStringLiteral("tbMapOld"))->text(), chosen);
        }
    }
}

// A hold that cannot be taken fails the test that asked for it with the reason, rather than
// ending the test program.
TEST_F(HeldTest, AHoldThatCannotBeTakenThrowsItsReason)
{
    const QString missing = QDir(data.databaseFolder()).filePath(QStringLiteral("Άλλη.db"));
    const struct {
        const char *name;
        QString path;
        QStringList begin;
        QString reason;
    } cases[] = {
        {"AFileThatIsNotThere", missing, fixtures::WritersHold(), missing},
        {"AStatementTheFileRefuses", data.databasePath(),
         fixtures::ReadersHold(QStringLiteral("NoSuchTable")), QStringLiteral("NoSuchTable")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            fixtures::HeldElsewhere other(c.path, c.begin);
            ADD_FAILURE() << "held";
        } catch (const std::runtime_error &error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(c.reason)) << error.what();
        }
    }
    // Nothing of the failed holds stays on the file.
    const fixtures::HeldElsewhere other(data.databasePath(), QStringLiteral("BEGIN EXCLUSIVE"));
}

} // namespace
