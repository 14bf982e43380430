// No stored pay repays more than its net, whichever path of the pay window stores it: the
// repayment is offered again where the net moves under a deduction or a typed tax, a save that
// would repay more than the net is refused with the clerk's amount kept, and the ledger owes the
// advance less what the pays withheld.
#include "pay_window_fixture.h"

#include "common/app_error.h"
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

enum class Start { NewPay, Stored, StoredSent, Department, DepartmentSent, Batch };
enum class Edit { None, TaxTyped, EarningLowered, DeductionRaised };

struct Path {
    const char *name;
    Start start;
    Edit edit;
};

class PayRepayment : public PayWindowTest {
protected:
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
    double Shown(const char *name) { return Input(name)->Value().value_or(-1); }
    // The clerk types `value` into the input and leaves it.
    void Type(const char *name, double value)
    {
        shell::NumberInput *input = Input(name);
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(input, &in);
        input->SetValue(value);
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(input, &out);
        RunPosted();
    }
    void SetCell(const char *grid, int row, int column, double value)
    {
        auto *model = qobject_cast<QStandardItemModel *>(
            Find<QTableView>(QString::fromLatin1(grid))->model());
        model->item(row, column)->setText(regional::FormatNumber(value, QStringLiteral("0.00")));
        RunPosted();
    }
    void ChooseColumn(frmTeachersPay &payWindow, int index)
    {
        Find<QComboBox>(QStringLiteral("cmbSchools"))->setCurrentIndex(index);
        payWindow.SchoolSelected();
    }
    double Withheld()
    {
        return db()
            .Scalar(QStringLiteral("SELECT TOTAL(PayLoanAmnt) FROM TeachersPay WHERE "
                                   "PaySchools_ID = 0"))
            .toDouble();
    }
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

void PayRepayment::Run(const Path &path, double advance)
{
    const std::string label = std::string(path.name) + " " + std::to_string(int(advance));
    SetAdvance(advance);
    answers.Clear();
    if (path.start == Start::Batch) {
        EXPECT_TRUE(Batch().Complete()) << label;
    } else {
        frmTeachersPay &payWindow = OpenWindow();
        ShowPay(payWindow);
        const bool departments =
            path.start == Start::Department || path.start == Start::DepartmentSent;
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
            if (path.start == Start::StoredSent || path.start == Start::DepartmentSent)
                answers.Drive(TypeCode(fixtures::kSupervisorCode));
            payWindow.cmdEdit_Click();
            ASSERT_EQ(payWindow.Mode(), paywindow::kEditMode)
                << label << answers.Transcript().toStdString();
        }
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
        case Edit::DeductionRaised:
            SetCell(
                "tdbgPayOutAnalyze", 0, 1,
                ComputeDouble(state.DeductionLineTable[0].EmployeeAmnt, QStringLiteral("+"), 400));
            break;
        }
        const double net = state.PayTotalAmnt;
        EXPECT_EQ(Shown("mhTotalAmnt"), net) << label;
        if (path.edit == Edit::EarningLowered) {
            // The repayment stays above the lowered net: the save says so and keeps it.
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
        EXPECT_LE(state.PayLoanAmnt, net) << label;
        EXPECT_EQ(Shown("mhLoanAmnt"), state.PayLoanAmnt) << label;
        EXPECT_EQ(Shown("mhFinalAmnt"), paywindow::ShownPayable(state, context.CurrentPayTermId))
            << label;
        answers.Clear();
        Save(payWindow, path);
        EXPECT_EQ(PayCount(QStringLiteral("PaySchools_ID = 0")), 1)
            << label << answers.Transcript().toStdString();
        window.reset();
    }
    EXPECT_GE(PayCount(), 1) << label;
    EXPECT_EQ(PayCount(QStringLiteral("PayLoanAmnt > 0 AND PayLoanAmnt > PayTotalAmnt")), 0)
        << label;
    EXPECT_GT(Withheld(), 0) << label;
    EXPECT_NEAR(LoanBalance(), advance - Withheld(), 0.001) << label;
    for (const QString &line : StoredPayMismatches(db()))
        ADD_FAILURE() << label << ": " << line.toStdString();
    for (const QString &line : DepartmentTotalMismatches(db()))
        ADD_FAILURE() << label << ": " << line.toStdString();
}

const double kAdvances[] = {300, 1500, 5000};

TEST_F(PayRepayment, EveryPathStoresARepaymentWithinTheNet)
{
    const Path paths[] = {
        {"new pay", Start::NewPay, Edit::None},
        {"new pay, tax typed", Start::NewPay, Edit::TaxTyped},
        {"new pay, earning lowered", Start::NewPay, Edit::EarningLowered},
        {"new pay, deduction raised", Start::NewPay, Edit::DeductionRaised},
        {"correction, deduction raised", Start::Stored, Edit::DeductionRaised},
        {"correction, earning lowered", Start::Stored, Edit::EarningLowered},
        {"sent correction, tax typed", Start::StoredSent, Edit::TaxTyped},
        {"sent correction, earning lowered", Start::StoredSent, Edit::EarningLowered},
        {"batch", Start::Batch, Edit::None},
    };
    for (const Path &path : paths)
        for (const double advance : kAdvances)
            Run(path, advance);
}

TEST_F(PayRepayment, EveryDepartmentPathStoresARepaymentWithinTheNet)
{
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

// The store itself refuses a repayment above the net, whoever asks: nothing of the pay is
// written and the ledger stays.
TEST_F(PayRepayment, TheStoreRefusesARepaymentAboveTheNet)
{
    frmTeachersPay &payWindow = OpenWindow();
    ShowPay(payWindow);
    const pay::PayState &state = payWindow.State();
    paywindow::SaveRequest request;
    request.record = paywindow::RecordFromState(state, context.CurrentPayTermId, context.WorkDate);
    request.period = {context.CurrentPayTermId, context.WorkDate.year(), context.WorkDate.month()};
    request.workDate = context.WorkDate;
    request.payTermName = context.CurrentPayTermName;
    request.companyId = context.CurrentCompanyId;
    const double net = request.record.totalAmnt;
    for (const double loan : {ComputeDouble(net, QStringLiteral("+"), 0.01), net + 1000}) {
        request.record.loanAmnt = loan;
        try {
            paywindow::SaveTeachersPay(db(), request);
            ADD_FAILURE() << "stored a repayment of " << loan << " on a net of " << net;
        } catch (const AppError &error) {
            EXPECT_EQ(error.description(), paywindow::RepaymentAboveNetText(loan, net));
        }
        EXPECT_EQ(PayCount(), 0);
        EXPECT_EQ(LoanBalance(), 300);
    }
    EXPECT_TRUE(paywindow::RepaymentWithinNet(net, net));
    EXPECT_TRUE(paywindow::RepaymentWithinNet(0, -40));
    EXPECT_FALSE(paywindow::RepaymentWithinNet(0.01, -40));
}

} // namespace
