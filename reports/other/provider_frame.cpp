/*
 * Helpers the report providers share around a run: the texts of the empty-selection and failure
 * messages, a wrapper that turns thrown errors into a failed run, the handling of the set-up
 * actions, the starting document state, the opening of the rows, the copying of filter slots, and
 * the filling of the company page headers. None of them keeps state between calls; each works only
 * on the engine, database, host or values it is given.
 */
#include "reports/other/provider_frame.h"

#include "common/app_error.h"
#include "common/texts.h"
#include "platform/db/error.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_error.h"
#include "platform/report/report_host.h"
#include "reports/other/document_lines.h"

namespace reports {

QString NoRowsText()
{
    return QStringLiteral(
        "Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! Παρακαλώ διορθώστε...");
}

QString RunFailureText(const QString &reason)
{
    return QStringLiteral("Η εκτύπωση σταμάτησε από σφάλμα και δεν ολοκληρώθηκε.\n%1").arg(reason);
}

RunOutcome GuardedRun(const std::function<RunOutcome()> &steps,
                      const std::function<RunOutcome(const QString &)> &fail,
                      const std::function<bool(const std::exception &)> &held)
{
    // Only the three error types below are caught; any other exception passes on to the caller.
    try {
        return steps();
    } catch (const report::Error &error) {
        return fail(error.text());
    } catch (const db::Error &error) {
        // When `held` has told a hold, the run ends without the fail message, so the user sees one
        // message rather than two.
        if (held(error))
            return RunOutcome::Failed;
        return fail(error.message());
    } catch (const AppError &error) {
        // A program error shows as its number and description joined by " - ", so error 12 with
        // text "x" shows as "12 - x".
        return fail(QStringLiteral("%1 - %2").arg(error.number()).arg(error.description()));
    }
}

bool RunSetupAction(report::ReportEngine &engine, int action)
{
    // Action 1 needs nothing beyond the open report. Actions 7 and 8 show their dialog, and the
    // run ends either way.
    switch (action) {
    case 1:
        return true;
    case 7:
        engine.EditPrintParameters();
        return true;
    case 8:
        engine.EditPrintDetails();
        return true;
    default:
        return false;
    }
}

DocumentContext RunDocument(db::Recordset &rst, const ReportFilters &filters,
                            report::ReportEngine &engine, shell::WorkingContext &context)
{
    // The page-state fields keep their defaults. The recordset must stay alive as long as the
    // document holds its pointer.
    DocumentContext document;
    document.mRst = &rst;
    document.mFilterArray = filters;
    document.engine = &engine;
    document.context = &context;
    return document;
}

QString ProviderCacheName(const QString &prefix, int scriptCode)
{
    return prefix + QString::number(scriptCode);
}

bool OpenReportData(db::Database &database, report::ReportHost &host, const QString &title,
                    const RowSelection &selection, std::unique_ptr<db::Recordset> &rst)
{
    // Cleared first, so a failure never leaves the previous rows in place.
    rst.reset();
    try {
        auto rows =
            std::make_unique<db::Recordset>(database.Query(selection.sql, selection.params));
        if (rows->Eof()) {
            host.Message(report::MessageKind::Information, title, NoRowsText());
            return false;
        }
        // Moved in only after the empty check, so `rst` is non-null exactly when the result is
        // true.
        rst = std::move(rows);
        return true;
    } catch (const db::Error &error) {
        if (host.ToldHeldElsewhere(title, error))
            return false;
        // A refused SELECT is a fault to report, not an empty selection.
        host.Message(
            report::MessageKind::Error, title,
            QStringLiteral("Τα στοιχεία της εκτύπωσης δεν διαβάστηκαν.\n%1").arg(error.message()));
        return false;
    }
}

ReportFilters CopyFilterSlots(const ReportFilters &filters, int count)
{
    ReportFilters copy = EmptyFilters();
    // Bounded by both `count` and the array size. A count of 3 copies slots 0, 1 and 2; a larger
    // count copies only the slots that exist, and zero or a negative count copies none.
    for (int i = 0; i < count && i < int(copy.size()); ++i)
        copy[std::size_t(i)] = filters[std::size_t(i)];
    return copy;
}

void FillPageHeaders(report::ReportEngine &engine, db::Database &database, int companyId,
                     const QString &title, const QString &periodText, bool allCompanyLines,
                     bool hidePeriodTitle)
{
    report::ReportLines &lines = engine.Lines();
    db::Recordset company =
        database.Query(QStringLiteral("SELECT * FROM Companies WHERE Id = ?"), {companyId});
    if (!company.Eof()) {
        const auto text = [&](const QString &name) { return FieldText(company.Field(name)); };
        // An empty value hides its line rather than printing an empty label; a non-empty value
        // goes into column 2. PH2 and PH3 instead take column 1 and are never hidden.
        const auto setOrHide = [&](const QString &key, const QString &value) {
            report::ReportLine &line = lines.Item(key);
            if (value.isEmpty())
                line.SetVisible(false);
            else
                line.SetColumnValue(2, value);
        };
        lines.Item(QStringLiteral("PH2")).SetColumnValue(1, text(QStringLiteral("Company")));
        lines.Item(QStringLiteral("PH3")).SetColumnValue(1, text(QStringLiteral("Job")));
        setOrHide(QStringLiteral("PH4"), text(QStringLiteral("Address")));
        // The three phone fields share PH5, and its line is hidden only when the joined text is
        // empty.
        setOrHide(QStringLiteral("PH5"),
                  JoinNonEmpty(QStringLiteral(", "), {company.Field(QStringLiteral("Phone0")),
                                                      company.Field(QStringLiteral("Phone1")),
                                                      company.Field(QStringLiteral("Phone2"))}));
        if (allCompanyLines) {
            static const std::vector<std::pair<const char *, const char *>> kLines = {
                {"PH6", "FAX"},
                {"PH7", "email"},
                {"PH8", "TaxNo"},
                {"PH9", "TaxOffice"},
                {"PH10", "WorkingHours"},
                {"PH11", "IKANo"},
                {"PH12", "TEAXNo"},
                {"PH13", "TEAIGENo"},
                {"PH14", "Responsible"},
                {"PH15", "ResponsibleIdNo"},
                {"PH16", "ResponsibleTaxNo"},
                {"PH17", "ResponsibleTaxOffice"},
                {"PH18", "ResponsibleAddress"},
                {"PH20", "ResponsiblePhone0"},
                {"PH21", "DoctorName"},
                {"PH22", "DoctorWorkingHours"},
                {"PH23", "TecName"},
                {"PH24", "TecSpeciality"},
                {"PH25", "TecWorkingHours"},
            };
            for (const auto &[key, column] : kLines)
                setOrHide(QString::fromLatin1(key), text(QString::fromLatin1(column)));
        }
    }
    // These lines are set whether or not the company row exists, so the title and the period are
    // always filled.
    lines.Item(QStringLiteral("PH50")).SetColumnValue(1, title);
    lines.Item(QStringLiteral("PH52")).SetVisible(false);
    lines.Item(QStringLiteral("PH53")).SetVisible(false);
    if (hidePeriodTitle)
        lines.Item(QStringLiteral("PH51")).SetVisible(false);
    lines.Item(QStringLiteral("PH52")).SetColumnValue(1, periodText);
    lines.Item(QStringLiteral("PH52")).SetVisible(true);
    // Commits the header lines so that the values and visibility set above take effect.
    engine.CommitHeaderLines();
}

} // namespace reports
