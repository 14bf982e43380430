#include "shell/controls/locale_inputs.h"

#include "platform/locale/regional.h"
#include "shell/context/working_context.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFocusEvent>

namespace shell {

namespace {

regional::Symbols InputSymbols(const QString &decimalPoint, const QString &separator)
{
    regional::Symbols symbols = regional::Current();
    symbols.decimalSymbol = decimalPoint;
    symbols.thousandSymbol = separator;
    return symbols;
}

// Focus gone to a popup, the menu bar or another window, and back from it, is the same edit going
// on: what the clerk typed stays as typed, the cursor where it was.
bool SameEditGoesOn(const QFocusEvent &event)
{
    const Qt::FocusReason reason = event.reason();
    return reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason ||
           reason == Qt::ActiveWindowFocusReason;
}

} // namespace

NumberInput::NumberInput(QWidget *parent) : QLineEdit(parent) {}

void NumberInput::SetDisplayFormat(const QString &format)
{
    displayFormat_ = format;
    value_ = Shown(value_);
    kept_ = Shown(kept_);
    if (!hasFocus())
        ShowValue(displayFormat_);
}

void NumberInput::SetFormat(const QString &format)
{
    format_ = format;
    if (hasFocus())
        ShowValue(format_);
}

void NumberInput::SetDecimalPoint(const QString &symbol)
{
    // What the user typed is read with the symbols it was typed with.
    value_ = Value();
    decimalPoint_ = symbol;
    ShowValue(hasFocus() ? format_ : displayFormat_);
}

void NumberInput::SetSeparator(const QString &symbol)
{
    value_ = Value();
    separator_ = symbol;
    ShowValue(hasFocus() ? format_ : displayFormat_);
}

std::optional<double> NumberInput::Value() const
{
    if (!isModified())
        return value_;
    // A command clicked while the clerk is still typing gets the value the input will show.
    return Shown(regional::ParseNumber(text(), InputSymbols(decimalPoint_, separator_)));
}

void NumberInput::SetValue(std::optional<double> value)
{
    PutBack(value, value);
}

void NumberInput::Take(std::optional<double> value)
{
    kept_ = Shown(value);
    // Typing left for the menu bar, a popup or another program kept its text as typed; taken
    // once the focus went on elsewhere, it is shown as the input shows what it holds.
    if (!hasFocus() && isModified() && Value() == kept_) {
        value_ = kept_;
        ShowValue(displayFormat_);
    }
}

void NumberInput::ShowKept(std::optional<double> value)
{
    if (HasTyping())
        kept_ = Shown(value);
    else
        SetValue(value);
}

void NumberInput::PutBack(std::optional<double> shown, std::optional<double> kept)
{
    value_ = Shown(shown);
    kept_ = Shown(kept);
    ShowValue(hasFocus() ? format_ : displayFormat_);
}

void NumberInput::focusInEvent(QFocusEvent *event)
{
    value_ = Value();
    if (!(isModified() && SameEditGoesOn(*event)))
        ShowValue(format_);
    QLineEdit::focusInEvent(event);
}

void NumberInput::focusOutEvent(QFocusEvent *event)
{
    value_ = Value();
    if (!(isModified() && SameEditGoesOn(*event)))
        ShowValue(displayFormat_);
    QLineEdit::focusOutEvent(event);
}

void NumberInput::ShowValue(const QString &format)
{
    // A value shown anew while the clerk's whole text is selected (entered by Tab, about to be
    // typed over) stays selected, so that the next key still replaces it.
    const bool wholeSelected = !text().isEmpty() && selectedText() == text();
    QString shown;
    if (value_)
        shown = regional::FormatNumber(*value_, format, InputSymbols(decimalPoint_, separator_));
    setText(shown);
    if (wholeSelected)
        selectAll();
}

std::optional<double> NumberInput::Shown(std::optional<double> value) const
{
    if (!value)
        return value;
    return regional::RoundedAsShown(*value, displayFormat_);
}

namespace {

QString DateFormatFor(const QString &dateSymbol, const QString &current)
{
    const bool slashed = current.contains(QLatin1Char('/'));
    if (dateSymbol == QLatin1String(".") && slashed)
        return QStringLiteral("dd.MM.yyyy");
    if (dateSymbol == QLatin1String("-") && slashed)
        return QStringLiteral("dd-MM-yyyy");
    return QStringLiteral("dd/MM/yyyy");
}

// A format with decimals gets the standard grouping with as many decimals (three, two or one);
// a whole-number format keeps its form and only takes the symbols.
QString NumberFormatFor(const QString &current)
{
    if (!current.contains(QLatin1Char('.')))
        return current;
    if (current.endsWith(QLatin1String("000")))
        return QStringLiteral("#,###,###,##0.000");
    if (current.endsWith(QLatin1String("00")))
        return QStringLiteral("#,###,###,##0.00");
    return QStringLiteral("#,###,###,##0.0");
}

} // namespace

void SetLocaleFormats(QWidget &window, const WorkingContext &context, const QString &language,
                      const QString &mode)
{
    const bool englishTitles = mode != QLatin1String("0") || language == QLatin1String("F");
    for (QWidget *control : window.findChildren<QWidget *>()) {
        if (auto *date = qobject_cast<QDateEdit *>(control)) {
            date->setDisplayFormat(DateFormatFor(context.DateSymbol, date->displayFormat()));
            if (englishTitles && date->calendarPopup() && date->calendarWidget())
                date->calendarWidget()->setLocale(QLocale(QLocale::English));
        } else if (auto *number = qobject_cast<NumberInput *>(control)) {
            number->SetDecimalPoint(context.DecimalSymbol);
            number->SetSeparator(context.ThousandSymbol);
            const QString display = number->DisplayFormat();
            if (display.contains(QLatin1Char(',')) || display.contains(QLatin1Char('.'))) {
                const QString format = NumberFormatFor(display);
                number->SetDisplayFormat(format);
                number->SetFormat(format);
            }
        }
    }
}

} // namespace shell
