#include "testing/held_elsewhere.h"

#include "platform/db/database.h"

namespace fixtures {

HeldElsewhere::HeldElsewhere(const QString &path, const QStringList &begin)
    : thread_([this, path, begin] {
          db::Database other = db::Database::Open(path);
          for (const QString &statement : begin)
              other.Execute(statement);
          held_ = true;
          while (!release_)
              std::this_thread::yield();
          other.Execute(QStringLiteral("ROLLBACK"));
      })
{
    while (!held_)
        std::this_thread::yield();
}

HeldElsewhere::~HeldElsewhere()
{
    release_ = true;
    thread_.join();
}

} // namespace fixtures
