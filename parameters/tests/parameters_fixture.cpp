#include "parameters_fixture.h"

#include "pay/engine/scale_lookups.h"
#include "platform/locale/regional.h"
#include "shell/regional_window.h"

namespace paramtest {

void SessionTest::SetUp()
{
    for (const auto &[name, value] : shell::GreekRegionalValues())
        ASSERT_TRUE(regional::SetInternationalValue(name, value));
    regional::Reload();
    shell::ReadLocaleSettings(context);
    shell::SetDatabaseFolder(context, data.databaseFolder());
    context.AppDatabase = db::Database::Open(data.databasePath());
    context.AppTitle = QStringLiteral("TarvinoPro");
    db().Execute(QStringLiteral("INSERT INTO Companies (Id, Company, TaxNo, CompanyType) "
                                "VALUES (1, 'Άλφα Φροντιστήριο', '094014201', 1)"));
    db().Execute(QStringLiteral("UPDATE Stations SET Used = -1 WHERE Code = 1"));
    context.CurrentCompanyId = 1;
    context.CurrentCompanyName = QStringLiteral("Άλφα Φροντιστήριο");
    context.CurrentPayTermId = 3;
    context.CurrentPayTermName = QStringLiteral("Μάρτιος");
    context.WorkDate = QDate(2025, 3, 31);
    context.CurrentUserId = 1;
    context.StationCode = 1;
    context.StationId = 1;
    shell::InitNumberList(context);
    shell::InitSalaryGradeList(context);
}

std::int64_t SessionTest::AddEmployee(const QString &step, const QString &category,
                                      const QString &familyStatus, int children)
{
    db().Execute(QStringLiteral("INSERT INTO TeachersMaster (SurName, MKlim, MKlimUnified, "
                                "MKlimUnifiedTwo, MKlimCategory, FamilyStatus, Children) "
                                "VALUES ('Παπαδόπουλος', ?, ?, ?, ?, ?, ?)"),
                 {step, step, step, category, familyStatus, children});
    return db().LastInsertId();
}

double SessionTest::EngineAmount(std::int64_t employee, int table, const QDate &date)
{
    pay::EngineContext engine;
    engine.CurrentCompanyId = context.CurrentCompanyId;
    engine.WorkDate = date;
    return pay::SalaryScaleAmount(db(), engine, employee, table);
}

} // namespace paramtest
