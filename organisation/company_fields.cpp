/*
 * Holds the company card's plain rules, with no window or database. It packs the technician's,
 * doctor's and protocol details into one '#'-terminated column and unpacks them, and sets the date
 * form used inside those parts. It also gives the bank tab's captions, frames and account length
 * per bank code, decides which characters the debit account takes, and decides how a responsible
 * person's field follows the company's. Each result depends only on the function's arguments.
 */
#include "organisation/company_fields.h"

#include "common/values.h"
#include "platform/locale/regional.h"

namespace organisation {

// Every part, the last included, gets its '#': {"a", "", "b"} packs to "a##b#", so an empty part
// still keeps its place.
QString PackDetails(const QStringList &parts)
{
    QString packed;
    for (const QString &part : parts)
        packed += part + QLatin1Char('#');
    return packed;
}

// Splitting "a#b#" gives "a", "b" and a trailing empty part left by the last '#'. With count 7
// that list is cut or padded to seven, so "a#b#" reads as "a", "b" and five empty parts.
QStringList UnpackDetails(const db::Value &stored, int count)
{
    const QString text = stored.isNull() ? QString() : stored.toString();
    QStringList parts;
    // Text of blanks only is not split, so every part comes back empty.
    if (!TrimBlanks(text).isEmpty())
        parts = text.split(QLatin1Char('#'));
    parts = parts.mid(0, count);
    while (parts.size() < count)
        parts << QString();
    return parts;
}

QString DetailDateText(const std::optional<QDate> &date)
{
    // Day and month are written without leading zeros, and an invalid date packs as an empty part,
    // the same as no date.
    return date && date->isValid() ? date->toString(QStringLiteral("d/M/yyyy")) : QString();
}

std::optional<QDate> DetailDate(const QString &part)
{
    if (TrimBlanks(part).isEmpty())
        return std::nullopt;
    // The packed form is fixed: day/month/year with "/", whatever the settings.
    return regional::ParseDate(part, regional::Greek());
}

BankTabSettings InitialBankCaptions()
{
    BankTabSettings settings;
    settings.accountCaption = QStringLiteral("Αρ. Λογαριασμού Χρέωσης");
    settings.specialCaption = QStringLiteral("Ειδικός Κωδικός");
    settings.specialNote =
        QStringLiteral("Συμπληρώστε τον Ειδικό Κωδικό που έχετε προμηθευτεί από την Τράπεζα.");
    settings.storeCaption = QStringLiteral("Κατάστημα Παραλαβής");
    settings.storeNote = QStringLiteral("Συμπληρώστε το κατάστημα στο οποίο έχει συμφωνηθεί ότι "
                                        "θα αποστέλλεται η δισκέτα με τα στοιχεία της εντολής "
                                        "μισθοδοσίας. (αν υπάρχει)");
    return settings;
}

BankTabSettings BankTabFor(int bankCode)
{
    const QString storeNote = QStringLiteral("Συμπληρώστε το κατάστημα στο οποίο έχει συμφωνηθεί "
                                             "ότι θα αποστέλλεται το αρχείο με τα στοιχεία της "
                                             "εντολής μισθοδοσίας. (αν υπάρχει)");
    BankTabSettings settings;
    settings.accountCaption = QStringLiteral("Αρ. Λογαριασμού Χρέωσης");
    // Starts from the default 20-character account and sets only what each code changes. Codes 3
    // and 5 get an IBAN caption and 27 characters, codes 1, 2, 3, 5 and 7 show the account frame,
    // and codes 2 to 6 show the other-data frame. Code 7 and unknown codes leave all four optional
    // captions unset.
    if (bankCode == 3 || bankCode == 5) {
        settings.accountCaption = QStringLiteral("Αρ. Λογαριασμού Χρέωσης ΙΒΑΝ");
        settings.accountLimit = 27;
    }
    settings.accountFrame =
        bankCode == 1 || bankCode == 2 || bankCode == 3 || bankCode == 5 || bankCode == 7;
    settings.otherFrame = bankCode >= 2 && bankCode <= 6;
    switch (bankCode) {
    case 1:
    case 2:
    case 4:
        settings.specialCaption = InitialBankCaptions().specialCaption;
        settings.specialNote = InitialBankCaptions().specialNote;
        settings.storeCaption = QStringLiteral("Κατάστημα Παραλαβής");
        settings.storeNote = storeNote;
        break;
    case 3:
        settings.specialCaption = QStringLiteral("Κωδικός Πελάτη/Συμβολαίου");
        settings.specialNote = QStringLiteral("Συμπληρώστε τον Κωδικό Πελάτη CRS ή κωδικό "
                                              "συμβολαίου που έχετε προμηθευτεί απο την Τράπεζα");
        settings.storeCaption = QStringLiteral("Κατάστημα Παραλαβής");
        settings.storeNote = storeNote;
        break;
    case 5:
        settings.specialCaption = QStringLiteral("Κωδ. Πελάτη - CPAYID");
        settings.specialNote = QStringLiteral("Συμπληρώστε τον νέο Κωδ. Πελάτη - CPAYID που "
                                              "έχετε προμηθευτεί από την Τράπεζα.");
        settings.storeCaption = QStringLiteral("Κωδικός - ΚΧΠ");
        settings.storeNote = QStringLiteral("Συμπληρώστε το Κωδικό Προϊόντων - ΚΧΠ που έχετε "
                                            "προμηθευτεί από την Τράπεζα.");
        break;
    case 6:
        settings.specialCaption = QStringLiteral("Κωδικός Πελάτη");
        settings.specialNote =
            QStringLiteral("Συμπληρώστε τον Κωδικό Πελάτη που έχετε προμηθευτεί από την Τράπεζα.");
        settings.storeCaption = QStringLiteral("Κωδικός Καταστήματος");
        settings.storeNote = QStringLiteral("Συμπληρώστε το κωδικό καταστήματος τήρησης του "
                                            "λογαριασμού της εταιρίας.");
        break;
    default:
        break;
    }
    return settings;
}

bool DebitAccountAccepts(QChar character, int bankCode)
{
    // Comparison is by code point: anything below '0' is refused, '0' to '9' pass for every code,
    // and any character above '9' passes only for codes 3 and 5.
    if (character < QLatin1Char('0'))
        return false;
    return character <= QLatin1Char('9') || bankCode == 3 || bankCode == 5;
}

// Example: with copiedBefore "ABC", a responsible "ABC" and the company corrected to "ABD", the
// result is "ABD". Had the user typed "XYZ" instead, "XYZ" stays.
QString CopiedWhenBlank(const QString &responsible, const QString &company, bool zerosCountAsBlank,
                        const QString &copiedBefore)
{
    const QString trimmed = TrimBlanks(responsible);
    // With zerosCountAsBlank set, exactly nine zeros after trimming count as empty, so "000000000"
    // is replaced but "0000" is kept.
    if (trimmed.isEmpty() || (zerosCountAsBlank && trimmed == QStringLiteral("000000000")))
        return company;
    // Still the company's own earlier value: a correction of the company follows it.
    if (!TrimBlanks(copiedBefore).isEmpty() && responsible == copiedBefore)
        return company;
    return responsible;
}

} // namespace organisation
