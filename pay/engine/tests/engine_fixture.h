#pragma once

#include "fixture_rows.h"
#include "pay/engine/engine_context.h"
#include "pay/engine/timetable.h"
#include "platform/db/database.h"
#include "testing/data_folder_fixture.h"

#include <QDate>
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <utility>

// Lets test messages and failed comparisons show texts.
inline std::ostream &operator<<(std::ostream &os, const QString &text)
{
    return os << text.toStdString();
}

namespace enginetest {

using fixturerows::Insert;

std::int64_t AddCompany(db::Database &database);
std::int64_t AddContractType(db::Database &database, const QString &name);
std::int64_t AddContract(db::Database &database, std::int64_t companyId, std::int64_t typeId,
                         const QDate &start, const QDate &end = {});

// One slot-0 entry of a timetable day; a day with no hours stays empty.
struct Slot {
    Slot(double hours = 0, double amount = 0, std::optional<int> type = 1, QString literal = {})
        : hours(hours), amount(amount), type(type), literal(std::move(literal))
    {
    }
    double hours;
    double amount;
    std::optional<int> type;
    QString literal;
};
// Seven timetable rows (Monday first) of one week of a contract.
void AddWeek(db::Database &database, std::int64_t relationId, int week,
             const std::array<Slot, 7> &days);
// A stored day-hours row with one slot.
std::int64_t AddDayHours(db::Database &database, std::int64_t relationId, const QDate &day,
                         const Slot &slot, int payTermId = 3, bool changedByUser = true);

int CountRows(db::Database &database, const QString &sql, const db::Params &params = {});

// Monday to Friday two hours at 10 an hour (work type 1), nothing at the weekend.
std::array<Slot, 7> OfficeWeek(double hours = 2, double amount = 10);

pay::EngineContext Context(const QDate &workDate, int payTermId = 3);

} // namespace enginetest
