// The registers' amounts of stored pays and their totals lines, on a recording engine.

#include "provider_support.h"

#include "pay/window/pay_store.h"
#include "platform/report/report_error.h"
#include "platform/report/report_preview.h"
#include "platform/report/tests/report_test_support.h"
#include "reports/general/message_notices.h"
#include "shell/messages/message_service.h"
#include "testing/data_folder_fixture.h"
#include "testing/pay_rows.h"
#include "testing/window_grab.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using generaltest::RecordingEngine;
using generaltest::SentRow;
using reports::GeneralRunState;
using reports::RegisterAmounts;

// Pays and lines name only the fields they set; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// The real provider, with a look at its amounts after each included row and its bands at hand.
class RegisterProvider : public reports::cls_RptTeachersGeneral {
public:
    using cls_RptTeachersGeneral::cls_RptTeachersGeneral;
    using cls_RptTeachersGeneral::Rpt504_S1Print;
    using cls_RptTeachersGeneral::Rpt505_T1Print;
    using cls_RptTeachersGeneral::Rpt507_T1Print;
    using cls_RptTeachersGeneral::Rpt508_S1Print;
    using cls_RptTeachersGeneral::Rpt509_T1Print;
    using cls_RptTeachersGeneral::Rpt510_T1Print;
    using cls_RptTeachersGeneral::Rpt512_T1Print;

    // Returns the provider itself seen as its run state, so a test can read the amounts the base
    // computed or overwrite all of them with one assignment. The band tests bind the same object
    // to a RegisterAmounts reference, so both views write the same fields.
    GeneralRunState &State() { return *this; }
    // Set: each included row is only looked at, then left out.
    std::function<void(RegisterProvider &)> look;
    // One copy of the whole run state per call of IncludeRowAndFindAmnts while look is set. A row
    // the base rejects is recorded too, so the size counts every row of the selection and not only
    // the printed ones.
    std::vector<GeneralRunState> seen;
    // The base's own include answer for the row whose amounts sit at the same index of seen.
    // PeriodTest relies on this pairing to tell a contract with pays from one without.
    std::vector<bool> included;

protected:
    // The base runs first, so the row's amounts are already computed when look runs. With no look
    // the base answer goes back unchanged and the run prints as it would outside the tests. With a
    // look, the row is recorded and false is returned, so no detail line is sent for it.
    bool IncludeRowAndFindAmnts() override
    {
        const bool in = cls_RptTeachersGeneral::IncludeRowAndFindAmnts();
        if (!look)
            return in;
        look(*this);
        seen.push_back(State());
        included.push_back(in);
        return false;
    }
};

// One earnings line of a pay: an item code such as "S01" and its amount. Store turns the code into
// an earnings rule through Rule.
struct Line {
    const char *code;
    double amount;
};
// One deduction line: the employer and employee parts and an extra part, which defaults to 0.
// Store copies them into EmployerAmnt, EmployeeAmnt and ExtraAmnt, with the code turned into a
// deduction rule.
struct Deduction {
    const char *code;
    double employer;
    double employee;
    double extra = 0;
};

// A stored pay as the pay window stores it.
struct Pay {
    // Contract (relation) id. Store takes the employee as contract / 10, so 11, 12 and 13 belong
    // to employee 1 and 21 to 23 belong to employee 2, matching the rows SetUp inserts. 31 belongs
    // to the third employee of kThirdEmployee.
    std::int64_t contract = 11;
    // The pay's term. For monthly pays the helpers set it to the month. 14, 15 and 22 appear as
    // separate terms whose counting the filters decide, as BonusDays and SicknessPay show.
    int term = 3;
    int year = 2024;
    int month = 3;
    // The base (PayTotalBaseAmnt in the record), then the clean and final amounts. The department
    // tests compute the finals from these.
    double base = 0;
    double clean = 0;
    double final = 0;
    // Insurance days. Whether days of terms 14 and 15 count depends on a filter slot, as
    // BonusDaysCountNothing and BonusDaysCountWithSlot5 show.
    double days = 0;
    // Earnings lines in order. Store sends the first pay::kPayInGridRows of them through the pay
    // window's request and writes any further lines straight into TeachersPayIn.
    std::vector<Line> payIns;
    std::vector<Deduction> payOuts;
    // Department id. 0 is the whole pay; the department tests select PaySchools_ID <> 0, while the
    // whole pay stays stored for the provider to read.
    std::int64_t school = 0;
    // Loan deducted from the pay. In the share tests it lowers a department's final: 300 − 33.33 −
    // 10 = 256.67.
    double loan = 0;
    double total = 0; // PayTotalAmnt
    double hours = 0;
    // Employee support amount. The insurance cases show it lowering the contributions: 150 − 20 =
    // 130.
    double clientSupport = 0;
    double masterIka = 0; // PayMasterIKAAmnt
    double clientIka = 0; // PayClientIKAAmnt
};

// Definition file name handed to Main for each register code. Any unlisted code, 505 and 506 among
// them, falls to TeachersPay.rpt, which is also what the 506 preview names explicitly.
QString RegisterDefinitionOf(int code)
{
    switch (code) {
    case 300:
        return QStringLiteral("TeachersLoansA.rpt");
    case 401:
        return QStringLiteral("TeachersHoursA.rpt");
    case 402:
        return QStringLiteral("TeachersHoursM.rpt");
    case 514:
        return QStringLiteral("TeachersFMYA.rpt");
    case 524:
        return QStringLiteral("TeachersFMYM.rpt");
    case 504:
        return QStringLiteral("TeachersPayA.rpt");
    case 507:
        return QStringLiteral("TeachersPayII.rpt");
    case 508:
        return QStringLiteral("TeachersSec2.rpt");
    case 509:
        return QStringLiteral("TeachersSec3.rpt");
    case 510:
        return QStringLiteral("TeachersSec4.rpt");
    case 512:
        return QStringLiteral("TeachersSec1.rpt");
    default:
        return QStringLiteral("TeachersPay.rpt");
    }
}

// Base selection of the pays. Run fills %1 with the test's where text. The order is person,
// contract, year, month, term and department, so a contract's pays arrive by period. Within one
// period the whole pay (department 0) sorts before its departments.
const QString kPaysSql = QStringLiteral(
    "SELECT TeachersPay.*, TeachersRelations.*, TeachersMaster.*, TeachersCompanies.* FROM "
    "((TeachersPay INNER JOIN TeachersRelations ON TeachersPay.PayTeacherRelationId = "
    "TeachersRelations.Id) INNER JOIN TeachersMaster ON TeachersRelations.MasterId = "
    "TeachersMaster.Id) INNER JOIN TeachersCompanies ON TeachersCompanies."
    "TeachersCompaniesMasterId = TeachersMaster.Id WHERE %1 ORDER BY SurName, Name, "
    "TeachersRelations.Id, PayYear, PayMonth, PayTermId, PaySchools_ID");

// Fixture shared by every suite here. Google Test builds a new one per test, so the data folder,
// log and rule cache start empty each time.
class RegisterTest : public ::testing::Test {
protected:
    // Two employees with three contracts each, all of contract type 1 and all starting 2023-09-01.
    // Contract 11 has AverageAmnt 12.5, the amount HourlyContractShowsItsAverage expects. Employee
    // 2's contracts have zero averages.
    void SetUp() override
    {
        db().ExecuteScript(QStringLiteral(
            "INSERT INTO Companies (Id, CompanyCode, Company, TaxNo) VALUES (1, 1, "
            "'Φροντιστήριο Άλφα', '099999999');"
            "INSERT INTO Relations (Id, Relation) VALUES (1, 'Καθηγητής');"
            "INSERT INTO TeachersMaster (Id, SurName, Name, FathersName, TaxNo) VALUES "
            "(1, 'Αλεξίου', 'Άννα', 'Νίκος', '111111111'), "
            "(2, 'Βασιλείου', 'Βασίλης', 'Γιώργος', '222222222');"
            "INSERT INTO TeachersCompanies (TeachersCompaniesId, TeachersCompaniesMasterId, "
            "TeachersCompaniesCompanyId) VALUES (10, 1, 1), (20, 2, 1);"
            "INSERT INTO TeachersRelations (Id, MasterId, CompanyId, RelationId, PayWay, "
            "AverageAmnt, StartDate) VALUES (11, 1, 1, 1, 1, 12.5, '2023-09-01'), "
            "(12, 1, 1, 1, 1, 10, '2023-09-01'), (13, 1, 1, 1, 2, 9, '2023-09-01'), "
            "(21, 2, 1, 1, 0, 0, '2023-09-01'), (22, 2, 1, 1, 0, 0, '2023-09-01'), "
            "(23, 2, 1, 1, 0, 0, '2023-09-01');"));
        // Run writes its report scripts under this reports subfolder of the scripts directory, so
        // the subfolder has to exist before any run.
        QDir(scripts.path()).mkpath(QStringLiteral("reports"));
    }

    db::Database &db() { return folder.db(); }

    // Returns the id of a System item with the given code and inserts it, with the code as its
    // description, on first use. Calling it twice with one code gives one id.
    std::int64_t ItemId(const QString &table, const QString &code)
    {
        const db::Value id =
            db().Scalar(QStringLiteral("SELECT ID FROM %1 WHERE Code = ?").arg(table), {code});
        if (!id.isNull())
            return id.toInt();
        db().Execute(QStringLiteral("INSERT INTO %1 (Code, Description) VALUES (?, ?)").arg(table),
                     {code, code});
        return db().LastInsertId();
    }
    // The contract type's rule of an earnings or deduction code.
    std::int64_t Rule(const char *kind, const QString &code)
    {
        // kind is "PayIn" or "PayOut". The table becomes RelationsPayIn or RelationsPayOut and the
        // item table SystemPayIn or SystemPayOut. For example, Rule("PayOut", "F03") builds the
        // key "PayOutF03".
        const QString table = QStringLiteral("Relations%1").arg(QLatin1String(kind));
        const QString item = QStringLiteral("System%1").arg(QLatin1String(kind));
        const QString key = QLatin1String(kind) + code;
        if (rules_.contains(key))
            return rules_[key];
        // Every rule is made for contract type 1, with order number 90 and not expired. This holds
        // even after kThreeTypes moves contracts 12 and 21 to types 2 and 3.
        db().Execute(QStringLiteral("INSERT INTO %1 (Relations_ID, %2_ID, OrderNo, Expired) VALUES "
                                    "(1, ?, 90, 0)")
                         .arg(table, item),
                     {ItemId(item, code)});
        return rules_[key] = db().LastInsertId();
    }
    // Pairs an earnings rule with a deduction rule. The cases write these pairs as "S01>F01". The
    // free-amount cases read the earnings not paired with a deduction as escaping it: with S01>F03
    // only, S02's 50 escapes F03.
    void Link(const QString &payIn, const QString &payOut)
    {
        db().Execute(QStringLiteral("INSERT INTO RelationsPayInOut (RelationsPayIn_ID, "
                                    "RelationsPayOut_ID) VALUES (?, ?)"),
                     {Rule("PayIn", payIn), Rule("PayOut", payOut)});
    }

    // Inserts a pay as the pay window would, through fixtures::InsertPayRows, and then adds what
    // the request cannot carry: the insurance amounts and the earnings past the grid. Returns the
    // new PayId, which FundFileReadsEachPaysContributions reads back row by row.
    std::int64_t Store(const Pay &pay)
    {
        paywindow::SaveRequest request;
        paywindow::PayRecord &r = request.record;
        // Integer division: contract 11 gives employee 1, 23 gives employee 2 and 31 gives
        // employee 3.
        r.masterId = pay.contract / 10;
        r.relationId = pay.contract;
        r.payMonth = pay.month;
        r.ikaDays = pay.days;
        r.hours = pay.hours;
        r.totalBaseAmnt = pay.base;
        r.cleanAmnt = pay.clean;
        r.finalAmnt = pay.final;
        r.loanAmnt = pay.loan;
        r.totalAmnt = pay.total;
        r.clientSupportAmnt = pay.clientSupport;
        std::size_t stored = 0;
        for (const Line &line : pay.payIns) {
            // The pre-increment lets exactly kPayInGridRows lines through; the next line ends the
            // loop and is left to the loop after the commit.
            if (++stored > std::size_t(pay::kPayInGridRows))
                break;
            // The earnings line as the window records it: code, empty description, amount and the
            // contract type's rule for that code.
            r.payIns.push_back({QString::fromLatin1(line.code), QString(), line.amount,
                                Rule("PayIn", QString::fromLatin1(line.code)), 0, QString()});
        }
        // Deduction lines have no limit here; each becomes a DeductionLine tied to its own rule.
        for (const Deduction &d : pay.payOuts) {
            pay::DeductionLine line;
            line.EmployerAmnt = d.employer;
            line.EmployeeAmnt = d.employee;
            line.ExtraAmnt = d.extra;
            line.RelationsPayOutId = Rule("PayOut", QString::fromLatin1(d.code));
            r.payOuts.push_back(line);
        }
        // The period is the pay's term, year and month; the work date is the first day of that
        // month.
        request.period = {pay.term, pay.year, pay.month};
        request.workDate = QDate(pay.year, pay.month, 1);
        request.companyId = 1;
        request.schoolIds = {pay.school};
        // Rows of shapes no window stores (two pays of a month, totals set apart from their
        // lines), as the register reads them.
        db::Transaction rows(db());
        // The first id InsertPayRows returns is taken as this pay's id. The update and the extra
        // earnings below attach to it.
        const std::int64_t payId = fixtures::InsertPayRows(db(), request).front();
        rows.Commit();
        // The employer and employee insurance totals are not part of PayRecord. They are written
        // after the commit, so a pay can carry totals that differ from its deduction lines, as
        // Contributions(…) does.
        db().Execute(QStringLiteral("UPDATE TeachersPay SET PayMasterIKAAmnt = ?, PayClientIKAAmnt "
                                    "= ? WHERE PayId = ?"),
                     {pay.masterIka, pay.clientIka, payId});
        // Past the window's grid: straight into the pay's earnings.
        for (std::size_t i = pay::kPayInGridRows; i < pay.payIns.size(); ++i)
            db().Execute(QStringLiteral("INSERT INTO TeachersPayIn (TeachersPay_PayID, "
                                        "RelationsPayIn_ID, PayInAmnt) VALUES (?, ?, ?)"),
                         {payId, Rule("PayIn", QString::fromLatin1(pay.payIns[i].code)),
                          pay.payIns[i].amount});
        return payId;
    }

    reports::ProviderContext Context()
    {
        // The engine factory captures the fixture, so pageRows and stopAfterCalls are read when
        // the provider asks for an engine, not when Context is called. Tests change them before
        // constructing the provider.
        return {db(),
                notices,
                scripts.path(),
                folder.databaseFolder(),
                1,
                1,
                [this] {
                    // Each engine appends to the one shared log, which RegisterRows and
                    // PrintedLines read after the run.
                    auto engine = std::make_unique<RecordingEngine>(log, pageRows, 0);
                    engine->stopAfterCalls = stopAfterCalls;
                    return engine;
                },
                {},
                {}};
    }

    // Writes a script file for every register code under reports/, then runs Main. An explicit sql
    // replaces kPaysSql and makes where unused. Code 506 goes in with 505 as its companion code;
    // every other code is passed twice.
    void Run(RegisterProvider &provider, int code, const QString &where,
             const QVariantList &filters = {}, const QString &sql = {}, int order = 0)
    {
        // Every code for which a file is written. A register whose file is not in this list would
        // find no script under reports/.
        for (const char *text : {"50", "300", "401", "402", "5041", "5042", "5051", "5052", "5053",
                                 "507", "508", "509", "510", "512", "514", "524"}) {
            QFile file(QDir(scripts.path()).filePath(QStringLiteral("reports/%1.txt").arg(text)));
            // ASSERT_TRUE returns from Run only; the caller carries on, and the missing file shows
            // up in that caller's later checks.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("' stand-in\n");
        }
        // Arguments in order: code, title, selection, order, the fixed 2, the companion code, the
        // definition file and the filters.
        provider.Main(code, QStringLiteral("Μισθοδοσία"), sql.isEmpty() ? kPaysSql.arg(where) : sql,
                      order, 2, code == 506 ? 505 : code, RegisterDefinitionOf(code), filters);
    }

    // The amounts after each row of a run that prints nothing.
    std::vector<GeneralRunState> Amounts(int code, const QString &where,
                                         const QVariantList &filters = {},
                                         std::function<void(RegisterProvider &)> look = {})
    {
        // A fresh provider per call, so no sums carry over between two calls of Amounts in one
        // test.
        RegisterProvider provider(Context());
        // An empty look still has to be a callable. A null one would make the override pass rows
        // through and print them instead of recording them.
        provider.look = look ? std::move(look) : [](RegisterProvider &) {};
        Run(provider, code, where, filters);
        return provider.seen;
    }

    // The test database. SetUp's rows and every Store go into it, and the share tests hash its
    // file.
    fixtures::DataFolder folder;
    shell::MessageService messages;
    // Records what the message service was asked; failing checks print its transcript.
    shell::RecordingAnswerer answers{messages};
    // Passes the provider's notices into the same message service, so they reach the transcript.
    reports::MessageNotices notices{messages};
    QTemporaryDir scripts;
    RecordingEngine::Log log;
    // Rows per page for every engine Context creates. The page-break tests drop it to 2 or 3.
    int pageRows = 100;
    // −1 by default; ALongRegisterStopsBetweenPages sets 1 before building its provider.
    int stopAfterCalls = -1;
    // Rule ids by kind plus code, filled by Rule.
    std::map<QString, std::int64_t> rules_;
};

// --- One pay's amounts -------------------------------------------------------------------------

struct AmountCase {
    // Used as the test's name by the instantiation's name generator, so it must be unique within
    // the suite and a valid identifier.
    const char *name;
    int code;
    std::vector<Pay> pays;
    QVariantList filters;
    // Checks the amounts after the last row.
    std::function<void(const GeneralRunState &)> check;
    const char *links = ""; // "S01>F01 S02>F01": earnings rule linked to deduction rule
    // SQL script run after the pays and links. kHalfSubsidy and its siblings point into file-scope
    // std::strings that outlive every test.
    const char *setup = "";
};

class AmountTest : public RegisterTest, public ::testing::WithParamInterface<AmountCase> {};

// Pays are stored in the listed order and links are made after them. Link reuses the rules Store
// already created through the cache. The setup runs last, so its updates of TeachersRelations
// apply before the run.
TEST_P(AmountTest, OfOnePay)
{
    const AmountCase &c = GetParam();
    for (const Pay &pay : c.pays)
        Store(pay);
    for (const QString &link : QString::fromLatin1(c.links).split(u' ', Qt::SkipEmptyParts))
        Link(link.section(u'>', 0, 0), link.section(u'>', 1, 1));
    if (*c.setup)
        db().ExecuteScript(QString::fromUtf8(c.setup));
    const std::vector<GeneralRunState> seen = Amounts(c.code, QStringLiteral("1=1"), c.filters);
    // One recorded state per stored pay, since where is "1=1". On failure the transcript shows any
    // message the run raised.
    ASSERT_EQ(seen.size(), c.pays.size()) << answers.Transcript().toStdString();
    // Only the state after the last row is checked. Row fields therefore show the last pay in
    // kPaysSql order, and sum fields show everything before it as well.
    c.check(seen.back());
}

std::vector<Line> ManyLines(int count)
{
    // count lines of S01 at 1 each, then one S02 line of 5. ManyLines(32) has 33 lines, and the
    // S01 sum 32 is the count.
    std::vector<Line> lines(std::size_t(count), Line{"S01", 1});
    lines.push_back({"S02", 5});
    return lines;
}

// Filter list for 504 whose index 5 is 1. With it, BonusDaysCountWithSlot5 counts the days of
// terms 14 and 15.
const QVariantList kAllDays504 = {3, 2024, 3, 2024, 0, 1};

INSTANTIATE_TEST_SUITE_P(
    Registers, AmountTest,
    ::testing::Values(
        AmountCase{"S50LandsInTheLastColumn",
                   504,
                   {{.base = 100, .payIns = {{"S01", 60}, {"S50", 40}}}},
                   {},
                   [](const GeneralRunState &s) {
                       // S50 is kept in the last earnings column, index 32, while S01 goes to
                       // index 1: 40 and 60 of a base of 100.
                       EXPECT_EQ(s.mRowPayInAmnts[32], 40);
                       EXPECT_EQ(s.mSumPayInAmnts[32], 40);
                       EXPECT_EQ(s.mSumPayInAmnts[1], 60);
                   }},
        AmountCase{"TwoLinesOfOneCodeShowTheSecondAndSumBoth",
                   504,
                   {{.payIns = {{"S05", 10}, {"S05", 15.5}}}},
                   {},
                   [](const GeneralRunState &s) {
                       // Two S05 lines of one pay: the row keeps the later value 15.5, and the sum
                       // adds both, 10 + 15.5 = 25.5.
                       EXPECT_EQ(s.mRowPayInAmnts[5], 15.5);
                       EXPECT_EQ(s.mSumPayInAmnts[5], 25.5);
                   }},
        AmountCase{"EarningsPastThe32ndLineAddNothing",
                   504,
                   {{.payIns = ManyLines(32)}},
                   {},
                   [](const GeneralRunState &s) {
                       EXPECT_EQ(s.mSumPayInAmnts[1], 32);
                       EXPECT_EQ(s.mSumPayInAmnts[2], 0);
                   }},
        AmountCase{"BonusDaysCountNothing",
                   504,
                   {{.term = 14, .month = 12, .days = 25}, {.term = 15, .month = 7, .days = 13}},
                   {},
                   [](const GeneralRunState &s) {
                       // Without the days filter slot, terms 14 and 15 add no days: 25 and 13 both
                       // become 0.
                       EXPECT_EQ(s.mRowIkaDays, 0);
                       EXPECT_EQ(s.mSumIkaDays, 0);
                   }},
        AmountCase{"BonusDaysCountWithSlot5",
                   504,
                   {{.term = 14, .month = 12, .days = 25}, {.term = 15, .month = 7, .days = 13}},
                   kAllDays504,
                   [](const GeneralRunState &s) {
                       // Year, month and term ordering puts month 7 (term 15, 13 days) before
                       // month 12 (term 14, 25 days). The last row therefore shows 25, and the sum
                       // is 13 + 25 = 38.
                       EXPECT_EQ(s.mRowIkaDays, 25);
                       EXPECT_EQ(s.mSumIkaDays, 38);
                   }},
        AmountCase{"MonthDaysCount",
                   506,
                   {{.days = 25}},
                   {},
                   [](const GeneralRunState &s) { EXPECT_EQ(s.mRowIkaDays, 25); }},
        AmountCase{"NoTaxOrLevyGiveZero",
                   504,
                   {{.payOuts = {{"F01", 20, 10}}}},
                   {},
                   [](const GeneralRunState &s) {
                       // Only F01 is stored, so neither the F06 tax line nor the F21 levy line
                       // exists and both read 0.
                       EXPECT_EQ(s.mRowTaxAmnt, 0);
                       EXPECT_EQ(s.mRowLevyAmnt, 0);
                   }},
        AmountCase{"TaxAndLevyFromTheirLines",
                   504,
                   {{.payOuts = {{"F06", 0, 41.25}, {"F21", 0, 3.5}}},
                    {.term = 4, .month = 4, .payOuts = {{"F06", 0, 10}}}},
                   {},
                   [](const GeneralRunState &s) {
                       // The last row is the April pay, with F06 10 and no F21. The sums are 41.25
                       // + 10 = 51.25 for tax and 3.5 for the levy.
                       EXPECT_EQ(s.mRowTaxAmnt, 10);
                       EXPECT_EQ(s.mRowLevyAmnt, 0);
                       EXPECT_EQ(s.mSumTaxAmnt, 51.25);
                       EXPECT_EQ(s.mSumLevyAmnt, 3.5);
                   }},
        // F03 is left out of the contributions before December 2013 and counts from then.
        AmountCase{"FreeAmountOfNovember2013UsesTheShortList",
                   506,
                   {{.term = 11,
                     .year = 2013,
                     .month = 11,
                     .base = 150,
                     .payIns = {{"S01", 100}, {"S02", 50}},
                     .payOuts = {{"F01", 20, 10}, {"F03", 5, 3}}}},
                   {},
                   [](const GeneralRunState &s) {
                       // With F03 not counted in November 2013, S01 and S02 both reach F01, so
                       // nothing escapes: the free amount is 0 and the clean base is the whole
                       // 150.
                       EXPECT_EQ(s.mRowFreeAmnt, 0);
                       EXPECT_EQ(s.mCleanBaseAmnt, 150);
                   },
                   "S01>F01 S02>F01 S01>F03"},
        AmountCase{"FreeAmountOfDecember2013UsesTheLongList",
                   506,
                   {{.term = 12,
                     .year = 2013,
                     .month = 12,
                     .base = 150,
                     .payIns = {{"S01", 100}, {"S02", 50}},
                     .payOuts = {{"F01", 20, 10}, {"F03", 5, 3}}}},
                   {},
                   [](const GeneralRunState &s) {
                       // From December 2013 F03 counts. F03 is linked to S01 only, so S02's 50
                       // escapes, and the clean base is 150 − 50 = 100.
                       EXPECT_EQ(s.mRowFreeAmnt, 50);
                       EXPECT_EQ(s.mCleanBaseAmnt, 100);
                   },
                   "S01>F01 S02>F01 S01>F03"},
        AmountCase{"HourlyContractAfterAnotherShowsNoHourAmount",
                   506,
                   {{.contract = 11}, {.contract = 13}},
                   {},
                   [](const GeneralRunState &s) {
                       // Contract 13 sorts after contract 11 of the same employee and is the last
                       // row. Its hour amount is 0, and the sum also reads 0 even though contract
                       // 11 came first.
                       EXPECT_EQ(s.mRowHourAmnt, 0);
                       EXPECT_EQ(s.mSumHourAmnt, 0);
                   }},
        AmountCase{"HourlyContractShowsItsAverage",
                   506,
                   {{.contract = 11}},
                   {},
                   [](const GeneralRunState &s) { EXPECT_EQ(s.mRowHourAmnt, 12.5); }},
        AmountCase{"DeductionsSpreadByNumberKindAndFund",
                   506,
                   {{.base = 1000,
                     .payOuts = {{"F01", 133.3, 66.7, 1},
                                 {"F04", 0, 20},
                                 {"F27", 5, 5},
                                 {"F28", 1, 2},
                                 {"F05", 0, 4},
                                 {"F06", 0, 50}}}},
                   {},
                   [](const GeneralRunState &s) {
                       // Index 1 of the first dimension holds the employer part, 2 the employee
                       // part and 3 the extra. Here they are F01's 133.3, 66.7 and 1, which add to
                       // the 201 of the IKA total.
                       EXPECT_EQ(s.mSumPayOutAmnts[1][1], 133.3);
                       EXPECT_EQ(s.mSumPayOutAmnts[2][1], 66.7);
                       EXPECT_EQ(s.mSumPayOutAmnts[3][1], 1);
                       EXPECT_EQ(s.mSumIkaOutAmnt, 201);
                       EXPECT_EQ(s.mSumTeaeigeOutAmnt, 20);
                       EXPECT_EQ(s.mSumEfkaOutAmnt, 10);
                       EXPECT_EQ(s.mSumTekaOutAmnt, 3);
                       EXPECT_EQ(s.mSumOtherFundsOutAmnt, 4);
                       // 238 = 201 (F01) + 20 (F04) + 10 (F27 5+5) + 3 (F28 1+2) + 4 (F05). F06
                       // stays out of the funds.
                       EXPECT_EQ(s.mSumFundsOutAmnt, 238);
                       // Employer side 133.3 + 5 + 1 = 139.3. Employee side 66.7 + 1 + 20 + 5 + 2
                       // + 4 + 50 = 148.7, which includes F01's extra and the F06 tax. The cost is
                       // the base plus the employer side: 1000 + 139.3 = 1139.3.
                       EXPECT_EQ(s.mSumMasterOutAmnt, 139.3);
                       EXPECT_EQ(s.mSumClientOutAmnt, 148.7);
                       EXPECT_EQ(s.mCostAmnt, 1139.3);
                   }}),
    [](const ::testing::TestParamInfo<AmountCase> &info) { return std::string(info.param.name); });

TEST_F(RegisterTest, ACodeOutsideTheRegistersChangesNoAmount)
{
    // A pay with earnings, tax and a clean amount, so that any amount the second computation
    // filled would show as non-zero.
    Store({.base = 100, .clean = 90, .payIns = {{"S01", 100}}, .payOuts = {{"F06", 0, 10}}});
    const std::vector<GeneralRunState> seen =
        Amounts(504, QStringLiteral("1=1"), {}, [](RegisterProvider &p) {
            // Zeroes everything the base computed for the row. Calling FindPayAmnts504 with code
            // 507, an empty fund code and no recordset must then leave every checked amount at
            // zero.
            p.State() = GeneralRunState{};
            p.FindPayAmnts504(507, QString(), nullptr);
        });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].mRowTotalBaseAmnt, 0);
    EXPECT_EQ(seen[0].mSumPayInAmnts[1], 0);
    EXPECT_EQ(seen[0].mRowTaxAmnt, 0);
}

TEST_F(RegisterTest, ACodeWithoutAColumnEndsTheRunNamingItAndTheEmployee)
{
    // Each case pairs a register with a pay holding a code that register has no column for: S33
    // under 504, and S51 and F31 under 506.
    const struct {
        int code;
        Pay pay;
        const char *text;
    } cases[] = {{504, {.payIns = {{"S01", 10}, {"S33", 5}}}, "S33"},
                 {506, {.payIns = {{"S51", 5}}}, "S51"},
                 {506, {.payOuts = {{"F31", 1, 1}}}, "F31"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Deletes the previous case's pays, so each run meets only the one pay just stored.
        db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
        Store(c.pay);
        RegisterProvider provider(Context());
        // The run must end with report::Error. ADD_FAILURE marks a run that returns normally.
        try {
            Run(provider, c.code, QStringLiteral("1=1"));
            ADD_FAILURE() << "no error";
        } catch (const report::Error &error) {
            // The error names the offending code and the employee as surname then name, "Αλεξίου
            // Άννα" of contract 11.
            EXPECT_TRUE(error.text().contains(QString::fromLatin1(c.text)))
                << error.text().toStdString();
            EXPECT_TRUE(error.text().contains(QStringLiteral("Αλεξίου Άννα")))
                << error.text().toStdString();
        }
    }
}

// --- Department shares -------------------------------------------------------------------------

class SchoolShareTest : public RegisterTest {
protected:
    // SHA-256 of the database file. The share tests compare it before and after the run to check
    // that sharing only changes amounts in memory.
    QByteArray DataFileHash()
    {
        QFile file(folder.databasePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }
    std::vector<GeneralRunState> Departments(int code, const QVariantList &filters)
    {
        // Only department rows are selected; the whole pay (department 0) is not a row, yet it
        // still decides the shares.
        return Amounts(code, QStringLiteral("PaySchools_ID <> 0"), filters);
    }
};

// 504 filters whose index 6 is 1, asking for shares; NoShareAsked sets it to 0. kShares506 carries
// the same 1 at index 6 of the 506 layout.
const QVariantList kShares504 = {3, 2024, 3, 2024, 0, 0, 1};
const QVariantList kShares506 = {3, 2024, 0, QString(), 0, QString(), 1};

TEST_F(SchoolShareTest, Register504SharesTheWholePaysTaxByEarnings)
{
    // The whole pay of 1000 and two departments of 333.33 and 666.67, which add up to it.
    // Department 1 also carries a loan of 10.
    Store({.base = 1000, .clean = 900, .final = 800, .payOuts = {{"F06", 0, 120}}, .total = 800});
    Store({.base = 333.33,
           .clean = 300,
           .final = 250,
           .payOuts = {{"F06", 0, 40}},
           .school = 1,
           .loan = 10});
    Store({.base = 666.67, .clean = 600, .final = 520, .payOuts = {{"F06", 0, 80}}, .school = 2});
    const QByteArray before = DataFileHash();
    const std::vector<GeneralRunState> seen = Departments(504, kShares504);
    ASSERT_EQ(seen.size(), 2u);
    // A whole of 100 shared by earnings: 100 × 333.33 / 1000 = 33.33 and 100 × 666.67 / 1000 =
    // 66.67, adding to 100. Each final is clean minus share minus loan: 300 − 33.33 − 10 = 256.67
    // and 600 − 66.67 = 533.33.
    EXPECT_EQ(seen[0].mRowTaxAmnt, 33.33);
    EXPECT_EQ(seen[0].mRowFinalAmnt, 256.67);
    EXPECT_EQ(seen[1].mRowTaxAmnt, 66.67);
    EXPECT_EQ(seen[1].mRowFinalAmnt, 533.33);
    EXPECT_EQ(seen[1].mSumTaxAmnt, 100);
    EXPECT_EQ(DataFileHash(), before);
    // The stored deduction lines still total 120 + 40 + 80 = 240, so the shares did not overwrite
    // them.
    EXPECT_EQ(
        db().Scalar(QStringLiteral("SELECT Sum(ClientPayOutAmnt) FROM TeachersPayOut")).toDouble(),
        240);
}

TEST_F(SchoolShareTest, Register504KeepsTheStoredAmountsWithoutSomethingToShare)
{
    // Three ways of having nothing to share: a single department, a whole pay whose base is 0, and
    // the share slot set to 0. Each must leave department 1 at its stored tax 40 and final 250.
    const struct {
        const char *name;
        double wholeBase;
        bool secondDepartment;
        QVariantList filters;
    } cases[] = {{"OneDepartment", 1000, false, kShares504},
                 {"WholePayWithoutEarnings", 0, true, kShares504},
                 {"NoShareAsked", 1000, true, {3, 2024, 3, 2024, 0, 0, 0}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the pays of the previous case; Store then adds this case's whole pay and
        // departments afresh.
        db().Execute(QStringLiteral("DELETE FROM TeachersPay"));
        Store({.base = c.wholeBase, .clean = 900, .payOuts = {{"F06", 0, 120}}, .total = 800});
        Store({.base = 333.33,
               .clean = 300,
               .final = 250,
               .payOuts = {{"F06", 0, 40}},
               .school = 1,
               .loan = 10});
        if (c.secondDepartment)
            Store({.base = 666.67, .clean = 600, .payOuts = {{"F06", 0, 80}}, .school = 2});
        const std::vector<GeneralRunState> seen = Departments(504, c.filters);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen[0].mRowTaxAmnt, 40);
        EXPECT_EQ(seen[0].mRowFinalAmnt, 250);
    }
}

TEST_F(SchoolShareTest, Register506SharesTaxLevyAndEligeByNetEarnings)
{
    // Whole pay with clean 900 and F06 90, F21 9 and F10 30. The first department has clean 300,
    // one third of it.
    Store({.base = 1000, .clean = 900, .payOuts = {{"F06", 0, 90}, {"F21", 0, 9}, {"F10", 0, 30}}});
    Store({.base = 333.33,
           .clean = 300,
           .final = 200,
           .payOuts = {{"F06", 0, 25}, {"F21", 0, 2}, {"F10", 0, 11, 0.06}},
           .school = 1});
    Store({.base = 666.67, .clean = 600, .payOuts = {{"F06", 0, 65}}, .school = 2});
    const QByteArray before = DataFileHash();
    const std::vector<GeneralRunState> seen = Departments(506, kShares506);
    ASSERT_EQ(seen.size(), 2u);
    const GeneralRunState &s = seen[0];
    // The employee parts of the whole pay shared by 300 / 900: 90 / 3 = 30 (F06), 9 / 3 = 3 (F21),
    // 30 / 3 = 10 (F10). The row's final is 300 − 30 − 3 − 10 = 257.
    EXPECT_EQ(s.mSumPayOutAmnts[2][6], 30);
    EXPECT_EQ(s.mSumPayOutAmnts[2][21], 3);
    EXPECT_EQ(s.mSumPayOutAmnts[2][10], 10);
    EXPECT_EQ(s.mSumPayOutAmnts[3][10], 0.05);
    EXPECT_EQ(s.mRowFinalAmnt, 257);
    // The row tax and levy stay the department's own stored 25 and 2; only the per-code sums and
    // the final are shared.
    EXPECT_EQ(s.mRowTaxAmnt, 25);
    EXPECT_EQ(s.mRowLevyAmnt, 2);
    EXPECT_EQ(DataFileHash(), before);
}

// --- Cache rows against the golden files -------------------------------------------------------

QStringList RegisterGoldenLines(const QString &name)
{
    // GOLDEN_DIR comes from the build. A missing file becomes a single marker line, so the
    // comparison fails and prints its name instead of comparing empty text.
    QFile file(QDir(QStringLiteral(GOLDEN_DIR)).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing golden file %1>").arg(name)};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// The rows as the register golden files write them: the band, "+" with the employee columns,
// then the other columns with their values; zeros of the pay-in and deduction columns left out
// when asked.
QStringList RegisterRows(const RecordingEngine::Log &log, bool withoutZeroItems)
{
    // The employee columns are taken from the recording engine once and then left out of every
    // line.
    static const QStringList employee = RecordingEngine::EmployeeColumns();
    QStringList lines;
    std::size_t row = 0;
    for (const QString &golden : log.golden) {
        // NewPage and End pass through as they are and use up no sent row. Every other golden
        // entry takes the next row of log.rows, so the two lists have to stay in step, and at()
        // throws if rows run short.
        if (golden == QLatin1String("NewPage") || golden == QLatin1String("End")) {
            lines << golden;
            continue;
        }
        const SentRow &sent = log.rows.at(row++);
        QString text = sent.band;
        // " +" marks a row that carried the employee columns, keyed on SurName.
        if (sent.Has(QStringLiteral("SurName")))
            text += QStringLiteral(" +");
        for (int i = 0; i < sent.columns.size(); ++i) {
            const QString &column = sent.columns[i];
            if (employee.contains(column, Qt::CaseInsensitive))
                continue;
            // Only PayIn_ and PayOut_ columns are zero-dropped. Other columns keep their zeros
            // even when withoutZeroItems is true.
            const bool item = column.startsWith(QLatin1String("PayIn_")) ||
                              column.startsWith(QLatin1String("PayOut_"));
            if (withoutZeroItems && item && sent.values[i] == QLatin1String("0"))
                continue;
            text += QLatin1Char(' ') + column + QLatin1Char('=') + sent.values[i];
        }
        lines << text;
    }
    return lines;
}

TEST_F(RegisterTest, PayrollRegisterOfAContractGolden)
{
    // Three monthly pays of contract 11. The final falls by the month (799, 798, 797) and the loan
    // equals the month, so each line differs in the golden file.
    for (int month = 1; month <= 3; ++month)
        Store({.term = month,
               .month = month,
               .base = 1000,
               .clean = 812.5,
               .final = 800.0 - month,
               .days = 25,
               .payIns = {{"S01", 950}, {"S05", 50}},
               .payOuts = {{"F01", 133.3, 66.7}, {"F06", 0, 110}, {"F21", 0, 10.8}},
               .loan = double(month),
               .hours = 80});
    // A term 14 pay of December 2023 for the same contract, then a pay of contract 12, which
    // follows contract 11 in the ordering.
    Store({.term = 14,
           .year = 2023,
           .month = 12,
           .base = 500,
           .clean = 420,
           .final = 420,
           .days = 10,
           .payIns = {{"S19", 500}},
           .payOuts = {{"F01", 66.65, 33.35}, {"F06", 0, 46.65}}});
    Store({.contract = 12, .base = 200, .clean = 170, .final = 170, .payIns = {{"S01", 200}}});
    RegisterProvider provider(Context());
    Run(provider, 504, QStringLiteral("PaySchools_ID = 0"));
    EXPECT_EQ(RegisterRows(log, false).join(u'\n').toStdString(),
              RegisterGoldenLines(QStringLiteral("504_contract.txt")).join(u'\n').toStdString())
        << answers.Transcript().toStdString();
}

TEST_F(RegisterTest, ChristmasStatementOneLinePerPersonGolden)
{
    // Six pays of term 14 in December 2024, one for each SetUp contract. Amounts scale with the
    // contract id, for example contract 21 with base 210, clean 168 and F01 21 and 10.5.
    for (const std::int64_t contract : {11, 12, 13, 21, 22, 23})
        Store({.contract = contract,
               .term = 14,
               .year = 2024,
               .month = 12,
               .base = double(contract * 10),
               .clean = double(contract * 8),
               .final = double(contract * 8),
               .days = 5,
               .payIns = {{"S19", double(contract * 10)}},
               .payOuts = {{"F01", double(contract), double(contract) / 2}},
               .hours = 2});
    // Marks every stored pay with PayMinusIKA = 1 before the run reads them.
    db().Execute(QStringLiteral("UPDATE TeachersPay SET PayMinusIKA = 1"));
    RegisterProvider provider(Context());
    // Only term 14 is selected, and zero item columns are dropped from the comparison.
    Run(provider, 506, QStringLiteral("PayTermId = 14"), {14, 2024, 0, QString(), 0, 1});
    EXPECT_EQ(RegisterRows(log, true).join(u'\n').toStdString(),
              RegisterGoldenLines(QStringLiteral("506_christmas.txt")).join(u'\n').toStdString())
        << answers.Transcript().toStdString();
}

// --- The bands over totals set by hand ---------------------------------------------------------

class BandTest : public RegisterTest {
protected:
    // Built from Context at fixture construction. The band tests call single print methods on it
    // and read log.rows directly.
    RegisterProvider provider{Context()};
};

TEST_F(BandTest, StatementTotalsLineHas120ColumnsInOrder)
{
    RegisterAmounts &s = provider.State();
    // Only a few totals are set; every other column of the line must print 0.
    s.mTotTotalBaseAmnt = 1000;
    s.mTotMinusIkaAmnt = 2.5;
    s.mTotPayInAmnts[31] = 31;
    s.mTotPayInAmnts[32] = 50;
    s.mTotPayOutAmnts[1][10] = 1.1;
    s.mTotPayOutAmnts[2][10] = 2.2;
    s.mTotPayOutAmnts[3][10] = 3.3;
    s.mTotPayOutAmnts[3][18] = 18;
    s.mTotPayOutAmnts[3][24] = 24;
    provider.Rpt505_T1Print();
    ASSERT_EQ(log.rows.size(), 1u);
    const SentRow &row = log.rows[0];
    EXPECT_EQ(row.band, QStringLiteral("T1"));
    // Three leading columns, PayMinusIKAAmnt at 22, PayIn_01 to PayIn_31 at 23 to 53, PayIn_50 at
    // 54 from index 32 of the earnings totals, then the deduction columns from 55. Codes 01 to 09
    // take two columns each, so 10 begins at 55 + 18 = 73.
    ASSERT_EQ(row.columns.size(), 120);
    EXPECT_EQ(row.columns.mid(0, 3).join(u','),
              QStringLiteral("PayTotalBaseAmnt,PayIKADays,PayDayAmnt"));
    EXPECT_EQ(row.columns[22], QStringLiteral("PayMinusIKAAmnt"));
    EXPECT_EQ(row.columns[23], QStringLiteral("PayIn_01"));
    EXPECT_EQ(row.columns[53], QStringLiteral("PayIn_31"));
    EXPECT_EQ(row.columns[54], QStringLiteral("PayIn_50"));
    EXPECT_EQ(row.columns[55], QStringLiteral("PayOut_01m"));
    EXPECT_EQ(
        row.columns.mid(73, 6).join(u','),
        QStringLiteral("PayOut_10m,PayOut_10c,PayOut_10x,PayOut_10mp,PayOut_10cp,PayOut_11m"));
    EXPECT_EQ(row.columns.last(), QStringLiteral("PayOut_30c"));
    EXPECT_EQ(row.Value(QStringLiteral("PayTotalBaseAmnt")), QStringLiteral("1000"));
    EXPECT_EQ(row.Value(QStringLiteral("PayMinusIKAAmnt")), QStringLiteral("2.5"));
    EXPECT_EQ(row.Value(QStringLiteral("PayIn_31")), QStringLiteral("31"));
    EXPECT_EQ(row.Value(QStringLiteral("PayIn_50")), QStringLiteral("50"));
    EXPECT_EQ(row.Value(QStringLiteral("PayOut_10x")), QStringLiteral("3.3"));
    // The two extra columns of code 10 print 0 although its employer and employee totals are 1.1
    // and 2.2.
    EXPECT_EQ(row.Value(QStringLiteral("PayOut_10mp")), QStringLiteral("0"));
    EXPECT_EQ(row.Value(QStringLiteral("PayOut_10cp")), QStringLiteral("0"));
    EXPECT_EQ(row.Value(QStringLiteral("PayOut_24x")), QStringLiteral("24"));
    // Code 18 has no x column, so the 18 written to mTotPayOutAmnts[3][18] does not appear, while
    // code 24's x column prints its 24.
    EXPECT_FALSE(row.Has(QStringLiteral("PayOut_18x")));
    EXPECT_EQ(row.Value(QStringLiteral("PayIn_05")), QStringLiteral("0"));
}

TEST_F(BandTest, InsuranceSummaryWritesZeroPercent)
{
    // The only amount set; the five-column summary must carry it and print 0 as the percentage.
    provider.State().mSumIkaTotalAmnt = 150;
    provider.Rpt508_S1Print();
    ASSERT_EQ(log.rows.size(), 1u);
    EXPECT_EQ(log.rows[0].band, QStringLiteral("S1"));
    EXPECT_EQ(log.rows[0].columns.join(u','),
              QStringLiteral("wPayTerm_Year,PayIKADays,PayTotalBaseAmnt,PayMasterIKAAmnt,"
                             "PayMasterIKAPrc"));
    // The label is sent quoted, 'ΣΥΝΟΛΑ', unlike the number columns.
    EXPECT_EQ(log.rows[0].Value(QStringLiteral("wPayTerm_Year")), QStringLiteral("'ΣΥΝΟΛΑ'"));
    EXPECT_EQ(log.rows[0].Value(QStringLiteral("PayMasterIKAAmnt")), QStringLiteral("150"));
    EXPECT_EQ(log.rows[0].Value(QStringLiteral("PayMasterIKAPrc")), QStringLiteral("0"));
    // Printing the summary clears the IKA sum it printed.
    EXPECT_EQ(provider.State().mSumIkaTotalAmnt, 0);
}

// 509, 510 and 512 start again from zero after their line; 505 and 507 keep growing.
TEST_F(BandTest, TotalsLinesClearWhatTheyPrintOrNot)
{
    const struct {
        const char *name;
        void (RegisterProvider::*print)();
        const char *column;
        bool clears;
    } cases[] = {{"505", &RegisterProvider::Rpt505_T1Print, "PayFinalAmnt", false},
                 {"507", &RegisterProvider::Rpt507_T1Print, "PayFinalAmnt", false},
                 {"509", &RegisterProvider::Rpt509_T1Print, "PayMasterIKAAmnt", true},
                 {"510", &RegisterProvider::Rpt510_T1Print, "PayClientOtherAmnt", true},
                 {"512", &RegisterProvider::Rpt512_T1Print, "wPayIKAAmntBeforeSupport", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        log.rows.clear();
        RegisterAmounts &s = provider.State();
        // Zeroes all totals so that nothing from the previous case remains, then sets every total
        // any of the five lines prints to 7.
        s = RegisterAmounts{};
        s.mTotTotalBaseAmnt = s.mTotIkaDays = s.mTotFinalAmnt = s.mTotIkaTotalAmnt = 7;
        s.mTotMasterContribAmnt = s.mTotClientContribAmnt = s.mTotClientOtherAmnt = 7;
        s.mTotContribTotalAmnt = s.mTotTotalBaseAmntForIka = s.mTotFreeAmnt = 7;
        s.mTotCleanBaseAmnt = s.mTotMasterSupportAmnt = s.mTotClientSupportAmnt = 7;
        s.mTotIkaBeforeSupportAmnt = 7;
        (provider.*c.print)();
        (provider.*c.print)();
        ASSERT_EQ(log.rows.size(), 2u);
        const QString column = QString::fromLatin1(c.column);
        EXPECT_EQ(log.rows[0].Value(column), QStringLiteral("7"));
        EXPECT_EQ(log.rows[1].Value(column), c.clears ? QStringLiteral("0") : QStringLiteral("7"));
        if (!c.clears)
            continue;
        // A clearing line must print 0 in every column of its second print, not only in the
        // checked one.
        for (int i = 0; i < log.rows[1].columns.size(); ++i) {
            EXPECT_EQ(log.rows[1].values[i], QStringLiteral("0"))
                << log.rows[1].columns[i].toStdString();
        }
    }
}

// --- A long register on the engine -------------------------------------------------------------

TEST_F(RegisterTest, ALongRegisterStopsBetweenPages)
{
    // Twelve monthly pays of contract 11 and one of contract 12: far more rows than a six-row page
    // holds.
    for (int month = 1; month <= 12; ++month)
        Store({.term = month, .month = month, .base = 100});
    Store({.contract = 12, .base = 100});
    pageRows = 6;
    // The engine is told to stop after its first call, so the run must stop between pages. The log
    // shows Stop, no End, and exactly one line containing "full".
    stopAfterCalls = 1;
    RegisterProvider provider(Context());
    Run(provider, 504, QStringLiteral("PaySchools_ID = 0"));
    const QStringList lines = log.lines;
    EXPECT_TRUE(lines.contains(QStringLiteral("Stop")));
    EXPECT_FALSE(lines.contains(QStringLiteral("End")));
    EXPECT_EQ(lines.filter(QStringLiteral("full")).size(), 1) << lines.join(u'\n').toStdString();
}

} // namespace

// --- The register on the program's engine, with its scripts ------------------------------------

namespace {

class RegisterPreviewTest : public RegisterTest {
protected:
    // Runs a register on the program's own engine and data folder instead of the recording engine.
    // Returns the last window the host opened as a preview, or nullptr when the run opened none or
    // the last window is of another type.
    report::frmReportPreview *
    Preview(int code, const QString &where, const QVariantList &filters,
            const QString &definition = QStringLiteral("TeachersPayA.rpt"), const QString &sql = {},
            const QString &title = QStringLiteral("Μισθολόγιο"))
    {
        reports::ProviderContext context = Context();
        context.dataDir = fixtures::DataDir();
        // Replaces the recording engine of Context with the program's engine, opened over the
        // recording host.
        context.makeEngine = [this] { return reports::MakeProviderEngine(host); };
        reports::cls_RptTeachersGeneral provider(context);
        provider.Main(code, title, sql.isEmpty() ? kPaysSql.arg(where) : sql, 0, 2,
                      code == 506 ? 505 : code, definition, filters);
        // Called after Main; the preview is then looked up among the host's windows.
        provider.RptTerminate();
        if (host.windows.empty())
            return nullptr;
        return dynamic_cast<report::frmReportPreview *>(host.windows.back().get());
    }

    // The register data the previews share: three months of contract 11 with loan 22.5 and final
    // 790, its term 14 pay of December 2023, and one pay of contract 12.
    void StoreYear()
    {
        for (int month = 1; month <= 3; ++month)
            Store({.term = month,
                   .month = month,
                   .base = 1000,
                   .clean = 812.5,
                   .final = 790,
                   .days = 25,
                   .payIns = {{"S01", 950}, {"S05", 50}},
                   .payOuts = {{"F01", 133.3, 66.7}, {"F06", 0, 110}, {"F21", 0, 10.8}},
                   .loan = 22.5,
                   .hours = 80});
        Store({.term = 14,
               .year = 2023,
               .month = 12,
               .base = 500,
               .clean = 420,
               .final = 420,
               .payIns = {{"S19", 500}},
               .payOuts = {{"F01", 66.65, 33.35}, {"F06", 0, 46.65}}});
        Store({.contract = 12, .base = 200, .clean = 170, .final = 170, .payIns = {{"S01", 200}}});
    }

    reporttest::RecordingHost host;
};

TEST_F(RegisterPreviewTest, PayrollRegisterPreviewsAPagePerContract)
{
    StoreYear();
    report::frmReportPreview *preview =
        Preview(504, QStringLiteral("PaySchools_ID = 0"), {1, 2023, 3, 2024, -1});
    ASSERT_TRUE(preview) << host.messages.join(u'\n').toStdString()
                         << answers.Transcript().toStdString();
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
    // Two contracts, 11 and 12, give two pages.
    EXPECT_EQ(preview->Pages().PageCount(), 2);
    QStringList texts;
    for (const report::PageItem &item : preview->Pages().pages.at(0).items)
        texts << item.text;
    const QString page = texts.join(u'\n');
    EXPECT_TRUE(page.contains(QStringLiteral("ΣΥΝΟΛΑ"))) << page.toStdString();
    // 3500 is the sum of contract 11's four bases, 3 × 1000 + 500, written with a thousands dot
    // and a decimal comma.
    EXPECT_TRUE(page.contains(QStringLiteral("3.500,00"))) << page.toStdString();
}

TEST_F(RegisterPreviewTest, PayStatementPreviewsOverItsScript)
{
    StoreYear();
    report::frmReportPreview *preview =
        Preview(506, QStringLiteral("PaySchools_ID = 0"), {3, 2024, 0, QString(), 0, 1},
                QStringLiteral("TeachersPay.rpt"));
    ASSERT_TRUE(preview) << host.messages.join(u'\n').toStdString()
                         << answers.Transcript().toStdString();
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
    EXPECT_EQ(preview->Pages().PageCount(), 1);
}

TEST_F(RegisterPreviewTest, PayrollRegisterScreenshot)
{
    // Runs only when window grabs are wanted; otherwise the test is skipped.
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR is not set";
    StoreYear();
    report::frmReportPreview *preview =
        Preview(504, QStringLiteral("PaySchools_ID = 0"), {1, 2023, 3, 2024, -1});
    ASSERT_TRUE(preview) << host.messages.join(u'\n').toStdString();
    preview->resize(1400, 900);
    // A failed grab skips the test instead of failing it.
    if (!fixtures::GrabWindow(preview, QStringLiteral("register504_preview")))
        GTEST_SKIP();
}

} // namespace

// --- Insurance registers -----------------------------------------------------------------------

namespace {

// Contract 11 in an employer-subsidy programme of January and February 2024.
const char *const kProgramme =
    "UPDATE TeachersRelations SET SupportFromDate = '2024-01-01', SupportToDate = '2024-02-29', "
    "SupportOAEDCategory = 1, SupportIsForBaseAmnt = 0, HasMaxLimit = 0, MasterSupportPrc = %1 "
    "WHERE Id = 11";

// Fills the percentage of kProgramme. The three strings below live for the whole run, because the
// cases keep only their c_str() pointers.
std::string Programme(const char *percent)
{
    return QString::fromLatin1(kProgramme).arg(QLatin1String(percent)).toStdString();
}
const std::string kHalfSubsidy = Programme("50");
const std::string kNoPercent = Programme("0");
// NULL is the SQL literal, giving a percentage column with no value, unlike the "0" above.
const std::string kNullPercent = Programme("NULL");

// A January 2024 pay, inside the programme's months, with employer 100 and employee 50 on F01.
const Pay kMainFund = {
    .term = 1, .year = 2024, .month = 1, .base = 1000, .payOuts = {{"F01", 100, 50}}};
Pay With(Pay pay, double clientSupport)
{
    pay.clientSupport = clientSupport;
    return pay;
}
Pay WithLines(Pay pay, std::vector<Deduction> lines)
{
    pay.payOuts = std::move(lines);
    return pay;
}

// Filters with the fund code F03 at index 5, for register 510.
const QVariantList kFundF03 = {1, 2024, 0, QString(), 0, QStringLiteral("F03")};

INSTANTIATE_TEST_SUITE_P(
    Insurance, AmountTest,
    ::testing::Values(
        AmountCase{"MainFundEmployerAndEmployee508",
                   508,
                   {kMainFund},
                   {},
                   [](const GeneralRunState &s) { EXPECT_EQ(s.mRowIkaTotalAmnt, 150); }},
        AmountCase{"EmployeeSupportLowersTheContributions508",
                   508,
                   {With(kMainFund, 20)},
                   {},
                   [](const GeneralRunState &s) {
                       // The employee support of 20 comes off the 150: 130 for both the row and
                       // the sum.
                       EXPECT_EQ(s.mRowIkaTotalAmnt, 130);
                       EXPECT_EQ(s.mSumIkaTotalAmnt, 130);
                   }},
        AmountCase{"SubsidyWithAPercentage508",
                   508,
                   {kMainFund},
                   {},
                   [](const GeneralRunState &s) { EXPECT_EQ(s.mRowIkaTotalAmnt, 100); },
                   "",
                   kHalfSubsidy.c_str()},
        AmountCase{"NoSubsidyWithoutPercentage508",
                   508,
                   {kMainFund},
                   {},
                   [](const GeneralRunState &s) { EXPECT_EQ(s.mRowIkaTotalAmnt, 150); },
                   "",
                   kNoPercent.c_str()},
        AmountCase{"NoSubsidyWithANullPercentage512",
                   512,
                   {kMainFund},
                   {},
                   [](const GeneralRunState &s) {
                       // A NULL percentage gives no subsidy, so the total stays 100 + 50.
                       EXPECT_EQ(s.mRowMasterSupportAmnt, 0);
                       EXPECT_EQ(s.mRowContribTotalAmnt, 150);
                   },
                   "",
                   kNullPercent.c_str()},
        AmountCase{"SubsidyLowersTheEmployersPart512",
                   512,
                   {With(kMainFund, 5)},
                   {},
                   [](const GeneralRunState &s) {
                       // 50 % of the employer's 100 is 50. The employer's net is 100 − 50 − 5 of
                       // support = 45, and the total is 45 + 50 = 95 against 150 before the
                       // subsidy.
                       EXPECT_EQ(s.mRowMasterSupportAmnt, 50);
                       EXPECT_EQ(s.mRowMasterIkaNetAmnt, 45);
                       EXPECT_EQ(s.mRowContribTotalAmnt, 95);
                       EXPECT_EQ(s.mRowIkaBeforeSupportAmnt, 150);
                       EXPECT_EQ(s.mRowSupportPrc, 50);
                   },
                   "",
                   kHalfSubsidy.c_str()},
        AmountCase{
            "WithoutSubsidyTheFinalIsTheTotalBefore512",
            512,
            {WithLines(kMainFund, {{"F01", 100, 50, 2.5}, {"F02", 10.1, 5.2}, {"F03", 7, 7}})},
            {},
            [](const GeneralRunState &s) {
                // No subsidy, so the total equals the pre-subsidy total: F01 100 + 50 + 2.5 plus
                // F02 10.1 + 5.2 = 167.8, with F03 not counted. F01's extra 2.5 is the employee's
                // other amount.
                EXPECT_EQ(s.mRowContribTotalAmnt, 167.8);
                EXPECT_EQ(s.mRowIkaBeforeSupportAmnt, 167.8);
                EXPECT_EQ(s.mRowClientOtherAmnt, 2.5);
            }},
        AmountCase{"ANegativeMainFundLineCounts508",
                   508,
                   {WithLines(kMainFund, {{"F01", 100, 50}, {"F02", -10, 0}})},
                   {},
                   [](const GeneralRunState &s) { EXPECT_EQ(s.mRowIkaTotalAmnt, 140); }},
        AmountCase{"FundCodesOnlyAndNoNegativeLines510",
                   510,
                   {WithLines(kMainFund, {{"F01", 100, 50}, {"F03", 12, 6, 1}, {"F03", -3, 0}})},
                   kFundF03,
                   [](const GeneralRunState &s) {
                       // Only F03 lines count, and the −3 line is skipped: employer 12, employee
                       // 6, other 1, total 12 + 6 + 1 = 19.
                       EXPECT_EQ(s.mRowMasterContribAmnt, 12);
                       EXPECT_EQ(s.mRowClientContribAmnt, 6);
                       EXPECT_EQ(s.mRowClientOtherAmnt, 1);
                       EXPECT_EQ(s.mRowContribTotalAmnt, 19);
                   }},
        AmountCase{"EmptyFundSlotGivesNothing510",
                   510,
                   {WithLines(kMainFund, {{"F01", 100, 50}, {"F03", 12, 6, 1}})},
                   {},
                   [](const GeneralRunState &s) {
                       // With no fund code in the filters, 510 finds nothing even though an F03
                       // line exists.
                       EXPECT_EQ(s.mRowMasterContribAmnt, 0);
                       EXPECT_EQ(s.mRowClientContribAmnt, 0);
                       EXPECT_EQ(s.mRowContribTotalAmnt, 0);
                   }},
        AmountCase{"FreeAmountOfNovember2013UsesTheShortList512",
                   512,
                   {{.term = 11,
                     .year = 2013,
                     .month = 11,
                     .base = 150,
                     .payIns = {{"S01", 100}, {"S02", 50}},
                     .payOuts = {{"F01", 20, 10}, {"F03", 5, 3}}}},
                   {},
                   [](const GeneralRunState &s) { EXPECT_EQ(s.mRowFreeAmnt, 0); },
                   "S01>F01 S02>F01 S01>F03"},
        AmountCase{"FreeAmountOfDecember2013UsesTheLongList508",
                   508,
                   {{.term = 12,
                     .year = 2013,
                     .month = 12,
                     .base = 150,
                     .payIns = {{"S01", 100}, {"S02", 50}},
                     .payOuts = {{"F01", 20, 10}, {"F03", 5, 3}}}},
                   {},
                   [](const GeneralRunState &s) { EXPECT_EQ(s.mRowFreeAmnt, 50); },
                   "S01>F01 S02>F01 S01>F03"}),
    [](const ::testing::TestParamInfo<AmountCase> &info) { return std::string(info.param.name); });

// The fund file's way: a new provider for each pay, its own row, 510 and the fund's code.
TEST_F(RegisterTest, FundFileReadsEachPaysContributions)
{
    // Only the first pay has an F03 line, with employer 12, employee 6 and extra 1. Employee 7 = 6
    // + 1. The second pay, lacking F03, must leave even its base and days at 0.
    const std::int64_t withFund =
        Store({.base = 800, .days = 25, .payOuts = {{"F01", 100, 50}, {"F03", 12, 6, 1}}});
    const std::int64_t without =
        Store({.term = 4, .month = 4, .base = 700, .days = 20, .payOuts = {{"F01", 100, 50}}});
    const struct {
        std::int64_t payId;
        double base, days, employer, employee;
    } cases[] = {{withFund, 800, 25, 12, 7}, {without, 0, 0, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.payId);
        db::Recordset pay =
            db().Query(QStringLiteral("SELECT * FROM TeachersPay WHERE PayId = ?"), {c.payId});
        // A new provider per pay, so the values read are those of that pay alone.
        reports::cls_RptTeachersGeneral provider(Context());
        provider.FindPayAmnts504(510, QStringLiteral("F03"), &pay);
        EXPECT_EQ(provider.mFor510MasterAmnt, c.employer);
        EXPECT_EQ(provider.mFor510ClientAmnt, c.employee);
        EXPECT_EQ(provider.mFor510TotalBaseAmnt, c.base);
        EXPECT_EQ(provider.mFor510IkaDays, c.days);
    }
}

} // namespace

// --- Period sums -------------------------------------------------------------------------------

namespace {

// One row per contract instead of per pay, limited to contracts 11 and 12 and ordered by contract
// type, name and id. The period tests and the 509 list sum each contract's pays themselves.
const QString kContractRows = QStringLiteral(
    "SELECT TeachersCompanies.*, TeachersRelations.*, TeachersMaster.*, Relations.* FROM "
    "((TeachersCompanies INNER JOIN TeachersRelations ON (TeachersCompanies."
    "TeachersCompaniesCompanyId = TeachersRelations.CompanyId) AND (TeachersCompanies."
    "TeachersCompaniesMasterId = TeachersRelations.MasterId)) INNER JOIN TeachersMaster ON "
    "TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.ID) INNER JOIN Relations ON "
    "TeachersRelations.RelationId = Relations.Id WHERE TeachersRelations.Id IN (11, 12) ORDER BY "
    "TeachersRelations.RelationId, SurName, Name, TeachersRelations.Id");
// One row per employee, ordered by surname, used by 507.
const QString kEmployeeRows = QStringLiteral(
    "SELECT TeachersCompanies.*, TeachersMaster.* FROM TeachersCompanies INNER JOIN "
    "TeachersMaster ON TeachersCompanies.TeachersCompaniesMasterId = TeachersMaster.Id ORDER BY "
    "SurName");

struct PeriodCase {
    const char *name;
    int code;
    std::vector<Pay> pays;
    QVariantList filters;
    // The first row's amounts; the second row (contract 12, or the second employee) has no pay.
    std::function<void(const GeneralRunState &)> check;
    const char *setup = "";
    const char *links = "";
};

class PeriodTest : public RegisterTest, public ::testing::WithParamInterface<PeriodCase> {};

// The run gets an explicit contract or employee selection, so the where text is empty. Setup runs
// after the links here, the reverse of ListGoldenTest, which runs it before the pays.
TEST_P(PeriodTest, SumsTheRowsPays)
{
    const PeriodCase &c = GetParam();
    for (const Pay &pay : c.pays)
        Store(pay);
    for (const QString &link : QString::fromLatin1(c.links).split(u' ', Qt::SkipEmptyParts))
        Link(link.section(u'>', 0, 0), link.section(u'>', 1, 1));
    if (*c.setup)
        db().ExecuteScript(QString::fromUtf8(c.setup));
    RegisterProvider provider(Context());
    provider.look = [](RegisterProvider &) {};
    Run(provider, c.code, QString(), c.filters, c.code == 507 ? kEmployeeRows : kContractRows);
    ASSERT_EQ(provider.seen.size(), 2u) << answers.Transcript().toStdString();
    EXPECT_TRUE(provider.included[0]);
    EXPECT_FALSE(provider.included[1]);
    c.check(provider.seen[0]);
}

// A monthly pay whose base, final and single S01 line are all one amount, with the term equal to
// the month.
Pay Monthly(int year, int month, double base)
{
    return {.term = month,
            .year = year,
            .month = month,
            .base = base,
            .final = base,
            .payIns = {{"S01", base}}};
}
Pay Term(Pay pay, int term)
{
    pay.term = term;
    return pay;
}
Pay Department(Pay pay)
{
    pay.school = 1;
    return pay;
}
// Sets the stored insurance totals directly, apart from any deduction lines, together with the
// employee support.
Pay Contributions(Pay pay, double employer, double employee, double support = 0)
{
    pay.masterIka = employer;
    pay.clientIka = employee;
    pay.clientSupport = support;
    return pay;
}

// Monthly bases 10, 11, 12 (October to December 2023) and 1, 2, 3 (January to March 2024). Also a
// term 14 pay of 1000 in December 2023 and a department pay of 500 in January 2024, which the sums
// below never include.
const std::vector<Pay> kWinter = {Monthly(2023, 10, 10), Monthly(2023, 11, 11),
                                  Monthly(2023, 12, 12), Term(Monthly(2023, 12, 1000), 14),
                                  Monthly(2024, 1, 1),   Monthly(2024, 2, 2),
                                  Monthly(2024, 3, 3),   Department(Monthly(2024, 1, 500))};

// The period pays of YearsBetweenTheBounds509 start in 2021, before the 2023-09-01 start SetUp
// gives every contract; this moves all starts back to 2020.
const char *const kEarlyContract = "UPDATE TeachersRelations SET StartDate = '2020-01-01'";

INSTANTIATE_TEST_SUITE_P(
    Periods, PeriodTest,
    ::testing::Values(
        PeriodCase{"WinterMonthsAcrossYears505",
                   505,
                   kWinter,
                   {11, 2023, 2, 2024, 0},
                   [](const GeneralRunState &s) {
                       // November 2023 to February 2024 with extras off: 11 + 12 + 1 + 2 = 26.
                       // Four monthly pays at 12.5 an hour give 50.
                       EXPECT_EQ(s.mSumTotalBaseAmnt, 26);
                       EXPECT_EQ(s.mSumPayInAmnts[1], 26);
                       EXPECT_EQ(s.mSumFinalAmnt, 26);
                       EXPECT_EQ(s.mRowHourAmnt, 12.5);
                       EXPECT_EQ(s.mSumHourAmnt, 50);
                   }},
        PeriodCase{"WinterMonthsWithTheirExtras505",
                   505,
                   kWinter,
                   {11, 2023, 2, 2024, 1},
                   [](const GeneralRunState &s) { EXPECT_EQ(s.mSumTotalBaseAmnt, 1026); }},
        PeriodCase{"TermsOfOneYear505",
                   505,
                   kWinter,
                   {1, 2024, 2, 2024, 0},
                   [](const GeneralRunState &s) { EXPECT_EQ(s.mSumTotalBaseAmnt, 3); }},
        // Earnings that escape a contribution, summed over the row's pays.
        PeriodCase{"ExemptAmountOfAllThePays505",
                   505,
                   {{.term = 1,
                     .year = 2024,
                     .month = 1,
                     .base = 150,
                     .payIns = {{"S01", 100}, {"S02", 50}},
                     .payOuts = {{"F01", 20, 10}}},
                    {.term = 2,
                     .year = 2024,
                     .month = 2,
                     .base = 160,
                     .payIns = {{"S01", 100}, {"S02", 60}},
                     .payOuts = {{"F01", 20, 10}}}},
                   {1, 2024, 2, 2024, 0},
                   [](const GeneralRunState &s) {
                       // S02 is not linked to F01, so 50 + 60 = 110 escapes. The clean base is 310
                       // − 110 = 200, the employer side 20 + 20 = 40 and the cost 310 + 40 = 350.
                       EXPECT_EQ(s.mRowFreeAmnt, 110);
                       EXPECT_EQ(s.mCleanBaseAmnt, 200);
                       EXPECT_EQ(s.mSumMasterOutAmnt, 40);
                       EXPECT_EQ(s.mCostAmnt, 350);
                   },
                   "",
                   "S01>F01"},
        PeriodCase{"SicknessPayOfTheMonth507",
                   507,
                   {Monthly(2024, 3, 300), Term(Monthly(2024, 3, 22), 22), Monthly(2024, 4, 400),
                    Term(Monthly(2024, 4, 44), 22)},
                   {3, 2024, 0},
                   [](const GeneralRunState &s) { EXPECT_EQ(s.mSumFinalAmnt, 322); }},
        PeriodCase{
            "YearsBetweenTheBounds509",
            509,
            {Contributions(Monthly(2021, 10, 1), 1, 1), Contributions(Monthly(2021, 11, 2), 2, 1),
             Contributions(Monthly(2022, 6, 4), 4, 1), Contributions(Monthly(2023, 2, 8), 8, 1),
             Contributions(Monthly(2023, 3, 16), 16, 1)},
            {11, 2021, 2, 2023},
            [](const GeneralRunState &s) {
                // November 2021 to February 2023 keeps the pays of 2, 4 and 8, a base of 14, and
                // contributions (2+1) + (4+1) + (8+1) = 17.
                EXPECT_EQ(s.mSumTotalBaseAmnt, 14);
                EXPECT_EQ(s.mSumIkaTotalAmnt, 17);
            },
            kEarlyContract},
        PeriodCase{"SupportAboveTheContributionsAddsNothing509",
                   509,
                   {Contributions(Monthly(2024, 1, 100), 10, 5, 20),
                    Contributions(Monthly(2024, 2, 100), 100, 50)},
                   {1, 2024, 2, 2024},
                   [](const GeneralRunState &s) { EXPECT_EQ(s.mSumIkaTotalAmnt, 150); }},
        // The programme covers January and February: each pay is subsidised for its own month.
        PeriodCase{"SubsidyOfEachPaysMonth509",
                   509,
                   {Contributions(Monthly(2024, 1, 1000), 100, 50),
                    Contributions(Monthly(2024, 3, 1000), 100, 50)},
                   {1, 2024, 3, 2024},
                   [](const GeneralRunState &s) {
                       // January is subsidised (150 − 50 = 100) and March is not (150). The last
                       // row is March's 150 and the sum is 250.
                       EXPECT_EQ(s.mRowIkaTotalAmnt, 150);
                       EXPECT_EQ(s.mSumIkaTotalAmnt, 250);
                   },
                   kHalfSubsidy.c_str()}),
    [](const ::testing::TestParamInfo<PeriodCase> &info) { return std::string(info.param.name); });

// The insurance list prints the report period clipped to each contract's own dates, in the
// short date form of the regional settings.
TEST_F(RegisterTest, InsuranceListPeriodIsClippedToTheContract)
{
    // Contract 11 runs from 15 March to 10 September 2024. Contract 12 starts in 2020 and has no
    // end, so it keeps the whole report year.
    db().ExecuteScript(QStringLiteral(
        "UPDATE TeachersRelations SET StartDate = '2024-03-15', EndDate = '2024-09-10' "
        "WHERE Id = 11; UPDATE TeachersRelations SET StartDate = '2020-01-01', EndDate = NULL "
        "WHERE Id = 12;"));
    Store(Contributions(Monthly(2024, 4, 1000), 100, 50));
    Pay other = Contributions(Monthly(2024, 5, 800), 80, 40);
    other.contract = 12;
    Store(other);
    RegisterProvider provider(Context());
    // January to December 2024. The printed periods are clipped to 15/3/2024 - 10/9/2024 and stay
    // at 1/1/2024 - 31/12/2024, with no leading zeros in day or month.
    Run(provider, 509, QString(), {1, 2024, 12, 2024}, kContractRows);
    const QString rows = RegisterRows(log, true).join(u'\n');
    EXPECT_TRUE(rows.contains(QStringLiteral("wPeriods='15/3/2024 - 10/9/2024'")))
        << rows.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("wPeriods='1/1/2024 - 31/12/2024'")))
        << rows.toStdString();
}

} // namespace

// --- Statements and insurance lists against the golden files -----------------------------------

namespace {

struct ListGoldenCase {
    const char *name;
    int code;
    std::vector<Pay> pays;
    QString sql; // empty: the pays
    QString where;
    QVariantList filters;
    // Passed to Main as its order argument; the 505 case uses 2.
    int order;
    // Run before the pays are stored, so contract types and subsidies are in place when the rows
    // are written.
    const char *setup;
    const char *file;
};

class ListGoldenTest : public RegisterTest, public ::testing::WithParamInterface<ListGoldenCase> {};

TEST_P(ListGoldenTest, CacheRowsEqualTheGoldenFile)
{
    const ListGoldenCase &c = GetParam();
    if (*c.setup)
        db().ExecuteScript(QString::fromUtf8(c.setup));
    for (const Pay &pay : c.pays)
        Store(pay);
    RegisterProvider provider(Context());
    Run(provider, c.code, c.where, c.filters, c.sql, c.order);
    EXPECT_EQ(RegisterRows(log, true).join(u'\n').toStdString(),
              RegisterGoldenLines(QString::fromLatin1(c.file)).join(u'\n').toStdString())
        << answers.Transcript().toStdString();
}

Pay Lines(Pay pay, std::vector<Deduction> lines)
{
    pay.payOuts = std::move(lines);
    return pay;
}

// Moves contract 12 to a second contract type and contract 21 to a third; the 505 golden case
// totals at each change of type.
const char *const kThreeTypes =
    "INSERT INTO Relations (Id, Relation) VALUES (2, 'Διοικητικός'), (3, 'Καθαρίστρια');"
    "UPDATE TeachersRelations SET RelationId = 2 WHERE Id = 12;"
    "UPDATE TeachersRelations SET RelationId = 3 WHERE Id = 21;";

// The contract selection widened by contract 21 of the second employee.
const QString kThreeContracts =
    QString(kContractRows)
        .replace(QStringLiteral("IN (11, 12)"), QStringLiteral("IN (11, 12, 21)"));

// A whole-year 2024 programme at 40 % for contract 11.
const char *const kSubsidised512 =
    "UPDATE TeachersRelations SET SupportFromDate = '2024-01-01', SupportToDate = "
    "'2024-12-31', SupportOAEDCategory = 1, SupportIsForBaseAmnt = 0, HasMaxLimit = 0, "
    "MasterSupportPrc = 40 WHERE Id = 11";

INSTANTIATE_TEST_SUITE_P(
    Lists, ListGoldenTest,
    ::testing::Values(ListGoldenCase{"StatementByContractTypeTotalsAtEachChange505",
                                     505,
                                     {Lines(Monthly(2024, 3, 1000), {{"F01", 133.3, 66.7}}),
                                      Lines(Monthly(2024, 3, 500), {{"F01", 66.65, 33.35}}),
                                      {.contract = 12,
                                       .term = 3,
                                       .year = 2024,
                                       .month = 3,
                                       .base = 800,
                                       .final = 700,
                                       .payIns = {{"S05", 800}}},
                                      {.contract = 21,
                                       .term = 3,
                                       .year = 2024,
                                       .month = 3,
                                       .base = 300,
                                       .final = 250,
                                       .payIns = {{"S01", 300}},
                                       .payOuts = {{"F04", 6, 3}}}},
                                     kThreeContracts,
                                     QString(),
                                     {3, 2024, 3, 2024, 0, 1},
                                     2,
                                     kThreeTypes,
                                     "505_by_contract_type.txt"},
                      ListGoldenCase{
                          "FundListTotalsPerEmployerRecord510",
                          510,
                          {Lines(Monthly(2024, 3, 1000), {{"F03", 12, 6, 1}, {"F01", 100, 50}}),
                           Lines(Monthly(2024, 4, 1000), {{"F03", 12, 6, 1.5}}),
                           {.contract = 21,
                            .term = 3,
                            .year = 2024,
                            .month = 3,
                            .base = 400,
                            .days = 10,
                            .payOuts = {{"F03", 4.8, 2.4, 0.4}}}},
                          QString(),
                          QStringLiteral("PaySchools_ID = 0"),
                          {3, 2024, 0, QString(), 0, QStringLiteral("F03"), 0, 0, 1},
                          0,
                          "",
                          "510_per_employer.txt"},
                      ListGoldenCase{"SubsidisedContractsLineAndTotals512",
                                     512,
                                     {{.term = 3,
                                       .year = 2024,
                                       .month = 3,
                                       .base = 1000,
                                       .days = 25,
                                       .payOuts = {{"F01", 133.3, 66.7, 2}, {"F03", 10, 10}},
                                       .clientSupport = 5}},
                                     QString(),
                                     QStringLiteral("PaySchools_ID = 0"),
                                     {3, 2024, 0, QString(), 0},
                                     0,
                                     kSubsidised512,
                                     "512_subsidised.txt"}),
    [](const ::testing::TestParamInfo<ListGoldenCase> &info) {
        // The case name becomes the test name.
        return std::string(info.param.name);
    });

} // namespace

// --- The statements and insurance lists on the program's engine ------------------------------

namespace {

class ListPreviewTest : public RegisterPreviewTest {
protected:
    void StoreInsured()
    {
        // The subsidy and both links come before the pays, so the contract already carries them
        // when the lists run.
        db().ExecuteScript(QString::fromUtf8(kSubsidised512));
        Link(QStringLiteral("S01"), QStringLiteral("F01"));
        Link(QStringLiteral("S01"), QStringLiteral("F03"));
        // Contract 11 with a 40 % subsidy, employee support 5 and stored totals equal to its F01
        // parts; contract 21 without a subsidy.
        Store({.term = 3,
               .year = 2024,
               .month = 3,
               .base = 1000,
               .final = 780,
               .days = 25,
               .payIns = {{"S01", 1000}},
               .payOuts = {{"F01", 133.3, 66.7, 2}, {"F03", 10, 10, 1}},
               .clientSupport = 5,
               .masterIka = 133.3,
               .clientIka = 66.7});
        Store({.contract = 21,
               .term = 3,
               .year = 2024,
               .month = 3,
               .base = 640,
               .final = 520,
               .days = 14,
               .payIns = {{"S01", 640}},
               .payOuts = {{"F01", 85.31, 42.69}, {"F03", 6.4, 6.4, 0.6}},
               .masterIka = 85.31,
               .clientIka = 42.69});
    }
};

TEST_F(ListPreviewTest, StatementsAndListsPreviewOverTheirScripts)
{
    StoreInsured();
    const QString contracts =
        QString(kContractRows)
            .replace(QStringLiteral("IN (11, 12)"), QStringLiteral("IN (11, 21)"));
    const struct {
        int code;
        QString sql;
        QVariantList filters;
    } cases[] = {{505, contracts, {3, 2024, 3, 2024, 0, 1}},
                 {507, kEmployeeRows, {3, 2024, 0}},
                 {508, QString(), {3, 2024, 3, 2024}},
                 {509, contracts, {3, 2024, 3, 2024}},
                 {510, QString(), {3, 2024, 0, QString(), 0, QStringLiteral("F03"), 0, 0, 1}},
                 {512, QString(), {3, 2024, 0, QString(), 0}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // Cleared per code, so a message or window of the previous code cannot be taken for this
        // one's.
        host.messages.clear();
        host.windows.clear();
        report::frmReportPreview *preview = Preview(c.code, QStringLiteral("PaySchools_ID = 0"),
                                                    c.filters, RegisterDefinitionOf(c.code), c.sql);
        // Each list must open a preview with at least one page and no host message.
        ASSERT_TRUE(preview) << host.messages.join(u'\n').toStdString()
                             << answers.Transcript().toStdString();
        EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
        EXPECT_GE(preview->Pages().PageCount(), 1);
    }
}

TEST_F(ListPreviewTest, SubsidisedInsuranceListScreenshot)
{
    if (!fixtures::GrabsWanted())
        GTEST_SKIP() << "RAVELT_SCREENSHOT_DIR is not set";
    StoreInsured();
    report::frmReportPreview *preview =
        Preview(512, QStringLiteral("PaySchools_ID = 0"), {3, 2024, 0, QString(), 0},
                RegisterDefinitionOf(512), QString(),
                QStringLiteral("Κατάσταση Εισφορών ΙΚΑ με Επιδότηση"));
    ASSERT_TRUE(preview) << host.messages.join(u'\n').toStdString();
    preview->resize(1400, 900);
    if (!fixtures::GrabWindow(preview, QStringLiteral("insurance512_preview")))
        GTEST_SKIP();
}

} // namespace

// --- Page breaks -------------------------------------------------------------------------------

namespace {

// What a report prints, page breaks aside: its lines with their own columns and values, without
// the employee columns (repeated at the top of every page), the serial numbers and the headings.
QStringList PrintedLines(const RecordingEngine::Log &log)
{
    // The same employee columns as RegisterRows, here dropped from every band.
    static const QStringList employee = RecordingEngine::EmployeeColumns();
    QStringList lines;
    for (const SentRow &sent : log.rows) {
        // Page headings and the LB and LT bands are skipped, since their count changes with the
        // page size.
        if (sent.band.startsWith(QLatin1String("PH")) || sent.band == QLatin1String("LB") ||
            sent.band == QLatin1String("LT"))
            continue;
        QStringList cells;
        for (int i = 0; i < sent.columns.size(); ++i)
            if (!employee.contains(sent.columns[i], Qt::CaseInsensitive))
                cells << sent.columns[i] + QLatin1Char('=') + sent.values[i];
        // A D1 line left with no cells after the employee columns are dropped is skipped. Any
        // other band is kept even when it has no cells.
        if (!cells.isEmpty() || sent.band != QLatin1String("D1"))
            lines << sent.band + QLatin1Char(' ') + cells.join(QLatin1Char(' '));
    }
    return lines;
}

// A third employee, with a contract, no loans or hours, and a pay of the year before only: the
// last row of the selections below, left out of the reports of this year.
const char *const kThirdEmployee =
    "INSERT INTO TeachersMaster (Id, SurName, Name, TaxNo) VALUES (3, 'Γεωργίου', 'Γιώργος', "
    "'333333333');"
    "INSERT INTO TeachersCompanies (TeachersCompaniesId, TeachersCompaniesMasterId, "
    "TeachersCompaniesCompanyId) VALUES (30, 3, 1);"
    "INSERT INTO TeachersRelations (Id, MasterId, CompanyId, RelationId, PayWay, AverageAmnt, "
    "StartDate) VALUES (31, 3, 1, 1, 0, 0, '2023-09-01');";

// Loan movements for the three companies' rows 10, 20 and 30. Row 30 is given 100 and then repays
// 100.
const char *const kLoans =
    "INSERT INTO TeachersLoans (LoanTeachersCompaniesId, LoanDate, LoanDescription, LoanInAmnt, "
    "LoanOutAmnt) VALUES (10, '2024-01-05', 'Προκαταβολή', 300, 0.1), (10, '2024-02-05', "
    "'Επιστροφή', 0, 99.95), (10, '2024-03-05', 'Επιστροφή', 0, 50), (20, '2024-01-07', "
    "'Δάνειο', 500, 0), (20, '2024-02-07', 'Επιστροφή', 0, 100), (30, '2024-01-09', 'Δάνειο', "
    "100, 0), (30, '2024-02-09', 'Επιστροφή', 0, 100);";

// Every contract of the three employees, 31 included.
const QString kAllContracts =
    QString(kContractRows)
        .replace(QStringLiteral("IN (11, 12)"), QStringLiteral("IN (11, 12, 13, 21, 22, 23, 31)"));

// Three months of pays of two employees, with their contributions and tax; five lines of the
// first employee, so that a line per page of two or three rows ends a page with the totals.
std::vector<Pay> SpreadPays()
{
    std::vector<Pay> pays;
    // Each pay's clean, final, F01 parts and stored totals derive from its base. For example, base
    // 1001 gives clean 981, final 976, F01 100.1 and 50.05, with F03, F06 and F21 fixed.
    const auto add = [&](std::int64_t contract, int month, double base) {
        pays.push_back({.contract = contract,
                        .term = month,
                        .year = 2024,
                        .month = month,
                        .base = base,
                        .clean = base - 20,
                        .final = base - 25,
                        .days = 25,
                        .payIns = {{"S01", base}},
                        .payOuts = {{"F01", base / 10, base / 20},
                                    {"F03", 12, 6, 1},
                                    {"F06", 0, 4},
                                    {"F21", 0, 1}},
                        .hours = 10,
                        .masterIka = base / 10,
                        .clientIka = base / 20});
    };
    // Contract 11 gets bases 1001, 1002 and 1003 for January to March; contracts 12 and 21 get two
    // months each below.
    for (int month = 1; month <= 3; ++month)
        add(11, month, 1000 + month);
    add(12, 2, 390);
    add(12, 3, 400);
    add(21, 2, 700);
    add(21, 3, 710);
    // The third employee was paid the year before only.
    pays.push_back({.contract = 31,
                    .term = 3,
                    .year = 2023,
                    .month = 3,
                    .base = 500,
                    .final = 500,
                    .payIns = {{"S01", 500}},
                    .payOuts = {{"F06", 0, 2}}});
    return pays;
}

const QStringList kHours = {"11 2024-03-04 3 1/2",   "11 2024-03-05 3 1/2", "11 2024-03-06 3 1/2",
                            "11 2024-03-07 3 1/2",   "11 2024-03-08 3 1/2", "11 2024-03-11 3 1/2",
                            "11 2024-03-12 3 1/1.5", "11 2024-03-18 3 1/2", "12 2024-03-04 3 2/2",
                            "12 2024-03-05 3 2/3",   "21 2024-03-06 3 1/1", "21 2024-03-13 3 1/1"};

struct PageBreakCase {
    const char *name;
    int code;
    QString sql;
    QVariantList filters;
    // False for the loan, hours and tax-pay reports, which read their own selections instead of
    // stored pays.
    bool pays = true;
    const char *setup = "";
};

class PageBreakTest : public RegisterTest, public ::testing::WithParamInterface<PageBreakCase> {
protected:
    // Reruns the case's register with a fresh log and the given rows per page. pageRows is set
    // before the provider exists, so its engine uses it.
    QStringList Printed(int rowsPerPage)
    {
        const PageBreakCase &c = GetParam();
        log = {};
        pageRows = rowsPerPage;
        RegisterProvider provider(Context());
        Run(provider, c.code, QString(), c.filters, c.sql);
        return PrintedLines(log);
    }
};

// The same run on a page of two or three rows prints the lines and totals of a large page.
TEST_P(PageBreakTest, TinyPagesPrintWhatALargePagePrints)
{
    // The third employee is inserted for every case; the case's own setup and the pays follow.
    const PageBreakCase &c = GetParam();
    db().ExecuteScript(QString::fromUtf8(kThirdEmployee));
    if (*c.setup)
        db().ExecuteScript(QString::fromUtf8(c.setup));
    if (c.pays)
        for (const Pay &pay : SpreadPays())
            Store(pay);
    // A 1000-row page is the reference; pages of 2 and 3 rows must print the same lines in the
    // same order.
    const QStringList large = Printed(1000);
    ASSERT_FALSE(large.isEmpty()) << answers.Transcript().toStdString();
    for (const int rows : {2, 3}) {
        SCOPED_TRACE(rows);
        EXPECT_EQ(Printed(rows).join(u'\n').toStdString(), large.join(u'\n').toStdString())
            << answers.Transcript().toStdString();
    }
}

// The pays selection without departments, shared by the pay-based cases.
const QString kPays = kPaysSql.arg(QStringLiteral("PaySchools_ID = 0"));
const QVariantList kQuarter = {1, 2024, 3, 2024, 0, 0};
const QVariantList kMarch = {3, 2024, 0, QString(), 0, QString()};

INSTANTIATE_TEST_SUITE_P(
    Codes, PageBreakTest,
    ::testing::Values(
        PageBreakCase{"LoanTotals300", 300, generaltest::kLoansSql, {1, 9999999}, false, kLoans},
        PageBreakCase{"HoursPerContract401",
                      401,
                      generaltest::RowsSql(kHours),
                      {QStringLiteral(" "), QStringLiteral(" ")},
                      false},
        PageBreakCase{"WeeksAndWeekdays402", 402, generaltest::RowsSql(kHours), {3, 2024}, false},
        PageBreakCase{"PayrollRegister504", 504, kPays, kQuarter},
        PageBreakCase{"Statement505", 505, kAllContracts, kQuarter},
        PageBreakCase{"StatementLines506", 506, kPays, kMarch},
        PageBreakCase{"PayableList507", 507, kEmployeeRows, {3, 2024, 0}},
        PageBreakCase{"InsuranceList508", 508, kPays, kQuarter},
        PageBreakCase{"InsuranceList509", 509, kAllContracts, {1, 2024, 3, 2024}},
        PageBreakCase{"FundListPerEmployee510",
                      510,
                      kPays,
                      {1, 2024, 0, QString(), 0, QStringLiteral("F03"), 3, 2024, 1}},
        PageBreakCase{"FundListPerEmployer510",
                      510,
                      kPays,
                      {1, 2024, 0, QString(), 0, QStringLiteral("F03"), 3, 2024, 0}},
        PageBreakCase{"InsuranceList512", 512, kPays, kMarch},
        PageBreakCase{"AnnualReturn514", 514, generaltest::kTaxPaysSql, {2024}},
        PageBreakCase{"MonthlyStatement524",
                      524,
                      generaltest::kTaxPaysSql,
                      {2024, QString(), QString(), QString(), 0, QString(), 3}}),
    [](const ::testing::TestParamInfo<PageBreakCase> &info) {
        return std::string(info.param.name);
    });

} // namespace
