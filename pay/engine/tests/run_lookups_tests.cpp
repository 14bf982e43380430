#include "pay/engine/compute_pay.h"
#include "pay/engine/load_stored_pay.h"
#include "pay/engine/run_lookups.h"
#include "synthetic_company.h"
#include "testing/data_folder_fixture.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Every column of the rows a statement reads, as text, one line per row.
QString RowsText(db::Database &database, const QString &sql, const db::Params &params = {})
{
    QStringList lines;
    for (db::Recordset rows = database.Query(sql, params); !rows.Eof(); rows.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rows.FieldCount(); ++i) {
            const db::Value value = rows.Field(i);
            cells << (value.isNull() ? QStringLiteral("-")
                      : value.type() == db::Value::Type::Double
                          ? QString::number(value.toDouble(), 'g', 17)
                          : value.toString());
        }
        lines << cells.join(QLatin1Char('|'));
    }
    return lines.join(QLatin1Char('\n'));
}

// A synthetic school of twenty contracts whose salaried staff also earn a step of the salary
// scale and the family allowance, with the first half of 2024 paid. A third of the contracts
// have a coverage package with the contract types' rates, a third one with other rates.
class RunLookupsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<fixtures::DataFolder>();
        db::Database &db = folder->db();
        company = std::make_unique<synthetic::SyntheticCompany>(db, synthetic::Shape{20, 2024, 5});
        db.Execute(QStringLiteral("UPDATE TeachersMaster SET MKlim = CASE ID % 2 WHEN 0 THEN '5' "
                                  "ELSE '6' END, MKlimCategory = 'ΠΕ'"));
        db.Execute(QStringLiteral("INSERT INTO MKlim (Category, Year, Description, MKAmnt, "
                                  "MonthFrom, MonthTo, klimType) VALUES ('ΠΕ', 2024, '5', 150, 1, "
                                  "12, '01'), ('ΠΕ', 2024, '6', 175, 1, 12, '01')"));
        db.Execute(QStringLiteral("INSERT INTO FamilyBonus (Year, Condition0, Condition1, "
                                  "Condition2, Condition3, Condition4, Condition5) VALUES "
                                  "(2024, 50, 20, 20, 30, 40, 10)"));
        db.Execute(QStringLiteral("INSERT INTO Osyk_Kpk (Code, Description, cPRC, mPRC, aPRC, "
                                  "DateFrom) VALUES ('9101', 'Α', '13.87', '22.29', '36.16', "
                                  "'202001'), ('9102', 'Β', '16', '25', '41', '202001')"));
        db.Execute(QStringLiteral("UPDATE TeachersRelations SET TCoverPackCode = CASE Id % 3 "
                                  "WHEN 0 THEN '9101' WHEN 1 THEN '9102' ELSE ' ' END"));
        company->AddTableItem(synthetic::Way::Salaried, "S07", 1);
        company->AddTableItem(synthetic::Way::Salaried, "S06", 2);
        for (int month = 1; month <= 6; ++month)
            ASSERT_EQ(company->StoreMonthlyPays(month), 20);
    }
    static void TearDownTestSuite()
    {
        company.reset();
        folder.reset();
    }

    // Computes (checking the coverage package) and stores every contract's pay of the context,
    // then loads each stored pay, computes it again and stores that too, with `lookups` for the
    // whole run; gives the refused pays and every column of what the run wrote (pays, their
    // lines, the day hours), and rolls it all back.
    static QString RunAndRollBack(db::Database &database, const pay::EngineContext &context,
                                  pay::RunLookups *lookups)
    {
        db::Transaction run(database);
        const std::int64_t lastPay =
            database.Scalar(QStringLiteral("SELECT max(PayId) FROM TeachersPay")).toInt();
        QStringList refused;
        std::vector<std::pair<std::int64_t, std::int64_t>> stored; // contract, pay
        for (const synthetic::Contract &contract : company->contracts) {
            pay::PayState state;
            state.PayBatchMode = true;
            pay::PayEngine engine(database, context, state);
            engine.lookups = lookups;
            const pay::ComputePayResult result = pay::ComputePay(engine, contract.id, true);
            if (!result.ok()) {
                refused << QString::number(contract.id) + QLatin1Char(':') +
                               QString::number(int(result.status));
                continue;
            }
            stored.emplace_back(contract.id, synthetic::StorePay(database, context, state));
        }
        for (const auto &[contract, payId] : stored) {
            pay::PayState state;
            pay::PayEngine engine(database, context, state);
            engine.lookups = lookups;
            EXPECT_TRUE(pay::LoadStoredPay(engine, contract, payId).ok());
            pay::RecomputePay(engine);
            synthetic::StorePay(database, context, state);
        }
        const db::Params after{db::Value(static_cast<long long>(lastPay))};
        const QString written = refused.join(QLatin1Char(' ')) + QLatin1Char('\n') +
                                RowsText(database,
                                         QStringLiteral("SELECT * FROM TeachersPay WHERE PayId > ? "
                                                        "ORDER BY PayId"),
                                         after) +
                                RowsText(database,
                                         QStringLiteral("SELECT * FROM TeachersPayIn WHERE "
                                                        "TeachersPay_PayID > ? ORDER BY ID"),
                                         after) +
                                RowsText(database,
                                         QStringLiteral("SELECT * FROM TeachersPayOut WHERE "
                                                        "TeachersPay_PayID > ? ORDER BY ID"),
                                         after) +
                                RowsText(database, QStringLiteral("SELECT * FROM TeachersPayHours "
                                                                  "ORDER BY PayHoursId"));
        run.Rollback();
        return written;
    }

    static std::unique_ptr<fixtures::DataFolder> folder;
    static std::unique_ptr<synthetic::SyntheticCompany> company;
};

std::unique_ptr<fixtures::DataFolder> RunLookupsTest::folder;
std::unique_ptr<synthetic::SyntheticCompany> RunLookupsTest::company;

// A run with the run's look-ups and kept statements writes exactly what a run that reads
// everything afresh writes, column by column, for the months and the bonus terms.
TEST_F(RunLookupsTest, EveryPayIsTheSameWithAndWithoutTheCaches)
{
    const struct {
        const char *name;
        QDate workDate;
        int term;
    } cases[] = {
        {"a month", {2024, 7, 31}, 7},          {"a month already paid", {2024, 3, 31}, 3},
        {"Easter", {2024, 4, 30}, 13},          {"Christmas", {2024, 12, 20}, 14},
        {"leave allowance", {2024, 6, 30}, 15},
    };

    db::Database &cachedDb = folder->db();
    db::Database uncachedDb = db::Database::Open(folder->databasePath(), {.statementCacheSize = 0});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const pay::EngineContext context = company->Context(c.workDate, c.term);

        const db::StatementCacheStats uncachedBefore = uncachedDb.CacheStats();
        const QString uncached = RunAndRollBack(uncachedDb, context, nullptr);
        const db::StatementCacheStats uncachedAfter = uncachedDb.CacheStats();

        pay::RunLookups lookups;
        const db::StatementCacheStats cachedBefore = cachedDb.CacheStats();
        const QString cached = RunAndRollBack(cachedDb, context, &lookups);
        const db::StatementCacheStats cachedAfter = cachedDb.CacheStats();

        EXPECT_EQ(cached, uncached);
        EXPECT_GT(uncached.count(QLatin1Char('\n')), 80);
        // Some pays were refused by their coverage package.
        EXPECT_TRUE(uncached.section(QLatin1Char('\n'), 0, 0).contains(QLatin1Char(':')));
        // The caches did serve the run: fewer statements, most of them kept ones.
        EXPECT_EQ(uncachedAfter.hits, uncachedBefore.hits);
        EXPECT_LT(cachedAfter.lookups - cachedBefore.lookups,
                  uncachedAfter.lookups - uncachedBefore.lookups);
        EXPECT_GT(cachedAfter.hits - cachedBefore.hits,
                  (cachedAfter.lookups - cachedBefore.lookups) / 2);
    }
}

// A scale row edited between two runs changes the second run's pays; within a run the row as
// first read holds.
TEST_F(RunLookupsTest, AScaleRowEditedBetweenRunsChangesTheNextRun)
{
    db::Database &db = folder->db();
    const pay::EngineContext context = company->MonthContext(7);
    const auto salariedPays = [&](pay::RunLookups &lookups) {
        std::map<std::int64_t, double> bases;
        for (const synthetic::Contract &contract : company->contracts) {
            if (contract.way != synthetic::Way::Salaried)
                continue;
            pay::PayState state;
            state.PayBatchMode = true;
            pay::PayEngine engine(db, context, state);
            engine.lookups = &lookups;
            EXPECT_TRUE(pay::ComputePay(engine, contract.id).ok());
            bases[contract.master] = state.PayTotalBaseAmnt;
        }
        return bases;
    };

    pay::RunLookups first;
    const std::map<std::int64_t, double> before = salariedPays(first);
    db.Execute(QStringLiteral("UPDATE MKlim SET MKAmnt = MKAmnt + 100 WHERE Description = '5'"));
    pay::RunLookups second;
    const std::map<std::int64_t, double> after = salariedPays(second);
    const std::map<std::int64_t, double> sameRun = salariedPays(first);
    db.Execute(QStringLiteral("UPDATE MKlim SET MKAmnt = MKAmnt - 100 WHERE Description = '5'"));

    ASSERT_EQ(after.size(), before.size());
    for (const auto &[master, base] : before) {
        SCOPED_TRACE(master);
        if (master % 2 == 0)
            EXPECT_GT(after.at(master), base);
        else
            EXPECT_DOUBLE_EQ(after.at(master), base);
        EXPECT_DOUBLE_EQ(sameRun.at(master), base);
    }
}

} // namespace
