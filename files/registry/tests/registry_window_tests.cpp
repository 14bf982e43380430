// The labour-registry entries of the main window's menu write their files through the report
// window's file command.

#include "announcement_fixture.h"
#include "files/registry/registry_commands.h"
#include "platform/files/files.h"
#include "reports/window/frm_teachers_reports0.h"
#include "reports/window/report_dispatch.h"
#include "reports/window/windows.h"
#include "shell/date_box.h"
#include "shell/window_registry.h"
#include "testing/shell/mdi_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>

namespace {

class RegistryMenuTest : public shelltest::MdiTest {
protected:
    registry_fixtures::AnnouncementData data;
};

TEST_F(RegistryMenuTest, HireAnnouncementEntryWritesItsFile)
{
    files::SetExportFolder(data.exportFolder());
    reports::ReportProviders providers;
    providers.RegisterFileExport([](shell::WorkingContext &context, shell::MessageService &messages,
                                    const reports::FileExportCall &call) {
        return registry::RunRegistryFileExport(
            context, messages, call.code, call.reportText, call.sql,
            QVariantList(call.filters.begin(), call.filters.end()));
    });
    shell::WindowRegistry windows = shell::ProgramWindows({});
    reports::RegisterReportWindows(windows, providers);
    Open(std::move(windows));
    mdi->show();
    // The session works on the fixture's company.
    context.AppDatabase = db::Database::Open(data.folder.databasePath());
    context.CurrentCompanyId = registry_fixtures::RegistryData::kCompany;
    context.WorkDate = QDate(2024, 9, 15);

    QAction *entry = mdi->MenuEntry(QStringLiteral("SepeFile_1"));
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
    QWidget *window = mdi->ChildWindow(QStringLiteral("frmTeachersReports0"));
    ASSERT_TRUE(window);
    EXPECT_EQ(qobject_cast<reports::frmTeachersReports0 *>(window)->ReportCode(), 200);
    auto *file = window->findChild<QAbstractButton *>(QStringLiteral("cmdFile"));
    EXPECT_EQ(file->text(), QStringLiteral("XML [E3]"));
    // The clerk closes the additional filters, then writes the file.
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (button->objectName().startsWith(QStringLiteral("cmdCloseOtherFilters")) &&
            button->isVisible())
            button->click();
    // The hires of the fixture's first of September; its contracts carry no paused flag.
    for (const char *name : {"mhStartDateFrom", "mhStartDateTo"})
        window->findChild<shell::DateBox *>(QLatin1String(name))->SetDate(QDate(2024, 9, 1));
    window->findChild<QComboBox *>(QStringLiteral("cmbPause"))->setCurrentIndex(2);
    answers.Clear();
    file->click();

    const QString path =
        QDir(data.exportFolder()).filePath(QStringLiteral("012345678-AnaggeliesE3.xml"));
    EXPECT_TRUE(QFile::exists(path)) << answers.Transcript().toStdString();
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages()[0].title, QStringLiteral("Εξαγωγή σε XML"));
    EXPECT_TRUE(answers.messages()[0].text.endsWith(path));
}

} // namespace
