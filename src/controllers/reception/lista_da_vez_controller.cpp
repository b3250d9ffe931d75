/*
 * Keeps one day's turn list and sends its changes, next to small helpers for grouping and text.
 * Every change of date goes through load(), which starts the day's list and the doctors side by
 * side. The add and remove calls share change(), which numbers the request and leaves the waiting
 * to awaitChange(). A taken change comes back to load(), so the list is read again from the
 * backend rather than edited here.
 */
#include "controllers/reception/lista_da_vez_controller.h"

#include "controllers/write.h"
#include "utils/api_constants.h"
#include "utils/string_extensions.h"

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

QString avatarText(const QString &name) { return leadingCharacters(name, 2); }

// The rest is lowered too, so "RETORNO" gives "Retorno".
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

void ListaDaVezController::load()
{
    // The state is set before the signal, so a redraw on changed() already sees the load begun.
    m_day.begin();
    Q_EMIT changed();
    fetchDay(m_date);
    m_references->reloadDoctors();
}

void ListaDaVezController::stepDays(int days) { setDate(m_date.addDays(days)); }

void ListaDaVezController::setDate(QDate date)
{
    // An invalid date keeps the shown day and starts no load.
    if (!date.isValid())
        return;
    m_date = date;
    load();
}

QCoro::Task<> ListaDaVezController::fetchDay(QDate date)
{
    QCoro::Task<ListaDaVezDia> fetching = m_service.fetchListaDaVez(date);
    auto loading = m_day.load(this, std::move(fetching));
    // False means this reply must not be announced, so nothing is emitted for it.
    if (!co_await std::move(loading))
        co_return;
    Q_EMIT changed();
}

int ListaDaVezController::change(QCoro::Task<void> request)
{
    // Numbers start at 1 and grow by one per change, which lets a caller tell its own answer from
    // others under way.
    const int number = ++m_changes;
    awaitChange(number, std::move(request));
    return number;
}

QCoro::Task<> ListaDaVezController::awaitChange(int number, QCoro::Task<void> request)
{
    // A refusal is reported, and the screen leaves it unshown: the list
    // stays as it is and an open dialog keeps its input.
    auto answering = Load::write(this, std::move(request), {});
    const auto answered = co_await std::move(answering);
    // Checked before anything else, because load() and the signal below both need the controller
    // alive.
    if (answered.ownerGone())
        co_return;
    // The reload starts before changeEnded(), so whoever receives the signal finds the new load
    // already begun.
    if (answered)
        load();
    Q_EMIT changeEnded(number, bool(answered));
}

int ListaDaVezController::addMedico(QString periodo, int medicoId)
{
    return change(m_service.addMedicoToLista(m_date, std::move(periodo), medicoId));
}

int ListaDaVezController::addPaciente(int atendimentoId, QString nomePaciente, std::optional<int> retornoDeMedicoId,
                                      QString tipoAtendimento)
{
    return change(m_service.addPacienteToLista(atendimentoId, std::move(nomePaciente), retornoDeMedicoId,
                                               std::move(tipoAtendimento)));
}

int ListaDaVezController::removePaciente(int pacienteId)
{
    return change(m_service.removePacienteFromLista(pacienteId));
}
