// The statements that run once per pay, line or employee find their rows through an index that
// leads with the employee, the contract or the pay, on a database made by the creation routine,
// with the statistics of its creation and with fresh ones: none reads a whole table or walks the
// company's contracts or a month's pays, and none finds a contract's or an employee's month
// through every pay they ever had.

#include "pay/engine/stored_pay_readers.h"
#include "pay/engine/tests/synthetic_company.h"
#include "pay/window/batch_run.h"
#include "pay/window/pay_store.h"
#include "testing/data_folder_fixture.h"
#include "testing/query_plan.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>

namespace {

// A statement by a fragment of its text, and the index it must use (one of them, where two lead
// with the same column).
struct PlannedStatement {
    const char *fragment;
    const char *index;
};

const PlannedStatement kPlanned[] = {
    // The batch's walk: an employee's contracts, the stored pays of a contract.
    {"TeachersRelations.RelationId WHERE MasterId = ? AND CompanyId = ?",
     "ix_TeachersRelations_Employee_Company"},
    {"SELECT 1 FROM TeachersPay WHERE PayTeacherRelationId = ? AND PayTermId = ? AND PayYear = ? "
     "AND PaySchools_ID = 0 LIMIT 1",
     "ix_TeachersPay_Contract_Period"},
    {"WHERE PayTeacherRelationId = ? AND PaySchools_ID = 0 AND PayTermId IN (16, 33, 34)",
     "ix_TeachersPay_Contract_Period"},
    {"SELECT PayId FROM TeachersPay WHERE PayTeacherRelationId = ? AND PayTermId = ? AND "
     "PayYear = ? AND PayMonth = ? AND PaySchools_ID = ?",
     "ix_TeachersPay_Contract_Period"},
    {"SELECT PayHours, PayLoanAmnt, PayIkaDays FROM TeachersPay WHERE PayTeacherRelationId = ?",
     "ix_TeachersPay_Contract_Period"},
    {"FROM TeachersPay LEFT JOIN Schools ON Schools.ID = TeachersPay.PaySchools_ID WHERE "
     "PayTeacherRelationId = ?",
     "ix_TeachersPay_Contract_Period"},
    {"PayAbsentEndDate FROM TeachersPay WHERE PayTeacherRelationId = ?",
     "ix_TeachersPay_Contract_Period"},
    {"FROM TeachersRelationsSchools INNER JOIN Schools ON TeachersRelationsSchools.Schools_ID = "
     "Schools.ID WHERE TeachersRelations_ID = ?",
     "ix_TeachersRelationsSchools_TeachersRelations_Id|ix_TeachersRelationsSchools_Contract_"
     "School"},
    // The pay save: what it stores over, and the repayments already stored for the contract's
    // month.
    {"SELECT PayId, PayIsSendToAPD, PayIsSendToFMY, PayIsSendToBNK, PaySchools_ID FROM "
     "TeachersPay WHERE PayTeacherRelationId = ? AND PayTermId = ? AND PayYear = ? ORDER BY PayId",
     "ix_TeachersPay_Contract_Period"},
    {"SELECT MAX(PayAA) FROM TeachersPay WHERE PayMasterId = ?", "ix_TeachersPay_Employee_Period"},
    {"SELECT PayId, PaySchools_ID, PayLoanAmnt FROM TeachersPay WHERE PayTeacherRelationId = ?",
     "ix_TeachersPay_Contract_Period"},
    {"IFNULL(LoanInAmnt, 0) FROM TeachersLoans INDEXED BY", "ix_TeachersLoans_LoanPayId"},
    // The readers of stored pays.
    {"FROM TeachersPayIn WHERE TeachersPay_PayID = ? ORDER BY ID",
     "ix_TeachersPayIn_TeachersPay_PayID"},
    {"FROM TeachersPayOut WHERE TeachersPay_PayID = ? ORDER BY ID",
     "ix_TeachersPayOut_TeachersPay_PayID|ix_TeachersPayOut_Pay_Rule"},
    {"FROM TeachersPayOut WHERE TeachersPay_PayID = ? AND RelationsPayOut_ID = ?",
     "ix_TeachersPayOut_Pay_Rule"},
};

// Tables whose rows grow with the company and its months: never read whole.
const std::set<QString> kGrowingTables = {
    QStringLiteral("TeachersMaster"),
    QStringLiteral("TeachersCompanies"),
    QStringLiteral("TeachersRelations"),
    QStringLiteral("TeachersRelationsPayIn"),
    QStringLiteral("TeachersRelationsSchools"),
    QStringLiteral("TeachersWorkingHours"),
    QStringLiteral("TeachersPay"),
    QStringLiteral("TeachersPayIn"),
    QStringLiteral("TeachersPayOut"),
    QStringLiteral("TeachersPayDates"),
    QStringLiteral("TeachersLoans"),
    QStringLiteral("TeachersPayHours"),
    QStringLiteral("TeachersRest"),
};

// A statement that finds one contract's or one employee's month of pays (an equality on the
// month), and the searches that find it by the whole period, not by the contract or employee
// alone.
const QRegularExpression kFindsAMonth(
    QStringLiteral("FROM TeachersPay\\b.*(PayTeacherRelationId|PayMasterId).*PayMonth = \\?"));
const QStringList kMonthSearches = {
    QStringLiteral("(PayTeacherRelationId=? AND PayTermId=? AND PayYear=? AND PayMonth=?)"),
    QStringLiteral("(PayMasterId=? AND PayTermId=? AND PayYear=? AND PayMonth=?"),
};

// How the planner's statistics stand when the month is run: as the creation left them, or
// taken just before it.
enum class Statistics { AsCreated, Fresh };

// Indexes that walk a company's contracts or a period's pays.
const std::set<QString> kWideIndexes = {
    QStringLiteral("ix_TeachersPay_Period"),
    QStringLiteral("ix_TeachersRelations_CompanyId"),
    QStringLiteral("ix_TeachersCompanies_CompanyId"),
};

int Collect(unsigned, void *context, void *, void *text)
{
    const QString sql = QString::fromUtf8(static_cast<const char *>(text)).simplified();
    if (!sql.startsWith(QLatin1String("--")))
        static_cast<std::set<QString> *>(context)->insert(sql);
    return 0;
}

bool HasPlan(const QString &sql)
{
    return sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) ||
           sql.startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive) ||
           sql.startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive) ||
           (sql.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive) &&
            sql.contains(QLatin1String("SELECT"), Qt::CaseInsensitive));
}

// The month's statements run on a database whose statistics stand as `statistics` says, and
// the plan of each on it.
struct PlannedMonth {
    explicit PlannedMonth(Statistics statistics) : statistics(statistics) {}

    Statistics statistics;
    fixtures::DataFolder folder;
    std::set<QString> statements;

    QStringList Plan(const QString &sql) { return fixtures::QueryPlan(folder.db(), sql); }
};

// A month's batch of a small school whose employees owe loans lent before it, with a department
// pay and a repayment, and the stored pays read back as the reports and files read them; every
// statement they ran. Fresh statistics are taken after the loans: most rows of the ledger then
// carry no pay.
void RunAMonth(PlannedMonth &month)
{
    db::Database &database = month.folder.db();
    synthetic::SyntheticCompany school(database, {10, 2024, 2024});
    school.StoreMonthlyPays(5);
    std::vector<std::int64_t> masters;
    for (const synthetic::Contract &contract : school.contracts)
        masters.push_back(contract.master);
    database.Execute(QStringLiteral("INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, "
                                    "TeachersCompaniesCompanyId) SELECT MasterId, CompanyId FROM "
                                    "TeachersRelations"));
    database.Execute(QStringLiteral("INSERT INTO TeachersLoans (LoanTeachersCompaniesId, "
                                    "LoanDate, LoanDescription, LoanInAmnt, LoanOutAmnt) SELECT "
                                    "TeachersCompaniesId, '2024-01-15', 'Δάνειο', 100, 0 FROM "
                                    "TeachersCompanies"));
    if (month.statistics == Statistics::Fresh)
        database.Execute(QStringLiteral("ANALYZE"));

    sqlite3_trace_v2(database.handle(), SQLITE_TRACE_STMT, &Collect, &month.statements);
    paywindow::BatchOptions options;
    options.payTermName = QStringLiteral("Ιούνιος");
    const paywindow::BatchResult result =
        paywindow::RunPayBatch(database, school.MonthContext(6), masters, nullptr, options);
    EXPECT_EQ(result.stored, int(masters.size()));

    // The department statements of a company that keeps departments.
    database.Execute(QStringLiteral("INSERT INTO Schools (Companies_ID, SchoolDescription) "
                                    "VALUES (?, 'Τμήμα Α')"),
                     {static_cast<long long>(school.company)});
    const std::int64_t contract = school.contracts.front().id;
    const paywindow::PayPeriod period{6, 2024, 6};
    paywindow::ContractDepartments(database, contract, school.company, 6);
    paywindow::StoredColumnPay(database, contract, period, 1);
    paywindow::OtherColumnPays(database, contract, period, 1);
    paywindow::StoredDepartments(database, contract, period, school.company);
    paywindow::StoredTotalPays(database, contract, period);
    paywindow::RepaymentAdjustment(database, contract, period, 1, 2);
    pay::PayState state;
    paywindow::FindEarlierLeave(database, contract, {16, 2024, 6}, state);
    const std::vector<std::int64_t> pays = paywindow::PeriodPayIds(database, contract, period);
    EXPECT_FALSE(pays.empty());
    for (const std::int64_t pay : pays) {
        pay::LoadPayInsOfPay(database, pay);
        pay::LoadPayOutsOfPay(database, pay);
        pay::HasDeductionAmounts(database, school.types.front(), QStringLiteral("#F01"), pay);
    }
    sqlite3_trace_v2(database.handle(), 0, nullptr, nullptr);
}

class QueryPlans : public ::testing::TestWithParam<Statistics> {
protected:
    void SetUp() override { RunAMonth(month); }

    PlannedMonth month{GetParam()};
};

TEST_P(QueryPlans, PerPayStatementsUseTheirIndex)
{
    for (const PlannedStatement &planned : kPlanned) {
        const QString fragment = QString::fromUtf8(planned.fragment);
        SCOPED_TRACE(planned.fragment);
        const auto found = std::find_if(month.statements.begin(), month.statements.end(),
                                        [&](const QString &sql) { return sql.contains(fragment); });
        ASSERT_NE(found, month.statements.end()) << "the run no longer runs this statement";
        const QStringList plan = month.Plan(*found);
        const QRegularExpression uses(QStringLiteral("USING (COVERING )?INDEX (%1)\\b")
                                          .arg(QString::fromUtf8(planned.index)));
        EXPECT_TRUE(plan.join(QLatin1Char('\n')).contains(uses))
            << plan.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_P(QueryPlans, AContractsMonthIsFoundThroughItsPeriod)
{
    int found = 0;
    for (const QString &sql : month.statements) {
        if (!sql.contains(kFindsAMonth))
            continue;
        SCOPED_TRACE(sql.toStdString());
        ++found;
        const QString plan = month.Plan(sql).join(QLatin1Char('\n'));
        EXPECT_TRUE(std::any_of(kMonthSearches.begin(), kMonthSearches.end(),
                                [&](const QString &search) { return plan.contains(search); }))
            << plan.toStdString();
    }
    EXPECT_GE(found, 5) << "the run no longer finds a contract's month";
}

TEST_P(QueryPlans, NoStatementOfTheMonthReadsAGrowingTableWhole)
{
    const QRegularExpression scan(QStringLiteral("^SCAN (\\w+)"));
    const QRegularExpression index(QStringLiteral("INDEX (\\w+)"));
    for (const QString &sql : month.statements) {
        if (!HasPlan(sql))
            continue;
        SCOPED_TRACE(sql.toStdString());
        for (const QString &step : month.Plan(sql)) {
            const QRegularExpressionMatch scanned = scan.match(step);
            EXPECT_FALSE(scanned.hasMatch() && kGrowingTables.count(scanned.captured(1)))
                << step.toStdString();
            const QRegularExpressionMatch used = index.match(step);
            EXPECT_FALSE(used.hasMatch() && kWideIndexes.count(used.captured(1)))
                << step.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Statistics, QueryPlans,
                         ::testing::Values(Statistics::AsCreated, Statistics::Fresh),
                         [](const ::testing::TestParamInfo<Statistics> &info) {
                             return info.param == Statistics::Fresh ? "Fresh" : "AsCreated";
                         });

} // namespace
