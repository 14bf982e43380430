#include "pay/engine/scale_lookups.h"
#include "pay/engine/engine_values.h"

#include "common/money.h"

#include <algorithm>
#include <cmath>

namespace pay {

namespace {

struct ScaleGeneration {
    int tableId;
    const char *stepColumn; // the employee's step in this generation
    const char *klimType;
};

constexpr ScaleGeneration kGenerations[] = {
    {1, "Mklim", "01"},
    {4, "MklimUnified", "02"},
    {5, "MklimUnifiedTwo", "03"},
};

const ScaleGeneration *GenerationOf(int tableId)
{
    for (const ScaleGeneration &generation : kGenerations) {
        if (generation.tableId == tableId)
            return &generation;
    }
    return nullptr;
}

double ScaleAmount(db::Database &database, const EngineContext &context, std::int64_t masterId,
                   const ScaleGeneration &generation)
{
    db::Recordset employee = database.Query(
        QStringLiteral("SELECT %1 AS Step, mklimCategory FROM TeachersMaster WHERE ID = ?")
            .arg(QLatin1String(generation.stepColumn)),
        {Id(masterId)});
    if (employee.Eof())
        return 0;
    const QString step = employee.Field(QStringLiteral("Step")).toString().trimmed();
    const QString category = employee.Field(QStringLiteral("mklimCategory")).toString().trimmed();
    if (step.isEmpty() || category.isEmpty())
        return 0;

    const int year = context.WorkDate.year();
    const int month = context.WorkDate.month();
    const QString type = QLatin1String(generation.klimType);
    db::Recordset row = database.Query(
        QStringLiteral("SELECT MKAmnt FROM MKlim WHERE Description = ? AND Category = ? AND "
                       "klimType = ? AND Year = ? AND MonthFrom <= ? AND MonthTo >= ? "
                       "ORDER BY Id LIMIT 1"),
        {step, category, type, year, month, month});
    if (row.Eof()) {
        // The newest year up to the working year, and in it the latest months.
        row = database.Query(
            QStringLiteral("SELECT MKAmnt FROM MKlim WHERE Description = ? AND Category = ? AND "
                           "klimType = ? AND Year <= ? ORDER BY Year DESC, MonthTo DESC, Id "
                           "LIMIT 1"),
            {step, category, type, year});
    }
    return row.Eof() ? 0 : ToDouble(row.Field(QStringLiteral("MKAmnt")));
}

bool CountsSpouse(const QString &familyStatus)
{
    return familyStatus == QStringLiteral("Διαζευγμένος/η") ||
           familyStatus == QStringLiteral("Έγγαμος/η") || familyStatus == QStringLiteral("Χήρος/α");
}

double FamilyAllowance(db::Database &database, const EngineContext &context, std::int64_t masterId)
{
    db::Recordset employee = database.Query(
        QStringLiteral("SELECT FamilyStatus, Children FROM TeachersMaster WHERE ID = ?"),
        {Id(masterId)});
    db::Recordset amounts = database.Query(
        QStringLiteral("SELECT * FROM FamilyBonus WHERE Year <= ? ORDER BY Year DESC LIMIT 1"),
        {context.WorkDate.year()});
    if (amounts.Eof())
        return 0;
    const auto condition = [&amounts](int n) {
        return ToDouble(amounts.Field(QStringLiteral("Condition") + QString::number(n)));
    };

    QString familyStatus;
    double children = 0;
    if (!employee.Eof()) {
        familyStatus = employee.Field(QStringLiteral("FamilyStatus")).toString().trimmed();
        children = ToDouble(employee.Field(QStringLiteral("Children")));
    }
    double amount = CountsSpouse(familyStatus) ? condition(0) : 0;
    for (int child = 1; child <= int(std::floor(children)); ++child)
        amount = ComputeDouble(amount, QStringLiteral("+"), condition(std::min(child, 5)));
    return amount;
}

} // namespace

double SalaryScaleAmount(db::Database &database, const EngineContext &context,
                         std::int64_t PayMasterId, int ScaleTableId)
{
    if (ScaleTableId == 2)
        return FamilyAllowance(database, context, PayMasterId);
    if (const ScaleGeneration *generation = GenerationOf(ScaleTableId))
        return ScaleAmount(database, context, PayMasterId, *generation);
    return 0;
}

} // namespace pay
