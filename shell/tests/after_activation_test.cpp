#include "shell/after_activation.h"

#include <QApplication>
#include <QCursor>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

namespace {

using shell::ActivatedBy;

// What comes to the window, one step a letter: 'P' the window made active among the program's
// windows, 'W' made active by the window system, 'p' a press of the left button, 'r' its
// release, 'k' a key, 'm' a move of the pointer, 'e' a move told of while the pointer stays
// where it is (so that Qt moves to it again before the next press), 'h' another workstation's
// hold from now on stops the reads, 'H' it is gone.
struct InputCase {
    const char *name;
    const char *steps;
    const char *reads; // the reads run after each step
    // The desktop's double-click interval: over at once, or lasting past every step.
    int doubleClickMs = 0;
};

constexpr int kLasting = 60000;

const InputCase kInputs[] = {
    {"AmongTheProgramsWindows", "P", "1"},
    {"AmongThemByAClick", "pPr", "001"},
    {"ByTheWindowSystemWithTheClickThatFollows", "Wpr", "001"},
    {"ByTheWindowSystemThenAKey", "Wk", "01"},
    {"ByTheWindowSystemThenAMove", "Wm", "01"},
    {"ByTheWindowSystemWithAClickWhereQtLastSawNoPointer", "eWpr", "0001"},
    {"ByTheWindowSystemThenADrag", "Wpmr", "0001"},
    {"TwiceBeforeTheClick", "WWpr", "0001"},
    {"ByTheWindowSystemAfterAReadRan", "WkWk", "0112"},
    // Within the double-click interval the click may be the first of two.
    {"AClickWithinTheDoubleClickInterval", "Wprm", "0000", kLasting},
    {"ADoubleClickByTheWindowSystem", "Wprpr", "00001", kLasting},
    {"ADoubleClickAmongThem", "pPrpr", "00001", kLasting},
    {"AKeyAfterTheClick", "Wprk", "0001", kLasting},
    // A read a hold stopped stays due, run again at each input until it goes through.
    {"AReadAHoldStoppedAtEachInputTillItGoesThrough", "hWkkHkk", "0012233"},
    {"AReadAHoldStoppedAfterTheNextClick", "hPHprk", "011122"},
    {"AReadAHoldStoppedAfterTheNextDoubleClick", "hPHprprk", "01111122", kLasting},
};

void PrintTo(const InputCase &c, std::ostream *out)
{
    *out << c.name;
}

class AfterActivation : public ::testing::TestWithParam<InputCase> {};

// A read asked as a window is made active waits for the input that made it active: a click acts
// on what the window showed, and is read again after it, both presses of a double click alike; a
// window made active by the window system (which tells of the activation before the press that
// caused it) waits for the clerk's first input; the move Qt makes up to a press's place is none.
// A read that a hold stopped waits for the next input again.
TEST_P(AfterActivation, ReadsOnceTheInputThatCameWithItIsDone)
{
    QStyleHints *hints = QGuiApplication::styleHints();
    const int doubleClickMs = hints->mouseDoubleClickInterval();
    hints->setMouseDoubleClickInterval(GetParam().doubleClickMs);
    const auto restore = qScopeGuard([&] { hints->setMouseDoubleClickInterval(doubleClickMs); });
    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWindow *handle = window.windowHandle();
    const QPoint at(50, 50);
    QCursor::setPos(window.mapToGlobal(at));
    QTest::mouseMove(handle, at);
    QApplication::processEvents();

    int reads = 0;
    bool held = false;
    QString seen;
    for (const char step : QString::fromLatin1(GetParam().steps).toLatin1()) {
        switch (step) {
        case 'P':
        case 'W':
            shell::ReadAfterActivation(
                window, step == 'P' ? ActivatedBy::Program : ActivatedBy::WindowSystem,
                [&reads, &held] {
                    ++reads;
                    return !held;
                });
            break;
        case 'h':
        case 'H':
            held = step == 'h';
            break;
        case 'p':
            QTest::mousePress(handle, Qt::LeftButton, {}, at);
            break;
        case 'r':
            QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
            break;
        case 'k':
            QTest::keyPress(handle, Qt::Key_Down);
            QTest::keyRelease(handle, Qt::Key_Down);
            break;
        case 'm':
            QTest::mouseMove(handle, at + QPoint(10, 5));
            break;
        case 'e':
            QTest::mouseMove(handle, at + QPoint(30, 20));
            break;
        }
        QApplication::processEvents();
        seen += QString::number(reads);
    }
    EXPECT_EQ(seen, QString::fromLatin1(GetParam().reads));
}

INSTANTIATE_TEST_SUITE_P(Inputs, AfterActivation, ::testing::ValuesIn(kInputs),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
