// Steps that lead from "az" to "bw".

#include "schema/upgrade/step_helpers.h"
#include "schema/upgrade/step_rows.h"
#include "schema/upgrade/steps.h"

namespace schema::upgrade_detail {

namespace {

// Binds the five fields of an AllRow to one Osyk_All insert, in the order of the column list. Both
// bs_bt and bt_bu write their link rows through it, so they share one column list.
void InsertAll(db::Database &db, const AllRow &row)
{
    Run(db,
        "INSERT INTO Osyk_All (Kad_Code, Eid_Code, Kpk_Code, DateFrom, DateTo) "
        "VALUES (?, ?, ?, ?, ?)",
        {row.kadCode, row.eidCode, row.kpkCode, row.dateFrom, row.dateTo});
}

} // namespace

void UpgradeStep_az_ba(StepContext &ctx)
{
    AddColumnWithDefault(ctx.db, kTeachersRelations, QStringLiteral("IsGetting12Wages"), kNoFlag,
                         db::kNo);
}

void UpgradeStep_ba_bb(StepContext &ctx)
{
    // Both items carry zero in all five numeric fields. F27 and the later items set the first and
    // last of those fields to 1.
    InsertPayOutItem(ctx.db, {"F25", "Χαρτόσημο", "Χαρτόσημο", 0, 0, 0, 0, 0});
    InsertPayOutItem(ctx.db, {"F26", "ΟΓΑ Χαρτοσήμου", "ΟΓΑ Χαρτοσήμου", 0, 0, 0, 0, 0});
}

void UpgradeStep_bb_bc(StepContext &ctx)
{
    db::Database &db = ctx.db;
    // NewColumn holds references to the shared definition strings rather than its own copies, so
    // those constants must outlive the arrays below. Only the column name is a plain C string, and
    // it is converted from UTF-8 at each call.
    struct NewColumn {
        const QString &table;
        const char *column;
        const QString &definition;
    };
    // The new columns are split into three arrays, with the IdCardType and RelationEndReason calls
    // placed between them. This makes every column call run in exactly the order written here.
    const NewColumn columns[] = {
        {kCompanies, "SEPECode", kText},
        {kCompanies, "OAEDCode", kText},
        {kCompanies, "KALCommunityCode", kText},
        {kCompanies, "KADCodeTax", kText},
        {kCompanies, "ResponsibleProperty", kText},
        {kTeachersMaster, "NationalityCode", kText},
    };
    for (const NewColumn &c : columns)
        AddColumn(db, c.table, QString::fromUtf8(c.column), c.definition);
    // "ΔAT": the second and third letters are the Latin A and T.
    AddColumnWithDefault(db, kTeachersMaster, QStringLiteral("IdCardType"), kText,
                         QStringLiteral("ΔAT - ΔΕΛΤΙΟ ΑΣΤΥΝΟΜΙΚΗΣ ΤΑΥΤΟΤΗΤΑΣ"));
    const NewColumn moreColumns[] = {
        {kTeachersMaster, "EducationLevelCode", kText},
        {kTeachersMaster, "HiringDate", kText},
        {kTeachersMaster, "TechnicalEducation", kText},
        {kTeachersMaster, "AdditionalSkills", kText},
        {kTeachersRelations, "SpecialityCodeOAED", kText},
        {kTeachersRelations, "RelationStatus", kInteger},
        {kTeachersRelations, "HasTermsForRelation", kNoFlag},
        {kTeachersRelations, "RealEndDate", kText},
        {kTeachersRelations, "LastWorkingDate", kText},
    };
    for (const NewColumn &c : moreColumns)
        AddColumn(db, c.table, QString::fromUtf8(c.column), c.definition);
    AddColumnWithDefault(db, kTeachersRelations, QStringLiteral("RelationEndReason"), kIntegerZero,
                         0);
    const NewColumn lastColumns[] = {
        {kTeachersRelations, "StartTime", kText},
        {kTeachersRelations, "IsFirstTimeInsurance", kNoFlag},
        {kTeachersRelations, "HasOaedReference", kNoFlag},
        {kTeachersRelations, "IsByOaed", kNoFlag},
        {kTeachersRelations, "OaedProgramCode", kText},
        {kTeachersRelations, "HasOaedEpidoma", kNoFlag},
        {kTeachersRelations, "EpidomaOaedCode", kText},
    };
    for (const NewColumn &c : lastColumns)
        AddColumn(db, c.table, QString::fromUtf8(c.column), c.definition);

    // Every code list filled below is read from the temporary database. Each list must exist there
    // under the same table name as the table created here.
    db::Database source = OpenTempDb(ctx);
    struct CodeList {
        const char *table;
        const char *thirdColumn;
    };
    // A non-null thirdColumn adds one more TEXT column to the created table and one more field to
    // the copy. Only the first three Kal lists use it, each with the column name given beside it.
    static const CodeList lists[] = {
        {"Nationality", nullptr},
        {"EducationLevel", nullptr},
        {"Oaed", nullptr},
        {"Sepe", nullptr},
        {"KadDoy", nullptr},
        {"Speciality", nullptr},
        {"KalCommunity", "MunicipalityCode"},
        {"KalMunicipality", "RegionalUnityCode"},
        {"KalRegionalUnity", "RegionCode"},
        {"KalRegion", nullptr},
        {"OaedProgram", nullptr},
    };
    for (const CodeList &list : lists) {
        // For KalCommunity the statement becomes "CREATE TABLE KalCommunity (Id INTEGER PRIMARY
        // KEY AUTOINCREMENT, Code TEXT, Description TEXT COLLATE GREEK, MunicipalityCode TEXT)".
        // The closing parenthesis is added only after the optional column.
        QString sql = QStringLiteral("CREATE TABLE %1 (Id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                     "Code TEXT, Description TEXT COLLATE GREEK")
                          .arg(QString::fromUtf8(list.table));
        if (list.thirdColumn)
            sql += QStringLiteral(", %1 TEXT").arg(QString::fromUtf8(list.thirdColumn));
        db.Execute(sql + QLatin1Char(')'));
    }
    // Every table is created in the first loop, so no list is copied until all eleven tables
    // exist.
    for (const CodeList &list : lists) {
        const QString table = QString::fromUtf8(list.table);
        // Id is left out of the copied columns. The autoincrement gives new ids in the order the
        // source rows are read, while the other fields are read by column name.
        QStringList columns{QStringLiteral("Code"), QStringLiteral("Description")};
        if (list.thirdColumn)
            columns << QString::fromUtf8(list.thirdColumn);
        // There is one placeholder per copied column, joined the same way as the column list.
        // Lists without a third column get "?,?", and the three Kal lists that have one get
        // "?,?,?".
        const QString marks =
            QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','));
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table, columns.join(QLatin1Char(',')), marks);
        // Every row of the same-named source table is copied. An empty source leaves the new table
        // empty.
        for (db::Recordset rs = source.Query(QStringLiteral("SELECT * FROM %1").arg(table));
             !rs.Eof(); rs.MoveNext()) {
            db::Params values;
            for (const QString &column : columns)
                values.push_back(StoredText(rs.Field(column)));
            db.Execute(insert, values);
        }
    }
}

void UpgradeStep_bc_bd(StepContext &ctx)
{
    // Existing teachers start with 0 in the new real column.
    AddColumnWithDefault(ctx.db, kTeachersMaster, QStringLiteral("DaysRight"), kRealZero, 0);
}

void UpgradeStep_bd_be(StepContext &ctx)
{
    // Drops HiringDate, one of the text columns that bb_bc added to the same table.
    DropColumn(ctx.db, kTeachersMaster, QStringLiteral("HiringDate"));
}

void UpgradeStep_be_bf(StepContext &ctx)
{
    // RemovedIkaDays (a real number) and RemoveIkaDays (a flag) are two separate columns despite
    // their near-identical names.
    AddColumnWithDefault(ctx.db, kTeachersPay, QStringLiteral("RemovedIkaDays"), kRealZero, 0);
    AddColumnWithDefault(ctx.db, kTeachersPay, QStringLiteral("RemoveIkaDays"), kNoFlag, db::kNo);
    AddColumnWithDefault(ctx.db, kTeachersPay, QStringLiteral("IsPregnancy"), kNoFlag, db::kNo);
}

void UpgradeStep_bf_bg(StepContext &ctx)
{
    // Only the PayTerms row with Id 35 is renamed. If no such row exists, the update changes
    // nothing.
    Run(ctx.db, "UPDATE PayTerms SET PayTerm = ?, PayTermShort = ? WHERE Id = 35",
        {"Καταβληθείσες Ανείσπρακτες Αποδοχές", "Καταβλ. Ανείσπρ. Αποδ."});
}

void UpgradeStep_bg_bh(StepContext &ctx)
{
    AddColumnWithDefault(ctx.db, kTeachersRelations, QStringLiteral("HasRaisedAllowance"), kNoFlag,
                         db::kNo);
}

void UpgradeStep_bh_bi(StepContext &ctx)
{
    AddColumn(ctx.db, kTeachersMaster, QStringLiteral("MKlimUnifiedTwo"), kText);
    AddColumn(ctx.db, kTeachersMaster, QStringLiteral("MKlimDateUnifiedTwo"), kText);
    // The R05 row is inserted only when no row with that code exists, so running the step again
    // adds no duplicate. The empty braces mean the condition has no bound values.
    if (!RecordExists(ctx.db, QStringLiteral("SystemTableDef"), QStringLiteral("Code = 'R05'"), {}))
        Run(ctx.db, "INSERT INTO SystemTableDef (Code, Description) VALUES ('R05', ?)",
            {"Νέου Μισθολογίου"});
}

void UpgradeStep_bi_bj(StepContext &ctx)
{
    InsertPayInItem(ctx.db, {"S30", "Υπερβάλλουσα Διαφορά", "Υπερβάλλουσα Διαφορά"});
}

void UpgradeStep_bj_bk(StepContext &ctx)
{
    InsertPayTerm(ctx.db, {36, "Αμοιβές Δ.Σ.", 0, 0, "Αμοιβές Δ.Σ."});
}

void UpgradeStep_bk_bl(StepContext &ctx)
{
    InsertPayTerm(ctx.db, {37, "Παροχές σε Είδος", 0, 0, "Παροχές σε Είδος"});
}

void UpgradeStep_bl_bm(StepContext &ctx)
{
    // F01 and F22 get the same new text in both description columns.
    Run(ctx.db, "UPDATE SystemPayOut SET Description = ?, ShortDescription = ? WHERE Code = 'F01'",
        {"ΙΚΑ+ΕΤΕΑΕΠ", "ΙΚΑ+ΕΤΕΑΕΠ"});
    Run(ctx.db, "UPDATE SystemPayOut SET Description = ?, ShortDescription = ? WHERE Code = 'F22'",
        {"Ε.Τ.Ε.Α.Ε.Π.", "Ε.Τ.Ε.Α.Ε.Π."});
    // replace() matches letters exactly, case included.
    Run(ctx.db,
        "UPDATE SystemPayOut SET Description = replace(Description, ?1, ?2), "
        "ShortDescription = replace(ShortDescription, ?1, ?2) "
        "WHERE Code IN ('F03', 'F04', 'F08', 'F17')",
        {"(νυν Ε.Τ.Ε.Α.)", "(νυν Ε.Τ.Ε.Α.Ε.Π.)"});
}

void UpgradeStep_bm_bn(StepContext &ctx)
{
    // Each of the three flag columns starts as db::kNo in every existing pay.
    for (const char *column : {"PayIsSendToAPD", "PayIsSendToFMY", "PayIsSendToBNK"})
        AddColumnWithDefault(ctx.db, kTeachersPay, QString::fromUtf8(column), kNoFlag, db::kNo);
}

void UpgradeStep_bn_bo(StepContext &ctx)
{
    SetSystemValue(ctx, QStringLiteral("CheckCoverPackCode"), db::kYes);
    db::Database source = OpenTempDb(ctx);
    // The table is emptied before the copy, so afterwards Osyk_Kpk holds exactly the rows read
    // from Dn_kpk.
    Run(ctx.db, "DELETE FROM Osyk_Kpk");
    for (db::Recordset rs = source.Query(QStringLiteral("SELECT * FROM Dn_kpk")); !rs.Eof();
         rs.MoveNext()) {
        db::Params values;
        // Source columns are read by the positional names Field1 to Field6 and bound in that
        // order. Field1 goes to Code and Field6 to DateFrom.
        for (int field = 1; field <= 6; ++field)
            values.push_back(StoredText(rs.Field(QStringLiteral("Field%1").arg(field))));
        Run(ctx.db,
            "INSERT INTO Osyk_Kpk (Code, Description, cPRC, mPRC, aPRC, DateFrom) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            values);
    }
}

void UpgradeStep_bo_bp(StepContext &ctx)
{
    AddColumn(ctx.db, QStringLiteral("TeachersPayIn"), QStringLiteral("PayInComments"), kText);
    AddColumnWithDefault(ctx.db, kTeachersRelations, QStringLiteral("GetDaysFromTimetable"),
                         kNoFlag, db::kNo);
}

void UpgradeStep_bp_bq(StepContext &ctx)
{
    // The system-wide flag and the per-pay flag are added together, both with the same flag
    // definition and no explicit default value.
    AddColumn(ctx.db, QStringLiteral("System"), QStringLiteral("FMYIsGlobal"), kNoFlag);
    AddColumn(ctx.db, kTeachersPay, QStringLiteral("PayFMYIsGlobal"), kNoFlag);
}

void UpgradeStep_bq_br(StepContext &ctx)
{
    InsertPayOutItem(ctx.db, {"F27", "Ε.Φ.Κ.Α.", "Ε.Φ.Κ.Α.", 1, 0, 0, 0, 1});
}

void UpgradeStep_br_bs(StepContext &ctx)
{
    AddColumnWithDefault(ctx.db, kTeachersRelations, QStringLiteral("BoardMemberPRC"), kRealZero,
                         0);
}

void UpgradeStep_bs_bt(StepContext &ctx)
{
    // Each row writes its Osyk_All link and its Osyk_Kpk entry together, so the two tables gain
    // matching rows one by one.
    for (const auto &row : kBoardAndEtaaRows) {
        InsertAll(ctx.db, row.all);
        InsertKpk(ctx.db, row.kpk);
    }
}

void UpgradeStep_bt_bu(StepContext &ctx)
{
    db::Database &db = ctx.db;
    SetSystemValue(ctx, QStringLiteral("CheckCoverPackCode"), db::kYes);
    // A single kad code '0800' is added first, and the second loop below links every rule row to
    // it.
    Run(db, "INSERT INTO Osyk_Kad (Code, Description) VALUES ('0800', ?)",
        {"Υπαγόμενοι στην ρύθμιση σύμφωνα με τις διατάξεις της παρ. 9 του αρ. 39 του Ν. 4387/16"});
    for (const SpecialityPackRow &row : kLaw4387Rows) {
        Run(db, "INSERT INTO Osyk_Eid (Code, Description) VALUES (?, ?)",
            {row.eidCode, row.description});
        // nullptr is passed as the sixth field. The bu_bv step then sets DateFrom on every
        // Osyk_Kpk row where it is NULL.
        InsertKpk(db, {row.kpkCode, row.description, row.cPRC, row.mPRC, row.aPRC, nullptr});
    }
    // The link rows are written only after all specialities and packages exist. Each uses code
    // '0800' and the same fixed from and to values.
    for (const SpecialityPackRow &row : kLaw4387Rows)
        InsertAll(db, {"0800", row.eidCode, row.kpkCode, "201701", "999912"});
}

void UpgradeStep_bu_bv(StepContext &ctx)
{
    // Rows that already have a DateFrom keep it.
    Run(ctx.db, "UPDATE Osyk_Kpk SET DateFrom = '201701' WHERE DateFrom IS NULL");
}

void UpgradeStep_bv_bw(StepContext &ctx)
{
    // Only pays with no net amount, no deductions and a positive base are changed. For example,
    // base 1000, out 0 and clean 0 becomes clean 1000, while a pay with out 50 is left alone.
    Run(ctx.db, "UPDATE TeachersPay SET PayCleanAmnt = PayTotalBaseAmnt "
                "WHERE PayCleanAmnt = 0 AND PayTotalBaseAmnt > 0 AND PayOutAmnt = 0");
}

} // namespace schema::upgrade_detail
