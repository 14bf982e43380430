/*
 * Inserts the rows engine tests need (a company, a contract type, a contract, weekly timetable
 * rows and day-hour rows) and builds an EngineContext. Ids returned by one helper feed the next,
 * so the company and contract type come before the contract, and the contract before its hours.
 */
#include "engine_fixture.h"

namespace enginetest {

std::int64_t AddCompany(db::Database &database)
{
    return Insert(database,
                  QStringLiteral("INSERT INTO Companies (Company) VALUES ('Φροντιστήριο')"));
}

std::int64_t AddContractType(db::Database &database, const QString &name)
{
    return Insert(database, QStringLiteral("INSERT INTO Relations (Relation) VALUES (?)"), {name});
}

// The contract gets MasterId 0, PayWay 1, and -1 in ExistTimeTable and EnabledRelation; start and
// end are stored as given. Returns the new contract's id.
std::int64_t AddContract(db::Database &database, std::int64_t companyId, std::int64_t typeId,
                         const QDate &start, const QDate &end)
{
    return Insert(database,
                  QStringLiteral("INSERT INTO TeachersRelations (MasterId, CompanyId, RelationId, "
                                 "PayWay, StartDate, EndDate, ExistTimeTable, EnabledRelation) "
                                 "VALUES (0, ?, ?, 1, ?, ?, -1, -1)"),
                  {db::Value(static_cast<long long>(companyId)),
                   db::Value(static_cast<long long>(typeId)), db::Value(start), db::Value(end)});
}

// Writes seven rows per week, with order numbers 1 to 7. A day's type is stored only when the slot
// has both hours and a type, otherwise 0, and an empty literal is stored as a single space. The
// other four type columns are always 0.
void AddWeek(db::Database &database, std::int64_t relationId, int week,
             const std::array<Slot, 7> &days)
{
    for (int day = 0; day < 7; ++day) {
        const Slot &slot = days[std::size_t(day)];
        database.Execute(
            QStringLiteral("INSERT INTO TeachersWorkingHours (TeacherRelationId, WorkingWeek, "
                           "WorkingOrderNo, WorkingSumHours, WorkingTypeId0, WorkingHours0, "
                           "WorkingAmnt0, WorkingHoursLiteral0, WorkingTypeId1, WorkingTypeId2, "
                           "WorkingTypeId3, WorkingTypeId4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, "
                           "0, 0)"),
            {db::Value(static_cast<long long>(relationId)), week, day + 1, slot.hours,
             slot.hours > 0 && slot.type ? db::Value(*slot.type) : db::Value(0), slot.hours,
             slot.amount, slot.literal.isEmpty() ? QStringLiteral(" ") : slot.literal});
    }
}

// Unlike AddWeek, an absent type is stored as null and the literal is stored as given. The order
// number is the date's dayOfWeek, 1 for Monday to 7 for Sunday, and the week is always 1. Returns
// the new row's id.
std::int64_t AddDayHours(db::Database &database, std::int64_t relationId, const QDate &day,
                         const Slot &slot, int payTermId, bool changedByUser)
{
    return Insert(
        database,
        QStringLiteral("INSERT INTO TeachersPayHours (TeacherRelationId, PayDate, PayOrderNo, "
                       "PayWeek, PayChangeByUser, PayTypeId0, PayHours0, PayAmnt0, "
                       "PayHoursLiteral0, PayTypeId1, PayTypeId2, PayTypeId3, PayTypeId4, "
                       "PayMonth, PayYear, PayTermId) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, 0, 0, "
                       "0, 0, ?, ?, ?)"),
        {db::Value(static_cast<long long>(relationId)), db::Value(day), day.dayOfWeek(),
         db::YesNo(changedByUser), slot.type ? db::Value(*slot.type) : db::Value(), slot.hours,
         slot.amount, slot.literal, day.month(), day.year(), payTermId});
}

// Returns the first value of sql's result as an int, so sql should select a count.
int CountRows(db::Database &database, const QString &sql, const db::Params &params)
{
    return int(database.Scalar(sql, params).toInt());
}

// Gives Monday to Friday the same hours and amount and leaves the two weekend slots at their
// defaults.
std::array<Slot, 7> OfficeWeek(double hours, double amount)
{
    std::array<Slot, 7> week;
    for (int day = 0; day < 5; ++day)
        week[std::size_t(day)] = Slot{hours, amount};
    return week;
}

// Company, user and station are fixed at 1; only the work date and the term vary.
pay::EngineContext Context(const QDate &workDate, int payTermId)
{
    pay::EngineContext context;
    context.WorkDate = workDate;
    context.CurrentPayTermId = payTermId;
    context.CurrentCompanyId = 1;
    context.CurrentUserId = 1;
    context.StationCode = 1;
    return context;
}

} // namespace enginetest
