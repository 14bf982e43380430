/*
 * Shared fixtures for the dialog tests. RecordingHost plays the main window: it records each call
 * as a string and each panel's text, and after a change dialog it notes which panel blinks.
 * DialogTest gives each test Greek regional settings, a database in a fresh data folder seeded
 * with three companies, and a working context pointing at the first of them. Members are built in
 * declaration order, so the answerer attaches to the message service and the host binds to the
 * context only after both exist.
 */
#pragma once

#include "shell/context/working_context.h"
#include "shell/messages/message_service.h"
#include "shell/windows/context_host.h"
#include "testing/data_folder_fixture.h"
#include "testing/shell/shell_test_support.h"

#include <QApplication>
#include <QDate>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>

namespace shelltest {

// The main window as the dialogs see it: records what they ask and blinks as the main window
// would (the panel of the dialog whose change set ContextChanged).
class RecordingHost : public shell::ContextHost {
public:
    // Keeps a reference to the context, so it must not outlive it; in DialogTest the host is
    // declared after the context and is therefore destroyed first.
    explicit RecordingHost(shell::WorkingContext &context) : context_(context) {}

    // Keyed by panel number; a later text for the same panel replaces the earlier one.
    void SetPanelText(int panel, const QString &text) override { panels[panel] = text; }
    void ChangeDialogOpened(const QString &name) override
    {
        calls << QStringLiteral("opened:") + name;
    }
    void RestoreAfterChangeDialog(const QString &name) override
    {
        calls << QStringLiteral("restored:") + name;
        // Nothing blinks unless the dialog marked the context changed; a name missing from the map
        // returns with the flag still set.
        if (!context_.ContextChanged)
            return;
        // For example, restoring after frmChangeCompany with ContextChanged set gives blinked 2.
        static const std::map<QString, int> panelOf = {{QStringLiteral("frmChangePayTerm"), 1},
                                                       {QStringLiteral("frmChangeCompany"), 2},
                                                       {QStringLiteral("frmChangeStation"), 3},
                                                       {QStringLiteral("frmChangeUser"), 4},
                                                       {QStringLiteral("frmChangeDate"), 5}};
        const auto found = panelOf.find(name);
        if (found == panelOf.end())
            return;
        blinked = found->second;
        // Clearing the flag means a later restore blinks only if a dialog sets it again.
        context_.ContextChanged = false;
    }
    void UnloadOtherForms(const QString &name) override
    {
        calls << QStringLiteral("unloaded others:") + name;
    }
    void EnableAllMenus() override { calls << QStringLiteral("rights"); }
    void SetToolbarForForm(const QString &name, bool) override
    {
        calls << QStringLiteral("toolbar:") + name;
    }

    std::map<int, QString> panels;
    QStringList calls;
    // Zero until some restore blinks a panel.
    int blinked = 0;

private:
    shell::WorkingContext &context_;
};

// A working context on a fresh data folder: the supervisor logged in at workstation 1, company
// 1, pay term June, working date 30/6/2024.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The regional settings are set first and then read into the context, so number and date
        // formats match what the tests type.
        UseGreekRegionalSettings();
        shell::ReadLocaleSettings(context);
        context.AppTitle = QStringLiteral("TarvinoPro");
        // The checks of codes count their waits; no test sleeps.
        context.CodeChecks.SetWaiter([](int) {});
        context.DbFile = data.databasePath();
        // DbFile and the open connection point at the same file in the data folder.
        context.AppDatabase = db::Database::Open(data.databasePath());
        // Three companies of types 1, 2 and 0; the current-company fields below match the first
        // row.
        db().Execute(QStringLiteral(
            "INSERT INTO Companies (Id, Company, TaxNo, CompanyType) VALUES "
            "(1, 'Άλφα Φροντιστήριο', '094014201', 1), (2, 'Βήτα Γλώσσες', '099999999', 2), "
            "(3, 'Γάμμα Σχολή', '090000000', 0)"));
        context.CurrentCompanyId = 1;
        context.CurrentCompanyName = QStringLiteral("Άλφα Φροντιστήριο");
        context.CurrentCompanyTaxNo = QStringLiteral("094014201");
        context.CurrentCompanyType = 1;
        // Pay term 6, named June, and working date 30/6/2024 complete the context that the dialogs
        // read.
        context.CurrentPayTermId = 6;
        context.CurrentPayTermName = QStringLiteral("Ιούνιος");
        context.WorkDate = QDate(2024, 6, 30);
        context.CurrentUserId = 1;
        context.StationCode = 1;
        context.StationId = 1;
    }

    db::Database &db() { return context.AppDatabase; }

    fixtures::DataFolder data;
    shell::WorkingContext context;
    shell::MessageService messages;
    // Built from messages, which is declared just above it and so already exists.
    shell::RecordingAnswerer answers{messages};
    RecordingHost host{context};
};

} // namespace shelltest
