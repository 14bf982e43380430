/*
 * Stores system users and the rights each one holds under every protected key. ProtectedKeys fixes
 * which keys exist and in what order. ReadUserRights turns a user's UsersAuthorities rows into one
 * KeyRights per key, in that order, so RightNotHeld can compare three such vectors row by row by
 * index alone. SecurityCodeTaken checks a typed code against the stored hash of every other user.
 * SaveUser and DeleteUser each run their Users and UsersAuthorities statements inside one
 * db::Transaction, so the rights rows are written or removed together with the user row.
 */
#include "organisation/users.h"

#include "organisation/row_writer.h"
#include "schema/tables/security_code.h"

namespace organisation {

const std::vector<ProtectedKey> &ProtectedKeys()
{
    // The list is built once, on the first call, as a function-local static and returned by
    // reference. Each entry's index is the row index used by every rights vector and by the rights
    // grid, so reordering entries changes which row index names which key.
    static const std::vector<ProtectedKey> keys = {
        {QStringLiteral("frmTeachers"), QStringLiteral("Εργαζόμενοι - Γενικά Στοιχεία")},
        {QStringLiteral("frmTeachersRelations"), QStringLiteral("Εργαζόμενοι - Συμβάσεις")},
        {QStringLiteral("frmTeachersPersonalNotes"),
         QStringLiteral("Εργαζόμενοι - Προσωπικές Παρατηρήσεις")},
        {QStringLiteral("frmTeachersReports0"), QStringLiteral("Εργαζόμενοι - Εκτυπώσεις")},
        {QStringLiteral("frmTeachersLoans"), QStringLiteral("Μισθοδοσία - Δάνεια/Προκαταβολές")},
        {QStringLiteral("frmTeachersHours"), QStringLiteral("Μισθοδοσία - Ενημέρωση Ωρών")},
        {QStringLiteral("frmTeachersPay"), QStringLiteral("Μισθοδοσία - Ενημέρωση Μισθοδοσίας")},
        {QStringLiteral("frmPayTerm"), QStringLiteral("Μισθολογικές Περιόδοι - Γενικά Στοιχεία")},
        {QStringLiteral("frmChangePayTerm"),
         QStringLiteral("Μισθολογικές Περιόδοι - Αλλαγή Μισθολογικής Περιόδου")},
        {QStringLiteral("frmRelations"), QStringLiteral("Συμβάσεις")},
        {QStringLiteral("frmCompanies"), QStringLiteral("Εταιρίες - Γενικά Στοιχεία")},
        {QStringLiteral("frmChangeCompanies"), QStringLiteral("Εταιρίες - Αλλαγή Εταιρίας")},
        {QStringLiteral("frmStations"), QStringLiteral("Σταθμοί Εργασίας - Γενικά Στοιχεία")},
        {QStringLiteral("frmChangeStations"), QStringLiteral("Σταθμοί Εργασίας - Αλλαγή Σταθμού")},
        {QStringLiteral("frmUsers"), QStringLiteral("Χρήστες Συστήματος - Γενικά Στοιχεία")},
        {QStringLiteral("frmChangeUsers"),
         QStringLiteral("Χρήστες Συστήματος - Αλλαγή Χρήστη Συστήματος")},
        {QStringLiteral("frmSystem"), QStringLiteral("Παράμετροι Συστήματος")},
        {QStringLiteral("frmTypes"), QStringLiteral("Απασχολήσεις")},
        {QStringLiteral("frmSystemReports0"), QStringLiteral("Παράμετροι Συστήματος - Εκτυπώσεις")},
    };
    return keys;
}

std::vector<KeyRights> ReadUserRights(db::Database &database, std::int64_t userId)
{
    // Each key starts with the KeyRights default of four "-1", so a key with no stored row keeps
    // every right.
    std::vector<KeyRights> rights;
    for (const ProtectedKey &key : ProtectedKeys())
        rights.push_back(KeyRights{key.key});
    db::Recordset rows = database.Query(
        QStringLiteral("SELECT * FROM UsersAuthorities WHERE Userid = ?"), {IdValue(userId)});
    // These columns are in rights index order 0 to 3 (use, new, edit, delete), the same order
    // SaveUser writes them in.
    const char *const kColumns[] = {"UserUse", "UserNew", "UserEdit", "UserDelete"};
    for (; !rows.Eof(); rows.MoveNext()) {
        const QString key = rows.Field(QStringLiteral("UserObject")).toString();
        // A row whose UserObject matches no protected key is ignored. If two rows name the same
        // key, the one read later overwrites the earlier one.
        for (KeyRights &row : rights) {
            if (row.key != key)
                continue;
            // A field that converts to true becomes "-1"; anything else, null included, becomes
            // "0".
            for (int i = 0; i < 4; ++i)
                row.rights[i] = rows.Field(QLatin1String(kColumns[i])).toBool()
                                    ? QStringLiteral("-1")
                                    : QStringLiteral("0");
        }
    }
    return rights;
}

std::optional<GivenRight> RightNotHeld(const std::vector<KeyRights> &wanted,
                                       const std::vector<KeyRights> &held,
                                       const std::vector<KeyRights> *before)
{
    const QString yes = QStringLiteral("-1");
    // Rows are paired by index, not by key, and only up to the shorter of wanted and held. A row
    // beyond the end of before counts as not held before.
    for (int row = 0; row < int(wanted.size()) && row < int(held.size()); ++row)
        for (int right = 0; right < 4; ++right)
            if (wanted[row].rights[right] == yes && held[row].rights[right] != yes &&
                !(before && row < int(before->size()) && (*before)[row].rights[right] == yes))
                return GivenRight{row, right};
    return std::nullopt;
}

bool SecurityCodeTaken(db::Database &database, const QString &code, std::int64_t exceptId)
{
    bool taken = false;
    // The loop does not stop at a match, so every other user's hash is verified whatever the
    // result.
    for (db::Recordset rows = database.Query(
             QStringLiteral("SELECT Id, Code FROM Users WHERE Id <> ?"), {IdValue(exceptId)});
         !rows.Eof(); rows.MoveNext())
        if (schema::VerifySecurityCode(code, rows.Field(QStringLiteral("Code")).toString()))
            taken = true;
    return taken;
}

std::optional<std::int64_t> SaveUser(db::Database &database, const UserSave &save)
{
    db::Transaction transaction(database);
    RowValues values = {{QStringLiteral("Description"), LiteralText(save.name)}};
    // Without a code the Code column is left out of the write, so a stored user keeps his hash.
    if (save.code)
        values.emplace_back(QStringLiteral("Code"), schema::HashSecurityCode(*save.code));
    // WriteRow runs first so that a new user has his Id before any rights row uses it. An empty
    // result means user save.id no longer exists, and the function returns before Commit.
    const auto id = WriteRow(database, QStringLiteral("Users"), save.id, values);
    if (!id)
        return std::nullopt;
    // The rights are replaced as a whole: every stored row of the user is deleted, then one row is
    // inserted per entry. Each text becomes an integer through toInt, so "-1" gives -1 and "0"
    // gives 0, and any other text, empty included, gives 0.
    if (save.rights) {
        database.Execute(QStringLiteral("DELETE FROM UsersAuthorities WHERE Userid = ?"),
                         {IdValue(*id)});
        for (const KeyRights &row : *save.rights)
            database.Execute(QStringLiteral("INSERT INTO UsersAuthorities (Userid, UserObject, "
                                            "UserUse, UserNew, UserEdit, UserDelete) "
                                            "VALUES (?, ?, ?, ?, ?, ?)"),
                             {IdValue(*id), row.key, row.rights[0].toInt(), row.rights[1].toInt(),
                              row.rights[2].toInt(), row.rights[3].toInt()});
    }
    // Commit runs only after every statement has returned; an exception from any of them skips it.
    transaction.Commit();
    return id;
}

void DeleteUser(db::Database &database, std::int64_t id)
{
    db::Transaction transaction(database);
    // The rights rows are deleted first, then the user row, both inside the one transaction.
    database.Execute(QStringLiteral("DELETE FROM UsersAuthorities WHERE Userid = ?"),
                     {IdValue(id)});
    database.Execute(QStringLiteral("DELETE FROM Users WHERE Id = ?"), {IdValue(id)});
    transaction.Commit();
}

} // namespace organisation
