#pragma once

// Building blocks shared by the upgrade steps. Table and column names come only from the steps'
// own code; every value travels as a bound parameter.

#include "platform/db/database.h"
#include "schema/repairs/repair_reporter.h"
#include "schema/upgrade/step_rows.h"
#include "schema/upgrade/upgrade.h"

#include <QString>
#include <vector>

namespace schema::upgrade_detail {

// Tables the steps change.
inline const QString kTeachersRelations = QStringLiteral("TeachersRelations");
inline const QString kTeachersMaster = QStringLiteral("TeachersMaster");
inline const QString kTeachersPay = QStringLiteral("TeachersPay");
inline const QString kCompanies = QStringLiteral("Companies");
inline const QString kSystem = QStringLiteral("System");
inline const QString kMKlim = QStringLiteral("MKlim");
inline const QString kRelationsPayOut = QStringLiteral("RelationsPayOut");

// Column definitions as the table catalogue writes them.
inline const QString kText = QStringLiteral("TEXT");
inline const QString kInteger = QStringLiteral("INTEGER");
inline const QString kReal = QStringLiteral("REAL");
inline const QString kIntegerZero = QStringLiteral("INTEGER DEFAULT 0");
inline const QString kRealZero = QStringLiteral("REAL DEFAULT 0");
inline const QString kNoFlag = QStringLiteral("INTEGER NOT NULL DEFAULT 0");   // yes/no, no
inline const QString kYesFlag = QStringLiteral("INTEGER NOT NULL DEFAULT -1"); // yes/no, yes

// The stored form of a text copied from a side table: trimmed, without apostrophes and without
// CR LF pairs; no value or an empty text becomes one blank (what the literal builder stores).
QString StoredText(const db::Value &value);

// Adds the column with its definition ("INTEGER NOT NULL DEFAULT 0") when the table lacks it;
// true when it was added.
bool AddColumn(db::Database &db, const QString &table, const QString &column,
               const QString &definition);

// Adds the column and, when it was added, gives every existing row `value`.
void AddColumnWithDefault(db::Database &db, const QString &table, const QString &column,
                          const QString &definition, const db::Value &value);

// Drops the column; fails when the table lacks it.
void DropColumn(db::Database &db, const QString &table, const QString &column);

// Gives a column a new definition and keeps its values, through a spare column "tempfield".
void RetypeColumn(db::Database &db, const QString &table, const QString &column,
                  const QString &definition);

// True when `table` has a row meeting `condition` (a fixed text with `?` for the values).
bool RecordExists(db::Database &db, const QString &table, const QString &condition,
                  const db::Params &params);

// Inserts a coverage-package row; a row without a start date leaves DateFrom empty.
void InsertKpk(db::Database &db, const KpkRow &row);

struct PayInItem {
    const char *code;
    const char *description;
    const char *shortDescription;
};
// Inserts the earnings item unless an item with its code exists.
void InsertPayInItem(db::Database &db, const PayInItem &item);

// The yes/no columns IKA, FMY and MaxAmntIKA are given as 1 and 0 and stored as -1 and 0.
struct PayOutItem {
    const char *code;
    const char *description;
    const char *shortDescription;
    int ika;
    int fmy;
    double initialMasterPrc;
    double initialClientPrc;
    int maxAmntIKA;
};
// Inserts the deduction item unless an item with its code exists.
void InsertPayOutItem(db::Database &db, const PayOutItem &item);

struct PayTermRow {
    int id;
    const char *payTerm;
    int payTermMonth;
    double payTermPrc;
    const char *payTermShort;
};
void InsertPayTerm(db::Database &db, const PayTermRow &term);

struct ScriptRow {
    int scriptMenu;
    int scriptNo;
    int scriptOrderNo;
    const char *scriptTitle;
};
// Adds a report of the system (object "Teachers") to the report catalogue.
void InsertScript(db::Database &db, const ScriptRow &script);

// Links every rule of one kind ("In" earnings, "Out" deductions) that is linked to some pay term
// and whose item exists (only the item `onlyCode` when given) to each of `payTerms`, in that
// order, unless the link exists.
void LinkRules(db::Database &db, const QString &kind, const std::vector<int> &payTerms,
               const QString &onlyCode);

// Links to `payTerm` every earnings and deduction rule that is linked to some term and whose
// item exists, unless it is linked to `payTerm` already.
void LinkRulesToPayTerm(db::Database &db, int payTerm);

// Sets one column of the settings row.
void SetSystemValue(StepContext &ctx, const QString &column, const db::Value &value);

// Copies a report definition from the master file into the report definitions, when the
// master has it.
void CopyReportDefinition(StepContext &ctx, const QString &reportKey);

// Opens the code-list source read-only; throws when it is missing.
db::Database OpenTempDb(const StepContext &ctx);

// Keeps what a routine called by a step reports, for the shell to show after the chain.
class NoticeReporter : public RepairReporter {
public:
    explicit NoticeReporter(StepContext &ctx) : ctx_(ctx) {}
    void Message(Icon icon, const QString &title, const QString &text) override;
    // No routine of the chain asks; a question would have no one to answer it.
    bool Question(const QString &, const QString &) override { return false; }

private:
    StepContext &ctx_;
};

// Runs a fixed statement of a step.
inline void Run(db::Database &db, const char *sql, const db::Params &params = {})
{
    db.Execute(QString::fromUtf8(sql), params);
}

} // namespace schema::upgrade_detail
