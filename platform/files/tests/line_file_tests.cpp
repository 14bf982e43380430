/*
 * Tests the line-file writer and its helpers: the Windows-1253 encoder, AnsiLineFile's open,
 * write, commit and abandon, the file-name check, the refusal texts and an export folder that
 * cannot be made. AnsiLineFile writes nothing at the final name until Commit, so the tests check
 * the content and also, through Names, that nothing else is left in the folder. A refused line
 * arrives as a thrown LineRefused, which the tests catch to read the line and reason it names.
 */
#include "platform/files/files.h"
#include "platform/files/line_file.h"
#include "platform/settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives a marker rather than empty bytes, so a missing file never equals an empty expected one.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Names in the folder besides the final file: temporary files left behind show here.
QStringList Names(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Text outside the code page gives no value and sets bad to the index of the first character that
// fails: 0 for "žA", 1 for "Aя" and "A☺".
TEST(Windows1253, GreekAndPunctuationByTheCodePage)
{
    const struct {
        const char *text;
        QByteArray bytes;
    } cases[] = {
        {"ΑΩ", QByteArray("\xC1\xD9")},
        {"αωςΆΐΰ", QByteArray("\xE1\xF9\xF2\xA2\xC0\xE0")},
        {"A1 -", QByteArray("A1 -")},
        {"€…‘’«»", QByteArray("\x80\x85\x91\x92\xAB\xBB")},
    };
    for (const auto &c : cases) {
        const auto bytes = files::EncodeWindows1253(QString::fromUtf8(c.text));
        ASSERT_TRUE(bytes.has_value()) << c.text;
        EXPECT_EQ(*bytes, c.bytes) << c.text;
    }
    for (const char *text : {"žA", "Aя", "A☺"}) {
        // Starts at -1 so a call that never sets it fails the check.
        int bad = -1;
        EXPECT_FALSE(files::EncodeWindows1253(QString::fromUtf8(text), &bad).has_value()) << text;
        EXPECT_EQ(bad, QString::fromUtf8(text).startsWith(QLatin1Char('A')) ? 1 : 0) << text;
    }
}

// Until Commit the final name does not exist; after it the line is there, ending in CR LF, and no
// other file is left.
TEST(AnsiLineFile, WritesCrLfLinesInTheCodePageOnlyOnCommit)
{
    QTemporaryDir dir;
    files::AnsiLineFile file;
    ASSERT_TRUE(file.Open(dir.path(), QStringLiteral("CSL01"))) << file.error().toStdString();
    file.WriteLine(QStringLiteral("ΑΩ"), 2);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("CSL01"))));
    ASSERT_TRUE(file.Commit()) << file.error().toStdString();
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("CSL01"))), QByteArray("\xC1\xD9\r\n"));
    EXPECT_EQ(Names(dir.path()), QStringList{QStringLiteral("CSL01")});
}

// Byte for byte against the stored file; lines() counts all three whether or not a length was
// given.
TEST(AnsiLineFile, EqualsTheGoldenFile)
{
    QTemporaryDir dir;
    files::AnsiLineFile file;
    ASSERT_TRUE(file.Open(dir.path(), QStringLiteral("three_lines.txt")));
    file.WriteLine(QStringLiteral("ΕΠΩΝΥΜΟ   ΌΝΟΜΑ 0001234500"), 26);
    file.WriteLine(QStringLiteral("Άλφα Βήτα ΐΰ €…‘’ 2024"));
    file.WriteLine(QStringLiteral("EOF"), 3);
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(file.lines(), 3);
    EXPECT_EQ(ReadAll(file.finalPath()),
              ReadAll(QStringLiteral(LINE_FILE_GOLDEN_DIR "/three_lines.txt")));
}

TEST(AnsiLineFile, RefusesALineNamingItAndLeavesNoFile)
{
    const struct {
        const char *name;
        QString line;
        int length;
        const char *said;
    } cases[] = {
        {"WrongLength", QStringLiteral("ABC"), 4, "έχει μήκος 3 αντί για 4"},
        {"InnerLineFeed", QStringLiteral("AB\nC"), 4, "αλλαγή γραμμής (LF)"},
        {"InnerReturn", QStringLiteral("AB\rC"), -1, "αλλαγή γραμμής (CR)"},
        {"Tab", QStringLiteral("AB\tC"), -1, "στηλοθέτη (TAB)"},
        {"OutsideTheCodePage", QStringLiteral("ABžC"), 4, "«ž»"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString final = dir.filePath(QStringLiteral("CSL01"));
        WriteRaw(final, "earlier");
        {
            files::AnsiLineFile file;
            ASSERT_TRUE(file.Open(dir.path(), QStringLiteral("CSL01")));
            file.WriteLine(QStringLiteral("FIRST"), 5);
            try {
                file.WriteLine(c.line, c.length);
                // Reached only if WriteLine returned instead of throwing.
                ADD_FAILURE() << "accepted";
            } catch (const files::LineRefused &refused) {
                EXPECT_TRUE(refused.text().contains(QStringLiteral("Η γραμμή 2")))
                    << refused.text().toStdString();
                EXPECT_TRUE(refused.text().contains(QString::fromUtf8(c.said)))
                    << refused.text().toStdString();
            }
            EXPECT_EQ(file.lines(), 1);
        }
        EXPECT_TRUE(Names(dir.path()).isEmpty());
    }
}

// Dropping the object without Commit, or calling Abandon first, leaves an empty folder; Commit
// after Abandon returns false.
TEST(AnsiLineFile, ARunAbandonedBeforeCommitLeavesNoFile)
{
    QTemporaryDir dir;
    {
        files::AnsiLineFile file;
        ASSERT_TRUE(file.Open(dir.path(), QStringLiteral("CSL01")));
        file.WriteLine(QStringLiteral("ΑΒΓ"));
    }
    EXPECT_TRUE(Names(dir.path()).isEmpty());

    files::AnsiLineFile stopped;
    ASSERT_TRUE(stopped.Open(dir.path(), QStringLiteral("CSL01")));
    stopped.WriteLine(QStringLiteral("ΑΒΓ"));
    stopped.Abandon();
    EXPECT_FALSE(stopped.Commit());
    EXPECT_TRUE(Names(dir.path()).isEmpty());
}

TEST(AnsiLineFile, ACommitReplacesTheEarlierFile)
{
    QTemporaryDir dir;
    WriteRaw(dir.filePath(QStringLiteral("CSL01")), "earlier");
    files::AnsiLineFile file;
    ASSERT_TRUE(file.Open(dir.path(), QStringLiteral("CSL01")));
    file.WriteLine(QStringLiteral("EOF"));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("CSL01"))), QByteArray("EOF\r\n"));
}

// Open fails in a folder that does not exist, and writing to the unopened file throws instead of
// doing nothing.
TEST(AnsiLineFile, AFolderThatCannotTakeTheFileIsReported)
{
    QTemporaryDir dir;
    files::AnsiLineFile file;
    EXPECT_FALSE(file.Open(dir.filePath(QStringLiteral("missing")), QStringLiteral("CSL01")));
    EXPECT_TRUE(file.error().contains(QStringLiteral("δεν μπορεί να δημιουργηθεί")));
    EXPECT_THROW(file.WriteLine(QStringLiteral("A")), files::LineRefused);
}

// Empty and dot names, either separator, a drive prefix, ".." anywhere and CR, LF or TAB are
// refused; brackets, Greek letters and one dot are allowed.
TEST(FileNames, NamesFromDataOrTypedTextStayInTheFolder)
{
    const struct {
        const char *name;
        bool safe;
    } cases[] = {
        {"CSL01", true},    {"CSL01[ΤΕΚΑ]", true}, {"mist_2024.txt", true}, {"", false},
        {".", false},       {"..", false},         {"../CSL01", false},     {"a/b", false},
        {"a\\b", false},    {"C:CSL01", false},    {"CSL..01", false},      {"CSL\n01", false},
        {"CSL\t01", false}, {"CSL01\r", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(files::IsSafeFileName(QString::fromUtf8(c.name)), c.safe) << c.name;

    QTemporaryDir dir;
    WriteRaw(dir.filePath(QStringLiteral("CSL01")), "earlier");
    files::AnsiLineFile file;
    // Refused before the folder is touched, with exactly UnsafeFileNameText, which quotes the
    // name.
    EXPECT_FALSE(file.Open(dir.path(), QStringLiteral("../CSL01")));
    EXPECT_EQ(file.error(), files::UnsafeFileNameText(QStringLiteral("../CSL01")));
    EXPECT_TRUE(file.error().contains(QStringLiteral("«../CSL01»")));
    // Refused before it opened: the earlier file stays.
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("CSL01"))), QByteArray("earlier"));
}

TEST(FieldRefused, NamesTheEmployeeAndTheField)
{
    const files::FieldRefused refused(QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΙΩΡΓΟΣ"),
                                      QStringLiteral("Αποδοχές"),
                                      QStringLiteral("Το ποσό δεν χωρά."));
    // Heading, blank line, then employee, field and reason, each line joined with CR LF.
    EXPECT_EQ(refused.text(), QStringLiteral("Δεν δημιουργήθηκε αρχείο.\r\n\r\nΕργαζόμενος: "
                                             "ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΙΩΡΓΟΣ\r\nΠεδίο: Αποδοχές\r\nΤο "
                                             "ποσό δεν χωρά."));
}

TEST(ExportFolder, AFolderThatCannotBeMadeIsNamed)
{
    QTemporaryDir dir;
    settings::SetBaseFolder(dir.filePath(QStringLiteral("settings")));
    // A plain file sits where the export folder's parent would be, so the setting is stored yet
    // ExportFolder returns "" and the text names the wanted path in native separators.
    WriteRaw(dir.filePath(QStringLiteral("plain")), "a file, not a folder");
    const QString wanted = dir.filePath(QStringLiteral("plain/exports"));
    ASSERT_TRUE(files::SetExportFolder(wanted));
    EXPECT_EQ(files::ExportFolder(), QString());
    EXPECT_TRUE(files::ExportFolderUnavailableText().contains(QDir::toNativeSeparators(wanted)));
}

} // namespace
