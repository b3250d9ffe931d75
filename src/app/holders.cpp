/*
 * Fills the registry with the application-wide holders and passes the start and end of a session
 * on to those already made. Both session functions ask isCreated before get, because get would
 * itself make a holder that no screen has looked up yet.
 */
#include "app/holders.h"

#include "controllers/chat/chat_outbox.h"
#include "providers/avisos_provider.h"
#include "providers/calendar_provider.h"
#include "providers/headset_timer_provider.h"
#include "providers/holder_registry.h"
#include "providers/pensamentos_provider.h"
#include "providers/rh_badge_provider.h"
#include "providers/user_profile_provider.h"
#include "providers/user_provider.h"
#include "services/shell/auth_service.h"

void registerHolders(HolderRegistry &registry)
{
    registry.add<AuthService>();
    registry.add<UserProvider>();
    registry.add<UserProfileProvider>();
    registry.add<AvisosProvider>();
    registry.add<PensamentoProvider>();
    registry.add<RhBadgeProvider>();
    registry.add<CalendarProvider>();
    registry.add<HeadsetTimerProvider>();
    registry.add<ChatOutbox>();
}

void reloadSessionHolders(HolderRegistry &registry, int userId)
{
    endSessionHolders(registry);
    // Signing in the outbox needs the new user's id; the two loads below take none.
    if (registry.isCreated<ChatOutbox>())
        registry.get<ChatOutbox>()->signIn(userId);
    if (registry.isCreated<AvisosProvider>())
        registry.get<AvisosProvider>()->fetchAvisos();
    if (registry.isCreated<CalendarProvider>())
        registry.get<CalendarProvider>()->loadEvents();
}

void endSessionHolders(HolderRegistry &registry)
{
    // A badge holder not made yet has no count to clear, so it stays unmade.
    if (registry.isCreated<RhBadgeProvider>())
        registry.get<RhBadgeProvider>()->clear();
}
