/*
 * Marks pays as sent in one file's column of TeachersPay by setting it to -1. MarkPaysSent runs
 * inside a transaction the caller already holds, and throws when fewer rows change than distinct
 * ids were given. ProtectSentPays opens its own transaction around it and turns a database error
 * or an AppError into false with its text, so nothing stays marked. The text functions give the
 * messages shown for these outcomes.
 */
#include "files/common/pay_marks.h"

#include "common/app_error.h"
#include "platform/db/error.h"

#include <QStringList>
#include <algorithm>
#include <set>

namespace filetools {

namespace {

// Well below the number of parameters a statement may bind.
constexpr std::size_t kIdsPerMark = 500;

// Bank, and any value outside the three named ones, falls through to the bank column.
QString SentColumn(SentTo to)
{
    switch (to) {
    case SentTo::Insurance:
        return QStringLiteral("PayIsSendToAPD");
    case SentTo::Tax:
        return QStringLiteral("PayIsSendToFMY");
    case SentTo::Bank:
        break;
    }
    return QStringLiteral("PayIsSendToBNK");
}

} // namespace

QString PaysChangedText()
{
    return QStringLiteral("Κάποιες μισθοδοσίες άλλαξαν από άλλο σταθμό εργασίας όσο γινόταν η "
                          "εργασία, οπότε καμία δεν προστατεύθηκε.\r\n\r\nΠαρακαλώ "
                          "επαναλάβετε την εργασία.");
}

QString FileWrittenPaysNotMarkedText()
{
    return QStringLiteral("καμία μισθοδοσία δεν προστατεύθηκε, αν και το αρχείο δημιουργήθηκε");
}

void MarkPaysSent(db::Database &database, SentTo to, const std::vector<std::int64_t> &payIds)
{
    const QString update = QStringLiteral("UPDATE TeachersPay SET ") + SentColumn(to) +
                           QStringLiteral(" = -1 WHERE PayId IN (");
    // A pay saved again elsewhere since the file read it has a new id: its old one is gone.
    const std::vector<std::int64_t> unique = [&payIds] {
        // The set drops repeated ids and sorts the rest, so {3, 3, 4} becomes {3, 4}. A repeated
        // id would otherwise count as a pay that changed no row.
        const std::set<std::int64_t> ids(payIds.begin(), payIds.end());
        return std::vector<std::int64_t>(ids.begin(), ids.end());
    }();
    std::size_t changed = 0;
    // One statement per 500 ids: 1001 ids run as 500, 500 and 1.
    for (std::size_t start = 0; start < unique.size(); start += kIdsPerMark) {
        const std::size_t end = std::min(unique.size(), start + kIdsPerMark);
        db::Params ids;
        QStringList marks;
        for (std::size_t i = start; i < end; ++i) {
            ids.push_back(static_cast<long long>(unique[i]));
            marks << QStringLiteral("?");
        }
        database.Execute(update + marks.join(QLatin1Char(',')) + QLatin1Char(')'), ids);
        changed += std::size_t(database.Changes());
    }
    // A deleted or re-saved pay matches no row, so 10 ids with one gone give 9 changes and throw.
    if (changed != unique.size())
        throw AppError(AppError::kInvalidArgument, PaysChangedText());
}

bool ProtectSentPays(db::Database &database, SentTo to, const std::vector<std::int64_t> &payIds,
                     QString *error, std::exception_ptr *failure)
{
    try {
        db::Transaction transaction(database);
        MarkPaysSent(database, to, payIds);
        transaction.Commit();
        return true;
    } catch (const db::Error &dbError) {
        if (error)
            *error = QString::fromUtf8(dbError.what());
        if (failure)
            *failure = std::current_exception();
        return false;
    } catch (const AppError &failure) {
        if (error)
            *error = failure.description();
        return false;
    }
}

} // namespace filetools
