/*
 * Builds the dialog that asks whether a contract type's item changes in place or with a new
 * validity. It has two radio buttons in one exclusive group, each followed by two wrapped
 * description labels, and two buttons below them. "Τροποποίηση" stays disabled until an option is
 * clicked; it then runs Confirm, which accepts the dialog, and the caller reads InPlace(). Enter,
 * Return and Escape are swallowed, so only a button or the title bar's close ends the dialog. With
 * a parent, the dialog is placed by Placement over it.
 */
#include "contracts/types/edit_confirm_dialog.h"

#include "contracts/types/type_values.h"
#include "shell/messages/message_service.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace contracts {

namespace {

using internal::Indexed;

// The font is changed on a copy and assigned back, so the control's other font settings stay as
// they were.
void Bold(QWidget *control)
{
    QFont font = control->font();
    font.setBold(true);
    control->setFont(font);
}

} // namespace

frmEditConfirm::frmEditConfirm(shell::MessageService &messages, QWidget *parent)
    : QDialog(parent), messages_(messages)
{
    setObjectName(QStringLiteral("frmEditConfirm"));
    setWindowTitle(QStringLiteral("Επιβεβαίωση Τροποποίησης Στοιχείου"));
    // The fixed-size hint, together with only the title and close flags, leaves the title bar
    // without minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    if (parent)
        setWindowIcon(parent->windowIcon());

    auto *frame = new QGroupBox(QStringLiteral("Επιλογή τροποποίησης"), this);
    frame->setObjectName(QStringLiteral("frmDelConfirm"));
    const QString options[] = {QStringLiteral("Καθολική Τροποποίηση Στοιχείου"),
                               QStringLiteral("Τροποποίηση Στοιχείου με Νέα Ισχύ")};
    // Two lines for each option: indices 0 and 1 describe option 0, and indices 2 and 3 describe
    // option 1.
    const QString descriptions[] = {
        QStringLiteral("Με την επιλογή αυτή θα τροποποιηθούν τα Τρέχοντα Στοιχεία της εγγραφής, "
                       "επηρεάζοντας έμμεσα και τον υπολογισμό παλαιοτέρων Μισθοδοσίων. "),
        QStringLiteral("π.χ. αν αλλάξετε κάποιο ποσοστό κράτησης και απο 16% το κάνετε 17%, την "
                       "επόμενη φορά που θα υπολογίσετε ξανά μισθοδοσία για κάποια παλαιότερη "
                       "περίοδο, το ποσοστό θα έχει γίνει 17% και όχι το 16% που θα ίσχυε τότε."),
        QStringLiteral("Με την επιλογή αυτή θα γίνει Νέα εγγραφή Στοιχείων κάνοντας ταυτόχρονα "
                       "λήξη Ισχύος στα προηγούμενα στοιχεία, επηρεάζοντας μόνο τις απο εδώ και "
                       "στο εξής Μισθοδοσίες."),
        QStringLiteral("π.χ. αν αλλάξετε κάποιο ποσοστό κράτησης και απο 16% το κάνετε 17%, την "
                       "επόμενη φορά που θα υπολογίσετε ξανά μισθοδοσία για παλαιότερη περίοδο το "
                       "ποσοστό θα είναι το 16% που ίσχυε τότε. Οι καινούργιες μόνο μισθοδοσίες "
                       "θα υπολογίζονται με το 17%")};

    // The group keeps the two options exclusive and gives each the id of its index, 0 or 1.
    auto *group = new QButtonGroup(this);
    auto *frameLayout = new QVBoxLayout(frame);
    for (int option = 0; option < 2; ++option) {
        opDel[option] = new QRadioButton(options[option], frame);
        opDel[option]->setObjectName(Indexed("opDel", option));
        Bold(opDel[option]);
        group->addButton(opDel[option], option);
        frameLayout->addWidget(opDel[option]);
        for (int line = 2 * option; line < 2 * option + 2; ++line) {
            lbDescription[line] = new QLabel(descriptions[line], frame);
            lbDescription[line]->setObjectName(Indexed("lbDescription", line));
            lbDescription[line]->setWordWrap(true);
            // The 20-pixel left margin sets each description in under its radio button.
            lbDescription[line]->setContentsMargins(20, 0, 0, 0);
            frameLayout->addWidget(lbDescription[line]);
        }
        if (option == 0)
            frameLayout->addSpacing(8);
    }

    cmdAction[0] = new QPushButton(QStringLiteral("Τροποποίηση"), this);
    cmdAction[1] = new QPushButton(QStringLiteral("Ακύρωση"), this);
    for (int i = 0; i < 2; ++i) {
        cmdAction[i]->setObjectName(Indexed("cmdAction", i));
        // Neither button is a default, so Enter presses neither; keyPressEvent also swallows that
        // key.
        cmdAction[i]->setAutoDefault(false);
        cmdAction[i]->setDefault(false);
    }
    Bold(cmdAction[0]);
    cmdAction[0]->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdAction[0]);
    buttons->addWidget(cmdAction[1]);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    setFixedWidth(480);
    // The height comes from the size hint of the finished layout, so this call must come after
    // every control is added.
    setFixedHeight(sizeHint().height());

    // A click on either option enables the action button; nothing disables it again.
    connect(group, &QButtonGroup::idClicked, this, [this] { cmdAction[0]->setEnabled(true); });
    connect(cmdAction[0], &QPushButton::clicked, this, &frmEditConfirm::Confirm);
    connect(cmdAction[1], &QPushButton::clicked, this, &QDialog::reject);

    if (parent) {
        // A top-level dialog moves in screen coordinates, so the corner is worked out inside the
        // parent and then mapped to global.
        const QPoint corner = Placement(parent->size(), size());
        move(parent->mapToGlobal(corner));
    }
}

bool frmEditConfirm::InPlace() const
{
    return opDel[0]->isChecked();
}

QPoint frmEditConfirm::Placement(const QSize &mainWindow, const QSize &dialog)
{
    // Integer division truncates. For a 1000×800 window and a 480×300 dialog: x = 500 − 240 = 260
    // and y = 400 − 300 = 100, so the dialog's bottom sits at 400, the window's middle.
    return QPoint(mainWindow.width() / 2 - dialog.width() / 2,
                  mainWindow.height() / 2 - dialog.height());
}

void frmEditConfirm::keyPressEvent(QKeyEvent *event)
{
    // Neither button answers Enter or Escape: the choice is made with the mouse or the buttons.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        // Accepting the event stops it here. QDialog's own handling, where Escape rejects and
        // Enter presses a default, never runs for these keys.
        event->accept();
        return;
    }
    // Every other key keeps the dialog's usual handling.
    QDialog::keyPressEvent(event);
}

void frmEditConfirm::Confirm()
{
    // With neither option checked, the clerk is told and the dialog stays open instead of
    // accepting.
    if (!opDel[0]->isChecked() && !opDel[1]->isChecked()) {
        messages_.Info(windowTitle(), QStringLiteral("Πρέπει να επιλέξετε Στοιχείο Τροποποίησης"));
        return;
    }
    accept();
}

} // namespace contracts
