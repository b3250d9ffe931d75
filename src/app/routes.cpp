/*
 * Turns a route name and its QVariant argument into a new screen, comparing the name with one
 * constant after another and returning at the first match. Routes that need a value check the type
 * held by the variant and give nullptr when it differs. Holders come from the registry, so screens
 * opened one after another share them. Building the login or dashboard route also changes session
 * state, so those two calls do more than make a widget. No parent is passed to the screens, which
 * leaves placing and owning them to the caller.
 */
#include "app/routes.h"

#include "app/auth_wrapper.h"
#include "app/dashboard_sections.h"
#include "app/holders.h"
#include "controllers/shared_reads.h"
#include "models/plans/convenio.h"
#include "models/medico_model.h"
#include "models/unidade_model.h"
#include "providers/headset_timer_provider.h"
#include "providers/holder_registry.h"
#include "providers/rh_badge_provider.h"
#include "providers/user_profile_provider.h"
#include "widgets/admin/department_management_screen.h"
#include "widgets/admin/horarios/horarios_admin_screen.h"
#include "widgets/admin/role_management_screen.h"
#include "widgets/admin/unidades/unidades_admin_screen.h"
#include "widgets/admin/user_management_screen.h"
#include "widgets/notices/archived_notices_screen.h"
#include "widgets/polls/archived_polls_screen.h"
#include "widgets/education/anki_screen.h"
#include "widgets/tasks/archived_tasks_screen.h"
#include "widgets/shell/cadastro_screen.h"
#include "widgets/plans/convenio_details_screen.h"
#include "widgets/plans/convenio_password_manager_screen.h"
#include "widgets/shell/dashboard_screen.h"
#include "widgets/schedule/escala_medica_admin_screen.h"
#include "widgets/headset/headset_control_screen.h"
#include "widgets/tasks/kanban_screen.h"
#include "widgets/reception/lista_da_vez_screen.h"
#include "widgets/shell/login_screen.h"
#include "widgets/doctors/medico_details_screen.h"
#include "widgets/shell/my_profile_screen.h"
#include "widgets/ranking/ranking_history_screen.h"
#include "widgets/shell/reset_password_screen.h"
#include "widgets/swaps/register_shift_change_dialog.h"
#include "widgets/swaps/rh_shift_change_screen.h"
#include "widgets/schedule/schedule_confirmation_screen.h"
#include "widgets/shell/settings_page.h"
#include "widgets/swaps/shift_change_requests_screen.h"
#include "widgets/hr/anonymous_suggestions_screen.h"
#include "widgets/vacations/vacation_calendar_screen.h"
#include "widgets/vacations/vacation_control_screen.h"

#include <QUrl>
#include <QUrlQuery>

namespace Routes {

QWidget *build(HolderRegistry &holders, const QString &name, const QVariant &argument)
{
    // Looked up before any name is compared, so the first call makes the profile holder whatever
    // the route is, even one that ends in nullptr.
    UserProfileProvider *profiles = holders.get<UserProfileProvider>();
    if (name == root)
        return new AuthWrapper(holders);
    if (name == login) {
        // Shown after a sign-out: nothing of that session's counts is kept.
        endSessionHolders(holders);
        return new LoginScreen(profiles);
    }
    if (name == registration)
        return new CadastroScreen;
    // Matched by prefix because the token travels in the name itself: resetPassword followed by
    // "?token=abc" opens the screen with "abc". Any longer route name beginning with the same text
    // would be caught here too.
    if (name.startsWith(resetPassword)) {
        const qsizetype mark = name.indexOf(QLatin1Char('?'));
        if (mark < 0)
            return nullptr;
        // mark + 1 skips the question mark, which QUrlQuery would otherwise read as part of the
        // first key, so that "token" would not be found.
        const QUrlQuery query(name.mid(mark + 1));
        if (!query.hasQueryItem(QStringLiteral("token")))
            return nullptr;
        // FullyDecoded turns percent escapes back into characters: "a%2Bb" reaches the screen as
        // "a+b". A bare plus stays a plus, since QUrlQuery does not read it as a space.
        return new ResetPasswordScreen(query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded));
    }
    if (name == dashboard) {
        // The user's id must be held as an int; a string "7" is refused, not converted. The test
        // stands before the reload, so a wrong argument leaves the holders of the running session
        // untouched.
        if (argument.typeId() != QMetaType::Int)
            return nullptr;
        // Each dashboard starts a session.
        reloadSessionHolders(holders, argument.toInt());
        // The reads its sections ask alike go out once, shared while it opens.
        return new DashboardScreen(argument.toInt(), profiles, holders.get<RhBadgeProvider>(),
                                   DashboardSections::factory(holders), new SharedReads);
    }
    if (name == shiftChangeRequests)
        return new ShiftChangeRequestsScreen(profiles);
    // Gets the same badge holder as the dashboard, so both work on one count.
    if (name == rhShiftChange)
        return new RhShiftChangeScreen(profiles, holders.get<RhBadgeProvider>());
    if (name == registerShiftChange) {
        // Compared before value() is called, because value() gives a default-made object for a
        // type it cannot convert, and the dialog would open without a duty.
        if (argument.metaType() != QMetaType::fromType<ShiftChangeRegistration>())
            return nullptr;
        const auto duty = argument.value<ShiftChangeRegistration>();
        return new RegisterShiftChangeDialog(duty.outgoingDoctor, duty.unit, duty.shiftTime, duty.onRegistered);
    }
    if (name == medicoDetails)
        return argument.metaType() == QMetaType::fromType<Medico>()
                   ? new MedicoDetailsScreen(argument.value<Medico>(), profiles)
                   : nullptr;
    if (name == convenioDetails)
        return argument.metaType() == QMetaType::fromType<Convenio>()
                   ? new ConvenioDetailsScreen(argument.value<Convenio>(), profiles)
                   : nullptr;
    if (name == scheduleConfirmation)
        return new ScheduleConfirmationScreen(profiles);
    if (name == escalaAdmin)
        return new EscalaMedicaAdminScreen(profiles);
    if (name == listaDaVez)
        return new ListaDaVezScreen;
    if (name == archivedNotices)
        return new ArchivedNoticesScreen(profiles);
    if (name == archivedPolls)
        return new ArchivedPollsScreen(profiles);
    // The timer holder belongs to the registry, not to the screen, so closing and reopening this
    // route hands over the same one.
    if (name == headsetControl)
        return new HeadsetControlScreen(holders.get<HeadsetTimerProvider>());
    if (name == kanban)
        return new KanbanScreen;
    if (name == archivedTasks)
        return new ArchivedTasksScreen;
    if (name == anki)
        return new AnkiScreen;
    if (name == vacationControl)
        return new VacationControlScreen(profiles);
    if (name == vacationCalendar)
        return new VacationCalendarScreen;
    if (name == convenioPasswords)
        return new ConvenioPasswordManagerScreen(profiles);
    // An empty list of units passes this test and opens the screen; an argument left out does not.
    if (name == horariosAdmin)
        return argument.metaType() == QMetaType::fromType<QList<Unidade>>()
                   ? new HorariosAdminScreen(argument.value<QList<Unidade>>())
                   : nullptr;
    // An argument left out is an invalid QVariant, whose type is not Int, so this route gives
    // nullptr without an id.
    if (name == myProfile)
        return argument.typeId() == QMetaType::Int ? new MyProfileScreen(argument.toInt()) : nullptr;
    if (name == settings)
        return new SettingsPage(profiles);
    if (name == userManagement)
        return new UserManagementScreen;
    if (name == roleManagement)
        return new RoleManagementScreen;
    if (name == unidadesAdmin)
        return new UnidadesAdminScreen;
    if (name == departmentManagement)
        return new DepartmentManagementScreen;
    if (name == rankingHistory)
        return new RankingHistoryScreen;
    if (name == anonymousSuggestions)
        return new AnonymousSuggestionsScreen;
    // The same answer as for a refused argument: the caller cannot tell an unknown name from a
    // wrong value.
    return nullptr;
}

} // namespace Routes
