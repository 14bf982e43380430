#pragma once

#include "platform/db/database.h"

#include <QString>
#include <cstdint>
#include <stdexcept>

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

// The words of the records that the windows of several subsystems write under.
QString EmployeeGoneText();         // the employee, or his link to the company
QString EmployeeContractGoneText(); // a contract of the employee
QString ContractTypeGoneText();     // a contract type
QString EarningsRuleGoneText();     // an earnings row of a contract type

// Whether the employee is still at the company: another workstation may have removed him, his
// contracts going with him.
bool EmployeeAtCompany(db::Database &database, std::int64_t masterId, std::int64_t companyId);
// Throws RecordGone(EmployeeGoneText()) when he is not.
void RequireEmployeeAtCompany(db::Database &database, std::int64_t masterId,
                              std::int64_t companyId);

// Called inside a writer's transaction before it writes: throws RecordGone(goneText) when no row
// of `table` meets `where` (written in code, its values bound to `params`).
void RequireRecord(db::Database &database, const QString &table, const QString &where,
                   const db::Params &params, const QString &goneText);

// Called inside a writer's transaction right after the update of one row by its key, read before
// the edit: throws RowGone(goneText) when the statement changed no row, the row having been
// deleted meanwhile by another workstation.
void RequireChanged(db::Database &database, const QString &goneText);
