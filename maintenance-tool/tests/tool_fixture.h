#pragma once

#include "maintenance-tool/menu_window.h"
#include "maintenance-tool/tool_program.h"
#include "schema/upgrade/upgrade.h"
#include "shell/context/working_context.h"
#include "shell/messages/message_service.h"
#include "shell/startup/login_window.h"
#include "shell/startup/program.h"
#include "shell/stations/restore_swap.h"
#include "testing/data_folder_fixture.h"
#include "testing/files_fixture.h"
#include "testing/shell/shell_test_support.h"

#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace tooltest {

using shelltest::FileBytes;
using shelltest::Find;

// The maintenance menu over a fresh data folder, with its own volumes and locks.
class ToolTest : public ::testing::Test {
protected:
    void TearDown() override { shelltest::RemoveMachineValue(QStringLiteral("DBPath")); }

    tool::MenuEnvironment Environment(std::vector<files::Volume> list = {})
    {
        tool::MenuEnvironment environment;
        environment.restore.volumes = [list] { return list; };
        environment.restore.payrollLockFolder = locks.path();
        environment.restore.busyTimeoutMs = 100;
        environment.chooseFile = [this](QWidget *, const QString &) { return chosen; };
        return environment;
    }

    tool::frmInitial &Menu(std::vector<files::Volume> list = {})
    {
        menu = std::make_unique<tool::frmInitial>(messages, data.databaseFolder(),
                                                  Environment(std::move(list)));
        return *menu;
    }

    // Picks a menu option and clicks "Συνέχεια".
    void Run(const QString &option)
    {
        Find<QRadioButton>(menu.get(), option)->click();
        Find<QPushButton>(menu.get(), QStringLiteral("cmdStart"))->click();
    }

    std::vector<QString> Texts() const
    {
        std::vector<QString> texts;
        for (const shell::Message &message : answers.messages())
            texts.push_back(message.text);
        return texts;
    }

    // Every file of the database folder with its content, but the folder's lock file, which
    // the first program or restore to lock the folder leaves there.
    std::map<QString, QByteArray> FolderBytes() const
    {
        std::map<QString, QByteArray> bytes;
        for (const QString &name : fixtures::FilesIn(data.databaseFolder()))
            if (name != shell::kFolderLockName)
                bytes[name] = FileBytes(QDir(data.databaseFolder()).filePath(name));
        return bytes;
    }

    // The next start of the payroll program: true when it opened the database and shows the
    // login.
    bool StartPayroll(const QString &folder, QStringList *shown = nullptr)
    {
        shelltest::UseGreekRegionalSettings();
        shelltest::SetMachineValue(QStringLiteral("DBPath"), folder);
        shell::WorkingContext context;
        shell::MessageService service;
        shell::RecordingAnswerer recorded(service);
        shell::ProgramOptions options;
        options.lockFolder = locks.path();
        options.openBusyTimeoutMs = 200;
        shell::Program program(context, service, options);
        const bool started =
            program.Start() && program.loginWindow() && context.AppDatabase.isOpen();
        if (shown)
            for (const shell::Message &message : recorded.messages())
                *shown << message.text;
        return started;
    }

    // The next start of the maintenance program, then the database opened as the payroll
    // program would: sound and at a marker the chain takes.
    bool StartTool(const QString &folder, QStringList *shown = nullptr)
    {
        shelltest::SetMachineValue(QStringLiteral("DBPath"), folder);
        shell::MessageService service;
        shell::RecordingAnswerer recorded(service);
        tool::ToolOptions options;
        options.lockFolder = locks.path();
        tool::Program program(service, options);
        const bool started = program.Start() && program.menu();
        if (shown)
            for (const shell::Message &message : recorded.messages())
                *shown << message.text;
        if (!started)
            return false;
        db::Database database =
            db::Database::Open(QDir(folder).filePath(QStringLiteral("TarvinoPro.db")));
        return database.IntegrityCheck() == QLatin1String("ok") &&
               schema::ReadMarker(database) == schema::kCurrentMarker;
    }

    fixtures::DataFolder data;
    fixtures::Volumes volumes;
    QTemporaryDir locks;
    QString chosen;
    shell::MessageService messages;
    shell::RecordingAnswerer answers{messages};
    std::unique_ptr<tool::frmInitial> menu;
};

} // namespace tooltest
