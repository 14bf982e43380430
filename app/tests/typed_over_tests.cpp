// A click into an input of any window, or the focus given back after a refused value, and the
// keys typed then replace what the input showed, as a Tab and the keys do. Back from another
// program or the menu bar, they go on where the cursor was.
#include "app/program_windows.h"
#include "app/tests/november_school.h"
#include "shell/controls/locale_inputs.h"
#include "shell/startup/login_window.h"
#include "testing/desktop/real_input.h"
#include "testing/shell/mdi_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <functional>

namespace {

using shelltest::Find;

enum class Gesture {
    Click,        // the focus elsewhere, a click at the end of the text
    ClickAndDrag, // the same, the pointer moved with the button down
    RangeBox,     // "45" typed over the days and left: the box, the focus back
    // "1" typed, entered by Tab, then:
    AnotherProgram, // no window of the program active, then the main window again
    MenuBar,        // Alt, then Esc
};

struct TypedOverCase {
    const char *name;
    const char *window;
    const char *input;
    Gesture gesture;
    const char *typed;
    const char *text; // the input's text once typed
};

void PrintTo(const TypedOverCase &c, std::ostream *out)
{
    *out << c.name;
}

const TypedOverCase kTypedOver[] = {
    {"PayDaysClicked", "frmTeachersPay", "mhIKADays", Gesture::Click, "22", "22"},
    {"PayDaysAfterTheRangeBox", "frmTeachersPay", "mhIKADays", Gesture::RangeBox, "22", "22"},
    {"ContractTypeCeilingClicked", "frmRelations", "mhMaxAmntIKA", Gesture::Click, "7", "7"},
    {"BankToolYearClicked", "frmTeachersTools_Bank", "mhYear", Gesture::Click, "7", "7"},
    {"ChangeDateDragged", "frmChangeDate", "mhDate", Gesture::ClickAndDrag, "15112024", "15112024"},
    {"LoginCodeClicked", "frmInitial", "tbCode", Gesture::Click, "K2", "K2"},
    {"StationCodeBackFromAnotherProgram", "frmStations", "mhCode", Gesture::AnotherProgram, "5",
     "15"},
    {"StationCodeBackFromTheMenuBar", "frmStations", "mhCode", Gesture::MenuBar, "5", "15"},
};

// A school of two salaried employees in November 2024, the main window over the program's
// windows.
class TypedOverTest : public shelltest::MdiTest,
                      public ::testing::WithParamInterface<TypedOverCase> {
protected:
    void SetUp() override
    {
        // The window manager's own activations would come between the gestures played here: on
        // a desktop the clerk's clicks are real (typed_ahead_tests).
        if (fixtures::OnRealDesktop())
            GTEST_SKIP() << "gestures played offscreen";
        MdiTest::SetUp();
        WorkInNovember(db(), context);
        OpenShown(app::AllProgramWindows());
    }

    void TearDown() override
    {
        answers.Answer(shell::Answer::Yes);
        if (mdi)
            mdi->CloseAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void Press(QWidget *window, const char *button)
    {
        Find<QAbstractButton>(window, QLatin1String(button))->click();
        QApplication::processEvents();
    }

    // `work` on the window named, open and active as the clerk left it to type.
    void InWindow(const QString &name, const std::function<void(QWidget &)> &work)
    {
        if (name == QLatin1String("frmInitial")) {
            shell::frmInitial login(context, messages, {});
            Activate(login);
            QTest::keyClicks(Find<QLineEdit>(&login, QStringLiteral("tbCode")),
                             QStringLiteral("12"));
            work(login);
            return;
        }
        if (name.startsWith(QLatin1String("frmTeachersTools"))) {
            answers.Drive([&](QDialog &dialog) {
                Activate(dialog);
                work(dialog);
                return int(QDialog::Rejected);
            });
            mdi->OpenWindow(name);
            return;
        }
        QWidget *window = mdi->OpenWindow(name);
        ASSERT_NE(window, nullptr);
        QApplication::processEvents();
        if (name == QLatin1String("frmTeachersPay")) {
            Press(window, "cmdContinueSelect");
            Press(window, "cmdContinue");
        } else if (name == QLatin1String("frmRelations") || name == QLatin1String("frmStations")) {
            Press(window, "cmdNew");
        }
        work(*window);
    }

    static void Activate(QWidget &window)
    {
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void Give(Gesture gesture, QLineEdit *input)
    {
        const QPoint end(input->width() - 6, input->height() / 2);
        if (gesture == Gesture::RangeBox) {
            input->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(input, QStringLiteral("45"));
            answers.Clear();
            QTest::keyClick(input, Qt::Key_Tab);
            QApplication::processEvents();
            ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
            EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Warning);
            return;
        }
        if (gesture == Gesture::AnotherProgram || gesture == Gesture::MenuBar) {
            input->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(input, QStringLiteral("1"));
            ASSERT_EQ(input->text(), QStringLiteral("1"));
            QWidget *window = input->window();
            if (gesture == Gesture::AnotherProgram) {
                QApplication::setActiveWindow(nullptr);
                ASSERT_FALSE(input->hasFocus());
                QApplication::setActiveWindow(window);
                ASSERT_TRUE(QTest::qWaitForWindowActive(window));
                return;
            }
            QTest::keyClick(input, Qt::Key_Alt, Qt::AltModifier);
            auto *bar = window->findChild<QMenuBar *>();
            ASSERT_TRUE(bar && bar->hasFocus());
            QTest::keyClick(bar, Qt::Key_Escape);
            return;
        }
        if (input->hasFocus())
            QTest::keyClick(input, Qt::Key_Tab);
        ASSERT_FALSE(input->hasFocus());
        if (gesture == Gesture::Click) {
            QTest::mouseClick(input, Qt::LeftButton, {}, end);
            return;
        }
        // At a clerk's pace, the pointer moved onto the text while the button is down.
        const QPoint moved(12, end.y());
        QTest::mousePress(input, Qt::LeftButton, {}, end);
        QApplication::processEvents();
        QTest::mouseMove(input, moved);
        QApplication::processEvents();
        QTest::mouseRelease(input, Qt::LeftButton, {}, moved);
    }
};

TEST_P(TypedOverTest, TheKeysReplaceWhatTheInputShowed)
{
    const TypedOverCase &c = GetParam();
    bool reached = false;
    InWindow(QString::fromLatin1(c.window), [&](QWidget &window) {
        auto *input = Find<QLineEdit>(&window, QLatin1String(c.input));
        ASSERT_NE(input, nullptr);
        ASSERT_FALSE(input->isReadOnly());
        ASSERT_NO_FATAL_FAILURE(Give(c.gesture, input));
        ASSERT_TRUE(input->hasFocus());
        QTest::keyClicks(input, QString::fromUtf8(c.typed));
        // A code is shown as dots.
        EXPECT_EQ(input->echoMode() == QLineEdit::Normal ? input->displayText() : input->text(),
                  QString::fromUtf8(c.text));
        // The window goes as a clerk's close leaves it: the focus out of it first.
        input->clearFocus();
        reached = true;
    });
    EXPECT_TRUE(reached) << answers.Transcript().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, TypedOverTest, ::testing::ValuesIn(kTypedOver),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
