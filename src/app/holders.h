#pragma once

class HolderRegistry;

// Registers the application-wide state holders in their order. Each is made
// at its first lookup (MyApp::instance()->provider<T>()).
void registerHolders(HolderRegistry &registry);
