#pragma once

#include "platform/db/database.h"
#include "platform/db/value.h"

#include <QString>
#include <array>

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

// How a form takes the rows: the declarations as the fund reads them, or the employer's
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

// The earnings type after the contract's support programme: a subsidised month pay "001" becomes
// "901" and so on; other types keep their value.
QString SubsidisedEarningsType(const QString &type);

} // namespace reports
