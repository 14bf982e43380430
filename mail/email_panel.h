#pragma once

#include "mail/email_run.h"

#include <QGroupBox>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pdf {
class PrivateFolder;
}

namespace mail {

// What the report window lends the panel.
struct EmailPanelHooks {
    // The title of the opened report: it names the payslip PDF.
    std::function<QString()> reportTitle;
    // Shows (true) or hides (false) the window's own filter panel and buttons.
    std::function<void(bool showMain)> showMainFilters;
    // The window's dispatch of the opened report with the printer action and the PDF printer,
    // which runs RunEmail below for the payslip reports.
    std::function<void(const QString &pdfPrinterName)> runReport;
};

// "Ρυθμίσεις αποστολής email": the e-mail panel of the report window. The user writes the subject
// and the text, chooses the attachments and starts the sending; the status text follows the run.
class sspOtherFiltersEmail : public QGroupBox, public MailForm {
    Q_OBJECT
public:
    sspOtherFiltersEmail(db::Database &database, shell::MessageService &messages,
                         EmailPanelHooks hooks, QWidget *parent = nullptr);
    ~sspOtherFiltersEmail() override;

    // The panel a report window hosts, if any.
    static sspOtherFiltersEmail *Of(QWidget *window);

public slots:
    // The e-mail button of the window: opens the panel with a new private PDF folder.
    void cmdEmail_Click();
    void cmdContinueOtherFiltersEmail_Click();
    void cmdCancelOtherFiltersEmail_Click();
    void cmdAttachFileName_Click();

public:
    // The payslip run of the report that the window dispatches while the panel sends.
    void RunEmail(int scriptCode, const QString &title, const QString &sql, int action,
                  const QString &pdfPrinterName, PayslipPdfProducer producer,
                  const db::Params &params = {});

    bool Running() const { return running_; }
    const EmailRunState &State() const { return state_; }

    // For tests: the pause between mails and the folder of the failure log.
    void SetPause(std::function<void(int ms)> pause) { pause_ = std::move(pause); }
    void SetLogFolder(const QString &folder) { logFolder_ = folder; }

    // MailForm
    QString Subject() const override;
    QString NoteText() const override;
    bool AttachReport() const override;
    QString FurtherFile() const override;
    QString Status() const override;
    void SetStatus(const QString &text) override;

protected:
    // The host window does not close while a run is in progress: the run stops after the
    // current mail instead.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void InitEmailParameters();
    // The password of a server that asks for a login, from the keyring or asked for; false when
    // none was given.
    bool GivePassword();
    SmtpServer WithPassword(const QString &password) const;
    void ClosePanel();
    QString Caption() const;

    db::Database &database_;
    shell::MessageService &messages_;
    EmailPanelHooks hooks_;
    EmailRunState state_;
    std::unique_ptr<pdf::PrivateFolder> pdfFolder_;
    QString pdfPrinterName_;
    QString logFolder_;
    std::function<void(int ms)> pause_;
    bool running_ = false;
    bool stopRequested_ = false;

    QLabel *lbMsgSubject = nullptr;
    QPlainTextEdit *tbMsgSubject = nullptr;
    QLabel *lbMsgNoteText = nullptr;
    QPlainTextEdit *tbMsgNoteText = nullptr;
    QGroupBox *frAttachFiles = nullptr;
    QCheckBox *cbAttachReport = nullptr;
    QLabel *lbAttachReportFilename = nullptr;
    QPushButton *cmdAttachFileName = nullptr;
    QLineEdit *tbAttachFileName = nullptr;
    QLabel *lbAbortPrinting = nullptr;
    QPushButton *cmdContinueOtherFiltersEmail = nullptr;
    QPushButton *cmdCancelOtherFiltersEmail = nullptr;
};

// Hosts the panel in a report window, which it finds by the object names of its controls: the
// button "cmdEmail" opens it over the filter panel "sspMainFilters", which it disables while it
// shows, hiding the window's run buttons. `runReport` is the window's dispatch with the printer
// action and the PDF printer's name.
sspOtherFiltersEmail *AttachEmailPanel(QWidget *window, db::Database &database,
                                       shell::MessageService &messages,
                                       std::function<QString()> reportTitle,
                                       std::function<void(const QString &)> runReport);

} // namespace mail
