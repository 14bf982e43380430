/*
 * Tests the grid rule objects that accept, correct or refuse values typed into the deduction and
 * earnings history arrays and the link ticks. The fixture builds type 1 in a data folder database,
 * loads its rule lists and both history arrays, and wires PayOutGridRules and PayInGridRules to a
 * FakeTab fixed at kToday. The rules read the edit kind through a lambda over the fixture's `edit`
 * field and share `maxOrderNo`. Each test lays out rows as an edit would, types through setData or
 * asks MayEdit, and then reads the FakeTab fields for errors, save state, cursor, formula box and
 * instruction.
 */
#include "contracts/types/relation_lists.h"
#include "contracts/types/relation_stores.h"
#include "contracts/types/rule_grids.h"
#include "contracts/types/tests/fake_tab.h"
#include "platform/locale/regional.h"
#include "shell/controls/record_list.h"
#include "testing/data_folder_fixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace contracts;
using relationstest::FakeTab;
using Take = shell::ArrayGridModel::Take;

// A fixed today makes the start-date limit repeatable: 10/03/2025 is accepted and 11/03/2025 is
// refused.
const QDate kToday(2025, 3, 10);

// Type 1 lists four deductions (orders 1 to 4) and two earnings items; a stored pay holds its
// base salary with the first deduction. Kinds 103 ("ΕΛΙΓΕ") and 104 are not used yet, nor is
// earnings item 102.
const char *const kType =
    "INSERT INTO Relations (Id, Relation) VALUES (1, 'Α');"
    "INSERT INTO SystemPayOut (ID, Code, Description, IKA, FMY, InitialMasterPRC, "
    " InitialClientPRC) VALUES (101, 'F91', 'Εισφορά Α', -1, 0, 10, 5),"
    " (102, 'F92', 'Εισφορά Β', -1, 0, 1, 1), (103, 'F93', 'ΕΛΙΓΕ', -1, 0, 1, 2),"
    " (104, 'F94', 'Εισφορά Δ', 0, 0, NULL, NULL), (105, 'F95', 'Εισφορά Ε', 0, 0, 0, 0),"
    " (106, 'F96', 'Εισφορά Ζ', 0, 0, 0, 0);"
    "INSERT INTO SystemPayIn (ID, Code, Description) VALUES (101, 'S91', 'Επίδομα Α'),"
    " (102, 'S92', 'Επίδομα Β');"
    "INSERT INTO RelationsPayOut (ID, Relations_ID, SystemPayOut_ID, OrderNo, MasterPRC, "
    " ClientPRC, ValidFrom, Expired) VALUES (31, 1, 101, 1, 10, 5, '2020-01-01', 0),"
    " (32, 1, 102, 2, 1, 1, '2020-01-01', 0), (33, 1, 106, 3, 0, 0, '2020-01-01', 0),"
    " (34, 1, 105, 4, 0, 0, '2020-01-01', 0);"
    "INSERT INTO RelationsPayIn (ID, Relations_ID, SystemPayIn_ID, OrderNo, ValidFrom, "
    " Expired) VALUES (11, 1, 1, 1, '2020-01-01', 0), (12, 1, 101, 2, '2020-01-01', 0);"
    "INSERT INTO TeachersPay (PayId) VALUES (1);"
    "INSERT INTO TeachersPayIn (TeachersPay_PayID, RelationsPayIn_ID) VALUES (1, 11);"
    "INSERT INTO TeachersPayOut (TeachersPay_PayID, RelationsPayOut_ID) VALUES (1, 31);";

class RuleGridsTest : public ::testing::Test {
protected:
    // The regional format is set first so typed dates and numbers parse with Greek rules. The
    // lists are refreshed before the rules use them, and each rule object is wired only after it
    // is built.
    void SetUp() override
    {
        regional::SetCurrent(regional::Greek());
        db().ExecuteScript(QString::fromUtf8(kType));
        payOutList = std::make_unique<shell::RecordList>(db());
        payOutList->SetRecordSource(PayOutRuleListSql(1, false));
        payOutList->Refresh();
        payInList = std::make_unique<shell::RecordList>(db());
        payInList->SetRecordSource(PayInRuleListSql(1, false));
        payInList->Refresh();
        payOut.reset(NewPayOutHistoryArray(nullptr));
        payOut->SetValueItems(1, PayOutDescriptions(db()));
        payIn.reset(NewPayInHistoryArray(nullptr));
        payIn->SetValueItems(2, PayInDescriptions(db()));
        // The lambda captures `this`, so the rules see each later change to `edit`.
        const auto editOf = [this] { return edit; };
        payOutRules = std::make_unique<PayOutGridRules>(
            *payOut, tab,
            RuleGridContext{&db(), payOutList.get(), editOf, [] { return 31; }, &maxOrderNo});
        payOutRules->Wire();
        payInRules = std::make_unique<PayInGridRules>(
            *payIn, tab,
            RuleGridContext{&db(), payInList.get(), editOf, [] { return 11; }, &maxOrderNo});
        payInRules->Wire();
    }
    db::Database &db() { return data.db(); }

    // The history as each edit loads it: one empty row, the selected row, or the item's rows
    // and an empty one.
    void StartPayOut(RuleEdit kind)
    {
        edit = kind;
        payOut->ClearCells();
        if (kind == RuleEdit::NewItem) {
            payOut->SetRowCount(1);
            return;
        }
        // Deduction 31 as stored: kind 101, order 1, percentages 10 and 5, valid from 2020-01-01.
        const QVariantList row = {31, 101, 1, 10, 5, 0, QDate(2020, 1, 1), QString(), 0, 0};
        for (int cell = 0; cell < row.size(); ++cell)
            payOut->SetCell(cell, 0, row[cell]);
        // In place edits that single row, while a new validity adds an empty second row for the
        // next period.
        payOut->SetRowCount(kind == RuleEdit::InPlace ? 1 : 2);
    }
    bool Type(shell::ArrayGridModel &array, int row, int cell, const QVariant &value)
    {
        // Returns what setData returns, so a refused value reads as false.
        return array.setData(array.index(row, cell), value, Qt::EditRole);
    }

    fixtures::DataFolder data;
    FakeTab tab{kToday};
    RuleEdit edit = RuleEdit::NewItem;
    // Written by the rules: after a kind is chosen it holds 4, the highest order among the four
    // listed deductions.
    std::int16_t maxOrderNo = 0;
    std::unique_ptr<shell::RecordList> payOutList, payInList;
    std::unique_ptr<shell::ArrayGridModel> payOut, payIn;
    std::unique_ptr<PayOutGridRules> payOutRules;
    std::unique_ptr<PayInGridRules> payInRules;
};

const QString kNotAcceptable =
    QStringLiteral("Προσοχή! Η τιμή που εισάγατε δεν είναι αποδεκτή. Παρακαλώ διορθώστε.");

// The percentage cell stays locked, with an error, until a kind is chosen. Choosing kind 103 or
// 104 then proposes order 5 (4 + 1), the kind's percentages and lump sum, a start of 1/1/2025, and
// enables save. Kind 104 stores NULL initial percentages, which come out as 0.
TEST_F(RuleGridsTest, ANewDeductionProposesItsKindsValues)
{
    StartPayOut(RuleEdit::NewItem);
    EXPECT_FALSE(payOut->MayEdit(payOut->index(0, 3)));
    EXPECT_EQ(tab.error, QStringLiteral("Δεν μπορείτε να τροποποιήσετε αυτή τη τιμή. Πρέπει να "
                                        "επιλέξετε πρώτα [Περιγραφή]."));
    const struct {
        int kind;
        double master, client, lumpSum;
    } cases[] = {{103, 1, 2, 0.5}, {104, 0, 0, 0}};
    for (const auto &c : cases) {
        ASSERT_TRUE(Type(*payOut, 0, 1, c.kind)) << c.kind;
        EXPECT_EQ(payOut->Cell(2, 0), QVariant(5)) << c.kind;
        EXPECT_EQ(payOut->Cell(3, 0).toDouble(), c.master) << c.kind;
        EXPECT_EQ(payOut->Cell(4, 0).toDouble(), c.client) << c.kind;
        EXPECT_EQ(payOut->Cell(5, 0).toDouble(), c.lumpSum) << c.kind;
        EXPECT_EQ(payOut->Cell(6, 0), QVariant(QDate(2025, 1, 1))) << c.kind;
        EXPECT_EQ(tab.save, true);
    }
    EXPECT_EQ(maxOrderNo, 4);
    EXPECT_TRUE(payOut->MayEdit(payOut->index(0, 3)));
}

struct TypedCase {
    const char *name;
    RuleEdit edit;
    int cell;
    const char *typed;
    // When false, the cell must keep the value it had before typing.
    bool stored; // the cell holds `value` afterwards
    QVariant value;
    QString error;
};

class PayOutTypingTest : public RuleGridsTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(PayOutTypingTest, ATypedValueIsTakenCorrectedOrRefused)
{
    const TypedCase &c = GetParam();
    StartPayOut(c.edit);
    int row = 0;
    // A new item first needs a kind, so the other cells become editable. A new validity needs row
    // 0 closed at 31/12/2024, which opens row 1 for the typing.
    if (c.edit == RuleEdit::NewItem) {
        ASSERT_TRUE(Type(*payOut, 0, 1, 104));
    } else if (c.edit == RuleEdit::NewValidity) {
        ASSERT_TRUE(Type(*payOut, 0, 7, QStringLiteral("31/12/2024")));
        row = 1;
        ASSERT_TRUE(payOut->MayEdit(payOut->index(row, c.cell)));
    }
    const QVariant before = payOut->Cell(c.cell, row);
    tab.error.clear();
    Type(*payOut, row, c.cell, QString::fromUtf8(c.typed));
    EXPECT_EQ(payOut->Cell(c.cell, row), c.stored ? c.value : before);
    EXPECT_EQ(tab.error, c.error);
}

const QString kTooSoon =
    QStringLiteral("Προσοχή! Η Ημ/νία Έναρξης που εισάγατε δεν είναι αποδεκτή. Δεν μπορεί να είναι "
                   "μικρότερη από την '1/1/1990'. Παρακαλώ διορθώστε.");
const QString kTooLate =
    QStringLiteral("Προσοχή! Η Ημ/νία Έναρξης που εισάγατε δεν είναι αποδεκτή. Δεν μπορεί να είναι "
                   "μεγαλύτερη από τη Σημερινή. Παρακαλώ διορθώστε.");

// Starts must fall between 1/1/1990 and today. Percentages may reach 99,99: 100 or text resets a
// new row's cell to 0 with an error, but in place 100 is refused and keeps 10. Lump sums round to
// the cent (0,005 to 0.01, 4,015 to 4.02), and -5 in cell 9 becomes 0 silently. Order may be at
// most 5 for a new item and 4 in place, and an order in between is stored with a reordering
// warning. Kind 102 is refused because it is already listed.
INSTANTIATE_TEST_SUITE_P(
    Cells, PayOutTypingTest,
    ::testing::Values(
        TypedCase{"start_1989", RuleEdit::NewItem, 6, "31/12/1989", false, {}, kTooSoon},
        TypedCase{"start_1990", RuleEdit::NewItem, 6, "01/01/1990", true, QDate(1990, 1, 1), {}},
        TypedCase{"start_today", RuleEdit::NewItem, 6, "10/03/2025", true, kToday, {}},
        TypedCase{"start_tomorrow", RuleEdit::NewItem, 6, "11/03/2025", false, {}, kTooLate},
        TypedCase{"new_99_99", RuleEdit::NewItem, 3, "99,99", true, 99.99, {}},
        TypedCase{"new_100", RuleEdit::NewItem, 4, "100", true, 0.0, kNotAcceptable},
        TypedCase{"new_abc", RuleEdit::NewItem, 5, "abc", true, 0.0, kNotAcceptable},
        // The lump sum keeps the cent it shows.
        TypedCase{"new_lump_sum_half_a_cent", RuleEdit::NewItem, 5, "0,005", true, 0.01, {}},
        TypedCase{"in_place_lump_sum", RuleEdit::InPlace, 5, "4,015", true, 4.02, {}},
        TypedCase{"new_validity_lump_sum", RuleEdit::NewValidity, 5, "4,015", true, 4.02, {}},
        TypedCase{"new_negative", RuleEdit::NewItem, 9, "-5", true, 0.0, {}},
        TypedCase{"in_place_99_99", RuleEdit::InPlace, 4, "99,99", true, 99.99, {}},
        TypedCase{"in_place_100", RuleEdit::InPlace, 3, "100", false, {}, kNotAcceptable},
        TypedCase{"in_place_abc", RuleEdit::InPlace, 9, "abc", true, 0.0, kNotAcceptable},
        TypedCase{"in_place_empty", RuleEdit::InPlace, 5, "", true, 0.0, {}},
        TypedCase{"new_validity_99_99", RuleEdit::NewValidity, 3, "99,99", true, 99.99, {}},
        TypedCase{"new_validity_100", RuleEdit::NewValidity, 3, "100", true, 0.0, kNotAcceptable},
        TypedCase{"new_validity_abc", RuleEdit::NewValidity, 5, "abc", true, 0.0, kNotAcceptable},
        TypedCase{"order_above_the_next",
                  RuleEdit::NewItem,
                  2,
                  "6",
                  false,
                  {},
                  QStringLiteral("Προσοχή! O Α/Α που εισάγατε δεν μπορεί να είναι μεγαλύτερος "
                                 "του (5). Παρακαλώ διορθώστε.")},
        TypedCase{"order_next", RuleEdit::NewItem, 2, "5", true, 5, {}},
        TypedCase{"order_between", RuleEdit::NewItem, 2, "3", true, 3,
                  QStringLiteral("O Α/Α που εισάγατε (3) θα τροποποιήσει την ταξινόμιση των "
                                 "Κρατήσεων.")},
        TypedCase{"order_in_place_above",
                  RuleEdit::InPlace,
                  2,
                  "5",
                  false,
                  {},
                  QStringLiteral("Προσοχή! O Α/Α που εισάγατε δεν μπορεί να είναι μεγαλύτερος "
                                 "του (4). Παρακαλώ διορθώστε.")},
        TypedCase{"listed_kind",
                  RuleEdit::NewItem,
                  1,
                  "102",
                  false,
                  {},
                  QStringLiteral("Προσοχή! Η Κράτηση που επιλέξατε έχει καταχωρηθεί ήδη σε αυτή "
                                 "τη Σύμβαση. Παρακαλώ διορθώστε.")}),
    [](const ::testing::TestParamInfo<TypedCase> &info) { return info.param.name; });

struct RuleEndCase {
    const char *typed;
    QDate newStart;
};

class PayOutNewValidityTest : public RuleGridsTest,
                              public ::testing::WithParamInterface<RuleEndCase> {};

// Until an end is typed in row 0, row 1 stays locked and save stays off. The end then copies kind
// 101 and order 1 into row 1, starts it the day after, marks row 0 in cell 8, enables save and
// moves the cursor to row 1. Row 1's start stays locked while its percentages open.
TEST_P(PayOutNewValidityTest, TheClosingEndStartsTheNewRowTheDayAfter)
{
    StartPayOut(RuleEdit::NewValidity);
    EXPECT_FALSE(payOut->MayEdit(payOut->index(1, 3)));
    EXPECT_EQ(tab.save, false);
    EXPECT_FALSE(payOut->MayEdit(payOut->index(0, 3)));
    ASSERT_TRUE(payOut->MayEdit(payOut->index(0, 7)));
    ASSERT_TRUE(Type(*payOut, 0, 7, QString::fromUtf8(GetParam().typed)));
    EXPECT_EQ(payOut->Cell(6, 1), QVariant(GetParam().newStart));
    EXPECT_EQ(payOut->Cell(1, 1), QVariant(101));
    EXPECT_EQ(payOut->Cell(2, 1), QVariant(1));
    EXPECT_EQ(payOut->Cell(8, 0), QVariant(true));
    EXPECT_EQ(tab.save, true);
    EXPECT_EQ(tab.cursorRow, 1);
    EXPECT_FALSE(payOut->MayEdit(payOut->index(1, 6)));
    EXPECT_TRUE(payOut->MayEdit(payOut->index(1, 3)));
}

// The day after crosses month and year ends and a leap day: 28/02/2024 gives 29/02/2024.
INSTANTIATE_TEST_SUITE_P(Ends, PayOutNewValidityTest,
                         ::testing::Values(RuleEndCase{"31/01/2024", QDate(2024, 2, 1)},
                                           RuleEndCase{"28/02/2024", QDate(2024, 2, 29)},
                                           RuleEndCase{"31/12/2024", QDate(2025, 1, 1)}));

// Item 101 is already listed as earnings row 12, so it is refused and the cell stays an empty
// string. Item 102 gets code S92, order 3, start 1/1/2025, the formula box and the instruction. A
// start of 11/03/2025, after today, is refused. Order 2 is taken with a reordering warning.
TEST_F(RuleGridsTest, ANewEarningsItemIsOneNotListedYet)
{
    edit = RuleEdit::NewItem;
    payIn->SetRowCount(1);
    EXPECT_FALSE(Type(*payIn, 0, 2, 101));
    EXPECT_EQ(tab.error, QStringLiteral("Προσοχή! Η Αμοιβή που επιλέξατε έχει καταχωρηθεί ήδη σε "
                                        "αυτή τη Σύμβαση. Παρακαλώ διορθώστε."));
    EXPECT_EQ(payIn->Cell(2, 0), QVariant(QString()));

    ASSERT_TRUE(Type(*payIn, 0, 2, 102));
    EXPECT_EQ(payIn->Cell(1, 0), QVariant(QStringLiteral("S92")));
    EXPECT_EQ(payIn->Cell(3, 0), QVariant(3));
    EXPECT_EQ(payIn->Cell(4, 0), QVariant(QDate(2025, 1, 1)));
    EXPECT_EQ(tab.formulaBox, true);
    EXPECT_EQ(tab.save, true);
    EXPECT_EQ(tab.instruction,
              QStringLiteral("Παρακαλώ επιλέξτε τον τρόπο Υπολογισμού της Αμοιβής από το "
                             "παραπάνω πλαίσιο. (Ποσό, Τύπος, .. κλπ)"));
    EXPECT_FALSE(Type(*payIn, 0, 4, QStringLiteral("11/03/2025")));
    EXPECT_TRUE(Type(*payIn, 0, 3, QStringLiteral("2")));
    EXPECT_EQ(tab.error, QStringLiteral("O Α/Α που εισάγατε (2) θα τροποποιήσει την ταξινόμιση "
                                        "των Αμοιβών."));
}

// Row 1 stays locked until row 0's end is typed. The end 28/02/2025 starts row 1 on 1/3/2025 with
// item 101 copied, and the instruction quotes that date. The end 01/01/2020 is refused.
TEST_F(RuleGridsTest, AnEarningsRowWithANewValidityProposesItsStart)
{
    edit = RuleEdit::NewValidity;
    const QVariantList row = {12, QStringLiteral("S91"), 101, 2, QDate(2020, 1, 1), QString(), 0};
    for (int cell = 0; cell < row.size(); ++cell)
        payIn->SetCell(cell, 0, row[cell]);
    payIn->SetRowCount(2);
    EXPECT_FALSE(payIn->MayEdit(payIn->index(1, 3)));
    EXPECT_EQ(tab.save, false);
    ASSERT_TRUE(Type(*payIn, 0, 5, QStringLiteral("28/02/2025")));
    EXPECT_EQ(payIn->Cell(4, 1), QVariant(QDate(2025, 3, 1)));
    EXPECT_EQ(payIn->Cell(2, 1), QVariant(101));
    EXPECT_EQ(tab.formulaBox, true);
    EXPECT_EQ(tab.instruction,
              QStringLiteral("Μπορείτε τώρα αν θέλετε, να τροποποιήσετε το τρόπο υπολογισμού "
                             "Αμοιβής, ο οποίος θα ισχύει από την 1/3/2025."));
    EXPECT_FALSE(Type(*payIn, 0, 5, QStringLiteral("01/01/2020")));
}

// Pay 1 took earnings 11 together with deduction 31, so in place the link to 31 cannot be
// unticked. Deduction 32 is linked but no pay used it, and 33 is unticked. Under a new validity
// every tick may change.
TEST_F(RuleGridsTest, ADeductionAPayTookFromTheItemCannotBeUnlinkedInPlace)
{
    std::unique_ptr<shell::ArrayGridModel> links(NewLinksArray(nullptr));
    WireLinkRules(*links, tab,
                  RuleGridContext{&db(), payInList.get(), [this] { return edit; },
                                  [] { return 11; }, &maxOrderNo},
                  [] { return 11; });
    const QVariantList rows[] = {{31, QStringLiteral("Εισφορά Α"), true},
                                 {32, QStringLiteral("Εισφορά Β"), true},
                                 {33, QStringLiteral("Εισφορά Δ"), QString()}};
    for (int row = 0; row < 3; ++row)
        for (int cell = 0; cell < 3; ++cell)
            links->SetCell(cell, row, rows[row][cell]);
    links->SetRowCount(3);

    const struct {
        RuleEdit edit;
        int row;
        bool allowed;
    } cases[] = {{RuleEdit::InPlace, 0, false},
                 {RuleEdit::InPlace, 1, true},
                 {RuleEdit::InPlace, 2, true},
                 {RuleEdit::NewValidity, 0, true}};
    for (const auto &c : cases) {
        edit = c.edit;
        tab.error.clear();
        EXPECT_EQ(links->MayEdit(links->index(c.row, kLinkTick)), c.allowed) << c.row;
        EXPECT_EQ(tab.error.isEmpty(), c.allowed) << c.row;
    }
    // The last case, a new validity, set no error, so the message is checked separately below.
    EXPECT_EQ(tab.error, QString());
    edit = RuleEdit::InPlace;
    links->MayEdit(links->index(0, kLinkTick));
    EXPECT_EQ(tab.error, QStringLiteral("Προσοχή! Δεν μπορείτε να αφαιρέσετε την Κράτηση γιατί "
                                        "έχει συνδεθεί με την Αμοιβή σε παλαιότερες "
                                        "μισθοδοσίες"));
    // Ticking again opens the save at once.
    tab.save.reset();
    // Ticking the unticked row 2 turns save on.
    ASSERT_TRUE(links->setData(links->index(2, kLinkTick), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(tab.save, true);
}

} // namespace
