/*
 * Stores secrets in the system keyring through QtKeychain jobs run as coroutines, or in a plain
 * map. In the keychain store, a value whose write failed goes to m_sessionOnly, which read()
 * consults before the keyring. write() and remove() clear that entry as needed, so a stale session
 * value does not hide a newer keyring one.
 */
#include "platform/credential_store.h"

#include "utils/errors.h"

#include <QCoroSignal>
#include <QLoggingCategory>
#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcCredentials, "varena.credentials")

namespace {

// Errors that read() treats like a missing entry, so the caller sees no value instead of an
// exception.
bool keyringUnavailable(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented
        || error == QKeychain::AccessDeniedByUser || error == QKeychain::AccessDenied
        || error == QKeychain::OtherError;
}

// Starts a job and waits for its finished signal. The awaiter is connected
// before the job starts, so a job that finishes at once is not missed.
QCoro::Task<> runJob(QKeychain::Job &job)
{
    auto finished = qCoro(&job, &QKeychain::Job::finished);
    job.start();
    co_await std::move(finished);
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service) : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key)
{
    if (auto it = m_sessionOnly.constFind(key); it != m_sessionOnly.constEnd())
        co_return *it;
    QKeychain::ReadPasswordJob job(m_service);
    // The job lives in the coroutine frame, while QtKeychain jobs by default delete themselves
    // once finished; without this the object would be destroyed twice.
    job.setAutoDelete(false);
    job.setKey(key);
    co_await runJob(job);
    if (job.error() == QKeychain::NoError)
        co_return job.textData();
    if (job.error() == QKeychain::EntryNotFound || keyringUnavailable(job.error())) {
        if (job.error() != QKeychain::EntryNotFound)
            qCDebug(lcCredentials) << "keyring unavailable on read:" << job.errorString();
        co_return std::nullopt;
    }
    throw PlainException(QStringLiteral("Falha ao ler o armazenamento seguro: ") + job.errorString());
}

// Key and value are taken by value because they are used again after the await, when a caller's
// reference might be gone. The store itself must also outlive the task, as m_sessionOnly is
// changed after the wait.
QCoro::Task<> KeychainCredentialStore::write(QString key, QString value)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setAutoDelete(false);
    job.setKey(key);
    job.setTextData(value);
    co_await runJob(job);
    if (job.error() == QKeychain::NoError) {
        // Without this, read() would go on returning the value kept from an earlier failed write.
        m_sessionOnly.remove(key);
        co_return;
    }
    // No keyring: remember the value for this run only.
    qCDebug(lcCredentials) << "keyring unavailable on write, value kept for this run only:"
                           << job.errorString();
    // Reached on any error, not only those in keyringUnavailable(), so a failed write is logged
    // and not thrown.
    m_sessionOnly.insert(key, value);
}

QCoro::Task<> KeychainCredentialStore::remove(QString key)
{
    // Comes before the wait, so the session value is gone however the keyring job ends.
    m_sessionOnly.remove(key);
    QKeychain::DeletePasswordJob job(m_service);
    job.setAutoDelete(false);
    job.setKey(key);
    co_await runJob(job);
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
        qCDebug(lcCredentials) << "keyring delete failed:" << job.errorString();
}

QCoro::Task<std::optional<QString>> MemoryCredentialStore::read(QString key)
{
    if (failReads)
        throw PlainException(QStringLiteral("Falha ao ler o armazenamento seguro."));
    if (auto it = values.constFind(key); it != values.constEnd())
        co_return *it;
    co_return std::nullopt;
}

QCoro::Task<> MemoryCredentialStore::write(QString key, QString value)
{
    values.insert(key, value);
    // Makes the function a coroutine; it has nothing to await.
    co_return;
}

QCoro::Task<> MemoryCredentialStore::remove(QString key)
{
    values.remove(key);
    co_return;
}
