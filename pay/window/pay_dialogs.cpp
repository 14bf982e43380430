/*
 * Builds the choice dialog shown when a pay of the same leave kind is already stored, and reads
 * back which of its three radio options is checked. The constructor puts the term name, year and
 * month into a warning text, then fills the option texts. For the leave allowance it names the
 * earlier allowance's period and the restart date and shows all three options. For any other term
 * the middle option has no text and stays hidden. The first option starts checked, and
 * SelectedOption's index is what Answer passes to EarlierPayChoiceOf.
 */
#include "pay/window/pay_dialogs.h"

#include "pay/engine/pay_terms.h"
#include "platform/db/database.h"
#include "platform/locale/regional.h"
#include "shell/messages/message_service.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace paywindow {

using namespace pay::terms;

frmPayConfirm::frmPayConfirm(const Texts &texts, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPayConfirm"));
    setWindowTitle(QStringLiteral("Υπολογισμός Μισθοδοσίας"));
    const QString crlf = QStringLiteral("\r\n");
    const QString period = QLatin1Char('[') + texts.payTermName + QStringLiteral(" / ") +
                           QString::number(texts.year) + QStringLiteral(" / ") + texts.monthName +
                           QLatin1Char(']');
    const QString intro =
        QStringLiteral(
            "Προσοχή! Έχετε επιλέξει Ενημέρωση Μισθοδοσίας για την Μισθολογική Περίοδο ") +
        period + crlf + crlf;
    QString label;
    QString options[3];
    // The leave allowance refers to the earlier allowance's year and month (priorYear,
    // priorMonthName) and offers to start the computation again from the restart date.
    if (texts.payTermId == kLeaveAllowance) {
        const QString earlier = QLatin1Char('[') + texts.payTermName + QStringLiteral(" / ") +
                                QString::number(texts.priorYear) + QStringLiteral(" / ") +
                                texts.priorMonthName + QLatin1Char(']');
        const QString restart = regional::ShortDateText(texts.restartDate);
        label = intro +
                QStringLiteral("Για αυτή την Αμοιβή, υπάρχει ήδη 'Αποθηκευμένη Μισθοδοσία' στη "
                               "Μισθολογική Περίοδο ") +
                earlier;
        options[0] = QStringLiteral("Να υπολογιστεί το επίδομα αδείας, αρχίζοντας από την ") +
                     restart +
                     QStringLiteral(" συνυπολογίζοντας (αφαιρώντας) αυτόματα την αποθηκευμένη "
                                    "μισθοδοσία, έτσι ώστε το σύνολό τους να μην ξεπερνάει το "
                                    "1/2 μισθό");
        options[1] =
            QStringLiteral("Να γίνει εκ νέου υπολογισμός του Επιδόματος, αρχίζοντας από την ") +
            restart;
        options[2] = QStringLiteral("Να Υπολογιστεί η Μισθοδοσία [") + texts.payTermName +
                     QStringLiteral("] ολόκληρη χωρίς αφαίρεση του τμήματος που είχε δοθεί)");
    } else {
        // Outside the leave allowance options[1] stays an empty string; its button is still
        // created, so the loop below can fill all three slots.
        label = intro + QStringLiteral("Yπάρχει ήδη Αποθηκευμένη Άδεια (Ληφθείσα ή ΜΗ) στη "
                                       "διάρκεια της σύμβασης ");
        options[0] = QStringLiteral("Να υπολογιστεί η Μισθοδοσία, συνυπολογίζοντας (αφαιρώντας) "
                                    "αυτόματα τις ημέρες που έχουν δοθεί τμηματικά");
        options[2] = QStringLiteral("Να Υπολογιστεί η Μισθοδοσία [") + texts.payTermName +
                     QStringLiteral("] ολόκληρη χωρίς αφαίρεση του τμήματος που έχει δοθεί");
    }
    Label1 = new QLabel(label, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    auto *frame = new QGroupBox(
        QStringLiteral("Παρακαλώ επιλέξτε τον τρόπο με τον οποίο θα υπολογιστεί η μισθοδοσία."),
        this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *choices = new QVBoxLayout(frame);
    for (int n = 0; n < 3; ++n) {
        Option1[n] = new QRadioButton(options[n], frame);
        Option1[n]->setObjectName(QStringLiteral("Option1_%1").arg(n));
        choices->addWidget(Option1[n]);
    }
    // Only the leave allowance shows the middle option; for other terms the clerk cannot check
    // index 1, so SelectedOption gives 0 or 2.
    Option1[1]->setVisible(texts.payTermId == kLeaveAllowance);
    // A checked default means the dialog always answers with some option, even when it is closed
    // without a choice.
    Option1[0]->setChecked(true);
    cmdAction = new QPushButton(QStringLiteral("Υπολογισμός"), this);
    cmdAction->setObjectName(QStringLiteral("cmdAction"));
    // The single button only accepts; the choice itself is read afterwards through SelectedOption
    // or Answer.
    connect(cmdAction, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(frame);
    layout->addWidget(cmdAction, 0, Qt::AlignRight);
    resize(470, 300);
}

int frmPayConfirm::SelectedOption() const
{
    // The three buttons share the frame as parent, so at most one is checked; the first checked
    // index is returned.
    for (int n = 0; n < 3; ++n)
        if (Option1[n]->isChecked())
            return n;
    // 0 is the fallback when no button is checked, the same as the default option.
    return 0;
}

} // namespace paywindow
