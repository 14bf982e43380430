/*
 * Builds a registry test database. Insert writes a row by column name. RegistryData seeds company
 * 7 with its registry codes, a contract type and two pay items, and an export folder.
 * AnnouncementData adds two employees with one contract each. Tests derive from AnnouncementData
 * and use db(), context and exportFolder(), which last as long as the fixture object. Item,
 * Contract and PayIn all hang off the type key, so they only work after the base constructor has
 * inserted the contract type. GoldenPath and ReadFile let tests compare written files byte for
 * byte with stored ones.
 */
#pragma once

#include "pay/engine/engine_context.h"
#include "testing/data_folder_fixture.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <utility>
#include <vector>

namespace registry_fixtures {

using Columns = std::vector<std::pair<const char *, db::Value>>;

// Inserts a row of named columns; returns its key.
inline std::int64_t Insert(db::Database &db, const char *table, const Columns &columns)
{
    // Names and "?" marks are collected in column order, so each value binds to its own column.
    // Table and column names go straight into the statement text, so they must be literal
    // identifiers.
    QStringList names;
    QStringList marks;
    db::Params values;
    for (const auto &[name, value] : columns) {
        names << QString::fromUtf8(name);
        marks << QStringLiteral("?");
        values.push_back(value);
    }
    // Example: {{"Code", c}, {"Description", d}} on SystemPayIn gives INSERT INTO SystemPayIn
    // (Code,Description) VALUES (?,?).
    db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(QString::fromUtf8(table), names.join(u','), marks.join(u',')),
               values);
    // The key is the database's last insert, so nothing may be inserted between the Execute and
    // this call.
    return db.LastInsertId();
}

inline QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so a missing output compares unequal
    // to a non-empty golden file instead of failing here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString GoldenPath(const char *name)
{
    // REGISTRY_GOLDEN_DIR must be a string literal, because it is joined to "/" at compile time;
    // the file name is appended at run time.
    return QStringLiteral(REGISTRY_GOLDEN_DIR "/") + QString::fromUtf8(name);
}

// A company (7, tax number 12345678) with its registry codes and responsible person, a contract
// type with the items S01 and S02, and an export folder.
class RegistryData {
public:
    // ListingSql also hard-codes 7 in its WHERE clause, so the two must agree.
    static constexpr std::int64_t kCompany = 7;

    RegistryData()
    {
        // Fixing the company and the work date makes the exports independent of the day the tests
        // run.
        context.CurrentCompanyId = kCompany;
        context.WorkDate = QDate(2024, 9, 15);
        Insert(db(), "Companies",
               {{"Id", kCompany},
                {"CompanyCode", 7},
                {"Company", QStringLiteral("Φροντιστήριο Αλφα")},
                {"TaxNo", QStringLiteral("12345678")},
                {"SEPECode", QStringLiteral("12345")},
                {"OAEDCode", QStringLiteral("123456")},
                {"KADCodeTax", QStringLiteral("8510")},
                {"KALCommunityCode", QStringLiteral("12345678")},
                {"Responsible", QStringLiteral("Παπαδόπουλος Ιωάννης")},
                {"ResponsibleProperty", QStringLiteral("ΔΙΑΧΕΙΡΙΣΤΗΣ")},
                {"ResponsibleAddress", QStringLiteral("Οδός 1, Αθήνα")},
                {"ResponsibleTaxNo", QStringLiteral("012345678")},
                {"ProgramHours", 0}});
        // The only contract type. Item and Contract attach to it, so it must exist before they are
        // called.
        type = Insert(db(), "Relations", {{"Relation", QStringLiteral("Ιδιωτικοί εκπαιδευτικοί")}});
        // Orders 1 and 2 place S01 before S02 within the contract type.
        salaryItem = Item(QStringLiteral("S01"), 1);
        allowanceItem = Item(QStringLiteral("S02"), 2);
    }

    db::Database &db() { return folder.db(); }
    QString exportFolder() const { return exportDir.path(); }

    // Reuses the SystemPayIn row with this code if the data folder already has one, and adds it
    // otherwise. It then links that row to the contract type at the given order and returns the
    // link's key, which is the key PayIn expects.
    std::int64_t Item(const QString &code, int order)
    {
        db::Value item =
            db().Scalar(QStringLiteral("SELECT ID FROM SystemPayIn WHERE Code = ?"), {code});
        // Scalar gives a null value when no row matches, which is the case in which the item is
        // added.
        if (item.isNull())
            item = Insert(db(), "SystemPayIn", {{"Code", code}, {"Description", code}});
        return Insert(db(), "RelationsPayIn",
                      {{"Relations_ID", type},
                       {"SystemPayIn_ID", item},
                       {"OrderNo", order},
                       {"Parser", QStringLiteral(" ")},
                       {"ValueAmnt", 0},
                       {"SystemTableDef_ID", 0}});
    }

    // The person is also linked to company 7 in TeachersCompanies. ListingSql joins through that
    // table, so without the link the person would not appear.
    std::int64_t Employee(const Columns &columns)
    {
        const std::int64_t id = Insert(db(), "TeachersMaster", columns);
        Insert(db(), "TeachersCompanies",
               {{"TeachersCompaniesMasterId", id}, {"TeachersCompaniesCompanyId", kCompany}});
        return id;
    }

    // The columns arrive by value, so the fixed keys are appended to a copy. Callers give only the
    // contract's own fields, and every contract gets the person, company 7 and the fixture's type.
    std::int64_t Contract(std::int64_t master, Columns columns)
    {
        columns.push_back({"MasterId", master});
        columns.push_back({"CompanyId", kCompany});
        columns.push_back({"RelationId", type});
        columns.push_back({"EnabledRelation", -1});
        return Insert(db(), "TeachersRelations", columns);
    }

    // item must be a key returned by Item, not a SystemPayIn key.
    void PayIn(std::int64_t contract, std::int64_t item, double amount)
    {
        Insert(
            db(), "TeachersRelationsPayIn",
            {{"TeachersRelations_ID", contract}, {"RelationsPayIn_ID", item}, {"NewAmnt", amount}});
    }

    // The contract listing of the current company as the report window builds it.
    static QString ListingSql(const QString &condition = QString())
    {
        // condition is placed between the WHERE clause and ORDER BY, so it must start with AND, as
        // in "AND TeachersRelations.Id < 0" for an empty listing. Ordering by surname, name and
        // contract key fixes the record order that the golden files and the expected failure lists
        // depend on.
        return QStringLiteral(
                   "SELECT DISTINCT TeachersCompanies.*, TeachersRelations.*, TeachersMaster.*, "
                   "Relations.* FROM ((TeachersCompanies INNER JOIN TeachersRelations ON "
                   "(TeachersCompanies.TeachersCompaniesCompanyId = TeachersRelations.CompanyId) "
                   "AND (TeachersCompanies.TeachersCompaniesMasterId = "
                   "TeachersRelations.MasterId)) "
                   "INNER JOIN TeachersMaster ON TeachersCompanies.TeachersCompaniesMasterId = "
                   "TeachersMaster.ID) INNER JOIN Relations ON TeachersRelations.RelationId = "
                   "Relations.Id WHERE TeachersCompaniesCompanyId = 7 ") +
               condition + QStringLiteral(" ORDER BY SurName, Name, TeachersRelations.Id");
    }

    // Owns the database that db() returns. Being a member, it exists before the constructor body
    // inserts rows.
    fixtures::DataFolder folder;
    // The directory is removed with its contents when the fixture is destroyed, so each test
    // starts from an empty export folder.
    QTemporaryDir exportDir;
    pay::EngineContext context;
    // These keys stay zero until the constructor fills them.
    std::int64_t type = 0;
    std::int64_t salaryItem = 0;
    std::int64_t allowanceItem = 0;
};

// Two contracts: a fixed-term salaried one (items 650 and 50) and a daily one (H 5, W 20).
class AnnouncementData : public RegistryData {
public:
    // The first employee sorts first by surname, so the salaried contract is the first record of
    // every listing.
    AnnouncementData()
    {
        maria = Employee({{"SurName", QStringLiteral("Αλεξίου")},
                          {"Name", QStringLiteral("Μαρία")},
                          {"FathersName", QStringLiteral("Νικόλαος")},
                          {"MothersSurName", QStringLiteral("Γεωργίου")},
                          {"MothersName", QStringLiteral("Ελένη")},
                          {"PlaceOfBirth", QStringLiteral("Αθήνα")},
                          {"DateOfBirth", QStringLiteral("1985-03-05")},
                          {"Sex", QStringLiteral("Γυναίκα")},
                          {"NationalityCode", QStringLiteral("048")},
                          {"IdCardType", QStringLiteral("ΔAT - ΔΕΛΤΙΟ ΑΣΤΥΝΟΜΙΚΗΣ ΤΑΥΤΟΤΗΤΑΣ")},
                          {"IdCardNo", QStringLiteral("ΑΒ123456")},
                          {"IdCardOffice", QStringLiteral("Τ.Α. Αθηνών")},
                          {"IdCardDate", QStringLiteral("2005-06-01")},
                          {"FamilyStatus", QStringLiteral("Έγγαμος/η")},
                          {"Children", 2},
                          {"TaxNo", QStringLiteral("123456789")},
                          {"IKANumber", QStringLiteral("1234567")},
                          {"AMKA", QStringLiteral("05038512345")},
                          {"Address", QStringLiteral("Ακαδημίας 10")},
                          {"ZipCode", QStringLiteral("10679")},
                          {"Phone0", QStringLiteral("2101234567")},
                          {"Email", QStringLiteral("maria@example.gr")},
                          {"EducationLevelCode", QStringLiteral("05")}});
        // PayWay 0 with a fixed end date, an hourly amount of 5.42 and 30 weekly hours. Tests that
        // clear HourAmntForOAED for PayWay 0 hit this contract only.
        salaried = Contract(maria, {{"PayWay", 0},
                                    {"StartDate", QStringLiteral("2024-09-01")},
                                    {"EndDate", QStringLiteral("2025-06-30")},
                                    {"SubRelation", -1},
                                    {"StartTime", QStringLiteral("0830")},
                                    {"Apoxwrisitime", QStringLiteral("1430")},
                                    {"Working_time_digital_organization", 0},
                                    {"HasTimetableFileForOAED", 0},
                                    {"WeekHoursForOAED", 30},
                                    {"RestHours", QStringLiteral("10:30-10:45")},
                                    {"SpecialityCodeOAED", QStringLiteral("2341")},
                                    {"PrevService", QStringLiteral("3")},
                                    {"HourAmntForOAED", 5.42},
                                    {"IsFirstTimeInsurance", 0},
                                    {"RelationStatus", 0},
                                    {"HasTermsForRelation", -1},
                                    {"CharacterizationForOAED", 1},
                                    {"SpecialCaseForOAED", 0},
                                    {"Full_employment_hours", 40},
                                    {"Week_days", 5},
                                    {"Euelikto_wrario_minutes", 15},
                                    {"Working_card", -1},
                                    {"Dialeimma_minutes", 15},
                                    {"Dialeimma_entos_wrariou", -1},
                                    {"HasOaedReference", 0},
                                    {"IsByOaed", 0},
                                    {"OaedProgramCode", QStringLiteral("IGNORED")},
                                    {"HasOaedEpidoma", 0},
                                    {"CommentsForOAED", QStringLiteral("Λήξη σύμβασης")},
                                    {"RelationEndReason", 1}});
        // The salaried contract carries both items: 650 on S01 and 50 on S02.
        PayIn(salaried, salaryItem, 650);
        PayIn(salaried, allowanceItem, 50);
        // Stored Tuesday first: the text still reads in week order.
        for (int day : {2, 1})
            Insert(db(), "TeachersWorkingHours",
                   {{"TeacherRelationId", salaried},
                    {"WorkingOrderNo", day},
                    {"WorkingWeek", 1},
                    {"WorkingHoursFrom0", QStringLiteral("0830")},
                    {"WorkingHoursTo0", QStringLiteral("1430")}});

        // The second employee leaves out several fields the first one has, such as the mother's
        // surname, the address and the IKA number.
        petros = Employee({{"SurName", QStringLiteral("Βασιλείου")},
                           {"Name", QStringLiteral("Πέτρος")},
                           {"FathersName", QStringLiteral("Ιωάννης")},
                           {"MothersName", QStringLiteral("Άννα")},
                           {"DateOfBirth", QStringLiteral("1990-11-20")},
                           {"Sex", QStringLiteral("Άνδρας")},
                           {"NationalityCode", QStringLiteral("048")},
                           {"IdCardType", QStringLiteral("ΔΙΑΒ - ΔΙΑΒΑΤΗΡΙΟ")},
                           {"IdCardNo", QStringLiteral("X1234567")},
                           {"FamilyStatus", QStringLiteral("Άγαμος/η")},
                           {"Children", 0},
                           {"TaxNo", QStringLiteral("987654321")},
                           {"AMKA", QStringLiteral("20119012345")},
                           {"EducationLevelCode", QStringLiteral("04")}});
        // PayWay 2, with a StartDateForOAED one day after StartDate and a RealEndDate before
        // EndDate. Its working time is given as text in TWorkingHours. No TeachersWorkingHours
        // rows are stored for it, which the working-time export reports as a missing timetable.
        daily =
            Contract(petros, {{"PayWay", 2},
                              {"TBranch", QStringLiteral("1")},
                              {"StartDate", QStringLiteral("2024-10-01")},
                              {"StartDateForOAED", QStringLiteral("2024-10-02")},
                              {"EndDate", QStringLiteral("2024-12-31")},
                              {"RealEndDate", QStringLiteral("2024-12-20")},
                              {"SubRelation", 0},
                              {"StartTime", QStringLiteral("0900")},
                              {"Apoxwrisitime", QStringLiteral("1300")},
                              {"Working_time_digital_organization", 0},
                              {"HasTimetableFileForOAED", -1},
                              {"TWorkingHours", QStringLiteral("Δευτέρα-Παρασκευή 09:00-13:00")},
                              {"WeekHoursForOAED", 20},
                              {"TSpecialityCode", QStringLiteral("913010")},
                              {"PrevService", QStringLiteral("2,5")},
                              {"HourAmntForOAED", 5},
                              {"IsFirstTimeInsurance", -1},
                              {"RelationStatus", 1},
                              {"HasTermsForRelation", 0},
                              {"CharacterizationForOAED", 2},
                              {"SpecialCaseForOAED", 3},
                              {"Full_employment_hours", 37.5},
                              {"Working_card", 0},
                              {"Dialeimma_minutes", 0},
                              {"Dialeimma_entos_wrariou", 0},
                              {"HasOaedReference", -1},
                              {"IsByOaed", -1},
                              {"OaedProgramCode", QStringLiteral("PRG01")},
                              {"HasOaedEpidoma", -1},
                              {"EpidomaOaedCode", QStringLiteral("654321")},
                              {"RelationEndReason", 0}});
        // Only the S02 item. This contract has no salary item.
        PayIn(daily, allowanceItem, 50);
    }

    // Keys of the two people and their contracts, set by the constructor.
    std::int64_t maria = 0, petros = 0, salaried = 0, daily = 0;
};

} // namespace registry_fixtures
