#pragma once

#include "shell/context/held_context.h"

#include <QString>

namespace shell {

class MessageService;
class WorkingContext;

// When the working context no longer names what `held` holds for `key`, says so in a warning
// titled `title` that names both, that `notSaved` (such as "η μισθοδοσία δεν αποθηκεύτηκε"), that
// what the clerk typed stays in the window and that the record opened again is opened under the
// working context, and returns true; otherwise false and shows
// nothing. Asked by every save of a record keyed by the context, before it writes.
bool ToldContextChangedSave(MessageService &messages, const QString &title, const HeldContext &held,
                            WorkingContext &context, HeldKey key, const QString &notSaved);

// The same for a delete of what the window shows: nothing was deleted, and the record opened
// again is the working context's.
bool ToldContextChangedDelete(MessageService &messages, const QString &title,
                              const HeldContext &held, WorkingContext &context, HeldKey key);

} // namespace shell
