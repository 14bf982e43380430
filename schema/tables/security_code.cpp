/*
 * Turns a security code into a stored text and checks a code against such a text. HashSecurityCode
 * draws a 16-byte random salt and derives a 32-byte key with PBKDF2-HMAC-SHA256 over the code's
 * UTF-8 bytes. It then joins the scheme, iteration count, base64 salt and base64 key with '$'.
 * VerifySecurityCode reads the scheme, count and salt back out of the stored text, derives the key
 * again and compares the byte arrays, so hashes made with another count still verify.
 */
#include "schema/tables/security_code.h"

#include <QRandomGenerator>
#include <QStringList>
#include <openssl/evp.h>

namespace schema {
namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
// Written into every new hash, so changing it leaves older hashes verifiable while their count
// stays between kMinIterations and kMaxIterations.
constexpr int kIterations = 100000;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// Refuse stored iteration counts that would stall a login or make the hash trivial.
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 10000000;

// Standard PBKDF2-HMAC-SHA256. libcrypto's is several times faster than Qt's, and a login checks
// the code against every user's hash.
QByteArray DeriveKey(const QString &code, const QByteArray &salt, int iterations)
{
    const QByteArray password = code.toUtf8();
    QByteArray key(kKeyBytes, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                                     reinterpret_cast<const unsigned char *>(salt.constData()),
                                     int(salt.size()), iterations, EVP_sha256(), kKeyBytes,
                                     reinterpret_cast<unsigned char *>(key.data()));
    // A failed derivation yields an empty array, which SameBytes never accepts.
    return ok == 1 ? key : QByteArray();
}

bool SameBytes(const QByteArray &a, const QByteArray &b)
{
    // Empty arrays count as unequal, so two failed derivations never compare equal.
    if (a.size() != b.size() || a.isEmpty())
        return false;
    unsigned char difference = 0;
    // Differences are ORed into one byte instead of returning at the first mismatch, so the loop
    // always visits every byte.
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

QString HashSecurityCode(const QString &code)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray key = DeriveKey(code, salt, kIterations);
    // For example "pbkdf2-sha256$100000$<24 base64 chars>$<44 base64 chars>": 16 bytes encode to
    // 24 characters and 32 bytes to 44.
    return QStringList{kScheme, QString::number(kIterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(key.toBase64())}
        .join(QLatin1Char('$'));
}

bool VerifySecurityCode(const QString &code, const QString &stored)
{
    // A blank stored text trims to a single empty part and fails the part count.
    const QStringList parts = stored.trimmed().split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool numeric = false;
    const int iterations = parts[1].toInt(&numeric);
    if (!numeric || iterations < kMinIterations || iterations > kMaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[3].toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    // A hash written after a failed derivation has an empty key field and is rejected here.
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != kKeyBytes)
        return false;
    return SameBytes(DeriveKey(code, salt.decoded, iterations), key.decoded);
}

} // namespace schema
