#pragma once

#include <QString>

namespace schema {

// Users.Code holds a salted PBKDF2 hash of the security code, never the code itself:
// "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>".
QString HashSecurityCode(const QString &code);

// True when `code` is the code that `stored` was made from. A stored text that is not such a hash
// (a blank, or an old code kept in clear) matches nothing. The keys are compared in constant time.
bool VerifySecurityCode(const QString &code, const QString &stored);

} // namespace schema
