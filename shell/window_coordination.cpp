#include "shell/window_coordination.h"

#include "shell/context/working_context.h"
#include "shell/main_window.h"
#include "shell/shortcut_keys.h"
#include "shell/user_rights.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QWindow>

#include <algorithm>
#include <map>

namespace shell {

namespace {

const QString kBrowseToolTip = QStringLiteral("Πίνακας Alt+Π  -  Οθόνη Alt+Ο");

// The record windows whose table view (`tdbg`) and card view (`ssNewEdit`) the view keys switch.
const QStringList kViewWindows = {
    QStringLiteral("frmTeachers"),  QStringLiteral("frmStations"),
    QStringLiteral("frmUsers"),     QStringLiteral("frmCompanies"),
    QStringLiteral("frmLabels"),    QStringLiteral("frmPayTerms"),
    QStringLiteral("frmRelations"), QStringLiteral("frmTeachersRelations"),
    QStringLiteral("frmTypes"),     QStringLiteral("frmSchools")};

const QString kAreaKeeperName = QStringLiteral("ravelt_area_keeper");

void KeepFrameInArea(QMdiSubWindow &frame)
{
    if (frame.isMaximized() || frame.isMinimized() || !frame.mdiArea())
        return;
    const QRect room = frame.mdiArea()->viewport()->rect();
    const QPoint at = PlaceInside(frame.geometry(), room);
    if (at != frame.pos())
        frame.move(at);
}

// The window's frame as the window system has it now; the widget's own frame geometry is what it
// last heard of it, which may be from before the window manager framed it.
QMargins FrameMargins(const QWidget &window)
{
    if (const QWindow *handle = window.windowHandle())
        return handle->frameMargins();
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// Where a dialog may lie: the work area of the window that owns it (its client area within the
// screen's available area), and the screen's available area for a dialog larger than that.
struct DialogRoom {
    QRect area;
    QRect screen;
    QMargins ownerFrame;
};

std::optional<DialogRoom> RoomOf(const QWidget &dialog)
{
    const QWidget *owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    if (!owner || owner == &dialog)
        return std::nullopt;
    const QScreen *screen = owner->screen();
    const QRect available = screen ? screen->availableGeometry() : owner->geometry();
    const QRect area = owner->geometry().intersected(available);
    if (!area.isValid())
        return std::nullopt;
    return DialogRoom{area, available, FrameMargins(*owner)};
}

// A dialog's frame. Until the window system has framed it (on X11, until it is mapped) its
// frame is unknown, and what it tells of it on the way is not the frame: it is taken to be as
// wide as its owner's.
QRect FrameRect(const QWidget &dialog, const QMargins &estimate, bool framed)
{
    const QMargins margins = framed ? FrameMargins(dialog) : QMargins();
    return dialog.geometry().marginsAdded(margins.isNull() ? estimate : margins);
}

// Moves the dialog so that its frame, now at `frame`, stands at `at`. Before mapping this places
// the client area itself, which the window manager then frames where it stands.
void MoveFrame(QWidget &dialog, const QRect &frame, QPoint at)
{
    const QPoint shift = at - frame.topLeft();
    if (!shift.isNull())
        dialog.move(dialog.pos() + shift);
}

// Moves a shown dialog inside its room, first to the middle of what `centredOn` names, if
// anything.
void PlaceInRoom(QWidget &dialog, std::optional<Opening> centredOn, bool framed)
{
    const std::optional<DialogRoom> room = RoomOf(dialog);
    if (!room || !dialog.isVisible())
        return;
    const QRect frame = FrameRect(dialog, room->ownerFrame, framed);
    QRect wanted = frame;
    if (centredOn) {
        const QRect around = *centredOn == Opening::OnScreen ? room->screen : room->area;
        wanted.moveTopLeft(around.topLeft() + QPoint((around.width() - frame.width()) / 2,
                                                     (around.height() - frame.height()) / 2));
    }
    MoveFrame(dialog, frame, PlaceDialog(wanted, room->area, room->screen));
}

// Watches a window's showing and size. A dialog is placed as it first shows, before the window
// system maps it, where its opening says (a dialog that placed itself keeps its place), with its
// frame taken for its owner's; once mapped, framed, it is placed so again with its own frame.
// From then on, grown or shown again, it moves only as far as it must to stay inside its room.
class AreaKeeper : public QObject {
public:
    AreaKeeper(QWidget &window, Opening opening)
        : QObject(&window), window_(window), opening_(opening)
    {
        setObjectName(kAreaKeeperName);
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Expose && watched == handle_ && handle_ && handle_->isExposed()) {
            Framed();
            return false;
        }
        if (type != QEvent::Show && type != QEvent::Resize)
            return false;
        auto *frame = qobject_cast<QMdiSubWindow *>(window_.parentWidget());
        if (frame)
            KeepFrame(*frame, watched, type);
        else if (window_.isWindow() && watched == &window_)
            KeepDialog(type);
        return false;
    }

private:
    void KeepFrame(QMdiSubWindow &frame, QObject *watched, QEvent::Type type)
    {
        if (type != QEvent::Resize && type != QEvent::Show)
            return;
        if (watched == &window_ && frame_ != &frame) {
            frame_ = &frame;
            frame.installEventFilter(this);
        }
        KeepFrameInArea(frame);
    }

    void KeepDialog(QEvent::Type type)
    {
        if (type == QEvent::Show && !opened_) {
            opened_ = true;
            selfPlaced_ = window_.testAttribute(Qt::WA_Moved);
            PlaceInRoom(window_, CentredOn(), false);
            // Placed: the dialog's own centring on its parent must not follow.
            window_.setAttribute(Qt::WA_Moved);
            // The window system tells of its frame once it shows it.
            handle_ = window_.windowHandle();
            if (handle_)
                handle_->installEventFilter(this);
        } else if (type == QEvent::Show || (type == QEvent::Resize && opened_)) {
            PlaceInRoom(window_, std::nullopt, framed_);
        }
    }

    void Framed()
    {
        handle_->removeEventFilter(this);
        framed_ = true;
        PlaceInRoom(window_, CentredOn(), true);
    }

    // What the dialog opens centred on; nothing for a dialog that placed itself.
    std::optional<Opening> CentredOn() const
    {
        return selfPlaced_ ? std::nullopt : std::optional<Opening>(opening_);
    }

    QWidget &window_;
    const Opening opening_;
    QPointer<QMdiSubWindow> frame_;
    QPointer<QWindow> handle_;
    bool opened_ = false;
    bool selfPlaced_ = false;
    bool framed_ = false;
};

const QString kWindowHoldsName = QStringLiteral("ravelt_window_holds");
const char *const kHeldMenus[] = {"mnuFiles", "mnuTools", "mnuWindows"};

// What each window put out of reach, by that window's name: the frames of the other windows it
// disabled, and the three menus while any window holds anything. A frame comes back when the
// last window that holds it lets go, whatever windows have come or gone meanwhile; a frame that
// was disabled for a reason of its own is never taken, so never given back. A holder that goes
// without letting go lets go as it goes.
class WindowHolds : public QObject {
public:
    static WindowHolds &Of(frmMdi &mdi)
    {
        WindowHolds *holds = Find(mdi);
        return holds ? *holds : *new WindowHolds(mdi);
    }

    static WindowHolds *Find(const frmMdi &mdi)
    {
        return mdi.findChild<WindowHolds *>(kWindowHoldsName, Qt::FindDirectChildrenOnly);
    }

    bool Any() const { return !holdings_.empty(); }
    QString AnyHolder() const { return holdings_.empty() ? QString() : holdings_.begin()->first; }

    void Take(const QString &holder, QWidget *holderWindow, const QList<QWidget *> &frames)
    {
        Holding &holding = holdings_[holder];
        if (holderWindow && !holding.window) {
            holding.window = holderWindow;
            holding.gone = connect(holderWindow, &QObject::destroyed, this,
                                   [this, holder] { Release(holder); });
        }
        for (QWidget *frame : frames) {
            if (Holds(holding, frame))
                continue;
            if (!Held(frame)) {
                if (frame->testAttribute(Qt::WA_Disabled))
                    continue;
                frame->setEnabled(false);
            }
            holding.frames.append(frame);
        }
        ShowMenus();
    }

    void Release(const QString &holder)
    {
        const auto found = holdings_.find(holder);
        if (found != holdings_.end()) {
            const Holding holding = found->second;
            holdings_.erase(found);
            disconnect(holding.gone);
            for (const QPointer<QWidget> &frame : holding.frames)
                if (frame && !Held(frame))
                    frame->setEnabled(true);
        }
        ShowMenus();
    }

private:
    explicit WindowHolds(frmMdi &mdi) : QObject(&mdi)
    {
        setObjectName(kWindowHoldsName);
        for (const char *name : kHeldMenus)
            if (QMenu *menu = mdi.Menu(QString::fromLatin1(name)))
                menus_.append(menu->menuAction());
    }

    bool Held(const QWidget *frame) const
    {
        return std::any_of(holdings_.begin(), holdings_.end(),
                           [frame](const auto &entry) { return Holds(entry.second, frame); });
    }

    void ShowMenus()
    {
        for (const QPointer<QAction> &menu : menus_)
            if (menu)
                menu->setEnabled(holdings_.empty());
    }

    struct Holding {
        QPointer<QWidget> window;
        QList<QPointer<QWidget>> frames;
        QMetaObject::Connection gone;
    };

    static bool Holds(const Holding &holding, const QWidget *frame)
    {
        return std::any_of(holding.frames.begin(), holding.frames.end(),
                           [frame](const QPointer<QWidget> &held) { return held == frame; });
    }
    std::map<QString, Holding> holdings_;
    QList<QPointer<QAction>> menus_;
};

void SwitchViews(frmMdi &mdi, bool card)
{
    for (QWidget *window : mdi.ChildWindows()) {
        if (!kViewWindows.contains(window->objectName()))
            continue;
        QWidget *table = window->findChild<QWidget *>(QStringLiteral("tdbg"));
        QWidget *cardView = window->findChild<QWidget *>(QStringLiteral("ssNewEdit"));
        const bool shown = (table && !table->isHidden()) || (cardView && !cardView->isHidden());
        if (!shown)
            continue;
        if (cardView)
            cardView->setVisible(card);
        if (table)
            table->setVisible(!card);
    }
}

// The change dialogs in the order of the status-bar panels they change.
const QStringList kChangeDialogs = {
    QStringLiteral("frmChangePayTerm"), QStringLiteral("frmChangeCompany"),
    QStringLiteral("frmChangeStation"), QStringLiteral("frmChangeUser"),
    QStringLiteral("frmChangeDate")};

int PanelOfDialog(const QString &formName)
{
    return int(kChangeDialogs.indexOf(formName)) + 1; // 0: none
}

} // namespace

void GlobalShortcutKeys(frmMdi &mdi, int &keyCode)
{
    const auto enabled = [&mdi](int button) { return mdi.Button(button)->isEnabled(); };
    switch (keyCode) {
    case kCalculatorKey:
        // The program's own calculator: no outside program is started.
        mdi.OpenWindow(QStringLiteral("frmCalculator"));
        keyCode = 0;
        break;
    case kFindKey:
        if (enabled(kFindButton)) {
            mdi.OpenWindow(QStringLiteral("frmFind"));
            keyCode = 0;
        }
        break;
    case kCalendarKey:
        mdi.OpenWindow(QStringLiteral("frmCalendar"));
        keyCode = 0;
        break;
    case kCardViewKey:
        if (enabled(kBrowseButton) && mdi.BrowseImage() == kTableViewImage) {
            mdi.SetBrowseImage(kCardViewImage);
            mdi.Button(kBrowseButton)->setToolTip(kBrowseToolTip);
            SwitchViews(mdi, true);
        }
        break;
    case kTableViewKey:
        if (enabled(kBrowseButton) && mdi.BrowseImage() == kCardViewImage) {
            mdi.SetBrowseImage(kTableViewImage);
            mdi.Button(kBrowseButton)->setToolTip(kBrowseToolTip);
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            SwitchViews(mdi, false);
            QGuiApplication::restoreOverrideCursor();
            keyCode = 0;
        }
        break;
    case kSortKey:
        if (enabled(kSortButton)) {
            mdi.OpenWindow(QStringLiteral("frmSort"));
            keyCode = 0;
        }
        break;
    default:
        break;
    }
}

void EnableOtherForms(frmMdi &mdi, const QString &formName, bool enabled)
{
    WindowHolds &holds = WindowHolds::Of(mdi);
    if (enabled) {
        holds.Release(formName);
        return;
    }
    QList<QWidget *> frames;
    for (QWidget *child : mdi.ChildWindows()) {
        if (child->objectName() == formName)
            continue;
        QWidget *frame = qobject_cast<QMdiSubWindow *>(child->parentWidget());
        frames.append(frame ? frame : child);
    }
    holds.Take(formName, mdi.ChildWindow(formName), frames);
}

bool EditHolds(const frmMdi &mdi)
{
    const WindowHolds *holds = WindowHolds::Find(mdi);
    return holds && holds->Any();
}

QString EditHolder(const frmMdi &mdi)
{
    const WindowHolds *holds = WindowHolds::Find(mdi);
    return holds ? holds->AnyHolder() : QString();
}

bool IsChangeDialog(const QString &windowName)
{
    return kChangeDialogs.contains(windowName);
}

void LockForEdit(frmMdi &mdi, const QString &formName, bool editing)
{
    EnableOtherForms(mdi, formName, !editing);
    mdi.SetToolbarForForm(formName, !editing);
    FindUserUseAuthoritiesToolBar(mdi);
}

void ShowCardForEdit(QWidget &list, QWidget &card, const frmMdi *mdi, bool editing)
{
    if (editing) {
        list.hide();
        card.show();
        card.raise();
    } else if (mdi && mdi->BrowseImage() == kTableViewImage) {
        card.hide();
        list.show();
    }
}

void UnloadOtherForms(frmMdi &mdi, const QString &formName)
{
    const bool keepPayWindow = formName != QLatin1String("frmChangeCompany");
    QList<QWidget *> children = mdi.ChildWindows();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const QString name = (*it)->objectName();
        if (name == formName || (keepPayWindow && name == QLatin1String("frmTeachersPay")))
            continue;
        QWidget *frame = qobject_cast<QMdiSubWindow *>((*it)->parentWidget());
        (frame ? frame : *it)->close();
    }
}

void RestoreAfterChangeDialog(frmMdi &mdi, const QString &formName)
{
    mdi.MenuEntry(QStringLiteral("mnuAbout"))->setEnabled(true);
    EnableOtherForms(mdi, formName, true);
    for (int button = kFindButton; button <= kBrowseButton; ++button)
        mdi.HideButton(button);
    // The change buttons come back only as far as the user's rights allow, and not while another
    // window still edits: a tool closed during an edit must not open a way to change the period
    // or the company under it.
    for (int button = kChangePayTermButton; button <= kChangeStationButton; ++button)
        mdi.SetButtonShown(button, true);
    // An edit hides the calendar and the calculator too; with the last hold they come back, also
    // when the editing window was closed rather than left.
    if (!EditHolds(mdi)) {
        mdi.SetButtonShown(kCalendarButton, true);
        mdi.SetButtonShown(kCalcButton, true);
    }

    WorkingContext &context = mdi.Context();
    if (!context.ContextChanged)
        return;
    const int panel = PanelOfDialog(formName);
    if (panel == 0)
        return;
    mdi.StartBlink(panel);
    context.ContextChanged = false;
}

void SetToolbarForForm(frmMdi &mdi, const QString &askedBy, bool asked)
{
    // While a window edits, the toolbar is that edit's whichever window asks (one activated
    // beneath the edit, a tool closed): nothing shows that the edit hides.
    const QString holder = EditHolder(mdi);
    const QString &formName = holder.isEmpty() ? askedBy : holder;
    const bool show = holder.isEmpty() && asked;
    enum class Rule { Off, Follow, Kept };
    static const QStringList kRecordWindows = {QStringLiteral("frmTeachersRelations"),
                                               QStringLiteral("frmStations"),
                                               QStringLiteral("frmUsers"),
                                               QStringLiteral("frmCompanies"),
                                               QStringLiteral("frmLabels"),
                                               QStringLiteral("frmRelations"),
                                               QStringLiteral("frmPayTerms"),
                                               QStringLiteral("frmTypes"),
                                               QStringLiteral("frmSchools")};
    static const QStringList kToolWindows = {
        QStringLiteral("frmSystem"), QStringLiteral("frmMKlim"), QStringLiteral("frmFamilyBonus")};
    // The calendar and the calculator hold nothing: they leave the change buttons as the
    // holds of the other windows set them, as the menus are.
    static const QStringList kTools = {QStringLiteral("frmCalendar"),
                                       QStringLiteral("frmCalculator")};

    // Buttons 1-2, 3, 4-8, 9, 10.
    Rule rules[5] = {Rule::Off, Rule::Off, Rule::Follow, Rule::Follow, Rule::Follow};
    if (kRecordWindows.contains(formName)) {
        rules[1] = Rule::Follow;
    } else if (formName == QLatin1String("frmTeachers")) {
        rules[0] = rules[1] = Rule::Follow;
    } else if (kToolWindows.contains(formName)) {
        rules[2] = Rule::Off;
        rules[3] = rules[4] = Rule::Kept;
    } else if (kTools.contains(formName)) {
        rules[2] = rules[3] = rules[4] = Rule::Kept;
    } else if (formName == QLatin1String("frmTeachersPay")) {
        rules[4] = Rule::Kept;
    }
    const auto group = [](int button) {
        return button <= 2 ? 0 : button == 3 ? 1 : button <= 8 ? 2 : button == 9 ? 3 : 4;
    };
    for (int button = kFindButton; button <= kCalcButton; ++button) {
        switch (rules[group(button)]) {
        case Rule::Off:
            mdi.HideButton(button);
            break;
        case Rule::Follow:
            mdi.SetButtonShown(button, show);
            break;
        case Rule::Kept:
            break;
        }
    }
}

void ShowFindButton(frmMdi &mdi, const QString &formName, bool mainPanelActive)
{
    (void)formName;
    mdi.SetButtonShown(kFindButton, !mainPanelActive);
}

bool IsFormOpen(const frmMdi &mdi, const QString &formName)
{
    if (mdi.ChildWindows().isEmpty())
        return false;
    return formName == mdi.objectName() || mdi.ChildWindow(formName) != nullptr;
}

int CascadeOffset(const frmMdi &mdi)
{
    // 325 twips per window at 15 twips a pixel.
    return std::max(0, int(mdi.ChildWindows().size()) - 1) * 22;
}

void PlaceCascaded(QWidget &window, const frmMdi &mdi)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window.parentWidget())) {
        const int offset = CascadeOffset(mdi);
        PlaceInArea(*frame, frame->sizeHint(), QPoint(offset, offset));
    }
}

void PlaceInArea(QMdiSubWindow &frame, QSize wanted, std::optional<QPoint> place)
{
    // A frame the area shows maximised or minimised keeps the area's own geometry: resizing it
    // in that state would leave it without a title bar and past the area's edges.
    if (frame.isMaximized() || frame.isMinimized())
        return;
    QMdiArea *area = frame.mdiArea();
    const QSize room = area ? area->viewport()->size() : QSize();
    QSize size = wanted;
    if (room.isValid() && !room.isEmpty())
        size = size.boundedTo(room);
    frame.resize(size);
    QPoint at = place.value_or(frame.pos());
    if (room.isValid() && !room.isEmpty())
        at = PlaceInside(QRect(at, frame.size()), QRect(QPoint(), room));
    frame.move(at);
}

QPoint PlaceInside(const QRect &frame, const QRect &area)
{
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    return {x, y};
}

void KeepInArea(QWidget &window, Opening opening)
{
    if (window.findChild<QObject *>(kAreaKeeperName, Qt::FindDirectChildrenOnly))
        return;
    new AreaKeeper(window, opening);
}

QPoint PlaceDialog(const QRect &frame, const QRect &area, const QRect &screen)
{
    // Along each side: inside the area when the dialog fits it, else inside the screen; larger
    // than the screen too, its top or left edge at the area's.
    const auto place = [](int at, int length, int start, int room, int screenStart,
                          int screenRoom) {
        if (length > room && length <= screenRoom) {
            start = screenStart;
            room = screenRoom;
        }
        return std::max(start, std::min(at, start + room - length));
    };
    return {place(frame.left(), frame.width(), area.left(), area.width(), screen.left(),
                  screen.width()),
            place(frame.top(), frame.height(), area.top(), area.height(), screen.top(),
                  screen.height())};
}

bool MadeActiveBy(const QWidget &window, const QEvent &event)
{
    if (event.type() == QEvent::Show && !event.spontaneous())
        return true;
    if (event.type() != QEvent::Show && event.type() != QEvent::WindowActivate &&
        event.type() != MadeCurrentEvent())
        return false;
    const auto *frame = qobject_cast<const QMdiSubWindow *>(window.parentWidget());
    const QMdiArea *area = frame ? frame->mdiArea() : nullptr;
    return !area || area->currentSubWindow() == frame;
}

QEvent::Type MadeCurrentEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void TellMadeCurrent(QWidget &window)
{
    QEvent made(MadeCurrentEvent());
    QCoreApplication::sendEvent(&window, &made);
}

void TabKeyPaging(int &keyCode, Qt::KeyboardModifiers shift, QTabWidget &tabs)
{
    if (!tabs.isEnabled() || tabs.count() == 0)
        return;
    const bool ctrlOnly = shift == Qt::ControlModifier;
    const int count = tabs.count();
    int target = tabs.currentIndex();
    int step = 0;
    if (keyCode == Qt::Key_PageUp) {
        if (ctrlOnly)
            target = 0;
        else
            step = -1;
    } else if (keyCode == Qt::Key_PageDown) {
        if (ctrlOnly)
            target = count - 1;
        else
            step = 1;
    } else {
        return;
    }
    if (step != 0) {
        // At most one round: with no visible tab the current one stays.
        int candidate = target;
        target = -1;
        for (int i = 0; i < count; ++i) {
            candidate = (candidate + step + count) % count;
            if (tabs.isTabVisible(candidate)) {
                target = candidate;
                break;
            }
        }
        if (target < 0)
            return;
    }
    tabs.setCurrentIndex(target);
    keyCode = 0;
}

void ArrangeControls(int left, int top, const QList<QWidget *> &controls)
{
    if (controls.size() <= 1)
        return;
    for (int i = 0; i < controls.size(); ++i) {
        QWidget *control = controls[i];
        control->move(left, top + qRound(400.0 * i / 15.0));
        control->setVisible(true);
        control->setEnabled(true);
        QFont font = control->font();
        font.setBold(false);
        control->setFont(font);
        if (i > 0)
            QWidget::setTabOrder(controls[i - 1], control);
    }
}

} // namespace shell
