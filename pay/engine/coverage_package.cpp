/*
 * Compares the contribution rates the contract type would deduct with the employee's coverage
 * package in force for the working month. It also builds the list of deduction codes for the main
 * contribution. CheckCoverPackage takes the month's codes from IkaContributionCodes and keeps the
 * contract type's rules that are in that list and valid for the current term. It sums their
 * percentages in fixed point and compares the sums with the package row. Package rows are cached
 * by code and month.
 */
#include "pay/engine/coverage_package.h"
#include "pay/engine/engine_values.h"

#include "common/money.h"
#include "common/values.h"
#include "pay/engine/contributions.h"
#include "pay/engine/run_lookups.h"
#include "platform/locale/regional.h"

#include <QStringList>

namespace pay {

namespace {

QString RateText(double rate)
{
    return regional::FormatNumber(rate, u"#.#0");
}

// Rates in exact decimals (ten-thousandths of a percent), so that sums compare exactly.
using Rate = std::int64_t;

} // namespace

bool CheckCoverPackage(PayEngine &engine, const QString &CoverPackCode, QString &Message)
{
    const QString code = CoverPackCode.trimmed();
    // A blank code is let through with only a request in Message, so the pay can still be
    // computed.
    if (code.isEmpty()) {
        Message = QStringLiteral("Δεν έχει συμπληρωθεί Κωδικός Πακέτου Κάλυψης στον Εργαζόμενο. "
                                 "Παρακαλώ συμπληρώστε αν ο εργαζόμενος έχει εισφορές ΙΚΑ.");
        return true;
    }
    const QDate workDate = engine.context.WorkDate;
    // The working month as text such as "202403"; the query takes the package row with the latest
    // DateFrom not after it.
    const QString month = workDate.toString(QStringLiteral("yyyyMM"));
    const auto package = LookUp(
        engine.lookups, &RunLookups::coverPackages, {code, month},
        [&]() -> std::optional<std::pair<db::Value, db::Value>> {
            db::Recordset row = engine.db.Query(
                QStringLiteral("SELECT cPRC, mPRC FROM Osyk_Kpk WHERE Code = ? AND DateFrom <= ? "
                               "ORDER BY DateFrom DESC LIMIT 1"),
                {code, month});
            if (row.Eof())
                return std::nullopt;
            return std::pair{row.Field(0), row.Field(1)};
        });
    if (!package) {
        // The message shows the code as it was given, before trimming.
        Message = QStringLiteral("Ο κωδικός Πακέτου Κάλυψης του Εργαζομένου: ") + CoverPackCode +
                  QStringLiteral(" δεν βρέθηκε στην λίστα ΟΣΥΚ. Παρακαλώ ελέγξτε τον ΚΠΚ στην "
                                 "σύμβασή του.");
        return false;
    }
    const double packageEmployee = ToDouble(package->first);
    const double packageEmployer = ToDouble(package->second);

    // The unquoted main set for the working month, without a contract type or row kind, split on
    // '#' with empty pieces dropped.
    const QStringList codes = IkaContributionCodes(engine.db, workDate.month(), workDate.year(),
                                                   false, false, 0, 0, 0, false)
                                  .split(QLatin1Char('#'), Qt::SkipEmptyParts);
    Rate employee = 0;
    Rate employer = 0;
    for (const DeductionRule &rule : DeductionRulesOfType(engine, engine.state.PayContractTypeId)) {
        if (!codes.contains(rule.Code, Qt::CaseInsensitive))
            continue;
        if (!IsDeductionValidForTerm(engine, rule.id, engine.context.CurrentPayTermId, rule.Code))
            continue;
        // Percentages are summed as fixed-point integers, so that 6.67 + 0.25 compares equal to a
        // package rate of 6.92, which a sum of doubles may miss.
        employee += ToFixedPoint(rule.ClientPRC);
        employer += ToFixedPoint(rule.MasterPRC);
    }
    // When both sums are 0 or below, no contribution rule applies, and the check passes without a
    // message.
    if (employee <= 0 && employer <= 0)
        return true;
    if (employee == ToFixedPoint(packageEmployee) && employer == ToFixedPoint(packageEmployer))
        return true;

    // Converts back from ten-thousandths to a percent for display; for example, 69200 shows as
    // 6.92.
    const auto percent = [](Rate rate) { return double(rate) / 10000; };
    Message = QStringLiteral("Τα τρέχοντα ποσοστά εισφοράς:\n") +
              QStringLiteral(" - Εργαζομένου (") + RateText(percent(employee)) +
              QStringLiteral(")\n") + QStringLiteral(" - Εργοδότη (") +
              RateText(percent(employer)) + QStringLiteral(")\n\n") +
              QStringLiteral("Διαφέρουν από αυτά του Κωδικού Πακέτου Κάλυψης: ") + CoverPackCode +
              QStringLiteral("\n") + QStringLiteral(" - Εργαζομένου (") +
              RateText(packageEmployee) + QStringLiteral(")\n") + QStringLiteral(" - Εργοδότη (") +
              RateText(packageEmployer) + QStringLiteral(")\n\n") +
              QStringLiteral("Παρακαλώ ελέγξτε το τρέχον ΚΠΚ του Εργαζομένου και τα ποσοστά "
                             "Κρατήσεων στην Γενική Σύμβαση.");
    return false;
}

QString IkaContributionCodes(db::Database &database, int CodesMonth, int CodesYear, bool QuotedList,
                             bool ReducedSet, const db::Value &RowKind, int ExtraRowAPD,
                             std::int64_t CodesContractTypeId, bool WithF29F30)
{
    QString set;
    // Any month before December 2013 gets the old fixed set. From December 2013 on, the set
    // depends on whether a contract type is given.
    if (CodesYear < 2013 || (CodesYear == 2013 && CodesMonth != 12)) {
        set = QStringLiteral("F01#F02#F15#F23");
    } else if (CodesContractTypeId <= 0) {
        if (ReducedSet)
            set = QStringLiteral("F03#F04#F08#F17#F22#F30");
        else if (WithF29F30)
            set = QStringLiteral("F01#F02#F03#F04#F08#F15#F17#F22#F23#F27#F29#F30");
        else
            set = QStringLiteral("F01#F02#F03#F04#F08#F15#F17#F22#F23#F27");
    } else {
        // The codes of the contract type's rules for this declaration row that are marked IKA,
        // sorted by code. No matching rule gives an empty set.
        db::Recordset rows = database.Query(
            // The contribution reduction F19 is declared once, as a subsidy of the line, never
            // among the contributions it reduces.
            QStringLiteral("SELECT SPO.Code FROM RelationsPayOut AS RPO INNER JOIN SystemPayOut "
                           "AS SPO ON RPO.SystemPayOut_Id = SPO.ID WHERE RPO.ExtraRowAPD = ? "
                           "AND RPO.Relations_Id = ? AND SPO.IKA <> 0 AND SPO.Code NOT IN "
                           "('F28', 'F19') ORDER BY SPO.Code"),
            {ExtraRowAPD, Id(CodesContractTypeId)});
        QStringList codes;
        for (; !rows.Eof(); rows.MoveNext())
            codes << rows.Field(0).toString();
        set = codes.join(QLatin1Char('#'));
    }
    // RowKind 1 overrides every other choice, even a month before 2013.
    if (NumericValue(RowKind) == 1.0)
        set = QStringLiteral("F28");
    if (!QuotedList)
        return set;
    // Quoted as SQL text literals; an apostrophe inside a code cannot end its literal.
    QStringList quoted;
    // Example: "F01#F02" becomes 'F01','F02'. An empty set splits into one empty piece and gives
    // ''.
    for (const QString &code : set.split(QLatin1Char('#')))
        quoted << QLatin1Char('\'') +
                      QString(code).replace(QLatin1Char('\''), QLatin1String("''")) +
                      QLatin1Char('\'');
    return quoted.join(QLatin1Char(','));
}

} // namespace pay
