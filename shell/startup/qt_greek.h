#pragma once

class QCoreApplication;

namespace shell {

// Puts Qt's own dialogs (file choosers, print and preview dialogs, standard buttons, text
// menus) in Greek, as the rest of the program. Installed once per program, before any window.
void InstallQtGreekTexts(QCoreApplication &application);

// Qt's text for a source text of one of its dialogs, as the installed texts give it.
// For the tests: what a dialog would show.
const char16_t *QtGreekText(const char *context, const char *source);

} // namespace shell
