// The month's amount of a salaried contract finds the contract's own earnings rows through the
// index led by the contract, with no statistics and with statistics that make the item's index
// look far better: never by walking every contract that has the item.

#include "pay/engine/contract_month_amount.h"
#include "pay/engine/tests/synthetic_company.h"
#include "testing/data_folder_fixture.h"
#include "testing/query_plan.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>

namespace {

int CollectPayInStatement(unsigned, void *context, void *, void *text)
{
    static_cast<std::set<QString> *>(context)->insert(
        QString::fromUtf8(static_cast<const char *>(text)).simplified());
    return 0;
}

// Statistics as the planner will read them: none, or rows that say the contract's index finds
// a million rows per contract and the item's index one per item.
void SetStatistics(db::Database &database, bool misleading)
{
    database.Execute(QStringLiteral("ANALYZE"));
    database.Execute(QStringLiteral("DELETE FROM sqlite_stat1"));
    if (misleading) {
        database.Execute(QStringLiteral(
            "INSERT INTO sqlite_stat1 VALUES ('TeachersRelationsPayIn', "
            "'ix_TeachersRelationsPayIn_TeachersRelations_ID', '1000000 1000000'), "
            "('TeachersRelationsPayIn', 'ix_TeachersRelationsPayIn_RelationsPayIn_ID', "
            "'1000000 1'), ('TeachersRelationsPayIn', NULL, '1000000')"));
    }
    // The planner reads them again.
    database.Execute(QStringLiteral("ANALYZE sqlite_master"));
}

TEST(PayInPlans, AContractsOwnEarningsRowIsFoundThroughTheContract)
{
    const char *const fragments[] = {
        "SELECT RelationsPayIn_ID FROM TeachersRelationsPayIn",
        "SELECT Inactive, NewAmnt, isWholeAmnt FROM TeachersRelationsPayIn",
    };
    for (const bool misleading : {false, true}) {
        SCOPED_TRACE(misleading ? "misleading statistics" : "no statistics");
        fixtures::DataFolder folder;
        db::Database &database = folder.db();
        synthetic::SyntheticCompany school(database, {5, 2024, 2024});
        SetStatistics(database, misleading);

        std::set<QString> statements;
        sqlite3_trace_v2(database.handle(), SQLITE_TRACE_STMT, &CollectPayInStatement, &statements);
        pay::PayState state;
        state.ResetPayState();
        state.PayRelationId = school.contracts.front().id;
        state.PayMasterId = school.contracts.front().master;
        state.PayHoursFactor = state.PayDaysFactor = 1.0;
        pay::SalariedMonthAmount(database, school.MonthContext(5), state, 5, 2024, true);
        sqlite3_trace_v2(database.handle(), 0, nullptr, nullptr);

        for (const char *fragment : fragments) {
            SCOPED_TRACE(fragment);
            const auto found =
                std::find_if(statements.begin(), statements.end(), [&](const QString &sql) {
                    return sql.contains(QString::fromUtf8(fragment));
                });
            ASSERT_NE(found, statements.end()) << "the month no longer runs this statement";
            const QString plan = fixtures::QueryPlan(database, *found).join(QLatin1Char('\n'));
            EXPECT_TRUE(plan.contains(QStringLiteral(
                "SEARCH TeachersRelationsPayIn USING INDEX "
                "ix_TeachersRelationsPayIn_TeachersRelations_ID (TeachersRelations_ID=?)")))
                << plan.toStdString();
        }
    }
}

} // namespace
