#include "controllers/medico_details_controller.h"

#include "controllers/item_order.h"
#include "controllers/load.h"
#include "controllers/reference_data.h"
#include "providers/user_profile_provider.h"
#include "services/errors.h"
#include "services/medico_details_service.h"
#include "services/send_queue.h"

#include <optional>

namespace {

QCoro::Task<void> sendOrder(QList<std::pair<qint64, int>> positions)
{
    const MedicoDetailsService service;
    co_await service.updateItemsOrder(std::move(positions));
}

} // namespace

MedicoDetailsController::MedicoDetailsController(Medico medico, UserProfileProvider *profiles, QObject *parent)
    : QObject(parent), m_medico(std::move(medico)), m_references(new ReferenceData(this)),
      m_orders(SendQueue::create())
{
    std::optional<UserRole> role;
    if (profiles && profiles->userProfile())
        role = profiles->userProfile()->cargo;
    m_authorized = isAuthorizedRole(role);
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
    if (diaSemana >= 1 && diaSemana <= 7)
        return names.at(diaSemana - 1);
    return QStringLiteral("Dia %1").arg(diaSemana);
}

QStringList MedicoDetailsController::scheduleLines(const QList<HorarioMedico> &schedule)
{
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

bool MedicoDetailsController::passes(const InfoItem &item, const QString &search)
{
    if (search.isEmpty())
        return true;
    const QString query = search.toLower();
    return InfoItems::title(item).value_or(QString()).toLower().contains(query)
        || InfoItems::content(item).value_or(QString()).toLower().contains(query);
}

void MedicoDetailsController::start()
{
    reloadItems();
    m_references->reloadUnits();
}

void MedicoDetailsController::reloadItems() { loadItems(); }

QCoro::Task<> MedicoDetailsController::loadItems()
{
    m_state = ItemsState::Loading;
    m_error.clear();
    Q_EMIT itemsChanged();
    const MedicoDetailsService service;
    auto loading = Load::latest(this, m_loads, service.getMedicoItems(m_medico.id));
    auto outcome = co_await std::move(loading);
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        m_error = outcome->error;
        m_state = ItemsState::Failed;
    } else {
        m_items = std::move(*outcome->value);
        m_state = ItemsState::Loaded;
    }
    Q_EMIT itemsChanged();
}

void MedicoDetailsController::setSearchText(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    Q_EMIT itemsChanged();
}

QList<InfoItem> MedicoDetailsController::shownMedia() const
{
    QList<InfoItem> out;
    for (const InfoItem &item : m_items)
        if (InfoItems::isMedia(item) && passes(item, m_search))
            out.append(item);
    return out;
}

QList<InfoItem> MedicoDetailsController::shownTexts() const
{
    QList<InfoItem> out;
    for (const InfoItem &item : m_items)
        if (!InfoItems::isMedia(item) && passes(item, m_search))
            out.append(item);
    return out;
}

void MedicoDetailsController::reorder(int from, int drop)
{
    if (!isReorderable() || m_state != ItemsState::Loaded)
        return;
    std::optional<QList<InfoItem>> moved = ItemOrder::move(m_items, shownTexts(), from, drop);
    if (!moved)
        return;
    m_items = std::move(*moved);
    Q_EMIT itemsChanged();
    // Each order goes out after the reply to the one before, so the backend
    // ends with the order shown last.
    QList<std::pair<qint64, int>> positions = ItemOrder::positions(m_items);
    m_orders->push([positions] { return sendOrder(positions); }, this,
                   [this](std::exception_ptr failure) { orderSent(failure); });
}

void MedicoDetailsController::orderSent(std::exception_ptr failure)
{
    if (!failure) {
        Q_EMIT feedback({QStringLiteral("Ordem salva com sucesso!"), Feedback::Success});
        return;
    }
    QString text;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        text = errorText(e);
    } catch (...) {
    }
    Q_EMIT feedback({QStringLiteral("Erro ao salvar a nova ordem: ") + text, Feedback::Error});
    reloadItems();
}

void MedicoDetailsController::deleteItem(qint64 id) { runDelete(id); }

QCoro::Task<> MedicoDetailsController::runDelete(qint64 id)
{
    const MedicoDetailsService service;
    auto deleting = Load::run(this, service.deleteMedicoItem(id));
    const auto outcome = co_await std::move(deleting);
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        // The item stays; the person learns why.
        Q_EMIT feedback({QStringLiteral("Erro ao excluir: ") + outcome->error, Feedback::Error});
        co_return;
    }
    reloadItems();
}
