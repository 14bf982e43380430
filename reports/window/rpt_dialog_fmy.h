#pragma once

#include "reports/window/rpt_dialogs_common.h"

namespace reports {

// The tax tool's choices that the returns print with, read at each press.
class TaxToolChoices {
public:
    virtual ~TaxToolChoices() = default;
    // The position of the period chosen in the tool's cmbAPD_Month, from 0.
    virtual int PeriodIndex() const = 0;
    // The year shown now in the tool's year box 0 (final return) or 1 (withholding statement).
    virtual int Year(int box) const = 0;
};

// "Οριστική Δήλωση ΦΜΥ": prints the annual final return (514) or the withholding statement
// (any other code: 524) over the tool's selection (TaxToolSql).
class frmRptFMY : public PrintChoiceDialog {
    Q_OBJECT
public:
    explicit frmRptFMY(Services services, QWidget *parent = nullptr);

    void SetTool(const TaxToolChoices *tool) { tool_ = tool; }

    // The report to print, set by the tool before it shows the dialog.
    int mrptCode = 0;

protected:
    PrintChoiceRun RunChoice(int action) override;

private:
    const TaxToolChoices *tool_ = nullptr;
};

// Shows the tax dialog for report `rptCode` of `tool` through the main window's registry.
void ShowRptFMY(shell::frmMdi &mdi, int rptCode, const TaxToolChoices *tool);

} // namespace reports
