#pragma once

#include "pay/engine/tests/synthetic_company.h"
#include "platform/db/database.h"

#include <QString>
#include <cstdint>
#include <vector>

// A school of sixty contracts for May 2024 whose rows reach every seam between the pay run and
// its outputs: departments, a loan, an employee leaving and one hired, a contract type with the
// contribution reduction and subsidies, two employees under the placeholder tax number, Greek
// names with accents and an apostrophe, a salary above the insurance ceiling, three banks.
namespace monthschool {

constexpr int kYear = 2024;
constexpr int kMonth = 5;
inline const QString kPlaceholderTaxNo = QStringLiteral("011111111");

// The banks the employees are paid through: two with a transfer file, one with a text file.
constexpr int kPiraeus = 3;
constexpr int kAlpha = 5;
constexpr int kNational = 7;

struct School {
    std::int64_t company = 0;
    std::vector<synthetic::Contract> contracts;
    std::vector<std::int64_t> departments;
    std::int64_t reducedType = 0; // the type with the contribution reduction
    std::int64_t fundType = 0;    // the type with the auxiliary fund ΤΕΑΧ
    // Seams by contract position.
    int twoDepartmentsWithLoan = 0;
    int threeDepartments = 5;
    int dailyTwoDepartments = 9;
    int loan = 1;
    int aboveCeiling = 2;
    int left = 6;
    int hired = 7;
    int apostrophe = 12;
    std::vector<int> placeholder{10, 13}; // both paid through the Alpha bank
    std::vector<int> reduced{15, 16};
    int leave = 20;     // also paid a leave of three chosen days
    int sickness = 24;  // a daily contract, also paid the sickness term
    int corrected = 27; // its stored pay's tax corrected in the pay window
};

// Writes the school into a database made by the creation routine.
School Build(db::Database &database);

// A valid tax number from eight digits.
QString TaxNumber(int eightDigits);
// A valid Greek IBAN of a bank's three-digit code and an account number.
QString Iban(int bankCode, int account);

} // namespace monthschool
