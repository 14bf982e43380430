/*
 * Answers small code look-ups: one-row queries on PayTerms, Relations, TeachersRelations, Schools,
 * WTOTypes and Osyk_All, plus fixed lists and checks that need no database. Each database routine
 * binds its id through FirstRowById. A missing row or an empty field gives a neutral value instead
 * of an error. The pay-term rules rest on fixed ids: the short names in kFixedTermNames and the id
 * tests in IsSuspensionPayTerm and AmountForPayTerm. IsValidTaxNo may rewrite its argument, so
 * callers see the padded nine-digit form.
 */
#include "common/lookups.h"

#include "common/values.h"
#include "platform/locale/regional.h"
#include "platform/support/text_converter.h"

#include <array>

namespace {

// The first row of a one-id query, or an empty result.
db::Recordset FirstRowById(db::Database &database, const QString &sql, std::int64_t id)
{
    // Callers read only the row the recordset starts on. The cast to long long makes the bound
    // parameter a 64-bit integer.
    return database.Query(sql, {static_cast<long long>(id)});
}

QString TextOrEmpty(const db::Value &value)
{
    return value.isNull() ? QString() : value.toString();
}

// Pairs a pay-term id with a UTF-8 short name. PayTermName checks these ids before it uses the
// stored text.
struct FixedTermName {
    std::int64_t id;
    const char *name;
};

// Short names that replace the stored ones, which are too long for the places they show in.
constexpr std::array<FixedTermName, 7> kFixedTermNames{{
    {19, "Αναδρ. ΜΕ κρατ."},
    {20, "Αναδρ. ΧΩΡΙΣ κρατ."},
    {22, "Αποδ. Ασθεν."},
    {23, "Bonus ΜΕ κρατ."},
    {24, "Bonus ΧΩΡΙΣ κρατ."},
    {32, "Αναδρ. Εισφορές"},
    {38, "Αναστολή Σύμβ."},
}};

} // namespace

int PayTermMonth(db::Database &database, OptionalId id, const QDate &workDate)
{
    if (!id)
        return workDate.month();
    db::Recordset rs = FirstRowById(
        database, QStringLiteral("SELECT PayTermMonth FROM PayTerms WHERE Id = ?"), *id);
    if (rs.Eof())
        return 0;
    const int month = int(rs.Field(0).toInt());
    // A stored 0 falls back to the system date, not to workDate. For example, a row holding 0 read
    // in March gives 3, whatever workDate holds.
    return month != 0 ? month : QDate::currentDate().month();
}

QString PayTermName(db::Database &database, OptionalId id)
{
    // Here id 0 counts as no pay term, unlike PayTermMonth and PayTermPercent, which query the
    // database for id 0.
    if (!id || *id == 0)
        return QStringLiteral("-");
    db::Recordset rs =
        FirstRowById(database, QStringLiteral("SELECT PayTerm FROM PayTerms WHERE Id = ?"), *id);
    if (rs.Eof())
        return QString();
    // The row must exist before a fixed short name is used, so an id 19 with no row still gives ""
    // rather than its short name.
    for (const FixedTermName &fixed : kFixedTermNames) {
        if (fixed.id == *id)
            return QString::fromUtf8(fixed.name);
    }
    const db::Value name = rs.Field(0);
    return name.isNull() ? QStringLiteral("--") : name.toString();
}

double PayTermPercent(db::Database &database, OptionalId id)
{
    if (!id)
        return 0.0;
    db::Recordset rs =
        FirstRowById(database, QStringLiteral("SELECT PayTermPrc FROM PayTerms WHERE Id = ?"), *id);
    if (rs.Eof())
        return 0.0;
    return rs.Field(0).toDouble();
}

bool IsSuspensionPayTerm(std::int64_t payTermId)
{
    // Id 38 is a suspension here and also counts as ordinary pay in AmountForPayTerm.
    return payTermId == 38 || payTermId == 40 || payTermId == 41;
}

double AmountForPayTerm(std::int64_t payTermId, double amount)
{
    // Any id below 13, negatives included, and ids 22, 34, 35 and 38 keep the amount. For example,
    // id 13 with 500.0 gives 0.0, and id 22 gives 500.0.
    const bool ordinary =
        payTermId < 13 || payTermId == 22 || payTermId == 34 || payTermId == 35 || payTermId == 38;
    return ordinary ? amount : 0.0;
}

QString RelationName(db::Database &database, OptionalId id)
{
    if (!id)
        return QString();
    // RelationType is selected as well, but only the Relation field is returned.
    db::Recordset rs = FirstRowById(
        database, QStringLiteral("SELECT RelationType, Relation FROM Relations WHERE Id = ?"), *id);
    if (rs.Eof())
        return QString();
    return TextOrEmpty(rs.Field(QStringLiteral("Relation")));
}

QString RelationTypeText(OptionalId code)
{
    if (!code)
        return QString();
    // Codes 0 to 3 map to fixed labels; any other number, negatives included, gives an empty text.
    switch (*code) {
    case 0:
        return QStringLiteral("Καθηγητής");
    case 1:
        return QStringLiteral("Άλλη Ιδιότητα");
    case 2:
        return QStringLiteral("Καθηγητής Ιδιωτικού Σχολείου");
    case 3:
        return QStringLiteral("Ελεύθερος Επαγγελματίας");
    default:
        return QString();
    }
}

void GetRelationDates(db::Database &database, std::int64_t id, QString &startDate, QString &endDate)
{
    // Both outputs are cleared first, so a missing row or a field without a date leaves "" rather
    // than the caller's earlier text.
    startDate.clear();
    endDate.clear();
    db::Recordset rs = FirstRowById(
        database, QStringLiteral("SELECT StartDate, EndDate FROM TeachersRelations WHERE Id = ?"),
        id);
    if (rs.Eof())
        return;
    const QDate start = rs.Field(QStringLiteral("StartDate")).toDate();
    const QDate end = rs.Field(QStringLiteral("EndDate")).toDate();
    // The text follows the regional short date form, so it changes with the settings that
    // ReadLocaleSettings loaded.
    if (start.isValid())
        startDate = regional::ShortDateText(start);
    if (end.isValid())
        endDate = regional::ShortDateText(end);
}

QString SchoolName(db::Database &database, std::int64_t id)
{
    // Id 0 stands for the whole-company total and never reaches the database.
    if (id == 0)
        return QStringLiteral("Συνολικά");
    db::Recordset rs = FirstRowById(
        database, QStringLiteral("SELECT SchoolDescription FROM Schools WHERE ID = ?"), id);
    if (rs.Eof())
        return QString();
    return TextOrEmpty(rs.Field(0));
}

bool OsykCombinationExists(db::Database &database, const QString &kadCode, const QString &eidCode,
                           const QString &kpkCode)
{
    // The check relies on Scalar giving no value when SELECT 1 finds no row, so any value means
    // the three codes exist together.
    const db::Value found = database.Scalar(
        QStringLiteral("SELECT 1 FROM Osyk_All WHERE Kad_Code = ? AND Eid_Code = ? AND "
                       "Kpk_Code = ? LIMIT 1"),
        {kadCode, eidCode, kpkCode});
    return !found.isNull();
}

QString WtoTypeText(db::Database &database, OptionalId id, int mode)
{
    if (!id)
        return QString();
    db::Recordset rs = FirstRowById(
        database,
        QStringLiteral("SELECT Code, Description, Subcategory FROM WTOTypes WHERE Id = ?"), *id);
    if (rs.Eof())
        return QString();
    const QString code = TextOrEmpty(rs.Field(QStringLiteral("Code")));
    const QString description = TextOrEmpty(rs.Field(QStringLiteral("Description")));
    // Mode 3 joins the two texts with " - ": code "A1" and description "Full" give "A1 - Full".
    switch (mode) {
    case 1:
        return code;
    case 2:
        return description;
    case 3:
        return code + QStringLiteral(" - ") + description;
    case 4:
        return TextOrEmpty(rs.Field(QStringLiteral("Subcategory")));
    default:
        return QString();
    }
}

// After an empty entry, grades run lowest first. Their step counts, 1+3+4+5+6+5, give 24 entries
// from ΣΤ-0 to Α-4.
QStringList InitSalaryGradeList()
{
    // Grades from the lowest, each with its steps from 0 to its last step.
    const struct {
        const char *grade;
        int lastStep;
    } grades[] = {{"ΣΤ", 0}, {"Ε", 2}, {"Δ", 3}, {"Γ", 4}, {"Β", 5}, {"Α", 4}};
    QStringList list{QString()};
    for (const auto &g : grades) {
        for (int step = 0; step <= g.lastStep; ++step)
            list << QString::fromUtf8(g.grade) + u'-' + QString::number(step);
    }
    return list;
}

QStringList InitNumberList()
{
    // An empty entry, then "1" to "19": 20 entries in all.
    QStringList list{QString()};
    for (int n = 1; n <= 19; ++n)
        list << QString::number(n);
    return list;
}

bool IsValidTaxNo(QString &taxNo)
{
    // Only the trimmed eight-character form is written back. A value of nine digits with blanks at
    // its ends keeps those blanks and then fails the digit test below.
    const QString trimmed = TrimBlanks(taxNo);
    if (trimmed.size() == 8)
        taxNo = QStringLiteral("0") + trimmed;

    for (const QChar c : taxNo) {
        if (c < u'0' || c > u'9')
            return false;
    }
    // A Greek tax number has exactly nine digits; longer strings would otherwise pass the
    // weighting below by chance.
    if (taxNo.size() != 9)
        return false;

    // Digit i is weighted 2^(8-i), so the first digit counts 256 and the eighth counts 2. The sum
    // mod 11, with 10 read as 0, must equal the ninth digit. For example, in "000000012" the
    // eighth digit gives 1*2 = 2, which matches the check digit 2.
    int sum = 0;
    for (int i = 0; i < 8; ++i)
        sum += (taxNo.at(i).unicode() - u'0') << (8 - i);
    int remainder = sum % 11;
    if (remainder == 10)
        remainder = 0;
    return remainder == taxNo.at(8).unicode() - u'0';
}

bool IsBlank(const db::Value &value)
{
    // A text holding only blanks counts as blank, just as no value does.
    return value.isNull() || TrimBlanks(value.toString()).isEmpty();
}

bool IsCapitalLettersOnly(const QString &text)
{
    // Accents are removed and letters raised before the test, so accented or lowercase letters
    // pass. Digits and punctuation fail.
    const QString upper = TextConverter::UpperNoAccents(text);
    for (const QChar c : upper) {
        const bool latin = c >= u'A' && c <= u'Z';
        const bool greek = c >= u'Α' && c <= u'Ω';
        if (c != u' ' && !latin && !greek)
            return false;
    }
    return true;
}
