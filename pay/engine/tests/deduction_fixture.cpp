/*
 * Writes deduction-test rows straight into the pay fixture's database: deduction rules with their
 * terms and the earnings rules they draw on, companies, extra contracts, stored pays with tax and
 * levy lines, and loans. Each helper that returns an id returns the new row's, so tests can link
 * later rows to it.
 */
#include "deduction_fixture.h"

#include "fixture_rows.h"
#include "pay/engine/pay_terms.h"

namespace deductiontest {

using fixturerows::DateOrNull;
using fixturerows::Id;
using fixturerows::Insert;

// Runs in ascending order from kJanuary through kTraineeship, both ends included.
std::vector<int> AllTerms()
{
    std::vector<int> terms;
    for (int term = pay::terms::kJanuary; term <= pay::terms::kTraineeship; ++term)
        terms.push_back(term);
    return terms;
}

std::int64_t AddDeductionRule(paytest::PayFixture &fixture, const NewDeductionRule &rule,
                              const std::vector<std::int64_t> &payIns)
{
    db::Database &db = fixture.db();
    // SystemPayOut_ID is looked up from the code inside the insert, so a code with no SystemPayOut
    // row stores a null.
    const std::int64_t id = Insert(
        db,
        QStringLiteral("INSERT INTO RelationsPayOut (Relations_ID, SystemPayOut_ID, OrderNo, "
                       "MasterPRC, ClientPRC, ClientAmnt, FictitiousSalaryAmount, ValidFrom, "
                       "ValidTo, Expired) VALUES (?, (SELECT ID FROM SystemPayOut WHERE Code = ?), "
                       "?, ?, ?, ?, ?, ?, ?, ?)"),
        {Id(fixture.type), rule.code, rule.orderNo, rule.masterPrc, rule.clientPrc, rule.clientAmnt,
         rule.fictitious, DateOrNull(rule.validFrom), DateOrNull(rule.validTo),
         db::YesNo(rule.expired)});
    // Writes one RelationsPayOutTerms row per term of the rule; an empty list writes none.
    for (int term : rule.terms)
        db.Execute(QStringLiteral("INSERT INTO RelationsPayOutTerms (RelationsPayOut_ID, "
                                  "PayTerm_Id) VALUES (?, ?)"),
                   {Id(id), term});
    // Each earnings rule id is linked to the new deduction through RelationsPayInOut.
    for (std::int64_t payIn : payIns)
        db.Execute(QStringLiteral("INSERT INTO RelationsPayInOut (RelationsPayIn_ID, "
                                  "RelationsPayOut_ID) VALUES (?, ?)"),
                   {Id(payIn), Id(id)});
    return id;
}

std::int64_t AddCompany(paytest::PayFixture &fixture, const QString &name, const QString &taxNo)
{
    return Insert(fixture.db(),
                  QStringLiteral("INSERT INTO Companies (Company, TaxNo) VALUES (?, ?)"),
                  {name, taxNo});
}

std::int64_t AddContract(paytest::PayFixture &fixture, std::int64_t companyId)
{
    // The contract gets RelationType 2, PayWay 0 and a start on 1 September 2020, with -1 in both
    // the enabled and basic flags, under the fixture's employee and contract type.
    return Insert(
        fixture.db(),
        QStringLiteral("INSERT INTO TeachersRelations (MasterId, CompanyId, RelationId, "
                       "RelationType, PayWay, StartDate, EnabledRelation, BasicRelation) "
                       "VALUES (?, ?, ?, 2, 0, ?, -1, -1)"),
        {Id(fixture.master), Id(companyId), Id(fixture.type), db::Value(QDate(2020, 9, 1))});
}

std::int64_t AddStoredPay(paytest::PayFixture &fixture, const StoredPay &pay)
{
    db::Database &db = fixture.db();
    // A contract of 0 falls back to the fixture's contract. The pay lands in department 0 and
    // carries only PayCleanAmnt besides its period.
    const std::int64_t payId =
        Insert(db,
               QStringLiteral(
                   "INSERT INTO TeachersPay (PayMasterId, PayTeacherRelationId, PayTermId, "
                   "PayMonth, PayYear, PaySchools_ID, PayCleanAmnt) VALUES (?, ?, ?, ?, ?, 0, ?)"),
               {Id(fixture.master), Id(pay.contract ? pay.contract : fixture.contract), pay.term,
                pay.month, pay.year, pay.clean});
    // A rule id of 0 skips the line, so a pay can carry tax, a levy, both or neither.
    const auto line = [&](std::int64_t rule, double amount) {
        if (rule != 0)
            db.Execute(QStringLiteral("INSERT INTO TeachersPayOut (TeachersPay_PayID, "
                                      "ClientPayOutAmnt, RelationsPayOut_ID) VALUES (?, ?, ?)"),
                       {Id(payId), amount, Id(rule)});
    };
    line(pay.taxRule, pay.tax);
    line(pay.levyRule, pay.levy);
    return payId;
}

void AddLoan(paytest::PayFixture &fixture, std::int64_t companyId, double lent, double repaid)
{
    db::Database &db = fixture.db();
    // OR IGNORE lets the call go on when the link insert is rejected as a repeat; the loan insert
    // then looks the link up by employee and company.
    db.Execute(
        QStringLiteral("INSERT OR IGNORE INTO TeachersCompanies "
                       "(TeachersCompaniesMasterId, TeachersCompaniesCompanyId) VALUES (?, ?)"),
        {Id(fixture.master), Id(companyId)});
    // lent and repaid are stored as LoanInAmnt and LoanOutAmnt, dated 10 January 2024.
    db.Execute(QStringLiteral("INSERT INTO TeachersLoans (LoanTeachersCompaniesId, LoanDate, "
                              "LoanDescription, LoanInAmnt, LoanOutAmnt) VALUES ((SELECT "
                              "TeachersCompaniesId FROM TeachersCompanies WHERE "
                              "TeachersCompaniesMasterId = ? AND TeachersCompaniesCompanyId = ?), "
                              "?, ?, ?, ?)"),
               {Id(fixture.master), Id(companyId), db::Value(QDate(2024, 1, 10)),
                QStringLiteral("Προκαταβολή"), lent, repaid});
}

} // namespace deductiontest
