#pragma once

#include "shell/startup/login_data.h"

#include <cstdint>
#include <vector>

class QComboBox;
class QWidget;

namespace shell {

// Clears the list and adds the entries with their ids as item data; no entry is selected and no
// selection signal fires.
void FillCombo(QComboBox &combo, const std::vector<ListEntry> &entries);

// Index of the first entry whose item data is `id`; -1 when there is none.
int ComboIndexOfId(const QComboBox &combo, std::int64_t id);

// Moves the window to the middle of its screen. A child window of the main window (framed now,
// or as it first shows) has its frame centred on the screen, then moved only as far as needed
// to lie inside the area of the child windows.
void CenterForm(QWidget &window);

} // namespace shell
