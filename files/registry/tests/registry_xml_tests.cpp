/*
 * Tests the registry XML helpers one at a time: hand-indented document building, the missing-value
 * checks, the file name made from a tax number, replacing a written file, reading the company's
 * tax number and the whole export run. RunRegistryExport is driven with small builder lambdas that
 * play the record writer. Each lambda returns a BuildOutcome and may add check lines. The run test
 * then shows which outcome each combination gives and whether an earlier file survives.
 */
#include "files/registry/registry_xml.h"

#include "testing/data_folder_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The expected bytes show the frame's rules. No line break follows the declaration. The root
// carries the xsi, xsd and default namespaces. Each record clears the namespace with xmlns="".
// Indent(n) writes CRLF and n copies of the indent unit. "&" becomes "&amp;". An empty value gives
// an open and close pair. One "\n" ends the file.
TEST(RegistryXml, FrameHasDeclarationRootNamespacesAndHandMadeIndentation)
{
    registry::RegistryDocument document(QStringLiteral("AnaggeliesE3"), QStringLiteral("E3"),
                                        QStringLiteral("  "));
    // The "\r\n  " before the record's tag comes without an Indent call, so the frame supplies the
    // record's own line break.
    document.StartRecord(QStringLiteral("AnaggeliaE3"));
    document.Indent(2);
    document.Element(QStringLiteral("f_eponymo"), QStringLiteral("Παπάς & Υιός"));
    document.Indent(2);
    document.Element(QStringLiteral("f_doy"), QString());
    document.Indent(1);
    document.EndRecord();
    // Depth 1, not 0, so the root's closing tag sits two spaces in, as the expected bytes end
    // "\r\n  </AnaggeliesE3>".
    document.Indent(1);
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<AnaggeliesE3 xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns=\"http://www.yeka.gr/E3\">\r\n  "
        "<AnaggeliaE3 xmlns=\"\">\r\n    <f_eponymo>\xCE\xA0\xCE\xB1\xCF\x80\xCE\xAC\xCF\x82 "
        "&amp; \xCE\xA5\xCE\xB9\xCF\x8C\xCF\x82</f_eponymo>\r\n    <f_doy></f_doy>\r\n  "
        "</AnaggeliaE3>\r\n  </AnaggeliesE3>\n";
    EXPECT_EQ(document.Finish(), expected);
}

TEST(RegistryXml, ChecksListTheMissingValuesInOrderWithTheFirstFailuresHeadings)
{
    fixtures::DataFolder folder;
    auto row = folder.db().Query(
        QStringLiteral("SELECT 'Παπάς' AS SurName, 'Νίκος' AS Name, 'Γιώργος' AS FathersName"));

    // " x " passes, so a value counts as present once blanks are trimmed. The three failures (Β,
    // Γ, Δ) each add one line in call order. The row supplies the names; the null row of Δ leaves
    // them empty.
    registry::CheckResults plainFirst;
    EXPECT_TRUE(registry::CheckXMLValue(QStringLiteral(" x "), plainFirst, &row, "Α"));
    EXPECT_FALSE(registry::CheckXMLValue(QStringLiteral("   "), plainFirst, &row, "Β"));
    EXPECT_FALSE(registry::CheckXMLValueOAED(QString(), plainFirst, row, "Γ"));
    EXPECT_FALSE(registry::CheckXMLValue(QString(), plainFirst, nullptr, "Δ"));
    ASSERT_EQ(plainFirst.lines.size(), 3u);
    // The first failure was a plain check, so no form name is set, even though the OAED check
    // fails next.
    EXPECT_EQ(plainFirst.formName, QString());
    EXPECT_EQ(plainFirst.lines[0].surname, QStringLiteral("Παπάς"));
    EXPECT_EQ(plainFirst.lines[0].name, QStringLiteral("Νίκος"));
    EXPECT_EQ(plainFirst.lines[0].fathersName, QStringLiteral("Γιώργος"));
    EXPECT_EQ(plainFirst.lines[1].fieldText, QStringLiteral("Γ"));
    EXPECT_EQ(plainFirst.lines[2].surname, QString());
    EXPECT_EQ(plainFirst.lines[2].fieldText, QStringLiteral("Δ"));

    registry::CheckResults oaedFirst;
    // Here the OAED check fails first, so formName becomes "OAED". The plain failure after it
    // keeps that name and still adds a line.
    registry::CheckXMLValueOAED(QString(), oaedFirst, row, QStringLiteral("[ΣΥΜΒΑΣΗ] ΩΡΟΜΙΣΘΙΟ"));
    registry::CheckXMLValue(QString(), oaedFirst, &row, "Β");
    EXPECT_EQ(oaedFirst.formName, QStringLiteral("OAED"));
    EXPECT_EQ(oaedFirst.lines.size(), 2u);
}

// Short numbers are left-padded with zeros to nine digits. Empty input gives nine zeros. Blanks
// around the number are trimmed. A ten-digit number keeps its last nine. Any non-digit, a Greek
// letter or path characters alike, gives an empty name.
TEST(RegistryXml, FileNameIsTheNineDigitTaxNumberAndTheEnding)
{
    const struct {
        const char *tax;
        const char *expected;
    } cases[] = {
        {"12345678", "012345678-AnaggeliesE3.xml"},
        {"", "000000000-AnaggeliesE3.xml"},
        {"  123456789 ", "123456789-AnaggeliesE3.xml"},
        {"9123456789", "123456789-AnaggeliesE3.xml"},
        {"12345678Α", ""},
        {"../12345", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(registry::RegistryFileName(QString::fromUtf8(c.tax),
                                             QStringLiteral("-AnaggeliesE3.xml")),
                  QString::fromUtf8(c.expected))
            << c.tax;
}

TEST(RegistryXml, FileReplacesTheEarlierOneWholeAndLeavesNoTemporaryFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // What a run killed in its write left: the next run removes it.
    QFile killed(folder.filePath(QStringLiteral(".012345678-AnaggeliesE3.xml.Ab12Cd")));
    ASSERT_TRUE(killed.open(QIODevice::WriteOnly));
    killed.write("<Anaggelies><Ergazomenos>");
    killed.close();
    QString path;
    QString error;
    // Two writes to one name: each read-back must equal that write's content, so the second
    // replaces the first whole.
    for (const QByteArray &content : {QByteArray("<a/>\n"), QByteArray("<b/>\n")}) {
        ASSERT_TRUE(registry::WriteRegistryFile(folder.path(), "012345678-AnaggeliesE3.xml",
                                                content, &path, &error))
            << error.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), content);
    }
    // QDir::Hidden is needed to list dot-named files. One entry only means the killed run's
    // leftover and any temporary file are gone.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("012345678-AnaggeliesE3.xml")});
    // The owner's and the group's only.
    EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    // A folder that does not exist makes the write fail and fill the error text.
    EXPECT_FALSE(
        registry::WriteRegistryFile(folder.path() + "/missing", "x.xml", "<a/>", &path, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(RegistryXml, TaxNumberOfTheCurrentCompany)
{
    fixtures::DataFolder folder;
    folder.db().Execute(QStringLiteral("INSERT INTO Companies (CompanyCode, TAXNo) VALUES (?, ?)"),
                        {QStringLiteral("R1"), QStringLiteral(" 12345678 ")});
    const std::int64_t id = folder.db().LastInsertId();
    // The stored " 12345678 " comes back trimmed. An id with no company gives an empty string.
    EXPECT_EQ(registry::CompanyTaxNumber(folder.db(), id), QStringLiteral("12345678"));
    EXPECT_EQ(registry::CompanyTaxNumber(folder.db(), id + 1000), QString());
}

} // namespace

namespace {

TEST(RegistryExportRun, WritesOnlyAWholeRunWithADigitTaxNumber)
{
    fixtures::DataFolder folder;
    QTemporaryDir exportFolder;
    ASSERT_TRUE(exportFolder.isValid());
    const QString earlier = exportFolder.filePath("012345678-AnaggeliesE3.xml");
    QFile file(earlier);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("earlier");
    file.close();

    // The first three fields match the document constructor's arguments; the last is the file
    // ending passed to the name.
    const registry::RegistryExport form{"AnaggeliesE3", "E3", "  ", "-AnaggeliesE3.xml"};
    const auto record = [](registry::RegistryDocument &document, registry::CheckResults &) {
        document.Element(QStringLiteral("f_afm"), QStringLiteral("123"));
        return registry::BuildOutcome::Built;
    };
    // Returns Built yet adds a check line, so the Failures outcome must come from the checks, not
    // from the builder's return.
    const auto failing = [](registry::RegistryDocument &, registry::CheckResults &checks) {
        registry::CheckXMLValue(QString(), checks, nullptr, QStringLiteral("ΗΜΕΡΟΜΗΝΙΑ ΓΕΝΝΗΣΗΣ"));
        return registry::BuildOutcome::Built;
    };
    const auto noRows = [](registry::RegistryDocument &, registry::CheckResults &) {
        return registry::BuildOutcome::NoRows;
    };
    const auto stopped = [](registry::RegistryDocument &, registry::CheckResults &) {
        return registry::BuildOutcome::Stopped;
    };
    const struct {
        const char *label;
        const char *tax;
        registry::RegistryBuilder builder;
        registry::ExportOutcome outcome;
        bool earlierKept;
    } cases[] = {
        {"failures", "12345678", failing, registry::ExportOutcome::Failures, true},
        {"no rows", "12345678", noRows, registry::ExportOutcome::NoRows, true},
        {"stopped", "12345678", stopped, registry::ExportOutcome::Stopped, true},
        {"tax number not digits", "1234567Α", record, registry::ExportOutcome::Error, true},
        {"written", "12345678", record, registry::ExportOutcome::Written, false},
    };
    for (const auto &c : cases) {
        // Companies is emptied each time so that company 7 carries only this case's tax number.
        folder.db().Execute(QStringLiteral("DELETE FROM Companies"));
        folder.db().Execute(QStringLiteral("INSERT INTO Companies (Id, TAXNo) VALUES (7, ?)"),
                            {QString::fromUtf8(c.tax)});
        const registry::ExportResult result =
            registry::RunRegistryExport(folder.db(), 7, exportFolder.path(), form, c.builder);
        EXPECT_EQ(result.outcome, c.outcome) << c.label;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll() == "earlier", c.earlierKept) << c.label;
        file.close();
        // Exactly one file in every case: the earlier file kept, or it replaced, with no temporary
        // left beside it.
        EXPECT_EQ(QDir(exportFolder.path()).entryList(QDir::Files).size(), 1) << c.label;
        if (c.outcome == registry::ExportOutcome::Error) {
            EXPECT_TRUE(result.message.contains(QStringLiteral("μόνο ψηφία"))) << c.label;
        }
        if (c.outcome == registry::ExportOutcome::Failures) {
            EXPECT_EQ(result.checks.lines.size(), 1u);
        }
        if (c.outcome == registry::ExportOutcome::Written) {
            EXPECT_EQ(result.path, earlier);
            // xmllint must be on the path; exit code 0 means the written file parses as
            // well-formed XML.
            EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {"--noout", earlier}), 0);
        }
    }
}

} // namespace
