#pragma once

#include "testing/shell/mdi_fixture.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <ostream>

inline std::ostream &operator<<(std::ostream &os, const QString &text)
{
    return os << text.toStdString();
}
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace paramtest {

using shelltest::Find;

// A logged-in session (see MdiTest) with the start-up lists filled; windows opened without the
// main window report to `host`.
class SessionTest : public shelltest::MdiTest {
protected:
    void SetUp() override;

    // An employee whose step of every scale generation is `step`, in `category`.
    std::int64_t AddEmployee(const QString &step, const QString &category,
                             const QString &familyStatus = QStringLiteral(" "), int children = 0);
    // The amount the pay engine takes from scale table `table` for the employee at `date`.
    double EngineAmount(std::int64_t employee, int table, const QDate &date);

    shell::NoContextHost host;
};

} // namespace paramtest
