#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <thread>

namespace fixtures {

// Another workstation's hold on the file: a connection on a thread of its own runs `begin`
// ("BEGIN IMMEDIATE", "BEGIN EXCLUSIVE", or "BEGIN" and a read for a reader's hold) and keeps the
// transaction until this goes. Held on a thread of its own, it is no transaction of the
// program's event loop.
class HeldElsewhere {
public:
    HeldElsewhere(const QString &path, const QString &begin)
        : HeldElsewhere(path, QStringList{begin})
    {
    }
    HeldElsewhere(const QString &path, const QStringList &begin);
    ~HeldElsewhere();
    HeldElsewhere(const HeldElsewhere &) = delete;
    HeldElsewhere &operator=(const HeldElsewhere &) = delete;

private:
    std::atomic<bool> held_{false};
    std::atomic<bool> release_{false};
    std::thread thread_;
};

} // namespace fixtures
