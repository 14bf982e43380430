#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace fixtures {

// True when the test runs on a desktop of its own (Qt's X11 platform), where the X server takes
// real input; false offscreen.
inline bool OnRealDesktop()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Input as a clerk gives it, through the X server: the pointer moved and clicked and keys
// pressed by xdotool. Each step returns once the program has taken the release (the move) of what
// it sent, whatever it ran meanwhile; false when xdotool failed or the release never came.
class RealInput : public QObject {
public:
    RealInput() { qApp->installEventFilter(this); }
    ~RealInput() override { qApp->removeEventFilter(this); }
    RealInput(const RealInput &) = delete;
    RealInput &operator=(const RealInput &) = delete;

    // A click of the left button on `widget` at `at` (its centre by default).
    bool Click(const QWidget *widget, QPoint at = QPoint(-1, -1))
    {
        if (!widget)
            return false;
        const QPoint local = at.x() < 0 ? widget->rect().center() : at;
        const QPoint global = widget->mapToGlobal(local);
        const QStringList click = {QStringLiteral("click"), QStringLiteral("1")};
        // xdotool's wait for the pointer to move never ends (until its own time-out) when the
        // pointer is there already; the X server says where it is.
        if (QCursor::pos() == global)
            return Send(mouseReleases_, click);
        return Send(mouseReleases_,
                    QStringList{QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                QString::number(global.x()), QString::number(global.y())} +
                        click);
    }

    // Two clicks as a double click gives them: the second within the desktop's double-click
    // interval, once the program has taken the first's release.
    bool DoubleClick(const QWidget *widget, QPoint at = QPoint(-1, -1))
    {
        return Click(widget, at) && Click(widget, at);
    }

    // The pointer moved onto `widget` at `at` (its centre by default), no button down; false
    // too when it stands there already.
    bool Move(const QWidget *widget, QPoint at = QPoint(-1, -1))
    {
        if (!widget)
            return false;
        const QPoint global = widget->mapToGlobal(at.x() < 0 ? widget->rect().center() : at);
        if (QCursor::pos() == global)
            return false;
        return Send(mouseMoves_, {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                  QString::number(global.x()), QString::number(global.y())});
    }

    // A click on the close box of a child window's frame.
    bool CloseFrame(QMdiSubWindow *frame)
    {
        if (!frame)
            return false;
        QStyleOptionTitleBar option;
        option.initFrom(frame);
        option.subControls = QStyle::SC_All;
        option.titleBarFlags = frame->windowFlags();
        option.titleBarState = int(frame->windowState());
        const int height = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame);
        option.rect = QRect(0, 0, frame->width(), height);
        const QRect box = frame->style()->subControlRect(QStyle::CC_TitleBar, &option,
                                                         QStyle::SC_TitleBarCloseButton, frame);
        return Click(frame, box.center());
    }

    // A click on the title of a top-level window, in the window manager's frame (the program sees
    // no press of its own); false when the window manager gave it none.
    bool ClickTitleBar(const QWidget *window)
    {
        const QRect frame = window->frameGeometry();
        const int title = window->geometry().top() - frame.top();
        if (title <= 0)
            return false;
        const QPoint at(frame.center().x(), frame.top() + title / 2);
        return QProcess::execute(QStringLiteral("xdotool"),
                                 {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                  QString::number(at.x()), QString::number(at.y()),
                                  QStringLiteral("click"), QStringLiteral("1")}) == 0;
    }

    // Keys as xdotool names them ("Escape", "alt+h", "Return"), to the window with the focus.
    bool Key(const QString &keys) { return Send(keyReleases_, {QStringLiteral("key"), keys}); }

    // The next box the program shows is answered by a click on its button `text` ("OK", "Ναι").
    void AnswerNextBox(const QString &text)
    {
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, timer, text] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isActiveWindow())
                return;
            for (QAbstractButton *button : box->buttons())
                if (button->text() == text) {
                    timer->stop();
                    timer->deleteLater();
                    Click(button);
                    return;
                }
        });
        timer->start(20);
    }

    // The next `count` boxes the program shows, one after another, each answered by a click on
    // its button `text` once it is up.
    void AnswerBoxes(const QString &text, int count)
    {
        auto *timer = new QTimer(this);
        auto answered = std::make_shared<QPointer<QMessageBox>>();
        auto left = std::make_shared<int>(count);
        connect(timer, &QTimer::timeout, this, [this, timer, text, answered, left] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isActiveWindow() || box == answered->data())
                return;
            for (QAbstractButton *button : box->buttons())
                if (button->text() == text) {
                    *answered = box;
                    if (--*left == 0) {
                        timer->stop();
                        timer->deleteLater();
                    }
                    Click(button);
                    return;
                }
        });
        timer->start(20);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->spontaneous() && watched->isWindowType()) {
            if (event->type() == QEvent::MouseButtonRelease)
                ++mouseReleases_;
            else if (event->type() == QEvent::MouseMove)
                ++mouseMoves_;
            else if (event->type() == QEvent::KeyRelease)
                ++keyReleases_;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool Send(const int &releases, const QStringList &arguments)
    {
        const int before = releases;
        if (QProcess::execute(QStringLiteral("xdotool"), arguments) != 0)
            return false;
        return QTest::qWaitFor([&] { return releases > before; }, 10000);
    }

    int mouseReleases_ = 0;
    int mouseMoves_ = 0;
    int keyReleases_ = 0;
};

// Another program's window, made active by the window manager: the clerk works there until a
// click brings the program under test back. The window goes with the object.
class OtherProgram {
public:
    OtherProgram()
    {
        // In the screen's lower right corner, clear of the program's lists.
        window_.start(QStringLiteral("xmessage"),
                      {QStringLiteral("-geometry"), QStringLiteral("-0-0"),
                       QStringLiteral("-title"), Title(), QStringLiteral("another program")});
    }
    ~OtherProgram()
    {
        window_.kill();
        window_.waitForFinished();
    }
    OtherProgram(const OtherProgram &) = delete;
    OtherProgram &operator=(const OtherProgram &) = delete;

    // Waits for the window to show and makes it the active one; false when it never did.
    bool Activate()
    {
        if (!window_.waitForStarted())
            return false;
        // A search that meets a window going away just then (the other program's window of a
        // step before) dies with BadWindow: the windows are searched again.
        for (int search = 0; search < 5; ++search)
            if (QProcess::execute(QStringLiteral("xdotool"),
                                  {QStringLiteral("search"), QStringLiteral("--sync"),
                                   QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                   Title(), QStringLiteral("windowactivate"),
                                   QStringLiteral("--sync")}) == 0)
                return true;
        return false;
    }

private:
    static QString Title() { return QStringLiteral("ravelt-test-other-program"); }

    QProcess window_;
};

} // namespace fixtures
