/*
 * Builds the maintenance menu dialog as a stacked layout with two panels: the option menu and the
 * locate panel. Continue acts on the checked radio button. Repair and compaction run synchronously
 * behind a wait label and cursor. Locate switches panels, and backup and restore open modal
 * windows. Database errors go through ToldHeldElsewhere, which turns a Busy error into a warning;
 * other errors become system errors, with restore advice for the damage codes. The reject and
 * closeEvent overrides work together so that Esc on the locate panel returns to the menu, while a
 * real close ends the dialog.
 */
#include "maintenance-tool/menu_window.h"

#include "maintenance-tool/database_care.h"
#include "maintenance-tool/error_boxes.h"
#include "maintenance-tool/locate.h"
#include "maintenance/backup_window.h"
#include "platform/db/database.h"
#include "shell/context/working_context.h"
#include "shell/controls/window_helpers.h"
#include "shell/messages/guard.h"
#include "shell/messages/message_service.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace tool {

namespace {

const QString kProduct = QStringLiteral("TarvinoPro");
const QString kRepair = QStringLiteral("Επισκευή Βάσης Δεδομένων");
const QString kCompaction = QStringLiteral("Συμπύκνωση Βάσης Δεδομένων");
// These two error codes, whether thrown by the repair or reported for what it left unfixed, are
// the ones treated as damage that calls for the restore advice.
constexpr int kCorrupt = 11;
constexpr int kNotADatabase = 26;
constexpr int kFirstLines = 5;

const QString kRestoreAdvice = QStringLiteral("\n\nΗ Βάση Δεδομένων δεν μπορεί να επισκευαστεί. "
                                              "Κάντε Επαναφορά Αντιγράφων Ασφαλείας.");

// Plain-text format shows any markup-like characters in the texts literally. Word wrap lets the
// long info texts fit inside the fixed 560x400 dialog.
QLabel *InfoLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton *Button(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Auto-default is off so that Enter presses only the button ShowLocatePanel marks as default,
    // not whichever button has focus.
    button->setAutoDefault(false);
    return button;
}

// Used when the environment gives no chooser. It opens in `folder` and returns an empty string
// when the dialog is cancelled.
QString DefaultChooseFile(QWidget *parent, const QString &folder)
{
    return QFileDialog::getOpenFileName(parent, QString(), folder,
                                        QStringLiteral("Βάση Δεδομένων (TarvinoPro.db)"));
}

} // namespace

QString DatabaseFolderFromSetting(const QString &value)
{
    QString folder = value.trimmed();
    while (folder.size() > 1 &&
           (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

frmInitial::frmInitial(shell::MessageService &messages, const QString &dbFolder,
                       MenuEnvironment environment, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      messages_(messages), dbFolder_(dbFolder), environment_(std::move(environment))
{
    setObjectName(QStringLiteral("frmInitial"));
    setWindowTitle(QStringLiteral("Tarvino Pro - Συντήρηση Βάσης Δεδομένων"));
    // Tests inject their own chooser. Without one, the real file dialog is set here, so ChooseFile
    // can call chooseFile without a check.
    if (!environment_.chooseFile)
        environment_.chooseFile = DefaultChooseFile;

    // The stacked layout becomes the dialog's own layout. ShowLocatePanel depends on this when it
    // casts layout() back to QStackedLayout.
    auto *panels = new QStackedLayout(this);
    panels->addWidget(BuildMenuPanel());
    panels->addWidget(BuildLocatePanel());
    setFixedSize(560, 400);

    // Starts on the menu with the locate panel disabled. That enabled state is what reject reads
    // to decide whether Esc closes the dialog.
    ShowLocatePanel(false);
    // Leaves only the checked option's info text visible, which is repair's at start.
    ShowOptionInfo();
    shell::CenterForm(*this);
}

QWidget *frmInitial::BuildMenuPanel()
{
    sspFirst = new QWidget(this);
    sspFirst->setObjectName(QStringLiteral("sspFirst"));
    const auto option = [this](const QString &name, const QString &text) {
        auto *button = new QRadioButton(text, sspFirst);
        button->setObjectName(name);
        // A change of selection toggles two buttons, so ShowOptionInfo runs twice; it only sets
        // visibility, so the repeat is harmless.
        connect(button, &QRadioButton::toggled, this, &frmInitial::ShowOptionInfo);
        return button;
    };
    opRebuild = option(QStringLiteral("opRebuild"), kRepair);
    opPack = option(QStringLiteral("opPack"), kCompaction);
    opMapOld =
        option(QStringLiteral("opMapOld"), QStringLiteral("Εντοπισμός Αρχικής Βάσης Δεδομένων"));
    opBackup =
        option(QStringLiteral("opBackup"), QStringLiteral("Δημιουργία Αντιγράφων Ασφαλείας"));
    opRestore =
        option(QStringLiteral("opRestore"), QStringLiteral("Επαναφορά Αντιγράφων Ασφαλείας"));

    lbRebuild = InfoLabel(
        QStringLiteral("lbRebuild"),
        QStringLiteral("Με την επιλογή αυτή, θα επισκευαστεί η Βάση Δεδομένων του TarvinoPro\n"
                       "Πριν  την  ενεργοποιήσετε   βεβαιωθείτε   ότι   ΔΕΝ   χρησιμοποιεί   "
                       "κανένας  άλλος    χρήστης την εφαρμογή."),
        sspFirst);
    lbCompress = InfoLabel(
        QStringLiteral("lbCompress"),
        QStringLiteral("Με την επιλογή αυτή, θα συμπιεστεί η Βάση Δεδομένων του TarvinoPro.\n"
                       "Πριν   την   ενεργοποιήσετε   βεβαιωθείτε   ότι  ΔΕΝ   χρησιμοποιεί  "
                       "κανένας  άλλος    χρήστης την εφαρμογή "),
        sspFirst);
    lbMapOld1 = InfoLabel(
        QStringLiteral("lbMapOld_1"),
        QStringLiteral("Με την επιλογή αυτή, δηλώνετε τη θέση της Βάσης Δεδομένων του "
                       "TarvinoPro.   Την  επιλογή  αυτή  θα  την  χρησιμοποιήσετε  μόνο εάν "
                       "\"δουλεύετε\" το TarvinoPro σε περιβάλλον δικτύου και για κάποιο λόγο "
                       "άλλαξε το όνομα του server σας, ή η αντιστοίχιση γράμμα δικτύου του "
                       "server."),
        sspFirst);
    // The wait label shares the info frame. RunWithWait swaps it in for the chosen option's label
    // while work runs, and it starts hidden.
    lbWait = InfoLabel(QStringLiteral("lbWait"), QString(), sspFirst);
    QFont bold = lbWait->font();
    bold.setBold(true);
    lbWait->setFont(bold);
    lbWait->hide();
    // Repair is checked only after every info label exists, because the toggled connection calls
    // ShowOptionInfo, which dereferences lbRebuild, lbCompress and lbMapOld1.
    opRebuild->setChecked(true);

    cmdStart = Button(QStringLiteral("cmdStart"), QStringLiteral("Συνέχεια"), sspFirst);
    cmdExit = Button(QStringLiteral("cmdExit"), QStringLiteral("Κλείσιμο"), sspFirst);
    shell::ConnectGuarded(cmdStart, &QPushButton::clicked, *this, messages_, "cmdStart_Click",
                          [this] { StartClicked(); });
    // close() goes through closeEvent, whose closing_ flag lets reject end the dialog.
    connect(cmdExit, &QPushButton::clicked, this, &frmInitial::close);

    auto *info = new QFrame(sspFirst);
    info->setObjectName(QStringLiteral("fraInfo"));
    info->setFrameShape(QFrame::StyledPanel);
    info->setMinimumHeight(110);
    auto *infoLayout = new QVBoxLayout(info);
    for (QLabel *label : {lbRebuild, lbCompress, lbMapOld1, lbWait})
        infoLayout->addWidget(label);
    infoLayout->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdStart);
    buttons->addWidget(cmdExit);
    auto *layout = new QVBoxLayout(sspFirst);
    layout->setContentsMargins(12, 12, 12, 12);
    for (QRadioButton *button : {opRebuild, opPack, opMapOld, opBackup, opRestore})
        layout->addWidget(button);
    layout->addSpacing(8);
    layout->addWidget(info, 1);
    layout->addLayout(buttons);
    return sspFirst;
}

QWidget *frmInitial::BuildLocatePanel()
{
    sspMapOld = new QWidget(this);
    sspMapOld->setObjectName(QStringLiteral("sspMapOld"));
    // The file path field is read-only and disabled, so a path can only arrive through ChooseFile.
    cmdMapOld = Button(QStringLiteral("cmdMapOld"), QStringLiteral("Όνομα Αρχείου"), sspMapOld);
    tbMapOld = new QLineEdit(sspMapOld);
    tbMapOld->setObjectName(QStringLiteral("tbMapOld"));
    tbMapOld->setReadOnly(true);
    tbMapOld->setEnabled(false);
    tbMapOld->setMaxLength(500);
    lbMapOld0 = InfoLabel(
        QStringLiteral("lbMapOld_0"),
        QStringLiteral("Με την επιλογή αυτή, δηλώνετε τη θέση της Βάσης Δεδομένων του "
                       "TarvinoPro.\n"
                       "Την επιλογή αυτή θα την χρησιμοποιήσετε μόνο εάν \"δουλεύετε\" το "
                       "Tarvino    σε περιβάλλον δικτύου και  για  κάποιο  λόγο άλλαξε το όνομα "
                       "του server σας, ή η\n"
                       "αντιστοίχιση γράμμα δικτύου του server."),
        sspMapOld);
    cmdStartMapOld =
        Button(QStringLiteral("cmdStartMapOld"), QStringLiteral("Συνέχεια"), sspMapOld);
    cmdCloseMapOld =
        Button(QStringLiteral("cmdCloseMapOld"), QStringLiteral("Κλείσιμο"), sspMapOld);
    connect(cmdMapOld, &QPushButton::clicked, this, &frmInitial::ChooseFile);
    shell::ConnectGuarded(cmdStartMapOld, &QPushButton::clicked, *this, messages_,
                          "cmdStartMapOld_Click", [this] { LocateOriginalDatabase(); });
    // Closing the locate panel only switches back to the menu; nothing is written.
    connect(cmdCloseMapOld, &QPushButton::clicked, this, [this] { ShowLocatePanel(false); });

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(cmdMapOld);
    fileRow->addWidget(tbMapOld, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdStartMapOld);
    buttons->addWidget(cmdCloseMapOld);
    auto *layout = new QVBoxLayout(sspMapOld);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addLayout(fileRow);
    layout->addWidget(lbMapOld0, 1);
    layout->addLayout(buttons);
    return sspMapOld;
}

// The folder is used as given, joined with the shared main database file name.
QString frmInitial::DbFile() const
{
    return QDir(dbFolder_).filePath(QString::fromLatin1(shell::kMainDatabaseName));
}

void frmInitial::ShowOptionInfo()
{
    lbRebuild->setVisible(opRebuild->isChecked());
    lbCompress->setVisible(opPack->isChecked());
    lbMapOld1->setVisible(opMapOld->isChecked());
}

void frmInitial::ShowLocatePanel(bool show)
{
    // This cast is valid only because the constructor installed a QStackedLayout as the dialog's
    // layout.
    auto *panels = static_cast<QStackedLayout *>(layout());
    panels->setCurrentWidget(show ? sspMapOld : sspFirst);
    // Only the visible panel is enabled, which lets reject tell which panel is showing. Moving the
    // default button makes Enter press that panel's Continue.
    sspMapOld->setEnabled(show);
    sspFirst->setEnabled(!show);
    cmdStartMapOld->setDefault(show);
    cmdStart->setDefault(!show);
}

void frmInitial::StartClicked()
{
    // Repair and compaction first ask for confirmation; a No leaves everything unchanged.
    if (opRebuild->isChecked()) {
        if (messages_.Question(kProduct, QStringLiteral("Επισκευή Βάσης Δεδομένων! Είσαστε "
                                                        "σίγουροι;")))
            RunWithWait(QStringLiteral(" Επισκευή Βάσης Δεδομένων! Παρακαλώ περιμένετε ..."),
                        lbRebuild, [this] { RepairDatabase(); });
    } else if (opPack->isChecked()) {
        if (messages_.Question(kProduct, QStringLiteral("Συμπύκνωση Βάσης Δεδομένων! Είσαστε "
                                                        "σίγουροι;")))
            RunWithWait(QStringLiteral(" Συμπύκνωση Βάσης Δεδομένων! Παρακαλώ περιμένετε ..."),
                        lbCompress, [this] { CompactDatabase(); });
    } else if (opMapOld->isChecked()) {
        ShowLocatePanel(true);
    } else if (opBackup->isChecked()) {
        OpenBackup();
    } else if (opRestore->isChecked()) {
        OpenRestore();
    }
}

void frmInitial::RunWithWait(const QString &waitText, QLabel *info,
                             const std::function<void()> &work)
{
    lbWait->setText(waitText);
    info->hide();
    lbWait->show();
    // The work runs on the GUI thread without returning to the event loop, so repaint draws the
    // wait text synchronously before it starts.
    repaint();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    work();
    info->show();
    lbWait->hide();
    repaint();
    // Pops the whole override cursor stack, including any cursor the work pushed and did not
    // restore, so no wait cursor is left behind.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

bool frmInitial::ToldHeldElsewhere(const db::Error &error)
{
    // Other workstations at work are no fault: the error's own text says what to do.
    if (error.kind() != db::Error::Kind::Busy)
        return false;
    // The error's own message is shown unchanged, and a true return tells the caller to stop.
    messages_.Warning(windowTitle(), error.message());
    return true;
}

void frmInitial::RepairDatabase()
{
    try {
        // An empty result means the repair finished clean. Any other text is the report of what it
        // could not fix, shown as a corruption error with restore advice.
        const QString remaining =
            tool::RepairDatabase(DbFile(), environment_.restore.busyTimeoutMs);
        if (remaining.isEmpty()) {
            messages_.Info(kProduct, QStringLiteral("Τέλος Διαδικασίας Επισκευής!"));
            return;
        }
        ShowSystemError(messages_, windowTitle(), kRepair, kCorrupt,
                        remaining.section(u'\n', 0, kFirstLines - 1) + kRestoreAdvice);
    } catch (const db::Error &error) {
        if (ToldHeldElsewhere(error))
            return;
        // Only the two damage codes get the restore advice. A code-26 error shows its message plus
        // the advice; any other code shows the message alone.
        const bool damaged = error.code() == kCorrupt || error.code() == kNotADatabase;
        ShowSystemError(messages_, windowTitle(), kRepair, error.code(),
                        error.message() + (damaged ? kRestoreAdvice : QString()));
    }
}

void frmInitial::CompactDatabase()
{
    try {
        tool::CompactDatabase(DbFile(), environment_.restore.busyTimeoutMs);
        messages_.Info(kProduct, QStringLiteral("Τέλος Διαδικασίας Συμπύκνωσης!"));
    } catch (const db::Error &error) {
        if (!ToldHeldElsewhere(error))
            ShowSystemError(messages_, windowTitle(), kCompaction, error.code(), error.message());
    }
}

void frmInitial::ChooseFile()
{
    // The chooser opens in the database folder. An empty result, such as a cancel, keeps the
    // previously chosen path.
    const QString chosen = environment_.chooseFile(this, dbFolder_);
    if (!chosen.isEmpty())
        tbMapOld->setText(chosen);
}

void frmInitial::LocateOriginalDatabase()
{
    // With nothing chosen, returns at once and leaves the locate panel showing.
    const QString chosen = tbMapOld->text().trimmed();
    if (chosen.isEmpty())
        return;
    if (messages_.Question(windowTitle(),
                           QStringLiteral("Έναρξη Διαδικασίας! Είσαστε σίγουροι;"))) {
        // A Busy db::Error from LocateDatabase is not caught here, so it leaves this method before
        // the panel switch below.
        switch (LocateDatabase(chosen, environment_.restore.busyTimeoutMs).status) {
        case LocateOutcome::Status::Done:
            messages_.Warning(windowTitle(), QStringLiteral("Τέλος Εργασίας!"));
            break;
        case LocateOutcome::Status::NotADatabase:
            messages_.Error(windowTitle(),
                            QStringLiteral("Το αρχείο που επιλέξατε δεν είναι Βάση Δεδομένων του "
                                           "TarvinoPro! Δεν έγινε καμία αλλαγή."));
            break;
        case LocateOutcome::Status::NotWritten:
            messages_.Error(windowTitle(),
                            QStringLiteral("Η θέση της Βάσης Δεδομένων δεν αποθηκεύτηκε: δεν "
                                           "επιτρέπεται η εγγραφή στις ρυθμίσεις του "
                                           "υπολογιστή. Εκτελέστε τη Συντήρηση με δικαιώματα "
                                           "διαχειριστή."));
            break;
        }
    }
    // Reached after any outcome, and also after a No, so the dialog returns to the menu.
    ShowLocatePanel(false);
}

void frmInitial::OpenBackup()
{
    maintenance::frmBackup window(messages_, environment_.restore.volumes, this);
    window.pStartBackup(kProduct, dbFolder_, QString::fromLatin1(shell::kMainDatabaseName),
                        kProduct, {}, {}, {}, {}, false);
    messages_.Exec(window);
}

void frmInitial::OpenRestore()
{
    // Works on a copy so that a missing throttle can be filled with this dialog's own codeChecks_,
    // which is then shared by every restore opened in the session, without changing environment_.
    RestoreEnvironment restore = environment_.restore;
    if (!restore.codeChecks)
        restore.codeChecks = &codeChecks_;
    frmRestore window(messages_, restore, this);
    window.pStartBackup(kProduct, dbFolder_, QString::fromLatin1(shell::kMainDatabaseName),
                        kProduct, false, {}, false);
    messages_.Exec(window);
}

// QDialog's close handling calls reject. The closing_ flag makes a title-bar or Close-button close
// end the dialog even while the locate panel shows.
void frmInitial::reject()
{
    // Esc on the locate panel is its close button; anything else ends the menu.
    if (!closing_ && sspMapOld->isEnabled()) {
        ShowLocatePanel(false);
        return;
    }
    QDialog::reject();
}

void frmInitial::closeEvent(QCloseEvent *event)
{
    // closing_ is set only around the base handler, because that handler is what calls reject.
    // Without the flag, a close from the locate panel would only switch panels, and the dialog
    // would stay open.
    closing_ = true;
    QDialog::closeEvent(event);
    closing_ = false;
}

} // namespace tool
