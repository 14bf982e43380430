#include "reports/other/provider_frame.h"

#include "platform/db/error.h"
#include "platform/report/report_host.h"

namespace reports {

QString NoRowsText()
{
    return QStringLiteral(
        "Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! Παρακαλώ διορθώστε...");
}

QString ProviderCacheName(const QString &prefix, int scriptCode)
{
    return prefix + QString::number(scriptCode);
}

bool OpenReportData(db::Database &database, report::ReportHost &host, const QString &title,
                    const ReportSelection &selection, std::unique_ptr<db::Recordset> &rst)
{
    rst.reset();
    try {
        auto rows = std::make_unique<db::Recordset>(database.Query(selection.sql, selection.params));
        if (rows->Eof()) {
            host.Message(report::MessageKind::Information, title, NoRowsText());
            return false;
        }
        rst = std::move(rows);
        return true;
    } catch (const db::Error &error) {
        // A refused SELECT is a fault to report, not an empty selection.
        host.Message(report::MessageKind::Error, title,
                     QStringLiteral("Τα στοιχεία της εκτύπωσης δεν διαβάστηκαν.\n%1")
                         .arg(error.message()));
        return false;
    }
}

ReportFilters CopyFilterSlots(const ReportFilters &filters, int count)
{
    ReportFilters copy = EmptyFilters();
    for (int i = 0; i < count && i < int(copy.size()); ++i)
        copy[std::size_t(i)] = filters[std::size_t(i)];
    return copy;
}

} // namespace reports
