/*
 * Opens the home real-time channel on request, passes its swap event on to the duty card, and
 * loads the pinned notices in a coroutine that reports by signal. The two paths share no state, so
 * openChannel() and fetchPinnedNotices() may be called in either order.
 */
#include "controllers/home/home_controller.h"

#include "controllers/home/duty_card_controller.h"
#include "controllers/load.h"
#include "services/notices/noticias_service.h"
#include "services/socket_io_client.h"
#include "utils/api_constants.h"

#include <QDebug>

HomeController::HomeController(DutyCardController *duty, QObject *parent) : QObject(parent), m_duty(duty) {}

// The socket is also a child of this object, so dispose() has to run here, before QObject's
// destructor deletes it.
HomeController::~HomeController()
{
    if (m_socket)
        m_socket->dispose();
}

void HomeController::openChannel()
{
    if (m_socket)
        return;
    // The home channel carries no credentials: its one event only says that
    // today's swaps changed, and the card then reads them with its token.
    SocketIoOptions options;
    options.transports = {QStringLiteral("websocket")};
    options.autoConnect = true;
    m_socket = new SocketIoClient(ApiConstants::baseUrl(), options, this);
    connect(m_socket, &SocketIoClient::connected, this, [] { qDebug().noquote() << "Conectado ao servidor WebSocket"; });
    connect(m_socket, &SocketIoClient::disconnected, this, [] { qDebug().noquote() << "Desconectado do WebSocket"; });
    // The event handler holds this guarded pointer, so an event that comes after the duty
    // controller is gone refreshes nothing.
    QPointer<DutyCardController> duty(m_duty);
    m_socket->on(shiftChangeEvent, [duty](const Json &) {
        qDebug().noquote() << "Recebido evento 'shift_change_updated'. Atualizando dados do plantão...";
        if (duty)
            duty->refreshDutyData();
    });
}

void HomeController::fetchPinnedNotices() { loadPinnedNotices(); }

QCoro::Task<> HomeController::loadPinnedNotices()
{
    auto loading = Load::run(this, NoticeService::fetchPinnedNotices());
    auto outcome = co_await std::move(loading);
    if (!outcome)
        co_return;
    // The value is read only past this branch; a failure leaves here with its text.
    if (outcome->failed()) {
        const QString text = QStringLiteral("Erro ao buscar notícias fixadas: ") + outcome->error;
        qDebug().noquote() << text;
        Q_EMIT feedback({text, Feedback::Error});
        co_return;
    }
    if (!outcome->value->isEmpty())
        Q_EMIT pinnedNoticesArrived(*outcome->value);
}
