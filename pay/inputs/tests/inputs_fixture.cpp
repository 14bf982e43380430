/*
 * Seeds a test database with the rows that the hours and loans windows' tests need: an employee
 * linked to a company, hourly contracts with a wage, work types, loan movements and pays. It can
 * also make chosen inserts fail on purpose. Each helper runs one or two parameterised INSERT
 * statements and returns the id that Insert gives back, so later helpers can be chained on earlier
 * results. AddEmployee must come first, because contracts take its id and loans take its link.
 * SetHourlyWage also relies on a SystemPayIn row coded 'S01' being present.
 */
#include "inputs_fixture.h"

namespace inputstest {

Employee AddEmployee(db::Database &database, const QString &surName, const QString &regNo,
                     std::int64_t companyId)
{
    Employee employee;
    // The first name and father's name are fixed; only the surname and the registration number
    // vary between employees.
    employee.id = Insert(database,
                         QStringLiteral("INSERT INTO TeachersMaster (SurName, Name, FathersName, "
                                        "RegNo) VALUES (?, 'Μαρία', 'Νικόλαος', ?)"),
                         {surName, regNo});
    // The link row ties the employee to the company, and loans refer to this link id rather than
    // to the employee id.
    employee.link =
        Insert(database,
               QStringLiteral("INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, "
                              "TeachersCompaniesCompanyId) VALUES (?, ?)"),
               {fixturerows::Id(employee.id), fixturerows::Id(companyId)});
    return employee;
}

std::int64_t AddHourlyContract(db::Database &database, const Employee &employee,
                               std::int64_t typeId, const QDate &start, const QDate &end,
                               std::int64_t companyId)
{
    // PayWay, ExistTimeTable and EnabledRelation are fixed at 1, -1 and -1. The default empty end
    // date is passed through fixturerows::DateOrNull.
    return Insert(database,
                  QStringLiteral("INSERT INTO TeachersRelations (MasterId, CompanyId, RelationId, "
                                 "PayWay, StartDate, EndDate, ExistTimeTable, EnabledRelation) "
                                 "VALUES (?, ?, ?, 1, ?, ?, -1, -1)"),
                  {fixturerows::Id(employee.id), fixturerows::Id(companyId),
                   fixturerows::Id(typeId), db::Value(start), fixturerows::DateOrNull(end)});
}

void SetHourlyWage(db::Database &database, std::int64_t typeId, std::int64_t contractId,
                   double amount)
{
    // INSERT … SELECT copies the id of the SystemPayIn row coded 'S01' into a rule for the
    // contract type. Each call therefore adds another rule row for that type.
    const std::int64_t rule =
        Insert(database,
               QStringLiteral("INSERT INTO RelationsPayIn (Relations_ID, SystemPayIn_ID, OrderNo) "
                              "SELECT ?, ID, 1 FROM SystemPayIn WHERE Code = 'S01'"),
               {fixturerows::Id(typeId)});
    // The amount is stored against this contract and the rule just made, which gives the contract
    // its own S01 value.
    database.Execute(QStringLiteral("INSERT INTO TeachersRelationsPayIn (TeachersRelations_ID, "
                                    "RelationsPayIn_ID, NewAmnt) VALUES (?, ?, ?)"),
                     {fixturerows::Id(contractId), fixturerows::Id(rule), amount});
}

std::int64_t AddWorkType(db::Database &database, const QString &code, double amount)
{
    return Insert(
        database,
        QStringLiteral("INSERT INTO WorkTypes (WorkTypeCode, WorkTypeAmnt) VALUES (?, ?)"),
        {code, amount});
}

std::int64_t AddLoan(db::Database &database, std::int64_t link, const QDate &date,
                     const QString &description, double in, double out, std::int64_t payId)
{
    // A payId of 0 becomes an empty db::Value, so the movement refers to no pay. Stored() in the
    // tests reads such a row's pay back as 0.
    return Insert(database,
                  QStringLiteral("INSERT INTO TeachersLoans (LoanTeachersCompaniesId, LoanPayId, "
                                 "LoanDate, LoanDescription, LoanInAmnt, LoanOutAmnt) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  {fixturerows::Id(link), payId ? fixturerows::Id(payId) : db::Value(),
                   db::Value(date), description, in, out});
}

std::int64_t AddPay(db::Database &database, std::int64_t contractId)
{
    // Term 1, month 1 and year 2025 are fixed, and each call adds a separate pay row for the
    // contract.
    return Insert(database,
                  QStringLiteral("INSERT INTO TeachersPay (PayTeacherRelationId, PayTermId, "
                                 "PayMonth, PayYear) VALUES (?, 1, 1, 2025)"),
                  {fixturerows::Id(contractId)});
}

void FailInserts(db::Database &database, const QString &table, const QString &when)
{
    // A TEMP trigger lives only on this connection, so other connections can still insert. `when`
    // is pasted in as an SQL condition, so "1" aborts every insert into the table.
    database.Execute(QStringLiteral("CREATE TEMP TRIGGER fail_%1 BEFORE INSERT ON %1 "
                                    "WHEN %2 BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                         .arg(table, when));
}

} // namespace inputstest
