/*
 * Lists the paper sizes offered for printing and turns the paper name stored in a report's user
 * settings back into a page size.
 */
#include "platform/report/report_outputs.h"

#include "platform/report/setups.h"
#include "platform/settings/settings.h"

namespace report {

std::vector<QPageSize::PageSizeId> OfferedPapers()
{
    return {QPageSize::A4, QPageSize::A3, QPageSize::A5, QPageSize::Letter, QPageSize::Legal};
}

QPageSize StoredPaper(const QString &cacheName)
{
    const QString key = settings::Text(settings::Scope::User, PaperKey(cacheName)).trimmed();
    // The stored text is trimmed and matched against each offered size's Qt key without regard to
    // case, so " a4 " matches A4. An empty text or any size not in the list falls back to A4.
    for (const QPageSize::PageSizeId id : OfferedPapers())
        if (QPageSize::key(id).compare(key, Qt::CaseInsensitive) == 0)
            return QPageSize(id);
    return QPageSize(QPageSize::A4);
}

} // namespace report
