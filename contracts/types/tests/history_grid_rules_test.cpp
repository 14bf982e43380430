/*
 * Checks CeilingsGridRules on a ceilings array model with FakeTab as its tab: which cells may be
 * edited, how an end date typed on the newest row is checked and gives the empty row its start,
 * how typed amounts are kept and the daily ceiling follows, and what emptying the end again
 * undoes. Each test starts from two stored rows, one expired and one open, plus an empty third
 * row, with today fixed by FakeTab, and acts through setData and MayEdit as the grid would.
 */
#include "contracts/types/history_grid_rules.h"
#include "contracts/types/relation_stores.h"
#include "contracts/types/tests/fake_tab.h"
#include "platform/locale/regional.h"
#include "shell/controls/array_grid.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace contracts;
using relationstest::FakeTab;

// The ceilings of a type: an expired row, the open row from 1/1/2019, and the empty row.
class CeilingsGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        regional::SetCurrent(regional::Greek());
        array = std::unique_ptr<shell::ArrayGridModel>(NewCeilingsArray(nullptr));
        // The expired flag is loaded as -1 and 0 here, while after a typed end the rules write
        // true or false.
        const QVariantList rows[] = {
            {10, 5000, 5000, 200, 200, 0, QString(), QDate(2004, 1, 1), QDate(2018, 12, 31), -1},
            {11, 6000, 6000, 240, 240, 0, QString(), QDate(2019, 1, 1), QString(), 0}};
        // SetCell takes (cell, row), the reverse of index(row, cell).
        for (int row = 0; row < 2; ++row)
            for (int cell = 0; cell < rows[row].size(); ++cell)
                array->SetCell(cell, row, rows[row][cell]);
        // The third, empty row is where the new validity gets typed.
        array->SetRowCount(3);
        rules = std::make_unique<CeilingsGridRules>(*array, tab);
        rules->Wire();
    }

    // What the grid does with a typed value.
    bool Type(int row, int cell, const QVariant &text)
    {
        // Passes the text as edit data, as an editor would; a value the rules refuse returns
        // false.
        return array->setData(array->index(row, cell), text, Qt::EditRole);
    }
    // Unlike Type, this takes the cell before the row.
    QVariant Cell(int cell, int row) const { return array->Cell(cell, row); }

    FakeTab tab;
    std::unique_ptr<shell::ArrayGridModel> array;
    std::unique_ptr<CeilingsGridRules> rules;
};

// Shown when a typed end is not after the row's start.
const QString kEndNotAfterStart =
    QStringLiteral("Προσοχή! Η 'Ημ/νία Λήξης Ισχύος' δεν μπορεί να είναι μικρότερή ή ίση από την "
                   "'Ημ/νία Έναρξης Ισχύος'. Παρακαλώ Διορθώστε.");

struct EndCase {
    const char *typed;
    bool taken;
    QVariant expired;     // the closing row's flag afterwards
    QVariant newRowStart; // cell 7 of the empty row afterwards
    QString error;
};

class CeilingsEndDateTest : public CeilingsGridTest,
                            public ::testing::WithParamInterface<EndCase> {};

TEST_P(CeilingsEndDateTest, TheNewestRowTakesAnEndAfterItsStart)
{
    const EndCase &c = GetParam();
    ASSERT_TRUE(array->MayEdit(array->index(1, kCeilingValidTo)));
    EXPECT_EQ(Type(1, kCeilingValidTo, QString::fromUtf8(c.typed)), c.taken);
    EXPECT_EQ(Cell(kCeilingExpired, 1), c.expired);
    EXPECT_EQ(Cell(kCeilingValidFrom, 2), c.newRowStart);
    EXPECT_EQ(tab.error, c.error);
    EXPECT_EQ(tab.save, c.taken);
    // Only a taken end moves the cursor to the empty row; a refused one leaves the cell empty.
    if (c.taken)
        EXPECT_EQ(tab.cursorRow, 2);
    else
        EXPECT_EQ(Cell(kCeilingValidTo, 1), QVariant(QString()));
}

// The open row starts 1/1/2019, so an end on that day is refused with the error, while 2/1/2019 is
// taken and the new row starts the next day, 3/1/2019. The flag turns true for ends on or before
// FakeTab's today, 10/3/2025, and stays false for 11/3/2025. 31/02/2024 is no date and is refused
// with no message.
INSTANTIATE_TEST_SUITE_P(
    Ends, CeilingsEndDateTest,
    ::testing::Values(EndCase{"01/01/2019", false, 0, QString(), kEndNotAfterStart},
                      EndCase{"02/01/2019", true, true, QDate(2019, 1, 3), QString()},
                      EndCase{"10/03/2025", true, true, QDate(2025, 3, 11), QString()},
                      EndCase{"11/03/2025", true, false, QDate(2025, 3, 12), QString()},
                      EndCase{"31/12/2024", true, true, QDate(2025, 1, 1), QString()},
                      EndCase{"31/02/2024", false, false, QString(), QString()}));

TEST_F(CeilingsGridTest, OnlyTheNewestEndAndThenTheNewAmountsMayBeTyped)
{
    // The expired row's end, the newest row's amounts and the empty row's start are closed, and
    // the empty row's amounts wait for an end above; each of the four refusals blinks once.
    EXPECT_FALSE(array->MayEdit(array->index(0, kCeilingValidTo)));
    EXPECT_EQ(tab.error, QStringLiteral("Δεν μπορείτε να τροποποιήσετε αυτή τη τιμή. Μόνο αλλαγή "
                                        "της 'Ημ/νίας Λήξης Ισχύος' μπορείτε να κάνετε σε αυτή τη "
                                        "γραμμή."));
    EXPECT_FALSE(array->MayEdit(array->index(1, kCeilingMaxAmnt)));
    EXPECT_FALSE(array->MayEdit(array->index(2, kCeilingValidFrom)));
    EXPECT_EQ(tab.error, QStringLiteral("Δεν μπορείτε να τροποποιήσετε αυτή τη τιμή. Μόνο αλλαγή "
                                        "των 'Ποσών' μπορείτε να κάνετε σε αυτή τη γραμμή."));
    EXPECT_FALSE(array->MayEdit(array->index(2, kCeilingMaxAmnt)));
    EXPECT_EQ(tab.error, QStringLiteral("Δεν μπορείτε να τροποποιήσετε αυτή την γραμμή ακόμα. "
                                        "Πρέπει να εισάγετε 'Ημ/νία Λήξης Ισχύος' για την "
                                        "παραπάνω γραμμή."));
    EXPECT_EQ(tab.save, false);
    EXPECT_EQ(tab.blinks, 4);

    // Once the newest row has an end, the instruction points to the empty row and its amounts
    // open.
    ASSERT_TRUE(Type(1, kCeilingValidTo, QStringLiteral("31/12/2024")));
    EXPECT_EQ(tab.instruction, QStringLiteral("Παρακαλώ συμπληρώστε τα νέα στοιχεία των Ανώτατων "
                                              "Ορίων στην τελευταία κενή γραμμή της παραπάνω "
                                              "λίστας."));
    EXPECT_TRUE(array->MayEdit(array->index(2, kCeilingMaxAmnt)));
    EXPECT_EQ(tab.save, true);
}

struct AmountCase {
    const char *typed;
    double stored;
    QVariant daily; // cell 3 afterwards
    QString error;
};

class CeilingsAmountTest : public CeilingsGridTest,
                           public ::testing::WithParamInterface<AmountCase> {};

TEST_P(CeilingsAmountTest, TheNewRowTakesAmountsAndItsDailyCeilingFollows)
{
    const AmountCase &c = GetParam();
    // Each case first ends the open row so the empty row's amounts may be typed.
    ASSERT_TRUE(Type(1, kCeilingValidTo, QStringLiteral("31/12/2024")));
    ASSERT_TRUE(array->MayEdit(array->index(2, kCeilingMaxAmnt)));
    EXPECT_TRUE(Type(2, kCeilingMaxAmnt, QString::fromUtf8(c.typed)));
    EXPECT_EQ(Cell(kCeilingMaxAmnt, 2).toDouble(), c.stored);
    EXPECT_EQ(Cell(kCeilingMaxDaily, 2), c.daily);
    EXPECT_EQ(tab.error, c.error);
}

// 7126,94, read with the comma as decimal point, is kept and gives a daily ceiling of 285.08; a
// negative or empty entry is kept as 0 with daily 0, and text that is no number is still taken, as
// 0, but shows the error.
INSTANTIATE_TEST_SUITE_P(
    Amounts, CeilingsAmountTest,
    ::testing::Values(AmountCase{"7126,94", 7126.94, 285.08, QString()},
                      AmountCase{"-5", 0, 0.0, QString()}, AmountCase{"", 0, 0.0, QString()},
                      AmountCase{"abc", 0, 0.0,
                                 QStringLiteral("Προσοχή! Η τιμή που εισάγατε δεν είναι "
                                                "αποδεκτή. Παρακαλώ διορθώστε.")}));

TEST_F(CeilingsGridTest, AnEndEmptiedAgainZeroesTheNewRowAndClosesSave)
{
    // Emptying the end undoes the whole step, even after an amount was typed into the new row.
    ASSERT_TRUE(Type(1, kCeilingValidTo, QStringLiteral("31/12/2024")));
    ASSERT_TRUE(Type(2, kCeilingMaxAmnt, QStringLiteral("7126,94")));
    ASSERT_TRUE(Type(1, kCeilingValidTo, QString()));
    EXPECT_EQ(Cell(kCeilingExpired, 1), QVariant(false));
    EXPECT_EQ(Cell(kCeilingMaxAmnt, 2), QVariant(0));
    EXPECT_EQ(Cell(kCeilingValidFrom, 2), QVariant(QString()));
    EXPECT_EQ(tab.instruction, EnterEndDateText());
    EXPECT_EQ(tab.save, false);
}

TEST_F(CeilingsGridTest, ARowClosedEarlierGivesTheNewRowItsStart)
{
    // An end written straight into the model, not through setData, is still found: the new row
    // starts the day after, 1/7/2025, both in the grid and from NewRowStart.
    array->SetCell(kCeilingValidTo, 1, QDate(2025, 6, 30));
    EXPECT_TRUE(array->MayEdit(array->index(2, kCeilingMaxAmnt)));
    EXPECT_EQ(Cell(kCeilingValidFrom, 2), QVariant(QDate(2025, 7, 1)));
    EXPECT_EQ(CeilingsGridRules::NewRowStart(*array), QDate(2025, 7, 1));
}

} // namespace
