#pragma once

#include <QString>

#include <functional>

// The application's named routes. Widgets open screens through the
// navigator by these names, so they need not know the screens' classes:
//
//     Navigator::of(this)->pushNamed(Routes::listaDaVez);
//
// The screens behind the names are built by the composition root (app/).
//
//   "/"                       AuthWrapper (the first screen)
//   "/login"                  LoginScreen
//   "/register"               CadastroScreen
//   "/reset-password…?token=" ResetPasswordScreen for the decoded token: any
//                             name that begins with "/reset-password" and
//                             whose query carries `token`
//   "/dashboard"              DashboardScreen; the value is the user's id (int)
//   "/shift-change-requests"  ShiftChangeRequestsScreen (the user's own swaps)
//   "/rh-shift-change"        RhShiftChangeScreen (HR approval)
//   "/register-shift-change"  RegisterShiftChangeDialog (a dialog of its own);
//                             the value is a Routes::ShiftChangeRegistration
//   "/medico-details"         MedicoDetailsScreen; the value is a Medico
//   "/convenio-details"       ConvenioDetailsScreen; the value is a Convenio
//   "/schedule-confirmation"  ScheduleConfirmationScreen (the checklist)
//   "/escala-admin"           EscalaMedicaAdminScreen (the schedule editor)
//   "/lista-da-vez"           ListaDaVezScreen (the reception's turn list)
//   "/archived-notices"       ArchivedNoticesScreen (the news board's archive)
//   "/archived-polls"         ArchivedPollsScreen (polls archived or past their date)
//   "/headset-control"        HeadsetControlScreen (the headset rotation timer)
//   "/kanban"                 KanbanScreen (the task board)
//   "/archived-tasks"         ArchivedTasksScreen (the task board's archive)
//   "/anki"                   AnkiScreen (the flash cards)
//   "/vacation-control"       VacationControlScreen
//   "/vacation-calendar"      VacationCalendarScreen (every vacation on a month calendar)
//   "/convenio-passwords"     ConvenioPasswordManagerScreen (portal logins)
//   "/horarios-admin"         HorariosAdminScreen; the value is the units (QList<Unidade>)
//   "/my-profile"             MyProfileScreen; the value is the user's id (int)
//   "/settings"               SettingsPage
//   "/user-management"        UserManagementScreen (the administrators' user list)
//   "/role-management"        RoleManagementScreen (the backend's catalogue of role names)
//   "/unidades-admin"         UnidadesAdminScreen (the units administration)
//   "/department-management"  DepartmentManagementScreen (departments and job functions)
//   "/anonymous-suggestions"  AnonymousSuggestionsScreen
//
// Anything else, "/reset-password" without `token`, and a route without the
// value it takes, has no route.
namespace Routes {

inline const QString root = QStringLiteral("/");
inline const QString login = QStringLiteral("/login");
inline const QString registration = QStringLiteral("/register");
inline const QString resetPassword = QStringLiteral("/reset-password");
inline const QString dashboard = QStringLiteral("/dashboard");
inline const QString shiftChangeRequests = QStringLiteral("/shift-change-requests");
inline const QString rhShiftChange = QStringLiteral("/rh-shift-change");
inline const QString registerShiftChange = QStringLiteral("/register-shift-change");
inline const QString medicoDetails = QStringLiteral("/medico-details");
inline const QString convenioDetails = QStringLiteral("/convenio-details");
inline const QString scheduleConfirmation = QStringLiteral("/schedule-confirmation");
inline const QString escalaAdmin = QStringLiteral("/escala-admin");
inline const QString listaDaVez = QStringLiteral("/lista-da-vez");
inline const QString archivedNotices = QStringLiteral("/archived-notices");
inline const QString archivedPolls = QStringLiteral("/archived-polls");
inline const QString headsetControl = QStringLiteral("/headset-control");
inline const QString kanban = QStringLiteral("/kanban");
inline const QString archivedTasks = QStringLiteral("/archived-tasks");
inline const QString anki = QStringLiteral("/anki");
inline const QString vacationControl = QStringLiteral("/vacation-control");
inline const QString vacationCalendar = QStringLiteral("/vacation-calendar");
inline const QString convenioPasswords = QStringLiteral("/convenio-passwords");
inline const QString horariosAdmin = QStringLiteral("/horarios-admin");
inline const QString myProfile = QStringLiteral("/my-profile");
inline const QString settings = QStringLiteral("/settings");
inline const QString userManagement = QStringLiteral("/user-management");
inline const QString roleManagement = QStringLiteral("/role-management");
inline const QString unidadesAdmin = QStringLiteral("/unidades-admin");
inline const QString departmentManagement = QStringLiteral("/department-management");
inline const QString anonymousSuggestions = QStringLiteral("/anonymous-suggestions");
inline const QString rankingHistory = QStringLiteral("/ranking-history");

// The value of registerShiftChange: the duty a swap is registered for, and
// what runs once a registration was taken.
struct ShiftChangeRegistration {
    QString outgoingDoctor;
    QString unit;
    QString shiftTime;
    std::function<void()> onRegistered;
};

} // namespace Routes
