#pragma once

#include "reports/window/rpt_dialogs_common.h"

namespace reports {

// "Συνοδευτικό Έντυπο ΑΠΔ": prints the accompanying form of the insurance-declaration file over
// the tool's selection (ApdToolSql) with the tool's parameters (ToolParams) as they are.
class frmRptIKA : public PrintChoiceDialog {
    Q_OBJECT
public:
    explicit frmRptIKA(Services services, QWidget *parent = nullptr);

protected:
    PrintChoiceRun RunChoice(int action) override;
};

} // namespace reports
