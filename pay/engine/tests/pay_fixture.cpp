/*
 * Builds the test database for the pay engine tests and the helpers that add rows to it. The
 * constructor inserts the base rows in dependency order: company, employee, contract type, then a
 * contract that refers to all three. It then gives the contract one department row. The ids that
 * Insert returns are kept in public members; every later helper passes them back through Id() as
 * foreign keys. Tests then add rules, contract items and ceilings, or overwrite single columns,
 * before building an engine from Context().
 */
#include "pay_fixture.h"

#include "fixture_rows.h"

namespace paytest {

using fixturerows::DateOrNull;
using fixturerows::Id;
using fixturerows::Insert;

// Rule::terms defaults to this list, so AddRule writes one RelationsPayInTerms row for each of its
// 18 entries.
std::vector<int> RegularTerms()
{
    return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 22, 35, 36, 37, 38, 42};
}

// Only the code, order, amount and parser are set; validity from 2020-01-01, no end date, not
// expired, table 0 and all regular terms stay as in Rule's defaults.
Rule RuleFor(const char *code, int orderNo, double valueAmnt, const char *parser)
{
    Rule rule;
    rule.code = QString::fromUtf8(code);
    rule.orderNo = orderNo;
    rule.valueAmnt = valueAmnt;
    rule.parser = QString::fromUtf8(parser);
    return rule;
}

PayFixture::PayFixture()
{
    // Each insert below needs the ids returned by the ones before it, so the order cannot change.
    company = Insert(db(), QStringLiteral("INSERT INTO Companies (Company) VALUES (?)"),
                     {QStringLiteral("Εκπαιδευτήρια")});
    master = Insert(db(),
                    QStringLiteral("INSERT INTO TeachersMaster (SurName, Name, DateOfBirth, "
                                   "Children, FamilyStatus) VALUES (?, ?, ?, 2, ?)"),
                    {QStringLiteral("Παπαδοπούλου"), QStringLiteral("Ελένη"),
                     db::Value(QDate(1980, 4, 12)), QStringLiteral("Έγγαμος/η")});
    type = Insert(db(), QStringLiteral("INSERT INTO Relations (Relation) VALUES (?)"),
                  {QStringLiteral("ΙΚΑ - Εκπαιδευτικοί")});
    // ClientSupportAmnt 15 is the amount MonthlyPay expects as the subsidy.
    contract = Insert(db(),
                      QStringLiteral("INSERT INTO TeachersRelations (MasterId, CompanyId, "
                                     "RelationId, RelationType, PayWay, StartDate, "
                                     "EnabledRelation, AverageAmnt, ClientSupportAmnt) "
                                     "VALUES (?, ?, ?, 2, 0, ?, -1, 12.5, 15)"),
                      {Id(master), Id(company), Id(type), db::Value(QDate(2020, 9, 1))});
    // Obligation and real figures are equal, 20 hours and 25 days; MonthlyPay expects 25 insurance
    // days.
    SetDepartment(20, 20, 25, 25);
}

// Only these five fields are set; everything else keeps EngineContext's defaults, and callers such
// as MonthlyPay add further fields.
pay::EngineContext PayFixture::Context(const QDate &workDate, int payTermId) const
{
    pay::EngineContext context;
    context.CurrentCompanyId = company;
    context.CurrentPayTermId = payTermId;
    context.WorkDate = workDate;
    context.CurrentUserId = 1;
    context.StationCode = 1;
    return context;
}

std::int64_t PayFixture::AddRule(const Rule &rule)
{
    // SystemPayIn_ID is looked up by code inside the insert; in SQL, an unknown code makes the
    // subquery yield NULL rather than fail. SystemTableDef_Code is always a single blank.
    const std::int64_t id = Insert(
        db(),
        QStringLiteral("INSERT INTO RelationsPayIn (Relations_ID, SystemPayIn_ID, OrderNo, "
                       "ValidFrom, ValidTo, Expired, Parser, ValueAmnt, SystemTableDef_ID, "
                       "SystemTableDef_Code) VALUES (?, (SELECT ID FROM SystemPayIn WHERE Code = "
                       "?), ?, ?, ?, ?, ?, ?, ?, ' ')"),
        {Id(type), rule.code, rule.orderNo, DateOrNull(rule.validFrom), DateOrNull(rule.validTo),
         db::YesNo(rule.expired), rule.parser, rule.valueAmnt, rule.tableId});
    // The term rows need the rule's id, so they are written after the rule row.
    for (int term : rule.terms)
        db().Execute(QStringLiteral("INSERT INTO RelationsPayInTerms (RelationsPayIn_ID, "
                                    "PayTerm_Id) VALUES (?, ?)"),
                     {Id(id), term});
    return id;
}

std::int64_t PayFixture::AddItem(std::int64_t ruleId, const Item &item)
{
    // A newAmnt left empty is written as an empty db::Value, not 0; Item's default is 0.
    return Insert(db(),
                  QStringLiteral("INSERT INTO TeachersRelationsPayIn (TeachersRelations_ID, "
                                 "RelationsPayIn_ID, Inactive, NewAmnt, isWholeAmnt) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {Id(contract), Id(ruleId), db::YesNo(item.inactive),
                   item.newAmnt ? db::Value(*item.newAmnt) : db::Value(), db::YesNo(item.whole)});
}

std::int64_t PayFixture::AddRuleWithItem(const Rule &rule, const Item &item)
{
    // Only the rule id is returned; the item id is dropped.
    const std::int64_t ruleId = AddRule(rule);
    AddItem(ruleId, item);
    return ruleId;
}

std::int64_t PayFixture::AddCeilings(const QDate &from, const QDate &to, double monthly,
                                     double daily, double newMonthly, double newDaily)
{
    // ConstIKA and ConstIKAAmnt are always 0. An empty `to`, as MonthlyPay passes, goes through
    // DateOrNull like `from`.
    return Insert(
        db(),
        QStringLiteral("INSERT INTO RelationsPayIKAAmnts (Relations_ID, MaxAmntIKA, "
                       "MaxDailyAmntIKA, MaxAmntIKANew, MaxDailyAmntIKANew, ConstIKA, "
                       "ConstIKAAmnt, ValidFrom, ValidTo) VALUES (?, ?, ?, ?, ?, 0, 0, "
                       "?, ?)"),
        {Id(type), monthly, daily, newMonthly, newDaily, DateOrNull(from), DateOrNull(to)});
}

void PayFixture::SetDepartment(double obligationHours, double realHours, double obligationDays,
                               double realDays)
{
    // Deleting first keeps exactly one school row for the contract, so calling this again replaces
    // the hours and days instead of adding a second row.
    db().Execute(QStringLiteral("DELETE FROM TeachersRelationsSchools WHERE "
                                "TeachersRelations_Id = ?"),
                 {Id(contract)});
    db().Execute(QStringLiteral("INSERT INTO TeachersRelationsSchools (TeachersRelations_Id, "
                                "Schools_ID, ObligationHours, RealHours, ObligationDays, "
                                "RealDays, Valid) VALUES (?, 0, ?, ?, ?, ?, -1)"),
                 {Id(contract), obligationHours, realHours, obligationDays, realDays});
}

void PayFixture::SetContract(const QString &column, const db::Value &value)
{
    // The column name is spliced into the SQL text and only the value is bound, so `column` must
    // be a real TeachersRelations column given by the test.
    db().Execute(QStringLiteral("UPDATE TeachersRelations SET %1 = ? WHERE Id = ?").arg(column),
                 {value, Id(contract)});
}

void PayFixture::SetEmployee(const QString &column, const db::Value &value)
{
    // Like SetContract, but on the TeachersMaster row of the fixture's employee.
    db().Execute(QStringLiteral("UPDATE TeachersMaster SET %1 = ? WHERE Id = ?").arg(column),
                 {value, Id(master)});
}

} // namespace paytest
