#pragma once

class HolderRegistry;

// Registers the application-wide state holders in their order. Each is made
// at its first lookup (the composition root hands them to the screens).
void registerHolders(HolderRegistry &registry);

// A new sign-in of `userId`: the holders an earlier session made load what
// they show again (the alerts, the calendar), so nothing of that session, a
// failed load's error included, is shown to the next one. Holders not made
// yet load when they are. The session's own counts are cleared first
// (endSessionHolders). The chat messages another user did not get through
// are dropped; the same user's are kept for the new session.
void reloadSessionHolders(HolderRegistry &registry, int userId);

// A session ended (the login screen is shown): the counts that belong to
// the signed-in user (the HR badge) go back to 0.
void endSessionHolders(HolderRegistry &registry);
