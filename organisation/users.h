#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace organisation {

// A protected key and its caption in the rights grid.
struct ProtectedKey {
    QString key;
    QString caption;
};

// The nineteen keys that carry rights rows, in the order of the rights grid.
const std::vector<ProtectedKey> &ProtectedKeys();

// A user's rights under one key: use, new, edit, delete, each "-1" (yes) or "0" (no).
struct KeyRights {
    QString key;
    std::array<QString, 4> rights{QStringLiteral("-1"), QStringLiteral("-1"), QStringLiteral("-1"),
                                  QStringLiteral("-1")};
};

// The user's rights under every protected key: a key without a row has every right; a right
// without a value has none.
std::vector<KeyRights> ReadUserRights(db::Database &database, std::int64_t userId);

// True when another user than `exceptId` logs in with the code. The stored codes are salted
// hashes, so every one is checked; the time taken does not tell which matched.
bool SecurityCodeTaken(db::Database &database, const QString &code, std::int64_t exceptId);

// A right that one user would give another: the row of the rights table and the right (0 use,
// 1 new, 2 edit, 3 delete).
struct GivenRight {
    int row = 0;
    int right = 0;
};

// The first right that `wanted` gives and the one who gives it does not hold (`held`, his own
// rights), unless the user had it already (`before`, his stored rights; null for a new user).
std::optional<GivenRight> RightNotHeld(const std::vector<KeyRights> &wanted,
                                       const std::vector<KeyRights> &held,
                                       const std::vector<KeyRights> *before);

struct UserSave {
    std::int64_t id = 0; // 0: a new user
    QString name;
    // The new security code as typed; no value keeps the stored one.
    std::optional<QString> code;
    // The rows that replace the user's rights; no value leaves them as they are.
    std::optional<std::vector<KeyRights>> rights;
};

// Writes the user and his rights rows in one transaction: the name as the literal builder
// stores it, the code as its salted hash. The user's Id, or no value when user `save.id` is gone
// (nothing written).
std::optional<std::int64_t> SaveUser(db::Database &database, const UserSave &save);

// Deletes the user with his rights rows, in one transaction.
void DeleteUser(db::Database &database, std::int64_t id);

} // namespace organisation
