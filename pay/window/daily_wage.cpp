/*
 * Detects a daily-paid contract whose gross came to 0 because its basic salary line (S01) has no
 * own amount, and supplies the text the pay window shows in that case. DailyWageMissing makes its
 * two in-memory checks first and runs the database count only when both pass.
 */
#include "pay/window/daily_wage.h"

namespace paywindow {

bool BasicSalaryHasOwnAmount(db::Database &database, std::int64_t contractId)
{
    // Counts the contract's pay-in lines whose system code is S01, that are neither inactive nor
    // expired, and whose NewAmnt is nonzero, with a null NewAmnt read as 0 through Nz. Any count
    // above 0 gives true. The contract id is bound as a parameter, not written into the SQL text.
    return database
               .Scalar(
                   QStringLiteral(
                       "SELECT COUNT(*) FROM (TeachersRelationsPayIn INNER JOIN RelationsPayIn "
                       "ON TeachersRelationsPayIn.RelationsPayIn_ID = RelationsPayIn.ID) "
                       "INNER JOIN SystemPayIn ON RelationsPayIn.SystemPayIn_ID = SystemPayIn.ID "
                       "WHERE TeachersRelationsPayIn.TeachersRelations_ID = ? "
                       "AND SystemPayIn.Code = 'S01' AND TeachersRelationsPayIn.Inactive = 0 "
                       "AND TeachersRelationsPayIn.Expired = 0 "
                       "AND Nz(TeachersRelationsPayIn.NewAmnt, 0) <> 0"),
                   {db::Value(static_cast<long long>(contractId))})
               .toInt() > 0;
}

bool DailyWageMissing(db::Database &database, std::int64_t contractId, int payWay, double gross)
{
    // The && chain stops at the first false test, so only pay way 2 with a gross of exactly 0
    // reaches the query. For example, payWay 1, or a gross of 0.01, returns false without reading
    // the database.
    return payWay == 2 && gross == 0 && !BasicSalaryHasOwnAmount(database, contractId);
}

QString DailyWageMissingText()
{
    return QStringLiteral(
        "Η σύμβαση είναι Ημερομίσθια και ο Βασικός Μισθός (S01) δεν έχει 'Άλλο Ποσό', γι' αυτό "
        "το Σύνολο Ακαθαρίστων Αποδοχών βγαίνει μηδέν.\r\n"
        "Συμπληρώστε το ημερομίσθιο στο 'Άλλο Ποσό' του Βασικού Μισθού (S01), στην καρτέλα "
        "[Ανάλυση Μισθού] της σύμβασης του Εργαζομένου (Αρχεία → Εργαζόμενοι → Συμβάσεις), και "
        "υπολογίστε ξανά τη μισθοδοσία.");
}

} // namespace paywindow
