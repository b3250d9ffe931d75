// The user administration, the settings page and the information tab as the
// development backend feeds them: the user list (page 1, page 3, a narrowed
// search) with its role, function and temporary-password dialogs, the
// settings page as admin and as master, and the information tab at 1600,
// 1000 and 650 pixels as colaborador and gerente, with an accented directory
// search, a unit opened on both telephones and the unit editor's checks;
// the administration panel at 1500 and 700 pixels, the departments with a
// tile open, the role catalogue and its dialog's check, the units
// administration and its editor.
// Each picture is a PNG in the folder given as the first argument (default
// /tmp/organisation_look). Run under a display:
//
//     xvfb-run -a -s "-screen 0 1700x1100x24" build/test/bench/organisation_look/look_organisation /tmp/look

#include "look_support.h"
#include "support/network_watch.h"

#include "app/app_setup.h"
#include "app/my_app.h"
#include "widgets/admin/admin_section.h"
#include "widgets/admin/assign_function_dialog.h"
#include "widgets/admin/department_management_screen.h"
#include "widgets/admin/role_management_screen.h"
#include "widgets/admin/unidades/unidades_admin_screen.h"
#include "widgets/admin/user_management_screen.h"
#include "widgets/shell/dashboard_screen.h"
#include "widgets/shell/settings_page.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/information/info_section.h"
#include "widgets/information/contacts_card.h"
#include "widgets/common/info_widgets.h"
#include "widgets/information/units_list.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <memory>

using Look::expect;
using Look::waitFor;

namespace {

// Polls for up to 10 seconds for a visible dialog with that object name. The name is also the text
// given to expect, so a dialog that fails to show can be told from the others. If several are
// visible the last one found is returned; after a timeout the result is null, which callers test
// before using it.
QDialog *visibleDialog(QWidget *root, const QString &name)
{
    QDialog *found = nullptr;
    expect(QTest::qWaitFor([&] {
        for (QDialog *d : root->findChildren<QDialog *>(name))
            if (d->isVisible())
                found = d;
        return found != nullptr;
    }, 10000), qPrintable(name));
    return found;
}

// A window signed in as that user, on its dashboard.
std::unique_ptr<MyApp> openWindow(Look::Session &look, const QString &credential, const QString &password, QSize size)
{
    look.signIn(credential, password);
    // The caller owns the window. When it goes out of scope, the window and the dialogs parented
    // to it are destroyed before the next user's window is made.
    auto window = std::make_unique<MyApp>();
    Look::openDashboard(window.get(), size);
    return window;
}

// Goes through the pages and dialogs in one window, closing each dialog before the next opens. The
// steps depend on each other: the user found in the list is the one the three dialogs are then
// opened for.
void userAdministration(Look::Session &look, NetworkWatch &network)
{
    auto window = openWindow(look, QStringLiteral("admin@varena.com.br"), QStringLiteral("varena123"), {1280, 860});
    Navigator *navigator = window->navigator();
    navigator->pushNamed(Routes::settings);
    look.shootWindow(window.get(), QStringLiteral("10_settings_admin"), network);
    navigator->pushNamed(Routes::userManagement);
    auto *users = waitFor<UserManagementScreen>(window.get());
    look.shootWindow(window.get(), QStringLiteral("11_users_page1"), network);
    users->controller()->fetchUsers(3);
    look.shootWindow(window.get(), QStringLiteral("12_users_page3"), network);
    // Back to page 1 before searching. No picture is taken here, so the load is waited for
    // explicitly; otherwise the typing could start while it is still under way.
    users->controller()->fetchUsers(1);
    expect(network.settle(20000, 400), "page 1");
    users->searchField()->setFocus();
    QTest::keyClicks(users->searchField(), QStringLiteral("fabio"));
    look.shootWindow(window.get(), QStringLiteral("13_users_search"), network);
    users->searchField()->clear();

    // A colleague whose password the later pictures do not need.
    UserProfile first = users->controller()->pageUsers().value(2);
    for (const UserProfile &user : users->controller()->pageUsers())
        if (user.cargo == UserRole::colaborador && user.email != QLatin1String("ana.santos@varena.com.br"))
            first = user;
    users->showEditRoleDialog(first);
    QDialog *role = visibleDialog(window.get(), QStringLiteral("editRoleDialog"));
    look.shootWindow(window.get(), QStringLiteral("14_role_dialog"), network);
    if (role)
        role->reject();
    QTest::qWait(400);

    users->showAssignFunctionDialog(first);
    // visibleDialog may return null and qobject_cast passes that on, so the whole block is skipped
    // when the dialog did not appear.
    if (auto *assign = qobject_cast<AssignFunctionDialog *>(visibleDialog(window.get(), QStringLiteral("assignFunctionDialog")))) {
        expect(network.settle(20000, 400), "departments");
        assign->departamentoField()->setCurrentIndex(0);
        // setCurrentIndex does not send activated, which QComboBox keeps for a choice made by the
        // user. It is sent by hand so that the dialog reacts as if the first department had been
        // picked, and the wait below is for the functions that follow from it.
        Q_EMIT assign->departamentoField()->activated(0);
        expect(network.settle(20000, 400), "functions");
        look.shootWindow(window.get(), QStringLiteral("15_function_dialog"), network);
        assign->reject();
        QTest::qWait(400);
    }

    users->controller()->resetPassword(first);
    // This first call is just for waiting until the new password is shown. The dialog is looked up
    // again after the picture, because events run in between and a pointer kept from here might no
    // longer be valid.
    visibleDialog(window.get(), QStringLiteral("newPasswordDialog"));
    look.shootWindow(window.get(), QStringLiteral("16_password_dialog"), network);
    if (QDialog *d = visibleDialog(window.get(), QStringLiteral("newPasswordDialog")))
        d->accept();
    QTest::qWait(400);
}

// At 1500 pixels it takes the panel and then the pages behind it; at 700 the panel alone. Each
// width gets a window and a sign-in of its own.
void administration(Look::Session &look, NetworkWatch &network)
{
    for (int width : {1500, 700}) {
        auto window = openWindow(look, QStringLiteral("admin@varena.com.br"), QStringLiteral("varena123"), {width, 900});
        auto *dashboard = window->findChild<DashboardScreen *>();
        dashboard->navigateToSection(DashboardScreen::admin);
        waitFor<AdminSection>(window.get());
        look.shootWindow(window.get(), QStringLiteral("30_admin_panel_%1").arg(width), network);
        if (width != 1500)
            continue;
        Navigator *navigator = window->navigator();
        navigator->pushNamed(Routes::departmentManagement);
        auto *departments = waitFor<DepartmentManagementScreen>(window.get());
        expect(network.settle(20000, 400), "departments");
        // With no departments there is no tile to open, and the picture shows the page as it is.
        if (!departments->tiles().isEmpty())
            departments->setOpen(departments->tiles().first(), true);
        look.shootWindow(window.get(), QStringLiteral("31_departments"), network);
        navigator->pop();
        navigator->pushNamed(Routes::roleManagement);
        auto *roles = waitFor<RoleManagementScreen>(window.get());
        look.shootWindow(window.get(), QStringLiteral("32_roles"), network);
        roles->showRoleDialog();
        if (QDialog *dialog = visibleDialog(window.get(), QStringLiteral("roleDialog"))) {
            // Save is pressed with nothing filled in, so that the picture shows the dialog's
            // check. The click is skipped if there is no button of that name.
            if (auto *save = dialog->findChild<QPushButton *>(QStringLiteral("save")))
                save->click();
            look.shootWindow(window.get(), QStringLiteral("33_role_dialog"), network);
            dialog->reject();
        }
        // Each page is popped before the next is pushed, so they do not pile up over the
        // dashboard. The last one is left, since the window is destroyed at the end of this round.
        navigator->pop();
        navigator->pushNamed(Routes::unidadesAdmin);
        auto *units = waitFor<UnidadesAdminScreen>(window.get());
        look.shootWindow(window.get(), QStringLiteral("34_units_admin"), network);
        // The editor needs a unit to edit. Without one nothing is opened, visibleDialog below
        // waits its full 10 seconds, and picture 35 shows just the page.
        if (!units->controller()->units().isEmpty())
            units->showAddEditDialog(units->controller()->units().first());
        visibleDialog(window.get(), QStringLiteral("adminUnidadeDialog"));
        look.shootWindow(window.get(), QStringLiteral("35_units_admin_dialog"), network);
    }
}

// Uses a window of its own because the settings page is wanted as another user sees it, for
// comparison with picture 10.
void masterSettings(Look::Session &look, NetworkWatch &network)
{
    auto window = openWindow(look, QStringLiteral("master@varena.com.br"), QStringLiteral("master123"), {1280, 860});
    window->navigator()->pushNamed(Routes::settings);
    look.shootWindow(window.get(), QStringLiteral("17_settings_master"), network);
}

// Called once for each role. `who` goes into the file names, which keeps the two sets apart, and
// also decides whether the unit editor is opened.
void information(Look::Session &look, NetworkWatch &network, const QString &who, const QString &credential,
                 const QString &password)
{
    for (int width : {1600, 1000, 650}) {
        auto window = openWindow(look, credential, password, {width, 1000});
        auto *dashboard = window->findChild<DashboardScreen *>();
        dashboard->navigateToSection(DashboardScreen::informacoes);
        auto *info = waitFor<InfoSection>(window.get());
        // The digit after the 2 follows the width: 1600 gives 20, 1000 gives 21 and 650 gives 22,
        // so the gerente's picture at 1000 pixels is 21_info_gerente_1000.
        const QString stem = QStringLiteral("2%1_info_%2_%3").arg(width == 1600 ? 0 : width == 1000 ? 1 : 2).arg(who).arg(width);
        look.shootWindow(window.get(), stem, network);
        if (width != 1600)
            continue;
        // A unit opened on both telephones, and an accented search.
        if (UnitsList *units = info->unitsList(); units && !units->tiles().isEmpty())
            units->tiles().first()->setExpanded(true);
        // The groups are closed before the search text goes in, so a group that is open in the
        // picture was opened after that and not left over from before.
        for (auto *tile : info->contactsCard()->groupTiles())
            tile->setExpanded(false);
        info->contactsCard()->searchField()->setText(QStringLiteral("Conceição"));
        look.shootWindow(window.get(), stem + QStringLiteral("_open"), network);
        if (who == QLatin1String("gerente")) {
            // Called without a unit, so the editor opens for a new one. Pressing save on the
            // untouched form brings up its checks for the picture, and rejecting it closes it
            // without another attempt to save.
            info->unitsList()->showAddEditDialog();
            if (QDialog *editor = visibleDialog(window.get(), QStringLiteral("infoUnidadeDialog"))) {
                if (auto *save = editor->findChild<QPushButton *>(QStringLiteral("save")))
                    save->click();
                look.shootWindow(window.get(), stem + QStringLiteral("_editor"), network);
                editor->reject();
            }
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    AppSetup::initialize(app);
    Look::Session look(argc, argv, QStringLiteral("/tmp/organisation_look"));
    look.setSettleMs(900);
    if (!look.start())
        return 1;
    // One watch serves all the steps, each of which uses it to wait for its own loads.
    NetworkWatch network;
    // This step resets a colleague's password, and the steps after it sign in again with fixed
    // passwords. An account added to them must therefore also be left out of the choice made in
    // userAdministration.
    userAdministration(look, network);
    masterSettings(look, network);
    administration(look, network);
    information(look, network, QStringLiteral("colaborador"), QStringLiteral("ana.santos@varena.com.br"),
                QStringLiteral("colab123"));
    information(look, network, QStringLiteral("gerente"), QStringLiteral("ricardo.lima@varena.com.br"),
                QStringLiteral("gerente123"));
    look.stop();
    return 0;
}
