/*
 * Drives the frmEditConfirm dialog through its widgets, found by object name, and checks its
 * title, that confirming stays disabled until one of the two radio options is picked, which choice
 * InPlace reports, that cancel and closing the window reject it, where it sits, and an optional
 * screenshot. Every test shares one MessageService with a RecordingAnswerer, so any message the
 * dialog raises is recorded and can be checked.
 */
#include "contracts/types/edit_confirm_dialog.h"
#include "shell/messages/message_service.h"
#include "testing/shell/shell_test_support.h"
#include "testing/window_grab.h"

#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using contracts::frmEditConfirm;

class EditConfirmTest : public ::testing::Test {
protected:
    template <typename T> T *Get(const char *name)
    {
        return shelltest::Find<T>(&dialog, QLatin1String(name));
    }

    shell::MessageService messages;
    shell::RecordingAnswerer answers{messages};
    frmEditConfirm dialog{messages};
};

TEST_F(EditConfirmTest, ConfirmingNeedsAChoiceAndGivesIt)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Επιβεβαίωση Τροποποίησης Στοιχείου"));
    EXPECT_FALSE(Get<QRadioButton>("opDel_0")->isChecked());
    EXPECT_FALSE(Get<QRadioButton>("opDel_1")->isChecked());
    EXPECT_FALSE(Get<QPushButton>("cmdAction_0")->isEnabled());
    EXPECT_TRUE(Get<QPushButton>("cmdAction_1")->isEnabled());

    const struct {
        std::vector<const char *> clicks;
        bool inPlace;
    } cases[] = {{{"opDel_0"}, true}, {{"opDel_1"}, false}, {{"opDel_0", "opDel_1"}, false}};
    for (const auto &c : cases) {
        // Reset each round so Accepted can only come from this round's click of cmdAction_0.
        dialog.setResult(QDialog::Rejected);
        for (const char *option : c.clicks)
            Get<QRadioButton>(option)->click();
        EXPECT_TRUE(Get<QPushButton>("cmdAction_0")->isEnabled());
        Get<QPushButton>("cmdAction_0")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.InPlace(), c.inPlace);
    }
    EXPECT_TRUE(answers.messages().empty());
}

TEST_F(EditConfirmTest, CancelAndTheTitleBarCloseRejectIt)
{
    Get<QRadioButton>("opDel_0")->click();
    // Forced to Accepted first so the check shows that cancel itself sets Rejected.
    dialog.setResult(QDialog::Accepted);
    Get<QPushButton>("cmdAction_1")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // The same holds for closing the shown window, as from its title bar.
    dialog.show();
    dialog.setResult(QDialog::Accepted);
    dialog.close();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(EditConfirmTest, ItSitsAboveTheMiddleOfTheMainWindow)
{
    // The left edge centres it: half of 16000 is 8000, less half of 6945 rounded down to 3472; the
    // top, 1770, lies above the centred 3885.
    EXPECT_EQ(frmEditConfirm::Placement(QSize(16000, 12000), QSize(6945, 4230)),
              QPoint(8000 - 3472, 1770));
}

TEST_F(EditConfirmTest, ScreenshotOfTheChoice)
{
    // The skip message names the environment variable that gives the picture's folder.
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR names where the picture goes";
    Get<QRadioButton>("opDel_1")->click();
    EXPECT_TRUE(fixtures::GrabWindow(&dialog, QStringLiteral("frmEditConfirm")));
}

} // namespace
