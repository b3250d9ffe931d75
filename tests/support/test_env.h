#pragma once

#include "platform/credential_store.h"
#include "platform/platform_services.h"
#include "platform/preference_store.h"

// Installs in-memory credential and preference stores for one test case and
// gives access to them.
struct TestStores {
    MemoryCredentialStore *credentials;
    MemoryPreferenceStore *preferences;

    static TestStores install()
    {
        auto creds = std::make_unique<MemoryCredentialStore>();
        auto prefs = std::make_unique<MemoryPreferenceStore>();
        TestStores stores{creds.get(), prefs.get()};
        Platform::setCredentialStore(std::move(creds));
        Platform::setPreferenceStore(std::move(prefs));
        return stores;
    }
};
