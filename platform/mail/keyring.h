#pragma once

#include <QString>

// The desktop's keyring (the Secret Service on Linux, through QtKeychain): secrets kept per user,
// outside every file of the program. Each call waits for the keyring with the caller's event
// loop running.
namespace mail {

struct KeyringReply {
    enum class Result { Done, NotFound, NoKeyring };
    Result result = Result::NoKeyring;
    QString secret; // a read that was Done
    QString error;  // NoKeyring: what the keyring layer said
};

KeyringReply KeyringRead(const QString &key);
KeyringReply KeyringWrite(const QString &key, const QString &secret);
// Removing a secret that is not there is Done.
KeyringReply KeyringDelete(const QString &key);

} // namespace mail
