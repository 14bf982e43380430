// However a child window became the current one (the windows menu "Παράθυρο", a click on its
// frame, a click from another program straight onto it), the toolbar and the active window's
// name are its own, not those of the window current before it. On a desktop of its own the
// clicks are real, and the other program is a real one.
#include "app/program_windows.h"
#include "shell/main_window.h"
#include "testing/desktop/real_input.h"
#include "testing/shell/mdi_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

namespace {

using shelltest::ShownButtons;

// How the window is made current again.
enum class Way { WindowsMenu, FrameClicked, FromAnotherProgram };

struct CurrentCase {
    const char *name;
    const char *window; // made current again
    const char *other;  // opened after it, current until then
    Way way;
    const char *toolbar; // the window's own, as ShownButtons reads it
};

void PrintTo(const CurrentCase &c, std::ostream *out)
{
    *out << c.name;
}

const CurrentCase kCases[] = {
    {"SystemByMenu", "frmSystem", "frmTeachersPay", Way::WindowsMenu, "........90"},
    {"SystemByClick", "frmSystem", "frmTeachersPay", Way::FrameClicked, "........90"},
    {"FamilyBonusByMenu", "frmFamilyBonus", "frmTeachersPay", Way::WindowsMenu, "........90"},
    {"FamilyBonusByClick", "frmFamilyBonus", "frmTeachersPay", Way::FrameClicked, "........90"},
    {"SalaryScaleByMenu", "frmMKlim", "frmTeachersPay", Way::WindowsMenu, "........90"},
    {"SalaryScaleByClick", "frmMKlim", "frmTeachersPay", Way::FrameClicked, "........90"},
    // The calculator and the calendar leave all but the record buttons as they were.
    {"CalculatorByMenu", "frmCalculator", "frmTypes", Way::WindowsMenu, "...4567890"},
    {"CalculatorByClick", "frmCalculator", "frmTypes", Way::FrameClicked, "...4567890"},
    {"CalendarByMenu", "frmCalendar", "frmTypes", Way::WindowsMenu, "...4567890"},
    {"CalendarByClick", "frmCalendar", "frmTypes", Way::FrameClicked, "...4567890"},
    {"SystemReportsByMenu", "frmSystemReports", "frmTypes", Way::WindowsMenu, "...4567890"},
    {"SystemReportsByClick", "frmSystemReports", "frmTypes", Way::FrameClicked, "...4567890"},
    {"RecordWindowByMenu", "frmTypes", "frmTeachersPay", Way::WindowsMenu, "..34567890"},
    {"RecordWindowByClick", "frmTypes", "frmTeachersPay", Way::FrameClicked, "..34567890"},
    {"PayListByMenu", "frmTeachersPay", "frmSystem", Way::WindowsMenu, "...4567890"},
    {"PayListByClick", "frmTeachersPay", "frmSystem", Way::FrameClicked, "...4567890"},
    {"ReportsByMenu", "frmTeachersReports0", "frmSystem", Way::WindowsMenu, "...4567890"},
    {"ReportsByClick", "frmTeachersReports0", "frmSystem", Way::FrameClicked, "...4567890"},
    {"SystemFromAnotherProgram", "frmSystem", "frmTeachersPay", Way::FromAnotherProgram,
     "........90"},
};

class CurrentWindowTest : public shelltest::MdiTest,
                          public ::testing::WithParamInterface<CurrentCase> {
protected:
    void SetUp() override
    {
        MdiTest::SetUp();
        OpenShown(app::AllProgramWindows());
        if (!fixtures::OnRealDesktop())
            return;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mdi.get()));
        mdi->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mdi.get()));
    }

    void TearDown() override
    {
        if (mdi)
            mdi->CloseAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The entry of `frame` in the windows menu, chosen as the clerk chooses it.
    void ChooseInWindowsMenu(QMdiSubWindow *frame)
    {
        QMenu *menu = mdi->Menu(QStringLiteral("mnuWindows"));
        ASSERT_NE(menu, nullptr);
        menu->popup(mdi->mapToGlobal(QPoint(0, 0)));
        QApplication::processEvents();
        QAction *entry = nullptr;
        for (QAction *action : menu->actions())
            if (action->text().endsWith(QLatin1Char(' ') + frame->windowTitle()))
                entry = action;
        menu->hide();
        ASSERT_NE(entry, nullptr) << frame->windowTitle().toStdString();
        entry->trigger();
    }

    // A click on the title of `frame`, clear of the window in front of it.
    void ClickTitle(QMdiSubWindow *frame, QMdiSubWindow *inFront)
    {
        const int title = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
        inFront->move(inFront->x(), std::max(inFront->y(), frame->y() + title + 4));
        const QPoint at(frame->width() / 2, title / 2);
        if (fixtures::OnRealDesktop())
            ASSERT_TRUE(input_.Click(frame, at));
        else
            QTest::mouseClick(frame, Qt::LeftButton, {}, at);
    }

    fixtures::RealInput input_;
};

TEST_P(CurrentWindowTest, TheCurrentWindowShowsItsOwnToolbarDesktop)
{
    const CurrentCase &c = GetParam();
    if (c.way == Way::FromAnotherProgram && !fixtures::OnRealDesktop())
        GTEST_SKIP() << "another program and the window manager's activation need a desktop";
    const QString name = QString::fromLatin1(c.window);
    QWidget *window = mdi->OpenWindow(name);
    ASSERT_NE(window, nullptr);
    QWidget *other = mdi->OpenWindow(QString::fromLatin1(c.other));
    ASSERT_NE(other, nullptr);
    // Being built, the report window shows some of its labels for a moment as windows of their
    // own; offscreen nothing gives the main window the activation back.
    mdi->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mdi.get()));
    QApplication::processEvents();
    ASSERT_EQ(mdi->ActiveChild(), other);
    ASSERT_NE(ShownButtons(*mdi).toStdString(), c.toolbar) << "the other window's own";
    ASSERT_NE(context.ActiveFormName.toStdString(), c.window);
    auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    auto *otherFrame = qobject_cast<QMdiSubWindow *>(other->parentWidget());

    std::optional<fixtures::OtherProgram> program;
    switch (c.way) {
    case Way::WindowsMenu:
        ASSERT_NO_FATAL_FAILURE(ChooseInWindowsMenu(frame));
        break;
    case Way::FrameClicked:
        ASSERT_NO_FATAL_FAILURE(ClickTitle(frame, otherFrame));
        break;
    case Way::FromAnotherProgram:
        program.emplace();
        ASSERT_TRUE(program->Activate());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !mdi->isActiveWindow(); }));
        ASSERT_NO_FATAL_FAILURE(ClickTitle(frame, otherFrame));
        ASSERT_TRUE(QTest::qWaitForWindowActive(mdi.get()));
        break;
    }
    for (int turn = 0; turn < 10; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    EXPECT_EQ(mdi->ActiveChild(), window);
    EXPECT_EQ(ShownButtons(*mdi).toStdString(), c.toolbar);
    EXPECT_EQ(context.ActiveFormName.toStdString(), c.window);
}

INSTANTIATE_TEST_SUITE_P(Windows, CurrentWindowTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
