#pragma once

#include "platform/db/database.h"
#include "platform/db/record_gone.h"

#include <QString>
#include <cstdint>

// A record or row gone and the check after an update by key belong to the database layer, whose
// writers below this folder throw them too; the program's own records' words and checks are here.
using db::RecordGone;
using db::RequireChanged;
using db::RowGone;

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
