/*
 * Builds the warnings a save or a delete gives when the working context no longer names what the
 * window's record was opened for. Each function first asks StillHeld and, while it still matches,
 * returns false without a box so the caller goes on. Otherwise it joins HeldChangeText with a
 * closing hint from HowToGoOn, shows the result through MessageService::Warning and returns true.
 */
#include "shell/messages/held_context_told.h"

#include "shell/context/working_context.h"
#include "shell/messages/message_service.h"

namespace shell {

namespace {

// How the clerk goes on: the record opened again is opened under the working context.
QString HowToGoOn(const HeldContext &held, const WorkingContext &context)
{
    // A differing company gets the company hint. Any other difference, with the company still the
    // same, gets the period hint.
    return held.companyId != context.CurrentCompanyId
               ? QStringLiteral(" Για τα στοιχεία της τρέχουσας εταιρίας κλείστε την εγγραφή "
                                "και ανοίξτε την ξανά.")
               : QStringLiteral(" Για τα στοιχεία της τρέχουσας περιόδου κλείστε την εγγραφή "
                                "και ανοίξτε την ξανά.");
}

} // namespace

bool ToldContextChangedSave(MessageService &messages, const QString &title, const HeldContext &held,
                            WorkingContext &context, HeldKey key, const QString &notSaved)
{
    // Checked before any text is built, so a matching context costs no string work and shows
    // nothing.
    if (StillHeld(held, context, key))
        return false;
    // The parts join in a fixed order: what changed, the caller's `notSaved`, that the typed data
    // stays, then the hint on reopening.
    messages.Warning(title, QStringLiteral("Η εγγραφή ανοίχτηκε για ") +
                                HeldChangeText(held, context, key) + QStringLiteral("· ") +
                                notSaved +
                                QStringLiteral("· τα στοιχεία που καταχωρήσατε παραμένουν στο "
                                               "παράθυρο.") +
                                HowToGoOn(held, context));
    return true;
}

bool ToldContextChangedDelete(MessageService &messages, const QString &title,
                              const HeldContext &held, WorkingContext &context, HeldKey key)
{
    if (StillHeld(held, context, key))
        return false;
    messages.Warning(title, QStringLiteral("Τα στοιχεία του παραθύρου ανοίχτηκαν για ") +
                                HeldChangeText(held, context, key) +
                                QStringLiteral("· η διαγραφή δεν έγινε.") +
                                HowToGoOn(held, context));
    return true;
}

} // namespace shell
