#pragma once

#include "organisation/record_window.h"

class QComboBox;
class QLineEdit;

namespace shell {
class NumberInput;
}

namespace organisation {

class PrinterProvider;

// The workstations window "Σταθμοί Εργασίας": the workstations that share the database, each
// with its default printer from this machine's printers. Saving the workstation this copy works
// as rewrites the working context's code and the status bar.
class frmStations : public RecordWindow {
    Q_OBJECT
public:
    frmStations(shell::WorkingContext &context, shell::MessageService &messages, shell::frmMdi &mdi,
                const PrinterProvider &printers, QWidget *parent = nullptr);

    void cmdSave_Click() override;
    void cmdDelete_Click() override;
    QString CardSnapshot() const override;

protected:
    QString BrowseCaption() const override;
    QString NewCaption() const override;
    QString EditCaption() const override;
    void ClearCard() override;
    bool LoadCardFromRow() override;
    void LockCard(bool locked) override;
    QWidget *FirstInput() const override;

private:
    void BuildCard();
    // Chooses the stored printer; one this machine lacks gets an entry of its own.
    void ShowPrinter(const QString &stored);

    int installedEntries_ = 1;
    shell::NumberInput *mhCode = nullptr;
    QLineEdit *tbDescription = nullptr;
    QComboBox *cmbDefaultPrinter = nullptr;
};

} // namespace organisation
