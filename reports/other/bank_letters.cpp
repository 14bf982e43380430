/*
 * Builds the one-page covering letter that goes with a bank payment file, in two layouts that
 * share one data pass. BankLetterBase::CacheNextPage reads the sender data through the layout's
 * PrintSenderBlock, then walks every selected pay row to sum the transfer and count beneficiaries,
 * and only then calls PrintPage, so both figures are final before any line is laid out. Each
 * layout turns a row key such as "D4" into its column names and appends text rows through
 * AppendTexts. RunBankLetter chooses the layout from the bank tool's bank code and puts the pay
 * date into filter slot 0.
 */
#include "reports/other/bank_letters.h"

#include "common/amount_words.h"
#include "common/money.h"
#include "common/values.h"
#include "platform/report/report_host.h"
#include "reports/other/provider_frame.h"
#include "shell/context/working_context.h"

namespace reports {

namespace {

// Shared by both layouts: it is handed to FramedProvider in the constructor and used again in each
// CacheName, so the two letters differ only by their report code.
const QString kBankPrefix = QStringLiteral("rTBankD");

// A sender text: "0" stands for a missing company name (and, on the first letter, a missing
// address or tax number), as the letters always printed it.
QString SenderText(const db::Value &value, bool zeroWhenNull)
{
    // With zeroWhenNull a null field prints as "0"; otherwise it prints as an empty string. A
    // non-null value is formatted by FieldText.
    if (value.isNull())
        return zeroWhenNull ? QStringLiteral("0") : QString();
    return FieldText(value);
}

} // namespace

QDate BankValueDate(const QDate &creditDate)
{
    // An invalid credit date gives an invalid value date, so callers must check before formatting
    // it.
    if (!creditDate.isValid())
        return {};
    // A Friday moves 3 days and a Saturday 2, both landing on the next Monday; every other day,
    // Sunday included, moves 1 day, so Sunday also lands on Monday.
    switch (creditDate.dayOfWeek()) {
    case Qt::Friday:
        return creditDate.addDays(3);
    case Qt::Saturday:
        return creditDate.addDays(2);
    default:
        return creditDate.addDays(1);
    }
}

BankLetterBase::BankLetterBase(shell::WorkingContext &context, report::ReportHost &host,
                               QString dataDir)
    : FramedProvider(context, host, std::move(dataDir), kBankPrefix, 6)
{
}

void BankLetterBase::ResetRun()
{
    // Clears both figures so that a second run of the same provider does not add to the previous
    // run's totals.
    TransferTotal = 0;
    BeneficiaryCount = 0;
}

void BankLetterBase::CacheNextPage()
{
    // A stop request returns before anything is printed, and end of data is not set either.
    if (mEngine->StopRequested())
        return;
    // The sender is read first, so PrintPage can use the company fields that PrintSenderBlock
    // filled in.
    PrintSenderBlock();
    BeginPage();
    // All pays of one employee are consecutive rows: each run of one tax number is one payment.
    QString lastTaxNo;
    // The loop consumes the whole recordset in one call, so the letter always has exactly one
    // page, and SetEndOfData below is given true once the rows are exhausted.
    for (; !mRst->Eof(); mRst->MoveNext()) {
        // The running total is summed through ComputeDouble on db::Value operands. This lets it
        // take the amount field exactly as the recordset returns it.
        TransferTotal = ComputeDouble(db::Value(TransferTotal), QStringLiteral("+"),
                                      mRst->Field(QStringLiteral("PayFinalAmnt")));
        const db::Value taxNo = mRst->Field(QStringLiteral("TaxNo"));
        // Only a change of tax number counts a new beneficiary. Rows with a null tax number still
        // add to the total but are never counted. Tax numbers A, A, B, null, B give a count of 2.
        if (!taxNo.isNull() && taxNo.toString() != lastTaxNo) {
            ++BeneficiaryCount;
            lastTaxNo = taxNo.toString();
        }
    }
    PrintPage();
    mEngine->SetEndOfData(mRst->Eof());
}

void BankLetterBase::Blank(int count)
{
    // Each blank is an empty row of key "D0" in column "wF0"; the layouts use it as vertical
    // spacing.
    for (int i = 0; i < count; ++i)
        AppendTexts(QStringLiteral("D0"), {QStringLiteral("wF0")}, {QString()});
}

// --- The covering note ------------------------------------------------------------------------

cls_RptTeachersBankDisk::cls_RptTeachersBankDisk(shell::WorkingContext &context,
                                                 report::ReportHost &host, QString dataDir)
    : BankLetterBase(context, host, std::move(dataDir))
{
}

QString cls_RptTeachersBankDisk::CacheName()
{
    // Gives the cache name of the 515 letter under the shared prefix, so it can be found without
    // creating a provider.
    return ProviderCacheName(kBankPrefix, kBankLetterCode);
}

void cls_RptTeachersBankDisk::PrintSenderBlock()
{
    db::Recordset company = context_.AppDatabase.Query(
        QStringLiteral("SELECT * FROM Companies WHERE Id = ?"), {context_.CurrentCompanyId});
    // When there is no company row, the sender fields keep whatever they already held, which is
    // empty on a fresh provider.
    if (company.Eof())
        return;
    // All three sender fields of this letter print "0" when null.
    companyName_ = SenderText(company.Field(QStringLiteral("Company")), true);
    companyAddress_ = SenderText(company.Field(QStringLiteral("Address")), true);
    companyTaxNo_ = SenderText(company.Field(QStringLiteral("TaxNo")), true);
}

void cls_RptTeachersBankDisk::Line(const QString &key, const QString &text)
{
    // Key "D2" goes to the second of its columns, "wF2_2", leaving "wF2_1" empty. "D1" and "D3"
    // map to "wF1" and "wF3", and any other key falls through to "wF4".
    if (key == QLatin1String("D2")) {
        AppendTexts(key, {QStringLiteral("wF2_2")}, {text});
        return;
    }
    const QString column = key == QLatin1String("D1")   ? QStringLiteral("wF1")
                           : key == QLatin1String("D3") ? QStringLiteral("wF3")
                                                        : QStringLiteral("wF4");
    AppendTexts(key, {column}, {text});
}

void cls_RptTeachersBankDisk::PrintPage()
{
    const QString d1 = QStringLiteral("D1");
    const QString d2 = QStringLiteral("D2");
    const QString d4 = QStringLiteral("D4");
    Blank(6);
    Line(QStringLiteral("D3"), QStringLiteral("ΠΑΡΑΡΤΗΜΑ Α΄"));
    Blank(1);
    Line(d2, companyName_);
    Line(d2, QStringLiteral("Α.Φ.Μ.: ") + companyTaxNo_);
    Line(d2, companyAddress_);
    Blank(1);
    Line(d2, QStringLiteral("Ημερομηνία, ") + DateText(db::Value(host_.Today())));
    Blank(1);
    Line(d1, QStringLiteral("ΠΡΟΣ"));
    // Filter slot 4 carries the bank code. Only codes 1 and 2 print a bank name line; any other
    // code leaves the addressee with just the heading and the department line.
    if (FilterIs(mFilterArray, 4, 1))
        Line(d1, QStringLiteral("ΓΕΝΙΚΗ ΤΡΑΠΕΖΑ ΤΗΣ ΕΛΛΑΔΟΣ ΑΕ"));
    else if (FilterIs(mFilterArray, 4, 2))
        Line(d1, QStringLiteral("EFG Eurobank Ergasias"));
    Line(d1, QStringLiteral("ΔΙΕΥΘΥΝΣΗ ΠΛΗΡΟΦΟΡΙΚΗΣ"));
    Blank(1);
    Line(d4, QStringLiteral("ΚΟΙΝ: (Κατάστημα τήρησης λογαριασμού Φορέα ή κατάθεσης επιταγής)"));
    Blank(3);
    Line(d4, QStringLiteral("ΘΕΜΑ: (Μισθοδοσία) ή (Μέρισμα) ή (Συντάξεις) "
                            "............................"));
    Line(d4, QStringLiteral(".       (μήνα) ή (15ημέρου) ή (τριμήνου) "
                            "............................"));
    Blank(1);
    Line(d4,
         QStringLiteral(".       Σας διαβιβάζουμε μαγνητικό με την (μισθοδοσία) ή (μέρισμα) ή "
                        "(συντάξεις).....................(περίοδος)..........................."));
    Blank(1);
    Line(d1, QStringLiteral("ΣΤΟΙΧΕΙΑ ΠΑΓΙΑΣ ΕΝΤΟΛΗΣ"));
    // Slot 0 is the credit date that RunBankLetter set from BankPayDate. It may be null, and then
    // DateText formats the null value.
    const db::Value credit = mFilterArray[0];
    Line(d1, QStringLiteral("Ημερομηνία Πίστωσης: ") + DateText(credit));
    // The value date line appears only for bank code 1. When the credit date is not a date,
    // DateValue gives no value and the label prints with nothing after it.
    if (FilterIs(mFilterArray, 4, 1)) {
        const std::optional<QDate> date = DateValue(credit);
        Line(d1, QStringLiteral("Valeur Πίστωσης: ") +
                     (date ? DateText(db::Value(BankValueDate(*date))) : QString()));
    }
    // Both figures were completed by CacheNextPage before this call.
    Line(d1, QStringLiteral("Πλήθος εγγραφών: ") + QString::number(BeneficiaryCount));
    Line(d1, QStringLiteral("Συνολικό ποσό: ") + AmountText(db::Value(TransferTotal)));
    Blank(1);
    Line(d4, QStringLiteral(".       Η (κατάθεση της επιταγής) ή (ανάληψη από το λογαριασμό μας) "
                            "έγινε την ....../....../.........."));
    Blank(1);
    Line(d4, QStringLiteral("       Παρακαλούμε για την πίστωση των λογαριασμών."));
    Blank(4);
    Line(d2, QStringLiteral("(Υπογραφές)"));
}

// --- The payment order of Alpha Bank ----------------------------------------------------------

cls_RptTeachersBankDskA::cls_RptTeachersBankDskA(shell::WorkingContext &context,
                                                 report::ReportHost &host, QString dataDir)
    : BankLetterBase(context, host, std::move(dataDir))
{
}

QString cls_RptTeachersBankDskA::CacheName()
{
    // Gives the cache name of the 600 letter under the same prefix as the 515 letter.
    return ProviderCacheName(kBankPrefix, kAlphaBankLetterCode);
}

void cls_RptTeachersBankDskA::PrintSenderBlock()
{
    db::Database &database = context_.AppDatabase;
    {
        // The company recordset lives only inside this block, so it is released before the bank
        // row is queried.
        db::Recordset company = database.Query(
            QStringLiteral("SELECT * FROM Companies WHERE Id = ?"), {context_.CurrentCompanyId});
        if (!company.Eof()) {
            companyName_ = SenderText(company.Field(QStringLiteral("Company")), true);
            // Only the company name prints "0" when null; address, phone and responsible person
            // stay empty so their labels print alone.
            companyAddress_ = SenderText(company.Field(QStringLiteral("Address")), false);
            companyPhone_ = SenderText(company.Field(QStringLiteral("Phone0")), false);
            responsible_ = SenderText(company.Field(QStringLiteral("Responsible")), false);
        }
    }
    // The bank row is looked up by the current company and the bank tool's bank code. When no row
    // matches, the special code, branch and debit account keep their earlier values.
    db::Recordset bank = database.Query(
        QStringLiteral("SELECT * FROM CompanyBank WHERE CompanyId = ? AND BankCode = ?"),
        {context_.CurrentCompanyId, context_.BankToolBankCode});
    if (bank.Eof())
        return;
    specialCode_ = SenderText(bank.Field(QStringLiteral("SpecialCode")), false);
    bankStore_ = SenderText(bank.Field(QStringLiteral("BankStore")), false);
    debitAccount_ = SenderText(bank.Field(QStringLiteral("DebitAccount")), false);
}

void cls_RptTeachersBankDskA::Line(const QString &key, const QString &text)
{
    // The column name is derived from the key: "D8" becomes "wF8" and "D3" becomes "wF3".
    AppendTexts(key, {QStringLiteral("wF") + key.mid(1)}, {text});
}

void cls_RptTeachersBankDskA::Pair(const QString &key, const QString &left, const QString &right)
{
    // A two-column row: "D5" gives columns "wF5_1" and "wF5_2", with left and right in that order.
    const QString column = QStringLiteral("wF") + key.mid(1);
    AppendTexts(key, {column + QStringLiteral("_1"), column + QStringLiteral("_2")}, {left, right});
}

void cls_RptTeachersBankDskA::PrintPage()
{
    const QString d4 = QStringLiteral("D4");
    const QString d5 = QStringLiteral("D5");
    const QString d6 = QStringLiteral("D6");
    const QString d8 = QStringLiteral("D8");
    Blank(3);
    Pair(QStringLiteral("D2"), QStringLiteral("ΑΠΟ:"), companyName_);
    Pair(QStringLiteral("D2"), QStringLiteral("ΔΙΕΥΘΥΝΣΗ:"), companyAddress_);
    Pair(QStringLiteral("D2"), QStringLiteral("ΤΗΛ:"), companyPhone_);
    Pair(QStringLiteral("D2"), QStringLiteral("ΥΠΕΥΘΥΝΟΣ ΕΤΑΙΡΙΑΣ:"), responsible_);
    Blank(2);
    Pair(d5, QStringLiteral("ΠΡΟΣ:"), QStringLiteral("ALPHA BANK"));
    Pair(d5, QString(), QStringLiteral("ΔΙΕΥΘΥΝΣΗ ΛΕΙΤΟΥΡΓΙΚΗΣ ΥΠΟΣΤΗΡΙΞΕΩΣ"));
    Pair(d5, QString(),
         QStringLiteral("ΤΜΗΜΑ INPUT - OUTPOUT CONTROL (τηλ. 210-3404901, 210-3404905)"));
    Pair(d5, QString(), QStringLiteral("ΛΕΩΦ. ΑΘΗΝΩΝ 103, 10447 ΑΘΗΝΑΙ"));
    Pair(d5, QString(), QStringLiteral("Fax: 210-3404925, 210-3404910"));
    Blank(2);
    // A label and its trimmed value; an empty value leaves the label alone.
    Line(d8,
         QStringLiteral("ΘΕΜΑ: ΕΝΤΟΛΗ ΚΑΤΑΒΟΛΗΣ ΠΛΗΡΩΜΩΝ ΤΗΣ ΕΤΑΙΡΙΑΣ: ") + companyName_.trimmed());
    Line(d8, QStringLiteral("ΜΕ ΗΜΕΡΟΜΗΝΙΑ: ......../......../................"));
    Line(d8, QStringLiteral("ΑΡ. ΕΝΤΟΛΗΣ: ..................................."));
    Line(d8, QStringLiteral("ΑΡ. CPAYID: ") + specialCode_.trimmed());
    Line(d8, QStringLiteral("ΑΡ. ΚΧΠ: ") + bankStore_.trimmed());
    Blank(1);
    Line(d4, QStringLiteral("Σύμφωνα με την από ......../......../................ Σύμβαση "
                            "Καταβολής Πληρωμών, παρακαλούμε να χρεώσετε το λογαριασμό μας "
                            "Καταθέσεων:"));
    // The debit account is not trimmed, unlike the codes above, so it is printed inside the
    // brackets exactly as stored.
    Line(QStringLiteral("D3"), QStringLiteral("[ ") + debitAccount_ + QStringLiteral(" ]"));
    Line(d4, QStringLiteral("με το ποσό των Ευρώ (αριθμητικά): [ ") +
                 AmountText(db::Value(TransferTotal)) + QStringLiteral(" ]"));
    // The same total is given a second time in Greek words, so both forms come from one value.
    Line(d4, QStringLiteral("(ολογράφως): [ ") + AmountInWordsGreek(db::Value(TransferTotal)) +
                 QStringLiteral(" ]"));
    Line(d4, QStringLiteral("προκειμένου να πιστώσετε τους δικαιούχους που περιέχονται στα "
                            "μαγνητικά μέσα που συνοδεύουν την εντολή, την "
                            "[_____________/__________]"));
    Line(d4, QStringLiteral("Συνημμένα υποβάλλεται σχετική κατάσταση."));
    Blank(4);
    Pair(d6, QStringLiteral("Παρελήφθη την ............................."),
         QStringLiteral("ΕΠΙΒΕΒΑΙΩΣΗ ΕΝΤΟΛΗΣ"));
    Blank(4);
    Pair(d6, QStringLiteral("ALPHA BANK"),
         QStringLiteral("ΗΜΕΡΟΜΗΝΙΑ .............................."));
    Blank(2);
    Pair(d6, QStringLiteral("(Εξουσιοδοτημένες υπογραφές)"), QString());
}

RunOutcome RunBankLetter(shell::WorkingContext &context, report::ReportHost &host,
                         const QString &dataDir, int pAction, bool silentPrint)
{
    // The bank tool's parameters give every filter slot. Slot 0 is then replaced, and an invalid
    // pay date makes it null rather than an invalid date.
    ReportFilters filters = FiltersOfVariants(context.ToolParams);
    filters[0] = context.BankPayDate.isValid() ? db::Value(context.BankPayDate) : db::Value();
    const QString title = QStringLiteral("Συνοδευτικό Έντυπο Τραπέζης");
    const RowSelection selection{context.BankToolSql, {}};
    // Only bank code 5 gets the Alpha Bank order; every other code, including codes not named in
    // the 515 letter, gets the covering note.
    if (context.BankToolBankCode == kAlphaBankCode) {
        // The provider lives on the stack for the length of Main, and its outcome is returned
        // directly.
        cls_RptTeachersBankDskA provider(context, host, dataDir);
        return provider.Main(kAlphaBankLetterCode, title, selection, pAction, filters, silentPrint);
    }
    cls_RptTeachersBankDisk provider(context, host, dataDir);
    return provider.Main(kBankLetterCode, title, selection, pAction, filters, silentPrint);
}

} // namespace reports
