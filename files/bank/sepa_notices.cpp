/*
 * Routes a SEPA writer's notices to a notice sink by their kind. A failure is shown by rethrowing
 * its stored exception, so the sink receives the std::exception itself.
 */
#include "files/bank/sepa_notices.h"

namespace bank {

void ShowSepaNotice(files::NoticeSink &messages, const SepaNotice &notice)
{
    switch (notice.kind) {
    case SepaNotice::Kind::Warning:
    case SepaNotice::Kind::ApplicationError:
        messages.Warning(notice.title, notice.text);
        break;
    case SepaNotice::Kind::Success:
        messages.Plain(notice.title, notice.text);
        break;
    case SepaNotice::Kind::Failure:
        // A failure notice without a captured exception shows no box.
        if (!notice.failure)
            break;
        try {
            std::rethrow_exception(notice.failure);
        } catch (const std::exception &error) {
            messages.Failure(notice.title, notice.location, error);
        }
        break;
    }
}

SepaNotify NoticesThrough(files::NoticeSink &messages)
{
    // The lambda holds the sink by reference, so the sink must outlive every call of the returned
    // function.
    return [&messages](const SepaNotice &notice) { ShowSepaNotice(messages, notice); };
}

} // namespace bank
