/*
 * Tests that the main window opens each shell window from its menu entry or toolbar button, and
 * that closing it leaves the main window usable. Other tests check that find and sort read their
 * columns from the active list window, and that the change dialogs close the windows they make
 * stale and rewrite the company panel. RealShellWindows builds the registry: it starts from
 * shelltest::StandInWindows and adds the shell's own windows. OpenMain adds a ListStandIn under
 * "frmTeachers", then opens, shows and activates the main window and clears answers, so that only
 * what the test itself causes is recorded. Closed windows are deleted later, so ProcessDeletions
 * runs before any check that a child is gone.
 */
#include "testing/shell/mdi_fixture.h"

#include "schema/tables/security_code.h"
#include "shell/window_registry.h"
#include "shell/windows/list_window.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>

namespace {

using shelltest::MdiTest;

// The windows of other subsystems as stand-ins, the shell's own windows for real.
shell::WindowRegistry RealShellWindows()
{
    shell::WindowRegistry registry = shelltest::StandInWindows();
    // RegisterShellWindows adds to the same registry it is given, so the returned registry holds
    // both sets under one object.
    shell::RegisterShellWindows(registry);
    return registry;
}

// An employee window that offers its list to find and sort.
class ListStandIn : public QWidget, public shell::ListWindow {
public:
    // The view is parented to this widget, so Qt deletes it with the window; the model is a member
    // and starts empty.
    explicit ListStandIn(db::Database &database) : database_(database)
    {
        // The object name matches the key OpenMain registers, and the main window's lookups by
        // name go through it.
        setObjectName(QStringLiteral("frmTeachers"));
        grid_ = new QTableView(this);
        grid_->setModel(&model_);
    }
    db::Database &ListDatabase() override { return database_; }
    QTableView *ListGrid() override { return grid_; }
    std::vector<shell::ListColumn> ListColumns() const override
    {
        // One text column: the find dialog lists its Greek caption first, and the sort dialog
        // lists it as "1 - " plus the caption.
        return {{QStringLiteral("Εταιρία"), QStringLiteral("Company"),
                 shell::ListColumn::Kind::Text, true}};
    }
    QString ListRecordSource() const override
    {
        return QStringLiteral("SELECT Company FROM Companies ORDER BY Company");
    }
    // The new record source is ignored, so ListRecordSource keeps returning the fixed query.
    void SetListRecordSource(const QString &) override {}

private:
    // A reference into the fixture's database: the window must not outlive the fixture.
    db::Database &database_;
    QStandardItemModel model_;
    QTableView *grid_ = nullptr;
};

class ShellWindowsTest : public MdiTest {
protected:
    shell::frmMdi &OpenMain()
    {
        shell::WindowRegistry windows = RealShellWindows();
        // The factory captures this, so db() is read each time a window is built, and each call
        // returns a new widget.
        windows.Register(QStringLiteral("frmTeachers"), shell::WindowMode::Child,
                         [this](const shell::WindowRequest &) { return new ListStandIn(db()); });
        shell::frmMdi &window = Open(std::move(windows));
        window.show();
        window.Activate();
        // Anything the opening itself asked or showed is dropped here, so later checks see only
        // what the test triggers.
        answers.Clear();
        return window;
    }

    static void ProcessDeletions()
    {
        // Closed windows wait as DeferredDelete events; sending them here deletes them without an
        // event loop, so ChildWindow can report them as gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// One way of opening a shell window; the name becomes the test's suffix.
struct OpenCase {
    const char *name;
    const char *entry; // a menu entry, or a toolbar button by its key
    const char *window;
    // The button that closes a child window, "close" for its close box; "" for a modal one.
    const char *closer;
};

class OpenFromMainWindowTest : public ShellWindowsTest,
                               public ::testing::WithParamInterface<OpenCase> {};

// Triggers the entry and expects no message. A modal window must show up once in
// answers.dialogs(). A child window must be visible, close through its close box or named button,
// disappear from the main window, and leave the toolbar enabled.
TEST_P(OpenFromMainWindowTest, OpensAndClosesAsAChildOrModalWindow)
{
    const OpenCase &c = GetParam();
    // A second station and a second user exist before the main window opens; the user's Code goes
    // in as a bound parameter.
    db().Execute(QStringLiteral("INSERT INTO Stations (Id, Code, Description) VALUES (2, 2, 'Β')"));
    db().Execute(QStringLiteral("INSERT INTO Users (Id, Code, Description) VALUES (2, ?, 'Β')"),
                 {QStringLiteral("not a hash")});
    shell::frmMdi &window = OpenMain();
    const QString name = QString::fromLatin1(c.window);

    // Menu entries and toolbar buttons are both QAction children found by object name, so one
    // lookup serves both kinds of case.
    QAction *entry = window.findChild<QAction *>(QString::fromLatin1(c.entry));
    ASSERT_NE(entry, nullptr) << c.entry;
    // A disabled action would ignore trigger(), so the test stops here rather than failing later
    // for an unclear reason.
    ASSERT_TRUE(entry->isEnabled()) << c.entry;
    entry->trigger();
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();

    // An empty closer marks a modal window: answers runs it in place of showing it, so the test
    // only checks that exactly that one dialog ran.
    if (QString::fromLatin1(c.closer).isEmpty()) {
        EXPECT_EQ(answers.dialogs(), std::vector<QString>{name});
        return;
    }
    QWidget *child = window.ChildWindow(name);
    ASSERT_NE(child, nullptr) << c.window;
    EXPECT_TRUE(child->isVisible());
    // "close" goes through QWidget::close, as the close box does; any other value names a
    // QPushButton inside the child.
    if (QString::fromLatin1(c.closer) == QLatin1String("close")) {
        child->close();
    } else {
        auto *closer = child->findChild<QPushButton *>(QString::fromLatin1(c.closer));
        ASSERT_NE(closer, nullptr);
        closer->click();
    }
    ProcessDeletions();
    EXPECT_EQ(window.ChildWindow(name), nullptr) << "a closed window leaves the main window";
    // The toolbar must come back enabled once the child that was open has closed.
    EXPECT_TRUE(window.Toolbar()->isEnabled());
}

// Menu entries ending in "_2" and toolbar keys open the same window, so each change window is
// checked both ways; About and the update settings are modal.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenFromMainWindowTest,
    ::testing::Values(OpenCase{"PayTerm", "mnuPayTerms_2", "frmChangePayTerm", "cmdCancel"},
                      OpenCase{"PayTermButton", "ChangePayTerm", "frmChangePayTerm", "cmdCancel"},
                      OpenCase{"Company", "mnuCompanies_2", "frmChangeCompany", "cmdCancel"},
                      OpenCase{"CompanyButton", "ChangeCompany", "frmChangeCompany", "cmdCancel"},
                      OpenCase{"DateButton", "ChangeDate", "frmChangeDate", "cmdCancel"},
                      OpenCase{"User", "mnuUsers_2", "frmChangeUser", "cmdCancel"},
                      OpenCase{"UserButton", "ChangeUser", "frmChangeUser", "cmdCancel"},
                      OpenCase{"Station", "mnuStations_2", "frmChangeStation", "cmdCancel"},
                      OpenCase{"StationButton", "ChangeStation", "frmChangeStation", "cmdCancel"},
                      OpenCase{"Calendar", "Calendar", "frmCalendar", "cmdExit"},
                      OpenCase{"Calculator", "Calc", "frmCalculator", "close"},
                      OpenCase{"Tips", "mnuShowTip", "frmTipOfDay", "cmdClose"},
                      OpenCase{"About", "mnuAbout", "frmAbout", ""},
                      OpenCase{"UpdateSettings", "mnuInternet", "frmAutoUpdate", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// Opens the ListStandIn, gives the toolbar its rights, and lets each of the two dialogs record the
// first item it offers before it is rejected.
TEST_F(ShellWindowsTest, FindAndSortServeTheActiveRecordWindow)
{
    shell::frmMdi &window = OpenMain();
    ASSERT_NE(window.OpenWindow(QStringLiteral("frmTeachers")), nullptr);
    window.SetToolbarForForm(QStringLiteral("frmTeachers"), true);
    QStringList offered;
    // A dialog that has a cmbField_0 records its first field, and one with lstSort records its
    // first list item; Rejected means neither applies anything to the list.
    const auto driver = [&offered](QDialog &dialog) {
        if (auto *fields = dialog.findChild<QComboBox *>(QStringLiteral("cmbField_0")))
            offered << dialog.objectName() + QLatin1Char(':') + fields->itemText(0);
        if (auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lstSort")))
            offered << dialog.objectName() + QLatin1Char(':') + list->item(0)->text();
        return int(QDialog::Rejected);
    };
    // Queued twice, once for the find dialog and once for the sort dialog, which run in that
    // order.
    answers.Drive(driver);
    answers.Drive(driver);

    // kFindButton and kSortButton act on the active child, which must be the list window opened
    // above.
    window.Button(shell::kFindButton)->trigger();
    window.Button(shell::kSortButton)->trigger();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("frmFind:Εταιρία"),
                                    QStringLiteral("frmSort:1 - Εταιρία")}));
}

// A change dialog, the menu entry that opens it, and whether the pay window survives the change.
struct ClosingCase {
    const char *name;
    const char *entry;
    const char *payWindowAfter; // "kept" or "closed"
};

class ChangeClosesWindowsTest : public ShellWindowsTest,
                                public ::testing::WithParamInterface<ClosingCase> {};

// With the pay and companies windows open, a change dialog is triggered and confirmed with
// cmdChange. The companies window always closes, the pay window closes only for a company change,
// and the dialog itself closes. Afterwards the blink timer runs and the toolbar is enabled.
TEST_P(ChangeClosesWindowsTest, TheChangeClosesTheWindowsItMakesStale)
{
    shell::frmMdi &window = OpenMain();
    window.OpenWindow(QStringLiteral("frmTeachersPay"));
    window.OpenWindow(QStringLiteral("frmCompanies"));
    window.MenuEntry(QString::fromLatin1(GetParam().entry))->trigger();
    // The change dialog opens as a child and becomes the active one; answers does not handle it.
    QWidget *dialog = window.ActiveChild();
    ASSERT_NE(dialog, nullptr);
    // The dialog is gone once it has changed: its name is read before.
    const QString name = dialog->objectName();
    ASSERT_TRUE(name.startsWith(QStringLiteral("frmChange")));
    dialog->findChild<QPushButton *>(QStringLiteral("cmdChange"))->click();
    ProcessDeletions();

    EXPECT_EQ(window.ChildWindow(QStringLiteral("frmCompanies")), nullptr);
    // The pay window's presence must match the case: "kept" expects it open, anything else expects
    // it closed.
    EXPECT_EQ(window.ChildWindow(QStringLiteral("frmTeachersPay")) != nullptr,
              QString::fromLatin1(GetParam().payWindowAfter) == QLatin1String("kept"));
    EXPECT_EQ(window.ChildWindow(name), nullptr);
    EXPECT_TRUE(window.BlinkTimer().isActive());
    EXPECT_TRUE(window.Toolbar()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangeClosesWindowsTest,
                         ::testing::Values(ClosingCase{"Company", "mnuCompanies_2", "closed"},
                                           ClosingCase{"PayTerm", "mnuPayTerms_2", "kept"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ShellWindowsTest, ACompanyChangeRewritesItsPanel)
{
    shell::frmMdi &window = OpenMain();
    window.MenuEntry(QStringLiteral("mnuCompanies_2"))->trigger();
    // cmdChange is clicked at once, with no choice made in the dialog.
    window.ActiveChild()->findChild<QPushButton *>(QStringLiteral("cmdChange"))->click();

    // That click lands on company Id 2, the one whose name the panel is expected to show.
    EXPECT_EQ(context.CurrentCompanyId, 2);
    EXPECT_EQ(window.Panel(shell::kCompanyPanel)->text(), QStringLiteral("Βήτα Γλώσσες"));
}

} // namespace
