#pragma once

#include "maintenance-tool/restore_window.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace db {
class Error;
}

namespace shell {
class MessageService;
}

namespace tool {

// What the menu reaches beyond the database folder: the volumes and locks of the backup and
// restore windows, and the file dialog of the locate panel (tests give their own).
struct MenuEnvironment {
    RestoreEnvironment restore;
    // The main database the clerk picks; "" when none was picked.
    std::function<QString(QWidget *parent, const QString &folder)> chooseFile;
};

// The menu of the maintenance program: repair, compaction, locating the database, backup and
// restore, on the database folder the machine settings name. Closing it (finished) ends the
// program.
class frmInitial : public QDialog {
    Q_OBJECT
public:
    frmInitial(shell::MessageService &messages, const QString &dbFolder,
               MenuEnvironment environment, QWidget *parent = nullptr);

    QString DbFile() const;

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *BuildMenuPanel();
    QWidget *BuildLocatePanel();
    void ShowOptionInfo();
    void ShowLocatePanel(bool show);
    void StartClicked();
    void RunWithWait(const QString &waitText, QLabel *info, const std::function<void()> &work);
    // Another workstation holding the database, told in a warning with its own text.
    bool ToldHeldElsewhere(const db::Error &error);
    void RepairDatabase();
    void CompactDatabase();
    void ChooseFile();
    void LocateOriginalDatabase();
    void OpenBackup();
    void OpenRestore();

    shell::MessageService &messages_;
    QString dbFolder_;
    MenuEnvironment environment_;
    shell::CodeThrottle codeChecks_; // the session's, for every check of a code
    bool closing_ = false;

    QWidget *sspFirst = nullptr;
    QRadioButton *opRebuild = nullptr;
    QRadioButton *opPack = nullptr;
    QRadioButton *opMapOld = nullptr;
    QRadioButton *opBackup = nullptr;
    QRadioButton *opRestore = nullptr;
    QLabel *lbRebuild = nullptr;
    QLabel *lbCompress = nullptr;
    QLabel *lbMapOld1 = nullptr; // lbMapOld(1)
    QLabel *lbWait = nullptr;
    QPushButton *cmdStart = nullptr;
    QPushButton *cmdExit = nullptr;

    QWidget *sspMapOld = nullptr;
    QPushButton *cmdMapOld = nullptr;
    QLineEdit *tbMapOld = nullptr;
    QLabel *lbMapOld0 = nullptr; // lbMapOld(0)
    QPushButton *cmdStartMapOld = nullptr;
    QPushButton *cmdCloseMapOld = nullptr;
};

// The database folder from the machine setting: trailing separators dropped ("/data//" gives
// "/data"), the root kept.
QString DatabaseFolderFromSetting(const QString &value);

} // namespace tool
