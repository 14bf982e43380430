#pragma once

#include "platform/locale/regional.h"

#include <QDialog>
#include <variant>

class QLabel;
class QPushButton;

namespace shell {

class ContextHost;
class WorkingContext;

// The program's own four-function calculator, worked with the mouse or the keyboard: digits, the
// decimal point or comma, + - * / %, "=" or Enter for the result and Esc to clear.
class frmCalculator : public QDialog {
    Q_OBJECT
public:
    frmCalculator(WorkingContext &context, ContextHost &host, QWidget *parent = nullptr);

    QString ReadoutText() const;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    // The first operand is what the display showed, or a computed number.
    using Operand = std::variant<QString, double>;

    void Reset();
    void NumberClicked(const QString &digit);
    void DecimalClicked();
    void OperatorClicked(const QString &key);
    void PercentClicked();
    void CancelEntryClicked();
    void CancelClicked();
    double NumberOf(const Operand &operand) const;
    QString ZeroPoint() const;
    QString NumberText(double value) const;
    void SetReadout(const QString &text);

    WorkingContext &context_;
    ContextHost &host_;
    regional::Symbols symbols_;
    bool restored_ = false;

    Operand CalcOperand1 = 0.0;
    QString CalcOperand2;
    bool CalcDecimalFlag = false;
    int CalcOperandCount = 0;
    QString CalcLastInput;
    QString CalcPendingOperator;

    QLabel *Readout = nullptr;
};

} // namespace shell
