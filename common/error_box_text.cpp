/*
 * Builds the texts of the program's error boxes as plain data. One is the common box for a trapped
 * error, which has separate wording for overflow; the other is the application-error box, which
 * names the module, procedure and line. Lines are joined with "\n", and the overload taking an
 * AppError only unpacks its number and description.
 */
#include "common/error_box_text.h"

#include <QStringList>

std::optional<MessageBoxText> ErrorBoxText(const QString &title, const QString &location,
                                           int number, const QString &description)
{
    // Number 0 means no error is pending, so there is no box.
    if (number == 0)
        return std::nullopt;
    QStringList lines = {QStringLiteral("Προσοχή!"), QString()};
    // Overflow gets its own text, asking the user to close all windows and restart; every other
    // number shows the generic file-error text.
    if (number == AppError::kOverflow) {
        lines << QStringLiteral("Σημειώθηκε υπερφόρτωση μνήμης του συστήματος!")
              << QStringLiteral(
                     "Παρακαλώ κλείστε όλα τα παράθυρα και επανεκκινήστε το TarvinoPro.");
    } else {
        lines << QStringLiteral("Σημειώθηκε σφάλμα στα αρχεία του συστήματος!") << QString()
              << QStringLiteral("Σημειώστε τον κωδικό λάθους και επικοινωνήστε με τον Korvane!");
    }
    // Both kinds end with the failed operation and then the code line, formatted as "number -
    // description".
    lines << QString() << QStringLiteral("Όνομα Αρχείου: ") + location << QString()
          << QStringLiteral("Κωδικός Λάθους: ") + QString::number(number) + QStringLiteral(" - ") +
                 description;
    return MessageBoxText{title, lines.join(QLatin1Char('\n')), MessageBoxText::Icon::Critical};
}

std::optional<MessageBoxText> ErrorBoxText(const QString &title, const QString &location,
                                           const AppError &error)
{
    return ErrorBoxText(title, location, error.number(), error.description());
}

MessageBoxText ApplicationErrorBoxText(const QString &description, const QString &module,
                                       const QString &procedure, int line, bool withLabel)
{
    const QString text = (withLabel ? QStringLiteral("Περιγραφή: ") : QString()) + description +
                         QLatin1Char('\n') + QStringLiteral("Θέση: TarvinoPro.") + module +
                         QLatin1Char('.') + procedure + QLatin1Char(' ') +
                         QStringLiteral("Γραμμή: ") + QString::number(line);
    return MessageBoxText{QStringLiteral("Σφάλμα Εφαρμογής"), text, MessageBoxText::Icon::Warning};
}
