#include "platform/db/error.h"

namespace db {

Error::Error(Kind kind, int code, const QString &message, const QString &sql)
    : std::runtime_error(message.toStdString()), kind_(kind), code_(code), message_(message),
      sql_(sql)
{
}

} // namespace db
