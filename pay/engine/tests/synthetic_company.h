#pragma once

#include "pay/engine/engine_context.h"
#include "pay/engine/pay_state.h"
#include "platform/db/database.h"

#include <QDate>
#include <cstdint>
#include <vector>

// A made-up private school for tests and the benchmark: three contract types with the earnings
// and deduction rules such a school keeps (salaried, hourly and daily staff), N employees with
// one contract each, weekly timetables for the hourly ones, and the pays of the year computed by
// the engine and stored as the pay window stores them.
namespace synthetic {

enum class Way { Salaried = 0, Hourly = 1, Daily = 2 };

struct Contract {
    std::int64_t id = 0;
    std::int64_t master = 0;
    std::int64_t type = 0;
    Way way = Way::Salaried;
};

struct Shape {
    int contracts = 10; // by turns: three salaried, one hourly, one daily
    int year = 2024;
    unsigned seed = 2024;
};

class SyntheticCompany {
public:
    // Writes the company into a database made by the creation routine.
    SyntheticCompany(db::Database &database, const Shape &shape);

    // The working context of a month's pay (term = month, working date its last day) or of a
    // bonus term at a date.
    pay::EngineContext MonthContext(int month) const;
    pay::EngineContext Context(const QDate &workDate, int payTermId) const;

    // An earnings item `Code` of the contract type of `Way`, for every contract of that way with
    // no amount of its own: its amount comes from amount table TableId (1 the salary scale, 2 the
    // family allowance). It counts for the same terms and deductions as the type's other items.
    // Returns its RelationsPayIn id.
    std::int64_t AddTableItem(Way way, const char *code, int tableId);

    // Computes the pay of every contract for the term of the context and stores it, all in one
    // transaction and one run of look-ups; returns the pays stored.
    int StorePays(const pay::EngineContext &context);
    int StoreMonthlyPays(int month) { return StorePays(MonthContext(month)); }

    // Links every employee with a contract to the company, as the lists of the pay, the hours
    // and the loans want them.
    void LinkEmployees() const;

    db::Database &db;
    Shape shape;
    std::int64_t company = 0;
    std::vector<std::int64_t> types; // salaried, hourly, daily
    std::vector<Contract> contracts;
};

// Saves the pay in the state as the pay window does: its TeachersPay row with the earnings,
// deduction and absence rows, in one transaction. Returns the new PayId.
std::int64_t StorePay(db::Database &database, const pay::EngineContext &context,
                      const pay::PayState &state);

} // namespace synthetic
