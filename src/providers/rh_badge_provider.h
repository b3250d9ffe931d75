#pragma once

#include "services/swaps/shift_change_service.h"

#include <QCoroTask>
#include <QObject>

// The number of shift-swap requests waiting for HR, shown as the badge of
// the HR page's "Aprovar Trocas (RH)" entry. Starts at 0 and loads nothing by
// itself: the dashboard's timer, the HR approval screen and the HR page ask
// for a fresh count; a count that cannot be had reads 0. A session that ends
// clears it. Emits changed() only when the count changes.
class RhBadgeProvider : public QObject {
    Q_OBJECT
public:
    explicit RhBadgeProvider(QObject *parent = nullptr);

    // Asks the backend for the count. While an earlier call still runs it
    // returns at once. Never fails.
    QCoro::Task<> fetchPendingHrCount();
    // Back to 0, as at the start; a count still on its way is dropped.
    void clear();

    int pendingCount() const { return m_pendingCount; }
    bool isFetching() const { return m_isFetching; }

Q_SIGNALS:
    void changed();

private:
    ShiftChangeService m_service;
    int m_pendingCount = 0;
    bool m_isFetching = false;
    int m_generation = 0;
};
