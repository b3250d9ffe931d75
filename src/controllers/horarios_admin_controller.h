#pragma once

#include "models/horario_model.h"
#include "models/unidade_model.h"
#include "services/escala_medica_service.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTime>

#include <functional>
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
// The body of a create or update: unidade_id, dia_semana and the two times
// as "HH:mm".
QVariantMap slotBody(int unidadeId, int diaSemana, QTime inicio, QTime fim);

} // namespace HorariosAdmin

// The state of the time-slot editor: the units offered, the chosen one and
// the load of its slots. The screen draws it, redraws on changed() and never
// talks to the backend itself.
//
//     auto *horarios = new HorariosAdminController(units, this);
//     connect(horarios, &HorariosAdminController::changed, this, &Screen::redraw);
//     horarios->start();   // the first unit is chosen and loads
//
// A load replaces any load under way; an older reply is dropped.
class HorariosAdminController : public QObject {
    Q_OBJECT
public:
    enum class State { None, Loading, Failed, Loaded };

    explicit HorariosAdminController(QList<Unidade> unidades, QObject *parent = nullptr);

    void setShownCheck(std::function<bool()> shown) { m_shown = std::move(shown); }

    const QList<Unidade> &unidades() const { return m_unidades; }
    // The chosen unit's index, -1 while none is chosen (an empty list).
    int chosenIndex() const { return m_chosen; }
    std::optional<Unidade> chosenUnit() const;
    State state() const { return m_state; }
    const QString &error() const { return m_error; }
    const QList<Horario> &horarios() const { return m_slots; }

    // Chooses the first unit, when there is one, and loads its slots.
    void start();
    // Makes that unit the chosen one and loads its slots.
    void chooseUnit(int index);
    // Loads the chosen unit's slots again; nothing without a chosen unit.
    void fetchHorarios();
    // Deletes a slot; on success loads again. The failure's text form, or no
    // value when it was deleted.
    QCoro::Task<std::optional<QString>> deleteHorario(int id);

    EscalaMedicaService &service() { return m_service; }

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> load(int generation, int unidadeId);

    EscalaMedicaService m_service;
    QList<Unidade> m_unidades;
    std::function<bool()> m_shown;
    int m_chosen = -1;
    State m_state = State::None;
    QString m_error;
    QList<Horario> m_slots;
    int m_generation = 0;
};
