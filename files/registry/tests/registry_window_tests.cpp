// The labour-registry entries of the main window's menu write their files through the report
// window's file command.

#include "announcement_fixture.h"
#include "files/registry/registry_commands.h"
#include "platform/files/files.h"
#include "reports/window/frm_teachers_reports0.h"
#include "reports/window/report_dispatch.h"
#include "reports/window/windows.h"
#include "shell/controls/date_box.h"
#include "shell/window_registry.h"
#include "testing/shell/mdi_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QSpinBox>

namespace {

using registry_fixtures::Insert;

// The program's labour-registry exports composed behind the report window, as app/ does.
reports::ReportProviders RegistryProviders()
{
    // The single file-export hook forwards the call's code, report text, SQL and filters to
    // RunRegistryFileExport. The filters are copied into a QVariantList.
    reports::ReportProviders providers;
    providers.RegisterFileExport([](shell::WorkingContext &context, shell::MessageService &messages,
                                    const reports::FileExportCall &call) {
        return registry::RunRegistryFileExport(
            context, messages, call.code, call.reportText, call.sql,
            QVariantList(call.filters.begin(), call.filters.end()));
    });
    return providers;
}

class RegistryMenuTest : public shelltest::MdiTest {
protected:
    // Built with each test, so every test starts from its own data folder and export folder.
    registry_fixtures::AnnouncementData data;
};

TEST_F(RegistryMenuTest, HireAnnouncementEntryWritesItsFile)
{
    // The export folder is set before any window opens, so the file lands where the test later
    // looks for it.
    files::SetExportFolder(data.exportFolder());
    shell::WindowRegistry windows = shell::ProgramWindows({});
    reports::RegisterReportWindows(windows, RegistryProviders());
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
    // The menu entry must open the report window on report code 200.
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
    // Earlier messages are cleared, so the size-one check below counts only what the file command
    // produced.
    answers.Clear();
    file->click();

    const QString path =
        QDir(data.exportFolder()).filePath(QStringLiteral("012345678-AnaggeliesE3.xml"));
    // On failure, the transcript shows which messages appeared instead.
    EXPECT_TRUE(QFile::exists(path)) << answers.Transcript().toStdString();
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages()[0].title, QStringLiteral("Εξαγωγή σε XML"));
    // The success message must end with the full path of the written file.
    EXPECT_TRUE(answers.messages()[0].text.endsWith(path));
}

// The main window over the real report window and the program's exports.
class RegistryEntriesTest : public shelltest::MdiTest {
protected:
    void OpenOn(const QString &databasePath, const QString &exportFolder)
    {
        // Same setup as the first test: export folder, then windows, then the session context.
        files::SetExportFolder(exportFolder);
        shell::WindowRegistry windows = shell::ProgramWindows({});
        reports::RegisterReportWindows(windows, RegistryProviders());
        Open(std::move(windows));
        mdi->show();
        context.AppDatabase = db::Database::Open(databasePath);
        context.CurrentCompanyId = registry_fixtures::RegistryData::kCompany;
        context.WorkDate = QDate(2024, 9, 15);
    }

    // The report window as the menu entry leaves it.
    QWidget *Entry(int item)
    {
        // The item number picks the menu entry, e.g. 5 opens "SepeFile_5".
        QAction *entry = mdi->MenuEntry(QStringLiteral("SepeFile_%1").arg(item));
        EXPECT_TRUE(entry->isEnabled()) << item;
        entry->trigger();
        QWidget *window = mdi->ChildWindow(QStringLiteral("frmTeachersReports0"));
        // A non-fatal check, because the helper must return. Callers assert on the returned window
        // themselves.
        EXPECT_TRUE(window);
        return window;
    }

    static void CloseOtherFilters(QWidget *window)
    {
        // Every visible close-filters button is clicked, whatever its suffix.
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
            if (button->objectName().startsWith(QStringLiteral("cmdCloseOtherFilters")) &&
                button->isVisible())
                button->click();
        // This is the same pause choice the first test makes; it comes after the filters are
        // closed.
        window->findChild<QComboBox *>(QStringLiteral("cmbPause"))->setCurrentIndex(2);
    }

    static void SetDate(QWidget *window, const char *name, const QDate &date)
    {
        window->findChild<shell::DateBox *>(QLatin1String(name))->SetDate(date);
    }

    // Clicks the file command; the file must be there and the success box name it.
    void ExpectFile(QWidget *window, const QString &folder, const char *file)
    {
        // Failures are tagged with the file name, since one test writes several files.
        SCOPED_TRACE(file);
        const QString path = QDir(folder).filePath(QLatin1String(file));
        // Removing the file first proves that this click wrote it, not an earlier run.
        QFile::remove(path);
        // Messages may already be recorded, so only growth is checked, and back() is the newest
        // one.
        const std::size_t before = answers.messages().size();
        window->findChild<QAbstractButton *>(QStringLiteral("cmdFile"))->click();
        EXPECT_TRUE(QFile::exists(path)) << answers.Transcript().toStdString();
        ASSERT_GT(answers.messages().size(), before) << answers.Transcript().toStdString();
        EXPECT_TRUE(answers.messages().back().text.contains(path))
            << answers.messages().back().text.toStdString();
        // No dialog may have been raised while writing.
        EXPECT_TRUE(answers.dialogs().empty()) << answers.Transcript().toStdString();
    }
};

// Two contracts with digital working time and full weekly timetables; a leave pay of the first.
class WorkingTimeData : public registry_fixtures::RegistryData {
public:
    WorkingTimeData()
    {
        // Employee and Contract come from RegistryData and return the new row ids used below.
        const std::int64_t maria = Employee({{"TaxNo", QStringLiteral("123456789")},
                                             {"SurName", QStringLiteral("Αλεξίου")},
                                             {"Name", QStringLiteral("Μαρία")},
                                             {"FathersName", QStringLiteral("Νικόλαος")}});
        const std::int64_t petros = Employee({{"TaxNo", QStringLiteral("987654321")},
                                              {"SurName", QStringLiteral("Βασιλείου")},
                                              {"Name", QStringLiteral("Πέτρος")},
                                              {"FathersName", QStringLiteral("Ιωάννης")}});
        const std::int64_t first = Contract(maria, {{"Working_time_digital_organization", -1},
                                                    {"Full_employment_hours", 40},
                                                    {"Week_days", 0},
                                                    {"Working_card", 0},
                                                    {"Euelikto_wrario_minutes", 30},
                                                    {"Dialeimma_entos_wrariou", 0}});
        // Differs from the first contract in weekly hours, week days, working card and break
        // settings, so both variants reach the exports.
        const std::int64_t second = Contract(petros, {{"Working_time_digital_organization", -1},
                                                      {"Full_employment_hours", 37.5},
                                                      {"Week_days", 6},
                                                      {"Working_card", -1},
                                                      {"Euelikto_wrario_minutes", 30},
                                                      {"Dialeimma_minutes", 15},
                                                      {"Dialeimma_entos_wrariou", -1}});
        // Work types: 1 work, 4 rest.
        for (std::int64_t contract : {first, second})
            for (int day = 1; day <= 7; ++day)
                Insert(db(), "TeachersWorkingHours",
                       {{"TeacherRelationId", contract},
                        {"WorkingOrderNo", day},
                        {"WorkingWeek", 1},
                        {"WorkingTypeId0", day <= 5 ? 1 : 4},
                        {"WorkingHoursFrom0", day <= 5 ? db::Value("0900") : db::Value()},
                        {"WorkingHoursTo0", day <= 5 ? db::Value("1300") : db::Value()}});
        // A pay row of the first contract for March 2024, absent from 12 to 13 March, with type 5
        // for its working time.
        const std::int64_t leave = Insert(db(), "TeachersPay",
                                          {{"PayMasterId", maria},
                                           {"PayTeacherRelationId", first},
                                           {"PayTermId", 34},
                                           {"PayYear", 2024},
                                           {"PayMonth", 3},
                                           {"PaySchools_ID", 0},
                                           {"PayAbsentStartDate", QStringLiteral("2024-03-12")},
                                           {"PayAbsentEndDate", QStringLiteral("2024-03-13")},
                                           {"PayWTOTypeId", 5}});
        // One TeachersPayDates row per absent day, matching the pay row's start and end dates.
        for (const char *day : {"2024-03-12", "2024-03-13"})
            Insert(db(), "TeachersPayDates",
                   {{"PayId", leave}, {"AbsentDate", QString::fromLatin1(day)}});
    }
};

TEST_F(RegistryEntriesTest, WorkingTimeEntriesWriteTheirFiles)
{
    WorkingTimeData fixture;
    // The fixture is fully built before the window opens on its database.
    OpenOn(fixture.folder.databasePath(), fixture.exportFolder());

    struct Case {
        int item;
        const char *file;
    };
    // Each case is a menu item with the file its command must write.
    const Case cases[] = {{5, "012345678-WorkingStatusChanges.xml"},
                          {6, "012345678-WTOWEEKLY.xml"},
                          {7, "012345678-WTODAILY.xml"},
                          {8, "012345678-WTOHoliday.xml"}};
    for (const Case &c : cases) {
        QWidget *window = Entry(c.item);
        ASSERT_TRUE(window);
        // Every case sets the same date and year filters, whichever ones that entry uses.
        SetDate(window, "mhWSCDate", QDate(2024, 3, 1));
        SetDate(window, "mhWtowFrom", QDate(2024, 9, 5));
        SetDate(window, "mhWTOFrom", QDate(2024, 9, 2));
        SetDate(window, "mhWTOTo", QDate(2024, 9, 6));
        window->findChild<QSpinBox *>(QStringLiteral("mhYearFrom"))->setValue(2024);
        window->findChild<QSpinBox *>(QStringLiteral("mhYearTo"))->setValue(2024);
        auto *from = window->findChild<QComboBox *>(QStringLiteral("cmbPayTermFrom"));
        auto *to = window->findChild<QComboBox *>(QStringLiteral("cmbPayTermTo"));
        // Item 8 also takes the pay-term range from the first entry to the twelfth.
        if (c.item == 8) {
            from->setCurrentIndex(0);
            to->setCurrentIndex(11);
        }
        // The filters are closed only after the values are set.
        CloseOtherFilters(window);
        ExpectFile(window, fixture.exportFolder(), c.file);
    }
}

// The staff table and the annual-leave declaration of the announcement fixture's company.
TEST_F(RegistryEntriesTest, StaffTableAndAnnualLeaveWriteTheirFiles)
{
    registry_fixtures::AnnouncementData fixture;
    db::Database &database = fixture.db();
    // ProtocolDetails holds '#'-separated fields. Its 1234 and 15/03/2024 reappear in the E4
    // message checked below.
    database.Execute(QStringLiteral(
        "UPDATE Companies SET ProtocolDetails = '1234#15/03/2024#', ResponsibleTaxCode = '1104', "
        "ResponsiblePhone0 = '2101111111', TechnicianDetails = "
        "'Νικολάου#Κώστας#111222333#120#55#01/02/2024#Δε-Πα 09:00-11:00#', DoctorDetails = "
        "'Ιατρού#Άννα#444555666#0#56#abc#Τρ 10:00-12:00#'"));
    database.Execute(
        QStringLiteral("UPDATE TeachersMaster SET Speciality = 'ΦΙΛΟΛΟΓΟΣ', DaysRight = 20, "
                       "CompanyStartDate = '2020-09-01' WHERE Id = ?"),
        {db::Value(static_cast<long long>(fixture.maria))});
    // Petros's company start date falls after the session's work date of 15 September 2024.
    database.Execute(QStringLiteral("UPDATE TeachersMaster SET Speciality = 'ΜΑΘΗΜΑΤΙΚΟΣ', "
                                    "CompanyStartDate = '2024-10-01' WHERE Id = ?"),
                     {db::Value(static_cast<long long>(fixture.petros))});
    database.Execute(
        QStringLiteral("UPDATE TeachersRelations SET EmploymentDate = '2024-08-30' WHERE "
                       "Id = ?"),
        {db::Value(static_cast<long long>(fixture.salaried))});
    // Only the daily contract gets the digital working-time flag and a change date.
    database.Execute(QStringLiteral("UPDATE TeachersRelations SET EmploymentDate = '2024-09-28', "
                                    "ChangeDateForOAED = '2024-11-25', "
                                    "Working_time_digital_organization = -1 WHERE Id = ?"),
                     {db::Value(static_cast<long long>(fixture.daily))});
    // Four July 2024 pay rows over two contracts and three pay terms, one with a zero amount.
    const struct {
        std::int64_t master, contract;
        int term;
        double days, amount;
    } pays[] = {{fixture.maria, fixture.salaried, 34, 0.4, 1234.5},
                {fixture.maria, fixture.salaried, 16, 2.5, 100},
                {fixture.petros, fixture.daily, 34, 3.5, 200},
                {fixture.petros, fixture.daily, 33, 4, 0}};
    for (const auto &pay : pays)
        Insert(database, "TeachersPay",
               {{"PayMasterId", pay.master},
                {"PayTeacherRelationId", pay.contract},
                {"PayTermId", pay.term},
                {"PayYear", 2024},
                {"PayMonth", 7},
                {"PaySchools_ID", 0},
                {"PayIKADays", pay.days},
                {"PayTotalBaseAmnt", pay.amount}});
    OpenOn(fixture.folder.databasePath(), fixture.exportFolder());

    // E4: the first declaration quoted, then the contracts of the listing.
    QWidget *window = Entry(2);
    ASSERT_TRUE(window);
    // Only the pause choice is set for E4; its other filters are left as the entry opens them.
    window->findChild<QComboBox *>(QStringLiteral("cmbPause"))->setCurrentIndex(2);
    answers.Clear();
    // A Yes answer is queued before the click. The first recorded message must then quote the
    // protocol number and date.
    answers.Answer(shell::Answer::Yes);
    ExpectFile(window, fixture.exportFolder(), "012345678-E4.xml");
    EXPECT_TRUE(answers.messages().front().text.contains(
        QStringLiteral("- Αρ. Πρωτοκόλλου= 1234\n- Ημερομηνία Πρωτοκόλλου= 15/03/2024\n")));

    // EA: the year's leave pays.
    window = Entry(4);
    // The year matches the pay rows' PayYear of 2024.
    window->findChild<QSpinBox *>(QStringLiteral("mhYearFrom"))->setValue(2024);
    // All three add-from-other options are switched on before writing.
    for (const char *box : {"chkAddIkaDaysFromOther", "chkAddBaseAmntFromOther", "chkAddComments"})
        window->findChild<QCheckBox *>(QLatin1String(box))->setChecked(true);
    CloseOtherFilters(window);
    answers.Clear();
    answers.Answer(shell::Answer::Yes);
    ExpectFile(window, fixture.exportFolder(), "012345678-YearHolidaysEA.xml");
    // The first message after Clear must name the chosen year.
    EXPECT_TRUE(answers.messages().front().text.startsWith(
        QStringLiteral("Έχετε επιλέξει την δημιουργία αρχείου XML για το έτος 2024")));
}

} // namespace
