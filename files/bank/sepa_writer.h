#pragma once

#include "files/common/kept_row.h"
#include "files/common/pay_marks.h"
#include "platform/db/database.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

class QIODevice;
class QXmlStreamWriter;

// The payroll credit-transfer files (ISO 20022 pain.001.001.03) of the banks that take them: one
// transfer per employee from the pays chosen in the bank tool, and on request the pays marked
// sent to the bank.
namespace bank {

enum class SepaBank { Alpha, Piraeus };

// Where the two banks' files differ; everything else is common.
struct SepaForm {
    SepaBank bank;
    QString className;        // names the writer in the error boxes
    QString idPrefix;         // "AMP" / "PIR": payment-information id (Piraeus: message id too)
    QString creditorAgentBic; // the receiving bank, also the debtor's agent
    QString subfolder;        // below the export folder; "" for the folder itself
    bool standalone;          // of the XML declaration
    bool xsdNamespace;        // "xmlns:xsd" on the root
    bool initiatorIssuer;     // "Issr" "Alpha" in the initiating party
    bool batchBookingAndSum;  // "BtchBookg" and "CtrlSum" in the payment information
    bool localInstrument;     // "LclInstrm" / "Prtry" "SALA"
    bool debtorAddress;       // "PstlAdr" / "Ctry" "GR" in place of "Nm" "NOTPROVIDED"
    bool creditorId;          // "Id" chain "NOTPROVIDED" under "Cdtr"
    bool productCode;         // CompanyBank.BankStore, five characters
    int specialCodeMax;       // longest customer code that keeps the message id within 35
    QString w1SecondLine;
    int fillRow1Shift; // FillRow1's numbering after the customer-code test
    int mainShift;     // Main's numbering of its last steps
    int addRowFailedLine;
};

const SepaForm &FormOf(SepaBank bank);

// One box for the bank window to show: a warning titled with its caption, the error box of a
// failed statement ("Σφάλμα Εφαρμογής", warning icon), the plain success box, or a database
// error for the window side to tell as busy or as a fault.
struct SepaNotice {
    enum class Kind { Warning, ApplicationError, Success, Failure };
    Kind kind = Kind::Warning;
    QString title;
    QString text;               // lines joined by "\n"
    QString location;           // Failure: where the work stopped
    std::exception_ptr failure; // Failure: the database error
};

using SepaNotify = std::function<void(const SepaNotice &)>;

// What the bank window hands a writer besides the two recordsets.
struct SepaRunInputs {
    db::Database *database = nullptr;    // where the lock marks the pays
    std::array<QVariant, 11> toolParams; // slot 0 pay date, 2 description, 3 file serial
    bool lockRecords = false; // "Να γίνει Προστασία των εγγραφών"
    QString exportFolder;     // "" : the export folder of the settings
    QString windowCaption;    // title of the warning boxes
    QString programTitle = QStringLiteral("TarvinoPro"); // title of the success box
    std::function<QDateTime()> clock;                    // empty: the local system clock
    SepaNotify notify;
    filetools::BeforeMarking beforeMarking;
    // The caller's own check, made first in the writer's read of the pays, before anything is
    // written; false stops the run with no file and nothing marked, the caller saying why.
    std::function<bool()> checkPays;
};

struct SepaOutcome {
    // Refused: a check said why in a warning; Failed: an error box said what went wrong.
    enum class Kind { Written, Refused, Failed };
    Kind kind = Kind::Refused;
    QString path;        // Written: the file
    bool marked = false; // the chosen pays were marked sent to the bank (Written, locked)
};

// One run of one bank's file. `pays`: the chosen pay rows, one employee's rows consecutive, with
// PayMasterId, PayId, PayFinalAmnt, iban, SurName and Name; `companyBank`: the company's row of
// CompanyBank for the bank with Companies.Company. A writer serves one call of Main.
//
// The file appears under its final name only whole; a run that any check or error stops writes
// nothing, leaves an earlier file as it was and marks nothing. When the marking of a written
// file fails, no pay is marked, the file stays, and the error box says so in place of the success
// message.
class SepaWriter {
public:
    SepaWriter(SepaBank bank, SepaRunInputs inputs);
    ~SepaWriter();
    SepaWriter(const SepaWriter &) = delete;
    SepaWriter &operator=(const SepaWriter &) = delete;

    SepaOutcome Main(db::Recordset &pays, db::Recordset &companyBank);
    void InitAll();

private:
    bool FillRow1();
    bool FillRow2(const filetools::KeptRow &row);
    bool AddRow(const filetools::KeptRow &pays, QXmlStreamWriter &document);

    void WriteHeader(QXmlStreamWriter &document);
    void SaveFile(QIODevice &content, QString *path);
    bool MarkSent(const std::vector<std::int64_t> &payIds);
    QDateTime Now() const;
    void Notify(const SepaNotice &notice);
    void Warn(const QStringList &lines);
    void ApplicationError(const QString &description, const QString &method, int line);
    void Fault(const std::exception &error, const QString &method, int line);
    void DatabaseFailure(const QString &method);

    const SepaForm &form_;
    SepaRunInputs inputs_;
    QString folder_;
    bool errorShown_ = false;
    // The boxes of the reading, shown once it is over.
    bool reading_ = false;
    std::vector<SepaNotice> held_;
    db::Recordset *mMrst = nullptr;
    db::Recordset *mMrstCompanyBank = nullptr;

    double mPayAmnt = 0;
    int mPayCount = 0;
    QDate mPayDate;
    QString mExecDate;
    QString mPayText;
    QString mFileSerial;
    QString mSpecialCode;
    QString mBankStore;
    QString mCompanyName;
    QString mCtrlSumText;
    QString mNbOfTxsText;
    QString mDebitAccount;
    QString mIban;
    QString mAmntText;
};

// The writers by the names the bank tool knows them.
class cls_BankAlphaSEPA : public SepaWriter {
public:
    explicit cls_BankAlphaSEPA(SepaRunInputs inputs)
        : SepaWriter(SepaBank::Alpha, std::move(inputs))
    {
    }
};

class cls_BankPireosSEPA : public SepaWriter {
public:
    explicit cls_BankPireosSEPA(SepaRunInputs inputs)
        : SepaWriter(SepaBank::Piraeus, std::move(inputs))
    {
    }
};

// An employee's IBAN as the file carries it: without "-" and blanks, in capitals.
QString CleanIban(const QString &typed);
// Two letters, two digits and 23 letters or digits (capitals).
bool IsGreekIbanForm(const QString &iban);

// The file name of a run (the message id of Alpha Bank followed by its ending).
QString SepaFileName(const SepaForm &form, const QString &specialCode, const QString &bankStore,
                     const QDate &payDate, const QString &fileSerial);

} // namespace bank
