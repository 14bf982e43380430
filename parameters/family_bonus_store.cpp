/*
 * Reads and writes the FamilyBonus row of one year, six amounts keyed by Year. Saving looks for
 * the year's row and then updates it or inserts it, both inside one transaction.
 */
#include "parameters/family_bonus_store.h"

#include "common/money.h"

namespace parameters {

std::optional<FamilyBonusAmounts> LoadFamilyBonus(db::Database &database, int year)
{
    db::Recordset rs = database.Query(
        QStringLiteral("SELECT Condition0, Condition1, Condition2, Condition3, Condition4, "
                       "Condition5 FROM FamilyBonus WHERE Year = ?"),
        {year});
    if (rs.Eof())
        return std::nullopt;
    FamilyBonusAmounts amounts{};
    // Fields are read by position, 0 to 5 in the order of the SELECT, into the matching array
    // slots.
    for (int i = 0; i < int(amounts.size()); ++i)
        amounts[std::size_t(i)] = ToDouble(rs.Field(i));
    return amounts;
}

void SaveFamilyBonus(db::Database &database, int year, const FamilyBonusAmounts &amounts)
{
    db::Params values;
    for (const double amount : amounts)
        values.push_back(amount);
    // The year is pushed last, matching the final placeholder in both the UPDATE and the INSERT.
    values.push_back(year);
    db::Transaction transaction(database);
    const bool stored =
        !database.Query(QStringLiteral("SELECT Year FROM FamilyBonus WHERE Year = ?"), {year})
             .Eof();
    if (stored)
        database.Execute(QStringLiteral("UPDATE FamilyBonus SET Condition0 = ?, Condition1 = ?, "
                                        "Condition2 = ?, Condition3 = ?, Condition4 = ?, "
                                        "Condition5 = ? WHERE Year = ?"),
                         values);
    else
        database.Execute(QStringLiteral("INSERT INTO FamilyBonus (Condition0, Condition1, "
                                        "Condition2, Condition3, Condition4, Condition5, Year) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         values);
    transaction.Commit();
}

} // namespace parameters
