#pragma once

#include "controllers/feedback.h"
#include "models/notices/noticias_model.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class DutyCardController;
class SocketIoClient;

// What the home tab reads besides its cards: the pinned notices that come
// up over it, and the home real-time channel.
//
// The channel is a SocketIoClient on the backend's base address (WebSocket,
// automatic connection, no authentication data); its "shift_change_updated"
// refreshes today's duty. It is disposed with the controller, so with the
// tab that owns it.
//
// fetchPinnedNotices() emits pinnedNoticesArrived(notices) only when some
// are pinned. A failed fetch is logged and goes out as feedback
// "Erro ao buscar notícias fixadas: <erro>"; the tab leaves it unshown.
//
//     auto *home = new HomeController(duty, this);
//     connect(home, &HomeController::pinnedNoticesArrived, this, &Tab::showCarousel);
//     home->openChannel();
//     home->fetchPinnedNotices();
class HomeController : public QObject {
    Q_OBJECT
public:
    // The event of the home channel that refreshes the duty card.
    static inline const QString shiftChangeEvent = QStringLiteral("shift_change_updated");

    explicit HomeController(DutyCardController *duty, QObject *parent = nullptr);
    ~HomeController() override;

    // Opens the home channel (once).
    void openChannel();
    // The channel, or null before openChannel().
    SocketIoClient *socket() const { return m_socket; }

    void fetchPinnedNotices();

Q_SIGNALS:
    void pinnedNoticesArrived(const QList<Notice> &notices);
    void feedback(const Feedback &feedback);

private:
    QCoro::Task<> loadPinnedNotices();

    QPointer<DutyCardController> m_duty;
    SocketIoClient *m_socket = nullptr;
};
