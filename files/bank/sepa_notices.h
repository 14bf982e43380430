#pragma once

#include "files/bank/sepa_writer.h"
#include "files/common/notice_sink.h"

namespace bank {

// Shows a writer's box through the notice sink: warnings and the error box with
// the warning icon, the success box plain.
void ShowSepaNotice(files::NoticeSink &messages, const SepaNotice &notice);

// A notify function for SepaRunInputs that shows every box through `messages`.
SepaNotify NoticesThrough(files::NoticeSink &messages);

} // namespace bank
