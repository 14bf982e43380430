/*
 * Runs the payslip e-mail session. Main walks the report's selection, has the producer write each
 * row's PDF at state.PdfFileName, and hands the row's employee id to SendTeacherEmail, which
 * builds one mail, sends it through the session's SMTP client and deletes the printed file. The
 * shared EmailRunState carries the client, settings, counters and empty-address tally from mail to
 * mail, and ShowEmailFailures turns them into the status text at the end. Mails go out only when
 * MailReady has been set beforehand; each return path of Main ends in RptTerminate, which
 * disconnects the client.
 */
#include "mail/email_run.h"

#include <QCursor>

#include "platform/pdf/pdf_folder.h"
#include "platform/report/setups.h"
#include "platform/settings/settings.h"
#include "shell/context/wait_cursor.h"
#include "shell/messages/message_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace mail {
namespace {

QString TextOf(const db::Value &value)
{
    return value.isNull() ? QString() : value.toString();
}

// The payslip file as the printer left it: the name itself, else the name with ".pdf".
QString PrintedFile(const QString &pdfFileName)
{
    // When neither file exists the ".pdf" name is returned, e.g. "C:\tmp\pay" gives
    // "C:\tmp\pay.pdf".
    return QFile::exists(pdfFileName) ? pdfFileName : pdfFileName + QStringLiteral(".pdf");
}

void DeletePrinted(const QString &pdfFileName)
{
    // A blank name is skipped, so nothing is removed when no PDF path is set.
    if (!pdfFileName.trimmed().isEmpty())
        QFile::remove(PrintedFile(pdfFileName));
}

// The same file WriteLog appends to (logFolder, kFailureLogName plus ".log"), in native separators
// for the summary text.
QString LogPath(const EmailServices &services)
{
    return QDir::toNativeSeparators(
        QDir(services.logFolder)
            .filePath(QString::fromLatin1(kFailureLogName) + QStringLiteral(".log")));
}

// One log line with the names, the recipients and the reason; the failure is counted even when the
// log write fails.
void SendFailed(EmailServices &services, const QString &displayNames, const QString &recipients,
                const QString &failure)
{
    WriteLog(services.logFolder,
             QStringLiteral("Αποτυχία Αποστολής email: %1 %2\r\n%3")
                 .arg(displayNames, recipients, failure),
             QString::fromLatin1(kFailureLogName));
    ++services.state.EmailFailedCount;
}

} // namespace

// Runs a local event loop until the single-shot timer fires after ms, or until the 100 ms poll
// finds stop true, so a stop is noticed within about 100 ms; with an empty stop the full time is
// waited, and ms <= 0 returns at once without processing events.
void ResponsivePause(int ms, const std::function<bool()> &stop)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (stop && stop())
            loop.quit();
    });
    end.start(ms);
    poll.start(100);
    loop.exec();
}

void SendTeacherEmail(EmailServices &services, std::int64_t employeeId)
{
    EmailRunState &state = services.state;
    // With no ready session or id 0 nothing is sent and the printed PDF is left in place; the next
    // row's run removes the file at PdfFileName before producing.
    if (!state.MailReady || employeeId == 0)
        return;
    QCoreApplication::processEvents();
    db::Recordset employee = services.database.Query(
        QStringLiteral("SELECT RegNo, SurName, Name, Email FROM TeachersMaster WHERE Id = ?"),
        {employeeId});
    // An employee that is not found leaves all four fields empty, so the blank address is tallied
    // and no mail is sent.
    const QString email = employee.Eof() ? QString() : TextOf(employee["Email"]);
    const QString surname = employee.Eof() ? QString() : TextOf(employee["SurName"]);
    const QString name = employee.Eof() ? QString() : TextOf(employee["Name"]);
    const QString regNo = employee.Eof() ? QString() : TextOf(employee["RegNo"]);

    MailMessage message;
    QStringList addresses;
    const QString displayName = surname + QLatin1Char(' ') + name;
    if (!TallyEmptyAddress(state.emptyAddresses, email, QStringLiteral("email"))) {
        for (const QString &part : email.split(QLatin1Char(';'))) {
            const QString address = part.trimmed();
            if (!address.isEmpty() || !part.isEmpty())
                addresses << address;
        }
        if (addresses.size() > 1 && addresses.last().isEmpty())
            addresses.removeLast();
        for (const QString &address : addresses)
            message.to.push_back({address, message.to.empty() ? displayName : QString()});
    }

    if (services.form.AttachReport() && !state.PdfFileName.trimmed().isEmpty())
        message.attachments.push_back(PrintedFile(state.PdfFileName));
    const QString further = services.form.FurtherFile();
    if (!further.trimmed().isEmpty())
        message.attachments.push_back(further);

    // A mail is counted as soon as it has an address, before it is checked or sent, so
    // EmailSentCount includes the failures and the summary reads failed/sent.
    if (!message.to.empty()) {
        ++state.EmailSentCount;
        const QString recipients = addresses.join(QLatin1Char(';'));
        services.form.SetStatus(
            QStringLiteral("Αποστολή email: %1 - %2 %3\n\n\n%4;\n\nΠαρακαλώ Περιμένετε...")
                .arg(state.EmailSentCount)
                .arg(surname, regNo, recipients));
        QCoreApplication::processEvents();
        bool plain = true;
        for (const MailAddress &to : message.to)
            plain = plain && IsPlainAddress(to.address);
        // One malformed address fails the whole mail without contacting the server.
        if (!plain) {
            SendFailed(services, displayName, recipients,
                       QStringLiteral("Μη έγκυρη διεύθυνση email: %1").arg(email));
        } else {
            message.from = {state.settings.from, state.settings.fromDisplayName};
            if (state.settings.sendCopies && !state.settings.bcc.trimmed().isEmpty())
                message.bcc.push_back(state.settings.bcc.trimmed());
            message.subject = services.form.Subject();
            message.text = services.form.NoteText();
            // A refused mail is logged with the client's own error text.
            if (!state.client->Send(message))
                SendFailed(services, displayName, recipients, state.client->LastError());
        }
    }
    // The printed PDF goes whether the mail was sent, failed or had no address.
    DeletePrinted(state.PdfFileName);
}

void ShowEmailFailures(EmailServices &services)
{
    const EmailRunState &state = services.state;
    services.form.SetStatus(EmailFailuresText(state.EmailFailedCount, state.EmailSentCount,
                                              state.emptyAddresses, LogPath(services)));
}

cls_RptTeachers_Email::cls_RptTeachers_Email(EmailServices services, PayslipPdfProducer producer)
    : services_(std::move(services)), producer_(std::move(producer))
{
}

QString cls_RptTeachers_Email::CacheName(int scriptCode)
{
    // Script code 710 gives "rTFEmail710".
    return QStringLiteral("rTFEmail%1").arg(scriptCode);
}

void cls_RptTeachers_Email::Main(int pScriptCode, const QString &pScriptTitle, const QString &pSql,
                                 int pAction, const QString &pPDFCreatorPrinterName,
                                 const db::Params &params)
{
    EmailRunState &state = services_.state;
    state.runComplete = false;
    // A non-empty printer name is stored for every action, before the action is checked.
    if (!pPDFCreatorPrinterName.isEmpty())
        settings::SetValue(settings::Scope::User, report::PrinterNameKey(CacheName(pScriptCode)),
                           pPDFCreatorPrinterName);
    if (pAction != 3) {
        RptTerminate();
        return;
    }
    // Optional so the hourglass can be dropped before the message box; otherwise it lasts until
    // Main returns.
    std::optional<shell::WaitCursor> hourglass(std::in_place);
    db::Recordset rows = services_.database.Query(pSql, params);
    if (rows.Eof()) {
        hourglass.reset();
        services_.messages.Info(
            pScriptTitle,
            QStringLiteral("Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! Παρακαλώ "
                           "διορθώστε..."));
        RptTerminate();
        return;
    }
    // Read once per run; the pause follows every row, a failed one and the last one included.
    const int delay = SendDelayInMills();
    QString failureLine;
    // The loop ends at the first row whose PDF could not be produced; the stop request is checked
    // before each row, so the current mail always finishes.
    while (!rows.Eof() && failureLine.isEmpty()) {
        if (services_.stopRequested && services_.stopRequested())
            break;
        // Clears any older file at this path so it is not taken for this row's payslip.
        QFile::remove(state.PdfFileName);
        bool produced = false;
        try {
            produced = producer_(rows, state.PdfFileName);
        } catch (const std::exception &) {
            produced = false;
        }
        if (produced && pdf::PdfWritten(state.PdfFileName)) {
            SendTeacherEmail(services_, rows["TeachersMaster.Id"].toInt());
        } else {
            DeletePrinted(state.PdfFileName);
            failureLine = QStringLiteral("Αποτυχία Παραγωγής Αρχείου Εκτύπωσης: ") +
                          TextOf(rows["surname"]) + QLatin1Char(' ') + TextOf(rows["RegNo"]);
            services_.form.SetStatus(services_.form.Status() + failureLine);
        }
        if (services_.pause)
            services_.pause(delay);
        rows.MoveNext();
    }
    // Success is told only after every row was mailed; what was not reached is counted.
    const int notReached = rows.Eof() ? 0 : rows.RecordCount() - rows.Position();
    // Refused or malformed mails do not clear runComplete; only stopping early or a failed PDF
    // does.
    state.runComplete = rows.Eof() && failureLine.isEmpty();
    ShowEmailFailures(services_);
    QStringList notes;
    if (!failureLine.isEmpty())
        notes << failureLine;
    if (notReached > 0)
        notes << QStringLiteral("Η αποστολή σταμάτησε: %1 από τις %2 εγγραφές δεν "
                                "διεκπεραιώθηκαν.")
                     .arg(notReached)
                     .arg(rows.RecordCount());
    // ShowEmailFailures replaced the status, including the failure line added during the loop, so
    // the notes are put back above the summary, separated by a blank line.
    if (!notes.isEmpty()) {
        const QString summary = services_.form.Status();
        services_.form.SetStatus(
            notes.join(QStringLiteral("\r\n")) +
            (summary.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + summary));
    }
    RptTerminate();
}

void cls_RptTeachers_Email::RptTerminate()
{
    // Only a ready session with a client is disconnected.
    if (services_.state.MailReady && services_.state.client)
        services_.state.client->Disconnect();
}

} // namespace mail
