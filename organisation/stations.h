#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace organisation {

// The printers of this machine, by the names the platform gives them.
class PrinterProvider {
public:
    virtual ~PrinterProvider() = default;
    virtual QStringList PrinterNames() const = 0;
};

// The machine's installed printers.
class SystemPrinters : public PrinterProvider {
public:
    QStringList PrinterNames() const override;
};

// True when another workstation than row `exceptId` has the code.
bool StationCodeTaken(db::Database &database, int code, std::int64_t exceptId);

struct StationCard {
    int code = 0;
    QString description;
    QString printer;
};

// Writes the card as workstation `id` (0: a new one); the row's Id, or no value when
// workstation `id` is gone. The columns the login keeps are not touched.
std::optional<std::int64_t> SaveStation(db::Database &database, std::int64_t id,
                                        const StationCard &card);

// True while a running copy of the program works as the workstation.
bool StationInUse(db::Database &database, std::int64_t id);

enum class StationDeletion { Deleted, InUse };
// Deletes the workstation unless a running copy works as it.
StationDeletion DeleteStation(db::Database &database, std::int64_t id);

} // namespace organisation
