#pragma once

#include <QPushButton>
#include <QString>

namespace shell {

// A command button found by its object name; Enter in the window must not press it unasked.
inline QPushButton *CommandButton(const QString &name, const QString &caption,
                                  QWidget *parent = nullptr)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace shell
