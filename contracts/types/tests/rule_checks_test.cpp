/*
 * Tests CheckRelationRules on its own, without a window. Each case builds a history array for one
 * tab, fills a RuleChecksInput and compares the returned failure's message, focus and selection
 * start, or expects no failure. SetUp installs the Greek regional format, so typed numbers such as
 * "59,99" are read with a decimal comma. The row helpers give each tab its own width: 11 cells for
 * tab 0, 14 for tab 1 and 7 otherwise.
 */
#include "contracts/types/relation_stores.h"
#include "contracts/types/rule_checks.h"
#include "platform/locale/regional.h"
#include "shell/controls/array_grid.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>

namespace {

using contracts::CheckRelationRules;
using contracts::RuleCheckFailure;
using contracts::RuleChecksInput;
using contracts::RuleFocus;

// A history array of a tab holding `rows`, cell by cell.
std::unique_ptr<shell::ArrayGridModel> Array(int cells, const std::vector<QVariantList> &rows)
{
    auto array = std::make_unique<shell::ArrayGridModel>(cells, cells - 1);
    for (int row = 0; row < int(rows.size()); ++row)
        for (int cell = 0; cell < int(rows[row].size()); ++cell)
            array->SetCell(cell, row, rows[row][cell]);
    // The row count is set after the cells are written. Rows shorter than `cells` leave their
    // remaining cells unset.
    array->SetRowCount(int(rows.size()));
    return array;
}

// A deduction row: kind 1, order 2, the two percentages and the start.
QVariantList PayOut(const QVariant &master, const QVariant &client, const QVariant &from)
{
    // Fourteen cells, the width used for tab 1. The percentages sit in cells 3 and 4 and the start
    // date in cell 6.
    return {QString(), 1,         2, master,    client,    0,         from,
            QString(), QString(), 0, QString(), QString(), QString(), 0};
}

QVariantList PayIn(const QVariant &item, const QVariant &order, const QVariant &from,
                   const QVariant &to = QString())
{
    // Seven cells: code S02, then item, order, start and end in cells 2 to 5.
    return {QString(), QStringLiteral("S02"), item, order, from, to, QString()};
}

const pay::FormulaCodeList kCodes = {{QString(), 0},
                                     {QStringLiteral("S01   (Βασικός Μισθός)"), 31}};

// Every field has a default, so each case sets only what it tests. A case with no message expects
// the tab to pass.
struct CheckCase {
    const char *name = "";
    int tab = 0;
    bool newItem = false;
    bool inPlace = false;
    std::vector<QVariantList> rows{};
    const char *relationName = "";
    bool parser = false;
    const char *formula = "";
    std::optional<QString> message{}; // nothing: the tab passes
    RuleFocus focus = RuleFocus::Name;
    // -1 is the value expected when a failure selects no text.
    int selectStart = -1;
};

const QString kEnd = QStringLiteral("Προσοχή! Μη αποδεκτή Ημ/νία Λήξης Ισχύος. Παρακαλώ διορθώστε");
const QString kPercents = QStringLiteral("Προσοχή! Το άθροισμα των ποσοστών Κρατήσεων δεν "
                                         "μπορούν να ξεπερνούν το 99.99%. Παρακαλώ διορθώστε");
const QString kFormula =
    QStringLiteral("Προσοχή! Ο Τύπος που έχετε συμπληρώσει επιστρέφει λάθος αποτέλεσμα.\n");
const QDate kFrom(2025, 1, 1);

class RuleChecksTest : public ::testing::TestWithParam<CheckCase> {
protected:
    void SetUp() override { regional::SetCurrent(regional::Greek()); }
};

TEST_P(RuleChecksTest, TheFirstFailingCheckGivesItsMessageAndFocus)
{
    const CheckCase &c = GetParam();
    // Picks the row width by tab: 0 gives 11, 1 gives 14, and 2 or any other tab gives 7.
    const int cells = c.tab == 0 ? 11 : c.tab == 1 ? 14 : 7;
    const auto rows = Array(cells, c.rows);
    RuleChecksInput input;
    input.tab = c.tab;
    input.newItem = c.newItem;
    input.inPlace = c.inPlace;
    input.relationName = QString::fromUtf8(c.relationName);
    input.rows = rows.get();
    input.parserTicked = c.parser;
    input.parserText = QString::fromUtf8(c.formula);
    input.codes = kCodes;

    const std::optional<RuleCheckFailure> failure = CheckRelationRules(input);
    // On a mismatch the output shows the failure's message, or "passed".
    ASSERT_EQ(failure.has_value(), c.message.has_value())
        << (failure ? failure->message.toStdString() : std::string("passed"));
    if (!failure)
        return;
    EXPECT_EQ(failure->message, *c.message);
    EXPECT_EQ(failure->focus, c.focus);
    EXPECT_EQ(failure->selectStart, c.selectStart);
}

QVariantList Ceiling(const QVariant &amount, const QVariant &from, const QVariant &to)
{
    // Eleven cells for tab 0: the first amount in cell 1, the start in cell 7 and the end in cell
    // 8.
    return {10, amount, 0, QString(), QString(), 0, QString(), from, to, 0, QString()};
}

using Rows = std::vector<QVariantList>;
using Expected = std::optional<QString>;
const Expected kPasses = std::nullopt;

CheckCase Deductions(const char *name, bool newItem, Rows rows, Expected message)
{
    return {.name = name,
            .tab = 1,
            .newItem = newItem,
            .rows = std::move(rows),
            .message = std::move(message),
            .focus = RuleFocus::PayOutGrid};
}

// A null formula leaves the formula box unticked, while "" ticks it with an empty text. These are
// two different cases for the checks.
CheckCase Earnings(const char *name, bool newItem, bool inPlace, Rows rows, const char *formula,
                   Expected message, RuleFocus focus = RuleFocus::PayInGrid, int select = -1)
{
    return {.name = name,
            .tab = 2,
            .newItem = newItem,
            .inPlace = inPlace,
            .rows = std::move(rows),
            .parser = formula != nullptr,
            .formula = formula ? formula : "",
            .message = std::move(message),
            .focus = focus,
            .selectStart = select};
}

CheckCase General(const char *name, bool inPlace, Rows rows, const char *relationName,
                  Expected message, RuleFocus focus)
{
    return {.name = name,
            .inPlace = inPlace,
            .rows = std::move(rows),
            .relationName = relationName,
            .message = std::move(message),
            .focus = focus};
}

// A closed ceiling ending 31/12/2024 is followed by a new row from kFrom. The new row's amount
// cell 1 is empty and only a later cell holds 7000, so the first amount is missing.
const Rows kClosedAndNew = {Ceiling(5000, QDate(2020, 1, 1), QDate(2024, 12, 31)),
                            {QString(), QString(), 7000, 280, 280, 0, 0, kFrom, QString()}};

// Percentages: 60+40 = 100 and 50,5+49,6 = 100,1 exceed 99.99, while 59,99+40 = 99.99 passes, and
// the sum is checked even without a start date. Formulas: "100+" fails with the selection start at
// 3, and a formula using the listed S01 passes. The fourth tab has no checks, so an empty case
// passes.
INSTANTIATE_TEST_SUITE_P(
    Tabs, RuleChecksTest,
    ::testing::Values(
        // Deductions: the percentages, read in the regional format, may sum to 99.99 at most.
        Deductions("sixty_and_forty", true, {PayOut(60, 40, kFrom)}, kPercents),
        Deductions("typed_59_99_and_40", true, {PayOut("59,99", "40", kFrom)}, kPasses),
        Deductions("typed_50_5_and_49_6", true, {PayOut("50,5", "49,6", kFrom)}, kPercents),
        Deductions("percents_before_the_start", true, {PayOut(60, 40, QString())}, kPercents),
        Deductions("no_kind", true, {{QString(), 0, 2, 0, 0, 0, kFrom}},
                   QStringLiteral("Προσοχή! Μη αποδεκτή Περιγραφή Κράτησης. Παρακαλώ διορθώστε")),
        Deductions("new_validity_without_end", false,
                   {PayOut(10, 5, QDate(2020, 1, 1)), PayOut(60, 40, QString())}, kEnd),
        // Earnings: a ticked formula is checked against the codes of the list.
        Earnings("ticked_empty_formula", true, false, {PayIn(2, 2, kFrom)}, "",
                 kFormula + QStringLiteral("\n\nΠαρακαλώ διορθώστε."), RuleFocus::Formula),
        Earnings("formula_ending_in_a_sign", true, false, {PayIn(2, 2, kFrom)}, "100+",
                 kFormula + QStringLiteral("(Δεν μπορεί να τελειώνει με Σύμβολο)\n\nΠαρακαλώ "
                                           "διορθώστε."),
                 RuleFocus::Formula, 3),
        Earnings("formula_of_a_listed_code", true, false, {PayIn(2, 2, kFrom)}, "S01*2", kPasses),
        Earnings("order_zero", false, true, {PayIn(2, 0, kFrom)}, nullptr,
                 QStringLiteral("Προσοχή! Μη αποδεκτός Α/Α Ταξινόμησης. Παρακαλώ διορθώστε")),
        Earnings("earnings_new_validity_closed", false, false,
                 {PayIn(2, 2, QDate(2020, 1, 1), QDate(2024, 12, 31)), PayIn(2, 2, kFrom)}, nullptr,
                 kPasses),
        // General data: the name in place, the closing row and the first amount otherwise.
        General("blank_name_in_place", true, {Ceiling(0, kFrom, QString())}, "   ",
                QStringLiteral("Λανθασμένη Περιγραφή Σύμβασης. Παρακαλώ διορθώστε"),
                RuleFocus::Name),
        General("ceilings_without_first_amount", false, kClosedAndNew, "",
                QStringLiteral("Προσοχή! Τα ποσά στην τελευταία γραμμή του πίνακα δεν είναι "
                               "Αποδεκτά. Παρακαλώ διορθώστε."),
                RuleFocus::CeilingsGrid),
        General("ceilings_first_amount_only", false,
                {kClosedAndNew[0], Ceiling("7126,94", kFrom, QString())}, "", kPasses,
                RuleFocus::Name),
        CheckCase{.name = "a_fourth_tab", .tab = 3}),
    [](const ::testing::TestParamInfo<CheckCase> &info) { return info.param.name; });

} // namespace
