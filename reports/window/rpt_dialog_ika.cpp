/*
 * Builds the dialog for the accompanying form of the insurance-declaration file. It has a fixed
 * caption and one explanation row. Each press builds the same call, differing only in action: the
 * declaration-form provider, script and resource 721, the tool's ApdToolSql, and the context's
 * ToolParams.
 */
#include "reports/window/rpt_dialog_ika.h"

#include "shell/context/working_context.h"

namespace reports {

frmRptIKA::frmRptIKA(Services services, QWidget *parent)
    : PrintChoiceDialog(QStringLiteral("frmRptIKA"), std::move(services), parent)
{
    setWindowTitle(QStringLiteral("Συνοδευτικό Έντυπο ΑΠΔ"));
    AddExplanation(QStyle::SP_FileDialogDetailedView,
                   QStringLiteral("Η Εκτύπωση αυτή περιέχει το συνοδευτικό έντυπο ΑΠΔ και την "
                                  "Αναλυτική εκτύπωση της Αναλυτικής Περιοδικής Δήλωσης τα οποία "
                                  "θα Υποβάλετε στο ΙΚΑ μαζί με την δισκέτα που θα "
                                  "δημιουργήσετε."));
    // Passing false means Escape does not close the dialog.
    Finish(6330, 3330, false);
}

PrintChoiceRun frmRptIKA::RunChoice(int action)
{
    PrintChoiceRun run;
    run.kind = ProviderKind::DeclarationFileForm;
    run.call.scriptCode = 721;
    run.call.scriptTitle = QStringLiteral("Συνοδευτικό Έντυπο Α.Π.Δ");
    run.call.sql = context().ApdToolSql;
    run.call.order = 0;
    run.call.action = action;
    run.call.rptResId = 721;
    run.call.rpt = QStringLiteral("TeachersAPDDisk.rpt");
    // ToolParams is copied at the press, so any change the tool made since the dialog opened is
    // included.
    run.call.filters = context().ToolParams;
    return run;
}

} // namespace reports
