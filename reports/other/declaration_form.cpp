/*
 * Builds what the declaration forms share: the pause statement text, a constructor that passes the
 * cache name and filter count on to FramedProvider, a run start that sets a form's own state
 * before it counts its pages, a blank emblem, and cell names for a line built from a column
 * prefix.
 */
#include "reports/other/declaration_form.h"

#include "common/values.h"

#include <QImage>

namespace reports {

QString PauseStatementText(const ReportFilters &filters)
{
    const std::optional<QDate> pause = DateValue(filters[4]);
    // The date is used only when slot 4 holds one and either slot 3 is 2, or slot 3 is 3 with slot
    // 5 at 2; any other mix prints the blank date places.
    const bool pauseDated =
        pause && (FilterIs(filters, 3, 2) || (FilterIs(filters, 3, 3) && FilterIs(filters, 5, 2)));
    QString statement =
        QStringLiteral("Δηλώνω υπεύθυνα και με γνώση των συνεπειών του Ν.1599/86 ότι από ");
    if (pauseDated)
        statement +=
            QStringLiteral("%1/%2/%3").arg(pause->day()).arg(pause->month()).arg(pause->year());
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
    : FramedProvider(context, host, std::move(dataDir), std::move(cachePrefix), filterSlots)
{
}

RunOutcome DeclarationForm::Main(int pScriptCode, const QString &pScriptTitle,
                                 const RowSelection &pSql, int pOrder, int pAction,
                                 const ReportFilters &pFilterArray, bool silentPrint)
{
    // The order is dropped here, and FramedProvider::Main is given none.
    Q_UNUSED(pOrder);
    return FramedProvider::Main(pScriptCode, pScriptTitle, pSql, pAction, pFilterArray,
                                silentPrint);
}

bool DeclarationForm::BeforeOutput()
{
    // StartRun comes first, so a form's counters hold their first-page values before FindPages
    // walks the rows. A false from FindPages stops the output.
    StartRun();
    return FindPages();
}

// The fund's emblem: the installation supplies none, so a blank picture of its size keeps the
// header's place.
QImage DeclarationForm::Emblem() const
{
    QImage picture(283, 144, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

void DeclarationForm::Append(const QString &key, const QString &prefix, const QStringList &values)
{
    std::vector<DocumentCell> cells;
    for (int i = 0; i < values.size(); ++i)
        cells.push_back({values.size() == 1 && singleColumns_.contains(prefix)
                             ? prefix
                             : QStringLiteral("%1_%2").arg(prefix).arg(i + 1),
                         values.at(i), DocumentCell::Kind::Text});
    Append(key, cells);
}

} // namespace reports
