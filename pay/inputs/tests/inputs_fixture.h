#pragma once

#include "pay/engine/tests/engine_fixture.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <cstdint>

// Rows of the hours and loans windows' tests, beside the engine's own fixture rows.
namespace inputstest {

using namespace enginetest;

struct Employee {
    std::int64_t id = 0;
    std::int64_t link = 0; // TeachersCompanies
};
Employee AddEmployee(db::Database &database, const QString &surName, const QString &regNo,
                     std::int64_t companyId = 1);

// A contract of the employee, paid by the hour, with a timetable.
std::int64_t AddHourlyContract(db::Database &database, const Employee &employee,
                               std::int64_t typeId, const QDate &start, const QDate &end = {},
                               std::int64_t companyId = 1);

// The contract's own "S01" amount (its hourly wage).
void SetHourlyWage(db::Database &database, std::int64_t typeId, std::int64_t contractId,
                   double amount);

std::int64_t AddWorkType(db::Database &database, const QString &code, double amount);

std::int64_t AddLoan(db::Database &database, std::int64_t link, const QDate &date,
                     const QString &description, double in, double out, std::int64_t payId = 0);

// A pay of the contract, for a repayment row to refer to.
std::int64_t AddPay(db::Database &database, std::int64_t contractId);

// Makes every insert into `table` that matches `when` fail on this connection.
void FailInserts(db::Database &database, const QString &table, const QString &when);

} // namespace inputstest
