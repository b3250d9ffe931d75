/*
 * Shows and edits the time slots of one unit at a time. Choosing a unit fetches its slots, and
 * changed is emitted when the load starts and when its reply is accepted. A successful deletion
 * fetches the list again by itself, while a successful save only emits horarioSaved and starts no
 * load. The free functions above the class convert weekdays, times and the body sent for a slot.
 */
#include "controllers/admin/horarios_admin_controller.h"

#include "controllers/write.h"
#include "utils/api_constants.h"

#include <QStringList>

namespace HorariosAdmin {

QString weekdayName(int diaSemana)
{
    static const QStringList names{QStringLiteral("Segunda-feira"), QStringLiteral("Terça-feira"),
                                   QStringLiteral("Quarta-feira"),  QStringLiteral("Quinta-feira"),
                                   QStringLiteral("Sexta-feira"),   QStringLiteral("Sábado"),
                                   QStringLiteral("Domingo")};
    // Days count from 1, Monday, to 7, Sunday: day 3 reads index 2, "Quarta-feira". The range test
    // keeps 0 or 8 from reaching at(), which must not get an index outside the list.
    return diaSemana >= 1 && diaSemana <= 7 ? names.at(diaSemana - 1) : QString();
}

QList<Horario> slotsOfDay(const QList<Horario> &horarios, int diaSemana)
{
    QList<Horario> out;
    for (const Horario &slot : horarios) {
        if (slot.diaSemana == diaSemana)
            out.append(slot);
    }
    return out;
}

std::optional<QTime> timeOfDayFromString(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    // Further parts are ignored, so "08:30:00" gives 08:30, while "0830" has a single part and
    // gives nothing.
    if (parts.size() < 2)
        return std::nullopt;
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = parts.at(0).toInt(&hourOk);
    const int minute = parts.at(1).toInt(&minuteOk);
    const QTime time(hour, minute);
    // isValid refuses "24:00" and "12:60", but the two flags are needed as well: toInt gives 0 for
    // text that is no number, so "ab:30" would otherwise pass as 00:30.
    if (!hourOk || !minuteOk || !time.isValid())
        return std::nullopt;
    return time;
}

HorarioBody slotBody(int unidadeId, int diaSemana, QTime inicio, QTime fim)
{
    return {{QStringLiteral("unidade_id"), unidadeId},
            {QStringLiteral("dia_semana"), diaSemana},
            {QStringLiteral("horario_inicio"), inicio.toString(QStringLiteral("HH:mm"))},
            {QStringLiteral("horario_fim"), fim.toString(QStringLiteral("HH:mm"))}};
}

} // namespace HorariosAdmin

HorariosAdminController::HorariosAdminController(QList<Unidade> unidades, QObject *parent)
    : QObject(parent), m_service(ApiConstants::baseUrl()), m_unidades(std::move(unidades))
{
}

std::optional<Unidade> HorariosAdminController::chosenUnit() const
{
    if (m_chosen < 0 || m_chosen >= m_unidades.size())
        return std::nullopt;
    return m_unidades.at(m_chosen);
}

void HorariosAdminController::start()
{
    if (!m_unidades.isEmpty())
        chooseUnit(0);
}

void HorariosAdminController::chooseUnit(int index)
{
    // An index outside the list keeps the current unit and its slots. The index already chosen is
    // let through and loads the slots afresh.
    if (index < 0 || index >= m_unidades.size())
        return;
    m_chosen = index;
    fetchHorarios();
}

void HorariosAdminController::fetchHorarios()
{
    const std::optional<Unidade> unit = chosenUnit();
    if (!unit)
        return;
    m_slots.begin();
    Q_EMIT changed();
    load(unit->id);
}

QCoro::Task<> HorariosAdminController::load(int unidadeId)
{
    auto loading = m_slots.load(this, m_service.fetchHorarios(unidadeId));
    if (!co_await std::move(loading))
        co_return;
    Q_EMIT changed();
}

void HorariosAdminController::deleteHorario(int id) { runDelete(id); }

QCoro::Task<> HorariosAdminController::runDelete(int id)
{
    auto deleting = Load::write(this, m_service.deleteHorario(id), {.failure = QStringLiteral("Erro: ")});
    // The fetch is for the unit chosen by the time the deletion ends, which need not be the one
    // the slot belonged to.
    if (co_await std::move(deleting))
        fetchHorarios();
}

void HorariosAdminController::saveHorario(std::optional<int> horarioId, int unidadeId, int diaSemana, QTime inicio,
                                          QTime fim)
{
    if (m_saving)
        return;
    setSaving(true);
    runSave(horarioId, HorariosAdmin::slotBody(unidadeId, diaSemana, inicio, fim));
}

QCoro::Task<> HorariosAdminController::runSave(std::optional<int> horarioId, HorarioBody body)
{
    // Both kinds of save go through m_saves, which is how dropSave can give up whichever one is
    // pending.
    auto sending = horarioId ? Load::latest(this, m_saves, m_service.updateHorario(*horarioId, std::move(body)))
                             : Load::latest(this, m_saves, m_service.createHorario(std::move(body)));
    const auto outcome = co_await std::move(sending);
    // The flag is left alone here: dropSave has already lowered it, and a newer save may have
    // raised it again.
    if (!outcome)
        co_return;
    setSaving(false);
    if (outcome->failed())
        Q_EMIT feedback({QStringLiteral("Erro ao salvar: ") + outcome->error, Feedback::Error});
    else
        Q_EMIT horarioSaved();
}

void HorariosAdminController::dropSave()
{
    if (!m_saving)
        return;
    // The pending save is dropped before the flag falls. In the other order, a slot that starts a
    // new save on savingChanged(false) would have that one dropped instead.
    m_saves.dropPending();
    setSaving(false);
}

void HorariosAdminController::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged(saving);
}
