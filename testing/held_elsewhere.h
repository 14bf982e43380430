#pragma once

#include <QString>
#include <QStringList>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace db {
class Database;
}

namespace fixtures {

// Another workstation's hold on the file: a connection on a thread of its own runs `begin`
// ("BEGIN IMMEDIATE", "BEGIN EXCLUSIVE", or "BEGIN" and a read for a reader's hold) and keeps the
// transaction until this goes. Held on a thread of its own, it is no transaction of the
// program's event loop. A hold that cannot be taken throws std::runtime_error with the reason,
// which fails the test that asked for it, not the whole test program.
class HeldElsewhere {
public:
    HeldElsewhere(const QString &path, const QString &begin)
        : HeldElsewhere(path, QStringList{begin})
    {
    }
    // `busyTimeoutMs`: how long the hold waits for a lock the program holds before it gives up.
    HeldElsewhere(const QString &path, const QStringList &begin, int busyTimeoutMs = 5000);
    ~HeldElsewhere();
    HeldElsewhere(const HeldElsewhere &) = delete;
    HeldElsewhere &operator=(const HeldElsewhere &) = delete;

private:
    void Hold(const QString &path, const QStringList &begin, int busyTimeoutMs);

    std::mutex mutex_;
    std::condition_variable changed_;
    bool started_ = false; // held, or failed with `failure_`
    std::string failure_;
    bool release_ = false;
    std::thread thread_;
};

// Another workstation's exclusive hold taken between a commit on `database` (of a transaction, or
// of a statement that changed rows outside one) and the next statement it runs, such as the
// re-read of a window's list after its save; kept until this goes.
class HeldAfterCommit {
public:
    explicit HeldAfterCommit(db::Database &database);
    ~HeldAfterCommit();
    HeldAfterCommit(const HeldAfterCommit &) = delete;
    HeldAfterCommit &operator=(const HeldAfterCommit &) = delete;

    bool taken() const { return held_ != nullptr; }

private:
    static int Traced(unsigned kind, void *self, void *statement, void *);

    db::Database &database_;
    long long changes_; // the connection's changes as the last statement started
    bool committed_ = false;
    std::unique_ptr<HeldElsewhere> held_;
};

// Another workstation's exclusive hold taken as `database` starts a statement, before that
// statement's own read: its `statement`th from now (1: the next), or the first whose text holds
// `sql`; kept until Release() or this goes. A hold that a handler meets at any of its statements,
// or between two of its reads. Where the program holds a read of its own at that moment, the
// hold cannot be taken and taken() stays false.
class HeldAtStatement {
public:
    HeldAtStatement(db::Database &database, int statement);
    HeldAtStatement(db::Database &database, const QString &sql);
    ~HeldAtStatement();
    HeldAtStatement(const HeldAtStatement &) = delete;
    HeldAtStatement &operator=(const HeldAtStatement &) = delete;

    bool taken() const { return taken_; }
    // The statements started since this was made.
    int started() const { return started_; }
    void Release() { held_.reset(); }

private:
    static int Traced(unsigned kind, void *self, void *statement, void *);

    db::Database &database_;
    int statement_ = 0;
    std::string sql_;
    int started_ = 0;
    bool taken_ = false;
    std::unique_ptr<HeldElsewhere> held_;
};

// Another workstation's exclusive hold that what runs while this lives meets: there already
// (`sql` empty), or taken as the program starts the first statement whose text holds `sql`.
class HeldBeforeOrAt {
public:
    HeldBeforeOrAt(db::Database &database, const QString &sql);
    // The hold was there for the program to meet.
    bool taken() const { return before_ || (at_ && at_->taken()); }

private:
    std::unique_ptr<HeldElsewhere> before_;
    std::unique_ptr<HeldAtStatement> at_;
};

// The two holds a save meets: a writer's, which refuses the save at its start, and a reader's of
// `table`, which refuses it at its commit.
inline QStringList WritersHold()
{
    return {QStringLiteral("BEGIN IMMEDIATE")};
}
inline QStringList ReadersHold(const QString &table)
{
    return {QStringLiteral("BEGIN"), QStringLiteral("SELECT COUNT(*) FROM ") + table};
}

// The warning of a save refused by another workstation's hold, saying that `notSaved`.
inline QString BusySaveText(const QString &notSaved)
{
    return QStringLiteral("Τα αρχεία του συστήματος χρησιμοποιούνται αυτή τη στιγμή από άλλο "
                          "σταθμό εργασίας και ") +
           notSaved +
           QStringLiteral(". Τα στοιχεία που καταχωρήσατε παραμένουν στο παράθυρο· δοκιμάστε "
                          "ξανά την αποθήκευση σε λίγο.");
}

// A hold that refuses even the reads: a save meets it at its first read (the rights, a check).
inline QStringList ExclusiveHold()
{
    return {QStringLiteral("BEGIN EXCLUSIVE")};
}

// The three holds a busy-save table runs each save under.
enum class Hold { Writer, Reader, Exclusive };

// The statements of `hold`; a reader's reads `table`.
inline QStringList HoldOf(Hold hold, const QString &table)
{
    switch (hold) {
    case Hold::Writer:
        return WritersHold();
    case Hold::Reader:
        return ReadersHold(table);
    case Hold::Exclusive:
        break;
    }
    return ExclusiveHold();
}

// The warning of a delete refused by another workstation's hold.
inline QString BusyDeleteText()
{
    return QStringLiteral("Τα αρχεία του συστήματος χρησιμοποιούνται αυτή τη στιγμή από άλλο "
                          "σταθμό εργασίας και η διαγραφή δεν έγινε. Δοκιμάστε ξανά σε λίγο.");
}

// The warning of work that another workstation's hold stopped, saying what `notDone` (a choice
// not taken, a cancel not done): never told as a fault.
inline QString BusyText(const QString &notDone)
{
    return QStringLiteral("Τα αρχεία του συστήματος χρησιμοποιούνται αυτή τη στιγμή από άλλο "
                          "σταθμό εργασίας και ") +
           notDone + QStringLiteral(". Δοκιμάστε ξανά σε λίγο.");
}

// The warning of any other work that another workstation's hold stopped.
inline QString BusyText()
{
    return BusyText(QStringLiteral("η εργασία δεν ολοκληρώθηκε"));
}

} // namespace fixtures
