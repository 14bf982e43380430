#pragma once

#include "platform/report/report_outputs.h"
#include "platform/report/script.h"
#include "platform/report/setup_values.h"
#include "platform/report/setups.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace db {
class Database;
}

namespace report {

class ReportHost;

// "Στοιχεία Εκτύπωσης": the user's print set-ups of a report. A new set-up is a copy of the one
// shown under a new title; the user's own set-ups can be renamed, changed (master columns shown
// and their widths, orientation, font size, margins, logo, date and page numbers) and deleted.
// "Βασικές ρυθμίσεις" and the shared set-ups stay as they are. Every save is one transaction.
class frmPrintDetails : public QDialog {
    Q_OBJECT
public:
    frmPrintDetails(ReportHost &host, const ReportIdentity &report,
                    std::vector<ScriptSource> sources, QWidget *parent = nullptr);
    ~frmPrintDetails() override;

    // The set-up shown (0: the base one).
    int ShownSetup() const { return shown_.id; }
    void ShowSetup(int id);

    void NewSetup();
    void RenameSetup();
    void DeleteSetup();
    // Saves the values shown into the set-up shown; false when nothing was saved.
    bool SaveSetup();

protected:
    void done(int result) override;

private:
    void FillSetups(int selectId);
    void LoadValues();
    void PutValues(const SetupValues &values);
    SetupValues EditedValues() const;
    bool Editable() const;
    bool KeepChanges();
    // A new title, refused when empty or already used (but by `renamedId`), with a message.
    std::optional<QString> AskTitle(const QString &caption, const QString &current, int renamedId);
    // Runs `work` as one transaction of RPTs.db; false, the clerk told why, when nothing was
    // stored. A set-up deleted at another workstation meanwhile reads the list again.
    bool Write(const std::function<void(db::Database &)> &work);

    ReportHost &host_;
    ReportIdentity report_;
    std::vector<ScriptSource> sources_;
    std::vector<SetupRow> rows_;
    SetupRow shown_;
    SetupValues loaded_;
    bool filling_ = false;

    QComboBox *cmbSetup = nullptr;
    QLabel *lblReadOnly = nullptr;
    QTableWidget *grdColumns = nullptr;
    QRadioButton *optPortrait = nullptr;
    QRadioButton *optLandscape = nullptr;
    QDoubleSpinBox *txtFontSize = nullptr;
    QDoubleSpinBox *txtLeftMargin = nullptr;
    QDoubleSpinBox *txtRightMargin = nullptr;
    QDoubleSpinBox *txtTopMargin = nullptr;
    QDoubleSpinBox *txtBottomMargin = nullptr;
    QCheckBox *chkLogo = nullptr;
    QCheckBox *chkDate = nullptr;
    QCheckBox *chkPageNo = nullptr;
    QPushButton *cmdNew = nullptr;
    QPushButton *cmdRename = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdClose = nullptr;
};

// "Παράμετροι Εκτύπωσης": the printer and the paper of a report for this user.
class frmPrintParameters : public QDialog {
    Q_OBJECT
public:
    frmPrintParameters(ReportHost &host, const ReportIdentity &report, QWidget *parent = nullptr);

    // Stores the choices; false when the settings cannot be written.
    bool Save();

private:
    ReportHost &host_;
    ReportIdentity report_;
    QComboBox *cmbPrinter = nullptr;
    QComboBox *cmbPaper = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;
};

} // namespace report
