#pragma once

#include <QString>

// Text helpers shared by the whole program: cutting characters off a text and folding Greek and
// Latin letters to plain capitals.
namespace TextConverter {

// The text without its last n characters; n <= 0 leaves it whole, n >= length gives "".
QString DropRight(const QString &text, int n);

// The text without its first n characters.
QString DropLeft(const QString &text, int n);

// Capitals without accents or diaeresis: "άλφα" -> "ΑΛΦΑ", "ς" -> "Σ", "é" -> "E".
QString UpperNoAccents(const QString &text);

// The text a value prints as: trimmed; kept for callers that format field values as text.
QString FieldText(const QString &value);

} // namespace TextConverter
