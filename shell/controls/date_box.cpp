/*
 * Reads a typed date in one of two ways: as eight digits in day, month, year order, or else by the
 * regional parser. `kept_` holds what the record behind the box holds, and only SetDate, ShowKept,
 * PutBack and Take change it. Leaving the box, or pressing Enter, rewrites digit typing with the
 * date symbol but leaves `kept_` alone, so HasTyping still reports it.
 */
#include "shell/controls/date_box.h"

#include "platform/locale/regional.h"
#include "shell/context/working_context.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace shell {

std::optional<QDate> DigitsDate(QStringView text)
{
    const QStringView digits = text.trimmed();
    if (digits.size() != 8)
        return std::nullopt;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    // "30112025" reads as year 2025 from mid(4,4), month 11 from mid(2,2) and day 30 from left(2).
    const QDate date(digits.mid(4, 4).toInt(), digits.mid(2, 2).toInt(), digits.left(2).toInt());
    // A year below 100, as in "01010099", gives no date.
    if (!date.isValid() || date.year() < 100)
        return std::nullopt;
    return date;
}

DateBox::DateBox(const WorkingContext &context, QWidget *parent)
    : QLineEdit(parent), context_(context)
{
    // Ten characters hold two-digit day and month, a four-digit year and two one-character
    // symbols.
    setMaxLength(10);
}

std::optional<QDate> DateBox::Date() const
{
    return DateOf(text());
}

std::optional<QDate> DateBox::DateOf(const QString &text) const
{
    if (const std::optional<QDate> date = DigitsDate(text))
        return date;
    return regional::ParseDate(text, context_.Symbols());
}

void DateBox::SetDate(const QDate &date)
{
    const QString shown = ShownText(date);
    // The shown text also becomes the kept one, so HasTyping is false afterwards.
    PutBack(shown, shown);
}

void DateBox::ShowKept(const QDate &date)
{
    // Typing not yet taken stays on screen, and only the kept text changes.
    if (HasTyping())
        kept_ = ShownText(date);
    else
        SetDate(date);
}

void DateBox::PutBack(const QString &shown, const QString &kept)
{
    kept_ = kept;
    setText(shown);
}

QString DateBox::DateText(const QDate &date) const
{
    const QString symbol =
        context_.DateSymbol.isEmpty() ? QStringLiteral("/") : context_.DateSymbol;
    return date.toString(QStringLiteral("dd%1MM%1yyyy").arg(symbol));
}

QString DateBox::ShownText(const QDate &date) const
{
    return date.isValid() ? DateText(date) : QString();
}

QString DateBox::LeftText() const
{
    const std::optional<QDate> date = DigitsDate(text());
    return date ? DateText(*date) : text();
}

void DateBox::ShowDigitsAsDate()
{
    // What the record behind the box holds stays: the digits are the typing, shown otherwise.
    const QString left = LeftText();
    if (left != text())
        setText(left);
}

void DateBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    emit focusEntered();
}

void DateBox::focusOutEvent(QFocusEvent *event)
{
    // The digits are rewritten before focusLeft is emitted, so its handlers read the text with the
    // symbol.
    ShowDigitsAsDate();
    QLineEdit::focusOutEvent(event);
    emit focusLeft();
}

void DateBox::keyPressEvent(QKeyEvent *event)
{
    // Enter may apply the window's default button while the box keeps the focus.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        ShowDigitsAsDate();
    QLineEdit::keyPressEvent(event);
}

} // namespace shell
