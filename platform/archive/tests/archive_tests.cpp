/*
 * Tests the archive module on files in a temporary folder. The fixture writes two compressible
 * source files. Each test then writes or crafts an archive and reads it back through Entries,
 * Verify and Extract, comparing bytes and folder listings. Failures are judged by the Error kind
 * thrown and by the folder being left exactly as it was, so the tests rely on Write and Extract
 * leaving no partial or scratch file behind. WriteRawArchive and DeclareSize build entries that
 * Write itself would never produce.
 */
#include "platform/archive/archive.h"
#include "testing/archive_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using fixtures::WriteRawArchive;

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT here returns only from this helper, not from the calling test, so the test goes
// on with whatever was written.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Text that compresses, with some variety so the archive is not trivial.
QByteArray Sample(int lines, char seed)
{
    QByteArray bytes;
    for (int i = 0; i < lines; ++i)
        bytes += QByteArray("line ") + QByteArray::number(i * 7 % 13) + ' ' + seed + '\n';
    return bytes;
}

// Names come relative to `folder`, with subfolders as "sub/name" and hidden files included, so any
// stray scratch or extracted file shows up in a comparison.
QStringList FilesBelow(const QString &folder)
{
    QStringList found;
    QDir dir(folder);
    for (const QString &name :
         dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        found << name;
        if (QFileInfo(dir.filePath(name)).isDir())
            for (const QString &inner : FilesBelow(dir.filePath(name)))
                found << name + QLatin1Char('/') + inner;
    }
    return found;
}

class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("source"));
        first = Path(QStringLiteral("source/RPTs.db"));
        second = Path(QStringLiteral("source/TarvinoPro.db"));
        // 2000 and 30000 lines give one small entry and one large one.
        WriteBytes(first, Sample(2000, 'a'));
        WriteBytes(second, Sample(30000, 'b'));
    }

    QString Path(const QString &name) const { return QDir(dir.path()).filePath(name); }

    QTemporaryDir dir;
    QString first;
    QString second;
};

TEST_F(ArchiveTest, WritesBareDeflatedEntriesThatExtractToTheOriginals)
{
    const QString path = Path(QStringLiteral("TarvinoPro.tpf"));
    std::vector<double> seen;
    // The callback records each progress fraction and returns true to go on; the last one reported
    // must be exactly 1.0.
    archive::Write(path, {first, second}, [&](double done) {
        seen.push_back(done);
        return true;
    });

    const std::vector<archive::Entry> entries = archive::Entries(path);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, QStringLiteral("RPTs.db"));
    EXPECT_EQ(entries[1].name, QStringLiteral("TarvinoPro.db"));
    for (const archive::Entry &entry : entries) {
        EXPECT_TRUE(entry.deflated);
        EXPECT_LT(entry.compressedSize, entry.size / 4);
    }
    EXPECT_NO_THROW(archive::Verify(path));
    ASSERT_FALSE(seen.empty());
    EXPECT_DOUBLE_EQ(seen.back(), 1.0);

    QDir(dir.path()).mkpath(QStringLiteral("out"));
    for (const QString &source : {first, second}) {
        const QString name = QFileInfo(source).fileName();
        const QString written = archive::Extract(path, name, Path(QStringLiteral("out")));
        EXPECT_EQ(written, Path(QStringLiteral("out/") + name));
        EXPECT_EQ(Bytes(written), Bytes(source));
    }
    // Exactly the two extracted files appear, so Extract leaves nothing else in the target folder.
    EXPECT_EQ(FilesBelow(Path(QStringLiteral("out"))),
              QStringList({QStringLiteral("RPTs.db"), QStringLiteral("TarvinoPro.db")}));
}

struct WriteFailureCase {
    const char *name;
    archive::Error::Kind kind;
    bool missingSource;
};

class WriteFailureTest : public ArchiveTest,
                         public ::testing::WithParamInterface<WriteFailureCase> {};

TEST_P(WriteFailureTest, LeavesTheEarlierArchiveAndNoScratchFile)
{
    const QString path = Path(QStringLiteral("TarvinoPro.tpf"));
    archive::Write(path, {first});
    const QByteArray before = Bytes(path);

    // In the missing-file case the second path does not exist and the callback always allows going
    // on, so Write fails with Read. In the stopped case the callback allows the first report
    // (calls 1 < 2) and refuses the second, so Write ends as Cancelled.
    const QStringList files = GetParam().missingSource
                                  ? QStringList{first, Path(QStringLiteral("source/none.db"))}
                                  : QStringList{first, second};
    int calls = 0;
    try {
        archive::Write(path, files,
                       [&](double) { return GetParam().missingSource || ++calls < 2; });
        FAIL() << "no failure";
    } catch (const archive::Error &error) {
        EXPECT_EQ(error.kind(), GetParam().kind) << error.detail().toStdString();
    }
    // The earlier archive is byte-for-byte unchanged, and the only name containing "tpf" is that
    // archive, so a failed Write leaves no scratch file.
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(FilesBelow(dir.path()).filter(QStringLiteral("tpf")),
              QStringList{QStringLiteral("TarvinoPro.tpf")});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteFailureTest,
    ::testing::Values(WriteFailureCase{"MissingFile", archive::Error::Kind::Read, true},
                      WriteFailureCase{"Stopped", archive::Error::Kind::Cancelled, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ArchiveNames, OnlyBareNamesPass)
{
    const struct {
        const char *name;
        bool bare;
    } cases[] = {
        {"TarvinoPro.db", true}, {"RPTs.db", true},    {"notes.txt", true}, {"../x.db", false},
        {"/x.db", false},        {"a/b.db", false},    {"..\\x.db", false}, {"C:x.db", false},
        {"..", false},           {".", false},         {"", false},         {"x\ty.db", false},
        {"a..db", false},        {"\\\\srv\\x", false}};
    // Relative, absolute, drive-prefixed, empty and dot names fail, as do names with either
    // separator, a control character or a double dot anywhere in them.
    for (const auto &c : cases)
        EXPECT_EQ(archive::IsBareName(QString::fromUtf8(c.name)), c.bare) << c.name;
}

class ZipSlipTest : public ArchiveTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(ZipSlipTest, RefusesTheEntryAndWritesNothing)
{
    QDir(dir.path()).mkpath(QStringLiteral("work/target"));
    const QString path = Path(QStringLiteral("work/crafted.tpf"));
    // The crafted archive carries the name exactly as given, so Extract is what meets the unsafe
    // name.
    WriteRawArchive(path, {{QByteArray(GetParam()), QByteArray("payload")}});
    const QStringList before = FilesBelow(dir.path());

    try {
        archive::Extract(path, QString::fromUtf8(GetParam()), Path(QStringLiteral("work/target")));
        FAIL() << "extracted";
    } catch (const archive::Error &error) {
        EXPECT_EQ(error.kind(), archive::Error::Kind::UnsafeName);
    }
    // Nothing new appears anywhere under the temporary folder, and nothing at the root path the
    // absolute case names.
    EXPECT_EQ(FilesBelow(dir.path()), before);
    EXPECT_FALSE(QFile::exists(QStringLiteral("/x.db")));
}

INSTANTIATE_TEST_SUITE_P(Names, ZipSlipTest,
                         ::testing::Values("../x.db", "/x.db", "a/b.db", "..\\x.db", "C:x.db"));

TEST_F(ArchiveTest, ADamagedEntryIsFoundAndNotExtracted)
{
    const QString path = Path(QStringLiteral("TarvinoPro.tpf"));
    archive::Write(path, {second});
    QByteArray bytes = Bytes(path);
    // Inside the first entry's compressed data, past its local header.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x55);
    WriteBytes(path, bytes);

    // Both the check and the extraction must notice the flipped byte, and the output folder must
    // stay empty.
    EXPECT_THROW(archive::Verify(path), archive::Error);
    QDir(dir.path()).mkpath(QStringLiteral("out"));
    EXPECT_THROW(archive::Extract(path, QStringLiteral("TarvinoPro.db"), Path("out")),
                 archive::Error);
    EXPECT_TRUE(FilesBelow(Path(QStringLiteral("out"))).isEmpty());
}

// An entry is read no further than its declared size, nor than the caller's cap: a lying or
// oversize entry is refused without filling the disk, and nothing appears.
TEST_F(ArchiveTest, AnEntryIsReadNoFurtherThanItsDeclaredSizeOrTheCap)
{
    // Zeros compress to very little, so sizes can be declared at will without a large archive. A
    // declared size above or below the real 262144 bytes gives Damaged. The 100 KiB cap below the
    // real size gives TooLarge. Declaring 1000 under that cap gives Damaged, not TooLarge. The
    // cases with cap 0 expect no TooLarge.
    const QByteArray zeros(256 * 1024, '\0');
    const struct {
        const char *name;
        std::uint32_t declared; // 0: as written
        std::uint64_t cap;
        archive::Error::Kind kind;
    } cases[] = {
        {"DeclaredSmaller", 1000, 0, archive::Error::Kind::Damaged},
        {"DeclaredLarger", 300 * 1024, 0, archive::Error::Kind::Damaged},
        {"OverTheCap", 0, 100 * 1024, archive::Error::Kind::TooLarge},
        {"LyingUnderTheCap", 1000, 100 * 1024, archive::Error::Kind::Damaged},
    };
    QDir(dir.path()).mkpath(QStringLiteral("out"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The same path is rewritten each round, so an earlier crafted entry never carries over.
        const QString path = Path(QStringLiteral("crafted.tpf"));
        WriteRawArchive(path, {{"TarvinoPro.db", zeros}});
        if (c.declared != 0)
            fixtures::DeclareSize(path, c.declared);
        try {
            archive::Extract(path, QStringLiteral("TarvinoPro.db"), Path("out"), c.cap);
            ADD_FAILURE() << "extracted";
        } catch (const archive::Error &error) {
            EXPECT_EQ(error.kind(), c.kind) << error.detail().toStdString();
        }
        EXPECT_TRUE(FilesBelow(Path(QStringLiteral("out"))).isEmpty());
    }
    // The same entry, whole and under the cap, comes out.
    const QString path = Path(QStringLiteral("crafted.tpf"));
    WriteRawArchive(path, {{"TarvinoPro.db", zeros}});
    // With a cap equal to the real size, the entry comes out whole, so the cap itself is allowed.
    EXPECT_EQ(
        Bytes(archive::Extract(path, QStringLiteral("TarvinoPro.db"), Path("out"), zeros.size())),
        zeros);
}

TEST_F(ArchiveTest, AFileThatIsNoArchiveIsRefused)
{
    try {
        // The first source file is plain text, so reading its entries is refused as Open.
        archive::Entries(first);
        FAIL() << "read";
    } catch (const archive::Error &error) {
        EXPECT_EQ(error.kind(), archive::Error::Kind::Open);
    }
}

} // namespace
