/*
 * Judges what is typed into the contract card's timetable, department figures and fields, and runs
 * the checks made before a contract is saved, without touching a window or the database: work type
 * facts come only through the caller's lookups. WeekCellRule rewrites the typed value and the
 * other cells of its slot in one day row, then refreshes the row's hour sum with DaySum.
 * IncompleteDay and CheckContractTimetable read whole days instead. The save checks run in a fixed
 * order and stop at the first fault, which names the tab and the control to go to. Numbers typed
 * as text go through TypedNumber, so the regional decimal symbols apply.
 */
#include "contracts/employees/contract_rules.h"

#include "common/money.h"
#include "pay/engine/timetable.h"
#include "platform/locale/regional.h"

#include <algorithm>
#include <cmath>

namespace contracts {

namespace {

using namespace pay::week;

// The role of a cell inside its slot; None for any cell outside the slot range.
enum class SlotPart { None, Type, Hours, Amount, From, To, Literal };

// Relies on each slot's six cells lying next to each other from TypeOf(0) in the order type,
// hours, amount, from, to, literal. For example, the cell TypeOf(0) + 8 is slot 1's amount (8 / 6
// = 1, 8 % 6 = 2).
SlotPart PartOf(int cell)
{
    if (cell < TypeOf(0) || cell > LiteralOf(pay::kWeekSlots - 1))
        return SlotPart::None;
    switch ((cell - TypeOf(0)) % 6) {
    case 0:
        return SlotPart::Type;
    case 1:
        return SlotPart::Hours;
    case 2:
        return SlotPart::Amount;
    case 3:
        return SlotPart::From;
    case 4:
        return SlotPart::To;
    default:
        return SlotPart::Literal;
    }
}

// Anything that does not read as a number counts as 0, blank text included.
double Number(const QVariant &value)
{
    return TypedNumber(value).value_or(0);
}

// Pads one digit to two and keeps the last two characters: "5" gives "05", and an empty part gives
// "00".
QString PadLeft2(const QString &part)
{
    return part.trimmed().rightJustified(2, QLatin1Char('0')).right(2);
}

// What the mask "##:##" lets through: digits, with one colon between one or two of them on each
// side, or at most four without it. A sign or a fifth digit is never a time.
bool TimeShape(const QString &typed)
{
    const qsizetype colon = typed.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return typed.size() <= 4 && std::all_of(typed.begin(), typed.end(), [](QChar c) {
                   // Only the ASCII digits 0 to 9 pass, not the other digits that QChar::isDigit
                   // accepts.
                   return c.isDigit() && c.unicode() < 0x80;
               });
    // Each side is checked again as text without a colon. A second colon in the minutes fails on
    // the two-character limit. An empty side passes and is later padded to "00", so "12:" is kept
    // as "1200".
    const QString hours = typed.left(colon).trimmed();
    const QString minutes = typed.mid(colon + 1).trimmed();
    return hours.size() <= 2 && minutes.size() <= 2 && TimeShape(hours) && TimeShape(minutes);
}

bool TimeFilled(const QVariant &value)
{
    return !value.toString().trimmed().isEmpty();
}

} // namespace

// A null variant gives none, and numeric variants are taken as they are. Anything else is
// converted to text and read by regional::ParseNumber, whose none for unreadable text passes
// straight through.
std::optional<double> TypedNumber(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Float:
        return value.toDouble();
    default:
        break;
    }
    return regional::ParseNumber(value.toString());
}

bool WeekCellRule(QVariantList &row, int cell, QVariant &value, const WorkTypeLookup &types,
                  bool hourly, const QVariant &firstItemAmount)
{
    bool beep = false;
    // The slot index is worked out for every cell but used only in the slot cases below.
    const int slot = (cell - TypeOf(0)) / 6;
    switch (PartOf(cell)) {
    case SlotPart::Type: {
        // A blank or unreadable type reads as 0 and clears the slot: the type becomes empty text,
        // hours and amount become 0, and the window beeps.
        const double id = Number(value);
        if (id == 0) {
            value = QString();
            row[HoursOf(slot)] = 0.0;
            row[AmountOf(slot)] = 0.0;
            beep = true;
            break;
        }
        // A slot that has hours or an amount keeps them.
        if (Number(row[HoursOf(slot)]) != 0 || Number(row[AmountOf(slot)]) != 0)
            break;
        // Only a slot with no hours and no amount takes its amount from the type. An unknown id
        // clears the slot as a 0 id does. The kinds "ΜΕ" and "ΑΝ" get 0 hours and 0 amount. A type
        // with its own amount gives that amount. Otherwise an hourly contract takes its first
        // earnings item's other amount, and any other contract gets 0.
        const WorkTypeFacts type = types(std::int64_t(id));
        if (!type.exists) {
            value = QString();
            row[HoursOf(slot)] = 0.0;
            row[AmountOf(slot)] = 0.0;
            beep = true;
        } else if (type.kind == QStringLiteral("ΜΕ") || type.kind == QStringLiteral("ΑΝ")) {
            row[HoursOf(slot)] = 0.0;
            row[AmountOf(slot)] = 0.0;
        } else if (type.amount != 0) {
            row[AmountOf(slot)] = type.amount;
        } else if (hourly) {
            row[AmountOf(slot)] = firstItemAmount;
        } else {
            row[AmountOf(slot)] = 0.0;
        }
        break;
    }
    case SlotPart::Hours:
    case SlotPart::Amount: {
        // Hours and amounts need a number of at least 0 and a type already in the slot; otherwise
        // 0 is kept and the window beeps. Hours are rounded to the decimals kTimetableNumberFormat
        // shows, and amounts to the cent.
        const std::optional<double> number = TypedNumber(value);
        if (!number || *number < 0) {
            value = 0.0;
            beep = true;
        } else if (Number(row[TypeOf(slot)]) == 0) {
            value = 0.0;
            beep = true;
        } else if (PartOf(cell) == SlotPart::Hours) {
            value = regional::RoundedAsShown(*number, kTimetableNumberFormat);
        } else {
            value = RoundedToCents(*number);
        }
        break;
    }
    case SlotPart::From:
    case SlotPart::To: {
        // Blank text leaves the cell as typed, with no beep. A valid time is kept as four digits
        // HHMM.
        const QString typed = value.toString().trimmed();
        if (typed.isEmpty())
            break;
        // "09:30" and "9:30" split at the colon; four digits "0930" by their halves.
        const qsizetype colon = typed.indexOf(QLatin1Char(':'));
        // Without a colon, the first two and the last two characters are taken. So "930" splits
        // into "93" and "30" and fails on the hour, while "0930" is kept as it is. With a colon,
        // "9:5" gives "0905".
        const QString hourPart = colon >= 0 ? typed.left(colon) : typed.left(2);
        const QString minutePart = colon >= 0 ? typed.mid(colon + 1) : typed.right(2);
        const QString hours = PadLeft2(hourPart);
        const QString minutes = PadLeft2(minutePart);
        bool hoursOk = false;
        bool minutesOk = false;
        const int h = hours.toInt(&hoursOk);
        const int m = minutes.toInt(&minutesOk);
        // The shape check runs on the whole typed text, so a sign, a fifth digit or a letter fails
        // even when the padded halves would parse.
        if (!TimeShape(typed) || !hoursOk || !minutesOk || h > 23 || m > 59 || h < 0 || m < 0) {
            value = QString();
            beep = true;
            break;
        }
        value = hours + minutes;
        // The four digits are read as a number for the ordering test, so "0930" counts as 930. A
        // "0000" time reads as 0 and is never compared with the other end.
        const double time = (hours + minutes).toDouble();
        if (PartOf(cell) == SlotPart::From) {
            const double end = Number(row[ToOf(slot)]);
            // A start later than the slot's end, or an end earlier than its start, is cleared with
            // a beep. Equal times pass.
            if (time > 0 && end > 0 && time > end) {
                value = QString();
                beep = true;
            }
        } else {
            const double start = Number(row[FromOf(slot)]);
            if (time > 0 && start > 0 && time < start) {
                value = QString();
                beep = true;
            }
        }
        break;
    }
    case SlotPart::Literal:
    case SlotPart::None:
        break;
    }
    // The kept value goes into the row only when the cell lies inside it, but the sum is refreshed
    // on every call. The row must therefore reach SumHours and every slot's hours cell.
    if (cell >= 0 && cell < row.size())
        row[cell] = value;
    row[SumHours] = DaySum(row);
    return beep;
}

// Missing cells count as 0 through QVariantList::value, and hours are added as they stand, without
// rounding them again.
double DaySum(const QVariantList &row)
{
    double sum = 0;
    for (int slot = 0; slot < pay::kWeekSlots; ++slot)
        sum += ToDouble(db::Value::fromVariant(row.value(HoursOf(slot))));
    return sum;
}

bool IncompleteDay(const QVariantList &row, const WorkTypeLookup &types)
{
    // A first slot with no type, that is 0 or below, makes the day incomplete at once.
    const double first = Number(row.value(TypeOf(0)));
    if (first <= 0)
        return true;
    // Any first-slot kind other than "ΤΗΛ", "ΜΕ" and "ΑΝ", an empty kind from the lookup included,
    // is judged as "ΕΡΓ". Like "ΤΗΛ", it needs both times, while "ΜΕ" and "ΑΝ" must have neither.
    // Later slots are judged by their type alone.
    QString kind = types(std::int64_t(first)).kind;
    if (kind != QStringLiteral("ΤΗΛ") && kind != QStringLiteral("ΜΕ") &&
        kind != QStringLiteral("ΑΝ"))
        kind = QStringLiteral("ΕΡΓ");
    const bool from = TimeFilled(row.value(FromOf(0)));
    const bool to = TimeFilled(row.value(ToOf(0)));
    if ((kind == QStringLiteral("ΕΡΓ") || kind == QStringLiteral("ΤΗΛ")) && (!from || !to))
        return true;
    if ((kind == QStringLiteral("ΑΝ") || kind == QStringLiteral("ΜΕ")) && (from || to))
        return true;
    for (int slot = 1; slot < pay::kWeekSlots; ++slot) {
        const bool typed = Number(row.value(TypeOf(slot))) > 0;
        const bool slotFrom = TimeFilled(row.value(FromOf(slot)));
        const bool slotTo = TimeFilled(row.value(ToOf(slot)));
        if ((!typed && (slotFrom || slotTo)) || (typed && (!slotFrom || !slotTo)))
            return true;
    }
    return false;
}

FigureVerdict SchoolFigureRule(int cell, const QVariant &value)
{
    const std::optional<double> number = TypedNumber(value);
    if (!number || *number < 0)
        return FigureVerdict::Zero;
    // Cells up to 5 hold hours, limited to 250, and later cells hold days, limited to 30. So 251
    // hours or 31 days asks for the old value back, while 30 days is taken.
    const double limit = cell <= 5 ? 250 : 30;
    return *number > limit ? FigureVerdict::Restore : FigureVerdict::Take;
}

std::optional<QString> WholeNumberText(const QString &text)
{
    // Text that the regional rules cannot read gives none. Otherwise std::nearbyint in the default
    // rounding mode gives "4" for 3.5 and "-2" for -2.5.
    const std::optional<double> number = regional::ParseNumber(text);
    if (!number)
        return std::nullopt;
    // A half goes to the even neighbour.
    return QString::number(qint64(std::nearbyint(*number)));
}

namespace {

// Appended to most card faults. The department, hiring-date and service-code messages carry their
// own wording instead.
const QString kMendText = QStringLiteral(" Παρακαλώ διορθώστε ...");

ContractFault Fault(const QString &text, CardTab tab, const char *control)
{
    return {text, tab, QString::fromUtf8(control)};
}

// Reads a grid cell through db::Value, as the store does when it writes the cell.
double StoredCellNumber(const QVariant &cell)
{
    return ToDouble(db::Value::fromVariant(cell));
}

} // namespace

std::optional<ContractFault> CheckContractCard(const ContractRecord &record,
                                               const ContractCardFacts &facts,
                                               const regional::Symbols &symbols)
{
    // The checks run in this order and the first fault wins, so a card with both a missing type
    // and a bad date reports the type.
    if (record.Int("RelationId") == 0)
        return Fault(QStringLiteral("Λανθασμένη Σύμβαση!") + kMendText, CardTab::General,
                     "cmbRelationType");
    if (record.Int("PayWay") < 0)
        return Fault(QStringLiteral("Λανθασμένο Είδος Σύμβασης!") + kMendText, CardTab::General,
                     "obPayWay0");
    if (record.Int("RelationType") < 0)
        return Fault(QStringLiteral("Λανθασμένη Ιδιότητα Εργαζομένου!") + kMendText,
                     CardTab::General, "obRelationType1");
    const QDate start = record.Date("StartDate");
    const QDate end = record.Date("EndDate");
    if (!start.isValid())
        return Fault(QStringLiteral("Λανθασμένη Ημ/νία Έναρξης Σύμβασης!") + kMendText,
                     CardTab::General, "mhStartDate");
    // An end date before the start is refused even for an open-ended contract, and a fixed-term
    // contract must have an end date.
    if ((facts.fixedTerm && !end.isValid()) || (end.isValid() && end < start))
        return Fault(QStringLiteral("Λανθασμένη Ημ/νία Λήξης Σύμβασης!") + kMendText,
                     CardTab::General, "mhEndDate");
    const QDate suspendFrom = record.Date("SuspendDateFrom");
    const QDate suspendTo = record.Date("SuspendDateTo");
    // A suspension end needs a start on or before it. A start alone passes.
    if (suspendTo.isValid() && (!suspendFrom.isValid() || suspendTo < suspendFrom))
        return Fault(QStringLiteral("Λανθασμένη Ημ/νία Λήξης Αναστολής Σύμβασης!") + kMendText,
                     CardTab::General, "mhSuspendDateTo");
    if (facts.subsidiesTicked > 1)
        return Fault(QStringLiteral("Μπορείτε να επιλέξετε μόνο μια επιδότηση!") + kMendText,
                     CardTab::Insurance, "chkSupportOAEDCategory1");
    // The subsidy percentage and the subsidy boxes must agree: a percentage with no box ticked, or
    // a ticked box with a 0 percentage, is refused. The limit amount and its box are held to the
    // same rule below.
    if ((record.Number("MasterSupportPrc") != 0) != (facts.subsidiesTicked > 0))
        return Fault(QStringLiteral("Λανθασμένη δήλωση στα στοιχεία επιδότησης και Ποσοστού!") +
                         kMendText,
                     CardTab::Insurance, "mhMasterSupportPrc");
    if ((record.Number("MaxLimit") != 0) != record.Flag("HasMaxLimit"))
        return Fault(QStringLiteral("Λανθασμένη δήλωση στα στοιχεία επιδότησης!") + kMendText,
                     CardTab::Insurance, "chkHasMaxLimit");
    if (!facts.anyDepartmentValid)
        return Fault(QStringLiteral("Προσοχή! Πρέπει να συμπληρώσετε Ωρες/Ημέρες Εργασίας"),
                     CardTab::General, "tdbgSchools");
    // An empty hiring date passes. Only text that the regional date rules cannot read with
    // `symbols` is refused.
    const QString hired = record.Text("EmploymentDate").trimmed();
    if (!hired.isEmpty() && !regional::ParseDate(hired, symbols))
        return Fault(QStringLiteral("Λανθασμένη μορφή ημερομηνίας Αναγγελίας Πρόσληψης. "
                                    "Παρακαλώ διορθώστε με μορφή [ηη/μμ/εεεε]"),
                     CardTab::Service, "tbEmploymentDate");
    return std::nullopt;
}

std::optional<ContractFault> CheckContractService(const ContractRecord &record,
                                                  const ContractCardFacts &facts)
{
    // Each code is required only when its box is ticked, and a code of only blanks counts as
    // empty.
    if (record.Flag("IsByOaed") && record.Text("OaedProgramCode").trimmed().isEmpty())
        return Fault(QStringLiteral("Έχετε επιλέξει [Τοποθέτηση με πρόγραμμα απασχόλησης ΟΑΕΔ]. "
                                    "Παρακαλώ συμπληρώστε τον κωδικό προγράμματος"),
                     CardTab::Service, "tbOaedProgramCode");
    if (record.Flag("HasOaedEpidoma") && record.Text("EpidomaOaedCode").trimmed().isEmpty())
        return Fault(QStringLiteral("Έχετε επιλέξει [Λήψη επιδόματος ανεργίας από ΟΑΕΔ]. "
                                    "Παρακαλώ συμπληρώστε τον κωδικό ΟΑΕΔ"),
                     CardTab::Service, "tbEpidomaOaedCode");
    if (!facts.statusChosen)
        return Fault(QStringLiteral("Πρέπει να συμπληρώσετε το [Καθεστώς Απασχόλησης]!") +
                         kMendText,
                     CardTab::Service, "cmbRelationStatus");
    return std::nullopt;
}

std::optional<QString> CheckContractTimetable(const CellRows &week1, const CellRows &week2,
                                              bool twoWeeks, const WorkTypeKindLookup &workTypeKind)
{
    // Week 2 joins only for a two-week timetable, and each week taken must hold at least
    // pay::kWeekDays rows.
    std::vector<const CellRows *> weeks = {&week1};
    if (twoWeeks)
        weeks.push_back(&week2);
    // Days are visited in order. For each day, the pairing check over both weeks runs before the
    // amount check, so the earliest day with either fault decides the message.
    for (int day = 0; day < pay::kWeekDays; ++day) {
        bool unpaired = false;
        for (const CellRows *week : weeks) {
            for (int slot = 0; slot < pay::kWeekSlots; ++slot) {
                const double from = StoredCellNumber((*week)[day].value(FromOf(slot)));
                const double to = StoredCellNumber((*week)[day].value(ToOf(slot)));
                // A slot counts as unpaired when exactly one of its two times reads above 0.
                unpaired = unpaired || (from > 0 && to == 0) || (from == 0 && to > 0);
            }
        }
        if (unpaired)
            return QStringLiteral("Έχετε συμπληρώσει στο ωρολόγιο πρόγραμμα [Ώρα από] χωρίς "
                                  "[Ώρα έως] ή το αντίστροφο. Παρακαλώ διορθώστε");
        for (const CellRows *week : weeks) {
            bool priced = false;
            for (int slot = 0; slot < pay::kWeekSlots; ++slot) {
                const QString kind =
                    workTypeKind(std::int64_t(StoredCellNumber((*week)[day].value(TypeOf(slot)))));
                // Only the kinds "ΑΝ" and "ΜΕ" combined with an amount above 0 are refused.
                // Whatever kind the lookup returns for an unknown id is compared the same way.
                priced =
                    priced || ((kind == QStringLiteral("ΑΝ") || kind == QStringLiteral("ΜΕ")) &&
                               StoredCellNumber((*week)[day].value(AmountOf(slot))) > 0);
            }
            if (priced)
                return QStringLiteral("Έχετε επιλέξει στο ωρολόγιο πρόγραμμα απασχόληση [ΜΗ "
                                      "ΕΡΓΑΣΙΑΣ] ή [ΑΝΑΠΑΥΣΗΣ], και έχετε συμπληρώσει "
                                      "[Ωρομίσθιο]. Παρακαλώ διορθώστε");
        }
    }
    return std::nullopt;
}

QString EarningsText(int payWay, double weekHours, double hourAmount)
{
    // Any pay way other than 1 and 2 gives empty text. Daily contracts use the factor 4.33 and
    // hourly ones 4.166. For example, pay way 2 with 5 and 50 gives 4.33 × 250 = 1082.5 before
    // rounding to cents.
    if (payWay != 1 && payWay != 2)
        return QString();
    const double factor = payWay == 2 ? 4.33 : 4.166;
    return QStringLiteral(" -> ") +
           regional::PlainNumberText(RoundedToCents(factor * (hourAmount * weekHours)));
}

} // namespace contracts
