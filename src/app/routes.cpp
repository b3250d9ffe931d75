#include "app/routes.h"

#include "app/auth_wrapper.h"
#include "models/convenio.h"
#include "models/medico_model.h"
#include "screens/archived_notices_screen.h"
#include "screens/cadastro_screen.h"
#include "screens/convenio_details_screen.h"
#include "screens/convenio_password_manager_screen.h"
#include "screens/dashboard_screen.h"
#include "screens/escala_medica_admin_screen.h"
#include "screens/headset_control_screen.h"
#include "screens/kanban_screen.h"
#include "screens/lista_da_vez_screen.h"
#include "screens/login_screen.h"
#include "screens/medico_details_screen.h"
#include "screens/reset_password_screen.h"
#include "screens/rh_shift_change_screen.h"
#include "screens/schedule_confirmation_screen.h"
#include "screens/shift_change_requests_screen.h"
#include "screens/vacation_control_screen.h"

#include <QUrl>
#include <QUrlQuery>

namespace Routes {

QWidget *build(const QString &name, const QVariant &argument)
{
    if (name == root)
        return new AuthWrapper;
    if (name == login)
        return new LoginScreen;
    if (name == registration)
        return new CadastroScreen;
    if (name.startsWith(resetPassword)) {
        const qsizetype mark = name.indexOf(QLatin1Char('?'));
        if (mark < 0)
            return nullptr;
        const QUrlQuery query(name.mid(mark + 1));
        if (!query.hasQueryItem(QStringLiteral("token")))
            return nullptr;
        return new ResetPasswordScreen(query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded));
    }
    if (name == dashboard)
        return argument.typeId() == QMetaType::Int ? new DashboardScreen(argument.toInt()) : nullptr;
    if (name == shiftChangeRequests)
        return new ShiftChangeRequestsScreen;
    if (name == rhShiftChange)
        return new RhShiftChangeScreen;
    if (name == medicoDetails)
        return argument.metaType() == QMetaType::fromType<Medico>()
                   ? new MedicoDetailsScreen(argument.value<Medico>())
                   : nullptr;
    if (name == convenioDetails)
        return argument.metaType() == QMetaType::fromType<Convenio>()
                   ? new ConvenioDetailsScreen(argument.value<Convenio>())
                   : nullptr;
    if (name == scheduleConfirmation)
        return new ScheduleConfirmationScreen;
    if (name == escalaAdmin)
        return new EscalaMedicaAdminScreen;
    if (name == listaDaVez)
        return new ListaDaVezScreen;
    if (name == archivedNotices)
        return new ArchivedNoticesScreen;
    if (name == headsetControl)
        return new HeadsetControlScreen;
    if (name == kanban)
        return new KanbanScreen;
    if (name == vacationControl)
        return new VacationControlScreen;
    if (name == convenioPasswords)
        return new ConvenioPasswordManagerScreen;
    return nullptr;
}

} // namespace Routes
