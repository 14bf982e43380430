/*
 * Shows volumes in a combo box and maps its selection back to a volume. Both functions rest on the
 * list's entries being in the same order as the vector.
 */
#include "maintenance/volume_list.h"

#include <QComboBox>

namespace maintenance {

void FillDriveList(QComboBox &list, const std::vector<files::Volume> &volumes)
{
    list.clear();
    for (const files::Volume &volume : volumes)
        list.addItem(volume.path, int(volume.kind));
    if (list.count() > 0)
        list.setCurrentIndex(0);
}

std::optional<files::Volume> SelectedVolume(const QComboBox &list,
                                            const std::vector<files::Volume> &volumes)
{
    const int index = list.currentIndex();
    // An index past the vector, for example after the vector changed without a refill, gives no
    // volume instead of reading out of range.
    if (index < 0 || index >= int(volumes.size()))
        return std::nullopt;
    return volumes[std::size_t(index)];
}

} // namespace maintenance
