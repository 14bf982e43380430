// Steps "A" to "^9".

#include "schema/repairs/data_repairs.h"
#include "schema/upgrade/step_helpers.h"
#include "schema/upgrade/steps.h"

#include <QDate>

namespace schema::upgrade_detail {

void UpgradeStep_A_A(StepContext &ctx)
{
    db::Database &db = ctx.db;
    // Every existing school gets Companies_ID 1. From now on, deleting a company also deletes its
    // schools through the cascade.
    AddColumnWithDefault(db, QStringLiteral("Schools"), QStringLiteral("Companies_ID"),
                         QStringLiteral("INTEGER REFERENCES Companies (Id) ON DELETE CASCADE"), 1);
    Run(db, "CREATE INDEX IF NOT EXISTS ix_Schools_Companies_ID ON Schools (Companies_ID)");

    // The first two names carry Greek letters (capital iota, kappa, alpha; small omicron).
    AddColumn(db, kTeachersPay, QStringLiteral("PayObligationIKADays"), kReal);
    AddColumn(db, kTeachersPay, QStringLiteral("PayHours"), kReal);
    // The new columns are filled from the old ones before the old ones are dropped. Dropping first
    // would lose the stored hours and days.
    Run(db, "UPDATE TeachersPay SET PayObligationIKADays = PayObligationΙΚΑDays, "
            "PayHours = PayHοurs");
    DropColumn(db, kTeachersPay, QStringLiteral("PayHοurs"));
    DropColumn(db, kTeachersPay, QStringLiteral("PayObligationΙΚΑDays"));

    // The numbering loop below runs only when AddColumn returns true.
    if (AddColumn(db, QStringLiteral("SystemPayOut"), QStringLiteral("Code"),
                  QStringLiteral("TEXT COLLATE GREEK_NOCASE"))) {
        // Numbered by position in ID order, not by the ID itself.
        int position = 0;
        for (db::Recordset rs = db.Query(QStringLiteral("SELECT ID FROM SystemPayOut ORDER BY ID"));
             !rs.Eof(); rs.MoveNext()) {
            // position counts rows, not IDs: IDs 3, 7 and 9 become F01, F02 and F03. The width of
            // 2 pads with a zero, so a hundredth row would get F100.
            ++position;
            db.Execute(QStringLiteral("UPDATE SystemPayOut SET Code = ? WHERE ID = ?"),
                       {QStringLiteral("F%1").arg(position, 2, 10, QLatin1Char('0')), rs.Field(0)});
        }
    }
    // The unique index is built only after the codes are filled. IF NOT EXISTS lets the statement
    // run whether or not the column was new.
    Run(db, "CREATE UNIQUE INDEX IF NOT EXISTS ux_SystemPayOut_Code ON SystemPayOut (Code)");
}

void UpgradeStep_B_B(StepContext &ctx)
{
    db::Database &db = ctx.db;
    AddColumn(db, kTeachersPay, QStringLiteral("PayMinusIKA"), kReal);
    // Every RelationsPayIn rule gets a link to pay term 22. The existence check stops a rule that
    // already has the link from getting a second one.
    for (db::Recordset rs = db.Query(QStringLiteral("SELECT ID FROM RelationsPayIn ORDER BY ID"));
         !rs.Eof(); rs.MoveNext()) {
        const db::Value rule = rs.Field(0);
        if (!RecordExists(db, QStringLiteral("RelationsPayInTerms"),
                          QStringLiteral("RelationsPayIn_ID = ? AND PayTerm_ID = 22"), {rule}))
            db.Execute(QStringLiteral("INSERT INTO RelationsPayInTerms (RelationsPayIn_ID, "
                                      "PayTerm_Id) VALUES (?, 22)"),
                       {rule});
    }
}

void UpgradeStep_C_C(StepContext &ctx)
{
    db::Database &db = ctx.db;
    // The single space is the starting value for each new text column of Companies.
    const QString blank = QStringLiteral(" ");
    AddColumnWithDefault(db, kCompanies, QStringLiteral("Bank"), kIntegerZero, 0);
    AddColumnWithDefault(db, kCompanies, QStringLiteral("BankAccount"), kText, blank);
    AddColumnWithDefault(db, kCompanies, QStringLiteral("BankResponsible"), kText, blank);
    AddColumnWithDefault(db, kCompanies, QStringLiteral("UniqueNum"), kIntegerZero, 0);
    AddColumnWithDefault(db, kCompanies, QStringLiteral("CRDBCode"), kText, blank);
    AddColumnWithDefault(db, kCompanies, QStringLiteral("BankStore"), kText, blank);
    AddColumnWithDefault(db, kSystem, QStringLiteral("AU_Checked"), kYesFlag, db::kYes);
    // AU_Date starts as the date on which the upgrade itself runs.
    AddColumnWithDefault(db, kSystem, QStringLiteral("AU_Date"), kText, QDate::currentDate());
    AddColumnWithDefault(db, kSystem, QStringLiteral("AU_Schedule"),
                         QStringLiteral("INTEGER DEFAULT 1"), 1);
}

void UpgradeStep_D_D(StepContext &ctx)
{
    AddColumn(ctx.db, kSystem, QStringLiteral("AccountantText"), kText);
}

void UpgradeStep_E_E(StepContext &ctx)
{
    Run(ctx.db, "DROP TABLE ScriptsGrid");
    Run(ctx.db, "DROP TABLE ScriptsWhere");
    Run(ctx.db, "DROP TABLE ScriptsOrder");
}

void UpgradeStep_F_F(StepContext &ctx)
{
    InsertPayInItem(ctx.db, {"S19", "Επίδομα Ταμείου", "Επ. Ταμ."});
    InsertPayInItem(ctx.db, {"S20", "Επίδομα Χρήσης Η/Υ", "Επ. Χ. ΗΥ"});
}

void UpgradeStep_G_G(StepContext &ctx)
{
    InsertPayOutItem(ctx.db, {"F10", "ΕΛΙΓΕ", "ΕΛΙΓΕ", 1, 0, 0, 0.5, 0});
}

void UpgradeStep_H_H(StepContext &ctx)
{
    // Row 99 is moved to Id 32 and renamed in the same statement. A database without row 99 is
    // left unchanged.
    Run(ctx.db, "UPDATE PayTerms SET Id = 32, PayTerm = ?, PayTermShort = ? WHERE Id = 99",
        {"Αναδρομικές Εισφορές", "Αναδρ. Εισφορές"});
}

void UpgradeStep_I_I(StepContext &ctx)
{
    db::Database &db = ctx.db;
    InsertPayOutItem(db, {"F11", "ΤΣΜΕΔΕ Κύρια Σύνταξη", "ΤΣΜΕΔΕ Κ.Σ.", 1, 0, 13.33, 6.67, 0});
    InsertPayOutItem(db, {"F12", "ΤΣΜΕΔΕ Επικουρικό", "ΤΣΜΕΔΕ Επ.", 1, 0, 3, 3, 0});
    InsertPayOutItem(db, {"F13", "ΤΣΜΕΔΕ Κλάδος Πρόνοιας", "ΤΣΜΕΔΕ Κλ. Πρ.", 1, 0, 0, 4, 0});
    InsertPayOutItem(db, {"F14", "ΤΣΜΕΔΕ Κλάδος Υγείας", "ΤΣΜΕΔΕ Κλ. Υγ.", 1, 0, 0, 2.15, 0});
    InsertPayOutItem(db, {"F15", "ΤΣΜΕΔΕ ΙΚΑ Ασθενείας", "ΤΣΜΕΔΕ ΙΚΑ Ασθ.", 1, 0, 7.43, 4.18, 0});
    InsertPayInItem(db, {"S21", "Επίδομα Διδακτικής Προετοιμασίας", "Επ. Διδ. Πρ."});

    // ChildrenChecked and HaveFMYDiscount are set to yes on every row with a positive Id. Each
    // update runs only when its AddColumn call returns true.
    if (AddColumn(db, kTeachersMaster, QStringLiteral("ChildrenChecked"), kYesFlag))
        Run(db, "UPDATE TeachersMaster SET ChildrenChecked = ? WHERE Id > 0", {db::kYes});
    if (AddColumn(db, kTeachersRelations, QStringLiteral("HaveFMYDiscount"), kYesFlag))
        Run(db, "UPDATE TeachersRelations SET HaveFMYDiscount = ? WHERE Id > 0", {db::kYes});
    // HaveExtraPRC becomes yes only where RelationType differs from 2. A row whose RelationType is
    // NULL fails the comparison and keeps its starting value.
    if (AddColumn(db, kTeachersRelations, QStringLiteral("HaveExtraPRC"), kNoFlag))
        Run(db, "UPDATE TeachersRelations SET HaveExtraPRC = ? WHERE RelationType <> 2",
            {db::kYes});
}

void UpgradeStep_J_J(StepContext &ctx)
{
    InsertPayTerm(ctx.db,
                  {33, "Mη Ληφθείσα Άδεια ΜΕ Κρατήσεις Ασφαλ. Ταμείων", 0, 0, "Μη Ληφθ.με κρατ."});
    InsertPayTerm(ctx.db, {34, "Άδεια Ληφθείσα", 0, 0, "Άδεια Ληφθ."});
    // Terms 31 to 34 are linked on the "In" side with code S01, and terms 33 and 34 on the "Out"
    // side with an empty code.
    LinkRules(ctx.db, QStringLiteral("In"), {31, 32, 33, 34}, QStringLiteral("S01"));
    LinkRules(ctx.db, QStringLiteral("Out"), {33, 34}, {});
}

void UpgradeStep_K_K(StepContext &ctx)
{
    InsertScript(ctx.db, {5, 20, 11, "Λογιστικό Άρθρο"});
}

void UpgradeStep_L_L(StepContext &ctx)
{
    // A company's CompanyBank rows are removed with the company through the cascade. The index
    // below serves look-ups by CompanyId.
    Run(ctx.db, "CREATE TABLE CompanyBank ("
                "CompanyId INTEGER REFERENCES Companies (Id) ON DELETE CASCADE, "
                "BankCode INTEGER, DebitAccount TEXT, BankResponsible TEXT, SpecialCode TEXT, "
                "BankStore TEXT)");
    Run(ctx.db, "CREATE INDEX ix_CompanyBank_CompanyId ON CompanyBank (CompanyId)");
    AddColumn(ctx.db, kTeachersMaster, QStringLiteral("BankCode"), kInteger);
}

void UpgradeStep_M_M(StepContext &ctx)
{
    InsertPayOutItem(ctx.db, {"F16", "ΤΕΑΗΕ", "ΤΕΑΗΕ", 1, 0, 3, 3, 0});
}

void UpgradeStep_N_N(StepContext &ctx)
{
    db::Database source = OpenTempDb(ctx);
    db::Database &db = ctx.db;
    Run(db, "CREATE TABLE Osyk_Kad (Code TEXT, Description TEXT COLLATE GREEK)");
    Run(db, "CREATE TABLE Osyk_Eid (Code TEXT, Description TEXT COLLATE GREEK)");
    Run(db, "CREATE TABLE Osyk_Kpk (Code TEXT, Description TEXT COLLATE GREEK, cPRC TEXT, "
            "mPRC TEXT, aPRC TEXT)");
    // The indexes are built before the copy below, so each insert also updates them.
    Run(db, "CREATE INDEX ix_Osyk_Kpk_Code ON Osyk_Kpk (Code)");
    Run(db, "CREATE TABLE Osyk_All (Kad_Code TEXT, Eid_Code TEXT, Kpk_Code TEXT, "
            "DateFrom TEXT, DateTo TEXT)");
    Run(db, "CREATE INDEX ix_Osyk_All_Codes ON Osyk_All (Kad_Code, Eid_Code, Kpk_Code)");

    // Copy pairs a source query with an insert and the number of positional fields to read from
    // each row. That number must equal the insert's placeholder count.
    struct Copy {
        const char *from;
        const char *insert;
        int fields;
    };
    static const Copy copies[] = {
        {"SELECT * FROM Dn_kad", "INSERT INTO Osyk_Kad (Code, Description) VALUES (?, ?)", 2},
        {"SELECT * FROM Dn_eid", "INSERT INTO Osyk_Eid (Code, Description) VALUES (?, ?)", 2},
        {"SELECT * FROM Dn_kpk",
         "INSERT INTO Osyk_Kpk (Code, Description, cPRC, mPRC, aPRC) VALUES (?, ?, ?, ?, ?)", 5},
        {"SELECT * FROM Dn_kadeidkpk",
         "INSERT INTO Osyk_All (Kad_Code, Eid_Code, Kpk_Code, DateFrom, DateTo) "
         "VALUES (?, ?, ?, ?, ?)",
         5},
    };
    for (const Copy &copy : copies) {
        for (db::Recordset rs = source.Query(QString::fromUtf8(copy.from)); !rs.Eof();
             rs.MoveNext()) {
            db::Params values;
            // For Dn_kpk, Field1 to Field5 go to Code, Description, cPRC, mPRC and aPRC in that
            // order.
            for (int field = 1; field <= copy.fields; ++field)
                values.push_back(StoredText(rs.Field(QStringLiteral("Field%1").arg(field))));
            Run(db, copy.insert, values);
        }
    }
}

void UpgradeStep_O_O(StepContext &ctx)
{
    InsertPayInItem(ctx.db, {"S22", "Επίδομα Τριετίας", "Επ. Τρι."});
    InsertPayInItem(ctx.db, {"S23", "Επίδομα Ανθυγιεινής Εργασίας", "Επ. Αν. Ερ"});
}

void UpgradeStep_P_P(StepContext &ctx)
{
    InsertScript(ctx.db, {5, 17, 12, "Βιβλίο Αδειών"});
    // The report definition is copied right after its script row is inserted.
    CopyReportDefinition(ctx, QStringLiteral("rTB517"));
}

void UpgradeStep_Q_Q(StepContext &ctx)
{
    // Existing contracts get an empty string rather than no value.
    AddColumnWithDefault(ctx.db, kTeachersRelations, QStringLiteral("EmploymentDate"), kText,
                         QStringLiteral(""));
    RetypeColumn(ctx.db, kTeachersRelations, QStringLiteral("TWorkingHours"), kText);
}

void UpgradeStep_R_R(StepContext &ctx)
{
    // Every existing row spans months 1 to 12.
    AddColumnWithDefault(ctx.db, kMKlim, QStringLiteral("MonthFrom"),
                         QStringLiteral("INTEGER DEFAULT 1"), 1);
    AddColumnWithDefault(ctx.db, kMKlim, QStringLiteral("MonthTo"),
                         QStringLiteral("INTEGER DEFAULT 12"), 12);
}

void UpgradeStep_S_S(StepContext &ctx)
{
    InsertPayOutItem(ctx.db, {"F17", "ΤΕΑΙΤ", "ΤΕΑΙΤ", 1, 0, 3, 3, 0});
}

void UpgradeStep_T_T(StepContext &ctx)
{
    // F16 and F17 are added by the M_M and S_S steps, so this update must run after both.
    Run(ctx.db, "UPDATE SystemPayOut SET MaxAmntIKA = ? WHERE Code IN ('F17', 'F16')", {db::kYes});
}

// Changes nothing, but still takes its place in the chain of steps.
void UpgradeStep_U_U(StepContext &) {}

void UpgradeStep_V_V(StepContext &ctx)
{
    const QString amounts = QStringLiteral("RelationsPayIKAAmnts");
    AddColumnWithDefault(ctx.db, kTeachersMaster, QStringLiteral("IsNewInsurance"), kNoFlag,
                         db::kNo);
    AddColumnWithDefault(ctx.db, amounts, QStringLiteral("MaxAmntIKANew"), kRealZero, 0);
    AddColumnWithDefault(ctx.db, amounts, QStringLiteral("MaxDailyAmntIKANew"), kRealZero, 0);
}

void UpgradeStep_W_W(StepContext &ctx)
{
    InsertPayInItem(ctx.db, {"S24", "Επίδομα Συμψηφισμού", "Επ. Συμψ."});
    InsertPayInItem(ctx.db, {"S25", "Επίδομα Ξένης Γλώσσας", "Επ. Ξ.Γ."});
}

void UpgradeStep_X_X(StepContext &ctx)
{
    AddColumnWithDefault(ctx.db, kTeachersRelations, QStringLiteral("HaveMinusPRC"), kNoFlag,
                         db::kNo);
}

void UpgradeStep_Y_Y(StepContext &ctx)
{
    InsertPayOutItem(ctx.db, {"F18", "ΑΠΕΡΓΙΑ", "ΑΠΕΡΓΙΑ", 0, 0, 0, 0, 0});
    InsertPayInItem(ctx.db, {"S26", "Άλλες Αμοιβές", "Αλλες Αμ."});
}

void UpgradeStep_Z_Z(StepContext &ctx)
{
    AddColumnWithDefault(ctx.db, kTeachersRelations, QStringLiteral("HasMaxLimit"), kNoFlag,
                         db::kNo);
    AddColumnWithDefault(ctx.db, kTeachersRelations, QStringLiteral("MaxLimit"), kRealZero, 0);
}

void UpgradeStep_Caret1_Caret1(StepContext &ctx)
{
    InsertPayOutItem(ctx.db, {"F19", "ΜΕΙΩΣΗ ΕΙΣΦΟΡΩΝ ΙΚΑ", "ΜΕΙΩΣΗ ΕΙΣΦ. ΙΚΑ", 1, 0, 0, 0, 0});
    AddColumnWithDefault(ctx.db, kTeachersRelations, QStringLiteral("HasMinusIKA"), kNoFlag,
                         db::kNo);
}

void UpgradeStep_Caret2_Caret2(StepContext &ctx)
{
    InsertScript(ctx.db, {5, 18, 13, "Κατάσταση Επιχορηγούμενων Μισθωτών"});
    CopyReportDefinition(ctx, QStringLiteral("rT518518"));
}

void UpgradeStep_Caret3_Caret3(StepContext &ctx)
{
    AddColumn(ctx.db, kTeachersMaster, QStringLiteral("iban"), kText);
    if (AddColumn(ctx.db, kTeachersRelations, QStringLiteral("SupportOAEDCategory"),
                  kIntegerZero)) {
        // Every row is set to 0 first, then to 1 where MasterSupportPrc is positive. Reversing the
        // two updates would reset every row to 0. Rows with a NULL MasterSupportPrc end with 0.
        Run(ctx.db, "UPDATE TeachersRelations SET SupportOAEDCategory = 0");
        Run(ctx.db, "UPDATE TeachersRelations SET SupportOAEDCategory = 1 "
                    "WHERE MasterSupportPrc > 0");
    }
}

void UpgradeStep_Caret4_Caret4(StepContext &ctx)
{
    // The repair reports its own failures; a failed run leaves no half-made links behind and
    // the chain goes on, as the data-check window can run the repair again.
    NoticeReporter reporter(ctx);
    // The links are kept only when the repair returns true; any other result rolls back everything
    // it wrote.
    db::Transaction repair(ctx.db);
    if (CheckAndFixMissedRelationsPayInOuts(ctx.db, reporter))
        repair.Commit();
    else
        repair.Rollback();
}

void UpgradeStep_Caret5_Caret5(StepContext &ctx)
{
    InsertPayInItem(ctx.db, {"S27", "Οικειοθελής Πρόσθετη Παροχή Σχολείου", "Οικ. Π.Π.Σχ."});
}

void UpgradeStep_Caret6_Caret6(StepContext &ctx)
{
    InsertScript(ctx.db, {7, 9, 7, "Γνωστοποίηση Συμβάσεων Μερικής Απασχόλησης"});
}

void UpgradeStep_Caret7_Caret7(StepContext &ctx)
{
    InsertPayOutItem(ctx.db,
                     {"F20", "ΤΣΜΕΔΕ Ειδική Προσαύξηση", "ΤΣΜΕΔΕ Ειδ. Προσαύξ.", 0, 0, 0, 0, 0});
}

void UpgradeStep_Caret8_Caret8(StepContext &ctx)
{
    // Every right-hand side reads the row as it was, so each condition moves up one place.
    Run(ctx.db, "UPDATE FamilyBonus SET Condition5 = Condition4, Condition4 = Condition3, "
                "Condition3 = Condition2, Condition2 = Condition1");
}

void UpgradeStep_Caret9_Caret9(StepContext &ctx)
{
    db::Database &db = ctx.db;
    AddColumn(db, kTeachersMaster, QStringLiteral("MKlimUnified"), kText);
    AddColumn(db, kTeachersMaster, QStringLiteral("MKlimDateUnified"), kText);
    AddColumn(db, kMKlim, QStringLiteral("klimType"), kText);
    // Only rows without a klimType get '01'; rows that already have one keep it.
    Run(db, "UPDATE MKlim SET klimType = '01' WHERE klimType IS NULL");
    // As with R05, the R04 row is inserted only when none with that code exists.
    if (!RecordExists(db, QStringLiteral("SystemTableDef"), QStringLiteral("Code = 'R04'"), {}))
        Run(db, "INSERT INTO SystemTableDef (Code, Description) VALUES ('R04', ?)",
            {"Ενιαίου Μισθολογίου"});
}

} // namespace schema::upgrade_detail
