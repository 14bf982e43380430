#include "schema/upgrade/upgrade.h"

#include "schema/upgrade/steps.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

namespace schema {

using namespace upgrade_detail;

namespace {

// Error numbers shown in the box for failures that the database itself does not number.
constexpr int kNoCurrentRecord = 3021;
constexpr int kFileNotFound = 3024;

// The settings row: every reader takes the first one.
struct SettingsRow {
    std::int64_t id = 0;
    QString marker;
};

SettingsRow ReadSettingsRow(db::Database &database)
{
    db::Recordset rs =
        database.Query(QStringLiteral("SELECT Id, CheckVersion FROM System ORDER BY Id LIMIT 1"));
    if (rs.Eof())
        throw db::Error(db::Error::Kind::NotFound, kNoCurrentRecord,
                        QStringLiteral("No current record."));
    return {rs.Field(0).toInt(), rs.Field(1).toString()};
}

const UpgradeStep *FindStep(const std::vector<UpgradeStep> &steps, const QString &marker)
{
    for (const UpgradeStep &step : steps) {
        if (step.fromMarker == marker || (!step.legacyFrom.isEmpty() && step.legacyFrom == marker))
            return &step;
    }
    return nullptr;
}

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

QString ErrorLine(int code, const QString &description)
{
    return QStringLiteral("Κωδικός Λάθους: ") + QString::number(code) + QStringLiteral(" - ") +
           description;
}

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

StepContext::~StepContext()
{
    DetachAll();
}

QString StepContext::TempDbPath() const
{
    return QDir(options.dataFolder).filePath(QStringLiteral("tempDB.db"));
}

QString StepContext::ReportMastersPath() const
{
    return QDir(options.dataFolder).filePath(QStringLiteral("RPTsReports.db"));
}

QString StepContext::ReportsPath() const
{
    const QString folder = options.databaseFolder.isEmpty()
                               ? QFileInfo(db.path()).absolutePath()
                               : options.databaseFolder;
    return QDir(folder).filePath(QStringLiteral("RPTs.db"));
}

QString StepContext::AttachSide(const QString &path, const QString &alias)
{
    if (attached_.contains(alias))
        return alias;
    // ATTACH would create a missing file empty and fail later, far from the cause.
    if (!QFileInfo::exists(path))
        throw db::Error(db::Error::Kind::NotFound, kFileNotFound,
                        QStringLiteral("Could not find file '%1'.").arg(path));
    db.Attach(path, alias);
    attached_ << alias;
    return alias;
}

void StepContext::DetachAll()
{
    // Only after the step's transaction has ended: SQLite refuses to detach a file that an open
    // transaction has used.
    while (!attached_.isEmpty()) {
        const QString alias = attached_.takeLast();
        try {
            db.Detach(alias);
        } catch (const db::Error &) {
            // The connection keeps the file until it closes; a later attach gets a fresh alias
            // check and reports its own failure.
        }
    }
}

const std::vector<UpgradeStep> &UpgradeSteps()
{
    static const std::vector<UpgradeStep> steps = {
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("UpgradeStep_A_A"), UpgradeStep_A_A},
        {QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("UpgradeStep_B_B"), UpgradeStep_B_B},
        {QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("UpgradeStep_C_C"), UpgradeStep_C_C},
        {QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("UpgradeStep_D_D"), UpgradeStep_D_D},
        {QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("UpgradeStep_E_E"), UpgradeStep_E_E},
        {QStringLiteral("F"), QStringLiteral("G"), QStringLiteral("UpgradeStep_F_F"), UpgradeStep_F_F},
        {QStringLiteral("G"), QStringLiteral("H"), QStringLiteral("UpgradeStep_G_G"), UpgradeStep_G_G},
        {QStringLiteral("H"), QStringLiteral("I"), QStringLiteral("UpgradeStep_H_H"), UpgradeStep_H_H},
        {QStringLiteral("I"), QStringLiteral("J"), QStringLiteral("UpgradeStep_I_I"), UpgradeStep_I_I},
        {QStringLiteral("J"), QStringLiteral("K"), QStringLiteral("UpgradeStep_J_J"), UpgradeStep_J_J},
        {QStringLiteral("K"), QStringLiteral("L"), QStringLiteral("UpgradeStep_K_K"), UpgradeStep_K_K},
        {QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("UpgradeStep_L_L"), UpgradeStep_L_L},
        {QStringLiteral("M"), QStringLiteral("N"), QStringLiteral("UpgradeStep_M_M"), UpgradeStep_M_M},
        {QStringLiteral("N"), QStringLiteral("O"), QStringLiteral("UpgradeStep_N_N"), UpgradeStep_N_N},
        {QStringLiteral("O"), QStringLiteral("P"), QStringLiteral("UpgradeStep_O_O"), UpgradeStep_O_O},
        {QStringLiteral("P"), QStringLiteral("Q"), QStringLiteral("UpgradeStep_P_P"), UpgradeStep_P_P},
        {QStringLiteral("Q"), QStringLiteral("R"), QStringLiteral("UpgradeStep_Q_Q"), UpgradeStep_Q_Q},
        {QStringLiteral("R"), QStringLiteral("S"), QStringLiteral("UpgradeStep_R_R"), UpgradeStep_R_R},
        {QStringLiteral("S"), QStringLiteral("T"), QStringLiteral("UpgradeStep_S_S"), UpgradeStep_S_S},
        {QStringLiteral("T"), QStringLiteral("U"), QStringLiteral("UpgradeStep_T_T"), UpgradeStep_T_T},
        {QStringLiteral("U"), QStringLiteral("V"), QStringLiteral("UpgradeStep_U_U"), UpgradeStep_U_U},
        {QStringLiteral("V"), QStringLiteral("W"), QStringLiteral("UpgradeStep_V_V"), UpgradeStep_V_V},
        {QStringLiteral("W"), QStringLiteral("X"), QStringLiteral("UpgradeStep_W_W"), UpgradeStep_W_W},
        {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("UpgradeStep_X_X"), UpgradeStep_X_X},
        {QStringLiteral("Y"), QStringLiteral("Z"), QStringLiteral("UpgradeStep_Y_Y"), UpgradeStep_Y_Y},
        {QStringLiteral("Z"), QStringLiteral("^1"), QStringLiteral("UpgradeStep_Z_Z"), UpgradeStep_Z_Z},
        {QStringLiteral("^1"), QStringLiteral("^2"), QStringLiteral("UpgradeStep_Caret1_Caret1"), UpgradeStep_Caret1_Caret1},
        {QStringLiteral("^2"), QStringLiteral("^3"), QStringLiteral("UpgradeStep_Caret2_Caret2"), UpgradeStep_Caret2_Caret2},
        {QStringLiteral("^3"), QStringLiteral("^4"), QStringLiteral("UpgradeStep_Caret3_Caret3"), UpgradeStep_Caret3_Caret3},
        {QStringLiteral("^4"), QStringLiteral("^5"), QStringLiteral("UpgradeStep_Caret4_Caret4"), UpgradeStep_Caret4_Caret4},
        {QStringLiteral("^5"), QStringLiteral("^6"), QStringLiteral("UpgradeStep_Caret5_Caret5"), UpgradeStep_Caret5_Caret5},
        {QStringLiteral("^6"), QStringLiteral("^7"), QStringLiteral("UpgradeStep_Caret6_Caret6"), UpgradeStep_Caret6_Caret6},
        {QStringLiteral("^7"), QStringLiteral("^8"), QStringLiteral("UpgradeStep_Caret7_Caret7"), UpgradeStep_Caret7_Caret7},
        {QStringLiteral("^8"), QStringLiteral("^9"), QStringLiteral("UpgradeStep_Caret8_Caret8"), UpgradeStep_Caret8_Caret8},
        {QStringLiteral("^9"), QStringLiteral("^9+"), QStringLiteral("UpgradeStep_Caret9_Caret9"), UpgradeStep_Caret9_Caret9},
        {QStringLiteral("^9+"), QStringLiteral("aa"), QStringLiteral("UpgradeStep_Caret9_aa"), UpgradeStep_Caret9_aa},
        {QStringLiteral("aa"), QStringLiteral("ab"), QStringLiteral("UpgradeStep_aa_ab"), UpgradeStep_aa_ab},
        {QStringLiteral("ab"), QStringLiteral("ac"), QStringLiteral("UpgradeStep_ab_ac"), UpgradeStep_ab_ac},
        {QStringLiteral("ac"), QStringLiteral("ad"), QStringLiteral("UpgradeStep_ac_ad"), UpgradeStep_ac_ad},
        {QStringLiteral("ad"), QStringLiteral("ae"), QStringLiteral("UpgradeStep_ad_ae"), UpgradeStep_ad_ae},
        {QStringLiteral("ae"), QStringLiteral("af"), QStringLiteral("UpgradeStep_ae_af"), UpgradeStep_ae_af},
        {QStringLiteral("af"), QStringLiteral("ag"), QStringLiteral("UpgradeStep_af_ag"), UpgradeStep_af_ag},
        {QStringLiteral("ag"), QStringLiteral("ah"), QStringLiteral("UpgradeStep_ag_ah"), UpgradeStep_ag_ah},
        {QStringLiteral("ah"), QStringLiteral("ai"), QStringLiteral("UpgradeStep_ah_ai"), UpgradeStep_ah_ai},
        {QStringLiteral("ai"), QStringLiteral("aj"), QStringLiteral("UpgradeStep_ai_aj"), UpgradeStep_ai_aj},
        {QStringLiteral("aj"), QStringLiteral("ak"), QStringLiteral("UpgradeStep_aj_ak"), UpgradeStep_aj_ak},
        {QStringLiteral("ak"), QStringLiteral("al"), QStringLiteral("UpgradeStep_al_al"), UpgradeStep_al_al},
        {QStringLiteral("al"), QStringLiteral("am"), QStringLiteral("UpgradeStep_am_am"), UpgradeStep_am_am},
        {QStringLiteral("am"), QStringLiteral("an"), QStringLiteral("UpgradeStep_am_an"), UpgradeStep_am_an},
        {QStringLiteral("an"), QStringLiteral("ao"), QStringLiteral("UpgradeStep_an_ao"), UpgradeStep_an_ao},
        {QStringLiteral("ao"), QStringLiteral("ap"), QStringLiteral("UpgradeStep_ao_ap"), UpgradeStep_ao_ap},
        {QStringLiteral("ap"), QStringLiteral("aq"), QStringLiteral("UpgradeStep_ap_aq"), UpgradeStep_ap_aq},
        {QStringLiteral("aq"), QStringLiteral("ar"), QStringLiteral("UpgradeStep_aq_ar"), UpgradeStep_aq_ar},
        {QStringLiteral("ar"), QStringLiteral("as"), QStringLiteral("UpgradeStep_ar_as"), UpgradeStep_ar_as},
        {QStringLiteral("as"), QStringLiteral("at"), QStringLiteral("UpgradeStep_as_at"), UpgradeStep_as_at},
        {QStringLiteral("at"), QStringLiteral("au"), QStringLiteral("UpgradeStep_at_au"), UpgradeStep_at_au},
        {QStringLiteral("au"), QStringLiteral("av"), QStringLiteral("UpgradeStep_au_av"), UpgradeStep_au_av},
        {QStringLiteral("av"), QStringLiteral("aw"), QStringLiteral("UpgradeStep_av_aw"), UpgradeStep_av_aw},
        {QStringLiteral("aw"), QStringLiteral("ax"), QStringLiteral("UpgradeStep_aw_ax"), UpgradeStep_aw_ax},
        {QStringLiteral("ax"), QStringLiteral("ay"), QStringLiteral("UpgradeStep_ax_ay"), UpgradeStep_ax_ay},
        {QStringLiteral("ay"), QStringLiteral("az"), QStringLiteral("UpgradeStep_ay_az"), UpgradeStep_ay_az},
        {QStringLiteral("az"), QStringLiteral("ba"), QStringLiteral("UpgradeStep_az_ba"), UpgradeStep_az_ba},
        {QStringLiteral("ba"), QStringLiteral("bb"), QStringLiteral("UpgradeStep_ba_bb"), UpgradeStep_ba_bb},
        {QStringLiteral("bb"), QStringLiteral("bc"), QStringLiteral("UpgradeStep_bb_bc"), UpgradeStep_bb_bc},
        {QStringLiteral("bc"), QStringLiteral("bd"), QStringLiteral("UpgradeStep_bc_bd"), UpgradeStep_bc_bd},
        {QStringLiteral("bd"), QStringLiteral("be"), QStringLiteral("UpgradeStep_bd_be"), UpgradeStep_bd_be},
        {QStringLiteral("be"), QStringLiteral("bf"), QStringLiteral("UpgradeStep_be_bf"), UpgradeStep_be_bf},
        {QStringLiteral("bf"), QStringLiteral("bg"), QStringLiteral("UpgradeStep_bf_bg"), UpgradeStep_bf_bg},
        {QStringLiteral("bg"), QStringLiteral("bh"), QStringLiteral("UpgradeStep_bg_bh"), UpgradeStep_bg_bh},
        {QStringLiteral("bh"), QStringLiteral("bi"), QStringLiteral("UpgradeStep_bh_bi"), UpgradeStep_bh_bi},
        {QStringLiteral("bi"), QStringLiteral("bj"), QStringLiteral("UpgradeStep_bi_bj"), UpgradeStep_bi_bj},
        {QStringLiteral("bj"), QStringLiteral("bk"), QStringLiteral("UpgradeStep_bj_bk"), UpgradeStep_bj_bk},
        {QStringLiteral("bk"), QStringLiteral("bl"), QStringLiteral("UpgradeStep_bk_bl"), UpgradeStep_bk_bl},
        {QStringLiteral("bl"), QStringLiteral("bm"), QStringLiteral("UpgradeStep_bl_bm"), UpgradeStep_bl_bm},
        {QStringLiteral("bm"), QStringLiteral("bn"), QStringLiteral("UpgradeStep_bm_bn"), UpgradeStep_bm_bn},
        {QStringLiteral("bn"), QStringLiteral("bo"), QStringLiteral("UpgradeStep_bn_bo"), UpgradeStep_bn_bo},
        {QStringLiteral("bo"), QStringLiteral("bp"), QStringLiteral("UpgradeStep_bo_bp"), UpgradeStep_bo_bp},
        {QStringLiteral("bp"), QStringLiteral("bq"), QStringLiteral("UpgradeStep_bp_bq"), UpgradeStep_bp_bq},
        {QStringLiteral("bq"), QStringLiteral("br"), QStringLiteral("UpgradeStep_bq_br"), UpgradeStep_bq_br},
        {QStringLiteral("br"), QStringLiteral("bs"), QStringLiteral("UpgradeStep_br_bs"), UpgradeStep_br_bs},
        {QStringLiteral("bs"), QStringLiteral("bt"), QStringLiteral("UpgradeStep_bs_bt"), UpgradeStep_bs_bt},
        {QStringLiteral("bt"), QStringLiteral("bu"), QStringLiteral("UpgradeStep_bt_bu"), UpgradeStep_bt_bu},
        {QStringLiteral("bu"), QStringLiteral("bv"), QStringLiteral("UpgradeStep_bu_bv"), UpgradeStep_bu_bv},
        {QStringLiteral("bv"), QStringLiteral("bw"), QStringLiteral("UpgradeStep_bv_bw"), UpgradeStep_bv_bw},
        {QStringLiteral("bw"), QStringLiteral("0001"), QStringLiteral("UpgradeStep_bw_0001"), UpgradeStep_bw_0001},
        {QStringLiteral("0001"), QStringLiteral("0002"), QStringLiteral("UpgradeStep_0001_0002"), UpgradeStep_0001_0002},
        {QStringLiteral("0002"), QStringLiteral("0003"), QStringLiteral("UpgradeStep_0002_0003"), UpgradeStep_0002_0003},
        {QStringLiteral("0003"), QStringLiteral("0004"), QStringLiteral("UpgradeStep_0003_0004"), UpgradeStep_0003_0004},
        {QStringLiteral("0004"), QStringLiteral("0005"), QStringLiteral("UpgradeStep_0004_0005"), UpgradeStep_0004_0005},
        {QStringLiteral("0005"), QStringLiteral("0006"), QStringLiteral("UpgradeStep_0005_0006"), UpgradeStep_0005_0006},
        {QStringLiteral("0006"), QStringLiteral("0007"), QStringLiteral("UpgradeStep_0006_0007"), UpgradeStep_0006_0007},
        {QStringLiteral("0007"), QStringLiteral("0008"), QStringLiteral("UpgradeStep_0007_0008"), UpgradeStep_0007_0008},
        {QStringLiteral("0008"), QStringLiteral("0009"), QStringLiteral("UpgradeStep_0008_0009"), UpgradeStep_0008_0009},
        {QStringLiteral("0009"), QStringLiteral("0011"), QStringLiteral("UpgradeStep_0010_0011"), UpgradeStep_0010_0011, QStringLiteral("0010")},
        {QStringLiteral("0011"), QStringLiteral("0012"), QStringLiteral("UpgradeStep_0011_0012"), UpgradeStep_0011_0012},
        {QStringLiteral("0012"), QStringLiteral("0013"), QStringLiteral("UpgradeStep_0012_0013"), UpgradeStep_0012_0013},
        {QStringLiteral("0013"), QStringLiteral("0014"), QStringLiteral("UpgradeStep_0013_0014"), UpgradeStep_0013_0014},
        {QStringLiteral("0014"), QStringLiteral("0015"), QStringLiteral("UpgradeStep_0014_0015"), UpgradeStep_0014_0015},
        {QStringLiteral("0015"), QStringLiteral("0016"), QStringLiteral("UpgradeStep_0015_0016"), UpgradeStep_0015_0016},
        {QStringLiteral("0016"), QStringLiteral("0017"), QStringLiteral("UpgradeStep_0016_0017"), UpgradeStep_0016_0017},
        {QStringLiteral("0017"), QStringLiteral("0018"), QStringLiteral("UpgradeStep_0017_0018"), UpgradeStep_0017_0018},
        {QStringLiteral("0018"), QStringLiteral("0019"), QStringLiteral("UpgradeStep_0018_0019"), UpgradeStep_0018_0019},
        {QStringLiteral("0019"), QStringLiteral("0020"), QStringLiteral("UpgradeStep_0019_0020"), UpgradeStep_0019_0020},
        {QStringLiteral("0020"), QStringLiteral("0021"), QStringLiteral("UpgradeStep_0020_0021"), UpgradeStep_0020_0021},
        {QStringLiteral("0021"), QStringLiteral("0022"), QStringLiteral("UpgradeStep_0021_0022"), UpgradeStep_0021_0022},
        {QStringLiteral("0022"), QStringLiteral("0022+"), QStringLiteral("UpgradeStep_0022_0022"), UpgradeStep_0022_0022},
        {QStringLiteral("0022+"), QStringLiteral("0023"), QStringLiteral("UpgradeStep_0022_0023"), UpgradeStep_0022_0023},
        {QStringLiteral("0023"), QStringLiteral("0024"), QStringLiteral("UpgradeStep_0023_0024"), UpgradeStep_0023_0024},
        {QStringLiteral("0024"), QStringLiteral("0025"), QStringLiteral("UpgradeStep_0024_0025"), UpgradeStep_0024_0025},
        {QStringLiteral("0025"), QStringLiteral("0026"), QStringLiteral("UpgradeStep_0025_0026"), UpgradeStep_0025_0026},
        {QStringLiteral("0026"), QStringLiteral("0027"), QStringLiteral("UpgradeStep_0026_0027"), UpgradeStep_0026_0027},
        {QStringLiteral("0027"), QStringLiteral("0028"), QStringLiteral("UpgradeStep_0027_0028"), UpgradeStep_0027_0028},
        {QStringLiteral("0028"), QStringLiteral("0029"), QStringLiteral("UpgradeStep_0028_0029"), UpgradeStep_0028_0029},
        {QStringLiteral("0029"), QStringLiteral("0030"), QStringLiteral("UpgradeStep_0029_0030"), UpgradeStep_0029_0030},
        {QStringLiteral("0030"), QStringLiteral("0031"), QStringLiteral("UpgradeStep_0030_0031"), UpgradeStep_0030_0031},
        {QStringLiteral("0031"), QStringLiteral("0032"), QStringLiteral("UpgradeStep_0031_0032"), UpgradeStep_0031_0032},
        {QStringLiteral("0032"), QStringLiteral("0033"), QStringLiteral("UpgradeStep_0032_0033"), UpgradeStep_0032_0033},
        {QStringLiteral("0033"), QStringLiteral("0034"), QStringLiteral("UpgradeStep_0033_0034"), UpgradeStep_0033_0034},
        {QStringLiteral("0034"), QStringLiteral("0035"), QStringLiteral("UpgradeStep_0034_0035"), UpgradeStep_0034_0035},
    };
    return steps;
}

QString ReadMarker(db::Database &database)
{
    return ReadSettingsRow(database).marker;
}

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
            row = ReadSettingsRow(database);
        } catch (const std::exception &error) {
            result.status = UpgradeStatus::StepFailed;
            result.message = FailureMessage(database, options, error);
            return result;
        }
        result.marker = row.marker;
        if (row.marker == kCurrentMarker)
            return result;
        const UpgradeStep *step = FindStep(steps, row.marker);
        if (!step) {
            result.status = UpgradeStatus::UnknownMarker;
            result.message = VersionMismatchMessage(DbAppVersion(database), options.programVersion,
                                                    {});
            return result;
        }
        if (!options.stopAt.isEmpty() && step->fromMarker == options.stopAt) {
            result.status = UpgradeStatus::Stopped;
            return result;
        }

        StepContext context(database, options, row.id);
        try {
            db::Transaction transaction(database);
            // Another workstation may have run this step while we waited for the lock.
            if (ReadMarker(database) != row.marker)
                continue;
            step->run(context);
            database.Execute(QStringLiteral("UPDATE System SET CheckVersion = ? WHERE Id = ?"),
                             {step->toMarker, row.id});
            transaction.Commit();
        } catch (const std::exception &error) {
            context.DetachAll();
            result.status = UpgradeStatus::StepFailed;
            result.failedStep = step->name;
            result.message = FailureMessage(database, options, error);
            result.marker = row.marker;
            return result;
        }
        context.DetachAll();
        result.stepsRun << step->name;
        for (UpgradeMessage &notice : context.notices)
            result.notices.push_back(std::move(notice));
    }
    result.status = UpgradeStatus::StepFailed;
    result.message = GeneralFailureMessage(
        ErrorLine(0, QStringLiteral("The upgrade chain does not end at %1.").arg(kCurrentMarker)));
    return result;
}

UpgradeResult RunStepsUntil(db::Database &database, const QString &marker,
                            const UpgradeOptions &options)
{
    UpgradeOptions stopping = options;
    stopping.stopAt = marker;
    return UpgradeDatabase(database, stopping);
}

} // namespace schema
