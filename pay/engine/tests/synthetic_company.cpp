/*
 * Writes a whole test school into the database: a company, three contract types, and
 * shape.contracts employees with one contract each. Each type has earnings rules tied to three
 * deduction rules and a contribution ceiling. Each contract gets its own amounts and school hours,
 * and hourly contracts also get a weekly timetable. The constructor fills `types` (indexed by Way)
 * and `contracts`, which AddTableItem and StorePays later walk. StorePays runs the engine per
 * contract and saves each result with StorePay. LinkEmployees builds its rows from the contracts,
 * so it belongs after construction. All random amounts come from one mt19937 seeded with
 * shape.seed.
 */
#include "synthetic_company.h"

#include "fixture_rows.h"
#include "pay/engine/compute_pay.h"
#include "pay/engine/run_lookups.h"

#include <array>
#include <random>

namespace synthetic {

namespace {

using fixturerows::Id;
using fixturerows::Insert;

// The months, sickness pay and the regular special terms, and the three bonus terms.
std::vector<int> EarningTerms()
{
    // Every pay-in and pay-out rule made below is linked to each of these 21 term ids. A term left
    // out of this list is linked to none of the company's rules.
    return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 22, 35, 36, 37, 38, 42};
}

// All rules and ceiling rows are dated from here, so any Shape year from 2020 on, such as the
// default 2024, falls after it.
const QDate kRulesFrom(2020, 1, 1);

// Adds one earnings rule of contract type `type`, looking up its SystemPayIn id by `code` inside
// the INSERT itself, then ties it to every term of EarningTerms. `valueAmnt` and `parser` are
// stored as given. `tableId` stays 0 except for the items AddTableItem adds.
std::int64_t AddPayInRule(db::Database &database, std::int64_t type, const char *code, int orderNo,
                          double valueAmnt, const char *parser, int tableId = 0)
{
    // Insert returns the new row id, which the term links below and every caller need. Expired is
    // 0 and SystemTableDef_Code a single space for every rule made here.
    const std::int64_t id = Insert(
        database,
        QStringLiteral("INSERT INTO RelationsPayIn (Relations_ID, SystemPayIn_ID, OrderNo, "
                       "ValidFrom, Expired, Parser, ValueAmnt, SystemTableDef_ID, "
                       "SystemTableDef_Code) VALUES (?, (SELECT ID FROM SystemPayIn WHERE Code = "
                       "?), ?, ?, 0, ?, ?, ?, ' ')"),
        {Id(type), QString::fromLatin1(code), orderNo, db::Value(kRulesFrom),
         QString::fromLatin1(parser), valueAmnt, tableId});
    // One link row per term, so each rule gets 21 RelationsPayInTerms rows.
    for (int term : EarningTerms())
        database.Execute(QStringLiteral("INSERT INTO RelationsPayInTerms (RelationsPayIn_ID, "
                                        "PayTerm_Id) VALUES (?, ?)"),
                         {Id(id), term});
    // AddType collects these ids in call order, so its payIns[0] is the first item it was given.
    return id;
}

// Adds one deduction rule with MasterPRC masterPrc and ClientPRC clientPrc. It links the rule to
// every term and to each earnings rule in `payIns` through RelationsPayInOut.
void AddPayOutRule(db::Database &database, std::int64_t type, const char *code, int orderNo,
                   double masterPrc, double clientPrc, const std::vector<std::int64_t> &payIns)
{
    const std::int64_t id = Insert(
        database,
        QStringLiteral("INSERT INTO RelationsPayOut (Relations_ID, SystemPayOut_ID, OrderNo, "
                       "MasterPRC, ClientPRC, ClientAmnt, FictitiousSalaryAmount, ValidFrom, "
                       "Expired) VALUES (?, (SELECT ID FROM SystemPayOut WHERE Code = ?), ?, ?, "
                       "?, 0, 0, ?, 0)"),
        {Id(type), QString::fromLatin1(code), orderNo, masterPrc, clientPrc,
         db::Value(kRulesFrom)});
    for (int term : EarningTerms())
        database.Execute(QStringLiteral("INSERT INTO RelationsPayOutTerms (RelationsPayOut_ID, "
                                        "PayTerm_Id) VALUES (?, ?)"),
                         {Id(id), term});
    // Only the pay-ins passed now are linked. An item added later by AddTableItem gets its links
    // from a query over the type's pay-outs instead.
    for (std::int64_t payIn : payIns)
        database.Execute(QStringLiteral("INSERT INTO RelationsPayInOut (RelationsPayIn_ID, "
                                        "RelationsPayOut_ID) VALUES (?, ?)"),
                         {Id(payIn), Id(id)});
}

// A contract type with its earnings rules (the first is "S01"), the main contribution, the
// withheld tax and the levy on all of them, and ceilings from 2020 on.
struct TypeRules {
    // The Relations row id of the contract type.
    std::int64_t type = 0;
    // The type's earnings rule ids in the order AddType received its items. The constructor gives
    // a contract's own amount only to payIns[0].
    std::vector<std::int64_t> payIns;
};

// Creates a contract type named `name` with one earnings rule per entry of `items`, each a code
// with its value amount and parser text, ordered as given. It then adds the three deduction rules,
// each linked to all those earnings rules, and one ceiling row. It returns the type id with the
// earnings rule ids.
TypeRules
AddType(db::Database &database, const QString &name,
        const std::vector<std::pair<const char *, std::pair<double, const char *>>> &items)
{
    TypeRules rules;
    rules.type =
        Insert(database, QStringLiteral("INSERT INTO Relations (Relation) VALUES (?)"), {name});
    // Order numbers start at 1 and rise by one per item, so AddTableItem's max(OrderNo) + 1 lands
    // after the last of them.
    int orderNo = 1;
    for (const auto &[code, value] : items)
        rules.payIns.push_back(
            AddPayInRule(database, rules.type, code, orderNo++, value.first, value.second));
    // Only F01 carries percentages; F21 and F06 get 0 and 0, with order numbers 2 and 3.
    AddPayOutRule(database, rules.type, "F01", 1, 22.29, 13.87, rules.payIns);
    AddPayOutRule(database, rules.type, "F21", 2, 0, 0, rules.payIns);
    AddPayOutRule(database, rules.type, "F06", 3, 0, 0, rules.payIns);
    // One ceiling row per type, dated kRulesFrom, with the two ceiling amounts filled and the New
    // and Const columns left at 0.
    database.Execute(QStringLiteral("INSERT INTO RelationsPayIKAAmnts (Relations_ID, MaxAmntIKA, "
                                    "MaxDailyAmntIKA, MaxAmntIKANew, MaxDailyAmntIKANew, "
                                    "ConstIKA, ConstIKAAmnt, ValidFrom) VALUES (?, 7126.94, "
                                    "285.08, 0, 0, 0, 0, ?)"),
                     {Id(rules.type), db::Value(kRulesFrom)});
    return rules;
}

// Contract n takes surname n % 8 and first name (n / 8) % 8, so a name pair repeats only every 64
// contracts. Both arrays must keep 8 entries for these indices.
const std::array<const char *, 8> kSurnames = {"Παπαδοπούλου", "Γεωργίου",     "Νικολάου",
                                               "Ιωάννου",      "Κωνσταντίνου", "Δημητρίου",
                                               "Αθανασίου",    "Βασιλείου"};
const std::array<const char *, 8> kNames = {"Ελένη", "Γιώργος", "Μαρία",      "Νίκος",
                                            "Σοφία", "Κώστας",  "Αικατερίνη", "Δημήτρης"};

} // namespace

SyntheticCompany::SyntheticCompany(db::Database &database, const Shape &companyShape)
    : db(database), shape(companyShape)
{
    // Every insert of the constructor runs inside this one transaction, committed after the last
    // contract.
    db::Transaction transaction(db);
    // CompanyType 2 and tax number 099999999 are repeated in Context, so every engine context
    // built later matches this row.
    company = Insert(db,
                     QStringLiteral("INSERT INTO Companies (Company, TaxNo, CompanyType) "
                                    "VALUES (?, ?, 2)"),
                     {QStringLiteral("Εκπαιδευτήρια Συνθετικά"), QStringLiteral("099999999")});

    // S01 holds each contract's own salary. S03 has no amount and parser text naming S01, and S05
    // carries 45. The hourly and daily types add one second item each, with 20 and 30.
    const TypeRules salaried =
        AddType(db, QStringLiteral("Εκπαιδευτικοί Μισθωτοί"),
                {{"S01", {0, " "}}, {"S03", {0, "S01/10"}}, {"S05", {45, " "}}});
    const TypeRules hourly = AddType(db, QStringLiteral("Εκπαιδευτικοί Ωρομίσθιοι"),
                                     {{"S01", {0, " "}}, {"S15", {20, " "}}});
    const TypeRules daily = AddType(db, QStringLiteral("Βοηθητικό Προσωπικό Ημερομίσθιο"),
                                    {{"S01", {0, " "}}, {"S16", {30, " "}}});
    // Indexed by int(Way): 0 salaried, 1 hourly, 2 daily. AddTableItem reads types[size_t(way)]
    // and relies on this order.
    types = {salaried.type, hourly.type, daily.type};

    std::mt19937 random(shape.seed);
    // Both bounds are inclusive. Every call draws from the one engine, so the order of draws below
    // fixes each amount, and adding or moving a draw shifts the amounts of every later contract.
    auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int n = 0; n < shape.contracts; ++n) {
        // Ways repeat in blocks of five: n % 5 of 0, 1 or 2 is salaried, 3 hourly, 4 daily. The
        // default 10 contracts give 6 salaried, 2 hourly and 2 daily.
        const int kind = n % 5;
        const Way way = kind < 3 ? Way::Salaried : kind == 3 ? Way::Hourly : Way::Daily;
        const TypeRules &rules = way == Way::Salaried ? salaried
                                 : way == Way::Hourly ? hourly
                                                      : daily;
        Contract contract;
        contract.way = way;
        contract.type = rules.type;
        // Master data is derived from n alone: birth year 1960 + n % 40, month 1 + n % 12, and day
        // 1 + n % 28 (at most 28, so valid in any month). Children are n % 4. The tax number is 1
        // followed by n padded to 8 digits, e.g. n = 7 gives 100000007.
        contract.master =
            Insert(db,
                   QStringLiteral("INSERT INTO TeachersMaster (SurName, Name, DateOfBirth, TaxNo, "
                                  "Children, ChildrenChecked, FamilyStatus, IsNewInsurance) "
                                  "VALUES (?, ?, ?, ?, ?, -1, ?, 0)"),
                   {QString::fromUtf8(kSurnames[std::size_t(n % 8)]),
                    QString::fromUtf8(kNames[std::size_t((n / 8) % 8)]),
                    db::Value(QDate(1960 + n % 40, 1 + n % 12, 1 + n % 28)),
                    QStringLiteral("1%1").arg(n, 8, 10, QLatin1Char('0')), n % 4,
                    n % 3 == 0 ? QStringLiteral("Άγαμος/η") : QStringLiteral("Έγγαμος/η")});

        const bool timetable = way == Way::Hourly;
        // The conditional draws a wage only for daily contracts, so the number of draws per
        // contract, and with it every later amount, depends on the way.
        const double dailyWage = way == Way::Daily ? between(40, 60) : 0;
        // RelationType is 2 for salaried, 0 for hourly and 1 for daily, while PayWay is int(way).
        // StartDate is 1 September of 2015 + n % 8. ExistTimeTable and GetDaysFromTimetable are
        // set only for hourly contracts, the ones that get timetable rows below.
        contract.id = Insert(
            db,
            QStringLiteral("INSERT INTO TeachersRelations (MasterId, CompanyId, RelationId, "
                           "RelationType, PayWay, StartDate, EnabledRelation, BasicRelation, "
                           "AverageAmnt, ExistTimeTable, GetDaysFromTimetable, HaveFMYDiscount, "
                           "ClientSupportAmnt) VALUES (?, ?, ?, ?, ?, ?, -1, -1, ?, ?, ?, -1, 0)"),
            {Id(contract.master), Id(company), Id(rules.type),
             way == Way::Salaried ? 2
             : way == Way::Hourly ? 0
                                  : 1,
             int(way), db::Value(QDate(2015 + n % 8, 9, 1)), dailyWage, db::YesNo(timetable),
             db::YesNo(timetable)});

        // The contract's own base salary: a month's salary, the rate of an hour or of a day.
        const double ownAmount = way == Way::Salaried ? 100.0 * between(11, 22)
                                 : way == Way::Hourly ? between(12, 20)
                                                      : dailyWage;
        // One TeachersRelationsPayIn row per item of the type. Only the first gets the contract's
        // own amount, e.g. a salaried draw of 15 gives 1500; the others get NewAmnt 0.
        for (std::size_t item = 0; item < rules.payIns.size(); ++item)
            db.Execute(QStringLiteral("INSERT INTO TeachersRelationsPayIn (TeachersRelations_ID, "
                                      "RelationsPayIn_ID, Inactive, NewAmnt, isWholeAmnt) "
                                      "VALUES (?, ?, 0, ?, 0)"),
                       {Id(contract.id), Id(rules.payIns[item]),
                        item == 0 ? db::Value(ownAmount) : db::Value(0.0)});

        // Drawn for every contract whatever its way, though only the hourly hours and timetable
        // use it.
        const double hoursPerDay = between(2, 5);
        // Hourly staff work five days of hoursPerDay, e.g. 3 a day gives 15 a week. The others
        // work 20 when n % 7 == 0, else 30.
        const double weekHours = way == Way::Hourly ? 5 * hoursPerDay : n % 7 == 0 ? 20 : 30;
        // Daily staff get 20 to 25 real days and the rest 25. The INSERT fixes obligation hours at
        // 30 and obligation days at 25 for all.
        const double realDays = way == Way::Daily ? between(20, 25) : 25;
        db.Execute(QStringLiteral("INSERT INTO TeachersRelationsSchools (TeachersRelations_Id, "
                                  "Schools_ID, ObligationHours, RealHours, ObligationDays, "
                                  "RealDays, Valid) VALUES (?, 0, 30, ?, 25, ?, -1)"),
                   {Id(contract.id), weekHours, realDays});
        if (timetable) {
            // Seven rows for one week: days 1 to 5 hold hoursPerDay at the hourly rate ownAmount,
            // and days 6 and 7 hold zero hours with type 0 and amount 0.
            for (int day = 1; day <= 7; ++day) {
                const double hours = day <= 5 ? hoursPerDay : 0;
                db.Execute(
                    QStringLiteral("INSERT INTO TeachersWorkingHours (TeacherRelationId, "
                                   "WorkingWeek, WorkingOrderNo, WorkingSumHours, WorkingTypeId0, "
                                   "WorkingHours0, WorkingAmnt0, WorkingHoursLiteral0, "
                                   "WorkingTypeId1, WorkingTypeId2, WorkingTypeId3, "
                                   "WorkingTypeId4) VALUES (?, 1, ?, ?, ?, ?, ?, ' ', 0, 0, 0, 0)"),
                    {Id(contract.id), day, hours, hours > 0 ? 1 : 0, hours,
                     hours > 0 ? ownAmount : 0.0});
            }
        }
        // Pushed after all its rows are written.
        contracts.push_back(contract);
    }
    transaction.Commit();
}

// Adds the new item in its own transaction; AddPayInRule's inserts join it.
std::int64_t SyntheticCompany::AddTableItem(Way way, const char *code, int tableId)
{
    db::Transaction transaction(db);
    const std::int64_t type = types[std::size_t(way)];
    // The constructor gave every type at least two items, so max(OrderNo) has a value and the new
    // item is ordered after them.
    const int orderNo = int(db.Scalar(QStringLiteral("SELECT max(OrderNo) + 1 FROM RelationsPayIn "
                                                     "WHERE Relations_ID = ?"),
                                      {Id(type)})
                                .toInt());
    // Value amount 0 and parser of a single space, with the table id stored on the rule.
    const std::int64_t rule = AddPayInRule(db, type, code, orderNo, 0, " ", tableId);
    // Links the item to every deduction rule of its type with one INSERT ... SELECT, matching the
    // links AddType made for the original items.
    db.Execute(QStringLiteral("INSERT INTO RelationsPayInOut (RelationsPayIn_ID, "
                              "RelationsPayOut_ID) SELECT ?, ID FROM RelationsPayOut "
                              "WHERE Relations_ID = ?"),
               {Id(rule), Id(type)});
    // Only contracts of `way` get a row for the item, each with NewAmnt 0.
    for (const Contract &contract : contracts) {
        if (contract.way == way)
            db.Execute(QStringLiteral("INSERT INTO TeachersRelationsPayIn (TeachersRelations_ID, "
                                      "RelationsPayIn_ID, Inactive, NewAmnt, isWholeAmnt) "
                                      "VALUES (?, ?, 0, 0, 0)"),
                       {Id(contract.id), Id(rule)});
    }
    transaction.Commit();
    return rule;
}

// Fills the fields the engine reads for this company, with user and station both 1. Work date and
// term are taken as given, so a bonus term can be computed at any date.
pay::EngineContext SyntheticCompany::Context(const QDate &workDate, int payTermId) const
{
    pay::EngineContext context;
    context.CurrentCompanyId = company;
    context.CurrentCompanyType = 2;
    context.CurrentPayTermId = payTermId;
    context.WorkDate = workDate;
    context.CurrentUserId = 1;
    context.StationCode = 1;
    context.CurrentCompanyTaxNo = QStringLiteral("099999999");
    return context;
}

// The term id is the month number and the work date the month's last day. For 2024 and month 2, 1
// February plus a month less a day gives 29 February.
pay::EngineContext SyntheticCompany::MonthContext(int month) const
{
    const QDate first(shape.year, month, 1);
    return Context(first.addMonths(1).addDays(-1), month);
}

void SyntheticCompany::LinkEmployees() const
{
    // DISTINCT leaves one row per employee and company even where an employee has several
    // contracts there.
    db.Execute(
        QStringLiteral("INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, "
                       "TeachersCompaniesCompanyId, TeachersCompaniesPaused) SELECT DISTINCT "
                       "MasterId, CompanyId, 0 FROM TeachersRelations WHERE CompanyId = ?"),
        {Id(company)});
}

// One RunLookups and one PayState serve every contract. Each engine is built over the same state,
// and StorePay saves what ComputePay left in it before the next contract starts. Contracts whose
// ComputePay is not ok are skipped and not counted.
int SyntheticCompany::StorePays(const pay::EngineContext &context)
{
    db::Transaction transaction(db);
    int stored = 0;
    pay::RunLookups lookups;
    pay::PayState state;
    // Batch mode: the worked examples show it caps the contribution base without raising a notice.
    state.PayBatchMode = true;
    for (const Contract &contract : contracts) {
        pay::PayEngine engine(db, context, state);
        // Every engine of the run is given the same lookups object.
        engine.lookups = &lookups;
        if (!pay::ComputePay(engine, contract.id).ok())
            continue;
        // Saved with the engine's own context rather than the argument.
        StorePay(db, engine.context, state);
        ++stored;
    }
    transaction.Commit();
    return stored;
}

std::int64_t StorePay(db::Database &database, const pay::EngineContext &context,
                      const pay::PayState &state)
{
    db::Transaction transaction(database);
    // The header row. PayAA is fixed at 1, PayForYear repeats PayCalcYear, BaseAmnt takes
    // PayAverageAmnt, and PayFMYIsGlobal comes from the context, not the state.
    const std::int64_t payId = Insert(
        database,
        QStringLiteral(
            "INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, PayTermId, PayAA, "
            "PayMonth, PayYear, PayForYear, PaySchools_ID, PayWTOTypeId, PayAbsentStartDate, "
            "PayAbsentEndDate, PayIkaDays, RemovedIkaDays, RemoveIkaDays, PayHours, "
            "PayObligationHours, PayObligationIKADays, PayDayAmnt, BaseAmnt, PayConstAmnt, "
            "PayTotalBaseAmnt, PayOutAmnt, PayCleanAmnt, PayMinusCleanAmnt, PayTotalAmnt, "
            "PayMinusIKA, PayClientSupportAmnt, PayLoanAmnt, PayFinalAmnt, IsNotPayed, "
            "IsPregnancy, PayIsSendToAPD, PayIsSendToFMY, PayIsSendToBNK, PayFMYIsGlobal) "
            "VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {Id(state.PayMasterId),
         Id(state.PayRelationId),
         context.CurrentPayTermId,
         state.PayCalcMonth,
         state.PayCalcYear,
         state.PayCalcYear,
         Id(state.PayDepartmentId),
         Id(state.PayWTOTypeId),
         db::Value(state.PaySuspendFrom),
         db::Value(state.PaySuspendTo),
         state.PayIkaDays,
         state.PayRemovedIkaDays,
         db::YesNo(state.PayRemoveIkaDays),
         state.PayWeeklyHours,
         state.PayObligationHours,
         state.PayObligationIKADays,
         state.PayDayAmnt,
         state.PayAverageAmnt,
         state.PayConstAmnt,
         state.PayTotalBaseAmnt,
         state.PayOutAmnt,
         state.PayCleanAmnt,
         state.PayMinusCleanAmnt,
         state.PayTotalAmnt,
         state.PayMinusIKA,
         state.PayClientSupportAmnt,
         state.PayLoanAmnt,
         state.PayFinalAmnt,
         db::YesNo(state.PayIsNotPayed),
         db::YesNo(state.PayIsPregnancy),
         db::YesNo(state.PaySentToAPD),
         db::YesNo(state.PaySentToFMY),
         db::YesNo(state.PaySentToBNK),
         db::YesNo(context.SysFMYIsGlobal)});

    // Earnings rows 0 to PayInLastRow, never past the grid; a PayInLastRow of -1 writes none.
    for (int row = 0; row <= state.PayInLastRow && row < pay::kPayInGridRows; ++row) {
        const pay::PayInGridLine &line = state.PayInGridLines[std::size_t(row)];
        database.Execute(QStringLiteral("INSERT INTO TeachersPayIn (TeachersPay_PayID, "
                                        "RelationsPayIn_ID, PayIn_ID, PayInAmnt, PayInComments) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {Id(payId), Id(line.RelationsPayInId), Id(line.TeachersRelationsPayInId),
                          line.Amount, line.Comment});
    }
    // The contribution lines, then the levy and tax lines that follow them.
    const int last = std::min(state.PayDeductionLastRow + 3, pay::kDeductionLines - 1);
    // Rows up to PayDeductionLastRow are always written. Up to three rows after it, still within
    // the table, are written only when they carry a RelationsPayOutId above 0; e.g. a last row of
    // 1 also checks rows 2 to 4.
    for (int row = 0; row <= last; ++row) {
        const pay::DeductionLine &line = state.DeductionLineTable[std::size_t(row)];
        if (row > state.PayDeductionLastRow && line.RelationsPayOutId <= 0)
            continue;
        database.Execute(QStringLiteral("INSERT INTO TeachersPayOut (TeachersPay_PayID, "
                                        "ClientPayOutAmnt, ClientPayOutPRC, ClientPayOutExtraAmnt, "
                                        "MasterPayOutAmnt, MasterPayOutPRC, RelationsPayOut_ID) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {Id(payId), line.EmployeeAmnt, line.ClientPRC, line.ExtraAmnt,
                          line.EmployerAmnt, line.MasterPRC, Id(line.RelationsPayOutId)});
    }
    // Starts at index 1, so entry 0 of PayLeaveDates is never written.
    for (std::size_t n = 1; n < state.PayLeaveDates.size(); ++n)
        database.Execute(
            QStringLiteral("INSERT INTO TeachersPayDates (PayId, AbsentDate) VALUES (?, ?)"),
            {Id(payId), state.PayLeaveDates[n]});
    transaction.Commit();
    return payId;
}

} // namespace synthetic
