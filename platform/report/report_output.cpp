#include "platform/report/report_output.h"

#include "platform/report/report_error.h"
#include "platform/report/report_host.h"
#include "platform/report/report_preview.h"
#include "platform/report/setups.h"
#include "platform/settings/settings.h"

namespace report {

namespace {

const QString kNoPagesText = QStringLiteral("Η εκτύπωση δεν έχει σελίδες.");

void Preview(const OutputRun &run)
{
    const std::shared_ptr<Document> document = run.pass(run.paper());
    if (!document)
        return;
    if (document->PageCount() == 0) {
        run.host.Message(MessageKind::Information, run.title, kNoPagesText);
        return;
    }
    run.host.ShowWindow(new frmReportPreview(document, run.host));
}

} // namespace

void Deliver(const OutputRun &run, int action)
{
    switch (action) {
    case 2: Preview(run); return;
    default:
        throw Error(QStringLiteral("Άγνωστη ενέργεια εκτύπωσης %1.").arg(action));
    }
}

QPageSize StoredPaper(const QString &cacheName)
{
    const QString key = settings::Text(settings::Scope::User, PaperKey(cacheName)).trimmed();
    for (const QPageSize::PageSizeId id :
         {QPageSize::A4, QPageSize::A3, QPageSize::A5, QPageSize::Letter, QPageSize::Legal})
        if (QPageSize::key(id).compare(key, Qt::CaseInsensitive) == 0)
            return QPageSize(id);
    return QPageSize(QPageSize::A4);
}

} // namespace report
