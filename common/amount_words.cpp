/*
 * Turns amounts into figures and into words in three styles: Greek capitals through AmountInWords,
 * Greek title case through AmountInWordsGreek, and English through AmountInWordsEnglish, to which
 * AmountInWords hands any currency above 1. Each writer first breaks the amount into digits or
 * three-digit groups. It then looks up words for them in the constant tables below and joins them
 * with blanks, trimming at the end. The capitals path reads digits back from the fixed-form text
 * of the number, the title-case path works from integer cents, and the English path recurses
 * through EnglishWords by powers of a thousand.
 */
#include "common/amount_words.h"

#include "common/app_error.h"
#include "common/money.h"
#include "common/values.h"
#include "platform/locale/regional.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

// Figures are taken apart in a fixed form, whatever the user's symbols.
const regional::Symbols kPlainSymbols{QStringLiteral("."), QStringLiteral(","),
                                      QStringLiteral("/"), QStringLiteral(":"),
                                      QStringLiteral("1"), QStringLiteral("1")};

// Strips trailing blanks only, unlike QString::trimmed, so the writers can drop the blank that
// ends each table word before they append a fixed suffix.
QString TrimEnd(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.left(end);
}

// --- Capitals ----------------------------------------------------------------------------------

using Words10 = std::array<const char *, 10>;

// Each capital word ends in a blank so words can be concatenated directly; index 0 is empty so a
// zero digit adds nothing.
constexpr Words10 kUnits = {"",       "ΕΝΑ ", "ΔΥΟ ",  "ΤΡΙΑ ", "ΤΕΣΣΕΡΑ ",
                            "ΠΕΝΤΕ ", "ΕΞΙ ", "ΕΠΤΑ ", "ΟΚΤΩ ", "ΕΝΝΕΑ "};
// Feminine forms, which AmountInWords uses for the thousands group.
constexpr Words10 kFeminineUnits = {"",       "ΜΙΑ ", "ΔΥΟ ",  "ΤΡΕΙΣ ", "ΤΕΣΣΕΡΙΣ ",
                                    "ΠΕΝΤΕ ", "ΕΞΙ ", "ΕΠΤΑ ", "ΟΚΤΩ ",  "ΕΝΝΕΑ "};
constexpr Words10 kTens = {"",         "ΔΕΚΑ ",   "ΕΙΚΟΣΙ ",    "ΤΡΙΑΝΤΑ ", "ΣΑΡΑΝΤΑ ",
                           "ΠΕΝΗΝΤΑ ", "ΕΞΗΝΤΑ ", "ΕΒΔΟΜΗΝΤΑ ", "ΟΓΔΟΝΤΑ ", "ΕΝΕΝΗΝΤΑ "};
constexpr Words10 kHundreds = {
    "",          "ΕΚΑΤΟΝ ",    "ΔΙΑΚΟΣΙΑ ",  "ΤΡΙΑΚΟΣΙΑ ", "ΤΕΤΡΑΚΟΣΙΑ ", "ΠΕΝΤΑΚΟΣΙΑ ",
    "ΕΞΑΚΟΣΙΑ ", "ΕΠΤΑΚΟΣΙΑ ", "ΟΚΤΑΚΟΣΙΑ ", "ΕΝΝΙΑΚΟΣΙΑ "};
constexpr Words10 kFeminineHundreds = {
    "",           "ΕΚΑΤΟΝ ",     "ΔΙΑΚΟΣΙΕΣ ",  "ΤΡΙΑΚΟΣΙΕΣ ", "ΤΕΤΡΑΚΟΣΙΕΣ ", "ΠΕΝΤΑΚΟΣΙΕΣ ",
    "ΕΞΑΚΟΣΙΕΣ ", "ΕΠΤΑΚΟΣΙΕΣ ", "ΟΚΤΑΚΟΣΙΕΣ ", "ΕΝΝΙΑΚΟΣΙΕΣ "};

// Indexes the table directly by digit; callers pass 0 to 9.
QString Word(const Words10 &table, int digit)
{
    return QString::fromUtf8(table[std::size_t(digit)]);
}

// Hundreds, tens and units of one three-digit group in capitals.
QString GroupInCapitals(int hundreds, int tens, int units, const Words10 &hundredWords,
                        const Words10 &unitWords)
{
    QString out;
    // Exactly one hundred with nothing after it takes the short form ΕΚΑΤΟ, while 101 to 199 use
    // the table's ΕΚΑΤΟΝ, so 105 gives ΕΚΑΤΟΝ ΠΕΝΤΕ.
    if (hundreds != 0)
        out += hundreds == 1 && tens == 0 && units == 0 ? QStringLiteral("ΕΚΑΤΟ ")
                                                        : Word(hundredWords, hundreds);
    // Only 11 and 12 have single words here; other teens are written as ten plus unit, so 13 gives
    // ΔΕΚΑ ΤΡΙΑ.
    const bool elevenOrTwelve = tens == 1 && (units == 1 || units == 2);
    if (tens != 0)
        out += !elevenOrTwelve ? Word(kTens, tens)
               : units == 1    ? QStringLiteral("ΕΝΤΕΚΑ ")
                               : QStringLiteral("ΔΩΔΕΚΑ ");
    // The unit is skipped for 11 and 12 because the tens word already covers it.
    if (units != 0 && !elevenOrTwelve)
        out += Word(unitWords, units);
    return out;
}

// --- Title case --------------------------------------------------------------------------------

using Words21 = std::array<const char *, 21>;

// Title-case tables run to 20 because every number up to twenty has its own word here; these words
// carry no trailing blank, so callers add the separators.
constexpr Words21 kNeuterUnits = {"",          "Ένα",     "Δύο",      "Τρία",     "Τέσσερα",
                                  "Πέντε",     "Έξι",     "Επτά",     "Οκτώ",     "Εννέα",
                                  "Δέκα",      "Έντεκα",  "Δώδεκα",   "Δεκατρία", "Δεκατέσσερα",
                                  "Δεκαπέντε", "Δεκαέξι", "Δεκαεπτά", "Δεκαοκτώ", "Δεκαεννέα",
                                  "Είκοσι"};
constexpr Words21 kFemaleUnits = {"",          "Μία",     "Δύο",      "Τρεις",     "Τέσσερις",
                                  "Πέντε",     "Έξι",     "Επτά",     "Οκτώ",      "Εννέα",
                                  "Δέκα",      "Έντεκα",  "Δώδεκα",   "Δεκατρείς", "Δεκατέσσερις",
                                  "Δεκαπέντε", "Δεκαέξι", "Δεκαεπτά", "Δεκαοκτώ",  "Δεκαεννέα",
                                  "Είκοσι"};
constexpr Words10 kTitleTens = {"",        "Δέκα",   "Είκοσι",    "Τριάντα", "Σαράντα",
                                "Πενήντα", "Εξήντα", "Εβδομήντα", "Ογδόντα", "Ενενήντα"};
constexpr Words10 kNeuterHundreds = {"",           "Εκατό",      "Διακόσια", "Τριακόσια",
                                     "Τετρακόσια", "Πεντακόσια", "Εξακόσια", "Επτακόσια",
                                     "Οκτακόσια",  "Εννιακόσια"};
constexpr Words10 kFemaleHundreds = {
    "",          "Εκατό",      "Διακόσιες",  "Τριακόσιες", "Τετρακόσιες", "Πεντακόσιες",
    "Εξακόσιες", "Επτακόσιες", "Οκτακόσιες", "Εννιακόσιες"};
// Indexed by group: 0 is the units group and has no name, 1 thousands, 2 millions.
const std::array<QString, 3> kGroupNames = {QString(), QStringLiteral("Χιλιάδες"),
                                            QStringLiteral("Εκατομμύρια")};

QString Unit(int number, bool feminine)
{
    return QString::fromUtf8((feminine ? kFemaleUnits : kNeuterUnits)[std::size_t(number)]);
}

// One cent takes the singular; any other count is written in the neuter by GreekNumberWords,
// followed by the plural word.
QString CentsInWords(int cents)
{
    if (cents == 1)
        return QStringLiteral("Ένα Λεπτό");
    return GreekNumberWords(cents, 0) + QStringLiteral(" Λεπτά");
}

// --- English -----------------------------------------------------------------------------------

constexpr std::array<const char *, 20> kEnglishSmall = {
    " zero",     " one",     " two",     " three",     " four",     " five",    " six",
    " seven",    " eight",   " nine",    " ten",       " eleven",   " twelve",  " thirteen",
    " fourteen", " fifteen", " sixteen", " seventeen", " eighteen", " nineteen"};
// Entries 0 and 1 are empty because numbers under 20 come from kEnglishSmall.
constexpr Words10 kEnglishTens = {"",       "",       " twenty",  " thirty", " forty",
                                  " fifty", " sixty", " seventy", " eighty", " ninety"};

QString EnglishWords(std::uint64_t number)
{
    // Below 1000 the number is spelled directly: 234 gives " two hundred thirty-four". " zero" is
    // added only when there are no hundreds, so 300 stays " three hundred".
    if (number < 1000) {
        QString out;
        const std::uint64_t hundreds = number / 100;
        const std::uint64_t rest = number % 100;
        if (hundreds != 0)
            out += EnglishWords(hundreds) + QStringLiteral(" hundred");
        if (rest == 0) {
            if (hundreds == 0)
                out += QString::fromLatin1(kEnglishSmall[0]);
        } else if (rest < 20) {
            out += QString::fromLatin1(kEnglishSmall[rest]);
        } else {
            out += QString::fromLatin1(kEnglishTens[rest / 10]);
            if (rest % 10 != 0)
                out += QLatin1Char('-') + QString::fromLatin1(kEnglishSmall[rest % 10] + 1);
        }
        return out;
    }
    struct Scale {
        std::uint64_t size;
        const char *word;
    };
    // Scales run from largest to smallest. Each scale that fits spells its multiple by recursion,
    // which handles multiples above 999 for trillions, and keeps the remainder. 1234 gives " one
    // thousand" then " two hundred thirty-four"; a zero remainder adds nothing.
    constexpr Scale scales[] = {{1000000000000ULL, " trillion"},
                                {1000000000ULL, " billion"},
                                {1000000ULL, " million"},
                                {1000ULL, " thousand"},
                                {1ULL, ""}};
    QString out;
    std::uint64_t rest = number;
    for (const Scale &scale : scales) {
        if (rest >= scale.size) {
            out += EnglishWords(rest / scale.size) + QString::fromLatin1(scale.word);
            rest %= scale.size;
        }
    }
    return out;
}

QString CurrencySuffix(int currency, const QString &euro)
{
    // Codes 0 and 1 take the caller's euro word, which differs between the Greek and English
    // writers; any other unknown code adds nothing.
    switch (currency) {
    case 0:
    case 1:
        return euro;
    case 2:
        return QStringLiteral(" BGN");
    case 3:
        return QStringLiteral(" RON");
    default:
        return QString();
    }
}

} // namespace

QString FormatAmount(const db::Value &value, bool showZero, bool formatted, bool withCurrency,
                     int currency)
{
    const bool empty =
        value.isNull() || (value.type() == db::Value::Type::Text && value.toString().isEmpty());
    const double amount = empty ? 0.0 : ToDouble(value);
    if (!formatted)
        return regional::PlainNumberText(amount);
    const QString figures =
        amount != 0 || showZero ? regional::FormatNumber(amount, u"###,###,##0.00") : QString();
    // A zero amount without showZero gives empty figures, and this early return then leaves out
    // the currency suffix as well.
    if (figures.isEmpty() || !withCurrency)
        return figures;
    return figures + CurrencySuffix(currency, QStringLiteral(" ΕΥΡΩ"));
}

QString AmountInWords(double amount, int currency)
{
    if (!std::isfinite(amount))
        throw AppError::Overflow();
    if (currency > 1)
        return AmountInWordsEnglish(amount, currency);

    // The fixed symbols give '-' and '.' in the text whatever the user's settings, so the digits
    // can be read back by position.
    const QString figures = regional::FormatNumber(amount, u"0.00", kPlainSymbols);
    const bool negative = figures.startsWith(QLatin1Char('-'));
    const QString magnitude = negative ? figures.mid(1) : figures;
    const qsizetype point = magnitude.indexOf(QLatin1Char('.'));
    const QString whole = magnitude.left(point);
    // More than seven whole digits means 10,000,000 or more, which is outside the range.
    if (whole.size() > 7)
        throw AppError::Overflow();
    // Padding to seven digits fixes the positions: d(1) millions, d(2) to d(4) thousands, d(5) to
    // d(7) units. For 1234.50 the digits are 0001234.
    const QString digits = whole.rightJustified(7, QLatin1Char('0'));
    const auto d = [&](int i) { return digits[i - 1].digitValue(); };

    QString words = negative ? QStringLiteral("ΜΕΙΟΝ ") : QString();
    // A single millions digit; one million takes the singular.
    if (d(1) != 0)
        words += Word(kUnits, d(1)) +
                 (d(1) == 1 ? QStringLiteral("ΕΚΑΤΟΜΜΥΡΙΟ ") : QStringLiteral("ΕΚΑΤΟΜΜΥΡΙΑ "));
    // Exactly one thousand is ΧΙΛΙΑ with no group word, so 1234 reads ΧΙΛΙΑ ΔΙΑΚΟΣΙΑ ΤΡΙΑΝΤΑ
    // ΤΕΣΣΕΡΑ.
    if (d(2) == 0 && d(3) == 0 && d(4) == 1)
        words += QStringLiteral("ΧΙΛΙΑ ");
    else
        words += GroupInCapitals(d(2), d(3), d(4), kFeminineHundreds, kFeminineUnits);
    // The plural ΧΙΛΙΑΔΕΣ follows any other non-zero thousands group, so 2000 gives ΔΥΟ ΧΙΛΙΑΔΕΣ.
    // For 1000000 the thousands group is all zero and neither word appears.
    if (d(4) > 1 || d(3) != 0 || d(2) != 0)
        words += QStringLiteral("ΧΙΛΙΑΔΕΣ ");
    words += GroupInCapitals(d(5), d(6), d(7), kHundreds, kUnits);
    // ΜΗΔΕΝ is written only when the whole part is all zeros.
    if (digits == QLatin1String("0000000"))
        words += QStringLiteral("ΜΗΔΕΝ ");
    words = TrimEnd(words) + QStringLiteral(" ΕΥΡΩ ");

    // The two decimal digits; "00" leaves the cents out.
    const QString cents = magnitude.mid(point + 1, 2);
    if (cents != QLatin1String("00")) {
        const int c1 = cents[0].digitValue();
        const int c2 = cents[1].digitValue();
        words += QStringLiteral("και ");
        // A leading zero digit is written as ΜΗΔΕΝ before the unit, so 0.05 ends in ΜΗΔΕΝ ΠΕΝΤΕ
        // ΛΕΠΤΑ, while 50 gives ΠΕΝΗΝΤΑ.
        words += c1 == 0 ? QStringLiteral("ΜΗΔΕΝ ") + Word(kUnits, c2)
                         : GroupInCapitals(0, c1, c2, kHundreds, kUnits);
        words = TrimEnd(words) + QStringLiteral(" ΛΕΠΤΑ");
    }
    // Removes the blank left after ΕΥΡΩ when there are no cents.
    return words.trimmed();
}

QString GreekNumberWords(int number, int gender)
{
    if (number < 0 || number > 999)
        throw AppError::OutOfRange();
    // Gender 1 is feminine; any other value gives the neuter.
    const bool feminine = gender == 1;
    const int hundreds = number / 100;
    const int rest = number % 100;
    QString out;
    if (hundreds > 0)
        out = QString::fromUtf8(
                  (feminine ? kFemaleHundreds : kNeuterHundreds)[std::size_t(hundreds)]) +
              QLatin1Char(' ');
    // 1 to 20 come straight from the unit table.
    if (rest >= 1 && rest <= 20)
        out += Unit(rest, feminine);
    else if (rest > 20)
        out = TrimEnd(out) + QLatin1Char(' ') +
              QString::fromUtf8(kTitleTens[std::size_t(rest / 10)]) + QLatin1Char(' ') +
              Unit(rest % 10, feminine);
    return out.trimmed();
}

QString AmountInWordsGreek(const db::Value &amount)
{
    const std::optional<double> number = NumericValue(amount);
    // A value that is not numeric gives empty text.
    if (!number)
        return QString();
    try {
        // Whole cents of the magnitude, ties to even.
        std::int64_t fixed = ToFixedPoint(*number);
        // The sign is dropped.
        if (fixed < 0)
            fixed = -fixed;
        // The last two digits of fixed decide how total is rounded to whole cents: a remainder of
        // exactly 50 rounds up only when total is odd.
        std::int64_t total = fixed / 100;
        const std::int64_t rest = fixed % 100;
        if (rest > 50 || (rest == 50 && total % 2 != 0))
            ++total;
        // 99999999999 cents is 999,999,999.99; any larger magnitude gives empty text.
        if (total > 99999999999LL)
            return QString();
        std::int64_t whole = total / 100;
        const int cents = int(total % 100);

        // With no whole euros the result is Μηδέν Ευρώ for zero, otherwise the cents alone with no
        // currency word.
        if (whole == 0) {
            if (cents == 0)
                return QStringLiteral("Μηδέν Ευρώ");
            return CentsInWords(cents);
        }
        QString words;
        // Up to three groups of three digits are built from the lowest upward, each put in front
        // of the text so far. The group index also serves as the gender for GreekNumberWords, so
        // thousands are feminine and units and millions neuter: 21000 gives Είκοσι Μία Χιλιάδες.
        for (int group = 0; group < 3 && whole > 0; ++group) {
            const int block = int(whole % 1000);
            whole /= 1000;
            // A block of exactly 1 has its own form in each group; a zero block adds nothing.
            if (block == 1) {
                static const std::array<QString, 3> one = {QStringLiteral("Ένα"),
                                                           QStringLiteral("Χίλια"),
                                                           QStringLiteral("Ένα Εκατομμύριο")};
                words = one[std::size_t(group)] + QLatin1Char(' ') + words;
            } else if (block >= 2) {
                words = GreekNumberWords(block, group) + QLatin1Char(' ') +
                        kGroupNames[std::size_t(group)] + QLatin1Char(' ') + words;
            }
        }
        words = TrimEnd(words) + QStringLiteral(" Ευρώ");
        if (cents > 0)
            words = TrimEnd(words) + QStringLiteral(" και ") + CentsInWords(cents);
        return words;
    } catch (const AppError &) {
        return QString();
    }
}

QString AmountInWordsEnglish(double amount, int currency)
{
    if (!std::isfinite(amount))
        throw AppError::Overflow();
    // "0.##" writes at most two decimals and drops trailing zeros, so 12.50 comes out as "12.5".
    const QString figures = regional::FormatNumber(amount, u"0.##", kPlainSymbols);
    const bool negative = figures.startsWith(QLatin1Char('-'));
    const QString magnitude = negative ? figures.mid(1) : figures;
    const qsizetype point = magnitude.indexOf(QLatin1Char('.'));
    const QString wholeText = point < 0 ? magnitude : magnitude.left(point);
    const QString decimals = point < 0 ? QString() : magnitude.mid(point + 1);

    bool ok = false;
    const qlonglong whole = wholeText.toLongLong(&ok);
    // The negative limit is one larger, which matches the 32-bit range of -2147483648 to
    // 2147483647.
    const qlonglong limit = negative ? qlonglong(std::numeric_limits<std::int32_t>::max()) + 1
                                     : qlonglong(std::numeric_limits<std::int32_t>::max());
    if (!ok || whole > limit)
        throw AppError::Overflow();

    // After the leading blank is trimmed, the first letter is capitalised.
    QString words = NumberWordsEnglish(negative ? -whole : whole).trimmed();
    if (!words.isEmpty())
        words[0] = words[0].toUpper();
    if (!decimals.isEmpty()) {
        // A single decimal digit means tenths, so "5" is 50 cents and 12.5 with BGN gives "Twelve
        // and fifty BGN".
        const int cents = decimals.size() == 1 ? decimals.toInt() * 10 : decimals.left(2).toInt();
        words += QStringLiteral(" and ") + NumberWordsEnglish(cents).trimmed();
    }
    return words + CurrencySuffix(currency, QStringLiteral(" EURO"));
}

QString NumberWordsEnglish(std::int64_t number)
{
    // Negating through unsigned arithmetic keeps the most negative int64 value from overflowing.
    if (number < 0)
        return QStringLiteral(" negative") + EnglishWords(std::uint64_t(0) - std::uint64_t(number));
    return EnglishWords(std::uint64_t(number));
}
