#pragma once

#include <QString>

namespace schema {

// What a data repair tells the user and asks. The window that runs a repair shows message boxes;
// tests and batch callers answer without a person.
class RepairReporter {
public:
    enum class Icon { Information, Warning };

    virtual ~RepairReporter() = default;

    virtual void Message(Icon icon, const QString &title, const QString &text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool Question(const QString &title, const QString &text) = 0;
};

} // namespace schema
