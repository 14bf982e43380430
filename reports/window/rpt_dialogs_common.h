#pragma once

#include "reports/window/report_dispatch.h"

#include <QDialog>
#include <QString>
#include <QStyle>
#include <functional>

class QGroupBox;
class QVBoxLayout;
class QLabel;
class QPushButton;

namespace report {
class ReportHost;
}

namespace shell {
class MessageService;
class WorkingContext;
class frmMdi;
} // namespace shell

namespace reports {

// Whether the general provider serves a report code yet.
using GeneralCodeOffered = std::function<bool(int code)>;

// The provider call of one button press of a print-choice dialog.
struct PrintChoiceRun {
    ProviderKind kind = ProviderKind::General;
    ReportCall call;
};

// What the print-choice dialogs of the file tools share: a frame with a picture and its text,
// and the buttons "Οθόνη", "Εκτύπωση", "Παράμετροι Εκτύπωσης" and "Κλείσιμο". Each press runs
// the dialog's report once through a new provider; the dialog stays open for the next.
class PrintChoiceDialog : public QDialog {
    Q_OBJECT
public:
    struct Services {
        shell::WorkingContext &context;
        shell::MessageService &messages;
        report::ReportHost &host;
        ReportProviders providers;
        GeneralCodeOffered generalOffered = ReportRunLanded;
    };

    // Restores the default mouse pointer.
    bool Init();
    bool Canceled() const { return false; }
    int Action() const { return 0; }

protected:
    PrintChoiceDialog(const QString &name, Services services, QWidget *parent);

    // The frame's picture with its text beside it, named pbPreview_<index> and lbPreview_<index>,
    // or picPreview and Label2 when `index` is -1. Returns the row that holds the pair.
    QWidget *AddExplanation(QStyle::StandardPixmap picture, const QString &text, int index = -1);
    // Fixed size, at least the given twips; "Κλείσιμο" as the cancel button when `escapeCloses`.
    void Finish(int widthTwips, int heightTwips, bool escapeCloses);

    // The call of a press with `action`; the hand-over slots it writes are written here.
    virtual PrintChoiceRun RunChoice(int action) = 0;

    shell::WorkingContext &context() const { return services_.context; }
    QGroupBox *frame() const { return Fra_1; }

    void keyPressEvent(QKeyEvent *event) override;

private:
    void Press(const char *handler, int action);
    bool Offered(const PrintChoiceRun &run) const;

    Services services_;
    bool escapeCloses_ = false;
    QGroupBox *Fra_1 = nullptr;
    QVBoxLayout *explanations_ = nullptr;
    QPushButton *cmdShow = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdPrintParameters = nullptr;
    QPushButton *cmdCloseMainFilters = nullptr;
};

// Shows the print-choice dialog registered as `name` the way its tool does: made by the main
// window's registry (with the program's providers), handed the tool's choices by `prepare`, then
// modal through MessageService::Exec. With an `owner` (the tool's own modal window) the dialog
// belongs to it and opens in front of it.
void ShowPrintChoice(shell::frmMdi &mdi, const QString &name,
                     const std::function<void(PrintChoiceDialog &)> &prepare,
                     QWidget *owner = nullptr);

} // namespace reports
