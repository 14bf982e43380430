/*
 * Checks the lookup helpers. These cover tax-number validation, which may rewrite its argument,
 * and pay-term classes by id. They also cover the fixed text lists, the blank and letters-only
 * checks, and database lookups. Those lookups return pay terms, contract types, schools, work-time
 * kinds, contract dates and insurance code combinations. The database tests run on a data-folder
 * fixture whose pay-term rows come with it; the tests insert their own rows into the other tables.
 */
#include "common/lookups.h"

#include "testing/data_folder_fixture.h"

#include <gtest/gtest.h>

namespace {

// --- Tax numbers -----------------------------------------------------------------------------

struct TaxNoCase {
    const char *input;
    bool valid;
    const char *after; // the caller's variable afterwards
};

// A trimmed text of eight characters gets a leading zero written back into the caller's variable
// before the check. This happens even when the check then fails, as with 12345678 or ABCDEFGH.
// Only nine ASCII digits can pass. Other lengths, inner blanks and digits of other scripts fail
// and stay untouched.
const TaxNoCase kTaxNoCases[] = {
    {"011111111", true, "011111111"},
    {"033333333", true, "033333333"},
    {"099999999", true, "099999999"},
    {"000000000", true, "000000000"},
    {"090000045", true, "090000045"},
    {"11111111", true, "011111111"},  // eight digits get their leading zero
    {" 11111111", true, "011111111"}, // blanks around eight digits too
    {"11111111 ", true, "011111111"},
    {"123456789", false, "123456789"},
    {"12345678", false, "012345678"},
    {"1234567", false, "1234567"},
    {"", false, ""},
    {"12345678Α", false, "12345678Α"}, // a Greek capital alpha
    {"0A1111111", false, "0A1111111"},
    {"ABCDEFGH", false, "0ABCDEFGH"},
    {"01111 111", false, "01111 111"},
    {"011111111 ", false, "011111111 "}, // nine digits and a blank are ten characters
    {"0011111111", false, "0011111111"}, // ten digits whose weights would balance
    {"00011111111", false, "00011111111"},
    {"٠١١١١١١١١", false, "٠١١١١١١١١"}, // digits of another script
};

TEST(IsValidTaxNo, ChecksTheDigitOfExactlyNineDigits)
{
    for (const TaxNoCase &c : kTaxNoCases) {
        // A fresh copy for each case, since IsValidTaxNo may write the padded number back into it.
        QString taxNo = QString::fromUtf8(c.input);
        SCOPED_TRACE(c.input);
        EXPECT_EQ(IsValidTaxNo(taxNo), c.valid);
        EXPECT_EQ(taxNo, QString::fromUtf8(c.after));
    }
}

// --- Pay-term classes ------------------------------------------------------------------------

TEST(PayTermClasses, SuspensionAndOrdinaryTerms)
{
    // Ids 38, 40 and 41 are suspension terms. AmountForPayTerm passes the amount through for ids
    // under 13 and for 22, 34, 35 and 38, and gives 0 for every other id up to 43. Id 38 is in
    // both sets.
    for (std::int64_t id = 0; id <= 43; ++id) {
        SCOPED_TRACE(id);
        const bool suspension = id == 38 || id == 40 || id == 41;
        const bool ordinary = id < 13 || id == 22 || id == 34 || id == 35 || id == 38;
        EXPECT_EQ(IsSuspensionPayTerm(id), suspension);
        EXPECT_EQ(AmountForPayTerm(id, 100.0), ordinary ? 100.0 : 0.0);
    }
}

// --- Fixed texts and lists -------------------------------------------------------------------

TEST(RelationTypeText, FourKindsAndNothingElse)
{
    const struct {
        OptionalId code;
        const char *text;
    } cases[] = {
        {0, "Καθηγητής"},
        {1, "Άλλη Ιδιότητα"},
        {2, "Καθηγητής Ιδιωτικού Σχολείου"},
        {3, "Ελεύθερος Επαγγελματίας"},
        {4, ""},
        {-1, ""},
        {std::nullopt, ""},
    };
    // Codes 0 to 3 each have a text; 4, a negative code and no code all give an empty text.
    for (const auto &c : cases)
        EXPECT_EQ(RelationTypeText(c.code), QString::fromUtf8(c.text));
}

TEST(ValueLists, GradeStepsAndNumbers)
{
    // 25 entries: index 0 is empty, then the steps run from ΣΤ-0 at index 1 to Α-4 at index 24.
    const QStringList grades = InitSalaryGradeList();
    ASSERT_EQ(grades.size(), 25);
    EXPECT_EQ(grades.first(), QString());
    EXPECT_EQ(grades.at(1), QStringLiteral("ΣΤ-0"));
    EXPECT_EQ(grades.at(13), QStringLiteral("Γ-4"));
    EXPECT_EQ(grades.at(19), QStringLiteral("Β-5"));
    EXPECT_EQ(grades.at(20), QStringLiteral("Α-0"));
    EXPECT_EQ(grades.last(), QStringLiteral("Α-4"));
    // Greek capitals, not the Latin look-alikes.
    EXPECT_EQ(grades.at(24).at(0).unicode(), 0x0391);

    // 20 entries: index 0 is empty, then the texts 1 to 19, so each index matches its number.
    const QStringList numbers = InitNumberList();
    ASSERT_EQ(numbers.size(), 20);
    EXPECT_EQ(numbers.first(), QString());
    EXPECT_EQ(numbers.at(1), QStringLiteral("1"));
    EXPECT_EQ(numbers.last(), QStringLiteral("19"));
}

TEST(IsBlank, NoValueOrOnlyBlanks)
{
    // A missing value, an empty text and a text of blanks count as blank; a number, even 0, does
    // not.
    EXPECT_TRUE(IsBlank(db::Value()));
    EXPECT_TRUE(IsBlank(db::Value(QString())));
    EXPECT_TRUE(IsBlank(db::Value("   ")));
    EXPECT_FALSE(IsBlank(db::Value(" x ")));
    EXPECT_FALSE(IsBlank(db::Value(0)));
}

TEST(IsCapitalLettersOnly, LettersAndBlanksOnly)
{
    // Despite the name, small letters pass as well. Accented Greek and Latin letters and blanks
    // between words pass too, and so does an empty text. A digit, hyphen, point, slash or
    // apostrophe makes the check fail.
    const struct {
        const char *text;
        bool ok;
    } cases[] = {
        {"", true},           {"Παπαδόπουλος", true}, {"ΐ ΰ άλφα Ωμέγα", true},
        {"Jean Élise", true}, {"Ιωάννης 2", false},   {"Παπα-δόπουλος", false},
        {"Κ.", false},        {"Α/Β", false},         {"O'Brien", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsCapitalLettersOnly(QString::fromUtf8(c.text)), c.ok);
    }
}

// --- Database look-ups -----------------------------------------------------------------------

class LookupsTest : public ::testing::Test {
protected:
    fixtures::DataFolder folder;
    // database refers into the folder, so it must be declared after folder to be initialised after
    // it.
    db::Database &database = folder.db();
};

struct TermCase {
    std::int64_t id;
    const char *name; // nullptr: an authored name, only required to be there
    int month;        // 0: the stored month is 0 and today's month is given
    double percent;   // < 0: an authored factor, only required to be >= 0
};

// The rows the program relies on by value; the names, months and factors of 13 to 31 are data
// of the installation.
const TermCase kTerms[] = {
    {1, nullptr, 1, 0},
    {2, nullptr, 2, 0},
    {3, nullptr, 3, 0},
    {4, nullptr, 4, 0},
    {5, nullptr, 5, 0},
    {6, nullptr, 6, 0},
    {7, nullptr, 7, 0},
    {8, nullptr, 8, 0},
    {9, nullptr, 9, 0},
    {10, nullptr, 10, 0},
    {11, nullptr, 11, 0},
    {12, nullptr, 12, 0},
    {19, "Αναδρ. ΜΕ κρατ.", -1, -1},
    {20, "Αναδρ. ΧΩΡΙΣ κρατ.", -1, -1},
    {22, "Αποδ. Ασθεν.", -1, -1},
    {23, "Bonus ΜΕ κρατ.", -1, -1},
    {24, "Bonus ΧΩΡΙΣ κρατ.", -1, -1},
    {32, "Αναδρ. Εισφορές", -1, -1},
    {33, "Mη Ληφθείσα Άδεια ΜΕ Κρατήσεις Ασφαλ. Ταμείων", 0, 0},
    {34, "Άδεια Ληφθείσα", 0, 0},
    {35, "Καταβληθείσες Ανείσπρακτες Αποδοχές", 0, 0},
    {36, "Αμοιβές Δ.Σ.", 0, 0},
    {37, "Παροχές σε Είδος", 0, 0},
    {38, "Αναστολή Σύμβ.", 0, 0},
    {40, "Δώρο Πάσχα Αναστολής", 0, 1.04166},
    {41, "Δώρο Χριστουγέννων Αναστολής", 0, 1.04166},
    {42, "Πρακτική Άσκηση", 0, 0},
};

TEST_F(LookupsTest, PayTermsOneToFortyTwo)
{
    // Only the no-id case takes its month from this date; for a stored month it isn't used.
    const QDate workDate(2020, 6, 15);
    const int thisMonth = QDate::currentDate().month();
    for (std::int64_t id = 1; id <= 42; ++id) {
        SCOPED_TRACE(id);
        // Id 39 gives the same results as an id with no row, such as 99 below: empty name, month
        // 0, factor 0.
        if (id == 39) {
            EXPECT_EQ(PayTermName(database, id), QString());
            EXPECT_EQ(PayTermMonth(database, id, workDate), 0);
            EXPECT_EQ(PayTermPercent(database, id), 0.0);
            continue;
        }
        // Every other id from 1 to 42 must have a name, a month from 1 to 12 and a factor of at
        // least 0.
        EXPECT_FALSE(PayTermName(database, id).isEmpty());
        const int month = PayTermMonth(database, id, workDate);
        EXPECT_GE(month, 1);
        EXPECT_LE(month, 12);
        EXPECT_GE(PayTermPercent(database, id), 0.0);
    }
    // Exact values where the program relies on them. A null name, or a negative month or factor,
    // skips that check. Month 0 expects the current month, so that check depends on the day the
    // test runs.
    for (const TermCase &t : kTerms) {
        SCOPED_TRACE(t.id);
        if (t.name) {
            EXPECT_EQ(PayTermName(database, t.id), QString::fromUtf8(t.name));
        }
        if (t.month >= 0) {
            EXPECT_EQ(PayTermMonth(database, t.id, workDate), t.month == 0 ? thisMonth : t.month);
        }
        if (t.percent >= 0) {
            EXPECT_DOUBLE_EQ(PayTermPercent(database, t.id), t.percent);
        }
    }
}

TEST_F(LookupsTest, PayTermEdges)
{
    const QDate workDate(2020, 6, 15);
    // No id and id 0 both show a single dash; an id with no row gives an empty text.
    EXPECT_EQ(PayTermName(database, std::nullopt), QStringLiteral("-"));
    EXPECT_EQ(PayTermName(database, 0), QStringLiteral("-"));
    EXPECT_EQ(PayTermName(database, 99), QString());
    // With no id the month comes from the work date, June here; an id with no row gives 0.
    EXPECT_EQ(PayTermMonth(database, std::nullopt, workDate), 6);
    EXPECT_EQ(PayTermMonth(database, 99, workDate), 0);
    EXPECT_EQ(PayTermPercent(database, std::nullopt), 0.0);
    EXPECT_EQ(PayTermPercent(database, 99), 0.0);

    // The name of row 22 comes from the code, not the table, so renaming the stored row doesn't
    // change it.
    database.Execute(QStringLiteral("UPDATE PayTerms SET PayTerm = 'Ασθένεια' WHERE Id = 22"));
    EXPECT_EQ(PayTermName(database, 22), QStringLiteral("Αποδ. Ασθεν."));
    // A row with only an id shows two dashes and the current month, and has factor 0.
    database.Execute(QStringLiteral("INSERT INTO PayTerms (Id) VALUES (50)"));
    EXPECT_EQ(PayTermName(database, 50), QStringLiteral("--"));
    EXPECT_EQ(PayTermMonth(database, 50, workDate), QDate::currentDate().month());
    EXPECT_EQ(PayTermPercent(database, 50), 0.0);
}

TEST_F(LookupsTest, NamesOfContractTypesDepartmentsAndKinds)
{
    database.Execute(
        QStringLiteral("INSERT INTO Relations (Id, Relation) VALUES (500, 'ΙΚΑ - Βαρέα')"));
    database.Execute(QStringLiteral("INSERT INTO Relations (Id) VALUES (501)"));
    // A stored name comes back as it is; a row without one, a missing row and no id all give an
    // empty text.
    EXPECT_EQ(RelationName(database, 500), QStringLiteral("ΙΚΑ - Βαρέα"));
    EXPECT_EQ(RelationName(database, 501), QString());
    EXPECT_EQ(RelationName(database, 502), QString());
    EXPECT_EQ(RelationName(database, std::nullopt), QString());

    database.Execute(QStringLiteral("INSERT INTO Companies (Id, Company) VALUES (7, 'Σχολή')"));
    database.Execute(QStringLiteral(
        "INSERT INTO Schools (Id, SchoolDescription, Companies_ID) VALUES (70, 'Λύκειο', 7)"));
    // School 0 gives a fixed text; other ids give the stored description, or an empty text when
    // there is no row.
    EXPECT_EQ(SchoolName(database, 0), QStringLiteral("Συνολικά"));
    EXPECT_EQ(SchoolName(database, 70), QStringLiteral("Λύκειο"));
    EXPECT_EQ(SchoolName(database, 71), QString());

    database.Execute(QStringLiteral("INSERT INTO WTOTypes (Id, Code, Description, Category, "
                                    "SubCategory) VALUES (900, 'A', 'B', 'Αδειών', 'Άδεια')"));
    // Mode 1 gives the code and 2 the description. Mode 3 joins both with a spaced dash, and 4
    // gives the subcategory, not the category. Any other mode gives an empty text.
    const struct {
        int mode;
        const char *text;
    } modes[] = {{1, "A"}, {2, "B"}, {3, "A - B"}, {4, "Άδεια"}, {5, ""}, {0, ""}};
    for (const auto &m : modes)
        EXPECT_EQ(WtoTypeText(database, 900, m.mode), QString::fromUtf8(m.text)) << m.mode;
    EXPECT_EQ(WtoTypeText(database, 901, 1), QString());
    EXPECT_EQ(WtoTypeText(database, std::nullopt, 1), QString());
}

TEST_F(LookupsTest, ContractDatesInTheShortDateForm)
{
    database.Execute(QStringLiteral("INSERT INTO Companies (Id, Company) VALUES (7, 'Σχολή')"));
    database.Execute(QStringLiteral("INSERT INTO TeachersRelations (Id, MasterId, CompanyId, "
                                    "StartDate, EndDate) VALUES (1, 1, 7, '2020-09-01', NULL)"));
    database.Execute(QStringLiteral("INSERT INTO TeachersRelations (Id, MasterId, CompanyId, "
                                    "StartDate, EndDate) VALUES (2, 1, 7, '2020-09-01', "
                                    "'2021-06-30')"));
    // Both outputs start non-empty, so the checks show that a missing end date and a missing row
    // clear them.
    QString start = QStringLiteral("x");
    QString end = QStringLiteral("x");
    GetRelationDates(database, 1, start, end);
    // Stored ISO dates come back as day/month/year with no leading zeros.
    EXPECT_EQ(start, QStringLiteral("1/9/2020"));
    EXPECT_EQ(end, QString());
    GetRelationDates(database, 2, start, end);
    EXPECT_EQ(end, QStringLiteral("30/6/2021"));
    GetRelationDates(database, 3, start, end);
    EXPECT_EQ(start, QString());
    EXPECT_EQ(end, QString());
}

TEST_F(LookupsTest, InsuranceCodeCombination)
{
    database.Execute(QStringLiteral("INSERT INTO Osyk_All (Kad_Code, Eid_Code, Kpk_Code, "
                                    "DateFrom, DateTo) VALUES ('9999', '999999', '999', "
                                    "'201701', '999912')"));
    // The row's period is wide, so here only the three codes decide whether the combination
    // exists.
    EXPECT_TRUE(OsykCombinationExists(database, QStringLiteral("9999"), QStringLiteral("999999"),
                                      QStringLiteral("999")));
    EXPECT_FALSE(OsykCombinationExists(database, QStringLiteral("9999"), QStringLiteral("999999"),
                                       QStringLiteral("998")));
    // A code with an apostrophe is a value, never part of the statement.
    EXPECT_FALSE(OsykCombinationExists(database, QStringLiteral("9999' OR '1'='1"),
                                       QStringLiteral("999999"), QStringLiteral("999")));
}

} // namespace
