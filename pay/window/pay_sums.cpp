#include "pay/window/pay_sums.h"

#include "common/app_error.h"
#include "common/money.h"
#include "pay/engine/pay_terms.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace paywindow {

namespace {

qint64 Cents(double amount)
{
    return qRound64(amount * 100);
}

QString Money(qint64 cents)
{
    return QString::number(double(cents) / 100, 'f', 2);
}

} // namespace

DeductionCodes ReadDeductionCodes(db::Database &database, const PayRecord &record)
{
    DeductionCodes codes;
    QStringList marks;
    db::Params ids;
    for (const pay::DeductionLine &line : record.payOuts) {
        if (line.RelationsPayOutId == 0)
            continue;
        marks << QStringLiteral("?");
        ids.push_back(db::Value(qlonglong(line.RelationsPayOutId)));
    }
    if (ids.empty())
        return codes;
    for (db::Recordset rows = database.Query(
             QStringLiteral("SELECT r.ID, TRIM(IFNULL(s.Code, '')) FROM RelationsPayOut r JOIN "
                            "SystemPayOut s ON s.ID = r.SystemPayOut_Id WHERE r.ID IN (") +
                 marks.join(QLatin1Char(',')) + QLatin1Char(')'),
             ids);
         !rows.Eof(); rows.MoveNext())
        codes[rows.Field(0).toInt()] = rows.Field(1).toString();
    return codes;
}

std::vector<QString> PayLineMismatches(const PayRecord &record, int payTermId,
                                       const DeductionCodes &codes)
{
    double earnings = 0;
    for (const pay::PayInGridLine &line : record.payIns)
        earnings += ComputeDouble(line.Amount, QStringLiteral("+"), 0);
    double contributions = 0;
    double elige = 0;
    std::optional<double> tax;
    std::optional<double> levy;
    for (const pay::DeductionLine &line : record.payOuts) {
        const auto found = codes.find(line.RelationsPayOutId);
        const QString code = found == codes.end() ? QString() : found->second;
        if (code == QLatin1String("F06")) {
            tax = tax.value_or(line.EmployeeAmnt);
        } else if (code == QLatin1String("F21")) {
            levy = levy.value_or(line.EmployeeAmnt);
        } else if (code == QLatin1String("F10")) {
            elige += line.EmployeeAmnt + line.ExtraAmnt;
        } else {
            contributions += line.EmployeeAmnt + line.ExtraAmnt;
        }
    }
    const bool mayPayBack = payTermId == pay::terms::kBackContributions;
    const qint64 gross = Cents(record.totalBaseAmnt);
    const qint64 out = Cents(record.outAmnt);
    // As the writer stores it.
    const qint64 totalOut =
        Cents(ComputeDouble(ComputeDouble(record.outAmnt, QStringLiteral("+"), record.fmyAmnt),
                            QStringLiteral("+"), record.eeaAmnt));
    const qint64 net = Cents(record.totalAmnt);
    qint64 expectedNet = gross - totalOut;
    if (expectedNet < 0 && !mayPayBack)
        expectedNet = 0;
    qint64 expectedPayable =
        net - Cents(record.loanAmnt) - std::max<qint64>(Cents(record.minusIka), 0);
    if (expectedPayable < 0 && !mayPayBack)
        expectedPayable = 0;

    std::vector<QString> mismatches;
    const auto check = [&](const char *what, qint64 total, qint64 fromLines) {
        if (total != fromLines)
            mismatches.push_back(QString::fromUtf8(what) + QStringLiteral(" ") + Money(total) +
                                 QStringLiteral(", από τις γραμμές ") + Money(fromLines));
    };
    check("Σύνολο Ακαθάριστων Αποδοχών", gross, Cents(earnings));
    check("Σύνολο Εισφορών Εργαζομένου", out, Cents(contributions));
    check("Σύνολο Κρατήσεων", totalOut, out + Cents(tax.value_or(0)) + Cents(levy.value_or(0)));
    check("Τελικός Μισθός", net, expectedNet - Cents(elige));
    check("Πληρωτέο Ποσό", Cents(record.finalAmnt),
          expectedPayable + Cents(record.clientSupportAmnt));
    return mismatches;
}

void RefusePayNotAddingUp(db::Database &database, const PayRecord &record, int payTermId)
{
    RefuseRepaymentAboveNet(record);
    const std::vector<QString> mismatches =
        PayLineMismatches(record, payTermId, ReadDeductionCodes(database, record));
    if (mismatches.empty())
        return;
    QStringList texts(mismatches.begin(), mismatches.end());
    throw AppError(AppError::kInvalidArgument,
                   QStringLiteral("Η μισθοδοσία δεν αποθηκεύτηκε: τα ποσά της δεν συμφωνούν με "
                                  "τις γραμμές της (") +
                       texts.join(QStringLiteral("· ")) + QLatin1Char(')'));
}

} // namespace paywindow
