/*
 * Tests the formula box helpers without a window: InsertIntoFormula placing a code or sign at the
 * cursor, the message for a code entered twice, and TryComputation running a trial through a real
 * PayEngine over a test data folder. The trial fixture stores one earnings rule, id 31, with
 * amount 1250, and a code list whose second entry ties the listed S01 text to that rule, so a
 * formula naming s01 takes 1250. Greek regional settings are set first, which gives the comma
 * decimals in the analysis texts.
 */
#include "contracts/types/formula_box.h"
#include "pay/engine/pay_in_lines.h"
#include "platform/locale/regional.h"
#include "testing/data_folder_fixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace contracts;

// `cursor` is where `selection` goes into `formula`; `text` is the whole formula expected back,
// `refused` marks a code already present, and `cursorAfter` is checked only when not refused.
struct InsertCase {
    const char *formula;
    int cursor;
    const char *selection;
    std::optional<QString> text; // nothing: nothing happens
    bool refused;
    int cursorAfter;
};

class FormulaInsertTest : public ::testing::TestWithParam<InsertCase> {};

TEST_P(FormulaInsertTest, ACodeOrSignGoesWhereTheCursorStands)
{
    const InsertCase &c = GetParam();
    const std::optional<FormulaInsertion> result =
        InsertIntoFormula(QString::fromUtf8(c.formula), c.cursor, QString::fromUtf8(c.selection));
    ASSERT_EQ(result.has_value(), c.text.has_value());
    if (!result)
        return;
    EXPECT_EQ(result->text, *c.text);
    EXPECT_EQ(result->refused, c.refused);
    if (!c.refused) {
        EXPECT_EQ(result->cursor, c.cursorAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Insertions, FormulaInsertTest,
    ::testing::Values(InsertCase{"S02*2", 0, "S01", QStringLiteral("S01S02*2"), false, 8},
                      InsertCase{"S01S02*2", 0, "S01", QStringLiteral("S01S02*2"), true, 0},
                      InsertCase{"S01", 3, "+", QStringLiteral("S01+"), false, 4},
                      InsertCase{"S01*2", 3, " + ", QStringLiteral("S01+*2"), false, 6},
                      InsertCase{"S01", 1, "   ", std::nullopt, false, 0}));

TEST(FormulaInsertTest, ASecondCodeIsRefusedWithItsMessage)
{
    // The code list's text keeps its trailing blank; the message shows only the code, S01, in
    // brackets.
    EXPECT_EQ(CodeTwiceText(QStringLiteral("S01 ")),
              QStringLiteral("Προσοχή! Δεν μπορείτε να εισάγετε 2η φορά την ίδια αμοιβή. (S01)\n\n"
                             "Παρακαλώ διορθώστε."));
}

class FormulaTrialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        regional::SetCurrent(regional::Greek());
        data.db().ExecuteScript(QStringLiteral(
            "INSERT INTO Relations (Id, Relation) VALUES (1, 'Α');"
            "INSERT INTO RelationsPayIn (ID, Relations_ID, SystemPayIn_ID, OrderNo, ValidFrom, "
            " Parser, ValueAmnt, SystemTableDef_ID) VALUES (31, 1, 1, 1, '2020-01-01', ' ', "
            " 1250, 0);"));
        // The context gets its work date and current term before the engine is made from it.
        context.WorkDate = QDate(2025, 1, 31);
        context.CurrentPayTermId = 1;
        engine = std::make_unique<pay::PayEngine>(data.db(), context, *state);
    }

    fixtures::DataFolder data;
    pay::EngineContext context;
    // The engine is made over *state, so tests read the pay lines it left through this same
    // object.
    std::unique_ptr<pay::PayState> state = std::make_unique<pay::PayState>();
    std::unique_ptr<pay::PayEngine> engine;
    // An empty entry with id 0 comes first; the second links the listed text to rule 31.
    const pay::FormulaCodeList codes = {{QString(), 0},
                                        {QStringLiteral("S01   (Βασικός Μισθός)"), 31}};
};

TEST_F(FormulaTrialTest, AnAmountAloneIsTheTotal)
{
    // Planted so the last check can see that the trial leaves the lines empty.
    state->PayInLineTable[3][1].Code = QStringLiteral("S01");
    const FormulaTrial trial = TryComputation(*engine, 100.0, std::nullopt, codes);
    EXPECT_TRUE(trial.valid);
    // With no formula the total is the amount alone, 100, and the formula part shows as 0,00.
    EXPECT_EQ(TrialTotalText(trial),
              QStringLiteral("Το τελικό ποσό που Υπολογίστηκε(χωρίς το πεδίο 'Πίνακας'), είναι: "
                             "100 Ευρώ"));
    EXPECT_EQ(TrialAnalysisText(trial),
              QStringLiteral("Ανάλυση: ['Ποσό'=100,00] + [ 'Τύπος'=0,00]"));
    EXPECT_TRUE(state->PayInLineTable[3][1].Code.isEmpty()); // the lines were emptied
}

TEST_F(FormulaTrialTest, AFormulaTakesTheListedRulesAmounts)
{
    const FormulaTrial trial = TryComputation(*engine, 10.5, QStringLiteral("s01*2"), codes);
    ASSERT_TRUE(trial.valid) << trial.error.toStdString();
    // s01*2 reads rule 31's 1250 twice, 2500, and the total adds the 10.5 amount: 2510.5.
    EXPECT_EQ(trial.formula, 2500.0);
    EXPECT_EQ(trial.total, 2510.5);
    EXPECT_EQ(TrialAnalysisText(trial),
              QStringLiteral("Ανάλυση: ['Ποσό'=10,50] + [ 'Τύπος'=2500,00]"));
}

TEST_F(FormulaTrialTest, AnInvalidFormulaGivesItsReason)
{
    const struct {
        const char *formula;
        QString error;
        int position;
    } cases[] = {{"", QString(), 0},
                 {"100+", QStringLiteral("(Δεν μπορεί να τελειώνει με Σύμβολο)"), 4}};
    for (const auto &c : cases) {
        const FormulaTrial trial =
            TryComputation(*engine, std::nullopt, QString::fromUtf8(c.formula), codes);
        EXPECT_FALSE(trial.valid) << c.formula;
        EXPECT_EQ(trial.error, c.error) << c.formula;
        EXPECT_EQ(trial.errorPosition, c.position) << c.formula;
    }
}

} // namespace
