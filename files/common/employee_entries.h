#pragma once

#include "platform/db/database.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <cstdint>
#include <vector>

namespace filetools {

// One employee of a tool's employee list.
struct EmployeeEntry {
    QString text;
    std::int64_t employeeId = 0;
};

// The entries of a tool's employee list, once each: "surname name (registry number)", and where
// two read the same, each followed by its tax number, so that a namesake can still be chosen.
class EmployeeEntries {
public:
    bool Has(std::int64_t employeeId) const { return seen_.contains(employeeId); }
    // The employee of the row (its SurName, Name, RegNo and TaxNo).
    void Add(const db::Recordset &row, std::int64_t employeeId);
    // The entries in the order added, namesakes told apart.
    std::vector<EmployeeEntry> Take();

private:
    QSet<std::int64_t> seen_;
    std::vector<EmployeeEntry> entries_;
    std::vector<QString> taxNumbers_;
    QHash<QString, int> uses_;
};

} // namespace filetools
