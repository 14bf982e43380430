#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// Texts that go into the XML files for the authorities and the banks: cut to a schema's length
// without breaking a character, and checked for characters that XML 1.0 cannot carry.
namespace filetools {

// The position of the first character that an XML 1.0 document cannot hold (a control character
// other than tab, line feed and carriage return, a lone surrogate, U+FFFE, U+FFFF), or -1.
qsizetype ForbiddenXmlCharAt(const QString &text);

// The character at `index` as "U+0007".
QString CharacterCode(const QString &text, qsizetype index);

// The message for a text with a character XML cannot hold: who (the employee, the company) and
// which field; "" when the text is fine.
QString ForbiddenXmlCharMessage(const QString &owner, const QString &field, const QString &text);

// At most `maxChars` characters (as an XML schema counts them) from the start of `text`, cut only
// between whole characters: never inside a surrogate pair nor between a letter and its accents.
QString CutXmlText(const QString &text, int maxChars);

// The message for a text that the cut leaves empty (its first letter with its accents is longer
// than the limit), naming who and which field; "" when something is left or nothing was given.
QString CutToNothingMessage(const QString &owner, const QString &field, const QString &text,
                            int maxChars);

// True when `content` is a well-formed XML document; otherwise false with what the reader said.
bool WellFormedXml(const QByteArray &content, QString *error = nullptr);
// The same read from a device from its start as it goes, for a document too large to hold.
bool WellFormedXml(QIODevice &content, QString *error = nullptr);

} // namespace filetools
