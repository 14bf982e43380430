#pragma once

#include "shell/startup/login_data.h"
#include "shell/startup/upgrade_runner.h"

#include <QDate>
#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace shell {

class MessageService;
class WorkingContext;

// The login window: the user types a security code; the workstation, company, pay term and
// working date are preselected in lists that lie outside the visible area.
class frmInitial : public QDialog {
    Q_OBJECT
public:
    struct Options {
        UpgradeRunner upgrade; // runs the upgrade chain at Continue; empty: none
        std::function<QDate()> today = [] { return QDate::currentDate(); };
        // Checks the typed code against one user's stored hash (off the UI thread).
        CodeVerifier verify;
        // Waits before an attempt that follows wrong codes (of any check of a code this
        // session); empty: the session's own wait, under the wait cursor.
        std::function<void(int ms)> wait;
    };

    frmInitial(WorkingContext &context, MessageService &messages, Options options,
               QWidget *parent = nullptr);
    ~frmInitial() override;

    // Fills the window from the database. False when no workstation is available, or the
    // database could not be read and the clerk chose not to try again (another workstation's
    // hold) or it failed: the message has been shown and the program ends.
    bool Load();

    // Checks the typed code: one pass over the users, off the UI thread, after the delay that
    // earlier wrong codes have earned.
    bool CodeOk();
    bool StationOk();

signals:
    // Continue succeeded: the working context is set and the workstation row marked used.
    void loginSucceeded();
    // The program ends: Exit, the window closed, no workstation, or a failed upgrade.
    void programEnded(int exitCode);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void BuildControls();
    // Load's reads: false when no workstation is available (told, the program ended); a
    // database error is thrown.
    bool LoadLists();
    void LoadStationDefaults();
    void StationClicked();
    void CompanyClicked();
    void PayTermClicked();
    void ContinueClicked();
    void Continue();
    void ExitClicked();
    void SelectEntry(QComboBox *combo, int index, void (frmInitial::*handler)());
    void EndProgram(int exitCode);
    std::optional<UserRow> CheckCode(const QString &code);

    WorkingContext &context_;
    MessageService &messages_;
    Options options_;
    std::optional<std::int16_t> machineStation_;
    bool finished_ = false;
    bool busy_ = false;

    QLabel *Label2 = nullptr;
    QLabel *lbVersion = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *tbCode = nullptr;
    QPushButton *cmdContinue = nullptr; // cmdAction(0)
    QPushButton *cmdExit = nullptr;     // cmdAction(1)
    QLabel *lbInfo = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QComboBox *cmbStation = nullptr;
    QComboBox *cmbCompanies = nullptr;
    QComboBox *cmbPayTerms = nullptr;
    QDateEdit *mhDate = nullptr;
    QLabel *lbUser = nullptr;
};

} // namespace shell
