/*
 * Builds the texts of the tool's error boxes from a shared warning head and an error-code line,
 * and shows the box for a failed operation through the shell's MessageService.
 */
#include "maintenance-tool/error_boxes.h"

#include "shell/messages/message_service.h"

namespace tool {

namespace {

const QString kTwoBreaks = QStringLiteral("\n\n");

// Three lines, each followed by a blank line, so whatever is appended starts after a gap.
QString Head()
{
    return QStringLiteral("Προσοχή!") + kTwoBreaks +
           QStringLiteral("Σημειώθηκε σφάλμα στα αρχεία του συστήματος!") + kTwoBreaks +
           QStringLiteral("Σημειώστε τον κωδικό λάθους και επικοινωνήστε με τον Korvane!") +
           kTwoBreaks;
}

// Code(7, "x") gives "Κωδικός Λάθους: 7 - x".
QString Code(int number, const QString &description)
{
    return QStringLiteral("Κωδικός Λάθους: ") + QString::number(number) + QStringLiteral(" - ") +
           description;
}

} // namespace

QString StartTitle()
{
    return QStringLiteral("Είσοδος στο TarvinoPro");
}

QString StartupErrorText(int number, const QString &description)
{
    return Head() + Code(number, description);
}

void ShowSystemError(shell::MessageService &messages, const QString &title, const QString &location,
                     int number, const QString &description)
{
    // The file name line sits between the head and the code, separated from the code by a blank
    // line.
    messages.Error(title, Head() + QStringLiteral("Όνομα Αρχείου: ") + location + kTwoBreaks +
                              Code(number, description));
}

} // namespace tool
