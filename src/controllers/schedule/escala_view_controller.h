#pragma once

#include "controllers/loadable.h"
#include "models/schedule/escala_medica_model.h"
#include "services/schedule/escala_medica_service.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

class SharedReads;

#include <optional>

// What the read-only duty schedule shows: every unit's schedule and the
// doctor swap records by month, read together once the view asks.
//
//     auto *schedule = new EscalaViewController(this);   // a child of the view
//     connect(schedule, &EscalaViewController::changed, this, &View::showState);
//     schedule->load();
//
// A failed read is the state's ("Erro ao carregar dados: <erro>"), shown in
// place of the content; the data of an earlier load stays. Replies land only
// while the controller exists, and only those of the latest load.
class EscalaViewController : public QObject {
    Q_OBJECT
public:
    explicit EscalaViewController(QObject *parent = nullptr);

    // True from creation until a load ended.
    bool isLoading() const { return m_data.isLoading(); }
    // The failure of the last load, in the form shown.
    std::optional<QString> message() const;
    const ScheduleSet &schedules() const { return m_data.value().schedules; }
    const ShiftChangeSet &shiftChanges() const { return m_data.value().shiftChanges; }

    // Asks for the schedules and the swap records at once; the load ends
    // with both, or with the first failure.
    void load();
    // The next load takes both replies from `reads` (shared with another
    // page while the dashboard opens); every later one asks the backend.
    void shareFirstLoad(SharedReads *reads);

Q_SIGNALS:
    // The loading flag, the failure or the data changed.
    void changed();

private:
    // What one load brings: both replies.
    struct Data {
        ScheduleSet schedules;
        ShiftChangeSet shiftChanges;
    };

    static QCoro::Task<Data> readBoth(QCoro::Task<ScheduleSet> schedulesTask,
                                      QCoro::Task<ShiftChangeSet> changesTask);
    QCoro::Task<> runLoad();

    EscalaMedicaService m_service;
    QPointer<SharedReads> m_shared;
    // A failed load keeps the data of the one before.
    Loadable<Data> m_data{Load::State::Loading, Load::OnFailure::Keep};
};
