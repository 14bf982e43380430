#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

class QWidget;

namespace db {
class Database;
}

namespace shell {

class MessageService;
class WorkingContext;

// Whether `error` is another workstation holding the shared file past the busy time-out.
bool HeldElsewhere(const std::exception &error);

// What kind of failure `error` is, for telling it once (MessageService::StillTold): another
// workstation's hold, or a fault by its number and text.
QString FailureKind(const std::exception &error);

// A record stored in the event being handled (MessageService::StoredInEvent) turns what a read
// meets after it in the same event into the record stored (deleted) and not shown again, told
// once, titled `title` or else the record's window: ShowException does it for any database
// error that no write met, ToldBusy, ToldBusyRead and ToldBusyDelete for another workstation's
// hold. A save's own refusal (ToldBusySave) and a write's own failure stay what they are.

// The common error box for an error that ended a handler: a database error and a program error
// by their own number (a database failure without one as 1, so that its box still shows), any
// other error as an invalid argument. Another workstation's hold past the busy time-out is told
// as such (ToldBusy), never as a fault.
void ShowException(MessageService &messages, const QString &title, const QString &location,
                   const std::exception &error);

// When `error` is a record that another workstation deleted, found by a write before it wrote
// (RecordGone), says so in a warning titled `title` in the record's words and returns true;
// otherwise false and shows nothing. Nothing was stored; the window goes on without the record.
bool ToldRecordGone(MessageService &messages, const QString &title, const std::exception &error);

// When `error` is a row that another workstation deleted within a record that stays (RowGone),
// says so in a warning titled `title`, the row's words followed by `readAgain` (such as "the hours
// are read again"), and returns true; otherwise false and shows nothing. Nothing was stored; the
// window then reads the record again, as `readAgain` says.
bool ToldRowGone(MessageService &messages, const QString &title, const QString &readAgain,
                 const std::exception &error);

// When `error` is another workstation holding the shared file past the busy time-out, says so in
// a warning titled `title` (that `notSaved`, such as "η μισθοδοσία δεν αποθηκεύτηκε", and that what
// the clerk typed stays in the window for another try) and returns true; otherwise false and shows
// nothing. A save told so keeps its window open: the failure is common on a shared file and
// closing would lose the clerk's work.
bool ToldBusySave(MessageService &messages, const QString &title, const QString &notSaved,
                  const std::exception &error);
// The same for other work that another workstation's hold refused: a warning that `notDone` (such
// as "η τιμή δεν αποθηκεύτηκε") and that the clerk may try again shortly.
bool ToldBusy(MessageService &messages, const QString &title, const QString &notDone,
              const std::exception &error);
// The same for a read whose failure loses nothing and leaves nothing to do again: a warning that
// `notRead`, then `meanwhile` (what the program goes on with), no call to try again.
bool ToldBusyRead(MessageService &messages, const QString &title, const QString &notRead,
                  const QString &meanwhile, const std::exception &error);
// When `error` is another workstation's hold, says so in a question titled `title` (that
// `notDone`) and asks whether to try again now: true for Yes (also Enter), false for No. Nothing
// is shown otherwise (std::nullopt). For work that nothing else can go on without.
std::optional<bool> AskedRetryBusy(MessageService &messages, const QString &title,
                                   const QString &notDone, const std::exception &error);
// ToldBusy for a delete: nothing was deleted. The window stays as it was.
bool ToldBusyDelete(MessageService &messages, const QString &title, const std::exception &error);

// After a save whose commit went through, when what follows it (the re-read of the window's list)
// failed: says in a warning titled `title` that the record was stored and the list was not
// refreshed. Never asks for the save again, which would store the record twice. Called in the
// catch of that failure, it stays told as the failure's kind.
void ToldStoredNotRefreshed(MessageService &messages, const QString &title);
QString StoredNotRefreshedText();
// The same after a delete whose commit went through: the record was deleted and the list not
// refreshed. Never asks for the delete again.
void ToldDeletedNotRefreshed(MessageService &messages, const QString &title);
QString DeletedNotRefreshedText();

// A read of what a window shows that the clerk did not ask for: the rights behind the menus and
// the toolbar, a window's list read again as it is activated, the check whether to read it again.
// While a hold stays told (MessageService::StillTold) it waits for no other workstation's lock, so
// that the hold is not waited out again at each activation; WentThrough() after the read ends
// what was told. Whether what such a read meets is told: ShownFailureToTell.
class ShownRead {
public:
    ShownRead(MessageService &messages, db::Database &database);
    ~ShownRead();
    ShownRead(const ShownRead &) = delete;
    ShownRead &operator=(const ShownRead &) = delete;

    void WentThrough();

private:
    MessageService &messages_;
    db::Database &database_;
    int busyTimeout_;
};

// Whether the failure of a read of what is shown is news to tell: not when a failure of its kind
// stays told, unless a record was stored in the event (its failed re-read is told as such).
bool ShownFailureToTell(const MessageService &messages, const std::exception &error);

// When no working company is chosen, tells the clerk so in a warning titled `title` and returns
// true; otherwise false and shows nothing. Asked before a new record that is keyed by the
// company, so that nothing is typed that could not be stored.
bool ToldNoWorkingCompany(MessageService &messages, const QString &title,
                          const WorkingContext &context);

// After a save that failed: when the working company is not there (none chosen, or deleted by
// another workstation), says so in a warning titled `title`, with `notSaved` and that what the
// clerk typed stays in the window, and returns true; otherwise false and shows nothing.
bool ToldWorkingCompanyMissing(MessageService &messages, const QString &title,
                               const QString &notSaved, WorkingContext &context);

// Runs a handler: any error ends in the common error box titled `title` at `location`, and the
// caller goes on as if the handler had returned.
void Guarded(MessageService &messages, const QString &title, const QString &location,
             const std::function<void()> &handler);
// The same for a handler of `window`: titled with its caption, at "<window>_<location>". The
// window stays open with the clerk's choices.
void Guarded(MessageService &messages, const QWidget &window, const char *location,
             const std::function<void()> &handler);

// Runs `handler` through Guarded whenever `sender` emits `signal` (its arguments are dropped).
template <typename Sender, typename Signal>
QMetaObject::Connection ConnectGuarded(Sender *sender, Signal signal, QWidget &window,
                                       MessageService &messages, const char *location,
                                       std::function<void()> handler)
{
    return QObject::connect(sender, signal, &window,
                            [&messages, &window, location, handler = std::move(handler)] {
                                Guarded(messages, window, location, handler);
                            });
}

} // namespace shell
