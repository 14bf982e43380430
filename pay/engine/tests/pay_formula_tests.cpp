/*
 * Tests pay formulas at three levels. Formula text is evaluated against the fixed amounts from
 * CodeValue. The check with its error message and position must agree with the evaluator, case by
 * case. Formulas are also evaluated against a contract through a PayEngine built on PayFixture.
 * Refused text surfaces as pay::FormulaError from the evaluator and as a false return with a
 * message and position from ValidatePayFormula. The cyclic cases check that a formula chain which
 * reaches itself ends in an error naming the path, and that the engine's chain is empty
 * afterwards.
 */
#include "pay/engine/pay_formula.h"
#include "pay/engine/pay_in_lines.h"
#include "pay_fixture.h"

#include <gtest/gtest.h>

#include <map>

using namespace paytest;

namespace {

// The amounts the evaluation cases read.
double CodeValue(const QString &code)
{
    static const std::map<QString, double> amounts = {{QStringLiteral("S01"), 1234.56},
                                                      {QStringLiteral("S02"), 100},
                                                      {QStringLiteral("S03"), 10}};
    const auto found = amounts.find(code);
    // Any code outside the map, such as S99, counts as 0 instead of failing.
    return found == amounts.end() ? 0 : found->second;
}

TEST(PayFormula, EvaluatesAsOrdinaryArithmeticInCents)
{
    struct Case {
        const char *formula;
        double children;
        double expected;
    };
    // Rows marked "changed" differ from the old evaluator, which applied chained operators right
    // to left, dropped a leading "-" with its operand and gave 0 for a formula of one operand.
    const Case cases[] = {
        {"S01*2+S02", 0, 2569.12},
        {"S01+S02*2", 0, 1434.56},
        {"(S01*10)/100", 0, 123.46},
        {"S01-S02-S03", 0, 1124.56}, // changed: was S01 - (S02 - S03) = 1144.56
        {"S01/2/4", 0, 154.32},      // changed: was S01 / (2 / 4) = 2469.12
        {"S01", 0, 1234.56},         // changed: was 0
        {"100", 0, 100},             // changed: was 0
        {"-S01", 0, -1234.56},       // changed: was 0
        {"S02-(S03*2)", 0, 80},
        {"2*-S03", 0, -20}, // changed: the operator met a single value and was dropped
        {"(S01+S02)*2", 0, 2669.12},
        {"S02/3", 0, 33.33},
        {"S01/0", 0, 0},
        {"S01*0,125", 0, 154.32}, // three decimals on the right: exact product
        {"0,125*S01", 0, 160.49}, // two decimals on the right: 0,125 first rounds to 0,13
        {"S01*2,5", 0, 3086.40},
        {"S01.2", 0, 2469.12}, // "." multiplies exactly
        {"#C*20", 2, 40},
        {"S01*#X", 0, 0},        // "#X" is the operand 0 and "X" is skipped
        {"S99*2", 0, 0},         // no such item
        {"s01 * 2", 0, 2469.12}, // lower case and blanks
        {"", 0, 0},
        {"   ", 0, 0},
        {"(S02+S03", 0, 110}, // a "(" left open closes at the end
    };
    // The formula is streamed with each failure so the failing row can be identified.
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(
            pay::EvaluateFormulaText(QString::fromUtf8(c.formula), CodeValue, c.children),
            c.expected)
            << c.formula;
    }
}

TEST(PayFormula, RefusesWhatHasNoValue)
{
    // 4 + 96 + 8 + 12 = 120 characters, and the ASSERT makes sure this is over the limit.
    const QString tooLong = QStringLiteral("S01+") + QString(96, QLatin1Char('1')) +
                            QStringLiteral("+S02+S03") + QString(12, QLatin1Char('1'));
    ASSERT_GT(tooLong.size(), pay::kFormulaMaxLength);
    struct Case {
        QString formula;
        bool tooLong;
    };
    // Changed: the old evaluator cut a long formula at its 99th character and gave 0 for these
    // malformed ones.
    const Case cases[] = {
        {tooLong, true},
        {QStringLiteral("S01*"), false},
        {QStringLiteral("*S01"), false},
        {QStringLiteral("2 3"), false},
        {QStringLiteral("#C#C"), false},
        {QStringLiteral("S01*()"), false},
        // Changed: a run with two commas counted 0; it is no number and is refused.
        {QStringLiteral("1,2,3+S02"), false},
    };
    // Each formula must throw. Only the long one may carry FormulaTooLongText; the malformed ones
    // must carry some other text.
    for (const Case &c : cases) {
        try {
            pay::EvaluateFormulaText(c.formula, CodeValue, 0);
            ADD_FAILURE() << qPrintable(c.formula) << " gave a value";
        } catch (const pay::FormulaError &error) {
            EXPECT_EQ(error.text() == pay::FormulaTooLongText(), c.tooLong)
                << qPrintable(c.formula);
        }
    }
    // Blanks after the 99th character are no part of the formula.
    const QString padded = QStringLiteral("S02") + QString(120, QLatin1Char(' '));
    // The padded text is 123 characters long but still evaluates to S02's 100, so trailing blanks
    // count against no limit.
    EXPECT_DOUBLE_EQ(pay::EvaluateFormulaText(padded, CodeValue, 0), 100);
}

TEST(PayFormula, ValidatorReportsTheFirstFault)
{
    // The list's entries are a code followed by a description, each with a rule id; the first
    // entry is blank with id 0.
    const pay::FormulaCodeList codes = {{QStringLiteral(""), 0},
                                        {QStringLiteral("S01   (Βασικός Μισθός)"), 11},
                                        {QStringLiteral("S02   (Υπερωρίες)"), 12}};
    // 104 characters; the table encodes its expected position as 100, which selects
    // FormulaTooLongText as the expected message.
    const QString tooLong =
        QStringLiteral("S01+") + QString(96, QLatin1Char('1')) + QStringLiteral("*S02");
    struct Case {
        QString formula;
        bool accepted;
        const char *message;
        int position;
    };
    // The last group checks the money range: (1000000)*(1000000) = 10^12 is accepted, while a
    // further *(1000) is refused at position 20, and at 24 when S01* is put in front.
    const Case cases[] = {
        {QStringLiteral("S01*0,1"), true, "", 0},
        {QStringLiteral("(S01*10)/100"), true, "", 0},
        {QStringLiteral("1000*S01"), true, "", 0},
        {QStringLiteral("#C*20"), true, "", 0},
        {QStringLiteral("s01*2"), true, "", 0},
        {QStringLiteral("+S01"), false, "(Δεν μπορεί να ξεκινάει με Σύμβολο)", 1},
        {QStringLiteral("S01*"), false, "(Δεν μπορεί να τελειώνει με Σύμβολο)", 4},
        {QStringLiteral("S01*-2"), false, "(Δεν μπορούν να υπάρχουν 2 Σύμβολα συννεχόμενα)", 4},
        {QStringLiteral("(S01*2"), false,
         "(O Αριθμός Παρενθέσεων που ΑΝΟΙΓΟΥΝ είναι περισσότερες απο αυτές που ΚΛΕΙΝΟΥΝ)", 7},
        {QStringLiteral("S01*2)"), false,
         "(O Αριθμός Παρενθέσεων που ΚΛΕΙΝΟΥΝ είναι περισσότερες απο αυτές που ΑΝΟΙΓΟΥΝ)", 7},
        {QStringLiteral("S0"), false, "(Δεν έχει εισαχθεί αποδεκτός Κωδικός Αμοιβής 'S99')", 1},
        {QStringLiteral("S01*S09"), false,
         "(Ο Κωδικός Αμοιβής 'S09' δεν υπάρχει στην Σύμβαση ή τον τροποποιείτε ήδη)", 5},
        {QStringLiteral("S01S02"), false, "(Μετά από Κωδικό Αμοιβής πρέπει να ακολουθεί Σύμβολο)",
         1},
        {QStringLiteral("2S01"), false, "(Πριν από τον Κωδικό Αμοιβής πρέπει να υπάρχει Σύμβολο)",
         2},
        {QStringLiteral("S01*1000"), false, "(Δεν επιτρέπεται να εισάγετε 4ψηφιο αριθμό)", 5},
        {QStringLiteral("S01*(+2)"), false,
         "(Μετά από άνοιγμα παρένθεσης δεν μπορεί να υπάρχει Σύμβολο)", 5},
        {QStringLiteral("S01*2(S02)"), false,
         "(Πριν από Άνοιγμα παρένθεσης πρέπει να υπάρχει Σύμβολο '+ - * /' )", 6},
        {QStringLiteral("(S01*)2"), false,
         "(Πριν από κλείσιμο παρένθεσης δεν μπορεί να υπάρχει Σύμβολο)", 6},
        {QStringLiteral("(S01)2"), false,
         "(Μετά από κλείσιμο παρένθεσης πρέπει να υπάρχει Σύμβολο '+ - * /' )", 5},
        // A number or a result beyond the money range would stop the pay with an overflow.
        {QStringLiteral("999999999999999+1"), false,
         "(Ο αριθμός '999999999999999' είναι μεγαλύτερος από το μέγιστο ποσό που δέχεται η "
         "μισθοδοσία)",
         1},
        {QStringLiteral("(1000000)*(1000000)*(1000)"), false,
         "(Ο Τύπος δίνει ποσό μεγαλύτερο από το μέγιστο που δέχεται η μισθοδοσία)", 20},
        {QStringLiteral("S01*(1000000)*(1000000)*(1000)"), false,
         "(Ο Τύπος δίνει ποσό μεγαλύτερο από το μέγιστο που δέχεται η μισθοδοσία)", 24},
        {QStringLiteral("(1000000)*(1000000)"), true, "", 0},
        {QStringLiteral("S01/(S02-S02)"), true, "", 0},
        // Changed: the old check looked at the first 99 characters only and let the rest pass.
        {tooLong, false, "", 100},
    };
    for (const Case &c : cases) {
        QString formula = c.formula;
        QString text = QStringLiteral("unchanged");
        int position = -1;
        EXPECT_EQ(pay::ValidatePayFormula(formula, text, position, codes), c.accepted)
            << qPrintable(c.formula);
        // ValidatePayFormula upper-cases the formula in place whether or not it accepts it.
        EXPECT_EQ(formula, c.formula.toUpper());
        if (c.accepted)
            continue;
        const QString message =
            c.position == 100 ? pay::FormulaTooLongText() : QString::fromUtf8(c.message);
        EXPECT_EQ(text, message) << qPrintable(c.formula);
        EXPECT_EQ(position, c.position) << qPrintable(c.formula);
    }

    // A blank formula is refused but leaves the message and position untouched, so callers must
    // not read them after this case.
    QString blank = QStringLiteral("   ");
    QString text = QStringLiteral("unchanged");
    int position = -1;
    EXPECT_FALSE(pay::ValidatePayFormula(blank, text, position, codes));
    EXPECT_EQ(text, QStringLiteral("unchanged"));
    EXPECT_EQ(position, -1);
}

// The check and the evaluator read a formula with one parser: what the check accepts always
// evaluates, and what the evaluator cannot read the check refuses at the fault.
TEST(PayFormula, TheCheckAndTheEvaluatorShareOneParser)
{
    const pay::FormulaCodeList codes = {{QStringLiteral(""), 0},
                                        {QStringLiteral("S01   (Βασικός Μισθός)"), 11},
                                        {QStringLiteral("S02   (Υπερωρίες)"), 12},
                                        {QStringLiteral("S03   (Επίδομα)"), 13}};
    const QString missingSign =
        QStringLiteral("(Ανάμεσα σε δύο όρους πρέπει να υπάρχει Σύμβολο '+ - * /' )");
    const QString missingOperand = QStringLiteral("(Μετά από Σύμβολο ή άνοιγμα παρένθεσης πρέπει "
                                                  "να ακολουθεί αριθμός, Κωδικός Αμοιβής ή #C)");
    struct Case {
        const char *formula;
        double value;    // when accepted
        QString message; // empty: accepted
        int position;
    };
    // #C*20 gives 0 here because these calls pass 0 children.
    const Case cases[] = {
        {"S01*2+S02", 2569.12, {}, 0},
        {"(S01*10)/100", 123.46, {}, 0},
        {"S01-S02-S03", 1124.56, {}, 0},
        {"S01*0,125", 154.32, {}, 0},
        {"1,5+S02", 101.5, {}, 0},
        {"#C*20", 0, {}, 0},
        {"S01", 1234.56, {}, 0},
        {"2 * S02", 200, {}, 0},
        {"S01)+(S02", 1334.56, {}, 0}, // a stray ")" closes what stands before it
        {"1 2", 0, missingSign, 3},
        {"#C#C", 0, missingSign, 3},
        {"(S01-C)/2", 0, missingOperand, 7},
        {"S01+C", 0, missingOperand, 4},
        {"1,5,5", 0,
         QStringLiteral("(Ο αριθμός '1,5,5' δεν είναι αποδεκτός: έχει πάνω από ένα κόμμα)"), 1},
        {"S01*#C 3", 0, missingSign, 8},
    };
    for (const Case &c : cases) {
        const QString formula = QString::fromUtf8(c.formula);
        QString checked = formula;
        QString text;
        int position = 0;
        // Accepted formulas must evaluate to the listed value. Refused ones must throw a
        // FormulaError whose text equals the check's message.
        const bool accepted = pay::ValidatePayFormula(checked, text, position, codes);
        EXPECT_EQ(accepted, c.message.isEmpty()) << c.formula << ": " << qPrintable(text);
        if (accepted) {
            EXPECT_DOUBLE_EQ(pay::EvaluateFormulaText(formula, CodeValue, 0), c.value) << c.formula;
            continue;
        }
        EXPECT_EQ(text, c.message) << c.formula;
        EXPECT_EQ(position, c.position) << c.formula;
        try {
            pay::EvaluateFormulaText(formula, CodeValue, 0);
            ADD_FAILURE() << c.formula << " gave a value";
        } catch (const pay::FormulaError &error) {
            EXPECT_EQ(error.text(), c.message) << c.formula;
        }
    }
}

// --- Formulas over a contract ----------------------------------------------------------------

class ContractFormulaTest : public ::testing::Test {
protected:
    PayFixture fixture;
    pay::PayState state;
    // Members are initialised in declaration order, so fixture and state must come before engine,
    // which is built from them.
    pay::PayEngine engine{fixture.db(), fixture.Context(QDate(2024, 3, 31), 3), state};

    void SetUp() override
    {
        state.PayRelationId = fixture.contract;
        state.PayMasterId = fixture.master;
        state.PayChildren = 2;
        // Clearing every pay-in column first means only the lines a test sets are there to be
        // read.
        pay::ClearPayInLines(state, pay::kAllPayInColumns);
    }
};

TEST_F(ContractFormulaTest, CodesComeFromTheLinesOrAreComputedOnDemand)
{
    fixture.AddRuleWithItem(RuleFor("S02", 2, 100));
    pay::SetPayInLine(state, QStringLiteral("S02"), 300, 0, 0, QString(), 0);

    struct Case {
        const char *formula;
        int formulaLines;
        double expected;
    };
    // With formulaLines 0 or 1 the line's 300 is read, 300 * 2 = 600; with -1 the rule's 100 gives
    // 200; #C*20+S02 = 2 * 20 + 300 = 340 with the state's 2 children.
    const Case cases[] = {
        {"S02*2", 0, 600}, // line 1 holds S02
        {"S02*2", 1, 600},
        {"S02*2", -1, 200}, // no line searched: the rule's 100
        {"#C*20+S02", 0, 340},
    };
    for (const Case &c : cases) {
        QString formula = QString::fromUtf8(c.formula);
        EXPECT_DOUBLE_EQ(pay::EvaluatePayFormula(engine, formula, false, true, c.formulaLines),
                         c.expected)
            << c.formula << " " << c.formulaLines;
    }

    QString lower = QStringLiteral("s02*2");
    // EvaluatePayFormula upper-cases the caller's formula in place.
    pay::EvaluatePayFormula(engine, lower, false, true, 0);
    EXPECT_EQ(lower, QStringLiteral("S02*2"));
}

TEST_F(ContractFormulaTest, TheFormulaBoxReadsItsCodeListAndCountsNoChildren)
{
    const std::int64_t rule = fixture.AddRule(RuleFor("S02", 2, 100));
    const pay::FormulaCodeList codes = {{QString(), 0},
                                        {QStringLiteral("S02   (Υπερωρίες)"), rule}};
    engine.formulaCodes = &codes;
    state.PayHoursFactor = 0.5; // whole amounts in the box

    QString formula = QStringLiteral("S02*2+#C");
    // 200 = 100 * 2 + 0: S02 takes its rule's full 100 despite the hours factor of 0.5, and #C
    // counts 0 despite the state's 2 children.
    EXPECT_DOUBLE_EQ(pay::EvaluatePayFormula(engine, formula, true, false, 0), 200);
}

TEST_F(ContractFormulaTest, ACyclicPairOfFormulasEndsWithAnError)
{
    // S02 and S03 refer to each other and S04 refers to itself, which gives a two-step cycle and a
    // one-step cycle.
    const std::int64_t s02 = fixture.AddRuleWithItem(RuleFor("S02", 2, 0, "S03+1"));
    fixture.AddRuleWithItem(RuleFor("S03", 3, 0, "S02+1"));
    fixture.AddRuleWithItem(RuleFor("S04", 4, 0, "S04*2"));

    struct Case {
        const char *code;
        std::int64_t ruleId;
        const char *path;
    };
    const Case cases[] = {
        {"S02", s02, "S02 -> S03 -> S02"},
        {"S03", 0, "S03 -> S02 -> S03"},
        {"S04", 0, "S04 -> S04"},
    };
    for (const Case &c : cases) {
        try {
            pay::ComputePayInAmount(engine, false, true, QString::fromUtf8(c.code), c.ruleId,
                                    fixture.contract, false, 3, 2024, 3, -1, 0);
            ADD_FAILURE() << c.code << " gave a value";
        } catch (const pay::FormulaError &error) {
            EXPECT_TRUE(error.text().contains(QString::fromUtf8(c.path)))
                << qPrintable(error.text());
        }
        // After each error the engine's formula chain must be empty again, so the next case does
        // not start inside a leftover chain.
        EXPECT_TRUE(engine.formulaChain.empty());
    }
}

} // namespace
