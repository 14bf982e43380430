/*
 * Reads the earnings and deduction rows of stored pays and answers questions about them. It can
 * give the codes their rules carry and the earnings that a contribution does not take in. It also
 * totals chosen deduction codes for employer and employee, and says whether a contract type's
 * deduction applies to a pay. Rule look-ups go through LookUp: once per run with a RunLookups,
 * otherwise on every call. The by-codes functions come in pairs. One loads the rows by PayId
 * through LoadPayOutsOfPay; the other works on rows a caller already holds, so one read can serve
 * several totals.
 */
#include "pay/engine/stored_pay_readers.h"
#include "pay/engine/engine_values.h"
#include "pay/engine/run_lookups.h"

#include "common/money.h"

#include <QStringList>

namespace pay {

namespace {

// The codes of a "#"-separated list, trimmed, without empty ones.
QStringList CodeList(const QString &codes)
{
    // Example: "F01##F02 " gives F01 and F02. An empty string gives an empty list, which
    // InsurableAmount reads as every code and DeductionTotalsByCodes as none.
    QStringList list;
    for (const QString &code : codes.split(QLatin1Char('#'))) {
        if (!code.trimmed().isEmpty())
            list << code.trimmed();
    }
    return list;
}

bool IsLinked(db::Database &database, std::int64_t payInRuleId, std::int64_t payOutRuleId,
              RunLookups *lookups)
{
    // Uses the cached id set of the deduction rule, so within a run RelationsPayInOut is read once
    // per deduction rule.
    return PayInsOfDeductionRule(database, payOutRuleId, lookups).contains(payInRuleId);
}

// Deductions that are not contributions on the earnings.
bool IsTaxOrLevy(const QString &code)
{
    return code == QLatin1String("F10") || code == QLatin1String("F06") ||
           code == QLatin1String("F21") || code == QLatin1String("F18");
}

} // namespace

std::vector<PayInItem> LoadPayInsOfPay(db::Database &database, std::int64_t PayId,
                                       RunLookups *lookups)
{
    db::Recordset rows = database.Query(
        QStringLiteral("SELECT RelationsPayIn_ID, PayIn_ID, PayInAmnt FROM TeachersPayIn "
                       "WHERE TeachersPay_PayID = ? ORDER BY ID"),
        {Id(PayId)});
    std::vector<PayInItem> items;
    for (; !rows.Eof(); rows.MoveNext()) {
        PayInItem item;
        item.RelationsPayIn_Id = rows.Field(QStringLiteral("RelationsPayIn_ID")).toInt();
        item.PayIn_ID = rows.Field(QStringLiteral("PayIn_ID")).toInt();
        item.PayInAmnt = rows.Field(QStringLiteral("PayInAmnt")).toDouble();
        // Keeps the text before the first '#' of the cached code text. A missing rule gives
        // "ErrorCode", which is not empty and so still counts in InsurableAmount.
        item.Code = PayInCodeText(database, item.RelationsPayIn_Id, lookups)
                        .section(QLatin1Char('#'), 0, 0);
        items.push_back(item);
    }
    return items;
}

std::vector<PayOutItem> LoadPayOutsOfPay(db::Database &database, std::int64_t PayId,
                                         RunLookups *lookups)
{
    db::Recordset rows = database.Query(
        QStringLiteral(
            "SELECT RelationsPayOut_ID, MasterPayOutAmnt, ClientPayOutAmnt, "
            "ClientPayOutExtraAmnt, MasterPayOutPRC, ClientPayOutPRC FROM TeachersPayOut "
            "WHERE TeachersPay_PayID = ? ORDER BY ID"),
        {Id(PayId)});
    std::vector<PayOutItem> items;
    for (; !rows.Eof(); rows.MoveNext()) {
        PayOutItem item;
        item.RelationsPayOut_ID = rows.Field(QStringLiteral("RelationsPayOut_ID")).toInt();
        item.MasterPayOutAmnt = rows.Field(QStringLiteral("MasterPayOutAmnt")).toDouble();
        item.ClientPayOutAmnt = rows.Field(QStringLiteral("ClientPayOutAmnt")).toDouble();
        item.ClientPayOutExtraAmnt = rows.Field(QStringLiteral("ClientPayOutExtraAmnt")).toDouble();
        item.MasterPayOutPRC = rows.Field(QStringLiteral("MasterPayOutPRC")).toDouble();
        item.ClientPayOutPRC = rows.Field(QStringLiteral("ClientPayOutPRC")).toDouble();
        // An empty code is skipped by InsurableAmount and never matched by DeductionTotalsByCodes,
        // since CodeList drops empty codes.
        item.Code = DeductionCode(database, item.RelationsPayOut_ID, lookups);
        items.push_back(item);
    }
    return items;
}

QSet<std::int64_t> PayInsOfDeductionRule(db::Database &database, std::int64_t RelationsPayOutId,
                                         RunLookups *lookups)
{
    // The lambda runs only on a miss, or on every call without lookups. A deduction rule with no
    // links gives an empty set, so every earnings row counts as unlinked to it.
    return LookUp(lookups, &RunLookups::linkedPayIns, RelationsPayOutId, [&] {
        db::Recordset links =
            database.Query(QStringLiteral("SELECT RelationsPayIn_ID FROM RelationsPayInOut "
                                          "WHERE RelationsPayOut_ID = ?"),
                           {Id(RelationsPayOutId)});
        QSet<std::int64_t> ids;
        for (; !links.Eof(); links.MoveNext())
            ids.insert(links.Field(0).toInt());
        return ids;
    });
}

QString PayInCodeText(db::Database &database, std::int64_t RelationsPayInId, RunLookups *lookups)
{
    return LookUp(lookups, &RunLookups::payInCodeTexts, RelationsPayInId, [&] {
        db::Recordset row = database.Query(
            QStringLiteral(
                "SELECT SystemPayIn.Code, SystemPayIn.Description FROM RelationsPayIn "
                "INNER JOIN SystemPayIn ON RelationsPayIn.SystemPayIn_ID = SystemPayIn.ID "
                "WHERE RelationsPayIn.ID = ?"),
            {Id(RelationsPayInId)});
        if (row.Eof())
            return QStringLiteral("ErrorCode#ErrorDescr");
        return row.Field(QStringLiteral("Code")).toString() + QLatin1Char('#') +
               row.Field(QStringLiteral("Description")).toString();
    });
}

QString DeductionDescription(db::Database &database, std::int64_t RelationsPayOutId,
                             RunLookups *lookups)
{
    return LookUp(lookups, &RunLookups::deductionDescriptions, RelationsPayOutId, [&] {
        db::Recordset row = database.Query(
            QStringLiteral("SELECT SystemPayOut.Description FROM RelationsPayOut INNER JOIN "
                           "SystemPayOut ON RelationsPayOut.SystemPayOut_Id = SystemPayOut.ID "
                           "WHERE RelationsPayOut.ID = ?"),
            {Id(RelationsPayOutId)});
        if (row.Eof())
            return QStringLiteral("Λάθος Περιγραφή Κράτησης");
        return row.Field(QStringLiteral("Description")).toString();
    });
}

QString DeductionCode(db::Database &database, std::int64_t RelationsPayOutId, RunLookups *lookups)
{
    return LookUp(lookups, &RunLookups::deductionCodes, RelationsPayOutId, [&] {
        return database
            .Scalar(QStringLiteral("SELECT SystemPayOut.Code FROM RelationsPayOut INNER JOIN "
                                   "SystemPayOut ON RelationsPayOut.SystemPayOut_Id = "
                                   "SystemPayOut.ID WHERE RelationsPayOut.ID = ?"),
                    {Id(RelationsPayOutId)})
            .toString();
    });
}

double InsurableAmount(db::Database &database, const std::vector<PayInItem> &PayIns,
                       const std::vector<PayOutItem> &PayOuts, const QString &Codes,
                       RunLookups *lookups)
{
    // With Codes empty, every deduction that is not tax or levy qualifies.
    const QStringList codes = CodeList(Codes);
    double total = 0;
    for (const PayInItem &payIn : PayIns) {
        if (payIn.Code.isEmpty())
            continue;
        // The first qualifying contribution not linked to this earnings row adds the row once.
        // Example: S01 of 1000 is linked to F01 but not to F02, with Codes empty. F01 is skipped,
        // F02 is not, so 1000 is added. A row linked to every qualifying contribution adds
        // nothing, and so does any row of a pay with none.
        for (const PayOutItem &payOut : PayOuts) {
            if (payOut.Code.isEmpty() || IsTaxOrLevy(payOut.Code))
                continue;
            if (!codes.isEmpty() && !codes.contains(payOut.Code))
                continue;
            if (!IsLinked(database, payIn.RelationsPayIn_Id, payOut.RelationsPayOut_ID, lookups)) {
                total = ComputeDouble(total, QStringLiteral("+"), payIn.PayInAmnt);
                break; // each earnings row counts once
            }
        }
    }
    return total;
}

void DeductionTotalsByCodes(db::Database &database, std::int64_t PayId, const QString &Codes,
                            double &EmployerTotal, double &EmployeeTotal, RunLookups *lookups)
{
    DeductionTotalsByCodes(LoadPayOutsOfPay(database, PayId, lookups), Codes, EmployerTotal,
                           EmployeeTotal);
}

void DeductionTotalsByCodes(const std::vector<PayOutItem> &PayOuts, const QString &Codes,
                            double &EmployerTotal, double &EmployeeTotal)
{
    // Both outputs are reset first, so the values passed in are discarded. Empty Codes matches
    // nothing and leaves both at 0.
    EmployerTotal = 0;
    EmployeeTotal = 0;
    const QStringList codes = CodeList(Codes);
    for (const PayOutItem &item : PayOuts) {
        // Only the three amounts decide this; the percentages play no part.
        const bool noAmounts = item.ClientPayOutAmnt == 0 && item.MasterPayOutAmnt == 0 &&
                               item.ClientPayOutExtraAmnt == 0;
        if (noAmounts || !codes.contains(item.Code.trimmed()))
            continue;
        // Example: master 50, client 30 and extra 5 give an employer total of 50 and an employee
        // total of 35.
        EmployerTotal = ComputeDouble(EmployerTotal, QStringLiteral("+"), item.MasterPayOutAmnt);
        EmployeeTotal = ComputeDouble(EmployeeTotal, QStringLiteral("+"), item.ClientPayOutAmnt);
        EmployeeTotal =
            ComputeDouble(EmployeeTotal, QStringLiteral("+"), item.ClientPayOutExtraAmnt);
    }
}

double ContributionTotalByCodes(db::Database &database, std::int64_t PayId, const QString &Codes,
                                RunLookups *lookups)
{
    return ContributionTotalByCodes(LoadPayOutsOfPay(database, PayId, lookups), Codes);
}

double ContributionTotalByCodes(const std::vector<PayOutItem> &PayOuts, const QString &Codes)
{
    double employer = 0;
    double employee = 0;
    DeductionTotalsByCodes(PayOuts, Codes, employer, employee);
    return ComputeDouble(employer, QStringLiteral("+"), employee);
}

bool HasDeductionAmounts(db::Database &database, std::int64_t RelationsId, const QString &Codes,
                         std::int64_t PayId, RunLookups *lookups)
{
    const QStringList codes = CodeList(Codes);
    // Any of these returns false before the database is read.
    if (RelationsId == 0 || codes.isEmpty() || PayId == 0)
        return false;
    // A contract type's rules are cached per run. Their codes are trimmed here, and CodeList trims
    // the requested codes, so padding on either side still matches.
    const auto rules = LookUp(lookups, &RunLookups::typeDeductionCodes, RelationsId, [&] {
        std::vector<std::pair<std::int64_t, QString>> found;
        for (db::Recordset rows = database.Query(
                 QStringLiteral("SELECT RelationsPayOut.ID, SystemPayOut.Code FROM RelationsPayOut "
                                "INNER JOIN SystemPayOut ON RelationsPayOut.SystemPayOut_Id = "
                                "SystemPayOut.ID WHERE RelationsPayOut.Relations_ID = ? ORDER BY "
                                "RelationsPayOut.ID"),
                 {Id(RelationsId)});
             !rows.Eof(); rows.MoveNext())
            found.emplace_back(rows.Field(0).toInt(), rows.Field(1).toString().trimmed());
        return found;
    });
    for (const auto &[rule, code] : rules) {
        if (!codes.contains(code))
            continue;
        // Tax and levy answer true as soon as the type has the rule, without reading the pay.
        if (code == QLatin1String("F06") || code == QLatin1String("F21"))
            return true;
        // Only the first stored row (lowest ID) of the rule in the pay is checked. A rule with no
        // row there moves on to the next rule.
        db::Recordset amounts = database.Query(
            QStringLiteral("SELECT ClientPayOutAmnt, ClientPayOutExtraAmnt, MasterPayOutAmnt "
                           "FROM TeachersPayOut WHERE TeachersPay_PayID = ? AND "
                           "RelationsPayOut_ID = ? ORDER BY ID LIMIT 1"),
            {Id(PayId), Id(rule)});
        if (amounts.Eof())
            continue;
        // Any one non-zero amount among the three is enough.
        for (int i = 0; i < amounts.FieldCount(); ++i) {
            if (amounts.Field(i).toDouble() != 0)
                return true;
        }
    }
    return false;
}

void AddSameEmployerCondition(const EngineContext &context, QString &sql, db::Params &params)
{
    // A blank tax number falls back to the single company id; otherwise every company whose
    // trimmed TaxNo equals the current one matches. The clause starts with AND, so sql must
    // already have a WHERE. Its parameter goes after the earlier ones, which is the order the
    // placeholders need.
    const QString companyTaxNo = context.CurrentCompanyTaxNo.trimmed();
    if (companyTaxNo.isEmpty()) {
        sql += QStringLiteral(" AND Companies.Id = ?");
        params.push_back(Id(context.CurrentCompanyId));
    } else {
        sql += QStringLiteral(" AND trim(Companies.TaxNo) = ?");
        params.push_back(companyTaxNo);
    }
}

} // namespace pay
