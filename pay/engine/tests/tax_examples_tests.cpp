/*
 * Checks one table of worked examples of the pay engine: withheld income tax, the annual tax
 * scales, the solidarity levy, the insurance contribution base, the pay totals and loan proposals,
 * each a lambda paired with its expected amount. The WorkedExamples fixture owns one PayFixture
 * database, one PayState and the collected notices. Its helpers reset the state with NewPay, set
 * the fields a case names, build a PayEngine over the fixture and call one engine routine. All
 * examples run in order inside one test over the same database, so contracts, stored pays,
 * companies and rules added by one example remain for those after it.
 */
#include "common/money.h"
#include "deduction_fixture.h"
#include "pay/engine/contributions.h"
#include "pay/engine/income_tax.h"
#include "pay/engine/pay_totals.h"
#include "pay/engine/solidarity_levy.h"
#include "pay/engine/tax_scales.h"
#include "platform/locale/regional.h"

#include <gtest/gtest.h>

#include <functional>

// Every worked example of the withheld tax, the scales, the levy, the contributions and the pay
// totals, one row each: a computation and the amount it must give.
namespace {

using deductiontest::AddCompany;
using deductiontest::AddContract;
using deductiontest::AddDeductionRule;
using deductiontest::AddLoan;
using deductiontest::AddStoredPay;
using deductiontest::StoredPay;

// Both the computed and the expected amount go through this same ComputeDouble call with "+" and
// 0, so the exact EXPECT_EQ below compares them after the same step.
double Cents(double value)
{
    return ComputeDouble(value, QStringLiteral("+"), 0);
}

// Defaults describe a May 2022 pay (term 5, month 5) of a main contract with relation type 2,
// annualised, and an example names only the fields that differ. Designated initializers must
// follow member order, so reordering these fields breaks examples that name several of them.
struct TaxCase {
    int year = 2022;
    int term = 5;
    double amount = 0;
    bool basic = true;
    double prc = 0;
    int children = 0;
    bool checked = true;
    bool discount = false;
    bool twelve = false;
    bool minusPrc = false;
    int payWay = 0;
    int relationType = 2;
    bool annualise = true;
    bool overAllPays = false;
    int month = 5;
    int column = 0;
    int departments = 0;
};

// Defaults are a May 2016 pay. `contract` 0 keeps the fixture's contract, while a non-zero id
// points the levy at a contract whose pays an example has just stored.
struct LevyCase {
    int year = 2016;
    int term = 5;
    double amount = 0;
    bool minusPrc = false;
    int payWay = 0;
    bool sub = false;
    QDate start = {};
    QDate end = {};
    std::int64_t contract = 0;
    bool overAllPays = false;
    int month = 5;
};

// Defaults are a May 2024 pay of 25 insured days with no daily or monthly ceiling and no fixed
// base.
struct BaseCase {
    int year = 2024;
    int term = 5;
    pay::DeductionRule rule = {};
    double base = 0;
    double days = 25;
    double daily = 0;
    double monthly = 0;
    bool batch = false;
    bool constIka = false;
    double constAmnt = 0;
    int departments = 0;
    int column = 0;
};

// `base` goes in as the insurance base and comes back as the base computed. The -1 presets show
// which amounts the routine left untouched.
struct BaseResult {
    double base = 0;
    double employer = -1; // as preset; term 17 leaves them so
    double employee = -1;
    double extra = -1;
};

// Always an F01 rule: `client` is the employee percentage and `master` the employer's, and
// `ceiling` turns on the ceiling check. For the ΕΛΙΓΕ examples, `clientAmnt` is the percentage
// taken of the employee amount as the extra, e.g. 10 of 50 gives 5.
pay::DeductionRule DeductionRuleOf(double client, double master, bool ceiling = false,
                                   const QString &description = QStringLiteral("ΙΚΑ"),
                                   double clientAmnt = 0)
{
    pay::DeductionRule rule;
    rule.Code = QStringLiteral("F01");
    rule.Description = description;
    rule.ClientPRC = client;
    rule.MasterPRC = master;
    rule.ClientAmnt = clientAmnt;
    rule.maxAmntIKA = ceiling;
    return rule;
}

class WorkedExamples : public ::testing::Test {
protected:
    WorkedExamples()
    {
        // Greek regional settings decide how amounts print, as in the caption with 222,75 checked
        // below.
        regional::SetCurrent(regional::Greek());
        // The F06 and F21 rules made here are the ones stored pays name as their tax and levy
        // lines.
        taxRule = AddDeductionRule(fixture, {.code = QStringLiteral("F06")});
        levyRule = AddDeductionRule(fixture, {.code = QStringLiteral("F21"), .orderNo = 2});
    }

    // Every engine works at 31 May of the given year with the given term and reports notices into
    // `notices`.
    pay::PayEngine Engine(int year, int term)
    {
        return pay::PayEngine(fixture.db(), fixture.Context(QDate(year, 5, 31), term), state,
                              &notices);
    }

    // Clears what an earlier example left in the state and the notices, so notice checks see only
    // the current computation; the database is not reset. A last deduction row of -1 marks an
    // empty deduction table.
    void NewPay()
    {
        state = pay::PayState{};
        state.PayMasterId = fixture.master;
        state.PayRelationId = fixture.contract;
        state.PayDeductionLastRow = -1;
        notices.entries.clear();
    }

    // Sets the contract fields the tax routine reads, then passes the case to IncomeTaxForYear.
    // `overAllPays` sets SysFMYIsGlobal, which the "over all pays" examples turn on.
    double Tax(const TaxCase &c)
    {
        NewPay();
        state.PayIsGetting12Wages = c.twelve;
        state.PayHaveMinusPRC = c.minusPrc;
        state.PayWayOfRelation = c.payWay;
        state.PayRelationType = c.relationType;
        state.PayCalcMonth = c.month;
        state.PayColumn = c.column;
        state.PayDepartmentCount = c.departments;
        pay::PayEngine engine = Engine(c.year, c.term);
        engine.context.SysFMYIsGlobal = c.overAllPays;
        return pay::IncomeTaxForYear(engine, c.children, c.checked, c.amount, c.year, c.discount,
                                     c.basic, c.prc, c.term, false, c.annualise);
    }

    // A non-zero c.contract replaces the fixture's contract, so the routine looks at the pays
    // stored for that contract.
    double Levy(const LevyCase &c)
    {
        NewPay();
        state.PayHaveMinusPRC = c.minusPrc;
        state.PayWayOfRelation = c.payWay;
        state.PaySubRelation = c.sub;
        state.PayRelationStartDate = c.start;
        state.PayRelationEndDate = c.end;
        state.PayCalcMonth = c.month;
        if (c.contract)
            state.PayRelationId = c.contract;
        pay::PayEngine engine = Engine(c.year, c.term);
        engine.context.SysFMYIsGlobal = c.overAllPays;
        return pay::SolidarityLevyForYear(engine, c.amount, c.term);
    }

    // result.base is both input and output of ComputeInsuranceBase, and the three amounts keep -1
    // unless the routine writes them.
    BaseResult Base(const BaseCase &c)
    {
        NewPay();
        state.PayIkaDays = c.days;
        state.PayMaxDailyAmntIKA = c.daily;
        state.PayMaxAmntIKA = c.monthly;
        state.PayBatchMode = c.batch;
        state.PayConstIKA = c.constIka;
        state.PayConstIKAAmnt = c.constAmnt;
        state.PayDepartmentCount = c.departments;
        state.PayColumn = c.column;
        pay::PayEngine engine = Engine(c.year, c.term);
        BaseResult result;
        result.base = c.base;
        pay::ComputeInsuranceBase(engine, c.term, c.rule, result.base, result.employer,
                                  result.employee, result.extra);
        return result;
    }

    // A pay of gross 1000 with the given deduction lines (the last one counting is the last).
    void Lines(int term, std::initializer_list<pay::DeductionLine> lines, double gross = 1000)
    {
        NewPay();
        state.PayTotalBaseAmnt = gross;
        int row = 0;
        for (const pay::DeductionLine &line : lines)
            state.DeductionLineTable[std::size_t(row++)] = line;
        // The last row index is the count less one, so an empty list gives -1. The term argument
        // is ignored; the term that counts is the one passed to Totals.
        state.PayDeductionLastRow = row - 1;
        (void)term;
    }

    // Builds a 2024 engine for `term` over the state Lines prepared and returns whatever the
    // routine reads from it.
    double Totals(int term, const std::function<double(pay::PayEngine &)> &routine)
    {
        pay::PayEngine engine = Engine(2024, term);
        return routine(engine);
    }

    // The proposed repayment of a net at a company where the employee owes lent less repaid.
    double Loan(int term, double net, double lent, double repaid)
    {
        // Each call adds its own company holding the loan and points the context at it.
        const std::int64_t company = AddCompany(fixture, QStringLiteral("Δάνεια"), QString());
        AddLoan(fixture, company, lent, repaid);
        NewPay();
        state.PayTotalAmnt = net;
        pay::EngineContext context = fixture.Context(QDate(2024, 5, 31), term);
        context.CurrentCompanyId = company;
        pay::PayEngine engine(fixture.db(), context, state, &notices);
        // The examples show the proposal is the smaller of the net and the amount still owed: 500
        // lent less 200 repaid leaves 300, so a net of 250 proposes 250 and a net of 400 proposes
        // 300. Repayments above the loans, a negative net, or term 17 propose 0.
        return pay::LoanBalance(engine);
    }

    paytest::PayFixture fixture;
    pay::PayState state;
    pay::CollectedNotices notices;
    std::int64_t taxRule = 0;
    std::int64_t levyRule = 0;
};

// Only year, annual amount and children are set; date of birth, pay way and day amount keep their
// defaults. The 2011 example with no date of birth expects the not-young result 940.
pay::ScaleInputs Scale(int year, double annual, int children = 0, bool checked = true)
{
    pay::ScaleInputs in;
    in.taxYear = year;
    in.annualAmount = annual;
    in.children = children;
    in.childrenChecked = checked;
    return in;
}

// A mid-year birth date. The 2011 and 2012 examples use 1985 and 1990 for young employees and 1970
// and 1975 for the others.
pay::ScaleInputs BornIn(pay::ScaleInputs in, int year)
{
    in.dateOfBirth = QDate(year, 6, 15);
    return in;
}

// Marks the inputs as a daily secondary contract with the given daily amount. In 2010 a day of 24
// gives no tax and 24.01 gives 3% of 10000, 300; in 2019 any day gives 5%.
pay::ScaleInputs DailySecondary(pay::ScaleInputs in, double dayAmount)
{
    in.payWay = 2;
    in.subRelation = true;
    in.dayAmount = dayAmount;
    return in;
}

// Only the tax of the scale result is compared. The scale examples show exact edges: 21499,50 in
// 2014 loses 100 of reduction while 21499,49 keeps 2100, and in the levy scale 30000 in 2015 is
// taxed at 1,4% while 30000,01 is taxed at 2%.
double ScaleTax(const pay::ScaleInputs &in)
{
    return pay::AnnualIncomeTaxByScale(in).tax;
}

// The totals examples vary only description, employee amount and extra amount; other fields keep
// their defaults.
pay::DeductionLine Line(const QString &description, double employee, double extra = 0)
{
    pay::DeductionLine line;
    line.Description = description;
    line.EmployeeAmnt = employee;
    line.ExtraAmnt = extra;
    return line;
}

TEST_F(WorkedExamples, EachGivesItsAmount)
{
    // A rule with this description yields an extra amount, and a line with it stays out of the
    // employee total in the totals examples below.
    const QString elige = QStringLiteral("ΕΛΙΓΕ");
    struct Example {
        const char *name;
        std::function<double()> compute;
        double expected;
    };
    // The lambdas capture the fixture by reference and run only in the loop below, in this order.
    // Examples that store pays or change the contract affect those after them.
    const std::vector<Example> examples = {
        // Withheld income tax.
        {"term 21 pays no tax", [&] { return Tax({.term = 21, .amount = 1500}); }, 0},
        {"term 38 pays no tax", [&] { return Tax({.term = 38, .amount = 1500}); }, 0},
        {"term 40 pays no tax", [&] { return Tax({.term = 40, .amount = 1500}); }, 0},
        {"term 41 pays no tax", [&] { return Tax({.term = 41, .amount = 1500}); }, 0},
        {"an amount of 0 pays no tax", [&] { return Tax({.amount = 0}); }, 0},
        {"2022 month of 1500: 21000 a year, 3380 less 597, over 14",
         [&] { return Tax({.amount = 1500}); }, 198.79},
        {"12 pays a year: 18000, 2660 less 657, over 12",
         [&] { return Tax({.amount = 1500, .twelve = true}); }, 166.92},
        {"reduced pay share: over 12 as well",
         [&] { return Tax({.amount = 1500, .minusPrc = true}); }, 166.92},
        {"Easter bonus doubled, then halved", [&] { return Tax({.term = 13, .amount = 750}); },
         99.40},
        {"leave allowance doubled, then halved", [&] { return Tax({.term = 15, .amount = 750}); },
         99.40},
        {"Christmas bonus annualised like a month",
         [&] { return Tax({.term = 14, .amount = 750}); }, 16.64},
        {"Easter bonus of a reduced pay share: by 12",
         [&] { return Tax({.term = 13, .amount = 750, .minusPrc = true}); }, 83.46},
        {"secondary contract at its own rate of 22,5%",
         [&] { return Tax({.amount = 1000, .basic = false, .prc = 22.5}); }, 225},
        {"secondary contract, Easter bonus at 20%, halved",
         [&] { return Tax({.term = 13, .amount = 500, .basic = false, .prc = 20}); }, 100},
        {"term 19 at 20%", [&] { return Tax({.term = 19, .amount = 1000}); }, 200},
        {"term 20 at 20%", [&] { return Tax({.term = 20, .amount = 1000, .prc = 5}); }, 200},
        {"term 18 of a main contract at 20%",
         [&] { return Tax({.term = 18, .amount = 1000, .prc = 10}); }, 200},
        {"term 18 of an hourly secondary tutoring contract at its rate",
         [&] {
             // Hourly (payWay 1) with relation type 0 is taxed at its own 10%, 100 of 1000. The
             // next example, with the default type 2 at term 23, is taxed at 20%.
             return Tax({.term = 18,
                         .amount = 1000,
                         .basic = false,
                         .prc = 10,
                         .payWay = 1,
                         .relationType = 0});
         },
         100},
        {"term 23 of an hourly secondary school contract at 20%",
         [&] { return Tax({.term = 23, .amount = 1000, .basic = false, .prc = 10, .payWay = 1}); },
         200},
        {"discount 2,5% in 2004",
         [&] {
             // The discount examples start from a flat 20% of 1000 = 200: 2,5% off in 2004 gives
             // 195, 1,5% off in 2005 and 2017 gives 197, and from 2018 the discount is dropped,
             // leaving 200.
             return Tax(
                 {.year = 2004, .amount = 1000, .basic = false, .prc = 20, .discount = true});
         },
         195},
        {"discount 1,5% in 2005",
         [&] {
             return Tax(
                 {.year = 2005, .amount = 1000, .basic = false, .prc = 20, .discount = true});
         },
         197},
        {"discount 1,5% in 2017",
         [&] {
             return Tax(
                 {.year = 2017, .amount = 1000, .basic = false, .prc = 20, .discount = true});
         },
         197},
        {"no discount from 2018",
         [&] {
             return Tax(
                 {.year = 2018, .amount = 1000, .basic = false, .prc = 20, .discount = true});
         },
         200},
        {"discount on the scale, 2016: 2800 less 42, over 14",
         [&] { return Tax({.year = 2016, .amount = 1500, .discount = true}); }, 197},
        {"the year's tax, not annualised",
         [&] { return Tax({.term = 17, .amount = 21000, .annualise = false}); }, 2783},
        {"over all pays: the second pay taxed on the sum, less the first's tax",
         [&] {
             // Stores a 2021 pay of another contract of the same company with taxable 1000 and 50
             // withheld under the F06 rule. It stays stored for every later example.
             AddStoredPay(fixture, {.contract = AddContract(fixture, fixture.company),
                                    .year = 2021,
                                    .clean = 1000,
                                    .taxRule = taxRule,
                                    .tax = 50});
             return Tax({.year = 2021, .amount = 1500, .overAllPays = true});
         },
         477.36},
        {"over all pays: less than 0 after the first's tax is 0",
         [&] {
             // A second stored 2021 pay, at month 6, whose withheld 900 outweighs the tax the sum
             // adds, so the result stops at 0 instead of going negative. The pay stored by the
             // example before is still present.
             AddStoredPay(fixture, {.contract = AddContract(fixture, fixture.company),
                                    .month = 6,
                                    .year = 2021,
                                    .clean = 100,
                                    .taxRule = taxRule,
                                    .tax = 900});
             return Tax({.year = 2021, .amount = 1500, .overAllPays = true, .month = 6});
         },
         0},
        {"over all pays: a department of a contract with several counts no other pay",
         [&] {
             // Column 2 of a contract with three departments: the 2021 pays stored by the two
             // examples before are not counted.
             return Tax({.year = 2021,
                         .amount = 1500,
                         .overAllPays = true,
                         .column = 2,
                         .departments = 3});
         },
         198.79},
        {"a negative amount: no tax by the scale", [&] { return Tax({.amount = -1000}); }, 0},
        {"a negative amount at a flat rate",
         [&] { return Tax({.amount = -1000, .basic = false, .prc = 20}); }, -200},

        // Income tax scales.
        {"before 2001: no scale", [] { return ScaleTax(Scale(2000, 20000)); }, 0},
        {"2001: chained bands", [] { return ScaleTax(Scale(2001, 20000)); }, 2808.80},
        {"2001, four children: less 939,12", [] { return ScaleTax(Scale(2001, 20000, 4)); },
         1869.68},
        {"2001, one child: less 88,04", [] { return ScaleTax(Scale(2001, 20000, 1)); }, 2720.76},
        {"2001, three children, not counted yet reducing",
         [] { return ScaleTax(Scale(2001, 20000, 3, false)); }, 2192.51},
        {"2002, one child: 2730 less 90", [] { return ScaleTax(Scale(2002, 20000, 1)); }, 2640},
        {"2002, two children: 240 less 210", [] { return ScaleTax(Scale(2002, 10000, 2)); }, 30},
        {"2002, four children: reduction above the tax",
         [] { return ScaleTax(Scale(2002, 10000, 4)); }, 0},
        {"2003, no children", [] { return ScaleTax(Scale(2003, 30000)); }, 6150},
        {"2003, seven children: above 24000 at 40%", [] { return ScaleTax(Scale(2003, 30000, 7)); },
         2400},
        {"2004, four children: threshold 21000, band 2400",
         [] { return ScaleTax(Scale(2004, 30000, 4)); }, 3360},
        {"2005, two counted children: threshold 13000",
         [] { return ScaleTax(Scale(2005, 20000, 2)); }, 2100},
        {"2005, children not counted: threshold 11000",
         [] { return ScaleTax(Scale(2005, 20000, 2, false)); }, 2400},
        {"2006, four children: threshold 22000, band 1000",
         [] { return ScaleTax(Scale(2006, 30000, 4)); }, 3100},
        {"2007, two children: threshold 14000, band 16000",
         [] { return ScaleTax(Scale(2007, 40000, 2)); }, 8540},
        {"2008, one child", [] { return ScaleTax(Scale(2008, 40000, 1)); }, 8290},
        {"2009, no children", [] { return ScaleTax(Scale(2009, 80000)); }, 22250},
        {"2010, two counted children: threshold 15000",
         [] { return ScaleTax(Scale(2010, 20000, 2)); }, 1140},
        {"2010, children not counted: threshold 12000",
         [] { return ScaleTax(Scale(2010, 20000, 2, false)); }, 1680},
        {"2010, four children: threshold 25500", [] { return ScaleTax(Scale(2010, 30000, 4)); },
         1410},
        {"2011, young: threshold 12000", [] { return ScaleTax(BornIn(Scale(2011, 15000), 1985)); },
         540},
        {"2011, not young: threshold 8000",
         [] { return ScaleTax(BornIn(Scale(2011, 15000), 1970)); }, 940},
        {"2011, no date of birth: as not young", [] { return ScaleTax(Scale(2011, 15000)); }, 940},
        {"2011, three children: threshold 15000",
         [] { return ScaleTax(BornIn(Scale(2011, 20000, 3), 1970)); }, 1140},
        {"2012, young, 9500: threshold 5000, tax 450",
         [] { return ScaleTax(BornIn(Scale(2012, 9500), 1990)); }, 450},
        {"2012, young, 9200: tax capped at 200",
         [] { return ScaleTax(BornIn(Scale(2012, 9200), 1990)); }, 200},
        {"2012, young, 8500: threshold 9000",
         [] { return ScaleTax(BornIn(Scale(2012, 8500), 1990)); }, 0},
        {"2012, not young, 9200", [] { return ScaleTax(BornIn(Scale(2012, 9200), 1975)); }, 420},
        {"2013, reduction 2100 whatever the children",
         [] { return ScaleTax(Scale(2013, 21000, 3)); }, 2520},
        {"2014, 21499,50: the reduction shrinks by 100",
         [] { return ScaleTax(Scale(2014, 21499.50)); }, 2729.89},
        {"2014, 21499,49: the reduction stays 2100", [] { return ScaleTax(Scale(2014, 21499.49)); },
         2629.89},
        {"2016, three counted children, 25000: 5850 less 2050",
         [] { return ScaleTax(Scale(2016, 25000, 3)); }, 3800},
        {"2016, children not counted: 5850 less 1850",
         [] { return ScaleTax(Scale(2016, 25000, 3, false)); }, 4000},
        {"2022, 20000: 3100 less 617", [] { return ScaleTax(Scale(2022, 20000)); }, 2483},
        {"2020, four counted children: 3100 less 1180",
         [] { return ScaleTax(Scale(2020, 20000, 4)); }, 1920},
        {"2023, five children not counted: the full 777",
         [] { return ScaleTax(Scale(2023, 30000, 5, false)); }, 5123},
        {"2024, six counted children: 2000, not shrinking",
         [] { return ScaleTax(Scale(2024, 30000, 6)); }, 3900},
        {"2024, two counted children: 1120 less 160",
         [] { return ScaleTax(Scale(2024, 20000, 2)); }, 2140},
        {"2026 takes the last scale", [] { return ScaleTax(Scale(2026, 20000, 2)); }, 2140},
        {"2004, daily secondary: the scale",
         [] { return ScaleTax(DailySecondary(Scale(2004, 20000), 30)); }, 2490},
        {"2010, daily secondary at 24 a day: nothing",
         [] { return ScaleTax(DailySecondary(Scale(2010, 10000), 24)); }, 0},
        {"2010, daily secondary above 24 a day: 3%",
         [] { return ScaleTax(DailySecondary(Scale(2010, 10000), 24.01)); }, 300},
        {"2019, daily secondary: 5% whatever the day",
         [] { return ScaleTax(DailySecondary(Scale(2019, 10000), 5)); }, 500},

        // Solidarity levy.
        {"2011: no levy", [&] { return Levy({.year = 2011, .amount = 3000}); }, 0},
        {"2016, month of 1500: 226 a year over 14", [&] { return Levy({.amount = 1500}); }, 16.14},
        {"2014, month of 2000: 2% of the pay", [&] { return Levy({.year = 2014, .amount = 2000}); },
         40},
        {"2015, month of 1500: 1,4% of the pay",
         [&] { return Levy({.year = 2015, .amount = 1500}); }, 21},
        {"2016, Easter bonus: halved", [&] { return Levy({.term = 13, .amount = 750}); }, 8.07},
        {"term 32 pays no levy", [&] { return Levy({.term = 32, .amount = 1500}); }, 0},
        {"Christmas bonus with a reduced pay share: the latest month × 12 + the bonus",
         [&] {
             // A fresh contract whose only stored pay is this November 2016 one, the latest month
             // the bonus looks back to.
             const std::int64_t contract = AddContract(fixture, fixture.company);
             AddStoredPay(fixture,
                          {.contract = contract, .month = 11, .year = 2016, .clean = 1000});
             // With a reduced pay share the year is the latest month × 12 + the bonus: 1000 × 12 +
             // 600 = 12600.
             return Levy({.term = 14, .amount = 600, .minusPrc = true, .contract = contract});
         },
         1.10},
        {"term 16: the latest month × 14 + the pay, less the month's levy",
         [&] {
             const std::int64_t contract = AddContract(fixture, fixture.company);
             // April 2016 with taxable 2000 and a levy line of 20 under the F21 rule, which the
             // term 16 computation subtracts.
             AddStoredPay(fixture, {.contract = contract,
                                    .month = 4,
                                    .year = 2016,
                                    .clean = 2000,
                                    .levyRule = levyRule,
                                    .levy = 20});
             // Per the example's name, the year is 2000 × 14 + 1000 = 29000, and the month's
             // stored levy of 20 comes off.
             return Levy({.term = 16, .amount = 1000, .contract = contract});
         },
         24.71},
        {"daily secondary of less than a year: no levy",
         [&] {
             // March to September 2016 is less than a year, so this daily secondary contract pays
             // no levy. The next example runs to March 2017 and pays the same 16.14 as a main
             // contract.
             return Levy({.amount = 1500,
                          .payWay = 2,
                          .sub = true,
                          .start = QDate(2016, 3, 1),
                          .end = QDate(2016, 9, 30)});
         },
         0},
        {"daily secondary of a whole year: the levy",
         [&] {
             return Levy({.amount = 1500,
                          .payWay = 2,
                          .sub = true,
                          .start = QDate(2016, 3, 1),
                          .end = QDate(2017, 3, 1)});
         },
         16.14},
        {"year-end 2018: the levy of the year's total",
         [&] { return Levy({.year = 2018, .term = 17, .amount = 21000}); }, 226},
        {"year-end over all pays: the month's other pays are in the year's total already",
         [&] {
             const std::int64_t contract = AddContract(fixture, fixture.company);
             // A December 2018 pay with levy 16.14 is stored first, and the year-end total of
             // 21000 still gives 226, so that month's pay is not added again.
             AddStoredPay(fixture, {.contract = contract,
                                    .month = 12,
                                    .year = 2018,
                                    .clean = 1500,
                                    .levyRule = levyRule,
                                    .levy = 16.14});
             return Levy(
                 {.year = 2018, .term = 17, .amount = 21000, .overAllPays = true, .month = 12});
         },
         226},
        {"2012, up to 12000: none", [] { return pay::SolidarityLevyScale(2012, 12000, 1000).levy; },
         0},
        {"2012, above 12000: 1%", [] { return pay::SolidarityLevyScale(2012, 15000, 1000).levy; },
         10},
        {"2013, above 20000: 2%", [] { return pay::SolidarityLevyScale(2013, 25000, 1000).levy; },
         20},
        {"2014, above 50000: 3%", [] { return pay::SolidarityLevyScale(2014, 60000, 1000).levy; },
         30},
        {"2014, above 100000: 4%", [] { return pay::SolidarityLevyScale(2014, 200000, 1000).levy; },
         40},
        {"2015, above 12000: 0,7%", [] { return pay::SolidarityLevyScale(2015, 15000, 1000).levy; },
         7},
        {"2015, exactly 30000: 1,4%",
         [] { return pay::SolidarityLevyScale(2015, 30000, 1000).levy; }, 14},
        {"2015, 30000,01: 2%", [] { return pay::SolidarityLevyScale(2015, 30000.01, 1000).levy; },
         20},
        {"2015, above 50000: 2,1%", [] { return pay::SolidarityLevyScale(2015, 60000, 1000).levy; },
         21},
        {"2015, above 100000: 2,8%",
         [] { return pay::SolidarityLevyScale(2015, 200000, 1000).levy; }, 28},
        {"2015, above 500000: 8%", [] { return pay::SolidarityLevyScale(2015, 600000, 1000).levy; },
         80},
        {"2016, up to 12000: none", [] { return pay::SolidarityLevyScale(2016, 12000, 0).levy; },
         0},
        {"2016 bands, 50000", [] { return pay::SolidarityLevyScale(2016, 50000, 0).levy; }, 2076},
        {"2016 bands, 100000", [] { return pay::SolidarityLevyScale(2016, 100000, 0).levy; }, 6351},
        {"2020 bands, 300000", [] { return pay::SolidarityLevyScale(2020, 300000, 0).levy; },
         25151},

        // Insurance contributions.
        {"term 17 computes nothing",
         [&] {
             // Term 17 leaves the employee preset of -1 untouched.
             return Base({.term = 17, .rule = DeductionRuleOf(13.87, 22.29), .base = 2000})
                 .employee;
         },
         -1},
        {"2000 at 13,87%: employee",
         [&] { return Base({.rule = DeductionRuleOf(13.87, 22.29), .base = 2000}).employee; },
         277.40},
        {"2000 at 22,29%: employer, the rounded total less the employee",
         [&] { return Base({.rule = DeductionRuleOf(13.87, 22.29), .base = 2000}).employer; },
         445.80},
        {"daily ceiling: 25 days × 100 caps 3000",
         [&] {
             // With the ceiling on, 25 days × 100 = 2500 caps the base of 3000.
             return Base({.rule = DeductionRuleOf(13.87, 22.29, true), .base = 3000, .daily = 100})
                 .base;
         },
         2500},
        {"the ceiling notice shows 25 days, 2500 and 3000",
         [&] {
             Base({.rule = DeductionRuleOf(13.87, 22.29, true), .base = 3000, .daily = 100});
             // Outside batch mode the same capping raises exactly one notice with this title,
             // whose text carries the days 25, the capped 2500 and the employee's 3000.
             return notices.entries.size() == 1 &&
                            notices.entries[0].title == QStringLiteral("Κρατήσεις ΙΚΑ") &&
                            notices.entries[0].text.contains(QStringLiteral("= 25\n")) &&
                            notices.entries[0].text.contains(QStringLiteral("= 2500\n")) &&
                            notices.entries[0].text.contains(QStringLiteral("εργαζομένου 3000\n"))
                        ? 1.0
                        : 0.0;
         },
         1},
        {"a batch run caps without a notice",
         [&] {
             const BaseResult r = Base({.rule = DeductionRuleOf(13.87, 22.29, true),
                                        .base = 3000,
                                        .daily = 100,
                                        .batch = true});
             // Batch mode caps to 2500 as well; the result counts only if no notice was raised.
             return notices.entries.empty() ? r.base : -1;
         },
         2500},
        {"term 19 with a monthly ceiling of 0: no capping",
         [&] {
             // Term 19 with the monthly ceiling left at 0 keeps 3000 as it is.
             return Base({.term = 19, .rule = DeductionRuleOf(13.87, 22.29, true), .base = 3000})
                 .base;
         },
         3000},
        {"fixed base of 1000 over 25 days stays",
         [&] {
             // In 2023 the floor is 8,65 × 25 = 216,25. The fixed base of 1000 lies above it and
             // is used instead of the 400.
             return Base({.year = 2023,
                          .rule = DeductionRuleOf(13.87, 22.29),
                          .base = 400,
                          .constIka = true,
                          .constAmnt = 1000})
                 .base;
         },
         1000},
        {"a fixed base above the floor leaves no imputed base",
         [&] {
             Base({.year = 2023,
                   .rule = DeductionRuleOf(13.87, 22.29),
                   .base = 400,
                   .constIka = true,
                   .constAmnt = 1000});
             // PayConstAmnt stays 0 because no imputed base was needed.
             return state.PayConstAmnt;
         },
         0},
        {"150 over 25 days in 2024: the imputed 8,91 a day",
         [&] { return Base({.rule = DeductionRuleOf(13.87, 22.29), .base = 150}).base; }, 222.75},
        {"the imputed base is shown",
         [&] {
             Base({.rule = DeductionRuleOf(13.87, 22.29), .base = 150});
             const pay::PayIndicators &shown = state.Indicators;
             // 150 is below 8,91 × 25 = 222,75, so the base rises to 222,75. The caption shows it
             // in Greek number format and PayConstAmnt holds it.
             return shown.lbPayConstAmntVisible &&
                            shown.lbPayConstAmntCaption ==
                                QStringLiteral("Οι Εισφορές υπολογίστηκαν με βάση τον Τεκμαρτό "
                                               "Μισθό: 222,75")
                        ? state.PayConstAmnt
                        : -1;
         },
         222.75},
        {"a department of a contract with three: no floor",
         [&] {
             // Column 2 of a contract with three departments gets no floor, so 150 stays.
             return Base({.rule = DeductionRuleOf(13.87, 22.29),
                          .base = 150,
                          .departments = 3,
                          .column = 2})
                 .base;
         },
         150},
        {"ΕΛΙΓΕ: 10% of an employee amount of 50",
         [&] {
             return Base({.rule = DeductionRuleOf(5, 0, false, elige, 10), .base = 1000}).extra;
         },
         5},
        {"ΕΛΙΓΕ line: the extra in its column",
         [&] {
             const BaseResult r =
                 Base({.rule = DeductionRuleOf(5, 0, false, elige, 10), .base = 1000});
             // StoreDeductionLine writes the amounts at row 3, and the extra of 5 lands in that
             // row's ExtraAmnt.
             pay::StoreDeductionLine(state.DeductionLineTable,
                                     DeductionRuleOf(5, 0, false, elige, 10), r.employer,
                                     r.employee, 3, r.extra);
             return state.DeductionLineTable[3].ExtraAmnt;
         },
         5},
        {"F19 for a contract without HasMinusIKA does not apply",
         [&] {
             // Each F19 example adds its own F19 rule to the shared fixture.
             const std::int64_t f19 = AddDeductionRule(fixture, {.code = QStringLiteral("F19")});
             NewPay();
             pay::PayEngine engine = Engine(2024, 5);
             return pay::IsDeductionValidForTerm(engine, f19, 5, QStringLiteral("F19")) ? 1.0 : 0.0;
         },
         0},
        {"F19 for a contract with HasMinusIKA applies",
         [&] {
             const std::int64_t f19 = AddDeductionRule(fixture, {.code = QStringLiteral("F19")});
             fixture.SetContract(QStringLiteral("HasMinusIKA"), db::kYes);
             NewPay();
             pay::PayEngine engine = Engine(2024, 5);
             const bool valid = pay::IsDeductionValidForTerm(engine, f19, 5, QStringLiteral("F19"));
             // HasMinusIKA is set back to no after the check, so later examples see the contract
             // as before.
             fixture.SetContract(QStringLiteral("HasMinusIKA"), db::kNo);
             return valid ? 1.0 : 0.0;
         },
         1},
        {"imputed daily wage 2023", [] { return pay::ImputedDailyWageForYear(2023); }, 8.65},
        {"imputed daily wage 2024", [] { return pay::ImputedDailyWageForYear(2024); }, 8.91},
        {"imputed daily wage 2025", [] { return pay::ImputedDailyWageForYear(2025); }, 9.12},
        {"imputed daily wage 2026", [] { return pay::ImputedDailyWageForYear(2026); }, 9.12},

        // Pay totals.
        {"a ΕΛΙΓΕ line of 10 and 2 leaves the employee total",
         [&] {
             Lines(5, {Line(QStringLiteral("ΙΚΑ"), 100), Line(elige, 10, 2)});
             return Totals(5, [&](pay::PayEngine &e) {
                 // IKA 100 plus a ΕΛΙΓΕ line of 10 (extra 2) gives a deduction total of 100, so
                 // the ΕΛΙΓΕ amounts are left out. The taxable amount is 1000 − 100 = 900.
                 pay::SumEmployeeDeductions(e);
                 return state.PayOutAmnt;
             });
         },
         100},
        {"... and the taxable amount",
         [&] {
             Lines(5, {Line(QStringLiteral("ΙΚΑ"), 100), Line(elige, 10, 2)});
             return Totals(5, [&](pay::PayEngine &e) {
                 pay::SumEmployeeDeductions(e);
                 return state.PayCleanAmnt;
             });
         },
         900},
        {"no deduction line: the gross less the untaxed part",
         [&] {
             Lines(5, {});
             // With no lines the deduction total is 0, and the untaxed 200 comes off the gross:
             // 1000 − 200 = 800.
             state.PayMinusCleanAmnt = 200;
             return Totals(5, [&](pay::PayEngine &e) {
                 pay::SumEmployeeDeductions(e);
                 return state.PayOutAmnt == 0 ? state.PayCleanAmnt : -1;
             });
         },
         800},
        {"an untaxed part of 0 or below is ignored",
         [&] {
             Lines(5, {Line(QStringLiteral("ΙΚΑ"), 100)});
             // An untaxed part of −5 is ignored: 1000 − 100 = 900.
             state.PayMinusCleanAmnt = -5;
             return Totals(5, [&](pay::PayEngine &e) {
                 pay::SumEmployeeDeductions(e);
                 return state.PayCleanAmnt;
             });
         },
         900},
        {"deductions above the gross: taxable 0",
         [&] {
             // Deductions of 150 on a gross of 100 leave taxable and net at 0 rather than −50.
             Lines(5, {Line(QStringLiteral("ΙΚΑ"), 150)}, 100);
             return Totals(5, [&](pay::PayEngine &e) {
                 pay::SumEmployeeDeductions(e);
                 return state.PayCleanAmnt;
             });
         },
         0},
        {"... net 0",
         [&] {
             Lines(5, {Line(QStringLiteral("ΙΚΑ"), 150)}, 100);
             return Totals(5, [&](pay::PayEngine &e) {
                 pay::SumEmployeeDeductions(e);
                 return pay::NetAmount(e);
             });
         },
         0},
        {"... payable 0 plus the subsidy",
         [&] {
             Lines(5, {Line(QStringLiteral("ΙΚΑ"), 150)}, 100);
             // The payable starts from the net of 0 and adds the subsidy of 15.
             state.PayClientSupportAmnt = 15;
             return Totals(5, [&](pay::PayEngine &e) {
                 pay::SumEmployeeDeductions(e);
                 state.PayTotalAmnt = pay::NetAmount(e);
                 return pay::PayableAmount(e);
             });
         },
         15},
        {"term 32: the net stays negative",
         [&] {
             // Term 32 keeps the negative: 100 − 150 = −50.
             Lines(32, {Line(QStringLiteral("ΙΚΑ"), 150)}, 100);
             return Totals(32, [&](pay::PayEngine &e) {
                 pay::SumEmployeeDeductions(e);
                 return pay::NetAmount(e);
             });
         },
         -50},
        {"term 32: the payable stays negative, the subsidy added",
         [&] {
             Lines(32, {Line(QStringLiteral("ΙΚΑ"), 150)}, 100);
             // The payable adds the subsidy to the negative net: −50 + 15 = −35.
             state.PayClientSupportAmnt = 15;
             return Totals(32, [&](pay::PayEngine &e) {
                 pay::SumEmployeeDeductions(e);
                 state.PayTotalAmnt = pay::NetAmount(e);
                 return pay::PayableAmount(e);
             });
         },
         -35},
        {"term 32: the untaxed part comes off the kept amount once",
         [&] {
             Lines(32, {});
             state.PayCleanAmnt = 500;
             state.PayMinusCleanAmnt = 100;
             return Totals(32, [&](pay::PayEngine &e) {
                 pay::SumEmployeeDeductions(e);
                 // Two calls on taxable 500 with untaxed 100 still give 400, so the untaxed part
                 // is taken off once.
                 pay::SumEmployeeDeductions(e);
                 return state.PayCleanAmnt;
             });
         },
         400},
        {"term 32: a taxable amount set since becomes the kept one",
         [&] {
             Lines(32, {});
             state.PayCleanAmnt = 500;
             state.PayMinusCleanAmnt = 100;
             return Totals(32, [&](pay::PayEngine &e) {
                 pay::SumEmployeeDeductions(e);
                 // Setting 600 between the calls gives 600 − 100 = 500.
                 state.PayCleanAmnt = 600;
                 pay::SumEmployeeDeductions(e);
                 return state.PayCleanAmnt;
             });
         },
         500},
        {"term 17: the withheld tax as it stands",
         [&] {
             Lines(17, {});
             // Term 17 returns PayFMYAmnt unchanged, 33.33, whatever the taxable amount.
             state.PayFMYAmnt = 33.33;
             state.PayCleanAmnt = 1000;
             return Totals(17, [&](pay::PayEngine &e) { return pay::ComputeWithheldTax(e); });
         },
         33.33},
        {"term 17: the levy is computed",
         [&] {
             Lines(17, {});
             // Term 17 computes the levy of the year's 21000, giving the same 226 as the 2018
             // year-end levy example.
             state.PayCleanAmnt = 21000;
             return Totals(17, [&](pay::PayEngine &e) { return pay::ComputeSolidarityLevy(e); });
         },
         226},
        {"loans 500 less 200, net 250: 250", [&] { return Loan(5, 250, 500, 200); }, 250},
        {"loans 500 less 200, net 400: 300", [&] { return Loan(5, 400, 500, 200); }, 300},
        {"repayments above the loans: 0", [&] { return Loan(5, 400, 500, 600); }, 0},
        {"term 17 proposes nothing", [&] { return Loan(17, 400, 500, 200); }, 0},
        {"a negative net proposes nothing", [&] { return Loan(5, -40, 500, 200); }, 0},
        {"term 18 with a negative net proposes nothing", [&] { return Loan(18, -40, 500, 200); },
         0},
        {"year-end: due equal to withheld gives nothing, stored as 0",
         [&] {
             // A 2022 pay of 21000 with 2783 withheld, the same 2783 as the not-annualised 2022
             // example. Due equals withheld, and value_or turns the empty result into −1.
             AddStoredPay(fixture, {.year = 2022, .clean = 21000, .taxRule = taxRule, .tax = 2783});
             NewPay();
             state.PayBasicRelation = true;
             pay::PayEngine engine = Engine(2022, 17);
             return pay::YearEndTaxDifference(engine, QStringLiteral("F06")).value_or(-1);
         },
         -1},
        {"year-end: the tax due less the tax withheld",
         [&] {
             // With 2700 withheld in 2023, the result 83 means the tax due is 2783.
             AddStoredPay(fixture, {.year = 2023, .clean = 21000, .taxRule = taxRule, .tax = 2700});
             NewPay();
             state.PayBasicRelation = true;
             pay::PayEngine engine = Engine(2023, 17);
             return pay::YearEndTaxDifference(engine, QStringLiteral("F06")).value_or(-1);
         },
         83},
        {"year-end of another code gives nothing",
         [&] {
             // Code F10 gives an empty result, read as −1.
             NewPay();
             pay::PayEngine engine = Engine(2023, 17);
             return pay::YearEndTaxDifference(engine, QStringLiteral("F10")).value_or(-1);
         },
         -1},
    };

    for (const Example &example : examples) {
        // SCOPED_TRACE names the failing example, and EXPECT_EQ lets the loop go on, so every
        // example runs even after a failure.
        SCOPED_TRACE(example.name);
        EXPECT_EQ(Cents(example.compute()), Cents(example.expected));
    }
}

} // namespace
