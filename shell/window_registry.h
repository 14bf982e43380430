#pragma once

#include <QString>
#include <functional>
#include <initializer_list>
#include <map>

class QWidget;

namespace shell {

class MessageService;
class WorkingContext;
class frmMdi;

// How the main window shows a window it opens by name.
enum class WindowMode {
    Child, // a child window in the main window's MDI area (record windows, change dialogs,
           // calendar, calculator, tips)
    Modal, // a modal dialog; the factory must return a QDialog, shown through MessageService::Exec
};

// What a factory gets to build its window.
struct WindowRequest {
    WorkingContext &context;
    MessageService &messages;
    frmMdi &mainWindow;
    // The main window's active child window (its inner widget) when the window was asked for;
    // the sort window works on it. nullptr when no child is active.
    QWidget *activeChild = nullptr;
    // A value the opening menu entry hands over, for windows that serve several entries
    // (the tax-file tool: 0 for the [Ε7] file, 1 for the income certificates). 0 otherwise.
    int caller = 0;
};

// The windows that the main window's menus, toolbar and shortcut keys open, by window name
// ("frmChangeCompany", "frmCalendar", "frmTeachers" ...). A menu entry whose window is not
// registered stays present and disabled; a shortcut or button for it does nothing.
//
// A factory returns a new window without a parent whose object name is the registered name, or
// nullptr when it cannot make one (a message has been shown). The main window takes it over:
// a Child window goes into the MDI area and is deleted when closed; a Modal dialog is run and
// deleted after it returns. A window whose name is already open as a child is activated
// instead of being made again.
//
// Registering, for example in the start-up code of a subsystem:
//
//     registry.Register(QStringLiteral("frmCalendar"), shell::WindowMode::Child,
//                       [](const shell::WindowRequest &request) -> QWidget * {
//                           return new frmCalendar(request.context, request.messages);
//                       });
class WindowRegistry {
public:
    using Factory = std::function<QWidget *(const WindowRequest &request)>;

    // Adds a window, or replaces the factory of a name registered before.
    void Register(const QString &name, WindowMode mode, Factory factory);

    bool Contains(const QString &name) const;
    // Child for a name that is not registered.
    WindowMode Mode(const QString &name) const;
    // A new window from the name's factory; nullptr when the name is not registered.
    QWidget *Create(const QString &name, const WindowRequest &request) const;

private:
    struct Entry {
        WindowMode mode;
        Factory factory;
    };
    std::map<QString, Entry> entries_;
};

// Registers the windows that the shell itself provides (change dialogs, find, sort, calendar,
// calculator, about, update settings, tips ...). Each shell window file adds its own line in
// shell/shell_windows.cpp. The program starts from this set and adds the windows of the
// subsystems above the shell.
void RegisterShellWindows(WindowRegistry &registry);

// A registry holding the shell's windows.
WindowRegistry ShellWindows();

// How a subsystem above the shell adds its windows: one registration function per subsystem,
// declared in its folder and called by the program and by the tests that build the real main
// window. For example, in contracts/types/windows.h:
//
//     void RegisterContractTypeWindows(shell::WindowRegistry &registry);
//
// which registers "frmRelations"; app/main.cpp lists it in ProgramWindows, and a test opens
//     shell::frmMdi(context, messages, shell::ProgramWindows({RegisterContractTypeWindows}))
// to reach the window through the real menus.
using RegisterWindowsFunction = void (*)(WindowRegistry &registry);

// The shell's windows, then those of each registration function in order (a later one may
// replace a name registered before).
WindowRegistry ProgramWindows(std::initializer_list<RegisterWindowsFunction> subsystems);

} // namespace shell
