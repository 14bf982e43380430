/*
 * Writes a bank's text file from a forward-read pays selection, and lets the clerk copy it to a
 * removable medium. Run opens the file and, inside one read transaction, calls PaysRefused,
 * WriteHeaders, Groups and WriteTrailers. It then commits or abandons the file and calls Complete.
 * Groups gathers one employee's pays at a time and calls WriteEmployee on the kept last row.
 * Warnings raised while the selection is being read are held until it has been read to the end.
 * MarkAndCount marks the pays sent and stores the file's serial in one transaction, and deletes
 * the file if either fails.
 */
#include "files/bank/bank_text_writer.h"

#include "common/app_error.h"
#include "common/money.h"
#include "files/bank/bank_selection.h"
#include "files/common/pay_marks.h"
#include "platform/db/error.h"
#include "platform/files/files.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <optional>
#include <utility>

namespace bank {

namespace {

const QString kNoTaxNo = QStringLiteral(
    "Πρέπει για όλους τους Εργαζομένους να συμπληρώσετε τον Αριθμό Φορολογικού Μητρώου.");

} // namespace

// The capital letter depends on the caller's wording of the title.
QString MissingDataTitle(bool capitalFile)
{
    return QStringLiteral("Προσοχή! Παρουσιάστηκαν ελλειπή στοιχεία κατά της δημιουργία του ") +
           (capitalFile ? QStringLiteral("Αρχείου") : QStringLiteral("αρχείου"));
}

QString CentsFormat()
{
    return QStringLiteral("#,###,##0.00");
}

QString CopyToDiskQuestion()
{
    return QStringLiteral("Θέλετε να ξεκινήσει η διαδικασία εγγραφής στη δισκέτα;");
}

QString Blanks(int count, char fill)
{
    return QString(count, QLatin1Char(fill));
}

QString TextOrBlanks(const QString &text, int width)
{
    // An empty text is replaced by `width` fill characters. A non-empty text is returned as is,
    // neither padded nor cut.
    return text.isEmpty() ? Blanks(width) : text;
}

// Requires exactly `length` characters, all digits. "12-34" with length 5 is refused, so callers
// strip separators first with WithoutDashesAndBlanks.
bool IsAccount(const QString &account, int length)
{
    if (account.size() != length)
        return false;
    for (const QChar c : account)
        if (!c.isDigit())
            return false;
    return true;
}

QString WithoutDashesAndBlanks(QString text)
{
    text.remove(QLatin1Char('-'));
    text.remove(QLatin1Char(' '));
    return text;
}

QString CompletionText(const QString &folder, const QString &fileName)
{
    // The folder is shown with native separators and one trailing separator before the file name.
    QString shown = QDir::toNativeSeparators(folder);
    if (!shown.endsWith(QDir::separator()))
        shown += QDir::separator();
    return QStringLiteral("Η διαδικασία δημιουργίας του αρχείου ολοκληρώθηκε επιτυχώς.\r\n"
                          "Το αρχείο βρίσκεται στο φάκελο: ") +
           shown + QStringLiteral(" με όνομα: ") + fileName;
}

BankTextWriter::BankTextWriter(BankWriterInputs inputs) : inputs_(std::move(inputs)) {}

BankTextWriter::~BankTextWriter() = default;

void BankTextWriter::InitAll()
{
    mPayAmnt = 0;
}

QString BankTextWriter::PaysText(const QString &field) const
{
    // Inside WriteEmployee the current row already belongs to the next employee, so the kept copy
    // of the last row is read instead. A null field gives "".
    const db::Value value = onLastRow_ ? lastRow_.Field(field) : mMrst->Field(field);
    return value.isNull() ? QString() : value.toString();
}

QString BankTextWriter::BankText(const QString &field) const
{
    const db::Value value = mMrstCompanyBank->Field(field);
    return value.isNull() ? QString() : value.toString();
}

QDate BankTextWriter::PayDate() const
{
    // Slot 0 of the tool parameters holds the pay date, and slot 2 holds the remark.
    return inputs_.toolParams[0].toDate();
}

QDateTime BankTextWriter::Now() const
{
    return inputs_.clock ? inputs_.clock() : QDateTime::currentDateTime();
}

QString BankTextWriter::Remark() const
{
    return inputs_.toolParams[2].toString();
}

void BankTextWriter::Warn(const QString &text)
{
    // No box while the pays are read: it would keep every other workstation's save waiting.
    if (reading_) {
        heldWarnings_ << text;
        return;
    }
    if (inputs_.notices)
        inputs_.notices->Warning(inputs_.windowCaption, text);
}

// Rethrowing is the way to recover the std::exception that the notices sink needs from an
// exception_ptr.
void BankTextWriter::TellFailure(const std::exception_ptr &failure, const QString &location)
{
    if (!inputs_.notices)
        return;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        inputs_.notices->Failure(inputs_.windowCaption, location, error);
    }
}

void BankTextWriter::Information(const QString &text)
{
    if (inputs_.notices)
        inputs_.notices->Info(inputs_.windowCaption, text);
}

// Always returns false, so a step can end with `return Refuse(...)`. The message is built as the
// first text, then `what`, then `length` when one is given.
bool BankTextWriter::Refuse(const QString &what, const QString &length, const QString &first)
{
    QString text = first + QStringLiteral("\r\n") + what;
    if (!length.isEmpty())
        text += QStringLiteral("\r\n") + length;
    Warn(text);
    return false;
}

// A line refused by the file's length check is reported and turns into false, so the calling chain
// stops and Run abandons the file.
bool BankTextWriter::Write(const QString &line, int length)
{
    try {
        file_.WriteLine(line, length);
    } catch (const files::LineRefused &refused) {
        Warn(refused.text() + QStringLiteral("\r\n\r\nΤο αρχείο δεν δημιουργήθηκε."));
        return false;
    }
    return true;
}

bool BankTextWriter::WriteFields(const QStringList &fields, bool trailingTab)
{
    try {
        file_.WriteTabbedLine(fields, trailingTab);
    } catch (const files::LineRefused &refused) {
        Warn(refused.text() + QStringLiteral("\r\n\r\nΤο αρχείο δεν δημιουργήθηκε."));
        return false;
    }
    return true;
}

// Counts employees by changes of id between consecutive rows. For example, ids 7, 7, 9 give 2
// employees and 3 rows. It rewinds afterwards, so Groups starts at the first row.
void BankTextWriter::CountTotals()
{
    mEmployeeCount = 0;
    mTotalAmnt = 0;
    rowCount_ = 0;
    QString current;
    for (mMrst->MoveFirst(); !mMrst->Eof(); mMrst->MoveNext()) {
        ++rowCount_;
        const QString employee = PaysText(kPayEmployeeId);
        if (mEmployeeCount == 0 || employee != current)
            ++mEmployeeCount;
        current = employee;
        mTotalAmnt = ComputeDouble(db::Value(mTotalAmnt), QStringLiteral("+"),
                                   mMrst->Field(QStringLiteral("PayFinalAmnt")));
    }
    mMrst->MoveFirst();
}

bool BankTextWriter::PaysRefused()
{
    if (mMrst->Eof()) {
        Warn(NoBankPaysText() + QStringLiteral("\r\n\r\nΤο αρχείο δεν δημιουργήθηκε."));
        return true;
    }
    // Only the caller's own check is left, and a false result refuses the file without any message
    // here.
    return inputs_.checkPays && !inputs_.checkPays();
}

bool BankTextWriter::Groups(bool &stopped)
{
    // Rows counted by a totals pass; 0 when none was made (the progress then shows no end).
    const int total = rowCount_;
    int done = 0;
    mMrst->MoveFirst();
    if (mMrst->Eof())
        return true;
    // The first row's employee is taken as current, so no line is written before that employee's
    // pays have been gathered.
    QString current = PaysText(kPayEmployeeId);
    // The pays are read forward once: an employee's line is written on meeting the next
    // employee, from the employee's last row kept aside.
    const auto writeEmployee = [this] {
        onLastRow_ = true;
        const bool written = WriteEmployee();
        onLastRow_ = false;
        return written;
    };
    while (!mMrst->Eof()) {
        if (inputs_.progress && !inputs_.progress(done, total)) {
            stopped = true;
            return false;
        }
        // Every employee of a bank file carries a tax number.
        if (PaysText(QStringLiteral("TaxNo")).trimmed().isEmpty())
            return Refuse(kNoTaxNo);
        // One line per employee: two employees may share a tax number, never an account.
        const QString employee = PaysText(kPayEmployeeId);
        // `continue` without MoveNext is deliberate: the new employee's first row is read again on
        // the next pass and gathered as that employee's row.
        if (employee != current) {
            current = employee;
            if (!writeEmployee())
                return false;
            // InitAll resets only the amount. mPayIds keeps growing across employees, so
            // MarkAndCount marks every pay of the file.
            InitAll();
            continue;
        }
        mPayIds.push_back(mMrst->Field(QStringLiteral("PayId")).toInt());
        mPayAmnt = ComputeDouble(db::Value(mPayAmnt), QStringLiteral("+"),
                                 mMrst->Field(QStringLiteral("PayFinalAmnt")));
        lastRow_.Keep(*mMrst);
        mMrst->MoveNext();
        ++done;
    }
    // The last employee has no following employee to trigger the write, so it is written after the
    // loop.
    if (!writeEmployee())
        return false;
    InitAll();
    // Reports full progress using the rows actually done, which also covers the case where no
    // totals pass set a total.
    if (inputs_.progress)
        inputs_.progress(done, done);
    return true;
}

BankWriteOutcome BankTextWriter::Run(db::Recordset &pays, db::Recordset &companyBank,
                                     const QString &subfolder, const QString &fileName)
{
    BankWriteOutcome outcome;
    mMrst = &pays;
    mMrstCompanyBank = &companyBank;
    mPayIds.clear();
    mLineCount = 0;
    rowCount_ = 0;
    InitAll();
    // The boxes of the run wait for the end of the reading: a selection read forward holds the
    // file, and another workstation's save would wait for the clerk.
    reading_ = true;
    // Reads the rest of the selection so it no longer holds the file, then shows the held warnings
    // in their order.
    const auto endReading = [&] {
        filetools::ReadToEnd(pays);
        reading_ = false;
        for (const QString &text : std::exchange(heldWarnings_, {}))
            Warn(text);
    };

    // An explicit export folder wins; otherwise the program's export folder is used.
    folder_ = inputs_.exportFolder.isEmpty() ? files::ExportFolder() : inputs_.exportFolder;
    if (folder_.isEmpty()) {
        Warn(files::ExportFolderUnavailableText());
        endReading();
        outcome.kind = BankWriteOutcome::Kind::Failed;
        return outcome;
    }
    if (!subfolder.isEmpty()) {
        folder_ = QDir(folder_).filePath(subfolder);
        QDir().mkpath(folder_); // one that exists is fine; the opening decides
    }
    fileName_ = fileName;
    if (!file_.Open(folder_, fileName_)) {
        Warn(file_.error());
        endReading();
        outcome.kind = BankWriteOutcome::Kind::Failed;
        return outcome;
    }

    bool stopped = false;
    bool written = false;
    std::exception_ptr failure;
    try {
        // Every pass over the pays, and the caller's check of them, reads one state of the
        // file: the header's totals are those of the lines.
        std::optional<db::ReadTransaction> snapshot;
        // A snapshot is opened only when no transaction is already open on the database. Under the
        // caller's transaction, that transaction provides the single state instead.
        if (inputs_.database && inputs_.database->TransactionDepth() == 0)
            snapshot.emplace(*inputs_.database);
        // The && chain stops at the first step that fails. Only Groups can set `stopped`, which
        // turns the outcome into Stopped rather than Failed.
        written = !PaysRefused() && WriteHeaders() && Groups(stopped) && WriteTrailers();
    } catch (const AppError &error) {
        Warn(error.description() + QStringLiteral("\r\n\r\nΤο αρχείο δεν δημιουργήθηκε."));
        outcome.kind = BankWriteOutcome::Kind::Failed;
    } catch (const db::Error &) {
        failure = std::current_exception();
        outcome.kind = BankWriteOutcome::Kind::Failed;
    }
    endReading();
    if (failure)
        TellFailure(failure, QStringLiteral("BankTextWriter.Write"));
    // A refused, stopped or failed run abandons the file, so no partial file is left behind.
    if (!written) {
        file_.Abandon();
        InitAll();
        if (stopped)
            outcome.kind = BankWriteOutcome::Kind::Stopped;
        return outcome;
    }
    if (!file_.Commit()) {
        Warn(file_.error());
        outcome.kind = BankWriteOutcome::Kind::Failed;
        return outcome;
    }
    outcome.kind = BankWriteOutcome::Kind::Written;
    outcome.path = file_.finalPath();
    Complete(outcome);
    InitAll();
    return outcome;
}

bool BankTextWriter::MarkAndCount(BankWriteOutcome &outcome, const QString &counterColumn,
                                  int counter, bool lock)
{
    // Pays are marked only when the caller asks, locking is enabled and some pay was gathered.
    // beforeMarking runs only in that case.
    const bool mark = lock && inputs_.lockRecords && !mPayIds.empty();
    if (mark && inputs_.beforeMarking)
        inputs_.beforeMarking();
    try {
        if (!inputs_.database)
            throw AppError(AppError::kInvalidArgument,
                           QStringLiteral("Δεν υπάρχει βάση δεδομένων"));
        db::Transaction transaction(*inputs_.database);
        if (mark)
            filetools::MarkPaysSent(*inputs_.database, filetools::SentTo::Bank, mPayIds);
        // A negative counter leaves the company's serial as it is. Otherwise the serial is stored
        // in the same transaction as the marks, so both are kept or neither is.
        if (counter >= 0)
            inputs_.database->Execute(QStringLiteral("UPDATE Companies SET ") + counterColumn +
                                          QStringLiteral("=? WHERE Id=?"),
                                      {counter, static_cast<long long>(inputs_.companyId)});
        transaction.Commit();
    } catch (const std::exception &error) {
        // A file whose pays are not marked, or whose serial is not kept, must not be sent.
        files::RemoveFile(outcome.path);
        outcome.kind = BankWriteOutcome::Kind::Failed;
        outcome.path.clear();
        // Another workstation's hold is told as busy; a fault keeps the file's own words.
        if (const auto *dbError = dynamic_cast<const db::Error *>(&error);
            dbError && dbError->kind() == db::Error::Kind::Busy) {
            TellFailure(std::current_exception(), QStringLiteral("BankTextWriter.MarkAndCount"));
            return false;
        }
        const AppError *app = dynamic_cast<const AppError *>(&error);
        Warn((counter >= 0 ? QStringLiteral("Το αρχείο δεν δημιουργήθηκε: η προστασία των "
                                            "εγγραφών και ο αύξων αριθμός του αρχείου δεν "
                                            "αποθηκεύτηκαν.\r\n\r\n")
                           : QStringLiteral("Το αρχείο δεν δημιουργήθηκε: η προστασία των "
                                            "εγγραφών δεν αποθηκεύτηκε.\r\n\r\n")) +
             (app ? app->description() : QString::fromUtf8(error.what())));
        return false;
    }
    // `marked` records whether the pays were actually marked, not merely whether locking was
    // requested.
    outcome.marked = mark;
    return true;
}

namespace {

// The folder first offered for a copy: the first removable medium mounted, else the home folder.
QString ProposedMedium()
{
    // The first removable volume in the mounted list is offered. With none, the home folder is
    // offered.
    for (const files::Volume &volume : files::MountedVolumes())
        if (volume.kind == files::VolumeKind::Removable)
            return volume.path;
    return QDir::homePath();
}

} // namespace

void BankTextWriter::OfferCopy(const QString &path, const QString &question,
                               const QString &targetName)
{
    if (!inputs_.notices)
        return;
    files::NoticeSink &notices = *inputs_.notices;
    // The completion text comes first. Declining the copy, or the lack of a notices sink, ends
    // here with the file left in the export folder.
    if (!notices.Question(
            inputs_.windowCaption,
            CompletionText(folder_, fileName_) + QStringLiteral("\r\n\r\n") + question, false))
        return;
    for (;;) {
        const std::optional<QString> folder = notices.ChooseFolder(
            inputs_.windowCaption, ProposedMedium(), QStringLiteral("bankCopyFolder"));
        if (!folder)
            return;
        const QString chosen = *folder;
        const QString target = QDir(chosen).filePath(targetName);
        // A target that is not a folder counts as a failed copy, so the clerk is asked whether to
        // retry.
        bool copied = QFileInfo(chosen).isDir();
        if (copied) {
            // QFile::copy does not overwrite an existing file, so an older copy on the medium is
            // removed first.
            QFile::remove(target);
            copied = QFile::copy(path, target);
        }
        if (copied) {
            notices.Info(inputs_.windowCaption,
                         QStringLiteral("H αντιγραφή του αρχείου ολοκληρώθηκε επιτυχώς!"));
            return;
        }
        // The loop runs until a copy succeeds, the folder choice is cancelled or the clerk
        // declines a retry.
        if (!notices.Question(inputs_.windowCaption,
                              QStringLiteral("H αντιγραφή του αρχείου δεν ολοκληρώθηκε! Θέλετε "
                                             "να ξαναπροσπαθήσετε;"),
                              true))
            return;
    }
}

} // namespace bank
