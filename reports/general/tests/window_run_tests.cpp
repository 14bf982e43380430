// The report window running the general provider in the real main window.

#include "pay/engine/tests/synthetic_company.h"
#include "platform/report/report_preview.h"
#include "reports/general/window_runner.h"
#include "reports/window/report_dispatch.h"
#include "reports/window/tests/report_choice.h"
#include "reports/window/windows.h"
#include "shell/window_registry.h"
#include "testing/shell/mdi_fixture.h"
#include "testing/window_grab.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSpinBox>
#include <optional>

namespace {

using shelltest::Find;

// Main-window fixture whose provider table holds only the General runner, so any report picked in
// the window runs through MakeGeneralRunner.
class ReportWindowRunTest : public shelltest::MdiTest {
protected:
    // Opens the main window over the program's window registry, with the report windows bound to
    // that provider table. It then triggers the report menu entry as a user would and returns the
    // report window it opened; callers treat null as the window not opening.
    QWidget *OpenReportWindow()
    {
        reports::ReportProviders providers;
        providers.Register(reports::ProviderKind::General, reports::MakeGeneralRunner);
        shell::WindowRegistry windows = shell::ProgramWindows({});
        reports::RegisterReportWindows(windows, providers);
        Open(std::move(windows));
        mdi->show();
        mdi->MenuEntry(QStringLiteral("mnuReport_0"))->trigger();
        return mdi->ChildWindow(QStringLiteral("frmTeachersReports0"));
    }

    // Picks report 100, then closes the main filters and continues, leaving the window on the step
    // where cmdShow runs it.
    QWidget *OpenEmployeeListing()
    {
        QWidget *window = OpenReportWindow();
        reportwintest::PickReport(db(), window, 100);
        Find<QAbstractButton>(window, QStringLiteral("cmdCloseMainFilters"))->click();
        Find<QAbstractButton>(window, QStringLiteral("cmdContinue"))->click();
        return window;
    }
};

// Two employees filed with company 1. Showing the listing must open a one-page preview that names
// both surnames, with no message to the user.
TEST_F(ReportWindowRunTest, EmployeeListingPreviewedFromTheReportWindowGrab)
{
    db().Execute(QStringLiteral("INSERT INTO TeachersMaster (Id, SurName, Name, FathersName) "
                                "VALUES (1, 'Αλεξίου', 'Άννα', 'Γεώργιος'), "
                                "(2, 'Βασιλείου', 'Βασίλης', 'Νίκος')"));
    db().Execute(QStringLiteral("INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, "
                                "TeachersCompaniesCompanyId) VALUES (1, 1), (2, 1)"));
    QWidget *window = OpenEmployeeListing();
    ASSERT_TRUE(window);
    Find<QAbstractButton>(window, QStringLiteral("cmdShow"))->click();
    // The preview opens as its own MDI child. A null cast means no preview opened, and the
    // transcript of answered messages shows why.
    auto *preview = qobject_cast<report::frmReportPreview *>(
        mdi->ChildWindow(QStringLiteral("frmReportPreview")));
    ASSERT_TRUE(preview) << answers.Transcript().toStdString();
    EXPECT_EQ(preview->Pages().PageCount(), 1);
    QStringList texts;
    for (const report::PageItem &item : preview->Pages().pages.at(0).items)
        texts << item.text;
    // Joining the item texts with newlines lets one contains() check find a text anywhere on the
    // page.
    const QString page = texts.join(u'\n');
    EXPECT_TRUE(page.contains(QStringLiteral("Αλεξίου"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Βασιλείου"))) << page.toStdString();
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    EXPECT_TRUE(fixtures::GrabIfWanted(mdi.get(), QStringLiteral("report_window_100_preview")));
}

// Every text of every page of the preview now open, or nothing when none is open.
QString PreviewTexts(shell::frmMdi &mdi)
{
    auto *preview = qobject_cast<report::frmReportPreview *>(
        mdi.ChildWindow(QStringLiteral("frmReportPreview")));
    if (!preview)
        return {};
    QStringList texts;
    for (const report::DocumentPage &page : preview->Pages().pages)
        for (const report::PageItem &item : page.items)
            texts << item.text;
    return texts.join(u'\n');
}

// Selects the item whose data equals the value. If findData finds none it returns -1, and
// setCurrentIndex(-1) clears the selection rather than failing.
void ChooseData(QWidget *window, const char *combo, int data)
{
    auto *box = Find<QComboBox>(window, QString::fromLatin1(combo));
    box->setCurrentIndex(box->findData(data));
}

// The pay registers and tax returns previewed from the window over the May 2024 pays of a
// made-up school: each shows the school's pays and its totals, with no message to the clerk.
struct PayRun {
    // The report picked in the window; it also names the test case.
    int code;
    const char *totals;        // the label of the report's totals
    const char *row = nullptr; // a text of its rows; none: an employee's surname
};

// The May 2024 pays of a made-up school, its employees filed with the school, and a report of it
// run from the window over May 2024 to the preview.
class SchoolRunTest : public ReportWindowRunTest {
protected:
    // Stores the synthetic school's monthly pays for term 5, expecting the call to return 5. It
    // then points the working context at that school, term 5 and 31 May 2024. ASSERT only leaves
    // this method, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test too.
    void OpenSchool()
    {
        school.emplace(db(), synthetic::Shape{5, 2024, 2024});
        ASSERT_EQ(school->StoreMonthlyPays(5), 5);
        // The employees of the school, as the employee window files them.
        db().Execute(QStringLiteral("INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, "
                                    "TeachersCompaniesCompanyId) SELECT DISTINCT MasterId, "
                                    "CompanyId FROM TeachersRelations WHERE CompanyId = ?"),
                     {static_cast<long long>(school->company)});
        context.CurrentCompanyId = int(school->company);
        context.CurrentPayTermId = 5;
        context.WorkDate = QDate(2024, 5, 31);
    }

    // The surname of the contract's master row; most reports are checked for it.
    QString Surname(const synthetic::Contract &contract)
    {
        return db()
            .Scalar(QStringLiteral("SELECT SurName FROM TeachersMaster WHERE Id = ?"),
                    {static_cast<long long>(contract.master)})
            .toString();
    }

    // Every text of the preview; "" when none opened.
    QString PreviewFromWindow(int code)
    {
        QWidget *window = OpenReportWindow();
        if (!window)
            return {};
        reportwintest::PickReport(db(), window, code);
        reportwintest::Click(window, QStringLiteral("cmdCloseMainFilters"));
        reportwintest::Click(window, QStringLiteral("cmdContinue"));
        // The period: May 2024, monthly pays only.
        ChooseData(window, "cmbPayTermFrom", 5);
        ChooseData(window, "cmbPayTermTo", 5);
        // Every year spin box the filter pages may read gets 2024, so whichever one the picked
        // report uses, the year agrees.
        for (const char *year : {"mhYearFrom", "mhYearTo", "mhFMY_Year", "mhYear"})
            Find<QSpinBox>(window, QString::fromLatin1(year))->setValue(2024);
        Find<QComboBox>(window, QStringLiteral("cmbViewExtra"))->setCurrentIndex(1);
        ChooseData(window, "cmbFMY_Month", 5);
        // Only report 510 needs its system pay-out selection made and its extra filter panel
        // closed before Show.
        if (code == 510) {
            reportwintest::Click(window, QStringLiteral("cmdSelectSystemPayOut"));
            reportwintest::Click(window, QStringLiteral("cmdCloseOtherFilters504"));
        }
        reportwintest::Click(window, QStringLiteral("cmdShow"));
        // The preview is read from the main window, since it opens as a separate child.
        return PreviewTexts(*mdi);
    }

    // Set by OpenSchool and empty before it, so each test must call OpenSchool first.
    std::optional<synthetic::SyntheticCompany> school;
};

class PayReportRunTest : public SchoolRunTest, public ::testing::WithParamInterface<PayRun> {};

// For each PayRun the stored May pays are previewed from the window. The preview must hold the row
// text and the totals label, with no message to the user.
TEST_P(PayReportRunTest, PreviewsTheStoredPays)
{
    const int code = GetParam().code;
    ASSERT_NO_FATAL_FAILURE(OpenSchool());
    const QString surname = Surname(school->contracts.front());
    // Fails up front for a code the dispatch does not report as landed, rather than chasing an
    // empty preview.
    ASSERT_TRUE(reports::ReportRunLanded(code));

    const QString pages = PreviewFromWindow(code);
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    ASSERT_FALSE(pages.isEmpty()) << "no preview";
    // PayRun{504, "ΣΥΝΟΛΑ"} gives no row, so the first contract's surname is sought. PayRun{400,
    // "Διαφορά", "Ιωάννου"} seeks "Ιωάννου".
    const QString row = GetParam().row ? QString::fromUtf8(GetParam().row) : surname;
    EXPECT_TRUE(pages.contains(row)) << pages.toStdString();
    EXPECT_TRUE(pages.contains(QString::fromUtf8(GetParam().totals))) << pages.toStdString();
    if (code == 513) {
        // Headings wrap between words, never inside one.
        const QStringList lines = pages.split(QLatin1Char('\n'));
        // Each word must appear as a whole line of the split text, which holds only when the
        // heading broke at word boundaries.
        for (const char *word : {"Εργαζομένων", "Ακαθαρίστων", "Κρατήσεων", "Φορολογ.", "Αναλογεί",
                                 "Παρακρατήθηκε", "Χαρτόσημο", "Χαρτοσήμου"})
            EXPECT_TRUE(lines.contains(QString::fromUtf8(word))) << word;
    }
    if (code == 505)
        fixtures::GrabWindow(mdi.get(), QStringLiteral("report505_window_preview"));
    if (code == 712) {
        // The certificate is a landscape page.
        auto *preview = qobject_cast<report::frmReportPreview *>(
            mdi->ChildWindow(QStringLiteral("frmReportPreview")));
        ASSERT_TRUE(preview);
        EXPECT_TRUE(preview->Pages().landscape);
        fixtures::GrabWindow(mdi.get(), QStringLiteral("report712_window_preview"));
    }
}

// The staff table with a salaried contract that keeps a timetable too: its month's salary beside
// the hourly contract's rate.
TEST_F(SchoolRunTest, StaffTablePreviewedFromTheReportWindowGrab)
{
    ASSERT_NO_FATAL_FAILURE(OpenSchool());
    const synthetic::Contract salaried = school->contracts.at(1);
    // Five working-order rows of 6 hours in week 1 give the salaried contract a timetable: 5 × 6 =
    // 30 hours, matching the WeekHoursForOAED of 30 set below.
    for (int day = 1; day <= 5; ++day)
        db().Execute(QStringLiteral("INSERT INTO TeachersWorkingHours (TeacherRelationId, "
                                    "WorkingWeek, WorkingOrderNo, WorkingSumHours) VALUES "
                                    "(?, 1, ?, 6)"),
                     {static_cast<long long>(salaried.id), day});
    db().Execute(QStringLiteral("UPDATE TeachersRelations SET TWorkingHours = '08:00-14:00', "
                                "RestHours = '10:00-10:15', WeekHoursForOAED = 30 WHERE Id = ?"),
                 {static_cast<long long>(salaried.id)});
    // Every contract of the school and every master row get the same values, so each employee has
    // text in these fields.
    db().Execute(QStringLiteral("UPDATE TeachersRelations SET AverageAmnt = 15.5, PrevService = "
                                "'3 έτη', Ikadays = '25' WHERE CompanyId = ?"),
                 {static_cast<long long>(school->company)});
    db().Execute(QStringLiteral("UPDATE TeachersMaster SET FathersName = 'Κωνσταντίνος', "
                                "MothersName = 'Αικατερίνη', Speciality = 'Φιλόλογος', "
                                "IKANumber = '1234567890'"));

    const QString pages = PreviewFromWindow(404);
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    EXPECT_TRUE(pages.contains(Surname(salaried))) << pages.toStdString();
    EXPECT_TRUE(pages.contains(QStringLiteral("08:00-14:00"))) << pages.toStdString();
    auto *preview = mdi->ChildWindow(QStringLiteral("frmReportPreview"));
    ASSERT_TRUE(preview);
    QWidget *window = mdi->ChildWindow(QStringLiteral("frmTeachersReports0"));
    ASSERT_TRUE(window);
    // The wait label must be hidden once the run ends. The general runner's wait callback shows
    // and hides lb900Wait by name.
    EXPECT_FALSE(Find<QWidget>(window, QStringLiteral("lb900Wait"))->isVisible());
    // The resize, the hidden frame and the maximised preview only set up the grab.
    mdi->resize(1700, 1000);
    // The report window stays open behind the preview.
    window->parentWidget()->hide();
    if (auto *frame = qobject_cast<QMdiSubWindow *>(preview->parentWidget()))
        frame->showMaximized();
    EXPECT_TRUE(fixtures::GrabIfWanted(mdi.get(), QStringLiteral("report_window_404_preview")));
}

// Each case is named by its code, so report 513 runs as
// PayReports/PayReportRunTest.PreviewsTheStoredPays/513.
INSTANTIATE_TEST_SUITE_P(
    PayReports, PayReportRunTest,
    ::testing::Values( // The hourly contract of the school: its hours,
                       // timetable and staff-table line.
        PayRun{400, "Διαφορά", "Ιωάννου"}, PayRun{403, "Ωρολόγιο Πρόγραμμα", "Δευτέρα"},
        PayRun{404, "Ο ΕΡΓΟΔΟΤΗΣ", "Ιωάννου"}, PayRun{504, "ΣΥΝΟΛΑ"}, PayRun{505, "Σύνολα"},
        PayRun{506, "Σύνολα"}, PayRun{507, "Σύνολα"}, PayRun{508, "ΣΥΝΟΛΑ"}, PayRun{509, "Σύνολα"},
        PayRun{510, "Σύνολα"}, PayRun{512, "Σύνολα"},
        // By income category, no employee named.
        PayRun{513, "Σύνολο", "Μισθωτοί/Ωρομίσθιοι"}, PayRun{514, "Σύνολα"}, PayRun{524, "ΣΥΝΟΛΟ"},
        PayRun{712, "ΒΕΒΑΙΩΣΗ ΑΠΟΔΟΧΩΝ"}),
    [](const ::testing::TestParamInfo<PayRun> &info) { return std::to_string(info.param.code); });

} // namespace
