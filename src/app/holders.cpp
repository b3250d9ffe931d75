#include "app/holders.h"

#include "providers/holder_registry.h"
#include "providers/user_profile_provider.h"
#include "providers/user_provider.h"
#include "services/auth_service.h"

void registerHolders(HolderRegistry &registry)
{
    registry.add<AuthService>();
    registry.add<UserProvider>();
    registry.add<UserProfileProvider>();
    // Then, in this order: AvisosProvider, PensamentoProvider, RhBadgeProvider,
    // CalendarProvider, HeadsetTimerProvider, one registry.add<…>() line each.
}
