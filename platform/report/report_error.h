#pragma once

#include <QString>
#include <stdexcept>

namespace report {

// A failure of the report engine: a script that does not read, a cache row that does not fit
// its table, a provider that stops answering. The text is for the user (Greek).
class Error : public std::runtime_error {
public:
    explicit Error(const QString &text);
    QString text() const { return text_; }

private:
    QString text_;
};

} // namespace report
