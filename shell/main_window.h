#pragma once

#include <QMainWindow>

class QLabel;
class QMdiArea;

namespace shell {

class MessageService;
class WorkingContext;

// The program's main window after the login: the MDI area and the status bar with the working
// context (pay term, company, workstation, user, working date).
class frmMdi : public QMainWindow {
    Q_OBJECT
public:
    frmMdi(WorkingContext &context, MessageService &messages, QWidget *parent = nullptr);

    void FillStatusBar();

signals:
    void programEnded(int exitCode);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *AddPanel(int number);

    WorkingContext &context_;
    MessageService &messages_;
    QMdiArea *mdiArea = nullptr;
    QLabel *panels[5] = {};
    bool ended_ = false;
};

} // namespace shell
