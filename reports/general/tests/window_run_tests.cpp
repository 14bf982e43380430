// The report window running the general provider in the real main window.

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

namespace {

using shelltest::Find;

class ReportWindowRunTest : public shelltest::MdiTest {
protected:
    QWidget *OpenEmployeeListing()
    {
        reports::ReportProviders providers;
        providers.Register(reports::ProviderKind::General, reports::MakeGeneralRunner);
        shell::WindowRegistry windows = shell::ProgramWindows({});
        reports::RegisterReportWindows(windows, providers);
        Open(std::move(windows));
        mdi->show();
        mdi->MenuEntry(QStringLiteral("mnuReport_0"))->trigger();
        QWidget *window = mdi->ChildWindow(QStringLiteral("frmTeachersReports0"));
        reportwintest::PickReport(db(), window, 100);
        Find<QAbstractButton>(window, QStringLiteral("cmdCloseMainFilters"))->click();
        Find<QAbstractButton>(window, QStringLiteral("cmdContinue"))->click();
        return window;
    }
};

TEST_F(ReportWindowRunTest, EmployeeListingPreviewedFromTheReportWindowScreenshot)
{
    db().Execute(QStringLiteral("INSERT INTO TeachersMaster (Id, SurName, Name, FathersName) "
                                "VALUES (1, 'Αλεξίου', 'Άννα', 'Γεώργιος'), "
                                "(2, 'Βασιλείου', 'Βασίλης', 'Νίκος')"));
    db().Execute(QStringLiteral("INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, "
                                "TeachersCompaniesCompanyId) VALUES (1, 1), (2, 1)"));
    QWidget *window = OpenEmployeeListing();
    ASSERT_TRUE(window);
    Find<QAbstractButton>(window, QStringLiteral("cmdShow"))->click();
    auto *preview = qobject_cast<report::frmReportPreview *>(
        mdi->ChildWindow(QStringLiteral("frmReportPreview")));
    ASSERT_TRUE(preview) << answers.Transcript().toStdString();
    EXPECT_EQ(preview->Pages().PageCount(), 1);
    QStringList texts;
    for (const report::PageItem &item : preview->Pages().pages.at(0).items)
        texts << item.text;
    const QString page = texts.join(u'\n');
    EXPECT_TRUE(page.contains(QStringLiteral("Αλεξίου"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Βασιλείου"))) << page.toStdString();
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    if (!fixtures::GrabWindow(mdi.get(), QStringLiteral("report_window_100_preview")))
        GTEST_SKIP();
}

} // namespace
