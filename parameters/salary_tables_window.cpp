/*
 * Shows a reference window of salary-table pictures: a combo box lists a prompt and seven salary
 * periods, and eight labels stacked in one grid cell hold one picture each. Each label loads its
 * picture from salary_tables/<index>.png under the install data folder. Choosing entry i of the
 * combo shows label i and hides the other seven, so the combo index and the label index must stay
 * in step.
 */
#include "parameters/salary_tables_window.h"

#include "shell/context/install_folders.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace parameters {

frmMKlimTable::frmMKlimTable(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMKlimTable"));
    setWindowTitle(QStringLiteral("Πίνακες Βασικών Μισθών"));
    // The window deletes itself when closed, so no pointer to it may be kept past its close.
    setAttribute(Qt::WA_DeleteOnClose);

    cmbMKPeriods = new QComboBox(this);
    cmbMKPeriods->setObjectName(QStringLiteral("cmbMKPeriods"));
    cmbMKPeriods->addItems({
        QStringLiteral("Παρακαλώ επιλέξτε Περίοδο Βασικών Μισθών"),
        QStringLiteral("Παλαιό ΜΚ - Βασικοί μισθοί: 2006"),
        QStringLiteral("Παλαιό ΜΚ - Βασικοί μισθοί: 2007"),
        QStringLiteral("Παλαιό ΜΚ - Βασικοί μισθοί: 1/1/2008 - 30/9/2008"),
        QStringLiteral("Παλαιό ΜΚ - Βασικοί μισθοί: 1/10/2008 - 31/12/2008"),
        QStringLiteral("Ενιαίο Μισθολόγιο - Βασικοί μισθοί: 2011"),
        QStringLiteral("ΝΕΟ Μισθολόγιο - Βασικοί μισθοί: από 2016"),
        QStringLiteral("ΝΕΟ Μισθολόγιο - Βασικοί μισθοί: από 2024"),
    });

    // The pictures lie on top of each other; the chosen period's alone is shown.
    auto *pictures = new QGridLayout;
    // Eight labels, one per combo entry: the prompt at 0 and the periods at 1 to 7, matching the
    // size of Picture1.
    for (int i = 0; i < 8; ++i) {
        Picture1[i] = new QLabel(this);
        Picture1[i]->setObjectName(QStringLiteral("Picture1_%1").arg(i));
        Picture1[i]->setAlignment(Qt::AlignCenter);
        // A missing or unreadable file gives a null pixmap, and that label is left empty instead
        // of failing.
        const QPixmap picture(PicturePath(i));
        if (!picture.isNull())
            Picture1[i]->setPixmap(picture);
        // Every label goes into cell (0, 0), so they overlap, and PeriodChosen decides which one
        // is seen.
        pictures->addWidget(Picture1[i], 0, 0);
    }
    // Without a prompt picture the prompt is written out, in red capitals.
    if (Picture1[0]->pixmap().isNull()) {
        Picture1[0]->setText(QStringLiteral("ΠΑΡΑΚΑΛΩ ΕΠΙΛΕΞΤΕ ΠΕΡΙΟΔΟ\nΒΑΣΙΚΩΝ ΜΙΣΘΩΝ"));
        QFont font = Picture1[0]->font();
        font.setBold(true);
        // The prompt text is drawn at 1.4 times the label's default point size.
        font.setPointSizeF(font.pointSizeF() * 1.4);
        Picture1[0]->setFont(font);
        Picture1[0]->setStyleSheet(QStringLiteral("color: #D00000;"));
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cmbMKPeriods);
    layout->addLayout(pictures, 1);
    // The size is fixed at 364 by 497 unless the layout's minimum hint is larger in either
    // direction, for example a wider picture, in which case that larger size wins.
    setFixedSize(QSize(364, 497).expandedTo(minimumSizeHint()));

    connect(cmbMKPeriods, &QComboBox::currentIndexChanged, this, &frmMKlimTable::PeriodChosen);
    // The first addItems already made index 0 current before the connect, so setting 0 again emits
    // nothing, and PeriodChosen is called by hand to hide periods 1 to 7 at start.
    cmbMKPeriods->setCurrentIndex(0);
    PeriodChosen(0);
}

QString frmMKlimTable::PicturePath(int index)
{
    // For example, index 3 gives salary_tables/3.png inside the install data folder.
    return QDir(shell::InstallDataDir())
        .filePath(QStringLiteral("salary_tables/%1.png").arg(index));
}

void frmMKlimTable::PeriodChosen(int index)
{
    // An index outside 0 to 7, such as -1 for an empty combo, hides every label.
    for (int i = 0; i < 8; ++i)
        Picture1[i]->setVisible(i == index);
}

} // namespace parameters
