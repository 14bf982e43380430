/*
 * These tests check how the report window turns filter choices into provider calls. The first two
 * call PlanReportCall and FundCodes directly. The rest drive a real report window in the MDI
 * fixture: a recording runner stands in for the general provider, and a file-export hook records
 * its calls. They check what each button sends, which runs a message stops first, that a failing
 * provider is still terminated and its error shown, and that print set-ups are reloaded after a
 * run.
 */
#include "platform/report/setups.h"
#include "reports/window/frm_teachers_reports0.h"
#include "reports/window/report_dispatch.h"
#include "reports/window/tests/report_choice.h"
#include "reports/window/windows.h"
#include "shell/controls/date_box.h"
#include "shell/window_registry.h"
#include "testing/data_folder_fixture.h"
#include "testing/shell/mdi_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using reports::FilterSnapshot;
using shelltest::Find;

// This is the empty text that every slot not listed in a case must hold. Its type is compared too,
// so a null QVariant would not match.
QVariant Empty()
{
    return QString();
}

// Each code is planned with the same selection, schools "Τμήμα Α" and categories "'Καθηγητές'",
// and the fund codes "F03#F04". The case checks the script code, the rpt file, the resource id and
// all eleven slots by value and type. The resource id shows which script runs: 101 and 102 use
// 100, 506 uses 505, 711 uses 710.
TEST(ReportSlots, FilledByEachCode)
{
    using Change = std::function<void(FilterSnapshot &)>;
    struct Case {
        const char *name;
        int code;
        Change change;
        const char *rpt;
        int resId;
        std::vector<std::pair<int, QVariant>> filled; // every other slot the empty text
    };
    const auto none = [](FilterSnapshot &) {};
    const Case cases[] = {
        {"100", 100, none, "TeachersGeneral.rpt", 100, {}},
        {"101 runs script 100", 101, none, "TeachersGeneral.rpt", 100, {}},
        {"102 runs script 100", 102, none, "TeachersGeneral.rpt", 100, {}},
        {"506 runs script 505",
         506,
         [](FilterSnapshot &f) {
             f.values = {
                 {QStringLiteral("cmbPayTermFrom"), 14}, {QStringLiteral("mhYearFrom"), 2025},
                 {QStringLiteral("cmbViewExtra"), -1},   {QStringLiteral("cmbSecondPage"), 0},
                 {QStringLiteral("cmbReceiptText"), 1},  {QStringLiteral("chkVirtualFMY"), 1}};
         },
         "TeachersPay.rpt",
         505,
         {{0, 14},
          {1, 2025},
          {2, -1},
          {3, 0},
          {4, QVariant::fromValue<qint16>(0)},
          {5, 1},
          {6, QVariant::fromValue<qint16>(1)},
          {7, QStringLiteral("Τμήμα Α")},
          {8, QStringLiteral("'Καθηγητές'")}}},
        {"510 with a display month and two funds",
         510,
         [](FilterSnapshot &f) {
             // With display months, cmbPayMonths 3 goes to slot 4 and the fund codes to slot 5.
             // Slot 0 is listed as empty only to say so.
             f.payMonthsCount = 13;
             f.values = {{QStringLiteral("cmbPayMonths"), 3}, {QStringLiteral("chkPerTeacher"), 0}};
         },
         "TeachersSec4.rpt",
         510,
         {{0, Empty()},
          {4, 3},
          {5, QStringLiteral("F03#F04")},
          {8, QVariant::fromValue<qint16>(0)}}},
        {"514 with empty receipt boxes",
         514,
         [](FilterSnapshot &f) {
             f.values = {{QStringLiteral("mhFMY_Year"), 2024}};
         },
         "TeachersFMYA.rpt",
         514,
         {{0, 2024},
          {1, QStringLiteral("######")},
          {2, QStringLiteral("######")},
          {3, QVariant::fromValue<qint16>(0)},
          {4, QVariant::fromValue<qint16>(0)},
          {5, QVariant::fromValue<qint16>(0)}}},
        {"720 type 3 repeat 1",
         720,
         [](FilterSnapshot &f) {
             f.values = {{QStringLiteral("cmbAPD_Type"), 3},
                         {QStringLiteral("cmbAPD_Repeat_Type"), 1},
                         {QStringLiteral("mhPauseDate"), QDate(2025, 5, 1)}};
         },
         "TeachersAPD.rpt",
         720,
         {{3, 3}, {5, 1}}},
        {"720 type 3 repeat 2",
         720,
         [](FilterSnapshot &f) {
             f.values = {{QStringLiteral("cmbAPD_Type"), 3},
                         {QStringLiteral("cmbAPD_Repeat_Type"), 2},
                         {QStringLiteral("mhPauseDate"), QDate(2025, 5, 1)}};
         },
         "TeachersAPD.rpt",
         720,
         {{3, 3}, {4, QDate(2025, 5, 1)}, {5, 2}}},
        {"720 type 2",
         720,
         [](FilterSnapshot &f) {
             f.values = {{QStringLiteral("cmbAPD_Type"), 2},
                         {QStringLiteral("mhPauseDate"), QDate(2025, 5, 1)}};
         },
         "TeachersAPD.rpt",
         720,
         {{3, 2}, {4, QDate(2025, 5, 1)}}},
        {"512 without display months",
         512,
         none,
         "TeachersSec1.rpt",
         512,
         {{4, QVariant::fromValue<qint16>(0)}}},
        {"711 runs script 710",
         711,
         none,
         "TeachersReceipt.rpt",
         710,
         {{5, QVariant::fromValue<qint16>(0)}}},
        {"703 first type runs 706",
         703,
         [](FilterSnapshot &f) {
             // Report type index 0 changes both the rpt file and the resource id (706); index 1
             // keeps 703.
             f.reportTypeIndex = 0;
             f.values = {{QStringLiteral("cmbReportType"), 0}, {QStringLiteral("cmbBaseAmnt"), 2}};
         },
         "TeachersForms4A.rpt",
         706,
         {{0, 2}, {1, 0}}},
        {"703 other type",
         703,
         [](FilterSnapshot &f) {
             f.reportTypeIndex = 1;
             f.values = {{QStringLiteral("cmbReportType"), 1}};
         },
         "TeachersForms4.rpt",
         703,
         {{1, 1}}},
        {"400 dates or blanks",
         400,
         [](FilterSnapshot &f) {
             f.values = {{QStringLiteral("mhDateTo"), QDate(2025, 3, 14)}};
         },
         "TeachersHours.rpt",
         400,
         {{0, QStringLiteral(" ")}, {1, QDate(2025, 3, 14)}}},
        {"712 without an option chosen",
         712,
         [](FilterSnapshot &f) {
             f.values = {{QStringLiteral("mhYear"), 2024},
                         {QStringLiteral("tbBKDate"), QStringLiteral("1/2")}};
         },
         "TeachersSalary.rpt",
         712,
         {{0, 2024},
          {1, QVariant::fromValue<qint16>(0)},
          {2, QStringLiteral("1/2")},
          {4, QVariant::fromValue<qint16>(0)},
          {5, QVariant::fromValue<qint16>(0)}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FilterSnapshot f;
        f.code = c.code;
        c.change(f);
        reports::ReportSelection selection;
        selection.schoolNames = QStringLiteral("Τμήμα Α");
        selection.categoryList = QStringLiteral("'Καθηγητές'");
        const std::optional<reports::PlannedRun> run =
            reports::PlanReportCall(c.code, f, selection, QStringLiteral("F03#F04"));
        ASSERT_TRUE(run.has_value());
        EXPECT_EQ(run->call.scriptCode, c.code);
        EXPECT_EQ(run->call.rpt, QString::fromLatin1(c.rpt));
        EXPECT_EQ(run->call.rptResId, c.resId);
        std::array<QVariant, 11> expected;
        expected.fill(Empty());
        for (const auto &[slot, value] : c.filled)
            expected[slot] = value;
        for (int i = 0; i < 11; ++i) {
            EXPECT_EQ(run->call.filters[i], expected[i]) << "slot " << i;
            EXPECT_EQ(run->call.filters[i].typeId(), expected[i].typeId()) << "slot " << i;
        }
    }
    // An unknown code has no plan.
    EXPECT_FALSE(reports::PlanReportCall(900, {}, {}, QString()).has_value());
}

// FundCodes turns chosen SystemPayOut ids into their codes joined by '#'. The ids are read from
// the fixture's data, so the test depends only on the codes. An empty choice gives an empty text.
TEST(ReportSlots, FundCodesByTheirIds)
{
    fixtures::DataFolder folder;
    const auto id = [&](const char *code) {
        return folder.db()
            .Query(QStringLiteral("SELECT ID FROM SystemPayOut WHERE Code = ?"),
                   {QString::fromLatin1(code)})
            .Field(0)
            .toInt();
    };
    reports::ListChoice funds;
    funds.data = {QVariant::fromValue<qlonglong>(id("F03")),
                  QVariant::fromValue<qlonglong>(id("F04"))};
    EXPECT_EQ(reports::FundCodes(folder.db(), funds), QStringLiteral("F03#F04"));
    EXPECT_EQ(reports::FundCodes(folder.db(), {}), QString());
}

// A provider that records its calls and can fail or add a print set-up.
struct Recorder {
    std::vector<reports::ReportCall> calls;
    int made = 0;
    int terminated = 0;
    bool fail = false;
    std::function<void(const reports::ReportCall &)> onMain;
};

class RecordingRunner : public reports::ReportRunner {
public:
    explicit RecordingRunner(Recorder &recorder) : recorder_(recorder) {}
    // The call is recorded before the hook and the throw, so even a failing run appears in
    // `calls`.
    void Main(const reports::ReportCall &call) override
    {
        recorder_.calls.push_back(call);
        if (recorder_.onMain)
            recorder_.onMain(call);
        if (recorder_.fail)
            throw std::runtime_error("Η μηχανή δεν άνοιξε");
    }
    void RptTerminate() override { ++recorder_.terminated; }

private:
    Recorder &recorder_;
};

class ReportRunTest : public shelltest::MdiTest {
protected:
    // The first call builds the program's windows with the recorder as the general provider and
    // the recording file export, then opens the report window from the menu. Later calls reuse the
    // same MDI and window. Each call then picks the code and presses cmdCloseMainFilters and
    // cmdContinue.
    reports::frmTeachersReports0 *OpenCode(int code)
    {
        if (!mdi) {
            shell::WindowRegistry windows = shell::ProgramWindows({});
            reports::ReportProviders providers;
            providers.Register(reports::ProviderKind::General,
                               [this](const reports::ProviderServices &) {
                                   ++recorder.made;
                                   return std::make_unique<RecordingRunner>(recorder);
                               });
            providers.RegisterFileExport([this](shell::WorkingContext &, shell::MessageService &,
                                                const reports::FileExportCall &call) {
                exports.push_back(call);
                // True tells the window the export went through.
                return true;
            });
            reports::RegisterReportWindows(windows, providers);
            Open(std::move(windows));
            mdi->MenuEntry(QStringLiteral("mnuReport_0"))->trigger();
        }
        auto *window = qobject_cast<reports::frmTeachersReports0 *>(
            mdi->ChildWindow(QStringLiteral("frmTeachersReports0")));
        reportwintest::PickReport(db(), window, code);
        Click(window, QStringLiteral("cmdCloseMainFilters"));
        Click(window, QStringLiteral("cmdContinue"));
        return window;
    }

    static void Click(QWidget *window, const QString &name) { reportwintest::Click(window, name); }

    // Both employees belong to company 1, so the company's statement lists two rows.
    void AddEmployees()
    {
        db().Execute(QStringLiteral(
            "INSERT INTO TeachersMaster (Id, SurName, Name, FathersName) VALUES "
            "(1, 'Αλεξίου', 'Άννα', 'Γεώργιος'), (2, 'Βασιλείου', 'Βασίλης', 'Νίκος')"));
        db().Execute(QStringLiteral(
            "INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, TeachersCompaniesCompanyId) "
            "VALUES (1, 1), (2, 1)"));
    }

    Recorder recorder;
    std::vector<reports::FileExportCall> exports;
    // This is set only by the print-details test, whose onMain writes a set-up through it.
    db::Database *setups = nullptr;
};

// Each button makes exactly one call with its action number: 2 Show, 3 Print, 6 File, 7 Print
// Parameters, 8 Edit. All use script 101 with resource 100, and only actions 2, 3 and 6 carry a
// statement. Every filter slot is empty, and each press terminates the runner once.
TEST_F(ReportRunTest, ButtonsRunTheReportThroughItsProvider)
{
    AddEmployees();
    reports::frmTeachersReports0 *window = OpenCode(101);
    struct Case {
        const char *button;
        int action;
        bool statement;
    };
    const Case cases[] = {{"cmdShow", 2, true},
                          {"cmdPrint", 3, true},
                          {"cmdFile", 6, true},
                          {"cmdPrintParameters", 7, false},
                          {"cmdEdit", 8, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        recorder.calls.clear();
        // The terminate count adds up over the cases, so it is taken before each press.
        const int terminated = recorder.terminated;
        Click(window, QString::fromLatin1(c.button));
        ASSERT_EQ(recorder.calls.size(), 1u) << answers.Transcript().toStdString();
        const reports::ReportCall &call = recorder.calls.front();
        EXPECT_EQ(call.action, c.action);
        EXPECT_EQ(call.scriptCode, 101);
        EXPECT_EQ(call.rptResId, 100);
        EXPECT_EQ(call.rpt, QStringLiteral("TeachersGeneral.rpt"));
        EXPECT_EQ(call.scriptTitle, QStringLiteral("Ονομαστική Κατάσταση Εργαζομένων"));
        EXPECT_EQ(call.order, 0);
        EXPECT_EQ(call.sql.isEmpty(), !c.statement);
        for (const QVariant &slot : call.filters)
            EXPECT_EQ(slot, QVariant(QString()));
        EXPECT_EQ(recorder.terminated, terminated + 1);
    }
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    EXPECT_EQ(context.LastReportCondition, QStringLiteral("Where TeachersCompaniesCompanyId=1"));

    // The statement lists the company's employees.
    Click(window, QStringLiteral("cmdShow"));
    int rows = 0;
    for (db::Recordset rs = db().Query(recorder.calls.back().sql); !rs.Eof(); rs.MoveNext())
        ++rows;
    EXPECT_EQ(rows, 2);
}

TEST_F(ReportRunTest, PrintDetailsListTheSetupAddedThen)
{
    // During the Edit run (action 8) a set-up named "Οριζόντια" is added for prefix rTG100.
    recorder.onMain = [this](const reports::ReportCall &call) {
        if (call.action == 8)
            report::InsertSetup(*setups, QStringLiteral("rTG100"), 1, QStringLiteral("Οριζόντια"),
                                QString());
    };
    // The set-up database is opened before the window, and `setups` points at it while the hook
    // runs. It stays open until the test ends.
    db::Database database = db::Database::Open(report::SetupDatabasePath(context.DbFolder));
    setups = &database;
    reports::frmTeachersReports0 *window = OpenCode(100);
    auto *titles = Find<QComboBox>(window, QStringLiteral("cmbSetupTitles"));
    // cmbSetupTitles starts with one entry. After the Edit run it has two, the new set-up at index
    // 1, so the titles are read again after the run.
    EXPECT_EQ(titles->count(), 1);
    Click(window, QStringLiteral("cmdEdit"));
    ASSERT_EQ(titles->count(), 2);
    EXPECT_EQ(titles->itemText(1), QStringLiteral("Οριζόντια"));
}

// Even when Main throws, the runner is terminated once. Exactly one critical message is shown,
// naming the handler frmTeachersReports0_cmdShow_Click and the exception's text.
TEST_F(ReportRunTest, FailingProviderShowsTheErrorAndIsReleased)
{
    recorder.fail = true;
    reports::frmTeachersReports0 *window = OpenCode(100);
    Click(window, QStringLiteral("cmdShow"));
    EXPECT_EQ(recorder.terminated, 1);
    ASSERT_EQ(answers.messages().size(), 1u);
    const shell::Message &box = answers.messages().front();
    EXPECT_EQ(box.icon, shell::MessageIcon::Critical);
    EXPECT_TRUE(box.text.contains(QStringLiteral("frmTeachersReports0_cmdShow_Click")))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("Η μηχανή δεν άνοιξε"))) << box.text.toStdString();
}

// Each case must stop with exactly its message before any runner is built. The window is reused,
// and the messages are cleared after opening, so only those of the press are compared. A company
// id of 42 matches no company row.
TEST_F(ReportRunTest, RunsThatDoNotReachAProvider)
{
    struct Case {
        const char *name;
        int code;
        const char *button;
        std::int32_t company;
        QStringList texts;
    };
    const Case cases[] = {
        {"510 without a fund",
         510,
         "cmdShow",
         1,
         {QStringLiteral("Προσοχή! Πρέπει να έχετε επιλέξει ΤΟΥΛΑΧΙΣΤΟΝ ένα Ταμείο από τα "
                         "Πρόσθετα Φίλτρα για να συνεχίσετε.\nΠαρακαλώ διορθώστε.")}},
        {"the fund files without their writer",
         510,
         "cmdFile",
         1,
         {QStringLiteral("Η δημιουργία του αρχείου αυτού δεν είναι ακόμη διαθέσιμη.")}},
        {"a company that cannot be read",
         100,
         "cmdShow",
         42,
         {QStringLiteral("Δεν βρέθηκαν τα στοιχεία της τρέχουσας εταιρίας. Επιλέξτε εταιρία και "
                         "δοκιμάστε ξανά.")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        context.CurrentCompanyId = c.company;
        reports::frmTeachersReports0 *window = OpenCode(c.code);
        answers.Clear();
        Click(window, QString::fromLatin1(c.button));
        QStringList texts;
        for (const shell::Message &message : answers.messages())
            texts << message.text;
        EXPECT_EQ(texts, c.texts);
    }
    // No runner was built in any case, not only none called.
    EXPECT_EQ(recorder.made, 0);
    EXPECT_TRUE(recorder.calls.empty());
}

// The print set-ups of 510 need no fund: they reach the provider without the fund check.
TEST_F(ReportRunTest, PrintParametersOf510SkipTheFundCheck)
{
    // Unlike Show, Print Parameters on 510 without a fund shows no message and builds one runner.
    reports::frmTeachersReports0 *window = OpenCode(510);
    answers.Clear();
    Click(window, QStringLiteral("cmdPrintParameters"));
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    EXPECT_EQ(recorder.made, 1);
}

// The file command of the contract listing and the pay book hands the chosen labour-registry
// export its filter slots instead of running a provider.
TEST_F(ReportRunTest, RegistryFilesGoToTheFileExportWithTheirSlots)
{
    // `values` lists the slots to check and `asks` whether a question comes before the export.
    // Slot 0 must stay empty in every case.
    struct Case {
        int code;
        const char *option;
        const char *text;
        std::vector<std::pair<int, QVariant>> values;
        bool asks;
    };
    const QDate from(2024, 9, 1);
    const QDate to(2024, 9, 7);
    const Case cases[] = {
        {200, "obXML_0", "E3", {}, false},
        {200, "obXML_4", "WTO", {{1, from}, {2, to}}, false},
        {200, "obXML_3", "WTOW", {{1, from}, {2, to}}, false},
        {200, "obXML_2", "WSC", {{1, from}}, false},
        {517, "ob517XML_2", "WTOHoliday", {{2, 2024}, {3, 1}, {4, QStringLiteral("4711")}}, false},
        {517, "ob517XML_1", "EA", {{1, 2024}, {8, 0}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        reports::frmTeachersReports0 *window = OpenCode(c.code);
        // The option first: choosing one sets its own default dates.
        Find<QRadioButton>(window, QString::fromLatin1(c.option))->setChecked(true);
        // Every date box gets the same dates whatever the option, so each option's slots show
        // which boxes it reads.
        for (const char *name : {"mhWTOFrom", "mhWtowFrom", "mhWSCDate"})
            Find<shell::DateBox>(window, QString::fromLatin1(name))->SetDate(from);
        for (const char *name : {"mhWTOTo", "mhWtowTo"})
            Find<shell::DateBox>(window, QString::fromLatin1(name))->SetDate(to);
        Find<QSpinBox>(window, QStringLiteral("mhYearFrom"))->setValue(2024);
        // The checked correction box is the 1 in slot 3 of the WTOHoliday case, and the protocol
        // text is slot 4.
        Find<QCheckBox>(window, QStringLiteral("chkWTOHolidayCor"))->setChecked(true);
        Find<QLineEdit>(window, QStringLiteral("tbWTOHolidayProtocol"))
            ->setText(QStringLiteral("4711"));
        exports.clear();
        answers.Clear();
        // The annual-leave declaration asks first.
        if (c.asks)
            answers.Answer(shell::Answer::Yes);
        Click(window, QStringLiteral("cmdFile"));
        // Only the asking case shows a message, answered Yes beforehand; every case hands exactly
        // one call to the export.
        EXPECT_EQ(answers.messages().size(), c.asks ? 1u : 0u);
        ASSERT_EQ(exports.size(), 1u) << answers.Transcript().toStdString();
        const reports::FileExportCall &call = exports[0];
        EXPECT_EQ(call.code, c.code);
        EXPECT_EQ(call.reportText, QString::fromLatin1(c.text));
        EXPECT_FALSE(call.sql.trimmed().isEmpty());
        for (const auto &[slot, value] : c.values)
            EXPECT_EQ(call.filters[slot], value) << slot;
        EXPECT_EQ(call.filters[0], QVariant(QString()));
    }
    // File exports never build a report runner.
    EXPECT_EQ(recorder.made, 0);
}

} // namespace
