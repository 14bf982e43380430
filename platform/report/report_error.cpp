/*
 * Stores the user text and passes its UTF-8 form to runtime_error.
 */
#include "platform/report/report_error.h"

namespace report {

Error::Error(const QString &text) : std::runtime_error(text.toStdString()), text_(text) {}

} // namespace report
