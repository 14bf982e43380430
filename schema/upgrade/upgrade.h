#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace schema {

// Marker of a database made from the shipped base schema, and of a current one.
inline const QString kBaseMarker = QStringLiteral("A");
inline const QString kCurrentMarker = QStringLiteral("0039");

// A text for the user: the shell shows it in a message box.
struct UpgradeMessage {
    enum class Icon { Critical, Warning, Information };
    Icon icon = Icon::Critical;
    QString title;
    QString text;
};

struct UpgradeOptions {
    // Folder of the read-only files that ship with the program (tempDB.db, RPTsReports.db).
    QString programFolder;
    // Folder of the main database and of RPTs.db; empty means the folder of the open file.
    QString databaseFolder;
    // Version of the running program, for the version-mismatch text ("1.04").
    QString programVersion;
    // Stop before the step that starts at this marker (test databases at earlier markers).
    QString stopAt;
};

class StepContext;

// One step of the chain: it runs when the marker holds `fromMarker` (or the older spelling
// `legacyFrom`) and commits `toMarker` together with its own work.
struct UpgradeStep {
    QString fromMarker;
    QString toMarker;
    QString name;
    std::function<void(StepContext &)> run;
    QString legacyFrom = {};
};

// What a step sees: the database, the settings row, the side databases, and a place for the
// notices it has to show while the chain goes on.
class StepContext {
public:
    StepContext(db::Database &database, const UpgradeOptions &options, std::int64_t systemId);
    ~StepContext();
    StepContext(const StepContext &) = delete;
    StepContext &operator=(const StepContext &) = delete;

    db::Database &db;
    const UpgradeOptions &options;
    const std::int64_t systemId;
    std::vector<UpgradeMessage> notices;

    QString TempDbPath() const;
    QString ReportMastersPath() const;
    QString ReportsPath() const;

    // Attaches a side database for the rest of the step, so that its writes share the step's
    // transaction; the chain detaches it once the transaction has ended. Returns the alias.
    QString AttachSide(const QString &path, const QString &alias);
    void DetachAll();

private:
    QStringList attached_;
};

enum class UpgradeStatus {
    Current,       // the marker is current; nothing (more) to do
    Stopped,       // stopped at UpgradeOptions::stopAt
    UnknownMarker, // the marker belongs to no step: the login is refused
    StepFailed,    // a step failed and was rolled back: the program ends
};

struct UpgradeResult {
    UpgradeStatus status = UpgradeStatus::Current;
    QString marker;                      // the marker when the chain ended
    QStringList stepsRun;                // names of the committed steps, in order
    QString failedStep;                  // name of the failed step
    UpgradeMessage message;              // the box for UnknownMarker and StepFailed
    std::vector<UpgradeMessage> notices; // boxes of the steps that went on after a report
    bool heldElsewhere = false; // failed on another workstation's hold: nothing of it is stored
    bool ok() const { return status == UpgradeStatus::Current || status == UpgradeStatus::Stopped; }
};

// The steps in the order of the chain, from kBaseMarker to kCurrentMarker.
const std::vector<UpgradeStep> &UpgradeSteps();

// Brings the database to kCurrentMarker, each step with its marker in one transaction.
UpgradeResult UpgradeDatabase(db::Database &database, const UpgradeOptions &options);
UpgradeResult UpgradeDatabase(db::Database &database, const UpgradeOptions &options,
                              const std::vector<UpgradeStep> &steps);

// Runs the chain up to (not including) the step that starts at `marker`.
UpgradeResult RunStepsUntil(db::Database &database, const QString &marker,
                            const UpgradeOptions &options);

// The marker of the settings row ("" when it has no value); throws when there is no row.
QString ReadMarker(db::Database &database);

// The box texts of the chain.
UpgradeMessage VersionMismatchMessage(const QString &dbAppVersion, const QString &programVersion,
                                      const QString &errorLine);
UpgradeMessage GeneralFailureMessage(const QString &errorLine);

} // namespace schema
