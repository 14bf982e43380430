#include "reports/other/declaration_form.h"

#include "common/app_error.h"
#include "common/values.h"
#include "platform/db/error.h"
#include "platform/report/pages.h"
#include "platform/report/report_host.h"
#include "reports/other/provider_frame.h"
#include "shell/working_context.h"

#include <QColor>
#include <QImage>

namespace reports {

namespace {

constexpr int kFormCommonScript = 50;

// The fund's emblem: the installation supplies none, so a blank picture of its size keeps the
// header's place.
QImage EmblemPicture()
{
    QImage picture(283, 144, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

} // namespace

QString PauseStatementText(const ReportFilters &filters)
{
    const std::optional<QDate> pause = DateValue(filters[4]);
    const bool pauseDated =
        pause && (FilterIs(filters, 3, 2) ||
                  (FilterIs(filters, 3, 3) && FilterIs(filters, 5, 2)));
    QString statement =
        QStringLiteral("Δηλώνω υπεύθυνα και με γνώση των συνεπειών του Ν.1599/86 ότι από ");
    if (pauseDated)
        statement += QStringLiteral("%1/%2/%3").arg(pause->day()).arg(pause->month()).arg(
            pause->year());
    else
        statement += QStringLiteral("        /        /             ");
    statement += QStringLiteral(", δεν απασχολείται προσωπικό στην") +
                 QStringLiteral(" επιχείρησή μας και ότι σε περίπτωση εκ νέου απασχόλησης αυτή "
                                "θα γνωστοποιηθεί στο ΙΚΑ με υποβολή Αναλυτικής Περιοδικής "
                                "Δήλωσης.");
    return statement;
}

DeclarationForm::DeclarationForm(shell::WorkingContext &context, report::ReportHost &host,
                                 QString dataDir, QString cachePrefix, int filterSlots)
    : context_(context), host_(host), dataDir_(std::move(dataDir)),
      cachePrefix_(std::move(cachePrefix)), filterSlots_(filterSlots)
{
}

DeclarationForm::~DeclarationForm()
{
    DeclarationForm::RptTerminate();
}

void DeclarationForm::SetPageLayout(std::unique_ptr<report::PageLayout> layout)
{
    testLayout_ = std::move(layout);
}

RunOutcome DeclarationForm::Main(int pScriptCode, const QString &pScriptTitle,
                                 const RowSelection &pSql, int pOrder, int pAction,
                                 const ReportFilters &pFilterArray, bool silentPrint)
{
    Q_UNUSED(pOrder);
    RptTerminate();
    mScriptTitle = pScriptTitle;
    mFilterArray = CopyFilterSlots(pFilterArray, filterSlots_);
    mEngine = std::make_unique<report::ReportEngine>(host_);
    if (testLayout_)
        mEngine->SetPageLayout(std::move(testLayout_));
    const auto fail = [&](const QString &reason) {
        host_.Message(report::MessageKind::Error, pScriptTitle,
                      QStringLiteral("Η εκτύπωση σταμάτησε από σφάλμα και δεν ολοκληρώθηκε.\n%1")
                          .arg(reason));
        RptTerminate();
        return RunOutcome::Failed;
    };

    QString script;
    QString common;
    try {
        script = report::ReportScriptText(pScriptCode, dataDir_);
        common = report::ReportScriptText(kFormCommonScript, dataDir_);
    } catch (const report::Error &error) {
        return fail(error.text());
    }
    if (!mEngine->OpenReport(*this, pScriptTitle, script, common,
                             ProviderCacheName(cachePrefix_, pScriptCode), context_.DbFolder,
                             context_.CurrentUserId, EmblemPicture())) {
        RptTerminate();
        return RunOutcome::Failed;
    }
    switch (pAction) {
    case 1:
        RptTerminate();
        return RunOutcome::Done;
    case 7:
        mEngine->EditPrintParameters();
        return RunOutcome::Done;
    case 8:
        mEngine->EditPrintDetails();
        return RunOutcome::Done;
    default:
        break;
    }

    if (!OpenReportData(context_.AppDatabase, host_, mScriptTitle, pSql, mRst)) {
        RptTerminate();
        return RunOutcome::NoRows;
    }
    document_ = DocumentContext();
    document_.mRst = mRst.get();
    document_.mFilterArray = mFilterArray;
    document_.engine = mEngine.get();
    document_.context = &context_;
    if (!mEngine->OpenCache())
        return fail(QStringLiteral("Ο προσωρινός πίνακας της εκτύπωσης δεν δημιουργήθηκε."));
    mEngine->CommitHeaderLines();
    try {
        StartRun();
        if (!FindPages()) {
            RptTerminate();
            return RunOutcome::NoRows;
        }
        mEngine->SetSilentPrint(silentPrint);
        mEngine->Output(pAction);
    } catch (const report::Error &error) {
        return fail(error.text());
    } catch (const db::Error &error) {
        return fail(error.message());
    } catch (const AppError &error) {
        return fail(QStringLiteral("%1 - %2").arg(error.number()).arg(error.description()));
    }
    return RunOutcome::Done;
}

void DeclarationForm::Append(const QString &key, const QString &prefix, const QStringList &values)
{
    std::vector<DocumentCell> cells;
    for (int i = 0; i < values.size(); ++i)
        cells.push_back({values.size() == 1 && singleColumns_.contains(prefix)
                             ? prefix
                             : QStringLiteral("%1_%2").arg(prefix).arg(i + 1),
                         values.at(i), DocumentCell::Kind::Text});
    AppendDocumentLine(document_, key, cells);
}

void DeclarationForm::RptTerminate()
{
    mRst.reset();
    document_.mRst = nullptr;
    if (mEngine)
        mEngine->CloseReport();
}

} // namespace reports
