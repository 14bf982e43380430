/*
 * Text helpers: trimming characters off either end, and folding letters to capitals with their
 * accents removed.
 */
#include "platform/support/text_converter.h"

namespace TextConverter {

QString DropRight(const QString &text, int n)
{
    if (n <= 0)
        return text;
    // Dropping n characters or more leaves a null QString.
    if (n >= text.size())
        return QString();
    return text.left(text.size() - n);
}

QString DropLeft(const QString &text, int n)
{
    if (n <= 0)
        return text;
    if (n >= text.size())
        return QString();
    return text.mid(n);
}

QString UpperNoAccents(const QString &text)
{
    // Form D splits each accented letter into its base letter and combining marks, e.g. "ά"
    // becomes "α" followed by an acute mark.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const auto category = c.category();
        // Skipping every combining mark removes accents and diaeresis and keeps only the base
        // letters.
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
            category == QChar::Mark_Enclosing)
            continue;
        // Final sigma is mapped to capital sigma directly rather than through toUpper.
        result.append(c == QChar(0x03C2) ? QChar(0x03A3) : c.toUpper());
    }
    return result;
}

QString FieldText(const QString &value)
{
    return value.trimmed();
}

} // namespace TextConverter
