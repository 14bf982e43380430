/*
 * Tests the XML text helpers. These cut text to a count of code points at grapheme boundaries,
 * find characters XML may not hold, build messages naming a record's owner and field, and check
 * whole documents. Each cut result is also written with QXmlStreamWriter and checked by the
 * external xmllint program, so these tests need xmllint on the path.
 */
#include "files/common/xml_text.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <gtest/gtest.h>

namespace {

using filetools::CutXmlText;
using filetools::ForbiddenXmlCharAt;

const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // U+1F600, two units
const QString kAcuteE = QString::fromUtf8("\xCE\xB5\xCC\x81"); // ε and a combining acute
const QString kAccented200 = QChar(0x0391) + QString(200, QChar(0x0301));    // one grapheme
const QString kFlag = QString::fromUtf8("\xF0\x9F\x87\xAC\xF0\x9F\x87\xB7"); // GR, two pairs

// xmllint's verdict on a document holding `text` in one element: "" when well-formed.
std::string XmllintErrors(const QString &text)
{
    // The temporary directory and its file are removed when the function returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.xml"));
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.writeStartDocument();
    writer.writeTextElement(QStringLiteral("Nm"), text);
    writer.writeEndDocument();
    QFile file(path);
    // A failed or short write returns a text of its own, which fails the caller's comparison with
    // an empty string.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return "not written";
    file.close();
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    // waitForFinished also returns false when xmllint cannot start, so a missing program fails
    // every case instead of passing it.
    if (!xmllint.waitForFinished())
        return "xmllint did not run";
    // Standard error is read only on a non-zero exit, and its text becomes the failure that is
    // shown.
    return xmllint.exitCode() == 0 ? std::string() : xmllint.readAllStandardError().toStdString();
}

TEST(XmlText, CutsOnlyBetweenWholeCharacters)
{
    // greek140 holds 139 letters, so with one emoji it makes exactly 140 code points, and the next
    // letter is the first one left out.
    const QString greek140 = QString(139, QChar(0x0391));
    const struct {
        const char *what;
        QString text;
        int max;
        QString expected;
    } cases[] = {
        {"short text stays", QStringLiteral("Παπαδόπουλος"), 140, QStringLiteral("Παπαδόπουλος")},
        {"Greek cut at the limit", QString(150, QChar(0x03A9)), 140, QString(140, QChar(0x03A9))},
        {"precomposed accents count once", QStringLiteral("Άέή"), 2, QStringLiteral("Άέ")},
        {"a combining accent stays with its letter", QStringLiteral("αβ") + kAcuteE, 3,
         QStringLiteral("αβ")},
        {"the combining pair fits whole", QStringLiteral("αβ") + kAcuteE, 4,
         QStringLiteral("αβ") + kAcuteE},
        {"emoji across the boundary is dropped whole", greek140 + kEmoji + QStringLiteral("Β"), 140,
         greek140 + kEmoji},
        {"emoji after the last place is left out", QString(140, QChar(0x0391)) + kEmoji, 140,
         QString(140, QChar(0x0391))},
        {"an emoji counts as one character", QString(5, QChar(0x0391)) + kEmoji + kEmoji, 6,
         QString(5, QChar(0x0391)) + kEmoji},
        {"a flag is never split in two", QStringLiteral("Α") + kFlag, 2, QStringLiteral("Α")},
        {"nothing allowed", QStringLiteral("Α"), 0, QString()},
        // Qt gives a boundary inside the pair after these letters: never a place to cut.
        {"Thai letter before emoji", QChar(0x0E01) + kEmoji + kEmoji, 2, QChar(0x0E01) + kEmoji},
        {"Khmer sign before emoji", QChar(0x17C7) + kEmoji + kEmoji, 2, QChar(0x17C7) + kEmoji},
        {"Thai letter, emoji at the limit", QString(138, QChar(0x0391)) + QChar(0x0E01) + kEmoji,
         139, QString(138, QChar(0x0391)) + QChar(0x0E01)},
        {"one letter longer than the limit", kAccented200, 140, QString()},
    };
    // Limits count code points. Five letters and one emoji are 6 code points in 7 UTF-16 units, so
    // with a limit of 6 the second emoji goes. A combining pair counts as two, so αβ followed by ε
    // and its accent needs a limit of 4.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString cut = CutXmlText(c.text, c.max);
        // A flag of two regional indicators is one grapheme of 2 code points, so after Α with a
        // limit of 2 it is dropped whole. kAccented200, at 201 code points, can never fit in 140
        // and leaves nothing.
        EXPECT_EQ(cut, c.expected);
        // Each case also checks that the result stays within the limit, holds nothing XML forbids,
        // and forms a well-formed text element.
        EXPECT_LE(cut.toUcs4().size(), c.max);
        EXPECT_EQ(ForbiddenXmlCharAt(cut), -1);
        EXPECT_EQ(XmllintErrors(cut), "");
    }
}

TEST(XmlText, ANameCutToNothingIsToldWithItsOwnerAndField)
{
    const struct {
        const char *what;
        QString text;
        bool told;
    } cases[] = {
        {"one letter longer than the limit", kAccented200, true},
        {"such a letter after another", QStringLiteral("Β") + kAccented200, false},
        {"blank", QStringLiteral("  "), false},
        {"short", QStringLiteral("Νίκος"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Only a non-blank text whose cut is blank gets a message. kAccented200 alone cuts to
        // nothing, but after Β the cut keeps Β, and a blank text has nothing to lose.
        const QString message = filetools::CutToNothingMessage(
            QStringLiteral("Παπαδόπουλος Νίκος"), QStringLiteral("Επώνυμο"), c.text, 140);
        EXPECT_EQ(!message.isEmpty(), c.told);
        if (c.told) {
            EXPECT_TRUE(
                message.startsWith(QStringLiteral("Παπαδόπουλος Νίκος: το πεδίο «Επώνυμο»")))
                << message.toStdString();
        }
    }
}

TEST(XmlText, FindsWhatXmlCannotHoldAndNamesItsOwner)
{
    const struct {
        const char *what;
        QString text;
        qsizetype at;
        const char *code;
    } cases[] = {
        {"Greek and emoji", QStringLiteral("Νίκος ") + kEmoji, -1, ""},
        {"tab, line feed and carriage return", QStringLiteral("α\tβ\nγ\rδ"), -1, ""},
        {"bell", QStringLiteral("Νί") + QChar(0x07) + QStringLiteral("κος"), 2, "U+0007"},
        {"null", QString(QChar(0x00)), 0, "U+0000"},
        {"escape", QStringLiteral("ab") + QChar(0x1B), 2, "U+001B"},
        {"lone high surrogate", QStringLiteral("Α") + kEmoji.left(1), 1, "U+D83D"},
        {"lone low surrogate", kEmoji.right(1) + QStringLiteral("Α"), 0, "U+DE00"},
        {"U+FFFE", QStringLiteral("Α") + QChar(0xFFFE), 1, "U+FFFE"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // `at` is a UTF-16 index: the lone high surrogate sits at 1 after Α. Its code is that
        // single unit, written in four upper-case hex digits.
        EXPECT_EQ(ForbiddenXmlCharAt(c.text), c.at);
        const QString message = filetools::ForbiddenXmlCharMessage(
            QStringLiteral("Παπαδόπουλος Νίκος"), QStringLiteral("Όνομα"), c.text);
        // Text with nothing forbidden gives no message and must pass xmllint as it is.
        if (c.at < 0) {
            EXPECT_TRUE(message.isEmpty());
            EXPECT_EQ(XmllintErrors(c.text), "");
            continue;
        }
        EXPECT_EQ(filetools::CharacterCode(c.text, c.at), QString::fromLatin1(c.code));
        EXPECT_TRUE(message.startsWith(QStringLiteral("Παπαδόπουλος Νίκος: το πεδίο «Όνομα»")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.code))) << message.toStdString();
    }
    // An owner's name with such a character is shown without it.
    EXPECT_TRUE(filetools::ForbiddenXmlCharMessage(QStringLiteral("Νί") + QChar(0x07),
                                                   QStringLiteral("Όνομα"), QString(QChar(0x07)))
                    .startsWith(QStringLiteral("Νί?: ")));
}

TEST(XmlText, WellFormedOnlyForWholeDocuments)
{
    // A whole document with a declaration passes. A mismatched end tag fails with its error text,
    // and a bell character fails too.
    EXPECT_TRUE(filetools::WellFormedXml("<?xml version=\"1.0\"?><a><b>Α</b></a>"));
    QString error;
    EXPECT_FALSE(filetools::WellFormedXml("<a><b>x</a>", &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("μη έγκυρο XML"))) << error.toStdString();
    EXPECT_FALSE(filetools::WellFormedXml("<a>\x07</a>"));
    EXPECT_FALSE(filetools::WellFormedXml("<a>\xED\xA0\xBD</a>")); // a lone surrogate in UTF-8
}

} // namespace
