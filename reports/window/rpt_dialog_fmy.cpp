/*
 * Builds the tax dialog, which prints the final return (514) or the withholding statement (524).
 * The choice depends on mrptCode, which ShowRptFMY sets before the dialog is shown. Unlike the
 * bank and declaration dialogs, RunChoice builds its filter slots fresh at each press rather than
 * copying ToolParams. It fills them from OtherFilters513 and from the tool's current period and
 * year.
 */
#include "reports/window/rpt_dialog_fmy.h"

#include "shell/context/working_context.h"

namespace reports {

frmRptFMY::frmRptFMY(Services services, QWidget *parent)
    : PrintChoiceDialog(QStringLiteral("frmRptFMY"), std::move(services), parent)
{
    setWindowTitle(QStringLiteral("Οριστική Δήλωση ΦΜΥ"));
    AddExplanation(QStyle::SP_FileDialogDetailedView,
                   QStringLiteral("Η Εκτύπωση αυτή περιέχει την Οριστική Δήλωση Φόρων / Αμοιβών "
                                  "που θα υποβάλλετε στην Εφορία."));
    // Passing false means Escape does not close the dialog; only the close button does.
    Finish(6330, 3345, false);
}

PrintChoiceRun frmRptFMY::RunChoice(int action)
{
    // Any code other than 514, zero included, prints the withholding statement 524.
    const bool finalReturn = mrptCode == 514;
    PrintChoiceRun run;
    // Every slot starts as an empty string, so slots not filled below are empty strings rather
    // than invalid variants.
    run.call.filters.fill(QString());
    const QVariantList &others = context().OtherFilters513;
    // Slots 1 to 4 are copied only where the list reaches them, and entry 0 is skipped. For
    // example, a list of 3 entries fills slots 1 and 2 and leaves slots 3 and 4 empty.
    for (int i = 1; i <= 4; ++i)
        if (i < others.size())
            run.call.filters[i] = others[i];
    if (tool_) {
        // The tool's period position counts from 0, while the slot counts from 1: the first period
        // gives 1. Without a tool, slots 0 and 6 stay empty.
        run.call.filters[6] = QVariant::fromValue<qint16>(qint16(tool_->PeriodIndex() + 1));
        // The year as the tool shows it now, not when the dialog opened.
        run.call.filters[0] = tool_->Year(finalReturn ? 0 : 1);
    }
    run.call.sql = context().TaxToolSql;
    run.call.order = 0;
    run.call.action = action;
    run.call.scriptCode = finalReturn ? 514 : 524;
    run.call.rptResId = run.call.scriptCode;
    run.call.scriptTitle = finalReturn ? QStringLiteral("Οριστική Δήλωση Φόρων / Αμοιβών")
                                       : QStringLiteral("Δήλωση Παρακρατούμενων Φόρων");
    run.call.rpt =
        finalReturn ? QStringLiteral("TeachersFMYA.rpt") : QStringLiteral("TeachersFMYM.rpt");
    return run;
}

void ShowRptFMY(shell::frmMdi &mdi, int rptCode, const TaxToolChoices *tool)
{
    // The code and the tool are set before the dialog runs modally, so every press sees them.
    ShowPrintChoice(mdi, QStringLiteral("frmRptFMY"), [rptCode, tool](PrintChoiceDialog &dialog) {
        if (auto *fmy = qobject_cast<frmRptFMY *>(&dialog)) {
            fmy->mrptCode = rptCode;
            fmy->SetTool(tool);
        }
    });
}

} // namespace reports
