/*
 * Drives the employee reports window through the MDI shell and checks what a user sees: the
 * catalogue tree built from Scripts rows, the filter panel each report opens, print set-ups,
 * opening from main-menu entries, a barred user and the accountant text boxes. SetUp empties
 * Scripts, so each test inserts its own catalogue with AddScript before calling OpenReports.
 * OpenReports opens the shell on its first call and then triggers menu entry mnuReport_0. Helpers
 * find widgets by object name and tree nodes by their text, and imitate clicks by clicking buttons
 * or by emitting the tree's itemClicked signal. Message boxes land in answers, which the tests
 * read or print as a transcript.
 */
#include "platform/report/setups.h"
#include "reports/window/frm_teachers_reports0.h"
#include "reports/window/windows.h"
#include "shell/window_registry.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/window_grab.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

using shelltest::Find;

// Builds on the MDI fixture, whose db(), mdi, context, answers, Open and Bar these tests use.
class ReportWindowTest : public shelltest::MdiTest {
protected:
    // Each test builds the catalogue it needs.
    void SetUp() override
    {
        MdiTest::SetUp();
        db().Execute(QStringLiteral("DELETE FROM Scripts"));
    }

    // Inserts one catalogue row for object Teachers, storing the flags through db::YesNo. The
    // report code is menu × 100 + number, as PickReport computes it, and order fills
    // ScriptOrderNo.
    std::int64_t AddScript(int menu, int number, int order, bool system, const QString &title,
                           bool statistic = false, bool form = false)
    {
        db().Execute(
            QStringLiteral("INSERT INTO Scripts (ScriptObject, ScriptMenu, ScriptNo, "
                           "ScriptOrderNo, ScriptSystem, ScriptTitle, ScriptStatistic, "
                           "ScriptFrm) VALUES ('Teachers', ?, ?, ?, ?, ?, ?, ?)"),
            {menu, number, order, db::YesNo(system), title, db::YesNo(statistic), db::YesNo(form)});
        // The new row's Id is read back as the largest Id, which holds only while nothing else
        // inserts in between.
        return db().Query(QStringLiteral("SELECT MAX(Id) FROM Scripts")).Field(0).toInt();
    }

    reports::frmTeachersReports0 *OpenReports()
    {
        // The shell opens on the first call only; later calls show it again and trigger the menu
        // entry, which reuses an open window, as OpenedFromTheMainWindow checks.
        if (!mdi)
            Open(shell::ProgramWindows({reports::RegisterReportWindows}));
        mdi->show();
        mdi->MenuEntry(QStringLiteral("mnuReport_0"))->trigger();
        return Window();
    }

    // Returns null once no child window of that name exists, as after cmdExit.
    reports::frmTeachersReports0 *Window()
    {
        return qobject_cast<reports::frmTeachersReports0 *>(
            mdi->ChildWindow(QStringLiteral("frmTeachersReports0")));
    }

    // Walks every item, nested ones included, and returns the first whose column-0 text matches,
    // or nullptr.
    static QTreeWidgetItem *Node(QWidget *window, const QString &text)
    {
        auto *tree = Find<QTreeWidget>(window, QStringLiteral("TreeView1"));
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        return nullptr;
    }

    // Makes the node current and then emits itemClicked, as a mouse click would. On a missing node
    // the ASSERT ends only this helper, not the test.
    static void ClickNode(QWidget *window, const QString &text)
    {
        auto *tree = Find<QTreeWidget>(window, QStringLiteral("TreeView1"));
        QTreeWidgetItem *node = Node(window, text);
        ASSERT_NE(node, nullptr) << text.toStdString();
        tree->setCurrentItem(node);
        emit tree->itemClicked(node, 0);
    }

    static void Click(QWidget *window, const QString &name)
    {
        Find<QAbstractButton>(window, name)->click();
    }

    // Opening a report means picking its node and pressing cmdContinue.
    void OpenReport(QWidget *window, const QString &title)
    {
        ClickNode(window, title);
        Click(window, QStringLiteral("cmdContinue"));
    }

    static bool Enabled(QWidget *window, const QString &name)
    {
        return Find<QWidget>(window, name)->isEnabled();
    }
    // isHidden reads the widget's own flag, so the answer holds even when the window itself is not
    // on screen.
    static bool Shown(QWidget *window, const QString &name)
    {
        return !Find<QWidget>(window, name)->isHidden();
    }
};

// Checks what the tree takes from each row: one group per menu, the node keys, and which nodes
// enable continue and edit.
TEST_F(ReportWindowTest, TreeFromTheCatalogueRows)
{
    const std::int64_t payroll = AddScript(5, 4, 1, true, QStringLiteral("Μισθολογική Κατάσταση"));
    const std::int64_t payslip =
        AddScript(7, 10, 1, true, QStringLiteral("Απόδειξη Πληρωμής"), false, true);
    const std::int64_t own = AddScript(7, 0, 2, false, QStringLiteral("Δική μου"), true, true);
    // Menu 1 number −5 gives code 95, below 100, and this row gets no node.
    AddScript(1, -5, 1, false, QStringLiteral("Κάτω του 100"));
    reports::frmTeachersReports0 *window = OpenReports();
    ASSERT_NE(window, nullptr);

    auto *tree = Find<QTreeWidget>(window, QStringLiteral("TreeView1"));
    // Only menus 5 and 7 keep rows, so there are two groups; a group's key is "r" plus its menu.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Μισθοδοσία"));
    EXPECT_EQ(tree->topLevelItem(0)->data(0, Qt::UserRole).toString(), QStringLiteral("r5"));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Έντυπα"));
    EXPECT_EQ(Node(window, QStringLiteral("Κάτω του 100")), nullptr);

    struct Case {
        const char *title;
        QString key;
        bool edit;
    };
    // Node keys are "System" for system rows and "ScriptFrm" for form rows, then r9- and the row
    // Id. Of these three rows, edit is off only for the system form row.
    const Case cases[] = {
        {"Μισθολογική Κατάσταση", QStringLiteral("Systemr9-%1").arg(payroll), true},
        {"Απόδειξη Πληρωμής", QStringLiteral("SystemScriptFrmr9-%1").arg(payslip), false},
        {"Δική μου", QStringLiteral("r9-%1").arg(own), true},
    };
    for (const Case &c : cases) {
        const QString title = QString::fromUtf8(c.title);
        EXPECT_EQ(Node(window, title)->data(0, Qt::UserRole).toString(), c.key);
        ClickNode(window, title);
        EXPECT_TRUE(Enabled(window, QStringLiteral("cmdContinue"))) << c.title;
        EXPECT_EQ(Enabled(window, QStringLiteral("cmdEdit")), c.edit) << c.title;
    }

    // A group offers nothing to continue with, not even by a double click.
    ClickNode(window, QStringLiteral("Έντυπα"));
    EXPECT_FALSE(Enabled(window, QStringLiteral("cmdContinue")));
    // A group node leaves no script chosen.
    EXPECT_EQ(window->wScriptId, 0);
    emit tree->itemDoubleClicked(Node(window, QStringLiteral("Έντυπα")), 0);
    EXPECT_FALSE(Shown(window, QStringLiteral("sspMainFilters")));
}

// Deleting the row between the click and cmdContinue must give one critical message titled like
// the main window. The window stays on the catalogue, with its tree untouched.
TEST_F(ReportWindowTest, RowDeletedAfterLoadingKeepsTheCatalogue)
{
    const std::int64_t id = AddScript(5, 4, 1, true, QStringLiteral("Μισθολογική Κατάσταση"));
    reports::frmTeachersReports0 *window = OpenReports();
    ClickNode(window, QStringLiteral("Μισθολογική Κατάσταση"));
    db().Execute(QStringLiteral("DELETE FROM Scripts WHERE Id = ?"), {id});
    Click(window, QStringLiteral("cmdContinue"));

    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    const shell::Message &box = answers.messages().front();
    EXPECT_EQ(box.icon, shell::MessageIcon::Critical);
    EXPECT_EQ(box.title, mdi->windowTitle());
    EXPECT_EQ(box.text, QStringLiteral("Ανύπαρκτη εκτύπωση! Η εκτύπωση έχει διαγραφεί από "
                                       "κάποιον άλλο Χρήστη!"));
    EXPECT_TRUE(Shown(window, QStringLiteral("sspReports")));
    EXPECT_FALSE(Shown(window, QStringLiteral("sspMainFilters")));
    EXPECT_NE(Node(window, QStringLiteral("Μισθολογική Κατάσταση")), nullptr);
}

// For each report, opening its panel sets the title, the order list, the file button text and
// whether frFMY and cmdEmail show.
TEST_F(ReportWindowTest, OpeningAReportSetsItsPanel)
{
    struct Case {
        int menu, number;
        bool form;
        const char *title;
        QStringList orders;
        const char *file;
        bool fmy, email;
    };
    const QStringList kept = {QStringLiteral("Αλφαβητικά"), QStringLiteral("Ανα Μητρώο")};
    const Case cases[] = {
        {1, 0, false, "Κατάλογος", kept, "Αρχείο", false, false},
        // 404 keeps the list of the report before.
        {4, 4, false, "Κατάσταση Προσωπικού και Ωρών Εργασίας", kept, "XML [Ε4]", false, false},
        {5, 14, false, "Βεβαίωση ΦΜΥ", {QStringLiteral("Αλφαβητικά")}, "Αρχείο", true, false},
        {5, 6, false, "Κατάσταση Πληρωμής",
         kept + QStringList{QStringLiteral("Ανα Σύμβαση"), QStringLiteral("Ανα Τράπεζα")}, "Αρχείο",
         false, false},
        // 710 is a form whatever its row says; other forms are not mailed.
        {7, 10, false, "Απόδειξη Πληρωμής",
         kept + QStringList{QStringLiteral("Ανα Σύμβαση"), QStringLiteral("Ανα Τράπεζα")}, "Αρχείο",
         false, true},
        {7, 0, true, "Σύμβαση Εργασίας", {QStringLiteral("Αλφαβητικά")}, "Αρχείο", false, false},
    };
    // Each row's number also serves as its order.
    for (const Case &c : cases)
        AddScript(c.menu, c.number, c.number, true, QString::fromUtf8(c.title), false, c.form);
    reports::frmTeachersReports0 *window = OpenReports();
    auto *order = Find<QComboBox>(window, QStringLiteral("cmbOrder"));
    for (const Case &c : cases) {
        const QString title = QString::fromUtf8(c.title);
        OpenReport(window, title);
        EXPECT_TRUE(Shown(window, QStringLiteral("sspMainFilters"))) << c.title;
        EXPECT_EQ(Find<QGroupBox>(window, QStringLiteral("sspMainFilters"))->title(), title);
        QStringList entries;
        for (int i = 0; i < order->count(); ++i)
            entries << order->itemText(i);
        EXPECT_EQ(entries, c.orders) << c.title;
        // The first order entry is current on every opening.
        EXPECT_EQ(order->currentIndex(), 0);
        EXPECT_EQ(Find<QAbstractButton>(window, QStringLiteral("cmdFile"))->text(),
                  QString::fromUtf8(c.file));
        EXPECT_EQ(Shown(window, QStringLiteral("frFMY")), c.fmy) << c.title;
        EXPECT_EQ(Shown(window, QStringLiteral("cmdEmail")), c.email) << c.title;
        // Email shows for 710 but stays disabled before any run.
        EXPECT_FALSE(Enabled(window, QStringLiteral("cmdEmail")));
        // Closing the panel returns to the catalogue, so the next case opens from there.
        Click(window, QStringLiteral("cmdCloseMainFilters"));
        EXPECT_TRUE(Shown(window, QStringLiteral("sspReports")));
    }
    // The actions wait for the report run.
    OpenReport(window, QStringLiteral("Κατάλογος"));
    answers.Clear();
    // cmdShow gives only the message that the report is not yet available.
    Click(window, QStringLiteral("cmdShow"));
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages().front().text,
              QStringLiteral("Η εκτύπωση αυτή δεν είναι ακόμη διαθέσιμη."));
}

// Set-ups are stored per report key in the set-up database. Opening a report fills cmbSetupTitles
// and may move the current choice.
TEST_F(ReportWindowTest, PrintSetupsOfTheOpenedReport)
{
    AddScript(1, 0, 1, true, QStringLiteral("Κατάλογος"));
    AddScript(1, 1, 2, true, QStringLiteral("Λίστα"));
    AddScript(7, 3, 3, true, QStringLiteral("Βεβαίωση Εργοδότη"));
    // The set-up database sits under the context's database folder, and its rows go in before the
    // window opens.
    db::Database setups = db::Database::Open(report::SetupDatabasePath(context.DbFolder));
    // Key rTG101 belongs to the list report, menu 1 number 1. No row carries rTG100, so the
    // catalogue report keeps the base entry only.
    const int second = report::InsertSetup(setups, QStringLiteral("rTG101"), 1,
                                           QStringLiteral("Οριζόντια"), QString());
    const int layout = report::InsertSetup(setups, QStringLiteral("rTF4A703"), 1,
                                           QStringLiteral("Κοινή διάταξη"), QString());
    reports::frmTeachersReports0 *window = OpenReports();
    auto *titles = Find<QComboBox>(window, QStringLiteral("cmbSetupTitles"));

    // One entry: shown, and the choice stays where it was.
    OpenReport(window, QStringLiteral("Κατάλογος"));
    EXPECT_EQ(titles->count(), 1);
    // With one entry, SelectedSetupId stays 0 and the report title gets no set-up suffix.
    EXPECT_EQ(titles->currentText(), report::kBaseSetupTitle);
    EXPECT_EQ(report::SelectedSetupId(QStringLiteral("rTG100"), 1), 0);
    EXPECT_EQ(window->ReportTitleWithSetup(), QStringLiteral("Κατάλογος"));

    // Several with the base one current: the second becomes current.
    OpenReport(window, QStringLiteral("Λίστα"));
    EXPECT_EQ(titles->count(), 2);
    EXPECT_EQ(titles->currentIndex(), 1);
    EXPECT_EQ(report::SelectedSetupId(QStringLiteral("rTG101"), 1), second);
    // A current set-up other than the base adds its title to the report title.
    EXPECT_EQ(window->ReportTitleWithSetup(),
              QStringLiteral("Λίστα  -  (Στοιχεία Εκτύπωσης: Οριζόντια)"));

    // 703's set-ups follow the layout chosen now.
    OpenReport(window, QStringLiteral("Βεβαίωση Εργοδότη"));
    auto *type = Find<QComboBox>(window, QStringLiteral("cmbReportType"));
    EXPECT_EQ(type->currentIndex(), 0);
    // Layout index 1 leaves only the base entry; going back to index 0 brings the rTF4A703 row
    // back as entry 1.
    type->setCurrentIndex(1);
    EXPECT_EQ(titles->count(), 1);
    type->setCurrentIndex(0);
    ASSERT_EQ(titles->count(), 2);
    EXPECT_EQ(titles->itemData(1).toInt(), layout);
}

// The window opens from mnuReport_0 and from the SepeFile entries, which pick a report by its
// title.
TEST_F(ReportWindowTest, OpenedFromTheMainWindow)
{
    AddScript(4, 4, 1, true, QStringLiteral("Κατάσταση Προσωπικού και Ωρών Εργασίας"));
    reports::frmTeachersReports0 *window = OpenReports();
    ASSERT_NE(window, nullptr);
    QAction *entry = mdi->MenuEntry(QStringLiteral("mnuReport_0"));
    // While the window is open its menu entry is disabled, and triggering it anyway adds no second
    // window.
    EXPECT_FALSE(entry->isEnabled());
    entry->trigger();
    EXPECT_EQ(mdi->ChildWindows().size(), 1);
    EXPECT_EQ(context.ActiveFormName, QStringLiteral("frmTeachersReports0"));

    // "Ε4 - Πίνακες Προσωπικού..." opens the staff table.
    mdi->MenuEntry(QStringLiteral("SepeFile_2"))->trigger();
    // Code 404 is menu 4, number 4.
    EXPECT_EQ(window->ReportCode(), 404);
    EXPECT_EQ(Find<QGroupBox>(window, QStringLiteral("sspMainFilters"))->title(),
              QStringLiteral("Κατάσταση Προσωπικού και Ωρών Εργασίας"));
    EXPECT_TRUE(Shown(window, QStringLiteral("sspMainFilters")));

    Click(window, QStringLiteral("cmdCloseMainFilters"));
    Click(window, QStringLiteral("cmdExit"));
    // Lets pending events run, so the closed window is gone before Window() is asked.
    QApplication::processEvents();
    EXPECT_EQ(Window(), nullptr);
    // Once the window closes, its entry is enabled again.
    EXPECT_TRUE(entry->isEnabled());

    // Without a node of that title only the window comes up.
    mdi->MenuEntry(QStringLiteral("SepeFile_1"))->trigger();
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Shown(Window(), QStringLiteral("sspReports")));
    // No message box comes up.
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
}

TEST_F(ReportWindowTest, BarredUserGetsNoWindow)
{
    AddScript(4, 4, 1, true, QStringLiteral("Κατάσταση Προσωπικού και Ωρών Εργασίας"));
    // Barring the window's name disables both entries, and triggering them anyway opens nothing.
    Bar(QStringLiteral("frmTeachersReports0"));
    Open(shell::ProgramWindows({reports::RegisterReportWindows})).Activate();
    for (const char *name : {"mnuReport_0", "SepeFile_2"}) {
        QAction *entry = mdi->MenuEntry(QString::fromLatin1(name));
        EXPECT_FALSE(entry->isEnabled()) << name;
        entry->trigger();
        EXPECT_EQ(Window(), nullptr) << name;
    }
}

// The accountant text in System is split at '#' into seven boxes, and each of these reports opens
// with cmbPause at index 2.
TEST_F(ReportWindowTest, AccountantBoxesAndEmployeesShown)
{
    AddScript(5, 14, 1, true, QStringLiteral("Οριστική Δήλωση"));
    AddScript(7, 12, 1, true, QStringLiteral("Βεβαίωση Αποδοχών"));
    AddScript(2, 0, 1, true, QStringLiteral("Συμβάσεις Εργαζομένων"));
    reports::frmTeachersReports0 *window = OpenReports();
    struct Case {
        const char *text;
        const char *report;
        const char *boxes;
        QStringList expected;
    };
    const QStringList seven = {QStringLiteral("Α"), QStringLiteral("Β"), QStringLiteral("Γ"),
                               QStringLiteral("Δ"), QStringLiteral("Ε"), QStringLiteral("Ζ"),
                               QStringLiteral("Η")};
    // Seven parts fill all the boxes, a blank text leaves all seven empty, and two parts fill the
    // first two and leave five empty. Each report has its own box names.
    const Case cases[] = {
        {"Α#Β#Γ#Δ#Ε#Ζ#Η#", "Οριστική Δήλωση", "tbAccountantText_%1", seven},
        {"  ", "Οριστική Δήλωση", "tbAccountantText_%1", QStringList(7, QString())},
        {"Α#Β#Γ#Δ#Ε#Ζ#Η#", "Βεβαίωση Αποδοχών", "tbAccountant712_%1", seven},
        {"Α#Β", "Βεβαίωση Αποδοχών", "tbAccountant712_%1",
         QStringList{QStringLiteral("Α"), QStringLiteral("Β")} + QStringList(5, QString())},
    };
    for (const Case &c : cases) {
        // The text is updated before each opening, since the boxes are filled when the report
        // opens.
        db().Execute(QStringLiteral("UPDATE System SET AccountantText = ?"),
                     {QString::fromUtf8(c.text)});
        OpenReport(window, QString::fromUtf8(c.report));
        QStringList boxes;
        for (int i = 0; i < 7; ++i)
            boxes << Find<QLineEdit>(window, QString::fromLatin1(c.boxes).arg(i))->text();
        EXPECT_EQ(boxes, c.expected) << c.text << " " << c.report;
        EXPECT_EQ(Find<QComboBox>(window, QStringLiteral("cmbPause"))->currentIndex(), 2);
    }
    // The contracts report sets cmbPause to its active-contract entry and keeps the plain file
    // button text.
    OpenReport(window, QStringLiteral("Συμβάσεις Εργαζομένων"));
    EXPECT_EQ(Find<QComboBox>(window, QStringLiteral("cmbPause"))->currentText(),
              QStringLiteral("Εργαζομένων με ενεργή σύμβαση"));
    EXPECT_EQ(Find<QAbstractButton>(window, QStringLiteral("cmdFile"))->text(),
              QStringLiteral("Αρχείο"));
}

TEST_F(ReportWindowTest, ScreenshotOfCatalogueAndFilterPanel)
{
    // Grabs run only when the screenshot folder variable is set; otherwise the test is skipped.
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR is not set";
    AddScript(1, 0, 1, true, QStringLiteral("Κατάλογος Εργαζομένων"));
    AddScript(2, 0, 1, true, QStringLiteral("Συμβάσεις Εργαζομένων"));
    AddScript(4, 4, 1, true, QStringLiteral("Κατάσταση Προσωπικού και Ωρών Εργασίας"));
    AddScript(5, 4, 1, true, QStringLiteral("Μισθολογική Κατάσταση ανά Σύμβαση"));
    AddScript(5, 17, 12, true, QStringLiteral("Βιβλίο Αδειών"));
    AddScript(5, 14, 14, true, QStringLiteral("Οριστική Δήλωση Φόρου Μισθωτών Υπηρεσιών"));
    AddScript(7, 10, 1, true, QStringLiteral("Απόδειξη Πληρωμής"), false, true);
    // The shell is opened here at 1000 × 720, so OpenReports reuses it at that size.
    Open(shell::ProgramWindows({reports::RegisterReportWindows})).resize(1000, 720);
    reports::frmTeachersReports0 *window = OpenReports();
    // The tree is expanded so the grab shows every node.
    Find<QTreeWidget>(window, QStringLiteral("TreeView1"))->expandAll();
    EXPECT_TRUE(fixtures::GrabWindow(window, QStringLiteral("frmTeachersReports0_catalogue")));
    OpenReport(window, QStringLiteral("Μισθολογική Κατάσταση ανά Σύμβαση"));
    EXPECT_TRUE(fixtures::GrabWindow(window, QStringLiteral("frmTeachersReports0_504")));
    Click(window, QStringLiteral("cmdCloseMainFilters"));
    OpenReport(window, QStringLiteral("Οριστική Δήλωση Φόρου Μισθωτών Υπηρεσιών"));
    EXPECT_TRUE(fixtures::GrabWindow(window, QStringLiteral("frmTeachersReports0_514")));
}

} // namespace
