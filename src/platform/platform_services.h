#pragma once

#include <memory>

class QNetworkAccessManager;
class CredentialStore;
class PreferenceStore;

// The process-wide services that need the operating system. The application
// installs the real ones at start; tests install fakes before they run.
// Whatever is not installed is created on first use with the real default.
namespace Platform {

QNetworkAccessManager &network();
CredentialStore &credentials();
PreferenceStore &preferences();

// The manager is not owned here: the application object owns it.
void setNetwork(QNetworkAccessManager *manager);
void setCredentialStore(std::unique_ptr<CredentialStore> store);
void setPreferenceStore(std::unique_ptr<PreferenceStore> store);

// Applies the project's request policy to a manager: redirects are followed
// only within the same origin, no cache, no time-out.
void configureNetwork(QNetworkAccessManager &manager);

} // namespace Platform
