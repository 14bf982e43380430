/*
 * Works out the From and To date texts of a document for one year and one person, identified by
 * MasterId, from their contracts with the companies that share an IKA number. Blank mode gives two
 * dotted lines. WholeYear mode, or no IKA number, gives 01/01 to 31/12 of the year. Otherwise the
 * contracts are read newest first and the newest one picked decides the To text. Walking back
 * through up to five contracts can move the From text to an older start date or to 01/01.
 */
#include "reports/general/document_period.h"

#include "common/values.h"

#include <QDate>
#include <vector>

namespace reports {

namespace {

struct PeriodContract {
    // The pay way is kept as the raw value; only a numeric value of zero is treated specially.
    db::Value payWay;
    std::optional<QDate> start;
    std::optional<QDate> end;
};

QString ContractDayText(const std::optional<QDate> &date)
{
    // A missing date gives an empty text, which can reach the result as an empty From or To.
    return date ? date->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// A missing date compares with nothing.
bool YearBelow(const std::optional<QDate> &date, int year)
{
    return date && date->year() < year;
}

bool YearIs(const std::optional<QDate> &date, int year)
{
    // True only for a date inside the given year; a missing date gives false.
    return date && date->year() == year;
}

bool YearFrom(const std::optional<QDate> &date, int year)
{
    // True for a date in the year or any later year.
    return date && date->year() >= year;
}

std::vector<PeriodContract> ReadContracts(db::Database &database, const QString &ikaNo,
                                          std::int64_t masterId)
{
    // IFNULL makes a company with no IKA number match an empty ikaNo.
    db::Recordset rows = database.Query(
        QStringLiteral("SELECT TeachersRelations.PayWay, TeachersRelations.StartDate, "
                       "TeachersRelations.EndDate FROM Companies INNER JOIN TeachersRelations "
                       "ON Companies.Id = TeachersRelations.CompanyId "
                       "WHERE IFNULL(Companies.IKANo, '') = ? AND TeachersRelations.MasterId = ? "
                       "ORDER BY TeachersRelations.StartDate DESC"),
        {db::Value(ikaNo), db::Value(qint64(masterId))});
    std::vector<PeriodContract> contracts;
    for (; !rows.Eof(); rows.MoveNext())
        contracts.push_back({rows.Field(0), DateValue(rows.Field(1)), DateValue(rows.Field(2))});
    return contracts;
}

} // namespace

DocumentPeriod FindDocumentPeriod(db::Database &database, const std::optional<QString> &ikaNo,
                                  std::int64_t masterId, int year, PeriodMode mode)
{
    // The year bounds use the same dd/MM/yyyy shape as the contract dates, e.g. 2024 gives
    // "01/01/2024" and "31/12/2024".
    const QString y = QString::number(year);
    const QString firstDay = QStringLiteral("01/01/") + y;
    const QString lastDay = QStringLiteral("31/12/") + y;
    if (mode == PeriodMode::Blank) {
        // Both texts are 31 dots, giving space to write a date by hand.
        const QString dots(31, QLatin1Char('.'));
        return {dots, dots};
    }
    DocumentPeriod p{firstDay, lastDay};
    if (mode == PeriodMode::WholeYear || !ikaNo)
        return p;
    const std::vector<PeriodContract> c = ReadContracts(database, *ikaNo, masterId);
    if (c.empty())
        return p;

    // A newest contract paid by the month gives way to the one before it while that is open.
    std::size_t r0 = 0;
    // The swap needs an older contract with no end date; the newest contract is then left out of
    // the walk entirely, and older(n) counts from the one chosen.
    if (NumericValue(c[0].payWay) == 0.0 && c.size() > 1 && !c[1].end)
        r0 = 1;
    const auto older = [&](std::size_t n) -> const PeriodContract * {
        return r0 + n < c.size() ? &c[r0 + n] : nullptr;
    };
    const PeriodContract &R0 = c[r0];
    // Case: the chosen contract runs past the year, so the period ends on 31/12.
    if (R0.end && R0.end->year() > year) {
        p.ToText = lastDay;
        // A contract that started before the year covers the whole year.
        if (YearBelow(R0.start, year)) {
            p.FromText = firstDay;
            return p;
        }
        p.FromText = ContractDayText(R0.start);
        const PeriodContract *r = older(1);
        if (!r)
            return p;
        // An older contract that started before the year and ended in it means the person was
        // covered from 01/01; any other start stops the walk.
        if (!YearIs(r->start, year)) {
            if (YearBelow(r->start, year) && YearIs(r->end, year))
                p.FromText = firstDay;
            return p;
        }
        p.FromText = ContractDayText(r->start);
        // Each older contract that started within the year moves From back to its start. Example
        // for 2024: R0 from 01/09/2024, R1 from 01/03/2024, and R2 from 2023 ending 28/02/2024
        // give 01/01/2024.
        for (std::size_t n = 2; n <= 3; ++n) {
            r = older(n);
            if (!r)
                return p;
            if (YearBelow(r->start, year) && YearIs(r->end, year)) {
                p.FromText = firstDay;
                return p;
            }
            if (!YearIs(r->start, year))
                return p;
            p.FromText = ContractDayText(r->start);
        }
        r = older(4);
        // After four contracts, a fifth that starts in or after the year, or ends in it, gives
        // 01/01.
        if (r && (YearFrom(r->start, year) || YearIs(r->end, year)))
            p.FromText = firstDay;
        return p;
    }
    // Case: the chosen contract ended in or before the year, and To is its end date. Only two
    // older contracts are looked at here.
    if (R0.end) {
        p.ToText = ContractDayText(R0.end);
        if (YearBelow(R0.start, year)) {
            p.FromText = firstDay;
            return p;
        }
        p.FromText = ContractDayText(R0.start);
        const PeriodContract *r1 = older(1);
        if (!r1)
            return p;
        if (YearIs(r1->start, year)) {
            p.FromText = ContractDayText(r1->start);
            const PeriodContract *r2 = older(2);
            // A contract that started before the year and ended in it, just before one that
            // started within the year, covers the year from 01/01.
            if (r2 && YearBelow(r2->start, year) && YearIs(r2->end, year))
                p.FromText = firstDay;
        } else if (YearIs(r1->end, year)) {
            p.FromText = firstDay;
        }
        return p;
    }
    // Case: the chosen contract has no end, so To is 31/12. A missing start date leaves From empty
    // unless an older contract sets it.
    p.ToText = lastDay;
    if (YearBelow(R0.start, year)) {
        p.FromText = firstDay;
        return p;
    }
    p.FromText = ContractDayText(R0.start);
    const PeriodContract *r1 = older(1);
    if (!r1)
        return p;
    // Example for 2024: R0 open from 01/05/2024 and R1 from 2023 ending 30/04/2024 give 01/01/2024
    // to 31/12/2024; if R1 ended in 2023, From stays 01/05/2024.
    if (YearBelow(r1->start, year)) {
        if (YearIs(r1->end, year))
            p.FromText = firstDay;
    } else if (r1->start) {
        p.FromText = ContractDayText(r1->start);
    }
    return p;
}

} // namespace reports
