/*
 * Builds the program's about dialog and the privacy statement it opens. The about dialog paints a
 * gradient picture over its whole area and lays the database file, the version, two link labels
 * and two buttons over it at fixed places. It routes the mouse events of the links and of three
 * plain widgets through its own event filter, which underlines a link on hover and acts on clicks.
 * The first link opens a web page; the second runs the privacy statement, a resizable text browser
 * that Esc closes.
 */
#include "shell/windows/about_window.h"

#include "shell/authored_texts.h"
#include "shell/context/working_context.h"
#include "shell/controls/twips.h"
#include "shell/controls/window_helpers.h"
#include "shell/messages/message_service.h"
#include "shell/messages/question_box.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextBrowser>

namespace shell {

namespace {

// Twips to pixels at 96 dots per inch.
QPixmap AboutPicture(const QSize &size)
{
    // An empty size gives a null pixmap that a painter cannot draw on, so the picture falls back
    // to one pixel square.
    QPixmap picture(size.isEmpty() ? QSize(1, 1) : size);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, picture.height());
    gradient.setColorAt(0, QColor(0xF4, 0xF7, 0xFB));
    gradient.setColorAt(1, QColor(0xC9, 0xD8, 0xEA));
    painter.fillRect(picture.rect(), gradient);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(28);
    painter.setFont(font);
    painter.setPen(QColor(0x1F, 0x3A, 0x5F));
    // The name sits in a 40-pixel band whose top is a quarter of the way down; for a
    // 312-pixel-high dialog the band runs from 78 to 118.
    painter.drawText(QRect(0, picture.height() / 4, picture.width(), 40), Qt::AlignCenter,
                     QStringLiteral("Ravelt"));
    return picture;
}

QLabel *NewNamedLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

QString AboutVersionText(int major, int minor)
{
    // The minor number is padded to two digits: 3 and 5 give "3.05", 3 and 12 give "3.12".
    return QStringLiteral("%1.%2").arg(major).arg(minor, 2, 10, QLatin1Char('0'));
}

frmAbout::frmAbout(const WorkingContext &context, MessageService &messages, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      context_(context), messages_(messages)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Για την εφαρμογή"));
    setFixedSize(Px(6375), Px(4680));

    Image1 = NewNamedLabel(QStringLiteral("Image1"), QString(), this);
    // Made first and sized to the whole dialog, the picture lies beneath every sibling created
    // after it.
    Image1->setGeometry(rect());
    Image1->setPixmap(AboutPicture(size()));

    lbdbpath = NewNamedLabel(QStringLiteral("lbdbpath"),
                             QStringLiteral(" Βάση Δεδομένων: ") + context_.DbFile, this);
    lbdbpath->setWordWrap(true);
    // Without a background of its own the label lets the gradient show through behind the path.
    lbdbpath->setAttribute(Qt::WA_TranslucentBackground);
    lbdbpath->setGeometry(8, 8, width() - 16, 40);

    Label4 = NewNamedLabel(QStringLiteral("Label4"), QStringLiteral("'Εκδοση:"), this);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = Label4->font();
    bold.setBold(true);
    Label4->setFont(bold);
    Label4->setGeometry(width() / 2 - 110, 130, 100, 24);
    lbVersion = NewNamedLabel(QStringLiteral("lbVersion"),
                              AboutVersionText(RAVELT_VERSION_MAJOR, RAVELT_VERSION_MINOR), this);
    QFont big = bold;
    big.setPointSize(12);
    lbVersion->setFont(big);
    lbVersion->setGeometry(width() / 2, 130, 120, 24);

    const QString links[2] = {QStringLiteral("Αναβάθμιση Νέας Έκδοσης"),
                              QStringLiteral("Δήλωση περί απορρήτου")};
    for (int i = 0; i < 2; ++i) {
        lbWeb[i] = NewNamedLabel(QStringLiteral("lbWeb_%1").arg(i), links[i], this);
        lbWeb[i]->setAlignment(Qt::AlignCenter);
        lbWeb[i]->setCursor(Qt::PointingHandCursor);
        lbWeb[i]->setGeometry(20, 170 + i * 26, width() - 40, 22);
        // The filter underlines this link on hover and acts on its click.
        lbWeb[i]->installEventFilter(this);
    }
    QFont linkFont = lbWeb[0]->font();
    linkFont.setBold(true);
    lbWeb[0]->setFont(linkFont);
    lbWeb[0]->setStyleSheet(QStringLiteral("color: blue"));
    lbWeb[1]->setStyleSheet(QStringLiteral("color: #404040"));

    Command1 = new QPushButton(QStringLiteral("Ρυθμίσεις εφαρμογής"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // With auto-default off, neither button becomes the one Enter presses when it takes the focus.
    Command1->setAutoDefault(false);
    Command1->setGeometry(20, height() - 44, 170, 30);
    CmdOk = new QPushButton(QStringLiteral("OK"), this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    CmdOk->setAutoDefault(false);
    CmdOk->setGeometry(width() - 120, height() - 44, 100, 30);

    // Entering one of these plain widgets clears both underlines, since the filter passes nullptr
    // for anything but a link.
    for (QWidget *plain : {static_cast<QWidget *>(CmdOk), static_cast<QWidget *>(Label4),
                           static_cast<QWidget *>(lbVersion)})
        plain->installEventFilter(this);

    connect(Command1, &QPushButton::clicked, this, [this] {
        // The settings dialog lives on the stack for this click only and is run modally through
        // the message service.
        frmAppSettings settings(context_, this);
        messages_.Exec(settings);
    });
    connect(CmdOk, &QPushButton::clicked, this, &QDialog::accept);
    CenterForm(*this);
}

void frmAbout::SetLinkUnderline(QLabel *underlined)
{
    // Exactly the given link is underlined; nullptr clears both.
    for (QLabel *link : lbWeb) {
        QFont font = link->font();
        font.setUnderline(link == underlined);
        link->setFont(font);
    }
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    const bool isLink = watched == lbWeb[0] || watched == lbWeb[1];
    if (event->type() == QEvent::Enter)
        SetLinkUnderline(isLink ? static_cast<QLabel *>(watched) : nullptr);
    // Leaving a link is coming back over the window itself.
    if (event->type() == QEvent::Leave && isLink)
        SetLinkUnderline(nullptr);
    // A release on a link is consumed so the label does no more with it; any other event goes on
    // to QDialog's own filter.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == lbWeb[0]) {
            OpenWebPage(QStringLiteral("TARVINOPRO"));
            return true;
        }
        if (watched == lbWeb[1]) {
            frmIKorvane statement(this);
            messages_.Exec(statement);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (Image1) {
        // The picture is repainted at the new size rather than stretched, so the gradient and the
        // centred name follow the dialog.
        Image1->setGeometry(rect());
        Image1->setPixmap(AboutPicture(size()));
    }
}

frmIKorvane::frmIKorvane(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmIKorvane"));
    setWindowTitle(QStringLiteral("Δήλωση περί απορρήτου") + QStringLiteral(" - Korvane"));
    txt = new QTextBrowser(this);
    txt->setObjectName(QStringLiteral("txt"));
    txt->setOpenExternalLinks(true);
    txt->setHtml(AuthoredText(QStringLiteral("privacy_statement.html")));
    // Out of sight: it serves only the Esc key.
    cmdExit = new QPushButton(QStringLiteral("Κλείσιμο"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setAutoDefault(false);
    cmdExit->move(0, Px(35000));
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    resize(Px(8055), Px(4035));
    // The browser fills the dialog at its starting size; resizeEvent keeps it so.
    txt->setGeometry(rect());
    CenterForm(*this);
}

void frmIKorvane::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A browser with no width or height is left as it is rather than spread over the dialog again.
    if (txt && txt->width() > 0 && txt->height() > 0)
        txt->setGeometry(rect());
}

} // namespace shell
