/*
 * Makes the bank tool's file writers and the small texts, dates and numbers its create step needs.
 * ProgramBankWriters returns a factory whose writer keeps only the chosen kind. When Main is
 * called once, it builds that bank's writer class from the call's inputs and hands it the pays and
 * the bank row. The two SEPA kinds get their inputs converted to SepaRunInputs first. RemarkText,
 * NextWorkingDay, LeadingNumber and IsFileSerial are free helpers that share no state.
 */
#include "files/bank/bank_create.h"

#include "files/bank/cls_bank_alpha.h"
#include "files/bank/cls_bank_earlier.h"
#include "files/bank/cls_bank_text.h"
#include "files/bank/sepa_notices.h"
#include "files/bank/sepa_writer.h"
#include "platform/locale/regional.h"

namespace bank {

namespace {

// Each writer class is built fresh inside Main, so a ProgramWriter holds nothing between calls but
// its kind.
class ProgramWriter : public BankFileWriter {
public:
    explicit ProgramWriter(BankWriterKind kind) : kind_(kind) {}

    void Main(const BankFileCall &call, db::Recordset &pays, db::Recordset &bankRow) override
    {
        switch (kind_) {
        case BankWriterKind::Alpha:
            cls_BankAlpha(call.inputs)
                .Main(call.pCode, pays, bankRow, call.pFileName, call.pFileType);
            return;
        case BankWriterKind::Pireos:
            cls_BankPireos(call.inputs).Main(call.fileName, pays, bankRow);
            return;
        case BankWriterKind::Eurobank:
            cls_BankEurobank(call.inputs).Main(call.fileName, pays, bankRow);
            return;
        case BankWriterKind::Geniki:
            // Geniki's Main takes no bank row, so bankRow goes unused for this kind.
            cls_BankGeniki(call.inputs).Main(call.fileName, pays);
            return;
        case BankWriterKind::Kiprou:
            cls_BankKiprou(call.inputs).Main(call.fileName, pays, bankRow);
            return;
        case BankWriterKind::Emporiki:
            cls_BankEmporiki(call.inputs).Main(call.fileName, pays, bankRow);
            return;
        case BankWriterKind::Ethniki:
            cls_BankEthniki(call.inputs).Main(call.fileName, pays, bankRow);
            return;
        case BankWriterKind::AlphaSepa:
            cls_BankAlphaSEPA(Sepa(call.inputs)).Main(pays, bankRow);
            return;
        case BankWriterKind::PireosSepa:
            cls_BankPireosSEPA(Sepa(call.inputs)).Main(pays, bankRow);
            return;
        }
    }

private:
    // Copies the shared inputs field by field. The clock and the notices are carried over only
    // when set, so an unset one leaves SepaRunInputs' own default in place.
    static SepaRunInputs Sepa(const BankWriterInputs &inputs)
    {
        SepaRunInputs sepa;
        sepa.database = inputs.database;
        sepa.toolParams = inputs.toolParams;
        sepa.lockRecords = inputs.lockRecords;
        sepa.exportFolder = inputs.exportFolder;
        sepa.windowCaption = inputs.windowCaption;
        sepa.beforeMarking = inputs.beforeMarking;
        sepa.checkPays = inputs.checkPays;
        if (inputs.clock)
            sepa.clock = inputs.clock;
        if (inputs.notices)
            sepa.notify = NoticesThrough(*inputs.notices);
        return sepa;
    }

    BankWriterKind kind_;
};

} // namespace

BankWriterFactory ProgramBankWriters()
{
    return [](BankWriterKind kind) { return std::make_unique<ProgramWriter>(kind); };
}

QString RemarkText(std::int64_t bankCode, const RemarkParts &parts)
{
    // Each bank code takes fixed-length prefixes. For example, payTerm "Term", year "25" and
    // displayMonth "Mon" give "Term25Mon" for codes 4 and 6, and "Term 25 Mon " for codes 2 and 5.
    const QString t13 = parts.payTerm.left(13);
    const QString t4 = parts.payTerm.left(4);
    const QString m4 = parts.displayMonth.left(4);
    // Only code 7 uses the whole month, with an underscore joined after it. With no month chosen
    // it gives "Term_25" rather than "_Term_25".
    const QString m =
        parts.displayMonth.isEmpty() ? QString() : parts.displayMonth + QStringLiteral("_");
    switch (bankCode) {
    case 2:
    case 5:
        return t13 + QLatin1Char(' ') + parts.year + QLatin1Char(' ') + m4 + QLatin1Char(' ');
    case 3:
        return t4 + parts.year + m4;
    case 4:
    case 6:
        return t13 + parts.year + m4;
    case 7:
        return m + parts.payTerm + QStringLiteral("_") + parts.year;
    default:
        return QString();
    }
}

QDate NextWorkingDay(const QDate &date)
{
    // An invalid date comes back unchanged instead of being shifted.
    if (!date.isValid())
        return date;
    switch (date.dayOfWeek()) {
    case Qt::Friday:
        return date.addDays(3);
    case Qt::Saturday:
        return date.addDays(2);
    default:
        // Sunday also falls here, and +1 gives Monday.
        return date.addDays(1);
    }
}

std::int64_t LeadingNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    int end = 0;
    // Stops at 18 digits, so toLongLong cannot overflow a 64-bit value. For example, "  42abc"
    // trims, stops at 'a' and gives 42.
    while (end < trimmed.size() && trimmed[end].isDigit() && end < 18)
        ++end;
    return end == 0 ? 0 : trimmed.left(end).toLongLong();
}

bool IsFileSerial(const QString &text)
{
    // Parsed with the regional number rules, so the decimal separator follows the locale. "0.7"
    // truncates to 0 and is refused, while "3" is accepted.
    const std::optional<double> value = regional::ParseNumber(text.trimmed());
    return value && static_cast<std::int64_t>(*value) > 0;
}

} // namespace bank
