#pragma once

#include "controllers/unidades_admin_controller.h"
#include "models/unidade_model.h"

#include <QList>
#include <QWidget>

#include <optional>

class FloatingAddButton;
class QVBoxLayout;
class SectionState;

// "Gerenciar Unidades": the clinic's units, each with its name, its address
// (or "Endereço não informado"), a blue pencil (the editor) and a red bin (a
// confirmation, then the deletion), and the floating "Adicionar Unidade".
// Opened as a full screen from the admin panel; takes nothing.
//
//     Navigator::of(this)->pushNamed(Routes::unidadesAdmin);
class UnidadesAdminScreen : public QWidget {
    Q_OBJECT
public:
    explicit UnidadesAdminScreen(QWidget *parent = nullptr);

    UnidadesAdminController *controller() const { return m_controller; }
    SectionState *stateView() const { return m_state; }
    FloatingAddButton *addButton() const { return m_add; }
    QList<QWidget *> unitCards() const;

    void showAddEditDialog(const std::optional<Unidade> &unidade = std::nullopt);
    void showDeleteDialog(const Unidade &unidade);

private:
    void redraw();
    QWidget *unitCard(const Unidade &unidade);

    UnidadesAdminController *m_controller;
    SectionState *m_state;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    FloatingAddButton *m_add;
};
