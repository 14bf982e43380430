/*
 * Lists and selects the print set-ups of one report for one user, using the cache name, data
 * folder and user id kept by Init, which must run first. Every query reads the set-ups again
 * through ReadSetups or CurrentSetup, and a selection is written through StoreSelectedSetupId.
 */
#include "platform/report/print_setup_store.h"

#include "platform/report/setups.h"

#include <QComboBox>

namespace report {

void PrintSetupStore::Init(const QString &cacheName, const QString &dataFolder, int userId)
{
    cacheName_ = cacheName;
    dataFolder_ = dataFolder;
    userId_ = userId;
}

std::vector<PrintSetup> PrintSetupStore::Setups() const
{
    // The base entry comes first with id 0. A row whose owner is 0 is marked shared.
    std::vector<PrintSetup> setups{{0, kBaseSetupTitle, true}};
    for (const SetupRow &row : ReadSetups(dataFolder_, cacheName_, userId_))
        setups.push_back({row.id, row.title, row.ownerId == 0});
    return setups;
}

int PrintSetupStore::FillSetupTitles(QComboBox &combo) const
{
    combo.clear();
    // When the current set-up is not among the listed ones, index 0, the base set-up, is selected.
    const int current = CurrentSetupId();
    int currentIndex = 0;
    for (const PrintSetup &setup : Setups()) {
        if (setup.id == current)
            currentIndex = combo.count();
        combo.addItem(setup.title, setup.id);
    }
    combo.setCurrentIndex(currentIndex);
    return currentIndex;
}

void PrintSetupStore::SelectSetup(const QComboBox &combo)
{
    // An empty combo, whose current index is -1, selects 0, the base set-up.
    SelectSetupId(combo.currentIndex() < 0 ? 0 : combo.currentData().toInt());
}

int PrintSetupStore::CurrentSetupId() const
{
    const std::optional<SetupRow> current = CurrentSetup(dataFolder_, cacheName_, userId_);
    return current ? current->id : 0;
}

void PrintSetupStore::SelectSetupId(int id)
{
    StoreSelectedSetupId(cacheName_, userId_, id);
}

} // namespace report
