#pragma once

#include "controllers/load.h"
#include "models/escala_medica_model.h"
#include "services/escala_medica_service.h"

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
    bool isLoading() const { return m_loading; }
    // The failure of the last load, in the form shown.
    const std::optional<QString> &errorText() const { return m_error; }
    const ScheduleSet &schedules() const { return m_schedules; }
    const ShiftChangeSet &shiftChanges() const { return m_shiftChanges; }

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
    QCoro::Task<> runLoad();

    EscalaMedicaService m_service;
    QPointer<SharedReads> m_shared;
    bool m_loading = true;
    std::optional<QString> m_error;
    ScheduleSet m_schedules;
    ShiftChangeSet m_shiftChanges;
    Load::Generations m_loads;
};
