// The withheld-tax returns 514 and 524 and the year amounts of the earnings certificate 712.

#include "provider_support.h"

#include "platform/report/page_painter.h"
#include "platform/report/report_preview.h"
#include "platform/report/script.h"
#include "platform/report/tests/report_test_support.h"
#include "reports/general/message_notices.h"
#include "shell/messages/message_service.h"
#include "testing/data_folder_fixture.h"
#include "testing/pdf_text.h"
#include "testing/window_grab.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using generaltest::RecordingEngine;
using generaltest::SentRow;

namespace {

// One stored pay: contract (10 x person + 1), term, amounts, and further TeachersPay columns.
struct StoredPay {
    // Employee number: AddPays writes it as PayMasterId, so person 1 pairs with TeachersMaster row
    // 1 and contract 11 from SetUp.
    int person;
    // Pay term id written to PayTermId. IncomeTypeTest pins which return row and certificate type
    // each term lands in.
    int term;
    // Stored as PayTotalBaseAmnt. AddPays also stores gross minus out as PayCleanAmnt unless
    // columns sets PayCleanAmnt itself.
    double gross;
    double out = 0;
    // Amount of the F06 pay-out row that AddPays inserts for every pay, even when it is zero.
    double tax = 0;
    // Amount of the F21 pay-out row, inserted for every pay.
    double levy = 0;
    const char *columns = ""; // "Column = value, ..." of TeachersPay
    double stamp = 0;         // F25
    double stampOga = 0;      // F26
    // A negative value adds no row. Zero or more inserts an extra F06 row ahead of the tax row.
    // With earlierTax 70 and tax 40, the walks expect 40, so the later row wins.
    double earlierTax = -1;   // a first F06 row before the one that counts
};

using generaltest::kTaxPaysSql;

// Picks the report definition passed to Main: 513 and 514 have their own files, and every other
// code, 524 included, gets TeachersFMYM.rpt.
QString ReturnDefinition(int code)
{
    switch (code) {
    case 513:
        return QStringLiteral("TeachersFMY.rpt");
    case 514:
        return QStringLiteral("TeachersFMYA.rpt");
    default:
        return QStringLiteral("TeachersFMYM.rpt");
    }
}

// The provider with its walks and cells in reach.
class TaxProvider : public reports::cls_RptTeachersGeneral {
public:
    using cls_RptTeachersGeneral::cls_RptTeachersGeneral;

    // Exposes the provider's year accumulators so tests can read the per-row, per-slot cells a
    // walk filled.
    reports::TaxYearState &Cells() { return YearAmounts(); }

    // Walks the first employee of the selection as the page loop would.
    void WalkFirst(int code, const QVariantList &filters, int action = 2)
    {
        // Sets the code, action and filters the walk reads, then opens the pay query and primes
        // the previous tax number, master id and names from the first row. With these primed, the
        // walk treats that row as the current employee and stops where the next employee begins.
        mRptCode = code;
        mAction = action;
        for (int i = 0; i < filters.size(); ++i)
            mFilterArray[i] = filters[i];
        // Opening the query positions the recordset on its first row; the Field reads below depend
        // on that.
        mRst = ctx_.database.Query(kTaxPaysSql);
        mPrevTaxNo = Field(QStringLiteral("TaxNo")).toString();
        mPrevMasterId = Field(QStringLiteral("TeachersMaster.Id")).toInt();
        mPrevSurname = Field(QStringLiteral("surname")).toString();
        mPrevName = Field(QStringLiteral("Name")).toString();
        // Code 712 gathers certificate amounts; every other code goes through the 514 gathering
        // used by the returns.
        if (code == 712)
            FindPayAmnts712();
        else
            FindPayAmnts514();
        // The pass's notices wait for its end, which this walk stands for.
        ShowKeptNotices();
    }
    // Sums the selection as statement 513 (or, per period, return 514) does.
    void SumTwoMonths(bool perPeriod, double percent)
    {
        // The bool picks which statement's rules apply: per-period sums run as return 514, plain
        // sums as statement 513.
        mRptCode = perPeriod ? 514 : 513;
        mRst = ctx_.database.Query(kTaxPaysSql);
        // Percentage used to derive the tax due. With 98.5, a withheld 1234.56 becomes a due of
        // 1253.36, i.e. 1234.56 / 0.985.
        mPrcDiscount = percent;
        FindFMYTwoMonthAmnts(perPeriod);
    }
    // True once the walk has stopped the run because one tax number belongs to two differently
    // named people.
    bool Aborted() const { return SameTaxNoAbort; }
    bool AtEnd() const { return mRst->Eof(); }
    // The recordset sits on its final row, which is where a certificate run sent to the printer is
    // expected to halt.
    bool OnLastRow() const { return mRst->Position() == mRst->RecordCount() - 1; }

    // Summary pages are another band printer's: here they add nothing.
    bool withoutSummary = false;

protected:
    // With withoutSummary set, the summary page of 514 caches nothing, so the line tests see only
    // detail and total rows.
    void CacheNextPage_514B() override
    {
        if (!withoutSummary)
            cls_RptTeachersGeneral::CacheNextPage_514B();
    }
    // Same switch for return 524's summary page.
    void CacheNextPage_524B() override
    {
        if (!withoutSummary)
            cls_RptTeachersGeneral::CacheNextPage_524B();
    }
};

// Fixture that builds a data folder with companies, six teachers and their contracts, then runs
// providers over a recording engine and collects the rows it was sent.
class TaxReturnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Teachers 1, 5 and 6 share one tax number. Teacher 5 has teacher 1's name but a contract
        // with company 2, which shares company 1's tax number. Teacher 6 has another name.
        // RelationsPayOut ids are 100 + SystemPayOut.ID, so AddPays can find them from a pay-out
        // code alone.
        folder.db().ExecuteScript(QStringLiteral(
            "INSERT INTO Companies (Id, CompanyCode, Company, TaxNo) VALUES "
            "  (1, 1, 'Φροντιστήριο Άλφα', '099999999'), (2, 2, 'Άλφα Παράρτημα', '099999999');"
            "INSERT INTO Relations (Id, Relation) VALUES (1, 'Καθηγητής');"
            "INSERT INTO RelationsPayOut (ID, Relations_ID, SystemPayOut_ID, OrderNo) "
            "  SELECT 100 + ID, 1, ID, ID FROM SystemPayOut WHERE Code IN ('F06', 'F21', 'F25', "
            "  'F26');"
            "INSERT INTO TeachersMaster (Id, SurName, Name, FathersName, Sex, HusbandsName, "
            "  TaxNo, AMKA, Children, Area, Address, ZipCode) VALUES "
            "  (1, 'Αλεξίου', 'Άννα', 'Νίκος', 'Γυναίκα', 'Πέτρος', '111111111', '01018012345', "
            "   2, 'Αθήνα', 'Σόλωνος 1', '10671'),"
            "  (2, 'Βασιλείου', 'Βασίλης', NULL, 'Άνδρας', NULL, '222222222', '02027012345', "
            "   0, 'Πάτρα', 'Μαιζώνος 5', '26221'),"
            "  (3, 'Γεωργίου', 'Γιώργος', 'Πέτρος', 'Άνδρας', NULL, '333333333', NULL, 1, "
            "   'Βόλος', 'Ιάσονος 9', '38221'),"
            "  (4, 'Δημητρίου', 'Δήμητρα', 'Κώστας', 'Γυναίκα', ' ', '444444444', NULL, 0, "
            "   'Λάρισα', 'Κύπρου 2', '41222'),"
            "  (5, 'Αλεξίου', 'Άννα', 'Νίκος', 'Γυναίκα', 'Πέτρος', '111111111', NULL, 2, "
            "   'Αθήνα', 'Σόλωνος 1', '10671'),"
            "  (6, 'Αλεξίου', 'Ζωή', 'Ιωάννης', 'Γυναίκα', NULL, '111111111', NULL, 0, "
            "   'Χανιά', 'Χάληδων 3', '73131');"
            "INSERT INTO TeachersRelations (Id, MasterId, CompanyId, RelationId, StartDate, "
            "  EndDate) VALUES (11, 1, 1, 1, '2020-09-01', NULL), (21, 2, 1, 1, '2020-09-01', "
            "  NULL), (31, 3, 1, 1, '2020-09-01', NULL), (41, 4, 1, 1, '2020-09-01', NULL),"
            "  (51, 5, 2, 1, '2020-09-01', NULL), (61, 6, 1, 1, '2020-09-01', NULL);"));
        // Providers look for their scripts under reports/ of the scripts path; Run and the cancel
        // test write files there.
        QDir(scripts.path()).mkpath(QStringLiteral("reports"));
    }

    // Inserts each pay for year 2023, month 1, then its pay-out rows. The columns string can
    // override any TeachersPay column, the month included.
    void AddPays(const std::vector<StoredPay> &pays)
    {
        db::Database &db = folder.db();
        for (const StoredPay &p : pays) {
            // The clean amount is derived here so cases need to give only gross and out, e.g. 1000
            // and 150 give 850.
            const double clean = p.gross - p.out;
            db.Execute(QStringLiteral("INSERT INTO TeachersPay (PayTeacherRelationId, PayMasterId, "
                                      "PayTermId, PayYear, PayMonth, PayTotalBaseAmnt, PayOutAmnt, "
                                      "PayCleanAmnt) VALUES (?, ?, ?, 2023, 1, ?, ?, ?)"),
                       {db::Value(qint64(p.person * 10 + 1)), db::Value(qint64(p.person)),
                        db::Value(qint64(p.term)), db::Value(p.gross), db::Value(p.out),
                        db::Value(clean)});
            // The row just inserted has the largest PayId, so the update and pay-outs below attach
            // to it.
            const qint64 payId =
                db.Scalar(QStringLiteral("SELECT max(PayId) FROM TeachersPay")).toInt();
            // An empty columns string means no extra columns; skipping avoids an UPDATE with an
            // empty SET list.
            if (*p.columns)
                db.Execute(QStringLiteral("UPDATE TeachersPay SET %1 WHERE PayId = ?")
                               .arg(QString::fromUtf8(p.columns)),
                           {db::Value(payId)});
            // The INSERT ... SELECT resolves the RelationsPayOut id from the code through the 100
            // + ID rule of SetUp; a code not in SystemPayOut inserts nothing.
            const auto payOut = [&](const char *code, double amount) {
                db.Execute(
                    QStringLiteral("INSERT INTO TeachersPayOut (TeachersPay_PayID, "
                                   "RelationsPayOut_ID, ClientPayOutAmnt) SELECT ?, "
                                   "100 + ID, ? FROM SystemPayOut WHERE Code = ?"),
                    {db::Value(payId), db::Value(amount), db::Value(QString::fromLatin1(code))});
            };
            // This row goes in before the main tax row, so it has the lower id and the walk meets
            // it first.
            if (p.earlierTax >= 0)
                payOut("F06", p.earlierTax);
            payOut("F06", p.tax);
            payOut("F21", p.levy);
            payOut("F25", p.stamp);
            payOut("F26", p.stampOga);
        }
    }

    // Bundles the database, notices, scripts path, data folder and company for the provider. Each
    // engine it makes records into log and breaks pages every pageRows rows.
    reports::ProviderContext Context()
    {
        return {folder.db(),
                notices,
                scripts.path(),
                folder.databaseFolder(),
                companyId,
                1,
                [this] { return std::make_unique<RecordingEngine>(log, pageRows, 0); },
                {},
                {}};
    }

    // A run over the recording engine; each cache row as "band|column=value|...".
    QStringList Run(int code, const QVariantList &filters, bool withoutSummary = true)
    {
        // Both the shared script 50 and the return's own script must exist under reports/ before
        // Main runs.
        for (const QString &name : {QStringLiteral("50"), QString::number(code)}) {
            QFile file(QDir(scripts.path()).filePath(QStringLiteral("reports/%1.txt").arg(name)));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("' stand-in\n");
        }
        // A fresh provider per run, so no cells carry over from an earlier run in the same test.
        TaxProvider provider(Context());
        // Callers pass false only when they want the summary pages in the log.
        provider.withoutSummary = withoutSummary;
        // Runs the whole report with action 2 and the definition for the code; filters go in as
        // given.
        provider.Main(code, QStringLiteral("Οριστική Δήλωση"), kTaxPaysSql, 0, 2, code,
                      ReturnDefinition(code), filters);
        // Adds up the per-row type sums of withheld tax, so the 524 line test can compare them
        // with the printed total.
        typeSums = 0;
        for (int row = 0; row < reports::kReturnRows; ++row)
            typeSums += provider.Cells().mFMYTypeSumTaxAmnt[row];
        QStringList lines;
        // Each sent row becomes its band followed by column=value pairs, joined by '|'; golden
        // files hold these lines.
        for (const SentRow &row : log.rows) {
            QStringList parts{row.band};
            for (int i = 0; i < row.columns.size(); ++i)
                parts << row.columns[i] + QLatin1Char('=') + row.values[i];
            lines << parts.join(QLatin1Char('|'));
        }
        return lines;
    }

    fixtures::DataFolder folder;
    shell::MessageService messages;
    shell::RecordingAnswerer answers{messages};
    reports::MessageNotices notices{messages};
    QTemporaryDir scripts;
    RecordingEngine::Log log;
    // Rows per page for the recording engine; page tests lower it to force page breaks.
    int pageRows = 100;
    // Company passed in the context; the summary test sets 9, a company with no row.
    std::int64_t companyId = 1;
    // Filled by Run from the provider's cells after each run.
    double typeSums = 0;
};

// --- Arrears over their years ----------------------------------------------------------------

struct ApportionCase {
    const char *name;
    int code;
    int year;
    // Value of the fifth filter. Option 0 puts an arrears pay whole in its start year; option 1
    // spreads it over the years it covers.
    int option;
    std::vector<StoredPay> pays;
    QStringList expected; // arrears slots as "year amount", then "salary amount"
    // Number of message boxes expected. Each one must be a warning naming employee 1.
    int warnings;
};

class ApportionTest : public TaxReturnTest, public ::testing::WithParamInterface<ApportionCase> {};

TEST_P(ApportionTest, SharesArrearsOverTheirYears)
{
    const ApportionCase &c = GetParam();
    AddPays(c.pays);
    TaxProvider provider(Context());
    provider.WalkFirst(c.code, {c.year, 0, QString(), 0, c.option});
    reports::TaxYearState &s = provider.Cells();
    // Arrears sit in certificate type 2 and in return row 5, as IncomeTypeTest shows for term 19
    // with arrears.
    const int arrears = c.code == 712 ? 2 : 5;
    QStringList found;
    // The certificate arrays index [slot][type] and the return arrays [row][slot], hence the
    // swapped subscripts.
    for (int slot = 0; slot < reports::kYearSlots; ++slot) {
        const double gross =
            c.code == 712 ? s.mCertGrossAmnt[slot][arrears] : s.mFMYGrossAmnt[arrears][slot];
        const double net =
            c.code == 712 ? s.mCertCleanAmnt[slot][arrears] : s.mFMYCleanAmnt[arrears][slot];
        // A slot is listed when it has a year or an amount, so an empty slot adds nothing and a
        // year with zero would still show.
        if (!s.mSlotYears[slot][arrears].isEmpty() || gross != 0)
            found << QStringLiteral("%1 %2").arg(s.mSlotYears[slot][arrears]).arg(gross);
        EXPECT_DOUBLE_EQ(net, gross) << slot; // no deductions: net is gross
    }
    // Slot 0 of type or row 0 holds the share falling in the report's own year, reported as
    // salary.
    const double salary = c.code == 712 ? s.mCertGrossAmnt[0][0] : s.mFMYGrossAmnt[0][0];
    if (salary != 0)
        found << QStringLiteral("salary %1").arg(salary);
    EXPECT_EQ(found.join(u", ").toStdString(), c.expected.join(u", ").toStdString());
    EXPECT_EQ(int(answers.messages().size()), c.warnings) << answers.Transcript().toStdString();
    for (const shell::Message &m : answers.messages()) {
        EXPECT_EQ(m.icon, shell::MessageIcon::Warning);
        EXPECT_TRUE(m.text.contains(QStringLiteral("Αλεξίου Άννα"))) << m.text.toStdString();
    }
    // The walk of the only employee must consume every row.
    EXPECT_TRUE(provider.AtEnd());
}

// From 2016-10-01 to 2017-03-31 are 92 days in 2016 and 90 in 2017. A split by days of 1000 gives
// 505.49 and 494.51, the expected shares.
constexpr const char *kArrears161017 =
    "PayAbsentStartDate = '2016-10-01', PayAbsentEndDate = '2017-03-31'";

// Worked shares: 100 over 2014-2016 is 365, 365 and 366 of 1096 days, giving 33.30, 33.30 and
// 33.39; the lost cent goes to the first year, 33.31. Over 2021-2023 all years are 33.33 and the
// first gets 33.34. For 2017-11-01 to 2018-02-28, 61 of 120 days give 508.33, and the 2018 share
// of 491.67 is salary.
INSTANTIATE_TEST_SUITE_P(
    Years, ApportionTest,
    ::testing::Values(
        ApportionCase{"HalfYearsOfTwoYears712",
                      712,
                      2018,
                      1,
                      {{1, 19, 1000, 0, 0, 0, kArrears161017}},
                      {"2016 505.49", "2017 494.51"},
                      0},
        ApportionCase{"ThreeYearsTheCentToTheFirst712",
                      712,
                      2018,
                      1,
                      {{1, 19, 100, 0, 0, 0,
                        "PayAbsentStartDate = '2014-01-01', PayAbsentEndDate = '2016-12-31'"}},
                      {"2014 33.31", "2015 33.3", "2016 33.39"},
                      0},
        ApportionCase{"TheCertificateYearsShareIsSalary712",
                      712,
                      2018,
                      1,
                      {{1, 20, 1000, 0, 0, 0,
                        "PayAbsentStartDate = '2017-11-01', PayAbsentEndDate = '2018-02-28'"}},
                      {"2017 508.33", "salary 491.67"},
                      0},
        ApportionCase{"ThreeYearsTheReturnYearToSalary514",
                      514,
                      2023,
                      1,
                      {{1, 19, 100, 0, 0, 0,
                        "PayAbsentStartDate = '2021-01-01', PayAbsentEndDate = '2023-12-31'"}},
                      {"2021 33.34", "2022 33.33", "salary 33.33"},
                      0},
        ApportionCase{"OptionOffPutsItWholeInTheStartYear514",
                      514,
                      2023,
                      0,
                      {{1, 19, 100, 0, 0, 0,
                        "PayAbsentStartDate = '2021-01-01', PayAbsentEndDate = '2023-12-31'"}},
                      {"2021 100"},
                      0},
        ApportionCase{"OptionOffPutsItWholeInTheStartYear712",
                      712,
                      2018,
                      0,
                      {{1, 19, 1000, 0, 0, 0, kArrears161017}},
                      {"2016 1000"},
                      0},
        ApportionCase{"AnEarlierPayOfTheYearIsNotTakenOff514",
                      514,
                      2023,
                      1,
                      {{1, 19, 500, 0, 0, 0,
                        "PayAbsentStartDate = '2021-01-01', PayAbsentEndDate = '2021-12-31'"},
                       {1, 20, 100, 0, 0, 0,
                        "PayAbsentStartDate = '2021-01-01', PayAbsentEndDate = '2022-12-31'"}},
                      {"2021 550", "2022 50"},
                      0},
        ApportionCase{"AnEndBeforeTheStartIsPlacedWholeWithAWarning514",
                      514,
                      2023,
                      1,
                      {{1, 19, 100, 0, 0, 0,
                        "PayAbsentStartDate = '2022-05-01', PayAbsentEndDate = '2021-03-01'"}},
                      {"2022 100"},
                      1},
        ApportionCase{"TwelveYearsArePlacedWholeWithAWarning514",
                      514,
                      2023,
                      1,
                      {{1, 19, 1200, 0, 0, 0,
                        "PayAbsentStartDate = '2010-01-01', PayAbsentEndDate = '2021-12-31'"}},
                      {"2010 1200"},
                      1},
        ApportionCase{"AnEndBeforeTheStartIsPlacedWholeWithAWarning712",
                      712,
                      2018,
                      1,
                      {{1, 19, 100, 0, 0, 0,
                        "PayAbsentStartDate = '2016-05-01', PayAbsentEndDate = '2015-03-01'"}},
                      {"2016 100"},
                      1}),
    [](const ::testing::TestParamInfo<ApportionCase> &info) {
        // The case name becomes the test name, so each case reports on its own.
        return std::string(info.param.name);
    });

TEST_F(TaxReturnTest, TheWarningNamesTheEmployeeAndThePeriod)
{
    // The end date falls before the start date, which gives exactly one warning.
    AddPays({{1, 19, 100, 0, 0, 0,
              "PayAbsentStartDate = '2022-05-01', PayAbsentEndDate = '2021-03-01'"}});
    TaxProvider provider(Context());
    provider.WalkFirst(514, {2023, 0, QString(), 0, 1});
    ASSERT_EQ(answers.messages().size(), 1u);
    const QString text = answers.messages()[0].text;
    // The period shows as dd/MM/yyyy start - end, and the year named is the start year, 2022.
    for (const char *part : {"Αλεξίου Άννα", "111111111", "01/05/2022 - 01/03/2021", "έτος 2022"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
}

// --- Income types by pay term ------------------------------------------------------------------

TEST(IncomeTypeTest, EveryPayTermHasItsRowAndType)
{
    // One row per term and flag mix: row is the return row for 514 and 524, type the certificate
    // type for 712.
    struct Case {
        int term;
        bool arrears;
        bool notPaid;
        std::optional<bool> leaveOnBase;
        int row;  // returns 514 and 524
        int type; // certificate 712
    };
    // An unset leaveOnBase keeps term 16 at type 3, false moves it to 0 and true keeps 3. Any
    // notPaid case goes to row and type 7 whatever the term.
    const Case cases[] = {
        {1, false, false, {}, 0, 0},     {12, false, false, {}, 0, 0},
        {13, false, false, {}, 0, 0},    {14, false, false, {}, 0, 0},
        {15, false, false, {}, 0, 0},    {16, false, false, {}, 0, 3},
        {16, false, false, false, 0, 0}, {16, false, false, true, 0, 3},
        {17, false, false, {}, 0, 0},    {18, false, false, {}, 0, 1},
        {19, true, false, {}, 5, 2},     {19, false, false, {}, 0, 0},
        {20, true, false, {}, 5, 2},     {20, false, false, {}, 0, 0},
        {21, false, false, {}, 6, 6},    {22, false, false, {}, 0, 0},
        {23, false, false, {}, 4, 4},    {24, false, false, {}, 4, 4},
        {25, false, false, {}, 0, 0},    {28, false, false, {}, 0, 5},
        {29, false, false, {}, 0, 5},    {31, false, false, {}, 0, 0},
        {32, false, false, {}, 0, 0},    {33, false, false, {}, 0, 3},
        {33, false, false, false, 0, 0}, {34, false, false, {}, 0, 0},
        {35, false, false, {}, 10, 10},  {36, false, false, {}, 8, 8},
        {37, false, false, {}, 9, 9},    {38, false, false, {}, 0, 0},
        {40, false, false, {}, 0, 0},    {41, false, false, {}, 0, 0},
        {42, false, false, {}, 2, 11},   {19, true, true, {}, 7, 7},
        {21, false, true, {}, 7, 7},     {3, false, true, {}, 7, 7},
    };
    // SCOPED_TRACE labels failures with the term, since several terms appear twice with different
    // flags.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.term);
        EXPECT_EQ(reports::ReturnIncomeRow(c.term, c.arrears, c.notPaid), c.row);
        EXPECT_EQ(reports::CertificateIncomeType(c.term, c.arrears, c.leaveOnBase, c.notPaid),
                  c.type);
    }
}

// --- What a walk gathers -----------------------------------------------------------------------

struct WalkCase {
    const char *name;
    int code;
    std::vector<StoredPay> pays;
    // Turns the provider's cells after the walk into a string compared with expected.
    std::function<QString(TaxProvider &)> probe;
    const char *expected;
};

class WalkTest : public TaxReturnTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkTest, GathersTheEmployeesYear)
{
    const WalkCase &c = GetParam();
    AddPays(c.pays);
    TaxProvider provider(Context());
    // Only the year filter is given; the remaining filters keep whatever the provider starts with.
    provider.WalkFirst(c.code, {2023});
    EXPECT_EQ(c.probe(provider).toStdString(), c.expected);
    // None of these cases may raise a message box.
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
}

// Formats slot 0 of one return row: gross, out, net, tax, levy, both stamp amounts, days and the
// suspension flag.
QString ReturnCell(TaxProvider &p, int row)
{
    const reports::TaxYearState &s = p.Cells();
    return QStringLiteral("gross %1 out %2 net %3 tax %4 levy %5 stamp %6/%7 days %8 susp %9")
        .arg(s.mFMYGrossAmnt[row][0])
        .arg(s.mFMYOutAmnt[row][0])
        .arg(s.mFMYCleanAmnt[row][0])
        .arg(s.mFMYTaxAmnt[row][0])
        .arg(s.mFMYLevyAmnt[row][0])
        .arg(s.mFMYXartosimoAmnt[row][0])
        .arg(s.mFMYXartosimoOGAAmnt[row][0])
        .arg(s.mFMYIkaDays[row][0])
        .arg(s.mFMYIsSuspension[row][0]);
}

// Twelve pays of terms 1 to 12, each 1000 gross, 150 out, 50 tax and 25 days. Together they give
// 12000, 1800, 10200, 600 and 300 days in one cell.
std::vector<StoredPay> TwelveMonths()
{
    std::vector<StoredPay> pays;
    for (int month = 1; month <= 12; ++month)
        pays.push_back({1, month, 1000, 150, 50, 0, "PayIkaDays = 25"});
    return pays;
}

// Examples: gross 1000 with a non-clean part of 12.5 becomes 987.5, and net is 987.5 - 100 =
// 887.5. A suspension pay of 300 adds zeros and sets the flag. A later pay of 100 adds its
// amounts, and the flag it set stays.
INSTANTIATE_TEST_SUITE_P(
    Pays, WalkTest,
    ::testing::Values(
        WalkCase{"BoardFeesBringTheirStampDuty",
                 514,
                 {{1, 36, 500, 0, 100, 0, "", 18, 3.6}},
                 [](TaxProvider &p) { return ReturnCell(p, 8); },
                 "gross 500 out 0 net 500 tax 100 levy 0 stamp 18/3.6 days 0 susp 0"},
        WalkCase{"OtherTermsIgnoreTheStampDuty",
                 514,
                 {{1, 1, 500, 0, 100, 0, "PayIkaDays = 25", 18, 3.6}},
                 [](TaxProvider &p) { return ReturnCell(p, 0); },
                 "gross 500 out 0 net 500 tax 100 levy 0 stamp 0/0 days 25 susp 0"},
        WalkCase{"ASuspensionAddsZerosAndSetsTheFlag",
                 514,
                 {{1, 38, 300, 50, 20, 0, "PayIkaDays = 10"}},
                 [](TaxProvider &p) { return ReturnCell(p, 0); },
                 "gross 0 out 0 net 0 tax 0 levy 0 stamp 0/0 days 0 susp 1"},
        WalkCase{"TheFlagIsTheLastPaysOfTheCell",
                 514,
                 {{1, 38, 300}, {1, 1, 100}},
                 [](TaxProvider &p) { return ReturnCell(p, 0); },
                 "gross 100 out 0 net 100 tax 0 levy 0 stamp 0/0 days 0 susp 1"},
        WalkCase{"UnpaidEarningsGoToRow7",
                 514,
                 {{1, 19, 300, 30, 0, 0,
                   "IsNotPayed = -1, PayAbsentStartDate = '2021-01-01', PayAbsentEndDate = "
                   "'2021-06-30'"}},
                 [](TaxProvider &p) { return ReturnCell(p, 7); },
                 "gross 300 out 30 net 270 tax 0 levy 0 stamp 0/0 days 0 susp 0"},
        WalkCase{"UnpaidEarningsGoToType7",
                 712,
                 {{1, 21, 300, 30, 5, 0, "IsNotPayed = -1, PayCleanAmnt = 200"}},
                 [](TaxProvider &p) {
                     // Type 7 takes gross 300 with net 270 (gross less out), not the stored 200,
                     // and type 6 stays empty.
                     const reports::TaxYearState &s = p.Cells();
                     return QStringLiteral("%1 %2 %3 %4")
                         .arg(s.mCertGrossAmnt[0][7])
                         .arg(s.mCertCleanAmnt[0][7])
                         .arg(s.mCertTaxAmnt[0][7])
                         .arg(s.mCertGrossAmnt[0][6]);
                 },
                 "300 270 5 0"},
        WalkCase{"CompensationKeepsItsStoredNet712",
                 712,
                 {{1, 21, 300, 30, 5, 1, "PayCleanAmnt = 200"}},
                 [](TaxProvider &p) {
                     // Here type 6 keeps the stored net of 200. The 30 withheld shows as funds,
                     // not as out.
                     const reports::TaxYearState &s = p.Cells();
                     return QStringLiteral("%1 %2 %3 %4 %5 %6")
                         .arg(s.mCertGrossAmnt[0][6])
                         .arg(s.mCertFundsAmnt[0][6])
                         .arg(s.mCertOutAmnt[0][6])
                         .arg(s.mCertCleanAmnt[0][6])
                         .arg(s.mCertTaxAmnt[0][6])
                         .arg(s.mCertLevyAmnt[0][6]);
                 },
                 "300 30 0 200 5 1"},
        WalkCase{"OfTwoTaxRowsTheLaterCounts",
                 514,
                 {{1, 1, 1000, 0, 40, 0, "", 0, 0, 70}},
                 [](TaxProvider &p) { return ReturnCell(p, 0); },
                 "gross 1000 out 0 net 1000 tax 40 levy 0 stamp 0/0 days 0 susp 0"},
        WalkCase{"OfTwoTaxRowsTheLaterCounts712",
                 712,
                 {{1, 1, 1000, 0, 40, 0, "", 0, 0, 70}},
                 [](TaxProvider &p) { return QString::number(p.Cells().mCertTaxAmnt[0][0]); },
                 "40"},
        WalkCase{"TheNonCleanPartIsNoGross",
                 514,
                 {{1, 1, 1000, 100, 0, 0, "PayMinusCleanAmnt = 12.5"}},
                 [](TaxProvider &p) { return ReturnCell(p, 0); },
                 "gross 987.5 out 100 net 887.5 tax 0 levy 0 stamp 0/0 days 0 susp 0"},
        WalkCase{"TwelveMonthlyPaysFillOneCellAnd24Bounds", 514, TwelveMonths(),
                 [](TaxProvider &p) {
                     // The walk also fills 25 period bounds: index 0 is empty, index 1 is the
                     // contract start 20200901 and index 24 is 20231231, with the bound count left
                     // at 0.
                     const reports::TaxYearState &s = p.Cells();
                     return ReturnCell(p, 0) +
                            QStringLiteral(" bounds %1 first '%2' %3 %4 count %5")
                                .arg(s.mPeriodBounds.size())
                                .arg(s.mPeriodBounds[0])
                                .arg(s.mPeriodBounds[1])
                                .arg(s.mPeriodBounds[24])
                                .arg(s.mPeriodBoundCount);
                 },
                 "gross 12000 out 1800 net 10200 tax 600 levy 0 stamp 0/0 days 300 susp 0 "
                 "bounds 25 first '' 20200901 20231231 count 0"},
        WalkCase{"RetroactiveContributionsAreSalary",
                 514,
                 {{1, 32, 80, 10, 0, 0, "PayTotalAmnt = 70"}},
                 [](TaxProvider &p) { return ReturnCell(p, 0); },
                 "gross 80 out 10 net 70 tax 0 levy 0 stamp 0/0 days 0 susp 0"},
        WalkCase{"ABranchCompanysRowsAreSummed",
                 514,
                 {{1, 1, 1000, 0, 40}, {5, 1, 200, 0, 10}},
                 [](TaxProvider &p) { return ReturnCell(p, 0); },
                 "gross 1200 out 0 net 1200 tax 50 levy 0 stamp 0/0 days 0 susp 0"}),
    [](const ::testing::TestParamInfo<WalkCase> &info) { return std::string(info.param.name); });

// --- One tax number, two people ------------------------------------------------------------------

TEST_F(TaxReturnTest, TwoPeopleOnOneTaxNumberStopTheReturn)
{
    // Persons 1 and 6 share a tax number under different names, so the return stops at the first
    // employee.
    AddPays({{1, 1, 1000, 0, 40}, {6, 1, 500, 0, 10}, {2, 1, 700}});
    // Run caches nothing after the critical box; the engine's golden log records only the end of
    // data.
    const QStringList lines = Run(514, {2023});
    ASSERT_EQ(answers.messages().size(), 1u);
    const shell::Message &m = answers.messages()[0];
    EXPECT_EQ(m.icon, shell::MessageIcon::Critical);
    EXPECT_EQ(m.buttons, shell::MessageButtons::Ok);
    EXPECT_EQ(m.title.toStdString(), "Εκτύπωση Οριστικής Δήλωσης ΦΜΥ");
    EXPECT_EQ(m.text.toStdString(),
              "Προσοχή!\n\nΟι Εργαζόμενοι Αλεξίου Ζωή και Αλεξίου Άννα έχουν τον Ίδιο Αριθμό "
              "Φορολογικού Μητρώου (111111111)\n\n(Αν είναι ο ίδιος εργαζόμενος σε Παραρτήματα, "
              "παρακαλώ διορθώστε το Επώνυμο και το Όνομα έτσι ώστε να είναι τα ίδια σε όλα τα "
              "παραρτήματα)\n\nΠαρακαλώ Ακυρώστε την διαδικασία της Εκτύπωσης, Διορθώστε και "
              "ξαναδοκιμάστε.");
    // Nothing is cached after the warning; the next page request ends the data.
    EXPECT_TRUE(lines.isEmpty()) << lines.join(u'\n').toStdString();
    // The log's golden list holds only "End", so no page or row was produced.
    EXPECT_EQ(log.golden.join(u' ').toStdString(), "End");
}

TEST_F(TaxReturnTest, TheCertificateToThePrinterStopsOnTheLastRow)
{
    AddPays({{1, 1, 1000}, {6, 1, 500}, {2, 1, 700}});
    TaxProvider provider(Context());
    // Action 3 sends the certificate straight to the printer; the walk must stop with the
    // recordset on its last row.
    provider.WalkFirst(712, {2023}, 3);
    EXPECT_TRUE(provider.Aborted());
    EXPECT_TRUE(provider.OnLastRow());
    EXPECT_EQ(answers.messages().size(), 1u);
}

// --- The lines of the returns, against golden files ----------------------------------------------

QStringList GoldenFile(const QString &name)
{
    // GOLDEN_DIR is a compile-time path to the expected files.
    QFile file(QDir(QStringLiteral(GOLDEN_DIR)).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing golden file %1>").arg(name)};
    // Empty lines are dropped so a trailing newline in a golden file does not count as a row.
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

struct LinesCase {
    const char *name;
    int code;
    QVariantList filters;
    std::vector<StoredPay> pays;
    // SQL run before the pays are added; an empty string runs nothing.
    const char *setup;
    const char *file;
};

class LinesTest : public TaxReturnTest, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(LinesTest, CacheRowsEqualTheGoldenFile)
{
    const LinesCase &c = GetParam();
    // An empty setup string runs no script.
    if (*c.setup)
        folder.db().ExecuteScript(QString::fromUtf8(c.setup));
    AddPays(c.pays);
    const QStringList lines = Run(c.code, c.filters);
    EXPECT_EQ(lines.join(u'\n').toStdString(),
              GoldenFile(QString::fromLatin1(c.file)).join(u'\n').toStdString())
        << answers.Transcript().toStdString();
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    // For 524 the last row must be the T1 total, and its withheld-after figure must equal the sum
    // of the per-row type sums Run gathered.
    if (c.code == 524 && !log.rows.empty()) {
        const SentRow &total = log.rows.back();
        ASSERT_EQ(total.band.toStdString(), "T1");
        EXPECT_DOUBLE_EQ(total.Value(QStringLiteral("wFMYAfter")).toDouble(), typeSums);
    }
}

// Moves the contracts of persons 1, 2 and 3 so their periods in 2016 differ: one ends mid-year,
// one starts in September and one lies wholly before the year.
constexpr const char *kContracts2016 =
    "UPDATE TeachersRelations SET StartDate = '2015-09-01', EndDate = '2016-06-30' WHERE Id = 11;"
    "UPDATE TeachersRelations SET StartDate = '2016-09-15', EndDate = NULL WHERE Id = 21;"
    "UPDATE TeachersRelations SET StartDate = '2014-01-01', EndDate = '2014-12-31' WHERE Id = 31";

// Eight arrears pays, one per year 2015 to 2022, each for February. Gross runs 10, 20, ..., 80
// with tax 1 each, so more years than slots get filled.
std::vector<StoredPay> EightYearsOfArrears()
{
    static const char *const periods[] = {
        "PayAbsentStartDate = '2015-02-01', PayAbsentEndDate = '2015-03-01'",
        "PayAbsentStartDate = '2016-02-01', PayAbsentEndDate = '2016-03-01'",
        "PayAbsentStartDate = '2017-02-01', PayAbsentEndDate = '2017-03-01'",
        "PayAbsentStartDate = '2018-02-01', PayAbsentEndDate = '2018-03-01'",
        "PayAbsentStartDate = '2019-02-01', PayAbsentEndDate = '2019-03-01'",
        "PayAbsentStartDate = '2020-02-01', PayAbsentEndDate = '2020-03-01'",
        "PayAbsentStartDate = '2021-02-01', PayAbsentEndDate = '2021-03-01'",
        "PayAbsentStartDate = '2022-02-01', PayAbsentEndDate = '2022-03-01'"};
    std::vector<StoredPay> pays;
    for (int i = 0; i < 8; ++i)
        pays.push_back({1, 19, 10.0 * (i + 1), 0, 1, 0, periods[i]});
    return pays;
}

// Each case runs with summaries off and compares every cached row with its golden file. Setup
// scripts shift contracts, e.g. into 2009-2010 for the apprenticeship case of 2010.
INSTANTIATE_TEST_SUITE_P(
    Returns, LinesTest,
    ::testing::Values(
        LinesCase{"SalaryOnlyGivesOneLineWithIdentity",
                  514,
                  {2023},
                  {{1, 1, 1000, 150, 60, 5, "PayIkaDays = 25"},
                   {2, 2, 800, 100, 0, 0, "PayIkaDays = 20"}},
                  "",
                  "514_salary_only.txt"},
        LinesCase{"NegativeSalaryTaxTakesTheBonusTax",
                  514,
                  {2023},
                  {{1, 1, 1000, 150, -30, 0}, {1, 23, 400, 50, 50, 0}},
                  "",
                  "514_netting.txt"},
        LinesCase{"ANegativeLevyOfCompensationStays",
                  514,
                  {2023},
                  {{1, 1, 1000, 150, 60, 0}, {1, 21, 2000, 0, 0, -15}},
                  "",
                  "514_negative_levy.txt"},
        LinesCase{"ApprenticeshipMergesIntoTheFirstLine2010",
                  514,
                  {2010},
                  {{1, 1, 1000, 150, 60, 0}, {1, 42, 300, 0, 30, 0}},
                  "UPDATE TeachersRelations SET StartDate = '2009-09-01', EndDate = "
                  "'2010-06-30' WHERE Id = 11",
                  "514_apprenticeship_2010.txt"},
        LinesCase{"ApprenticeshipMergesIntoTheFirstLine2023",
                  514,
                  {2023},
                  {{1, 1, 1000, 150, 60, 0}, {1, 42, 300, 0, 30, 0}},
                  "",
                  "514_apprenticeship_2023.txt"},
        LinesCase{"BonusOnlyGivesAFullFirstLine",
                  514,
                  {2023},
                  {{1, 23, 400, 50, 50, 0}},
                  "",
                  "514_bonus_only.txt"},
        LinesCase{"ASuspensionCellWithoutGrossPrints",
                  514,
                  {2023},
                  {{1, 38, 0}},
                  "",
                  "514_suspension.txt"},
        LinesCase{"PeriodsOfTheYear2016",
                  514,
                  {2016},
                  {{1, 1, 100}, {2, 1, 100}, {3, 1, 100}},
                  kContracts2016,
                  "514_periods_2016.txt"},
        LinesCase{
            "HalfDaysRoundToEven",
            514,
            {2023},
            {{1, 1, 100, 0, 0, 0, "PayIkaDays = 2.5"}, {2, 1, 100, 0, 0, 0, "PayIkaDays = 3.5"}},
            "",
            "514_half_days.txt"},
        LinesCase{"SalaryAndBonusUnderOneSerial524",
                  524,
                  {2023, QString(), QString(), QString(), 0, QString(), 1},
                  {{1, 1, 1000, 150, 60, 5}, {1, 24, 400, 50, 50, 0}, {2, 1, 800, 100, 20, 0}},
                  "",
                  "524_salary_and_bonus.txt"},
        LinesCase{"ArrearsInSlot7Print20",
                  524,
                  {2023, QString(), QString(), QString(), 0, QString(), 1},
                  EightYearsOfArrears(),
                  "",
                  "524_arrears_slot7.txt"}),
    [](const ::testing::TestParamInfo<LinesCase> &info) { return std::string(info.param.name); });

TEST_F(TaxReturnTest, APageFullOfEmployeesGoesOnOnTheNextPage)
{
    // Two rows a page with four employees forces a page break.
    pageRows = 2;
    AddPays({{1, 1, 100}, {2, 1, 200}, {3, 1, 300}, {4, 1, 400}});
    Run(514, {2023});
    // One NewPage only; the case names it as the one before the summary.
    EXPECT_EQ(log.golden.join(u' ').count(QStringLiteral("NewPage")), 1); // before the summary
    QStringList serials;
    for (const SentRow &row : log.rows)
        if (row.Has(QStringLiteral("wAA_1")))
            serials << row.Value(QStringLiteral("wAA_1"));
    // Serial numbers run on across the page break instead of restarting.
    EXPECT_EQ(serials.join(u' ').toStdString(), "'1' '2' '3' '4'");
}

TEST_F(TaxReturnTest, CancelBetweenPagesStopsTheReturn)
{
    // One row a page, so the engine's stop check comes up between pages.
    pageRows = 1;
    AddPays({{1, 1, 100}, {2, 1, 200}, {3, 1, 300}, {4, 1, 400}});
    // Empty script files are enough for this run; only their presence is needed.
    for (const QString &name : {QStringLiteral("50"), QStringLiteral("514")}) {
        QFile file(QDir(scripts.path()).filePath(QStringLiteral("reports/%1.txt").arg(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    reports::ProviderContext context = Context();
    context.makeEngine = [this] {
        auto engine = std::make_unique<RecordingEngine>(log, pageRows, 0);
        // The engine reports a stop after its second call. The run must then end with two rows
        // sent and a Stop in the log.
        engine->stopAfterCalls = 2;
        return engine;
    };
    TaxProvider provider(context);
    provider.Main(514, QStringLiteral("Οριστική Δήλωση"), kTaxPaysSql, 0, 2, 514,
                  QStringLiteral("TeachersFMYA.rpt"), {2023});
    EXPECT_EQ(log.rows.size(), 2u);
    EXPECT_TRUE(log.lines.contains(QStringLiteral("Stop")));
}

// --- The preview over the shipped script ---------------------------------------------------------

class ReturnPreviewTest : public TaxReturnTest {
protected:
    // Builds one employee with salary, bonus and arrears for 2021, plus three others: a second
    // salary, a suspension with zero gross and board fees with stamp duty.
    void SetUp() override
    {
        TaxReturnTest::SetUp();
        AddPays({{1, 1, 12000, 1800, 900, 0, "PayIkaDays = 300"},
                 {1, 23, 1000, 150, 80, 0},
                 {1, 19, 500, 75, 40, 0,
                  "PayAbsentStartDate = '2021-01-01', PayAbsentEndDate = '2021-12-31'"},
                 {2, 1, 9000, 1350, 500, 0, "PayIkaDays = 250"},
                 {3, 38, 0},
                 {4, 36, 2000, 0, 400, 0, "", 72, 14.4}});
    }

    // The return previewed over its shipped script; the text of its first page.
    report::frmReportPreview *Preview(int code, QString &page)
    {
        // Unlike Run, this uses the shipped data folder's scripts and the program's own engine,
        // which opens its preview in host.
        reports::ProviderContext context = Context();
        context.dataDir = fixtures::DataDir();
        context.makeEngine = [this] { return reports::MakeProviderEngine(host); };
        TaxProvider provider(context);
        // Summary pages are left out, so the first page holds the return's lines.
        provider.withoutSummary = true;
        provider.Main(code, QStringLiteral("Οριστική Δήλωση ΦΜΥ"), kTaxPaysSql, 0, 2, code,
                      code == 514 ? QStringLiteral("TeachersFMYA.rpt")
                                  : QStringLiteral("TeachersFMYM.rpt"),
                      {2023, QString(), QString(), QString(), 0, QString(), 1});
        // Ends the run before host is read, so its messages and windows are complete.
        provider.RptTerminate();
        EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
        // No window, or a window that is not a preview, gives nullptr; callers ASSERT on it.
        if (host.windows.empty())
            return nullptr;
        auto *preview = dynamic_cast<report::frmReportPreview *>(host.windows.back().get());
        if (!preview)
            return nullptr;
        QStringList texts;
        // Only the text items of page 0 are joined, one per line.
        for (const report::PageItem &item : preview->Pages().pages.at(0).items)
            texts << item.text;
        page = texts.join(u'\n');
        return preview;
    }

    reporttest::RecordingHost host;
};

TEST_F(ReturnPreviewTest, MonthlyStatementPrintsOverItsScript)
{
    QString page;
    report::frmReportPreview *preview = Preview(524, page);
    ASSERT_TRUE(preview);
    // 12000 prints with a dot for thousands and a comma for decimals.
    EXPECT_TRUE(page.contains(QStringLiteral("12.000,00"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("20"))) << page.toStdString();
    preview->resize(1400, 900);
    fixtures::GrabWindow(preview, QStringLiteral("report524_preview"));
}

TEST_F(ReturnPreviewTest, ReturnPreviewGrab)
{
    QString page;
    report::frmReportPreview *preview = Preview(514, page);
    ASSERT_TRUE(preview);
    EXPECT_TRUE(page.contains(QStringLiteral("12.000,00"))) << page.toStdString();
    // The arrears pay of 2021 prints with this marker on the return's page.
    EXPECT_TRUE(page.contains(QStringLiteral("(Αναδρομικά)--"))) << page.toStdString();
    preview->resize(1400, 900);
    EXPECT_TRUE(fixtures::GrabIfWanted(preview, QStringLiteral("report514_preview")));
}

// --- Two-month sums -----------------------------------------------------------------------------

struct TwoMonthCase {
    const char *name;
    std::vector<StoredPay> pays;
    bool perPeriod;
    // Passed to SumTwoMonths as the tax office percentage used for the tax due.
    double percent;
    const char *expected;
};

class TwoMonthTest : public TaxReturnTest, public ::testing::WithParamInterface<TwoMonthCase> {};

TEST_P(TwoMonthTest, SumsTheSelection)
{
    const TwoMonthCase &c = GetParam();
    AddPays(c.pays);
    TaxProvider provider(Context());
    // The sums read the whole selection from the query; no filters are set.
    provider.SumTwoMonths(c.perPeriod, c.percent);
    const reports::TaxYearState &s = provider.Cells();
    // The stamp figure is the sum of both stamp cells.
    QString found = QStringLiteral("people %1 base %2 out %3 net %4 tax %5 due %6 levy %7 total %8 "
                                   "stamp %9")
                        .arg(s.mFMYLineTeachers)
                        .arg(s.mFMYLineBaseAmnt)
                        .arg(s.mFMYLineOutAmnt)
                        .arg(s.mFMYLineCleanAmnt)
                        .arg(s.mFMYLineTaxAmnt)
                        .arg(s.mFMYLineTaxDueAmnt)
                        .arg(s.mFMYLineLevyAmnt)
                        .arg(s.mFMYLineTotalAmnt)
                        .arg(s.mFMYLineStampAmnt + s.mFMYLineStampOgaAmnt);
    // Per-period runs also list periods 1 to 6 as base/total.
    if (c.perPeriod)
        for (int i = 1; i <= 6; ++i)
            found += QStringLiteral(" p%1 %2/%3")
                         .arg(i)
                         .arg(s.mFMYPeriodBaseAmnt[i])
                         .arg(s.mFMYPeriodTotalAmnt[i]);
    // The free line's count, base and total follow in every case.
    found += QStringLiteral(" free %1 %2 %3")
                 .arg(s.mFEELineTeachers)
                 .arg(s.mFEELineBaseAmnt)
                 .arg(s.mFEELineTotalAmnt);
    EXPECT_EQ(found.toStdString(), c.expected);
    EXPECT_TRUE(provider.AtEnd());
}

// Examples: months 1 and 2 fall in period 1 with base 300 and total 33, i.e. tax 30 + levy 3;
// months 11 and 12 fall in period 6 with 700/77. Tax 1234.56 at 98.5 percent gives a due of
// 1253.36. Per-period runs report 0 people.
INSTANTIATE_TEST_SUITE_P(
    Pays, TwoMonthTest,
    ::testing::Values(
        TwoMonthCase{"UnpaidAccruedEarningsAddNothing",
                     {{1, 35, 500, 50, 20, 0}},
                     false,
                     100,
                     "people 1 base 0 out 0 net 0 tax 0 due 0 levy 0 total 0 stamp 0 free 0 0 0"},
        TwoMonthCase{"ASuspensionAddsNothingButItsEmployeeCounts",
                     {{1, 38, 300, 30, 10, 0}, {2, 1, 1000, 100, 50, 2}},
                     false,
                     100,
                     "people 2 base 1000 out 100 net 900 tax 50 due 50 levy 2 total 52 stamp 0 "
                     "free 0 0 0"},
        TwoMonthCase{"TwoPaysOfOneEmployeeCountOnce",
                     {{1, 1, 1000, 100, 50, 0}, {1, 2, 1000, 100, 50, 0}},
                     false,
                     100,
                     "people 1 base 2000 out 200 net 1800 tax 100 due 100 levy 0 total 100 stamp "
                     "0 free 0 0 0"},
        TwoMonthCase{"TheNonCleanPartIsNoBase",
                     {{1, 1, 1000, 0, 0, 0, "PayMinusCleanAmnt = 12.5, PayCleanAmnt = 987.5"}},
                     false,
                     100,
                     "people 1 base 987.5 out 0 net 987.5 tax 0 due 0 levy 0 total 0 stamp 0 "
                     "free 0 0 0"},
        TwoMonthCase{"RetroactiveContributionsAddTheirTotalAsNet",
                     {{1, 32, 100, 10, 0, 0, "PayTotalAmnt = 70"}},
                     false,
                     100,
                     "people 1 base 100 out 10 net 70 tax 0 due 0 levy 0 total 0 stamp 0 free 0 "
                     "0 0"},
        TwoMonthCase{"SicknessPayAddsBaseLessDeductions",
                     {{1, 22, 1000, 100, 0, 0, "PayCleanAmnt = 850"}},
                     false,
                     100,
                     "people 1 base 1000 out 100 net 900 tax 0 due 0 levy 0 total 0 stamp 0 free "
                     "0 0 0"},
        TwoMonthCase{"TheTaxDueIsBeforeTheTaxOfficesShare",
                     {{1, 1, 10000, 0, 1234.56, 0}},
                     false,
                     98.5,
                     "people 1 base 10000 out 0 net 10000 tax 1234.56 due 1253.36 levy 0 total "
                     "1234.56 stamp 0 free 0 0 0"},
        TwoMonthCase{"MonthsFallInTheirTwoMonthPeriods",
                     {{1, 1, 100, 0, 10, 1, "PayMonth = 1"},
                      {1, 2, 200, 0, 20, 2, "PayMonth = 2"},
                      {1, 11, 300, 0, 30, 3, "PayMonth = 11"},
                      {1, 12, 400, 0, 40, 4, "PayMonth = 12"}},
                     true,
                     100,
                     "people 0 base 1000 out 0 net 1000 tax 100 due 100 levy 10 total 110 stamp "
                     "0 p1 300/33 p2 0/0 p3 0/0 p4 0/0 p5 0/0 p6 700/77 free 0 0 0"}),
    [](const ::testing::TestParamInfo<TwoMonthCase> &info) {
        return std::string(info.param.name);
    });

TEST(TaxReturnTableTest, DiscountTextsAndBalances)
{
    // 2005 and 2017 both give "1,5", and 2018 gives "0"; the text uses a decimal comma.
    const std::pair<int, const char *> discounts[] = {
        {2004, "2,5"}, {2005, "1,5"}, {2017, "1,5"}, {2018, "0"}};
    for (const auto &[year, text] : discounts)
        EXPECT_EQ(reports::TaxDiscountText(year).toStdString(), text) << year;
    const struct {
        double withheld;
        double debit;
        double credit;
    } balances[] = {{1000, 0, 0}, {1200, 200, 0}, {900, 0, 100}};
    for (const auto &b : balances) {
        // TaxBalance returns the debit and the credit as a pair; at most one is non-zero in these
        // cases.
        const auto [debit, credit] = reports::TaxBalance(b.withheld, 1000);
        EXPECT_DOUBLE_EQ(debit, b.debit) << b.withheld;
        EXPECT_DOUBLE_EQ(credit, b.credit) << b.withheld;
    }
}

// --- Statement 513 and the summary pages, against golden files
// -------------------------------------

constexpr const char *kLongName =
    "UPDATE Companies SET Company = 'Εκπαιδευτήρια ' || substr(replace(hex(zeroblob(200)), '00', "
    "'Α'), 1, 186), Job = 'Φροντιστήριο', Address = 'Σόλωνος 1', Phone0 = NULL, "
    "Responsible = 'Παππάς Γιώργος', ResponsibleAddress = 'Ακαδημίας 2', ResponsiblePhone0 = "
    "'2101234567', ResponsibleTaxNo = '012345678', ResponsibleProperty = 'Διευθυντής' WHERE "
    "Id = 1";

// The run's company has no row.
constexpr const char *kNoCompany = "-- no company";

// Same cases as LinesTest, but run with the summary pages on.
class SummaryTest : public TaxReturnTest, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(SummaryTest, CacheRowsEqualTheGoldenFile)
{
    const LinesCase &c = GetParam();
    // The marker is matched by pointer, so only the kNoCompany constant itself selects company 9,
    // which has no Companies row.
    if (c.setup == kNoCompany)
        companyId = 9;
    else if (*c.setup)
        folder.db().ExecuteScript(QString::fromUtf8(c.setup));
    AddPays(c.pays);
    // False keeps the summary pages, whose rows are part of the golden file.
    const QStringList lines = Run(c.code, c.filters, false);
    EXPECT_EQ(lines.join(u'\n').toStdString(),
              GoldenFile(QString::fromLatin1(c.file)).join(u'\n').toStdString())
        << answers.Transcript().toStdString();
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
}

// Year 2023, then six receipt numbers and six dates, each joined with '#'.
const QVariantList kReceipts = {2023, QStringLiteral("101#102#103#104#105#106#"),
                                QStringLiteral("01/03/2023#02/05/2023#03/07/2023#04/09/2023#"
                                               "05/11/2023#08/01/2024#"),
                                0, 0};

// kLongName sets a 200-character company name: 14 characters of prefix plus 186 'Α' taken from the
// 200 made by hex(zeroblob(200)) with each '00' replaced. The 513 filters put the period first and
// the year second.
INSTANTIATE_TEST_SUITE_P(
    Statements, SummaryTest,
    ::testing::Values(
        LinesCase{"TwoMonthStatementHasOneLineAndItsTotal",
                  513,
                  {53, 2023},
                  {{1, 1, 1000, 150, 60, 5, "PayMonth = 5"},
                   {1, 2, 500, 75, 30, 0, "PayMonth = 6"},
                   {2, 38, 0, 0, 0, 0, "PayMonth = 6"}},
                  "",
                  "513_two_months.txt"},
        LinesCase{"MonthStatementNamesItsMonth",
                  513,
                  {3, 2016},
                  {{1, 3, 1000, 150, 60, 0, "PayMonth = 3"}},
                  "",
                  "513_month.txt"},
        LinesCase{"SalariesOnlyGiveTheFirstSeventeenLines524",
                  524,
                  {2016, QString(), QString(), QString(), 0, QString(), 2},
                  {{1, 2, 1000, 150, 60, 5, "PayMonth = 2"}},
                  kLongName,
                  "524_summary_salaries.txt"},
        LinesCase{"BoardFeesAndSeveranceHaveTablesOfTheirOwn524",
                  524,
                  {2023, QString(), QString(), QString(), 0, QString(), 3},
                  {{1, 3, 1000, 150, 60, 5},
                   {2, 36, 500, 0, 100, 0, "", 18, 3.6},
                   {3, 21, 2000, 0, 40, 0}},
                  kNoCompany,
                  "524_summary_tables.txt"},
        LinesCase{"ReturnCoverAndSummary514",
                  514,
                  kReceipts,
                  {{1, 1, 1000, 150, 60, 5, "PayMonth = 1"},
                   {1, 2, 1000, 150, 60, 5, "PayMonth = 4"},
                   {2, 12, 800, 100, 20, 0, "PayMonth = 12"}},
                  kLongName,
                  "514_summary.txt"},
        LinesCase{"AccountantsBlockWithABlankSurname514",
                  514,
                  {2023, QString(), QString(), 1, 0},
                  {{1, 1, 1000, 150, 60, 5}},
                  "UPDATE System SET AccountantText = ' #Μαρία#Σταδίου 5#099888777#Α Αθηνών#Α#"
                  "12345#'",
                  "514_summary_accountant.txt"}),
    [](const ::testing::TestParamInfo<LinesCase> &info) { return std::string(info.param.name); });

TEST_F(TaxReturnTest, AllSummaryRowsFollowAnEarlyFullPage)
{
    // Three rows a page with one employee: the detail page ends early, and every summary row must
    // still follow it.
    pageRows = 3;
    AddPays({{1, 1, 1000, 150, 60, 5}});
    Run(514, {2023}, false);
    int summary = 0;
    for (const SentRow &row : log.rows)
        if (row.band != QLatin1String("D1") && row.band != QLatin1String("T1"))
            ++summary;
    // Every row other than D1 detail and T1 total belongs to the summary; there are 48 of them.
    EXPECT_EQ(summary, 48);
}

TEST(TaxReturnLayoutTest, TheReturnsScriptHasTheSummaryBands)
{
    // Reads the shipped scripts rather than the temporary ones, so the layout checked is the one
    // the program uses.
    QFile file(QDir(fixtures::DataDir()).filePath(QStringLiteral("reports/514.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QFile common(QDir(fixtures::DataDir()).filePath(QStringLiteral("reports/50.txt")));
    ASSERT_TRUE(common.open(QIODevice::ReadOnly));
    // Script 50 is parsed together with 514 because columns can be declared in either.
    const report::ReportScript script =
        report::ParseScripts({{QStringLiteral("50"), QString::fromUtf8(common.readAll())},
                              {QStringLiteral("514"), QString::fromUtf8(file.readAll())}});
    // Band, then each column as name:type:length:width.
    const QStringList expected = {
        "D8 wF8_1:T:100:43 wF8_2:T:100:14 wF8_3:T:100:43",
        "D9 wF9:T:100:100",
        "D10 wF10:T:255:100",
        "D13 wF13:T:50:100",
        "D14 wF14_1:T:255:70 wF14_2:T:255:30",
        "D15 wF15_1:T:255:50 wF15_2:T:255:50",
        "D0 wF0:T:255:100",
        "D2 wF2_1:T:100:20 wF2_2:T:200:15 wF2_3:T:200:15 wF2_4:T:200:16 wF2_6:T:200:17 "
        "wF2_7:T:200:17",
        "D11 wF11_1:T:20:10 wF11_2:T:20:4 wF11_3:T:20:6 wF11_4:T:20:15 wF11_5:T:20:15 "
        "wF11_6:T:20:16 wF11_8:T:20:17 wF11_9:T:20:17",
        "D3 wF3_1:T:20:10 wF3_2:T:20:4 wF3_3:T:50:6 wF3_4:T:50:15 wF3_5:T:50:15 wF3_6:T:50:16 "
        "wF3_8:T:50:17 wF3_9:T:50:17",
        "D4 wF4_1:T:200:55 wF4_2:T:30:8 wF4_3:T:5:3 wF4_4:T:30:17 wF4_5:T:30:17",
        "D12 wF12_1:T:20:8 wF12_2:T:20:14 wF12_3:T:100:42 wF12_4:T:20:14 wF12_5:T:30:22",
        "D5 wF5_1:T:50:8 wF5_2:T:50:14 wF5_3:T:200:20 wF5_4:T:200:22 wF5_6:T:20:14 "
        "wF5_7:T:200:11 wF5_8:T:200:11",
        "D6 wF6_1:T:10:8 wF6_2:D:0:14 wF6_3:D:0:20 wF6_4:D:0:22 wF6_6:D:0:14 wF6_7:T:40:11 "
        "wF6_8:T:40:11",
        "D7 wF7_1:T:100:25 wF7_2:T:100:20 wF7_3:T:100:20 wF7_4:T:100:15 wF7_5:T:100:20"};
    // Each expected entry is the band name followed by name:type:length:width for its columns, in
    // order.
    for (const QString &band : expected) {
        const QStringList parts = band.split(u' ');
        SCOPED_TRACE(parts[0].toStdString());
        // A band absent from the parsed scripts fails here and skips its column checks.
        const report::LineSpec *line = script.Line(parts[0]);
        ASSERT_TRUE(line);
        QStringList found{parts[0]};
        for (const report::ColumnSpec &column : line->columns) {
            // Each printed field must have a cache column; its type maps to D for double and T for
            // everything else.
            const report::CacheColumn *cache = script.Column(column.field);
            ASSERT_TRUE(cache) << column.field.toStdString();
            const QChar type = cache->type == report::ColumnType::Double ? u'D' : u'T';
            found << QStringLiteral("%1:%2:%3:%4")
                         .arg(column.field)
                         .arg(type)
                         .arg(cache->length)
                         .arg(column.width.value_or(0));
        }
        // Comparing the whole joined string checks column order and count as well as each value.
        EXPECT_EQ(found.join(u' ').toStdString(), band.toStdString());
    }
}

// --- The returns on the program's engine
// ----------------------------------------------------------

class SummaryPreviewTest : public TaxReturnTest {
protected:
    report::frmReportPreview *Preview(int code, const QVariantList &filters)
    {
        reports::ProviderContext context = Context();
        context.dataDir = fixtures::DataDir();
        context.makeEngine = [this] { return reports::MakeProviderEngine(host); };
        // The plain provider class, so summary pages are produced.
        reports::cls_RptTeachersGeneral provider(context);
        provider.Main(code, QStringLiteral("Δήλωση ΦΜΥ"), kTaxPaysSql, 0, 2, code,
                      ReturnDefinition(code), filters);
        provider.RptTerminate();
        EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
        if (host.windows.empty())
            return nullptr;
        // Returns nullptr when the last window is not a preview.
        return dynamic_cast<report::frmReportPreview *>(host.windows.back().get());
    }

    reporttest::RecordingHost host;
};

TEST_F(SummaryPreviewTest, ReturnToPdfReadsInGreek)
{
    // Uses the 200-character company name so the PDF shows how it lays out.
    folder.db().ExecuteScript(QString::fromUtf8(kLongName));
    AddPays({{1, 1, 10000, 1500, 1234.56, 5, "PayMonth = 3"}, {2, 1, 800, 100, 20, 0}});
    report::frmReportPreview *preview = Preview(514, kReceipts);
    ASSERT_TRUE(preview);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("514.pdf"));
    // An empty string back from WritePdf counts as success; all pages are written.
    ASSERT_EQ(report::WritePdf(preview->Pages(), path, 1, preview->Pages().PageCount()), QString());
    const QString text = fixtures::PdfLayoutText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("ΟΡΙΣΤΙΚΗ ΔΗΛΩΣΗ"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1.234,56"))) << text.toStdString();
    // The 2023 return prints fiscal year 2024, one after the pay year.
    EXPECT_TRUE(text.contains(QStringLiteral("Οικονομικό Έτος: 2024"))) << text.toStdString();
    preview->ShowPage(1);
    preview->resize(1400, 900);
    fixtures::GrabWindow(preview, QStringLiteral("report514_summary"));
}

TEST_F(SummaryPreviewTest, StatementSummaryPageGrab)
{
    AddPays({{1, 3, 1000, 150, 60, 5, "PayMonth = 3"},
             {2, 36, 500, 0, 100, 0, "PayMonth = 3", 18, 3.6},
             {3, 21, 2000, 0, 40, 0, "PayMonth = 3"}});
    folder.db().ExecuteScript(QStringLiteral(
        "UPDATE Companies SET Job = 'Φροντιστήριο', Address = 'Σόλωνος 1', Phone0 = NULL, "
        "Responsible = 'Παππάς Γιώργος', ResponsibleAddress = 'Ακαδημίας 2', ResponsiblePhone0 = "
        "'2101234567', ResponsibleTaxNo = '012345678', ResponsibleProperty = 'Διευθυντής' "
        "WHERE Id = 1"));
    report::frmReportPreview *preview =
        Preview(524, {2023, QString(), QString(), QString(), 0, QString(), 3});
    ASSERT_TRUE(preview);
    // Two pages: the lines first and the summary second.
    ASSERT_EQ(preview->Pages().PageCount(), 2);
    QStringList texts;
    // Page index 1 is the summary page checked for its heading.
    for (const report::PageItem &item : preview->Pages().pages.at(1).items)
        texts << item.text;
    const QString page = texts.join(u'\n');
    EXPECT_TRUE(page.contains(QStringLiteral("Δήλωση Παρακρατούμενων Φόρων")))
        << page.toStdString();
    preview->ShowPage(1);
    preview->resize(1400, 900);
    EXPECT_TRUE(fixtures::GrabIfWanted(preview, QStringLiteral("report524_summary")));
}

// --- Nothing held while the clerk decides --------------------------------------------------------

// Another workstation's save at a connection of its own, on a thread of its own: true when it got
// in at once (a read held here keeps its commit out).
bool SavedElsewhere(const QString &path)
{
    // The lambda captures saved by reference; join() returns before saved is read.
    bool saved = false;
    std::thread([&] {
        try {
            // A busy timeout of 0 makes a locked database throw at once instead of waiting.
            db::Database other = db::Database::Open(path, {.busyTimeoutMs = 0});
            // The update changes no value but is still a write that must commit.
            other.Execute(QStringLiteral("UPDATE TeachersMaster SET Name = Name WHERE Id = 2"));
            saved = true;
        } catch (const db::Error &) {
        }
    }).join();
    // False when opening or writing threw db::Error.
    return saved;
}

struct HeldReadCase {
    const char *name;
    int code;
    std::vector<StoredPay> pays;
    int action;
    // Passed to MakeProviderEngine; the printer case uses it.
    bool silent;
    QStringList shown; // a part of each box's text, or the dialog's object name, in order
    // Count of windows left in host after RptTerminate.
    int windows;       // previews left open
};

class HeldReadTest : public TaxReturnTest, public ::testing::WithParamInterface<HeldReadCase> {};

// Every box and dialog of a run comes up with the rows let go: another workstation's save gets in
// while each is up, and a preview left open holds nothing.
TEST_P(HeldReadTest, AnotherWorkstationSavesWhileEachBoxIsUp)
{
    const HeldReadCase &c = GetParam();
    AddPays(c.pays);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("δήλωση.pdf"));
    reporttest::RecordingHost host;
    // Any dialog the run opens is taken as the save-file dialog: it is given the PDF path and
    // accepted.
    host.drivers.push_back([&pdf](QDialog &dialog) {
        static_cast<QFileDialog &>(dialog).selectFile(pdf);
        return int(QDialog::Accepted);
    });
    QStringList shown;
    // Records what was shown. If the other connection could not save while it was up, " (waits)"
    // is appended.
    const auto whileShown = [&](const QString &what) {
        shown << what + (SavedElsewhere(folder.databasePath()) ? QString()
                                                               : QStringLiteral(" (waits)"));
    };
    host.whileShown = whileShown;
    // Message boxes report through the same recorder, with their text.
    answers.WhileShown([&](const shell::Message &message) { whileShown(message.text); });
    reports::ProviderContext context = Context();
    context.dataDir = fixtures::DataDir();
    context.makeEngine = [&] { return reports::MakeProviderEngine(host, c.silent); };
    reports::cls_RptTeachersGeneral provider(context);
    // Action and code come from the case; 712 uses TeachersSalary.rpt, the others the
    // ReturnDefinition file.
    provider.Main(c.code, QStringLiteral("Οριστική Δήλωση ΦΜΥ"), kTaxPaysSql, 0, c.action, c.code,
                  c.code == 712 ? QStringLiteral("TeachersSalary.rpt") : ReturnDefinition(c.code),
                  {2023, QString(), QString(), QString(), 1, QString(), 1});
    // After Main no read may stay held on this thread, even with a preview still open.
    EXPECT_TRUE(db::ReadHeldHere().isEmpty());
    provider.RptTerminate();
    // The boxes must match in number and order; each must contain its expected text and must not
    // have waited.
    ASSERT_EQ(shown.size(), c.shown.size()) << shown.join(u'\n').toStdString();
    for (int i = 0; i < shown.size(); ++i)
        EXPECT_TRUE(shown[i].contains(c.shown[i]) && !shown[i].endsWith(QStringLiteral("(waits)")))
            << shown[i].toStdString();
    EXPECT_EQ(int(host.windows.size()), c.windows);
    // Only action 6 writes the PDF file.
    EXPECT_EQ(QFile::exists(pdf), c.action == 6);
}

// Cases include a run with no rows, the shared tax number on 514 and 712 followed by the
// empty-print box, an arrears warning before a preview, and a silent print with no printer set.
INSTANTIATE_TEST_SUITE_P(
    Boxes, HeldReadTest,
    ::testing::Values(
        HeldReadCase{"SaveAsPdfWithItsDialogUp", 514, {{1, 1, 1000}}, 6, false, {"dlgSavePdf"}, 0},
        HeldReadCase{"NoRows", 514, {}, 2, false, {"Δεν υπάρχουν εγγραφές"}, 0},
        HeldReadCase{"TwoPersonsOnOneTaxNumber514",
                     514,
                     {{1, 1, 1000}, {6, 1, 500}},
                     2,
                     false,
                     {"έχουν τον Ίδιο Αριθμό", "Η εκτύπωση δεν έχει σελίδες."},
                     0},
        HeldReadCase{"NoPagesAfterTheWarning712",
                     712,
                     {{1, 1, 1000}, {6, 1, 500}},
                     2,
                     false,
                     {"έχουν τον Ίδιο Αριθμό", "Η εκτύπωση δεν έχει σελίδες."},
                     0},
        HeldReadCase{"ArrearsWarningThenThePreview514",
                     514,
                     {{1, 19, 100, 0, 0, 0,
                       "PayAbsentStartDate = '2022-05-01', PayAbsentEndDate = '2021-03-01'"},
                      {2, 1, 800}},
                     2,
                     false,
                     {"δεν επιμερίστηκαν"},
                     1},
        HeldReadCase{"SilentPrintWithoutAPrinter",
                     514,
                     {{1, 1, 1000}},
                     3,
                     true,
                     {"Δεν έχει οριστεί εκτυπωτής"},
                     0}),
    [](const ::testing::TestParamInfo<HeldReadCase> &info) {
        return std::string(info.param.name);
    });

} // namespace
