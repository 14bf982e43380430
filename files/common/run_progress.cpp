/*
 * Gives the fixed texts for a stopped run and for a written file whose pays were not marked.
 */
#include "files/common/run_progress.h"

namespace filetools {

QString RunStoppedText()
{
    return QStringLiteral("Η δημιουργία του αρχείου διακόπηκε. Δεν γράφτηκε αρχείο και καμία "
                          "μισθοδοσία δεν προστατεύθηκε.");
}

QString ProtectionFailedText()
{
    // Ends in a blank line, so the reason added after it stands apart.
    return QStringLiteral("Το αρχείο δημιουργήθηκε, αλλά η προστασία των εγγραφών απέτυχε και "
                          "καμία μισθοδοσία δεν προστατεύθηκε.\r\n\r\n");
}

} // namespace filetools
