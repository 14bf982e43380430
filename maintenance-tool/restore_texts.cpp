/*
 * Builds every text the restore window shows, each in Greek or English by a flag. Pick chooses
 * between the two versions, CannotRestore heads the boxes that stop a restore, and Bracketed
 * closes a reason whose text opened a bracket. RestoreFailureReason and GatherFailureReason turn a
 * run's result into the line printed under the general failure message. They leave that line empty
 * where another box has already told the clerk. The folder texts come from the shared backup
 * texts, so backup and restore word them alike.
 */
#include "maintenance-tool/restore_texts.h"

#include "maintenance/backup_texts.h"

#include <QDir>

namespace tool {

namespace {

// The caller builds both versions before the choice is made; english set to true gives the second
// one.
QString Pick(bool english, const QString &greek, const QString &inEnglish)
{
    return english ? inEnglish : greek;
}

QString CannotRestore(bool english)
{
    // The shared heading of the boxes that stop a restore; it ends in a blank line so the reason
    // stands below it.
    return Pick(english, QStringLiteral("Αδυναμία Επαναφοράς Αντιγράφων Ασφαλείας!\n\n"),
                QStringLiteral("Cannot restore database!\n\n"));
}

// A reason whose text opens a bracket that the detail closes.
QString Bracketed(bool english, const QString &greek, const QString &inEnglish,
                  const QString &detail)
{
    // Example: Refused with the detail x.txt, in English, gives: The backup file is not a backup
    // of the database (file: x.txt).
    return Pick(english, greek, inEnglish) + detail + QLatin1Char(')');
}

} // namespace

QString RestoreCaption(const QString &application, bool english)
{
    // The application's name comes first with no separator added; each suffix begins with its own
    // space.
    return application + Pick(english, QStringLiteral(" Επαναφορά Αντιγράφων Ασφαλείας  "),
                              QStringLiteral(" Restore database "));
}

QString RestoreHelpText()
{
    // One item a line.
    return QStringLiteral("Η λειτουργία της  Επαναφοράς των Αντιγράφων Ασφαλείας,  αντικαθιστά  "
                          "τα  αρχεία  της εφαρμογής, που βρίσκονται στον σκληρό δίσκο του Η/Υ, "
                          "με αυτά των δισκετών.\n"
                          "Θα τη χρησιμοποιήσετε σε καταστάσεις όπως:\n"
                          "- Καταστροφή του σκληρού δίσκου του υπολογιστή.\n"
                          "- Αλλοίωση των αρχείων επειδή την ώρα κάποιας κρίσιμης λειτουργίας, "
                          "έγινε διακοπή της       τροφοδοσίας με ρεύμα του υπολογιστή.\n"
                          "- Ανάγκη επαναφοράς της προηγούμενης κατάστασης των αρχείων, επειδή "
                          "κάποιος                 χρήστης έκανε σημαντικό λάθος χειρισμού.");
}

QString RestoreNoMediaChosenText(bool english)
{
    // Shown when Start is pressed before any volume is selected.
    return Pick(english, QStringLiteral("Παρακαλώ επιλέξτε Μονάδα Αποθήκευσης!"),
                QStringLiteral("Please select media storage!"));
}

QString RestoreQuestionText(bool english)
{
    // Asked before anything is touched; StartClicked goes on only on a yes, which is also the
    // default answer.
    return Pick(english, QStringLiteral("Επαναφορά Αντιγράφων Ασφαλείας! Έναρξη διαδικασίας;"),
                QStringLiteral("Restore database?"));
}

QString RestorePromptText(const QString &archivePath, bool english)
{
    // For fixed and network volumes: the archive found, a blank line, then the start message, all
    // in one confirmation.
    return Pick(english, QStringLiteral("Όνομα αρχείου: "), QStringLiteral("File name: ")) +
           archivePath + QStringLiteral("\n\n") +
           Pick(english, QStringLiteral("Έναρξη διαδικασίας Επαναφοράς Αντιγράφων Ασφαλείας"),
                QStringLiteral("Starting restore database"));
}

QString LastMediumPromptText(const QString &archivePath, const QString &label,
                             const QString &volume, bool english)
{
    // Takes the place of RestorePromptText on removable volumes. It names the label and the drive,
    // because the medium read first must be the last one.
    return Pick(english, QStringLiteral("Όνομα αρχείου: "), QStringLiteral("File name: ")) +
           archivePath + QStringLiteral("\n\n") +
           Pick(english,
                QStringLiteral("Τοποθετήστε το ΤΕΛΕΥΤΑΙΟ μαγνητικό μέσο με ετικέτα \"") + label +
                    QStringLiteral("\" στη μονάδα ") + volume,
                QStringLiteral("Please insert the last media storage with label \"") + label +
                    QStringLiteral("\" into ") + volume);
}

QString RestoreMediumText(int number, const QString &label, const QString &volume, bool english)
{
    // Asked for each further medium while an archive spread over several media is gathered. In
    // Greek the number becomes an ordinal by the suffix appended right after it.
    return Pick(english,
                QStringLiteral("Τοποθετήστε το ") + QString::number(number) +
                    QStringLiteral("ο μαγνητικό μέσο με ετικέτα \"") + label +
                    QStringLiteral("\" στη μονάδα ") + volume,
                QStringLiteral("Please insert the ") + QString::number(number) +
                    QStringLiteral(" media storage with label \"") + label +
                    QStringLiteral("\"  into ") + volume);
}

QString WrongMediumText(const QString &volume, bool english)
{
    // Carries its own heading instead of CannotRestore. Shown when the drive does not hold the
    // last medium, and when gathering meets a wrong medium.
    return Pick(english,
                QStringLiteral("Αδυναμία Επαναφοράς Αντιγράφων Ασφαλείας!\n\nΔεν έχετε "
                               "τοποθετήσει το σωστό μαγνητικό μέσο στη μονάδα ") +
                    volume +
                    QStringLiteral(" ή το μαγνητικό μέσο που έχετε τοποθετήσει είναι χαλασμένη!"),
                QStringLiteral("Cannot restore database!\n\nYou have not inserted the correct "
                               "media storage ") +
                    volume + QStringLiteral(" or the media storage file has errors!"));
}

QString RestoreFailedText(const QString &reason, bool english)
{
    // The general failure message R5; the reason goes on a line of its own and is left out when
    // empty, as when no archive was found.
    QString text = Pick(english,
                        QStringLiteral("Παρουσιάστηκαν σφάλματα κατά την Επαναφορά Αντιγράφων "
                                       "Ασφαλείας. Η διαδικασία δεν ολοκληρώθηκε!"),
                        QStringLiteral("There are errors during restore operation!"));
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}

QString RestoreDoneText(bool english)
{
    // The only success box; Report shows it and nothing more.
    return Pick(english,
                QStringLiteral("Επαναφορά Αντιγράφων Ασφαλείας! Η διαδικασία ολοκληρώθηκε "
                               "επιτυχώς!"),
                QStringLiteral("Restore database! The operation completed successfully!"));
}

QString ArchiveMissingText(const QString &archivePath, bool english)
{
    // Shown for NoArchive, ahead of an R5 whose reason is empty.
    return CannotRestore(english) +
           Pick(english,
                QStringLiteral("Αδυναμία εύρεσης του αρχείου ") + archivePath +
                    QStringLiteral(" στα περιεχόμενα του μαγνητικού μέσου"),
                QStringLiteral("Cannot find file ") + archivePath +
                    QStringLiteral(" in your media storage"));
}

QString ProgramOpenText(const QString &databaseName, const QString &application, bool english)
{
    // Shown for InUse, ahead of an R5 whose reason is empty. The database is named by file name.
    return CannotRestore(english) +
           Pick(english,
                QStringLiteral("Δεν μπορεί να γίνει επαναφορά το αρχείου ") + databaseName +
                    QStringLiteral(" γιατί έχετε ανοιχτή την εφαρμογή ") + application +
                    QStringLiteral(". Κλείστε την εφαρμογή και προσπαθήστε ξανά"),
                QStringLiteral("Cannot restore database ") + databaseName +
                    QStringLiteral(" the application is open. Please close the application and "
                                   "try again."));
}

QString StationsInUseQuestion(const QString &stations, const QString &application, bool english)
{
    // `stations` is the outcome's detail naming the workstations. The text ends in a question, and
    // a yes leads to the supervisor's code prompt.
    return CannotRestore(english) +
           Pick(english,
                QStringLiteral("Η εφαρμογή ") + application +
                    QStringLiteral(" είναι ανοιχτή στους σταθμούς εργασίας:\n") + stations +
                    QStringLiteral("\n\nΚλείστε την εφαρμογή σε αυτούς και προσπαθήστε ξανά.\n\n"
                                   "Αν κάποιος από αυτούς τερματίστηκε χωρίς να κλείσει την "
                                   "εφαρμογή (π.χ. διακοπή ρεύματος), μπορείτε να τον "
                                   "αποδεσμεύσετε με τον Κωδικό Ασφαλείας του Supervisor. "
                                   "Αποδέσμευση των σταθμών;"),
                QStringLiteral("The application ") + application +
                    QStringLiteral(" is open on the workstations:\n") + stations +
                    QStringLiteral("\n\nClose the application there and try again.\n\n"
                                   "If one of them stopped without closing the application "
                                   "(a power cut, say), you may release it with the "
                                   "supervisor's security code. Release the workstations?"));
}

QString SupervisorCodePrompt(bool english)
{
    // The label of the box that asks for the supervisor's code.
    return Pick(english, QStringLiteral("Κωδικός Ασφαλείας του Supervisor:"),
                QStringLiteral("Supervisor's security code:"));
}

QString WrongCodeText(bool english)
{
    // Shown when ClearStations turns down the code; nothing has been cleared then.
    return Pick(english, QStringLiteral("Λανθασμένος κωδικός"), QStringLiteral("Wrong code"));
}

QString UnwritableText(const QString &folder, bool english)
{
    // The same folder text the backup uses, with -1 for both byte counts; GatherFailureReason
    // passes real counts to it instead.
    return maintenance::CannotWriteInFolderText(folder, -1, -1, english);
}

QString GatherFailureReason(const Gathered &gathered, bool english)
{
    // Only a run folder without room and one that cannot be written get a reason here. Every other
    // status gives an empty reason, which RestoreFailedText then leaves out.
    switch (gathered.status) {
    case Gathered::Status::NoRoom:
        return maintenance::NoRoomInFolderText(gathered.folder, gathered.needed, gathered.free,
                                               english);
    case Gathered::Status::Unwritable:
        return maintenance::CannotWriteInFolderText(gathered.folder, gathered.needed, gathered.free,
                                                    english);
    default:
        return {};
    }
}

QString RestoreFailureReason(const RestoreOutcome &outcome, bool english)
{
    using Status = RestoreOutcome::Status;
    // These four get an empty reason: Done succeeded, NoArchive and InUse get their own box in
    // Report, and StationsInUse was named in ClearStationsInUse's question.
    switch (outcome.status) {
    case Status::Done:
    case Status::NoArchive:
    case Status::InUse:
    case Status::StationsInUse:
        return {};
    case Status::Refused:
        return Bracketed(english,
                         QStringLiteral("Το αρχείο αντιγράφων δεν είναι αντίγραφο της Βάσης "
                                        "Δεδομένων (αρχείο: "),
                         QStringLiteral("The backup file is not a backup of the database (file: "),
                         outcome.detail);
    case Status::Foreign:
        return Pick(english,
                    QStringLiteral("Το αρχείο αντιγράφων δεν περιέχει Βάση Δεδομένων της "
                                   "εφαρμογής: "),
                    QStringLiteral("The backup file holds no database of the application: ")) +
               outcome.detail;
    // The detail names the file, and the bracket closes after it.
    case Status::TooLarge:
        return Bracketed(english,
                         QStringLiteral("Το αρχείο αντιγράφων περιέχει αρχεία μεγαλύτερα από όσα "
                                        "δέχεται η επαναφορά (αρχείο: "),
                         QStringLiteral("The backup file holds files larger than a restore takes "
                                        "(file: "),
                         outcome.detail);
    // The detail holds the needed and then the free bytes, in the order the bracket's text
    // announces.
    case Status::NoSpace:
        return Bracketed(english,
                         QStringLiteral("Δεν υπάρχει αρκετός ελεύθερος χώρος στον δίσκο της "
                                        "Βάσης Δεδομένων (απαιτούνται / διαθέσιμα: "),
                         QStringLiteral("There is not enough free space on the database's disk "
                                        "(needed / free: "),
                         outcome.detail);
    case Status::Damaged:
        return Pick(english, QStringLiteral("Το αρχείο αντιγράφων είναι κατεστραμμένο: "),
                    QStringLiteral("The backup file is damaged: ")) +
               outcome.detail;
    // Names the lock file held in `folder`, then on its own line the reason
    // files::LockFailureReason gives for the failure and the system's error number.
    case Status::LockFailed:
        return Pick(english, QStringLiteral("Αδυναμία κλειδώματος στο αρχείο: "),
                    QStringLiteral("Cannot lock the file: ")) +
               outcome.folder + QLatin1Char('\n') +
               files::LockFailureReason(outcome.lockFailure, outcome.errorNumber, english);
    case Status::Unwritable:
        return UnwritableText(outcome.folder, english);
    case Status::Failed:
        // The system's own words stay out of the clerk's message; the folder says where.
        if (!outcome.folder.isEmpty())
            return Pick(english, QStringLiteral("Αδυναμία αντικατάστασης των αρχείων στον φάκελο "),
                        QStringLiteral("Cannot replace the files in the folder ")) +
                   outcome.folder;
        // Only when no folder is known does the detail go into the message.
        return Pick(english, QStringLiteral("Αδυναμία αντικατάστασης των αρχείων: "),
                    QStringLiteral("Cannot replace the files: ")) +
               outcome.detail;
    // A stop is taken only before the swap, so the text can say the files are unchanged.
    case Status::Stopped:
        return Pick(english,
                    QStringLiteral("Η διαδικασία διακόπηκε από τον χρήστη. Τα αρχεία "
                                   "δεν άλλαξαν."),
                    QStringLiteral("The operation was stopped by the user. The files have not "
                                   "changed."));
    }
    // Reached only for a status value outside the listed enumerators.
    return {};
}

QString RestoreProgressText(const RestoreStep &step, bool english)
{
    // A step whose index is at or past the count marks the swap, after every entry is extracted.
    // Otherwise the index is shown counting from 1: file 0 of 3, named a.db, gives File 1 of 3:
    // a.db.
    if (step.file >= step.files)
        return Pick(english, QStringLiteral("Αντικατάσταση των αρχείων"),
                    QStringLiteral("Replacing the files"));
    return Pick(english, QStringLiteral("Αρχείο %1 από %2: %3"),
                QStringLiteral("File %1 of %2: %3"))
        .arg(step.file + 1)
        .arg(step.files)
        .arg(step.name);
}

} // namespace tool
