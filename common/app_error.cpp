/*
 * Builds the program's numbered errors. The factories fix the number and a default text, and the
 * description also becomes the std::runtime_error message.
 */
#include "common/app_error.h"

AppError::AppError(int number, const QString &description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description)
{
}

AppError AppError::Overflow()
{
    return AppError(kOverflow, QStringLiteral("Overflow"));
}

AppError AppError::InvalidArgument(const QString &description)
{
    // An empty description falls back to the standard text of error 5.
    return AppError(kInvalidArgument, description.isEmpty()
                                          ? QStringLiteral("Invalid procedure call or argument")
                                          : description);
}

AppError AppError::OutOfRange()
{
    return AppError(kOutOfRange, QStringLiteral("Subscript out of range"));
}
