#pragma once

#include "maintenance-tool/restore.h"
#include "maintenance-tool/spanned_restore.h"

#include <QString>

// The texts of the restore window in its two languages.
namespace tool {

QString RestoreCaption(const QString &application, bool english);

// The help text (Greek only).
QString RestoreHelpText();

// The messages of a run (R1 to R10 as the support desk knows them).
QString RestoreNoMediaChosenText(bool english);
QString RestoreQuestionText(bool english);
QString RestorePromptText(const QString &archivePath, bool english);
// The prompt of a removable volume, which asks for the last medium.
QString LastMediumPromptText(const QString &archivePath, const QString &label,
                             const QString &volume, bool english);
QString RestoreMediumText(int number, const QString &label, const QString &volume, bool english);
QString WrongMediumText(const QString &volume, bool english);
// R5, followed by the reason when there is one.
QString RestoreFailedText(const QString &reason, bool english);
QString RestoreDoneText(bool english);
QString ArchiveMissingText(const QString &archivePath, bool english);
QString ProgramOpenText(const QString &databaseName, const QString &application, bool english);

// Workstations marked in use: names them and offers to clear them under the supervisor's code.
QString StationsInUseQuestion(const QString &stations, const QString &application, bool english);
QString SupervisorCodePrompt(bool english);
QString WrongCodeText(bool english);

// The reason under R5 for a failed run ("" where the run's own message said it).
QString RestoreFailureReason(const RestoreOutcome &outcome, bool english);
// The reason under R5 when an archive over several media could not be put together ("" where
// a box said it already).
QString GatherFailureReason(const Gathered &gathered, bool english);
// A folder the restore could not write in, named.
QString UnwritableText(const QString &folder, bool english);

QString RestoreProgressText(const RestoreStep &step, bool english);

} // namespace tool
