#include "platform/platform_services.h"

#include "platform/credential_store.h"
#include "platform/preference_store.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>

#include <utility>

namespace {

struct Registry {
    QPointer<QNetworkAccessManager> network;
    std::unique_ptr<CredentialStore> credentials;
    std::unique_ptr<PreferenceStore> preferences;
};

Registry &registry()
{
    static Registry r;
    return r;
}

// The managers made here, owned by the application object. They go while the
// application still exists: a manager's connections run on a thread of their
// own, and one still busy when the application has already gone would deliver
// its last events to nothing.
QList<QPointer<QNetworkAccessManager>> &madeManagers()
{
    static QList<QPointer<QNetworkAccessManager>> made;
    return made;
}

void deleteMadeManagers()
{
    const QList<QPointer<QNetworkAccessManager>> made = std::exchange(madeManagers(), {});
    for (const QPointer<QNetworkAccessManager> &manager : made)
        delete manager.data();
}

} // namespace

namespace Platform {

void configureNetwork(QNetworkAccessManager &manager)
{
    manager.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    manager.setTransferTimeout(0);
}

QNetworkAccessManager &network()
{
    auto &r = registry();
    if (!r.network) {
        r.network = new QNetworkAccessManager(QCoreApplication::instance());
        configureNetwork(*r.network);
        if (madeManagers().isEmpty())
            qAddPostRoutine(deleteMadeManagers);
        madeManagers().append(r.network);
    }
    return *r.network;
}

CredentialStore &credentials()
{
    auto &r = registry();
    if (!r.credentials)
        r.credentials = std::make_unique<KeychainCredentialStore>(QStringLiteral("Intranet Varena"));
    return *r.credentials;
}

PreferenceStore &preferences()
{
    auto &r = registry();
    if (!r.preferences)
        r.preferences = std::make_unique<SettingsPreferenceStore>();
    return *r.preferences;
}

void setNetwork(QNetworkAccessManager *manager)
{
    registry().network = manager;
    if (manager)
        configureNetwork(*manager);
}

void setCredentialStore(std::unique_ptr<CredentialStore> store) { registry().credentials = std::move(store); }
void setPreferenceStore(std::unique_ptr<PreferenceStore> store) { registry().preferences = std::move(store); }

} // namespace Platform
