/*
 * Helpers of RepairsTest that add rows to the fixture's new database and read single values back.
 * Each Add method runs one INSERT through Insert and returns that row's id, so a test builds its
 * rows in order: AddPerson and AddCompany give the ids that AddLink and AddContract take. Paused
 * and Enabled read back the flag a repair may change. FailOn makes later statements on a table
 * fail.
 */
#include "repairs_fixture.h"

std::int64_t RepairsTest::AddCompany()
{
    return Insert(QStringLiteral("INSERT INTO Companies (Company) VALUES ('Φροντιστήριο')"));
}

std::int64_t RepairsTest::AddPerson()
{
    return Insert(QStringLiteral("INSERT INTO TeachersMaster (SurName, Name) "
                                 "VALUES ('Παπαδοπούλου', 'Ελένη')"));
}

std::int64_t RepairsTest::AddLink(std::int64_t person, std::int64_t company, int paused)
{
    return Insert(QStringLiteral("INSERT INTO TeachersCompanies (TeachersCompaniesMasterId, "
                                 "TeachersCompaniesCompanyId, TeachersCompaniesPaused) "
                                 "VALUES (?, ?, ?)"),
                  {qint64(person), qint64(company), paused});
}

std::int64_t RepairsTest::AddRelation()
{
    // The title is numbered from the current row count: with two relations already there, the new
    // one is titled with 3.
    const std::int64_t count = Count(QStringLiteral("Relations"));
    return Insert(QStringLiteral("INSERT INTO Relations (Relation) VALUES (?)"),
                  {QStringLiteral("ΙΚΑ - Σύμβαση %1").arg(count + 1)});
}

std::int64_t RepairsTest::AddContract(std::int64_t person, std::int64_t company, int enabled,
                                      const std::optional<QString> &endDate)
{
    // Each contract gets a relation row of its own.
    const std::int64_t relation = AddRelation();
    // The start date is always 400 days before today; an empty endDate binds a default db::Value
    // in place of a date.
    return Insert(QStringLiteral("INSERT INTO TeachersRelations (MasterId, CompanyId, RelationId, "
                                 "StartDate, EndDate, EnabledRelation) VALUES (?, ?, ?, ?, ?, ?)"),
                  {qint64(person), qint64(company), qint64(relation), Day(-400),
                   endDate ? db::Value(*endDate) : db::Value(), enabled});
}

int RepairsTest::Paused(std::int64_t link)
{
    return int(Scalar(QStringLiteral("SELECT TeachersCompaniesPaused FROM TeachersCompanies "
                                     "WHERE TeachersCompaniesId = ?"),
                      {qint64(link)})
                   .toInt());
}

int RepairsTest::Enabled(std::int64_t contract)
{
    return int(Scalar(QStringLiteral("SELECT EnabledRelation FROM TeachersRelations WHERE Id = ?"),
                      {qint64(contract)})
                   .toInt());
}

QString RepairsTest::FailOn(const QString &event, const QString &table, const QString &when)
{
    // The counter is shared by every test of the process, so each trigger gets a new name: fail_1,
    // fail_2 and so on.
    static int serial = 0;
    const QString name = QStringLiteral("fail_%1").arg(++serial);
    // An empty `when` adds no WHEN clause, so the trigger fires on every matching statement.
    const QString condition = when.isEmpty() ? QString() : QStringLiteral(" WHEN ") + when;
    // For example, event UPDATE and table TeachersCompanies give BEFORE UPDATE ON
    // main.TeachersCompanies. TEMP keeps the trigger with this connection only, and RAISE(ABORT)
    // makes the statement fail.
    database.Execute(QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE %2 ON main.%3%4 BEGIN "
                                    "SELECT RAISE(ABORT, 'Η εγγραφή είναι κλειδωμένη'); END")
                         .arg(name, event, table, condition));
    return name;
}
