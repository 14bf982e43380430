// Steps that lead from "bw" to "0039".

#include "common/money.h"
#include "schema/upgrade/osyk_reload.h"
#include "schema/upgrade/step_helpers.h"
#include "schema/upgrade/step_rows.h"
#include "schema/upgrade/steps.h"

namespace schema::upgrade_detail {

namespace {

// Turns the on/off choice into the yes/no value stored under CheckCoverPackCode. Many steps below
// call it, some to turn the value on and some to turn it off.
void SetCheckCoverPackCode(StepContext &ctx, bool on)
{
    SetSystemValue(ctx, QStringLiteral("CheckCoverPackCode"), db::YesNo(on));
}

} // namespace

void UpgradeStep_bw_0001(StepContext &ctx)
{
    // Thirteen package codes are removed before the rows of kKpkRows2017 are inserted, so any
    // earlier rows under those codes do not stay beside the new ones.
    Run(ctx.db, "DELETE FROM Osyk_Kpk WHERE Code IN ('071', '080', '0801', '0802', '081', '0811', "
                "'0812', '082', '0821', '0822', '083', '0831', '0832')");
    for (const KpkRow &row : kKpkRows2017)
        InsertKpk(ctx.db, row);
}

void UpgradeStep_0001_0002(StepContext &ctx)
{
    InsertPayInItem(ctx.db, {"S31", "Υπερεργασία", "Υπερεργασία"});
}

void UpgradeStep_0002_0003(StepContext &ctx)
{
    RetypeColumn(ctx.db, kTeachersRelations, QStringLiteral("RestHours"), kText);
}

void UpgradeStep_0003_0004(StepContext &ctx)
{
    AddColumnWithDefault(ctx.db, kTeachersRelations, QStringLiteral("BonusBasedOnCalendarDays"),
                         kNoFlag, db::kNo);
}

void UpgradeStep_0004_0005(StepContext &ctx)
{
    db::Database &db = ctx.db;
    // Written in dependency order: one kad row first, then its specialities, its packages, and the
    // Osyk_All rows linking them.
    Run(db, "INSERT INTO Osyk_Kad (Code, Description) VALUES (?, ?)",
        {kServiceVoucherKad.code, kServiceVoucherKad.description});
    for (const CodeRow &row : kServiceVoucherEid)
        Run(db, "INSERT INTO Osyk_Eid (Code, Description) VALUES (?, ?)",
            {row.code, row.description});
    for (const KpkRow &row : kServiceVoucherKpk)
        InsertKpk(db, row);
    // This uses the same column list as the InsertAll helper in steps_b.cpp. That helper sits in
    // that file's unnamed namespace and cannot be called from here.
    for (const AllRow &row : kServiceVoucherAll)
        Run(db,
            "INSERT INTO Osyk_All (Kad_Code, Eid_Code, Kpk_Code, DateFrom, DateTo) "
            "VALUES (?, ?, ?, ?, ?)",
            {row.kadCode, row.eidCode, row.kpkCode, row.dateFrom, row.dateTo});
}

void UpgradeStep_0005_0006(StepContext &ctx)
{
    InsertScript(ctx.db, {5, 24, 10, "Δήλωση Απόδοσης Παρακρατούμενων Φόρων"});
}

void UpgradeStep_0006_0007(StepContext &ctx)
{
    AddColumn(ctx.db, kTeachersRelations, QStringLiteral("SupportIsForBaseAmnt"), kNoFlag);
    AddColumn(ctx.db, kTeachersRelations, QStringLiteral("SupportFromDate"), kText);
    AddColumn(ctx.db, kTeachersRelations, QStringLiteral("SupportToDate"), kText);
}

void UpgradeStep_0007_0008(StepContext &ctx)
{
    SetCheckCoverPackCode(ctx, true);
    // The rows of these codes valid before June 2019 stay beside the new ones.
    for (const KpkRow &row : kKpkRows2019)
        InsertKpk(ctx.db, row);
}

void UpgradeStep_0008_0009(StepContext &ctx)
{
    SetCheckCoverPackCode(ctx, true);
}

void UpgradeStep_0010_0011(StepContext &ctx)
{
    AddColumn(ctx.db, kTeachersRelations, QStringLiteral("SuspendDateFrom"), kText);
    AddColumn(ctx.db, kTeachersRelations, QStringLiteral("SuspendDateTo"), kText);
}

void UpgradeStep_0011_0012(StepContext &ctx)
{
    InsertPayTerm(ctx.db, {38, "Αναστολή Σύμβασης Εργασίας", 0, 0, "Αναστ. Σύμβ. Εργ"});
    // The new term 38 is inserted first, and the rules are linked to it afterwards.
    LinkRulesToPayTerm(ctx.db, 38);
}

void UpgradeStep_0012_0013(StepContext &ctx)
{
    // IncludeSuspend is added here without a stored value. The next step sets it to db::kNo.
    AddColumn(ctx.db, QStringLiteral("System"), QStringLiteral("IncludeSuspend"), kNoFlag);
    SetCheckCoverPackCode(ctx, false);
}

void UpgradeStep_0013_0014(StepContext &ctx)
{
    SetSystemValue(ctx, QStringLiteral("IncludeSuspend"), db::kNo);
    // Terms 40 and 41 carry the same numeric fields and are each linked to the rules right after
    // insertion.
    InsertPayTerm(ctx.db, {40, "Δώρο Πάσχα Αναστολής", 0, 1.04166, "Δώρο Πάσχα Αναστ."});
    LinkRulesToPayTerm(ctx.db, 40);
}

void UpgradeStep_0014_0015(StepContext &ctx)
{
    SetCheckCoverPackCode(ctx, true);
}

void UpgradeStep_0015_0016(StepContext &ctx)
{
    AddColumnWithDefault(ctx.db, kTeachersRelations, QStringLiteral("SupportProgramType"),
                         kIntegerZero, 0);
}

void UpgradeStep_0016_0017(StepContext &ctx)
{
    InsertPayTerm(ctx.db, {41, "Δώρο Χριστουγέννων Αναστολής", 0, 1.04166, "Δώρο Χριστ. Αναστ."});
    LinkRulesToPayTerm(ctx.db, 41);
}

void UpgradeStep_0017_0018(StepContext &ctx)
{
    SetCheckCoverPackCode(ctx, false);
}

void UpgradeStep_0018_0019(StepContext &ctx)
{
    SetCheckCoverPackCode(ctx, true);
}

void UpgradeStep_0019_0020(StepContext &ctx)
{
    InsertPayTerm(ctx.db, {42, "Πρακτική Άσκηση", 0, 0, "Πρακτική Άσκηση"});
}

void UpgradeStep_0020_0021(StepContext &ctx)
{
    SetCheckCoverPackCode(ctx, true);
    // Only Osyk_Kpk rows holding the first DateFrom value move to the second; rows with any other
    // value are untouched.
    Run(ctx.db, "UPDATE Osyk_Kpk SET DateFrom = '202301' WHERE DateFrom = '202201'");
}

void UpgradeStep_0021_0022(StepContext &ctx)
{
    SetCheckCoverPackCode(ctx, true);
    // The F28 item and the three contract columns are added together, after the CheckCoverPackCode
    // flag is set.
    InsertPayOutItem(ctx.db, {"F28", "Τ.Ε.Κ.Α.", "Τ.Ε.Κ.Α.", 1, 0, 0, 0, 1});
    AddColumn(ctx.db, kTeachersRelations, QStringLiteral("TKAD2"), kText);
    AddColumn(ctx.db, kTeachersRelations, QStringLiteral("TSpecialityCode2"), kText);
    AddColumn(ctx.db, kTeachersRelations, QStringLiteral("TCoverPackCode2"), kText);
}

void UpgradeStep_0022_0022(StepContext &ctx)
{
    db::Database &db = ctx.db;
    // Both code columns become text before the lists are reloaded.
    RetypeColumn(db, kTeachersRelations, QStringLiteral("OaedProgramCode"), kText);
    RetypeColumn(db, QStringLiteral("OaedProgram"), QStringLiteral("Code"), kText);

    db::Database source = OpenTempDb(ctx);
    const char *const lists[] = {"OaedProgram", "Oaed", "Sepe"};
    // All three lists are emptied before any is refilled, so the copied rows replace the old ones
    // rather than adding to them.
    for (const char *list : lists)
        db.Execute(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(list)));
    for (const char *list : lists) {
        const QString table = QString::fromUtf8(list);
        // Only Code and Description are copied from each source row.
        for (db::Recordset rs = source.Query(QStringLiteral("SELECT * FROM %1").arg(table));
             !rs.Eof(); rs.MoveNext())
            db.Execute(
                QStringLiteral("INSERT INTO %1 (Code, Description) VALUES (?, ?)").arg(table),
                {StoredText(rs.Field(QStringLiteral("Code"))),
                 StoredText(rs.Field(QStringLiteral("Description")))});
    }
}

void UpgradeStep_0022_0023(StepContext &ctx)
{
    // The reload reads from the temporary database at the path the context gives.
    ReloadOsykTables(ctx.db, ctx.TempDbPath());
}

// Changes nothing, but still takes its place in the chain of steps.
void UpgradeStep_0023_0024(StepContext &) {}

void UpgradeStep_0024_0025(StepContext &ctx)
{
    struct NewColumn {
        const char *column;
        const QString &definition;
    };
    // All eight columns go to the same table, so the entries hold only the name and its
    // definition.
    const NewColumn columns[] = {
        {"Apoxwrisitime", kText},
        {"Working_time_digital_organization", kNoFlag},
        {"Full_employment_hours", kReal},
        {"Week_days", kInteger},
        {"Euelikto_wrario_minutes", kInteger},
        {"Working_card", kNoFlag},
        {"Dialeimma_minutes", kInteger},
        {"Dialeimma_entos_wrariou", kNoFlag},
    };
    for (const NewColumn &c : columns)
        AddColumn(ctx.db, kTeachersRelations, QString::fromUtf8(c.column), c.definition);
}

void UpgradeStep_0025_0026(StepContext &ctx)
{
    AddColumn(ctx.db, kCompanies, QStringLiteral("TechnicianDetails"), kText);
    AddColumn(ctx.db, kCompanies, QStringLiteral("DoctorDetails"), kText);
    AddColumn(ctx.db, kCompanies, QStringLiteral("ResponsibleTaxCode"), kText);
}

void UpgradeStep_0026_0027(StepContext &ctx)
{
    db::Database &db = ctx.db;
    // AttachSide returns the name under which the reports database is reached. It qualifies RS so
    // the delete runs against that database.
    const QString reports = ctx.AttachSide(ctx.ReportsPath(), QStringLiteral("rpts"));
    db.Execute(QStringLiteral("DELETE FROM %1.RS WHERE RptKey = 'rTR200'").arg(reports));

    AddColumn(db, kCompanies, QStringLiteral("ProtocolDetails"), kText);
    // Every existing work type starts with type 'ΕΡΓ'.
    AddColumnWithDefault(db, QStringLiteral("WorkTypes"), QStringLiteral("WorkTypeType"), kText,
                         QStringLiteral("ΕΡΓ"));
    struct WorkType {
        const char *code;
        const char *description;
        const char *type;
    };
    static const WorkType workTypes[] = {
        {"ΕΡΓΑΣΙΑ", "ΕΡΓΑΣΙΑ", "ΕΡΓ"},
        {"ΤΗΛΕΡΓΑΣΙΑ", "ΤΗΛΕΡΓΑΣΙΑ", "ΤΗΛ"},
        {"ΜΗ ΕΡΓΑΣΙΑ", "ΜΗ ΕΡΓΑΣΙΑ", "ΜΕ"},
        {"ΑΝΑΠ./ΡΕΠ.", "ΑΝΑΠΑΥΣΗ / ΡΕΠΟ", "ΑΝ"},
    };
    // A code that the user has already given to a work type of his own keeps that row.
    for (const WorkType &type : workTypes) {
        // Each built-in code is checked on its own, so only the missing ones are inserted, with
        // amount 0.
        if (!RecordExists(db, QStringLiteral("WorkTypes"), QStringLiteral("WorkTypeCode = ?"),
                          {type.code}))
            Run(db,
                "INSERT INTO WorkTypes (WorkTypeCode, WorkTypeDescription, WorkTypeAmnt, "
                "WorkTypeType) VALUES (?, ?, 0, ?)",
                {type.code, type.description, type.type});
    }
    // Slots 0 to 4 add WorkingHoursFrom0 through WorkingHoursTo4: ten text columns in all,
    // alternating From and To.
    for (int slot = 0; slot < 5; ++slot) {
        AddColumn(db, QStringLiteral("TeachersWorkingHours"),
                  QStringLiteral("WorkingHoursFrom%1").arg(slot), kText);
        AddColumn(db, QStringLiteral("TeachersWorkingHours"),
                  QStringLiteral("WorkingHoursTo%1").arg(slot), kText);
    }
}

void UpgradeStep_0027_0028(StepContext &ctx)
{
    Run(ctx.db, "CREATE TABLE MatchingKPK (kpk1 TEXT, kpk2 TEXT)");
    // Each pair of package codes becomes one MatchingKPK row, in the order of kMatchingKpk.
    for (const MatchingKpkRow &row : kMatchingKpk)
        Run(ctx.db, "INSERT INTO MatchingKPK (kpk1, kpk2) VALUES (?, ?)", {row.kpk1, row.kpk2});
}

void UpgradeStep_0028_0029(StepContext &ctx)
{
    SetCheckCoverPackCode(ctx, true);
}

void UpgradeStep_0029_0030(StepContext &ctx)
{
    db::Database &db = ctx.db;
    AddColumn(db, kTeachersPay, QStringLiteral("PayWTOTypeId"), kInteger);
    Run(db, "CREATE TABLE WTOTypes (Id INTEGER PRIMARY KEY AUTOINCREMENT, Code TEXT, "
            "Description TEXT, Category TEXT COLLATE GREEK_NOCASE, SubCategory TEXT)");
    for (const WtoTypeRow &row : kWtoTypes)
        Run(db,
            "INSERT INTO WTOTypes (Code, Description, Category, SubCategory) "
            "VALUES (?, ?, ?, ?)",
            {row.code, row.description, row.category, row.subCategory});
    // A pay's absent dates are removed with the pay through the cascade, and the index serves
    // look-ups by PayId.
    Run(db, "CREATE TABLE TeachersPayDates (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "PayId INTEGER REFERENCES TeachersPay (PayId) ON DELETE CASCADE, AbsentDate TEXT)");
    Run(db, "CREATE INDEX ix_TeachersPayDates_PayId ON TeachersPayDates (PayId)");
}

void UpgradeStep_0030_0031(StepContext &ctx)
{
    AddColumnWithDefault(ctx.db, kRelationsPayOut, QStringLiteral("FictitiousSalaryAmount"),
                         kRealZero, 0);
}

void UpgradeStep_0031_0032(StepContext &ctx)
{
    db::Database &db = ctx.db;
    // The backfill runs only when AddColumn returns true, so pays are not recomputed when it
    // returns false.
    if (!AddColumn(db, kTeachersPay, QStringLiteral("PayMinusCleanAmnt"), kReal))
        return;
    // Base less deductions less the net amount, through the money routine; a pay without one
    // of the amounts keeps no value.
    for (db::Recordset rs = db.Query(QStringLiteral(
             "SELECT PayId, PayTotalBaseAmnt, PayOutAmnt, PayCleanAmnt FROM TeachersPay "
             "WHERE PayTotalBaseAmnt IS NOT NULL AND PayOutAmnt IS NOT NULL "
             "AND PayCleanAmnt IS NOT NULL"));
         !rs.Eof(); rs.MoveNext()) {
        // Base 1000, out 200 and clean 750 give 800 after deductions, and 50 is stored.
        const double afterDeductions = ComputeDouble(rs.Field(1), QStringLiteral("-"), rs.Field(2));
        db.Execute(QStringLiteral("UPDATE TeachersPay SET PayMinusCleanAmnt = ? WHERE PayId = ?"),
                   {ComputeDouble(afterDeductions, QStringLiteral("-"), ToDouble(rs.Field(3))),
                    rs.Field(0)});
    }
}

void UpgradeStep_0032_0033(StepContext &ctx)
{
    AddColumnWithDefault(ctx.db, kTeachersPay, QStringLiteral("PayConstAmnt"), kRealZero, 0);
}

void UpgradeStep_0033_0034(StepContext &ctx)
{
    InsertPayOutItem(ctx.db, {"F29", "ΠΟΡΟΣ ΥΠΕΡ e-ΕΦΚΑ", "ΠΟΡΟΣ ΥΠΕΡ e-ΕΦΚΑ", 1, 0, 0, 0, 1});
    InsertPayOutItem(
        ctx.db, {"F30", "ΠΟΡΟΣ ΥΠΕΡ e-ΕΦΚΑ (ΕΠΙΚ.)", "ΠΟΡΟΣ ΥΠΕΡ e-ΕΦΚΑ (ΕΠΙΚ.)", 1, 0, 0, 0, 1});
    AddColumn(ctx.db, kRelationsPayOut, QStringLiteral("RKad"), kText);
    AddColumn(ctx.db, kRelationsPayOut, QStringLiteral("RSpecialityCode"), kText);
    AddColumn(ctx.db, kRelationsPayOut, QStringLiteral("RCoverPackCode"), kText);
    // ExtraRowAPD starts at 0 in every existing rule.
    AddColumnWithDefault(ctx.db, kRelationsPayOut, QStringLiteral("ExtraRowAPD"), kIntegerZero, 0);
}

void UpgradeStep_0034_0035(StepContext &ctx)
{
    SetCheckCoverPackCode(ctx, true);
    // A failed reload leaves the six tables as they were and is reported; the step goes on.
    NoticeReporter reporter(ctx);
    UpdateOSYKFromTempDB(ctx.db, ctx.TempDbPath(), reporter);
}

void UpgradeStep_0035_0036(StepContext &ctx)
{
    // A contract's department row is read once per pay: without it the look-up scans every row.
    Run(ctx.db, "CREATE INDEX ix_TeachersRelationsSchools_Contract_School "
                "ON TeachersRelationsSchools (TeachersRelations_Id, Schools_ID)");
}

void UpgradeStep_0036_0037(StepContext &ctx)
{
    // The statements run once per pay, line or employee find their rows through an index that
    // leads with the contract, the employee or the pay, whatever the size of the company and
    // the month: a contract's pays of a period, an employee's contracts with a company and pays
    // of a period, a pay's deduction line of a rule.
    // A period's pays come out in PayId order, so that no sort makes another index look better.
    Run(ctx.db, "CREATE INDEX ix_TeachersPay_Contract_Period "
                "ON TeachersPay (PayTeacherRelationId, PayTermId, PayYear, PayMonth)");
    Run(ctx.db, "CREATE INDEX ix_TeachersPay_Employee_Period "
                "ON TeachersPay (PayMasterId, PayTermId, PayYear, PayMonth, PayAA)");
    Run(ctx.db, "CREATE INDEX ix_TeachersRelations_Employee_Company "
                "ON TeachersRelations (MasterId, CompanyId)");
    Run(ctx.db, "CREATE INDEX ix_TeachersPayOut_Pay_Rule "
                "ON TeachersPayOut (TeachersPay_PayID, RelationsPayOut_ID)");
}

void UpgradeStep_0037_0038(StepContext &ctx)
{
    // A contract's day hours of a month are found without reading the months before it: the
    // unique index by date serves only the contract's whole history for a month's rows.
    Run(ctx.db, "CREATE INDEX ix_TeachersPayHours_Contract_Period "
                "ON TeachersPayHours (TeacherRelationId, PayYear, PayMonth, PayDate)");
}

void UpgradeStep_0038_0039(StepContext &ctx)
{
    // The index by the contract alone and the one by the employee alone are the first column of
    // the ones by their period, which serve every look-up they served: each pay stored wrote them
    // for nothing.
    Run(ctx.db, "DROP INDEX IF EXISTS ix_TeachersPay_PayTeacherRelationId");
    // IF EXISTS lets the step run on a database where either index is absent.
    Run(ctx.db, "DROP INDEX IF EXISTS ix_TeachersPay_PayMasterId");
}

} // namespace schema::upgrade_detail
