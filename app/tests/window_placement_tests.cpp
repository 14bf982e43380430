// The file tools open where the clerk looks for them: centred on the main window (the bank
// tool) or on the screen (the others), inside the main window's work area. CTest runs these
// offscreen and on a desktop with a window manager; on the desktop, tools/grab-windows.sh keeps
// pictures of the screen.
#include "app/program_windows.h"
#include "shell/window_coordination.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/window_grab.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <utility>

// The windows' names as the results print them.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << text.toStdString();
}

namespace {

// How long a window may take to come up on a machine busy with other tests.
constexpr int kPatience = 30000;

// Whether the window system shows the window, so that the window manager has framed it: it frames
// a window a round of the event loop or more after the program shows it, later still on a loaded
// machine, and tells of frames of 1 x 1 on the way.
bool Framed(const QWidget &window)
{
    return window.windowHandle() && window.windowHandle()->isExposed();
}

// The window's frame as the window system has it now (the widget's own frame geometry is what it
// last heard of it).
QRect FrameOf(const QWidget &window)
{
    return window.geometry().marginsAdded(window.windowHandle()->frameMargins());
}

// Whether the window has the size its layout asks: the layout's requests still waiting are
// served, as the event loop would serve them next, and change nothing.
bool LaidOut(const QWidget &window)
{
    const QSize before = window.size();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return window.size() == before;
}

// Waits until a window stands where the program places it at its final size: framed by the
// window manager, and at the size its layout asks. A window that never does is caught by the
// checks after it.
void AwaitPlaced(const QWidget &window)
{
    (void)QTest::qWaitFor([&] { return LaidOut(window) && (!window.isWindow() || Framed(window)); },
                          kPatience);
}

std::string Where(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

// The main window as the program opens it (maximised), and a tool opened through it.
class ToolOnDesktop : public shelltest::MdiTest {
protected:
    shell::frmMdi &ShowMain()
    {
        shell::frmMdi &main = Open(app::AllProgramWindows());
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main, kPatience));
        // Maximised by the window manager: its frame covers the screen's available area.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return Framed(main) && FrameOf(main) == main.screen()->availableGeometry(); },
            kPatience));
        screen = main.screen()->availableGeometry();
        area = main.geometry().intersected(screen);
        RecordProperty("workArea", Where(area));
        return main;
    }

    // Opens the tool; `work` runs once it is up, active, framed and laid out. False when it never
    // came up.
    bool RunTool(shell::frmMdi &main, const QString &name,
                 const std::function<void(QDialog &)> &work)
    {
        bool shown = false;
        answers.Drive([&](QDialog &dialog) {
            dialog.show();
            shown = QTest::qWaitForWindowActive(&dialog, kPatience);
            AwaitPlaced(dialog);
            if (shown)
                work(dialog);
            return int(QDialog::Rejected);
        });
        main.OpenWindow(name);
        return shown;
    }

    QString PictureName(const QString &what) const
    {
        const QSize size = QGuiApplication::primaryScreen()->geometry().size();
        return QStringLiteral("desktop_%1x%2_%3").arg(size.width()).arg(size.height()).arg(what);
    }

    QRect screen;
    QRect area;
};

struct ToolCase {
    const char *window;
    shell::Opening opening;
};

void PrintTo(const ToolCase &c, std::ostream *out)
{
    *out << c.window;
}

class ToolPlacement : public ToolOnDesktop, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(ToolPlacement, OpensCentredInsideTheMainWindowDesktop)
{
    const ToolCase &c = GetParam();
    shell::frmMdi &main = ShowMain();
    QRect frame;
    ASSERT_TRUE(RunTool(main, QString::fromLatin1(c.window), [&](QDialog &dialog) {
        frame = FrameOf(dialog);
        EXPECT_TRUE(fixtures::GrabScreenIfWanted(PictureName(dialog.objectName())));
    })) << answers.Transcript().toStdString();

    const QRect around = c.opening == shell::Opening::OnScreen ? screen : area;
    const QPoint centred = around.topLeft() + QPoint((around.width() - frame.width()) / 2,
                                                     (around.height() - frame.height()) / 2);
    const QPoint wanted = shell::PlaceDialog(QRect(centred, frame.size()), area, screen);
    RecordProperty("tool", Where(frame));
    SCOPED_TRACE("work area " + Where(area) + ", tool " + Where(frame));
    if (frame.width() <= area.width() && frame.height() <= area.height()) {
        EXPECT_TRUE(area.contains(frame));
    }
    // On a desktop the frame's size is known only once it is mapped: a pixel or two off centre.
    EXPECT_LE((frame.topLeft() - wanted).manhattanLength(), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolPlacement,
    ::testing::Values(ToolCase{"frmTeachersTools_Bank", shell::Opening::OnOwner},
                      ToolCase{"frmTeachersTools_2", shell::Opening::OnScreen},
                      ToolCase{"frmTeachersTools", shell::Opening::OnScreen},
                      ToolCase{"frmTeachersTools_3", shell::Opening::OnScreen}),
    [](const auto &info) { return std::string(info.param.window); });

// Every window of the menus, and the change dialogs, open whole inside the work area: a child
// window's frame inside the area of the child windows, a dialog inside the main window. The
// change dialogs are centred on the screen, moved only as far as needed to lie inside the area.
class MenuWindowPlacement : public ToolOnDesktop, public ::testing::WithParamInterface<QString> {
protected:
    // An employee of company 1 with a contract, for the windows that list them.
    void SetUp() override
    {
        ToolOnDesktop::SetUp();
        db().Execute(QStringLiteral("INSERT INTO Relations (Relation) VALUES ('Μισθωτοί')"));
        const qlonglong relation = db().LastInsertId();
        db().Execute(
            QStringLiteral("INSERT INTO TeachersMaster (SurName, Name, FathersName, TaxNo) "
                           "VALUES ('Αλεξίου', 'Άννα', 'Γεώργιος', '111111111')"));
        const qlonglong employee = db().LastInsertId();
        db().Execute(QStringLiteral("INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, "
                                    "TeachersCompaniesCompanyId) VALUES (?, 1)"),
                     {employee});
        db().Execute(QStringLiteral("INSERT INTO TeachersRelations (MasterId, CompanyId, "
                                    "RelationId, PayWay, StartDate, EnabledRelation) VALUES (?, "
                                    "1, ?, 0, '2024-09-01', -1)"),
                     {employee, relation});
    }
};

const QStringList kChangeDialogs = {
    QStringLiteral("frmChangePayTerm"), QStringLiteral("frmChangeCompany"),
    QStringLiteral("frmChangeUser"), QStringLiteral("frmChangeStation")};

TEST_P(MenuWindowPlacement, OpensWholeInsideTheWorkAreaDesktop)
{
    const QString name = GetParam();
    shell::frmMdi &main = ShowMain();
    // Offscreen the screen is smaller than the smallest a clerk's desktop has.
    const QSize size = QGuiApplication::primaryScreen()->geometry().size();
    if (size.width() < 1024 || size.height() < 768)
        GTEST_SKIP() << "a screen of " << size.width() << "x" << size.height();
    if (app::AllProgramWindows().Mode(name) == shell::WindowMode::Modal) {
        QRect frame;
        ASSERT_TRUE(RunTool(main, name, [&](QDialog &dialog) {
            frame = FrameOf(dialog);
            EXPECT_TRUE(fixtures::GrabScreenIfWanted(PictureName(name)));
        })) << answers.Transcript().toStdString();
        SCOPED_TRACE("work area " + Where(area) + ", dialog " + Where(frame));
        EXPECT_TRUE(area.contains(frame));
        return;
    }
    // These follow the employees window's list, on its current employee.
    if (name == QLatin1String("frmTeachersRelations") ||
        name == QLatin1String("frmTeachersPersonalNotes")) {
        QWidget *employees = main.OpenWindow(QStringLiteral("frmTeachers"));
        ASSERT_NE(employees, nullptr);
        auto *go = employees->findChild<QAbstractButton *>(QStringLiteral("cmdContinueSelect"));
        ASSERT_NE(go, nullptr);
        go->click();
    }
    QPointer<QWidget> window = main.OpenWindow(name);
    ASSERT_FALSE(window.isNull()) << answers.Transcript().toStdString();
    auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    ASSERT_NE(frame, nullptr);
    AwaitPlaced(*window);
    EXPECT_TRUE(fixtures::GrabScreenIfWanted(PictureName(name)));
    const QRect room = frame->mdiArea()->viewport()->rect();
    const QRect placed = frame->geometry();
    SCOPED_TRACE("area " + Where(room) + ", frame " + Where(placed));
    EXPECT_TRUE(room.contains(placed));
    // Nothing of the window is cut off inside its frame.
    EXPECT_TRUE(frame->contentsRect().contains(window->geometry()))
        << "window " << Where(window->geometry()) << " in " << Where(frame->contentsRect());
    EXPECT_TRUE(window->width() >= window->minimumSizeHint().width() &&
                window->height() >= window->minimumSizeHint().height())
        << "window " << window->width() << "x" << window->height() << ", needs "
        << window->minimumSizeHint().width() << "x" << window->minimumSizeHint().height();
    if (!kChangeDialogs.contains(name))
        return;
    const QPoint onScreen = screen.topLeft() + QPoint((screen.width() - placed.width()) / 2,
                                                      (screen.height() - placed.height()) / 2);
    const QPoint centred = frame->mdiArea()->viewport()->mapFromGlobal(onScreen);
    const QPoint wanted = shell::PlaceInside(QRect(centred, placed.size()), room);
    EXPECT_LE((placed.topLeft() - wanted).manhattanLength(), 2)
        << "wanted at " << wanted.x() << "," << wanted.y();
}

INSTANTIATE_TEST_SUITE_P(MainMenu, MenuWindowPlacement,
                         ::testing::ValuesIn(shelltest::kChildWindows + shelltest::kModalWindows),
                         [](const ::testing::TestParamInfo<QString> &info) {
                             return info.param.toStdString();
                         });

// Grown to its largest (Alpha Bank's SEPA file, its notes and serial shown) after it opened, the
// bank tool moves up and left to stay inside the work area.
TEST_F(ToolOnDesktop, TheBankToolGrownStaysInsideDesktop)
{
    shell::frmMdi &main = ShowMain();
    QRect opened;
    QRect grown;
    ASSERT_TRUE(RunTool(main, QStringLiteral("frmTeachersTools_Bank"), [&](QDialog &dialog) {
        opened = FrameOf(dialog);
        for (const auto &[name, position] : {std::pair{"cmbBankCode", 1}, {"cmbBankFileType", 3}}) {
            auto *combo = dialog.findChild<QComboBox *>(QString::fromLatin1(name));
            ASSERT_NE(combo, nullptr) << name;
            combo->setCurrentIndex(position);
            emit combo->activated(position);
        }
        AwaitPlaced(dialog);
        grown = FrameOf(dialog);
        EXPECT_TRUE(fixtures::GrabScreenIfWanted(
            PictureName(QStringLiteral("frmTeachersTools_Bank_Alpha"))));
    })) << answers.Transcript().toStdString();

    RecordProperty("opened", Where(opened));
    RecordProperty("grown", Where(grown));
    SCOPED_TRACE("work area " + Where(area) + ", opened " + Where(opened) + ", grown " +
                 Where(grown));
    ASSERT_GT(grown.height(), opened.height());
    // Offscreen the screen is narrower than the grown tool; the rule's own tests cover that.
    if (grown.width() > area.width() || grown.height() > area.height())
        return;
    EXPECT_TRUE(area.contains(grown));
    // Grown to the right past the area, it moves left exactly that far. Its layout passes through
    // taller sizes on the way, so it may have had to move further up than its last size needs.
    EXPECT_LE(std::abs(grown.x() - std::min(opened.x(), area.right() + 1 - grown.width())), 2);
    EXPECT_LE(grown.y(), opened.y());
}

} // namespace
