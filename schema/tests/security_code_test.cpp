#include "schema/tables/security_code.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(SecurityCode, VerifiesOnlyTheCodeItWasMadeFrom)
{
    const QString latin = schema::HashSecurityCode(QStringLiteral("1234"));
    const QString greek = schema::HashSecurityCode(QStringLiteral("Αβγ"));
    const struct {
        const QString &stored;
        const char *typed;
        bool matches;
    } cases[] = {
        {latin, "1234", true}, {latin, "12345", false}, {latin, "1234 ", false}, {latin, "", false},
        {greek, "Αβγ", true},  {greek, "ΑΒΓ", false},   {greek, "Αβγ1", false},
    };
    EXPECT_FALSE(latin.contains(QStringLiteral("1234")));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(schema::VerifySecurityCode(QString::fromUtf8(c.typed), c.stored), c.matches);
    }
}

TEST(SecurityCode, SameCodeGivesDifferentHashes)
{
    EXPECT_NE(schema::HashSecurityCode(QStringLiteral("1234")),
              schema::HashSecurityCode(QStringLiteral("1234")));
}

TEST(SecurityCode, StoredTextThatIsNoHashMatchesNothing)
{
    const QString good = schema::HashSecurityCode(QStringLiteral("1234"));
    const QStringList parts = good.split(QLatin1Char('$'));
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
