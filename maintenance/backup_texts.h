#pragma once

#include "maintenance/backup.h"

#include <QString>
#include <cstdint>

// The texts of the backup window in its two languages.
namespace maintenance {

QString BackupCaption(const QString &application, bool english);

struct BackupLabels {
    QString media;
    QString start;
    QString exit;
    QString stop;
};
BackupLabels BackupWindowLabels(bool english);

// The help text (Greek only), naming the main database and its folder.
QString BackupHelpText(const QString &databaseName, const QString &databaseFolder);

// The messages of a run (M1, M2, M6 to M10 as the support desk knows them).
QString NoMediaChosenText(bool english);
QString StartQuestionText(bool english);
QString MissingDatabaseText(const QString &databaseName, const QString &databaseFolder,
                            bool english);
QString FailedText(const QString &failureText, bool english);
QString DoneText(bool english);
QString FolderNotMadeText(int number, const QString &description, bool english);
QString NoMediumText(const QString &volume, bool english);

// The requests for removable media: the first one, medium n, and a medium that cannot serve.
QString FirstMediumText(const QString &label, const QString &volume, bool english);
QString NextMediumText(int number, const QString &label, const QString &volume, bool english);
QString UnusableMediumText(const QString &volume, bool english);
// How many media a run on removable media used.
QString MediaUsedText(int media, bool english);

// The bytes needed and free in a folder, in whole MiB: "130 MiB / 64 MiB" (needed rounded up,
// free down); the needed alone when the free is unknown.
QString RoomText(std::int64_t needed, std::int64_t free);
// A folder without the room for what a run writes there, or that cannot be written, named with
// the room needed and free when known.
QString NoRoomInFolderText(const QString &folder, std::int64_t needed, std::int64_t free,
                           bool english);
QString CannotWriteInFolderText(const QString &folder, std::int64_t needed, std::int64_t free,
                                bool english);

// The detail line of a failed run's message.
QString FailureText(const BackupOutcome &outcome, const QString &volume, bool english);

QString ProgressText(const BackupStep &step, bool english);

} // namespace maintenance
