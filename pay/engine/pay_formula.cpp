#include "pay/engine/pay_formula.h"

#include "common/app_error.h"
#include "common/money.h"
#include "pay/engine/pay_in_lines.h"
#include "platform/locale/regional.h"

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

// A run of digits and commas as a number with a decimal comma; more than one comma makes it no
// number, worth 0.
double NumberRunValue(const QString &run)
{
    const int comma = run.indexOf(QLatin1Char(','));
    if (comma >= 0 && run.indexOf(QLatin1Char(','), comma + 1) >= 0)
        return 0;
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

struct FormulaStacks {
    std::vector<QChar> operators;
    std::vector<double> values;
};

// The reduction step: applies the pending operators from the top of the stack down to the
// nearest "(" while they bind at least as tightly as `precedence`, so that equal signs apply
// left to right.
void EvaluateFormulaTokens(FormulaStacks &stacks, int precedence)
{
    while (!stacks.operators.empty()) {
        const QChar top = stacks.operators.back();
        if (top == kOpen || top == kNegate || Precedence(top) < precedence)
            return;
        stacks.operators.pop_back();
        if (stacks.values.size() < 2)
            throw FormulaError(MalformedText());
        const double right = stacks.values.back();
        stacks.values.pop_back();
        stacks.values.back() = Apply(top, stacks.values.back(), right);
    }
}

// A leading "-" negates the operand (or bracket) it stands before.
void ApplyNegations(FormulaStacks &stacks)
{
    while (!stacks.operators.empty() && stacks.operators.back() == kNegate) {
        stacks.operators.pop_back();
        stacks.values.back() = -stacks.values.back();
    }
}

bool IsSign(QChar c)
{
    return c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'.' || c == u'~';
}

} // namespace

double EvaluateFormulaText(const QString &formula, const FormulaCodeValue &codeValue,
                           double children)
{
    QString text = formula.toUpper();
    text.truncate(MeaningfulLength(text));
    const int length = int(text.size());
    if (length > kFormulaMaxLength)
        throw FormulaError(FormulaTooLongText());

    FormulaStacks stacks;
    bool expectOperand = true;
    auto pushOperand = [&](double value) {
        if (!expectOperand)
            throw FormulaError(MalformedText());
        stacks.values.push_back(value);
        ApplyNegations(stacks);
        expectOperand = false;
    };

    int position = 0;
    while (position < length) {
        const QChar c = text.at(position);
        if (c == u'S') {
            const QString code = text.mid(position, 3);
            position += 3;
            if (!expectOperand)
                throw FormulaError(MalformedText());
            pushOperand(codeValue(code));
        } else if (c.isDigit() && c.unicode() < 128) {
            int end = position;
            while (end < length && ((text.at(end).isDigit() && text.at(end).unicode() < 128) ||
                                    text.at(end) == u','))
                ++end;
            pushOperand(NumberRunValue(text.mid(position, end - position)));
            position = end;
        } else if (c == u'#') {
            const bool isChildren = position + 1 < length && text.at(position + 1) == u'C';
            pushOperand(isChildren ? children : 0);
            position += isChildren ? 2 : 1;
        } else if (c == kOpen) {
            if (!expectOperand)
                throw FormulaError(MalformedText());
            stacks.operators.push_back(kOpen);
            ++position;
        } else if (c == u')') {
            if (expectOperand)
                throw FormulaError(MalformedText());
            EvaluateFormulaTokens(stacks, 0);
            if (!stacks.operators.empty() && stacks.operators.back() == kOpen) {
                stacks.operators.pop_back();
                ApplyNegations(stacks);
            }
            ++position;
        } else if (IsSign(c)) {
            if (expectOperand) {
                // Only a sign can stand before an operand: "-" negates it, "+" leaves it.
                if (c == u'-')
                    stacks.operators.push_back(kNegate);
                else if (c != u'+')
                    throw FormulaError(MalformedText());
            } else {
                EvaluateFormulaTokens(stacks, Precedence(c));
                stacks.operators.push_back(c);
                expectOperand = true;
            }
            ++position;
        } else {
            ++position; // outside the language: skipped
        }
    }

    if (stacks.values.empty() && stacks.operators.empty())
        return 0; // nothing but skipped characters
    if (expectOperand)
        throw FormulaError(MalformedText());
    EvaluateFormulaTokens(stacks, 0);
    // A "(" left open closes at the end of the formula.
    while (!stacks.operators.empty()) {
        stacks.operators.pop_back();
        ApplyNegations(stacks);
        EvaluateFormulaTokens(stacks, 0);
    }
    if (stacks.values.size() != 1)
        throw FormulaError(MalformedText());
    return stacks.values.back();
}

double EvaluatePayFormula(PayEngine &engine, QString &Formula, bool TestMode, bool PayRun,
                          int FormulaLines)
{
    if (Formula.trimmed().isEmpty())
        return 0;
    Formula = Formula.toUpper();

    PayState &state = engine.state;
    const int searched = FormulaLines == 0 ? kPayInLines - 1 : qMin(FormulaLines, kPayInLines - 1);
    if (state.PayColumn < 0 || state.PayColumn >= kPayInColumns)
        throw AppError::OutOfRange();
    const PayInLineColumn &column = state.PayInLineTable[state.PayColumn];

    auto codeValue = [&](const QString &code) -> double {
        for (int line = 1; line <= searched; ++line) {
            if (column[line].Code == code)
                return column[line].Amount;
        }
        // The month's hours of an hourly item follow the company's one- or two-week timetable.
        const QDate workDate = engine.context.WorkDate;
        double value = ComputePayInAmount(engine, TestMode, PayRun, code, 0, state.PayRelationId,
                                          engine.context.TwoWeekTimetable, workDate.month(),
                                          workDate.year(), engine.context.CurrentPayTermId, -1, 0);
        // The line just after the searched ones holds the item being recomputed by the pay
        // window: outside a stored contract its value is taken pro rata.
        if (FormulaLines != 0 && FormulaLines < kPayInLines - 1) {
            const int next = FormulaLines < 0 ? 1 : FormulaLines + 1;
            if (column[next].Code == code && !PayRun)
                value = ApplyBonusFraction(state, value, false);
        }
        return value;
    };
    return EvaluateFormulaText(Formula, codeValue, TestMode ? 0 : state.PayChildren);
}

// --- Validation ------------------------------------------------------------------------------

namespace {

bool In(QChar c, QStringView set)
{
    return !c.isNull() && set.contains(c);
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

    auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    for (int p = 2; p <= last; ++p) {
        if (at(p) == u'S' && (isDigit(at(p - 1)) || at(p - 1) == u')'))
            return fail(QStringLiteral("(Πριν από τον Κωδικό Αμοιβής πρέπει να υπάρχει Σύμβολο)"),
                        p);
    }
    for (int p = 2; p <= last; ++p) {
        if (isDigit(at(p)) && In(at(p - 1), u"+-*/") && isDigit(at(p + 1)) && isDigit(at(p + 2)) &&
            isDigit(at(p + 3)))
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
    return true;
}

} // namespace pay
