/*
 * Converts weekday numbers, time texts and slot times for the editor and the backend, and keeps
 * the slots of one chosen unit. Choosing a unit and a successful deletion both go through
 * fetchHorarios(), which sets Loading and starts load() with a new generation number. load() then
 * moves the state to Loaded or Failed, and changed() follows each of these steps.
 */
#include "controllers/horarios_admin_controller.h"

#include "services/errors.h"
#include "utils/api_constants.h"

#include <QStringList>

namespace HorariosAdmin {

QString weekdayName(int diaSemana)
{
    static const QStringList names{QStringLiteral("Segunda-feira"), QStringLiteral("Terça-feira"),
                                   QStringLiteral("Quarta-feira"),  QStringLiteral("Quinta-feira"),
                                   QStringLiteral("Sexta-feira"),   QStringLiteral("Sábado"),
                                   QStringLiteral("Domingo")};
    // The list counts from 0 and the days from 1: 1 gives names.at(0), "Segunda-feira", and 7
    // gives names.at(6), "Domingo".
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
    if (parts.size() < 2)
        return std::nullopt;
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = parts.at(0).toInt(&hourOk);
    const int minute = parts.at(1).toInt(&minuteOk);
    const QTime time(hour, minute);
    // A failed toInt() gives 0, so "ab:30" would pass as 00:30 without the two flags; isValid()
    // turns away "24:00".
    if (!hourOk || !minuteOk || !time.isValid())
        return std::nullopt;
    return time;
}

QVariantMap slotBody(int unidadeId, int diaSemana, QTime inicio, QTime fim)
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
    // The slots of the earlier load stay in horarios() until the reply comes, so a reader has to
    // go by state().
    m_state = State::Loading;
    m_error.clear();
    Q_EMIT changed();
    // Two loads started in a row get 1 and 2; when the reply to 1 comes, m_generation is 2 and
    // load() drops it.
    load(++m_generation, unit->id);
}

QCoro::Task<> HorariosAdminController::load(int generation, int unidadeId)
{
    QPointer<HorariosAdminController> self(this);
    std::optional<QList<Horario>> horarios;
    QString failure;
    try {
        auto task = m_service.fetchHorarios(unidadeId);
        horarios = co_await std::move(task);
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    // self has to come first, as the other two checks read members that are gone with the object.
    // A reply dropped here changes no state and emits nothing.
    if (!self || (m_shown && !m_shown()) || generation != m_generation)
        co_return;
    if (horarios) {
        m_slots = std::move(*horarios);
        m_state = State::Loaded;
    } else {
        m_slots.clear();
        m_error = failure;
        m_state = State::Failed;
    }
    Q_EMIT changed();
}

QCoro::Task<std::optional<QString>> HorariosAdminController::deleteHorario(int id)
{
    QPointer<HorariosAdminController> self(this);
    std::optional<QString> failure;
    try {
        auto task = m_service.deleteHorario(id);
        co_await std::move(task);
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    // The controller may be gone after the wait, so the reload needs self; the caller still gets
    // the result.
    if (self && !failure)
        fetchHorarios();
    co_return failure;
}
