#pragma once

#include "files/common/kept_row.h"
#include "files/common/notice_sink.h"
#include "files/common/pay_marks.h"
#include "platform/db/database.h"
#include "platform/files/line_file.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

// The payroll text files of the banks: one line per employee (the pays of one employee summed),
// with the header and trailer lines each bank asks for, written whole or not at all.
namespace bank {

// The field of a pay row that names its employee: every writer pays each employee apart (one
// line, one transfer), even when two employees share a tax number.
inline const QString kPayEmployeeId = QStringLiteral("PayMasterId");

// What the bank tool hands a writer besides the two recordsets.
struct BankWriterInputs {
    db::Database *database = nullptr;    // the lock and the counters
    std::array<QVariant, 11> toolParams; // 0 pay date, 1 next working day, 2 remark, 3 serial
    bool lockRecords = false;   // "Να γίνει Προστασία των εγγραφών"
    QString exportFolder;       // "": the export folder of the settings
    QString windowCaption;      // title of every box
    std::int64_t companyId = 0; // the current company
    QDate workDate;
    files::NoticeSink *notices = nullptr;
    files::Clock clock; // empty: the system clock
    // Called before each pay row; false stops the run.
    std::function<bool(int done, int total)> progress;
    filetools::BeforeMarking beforeMarking;
    // The caller's own check, made first in the writer's read of the pays, before anything is
    // written; false stops the run with no file and nothing marked, the caller saying why.
    std::function<bool()> checkPays;
};

struct BankWriteOutcome {
    // Refused: a check said why; Stopped: the clerk stopped it; Failed: an error was shown.
    enum class Kind { Written, Refused, Stopped, Failed };
    Kind kind = Kind::Refused;
    QString path;
    bool marked = false;
};

// `count` times `fill`: the padding of the fixed-width lines.
QString Blanks(int count, char fill = ' ');
// `text`, or blanks as wide as it should be when it is empty (a date not given).
QString TextOrBlanks(const QString &text, int width);
// An account as the banks take it: digits only, of the given length.
bool IsAccount(const QString &account, int length);
// An account as typed, without "-" and blanks.
QString WithoutDashesAndBlanks(QString text);

// The first line of every check box of the writers; some banks' boxes write "αρχείου".
QString MissingDataTitle(bool capitalFile = true);
// The amounts of the text files: thousands grouped, two decimals.
QString CentsFormat();
// The question that offers to copy a finished file to a disk.
QString CopyToDiskQuestion();
// "Η διαδικασία δημιουργίας του αρχείου ολοκληρώθηκε επιτυχώς." and where the file is.
QString CompletionText(const QString &folder, const QString &fileName);

// The way every bank text writer works: the header lines, then one line per run of pays of one
// employee with their sum, then the trailer lines; the file appears only whole. A builder
// that fails shows its message and the run leaves no file and marks nothing.
class BankTextWriter {
public:
    virtual ~BankTextWriter();
    BankTextWriter(const BankTextWriter &) = delete;
    BankTextWriter &operator=(const BankTextWriter &) = delete;

    // Clears the running sum and the fields of the employee line being built.
    virtual void InitAll();

protected:
    explicit BankTextWriter(BankWriterInputs inputs);

    // Writes the file `fileName` in the export folder (or its `subfolder`).
    BankWriteOutcome Run(db::Recordset &pays, db::Recordset &companyBank, const QString &subfolder,
                         const QString &fileName);

    virtual bool WriteHeaders() = 0;
    // The pays' row is the employee's last; mPayAmnt holds the employee's sum.
    virtual bool WriteEmployee() = 0;
    virtual bool WriteTrailers() { return true; }
    // After the file is in place: the lock, the counters, the messages. False: undone.
    virtual bool Complete(BankWriteOutcome &outcome) = 0;

    // The employee count (runs of one employee's pays) and the total of all pays, the pays'
    // row back on the first (a selection read forward is read again).
    void CountTotals();

    // Shows a check's message: the first line, what is missing and the length wanted.
    bool Refuse(const QString &what, const QString &length = {},
                const QString &first = MissingDataTitle());
    void Warn(const QString &text);
    // A database error that ended the run, told through the notices' one decision of busy or
    // fault.
    void TellFailure(const std::exception_ptr &failure, const QString &location);
    void Information(const QString &text);
    // Writes one line (of `length` when given); a refused line is reported and gives false.
    bool Write(const QString &line, int length = -1);
    // Writes fields separated by TABs, the last followed by one when `trailingTab`.
    bool WriteFields(const QStringList &fields, bool trailingTab);

    // The lock of the summed pays and a counter of the company, in one transaction; on failure
    // the file goes and the error is shown. `counter` < 0: no counter.
    bool MarkAndCount(BankWriteOutcome &outcome, const QString &counterColumn, int counter,
                      bool lock = true);

    // The completion message with `question`; on Yes the file is copied under `targetName` to
    // a folder the clerk picks (a removable medium is proposed), asking again while it fails.
    void OfferCopy(const QString &path, const QString &question, const QString &targetName);

    QString PaysText(const QString &field) const;
    QString BankText(const QString &field) const;
    QDate PayDate() const;
    QString Remark() const;
    // Now by the inputs' clock (the system's when none).
    QDateTime Now() const;
    QString Folder() const { return folder_; }
    QString FileName() const { return fileName_; }

    BankWriterInputs inputs_;
    db::Recordset *mMrst = nullptr;
    db::Recordset *mMrstCompanyBank = nullptr;
    double mPayAmnt = 0;
    double mTotalAmnt = 0;
    int mEmployeeCount = 0;
    int mLineCount = 0;
    std::vector<std::int64_t> mPayIds;

private:
    // No pay found in the read, or the caller's check refused: nothing is to be written.
    bool PaysRefused();
    bool Groups(bool &stopped);

    // The employee's last row, which the employee builder reads while onLastRow_.
    filetools::KeptRow lastRow_;
    bool onLastRow_ = false;
    int rowCount_ = 0;
    // The checks' messages of the reading, shown once it is over.
    bool reading_ = false;
    QStringList heldWarnings_;
    files::AnsiLineFile file_;
    QString folder_;
    QString fileName_;
};

} // namespace bank
