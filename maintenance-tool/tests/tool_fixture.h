#pragma once

#include "maintenance-tool/menu_window.h"
#include "shell/messages/message_service.h"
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

    fixtures::DataFolder data;
    fixtures::Volumes volumes;
    QTemporaryDir locks;
    QString chosen;
    shell::MessageService messages;
    shell::RecordingAnswerer answers{messages};
    std::unique_ptr<tool::frmInitial> menu;
};

} // namespace tooltest
