#pragma once

#include <QString>
#include <vector>

class QComboBox;

namespace report {

// One print set-up of a report as the report window lists it; id 0 is "Βασικές ρυθμίσεις",
// the layout as the script writes it.
struct PrintSetup {
    int id = 0;
    QString title;
    bool shared = false; // made for every user
};

// The named print set-ups of one report for one user, as the report window lists them. The
// choice is kept in the user's settings and applied by the next ReportEngine::OpenReport of the
// same cache name.
class PrintSetupStore {
public:
    // The set-ups of `cacheName` (prefix and report code) in RPTs.db of `dataFolder` for `userId`.
    void Init(const QString &cacheName, const QString &dataFolder, int userId);

    // "Βασικές ρυθμίσεις" first, then the user's own and the shared set-ups by title; another
    // user's set-ups are not listed.
    std::vector<PrintSetup> Setups() const;

    // Fills `combo` with the titles (each item's data the set-up id) and returns the index of
    // the current set-up.
    int FillSetupTitles(QComboBox &combo) const;
    // Makes the set-up picked in `combo` the current one.
    void SelectSetup(const QComboBox &combo);

    // The current set-up; 0 when it is the base one or the chosen one is gone.
    int CurrentSetupId() const;
    void SelectSetupId(int id);

private:
    QString cacheName_;
    QString dataFolder_;
    int userId_ = 0;
};

} // namespace report
