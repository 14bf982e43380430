/*
 * Checks RegistryMonthlyWage and RegistryPayInSum against contracts built on one relation type.
 * The fixture's constructor creates that type and links two pay-in items to it, S01 at order 1 and
 * S02 at order 2. AddContract then attaches per-contract amounts to those items. Wage formats a
 * monthly wage through RegistryNumber2, with the context's WorkDate fixed at 15 March 2024. The
 * tests also check that computing one contract leaves another contract's later result unchanged.
 */
#include "files/registry/registry_values.h"
#include "files/registry/registry_wage.h"

#include "testing/data_folder_fixture.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

class RegistryWage : public ::testing::Test {
protected:
    RegistryWage()
    {
        // The work date is set before any computation reads the context.
        context_.WorkDate = QDate(2024, 3, 15);
        db().Execute(QStringLiteral("INSERT INTO Relations (Relation) VALUES (?)"),
                     {QStringLiteral("Ιδιωτικοί εκπαιδευτικοί")});
        // type_ must be set before AddItem, which links each item to it.
        type_ = db().LastInsertId();
        salary_ = AddItem(QStringLiteral("S01"), 1);
        allowance_ = AddItem(QStringLiteral("S02"), 2);
    }

    db::Database &db() { return folder_.db(); }

    // Reuses a SystemPayIn row with this code if one exists, otherwise inserts one. It then links
    // the item to the relation type and returns the RelationsPayIn id that contracts refer to.
    std::int64_t AddItem(const QString &code, int order)
    {
        db::Value item =
            db().Scalar(QStringLiteral("SELECT ID FROM SystemPayIn WHERE Code = ?"), {code});
        // Looking the code up first avoids a second SystemPayIn row when the data folder already
        // holds the code.
        if (item.isNull()) {
            db().Execute(
                QStringLiteral("INSERT INTO SystemPayIn (Code, Description) VALUES (?, ?)"),
                {code, code});
            item = db().LastInsertId();
        }
        db().Execute(QStringLiteral("INSERT INTO RelationsPayIn (Relations_ID, SystemPayIn_ID, "
                                    "OrderNo, Parser, ValueAmnt, SystemTableDef_ID) "
                                    "VALUES (?, ?, ?, ' ', 0, 0)"),
                     {db::Value(static_cast<long long>(type_)), item, order});
        return db().LastInsertId();
    }

    // A zero amount stores no TeachersRelationsPayIn row, so AddContract(0, 0, 0, 0) gives a
    // contract with no items at all.
    std::int64_t AddContract(int payWay, double weeklyHours, double salary, double allowance)
    {
        db().Execute(QStringLiteral("INSERT INTO TeachersRelations (RelationId, PayWay, "
                                    "WeeklyHours, StartDate) VALUES (?, ?, ?, '2024-01-01')"),
                     {db::Value(static_cast<long long>(type_)), payWay, weeklyHours});
        const std::int64_t contract = db().LastInsertId();
        // Each pair is a RelationsPayIn id and the amount to store for it.
        for (const auto &[rule, amount] : {std::pair{salary_, salary}, {allowance_, allowance}})
            if (amount != 0)
                db().Execute(QStringLiteral("INSERT INTO TeachersRelationsPayIn "
                                            "(TeachersRelations_ID, RelationsPayIn_ID, NewAmnt) "
                                            "VALUES (?, ?, ?)"),
                             {db::Value(static_cast<long long>(contract)),
                              db::Value(static_cast<long long>(rule)), amount});
        return contract;
    }

    QString Wage(std::int64_t contract, const db::Value &payWay, const db::Value &hour,
                 const db::Value &week)
    {
        return registry::RegistryNumber2(
            registry::RegistryMonthlyWage(db(), context_, contract, 0, payWay, hour, week));
    }

    fixtures::DataFolder folder_;
    pay::EngineContext context_;
    std::int64_t type_ = 0;
    std::int64_t salary_ = 0;
    std::int64_t allowance_ = 0;
};

TEST_F(RegistryWage, MonthlyWageByPaymentWay)
{
    // Its items sum to 650 + 50 = 700, the salaried result below.
    const std::int64_t salaried = AddContract(0, 0, 650, 50);
    const std::int64_t none = AddContract(0, 0, 0, 0);
    const struct {
        const char *label;
        std::int64_t contract;
        db::Value payWay, hour, week;
        const char *expected;
    } cases[] = {
        {"daily", none, 2, 5, 20, "433,00"},
        {"daily 5.5", none, 2, 5.5, 20, "476,30"},
        {"hourly", none, 1, 10, 25, "1041,50"},
        {"hourly without amount", salaried, 1, db::Value(), 25, "0,00"},
        {"salaried", salaried, 0, db::Value(), db::Value(), "700,00"},
        {"salaried without items", none, 0, db::Value(), db::Value(), "0,00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Wage(c.contract, c.payWay, c.hour, c.week), QString::fromUtf8(c.expected))
            << c.label;
}

TEST_F(RegistryWage, EachContractIsComputedOnItsOwnPayState)
{
    const std::int64_t salaried = AddContract(0, 0, 650, 50);
    // An hourly contract: 25 weekly hours, rate item 10, no allowance.
    const std::int64_t hourly = AddContract(1, 25, 10, 0);
    const QString first = Wage(salaried, 0, db::Value(), db::Value());
    // The departure of an hourly contract is its earnings sum: the rate times the weekly hours.
    EXPECT_EQ(registry::RegistryNumber2(registry::RegistryPayInSum(db(), context_, hourly, 0)),
              QStringLiteral("250,00"));
    // The earlier sum for the hourly contract must not change the salaried result.
    EXPECT_EQ(Wage(salaried, 0, db::Value(), db::Value()), first);
    EXPECT_EQ(first, QStringLiteral("700,00"));
}

TEST_F(RegistryWage, AnHourlyContractWithATimetableCountsNoHoursWithoutAMonth)
{
    // The allowance of 40 is the only item the month-less sum counts, as the expected 40,00 shows.
    const std::int64_t hourly = AddContract(1, 25, 10, 40);
    db().Execute(QStringLiteral("UPDATE TeachersRelations SET ExistTimeTable = -1 WHERE Id = ?"),
                 {db::Value(static_cast<long long>(hourly))});
    // The sum is asked without a pay month: the timetable's month hours count nothing and the
    // other items count as they stand; the hire's wage is the product of its rate and hours.
    EXPECT_EQ(registry::RegistryNumber2(registry::RegistryPayInSum(db(), context_, hourly, 0)),
              QStringLiteral("40,00"));
    // With hour 10 and week 25 given, the result is 1041,50, the same as the hourly case without a
    // timetable.
    EXPECT_EQ(Wage(hourly, 1, 10, 25), QStringLiteral("1041,50"));
}

} // namespace
