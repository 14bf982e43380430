#pragma once

#include "platform/db/database.h"

#include <QStringList>
#include <vector>

namespace filetools {

// One row of a selection read forward, kept after the selection has moved on: what a writer
// that writes an employee's line on meeting the next employee reads of the employee's last row.
class KeptRow {
public:
    // Copies the selection's current row.
    void Keep(const db::Recordset &rows);
    bool empty() const { return values_.empty(); }
    // A field by name, without regard to case (the first of that name); throws db::Error as
    // a selection does for an unknown name.
    db::Value Field(const QString &name) const;

private:
    QStringList names_;
    std::vector<db::Value> values_;
};

// Reads a selection to its end, so that one read forward holds the file no longer: a run that
// stops early does it before it shows a box. Nothing is thrown.
void ReadToEnd(db::Recordset &rows) noexcept;

} // namespace filetools
