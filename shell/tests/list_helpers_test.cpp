/*
 * Checks the shell's list helpers: stepping a string bookmark by an offset within a row count,
 * reading a row index back from a bookmark, finding a combo entry by its data, filling a combo
 * from a query's joined columns, filling the bank combo found by object name under a window, and
 * selecting or ticking every list entry. The bookmark cases run as a parameter table, and each
 * case's name field is used as its test name. The other tests each build their own widgets, and
 * the combo fill reads through the data folder fixture's database.
 */
#include "shell/controls/list_helpers.h"
#include "testing/data_folder_fixture.h"

#include <QComboBox>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

// One row of the bookmark table: a bookmark given as a number string or null, the step, the number
// of rows, and the bookmark expected back, null when the step leaves the rows.
struct BookmarkCase {
    const char *name;
    QVariant bookmark;
    int offset;
    int rowCount;
    QVariant relative;
};

class BookmarkTest : public ::testing::TestWithParam<BookmarkCase> {};

TEST_P(BookmarkTest, RelativeBookmarkStaysInsideTheRows)
{
    const BookmarkCase &c = GetParam();
    EXPECT_EQ(shell::GetRelativeBookmark(c.bookmark, c.offset, c.rowCount), c.relative);
}

// A null bookmark stepped forward lands on row 0 and stepped backward on the last row. A step past
// either end, a bookmark already outside the rows, or no rows at all gives null. Forward: 4 + 3 =
// 7 within 10 rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, BookmarkTest,
    ::testing::Values(BookmarkCase{"NullForward", QVariant(), 1, 10, QStringLiteral("0")},
                      BookmarkCase{"NullBackward", QVariant(), -1, 10, QStringLiteral("9")},
                      BookmarkCase{"PastTheLast", QStringLiteral("9"), 1, 10, QVariant()},
                      BookmarkCase{"BeforeTheFirst", QStringLiteral("0"), -1, 10, QVariant()},
                      BookmarkCase{"Forward", QStringLiteral("4"), 3, 10, QStringLiteral("7")},
                      BookmarkCase{"OutsideTheRows", QStringLiteral("25"), 1, 10, QVariant()},
                      BookmarkCase{"NoRows", QVariant(), 1, 0, QVariant()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(IndexFromBookmark, ReadsTheRowOrTellsItIsOutside)
{
    // With a null bookmark the flag picks -1 or the row count. A bookmark outside 0 to count - 1,
    // or one that is not a whole number such as 9.6, reads as -9999.
    EXPECT_EQ(shell::IndexFromBookmark(QVariant(), false, 10), -1);
    EXPECT_EQ(shell::IndexFromBookmark(QVariant(), true, 10), 10);
    EXPECT_EQ(shell::IndexFromBookmark(QStringLiteral("10"), false, 10), -9999);
    EXPECT_EQ(shell::IndexFromBookmark(QStringLiteral("-1"), false, 10), -9999);
    EXPECT_EQ(shell::IndexFromBookmark(QStringLiteral("3"), false, 10), 3);
    EXPECT_EQ(shell::IndexFromBookmark(QStringLiteral("9.6"), false, 10), -9999);
}

TEST(ComboIndexOfItemData, TellsAValueThatNoEntryHas)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("α"), 5);
    combo.addItem(QStringLiteral("β"), 7);
    // Entries are found by their data, not their text; a value no entry has gives -1.
    EXPECT_EQ(shell::ComboIndexOfItemData(combo, 5), 0);
    EXPECT_EQ(shell::ComboIndexOfItemData(combo, 7), 1);
    EXPECT_EQ(shell::ComboIndexOfItemData(combo, 9), -1);
}

TEST(FillComboFromTable, JoinsTheFieldsThatHaveValues)
{
    fixtures::DataFolder data;
    QComboBox combo;
    // The first row has A null and B with a trailing space, so its text is B alone, trimmed. The
    // second row joins A and B with the separator. With true the asserts find an extra empty entry
    // with data 0 at the front, and no entry is chosen afterwards.
    shell::FillComboFromTable(combo, data.db(),
                              QStringLiteral("SELECT 4 AS Id, NULL AS A, 'Β ' AS B UNION ALL "
                                             "SELECT 6, 'Α', 'Γ'"),
                              true, QStringLiteral(" - "), QStringLiteral("Id"),
                              QStringLiteral("A,B"));
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), QString());
    EXPECT_EQ(combo.itemData(0).toInt(), 0);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Β"));
    EXPECT_EQ(combo.itemData(1).toInt(), 4);
    EXPECT_EQ(combo.itemText(2), QStringLiteral("Α - Γ"));
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST(FillBankCombo, OffersThePromptAndTheBanks)
{
    QWidget window;
    auto *combo = new QComboBox(&window);
    combo->setObjectName(QStringLiteral("cmbBankCode"));
    // The helper finds the combo only by its object name under the window. It fills the prompt
    // first and chooses it, then four banks whose codes are not in ascending order.
    shell::FillBankCombo(window);
    ASSERT_EQ(combo->count(), 5);
    EXPECT_EQ(combo->currentIndex(), 0);
    const int codes[] = {0, 5, 2, 3, 7};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(combo->itemData(i).toInt(), codes[i]);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("- Επιλέξτε Τράπεζα Μισθοδοσίας -"));
}

TEST(ListSelection, SelectsAndTicksEveryEntry)
{
    QListWidget list;
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    EXPECT_FALSE(shell::AnyListItemSelected(list));
    list.addItems({QStringLiteral("α"), QStringLiteral("β")});
    // A checkable item: selecting all must tick it as well as select it.
    auto *ticked = new QListWidgetItem(QStringLiteral("γ"), &list);
    ticked->setCheckState(Qt::Unchecked);
    // Items that are present but not selected still read as no selection.
    EXPECT_FALSE(shell::AnyListItemSelected(list));

    shell::SetAllListItemsSelected(list, true);
    EXPECT_TRUE(list.item(0)->isSelected());
    EXPECT_EQ(ticked->checkState(), Qt::Checked);
    // Selecting all also makes the first row current.
    EXPECT_EQ(list.currentRow(), 0);
    shell::SetAllListItemsSelected(list, false);
    EXPECT_FALSE(shell::AnyListItemSelected(list));
}

} // namespace
