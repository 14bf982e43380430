/*
 * Sets up the shared session for the parameter tests and offers two helpers: one adds an employee,
 * and one asks the pay engine for a scale amount.
 */
#include "parameters_fixture.h"

#include "pay/engine/scale_lookups.h"

namespace paramtest {

void SessionTest::SetUp()
{
    MdiTest::SetUp();
    // The number and salary-grade lists are filled after the base set-up, because they need its
    // session context.
    shell::InitNumberList(context);
    shell::InitSalaryGradeList(context);
}

std::int64_t SessionTest::AddEmployee(const QString &step, const QString &category,
                                      const QString &familyStatus, int children)
{
    // The same step goes into all three scale-generation columns, so one employee can be looked up
    // in any of them.
    db().Execute(QStringLiteral("INSERT INTO TeachersMaster (SurName, MKlim, MKlimUnified, "
                                "MKlimUnifiedTwo, MKlimCategory, FamilyStatus, Children) "
                                "VALUES ('Παπαδόπουλος', ?, ?, ?, ?, ?, ?)"),
                 {step, step, step, category, familyStatus, children});
    return db().LastInsertId();
}

double SessionTest::EngineAmount(std::int64_t employee, int table, const QDate &date)
{
    // Only the company and the work date are set for the engine; every other field keeps its
    // default.
    pay::EngineContext engine;
    engine.CurrentCompanyId = context.CurrentCompanyId;
    engine.WorkDate = date;
    return pay::SalaryScaleAmount(db(), engine, employee, table);
}

} // namespace paramtest
