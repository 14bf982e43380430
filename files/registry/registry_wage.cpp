#include "files/registry/registry_wage.h"

#include "common/money.h"
#include "pay/engine/month_hours.h"
#include "pay/engine/pay_in_lines.h"
#include "pay/engine/pay_state.h"
#include "files/registry/registry_values.h"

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
    if (!contract.Eof()) {
        state.PayWayOfRelation = static_cast<int>(contract.Field(QStringLiteral("PayWay")).toInt());
        state.PayWeeklyHours = NumberOrZero(contract.Field(QStringLiteral("WeeklyHours")));
        state.PayIkaDays = NumberOrZero(contract.Field(QStringLiteral("IKADays")));
        state.PayExistTimetable = contract.Field(QStringLiteral("ExistTimeTable")).toBool();
    }
    return state;
}

// The contract's active pay items in the order the pay computes them.
db::Recordset ContractPayInLines(db::Database &db, std::int64_t relationId)
{
    return db.Query(
        QStringLiteral("SELECT DISTINCT SystemPayIn.Code, TeachersRelationsPayIn.RelationsPayIn_ID, "
                       "RelationsPayIn.Expired, RelationsPayIn.OrderNo "
                       "FROM (TeachersRelationsPayIn INNER JOIN RelationsPayIn "
                       "ON TeachersRelationsPayIn.RelationsPayIn_ID = RelationsPayIn.ID) "
                       "INNER JOIN SystemPayIn ON RelationsPayIn.SystemPayIn_ID = SystemPayIn.ID "
                       "WHERE TeachersRelationsPayIn.TeachersRelations_ID = ? "
                       "AND TeachersRelationsPayIn.Inactive = 0 "
                       "AND TeachersRelationsPayIn.Expired = 0 "
                       "ORDER BY RelationsPayIn.Expired DESC, RelationsPayIn.OrderNo, "
                       "TeachersRelationsPayIn.RelationsPayIn_ID"),
        {db::Value(static_cast<long long>(relationId))});
}

} // namespace

double RegistryPayInSum(db::Database &db, const pay::EngineContext &context,
                        std::int64_t relationId, std::int64_t masterId)
{
    pay::PayState state = ContractPayState(db, relationId, masterId);
    pay::PayEngine engine(db, context, state);
    db::Recordset lines = ContractPayInLines(db, relationId);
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
    if (way == 2)
        return h * (4.33 * w);
    if (way == 1)
        return h * (4.166 * w);

    pay::PayState state = ContractPayState(db, relationId, masterId);
    state.PayHoursFactor = 1.0;
    state.PayDaysFactor = 1.0;
    auto schools = db.Query(
        QStringLiteral("SELECT avg(ObligationHours) AS sObligationHours, sum(RealHours) AS "
                       "sRealHours, sum(ObligationDays) AS sObligationDays, sum(RealDays) AS "
                       "sRealDays FROM TeachersRelationsSchools "
                       "WHERE TeachersRelations_Id = ? AND Valid <> 0"),
        {db::Value(static_cast<long long>(relationId))});
    // A contract without valid school rows keeps whole ratios.
    const bool hasRows =
        !schools.Eof() && !schools.Field(QStringLiteral("sObligationHours")).isNull();
    pay::ReadObligationHours(context, state, hasRows ? &schools : nullptr, true);
    pay::PayEngine engine(db, context, state);
    const auto amount = [&](const QString &code) {
        return pay::ComputePayInAmount(engine, false, true, code, 0, relationId,
                                       context.TwoWeekTimetable, month, year, 0, -1, 0);
    };
    if (!allItems)
        return amount(QStringLiteral("S01"));
    db::Recordset lines = ContractPayInLines(db, relationId);
    double sum = 0;
    for (; !lines.Eof(); lines.MoveNext())
        sum = ComputeDouble(sum, QStringLiteral("+"),
                            amount(lines.Field(QStringLiteral("Code")).toString()));
    return sum;
}

double RegistryMonthlyWage(db::Database &db, const pay::EngineContext &context,
                           std::int64_t relationId, std::int64_t masterId, const db::Value &payWay,
                           const db::Value &hourAmount, const db::Value &weekHours)
{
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
