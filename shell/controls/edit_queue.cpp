#include "shell/controls/edit_queue.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace shell {

EditQueue::EditQueue(QWidget &window) : QObject(&window), window_(window) {}

EditQueue::~EditQueue()
{
    Watch(false);
}

void EditQueue::Add(std::function<bool()> step, std::function<void()> drop)
{
    steps_.push_back({std::move(step), std::move(drop)});
    Watch(true);
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!ButtonPressUnderWay())
                Run();
        },
        Qt::QueuedConnection);
}

bool EditQueue::Run()
{
    if (running_)
        return false;
    // A step may close the window, and this queue with it.
    const QPointer<EditQueue> alive(this);
    running_ = true;
    bool done = true;
    while (!steps_.empty()) {
        const Step step = std::move(steps_.front());
        steps_.pop_front();
        if (!step.run())
            done = false;
        if (!alive)
            return false;
    }
    running_ = false;
    Watch(false);
    return done;
}

void EditQueue::DropQueued()
{
    // A drop may show nothing and run no event loop: none is added meanwhile. The newest goes
    // first, so that an input edited twice ends at what it held before the first edit.
    std::deque<Step> dropped;
    dropped.swap(steps_);
    for (auto step = dropped.rbegin(); step != dropped.rend(); ++step)
        if (step->drop)
            step->drop();
    if (!running_)
        Watch(false);
}

bool EditQueue::eventFilter(QObject *watched, QEvent *event)
{
    // A press on a push button waited for its click; a click that did not come (released
    // elsewhere) leaves the queue to run once the release is handled.
    if (event->type() == QEvent::MouseButtonRelease && !steps_.empty() && InWindow(watched))
        QMetaObject::invokeMethod(
            this, [this] { Run(); }, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

bool EditQueue::InWindow(const QObject *object) const
{
    if (!object || !object->isWidgetType())
        return false;
    const auto *widget = static_cast<const QWidget *>(object);
    return widget == &window_ || window_.isAncestorOf(widget);
}

bool EditQueue::ButtonPressUnderWay() const
{
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
        return false;
    QWidget *focus = QApplication::focusWidget();
    return qobject_cast<QPushButton *>(focus) && InWindow(focus);
}

void EditQueue::Watch(bool watching)
{
    watching = watching && !steps_.empty();
    if (watching == watching_)
        return;
    watching_ = watching;
    if (watching)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

} // namespace shell
