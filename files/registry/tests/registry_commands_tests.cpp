/*
 * Runs RunRegistryFileExport the way the report window's file command does, with a working session
 * on the fixture's database and a message service whose answers are recorded. The boolean result
 * tells whether the command took the report code and text; the recorded messages and dialogs show
 * what the clerk would see. Cases cover a written file, an empty listing and a failing query for
 * the announcements, the check-results dialog for missing values, the year filter of report EA,
 * code 404 with no rows, and the working-time exports with their day-slot faults and refused
 * period. Files are written to the fixture's temporary folder.
 */
#include "files/registry/registry_commands.h"

#include "announcement_fixture.h"
#include "platform/files/files.h"
#include "shell/context/working_context.h"
#include "shell/messages/message_service.h"
#include "testing/window_grab.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The report window's file command on the contract listing, as the clerk meets it.
class RegistryCommands : public ::testing::Test, protected registry_fixtures::AnnouncementData {
protected:
    // Points the export folder at the fixture's temporary directory and opens the fixture's
    // database file for the session, so the command sees the rows the fixture inserted.
    RegistryCommands()
    {
        files::SetExportFolder(exportFolder());
        session.AppDatabase = db::Database::Open(folder.databasePath());
        session.CurrentCompanyId = kCompany;
        session.WorkDate = QDate(2024, 9, 15);
    }

    // filters carries the report window's filter values, by slot.
    bool Run(int code, const QString &text, const QString &sql = ListingSql(),
             const QVariantList &filters = {})
    {
        return registry::RunRegistryFileExport(session, messages, code, text, sql, filters);
    }

    shell::WorkingContext session;
    shell::MessageService messages;
    // Records the messages and dialogs instead of showing them. It is bound to messages, so it
    // must be declared after it.
    shell::RecordingAnswerer answers{messages};
};

TEST_F(RegistryCommands, WrittenNoRowsAndOtherReportsAsTheClerkSeesThem)
{
    // Neither code 100 nor an empty report text is taken: the result is false and no message is
    // raised.
    EXPECT_FALSE(Run(100, QStringLiteral("E3")));
    EXPECT_FALSE(Run(200, QString()));
    EXPECT_TRUE(answers.messages().empty());

    ASSERT_TRUE(Run(200, QStringLiteral("E3")));
    const QString path =
        QDir(exportFolder()).filePath(QStringLiteral("012345678-AnaggeliesE3.xml"));
    // Success raises exactly one information message, which ends with the written path.
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Information);
    EXPECT_EQ(answers.messages()[0].title, QStringLiteral("Εξαγωγή σε XML"));
    EXPECT_EQ(answers.messages()[0].text, QStringLiteral("Η Διαδικασία ολοκληρώθηκε επιτυχώς!\r\n"
                                                         "Το Αρχείο Προσωπικού αποθηκεύτηκε στο ") +
                                              path);
    EXPECT_EQ(registry_fixtures::ReadFile(path),
              registry_fixtures::ReadFile(registry_fixtures::GoldenPath("announcements_e3.xml")));

    answers.Clear();
    // An empty listing gives one untitled message that asks the clerk to correct the filters.
    Run(200, QStringLiteral("E7"), ListingSql(QStringLiteral("AND TeachersRelations.Id < 0")));
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].title, QString());
    EXPECT_EQ(answers.messages()[0].text,
              QStringLiteral("Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! "
                             "Παρακαλώ διορθώστε..."));

    answers.Clear();
    // A query that fails gives a critical message and writes no file.
    Run(200, QStringLiteral("E7"), QStringLiteral("SELECT * FROM NoSuchTable"));
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Critical);
    EXPECT_FALSE(QFile::exists(QDir(exportFolder()).filePath("012345678-AnaggeliesE7.xml")));
}

TEST_F(RegistryCommands, MissingHourlyWageOpensTheCheckResultsWithTheirOwnHeadingsGrab)
{
    // Clearing every hourly amount and giving the second employee a one-letter AMKA produces three
    // failure lines across the two contracts.
    db().Execute(QStringLiteral("UPDATE TeachersRelations SET HourAmntForOAED = NULL"));
    db().Execute(QStringLiteral("UPDATE TeachersMaster SET AMKA = 'Χ' WHERE Name = 'Πέτρος'"));
    QStringList lines;
    QString heading;
    bool grabbed = false;
    // Runs when the dialog opens. It reads columns 0 and 3 of the list and the heading label, and
    // clicks cmdDetails before grabbing the window. Returning Accepted closes the dialog.
    answers.Drive([&](QDialog &dialog) {
        auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("lsvTeachersResults"));
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            lines << list->topLevelItem(i)->text(0) + u'|' + list->topLevelItem(i)->text(3);
        if (auto *label = dialog.findChild<QLabel *>(QStringLiteral("Label2")))
            heading = label->text();
        if (auto *details = dialog.findChild<QWidget *>(QStringLiteral("cmdDetails")))
            QMetaObject::invokeMethod(details, "click");
        grabbed = fixtures::GrabWindow(&dialog, QStringLiteral("registry_check_results_oaed"));
        return int(QDialog::Accepted);
    });
    // The command still returns true when it shows failures instead of writing a file.
    ASSERT_TRUE(Run(200, QStringLiteral("E3")));
    EXPECT_EQ(answers.dialogs(), std::vector<QString>{QStringLiteral("frmTeachersResults")});
    // Lines follow the listing order. For the second employee, the AMKA line comes before the
    // contract's hourly-wage line.
    EXPECT_EQ(lines, QStringList({QStringLiteral("Αλεξίου|[ΣΥΜΒΑΣΗ] ΩΡΟΜΙΣΘΙΟ"),
                                  QStringLiteral("Βασιλείου|(Α.Μ.Κ.Α.)"),
                                  QStringLiteral("Βασιλείου|[ΣΥΜΒΑΣΗ] ΩΡΟΜΙΣΘΙΟ")}));
    EXPECT_TRUE(heading.startsWith(QStringLiteral("Θα πρέπει να συμπληρώσετε τα υποχρεωτικά")));
    EXPECT_TRUE(QDir(exportFolder()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(grabbed || !fixtures::GrabsWanted());
}

TEST_F(RegistryCommands, StaffTableAndAnnualLeaveAreRunFromTheirReports)
{
    // Eleven empty filters with a year in slot 1 that is not an integer. The year check answers
    // before anything is exported.
    QVariantList filters(11, QString());
    filters[1] = QStringLiteral("20x4");
    ASSERT_TRUE(Run(517, QStringLiteral("EA"), ListingSql(), filters));
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_TRUE(answers.messages()[0].text.startsWith(
        QStringLiteral("Το έτος της δήλωσης (20x4) δεν είναι ακέραιος αριθμός.")));

    answers.Clear();
    ASSERT_TRUE(Run(404, QString(), ListingSql(QStringLiteral("AND TeachersRelations.Id < 0"))));
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].text,
              QStringLiteral("Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! "
                             "Παρακαλώ διορθώστε..."));
    EXPECT_TRUE(QDir(exportFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(RegistryCommands, WorkingTimeExportsListDaySlotFaultsOrRefuseThePeriodGrab)
{
    // Code 517 does not take an unknown report text.
    EXPECT_FALSE(Run(517, QStringLiteral("ΧΧ")));
    EXPECT_TRUE(answers.messages().empty());

    // Two timetable days without a kind of work, and a contract without a timetable.
    QStringList lines;
    bool grabbed = false;
    answers.Drive([&](QDialog &dialog) {
        auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("lsvTeachersResults"));
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            lines << list->topLevelItem(i)->text(0) + u'|' + list->topLevelItem(i)->text(3);
        if (auto *details = dialog.findChild<QWidget *>(QStringLiteral("cmdDetails")))
            QMetaObject::invokeMethod(details, "click");
        grabbed = fixtures::GrabWindow(&dialog, QStringLiteral("registry_check_results_day_slots"));
        return int(QDialog::Accepted);
    });
    // WTOW gets a date in filter slot 1 and an empty slot 2.
    ASSERT_TRUE(
        Run(200, QStringLiteral("WTOW"), ListingSql(), {QString(), QDate(2024, 9, 5), QString()}));
    EXPECT_EQ(answers.dialogs(), std::vector<QString>{QStringLiteral("frmTeachersResults")});
    // Each builder lists its faults at its own count: the days' above the contract's.
    EXPECT_EQ(lines, QStringList({QStringLiteral("Αλεξίου|ΛΕΙΠΕΙ Η ΑΠΑΣΧΟΛΗΣΗ: Τρίτη"),
                                  QStringLiteral("Αλεξίου|ΛΕΙΠΕΙ Η ΑΠΑΣΧΟΛΗΣΗ: Δευτέρα"),
                                  QStringLiteral("Βασιλείου|ΔΕΝ ΥΠΑΡΧΕΙ ΩΡΟΛΟΓΙΟ ΠΡΟΓΡΑΜΜΑ")}));
    EXPECT_TRUE(QDir(exportFolder()).entryList(QDir::Files).isEmpty());

    answers.Clear();
    // For WTO, slots 1 and 2 hold a period. The expected outcome is a warning that no file was
    // written.
    ASSERT_TRUE(Run(200, QStringLiteral("WTO"), ListingSql(),
                    {QString(), QDate(2024, 9, 25), QDate(2024, 10, 5)}));
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Warning);
    EXPECT_TRUE(answers.messages()[0].text.contains(QStringLiteral("Δεν γράφτηκε αρχείο")));

    answers.Clear();
    // WTOHoliday reads pay rows joined to people. The expected message shows that this join yields
    // no rows on the fixture data.
    ASSERT_TRUE(
        Run(517, QStringLiteral("WTOHoliday"),
            QStringLiteral("SELECT TeachersMaster.*, TeachersPay.* FROM TeachersPay "
                           "INNER JOIN TeachersMaster ON PayMasterId = TeachersMaster.Id")));
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_TRUE(answers.messages()[0].text.startsWith(QStringLiteral("Δεν υπάρχουν εγγραφές")));
    EXPECT_TRUE(grabbed || !fixtures::GrabsWanted());
}

} // namespace
