/*
 * Tests the loan ledger in two layers. The first is a table of single-cell edits passed through
 * ApplyLoanCell, each checked for its take-or-restore verdict, its beep, the value kept and the
 * row's date afterwards. The second is LoanLedger itself: the fixture seeds one employee and an
 * hourly contract, each test adds loan rows, calls Open (Load, then SetEditable) and edits cells
 * through the grid model with Type. It then saves and compares the save counts and the rows that
 * Stored reads back. Temporary triggers are used to show that an unchanged save writes nothing and
 * that a failed save leaves every row as it was.
 */
#include "inputs_fixture.h"
#include "pay/inputs/loan_ledger.h"
#include "platform/locale/regional.h"
#include "shell/controls/array_grid.h"
#include "testing/shell/mdi_fixture.h"

#include <gtest/gtest.h>

using namespace inputstest;
using payinputs::LoanCells;
namespace loan = payinputs::loan;

namespace {

// A fixed today makes the date given to undated rows predictable, e.g. typing an amount into a
// blank row dates it 2025-01-31.
const QDate kToday(2025, 1, 31);

// Builds a row in LoanCells' order, with QString() standing for an empty cell; id and payId
// default to empty, which means a row not yet stored.
LoanCells Movement(const QVariant &date, double in, double out, const QVariant &id = QString(),
                   const QVariant &payId = QString())
{
    // A zero amount becomes an empty cell, so Movement(day, 0, 50) holds only an out amount of 50.
    const auto amount = [](double value) { return value ? QVariant(value) : QVariant(QString()); };
    return {id, QString(), payId, date, QStringLiteral("Προκαταβολή"), amount(in), amount(out)};
}

TEST(LoanCellRules, Table)
{
    // Greek regional settings make "1.250,5" parse as 1250.5 and "3/1/2025" as 3 January.
    shelltest::UseGreekRegionalSettings();
    regional::Reload();
    const QDate day(2025, 1, 10);
    const payinputs::LoanRights all;
    // As the cases use them, the first field is the right to add and the third the right to
    // remove; addOnly lacks only the right to remove.
    const payinputs::LoanRights addOnly{true, true, false};
    using payinputs::LoanTake;
    // Each case types `typed` into `column` of `row` and states the verdict expected.
    struct Case {
        const char *what;
        LoanCells row;
        int column;
        QVariant typed;
        payinputs::LoanRights rights;
        LoanTake take;
        bool beep;
        QVariant kept; // the typed cell's value when taken
        QVariant date; // the row's date afterwards
    };
    // clang-format off
    const Case cases[] = {
        {"a debit in a credit row", Movement(day, 0, 50), loan::In, "20", all, LoanTake::Restore,
         true, {}, day},
        {"0 in a credit row", Movement(day, 0, 50), loan::In, "0", all, LoanTake::Restore, true,
         {}, day},
        {"a negative amount", Movement(day, 10, 0), loan::In, "-5", all, LoanTake::Restore, true,
         {}, day},
        {"letters for an amount", Movement(day, 10, 0), loan::In, "πολλά", all, LoanTake::Take,
         false, 0.0, day},
        {"an amount", Movement(day, 10, 0), loan::In, "1.250,5", all, LoanTake::Take, false,
         1250.5, day},
        {"an amount without a date", Movement(QString(), 0, 0), loan::Out, "30", all,
         LoanTake::Take, false, 30.0, kToday},
        {"a description without a date", Movement(QString(), 0, 0), loan::Description, "Δάνειο",
         all, LoanTake::Take, false, "Δάνειο", kToday},
        {"a date", Movement(QString(), 10, 0), loan::Date, "3/1/2025", all, LoanTake::Take, false,
         QDate(2025, 1, 3), QDate(2025, 1, 3)},
        {"a non-date empties the row", Movement(day, 10, 0), loan::Date, "32/1", all,
         LoanTake::Take, true, QString(), QString()},
        {"a pay's row", Movement(day, 0, 40, 5, 9), loan::Description, "x", all, LoanTake::Restore,
         true, {}, day},
        {"a key column", Movement(day, 10, 0), loan::PayId, "9", all, LoanTake::Restore, true, {},
         day},
        {"a new row without the right to add", Movement(QString(), 0, 0), loan::In, "5",
         payinputs::LoanRights{false, true, true}, LoanTake::Restore, true, {}, QString()},
        {"emptying a stored row without the right to remove", Movement(day, 10, 0, 5), loan::Date,
         "", addOnly, LoanTake::Restore, true, {}, day},
        {"zeroing a stored row without the right to remove", Movement(day, 10, 0, 5), loan::In,
         "0", addOnly, LoanTake::Restore, true, {}, day},
        {"changing a stored row without the right to remove", Movement(day, 10, 0, 5), loan::In,
         "12", addOnly, LoanTake::Take, false, 12.0, day},
    };
    // clang-format on
    for (const Case &c : cases) {
        // Copies are taken because ApplyLoanCell changes both the row and the typed value in
        // place.
        LoanCells row = c.row;
        QVariant value = c.typed;
        const payinputs::LoanCellVerdict verdict =
            payinputs::ApplyLoanCell(row, c.column, value, kToday, c.rights);
        EXPECT_EQ(verdict.take, c.take) << c.what;
        EXPECT_EQ(verdict.beep, c.beep) << c.what;
        // Only a taken value is compared; restored cases leave kept empty.
        if (c.take == LoanTake::Take) {
            EXPECT_EQ(shell::GridCellText(value), shell::GridCellText(c.kept)) << c.what;
        }
        // When the date itself is typed, its outcome is checked through the kept value instead.
        if (c.column != loan::Date) {
            EXPECT_EQ(shell::GridCellText(row[loan::Date]), shell::GridCellText(c.date)) << c.what;
        }
        // In this table, only "a non-date empties the row" both takes and beeps, so its In cell
        // must end up blank.
        if (c.beep && c.take == LoanTake::Take) { // the row is emptied
            EXPECT_EQ(shell::GridCellText(row[loan::In]), QString()) << c.what;
        }
    }
}

class LoanLedgerTest : public shelltest::MdiTest {
protected:
    // Every test starts with one employee and one hourly contract from 2024-09-01. The ledger is
    // given kToday before any Load.
    void SetUp() override
    {
        MdiTest::SetUp();
        employee = AddEmployee(db(), QStringLiteral("Βασιλείου"), "12");
        contract = AddHourlyContract(db(), employee, AddContractType(db(), "Ωρομίσθιοι"),
                                     QDate(2024, 9, 1));
        ledger.SetToday(kToday);
    }

    void Open()
    {
        ledger.Load(db(), employee.link);
        ledger.SetEditable(true);
    }

    // Edits through setData as a user would, returning whether the grid accepted the value.
    bool Type(int row, int column, const QVariant &value)
    {
        shell::ArrayGridModel &model = ledger.Model();
        return model.setData(model.index(row, column), value);
    }

    // The employee's rows: date, description, in, out and pay, newest first.
    QStringList Stored()
    {
        QStringList rows;
        db::Recordset rs = db().Query(
            QStringLiteral("SELECT LoanDate, LoanDescription, LoanInAmnt, LoanOutAmnt, "
                           "COALESCE(LoanPayId, 0) FROM TeachersLoans WHERE "
                           "LoanTeachersCompaniesId = ? ORDER BY LoanDate DESC, LoanId DESC"),
            {fixturerows::Id(employee.link)});
        for (; !rs.Eof(); rs.MoveNext())
            rows << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(rs.Field(0).toString(), rs.Field(1).toString())
                        .arg(rs.Field(2).toDouble())
                        .arg(rs.Field(3).toDouble())
                        .arg(rs.Field(4).toInt());
        return rows;
    }

    Employee employee;
    std::int64_t contract = 0;
    payinputs::LoanLedger ledger;
};

TEST_F(LoanLedgerTest, SaveWritesEachChangeByItsIdAndLeavesThePaysRows)
{
    // The pay lets one movement be a pay's repayment, which the ledger must show but never
    // rewrite.
    const std::int64_t pay = AddPay(db(), contract);
    AddLoan(db(), employee.link, QDate(2024, 10, 1), QStringLiteral("Δάνειο"), 500, 0);
    AddLoan(db(), employee.link, QDate(2024, 11, 30), QStringLiteral("Δόση"), 0, 100, pay);
    AddLoan(db(), employee.link, QDate(2024, 12, 5), QStringLiteral("Προκαταβολή"), 200, 0);
    AddLoan(db(), employee.link, QDate(2024, 12, 20), QStringLiteral("Λάθος"), 50, 0);
    Open();
    // Four stored rows still give 200 lines, whereas ManyRowsLoadAndSave expects 251 for 250 rows;
    // the grid keeps spare blank lines to type into.
    ASSERT_EQ(ledger.Model().RowCount(), 200);
    // Newest first: 20/12, 5/12, 30/11 (the pay's), 1/10.
    EXPECT_FALSE(ledger.Model().MayEdit(ledger.Model().index(2, loan::Description)));
    EXPECT_FALSE(ledger.Model().MayEdit(ledger.Model().index(0, loan::Id)));

    EXPECT_TRUE(Type(0, loan::Date, QString()));                   // emptied: deleted
    EXPECT_TRUE(Type(1, loan::In, QStringLiteral("250")));         // changed: updated
    EXPECT_TRUE(Type(4, loan::In, QStringLiteral("80")));          // typed: inserted, dated today
    EXPECT_TRUE(Type(5, loan::Date, QStringLiteral("15/1/2025"))); // dated, no amount: dropped

    // Meanwhile another workstation's pay writes a repayment row.
    db::Database other = db::Database::Open(data.databasePath());
    const std::int64_t otherPay = AddPay(other, contract);
    AddLoan(other, employee.link, QDate(2025, 1, 31), QStringLiteral("Δόση"), 0, 60, otherPay);

    const payinputs::LoanSaveCounts counts = ledger.Save(db());
    // One insert (row 4; row 5 has no amount), one update (5/12 to 250) and one delete (the 20/12
    // row).
    EXPECT_EQ(counts.inserted, 1);
    EXPECT_EQ(counts.updated, 1);
    EXPECT_EQ(counts.deleted, 1);
    EXPECT_EQ(Stored(), (QStringList{
                            QStringLiteral("2025-01-31| |80|0|0"),
                            QStringLiteral("2025-01-31|Δόση|0|60|%1").arg(otherPay),
                            QStringLiteral("2024-12-05|Προκαταβολή|250|0|0"),
                            QStringLiteral("2024-11-30|Δόση|0|100|%1").arg(pay),
                            QStringLiteral("2024-10-01|Δάνειο|500|0|0"),
                        }));
}

TEST_F(LoanLedgerTest, AnUnchangedSaveWritesNothing)
{
    AddLoan(db(), employee.link, QDate(2024, 10, 1), QStringLiteral("Δάνειο"), 500, 0);
    Open();
    // A value typed again as it was is no change.
    EXPECT_TRUE(Type(0, loan::In, QStringLiteral("500,00")));
    // With inserts and updates both aborting, any write would throw, so a clean false from
    // written() means nothing was sent.
    FailInserts(db(), QStringLiteral("TeachersLoans"), QStringLiteral("1"));
    db().Execute(QStringLiteral("CREATE TEMP TRIGGER no_update BEFORE UPDATE ON TeachersLoans "
                                "BEGIN SELECT RAISE(ABORT, 'written'); END"));
    EXPECT_FALSE(ledger.Save(db()).written());
}

TEST_F(LoanLedgerTest, ManyRowsLoadAndSave)
{
    // One transaction wraps the 250 inserts into a single commit.
    db::Transaction rows(db());
    for (int i = 0; i < 250; ++i)
        AddLoan(db(), employee.link, QDate(2020, 1, 1).addDays(i), QStringLiteral("Δόση"), 0,
                10 + i);
    rows.Commit();
    Open();
    // Dates run from 2020-01-01 upward with out amounts from 10 to 259, so the oldest row, at
    // index 249, carries 10.
    ASSERT_EQ(ledger.Model().RowCount(), 251); // every row, and one to type into
    EXPECT_EQ(ledger.Model().Cell(loan::Out, 249).toDouble(), 10); // the oldest, last

    // Row 250 is the blank line; filling it makes the grid add another.
    EXPECT_TRUE(Type(250, loan::In, QStringLiteral("1000")));
    EXPECT_EQ(ledger.Model().RowCount(), 252); // always one more to type into
    // Changing the oldest row from 10 to 11 is the update that the query below reads back.
    EXPECT_TRUE(Type(249, loan::Out, QStringLiteral("11")));
    const payinputs::LoanSaveCounts counts = ledger.Save(db());
    EXPECT_EQ(counts.inserted, 1);
    EXPECT_EQ(counts.updated, 1);
    // 250 stored rows plus the one typed in.
    EXPECT_EQ(CountRows(db(), QStringLiteral("SELECT COUNT(*) FROM TeachersLoans")), 251);
    EXPECT_EQ(db().Scalar(QStringLiteral("SELECT LoanOutAmnt FROM TeachersLoans WHERE "
                                         "LoanDate = '2020-01-01'"))
                  .toDouble(),
              11);
}

TEST_F(LoanLedgerTest, AFailedSaveChangesNoRow)
{
    AddLoan(db(), employee.link, QDate(2024, 10, 1), QStringLiteral("Δάνειο"), 500, 0);
    AddLoan(db(), employee.link, QDate(2024, 12, 5), QStringLiteral("Προκαταβολή"), 200, 0);
    const QStringList before = Stored();
    Open();
    // A delete (row 0, 5/12), an update (row 1, 1/10 to 300) and an insert (row 2) are all queued
    // before the save.
    EXPECT_TRUE(Type(0, loan::Date, QString()));
    EXPECT_TRUE(Type(1, loan::In, QStringLiteral("300")));
    EXPECT_TRUE(Type(2, loan::In, QStringLiteral("80")));
    // Only the insert is made to fail, so the delete and update surviving would show that the save
    // was not atomic.
    FailInserts(db(), QStringLiteral("TeachersLoans"), QStringLiteral("1"));
    EXPECT_THROW(ledger.Save(db()), std::exception);
    // No transaction may be left open after the exception.
    EXPECT_EQ(db().TransactionDepth(), 0);
    EXPECT_EQ(Stored(), before);
}

} // namespace
