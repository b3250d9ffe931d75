#pragma once

class HolderRegistry;

// Registers the application-wide state holders in their order. Each is made
// at its first lookup (the composition root hands them to the screens).
void registerHolders(HolderRegistry &registry);
