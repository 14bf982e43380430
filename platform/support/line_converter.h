#pragma once

#include <QString>

// The conversion some banks ask their payment-file lines to pass through before they are
// written. The conversion table of the banks concerned is not known here: a line passes as it is.
class LineConverter {
public:
    // The line as the bank takes it; `code` names the bank's conversion (1000: Piraeus Bank).
    QString ConvertLine(const QString &line, int code) const;
};
