#pragma once

#include <QDate>
#include <QDialog>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace shell {

class MessageService;
class WorkingContext;

// The update-check settings of the installation: on or off, how often, kept in the System row.
class frmAutoUpdate : public QDialog {
    Q_OBJECT
public:
    frmAutoUpdate(WorkingContext &context, MessageService &messages, QWidget *parent = nullptr);

private:
    void LoadUpdateSettings();
    void ApplyCheckBox();
    void SaveClicked();

    WorkingContext &context_;
    MessageService &messages_;

    QCheckBox *chkAutoUpdate = nullptr;
    QGroupBox *fcAutoUpdate = nullptr;
    QRadioButton *obSchedule[3] = {};
    QButtonGroup *schedule_ = nullptr;
    QLabel *lbInfo2 = nullptr;
    QPushButton *cmdCheckNow = nullptr; // cmdAction(0)
    QPushButton *cmdSave = nullptr;     // cmdAction(1)
    QPushButton *cmdClose = nullptr;    // cmdAction(2)
};

// Stores the settings with today's date as the day the interval counts from; all or nothing.
void SaveUpdateSettings(WorkingContext &context, bool checked, std::optional<int> schedule,
                        const QDate &today);

} // namespace shell
