#pragma once

#include "files/bank/sepa_writer.h"

namespace shell {
class MessageService;
}

namespace bank {

// Shows a writer's box through the program's message service: warnings and the error box with
// the warning icon, the success box plain.
void ShowSepaNotice(shell::MessageService &messages, const SepaNotice &notice);

// A notify function for SepaRunInputs that shows every box through `messages`.
SepaNotify NoticesThrough(shell::MessageService &messages);

} // namespace bank
