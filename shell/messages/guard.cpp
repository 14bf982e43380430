#include "shell/messages/guard.h"

#include "common/app_error.h"
#include "common/error_box_text.h"
#include "platform/db/error.h"
#include "shell/context/working_context.h"
#include "shell/messages/message_service.h"

#include <QWidget>

namespace shell {

namespace {

bool IsHeldElsewhere(const std::exception &error)
{
    const auto *dbError = dynamic_cast<const db::Error *>(&error);
    return dbError && dbError->kind() == db::Error::Kind::Busy;
}

QString HeldElsewhereText(const QString &notDone)
{
    return QStringLiteral("Τα αρχεία του συστήματος χρησιμοποιούνται αυτή τη στιγμή από άλλο "
                          "σταθμό εργασίας και ") +
           notDone + QLatin1Char('.');
}

// The common error box by number and text: shown only here, once the error is decided to be a
// fault. Nothing shows for number 0.
void ErrorBox(MessageService &messages, const QString &title, const QString &location, int number,
              const QString &description)
{
    const std::optional<MessageBoxText> box = ErrorBoxText(title, location, number, description);
    if (!box)
        return;
    messages.FailureTold();
    messages.Show(
        {box->icon == MessageBoxText::Icon::Critical ? MessageIcon::Critical : MessageIcon::Warning,
         MessageButtons::Ok, box->title, box->text});
}

} // namespace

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
    // Another workstation's hold is no fault of the program: never the box that asks the clerk
    // to note a code and call the maker, whatever the work it stopped.
    if (ToldBusy(messages, title, QStringLiteral("η εργασία δεν ολοκληρώθηκε"), error))
        return;
    // A box with number 0 would not show at all.
    const auto number = [](int code) { return code == 0 ? 1 : code; };
    if (const auto *dbError = dynamic_cast<const db::Error *>(&error))
        ErrorBox(messages, title, location, number(dbError->code()), dbError->message());
    else if (const auto *appError = dynamic_cast<const AppError *>(&error))
        ErrorBox(messages, title, location, number(appError->number()), appError->description());
    else
        ErrorBox(messages, title, location, AppError::kInvalidArgument,
                 QString::fromUtf8(error.what()));
}

bool ToldBusySave(MessageService &messages, const QString &title, const QString &notSaved,
                  const std::exception &error)
{
    if (!IsHeldElsewhere(error))
        return false;
    messages.FailureTold();
    messages.Warning(title, HeldElsewhereText(notSaved) +
                                QStringLiteral(" Τα στοιχεία που καταχωρήσατε παραμένουν στο "
                                               "παράθυρο· δοκιμάστε ξανά την αποθήκευση σε λίγο."));
    return true;
}

bool ToldBusy(MessageService &messages, const QString &title, const QString &notDone,
              const std::exception &error)
{
    if (!IsHeldElsewhere(error))
        return false;
    messages.FailureTold();
    messages.Warning(title,
                     HeldElsewhereText(notDone) + QStringLiteral(" Δοκιμάστε ξανά σε λίγο."));
    return true;
}

bool ToldBusyRead(MessageService &messages, const QString &title, const QString &notRead,
                  const QString &meanwhile, const std::exception &error)
{
    if (!IsHeldElsewhere(error))
        return false;
    messages.FailureTold();
    messages.Warning(title, HeldElsewhereText(notRead) + QLatin1Char(' ') + meanwhile);
    return true;
}

std::optional<bool> AskedRetryBusy(MessageService &messages, const QString &title,
                                   const QString &notDone, const std::exception &error)
{
    if (!IsHeldElsewhere(error))
        return std::nullopt;
    messages.FailureTold();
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
    messages.FailureTold();
    messages.Warning(title, StoredNotRefreshedText());
}

void ToldDeletedNotRefreshed(MessageService &messages, const QString &title)
{
    messages.FailureTold();
    messages.Warning(title, DeletedNotRefreshedText());
}

bool ToldNoWorkingCompany(MessageService &messages, const QString &title,
                          const WorkingContext &context)
{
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
    try {
        handler();
    } catch (const std::exception &error) {
        ShowException(messages, title, location, error);
    }
}

void Guarded(MessageService &messages, const QWidget &window, const char *location,
             const std::function<void()> &handler)
{
    Guarded(messages, window.windowTitle(),
            window.objectName() + QLatin1Char('_') + QLatin1String(location), handler);
}

} // namespace shell
