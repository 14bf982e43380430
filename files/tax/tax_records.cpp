/*
 * Builds the fixed-width lines of the tax file: the header (record 0), the company (record 1), the
 * file totals (record 2) and each employee's income lines (records 3), plus the file name and a
 * check of the company's tax number. Widths depend on whether the year is 2015 or later and on
 * monthly or yearly kind, so records 0 to 2 come to HeaderLength characters: 148 from 2015,
 * otherwise 140. Every amount passes through SignedAmountText, which throws files::FieldRefused
 * naming the employee and field instead of writing a wrong figure.
 */
#include "files/tax/tax_records.h"

#include "common/texts.h"
#include "platform/files/line_file.h"

#include <cmath>

namespace tax {

namespace {

const QString kBlank = QStringLiteral(" ");
const QString kZero = QStringLiteral("0");
const QString kTotalsOwner = QStringLiteral("Σύνολα αρχείου (εγγραφή 2)");

QString Blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

QString Text(const QString &text, int width)
{
    return PadRight(text, width, kBlank);
}

bool From2015(const TaxFileKind &kind)
{
    return kind.year >= 2015;
}

QString YearText(const TaxFileKind &kind)
{
    return PadLeft(QString::number(kind.year), 4, kZero);
}

} // namespace

// The length records 0, 1 and 2 reach, e.g. record 0 from 2015 is 9 + 8 date + 4 year + 127 blanks
// = 148.
int HeaderLength(const TaxFileKind &kind)
{
    return From2015(kind) ? 148 : 140;
}

// An empty result means accepted: after trimming, 1 to 9 ASCII digits; blank or longer input, or
// any other character, yields the message quoting the trimmed value.
QString CompanyTaxNoRefusal(const QString &taxNo)
{
    const QString t = taxNo.trimmed();
    bool digits = !t.isEmpty() && t.size() <= 9;
    for (const QChar c : t)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (digits)
        return {};
    return QStringLiteral("Ο Α.Φ.Μ. της Εταιρίας («%1») πρέπει να αποτελείται από έως 9 ψηφία, "
                          "γιατί από αυτόν σχηματίζεται το όνομα του αρχείου.\r\n\r\n"
                          "Διορθώστε τον στα στοιχεία της Εταιρίας και ξαναδοκιμάστε.")
        .arg(t);
}

// Monthly, tax number "1234567", month 3, year 2016 gives "001234567-FMY-APODOSI_FOROU-03-2016";
// yearly adds only "-E7" for caller 0 or "-BEBAIOSEIS" otherwise.
QString TaxFileName(const QString &companyTaxNo, const TaxFileKind &kind)
{
    const QString t9 = PadLeft(companyTaxNo, 9, kZero);
    if (kind.period == TaxPeriod::Monthly)
        return t9 + QStringLiteral("-FMY-APODOSI_FOROU-") +
               PadLeft(QString::number(kind.month), 2, kZero) + QLatin1Char('-') +
               QString::number(kind.year);
    return t9 + QStringLiteral("-FMY") +
           (kind.caller == 0 ? QStringLiteral("-E7") : QStringLiteral("-BEBAIOSEIS"));
}

QString SignedAmountText(double value, int width, const QString &employee, const QString &field)
{
    if (!std::isfinite(value))
        throw files::FieldRefused(employee, field, QStringLiteral("Το ποσό δεν είναι αριθμός."));
    // Amounts are written as whole cents, rounded half away from zero, e.g. 12.34 becomes 1234
    // and, at width 6, "001234".
    const long long cents = std::llround(value * 100.0);
    const QString figures =
        (cents < 0 ? QStringLiteral("-") : QString()) + QString::number(cents < 0 ? -cents : cents);
    // The minus sign counts toward the width, so -1234.56 needs 7 places, not 6.
    if (figures.size() > width)
        throw files::FieldRefused(employee, field,
                                  QStringLiteral("Το ποσό %1 δεν χωρά σε πεδίο αρχείου %2 θέσεων.")
                                      .arg(QString::number(value, 'f', 2))
                                      .arg(width));
    return PadLeft(figures, width, kZero);
}

QString Record0(const TaxFileKind &kind, const QDate &today)
{
    return QStringLiteral("0JL10    ") + today.toString(QStringLiteral("yyyyMMdd")) +
           YearText(kind) + Blanks(From2015(kind) ? 127 : 119);
}

QString Record1(const TaxFileKind &kind, const TaxCompany &c)
{
    // A non-blank ikaName marks a natural person: the responsible name is written instead of the
    // company, with flag "1" instead of "0".
    const bool person = !c.ikaName.trimmed().isEmpty();
    QString line = QStringLiteral("1") + YearText(kind) +
                   Text(person ? c.responsible : c.company, 18) + Text(c.ikaName, 9) +
                   Text(c.ikaFathersName, 3) + (person ? QStringLiteral("1") : kZero) +
                   PadLeft(c.taxNo, 9, kZero) + Text(c.job, 16) + Text(c.area, 10) +
                   Text(c.address, 16) + Text(c.addrNumber, 5) + PadLeft(c.zipCode, 5, kZero);
    // The fixed part is 97 characters; monthly adds 2 for the month and 49 blanks, yearly 51 or
    // 43, reaching 148 or 140.
    if (kind.period == TaxPeriod::Monthly)
        return line + PadLeft(QString::number(kind.month), 2, kZero) + Blanks(49);
    return line + Blanks(From2015(kind) ? 51 : 43);
}

QString Record2(const TaxFileKind &kind, const FileTotals &t)
{
    const bool wide = From2015(kind);
    const auto amount = [](double value, int width, const char *field) {
        return SignedAmountText(value, width, kTotalsOwner, QString::fromUtf8(field));
    };
    const int big = wide ? 16 : 15;
    const int tax = wide ? 15 : 14;
    return QStringLiteral("2") + amount(t.gross, big, "Ακαθάριστες Αποδοχές") +
           amount(t.out, big, "Κρατήσεις") + amount(t.clean, big, "Καθαρές Αποδοχές") +
           (wide ? QString(15, QLatin1Char('0'))
                 : amount(t.fmyBeforeDiscount, 14, "Φόρος προ Έκπτωσης")) +
           amount(t.fmy, tax, "Παρακρατηθείς Φόρος") + amount(t.eea, tax, "Εισφορά Αλληλεγγύης") +
           amount(t.xartosimo, wide ? 14 : 13, "Χαρτόσημο") +
           amount(t.xartosimoOGA, wide ? 13 : 12, "ΟΓΑ Χαρτοσήμου") + Blanks(27);
}

QStringList Records3(const TaxFileKind &kind, EmployeeMatrices &m, const TaxPayRow &last)
{
    // Negatives are merged before any test below reads the matrices.
    MergeNegatives(m, last.freelancer);
    const QString employee =
        QStringLiteral("%1 %2 (Α.Φ.Μ. %3)").arg(last.surname, last.name, last.taxNo).trimmed();
    QString person = QStringLiteral("3") + Text(last.taxNo, 9) + kBlank + Text(last.surname, 18) +
                     Text(last.name, 9) + Blanks(3) + Text(last.amka, 11) +
                     PadLeft(last.children.trimmed().isEmpty() ? kZero : last.children, 2, kZero);
    QString middle;
    if (kind.period == TaxPeriod::Monthly) {
        const QString foreign = last.foreignNumber.trimmed();
        // The flag is "1" only when foreignNumber is neither blank nor "0"; both branches give 10
        // characters.
        middle = (foreign.isEmpty() || foreign == kZero ? kZero : QStringLiteral("1")) +
                 QStringLiteral("GR") + QStringLiteral("00") + QStringLiteral("00000");
    } else {
        middle = QString(10, QLatin1Char('0'));
    }
    const QString previousYear = QString::number(kind.year - 1);
    QStringList lines;
    for (int r = 0; r < kIncomeRows; ++r) {
        const QString code = IncomeCode(r);
        if (code.isEmpty())
            continue;
        const int columns = r == kIncomeRowRetroactive ? kYearColumns : 1;
        // Every year column of the retroactive row is tested on its own.
        for (int c = 0; c < columns; ++c) {
            // A cell is written when its gross is positive or it carries a suspension flag, so a
            // suspended cell with zero gross still gets a line.
            if (!(m.At(kGross, r, c) > 0 || m.suspension[r][c]))
                continue;
            const auto amount = [&](Amount a, int width, const char *field) {
                return SignedAmountText(
                    m.At(a, r, c), width, employee,
                    QStringLiteral("%1 (κωδικός %2)").arg(QString::fromUtf8(field), code));
            };
            QString year = QStringLiteral("0000");
            if (r == kIncomeRowRetroactive) {
                bool number = false;
                m.refYear[r][c].toInt(&number);
                // A non-numeric reference year of a retroactive column falls back to the year
                // before the file's year, e.g. 2015 for 2016; other rows write "0000".
                year = number ? PadLeft(m.refYear[r][c], 4, kZero) : previousYear;
            }
            lines << person + code + amount(kGross, 11, "Ακαθάριστες Αποδοχές") +
                         amount(kOut, 10, "Κρατήσεις") + amount(kClean, 11, "Καθαρές Αποδοχές") +
                         middle + amount(kFMY, 10, "Παρακρατηθείς Φόρος") +
                         amount(kEEA, 10, "Εισφορά Αλληλεγγύης") +
                         amount(kXartosimo, 9, "Χαρτόσημο") +
                         amount(kXartosimoOGA, 8, "ΟΓΑ Χαρτοσήμου") + year + Blanks(9);
        }
    }
    return lines;
}

} // namespace tax
