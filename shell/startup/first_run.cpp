/*
 * Handles the first run: it tells whether the machine settings already name a database folder,
 * records a chosen folder and workstation there, and creates a new data folder after asking for
 * the supervisor's code through frmFirstRun. CreateFirstDataFolder shows the dialog only when the
 * main database file is missing. It then creates the folder with owner-only permissions, builds it
 * with the typed code and reads the lowest workstation code from the resulting database. Creation
 * and database errors are shown as messages and turn into a false result.
 */
#include "shell/startup/first_run.h"

#include "common/app_error.h"
#include "platform/db/database.h"
#include "platform/settings/settings.h"
#include "schema/creation/data_folder.h"
#include "schema/tables/catalogue.h"
#include "shell/controls/window_helpers.h"
#include "shell/messages/error_box.h"
#include "shell/messages/message_service.h"
#include "shell/program_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

namespace {

const QString kTitle = QStringLiteral("Νέα Βάση Δεδομένων");

// The login's code box takes at most this many characters.
constexpr int kCodeLength = 10;

// Gives the lowest workstation code, or nothing when Stations has no rows and the scalar is null;
// the value is narrowed to 16 bits.
std::optional<std::int16_t> FirstStationCode(const QString &databasePath)
{
    db::Database database = db::Database::Open(databasePath);
    const db::Value code =
        database.Scalar(QStringLiteral("SELECT Code FROM Stations ORDER BY Code LIMIT 1"));
    if (code.isNull())
        return std::nullopt;
    return static_cast<std::int16_t>(code.toInt());
}

} // namespace

QString DefaultDataFolder()
{
    return QDir(UserDataFolder()).filePath(QStringLiteral("data"));
}

bool DatabaseFolderConfigured()
{
    const QString value =
        settings::Text(settings::Scope::Machine, QStringLiteral("DBPath")).trimmed();
    // The trimmed value must be non-empty and must not start with '?': a setting of " ?" or "?old"
    // counts as not configured.
    return !value.isEmpty() && !value.startsWith(QLatin1Char('?'));
}

bool RecordDatabaseFolder(const QString &folder, std::optional<std::int16_t> stationCode)
{
    // DBPath is written first. If that fails, StationCode is not attempted; if StationCode fails,
    // the DBPath already written stays.
    if (!settings::SetValue(settings::Scope::Machine, QStringLiteral("DBPath"), folder))
        return false;
    if (stationCode && !settings::SetValue(settings::Scope::Machine, QStringLiteral("StationCode"),
                                           int(*stationCode)))
        return false;
    return true;
}

frmFirstRun::frmFirstRun(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmFirstRun"));
    setWindowTitle(kTitle);
    auto *layout = new QVBoxLayout(this);
    auto *notes = new QLabel(QStringLiteral("Δεν υπάρχει Βάση Δεδομένων. Θα δημιουργηθεί μια νέα "
                                            "στο φάκελο:\n") +
                                 QDir::toNativeSeparators(DefaultDataFolder()) +
                                 QStringLiteral("\n\nΟρίστε τον Κωδικό Ασφαλείας του Supervisor "
                                                "(έως 10 χαρακτήρες)."),
                             this);
    notes->setWordWrap(true);
    layout->addWidget(notes);

    auto *form = new QFormLayout;
    txtCode = new QLineEdit(this);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    txtConfirm = new QLineEdit(this);
    txtConfirm->setObjectName(QStringLiteral("txtConfirm"));
    // Both boxes are masked and capped at kCodeLength, so the code and its confirmation can hold
    // the same text.
    for (QLineEdit *box : {txtCode, txtConfirm}) {
        box->setEchoMode(QLineEdit::Password);
        box->setMaxLength(kCodeLength);
    }
    form->addRow(QStringLiteral("Κωδικός Ασφαλείας"), txtCode);
    form->addRow(QStringLiteral("Επιβεβαίωση Κωδικού"), txtConfirm);
    layout->addLayout(form);

    lbError = new QLabel(this);
    lbError->setObjectName(QStringLiteral("lbError"));
    lbError->setStyleSheet(QStringLiteral("color: #C00000;"));
    layout->addWidget(lbError);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Ακύρωση"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Only OK is the default button, so Enter in either box goes through OkClicked's checks and
    // never cancels.
    cmdCancel->setAutoDefault(false);
    // OK does not accept directly: OkClicked keeps the dialog open until the code is usable.
    // Cancel rejects at once.
    connect(cmdOK, &QPushButton::clicked, this, &frmFirstRun::OkClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    adjustSize();
    CenterForm(*this);
}

QString frmFirstRun::Code() const
{
    // Returns the raw text. OkClicked trims only to test for emptiness, so leading or trailing
    // spaces stay part of the code.
    return txtCode->text();
}

void frmFirstRun::OkClicked()
{
    // A code made only of spaces is refused here. The message goes into lbError and the dialog
    // stays open.
    if (txtCode->text().trimmed().isEmpty()) {
        lbError->setText(QStringLiteral("Ο Κωδικός Ασφαλείας δεν μπορεί να είναι κενός."));
        txtCode->setFocus();
        return;
    }
    // Untrimmed texts are compared. On a mismatch only the confirmation is cleared, so the first
    // code need not be typed again.
    if (txtCode->text() != txtConfirm->text()) {
        lbError->setText(QStringLiteral("Οι δύο κωδικοί δεν είναι ίδιοι."));
        txtConfirm->clear();
        txtConfirm->setFocus();
        return;
    }
    accept();
}

bool CreateFirstDataFolder(MessageService &messages, const schema::DataFolderSetup &setup,
                           std::optional<std::int16_t> &stationCode)
{
    const QString databasePath = QDir(setup.databaseFolder).filePath(schema::files::kMainDatabase);
    try {
        // An existing main database skips the dialog and the creation, but the station code is
        // still read from it.
        if (!QFileInfo::exists(databasePath)) {
            frmFirstRun dialog;
            // Cancelling returns false before any folder or file is created.
            if (messages.Exec(dialog) != QDialog::Accepted)
                return false;
            QDir().mkpath(setup.databaseFolder);
            // Payroll data is for this user's eyes only.
            QFile::setPermissions(setup.databaseFolder,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            schema::CreateDataFolder(setup, dialog.Code());
        }
        // Both paths end here. A db::Error while opening or querying is caught below like a
        // creation failure.
        stationCode = FirstStationCode(databasePath);
        return true;
    } catch (const schema::CreationError &error) {
        // A creation failure is shown as a file-access AppError carrying the creation message.
        ShowError(messages, kTitle, setup.databaseFolder,
                  AppError(AppError::kFileAccessError, error.message()));
    } catch (const db::Error &error) {
        ShowError(messages, kTitle, setup.databaseFolder, error);
    }
    return false;
}

} // namespace shell
