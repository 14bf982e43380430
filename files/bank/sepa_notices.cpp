#include "files/bank/sepa_notices.h"

#include "shell/message_service.h"

namespace bank {

void ShowSepaNotice(shell::MessageService &messages, const SepaNotice &notice)
{
    switch (notice.kind) {
    case SepaNotice::Kind::Warning:
    case SepaNotice::Kind::ApplicationError:
        messages.Warning(notice.title, notice.text);
        break;
    case SepaNotice::Kind::Success:
        messages.Plain(notice.title, notice.text);
        break;
    }
}

SepaNotify NoticesThrough(shell::MessageService &messages)
{
    return [&messages](const SepaNotice &notice) { ShowSepaNotice(messages, notice); };
}

} // namespace bank
