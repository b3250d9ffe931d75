#pragma once

#include "models/home/birthday_model.h"
#include "models/schedule/escala_medica_model.h"
#include "models/procedures/procedimentos.h"
#include "models/unidade_model.h"

#include <QCoroTask>
#include <QFuture>
#include <QList>
#include <QObject>

#include <optional>

// The reads that several pages of the dashboard ask alike, asked once while
// the dashboard opens and handed to each asker: every unit's schedule and
// the swap records (the directory's schedule view and the schedule
// section), the month's birthdays (the home tab and the HR page), the units
// (the dashboard's add-doctor form and the pages that list them) and the
// price rows (the procedures and the plans).
//
//     // the composition root, per dashboard:
//     auto *reads = new SharedReads(dashboard);
//     // a controller's first load:
//     QCoro::Task<ScheduleSet> schedules = m_reads ? m_reads->schedules() : m_service.fetchSchedules();
//
// While it is open, the first ask of a kind sends the request and every ask
// of that kind gets that same reply (or failure), also one made after it
// arrived. close() ends the sharing: every later ask sends a request of its
// own, so a load after a change is never handed the reply from before it.
// A controller takes only its first load from here and asks the backend
// itself for every later one. A request under way ends also when the holder
// is gone; its askers get their reply.
class SharedReads : public QObject {
    Q_OBJECT
public:
    explicit SharedReads(QObject *parent = nullptr);

    QCoro::Task<ScheduleSet> schedules();
    QCoro::Task<ShiftChangeSet> shiftChanges();
    QCoro::Task<QList<Birthday>> birthdays();
    QCoro::Task<QList<Unidade>> units();
    QCoro::Task<QList<ProcedimentoDesconto>> priceRows();

    bool isOpen() const { return m_open; }
    // Ends the sharing; the replies kept are let go.
    void close();

    // How many requests were sent through here (for the tests).
    int requestsSent() const { return m_sent; }

private:
    template<typename T>
    using Slot = std::optional<QFuture<T>>;

    template<typename T, typename Fetch>
    QCoro::Task<T> share(Slot<T> &slot, Fetch fetch);

    bool m_open = true;
    int m_sent = 0;
    Slot<ScheduleSet> m_schedules;
    Slot<ShiftChangeSet> m_shiftChanges;
    Slot<QList<Birthday>> m_birthdays;
    Slot<QList<Unidade>> m_units;
    Slot<QList<ProcedimentoDesconto>> m_priceRows;
};
