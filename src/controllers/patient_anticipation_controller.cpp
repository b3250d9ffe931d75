/*
 * Serves two separate jobs: listing and deleting the patients still waiting, and adding a patient
 * with a doctor chosen from reference data. Plain methods start coroutines, and the results come
 * back as signals. After a deletion the list controller reloads itself, while the form controller
 * only emits added() and leaves any reload to its listeners.
 */
#include "controllers/patient_anticipation_controller.h"

#include "controllers/reference_data.h"
#include "utils/api_constants.h"

#include <QDateTime>

namespace {

const QString kAddFailure = QStringLiteral("Erro ao adicionar paciente: ");

// The patients of the reply still waiting, each classified against `now`.
QCoro::Task<QList<PatientAnticipation>> waiting(QCoro::Task<QList<PatientAnticipation>> reply, QDateTime now)
{
    // Filtering inside the task given to m_patients.load() means the held list contains only
    // waiting patients, and an exception from the reply passes on to that load.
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
    // Each id is tracked on its own, so several deletions can run side by side.
    m_removing.insert(id);
    Q_EMIT removingChanged(id);
    runRemove(id);
}

QCoro::Task<> PatientAnticipationController::runRemove(int id)
{
    auto removing = Load::run(this, m_service.deletePatientAnticipation(id));
    const auto outcome = co_await std::move(removing);
    if (!outcome)
        co_return;
    // Cleared before the failure check, so a patient whose deletion failed does not stay marked as
    // being removed.
    m_removing.remove(id);
    Q_EMIT removingChanged(id);
    if (outcome->failed()) {
        Q_EMIT feedback({outcome->error, Feedback::Error});
        co_return;
    }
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
    // Raised before the coroutine starts, so a second add() is dropped until the reply is in.
    setAdding(true);
    runAdd(dataAgendada, medicoId, std::move(nomeCompleto), std::move(telefone));
}

QCoro::Task<> PatientAnticipationFormController::runAdd(QDate dataAgendada, int medicoId, QString nomeCompleto,
                                                        QString telefone)
{
    auto adding = Load::run(
        this, m_service.createPatientAnticipation(dataAgendada, medicoId, std::move(nomeCompleto), std::move(telefone)));
    const auto outcome = co_await std::move(adding);
    if (!outcome)
        co_return;
    // Lowered before the result signals and on failure too, so a slot connected to added() can
    // call add() again at once.
    setAdding(false);
    if (outcome->failed()) {
        Q_EMIT feedback({kAddFailure + outcome->error, Feedback::Error});
        co_return;
    }
    Q_EMIT added();
    Q_EMIT feedback({QStringLiteral("Paciente adicionado com sucesso!"), Feedback::Success});
}

void PatientAnticipationFormController::reportMissingDoctors()
{
    Q_EMIT feedback({kAddFailure + m_references->doctorsError(), Feedback::Error});
}

void PatientAnticipationFormController::setAdding(bool adding)
{
    // A repeated value emits nothing, so addingChanged() marks real transitions only.
    if (adding == m_adding)
        return;
    m_adding = adding;
    Q_EMIT addingChanged(adding);
}
