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

// Moves the window to the middle of its screen.
void CenterForm(QWidget &window);

} // namespace shell
