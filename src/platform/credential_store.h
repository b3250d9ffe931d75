#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <optional>

// The operating system's protected store for secrets (the sign-in token).
// Every operation is asynchronous because the platform's keyring answers
// asynchronously.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};


// Backed by QtKeychain. When no keyring is available on the machine, values
// written during this run are kept in memory only, so a sign-in works for the
// run but is not remembered; nothing is ever written in plain text elsewhere.
class KeychainCredentialStore : public CredentialStore {
public:
    explicit KeychainCredentialStore(QString service);
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
    QHash<QString, QString> m_sessionOnly;
};

// For tests and for runs without a keyring: a plain in-memory map.
class MemoryCredentialStore : public CredentialStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // Synchronous access for test set-up and assertions.
    QHash<QString, QString> values;
    bool failReads = false;
};
