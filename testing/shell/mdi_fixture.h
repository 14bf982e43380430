/*
 * Test scaffolding for the main window. It registers named empty windows under the names the menus
 * open, and provides MdiTest, whose SetUp builds a session state in a fresh data folder and
 * database. Open and OpenShown then build an frmMdi over the context, the message service and a
 * window registry. Tests call SetUp's state first, then Open or OpenShown, and may add authority
 * rows with Bar before opening.
 */
#pragma once

#include "shell/context/working_context.h"
#include "shell/main_window.h"
#include "shell/messages/message_service.h"
#include "testing/data_folder_fixture.h"
#include "testing/shell/shell_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace shelltest {

// Every window the main window's menus, toolbar and shut-down open.
inline const QStringList kChildWindows = {QStringLiteral("frmTeachers"),
                                          QStringLiteral("frmTeachersRelations"),
                                          QStringLiteral("frmTeachersPersonalNotes"),
                                          QStringLiteral("frmTeachersLoans"),
                                          QStringLiteral("frmTeachersHours"),
                                          QStringLiteral("frmTeachersPay"),
                                          QStringLiteral("frmPayTerms"),
                                          QStringLiteral("frmChangePayTerm"),
                                          QStringLiteral("frmCompanies"),
                                          QStringLiteral("frmChangeCompany"),
                                          QStringLiteral("frmRelations"),
                                          QStringLiteral("frmTypes"),
                                          QStringLiteral("frmUsers"),
                                          QStringLiteral("frmChangeUser"),
                                          QStringLiteral("frmStations"),
                                          QStringLiteral("frmChangeStation"),
                                          QStringLiteral("frmChangeDate"),
                                          QStringLiteral("frmSystem"),
                                          QStringLiteral("frmMKlim"),
                                          QStringLiteral("frmMKlimUnified"),
                                          QStringLiteral("frmFamilyBonus"),
                                          QStringLiteral("frmSchools"),
                                          QStringLiteral("frmMKlimUnifiedTwo"),
                                          QStringLiteral("frmSystemReports"),
                                          QStringLiteral("frmTeachersReports0"),
                                          QStringLiteral("frmSelectTeachers"),
                                          QStringLiteral("frmTipOfDay"),
                                          QStringLiteral("frmCalendar"),
                                          QStringLiteral("frmCalculator")};
// Registered as modal, so the registry builds them as QDialog objects rather than as child
// windows.
inline const QStringList kModalWindows = {QStringLiteral("frmSystemCheck"),
                                          QStringLiteral("frmTeachersTools"),
                                          QStringLiteral("frmTeachersTools_2"),
                                          QStringLiteral("frmTeachersTools_3"),
                                          QStringLiteral("frmTeachersTools_Bank"),
                                          QStringLiteral("frmAbout"),
                                          QStringLiteral("frmAutoUpdate"),
                                          QStringLiteral("frmFind"),
                                          QStringLiteral("frmSort"),
                                          QStringLiteral("frmBackup")};

// Stand-ins for the windows of other subsystems: empty windows with the right names.
inline shell::WindowRegistry StandInWindows()
{
    // Each registered factory builds a new window on every request, named after its entry, so
    // tests can find it by object name.
    shell::WindowRegistry registry;
    for (const QString &name : kChildWindows)
        registry.Register(name, shell::WindowMode::Child, [name](const shell::WindowRequest &) {
            auto *window = new QWidget;
            window->setObjectName(name);
            window->setWindowTitle(name);
            return window;
        });
    for (const QString &name : kModalWindows)
        registry.Register(name, shell::WindowMode::Modal, [name](const shell::WindowRequest &) {
            auto *dialog = new QDialog;
            dialog->setObjectName(name);
            return dialog;
        });
    return registry;
}

// A logged-in session on a fresh data folder: the supervisor (user 1) at workstation 1, marked
// used, company 1, pay term 1 (January), working date 31/1/2025.
//
// Open() builds the main window over stand-in windows; a subsystem's tests open it over the
// program's own windows instead, through the subsystem's registration function:
//     shell::frmMdi &mdi = Open(shell::ProgramWindows({contracts::RegisterContractTypeWindows}));
class MdiTest : public ::testing::Test {
protected:
    // The regional values are written before ReadLocaleSettings, so the context reads the Greek
    // settings. The database folder is set before the file is opened.
    void SetUp() override
    {
        UseGreekRegionalSettings();
        shell::ReadLocaleSettings(context);
        context.AppTitle = QStringLiteral("TarvinoPro");
        // The checks of codes count their waits; no test sleeps.
        context.CodeChecks.SetWaiter([](int) {});
        shell::SetDatabaseFolder(context, data.databaseFolder());
        context.AppDatabase = db::Database::Open(data.databasePath());
        // Two companies are inserted so the tests have another company to switch to; the context
        // below points at company 1.
        db().Execute(QStringLiteral("INSERT INTO Companies (Id, Company, TaxNo, CompanyType) "
                                    "VALUES (1, 'Άλφα Φροντιστήριο', '094014201', 1), "
                                    "(2, 'Βήτα Γλώσσες', '099999999', 2)"));
        // Marks workstation 1 as used with -1; StationCode and StationId below refer to it.
        db().Execute(QStringLiteral("UPDATE Stations SET Used = -1 WHERE Code = 1"));
        context.CurrentCompanyId = 1;
        context.CurrentCompanyName = QStringLiteral("Άλφα Φροντιστήριο");
        context.CurrentPayTermId = 1;
        context.CurrentPayTermName = QStringLiteral("Ιανουάριος");
        context.WorkDate = QDate(2025, 1, 31);
        context.CurrentUserId = 1;
        context.StationCode = 1;
        context.StationId = 1;
    }

    db::Database &db() { return context.AppDatabase; }

    // Each call builds a new main window; assigning it to `mdi` destroys any earlier one after the
    // new one exists.
    shell::frmMdi &Open(shell::WindowRegistry windows = StandInWindows())
    {
        mdi = std::make_unique<shell::frmMdi>(context, messages, std::move(windows));
        return *mdi;
    }

    // The main window over `windows`, shown at a clerk's 1024 x 768 and active.
    shell::frmMdi &OpenShown(shell::WindowRegistry windows)
    {
        // processEvents lets the show and activate events run before the test looks at the window.
        Open(std::move(windows));
        mdi->resize(1024, 768);
        mdi->show();
        mdi->Activate();
        QApplication::processEvents();
        return *mdi;
    }

    // Inserts a UsersAuthorities row for user 1 on object `key`, with UserUse 0 and UserNew,
    // UserEdit and UserDelete set to -1. It must run before the code under test reads authorities.
    void Bar(const QString &key)
    {
        db().Execute(QStringLiteral("INSERT INTO UsersAuthorities (Userid, UserObject, UserUse, "
                                    "UserNew, UserEdit, UserDelete) VALUES (1, ?, 0, -1, -1, -1)"),
                     {key});
    }

    // Members are destroyed in reverse order, so `mdi` goes first, before the context, the
    // messages and the data folder it was built over. `answers` is declared after `messages`
    // because it is constructed from it.
    fixtures::DataFolder data;
    shell::WorkingContext context;
    shell::MessageService messages;
    shell::RecordingAnswerer answers{messages};
    std::unique_ptr<shell::frmMdi> mdi;
};

} // namespace shelltest
