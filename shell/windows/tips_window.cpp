/*
 * Shows one tip at a time from a text file in a resizable dialog, with buttons to step through the
 * tips and a check box that stores whether the window appears at start-up. LoadTips reads the file
 * into TipList and shows the first tip. ShowNextTip and ShowPreviousTip move TipIndex, which
 * counts from 1, and enable or disable the buttons; DisplayCurrentTip then puts the tip under a
 * heading into the browser. The heading's picture is drawn in code and served to the browser by
 * TipBrowser under its image name. Controls are placed by hand and moved again in resizeEvent.
 */
#include "shell/windows/tips_window.h"

#include "shell/authored_texts.h"
#include "shell/context/working_context.h"
#include "shell/controls/twips.h"
#include "shell/controls/window_helpers.h"
#include "shell/program_files.h"

#include <QCheckBox>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextBrowser>
#include <QTextStream>

namespace shell {

namespace {

// The settings key under which SaveStartupChoice stores "1" or "0".
const QString kTipsSetting = QStringLiteral("Show Tips at Startup");
// The name used by the heading's img tag; TipBrowser answers it with the drawn picture.
const QString kTipImage = QStringLiteral("tip-image");

// Twips to pixels at 96 dots per inch.
QPixmap TipPicture()
{
    // A 24-pixel yellow disc with a bold "i", on a transparent fill so the corners stay clear.
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xF5, 0xC5, 0x18));
    painter.setPen(QColor(0x80, 0x60, 0x00));
    painter.drawEllipse(1, 1, 22, 22);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(16);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("i"));
    return picture;
}

// Shows the tip picture under its name in the items' heading.
class TipBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    // Only the image named kTipImage is answered from memory; any other resource is looked up as
    // usual.
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type == QTextDocument::ImageResource && name.toString() == kTipImage)
            return picture_;
        return QTextBrowser::loadResource(type, name);
    }

private:
    // Drawn once when the browser is made and reused for every tip.
    QPixmap picture_ = TipPicture();
};

} // namespace

// Uses the tips.html file from the authored texts.
frmTipOfDay::frmTipOfDay(const WorkingContext &context, QWidget *parent)
    : frmTipOfDay(context, AuthoredTextPath(QStringLiteral("tips.html")), parent)
{
}

frmTipOfDay::frmTipOfDay(const WorkingContext &context, const QString &tipsFile, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinMaxButtonsHint),
      context_(context)
{
    setObjectName(QStringLiteral("frmTipOfDay"));
    setWindowTitle(QStringLiteral("Πληροφορίες - Συμβουλές "));

    brwCurrentTip = new TipBrowser(this);
    brwCurrentTip->setObjectName(QStringLiteral("brwCurrentTip"));
    brwCurrentTip->setOpenExternalLinks(true);
    brwCurrentTip->move(Px(120), Px(120));
    cmdClose = new QPushButton(QStringLiteral("Κλείσιμο"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);
    cmdNextTip = new QPushButton(QStringLiteral("Επόμενη"), this);
    cmdNextTip->setObjectName(QStringLiteral("cmdNextTip"));
    cmdNextTip->setAutoDefault(false);
    cmdPreviousTip = new QPushButton(QStringLiteral("Προηγούμενη"), this);
    cmdPreviousTip->setObjectName(QStringLiteral("cmdPreviousTip"));
    cmdPreviousTip->setAutoDefault(false);
    const int tops[3] = {120, 600, 1080};
    QPushButton *buttons[3] = {cmdClose, cmdNextTip, cmdPreviousTip};
    // Wide enough for the longest caption in the font in use.
    int buttonWidth = Px(1215);
    for (QPushButton *button : buttons)
        buttonWidth = std::max(buttonWidth, button->sizeHint().width());
    for (int i = 0; i < 3; ++i)
        buttons[i]->setGeometry(0, Px(tops[i]), buttonWidth, Px(375));
    chkLoadTipsAtStartup =
        new QCheckBox(QStringLiteral("Εμφάνιση Πληροφοριών κατα την εκκίνηση"), this);
    chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    chkLoadTipsAtStartup->setGeometry(
        Px(120), 0, std::max(Px(3720), chkLoadTipsAtStartup->sizeHint().width()), Px(315));

    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdNextTip, &QPushButton::clicked, this, &frmTipOfDay::ShowNextTip);
    connect(cmdPreviousTip, &QPushButton::clicked, this, &frmTipOfDay::ShowPreviousTip);
    connect(chkLoadTipsAtStartup, &QCheckBox::clicked, this, &frmTipOfDay::SaveStartupChoice);

    // setChecked does not emit clicked, so showing the stored choice does not write it back.
    chkLoadTipsAtStartup->setChecked(ShowAtStartup(context_));
    resize(Px(11055), Px(8535));
    // loaded_ is false when the name is empty or the file cannot be opened, and then no tip is
    // shown.
    loaded_ = LoadTips(tipsFile);
    CenterForm(*this);
}

bool frmTipOfDay::ShowAtStartup(const WorkingContext &context)
{
    // The window itself only stores "0" or "1"; anything else counts as the default.
    return GetSettingString(true, SettingsSection(context), kTipsSetting, QStringLiteral("1")) !=
           QLatin1String("0");
}

void frmTipOfDay::SaveStartupChoice()
{
    SaveSettingString(SettingsSection(context_), kTipsSetting,
                      chkLoadTipsAtStartup->isChecked() ? QStringLiteral("1")
                                                        : QStringLiteral("0"));
}

bool frmTipOfDay::LoadTips(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        // Lines starting with "#" are skipped; every other line, blank ones included, becomes one
        // tip shown as HTML.
        if (!line.startsWith(QLatin1Char('#')))
            TipList.append(line);
    }
    file.close();
    ShowNextTip();
    // With no tips, ShowNextTip has already disabled Next and cleared the browser; Previous is
    // disabled here as well.
    if (TipList.isEmpty()) {
        cmdNextTip->setEnabled(false);
        cmdPreviousTip->setEnabled(false);
    }
    return true;
}

// With three tips, clicks from index 1 go to 2 and then 3; reaching 3 disables Next. Previous is
// enabled whenever the index was above 0 before the step.
void frmTipOfDay::ShowNextTip()
{
    cmdPreviousTip->setEnabled(TipIndex > 0);
    ++TipIndex;
    if (TipIndex >= TipList.size())
        cmdNextTip->setEnabled(false);
    DisplayCurrentTip();
}

// Going back from 3 to 2 enables Next again; reaching 1 disables Previous.
void frmTipOfDay::ShowPreviousTip()
{
    cmdNextTip->setEnabled(TipIndex <= TipList.size());
    --TipIndex;
    if (TipIndex <= 1)
        cmdPreviousTip->setEnabled(false);
    DisplayCurrentTip();
}

void frmTipOfDay::DisplayCurrentTip()
{
    currentHtml_.clear();
    // Outside 1 to the list size the text stays empty and the browser is cleared.
    if (!TipList.isEmpty() && TipIndex >= 1 && TipIndex <= TipList.size())
        currentHtml_ =
            QStringLiteral("<p><img src='%1'> <i>Γνωρίζετε ότι...</i></p>").arg(kTipImage) +
            TipList.at(TipIndex - 1);
    brwCurrentTip->setHtml(currentHtml_);
}

// Matches the size the constructor sets.
QSize frmTipOfDay::sizeHint() const
{
    return {Px(11055), Px(8535)};
}

void frmTipOfDay::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // At heights of Px(500) or less the controls keep their places.
    if (height() <= Px(500))
        return;
    // The buttons keep a right margin of Px(100) and the check box sits Px(100) above the bottom
    // edge. The browser fills the space left of the buttons and above the check box.
    const int left = width() - cmdNextTip->width() - Px(100);
    for (QPushButton *button : {cmdClose, cmdNextTip, cmdPreviousTip})
        button->move(left, button->y());
    chkLoadTipsAtStartup->move(chkLoadTipsAtStartup->x(),
                               height() - chkLoadTipsAtStartup->height() - Px(100));
    brwCurrentTip->resize(left - brwCurrentTip->x() - Px(100), chkLoadTipsAtStartup->y() - Px(100));
}

} // namespace shell
