/*
 * Tests the E3 and E7 announcement exports of CreateXML_200 on the two-contract fixture. A clean
 * run must match the golden files byte for byte and be well-formed XML. Each kind of missing or
 * invalid value must give the expected failure lines, per record, and leave the export folder
 * untouched. Further tests check an empty listing, a stop requested by the progress callback, and
 * a report name given in lower case. Every failure scenario runs inside a savepoint and is rolled
 * back, so each case starts from the same fixture data.
 */
#include "files/registry/announcements.h"

#include "announcement_fixture.h"

#include <QDir>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

namespace {

using registry_fixtures::Columns;

class Announcements : public ::testing::Test, protected registry_fixtures::AnnouncementData {
protected:
    // Exports the fixture's company listing, narrowed by condition. A progress callback that
    // returns false stops the run.
    registry::ExportResult Export(const QString &report, const QString &condition = QString(),
                                  const registry::RegistryProgress &progress = {})
    {
        return registry::CreateXML_200(db(), context, exportFolder(), ListingSql(condition), report,
                                       progress);
    }
};

TEST_F(Announcements, HireAndDepartureFilesEqualTheGoldenOnesAndAreWellFormed)
{
    for (const char *report : {"E3", "E7"}) {
        const registry::ExportResult result = Export(QString::fromLatin1(report));
        ASSERT_EQ(result.outcome, registry::ExportOutcome::Written)
            << report << result.message.toStdString();
        // 012345678 is the fixture's ResponsibleTaxNo. The report name is placed after
        // "Anaggelies".
        EXPECT_EQ(result.path, QDir(exportFolder())
                                   .filePath(QStringLiteral("012345678-Anaggelies") + report +
                                             QStringLiteral(".xml")));
        const QString golden = registry_fixtures::GoldenPath(
            report == QByteArray("E3") ? "announcements_e3.xml" : "announcements_e7.xml");
        EXPECT_EQ(registry_fixtures::ReadFile(result.path), registry_fixtures::ReadFile(golden))
            << report;
        // xmllint --noout prints nothing and exits with 0 only for a well-formed file, so the tool
        // must be on the PATH.
        EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {"--noout", result.path}), 0);
    }
}

// One expected failure line: the employee's surname and the text that names the field.
struct Line {
    const char *surname;
    const char *field;
};

TEST_F(Announcements, MissingValuesAreListedPerEmployeeAndNoFileIsWritten)
{
    // Turns a statement into a scenario change. Only the pointer is captured, so sql must be a
    // literal that outlives the lambda.
    const auto set = [this](const char *sql) {
        return [this, sql] { db().Execute(QString::fromUtf8(sql)); };
    };
    const struct {
        const char *label;
        std::function<void()> change;
        const char *report;
        std::vector<Line> lines;
        // The expected CheckResults formName: "OAED" for the hourly-amount case and empty for the
        // others.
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
             // With the activity code blank and a third contract added for the second employee,
             // every contract fails. The six lines show two identical lines per contract: two for
             // the first employee's single contract and four for the second employee's two
             // contracts.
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
    // A stale E3 file is written before each export. It must keep its content and remain the only
    // file in the folder, which shows that a failing export neither writes nor replaces anything,
    // whether it is E3 or E7.
    const QString earlier = QDir(exportFolder()).filePath("012345678-AnaggeliesE3.xml");
    for (const auto &c : cases) {
        // The savepoint lets the change be undone, including the contract that the second case
        // inserts.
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
        // For cases that name an absent element, the builder is run directly into a document,
        // ignoring its checks, to show that the element is left out of the records.
        if (c.absent) {
            registry::RegistryDocument document("AnaggeliesE3", "E3", "  ");
            registry::CheckResults checks;
            registry::BuildXML_200(db(), context, kCompany, ListingSql(), "E3", document, checks);
            EXPECT_FALSE(document.Finish().contains(c.absent)) << c.label;
        }
        // Rolling back to the savepoint and then releasing it restores the fixture rows before the
        // next case.
        db().Execute(QStringLiteral("ROLLBACK TO scenario"));
        db().Execute(QStringLiteral("RELEASE scenario"));
    }
}

TEST_F(Announcements, NoRowsAStopAndSmallLettersOfTheForm)
{
    // No contract key is negative, so the listing is empty.
    EXPECT_EQ(Export("E3", "AND TeachersRelations.Id < 0").outcome,
              registry::ExportOutcome::NoRows);

    int calls = 0;
    // Returning false makes the export stop. The assertions below require the stop to come on the
    // very first call and leave no file behind.
    const auto stopAtFirst = [&calls](int done, int total) {
        ++calls;
        EXPECT_EQ(total, 2);
        return done < 1;
    };
    EXPECT_EQ(Export("E3", {}, stopAtFirst).outcome, registry::ExportOutcome::Stopped);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(QDir(exportFolder()).entryList(QDir::Files).isEmpty());

    // A lower-case report name still gives the upper-case file name, root element and namespace.
    const registry::ExportResult lower = Export("e3");
    ASSERT_EQ(lower.outcome, registry::ExportOutcome::Written) << lower.message.toStdString();
    EXPECT_TRUE(lower.path.endsWith("/012345678-AnaggeliesE3.xml"));
    const QByteArray content = registry_fixtures::ReadFile(lower.path);
    EXPECT_TRUE(content.contains("<AnaggeliesE3 ")) << content.left(300).toStdString();
    EXPECT_TRUE(content.contains("xmlns=\"http://www.yeka.gr/E3\""));
}

} // namespace
