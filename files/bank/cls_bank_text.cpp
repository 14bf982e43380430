/*
 * Writes the text payroll files of Piraeus (old format), Eurobank and the National Bank of Greece
 * through the shared BankTextWriter run. Each Main hands the pays, the company's bank row and the
 * file name to Run, which calls WriteHeaders, then WriteEmployee per pay, then Complete. The
 * header and detail methods first fill a member line, checking the company and employee data and
 * refusing with a message when a value has the wrong length; only then is the line written.
 * Piraeus passes every line through a LineConverter; Eurobank stores its serial on completion;
 * National Bank writes semicolon-separated fields.
 */
#include "files/bank/cls_bank_text.h"

#include "common/texts.h"
#include "platform/locale/regional.h"
#include "platform/support/text_converter.h"
#include "shell/messages/message_service.h"

#include <QDateTime>

namespace bank {

namespace {

// Handed unchanged to ConvertLine for the header and for every detail line of the Piraeus file.
constexpr int kPiraeusConversion = 1000;

} // namespace

// Dashes and blanks are dropped before the length is tested, so a stored value of 33 characters
// holding six blanks passes as 27, while one that leaves 26 returns empty, which both callers
// treat as a missing iban.
QString CleanedIban27(const QString &stored)
{
    const QString iban = WithoutDashesAndBlanks(stored);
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
    // Made on the first write and then kept, so the header and every detail line go through one
    // converter.
    if (!converter_)
        converter_.emplace();
    return Write(converter_->ConvertLine(mLine, kPiraeusConversion));
}

bool cls_BankPireos::WriteHeaders()
{
    // The header is filled and written before InitAll; a refused or failed header returns false
    // and InitAll never runs.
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
    // Passed to Refuse only for the debit-account and special-code checks; the employee checks
    // give no such title.
    const QString first = MissingDataTitle(false);
    const QString debitText = QStringLiteral("Στα Στοιχεία Εταιρίας πρέπει να συμπληρώσετε τον "
                                             "'Αριθμό Λογαριασμού Χρέωσης IBAN' που έχετε ");
    const QString debitLength = QStringLiteral("(ο Κωδικός IBAN θα πρέπει να είναι 27ψήφιος)");
    const QString debit = BankText(QStringLiteral("DebitAccount"));
    // A debit account shorter than 13 is refused before the totals are counted; one of any length
    // other than 27 is refused after CountTotals, because the line needs both its last 13
    // characters and all 27.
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
    // With each piece at the width it is given the line holds 1 + 6 + 16 + 13 + 2 + 4 + 3 + 15 + 5
    // + 27 + 77 = 169 characters; the two characters after the account come from tool parameter 3,
    // which the form fills with the file serial, so "7" becomes "07".
    mLine = QStringLiteral("M") + TextOrBlanks(date, 6) +
            TextConverter::UpperNoAccents(PadRight(Remark(), 16, QStringLiteral(" "))) +
            debit.right(13) + PadLeft(inputs_.toolParams[3].toString(), 2, QStringLiteral("0")) +
            special + QStringLiteral("EUR") + FixedAmountText(mTotalAmnt, CentsFormat(), 15) +
            PadLeftChecked(QString::number(mEmployeeCount), 5, QStringLiteral("0")) + debit +
            Blanks(77);
    return true;
}

bool cls_BankPireos::FillDetail()
{
    const QString iban = CleanedIban27(PaysText(QStringLiteral("iban")));
    if (iban.isEmpty())
        return Refuse(IbanWantedText(), IbanLengthText());
    // The iban's last 13 characters, the amount in 15, 140 blanks and the whole 27-character iban:
    // 1 + 13 + 15 + 140 + 27 = 196 characters.
    mLine = QStringLiteral("D") + iban.right(13) + FixedAmountText(mPayAmnt, CentsFormat(), 15) +
            Blanks(140) + iban;
    return true;
}

bool cls_BankPireos::Complete(BankWriteOutcome &)
{
    // Piraeus marks no pays here; completion only tells where the file was written.
    Information(CompletionText(Folder(), FileName()));
    return true;
}

// --- Eurobank -------------------------------------------------------------------------------

cls_BankEurobank::cls_BankEurobank(BankWriterInputs inputs) : BankTextWriter(std::move(inputs)) {}

// The form names the file "F" plus a zero-padded serial, so "F0000042" gives mid(1) "0000042" and
// a serial of 42.
BankWriteOutcome cls_BankEurobank::Main(const QString &pFileName, db::Recordset &pMrst,
                                        db::Recordset &pMrstCompanyBank)
{
    // The serial the create step read for the name, so that name and lines cannot differ.
    mSerial = pFileName.mid(1).toLongLong();
    return Run(pMrst, pMrstCompanyBank, QString(), pFileName);
}

bool cls_BankEurobank::WriteHeaders()
{
    if (!FillHeader() || !Write(mLine))
        return false;
    InitAll();
    return true;
}

bool cls_BankEurobank::WriteEmployee()
{
    return FillDetail() && Write(mLine);
}

bool cls_BankEurobank::FillHeader()
{
    // Kept in a member because every detail line starts with the same code and serial text.
    mSpecialCode = BankText(QStringLiteral("SpecialCode"));
    if (mSpecialCode.size() != 7)
        return Refuse(QStringLiteral("Στα Στοιχεία Εταιρίας πρέπει να συμπληρώσετε τον 'Κωδικό "
                                     "CRDB' που έχετε προμηθευτεί από την Eurobank"),
                      QStringLiteral("(ο Κωδικός αυτός θα πρέπει να είναι 7ψήφιος)"));
    // The serial 42 becomes "000042" in the header and in every detail line.
    mSerialText = PadLeft(QString::number(mSerial), 6, QStringLiteral("0"));
    const QString debit = BankText(QStringLiteral("DebitAccount"));
    if (debit.size() != 20)
        return Refuse(QStringLiteral("Στα Στοιχεία Εταιρίας πρέπει να συμπληρώσετε τον 'Αριθμό "
                                     "Λογαριασμού Χρέωσης' που έχετε στην Eurobank"),
                      QStringLiteral("(ο Κωδικός αυτός θα πρέπει να είναι 20ψήφιος)"));
    const QString store = BankText(QStringLiteral("BankStore"));
    if (store.size() != 3)
        return Refuse(QStringLiteral("Στα Στοιχεία Εταιρίας πρέπει να συμπληρώσετε τον Αριθμό του "
                                     "'Καταστάματος Παραλαβής' του Αρχείου"),
                      QStringLiteral("(ο Αριθμός αυτός θα πρέπει να είναι 3ψήφιος)"));
    CountTotals();
    const QDateTime now = Now();
    const QString date = DateToYyyymmdd(db::Value(PayDate()));
    // With each piece at its width: 7 + 6 + 1 + 20 + 5 + 13 + 8 + 2 + 30 + 18 + 3 + 10 + 6 + 8 =
    // 137 characters; the time and date of writing close the line, read once from Now so both come
    // from the same moment.
    mLine = mSpecialCode + mSerialText + QStringLiteral("H") + debit +
            PadLeftChecked(QString::number(mEmployeeCount), 5, QStringLiteral("0")) +
            FixedAmountText(mTotalAmnt, CentsFormat(), 13) + TextOrBlanks(date, 8) +
            QStringLiteral("00") + PadRight(Remark(), 30, QStringLiteral(" ")) +
            QString(18, QLatin1Char('0')) + store +
            PadRight(BankText(QStringLiteral("BankResponsible")), 10, QStringLiteral(" ")) +
            now.toString(QStringLiteral("HHmmss")) + now.toString(QStringLiteral("yyyyMMdd"));
    return true;
}

bool cls_BankEurobank::FillDetail()
{
    const QString account = PaysText(QStringLiteral("BankAccount"));
    if (!IsAccount(account, 20))
        return Refuse(QStringLiteral("Πρέπει για όλους τους Εργαζομένους να συμπληρώσετε τον "
                                     "Αριθμό Λογαριασμού της Eurobank."),
                      QStringLiteral("(ο αριθμός θα πρέπει να είναι 20ψήφιος χωρίς τα σημεία "
                                     "στίξης)"));
    // Counted before use, so the first employee line carries "000001" after the code and serial.
    ++mLineCount;
    // 7 + 6 + 6 + 1 + 20 + 13 + 2 + 30 + 18 + 10 = 113 characters, the last ten holding the
    // employee's IKANumber padded with blanks.
    mLine = mSpecialCode + mSerialText +
            PadLeftChecked(QString::number(mLineCount), 6, QStringLiteral("0")) +
            QStringLiteral("D") + account + FixedAmountText(mPayAmnt, CentsFormat(), 13) +
            QStringLiteral("00") + Blanks(30) + QString(18, QLatin1Char('0')) +
            PadRight(PaysText(QStringLiteral("IKANumber")), 10, QStringLiteral(" "));
    return true;
}

bool cls_BankEurobank::Complete(BankWriteOutcome &outcome)
{
    // The serial is the file's once the file is complete, however it reaches the bank.
    if (!MarkAndCount(outcome, QStringLiteral("UniqueNum"), static_cast<int>(mSerial), false))
        return false;
    // The copy is offered only after the serial has been handed on; a refusal from MarkAndCount
    // returns before it.
    OfferCopy(outcome.path, CopyToDiskQuestion(), FileName() + QStringLiteral(".999"));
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
    // The remark is cut to 140 characters, upper-cased without accents, and "_" becomes a blank,
    // so "A_B" is written "A B".
    QString remark = TextConverter::UpperNoAccents(Remark().left(140));
    remark.replace(QLatin1Char('_'), QLatin1Char(' '));
    // A ";" would add a field the bank reads as another column.
    if (remark.contains(QLatin1Char(';')))
        return Refuse(QStringLiteral("Η αιτιολογία «%1» περιέχει τον χαρακτήρα «;», που "
                                     "χωρίζει τα πεδία του αρχείου.")
                          .arg(remark));
    // The four fields are joined with ";" by WriteEmployee; the amount is formatted as "#0.00" by
    // the regional helper.
    mFields = {iban, regional::FormatNumber(mPayAmnt, u"#0.00"), QStringLiteral("EUR"), remark};
    return true;
}

bool cls_BankEthniki::WriteEmployee()
{
    return FillDetail() && Write(mFields.join(QLatin1Char(';')));
}

bool cls_BankEthniki::Complete(BankWriteOutcome &outcome)
{
    // No serial column and -1 are passed, unlike Eurobank; a refusal here stops before the notice.
    if (!MarkAndCount(outcome, QString(), -1))
        return false;
    // The notice is shown only when a notice sink was handed in with the inputs.
    if (inputs_.notices)
        inputs_.notices->Plain(inputs_.windowCaption,
                               CompletionText(Folder(), FileName()) + QStringLiteral("\r\n\r\n"));
    return true;
}

} // namespace bank
