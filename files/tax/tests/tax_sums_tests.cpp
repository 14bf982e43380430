/*
 * Unit tests of the tax summing and record-writing functions, run on hand-made TaxPayRow values
 * without a database. Row and Retroactive build pay rows for one fixed employee; SumEmployee turns
 * a list of rows into EmployeeMatrices, whose cells At(kind, row, column) the checks read, and
 * Records3 writes those matrices as fixed-width lines that are checked at fixed offsets. The
 * matrix cases sit in one table and run under SCOPED_TRACE so a failure names its case.
 */
#include "files/tax/tax_records.h"
#include "files/tax/tax_sums.h"
#include "platform/files/line_file.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using tax::EmployeeMatrices;
using tax::TaxPayRow;

// Every row carries the same tax number and name, so all rows of one case sum into one employee's
// matrices.
TaxPayRow Row(int term, double gross, double out, double clean, double f06 = 0)
{
    TaxPayRow row;
    row.taxNo = QStringLiteral("111111111");
    row.surname = QStringLiteral("Αλεξίου");
    row.name = QStringLiteral("Άννα");
    row.payTermId = term;
    row.totalBase = gross;
    row.out = out;
    row.clean = clean;
    row.f06 = f06;
    return row;
}

// Retroactive rows use term 19 with the absence dates as the period to split; their clean amount
// is gross less deductions.
TaxPayRow Retroactive(const QDate &from, const QDate &to, double gross, double out, double f06)
{
    TaxPayRow row = Row(19, gross, out, gross - out, f06);
    row.absentStart = from;
    row.absentEnd = to;
    return row;
}

// fileYear and split are passed together to SumEmployee; split decides whether a retroactive row
// is spread over the years of its period.
struct MatrixCase {
    const char *name;
    std::vector<TaxPayRow> rows;
    int fileYear;
    bool split;
    std::function<void(const EmployeeMatrices &)> check;
};

} // namespace

TEST(TaxSums, TheDiscountFollowsTheYear)
{
    // The percentage steps from 97.5 to 98.5 between 2004 and 2005 and is 100 by 2018.
    const std::pair<int, double> cases[] = {{2004, 97.5}, {2005, 98.5}, {2017, 98.5}, {2018, 100}};
    for (const auto &[year, prc] : cases)
        EXPECT_EQ(tax::PrcDiscount(year), prc) << year;
}

TEST(TaxSums, PayRowsFillTheMatrices)
{
    using tax::kClean;
    using tax::kFMY;
    using tax::kGross;
    using tax::kOut;
    const QDate from(2019, 11, 1);
    const QDate to(2021, 2, 28);
    TaxPayRow notPaid = Row(1, 500, 50, 450);
    notPaid.isNotPayed = true;
    // Neither row needs retroactive dates; term32 also carries a total of 90 that differs from its
    // clean amount of 0.
    TaxPayRow suspended = Row(38, 0, 0, 0);
    TaxPayRow term32 = Row(32, 100, 0, 0);
    term32.total = 90;
    // For term 22 the checked clean amount is gross less deductions, 1000 minus 200 giving 800,
    // and the row's own clean value of 700 is not used.
    const MatrixCase cases[] = {
        // 486 days: 61 in 2019, 366 in 2020 (a leap year), 59 in 2021.
        {"SplitOverThreeYears",
         {Retroactive(from, to, 1000, 100, 0.05)},
         2021,
         true,
         [](const EmployeeMatrices &m) {
             // Years before the file year go to row 5, one column per year in order, while the
             // file year's own share goes to row 0; with only two earlier years the third column
             // stays unnamed.
             EXPECT_EQ(m.refYear[5][0], QStringLiteral("2019"));
             EXPECT_EQ(m.refYear[5][1], QStringLiteral("2020"));
             EXPECT_TRUE(m.refYear[5][2].isEmpty());
             // Each year gets gross in proportion to its days: 1000 times 61/486 is 125.51,
             // 366/486 gives 753.09 and 59/486 gives 121.40, which add up to 1000.
             EXPECT_DOUBLE_EQ(m.At(kGross, 5, 0), 125.51);
             EXPECT_DOUBLE_EQ(m.At(kGross, 5, 1), 753.09);
             EXPECT_DOUBLE_EQ(m.At(kGross, 0, 0), 121.40);
             EXPECT_DOUBLE_EQ(m.At(kOut, 5, 1), 75.31);
             EXPECT_DOUBLE_EQ(m.At(kClean, 5, 0), 112.96);
             EXPECT_DOUBLE_EQ(m.At(kClean, 5, 1), 677.78);
             // 0.01 + 0.04 + 0.01 is a cent too much: the 2019 column gives it back.
             EXPECT_DOUBLE_EQ(m.At(kFMY, 5, 0), 0.0);
             EXPECT_DOUBLE_EQ(m.At(kFMY, 5, 1), 0.04);
             EXPECT_DOUBLE_EQ(m.At(kFMY, 0, 0), 0.01);
         }},
        {"UnsplitAllInTheStartYear",
         {Retroactive(from, to, 1000, 100, 0.05)},
         2021,
         false,
         [](const EmployeeMatrices &m) {
             EXPECT_EQ(m.refYear[5][0], QStringLiteral("2019"));
             // Without split the whole row stays in one column named after the year the period
             // starts.
             EXPECT_DOUBLE_EQ(m.At(kGross, 5, 0), 1000);
             EXPECT_DOUBLE_EQ(m.At(kClean, 5, 0), 900);
             EXPECT_DOUBLE_EQ(m.At(kGross, 0, 0), 0);
         }},
        {"RetroactiveOfTheFileYearIsRow0",
         {Retroactive(QDate(2021, 1, 1), QDate(2021, 3, 31), 300, 0, 0)},
         2021,
         true,
         [](const EmployeeMatrices &m) {
             // A period lying wholly inside the file year needs no earlier-year column.
             EXPECT_DOUBLE_EQ(m.At(kGross, 0, 0), 300);
             EXPECT_TRUE(m.refYear[5][0].isEmpty());
         }},
        {"TwoRetroactiveRowsShareAYear",
         {Retroactive(QDate(2018, 7, 1), QDate(2019, 6, 30), 365, 0, 0),
          Retroactive(QDate(2019, 2, 1), QDate(2019, 3, 31), 100, 0, 0)},
         2021,
         true,
         [](const EmployeeMatrices &m) {
             // The first row has 184 days in 2018 and 181 in 2019, so 365 splits as 184 and 181;
             // the second row lies wholly in 2019 and joins the same column, giving 181 plus 100.
             EXPECT_EQ(m.refYear[5][0], QStringLiteral("2018"));
             EXPECT_EQ(m.refYear[5][1], QStringLiteral("2019"));
             EXPECT_DOUBLE_EQ(m.At(kGross, 5, 0), 184);
             EXPECT_DOUBLE_EQ(m.At(kGross, 5, 1), 281);
         }},
        {"Term22NetIsGrossLessDeductions",
         {Row(22, 1000, 200, 700)},
         2021,
         false,
         [](const EmployeeMatrices &m) { EXPECT_DOUBLE_EQ(m.At(kClean, 0, 0), 800); }},
        {"NotPaidGoesToRow7",
         {notPaid},
         2021,
         false,
         [](const EmployeeMatrices &m) {
             // A row flagged as not paid is counted in row 7 instead of the regular row 0.
             EXPECT_DOUBLE_EQ(m.At(kGross, 7, 0), 500);
             EXPECT_DOUBLE_EQ(m.At(kGross, 0, 0), 0);
         }},
        {"SuspensionMarksRow0",
         {suspended},
         2021,
         false,
         [](const EmployeeMatrices &m) {
             // A suspension row adds no amount but sets the flag of row 0, column 0.
             EXPECT_TRUE(m.suspension[0][0]);
             EXPECT_DOUBLE_EQ(m.At(kGross, 0, 0), 0);
         }},
        {"Term32TakesTheRowOfTerm36",
         {Row(36, 200, 0, 200), term32},
         2021,
         false,
         [](const EmployeeMatrices &m) {
             // Both rows land in row 8: gross is 200 plus 100, and clean is 200 plus term32's
             // total of 90, not its clean of 0.
             EXPECT_DOUBLE_EQ(m.At(kGross, 8, 0), 300);
             EXPECT_DOUBLE_EQ(m.At(kClean, 8, 0), 290);
         }},
        // Each employee starts at income row 0.
        {"Term32FirstIsRow0",
         {term32},
         2021,
         false,
         [](const EmployeeMatrices &m) { EXPECT_DOUBLE_EQ(m.At(kGross, 0, 0), 100); }},
    };
    for (const MatrixCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sums its rows for its own file year and split setting, then runs its checks on
        // the result.
        c.check(tax::SumEmployee(c.rows, {c.fileYear, c.split}));
    }
}

TEST(TaxSums, TheTotalsBringTheTaxBackBeforeTheDiscount)
{
    tax::FileTotals totals;
    // A discount percentage of 98.5 turns a withheld 98.5 back into 100 before the discount, while
    // fmy keeps the withheld sum.
    tax::AddEmployeeTotals(totals, {Row(1, 1000, 100, 900, 98.5)}, {2010, false}, 98.5);
    EXPECT_DOUBLE_EQ(totals.fmyBeforeDiscount, 100.0);
    EXPECT_DOUBLE_EQ(totals.fmy, 98.5);
    EXPECT_DOUBLE_EQ(totals.gross, 1000);
    tax::FileTotals later;
    // At 100 percent nothing is scaled: 98.5 plus the term 23 row's 1.5 is already 100.
    tax::AddEmployeeTotals(later, {Row(1, 1000, 100, 900, 98.5), Row(23, 10, 0, 10, 1.5)},
                           {2018, false}, 100);
    EXPECT_DOUBLE_EQ(later.fmyBeforeDiscount, 100.0);
}

TEST(TaxSums, NegativeTaxIsOffsetAgainstLaterRows)
{
    EmployeeMatrices m;
    m.At(tax::kFMY, 0, 0) = -20;
    m.At(tax::kFMY, 4, 0) = 50;
    m.At(tax::kFMY, 5, 0) = -7;
    // The negative row 0 amount is offset against row 4: -20 plus 50 leaves 30 in row 0 and 0 in
    // row 4.
    tax::MergeNegatives(m, false);
    EXPECT_DOUBLE_EQ(m.At(tax::kFMY, 0, 0), 30);
    EXPECT_DOUBLE_EQ(m.At(tax::kFMY, 4, 0), 0);
    // Rows 5 to 10 receive nothing.
    EXPECT_DOUBLE_EQ(m.At(tax::kFMY, 5, 0), -7);

    EmployeeMatrices freelancer;
    freelancer.At(tax::kFMY, 2, 0) = -10;
    freelancer.At(tax::kFMY, 4, 0) = 50;
    // With the second argument true no offset happens and every cell keeps its value.
    tax::MergeNegatives(freelancer, true);
    EXPECT_DOUBLE_EQ(freelancer.At(tax::kFMY, 2, 0), -10);
    EXPECT_DOUBLE_EQ(freelancer.At(tax::kFMY, 4, 0), 50);
}

TEST(TaxSums, EveryRetroactiveColumnIsWrittenOnItsOwn)
{
    EmployeeMatrices m;
    m.refYear[5][0] = QStringLiteral("2019");
    m.refYear[5][1] = QStringLiteral("2020");
    m.At(tax::kGross, 5, 1) = 100;
    m.At(tax::kGross, 5, 2) = 50; // no year: the year before the file's
    const tax::TaxFileKind kind{tax::TaxPeriod::Yearly, 2021, 0, 1};
    // Column 0 has a year but no amount and writes no line, so the two lines belong to columns 1
    // and 2; amounts go out in cents, zero-filled to 11 places, so 50 is written 00000005000.
    const QStringList lines = tax::Records3(kind, m, Row(1, 0, 0, 0));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].mid(54, 2), QStringLiteral("20"));
    EXPECT_EQ(lines[0].mid(135, 4), QStringLiteral("2020"));
    EXPECT_EQ(lines[1].mid(135, 4), QStringLiteral("2020"));
    EXPECT_EQ(lines[1].mid(56, 11), QStringLiteral("00000005000"));
}

TEST(TaxSums, OnlySuspensionGivesOneLineOfZeros)
{
    TaxPayRow suspended = Row(40, 0, 0, 0);
    // An employee with only a suspension row still gets one full-width line of 148 characters,
    // with zeros in the amount fields.
    EmployeeMatrices m = tax::SumEmployee({suspended}, {2024, false});
    const QStringList lines = tax::Records3({tax::TaxPeriod::Monthly, 2024, 3, 1}, m, suspended);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].size(), 148);
    EXPECT_EQ(lines[0].mid(54, 2), QStringLiteral("01"));
    EXPECT_EQ(lines[0].mid(56, 32), QString(32, QLatin1Char('0')));
}

TEST(TaxSums, SignedAmountsKeepTheSignInsideTheFill)
{
    // Amounts are written in cents with the sign placed after the zero fill: -20 becomes -2000
    // padded to 10 places.
    EXPECT_EQ(tax::SignedAmountText(-20, 10, {}, {}), QStringLiteral("00000-2000"));
    EXPECT_EQ(tax::SignedAmountText(1234.5, 11, {}, {}), QStringLiteral("00000123450"));
    EXPECT_EQ(tax::SignedAmountText(0, 8, {}, {}), QStringLiteral("00000000"));
    // A value whose text needs more places than given is refused: 1234567890.12 has 12 digits for
    // 11 places, and -1234567.89 needs 10 characters with its sign for 9.
    EXPECT_THROW(tax::SignedAmountText(1234567890.12, 11, QStringLiteral("Α"), QStringLiteral("Π")),
                 files::FieldRefused);
    EXPECT_THROW(tax::SignedAmountText(-1234567.89, 9, {}, {}), files::FieldRefused);
}
