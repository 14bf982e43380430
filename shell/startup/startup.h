#pragma once

#include "platform/files/file_lock.h"

#include <QString>

namespace shell {

class MessageService;
class WorkingContext;

// The lock file of the payroll program, which the maintenance program also looks at.
inline constexpr const char *kPayrollLockName = "ravelt.lock";

// "Είσοδος στο " + the title: the title of the start-up and login boxes.
QString LoginTitle(const QString &appTitle);

// The program's version as the login window shows it: major, ".", minor as two digits ("1.00").
QString ProgramVersionText();

// Refuses a second running copy for the same account on this machine: a lock held as long as
// the object lives, which the system drops when the copy ends, however it ends. Each program has
// its own lock file.
class SingleCopyLock {
public:
    explicit SingleCopyLock(const QString &folder,
                            const QString &name = QString::fromLatin1(kPayrollLockName));
    SingleCopyLock(const SingleCopyLock &) = delete;
    SingleCopyLock &operator=(const SingleCopyLock &) = delete;

    // False when another running copy holds the lock, or when the lock file cannot be had.
    bool Acquire();
    // After a failed Acquire: the message for the clerk. Another running copy gets the start-up's
    // own; a lock file that cannot be had is named, with why.
    QString RefusalText() const;
    const files::FileLock &lock() const { return lock_; }

    // The account's application-data folder: the same for every session of the account,
    // whatever its runtime folder.
    static QString DefaultFolder();

private:
    files::FileLock lock_;
};

// The database folder from the machine settings, or "" when none is recorded (a value that is
// missing, blank or begins with "?"). Shows the start-up's message when there is none.
QString ReadDatabaseFolder(MessageService &messages, const QString &appTitle);

// Opens context.DbFile into context.AppDatabase. On failure shows the message for a missing,
// locked or damaged file (or the common error box for anything else) and returns false.
// `busyTimeoutMs` bounds the wait for another workstation's lock while the file is opened.
bool OpenMainDatabase(WorkingContext &context, MessageService &messages, int busyTimeoutMs);

// True when System.UpdateVersion reads as `expected`; otherwise shows the version message.
// A missing row, table or column, or an empty value, is a different version. Another
// workstation's hold is told as busy, with the question whether to try again (No: false); any
// other failure is told as the fault it is (false).
bool CheckUpdateVersion(WorkingContext &context, MessageService &messages, int expected);

inline constexpr int kRequiredUpdateVersion = 4;

// The texts of the open failures, each followed by the footer with the error's code and text.
QString MissingDatabaseText(int code, const QString &description);
QString LockedDatabaseText(int code, const QString &description);
QString DamagedDatabaseText(int code, const QString &description);

} // namespace shell
