/*
 * Tests the filter panel of the reports window with the shipped catalogue: the catalogue tree and
 * its master copy, each report's defaults from the work date, the vertical stack of filter
 * controls, the order list, the display month and the lists filled from the database. Window opens
 * the reports window once through the menu and then reuses it; OpenCode selects a report by
 * clicking its tree node, as a clerk would. Shows and Shown read controls by object name, so the
 * cases can be tables of names and expected texts.
 */
#include "reports/window/frm_teachers_reports0.h"
#include "reports/window/report_catalogue.h"
#include "reports/window/windows.h"
#include "schema/tables/files.h"
#include "shell/window_registry.h"
#include "testing/shell/mdi_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

using shelltest::Find;

// The filter panel of a report opened from the shipped catalogue.
class FilterPanelTest : public shelltest::MdiTest {
protected:
    // Builds the program windows only when no MDI exists, returns the open reports window if there
    // is one, and otherwise opens it from the menu.
    reports::frmTeachersReports0 *Window()
    {
        if (!mdi)
            Open(shell::ProgramWindows({reports::RegisterReportWindows}));
        auto *window = qobject_cast<reports::frmTeachersReports0 *>(
            mdi->ChildWindow(QStringLiteral("frmTeachersReports0")));
        if (window)
            return window;
        mdi->MenuEntry(QStringLiteral("mnuReport_0"))->trigger();
        return qobject_cast<reports::frmTeachersReports0 *>(
            mdi->ChildWindow(QStringLiteral("frmTeachersReports0")));
    }

    // Opens the report of that code through its catalogue node.
    reports::frmTeachersReports0 *OpenCode(int code)
    {
        reports::frmTeachersReports0 *window = Window();
        // Finds the title whose ScriptMenu * 100 + ScriptNo equals the code; for 504 that is menu
        // 5, script 4.
        const QString title =
            db().Query(QStringLiteral("SELECT ScriptTitle FROM Scripts WHERE ScriptMenu * 100 + "
                                      "ScriptNo = ?"),
                       {code})
                .Field(0)
                .toString();
        auto *tree = Find<QTreeWidget>(window, QStringLiteral("TreeView1"));
        // Clicks the first node with that title; if none matches, no report is picked and the
        // check on ReportCode fails.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == title) {
                emit tree->itemClicked(*it, 0);
                break;
            }
        Find<QAbstractButton>(window, QStringLiteral("cmdCloseMainFilters"))->click();
        Find<QAbstractButton>(window, QStringLiteral("cmdContinue"))->click();
        EXPECT_EQ(window->ReportCode(), code);
        return window;
    }

    // What a control shows: a combo's entry, a number, a text or a caption.
    static QString Shows(QWidget *window, const QString &name)
    {
        auto *control = Find<QWidget>(window, name);
        if (auto *combo = qobject_cast<QComboBox *>(control))
            return combo->currentText();
        if (auto *spin = qobject_cast<QSpinBox *>(control))
            return QString::number(spin->value());
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            return edit->text();
        if (auto *label = qobject_cast<QLabel *>(control))
            return label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            return button->text();
        return QString();
    }

    // Uses isHidden, so a control counts as shown unless hidden itself, even when its panel is
    // closed.
    static bool Shown(QWidget *window, const QString &name)
    {
        return !Find<QWidget>(window, name)->isHidden();
    }
};

TEST_F(FilterPanelTest, NewDatabaseCataloguesEveryReport)
{
    reports::frmTeachersReports0 *window = Window();
    auto *tree = Find<QTreeWidget>(window, QStringLiteral("TreeView1"));
    QStringList groups;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        groups << tree->topLevelItem(i)->text(0);
    // The six top-level groups, in this order.
    EXPECT_EQ(groups,
              (QStringList{QStringLiteral("Γενικές Καταστάσεις"), QStringLiteral("Συμβάσεις"),
                           QStringLiteral("Δάνεια/Προκαταβολές"), QStringLiteral("Ώρες"),
                           QStringLiteral("Μισθοδοσία"), QStringLiteral("Έντυπα")}));

    // The labour-registry entries find their reports.
    mdi->MenuEntry(QStringLiteral("SepeFile_2"))->trigger();
    EXPECT_EQ(window->ReportCode(), 404);

    // The master catalogue holds the same rows.
    db::Database master = db::Database::Open(
        QDir(data.programFolder()).filePath(schema::files::kMasterReportCatalogue));
    const QString rows = QStringLiteral(
        "SELECT group_concat(Id || ScriptTitle || ScriptFrm, '|') FROM (SELECT * FROM Scripts "
        "ORDER BY Id)");
    EXPECT_EQ(master.Query(rows).Field(0).toString(), db().Query(rows).Field(0).toString());
}

TEST_F(FilterPanelTest, DefaultsOfEachReport)
{
    struct Case {
        int code;
        QDate workDate;
        std::vector<std::pair<const char *, const char *>> shows;
    };
    const Case cases[] = {
        {504,
         {2025, 1, 31},
         {{"cmbPayTermFrom", "Ιανουάριος"},
          {"cmbPayTermTo", "Ιανουάριος"},
          {"mhYearFrom", "2025"},
          {"mhYearTo", "2025"},
          {"cmbViewExtra", "Ναι"},
          {"lbViewExtra", "Να εμφανιστούν και οι Έξτρα Αμοιβές (Δώρα, Επιδόματα κλπ)"}}},
        {505, {2024, 6, 15}, {{"cmbPayTermFrom", "Ιούνιος"}, {"mhYearFrom", "2024"}}},
        {513, {2018, 3, 1}, {{"mhFMY_Year", "2019"}, {"cmbFMY_Month", "Μάρτιος"}}},
        {524, {2018, 3, 1}, {{"mhFMY_Year", "2019"}}},
        {524, {2021, 3, 1}, {{"mhFMY_Year", "2021"}}},
        {514, {2025, 1, 31}, {{"mhFMY_Year", "2024"}}},
        {712, {2025, 1, 31}, {{"mhYear", "2024"}}},
        {517,
         {2025, 4, 2},
         {{"cmbViewExtra", "Όχι"},
          {"cmbPayTermTo", "Απρίλιος"},
          {"lbViewExtra", "Να εμφανιστεί η ΜΗ Ληφθείσα και το Επίδομα Αδείας"}}},
        {710,
         {2025, 1, 31},
         {{"cmbViewExtra", "Όχι"},
          {"cmbPayTermFrom", "Ιανουάριος"},
          {"cmbReceiptText", "Όχι"},
          {"cmbHours", "Όχι"}}},
        {506,
         {2025, 1, 31},
         {{"cmbViewExtra", "Ναι"}, {"cmbSecondPage", "Όχι"}, {"cmbReceiptText", "Όχι"}}},
        {200,
         {2025, 1, 31},
         {{"cmdFile", "Αρχείο"},
          {"cmbPause", "Εργαζομένων με ενεργή σύμβαση"},
          {"cmbBranch", "Όλοι οι κωδικοί"},
          {"lbExpireDateFrom", "Λήξη Σύμβασης από"}}},
        {709,
         {2025, 1, 31},
         {{"cmbPause", "Εργαζομένων με ενεργή σύμβαση"},
          {"mhExpireDateFrom", "31/01/2025"},
          {"lbExpireDateFrom", "Έναρξη Σύμβασης από"}}},
        {402, {2025, 5, 3}, {{"mhMonth", "5"}, {"mhYear", "2025"}}},
        {400, {2025, 5, 3}, {{"mhDateTo", "03/05/2025"}, {"cmbPause", "Όλων των Εργαζομένων"}}},
        {404,
         {2025, 5, 3},
         {{"cmbPayTermFrom", "Μάιος"}, {"cmbPause", "Εργαζομένων με ενεργή σύμβαση"}}},
        {720,
         {2025, 5, 3},
         {{"cmbAPD_Type", "01 - Κανονική"},
          {"cmbAPD_Repeat_Type", "Παρακαλώ επιλέξτε.."},
          {"cmbAPD_Freq", "Μήνας"},
          {"mhAPD_Year", "2025"}}},
        {705, {2025, 5, 3}, {{"cmbReport", "ΔΗΛΩΣΗ ΕΝΑΡΞΗΣ ΣΥΜΒΑΣΗΣ ΜΕΡΙΚΗΣ ΑΠΑΣΧΟΛΗΣΗΣ"}}},
        {703,
         {2025, 5, 3},
         {{"cmbReportType", "Κοινού Τύπου"}, {"cmbBaseAmnt", "Μέσο Μικτό Ωρομίσθιο"}}},
    };
    // The work date is set before each open, as the defaults are taken from it; years need not
    // equal the work date's year, e.g. 514 on 31/01/2025 shows 2024.
    for (const Case &c : cases) {
        context.WorkDate = c.workDate;
        reports::frmTeachersReports0 *window = OpenCode(c.code);
        for (const auto &[name, text] : c.shows)
            EXPECT_EQ(Shows(window, QString::fromLatin1(name)), QString::fromUtf8(text))
                << c.code << " " << name;
    }
}

TEST_F(FilterPanelTest, StackOfEachReport)
{
    // A school for company 1 is what puts cmdSchools into the stacks for company 1 only.
    db().Execute(QStringLiteral("INSERT INTO Schools (SchoolCode, SchoolDescription, SchoolAA, "
                                "Companies_ID) VALUES ('01', 'Τμήμα Α', 1, 1)"));
    struct Case {
        int code;
        int company;
        QStringList stack;
    };
    const QStringList pay = {"cmbPause",    "cmdRelations",    "cmdCategories",
                             "cmdTeachers", "cmdOtherFilters", "cmdPrintParameters",
                             "fcPParam"};
    const Case cases[] = {
        {504, 1, QStringList{"cmbPause", "cmdSchools"} + pay.mid(1)},
        {504, 2, pay},
        {506, 1, QStringList{"cmbPause", "cmdSchools"} + pay.mid(1)},
        {505, 1, pay},
        {200,
         1,
         {"cmbBranch", "cmdRelations", "cmdCategories", "cmdTeachers", "cmdOtherFilters",
          "cmdPrintParameters", "fcPParam"}},
        {700, 1, {"cmbPause", "cmdTeachers", "cmdPrintParameters"}},
        {403,
         1,
         {"cmbPause", "cmdRelations", "cmdCategories", "cmdTeachers", "cmdPrintParameters",
          "fcPParam"}},
    };
    const QStringList offered = {"cmbBranch",     "cmdSchools",      "cmdRelations",
                                 "cmdCategories", "cmdOtherFilters", "fcPParam"};
    for (const Case &c : cases) {
        context.CurrentCompanyId = c.company;
        reports::frmTeachersReports0 *window = OpenCode(c.code);
        // Each control sits 400 twips below the one before, at 15 twips per pixel: the second is
        // 27 pixels lower, the third 53.
        const QPoint first = Find<QWidget>(window, c.stack.front())->pos();
        for (int i = 0; i < c.stack.size(); ++i) {
            auto *control = Find<QWidget>(window, c.stack[i]);
            EXPECT_TRUE(Shown(window, c.stack[i])) << c.code << " " << c.stack[i].toStdString();
            // 400 twips apart.
            EXPECT_EQ(control->pos(), first + QPoint(0, qRound(400.0 * i / 15.0)))
                << c.code << " " << c.stack[i].toStdString();
        }
        // Controls that the panel can offer but that are not in the case's stack must be hidden.
        for (const QString &name : offered) {
            if (!c.stack.contains(name)) {
                EXPECT_FALSE(Shown(window, name)) << c.code << " " << name.toStdString();
            }
        }
    }
}

TEST_F(FilterPanelTest, OrderListKeptBySomeReports)
{
    const QStringList byBank = {"Αλφαβητικά", "Ανα Μητρώο", "Ανα Σύμβαση", "Ανα Τράπεζα"};
    for (int code : {404, 520, 710}) {
        // Opens 506 first each time, so each report must set its own order list, whatever 506
        // left.
        OpenCode(506);
        reports::frmTeachersReports0 *window = OpenCode(code);
        auto *order = Find<QComboBox>(window, QStringLiteral("cmbOrder"));
        QStringList entries;
        for (int i = 0; i < order->count(); ++i)
            entries << order->itemText(i);
        EXPECT_EQ(entries, byBank) << code;
        EXPECT_EQ(order->currentIndex(), 0);
    }
}

TEST_F(FilterPanelTest, DisplayMonthFollowsTheTermChosen)
{
    reports::frmTeachersReports0 *window = OpenCode(506);
    auto *from = Find<QComboBox>(window, QStringLiteral("cmbPayTermFrom"));
    EXPECT_FALSE(Shown(window, QStringLiteral("cmbPayMonths")));
    // Term 14 shows the display month with a 13-entry list and sets cmbViewExtra to Όχι; term 3
    // hides it again.
    from->setCurrentIndex(from->findData(14));
    EXPECT_TRUE(Shown(window, QStringLiteral("lbPayMonths")));
    EXPECT_EQ(Shows(window, QStringLiteral("lbPayMonths")), QStringLiteral("Μήνας Εμφάνισης"));
    EXPECT_EQ(Shows(window, QStringLiteral("cmbPayMonths")),
              QStringLiteral("Παρακαλώ επιλέξτε Μήνα Εμφάνισης"));
    EXPECT_EQ(Find<QComboBox>(window, QStringLiteral("cmbPayMonths"))->count(), 13);
    EXPECT_EQ(Shows(window, QStringLiteral("cmbViewExtra")), QStringLiteral("Όχι"));
    from->setCurrentIndex(from->findData(3));
    EXPECT_FALSE(Shown(window, QStringLiteral("lbPayMonths")));
    EXPECT_FALSE(Shown(window, QStringLiteral("cmbPayMonths")));

    // A report that offers no display month leaves it as it is.
    window = OpenCode(505);
    // The window is reused, so from is still its term combo; under 505, term 14 leaves the display
    // month hidden.
    from->setCurrentIndex(from->findData(14));
    EXPECT_FALSE(Shown(window, QStringLiteral("cmbPayMonths")));
}

TEST_F(FilterPanelTest, ListsOfTheOpenedReport)
{
    // Schools of company 2 must not be listed; those of company 1 appear in the order checked
    // below.
    db().Execute(QStringLiteral(
        "INSERT INTO Schools (SchoolCode, SchoolDescription, SchoolAA, Companies_ID) VALUES "
        "('02', 'Τμήμα Β', 2, 1), ('01', 'Τμήμα Α', 1, 1), ('09', 'Άλλης εταιρίας', 1, 2)"));
    // A blank category is left out and duplicates are listed once.
    db().Execute(
        QStringLiteral("INSERT INTO TeachersMaster (SurName, Name, TeachersCategory) VALUES "
                       "('Α', 'Α', 'Καθηγητές'), ('Β', 'Β', ' '), ('Γ', 'Γ', 'Διοικητικοί'), "
                       "('Δ', 'Δ', 'Καθηγητές')"));
    db().Execute(
        QStringLiteral("INSERT INTO TeachersRelations (MasterId, CompanyId, TBranch) "
                       "VALUES (1, 1, '002'), (2, 2, NULL), (3, 1, '001'), (4, 1, '002')"));
    reports::frmTeachersReports0 *window = nullptr;
    window = OpenCode(510);
    const auto texts = [&](const char *name) {
        QStringList entries;
        auto *list = Find<QListWidget>(window, QString::fromLatin1(name));
        for (int i = 0; i < list->count(); ++i)
            entries << list->item(i)->text();
        return entries;
    };
    EXPECT_EQ(texts("lstSchools"), (QStringList{"Τμήμα Α", "Τμήμα Β"}));
    EXPECT_EQ(texts("lstCategories"), (QStringList{"Διοικητικοί", "Καθηγητές"}));
    EXPECT_FALSE(texts("lstSystemPayOut").isEmpty());
    // The fund list holds every SystemPayOut row with a code, except F06.
    EXPECT_EQ(db().Query(QStringLiteral("SELECT count(*) FROM SystemPayOut WHERE Code <> 'F06' "
                                        "AND Code IS NOT NULL"))
                  .Field(0)
                  .toInt(),
              texts("lstSystemPayOut").size());
    EXPECT_TRUE(Shown(window, QStringLiteral("lbfor510")));
    EXPECT_EQ(texts("lstRelations").size(),
              db().Query(QStringLiteral("SELECT count(*) FROM Relations")).Field(0).toInt());

    // The branch codes were read at load, before these contracts: a new window reads them.
    Find<QAbstractButton>(window, QStringLiteral("cmdCloseMainFilters"))->click();
    Find<QAbstractButton>(window, QStringLiteral("cmdExit"))->click();
    // Lets pending events run, so the exited window is no longer found as the open child.
    QApplication::processEvents();
    window = OpenCode(200);
    auto *branch = Find<QComboBox>(window, QStringLiteral("cmbBranch"));
    QStringList branches;
    for (int i = 0; i < branch->count(); ++i)
        branches << branch->itemText(i);
    // Distinct branch codes of the contracts follow the all-codes entry; the NULL branch adds
    // nothing.
    EXPECT_EQ(branches, (QStringList{"Όλοι οι κωδικοί", "001", "002"}));
    EXPECT_FALSE(Shown(window, QStringLiteral("lbfor510")));
}

} // namespace
