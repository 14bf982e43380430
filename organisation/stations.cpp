/*
 * Lists the machine's printers and stores workstation rows. Saves and deletes each run in their
 * own transaction. A delete checks the Used flag in the same transaction first.
 */
#include "organisation/stations.h"

#include "organisation/row_writer.h"

#include <QPrinterInfo>

namespace organisation {

QStringList SystemPrinters::PrinterNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

bool StationCodeTaken(db::Database &database, int code, std::int64_t exceptId)
{
    // The station's own row is excluded, so saving a station again with its own code does not
    // count as taken.
    return !database
                .Query(QStringLiteral("SELECT 1 FROM Stations WHERE Code = ? AND Id <> ?"),
                       {code, IdValue(exceptId)})
                .IsEmpty();
}

std::optional<std::int64_t> SaveStation(db::Database &database, std::int64_t id,
                                        const StationCard &card)
{
    db::Transaction transaction(database);
    const auto written = WriteRow(database, QStringLiteral("Stations"), id,
                                  {{QStringLiteral("Code"), card.code},
                                   {QStringLiteral("Description"), card.description},
                                   {QStringLiteral("DefaultPrinter"), card.printer}});
    // Commit runs only when a row was written; for a deleted row the transaction is left
    // uncommitted.
    if (written)
        transaction.Commit();
    return written;
}

bool StationInUse(db::Database &database, std::int64_t id)
{
    return database.Scalar(QStringLiteral("SELECT Used FROM Stations WHERE Id = ?"), {IdValue(id)})
        .toBool();
}

StationDeletion DeleteStation(db::Database &database, std::int64_t id)
{
    db::Transaction transaction(database);
    // The in-use check and the delete share one transaction. A station found in use returns before
    // Commit.
    if (StationInUse(database, id))
        return StationDeletion::InUse;
    database.Execute(QStringLiteral("DELETE FROM Stations WHERE Id = ?"), {IdValue(id)});
    transaction.Commit();
    return StationDeletion::Deleted;
}

} // namespace organisation
