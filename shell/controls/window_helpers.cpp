#include "shell/controls/window_helpers.h"

#include "shell/window_coordination.h"

#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSignalBlocker>
#include <QWidget>

namespace shell {

void FillCombo(QComboBox &combo, const std::vector<ListEntry> &entries)
{
    const QSignalBlocker blocker(combo);
    combo.clear();
    for (const ListEntry &entry : entries)
        combo.addItem(entry.text, QVariant::fromValue<qlonglong>(entry.id));
    combo.setCurrentIndex(-1);
}

int ComboIndexOfId(const QComboBox &combo, std::int64_t id)
{
    for (int i = 0; i < combo.count(); ++i)
        if (combo.itemData(i).toLongLong() == id)
            return i;
    return -1;
}

namespace {

// A child window's frame centred on the screen, then moved only as far as needed to lie inside
// the area of the child windows.
void CentreFrame(QMdiSubWindow &frame)
{
    const QMdiArea *area = frame.mdiArea();
    const QScreen *screen = area ? area->screen() : nullptr;
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QPoint centred = available.topLeft() + QPoint((available.width() - frame.width()) / 2,
                                                        (available.height() - frame.height()) / 2);
    PlaceInArea(frame, frame.size(), area->viewport()->mapFromGlobal(centred));
}

// Centres the window's frame as it first shows, once the main window has framed it.
class FrameCentring : public QObject {
public:
    explicit FrameCentring(QWidget &window) : QObject(&window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto *frame =
                qobject_cast<QMdiSubWindow *>(static_cast<QWidget *>(watched)->parentWidget()))
            CentreFrame(*frame);
        watched->removeEventFilter(this);
        deleteLater();
        return false;
    }
};

} // namespace

void CenterForm(QWidget &window)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window.parentWidget())) {
        CentreFrame(*frame);
        return;
    }
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window.move(area.left() + (area.width() - window.width()) / 2,
                area.top() + (area.height() - window.height()) / 2);
    // A window the main window is about to frame as a child window is centred once framed.
    if (!window.isVisible())
        new FrameCentring(window);
}

} // namespace shell
