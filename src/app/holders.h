#pragma once

class HolderRegistry;

// Registers the application-wide state holders in their order. Each is made
// at its first lookup (the composition root hands them to the screens).
void registerHolders(HolderRegistry &registry);

// A new sign-in: the holders an earlier session made load what they show
// again (the alerts, the calendar), so nothing of that session, a failed
// load's error included, is shown to the next one. Holders not made yet
// load when they are.
void reloadSessionHolders(HolderRegistry &registry);
