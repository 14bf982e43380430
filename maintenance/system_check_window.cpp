/*
 * Offers four data repairs as radio buttons, shows the clicked one's description, and asks for
 * confirmation before running the checked one. RunRepair drives RepairOnce in passes, each pass
 * inside its own transaction, which is committed only when the repair returns true. Whatever a
 * repair says or asks during a pass is kept and shown only after the pass returns. A question ends
 * the pass and is put to the user; a Yes reruns the repair with that answer recorded.
 */
#include "maintenance/system_check_window.h"

#include "schema/repairs/data_repairs.h"
#include "schema/tables/files.h"
#include "schema/upgrade/osyk_reload.h"
#include "shell/context/working_context.h"
#include "shell/controls/command_button.h"
#include "shell/controls/named_widget.h"
#include "shell/controls/twips.h"
#include "shell/main_window.h"
#include "shell/messages/message_service.h"
#include "shell/messages/repair_messages.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace maintenance {

namespace {

// The caption is the radio button's text and the confirmation box's title; the info is shown under
// the options and again in that box.
struct CheckOption {
    const char *caption;
    const char *info;
};

// The entry at index i is the repair that RepairOnce runs as case i, and the last one is reached
// through its default branch, so this order and that switch must change together.
const CheckOption kCheckOptions[frmSystemCheck::kOptions] = {
    {"Έλεγχος \"Κρατήσεων που ισχύουν για τις Αμοιβές\"",
     "Θα γίνει έλεγχος Ορθότητας στις \"Κρατήσεις που ισχύουν για την Αμοιβή\" σε Όλες τις "
     "Αμοιβές, Όλων των Συμβάσεων. "},
    {"Διαγραφή Μισθοδοσιών που βρίσκονται σε λανθασμένο μήνα ενημέρωσης",
     "Θα διαγραφούν Όλες οι Μισθοδοσίες που από λάθος βρίσκονται σε άλλο μήνα ενημέρωσης από "
     "αυτόν που θα έπρεπε."},
    {"Αρχικοποίηση Ενεργών/Ανενεργών Συμβάσεων Εργαζομένων",
     "Θα γίνει Αρχικοποίηση της Ένδειξης Ενεργή/Ανενεργή στη Σύμβαση του εργαζομένου, ανάλογα "
     "με την ημ/νία Έναρξης/Λήξης της συμβασής του."},
    {"Ενημέρωση Κωδικών ΟΣΥΚ από αρχείο tempDB.",
     "Θα ενημερωθούν οι κωδικοί ΟΣΥΚ από αρχείο tempDB."},
};

QString CaptionOf(int option)
{
    return QString::fromUtf8(kCheckOptions[option].caption);
}

QString InfoOf(int option)
{
    return QString::fromUtf8(kCheckOptions[option].info);
}

} // namespace

frmSystemCheck::frmSystemCheck(shell::WorkingContext &context, shell::MessageService &messages,
                               QString programFolder, QWidget *parent)
    : QDialog(parent), context_(context), messages_(messages),
      programFolder_(std::move(programFolder))
{
    setObjectName(QStringLiteral("frmSystemCheck"));
    setWindowTitle(QStringLiteral("Έλεγχος Δεδομένων Συστήματος"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    lbGeneral = shell::Named(
        new QLabel(QStringLiteral("Με τις παρακάτω επιλογές, μπορείτε να εκτελείτε περιοδικά "
                                  "ελέγχους στα δεδομένα σας, αν αυτό σας ζητηθεί από την "
                                  "Εταιρία Korvane, η αν το κρίνετε αναγκαίο."),
                   this),
        "lbGeneral");
    lbGeneral->setWordWrap(true);
    auto *fraChecks = shell::Named(new QGroupBox(this), "fraChecks");
    auto *options = new QVBoxLayout(fraChecks);
    // Each button captures its own index, and its object name carries it too, from Option1_0 to
    // Option1_3.
    for (int i = 0; i < kOptions; ++i) {
        Option1[i] = new QRadioButton(CaptionOf(i), fraChecks);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        options->addWidget(Option1[i]);
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { OptionClicked(i); });
    }
    // Inside the window, where it can be read.
    lbInfo = shell::Named(new QLabel(this), "lbInfo");
    lbInfo->setWordWrap(true);
    lbInfo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Keeps at least three lines of height for the description, whether or not an option has been
    // clicked yet.
    lbInfo->setMinimumHeight(lbInfo->fontMetrics().lineSpacing() * 3);
    lbInfo->setStyleSheet(QStringLiteral("color: #000080;"));
    OKButton = shell::CommandButton(QStringLiteral("OKButton"), QStringLiteral("Έναρξη"), this);
    CancelButton =
        shell::CommandButton(QStringLiteral("CancelButton"), QStringLiteral("Κλείσιμο"), this);
    connect(OKButton, &QPushButton::clicked, this, &frmSystemCheck::OkClicked);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbGeneral);
    layout->addWidget(fraChecks);
    layout->addWidget(lbInfo, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(shell::Px(4890));
}

frmSystemCheck::~frmSystemCheck() = default;

void frmSystemCheck::OptionClicked(int option)
{
    lbInfo->setText(InfoOf(option));
}

void frmSystemCheck::OkClicked()
{
    // Stays -1 when no option is checked, and in that case the click does nothing at all.
    int option = -1;
    for (int i = 0; i < kOptions && option < 0; ++i)
        if (Option1[i]->isChecked())
            option = i;
    if (option < 0)
        return;
    // Cancel, or any answer other than Ok, ends here without touching the database; Ok is the
    // default answer.
    const shell::Answer answer = messages_.Show(
        {shell::MessageIcon::None, shell::MessageButtons::OkCancel, CaptionOf(option),
         InfoOf(option) + QStringLiteral("\r\n\r\n") +
             QStringLiteral("Κάντε κλικ στο OK για να ξεκινήσει η διαδικασία"),
         shell::Answer::Ok});
    if (answer != shell::Answer::Ok)
        return;
    if (RunRepair(option))
        messages_.Info(windowTitle(), CaptionOf(option) + QStringLiteral("\r\n\r\n") +
                                          QStringLiteral(" Η διαδικασία ολοκληρώθηκε επιτυχώς!"));
}

bool frmSystemCheck::RunRepair(int option)
{
    // boxes puts messages in front of the user, while kept only records what the repair says and
    // asks during a pass. As a result nothing appears while that pass's transaction is still open.
    shell::RepairMessages boxes(messages_);
    shell::KeptRepairMessages kept;
    for (;;) {
        // Cleared before every pass, so that a question answered in an earlier pass is not taken
        // for a new one.
        kept.asked.reset();
        bool repaired = false;
        try {
            repaired = RepairOnce(option, kept);
        } catch (const std::exception &error) {
            kept.ShowSaid(boxes);
            shell::ShowException(messages_, windowTitle(), CaptionOf(option), error);
            return false;
        }
        // Trace: pass one returns false with a question kept, and a Yes adds its text to kept.yes
        // before pass two runs. If pass two returns true, its messages are shown and true is
        // returned.
        if (repaired || !kept.asked) {
            kept.ShowSaid(boxes);
            return repaired;
        }
        // The repair stopped at its question before it wrote anything: asked now, a Yes runs it
        // again with that answer. What it said before the question it says again then.
        kept.said.clear();
        // A No ends the run as not repaired, so OkClicked shows no success message.
        if (!boxes.Question(kept.asked->title, kept.asked->text))
            return false;
        kept.yes.push_back(kept.asked->text);
    }
}

bool frmSystemCheck::RepairOnce(int option, schema::RepairReporter &reporter)
{
    db::Database &database = context_.AppDatabase;
    db::Transaction transaction(database);
    bool repaired = false;
    switch (option) {
    case 0:
        repaired = schema::CheckAndFixMissedRelationsPayInOuts(database, reporter);
        break;
    case 1:
        repaired = schema::CheckAndFixMisplacedPayments(database, reporter);
        break;
    case 2:
        repaired = schema::RunDataRepairs(database, reporter);
        break;
    // Option 3, and any index outside 0 to 2, lands here: the OSYK codes are reloaded from the
    // tempDB file in the program folder.
    default:
        repaired = schema::UpdateOSYKFromTempDB(
            database, QDir(programFolder_).filePath(schema::files::kTempDb), reporter);
        break;
    }
    if (!repaired)
        return false; // the guard rolls back whatever the repair did
    // Reached only when the repair returned true; the commit makes all of its writes permanent at
    // once.
    transaction.Commit();
    return true;
}

} // namespace maintenance
