#include "files/registry/announcements.h"

#include "announcement_fixture.h"

#include <QDir>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

namespace {

using registry_fixtures::Columns;

// Two contracts: a fixed-term salaried one (items 650 and 50) and a daily one (H 5, W 20).
class Announcements : public ::testing::Test, protected registry_fixtures::RegistryData {
protected:
    Announcements()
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
        PayIn(salaried, salaryItem, 650);
        PayIn(salaried, allowanceItem, 50);
        // Stored Tuesday first: the text still reads in week order.
        for (int day : {2, 1})
            registry_fixtures::Insert(db(), "TeachersWorkingHours",
                                      {{"TeacherRelationId", salaried},
                                       {"WorkingOrderNo", day},
                                       {"WorkingWeek", 1},
                                       {"WorkingHoursFrom0", QStringLiteral("0830")},
                                       {"WorkingHoursTo0", QStringLiteral("1430")}});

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
        daily = Contract(petros, {{"PayWay", 2},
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
        PayIn(daily, allowanceItem, 50);
    }

    registry::ExportResult Export(const QString &report, const QString &condition = QString(),
                                  const registry::RegistryProgress &progress = {})
    {
        return registry::CreateXML_200(db(), context, exportFolder(), ListingSql(condition),
                                       report, progress);
    }

    std::int64_t maria = 0, petros = 0, salaried = 0, daily = 0;
};

TEST_F(Announcements, HireAndDepartureFilesEqualTheGoldenOnesAndAreWellFormed)
{
    for (const char *report : {"E3", "E7"}) {
        const registry::ExportResult result = Export(QString::fromLatin1(report));
        ASSERT_EQ(result.outcome, registry::ExportOutcome::Written)
            << report << result.message.toStdString();
        EXPECT_EQ(result.path,
                  QDir(exportFolder()).filePath(QStringLiteral("012345678-Anaggelies") + report +
                                                QStringLiteral(".xml")));
        const QString golden = registry_fixtures::GoldenPath(
            report == QByteArray("E3") ? "announcements_e3.xml" : "announcements_e7.xml");
        EXPECT_EQ(registry_fixtures::ReadFile(result.path), registry_fixtures::ReadFile(golden))
            << report;
        EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {"--noout", result.path}), 0);
    }
}

struct Line {
    const char *surname;
    const char *field;
};

TEST_F(Announcements, MissingValuesAreListedPerEmployeeAndNoFileIsWritten)
{
    const auto set = [this](const char *sql) {
        return [this, sql] { db().Execute(QString::fromUtf8(sql)); };
    };
    const struct {
        const char *label;
        std::function<void()> change;
        const char *report;
        std::vector<Line> lines;
        const char *formName;
        const char *absent; // an element the records must not hold
    } cases[] = {
        {"first lacks a birth date",
         set("UPDATE TeachersMaster SET DateOfBirth = NULL WHERE SurName = 'Αλεξίου'"),
         "E3",
         {{"Αλεξίου", "ΗΜΕΡΟΜΗΝΙΑ ΓΕΝΝΗΣΗΣ"}},
         "",
         nullptr},
        {"no activity code, three rows",
         [this] {
             db().Execute(QStringLiteral("UPDATE Companies SET KADCodeTax = ''"));
             Contract(petros, {{"PayWay", 0},
                               {"StartDate", QStringLiteral("2025-01-01")},
                               {"EndDate", QStringLiteral("2025-02-01")},
                               {"RelationEndReason", 1},
                               {"RelationStatus", 0},
                               {"CharacterizationForOAED", 1},
                               {"TSpecialityCode", QStringLiteral("913010")}});
         },
         "E7",
         {{"Αλεξίου", "[ΕΤΑΙΡΙΑ] - Κ.Α.Δ. (για τον ΟΑΕΔ)"},
          {"Αλεξίου", "[ΕΤΑΙΡΙΑ] - Κ.Α.Δ. (για τον ΟΑΕΔ)"},
          {"Βασιλείου", "[ΕΤΑΙΡΙΑ] - Κ.Α.Δ. (για τον ΟΑΕΔ)"},
          {"Βασιλείου", "[ΕΤΑΙΡΙΑ] - Κ.Α.Δ. (για τον ΟΑΕΔ)"},
          {"Βασιλείου", "[ΕΤΑΙΡΙΑ] - Κ.Α.Δ. (για τον ΟΑΕΔ)"},
          {"Βασιλείου", "[ΕΤΑΙΡΙΑ] - Κ.Α.Δ. (για τον ΟΑΕΔ)"}},
         "",
         nullptr},
        {"responsible of two blanks",
         set("UPDATE Companies SET Responsible = 'Α  Β'"),
         "E3",
         {{"Αλεξίου", "[ΕΤΑΙΡΙΑ] - Ονοματεπώνυμο ΥΠΕΥΘΥΝΟΥ"},
          {"Βασιλείου", "[ΕΤΑΙΡΙΑ] - Ονοματεπώνυμο ΥΠΕΥΘΥΝΟΥ"}},
         "",
         "f_eponymo_idiotitas"},
        {"salaried without an hourly amount",
         set("UPDATE TeachersRelations SET HourAmntForOAED = 0 WHERE PayWay = 0"),
         "E3",
         {{"Αλεξίου", "[ΣΥΜΒΑΣΗ] ΩΡΟΜΙΣΘΙΟ"}},
         "OAED",
         nullptr},
        {"responsible tax number of zeros",
         set("UPDATE Companies SET ResponsibleTaxNo = '000000000'"),
         "E7",
         {{"Αλεξίου", "[ΕΤΑΙΡΙΑ] - Α.Φ.Μ. ΥΠΕΥΘΥΝΟΥ"},
          {"Βασιλείου", "[ΕΤΑΙΡΙΑ] - Α.Φ.Μ. ΥΠΕΥΘΥΝΟΥ"}},
         "",
         nullptr},
    };
    const QString earlier = QDir(exportFolder()).filePath("012345678-AnaggeliesE3.xml");
    for (const auto &c : cases) {
        db().Execute(QStringLiteral("SAVEPOINT scenario"));
        c.change();
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier");
        file.close();

        const registry::ExportResult result = Export(QString::fromLatin1(c.report));
        EXPECT_EQ(result.outcome, registry::ExportOutcome::Failures) << c.label;
        ASSERT_EQ(result.checks.lines.size(), c.lines.size()) << c.label;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(result.checks.lines[i].surname, QString::fromUtf8(c.lines[i].surname))
                << c.label << i;
            EXPECT_EQ(result.checks.lines[i].fieldText, QString::fromUtf8(c.lines[i].field))
                << c.label << i;
        }
        EXPECT_EQ(result.checks.formName, QString::fromUtf8(c.formName)) << c.label;
        EXPECT_EQ(registry_fixtures::ReadFile(earlier), QByteArray("earlier")) << c.label;
        EXPECT_EQ(QDir(exportFolder()).entryList(QDir::Files).size(), 1) << c.label;
        if (c.absent) {
            registry::RegistryDocument document("AnaggeliesE3", "E3", "  ");
            registry::CheckResults checks;
            registry::BuildXML_200(db(), context, kCompany, ListingSql(), "E3", document, checks);
            EXPECT_FALSE(document.Finish().contains(c.absent)) << c.label;
        }
        db().Execute(QStringLiteral("ROLLBACK TO scenario"));
        db().Execute(QStringLiteral("RELEASE scenario"));
    }
}

TEST_F(Announcements, NoRowsAStopAndSmallLettersOfTheForm)
{
    EXPECT_EQ(Export("E3", "AND TeachersRelations.Id < 0").outcome,
              registry::ExportOutcome::NoRows);

    int calls = 0;
    const auto stopAtFirst = [&calls](int done, int total) {
        ++calls;
        EXPECT_EQ(total, 2);
        return done < 1;
    };
    EXPECT_EQ(Export("E3", {}, stopAtFirst).outcome, registry::ExportOutcome::Stopped);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(QDir(exportFolder()).entryList(QDir::Files).isEmpty());

    const registry::ExportResult lower = Export("e3");
    ASSERT_EQ(lower.outcome, registry::ExportOutcome::Written) << lower.message.toStdString();
    EXPECT_TRUE(lower.path.endsWith("/012345678-AnaggeliesE3.xml"));
    const QByteArray content = registry_fixtures::ReadFile(lower.path);
    EXPECT_TRUE(content.contains("<AnaggeliesE3 ")) << content.left(300).toStdString();
    EXPECT_TRUE(content.contains("xmlns=\"http://www.yeka.gr/E3\""));
}

} // namespace
