#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

namespace shell {

class WorkingContext;

// A yes/no question that the user may silence for good ("Να μην ερωτηθώ ξανά"); the state of
// that box is kept per user under the value name the caller gives.
class frmMessage : public QDialog {
    Q_OBJECT
public:
    explicit frmMessage(const WorkingContext &context, QWidget *parent = nullptr);

    // True means ask: show the window modally, then read Canceled(). False means the user asked
    // not to be asked again (or the stored state is unreadable): neither ask nor act on a yes.
    bool Init(const QString &regKey, const QString &pMessage, const QString &pCaption);

    // True after "Όχι" or closing the window; false after "Ναι".
    bool Canceled() const { return canceled_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    void ActionClicked(int index);

    const WorkingContext &context_;
    QString regKey_;
    bool canceled_ = false;

    QLabel *lbMessage = nullptr;
    QCheckBox *chkKeyValue = nullptr;
    QPushButton *cmdYes = nullptr; // cmdAction(1)
    QPushButton *cmdNo = nullptr;  // cmdAction(0)
};

// The application settings: whether the backup question at exit is silenced.
class frmAppSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmAppSettings(const WorkingContext &context, QWidget *parent = nullptr);

private:
    void LoadAppSettings();
    void SaveAppSettings();

    const WorkingContext &context_;
    QCheckBox *chkBackupOnExit = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
};

} // namespace shell
