#include "shell/after_activation.h"

#include <QApplication>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPoint>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace shell {

namespace {

const char *const kWaitingRead = "ravelt_read_after_activation";
// How soon a read that is due runs again when the clerk gives no input: nothing tells when
// another workstation's hold ends.
constexpr int kRetryMs = 1000;

void Wait(QWidget &window, std::function<bool()> read, bool due);

// Watches the application's input until the input that came with an activation is done, then
// runs the read once, after what that input does.
class WaitingRead : public QObject {
public:
    // `due`: a read that was not done, run again at the next input or, none coming, shortly.
    WaitingRead(QWidget &window, std::function<bool()> read, bool due)
        : QObject(&window), read_(std::move(read)), pointer_(QCursor::pos()),
          clicking_(QGuiApplication::mouseButtons() != Qt::NoButton)
    {
        setObjectName(QLatin1String(kWaitingRead));
        qApp->installEventFilter(this);
        doubleClick_.setSingleShot(true);
        connect(&doubleClick_, &QTimer::timeout, this, [this] { Done(); });
        if (due) {
            retry_.setSingleShot(true);
            // A gesture under way runs the read at its end; a button seen pressed whose release
            // went elsewhere (a box's own loop) holds nothing up.
            connect(&retry_, &QTimer::timeout, this, [this] {
                if (doubleClick_.isActive())
                    return;
                if (QGuiApplication::mouseButtons() == Qt::NoButton)
                    Done();
                else
                    retry_.start(kRetryMs);
            });
            retry_.start(kRetryMs);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Each input once, as its window hears it; what the program sends itself is no input.
        if (!event->spontaneous() || !watched->isWindowType())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (doubleClick_.isActive()) {
                doubleClick_.stop();
                lastPress_ = true;
            }
            clicking_ = true;
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)
                Released();
            break;
        case QEvent::MouseMove:
            // Qt moves the pointer to a press's place it had not heard of before the press: only
            // a move away from where the pointer stood at the activation is the clerk's.
            if (!clicking_ &&
                static_cast<QMouseEvent *>(event)->globalPosition().toPoint() != pointer_)
                Done();
            break;
        case QEvent::KeyPress:
        case QEvent::Wheel:
            // After a click's release they end its gesture too.
            if (!clicking_ || doubleClick_.isActive())
                Done();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The last button up: the gesture is done, unless a press comes within the double-click
    // interval, whose release then ends it.
    void Released()
    {
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        if (lastPress_ || interval <= 0)
            Done();
        else
            doubleClick_.start(interval);
    }

    void Done()
    {
        if (done_)
            return;
        done_ = true;
        doubleClick_.stop();
        retry_.stop();
        qApp->removeEventFilter(this);
        setObjectName(QString()); // an activation from now on asks a read of its own
        // Queued: the input is delivered, and what it does done, before.
        auto *window = static_cast<QWidget *>(parent());
        QTimer::singleShot(0, window, [window, read = read_] {
            if (!read())
                Wait(*window, read, true);
        });
        deleteLater();
    }

    std::function<bool()> read_;
    QPoint pointer_;
    bool clicking_;
    bool lastPress_ = false; // the second press of a double click came
    bool done_ = false;
    QTimer doubleClick_;
    QTimer retry_;
};

void Wait(QWidget &window, std::function<bool()> read, bool due)
{
    if (!window.findChild<QObject *>(QLatin1String(kWaitingRead), Qt::FindDirectChildrenOnly))
        new WaitingRead(window, std::move(read), due);
}

} // namespace

void ReadAfterActivation(QWidget &window, ActivatedBy by, std::function<bool()> read)
{
    if (window.findChild<QObject *>(QLatin1String(kWaitingRead), Qt::FindDirectChildrenOnly))
        return;
    if (by == ActivatedBy::Program && QGuiApplication::mouseButtons() == Qt::NoButton) {
        if (!read())
            Wait(window, std::move(read), true);
        return;
    }
    Wait(window, std::move(read), false);
}

void KeepDue(QWidget &window, std::function<bool()> read)
{
    Wait(window, std::move(read), true);
}

void WhenMadeActiveIn(QMdiArea &area, QWidget &window, std::function<void(ActivatedBy)> activated)
{
    QObject::connect(&area, &QMdiArea::subWindowActivated, &window,
                     [&window, activated = std::move(activated)](QMdiSubWindow *sub) {
                         if (sub && sub->widget() == &window)
                             activated(window.isActiveWindow() ? ActivatedBy::Program
                                                               : ActivatedBy::WindowSystem);
                     });
}

} // namespace shell
