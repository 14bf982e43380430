// The clerk types into an input, leaves it for another program or for the menu bar and comes
// back: the keys typed next go on where the cursor was. Back from a box of the program, closed by
// a key, they replace the text. Real X events on a desktop of its own; offscreen the same ways
// are played in the shell's and the windows' own tests.
#include "app/program_windows.h"
#include "shell/controls/locale_inputs.h"
#include "shell/main_window.h"
#include "testing/desktop/real_input.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/window_grab.h"

#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

using shelltest::Find;

enum class Away {
    AnotherProgram, // its window in front, then a click on the main window's title bar
    MenuBar,        // Alt, then Esc
    BoxClosedByKey, // a box of the program over the input, closed with Enter
};

struct FocusBackCase {
    const char *name;
    Away away;
    const char *text; // the input's text after "1", the way away and back, and "5"
};

void PrintTo(const FocusBackCase &c, std::ostream *out)
{
    *out << c.name;
}

const FocusBackCase kFocusBack[] = {
    {"FromAnotherProgram", Away::AnotherProgram, "15"},
    {"FromTheMenuBar", Away::MenuBar, "15"},
    {"FromABoxClosedByAKey", Away::BoxClosedByKey, "5"},
};

// The workstations window on a new record, "1" typed into its code (a whole number) by a real
// key.
class FocusBackTest : public shelltest::MdiTest,
                      public ::testing::WithParamInterface<FocusBackCase> {
protected:
    void SetUp() override
    {
        MdiTest::SetUp();
        if (!fixtures::OnRealDesktop())
            GTEST_SKIP() << "another program, the window manager and real keys need a desktop";
        OpenShown(app::AllProgramWindows());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mdi.get()));
        mdi->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mdi.get()));
        // The boxes are real, each with its own event loop.
        messages.SetAnswerer({});
        QWidget *stations = mdi->OpenWindow(QStringLiteral("frmStations"));
        ASSERT_NE(stations, nullptr);
        ASSERT_TRUE(input.Click(Find<QWidget>(stations, QStringLiteral("cmdNew"))));
        code = Find<shell::NumberInput>(stations, QStringLiteral("mhCode"));
        ASSERT_FALSE(code->isReadOnly());
        // The new record puts the focus in the code, its whole text selected.
        ASSERT_TRUE(QTest::qWaitFor([this] { return code->hasFocus(); }));
        ASSERT_TRUE(input.Key(QStringLiteral("1")));
        ASSERT_EQ(code->text(), QStringLiteral("1"));
    }

    void TearDown() override
    {
        messages.SetAnswerer([](const shell::Message &) { return shell::Answer::Yes; });
        if (mdi)
            mdi->CloseAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void GoAwayAndBack(Away away)
    {
        switch (away) {
        case Away::AnotherProgram: {
            fixtures::OtherProgram other;
            ASSERT_TRUE(other.Activate());
            ASSERT_TRUE(QTest::qWaitFor([this] { return !mdi->isActiveWindow(); }));
            ASSERT_TRUE(input.ClickTitleBar(mdi.get())) << "the window manager framed it";
            ASSERT_TRUE(QTest::qWaitForWindowActive(mdi.get()));
            break;
        }
        case Away::MenuBar:
            ASSERT_TRUE(input.Key(QStringLiteral("alt")));
            ASSERT_TRUE(mdi->menuBar()->hasFocus());
            ASSERT_TRUE(input.Key(QStringLiteral("Escape")));
            break;
        case Away::BoxClosedByKey: {
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [this, &closer] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box || !box->isActiveWindow())
                    return;
                closer.stop();
                EXPECT_TRUE(input.Key(QStringLiteral("Return")));
            });
            closer.start(20);
            messages.Warning(QStringLiteral("Σταθμοί Εργασίας"), QStringLiteral("Προσοχή!"));
            ASSERT_FALSE(closer.isActive()) << "the box was closed by the test's Enter";
            ASSERT_TRUE(QTest::qWaitForWindowActive(mdi.get()));
            break;
        }
        }
        ASSERT_TRUE(QTest::qWaitFor([this] { return code->hasFocus(); }));
    }

    shell::NumberInput *code = nullptr;
    fixtures::RealInput input;
};

TEST_P(FocusBackTest, TheNextKeyGoesOnOrReplacesDesktop)
{
    const FocusBackCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(GoAwayAndBack(c.away));
    ASSERT_TRUE(input.Key(QStringLiteral("5")));
    EXPECT_EQ(code->text(), QString::fromLatin1(c.text));
    EXPECT_TRUE(fixtures::GrabScreenIfWanted(QStringLiteral("desktop_focus_back_") +
                                             QString::fromLatin1(c.name)));
}

INSTANTIATE_TEST_SUITE_P(Ways, FocusBackTest, ::testing::ValuesIn(kFocusBack),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
