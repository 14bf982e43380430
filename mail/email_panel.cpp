/*
 * Email sending panel laid over a report window: it collects a subject, a message and attachments,
 * then runs the window's report into a PDF so that mails go out through an SMTP client.
 * AttachEmailPanel creates it as a child of the window, installs it as the window's event filter
 * and wires the window's cmdEmail button to cmdEmail_Click, which makes a private PDF folder and
 * shows the panel over the main filters. cmdContinueOtherFiltersEmail_Click checks the subject and
 * SMTP settings, gets a password when needed, connects and calls the runReport hook with a pdf:
 * printer name. RunEmail hands the shared state_, the pause and the stop check to
 * cls_RptTeachers_Email. running_ and stopRequested_ let Escape, the close button and closing the
 * window during a run ask for a stop instead of closing at once.
 */
#include "mail/email_panel.h"

#include "platform/pdf/pdf_folder.h"
#include "shell/messages/guard.h"
#include "shell/messages/message_service.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

namespace mail {
namespace {

// Both text boxes are cut back to this many characters.
constexpr int kMaxText = 2000;

QPlainTextEdit *TextBox(QWidget *parent, const char *name)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    // Longer text, typed or pasted, is cut to its first 2000 characters; setPlainText fires
    // textChanged again, but the text then fits, so the cut does not repeat.
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box] {
        const QString text = box->toPlainText();
        if (text.size() > kMaxText)
            box->setPlainText(text.left(kMaxText));
    });
    return box;
}

// Object names let findChild locate these widgets by name.
template <typename W> W *Named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

sspOtherFiltersEmail::sspOtherFiltersEmail(db::Database &database, shell::MessageService &messages,
                                           EmailPanelHooks hooks, QWidget *parent)
    : QGroupBox(QStringLiteral("Ρυθμίσεις αποστολής email"), parent), database_(database),
      messages_(messages), hooks_(std::move(hooks)), logFolder_(EmailLogFolder())
{
    setObjectName(QStringLiteral("sspOtherFiltersEmail"));
    // The pause handed to the run passes a check of stopRequested_ to ResponsivePause.
    pause_ = [this](int ms) { ResponsivePause(ms, [this] { return stopRequested_; }); };

    lbMsgSubject = Named(new QLabel(QStringLiteral("Θέμα"), this), "lbMsgSubject");
    tbMsgSubject = TextBox(this, "tbMsgSubject");
    tbMsgSubject->setFixedHeight(52);
    lbMsgNoteText = Named(new QLabel(QStringLiteral("Μήνυμα"), this), "lbMsgNoteText");
    tbMsgNoteText = TextBox(this, "tbMsgNoteText");
    tbMsgNoteText->setMinimumHeight(110);

    frAttachFiles =
        Named(new QGroupBox(QStringLiteral("Επισύναψη Αρχείων"), this), "frAttachFiles");
    cbAttachReport =
        Named(new QCheckBox(QStringLiteral("Επισύναψη Αρχείου Εκτύπωσης:"), frAttachFiles),
              "cbAttachReport");
    lbAttachReportFilename =
        Named(new QLabel(QStringLiteral("Αρχειο Εκτύπωσης.pdf"), frAttachFiles),
              "lbAttachReportFilename");
    // Plain text so a report title is shown as typed and never read as rich text.
    lbAttachReportFilename->setTextFormat(Qt::PlainText);
    lbAttachReportFilename->setEnabled(false);
    auto *otherLabel = new QLabel(QStringLiteral("Επισύναψη άλλου Αρχείου:"), frAttachFiles);
    cmdAttachFileName =
        Named(new QPushButton(QStringLiteral("Όνομα Αρχείου"), frAttachFiles), "cmdAttachFileName");
    tbAttachFileName = Named(new QLineEdit(frAttachFiles), "tbAttachFileName");
    tbAttachFileName->setReadOnly(true);
    auto *attach = new QGridLayout(frAttachFiles);
    attach->addWidget(cbAttachReport, 0, 0);
    attach->addWidget(lbAttachReportFilename, 0, 1);
    attach->addWidget(otherLabel, 1, 0, 1, 2);
    auto *further = new QHBoxLayout;
    further->addWidget(cmdAttachFileName);
    further->addWidget(tbAttachFileName, 1);
    attach->addLayout(further, 2, 0, 1, 2);
    attach->setColumnStretch(1, 1);

    // The status label: SetStatus replaces its whole text, so callers append by passing Status()
    // plus the new text.
    lbAbortPrinting = Named(new QLabel(this), "lbAbortPrinting");
    lbAbortPrinting->setWordWrap(true);
    lbAbortPrinting->setTextFormat(Qt::PlainText);
    lbAbortPrinting->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbAbortPrinting->setMinimumHeight(80);
    lbAbortPrinting->setTextInteractionFlags(Qt::TextSelectableByMouse);

    cmdContinueOtherFiltersEmail =
        Named(new QPushButton(QStringLiteral("Αποστολή"), this), "cmdContinueOtherFiltersEmail");
    cmdCancelOtherFiltersEmail =
        Named(new QPushButton(QStringLiteral("Κλείσιμο"), this), "cmdCancelOtherFiltersEmail");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdContinueOtherFiltersEmail);
    buttons->addWidget(cmdCancelOtherFiltersEmail);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbMsgSubject);
    layout->addWidget(tbMsgSubject);
    layout->addWidget(lbMsgNoteText);
    layout->addWidget(tbMsgNoteText, 1);
    layout->addWidget(frAttachFiles);
    layout->addWidget(lbAbortPrinting);
    layout->addLayout(buttons);

    // Escape acts like the close button, but only while focus is inside the panel.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this,
            &sspOtherFiltersEmail::cmdCancelOtherFiltersEmail_Click);
    connect(cmdContinueOtherFiltersEmail, &QPushButton::clicked, this,
            &sspOtherFiltersEmail::cmdContinueOtherFiltersEmail_Click);
    connect(cmdCancelOtherFiltersEmail, &QPushButton::clicked, this,
            &sspOtherFiltersEmail::cmdCancelOtherFiltersEmail_Click);
    connect(cmdAttachFileName, &QPushButton::clicked, this,
            &sspOtherFiltersEmail::cmdAttachFileName_Click);

    // The panel stays hidden and disabled until cmdEmail_Click prepares a PDF folder.
    hide();
    setEnabled(false);
}

sspOtherFiltersEmail::~sspOtherFiltersEmail() = default;

// Looks the panel up by object name among the window's children; a null window gives null.
sspOtherFiltersEmail *sspOtherFiltersEmail::Of(QWidget *window)
{
    return window
               ? window->findChild<sspOtherFiltersEmail *>(QStringLiteral("sspOtherFiltersEmail"))
               : nullptr;
}

bool sspOtherFiltersEmail::eventFilter(QObject *watched, QEvent *event)
{
    // Installed on the host window: a close during a run is refused and turned into a stop
    // request, and the panel closes once the run ends.
    if (watched == window() && event->type() == QEvent::Close && running_) {
        stopRequested_ = true;
        event->ignore();
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

QString sspOtherFiltersEmail::Caption() const
{
    return window()->windowTitle();
}

void sspOtherFiltersEmail::cmdEmail_Click()
{
    if (running_)
        return;
    // A fresh private folder replaces any earlier one; if it cannot be made, the panel stays
    // hidden and no PDF name is set.
    state_.PdfFileName.clear();
    pdfFolder_ = std::make_unique<pdf::PrivateFolder>();
    if (!pdfFolder_->IsValid()) {
        pdfFolder_.reset();
        return;
    }
    // The PDF is named after the report title, made fit for a file name; the printer name handed
    // to the report is pdf: followed by its full path.
    const QString fileName = SafeFileName(hooks_.reportTitle ? hooks_.reportTitle() : QString()) +
                             QStringLiteral(".pdf");
    state_.PdfFileName = pdfFolder_->FilePath(fileName);
    pdfPrinterName_ = QStringLiteral("pdf:") + state_.PdfFileName;

    cmdContinueOtherFiltersEmail->setEnabled(true);
    cbAttachReport->setEnabled(true);
    cbAttachReport->setChecked(true);
    lbAttachReportFilename->setText(fileName);
    lbAttachReportFilename->setEnabled(true);
    SetStatus(QString());
    // The hook hides the window's run buttons and disables the main filters while the panel is
    // open.
    if (hooks_.showMainFilters)
        hooks_.showMainFilters(false);
    setEnabled(true);
    show();
    raise();
    tbMsgSubject->setFocus();
}

void sspOtherFiltersEmail::ClosePanel()
{
    // The folder and path are dropped, so cmdContinueOtherFiltersEmail_Click does nothing until
    // cmdEmail_Click runs again.
    pdfFolder_.reset();
    state_.PdfFileName.clear();
    hide();
    setEnabled(false);
    if (hooks_.showMainFilters)
        hooks_.showMainFilters(true);
}

void sspOtherFiltersEmail::cmdCancelOtherFiltersEmail_Click()
{
    if (running_) {
        // The mail in progress goes out; the panel closes when the run has stopped.
        stopRequested_ = true;
        cmdCancelOtherFiltersEmail->setEnabled(false);
        return;
    }
    ClosePanel();
}

void sspOtherFiltersEmail::cmdAttachFileName_Click()
{
    if (running_)
        return;
    // The dialog runs through the message service, and only an accepted choice of an existing file
    // replaces the text.
    QFileDialog cdToFile(this);
    cdToFile.setObjectName(QStringLiteral("cdToFile"));
    cdToFile.setFileMode(QFileDialog::ExistingFile);
    if (messages_.Exec(cdToFile) != QDialog::Accepted || cdToFile.selectedFiles().isEmpty())
        return;
    tbAttachFileName->setText(QDir::toNativeSeparators(cdToFile.selectedFiles().constFirst()));
}

void sspOtherFiltersEmail::InitEmailParameters()
{
    // Each run starts with no failures and without the failure log of the previous run.
    state_.EmailFailedCount = 0;
    QFile::remove(
        QDir(logFolder_).filePath(QString::fromLatin1(kFailureLogName) + QStringLiteral(".log")));
    SmtpSettings::Load(database_, state_.settings);
    // The client made here has no password; GivePassword replaces it when the server needs
    // authentication.
    state_.client = std::make_unique<SmtpClient>(state_.settings.server);
}

bool sspOtherFiltersEmail::GivePassword()
{
    // A stored password wins; otherwise the clerk is asked, with a note added when there is no
    // keyring.
    const SmtpPassword stored = LoadSmtpPassword();
    if (!stored.password.isEmpty()) {
        state_.client = std::make_unique<SmtpClient>(WithPassword(stored.password));
        return true;
    }
    // No keyring, or none holding a password: asked for now and kept for this session only.
    const std::optional<QString> password = shell::AskSecret(
        messages_, this,
        {QStringLiteral("dlgSmtpPassword"), QStringLiteral("txtSmtpPassword"), Caption(),
         (stored.keyring ? QString() : NoKeyringText() + QStringLiteral("\n\n")) +
             QStringLiteral("Δώστε τον κωδικό του SMTP Server %1 για τον χρήστη %2:")
                 .arg(state_.settings.server.host, state_.settings.server.userName)});
    // Cancelling the question stops the run before connecting and says so in the status.
    if (!password) {
        SetStatus(Status() + QStringLiteral("\nΔεν δόθηκε κωδικός του SMTP Server: δεν στάλθηκε "
                                            "κανένα email."));
        return false;
    }
    KeepSessionSmtpPassword(*password);
    state_.client = std::make_unique<SmtpClient>(WithPassword(*password));
    return true;
}

SmtpServer sspOtherFiltersEmail::WithPassword(const QString &password) const
{
    // A copy of the loaded server settings with the password filled in; state_.settings itself is
    // left unchanged.
    SmtpServer server = state_.settings.server;
    server.password = password;
    return server;
}

void sspOtherFiltersEmail::cmdContinueOtherFiltersEmail_Click()
{
    // Nothing happens during a run or before cmdEmail_Click has made the PDF folder.
    if (running_ || !pdfFolder_)
        return;
    if (tbMsgSubject->toPlainText().trimmed().isEmpty()) {
        messages_.Error(Caption(), QStringLiteral("Λανθασμένο Θέμα email! Παρακαλώ διορθώστε..."));
        tbMsgSubject->setFocus();
        return;
    }
    // A server, a sender or a copies' address that cannot be used would fail every mail after its
    // PDF: told now.
    SmtpSettings settings;
    SmtpSettings::Load(database_, settings);
    const QString problem =
        SmtpSettingsProblem(settings.server.host, settings.from, settings.sendCopies, settings.bcc);
    if (!problem.isEmpty()) {
        messages_.Error(Caption(), problem);
        return;
    }
    if (!messages_.Question(Caption(),
                            QStringLiteral("Είσαστε σίγουροι ότι θέλετε να αρχίσει η διαδικασία "
                                           "αποστολής ηλεκτρονικών μηνυμάτων;"),
                            shell::Answer::Yes))
        return;
    // The counters, the empty-address list and the completion flag are reset so the summary below
    // counts only this run.
    state_.EmailSentCount = 0;
    state_.emptyAddresses = {};
    state_.runComplete = false;
    InitEmailParameters();
    if (state_.settings.server.authenticate && !GivePassword())
        return;
    SetStatus(Status() + QStringLiteral("\nΣυνδεση με SMTP Server ") + state_.client->Host());
    state_.MailReady = state_.client->Connect();
    if (!state_.MailReady) {
        // Without a connection nothing is printed: the clerk learns why at once.
        SetStatus(Status() + QLatin1Char('\n') + state_.client->LastError());
        messages_.Error(Caption(), state_.client->LastError() +
                                       QStringLiteral("\n\nΔεν στάλθηκε κανένα email."));
        return;
    }

    // running_ is set only once connected, so the close filter and the cancel button turn into
    // stop requests only while the report runs.
    running_ = true;
    stopRequested_ = false;
    cmdContinueOtherFiltersEmail->setEnabled(false);
    // An exception from the report is shown, not passed on, so the client is still disconnected
    // and running_ cleared afterwards.
    try {
        if (hooks_.runReport)
            hooks_.runReport(pdfPrinterName_);
    } catch (const std::exception &e) {
        shell::ShowException(messages_, Caption(), QStringLiteral("sspOtherFiltersEmail_Send"), e);
    }
    // Only a connection still marked ready is disconnected.
    if (state_.MailReady)
        state_.client->Disconnect();
    running_ = false;
    cmdCancelOtherFiltersEmail->setEnabled(true);
    // Success is told only when no mail failed, at least one was sent and the run reached its end:
    // a stopped run with three mails sent gets no success line.
    if (state_.EmailFailedCount == 0 && state_.EmailSentCount > 0 && state_.runComplete)
        SetStatus(Status() +
                  QStringLiteral("H Αποστολή των emails ολοκληρώθηκε επιτυχώς (%1 αποστολές)")
                      .arg(state_.EmailSentCount));
    // A stop asked for during the run closes the panel now that the run is over.
    if (stopRequested_)
        ClosePanel();
}

void sspOtherFiltersEmail::RunEmail(int scriptCode, const QString &title, const QString &sql,
                                    int action, const QString &pdfPrinterName,
                                    PayslipPdfProducer producer, const db::Params &params)
{
    // The provider gets the database, the messages, this panel, the shared state_, the log folder,
    // the pause and the stop check, and lives only for this call.
    EmailServices services{
        database_, messages_, *this, state_, logFolder_, pause_, [this] { return stopRequested_; }};
    cls_RptTeachers_Email provider(std::move(services), std::move(producer));
    provider.Main(scriptCode, title, sql, action, pdfPrinterName, params);
}

QString sspOtherFiltersEmail::Subject() const
{
    // The getters read the controls at the moment of the call.
    return tbMsgSubject->toPlainText();
}
QString sspOtherFiltersEmail::NoteText() const
{
    return tbMsgNoteText->toPlainText();
}
bool sspOtherFiltersEmail::AttachReport() const
{
    return cbAttachReport->isChecked();
}
QString sspOtherFiltersEmail::FurtherFile() const
{
    return tbAttachFileName->text();
}
QString sspOtherFiltersEmail::Status() const
{
    return lbAbortPrinting->text();
}

void sspOtherFiltersEmail::SetStatus(const QString &text)
{
    lbAbortPrinting->setText(text);
}

sspOtherFiltersEmail *AttachEmailPanel(QWidget *window, db::Database &database,
                                       shell::MessageService &messages,
                                       std::function<QString()> reportTitle,
                                       std::function<void(const QString &)> runReport)
{
    // The run buttons that the window showed when the panel opened come back when it closes.
    auto hidden = std::make_shared<std::vector<QPointer<QWidget>>>();
    EmailPanelHooks hooks;
    hooks.reportTitle = std::move(reportTitle);
    hooks.runReport = std::move(runReport);
    // When showMain is false the main filters are disabled, each run button visible at that moment
    // is hidden and remembered, and the panel is sized over the window; when true the remembered
    // buttons come back and the list is emptied.
    hooks.showMainFilters = [window, hidden](bool showMain) {
        auto *main = window->findChild<QWidget *>(QStringLiteral("sspMainFilters"));
        if (main)
            main->setEnabled(showMain);
        if (showMain) {
            // QPointer skips any button deleted while the panel was open.
            for (const QPointer<QWidget> &button : *hidden)
                if (button)
                    button->show();
            hidden->clear();
            return;
        }
        for (const char *name :
             {"cmdShow", "cmdPrint", "cmdCloseMainFilters", "cmdPrintParameters", "cmdTeachers"}) {
            auto *button = window->findChild<QWidget *>(QString::fromLatin1(name));
            // A button already hidden is never recorded, so it stays hidden when the panel closes.
            if (button && button->isVisibleTo(window)) {
                hidden->push_back(button);
                button->hide();
            }
        }
        auto *panel = sspOtherFiltersEmail::Of(window);
        // The panel is at least its size hint and as wide as the main filters, placed 20 pixels
        // down: with a hint of 400 by 300, filters 520 wide and a window 600 high, it gets 520 by
        // 580.
        const int width = std::max(panel->sizeHint().width(), main ? main->width() : 0);
        panel->setGeometry(0, 20, width,
                           std::max(panel->sizeHint().height(), window->height() - 20));
        panel->raise();
    };
    auto *panel = new sspOtherFiltersEmail(database, messages, std::move(hooks), window);
    // A filled background keeps the widgets beneath from showing through.
    panel->setAutoFillBackground(true);
    // The filter lets the panel catch the window's close during a run.
    window->installEventFilter(panel);
    // A window without a cmdEmail button still gets the panel, but nothing here connects a way to
    // open it.
    if (auto *email = window->findChild<QPushButton *>(QStringLiteral("cmdEmail")))
        QObject::connect(email, &QPushButton::clicked, panel,
                         &sspOtherFiltersEmail::cmdEmail_Click);
    return panel;
}

} // namespace mail
