/*
 * Each case runs its expression as a SELECT on a new in-memory database and compares the single
 * result, read as text, with the expected text. A null result is written as "NULL" before
 * comparing. The cases cover null defaults, date parts and arithmetic, Greek text, rounding and
 * formatting. For example, DateSerial(2024, 3, 0) expects "2024-02-29", the day before 1 March.
 */
#include "platform/db/database.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *expression;
    const char *expected; // the result as text; "NULL" for no value
};

class SqlFunctions : public ::testing::TestWithParam<Case> {};

TEST_P(SqlFunctions, GiveTheOldEnginesResults)
{
    // Every case opens its own database with create set, so no case sees another's state.
    db::Database database = db::Database::Open(QStringLiteral(":memory:"), {.create = true});
    const db::Value v =
        database.Scalar(QStringLiteral("SELECT ") + QString::fromUtf8(GetParam().expression));
    const QString text = v.isNull() ? QStringLiteral("NULL") : v.toString();
    // The expression is added to the failure message so a failing case names itself.
    EXPECT_EQ(text, QString::fromUtf8(GetParam().expected)) << GetParam().expression;
}

INSTANTIATE_TEST_SUITE_P(
    Jet, SqlFunctions,
    ::testing::Values(
        Case{"Nz(NULL)", "0"}, Case{"Nz(NULL, 'x')", "x"}, Case{"Nz(5, 0)", "5"},
        Case{"Year('2024-02-29')", "2024"}, Case{"Month('2024-02-29')", "2"},
        Case{"Day('2024-02-29 10:00:00')", "29"}, Case{"Year(NULL)", "NULL"},
        Case{"DateSerial(2024, 13, 1)", "2025-01-01"}, Case{"DateSerial(2024, 3, 0)", "2024-02-29"},
        Case{"DateSerial(2023, 0, 31)", "2022-12-31"}, Case{"IsDate('2024-01-31')", "-1"},
        Case{"IsDate('abc')", "0"}, Case{"Val(' 12.5abc')", "12.5"}, Case{"Val('abc')", "0"},
        Case{"Mid('ΑΒΓΔ', 2, 2)", "ΒΓ"}, Case{"Mid('ΑΒΓΔ', 3)", "ΓΔ"}, Case{"Len('ΑΒΓ')", "3"},
        Case{"UCase('άλφα')", "ΆΛΦΑ"}, Case{"UpperNoAccents('άλφα ς')", "ΑΛΦΑ Σ"},
        Case{"InStr('abcabc', 'c')", "3"}, Case{"InStr(4, 'abcabc', 'c')", "6"},
        Case{"IIf(-1, 'y', 'n')", "y"}, Case{"IIf(0, 'y', 'n')", "n"}, Case{"CLng(2.5)", "2"},
        Case{"CLng(3.5)", "4"}, Case{"Int(-1.5)", "-2"},
        Case{"Format('2024-03-05', 'yyyymmdd')", "20240305"},
        Case{"Format('2024-03-05', 'dd/mm/yyyy')", "05/03/2024"}, Case{"Format(7, '0000')", "0007"},
        Case{"DateAdd('m', 1, '2024-01-31')", "2024-02-29"},
        Case{"DateDiff('d', '2024-02-28', '2024-03-01')", "2"}, Case{"length(Date())", "10"}));

} // namespace
