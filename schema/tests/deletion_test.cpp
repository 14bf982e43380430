#include "testing/data_folder_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using db::Params;

// Every link from a row to the row it belongs to (0 or NULL means none), whether or not the
// catalogue declares it as a foreign key; the declared keys are swept as well.
const struct {
    // Child table and column; a value other than 0 or NULL there must equal parent.key in some
    // row.
    const char *table;
    const char *column;
    const char *parent;
    const char *key;
} kReferences[] = {
    {"TeachersCompanies", "TeachersCompaniesMasterId", "TeachersMaster", "Id"},
    {"TeachersCompanies", "TeachersCompaniesCompanyId", "Companies", "Id"},
    {"TeachersRest", "MasterId", "TeachersMaster", "Id"},
    {"TeachersRelations", "MasterId", "TeachersMaster", "Id"},
    {"TeachersRelations", "CompanyId", "Companies", "Id"},
    {"TeachersRelations", "RelationId", "Relations", "Id"},
    {"TeachersRelationsSchools", "TeachersRelations_Id", "TeachersRelations", "Id"},
    {"TeachersRelationsSchools", "Schools_ID", "Schools", "Id"},
    {"TeachersRelationsPayIn", "TeachersRelations_ID", "TeachersRelations", "Id"},
    {"TeachersRelationsPayIn", "RelationsPayIn_ID", "RelationsPayIn", "ID"},
    {"TeachersWorkingHours", "TeacherRelationId", "TeachersRelations", "Id"},
    {"TeachersWorkingHours", "WorkingTypeId0", "WorkTypes", "Id"},
    {"RelationsPayIKAAmnts", "Relations_ID", "Relations", "Id"},
    {"RelationsPayIn", "Relations_ID", "Relations", "Id"},
    {"RelationsPayIn", "SystemPayIn_ID", "SystemPayIn", "ID"},
    {"RelationsPayInTerms", "RelationsPayIn_ID", "RelationsPayIn", "ID"},
    {"RelationsPayInTerms", "PayTerm_Id", "PayTerms", "Id"},
    {"RelationsPayOut", "Relations_ID", "Relations", "Id"},
    {"RelationsPayOut", "SystemPayOut_ID", "SystemPayOut", "ID"},
    {"RelationsPayOutTerms", "RelationsPayOut_ID", "RelationsPayOut", "ID"},
    {"RelationsPayOutTerms", "PayTerm_Id", "PayTerms", "Id"},
    {"RelationsPayInOut", "RelationsPayIn_ID", "RelationsPayIn", "ID"},
    {"RelationsPayInOut", "RelationsPayOut_ID", "RelationsPayOut", "ID"},
    {"TeachersPay", "PayTeacherRelationId", "TeachersRelations", "Id"},
    {"TeachersPay", "PayMasterId", "TeachersMaster", "Id"},
    {"TeachersPay", "PaySchools_ID", "Schools", "Id"},
    {"TeachersPay", "PayTermId", "PayTerms", "Id"},
    {"TeachersPayIn", "TeachersPay_PayID", "TeachersPay", "PayId"},
    {"TeachersPayIn", "RelationsPayIn_ID", "RelationsPayIn", "ID"},
    {"TeachersPayIn", "PayIn_ID", "TeachersRelationsPayIn", "ID"},
    {"TeachersPayOut", "TeachersPay_PayID", "TeachersPay", "PayId"},
    {"TeachersPayOut", "RelationsPayOut_ID", "RelationsPayOut", "ID"},
    {"TeachersPayDates", "PayId", "TeachersPay", "PayId"},
    {"TeachersLoans", "LoanTeachersCompaniesId", "TeachersCompanies", "TeachersCompaniesId"},
    {"TeachersLoans", "LoanPayId", "TeachersPay", "PayId"},
    {"TeachersPayHours", "TeacherRelationId", "TeachersRelations", "Id"},
    {"CompanyBank", "CompanyId", "Companies", "Id"},
    {"Schools", "Companies_ID", "Companies", "Id"},
    {"UsersAuthorities", "Userid", "Users", "Id"},
};

int OrphansOf(db::Database &database, const QString &table, const QString &column,
              const QString &parent, const QString &key)
{
    return int(
        database
            .Scalar(QStringLiteral("SELECT count(*) FROM \"%1\" c WHERE c.\"%2\" IS NOT NULL "
                                   "AND c.\"%2\" <> 0 AND NOT EXISTS (SELECT 1 FROM \"%3\" p "
                                   "WHERE p.\"%4\" = c.\"%2\")")
                        .arg(table, column, parent, key))
            .toInt());
}

// Every row that points to a row that is gone, as "Table.Column (count)" texts.
QStringList Orphans(db::Database &database)
{
    QStringList found;
    auto check = [&](const QString &table, const QString &column, const QString &parent,
                     const QString &key) {
        // Only links with orphans are listed, e.g. "TeachersPayIn.TeachersPay_PayID (2)".
        if (const int n = OrphansOf(database, table, column, parent, key))
            found << QStringLiteral("%1.%2 (%3)").arg(table, column).arg(n);
    };
    // One row per declared foreign key of every table in main, so keys added to the catalogue are
    // swept without changing this file.
    db::Recordset keys = database.Query(
        QStringLiteral("SELECT m.name, k.\"from\", k.\"table\", k.\"to\" FROM sqlite_master m, "
                       "pragma_foreign_key_list(m.name) k WHERE m.type = 'table'"));
    for (; !keys.Eof(); keys.MoveNext())
        check(keys.Field(0).toString(), keys.Field(1).toString(), keys.Field(2).toString(),
              keys.Field(3).toString());
    // The hand list adds links the catalogue need not declare; a link in both places is checked
    // twice.
    for (const auto &r : kReferences)
        check(QString::fromUtf8(r.table), QString::fromUtf8(r.column), QString::fromUtf8(r.parent),
              QString::fromUtf8(r.key));
    return found;
}

// Two companies (1, 2) with departments 11 and 21 and bank rows; two contract types (1, 2), each
// with ceilings, one earnings and one deduction rule, their term links and their pair; person 1
// linked to both companies (links 1 and 2), person 2 to company 1 (link 3); contracts 1 (person 1,
// company 1, type 1), 2 (person 1, company 2, type 2) and 3 (person 2, company 1, type 2), each
// with its department, item, timetable, day hours and one pay (pay n of contract n) with lines,
// absence days and a loan repayment; every link has a loan entered by hand; user 2 with rights.
void Populate(db::Database &database)
{
    // Wraps Execute so the SQL can be written as UTF-8 literals.
    auto run = [&](const char *sql, const Params &params) {
        database.Execute(QString::fromUtf8(sql), params);
    };
    // All rows go in under one transaction, committed at the end.
    db::Transaction transaction(database);
    for (int company : {1, 2}) {
        run("INSERT INTO Companies (Id, CompanyCode, Company) VALUES (?, ?, ?)",
            {company, company, QStringLiteral("Εταιρία %1").arg(company)});
        run("INSERT INTO CompanyBank (CompanyId, BankCode, DebitAccount) VALUES (?, 5, ' ')",
            {company});
        // Department ids are company * 10 + 1, i.e. 11 and 21; contracts use the same formula for
        // their department link.
        run("INSERT INTO Schools (Id, SchoolCode, SchoolDescription, SchoolAA, Companies_ID) "
            "VALUES (?, ?, 'Τμήμα', 1, ?)",
            {company * 10 + 1, QStringLiteral("T%1").arg(company), company});
    }
    for (int type : {1, 2}) {
        run("INSERT INTO Relations (Id, Relation) VALUES (?, ?)",
            {type, QStringLiteral("ΙΚΑ - Τύπος %1").arg(type)});
        run("INSERT INTO RelationsPayIKAAmnts (Relations_ID, MaxAmntIKA, ValidFrom) "
            "VALUES (?, 6500, '2004-01-01')",
            {type});
        // Each contract type's earnings rule and deduction rule carry the type's id, which the
        // contract rows below use to refer to them.
        run("INSERT INTO RelationsPayIn (ID, Relations_ID, SystemPayIn_ID, OrderNo, ValidFrom, "
            "Parser, ValueAmnt, SystemTableDef_ID, SystemTableDef_Code) "
            "VALUES (?, ?, 1, 1, '2024-01-01', ' ', 0, 0, ' ')",
            {type, type});
        run("INSERT INTO RelationsPayOut (ID, Relations_ID, SystemPayOut_ID, OrderNo, MasterPRC, "
            "ClientPRC, ClientAmnt, ValidFrom) VALUES (?, ?, 1, 1, 22.29, 13.87, 0, '2024-01-01')",
            {type, type});
        // Each earnings rule applies to terms 1 and 13; each deduction rule applies to term 1
        // alone.
        for (int term : {1, 13})
            run("INSERT INTO RelationsPayInTerms (RelationsPayIn_ID, PayTerm_Id) VALUES (?, ?)",
                {type, term});
        run("INSERT INTO RelationsPayOutTerms (RelationsPayOut_ID, PayTerm_Id) VALUES (?, 1)",
            {type});
        run("INSERT INTO RelationsPayInOut (RelationsPayIn_ID, RelationsPayOut_ID) VALUES (?, ?)",
            {type, type});
    }
    for (int person : {1, 2}) {
        run("INSERT INTO TeachersMaster (Id, SurName, Name) VALUES (?, ?, 'Όνομα')",
            {person, QStringLiteral("Επώνυμο %1").arg(person)});
        run("INSERT INTO TeachersRest (MasterId, MasterMemo) VALUES (?, 'Σημειώσεις')", {person});
    }
    const struct {
        int link, person, company;
    } links[] = {{1, 1, 1}, {2, 1, 2}, {3, 2, 1}};
    for (const auto &l : links) {
        run("INSERT INTO TeachersCompanies (TeachersCompaniesId, TeachersCompaniesMasterId, "
            "TeachersCompaniesCompanyId, TeachersCompaniesPaused) VALUES (?, ?, ?, 0)",
            {l.link, l.person, l.company});
        // These three hand-entered loans keep LoanPayId NULL. With the three repayments added per
        // contract below, TeachersLoans starts with 6 rows, 3 of them with a NULL LoanPayId.
        run("INSERT INTO TeachersLoans (LoanTeachersCompaniesId, LoanPayId, LoanDate, "
            "LoanDescription, LoanInAmnt, LoanOutAmnt) VALUES (?, NULL, '2024-01-10', 'Δάνειο', "
            "500, 0)",
            {l.link});
    }
    const struct {
        int contract, person, company, type, link;
    } contracts[] = {{1, 1, 1, 1, 1}, {2, 1, 2, 2, 2}, {3, 2, 1, 2, 3}};
    // Contract, pay, earnings link and repayment all share the contract's number, so pay n belongs
    // to contract n and to link n.
    for (const auto &c : contracts) {
        run("INSERT INTO TeachersRelations (Id, MasterId, CompanyId, RelationId, StartDate, "
            "EnabledRelation) VALUES (?, ?, ?, ?, '2024-01-01', -1)",
            {c.contract, c.person, c.company, c.type});
        run("INSERT INTO TeachersRelationsSchools (TeachersRelations_Id, Schools_ID, Valid) "
            "VALUES (?, ?, -1)",
            {c.contract, c.company * 10 + 1});
        run("INSERT INTO TeachersRelationsPayIn (ID, TeachersRelations_ID, RelationsPayIn_ID, "
            "Inactive, NewAmnt) VALUES (?, ?, ?, 0, 0)",
            {c.contract, c.contract, c.type});
        run("INSERT INTO TeachersWorkingHours (TeacherRelationId, WorkingOrderNo, WorkingWeek, "
            "WorkingTypeId0, WorkingHours0) VALUES (?, 1, 1, 1, 4)",
            {c.contract});
        run("INSERT INTO TeachersPayHours (TeacherRelationId, PayDate, PayOrderNo, PayWeek, "
            "PayTypeId0, PayHours0) VALUES (?, '2024-01-08', 1, 1, 1, 4)",
            {c.contract});
        // PaySchools_ID is 0, which counts as no link and is skipped by OrphansOf.
        run("INSERT INTO TeachersPay (PayId, PayMasterId, PayTeacherRelationId, PayTermId, PayAA, "
            "PayMonth, PayYear, PaySchools_ID, PayLoanAmnt, PayFinalAmnt) "
            "VALUES (?, ?, ?, 1, 1, 1, 2024, 0, 50, 900)",
            {c.contract, c.person, c.contract});
        run("INSERT INTO TeachersPayIn (TeachersPay_PayID, RelationsPayIn_ID, PayIn_ID, PayInAmnt) "
            "VALUES (?, ?, ?, 1000)",
            {c.contract, c.type, c.contract});
        run("INSERT INTO TeachersPayOut (TeachersPay_PayID, ClientPayOutAmnt, MasterPayOutAmnt, "
            "RelationsPayOut_ID) VALUES (?, 138.7, 222.9, ?)",
            {c.contract, c.type});
        run("INSERT INTO TeachersPayDates (PayId, AbsentDate) VALUES (?, '2024-01-15')",
            {c.contract});
        run("INSERT INTO TeachersLoans (LoanTeachersCompaniesId, LoanPayId, LoanDate, "
            "LoanDescription, LoanInAmnt, LoanOutAmnt) VALUES (?, ?, '2024-01-31', "
            "'Μισθοδοσία / Ιανουάριος - 2024', 0, 50)",
            {c.link, c.contract});
    }
    // User 2 gets a blank code, which VerifySecurityCode never matches; the supervisor stays user
    // 1.
    run("INSERT INTO Users (Id, Code, Description) VALUES (2, ' ', 'Χρήστης')", {});
    run("INSERT INTO UsersAuthorities (Userid, UserObject, UserUse, UserNew, UserEdit, UserDelete) "
        "VALUES (2, 'frmTeachers', -1, -1, -1, 0)",
        {});
    transaction.Commit();
}

// One statement of a deletion path with its bound values, run in the listed order.
struct Statement {
    const char *sql;
    Params params;
};

// A count the data must show once the path has run.
struct Expectation {
    const char *query;
    int count;
};

TEST(Deletion, LeavesNoOrphanOnAnyPath)
{
    // Deleting contract type 1 alone must take contract 1, pay 1 and pay 1's repayment with it
    // (pays 3 to 2, loans 6 to 5). Earnings rule 1 must go too, while all three links stay. The
    // company path must leave only contract 2 with pay 2, link 2 with its two loans, department 21
    // and both people.
    const struct {
        const char *name;
        // Each person path removes one link, then that person's contracts in the company, then
        // every person left with no link. In the first, person 1 keeps link 2, so nobody goes. In
        // the second, link 3 was person 2's last, so person 2 and their TeachersRest row go and
        // loans drop from 6 to 4.
        std::vector<Statement> statements; // as the deleting writer runs them
        // Deleting pay 1 alone must remove its absence day and its repayment rather than clear
        // LoanPayId. Link 1 then keeps only its hand-entered loan, and three NULL LoanPayIds
        // remain. Deleting pays 1 and 3 with their repayments leaves one pay, one pay line and
        // four loans. Deleting user 2 must take its rights with it.
        std::vector<Expectation> after;
    } cases[] = {
        {"contract type: the type row alone",
         {{"DELETE FROM Relations WHERE Id = ?", {1}}},
         {{"SELECT count(*) FROM TeachersRelations", 2},
          {"SELECT count(*) FROM TeachersPay", 2},
          {"SELECT count(*) FROM RelationsPayIn", 1},
          {"SELECT count(*) FROM TeachersLoans", 5},
          {"SELECT count(*) FROM TeachersCompanies", 3}}},
        {"company: bank rows, contracts, company",
         {{"DELETE FROM CompanyBank WHERE CompanyId = ?", {1}},
          {"DELETE FROM TeachersRelations WHERE CompanyId = ?", {1}},
          {"DELETE FROM Companies WHERE Id = ?", {1}}},
         {{"SELECT count(*) FROM TeachersPay", 1},
          {"SELECT count(*) FROM TeachersCompanies", 1},
          {"SELECT count(*) FROM Schools", 1},
          {"SELECT count(*) FROM TeachersLoans", 2},
          {"SELECT count(*) FROM TeachersMaster", 2}}},
        {"person in one of two companies",
         {{"DELETE FROM TeachersCompanies WHERE TeachersCompaniesId = ?", {1}},
          {"DELETE FROM TeachersRelations WHERE CompanyId = ? AND MasterId = ?", {1, 1}},
          {"DELETE FROM TeachersMaster WHERE Id IN (SELECT m.Id FROM TeachersMaster m LEFT JOIN "
           "TeachersCompanies c ON m.Id = c.TeachersCompaniesMasterId "
           "WHERE c.TeachersCompaniesMasterId IS NULL)",
           {}}},
         {{"SELECT count(*) FROM TeachersMaster WHERE Id = 1", 1},
          {"SELECT count(*) FROM TeachersCompanies WHERE TeachersCompaniesMasterId = 1", 1},
          {"SELECT count(*) FROM TeachersPay", 2},
          {"SELECT count(*) FROM TeachersLoans WHERE LoanTeachersCompaniesId = 2", 2},
          {"SELECT count(*) FROM TeachersRest", 2}}},
        {"person in the last company",
         {{"DELETE FROM TeachersCompanies WHERE TeachersCompaniesId = ?", {3}},
          {"DELETE FROM TeachersRelations WHERE CompanyId = ? AND MasterId = ?", {1, 2}},
          {"DELETE FROM TeachersMaster WHERE Id IN (SELECT m.Id FROM TeachersMaster m LEFT JOIN "
           "TeachersCompanies c ON m.Id = c.TeachersCompaniesMasterId "
           "WHERE c.TeachersCompaniesMasterId IS NULL)",
           {}}},
         {{"SELECT count(*) FROM TeachersMaster", 1},
          {"SELECT count(*) FROM TeachersRest", 1},
          {"SELECT count(*) FROM TeachersPay", 2},
          {"SELECT count(*) FROM TeachersLoans", 4}}},
        {"pay: the pay row alone",
         {{"DELETE FROM TeachersPay WHERE PayId = ?", {1}}},
         {{"SELECT count(*) FROM TeachersPay", 2},
          {"SELECT count(*) FROM TeachersPayDates", 2},
          {"SELECT count(*) FROM TeachersLoans WHERE LoanTeachersCompaniesId = 1", 1},
          {"SELECT count(*) FROM TeachersLoans WHERE LoanPayId IS NULL", 3}}},
        {"pay: repayments, pays, absence days",
         {{"DELETE FROM TeachersLoans WHERE LoanPayId IN (?, ?)", {1, 3}},
          {"DELETE FROM TeachersPay WHERE PayId IN (?, ?)", {1, 3}},
          {"DELETE FROM TeachersPayDates WHERE PayId IN (?, ?)", {1, 3}}},
         {{"SELECT count(*) FROM TeachersPay", 1},
          {"SELECT count(*) FROM TeachersPayIn", 1},
          {"SELECT count(*) FROM TeachersLoans", 4}}},
        {"user",
         {{"DELETE FROM Users WHERE Id = ?", {2}}},
         {{"SELECT count(*) FROM UsersAuthorities", 0}, {"SELECT count(*) FROM Users", 1}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case, so each path starts from the same populated data.
        fixtures::DataFolder folder;
        db::Database &database = folder.db();
        Populate(database);
        // The populated data must itself be orphan-free, so any orphan found later comes from the
        // case's statements.
        ASSERT_TRUE(Orphans(database).isEmpty());

        // The statements run in one transaction, as the deleting writer runs them.
        db::Transaction transaction(database);
        for (const Statement &s : c.statements)
            database.Execute(QString::fromUtf8(s.sql), s.params);
        transaction.Commit();

        // Joining the list makes a failure name every orphaned link with its count.
        EXPECT_EQ(Orphans(database).join(QStringLiteral(", ")).toStdString(), "");
        EXPECT_TRUE(database.Query(QStringLiteral("PRAGMA foreign_key_check")).IsEmpty());
        for (const Expectation &e : c.after) {
            SCOPED_TRACE(e.query);
            EXPECT_EQ(database.Scalar(QString::fromUtf8(e.query)).toInt(), e.count);
        }
    }
}

} // namespace
