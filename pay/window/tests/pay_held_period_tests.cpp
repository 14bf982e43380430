// The pay window keeps the company and period of the pay it shows: a save or a delete after the
// working period or date changed under it stores and deletes nothing and says so, and otherwise
// touches exactly the shown period's pays.
#include "pay_window_fixture.h"

#include "shell/controls/locale_inputs.h"

#include <QString>
#include <functional>

namespace {

using paywindow::frmTeachersPay;

const QString kMay = QStringLiteral("«2024/Μάιος»");

class PayHeldPeriod : public PayWindowTest {
protected:
    // The pays of one period.
    int PeriodPays(int payTermId, int year, int month)
    {
        return PayCount(QStringLiteral("PayTermId = %1 AND PayYear = %2 AND PayMonth = %3")
                            .arg(payTermId)
                            .arg(year)
                            .arg(month));
    }
    int MayPays() { return PeriodPays(5, 2024, 5); }
    void BackToMay() { SetPeriod(5, QDate(2024, 5, 31), QStringLiteral("Μάιος")); }
    // Stores the fixture employee's pay of the working period.
    void StorePay()
    {
        ShowPay(*window);
        window->cmdCompute_Click();
        ASSERT_EQ(window->Mode(), paywindow::kListMode) << answers.Transcript().toStdString();
    }
    QString LastText() const
    {
        return answers.messages().empty() ? QString() : answers.messages().back().text;
    }
};

// The change each case makes under the window, and the period it leads to.
struct PeriodChange {
    const char *name;
    std::function<void(shell::WorkingContext &)> apply;
    int payTermId;
    int year;
    int month;
    const char *periodText;
};

const PeriodChange kChanges[] = {
    {"period",
     [](shell::WorkingContext &context) {
         context.CurrentPayTermId = 4;
         context.CurrentPayTermName = QStringLiteral("Απρίλιος");
         context.WorkDate = QDate(2024, 4, 30);
     },
     4, 2024, 4, "«2024/Απρίλιος»"},
    {"date", [](shell::WorkingContext &context) { context.WorkDate = QDate(2025, 5, 31); }, 5, 2025,
     5, "«2025/Μάιος»"},
};

TEST_F(PayHeldPeriod, ASaveAfterAChangeStoresNothingAndKeepsThePay)
{
    for (const PeriodChange &change : kChanges) {
        SCOPED_TRACE(change.name);
        db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
        BackToMay();
        frmTeachersPay &payWindow = OpenWindow();
        ShowPay(payWindow);
        ASSERT_EQ(payWindow.Mode(), paywindow::kNewPayMode) << answers.Transcript().toStdString();
        auto *days = Find<shell::NumberInput>(QStringLiteral("mhIKADays"));
        days->SetValue(22);
        const QString typed = payWindow.PaySnapshotText();
        change.apply(context);
        answers.Clear();
        payWindow.cmdCompute_Click();

        ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
        EXPECT_EQ(LastText(), QStringLiteral("Η εγγραφή ανοίχτηκε για την περίοδο ") + kMay +
                                  QStringLiteral(" αλλά η τρέχουσα περίοδος είναι ") +
                                  QString::fromUtf8(change.periodText) +
                                  QStringLiteral("· η μισθοδοσία δεν αποθηκεύτηκε· τα στοιχεία "
                                                 "που καταχωρήσατε παραμένουν στο παράθυρο. Για "
                                                 "τα στοιχεία της τρέχουσας περιόδου κλείστε "
                                                 "την εγγραφή και ανοίξτε την ξανά."));
        EXPECT_EQ(payWindow.Mode(), paywindow::kNewPayMode);
        EXPECT_EQ(payWindow.PaySnapshotText(), typed);
        EXPECT_EQ(PayCount(), 0);

        // Back in its period the same pay is stored, as typed.
        BackToMay();
        answers.Clear();
        payWindow.cmdCompute_Click();
        EXPECT_EQ(MayPays(), 1) << answers.Transcript().toStdString();
        EXPECT_EQ(PayCount(QStringLiteral("PayIkaDays = 22")), 1);
    }
}

TEST_F(PayHeldPeriod, AStoredPaysCorrectionAfterAChangeStoresNothing)
{
    frmTeachersPay &payWindow = OpenWindow();
    StorePay();
    const QString stored =
        db().Scalar(QStringLiteral("SELECT GROUP_CONCAT(PayId) FROM TeachersPay")).toString();
    ShowPay(payWindow);
    payWindow.cmdEdit_Click();
    ASSERT_EQ(payWindow.Mode(), paywindow::kEditMode) << answers.Transcript().toStdString();
    kChanges[0].apply(context);
    answers.Clear();
    payWindow.cmdSave_Click();
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_TRUE(LastText().contains(kMay));
    EXPECT_EQ(payWindow.Mode(), paywindow::kEditMode);
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT GROUP_CONCAT(PayId) FROM TeachersPay")).toString(),
              stored);
}

struct PeriodDeleteCase {
    const char *name;
    int departments;
    bool newPeriodStored; // a pay of the period the change leads to is stored too
};

// "Διαγραφή" of a stored pay of May 2024 after the period or the date changed under the window:
// refused with a message naming both periods, every row of both periods as it was; back in May
// it removes exactly May's rows (every department and the total) and the other period's stay.
TEST_F(PayHeldPeriod, DeleteRemovesTheShownPeriodsPaysOrIsRefused)
{
    const PeriodDeleteCase cases[] = {
        {"no departments", 0, false},
        {"no departments, new period stored", 0, true},
        {"two departments", 2, false},
        {"two departments, new period stored", 2, true},
    };
    for (const PeriodDeleteCase &c : cases) {
        for (const PeriodChange &change : kChanges) {
            SCOPED_TRACE(std::string(c.name) + ", " + change.name);
            db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
            AddDepartments(c.departments);
            const int rowsPerPay = c.departments > 0 ? c.departments + 1 : 1;
            OpenWindow();
            if (c.newPeriodStored) {
                change.apply(context);
                StorePay();
            }
            BackToMay();
            StorePay();
            const int otherRows = c.newPeriodStored ? rowsPerPay : 0;
            const auto other = [&] {
                return PeriodPays(change.payTermId, change.year, change.month);
            };
            ASSERT_EQ(MayPays(), rowsPerPay);
            ASSERT_EQ(other(), otherRows);

            ShowPay(*window);
            ASSERT_NE(window->Mode(), paywindow::kNewPayMode);
            change.apply(context);
            answers.Clear();
            answers.Answer(shell::Answer::Yes);
            window->cmdDelete_Click();
            ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
            EXPECT_EQ(answers.messages()[0].text,
                      QStringLiteral("Τα στοιχεία του παραθύρου ανοίχτηκαν για την περίοδο ") +
                          kMay + QStringLiteral(" αλλά η τρέχουσα περίοδος είναι ") +
                          QString::fromUtf8(change.periodText) +
                          QStringLiteral("· η διαγραφή δεν έγινε. Για τα στοιχεία της "
                                         "τρέχουσας περιόδου κλείστε την εγγραφή και ανοίξτε "
                                         "την ξανά."));
            EXPECT_EQ(MayPays(), rowsPerPay);
            EXPECT_EQ(other(), otherRows);

            BackToMay();
            answers.Clear();
            answers.Answer(shell::Answer::Yes);
            window->cmdDelete_Click();
            EXPECT_EQ(window->Mode(), paywindow::kListMode) << answers.Transcript().toStdString();
            EXPECT_EQ(MayPays(), 0);
            EXPECT_EQ(other(), otherRows);
        }
    }
}

} // namespace
