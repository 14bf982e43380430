#pragma once

#include "organisation/row_writer.h"
#include "platform/db/database.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace organisation {

// A company's payroll data with one bank.
struct CompanyBankRow {
    int bankCode = 0;
    QString debitAccount;
    QString responsible;
    QString specialCode;
    QString store;
};

// What a save of the company card writes, in one transaction.
struct CompanySave {
    std::int64_t id = 0; // 0: a new company
    RowValues company;   // the Companies columns
    // The contracts of the company but the freelance ones (RelationType 3) take the company's
    // gifts/leave option.
    std::optional<bool> payTermsWithDays;
    // The contracts whose activity code is `oldKad1` take `newKad1`.
    std::optional<std::pair<QString, QString>> kad1Copy;
    // The chosen bank's row of the company, inserted or updated; the other banks' rows stay.
    std::optional<CompanyBankRow> bank;
};

// True when another company than `exceptId` has the code.
bool CompanyCodeTaken(db::Database &database, double code, std::int64_t exceptId);

// Writes the save; the company's Id, or no value when company `save.id` is gone (nothing
// written). A failure leaves company, contracts and bank rows as they were.
std::optional<std::int64_t> SaveCompany(db::Database &database, const CompanySave &save);

// The stored bank row of a company, if any.
std::optional<CompanyBankRow> ReadCompanyBank(db::Database &database, std::int64_t companyId,
                                              int bankCode);

// The bank codes for which the company has stored bank data, in code order.
std::vector<int> StoredBankCodes(db::Database &database, std::int64_t companyId);

// True while people are linked to the company or contracts name it: such a company is kept.
bool CompanyHasEmployees(db::Database &database, std::int64_t id);

enum class CompanyDeletion { Deleted, HasEmployees };
// Deletes a company with its bank rows and departments in one transaction, unless it has
// employees.
CompanyDeletion DeleteCompany(db::Database &database, std::int64_t id);

} // namespace organisation
