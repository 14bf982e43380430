/*
 * Re-creates the system reports after the user confirms, with a progress bar that the run's
 * callback moves. While running_ is set, Start does nothing, Escape and every close are refused,
 * and the buttons are hidden. Every run, done or failed, ends in close(), and closeEvent emits
 * unloaded at most once. Each time the window is made active, it becomes the context's active form
 * and the main toolbar is set for it.
 */
#include "maintenance/system_reports_window.h"

#include "schema/reports/system_reports.h"
#include "schema/tables/files.h"
#include "shell/context/wait_cursor.h"
#include "shell/context/working_context.h"
#include "shell/controls/command_button.h"
#include "shell/controls/named_widget.h"
#include "shell/controls/twips.h"
#include "shell/main_window.h"
#include "shell/messages/message_service.h"
#include "shell/window_coordination.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace maintenance {

namespace {

const QString kReportsWindow = QStringLiteral("frmSystemReports");
const QString kCrLf = QStringLiteral("\r\n");

QString ReportsNoticeText()
{
    return QStringLiteral(" Προσοχή !\n"
                          "Με την επιλογή αυτή, επαναπροσδιορίζονται όλες οι βασικές εκτυπώσεις "
                          "του Tarvino\n"
                          "Την επιλογή αυτή, θα την ενεργοποιήσετε:\n"
                          "α) εάν τροποποιήσατε  τις εκτυπώσεις του Tarvino και θέλετε να "
                          "επαναφέρετε τις αρχικές επιλογές\n"
                          "β) όταν σας το προτείνει ο Korvane, με κάποια καινούρια έκδοση του "
                          "Tarvino.");
}

} // namespace

frmSystemReports::frmSystemReports(shell::WorkingContext &context, shell::MessageService &messages,
                                   shell::frmMdi &mdi, QString programFolder, QWidget *parent)
    : QWidget(parent), context_(context), messages_(messages), mdi_(mdi),
      programFolder_(std::move(programFolder))
{
    setObjectName(kReportsWindow);
    setWindowTitle(QStringLiteral("Επαναπροσδιορισμός Εκτυπώσεων Συστήματος"));
    setWindowIcon(mdi_.windowIcon());

    lbToolTipText = shell::Named(new QLabel(ReportsNoticeText(), this), "lbToolTipText");
    lbToolTipText->setWordWrap(true);
    lbToolTipText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    cmdStart = shell::CommandButton(QStringLiteral("cmdStart"), QStringLiteral("Ενημέρωση"), this);
    cmdStart->setDefault(true);
    cmdExit = shell::CommandButton(QStringLiteral("cmdExit"), QStringLiteral("Κλείσιμο"), this);
    prBar = shell::Named(new QProgressBar(this), "prBar");
    prBar->setTextVisible(false);
    prBar->setVisible(false);
    prBar->setEnabled(false);
    connect(cmdStart, &QPushButton::clicked, this, &frmSystemReports::StartClicked);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape acts only while focus is in this window or its children, and never during a run.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (!running_)
            close();
    });
    auto *enter = new QShortcut(QKeySequence(Qt::Key_Return), this);
    enter->setContext(Qt::WidgetWithChildrenShortcut);
    // Return clicks Start; a second start during a run is stopped by the running_ check in
    // StartClicked.
    connect(enter, &QShortcut::activated, cmdStart, &QPushButton::click);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdStart);
    buttons->addWidget(cmdExit);
    buttons->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(lbToolTipText, 1);
    top->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(prBar);
    // The window is fixed at the given size or the layout's size hint, whichever is larger on each
    // side, so the notice is not clipped.
    setFixedSize(QSize(shell::Px(7410), shell::Px(1770)).expandedTo(layout->sizeHint()));
}

frmSystemReports::~frmSystemReports() = default;

void frmSystemReports::ShowButtons(bool shown)
{
    cmdStart->setVisible(shown);
    cmdExit->setVisible(shown);
}

QString RecreationQuestionText()
{
    // The report definitions hold every user's saved print set-ups too: the run replaces them all.
    return QStringLiteral("Έναρξη Εργασίας! Είσαστε σίγουροι;\n\nΠροσοχή: θα χαθούν οι "
                          "αποθηκευμένες ρυθμίσεις εκτύπωσης όλων των χρηστών.");
}

void frmSystemReports::StartClicked()
{
    // running_ is tested first so that no question appears during a run; a No leaves the window as
    // it was.
    if (running_ || !messages_.Question(windowTitle(), RecreationQuestionText()))
        return;
    running_ = true;
    ShowButtons(false);
    bool done = false;
    {
        // The block limits the wait cursor to the run and its error boxes; it ends before the
        // closing message.
        shell::WaitCursor wait;
        prBar->setEnabled(true);
        prBar->setVisible(true);
        // A range of 0 to 1 at value 0 shows an empty bar until the first callback supplies the
        // real total.
        prBar->setRange(0, 1);
        prBar->setValue(0);
        try {
            schema::RecreateSystemReports(context_.AppDatabase, programFolder_, context_.DbFolder,
                                          [this](int rows, int total) {
                                              prBar->setRange(0, total);
                                              prBar->setValue(rows);
                                              prBar->repaint();
                                              return true;
                                          });
            done = true;
        } catch (const schema::MissingReportFile &missing) {
            // Only the file name is compared, so a catalogue missing from any folder gets the long
            // advice; any other missing file goes to the general error box.
            if (QFileInfo(missing.path()).fileName() == schema::files::kMasterReportCatalogue)
                ShowMissingCatalogue(missing.number(), missing.description());
            else
                shell::ShowException(messages_, windowTitle(), QString(), missing);
        } catch (const std::exception &error) {
            shell::ShowException(messages_, windowTitle(), QString(), error);
        }
        prBar->setVisible(false);
        prBar->setEnabled(false);
    }
    ShowButtons(true);
    if (done)
        messages_.Plain(windowTitle(), QStringLiteral("Τέλος Εργασίας!"));
    // Cleared before close(): with running_ still set, closeEvent would ignore the close and the
    // window would stay open.
    running_ = false;
    close();
}

void frmSystemReports::ShowMissingCatalogue(int number, const QString &description)
{
    // The message joins its paragraphs with CRLF and separates the advice from the error's number
    // and description with a line of 64 underscores.
    const QString file = schema::files::kMasterReportCatalogue;
    const QString text =
        QStringLiteral("Προσοχή!") + kCrLf + kCrLf +
        QStringLiteral("Δεν βρέθηκε το αρχείο των Εκτυπώσεων ") + file + QStringLiteral(".") +
        kCrLf + kCrLf +
        QStringLiteral("1. Αν Μεταφέρατε ΜΟΝΟ την βάση δεδομένων του TarvinoPro σε νέο Η/Υ, "
                       "θα πρέπει πρώτα να κρατήσετε αντίγραφα ασφαλείας από τον παλιό Η/Υ, "
                       "και μετά να κάνετε Επαναφορά των Αρχείων του TarvinoPro που κρατήσατε.") +
        kCrLf + kCrLf + QStringLiteral("Θα πρέπει το αρχείο ") + file +
        QStringLiteral(" να βρίσκεται στον φάκελο ") + QDir::toNativeSeparators(programFolder_) +
        kCrLf + kCrLf + QString(64, QLatin1Char('_')) + kCrLf +
        QStringLiteral("Περιγραφή Λάθους: ") + QString::number(number) + QStringLiteral(" - ") +
        description;
    messages_.Show({shell::MessageIcon::Critical, shell::MessageButtons::Ok,
                    QStringLiteral("Είσοδος στο TarvinoPro"), text});
}

bool frmSystemReports::event(QEvent *event)
{
    // This acts only when the event made this window active; every event still goes on to
    // QWidget::event.
    if (shell::MadeActiveBy(*this, *event)) {
        context_.ActiveFormName = objectName();
        mdi_.SetToolbarForForm(objectName(), true);
    }
    return QWidget::event(event);
}

void frmSystemReports::closeEvent(QCloseEvent *event)
{
    if (running_) {
        // Ignoring the event keeps the window open during a run, whatever asked for the close.
        event->ignore();
        return;
    }
    event->accept();
    // unloaded_ makes the signal fire only once, even if a further close reaches this point.
    if (unloaded_)
        return;
    unloaded_ = true;
    emit unloaded();
}

} // namespace maintenance
