/*
 * Keeps a name-keyed map of window factories with their show modes; ProgramWindows starts from the
 * shell's own set and lets each subsystem function add to or replace it in the order given.
 */
#include "shell/window_registry.h"

#include <QWidget>

namespace shell {

void WindowRegistry::Register(const QString &name, WindowMode mode, Factory factory)
{
    // Assigning through operator[] replaces an earlier entry of the same name, its mode and
    // factory both.
    entries_[name] = Entry{mode, std::move(factory)};
}

bool WindowRegistry::Contains(const QString &name) const
{
    return entries_.count(name) > 0;
}

WindowMode WindowRegistry::Mode(const QString &name) const
{
    const auto found = entries_.find(name);
    return found == entries_.end() ? WindowMode::Child : found->second.mode;
}

QWidget *WindowRegistry::Create(const QString &name, const WindowRequest &request) const
{
    const auto found = entries_.find(name);
    // An entry registered with an empty factory still counts for Contains but makes no window.
    if (found == entries_.end() || !found->second.factory)
        return nullptr;
    return found->second.factory(request);
}

WindowRegistry ShellWindows()
{
    WindowRegistry registry;
    RegisterShellWindows(registry);
    return registry;
}

WindowRegistry ProgramWindows(std::initializer_list<RegisterWindowsFunction> subsystems)
{
    WindowRegistry registry = ShellWindows();
    for (RegisterWindowsFunction add : subsystems)
        if (add)
            add(registry);
    return registry;
}

} // namespace shell
