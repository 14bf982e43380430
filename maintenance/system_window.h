#pragma once

#include "maintenance/system_store.h"

#include <QString>
#include <QVariant>
#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace shell {
class ArrayGridModel;
class MessageService;
class WorkingContext;
class frmMdi;
} // namespace shell

namespace maintenance {

// The settings every company and workstation shares: the employee card's lists and free-field
// captions, the payslip text, the accountant, the payroll flags and the mail server. Save writes
// all of them in one transaction and closes; nothing changed closes without writing.
class frmSystem : public QWidget {
    Q_OBJECT
public:
    frmSystem(shell::WorkingContext &context, shell::MessageService &messages, shell::frmMdi &mdi,
              QWidget *parent = nullptr);
    ~frmSystem() override;

    // Cells of the two grids by bookmark (row 0 to 59); no value outside them.
    QVariant GetUsertdbg1(const QVariant &bookmark, int column) const;
    QVariant GetUsertdbg2(const QVariant &bookmark, int column) const;
    bool SetUsertdbg1(const QVariant &bookmark, int column, const QVariant &value);
    bool SetUsertdbg2(const QVariant &bookmark, int column, const QVariant &value);

    bool pgfrmSystemIsBusyNow() const { return busy_; }

    // Every value the window shows, joined: equal texts mean nothing has been changed.
    QString SettingsSnapshot() const;

signals:
    // The window has closed (its menu entry may open it again).
    void unloaded();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildControls();
    QWidget *BuildTextsTab();
    QWidget *BuildPayrollTab();
    QWidget *BuildMailTab();
    void LayOut();
    void Load();
    void ShowValues(const SystemValues &values);
    SystemValues ShownValues() const;
    std::vector<ParameterRow> ShownRows() const;
    void ApplyEnablingRules();
    void SaveClicked();
    void ExitClicked();
    void CloseByCode();

    shell::WorkingContext &context_;
    shell::MessageService &messages_;
    shell::frmMdi &mdi_;
    QString rights_;
    QString savedSnapshot_;
    QString savedPassword_; // as loaded: kept again only when changed
    bool busy_ = false;
    bool activated_ = false;
    bool closingByCode_ = false;
    bool unloaded_ = false;

    QTabWidget *ssNewEdit = nullptr;
    QTableView *tdbg1 = nullptr;
    QTableView *tdbg2 = nullptr;
    shell::ArrayGridModel *parameterRows_ = nullptr;
    shell::ArrayGridModel *freeFieldRows_ = nullptr;
    QPlainTextEdit *tbReceiptText = nullptr;
    std::array<QLineEdit *, kAccountantFields> tbAccountantText{};
    QCheckBox *chkCoverPackCode = nullptr;
    QCheckBox *chkFMYIsGlobal = nullptr;
    QCheckBox *chkIncludeSuspend = nullptr;
    QLineEdit *tbSMTPServer = nullptr;
    QLineEdit *mhSMTPServerPort = nullptr;
    QLineEdit *mhSMTPConnectionTimeout = nullptr;
    QCheckBox *cbSMTPServerAuthenticate = nullptr;
    QLabel *lbSMTPServerUsername = nullptr;
    QLineEdit *tbSMTPServerUsername = nullptr;
    QLabel *lbSMTPServerPassword = nullptr;
    QLineEdit *tbSMTPServerPassword = nullptr;
    QLineEdit *tbemailFromDisplayName = nullptr;
    QLineEdit *tbemailFrom = nullptr;
    QCheckBox *cbemailSendCopies = nullptr;
    QLabel *lbemailBcc = nullptr;
    QLineEdit *tbemailBcc = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdExit = nullptr;
};

} // namespace maintenance
