#pragma once

#include "platform/files/files.h"

#include <functional>
#include <optional>
#include <vector>

class QComboBox;

namespace maintenance {

// Where the backup and restore windows get the volumes they offer; tests give their own.
using VolumeSource = std::function<std::vector<files::Volume>()>;

// Fills the drive list: one entry per volume, shown by its path and carrying its kind; the first
// entry is selected (which raises the list's selection change).
void FillDriveList(QComboBox &list, const std::vector<files::Volume> &volumes);

// The volume of the selected entry; nothing when none is selected.
std::optional<files::Volume> SelectedVolume(const QComboBox &list,
                                            const std::vector<files::Volume> &volumes);

} // namespace maintenance
