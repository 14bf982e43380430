#pragma once

#include <QDialog>
#include <QPoint>
#include <QSize>

class QLabel;
class QPushButton;
class QRadioButton;

namespace shell {
class MessageService;
}

namespace contracts {

// "Επιβεβαίωση Τροποποίησης Στοιχείου": asks whether a dated item of a contract type changes in
// place (its current row, earlier pays included) or with a new validity (the current row ends
// and a new row follows). Accepted only after a choice; "Ακύρωση" and the title bar's close
// reject it. The caller reads the choice from InPlace() once the dialog was accepted.
class frmEditConfirm : public QDialog {
    Q_OBJECT
public:
    explicit frmEditConfirm(shell::MessageService &messages, QWidget *parent = nullptr);

    // The first option ("Καθολική Τροποποίηση Στοιχείου") was chosen.
    bool InPlace() const;

    // Where the dialog goes over a main window: centred across, its bottom at the middle.
    static QPoint Placement(const QSize &mainWindow, const QSize &dialog);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Confirm();

    shell::MessageService &messages_;
    QRadioButton *opDel[2] = {};
    QLabel *lbDescription[4] = {};
    QPushButton *cmdAction[2] = {};
};

} // namespace contracts
