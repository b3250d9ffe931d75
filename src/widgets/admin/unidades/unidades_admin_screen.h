#pragma once

#include "controllers/admin/unidades_controller.h"
#include "models/unidade_model.h"
#include "widgets/admin/catalogue_screen.h"

#include <QList>

#include <optional>

// "Gerenciar Unidades": the clinic's units, each with its name, its address
// (or "Endereço não informado"), a blue pencil (the editor) and a red bin (a
// confirmation, then the deletion), and the floating "Adicionar Unidade".
// Opened as a full screen from the admin panel; takes nothing.
//
//     Navigator::of(this)->pushNamed(Routes::unidadesAdmin);
class UnidadesAdminScreen : public CatalogueScreen {
    Q_OBJECT
public:
    explicit UnidadesAdminScreen(QWidget *parent = nullptr);

    UnidadesController *controller() const { return m_controller; }
    QList<QWidget *> unitCards() const { return listedCards(); }

    void showAddEditDialog(const std::optional<Unidade> &unidade = std::nullopt);
    void showDeleteDialog(const Unidade &unidade);

private:
    void redraw();
    QWidget *unitCard(const Unidade &unidade);

    UnidadesController *m_controller;
};
