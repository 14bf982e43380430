#include "reports/window/report_dispatch.h"
#include "reports/window/rpt_dialog_bank.h"
#include "reports/window/rpt_dialog_fmy.h"
#include "reports/window/rpt_dialog_ika.h"
#include "reports/window/tests/report_choice.h"
#include "reports/window/windows.h"
#include "shell/window_registry.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/window_grab.h"

#include <QDate>
#include <QLabel>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using reports::ProviderKind;
using reportwintest::Click;

// Exact text every message box must show when a pressed button's provider kind is not registered;
// compared whole, not by substring.
const QString kChoiceNotYetText = QStringLiteral("Η εκτύπωση αυτή δεν είναι ακόμη διαθέσιμη.");

// Pairs the provider kind whose factory made the runner with the call it received, so a test can
// tell which provider served each button.
struct Recorded {
    ProviderKind kind;
    reports::ReportCall call;
};

// Shared by every runner of a test: calls keeps Main calls in order, made counts factory
// invocations, terminated counts releases, and fail makes every Main throw.
struct DialogRecorder {
    std::vector<Recorded> calls;
    int made = 0;
    int terminated = 0;
    bool fail = false;
};

// Records instead of rendering; the runner is only a sink for what the dialog asks of a provider.
class DialogRunner : public reports::ReportRunner {
public:
    DialogRunner(DialogRecorder &recorder, ProviderKind kind) : recorder_(recorder), kind_(kind) {}
    void Main(const reports::ReportCall &call) override
    {
        // The call is recorded before the optional throw, so a failing run still appears in calls.
        recorder_.calls.push_back({kind_, call});
        if (recorder_.fail)
            throw std::runtime_error("Η μηχανή δεν άνοιξε");
    }
    // Tests expect one release per run, a failed run included.
    void RptTerminate() override { ++recorder_.terminated; }

private:
    // Refers to the fixture's recorder, which outlives every runner made during the test.
    DialogRecorder &recorder_;
    ProviderKind kind_;
};

// A bank tool as the dialog sees it.
struct StandInBankTool : reports::BankToolChoices {
    // Returned unchanged by ViewExtra; the content-check test expects it in filter slot 2.
    std::int32_t view = 0;
    // Left empty this means no display month, which the content check turns into a qint16 zero in
    // slot 4.
    std::optional<std::int32_t> month;
    std::int32_t ViewExtra() const override { return view; }
    std::optional<std::int32_t> PayMonth() const override { return month; }
};

// A tax tool whose year boxes can change while the dialog is open.
struct StandInTaxTool : reports::TaxToolChoices {
    int period = 0;
    // Read at each Year call and never cached here, so changing a box after the dialog opens
    // affects the next run; box must be 0 or 1.
    int years[2] = {0, 0};
    int PeriodIndex() const override { return period; }
    int Year(int box) const override { return years[box]; }
};

class PrintChoiceTest : public shelltest::MdiTest {
protected:
    // The providers of `kinds`, each recording its calls.
    reports::ReportProviders Providers(std::initializer_list<ProviderKind> kinds)
    {
        reports::ReportProviders providers;
        for (ProviderKind kind : kinds)
            providers.Register(kind, [this, kind](const reports::ProviderServices &) {
                ++recorder.made;
                return std::make_unique<DialogRunner>(recorder, kind);
            });
        return providers;
    }

    // The four kinds the dispatch tests reach: general, declaration form and the two bank-letter
    // kinds.
    reports::ReportProviders AllProviders()
    {
        return Providers({ProviderKind::General, ProviderKind::DeclarationFileForm,
                          ProviderKind::BankLetter, ProviderKind::BankLetterAlpha});
    }

    // The main window over the program's report windows with these providers.
    void OpenProgram(const reports::ReportProviders &providers)
    {
        // Starts from the program's own window registry and adds the report windows bound to these
        // providers before the main window opens over it.
        shell::WindowRegistry windows = shell::ProgramWindows({});
        reports::RegisterReportWindows(windows, providers);
        Open(std::move(windows));
    }

    // Services of a dialog made here, whose general codes are all offered.
    reports::PrintChoiceDialog::Services Direct()
    {
        // Opens a default main window when none exists yet, because the dialog's report host comes
        // from it.
        if (!mdi)
            Open();
        return {context, messages, mdi->ReportHost(), AllProviders(), [](int) { return true; }};
    }

    // The next dialog shown has these buttons pressed, then is closed.
    void Press(std::vector<QString> buttons)
    {
        // Installs the handler for the next modal dialog only, so it must be called before the
        // call that shows that dialog; caption and name are captured before any click can close
        // it.
        answers.Drive([this, buttons](QDialog &dialog) {
            shown = dialog.objectName();
            caption = dialog.windowTitle();
            for (const QString &button : buttons)
                Click(&dialog, button);
            // Closing through the dialog's own close button lets its result become the value the
            // modal loop returns.
            Click(&dialog, QStringLiteral("cmdCloseMainFilters"));
            return dialog.result();
        });
    }

    // Filled by the runners of Providers; cleared by tests between cases where counts must be per
    // case.
    DialogRecorder recorder;
    // Object name and window title of the last dialog handled by Press.
    QString shown;
    QString caption;
};

// Builds the 11-slot filter array: every slot starts as rest, then listed indexes are overwritten;
// for example ToolSlots({{1, 3}, {2, 2025}}) leaves slots 0 and 3 to 10 null. Indexes must be
// below 11, as the array is indexed unchecked.
std::array<QVariant, 11> ToolSlots(std::initializer_list<std::pair<int, QVariant>> filled,
                                   const QVariant &rest = QVariant())
{
    std::array<QVariant, 11> array;
    array.fill(rest);
    for (const auto &[index, value] : filled)
        array[index] = value;
    return array;
}

TEST_F(PrintChoiceTest, EveryButtonRunsTheFormOfTheDialogsMode)
{
    OpenProgram(AllProviders());
    context.ApdToolSql = QStringLiteral("SELECT 1 AS Apd");
    context.BankToolSql = QStringLiteral("SELECT 1 AS Bank");
    context.BankPayDate = QDate(2025, 3, 28);
    // Slots 1 and 2 are what the insurance form passes through unchanged; the bank letters expect
    // the pay date added in slot 0.
    context.ToolParams = ToolSlots({{1, 3}, {2, 2025}});
    struct Case {
        const char *name;
        QString dialog;
        bool coverLetter;
        int bankCode;
        ProviderKind kind;
        int code;
        const char *rpt;
        const char *title;
        QString sql;
        std::array<QVariant, 11> filters;
    };
    // Bank code 5 selects the alpha letter kind and bank code 2 the plain letter kind; the
    // insurance form uses the declaration-form kind.
    const Case cases[] = {
        {"insurance form", QStringLiteral("frmRptIKA"), false, 0, ProviderKind::DeclarationFileForm,
         721, "TeachersAPDDisk.rpt", "Συνοδευτικό Έντυπο Α.Π.Δ", context.ApdToolSql,
         context.ToolParams},
        {"letter for bank 5", QStringLiteral("frmRptBank"), true, 5, ProviderKind::BankLetterAlpha,
         600, "TeachersBankDiskAlpha.rpt", "Συνοδευτικό Έντυπο Τραπέζης", context.BankToolSql,
         ToolSlots({{0, QDate(2025, 3, 28)}, {1, 3}, {2, 2025}})},
        {"letter for bank 2", QStringLiteral("frmRptBank"), true, 2, ProviderKind::BankLetter, 515,
         "TeachersBankDisk.rpt", "Συνοδευτικό Έντυπο Τραπέζης", context.BankToolSql,
         ToolSlots({{0, QDate(2025, 3, 28)}, {1, 3}, {2, 2025}})},
    };
    // In letter mode the print parameters are the letter's too.
    const std::pair<const char *, int> buttons[] = {
        {"cmdShow", 2}, {"cmdPrint", 3}, {"cmdPrintParameters", 7}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The mode is set before the dialog opens, since each case opens a fresh dialog that must
        // see it.
        context.BankPrintCoverLetter = c.coverLetter;
        context.BankToolBankCode = c.bankCode;
        recorder.calls.clear();
        // Releases accumulate across cases, so the baseline is taken here and three more are
        // expected, one per pressed button.
        const int terminated = recorder.terminated;
        Press({QStringLiteral("cmdShow"), QStringLiteral("cmdPrint"),
               QStringLiteral("cmdPrintParameters")});
        mdi->OpenWindow(c.dialog);
        EXPECT_EQ(shown, c.dialog);
        // Asserted rather than expected so the loop below never indexes past the recorded calls.
        ASSERT_EQ(recorder.calls.size(), 3u) << answers.Transcript().toStdString();
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(buttons[i].first);
            const Recorded &run = recorder.calls[i];
            EXPECT_EQ(run.kind, c.kind);
            EXPECT_EQ(run.call.action, buttons[i].second);
            EXPECT_EQ(run.call.scriptCode, c.code);
            // In these modes the script code and the report resource match; the content check
            // below is where they differ.
            EXPECT_EQ(run.call.rptResId, c.code);
            EXPECT_EQ(run.call.rpt, QString::fromUtf8(c.rpt));
            EXPECT_EQ(run.call.scriptTitle, QString::fromUtf8(c.title));
            EXPECT_EQ(run.call.sql, c.sql);
            EXPECT_EQ(run.call.order, 0);
            EXPECT_EQ(run.call.filters, c.filters);
        }
        EXPECT_EQ(recorder.terminated, terminated + 3);
    }
    // Checked after all cases: no message box may appear for any mode.
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
}

TEST_F(PrintChoiceTest, ContentCheckSetsTheToolsChoicesAndRuns506OverScript505)
{
    // With no cover letter the bank dialog runs the content check through the general provider.
    context.BankPrintCoverLetter = false;
    context.BankToolSql = QStringLiteral("SELECT 2 AS Checked");
    // Slots 0, 1 and 3 must survive the run; slots 2, 4 and 5 are written by it.
    context.ToolParams = ToolSlots({{0, 14}, {1, 2025}, {3, 1}});
    struct Case {
        const char *name;
        std::optional<std::int32_t> month;
        QVariant slot4;
    };
    // Month 3 reaches slot 4 as 3; no month reaches it as a qint16 zero.
    const Case cases[] = {{"a display month", 3, 3},
                          {"no display month", std::nullopt, QVariant::fromValue<qint16>(0)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StandInBankTool tool;
        tool.view = -1;
        tool.month = c.month;
        // Built directly rather than through the registry, so clicks run synchronously and the
        // dialog stays open between them.
        reports::frmRptBank dialog(Direct());
        // The tool must be set before any click, since each run reads the view and month from it.
        dialog.SetTool(&tool);
        recorder.calls.clear();
        // Twice the screen: two previews, the dialog still open.
        Click(&dialog, QStringLiteral("cmdShow"));
        Click(&dialog, QStringLiteral("cmdShow"));
        Click(&dialog, QStringLiteral("cmdPrintParameters"));
        const auto filters =
            ToolSlots({{0, 14}, {1, 2025}, {2, -1}, {3, 1}, {4, c.slot4}, {5, true}});
        ASSERT_EQ(recorder.calls.size(), 3u) << answers.Transcript().toStdString();
        const int actions[] = {2, 2, 7};
        for (std::size_t i = 0; i < 3; ++i) {
            const reports::ReportCall &call = recorder.calls[i].call;
            EXPECT_EQ(recorder.calls[i].kind, ProviderKind::General);
            EXPECT_EQ(call.action, actions[i]);
            EXPECT_EQ(call.scriptCode, 506);
            EXPECT_EQ(call.rptResId, 505);
            EXPECT_EQ(call.rpt, QStringLiteral("TeachersPay.rpt"));
            EXPECT_EQ(call.scriptTitle, QStringLiteral("Έλεγχος δεδομένων αρχείου"));
            EXPECT_EQ(call.sql, QStringLiteral("SELECT 2 AS Checked"));
            EXPECT_EQ(call.filters, filters);
        }
        // The dialog writes the same array back into the context; the second case therefore starts
        // from the first case's written array, and still gets slots 2, 4 and 5 replaced.
        EXPECT_EQ(context.ToolParams, filters);
        // The buttons run without closing or cancelling, so the dialog keeps no action and is not
        // cancelled.
        EXPECT_FALSE(dialog.Canceled());
        EXPECT_EQ(dialog.Action(), 0);
    }
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
}

TEST_F(PrintChoiceTest, TaxReturnsReadTheirYearBoxWhenRun)
{
    context.TaxToolSql = QStringLiteral("SELECT 3 AS Tax");
    // Its last four values reappear as filter slots 1 to 4, while slot 0 takes the year box
    // instead of the first value.
    context.OtherFilters513 = {QStringLiteral("μηδέν"), 1, 2, 3, 1};
    struct Case {
        int rptCode;
        int code;
        const char *rpt;
        const char *title;
        int box;
    };
    // Return code 514 reads year box 0, 524 reads box 1, and code 0 behaves exactly as 524.
    const Case cases[] = {
        {514, 514, "TeachersFMYA.rpt", "Οριστική Δήλωση Φόρων / Αμοιβών", 0},
        {524, 524, "TeachersFMYM.rpt", "Δήλωση Παρακρατούμενων Φόρων", 1},
        {0, 524, "TeachersFMYM.rpt", "Δήλωση Παρακρατούμενων Φόρων", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rptCode);
        StandInTaxTool tool;
        tool.period = 2;
        tool.years[0] = 2023;
        tool.years[1] = 2024;
        reports::frmRptFMY dialog(Direct());
        // The return code is set before the tool, as the caller value would be when opened by
        // name.
        dialog.mrptCode = c.rptCode;
        dialog.SetTool(&tool);
        recorder.calls.clear();
        Click(&dialog, QStringLiteral("cmdPrint"));
        // The tool's box changes under the open dialog; the next run prints the new year.
        tool.years[c.box] = 2025;
        Click(&dialog, QStringLiteral("cmdShow"));
        ASSERT_EQ(recorder.calls.size(), 2u) << answers.Transcript().toStdString();
        // The first run prints the box's original year, 2023 for box 0 or 2024 for box 1; the
        // second prints 2025.
        const int years[] = {c.box == 0 ? 2023 : 2024, 2025};
        const int actions[] = {3, 2};
        for (std::size_t i = 0; i < 2; ++i) {
            const reports::ReportCall &call = recorder.calls[i].call;
            EXPECT_EQ(recorder.calls[i].kind, ProviderKind::General);
            EXPECT_EQ(call.action, actions[i]);
            EXPECT_EQ(call.scriptCode, c.code);
            EXPECT_EQ(call.rptResId, c.code);
            EXPECT_EQ(call.rpt, QString::fromUtf8(c.rpt));
            EXPECT_EQ(call.scriptTitle, QString::fromUtf8(c.title));
            EXPECT_EQ(call.sql, QStringLiteral("SELECT 3 AS Tax"));
            EXPECT_EQ(call.filters, ToolSlots({{0, years[i]},
                                               {1, 1},
                                               {2, 2},
                                               {3, 3},
                                               {4, 1},
                                               {6, QVariant::fromValue<qint16>(3)}},
                                              QString()));
        }
    }
}

TEST_F(PrintChoiceTest, RunsNotYetOfferedSaySo)
{
    // The program's providers today: the general one only, serving none of these codes.
    OpenProgram(Providers({ProviderKind::General}));
    struct Case {
        const char *name;
        QString dialog;
        bool coverLetter;
        int bankCode;
        int caller;
        const char *caption;
    };
    // Both bank codes fail the same way, since neither letter kind is registered; the caption is
    // the dialog's own, not a run title.
    const Case cases[] = {
        {"insurance form", QStringLiteral("frmRptIKA"), false, 0, 0, "Συνοδευτικό Έντυπο ΑΠΔ"},
        {"letter", QStringLiteral("frmRptBank"), true, 2, 0,
         "Εκτύπωση Διαβιβαστικού Εντύπου Τραπέζης"},
        {"second letter", QStringLiteral("frmRptBank"), true, 5, 0,
         "Εκτύπωση Διαβιβαστικού Εντύπου Τραπέζης"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        context.BankPrintCoverLetter = c.coverLetter;
        context.BankToolBankCode = c.bankCode;
        // Messages are cleared per case so the count below belongs to this dialog alone.
        answers.Clear();
        Press({QStringLiteral("cmdShow"), QStringLiteral("cmdPrintParameters")});
        mdi->OpenWindow(c.dialog, c.caller);
        EXPECT_EQ(shown, c.dialog);
        EXPECT_EQ(caption, QString::fromUtf8(c.caption));
        // Two boxes, one per pressed button; the close button adds none.
        ASSERT_EQ(answers.messages().size(), 2u) << answers.Transcript().toStdString();
        for (const shell::Message &box : answers.messages()) {
            EXPECT_EQ(box.text, kChoiceNotYetText);
            EXPECT_EQ(box.title, QString::fromUtf8(c.caption));
            EXPECT_EQ(box.icon, shell::MessageIcon::Information);
        }
    }
    // No factory was ever called, so the unoffered runs never created a runner.
    EXPECT_EQ(recorder.made, 0);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(PrintChoiceTest, ToolsOpenTheDialogsByNameWithTheirChoices)
{
    OpenProgram(AllProviders());
    const shell::WindowRegistry &windows = mdi->Windows();
    for (const char *name : {"frmRptIKA", "frmRptBank", "frmRptFMY"})
        EXPECT_EQ(windows.Mode(QString::fromLatin1(name)), shell::WindowMode::Modal) << name;

    // The tax tool names the return as the caller value.
    int code = -1;
    // Returns at once without clicking, only reading the return code the dialog received.
    answers.Drive([&code](QDialog &dialog) {
        code = qobject_cast<reports::frmRptFMY *>(&dialog)->mrptCode;
        return 0;
    });
    // The caller value passed to OpenWindow becomes the dialog's mrptCode.
    mdi->OpenWindow(QStringLiteral("frmRptFMY"), 514);
    EXPECT_EQ(code, 514);

    // The tools' choices reach the dialogs they show.
    StandInBankTool bank;
    bank.view = 7;
    bank.month = 11;
    context.BankPrintCoverLetter = false;
    Press({QStringLiteral("cmdShow")});
    reports::ShowRptBank(*mdi, &bank);
    EXPECT_EQ(shown, QStringLiteral("frmRptBank"));
    StandInTaxTool tax;
    tax.period = 5;
    tax.years[0] = 2022;
    Press({QStringLiteral("cmdShow")});
    reports::ShowRptFMY(*mdi, 514, &tax);
    EXPECT_EQ(shown, QStringLiteral("frmRptFMY"));
    // The content check (506) and the final return (514) reach their provider.
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    // Slot 2 holds the bank tool's view and slot 4 its month, as in the content-check test, and
    // both are still there after the tax return has run.
    EXPECT_EQ(context.ToolParams[2], QVariant(7));
    EXPECT_EQ(context.ToolParams[4], QVariant(11));
}

TEST_F(PrintChoiceTest, AFailingProviderShowsTheErrorAndIsReleased)
{
    // Every Main throws after recording, to see how the dialog reports a provider error.
    recorder.fail = true;
    reports::frmRptIKA dialog(Direct());
    Click(&dialog, QStringLiteral("cmdShow"));
    // The runner is still released even though Main threw.
    EXPECT_EQ(recorder.terminated, 1);
    ASSERT_EQ(answers.messages().size(), 1u);
    const shell::Message &box = answers.messages().front();
    EXPECT_EQ(box.icon, shell::MessageIcon::Critical);
    // The critical message names the dialog's handler and carries the exception's own text.
    EXPECT_TRUE(box.text.contains(QStringLiteral("frmRptIKA_cmdShow_Click")))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("Η μηχανή δεν άνοιξε"))) << box.text.toStdString();
}

TEST_F(PrintChoiceTest, BankDialogShowsTheTextOfItsMode)
{
    for (const bool coverLetter : {false, true}) {
        SCOPED_TRACE(coverLetter);
        context.BankPrintCoverLetter = coverLetter;
        reports::frmRptBank dialog(Direct());
        // Shown first, since an unshown widget reports itself invisible whatever its mode.
        dialog.show();
        // Label and bar 0 belong to the content-check mode, label and bar 1 to the cover-letter
        // mode; exactly one pair is visible.
        EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("lbPreview_0"))->isVisible(),
                  !coverLetter);
        EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("pbPreview_0"))->isVisible(),
                  !coverLetter);
        EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("lbPreview_1"))->isVisible(),
                  coverLetter);
        EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("pbPreview_1"))->isVisible(),
                  coverLetter);
        // Expects ClippedTexts to find nothing, printing whatever it found on failure.
        EXPECT_TRUE(shelltest::ClippedTexts(dialog).isEmpty())
            << shelltest::ClippedTexts(dialog).join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(PrintChoiceTest, Screenshot)
{
    // Grabs run only on request; otherwise the test is skipped with the variable's name.
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR not set";
    {
        // Each dialog lives in its own scope, so it is destroyed before the next is grabbed.
        reports::frmRptIKA ika(Direct());
        EXPECT_TRUE(shelltest::ClippedTexts(ika).isEmpty());
        EXPECT_TRUE(fixtures::GrabWindow(&ika, QStringLiteral("frmRptIKA")));
    }
    {
        reports::frmRptFMY fmy(Direct());
        EXPECT_TRUE(shelltest::ClippedTexts(fmy).isEmpty());
        EXPECT_TRUE(fixtures::GrabWindow(&fmy, QStringLiteral("frmRptFMY")));
    }
    for (const bool coverLetter : {false, true}) {
        context.BankPrintCoverLetter = coverLetter;
        reports::frmRptBank bank(Direct());
        // The bank dialog is grabbed once per mode, under separate names.
        EXPECT_TRUE(fixtures::GrabWindow(&bank, coverLetter ? QStringLiteral("frmRptBank_letter")
                                                            : QStringLiteral("frmRptBank")));
    }
}

} // namespace
