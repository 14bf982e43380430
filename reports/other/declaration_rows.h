#pragma once

#include "platform/db/database.h"
#include "platform/db/value.h"

#include <QString>
#include <array>
#include <cstdint>

// The rows of the social-insurance declaration: which stored pays are declared, and the 29
// fields (numbered 18 to 46 on the fund's form) that one declared pay becomes. The paper
// declaration, the covering form and the certificate of insurance periods all start here.
namespace reports {

inline constexpr int kDeclarationFields = 29;
using DeclarationRow = std::array<db::Value, kDeclarationFields>;

// "SELECT <columns> FROM <pay, employee, company link, company, contract and the contract type's
// current insurance ceilings>": the columns the declaration reads, to be followed by a WHERE and
// an ORDER BY.
QString DeclarationSelectFrom();
// The order of the paper declaration: month, surname, name, father's name, company, term, contract.
QString DeclarationOrderBy();

// The deduction codes of a pay month whose amounts make up the insurance contribution.
QString MonthContributionCodes(db::Database &database, int payMonth, int payYear);

// True when the current pay row is declared: it carries a listed contribution, is of a term that
// is declared, and is not board fees of a year before 2017.
bool IsDeclaredPay(db::Database &database, const db::Recordset &pay);

// The contribution totals of the last row built, and the earnings it did not insure.
struct DeclarationTotals {
    double RowEmployerContribution = 0;
    double RowEmployeeContribution = 0;
    double NonInsurableAmount = 0;
};

// How a paper form takes the rows: the declaration as the fund reads it, or the employer's
// certificate of insurance periods, which keeps the working-time fields on every period, empties
// the period only for another pay of the same company, knows no cover-package rules, prints the
// earnings type unpadded and never subsidised, no day wage, and earnings without fixed amounts
// and never below 0.
struct DeclarationRowOptions {
    bool certificate = false;
};

// The 29 fields of the current pay row (the row must be declared). Amounts are numbers, the
// rest texts or dates as printed; an empty field is an empty text.
DeclarationRow BuildApdRows(db::Database &database, const db::Recordset &pay,
                            DeclarationTotals &totals, const DeclarationRowOptions &options = {});

// The options of a declaration submitted as a file, as the declaration tool hands them over.
struct CoveringOptions {
    int declaredMonth = 0; // the month, or the pay term of a one-period declaration
    int declaredYear = 0;
    int declarationType = 0; // 1 regular, 2 extraordinary, 3 resubmission, 4 supplementary
    int periodPayMonth = 0;  // the pay month of a one-period declaration, 0 when none
    bool auxiliaryBox = false;
    bool bonusBox = false; // the bonus goes into the declaration of this month
    int fund = 0;          // 0 e-ΕΦΚΑ, 1 ΤΕΚΑ

    bool AuxiliaryOnly() const { return declarationType == 4 && auxiliaryBox; }
    bool Teka() const { return fund == 1; }
    bool SecondCodes() const { return AuxiliaryOnly() || Teka(); }
};

// What a field of the covering form shows when the master data behind it is missing.
QString NotFilledMarker();

// The contribution codes of line `line` (0 the pay's own) of a pay on the covering form.
QString CoveringContributionCodes(db::Database &database, int payMonth, int payYear,
                                  const CoveringOptions &options, int line,
                                  std::int64_t contractTypeId);

// IsDeclaredPay with the given contribution codes.
bool IsDeclaredPay(db::Database &database, const db::Recordset &pay, const QString &codes);

// The 29 fields of line `line` of the current pay row on the covering form: the paper
// declaration's rules with the line's own codes, the declaration's options and the not-filled
// marker for missing master data.
DeclarationRow BuildCoveringRow(db::Database &database, const db::Recordset &pay,
                                const CoveringOptions &options, int line,
                                DeclarationTotals &totals);

// The month sums of a declaration's first page; every form of one month uses slot 0.
struct DeclarationMonthSums {
    std::array<double, 3> days{};
    std::array<double, 3> earnings{};
    std::array<double, 3> contributions{};
    double NonInsurableAmount = 0; // of the last pay added
    double RowSubsidy = 0;         // of the last pay added
};

// Adds the current (declared) pay row into slot `slot`: days, insured earnings and paid
// contributions. Without `covering` the paper declaration's rules apply.
void AddPayToMonthTotals(db::Database &database, const db::Recordset &pay, int slot,
                         const CoveringOptions *covering, DeclarationMonthSums &sums);

// The earnings type after the contract's support programme: a subsidised month pay "001" becomes
// "901" and so on; other types keep their value.
QString SubsidisedEarningsType(const QString &type);

} // namespace reports
