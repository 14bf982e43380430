/*
 * Turns an earnings rule's amount table id into an amount for one employee at the working date.
 * Ids 1, 4 and 5 pick a salary-scale generation, which names both the TeachersMaster column that
 * holds the employee's step and the MKlim klimType to search; id 2 sums a family allowance from
 * the newest FamilyBonus row. The employee's own row is read on every call. Scale amounts and
 * allowance rows depend only on their keys and the working date, so they go through the run's memo
 * when one is given. Every missing piece yields 0 rather than an error.
 */
#include "pay/engine/scale_lookups.h"
#include "pay/engine/engine_values.h"

#include "common/money.h"
#include "pay/engine/run_lookups.h"

#include <algorithm>
#include <cmath>

namespace pay {

namespace {

struct ScaleGeneration {
    int tableId;
    const char *stepColumn; // the employee's step in this generation
    const char *klimType;
};

// Searched linearly by GenerationOf. Table id 2 is absent because SalaryScaleAmount handles it
// before any search.
constexpr ScaleGeneration kGenerations[] = {
    {1, "Mklim", "01"},
    {4, "MklimUnified", "02"},
    {5, "MklimUnifiedTwo", "03"},
};

// Returns a pointer into the static kGenerations array, so it stays valid for the program's life;
// null for an id with no generation.
const ScaleGeneration *GenerationOf(int tableId)
{
    for (const ScaleGeneration &generation : kGenerations) {
        if (generation.tableId == tableId)
            return &generation;
    }
    return nullptr;
}

// Tries two queries: first the working year's row whose month range covers the working month, then
// the fallback. Ties within either query go to the lowest Id.
double ScaleRowAmount(db::Database &database, const QString &step, const QString &category,
                      const QString &type, const QDate &workDate)
{
    const int year = workDate.year();
    const int month = workDate.month();
    db::Recordset row = database.Query(
        QStringLiteral("SELECT MKAmnt FROM MKlim WHERE Description = ? AND Category = ? AND "
                       "klimType = ? AND Year = ? AND MonthFrom <= ? AND MonthTo >= ? "
                       "ORDER BY Id LIMIT 1"),
        {step, category, type, year, month, month});
    // Example: working date March 2024 with rows only for 2022 (months 1–6 and 7–12) and 2023
    // (1–6). The first query finds nothing, so this one takes 2023's 1–6 row.
    if (row.Eof()) {
        // The newest year up to the working year, and in it the latest months.
        row = database.Query(
            QStringLiteral("SELECT MKAmnt FROM MKlim WHERE Description = ? AND Category = ? AND "
                           "klimType = ? AND Year <= ? ORDER BY Year DESC, MonthTo DESC, Id "
                           "LIMIT 1"),
            {step, category, type, year});
    }
    return row.Eof() ? 0 : ToDouble(row.Field(0));
}

// The step column is formatted into the statement text because a column name cannot be a bound
// parameter; its value comes only from kGenerations.
double ScaleAmount(db::Database &database, const EngineContext &context, std::int64_t masterId,
                   const ScaleGeneration &generation, RunLookups *lookups)
{
    db::Recordset employee = database.Query(
        QStringLiteral("SELECT %1 AS Step, mklimCategory FROM TeachersMaster WHERE ID = ?")
            .arg(QLatin1String(generation.stepColumn)),
        {Id(masterId)});
    if (employee.Eof())
        return 0;
    // Both are trimmed. A blank step or category returns 0 before MKlim is read.
    const QString step = employee.Field(QStringLiteral("Step")).toString().trimmed();
    const QString category = employee.Field(QStringLiteral("mklimCategory")).toString().trimmed();
    if (step.isEmpty() || category.isEmpty())
        return 0;

    const QString type = QLatin1String(generation.klimType);
    // The memo key holds step, category, klimType and working date, every input of ScaleRowAmount.
    // Employees at the same step and category therefore share one read per run.
    return LookUp(lookups, &RunLookups::scaleAmounts, {step, category, type, context.WorkDate},
                  [&] { return ScaleRowAmount(database, step, category, type, context.WorkDate); });
}

// True for exactly three statuses, compared whole. Any other or empty status earns no Condition0
// amount.
bool CountsSpouse(const QString &familyStatus)
{
    return familyStatus == QStringLiteral("Διαζευγμένος/η") ||
           familyStatus == QStringLiteral("Έγγαμος/η") || familyStatus == QStringLiteral("Χήρος/α");
}

// The family allowance amounts of the newest year up to `year`: Condition0 to Condition5.
std::optional<std::array<db::Value, 6>> ReadFamilyAllowances(db::Database &database, int year)
{
    db::Recordset amounts =
        database.Query(QStringLiteral("SELECT Condition0, Condition1, Condition2, Condition3, "
                                      "Condition4, Condition5 FROM FamilyBonus WHERE Year <= ? "
                                      "ORDER BY Year DESC LIMIT 1"),
                       {year});
    if (amounts.Eof())
        return std::nullopt;
    std::array<db::Value, 6> conditions;
    // Fields are taken by position, so Condition0 lands at index 0 and so on, in SELECT order.
    for (int n = 0; n < 6; ++n)
        conditions[std::size_t(n)] = amounts.Field(n);
    return conditions;
}

// A missing employee row does not return early; it counts as no status and no children. Only a
// missing FamilyBonus row returns 0 at once.
double FamilyAllowance(db::Database &database, const EngineContext &context, std::int64_t masterId,
                       RunLookups *lookups)
{
    db::Recordset employee = database.Query(
        QStringLiteral("SELECT FamilyStatus, Children FROM TeachersMaster WHERE ID = ?"),
        {Id(masterId)});
    const int year = context.WorkDate.year();
    const std::optional<std::array<db::Value, 6>> amounts =
        LookUp(lookups, &RunLookups::familyAllowances, year,
               [&] { return ReadFamilyAllowances(database, year); });
    if (!amounts)
        return 0;
    const auto condition = [&amounts](int n) { return ToDouble((*amounts)[std::size_t(n)]); };

    QString familyStatus;
    double children = 0;
    if (!employee.Eof()) {
        familyStatus = employee.Field(QStringLiteral("FamilyStatus")).toString().trimmed();
        children = ToDouble(employee.Field(QStringLiteral("Children")));
    }
    double amount = CountsSpouse(familyStatus) ? condition(0) : 0;
    // Children are floored, so 2.9 counts as 2. From the fifth child on, Condition5 repeats. A
    // spouse-counting status with 7 children gives Condition0 + Condition1 + Condition2 +
    // Condition3 + Condition4 + 3 × Condition5.
    for (int child = 1; child <= int(std::floor(children)); ++child)
        amount = ComputeDouble(amount, QStringLiteral("+"), condition(std::min(child, 5)));
    return amount;
}

} // namespace

double SalaryScaleAmount(db::Database &database, const EngineContext &context,
                         std::int64_t PayMasterId, int ScaleTableId, RunLookups *lookups)
{
    // Id 2 is checked first, then 1, 4 and 5 through GenerationOf; any other id gives 0.
    if (ScaleTableId == 2)
        return FamilyAllowance(database, context, PayMasterId, lookups);
    if (const ScaleGeneration *generation = GenerationOf(ScaleTableId))
        return ScaleAmount(database, context, PayMasterId, *generation, lookups);
    return 0;
}

} // namespace pay
