#pragma once

#include <QPushButton>
#include <QString>

namespace report {

// A button found by its object name; Enter in a dialog must not press it unasked.
inline QPushButton *Button(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace report
