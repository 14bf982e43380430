#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/db/database.h"

namespace reports {

// An employee the year-end settlement check lists: one entry per employee.
struct SettlementEntry {
    std::int64_t masterId = 0;
    QString text;
};

// The pay rows of the contract of a row of the employee list statement, as a condition with its
// values: that statement names the contract's key ambiguously (the companies' key comes first),
// so the contract is found by its employee, company and type.
QString ListRowContractCondition();
db::Params ListRowContractValues(const db::Recordset &row);

// The employees of the employee list statement `listSql` whose contracts have a pay row in
// `year`, each once (by employee, so two namesakes both stay).
std::vector<SettlementEntry> SettlementListEntries(db::Database &db, const QString &listSql,
                                                   int year);

// An employee whose settlement pay is missing.
struct SettlementFinding {
    QString surname;
    QString name;
    QString fathersName;
};

// The open contracts entitled to the settlement, of the employees `masterIds` with the companies
// `companyIds`, started by 1 January of `year` (or without a start date), that have pays in the
// year but none of the settlement term.
std::vector<SettlementFinding> SettlementFindings(db::Database &db,
                                                  const std::vector<std::int64_t> &masterIds,
                                                  const std::vector<std::int64_t> &companyIds,
                                                  int year);

} // namespace reports
