#pragma once

#include "controllers/admin/department_catalogue_controller.h"
#include "widgets/admin/catalogue_screen.h"

#include <QHash>
#include <QList>

#include <functional>
#include <optional>

// "Departamentos e Funções": a tile per department (its name in bold, a
// pencil, a red bin and a fixed down arrow) that opens on the department's
// job functions, each with a pencil and a bin, and "Adicionar Nova Função";
// the floating "Adicionar Departamento". Every change the backend took
// reloads the whole list, every tile closed again. Opened as a full screen
// from the admin panel; takes nothing.
//
//     Navigator::of(this)->pushNamed(Routes::departmentManagement);
class DepartmentManagementScreen : public CatalogueScreen {
    Q_OBJECT
public:
    explicit DepartmentManagementScreen(QWidget *parent = nullptr);

    DepartmentCatalogueController *controller() const { return m_controller; }
    // The department tiles shown, in order (property "departamentoId").
    QList<QWidget *> tiles() const { return listedCards(); }
    bool isOpen(QWidget *tile) const;
    void setOpen(QWidget *tile, bool open);

    // The name dialog: `title`, the field "Nome" with `initialValue`; its
    // "Salvar" runs `save` with the typed text (a check first).
    void showEditDialog(const QString &title, const std::optional<QString> &initialValue,
                        std::function<void(const QString &)> save, bool creates);
    // The deletion's question; "Excluir" runs `remove`.
    void showDeleteConfirmation(const QString &title, const QString &message, std::function<void()> remove);

private:
    void redraw();
    QWidget *tile(const CatalogueEntry &departamento);
    void fillFunctions(QWidget *area, int departamentoId);

    DepartmentCatalogueController *m_controller;
    QHash<QWidget *, QWidget *> m_bodies;   // tile → its functions area
};
