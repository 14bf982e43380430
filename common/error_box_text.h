#pragma once

#include "common/app_error.h"

#include <QString>
#include <optional>

// The texts of the program's error boxes, built apart from the box so that they can be checked
// word for word. Lines are separated by "\n".

struct MessageBoxText {
    enum class Icon { Critical, Warning };

    QString title;
    QString text;
    Icon icon = Icon::Critical;
};

// The common error box of a trapped error: titled with the window's caption, naming the failed
// operation (`location`) and the error. Nothing when no error is pending (number 0).
// Error 6 (overflow) has its own text.
std::optional<MessageBoxText> ErrorBoxText(const QString &title, const QString &location,
                                           int number, const QString &description);
std::optional<MessageBoxText> ErrorBoxText(const QString &title, const QString &location,
                                           const AppError &error);

// The box of the routines that number their statements: "Σφάλμα Εφαρμογής", the description
// (after "Περιγραφή: " when withLabel), then "Θέση: TarvinoPro.<module>.<procedure> " and
// "Γραμμή: " with the number of the failed statement.
MessageBoxText ApplicationErrorBoxText(const QString &description, const QString &module,
                                       const QString &procedure, int line, bool withLabel = false);
