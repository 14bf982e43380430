#include "testing/held_elsewhere.h"

#include "platform/db/database.h"

#include <exception>
#include <stdexcept>

namespace fixtures {

HeldElsewhere::HeldElsewhere(const QString &path, const QStringList &begin)
    : thread_([this, path, begin] { Hold(path, begin); })
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return started_; });
    if (failure_.empty())
        return;
    lock.unlock();
    thread_.join();
    throw std::runtime_error("another workstation's hold on " + path.toStdString() + " (" +
                             begin.join(QStringLiteral("; ")).toStdString() +
                             ") could not be taken: " + failure_);
}

HeldElsewhere::~HeldElsewhere()
{
    {
        const std::lock_guard lock(mutex_);
        release_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

// Nothing thrown leaves the thread: a failure to take the hold goes to the constructor, one to
// let it go is the connection's close, which lets it go too.
void HeldElsewhere::Hold(const QString &path, const QStringList &begin)
{
    std::string failure;
    try {
        db::Database other = db::Database::Open(path);
        for (const QString &statement : begin)
            other.Execute(statement);
        std::unique_lock lock(mutex_);
        started_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return release_; });
        lock.unlock();
        other.Execute(QStringLiteral("ROLLBACK"));
        return;
    } catch (const std::exception &error) {
        failure = error.what();
    } catch (...) {
        failure = "an unknown error";
    }
    const std::lock_guard lock(mutex_);
    if (started_)
        return;
    failure_ = failure.empty() ? std::string("an error without a description") : failure;
    started_ = true;
    changed_.notify_all();
}

} // namespace fixtures
