#pragma once

// Small conversions the contract-type window's sources share.

#include "common/values.h"
#include "platform/db/value.h"
#include "shell/controls/array_grid.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace contracts::internal {

// The title of the window's message boxes.
inline const QString kCaption = QStringLiteral("Συμβάσεις");

// A key bound into a statement.
inline db::Value Id(std::int64_t id)
{
    return db::Value(static_cast<long long>(id));
}

inline db::Value ValueOf(const QVariant &cell)
{
    return db::Value::fromVariant(cell);
}

inline db::Value CellValue(const shell::ArrayGridModel &array, int cell, int row)
{
    return db::Value::fromVariant(array.Cell(cell, row));
}

// A grid cell as a number; blank or not a number counts 0.
inline double CellNumber(const shell::ArrayGridModel &array, int cell, int row)
{
    return NumericValue(CellValue(array, cell, row)).value_or(0);
}

// The background of an input that can be typed in.
inline QColor WindowColour()
{
    return QApplication::palette().color(QPalette::Base);
}

// The object name of the index-th control of an array ("cmdButton_2").
inline QString Indexed(const char *name, int index)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

} // namespace contracts::internal
