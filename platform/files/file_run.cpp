#include "platform/files/file_run.h"

#include "platform/files/files.h"

#include <QDeadlineTimer>
#include <QTemporaryFile>
#include <QThread>
#include <cerrno>
#include <cstring>

namespace files {

namespace {

constexpr int kRunLockWaitMs = 10000;
constexpr int kRunLockRetryMs = 10;
const QString kRunLockSuffix = QStringLiteral("lock");
// QTemporaryFile's six letters in place of "XXXXXX".
const QString kTemporaryLetters = QStringLiteral("??????");

} // namespace

bool TakeRunHold(FileLock &lock, const std::function<void()> &removeLeftovers, int waitMs)
{
    QDeadlineTimer deadline(waitMs);
    do {
        if (lock.TryAlone()) {
            removeLeftovers();
            if (lock.TryShare())
                return true;
        } else if (lock.TryShare()) {
            return true;
        }
        QThread::msleep(kRunLockRetryMs);
    } while (!deadline.hasExpired());
    lock.Release();
    return false;
}

FileRun::FileRun(const QString &folder, const QString &fileName)
    : folder_(folder), prefix_(QLatin1Char('.') + fileName + QLatin1Char('.')),
      lock_(folder_.filePath(prefix_ + kRunLockSuffix))
{
    if (!lock_.Open()) {
        problem_ =
            QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(": ") + lock_.path();
        return;
    }
    if (TakeRunHold(
            lock_, [this] { RemoveLeftovers(); }, kRunLockWaitMs))
        return;
    problem_ = QStringLiteral("το ίδιο αρχείο γράφεται αυτή τη στιγμή από άλλη εργασία");
}

FileRun::~FileRun()
{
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

bool WriteWholeFile(const QString &folder, const QString &fileName, const QByteArray &content,
                    QString *error)
{
    const FileRun run(folder, fileName);
    if (!run.held()) {
        *error = run.problem();
        return false;
    }
    QTemporaryFile temporary(run.TemporaryPattern());
    if (!temporary.open() || !temporary.setPermissions(kSharedFilePermissions) ||
        temporary.write(content) != content.size() || !temporary.flush()) {
        *error = temporary.errorString();
        return false;
    }
    temporary.close();
    if (!CommitFile(temporary.fileName(), QDir(folder).filePath(fileName), error))
        return false;
    temporary.setAutoRemove(false);
    return true;
}

bool WriteWholeFile(const QString &folder, const QString &fileName, QIODevice &content,
                    QString *error)
{
    const FileRun run(folder, fileName);
    if (!run.held()) {
        *error = run.problem();
        return false;
    }
    QTemporaryFile temporary(run.TemporaryPattern());
    if (!temporary.open() || !temporary.setPermissions(kSharedFilePermissions) ||
        !content.seek(0)) {
        *error = temporary.errorString();
        return false;
    }
    while (!content.atEnd()) {
        const QByteArray block = content.read(1 << 20);
        if (block.isEmpty() || temporary.write(block) != block.size()) {
            *error = block.isEmpty() ? content.errorString() : temporary.errorString();
            return false;
        }
    }
    if (!temporary.flush()) {
        *error = temporary.errorString();
        return false;
    }
    temporary.close();
    if (!CommitFile(temporary.fileName(), QDir(folder).filePath(fileName), error))
        return false;
    temporary.setAutoRemove(false);
    return true;
}

} // namespace files
