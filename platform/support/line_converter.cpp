/*
 * Passes each line on unchanged, whatever conversion code it is given.
 */
#include "platform/support/line_converter.h"

QString LineConverter::ConvertLine(const QString &line, int code) const
{
    Q_UNUSED(code);
    return line;
}
