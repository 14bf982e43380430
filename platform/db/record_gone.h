#pragma once

#include <QString>
#include <stdexcept>

namespace db {

class Database;

// A record that another workstation deleted after the window read it, found by a write before it
// wrote anything: the write stops, its transaction rolls back, and the window tells text() (the
// record's own words, such as "Ο Εργαζόμενος έχει διαγραφεί από άλλο Χρήστη!"), never a fault.
class RecordGone : public std::runtime_error {
public:
    explicit RecordGone(const QString &text);

    QString text() const { return text_; }

private:
    QString text_;
};

// A row within what a window shows (a line of a ledger, a day of a period, an item of a card) that
// another workstation deleted while the record it belongs to stays: the window may read that
// record again and show what is stored now.
class RowGone : public RecordGone {
public:
    using RecordGone::RecordGone;
};

// Called inside a writer's transaction right after the update of one row by its key, read before
// the edit: throws RowGone(goneText) when the statement changed no row, the row having been
// deleted meanwhile by another workstation.
void RequireChanged(Database &database, const QString &goneText);

} // namespace db
