#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;

namespace shell {

class MessageService;
class WorkingContext;

// True when the user's regional settings don't fit the program: decimal and grouping symbols
// alike, a time separator other than ":", a date separator other than "/", an order other than
// day-month-year, or a 12-hour clock.
bool IsWrongRegionalSettings(const WorkingContext &context);

// The values that the fix writes, in order.
const std::vector<std::pair<QString, QString>> &GreekRegionalValues();

// Lists the required settings, marks the failing ones and offers to write the Greek settings.
// The settings are the program's own and take effect at once: after the fix the start goes on.
// Closing the window otherwise ends the program.
class frmWrongRegionalSettings : public QDialog {
    Q_OBJECT
public:
    frmWrongRegionalSettings(const WorkingContext &context, MessageService &messages,
                             QWidget *parent = nullptr);

    // Writes one value of the user's regional settings; false when it cannot be written.
    bool SetRegStrValueControlPanel(const QString &keyParam, const QString &paramValue);

signals:
    // The Greek settings are written; the window has closed.
    void settingsFixed();
    void programEnded(int exitCode);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    QLabel *AddLine(const QString &name, const QString &text);
    void Mark(QLabel *line);
    void UpdateRegClicked();
    void ExitClicked();

    const WorkingContext &context_;
    MessageService &messages_;
    bool ended_ = false;

    QLabel *lbApplication = nullptr;
    QLabel *lbOSInfo = nullptr;
    QList<QLabel *> lbNumbers;
    QList<QLabel *> lbDates;
    QList<QLabel *> lbHours;
    QPushButton *cmdUpdateReg = nullptr;
    QPushButton *cmdExit = nullptr;
};

} // namespace shell
