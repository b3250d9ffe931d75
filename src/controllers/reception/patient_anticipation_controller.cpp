/*
 * Two controllers that work apart: one loads the waiting patients and removes them, the other
 * sends a new patient from a form. Both hand their writes to Load::write with a callback that ends
 * the busy mark, and go on to their success signals only when the write was taken. Removals are
 * tracked by id, so several patients can be on their way out at once, while the form allows one
 * addition at a time.
 */
#include "controllers/reception/patient_anticipation_controller.h"

#include "controllers/reference_data.h"
#include "controllers/write.h"
#include "utils/api_constants.h"

#include <QDateTime>

namespace {

const QString kAddFailure = QStringLiteral("Erro ao adicionar paciente: ");

// The patients of the reply still waiting, each classified against `now`.
QCoro::Task<QList<PatientAnticipation>> waiting(QCoro::Task<QList<PatientAnticipation>> reply, QDateTime now)
{
    // Filtering happens inside the task, so the loadable receives only the finished list and never
    // the raw reply.
    QList<PatientAnticipation> patients = co_await std::move(reply);
    co_return waitingPatients(std::move(patients), now);
}

} // namespace

PatientAnticipationController::PatientAnticipationController(QObject *parent)
    : QObject(parent), m_service(ApiConstants::baseUrl())
{
}

void PatientAnticipationController::load()
{
    m_patients.begin();
    Q_EMIT changed();
    fetch();
}

QCoro::Task<> PatientAnticipationController::fetch()
{
    // Every patient is classified against this one moment.
    const QDateTime now = QDateTime::currentDateTime();
    auto loading = m_patients.load(this, waiting(m_service.fetchPatientAnticipations(), now));
    if (!co_await std::move(loading))
        co_return;
    Q_EMIT changed();
}

void PatientAnticipationController::remove(int id)
{
    // Marked before the signal, so a receiver that asks isRemoving(id) gets true.
    m_removing.insert(id);
    Q_EMIT removingChanged(id);
    runRemove(id);
}

QCoro::Task<> PatientAnticipationController::runRemove(int id)
{
    // The callback captures the id by value, since several removals may be pending and each must
    // clear only its own mark.
    auto removing = Load::write(this, m_service.deletePatientAnticipation(id), {}, [this, id] {
        m_removing.remove(id);
        Q_EMIT removingChanged(id);
    });
    if (!co_await std::move(removing))
        co_return;
    Q_EMIT removed(id);
    load();
}

PatientAnticipationFormController::PatientAnticipationFormController(QObject *parent)
    : QObject(parent), m_service(ApiConstants::baseUrl()), m_references(new ReferenceData(this))
{
}

void PatientAnticipationFormController::loadDoctors() { m_references->reloadDoctors(); }

void PatientAnticipationFormController::add(QDate dataAgendada, int medicoId, QString nomeCompleto, QString telefone)
{
    if (m_adding)
        return;
    // Set before the request starts, so a second add() is turned away by the check above.
    setAdding(true);
    runAdd(dataAgendada, medicoId, std::move(nomeCompleto), std::move(telefone));
}

QCoro::Task<> PatientAnticipationFormController::runAdd(QDate dataAgendada, int medicoId, QString nomeCompleto,
                                                        QString telefone)
{
    auto adding = Load::write(
        this, m_service.createPatientAnticipation(dataAgendada, medicoId, std::move(nomeCompleto), std::move(telefone)),
        {.failure = kAddFailure}, [this] { setAdding(false); });
    if (!co_await std::move(adding))
        co_return;
    // The form hears of the success first, the message follows.
    Q_EMIT added();
    Q_EMIT feedback({QStringLiteral("Paciente adicionado com sucesso!"), Feedback::Success});
}

void PatientAnticipationFormController::reportMissingDoctors()
{
    Q_EMIT feedback({kAddFailure + m_references->doctorsError(), Feedback::Error});
}

void PatientAnticipationFormController::setAdding(bool adding)
{
    // Only a real change is signalled, so addingChanged() alternates between true and false.
    if (adding == m_adding)
        return;
    m_adding = adding;
    Q_EMIT addingChanged(adding);
}
