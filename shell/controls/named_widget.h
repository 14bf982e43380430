#pragma once

#include <QString>

namespace shell {

// The widget with the object name its window and the tests find it by.
template <typename T> T *Named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace shell
