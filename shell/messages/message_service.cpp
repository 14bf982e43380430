/*
 * Every box and modal dialog passes through Show or Exec, which hand it to an installed answerer
 * or driver, or else to a real QMessageBox or QDialog. The service also finds the end of the
 * clerk's event. AtEventEnd, FailureTold and RecordStored arm a zero timer, and EventEnded runs
 * the queued work and clears the per-event state only once no box is up. RecordingAnswerer
 * installs both hooks for tests, recording what is shown and answering from scripted queues while
 * imitating a modal box. AskSecret builds a masked prompt and runs it through Exec.
 */
#include "shell/messages/message_service.h"

#include "platform/db/database.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace shell {

namespace {

// MessageIcon::None, and any value outside the enum, fall through to NoIcon.
QMessageBox::Icon BoxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageService::MessageService() = default;
MessageService::~MessageService() = default;

void MessageService::SetParentWindow(QWidget *parent)
{
    parent_ = parent;
}

void MessageService::Info(const QString &title, const QString &text)
{
    Show({MessageIcon::Information, MessageButtons::Ok, title, text});
}

void MessageService::Warning(const QString &title, const QString &text)
{
    Show({MessageIcon::Warning, MessageButtons::Ok, title, text});
}

void MessageService::Error(const QString &title, const QString &text)
{
    Show({MessageIcon::Critical, MessageButtons::Ok, title, text});
}

void MessageService::Plain(const QString &title, const QString &text)
{
    Show({MessageIcon::None, MessageButtons::Ok, title, text});
}

bool MessageService::Question(const QString &title, const QString &text, Answer defaultAnswer)
{
    return Show({MessageIcon::Question, MessageButtons::YesNo, title, text, defaultAnswer}) ==
           Answer::Yes;
}

bool MessageService::DangerQuestion(const QString &title, const QString &text)
{
    return Show({MessageIcon::Critical, MessageButtons::YesNo, title, text, Answer::No}) ==
           Answer::Yes;
}

bool MessageService::Confirm(const QString &title, const QString &text)
{
    return Show({MessageIcon::Information, MessageButtons::OkCancel, title, text, Answer::Ok}) ==
           Answer::Ok;
}

Answer MessageService::Show(const Message &message)
{
    // A box always shows the arrow, whatever pointer the interrupted work had set.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    // Counts nested boxes: a box runs the event loop, so another box can open inside it, and the
    // count reaches zero only when the outermost one closes.
    ++boxes_;
    // An installed answerer replaces the real box entirely; ShowBox is not called then.
    const Answer answer = answerer_ ? answerer_(message) : ShowBox(message);
    // An end that came while the box was up waits for the rest of the event that showed it.
    if (--boxes_ == 0 && eventEndAfterBox_) {
        // The flag is cleared first because ArmEventEnd returns at once while it is set.
        eventEndAfterBox_ = false;
        ArmEventEnd();
    }
    return answer;
}

void MessageService::AtEventEnd(QObject *context, std::function<void()> work)
{
    // The context is held as a QPointer, so work whose context was destroyed before the end is
    // skipped, not run.
    atEventEnd_.emplace_back(context, std::move(work));
    ArmEventEnd();
}

void MessageService::FailureTold()
{
    failureTold_ = true;
    ArmEventEnd();
}

void MessageService::FailureTold(const QString &kind)
{
    // An empty kind keeps the kind told before but still marks this event as told.
    if (!kind.isEmpty())
        toldKind_ = kind;
    FailureTold();
}

void MessageService::RecordStored(const StoredRecord &record)
{
    // A later record stored in the same event replaces the earlier one.
    stored_ = record;
    ArmEventEnd();
}

void MessageService::ArmEventEnd()
{
    // At most one timer is pending. While the end waits for a box, Show arms it again when the
    // last box closes.
    if (eventEndArmed_ || eventEndAfterBox_)
        return;
    eventEndArmed_ = true;
    // Tied to eventTimer_, so a service destroyed before the timer fires drops the callback.
    QTimer::singleShot(0, &eventTimer_, [this] { EventEnded(); });
}

void MessageService::EventEnded()
{
    eventEndArmed_ = false;
    // The timer fired inside a box's own event loop, which is not the event's end; it is deferred
    // to Show.
    if (boxes_ > 0) {
        eventEndAfterBox_ = true;
        return;
    }
    // The list is moved out before running, so work that queues more work through AtEventEnd lands
    // in a fresh list and arms the next end.
    auto works = std::move(atEventEnd_);
    atEventEnd_.clear();
    for (const auto &[context, work] : works)
        if (context)
            work();
    // toldKind_ is left alone: it outlives the event until ShownReadWentThrough.
    failureTold_ = false;
    stored_.reset();
}

int MessageService::Exec(QDialog &dialog)
{
    if (dialogDriver_)
        return dialogDriver_(dialog);
    return dialog.exec();
}

void MessageService::SetAnswerer(Answerer answerer)
{
    answerer_ = std::move(answerer);
}

void MessageService::SetDialogDriver(DialogDriver driver)
{
    dialogDriver_ = std::move(driver);
}

Answer MessageService::ShowBox(const Message &message)
{
    QMessageBox box(BoxIcon(message.icon), message.title, message.text, QMessageBox::NoButton,
                    parent_);
    // OK is both the default and the Esc button, so the answer is always Ok.
    if (message.buttons == MessageButtons::Ok) {
        QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        box.exec();
        return Answer::Ok;
    }
    if (message.buttons == MessageButtons::OkCancel) {
        QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        QPushButton *cancel = box.addButton(QStringLiteral("Άκυρο"), QMessageBox::RejectRole);
        // Enter gives OK unless Cancel is the default. Esc always gives Cancel, and any close
        // without OK also counts as Cancel.
        box.setDefaultButton(message.defaultAnswer == Answer::Cancel ? cancel : ok);
        box.setEscapeButton(cancel);
        box.exec();
        return box.clickedButton() == ok ? Answer::Ok : Answer::Cancel;
    }
    QPushButton *yes = box.addButton(QStringLiteral("Ναι"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("Όχι"), QMessageBox::NoRole);
    // Only a default of Yes makes Yes preferred; Ok, No or Cancel all pick No, as DangerQuestion's
    // No does. Esc gives the same as Enter.
    QPushButton *preferred = message.defaultAnswer == Answer::Yes ? yes : no;
    box.setDefaultButton(preferred);
    box.setEscapeButton(preferred);
    box.exec();
    // A box closed without a click has no clicked button and answers No.
    return box.clickedButton() == yes ? Answer::Yes : Answer::No;
}

namespace {

// What a real modal box does while it is up: the events waiting run, zero timers among them.
// A box over a transaction has been told at once (CheckEventLoopNow), not once more per turn.
void RunEventLoopAsABox()
{
    // A single turn: the quit timer is queued behind the events already waiting, so they run and
    // then the loop ends.
    const db::ModalYield told;
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

// What a real modal box does to the windows behind it while it is up: they take no key and no
// click. It takes the focus too, which lets a button pressed when it came go without its click.
class BlockedBehind : public QObject {
public:
    BlockedBehind()
    {
        // Lifts a focused button that is held down, so its later release does not click it.
        if (auto *pressed = qobject_cast<QAbstractButton *>(QApplication::focusWidget()))
            pressed->setDown(false);
        // Installed on the application, so it sees the events of every object until the destructor
        // removes it.
        qApp->installEventFilter(this);
    }
    ~BlockedBehind() override { qApp->removeEventFilter(this); }
    BlockedBehind(const BlockedBehind &) = delete;
    BlockedBehind &operator=(const BlockedBehind &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            // Input is swallowed only when it is aimed at a widget; the same events for other
            // objects pass.
            return watched->isWidgetType();
        default:
            return false;
        }
    }
};

} // namespace

RecordingAnswerer::RecordingAnswerer(MessageService &service) : service_(service)
{
    // A real box runs the event loop: a box shown inside a transaction fails as it would. A box
    // over a held read keeps every other workstation's save waiting on the clerk: it fails too.
    service_.SetAnswerer([this](const Message &message) {
        // The checks run before the message is recorded or answered.
        db::CheckEventLoopNow();
        db::CheckBeforeBox();
        messages_.push_back(message);
        // Blocking lasts through the event loop turn and the hook and ends when the lambda
        // returns.
        const BlockedBehind modal;
        RunEventLoopAsABox();
        if (whileShown_)
            whileShown_(message);
        // OK-only boxes consume no scripted answer.
        if (message.buttons == MessageButtons::Ok)
            return shell::Answer::Ok;
        // With the script used up, a question gets its own default answer.
        if (answers_.empty())
            return message.defaultAnswer;
        const shell::Answer answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
    service_.SetDialogDriver([this](QDialog &dialog) {
        db::CheckEventLoopNow();
        db::CheckBeforeBox();
        // The dialog is recorded by object name even when no driver is queued.
        dialogs_.push_back(dialog.objectName());
        // Without a driver the dialog is never shown and counts as rejected.
        if (drivers_.empty())
            return int(QDialog::Rejected);
        auto driver = std::move(drivers_.front());
        drivers_.pop_front();
        return driver(dialog);
    });
}

RecordingAnswerer::~RecordingAnswerer()
{
    // Removing the hooks returns the service to real boxes; the lambdas capture `this` and would
    // outlive it otherwise.
    service_.SetAnswerer({});
    service_.SetDialogDriver({});
}

QString RecordingAnswerer::Transcript() const
{
    QStringList texts;
    for (const Message &message : messages_)
        texts.append(message.title + QStringLiteral(": ") + message.text);
    return texts.join(QStringLiteral("\n\n"));
}

void RecordingAnswerer::Clear()
{
    // Queued answers, drivers and the WhileShown hook are kept.
    messages_.clear();
    dialogs_.clear();
}

std::optional<QString> AskSecret(MessageService &messages, QWidget *parent,
                                 const SecretPrompt &prompt)
{
    // The dialog lives on the stack; the label, box, buttons and layout are its children and go
    // with it.
    QDialog dialog(parent);
    dialog.setObjectName(prompt.dialogName);
    dialog.setWindowTitle(prompt.title);
    auto *text = new QLabel(prompt.prompt, &dialog);
    text->setWordWrap(true);
    auto *box = new QLineEdit(&dialog);
    box->setObjectName(prompt.boxName);
    box->setEchoMode(QLineEdit::Password);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(box);
    layout->addWidget(buttons);
    // A cancelled dialog or one holding only whitespace gives nothing. Otherwise the text is
    // returned untrimmed, so "  ab " comes back as typed.
    if (messages.Exec(dialog) != QDialog::Accepted || box->text().trimmed().isEmpty())
        return std::nullopt;
    return box->text();
}

} // namespace shell
