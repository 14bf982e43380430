/*
 * Builds every text of the backup window, in Greek or English: the caption, the button labels, the
 * Greek-only help text, the prompts for removable media, the progress line and the failure
 * messages of a run. Each bilingual text goes through Pick, so the same flag chooses the language
 * everywhere. FailureText turns a BackupOutcome into the detail line of a failed run, and
 * FailedText puts the shared failure heading above such a line. Figures for room in a folder come
 * from RoomText, which FolderRoom wraps in parentheses after a folder's name.
 */
#include "maintenance/backup_texts.h"

#include <QDir>

namespace maintenance {

namespace {

// Both strings are built by the caller before the choice is made, so each call constructs both
// languages; the flag only decides which one is returned, the English one when it is true.
QString Pick(bool english, const QString &greek, const QString &inEnglish)
{
    return english ? inEnglish : greek;
}

// The shared heading of a failed run, used by FailedText and FolderNotMadeText on a line of its
// own above the specific reason.
QString FailureTitle(bool english)
{
    return Pick(english,
                QStringLiteral("Παρουσιάστηκαν σφάλματα κατά την Δημιουργία Αντιγράφων "
                               "Ασφαλείας. Η διαδικασία δεν ολοκληρώθηκε!"),
                QStringLiteral("There are errors during backup operation!"));
}

// What went wrong, in the window's language, followed by the system's own words.
QString Reason(bool english, const QString &greek, const QString &inEnglish, const QString &detail)
{
    // The detail is joined with no separator of its own, so each prefix carries its trailing space
    // or ": "; for example "Cannot read the file: " followed by a detail of "a.db" gives "Cannot
    // read the file: a.db".
    return Pick(english, greek, inEnglish) + detail;
}

// " (needed / free: ...)" after a folder's name; nothing when the need is unknown.
QString FolderRoom(std::int64_t needed, std::int64_t free, bool english)
{
    // A negative need means unknown, as in BackupOutcome where -1 is the default, so nothing
    // follows the folder's name.
    if (needed < 0)
        return {};
    // When free is also unknown the shorter wording naming only the need is chosen, which matches
    // RoomText leaving out its " / free" part. For example, a need of 130 MiB with free -1 gives "
    // (needed: 130 MiB)", and with 64 MiB free gives " (needed / free: 130 MiB / 64 MiB)".
    const bool both = free >= 0;
    return Pick(english,
                both ? QStringLiteral(" (απαιτούνται / διαθέσιμα: ")
                     : QStringLiteral(" (απαιτούνται: "),
                both ? QStringLiteral(" (needed / free: ") : QStringLiteral(" (needed: ")) +
           RoomText(needed, free) + QLatin1Char(')');
}

} // namespace

// The application's name is followed directly by the literal, which starts with its own space, so
// "X" gives "X Backup database " with a trailing space.
QString BackupCaption(const QString &application, bool english)
{
    return application + Pick(english, QStringLiteral(" Δημιουργία Αντιγράφων Ασφαλείας "),
                              QStringLiteral(" Backup database "));
}

BackupLabels BackupWindowLabels(bool english)
{
    // The four values fill BackupLabels by position, so their order must stay media, start, exit,
    // stop as the struct declares them.
    return {Pick(english, QStringLiteral("Μονάδα αποθήκευσης"), QStringLiteral("Media storage")),
            Pick(english, QStringLiteral("Συνέχεια"), QStringLiteral("Continue")),
            Pick(english, QStringLiteral("Κλείσιμο"), QStringLiteral("Close")),
            Pick(english, QStringLiteral("Διακοπή"), QStringLiteral("Stop"))};
}

QString BackupHelpText(const QString &databaseName, const QString &databaseFolder)
{
    // Greek whatever the window's language; the text is built by appending fixed paragraphs, each
    // ending in one or two newlines so that the paragraphs stay apart.
    QString text;
    text += QStringLiteral("Με την έννοια αντίγραφα ασφαλείας (back up) εννοούμε τη δημιουργία "
                           "αντιγράφου όλων των στοιχείων που έχουν πληκτρολογηθεί στη βάση "
                           "δεδομένων δηλαδή ολόκληρης της δουλειά σας. Την εφαρμογή μπορείτε "
                           "αμέσως να την ξαναβρείτε από τον Korvane τα δεδομένα σας όμως τα "
                           "ξέρετε μόνο εσείς και σε περίπτωση απώλειάς τους η ζημιά θα είναι "
                           "μεγάλη.\n\n");
    text += QStringLiteral("Τα αντίγραφα ασφαλείας δημιουργούνται:\n");
    text += QStringLiteral("α) για να διαφυλάξουν τα δεδομένα μας από πιθανό λάθος χειρισμό του "
                           "χρήστη σε κάποια λειτουργία της εφαρμογής, λόγου χάρη σβήστηκε "
                           "ολόκληρη η περίοδος\n");
    text += QStringLiteral("β) για να σας προστατέψουν από απώλεια δεδομένων λόγω βλάβης του "
                           "Η/Υ (καταστροφή σκληρού δίσκου, ιούς κλπ).\n");
    text += QStringLiteral("γ) Για να υπάρχουν τα δεδομένα και εκτός χώρου για την περίπτωση "
                           "κλοπής ή φωτιάς\n\n");
    text += QStringLiteral("Για να δημιουργήσετε αντίγραφα ασφαλείας μπορείτε να "
                           "χρησιμοποιήσετε κατ' αρχή εξωτερικά μέσα αποθήκευσης που μπορεί να "
                           "είναι:\n");
    text += QStringLiteral("(I) Αφαιρούμενες μονάδες μόνιμης μνήμης (usb flash memory disk)\n");
    text += QStringLiteral("(ΙI) Εξωτερικές μονάδες σκληρών δίσκων μεγάλης χωρητικότητας 40, 80 "
                           "GB ή και μεγαλύτερης συσκευή\n");
    text += QStringLiteral("(ΙΙΙ) Κάποιο cd ή dvd που θα γραφτεί στο CD-RW ή DVD-RW που σίγουρα "
                           "θα διαθέτει ο υπολογιστής σας.\n\n");
    text += QStringLiteral("Θεωρητικά backup μπορείτε να πάρετε και σε δισκέτες αλλά το μέσο "
                           "αυτό έχει πλέον ξεπεραστεί λόγω μικρής χωρητικότητας, ταχύτητας και "
                           "αξιοπιστίας καθώς και μείωσης του κόστους αγοράς των υπολοίπων "
                           "προαναφερόμενων μέσων.\n\n");
    text += QStringLiteral("Τα πλεονεκτήματα των εξωτερικών αντιγράφων ασφαλείας είναι ότι "
                           "μπορούν να σας προφυλάξουν και από τις 3 παραπάνω καταστάσεις αν "
                           "παίρνετε σωστά το backup, για την περίπτωση (α) και (β) και αν το "
                           "έχετε και εκτός χώρου για την περίπτωση (γ).\n\n");
    text += QStringLiteral("Οι μονάδες τύπου Ι και ΙΙ θεωρούνται από τον υπολογιστή σας "
                           "ξεχωριστοί δίσκοι και έχουν το δικό τους γράμμα, συνήθως E: ή G: "
                           "κλπ. Η εφαρμογή σας μπορεί να κατευθύνει τα αντίγραφα ασφαλείας "
                           "αυτόματα σε αυτή τη συσκευή.\n\n");
    text += QStringLiteral("Στην περίπτωση του CD ή DVD η διαδικασία είναι πιο χειροκίνητη "
                           "(βλέπε στο τέλος της παραγράφου).\n\n");
    text += QStringLiteral("Σημαντικό είναι να επισημάνουμε ότι πρέπει να εναλλάσσετε τα media "
                           "και να διατηρείτε ιστορικό αρχείο στο backup. Δηλαδή να έχετε "
                           "διαφορετικά Media για Δευτέρα, Τρίτη, Τετάρτη, Πέμπτη, Παρασκευή ή "
                           "και για προηγούμενες εβδομάδες ή και μήνες ανάλογα με την "
                           "κρισιμότητα των δεδομένων σας και το όσο συχνά αυτά αλλάζουν. Αυτό "
                           "όχι για την περίπτωση της καταστροφής του δίσκου ή της ζημιάς από "
                           "ιό αλλά για την περίπτωση που θα χρειαστείτε ένα σωστό αντίτυπο των "
                           "αρχείων και δεν το βρείτε στο backup της προηγούμενης μέρας. Έχετε "
                           "το περιθώριο να το αναζητήσετε στο set της προ-προηγούμενης μέρας "
                           "κοκ. Αν το μέσο είναι ένα (π.χ. μόνο ένα USB-STICK) όπου παίρνετε "
                           "καθημερινά backup, τότε πιθανώς να έχει μεταφερθεί το πρόβλημα και "
                           "σε αυτό.\n\n");
    text += QStringLiteral("Τα αντίγραφα ασφαλείας ουσιαστικά είναι ένα αρχείο, η βάση "
                           "δεδομένων, στο οποίο αποθηκεύεται όλη η δουλεια σας. Το αρχείο αυτό "
                           "είναι το ");
    // The main database's file name and its folder are inserted exactly as given, between two
    // fixed sentences, with a blank line after the folder.
    text += databaseName;
    text += QStringLiteral(" το οποίο βρίσκεται στον κατάλογο: ");
    text += databaseFolder + QStringLiteral("\n\n");
    text += QStringLiteral("Αυτό το αρχείο λοιπόν αρκεί να μεταφέρετε με το backup αλλά και "
                           "χειροκίνητα με την εντολή copy σε οποιοδήποτε μέσο επιθυμείτε. "
                           "Φυσικά η χρήση της εντολής copy είναι λιγότερο 'πειθαρχημένη' "
                           "μέθοδος από το backup του ίδιου του προγράμματος αλλά σας δίνει τη "
                           "δυνατότητα να αποθηκεύετε τη βάση δεδομένων σε άλλο χώρο του ίδιου "
                           "του Η/Υ ή ακόμη καλύτερα σε άλλο υπολογιστή του δικτύου σας αν "
                           "φυσικά έχετε τέτοιο. Τέλος αντίγραφα μπορείτε να κρατήσετε και στο "
                           "διαδίκτυο 'ανεβάζοντας' το αρχείο της βάσης σε κάποιο λογαριασμό "
                           "ηλεκτρονικού ταχυδρομείου από όπου θα το κατεβάσετε σε περίπτωση "
                           "προβλήματος.\n\n");
    text += QStringLiteral("Για το CD-R ή το DVD-R πρέπει να χρησιμοποιήσετε το ειδικό "
                           "πρόγραμμα που συνοδεύει τη συσκευή που συνήθως είναι το NERO. Για "
                           "όλες τις εφαρμογές του Korvane πρέπει να μεταφέρετε στο CD ένα "
                           "αρχείο όλο και όλο, αυτό με κατάληξη db που περιγράφουμε "
                           "παραπάνω.\n\n");
    text += QStringLiteral("Ιδανικά για να διασφαλιστεί η εργασία που έχει γίνει, μπορείτε να "
                           "κάνετε συνδυασμό. Να έχετε μόνιμη τη διαδικασία σε κάποιο εξωτερικό "
                           "μέσο αποθήκευσης όπου καλό είναι να υπάρχει περισσότερες από μια "
                           "σειρά αντιγράφων. Με τον τρόπο αυτό ακόμα και αν το τελευταίο "
                           "αντίγραφο για κάποιο λόγο δεν είναι σωστό, θα υπάρχει προηγούμενο, "
                           "που θα σώζει το μεγαλύτερο μέρος της δουλείας σας.\n\n");
    text += QStringLiteral("Επίσης στον υπολογιστή σας ή σε κάποιο χώρο του δικτύου μπορείτε "
                           "ανά τακτά χρονικά διαστήματα να αρχειοθετείτε τη βάση δεδομένων σε "
                           "κάποιο συγκεκριμένο φάκελο που θα έχετε ορίσει. Η συχνότητα της "
                           "αρχειοθέτησης είναι συνάρτηση της δουλειάς που κάνετε με την "
                           "εφαρμογή.");
    return text;
}

QString NoMediaChosenText(bool english)
{
    return Pick(english, QStringLiteral("Παρακαλώ επιλέξτε Μονάδα Αποθήκευσης!"),
                QStringLiteral("Please select Media storage!"));
}

QString StartQuestionText(bool english)
{
    return Pick(english, QStringLiteral("Δημιουργία Αντιγράφων Ασφαλείας! Έναρξη διαδικασίας;"),
                QStringLiteral("Backup database?"));
}

QString MissingDatabaseText(const QString &databaseName, const QString &databaseFolder,
                            bool english)
{
    // Both variants join the file name and folder with fixed words and no added separators, so the
    // folder appears in whatever form the caller passes.
    return Pick(english,
                QStringLiteral("Αδυναμία Δημιουργίας Αντιγράφων Ασφαλείας!\n\nΑδυναμία εύρεσης "
                               "του αρχείου ") +
                    databaseName + QStringLiteral(" στον κατάλογο ") + databaseFolder,
                QStringLiteral("Cannot backup database!\n\nCannot find file ") + databaseName +
                    QStringLiteral(" in folder ") + databaseFolder);
}

QString FailedText(const QString &failureText, bool english)
{
    // The failure heading, a newline, then the caller's detail line, which is normally the result
    // of FailureText; an empty detail leaves the heading alone with a trailing newline.
    return FailureTitle(english) + QLatin1Char('\n') + failureText;
}

QString DoneText(bool english)
{
    return Pick(english,
                QStringLiteral("Δημιουργία Αντιγράφων Ασφαλείας! Η διαδικασία ολοκληρώθηκε "
                               "επιτυχώς!"),
                QStringLiteral("Backup database! The operation was completed successfully!"));
}

QString FolderNotMadeText(int number, const QString &description, bool english)
{
    // The heading, a newline, then the error number and its description separated by one space:
    // number 5 gives "5 " followed by the description.
    return FailureTitle(english) + QLatin1Char('\n') + QString::number(number) + QLatin1Char(' ') +
           description;
}

QString NoMediumText(const QString &volume, bool english)
{
    // The text opens with a newline so it can follow other text; the volume is inserted as given
    // between the two parts.
    return Pick(english,
                QStringLiteral("\nΔεν έχετε τοποθετήσει κανένα μαγνητικό μέσο στη μονάδα ") +
                    volume +
                    QStringLiteral("\n ή το μέσο που έχετε τοποθετήσει είναι χαλασμένο\n ή το "
                                   "μέσο που έχετε τοποθετήσει έχει προστασία εγγραφής!"),
                QStringLiteral("\nYou have not inserted any correct media storage  ") + volume +
                    QStringLiteral("\n or the media storage has errors\n or the media storage "
                                   "is write protected!"));
}

QString FirstMediumText(const QString &label, const QString &volume, bool english)
{
    return Pick(english,
                QStringLiteral("Τοποθετήστε το 1ο μαγνητικό μέσο με ετικέτα \"") + label +
                    QStringLiteral("\" στη μονάδα ") + volume,
                QStringLiteral("Please insert the first media storage with label \"") + label +
                    QStringLiteral("\" into ") + volume);
}

QString NextMediumText(int number, const QString &label, const QString &volume, bool english)
{
    // The number is printed as a plain integer, not an ordinal: number 2 gives "Please insert the
    // 2 media storage with label ...". The English variant has two spaces before "into".
    return Pick(english,
                QStringLiteral("Τοποθετήστε το ") + QString::number(number) +
                    QStringLiteral(" μαγνητικό μέσο με ετικέτα \"") + label +
                    QStringLiteral("\" στη μονάδα ") + volume,
                QStringLiteral("Please insert the ") + QString::number(number) +
                    QStringLiteral(" media storage with label \"") + label +
                    QStringLiteral("\"  into ") + volume);
}

QString UnusableMediumText(const QString &volume, bool english)
{
    return Pick(english,
                QStringLiteral("Αδυναμία Δημιουργίας Αντιγράφων Ασφαλείας!\n\nΔεν έχετε "
                               "τοποθετήσει κανένα μαγνητικό μέσο στη μονάδα ") +
                    volume +
                    QStringLiteral(" ή το μέσο που έχετε τοποθετήσει είναι χαλασμένο ή το μέσο "
                                   "που έχετε τοποθετήσει έχει προστασία εγγραφής!"),
                QStringLiteral("Cannot backup database!\n\nYou have not inserted the correct "
                               "media storage ") +
                    volume +
                    QStringLiteral(" or the media storage has errors or the media storage is "
                                   "write protected!"));
}

QString MediaUsedText(int media, bool english)
{
    // %1 takes the count of media the run used, as reported in BackupOutcome::media.
    return Pick(english, QStringLiteral("Μαγνητικά μέσα που χρησιμοποιήθηκαν: %1"),
                QStringLiteral("Media storage used: %1"))
        .arg(media);
}

QString RoomText(std::int64_t needed, std::int64_t free)
{
    // One MiB is 2^20 = 1,048,576 bytes.
    constexpr std::int64_t kMiB = std::int64_t(1) << 20;
    // The need is rounded up to whole MiB by adding kMiB - 1 before the integer division: 1 byte
    // gives 1 MiB, exactly 136,314,880 bytes gives 130, and one byte more gives 131.
    const QString text = QStringLiteral("%1 MiB").arg((needed + kMiB - 1) / kMiB);
    // Free space is rounded down, so 67,108,863 bytes shows as 63 MiB; a negative free means
    // unknown and drops the " / free" part.
    return free < 0 ? text : text + QStringLiteral(" / %1 MiB").arg(free / kMiB);
}

QString NoRoomInFolderText(const QString &folder, std::int64_t needed, std::int64_t free,
                           bool english)
{
    // The folder's separators are converted to the platform's own form before it is shown, and the
    // room figures follow when the need is known.
    return Pick(english, QStringLiteral("Δεν υπάρχει αρκετός ελεύθερος χώρος στον φάκελο "),
                QStringLiteral("There is not enough free space in the folder ")) +
           QDir::toNativeSeparators(folder) + FolderRoom(needed, free, english);
}

QString CannotWriteInFolderText(const QString &folder, std::int64_t needed, std::int64_t free,
                                bool english)
{
    return Pick(english, QStringLiteral("Αδυναμία εγγραφής στον φάκελο "),
                QStringLiteral("Cannot write in the folder ")) +
           QDir::toNativeSeparators(folder) + FolderRoom(needed, free, english);
}

// Gives the detail line for a failed run, chosen by the outcome's status; the volume is used only
// for NoMedium, and the detail, needed, free, lockFailure and errorNumber fields are read only by
// the statuses that fill them.
QString FailureText(const BackupOutcome &outcome, const QString &volume, bool english)
{
    using Status = BackupOutcome::Status;
    const QString detail = outcome.detail;
    switch (outcome.status) {
    // These statuses yield an empty detail: Done is success, MediaCancelled has no text here, and
    // MissingDatabase, FolderNotMade and MediumUnusable have complete texts of their own in
    // MissingDatabaseText, FolderNotMadeText and UnusableMediumText.
    case Status::Done:
    case Status::MissingDatabase:
    case Status::FolderNotMade:
    case Status::MediaCancelled:
    case Status::MediumUnusable:
        return {};
    case Status::NoMedium:
        // The outcome's detail is ignored here; the message names only the volume.
        return NoMediumText(volume, english);
    case Status::DatabaseUnreadable:
        return Reason(english, QStringLiteral("Αδυναμία ανάγνωσης της Βάσης Δεδομένων "),
                      QStringLiteral("Cannot read the database "), detail);
    case Status::DatabaseHeld:
        // For DatabaseHeld the detail is the file name of the database another workstation held
        // throughout the wait.
        return Reason(english,
                      QStringLiteral("Τα αρχεία του συστήματος χρησιμοποιούνται αυτή τη στιγμή από "
                                     "άλλο σταθμό εργασίας και το αντίγραφο ασφαλείας δεν έγινε. "
                                     "Δοκιμάστε ξανά σε λίγο: "),
                      QStringLiteral("The system's files are in use at another workstation and the "
                                     "backup was not made. Try again in a while: "),
                      detail);
    case Status::ReadFailed:
        return Reason(english, QStringLiteral("Αδυναμία ανάγνωσης του αρχείου: "),
                      QStringLiteral("Cannot read the file: "), detail);
    case Status::WriteFailed:
        return Reason(english,
                      QStringLiteral("Αδυναμία εγγραφής του αρχείου αντιγράφων (το μέσο είναι "
                                     "γεμάτο ή έχει προστασία εγγραφής): "),
                      QStringLiteral("Cannot write the backup file (the media storage is full "
                                     "or write protected): "),
                      detail);
    case Status::CheckFailed:
        return Reason(english,
                      QStringLiteral("Το αρχείο αντιγράφων δεν διαβάζεται σωστά μετά την "
                                     "εγγραφή: "),
                      QStringLiteral("The backup file does not read back correctly: "), detail);
    case Status::ReplaceFailed:
        return Reason(english,
                      QStringLiteral("Αδυναμία αντικατάστασης του προηγούμενου αρχείου "
                                     "αντιγράφων: "),
                      QStringLiteral("Cannot replace the earlier backup file: "), detail);
    case Status::Busy:
        return Reason(english,
                      QStringLiteral("Το ίδιο αρχείο αντιγράφων γράφεται αυτή τη στιγμή από άλλη "
                                     "εργασία. Περιμένετε να ολοκληρωθεί και προσπαθήστε ξανά: "),
                      QStringLiteral("Another run is writing the same backup file. Wait for it "
                                     "to end and try again: "),
                      detail);
    case Status::LockFailed:
        // For LockFailed the detail is the lock file's path, shown with native separators, and a
        // second line gives the lock's reason from lockFailure and errorNumber.
        return Reason(english, QStringLiteral("Αδυναμία κλειδώματος του αρχείου αντιγράφων: "),
                      QStringLiteral("Cannot lock the backup file: "),
                      QDir::toNativeSeparators(detail)) +
               QLatin1Char('\n') +
               files::LockFailureReason(outcome.lockFailure, outcome.errorNumber, english);
    case Status::WorkFolderFailed:
        // For both work-folder statuses the detail is the root of the program's own folder, and
        // the needed and free bytes the run recorded are appended when known.
        return CannotWriteInFolderText(detail, outcome.needed, outcome.free, english);
    case Status::WorkFolderNoRoom:
        return NoRoomInFolderText(detail, outcome.needed, outcome.free, english);
    case Status::Stopped:
        return Pick(english, QStringLiteral("Η διαδικασία διακόπηκε από τον χρήστη."),
                    QStringLiteral("The operation was stopped by the user."));
    }
    // Reached only when the status holds a value outside the listed enumerators, and then the
    // detail is empty.
    return {};
}

QString ProgressText(const BackupStep &step, bool english)
{
    // The step's file index is 0-based, so one is added: file 0 of 3 named "a.db" gives "File 1 of
    // 3: a.db".
    return Pick(english, QStringLiteral("Αρχείο %1 από %2: %3"),
                QStringLiteral("File %1 of %2: %3"))
        .arg(step.file + 1)
        .arg(step.files)
        .arg(step.name);
}

} // namespace maintenance
