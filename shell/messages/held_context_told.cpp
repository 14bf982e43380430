#include "shell/messages/held_context_told.h"

#include "shell/context/working_context.h"
#include "shell/messages/message_service.h"

namespace shell {

bool ToldContextChangedSave(MessageService &messages, const QString &title, const HeldContext &held,
                            WorkingContext &context, HeldKey key, const QString &notSaved)
{
    if (StillHeld(held, context, key))
        return false;
    messages.Warning(title, QStringLiteral("Η εγγραφή ανοίχτηκε για ") +
                                HeldChangeText(held, context, key) + QStringLiteral("· ") +
                                notSaved +
                                QStringLiteral("· τα στοιχεία που καταχωρήσατε παραμένουν στο "
                                               "παράθυρο."));
    return true;
}

bool ToldContextChangedDelete(MessageService &messages, const QString &title,
                              const HeldContext &held, WorkingContext &context, HeldKey key)
{
    if (StillHeld(held, context, key))
        return false;
    messages.Warning(title, QStringLiteral("Τα στοιχεία του παραθύρου ανοίχτηκαν για ") +
                                HeldChangeText(held, context, key) +
                                QStringLiteral("· η διαγραφή δεν έγινε. Κλείστε και ανοίξτε ξανά "
                                               "το παράθυρο για τα τρέχοντα στοιχεία."));
    return true;
}

} // namespace shell
