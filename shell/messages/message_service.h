#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QDialog;
class QWidget;

namespace shell {

enum class MessageIcon { None, Information, Warning, Critical, Question };
enum class MessageButtons { Ok, YesNo, OkCancel };
enum class Answer { Ok, Yes, No, Cancel };

struct Message {
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    QString title;
    QString text;
    Answer defaultAnswer = Answer::Ok; // also the answer of Esc for a question
};

// Every message box, question and modal dialog of the program goes through here, so that a test
// can answer them without a person. Without an answerer the boxes are real Qt dialogs.
class MessageService {
public:
    using Answerer = std::function<Answer(const Message &)>;
    // Drives a modal dialog that the program would exec(): returns the dialog's result code.
    using DialogDriver = std::function<int(QDialog &)>;

    MessageService();
    ~MessageService();
    MessageService(const MessageService &) = delete;
    MessageService &operator=(const MessageService &) = delete;

    // The window the boxes are centred on (the main window once it is open).
    void SetParentWindow(QWidget *parent);

    void Info(const QString &title, const QString &text);
    void Warning(const QString &title, const QString &text);
    void Error(const QString &title, const QString &text);
    // A box with no icon and an OK button.
    void Plain(const QString &title, const QString &text);
    // Yes/No; true for Yes. `defaultAnswer` is what Enter and Esc give.
    bool Question(const QString &title, const QString &text, Answer defaultAnswer = Answer::No);
    // Yes/No under the critical icon, No the default: a step that cannot be undone. True for Yes.
    bool DangerQuestion(const QString &title, const QString &text);

    // An information box with OK and Cancel; true for OK (also Enter), false for Cancel or Esc.
    bool Confirm(const QString &title, const QString &text);

    Answer Show(const Message &message);

    // Shows a modal dialog of the program and returns its result code.
    int Exec(QDialog &dialog);

    void SetAnswerer(Answerer answerer);
    void SetDialogDriver(DialogDriver driver);

    // --- The event being handled: one press of the clerk, whatever boxes it shows ---------
    //
    // A box runs the event loop inside itself, so a zero timer does not mark an event's end: the
    // end is when control is back in the event loop with no box up.

    // Runs `work` at the end of the event being handled, while `context` lives.
    void AtEventEnd(QObject *context, std::function<void()> work);
    // A failure told to the clerk in the event being handled (another workstation's hold, a
    // fault, a record stored whose window was not refreshed): what the same event meets after it
    // adds no box of its own.
    void FailureTold();
    bool FailureToldInEvent() const { return failureTold_; }

    // --- What stays told after its event ------------------------------------------------
    //
    // A failure told of a `kind` (guard.h's FailureKind: another workstation's hold, a fault by its
    // text; none leaves what was told before) stays told until a read of what the windows show goes
    // through (ShownReadWentThrough): a read of what is shown that fails in the same way meanwhile
    // adds no box of its own. So a hold is told once for as long as it lasts, whatever window reads
    // again when a box gives the activation back.
    void FailureTold(const QString &kind);
    bool StillTold(const QString &kind) const { return !kind.isEmpty() && toldKind_ == kind; }
    void ShownReadWentThrough() { toldKind_.clear(); }

    // --- A record stored in the event being handled --------------------------------------
    //
    // Its commit went through (the database's write watch, or the window, says so): a read met
    // failing later in the same event is told as the record stored (deleted) and not shown again,
    // never as work to do again (guard.h). `title`: the window's, for a box that has none.
    struct StoredRecord {
        QString title;
        bool deleted = false;
    };
    void RecordStored(const StoredRecord &record);
    const std::optional<StoredRecord> &StoredInEvent() const { return stored_; }

private:
    Answer ShowBox(const Message &message);
    void ArmEventEnd();
    void EventEnded();

    QPointer<QWidget> parent_;
    Answerer answerer_;
    DialogDriver dialogDriver_;
    int boxes_ = 0;
    QObject eventTimer_; // the context of the event's end, gone with the service
    bool eventEndArmed_ = false;
    bool eventEndAfterBox_ = false;
    bool failureTold_ = false;
    QString toldKind_;
    std::optional<StoredRecord> stored_;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> atEventEnd_;
};

// A small modal dialog that asks for a secret (a code, a password): the prompt above a masked
// box, OK and Cancel. The dialog and its box carry the given object names, so that tests can
// drive them. The typed text, or nothing when cancelled or left empty.
struct SecretPrompt {
    QString dialogName;
    QString boxName;
    QString title;
    QString prompt;
};
std::optional<QString> AskSecret(MessageService &messages, QWidget *parent,
                                 const SecretPrompt &prompt);

// For tests: records every box and answers from a script. Questions without a scripted answer
// get their default answer; dialogs without a scripted driver are rejected. Each recorded dialog
// is its object name. While a box is up the event loop runs, as a real box runs it, and the
// windows behind it take no key and no click, as behind a real modal box; a button pressed as it
// came goes without its click.
class RecordingAnswerer {
public:
    explicit RecordingAnswerer(MessageService &service);
    ~RecordingAnswerer();
    RecordingAnswerer(const RecordingAnswerer &) = delete;
    RecordingAnswerer &operator=(const RecordingAnswerer &) = delete;

    void Answer(shell::Answer answer) { answers_.push_back(answer); }
    void Drive(MessageService::DialogDriver driver) { drivers_.push_back(std::move(driver)); }
    // Runs while each box is up, before it is answered (what happens meanwhile elsewhere).
    void WhileShown(std::function<void(const Message &)> hook) { whileShown_ = std::move(hook); }

    const std::vector<Message> &messages() const { return messages_; }
    const std::vector<QString> &dialogs() const { return dialogs_; }
    // Texts of the recorded boxes, joined with a blank line: for failure output.
    QString Transcript() const;
    void Clear();

private:
    MessageService &service_;
    std::vector<Message> messages_;
    std::vector<QString> dialogs_;
    std::deque<shell::Answer> answers_;
    std::deque<MessageService::DialogDriver> drivers_;
    std::function<void(const Message &)> whileShown_;
};

} // namespace shell
