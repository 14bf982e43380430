/*
 * Works out a salaried contract's earnings for a month without storing a pay. It reads the
 * contract's valid department sums into the state's obligation hours and builds a temporary
 * PayEngine over that same state. It then asks ComputePayInAmount for each pay-in code: either S01
 * alone, or every active item that ActivePayInLines lists. The results are added with
 * ComputeDouble.
 */
#include "pay/engine/contract_month_amount.h"

#include "common/money.h"
#include "pay/engine/month_hours.h"
#include "pay/engine/pay_in_lines.h"
#include "pay/engine/pay_state.h"

namespace pay {

db::Recordset ActivePayInLines(db::Database &database, std::int64_t relationId)
{
    // Only links that are neither inactive nor expired count. DISTINCT drops repeated code and id
    // rows. The ordering puts expired RelationsPayIn items first, then sorts by OrderNo and id, so
    // the items are always added in the same sequence.
    return database.Query(
        QStringLiteral(
            "SELECT DISTINCT SystemPayIn.Code, TeachersRelationsPayIn.RelationsPayIn_ID, "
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

double SalariedMonthAmount(db::Database &database, const EngineContext &context, PayState &state,
                           int month, int year, bool allItems)
{
    const std::int64_t relationId = state.PayRelationId;
    // ObligationHours is averaged across the valid departments, while real hours and both day
    // columns are summed.
    const db::Recordset sums = database.Query(
        QStringLiteral("SELECT avg(ObligationHours) AS sObligationHours, sum(RealHours) AS "
                       "sRealHours, sum(ObligationDays) AS sObligationDays, sum(RealDays) AS "
                       "sRealDays FROM TeachersRelationsSchools "
                       "WHERE TeachersRelations_Id = ? AND Valid <> 0"),
        {db::Value(static_cast<long long>(relationId))});
    // Sums over no valid department come back as one row of Nulls: the same as no row.
    const bool hasRows = !sums.Eof() && !sums.Field(QStringLiteral("sObligationHours")).isNull();
    // The obligation hours go into the state first; the engine built next works over this same
    // state object.
    ReadObligationHours(context, state, hasRows ? &sums : nullptr, true);
    PayEngine engine(database, context, state);
    const auto amount = [&](const QString &code) {
        return ComputePayInAmount(engine, false, true, code, 0, relationId,
                                  context.TwoWeekTimetable, month, year, 0, -1, 0);
    };
    if (!allItems)
        return amount(QStringLiteral("S01"));
    db::Recordset lines = ActivePayInLines(database, relationId);
    // Each code's amount is added through ComputeDouble with "+"; a contract with no active items
    // gives 0.
    double sum = 0;
    for (; !lines.Eof(); lines.MoveNext())
        sum = ComputeDouble(sum, QStringLiteral("+"),
                            amount(lines.Field(QStringLiteral("Code")).toString()));
    return sum;
}

} // namespace pay
