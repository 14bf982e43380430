/*
 * Turns cell values into the text the grids compare and show. GridCellText is the common form:
 * booleans become "-1" or "0", and any other value goes through the database value's text.
 * IsTicked and the value-list lookup compare in that form. GridShownText picks a display for each
 * column kind and falls back to that text.
 */
#include "shell/controls/grid_column.h"

#include "common/values.h"
#include "platform/db/value.h"
#include "platform/locale/regional.h"

namespace shell {

QString GridCellText(const QVariant &value)
{
    // Booleans are turned into "-1" and "0" here, so that true matches a stored -1 when cells are
    // compared.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    return ValueText(db::Value::fromVariant(value));
}

bool IsTicked(const QVariant &value)
{
    return GridCellText(value) == QLatin1String("-1");
}

QString GridShownText(const GridColumn &column, const QVariant &value)
{
    const db::Value cell = db::Value::fromVariant(value);
    switch (column.kind) {
    case GridColumn::Kind::Check:
        return QString();
    case GridColumn::Kind::Number:
        // Without a format, or without a numeric value, the number falls through to its plain
        // text.
        if (!column.format.isEmpty())
            if (const auto number = NumericValue(cell))
                return regional::FormatNumber(*number, column.format);
        break;
    case GridColumn::Kind::Date:
        if (const auto date = DateValue(cell))
            return regional::ShortDateText(*date);
        break;
    case GridColumn::Kind::ValueList: {
        const QString text = GridCellText(value);
        // Items are matched by cell text, so an item valued true matches a cell holding -1. The
        // first match wins, and with no match the plain text is shown.
        for (const GridValueItem &item : column.items)
            if (GridCellText(item.value) == text)
                return item.text;
        break;
    }
    case GridColumn::Kind::DatedDay: {
        // "dd/mm/yyyy" run together with the weekday name in the cell; a blank between them.
        const QString text = GridCellText(value);
        // "dd/mm/yyyyNAME" becomes "dd/mm/yyyy NAME". Text of ten characters or fewer, or with a
        // blank already at index 10, is shown as it is.
        if (text.size() > 10 && text.at(10) != QLatin1Char(' '))
            return text.left(10) + QLatin1Char(' ') + text.mid(10);
        return text;
    }
    case GridColumn::Kind::Time: {
        const QString text = GridCellText(value);
        // "0930" shows as "09:30"; text of any other length shows as stored.
        if (text.size() == 4)
            return text.left(2) + QLatin1Char(':') + text.right(2);
        break;
    }
    case GridColumn::Kind::Text:
        break;
    }
    return GridCellText(value);
}

} // namespace shell
