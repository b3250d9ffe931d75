/*
 * Supplies the doctor-specific parts of the info item details: the service calls for the items,
 * the roles that may edit, and the texts for schedule and registrations. The items themselves are
 * handled by the base class, which the constructor sets up from medico.id before medico is moved
 * into m_medico. start() asks for the items and the units side by side.
 */
#include "controllers/doctors/medico_details_controller.h"

#include "controllers/reference_data.h"
#include "services/doctors/medico_details_service.h"

// A dragged item takes its place among all the doctor's items.
MedicoDetailsController::MedicoDetailsController(Medico medico, UserProfileProvider *profiles, QObject *parent)
    : InfoItemDetailsController(
          callsOf<MedicoDetailsService, &MedicoDetailsService::getMedicoItems, &MedicoDetailsService::deleteMedicoItem>(
              medico.id),
          InfoItemList::Order::InPlace, {QStringLiteral("Ordem salva com sucesso!"), QString()},
          isAuthorizedRole(roleOf(profiles)), parent),
      m_medico(std::move(medico)), m_references(new ReferenceData(this))
{
}

MedicoDetailsController::~MedicoDetailsController() = default;

InfoItemOwner MedicoDetailsController::itemOwner(int medicoId)
{
    return InfoItemOwner::of<MedicoDetailsService, &MedicoDetailsService::addMedicoItem,
                             &MedicoDetailsService::updateMedicoItem>(medicoId);
}

bool MedicoDetailsController::isAuthorizedRole(const std::optional<UserRole> &role)
{
    // An empty optional equals none of the three, so an absent role is not authorised.
    return role == UserRole::admin || role == UserRole::gerente || role == UserRole::coordenador;
}

QString MedicoDetailsController::dayName(int diaSemana)
{
    static const QStringList names{QStringLiteral("Segunda"), QStringLiteral("Terça"),  QStringLiteral("Quarta"),
                                   QStringLiteral("Quinta"),  QStringLiteral("Sexta"),  QStringLiteral("Sábado"),
                                   QStringLiteral("Domingo")};
    // Days count from 1 and the list from 0: day 3 reads index 2, "Quarta", while 0 or 8 falls
    // through to "Dia 0" or "Dia 8".
    if (diaSemana >= 1 && diaSemana <= 7)
        return names.at(diaSemana - 1);
    return QStringLiteral("Dia %1").arg(diaSemana);
}

QStringList MedicoDetailsController::scheduleLines(const QList<HorarioMedico> &schedule)
{
    // days and daySlots run in parallel: slots for day 3, day 1 and day 3 again give days {3, 1}
    // with two slots under index 0, hence a "Quarta" line and then a "Segunda" line.
    QList<int> days;
    QList<QStringList> daySlots;
    for (const HorarioMedico &h : schedule) {
        qsizetype at = days.indexOf(h.diaSemana);
        if (at < 0) {
            days.append(h.diaSemana);
            daySlots.append(QStringList());
            at = days.size() - 1;
        }
        daySlots[at].append(h.horarioInicio + QLatin1Char('-') + h.horarioFim);
    }
    QStringList lines;
    for (int i = 0; i < days.size(); ++i)
        lines.append(dayName(days.at(i)) + QStringLiteral(": ") + daySlots.at(i).join(QStringLiteral(" / ")));
    return lines;
}

QString MedicoDetailsController::registrosText(const Medico &medico)
{
    // The CRM line is written even when crm is empty; the RQE line is left out in that case.
    QString text = QStringLiteral("CRM: ") + medico.crm;
    if (!medico.rqe.isEmpty())
        text += QStringLiteral("\nRQE: ") + medico.rqe;
    return text;
}

void MedicoDetailsController::start()
{
    reloadItems();
    m_references->reloadUnits();
}
