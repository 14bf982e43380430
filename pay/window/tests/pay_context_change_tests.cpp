/*
 * Runs the pay window inside the real main window, opens each toolbar window (the change dialogs,
 * the calendar, the calculator) and closes it one way, once alone and once beside a second child
 * window. kClosings is combined with a bool to make the cases. SetUp adds a second company, a
 * station and a user so each change dialog has something to switch to. After the close and a flush
 * of deferred deletes, the test checks what the case's flags say survives. It also checks that the
 * menus, the toolbar, the other window and the pay window's filter controls are usable again.
 */
#include "pay_window_fixture.h"

#include "pay/window/windows.h"
#include "schema/tables/security_code.h"
#include "shell/main_window.h"
#include "shell/window_registry.h"
#include "testing/shell/shell_test_support.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <tuple>

namespace {

// A window the main window opens from its toolbar, and one way of closing it.
struct ClosingCase {
    // Prefix of the test name; the instantiation appends "BesideAnother" or "Alone".
    const char *name;
    // Toolbar button id given to mdi.Button; it must be enabled while the pay window is open.
    int button;
    // Object name the opened window is looked up by through mdi.ChildWindow; no window of that
    // name may remain after the close.
    const char *window;
    const char *closedBy; // a button of the window, or "x": the close box of its frame
    bool payKept;         // the change leaves the pay window open
    bool othersKept;      // ... and the other windows
};

// Seventeen rows, each run twice by the bool, so 34 cases. Only CompanyChosen closes the pay
// window, and only PayTermChosen, CompanyChosen and UserChosen also close the other window.
const ClosingCase kClosings[] = {
    {"PayTermChosen", shell::kChangePayTermButton, "frmChangePayTerm", "cmdChange", true, false},
    {"PayTermClosed", shell::kChangePayTermButton, "frmChangePayTerm", "cmdCancel", true, true},
    {"PayTermBox", shell::kChangePayTermButton, "frmChangePayTerm", "x", true, true},
    {"CompanyChosen", shell::kChangeCompanyButton, "frmChangeCompany", "cmdChange", false, false},
    {"CompanyClosed", shell::kChangeCompanyButton, "frmChangeCompany", "cmdCancel", true, true},
    {"CompanyBox", shell::kChangeCompanyButton, "frmChangeCompany", "x", true, true},
    {"DateClosed", shell::kChangeDateButton, "frmChangeDate", "cmdCancel", true, true},
    {"DateBox", shell::kChangeDateButton, "frmChangeDate", "x", true, true},
    {"StationChosen", shell::kChangeStationButton, "frmChangeStation", "cmdChange", true, true},
    {"StationClosed", shell::kChangeStationButton, "frmChangeStation", "cmdCancel", true, true},
    {"StationBox", shell::kChangeStationButton, "frmChangeStation", "x", true, true},
    {"UserChosen", shell::kChangeUserButton, "frmChangeUser", "cmdChange", true, false},
    {"UserClosed", shell::kChangeUserButton, "frmChangeUser", "cmdCancel", true, true},
    {"UserBox", shell::kChangeUserButton, "frmChangeUser", "x", true, true},
    {"CalendarClosed", shell::kCalendarButton, "frmCalendar", "cmdExit", true, true},
    {"CalendarBox", shell::kCalendarButton, "frmCalendar", "x", true, true},
    {"CalculatorBox", shell::kCalcButton, "frmCalculator", "x", true, true},
};

// Only windows named frmChange… are expected to disable the pay frame, the Files menu and the
// other window while open; the calendar and calculator are not checked for that.
bool IsChangeDialog(const ClosingCase &c)
{
    return QString::fromLatin1(c.window).startsWith(QLatin1String("frmChange"));
}

// The MDI frame is the parent widget of a hosted child; null for a null window or a widget not
// hosted in a QMdiSubWindow.
QMdiSubWindow *FrameOf(QWidget *window)
{
    return window ? qobject_cast<QMdiSubWindow *>(window->parentWidget()) : nullptr;
}

// The pay window in its filters, alone or beside another child window; a change dialog, the
// calendar or the calculator opened from the toolbar and closed one way: whatever its opening
// put out of reach comes back.
class PayWindowAfterAChange : public PayWindowTest,
                              public ::testing::WithParamInterface<std::tuple<ClosingCase, bool>> {
protected:
    void SetUp() override
    {
        // Rows the change dialogs can switch to; the user's code is stored hashed, and Close types
        // "2222" to pass it.
        db().Execute(QStringLiteral("INSERT INTO Companies (Company, TaxNo) VALUES "
                                    "('Βήτα Γλώσσες', '099999999')"));
        db().Execute(QStringLiteral("INSERT INTO Stations (Code, Description) VALUES (2, 'Β')"));
        db().Execute(QStringLiteral("INSERT INTO Users (Code, Description) VALUES (?, 'Λογιστής')"),
                     {schema::HashSecurityCode(QStringLiteral("2222"))});
    }

    // Closes the window as the case says, answering what the chosen way asks first.
    void Close(QWidget &window, const ClosingCase &c)
    {
        const QString by = QString::fromLatin1(c.closedBy);
        if (by == QLatin1String("x")) {
            // The frame is closed, as its close box would, rather than the widget inside it.
            FrameOf(&window)->close();
            return;
        }
        auto *button = window.findChild<QPushButton *>(by);
        ASSERT_NE(button, nullptr) << c.closedBy;
        // Changing the user takes two clicks: the first shows the code box, the code of the user
        // added in SetUp is typed, and the click below confirms.
        if (QString::fromLatin1(c.window) == QLatin1String("frmChangeUser") &&
            by == QLatin1String("cmdChange")) {
            button->click(); // the code box shows
            window.findChild<QLineEdit *>(QStringLiteral("tbCode"))
                ->setText(QStringLiteral("2222"));
        }
        button->click();
    }
};

TEST_P(PayWindowAfterAChange, ComesBackWithEveryButton)
{
    const auto &[c, another] = GetParam();
    // A real main window with the pay windows registered, shown and activated so the toolbar and
    // MDI activation behave as in use.
    shell::frmMdi mdi(context, messages, shell::ProgramWindows({paywindow::RegisterPayWindows}));
    mdi.resize(1024, 768);
    mdi.show();
    mdi.Activate();
    // A QPointer, so the test can tell whether the change destroyed the other window.
    QPointer<QMdiSubWindow> other;
    if (another) {
        auto *window = new QWidget;
        window->setObjectName(QStringLiteral("other"));
        other = mdi.AddChildWindow(window);
        other->show();
    }
    QPointer<QWidget> pay = mdi.OpenWindow(QStringLiteral("frmTeachersPay"));
    ASSERT_NE(pay, nullptr);
    // Held apart from pay because each can outlive the other, and both are checked after the
    // close.
    QPointer<QMdiSubWindow> payFrame = FrameOf(pay);
    ASSERT_TRUE(mdi.Button(c.button)->isEnabled());

    mdi.Button(c.button)->trigger();
    // Lets the triggered action open its window before it is looked up.
    QApplication::processEvents();
    QWidget *window = mdi.ChildWindow(QString::fromLatin1(c.window));
    ASSERT_NE(window, nullptr) << answers.Transcript().toStdString();
    if (IsChangeDialog(c)) {
        EXPECT_FALSE(payFrame->isEnabled());
        EXPECT_FALSE(mdi.Menu(QStringLiteral("mnuFiles"))->menuAction()->isEnabled());
        if (other) {
            EXPECT_FALSE(other->isEnabled());
        }
    }
    Close(*window, c);
    QApplication::processEvents();
    // Windows closed with deleteLater are only destroyed here; without this the QPointers would
    // still be set and the kept or closed checks would miss the change.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Neither opening nor closing may show any message.
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    EXPECT_EQ(mdi.ChildWindow(QString::fromLatin1(c.window)), nullptr);
    for (const char *menu : {"mnuFiles", "mnuTools", "mnuWindows"})
        EXPECT_TRUE(mdi.Menu(QString::fromLatin1(menu))->menuAction()->isEnabled()) << menu;
    EXPECT_TRUE(mdi.Toolbar()->isEnabled());
    if (another) {
        // The other window exists after the close exactly when the case keeps others.
        EXPECT_EQ(!other.isNull(), c.othersKept);
        if (other) {
            EXPECT_TRUE(other->isEnabled());
        }
    }
    if (!c.payKept) {
        EXPECT_TRUE(pay.isNull());
        return;
    }
    ASSERT_FALSE(pay.isNull());
    EXPECT_TRUE(payFrame->isEnabled());
    // The pay window is in its filters, so these filter controls must be enabled and visible
    // again.
    for (const char *name : {"cmbOrder", "cmbPause", "cmdContinueSelect", "cmdExitFilters"}) {
        QWidget *control = pay->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(control->isEnabled() && control->isVisibleTo(pay)) << name;
    }
    // "Κλείσιμο" of the filters closes the window.
    pay->findChild<QPushButton *>(QStringLiteral("cmdExitFilters"))->click();
    // Flushes the exit's deferred delete before pay is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pay.isNull());
    // Closes any frame left behind and flushes again, so no window reaches the next case.
    if (payFrame)
        payFrame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

INSTANTIATE_TEST_SUITE_P(Closings, PayWindowAfterAChange,
                         ::testing::Combine(::testing::ValuesIn(kClosings), ::testing::Bool()),
                         [](const auto &info) {
                             // Names such as PayTermChosenAlone or CalculatorBoxBesideAnother.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "BesideAnother" : "Alone");
                         });

} // namespace
