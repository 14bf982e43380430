#include "schema/upgrade/osyk_reload.h"

#include <exception>

namespace schema {

namespace {

struct OsykTable {
    const char *target;
    const char *columns;
    const char *source;
    int fields;
};

// In the order of the reload; source columns map by position.
const OsykTable kOsykTables[] = {
    {"Osyk_Kad", "Code, Description", "Dn_kad", 2},
    {"Osyk_Eid", "Code, Description", "Dn_eid", 2},
    {"Osyk_Kpk", "Code, Description, cPRC, mPRC, aPRC, DateFrom", "Dn_kpk", 6},
    {"Osyk_All", "Kad_Code, Eid_Code, Kpk_Code, DateFrom, DateTo", "Dn_kadeidkpk", 5},
    {"Osyk_Spc", "Eid_Code, OldKpk_Code, NewKpk_Code, DateFrom, DateTo", "Dn_Spc", 5},
    {"Osyk_Spcdesc", "Eid_Code, Description", "Dn_Spc_desc", 2},
};

QString Describe(const std::exception &error)
{
    if (const auto *dbError = dynamic_cast<const db::Error *>(&error))
        return dbError->message();
    return QString::fromUtf8(error.what());
}

} // namespace

void ReloadOsykTables(db::Database &db, const QString &tempDbPath)
{
    // The source is read through its own read-only connection: nothing stays attached to the
    // caller's connection, whose transaction may still be open, and a missing file is never
    // created empty.
    db::Database::OpenOptions readOnly;
    readOnly.readOnly = true;
    db::Database source = db::Database::Open(tempDbPath, readOnly);

    db::Transaction reload(db);
    for (const OsykTable &table : kOsykTables) {
        QStringList fields;
        QStringList marks;
        for (int i = 1; i <= table.fields; ++i) {
            fields << QStringLiteral("Field%1").arg(i);
            marks << QStringLiteral("?");
        }
        db.Execute(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(table.target)));
        db::Recordset rows = source.Query(
            QStringLiteral("SELECT %1 FROM %2")
                .arg(fields.join(QStringLiteral(", ")), QString::fromUtf8(table.source)));
        const QString insert =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QString::fromUtf8(table.target), QString::fromUtf8(table.columns),
                     marks.join(QStringLiteral(", ")));
        for (; !rows.Eof(); rows.MoveNext()) {
            db::Params values;
            for (int i = 0; i < table.fields; ++i)
                values.push_back(rows.Field(i));
            db.Execute(insert, values);
        }
    }
    reload.Commit();
}

bool UpdateOSYKFromTempDB(db::Database &db, const QString &tempDbPath, RepairReporter &reporter)
{
    try {
        ReloadOsykTables(db, tempDbPath);
        // Thousands of code rows replaced: the planner learns their new shape now (inside an
        // upgrade the chain does it once at its end).
        if (db.TransactionDepth() == 0)
            db.UpdateStatistics();
        return true;
    } catch (const std::exception &error) {
        reporter.Message(
            RepairReporter::Icon::Warning, QStringLiteral("Σφάλμα Εφαρμογής"),
            QStringLiteral("Παρουσιάστηκε σφάλμα εφαρμογής ") + QStringLiteral("\n\n") +
                QStringLiteral("Περιγραφή: ") + Describe(error) + QLatin1Char('\n') +
                QStringLiteral("Θέση: UpdateOSYKFromTempDB") + QLatin1Char('\n') +
                QStringLiteral("Παρακαλώ σημειώστε τα παραπάνω [Περιγραφή, Θέση], κλείστε "
                               "την εφαρμογή και επικοινωνήστε με την Εταιρία Korvane"));
        return false;
    }
}

} // namespace schema
