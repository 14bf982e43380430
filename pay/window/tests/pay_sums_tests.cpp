// A pay that adds up as its totals are computed (every amount to cents first) is stored, whatever
// decimals its lines carry: typed into a cell, put there by a contract type's lump sum, or stored
// so by an earlier version and corrected now. A pay the writer refuses keeps the clerk's card and
// names the employee and the contract.
#include "pay_window_fixture.h"

#include "shell/controls/locale_inputs.h"
#include "testing/stored_pay_sums.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace {

using paywindow::frmTeachersPay;

class PayLinesToCents : public PayWindowTest {
protected:
    std::int64_t Rule(const QString &code)
    {
        return db()
            .Scalar(QStringLiteral("SELECT r.ID FROM RelationsPayOut r JOIN SystemPayOut s ON "
                                   "s.ID = r.SystemPayOut_ID WHERE s.Code = ?"),
                    {code})
            .toInt();
    }
    // The contributions rule of the fixture: 13,87% of the earnings.
    std::int64_t ContributionsRule() { return Rule(QStringLiteral("F01")); }
    // A lump sum on every pay of a rule, kept as it was typed.
    void SetLumpSum(const QString &code, double amount)
    {
        db().Execute(QStringLiteral("UPDATE RelationsPayOut SET ClientAmnt = ? WHERE ID = ?"),
                     {amount, static_cast<long long>(Rule(code))});
    }
    // The row of the contributions line in the deduction grid.
    int ContributionsRow(frmTeachersPay &payWindow)
    {
        const pay::PayState &state = payWindow.State();
        for (int row = 0; row < pay::kDeductionLines; ++row)
            if (state.DeductionLineTable[std::size_t(row)].RelationsPayOutId == ContributionsRule())
                return row;
        ADD_FAILURE() << "no contributions line";
        return 0;
    }
    void TypeIntoCell(int row, int column, const QString &text)
    {
        auto *model = qobject_cast<QStandardItemModel *>(
            Find<QTableView>(QStringLiteral("tdbgPayOutAnalyze"))->model());
        model->item(row, column)->setText(text);
        RunPosted();
    }
    QString ContributionsLine()
    {
        return db()
            .Scalar(QStringLiteral("SELECT ClientPayOutAmnt || ' ' || ClientPayOutExtraAmnt FROM "
                                   "TeachersPayOut WHERE RelationsPayOut_ID = ? ORDER BY ID"),
                    {static_cast<long long>(ContributionsRule())})
            .toString();
    }
    void ClickSave(const char *button)
    {
        QTest::mouseClick(Find<QPushButton>(QLatin1String(button)), Qt::LeftButton);
        RunPosted();
    }
    // The fixture's new pay stored from the card.
    void StoreTheFirstPay()
    {
        OpenUnlockedCard();
        ClickSave("cmdCompute");
        EXPECT_FALSE(Warned()) << answers.Transcript().toStdString();
        window.reset();
    }
    // The stored pay opened, "Διόρθωση", another repayment typed and "Αποθήκευση".
    frmTeachersPay &CorrectTheRepayment(double loan)
    {
        frmTeachersPay &payWindow = OpenWindow();
        payWindow.show();
        ShowPay(payWindow);
        payWindow.cmdEdit_Click();
        EXPECT_EQ(payWindow.Mode(), paywindow::kEditMode) << answers.Transcript().toStdString();
        answers.Clear();
        TypeOver(Find<shell::NumberInput>(QStringLiteral("mhLoanAmnt")), loan);
        payWindow.cmdSave_Click();
        RunPosted();
        return payWindow;
    }
    bool Warned() const
    {
        return std::any_of(answers.messages().begin(), answers.messages().end(),
                           [](const shell::Message &message) {
                               return message.icon != shell::MessageIcon::Question;
                           });
    }
};

// What a cell shows is what the pay holds: an amount typed with a third decimal is taken to cents,
// as the earnings cell takes it.
TEST_F(PayLinesToCents, ADeductionCellTakesTheTypedAmountToCents)
{
    const struct {
        int column;
        const char *typed;
        const char *stored; // employee amount, extra amount
    } cases[] = {{1, "4,015", "4.02 0.0"}, {3, "0,125", "228.86 0.13"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        frmTeachersPay &payWindow = OpenUnlockedCard();
        answers.Clear();
        TypeIntoCell(ContributionsRow(payWindow), c.column, QString::fromLatin1(c.typed));
        ClickSave("cmdCompute");
        EXPECT_FALSE(Warned()) << answers.Transcript().toStdString();
        ASSERT_EQ(PayCount(), 1);
        EXPECT_EQ(ContributionsLine(), QLatin1String(c.stored));
        db().Execute(QStringLiteral("DELETE FROM TeachersLoans WHERE LoanPayId IS NOT NULL"));
        db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
        window.reset();
    }
}

// A contract type whose lump sum was kept with a third decimal puts it on every pay of the rule:
// the window, the batch and a later correction store such pays.
TEST_F(PayLinesToCents, ALumpSumWithAThirdDecimalIsStoredOnEveryPath)
{
    // Union dues beside the contributions, both with the lump sum.
    deductiontest::AddDeductionRule(fixture, {.code = QStringLiteral("F05"), .orderNo = 2}, {s01});
    for (int n = 1; n <= 3; ++n)
        AddEmployeeLikeTheFirst(n);
    // A fifth decimal counts through the four-decimal value: 0,00499 is 0,0050, so 0,01.
    const double lumpSums[] = {0.005, 4.015, 0.125, 0.00499, 2.67495};
    for (const double lumpSum : lumpSums) {
        SCOPED_TRACE(lumpSum);
        SetLumpSum(QStringLiteral("F01"), lumpSum);
        SetLumpSum(QStringLiteral("F05"), lumpSum);

        // The window stores the fixture's pay, the batch every other contract's.
        StoreTheFirstPay();
        const paywindow::BatchResult result = Batch();
        EXPECT_TRUE(result.Complete()) << result.error.toStdString();
        EXPECT_EQ(PayCount(), 4);

        // The fixture's pay corrected: another repayment typed and stored again.
        CorrectTheRepayment(10);
        EXPECT_FALSE(Warned()) << answers.Transcript().toStdString();
        EXPECT_EQ(PayCount(QStringLiteral("PayLoanAmnt = 10")), 1);
        window.reset();
        for (const QString &mismatch : StoredPayMismatches(db()))
            ADD_FAILURE() << mismatch.toStdString();

        db().Execute(QStringLiteral("DELETE FROM TeachersLoans WHERE LoanPayId IS NOT NULL"));
        db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
    }
}

// A pay that does not add up to its lines (stored so by an earlier version) and is corrected
// without its deductions computed again is refused with the card kept, whose employee and
// contract are named; computed again, it is stored.
TEST_F(PayLinesToCents, ARefusedCorrectionKeepsTheCard)
{
    StoreTheFirstPay();
    ASSERT_EQ(PayCount(), 1);
    db().Execute(QStringLiteral("UPDATE TeachersPay SET PayOutAmnt = PayOutAmnt - 0.01"));
    const QString stored = StoredPays();

    frmTeachersPay &payWindow = CorrectTheRepayment(20);
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    const shell::Message &told = answers.messages()[0];
    EXPECT_EQ(told.icon, shell::MessageIcon::Warning);
    EXPECT_TRUE(told.text.startsWith(
        QStringLiteral("Η μισθοδοσία του Εργαζομένου «") + payWindow.Panel().TeacherHeading() +
        QStringLiteral("» για τη Σύμβαση «") +
        Find<QComboBox>(QStringLiteral("cmbTeachersRelations"))->currentText().trimmed() +
        QStringLiteral("» δεν αποθηκεύτηκε.")))
        << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(QStringLiteral("Σύνολο Εισφορών Εργαζομένου")))
        << told.text.toStdString();
    EXPECT_EQ(payWindow.Mode(), paywindow::kEditMode);
    EXPECT_TRUE(payWindow.isVisible());
    EXPECT_EQ(Find<shell::NumberInput>(QStringLiteral("mhLoanAmnt"))->Value(), 20);
    EXPECT_EQ(StoredPays(), stored);

    // Enter in the deduction grid computes the deductions again; the pay then adds up.
    answers.Clear();
    QTest::keyClick(Find<QTableView>(QStringLiteral("tdbgPayOutAnalyze")), Qt::Key_Return);
    RunPosted();
    TypeOver(Find<shell::NumberInput>(QStringLiteral("mhLoanAmnt")), 20);
    payWindow.cmdSave_Click();
    RunPosted();
    EXPECT_FALSE(Warned()) << answers.Transcript().toStdString();
    EXPECT_EQ(PayCount(QStringLiteral("PayLoanAmnt = 20")), 1);
}

// A column that holds two pays already is no second press of the clerk's: the box says which
// column and that one of the two must be deleted, and the card stays.
TEST_F(PayLinesToCents, TwoPaysOfAColumnAreToldWithTheWayOut)
{
    StoreTheFirstPay();
    ASSERT_EQ(PayCount(), 1);
    db().Execute(QStringLiteral(
        "INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, PayTermId, PayAA, PayMonth, "
        "PayYear, PaySchools_ID, PayTotalBaseAmnt, PayOutAmnt, PayTotalOutAmnt, PayTotalAmnt, "
        "PayLoanAmnt, PayFinalAmnt, PayIsSendToAPD, PayIsSendToFMY, PayIsSendToBNK) SELECT "
        "PayMasterId, PayTeacherRelationId, PayTermId, 2, PayMonth, PayYear, PaySchools_ID, 0, "
        "0, 0, 0, 0, 0, 0, 0, 0 FROM TeachersPay"));
    const QString stored = StoredPays();

    frmTeachersPay &payWindow = CorrectTheRepayment(20);
    ASSERT_EQ(answers.messages().size(), 1u) << answers.Transcript().toStdString();
    const QString told = answers.messages()[0].text;
    EXPECT_TRUE(told.contains(QStringLiteral("της στήλης «ΣΥΝΟΛΙΚΑ» είναι αποθηκευμένη δύο "
                                             "φορές")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("η μία από τις δύο πρέπει να διαγραφεί")));
    EXPECT_EQ(payWindow.Mode(), paywindow::kEditMode);
    EXPECT_EQ(StoredPays(), stored);
    window.reset();
    db().Execute(QStringLiteral("DELETE FROM TeachersPay WHERE PayAA = 2"));
}

// The batch stops at a contract it cannot store, as it always did, and names its employee and
// the contract, with no error box of a fault: the contracts before it stay stored.
TEST_F(PayLinesToCents, TheBatchNamesTheEmployeeAndContractItCouldNotStore)
{
    const std::int64_t department = AddDepartments(1).front();
    const long long second = AddEmployeeLikeTheFirst(1);
    // The second employee's department pay stored twice, by an earlier version.
    const long long contract =
        db().Scalar(QStringLiteral("SELECT Id FROM TeachersRelations WHERE MasterId = ?"), {second})
            .toInt();
    for (int aa = 1; aa <= 2; ++aa)
        db().Execute(QStringLiteral("INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, "
                                    "PayTermId, PayAA, PayMonth, PayYear, PaySchools_ID) VALUES "
                                    "(?, ?, 5, ?, 5, 2024, ?)"),
                     {second, contract, aa, static_cast<long long>(department)});
    const paywindow::BatchResult result = Batch();
    EXPECT_EQ(result.failed, 1);
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(result.stored, 2); // the first employee's total and department
    EXPECT_TRUE(result.error.startsWith(
        QStringLiteral("Η μισθοδοσία του Εργαζομένου «Υπάλληλος 1 Νίκος» για τη Σύμβαση «ΙΚΑ - "
                       "Εκπαιδευτικοί - 1/9/2020 -» δεν αποθηκεύτηκε.")))
        << result.error.toStdString();
    EXPECT_TRUE(result.error.contains(QStringLiteral("«Τμήμα 1» είναι αποθηκευμένη δύο φορές")))
        << result.error.toStdString();
    EXPECT_EQ(PayCount(QStringLiteral("PayMasterId = %1").arg(second)), 2);
    db().Execute(QStringLiteral("DELETE FROM TeachersPay WHERE PayMasterId = ?"), {second});
}

} // namespace
