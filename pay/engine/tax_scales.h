#pragma once

#include <QDate>

// The year-dependent figures of withholding: the income tax scales with their child allowances
// and age rules, the flat rate of daily-paid secondary contracts, the withholding discount, the
// solidarity levy and the imputed daily wage of the first insurance class. Every figure lives in
// one table per kind in tax_scales.cpp; the routines here only apply them.
namespace pay {

// What the income tax scale of a year looks at.
struct ScaleInputs {
    double annualAmount = 0;
    int taxYear = 0;
    int children = 0;            // the number stored for the employee
    bool childrenChecked = true; // the children count for the allowances
    int payWay = 0;              // 0 monthly, 1 by the hour, 2 by the day
    bool subRelation = false;    // a secondary contract
    double dayAmount = 0;        // the pay's amount per insurance day
    QDate dateOfBirth;           // invalid when unknown
};

struct ScaleTax {
    double tax = 0; // the annual income tax
    // The year's scale depends on the employee's age and the date of birth is unknown: the tax
    // is that of an employee who is not young, and the user should be told.
    bool birthDateMissing = false;
};

// The annual income tax of a main employment by the scale of the tax year (the last scale serves
// every later year; a year before the first scale has no tax). A daily-paid secondary contract
// pays the flat rate of its year instead where one is set.
ScaleTax AnnualIncomeTaxByScale(const ScaleInputs &inputs);

// The share of the tax by which a contract with the withholding discount pays less.
double WithholdingDiscountRate(int taxYear);

struct LevyScale {
    bool exists = false; // the year has a solidarity levy
    // The levy is of the annual amount and must be turned back into the levy of one pay; else it
    // is already the levy of the pay (a bracket rate applied to the pay's own amount).
    bool annual = false;
    double levy = 0; // rounded to cents
};

// The solidarity levy of the year for an annual amount; payAmount is the amount of the pay, to
// which the bracket rates of the years without a progressive scale apply.
LevyScale SolidarityLevyScale(int year, double annualAmount, double payAmount);

// The imputed daily wage of the first insurance class in a year.
double ImputedDailyWageForYear(int year);

// amount × percent / 100 in exact decimals, rounded half up to cents: a rate with more decimals
// than a money amount (22,5% or 13,87%) is applied as it is, with no binary residue. The exact
// product is rounded once: rounding it to four decimals first, then to cents, would round twice
// and give a cent more in about one line of 200 (1.000,16 at 3,12% is 31,204992: 31,20, not 31,21).
double PercentOf(double amount, double percent);

} // namespace pay
