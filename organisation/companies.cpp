/*
 * Database work behind the company card: checking that a company code is free, saving a company
 * with its contract updates and one bank row, reading stored bank rows, and deleting a company
 * that nothing refers to. SaveCompany and DeleteCompany each run in a db::Transaction and return
 * before Commit when they stop early, so the transaction is left uncommitted.
 */
#include "organisation/companies.h"

namespace organisation {

namespace {

// NULL columns read as empty text.
QString Text(const db::Value &value)
{
    return value.isNull() ? QString() : value.toString();
}

void WriteBankRow(db::Database &database, std::int64_t companyId, const CompanyBankRow &bank)
{
    // One parameter list serves both statements: its order matches the UPDATE's SET columns then
    // its WHERE keys, and the INSERT's column list.
    const db::Params values = {LiteralText(bank.debitAccount),
                               LiteralText(bank.responsible),
                               LiteralText(bank.specialCode),
                               LiteralText(bank.store),
                               IdValue(companyId),
                               bank.bankCode};
    database.Execute(QStringLiteral("UPDATE CompanyBank SET DebitAccount = ?, BankResponsible = ?, "
                                    "SpecialCode = ?, BankStore = ? "
                                    "WHERE CompanyId = ? AND BankCode = ?"),
                     values);
    // Changes() counts the rows the UPDATE touched; zero means the company has no row for this
    // bank yet, so one is inserted. Rows of other banks are never touched.
    if (database.Changes() > 0)
        return;
    database.Execute(QStringLiteral("INSERT INTO CompanyBank (DebitAccount, BankResponsible, "
                                    "SpecialCode, BankStore, CompanyId, BankCode) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     values);
}

} // namespace

bool CompanyCodeTaken(db::Database &database, double code, std::int64_t exceptId)
{
    // Leaving out exceptId lets a company keep its own code when saved again; the card passes its
    // current Id, which is 0 for a new company.
    return !database
                .Query(QStringLiteral("SELECT 1 FROM Companies WHERE CompanyCode = ? AND Id <> ?"),
                       {code, IdValue(exceptId)})
                .IsEmpty();
}

std::optional<std::int64_t> SaveCompany(db::Database &database, const CompanySave &save)
{
    db::Transaction transaction(database);
    // No Id means save.id names a row that is gone; returning here leaves the contracts and bank
    // rows unwritten as well.
    const auto id = WriteRow(database, QStringLiteral("Companies"), save.id, save.company);
    if (!id)
        return std::nullopt;
    // Contracts with RelationType 3 keep their own setting.
    if (save.payTermsWithDays)
        database.Execute(QStringLiteral("UPDATE TeachersRelations SET "
                                        "ComputeOtherPayTermsWithDays = ? "
                                        "WHERE CompanyId = ? AND RelationType <> 3"),
                         {db::YesNo(*save.payTermsWithDays), IdValue(*id)});
    // Only contracts still holding the old code move to the new one; for example, with the pair
    // ("1234", "5678") a contract with TKAD 1234 becomes 5678, and one with 9999 stays.
    if (save.kad1Copy)
        database.Execute(
            QStringLiteral("UPDATE TeachersRelations SET TKAD = ? "
                           "WHERE CompanyId = ? AND TKAD = ?"),
            {LiteralText(save.kad1Copy->second), IdValue(*id), LiteralText(save.kad1Copy->first)});
    if (save.bank)
        WriteBankRow(database, *id, *save.bank);
    transaction.Commit();
    return id;
}

std::optional<CompanyBankRow> ReadCompanyBank(db::Database &database, std::int64_t companyId,
                                              int bankCode)
{
    db::Recordset row = database.Query(
        QStringLiteral("SELECT * FROM CompanyBank WHERE CompanyId = ? AND BankCode = ?"),
        {IdValue(companyId), bankCode});
    if (row.IsEmpty())
        return std::nullopt;
    return CompanyBankRow{bankCode, Text(row.Field(QStringLiteral("DebitAccount"))),
                          Text(row.Field(QStringLiteral("BankResponsible"))),
                          Text(row.Field(QStringLiteral("SpecialCode"))),
                          Text(row.Field(QStringLiteral("BankStore")))};
}

std::vector<int> StoredBankCodes(db::Database &database, std::int64_t companyId)
{
    std::vector<int> codes;
    // Id 0 is a company not yet stored, so no query is run and the list is empty.
    if (companyId == 0)
        return codes;
    db::Recordset rows = database.Query(
        QStringLiteral("SELECT BankCode FROM CompanyBank WHERE CompanyId = ? ORDER BY BankCode"),
        {IdValue(companyId)});
    for (; !rows.Eof(); rows.MoveNext())
        codes.push_back(int(rows.Field(0).toInt()));
    return codes;
}

bool CompanyHasEmployees(db::Database &database, std::int64_t id)
{
    // UNION ALL with LIMIT 1 stops at the first link found in either table; one row is enough to
    // keep the company.
    return !database
                .Query(QStringLiteral("SELECT 1 FROM TeachersCompanies "
                                      "WHERE TeachersCompaniesCompanyId = ? "
                                      "UNION ALL SELECT 1 FROM TeachersRelations "
                                      "WHERE CompanyId = ? LIMIT 1"),
                       {IdValue(id), IdValue(id)})
                .IsEmpty();
}

CompanyDeletion DeleteCompany(db::Database &database, std::int64_t id)
{
    db::Transaction transaction(database);
    // Repeats the window's earlier check inside the transaction, so links made after that check
    // still stop the delete.
    if (CompanyHasEmployees(database, id))
        return CompanyDeletion::HasEmployees;
    // Bank rows go first, so no bank row is left naming a removed company.
    database.Execute(QStringLiteral("DELETE FROM CompanyBank WHERE CompanyId = ?"), {IdValue(id)});
    database.Execute(QStringLiteral("DELETE FROM Companies WHERE Id = ?"), {IdValue(id)});
    transaction.Commit();
    return CompanyDeletion::Deleted;
}

} // namespace organisation
