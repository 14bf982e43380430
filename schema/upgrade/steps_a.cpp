// Steps that lead from "^9" to "az".

#include "schema/upgrade/step_helpers.h"
#include "schema/upgrade/steps.h"

#include <QDateTime>

namespace schema::upgrade_detail {

void UpgradeStep_Caret9_aa(StepContext &ctx)
{
    // Does nothing when an item with code S28 exists.
    InsertPayInItem(ctx.db, {"S28", "Προσωπική Διαφορά", "Προσωπ. Διαφ."});
}

void UpgradeStep_aa_ab(StepContext &ctx)
{
    // Matches by code only. When S06 is missing the update changes no row.
    Run(ctx.db, "UPDATE SystemPayIn SET Description = ?, ShortDescription = ? WHERE Code = 'S06'",
        {"Οικογενειακή Παροχή", "Οικ. Παρ."});
}

void UpgradeStep_ab_ac(StepContext &ctx)
{
    InsertPayInItem(ctx.db, {"S29", "Οικειοθελής Πρόσθετη Παροχή εξ Ελευθεριότητας",
                             "Οικ. Πρόσθ. Παρ. εξ Ελευθερ."});
}

void UpgradeStep_ac_ad(StepContext &ctx)
{
    // The flags give ika 0, fmy 1 and maxAmntIKA 0, stored as IKA 0, FMY -1 and MaxAmntIKA 0, with
    // both starting percentages 0.
    InsertPayOutItem(ctx.db, {"F21", "Ειδική Εισφορά Αλληλεγγύης", "Ε.Ε.Α.", 0, 1, 0, 0, 0});
}

void UpgradeStep_ad_ae(StepContext &ctx)
{
    // Term 35 is inserted without checking for it, so the step expects it absent. The linking runs
    // afterwards and links every rule that already has a term to 35.
    InsertPayTerm(ctx.db, {35, "Ανείσπρακτες Δεδουλευμένες Αποδοχές", 0, 0, "Ανείσπρ. Δεδ. Αποδ."});
    LinkRulesToPayTerm(ctx.db, 35);
    // No default is set, so existing pay rows get NULL in PayForYear.
    AddColumn(ctx.db, QStringLiteral("TeachersPay"), QStringLiteral("PayForYear"), kInteger);
}

void UpgradeStep_ae_af(StepContext &ctx)
{
    // Plain CREATE TABLE fails when the table exists. These are two of the six tables
    // ReloadOsykTables refills.
    Run(ctx.db, "CREATE TABLE Osyk_Spc (Eid_Code TEXT, OldKpk_Code TEXT, NewKpk_Code TEXT, "
                "DateFrom TEXT, DateTo TEXT)");
    Run(ctx.db, "CREATE TABLE Osyk_Spcdesc (Eid_Code TEXT, Description TEXT)");
}

void UpgradeStep_af_ag(StepContext &ctx)
{
    // The definition defaults to 0, and the UPDATE also sets every existing row to db::kNo.
    AddColumnWithDefault(ctx.db, QStringLiteral("TeachersRelationsPayIn"),
                         QStringLiteral("isWholeAmnt"), kNoFlag, db::kNo);
}

void UpgradeStep_ag_ah(StepContext &ctx)
{
    AddColumn(ctx.db, QStringLiteral("Osyk_Kpk"), QStringLiteral("DateFrom"), kText);
}

void UpgradeStep_ah_ai(StepContext &ctx)
{
    // Goes through "tempfield", so TCoverPackCode moves to the end of TeachersRelations.
    RetypeColumn(ctx.db, kTeachersRelations, QStringLiteral("TCoverPackCode"), kText);
}

void UpgradeStep_ai_aj(StepContext &ctx)
{
    AddColumnWithDefault(ctx.db, kTeachersRelations, QStringLiteral("HasTimetableFileForOAED"),
                         kNoFlag, db::kNo);
    // Existing rows get an empty text rather than NULL.
    AddColumnWithDefault(ctx.db, kTeachersRelations, QStringLiteral("CommentsForOAED"), kText,
                         QStringLiteral(""));
}

// Has no work, but keeps its place between the markers of the chain.
void UpgradeStep_aj_ak(StepContext &) {}

void UpgradeStep_al_al(StepContext &ctx)
{
    // New rows default to -1 (yes), and existing settings rows are also set to db::kYes.
    AddColumnWithDefault(ctx.db, kSystem, QStringLiteral("CheckCoverPackCode"), kYesFlag, db::kYes);
}

void UpgradeStep_am_am(StepContext &ctx)
{
    // Mail settings: a column that is there already keeps what the user set in it.
    struct Setting {
        const char *column;
        // A reference, so `port` and `timeout` are declared before the array and outlive the loop
        // that reads it.
        const QString &definition;
        db::Value value;
    };
    const QString port = QStringLiteral("INTEGER DEFAULT 25");
    const QString timeout = QStringLiteral("INTEGER DEFAULT 60");
    // The port and timeout values match their column defaults; text settings start as the given
    // texts.
    const Setting settings[] = {
        {"SMTPServer", kText, QStringLiteral("")},
        {"emailFrom", kText, QStringLiteral("email")},
        {"emailFromDisplayName", kText, QStringLiteral("StatusBar")},
        {"emailBcc", kText, QStringLiteral("email")},
        {"emailSendCopies", kNoFlag, db::kNo},
        {"SMTPServerAuthenticate", kNoFlag, db::kNo},
        {"SMTPServerUsername", kText, QStringLiteral("")},
        {"SMTPServerPassword", kText, QStringLiteral("")},
        {"SMTPServerPort", port, 25},
        {"SMTPConnectTimeout", timeout, 60},
    };
    for (const Setting &setting : settings)
        AddColumnWithDefault(ctx.db, kSystem, QString::fromUtf8(setting.column), setting.definition,
                             setting.value);
}

void UpgradeStep_am_an(StepContext &) {}

void UpgradeStep_an_ao(StepContext &ctx)
{
    const QString key = QStringLiteral("rTFMYA514");
    const QString master = ctx.AttachSide(ctx.ReportMastersPath(), QStringLiteral("rptmaster"));
    const QString reports = ctx.AttachSide(ctx.ReportsPath(), QStringLiteral("rpts"));
    // Without the key in the master, the report file is left as it is.
    if (!RecordExists(ctx.db, master + QStringLiteral(".RS"), QStringLiteral("RptKey = ?"), {key}))
        return;
    const QString now =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (RecordExists(ctx.db, reports + QStringLiteral(".RS"), QStringLiteral("RptKey = ?"),
                     {key})) {
        // The parameters are bound in order: the subquery's key, the new ModDate and the outer
        // key. id and Status keep their values; the other four columns come from the master's
        // earliest row.
        ctx.db.Execute(QStringLiteral("UPDATE %1.RS SET (Title, Def, OwnerId, Type) = "
                                      "(SELECT Title, Def, OwnerId, Type FROM %2.RS "
                                      "WHERE RptKey = ? ORDER BY rowid LIMIT 1), ModDate = ? "
                                      "WHERE RptKey = ?")
                           .arg(reports, master),
                       {key, now, key});
        return;
    }
    // A file without the definition gets the master's row instead of failing every login.
    ctx.db.Execute(QStringLiteral("INSERT INTO %1.RS (RptKey, id, Title, Status, Def, OwnerId, "
                                  "ModDate, Type) SELECT RptKey, id, Title, Status, Def, OwnerId, "
                                  "?, Type FROM %2.RS WHERE RptKey = ? ORDER BY rowid LIMIT 1")
                       .arg(reports, master),
                   {now, key});
}

void UpgradeStep_ao_ap(StepContext &ctx)
{
    db::Database &db = ctx.db;
    // Only CharacterizationForOAED gives existing rows a value (1). The other new columns stay
    // NULL.
    AddColumn(db, kTeachersRelations, QStringLiteral("SpecialCaseForOAED"), kInteger);
    AddColumnWithDefault(db, kTeachersRelations, QStringLiteral("CharacterizationForOAED"),
                         QStringLiteral("INTEGER DEFAULT 1"), 1);
    AddColumn(db, kTeachersRelations, QStringLiteral("WeekHoursForOAED"), kReal);
    AddColumn(db, kTeachersRelations, QStringLiteral("HourAmntForOAED"), kReal);
    AddColumn(db, kTeachersRelations, QStringLiteral("ChangeDateForOAED"), kText);
}

void UpgradeStep_ap_aq(StepContext &ctx)
{
    AddColumn(ctx.db, kTeachersRelations, QStringLiteral("StartDateForOAED"), kText);
}

void UpgradeStep_aq_ar(StepContext &ctx)
{
    RetypeColumn(ctx.db, kTeachersRelations, QStringLiteral("TWorkingHours"), kText);
}

void UpgradeStep_ar_as(StepContext &ctx)
{
    RetypeColumn(ctx.db, QStringLiteral("TeachersMaster"), QStringLiteral("TeachersCategory"),
                 kText);
    // TeachersCategory becomes TEXT before F01 is renamed; the two changes are independent.
    Run(ctx.db, "UPDATE SystemPayOut SET Description = ?, ShortDescription = ? WHERE Code = 'F01'",
        {"ΙΚΑ+ΕΤΕΑ", "ΙΚΑ+ΕΤΕΑ"});
}

void UpgradeStep_as_at(StepContext &ctx)
{
    // The 1/0 flags become IKA -1, FMY 0 and MaxAmntIKA -1, with both starting percentages 3.
    InsertPayOutItem(ctx.db, {"F22", "Ε.Τ.Ε.Α.", "Ε.Τ.Ε.Α.", 1, 0, 3, 3, 1});
    // Appending to no value gives the appended text alone.
    Run(ctx.db,
        "UPDATE SystemPayOut SET Description = COALESCE(Description, '') || ?, "
        "ShortDescription = COALESCE(ShortDescription, '') || ? "
        "WHERE Code IN ('F03', 'F04', 'F08', 'F17')",
        {" (νυν Ε.Τ.Ε.Α.)", " (νυν Ε.Τ.Ε.Α.)"});
}

void UpgradeStep_at_au(StepContext &ctx)
{
    // Existing relations are set to db::kNo.
    AddColumnWithDefault(ctx.db, kTeachersRelations, QStringLiteral("HasHeavyInsurance"), kNoFlag,
                         db::kNo);
}

void UpgradeStep_au_av(StepContext &ctx)
{
    // Like F22, but with both starting percentages 5.
    InsertPayOutItem(ctx.db, {"F23", "Α.Κ.Α.ΓΕ.", "Α.Κ.Α.ΓΕ.", 1, 0, 5, 5, 1});
}

// Has no work, but moves the chain from "av" to "aw".
void UpgradeStep_av_aw(StepContext &) {}

void UpgradeStep_aw_ax(StepContext &ctx)
{
    // Existing pay rows are set to db::kNo.
    AddColumnWithDefault(ctx.db, QStringLiteral("TeachersPay"), QStringLiteral("IsNotPayed"),
                         kNoFlag, db::kNo);
}

void UpgradeStep_ax_ay(StepContext &ctx)
{
    // Sets the flag to yes again on the settings row, whatever the user chose after step al_al
    // added it.
    SetSystemValue(ctx, QStringLiteral("CheckCoverPackCode"), db::kYes);
}

void UpgradeStep_ay_az(StepContext &ctx)
{
    // Every flag and percentage is 0, and nothing happens when F24 exists.
    InsertPayOutItem(ctx.db, {"F24", "Ο.Α.Ε.Ε.", "Ο.Α.Ε.Ε.", 0, 0, 0, 0, 0});
}

} // namespace schema::upgrade_detail
