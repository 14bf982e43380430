/*
 * Sums the taxable base and the withheld tax and levy of one employee's stored pays for a year.
 * One query lists the qualifying pays with their term and the contract's flat-percentage flag.
 * Each pay's pay-out lines give its tax and levy, and its term decides which running totals take
 * them. The totals are added to the caller's variables, which must hold their starting values
 * beforehand.
 */
#include "pay/engine/year_tax_base.h"
#include "pay/engine/engine_values.h"

#include "common/money.h"
#include "pay/engine/pay_terms.h"
#include "pay/engine/stored_pay_readers.h"

namespace pay {

using namespace pay::terms;

void YearTaxBase(PayEngine &engine, int Year, double &YearBase, double &YearWithheldTax,
                 double &YearWithheldLevy)
{
    QString sql =
        QStringLiteral(
            "SELECT TeachersPay.PayId, TeachersPay.PayTermId, TeachersPay.PayCleanAmnt, "
            "TeachersRelations.FMYBaseOnPrc FROM (TeachersPay INNER JOIN TeachersRelations "
            "ON TeachersPay.PayTeacherRelationId = TeachersRelations.Id) "
            "INNER JOIN Companies ON TeachersRelations.CompanyId = Companies.Id "
            "WHERE TeachersPay.PayMasterId = ? AND TeachersPay.PayYear = ? "
            "AND TeachersPay.PaySchools_ID = 0 "
            "AND TeachersPay.PayTermId NOT IN (%1)")
            .arg(SqlTerms({kTaxSettlement, kSeverancePay, kSuspension, kSuspensionEasterBonus,
                           kSuspensionChristmasBonus}));
    db::Params params{Id(engine.state.PayMasterId), Year};
    // The employer condition goes in before ORDER BY, which has to close the statement.
    AddSameEmployerCondition(engine.context, sql, params);
    sql += QStringLiteral(" ORDER BY TeachersPay.PayId");

    db::Recordset pays = engine.db.Query(sql, params);
    for (; !pays.Eof(); pays.MoveNext()) {
        // These are reset for each pay, so a pay without an F06 or F21 line adds zero.
        double tax = 0;
        double levy = 0;
        // A later line of the same code replaces an earlier one.
        for (const PayOutItem &item : LoadPayOutsOfPay(engine.db, pays.Field(0).toInt())) {
            if (item.Code == QLatin1String("F06"))
                tax = ComputeDouble(item.ClientPayOutAmnt, kPlus, 0);
            else if (item.Code == QLatin1String("F21"))
                levy = ComputeDouble(item.ClientPayOutAmnt, kPlus, 0);
        }
        const int term = int(pays.Field(1).toInt());
        if (term == kUntakenLeave || term == kUntakenLeaveInsured) {
            // A flat-taxed leave pay is skipped whole, its base included, not only its levy.
            if (pays.Field(3).toBool())
                continue;
            YearWithheldTax = ComputeDouble(YearWithheldTax, kPlus, tax);
        } else {
            YearWithheldTax = ComputeDouble(YearWithheldTax, kPlus, tax);
            YearWithheldLevy = ComputeDouble(YearWithheldLevy, kPlus, levy);
        }
        YearBase = ComputeDouble(YearBase, kPlus, ToDouble(pays.Field(2)));
    }
}

} // namespace pay
