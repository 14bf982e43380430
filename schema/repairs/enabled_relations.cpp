/*
 * Disables contracts that ended before today, then walks every person against every company and
 * sets each existing person-company link paused or active by whether an enabled, unended contract
 * joins them. All steps share one StepFailures, so each failed statement is shown with its step
 * number and turns the result false. A busy error is rethrown by Report and leaves the function. A
 * failed read of persons or companies ends the run, since the walk needs both lists; a later
 * failure skips only that pair.
 */
#include "schema/repairs/enabled_relations.h"

#include "schema/repairs/step_failures.h"

#include <QDate>
#include <vector>

namespace schema {

namespace {

using repairs_detail::StepFailures;

// Step numbers shown in the error box.
constexpr int kCloseExpired = 102;
constexpr int kReadPersons = 106;
constexpr int kReadCompanies = 112;
constexpr int kReadContracts = 118;
constexpr int kSetPaused = 124;
constexpr int kSetActive = 128;

// Collects the first column of every row in query order; no rows gives an empty vector, and a
// query error reaches the caller's handler.
std::vector<db::Value> FirstColumn(db::Database &database, const QString &sql)
{
    std::vector<db::Value> ids;
    for (db::Recordset rs = database.Query(sql); !rs.Eof(); rs.MoveNext())
        ids.push_back(rs.Field(0));
    return ids;
}

} // namespace

bool CheckAndFixEnabledRelations(db::Database &database, RepairReporter &reporter)
{
    StepFailures failures(reporter, "CheckAndFixEnabledRelations");
    // Read once, so that a run that passes midnight judges every contract by the same day.
    const QString today = QDate::currentDate().toString(Qt::ISODate);

    try {
        database.Execute(QStringLiteral("UPDATE TeachersRelations SET EnabledRelation = 0 "
                                        "WHERE EndDate < ? AND EndDate IS NOT NULL"),
                         {today});
    } catch (const db::Error &e) {
        failures.Report(e, kCloseExpired);
    }

    std::vector<db::Value> persons;
    try {
        persons =
            FirstColumn(database, QStringLiteral("SELECT TeachersMaster.Id FROM TeachersMaster"));
    } catch (const db::Error &e) {
        failures.Report(e, kReadPersons);
        return false;
    }
    // With no persons there is nothing to walk, but the result still carries a failure of the
    // closing step.
    if (persons.empty())
        return !failures.any();

    std::vector<db::Value> companies;
    try {
        companies = FirstColumn(database, QStringLiteral("SELECT Id FROM Companies"));
    } catch (const db::Error &e) {
        failures.Report(e, kReadCompanies);
        return false;
    }

    for (const db::Value &person : persons) {
        for (const db::Value &company : companies) {
            bool current = false;
            try {
                // Any row found makes `current` true: a contract ending today counts, and one that
                // ended yesterday does not.
                current = !database
                               .Scalar(QStringLiteral(
                                           "SELECT 1 FROM TeachersRelations WHERE CompanyId = ? "
                                           "AND EnabledRelation <> 0 AND MasterId = ? "
                                           "AND (EndDate >= ? OR EndDate IS NULL) LIMIT 1"),
                                       {company, person, today})
                               .isNull();
            } catch (const db::Error &e) {
                // Without an answer the link keeps its flag; writing one would guess.
                failures.Report(e, kReadContracts);
                continue;
            }
            try {
                // Only an existing link row changes; a pair with no TeachersCompanies row is left
                // without one.
                database.Execute(QStringLiteral("UPDATE TeachersCompanies "
                                                "SET TeachersCompaniesPaused = ? "
                                                "WHERE TeachersCompaniesCompanyId = ? "
                                                "AND TeachersCompaniesMasterId = ?"),
                                 {current ? db::kNo : db::kYes, company, person});
            } catch (const db::Error &e) {
                // The step number tells which flag was being written, for example kSetPaused for a
                // pair with no current contract.
                failures.Report(e, current ? kSetActive : kSetPaused);
            }
        }
    }
    return !failures.any();
}

} // namespace schema
