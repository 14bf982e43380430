#pragma once

#include "platform/db/database.h"

#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

namespace filetools {

// Whom a pay was sent to in a file: the insurance declaration, the tax office, the bank.
enum class SentTo { Insurance, Tax, Bank };

// Runs between a file run's read of its pays and their marking; empty in the program. A test
// changes the pays there as another workstation would.
using BeforeMarking = std::function<void()>;

// Marks the pays as sent, inside the caller's transaction; throws db::Error. Throws AppError
// with PaysChangedText when a pay is no longer there (saved again since it was read): the
// caller's transaction must then roll back, as nothing the file carries may stay marked alone.
void MarkPaysSent(db::Database &database, SentTo to, const std::vector<std::int64_t> &payIds);

// Some pays were saved again at another workstation meanwhile: the run must be made again.
QString PaysChangedText();

// The same in one transaction of its own. False, with `error`, when the marking fails: then no
// pay is marked. A database error is kept in `failure` too, so that the window side tells
// another workstation's hold as such.
bool ProtectSentPays(db::Database &database, SentTo to, const std::vector<std::int64_t> &payIds,
                     QString *error, std::exception_ptr *failure = nullptr);

// The words of a busy warning when the file was written but its pays were not marked.
QString FileWrittenPaysNotMarkedText();

} // namespace filetools
