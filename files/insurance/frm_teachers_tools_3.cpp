/*
 * Shows a modal window that explains the retroactive IKA contributions calculation, asks the clerk
 * to confirm that the contribution rates were changed, and then runs the calculation for the
 * current company and work date. Ticking the confirmation box is what enables the compute button.
 * That button asks Yes or No, calls Run on Yes, and then closes the window whatever the answer or
 * outcome. Run passes the database, company and work date to RunRetroContributions with a progress
 * callback. The callback moves the bar, pumps events so the stop button can set the shared
 * stopAsked_ flag, and reports that flag back. The result kind, or any exception thrown, is then
 * reported through the message service.
 */
#include "files/insurance/frm_teachers_tools_3.h"

#include "common/app_error.h"
#include "common/texts.h"
#include "files/insurance/retro_contributions.h"
#include "platform/db/database.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/command_button.h"
#include "shell/controls/named_widget.h"
#include "shell/main_window.h"
#include "shell/messages/error_box.h"
#include "shell/messages/guard.h"
#include "shell/messages/message_service.h"
#include "shell/window_coordination.h"
#include "shell/window_registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace insurance {

namespace {

// Default window title and group caption, and the place text for general errors, so the same
// wording appears in the title and in error boxes.
const QString kRetroPlace = QStringLiteral("Αναδρομικές Εισφορές ΙΚΑ");

// Builds a named, word-wrapped label; a style sheet is applied only when one is given, so unstyled
// labels keep the dialog's look.
QLabel *RetroLabel(const char *name, const QString &text, const QString &style = {})
{
    auto *label = shell::Named(new QLabel(text), name);
    label->setWordWrap(true);
    if (!style.isEmpty())
        label->setStyleSheet(style);
    return label;
}

} // namespace

// The factory builds the window from the request's context, message service and main window, so
// callers open it by this name rather than constructing it directly.
void RegisterRetroContributionsWindow(shell::WindowRegistry &registry)
{
    registry.Register(QStringLiteral("frmTeachersTools_3"), shell::WindowMode::Modal,
                      [](const shell::WindowRequest &request) -> QWidget * {
                          return new frmTeachersTools_3(request.context, request.messages,
                                                        &request.mainWindow);
                      });
}

frmTeachersTools_3::frmTeachersTools_3(shell::WorkingContext &context,
                                       shell::MessageService &messages, shell::frmMdi *mainWindow,
                                       QWidget *parent)
    : QDialog(parent), context_(context), messages_(messages), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("frmTeachersTools_3"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The fixed title is only a fallback: when the main window has a first panel label, its text
    // replaces the title, and the confirmation message quotes the title as the period.
    setWindowTitle(kRetroPlace);
    BuildControls();
    // Runs after BuildControls so the window is placed using its built size.
    shell::KeepInArea(*this, shell::Opening::OnScreen);
    if (mainWindow_) {
        if (QLabel *panel = mainWindow_->Panel(1))
            setWindowTitle(panel->text());
        setWindowIcon(mainWindow_->windowIcon());
    }
}

// Lays out the explanatory and warning labels top to bottom, then the confirmation box, the button
// row and the hidden progress strip, and connects the four controls to their handlers.
void frmTeachersTools_3::BuildControls()
{
    auto *layout = new QVBoxLayout(this);
    QFont bold = font();
    bold.setBold(true);

    QLabel *label1 = RetroLabel(
        "Label1", QStringLiteral("Η διαδικασία αυτή θα υπολογίσει αυτόματα τις αναδρομικές "
                                 "εισφορές που προκύπτουν βάσει των διατάξεων του άρθρου 7 παρ. "
                                 "Γ' του Ν. 3144/03."));
    label1->setFont(bold);
    layout->addWidget(label1);

    auto *frame2 = shell::Named(new QGroupBox(kRetroPlace), "Frame2");
    auto *frameLayout = new QVBoxLayout(frame2);
    frameLayout->addWidget(RetroLabel(
        "Label3",
        QStringLiteral("Οι Αναδρομικές εισφορές που προκύπτουν βάσει των ανωτέρω διατάξεων για τη "
                       "χρονική περίοδο από 29/4/2002 μέχρι 30/9/2003, πρέπει να καταβληθούν "
                       "εφάπαξ μέχρι 28/11/2003. Η καταβολή των αναδρομικών εισφορών θα γίνει με "
                       "Προσωρινό γραμμάτιο Είσπραξης (Αριθμ. τυπ. 120302005) αποκλειστικά στα "
                       "Υποκαταστήματα και Παραρτήματα του ΙΚΑ της έδρας του Εργοδότη.")));
    layout->addWidget(frame2);

    layout->addWidget(RetroLabel(
        "Label2",
        QStringLiteral("Προσοχή! Πριν προχωρήσετε στον Υπολογισμό των εισφορών, θα πρέπει να "
                       "έχετε αλλάξει τα ποσοστά των κρατήσεων ΙΚΑ, από την επιλογή: \"Αρχεία - "
                       "Συμβάσεις\". Τα νέα ποσοστά κρατήσεων που θα ισχύουν από την Μισθολογική "
                       "περίοδο του Οκτωβρίου και μετά, θα είναι αυξημένα κατα 0,10% για κάθε "
                       "μέρος (Εργοδότη - Εργαζόμενο). Άρα η συνολική αύξηση θα φτάνει το 0,20%."),
        QStringLiteral("color: red;")));
    layout->addWidget(RetroLabel(
        "Label6",
        QStringLiteral("Επειδή η διαδικασία της αλλαγής των ποσοστών των Κρατήσεων ΙΚΑ είναι "
                       "κρίσιμη, θα πρέπει πριν κάνετε οποιαδήποτε αλλαγή να συμβουλευτείτε τον "
                       "Λογιστή σας."),
        QStringLiteral("color: red; background-color: #FFC080; font-weight: bold; padding: 3px;")));
    layout->addWidget(RetroLabel(
        "Label7",
        QStringLiteral("Μετά τον υπολογισμό των εισφορών, για να δείτε το ποσό που πρέπει να "
                       "καταβάλλετε στο ΙΚΑ, θα πρέπει να εκτυπώσετε τη \"Μισθοδοτική Κατάσταση "
                       "Εργαζομένων Ι\" και να έχετε επιλέξει από τα πρόσθετα Φίλτρα τις "
                       "'Αναδρομικές Εισφορές ΙΚΑ' και να εκτυπωθεί και η 'Δεύτερη Σελίδα "
                       "(Αναλυτικά Σύνολα Εισφορών )'. Στην 1η Σελίδα θα δείτε το ποσό που θα "
                       "πρέπει να κρατήσετε από κάθε εργαζόμενο και στην 2η το Συνολο Εισφορών "
                       "ΙΚΑ που θα πρέπει να καταβάλλετε."),
        QStringLiteral("background-color: #FFFFE0; padding: 3px;")));
    layout->addWidget(RetroLabel(
        "Label4",
        QStringLiteral("π.χ. αν για μία Σύμβαση ΙΚΑ-ΤΕΑΜ το \"Σύνολο ΙΚΑ\"=43,86% και το \"ΙΚΑ "
                       "Εργαζομένου\"=15,90% αυτά τα δύο πεδία ποσοστών θα πρέπει να γίνουν "
                       "44,06% και 16,00% αντίστοιχα. Θα αυξηθούν δηλαδή κατά 0,20 και 0,10 "
                       "ποσοστιαίες μονάδες αντίστοιχα. ")));
    layout->addWidget(RetroLabel(
        "Label5",
        QStringLiteral("Παρόμοια για μία Σύμβαση π.χ. ΙΚΑ-ΤΕΑΧ αν το \"Σύνολο ΙΚΑ\"=37,86% και το "
                       "\"ΙΚΑ Εργαζομένου\"=12,90% αυτά τα δύο πεδία ποσοστών θα πρέπει να "
                       "γίνουν 38,06% και 13,00% αντίστοιχα. Θα αυξηθούν δηλαδή κατά 0,20 και "
                       "0,10 ποσοστιαίες μονάδες αντίστοιχα. ")));

    // The clerk must tick this before computing; its toggled signal drives Check1_Click.
    Check1 = shell::Named(new QCheckBox(QStringLiteral("Έχω ελέγξει και έχω αλλάξει σωστά τα "
                                                       "ποσοστά κρατήσεων ΙΚΑ στις Συμβάσεις.")),
                          "Check1");
    Check1->setFont(bold);
    Check1->setStyleSheet(QStringLiteral("background-color: #C0FFC0; padding: 3px;"));
    layout->addWidget(Check1);

    cmdComputeIKA =
        shell::CommandButton(QStringLiteral("cmdComputeIKA"), QStringLiteral("Υπολογισμός"));
    // Starts disabled so no calculation can begin until the confirmation box is ticked.
    cmdComputeIKA->setEnabled(false);
    cmdExit = shell::CommandButton(QStringLiteral("cmdExit"), QStringLiteral("Κλείσιμο"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdComputeIKA);
    buttons->addWidget(cmdExit);
    layout->addLayout(buttons);

    // Holds the progress bar and the stop button; it stays hidden until Run shows it, so the stop
    // button cannot be pressed before a run starts.
    sspProgress = shell::Named(new QFrame, "sspProgress");
    sspProgress->setFrameShape(QFrame::StyledPanel);
    auto *progressLayout = new QHBoxLayout(sspProgress);
    ProgBarBatch = shell::Named(new QProgressBar, "ProgBarBatch");
    ProgBarBatch->setRange(0, 100);
    cmdStop = shell::CommandButton(QStringLiteral("cmdStop"), QStringLiteral("Διακοπή"));
    progressLayout->addWidget(ProgBarBatch, 1);
    progressLayout->addWidget(cmdStop);
    sspProgress->hide();
    layout->addWidget(sspProgress);

    // Only the width is fixed; the height follows the wrapped labels.
    setFixedWidth(640);
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    connect(cmdComputeIKA, &QPushButton::clicked, this, [this] { cmdComputeIKA_Click(); });
    // Close goes through reject, so it never counts as an accepted dialog.
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
}

// Unticking disables the button again, so the enabled state always matches the box.
void frmTeachersTools_3::Check1_Click()
{
    cmdComputeIKA->setEnabled(Check1->isChecked());
}

// Only raises the flag; the running calculation sees it the next time the progress callback
// returns.
void frmTeachersTools_3::cmdStop_Click()
{
    stopAsked_ = true;
}

void frmTeachersTools_3::cmdComputeIKA_Click()
{
    const QString title = windowTitle();
    // The question defaults to No, so pressing Enter does not start the calculation.
    if (messages_.Show({shell::MessageIcon::Question, shell::MessageButtons::YesNo, title,
                        QStringLiteral("Προσοχή! Mε την επιλογή αυτή θα υπολογιστούν αυτόματα οι "
                                       "Αναδρομικές εισφορές ΙΚΑ στην περίοδο: ") +
                            title + QStringLiteral("\r\n\r\nΕίσαστε σίγουροι;"),
                        shell::Answer::No}) == shell::Answer::Yes)
        Run();
    // Runs after Run returns on every path (success, stop, warning or error) and also when the
    // answer is No, so each opening allows one attempt at most.
    accept();
}

void frmTeachersTools_3::Run()
{
    const QString title = windowTitle();
    // Cleared on each run so a stop pressed earlier does not end this run at once.
    stopAsked_ = false;
    ProgBarBatch->setValue(0);
    sspProgress->show();
    // Both buttons are disabled because the progress callback pumps events, and a click on either
    // button during that time would otherwise start a second run or close the window mid-run.
    cmdComputeIKA->setEnabled(false);
    cmdExit->setEnabled(false);
    RetroRunInput input;
    input.companyId = context_.CurrentCompanyId;
    input.workDate = context_.WorkDate;
    input.progress = [this](int done, int total) {
        // Integer percentage of the rows done: for example, 3 of 8 gives 300 / 8 = 37. A total of
        // zero shows 100 and avoids a division by zero.
        ProgBarBatch->setValue(total > 0 ? (done * 100) / total : 100);
        // The window is modal: only its own stop is heard inside the run's transaction.
        const db::ModalYield modal;
        // Pumping events here is what lets the stop button's click reach cmdStop_Click during the
        // run; the callback then returns false and the run can end.
        QApplication::processEvents();
        return !stopAsked_;
    };
    RetroRunResult result;
    try {
        // The wait cursor lives only for the call and is restored before any message box appears.
        const shell::WaitCursor wait;
        result = RunRetroContributions(context_.AppDatabase, input);
    } catch (const db::Error &error) {
        shell::ShowException(messages_, title, QStringLiteral("Αποθήκευση Μισθοδοσίας Εργαζόμενου"),
                             error);
        return;
    } catch (const std::exception &error) {
        shell::ShowException(messages_, title, kRetroPlace, error);
        return;
    }
    switch (result.kind) {
    // A NoCompanies result means the current company has no employer IKA registry number, and the
    // message says nothing was computed.
    case RetroRunResult::Kind::NoCompanies:
        messages_.Warning(title, QStringLiteral("Η τρέχουσα Εταιρία δεν έχει Αριθμό Μητρώου ΙΚΑ "
                                                "Εργοδότη. Συμπληρώστε τον στα στοιχεία της "
                                                "Εταιρίας και δοκιμάστε ξανά. Δεν έγινε κανένας "
                                                "υπολογισμός."));
        return;
    // A stop reported by the calculation leaves no saved changes, and the message says so.
    case RetroRunResult::Kind::Stopped:
        messages_.Info(title, QStringLiteral("Ο Υπολογισμός των Αναδρομικών εισφορών διακόπηκε. "
                                             "Δεν αποθηκεύτηκε καμία αλλαγή."));
        return;
    case RetroRunResult::Kind::Done:
        break;
    }
    // The success message names the work date's period. For example, a work date in October 2003
    // gives October's abbreviation followed by 2003, and the same abbreviation is repeated as the
    // filter month to print.
    const QString month = MonthAbbrev(db::Value(context_.WorkDate.month()));
    messages_.Info(
        title,
        QStringLiteral("Ο Υπολογισμός των Αναδρομικών εισφορών ενημερώθηκε επιτυχώς στην περίοδο "
                       "'") +
            month + QStringLiteral(". ") + QString::number(context_.WorkDate.year()) +
            QStringLiteral("'\r\n\r\nΓια να δείτε το ποσό που θα πρέπει να υποβάλετε στο ΙΚΑ, "
                           "εκτυπώστε την 'Μισθοδοτική κατάσταση Εργαζομένων Ι' επιλέγοντας "
                           "από τα Πρόσθετα Φίλτρα 'Αναδρομικές Εισφορές ΙΚΑ' με μήνα ") +
            month +
            QStringLiteral(". και 'Να εμφανιστεί η 2η Σελίδα(Αναλυτικά Σύνολα Εισφορών)\r\n\r\n"
                           "Σε αυτή τη 2η Σελίδα θα δείτε το Συνολικό Ποσό Εισφορών που θα "
                           "πρέπει να καταβάλλετε."));
}

} // namespace insurance
