#pragma once

#include "controllers/role_catalogue_controller.h"

#include <QList>
#include <QWidget>

#include <optional>

class FloatingAddButton;
class QVBoxLayout;
class SectionState;

// "Gerenciar Cargos": the backend's catalogue of role names, each with a
// blue pencil (the role dialog) and a red bin (a confirmation, then the
// deletion), and the floating "Adicionar Cargo". Opened as a full screen
// from the admin panel; takes nothing and gives nothing back.
//
//     Navigator::of(this)->pushNamed(Routes::roleManagement);
class RoleManagementScreen : public QWidget {
    Q_OBJECT
public:
    explicit RoleManagementScreen(QWidget *parent = nullptr);

    RoleCatalogueController *controller() const { return m_controller; }
    SectionState *stateView() const { return m_state; }
    FloatingAddButton *addButton() const { return m_add; }
    // The entries' cards shown, in order.
    QList<QWidget *> roleCards() const;

    // "Novo Cargo" without an entry, "Editar Cargo" with one.
    void showRoleDialog(const std::optional<CatalogueEntry> &role = std::nullopt);
    // "Confirmar Exclusão", then the deletion.
    void deleteRole(int id, const QString &nome);

private:
    void redraw();
    QWidget *roleCard(const CatalogueEntry &role);

    RoleCatalogueController *m_controller;
    SectionState *m_state;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    FloatingAddButton *m_add;
};
