/*
 * Decides how a failure caught in a handler is told to the clerk: as a record stored but not
 * refreshed, as another workstation's hold, as a vanished record or row, or in the common error
 * box by number and text. Each teller records what it told through MessageService::FailureTold,
 * most with a kind string from FailureKind, so later checks (StillTold, ShownFailureToTell,
 * ShownRead) can recognise a failure already being told. ShowException runs the checks in a fixed
 * order: stored-in-event first, then hold, then the error box. Guarded wraps a handler so that any
 * std::exception it throws ends in ShowException.
 */
#include "shell/messages/guard.h"

#include "common/app_error.h"
#include "common/error_box_text.h"
#include "common/record_gone.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "shell/context/working_context.h"
#include "shell/messages/message_service.h"

#include <QWidget>

namespace shell {

// Only a db::Error of kind Busy counts as a hold; an AppError or any other exception type never
// does.
bool HeldElsewhere(const std::exception &error)
{
    const auto *dbError = dynamic_cast<const db::Error *>(&error);
    return dbError && dbError->kind() == db::Error::Kind::Busy;
}

namespace {

// `notDone` ends the sentence and gets the full stop here, so callers pass a clause with no final
// punctuation.
QString HeldElsewhereText(const QString &notDone)
{
    return QStringLiteral("Τα αρχεία του συστήματος χρησιμοποιούνται αυτή τη στιγμή από άλλο "
                          "σταθμό εργασίας και ") +
           notDone + QLatin1Char('.');
}

// The one kind string for every hold, shared by FailureKind, the busy tellers and ShownRead, so
// they all match on it.
const QString kHeldKind = QStringLiteral("held");

// The common error box by number and text: shown only here, once the error is decided to be a
// fault. Nothing shows for number 0.
void ErrorBox(MessageService &messages, const QString &title, const QString &location, int number,
              const QString &description, const QString &kind)
{
    // When ErrorBoxText gives nothing, neither FailureTold nor Show runs, so the failure is not
    // recorded as told.
    const std::optional<MessageBoxText> box = ErrorBoxText(title, location, number, description);
    if (!box)
        return;
    messages.FailureTold(kind);
    messages.Show(
        {box->icon == MessageBoxText::Icon::Critical ? MessageIcon::Critical : MessageIcon::Warning,
         MessageButtons::Ok, box->title, box->text});
}

// The kind of the failure whose catch is running, if any.
QString HandledKind()
{
    // Outside a catch block there is no current exception and the kind is empty.
    const std::exception_ptr handled = std::current_exception();
    if (!handled)
        return {};
    try {
        // Rethrowing recovers the exception's type; a non-std exception falls to the empty kind.
        std::rethrow_exception(handled);
    } catch (const std::exception &error) {
        return FailureKind(error);
    } catch (...) {
    }
    return {};
}

// What a read met after a record was stored in the same event, its commit gone through: told
// once as the record stored (deleted) and not shown again. False when it is no such failure: no
// record stored, a write met it, or (`holdOnly`) it is no hold.
bool ToldAsStored(MessageService &messages, const QString &title, const std::exception &error,
                  bool holdOnly)
{
    // Applies only after a record was stored in this event, to a db::Error not raised during a
    // write and, with `holdOnly`, only to a hold.
    const auto *dbError = dynamic_cast<const db::Error *>(&error);
    if (!messages.StoredInEvent() || !dbError || dbError->duringWrite() ||
        (holdOnly && !HeldElsewhere(error)))
        return false;
    // A further failure in the same event returns true with no new box, so the warning shows once
    // per event.
    if (messages.FailureToldInEvent())
        return true;
    // An empty `title` falls back to the stored record's title; the text depends on whether the
    // record was deleted or saved.
    const MessageService::StoredRecord stored = *messages.StoredInEvent();
    messages.FailureTold(FailureKind(error));
    messages.Warning(title.isEmpty() ? stored.title : title,
                     stored.deleted ? DeletedNotRefreshedText() : StoredNotRefreshedText());
    return true;
}

} // namespace

// The hold test comes first, so a Busy db::Error gives "held" and not its code; another db::Error
// with code c and message m gives "database c: m".
QString FailureKind(const std::exception &error)
{
    if (HeldElsewhere(error))
        return kHeldKind;
    if (const auto *dbError = dynamic_cast<const db::Error *>(&error))
        return QStringLiteral("database %1: %2").arg(dbError->code()).arg(dbError->message());
    if (const auto *appError = dynamic_cast<const AppError *>(&error))
        return QStringLiteral("program %1: %2")
            .arg(appError->number())
            .arg(appError->description());
    return QString::fromUtf8(error.what());
}

QString StoredNotRefreshedText()
{
    return QStringLiteral("Η εγγραφή αποθηκεύτηκε, αλλά ο κατάλογος του παραθύρου δεν "
                          "ανανεώθηκε. Μην την καταχωρήσετε ξανά· ο κατάλογος θα ενημερωθεί "
                          "όταν ανοίξετε ξανά το παράθυρο.");
}

QString DeletedNotRefreshedText()
{
    return QStringLiteral("Η εγγραφή διαγράφηκε, αλλά ο κατάλογος του παραθύρου δεν ανανεώθηκε. "
                          "Μην τη διαγράψετε ξανά· ο κατάλογος θα ενημερωθεί όταν ανοίξετε ξανά "
                          "το παράθυρο.");
}

void ShowException(MessageService &messages, const QString &title, const QString &location,
                   const std::exception &error)
{
    // With `holdOnly` false, any read failure after a commit in this event is told as stored,
    // never as a fault.
    if (ToldAsStored(messages, title, error, false))
        return;
    // Another workstation's hold is no fault of the program: never the box that asks the clerk
    // to note a code and call the maker, whatever the work it stopped.
    if (ToldBusy(messages, title, QStringLiteral("η εργασία δεν ολοκληρώθηκε"), error))
        return;
    // A box with number 0 would not show at all.
    const auto number = [](int code) { return code == 0 ? 1 : code; };
    const QString kind = FailureKind(error);
    if (const auto *dbError = dynamic_cast<const db::Error *>(&error))
        ErrorBox(messages, title, location, number(dbError->code()), dbError->message(), kind);
    else if (const auto *appError = dynamic_cast<const AppError *>(&error))
        ErrorBox(messages, title, location, number(appError->number()), appError->description(),
                 kind);
    else
        ErrorBox(messages, title, location, AppError::kInvalidArgument,
                 QString::fromUtf8(error.what()), kind);
}

bool ToldRecordGone(MessageService &messages, const QString &title, const std::exception &error)
{
    // Records the failure as told with no kind and shows the record's own text.
    const auto *gone = dynamic_cast<const RecordGone *>(&error);
    if (!gone)
        return false;
    messages.FailureTold();
    messages.Warning(title, gone->text());
    return true;
}

bool ToldRowGone(MessageService &messages, const QString &title, const QString &readAgain,
                 const std::exception &error)
{
    // `readAgain` follows the row's text after one space.
    const auto *gone = dynamic_cast<const RowGone *>(&error);
    if (!gone)
        return false;
    messages.FailureTold();
    messages.Warning(title, gone->text() + QLatin1Char(' ') + readAgain);
    return true;
}

bool ToldBusySave(MessageService &messages, const QString &title, const QString &notSaved,
                  const std::exception &error)
{
    // Unlike ToldBusyRead it skips the stored-in-event check, so a hold met by a save is always
    // told as not saved.
    if (!HeldElsewhere(error))
        return false;
    messages.FailureTold(kHeldKind);
    messages.Warning(title, HeldElsewhereText(notSaved) +
                                QStringLiteral(" Τα στοιχεία που καταχωρήσατε παραμένουν στο "
                                               "παράθυρο· δοκιμάστε ξανά την αποθήκευση σε λίγο."));
    return true;
}

bool ToldBusy(MessageService &messages, const QString &title, const QString &notDone,
              const std::exception &error)
{
    // The fixed try-again sentence is the `meanwhile` part.
    return ToldBusyRead(messages, title, notDone, QStringLiteral("Δοκιμάστε ξανά σε λίγο."), error);
}

bool ToldBusyRead(MessageService &messages, const QString &title, const QString &notRead,
                  const QString &meanwhile, const std::exception &error)
{
    if (!HeldElsewhere(error))
        return false;
    // A hold met by a read after a commit in this event is told as the record stored instead.
    if (ToldAsStored(messages, title, error, true))
        return true;
    messages.FailureTold(kHeldKind);
    messages.Warning(title, HeldElsewhereText(notRead) + QLatin1Char(' ') + meanwhile);
    return true;
}

std::optional<bool> AskedRetryBusy(MessageService &messages, const QString &title,
                                   const QString &notDone, const std::exception &error)
{
    // nullopt leaves a non-hold to the caller; for a hold the result is true only for Yes, which
    // is also the default answer.
    if (!HeldElsewhere(error))
        return std::nullopt;
    messages.FailureTold(kHeldKind);
    return messages.Show(
               {MessageIcon::Warning, MessageButtons::YesNo, title,
                HeldElsewhereText(notDone) + QStringLiteral(" Θέλετε να δοκιμάσετε ξανά τώρα;"),
                Answer::Yes}) == Answer::Yes;
}

bool ToldBusyDelete(MessageService &messages, const QString &title, const std::exception &error)
{
    return ToldBusy(messages, title, QStringLiteral("η διαγραφή δεν έγινε"), error);
}

void ToldStoredNotRefreshed(MessageService &messages, const QString &title)
{
    // Inside a catch this records that exception's kind; called elsewhere the kind is empty.
    messages.FailureTold(HandledKind());
    messages.Warning(title, StoredNotRefreshedText());
}

void ToldDeletedNotRefreshed(MessageService &messages, const QString &title)
{
    messages.FailureTold(HandledKind());
    messages.Warning(title, DeletedNotRefreshedText());
}

// The current timeout is saved first; while a hold is still being told, reads in this scope give
// up at once instead of waiting again.
ShownRead::ShownRead(MessageService &messages, db::Database &database)
    : messages_(messages), database_(database), busyTimeout_(database.BusyTimeout())
{
    if (messages_.StillTold(kHeldKind))
        database_.SetBusyTimeout(0);
}

ShownRead::~ShownRead()
{
    // Restores the saved timeout only when it was changed.
    if (database_.BusyTimeout() != busyTimeout_)
        database_.SetBusyTimeout(busyTimeout_);
}

void ShownRead::WentThrough()
{
    messages_.ShownReadWentThrough();
}

bool ShownFailureToTell(const MessageService &messages, const std::exception &error)
{
    // Shown when a record was stored in this event, or when the failure's kind is not still being
    // told; a second hold while the first is still told is not shown.
    return messages.StoredInEvent() || !messages.StillTold(FailureKind(error));
}

bool ToldNoWorkingCompany(MessageService &messages, const QString &title,
                          const WorkingContext &context)
{
    // Nothing is recorded with FailureTold here, only the warning shown.
    if (HasWorkingCompany(context))
        return false;
    messages.Warning(title, QStringLiteral("Δεν έχει επιλεγεί εταιρία εργασίας. Επιλέξτε εταιρία "
                                           "από το μενού «Αρχεία → Εταιρίες → Αλλαγή Εταιρίας» "
                                           "πριν καταχωρήσετε νέα εγγραφή."));
    return true;
}

bool ToldWorkingCompanyMissing(MessageService &messages, const QString &title,
                               const QString &notSaved, WorkingContext &context)
{
    // If the check itself throws, false hands the failure to the caller's own error handling.
    try {
        if (WorkingCompanyExists(context))
            return false;
    } catch (const std::exception &) {
        // The database can't be read either: the failure itself is the news.
        return false;
    }
    messages.FailureTold();
    messages.Warning(title, QStringLiteral("Δεν υπάρχει επιλεγμένη εταιρία εργασίας και ") +
                                notSaved +
                                QStringLiteral(". Τα στοιχεία που καταχωρήσατε παραμένουν στο "
                                               "παράθυρο."));
    return true;
}

void Guarded(MessageService &messages, const QString &title, const QString &location,
             const std::function<void()> &handler)
{
    // Only std::exception is caught; other exceptions leave the handler unreported.
    try {
        handler();
    } catch (const std::exception &error) {
        ShowException(messages, title, location, error);
    }
}

void Guarded(MessageService &messages, const QWidget &window, const char *location,
             const std::function<void()> &handler)
{
    // The window's title becomes the box title and the location joins object name and `location`,
    // so "frmX" and "Save" give "frmX_Save".
    Guarded(messages, window.windowTitle(),
            window.objectName() + QLatin1Char('_') + QLatin1String(location), handler);
}

} // namespace shell
