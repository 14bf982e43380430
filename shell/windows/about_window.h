#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTextBrowser;

namespace shell {

class MessageService;
class WorkingContext;

// The program's version and database file, with the links to the product page, the privacy
// statement and the application settings.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    frmAbout(const WorkingContext &context, MessageService &messages, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void SetLinkUnderline(QLabel *underlined);

    const WorkingContext &context_;
    MessageService &messages_;

    QLabel *Image1 = nullptr;
    QLabel *lbdbpath = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *lbVersion = nullptr;
    QLabel *lbWeb[2] = {};
    QPushButton *Command1 = nullptr;
    QPushButton *CmdOk = nullptr;
};

// "major.mm": the minor number with at least two digits (3 and 5 give "3.05").
QString AboutVersionText(int major, int minor);

// The privacy statement, shipped with the program.
class frmIKorvane : public QDialog {
    Q_OBJECT
public:
    explicit frmIKorvane(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QTextBrowser *txt = nullptr;
    QPushButton *cmdExit = nullptr;
};

} // namespace shell
