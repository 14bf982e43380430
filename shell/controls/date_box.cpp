#include "shell/controls/date_box.h"

#include "platform/locale/regional.h"
#include "shell/context/working_context.h"

#include <QFocusEvent>
#include <QTimer>

namespace shell {

DateBox::DateBox(const WorkingContext &context, QWidget *parent)
    : QLineEdit(parent), context_(context)
{
    setMaxLength(10);
}

std::optional<QDate> DateBox::Date() const
{
    return regional::ParseDate(text(), context_.Symbols());
}

void DateBox::SetDate(const QDate &date)
{
    if (!date.isValid()) {
        clear();
        return;
    }
    setText(DateText(date));
}

QString DateBox::DateText(const QDate &date) const
{
    const QString symbol =
        context_.DateSymbol.isEmpty() ? QStringLiteral("/") : context_.DateSymbol;
    return date.toString(QStringLiteral("dd%1MM%1yyyy").arg(symbol));
}

void DateBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // A mouse click would place the cursor after the selection is made.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
    emit focusEntered();
}

void DateBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    emit focusLeft();
}

} // namespace shell
