#pragma once

#include "mail/email_texts.h"
#include "mail/smtp_settings.h"
#include "platform/db/database.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace shell {
class MessageService;
}

// The payslip e-mail run: one PDF payslip per pay row of the report's selection, mailed to the
// row's employee.
namespace mail {

// What the e-mail panel holds; read at every mail, so changes during a run reach later mails.
class MailForm {
public:
    virtual ~MailForm() = default;
    virtual QString Subject() const = 0;
    virtual QString NoteText() const = 0;
    virtual bool AttachReport() const = 0;
    virtual QString FurtherFile() const = 0;
    virtual QString Status() const = 0;
    virtual void SetStatus(const QString &text) = 0;
};

// The state of one e-mail session, shared by the panel and the run.
struct EmailRunState {
    SmtpSettings settings;
    std::unique_ptr<SmtpClient> client;
    bool MailReady = false;
    int EmailSentCount = 0;
    int EmailFailedCount = 0;
    EmptyAddressTally emptyAddresses;
    QString PdfFileName;
    // The last run handled every row of its selection.
    bool runComplete = false;
};

// Writes the payslip of the selection's current row as a PDF at `path`; true when it did.
using PayslipPdfProducer = std::function<bool(const db::Recordset &row, const QString &path)>;

struct EmailServices {
    db::Database &database;
    shell::MessageService &messages;
    MailForm &form;
    EmailRunState &state;
    QString logFolder;
    // Waits `ms` milliseconds with the window responsive.
    std::function<void(int ms)> pause;
    // True once the user asked the run to stop after the current mail.
    std::function<bool()> stopRequested;
};

// A waiting that keeps the window responsive and ends early when `stop` turns true.
void ResponsivePause(int ms, const std::function<bool()> &stop);

// The mail of one employee with the printed payslip and the further file; the PDF is deleted
// afterwards. Blank addresses are tallied; refused mails and malformed addresses are logged and
// counted as failures.
void SendTeacherEmail(EmailServices &services, std::int64_t employeeId);

// The end-of-run summary into the status text.
void ShowEmailFailures(EmailServices &services);

// The report provider that mails payslips (report 710).
class cls_RptTeachers_Email {
public:
    cls_RptTeachers_Email(EmailServices services, PayslipPdfProducer producer);

    // pAction 3 prints and mails every row of pSql; any other action only stores the printer.
    // The selection must give "TeachersMaster.Id", "SurName" and "RegNo".
    void Main(int pScriptCode, const QString &pScriptTitle, const QString &pSql, int pAction,
              const QString &pPDFCreatorPrinterName, const db::Params &params = {});

    // The cache name under which the report's printer is stored.
    static QString CacheName(int scriptCode);

private:
    void RptTerminate();

    EmailServices services_;
    PayslipPdfProducer producer_;
};

} // namespace mail
