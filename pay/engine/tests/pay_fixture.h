#pragma once

#include "pay/engine/engine_context.h"
#include "pay/engine/pay_state.h"
#include "platform/db/database.h"
#include "testing/data_folder_fixture.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace paytest {

// The months and every regular term, as a contract type's new rules are linked.
std::vector<int> RegularTerms();

// An earnings rule of the fixture's contract type.
struct Rule {
    QString code = QStringLiteral("S01");
    int orderNo = 1;
    double valueAmnt = 0;
    QString parser = QStringLiteral(" ");
    int tableId = 0;
    QDate validFrom = QDate(2020, 1, 1);
    QDate validTo;
    bool expired = false;
    std::vector<int> terms = RegularTerms();
};

// A rule of the fixture's defaults for an item code.
Rule RuleFor(const char *code, int orderNo = 1, double valueAmnt = 0, const char *parser = " ");

// The contract's own row for a rule.
struct Item {
    std::optional<double> newAmnt = 0;
    bool inactive = false;
    bool whole = false;
};

// A database made by the creation routine with one company, one employee, one contract type and
// one salaried contract of that type (department 0, no timetable); rules, items and ceilings are
// added by each test.
class PayFixture {
public:
    PayFixture();

    db::Database &db() { return folder.db(); }
    pay::EngineContext Context(const QDate &workDate, int payTermId) const;

    std::int64_t AddRule(const Rule &rule);
    std::int64_t AddItem(std::int64_t ruleId, const Item &item = {});
    // A rule with the contract's own row for it.
    std::int64_t AddRuleWithItem(const Rule &rule, const Item &item = {});
    std::int64_t AddCeilings(const QDate &from, const QDate &to, double monthly, double daily,
                             double newMonthly = 0, double newDaily = 0);
    // The hours and days of the contract in department 0.
    void SetDepartment(double obligationHours, double realHours, double obligationDays,
                       double realDays);
    // One column of the contract or of its employee, written as given.
    void SetContract(const QString &column, const db::Value &value);
    void SetEmployee(const QString &column, const db::Value &value);

    fixtures::DataFolder folder;
    std::int64_t company = 0;
    std::int64_t master = 0;
    std::int64_t type = 0;
    std::int64_t contract = 0;
};

} // namespace paytest
