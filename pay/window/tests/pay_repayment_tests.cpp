// No stored pay repays more than its net, whichever path of the pay window stores it: the
// repayment is offered again where the net moves under a deduction or a typed tax, a save that
// would repay more than the net is refused with the clerk's amount kept, and the ledger owes the
// advance less what the pays withheld.
#include "pay_window_fixture.h"

#include "common/money.h"
#include "pay/window/pay_store.h"
#include "platform/locale/regional.h"
#include "shell/controls/locale_inputs.h"
#include "testing/stored_pay_sums.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <string>

namespace {

using paywindow::frmTeachersPay;

// Where a path begins: a new unstored pay; a correction of a stored pay (Stored); the same with
// the total row marked sent, so editing asks for the supervisor code (StoredSent); a correction of
// one department's column (Department, DepartmentSent); or the batch instead of the window
// (Batch).
enum class Start { NewPay, Stored, StoredSent, Department, DepartmentSent, Batch };
// What is changed before saving: the tax typed 400 higher, the first earning set to 100, the first
// deduction line raised by 400, or the repayment typed 100 above the net. Only EarningLowered and
// RepaymentTyped are expected to leave the repayment above the net.
enum class Edit { None, TaxTyped, EarningLowered, DeductionRaised, RepaymentTyped };

struct Path {
    const char *name;
    Start start;
    Edit edit;
};

// Runs one path at one advance and then checks the stored pays and the ledger against each other.
class PayRepayment : public PayWindowTest {
protected:
    // Pay-linked loan rows are deleted before the pays. The ledger is then reset to owe the whole
    // advance with nothing repaid, so every run starts from the same state whatever the previous
    // run stored.
    void SetAdvance(double advance)
    {
        db().Execute(QStringLiteral("DELETE FROM TeachersLoans WHERE LoanPayId IS NOT NULL"));
        db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
        db().Execute(QStringLiteral("UPDATE TeachersLoans SET LoanInAmnt = ?, LoanOutAmnt = 0"),
                     {advance});
    }
    shell::NumberInput *Input(const char *name)
    {
        return Find<shell::NumberInput>(QString::fromLatin1(name));
    }
    // An input with no value reads as -1.
    double Shown(const char *name) { return Input(name)->Value().value_or(-1); }
    // The clerk types `value` into the input and leaves it.
    void Type(const char *name, double value) { TypeOver(Input(name), value); }
    // The grid cell is written as regional two-decimal text. RunPosted then lets the window handle
    // the changed cell before the test reads its state.
    void SetCell(const char *grid, int row, int column, double value)
    {
        auto *model = qobject_cast<QStandardItemModel *>(
            Find<QTableView>(QString::fromLatin1(grid))->model());
        model->item(row, column)->setText(regional::FormatNumber(value, QStringLiteral("0.00")));
        RunPosted();
    }
    // Setting the combo index is followed by a direct call to the window's handler, so the chosen
    // column is shown before the edit.
    void ChooseColumn(frmTeachersPay &payWindow, int index)
    {
        Find<QComboBox>(QStringLiteral("cmbSchools"))->setCurrentIndex(index);
        payWindow.SchoolSelected();
    }
    // Only rows of column 0 are summed, so a pay split into departments counts its repayment once.
    // TOTAL yields 0 when there are no rows.
    double Withheld()
    {
        return db()
            .Scalar(QStringLiteral("SELECT TOTAL(PayLoanAmnt) FROM TeachersPay WHERE "
                                   "PaySchools_ID = 0"))
            .toDouble();
    }
    // Every pay row as id:repayment:net in one string. Equal strings before and after a refused
    // save show that nothing was stored or changed.
    QString Stored()
    {
        return db()
            .Scalar(QStringLiteral("SELECT GROUP_CONCAT(PayId || ':' || PayLoanAmnt || ':' || "
                                   "PayTotalAmnt) FROM TeachersPay"))
            .toString();
    }

    void Run(const Path &path, double advance);
    void Save(frmTeachersPay &payWindow, const Path &path);
};

// True for the four stored starts. These edit through cmdEdit and save through cmdSave, while a
// new pay and the batch use cmdCompute.
bool Correction(Start start)
{
    return start != Start::NewPay && start != Start::Batch;
}

void PayRepayment::Save(frmTeachersPay &payWindow, const Path &path)
{
    if (!Correction(path.start)) {
        payWindow.cmdCompute_Click();
        return;
    }
    payWindow.cmdSave_Click();
    // A department's unsent total went with the correction; it is stored again from the
    // departments.
    if (path.start == Start::Department && payWindow.Mode() == paywindow::kNewPayMode)
        payWindow.cmdCompute_Click();
}

// The label is the path name and the whole advance, e.g. "batch 1500", and it tags every failure
// of the run.
void PayRepayment::Run(const Path &path, double advance)
{
    const std::string label = std::string(path.name) + " " + std::to_string(int(advance));
    SetAdvance(advance);
    answers.Clear();
    if (path.start == Start::Batch) {
        // The batch path checks only that the batch completed, then goes straight to the stored
        // checks.
        EXPECT_TRUE(Batch().Complete()) << label;
    } else {
        frmTeachersPay &payWindow = OpenWindow();
        ShowPay(payWindow);
        const bool departments =
            path.start == Start::Department || path.start == Start::DepartmentSent;
        // A correction first stores the pay: three rows with two departments (two departments and
        // the total), otherwise one.
        if (Correction(path.start)) {
            payWindow.cmdCompute_Click();
            ASSERT_EQ(PayCount(), departments ? 3 : 1)
                << label << answers.Transcript().toStdString();
            if (path.start == Start::StoredSent || path.start == Start::DepartmentSent)
                db().Execute(QStringLiteral("UPDATE TeachersPay SET PayIsSendToBNK = -1 WHERE "
                                            "PaySchools_ID = 0"));
            ShowPay(payWindow);
            if (departments)
                ChooseColumn(payWindow, 1);
            answers.Clear();
            // The sent paths answer the supervisor code prompt that editing a sent pay raises.
            if (path.start == Start::StoredSent || path.start == Start::DepartmentSent)
                answers.Drive(TypeCode(fixtures::kSupervisorCode));
            payWindow.cmdEdit_Click();
            ASSERT_EQ(payWindow.Mode(), paywindow::kEditMode)
                << label << answers.Transcript().toStdString();
        }
        // A reference, so every later read, including net, sees the state after the edit's
        // recompute.
        const pay::PayState &state = payWindow.State();
        switch (path.edit) {
        case Edit::None:
            break;
        case Edit::TaxTyped:
            Type("mhFMYAmnt", ComputeDouble(state.PayFMYAmnt, QStringLiteral("+"), 400));
            break;
        case Edit::EarningLowered:
            SetCell("tdbgPayAnalyze", 0, 2, 100);
            break;
        case Edit::RepaymentTyped:
            Type("mhLoanAmnt", ComputeDouble(state.PayTotalAmnt, QStringLiteral("+"), 100));
            break;
        case Edit::DeductionRaised:
            SetCell(
                "tdbgPayOutAnalyze", 0, 1,
                ComputeDouble(state.DeductionLineTable[0].EmployeeAmnt, QStringLiteral("+"), 400));
            break;
        }
        const double net = state.PayTotalAmnt;
        EXPECT_EQ(Shown("mhTotalAmnt"), net) << label;
        // The first save must warn with the exact above-net text, keep the typed repayment, stay
        // in its mode and store nothing. The repayment is then typed down to the net so the second
        // save can store.
        if (path.edit == Edit::EarningLowered || path.edit == Edit::RepaymentTyped) {
            // The repayment is above the net: the save says so and keeps it.
            const double loan = Shown("mhLoanAmnt");
            ASSERT_GT(loan, net) << label;
            const QString before = Stored();
            answers.Clear();
            Save(payWindow, path);
            ASSERT_FALSE(answers.messages().empty()) << label;
            EXPECT_EQ(answers.messages().back().icon, shell::MessageIcon::Warning) << label;
            EXPECT_EQ(answers.messages().back().text, paywindow::RepaymentAboveNetText(loan, net))
                << label;
            EXPECT_EQ(Shown("mhLoanAmnt"), loan) << label;
            EXPECT_EQ(payWindow.Mode(),
                      Correction(path.start) ? paywindow::kEditMode : paywindow::kNewPayMode)
                << label;
            EXPECT_EQ(Stored(), before) << label;
            Type("mhLoanAmnt", net);
        } else if (path.start != Start::Department && path.start != Start::DepartmentSent) {
            // Offered again: the balance (its own repayment given back), at most the net.
            EXPECT_EQ(state.PayLoanAmnt, std::min(advance, net)) << label;
        }
        // These hold on every window path, edited or not.
        EXPECT_LE(state.PayLoanAmnt, net) << label;
        EXPECT_EQ(Shown("mhLoanAmnt"), state.PayLoanAmnt) << label;
        EXPECT_EQ(Shown("mhFinalAmnt"), paywindow::ShownPayable(state, context.CurrentPayTermId))
            << label;
        answers.Clear();
        // Whatever the path, exactly one column-0 row must remain after the save.
        Save(payWindow, path);
        EXPECT_EQ(PayCount(QStringLiteral("PaySchools_ID = 0")), 1)
            << label << answers.Transcript().toStdString();
        // Dropping the window lets the next run open a fresh one.
        window.reset();
    }
    EXPECT_GE(PayCount(), 1) << label;
    // No stored row may repay a positive amount above its net.
    EXPECT_EQ(PayCount(QStringLiteral("PayLoanAmnt > 0 AND PayLoanAmnt > PayTotalAmnt")), 0)
        << label;
    EXPECT_GT(Withheld(), 0) << label;
    // The ledger owes the advance less what the stored pays withheld, e.g. a 1500 advance with
    // 1200 withheld leaves 300.
    EXPECT_NEAR(LoanBalance(), advance - Withheld(), 0.001) << label;
    // Each mismatch line is reported as its own failure, so one run can report several.
    for (const QString &line : StoredPayMismatches(db()))
        ADD_FAILURE() << label << ": " << line.toStdString();
    for (const QString &line : DepartmentTotalMismatches(db()))
        ADD_FAILURE() << label << ": " << line.toStdString();
}

// Every path is run at each of these three advances.
const double kAdvances[] = {300, 1500, 5000};

TEST_F(PayRepayment, EveryPathStoresARepaymentWithinTheNet)
{
    const Path paths[] = {
        {"new pay", Start::NewPay, Edit::None},
        {"new pay, tax typed", Start::NewPay, Edit::TaxTyped},
        {"new pay, earning lowered", Start::NewPay, Edit::EarningLowered},
        {"new pay, deduction raised", Start::NewPay, Edit::DeductionRaised},
        {"new pay, repayment typed above the net", Start::NewPay, Edit::RepaymentTyped},
        {"correction, deduction raised", Start::Stored, Edit::DeductionRaised},
        {"correction, earning lowered", Start::Stored, Edit::EarningLowered},
        {"sent correction, tax typed", Start::StoredSent, Edit::TaxTyped},
        {"sent correction, earning lowered", Start::StoredSent, Edit::EarningLowered},
        {"sent correction, repayment typed above the net", Start::StoredSent, Edit::RepaymentTyped},
        {"batch", Start::Batch, Edit::None},
    };
    for (const Path &path : paths)
        for (const double advance : kAdvances)
            Run(path, advance);
}

TEST_F(PayRepayment, EveryDepartmentPathStoresARepaymentWithinTheNet)
{
    // Two departments are added before any run, so every path here stores a split pay.
    AddDepartments(2);
    const Path paths[] = {
        {"department correction, deduction raised", Start::Department, Edit::DeductionRaised},
        {"department correction, earning lowered", Start::Department, Edit::EarningLowered},
        {"sent department correction, tax typed", Start::DepartmentSent, Edit::TaxTyped},
        {"sent department correction, earning lowered", Start::DepartmentSent,
         Edit::EarningLowered},
        {"department batch", Start::Batch, Edit::None},
    };
    for (const Path &path : paths)
        for (const double advance : kAdvances)
            Run(path, advance);
}

// The window's and the batch's stores refuse a repayment above the net, whoever asks.
TEST_F(PayRepayment, TheStoreRefusesARepaymentAboveTheNet)
{
    // Equal amounts pass and one cent above the net is refused. A zero or negative repayment
    // passes even on a negative net, while any positive one above it (0.01 on -40) is refused.
    const struct {
        double loan;
        double net;
        bool refused;
    } cases[] = {{1257.66, 1257.66, false}, {1257.67, 1257.66, true}, {0, -40, false},
                 {-10, 0, false},           {0.01, -40, true},        {300, 79.10, true}};
    for (const auto &c : cases) {
        paywindow::PayRecord record;
        record.loanAmnt = c.loan;
        record.totalAmnt = c.net;
        // The check and the throwing store must agree case by case. The refusal carries the same
        // text the window shows.
        EXPECT_EQ(paywindow::RepaymentWithinNet(c.loan, c.net), !c.refused) << c.loan;
        try {
            paywindow::RefuseRepaymentAboveNet(record);
            EXPECT_FALSE(c.refused) << c.loan << " on " << c.net;
        } catch (const paywindow::PayRefused &refused) {
            EXPECT_TRUE(c.refused) << c.loan << " on " << c.net;
            EXPECT_EQ(refused.text(), paywindow::RepaymentAboveNetText(c.loan, c.net));
        }
    }
    // Amounts appear in regional form, 1257.66 as 1.257,66, and the two sentences are joined by CR
    // LF.
    EXPECT_EQ(paywindow::RepaymentAboveNetText(1257.66, 79.10),
              QStringLiteral("Το ποσό Δάνεια/Προκαταβολές (1.257,66) είναι μεγαλύτερο από τον "
                             "Τελικό Μισθό (79,10).\r\nΠαρακαλώ διορθώστε το ποσό "
                             "Δάνεια/Προκαταβολές."));
}

} // namespace
