#pragma once

#include <QPushButton>
#include <QString>

#include <initializer_list>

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

// Shows and enables the buttons, or hides and disables them: the browse buttons of a record
// window give way to Save and Cancel while it edits.
inline void ShowCommandButtons(std::initializer_list<QPushButton *> buttons, bool shown)
{
    for (QPushButton *button : buttons) {
        button->setVisible(shown);
        button->setEnabled(shown);
    }
}

} // namespace shell
