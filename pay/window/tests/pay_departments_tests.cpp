// The pay window with departments, loans and corrections: which grid cells take edits in each
// view, one repayment per pay, sent totals behind their departments, recomputed tax rows,
// input ranges, stored leave days, and the batch's commands and errors.
#include "pay_window_fixture.h"

#include "pay/inputs/employee_panel.h"
#include "pay/window/pay_rules.h"
#include "shell/controls/date_box.h"
#include "shell/controls/locale_inputs.h"
#include "testing/stored_pay_sums.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <functional>
#include <string>

namespace {

using paywindow::frmTeachersPay;

// The fixture's net as the total of two departments: its tax on the whole is above theirs.
constexpr double kTwoDepartmentsNet = 2115.61;

class PayDepartments : public PayWindowTest {
protected:
    // Finds the table by object name and asks its model whether the cell at row and column carries
    // Qt::ItemIsEditable. A missing row or column is reported as a non-fatal failure tagged with
    // the grid's name, and the flags are still read for that index.
    bool Editable(const char *grid, int row, int column)
    {
        auto *view = Find<QTableView>(QString::fromLatin1(grid));
        const QModelIndex index = view->model()->index(row, column);
        EXPECT_TRUE(index.isValid()) << grid << " " << row;
        return view->model()->flags(index).testFlag(Qt::ItemIsEditable);
    }
    // Sets the department combo and then calls SchoolSelected itself, so the window reacts the
    // same way in every test. In these tests index 0 shows the total, and 1 and up show the
    // departments in order.
    void ChooseColumn(frmTeachersPay &payWindow, int index)
    {
        Find<QComboBox>(QStringLiteral("cmbSchools"))->setCurrentIndex(index);
        payWindow.SchoolSelected();
    }
    // Counts ledger rows tied to a pay through LoanPayId. Rows with a null LoanPayId, such as the
    // advance itself, are not counted, so the result is the number of repayments written.
    int RepaymentRows()
    {
        return int(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM TeachersLoans WHERE "
                                              "LoanPayId IS NOT NULL"))
                       .toInt());
    }
    // The repayment rows all sit on totals, one each, and equal their pays' repayments.
    void ExpectOneRepaymentOnTheTotal(double repaid)
    {
        // A repayment of 0 must leave no ledger row; any other amount must leave exactly one.
        EXPECT_EQ(RepaymentRows(), repaid == 0 ? 0 : 1) << answers.Transcript().toStdString();
        // No ledger row may point at a department pay (PaySchools_ID other than 0). The one
        // repayment belongs to the total, or to the single pay when there are no departments.
        EXPECT_EQ(db().Scalar(QStringLiteral("SELECT COUNT(*) FROM TeachersLoans l JOIN "
                                             "TeachersPay p ON p.PayId = l.LoanPayId WHERE "
                                             "p.PaySchools_ID <> 0"))
                      .toInt(),
                  0);
        // The advance in these tests is 300. For example, a full repayment of 300 leaves a balance
        // of 0, and no repayment leaves 300.
        EXPECT_EQ(LoanBalance(), 300 - repaid);
        // Both checks return one text line per inconsistency they find, so an empty result means
        // every stored sum agrees.
        EXPECT_TRUE(StoredPayMismatches(db()).empty());
        EXPECT_TRUE(DepartmentTotalMismatches(db()).empty());
    }
    // Reads the repayment on the row with PaySchools_ID 0. That row is the total when there are
    // departments and the only pay when there are none.
    double TotalRepayment()
    {
        return db()
            .Scalar(QStringLiteral("SELECT PayLoanAmnt FROM TeachersPay WHERE "
                                   "PaySchools_ID = 0"))
            .toDouble();
    }
};

// --- Which cells take edits --------------------------------------------------------------------

TEST_F(PayDepartments, TheGridsFollowTheLockAndTheViewOnTheCard)
{
    // The departments must exist before the window opens so that it loads them into the combo.
    AddDepartments(2);
    frmTeachersPay &payWindow = OpenWindow();
    auto *holidays = Find<QListWidget>(QStringLiteral("lstHolidays"));
    // One step of the walk: a name for failure messages, a call that moves the window there, the
    // mode the window must then be in, and whether the earnings and deduction grids must accept
    // edits.
    struct View {
        const char *name;
        std::function<void()> reach;
        paywindow::PayMode mode;
        bool earnings, deductions;
    };
    // The steps run in order and each starts from where the one before left the window. Cancel
    // only returns from the correction opened by Edit, and the last step stores the total from the
    // department view.
    const std::vector<View> views = {
        {"new pay: the total of two departments, monthly", [&] { ShowPay(payWindow); },
         paywindow::kNewPayMode, false, false},
        {"a department column, stored at once", [&] { ChooseColumn(payWindow, 1); },
         paywindow::kDepartmentMode, false, false},
        {"the department under correction", [&] { payWindow.cmdEdit_Click(); },
         paywindow::kEditMode, true, true},
        {"back on the stored department", [&] { payWindow.cmdCancel_Click(); },
         paywindow::kDepartmentMode, false, false},
        {"the total stored",
         [&] {
             // Showing column 0 and computing stores the total. ShowPay then reloads it, so the
             // window reaches the stored-total mode instead of staying on the new pay.
             ChooseColumn(payWindow, 0);
             payWindow.cmdCompute_Click();
             ShowPay(payWindow);
         },
         paywindow::kDepartmentTotalMode, false, false},
    };
    // ASSERT on the mode stops at the first wrong step, because every later step depends on the
    // window's state.
    for (const View &view : views) {
        view.reach();
        ASSERT_EQ(payWindow.Mode(), view.mode) << view.name << answers.Transcript().toStdString();
        // Columns 2 and 5 of the earnings grid follow the same rule, and the holidays list below
        // it is enabled under that same rule.
        EXPECT_EQ(Editable("tdbgPayAnalyze", 0, 2), view.earnings) << view.name;
        EXPECT_EQ(Editable("tdbgPayAnalyze", 0, 5), view.earnings) << view.name;
        // Row 0 is the contribution, never the strike line.
        EXPECT_EQ(Editable("tdbgPayOutAnalyze", 0, 1), view.deductions) << view.name;
        // The leave-days list takes input exactly when the earnings grid does.
        EXPECT_EQ(holidays->isEnabled(), view.earnings) << view.name;
    }

    // Without departments: new, stored after its save, corrected.
    db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
    db().Execute(QStringLiteral("DELETE FROM TeachersRelationsSchools"));
    db().Execute(QStringLiteral("DELETE FROM Schools"));
    // With no stored pay left, reloading gives a new pay, which accepts edits in both grids.
    ShowPay(payWindow);
    ASSERT_EQ(payWindow.Mode(), paywindow::kNewPayMode);
    EXPECT_TRUE(Editable("tdbgPayAnalyze", 0, 2));
    EXPECT_TRUE(Editable("tdbgPayOutAnalyze", 0, 1));
    // Computing stores the single pay; reloading shows it as stored, and nothing in it takes edits
    // until Edit is pressed.
    payWindow.cmdCompute_Click();
    ShowPay(payWindow);
    ASSERT_EQ(payWindow.Mode(), paywindow::kStoredMode);
    EXPECT_FALSE(Editable("tdbgPayAnalyze", 0, 2));
    EXPECT_FALSE(Editable("tdbgPayOutAnalyze", 0, 1));
    EXPECT_FALSE(holidays->isEnabled());
    // The status checkbox is locked along with the grids on a stored pay.
    EXPECT_FALSE(Find<QCheckBox>(QStringLiteral("chkSelStatus"))->isEnabled());
    payWindow.cmdEdit_Click();
    ASSERT_EQ(payWindow.Mode(), paywindow::kEditMode);
    EXPECT_TRUE(Editable("tdbgPayAnalyze", 0, 2));
    EXPECT_TRUE(Editable("tdbgPayOutAnalyze", 0, 1));
}

// --- Loans with departments -------------------------------------------------------------------

TEST_F(PayDepartments, TwoDepartmentsRepayTheLoanOnceWhateverTheWindowDoes)
{
    AddDepartments(2);
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    // Showing the new pay already writes both department rows. Only Compute adds the total as a
    // third row.
    ASSERT_EQ(PayCount(QStringLiteral("PaySchools_ID <> 0")), 2);
    // The departments share the advance; neither writes a repayment of its own.
    EXPECT_EQ(RepaymentRows(), 0);
    // The 300 is spread across the department rows' PayLoanAmnt, while no ledger row exists yet.
    // The window's own state proposes the whole advance.
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT TOTAL(PayLoanAmnt) FROM TeachersPay")).toDouble(),
              300);
    EXPECT_EQ(payWindow.State().PayLoanAmnt, 300);
    // Compute stores the total with the full 300 and writes its single ledger row.
    payWindow.cmdCompute_Click();
    ASSERT_EQ(PayCount(), 3) << answers.Transcript().toStdString();
    EXPECT_EQ(TotalRepayment(), 300);
    ExpectOneRepaymentOnTheTotal(300);

    // A department corrected and stored again: the total goes with its repayment until it is
    // stored again.
    ShowPay(payWindow);
    // Editing and saving a department removes the stored total and its repayment. The window falls
    // back to a new pay, so the balance is the whole 300 again.
    ChooseColumn(payWindow, 1);
    ASSERT_EQ(payWindow.Mode(), paywindow::kDepartmentMode);
    payWindow.cmdEdit_Click();
    payWindow.cmdSave_Click();
    EXPECT_EQ(PayCount(QStringLiteral("PaySchools_ID = 0")), 0)
        << answers.Transcript().toStdString();
    EXPECT_EQ(payWindow.Mode(), paywindow::kNewPayMode);
    ExpectOneRepaymentOnTheTotal(0);
    // Computing again restores the total, with the same three rows and one repayment.
    payWindow.cmdCompute_Click();
    EXPECT_EQ(PayCount(), 3) << answers.Transcript().toStdString();
    ExpectOneRepaymentOnTheTotal(300);

    // Deleted: the advance is owed again.
    ShowPay(payWindow);
    // Delete is issued from the stored total, with the confirmation answered Yes. It removes all
    // three rows and the repayment, leaving the advance fully owed.
    ASSERT_EQ(payWindow.Mode(), paywindow::kDepartmentTotalMode);
    answers.Answer(shell::Answer::Yes);
    payWindow.cmdDelete_Click();
    EXPECT_EQ(PayCount(), 0);
    ExpectOneRepaymentOnTheTotal(0);

    // The batch: the same three pays and one repayment.
    const paywindow::BatchResult result = Batch();
    EXPECT_TRUE(result.Complete());
    EXPECT_EQ(result.stored, 3);
    EXPECT_EQ(PayCount(), 3);
    EXPECT_EQ(TotalRepayment(), 300);
    ExpectOneRepaymentOnTheTotal(300);
}

TEST_F(PayDepartments, ACorrectionProposesTheBalanceItsOwnRepaymentLeft)
{
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    payWindow.cmdCompute_Click();
    ASSERT_EQ(PayCount(), 1);
    // The fixture stores a pay with no departments, and the contract is then switched to hourly.
    fixture.SetContract(QStringLiteral("PayWay"), 1); // hourly: the correction may recompute
    ShowPay(payWindow);
    ASSERT_EQ(payWindow.Mode(), paywindow::kStoredMode);
    answers.Answer(shell::Answer::Yes); // recompute the pay
    payWindow.cmdEdit_Click();
    // The stored repayment comes back into the balance: the whole advance again, far below the
    // net of the hourly pay (1.500,00 an hour; a cent apart after the tests before it).
    EXPECT_NEAR(payWindow.State().PayTotalAmnt, 15626.40, 0.011);
    // The stored pay had already repaid all 300. If that repayment still counted against the
    // ledger, the proposal would be 300 − 300 = 0. Getting 300 back shows it was returned to the
    // balance first.
    EXPECT_DOUBLE_EQ(payWindow.State().PayLoanAmnt, 300.0);
}

TEST_F(PayDepartments, ABatchRerunTakesTheDepartmentsStoredBefore)
{
    // Three departments are shown and stored, but their total is never computed.
    AddDepartments(3);
    {
        frmTeachersPay &payWindow = OpenWindow();
        ShowPay(payWindow);
        ASSERT_EQ(PayCount(QStringLiteral("PaySchools_ID <> 0")), 3);
        // One department stored without its total, as a window that went away leaves it.
        db().Execute(QStringLiteral("DELETE FROM TeachersPay WHERE PaySchools_ID = (SELECT "
                                    "MAX(PaySchools_ID) FROM TeachersPay)"));
        // Marks the two remaining rows, so the checks below can tell rows the batch kept from rows
        // it rewrote.
        db().Execute(QStringLiteral("UPDATE TeachersPay SET PayIkaDays = 20"));
        // Closes the window before the batch runs, so the batch works from the database alone.
        window.reset();
    }
    ASSERT_EQ(PayCount(), 2);
    const paywindow::BatchResult result = Batch();
    EXPECT_TRUE(result.Complete());
    EXPECT_EQ(result.stored, 2); // the missing department and the total
    EXPECT_EQ(PayCount(QStringLiteral("PaySchools_ID <> 0")), 3);
    // Both marked rows still hold 20, which shows the batch did not recompute them.
    EXPECT_EQ(PayCount(QStringLiteral("PaySchools_ID <> 0 AND PayIkaDays = 20")), 2); // kept
    // The batch writes exactly one total, and its gross equals the value the check expects.
    EXPECT_EQ(PayCount(QStringLiteral("PaySchools_ID = 0 AND PayTotalBaseAmnt = 4950")), 1);
    ExpectOneRepaymentOnTheTotal(300);
}

// --- Sent pays ------------------------------------------------------------------------------

TEST_F(PayDepartments, ASentTotalCannotBeChangedThroughADepartmentWithoutTheCode)
{
    AddDepartments(2);
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    payWindow.cmdCompute_Click();
    ASSERT_EQ(PayCount(), 3);
    // Sets a nonzero bank-sent flag on the total only; the departments stay unflagged.
    db().Execute(QStringLiteral("UPDATE TeachersPay SET PayIsSendToBNK = -1 WHERE PaySchools_ID "
                                "= 0"));
    ShowPay(payWindow);
    ChooseColumn(payWindow, 1);
    ASSERT_EQ(payWindow.Mode(), paywindow::kDepartmentMode);
    // The department view shows the protection notice on the saved-pay label, because its total is
    // sent.
    EXPECT_TRUE(Find<QLabel>(QStringLiteral("lbPayIsSaved"))
                    ->text()
                    .startsWith(QStringLiteral("Η Μισθοδοσία είναι προστατευμένη")));

    // A wrong code, then none: the department stays as it was, and so do the total's rows.
    for (const QString &typed : {QStringLiteral("0000"), QStringLiteral(" ")}) {
        answers.Clear();
        answers.Drive(TypeCode(typed));
        payWindow.cmdEdit_Click();
        EXPECT_EQ(answers.dialogs().size(), 1u) << typed.toStdString();
        EXPECT_EQ(payWindow.Mode(), paywindow::kDepartmentMode) << typed.toStdString();
    }
    // Return, confirmed with Yes, still leaves the three rows stored.
    answers.Answer(shell::Answer::Yes);
    payWindow.cmdReturn_Click();
    EXPECT_EQ(PayCount(), 3);

    // With the code the department is corrected and the total stored again, still sent.
    ShowPay(payWindow);
    // Column 2 selects the second department this time.
    ChooseColumn(payWindow, 2);
    answers.Clear();
    // With the supervisor code, Edit opens the correction.
    answers.Drive(TypeCode(fixtures::kSupervisorCode));
    payWindow.cmdEdit_Click();
    ASSERT_EQ(payWindow.Mode(), paywindow::kEditMode) << answers.Transcript().toStdString();
    // Saving rewrites the department and stores the total again, three rows in all. The total
    // keeps its sent flag, and the window shows it in the stored-total mode.
    payWindow.cmdSave_Click();
    EXPECT_EQ(PayCount(), 3) << answers.Transcript().toStdString();
    EXPECT_EQ(PayCount(QStringLiteral("PaySchools_ID = 0 AND PayIsSendToBNK <> 0")), 1);
    EXPECT_EQ(payWindow.Mode(), paywindow::kDepartmentTotalMode);
    ExpectOneRepaymentOnTheTotal(300);

    // The total itself is deleted only with the code.
    answers.Clear();
    answers.Drive(TypeCode(QStringLiteral(" ")));
    payWindow.cmdDelete_Click();
    EXPECT_EQ(PayCount(), 3);
}

// --- Corrections store their recomputed tax -------------------------------------------------

TEST_F(PayDepartments, AnEditedContributionStoresTheRecomputedTaxInItsRow)
{
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    payWindow.cmdCompute_Click();
    ShowPay(payWindow);
    payWindow.cmdEdit_Click();
    ASSERT_EQ(payWindow.Mode(), paywindow::kEditMode);
    // Records the tax before the edit, so the test can show that the window recomputes it.
    const double taxBefore = payWindow.State().PayFMYAmnt;
    auto *deductions = qobject_cast<QStandardItemModel *>(
        Find<QTableView>(QStringLiteral("tdbgPayOutAnalyze"))->model());
    ASSERT_TRUE(Editable("tdbgPayOutAnalyze", 0, 1));
    // The text uses a comma for decimals, as the locale inputs read it.
    deductions->item(0, 1)->setText(QStringLiteral("100,00"));
    // Lets posted events run so the window's handling of the cell edit has finished before the tax
    // is read.
    RunPosted();
    const double tax = payWindow.State().PayFMYAmnt;
    EXPECT_NE(tax, taxBefore);
    payWindow.cmdSave_Click();
    ASSERT_EQ(PayCount(), 1) << answers.Transcript().toStdString();
    // Reads the stored deduction line of the fixture's tax rule, joined to its pay.
    const double storedTax =
        db().Scalar(QStringLiteral("SELECT o.ClientPayOutAmnt FROM TeachersPayOut o JOIN "
                                   "TeachersPay p ON p.PayId = o.TeachersPay_PayID WHERE "
                                   "o.RelationsPayOut_ID = ?"),
                    {db::Value(static_cast<long long>(taxRule))})
            .toDouble();
    // Exact equality is intended: the row must hold the same value the window computed, not a
    // second computation of it.
    EXPECT_EQ(storedTax, tax);
    ShowPay(payWindow);
    // Reloading the stored pay shows that same tax again.
    EXPECT_EQ(payWindow.State().PayFMYAmnt, tax);
    EXPECT_TRUE(StoredPayMismatches(db()).empty());
}

TEST_F(PayDepartments, TheStoredPayCheckNamesALineLeftBehind)
{
    AddDepartments(2);
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    payWindow.cmdCompute_Click();
    ASSERT_EQ(PayCount(), 3);
    EXPECT_TRUE(StoredPayMismatches(db()).empty());
    EXPECT_TRUE(DepartmentTotalMismatches(db()).empty());
    // Keeps the total's PayId so the mismatch lines can be matched against it.
    const long long total =
        db().Scalar(QStringLiteral("SELECT PayId FROM TeachersPay WHERE PaySchools_ID = 0"))
            .toInt();
    // Adds 1 to the total's tax line. Its stored total deductions then no longer equal the sum of
    // its lines, and the check names that pay.
    db().Execute(QStringLiteral("UPDATE TeachersPayOut SET ClientPayOutAmnt = ClientPayOutAmnt + "
                                "1 WHERE RelationsPayOut_ID = ? AND TeachersPay_PayID = ?"),
                 {db::Value(static_cast<long long>(taxRule)), total});
    const std::vector<QString> lines = StoredPayMismatches(db());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("PayId %1: total deductions").arg(total)))
        << lines[0].toStdString();
    // Adds 1 to the gross of both departments, so their sum exceeds the total's by 2. The check
    // reports one line against the total, not one per department.
    db().Execute(QStringLiteral("UPDATE TeachersPay SET PayTotalBaseAmnt = PayTotalBaseAmnt + 1 "
                                "WHERE PaySchools_ID <> 0"));
    const std::vector<QString> departments = DepartmentTotalMismatches(db());
    ASSERT_EQ(departments.size(), 1u);
    EXPECT_TRUE(departments[0].startsWith(QStringLiteral("PayId %1: gross").arg(total)))
        << departments[0].toStdString();
    // A repayment above the net, its payable floored at 0 as the window floors it.
    db().Execute(QStringLiteral("UPDATE TeachersPay SET PayLoanAmnt = PayTotalAmnt + 1, "
                                "PayFinalAmnt = IFNULL(PayClientSupportAmnt, 0) WHERE PayId = ?"),
                 {total});
    const std::vector<QString> above = StoredPayMismatches(db());
    // any_of is used because the earlier deductions and gross changes are still in place and add
    // lines of their own.
    EXPECT_TRUE(std::any_of(above.begin(), above.end(), [&](const QString &line) {
        return line.startsWith(QStringLiteral("PayId %1: repayment").arg(total)) &&
               line.contains(QStringLiteral("above its net"));
    })) << above.size();
    // Removes the altered rows so they do not remain in the table.
    db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
}

// --- A total repays at most its net -----------------------------------------------------------

TEST_F(PayDepartments, TheTotalRepaysAtMostItsNetAndItsDepartmentsAddUpToIt)
{
    AddDepartments(2);
    // Each department repays up to its own net; the tax of the whole leaves the total less.
    struct Case {
        double advance;
        double repaid; // by the total, the ledger's row
    };
    const std::vector<Case> cases{
        {300, 300},                  // below every net
        {1500, 1500},                // above a department's net, below the total's
        {2300, kTwoDepartmentsNet},  // above the total's net, below its departments' together
        {5000, kTwoDepartmentsNet}}; // above all of them
    // Both paths run every case: the window first, then the batch.
    for (const bool batch : {false, true})
        for (const Case &row : cases) {
            const std::string label =
                (batch ? "batch " : "window ") + std::to_string(int(row.advance));
            // Each run starts clean, with no repayments and no pays, and the advance is set to the
            // case's amount with nothing repaid yet.
            db().Execute(QStringLiteral("DELETE FROM TeachersLoans WHERE LoanPayId IS NOT NULL"));
            db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
            db().Execute(QStringLiteral("UPDATE TeachersLoans SET LoanInAmnt = ?, LoanOutAmnt = 0"),
                         {row.advance});
            if (batch) {
                EXPECT_TRUE(Batch().Complete()) << label;
            } else {
                frmTeachersPay &payWindow = OpenWindow();
                ShowPay(payWindow);
                payWindow.cmdCompute_Click();
            }
            ASSERT_EQ(PayCount(), 3) << label << answers.Transcript().toStdString();
            // The loan never changes the net. The total's net is kTwoDepartmentsNet in every case.
            EXPECT_EQ(db().Scalar(QStringLiteral("SELECT PayTotalAmnt FROM TeachersPay WHERE "
                                                 "PaySchools_ID = 0"))
                          .toDouble(),
                      kTwoDepartmentsNet)
                << label;
            // For example, an advance of 2300 is capped at the total's net of 2115.61. That leaves
            // a balance of 2300 − 2115.61 = 184.39.
            EXPECT_EQ(TotalRepayment(), row.repaid) << label;
            EXPECT_EQ(RepaymentRows(), 1) << label;
            // The balance is compared within a tolerance because the subtraction is done in
            // doubles.
            EXPECT_NEAR(LoanBalance(), row.advance - row.repaid, 0.001) << label;
            // No row, department or total, repays more than its own net.
            EXPECT_EQ(PayCount(QStringLiteral("PayLoanAmnt > PayTotalAmnt")), 0) << label;
            // Every mismatch line becomes its own failure, tagged with the run's label.
            for (const QString &line : StoredPayMismatches(db()))
                ADD_FAILURE() << label << ": " << line.toStdString();
            for (const QString &line : DepartmentTotalMismatches(db()))
                ADD_FAILURE() << label << ": " << line.toStdString();
        }
}

// --- A sent total stands or falls with its department's correction --------------------------

TEST_F(PayDepartments, ACorrectionWhoseTotalCannotBeStoredKeepsTheSentTotal)
{
    AddDepartments(2);
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    payWindow.cmdCompute_Click();
    ASSERT_EQ(PayCount(), 3);
    // Marks the total with both sent flags; the departments stay unflagged.
    db().Execute(QStringLiteral("UPDATE TeachersPay SET PayIsSendToBNK = -1, PayIsSendToFMY = -1 "
                                "WHERE PaySchools_ID = 0"));
    // Snapshot of every row's id and repayment, compared after the failed save.
    const QString before = db().Scalar(QStringLiteral("SELECT GROUP_CONCAT(PayId || ':' || "
                                                      "PayLoanAmnt) FROM TeachersPay"))
                               .toString();
    ShowPay(payWindow);
    ChooseColumn(payWindow, 2);
    answers.Clear();
    answers.Drive(TypeCode(fixtures::kSupervisorCode));
    payWindow.cmdEdit_Click();
    ASSERT_EQ(payWindow.Mode(), paywindow::kEditMode) << answers.Transcript().toStdString();
    // The total's write fails after the department's, as a file held elsewhere would make it.
    db().Execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.TeachersPay "
                                "WHEN NEW.PaySchools_ID = 0 BEGIN SELECT RAISE(ABORT, "
                                "'injected'); END"));
    answers.Clear();
    payWindow.cmdSave_Click();
    // The trigger is dropped right after the save, so the queries and writes that follow run
    // normally.
    db().Execute(QStringLiteral("DROP TRIGGER temp.refuse"));
    // The failure is reported in a critical message.
    ASSERT_FALSE(answers.messages().empty());
    EXPECT_EQ(answers.messages().front().icon, shell::MessageIcon::Critical);
    // The sent total is still there, with both flags set.
    EXPECT_EQ(PayCount(QStringLiteral("PaySchools_ID = 0 AND PayIsSendToBNK <> 0 AND "
                                      "PayIsSendToFMY <> 0")),
              1);
    // The ids and repayments match the snapshot, so the failed save left the stored pays as they
    // were.
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT GROUP_CONCAT(PayId || ':' || PayLoanAmnt) FROM "
                                         "TeachersPay"))
                  .toString(),
              before);
    ExpectOneRepaymentOnTheTotal(300);
}

// --- Commands act only in their modes -------------------------------------------------------

TEST_F(PayDepartments, ACommandCalledOutsideItsModeDoesNothing)
{
    AddDepartments(2);
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    payWindow.cmdCompute_Click();
    ASSERT_EQ(PayCount(), 3);
    // Lists the stored PayIds, so any write, deletion or new row changes the result.
    const auto stored = [this] {
        return db()
            .Scalar(QStringLiteral("SELECT GROUP_CONCAT(PayId) FROM TeachersPay"))
            .toString();
    };
    const QString before = stored();
    struct Case {
        const char *call;
        int column; // the stored column shown
        paywindow::PayMode mode;
        std::function<void()> command;
    };
    // Each command is issued in a view where it does not apply: Save and Delete on a stored
    // department, Compute and Cancel on the stored total.
    const std::vector<Case> cases{
        {"save on a stored department", 1, paywindow::kDepartmentMode,
         [&] { payWindow.cmdSave_Click(); }},
        {"compute on the stored total", 0, paywindow::kDepartmentTotalMode,
         [&] { payWindow.cmdCompute_Click(); }},
        {"cancel on the stored total", 0, paywindow::kDepartmentTotalMode,
         [&] { payWindow.cmdCancel_Click(); }},
        {"delete on a stored department", 2, paywindow::kDepartmentMode,
         [&] { payWindow.cmdDelete_Click(); }},
    };
    for (const Case &row : cases) {
        ShowPay(payWindow);
        ChooseColumn(payWindow, row.column);
        ASSERT_EQ(payWindow.Mode(), row.mode) << row.call;
        answers.Clear();
        // Yes is queued so that a confirmation, if one were asked, would be accepted. An unchanged
        // result then cannot come from a declined prompt.
        answers.Answer(shell::Answer::Yes);
        row.command();
        // The mode, the stored rows and the message list are all unchanged: the command did
        // nothing and said nothing.
        EXPECT_EQ(payWindow.Mode(), row.mode) << row.call;
        EXPECT_EQ(stored(), before) << row.call;
        EXPECT_TRUE(answers.messages().empty()) << row.call << answers.Transcript().toStdString();
    }
    ExpectOneRepaymentOnTheTotal(300);
}

// --- Inputs ---------------------------------------------------------------------------------

TEST_F(PayDepartments, NumberInputsHoldTheirRanges)
{
    // Out-of-range values for inputs that Compute checks. Each case opens a fresh window on a new
    // pay.
    const struct {
        const char *input;
        double value;
        const char *text;
    } cases[] = {
        {"mhIKADays", 45,
         "Το πεδίο «Ασφ. Ημερομίσθια» δέχεται τιμές από 0 έως 31. Παρακαλώ διορθώστε."},
        {"mhIKADays", -1,
         "Το πεδίο «Ασφ. Ημερομίσθια» δέχεται τιμές από 0 έως 31. Παρακαλώ διορθώστε."},
        {"mhWeeklyHours", 301,
         "Το πεδίο «Ωρες Απασχόλησης» δέχεται τιμές από 0 έως 300. Παρακαλώ διορθώστε."},
        {"mhLoanAmnt", -1000000,
         "Το πεδίο «(-) Δάνεια/Προκαταβολές» δέχεται τιμές από -999.999 έως 9.999.999. "
         "Παρακαλώ διορθώστε."},
    };
    for (const auto &c : cases) {
        frmTeachersPay &payWindow = OpenWindow();
        ShowPay(payWindow);
        ASSERT_EQ(payWindow.Mode(), paywindow::kNewPayMode);
        // SetValue places the value without typing, so the range is enforced by Compute rather
        // than by leaving the field.
        Find<shell::NumberInput>(QString::fromLatin1(c.input))->SetValue(c.value);
        answers.Clear();
        payWindow.cmdCompute_Click();
        // Nothing is stored, and exactly one warning quoting the field's range is shown.
        EXPECT_EQ(PayCount(), 0) << c.input;
        ASSERT_EQ(answers.messages().size(), 1u) << c.input;
        EXPECT_EQ(answers.messages()[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(answers.messages()[0].icon, shell::MessageIcon::Warning);
    }
    const struct {
        const char *input;
        double low, high;
    } ranges[] = {{"mhPayMonth", 1, 12}, {"mhForYear", 0, 2050}, {"mhRemovedIkaDays", 0, 31}};
    for (const auto &r : ranges) {
        // These ranges are read straight from PayInputRange, without going through the window.
        const auto range = paywindow::PayInputRange(QString::fromLatin1(r.input));
        ASSERT_TRUE(range) << r.input;
        EXPECT_EQ(range->low, r.low);
        EXPECT_EQ(range->high, r.high);
    }
    // A field with no range returns an empty result.
    EXPECT_FALSE(paywindow::PayInputRange(QStringLiteral("mhFinalAmnt")));
}

TEST_F(PayDepartments, ANumberLeftOutsideItsRangeGoesBack)
{
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    ASSERT_EQ(payWindow.Mode(), paywindow::kNewPayMode);
    auto *days = Find<shell::NumberInput>(QStringLiteral("mhIKADays"));
    answers.Clear();
    // Typing 45 over the field and leaving it triggers the range check at once.
    TypeOver(days, 45);
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    EXPECT_EQ(answers.messages()[0].text,
              QStringLiteral("Το πεδίο «Ασφ. Ημερομίσθια» δέχεται τιμές από 0 έως 31. Παρακαλώ "
                             "διορθώστε."));
    // The field goes back to 25, and the pay state holds 25 too, so the rejected 45 never reached
    // it.
    EXPECT_EQ(days->Value(), 25);
    EXPECT_EQ(payWindow.State().PayIkaDays, 25);
}

TEST_F(PayDepartments, StoredLeaveDaysShowTickedAndStayAfterOk)
{
    SetPeriod(34, QDate(2024, 7, 31), QStringLiteral("Άδεια Ληφθείσα"));
    const long long payId =
        deductiontest::AddStoredPay(fixture, {fixture.contract, 34, 7, 2024, 500});
    // The stored pay gets an absence from the 1st to the 3rd of the month, with a type from the
    // category the query names.
    db().Execute(QStringLiteral("UPDATE TeachersPay SET PayIkaDays = 2, PayAbsentStartDate = "
                                "'2024-07-01', PayAbsentEndDate = '2024-07-03', PayWTOTypeId = "
                                "(SELECT MIN(Id) FROM WTOTypes WHERE Category = 'Αδειών')"));
    // Only the 2nd and the 3rd are stored as taken days.
    for (const char *day : {"2024-07-02", "2024-07-03"})
        db().Execute(QStringLiteral("INSERT INTO TeachersPayDates (PayId, AbsentDate) VALUES (?, "
                                    "?)"),
                     {payId, QString::fromLatin1(day)});
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    ASSERT_EQ(payWindow.Mode(), paywindow::kStoredMode) << answers.Transcript().toStdString();
    auto *days = Find<QListWidget>(QStringLiteral("lstHolidays"));
    // The list holds every day of the absence range. Only the days stored in TeachersPayDates show
    // as selected.
    ASSERT_EQ(days->count(), 3);
    EXPECT_FALSE(days->item(0)->isSelected());
    EXPECT_TRUE(days->item(1)->isSelected());
    EXPECT_TRUE(days->item(2)->isSelected());
    payWindow.cmdEdit_Click();
    ASSERT_EQ(payWindow.Mode(), paywindow::kEditMode);
    // Opening the day picker and pressing OK without changes keeps both days, and the label counts
    // 2.
    payWindow.picHolidays_Click();
    payWindow.cmdOKHolidays_Click();
    EXPECT_EQ(Find<QLabel>(QStringLiteral("lbHolidayDays"))->text(), QStringLiteral("[2]"));
    payWindow.cmdSave_Click();
    // After the save, exactly the same two days are stored; the subquery sorts them before they
    // are joined.
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT GROUP_CONCAT(AbsentDate) FROM (SELECT "
                                         "AbsentDate FROM TeachersPayDates ORDER BY 1)"))
                  .toString(),
              QStringLiteral("2024-07-02,2024-07-03"))
        << answers.Transcript().toStdString();
}

// --- The batch's commands -------------------------------------------------------------------

TEST_F(PayDepartments, TheListCommandsAndTheCloseWaitForTheBatch)
{
    // A second employee is added, so the batch has two pays to store.
    AddEmployeeLikeTheFirst(1);
    frmTeachersPay &payWindow = OpenWindow();
    ASSERT_TRUE(payWindow.Panel().ContinueSelect());
    int seen = 0;
    // The callback runs during the batch. Each time, the list commands and Exit must be disabled,
    // Stop must be enabled, and close() must be refused.
    payWindow.batchProgressed = [&](int) {
        ++seen;
        EXPECT_FALSE(Find<QPushButton>(QStringLiteral("cmdContinue"))->isEnabled());
        EXPECT_FALSE(Find<QPushButton>(QStringLiteral("cmdExit"))->isEnabled());
        EXPECT_FALSE(Find<QPushButton>(QStringLiteral("cmdBatchCompute"))->isEnabled());
        EXPECT_TRUE(Find<QPushButton>(QStringLiteral("cmdStopBatch"))->isEnabled());
        EXPECT_FALSE(payWindow.close());
    };
    answers.Clear();
    answers.Answer(shell::Answer::Yes);
    payWindow.cmdBatchCompute_Click();
    // The callback runs once per employee, two times in all.
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(PayCount(), 2);
    EXPECT_TRUE(Find<QPushButton>(QStringLiteral("cmdContinue"))->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(QStringLiteral("cmdExit"))->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(QStringLiteral("cmdBatchCompute"))->isEnabled());
}

TEST_F(PayDepartments, ALockedDatabaseStopsTheBatchWithTheBusyWarning)
{
    // Two departments and two employees: a full month stores 2 × (2 departments + 1 total) = 6
    // pays.
    AddDepartments(2);
    AddEmployeeLikeTheFirst(1);
    frmTeachersPay &payWindow = OpenWindow();
    ASSERT_TRUE(payWindow.Panel().ContinueSelect());
    // Another workstation holds the file; this one waits no time for it.
    auto other = std::make_unique<HeldElsewhere>(fixture.folder.databasePath(),
                                                 QStringLiteral("BEGIN IMMEDIATE"));
    // With a busy timeout of 0, the first write fails at once instead of waiting for the other
    // connection.
    db().SetBusyTimeout(0);
    answers.Clear();
    answers.Answer(shell::Answer::Yes);
    payWindow.cmdBatchCompute_Click();
    // The other connection is released before the checks, so the second run can write.
    other.reset();
    ASSERT_GE(answers.messages().size(), 3u) << answers.Transcript().toStdString();
    // The message before last is the busy warning. The last one is the batch's summary, which
    // reports the stop on error and a stored count of 0.
    const shell::Message &box = answers.messages()[answers.messages().size() - 2];
    EXPECT_EQ(box.icon, shell::MessageIcon::Warning);
    EXPECT_EQ(box.text, fixtures::BusyText());
    const QString closing = answers.messages().back().text;
    EXPECT_TRUE(closing.contains(QStringLiteral("σταμάτησε λόγω λάθους"))) << closing.toStdString();
    EXPECT_TRUE(closing.contains(QStringLiteral("Αποθηκεύτηκαν: 0"))) << closing.toStdString();
    EXPECT_EQ(PayCount(), 0);
    EXPECT_TRUE(Find<QPushButton>(QStringLiteral("cmdBatchCompute"))->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(QStringLiteral("cmdContinue"))->isEnabled());

    // The commands work again: a second run stores the month.
    db().SetBusyTimeout(5000);
    answers.Clear();
    answers.Answer(shell::Answer::Yes);
    payWindow.cmdBatchCompute_Click();
    EXPECT_EQ(PayCount(), 6) << answers.Transcript().toStdString();
}

TEST_F(PayDepartments, AFailingDepartmentLeavesNoneOfItsContractsPays)
{
    AddDepartments(3);
    AddEmployeeLikeTheFirst(1);
    // The second contract's total cannot be written.
    db().Execute(
        QStringLiteral(
            "CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.TeachersPay WHEN "
            "NEW.PayTeacherRelationId <> ? AND NEW.PaySchools_ID = 0 BEGIN SELECT RAISE(ABORT, "
            "'injected'); END")
            .replace(QStringLiteral("?"), QString::number(fixture.contract)));
    const paywindow::BatchResult result = Batch();
    EXPECT_FALSE(result.Complete());
    // One contract fails and the first contract's four pays stay stored. None of the second
    // contract's pays remain, not even the departments written before its total.
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(result.stored, 4);
    EXPECT_EQ(PayCount(), 4);
    EXPECT_EQ(PayCount(QStringLiteral("PayTeacherRelationId <> %1").arg(fixture.contract)), 0);
    // The summary for an incomplete result lacks the word the success summary uses.
    EXPECT_FALSE(paywindow::BatchResultText(QStringLiteral("Μάιος"), 2024, result)
                     .contains(QStringLiteral("επιτυχώς")));
    db().Execute(QStringLiteral("DROP TRIGGER temp.refuse"));
    // Once the trigger is dropped, the rerun stores only the second contract's four pays, making
    // eight in all.
    const paywindow::BatchResult rerun = Batch();
    EXPECT_TRUE(rerun.Complete());
    EXPECT_EQ(rerun.stored, 4);
    EXPECT_EQ(PayCount(), 8);
}

} // namespace
