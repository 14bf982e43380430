#include "shell/context/held_context.h"

#include "common/lookups.h"
#include "shell/context/working_context.h"

#include <functional>
#include <utility>

namespace shell {

namespace {

bool SamePeriod(const HeldContext &held, const WorkingContext &context)
{
    return held.payTermId == context.CurrentPayTermId &&
           held.workDate.year() == context.WorkDate.year() &&
           held.workDate.month() == context.WorkDate.month();
}

// An extra pay term is paid in a month of its own choice: the period names that month too.
bool NamesMonth(int payTermId)
{
    return payTermId > 12 && payTermId != 17;
}

QString MonthName(db::Database &database, int month)
{
    try {
        return PayTermName(database, OptionalId(month));
    } catch (const std::exception &) {
        // The number says the same when the name can't be read.
        return QString::number(month);
    }
}

QString PeriodText(db::Database &database, int payTermId, const QString &payTermName,
                   const QDate &workDate)
{
    QString text = QStringLiteral("%1/%2").arg(workDate.year()).arg(payTermName);
    if (!NamesMonth(payTermId))
        return text;
    return text + QStringLiteral(" (") + MonthName(database, workDate.month()) + QLatin1Char(')');
}

// ", μήνας ημ/νίας Φεβρουάριος 2027": the month and year of a working date.
QString DateMonthText(db::Database &database, const QDate &workDate)
{
    return QStringLiteral(", μήνας ημ/νίας ") + MonthName(database, workDate.month()) +
           QLatin1Char(' ') + QString::number(workDate.year());
}

QString Quoted(const QString &text)
{
    return QStringLiteral("«") + text + QStringLiteral("»");
}

// The held and the current text, quoted; when they read the same, each is followed by what
// `more` gives for it (true for the held one), so that the clerk sees what differs.
std::pair<QString, QString> QuotedApart(QString held, QString now,
                                        const std::function<QString(bool ofHeld)> &more)
{
    if (held == now) {
        held += more(true);
        now += more(false);
    }
    return {Quoted(held), Quoted(now)};
}

} // namespace

HeldContext HoldContext(const WorkingContext &context)
{
    return {context.CurrentCompanyId,
            context.CurrentCompanyName,
            context.CurrentCompanyTaxNo,
            context.CurrentCompanyType,
            context.CurrentPayTermId,
            context.CurrentPayTermName,
            context.WorkDate};
}

HeldContext HoldCompany(WorkingContext &context, std::int64_t companyId)
{
    HeldContext held = HoldContext(context);
    if (companyId == held.companyId)
        return held;
    held.companyId = std::int32_t(companyId);
    db::Recordset company = context.AppDatabase.Query(
        QStringLiteral("SELECT Company, TaxNo, CompanyType FROM Companies WHERE Id = ?"),
        {qlonglong(companyId)});
    held.companyName = company.Eof() ? QString() : company.Field(0).toString();
    held.companyTaxNo = company.Eof() ? QString() : company.Field(1).toString();
    held.companyType = company.Eof() ? 0 : std::uint8_t(company.Field(2).toInt());
    return held;
}

bool StillHeld(const HeldContext &held, const WorkingContext &context, HeldKey key)
{
    if (held.companyId != context.CurrentCompanyId)
        return false;
    return key == HeldKey::Company || SamePeriod(held, context);
}

QString HeldChangeText(const HeldContext &held, WorkingContext &context, HeldKey key)
{
    const bool company = held.companyId != context.CurrentCompanyId;
    const bool period = key == HeldKey::CompanyAndPeriod && !SamePeriod(held, context);
    if (!company && !period)
        return {};
    db::Database &database = context.AppDatabase;
    // A month's term keeps its name when only the date moves into another month: the month of
    // the date tells the two apart.
    const auto [heldPeriod, nowPeriod] =
        QuotedApart(PeriodText(database, held.payTermId, held.payTermName, held.workDate),
                    PeriodText(database, context.CurrentPayTermId, context.CurrentPayTermName,
                               context.WorkDate),
                    [&](bool ofHeld) {
                        return DateMonthText(database, ofHeld ? held.workDate : context.WorkDate);
                    });
    if (!company)
        return QStringLiteral("την περίοδο %1 αλλά η τρέχουσα περίοδος είναι %2")
            .arg(heldPeriod, nowPeriod);
    // Two companies of one name are told apart by their tax numbers.
    const auto [heldCompany, nowCompany] =
        QuotedApart(held.companyName, context.CurrentCompanyName, [&](bool ofHeld) {
            return QStringLiteral(", ΑΦΜ ") +
                   (ofHeld ? held.companyTaxNo : context.CurrentCompanyTaxNo);
        });
    if (!period)
        return QStringLiteral("την εταιρία %1 αλλά η τρέχουσα εταιρία είναι %2")
            .arg(heldCompany, nowCompany);
    return QStringLiteral("την εταιρία %1 και την περίοδο %2 αλλά η τρέχουσα εταιρία είναι %3 "
                          "και η τρέχουσα περίοδος %4")
        .arg(heldCompany, heldPeriod, nowCompany, nowPeriod);
}

} // namespace shell
