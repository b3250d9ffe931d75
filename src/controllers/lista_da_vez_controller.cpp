/*
 * Holds the turn list's grouping and text rules, and the controller that loads a day and sends
 * changes to it. A load starts the day's fetch and the doctors' reload side by side, and the day's
 * reply is kept only while its generation is current. The adding and removing calls share one
 * path, change(), which awaits the request and runs load() again when it succeeds.
 */
#include "controllers/lista_da_vez_controller.h"

#include "services/errors.h"
#include "utils/api_constants.h"

namespace ListaDaVez {

const QList<Periodo> &periodos()
{
    static const QList<Periodo> list{{QStringLiteral("manha"), QStringLiteral("Manhã")},
                                     {QStringLiteral("tarde"), QStringLiteral("Tarde")},
                                     {QStringLiteral("noite"), QStringLiteral("Noite")}};
    return list;
}

PatientGroups groupPatients(const QList<Paciente> &pacientes)
{
    PatientGroups groups;
    for (const Paciente &paciente : pacientes) {
        if (paciente.tipoAtendimento == QLatin1String("particular"))
            groups.particulares.append(paciente);
        else if (paciente.tipoAtendimento == QLatin1String("retorno"))
            groups.retornos.append(paciente);
    }
    return groups;
}

QString avatarText(const QString &name) { return name.left(2); }

QString capitalize(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1).toLower();
}

} // namespace ListaDaVez

ListaDaVezController::ListaDaVezController(QObject *parent, QDate today)
    : QObject(parent), m_service(ApiConstants::baseUrl()), m_references(new ReferenceData(this)), m_date(today)
{
}

// Without a shown check, a living controller is enough. The pointer is tested first because
// m_shown is a member and goes with the controller.
bool ListaDaVezController::live(const QPointer<ListaDaVezController> &self)
{
    return self && (!self->m_shown || self->m_shown());
}

void ListaDaVezController::load()
{
    m_state = State::Loading;
    m_error.clear();
    Q_EMIT changed();
    // Raising the generation makes an earlier fetch stale: if load 1 is pending when load 2
    // starts, its reply finds 1 against 2 and is dropped.
    fetchDay(++m_generation, m_date);
    m_references->reloadDoctors();
}

void ListaDaVezController::stepDays(int days) { setDate(m_date.addDays(days)); }

void ListaDaVezController::setDate(QDate date)
{
    // An invalid date leaves the shown day and its list untouched; stepDays() passes through this
    // test too.
    if (!date.isValid())
        return;
    m_date = date;
    load();
}

QCoro::Task<> ListaDaVezController::fetchDay(int generation, QDate date)
{
    QPointer<ListaDaVezController> self(this);
    std::optional<ListaDaVezDia> day;
    QString failure;
    try {
        auto task = m_service.fetchListaDaVez(date);
        day = co_await std::move(task);
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    if (!live(self) || generation != m_generation)
        co_return;
    if (day) {
        m_day = std::move(*day);
        m_state = State::Loaded;
    } else {
        // A failure empties the day, so entries of the date shown before don't stay under the new
        // one.
        m_day = {};
        m_error = failure;
        m_state = State::Failed;
    }
    Q_EMIT changed();
}

QCoro::Task<bool> ListaDaVezController::change(QCoro::Task<void> request)
{
    QPointer<ListaDaVezController> self(this);
    bool taken = true;
    try {
        co_await std::move(request);
    } catch (const std::exception &) {
        // Reported nowhere: the list stays as it is and an open dialog keeps
        // its input.
        taken = false;
    }
    // A change the backend took still gives false here when the controller or its screen is gone,
    // and no reload follows.
    if (!live(self))
        co_return false;
    if (taken)
        load();
    co_return taken;
}

QCoro::Task<bool> ListaDaVezController::addMedico(QString periodo, int medicoId)
{
    return change(m_service.addMedicoToLista(m_date, std::move(periodo), medicoId));
}

QCoro::Task<bool> ListaDaVezController::addPaciente(int atendimentoId, QString nomePaciente,
                                                    std::optional<int> retornoDeMedicoId, QString tipoAtendimento)
{
    return change(m_service.addPacienteToLista(atendimentoId, std::move(nomePaciente), retornoDeMedicoId,
                                               std::move(tipoAtendimento)));
}

QCoro::Task<bool> ListaDaVezController::removePaciente(int pacienteId)
{
    return change(m_service.removePacienteFromLista(pacienteId));
}
