#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace shell {
class MessageService;
class WorkingContext;
class frmMdi;
} // namespace shell

namespace maintenance {

// The run's question, which says what the run costs: every user's saved print set-ups.
QString RecreationQuestionText();

// Re-creates the system reports from the masters of the program folder: the system rows of
// the report catalogue and every report definition, together or not at all. Every run, done or
// failed, ends by closing the window.
class frmSystemReports : public QWidget {
    Q_OBJECT
public:
    frmSystemReports(shell::WorkingContext &context, shell::MessageService &messages,
                     shell::frmMdi &mdi, QString programFolder, QWidget *parent = nullptr);
    ~frmSystemReports() override;

signals:
    // The window has closed (its menu entry may open it again).
    void unloaded();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void StartClicked();
    void ShowMissingCatalogue(int number, const QString &description);
    void ShowButtons(bool shown);

    shell::WorkingContext &context_;
    shell::MessageService &messages_;
    shell::frmMdi &mdi_;
    QString programFolder_;
    bool running_ = false;
    bool unloaded_ = false;

    QLabel *lbToolTipText = nullptr;
    QPushButton *cmdStart = nullptr;
    QPushButton *cmdExit = nullptr;
    QProgressBar *prBar = nullptr;
};

} // namespace maintenance
