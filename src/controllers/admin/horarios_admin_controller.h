#pragma once

#include "controllers/feedback.h"
#include "controllers/load.h"
#include "controllers/loadable.h"
#include "models/schedule/horario_model.h"
#include "models/unidade_model.h"
#include "services/schedule/escala_medica_service.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QTime>

#include <optional>

// The time-slot editor's rules, apart from any screen.
namespace HorariosAdmin {

// "Segunda-feira" … "Domingo" for 1 … 7; empty for anything else.
QString weekdayName(int diaSemana);
// The slots of one weekday in the order the backend gave them.
QList<Horario> slotsOfDay(const QList<Horario> &horarios, int diaSemana);
// "HH:mm[:ss…]": the hour and the minute, further parts ignored. A text
// without ":" or whose first two parts are not whole numbers of a time of
// day gives no value (the dialog then shows the time as not set).
std::optional<QTime> timeOfDayFromString(const QString &text);
// The body of a create or update, in this order: unidade_id, dia_semana and
// the two times as "HH:mm".
HorarioBody slotBody(int unidadeId, int diaSemana, QTime inicio, QTime fim);

} // namespace HorariosAdmin

// The state of the time-slot editor: the units offered, the chosen one and
// the load of its slots, and the writes of its slots. The screen and its
// add / edit dialog draw it, redraw on its signals and never talk to the
// backend themselves.
//
//     auto *horarios = new HorariosAdminController(units, this);
//     connect(horarios, &HorariosAdminController::changed, this, &Screen::redraw);
//     connect(horarios, &HorariosAdminController::feedback, this, [this](const Feedback &f) { SnackBar::show(this, f); });
//     horarios->start();   // the first unit is chosen and loads
//
// A load replaces any load under way; an older reply is dropped.
class HorariosAdminController : public QObject {
    Q_OBJECT
public:
    using State = Load::State;

    explicit HorariosAdminController(QList<Unidade> unidades, QObject *parent = nullptr);

    const QList<Unidade> &unidades() const { return m_unidades; }
    // The chosen unit's index, -1 while none is chosen (an empty list).
    int chosenIndex() const { return m_chosen; }
    std::optional<Unidade> chosenUnit() const;
    State state() const { return m_slots.state(); }
    const QString &error() const { return m_slots.error(); }
    const QList<Horario> &horarios() const { return m_slots.value(); }

    // Chooses the first unit, when there is one, and loads its slots.
    void start();
    // Makes that unit the chosen one and loads its slots.
    void chooseUnit(int index);
    // Loads the chosen unit's slots again; nothing without a chosen unit.
    void fetchHorarios();
    // Deletes a slot; on success loads again, a failure says
    // "Erro: <erro>".
    void deleteHorario(int id);

    // Sends a new slot of the unit (no `horarioId`) or the change of a
    // stored one: horarioSaved() once the backend took it, a failure says
    // "Erro ao salvar: <erro>". One save at a time; nothing is loaded again
    // here (the form that asked decides, once it closed).
    void saveHorario(std::optional<int> horarioId, int unidadeId, int diaSemana, QTime inicio, QTime fim);
    bool isSaving() const { return m_saving; }
    // The form that asked for the save under way has gone: its answer is no
    // longer wanted (nothing is said, no horarioSaved()), and a new save may
    // start at once.
    void dropSave();

Q_SIGNALS:
    // The units' choice, the state or the slots changed.
    void changed();
    void savingChanged(bool saving);
    void horarioSaved();
    void feedback(const Feedback &message);

private:
    QCoro::Task<> load(int unidadeId);
    QCoro::Task<> runDelete(int id);
    QCoro::Task<> runSave(std::optional<int> horarioId, HorarioBody body);
    void setSaving(bool saving);

    EscalaMedicaService m_service;
    QList<Unidade> m_unidades;
    int m_chosen = -1;
    Loadable<QList<Horario>> m_slots{State::Idle};
    Load::Generations m_saves;
    bool m_saving = false;
};
