/*
 * Builds the dashboard's section widgets on demand: the returned factory takes a tab index and a
 * context and gives a new widget. What is shared between sections comes from the holder registry,
 * and what varies from call to call comes from the context. Holders other than the profile
 * provider are asked for inside the case that uses them, so building one tab does not request
 * another's. No section is passed a parent, so the caller must take ownership of the result.
 */
#include "app/dashboard_sections.h"

#include "controllers/chat/chat_outbox.h"
#include "providers/avisos_provider.h"
#include "providers/calendar_provider.h"
#include "providers/headset_timer_provider.h"
#include "providers/holder_registry.h"
#include "providers/pensamentos_provider.h"
#include "providers/rh_badge_provider.h"
#include "providers/user_profile_provider.h"
#include "widgets/admin/admin_section.h"
#include "widgets/chat/chat_section.h"
#include "widgets/plans/convenios_section.h"
#include "widgets/education/educacional_section.h"
#include "widgets/information/info_section.h"
#include "widgets/home/inicial_section.h"
#include "widgets/schedule/medico_section.h"
#include "widgets/doctors/doctor_directory_section.h"
#include "widgets/procedures/procedimentos_section.h"
#include "widgets/hr/rh_section.h"
#include "widgets/tools/tools_section.h"
#include "widgets/notices/updates_section.h"

namespace DashboardSections {

DashboardScreen::SectionFactory factory(HolderRegistry &holders)
{
    // The registry outlives every screen (it belongs to the main window).
    return [&holders](int index, const DashboardScreen::SectionContext &context) -> QWidget * {
        UserProfileProvider *profiles = holders.get<UserProfileProvider>();
        switch (index) {
        case DashboardScreen::inicial:
            // The home tab is the first to need these holders: they are
            // made (and start their loads) now.
            return new InitialSection({profiles, holders.get<AvisosProvider>(), holders.get<PensamentoProvider>(),
                                       holders.get<CalendarProvider>(), context.reads});
        case DashboardScreen::ferramentas:
            // Passes a getter, not the provider: the registry is asked for the headset timer only
            // when the section calls it, not when the tab is built.
            return new ToolsSection(profiles, [&holders] { return holders.get<HeadsetTimerProvider>(); });
        case DashboardScreen::atualizacoes:
            return new UpdatesSection(profiles);
        case DashboardScreen::chat:
            // The outbox comes from the registry, so it is not owned by this widget.
            return new ChatSection(profiles, holders.get<ChatOutbox>(), context.chatContact);
        case DashboardScreen::rh:
            return new RhSection(profiles, holders.get<RhBadgeProvider>(), context.reads);
        case DashboardScreen::medicos:
            return new MedicosSectionRefactored(profiles, context.references, context.reads);
        case DashboardScreen::procedimentos:
            return new ProcedimentosSection(profiles, context.reads);
        case DashboardScreen::convenios:
            return new ConveniosSection(profiles, context.reads);
        case DashboardScreen::educacional:
            return new EducacionalSection;
        case DashboardScreen::informacoes:
            return new InfoSection(profiles, context.reads);
        case DashboardScreen::escalaMedica:
            return new EscalaMedicaSection(context.reads);
        case DashboardScreen::admin:
            return new AdminSection;
        // The index is a plain int, so the compiler does not warn about a tab without a case; such
        // a tab ends here, and callers must be ready for null.
        default:
            return nullptr;
        }
    };
}

} // namespace DashboardSections
