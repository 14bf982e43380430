/*
 * Lets several runs write one file of a folder side by side. Each FileRun takes a shared hold on a
 * lock file beside the target through TakeRunHold; the first run in also deletes the temporary
 * files that killed runs left. The destructor removes the lock file only when it can take the lock
 * alone. WriteThroughTemporary builds on a FileRun: a callback fills a hidden QTemporaryFile made
 * from the run's pattern, which is then handed to CommitFile for the rename. The two
 * WriteWholeFile overloads differ only in that callback.
 */
#include "platform/files/file_run.h"

#include "platform/files/files.h"

#include <QDeadlineTimer>
#include <QTemporaryFile>
#include <QThread>

namespace files {

namespace {

// At 10 ms a retry, this wait allows roughly a thousand attempts before giving up.
constexpr int kRunLockWaitMs = 10000;
constexpr int kRunLockRetryMs = 10;
const QString kRunLockSuffix = QStringLiteral("lock");
// QTemporaryFile's six letters in place of "XXXXXX".
const QString kTemporaryLetters = QStringLiteral("??????");

} // namespace

bool TakeRunHold(FileLock &lock, const std::function<void()> &removeLeftovers, int waitMs)
{
    using Failure = FileLock::Failure;
    QDeadlineTimer deadline(waitMs);
    do {
        // When another run holds the lock, or the lock file is read-only for this account, the
        // shared hold is tried at once; a read-only lock therefore skips the cleaning.
        if (lock.TryAlone()) {
            removeLeftovers();
            if (lock.TryShare())
                return true;
        } else if ((lock.failure() == Failure::HeldElsewhere ||
                    lock.failure() == Failure::ReadOnly) &&
                   lock.TryShare()) {
            return true;
        }
        // Only another run's cleaning ends by itself; nothing else is worth the wait.
        if (lock.failure() != Failure::HeldElsewhere)
            break;
        QThread::msleep(kRunLockRetryMs);
    } while (!deadline.hasExpired());
    lock.Release();
    return false;
}

FileRun::FileRun(const QString &folder, const QString &fileName)
    : folder_(folder), prefix_(QLatin1Char('.') + fileName + QLatin1Char('.')),
      lock_(folder_.filePath(prefix_ + kRunLockSuffix))
{
    if (TakeRunHold(
            lock_, [this] { RemoveLeftovers(); }, kRunLockWaitMs))
        return;
    // HeldElsewhere here means the wait ran out; LockRefusalText describes every other failure.
    problem_ = lock_.failure() == FileLock::Failure::HeldElsewhere
                   ? QStringLiteral("το ίδιο αρχείο γράφεται αυτή τη στιγμή από άλλη εργασία")
                   : LockRefusalText(lock_);
}

FileRun::~FileRun()
{
    // Only a run that can take the lock alone, the last one, removes the lock file; runs that
    // leave earlier keep it for the others.
    if (lock_.held() && lock_.TryAlone())
        lock_.ReleaseAndRemove();
}

QString FileRun::TemporaryPattern() const
{
    return folder_.filePath(prefix_ + QStringLiteral("XXXXXX"));
}

// Nobody else writes this file now: every temporary file of it is a killed run's.
void FileRun::RemoveLeftovers() const
{
    for (const QString &name : folder_.entryList({prefix_ + kTemporaryLetters},
                                                 QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(folder_.filePath(name));
}

namespace {

// Writes the file through a temporary one that `fill` writes; renamed once complete.
bool WriteThroughTemporary(const QString &folder, const QString &fileName, QString *error,
                           const std::function<bool(QFile &)> &fill)
{
    const FileRun run(folder, fileName);
    if (!run.held()) {
        *error = run.problem();
        return false;
    }
    QTemporaryFile temporary(run.TemporaryPattern());
    if (!temporary.open() || !temporary.setPermissions(kSharedFilePermissions) ||
        !fill(temporary) || !temporary.flush()) {
        *error = temporary.errorString();
        return false;
    }
    temporary.close();
    if (!CommitFile(temporary.fileName(), QDir(folder).filePath(fileName), error))
        return false;
    // Until the rename succeeds, the QTemporaryFile destructor deletes the temporary file on every
    // failure path.
    temporary.setAutoRemove(false);
    return true;
}

} // namespace

bool WriteWholeFile(const QString &folder, const QString &fileName, const QByteArray &content,
                    QString *error)
{
    return WriteThroughTemporary(folder, fileName, error, [&](QFile &file) {
        return file.write(content) == content.size();
    });
}

bool WriteWholeFile(const QString &folder, const QString &fileName, QIODevice &content,
                    QString *error)
{
    return WriteThroughTemporary(folder, fileName, error, [&](QFile &file) {
        if (!content.seek(0))
            return false;
        while (!content.atEnd()) {
            // Reads blocks of 65536 bytes; an empty read before atEnd counts as a read failure.
            const QByteArray block = content.read(1 << 16);
            if (block.isEmpty() || file.write(block) != block.size())
                return false;
        }
        return true;
    });
}

} // namespace files
