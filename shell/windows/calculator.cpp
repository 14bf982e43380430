/*
 * Runs a four-function calculator as a small state machine over the readout label. Each key,
 * clicked or typed, goes to one handler, and the handlers share the operand count, the kind of the
 * last input, the pending operator and the decimal flag. Digits are built as text around the
 * regional decimal symbol. The first operand stays as that text until an operation turns it into a
 * number, and the second is parsed only when a further operator or "=" completes the pair. Reset
 * must set the state and readout before any key is handled, which the constructor does last.
 */
#include "shell/windows/calculator.h"

#include "shell/context/working_context.h"
#include "shell/window_coordination.h"
#include "shell/windows/context_host.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <cmath>
#include <cstdlib>

namespace shell {

namespace {

// The kinds of last input held in CalcLastInput: nothing yet, a digit or decimal point, an
// operator, a cleared entry, or a minus sign waiting for its number.
const QString kNone = QStringLiteral("NONE");
const QString kNumbers = QStringLiteral("NUMS");
const QString kOperator = QStringLiteral("OPS");
const QString kClearEntry = QStringLiteral("CE");
const QString kNegative = QStringLiteral("NEG");

} // namespace

frmCalculator::frmCalculator(WorkingContext &context, ContextHost &host, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      context_(context), host_(host), symbols_(context.Symbols())
{
    setObjectName(QStringLiteral("frmCalculator"));
    setWindowTitle(QStringLiteral("Αριθμομηχανή"));
    // Every readout is built, searched and parsed around the decimal symbol, so an empty one is
    // replaced by a comma.
    if (symbols_.decimalSymbol.isEmpty())
        symbols_.decimalSymbol = QStringLiteral(",");
    QFont font = this->font();
    font.setBold(true);
    setFont(font);

    Readout = new QLabel(this);
    Readout->setObjectName(QStringLiteral("Readout"));
    Readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Readout->setFrameShape(QFrame::Box);
    Readout->setMinimumHeight(30);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Readout, 0, 0, 1, 5);
    auto key = [this, layout](const QString &name, const QString &text, int row, int column,
                              int span, auto handler) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(name);
        button->setAutoDefault(false);
        // Buttons take no focus and never become default, so the window keeps the keyboard and
        // Enter reaches keyPressEvent as "=" instead of pressing the last clicked key.
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(44, 36);
        layout->addWidget(button, row, column, 1, span);
        connect(button, &QPushButton::clicked, this, handler);
    };
    // Only the first three rows are used; 0 is laid out on its own, two columns wide.
    const QString digits[4][3] = {{QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")},
                                  {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")},
                                  {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                                  {}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const QString digit = digits[row][column];
            key(QStringLiteral("Number_") + digit, digit, row + 1, column, 1,
                [this, digit] { NumberClicked(digit); });
        }
    key(QStringLiteral("Number_0"), QStringLiteral("0"), 4, 0, 2,
        [this] { NumberClicked(QStringLiteral("0")); });
    key(QStringLiteral("Decimal"), QStringLiteral("."), 4, 2, 1, [this] { DecimalClicked(); });
    key(QStringLiteral("Cancel"), QStringLiteral("C"), 1, 3, 1, [this] { CancelClicked(); });
    key(QStringLiteral("CancelEntry"), QStringLiteral("CE"), 1, 4, 1,
        [this] { CancelEntryClicked(); });
    const struct {
        const char *name;
        const char *text;
        int row, column;
    } operators[] = {{"Operator_0", "+", 2, 3},
                     {"Operator_1", "-", 2, 4},
                     {"Operator_2", "X", 3, 3},
                     {"Operator_3", "/", 3, 4},
                     {"Operator_4", "=", 4, 3}};
    for (const auto &op : operators) {
        const QString text = QString::fromLatin1(op.text);
        key(QString::fromLatin1(op.name), text, op.row, op.column, 1,
            [this, text] { OperatorClicked(text); });
    }
    key(QStringLiteral("Percent"), QStringLiteral("%"), 4, 4, 1, [this] { PercentClicked(); });
    // The window takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The keys are typed into the window itself.
    setFocusPolicy(Qt::StrongFocus);

    Reset();
}

QString frmCalculator::ReadoutText() const
{
    return Readout->text();
}

bool frmCalculator::event(QEvent *event)
{
    // Each activation records this window as the active form and asks the host for its toolbar.
    if (shell::MadeActiveBy(*this, *event)) {
        context_.ActiveFormName = objectName();
        host_.SetToolbarForForm(objectName(), true);
    }
    return QDialog::event(event);
}

void frmCalculator::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OperatorClicked(QStringLiteral("="));
        return;
    }
    // Esc clears the calculator instead of reaching QDialog, which would close the window.
    if (event->key() == Qt::Key_Escape) {
        CancelClicked();
        return;
    }
    const QString text = event->text();
    const QChar c = text.size() == 1 ? text.front() : QChar();
    // Only ASCII digits are entered, so other Unicode digits fall through. Both '.' and ',' enter
    // the decimal symbol, whatever the regional one is.
    if (c.isDigit() && c.unicode() < 128) {
        NumberClicked(text);
    } else if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
        DecimalClicked();
    } else if (c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('/') ||
               c == QLatin1Char('=')) {
        OperatorClicked(text);
    } else if (c == QLatin1Char('*')) {
        // '*' is sent as "X", the text the operator switch compares against.
        OperatorClicked(QStringLiteral("X"));
    } else if (c == QLatin1Char('%')) {
        PercentClicked();
    } else {
        QDialog::keyPressEvent(event);
    }
}

void frmCalculator::done(int result)
{
    QDialog::done(result);
    // restored_ makes the host's restore run once, even when done is called again.
    if (restored_)
        return;
    restored_ = true;
    host_.RestoreAfterChangeDialog(objectName());
}

QString frmCalculator::ZeroPoint() const
{
    return QStringLiteral("0") + symbols_.decimalSymbol;
}

QString frmCalculator::NumberText(double value) const
{
    return regional::PlainNumberText(value, symbols_);
}

void frmCalculator::SetReadout(const QString &text)
{
    Readout->setText(text);
}

double frmCalculator::NumberOf(const Operand &operand) const
{
    if (const double *number = std::get_if<double>(&operand))
        return *number;
    // The display's text: digits with the decimal symbol, perhaps nothing after it ("7,").
    QString text = std::get<QString>(operand).trimmed();
    // With "," as the symbol, "12,5" becomes "12.5" for strtod, and "7," becomes "7.", which still
    // parses fully to 7.
    text.replace(symbols_.decimalSymbol, QStringLiteral("."));
    const QByteArray latin = text.toLatin1();
    char *end = nullptr;
    const double value = std::strtod(latin.constData(), &end);
    // An empty text, characters left unparsed or a non-finite value all give 0.
    if (latin.isEmpty() || end != latin.constData() + latin.size() || !std::isfinite(value))
        return 0.0; // a lone "-" is no number
    return value;
}

void frmCalculator::Reset()
{
    CalcDecimalFlag = false;
    CalcOperandCount = 0;
    CalcLastInput = kNone;
    // A blank pending operator means none has been pressed yet; it matches none of the operations.
    CalcPendingOperator = QStringLiteral(" ");
    SetReadout(ZeroPoint());
}

// Digits go in front of the decimal symbol until the decimal flag is set, then after it. From a
// fresh entry, "7" gives "7,", "5" gives "75,", and the point then "3" gives "75,3".
void frmCalculator::NumberClicked(const QString &digit)
{
    QString display = Readout->text();
    // A digit after anything but a digit starts a new entry from the bare decimal symbol.
    if (CalcLastInput != kNumbers) {
        display = symbols_.decimalSymbol;
        CalcDecimalFlag = false;
    }
    if (CalcDecimalFlag) {
        display += digit;
    } else {
        const int separator = display.indexOf(symbols_.decimalSymbol);
        display = separator < 0 ? display + digit
                                : display.left(separator) + digit + display.mid(separator);
    }
    // A waiting minus sign is put back in front of the new entry, giving "-7,".
    if (CalcLastInput == kNegative)
        display.prepend(QLatin1Char('-'));
    SetReadout(display);
    CalcLastInput = kNumbers;
}

// Starts a fresh "0," (or "-0," after a minus) unless a number is being typed. In that case the
// readout stays and only the flag moves later digits behind the symbol.
void frmCalculator::DecimalClicked()
{
    if (CalcLastInput == kNegative)
        SetReadout(QStringLiteral("-") + ZeroPoint());
    else if (CalcLastInput != kNumbers)
        SetReadout(ZeroPoint());
    CalcDecimalFlag = true;
    CalcLastInput = kNumbers;
}

// Each number completed by an operator raises the operand count. At two, the pending operator is
// applied, the result becomes the first operand and the count falls back to one. For "7 + 5 =",
// "7," is stored at "+", then at "=" 12 is computed and shown, and "=" stays pending.
void frmCalculator::OperatorClicked(const QString &key)
{
    // The readout as it was before this call changes it; it is taken as the second operand.
    const QString noted = Readout->text();
    if (CalcLastInput == kNumbers)
        ++CalcOperandCount;
    switch (CalcOperandCount) {
    case 0:
        // With no number yet, "-" puts one sign before the readout and waits for digits; any other
        // operator only becomes pending.
        if (key == QLatin1String("-") && CalcLastInput != kNegative) {
            SetReadout(QStringLiteral("-") + Readout->text());
            CalcLastInput = kNegative;
        }
        break;
    case 1:
        CalcOperand1 = Readout->text();
        // Right after another operator, "-" starts a negative second operand, so "5 X - 3 =" gives
        // -15. After "=", it subtracts from the result instead.
        if (key == QLatin1String("-") && CalcLastInput != kNumbers &&
            CalcPendingOperator != QLatin1String("=")) {
            SetReadout(QStringLiteral("-"));
            CalcLastInput = kNegative;
        }
        break;
    case 2: {
        CalcOperand2 = noted;
        const double first = NumberOf(CalcOperand1);
        const double second = NumberOf(CalcOperand2);
        std::optional<double> result;
        if (CalcPendingOperator == QLatin1String("+"))
            result = first + second;
        else if (CalcPendingOperator == QLatin1String("-"))
            result = first - second;
        else if (CalcPendingOperator == QLatin1String("X") ||
                 CalcPendingOperator == QLatin1String("%"))
            result = first * second;
        else if (CalcPendingOperator == QLatin1String("/"))
            result = second != 0.0 ? std::optional<double>(first / second) : std::nullopt;
        else if (CalcPendingOperator == QLatin1String("="))
            result = second;
        // A zero divisor or a result beyond the number range keeps the first operand.
        if (result && std::isfinite(*result))
            CalcOperand1 = *result;
        // The readout shows the computed number, or the first operand's text unchanged when no
        // operation applied or the result was rejected.
        if (const double *number = std::get_if<double>(&CalcOperand1))
            SetReadout(NumberText(*number));
        else
            SetReadout(std::get<QString>(CalcOperand1));
        CalcOperandCount = 1;
        break;
    }
    default:
        break;
    }
    // After a new minus sign the earlier pending operator stays, so the negative number is
    // combined with it.
    if (CalcLastInput != kNegative) {
        CalcLastInput = kOperator;
        CalcPendingOperator = key;
    }
}

// Divides the readout by 100 and counts it as an operand with "%" pending, which multiplies. "200
// X 5 % =" gives 200 × 0.05 = 10. Any operator pending before is replaced by "%".
void frmCalculator::PercentClicked()
{
    SetReadout(NumberText(NumberOf(Readout->text()) / 100.0));
    CalcLastInput = kOperator;
    CalcPendingOperator = QStringLiteral("%");
    ++CalcOperandCount;
    CalcDecimalFlag = true;
}

// Clears only the current entry; the operand count and pending operator stay, so "7 + 5 CE 3 ="
// gives 10.
void frmCalculator::CancelEntryClicked()
{
    SetReadout(ZeroPoint());
    CalcDecimalFlag = false;
    CalcLastInput = kClearEntry;
}

// Clears everything, including both operands, and shows "0" with the decimal symbol.
void frmCalculator::CancelClicked()
{
    CalcOperand1 = 0.0;
    CalcOperand2 = QStringLiteral("0");
    Reset();
}

} // namespace shell
