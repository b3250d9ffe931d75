#pragma once

#include "models/procedures/procedimentos.h"

#include <QWidget>

#include <optional>

class ProcedimentoItemsController;
class QPushButton;
class QVBoxLayout;
class SectionState;

// The expanded part of a procedure's entry: "Informações Adicionais" with
// "Adicionar" (for editors), then the procedure's detail items loaded anew
// each time it is made: pictures and documents as media cards in a sideways
// strip ("Mídia e Arquivos"), texts and links as detail item views
// ("Observações e Detalhes"). Editors edit and delete each item from its
// menu; every change loads the items again.
class InlineProcedureDetails : public QWidget {
    Q_OBJECT
public:
    InlineProcedureDetails(int procedimentoId, bool mayEdit, QWidget *parent = nullptr);

    int procedimentoId() const { return m_id; }
    ProcedimentoItemsController *controller() const { return m_controller; }
    // Null for those who may not edit.
    QPushButton *addButton() const { return m_add; }

    void showAddEditItemDialog(const std::optional<DetailItem> &item = std::nullopt);
    void deleteItem(int itemId);

private:
    void draw();
    QWidget *mediaSection(const QList<DetailItem> &items);
    QWidget *textSection(const QList<DetailItem> &items);
    void open(const QString &address);

    int m_id;
    bool m_mayEdit;
    ProcedimentoItemsController *m_controller;
    QPushButton *m_add = nullptr;
    SectionState *m_state;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column;
};
