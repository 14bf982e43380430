/*
 * Checks a pay about to be stored against its own lines and refuses it when they disagree.
 * RefusePayNotAddingUp first lets RefuseRepaymentAboveNet refuse it, then reads the trimmed
 * deduction code of each distinct nonzero RelationsPayOutId, once each and through the run's
 * lookups when given. It hands that map to PayLineMismatches, which turns every amount into cents,
 * rebuilds five totals from the lines and returns one text per total that differs. Any texts are
 * joined into a single PayRefused.
 */
#include "pay/window/pay_sums.h"

#include "common/money.h"
#include "pay/engine/engine_values.h"
#include "pay/engine/pay_terms.h"
#include "pay/engine/stored_pay_readers.h"
#include "platform/locale/regional.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace paywindow {

namespace {

// Cents divided by 100 and shown in the current regional number format with two decimals, so the
// texts show amounts the way the window does.
QString Money(std::int64_t cents)
{
    return regional::FormatNumber(double(cents) / 100, QStringLiteral("#,###,##0.00"));
}

} // namespace

std::vector<QString> PayLineMismatches(const PayRecord &record, int payTermId,
                                       const DeductionCodes &codes)
{
    std::int64_t earnings = 0;
    for (const pay::PayInGridLine &line : record.payIns)
        earnings += MoneyCents(line.Amount);
    std::int64_t contributions = 0;
    std::int64_t elige = 0;
    // Optional so that only the first tax line and the first levy line count: value_or keeps a
    // value once set, so tax lines of 2500 and 1000 cents leave tax at 2500.
    std::optional<std::int64_t> tax;
    std::optional<std::int64_t> levy;
    for (const pay::DeductionLine &line : record.payOuts) {
        const auto found = codes.find(line.RelationsPayOutId);
        // A line whose id is missing from the map, such as an id of 0, which is never looked up,
        // gets an empty code and falls into the contributions.
        const QString code = found == codes.end() ? QString() : found->second;
        if (code == pay::kTaxCode) {
            tax = tax.value_or(MoneyCents(line.EmployeeAmnt));
        } else if (code == pay::kLevyCode) {
            levy = levy.value_or(MoneyCents(line.EmployeeAmnt));
        } else {
            // The employee's total leaves out "ΕΛΙΓΕ" by its description; the net loses it after.
            const std::int64_t amount = MoneyCents(line.EmployeeAmnt) + MoneyCents(line.ExtraAmnt);
            (line.Description == pay::kElige ? elige : contributions) += amount;
        }
    }
    // Only this term lets the expected net and payable go below zero.
    const bool mayPayBack = payTermId == pay::terms::kBackContributions;
    const std::int64_t gross = MoneyCents(record.totalBaseAmnt);
    const std::int64_t out = MoneyCents(record.outAmnt);
    // As the writer stores it.
    const std::int64_t totalOut = out + MoneyCents(record.fmyAmnt) + MoneyCents(record.eeaAmnt);
    const std::int64_t net = MoneyCents(record.totalAmnt);
    std::int64_t expectedNet = gross - totalOut;
    // For example, a gross of 100000 cents and deductions of 120000 give -20000, which becomes 0
    // unless the term may pay back.
    if (expectedNet < 0 && !mayPayBack)
        expectedNet = 0;
    std::int64_t expectedPayable =
        net - MoneyCents(record.loanAmnt) - std::max<std::int64_t>(MoneyCents(record.minusIka), 0);
    if (expectedPayable < 0 && !mayPayBack)
        expectedPayable = 0;

    std::vector<QString> mismatches;
    const auto check = [&](const char *what, std::int64_t total, std::int64_t fromLines) {
        if (total != fromLines)
            mismatches.push_back(QString::fromUtf8(what) + QStringLiteral(" ") + Money(total) +
                                 QStringLiteral(", από τις γραμμές ") + Money(fromLines));
    };
    check("Σύνολο Ακαθάριστων Αποδοχών", gross, earnings);
    check("Σύνολο Εισφορών Εργαζομένου", out, contributions);
    // Built on the stored contributions total rather than the line sum, so a contributions
    // difference is reported once, by the check before it, and not again here.
    check("Σύνολο Κρατήσεων", totalOut, out + tax.value_or(0) + levy.value_or(0));
    // With the clamped net of 0 from the example above, any "ΕΛΙΓΕ" amount still makes the
    // expected net negative.
    check("Τελικός Μισθός", net, expectedNet - elige);
    check("Πληρωτέο Ποσό", MoneyCents(record.finalAmnt),
          expectedPayable + MoneyCents(record.clientSupportAmnt));
    return mismatches;
}

void RefusePayNotAddingUp(db::Database &database, const PayRecord &record, int payTermId,
                          pay::RunLookups *lookups)
{
    RefuseRepaymentAboveNet(record);
    DeductionCodes codes;
    // Id 0 is skipped, and an id already in the map is not read again.
    for (const pay::DeductionLine &line : record.payOuts)
        if (line.RelationsPayOutId != 0 && !codes.contains(line.RelationsPayOutId))
            codes[line.RelationsPayOutId] =
                pay::DeductionCode(database, line.RelationsPayOutId, lookups).trimmed();
    const std::vector<QString> mismatches = PayLineMismatches(record, payTermId, codes);
    if (mismatches.empty())
        return;
    QStringList texts(mismatches.begin(), mismatches.end());
    throw PayRefused(QStringLiteral("Τα ποσά της μισθοδοσίας δεν συμφωνούν με τις γραμμές της: ") +
                     texts.join(QStringLiteral("· ")) + QLatin1Char('.'));
}

} // namespace paywindow
