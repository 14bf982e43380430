/*
 * Holds the start-up steps that come before the login window: window titles and version text, a
 * per-machine single-copy lock, the database folder read from machine settings, the opening of the
 * main database and the check of its stored update version. Opening sorts each failure into
 * missing, locked, damaged or other, and each class gets its own message. CheckUpdateVersion
 * queries context.AppDatabase, so it must run only after OpenMainDatabase has succeeded. Each
 * function that fails has already shown its message through MessageService, and reports the
 * failure by returning false or an empty string.
 */
#include "shell/startup/startup.h"

#include "platform/settings/settings.h"
#include "shell/context/working_context.h"
#include "shell/messages/error_box.h"
#include "shell/messages/guard.h"
#include "shell/messages/message_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

namespace shell {

namespace {

// SQLite's primary result codes that the open failures are told apart by.
constexpr int kPerm = 3;
constexpr int kBusy = 5;
constexpr int kLocked = 6;
constexpr int kReadOnly = 8;
constexpr int kCorrupt = 11;
constexpr int kCantOpen = 14;
constexpr int kAuth = 23;
constexpr int kNotADatabase = 26;

// Octal owner read and write only, so other accounts cannot open the lock file.
constexpr int kLockFileMode = 0600;

// `name` with this machine's name in it: a home shared by several workstations holds a lock
// of each, as every workstation runs its own copy.
QString MachineLockName(const QString &name)
{
    // Characters that are not ASCII, and anything other than letters, digits and '-', become '_'.
    // For example, a host named "Office PC" with the name "app.lock" gives "app-Office_PC.lock".
    QString machine = QSysInfo::machineHostName();
    for (QChar &c : machine)
        if (c.unicode() >= 128 || !(c.isLetterOrNumber() || c == QLatin1Char('-')))
            c = QLatin1Char('_');
    // Without a host name the plain name is used, so such machines share one lock name.
    if (machine.isEmpty())
        return name;
    const QFileInfo file(name);
    return file.completeBaseName() + QLatin1Char('-') + machine + QLatin1Char('.') + file.suffix();
}

const QString kBreak = QStringLiteral("\n");
const QString kTwoBreaks = QStringLiteral("\n\n");

// A rule of 64 underscores, then the error-description label followed by the code and the
// description, for example "…: 14 - unable to open database file".
QString Footer(int code, const QString &description)
{
    return QString(64, QLatin1Char('_')) + kBreak + QStringLiteral("Περιγραφή Λάθους: ") +
           QString::number(code) + QStringLiteral(" - ") + description;
}

enum class OpenFailure { Missing, Locked, Damaged, Other };

// The NotFound kind is checked before the code, so a missing file counts as Missing whatever code
// it carries. For example, code 14 with another kind is Locked, code 26 is Damaged, and any code
// not listed is Other.
OpenFailure Classify(const db::Error &error)
{
    if (error.kind() == db::Error::Kind::NotFound)
        return OpenFailure::Missing;
    switch (error.code()) {
    case kPerm:
    case kBusy:
    case kLocked:
    case kReadOnly:
    case kCantOpen:
    case kAuth:
        return OpenFailure::Locked;
    case kCorrupt:
    case kNotADatabase:
        return OpenFailure::Damaged;
    default:
        return OpenFailure::Other;
    }
}

} // namespace

QString LoginTitle(const QString &appTitle)
{
    return QStringLiteral("Είσοδος στο ") + appTitle;
}

// The minor number is padded to two digits, so major 3 and minor 5 read "3.05".
QString ProgramVersionText()
{
    return QStringLiteral("%1.%2")
        .arg(RAVELT_VERSION_MAJOR)
        .arg(RAVELT_VERSION_MINOR, 2, 10, QLatin1Char('0'));
}

// The lock's path is fixed in the initialiser, before the body creates the folder. Creation only
// has to happen before Acquire, which comes later. A failed mkpath is not checked here and would
// show up as a failed Acquire.
SingleCopyLock::SingleCopyLock(const QString &folder, const QString &name)
    : lock_(QDir(folder).filePath(MachineLockName(name)), kLockFileMode)
{
    QDir().mkpath(folder);
}

bool SingleCopyLock::Acquire()
{
    // A lock already held counts as acquired without trying again, so calling Acquire twice is
    // harmless.
    return lock_.held() || lock_.TryAlone();
}

QString SingleCopyLock::RefusalText() const
{
    const QString reason = files::LockFailureReason(lock_);
    // An empty reason is read as another copy holding the lock, which gives the "already running"
    // text. Any other reason shows the lock file's path and that reason.
    if (reason.isEmpty())
        return QStringLiteral("Η εφαρμογή \"τρέχει\" ήδη!");
    return QStringLiteral("Δεν είναι δυνατό το κλείδωμα της εφαρμογής στο αρχείο:\n\n") +
           QDir::toNativeSeparators(lock_.path()) + kTwoBreaks + reason;
}

QString SingleCopyLock::DefaultFolder()
{
    // The account's local application-data folder, as given by Qt for this application's name.
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString ReadDatabaseFolder(MessageService &messages, const QString &appTitle)
{
    // The default "?" stands for an unset value. Any value that begins with '?' is treated the
    // same way, and surrounding spaces are dropped first.
    const QString value =
        settings::Text(settings::Scope::Machine, QStringLiteral("DBPath"), QStringLiteral("?"))
            .trimmed();
    // An empty value would name the root folder: it counts as missing.
    if (value.isEmpty() || value.startsWith(QLatin1Char('?'))) {
        messages.Error(LoginTitle(appTitle),
                       QStringLiteral("Δεν βρέθηκαν τα δεδομένα της εφαρμογής! Παρακαλώ "
                                      "σιγουρευτείτε ότι τρέξατε το πρόγραμμα εγκατάστασης"));
        return {};
    }
    return value;
}

// This text and the two after it end with Footer, which shows the SQLite code and message behind
// the failure.
QString MissingDatabaseText(int code, const QString &description)
{
    return QStringLiteral("Προσοχή!") + kTwoBreaks +
           QStringLiteral("Δεν βρέθηκε το αρχείο της Βάσης Δεδομένων (TarvinoPro.db).") +
           kTwoBreaks +
           QStringLiteral("1. Αν Εγκαταστήσατε το TarvinoPro σε νέο Η/Υ από το CD Αναβάθμισης, "
                          "θα πρέπει να κάνετε και Επαναφορά των Αρχείων του TarvinoPro που "
                          "είχατε κρατήσει.") +
           kTwoBreaks +
           QStringLiteral("2. Αν δουλεύετε το TarvinoPro σε Δίκτυο και τώρα βρίσκεστε στον "
                          "Σταθμό, θα πρέπει να κάνετε Εντοπισμό Αρχικής Βάσης Δεδομένων (από "
                          "την επιλογή Εναρξη - Προγράμματα - Korvane - TarvinoPro Συντήρηση "
                          "Βάσης Δεδομένων).") +
           kTwoBreaks + Footer(code, description);
}

QString LockedDatabaseText(int code, const QString &description)
{
    return QStringLiteral("Προσοχή!") + kTwoBreaks +
           QStringLiteral("Το αρχείο της Βάσης Δεδομένων του TarvinoPro (TarvinoPro.db) είναι "
                          "'κλειδωμένο'.") +
           kTwoBreaks + QStringLiteral("Παρακαλώ ακολουθήστε ένα απο τα παρακάτω:") + kTwoBreaks +
           QStringLiteral("1ον. Το αρχείο TarvinoPro.db είναι μόνο για ανάγνωση. Εντοπίστε το "
                          "αρχείο και 'καθαρίστε' την επιλογή, 'Μόνο για ανάγνωση - (Read Only)' "
                          "που έχει στις ιδιότητές του (Κάνοντας δεξι κλικ στο Αρχείο και "
                          "επιλέγοντας 'Ιδιότητες'). ") +
           kTwoBreaks +
           QStringLiteral("2ον. Αν δουλεύετε το TarvinoPro σε Δίκτυο και τώρα βρίσκεστε στον "
                          "Σταθμό, βεβαιωθείτε ότι έχετε πλήρη δικαιώματα στον σκληρό δίσκο του "
                          "Server.") +
           kTwoBreaks + Footer(code, description);
}

QString DamagedDatabaseText(int code, const QString &description)
{
    return QStringLiteral("Προσοχή!") + kTwoBreaks +
           QStringLiteral("Το αρχείο της Βάσης Δεδομένων (TarvinoPro.db) είναι κατεστραμμένο.") +
           kTwoBreaks + QStringLiteral("Παρακαλώ ακολουθείστε τα παρακάτω:") + kTwoBreaks +
           QStringLiteral("1ο βήμα: Πριν κάνετε οτιδήποτε, κρατήστε αντίγραφα ασφαλείας του "
                          "TarvinoPro σε 2 σειρές καινούργιων δισκετών, (Απο την επιλογή Εναρξη "
                          "- Προγράμματα - Korvane - TarvinoPro Συντήρηση Βάσης Δεδομένων) για "
                          "την περίπτωση που σας ζητηθούν από την Εταιρία Korvane για να "
                          "επιδιορθωθούν.") +
           kBreak +
           QStringLiteral("Προσοχή! Αν τελικά το πρόβλημά σας λυθεί, διαγράψτε αυτές τις "
                          "δισκέτες.") +
           kTwoBreaks +
           QStringLiteral("2ο βήμα: Από την ίδια επιλογή θα πρέπει να κάνετε Επισκευή Βάσης "
                          "Δεδομένων. Αν η Επισκευή αποτύχει τότε θα πρέπει να κάνετε Επαναφορά "
                          "κάποιου παλαιοτέρου Αντιγράφου Ασφαλείας που είχατε κρατήσει. ") +
           kTwoBreaks +
           QStringLiteral("Αν δεν έχετε Αντίγραφα Ασφαλείας ή τα Αντίγραφά σας είναι πολύ "
                          "παλαιά, ή αν τελικά το πρόβλημά σας παραμείνει, επικοινωνήστε με την "
                          "Εταιρία Korvane.") +
           kBreak + Footer(code, description);
}

// Only the built-in title is used here, not context.AppTitle. On any failure the message is shown
// and false is returned, leaving context.AppDatabase as it was.
bool OpenMainDatabase(WorkingContext &context, MessageService &messages, int busyTimeoutMs)
{
    const QString title = LoginTitle(QString::fromLatin1(kDefaultAppTitle));
    try {
        db::Database::OpenOptions options;
        options.busyTimeoutMs = busyTimeoutMs;
        const QFileInfo file(context.DbFile);
        // SQLite takes an empty file for a new, empty database; ours is never empty.
        if (file.isFile() && file.size() == 0)
            throw db::Error(db::Error::Kind::General, kNotADatabase,
                            QStringLiteral("file is not a database"));
        db::Database database = db::Database::Open(context.DbFile, options);
        // A file the program may not write is as good as locked: every save would fail later.
        const QFileInfo folder(file.absolutePath());
        // SQLite writes its journal beside the database, so the folder must be writable as well as
        // the file.
        if (!file.isWritable() || !folder.isWritable())
            throw db::Error(db::Error::Kind::General, kReadOnly,
                            QStringLiteral("attempt to write a readonly database"));
        // Take the write lock once, so a file held by another workstation shows here.
        db::Transaction probe(database);
        // Rolled back at once, so the probe leaves the database unchanged.
        probe.Rollback();
        // Reading the list of tables finds a damaged or cut-off file now, not at the first query.
        database.Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        // The database is stored in the context only after every check has passed.
        context.AppDatabase = std::move(database);
        return true;
    } catch (const db::Error &error) {
        switch (Classify(error)) {
        case OpenFailure::Missing:
            messages.Error(title, MissingDatabaseText(error.code(), error.message()));
            break;
        case OpenFailure::Locked:
            messages.Error(title, LockedDatabaseText(error.code(), error.message()));
            break;
        case OpenFailure::Damaged:
            messages.Error(title, DamagedDatabaseText(error.code(), error.message()));
            break;
        case OpenFailure::Other:
            // An unclassified failure goes to the general error box, together with the file's
            // path.
            ShowError(messages, title, context.DbFile, error);
            break;
        }
        return false;
    }
}

bool CheckUpdateVersion(WorkingContext &context, MessageService &messages, int expected)
{
    bool same = false;
    // The loop repeats only when the user asks to retry a busy read. A missing table or column
    // breaks out with same still false, which leads to the upgrade warning.
    for (bool read = false; !read;) {
        try {
            db::Recordset rs =
                context.AppDatabase.Query(QStringLiteral("SELECT UpdateVersion FROM System"));
            // With no row, or with a null UpdateVersion, same stays false and the warning follows.
            // A stored 12.0 matches an expected 12, because the comparison is made as double.
            if (!rs.Eof()) {
                const db::Value version = rs.Field(QStringLiteral("UpdateVersion"));
                same = !version.isNull() && version.toDouble() == expected;
            }
            read = true;
        } catch (const db::Error &error) {
            // A table or column of another layout is another version; another workstation's hold
            // says nothing of the version, and any other failure is the fault it is.
            if (error.kind() == db::Error::Kind::NoSuchTable ||
                error.kind() == db::Error::Kind::NoSuchColumn)
                break;
            const std::optional<bool> again =
                AskedRetryBusy(messages, LoginTitle(context.AppTitle),
                               QStringLiteral("η έκδοση της Βάσης Δεδομένων δεν ελέγχθηκε"), error);
            // An empty answer means the error was not a busy hold, so it is shown as an exception.
            // A false answer means the user chose not to retry.
            if (!again)
                ShowException(messages, LoginTitle(context.AppTitle),
                              QStringLiteral("MainBas_CheckUpdateVersion"), error);
            if (!again || !*again)
                return false;
        }
    }
    if (same)
        return true;
    messages.Warning(
        LoginTitle(context.AppTitle),
        QStringLiteral("Το Tarvino PRO δεν έχει Αναβαθμιστεί στην έκδοση ") +
            QString::number(expected) + kTwoBreaks +
            QStringLiteral("Παρακαλώ εκτελέστε το αρχείο Αναβάθμισης (UpdateVersion.exe) ") +
            kBreak + QStringLiteral("που βρίσκεται στο κατάλογο της εφαρμογής. (") +
            QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QStringLiteral(")") +
            kTwoBreaks +
            QStringLiteral("Σε περίπτωση που δεν υπάρχει το συγκεκριμένο αρχείο, επικοινωνήστε "
                           "με το Τμήμα Υποστήριξης."));
    return false;
}

} // namespace shell
