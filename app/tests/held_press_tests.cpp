// One press of the clerk while another workstation holds the file: its box is the only one,
// whatever window reads again as the box gives the activation back (the pay window current, the
// report window open behind another), and once the hold is gone the same press does its work. On
// a desktop of its own the boxes are real, each running its own event loop, and are closed by
// real clicks, after which the window manager makes the main window active again. However the
// main window comes back, the window current before stays current, its focus where it was. A
// list that a hold kept from being read is read once the hold is gone, and so are the windows
// that follow the employees list when a click on it meets a hold.
#include "app/program_windows.h"
#include "app/tests/november_school.h"
#include "contracts/employees/frm_teachers_relations.h"
#include "shell/window_coordination.h"
#include "testing/desktop/real_input.h"
#include "testing/held_elsewhere.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/window_grab.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStyleHints>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

using shelltest::Find;
using shelltest::ShownButtons;

// Every box the program shows while it lives, counted as it shows and closed with "OK": on a
// desktop of its own by a real click, after which the window system gives the activation back;
// offscreen by the tests' answerer, after which what the window system would do is played.
class BoxesClosed : public QObject {
public:
    BoxesClosed(shell::MessageService &messages, shell::RecordingAnswerer &answers,
                shell::frmMdi &main)
        : messages_(messages), main_(main), real_(fixtures::OnRealDesktop())
    {
        if (real_) {
            messages_.SetAnswerer({});
            qApp->installEventFilter(this);
            connect(&clicker_, &QTimer::timeout, this, [this] { CloseShownBox(); });
            clicker_.start(20);
            return;
        }
        answers.WhileShown([this](const shell::Message &message) {
            texts_ << message.text;
            // A box closed gives the main window the activation back once the press that showed
            // it has ended: every window shown in it hears of it. Boxes that keep coming are
            // stopped after a few.
            if (texts_.size() < 5)
                messages_.AtEventEnd(&main_, [this] {
                    QTimer::singleShot(0, &main_, [this] {
                        QEvent back(QEvent::WindowActivate);
                        QApplication::sendEvent(&main_, &back);
                    });
                });
        });
    }
    ~BoxesClosed() override { qApp->removeEventFilter(this); }

    const QStringList &Texts() const { return texts_; }

    // What the press and the boxes it brought left to run, run: the main window active again,
    // no box up, and what the event loop then runs at once done.
    bool Settled()
    {
        const bool settled = QTest::qWaitFor(
            [this] {
                return !QApplication::activeModalWidget() && (!real_ || main_.isActiveWindow());
            },
            10000);
        for (int turn = 0; turn < 10; ++turn) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        return settled && !QApplication::activeModalWidget();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *box = qobject_cast<QMessageBox *>(watched))
                texts_ << box->text();
        return QObject::eventFilter(watched, event);
    }

private:
    void CloseShownBox()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isActiveWindow() || box == clicked_)
            return;
        clicked_ = box;
        for (QAbstractButton *button : box->buttons())
            if (button->text() == QLatin1String("OK")) {
                input_.Click(button);
                return;
            }
    }

    shell::MessageService &messages_;
    shell::frmMdi &main_;
    const bool real_;
    QStringList texts_;
    QTimer clicker_;
    QPointer<QMessageBox> clicked_;
    fixtures::RealInput input_;
};

struct PressCase {
    const char *name;
    // The windows opened, the last one in front, and what each needs first.
    std::function<void(shell::frmMdi &)> open;
    int button;          // the toolbar button pressed
    const char *opening; // the window it opens once the hold is gone
};

void PrintTo(const PressCase &c, std::ostream *out)
{
    *out << c.name;
}

QWidget *OpenFromMenu(shell::frmMdi &main, const char *entry, const char *window)
{
    main.MenuEntry(QString::fromLatin1(entry))->trigger();
    QApplication::processEvents();
    return main.ChildWindow(QString::fromLatin1(window));
}

const PressCase kPresses[] = {
    {"PayWindowCurrentUserButton",
     [](shell::frmMdi &main) {
         QWidget *pay = OpenFromMenu(main, "mnuPay_2", "frmTeachersPay");
         ASSERT_NE(pay, nullptr);
         Find<QAbstractButton>(pay, QStringLiteral("cmdContinueSelect"))->click();
     },
     shell::kChangeUserButton, "frmChangeUser"},
    {"ReportWindowBehindPayTermButton",
     [](shell::frmMdi &main) {
         ASSERT_NE(OpenFromMenu(main, "mnuReport_0", "frmTeachersReports0"), nullptr);
         ASSERT_NE(OpenFromMenu(main, "mnuPay_0", "frmTeachersLoans"), nullptr);
         ASSERT_EQ(main.ActiveChild(), main.ChildWindow(QStringLiteral("frmTeachersLoans")));
     },
     shell::kChangePayTermButton, "frmChangePayTerm"},
};

// A school of two salaried employees worked on in November 2024; a second user, so that the
// user button opens its dialog.
class HeldFileTest : public shelltest::MdiTest {
protected:
    void SetUp() override
    {
        MdiTest::SetUp();
        const synthetic::SyntheticCompany school = WorkInNovember(db(), context);
        for (const auto &contract : school.contracts)
            masters.push_back(contract.master);
        db().Execute(QStringLiteral("INSERT INTO Users (Code, Description) VALUES ('x', 'Β')"));
        context.CurrentCompanyName = QStringLiteral("Εκπαιδευτήρια Συνθετικά");
        OpenShown(app::AllProgramWindows());
    }

    void TearDown() override
    {
        if (mdi)
            mdi->CloseAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The press as the clerk makes it: a real click on a desktop of its own.
    void Press(int button)
    {
        QWidget *widget = mdi->Toolbar()->widgetForAction(mdi->Button(button));
        ASSERT_NE(widget, nullptr);
        if (fixtures::OnRealDesktop())
            ASSERT_TRUE(input_.Click(widget));
        else
            mdi->Button(button)->trigger();
        QApplication::processEvents();
    }

    // On a desktop of its own, the main window up and active before the first click.
    void Active()
    {
        if (!fixtures::OnRealDesktop())
            return;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mdi.get()));
        mdi->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mdi.get()));
    }

    std::vector<std::int64_t> masters; // the employees'
    fixtures::RealInput input_;
    // Alive until the windows are closed, whatever they ask on the way.
    std::optional<BoxesClosed> boxes;
};

class HeldPressTest : public HeldFileTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(HeldPressTest, OnePressUnderAHoldIsToldOnceAndWorksAfterItDesktop)
{
    const PressCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Active());
    c.open(*mdi);
    QApplication::processEvents();
    answers.Clear();
    boxes.emplace(messages, answers, *mdi);
    // The hold outlasts many short busy waits of the program's own connection.
    db().SetBusyTimeout(100);
    {
        const fixtures::HeldElsewhere other(data.databasePath(), fixtures::ExclusiveHold());
        Press(c.button);
        ASSERT_TRUE(boxes->Settled()) << boxes->Texts().join(QStringLiteral("\n\n")).toStdString();
        ASSERT_EQ(boxes->Texts().size(), 1)
            << boxes->Texts().join(QStringLiteral("\n\n")).toStdString();
        EXPECT_EQ(boxes->Texts().front(), fixtures::BusyText());
        EXPECT_EQ(mdi->ChildWindow(QString::fromLatin1(c.opening)), nullptr);
    }

    // The hold gone, the same press opens its window and tells nothing.
    Press(c.button);
    ASSERT_TRUE(boxes->Settled());
    EXPECT_EQ(boxes->Texts().size(), 1)
        << boxes->Texts().join(QStringLiteral("\n\n")).toStdString();
    QWidget *opened = mdi->ChildWindow(QString::fromLatin1(c.opening));
    ASSERT_NE(opened, nullptr);
    qobject_cast<QMdiSubWindow *>(opened->parentWidget())->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

INSTANTIATE_TEST_SUITE_P(Windows, HeldPressTest, ::testing::ValuesIn(kPresses),
                         [](const auto &info) { return std::string(info.param.name); });

// --- The window in front stays in front -------------------------------------------------------

// How the main window comes back to the clerk: a box closed, a click on its status bar or its
// title bar from another program, or restored from the task bar after it was minimised.
enum class Back { BoxClosed, StatusBarClicked, TitleBarClicked, Restored };

struct ComingBackCase {
    const char *name;
    const char *behind; // the window open behind
    const char *front;  // the window in front
    Back back;
};

void PrintTo(const ComingBackCase &c, std::ostream *out)
{
    *out << c.name;
}

const ComingBackCase kComingBack[] = {
    {"BoxClosedReportsBehindContractTypes", "frmTeachersReports0", "frmRelations", Back::BoxClosed},
    {"StatusBarClickedReportsBehindPayList", "frmTeachersReports0", "frmTeachersPay",
     Back::StatusBarClicked},
    {"TitleBarClickedReportsBehindOccupations", "frmTeachersReports0", "frmTypes",
     Back::TitleBarClicked},
    {"RestoredCalculatorBehindContractTypes", "frmCalculator", "frmRelations", Back::Restored},
};

class ComingBackTest : public HeldFileTest, public ::testing::WithParamInterface<ComingBackCase> {
protected:
    // The one box of a press under another workstation's hold, closed.
    void CloseABox()
    {
        boxes.emplace(messages, answers, *mdi);
        db().SetBusyTimeout(100);
        const fixtures::HeldElsewhere other(data.databasePath(), fixtures::ExclusiveHold());
        Press(shell::kChangePayTermButton);
        ASSERT_TRUE(boxes->Settled()) << boxes->Texts().join(QStringLiteral("\n\n")).toStdString();
        ASSERT_EQ(boxes->Texts().size(), 1)
            << boxes->Texts().join(QStringLiteral("\n\n")).toStdString();
    }

    // Another program made active, then the main window clicked. Offscreen another window of
    // the test's stands in for the program, and the main window is made active again as a
    // click on its status bar makes it.
    void BackFromAnotherProgram(Back back)
    {
        std::optional<fixtures::OtherProgram> program;
        std::optional<QWidget> window;
        if (fixtures::OnRealDesktop()) {
            program.emplace();
            ASSERT_TRUE(program->Activate());
        } else {
            window.emplace();
            window->show();
            window->activateWindow();
        }
        ASSERT_TRUE(QTest::qWaitFor([this] { return !mdi->isActiveWindow(); }));
        if (!fixtures::OnRealDesktop())
            mdi->activateWindow();
        else if (back == Back::StatusBarClicked)
            ASSERT_TRUE(input_.Click(mdi->statusBar()));
        else
            ASSERT_NO_FATAL_FAILURE(ClickTitleBar());
        Settle();
    }

    // The main window minimised by the window manager, then made active from the task bar.
    void Restore()
    {
        const QString window = QString::number(mdi->winId());
        ASSERT_TRUE(Xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), window}));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !mdi->isActiveWindow(); }));
        ASSERT_TRUE(Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}));
        Settle();
    }

    // The main window active again, and what that left to run done.
    void Settle()
    {
        ASSERT_TRUE(QTest::qWaitForWindowActive(mdi.get()));
        for (int turn = 0; turn < 10; ++turn) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // A click on the title bar the window manager drew above the main window.
    void ClickTitleBar()
    {
        const QRect frame = mdi->frameGeometry();
        const int title = mdi->geometry().top() - frame.top();
        ASSERT_GT(title, 0) << "the window manager framed the main window";
        const QPoint at(frame.center().x(), frame.top() + title / 2);
        QStringList click = {QStringLiteral("click"), QStringLiteral("1")};
        if (QCursor::pos() != at)
            click = QStringList{QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                QString::number(at.x()), QString::number(at.y())} +
                    click;
        ASSERT_TRUE(Xdotool(click));
    }

    static bool Xdotool(const QStringList &arguments)
    {
        return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
    }
};

// A window open behind another (the report window, the calculator), the main window comes back
// to the clerk: the window in front stays the current one, with the focus where the clerk left it
// and its own toolbar, so that the keys typed next go where they went before.
TEST_P(ComingBackTest, TheWindowInFrontStaysCurrentWithItsFocusDesktop)
{
    const ComingBackCase &c = GetParam();
    if (!fixtures::OnRealDesktop() && c.back != Back::StatusBarClicked)
        GTEST_SKIP() << "a real box and the window manager's frame and task bar need a desktop";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mdi.get()));
    mdi->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mdi.get()));
    ASSERT_NE(mdi->OpenWindow(QString::fromLatin1(c.behind)), nullptr);
    // Being built, the report window shows some of its labels for a moment as windows of their
    // own; offscreen nothing gives the main window the activation back.
    mdi->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mdi.get()));
    QWidget *front = mdi->OpenWindow(QString::fromLatin1(c.front));
    ASSERT_NE(front, nullptr);
    if (front->objectName() == QLatin1String("frmTeachersPay")) {
        // The list shown and an employee chosen on it: the focus in the list.
        Find<QAbstractButton>(front, QStringLiteral("cmdContinueSelect"))->click();
        auto *list = Find<QTableView>(front, QStringLiteral("tdbg"));
        const QPoint row = list->visualRect(list->model()->index(1, 1)).center();
        if (fixtures::OnRealDesktop())
            ASSERT_TRUE(input_.Click(list->viewport(), row));
        else
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    }
    QApplication::processEvents();
    ASSERT_EQ(mdi->ActiveChild(), front);
    const QPointer<QWidget> focus = QApplication::focusWidget();
    ASSERT_TRUE(focus && front->isAncestorOf(focus));
    const QString toolbar = ShownButtons(*mdi);

    if (c.back == Back::BoxClosed)
        ASSERT_NO_FATAL_FAILURE(CloseABox());
    else if (c.back == Back::Restored)
        ASSERT_NO_FATAL_FAILURE(Restore());
    else
        ASSERT_NO_FATAL_FAILURE(BackFromAnotherProgram(c.back));

    EXPECT_TRUE(fixtures::GrabScreenIfWanted(QStringLiteral("desktop_coming_back_") +
                                             QString::fromLatin1(c.name)));
    EXPECT_EQ(mdi->ActiveChild(), front);
    EXPECT_EQ(QApplication::focusWidget(), focus.data())
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("no focus"));
    EXPECT_EQ(context.ActiveFormName, QString::fromLatin1(c.front));
    EXPECT_EQ(ShownButtons(*mdi), toolbar);
}

INSTANTIATE_TEST_SUITE_P(Cases, ComingBackTest, ::testing::ValuesIn(kComingBack),
                         [](const auto &info) { return std::string(info.param.name); });

// --- A list that a hold kept from being read ------------------------------------------------

// What the clerk does while another workstation holds the file, back at the pay list from another
// program and told of the hold by the one box of that click.
struct HeldListCase {
    const char *name;
    bool pointerMoved; // the pointer moved over the list after the box, the hold lasting
    int holds;         // one after another, another employee renamed before each
};

void PrintTo(const HeldListCase &c, std::ostream *out)
{
    *out << c.name;
}

const HeldListCase kHeldLists[] = {
    {"PointerMovedThenASecondHold", true, 2},
};

class HeldListTest : public HeldFileTest, public ::testing::WithParamInterface<HeldListCase> {
protected:
    static bool Shows(const QTableView *list, const QString &surname)
    {
        for (int row = 0; row < list->model()->rowCount(); ++row)
            if (list->model()->index(row, 1).data().toString() == surname)
                return true;
        return false;
    }

    static QPoint RowPoint(const QTableView *list, int row)
    {
        return list->visualRect(list->model()->index(row, 1)).center();
    }

    // Another workstation renames the employee.
    void Rename(std::int64_t master, const QString &surname)
    {
        db::Database elsewhere = db::Database::Open(data.databasePath());
        elsewhere.Execute(QStringLiteral("UPDATE TeachersMaster SET SurName = ? WHERE ID = ?"),
                          {surname, qlonglong(master)});
    }
};

// The list another workstation changed, a hold keeping it from being read as the clerk comes
// back: read as soon as the hold is gone, at the clerk's next click or shortly without one, each
// hold told once however the read failed meanwhile.
TEST_P(HeldListTest, AListAHoldKeptFromBeingReadIsReadAfterItDesktop)
{
    const HeldListCase &c = GetParam();
    if (!fixtures::OnRealDesktop())
        GTEST_SKIP() << "another program and the window manager's activation need a desktop";
    ASSERT_NO_FATAL_FAILURE(Active());
    QWidget *pay = OpenFromMenu(*mdi, "mnuPay_2", "frmTeachersPay");
    ASSERT_NE(pay, nullptr);
    ASSERT_TRUE(input_.Click(Find<QWidget>(pay, QStringLiteral("cmdContinueSelect"))));
    auto *list = Find<QTableView>(pay, QStringLiteral("tdbg"));
    ASSERT_EQ(list->model()->rowCount(), int(masters.size()));
    boxes.emplace(messages, answers, *mdi);
    db().SetBusyTimeout(100);
    // Each click a gesture of its own: the test's come faster than a clerk's, within the
    // double-click interval of the one before.
    QStyleHints *hints = QGuiApplication::styleHints();
    const int doubleClickMs = hints->mouseDoubleClickInterval();
    hints->setMouseDoubleClickInterval(0);
    const auto restore = qScopeGuard([&] { hints->setMouseDoubleClickInterval(doubleClickMs); });
    const QString renamed[] = {QStringLiteral("Αγγέλου"), QStringLiteral("Βασιλείου")};

    for (int hold = 0; hold < c.holds; ++hold) {
        SCOPED_TRACE(hold);
        fixtures::OtherProgram other;
        ASSERT_TRUE(other.Activate());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !mdi->isActiveWindow(); }));
        Rename(masters[std::size_t(hold)], renamed[hold]);
        {
            const fixtures::HeldElsewhere held(data.databasePath(), fixtures::ExclusiveHold());
            // On the chosen row: a click that moves the choice reads the employee's row.
            const int chosen = list->currentIndex().row();
            ASSERT_TRUE(input_.Click(list->viewport(), RowPoint(list, chosen)));
            ASSERT_TRUE(boxes->Settled());
            if (c.pointerMoved) {
                ASSERT_TRUE(input_.Move(list->viewport(), RowPoint(list, chosen == 0 ? 1 : 0)));
                ASSERT_TRUE(boxes->Settled());
            }
            EXPECT_EQ(boxes->Texts().size(), hold + 1)
                << boxes->Texts().join(QStringLiteral("\n\n")).toStdString();
        }
        if (hold + 1 < c.holds) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return Shows(list, renamed[hold]); }))
                << "read with no input once the hold was gone";
        }
    }
    ASSERT_TRUE(input_.Click(list->viewport(), RowPoint(list, 0)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shows(list, renamed[c.holds - 1]); }))
        << "read after the click";
    ASSERT_TRUE(boxes->Settled());
    EXPECT_EQ(boxes->Texts().size(), c.holds)
        << boxes->Texts().join(QStringLiteral("\n\n")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Holds, HeldListTest, ::testing::ValuesIn(kHeldLists),
                         [](const auto &info) { return std::string(info.param.name); });

// --- The windows that follow the employees list ----------------------------------------------

// How the windows that follow the employees list come to the employee clicked, once the hold is
// gone: with no input from the clerk, or as a click makes each active.
enum class Reached { HoldEnded, MadeActive };

struct FollowCase {
    const char *name;
    Reached reached;
};

void PrintTo(const FollowCase &c, std::ostream *out)
{
    *out << c.name;
}

const FollowCase kFollows[] = {
    {"NoInputAfterTheHold", Reached::HoldEnded},
    {"MadeActiveAfterTheHold", Reached::MadeActive},
};

// The employees window current, its contracts and personal notes windows open behind it; each
// employee with a note of his own.
class FollowersTest : public HeldFileTest, public ::testing::WithParamInterface<FollowCase> {
protected:
    void SetUp() override
    {
        HeldFileTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Active());
        for (const std::int64_t master : masters)
            db().Execute(QStringLiteral("INSERT INTO TeachersRest (MasterId, MasterMemo) "
                                        "VALUES (?, ?)"),
                         {qlonglong(master), Note(master)});
        teachers = OpenFromMenu(*mdi, "mnuTeachers_0", "frmTeachers");
        ASSERT_NE(teachers, nullptr);
        Find<QComboBox>(teachers, QStringLiteral("cmbPause"))->setCurrentIndex(2);
        Find<QAbstractButton>(teachers, QStringLiteral("cmdContinueSelect"))->click();
        contracts = OpenFromMenu(*mdi, "mnuTeachers_1", "frmTeachersRelations");
        notes = OpenFromMenu(*mdi, "mnuTeachers_2", "frmTeachersPersonalNotes");
        ASSERT_NE(contracts, nullptr);
        ASSERT_NE(notes, nullptr);
        // The small notes window moved to the lower right, where some of it stays in sight beside
        // the employees window.
        QWidget *notesFrame = notes->parentWidget();
        const QSize room = mdi->MdiArea()->viewport()->size();
        notesFrame->move(room.width() - notesFrame->width(), room.height() - notesFrame->height());
        mdi->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(teachers->parentWidget()));
        QApplication::processEvents();
        ASSERT_EQ(mdi->ActiveChild(), teachers);
        list = Find<QTableView>(teachers, QStringLiteral("tdbg"));
        ASSERT_EQ(list->model()->rowCount(), int(masters.size()));
    }

    static QString Note(std::int64_t master) { return QStringLiteral("Σημείωση %1").arg(master); }

    // The employee on `row` of the employees list.
    std::int64_t MasterOnRow(int row)
    {
        return db()
            .Scalar(QStringLiteral("SELECT Id FROM TeachersMaster WHERE SurName = ?"),
                    {list->model()->index(row, 1).data().toString()})
            .toInt();
    }

    // What the contracts and the notes window would show of `master`: its heading, and its
    // contract or its note.
    std::string Of(std::int64_t master)
    {
        const QString heading =
            db().Scalar(QStringLiteral("SELECT SurName || ' ' || Name || ' ' || "
                                       "IFNULL(FathersName, '') FROM TeachersMaster WHERE Id = ?"),
                        {qlonglong(master)})
                .toString();
        const QString contract =
            db().Scalar(QStringLiteral("SELECT Id FROM TeachersRelations WHERE MasterId = ?"),
                        {qlonglong(master)})
                .toString();
        return QStringList{heading, contract, heading, Note(master)}
            .join(QStringLiteral(" | "))
            .toStdString();
    }

    // What they show.
    std::string Shown() const
    {
        return QStringList{
            Find<QLabel>(contracts, QStringLiteral("lbGeneral"))->text(),
            QString::number(
                qobject_cast<contracts::frmTeachersRelations *>(contracts.data())->ContractId()),
            Find<QLabel>(notes, QStringLiteral("lbGeneral"))->text(),
            Find<QPlainTextEdit>(notes, QStringLiteral("tbPersonalNotes"))->toPlainText()}
            .join(QStringLiteral(" | "))
            .toStdString();
    }

    // A point of `frame` that no other window covers, where a click reaches it.
    static std::optional<QPoint> Uncovered(QWidget *frame)
    {
        for (int y = frame->height() - 8; y > 0; y -= 8)
            for (int x = frame->width() - 8; x > 0; x -= 8) {
                const QWidget *under = QApplication::widgetAt(frame->mapToGlobal(QPoint(x, y)));
                if (under && (under == frame || frame->isAncestorOf(under)))
                    return QPoint(x, y);
            }
        return std::nullopt;
    }

    void ClickRow(int row)
    {
        const QPoint at = list->visualRect(list->model()->index(row, 1)).center();
        if (fixtures::OnRealDesktop())
            ASSERT_TRUE(input_.Click(list->viewport(), at));
        else
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    QPointer<QWidget> teachers;
    QPointer<QWidget> contracts;
    QPointer<QWidget> notes;
    QTableView *list = nullptr;
};

// A click on another employee while another workstation holds the file: one box, however many
// windows follow the list, the list back on the employee the card shows, and each window shows
// whole the employee it showed, also once the hold is gone (by itself, or as a window is made
// active); a click after the hold takes the other employee.
TEST_P(FollowersTest, AClickOnTheEmployeesListIsToldOnceAndTheListStaysOnTheEmployeeShownDesktop)
{
    const FollowCase &c = GetParam();
    if (c.reached == Reached::MadeActive && !fixtures::OnRealDesktop())
        GTEST_SKIP() << "a click that makes a window active needs a desktop";
    const int from = list->currentIndex().row();
    const int to = from == 0 ? 1 : 0;
    const std::string before = Of(MasterOnRow(from));
    const std::string after = Of(MasterOnRow(to));
    ASSERT_EQ(Shown(), before);
    QStyleHints *hints = QGuiApplication::styleHints();
    const int doubleClickMs = hints->mouseDoubleClickInterval();
    hints->setMouseDoubleClickInterval(0);
    const auto restore = qScopeGuard([&] { hints->setMouseDoubleClickInterval(doubleClickMs); });
    answers.Clear();
    boxes.emplace(messages, answers, *mdi);
    db().SetBusyTimeout(100);
    {
        const fixtures::HeldElsewhere held(data.databasePath(), fixtures::ExclusiveHold());
        ASSERT_NO_FATAL_FAILURE(ClickRow(to));
        ASSERT_TRUE(boxes->Settled()) << boxes->Texts().join(QStringLiteral("\n\n")).toStdString();
        ASSERT_EQ(boxes->Texts().size(), 1)
            << boxes->Texts().join(QStringLiteral("\n\n")).toStdString();
        EXPECT_TRUE(
            boxes->Texts().front().contains(QStringLiteral("η επιλογή Εργαζομένου δεν άλλαξε")))
            << boxes->Texts().front().toStdString();
        EXPECT_EQ(Shown(), before);
        EXPECT_EQ(list->currentIndex().row(), from);
    }

    if (c.reached == Reached::HoldEnded) {
        ASSERT_TRUE(boxes->Settled());
        EXPECT_EQ(Shown(), before);
        ASSERT_NO_FATAL_FAILURE(ClickRow(to));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Shown() == after; })) << Shown();
    } else {
        for (QWidget *window : {notes.data(), contracts.data()}) {
            auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
            const std::optional<QPoint> at = Uncovered(frame);
            ASSERT_TRUE(at) << "some of " << window->objectName().toStdString() << " in sight";
            ASSERT_TRUE(input_.Click(frame, *at));
            ASSERT_TRUE(boxes->Settled());
            ASSERT_EQ(mdi->ActiveChild(), window);
        }
        EXPECT_EQ(Shown(), before);
    }
    ASSERT_TRUE(boxes->Settled());
    EXPECT_EQ(boxes->Texts().size(), 1)
        << boxes->Texts().join(QStringLiteral("\n\n")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Followers, FollowersTest, ::testing::ValuesIn(kFollows),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
