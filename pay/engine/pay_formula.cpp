#include "pay/engine/pay_formula.h"

#include "common/app_error.h"
#include "common/money.h"
#include "platform/locale/regional.h"

#include <cmath>
#include <vector>

namespace pay {

FormulaError::FormulaError(const QString &text)
    : std::runtime_error(text.toStdString()), text_(text)
{
}

QString FormulaError::message() const
{
    if (item_.isEmpty())
        return text_;
    return QStringLiteral("Ο Τύπος της Αμοιβής '%1' επιστρέφει λάθος αποτέλεσμα. %2")
        .arg(item_, text_);
}

QString FormulaTooLongText()
{
    return QStringLiteral("(Ο Τύπος δεν μπορεί να έχει περισσότερους από %1 χαρακτήρες)")
        .arg(kFormulaMaxLength);
}

namespace {

QString MalformedText()
{
    return QStringLiteral(
        "(Ο Τύπος δεν είναι αποδεκτός: λείπει τιμή ή Σύμβολο ανάμεσα στους όρους του)");
}

// The formula as the language reads it: upper case, blanks at the end don't count.
int MeaningfulLength(const QString &formula)
{
    int length = formula.size();
    while (length > 0 && formula.at(length - 1).isSpace())
        --length;
    return length;
}

// A run of digits with at most one comma as a number with a decimal comma.
double NumberRunValue(const QString &run)
{
    QString plain = run;
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    if (plain.endsWith(QLatin1Char('.')))
        plain.chop(1);
    return plain.toDouble();
}

// Digits after the decimal comma of a value written in its ordinary text; -1 without a comma.
int DecimalsOf(double value)
{
    const QString text = regional::PlainNumberText(value, regional::Greek());
    const int comma = text.indexOf(QLatin1Char(','));
    return comma < 0 ? -1 : int(text.size()) - comma - 1;
}

// A factor with three or more decimals multiplies exactly, so that rates such as 0,125 keep
// their digits; the right factor decides when it has decimals at all, else the left one.
double Multiply(double left, double right)
{
    int decimals = DecimalsOf(right);
    if (decimals < 0)
        decimals = DecimalsOf(left);
    if (decimals > 2)
        return ComputeDouble(left * right, QStringLiteral("+"), 0);
    return ComputeDouble(left, QStringLiteral("*"), right);
}

double Apply(QChar sign, double left, double right)
{
    switch (sign.unicode()) {
    case '+':
        return ComputeDouble(left, QStringLiteral("+"), right);
    case '-':
        return ComputeDouble(left, QStringLiteral("-"), right);
    case '/':
        return ComputeDouble(left, QStringLiteral("/"), right);
    case '*':
        return Multiply(left, right);
    default: // "." and "~": a plain product, then cents
        return ComputeDouble(left * right, QStringLiteral("+"), 0);
    }
}

constexpr QChar kOpen = u'(';
constexpr QChar kNegate = u'n';

int Precedence(QChar sign)
{
    return (sign == u'+' || sign == u'-') ? 1 : 2;
}

bool IsSign(QChar c)
{
    return c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'.' || c == u'~';
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QString MissingSignText()
{
    return QStringLiteral("(Ανάμεσα σε δύο όρους πρέπει να υπάρχει Σύμβολο '+ - * /' )");
}

QString MissingOperandText()
{
    return QStringLiteral("(Μετά από Σύμβολο ή άνοιγμα παρένθεσης πρέπει να ακολουθεί αριθμός, "
                          "Κωδικός Αμοιβής ή #C)");
}

QString BadNumberText(const QString &run)
{
    return QStringLiteral("(Ο αριθμός '%1' δεν είναι αποδεκτός: έχει πάνω από ένα κόμμα)").arg(run);
}

// One step of a parsed formula, in the order of evaluation (postfix).
struct FormulaStep {
    enum class Kind { Code, Number, Children, Negate, Operator };
    Kind kind;
    QChar sign;    // Operator
    QString code;  // Code
    double number; // Number
    int at = 0;    // 1-based position of a number or an operator
};

// A formula read once, for the check and for the evaluation alike: either its steps or the
// first fault with its 1-based position.
struct ParsedFormula {
    std::vector<FormulaStep> steps;
    QString errorText;
    int errorPosition = 0;
    bool ok() const { return errorText.isEmpty(); }
};

class FormulaParser {
public:
    explicit FormulaParser(const QString &upperText) : text_(upperText) {}

    // Reads the formula left to right; "*" and "/" bind before "+" and "-", equal signs apply
    // left to right, a leading "-" negates the operand (or bracket) after it, a "(" left open
    // closes at the end and a ")" with no "(" closes what stands before it.
    ParsedFormula Parse()
    {
        const int length = MeaningfulLength(text_);
        if (length > kFormulaMaxLength)
            return Fail(FormulaTooLongText(), kFormulaMaxLength + 1);
        int position = 0;
        while (position < length && parsed_.ok()) {
            const QChar c = text_.at(position);
            const int at = position + 1;
            if (c == u'S') {
                Operand({FormulaStep::Kind::Code, {}, text_.mid(position, 3), 0}, at);
                position += 3;
            } else if (IsDigit(c)) {
                int end = position;
                while (end < length && (IsDigit(text_.at(end)) || text_.at(end) == u','))
                    ++end;
                const QString run = text_.mid(position, end - position);
                if (run.count(QLatin1Char(',')) > 1)
                    return Fail(BadNumberText(run), at);
                Operand({FormulaStep::Kind::Number, {}, {}, NumberRunValue(run)}, at);
                position = end;
            } else if (c == u'#') {
                const bool isChildren = position + 1 < length && text_.at(position + 1) == u'C';
                if (isChildren)
                    Operand({FormulaStep::Kind::Children, {}, {}, 0}, at);
                else
                    Operand({FormulaStep::Kind::Number, {}, {}, 0}, at);
                position += isChildren ? 2 : 1;
            } else if (c == kOpen) {
                if (!expectOperand_)
                    return Fail(MissingSignText(), at);
                Push(kOpen, at);
                ++position;
            } else if (c == u')') {
                if (expectOperand_)
                    return Fail(MissingOperandText(), at);
                Reduce(0);
                if (!operators_.empty() && operators_.back().sign == kOpen) {
                    operators_.pop_back();
                    EmitNegations();
                }
                ++position;
            } else if (IsSign(c)) {
                if (expectOperand_) {
                    // Only a sign can stand before an operand: "-" negates it, "+" leaves it.
                    if (c == u'-')
                        Push(kNegate, at);
                    else if (c != u'+')
                        return Fail(MissingOperandText(), at);
                } else {
                    Reduce(Precedence(c));
                    Push(c, at);
                    expectOperand_ = true;
                }
                ++position;
            } else {
                ++position; // outside the language: skipped
            }
        }
        if (!parsed_.ok())
            return parsed_;
        if (parsed_.steps.empty() && operators_.empty())
            return parsed_; // nothing but skipped characters: worth 0
        if (expectOperand_)
            return Fail(MissingOperandText(), operators_.empty() ? length : operators_.back().at);
        Reduce(0);
        while (!operators_.empty() && parsed_.ok()) {
            operators_.pop_back();
            EmitNegations();
            Reduce(0);
        }
        if (parsed_.ok() && depth_ != 1)
            return Fail(MalformedText(), length);
        return parsed_;
    }

private:
    struct Pending {
        QChar sign;
        int at;
    };

    ParsedFormula Fail(const QString &text, int position)
    {
        if (parsed_.ok()) {
            parsed_.errorText = text;
            parsed_.errorPosition = position;
        }
        return parsed_;
    }

    void Push(QChar sign, int at) { operators_.push_back({sign, at}); }

    void Operand(FormulaStep step, int at)
    {
        if (!expectOperand_) {
            Fail(MissingSignText(), at);
            return;
        }
        step.at = at;
        parsed_.steps.push_back(std::move(step));
        ++depth_;
        EmitNegations();
        expectOperand_ = false;
    }

    // Applies the pending operators from the top of the stack down to the nearest "(" while
    // they bind at least as tightly as `precedence`.
    void Reduce(int precedence)
    {
        while (!operators_.empty() && parsed_.ok()) {
            const Pending top = operators_.back();
            if (top.sign == kOpen || top.sign == kNegate || Precedence(top.sign) < precedence)
                return;
            operators_.pop_back();
            if (depth_ < 2) {
                Fail(MalformedText(), top.at);
                return;
            }
            --depth_;
            parsed_.steps.push_back({FormulaStep::Kind::Operator, top.sign, {}, 0, top.at});
        }
    }

    void EmitNegations()
    {
        while (!operators_.empty() && operators_.back().sign == kNegate) {
            operators_.pop_back();
            parsed_.steps.push_back({FormulaStep::Kind::Negate, {}, {}, 0});
        }
    }

    const QString &text_;
    ParsedFormula parsed_;
    std::vector<Pending> operators_;
    int depth_ = 0;
    bool expectOperand_ = true;
};

ParsedFormula ParseFormula(const QString &upperText)
{
    return FormulaParser(upperText).Parse();
}

// Works the steps of a parsed formula out on a stack: `operand` gives the value of a code, a
// number or #C, `combine` applies an operator step to its two values.
template <typename Operand, typename Combine>
double RunSteps(const std::vector<FormulaStep> &steps, Operand operand, Combine combine)
{
    std::vector<double> values;
    for (const FormulaStep &step : steps) {
        switch (step.kind) {
        case FormulaStep::Kind::Negate:
            values.back() = -values.back();
            break;
        case FormulaStep::Kind::Operator: {
            const double right = values.back();
            values.pop_back();
            values.back() = combine(step, values.back(), right);
            break;
        }
        default:
            values.push_back(operand(step));
            break;
        }
    }
    return values.empty() ? 0 : values.back();
}

} // namespace

double EvaluateFormulaText(const QString &formula, const FormulaCodeValue &codeValue,
                           double children)
{
    const QString text = formula.toUpper();
    const ParsedFormula parsed = ParseFormula(text);
    if (!parsed.ok())
        throw FormulaError(parsed.errorText);
    return RunSteps(
        parsed.steps,
        [&](const FormulaStep &step) {
            switch (step.kind) {
            case FormulaStep::Kind::Code:
                return codeValue(step.code);
            case FormulaStep::Kind::Children:
                return children;
            default:
                return step.number;
            }
        },
        [](const FormulaStep &step, double left, double right) {
            return Apply(step.sign, left, right);
        });
}

// --- Validation ------------------------------------------------------------------------------

namespace {

bool In(QChar c, QStringView set)
{
    return !c.isNull() && set.contains(c);
}

// The largest amount the money routines carry (whole units).
constexpr double kLargestAmount = 922337203685477.0;

QString NumberTooLargeText(double number)
{
    return QStringLiteral("(Ο αριθμός '%1' είναι μεγαλύτερος από το μέγιστο ποσό που δέχεται "
                          "η μισθοδοσία)")
        .arg(regional::PlainNumberText(number, regional::Greek()));
}

QString ResultTooLargeText()
{
    return QStringLiteral("(Ο Τύπος δίνει ποσό μεγαλύτερο από το μέγιστο που δέχεται η "
                          "μισθοδοσία)");
}

// A formula whose number or partial result leaves the money range would stop a pay: refused.
// Codes and #C count 1 here, so that a chain of factors no amount can carry is caught.
bool WithinMoneyRange(const ParsedFormula &parsed, QString &errorText, int &errorPosition)
{
    struct OutOfRange {
        QString text;
        int at;
    };
    struct NotARangeMatter {};
    try {
        RunSteps(
            parsed.steps,
            [](const FormulaStep &step) {
                if (step.kind != FormulaStep::Kind::Number)
                    return 1.0;
                if (std::fabs(step.number) > kLargestAmount)
                    throw OutOfRange{NumberTooLargeText(step.number), step.at};
                return step.number;
            },
            [](const FormulaStep &step, double left, double right) {
                try {
                    return Apply(step.sign, left, right);
                } catch (const AppError &error) {
                    if (error.number() != AppError::kOverflow)
                        throw NotARangeMatter{}; // e.g. a division by a code
                    throw OutOfRange{ResultTooLargeText(), step.at};
                }
            });
    } catch (const OutOfRange &fault) {
        errorText = fault.text;
        errorPosition = fault.at;
        return false;
    } catch (const NotARangeMatter &) {
    }
    return true;
}

} // namespace

bool ValidatePayFormula(QString &Formula, QString &ErrorText, int &ErrorPosition,
                        const FormulaCodeList &CodeList)
{
    if (Formula.trimmed().isEmpty())
        return false;
    Formula = Formula.toUpper();
    const QString &text = Formula;

    auto fail = [&](const QString &message, int position) {
        ErrorText = message;
        ErrorPosition = position;
        return false;
    };

    if (MeaningfulLength(text) > kFormulaMaxLength)
        return fail(FormulaTooLongText(), kFormulaMaxLength + 1);

    // Characters by 1-based position; none outside the text.
    auto at = [&](int position) -> QChar {
        return position >= 1 && position <= text.size() ? text.at(position - 1) : QChar();
    };
    const int n = text.trimmed().size();
    const int last = qMin<int>(text.size(), kFormulaMaxLength);

    const QStringView signs = u"+-*/,";
    if (In(at(1), u",+-/*)"))
        return fail(QStringLiteral("(Δεν μπορεί να ξεκινάει με Σύμβολο)"), 1);
    if (In(at(n), u",+-/*(S"))
        return fail(QStringLiteral("(Δεν μπορεί να τελειώνει με Σύμβολο)"), n);

    for (int p = 1; p <= last; ++p) {
        if (p < n && In(at(p), signs) && In(at(p + 1), signs))
            return fail(QStringLiteral("(Δεν μπορούν να υπάρχουν 2 Σύμβολα συννεχόμενα)"), p);
    }

    int balance = 0;
    for (int p = 1; p <= last; ++p) {
        if (at(p) == u'(')
            --balance;
        else if (at(p) == u')')
            ++balance;
    }
    if (balance > 0)
        return fail(QStringLiteral("(O Αριθμός Παρενθέσεων που ΚΛΕΙΝΟΥΝ είναι περισσότερες απο "
                                   "αυτές που ΑΝΟΙΓΟΥΝ)"),
                    last + 1);
    if (balance < 0)
        return fail(QStringLiteral("(O Αριθμός Παρενθέσεων που ΑΝΟΙΓΟΥΝ είναι περισσότερες απο "
                                   "αυτές που ΚΛΕΙΝΟΥΝ)"),
                    last + 1);

    for (int p = 1; p <= last; ++p) {
        if (at(p) != u'S')
            continue;
        if (p >= n - 1 || In(at(p + 1), u"+-*/()S") || In(at(p + 2), u"+-*/()S"))
            return fail(QStringLiteral("(Δεν έχει εισαχθεί αποδεκτός Κωδικός Αμοιβής 'S99')"), p);
        const QString code = text.mid(p - 1, 3);
        bool listed = false;
        for (std::size_t i = 1; i < CodeList.size() && !listed; ++i)
            listed = CodeList[i].text.left(5).trimmed() == code;
        if (!listed)
            return fail(QStringLiteral("(Ο Κωδικός Αμοιβής '") + code +
                            QStringLiteral("' δεν υπάρχει στην Σύμβαση ή τον τροποποιείτε ήδη)"),
                        p);
        if (p + 3 <= text.size() && !In(at(p + 3), u"+-*/)"))
            return fail(QStringLiteral("(Μετά από Κωδικό Αμοιβής πρέπει να ακολουθεί Σύμβολο)"), p);
    }

    for (int p = 2; p <= last; ++p) {
        if (at(p) == u'S' && (IsDigit(at(p - 1)) || at(p - 1) == u')'))
            return fail(QStringLiteral("(Πριν από τον Κωδικό Αμοιβής πρέπει να υπάρχει Σύμβολο)"),
                        p);
    }
    for (int p = 2; p <= last; ++p) {
        if (IsDigit(at(p)) && In(at(p - 1), u"+-*/") && IsDigit(at(p + 1)) && IsDigit(at(p + 2)) &&
            IsDigit(at(p + 3)))
            return fail(QStringLiteral("(Δεν επιτρέπεται να εισάγετε 4ψηφιο αριθμό)"), p);
    }

    for (int p = 1; p <= last; ++p) {
        if (at(p) == u'(') {
            if (p < n && In(at(p + 1), u",+-/*)"))
                return fail(
                    QStringLiteral("(Μετά από άνοιγμα παρένθεσης δεν μπορεί να υπάρχει Σύμβολο)"),
                    p);
            if (p >= 2 && !In(at(p - 1), u"+-/*("))
                return fail(QStringLiteral("(Πριν από Άνοιγμα παρένθεσης πρέπει να υπάρχει "
                                           "Σύμβολο '+ - * /' )"),
                            p);
        } else if (at(p) == u')') {
            if (p >= 2 && In(at(p - 1), u",+-/*(S"))
                return fail(
                    QStringLiteral("(Πριν από κλείσιμο παρένθεσης δεν μπορεί να υπάρχει Σύμβολο)"),
                    p);
            if (p < n && !In(at(p + 1), u"+-/*)"))
                return fail(QStringLiteral("(Μετά από κλείσιμο παρένθεσης πρέπει να υπάρχει "
                                           "Σύμβολο '+ - * /' )"),
                            p);
        }
    }
    // The evaluator reads the formula with the same parser: what it cannot evaluate is refused.
    const ParsedFormula parsed = ParseFormula(text);
    if (!parsed.ok())
        return fail(parsed.errorText, parsed.errorPosition);
    QString rangeText;
    int rangePosition = 0;
    if (!WithinMoneyRange(parsed, rangeText, rangePosition))
        return fail(rangeText, rangePosition);
    return true;
}

} // namespace pay
