/*
 * Tests the pay engine's deduction step and the functions around it. It covers the order and
 * numbering of deduction lines; the contribution, levy, tax, stamp duty and ΕΛΙΓΕ amounts; the
 * daily amount; the year-end settlement; the coverage-package rate check; the contribution-code
 * list; and the yearly tax base. Most tests build a Computation, add deduction rules through its
 * fixture, fill the earnings grid by hand and call Run. Run creates a PayEngine over the fixture
 * database and calls ComputeDeductions, so rules and stored pays are added before Run. The other
 * tests build a PayEngine themselves and call one function on it directly.
 */
#include "deduction_fixture.h"
#include "pay/engine/coverage_package.h"
#include "pay/engine/deductions.h"
#include "pay/engine/year_tax_base.h"
#include "platform/locale/regional.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using deductiontest::AddCompany;
using deductiontest::AddContract;
using deductiontest::AddDeductionRule;
using deductiontest::AddStoredPay;
using deductiontest::NewDeductionRule;
using paytest::RuleFor;

// Descriptions the engine writes on the levy and tax lines; several cases compare against them.
const QString kLevy = QStringLiteral("Ειδική Εισφορά Αλληλεγγύης");
const QString kTax = QStringLiteral("Φόρος Μισθωτών Υπηρεσιών");

// A pay of the fixture's contract with two earnings lines, S01 and S03, ready for the deduction
// step (the state filled by hand, as a preparation would leave it).
struct Computation {
    // Owns the database and the ids that rules, stored pays and the engine all share.
    paytest::PayFixture fixture;
    // The pay the engine reads and writes; tests inspect it after Run.
    pay::PayState state;
    // Receives the engine's notices during Run; tests that build their own engine pass none.
    pay::CollectedNotices notices;
    // Ids of the two earnings rules. The constructor sets them, and Rule links deduction rules to
    // them.
    std::int64_t s01 = 0;
    std::int64_t s03 = 0;

    // Sets the Greek locale first, so formatted rates use its decimal comma, as the
    // coverage-package messages with 16,5 expect. It then adds the two earnings rules and a
    // default grid of 1000 salary and 100 allowance.
    Computation()
    {
        regional::SetCurrent(regional::Greek());
        s01 = fixture.AddRule(RuleFor("S01", 1));
        s03 = fixture.AddRule(RuleFor("S03", 2));
        Grid(1000, 100);
    }

    // Writes rows 0 and 1 and sets PayInLastRow to 1, so the engine reads exactly these two lines.
    // The total base is their sum, e.g. 1000 + 100 = 1100. The ceilings of 7500 a month and 300 a
    // day stay above every gross used here (1100 / 25 = 44 a day).
    void Grid(double salary, double allowance, double days = 25)
    {
        state.PayInGridLines[0] = {QStringLiteral("S01"), {}, salary, s01, 0, {}};
        state.PayInGridLines[1] = {QStringLiteral("S03"), {}, allowance, s03, 0, {}};
        state.PayInLastRow = 1;
        state.PayTotalBaseAmnt = salary + allowance;
        state.PayIkaDays = days;
        state.PayMaxAmntIKA = 7500;
        state.PayMaxDailyAmntIKA = 300;
    }

    // Links the rule to both earnings lines by default; with linked false it gets no earnings, as
    // the unlinked F03 case needs. Returns the new rule's id, which stored pays refer to.
    std::int64_t Rule(NewDeductionRule rule, bool linked = true)
    {
        return AddDeductionRule(fixture, rule,
                                linked ? std::vector{s01, s03} : std::vector<std::int64_t>{});
    }

    // Every computation is dated the last day of May, whatever the term number.
    pay::EngineContext Context(int term, int year = 2024)
    {
        return fixture.Context(QDate(year, 5, 31), term);
    }

    // Fills the identifiers the engine needs from the fixture, marks the contract as the basic one
    // with no children, then computes deductions into state. Notices go to the notices member.
    void Run(int term, int year = 2024)
    {
        state.PayContractTypeId = fixture.type;
        state.PayMasterId = fixture.master;
        state.PayRelationId = fixture.contract;
        state.PayBasicRelation = true;
        state.PayChildren = 0;
        pay::PayEngine engine(fixture.db(), Context(term, year), state, &notices);
        pay::ComputeDeductions(engine);
    }

    // Unchecked index into the deduction table; callers keep row below kDeductionLines.
    const pay::DeductionLine &Row(int row) const { return state.DeductionLineTable[row]; }
};

// Employee 13,87% and employer 22,29%: on 1100 that is 152,57 and 245,19.
NewDeductionRule Ika()
{
    return {.code = QStringLiteral("F01"), .clientPrc = 13.87, .masterPrc = 22.29};
}

// Order 8, then order 9 for the tax, puts levy and tax after the contributions.
NewDeductionRule Levy()
{
    return {.code = QStringLiteral("F21"), .orderNo = 8};
}

NewDeductionRule Tax()
{
    return {.code = QStringLiteral("F06"), .orderNo = 9};
}

TEST(Deductions, LinesFollowInTheirOrder)
{
    struct Case {
        const char *name;
        std::function<void(Computation &)> rules;
        // Expected PayDeductionLastRow. Levy and tax lines written below the contributions do not
        // raise it: the first case writes three lines and expects 0.
        int lastRow;
        QStringList descriptions; // rows 0 onwards
        // Expected lbEEAAmntVisible. It is true only in the cases with both a levy valid for the
        // term and a tax rule.
        bool levyShown;
    };
    const QString ika = QStringLiteral("ΙΚΑ+ΕΤΕΑΕΠ");
    const std::vector<Case> cases = {
        {"levy and tax: the levy after the last line, the tax after it",
         [](Computation &c) {
             c.Rule(Ika());
             c.Rule(Levy());
             c.Rule(Tax());
         },
         0,
         {ika, kLevy, kTax},
         true},
        {"tax alone: right after the last line",
         [](Computation &c) {
             c.Rule(Ika());
             c.Rule(Tax());
         },
         0,
         {ika, kTax},
         false},
        {"a levy not valid for the term and no tax: a zero levy line after the last",
         [](Computation &c) {
             c.Rule(Ika());
             NewDeductionRule levy = Levy();
             levy.terms = {1};
             c.Rule(levy);
         },
         0,
         {ika, kLevy},
         false},
        {"a levy not valid for the term: the tax line takes its row",
         [](Computation &c) {
             c.Rule(Ika());
             NewDeductionRule levy = Levy();
             levy.terms = {1};
             c.Rule(levy);
             c.Rule(Tax());
         },
         0,
         {ika, kTax},
         false},
        {"a contribution with no earnings linked still gives a line",
         [](Computation &c) {
             c.Rule(Ika());
             c.Rule({.code = QStringLiteral("F03"), .clientPrc = 3, .masterPrc = 3, .orderNo = 2},
                    false);
             c.Rule(Tax());
         },
         1,
         {ika, QStringLiteral("ΤΕΑΧ (νυν Ε.Τ.Ε.Α.Ε.Π.)"), kTax},
         false},
        {"an expired tax row gives no tax line",
         [](Computation &c) {
             c.Rule(Ika());
             NewDeductionRule tax = Tax();
             tax.expired = true;
             c.Rule(tax);
         },
         0,
         {ika},
         false},
        {"ΕΛΙΓΕ reserves the row after the contributions",
         [](Computation &c) {
             c.Rule(Ika());
             c.Rule(
                 {.code = QStringLiteral("F10"), .clientPrc = 0.5, .clientAmnt = 10, .orderNo = 5});
             c.Rule(Levy());
             c.Rule(Tax());
         },
         1,
         {ika, QStringLiteral("ΕΛΙΓΕ"), kLevy, kTax},
         true},
    };
    // Each case starts from a fresh Computation, so one case's rules never reach another; all
    // cases run at term 5.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Computation pay;
        c.rules(pay);
        pay.Run(5);
        EXPECT_EQ(pay.state.PayDeductionLastRow, c.lastRow);
        QStringList written;
        // Collects descriptions up to the first empty one. A case therefore sees exactly the lines
        // written, and fails if an extra line follows them.
        for (int row = 0; row < pay::kDeductionLines && !pay.Row(row).Description.isEmpty(); ++row)
            written << pay.Row(row).Description;
        EXPECT_EQ(written, c.descriptions);
        EXPECT_EQ(pay.state.Indicators.lbEEAAmntVisible, c.levyShown);
    }
}

TEST(Deductions, ContributionsTaxAndLevyMakeTheNet)
{
    Computation pay;
    pay.Rule(Ika());
    pay.Rule(Levy());
    pay.Rule(Tax());
    pay.Run(5);

    const pay::PayState &s = pay.state;
    // 1100 at 13,87% and 22,29%.
    EXPECT_DOUBLE_EQ(pay.Row(0).EmployeeAmnt, 152.57);
    EXPECT_DOUBLE_EQ(pay.Row(0).EmployerAmnt, 245.19);
    // PayOutAmnt holds only the employee contributions, and the net is the gross less them: 1100 −
    // 152,57 = 947,43.
    EXPECT_DOUBLE_EQ(s.PayOutAmnt, 152.57);
    EXPECT_DOUBLE_EQ(s.PayCleanAmnt, 947.43);
    // 947,43 × 14 = 13264,02: levy 1264,02 × 2,2% = 27,81 over 14; tax 1618,08 less the
    // reduction 777 - 25,28 = 751,72, over 14.
    EXPECT_DOUBLE_EQ(s.PayEEAAmnt, 1.99);
    EXPECT_DOUBLE_EQ(pay.Row(1).EmployeeAmnt, 1.99);
    EXPECT_DOUBLE_EQ(s.PayFMYAmnt, 61.88);
    EXPECT_DOUBLE_EQ(pay.Row(2).EmployeeAmnt, 61.88);
    // Net after levy and tax: 947,43 − 1,99 − 61,88 = 883,56.
    EXPECT_DOUBLE_EQ(s.PayTotalAmnt, 883.56);
    // Gross over insurance days: 1100 / 25 = 44.
    EXPECT_DOUBLE_EQ(s.PayDayAmnt, 44);
}

TEST(Deductions, DailyAmount)
{
    struct Case {
        const char *name;
        int term;
        double gross;
        double days;
        double expected;
    };
    // 20 / 25 = 0,8 is below 1 and becomes 0. Zero insurance days gives 0, and term 17 gives 0
    // even with 1100 over 25 days.
    const std::vector<Case> cases = {
        {"gross over insurance days", 5, 1100, 25, 44},
        {"no insurance days", 5, 1100, 0, 0},
        {"below 1 becomes 0", 5, 20, 25, 0},
        {"term 17 clears it", 17, 1100, 25, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Computation pay;
        // The allowance is 0, so the gross equals c.gross.
        pay.Grid(c.gross, 0, c.days);
        pay.Run(c.term);
        EXPECT_DOUBLE_EQ(pay.state.PayDayAmnt, c.expected);
    }
}

TEST(Deductions, UntaxedEarningsAndPregnancy)
{
    Computation pay;
    pay.Rule(Ika());
    // Links the tax rule to S01 only, leaving S03's 100 untaxed.
    AddDeductionRule(pay.fixture, Tax(), {pay.s01}); // S03 is not taxed
    pay.state.PayIsPregnancy = true;
    // S03's untaxed 100 plus this 100 make the 200 of PayMinusCleanAmnt. The net 947,43 falls by
    // that amount to 747,43.
    pay.state.PayMinusIKA = 100;
    pay.Run(5);
    EXPECT_DOUBLE_EQ(pay.state.PayMinusCleanAmnt, 200);
    EXPECT_DOUBLE_EQ(pay.state.PayCleanAmnt, 747.43);
}

TEST(Deductions, StampDutySurchargeOnTheStampDutyLine)
{
    struct Case {
        const char *name;
        double salary;
        double stampDuty;
        double surcharge;
    };
    // 1285,83 × 1,2% = 15,42996 gives 15,43, and the 20% surcharge on that is 3,086, giving 3,09.
    // A salary of 0 gives 0 on both lines, even though the fixed base set below is 1285,83.
    const std::vector<Case> cases = {
        {"a stamp duty of 15,43", 1285.83, 15.43, 3.09},
        {"a stamp duty of 0", 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Computation pay;
        pay.Grid(c.salary, 0);
        // The F26 rule at order 2 is computed on the F25 line above it, not on the earnings.
        pay.Rule({.code = QStringLiteral("F25"), .clientPrc = 1.2});
        pay.Rule({.code = QStringLiteral("F26"), .clientPrc = 20, .orderNo = 2});
        pay.state.PayConstIKA = true; // a fixed base is for earnings, not for the surcharge
        pay.state.PayConstIKAAmnt = 1285.83;
        pay.Run(5);
        EXPECT_EQ(pay.Row(0).Description, QStringLiteral("Χαρτόσημο"));
        EXPECT_DOUBLE_EQ(pay.Row(0).EmployeeAmnt, c.stampDuty);
        EXPECT_EQ(pay.Row(1).Description, QStringLiteral("ΟΓΑ Χαρτοσήμου"));
        EXPECT_DOUBLE_EQ(pay.Row(1).EmployeeAmnt, c.surcharge);
        // Both lines count as contribution rows, so the last row is 1.
        EXPECT_EQ(pay.state.PayDeductionLastRow, 1);
    }
}

TEST(Deductions, EligeComesOffTheNetOnly)
{
    Computation pay;
    pay.Rule(Ika());
    // Order 5, with a clientAmnt of 10 that the expected numbers show acting as a percent of the
    // ΕΛΙΓΕ amount.
    pay.Rule({.code = QStringLiteral("F10"), .clientPrc = 0.5, .clientAmnt = 10, .orderNo = 5});
    pay.Run(5);
    const pay::PayState &s = pay.state;
    // Net before ΕΛΙΓΕ 947,43: 0,5% is 4,74, and 10% of that 0,47.
    EXPECT_DOUBLE_EQ(pay.Row(1).EmployeeAmnt, 4.74);
    EXPECT_DOUBLE_EQ(pay.Row(1).ExtraAmnt, 0.47);
    // ΕΛΙΓΕ stays out of PayOutAmnt, which holds only the 152,57 of the F01 line.
    EXPECT_DOUBLE_EQ(s.PayOutAmnt, 152.57);
    // 947,43 − 4,74 − 0,47 = 942,22.
    EXPECT_DOUBLE_EQ(s.PayTotalAmnt, 942.22);
    EXPECT_TRUE(s.Indicators.lblNotEligeVisible);
}

TEST(Deductions, YearEndSettlementLinesCarryTheDifferences)
{
    Computation pay;
    pay.Rule(Ika());
    const std::int64_t levy = pay.Rule(Levy());
    const std::int64_t tax = pay.Rule(Tax());
    // A stored pay of the same year (net 21000, tax 2700, levy 200) that the term 17 settlement is
    // computed against.
    AddStoredPay(pay.fixture,
                 {.clean = 21000, .taxRule = tax, .tax = 2700, .levyRule = levy, .levy = 200});
    // Set so the test can show that the settlement clears weekly hours.
    pay.state.PayWeeklyHours = 20;
    pay.Run(17);

    const pay::PayState &s = pay.state;
    // 21000 in 2024: tax 3380 less 597, levy 226.
    EXPECT_DOUBLE_EQ(pay.Row(1).EmployeeAmnt, 26);
    EXPECT_DOUBLE_EQ(pay.Row(2).EmployeeAmnt, 83);
    EXPECT_DOUBLE_EQ(s.PayEEAAmnt, 26);
    EXPECT_DOUBLE_EQ(s.PayFMYAmnt, 83);
    EXPECT_DOUBLE_EQ(pay.Row(0).EmployeeAmnt, 0); // no contributions at the settlement
    EXPECT_EQ(s.PayDayAmnt, 0);
    EXPECT_EQ(s.PayIkaDays, 0);
    EXPECT_EQ(s.PayWeeklyHours, 0);
}

TEST(Deductions, CoverPackageCheck)
{
    struct Case {
        const char *name;
        QString code;
        std::vector<NewDeductionRule> rules;
        bool allowed;
        QString message; // the start of the message; empty for none
    };
    // The same rates as Ika, but valid only for term 1, so at term 5 it is left out of the sums.
    NewDeductionRule notThisTerm = Ika();
    notThisTerm.terms = {1};
    const std::vector<Case> cases = {
        {"no package code: computed, with a notice",
         QStringLiteral(" "),
         {},
         true,
         QStringLiteral("Δεν έχει συμπληρωθεί Κωδικός Πακέτου Κάλυψης")},
        {"a package not in the list",
         QStringLiteral("0000"),
         {Ika()},
         false,
         QStringLiteral("Ο κωδικός Πακέτου Κάλυψης του Εργαζομένου: 0000 δεν βρέθηκε")},
        {"the same rates",
         QStringLiteral("9901"),
         {{.code = QStringLiteral("F01"), .clientPrc = 16, .masterPrc = 24.33}},
         true,
         {}},
        {"another employee rate",
         QStringLiteral("9901"),
         {{.code = QStringLiteral("F01"), .clientPrc = 16.5, .masterPrc = 24.33}},
         false,
         QStringLiteral("Τα τρέχοντα ποσοστά εισφοράς:\n - Εργαζομένου (16,5)\n - Εργοδότη "
                        "(24,33)\n\nΔιαφέρουν από αυτά του Κωδικού Πακέτου Κάλυψης: 9901\n"
                        " - Εργαζομένου (16,0)\n - Εργοδότη (24,33)")},
        {"rates that add up exactly in decimals",
         QStringLiteral("9902"),
         {{.code = QStringLiteral("F01"), .clientPrc = 13.87, .masterPrc = 22.29},
          {.code = QStringLiteral("F03"), .clientPrc = 3, .masterPrc = 3, .orderNo = 2}},
         true,
         {}},
        {"a rule of the package's codes only",
         QStringLiteral("9901"),
         {{.code = QStringLiteral("F01"), .clientPrc = 16, .masterPrc = 24.33},
          {.code = QStringLiteral("F05"), .clientPrc = 1, .orderNo = 2}},
         true,
         {}},
        {"rules that do not apply to the term are left out",
         QStringLiteral("9901"),
         {notThisTerm},
         true,
         {}},
        {"rules with zero rates: nothing to compare",
         QStringLiteral("9901"),
         {{.code = QStringLiteral("F01")}},
         true,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Computation pay;
        // Package rows store their rates as text with a decimal comma. 9902's 16,87 and 25,29 are
        // the sums 13,87 + 3 and 22,29 + 3 of the F01 and F03 rules in the decimals case.
        pay.fixture.db().Execute(
            QStringLiteral("INSERT INTO Osyk_Kpk (Code, Description, cPRC, mPRC, aPRC, DateFrom) "
                           "VALUES ('9901', 'Πακέτο', '16', '24,33', '40,33', '201701'), "
                           "('9902', 'Πακέτο', '16,87', '25,29', '42,16', '201701')"));
        for (const NewDeductionRule &rule : c.rules)
            pay.Rule(rule);
        pay.state.PayContractTypeId = pay.fixture.type;
        pay.state.PayRelationId = pay.fixture.contract;
        // Built without a notices sink, unlike Run.
        pay::PayEngine engine(pay.fixture.db(), pay.Context(5), pay.state);
        // A sentinel showing whether CheckCoverPackage wrote the message at all; cases with no
        // expected message require it untouched.
        QString message = QStringLiteral("unchanged");
        EXPECT_EQ(pay::CheckCoverPackage(engine, c.code, message), c.allowed);
        if (c.message.isEmpty())
            EXPECT_EQ(message, QStringLiteral("unchanged"));
        else
            EXPECT_TRUE(message.startsWith(c.message)) << message;
    }
}

TEST(Deductions, CoverPackageInForceInTheMonth)
{
    Computation pay;
    // Two rows of one code: 15/25 from January 2017 and 16/24 from June 2019, so the row in force
    // depends on the work month.
    pay.fixture.db().Execute(
        QStringLiteral("INSERT INTO Osyk_Kpk (Code, cPRC, mPRC, DateFrom) VALUES "
                       "('9903', '15', '25', '201701'), ('9903', '16', '24', '201906')"));
    pay.Rule({.code = QStringLiteral("F01"),
              .clientPrc = 15,
              .masterPrc = 25,
              .validFrom = QDate(2019, 1, 1)});
    pay.state.PayContractTypeId = pay.fixture.type;
    QString message;
    pay::PayEngine may(pay.fixture.db(), pay.fixture.Context(QDate(2019, 5, 31), 5), pay.state);
    // In May 2019 the older row is in force, and its 15/25 match the rule.
    EXPECT_TRUE(pay::CheckCoverPackage(may, QStringLiteral("9903"), message));
    pay::PayEngine june(pay.fixture.db(), pay.fixture.Context(QDate(2019, 6, 30), 6), pay.state);
    // From June the newer 16/24 row applies and no longer matches the rule's 15/25.
    EXPECT_FALSE(pay::CheckCoverPackage(june, QStringLiteral("9903"), message));
}

TEST(Deductions, IkaContributionCodes)
{
    Computation pay;
    db::Database &db = pay.fixture.db();
    // Rules with no rates; only their codes and the contract type matter here.
    pay.Rule({.code = QStringLiteral("F03")});
    pay.Rule({.code = QStringLiteral("F01")});
    pay.Rule({.code = QStringLiteral("F06")}); // not a contribution
    pay.Rule({.code = QStringLiteral("F28")}); // a row of its own
    struct Case {
        const char *name;
        int month;
        int year;
        bool quoted;
        bool reduced;
        int rowKind;
        int extraRow;
        std::int64_t type;
        bool withF29F30;
        QString expected;
    };
    const std::int64_t type = pay.fixture.type;
    // Codes are joined with #, or single-quoted and comma-separated when quoted is set; a quoted
    // empty result is ''. With type 0 the list depends on month, year and the flags. A contract
    // type gives the codes of its rules that count as contributions: F01 and F03, but not F06 or
    // F28.
    const std::vector<Case> cases = {
        {"November 2013", 11, 2013, false, false, 0, 0, 0, false,
         QStringLiteral("F01#F02#F15#F23")},
        {"December 2013, no contract type", 12, 2013, false, false, 0, 0, 0, false,
         QStringLiteral("F01#F02#F03#F04#F08#F15#F17#F22#F23#F27")},
        {"with F29 and F30", 5, 2024, false, false, 0, 0, 0, true,
         QStringLiteral("F01#F02#F03#F04#F08#F15#F17#F22#F23#F27#F29#F30")},
        {"reduced wins over F29 and F30", 5, 2024, false, true, 0, 0, 0, true,
         QStringLiteral("F03#F04#F08#F17#F22#F30")},
        {"row kind 1 before December 2013", 5, 2010, false, false, 1, 0, 0, false,
         QStringLiteral("F28")},
        {"the contract type's contributions", 5, 2024, false, false, 0, 0, type, false,
         QStringLiteral("F01#F03")},
        {"no rule of that declaration row", 5, 2024, false, false, 0, 1, type, false, QString()},
        {"quoted", 11, 2013, true, false, 0, 0, 0, false,
         QStringLiteral("'F01','F02','F15','F23'")},
        {"quoted, nothing", 5, 2024, true, false, 0, 1, type, false, QStringLiteral("''")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pay::IkaContributionCodes(db, c.month, c.year, c.quoted, c.reduced, c.rowKind,
                                            c.extraRow, c.type, c.withF29F30),
                  c.expected);
    }
}

TEST(Deductions, YearTaxBase)
{
    // The three outputs of YearTaxBase, in the order it takes them.
    struct Sums {
        double base;
        double tax;
        double levy;
    };
    struct Case {
        const char *name;
        std::function<void(Computation &, std::int64_t tax, std::int64_t levy)> pays;
        Sums expected;
    };
    const std::vector<Case> cases = {
        {"no pays in the year", [](Computation &, std::int64_t, std::int64_t) {}, {0, 0, 0}},
        {"the year's pays with their tax and levy",
         [](Computation &c, std::int64_t tax, std::int64_t levy) {
             // Of these four pays only this one and the term 14 one count; the 2023 pay and the
             // term 21 pay are left out. That gives 1000 + 500 = 1500, tax 50 + 20 = 70, levy 3.
             AddStoredPay(c.fixture, {.month = 4,
                                      .clean = 1000,
                                      .taxRule = tax,
                                      .tax = 50,
                                      .levyRule = levy,
                                      .levy = 3});
             AddStoredPay(c.fixture, {.term = 14, .clean = 500, .taxRule = tax, .tax = 20});
             AddStoredPay(c.fixture, {.year = 2023, .clean = 900, .taxRule = tax, .tax = 40});
             AddStoredPay(c.fixture, {.term = 21, .clean = 300, .taxRule = tax, .tax = 10});
         },
         {1500, 70, 3}},
        {"term 16 of a contract taxed at a flat rate counts nothing",
         [](Computation &c, std::int64_t tax, std::int64_t levy) {
             // With FMYBaseOnPrc set to yes, this term 16 pay adds nothing to any sum.
             c.fixture.SetContract(QStringLiteral("FMYBaseOnPrc"), db::kYes);
             AddStoredPay(c.fixture, {.term = 16,
                                      .clean = 800,
                                      .taxRule = tax,
                                      .tax = 80,
                                      .levyRule = levy,
                                      .levy = 8});
         },
         {0, 0, 0}},
        {"term 16 otherwise: its amount and tax, not its levy",
         [](Computation &c, std::int64_t tax, std::int64_t levy) {
             // A term 33 pay on a contract without that flag adds its 800 and its tax 80, but not
             // its levy 8.
             AddStoredPay(c.fixture, {.term = 33,
                                      .clean = 800,
                                      .taxRule = tax,
                                      .tax = 80,
                                      .levyRule = levy,
                                      .levy = 8});
         },
         {800, 80, 0}},
        {"another company with the same tax number counts",
         [](Computation &c, std::int64_t tax, std::int64_t) {
             // Same tax number as the current company set below, so this company's pays count.
             const std::int64_t other =
                 AddCompany(c.fixture, QStringLiteral("Β"), QStringLiteral("094000001"));
             AddStoredPay(c.fixture, {.contract = AddContract(c.fixture, other),
                                      .clean = 700,
                                      .taxRule = tax,
                                      .tax = 30});
         },
         {700, 30, 0}},
        {"an employer with another tax number does not",
         [](Computation &c, std::int64_t tax, std::int64_t) {
             const std::int64_t other =
                 AddCompany(c.fixture, QStringLiteral("Γ"), QStringLiteral("094000002"));
             AddStoredPay(c.fixture, {.contract = AddContract(c.fixture, other),
                                      .clean = 700,
                                      .taxRule = tax,
                                      .tax = 30});
         },
         {0, 0, 0}},
        {"of two tax lines the later counts",
         [](Computation &c, std::int64_t tax, std::int64_t) {
             const std::int64_t pay =
                 AddStoredPay(c.fixture, {.clean = 1000, .taxRule = tax, .tax = 50});
             // A second tax line on the same pay, with 60. The sum takes 60, not 50 nor 50 + 60.
             c.fixture.db().Execute(
                 QStringLiteral("INSERT INTO TeachersPayOut (TeachersPay_PayID, "
                                "ClientPayOutAmnt, RelationsPayOut_ID) VALUES (?, 60, ?)"),
                 {db::Value(static_cast<long long>(pay)), db::Value(static_cast<long long>(tax))});
         },
         {1000, 60, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Computation pay;
        // Gives the fixture's company the tax number the context also carries, so pays are matched
        // by tax number.
        pay.fixture.db().Execute(QStringLiteral("UPDATE Companies SET TaxNo = '094000001' "
                                                "WHERE Id = ?"),
                                 {db::Value(static_cast<long long>(pay.fixture.company))});
        const std::int64_t tax = pay.Rule(Tax());
        const std::int64_t levy = pay.Rule(Levy());
        c.pays(pay, tax, levy);
        pay.state.PayMasterId = pay.fixture.master;
        // The base is read at term 17 for the year 2024; the context date stays 31 May 2024.
        pay::EngineContext context = pay.Context(17);
        // Pays count when their company's tax number equals this one.
        context.CurrentCompanyTaxNo = QStringLiteral("094000001");
        pay::PayEngine engine(pay.fixture.db(), context, pay.state);
        Sums sums{0, 0, 0};
        pay::YearTaxBase(engine, 2024, sums.base, sums.tax, sums.levy);
        EXPECT_DOUBLE_EQ(sums.base, c.expected.base);
        EXPECT_DOUBLE_EQ(sums.tax, c.expected.tax);
        EXPECT_DOUBLE_EQ(sums.levy, c.expected.levy);
    }
}

} // namespace
