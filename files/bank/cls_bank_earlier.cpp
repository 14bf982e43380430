/*
 * Three bank text writers on BankTextWriter: Geniki, Bank of Cyprus and Emporiki. Each builds one
 * line per employee in mLine from the pay row and, for Cyprus and Emporiki, from the company bank
 * row, refusing the run when an account, code or identifier has the wrong form. Geniki alone adds
 * a header line and two trailer lines, built from its own running total and line count. Each
 * Complete only offers to copy the file; none of them locks pays or stores a counter.
 */
#include "files/bank/cls_bank_earlier.h"

#include "common/money.h"
#include "common/texts.h"
#include "platform/support/text_converter.h"

#include <QDateTime>

namespace bank {

// --- Geniki ---------------------------------------------------------------------------------

cls_BankGeniki::cls_BankGeniki(BankWriterInputs inputs) : BankTextWriter(std::move(inputs)) {}

BankWriteOutcome cls_BankGeniki::Main(const QString &pFileName, db::Recordset &pMrst)
{
    // Reset on each run, because the trailers print it. Geniki's builders read no BankText, so the
    // run gets noBankRow_ instead of a company bank row.
    mFileTotal = 0;
    return Run(pMrst, noBankRow_, QString(), pFileName);
}

bool cls_BankGeniki::WriteHeaders()
{
    const QString next = DateKey(db::Value(inputs_.toolParams[1].toDate()));
    // The date of the run by the inputs' clock, then the pay date and the next working day; each
    // of those two is blanks when it is not given.
    mLine = QStringLiteral("1000000000000000") + DateKey(db::Value(Now().date())) +
            TextOrBlanks(DateKey(db::Value(PayDate())), 8) + TextOrBlanks(next, 8) +
            QStringLiteral("0") + Blanks(49);
    return Write(mLine);
}

bool cls_BankGeniki::FillDetail()
{
    const QString account = PaysText(QStringLiteral("BankAccount"));
    // Unlike Cyprus and Emporiki, the account is not stripped of dashes and blanks, so it must be
    // stored as 12 digits.
    if (!IsAccount(account, 12))
        return Refuse(QStringLiteral("Πρέπει για όλους τους Εργαζομένους να συμπληρώσετε τον "
                                     "Αριθμό Λογαριασμού τραπέζης."),
                      QStringLiteral("(ο αριθμός θα πρέπει να είναι με 12 ψηφία αρχίζοντας με "
                                     "μηδενικά)"),
                      MissingDataTitle(false));
    const auto name = [this](const char *field, int width) {
        return PadRight(TextConverter::UpperNoAccents(PaysText(QString::fromLatin1(field))), width,
                        QStringLiteral(" "));
    };
    const QString amount = FixedAmountText(mPayAmnt, CentsFormat(), 11);
    // Geniki keeps its own total for the trailers, apart from the base's mTotalAmnt.
    mFileTotal = ComputeDouble(mFileTotal, QStringLiteral("+"), mPayAmnt);
    QString identifier;
    // Takes the first non-blank of the ID card, passport and tax number. For example, with no ID
    // card but a passport, the passport is used.
    for (const char *field : {"IdCardNo", "Passport", "TaxNo"}) {
        identifier = PaysText(QString::fromLatin1(field)).trimmed();
        if (!identifier.isEmpty())
            break;
    }
    if (identifier.isEmpty())
        return Refuse(QStringLiteral("Πρέπει για όλους τους Εργαζομένους να συμπληρώσετε ή Αρ. "
                                     "Ταυτότητας ή Διαβατηρίου ή Α.Φ.Μ.."),
                      QString(),
                      QStringLiteral("Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατα της "
                                     "δημιουργία του αρχείου"));
    ++mLineCount;
    mLine = QStringLiteral("2000") + account + name("SurName", 24) + name("Name", 6) +
            name("FathersName", 6) +
            PadRight(TextConverter::UpperNoAccents(identifier), 10, QStringLiteral(" ")) + amount +
            TextOrBlanks(DateKey(db::Value(inputs_.toolParams[1].toDate())), 8) +
            QStringLiteral("0") + Blanks(8);
    return true;
}

bool cls_BankGeniki::WriteEmployee()
{
    return FillDetail() && Write(mLine);
}

bool cls_BankGeniki::WriteTrailers()
{
    // Both trailer lines carry the same count and total and differ only in their kind; Blanks(15,
    // '0') writes fifteen zeros.
    for (const char *kind : {"3000", "9999"}) {
        mLine = QString::fromLatin1(kind) +
                PadLeftChecked(QString::number(mLineCount), 5, QStringLiteral("0")) +
                FixedAmountText(mFileTotal, CentsFormat(), 15) + QStringLiteral("00000") +
                Blanks(15, '0') + Blanks(46);
        if (!Write(mLine))
            return false;
    }
    return true;
}

bool cls_BankGeniki::Complete(BankWriteOutcome &outcome)
{
    // The copy is named FileName() plus ".txt", while the file itself keeps the name given to
    // Main.
    OfferCopy(outcome.path, CopyToDiskQuestion(), FileName() + QStringLiteral(".txt"));
    return true;
}

// --- Bank of Cyprus -------------------------------------------------------------------------

cls_BankKiprou::cls_BankKiprou(BankWriterInputs inputs) : BankTextWriter(std::move(inputs)) {}

BankWriteOutcome cls_BankKiprou::Main(const QString &pFileName, db::Recordset &pMrst,
                                      db::Recordset &pMrstCompanyBank)
{
    return Run(pMrst, pMrstCompanyBank, QString(), pFileName);
}

bool cls_BankKiprou::FillDetail()
{
    const QString special = BankText(QStringLiteral("SpecialCode"));
    if (special.size() != 4)
        return Refuse(QStringLiteral("Στα Στοιχεία Εταιρίας πρέπει να συμπληρώσετε τον 'Ειδικό "
                                     "Κωδικό' που έχετε προμηθευτεί από την Κύπρου"),
                      QStringLiteral("(ο Κωδικός αυτός θα πρέπει να είναι 4ψήφιος)"),
                      MissingDataTitle(false));
    const QString account = WithoutDashesAndBlanks(PaysText(QStringLiteral("BankAccount")));
    if (!IsAccount(account, 12))
        return Refuse(QStringLiteral("Πρέπει για όλους τους Εργαζομένους να συμπληρώσετε τον "
                                     "Αριθμό Λογαριασμού της Τράπεζας."),
                      QStringLiteral("(ο αριθμός θα πρέπει να είναι 12ψήφιος χωρίς τα σημεία "
                                     "στίξης)"),
                      MissingDataTitle(false));
    // The Cyprus line has no line number and no length check.
    mLine = special + account + FixedAmountText(mPayAmnt, CentsFormat(), 13) +
            TextOrBlanks(DateDDMMYY(db::Value(PayDate())), 6) +
            PadRight(Remark(), 25, QStringLiteral(" "));
    return true;
}

bool cls_BankKiprou::WriteEmployee()
{
    if (!FillDetail())
        return false;
    // The converter is made at the first employee and kept for the rest of the run.
    if (!converter_)
        converter_.emplace();
    return Write(converter_->ConvertLine(mLine, 1000));
}

bool cls_BankKiprou::Complete(BankWriteOutcome &outcome)
{
    OfferCopy(outcome.path, CopyToDiskQuestion(), FileName());
    return true;
}

// --- Emporiki -------------------------------------------------------------------------------

cls_BankEmporiki::cls_BankEmporiki(BankWriterInputs inputs) : BankTextWriter(std::move(inputs)) {}

BankWriteOutcome cls_BankEmporiki::Main(const QString &pFileName, db::Recordset &pMrst,
                                        db::Recordset &pMrstCompanyBank)
{
    return Run(pMrst, pMrstCompanyBank, QStringLiteral("Emporiki_Files"), pFileName);
}

bool cls_BankEmporiki::FillDetail()
{
    const QString special = BankText(QStringLiteral("SpecialCode"));
    if (special.size() != 2)
        return Refuse(QStringLiteral("Στα Στοιχεία Εταιρίας πρέπει να συμπληρώσετε τον 'Κωδικό "
                                     "Πελάτη' που έχετε προμηθευτεί από την Εμπορική"),
                      QStringLiteral("(ο Κωδικός αυτός θα πρέπει να είναι 2ψήφιος)"));
    const QString store = BankText(QStringLiteral("BankStore"));
    if (store.size() != 3)
        return Refuse(QStringLiteral("Στα Στοιχεία Εταιρίας πρέπει να συμπληρώσετε τον Κωδικό "
                                     "του 'Καταστήματος'"),
                      QStringLiteral("(ο Αριθμός αυτός θα πρέπει να είναι 3ψήφιος)"));
    const QString account = WithoutDashesAndBlanks(PaysText(QStringLiteral("BankAccount")));
    if (!IsAccount(account, 8))
        return Refuse(QStringLiteral("Πρέπει για όλους τους Εργαζομένους να συμπληρώσετε τον "
                                     "Αριθμό Λογαριασμού της Τράπεζας."),
                      QStringLiteral("(ο αριθμός θα πρέπει να είναι 8ψήφιος χωρίς τα σημεία "
                                     "στίξης)"));
    ++mLineCount;
    // The widths are 2+3+8+2+5+1+28+3+9+1+6+6+2+4 = 80. A piece off its width changes the length,
    // and the check in WriteEmployee then stops the run.
    mLine = special + store + account + Blanks(2) +
            PadLeftChecked(QString::number(mLineCount), 5, QStringLiteral("0")) +
            QStringLiteral("1") +
            PadRight(PaysText(QStringLiteral("SurName")) + QStringLiteral(" ") +
                         PaysText(QStringLiteral("Name")),
                     28, QStringLiteral(" ")) +
            QStringLiteral("950") + FixedAmountText(mPayAmnt, CentsFormat(), 9) + Blanks(1) +
            DateYYMMDD(db::Value(Now().date())) +
            TextOrBlanks(DateYYMMDD(db::Value(PayDate())), 6) + QStringLiteral("00") + Blanks(4);
    return true;
}

bool cls_BankEmporiki::WriteEmployee()
{
    if (!FillDetail())
        return false;
    if (mLine.size() != 80) {
        // A file cut short must not be sent: it goes, with the lines written so far.
        Warn(QStringLiteral("Προσοχή! Παρουσιάστηκε εσφαλμένο μήκος χαρακτήρων στον τύπο γραμμής "
                            "1 \r\nΣημειώστε το λάθος και επικοινωνήστε με την εταιρία Korvane"));
        return false;
    }
    return Write(mLine, 80);
}

bool cls_BankEmporiki::Complete(BankWriteOutcome &outcome)
{
    // Emporiki asks its own question instead of CopyToDiskQuestion, and the copy keeps FileName()
    // unchanged.
    OfferCopy(outcome.path, QStringLiteral("Θέλετε να αντιγράψετε το αρχείο αυτό και σε δισκέτα;"),
              FileName());
    return true;
}

} // namespace bank
