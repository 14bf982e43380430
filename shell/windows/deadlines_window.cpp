/*
 * Shows the submission deadlines in a fixed-size dialog with one radio button per quarter and four
 * rich-text labels stacked in one grid cell, of which only the chosen quarter's is visible. The
 * label texts come from DeadlineTables, which splits an authored HTML text at a quarter marker.
 * The button group's idClicked drives ShowQuarter, and ShownQuarter reads back which label is not
 * hidden.
 */
#include "shell/windows/deadlines_window.h"

#include "shell/authored_texts.h"
#include "shell/controls/window_helpers.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace shell {

namespace {

// The separator between the tables in the shipped text; split drops it from every part.
const QString kQuarterMark = QStringLiteral("<!-- quarter -->");

} // namespace

QStringList DeadlineTables(const QString &text)
{
    // N marks give N+1 parts. An empty text gives one empty part, which is then removed, so the
    // result is no tables.
    QStringList parts = text.split(kQuarterMark);
    // What stands before the first mark is the file's own note.
    parts.removeFirst();
    for (QString &part : parts)
        part = part.trimmed();
    return parts;
}

frmAPDInfo::frmAPDInfo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAPDInfo"));
    setWindowTitle(QStringLiteral("Καταληκτικές Ημ/νίες Υποβολής ΑΠΔ"));
    setBackgroundRole(QPalette::Window);

    const QString periods[4] = {QStringLiteral("Περίοδος Υποβολής 01/2008 έως 03/2008"),
                                QStringLiteral("Περίοδος Υποβολής 04/2008 έως 06/2008"),
                                QStringLiteral("Περίοδος Υποβολής 07/2008 έως 09/2008"),
                                QStringLiteral("Περίοδος Υποβολής 10/2008 έως 12/2008")};
    const QStringList tables = DeadlineTables(AuthoredText(QStringLiteral("apd_deadlines.html")));
    auto *group = new QButtonGroup(this);
    auto *layout = new QGridLayout(this);
    for (int i = 0; i < 4; ++i) {
        obIKA[i] = new QRadioButton(periods[i], this);
        obIKA[i]->setObjectName(QStringLiteral("obIKA_%1").arg(i));
        group->addButton(obIKA[i], i);
        layout->addWidget(obIKA[i], i / 2, i % 2);
        // value(i) gives an empty string when the text has fewer than i+1 tables, so a missing
        // quarter shows as an empty framed label.
        pbIKA[i] = new QLabel(tables.value(i), this);
        pbIKA[i]->setObjectName(QStringLiteral("pbIKA_%1").arg(i));
        pbIKA[i]->setTextFormat(Qt::RichText);
        pbIKA[i]->setWordWrap(true);
        pbIKA[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        pbIKA[i]->setFrameShape(QFrame::StyledPanel);
        // All four at the same place; the chosen quarter's shows.
        layout->addWidget(pbIKA[i], 2, 0, 1, 2);
    }
    auto *cmdClose = new QPushButton(QStringLiteral("Κλείσιμο"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    layout->addWidget(cmdClose, 3, 1, Qt::AlignRight);
    resize(560, 420);

    // The id passed is the one given to addButton (0 to 3), which is also the index into pbIKA.
    connect(group, &QButtonGroup::idClicked, this, &frmAPDInfo::ShowQuarter);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    // setChecked does not emit idClicked, so ShowQuarter(0) is called directly to hide the other
    // three labels.
    obIKA[0]->setChecked(true);
    ShowQuarter(0);
    CenterForm(*this);
}

void frmAPDInfo::ShowQuarter(int quarter)
{
    // Every label is hidden first; a quarter outside 0 to 3 therefore leaves none shown.
    for (QLabel *picture : pbIKA)
        picture->hide();
    if (quarter >= 0 && quarter < 4)
        pbIKA[quarter]->show();
}

int frmAPDInfo::ShownQuarter() const
{
    // isHidden rather than isVisible, so the answer is already right before the dialog itself is
    // shown.
    for (int i = 0; i < 4; ++i)
        if (!pbIKA[i]->isHidden())
            return i;
    return -1;
}

} // namespace shell
