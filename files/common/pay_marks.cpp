#include "files/common/pay_marks.h"

#include "platform/db/error.h"

#include <QStringList>
#include <algorithm>

namespace filetools {

namespace {

// Well below the number of parameters a statement may bind.
constexpr std::size_t kIdsPerMark = 500;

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

void MarkPaysSent(db::Database &database, SentTo to, const std::vector<std::int64_t> &payIds)
{
    const QString update = QStringLiteral("UPDATE TeachersPay SET ") + SentColumn(to) +
                           QStringLiteral(" = -1 WHERE PayId IN (");
    for (std::size_t start = 0; start < payIds.size(); start += kIdsPerMark) {
        const std::size_t end = std::min(payIds.size(), start + kIdsPerMark);
        db::Params ids;
        QStringList marks;
        for (std::size_t i = start; i < end; ++i) {
            ids.push_back(static_cast<long long>(payIds[i]));
            marks << QStringLiteral("?");
        }
        database.Execute(update + marks.join(QLatin1Char(',')) + QLatin1Char(')'), ids);
    }
}

bool ProtectSentPays(db::Database &database, SentTo to, const std::vector<std::int64_t> &payIds,
                     QString *error)
{
    try {
        db::Transaction transaction(database);
        MarkPaysSent(database, to, payIds);
        transaction.Commit();
        return true;
    } catch (const db::Error &failure) {
        if (error)
            *error = QString::fromUtf8(failure.what());
        return false;
    }
}

} // namespace filetools
