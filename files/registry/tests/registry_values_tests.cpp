/*
 * Checks the registry value conventions against exact expected texts. Each Case pairs a
 * conversion, held as a std::function over db::Value, with an input and its expected output, and
 * one loop runs them all. The cases cover null, blank, malformed and case-differing inputs, which
 * show where a convention yields "" and where it yields "0". Separate tests cover child-book
 * truncation and the comma decimal separator.
 */
#include "files/registry/registry_values.h"

#include <QDate>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Convention = std::function<QString(const db::Value &)>;

// Any free function taking a db::Value and returning a QString fits convention directly.
struct Case {
    const char *label;
    Convention convention;
    db::Value value;
    QString expected;
};

TEST(RegistryValues, ConventionsGiveTheRegistrysTexts)
{
    // Its expected code is the text before the " - " separator. An id type without a dash is
    // returned whole, only trimmed.
    const QString kIdDefault = QStringLiteral("ΔAT - ΔΕΛΤΙΟ ΑΣΤΥΝΟΜΙΚΗΣ ΤΑΥΤΟΤΗΤΑΣ");
    // Worked edges: marital matching is case-sensitive, so lower-case "άγαμος/η" gives "". An
    // insurance number of digits keeps its leading space, while blanks or letters give "0".
    // Previous service rounds halves to even, so 2,5 gives 2 and 3,5 gives 4. The tax number
    // rejects all zeros and a leading letter but keeps a leading zero.
    const Case cases[] = {
        {"text trimmed", registry::RegistryText, QStringLiteral("  Παπάς "), "Παπάς"},
        {"text null", registry::RegistryText, db::Value(), ""},
        {"date", registry::RegistryDateText, QDate(1980, 3, 5), "05/03/1980"},
        {"date stored text", registry::RegistryDateText, QStringLiteral("1980-03-05"),
         "05/03/1980"},
        {"date not a date", registry::RegistryDateText, QStringLiteral("abc"), ""},
        {"date null", registry::RegistryDateText, db::Value(), ""},
        {"sex woman", registry::RegistrySexCode, QStringLiteral("Γυναίκα"), "1"},
        {"sex man", registry::RegistrySexCode, QStringLiteral("Άνδρας"), "0"},
        {"sex null", registry::RegistrySexCode, db::Value(), "0"},
        {"single", registry::RegistryMaritalCode, QStringLiteral("Άγαμος/η"), "0"},
        {"married", registry::RegistryMaritalCode, QStringLiteral("Έγγαμος/η"), "1"},
        {"divorced", registry::RegistryMaritalCode, QStringLiteral("Διαζευγμένος/η"), "2"},
        {"widowed", registry::RegistryMaritalCode, QStringLiteral("Χήρος/α"), "3"},
        {"marital other case", registry::RegistryMaritalCode, QStringLiteral("άγαμος/η"), ""},
        {"marital null", registry::RegistryMaritalCode, db::Value(), ""},
        {"IKA untrimmed", registry::RegistryInsuranceNumber, QStringLiteral(" 1234567"),
         " 1234567"},
        {"IKA blank", registry::RegistryInsuranceNumber, QStringLiteral("   "), "0"},
        {"IKA letters", registry::RegistryInsuranceNumber, QStringLiteral("12Α45"), "0"},
        {"IKA null", registry::RegistryInsuranceNumber, db::Value(), "0"},
        {"AMKA", registry::RegistryNumericText, QStringLiteral(" 05038012345 "), "05038012345"},
        {"AMKA letters", registry::RegistryNumericText, QStringLiteral("0503801234Χ"), ""},
        {"tax no of zeros", registry::RegistryNonZeroText, QStringLiteral("000000000"), ""},
        {"tax no letter first", registry::RegistryNonZeroText, QStringLiteral("Α12345678"), ""},
        {"tax no leading zero", registry::RegistryNonZeroText, QStringLiteral("012345678"),
         "012345678"},
        {"tax no empty", registry::RegistryNonZeroText, QStringLiteral(""), ""},
        {"id type default", registry::RegistryIdTypeCode, kIdDefault, "ΔAT"},
        {"id type without dash", registry::RegistryIdTypeCode, QStringLiteral(" ΔΙΑΒ "), "ΔΙΑΒ"},
        {"id type null", registry::RegistryIdTypeCode, db::Value(), ""},
        {"children null", registry::RegistryChildrenText, db::Value(), "0"},
        {"children", registry::RegistryChildrenText, 2, "2"},
        {"branch null", registry::RegistryBranchText, db::Value(), "0"},
        {"branch", registry::RegistryBranchText, 3, "3"},
        {"prev service half down", registry::RegistryPrevServiceText, QStringLiteral("2,5"), "2"},
        {"prev service half up", registry::RegistryPrevServiceText, QStringLiteral("3,5"), "4"},
        {"prev service stored", registry::RegistryPrevServiceText, 7.4, "7"},
        {"prev service text", registry::RegistryPrevServiceText, QStringLiteral("abc"), "0"},
        {"prev service null", registry::RegistryPrevServiceText, db::Value(), "0"},
    };
    // The label is streamed so that a failing row names its case.
    for (const Case &c : cases)
        EXPECT_EQ(c.convention(c.value), c.expected) << c.label;
}

TEST(RegistryValues, ChildBookNumberKeepsTwentyCharacters)
{
    // The first twenty characters are taken before trimming: the leading space plus
    // "1234567890123456789", which trims to nineteen digits.
    EXPECT_EQ(registry::RegistryChildBookText(QStringLiteral(" 123456789012345678901234")),
              QStringLiteral("1234567890123456789"));
    // A null value gives a null QString, not "0".
    EXPECT_EQ(registry::RegistryChildBookText(db::Value()), QString());
}

TEST(RegistryValues, NumbersUseTheRegionalDecimalSymbol)
{
    // RegistryNumber1 keeps one decimal and RegistryNumber2 keeps two, both with a comma, so whole
    // numbers gain ",0" or ",00".
    EXPECT_EQ(registry::RegistryNumber1(40), QStringLiteral("40,0"));
    EXPECT_EQ(registry::RegistryNumber1(37.5), QStringLiteral("37,5"));
    EXPECT_EQ(registry::RegistryNumber2(1041.5), QStringLiteral("1041,50"));
    EXPECT_EQ(registry::RegistryNumber2(0), QStringLiteral("0,00"));
}

} // namespace
