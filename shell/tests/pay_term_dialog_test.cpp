/*
 * Drives the pay-term change dialog through its named child widgets and checks what it writes into
 * the shared context and reports to the host, both from the dialog fixture. Open builds and shows
 * a fresh dialog and looks up its list, date box, month combo and change button, so each test
 * calls it before touching those pointers. Month terms take effect on one press of the change
 * button. The extra terms in these cases (13, 14, 15) first show the month combo and take effect
 * only once a month is picked. The tests also cover typed dates, the fallback for an invalid date,
 * and the free function that builds the period panel text.
 */
#include "dialog_fixture.h"

#include "shell/controls/date_box.h"
#include "shell/windows/pay_term_dialog.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

using shelltest::DialogTest;
using shelltest::Find;

class PayTermTest : public DialogTest {
protected:
    // The lookups go by object name, so renaming a widget in the dialog's form breaks them. The
    // pointers are owned by the dialog and die with it.
    void Open()
    {
        dialog = std::make_unique<shell::frmChangePayTerm>(context, messages, host);
        dialog->show();
        list = Find<QListWidget>(dialog.get(), QStringLiteral("lstPayTerms"));
        date = Find<shell::DateBox>(dialog.get(), QStringLiteral("mhDate"));
        months = Find<QComboBox>(dialog.get(), QStringLiteral("cmbPayTerm"));
        change = Find<QPushButton>(dialog.get(), QStringLiteral("cmdChange"));
    }

    // Matches on the term id stored under Qt::UserRole rather than on the row, so the tests do not
    // depend on the list's order. FAIL() returns only from this helper, and the calling test
    // carries on with the previous selection.
    void ChooseTerm(int id)
    {
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->data(Qt::UserRole).toInt() == id) {
                list->setCurrentRow(row);
                return;
            }
        FAIL() << "no pay term " << id;
    }

    // The state the fixture's context starts in: term 6, its name, 30 June 2024 and no panel
    // written. Checking for it proves that a press changed nothing.
    void ExpectUnchanged()
    {
        EXPECT_EQ(context.CurrentPayTermId, 6);
        EXPECT_EQ(context.CurrentPayTermName, QStringLiteral("Ιούνιος"));
        EXPECT_EQ(context.WorkDate, QDate(2024, 6, 30));
        EXPECT_TRUE(host.panels.empty());
    }

    std::unique_ptr<shell::frmChangePayTerm> dialog;
    QListWidget *list = nullptr;
    shell::DateBox *date = nullptr;
    QComboBox *months = nullptr;
    QPushButton *change = nullptr;
};

// Opening selects the context's current term, puts the last day of its month in the date box, and
// keeps the month combo hidden because a month term was chosen.
TEST_F(PayTermTest, OpensOnTheCurrentTermAndTheLastDayOfItsMonth)
{
    Open();
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Ιούνιος"));
    EXPECT_EQ(date->text(), QStringLiteral("30/06/2024"));
    EXPECT_TRUE(months->isHidden());
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("opened:frmChangePayTerm")});
}

// name becomes the gtest case suffix; panel is the text expected in host panel 1 as year/term
// name.
struct TermCase {
    const char *name;
    int payTerm;
    QDate workDate;
    QString panel;
};

class MonthTermTest : public PayTermTest, public ::testing::WithParamInterface<TermCase> {};

// For the February case, term 2 gives 2024-02-29, because 2024 is a leap year. Panel 5 is then
// "29/2/2024", since QString::arg on ints does no zero padding.
TEST_P(MonthTermTest, OnePressSetsTermAndDate)
{
    const TermCase &c = GetParam();
    Open();
    ChooseTerm(c.payTerm);
    change->click();

    EXPECT_TRUE(months->isHidden()) << "no month is asked for";
    // A successful change hides the dialog, unloads the other windows through the host, restores
    // the dialog's own window and blinks once.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(context.CurrentPayTermId, c.payTerm);
    EXPECT_EQ(context.WorkDate, c.workDate);
    EXPECT_EQ(host.panels[1], c.panel);
    EXPECT_EQ(host.panels[5], QStringLiteral("%1/%2/%3")
                                  .arg(c.workDate.day())
                                  .arg(c.workDate.month())
                                  .arg(c.workDate.year()));
    // The pay window stays: the host closes the others on the dialog's behalf.
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("opened:frmChangePayTerm"),
                                       QStringLiteral("unloaded others:frmChangePayTerm"),
                                       QStringLiteral("restored:frmChangePayTerm")}));
    EXPECT_EQ(host.blinked, 1);
}

// The name generator uses each case's name field, so the names must be unique and valid as
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonthTermTest,
    ::testing::Values(
        TermCase{"December", 12, QDate(2024, 12, 31), QStringLiteral("2024/Δεκέμβριος")},
        TermCase{"February", 2, QDate(2024, 2, 29), QStringLiteral("2024/Φεβρουάριος")},
        TermCase{"YearEndSettlement", 17, QDate(2024, 12, 31),
                 QStringLiteral("2024/Εκκαθάριση Φόρου Μισθωτών Υπηρεσιών")}),
    [](const auto &info) { return std::string(info.param.name); });

// month is the combo index: index 0 holds the prompt, which makes 13 items, so index n is month n.
struct ExtraTermCase {
    const char *name;
    int payTerm;
    int month;
    QDate workDate;
    QString panel;
};

class ExtraTermTest : public PayTermTest, public ::testing::WithParamInterface<ExtraTermCase> {};

// The first press only raises the prompt. A second press with the prompt still selected leaves it
// up and changes nothing. Only a real month makes the press take effect.
TEST_P(ExtraTermTest, AsksForTheMonthAndTakesTheTermOnlyWhenComplete)
{
    const ExtraTermCase &c = GetParam();
    Open();
    ChooseTerm(c.payTerm);
    change->click();

    ASSERT_FALSE(months->isHidden());
    EXPECT_EQ(months->currentText(), QStringLiteral("Παρακαλώ επιλέξτε Μήνα Ενημέρωσης"));
    EXPECT_EQ(months->count(), 13);
    EXPECT_TRUE(dialog->isVisible());
    ExpectUnchanged();

    // Without a month the prompt comes again.
    change->click();
    EXPECT_FALSE(months->isHidden());
    EXPECT_EQ(months->currentIndex(), 0);
    ExpectUnchanged();

    // For the leave allowance case, index 7 gives July, so the work date becomes 2024-07-31 and
    // the panel names the term with the month in parentheses.
    months->setCurrentIndex(c.month);
    change->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(context.CurrentPayTermId, c.payTerm);
    EXPECT_EQ(context.WorkDate, c.workDate);
    EXPECT_EQ(host.panels[1], c.panel);
    EXPECT_EQ(host.blinked, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtraTermTest,
    ::testing::Values(ExtraTermCase{"ChristmasBonusInDecember", 14, 12, QDate(2024, 12, 31),
                                    QStringLiteral("2024/Δώρο Χριστουγέννων (Δεκέμβριος)")},
                      ExtraTermCase{"LeaveAllowanceInJuly", 15, 7, QDate(2024, 7, 31),
                                    QStringLiteral("2024/Επίδομα Αδείας (Ιούλιος)")},
                      ExtraTermCase{"EasterBonusInFebruary", 13, 2, QDate(2024, 2, 29),
                                    QStringLiteral("2024/Δώρο Πάσχα (Φεβρουάριος)")}),
    [](const auto &info) { return std::string(info.param.name); });

// Cancel at the month prompt ends with no blink, and the host log has no "unloaded others" entry.
TEST_F(PayTermTest, ClosingAtTheMonthPromptLeavesTheContextAsItWas)
{
    Open();
    ChooseTerm(14);
    change->click();
    ASSERT_FALSE(months->isHidden());
    Find<QPushButton>(dialog.get(), QStringLiteral("cmdCancel"))->click();

    ExpectUnchanged();
    EXPECT_EQ(host.blinked, 0);
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("opened:frmChangePayTerm"),
                                       QStringLiteral("restored:frmChangePayTerm")}));
}

struct TypedDateCase {
    const char *name;
    QString typed;
    QString listTerm;
    QString date;
};

class TypedDateTest : public PayTermTest, public ::testing::WithParamInterface<TypedDateCase> {};

// The dialog must be the active window, or setFocus gives it no real focus. Moving focus on to the
// list is what makes the date box act on the typed text. With "10/03/2019" the list moves to March
// and the date becomes 31/03/2024, the last day of March in the context's year. A date in the term
// already selected is kept as typed, year included.
TEST_P(TypedDateTest, ATypedMonthMovesTheListToItsTerm)
{
    const TypedDateCase &c = GetParam();
    Open();
    QApplication::setActiveWindow(dialog.get());
    date->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(date->hasFocus());
    date->setText(c.typed);
    list->setFocus(Qt::OtherFocusReason);

    EXPECT_EQ(list->currentItem()->text(), c.listTerm);
    EXPECT_EQ(date->text(), c.date);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedDateTest,
    ::testing::Values(TypedDateCase{"OtherMonth", QStringLiteral("10/03/2019"),
                                    QStringLiteral("Μάρτιος"), QStringLiteral("31/03/2024")},
                      TypedDateCase{"SameMonthKeepsTheTypedDate", QStringLiteral("15/06/2019"),
                                    QStringLiteral("Ιούνιος"), QStringLiteral("15/06/2019")}),
    [](const auto &info) { return std::string(info.param.name); });

// "99/99/2024" does not parse, so the term is still taken but the work date becomes today's date.
TEST_F(PayTermTest, AnInvalidDateGivesToday)
{
    Open();
    ChooseTerm(3);
    date->setText(QStringLiteral("99/99/2024"));
    change->click();

    EXPECT_EQ(context.CurrentPayTermId, 3);
    EXPECT_EQ(context.WorkDate, QDate::currentDate());
}

// Term 12 with an empty month and term 17, even when given a month, show only year/name. Term 40
// adds the month in parentheses.
TEST(PayPeriodPanelText, NamesTheMonthOnlyForExtraTerms)
{
    EXPECT_EQ(shell::PayPeriodPanelText(2024, 12, QStringLiteral("Δεκέμβριος"), QString()),
              QStringLiteral("2024/Δεκέμβριος"));
    EXPECT_EQ(shell::PayPeriodPanelText(2024, 17, QStringLiteral("Εκκαθάριση"),
                                        QStringLiteral("Δεκέμβριος")),
              QStringLiteral("2024/Εκκαθάριση"));
    EXPECT_EQ(shell::PayPeriodPanelText(2024, 40, QStringLiteral("Δώρο Πάσχα Αναστολής"),
                                        QStringLiteral("Απρίλιος")),
              QStringLiteral("2024/Δώρο Πάσχα Αναστολής (Απρίλιος)"));
}

} // namespace
