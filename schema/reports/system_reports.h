#pragma once

#include "common/app_error.h"
#include "platform/db/database.h"

#include <QString>
#include <functional>

namespace schema {

// A side database that a re-creation needs is not there. Its number is the one the error boxes
// have always shown for a missing file.
class MissingReportFile : public AppError {
public:
    static constexpr int kNumber = 3024;

    explicit MissingReportFile(const QString &path);
    QString path() const { return path_; }

private:
    QString path_;
};

// A master catalogue without a system row: a re-creation from it would leave no system reports.
class EmptyReportMaster : public AppError {
public:
    static constexpr int kNumber = 3021;

    EmptyReportMaster(const QString &file, const QString &table);
};

// Rows copied so far and rows to copy in the whole run (catalogue and definitions together).
// Returning false stops the run: nothing is changed.
using RecreationProgress = std::function<bool(int done, int total)>;

struct RecreationCounts {
    bool completed = false; // false when the progress callback stopped the run
    int scripts = 0;        // system catalogue rows written
    int definitions = 0;    // definition rows written
};

// Replaces the system rows of the report catalogue (Scripts of `database`) with the system rows
// of the master catalogue TReports.db, and every report definition of RPTs.db in
// `databaseFolder` with the rows of RPTsReports.db, both masters in `programFolder`. The
// catalogue rows get new ids; the definitions keep the master's. Both replacements commit
// together or not at all, and user rows of the catalogue stay.
//
// The master definitions may be empty (the shipped state): RPTs.db is then emptied. Throws
// MissingReportFile when a file is missing (TReports.db first), EmptyReportMaster when the master
// catalogue has no system row, db::Error for a failed statement; in every case nothing has
// changed.
// Needs a connection without an open transaction (RPTs.db is attached for the run).
RecreationCounts RecreateSystemReports(db::Database &database, const QString &programFolder,
                                       const QString &databaseFolder,
                                       const RecreationProgress &progress = {});

} // namespace schema
