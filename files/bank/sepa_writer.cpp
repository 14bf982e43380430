/*
 * Writes the ISO 20022 pain.001 credit-transfer XML file of salary payments for Alpha or Piraeus,
 * refusing missing or malformed company and employee data with a warning box. Main drives a run:
 * it picks the export folder, opens a read snapshot, and lets FillRow1 check the company data and
 * total every pay. It then writes the header and walks the pays a second time, writing one
 * transaction per run of one employee's rows through AddRow and FillRow2. The document is built in
 * a scratch file and checked for well-formedness before being written whole into the folder. Only
 * after reading ends are held notices shown, the pays marked sent in one transaction and success
 * reported. The per-bank differences come from the SepaForm constant that FormOf selects, and the
 * statement number kept in `line` goes into the error box on failure.
 */
#include "files/bank/sepa_writer.h"

#include "common/app_error.h"
#include "common/error_box_text.h"
#include "common/money.h"
#include "common/texts.h"
#include "files/bank/bank_selection.h"
#include "files/bank/bank_text_writer.h"
#include "files/common/pay_marks.h"
#include "files/common/run_progress.h"
#include "files/common/xml_text.h"
#include "platform/files/file_run.h"
#include "platform/files/files.h"
#include "platform/files/run_folder.h"
#include "platform/support/text_converter.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QXmlStreamWriter>
#include <optional>
#include <utility>

namespace bank {

namespace {

// Default namespace of the document element; both forms write the same pain.001.001.03 namespace.
const QString kNamespace = QStringLiteral("urn:iso:std:iso:20022:tech:xsd:pain.001.001.03");
// Written where the schema wants an element but no data is kept: the end-to-end id, the creditor's
// other id, and the debtor's name when no postal address is written.
const QString kNotProvided = QStringLiteral("NOTPROVIDED");
// Every element is followed by CRLF, so the file ends its lines the Windows way throughout.
const QString kCrLf = QStringLiteral("\r\n");
// Limit applied to the company name and to each employee's name in the Nm elements.
constexpr int kMaxName = 140;

// Statement numbers of Main's last steps (Alpha; Piraeus adds mainShift).
enum MainLine {
    // These values only go into the error box, to say which step of Main failed; each is used with
    // the form's mainShift added.
    kLineCurrentTax = 390,
    kLineRowTax = 392,
    kLineAddRowOnChange = 396,
    kLinePayId = 400,
    kLineSum = 402,
    kLineLastAddRow = 406,
    kLineSave = 414,
    kLineLock = 418,
};

// Alpha's form, whose subfolder Main creates under the export folder. The code limit 35 - 3 - 5 -
// 8 - 3 = 16 keeps the Alpha MsgId within 35 characters: the prefix AMP (3), the special code, the
// store (5), the yyyyMMdd date (8) and the serial (3).
const SepaForm kAlpha{
    SepaBank::Alpha,
    QStringLiteral("cls_BankAlphaSEPA"),
    QStringLiteral("AMP"),
    QStringLiteral("CRBAGRAAXXX"),
    QStringLiteral("AlphaBank_Files"),
    true,
    false,
    true,
    true,
    false,
    false,
    true,
    true,
    35 - 3 - 5 - 8 - 3,
    QStringLiteral("Στα Στοιχεία Εταιρίας πρέπει να συμπληρώσετε τον 'Κωδ. Πελάτη - CPAYID' που "
                   "έχετε προμηθευτεί από την Alpha Bank"),
    0,
    0,
    234,
};

// Piraeus's form: with no subfolder the file goes straight into the export folder, and the special
// code may use all 35 characters.
const SepaForm kPiraeus{
    SepaBank::Piraeus,
    QStringLiteral("cls_BankPireosSEPA"),
    QStringLiteral("PIR"),
    QStringLiteral("PIRBGRAA"),
    QString(),
    false,
    true,
    false,
    false,
    true,
    true,
    false,
    false,
    35,
    QStringLiteral("Στα Στοιχεία Εταιρίας πρέπει να συμπληρώσετε τον 'Κωδικό Πελάτη/Συμβολαίου' "
                   "που έχετε προμηθευτεί από την Πειραιώς"),
    -12,
    6,
    208,
};

// A stored text as an element's text: tabs and line breaks become blanks; names are cut to what
// the schema allows, between whole characters. Characters XML cannot hold are refused before.
QString ElementText(const QString &text, int maxLength = -1)
{
    QString result = text;
    // Replacing in place keeps the text's length, so any cut that follows counts the same
    // characters as the stored text; "A\tB" becomes "A B".
    for (QChar &c : result)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = QLatin1Char(' ');
    return maxLength < 0 ? result : filetools::CutXmlText(result, maxLength);
}

bool LettersAndDigits(const QString &text)
{
    // Empty text fails, so a missing code or store is refused the same way as one holding
    // punctuation.
    if (text.isEmpty())
        return false;
    // QChar::isLetterOrNumber is Unicode-aware, so Greek letters pass as well as Latin ones.
    for (const QChar c : text)
        if (!c.isLetterOrNumber())
            return false;
    return true;
}

// The text of a stored value; no value reads as the empty text.
QString FieldText(const db::Recordset &row, const QString &name)
{
    return row.Field(name).toString();
}

QString FieldText(const filetools::KeptRow &row, const QString &name)
{
    return row.Field(name).toString();
}

// Picks the most specific wording available: an AppError's own description, a database error's
// message, or else what() decoded in the local 8-bit encoding.
QString ErrorDescription(const std::exception &error)
{
    if (const auto *app = dynamic_cast<const AppError *>(&error))
        return app->description();
    if (const auto *database = dynamic_cast<const db::Error *>(&error))
        return database->message();
    return QString::fromLocal8Bit(error.what());
}

// The document's elements: each followed by a line break inside its parent.
class SepaXml {
public:
    // Holds the writer by reference, so it must not outlive the QXmlStreamWriter it wraps.
    explicit SepaXml(QXmlStreamWriter &writer) : w_(writer) {}

    void Open(const QString &name) { w_.writeStartElement(name); }
    // writeEndElement closes the innermost open element, so Open and Close calls must pair up like
    // brackets.
    void Close()
    {
        w_.writeEndElement();
        w_.writeCharacters(kCrLf);
    }
    void Leaf(const QString &name, const QString &text)
    {
        w_.writeTextElement(name, text);
        w_.writeCharacters(kCrLf);
    }
    // An account (`CdtrAcct`, `DbtrAcct`) given by its IBAN.
    void Account(const QString &name, const QString &iban)
    {
        Open(name);
        Open(QStringLiteral("Id"));
        Leaf(QStringLiteral("IBAN"), iban);
        Close();
        Close();
    }
    // A bank (`CdtrAgt`, `DbtrAgt`) given by its BIC.
    void Agent(const QString &name, const QString &bic)
    {
        Open(name);
        Open(QStringLiteral("FinInstnId"));
        Leaf(QStringLiteral("BIC"), bic);
        Close();
        Close();
    }

private:
    QXmlStreamWriter &w_;
};

} // namespace

const SepaForm &FormOf(SepaBank bank)
{
    // Any value other than Alpha yields the Piraeus form.
    return bank == SepaBank::Alpha ? kAlpha : kPiraeus;
}

QString CleanIban(const QString &typed)
{
    QString iban = typed;
    // Dashes and blanks are removed only when something besides whitespace was typed; an all-blank
    // entry is returned as it was typed and then fails IsGreekIbanForm. For example, "gr12 34-5"
    // becomes "GR12345".
    if (!iban.trimmed().isEmpty()) {
        iban.remove(QLatin1Char('-'));
        iban.remove(QLatin1Char(' '));
    }
    return iban.toUpper();
}

bool IsGreekIbanForm(const QString &iban)
{
    // Two letters, two digits and 23 letters or digits make the 27 characters that the warnings
    // ask for.
    static const QRegularExpression form(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{23}$"));
    return form.match(iban).hasMatch();
}

QString SepaFileName(const SepaForm &form, const QString &specialCode, const QString &bankStore,
                     const QDate &payDate, const QString &fileSerial)
{
    // Alpha: AMP, code, store, yyyyMMdd date, serial and "_pain001.xml". Piraeus: PRS, code,
    // yyMMdd date, serial and ".xml", so code X1 with serial 007 gives PRSX1, six date digits,
    // then 007.xml.
    if (form.bank == SepaBank::Alpha)
        return QStringLiteral("AMP") + specialCode + bankStore +
               payDate.toString(QStringLiteral("yyyyMMdd")) + fileSerial +
               QStringLiteral("_pain001.xml");
    return QStringLiteral("PRS") + specialCode + payDate.toString(QStringLiteral("yyMMdd")) +
           fileSerial + QStringLiteral(".xml");
}

SepaWriter::SepaWriter(SepaBank bank, SepaRunInputs inputs)
    : form_(FormOf(bank)), inputs_(std::move(inputs))
{
}

SepaWriter::~SepaWriter() = default;

QDateTime SepaWriter::Now() const
{
    // A clock given in the inputs replaces system time; each call reads it anew, so the header's
    // three stamps are taken separately.
    return inputs_.clock ? inputs_.clock() : QDateTime::currentDateTime();
}

void SepaWriter::Notify(const SepaNotice &notice)
{
    // No box while the pays are read: it would keep every other workstation's save waiting.
    if (reading_)
        held_.push_back(notice);
    else if (inputs_.notify)
        inputs_.notify(notice);
}

void SepaWriter::Warn(const QStringList &lines)
{
    // The lines are joined with line breaks into one box under the window's caption.
    Notify(
        {SepaNotice::Kind::Warning, inputs_.windowCaption, lines.join(QLatin1Char('\n')), {}, {}});
}

void SepaWriter::ApplicationError(const QString &description, const QString &method, int line)
{
    // Records that an error box, not a data refusal, was shown; Main then reports Failed instead
    // of Refused.
    errorShown_ = true;
    const MessageBoxText box = ApplicationErrorBoxText(description, form_.className, method, line);
    Notify({SepaNotice::Kind::ApplicationError, box.title, box.text, {}, {}});
}

// Called inside a catch: a database error goes to the one decision of busy or fault, any other
// keeps the error box.
void SepaWriter::Fault(const std::exception &error, const QString &method, int line)
{
    if (dynamic_cast<const db::Error *>(&error))
        DatabaseFailure(method);
    else
        ApplicationError(ErrorDescription(error), method, line);
}

void SepaWriter::DatabaseFailure(const QString &method)
{
    // Must run while a catch is active, so that current_exception captures the database error for
    // ShowSepaNotice to rethrow; outside a catch it is null and no box appears.
    errorShown_ = true;
    Notify({SepaNotice::Kind::Failure,
            inputs_.windowCaption,
            {},
            form_.className + QLatin1Char('.') + method,
            std::current_exception()});
}

void SepaWriter::InitAll()
{
    // Resets only the per-employee sum and texts; the transfer count, the header texts and the
    // company fields keep their values.
    mPayAmnt = 0;
    mIban.clear();
    mAmntText.clear();
}

bool SepaWriter::FillRow1()
{
    // From the pay loop on, the statement numbers in the error box are offset by the form's shift.
    const int shift = form_.fillRow1Shift;
    int line = 100;
    try {
        line = 102;
        mCompanyName = FieldText(*mMrstCompanyBank, QStringLiteral("Company"));
        line = 104;
        // toolParams[0] is the pay date, [2] the period text and [3] the file serial. A missing or
        // invalid date throws, so it ends as an error box rather than a refusal.
        mPayDate = db::Value::fromVariant(inputs_.toolParams[0]).toDate();
        if (!mPayDate.isValid())
            throw AppError(AppError::kTypeMismatch,
                           QStringLiteral("Δεν δόθηκε ημερομηνία πληρωμής"));
        // ReqdExctnDt takes the pay date in ISO form, year-month-day.
        mExecDate = mPayDate.toString(QStringLiteral("yyyy-MM-dd"));
        line = 106;
        mPayText = db::Value::fromVariant(inputs_.toolParams[2]).toString();
        line = 108;
        mPayText = TextConverter::UpperNoAccents(mPayText);
        line = 110;
        // The serial is padded on the left with zeros to three characters, so 7 becomes 007 in
        // both the file name and the MsgId.
        mFileSerial = PadLeft(db::Value::fromVariant(inputs_.toolParams[3]).toString(), 3,
                              QStringLiteral("0"));
        line = 112;
        mSpecialCode = FieldText(*mMrstCompanyBank, QStringLiteral("SpecialCode"));
        line = 114;
        // The code names the file and opens the message id: letters and digits only, and no
        // longer than the id's 35 characters allow.
        if (!LettersAndDigits(mSpecialCode) || mSpecialCode.size() > form_.specialCodeMax) {
            Warn({MissingDataTitle(false), form_.w1SecondLine});
            return false;
        }
        if (form_.productCode) {
            line = 120;
            mBankStore = FieldText(*mMrstCompanyBank, QStringLiteral("BankStore"));
            line = 122;
            if (mBankStore.size() != 5 ||
                !LettersAndDigits(PadLeft(mBankStore, 5, QStringLiteral("0")))) {
                Warn({MissingDataTitle(),
                      QStringLiteral("Στα Στοιχεία Εταιρίας πρέπει να συμπληρώσετε τον ΚΧΠ"),
                      QStringLiteral("(ο Αριθμός αυτός θα πρέπει να είναι 5ψήφιος)")});
                return false;
            }
            line = 128;
            mBankStore = PadLeft(mBankStore, 5, QStringLiteral("0"));
        }

        // Every chosen row counts in the total; every run of one employee's pays is one
        // payment (two employees may share a tax number), the first row opening the first.
        line = 132 + shift;
        mMrst->MoveFirst();
        QString lastEmployee;
        bool first = true;
        while (!mMrst->Eof()) {
            line = 136 + shift;
            const db::Value amount = mMrst->Field(QStringLiteral("PayFinalAmnt"));
            line = 138 + shift;
            // At this point mPayAmnt holds the grand total of all rows; InitAll after the header
            // resets it before the per-employee sums start.
            mPayAmnt = ComputeDouble(db::Value(mPayAmnt), QStringLiteral("+"), amount, false);
            line = 140 + shift;
            const QString employee = FieldText(*mMrst, kPayEmployeeId);
            // Payments are counted by change of employee, so rows ordered A, A, B, A count three
            // payments, matching the three transfers the second pass writes.
            if (first || employee != lastEmployee) {
                lastEmployee = employee;
                ++mPayCount;
                first = false;
            }
            line = 146 + shift;
            mMrst->MoveNext();
        }
        line = 148 + shift;
        // Both CtrlSum elements come from this total, so they equal the sum of the transfer
        // amounts only when both passes read the same rows; Main's snapshot provides that.
        mCtrlSumText = CleanNumberText(db::Value(mPayAmnt));
        line = 150 + shift;
        mNbOfTxsText = QString::number(mPayCount);

        line = 152 + shift;
        mDebitAccount = FieldText(*mMrstCompanyBank, QStringLiteral("DebitAccount")).toUpper();
        line = 154 + shift;
        // Unlike the employees' IBANs, the debit account is only upper-cased, so blanks or dashes
        // in it fail the form check.
        if (!IsGreekIbanForm(mDebitAccount)) {
            Warn({MissingDataTitle(false),
                  QStringLiteral("Στα Στοιχεία Εταιρίας πρέπει να συμπληρώσετε τον 'Αριθμό "
                                 "Λογαριασμού Χρέωσης IBAN' που έχετε "),
                  QStringLiteral("(ο Κωδικός IBAN θα πρέπει να είναι 27ψήφιος)")});
            return false;
        }
        // The schema takes no empty name of the initiating party and no empty issuer.
        if (mCompanyName.trimmed().isEmpty()) {
            Warn({MissingDataTitle(false),
                  QStringLiteral("Στα Στοιχεία Εταιρίας πρέπει να συμπληρώσετε την Επωνυμία")});
            return false;
        }
        if (mPayText.isEmpty()) {
            Warn({MissingDataTitle(false),
                  QStringLiteral("Δεν δόθηκε η περιγραφή της περιόδου πληρωμής")});
            return false;
        }
        // The company name is first checked for characters XML cannot hold, then for being cut to
        // nothing at the 140 limit; a company message is shown in preference to one about the
        // period text.
        QString badCompany = filetools::ForbiddenXmlCharMessage(
            mCompanyName, QStringLiteral("Επωνυμία"), mCompanyName);
        if (badCompany.isEmpty())
            badCompany = filetools::CutToNothingMessage(mCompanyName, QStringLiteral("Επωνυμία"),
                                                        ElementText(mCompanyName), kMaxName);
        const QString badText = filetools::ForbiddenXmlCharMessage(
            QStringLiteral("Η περιγραφή της πληρωμής"), QStringLiteral("Περιγραφή"), mPayText);
        if (!badCompany.isEmpty() || !badText.isEmpty()) {
            Warn({MissingDataTitle(false), badCompany.isEmpty() ? badText : badCompany});
            return false;
        }
        line = 160 + shift;
        // Rewinds so that Main's second pass starts again from the first pay.
        mMrst->MoveFirst();
        return true;
    } catch (const std::exception &error) {
        Fault(error, QStringLiteral("FillRow1"), line);
        return false;
    }
}

bool SepaWriter::FillRow2(const filetools::KeptRow &row)
{
    int line = 100;
    try {
        line = 102;
        // The row is the employee's last one kept aside by Main, so the IBAN read is the one on
        // that row.
        mIban = FieldText(row, QStringLiteral("iban"));
        line = 104;
        mIban = CleanIban(mIban);
        line = 110;
        if (!IsGreekIbanForm(mIban)) {
            Warn({MissingDataTitle(),
                  QStringLiteral("Πρέπει για όλους τους Εργαζομένους να συμπληρώσετε τον Αριθμό "
                                 "Λογαριασμού IBAN της Τράπεζας."),
                  QStringLiteral("(ο αριθμός IBAN θα πρέπει να είναι 27ψήφιος)")});
            return false;
        }
        line = 116;
        // mPayAmnt here is the employee's sum, built by Main before AddRow calls this.
        mAmntText = CleanNumberText(db::Value(mPayAmnt));
        // A transfer carries a positive amount.
        if (!(mPayAmnt > 0)) {
            const QString name = FieldText(row, QStringLiteral("SurName")) + QLatin1Char(' ') +
                                 FieldText(row, QStringLiteral("Name"));
            Warn({MissingDataTitle(),
                  QStringLiteral("Ο Εργαζόμενος %1 έχει πληρωτέο ποσό %2.").arg(name, mAmntText),
                  QStringLiteral("(το ποσό της μεταφοράς θα πρέπει να είναι μεγαλύτερο από 0)")});
            return false;
        }
        return true;
    } catch (const std::exception &error) {
        Fault(error, QStringLiteral("FillRow2"), line);
        return false;
    }
}

bool SepaWriter::AddRow(const filetools::KeptRow &pays, QXmlStreamWriter &document)
{
    int line = 100;
    try {
        // Each refusal resets the sums, so the writer is left zeroed when Main returns.
        if (!FillRow2(pays)) {
            InitAll();
            return false;
        }
        line = 166;
        const QString surname = FieldText(pays, QStringLiteral("SurName"));
        const QString firstName = FieldText(pays, QStringLiteral("Name"));
        const QString name = surname + QLatin1Char(' ') + firstName;
        // A character XML cannot hold would spoil the whole file: the clerk mends the employee.
        for (const auto &[field, text] : {std::pair{QStringLiteral("Επώνυμο"), surname},
                                          std::pair{QStringLiteral("Όνομα"), firstName}}) {
            const QString bad = filetools::ForbiddenXmlCharMessage(name, field, text);
            if (!bad.isEmpty()) {
                Warn({MissingDataTitle(), bad});
                InitAll();
                return false;
            }
        }
        // The schema takes no empty name: one whose first letter with its accents is longer
        // than the limit is the clerk's to mend.
        const QString emptied = filetools::CutToNothingMessage(
            name, surname.trimmed().isEmpty() ? QStringLiteral("Όνομα") : QStringLiteral("Επώνυμο"),
            ElementText(name), kMaxName);
        if (!emptied.isEmpty()) {
            Warn({MissingDataTitle(), emptied});
            InitAll();
            return false;
        }

        SepaXml xml(document);
        xml.Open(QStringLiteral("CdtTrfTxInf"));
        xml.Open(QStringLiteral("PmtId"));
        xml.Leaf(QStringLiteral("EndToEndId"), kNotProvided);
        xml.Close();
        xml.Open(QStringLiteral("Amt"));
        // InstdAmt is written by hand because it needs the Ccy attribute, which Leaf cannot add;
        // the Close that follows ends it and adds the line break.
        document.writeStartElement(QStringLiteral("InstdAmt"));
        document.writeAttribute(QStringLiteral("Ccy"), QStringLiteral("EUR"));
        document.writeCharacters(mAmntText);
        xml.Close();
        xml.Close();
        xml.Agent(QStringLiteral("CdtrAgt"), form_.creditorAgentBic);
        xml.Open(QStringLiteral("Cdtr"));
        xml.Leaf(QStringLiteral("Nm"), ElementText(name, kMaxName));
        // Only forms that set creditorId give the creditor an Othr organisation id of NOTPROVIDED.
        if (form_.creditorId) {
            xml.Open(QStringLiteral("Id"));
            xml.Open(QStringLiteral("OrgId"));
            xml.Open(QStringLiteral("Othr"));
            xml.Leaf(QStringLiteral("Id"), kNotProvided);
            xml.Close();
            xml.Close();
            xml.Close();
        }
        xml.Close();
        xml.Account(QStringLiteral("CdtrAcct"), mIban);
        xml.Open(QStringLiteral("Purp"));
        // The purpose code SALA marks each transfer as a salary payment.
        xml.Leaf(QStringLiteral("Cd"), QStringLiteral("SALA"));
        xml.Close();
        xml.Close();
        return true;
    } catch (const std::exception &error) {
        Fault(error, QStringLiteral("AddRow"), line);
        return false;
    }
}

void SepaWriter::WriteHeader(QXmlStreamWriter &document)
{
    // Fourteen digits, from the year down to the second, with no separators.
    const QString stamp = QStringLiteral("yyyyMMddhhmmss");
    // The debit IBAN's last five characters end the Piraeus MsgId and follow the prefix in the
    // PmtInfId.
    const QString last5 = mDebitAccount.right(5);
    SepaXml xml(document);

    document.writeStartDocument(QStringLiteral("1.0"), form_.standalone);
    document.writeCharacters(kCrLf);
    document.writeStartElement(QStringLiteral("Document"));
    document.writeAttribute(QStringLiteral("xmlns:xsi"),
                            QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    if (form_.xsdNamespace)
        document.writeAttribute(QStringLiteral("xmlns:xsd"),
                                QStringLiteral("http://www.w3.org/2001/XMLSchema"));
    document.writeAttribute(QStringLiteral("xmlns"), kNamespace);
    document.writeCharacters(kCrLf);

    xml.Open(QStringLiteral("CstmrCdtTrfInitn"));
    xml.Open(QStringLiteral("GrpHdr"));
    // Alpha's MsgId is the stem of its file name, so the two match. Piraeus's is the prefix, the
    // current time and the IBAN's last five: 3 + 14 + 5 = 22 characters.
    if (form_.bank == SepaBank::Alpha)
        xml.Leaf(QStringLiteral("MsgId"), QStringLiteral("AMP") + mSpecialCode + mBankStore +
                                              mPayDate.toString(QStringLiteral("yyyyMMdd")) +
                                              mFileSerial);
    else
        xml.Leaf(QStringLiteral("MsgId"), form_.idPrefix + Now().toString(stamp) + last5);
    xml.Leaf(QStringLiteral("CreDtTm"), LocalTimestampIso(Now()));
    xml.Leaf(QStringLiteral("NbOfTxs"), mNbOfTxsText);
    xml.Leaf(QStringLiteral("CtrlSum"), mCtrlSumText);
    xml.Open(QStringLiteral("InitgPty"));
    xml.Leaf(QStringLiteral("Nm"), ElementText(mCompanyName, kMaxName));
    xml.Open(QStringLiteral("Id"));
    xml.Open(QStringLiteral("OrgId"));
    xml.Open(QStringLiteral("Othr"));
    // The special code serves as the organisation id of both the initiating party and the debtor.
    xml.Leaf(QStringLiteral("Id"), mSpecialCode);
    if (form_.initiatorIssuer)
        xml.Leaf(QStringLiteral("Issr"), QStringLiteral("Alpha"));
    xml.Close();
    xml.Close();
    xml.Close();
    xml.Close();
    xml.Close();

    xml.Open(QStringLiteral("PmtInf"));
    xml.Leaf(QStringLiteral("PmtInfId"), form_.idPrefix + last5 + Now().toString(stamp));
    xml.Leaf(QStringLiteral("PmtMtd"), QStringLiteral("TRF"));
    // With BtchBookg set, the payment block carries its own control sum, which repeats the group
    // header's.
    if (form_.batchBookingAndSum) {
        xml.Leaf(QStringLiteral("BtchBookg"), QStringLiteral("true"));
        xml.Leaf(QStringLiteral("CtrlSum"), mCtrlSumText);
    }
    xml.Open(QStringLiteral("PmtTpInf"));
    xml.Open(QStringLiteral("SvcLvl"));
    xml.Leaf(QStringLiteral("Cd"), QStringLiteral("SEPA"));
    xml.Close();
    if (form_.localInstrument) {
        xml.Open(QStringLiteral("LclInstrm"));
        xml.Leaf(QStringLiteral("Prtry"), QStringLiteral("SALA"));
        xml.Close();
    }
    xml.Close();
    xml.Leaf(QStringLiteral("ReqdExctnDt"), mExecDate);
    xml.Open(QStringLiteral("Dbtr"));
    if (form_.debtorAddress) {
        xml.Open(QStringLiteral("PstlAdr"));
        xml.Leaf(QStringLiteral("Ctry"), QStringLiteral("GR"));
        xml.Close();
    } else {
        xml.Leaf(QStringLiteral("Nm"), kNotProvided);
    }
    xml.Open(QStringLiteral("Id"));
    xml.Open(QStringLiteral("OrgId"));
    xml.Open(QStringLiteral("Othr"));
    xml.Leaf(QStringLiteral("Id"), mSpecialCode);
    // The period text doubles as the issuer of the debtor's id, cut to 20 characters.
    xml.Leaf(QStringLiteral("Issr"), ElementText(mPayText, 20));
    xml.Close();
    xml.Close();
    xml.Close();
    xml.Close();
    xml.Account(QStringLiteral("DbtrAcct"), mDebitAccount);
    // The debtor agent gets the same BIC as every creditor agent: the form's own bank.
    xml.Agent(QStringLiteral("DbtrAgt"), form_.creditorAgentBic);
    // "PmtInf" stays open for the transactions.
}

void SepaWriter::SaveFile(QIODevice &content, QString *path)
{
    // An empty folder means that neither the inputs nor ExportFolder gave one; Main leaves folder_
    // empty in that case.
    if (folder_.isEmpty())
        throw AppError(AppError::kInvalidArgument,
                       QStringLiteral("Ο φάκελος εξαγωγής αρχείων δεν μπορεί να δημιουργηθεί"));
    const QString &folder = folder_;

    const QString fileName = SepaFileName(form_, mSpecialCode, mBankStore, mPayDate, mFileSerial);
    const QString finalPath = QDir(folder).filePath(fileName);
    const auto failed = [&](const QString &reason) {
        return AppError(AppError::kInvalidArgument,
                        QStringLiteral("Το αρχείο %1 δεν γράφτηκε: %2").arg(finalPath, reason));
    };
    // A name that QFileInfo would split into a directory and a file is refused, so the write stays
    // inside the folder.
    if (QFileInfo(fileName).fileName() != fileName)
        throw failed(QStringLiteral("μη αποδεκτό όνομα"));

    QString error;
    // The path is handed back only after the whole content has been written.
    if (!files::WriteWholeFile(folder, fileName, content, &error))
        throw failed(error);
    *path = finalPath;
}

bool SepaWriter::MarkSent(const std::vector<std::int64_t> &payIds)
{
    if (!inputs_.database)
        throw AppError(AppError::kInvalidArgument, QStringLiteral("Δεν υπάρχει βάση δεδομένων"));
    // Commit comes only after every pay has been marked, so an exception from MarkPaysSent skips
    // it.
    db::Transaction transaction(*inputs_.database);
    filetools::MarkPaysSent(*inputs_.database, filetools::SentTo::Bank, payIds);
    transaction.Commit();
    // Returns true whenever it returns; every failure arrives as an exception.
    return true;
}

SepaOutcome SepaWriter::Main(db::Recordset &pays, db::Recordset &companyBank)
{
    SepaOutcome outcome;
    const bool lock = inputs_.lockRecords;
    mMrst = &pays;
    mMrstCompanyBank = &companyBank;
    const QString method = QStringLiteral("Main");
    int line = 100 + form_.mainShift;

    // The bank's own folder is made at the start; one that exists is fine.
    folder_ = inputs_.exportFolder.isEmpty() ? files::ExportFolder() : inputs_.exportFolder;
    if (!folder_.isEmpty() && !form_.subfolder.isEmpty()) {
        folder_ = QDir(folder_).filePath(form_.subfolder);
        QDir().mkpath(folder_);
    }

    // Both passes over the pays, and the caller's check of them, read one state of the file: the
    // header's count and sum are those of the transfers. The boxes of the checks wait for the
    // end of the reading.
    std::optional<db::ReadTransaction> snapshot;
    // The read transaction is opened only when no transaction is active; otherwise the reads run
    // inside the caller's open transaction.
    if (inputs_.database && inputs_.database->TransactionDepth() == 0)
        snapshot.emplace(*inputs_.database);
    reading_ = true;
    // Drains the recordset, drops the snapshot and replays the held boxes. It runs explicitly
    // before marking and again from the scope guard; the second run finds no snapshot and nothing
    // held.
    const auto endReading = [this, &snapshot] {
        filetools::ReadToEnd(*mMrst);
        snapshot.reset();
        reading_ = false;
        for (const SepaNotice &notice : std::exchange(held_, {}))
            Notify(notice);
    };
    const auto readingEnds = qScopeGuard(endReading);

    // A selection emptied since the clerk chose it makes no file of no transfers.
    if (mMrst->Eof()) {
        Warn({NoBankPaysText(), QStringLiteral("Το αρχείο δεν δημιουργήθηκε.")});
        return outcome;
    }
    // A false from the caller's check ends the run with the outcome as it was first built.
    if (inputs_.checkPays && !inputs_.checkPays())
        return outcome;
    if (!FillRow1()) {
        // Refused means data the clerk must mend; Failed means an error box was shown.
        outcome.kind = errorShown_ ? SepaOutcome::Kind::Failed : SepaOutcome::Kind::Refused;
        return outcome;
    }

    // The transfers go to a scratch file, not to memory, until the file is whole.
    files::ScratchFile scratch(QStringLiteral("sepa-XXXXXX.xml"));
    if (!scratch.open()) {
        ApplicationError(scratch.errorString(), method, line);
        outcome.kind = SepaOutcome::Kind::Failed;
        return outcome;
    }
    QTemporaryFile &content = scratch.file();
    QXmlStreamWriter document(&content);
    std::vector<std::int64_t> payIds;
    bool allAdded = true;
    try {
        WriteHeader(document);
        // Clears FillRow1's grand total so that the loop below sums each employee separately.
        InitAll();

        // The pays are read forward once: an employee's transfer is written on meeting the
        // next employee, from the employee's last row kept aside.
        filetools::KeptRow last;
        line = kLineCurrentTax + form_.mainShift;
        // Starting from the first row's employee makes that row add to the sum instead of emitting
        // an empty transfer.
        QString currentEmployee = FieldText(*mMrst, kPayEmployeeId);
        while (!mMrst->Eof()) {
            line = kLineRowTax + form_.mainShift;
            const QString employee = FieldText(*mMrst, kPayEmployeeId);
            if (employee != currentEmployee) {
                currentEmployee = employee;
                line = kLineAddRowOnChange + form_.mainShift;
                // The row that changed the employee is not consumed: continue comes back to it,
                // now matching, to start the new sum. For rows A 100, A 50, B 70, A's 150 is
                // written here and B's 70 after the loop.
                allAdded = AddRow(last, document);
                InitAll();
                if (!allAdded)
                    break;
                continue; // the row opens the next employee's sum
            }
            line = kLinePayId + form_.mainShift;
            // Pay ids are gathered only when the pays are to be locked.
            if (lock)
                payIds.push_back(mMrst->Field(QStringLiteral("PayId")).toInt());
            line = kLineSum + form_.mainShift;
            mPayAmnt = ComputeDouble(db::Value(mPayAmnt), QStringLiteral("+"),
                                     mMrst->Field(QStringLiteral("PayFinalAmnt")), false);
            // The kept copy lets AddRow use the employee's last row after the cursor has moved on.
            last.Keep(*mMrst);
            mMrst->MoveNext();
        }
        // When the loop ends normally, the final employee still needs a transfer.
        if (allAdded) {
            line = kLineLastAddRow + form_.mainShift;
            allAdded = AddRow(last, document);
        }
        if (!allAdded) {
            InitAll();
            outcome.kind = errorShown_ ? SepaOutcome::Kind::Failed : SepaOutcome::Kind::Refused;
            return outcome;
        }

        document.writeEndElement(); // PmtInf
        document.writeCharacters(kCrLf);
        document.writeEndElement(); // CstmrCdtTrfInitn
        document.writeCharacters(kCrLf);
        document.writeEndElement(); // Document
        content.write("\r\n");      // the writer would end the file with a bare LF
        line = kLineSave + form_.mainShift;
        QString malformed;
        // The whole scratch file is parsed before it may reach the folder; a stream error or
        // malformed XML becomes an application error.
        if (document.hasError() || !filetools::WellFormedXml(content, &malformed))
            throw AppError(
                AppError::kInvalidArgument,
                QStringLiteral("Το αρχείο δεν γράφτηκε: ") +
                    (malformed.isEmpty() ? QStringLiteral("σφάλμα εγγραφής XML") : malformed));
        SaveFile(content, &outcome.path);
        outcome.kind = SepaOutcome::Kind::Written;
    } catch (const std::exception &error) {
        // The first failure ends the run: no file, nothing marked, no success.
        Fault(error, method, line);
        InitAll();
        outcome.kind = SepaOutcome::Kind::Failed;
        return outcome;
    }

    // Reading ends before marking, so the snapshot is gone before the write transaction and the
    // held boxes are shown first.
    endReading();
    // Marking runs only when locking was chosen and at least one pay id was gathered;
    // beforeMarking lets the caller act just before it.
    if (lock && !payIds.empty()) {
        line = kLineLock + form_.mainShift;
        if (inputs_.beforeMarking)
            inputs_.beforeMarking();
        try {
            outcome.marked = MarkSent(payIds);
        } catch (const std::exception &error) {
            // Nothing is marked and the file stays; the clerk is told, not told of a success.
            // Another workstation's hold is told as busy; a fault keeps the file's own words.
            if (const auto *dbError = dynamic_cast<const db::Error *>(&error);
                dbError && dbError->kind() == db::Error::Kind::Busy)
                DatabaseFailure(method);
            else
                ApplicationError(filetools::ProtectionFailedText() + ErrorDescription(error),
                                 method, line);
            InitAll();
            return outcome;
        }
    }
    // The success box bypasses Notify because reading has already ended; it goes under the program
    // title and names the saved path.
    if (inputs_.notify)
        inputs_.notify({SepaNotice::Kind::Success,
                        inputs_.programTitle,
                        QStringLiteral("Η διαδικασία δημιουργίας του αρχείου ολοκληρώθηκε "
                                       "επιτυχώς.\nΤο αρχείο βρίσκεται στην παρακάτω διαδρομή "
                                       "δίσκου\n\n") +
                            outcome.path,
                        {},
                        {}});
    InitAll();
    return outcome;
}

} // namespace bank
