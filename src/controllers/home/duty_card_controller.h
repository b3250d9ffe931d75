#pragma once

#include "controllers/home/duty_card_logic.h"
#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "services/schedule/escala_medica_service.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class UserProfileProvider;

// Today's duty card of the home tab: today's schedule rows, swaps and duty
// statuses (three loads that settle together), the unit chosen in the chips,
// and the status changes managers make from the card.
//
// Each refresh replaces the three loads; only the latest refresh started is
// shown, whatever the order its replies and those of older ones arrive in.
// While a refresh is on its way with a unit chosen, the card keeps showing
// the lists it had. The chosen unit survives every refresh.
//
//     auto *duty = new DutyCardController(profiles, {}, this);
//     connect(duty, &DutyCardController::changed, this, &Card::redraw);
//     duty->refreshDutyData();
class DutyCardController : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    // What the card shows: the ring, the error text, or header, chips and list.
    enum class View { Progress, Error, Content };

    // Without a clock the system's current time is used.
    explicit DutyCardController(UserProfileProvider *profiles, Clock clock = {}, QObject *parent = nullptr);

    View view() const;
    // A refresh is on its way.
    bool isLoading() const { return m_loading; }
    // "Erro: <erro>" of the last failed refresh.
    QString message() const { return QStringLiteral("Erro: ") + m_today.error(); }
    const QList<Json> &rows() const { return m_today.value().rows; }
    const QList<Json> &swaps() const { return m_today.value().swaps; }
    const QList<Json> &statuses() const { return m_today.value().statuses; }
    const std::optional<QString> &selectedUnit() const { return m_selectedUnit; }

    // "Todas" and the units of today's rows; empty when there are no rows.
    QStringList chips() const;
    // The chip drawn as chosen.
    QString selectedChip() const;
    DutyCard::Counter counter() const;
    // The lines of the chosen unit (of all units without one), in row order,
    // built against the clock at the moment of asking.
    QList<DutyCard::DutyViewModel> models() const;
    // Whether the line's shift is under way now.
    bool isRunning(const DutyCard::DutyViewModel &model) const;
    // Whether the signed-in user gets the action buttons.
    bool mayAct() const;
    QDateTime now() const;

    // Starts the three loads again (schedules, swaps, statuses).
    void refreshDutyData();
    // A chip was pressed: the chosen chip again shows all units, "Todas"
    // shows all units, any other chip chooses its unit. Nothing is loaded.
    void tapChip(const QString &chip);
    // "Confirmar Presença" / "Encerrar Plantão": sets the status of the line
    // with the signed-in user's id (nothing without a profile); on success
    // refreshes and tells who was confirmed or ended; a failure is reported
    // and changes nothing.
    void confirmPresence(const DutyCard::DutyViewModel &model);
    void endDuty(const DutyCard::DutyViewModel &model);

Q_SIGNALS:
    void changed();
    void feedback(const Feedback &message);

private:
    // Today's three lists, as one refresh brings them.
    struct Today {
        QList<Json> rows;
        QList<Json> swaps;
        QList<Json> statuses;
    };

    static QCoro::Task<Today> fetchToday(EscalaMedicaService service);
    QCoro::Task<> runRefresh();
    QCoro::Task<> runStatus(QString dutyId, QString status, QString shownName);

    QPointer<UserProfileProvider> m_profiles;
    Clock m_clock;
    EscalaMedicaService m_service;
    // What the last refresh that ended brought: Idle before the first one,
    // then Loaded or Failed. It stays so while the next refresh is on its
    // way (m_loading), and a failure keeps the lists of the one before.
    Loadable<Today> m_today{Load::State::Idle, Load::OnFailure::Keep};
    bool m_loading = false;
    std::optional<QString> m_selectedUnit;
};
