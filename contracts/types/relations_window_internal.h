#pragma once

// What the two halves of the contract-type window (its frame, relations_window.cpp, and its
// edits, relations_edit.cpp) share.

#include <QColor>
#include <QPalette>
#include <QString>
#include <QWidget>

namespace contracts::internal {

inline const QString kWindowName = QStringLiteral("frmRelations");

// The letters of the user's rights, in their order.
enum Letter { kNewLetter, kEditLetter, kDeleteLetter };

// The background of an input.
inline void Colour(QWidget *control, const QColor &colour)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, colour);
    control->setPalette(palette);
}

} // namespace contracts::internal
