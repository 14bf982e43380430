#include "files/common/xml_text.h"

#include <QTextBoundaryFinder>
#include <QXmlStreamReader>

namespace filetools {
namespace {

bool XmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The code point at `i` and its length in UTF-16 units; a lone surrogate stands for itself.
char32_t CodePointAt(const QString &text, qsizetype i, int *units)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    *units = 1;
    return c.unicode();
}

} // namespace

qsizetype ForbiddenXmlCharAt(const QString &text)
{
    for (qsizetype i = 0; i < text.size();) {
        int units = 1;
        if (!XmlChar(CodePointAt(text, i, &units)))
            return i;
        i += units;
    }
    return -1;
}

QString CharacterCode(const QString &text, qsizetype index)
{
    int units = 1;
    const char32_t c = CodePointAt(text, index, &units);
    return QStringLiteral("U+") +
           QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

QString ForbiddenXmlCharMessage(const QString &owner, const QString &field, const QString &text)
{
    const qsizetype at = ForbiddenXmlCharAt(text);
    if (at < 0)
        return {};
    // The owner's own name may hold the character: it is shown without it.
    QString shown = owner;
    for (qsizetype i = ForbiddenXmlCharAt(shown); i >= 0; i = ForbiddenXmlCharAt(shown))
        shown[i] = QLatin1Char('?');
    return QStringLiteral("%1: το πεδίο «%2» έχει χαρακτήρα (%3) που δεν επιτρέπεται σε αρχείο "
                          "XML. Διορθώστε το πεδίο και δημιουργήστε ξανά το αρχείο.")
        .arg(shown.trimmed(), field, CharacterCode(text, at));
}

QString CutXmlText(const QString &text, int maxChars)
{
    if (maxChars <= 0)
        return {};
    if (text.size() <= maxChars)
        return text; // no more units than allowed: no more characters either
    // Qt may report a grapheme boundary inside a surrogate pair (after some Thai, Khmer or
    // Devanagari letters): such a boundary is no place to cut, and code points are counted
    // from the text itself.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0; // UTF-16 units up to the last boundary that fits
    qsizetype counted = 0;
    int chars = 0;
    for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
        if (next < text.size() && text.at(next).isLowSurrogate() &&
            text.at(next - 1).isHighSurrogate())
            continue;
        while (counted < next) {
            int units = 1;
            CodePointAt(text, counted, &units);
            counted += units;
            ++chars;
        }
        if (chars > maxChars)
            break;
        kept = next;
    }
    return text.left(kept);
}

QString CutToNothingMessage(const QString &owner, const QString &field, const QString &text,
                            int maxChars)
{
    if (text.trimmed().isEmpty() || !CutXmlText(text, maxChars).trimmed().isEmpty())
        return {};
    return QStringLiteral("%1: το πεδίο «%2» αρχίζει με γράμμα που μαζί με τους τόνους του "
                          "ξεπερνά τους %3 χαρακτήρες που δέχεται το αρχείο XML. Διορθώστε το "
                          "πεδίο και δημιουργήστε ξανά το αρχείο.")
        .arg(owner.trimmed(), field)
        .arg(maxChars);
}

namespace {

bool ReadToEnd(QXmlStreamReader &reader, QString *error)
{
    while (!reader.atEnd())
        reader.readNext();
    if (!reader.hasError())
        return true;
    if (error)
        *error = QStringLiteral("μη έγκυρο XML (γραμμή %1: %2)")
                     .arg(reader.lineNumber())
                     .arg(reader.errorString());
    return false;
}

} // namespace

bool WellFormedXml(const QByteArray &content, QString *error)
{
    QXmlStreamReader reader(content);
    return ReadToEnd(reader, error);
}

bool WellFormedXml(QIODevice &content, QString *error)
{
    if (!content.seek(0)) {
        if (error)
            *error = content.errorString();
        return false;
    }
    QXmlStreamReader reader(&content);
    return ReadToEnd(reader, error);
}

} // namespace filetools
