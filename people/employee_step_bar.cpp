/*
 * Builds the step bar's previous and next arrow buttons and a centred bold label. None of them has
 * a parent, so they belong to whichever layout the caller places them in.
 */
#include "people/employee_step_bar.h"

namespace people {

EmployeeStepBar MakeEmployeeStepBar()
{
    EmployeeStepBar bar;
    bar.cmdPrevious = new QToolButton;
    bar.cmdPrevious->setObjectName(QStringLiteral("cmdPrevious"));
    bar.cmdPrevious->setArrowType(Qt::LeftArrow);
    bar.cmdPrevious->setToolTip(QStringLiteral("Προηγούμενη Εγγραφή"));
    bar.cmdNext = new QToolButton;
    bar.cmdNext->setObjectName(QStringLiteral("cmdNext"));
    bar.cmdNext->setArrowType(Qt::RightArrow);
    bar.cmdNext->setToolTip(QStringLiteral("Επόμενη Εγγραφή"));
    bar.lbGeneral = new QLabel;
    bar.lbGeneral->setObjectName(QStringLiteral("lbGeneral"));
    bar.lbGeneral->setAlignment(Qt::AlignCenter);
    // The label's own font is copied so that only its weight changes.
    QFont bold = bar.lbGeneral->font();
    bold.setBold(true);
    bar.lbGeneral->setFont(bold);
    return bar;
}

} // namespace people
