/*
 * Builds the entries of an employee list from database rows and, on Take, tells apart entries
 * whose text is the same. Add records the id in the set that Has reads and appends the entry's
 * text and tax number at matching indexes. Take then appends the tax number to each repeated text,
 * returns the entries in the order added and empties every container. Add does not skip an id
 * already seen; Has is there for the caller to check first.
 */
#include "files/common/employee_entries.h"

#include "common/texts.h"

namespace filetools {

namespace {

QString TrimmedText(const db::Recordset &row, const char *name)
{
    const db::Value value = row.Field(QLatin1String(name));
    // A null field gives an empty string; any other value is trimmed of surrounding whitespace.
    return value.isNull() ? QString() : value.toString().trimmed();
}

} // namespace

void EmployeeEntries::Add(const db::Recordset &row, std::int64_t employeeId)
{
    seen_.insert(employeeId);
    const QString regNo = TrimmedText(row, "RegNo");
    // The parentheses are added only when RegNo is non-empty after trimming; for example, RegNo "
    // 12 " becomes "(12)".
    const QString text = JoinNonEmpty(
        QStringLiteral(" "),
        {row.Field(QStringLiteral("SurName")), row.Field(QStringLiteral("Name")),
         db::Value(regNo.isEmpty() ? QString()
                                   : QStringLiteral("(") + regNo + QStringLiteral(")"))});
    entries_.push_back({text, employeeId});
    // Kept at the same index as the entry, so that Take can find an entry's tax number by
    // position.
    taxNumbers_.push_back(TrimmedText(row, "TaxNo"));
    ++uses_[text];
}

std::vector<EmployeeEntry> EmployeeEntries::Take()
{
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (uses_.value(entries_[i].text) > 1)
            entries_[i].text += QStringLiteral(" - ΑΦΜ: ") + taxNumbers_[i];
    std::vector<EmployeeEntry> taken;
    taken.swap(entries_);
    seen_.clear();
    taxNumbers_.clear();
    uses_.clear();
    return taken;
}

} // namespace filetools
