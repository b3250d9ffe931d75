#pragma once

#include "controllers/admin/horarios_admin_controller.h"
#include "models/unidade_model.h"
#include "widgets/admin/horarios/add_edit_horario_dialog.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class LoadStateView;
class QComboBox;
class QVBoxLayout;

// "Gerenciar Horários da Escala": the shift time slots of one unit at a
// time, grouped by weekday, with adding, changing and deleting. Opened as a
// full screen with the units to offer; the first is chosen and its slots
// load at once. Gives nothing back.
//
//     Navigator::of(this)->pushNamed(Routes::horariosAdmin, QVariant::fromValue(units));
class HorariosAdminScreen : public QWidget {
    Q_OBJECT
public:
    explicit HorariosAdminScreen(QList<Unidade> unidades, QWidget *parent = nullptr);

    const QList<Unidade> &unidades() const { return m_controller->unidades(); }
    HorariosAdminController *controller() const { return m_controller; }
    QComboBox *unitField() const { return m_unit; }
    // The centred text in place of the weekday cards, or empty.
    QString messageText() const;
    bool isLoading() const;

    // Called on every add / edit dialog before it opens (tests set its time
    // picker).
    void setDialogHook(std::function<void(AddEditHorarioDialog *)> hook) { m_dialogHook = std::move(hook); }

    // Adding (with the weekday to preset) or changing a slot; reloads when
    // the dialog closes with a positive result.
    void showAddEditDialog(std::optional<int> diaSemana, std::optional<Horario> horario);
    // "Confirmar Exclusão"; confirmed, the slot is deleted.
    void showDeleteDialog(const Horario &horario);

private:
    void redraw();
    QWidget *weekdayCard(int diaSemana, const QList<Horario> &slots);

    HorariosAdminController *m_controller;
    QComboBox *m_unit;
    LoadStateView *m_pages;
    QWidget *m_cards;
    QVBoxLayout *m_cardsLayout;
    std::function<void(AddEditHorarioDialog *)> m_dialogHook;
};
