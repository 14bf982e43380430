// The withheld-tax returns 514 and 524 and the year amounts of the earnings certificate 712.

#include "provider_support.h"

#include "platform/report/report_preview.h"
#include "platform/report/tests/report_test_support.h"
#include "shell/message_service.h"
#include "testing/data_folder_fixture.h"
#include "testing/window_grab.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using generaltest::RecordingEngine;
using generaltest::SentRow;

namespace {

// One stored pay: contract (10 x person + 1), term, amounts, and further TeachersPay columns.
struct PaySpec {
    int person;
    int term;
    double gross;
    double out = 0;
    double tax = 0;
    double levy = 0;
    const char *columns = ""; // "Column = value, ..." of TeachersPay
    double stamp = 0;         // F25
    double stampOga = 0;      // F26
    double earlierTax = -1;   // a first F06 row before the one that counts
};

const QString kPaysSql = QStringLiteral(
    "SELECT TeachersMaster.*, TeachersRelations.*, TeachersPay.* FROM TeachersPay "
    "JOIN TeachersRelations ON TeachersRelations.Id = TeachersPay.PayTeacherRelationId "
    "JOIN TeachersMaster ON TeachersMaster.Id = TeachersRelations.MasterId "
    "ORDER BY TeachersMaster.SurName, TeachersMaster.Name, TeachersMaster.FathersName, "
    "TeachersRelations.Id, TeachersPay.PayTermId, TeachersPay.PayAbsentStartDate, "
    "TeachersPay.PayId");

// The provider with its walks and cells in reach.
class TaxProvider : public reports::cls_RptTeachersGeneral {
public:
    using cls_RptTeachersGeneral::cls_RptTeachersGeneral;

    reports::TaxYearState &Cells() { return YearAmounts(); }

    // Walks the first employee of the selection as the page loop would.
    void WalkFirst(int code, const QVariantList &filters, int action = 2)
    {
        mRptCode = code;
        mAction = action;
        for (int i = 0; i < filters.size(); ++i)
            mFilterArray[i] = filters[i];
        mRst = ctx_.database.Query(kPaysSql);
        mPrevTaxNo = Field(QStringLiteral("TaxNo")).toString();
        mPrevMasterId = Field(QStringLiteral("TeachersMaster.Id")).toInt();
        mPrevSurname = Field(QStringLiteral("surname")).toString();
        mPrevName = Field(QStringLiteral("Name")).toString();
        if (code == 712)
            FindPayAmnts712();
        else
            FindPayAmnts514();
    }
    bool Aborted() const { return SameTaxNoAbort; }
    bool AtEnd() const { return mRst->Eof(); }
    bool OnLastRow() const { return mRst->Position() == mRst->RecordCount() - 1; }

    // Summary pages are another band printer's: here they add nothing.
    bool withoutSummary = false;

protected:
    void CacheNextPage_514B() override
    {
        if (!withoutSummary)
            cls_RptTeachersGeneral::CacheNextPage_514B();
    }
    void CacheNextPage_524B() override
    {
        if (!withoutSummary)
            cls_RptTeachersGeneral::CacheNextPage_524B();
    }
};

class TaxReturnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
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
        QDir(scripts.path()).mkpath(QStringLiteral("reports"));
    }

    void AddPays(const std::vector<PaySpec> &pays)
    {
        db::Database &db = folder.db();
        for (const PaySpec &p : pays) {
            const double clean = p.gross - p.out;
            db.Execute(QStringLiteral(
                           "INSERT INTO TeachersPay (PayTeacherRelationId, PayMasterId, "
                           "PayTermId, PayYear, PayMonth, PayTotalBaseAmnt, PayOutAmnt, "
                           "PayCleanAmnt) VALUES (?, ?, ?, 2023, 1, ?, ?, ?)"),
                       {db::Value(qint64(p.person * 10 + 1)), db::Value(qint64(p.person)),
                        db::Value(qint64(p.term)), db::Value(p.gross), db::Value(p.out),
                        db::Value(clean)});
            const qint64 payId = db.Scalar(QStringLiteral("SELECT max(PayId) FROM TeachersPay"))
                                     .toInt();
            if (*p.columns)
                db.Execute(QStringLiteral("UPDATE TeachersPay SET %1 WHERE PayId = ?")
                               .arg(QString::fromUtf8(p.columns)),
                           {db::Value(payId)});
            const auto payOut = [&](const char *code, double amount) {
                db.Execute(QStringLiteral("INSERT INTO TeachersPayOut (TeachersPay_PayID, "
                                          "RelationsPayOut_ID, ClientPayOutAmnt) SELECT ?, "
                                          "100 + ID, ? FROM SystemPayOut WHERE Code = ?"),
                           {db::Value(payId), db::Value(amount),
                            db::Value(QString::fromLatin1(code))});
            };
            if (p.earlierTax >= 0)
                payOut("F06", p.earlierTax);
            payOut("F06", p.tax);
            payOut("F21", p.levy);
            payOut("F25", p.stamp);
            payOut("F26", p.stampOga);
        }
    }

    reports::ProviderContext Context()
    {
        return {folder.db(),
                messages,
                scripts.path(),
                folder.databaseFolder(),
                1,
                1,
                [this] { return std::make_unique<RecordingEngine>(log, pageRows, 0); },
                {}};
    }

    // A run over the recording engine; each cache row as "band|column=value|...".
    QStringList Run(int code, const QVariantList &filters)
    {
        for (const QString &name : {QStringLiteral("50"), QString::number(code)}) {
            QFile file(QDir(scripts.path()).filePath(QStringLiteral("reports/%1.txt").arg(name)));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("' stand-in\n");
        }
        TaxProvider provider(Context());
        provider.withoutSummary = true;
        provider.Main(code, QStringLiteral("Οριστική Δήλωση"), kPaysSql, 0, 2, code,
                      code == 514 ? QStringLiteral("TeachersFMYA.rpt")
                                  : QStringLiteral("TeachersFMYM.rpt"),
                      filters);
        typeSums = 0;
        for (int row = 0; row < reports::kReturnRows; ++row)
            typeSums += provider.Cells().mFMYTypeSumTaxAmnt[row];
        QStringList lines;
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
    QTemporaryDir scripts;
    RecordingEngine::Log log;
    int pageRows = 100;
    double typeSums = 0;
};

// --- Arrears over their years ----------------------------------------------------------------

struct ApportionCase {
    const char *name;
    int code;
    int year;
    int option;
    std::vector<PaySpec> pays;
    QStringList expected; // arrears slots as "year amount", then "salary amount"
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
    const int arrears = c.code == 712 ? 2 : 5;
    QStringList found;
    for (int slot = 0; slot < reports::kYearSlots; ++slot) {
        const double gross =
            c.code == 712 ? s.mCertGrossAmnt[slot][arrears] : s.mFMYGrossAmnt[arrears][slot];
        const double net =
            c.code == 712 ? s.mCertCleanAmnt[slot][arrears] : s.mFMYCleanAmnt[arrears][slot];
        if (!s.mSlotYears[slot][arrears].isEmpty() || gross != 0)
            found << QStringLiteral("%1 %2").arg(s.mSlotYears[slot][arrears]).arg(gross);
        EXPECT_DOUBLE_EQ(net, gross) << slot; // no deductions: net is gross
    }
    const double salary = c.code == 712 ? s.mCertGrossAmnt[0][0] : s.mFMYGrossAmnt[0][0];
    if (salary != 0)
        found << QStringLiteral("salary %1").arg(salary);
    EXPECT_EQ(found.join(u", ").toStdString(), c.expected.join(u", ").toStdString());
    EXPECT_EQ(int(answers.messages().size()), c.warnings) << answers.Transcript().toStdString();
    for (const shell::Message &m : answers.messages()) {
        EXPECT_EQ(m.icon, shell::MessageIcon::Warning);
        EXPECT_TRUE(m.text.contains(QStringLiteral("Αλεξίου Άννα"))) << m.text.toStdString();
    }
    EXPECT_TRUE(provider.AtEnd());
}

constexpr const char *kArrears161017 =
    "PayAbsentStartDate = '2016-10-01', PayAbsentEndDate = '2017-03-31'";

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
    [](const ::testing::TestParamInfo<ApportionCase> &info) { return std::string(info.param.name); });

TEST_F(TaxReturnTest, TheWarningNamesTheEmployeeAndThePeriod)
{
    AddPays({{1, 19, 100, 0, 0, 0,
              "PayAbsentStartDate = '2022-05-01', PayAbsentEndDate = '2021-03-01'"}});
    TaxProvider provider(Context());
    provider.WalkFirst(514, {2023, 0, QString(), 0, 1});
    ASSERT_EQ(answers.messages().size(), 1u);
    EXPECT_EQ(answers.messages()[0].text.toStdString(),
              "Τα αναδρομικά του εργαζόμενου Αλεξίου Άννα (Α.Φ.Μ. 111111111) για την περίοδο "
              "01/05/2022 - 01/03/2021 δεν επιμερίστηκαν ανά έτος: η περίοδος λήγει πριν "
              "αρχίσει.\n\nΚαταχωρήθηκαν ολόκληρα στο έτος 2022. Παρακαλώ ελέγξτε τις "
              "ημερομηνίες της μισθοδοσίας.");
}

// --- Income types by pay term ------------------------------------------------------------------

TEST(IncomeTypeTest, EveryPayTermHasItsRowAndType)
{
    struct Case {
        int term;
        bool arrears;
        bool notPaid;
        std::optional<bool> leaveOnBase;
        int row;  // returns 514 and 524
        int type; // certificate 712
    };
    const Case cases[] = {
        {1, false, false, {}, 0, 0},      {12, false, false, {}, 0, 0},
        {13, false, false, {}, 0, 0},     {14, false, false, {}, 0, 0},
        {15, false, false, {}, 0, 0},     {16, false, false, {}, 0, 3},
        {16, false, false, false, 0, 0},  {16, false, false, true, 0, 3},
        {17, false, false, {}, 0, 0},     {18, false, false, {}, 0, 1},
        {19, true, false, {}, 5, 2},      {19, false, false, {}, 0, 0},
        {20, true, false, {}, 5, 2},      {20, false, false, {}, 0, 0},
        {21, false, false, {}, 6, 6},     {22, false, false, {}, 0, 0},
        {23, false, false, {}, 4, 4},     {24, false, false, {}, 4, 4},
        {25, false, false, {}, 0, 0},     {28, false, false, {}, 0, 5},
        {29, false, false, {}, 0, 5},     {31, false, false, {}, 0, 0},
        {32, false, false, {}, 0, 0},     {33, false, false, {}, 0, 3},
        {33, false, false, false, 0, 0},  {34, false, false, {}, 0, 0},
        {35, false, false, {}, 10, 10},   {36, false, false, {}, 8, 8},
        {37, false, false, {}, 9, 9},     {38, false, false, {}, 0, 0},
        {40, false, false, {}, 0, 0},     {41, false, false, {}, 0, 0},
        {42, false, false, {}, 2, 11},    {19, true, true, {}, 7, 7},
        {21, false, true, {}, 7, 7},      {3, false, true, {}, 7, 7},
    };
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
    std::vector<PaySpec> pays;
    std::function<QString(TaxProvider &)> probe;
    const char *expected;
};

class WalkTest : public TaxReturnTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkTest, GathersTheEmployeesYear)
{
    const WalkCase &c = GetParam();
    AddPays(c.pays);
    TaxProvider provider(Context());
    provider.WalkFirst(c.code, {2023});
    EXPECT_EQ(c.probe(provider).toStdString(), c.expected);
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
}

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

std::vector<PaySpec> TwelveMonths()
{
    std::vector<PaySpec> pays;
    for (int month = 1; month <= 12; ++month)
        pays.push_back({1, month, 1000, 150, 50, 0, "PayIkaDays = 25"});
    return pays;
}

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
        WalkCase{"TwelveMonthlyPaysFillOneCellAnd24Bounds",
                 514,
                 TwelveMonths(),
                 [](TaxProvider &p) {
                     const reports::TaxYearState &s = p.Cells();
                     return ReturnCell(p, 0) + QStringLiteral(" bounds %1 first '%2' %3 %4 count %5")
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
    AddPays({{1, 1, 1000, 0, 40}, {6, 1, 500, 0, 10}, {2, 1, 700}});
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
    EXPECT_EQ(log.golden.join(u' ').toStdString(), "End");
}

TEST_F(TaxReturnTest, TheCertificateToThePrinterStopsOnTheLastRow)
{
    AddPays({{1, 1, 1000}, {6, 1, 500}, {2, 1, 700}});
    TaxProvider provider(Context());
    provider.WalkFirst(712, {2023}, 3);
    EXPECT_TRUE(provider.Aborted());
    EXPECT_TRUE(provider.OnLastRow());
    EXPECT_EQ(answers.messages().size(), 1u);
}

// --- The lines of the returns, against golden files ----------------------------------------------

QStringList GoldenFile(const QString &name)
{
    QFile file(QDir(QStringLiteral(GOLDEN_DIR)).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing golden file %1>").arg(name)};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

struct LinesCase {
    const char *name;
    int code;
    QVariantList filters;
    std::vector<PaySpec> pays;
    const char *setup;
    const char *file;
};

class LinesTest : public TaxReturnTest, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(LinesTest, CacheRowsEqualTheGoldenFile)
{
    const LinesCase &c = GetParam();
    if (*c.setup)
        folder.db().ExecuteScript(QString::fromUtf8(c.setup));
    AddPays(c.pays);
    const QStringList lines = Run(c.code, c.filters);
    EXPECT_EQ(lines.join(u'\n').toStdString(),
              GoldenFile(QString::fromLatin1(c.file)).join(u'\n').toStdString())
        << answers.Transcript().toStdString();
    EXPECT_TRUE(answers.messages().empty()) << answers.Transcript().toStdString();
    if (c.code == 524 && !log.rows.empty()) {
        const SentRow &total = log.rows.back();
        ASSERT_EQ(total.band.toStdString(), "T1");
        EXPECT_DOUBLE_EQ(total.Value(QStringLiteral("wFMYAfter")).toDouble(), typeSums);
    }
}

constexpr const char *kContracts2016 =
    "UPDATE TeachersRelations SET StartDate = '2015-09-01', EndDate = '2016-06-30' WHERE Id = 11;"
    "UPDATE TeachersRelations SET StartDate = '2016-09-15', EndDate = NULL WHERE Id = 21;"
    "UPDATE TeachersRelations SET StartDate = '2014-01-01', EndDate = '2014-12-31' WHERE Id = 31";

std::vector<PaySpec> EightYearsOfArrears()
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
    std::vector<PaySpec> pays;
    for (int i = 0; i < 8; ++i)
        pays.push_back({1, 19, 10.0 * (i + 1), 0, 1, 0, periods[i]});
    return pays;
}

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
        LinesCase{"HalfDaysRoundToEven",
                  514,
                  {2023},
                  {{1, 1, 100, 0, 0, 0, "PayIkaDays = 2.5"},
                   {2, 1, 100, 0, 0, 0, "PayIkaDays = 3.5"}},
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
    pageRows = 2;
    AddPays({{1, 1, 100}, {2, 1, 200}, {3, 1, 300}, {4, 1, 400}});
    Run(514, {2023});
    EXPECT_EQ(log.golden.join(u' ').count(QStringLiteral("NewPage")), 1); // before the summary
    QStringList serials;
    for (const SentRow &row : log.rows)
        if (row.Has(QStringLiteral("wAA_1")))
            serials << row.Value(QStringLiteral("wAA_1"));
    EXPECT_EQ(serials.join(u' ').toStdString(), "'1' '2' '3' '4'");
}

TEST_F(TaxReturnTest, CancelBetweenPagesStopsTheReturn)
{
    pageRows = 1;
    AddPays({{1, 1, 100}, {2, 1, 200}, {3, 1, 300}, {4, 1, 400}});
    for (const QString &name : {QStringLiteral("50"), QStringLiteral("514")}) {
        QFile file(QDir(scripts.path()).filePath(QStringLiteral("reports/%1.txt").arg(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    reports::ProviderContext context = Context();
    context.makeEngine = [this] {
        auto engine = std::make_unique<RecordingEngine>(log, pageRows, 0);
        engine->stopAfterCalls = 2;
        return engine;
    };
    TaxProvider provider(context);
    provider.Main(514, QStringLiteral("Οριστική Δήλωση"), kPaysSql, 0, 2, 514,
                  QStringLiteral("TeachersFMYA.rpt"), {2023});
    EXPECT_EQ(log.rows.size(), 2u);
    EXPECT_TRUE(log.lines.contains(QStringLiteral("Stop")));
}

// --- The preview over the shipped script ---------------------------------------------------------

class ReturnPreviewTest : public TaxReturnTest {
protected:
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
        reports::ProviderContext context = Context();
        context.dataDir = fixtures::DataDir();
        context.makeEngine = [this] { return reports::MakeProviderEngine(host); };
        TaxProvider provider(context);
        provider.withoutSummary = true;
        provider.Main(code, QStringLiteral("Οριστική Δήλωση ΦΜΥ"), kPaysSql, 0, 2, code,
                      code == 514 ? QStringLiteral("TeachersFMYA.rpt")
                                  : QStringLiteral("TeachersFMYM.rpt"),
                      {2023, QString(), QString(), QString(), 0, QString(), 1});
        provider.RptTerminate();
        EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
        if (host.windows.empty())
            return nullptr;
        auto *preview = dynamic_cast<report::frmReportPreview *>(host.windows.back().get());
        if (!preview)
            return nullptr;
        QStringList texts;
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
    EXPECT_TRUE(page.contains(QStringLiteral("12.000,00"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("20"))) << page.toStdString();
    preview->resize(1400, 900);
    fixtures::GrabWindow(preview, QStringLiteral("report524_preview"));
}

TEST_F(ReturnPreviewTest, ReturnPreviewScreenshot)
{
    QString page;
    report::frmReportPreview *preview = Preview(514, page);
    ASSERT_TRUE(preview);
    EXPECT_TRUE(page.contains(QStringLiteral("12.000,00"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("(Αναδρομικά)--"))) << page.toStdString();
    preview->resize(1400, 900);
    if (!fixtures::GrabWindow(preview, QStringLiteral("report514_preview")))
        GTEST_SKIP();
}

} // namespace
