#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

namespace shell {

class WorkingContext;

// The company and pay period a window opened its record under. The window writes and deletes
// with these, never with what the working context says at the click.
struct HeldContext {
    std::int32_t companyId = 0;
    QString companyName;
    QString companyTaxNo;
    std::uint8_t companyType = 0;
    std::int16_t payTermId = 0;
    QString payTermName;
    QDate workDate;
};

// What of the held context a window's records are keyed by.
enum class HeldKey {
    Company,          // the company alone (people, contracts, departments, loans)
    CompanyAndPeriod, // the company, the pay term and the year and month of the date (pays)
};

HeldContext HoldContext(const WorkingContext &context);
// The working context held for the records of `companyId` (a window that shows another window's
// company): its name and tax number read from the company's row.
HeldContext HoldCompany(WorkingContext &context, std::int64_t companyId);

// Whether the working context still names what `held` holds for `key`.
bool StillHeld(const HeldContext &held, const WorkingContext &context, HeldKey key);

// The Greek words for a change of the context under a record: what the record was opened for
// and what is current now, of what differs ("… την περίοδο «2026/Δεκέμβριος» αλλά η τρέχουσα
// είναι «2026/Νοέμβριος»"). Empty while StillHeld.
QString HeldChangeText(const HeldContext &held, WorkingContext &context, HeldKey key);

} // namespace shell
