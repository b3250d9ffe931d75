#pragma once

#include "controllers/admin/role_catalogue_controller.h"
#include "widgets/admin/catalogue_screen.h"

#include <QList>

#include <optional>

// "Gerenciar Cargos": the backend's catalogue of role names, each with a
// blue pencil (the role dialog) and a red bin (a confirmation, then the
// deletion), and the floating "Adicionar Cargo". Opened as a full screen
// from the admin panel; takes nothing and gives nothing back.
//
//     Navigator::of(this)->pushNamed(Routes::roleManagement);
class RoleManagementScreen : public CatalogueScreen {
    Q_OBJECT
public:
    explicit RoleManagementScreen(QWidget *parent = nullptr);

    RoleCatalogueController *controller() const { return m_controller; }
    // The entries' cards shown, in order.
    QList<QWidget *> roleCards() const { return listedCards(); }

    // "Novo Cargo" without an entry, "Editar Cargo" with one.
    void showRoleDialog(const std::optional<CatalogueEntry> &role = std::nullopt);
    // "Confirmar Exclusão", then the deletion.
    void deleteRole(int id, const QString &nome);

private:
    void redraw();
    QWidget *roleCard(const CatalogueEntry &role);

    RoleCatalogueController *m_controller;
};
