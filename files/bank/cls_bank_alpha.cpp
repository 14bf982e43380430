/*
 * Writes Alpha Bank's payroll files through BankTextWriter's run: Main chooses the file name and
 * kind, then the base calls WriteHeaders, WriteEmployee for each employee, and Complete. For
 * "mist", each line is assembled in mLine and checked to be 247 characters long before it is
 * written. For "mistWEB", the fields are gathered in mFields and written TAB-separated. Company
 * and employee data are checked where they are used, and a failed check refuses the run.
 */
#include "files/bank/cls_bank_alpha.h"

#include "common/texts.h"
#include "platform/locale/regional.h"
#include "platform/support/text_converter.h"

namespace bank {

namespace {

constexpr int kMistLength = 247;

} // namespace

cls_BankAlpha::cls_BankAlpha(BankWriterInputs inputs) : BankTextWriter(std::move(inputs)) {}

void cls_BankAlpha::InitAll()
{
    BankTextWriter::InitAll();
    mLine.clear();
    mFields.clear();
}

BankWriteOutcome cls_BankAlpha::Main(const QString &pCode, db::Recordset &pMrst,
                                     db::Recordset &pMrstCompanyBank, const QString &pFileName,
                                     int pFileType)
{
    // Set before Run, because the builders that Run calls read the code and the file type.
    mCode = pCode;
    mFileType = pFileType;
    // Type 2 with "31052024" gives "mistWEB31052024.txt"; any other type gives "mist31052024.txt".
    const QString name = (pFileType == 2 ? QStringLiteral("mistWEB") : QStringLiteral("mist")) +
                         pFileName + QStringLiteral(".txt");
    return Run(pMrst, pMrstCompanyBank, QStringLiteral("AlphaBank_Files"), name);
}

bool cls_BankAlpha::WriteHeaders()
{
    if (mFileType == 2)
        return FillWebHeader() && WriteFields(mFields, false);
    if (!FillCompanyLine() || !WriteMist(1))
        return false;
    if (!FillHeader() || !WriteMist(2))
        return false;
    // Clears the header's mLine, the running sum and the employee fields before the first employee
    // line is built.
    InitAll();
    return true;
}

bool cls_BankAlpha::WriteEmployee()
{
    if (mFileType == 2)
        return FillWebDetail() && WriteFields(mFields, true);
    return FillDetail() && WriteMist(3);
}

bool cls_BankAlpha::WriteMist(int kind)
{
    if (mLine.size() != kMistLength) {
        Warn(QStringLiteral("Προσοχή! Παρουσιάστηκε εσφαλμένο μήκος χαρακτήρων στον τύπο γραμμής "
                            "%1 \r\nΣημειώστε το λάθος και επικοινωνήστε με την εταιρία Korvane")
                 .arg(kind));
        return false;
    }
    return Write(mLine, kMistLength);
}

bool cls_BankAlpha::FillCompanyLine()
{
    const QString special = BankText(QStringLiteral("SpecialCode"));
    // A 7-character code goes in the 7-wide slot and zeros fill the 10-wide one, or the other way
    // round for 10 characters.
    if (special.size() != 7 && special.size() != 10)
        return Refuse(QStringLiteral("Στα Στοιχεία Εταιρίας πρέπει να συμπληρώσετε τον 'κωδ. "
                                     "αριθμό πελάτη' που έχετε προμηθευτεί από την Τράπεζα"),
                      QStringLiteral("(ο αριθμός αυτός θα πρέπει να είναι 7ψήφιος ή 10ψήφιος)"));
    const QString store = BankText(QStringLiteral("BankStore"));
    if (store.size() != 4)
        return Refuse(QStringLiteral("Στα Στοιχεία Εταιρίας πρέπει να συμπληρώσετε τον 'Αριθμό "
                                     "συμβάσεως' που έχετε προμηθευτεί από την Τράπεζα"),
                      QStringLiteral("(ο Κωδικός αυτός θα πρέπει να είναι 4ψήφιος)"));
    // When each padded piece keeps its width, the widths add up to 247:
    // 1+3+7+5+4+20+1+1+3+3+10+18+4+167. Any piece off its width is caught by WriteMist.
    mLine = QStringLiteral("0") + QStringLiteral("000") +
            (special.size() == 7 ? special : QStringLiteral("0000000")) +
            PadLeft(mCode, 5, QStringLiteral("0")) + store +
            TextConverter::UpperNoAccents(PadRight(Remark(), 20, QStringLiteral(" "))) +
            QStringLiteral("0") + QStringLiteral("1") + QStringLiteral("EUR") +
            QStringLiteral("199") +
            (special.size() == 10 ? special : QStringLiteral("0000000000")) + Blanks(18) +
            PadLeft(QString::number(inputs_.workDate.year()), 4, QStringLiteral("0")) + Blanks(167);
    return true;
}

bool cls_BankAlpha::DebitAccountIsSound(QString *debitAccount)
{
    // The company's IBAN as stored: blanks count.
    *debitAccount = BankText(QStringLiteral("DebitAccount"));
    // Checked as stored, so blanks and dashes count toward the 27 characters. Employee IBANs, by
    // contrast, are stripped first.
    if (debitAccount->size() == 27)
        return true;
    return Refuse(QStringLiteral("Στα Στοιχεία Εταιρίας πρέπει να συμπληρώσετε τον 'Αριθμό "
                                 "Λογαριασμού Χρέωσης IBAN' "),
                  QStringLiteral("(ο Κωδικός IBAN θα πρέπει να είναι 27ψήφιος)"));
}

bool cls_BankAlpha::FillHeader()
{
    // Runs first, because the totals line needs the employee count and the total of all pays.
    CountTotals();
    QString debit;
    if (!DebitAccountIsSound(&debit))
        return false;
    const db::Value payDate(PayDate());
    const QString shortDate = DateYYMMDD(payDate);
    const QString longDate = DateToYyyymmdd(payDate);
    // The widths are 1+3+2+15+6+5+13+27+8+27+140 = 247; an empty pay date becomes blanks of the
    // date's width.
    mLine = QStringLiteral("1") + QStringLiteral("001") + QStringLiteral("01") + Blanks(15) +
            TextOrBlanks(shortDate, 6) +
            PadLeftChecked(QString::number(mEmployeeCount), 5, QStringLiteral("0")) +
            FixedAmountText(mTotalAmnt, CentsFormat(), 13) + Blanks(27) +
            TextOrBlanks(longDate, 8) + debit + Blanks(140);
    return true;
}

bool cls_BankAlpha::EmployeeIban(QString *iban)
{
    *iban = PaysText(QStringLiteral("iban"));
    // For example, "GR16 0110-1250..." loses its blanks and dashes before the 27-character check.
    iban->remove(QLatin1Char('-'));
    iban->remove(QLatin1Char(' '));
    if (iban->size() == 27)
        return true;
    return Refuse(QStringLiteral("Πρέπει για όλους τους Εργαζομένους να συμπληρώσετε τον Αριθμό "
                                 "Λογαριασμού IBAN της Τράπεζας."),
                  QStringLiteral("(ο αριθμός IBAN θα πρέπει να είναι 27ψήφιος)"));
}

bool cls_BankAlpha::FillDetail()
{
    QString iban;
    if (!EmployeeIban(&iban))
        return false;
    // Counted only once the IBAN passes, so the detail lines are numbered 1, 2, ... without gaps.
    // The widths are 1+3+5+15+10+1+45+27+140 = 247.
    ++mLineCount;
    mLine = QStringLiteral("2") + QStringLiteral("001") +
            PadLeftChecked(QString::number(mLineCount), 5, QStringLiteral("0")) + Blanks(15) +
            FixedAmountText(mPayAmnt, CentsFormat(), 10) + QStringLiteral("0") + Blanks(45) + iban +
            Blanks(140);
    return true;
}

QString cls_BankAlpha::WebRemark() const
{
    return TextConverter::UpperNoAccents(PadRight(Remark(), 20, QStringLiteral(" ")));
}

bool cls_BankAlpha::FillWebHeader()
{
    QString debit;
    if (!DebitAccountIsSound(&debit))
        return false;
    // Here the debit account is checked before the totals are counted, the reverse of FillHeader's
    // order.
    CountTotals();
    mFields = {debit, QStringLiteral("02"), QString::number(mEmployeeCount)};
    return true;
}

bool cls_BankAlpha::FillWebDetail()
{
    QString iban;
    if (!EmployeeIban(&iban))
        return false;
    ++mLineCount;
    const QString remark = WebRemark();
    // Two decimals always ("###.#0" of the bank's layout): 1234,50 and ,50.
    mFields = {iban, regional::FormatNumber(mPayAmnt, u"###.00"), remark, remark};
    return true;
}

bool cls_BankAlpha::Complete(BankWriteOutcome &outcome)
{
    // The serial is the code's last three characters: "24007" gives 7.
    const int serial = mCode.right(3).toInt();
    // If marking fails, returning false makes the run undo the file, and no completion message is
    // shown.
    if (!MarkAndCount(outcome, QStringLiteral("UniqueNum"), serial))
        return false;
    Information(CompletionText(Folder(), FileName()));
    return true;
}

} // namespace bank
