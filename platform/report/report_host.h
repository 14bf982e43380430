#pragma once

#include <QDate>
#include <QString>
#include <exception>

class QDialog;
class QWidget;

namespace report {

class ReportOutputs;

enum class MessageKind { Information, Warning, Error };

// What the report engine asks of the program around it: boxes and dialogs (so that tests answer
// them), a place for the preview window, the date, the company's logo, a progress box and the
// outputs.
// The host outlives every engine and every preview window that uses it.
class ReportHost {
public:
    virtual ~ReportHost() = default;

    virtual void Message(MessageKind kind, const QString &title, const QString &text) = 0;
    // When `error` is another workstation's hold on the shared file, tells it as such (the work
    // not done, to be tried again) and returns true; otherwise false and shows nothing, and the
    // caller tells the fault as its own.
    virtual bool ToldHeldElsewhere(const QString &title, const std::exception &error) = 0;
    // A yes/no question; true for yes. No is the default answer.
    virtual bool Question(const QString &title, const QString &text) = 0;
    // Runs a modal dialog (print, save, set-up editor) and returns its result code.
    virtual int Exec(QDialog &dialog) = 0;
    // Takes a preview window among the program's windows and shows it; the host owns it then.
    virtual void ShowWindow(QWidget *window) = 0;

    // The date that [date] prints.
    virtual QDate Today() = 0;
    // The picture file that [LOGO1] prints when the report was opened without one; "" for none.
    virtual QString LogoPath() = 0;

    // A long pass: the box appears when the pass takes a while and offers to stop it.
    virtual void ProgressStart(const QString &title) = 0;
    // Shows the pages made so far and lets the windows repaint; true once the user asked to stop.
    virtual bool ProgressCancelled(int pages) = 0;
    virtual void ProgressEnd() = 0;

    // Where the pages go and where print set-ups are edited: the program's windows give
    // report::WindowOutputs().
    virtual ReportOutputs &Outputs() = 0;
};

} // namespace report
