/*
 * Ties a doctor's item list to its backend calls and formats the doctor's schedule and
 * registrations as text. The constructor reads the role once, hands the three free functions to
 * the InfoItemList as its backend and forwards that list's signals. Nothing is requested until
 * start() asks for the items and the units.
 */
#include "controllers/medico_details_controller.h"

#include "controllers/reference_data.h"
#include "providers/user_profile_provider.h"
#include "services/medico_details_service.h"

#include <optional>

namespace {

QCoro::Task<QList<InfoItem>> fetchItems(int medicoId)
{
    // The service is a local of the coroutine, so it stays in the frame until the awaited call
    // ends and needs nothing from the controller.
    const MedicoDetailsService service;
    auto loading = service.getMedicoItems(medicoId);
    co_return co_await std::move(loading);
}

QCoro::Task<void> sendOrder(QList<std::pair<qint64, int>> positions)
{
    const MedicoDetailsService service;
    auto sending = service.updateItemsOrder(std::move(positions));
    co_await std::move(sending);
}

QCoro::Task<void> removeItem(qint64 id)
{
    const MedicoDetailsService service;
    auto deleting = service.deleteMedicoItem(id);
    co_await std::move(deleting);
}

} // namespace

MedicoDetailsController::MedicoDetailsController(Medico medico, UserProfileProvider *profiles, QObject *parent)
    : QObject(parent), m_medico(std::move(medico)), m_references(new ReferenceData(this))
{
    // Stays empty without a provider or a loaded profile. An empty optional equals none of the
    // authorised roles, so reordering is then off.
    std::optional<UserRole> role;
    if (profiles && profiles->userProfile())
        role = profiles->userProfile()->cargo;
    m_authorized = isAuthorizedRole(role);
    // A dragged item takes its place among all the doctor's items.
    const int id = m_medico.id;
    // The lambda copies the id instead of capturing this, so calling it never reads the
    // controller.
    InfoItemList::Backend calls{[id] { return fetchItems(id); }, &sendOrder, &removeItem};
    m_items = new InfoItemList(std::move(calls), InfoItemList::Order::InPlace,
                               {QStringLiteral("Ordem salva com sucesso!"), QString()}, this);
    m_items->setReorderAllowed(m_authorized);
    connect(m_items, &InfoItemList::changed, this, &MedicoDetailsController::itemsChanged);
    connect(m_items, &InfoItemList::feedback, this, &MedicoDetailsController::feedback);
}

MedicoDetailsController::~MedicoDetailsController() = default;

bool MedicoDetailsController::isAuthorizedRole(const std::optional<UserRole> &role)
{
    return role == UserRole::admin || role == UserRole::gerente || role == UserRole::coordenador;
}

QString MedicoDetailsController::dayName(int diaSemana)
{
    static const QStringList names{QStringLiteral("Segunda"), QStringLiteral("Terça"),  QStringLiteral("Quarta"),
                                   QStringLiteral("Quinta"),  QStringLiteral("Sexta"),  QStringLiteral("Sábado"),
                                   QStringLiteral("Domingo")};
    // Days count from 1 and the list from 0: 1 gives names.at(0), "Segunda", while 0 or 8 falls
    // through to "Dia 0" or "Dia 8".
    if (diaSemana >= 1 && diaSemana <= 7)
        return names.at(diaSemana - 1);
    return QStringLiteral("Dia %1").arg(diaSemana);
}

QStringList MedicoDetailsController::scheduleLines(const QList<HorarioMedico> &schedule)
{
    // The two lists run in parallel, one index standing for a weekday and its slots. Entries for
    // days 3, 1 and 3 give days {3, 1}, with both slots of day 3 in daySlots[0], so "Quarta" comes
    // out before "Segunda".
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
