// The day-hours statements run once per hourly pay find a contract's month through an index led
// by the contract and the period (or the date), on a database made by the creation routine: their
// plans never walk the contract's other months. The month is computed twice, the second time
// over its stored rows.

#include "pay/engine/tests/synthetic_company.h"
#include "testing/data_folder_fixture.h"
#include "testing/query_plan.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>

namespace {

struct DayHoursStatement {
    const char *fragment;
    const char *search; // the index and the keys it is searched by
};

const DayHoursStatement kStatements[] = {
    {"DELETE FROM TeachersPayHours WHERE TeacherRelationId = ? AND PayMonth = ? AND PayYear = ?",
     "ix_TeachersPayHours_Contract_Period (TeacherRelationId=? AND PayYear=? AND PayMonth=?)"},
    {"FROM TeachersPayHours WHERE TeacherRelationId = ? AND PayMonth = ? AND PayYear = ?",
     "ix_TeachersPayHours_Contract_Period (TeacherRelationId=? AND PayYear=? AND PayMonth=?)"},
    {"FROM TeachersPayHours WHERE TeacherRelationId = ? AND PayDate >= ? AND PayDate < ?",
     "ux_TeachersPayHours (TeacherRelationId=? AND PayDate>? AND PayDate<?)"},
    // A month computed again: its stored rows compared with the ones it would write.
    {"SELECT count(*) FROM TeachersPayHours WHERE TeacherRelationId = ? AND PayYear = ? AND "
     "PayMonth = ?",
     "ix_TeachersPayHours_Contract_Period (TeacherRelationId=? AND PayYear=? AND PayMonth=?)"},
    {"SELECT count(*) FROM TeachersPayHours WHERE TeacherRelationId = ? AND PayDate >= ?",
     "ux_TeachersPayHours (TeacherRelationId=? AND PayDate>? AND PayDate<?)"},
    {"SELECT 1 FROM TeachersPayHours WHERE TeacherRelationId=? AND PayChangeByUser=? AND "
     "PayDate=?",
     "ux_TeachersPayHours (TeacherRelationId=? AND PayDate=?)"},
};

int CollectStatement(unsigned, void *context, void *, void *text)
{
    static_cast<std::set<QString> *>(context)->insert(
        QString::fromUtf8(static_cast<const char *>(text)).simplified());
    return 0;
}

// The plan's steps as one text; the statement's parameters stay unbound.
QString PlanOf(db::Database &database, const QString &sql)
{
    return fixtures::QueryPlan(database, sql).join(QLatin1Char('\n'));
}

TEST(DayHoursPlans, AContractsMonthIsFoundByItsPeriodNotItsHistory)
{
    fixtures::DataFolder folder;
    synthetic::SyntheticCompany school(folder.db(), {10, 2024, 2024});
    school.StoreMonthlyPays(4);
    std::set<QString> statements;
    sqlite3_trace_v2(folder.db().handle(), SQLITE_TRACE_STMT, &CollectStatement, &statements);
    school.StoreMonthlyPays(5);
    school.StoreMonthlyPays(5);
    sqlite3_trace_v2(folder.db().handle(), 0, nullptr, nullptr);

    for (const DayHoursStatement &planned : kStatements) {
        SCOPED_TRACE(planned.fragment);
        const QString fragment = QString::fromUtf8(planned.fragment);
        const auto found = std::find_if(statements.begin(), statements.end(),
                                        [&](const QString &sql) { return sql.contains(fragment); });
        ASSERT_NE(found, statements.end()) << "the month no longer runs this statement";
        const QString plan = PlanOf(folder.db(), *found);
        const QRegularExpression search(
            QStringLiteral("SEARCH TeachersPayHours USING (COVERING )?INDEX ") +
            QRegularExpression::escape(QString::fromUtf8(planned.search)));
        EXPECT_TRUE(plan.contains(search)) << plan.toStdString();
    }
}

} // namespace
