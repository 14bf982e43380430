/*
 * Brings a database's schema forward one step at a time. Each pass reads the marker in the first
 * System row, finds the step that starts at that marker, and runs it. The marker UPDATE is
 * committed with the step's own work in one transaction, and passes continue until the marker
 * equals kCurrentMarker. The static step table chains each row's to-marker to the next row's
 * from-marker, and one row also accepts an older spelling. StepContext hands a step the database,
 * the options, the row id, the side-file paths and attachments, which are detached after the
 * transaction ends. Failures come back as an UpgradeResult that carries a message box and says
 * whether another workstation's hold caused them.
 */
#include "schema/upgrade/upgrade.h"

#include "schema/tables/files.h"
#include "schema/upgrade/steps.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

namespace schema {

using namespace upgrade_detail;

namespace {

// Error numbers shown in the box for failures that the database itself does not number.
constexpr int kNoCurrentRecord = 3021;
// AttachSide throws with this code when a side file is absent. ReadSettingsRow uses
// kNoCurrentRecord when System has no row.
constexpr int kFileNotFound = 3024;

// The settings row: every reader takes the first one.
struct SettingsRow {
    // Passed to each step as systemId and used in the WHERE of the marker UPDATE, so the marker
    // lands on the same row it was read from.
    std::int64_t id = 0;
    // The CheckVersion value, matched against each step's fromMarker and legacyFrom and against
    // kCurrentMarker.
    QString marker;
};

// Takes the row with the lowest Id. An empty table throws db::Error of kind NotFound, which
// UpgradeDatabase reports as StepFailed without a failedStep.
SettingsRow ReadSettingsRow(db::Database &database)
{
    db::Recordset rs =
        database.Query(QStringLiteral("SELECT Id, CheckVersion FROM System ORDER BY Id LIMIT 1"));
    if (rs.Eof())
        throw db::Error(db::Error::Kind::NotFound, kNoCurrentRecord,
                        QStringLiteral("No current record."));
    return {rs.Field(0).toInt(), rs.Field(1).toString()};
}

// Linear search returning the first matching row. Marker "0010" matches the 0009→0011 row through
// its legacyFrom. The isEmpty test stops the default-empty legacyFrom of every other row from
// matching an empty marker. nullptr means the marker belongs to no row.
const UpgradeStep *FindStep(const std::vector<UpgradeStep> &steps, const QString &marker)
{
    for (const UpgradeStep &step : steps) {
        if (step.fromMarker == marker || (!step.legacyFrom.isEmpty() && step.legacyFrom == marker))
            return &step;
    }
    return nullptr;
}

// Reads AppVersion from the same first row, trimmed. A db::Error here gives an empty string, so
// building a failure box does not throw on a database that is already failing.
QString DbAppVersion(db::Database &database)
{
    try {
        return database.Scalar(QStringLiteral("SELECT AppVersion FROM System ORDER BY Id LIMIT 1"))
            .toString()
            .trimmed();
    } catch (const db::Error &) {
        return {};
    }
}

// For example, code 3024 gives "Κωδικός Λάθους: 3024 - Could not find file '…'.". Exceptions that
// are not db::Error come through with code 0.
QString ErrorLine(int code, const QString &description)
{
    return QStringLiteral("Κωδικός Λάθους: ") + QString::number(code) + QStringLiteral(" - ") +
           description;
}

// True only for a db::Error of kind Busy; any other kind or exception type gives false.
bool HeldElsewhere(const std::exception &error)
{
    const auto *dbError = dynamic_cast<const db::Error *>(&error);
    return dbError && dbError->kind() == db::Error::Kind::Busy;
}

// A DuplicateColumn error is shown as a version mismatch, with the database's AppVersion and the
// error line appended. Every other db::Error gets the general box. Foreign exceptions show their
// what() text under code 0.
UpgradeMessage FailureMessage(db::Database &database, const UpgradeOptions &options,
                              const std::exception &error)
{
    if (const auto *dbError = dynamic_cast<const db::Error *>(&error)) {
        const QString line = ErrorLine(dbError->code(), dbError->message());
        if (dbError->kind() == db::Error::Kind::DuplicateColumn)
            return VersionMismatchMessage(DbAppVersion(database), options.programVersion, line);
        return GeneralFailureMessage(line);
    }
    return GeneralFailureMessage(ErrorLine(0, QString::fromUtf8(error.what())));
}

} // namespace

StepContext::StepContext(db::Database &database, const UpgradeOptions &upgradeOptions,
                         std::int64_t settingsId)
    : db(database), options(upgradeOptions), systemId(settingsId)
{
}

// Runs when a pass leaves through continue. The transaction lives inside the try block and has
// ended by then. Calling it after an explicit DetachAll does nothing, since the list is already
// empty.
StepContext::~StepContext()
{
    DetachAll();
}

QString StepContext::TempDbPath() const
{
    return QDir(options.programFolder).filePath(files::kTempDb);
}

QString StepContext::ReportMastersPath() const
{
    return QDir(options.programFolder).filePath(files::kMasterReportDefinitions);
}

QString StepContext::ReportsPath() const
{
    // An empty databaseFolder falls back to the folder of the open database file, so the report
    // file is looked for beside it.
    const QString folder = options.databaseFolder.isEmpty() ? QFileInfo(db.path()).absolutePath()
                                                            : options.databaseFolder;
    return QDir(folder).filePath(files::kReportDefinitions);
}

// A repeated alias returns at once without checking the path. A second call with another file
// under the same alias keeps the first file attached.
QString StepContext::AttachSide(const QString &path, const QString &alias)
{
    if (attached_.contains(alias))
        return alias;
    // ATTACH would create a missing file empty and fail later, far from the cause.
    if (!QFileInfo::exists(path))
        throw db::Error(db::Error::Kind::NotFound, kFileNotFound,
                        QStringLiteral("Could not find file '%1'.").arg(path));
    // The alias is recorded only after Attach succeeds, so a failed attach is never detached
    // later.
    db.Attach(path, alias);
    attached_ << alias;
    return alias;
}

void StepContext::DetachAll()
{
    // Only after the step's transaction has ended: SQLite refuses to detach a file that an open
    // transaction has used.
    while (!attached_.isEmpty()) {
        // Taking from the end detaches in reverse attach order. The list empties even when Detach
        // throws, so the loop always ends.
        const QString alias = attached_.takeLast();
        try {
            db.Detach(alias);
        } catch (const db::Error &) {
            // The file stays attached until the connection closes; a later step that attaches
            // it again reports that failure itself.
        }
    }
}

// One row of the step table: the step starts at `from` and leaves `to`.
#define STEP(from, to, step)                                                                       \
    {                                                                                              \
        QStringLiteral(from), QStringLiteral(to), QStringLiteral(#step), step                      \
    }

// Built once on first call as a function-local static. STEP stringizes the function name into
// UpgradeStep::name, which is what stepsRun and failedStep report. Rows such as "^9+" and "0022+"
// are intermediate markers between two numbered states.
const std::vector<UpgradeStep> &UpgradeSteps()
{
    static const std::vector<UpgradeStep> steps = {
        STEP("A", "B", UpgradeStep_A_A),
        STEP("B", "C", UpgradeStep_B_B),
        STEP("C", "D", UpgradeStep_C_C),
        STEP("D", "E", UpgradeStep_D_D),
        STEP("E", "F", UpgradeStep_E_E),
        STEP("F", "G", UpgradeStep_F_F),
        STEP("G", "H", UpgradeStep_G_G),
        STEP("H", "I", UpgradeStep_H_H),
        STEP("I", "J", UpgradeStep_I_I),
        STEP("J", "K", UpgradeStep_J_J),
        STEP("K", "L", UpgradeStep_K_K),
        STEP("L", "M", UpgradeStep_L_L),
        STEP("M", "N", UpgradeStep_M_M),
        STEP("N", "O", UpgradeStep_N_N),
        STEP("O", "P", UpgradeStep_O_O),
        STEP("P", "Q", UpgradeStep_P_P),
        STEP("Q", "R", UpgradeStep_Q_Q),
        STEP("R", "S", UpgradeStep_R_R),
        STEP("S", "T", UpgradeStep_S_S),
        STEP("T", "U", UpgradeStep_T_T),
        STEP("U", "V", UpgradeStep_U_U),
        STEP("V", "W", UpgradeStep_V_V),
        STEP("W", "X", UpgradeStep_W_W),
        STEP("X", "Y", UpgradeStep_X_X),
        STEP("Y", "Z", UpgradeStep_Y_Y),
        STEP("Z", "^1", UpgradeStep_Z_Z),
        STEP("^1", "^2", UpgradeStep_Caret1_Caret1),
        STEP("^2", "^3", UpgradeStep_Caret2_Caret2),
        STEP("^3", "^4", UpgradeStep_Caret3_Caret3),
        STEP("^4", "^5", UpgradeStep_Caret4_Caret4),
        STEP("^5", "^6", UpgradeStep_Caret5_Caret5),
        STEP("^6", "^7", UpgradeStep_Caret6_Caret6),
        STEP("^7", "^8", UpgradeStep_Caret7_Caret7),
        STEP("^8", "^9", UpgradeStep_Caret8_Caret8),
        STEP("^9", "^9+", UpgradeStep_Caret9_Caret9),
        STEP("^9+", "aa", UpgradeStep_Caret9_aa),
        STEP("aa", "ab", UpgradeStep_aa_ab),
        STEP("ab", "ac", UpgradeStep_ab_ac),
        STEP("ac", "ad", UpgradeStep_ac_ad),
        STEP("ad", "ae", UpgradeStep_ad_ae),
        STEP("ae", "af", UpgradeStep_ae_af),
        STEP("af", "ag", UpgradeStep_af_ag),
        STEP("ag", "ah", UpgradeStep_ag_ah),
        STEP("ah", "ai", UpgradeStep_ah_ai),
        STEP("ai", "aj", UpgradeStep_ai_aj),
        STEP("aj", "ak", UpgradeStep_aj_ak),
        STEP("ak", "al", UpgradeStep_al_al),
        STEP("al", "am", UpgradeStep_am_am),
        STEP("am", "an", UpgradeStep_am_an),
        STEP("an", "ao", UpgradeStep_an_ao),
        STEP("ao", "ap", UpgradeStep_ao_ap),
        STEP("ap", "aq", UpgradeStep_ap_aq),
        STEP("aq", "ar", UpgradeStep_aq_ar),
        STEP("ar", "as", UpgradeStep_ar_as),
        STEP("as", "at", UpgradeStep_as_at),
        STEP("at", "au", UpgradeStep_at_au),
        STEP("au", "av", UpgradeStep_au_av),
        STEP("av", "aw", UpgradeStep_av_aw),
        STEP("aw", "ax", UpgradeStep_aw_ax),
        STEP("ax", "ay", UpgradeStep_ax_ay),
        STEP("ay", "az", UpgradeStep_ay_az),
        STEP("az", "ba", UpgradeStep_az_ba),
        STEP("ba", "bb", UpgradeStep_ba_bb),
        STEP("bb", "bc", UpgradeStep_bb_bc),
        STEP("bc", "bd", UpgradeStep_bc_bd),
        STEP("bd", "be", UpgradeStep_bd_be),
        STEP("be", "bf", UpgradeStep_be_bf),
        STEP("bf", "bg", UpgradeStep_bf_bg),
        STEP("bg", "bh", UpgradeStep_bg_bh),
        STEP("bh", "bi", UpgradeStep_bh_bi),
        STEP("bi", "bj", UpgradeStep_bi_bj),
        STEP("bj", "bk", UpgradeStep_bj_bk),
        STEP("bk", "bl", UpgradeStep_bk_bl),
        STEP("bl", "bm", UpgradeStep_bl_bm),
        STEP("bm", "bn", UpgradeStep_bm_bn),
        STEP("bn", "bo", UpgradeStep_bn_bo),
        STEP("bo", "bp", UpgradeStep_bo_bp),
        STEP("bp", "bq", UpgradeStep_bp_bq),
        STEP("bq", "br", UpgradeStep_bq_br),
        STEP("br", "bs", UpgradeStep_br_bs),
        STEP("bs", "bt", UpgradeStep_bs_bt),
        STEP("bt", "bu", UpgradeStep_bt_bu),
        STEP("bu", "bv", UpgradeStep_bu_bv),
        STEP("bv", "bw", UpgradeStep_bv_bw),
        STEP("bw", "0001", UpgradeStep_bw_0001),
        STEP("0001", "0002", UpgradeStep_0001_0002),
        STEP("0002", "0003", UpgradeStep_0002_0003),
        STEP("0003", "0004", UpgradeStep_0003_0004),
        STEP("0004", "0005", UpgradeStep_0004_0005),
        STEP("0005", "0006", UpgradeStep_0005_0006),
        STEP("0006", "0007", UpgradeStep_0006_0007),
        STEP("0007", "0008", UpgradeStep_0007_0008),
        STEP("0008", "0009", UpgradeStep_0008_0009),
        // An older spelling of "0009" for the same state.
        {QStringLiteral("0009"), QStringLiteral("0011"), QStringLiteral("UpgradeStep_0010_0011"),
         UpgradeStep_0010_0011, QStringLiteral("0010")},
        STEP("0011", "0012", UpgradeStep_0011_0012),
        STEP("0012", "0013", UpgradeStep_0012_0013),
        STEP("0013", "0014", UpgradeStep_0013_0014),
        STEP("0014", "0015", UpgradeStep_0014_0015),
        STEP("0015", "0016", UpgradeStep_0015_0016),
        STEP("0016", "0017", UpgradeStep_0016_0017),
        STEP("0017", "0018", UpgradeStep_0017_0018),
        STEP("0018", "0019", UpgradeStep_0018_0019),
        STEP("0019", "0020", UpgradeStep_0019_0020),
        STEP("0020", "0021", UpgradeStep_0020_0021),
        STEP("0021", "0022", UpgradeStep_0021_0022),
        STEP("0022", "0022+", UpgradeStep_0022_0022),
        STEP("0022+", "0023", UpgradeStep_0022_0023),
        STEP("0023", "0024", UpgradeStep_0023_0024),
        STEP("0024", "0025", UpgradeStep_0024_0025),
        STEP("0025", "0026", UpgradeStep_0025_0026),
        STEP("0026", "0027", UpgradeStep_0026_0027),
        STEP("0027", "0028", UpgradeStep_0027_0028),
        STEP("0028", "0029", UpgradeStep_0028_0029),
        STEP("0029", "0030", UpgradeStep_0029_0030),
        STEP("0030", "0031", UpgradeStep_0030_0031),
        STEP("0031", "0032", UpgradeStep_0031_0032),
        STEP("0032", "0033", UpgradeStep_0032_0033),
        STEP("0033", "0034", UpgradeStep_0033_0034),
        STEP("0034", "0035", UpgradeStep_0034_0035),
        STEP("0035", "0036", UpgradeStep_0035_0036),
        STEP("0036", "0037", UpgradeStep_0036_0037),
        STEP("0037", "0038", UpgradeStep_0037_0038),
        STEP("0038", "0039", UpgradeStep_0038_0039),
    };
#undef STEP
    // Rows run in chain order only because each toMarker is the next fromMarker. FindStep relies
    // on markers, not on row positions.
    return steps;
}

// Throws exactly as ReadSettingsRow does when System has no row.
QString ReadMarker(db::Database &database)
{
    return ReadSettingsRow(database).marker;
}

// The error line follows a blank line only when given; UnknownMarker passes none. An unreadable
// AppVersion leaves "(v.)" with nothing inside.
UpgradeMessage VersionMismatchMessage(const QString &dbAppVersion, const QString &programVersion,
                                      const QString &errorLine)
{
    QString text = QStringLiteral("Προσοχή!\n\nΥπάρχει ασυμφωνία Έκδοσης μεταξύ της Βάσης "
                                  "Δεδομένων (v.") +
                   dbAppVersion + QStringLiteral(") και της Εφαρμογής (v.") + programVersion +
                   QStringLiteral(")\n\nΠαρακαλώ εγκαταστήστε μία αναβάθμιση του TarvinoPro με "
                                  "έκδοση ") +
                   dbAppVersion + QStringLiteral(" και πάνω!");
    if (!errorLine.isEmpty())
        text += QStringLiteral("\n\n") + errorLine;
    return {UpgradeMessage::Icon::Critical, QStringLiteral("Έλεγχος Έκδοσης"), text};
}

// Always a Critical box; the error line ends the text.
UpgradeMessage GeneralFailureMessage(const QString &errorLine)
{
    return {UpgradeMessage::Icon::Critical, QStringLiteral("Έλεγχος Έκδοσης"),
            QStringLiteral("Προσοχή!\n\nΣημειώθηκε σφάλμα στα αρχεία του συστήματος!\n\n"
                           "Σημειώστε τον κωδικό λάθους και επικοινωνήστε με τον Korvane!\n\n"
                           "Όνομα Αρχείου: New Application\n\n") +
                errorLine};
}

UpgradeResult UpgradeDatabase(db::Database &database, const UpgradeOptions &options)
{
    // Runs the shipped table. The three-argument overload takes any table, for example a shorter
    // one in tests.
    return UpgradeDatabase(database, options, UpgradeSteps());
}

UpgradeResult UpgradeDatabase(db::Database &database, const UpgradeOptions &options,
                              const std::vector<UpgradeStep> &steps)
{
    UpgradeResult result;
    // Each pass commits one step; a chain never runs longer than its table.
    for (std::size_t pass = 0; pass <= steps.size(); ++pass) {
        SettingsRow row;
        try {
            // A failure to read the row at all is reported like a step failure, with failedStep
            // left empty.
            row = ReadSettingsRow(database);
        } catch (const std::exception &error) {
            result.status = UpgradeStatus::StepFailed;
            result.message = FailureMessage(database, options, error);
            result.heldElsewhere = HeldElsewhere(error);
            return result;
        }
        // Updated each pass, so the result holds the marker at which the chain ended.
        result.marker = row.marker;
        if (row.marker == kCurrentMarker) {
            // A new file, or one whose indexes just changed: the planner learns them now.
            if (!result.stepsRun.isEmpty())
                database.UpdateStatistics();
            return result;
        }
        const UpgradeStep *step = FindStep(steps, row.marker);
        if (!step) {
            result.status = UpgradeStatus::UnknownMarker;
            result.message =
                VersionMismatchMessage(DbAppVersion(database), options.programVersion, {});
            return result;
        }
        // Compared with fromMarker only, before any transaction opens, so a stopped run writes
        // nothing. A stopAt that matches no row's fromMarker lets the chain run to the current
        // marker.
        if (!options.stopAt.isEmpty() && step->fromMarker == options.stopAt) {
            result.status = UpgradeStatus::Stopped;
            return result;
        }

        // A fresh context on each pass keeps notices and attachments to one step.
        StepContext context(database, options, row.id);
        try {
            // The transaction object lives only inside this try block. It has ended before either
            // DetachAll below runs, as DetachAll requires.
            db::Transaction transaction(database);
            // Another workstation may have run this step while we waited for the lock.
            if (ReadMarker(database) != row.marker)
                continue;
            // The step's work and the new marker are committed together. A throw from either skips
            // Commit and lands in the catch.
            step->run(context);
            database.Execute(QStringLiteral("UPDATE System SET CheckVersion = ? WHERE Id = ?"),
                             {step->toMarker, row.id});
            transaction.Commit();
        } catch (const std::exception &error) {
            // A failed step's notices are dropped with its context; only the failure box reaches
            // the result.
            context.DetachAll();
            result.status = UpgradeStatus::StepFailed;
            result.failedStep = step->name;
            result.message = FailureMessage(database, options, error);
            result.heldElsewhere = HeldElsewhere(error);
            // Reports the marker the failed step started from.
            result.marker = row.marker;
            return result;
        }
        // Detached before the next pass, so the next step can attach the same alias again.
        context.DetachAll();
        result.stepsRun << step->name;
        // Only committed steps contribute notices, in step order.
        for (UpgradeMessage &notice : context.notices)
            result.notices.push_back(std::move(notice));
    }
    // Reached only when the passes run out without the marker becoming current. Examples are a
    // table whose last toMarker is not kCurrentMarker, or one whose markers loop.
    result.status = UpgradeStatus::StepFailed;
    result.message = GeneralFailureMessage(
        ErrorLine(0, QStringLiteral("The upgrade chain does not end at %1.").arg(kCurrentMarker)));
    return result;
}

UpgradeResult RunStepsUntil(db::Database &database, const QString &marker,
                            const UpgradeOptions &options)
{
    // A copy, so the caller's options keep their own stopAt.
    UpgradeOptions stopping = options;
    stopping.stopAt = marker;
    // Stopped means the chain reached `marker`. Current means the database was already past it or
    // the marker was never met.
    return UpgradeDatabase(database, stopping);
}

} // namespace schema
