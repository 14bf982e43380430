/*
 * Builds the bank dialog in one of two modes, read from the shared context's BankPrintCoverLetter:
 * the covering letter of a bank file or the content check of the file. The constructor reads the
 * mode once to set the caption and the visible explanation row. RunChoice reads it again at each
 * button press, writes into the context's shared ToolParams and copies them into the print call.
 * ShowRptBank creates the dialog through the registry and hands it the tool before it is shown.
 */
#include "reports/window/rpt_dialog_bank.h"

#include "shell/context/working_context.h"

namespace reports {

frmRptBank::frmRptBank(Services services, QWidget *parent)
    : PrintChoiceDialog(QStringLiteral("frmRptBank"), std::move(services), parent)
{
    const bool coverLetter = context().BankPrintCoverLetter;
    setWindowTitle(coverLetter ? QStringLiteral("Εκτύπωση Διαβιβαστικού Εντύπου Τραπέζης")
                               : QStringLiteral("Εκτύπωση περιεχομένων αρχείου για οπτικό έλεγχο"));
    // The pair of the content check is 0, that of the covering letter 1.
    QWidget *check = AddExplanation(
        QStyle::SP_FileDialogContentsView,
        QStringLiteral("Από την επιλογή αυτή θα εκτυπώσετε την κατάσταση \"Έλεγχος Περιεχομένων "
                       "δισκέτας\" για να κάνετε έναν τελευταίο οπτικό έλεγχο των δεδομένων πριν "
                       "κάνετε την Δημιουργία δισκέτας."),
        0);
    QWidget *letter = AddExplanation(
        QStyle::SP_FileIcon,
        QStringLiteral("Από την επιλογή αυτή θα εκτυπώσετε το \"Διαβιβαστικό Έντυπο Δισκέτας\" "
                       "το οποίο θα το υποβάλετε μαζί με τη δισκέτα που θα δημιουργήσετε."),
        1);
    // Both rows are always built, but only the one matching the mode read above is shown, so the
    // dialog never offers both explanations at once.
    check->setVisible(!coverLetter);
    letter->setVisible(coverLetter);
    // Passing true lets Escape close this dialog, unlike the tax and declaration dialogs.
    Finish(6330, 3330, true);
}

PrintChoiceRun frmRptBank::RunChoice(int action)
{
    shell::WorkingContext &ctx = context();
    PrintChoiceRun run;
    run.call.sql = ctx.BankToolSql;
    run.call.order = 0;
    run.call.action = action;
    // Every button follows the dialog's mode: in letter mode the print parameters are the
    // letter's.
    if (ctx.BankPrintCoverLetter) {
        // These writes go into the shared context, not a copy, so they stay there after the press;
        // they must come before the copy into run.call.filters below to reach the report.
        ctx.ToolParams[0] = ctx.BankPayDate;
        // Bank code 5 takes the alpha layout: script and resource 600 with
        // TeachersBankDiskAlpha.rpt. Any other code takes 515 with TeachersBankDisk.rpt.
        const bool alpha = ctx.BankToolBankCode == 5;
        run.kind = alpha ? ProviderKind::BankLetterAlpha : ProviderKind::BankLetter;
        run.call.scriptCode = alpha ? 600 : 515;
        run.call.rptResId = run.call.scriptCode;
        run.call.scriptTitle = QStringLiteral("Συνοδευτικό Έντυπο Τραπέζης");
        run.call.rpt = alpha ? QStringLiteral("TeachersBankDiskAlpha.rpt")
                             : QStringLiteral("TeachersBankDisk.rpt");
    } else {
        // Without a tool, slot 2 gets an empty string and slot 4 a qint16 zero, the same value as
        // when the tool's first month entry is chosen.
        const std::optional<std::int32_t> month =
            tool_ ? tool_->PayMonth() : std::optional<std::int32_t>();
        ctx.ToolParams[2] = tool_ ? QVariant(tool_->ViewExtra()) : QVariant(QString());
        ctx.ToolParams[4] = month ? QVariant(*month) : QVariant::fromValue<qint16>(0);
        ctx.ToolParams[5] = true;
        run.kind = ProviderKind::General;
        run.call.scriptCode = 506;
        // The content check runs script 506 against report resource 505; the two codes differ on
        // purpose here.
        run.call.rptResId = 505;
        run.call.scriptTitle = QStringLiteral("Έλεγχος δεδομένων αρχείου");
        run.call.rpt = QStringLiteral("TeachersPay.rpt");
    }
    // The copy is taken after the branch above, so the call carries the values just written.
    run.call.filters = ctx.ToolParams;
    return run;
}

void ShowRptBank(shell::frmMdi &mdi, const BankToolChoices *tool, QWidget *owner)
{
    ShowPrintChoice(
        mdi, QStringLiteral("frmRptBank"),
        [tool](PrintChoiceDialog &dialog) {
            // If the registry returns some other dialog class, the tool is simply not set and
            // RunChoice reads no view and no month.
            if (auto *bank = qobject_cast<frmRptBank *>(&dialog))
                bank->SetTool(tool);
        },
        owner);
}

} // namespace reports
