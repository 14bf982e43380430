#pragma once

#include <QString>
#include <exception>

namespace reports {

// What a report provider tells the clerk. The window side shows it; the providers know no
// widgets.
class ProviderNotices {
public:
    virtual ~ProviderNotices() = default;

    virtual void Info(const QString &title, const QString &text) = 0;
    virtual void Warning(const QString &title, const QString &text) = 0;
    virtual void Error(const QString &title, const QString &text) = 0;
    // An error that stopped the work at `location`, a database error above all: the window side
    // tells it through the program's one decision of busy or fault.
    virtual void Failure(const QString &title, const QString &location,
                         const std::exception &error) = 0;
};

} // namespace reports
