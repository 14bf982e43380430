/*
 * Checks the report text helpers case by case. It covers CellLiteral turning a DocumentCell into a
 * literal by its kind, the amount, number, date and label formatters, the sex-dependent article
 * and name choice, and FilterIs on a ReportFilters array. Each test walks a constant table of
 * cases and compares the results against UTF-8 byte strings.
 */
#include "reports/other/document_lines.h"

#include <gtest/gtest.h>

namespace {

using reports::DocumentCell;

// Text cells come out quoted, with outer spaces trimmed and apostrophes and CR/LF breaks removed.
// Blank or null text gives a single quoted space, and a double in a text cell uses a decimal
// comma. Number kind prints unquoted with a dot, and null prints as 0. Date kind prints ISO in
// quotes, or Null when the value is not a date.
TEST(DocumentLines, CellLiterals)
{
    struct Case {
        DocumentCell cell;
        const char *literal;
    };
    const Case cases[] = {
        {{"c", QStringLiteral("  Ο'Κόνορ  ")}, "'ΟΚόνορ'"},
        {{"c", QStringLiteral("πρώτη\r\nδεύτερη\nτρίτη")}, "'πρώτηδεύτερητρίτη'"},
        {{"c", QStringLiteral(":  ")}, "':'"},
        {{"c", QStringLiteral("   ")}, "' '"},
        {{"c", db::Value()}, "' '"},
        {{"c", QStringLiteral("α, β")}, "'α, β'"},
        {{"c", 22.5}, "'22,5'"},
        {{"c", 1234.5, DocumentCell::Kind::Number}, "1234.5"},
        {{"c", db::Value(), DocumentCell::Kind::Number}, "0"},
        {{"c", QDate(2023, 2, 3), DocumentCell::Kind::Date}, "'2023-02-03'"},
        {{"c", QStringLiteral("όχι"), DocumentCell::Kind::Date}, "Null"},
    };
    // The expected literals are UTF-8 byte strings, so each goes through QString::fromUtf8 before
    // the comparison.
    for (const Case &c : cases)
        EXPECT_EQ(reports::CellLiteral(c.cell), QString::fromUtf8(c.literal));
}

TEST(DocumentLines, ValueTexts)
{
    struct Case {
        QString actual;
        const char *expected;
    };
    const Case cases[] = {
        {reports::AmountText(1234.5), "1.234,50"},
        {reports::AmountText(-0.5), "-0,50"},
        {reports::AmountText(1234567.891), "1.234.567,89"},
        {reports::AmountText(db::Value()), ""},
        {reports::PlainNumber(22.5), "22,5"},
        {reports::PlainNumber(25.0), "25"},
        {reports::PlainNumber(db::Value()), ""},
        {reports::DateText(QStringLiteral("2023-02-03")), "03/02/2023"},
        {reports::DateText(QDate(2024, 12, 31)), "31/12/2024"},
        {reports::DateText(QStringLiteral("χθες")), ""},
        {reports::LabelValue(QStringLiteral(" : "), QStringLiteral("Αθήνα")), " : Αθήνα"},
        {reports::LabelValue(QStringLiteral(" : "), db::Value()), " : "},
        {reports::DottedBlank(QStringLiteral("ΑΒ 123"), QStringLiteral("....")), "ΑΒ 123"},
        {reports::DottedBlank(QStringLiteral("  "), QStringLiteral("....")), "...."},
        {reports::DottedBlank(db::Value(), QStringLiteral("....")), "...."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.actual, QString::fromUtf8(c.expected));
}

// SexForm picks the first form for Άνδρας, the second for Γυναίκα, and both joined by a slash for
// anything else. FatherOrHusbandName gives the husband only for Γυναίκα with a non-blank husband,
// and otherwise the father name passed last.
TEST(DocumentLines, SexAndNames)
{
    struct Case {
        db::Value sex;
        db::Value husband;
        const char *article;
        const char *name;
    };
    const Case cases[] = {
        {QStringLiteral("Άνδρας"), QStringLiteral("Πέτρος"), "ο", "Γεώργιος"},
        {QStringLiteral("Γυναίκα"), QStringLiteral("Πέτρος"), "η", "Πέτρος"},
        {QStringLiteral("Γυναίκα"), QStringLiteral("   "), "η", "Γεώργιος"},
        {QStringLiteral("Γυναίκα"), db::Value(), "η", "Γεώργιος"},
        {QStringLiteral(" "), QStringLiteral("Πέτρος"), "ο/η", "Γεώργιος"},
        {db::Value(), db::Value(), "ο/η", "Γεώργιος"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(reports::SexForm(c.sex, QStringLiteral("ο"), QStringLiteral("η")),
                  QString::fromUtf8(c.article));
        EXPECT_EQ(
            reports::FatherOrHusbandName(c.sex, c.husband, QStringLiteral("Γεώργιος")).toString(),
            QString::fromUtf8(c.name));
    }
}

TEST(DocumentLines, FilterSlots)
{
    reports::ReportFilters filters = reports::EmptyFilters();
    // Slots 2 and 6 hold numbers that FilterIs matches. Slot 7 holds the text "1", which the
    // expectations below treat as not equal to the number 1.
    filters[2] = 0;
    filters[6] = 1;
    filters[7] = QStringLiteral("1");
    EXPECT_TRUE(reports::FilterIs(filters, 2, 0));
    EXPECT_TRUE(reports::FilterIs(filters, 6, 1));
    EXPECT_FALSE(reports::FilterIs(filters, 4, 0)); // an empty text is no number
    EXPECT_FALSE(reports::FilterIs(filters, 7, 1));
    EXPECT_FALSE(reports::FilterIs(filters, 11, 0));
}

} // namespace
