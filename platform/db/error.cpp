/*
 * Builds the error with its message also passed to std::runtime_error, so what() gives the same
 * text.
 */
#include "platform/db/error.h"

namespace db {

Error::Error(Kind kind, int code, const QString &message, const QString &sql, bool duringWrite)
    : std::runtime_error(message.toStdString()), kind_(kind), code_(code), message_(message),
      sql_(sql), duringWrite_(duringWrite)
{
}

} // namespace db
