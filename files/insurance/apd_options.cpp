/*
 * Turns the declaration window's options into three results: the first refusal that stops the
 * declaration, one warning text for the clerk to confirm, and the eleven-position parameter array
 * that later code reads by index. ApdOptionsRefusal and ApdWarning each return on the first rule
 * that matches, so the order of their checks decides which message shows when several apply.
 * FillApdToolParams writes the positions that OnlyAuxiliary reads back (3 for the type, 7 for the
 * alternatives box), so both must keep the same layout.
 */
#include "files/insurance/apd_options.h"

#include "pay/engine/pay_terms.h"

#include <QStringList>

namespace insurance {

namespace {

// Positions in the period list, not month numbers: January is 0 and December 11, and entries from
// position 12 on lie past the twelve months.
constexpr int kJanuaryPosition = 0;
constexpr int kAprilPosition = 3;
constexpr int kMayPosition = 4;
constexpr int kDecemberPosition = 11;
constexpr int kFirstExtraTermPosition = 12;

// CR LF is the line break of the joined warning text.
QString Lines(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

std::optional<ApdRefusal> ApdOptionsRefusal(const ApdOptions &o)
{
    // A pay-period frequency is allowed only on a supplementary declaration; the refusal names the
    // type combo as the control to correct.
    if (o.frequency == kFrequencyPayPeriod && o.type != kTypeSupplementary)
        return ApdRefusal{QStringLiteral("Για να επιλέξετε [Συχνότητα = Μισθολογική Περίοδος] θα "
                                         "πρέπει ο [Τύπος Δήλωσης] να είναι Συμπληρωματική."),
                          QStringLiteral("cmbAPD_Type")};
    // An entry past December on a pay-period frequency needs a display month; a displayMonth of 0
    // or -1 both count as none chosen.
    if (o.frequency == kFrequencyPayPeriod && o.periodPosition >= kFirstExtraTermPosition &&
        o.displayMonth <= 0)
        return ApdRefusal{QStringLiteral("Πρέπει να επιλέξετε και Μήνα Εμφάνισης."),
                          QStringLiteral("cmbPayMonths")};
    // The pause date is demanded only while its field is shown and the declaration, or the one
    // being resubmitted, is extraordinary; an absent date and an invalid one are refused alike.
    if (o.pauseDateShown && (o.type == kTypeExtraordinary || o.repeatType == kTypeExtraordinary) &&
        !(o.pauseDate && o.pauseDate->isValid()))
        return ApdRefusal{QStringLiteral("Πρέπει να συμπληρώσετε την Ημ/νία Παύσης Εργασιών."),
                          QStringLiteral("mhPauseDate")};
    // A repeatType of 0 means no type was picked for the declaration being resubmitted.
    if (o.type == kTypeResubmission && o.repeatType == 0)
        return ApdRefusal{
            QStringLiteral("Πρέπει να επιλέξετε τον τύπο της δήλωσης που θα επανυποβάλετε."),
            QStringLiteral("cmbAPD_Repeat_Type")};
    return std::nullopt;
}

void FillApdToolParams(const ApdOptions &o, ToolParameters &params)
{
    // Every position is cleared to an empty QString first, so positions left unset below read as
    // empty texts instead of keeping values from an earlier fill.
    params.fill(QVariant(QString()));
    params[0] = o.frequency;
    params[1] = o.periodValue;
    params[2] = o.year;
    params[3] = o.type;
    // Position 4 gets the pause date only for an extraordinary declaration or a resubmission of
    // one; otherwise it stays an empty text, which BuildRecord1 tells apart from a date by its
    // type.
    const bool pause = o.type == kTypeExtraordinary ||
                       (o.type == kTypeResubmission && o.repeatType == kTypeExtraordinary);
    if (pause && o.pauseDate)
        params[4] = *o.pauseDate;
    if (o.type == kTypeResubmission)
        params[5] = o.repeatType;
    // Position 6 is set only when the display month is shown and chosen: displayMonth 5 gives
    // params[6] = 5, while -1 leaves it an empty text.
    if (o.displayMonthShown && o.displayMonth > 0)
        params[6] = o.displayMonth;
    // The boxes are stored as the ints 1 or 0, which readers compare through toInt().
    params[7] = o.onlyAlternatives ? 1 : 0;
    params[8] = o.includeDX ? 1 : 0;
    params[9] = o.includeDXAnastolis ? 1 : 0;
    params[10] = o.fund;
}

QString ApdWarning(const ApdOptions &o)
{
    // The empty strings between the lines become blank lines in the joined message.
    const QString empty;
    const QString attention = QStringLiteral("Προσοχή!");
    const QString sure = QStringLiteral("Είσαστε σίγουροι;");
    const int p = o.periodPosition;
    // The first match wins: January with both includeDX and includeDXAnastolis ticked shows only
    // the Christmas-bonus warning, never the suspension one.
    if (p == kDecemberPosition && !o.includeDX)
        return Lines({attention, empty,
                      QStringLiteral("Έχετε επιλέξει να MHN συμπεριληφθεί στην ΑΠΔ Δεκεμβρίου το "
                                     "Δώρο Χριστουγέννων!"),
                      empty,
                      QStringLiteral("Σημειώστε πως ΘΑ ΠΡΕΠΕΙ να συμπεριλάβετε το Δώρο "
                                     "Χριστουγέννων στην Υποβολή ΑΠΔ Ιανουαρίου της επόμενης "
                                     "χρήσης"),
                      empty, sure});
    if (p == kJanuaryPosition && o.includeDX)
        return Lines({attention, empty,
                      QStringLiteral("Έχετε επιλέξει να συμπεριληφθούν στην ΑΠΔ Ιανουαρίου τα "
                                     "Δώρα Χριστουγέννων προηγούμενης χρήσης!"),
                      empty,
                      QStringLiteral("Σημειώστε πως ΘΑ ΠΡΕΠΕΙ να ΜΗΝ είχατε συμπεριλάβει τα Δώρα "
                                     "Χριστουγέννων στην Υποβολή ΑΠΔ Δεκεμβρίου προηγούμενης "
                                     "χρήσης"),
                      empty, sure});
    if (p == kJanuaryPosition && o.includeDXAnastolis)
        return Lines({attention, empty,
                      QStringLiteral("Έχετε επιλέξει να συμπεριληφθεί στην ΑΠΔ Ιανουαρίου MΟΝΟ το "
                                     "Δώρο Χριστουγέννων Αναστολής προηγούμενης χρήσης!"),
                      empty, sure});
    // The same includeDX box is read per period: in December and January it concerns the Christmas
    // bonus, in April and May the Easter bonus.
    if (p == kAprilPosition && !o.includeDX)
        return Lines({attention, empty,
                      QStringLiteral("Έχετε επιλέξει να MHN συμπεριληφθεί στην ΑΠΔ Απριλίου το "
                                     "Δώρο Πάσχα!"),
                      empty,
                      QStringLiteral("Σημειώστε πως ΘΑ ΠΡΕΠΕΙ να συμπεριλάβετε το Δώρο Πάσχα "
                                     "στην Υποβολή ΑΠΔ Μαίου"),
                      empty, sure});
    if (o.year <= 2021 && p == kMayPosition && o.includeDX)
        return Lines(
            {attention, empty,
             QStringLiteral("Έχετε επιλέξει να συμπεριληφθεί στην ΑΠΔ Μαίου το Δώρο Πάσχα!"), empty,
             QStringLiteral("ΑΝ ΕΧΕΤΕ ΕΡΓΑΖΟΜΕΝΟΥΣ ΜΕ ΑΝΑΣΤΟΛΗ, δεν πρέπει να συμπεριληφθεί το "
                            "Δώρο Πάσχα σε αυτόν τον τύπο δήλωσης (01 ΚΑΝΟΝΙΚΗ ΑΠΔ)"),
             QStringLiteral("Θα πρέπει να στείλετε το Δώρο Πάσχα αποκλείστικά με τον Τύπο "
                            "Δήλωσης (04 ΣΥΜΠΛΗΡΩΜΑΤΙΚΗ)"),
             empty,
             QStringLiteral("Σημειώστε πως ΘΑ ΠΡΕΠΕΙ να ΜΗΝ είχατε συμπεριλάβει το Δώρο Πάσχα "
                            "στην Υποβολή ΑΠΔ Απριλίου"),
             empty, sure});
    // These last two checks look at the period value and display month 5 instead of the list
    // position.
    if (o.year >= 2020 && o.periodValue == pay::terms::kEasterBonus && o.displayMonth == 5)
        return Lines({attention, empty,
                      QStringLiteral("Έχετε επιλέξει Τύπο Δήλωσης (04) Συμπληρωματική για το "
                                     "Δώρο Πάσχα"),
                      empty,
                      QStringLiteral("Σε αυτή την ΑΠΔ θα συμπεριληφθούν και το Δωρο Πάσχα (με "
                                     "Τύπο Αποδοχών 04) και το Δώρο Πάσχα Αναστολής (με διακριτό "
                                     "Τύπο Αποδοχών 123)."),
                      QStringLiteral("Θα ληφθούν υπόψη οι μισθοδοσίες δώρων που έχουν "
                                     "αποθηκευτεί στους μήνες 4ο ,5ο"),
                      empty, sure});
    if (o.year >= 2020 && o.periodValue == pay::terms::kSuspensionEasterBonus &&
        o.displayMonth == 5)
        return Lines({attention, empty,
                      QStringLiteral("Έχετε επιλέξει Τύπο Δήλωσης (04) Συμπληρωματική για το "
                                     "[Δώρο Πάσχα Αναστολής]"),
                      empty,
                      QStringLiteral("Σε αυτή την ΑΠΔ θα συμπεριληφθεί μόνο το [Δώρο Πάσχα "
                                     "Αναστολής] (με διακριτό Τύπο Αποδοχών 123)."),
                      QStringLiteral("Θα ληφθούν υπόψη μόνο οι μισθοδοσίες [Δώρου Πάσχα "
                                     "Αναστολής] που έχουν αποθηκευτεί στους μήνες 4ο και 5ο."),
                      empty, sure});
    return {};
}

// Both conditions must hold: position 7 must be 1 and position 3 must be the supplementary type,
// as FillApdToolParams stored them.
bool OnlyAuxiliary(const ToolParameters &params)
{
    return params[7].toInt() == 1 && params[3].toInt() == kTypeSupplementary;
}

} // namespace insurance
