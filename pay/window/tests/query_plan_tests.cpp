// The statements that run once per pay, line or employee find their rows through an index that
// leads with the employee, the contract or the pay, on a database made by the creation routine:
// none reads a whole table or walks the company's contracts or a month's pays.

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

// A contract's pays in PayId order, where the period is not whole.
constexpr const char *kContractPays =
    "ix_TeachersPay_PayTeacherRelationId|ix_TeachersPay_Contract_Period";

const PlannedStatement kPlanned[] = {
    // The batch's walk: an employee's contracts, the stored pays of a contract.
    {"TeachersRelations.RelationId WHERE MasterId = ? AND CompanyId = ?",
     "ix_TeachersRelations_Employee_Company"},
    {"SELECT 1 FROM TeachersPay WHERE PayTeacherRelationId = ? AND PayTermId = ? AND PayYear = ? "
     "AND PaySchools_ID = 0 LIMIT 1",
     "ix_TeachersPay_Contract_Period"},
    {"WHERE PayTeacherRelationId = ? AND PaySchools_ID = 0 AND PayTermId IN (16, 33, 34)",
     kContractPays},
    {"SELECT PayId FROM TeachersPay WHERE PayTeacherRelationId = ? AND PayTermId = ? AND "
     "PayYear = ? AND PayMonth = ? AND PaySchools_ID = ?",
     "ix_TeachersPay_Contract_Period"},
    {"SELECT PayHours, PayLoanAmnt, PayIkaDays FROM TeachersPay WHERE PayTeacherRelationId = ?",
     "ix_TeachersPay_Contract_Period"},
    {"FROM TeachersPay LEFT JOIN Schools ON Schools.ID = TeachersPay.PaySchools_ID WHERE "
     "PayTeacherRelationId = ?",
     "ix_TeachersPay_Contract_Period"},
    {"PayAbsentEndDate FROM TeachersPay WHERE PayTeacherRelationId = ?", kContractPays},
    {"FROM TeachersRelationsSchools INNER JOIN Schools ON TeachersRelationsSchools.Schools_ID = "
     "Schools.ID WHERE TeachersRelations_ID = ?",
     "ix_TeachersRelationsSchools_TeachersRelations_Id|ix_TeachersRelationsSchools_Contract_"
     "School"},
    // The pay save.
    {"SELECT MAX(PayAA) FROM TeachersPay WHERE PayMasterId = ?", "ix_TeachersPay_Employee_Period"},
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

QStringList Plan(db::Database &database, const QString &sql)
{
    return fixtures::QueryPlan(database, sql);
}

bool HasPlan(const QString &sql)
{
    return sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) ||
           sql.startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive) ||
           sql.startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive) ||
           (sql.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive) &&
            sql.contains(QLatin1String("SELECT"), Qt::CaseInsensitive));
}

class QueryPlans : public ::testing::Test {
protected:
    // A month's batch of a small school, with a department pay and a repayment, and the stored
    // pays read back as the reports and files read them; every statement they ran.
    std::set<QString> StatementsOfAMonth()
    {
        synthetic::SyntheticCompany school(folder.db(), {10, 2024, 2024});
        school.StoreMonthlyPays(5);
        std::vector<std::int64_t> masters;
        for (const synthetic::Contract &contract : school.contracts)
            masters.push_back(contract.master);

        std::set<QString> statements;
        sqlite3_trace_v2(folder.db().handle(), SQLITE_TRACE_STMT, &Collect, &statements);
        paywindow::BatchOptions options;
        options.payTermName = QStringLiteral("Ιούνιος");
        const paywindow::BatchResult result =
            paywindow::RunPayBatch(folder.db(), school.MonthContext(6), masters, nullptr, options);
        EXPECT_EQ(result.stored, int(masters.size()));

        // The department statements of a company that keeps departments.
        folder.db().Execute(QStringLiteral("INSERT INTO Schools (Companies_ID, SchoolDescription) "
                                           "VALUES (?, 'Τμήμα Α')"),
                            {static_cast<long long>(school.company)});
        const std::int64_t contract = school.contracts.front().id;
        const paywindow::PayPeriod period{6, 2024, 6};
        paywindow::ContractDepartments(folder.db(), contract, school.company, 6);
        paywindow::StoredColumnPay(folder.db(), contract, period, 1);
        paywindow::OtherColumnPays(folder.db(), contract, period, 1);
        paywindow::StoredDepartments(folder.db(), contract, period, school.company);
        paywindow::StoredTotalPays(folder.db(), contract, period);
        pay::PayState state;
        paywindow::FindEarlierLeave(folder.db(), contract, {16, 2024, 6}, state);
        const std::vector<std::int64_t> pays =
            paywindow::PeriodPayIds(folder.db(), contract, period);
        EXPECT_FALSE(pays.empty());
        for (const std::int64_t pay : pays) {
            pay::LoadPayInsOfPay(folder.db(), pay);
            pay::LoadPayOutsOfPay(folder.db(), pay);
            pay::HasDeductionAmounts(folder.db(), school.types.front(), QStringLiteral("#F01"),
                                     pay);
        }
        sqlite3_trace_v2(folder.db().handle(), 0, nullptr, nullptr);
        return statements;
    }

    fixtures::DataFolder folder;
};

TEST_F(QueryPlans, PerPayStatementsUseTheirIndex)
{
    const std::set<QString> statements = StatementsOfAMonth();
    for (const PlannedStatement &planned : kPlanned) {
        const QString fragment = QString::fromUtf8(planned.fragment);
        SCOPED_TRACE(planned.fragment);
        const auto found = std::find_if(statements.begin(), statements.end(),
                                        [&](const QString &sql) { return sql.contains(fragment); });
        ASSERT_NE(found, statements.end()) << "the run no longer runs this statement";
        const QStringList plan = Plan(folder.db(), *found);
        const QRegularExpression uses(QStringLiteral("USING (COVERING )?INDEX (%1)\\b")
                                          .arg(QString::fromUtf8(planned.index)));
        EXPECT_TRUE(plan.join(QLatin1Char('\n')).contains(uses))
            << plan.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(QueryPlans, NoStatementOfTheMonthReadsAGrowingTableWhole)
{
    const QRegularExpression scan(QStringLiteral("^SCAN (\\w+)"));
    const QRegularExpression index(QStringLiteral("INDEX (\\w+)"));
    for (const QString &sql : StatementsOfAMonth()) {
        if (!HasPlan(sql))
            continue;
        SCOPED_TRACE(sql.toStdString());
        for (const QString &step : Plan(folder.db(), sql)) {
            const QRegularExpressionMatch scanned = scan.match(step);
            EXPECT_FALSE(scanned.hasMatch() && kGrowingTables.count(scanned.captured(1)))
                << step.toStdString();
            const QRegularExpressionMatch used = index.match(step);
            EXPECT_FALSE(used.hasMatch() && kWideIndexes.count(used.captured(1)))
                << step.toStdString();
        }
    }
}

} // namespace
