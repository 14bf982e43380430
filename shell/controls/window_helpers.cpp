#include "shell/controls/window_helpers.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>
#include <QWidget>

namespace shell {

void FillCombo(QComboBox &combo, const std::vector<ListEntry> &entries)
{
    const QSignalBlocker blocker(combo);
    combo.clear();
    for (const ListEntry &entry : entries)
        combo.addItem(entry.text, QVariant::fromValue<qlonglong>(entry.id));
    combo.setCurrentIndex(-1);
}

int ComboIndexOfId(const QComboBox &combo, std::int64_t id)
{
    for (int i = 0; i < combo.count(); ++i)
        if (combo.itemData(i).toLongLong() == id)
            return i;
    return -1;
}

void CenterForm(QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window.move(area.left() + (area.width() - window.width()) / 2,
                area.top() + (area.height() - window.height()) / 2);
}

} // namespace shell
