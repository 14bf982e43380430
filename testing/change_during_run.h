#pragma once

#include "platform/db/database.h"

#include <QByteArray>
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace fixtures {

// A file written three times: from the data as it is, while another workstation saves a change
// of the selection during the run's reading, and from the data after the change.
struct FileAroundAChange {
    QByteArray before;
    QByteArray during;
    QByteArray after;
    bool tried = false; // the run gave the other workstation its moment
};

namespace detail {

// The other workstation's save, on a thread of its own: it goes on once the save waits for the
// file (it then keeps every new reader out until it gets in) or has got in.
class SaveElsewhere {
public:
    using Change = std::function<void(const std::function<void(db::Database &)> &opened)>;

    explicit SaveElsewhere(const Change &change)
        : thread_([this, change] {
              try {
                  change([this](db::Database &other) {
                      sqlite3_busy_handler(other.handle(), &SaveElsewhere::Busy, this);
                  });
              } catch (...) {
              }
              Tell();
          })
    {
        std::unique_lock lock(mutex_);
        told_.wait(lock, [this] { return waiting_; });
    }
    ~SaveElsewhere() { thread_.join(); }

private:
    static int Busy(void *self, int tries)
    {
        auto *save = static_cast<SaveElsewhere *>(self);
        if (tries == 0) {
            save->since_ = std::chrono::steady_clock::now();
            save->Tell();
        }
        std::this_thread::yield();
        // A run that never lets go fails its test; the save gives up in the end.
        return std::chrono::steady_clock::now() - save->since_ < std::chrono::seconds(30);
    }
    void Tell()
    {
        const std::lock_guard lock(mutex_);
        waiting_ = true;
        told_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable told_;
    bool waiting_ = false;
    std::chrono::steady_clock::time_point since_;
    std::thread thread_;
};

} // namespace detail

// `write()` writes the file from `database` and gives its bytes. `change(opened)` is the other
// workstation's save at a connection of its own, on which it calls `opened` once it is open. It
// starts when the run's first walk reads its first row of `selectionSql` (or of a statement
// built around it), as a save of another
// workstation comes while the file is being read, and the run goes on once the save waits for
// the file or has got in.
inline FileAroundAChange WriteAroundAChange(db::Database &database, const QString &selectionSql,
                                            const std::function<QByteArray()> &write,
                                            const detail::SaveElsewhere::Change &change)
{
    FileAroundAChange file;
    file.before = write();
    {
        struct Hook {
            FileAroundAChange *file;
            const detail::SaveElsewhere::Change *change;
            QByteArray sql;
            std::optional<detail::SaveElsewhere> save;
        } hook{&file, &change, selectionSql.toUtf8(), std::nullopt};
        sqlite3_trace_v2(
            database.handle(), SQLITE_TRACE_ROW,
            [](unsigned, void *context, void *statement, void *) {
                auto *hook = static_cast<Hook *>(context);
                if (!hook->file->tried &&
                    QByteArray(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)))
                        .contains(hook->sql)) {
                    hook->file->tried = true;
                    hook->save.emplace(*hook->change);
                }
                return 0;
            },
            &hook);
        file.during = write();
        sqlite3_trace_v2(database.handle(), 0, nullptr, nullptr);
    }
    if (!file.tried)
        change([](db::Database &) {});
    file.after = write();
    return file;
}

} // namespace fixtures
