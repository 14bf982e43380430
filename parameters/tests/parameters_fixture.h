#pragma once

#include "platform/db/database.h"
#include "shell/context_host.h"
#include "shell/message_service.h"
#include "shell/working_context.h"
#include "testing/data_folder_fixture.h"

#include <QDate>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <gtest/gtest.h>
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

// A logged-in session on a fresh data folder under the Greek regional settings: user 1 at
// workstation 1, company 1, working date 31/3/2025, the start-up lists filled.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override;

    db::Database &db() { return context.AppDatabase; }

    // An employee whose step of every scale generation is `step`, in `category`.
    std::int64_t AddEmployee(const QString &step, const QString &category,
                             const QString &familyStatus = QStringLiteral(" "), int children = 0);
    // The amount the pay engine takes from scale table `table` for the employee at `date`.
    double EngineAmount(std::int64_t employee, int table, const QDate &date);

    fixtures::DataFolder data;
    shell::WorkingContext context;
    shell::MessageService messages;
    shell::RecordingAnswerer answers{messages};
    shell::NoContextHost host;
};

// A child of `window` found by object name; fails the test when missing.
template <typename T> T *Find(QWidget *window, const QString &name)
{
    T *child = window ? window->findChild<T *>(name) : nullptr;
    EXPECT_NE(child, nullptr) << name;
    return child;
}

} // namespace paramtest
