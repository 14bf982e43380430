#pragma once

#include "engine_fixture.h" // prints texts in failed comparisons
#include "pay_fixture.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

// Deduction rules, stored pays, companies and loans on top of the pay fixture.
namespace deductiontest {

// Pay terms 1 to 42.
std::vector<int> AllTerms();

// A deduction rule of the fixture's contract type.
struct NewDeductionRule {
    QString code;
    double clientPrc = 0;
    double masterPrc = 0;
    double clientAmnt = 0;
    double fictitious = 0;
    int orderNo = 1;
    QDate validFrom = QDate(2020, 1, 1);
    QDate validTo = {};
    bool expired = false;
    std::vector<int> terms = AllTerms();
};

// The rule, taken from the earnings rules `payIns` (RelationsPayIn ids).
std::int64_t AddDeductionRule(paytest::PayFixture &fixture, const NewDeductionRule &rule,
                              const std::vector<std::int64_t> &payIns = {});

std::int64_t AddCompany(paytest::PayFixture &fixture, const QString &name, const QString &taxNo);
// A salaried contract of the fixture's employee and contract type at a company.
std::int64_t AddContract(paytest::PayFixture &fixture, std::int64_t companyId);

// A stored pay (whole contract) of the fixture's employee with its taxable amount and, where
// the rule id is not 0, an income tax and a levy line.
struct StoredPay {
    std::int64_t contract = 0;
    int term = 5;
    int month = 5;
    int year = 2024;
    double clean = 0;
    std::int64_t taxRule = 0;
    double tax = 0;
    std::int64_t levyRule = 0;
    double levy = 0;
};
std::int64_t AddStoredPay(paytest::PayFixture &fixture, const StoredPay &pay);

// A loan row of the fixture's employee at a company (the employee-company link is made when
// missing).
void AddLoan(paytest::PayFixture &fixture, std::int64_t companyId, double lent, double repaid);

} // namespace deductiontest
