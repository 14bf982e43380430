/*
 * Reads, writes and deletes per-user secrets in the desktop keyring through QtKeychain jobs, all
 * filed under one service name. Run drives each job to its end by running a local event loop, up
 * to a two-minute limit. It then maps the job's outcome to KeyringReply: NoError gives Done,
 * EntryNotFound gives NotFound, and any other error or no answer leaves NoKeyring with an error
 * text.
 */
#include "platform/mail/keyring.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace mail {
namespace {

// Every entry is filed under this service name, so changing it hides the secrets already stored.
const QString kService = QStringLiteral("TarvinoPro");
// A keyring that asks the user to unlock it may take its time; one that never answers does not
// hold the program for ever.
constexpr int kAnswerMs = 120000;

KeyringReply Run(QKeychain::Job &job)
{
    // The job lives on the caller's stack; auto-deletion after it finishes would delete it a
    // second time.
    job.setAutoDelete(false);
    // Never the library's fallback into a plain settings file.
    job.setInsecureFallback(false);
    bool finished = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    job.start();
    // The loop runs only if start() has not already delivered finished. The timer's quit ends the
    // loop without setting finished, which is how a timeout is told apart.
    if (!finished) {
        limit.start(kAnswerMs);
        loop.exec();
    }
    KeyringReply reply;
    if (!finished) {
        reply.error = QStringLiteral("η κλειδοθήκη δεν απάντησε");
        return reply;
    }
    switch (job.error()) {
    case QKeychain::NoError:
        reply.result = KeyringReply::Result::Done;
        break;
    case QKeychain::EntryNotFound:
        reply.result = KeyringReply::Result::NotFound;
        break;
    default:
        reply.error = job.errorString();
        break;
    }
    return reply;
}

} // namespace

KeyringReply KeyringRead(const QString &key)
{
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(key);
    KeyringReply reply = Run(job);
    if (reply.result == KeyringReply::Result::Done)
        reply.secret = job.textData();
    return reply;
}

KeyringReply KeyringWrite(const QString &key, const QString &secret)
{
    QKeychain::WritePasswordJob job(kService);
    job.setKey(key);
    job.setTextData(secret);
    return Run(job);
}

KeyringReply KeyringDelete(const QString &key)
{
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(key);
    KeyringReply reply = Run(job);
    // Deleting a secret that is not there counts as Done.
    if (reply.result == KeyringReply::Result::NotFound)
        reply.result = KeyringReply::Result::Done;
    return reply;
}

} // namespace mail
