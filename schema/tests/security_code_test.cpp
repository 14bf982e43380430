/*
 * Tests the round trip between HashSecurityCode and VerifySecurityCode, whose stored text has four
 * '$'-separated parts: scheme, iteration count, base64 salt and base64 key. Hashes produced
 * elsewhere in that format must verify too. Two hashes of one code must differ. Stored text that
 * breaks the format anywhere must match no code, not even the code it came from.
 */
#include "schema/tables/security_code.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(SecurityCode, VerifiesOnlyTheCodeItWasMadeFrom)
{
    // Codes are compared exactly. Any added character, trailing blank or empty input must fail.
    const QString latin = schema::HashSecurityCode(QStringLiteral("1234"));
    // A code outside ASCII checks that such letters verify, and that changing only their case
    // ("ΑΒΓ") fails.
    const QString greek = schema::HashSecurityCode(QStringLiteral("Αβγ"));
    // `stored` is a reference, so every case points at `latin` or `greek`, which live until the
    // end of the test.
    const struct {
        const QString &stored;
        const char *typed;
        bool matches;
    } cases[] = {
        {latin, "1234", true}, {latin, "12345", false}, {latin, "1234 ", false}, {latin, "", false},
        {greek, "Αβγ", true},  {greek, "ΑΒΓ", false},   {greek, "Αβγ1", false},
    };
    // The stored hash must not contain the code in clear.
    EXPECT_FALSE(latin.contains(QStringLiteral("1234")));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // The typed codes are UTF-8 literals, so they are converted with fromUtf8 before
        // verifying.
        EXPECT_EQ(schema::VerifySecurityCode(QString::fromUtf8(c.typed), c.stored), c.matches);
    }
}

// Hashes made elsewhere by the standard PBKDF2-HMAC-SHA256 (the first is the published
// "password"/"salt"/4096 vector): codes stored before keep working whatever computes the key.
TEST(SecurityCode, VerifiesStandardHashes)
{
    const struct {
        const char *stored;
        const char *typed;
        bool matches;
    } cases[] = {
        {"pbkdf2-sha256$4096$c2FsdA==$xeR41ZKIyEGqUw22hFxMjZYok6ABzk4RpJY4c6qYE0o=", "password",
         true},
        {"pbkdf2-sha256$4096$c2FsdA==$xeR41ZKIyEGqUw22hFxMjZYok6ABzk4RpJY4c6qYE0o=", "Password",
         false},
        {"pbkdf2-sha256$1000$MDEyMzQ1Njc4OWFiY2RlZg=="
         "$zgQWP/TMi9c54Xtm2mghYO8pbvHEJjvF2yvsroL1tX0=",
         "Αβγ", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(
            schema::VerifySecurityCode(QString::fromUtf8(c.typed), QString::fromLatin1(c.stored)),
            c.matches);
    }
}

TEST(SecurityCode, SameCodeGivesDifferentHashes)
{
    // Hashing one code twice must give different texts, so tests compare through
    // VerifySecurityCode and never by string equality.
    EXPECT_NE(schema::HashSecurityCode(QStringLiteral("1234")),
              schema::HashSecurityCode(QStringLiteral("1234")));
}

TEST(SecurityCode, StoredTextThatIsNoHashMatchesNothing)
{
    const QString good = schema::HashSecurityCode(QStringLiteral("1234"));
    // parts[0] to parts[3] are the scheme, count, salt and key of a valid hash. Each case below
    // corrupts one of them and keeps the rest.
    const QStringList parts = good.split(QLatin1Char('$'));
    // In order: clear text, a blank, a null string, an unknown scheme, a count of 1, a count that
    // is not a number, a salt that is not base64, a replaced key, and a fifth part.
    const QString cases[] = {
        QStringLiteral("1234"), // a code kept in clear
        QStringLiteral(" "),
        QString(),
        QStringLiteral("md5$100000$") + parts[2] + QLatin1Char('$') + parts[3],
        parts[0] + QStringLiteral("$1$") + parts[2] + QLatin1Char('$') + parts[3],
        parts[0] + QStringLiteral("$x$") + parts[2] + QLatin1Char('$') + parts[3],
        parts[0] + QLatin1Char('$') + parts[1] + QStringLiteral("$!!$") + parts[3],
        parts[0] + QLatin1Char('$') + parts[1] + QLatin1Char('$') + parts[2] +
            QStringLiteral("$AAAA"),
        good + QStringLiteral("$extra"),
    };
    for (const QString &stored : cases) {
        SCOPED_TRACE(stored.toStdString());
        EXPECT_FALSE(schema::VerifySecurityCode(QStringLiteral("1234"), stored));
    }
}

} // namespace
