/*
 * Checks the loaders that fill the contract-type grids and lists from the database: ceilings
 * history, deduction and earnings histories, pay-term ticks, deduction links, formula codes,
 * default deduction terms, rule-list queries and the computation box. SetUp seeds type 1 with rows
 * inserted out of id order, so each order check shows the loader sorting them, and seeds type 2
 * with no rules at all. The five grids are fixture fields and some tests load them more than once,
 * so a later load also shows that it replaces what the earlier one left. Cells are read as
 * Cell(column, row) and shown text as index(row, column).data().
 */
#include "contracts/types/relation_lists.h"
#include "contracts/types/relation_stores.h"
#include "platform/locale/regional.h"
#include "shell/controls/list_helpers.h"
#include "shell/controls/record_list.h"
#include "testing/data_folder_fixture.h"
#include "testing/shell/shell_test_support.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>

namespace {

using contracts::ListEntry;

// A string-typed empty value. Blank grid cells are expected to hold it, while a position outside a
// grid is expected to give a null QVariant(), so the tests keep the two apart.
const QVariant kEmpty = QString(QLatin1String(""));

// Contract type 1 with three ceilings rows (one expired), the deduction item F01 in two rows
// (the older expired) and F06, and the earnings items S01 and S02 with an expired S03.
class StoresTest : public ::testing::Test {
protected:
    // Type 1's ceilings and deductions are inserted newest first (12 before 10, 21 before 20).
    // Earnings row 34 points at SystemPayIn 999 with null dates and amounts. The rule list leaves
    // that row out, and the orphan test reads it directly. The two PayTerms rows added here are
    // the ones the terms lists leave out: 999 for deductions and 99 for earnings.
    void SetUp() override
    {
        shelltest::UseGreekRegionalSettings();
        // Reload after choosing the Greek settings, so the formatting checks see them: 5000 is
        // shown as "5.000,00" and dates as d/M/yyyy.
        regional::Reload();
        db().ExecuteScript(QStringLiteral(
            "INSERT INTO Relations (Id, Relation) VALUES (1, 'ΙΚΑ ΤΕΑΜ'), (2, 'Χωρίς Κανόνες');"
            "INSERT INTO RelationsPayIKAAmnts (id, Relations_ID, MaxAmntIKA, MaxDailyAmntIKA, "
            " MaxAmntIKANew, MaxDailyAmntIKANew, ConstIKA, ConstIKAAmnt, ValidFrom, ValidTo, "
            " Expired) VALUES "
            "(12, 1, NULL, NULL, 7000, 280, 0, NULL, '2025-01-01', NULL, 0),"
            "(10, 1, 5000, 200, 5500, 220, -1, 750, '2018-01-01', '2018-12-31', -1),"
            "(11, 1, 6000, 240, 6500, 260, 0, NULL, '2019-01-01', '2024-12-31', 0);"
            "INSERT INTO RelationsPayOut (ID, Relations_ID, SystemPayOut_ID, OrderNo, MasterPRC, "
            " ClientPRC, ClientAmnt, ValidFrom, ValidTo, Expired, RKad) VALUES "
            "(21, 1, 1, 1, 21.79, 13.37, NULL, '2023-01-01', NULL, 0, NULL),"
            "(20, 1, 1, 1, 22.29, 13.87, 0, '2020-01-01', '2022-12-31', -1, '8532'),"
            "(22, 1, 6, 2, 0, 0, 0, '2020-01-01', NULL, 0, NULL);"
            "INSERT INTO RelationsPayOutTerms (RelationsPayOut_ID, PayTerm_Id) VALUES "
            "(21, 13), (21, 1);"
            "INSERT INTO RelationsPayIn (ID, Relations_ID, SystemPayIn_ID, OrderNo, ValidFrom, "
            " ValidTo, Expired, Parser, ValueAmnt, SystemTableDef_ID) VALUES "
            "(31, 1, 1, 1, '2020-01-01', NULL, 0, ' ', 1200, 0),"
            "(32, 1, 2, 2, '2020-01-01', NULL, 0, 'S01/25', 0, 0),"
            "(33, 1, 3, 3, '2020-01-01', '2021-12-31', -1, ' ', 50, 0),"
            "(34, 1, 999, 4, NULL, NULL, -1, NULL, NULL, NULL);"
            "INSERT INTO RelationsPayInTerms (RelationsPayIn_ID, PayTerm_Id) VALUES (31, 2);"
            "INSERT INTO RelationsPayInOut (RelationsPayIn_ID, RelationsPayOut_ID) VALUES "
            "(31, 21);"
            "INSERT INTO PayTerms (Id, PayTerm) VALUES (99, 'Ενενήντα εννέα'), "
            "(999, 'Εννιακόσια ενενήντα εννέα');"));
    }

    db::Database &db() { return data.db(); }

    // Item names come from SystemPayOut itself, so the expectations do not fix their wording.
    QString PayOutName(int id)
    {
        return db()
            .Scalar(QStringLiteral("SELECT Description FROM SystemPayOut WHERE ID = ?"), {id})
            .toString();
    }
    // Counts every PayTerms row, including the two added in SetUp; each terms grid ends up holding
    // one fewer.
    int PayTermCount()
    {
        return int(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM PayTerms")).toInt());
    }
    // A rule list standing on the row with `id`.
    std::unique_ptr<shell::RecordList> ListOn(const QString &sql, int id)
    {
        auto list = std::make_unique<shell::RecordList>(db());
        list->SetRecordSource(sql);
        list->Refresh();
        // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that
        // returns a value. If the row is missing, the test fails but still gets the list.
        EXPECT_TRUE(list->FindByKey(QStringLiteral("ID"), id));
        return list;
    }
    // The ids of the ticked rows of a terms array.
    QList<qlonglong> TickedTerms(const shell::ArrayGridModel &terms)
    {
        // Only a cell equal to QVariant(true) counts as ticked; unticked cells hold an empty
        // string or 0, depending on the load.
        QList<qlonglong> ids;
        for (int row = 0; row < terms.RowCount(); ++row)
            if (terms.Cell(contracts::kTermTick, row) == QVariant(true))
                ids << terms.Cell(contracts::kTermId, row).toLongLong();
        return ids;
    }

    fixtures::DataFolder data;
    // Built without a parent and owned here; each test reuses the same grid for all of its loads.
    std::unique_ptr<shell::ArrayGridModel> ceilings{contracts::NewCeilingsArray(nullptr)};
    std::unique_ptr<shell::ArrayGridModel> payOut{contracts::NewPayOutHistoryArray(nullptr)};
    std::unique_ptr<shell::ArrayGridModel> payIn{contracts::NewPayInHistoryArray(nullptr)};
    std::unique_ptr<shell::ArrayGridModel> terms{contracts::NewTermsArray(nullptr)};
    std::unique_ptr<shell::ArrayGridModel> links{contracts::NewLinksArray(nullptr)};
};

// One expected cell, compared both by its text and by whether it is a QDate, so a date held as
// text fails.
struct CellCase {
    int row;
    int cell;
    QVariant expected;
};

TEST_F(StoresTest, TheCeilingsHistoryHoldsEveryRowByValidityAndAnEmptyLine)
{
    // Rows come sorted by ValidFrom: 10 (2018), 11 (2019) and 12 (2025). One empty line for a new
    // entry follows, hence four rows.
    contracts::LoadCeilingsHistory(db(), 1, *ceilings);
    EXPECT_EQ(ceilings->RowCount(), 4);
    // Row 12's two missing amounts differ: a null MaxAmntIKA shows as "0", while a null
    // MaxDailyAmntIKA stays blank.
    const CellCase cases[] = {
        {0, 0, 10},
        {0, 1, 5000.0},
        {0, 5, -1},
        {0, 6, 750.0},
        {0, 7, QDate(2018, 1, 1)},
        {0, 8, QDate(2018, 12, 31)},
        {0, 9, -1},
        {1, 0, 11},
        {1, 6, kEmpty},
        {2, 0, 12},
        {2, 1, QStringLiteral("0")}, // no MaxAmntIKA
        {2, 2, 7000.0},
        {2, 3, kEmpty}, // no MaxDailyAmntIKA
        {2, 8, kEmpty}, // open row
        {2, 10, kEmpty},
        {3, 0, kEmpty},
        {3, 7, kEmpty},
    };
    for (const CellCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " cell " << c.cell);
        EXPECT_EQ(ceilings->Cell(c.cell, c.row).toString(), c.expected.toString());
        // Both sides must agree on being a date, not only on their text.
        EXPECT_EQ(ceilings->Cell(c.cell, c.row).typeId() == QMetaType::QDate,
                  c.expected.typeId() == QMetaType::QDate);
    }
    // Column 10 is a spare cell that exists and is blank; column 11 lies past the last column and
    // gives null.
    EXPECT_EQ(ceilings->Get(shell::MakeBookmark(0), 10), kEmpty); // the spare cell
    EXPECT_EQ(ceilings->Get(shell::MakeBookmark(0), 11), QVariant());
    // The display role formats through the regional settings: 5000 gives "5.000,00" and 2018-01-01
    // gives "1/1/2018".
    EXPECT_EQ(ceilings->index(0, 1).data().toString(), QStringLiteral("5.000,00"));
    EXPECT_EQ(ceilings->index(0, 7).data().toString(), QStringLiteral("1/1/2018"));

    // Type 2 has no ceilings, so the reload leaves just the empty line and none of type 1's four
    // rows.
    contracts::LoadCeilingsHistory(db(), 2, *ceilings);
    EXPECT_EQ(ceilings->RowCount(), 1);
    EXPECT_EQ(ceilings->Cell(0, 0), kEmpty);
}

TEST_F(StoresTest, TheDeductionHistoryServesItsRowsAndRefusesEverythingElse)
{
    // The list includes expired rules and stands on rule 21, whose item is SystemPayOut 1.
    auto list = ListOn(contracts::PayOutRuleListSql(1, true), 21);
    // With false, the whole history of rule 21's item is loaded: rules 20 and 21 by validity, then
    // a new line. Rule 22, of item 6, stays out.
    contracts::LoadPayOutHistory(db(), 1, *list, false, *payOut);
    ASSERT_EQ(payOut->RowCount(), 3); // two stored rows and the new one
    EXPECT_EQ(payOut->Cell(0, 0).toInt(), 20);
    EXPECT_EQ(payOut->Cell(0, 1).toInt(), 21);
    // Rule 21's null ClientAmnt arrives as the integer 0 in this history load.
    EXPECT_EQ(payOut->Cell(5, 1), QVariant(0)); // no ClientAmnt
    // Column 10 holds RKad: rule 20's "8532", and blank where it is null.
    EXPECT_EQ(payOut->Cell(10, 0).toString(), QStringLiteral("8532"));
    EXPECT_EQ(payOut->Cell(10, 1), kEmpty);
    EXPECT_EQ(payOut->Cell(7, 1), kEmpty);
    EXPECT_EQ(payOut->index(1, 1).data().toString(), PayOutName(1)); // through the value list

    const QVariant none;
    // Reads outside the grid give null, whether at column 14 or at bookmark 3, past the three
    // rows. A write at bookmark 3 is refused and leaves nothing behind.
    EXPECT_EQ(payOut->Get(shell::MakeBookmark(1), 14), none);
    EXPECT_EQ(payOut->Get(shell::MakeBookmark(3), 0), none);
    EXPECT_FALSE(payOut->WriteLines(shell::MakeBookmark(3), {{QStringLiteral("x")}}));
    EXPECT_EQ(payOut->Cell(0, 3), none);
    // From a null start with the flag set, all three lines come back, and the first one carries
    // bookmark 2, the blank new line.
    const auto lines = payOut->ReadLines(none, true, 10, 14);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.first().bookmark, shell::MakeBookmark(2));
    EXPECT_EQ(lines.first().cells[0], kEmpty);

    // With true, only the list's current rule, 21, is loaded, so one row remains and its ValidFrom
    // arrives as a QDate.
    contracts::LoadPayOutHistory(db(), 1, *list, true, *payOut);
    ASSERT_EQ(payOut->RowCount(), 1);
    EXPECT_EQ(payOut->Cell(0, 0).toInt(), 21);
    EXPECT_EQ(payOut->Cell(5, 0), QVariant(QStringLiteral("0"))); // in place: the text "0"
    EXPECT_EQ(payOut->Cell(6, 0), QVariant(QDate(2023, 1, 1)));
    EXPECT_EQ(payOut->Cell(0, 1), kEmpty); // the old rows are cleared
}

TEST_F(StoresTest, DeductionRatesShowTwoDecimalsAndMoreOnlyWhereTheyHaveThem)
{
    // Columns 3 and 4 show at least two decimals and as many more as the value has: 22.295 gives
    // "22,295" and 0 gives "0,00".
    const struct {
        double rate;
        const char *shown;
    } cases[] = {{13.37, "13,37"}, {21.79, "21,79"},   {15.75, "15,75"},
                 {0.0, "0,00"},    {22.295, "22,295"}, {6.6667, "6,6667"}};
    auto list = ListOn(contracts::PayOutRuleListSql(1, true), 21);
    contracts::LoadPayOutHistory(db(), 1, *list, false, *payOut);
    for (const auto &c : cases)
        for (const int column : {3, 4}) { // the employer's and the employee's rate
            // SetCell changes the loaded row directly, so each rate is formatted without a reload.
            payOut->SetCell(column, 0, c.rate);
            EXPECT_EQ(payOut->index(0, column).data().toString(), QString::fromUtf8(c.shown))
                << c.rate << " in column " << column;
        }
}

TEST_F(StoresTest, TheEarningsHistoryLooksUpTheItemsCode)
{
    // Standing on rule 32 (item SystemPayIn 2), the history holds that one rule and a new line.
    auto list = ListOn(contracts::PayInRuleListSql(1, true), 32);
    contracts::LoadPayInHistory(db(), 1, *list, false, *payIn);
    ASSERT_EQ(payIn->RowCount(), 2);
    // Row 0 gets the code S02, looked up from the item, and the order 2. Column 2 holds the item
    // id and shows the item's description.
    EXPECT_EQ(payIn->Cell(1, 0).toString(), QStringLiteral("S02"));
    EXPECT_EQ(payIn->Cell(3, 0).toInt(), 2);
    EXPECT_EQ(payIn->index(0, 2).data().toString(), QStringLiteral("Υπερωρίες"));

    // A row whose item is missing has no code.
    shell::RecordList orphan(db());
    // Read straight from the table, since rule 34 has no item and the rule-list query leaves it
    // out.
    orphan.SetRecordSource(QStringLiteral("SELECT * FROM RelationsPayIn WHERE ID = 34"));
    orphan.Refresh();
    // The in-place load keeps the item id 999 but leaves the code and column 4 blank.
    contracts::LoadPayInHistory(db(), 1, orphan, true, *payIn);
    EXPECT_EQ(payIn->Cell(1, 0), kEmpty);
    EXPECT_EQ(payIn->Cell(4, 0), kEmpty);
    EXPECT_EQ(payIn->Cell(2, 0).toInt(), 999);
}

TEST_F(StoresTest, PayTermsTickExactlyTheTermsOfTheRule)
{
    // leftOut is the term each load drops: 999 for deductions and 99 for earnings. Passing
    // std::nullopt for the deduction still lists the terms, none of them ticked. Unticked cells
    // hold an empty string, except after loading earnings rule 32, where they hold 0.
    struct Case {
        const char *name;
        std::function<void()> load;
        int rows;
        QList<qlonglong> ticked;
        qlonglong leftOut;
        QVariant untick; // what an unticked cell holds
    } cases[] = {
        {"deduction with terms 1 and 13",
         [&] { contracts::LoadPayOutTerms(db(), 21, *terms); },
         PayTermCount() - 1,
         {1, 13},
         999,
         kEmpty},
        {"deduction without terms",
         [&] { contracts::LoadPayOutTerms(db(), 22, *terms); },
         PayTermCount() - 1,
         {},
         999,
         kEmpty},
        {"no deduction",
         [&] { contracts::LoadPayOutTerms(db(), std::nullopt, *terms); },
         PayTermCount() - 1,
         {},
         999,
         kEmpty},
        {"earnings with term 2",
         [&] { contracts::LoadPayInTerms(db(), 31, *terms); },
         PayTermCount() - 1,
         {2},
         99,
         kEmpty},
        {"earnings without terms",
         [&] { contracts::LoadPayInTerms(db(), 32, *terms); },
         PayTermCount() - 1,
         {},
         99,
         QVariant(0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case loads into the same grid, so each load must also replace the previous case's
        // ticks.
        c.load();
        EXPECT_EQ(terms->RowCount(), c.rows);
        EXPECT_EQ(TickedTerms(*terms), c.ticked);
        for (int row = 0; row < terms->RowCount(); ++row) {
            EXPECT_NE(terms->Cell(contracts::kTermId, row).toLongLong(), c.leftOut);
            if (!c.ticked.contains(terms->Cell(contracts::kTermId, row).toLongLong())) {
                EXPECT_EQ(terms->Cell(contracts::kTermTick, row), c.untick);
            }
        }
        // Through Get, the id column reads as null on the first line, although Cell holds the id
        // there.
        EXPECT_EQ(terms->Get(shell::MakeBookmark(0), contracts::kTermId), QVariant());
    }
    // Reloaded for rule 21 to check the first term's name and its background.
    contracts::LoadPayOutTerms(db(), 21, *terms);
    EXPECT_EQ(terms->Cell(contracts::kTermName, 0).toString(), QStringLiteral("Ιανουάριος"));
    EXPECT_EQ(terms->index(0, 0).data(Qt::BackgroundRole), QVariant()); // no colour of its own
}

TEST_F(StoresTest, ExpiredDeductionsAreLinkedOnlyWhileAnItemIsChanged)
{
    // f01 is the label of item 1, which rules 20 and 21 share, so the changing case shows it
    // twice.
    const QString f01 = PayOutName(1);
    // Without a change, the links are rules 21 and 22, and rule 21 is ticked because
    // RelationsPayInOut ties earnings 31 to it. While an item is being changed, expired rule 20
    // joins between them, unticked and labelled with its validity in d/M/yyyy.
    struct Case {
        bool changing;
        QStringList labels;
        QList<QVariant> ticks;
    } cases[] = {
        {false, {f01, PayOutName(6)}, {true, kEmpty}},
        {true,
         {f01, f01 + QStringLiteral(" (1/1/2020 - 31/12/2022)"), PayOutName(6)},
         {true, kEmpty, kEmpty}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.changing);
        contracts::LoadPayInDeductionLinks(db(), 1, 31, c.changing, *links);
        QStringList labels;
        QList<QVariant> ticks;
        for (int row = 0; row < links->RowCount(); ++row) {
            labels << links->Cell(contracts::kLinkLabel, row).toString();
            ticks << links->Cell(contracts::kLinkTick, row);
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(ticks, c.ticks);
    }
    // Earnings 32 has no links, so its unticked cells hold 0 rather than an empty string; its
    // first row is rule 21.
    contracts::LoadPayInDeductionLinks(db(), 1, 32, false, *links);
    EXPECT_EQ(links->Cell(contracts::kLinkTick, 0), QVariant(0)); // no links at all
    EXPECT_EQ(links->Cell(contracts::kLinkPayOutId, 0).toInt(), 21);

    // ClearArray blanks the cells but keeps the two rows of the last load.
    contracts::ClearArray(*links);
    EXPECT_EQ(links->RowCount(), 2);
    EXPECT_EQ(links->Cell(contracts::kLinkLabel, 1), kEmpty);
}

TEST_F(StoresTest, TheFormulaCodesAreTheCurrentEarningsButTheOneBeingChanged)
{
    // The entries are a blank first entry, then each current earnings code written as the code,
    // three spaces and the description in brackets, paired with its rule id. Expired S03 never
    // appears. With the flag set, the entry for the given code is dropped. Type 2 has only the
    // blank entry.
    const ListEntry none{QString(), 0};
    const ListEntry s01{QStringLiteral("S01   (Βασικός Μισθός)"), 31};
    const ListEntry s02{QStringLiteral("S02   (Υπερωρίες)"), 32};
    EXPECT_EQ(contracts::FormulaCodeEntries(db(), 1, false, QStringLiteral("S01")),
              (std::vector<ListEntry>{none, s01, s02}));
    EXPECT_EQ(contracts::FormulaCodeEntries(db(), 1, true, QStringLiteral("S01")),
              (std::vector<ListEntry>{none, s02}));
    EXPECT_EQ(contracts::FormulaCodeEntries(db(), 2, false, QString()),
              (std::vector<ListEntry>{none}));
}

TEST_F(StoresTest, ANewDeductionGetsItsDefaultPayTerms)
{
    // Rule 22 starts each case with no terms. The wide set leaves out 8 of terms 1 to 41 (33
    // rows), and the other set leaves out 3 (38 rows).
    struct Case {
        bool wide;
        int rows;
        QList<int> missing;
    } cases[] = {
        {true, 33, {16, 17, 20, 21, 24, 30, 32, 37}},
        {false, 38, {21, 30, 32}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wide);
        // Clears every rule's terms, rule 21's two included, so the count holds only what the
        // insert added for rule 22.
        db().Execute(QStringLiteral("DELETE FROM RelationsPayOutTerms"));
        contracts::InsertDefaultPayOutTerms(db(), c.wide, 22);
        QList<int> missing;
        // Only terms 1 to 41 are checked; since 33 + 8 = 41 and 38 + 3 = 41, every inserted term
        // lies in that range.
        for (int term = 1; term <= 41; ++term)
            if (!db().Scalar(QStringLiteral("SELECT 1 FROM RelationsPayOutTerms "
                                            "WHERE RelationsPayOut_ID = 22 AND PayTerm_Id = ?"),
                             {term})
                     .toBool())
                missing << term;
        EXPECT_EQ(missing, c.missing);
        EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM RelationsPayOutTerms")).toInt(),
                  c.rows);
    }
}

TEST_F(StoresTest, RuleListsShowExpiredRowsOnlyWhenAllAreAsked)
{
    // Expired rules 20 and 33 appear only with the flag set. Rule 34 stays out in both cases, and
    // type 2 has no earnings at all.
    struct Case {
        QString sql;
        QList<qlonglong> ids;
    } cases[] = {
        {contracts::PayOutRuleListSql(1, false), {21, 22}},
        {contracts::PayOutRuleListSql(1, true), {20, 21, 22}},
        {contracts::PayInRuleListSql(1, false), {31, 32}},
        {contracts::PayInRuleListSql(1, true), {31, 32, 33}}, // 34 has no item
        {contracts::PayInRuleListSql(2, true), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        shell::RecordList list(db());
        list.SetRecordSource(c.sql);
        list.Refresh();
        QList<qlonglong> ids;
        for (int row = 0; row < list.RecordCount(); ++row)
            ids << list.Value(row, QStringLiteral("ID")).toInt();
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(StoresTest, TheComputationBoxShowsTheWaysThatAreSet)
{
    // Two type-2 rules for the edge cases. Rule 40 has a negative amount and a null parser and
    // table. Rule 41 has a parser of two blanks, a null amount and table 2.
    db().Execute(QStringLiteral("INSERT INTO RelationsPayIn (ID, Relations_ID, SystemPayIn_ID, "
                                "OrderNo, Parser, ValueAmnt, SystemTableDef_ID) VALUES "
                                "(40, 2, 1, 1, NULL, -5, NULL), (41, 2, 2, 2, '  ', NULL, 2)"));
    // Each case gives which ways the box marks and which values it reads. Rule 31 marks the value
    // 1200, and rule 32 marks the parser "S01/25". Rule 40 marks none yet keeps -5. Rule 41 marks
    // only table 2, since its blank parser does not count.
    struct Case {
        int id;
        bool value;
        double amount;
        bool parser;
        QString text;
        bool table;
        qlonglong tableId;
    } cases[] = {
        {31, true, 1200, false, QStringLiteral(" "), false, 0},
        {32, false, 0, true, QStringLiteral("S01/25"), false, 0},
        {40, false, -5, false, QString(), false, 0},
        {41, false, 0, false, QStringLiteral("  "), true, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        // Rules below 40 belong to type 1 and the rules inserted here to type 2; the list includes
        // expired rules.
        const int relation = c.id < 40 ? 1 : 2;
        auto list = ListOn(contracts::PayInRuleListSql(relation, true), c.id);
        const auto box = contracts::ReadPayInComputation(*list);
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->value, c.value);
        EXPECT_EQ(box->valueAmnt, c.amount);
        EXPECT_EQ(box->parser, c.parser);
        EXPECT_EQ(box->parserText, c.text);
        EXPECT_EQ(box->table, c.table);
        EXPECT_EQ(box->tableId, c.tableId);
    }
    // Type 99 has no rules, so the list is empty and no box is read.
    shell::RecordList empty(db());
    empty.SetRecordSource(contracts::PayInRuleListSql(99, true));
    empty.Refresh();
    EXPECT_FALSE(contracts::ReadPayInComputation(empty).has_value());
}

} // namespace
