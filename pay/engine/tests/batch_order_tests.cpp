#include "fixture_rows.h"
#include "pay/engine/compute_pay.h"
#include "pay/engine/pay_terms.h"
#include "synthetic_company.h"
#include "testing/data_folder_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

// A batch computes each contract's pay as if it were the only one: the order in which the
// contracts come gives the same pays.
namespace {

using fixturerows::Id;

struct StoredFigures {
    double ikaDays = 0;
    double hours = 0;
    double gross = 0;
    double payable = 0;
    std::vector<std::pair<QString, double>> lines;
};

// A company with its first four months paid, in which one hourly contract takes its insurance
// days from its pays instead of its timetable: its month comes from the timetable only when the
// computation asks for it.
struct PaidCompany {
    PaidCompany()
    {
        for (const synthetic::Contract &contract : company.contracts) {
            if (contract.way != synthetic::Way::Hourly)
                continue;
            hourly = contract.id;
        }
        folder.db().Execute(QStringLiteral("UPDATE TeachersRelations SET GetDaysFromTimetable = 0 "
                                           "WHERE Id = ?"),
                            {Id(hourly)});
        for (int month = 1; month <= 4; ++month)
            company.StoreMonthlyPays(month);
    }

    // The pays of the term as a batch computes them, contract by contract in the given order.
    std::map<std::int64_t, StoredFigures> Batch(const pay::EngineContext &context, bool reversed)
    {
        std::vector<synthetic::Contract> order = company.contracts;
        if (reversed)
            std::reverse(order.begin(), order.end());
        std::map<std::int64_t, StoredFigures> pays;
        pay::PayState state;
        state.PayBatchMode = true;
        for (const synthetic::Contract &contract : order) {
            pay::PayEngine engine(folder.db(), context, state);
            EXPECT_TRUE(pay::ComputePay(engine, contract.id).ok()) << contract.id;
            StoredFigures &pay = pays[contract.id];
            pay.ikaDays = state.PayIkaDays;
            pay.hours = state.PayWeeklyHours;
            pay.gross = state.PayTotalBaseAmnt;
            pay.payable = state.PayFinalAmnt;
            for (int row = 0; row <= state.PayInLastRow; ++row)
                pay.lines.emplace_back(state.PayInGridLines[std::size_t(row)].Code,
                                       state.PayInGridLines[std::size_t(row)].Amount);
        }
        return pays;
    }

    fixtures::DataFolder folder;
    synthetic::SyntheticCompany company{folder.db(), synthetic::Shape{10, 2024, 7}};
    std::int64_t hourly = 0;
};

struct BatchTermCase {
    const char *name;
    QDate workDate;
    int term;
};

class BatchOrderTest : public ::testing::TestWithParam<BatchTermCase> {};

TEST_P(BatchOrderTest, GivesTheSamePaysInEitherOrder)
{
    const BatchTermCase &c = GetParam();
    // Each order in a company of its own: a computation may store the hours it generates.
    PaidCompany forward;
    PaidCompany backward;
    ASSERT_NE(forward.hourly, 0);
    const std::map<std::int64_t, StoredFigures> first =
        forward.Batch(forward.company.Context(c.workDate, c.term), false);
    const std::map<std::int64_t, StoredFigures> second =
        backward.Batch(backward.company.Context(c.workDate, c.term), true);

    ASSERT_EQ(first.size(), second.size());
    for (const auto &[contract, pay] : first) {
        SCOPED_TRACE(testing::Message() << "contract " << contract);
        const StoredFigures &other = second.at(contract);
        EXPECT_DOUBLE_EQ(pay.ikaDays, other.ikaDays);
        EXPECT_DOUBLE_EQ(pay.hours, other.hours);
        EXPECT_DOUBLE_EQ(pay.gross, other.gross);
        EXPECT_DOUBLE_EQ(pay.payable, other.payable);
        EXPECT_EQ(pay.lines, other.lines);
    }
    // The hourly contract's month came from its timetable, in both orders.
    if (c.term <= pay::terms::kDecember) {
        for (PaidCompany *company : {&forward, &backward})
            EXPECT_GT(company->folder.db()
                          .Scalar(QStringLiteral("SELECT count(*) FROM TeachersPayHours WHERE "
                                                 "TeacherRelationId = ? AND PayMonth = ?"),
                                  {Id(company->hourly), c.workDate.month()})
                          .toInt(),
                      0);
    }
}

INSTANTIATE_TEST_SUITE_P(Terms, BatchOrderTest,
                         ::testing::Values(BatchTermCase{"May", {2024, 5, 31}, 5},
                                           BatchTermCase{"Easter", {2024, 4, 20}, 13}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
