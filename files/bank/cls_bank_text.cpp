#include "files/bank/cls_bank_text.h"

#include "common/texts.h"
#include "platform/locale/regional.h"
#include "platform/support/text_converter.h"
#include "shell/message_service.h"

namespace bank {

namespace {

constexpr int kPiraeusConversion = 1000;
const QString kCentsFormat = QStringLiteral("#,###,##0.00");

QString Spaces(int count)
{
    return QString(count, QLatin1Char(' '));
}

} // namespace

QString CleanedIban27(const QString &stored)
{
    QString iban = stored;
    iban.remove(QLatin1Char('-'));
    iban.remove(QLatin1Char(' '));
    return iban.size() == 27 ? iban : QString();
}

QString IbanWantedText()
{
    return QStringLiteral("Πρέπει για όλους τους Εργαζομένους να συμπληρώσετε τον Αριθμό "
                          "Λογαριασμού IBAN της Τράπεζας.");
}

QString IbanLengthText()
{
    return QStringLiteral("(ο αριθμός IBAN θα πρέπει να είναι 27ψήφιος)");
}

// --- Piraeus --------------------------------------------------------------------------------

cls_BankPireos::cls_BankPireos(BankWriterInputs inputs) : BankTextWriter(std::move(inputs)) {}

BankWriteOutcome cls_BankPireos::Main(const QString &pFileName, db::Recordset &pMrst,
                                      db::Recordset &pMrstCompanyBank)
{
    return Run(pMrst, pMrstCompanyBank, QString(), pFileName);
}

bool cls_BankPireos::WriteConverted()
{
    if (!converter_)
        converter_.emplace();
    return Write(converter_->ConvertLine(mLine, kPiraeusConversion));
}

bool cls_BankPireos::WriteHeaders()
{
    if (!FillHeader() || !WriteConverted())
        return false;
    InitAll();
    return true;
}

bool cls_BankPireos::WriteEmployee()
{
    return FillDetail() && WriteConverted();
}

bool cls_BankPireos::FillHeader()
{
    const QString first = QStringLiteral(
        "Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατά της δημιουργία του αρχείου");
    const QString debitText = QStringLiteral("Στα Στοιχεία Εταιρίας πρέπει να συμπληρώσετε τον "
                                             "'Αριθμό Λογαριασμού Χρέωσης IBAN' που έχετε ");
    const QString debitLength = QStringLiteral("(ο Κωδικός IBAN θα πρέπει να είναι 27ψήφιος)");
    const QString debit = BankText(QStringLiteral("DebitAccount"));
    if (debit.size() < 13)
        return Refuse(debitText, debitLength, first);
    const QString special = BankText(QStringLiteral("SpecialCode"));
    if (special.size() != 4)
        return Refuse(QStringLiteral("Στα Στοιχεία Εταιρίας πρέπει να συμπληρώσετε τον 'Ειδικό "
                                     "Κωδικό' που έχετε προμηθευτεί από την Πειραιώς"),
                      QStringLiteral("(ο Κωδικός αυτός θα πρέπει να είναι 4ψήφιος)"), first);
    CountTotals();
    if (debit.size() != 27)
        return Refuse(debitText, debitLength, first);
    const QString date = DateYYMMDD(db::Value(PayDate()));
    mLine = QStringLiteral("M") + (date.isEmpty() ? Spaces(6) : date) +
            TextConverter::UpperNoAccents(PadRight(Remark(), 16, QStringLiteral(" "))) +
            debit.right(13) +
            PadLeft(inputs_.toolParams[3].toString(), 2, QStringLiteral("0")) + special +
            QStringLiteral("EUR") + FixedAmountText(mTotalAmnt, kCentsFormat, 15) +
            PadLeftChecked(QString::number(mEmployeeCount), 5, QStringLiteral("0")) + debit +
            Spaces(77);
    return true;
}

bool cls_BankPireos::FillDetail()
{
    const QString iban = CleanedIban27(PaysText(QStringLiteral("iban")));
    if (iban.isEmpty())
        return Refuse(IbanWantedText(), IbanLengthText());
    mLine = QStringLiteral("D") + iban.right(13) + FixedAmountText(mPayAmnt, kCentsFormat, 15) +
            Spaces(140) + iban;
    return true;
}

bool cls_BankPireos::Complete(BankWriteOutcome &)
{
    Information(CompletionText(Folder(), FileName()));
    return true;
}

// --- National Bank --------------------------------------------------------------------------

cls_BankEthniki::cls_BankEthniki(BankWriterInputs inputs) : BankTextWriter(std::move(inputs)) {}

BankWriteOutcome cls_BankEthniki::Main(const QString &pFileName, db::Recordset &pMrst,
                                       db::Recordset &pMrstCompanyBank)
{
    return Run(pMrst, pMrstCompanyBank, QString(), pFileName);
}

bool cls_BankEthniki::FillDetail()
{
    const QString iban = CleanedIban27(PaysText(QStringLiteral("iban")));
    if (iban.isEmpty())
        return Refuse(IbanWantedText(), IbanLengthText());
    QString remark = TextConverter::UpperNoAccents(Remark().left(140));
    remark.replace(QLatin1Char('_'), QLatin1Char(' '));
    // A ";" would add a field the bank reads as another column.
    if (remark.contains(QLatin1Char(';')))
        return Refuse(QStringLiteral("Η αιτιολογία «%1» περιέχει τον χαρακτήρα «;», που "
                                     "χωρίζει τα πεδία του αρχείου.")
                          .arg(remark));
    mFields = {iban, regional::FormatNumber(mPayAmnt, u"#0.00"), QStringLiteral("EUR"), remark};
    return true;
}

bool cls_BankEthniki::WriteEmployee()
{
    return FillDetail() && Write(mFields.join(QLatin1Char(';')));
}

bool cls_BankEthniki::Complete(BankWriteOutcome &outcome)
{
    if (!MarkAndCount(outcome, QString(), -1))
        return false;
    if (inputs_.messages)
        inputs_.messages->Plain(inputs_.windowCaption,
                                CompletionText(Folder(), FileName()) + QStringLiteral("\r\n\r\n"));
    return true;
}

} // namespace bank
