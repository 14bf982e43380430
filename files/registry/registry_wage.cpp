/*
 * Works out the monthly wages that the registry exports report for a contract. Daily and hourly
 * contracts use a fixed formula on the hourly amount and the weekly hours. Other contracts go
 * through the payroll engine on a fresh pay state, which ContractPayState builds from the
 * contract's TeachersRelations row.
 */
#include "files/registry/registry_wage.h"

#include "common/money.h"
#include "files/registry/registry_values.h"
#include "pay/engine/contract_month_amount.h"
#include "pay/engine/pay_in_lines.h"
#include "pay/engine/pay_state.h"

namespace registry {

namespace {

using values::NumberOrZero;

// A pay state as the contract itself sets it: payment way, weekly hours, insurance days and
// timetable.
pay::PayState ContractPayState(db::Database &db, std::int64_t relationId, std::int64_t masterId)
{
    pay::PayState state;
    state.ResetPayState();
    state.PayRelationId = relationId;
    state.PayMasterId = masterId;
    auto contract = db.Query(QStringLiteral("SELECT PayWay, WeeklyHours, IKADays, ExistTimeTable "
                                            "FROM TeachersRelations WHERE Id = ?"),
                             {db::Value(static_cast<long long>(relationId))});
    // A missing contract row leaves the reset values in place, with only the two ids set.
    if (!contract.Eof()) {
        state.PayWayOfRelation = static_cast<int>(contract.Field(QStringLiteral("PayWay")).toInt());
        state.PayWeeklyHours = NumberOrZero(contract.Field(QStringLiteral("WeeklyHours")));
        state.PayIkaDays = NumberOrZero(contract.Field(QStringLiteral("IKADays")));
        state.PayExistTimetable = contract.Field(QStringLiteral("ExistTimeTable")).toBool();
    }
    return state;
}

} // namespace

double RegistryPayInSum(db::Database &db, const pay::EngineContext &context,
                        std::int64_t relationId, std::int64_t masterId)
{
    pay::PayState state = ContractPayState(db, relationId, masterId);
    // One engine and one pay state serve every earnings line of the contract. With no active lines
    // the sum stays 0.
    pay::PayEngine engine(db, context, state);
    db::Recordset lines = pay::ActivePayInLines(db, relationId);
    double sum = 0;
    for (; !lines.Eof(); lines.MoveNext()) {
        const double amount = pay::ComputePayInAmount(
            engine, false, false, lines.Field(QStringLiteral("Code")).toString(),
            lines.Field(QStringLiteral("RelationsPayIn_ID")).toInt(), relationId,
            context.TwoWeekTimetable, 0, 0, 0, -1, 0);
        sum = ComputeDouble(sum, QStringLiteral("+"), amount);
    }
    return sum;
}

double RegistryStaffListWage(db::Database &db, const pay::EngineContext &context,
                             std::int64_t relationId, std::int64_t masterId,
                             const db::Value &payWay, const db::Value &hourAmount,
                             const db::Value &weekHours, int month, int year, bool allItems)
{
    const int way = payWay.isNull() ? 0 : static_cast<int>(payWay.toInt());
    const double h = NumberOrZero(hourAmount);
    const double w = NumberOrZero(weekHours);
    // With H 10 and W 20, way 2 gives 10 × 86.6 = 866 and way 1 gives 10 × 83.32 = 833.2. A Null
    // way reads 0 and takes the engine route.
    if (way == 2)
        return h * (4.33 * w);
    if (way == 1)
        return h * (4.166 * w);

    pay::PayState state = ContractPayState(db, relationId, masterId);
    // Both factors are set to 1.0 on the fresh contract state before the salaried amount is
    // computed.
    state.PayHoursFactor = 1.0;
    state.PayDaysFactor = 1.0;
    return pay::SalariedMonthAmount(db, context, state, month, year, allItems);
}

double RegistryMonthlyWage(db::Database &db, const pay::EngineContext &context,
                           std::int64_t relationId, std::int64_t masterId, const db::Value &payWay,
                           const db::Value &hourAmount, const db::Value &weekHours)
{
    // The earnings sum is computed before the way is looked at, so the engine also runs for daily
    // and hourly contracts and its result is then dropped.
    const double sum = RegistryPayInSum(db, context, relationId, masterId);
    const double h = NumberOrZero(hourAmount);
    const double w = NumberOrZero(weekHours);
    switch (payWay.isNull() ? 0 : payWay.toInt()) {
    case 2:
        return h * (4.33 * w);
    case 1:
        return h * (4.166 * w);
    default:
        return sum;
    }
}

} // namespace registry
