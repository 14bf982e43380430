/*
 * Runs one general report: Main opens the engine with the report's own script and the common
 * script, prepares the output, reads the launcher's SELECT under a read snapshot, fills the page
 * headers and hands control to the engine's Output. While pages are built, the engine calls back
 * RptRestart, SetAllColumnValues and RptTerminate. RptRestart rewinds the rows and starts the run
 * state afresh. RptTerminate releases the rows and the snapshot, closes the engine and then shows
 * the notices kept during the pass. Helpers outside the class give the cache name of a definition
 * and the free-field captions.
 */
#include "reports/general/rpt_teachers_general.h"

#include <QCursor>

#include "common/lookups.h"
#include "platform/report/report_error.h"
#include "shell/context/wait_cursor.h"

#include <QHash>

namespace reports {

namespace {

// Maps each known definition name to the prefix of its cache name; CacheName returns "" for a name
// missing here.
const QHash<QString, QString> &CachePrefixes()
{
    // A function-local static, so the table is built once, on the first call.
    static const QHash<QString, QString> prefixes = {
        {QStringLiteral("TeachersGeneral.rpt"), QStringLiteral("rTG")},
        {QStringLiteral("TeachersRelations.rpt"), QStringLiteral("rTR")},
        {QStringLiteral("TeachersLoans.rpt"), QStringLiteral("rTL")},
        {QStringLiteral("TeachersLoansA.rpt"), QStringLiteral("rTLa")},
        {QStringLiteral("TeachersHours.rpt"), QStringLiteral("rTH")},
        {QStringLiteral("TeachersHoursA.rpt"), QStringLiteral("rTHa")},
        {QStringLiteral("TeachersHoursM.rpt"), QStringLiteral("rTHm")},
        {QStringLiteral("TeachersHoursPro.rpt"), QStringLiteral("rTHp")},
        {QStringLiteral("TeachersCondition.rpt"), QStringLiteral("rTC")},
        {QStringLiteral("TeachersPayA.rpt"), QStringLiteral("rTPa")},
        {QStringLiteral("TeachersPay.rpt"), QStringLiteral("rTP")},
        {QStringLiteral("TeachersPayII.rpt"), QStringLiteral("rTPII")},
        {QStringLiteral("TeachersSec2.rpt"), QStringLiteral("rTS2")},
        {QStringLiteral("TeachersSec3.rpt"), QStringLiteral("rTS3")},
        {QStringLiteral("TeachersSec4.rpt"), QStringLiteral("rTS4")},
        {QStringLiteral("TeachersSec1.rpt"), QStringLiteral("rTS1")},
        {QStringLiteral("TeachersFMY.rpt"), QStringLiteral("rTFMY")},
        {QStringLiteral("TeachersFMYA.rpt"), QStringLiteral("rTFMYA")},
        {QStringLiteral("TeachersBook.rpt"), QStringLiteral("rTB")},
        {QStringLiteral("TeachersFMYM.rpt"), QStringLiteral("rTFMYM")},
        {QStringLiteral("TeachersForms1.rpt"), QStringLiteral("rTF1")},
        {QStringLiteral("TeachersForms2.rpt"), QStringLiteral("rTF2")},
        {QStringLiteral("TeachersForms3.rpt"), QStringLiteral("rTF3")},
        {QStringLiteral("TeachersForms4.rpt"), QStringLiteral("rTF4")},
        {QStringLiteral("TeachersForms4A.rpt"), QStringLiteral("rTF4A")},
        {QStringLiteral("TeachersForms5.rpt"), QStringLiteral("rTF5")},
        {QStringLiteral("TeachersForms6.rpt"), QStringLiteral("rTF6")},
        {QStringLiteral("TeachersForms707.rpt"), QStringLiteral("rTF707")},
        {QStringLiteral("TeachersForms708.rpt"), QStringLiteral("rTF708")},
        {QStringLiteral("TeachersForms709.rpt"), QStringLiteral("rTF709")},
        {QStringLiteral("TeachersReceipt.rpt"), QStringLiteral("rTRC")},
        {QStringLiteral("TeachersSalary.rpt"), QStringLiteral("rTSal")},
    };
    return prefixes;
}

// Shown as an Info message when the SELECT returns no rows.
const QString kNoRows =
    QStringLiteral("Δεν υπάρχουν εγγραφές που να ικανοποιούν τα φίλτρα! Παρακαλώ διορθώστε...");

// These report codes load the 20 free-field captions before the headers are filled.
bool ListsFreeFields(int code)
{
    return (code >= 100 && code <= 102) || code == 200 || code == 300 || code == 301;
}

// The codes whose header lines their own builders write.
bool FillsHeaders(int code)
{
    // For example, 703 and 514 give false and 706 gives true; for the false codes Main and
    // RptRestart skip FillPageHeaders.
    return !(code == 514 || code == 524 || (code >= 700 && code <= 705) ||
             (code >= 707 && code <= 712));
}

} // namespace

QString NotYetAvailableText()
{
    return QStringLiteral("Η εκτύπωση αυτή δεν είναι ακόμη διαθέσιμη.");
}

QString CacheName(const QString &definitionName, int reportCode)
{
    // Example: "TeachersHours.rpt" with code 401 gives "rTH401".
    const auto found = CachePrefixes().constFind(definitionName);
    if (found == CachePrefixes().constEnd())
        return {};
    return found.value() + QString::number(reportCode);
}

std::array<FreeFieldCaption, 20> LoadFreeFieldCaptions(db::Database &database)
{
    // Starts with the defaults, so fields without a stored row keep "Nο Ελεύθερο" / "Πεδίο ".
    std::array<FreeFieldCaption, 20> captions;
    for (int i = 0; i < 20; ++i)
        captions[i] = {QString::number(i + 1) + QStringLiteral("ο Ελεύθερο"),
                       QStringLiteral("Πεδίο ")};
    db::Recordset rows = database.Query(
        QStringLiteral("SELECT TeachersFree FROM TeachersParameters ORDER BY Id LIMIT 20"));
    // k advances on blank rows too, so row k in Id order always sets field k+1; LIMIT 20 keeps k
    // inside the array.
    for (int k = 0; !rows.Eof(); rows.MoveNext(), ++k) {
        const QString text = rows.Field(0).toString().trimmed();
        if (text.isEmpty())
            continue;
        // The caption splits at its first blank, and the second row is cut to 50 characters.
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        if (blank < 0)
            captions[k] = {QString(), text};
        else
            captions[k] = {text.left(blank), text.mid(blank + 1).left(50)};
    }
    return captions;
}

cls_RptTeachersGeneral::cls_RptTeachersGeneral(ProviderContext context) : ctx_(std::move(context))
{
}

cls_RptTeachersGeneral::~cls_RptTeachersGeneral() = default;

ProviderEngine &cls_RptTeachersGeneral::Engine()
{
    // The engine is created lazily, on first use; after RptTerminate hands mEngine to
    // retiredEngine_, the next call builds a fresh one from the factory.
    if (!mEngine) {
        if (!ctx_.makeEngine)
            throw report::Error(QStringLiteral("Δεν υπάρχει μηχανή εκτυπώσεων."));
        mEngine = ctx_.makeEngine();
    }
    return *mEngine;
}

void cls_RptTeachersGeneral::Main(int pScriptCode, const QString &pScriptTitle, const QString &pSql,
                                  int pOrder, int pAction, int pRptResID, const QString &pRpt,
                                  const QVariantList &pFilterArray)
{
    // The wait cursor is held while opening, dropped before any dialog or output choice, held
    // again while the rows are read, then dropped before Output.
    std::optional<shell::WaitCursor> hourglass(std::in_place);
    mAction = pAction;
    mOrder = pOrder;
    mRptCode = pScriptCode;
    mScriptTitle = pScriptTitle;
    mSql = pSql;
    mRptName = pRpt;
    // Only these group keys and the serial number reset here; RptRestart resets the whole run
    // state.
    mRelationId = mPrevMasterId = mPrevTeacherRelationId = 0;
    mPrevCompaniesMasterId = mPrevCompaniesId = mSerialNo = 0;
    // More filters than the 11 slots throws before anything opens; slots past the given ones keep
    // their current values.
    if (pFilterArray.size() > int(mFilterArray.size()))
        throw report::Error(QStringLiteral("Τα φίλτρα της εκτύπωσης είναι περισσότερα από %1.")
                                .arg(mFilterArray.size()));
    for (int i = 0; i < pFilterArray.size(); ++i)
        mFilterArray[i] = pFilterArray[i];

    const QString cacheName = CacheName(mRptName, mRptCode);
    const QString script = report::ReportScriptText(pRptResID, ctx_.dataDir);
    // The script of resource 50 is passed to the engine as the common script next to the report's
    // own.
    const QString common = report::ReportScriptText(50, ctx_.dataDir);
    if (!Engine().OpenReport(*this, mScriptTitle, script, common, cacheName, ctx_.dbFolder,
                             ctx_.userId)) {
        RptTerminate();
        return;
    }

    hourglass.reset();
    // Actions 8 and 7 only open the engine's edit dialogs and return without reading rows; action
    // 1 closes the report at once.
    switch (pAction) {
    case 8:
        Engine().EditPrintDetails();
        return;
    case 7:
        Engine().EditPrintParameters();
        return;
    case 1:
        RptTerminate();
        return;
    default:
        break;
    }
    // The PDF's name and the printer are settled before the rows are held.
    if (!Engine().PrepareOutput(pAction)) {
        RptTerminate();
        return;
    }

    hourglass.emplace();
    const bool opened = OpenMainRecordset();
    bool ready = false;
    if (opened) {
        ready = Engine().OpenCache();
        if (ready) {
            // The captions must be loaded before FillPageHeaders, because the free-field listings
            // use them.
            if (ListsFreeFields(mRptCode))
                mFreeFieldCaptions = LoadFreeFieldCaptions(ctx_.database);
            // Listing 404 shows the wait label here; OtherDetail or RptTerminate hides it again.
            if (mRptCode == 404 && ctx_.showWaitLabel)
                ctx_.showWaitLabel(true);
            if (FillsHeaders(mRptCode))
                FillPageHeaders();
        }
    }
    hourglass.reset();
    // Output runs only when the rows opened and the engine's cache opened; any other outcome
    // terminates, which releases the rows and closes the engine.
    if (opened && ready)
        Engine().Output(pAction);
    else
        RptTerminate();
}

// A SELECT that fails is the database's error, not an empty selection.
bool cls_RptTeachersGeneral::OpenMainRecordset()
{
    // The snapshot is taken before the query so that the main rows and every later read of the
    // pass see the same data. On failure both are released and the error goes to Failure.
    try {
        // Read as the pages ask for it, never whole: the page loop and the readers that look one
        // row ahead step back at most one row.
        mSnapshot.emplace(ctx_.database);
        mRst = ctx_.database.QueryForwardOneBack(mSql);
    } catch (const db::Error &error) {
        mRst.reset();
        mSnapshot.reset();
        ctx_.messages.Failure(mScriptTitle,
                              QStringLiteral("cls_RptTeachersGeneral.OpenMainRecordset"), error);
        return false;
    }
    // An empty selection releases the rows and snapshot, reports Info and returns false, so Main
    // terminates without Output.
    if (!mRst->Eof())
        return true;
    mRst.reset();
    mSnapshot.reset();
    ctx_.messages.Info(mScriptTitle, kNoRows);
    return false;
}

void cls_RptTeachersGeneral::RptTerminate()
{
    // Every exception is swallowed, because this runs on the engine's call path and on Main's
    // failure paths.
    try {
        // A staff table that ended early leaves no waiting text behind.
        if ((mRptCode == 404 || mRptCode == 405) && ctx_.showWaitLabel)
            ctx_.showWaitLabel(false);
        // The rows and the snapshot go before the notices are shown, so no message box waits while
        // the rows are still held.
        mRst.reset();
        mSnapshot.reset();
        if (mEngine) {
            mEngine->CloseReport();
            // The engine may be inside its Output here: let it go only after it returns.
            retiredEngine_ = std::move(mEngine);
        }
        // A pass stopped or failed before its end still tells what it found.
        ShowKeptNotices();
    } catch (...) {
    }
}

void cls_RptTeachersGeneral::KeepNotice(NoticeKind kind, const QString &title, const QString &text)
{
    keptNotices_.push_back({kind, title, text});
}

void cls_RptTeachersGeneral::ShowKeptNotices()
{
    std::vector<KeptNotice> notices;
    // The list is emptied before anything is shown, so each notice appears once and a notice kept
    // while showing waits for the next call.
    notices.swap(keptNotices_);
    for (const KeptNotice &notice : notices) {
        if (notice.kind == NoticeKind::Error)
            ctx_.messages.Error(notice.title, notice.text);
        else
            ctx_.messages.Warning(notice.title, notice.text);
    }
}

void cls_RptTeachersGeneral::RptRestart()
{
    // Without rows there is nothing to rewind and the state stays as it is.
    if (!mRst || mRst->IsEmpty())
        return;
    // Assigning through the base resets every sum, key, serial number and mPageFull;
    // SameTaxNoAbort is a member of the class itself, so it survives the reset.
    static_cast<GeneralRunState &>(*this) = GeneralRunState{};
    mSnapshot.reset();
    // A new snapshot lets the new pass read current data.
    mSnapshot.emplace(ctx_.database);
    mRst->MoveFirst();
    if (FillsHeaders(mRptCode))
        FillPageHeaders();
}

void cls_RptTeachersGeneral::SetAllColumnValues(const QString &pLineKey, int PageNo,
                                                const report::CacheRow &Rst)
{
    Q_UNUSED(PageNo);
    // Once a tax-return reader has set the abort flag, no column values change for the rest of the
    // run.
    if (SameTaxNoAbort)
        return;
    // For listing 200 the contract caption is written only when RelationId changes; the key is
    // stored on every PH51 call.
    if (mRptCode == 200 && pLineKey == QLatin1String("PH51") && !Rst.Eof() &&
        Rst.HasField(QStringLiteral("RelationId"))) {
        const std::int64_t relationId = Rst.Field(QStringLiteral("RelationId")).toInt();
        if (relationId != mHeaderRelationId) {
            Engine().SetColumnValue(QStringLiteral("PH51"), 1, QStringLiteral("Σύμβαση"));
            Engine().SetColumnValue(QStringLiteral("PH51"), 2,
                                    RelationName(ctx_.database, relationId));
        }
        mHeaderRelationId = relationId;
    }
    if (mRptCode == 506 && Rst.HasField(QStringLiteral("surname"))) {
        // Lines PH61 and PH62 show only on a current row whose surname is not null.
        const bool named = !Rst.Eof() && !Rst.Field(QStringLiteral("surname")).isNull();
        Engine().SetVisible(QStringLiteral("PH61"), named);
        Engine().SetVisible(QStringLiteral("PH62"), named);
    }
    // For 514 and 524, T1 hides PH61 while D1, D7 and H2 show it; any other key leaves it as it
    // was.
    if (mRptCode == 514 || mRptCode == 524) {
        if (pLineKey == QLatin1String("T1"))
            Engine().SetVisible(QStringLiteral("PH61"), false);
        else if (pLineKey == QLatin1String("D1") || pLineKey == QLatin1String("D7") ||
                 pLineKey == QLatin1String("H2"))
            Engine().SetVisible(QStringLiteral("PH61"), true);
    }
}

db::Value cls_RptTeachersGeneral::Field(const QString &name) const
{
    // Needs the main rows open; OpenMainRecordset clears them when it fails or finds none.
    return mRst->Field(name);
}

std::int64_t cls_RptTeachersGeneral::Key(const QString &name) const
{
    return mRst->Field(name).toInt();
}

db::Value cls_RptTeachersGeneral::Slot(int n) const
{
    // n must lie between 0 and 10, the size of mFilterArray.
    return db::Value::fromVariant(mFilterArray[n]);
}

bool cls_RptTeachersGeneral::IsCode(std::initializer_list<int> codes) const
{
    for (const int code : codes)
        if (code == mRptCode)
            return true;
    return false;
}

void cls_RptTeachersGeneral::AppendBand(const QString &band, const QString &columns,
                                        const QString &values)
{
    // Each append overwrites mPageFull, so it reflects only the latest band.
    mPageFull = Engine().AppendCacheRow(band, columns, values);
}

// --- Members that other work of the program supplies -----------------------------------------

namespace {
[[noreturn]] void NotYet()
{
    // Throws report::Error carrying NotYetAvailableText.
    throw report::Error(NotYetAvailableText());
}
} // namespace

void cls_RptTeachersGeneral::OtherDetail()
{
    switch (mRptCode) {
    case 400:
        DetailHours400();
        return;
    case 403:
        DetailTimetable403();
        return;
    case 404:
    case 405:
        // The wait label is hidden after each staff-table row is cached.
        CacheStaffTableRow404();
        if (ctx_.showWaitLabel)
            ctx_.showWaitLabel(false);
        return;
    case 505:
    case 506:
        StatementLine505();
        return;
    case 507:
        PayableLine507();
        return;
    case 509:
        InsuranceLine509();
        return;
    case 510:
        FundLine510();
        return;
    case 512:
        InsuranceLine512();
        return;
    default:
        // Any other code ends the run with the not-yet-available error.
        NotYet();
    }
}
void cls_RptTeachersGeneral::ResetTotals()
{
    // Clears only the register 506 line sums in mTerm14; the other sums and totals are left as
    // they are.
    mTerm14 = {};
}

} // namespace reports
