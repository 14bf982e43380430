#pragma once

#include "platform/db/database.h"

#include <QString>
#include <optional>
#include <vector>

// The named print set-ups of a report, stored as rows of RS in RPTs.db: RptKey the report's
// cache name, OwnerId the user who made it (0: every user's), Title, and Def the script text that
// overrides the report's layout. The base set-up ("Βασικές ρυθμίσεις", id 0) is the script as
// written and has no row.
namespace report {

inline const QString kBaseSetupTitle = QStringLiteral("Βασικές ρυθμίσεις");

struct SetupRow {
    int id = 0;
    QString title;
    int ownerId = 0;
    QString def;
};

// RPTs.db of a data folder.
QString SetupDatabasePath(const QString &dataFolder);

// The user's own set-ups and the shared ones of a report, by title; none when RPTs.db is missing.
std::vector<SetupRow> ReadSetups(const QString &dataFolder, const QString &cacheName, int userId);
std::vector<SetupRow> ReadSetups(db::Database &database, const QString &cacheName, int userId);

// The set-up the user chose for a report (kept in the user's settings beside the printer);
// 0 for the base set-up.
int SelectedSetupId(const QString &cacheName, int userId);
void StoreSelectedSetupId(const QString &cacheName, int userId, int id);

// The chosen set-up when the user may still see it.
std::optional<SetupRow> CurrentSetup(const QString &dataFolder, const QString &cacheName,
                                     int userId);

// Writers for the set-up editor; each runs in the caller's transaction. A rename or a save of a
// set-up that another workstation deleted meanwhile throws db::RowGone (platform/db/record_gone.h)
// with SetupGoneText(), having changed nothing.
QString SetupGoneText();
int InsertSetup(db::Database &database, const QString &cacheName, int userId, const QString &title,
                const QString &def);
void RenameSetup(db::Database &database, int id, const QString &title);
void SaveSetupDef(db::Database &database, int id, const QString &def);
void DeleteSetup(db::Database &database, int id);

// The per-user settings keys of a report's printer: "<cache name>\Prn\PrnName" and "...\Paper".
QString PrinterNameKey(const QString &cacheName);
QString PaperKey(const QString &cacheName);

} // namespace report
