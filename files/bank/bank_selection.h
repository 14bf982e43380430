#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// The pays of one bank file and the employees that may be chosen for it, as the bank tool's
// choices select them.
namespace bank {

// The bank tool's choices, as its lists hold them.
struct BankChoices {
    std::int64_t companyId = 0;
    QStringList categories;   // ticked categories, in list order
    std::int64_t payTerm = 0; // item data of the chosen pay term
    std::int64_t year = 0;
    int viewExtraPosition = 0;             // 0 "Ναι", 1 "Όχι"
    int payMonthPosition = 0;              // the display month; 0 or -1 for none
    std::vector<std::int64_t> employeeIds; // ticked employees, in list order
    int bankPosition = 0;                  // 0: no bank chosen
    std::int64_t bankCode = 0;
};

// The WHERE of a selection, beginning with "Where". `paysMode` adds the period, the subset and
// the department of the pays.
QString BankCondition(const BankChoices &choices, bool paysMode);

// The SELECT of the pays (`paysMode`) or of the employees' contracts, sorted by `orderPrefix`
// and the names. The condition goes to `condition` when given.
QString BuildBankSql(const BankChoices &choices, bool paysMode, const QString &orderPrefix,
                     QString *condition = nullptr);

struct BankEmployeeItem {
    std::int64_t employeeId = 0;
    QString text;
};

// One entry per employee of the contracts `sql` selects (BuildBankSql without pays): surname,
// name and registry number; namesakes are told apart by their tax number.
std::vector<BankEmployeeItem> BankEmployeeItems(db::Database &database, const QString &sql);

// True when the pays of `condition` (BankCondition's text) hold a row. It reads no more than
// that row, unsorted, and holds nothing afterwards.
bool AnyBankPays(db::Database &database, const QString &condition);

// A bank file pays each employee by the employee, yet the bank knows them by tax number too: a
// tax number that two employees of the pays of `condition` share is refused. The message names
// the first two in the file's order; none when every tax number belongs to one employee. It
// reads the tax numbers alone, not the file's selection.
std::optional<QString> SharedTaxNumberText(db::Database &database, const QString &condition);

// The create step's message when no pay is selected; a writer that finds none says it too.
QString NoBankPaysText();

} // namespace bank
