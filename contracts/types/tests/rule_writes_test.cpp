/*
 * Exercises the contract-type rule writers against a database that SetUp seeds with kRules, and
 * reads every result back through plain SQL. The fixture helpers Orders, Column and Terms turn
 * tables into id-to-order maps or sorted lists, so expected values can be written as literals.
 * Parameterised suites run the same checks over different order moves and deduction kinds. A few
 * tests add rows or temporary triggers on top of the seed. Together the tests cover new items,
 * moves in place, new validity periods, rounding of stored values, refused and chained deletions,
 * and rollback when a step fails.
 */
#include "contracts/types/rule_writes.h"
#include "testing/data_folder_fixture.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

using namespace contracts;

// Type 1 lists earnings items 1 to 5 in that order (item 2 with a closed older row), two
// deductions (kind 6 with a closed older row) and three contracts; type 2 has one earnings row
// of its own. Items 101 and 102 are a deduction kind of insurance and one of tax alone.
const char *const kRules =
    "INSERT INTO Companies (Id, Company) VALUES (1, 'Άλφα');"
    "INSERT INTO Relations (Id, Relation) VALUES (1, 'Α'), (2, 'Β');"
    "INSERT INTO SystemPayOut (ID, Code, Description, IKA, FMY) VALUES "
    " (101, 'F91', 'Νέα Εισφορά', -1, 0), (102, 'F92', 'Νέος Φόρος', 0, -1);"
    "INSERT INTO RelationsPayIn (ID, Relations_ID, SystemPayIn_ID, OrderNo, ValidFrom, ValidTo, "
    " Expired) VALUES (11, 1, 1, 1, '2020-01-01', NULL, 0),"
    " (12, 1, 2, 2, '2020-01-01', '2022-12-31', -1), (13, 1, 2, 2, '2023-01-01', NULL, 0),"
    " (14, 1, 3, 3, '2020-01-01', NULL, 0), (15, 1, 4, 4, '2020-01-01', NULL, 0),"
    " (16, 1, 5, 5, '2020-01-01', NULL, 0), (21, 2, 1, 1, '2020-01-01', NULL, 0);"
    "INSERT INTO RelationsPayInTerms (RelationsPayIn_ID, PayTerm_Id) VALUES (13, 1), (13, 2);"
    "INSERT INTO RelationsPayOut (ID, Relations_ID, SystemPayOut_ID, OrderNo, ValidFrom, "
    " ValidTo, Expired) VALUES (31, 1, 1, 1, '2020-01-01', NULL, 0),"
    " (32, 1, 6, 2, '2020-01-01', '2022-12-31', -1), (33, 1, 6, 2, '2023-01-01', NULL, 0);"
    "INSERT INTO RelationsPayInOut (RelationsPayIn_ID, RelationsPayOut_ID) VALUES "
    " (13, 31), (14, 31), (15, 33);"
    "INSERT INTO TeachersRelations (Id, RelationId, CompanyId, EndDate) VALUES "
    " (41, 1, 1, '2025-03-01'), (42, 1, 1, '2025-03-02'), (43, 1, 1, NULL);"
    "INSERT INTO TeachersRelationsPayIn (TeachersRelations_ID, RelationsPayIn_ID, NewAmnt, "
    " isWholeAmnt) VALUES (41, 13, 900, -1), (42, 13, 950, 0);";

class RuleWritesTest : public ::testing::Test {
protected:
    // kRules holds Greek text, so it is read as UTF-8; every test starts from the seeded rows.
    void SetUp() override { db().ExecuteScript(QString::fromUtf8(kRules)); }
    db::Database &db() { return data.db(); }

    // Id and order number of every row of a table.
    QMap<qlonglong, qlonglong> Orders(const char *table)
    {
        // The table name is spliced into the SQL text, so only literal table names are passed in.
        // Both columns are read through toInt.
        QMap<qlonglong, qlonglong> orders;
        for (db::Recordset rs =
                 db().Query(QStringLiteral("SELECT ID, OrderNo FROM %1").arg(QLatin1String(table)));
             !rs.Eof(); rs.MoveNext())
            orders[rs.Field(0).toInt()] = rs.Field(1).toInt();
        return orders;
    }
    // Collects the first column of every result row in the order the query returns them; callers
    // add ORDER BY wherever a list is compared.
    QList<qlonglong> Column(const QString &sql, const db::Params &params = {})
    {
        QList<qlonglong> values;
        for (db::Recordset rs = db().Query(sql, params); !rs.Eof(); rs.MoveNext())
            values << rs.Field(0).toInt();
        return values;
    }
    // Sorted by term id, so the result compares with a list such as Range(1, 12) whatever order
    // the terms were inserted in.
    QList<qlonglong> Terms(const char *table, const char *column, std::int64_t id)
    {
        return Column(QStringLiteral("SELECT PayTerm_Id FROM %1 WHERE %2 = ? ORDER BY 1")
                          .arg(QLatin1String(table), QLatin1String(column)),
                      {static_cast<long long>(id)});
    }

    fixtures::DataFolder data;
};

// Inclusive at both ends, with the values in leftOut skipped: Range(1, 5, {2}) gives 1, 3, 4, 5,
// and from above to gives an empty list.
QList<qlonglong> Range(qlonglong from, qlonglong to, const QList<qlonglong> &leftOut = {})
{
    QList<qlonglong> values;
    for (qlonglong value = from; value <= to; ++value)
        if (!leftOut.contains(value))
            values << value;
    return values;
}

// Starts on 1 March 2025 with no end; the closing dates used elsewhere pair an end date with true.
const RuleDates kFromMarch{QDate(2025, 3, 1), std::nullopt, false};

// orderNo is where the new item goes.
struct NewItemCase {
    int orderNo;
    QMap<qlonglong, qlonglong> orders; // of type 1's earnings rows afterwards
};

class PayInNewItemTest : public RuleWritesTest,
                         public ::testing::WithParamInterface<NewItemCase> {};

TEST_P(PayInNewItemTest, ANewItemMovesEveryRowFromItsNumberUp)
{
    // With orderNo 3, rows 14, 15 and 16 move from 3, 4 and 5 to 4, 5 and 6, while both rows of
    // item 2 stay at 2. With 6, which is past the last order 5, nothing moves.
    const NewItemCase &c = GetParam();
    const std::int64_t id =
        SavePayInNewItem(db(), 1, 6, c.orderNo, 5, kFromMarch, {QStringLiteral("S01*2"), 0, 0});
    QMap<qlonglong, qlonglong> orders = Orders("RelationsPayIn");
    // take removes the new row and row 21, so the map left over holds only type 1's seeded rows.
    EXPECT_EQ(orders.take(id), c.orderNo);
    EXPECT_EQ(orders.take(21), 1); // another type's row stays
    EXPECT_EQ(orders, c.orders);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, PayInNewItemTest,
    ::testing::Values(NewItemCase{3, {{11, 1}, {12, 2}, {13, 2}, {14, 4}, {15, 5}, {16, 6}}},
                      NewItemCase{6, {{11, 1}, {12, 2}, {13, 2}, {14, 3}, {15, 4}, {16, 5}}}));

TEST_F(RuleWritesTest, ANewItemAppliesInTheMonthsAndTerm22OnEveryCurrentDeduction)
{
    // Row 32 is closed, so the new item links only to the current deductions 31 and 33.
    const std::int64_t id =
        SavePayInNewItem(db(), 1, 6, 6, 5, kFromMarch, {QStringLiteral("S01*2"), 100, 4});
    EXPECT_EQ(Terms("RelationsPayInTerms", "RelationsPayIn_ID", id), Range(1, 12) << 22);
    EXPECT_EQ(Column(QStringLiteral("SELECT RelationsPayOut_ID FROM RelationsPayInOut WHERE "
                                    "RelationsPayIn_ID = ? ORDER BY 1"),
                     {static_cast<long long>(id)}),
              (QList<qlonglong>{31, 33}));
    db::Recordset row = db().Query(QStringLiteral("SELECT * FROM RelationsPayIn WHERE ID = ?"),
                                   {static_cast<long long>(id)});
    EXPECT_EQ(row.Field(QStringLiteral("Parser")).toString(), QStringLiteral("S01*2"));
    EXPECT_EQ(row.Field(QStringLiteral("ValueAmnt")).toDouble(), 100.0);
    EXPECT_EQ(row.Field(QStringLiteral("SystemTableDef_ID")).toInt(), 4);
    EXPECT_EQ(row.Field(QStringLiteral("NewRowForKorvane")).toInt(), 0);

    // A contract that ends on the item's first day, or before, takes no part in it.
    EXPECT_EQ(Column(QStringLiteral("SELECT TeachersRelations_ID FROM TeachersRelationsPayIn "
                                    "WHERE RelationsPayIn_ID = ? AND Inactive <> 0"),
                     {static_cast<long long>(id)}),
              QList<qlonglong>{41});
    // Contract 41 ends on 1 March, the item's first day, so its row is inactive; 42 ends a day
    // later and 43 has no end date, so both stay active.
    EXPECT_EQ(Column(QStringLiteral("SELECT TeachersRelations_ID FROM TeachersRelationsPayIn "
                                    "WHERE RelationsPayIn_ID = ? AND Inactive = 0 ORDER BY 1"),
                     {static_cast<long long>(id)}),
              (QList<qlonglong>{42, 43}));
}

// rowId is the row rewritten, itemId its item, and from and to its old and new order. orders lists
// type 1's rows afterwards, without row 21.
struct InPlaceCase {
    std::int64_t rowId;
    std::int64_t itemId;
    int from, to;
    QMap<qlonglong, qlonglong> orders;
};

class PayInInPlaceTest : public RuleWritesTest,
                         public ::testing::WithParamInterface<InPlaceCase> {};

TEST_P(PayInInPlaceTest, AnItemMovedInPlaceMovesExactlyTheRowsBetween)
{
    const InPlaceCase &c = GetParam();
    // Every case writes terms 14 and 15, link 33, amount 50 and a period closed on 31 January
    // 2025, so the checks after the order map hold for both moves.
    SavePayInInPlace(db(), 1, c.rowId, c.itemId, c.from, c.to,
                     {QDate(2020, 1, 1), QDate(2025, 1, 31), true}, {QStringLiteral(" "), 50, 0},
                     {14, 15}, {33});
    QMap<qlonglong, qlonglong> orders = Orders("RelationsPayIn");
    // Row 21 belongs to type 2 and is left out of the comparison.
    orders.remove(21);
    EXPECT_EQ(orders, c.orders);
    // The listed terms and link replace what the row had: row 13 started with terms 1 and 2 and
    // link 31, and none of these survive.
    EXPECT_EQ(Terms("RelationsPayInTerms", "RelationsPayIn_ID", c.rowId),
              (QList<qlonglong>{14, 15}));
    EXPECT_EQ(Column(QStringLiteral("SELECT RelationsPayOut_ID FROM RelationsPayInOut WHERE "
                                    "RelationsPayIn_ID = ?"),
                     {static_cast<long long>(c.rowId)}),
              QList<qlonglong>{33});
    db::Recordset row = db().Query(QStringLiteral("SELECT * FROM RelationsPayIn WHERE ID = ?"),
                                   {static_cast<long long>(c.rowId)});
    EXPECT_EQ(row.Field(QStringLiteral("ValidTo")).toString(), QStringLiteral("2025-01-31"));
    EXPECT_EQ(row.Field(QStringLiteral("Expired")).toInt(), -1);
    EXPECT_EQ(row.Field(QStringLiteral("ValueAmnt")).toDouble(), 50.0);
}

// Moving item 2 from 2 to 5 takes both its rows (12 and 13) to 5 and shifts orders 3 to 5 down by
// one. Moving item 5 from 5 to 2 shifts orders 2 to 4 up by one, again carrying both rows of item
// 2 together.
INSTANTIATE_TEST_SUITE_P(
    Moves, PayInInPlaceTest,
    ::testing::Values(
        InPlaceCase{13, 2, 2, 5, {{11, 1}, {12, 5}, {13, 5}, {14, 2}, {15, 3}, {16, 4}}},
        InPlaceCase{16, 5, 5, 2, {{11, 1}, {12, 3}, {13, 3}, {14, 4}, {15, 5}, {16, 2}}}));

TEST_F(RuleWritesTest, InPlaceTheContractsRowsFollowTheExpiry)
{
    // From and to are both 2, so no order changes and row 14 keeps 3. The closing dates with true
    // mark the contract rows of row 13 (41 and 42) expired.
    SavePayInInPlace(db(), 1, 13, 2, 2, 2, {QDate(2023, 1, 1), QDate(2024, 1, 31), true},
                     {QStringLiteral(" "), 0, 0}, {1}, {});
    EXPECT_EQ(Column(QStringLiteral("SELECT Expired FROM TeachersRelationsPayIn "
                                    "WHERE RelationsPayIn_ID = 13")),
              (QList<qlonglong>{-1, -1}));
    EXPECT_EQ(Orders("RelationsPayIn")[14], 3);
}

TEST_F(RuleWritesTest, ANewValidityClosesTheRowAndGivesEveryContractAFreshRow)
{
    // Row 13 is closed on 31 December 2024 and keeps its own terms 1 and 2 and its link 31. The
    // new row takes item 2, order 2 and terms 1 and 3 from the call.
    const std::int64_t id = SavePayInNewValidity(
        db(), 1, 13, {QDate(2023, 1, 1), QDate(2024, 12, 31), true}, 2, 2,
        {QDate(2025, 1, 1), std::nullopt, false}, {QStringLiteral("S01/2"), 0, 0}, {1, 3}, {33});

    db::Recordset closed = db().Query(QStringLiteral("SELECT * FROM RelationsPayIn WHERE ID = 13"));
    EXPECT_EQ(closed.Field(QStringLiteral("ValidTo")).toString(), QStringLiteral("2024-12-31"));
    EXPECT_EQ(closed.Field(QStringLiteral("Expired")).toInt(), -1);
    EXPECT_EQ(Terms("RelationsPayInTerms", "RelationsPayIn_ID", 13), (QList<qlonglong>{1, 2}));
    EXPECT_EQ(Column(QStringLiteral("SELECT RelationsPayOut_ID FROM RelationsPayInOut WHERE "
                                    "RelationsPayIn_ID = 13")),
              QList<qlonglong>{31});
    EXPECT_EQ(Column(QStringLiteral("SELECT Expired FROM TeachersRelationsPayIn "
                                    "WHERE RelationsPayIn_ID = 13")),
              (QList<qlonglong>{-1, -1}));

    db::Recordset row = db().Query(QStringLiteral("SELECT * FROM RelationsPayIn WHERE ID = ?"),
                                   {static_cast<long long>(id)});
    EXPECT_EQ(row.Field(QStringLiteral("SystemPayIn_ID")).toInt(), 2);
    EXPECT_EQ(row.Field(QStringLiteral("OrderNo")).toInt(), 2);
    EXPECT_EQ(row.Field(QStringLiteral("ValidFrom")).toString(), QStringLiteral("2025-01-01"));
    EXPECT_TRUE(row.Field(QStringLiteral("ValidTo")).isNull());
    EXPECT_EQ(Terms("RelationsPayInTerms", "RelationsPayIn_ID", id), (QList<qlonglong>{1, 3}));
    // Every contract of the type starts the new row afresh: no amount, active, not whole.
    db::Recordset own = db().Query(
        QStringLiteral("SELECT count(*), sum(NewAmnt), sum(Inactive), sum(isWholeAmnt), "
                       "sum(Expired) FROM TeachersRelationsPayIn WHERE RelationsPayIn_ID = ?"),
        {static_cast<long long>(id)});
    // Contract 41 gets a row too and counts as active: it ends in March 2025, after the new row's
    // 1 January start. The Expired sum being 0 means no fresh row starts out expired.
    EXPECT_EQ(own.Field(0).toInt(), 3);
    for (int column = 1; column <= 4; ++column)
        EXPECT_EQ(own.Field(column).toInt(), 0) << column;
}

// The expected terms of a new deduction of this kind.
struct KindCase {
    std::int64_t kind;
    QList<qlonglong> terms;
};

class PayOutNewItemTest : public RuleWritesTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PayOutNewItemTest, ANewDeductionTakesTheTermsOfItsKind)
{
    // In the seed, kind 101 is marked IKA only and 102 FMY only. The first kind gets 33 of the
    // terms 1 to 41, the second 38.
    const std::int64_t id =
        SavePayOutNewItem(db(), 1, GetParam().kind, 3, 2, kFromMarch, PayOutValues{});
    EXPECT_EQ(Terms("RelationsPayOutTerms", "RelationsPayOut_ID", id), GetParam().terms);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PayOutNewItemTest,
                         ::testing::Values(KindCase{101,
                                                    Range(1, 41, {16, 17, 20, 21, 24, 30, 32, 37})},
                                           KindCase{102, Range(1, 41, {21, 30, 32})}));

TEST_F(RuleWritesTest, ANewDeductionFeedsOnTheEarningsOpenAfterItsStart)
{
    // Type 2 now has row 21 with no end, rows 22 and 23 ending before or on 1 January 2025 and
    // marked expired, and row 24 ending a day later and open. Only 21 and 24 are expected to be
    // linked.
    db().ExecuteScript(QStringLiteral(
        "INSERT INTO RelationsPayIn (ID, Relations_ID, SystemPayIn_ID, OrderNo, ValidTo, Expired) "
        "VALUES (22, 2, 2, 2, '2024-12-31', -1), (23, 2, 3, 3, '2025-01-01', -1),"
        " (24, 2, 4, 4, '2025-01-02', 0);"));
    const std::int64_t id =
        SavePayOutNewItem(db(), 2, 101, 1, 0, {QDate(2025, 1, 1), std::nullopt, false},
                          PayOutValues{22.29, 13.87, 0, 0, "", "", "", 0});
    EXPECT_EQ(Column(QStringLiteral("SELECT RelationsPayIn_ID FROM RelationsPayInOut WHERE "
                                    "RelationsPayOut_ID = ? ORDER BY 1"),
                     {static_cast<long long>(id)}),
              (QList<qlonglong>{21, 24}));
    db::Recordset row = db().Query(QStringLiteral("SELECT * FROM RelationsPayOut WHERE ID = ?"),
                                   {static_cast<long long>(id)});
    EXPECT_EQ(row.Field(QStringLiteral("MasterPRC")).toDouble(), 22.29);
    // The empty string passed in the values is stored in RKad as a single space.
    EXPECT_EQ(row.Field(QStringLiteral("RKad")).toString(), QStringLiteral(" "));
}

// The amounts are stored to the cent the window shows and the rates to their fourth decimal,
// whatever more the values carry; a new row, a change in place and a new validity alike.
TEST_F(RuleWritesTest, AmountsAndRatesAreStoredAsTheWindowShowsThem)
{
    // Each case pairs a value as given with the value expected in the table.
    struct Case {
        double amount, amountStored;
        double rate, rateStored;
    };
    const char *const fields[] = {"ClientAmnt", "FictitiousSalaryAmount", "MasterPRC", "ClientPRC"};
    // 0.005 rounds up to 0.01, and 4.015 to 4.02 even though 4.015 as a double lies just below the
    // half. 13.37255 is kept to four decimals as 13.3726, and 0.00005 becomes 0.0001. 1234.5 and
    // 22.295 already fit and are stored unchanged.
    for (const Case &c : {Case{0.005, 0.01, 13.37255, 13.3726}, Case{4.015, 4.02, 0.00005, 0.0001},
                          Case{1234.5, 1234.5, 22.295, 22.295}}) {
        SCOPED_TRACE(c.amount);
        PayOutValues values;
        values.clientAmnt = values.fictitiousSalary = c.amount;
        values.masterPrc = values.clientPrc = c.rate;
        // The same values go through all three writers: a new kind-101 row, an in-place rewrite of
        // 31, and a new validity that closes 33.
        const std::int64_t added = SavePayOutNewItem(db(), 1, 101, 3, 2, kFromMarch, values);
        SavePayOutInPlace(db(), 1, 31, 1, 1, 1, {QDate(2020, 1, 1), std::nullopt, false}, values,
                          {});
        const std::int64_t renewed =
            SavePayOutNewValidity(db(), 1, 33, {QDate(2023, 1, 1), QDate(2024, 12, 31), true}, 6, 2,
                                  {QDate(2025, 1, 1), std::nullopt, false}, values, {}, {});
        for (const std::int64_t row : {added, std::int64_t(31), renewed}) {
            db::Recordset stored = db().Query(
                QStringLiteral("SELECT ClientAmnt, FictitiousSalaryAmount, MasterPRC, ClientPRC "
                               "FROM RelationsPayOut WHERE ID = ?"),
                {static_cast<long long>(row)});
            for (int field = 0; field < 4; ++field)
                EXPECT_EQ(stored.Field(field).toDouble(), field < 2 ? c.amountStored : c.rateStored)
                    << row << " " << fields[field];
        }
        // Row 31 is rewritten on each pass and needs no cleanup. The added and renewed rows are
        // deleted and 33 is reopened, so the next pass closes it again from the same state.
        db().Execute(QStringLiteral("DELETE FROM RelationsPayOut WHERE ID IN (?, ?)"),
                     {static_cast<long long>(added), static_cast<long long>(renewed)});
        db().Execute(QStringLiteral("UPDATE RelationsPayOut SET ValidTo = NULL, Expired = 0 "
                                    "WHERE ID = 33"));
    }
}

TEST_F(RuleWritesTest, ADeductionsNewValidityKeepsTheListedLinksOfTheClosingRow)
{
    // Row 31 is linked to earnings 13 and 14. Of the listed 11 and 13, only 13 is among those
    // links, so a listed id is carried over only where the closing row already had it.
    const std::int64_t id =
        SavePayOutNewValidity(db(), 1, 31, {QDate(2020, 1, 1), QDate(2024, 12, 31), true}, 1, 1,
                              {QDate(2025, 1, 1), std::nullopt, false},
                              PayOutValues{23, 14, 0, 0, "", "", "", 0}, {1, 2}, {11, 13});
    EXPECT_EQ(Column(QStringLiteral("SELECT RelationsPayIn_ID FROM RelationsPayInOut WHERE "
                                    "RelationsPayOut_ID = ? ORDER BY 1"),
                     {static_cast<long long>(id)}),
              QList<qlonglong>{13}); // 14 is linked too, but not listed
    EXPECT_EQ(Terms("RelationsPayOutTerms", "RelationsPayOut_ID", id), (QList<qlonglong>{1, 2}));
    EXPECT_EQ(
        db().Scalar(QStringLiteral("SELECT ValidTo FROM RelationsPayOut WHERE ID = 31")).toString(),
        QStringLiteral("2024-12-31"));
}

TEST_F(RuleWritesTest, DeletionsRefuseWhatPaysUseAndKeepTheChainsWhole)
{
    // One pay uses earnings row 15 and deduction row 31, so both must be refused.
    db().ExecuteScript(QStringLiteral(
        "INSERT INTO TeachersPay (PayId, PayTeacherRelationId) VALUES (1, 43);"
        "INSERT INTO TeachersPayIn (TeachersPay_PayID, RelationsPayIn_ID) VALUES (1, 15);"
        "INSERT INTO TeachersPayOut (TeachersPay_PayID, RelationsPayOut_ID) VALUES (1, 31);"));
    EXPECT_EQ(DeletePayInRow(db(), 1, 15), RuleDeletion::UsedByPays);
    EXPECT_EQ(DeletePayOutRow(db(), 1, 31), RuleDeletion::UsedByPays);
    // Row 11 is type 1's only row of earnings item 1 and is refused with LastBaseSalary. A count
    // of 7 shows that none of the three refusals removed anything.
    EXPECT_EQ(DeletePayInRow(db(), 1, 11), RuleDeletion::LastBaseSalary);
    EXPECT_EQ(Orders("RelationsPayIn").size(), 7);

    // The newest period of item 2 goes: the one before it is open again.
    EXPECT_EQ(DeletePayInRow(db(), 1, 13), RuleDeletion::Deleted);
    db::Recordset older = db().Query(QStringLiteral("SELECT * FROM RelationsPayIn WHERE ID = 12"));
    EXPECT_TRUE(older.Field(QStringLiteral("ValidTo")).isNull());
    EXPECT_EQ(older.Field(QStringLiteral("Expired")).toInt(), 0);
    // The whole table is empty, because its only rows, for contracts 41 and 42, belonged to row 13
    // and went with it.
    EXPECT_EQ(Column(QStringLiteral("SELECT count(*) FROM TeachersRelationsPayIn")),
              QList<qlonglong>{0});
    EXPECT_EQ(Column(QStringLiteral("SELECT count(*) FROM RelationsPayInTerms WHERE "
                                    "RelationsPayIn_ID = 13")),
              QList<qlonglong>{0});

    // An older period goes alone: the one after it stays closed, the newest open.
    db().Execute(QStringLiteral("INSERT INTO RelationsPayOut (ID, Relations_ID, SystemPayOut_ID, "
                                "OrderNo, ValidFrom, ValidTo, Expired) VALUES (30, 1, 6, 2, "
                                "'2018-01-01', '2019-12-31', -1)"));
    // Row 30 ends before row 32 starts; removing it leaves 32 closed on 2022-12-31 and changes no
    // order.
    EXPECT_EQ(DeletePayOutRow(db(), 1, 30), RuleDeletion::Deleted);
    EXPECT_EQ(
        db().Scalar(QStringLiteral("SELECT ValidTo FROM RelationsPayOut WHERE ID = 32")).toString(),
        QStringLiteral("2022-12-31"));
    EXPECT_EQ(Orders("RelationsPayOut"), (QMap<qlonglong, qlonglong>{{31, 1}, {32, 2}, {33, 2}}));

    // Item 3's only row goes: 4 and 5 close up, whatever their item.
    EXPECT_EQ(DeletePayInRow(db(), 1, 14), RuleDeletion::Deleted);
    // Row 14 held order 3, so 15 and 16 drop to 3 and 4. Rows 12 and 21 keep their orders.
    EXPECT_EQ(Orders("RelationsPayIn"),
              (QMap<qlonglong, qlonglong>{{11, 1}, {12, 2}, {15, 3}, {16, 4}, {21, 1}}));
}

TEST_F(RuleWritesTest, AFailingStepLeavesEverythingAsItWas)
{
    db().Execute(QStringLiteral("CREATE TEMP TRIGGER refuse_delete BEFORE DELETE ON "
                                "RelationsPayIn BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Had the shift of later rows gone through, row 16 would read 4; it still reads 5, so nothing
    // of the deletion remains.
    EXPECT_THROW(DeletePayInRow(db(), 1, 14), db::Error);
    EXPECT_EQ(Orders("RelationsPayIn")[16], 5);
    EXPECT_EQ(Orders("RelationsPayIn").size(), 7);

    db().Execute(QStringLiteral("CREATE TEMP TRIGGER refuse_terms BEFORE INSERT ON "
                                "RelationsPayInTerms BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // With term inserts refused, the new item at order 3 fails. The map afterwards equals the seed
    // exactly: there is no new row, and 14 to 16 have not moved to 4 to 6.
    EXPECT_THROW(SavePayInNewItem(db(), 1, 6, 3, 5, kFromMarch, {QStringLiteral(" "), 0, 0}),
                 db::Error);
    EXPECT_EQ(Orders("RelationsPayIn"),
              (QMap<qlonglong, qlonglong>{
                  {11, 1}, {12, 2}, {13, 2}, {14, 3}, {15, 4}, {16, 5}, {21, 1}}));
}

} // namespace
