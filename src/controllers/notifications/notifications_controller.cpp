/*
 * Turns backend replies into the unread count and the held list, and turns a tap into a read mark
 * plus a signal saying where to go. The public methods start coroutines and return without waiting
 * for the backend; each coroutine awaits one call, checks the outcome, and only then changes
 * members and emits changed(), feedback() or a result signal. Marks and deletions work on the list
 * that fetchNotifications() brought, so they must allow for none being held yet.
 */
#include "controllers/notifications/notifications_controller.h"

#include "controllers/load.h"
#include "controllers/write.h"
#include "providers/user_profile_provider.h"
#include "services/convenio_service.h"
#include "services/doctors/medico_details_service.h"
#include "services/notifications/notification_service.h"
#include "services/swaps/shift_change_service.h"
#include "utils/api_constants.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>

Q_LOGGING_CATEGORY(lcNotifications, "varena.notifications")

namespace {

// The failure of an id that is not a whole number, as the lookups tell it.
QString invalidNumber(const QString &text) { return QStringLiteral("Número inválido: \"%1\"").arg(text); }

// The user's notifications, as the controller holds them once loaded.
QCoro::Task<std::optional<QList<NotificationModel>>> fetchList(int userId)
{
    // The reply is wrapped in the optional that m_notifications holds, so a loaded list with no
    // entries stays distinct from nullopt, which means no list yet.
    auto fetching = NotificationService::getNotifications(userId);
    co_return co_await std::move(fetching);
}

} // namespace

QString NotificationsController::receiptName(const QString &relatedId)
{
    return QStringLiteral("comprovante_troca_") + relatedId + QStringLiteral(".pdf");
}

std::optional<int> NotificationsController::wholeNumber(const QString &text)
{
    // The pattern refuses forms that toInt() would accept: "+7" and " 7" give nothing, while "-7"
    // gives -7.
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    // Digits alone do not make an int: "3000000000" passes the pattern but overflows, so ok ends
    // up false and nullopt is returned.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

NotificationsController::NotificationsController(int userId, UserProfileProvider *profiles, QObject *parent)
    : QObject(parent), m_userId(userId), m_profiles(profiles)
{
}

void NotificationsController::load()
{
    if (m_userId <= 0)
        return;
    // The two loads do not wait for each other, so the view may be told of the new count before
    // the list or after it.
    fetchUnreadCount();
    fetchNotifications();
}

void NotificationsController::setUserId(int userId)
{
    if (userId == m_userId)
        return;
    // Stored before load(), because both fetches read m_userId as they start and hand it by value
    // to their coroutines.
    m_userId = userId;
    load();
}

QList<NotificationModel> NotificationsController::visibleNotifications() const
{
    const auto &held = notifications();
    if (!held)
        return {};
    if (!m_filter)
        return *held;
    QList<NotificationModel> out;
    for (const NotificationModel &n : *held) {
        // The filter is set at this point, so an entry without a type never equals it and is left
        // out.
        if (n.type == m_filter)
            out.append(n);
    }
    return out;
}

void NotificationsController::quietFailure(const QString &text)
{
    qCDebug(lcNotifications).noquote() << text;
    Q_EMIT feedback({text, Feedback::Warning});
}

// ------------------------------------------------------------------ loads

void NotificationsController::fetchUnreadCount() { loadCount(m_userId); }

QCoro::Task<> NotificationsController::loadCount(int userId)
{
    auto counting = Load::run(this, NotificationService::getUnreadCount(userId));
    const auto outcome = co_await std::move(counting);
    // An empty outcome holds neither value nor error, so the coroutine ends here before reading it
    // or touching a member.
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        // The count stays as it was.
        quietFailure(QStringLiteral("Falha ao buscar contagem: ") + outcome->error);
        co_return;
    }
    m_unreadCount = *outcome->value;
    Q_EMIT changed();
}

void NotificationsController::fetchNotifications()
{
    // loadList() runs up to its first await within the call below, so the loading state is already
    // set when a second call arrives.
    if (isLoading())
        return;
    loadList(m_userId);
}

QCoro::Task<> NotificationsController::loadList(int userId)
{
    m_notifications.begin();
    Q_EMIT changed();
    auto loading = m_notifications.load(this, fetchList(userId));
    // A failed load also gives true here and is told apart by hasFailed(); false means leaving
    // without another signal.
    if (!co_await std::move(loading))
        co_return;
    // A failure leaves the held list as it was.
    if (m_notifications.hasFailed())
        quietFailure(QStringLiteral("Falha ao buscar notificações: ") + m_notifications.error());
    // Emitted after success and failure alike, since the loading state ends either way.
    Q_EMIT changed();
}

// ---------------------------------------------------------------- filters

void NotificationsController::chooseChip(const std::optional<QString> &type)
{
    // Passing nullopt leaves no filter in either case: it equals an unset filter, and otherwise it
    // is itself the new value.
    m_filter = (type == m_filter) ? std::nullopt : type;
    Q_EMIT changed();
}

void NotificationsController::toggleExpanded(int id)
{
    // Only one id is held, so expanding 7 while 5 is open closes 5, and a second call with 7
    // leaves none open.
    m_expanded = (m_expanded == id) ? std::nullopt : std::optional<int>(id);
    Q_EMIT changed();
}

// -------------------------------------------------------------------- tap

void NotificationsController::tap(const NotificationModel &notification)
{
    // Only the local mark depends on the entry being unread and a list being held; the backend
    // call and the navigation below follow each tap. The unread count is not lowered here but
    // waits for the backend's answer.
    if (!notification.is_read && notifications()) {
        // The held entry is found by id because the argument may be a copy, such as one handed out
        // by visibleNotifications().
        for (NotificationModel &n : *m_notifications.value()) {
            if (n.id == notification.id)
                n = n.markedAsRead();
        }
        Q_EMIT changed();
    }
    // The backend learns of the read mark before the count is asked again,
    // so the badge and "Marcar como lidas" are right at once.
    markReadThenCount(notification.id);
    // This does not wait for the read mark. Notices, polls and chat messages reach their signal
    // without an await, so it goes out before tap() returns.
    follow(notification);
}

QCoro::Task<> NotificationsController::markReadThenCount(int id)
{
    auto marking = Load::run(this, NotificationService::markAsRead(id));
    const auto outcome = co_await std::move(marking);
    if (!outcome)
        co_return;
    // A failed mark keeps the local one; the count is asked all the same.
    if (outcome->failed())
        quietFailure(QStringLiteral("Falha ao marcar como lida: ") + outcome->error);
    // m_userId is read at this moment, so after a change of user the count asked for is the new
    // user's.
    fetchUnreadCount();
}

// Takes its own copy, because the lookups suspend and a reference into the held list could dangle
// once a reload replaces it.
QCoro::Task<> NotificationsController::follow(NotificationModel notification)
{
    const QString type = notification.type.value_or(QString());
    if (type == NotificationModel::typeNotice) {
        Q_EMIT sectionRequested(newsBoardSection, std::nullopt);
    } else if (type == NotificationModel::typePoll) {
        Q_EMIT sectionRequested(hrSection, std::nullopt);
    } else if (type == NotificationModel::typeChatMessage) {
        // Stands ahead of the related_id check because the chat opens even without a contact: "12"
        // passes 12, "abc" passes nullopt.
        Q_EMIT sectionRequested(chatSection,
                                notification.related_id ? wholeNumber(*notification.related_id) : std::nullopt);
    } else if (!notification.related_id) {
        // A doctor, plan or swap notification that names nothing leads nowhere.
    } else if (type == NotificationModel::typeMedicoInfo) {
        // The branch above has ruled out an absent related_id; this dereference and the ones below
        // rely on that order.
        co_await lookUpMedico(*notification.related_id);
    } else if (type == NotificationModel::typeConvenioInfo) {
        co_await lookUpConvenio(*notification.related_id);
    } else if (type == NotificationModel::typeShiftChange) {
        // The title decides, and contains() is case-sensitive: "Aprovada" fetches the receipt,
        // "aprovada" leads to the swap screen. There, a missing profile provider counts as not
        // being an HR manager.
        if (notification.title.contains(QStringLiteral("Aprovada")))
            co_await fetchReceipt(*notification.related_id);
        else
            Q_EMIT shiftChangesRequested(m_profiles && m_profiles->isRhManager());
    }
}

QCoro::Task<> NotificationsController::lookUpMedico(QString relatedId)
{
    const QString failed = QStringLiteral("Erro ao carregar detalhes do médico: ");
    const std::optional<int> id = wholeNumber(relatedId);
    if (!id) {
        Q_EMIT feedback({failed + invalidNumber(relatedId), Feedback::Info});
        co_return;
    }
    // A local of the coroutine, so the service lives in its frame until the reply has come.
    MedicoDetailsService service;
    auto loading = Load::run(this, service.getMedicoById(*id));
    const auto outcome = co_await std::move(loading);
    if (!outcome)
        co_return;
    if (outcome->failed())
        Q_EMIT feedback({failed + outcome->error, Feedback::Info});
    else
        Q_EMIT medicoReady(*outcome->value);
}

QCoro::Task<> NotificationsController::lookUpConvenio(QString relatedId)
{
    const QString failed = QStringLiteral("Erro ao carregar detalhes do convênio: ");
    ConvenioService service(ApiConstants::baseUrl());
    auto loading = Load::run(this, service.fetchConvenios());
    const auto outcome = co_await std::move(loading);
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        Q_EMIT feedback({failed + outcome->error, Feedback::Info});
        co_return;
    }
    const QList<Convenio> &plans = *outcome->value;
    // The whole plan list is fetched and searched here. Ids are compared as text, without
    // wholeNumber(), so "07" does not find plan "7".
    const auto it =
        std::find_if(plans.cbegin(), plans.cend(), [&](const Convenio &plan) { return plan.id == relatedId; });
    if (it == plans.cend())
        Q_EMIT feedback({failed + errorText(PlainException(QStringLiteral("Convênio não encontrado."))), Feedback::Info});
    else
        Q_EMIT convenioReady(*it);
}

QCoro::Task<> NotificationsController::fetchReceipt(QString relatedId)
{
    const QString failed = QStringLiteral("Erro ao baixar comprovante: ");
    // The number goes into the request but the original text into the file name: "007" asks for
    // receipt 7 and is named comprovante_troca_007.pdf.
    const std::optional<int> id = wholeNumber(relatedId);
    if (!id) {
        Q_EMIT feedback({failed + invalidNumber(relatedId), Feedback::Error});
        co_return;
    }
    ShiftChangeService service(ApiConstants::baseUrl());
    auto loading = Load::run(this, service.getReceiptPdf(*id));
    const auto outcome = co_await std::move(loading);
    if (!outcome)
        co_return;
    if (outcome->failed())
        Q_EMIT feedback({failed + outcome->error, Feedback::Error});
    else
        Q_EMIT receiptReady(receiptName(relatedId), *outcome->value);
}

// ------------------------------------------------- mark all and delete all

void NotificationsController::markAllAsRead() { runMarkAll(m_userId); }

QCoro::Task<> NotificationsController::runMarkAll(int userId)
{
    auto marking = Load::run(this, NotificationService::markAllAsRead(userId));
    const auto outcome = co_await std::move(marking);
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        quietFailure(QStringLiteral("Falha ao marcar todas como lidas: ") + outcome->error);
        co_return;
    }
    // Unlike tap(), the local marks wait for the backend's success, so a failure leaves the
    // entries as they were.
    if (notifications()) {
        for (NotificationModel &n : *m_notifications.value())
            n = n.markedAsRead();
    }
    Q_EMIT changed();
    fetchUnreadCount();
}

void NotificationsController::deleteAll() { runDeleteAll(m_userId); }

QCoro::Task<> NotificationsController::runDeleteAll(int userId)
{
    auto deleting = Load::write(this, NotificationService::deleteAllNotifications(userId),
                                {.failure = QStringLiteral("Erro ao limpar notificações: ")});
    if (!co_await std::move(deleting))
        co_return;
    // An empty list, not nullopt: the list is known to have no entries, rather than not loaded.
    // The count is set directly, with no further request.
    m_notifications.value() = QList<NotificationModel>();
    m_unreadCount = 0;
    Q_EMIT changed();
    Q_EMIT feedback({QStringLiteral("Notificações limpas com sucesso!"), Feedback::Success});
}
