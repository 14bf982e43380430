/*
 * Builds a school for pay-run tests on top of a synthetic company of sixty contracts. It names and
 * fills in the company, adds three departments and three company bank accounts, then gives each
 * employee a tax number, a social-security number and an IBAN, each with valid check digits. After
 * that it writes the special cases at the contract positions `School` names: extra departments,
 * loans, a salary above the ceiling, a leaving date and a start date, placeholder tax numbers, an
 * apostrophe in a name, two extra deduction rules and subsidies. Every write after the company's
 * construction goes through one transaction, committed just before the `School` with its ids and
 * positions is returned.
 */
#include "month_school.h"

#include <QDate>

namespace monthschool {

namespace {

// Ids are bound as `long long` values, so every id parameter passes through here.
db::Value Key(std::int64_t id)
{
    return db::Value(static_cast<long long>(id));
}

// Returns the id of the row this statement inserted, read right after it runs so that no other
// insert comes between.
std::int64_t Insert(db::Database &database, const QString &sql, const db::Params &params = {})
{
    database.Execute(sql, params);
    return database.LastInsertId();
}

// The remainder of a long decimal number by 97, digit by digit.
int Mod97(const QString &digits)
{
    // Taking the remainder after each digit keeps the value below 970, so strings of any length
    // fit in an int. Example: "12345" gives 1, 12, 26, 70, 26, and 12345 mod 97 is 26.
    int remainder = 0;
    for (const QChar digit : digits)
        remainder = (remainder * 10 + digit.digitValue()) % 97;
    return remainder;
}

void SetContract(db::Database &database, const synthetic::Contract &contract, const char *column,
                 const db::Value &value)
{
    // The column name is spliced into the SQL text, so callers pass only fixed column names. The
    // value is bound, and the row is the contract's own row.
    database.Execute(QStringLiteral("UPDATE TeachersRelations SET %1 = ? WHERE Id = ?")
                         .arg(QString::fromLatin1(column)),
                     {value, Key(contract.id)});
}

void SetEmployee(db::Database &database, const synthetic::Contract &contract, const char *column,
                 const db::Value &value)
{
    // Same as `SetContract`, but on the employee's row, found by the contract's `master` id.
    database.Execute(QStringLiteral("UPDATE TeachersMaster SET %1 = ? WHERE Id = ?")
                         .arg(QString::fromLatin1(column)),
                     {value, Key(contract.master)});
}

void AddLoan(db::Database &database, const School &school, int position, double amount)
{
    // The loan hangs on the employee's link to this company, which the subquery finds. Build calls
    // this only after `LinkEmployees` and the department setup.
    database.Execute(
        QStringLiteral("INSERT INTO TeachersLoans (LoanTeachersCompaniesId, "
                       "LoanDate, LoanDescription, LoanInAmnt, LoanOutAmnt) VALUES "
                       "((SELECT TeachersCompaniesId FROM TeachersCompanies WHERE "
                       "TeachersCompaniesMasterId = ? AND "
                       "TeachersCompaniesCompanyId = ?), '2024-02-12', "
                       "'Προκαταβολή', ?, 0)"),
        {Key(school.contracts[std::size_t(position)].master), Key(school.company), amount});
}

// The contract works in the first `count` departments, the first with its own hours.
void SetDepartments(db::Database &database, const School &school, int position, int count)
{
    const synthetic::Contract &contract = school.contracts[std::size_t(position)];
    // The loop starts at 1 because department 0 already holds every contract's existing row (Build
    // moves all rows there). For count 3, it adds department 1 with 6 real hours and department 2
    // with 12. The count must not exceed the three departments.
    for (int n = 1; n < count; ++n)
        database.Execute(QStringLiteral("INSERT INTO TeachersRelationsSchools "
                                        "(TeachersRelations_Id, Schools_ID, ObligationHours, "
                                        "RealHours, ObligationDays, RealDays, Valid) VALUES (?, "
                                        "?, 30, ?, 25, 25, -1)"),
                         {Key(contract.id), Key(school.departments[std::size_t(n)]), 6.0 * n});
}

// A deduction rule of `code` on a contract type, from the same earnings and terms as the type's
// first contribution.
void AddDeductionRule(db::Database &database, std::int64_t type, const char *code, int orderNo,
                      double employerPercent, double employeePercent)
{
    // The rule is inserted first so its id can take the terms and earnings links copied below.
    const std::int64_t rule = Insert(
        database,
        QStringLiteral("INSERT INTO RelationsPayOut (Relations_ID, SystemPayOut_ID, OrderNo, "
                       "MasterPRC, ClientPRC, ClientAmnt, FictitiousSalaryAmount, ValidFrom, "
                       "Expired) VALUES (?, (SELECT ID FROM SystemPayOut WHERE Code = ?), ?, "
                       "?, ?, 0, 0, '2020-01-01', 0)"),
        {Key(type), QString::fromLatin1(code), orderNo, employerPercent, employeePercent});
    // Copies the pay terms of the type's rule with OrderNo 1 onto the new rule.
    database.Execute(QStringLiteral("INSERT INTO RelationsPayOutTerms (RelationsPayOut_ID, "
                                    "PayTerm_Id) SELECT ?, PayTerm_Id FROM RelationsPayOutTerms "
                                    "WHERE RelationsPayOut_ID = (SELECT ID FROM RelationsPayOut "
                                    "WHERE Relations_ID = ? AND OrderNo = 1)"),
                     {Key(rule), Key(type)});
    // Copies which earnings feed the OrderNo 1 rule, so the new rule is computed on the same
    // earnings.
    database.Execute(QStringLiteral("INSERT INTO RelationsPayInOut (RelationsPayIn_ID, "
                                    "RelationsPayOut_ID) SELECT RelationsPayIn_ID, ? FROM "
                                    "RelationsPayInOut WHERE RelationsPayOut_ID = (SELECT ID FROM "
                                    "RelationsPayOut WHERE Relations_ID = ? AND OrderNo = 1)"),
                     {Key(rule), Key(type)});
}

// The three digits an IBAN gives the bank of the program's code.
int BankOfIban(int bankCode)
{
    // Piraeus gives 17 and Alpha gives 14. Every other code, National included, gives 11.
    return bankCode == kPiraeus ? 17 : bankCode == kAlpha ? 14 : 11;
}

// A social-security number of the first of January 1980 with a valid check digit (Luhn).
QString Amka(int serial)
{
    // Ten digits: "010180" and the serial padded to four digits.
    const QString digits =
        QStringLiteral("010180") + QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
    int sum = 0;
    // Luhn, counted from the rightmost digit: digits at even offsets are doubled, minus 9 above 9.
    // For serial 0, "0101800000" sums to 12, so the check digit is 8.
    for (int n = 0; n < digits.size(); ++n) {
        int digit = digits.at(digits.size() - 1 - n).digitValue();
        if (n % 2 == 0)
            digit = digit * 2 > 9 ? digit * 2 - 9 : digit * 2;
        sum += digit;
    }
    // The outer % 10 turns a sum that is a multiple of 10 into check digit 0 rather than 10.
    return digits + QString::number((10 - sum % 10) % 10);
}

} // namespace

QString TaxNumber(int eightDigits)
{
    // The eight digits are weighted 256 down to 2. Then sum % 11 % 10 turns a remainder of 10 into
    // 0. Example: 10000000 sums to 256, 256 % 11 is 3, giving "100000003".
    const QString digits = QStringLiteral("%1").arg(eightDigits, 8, 10, QLatin1Char('0'));
    int sum = 0;
    for (int n = 0; n < 8; ++n)
        sum += digits.at(n).digitValue() << (8 - n);
    return digits + QString::number(sum % 11 % 10);
}

QString Iban(int bankCode, int account)
{
    // A 23-digit BBAN: three bank digits, "0125", and the account padded to sixteen digits.
    const QString bban = QStringLiteral("%1").arg(bankCode, 3, 10, QLatin1Char('0')) +
                         QStringLiteral("0125") +
                         QStringLiteral("%1").arg(account, 16, 10, QLatin1Char('0'));
    // "GR" is 16 27; the check digits make the number 1 modulo 97.
    const int check = 98 - Mod97(bban + QStringLiteral("162700"));
    // Mod97 lies in 0..96, so the check lies in 2..98, padded to two digits.
    return QStringLiteral("GR%1").arg(check, 2, 10, QLatin1Char('0')) + bban;
}

School Build(db::Database &database)
{
    // The company and its contracts are written here, before the transaction below opens.
    synthetic::SyntheticCompany company(database, synthetic::Shape{60, kYear, 2405});
    School school;
    school.company = company.company;
    school.contracts = company.contracts;

    // Everything up to `Commit` is written as one transaction.
    db::Transaction transaction(database);
    database.Execute(
        QStringLiteral("UPDATE Companies SET Company = 'Εκπαιδευτήρια «Ο Ήλιος»', "
                       "TaxNo = '094014201', TEAXNo = '12345', IKANo = '0123456', Job = 'Ιδιωτικό "
                       "Σχολείο', CompanyIKAArea = 'Αθήνα', CompanyIKAAddress = "
                       "'Πανεπιστημίου', CompanyIKAAddrNumber = '10', "
                       "CompanyIKAZipCode = '10671', CompanyIKACode = '125', "
                       "CompanyIKADescription = 'Αθηνών' WHERE Id = ?"),
        {Key(school.company)});
    // Called before the loans, whose subquery needs the employees linked to the company.
    company.LinkEmployees();
    // SchoolAA numbers the departments 1, 2, 3 in insertion order.
    for (const char *name : {"Νηπιαγωγείο", "Δημοτικό", "Γυμνάσιο"})
        school.departments.push_back(Insert(
            database,
            QStringLiteral("INSERT INTO Schools (SchoolDescription, SchoolAA, Companies_ID) "
                           "VALUES (?, ?, ?)"),
            {QString::fromUtf8(name), int(school.departments.size()) + 1, Key(school.company)}));
    // With no WHERE, every existing department row moves to the first department, which
    // `SetDepartments` relies on.
    database.Execute(QStringLiteral("UPDATE TeachersRelationsSchools SET Schools_ID = ?"),
                     {Key(school.departments[0])});
    // One company account per bank, with account numbers 1 to 3.
    for (const auto &[code, account] :
         {std::pair{kPiraeus, 1}, std::pair{kAlpha, 2}, std::pair{kNational, 3}})
        database.Execute(QStringLiteral("INSERT INTO CompanyBank (CompanyId, BankCode, "
                                        "DebitAccount, SpecialCode, BankStore) VALUES (?, ?, ?, "
                                        "'1234567', '07890')"),
                         {Key(school.company), code, Iban(BankOfIban(code), account)});

    const int banks[] = {kPiraeus, kAlpha, kNational};
    for (std::size_t n = 0; n < school.contracts.size(); ++n) {
        const synthetic::Contract &contract = school.contracts[n];
        // Banks cycle by position: 0 Piraeus, 1 Alpha, 2 National. Positions 10 and 13 both land
        // on Alpha.
        const int bank = banks[n % 3];
        // The step of 7919 keeps the numbers distinct. Position 0 gets "100000003".
        SetEmployee(database, contract, "TaxNo", TaxNumber(10000000 + int(n) * 7919));
        SetEmployee(database, contract, "AMKA", Amka(int(n)));
        SetEmployee(database, contract, "RegNo", QString::number(4000000 + n));
        // `BankCode` and the IBAN's bank digits come from the same `bank`, so they agree.
        SetEmployee(database, contract, "BankCode", bank);
        SetEmployee(database, contract, "iban", Iban(BankOfIban(bank), 1000 + int(n)));
        SetContract(database, contract, "HaveFMY", db::kYes);
        SetEmployee(database, contract, "IKANumber", QString::number(123400000 + n));
        SetEmployee(database, contract, "TEAXNumber", QString::number(777700000 + n));
        SetEmployee(database, contract, "FathersName", QStringLiteral("Γεώργιος"));
        SetEmployee(database, contract, "MothersName", QStringLiteral("Μαρία"));
        // The same codes and full-time flags for every contract, set on its own row.
        database.Execute(QStringLiteral("UPDATE TeachersRelations SET TKAD = '8520', "
                                        "TSpecialityCode = '232010', TCoverPackCode = '101', "
                                        "TFullTime = -1, TAllWorkDays = -1, RelationStatus = 0 "
                                        "WHERE Id = ?"),
                         {Key(contract.id)});
    }

    // Position 0 gets two departments, position 5 three and position 9 two.
    SetDepartments(database, school, school.twoDepartmentsWithLoan, 2);
    SetDepartments(database, school, school.threeDepartments, 3);
    SetDepartments(database, school, school.dailyTwoDepartments, 2);
    // A loan of 500 at position 0, which also has two departments, and one of 300 at position 1.
    AddLoan(database, school, school.twoDepartmentsWithLoan, 500);
    AddLoan(database, school, school.loan, 300);

    const synthetic::Contract &rich = school.contracts[std::size_t(school.aboveCeiling)];
    // Only the first earnings line (OrderNo 1) of the `aboveCeiling` contract is raised.
    database.Execute(QStringLiteral("UPDATE TeachersRelationsPayIn SET NewAmnt = 9400 WHERE "
                                    "TeachersRelations_ID = ? AND RelationsPayIn_ID = (SELECT ID "
                                    "FROM RelationsPayIn WHERE Relations_ID = ? AND OrderNo = 1)"),
                     {Key(rich.id), Key(rich.type)});
    // Ends on 15 May, while the `hired` contract starts on 13 May.
    SetContract(database, school.contracts[std::size_t(school.left)], "EndDate",
                db::Value(QDate(kYear, kMonth, 15)));
    SetContract(database, school.contracts[std::size_t(school.hired)], "StartDate",
                db::Value(QDate(kYear, kMonth, 13)));
    // This runs after the loop, so it overwrites the tax numbers the loop gave these positions.
    for (int position : school.placeholder)
        SetEmployee(database, school.contracts[std::size_t(position)], "TaxNo", kPlaceholderTaxNo);
    const synthetic::Contract &apostrophe = school.contracts[std::size_t(school.apostrophe)];
    SetEmployee(database, apostrophe, "SurName", QStringLiteral("Ντ'Αμπρόζιο-Ρήγα"));
    SetEmployee(database, apostrophe, "Name", QStringLiteral("Ζωή-Ευτυχία"));

    // The contribution reduction on the salaried type; the auxiliary fund on the daily one.
    AddDeductionRule(database, school.contracts[0].type, "F19", 2, -3.5, 0);
    // The deduction rule below goes on the type of the daily contract at position 9.
    school.fundType = school.contracts[std::size_t(school.dailyTwoDepartments)].type;
    AddDeductionRule(database, school.fundType, "F03", 3, 1.5, 1.0);
    // Each reduced contract gets the same reduction flag, category, 40% employer support and
    // support period.
    for (int position : school.reduced) {
        const synthetic::Contract &contract = school.contracts[std::size_t(position)];
        SetContract(database, contract, "HasMinusIKA", db::kYes);
        SetContract(database, contract, "SupportOAEDCategory", 1);
        SetContract(database, contract, "MasterSupportPrc", 40.0);
        SetContract(database, contract, "SupportFromDate", db::Value(QDate(2024, 1, 1)));
        SetContract(database, contract, "SupportToDate", db::Value(QDate(2025, 12, 31)));
    }
    // Only the first reduced contract has an employee support amount.
    SetContract(database, school.contracts[std::size_t(school.reduced[0])], "ClientSupportAmnt",
                25.0);
    // The leave term counts the same items as the months.
    database.Execute(QStringLiteral("INSERT INTO RelationsPayInTerms (RelationsPayIn_ID, "
                                    "PayTerm_Id) SELECT ID, 34 FROM RelationsPayIn"));
    // This runs after both `AddDeductionRule` calls, so term 34 also reaches the rules they added.
    database.Execute(QStringLiteral("INSERT INTO RelationsPayOutTerms (RelationsPayOut_ID, "
                                    "PayTerm_Id) SELECT ID, 34 FROM RelationsPayOut"));
    // Nothing above is visible as committed until this point. The `School` returned afterwards
    // keeps its default positions.
    transaction.Commit();
    return school;
}

} // namespace monthschool
