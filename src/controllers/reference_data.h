#pragma once

#include "controllers/loadable.h"
#include "models/medico_model.h"
#include "models/unidade_model.h"
#include "services/api_service.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class SharedReads;

// The doctor and unit lists that forms and dialogs offer, loaded on demand.
// Whoever needs them holds one loader (as a child, so it goes with its
// owner) and reloads a list at the moment it must be fresh, typically when
// the screen or dialog opens; the loader keeps the list, whether it is still
// on its way, and the text of a failure.
//
//     m_references = new ReferenceData(this);
//     connect(m_references, &ReferenceData::doctorsSettled, this, &MyDialog::showDoctors);
//     m_references->reloadDoctors();
//     ...
//     if (m_references->doctorsState() == ReferenceData::State::Loaded) use(m_references->doctors());
//
// A reload replaces the load under way: a reply to an older load is dropped
// and only the newest one settles. Until the newer load settles, the list of
// the last delivered load stays readable; a failed load empties it. The
// client takes the backend's address when the loader is made.
class ReferenceData : public QObject {
    Q_OBJECT
public:
    // Idle: never asked for. Loading: a load is under way.
    using State = Load::State;

    explicit ReferenceData(QObject *parent = nullptr);

    // The next load of the units takes its reply from `reads` (a read shared
    // with other pages while the dashboard opens); every later one asks the
    // backend.
    void shareFirstLoad(SharedReads *reads);

    // GET /api/medicos and GET /api/unidades through ApiService. Each starts
    // its request at once; the task ends when that load has settled (or was
    // replaced by a newer one, or the loader is gone). Awaiting it is
    // optional: the settled signals say the same.
    QCoro::Task<> reloadDoctors();
    QCoro::Task<> reloadUnits();

    State doctorsState() const { return m_doctors.state(); }
    State unitsState() const { return m_units.state(); }
    const QList<Medico> &doctors() const { return m_doctors.value(); }
    const QList<Unidade> &units() const { return m_units.value(); }
    // The text form of the last failure; empty unless the state is Failed.
    const QString &doctorsError() const { return m_doctors.error(); }
    const QString &unitsError() const { return m_units.error(); }

Q_SIGNALS:
    // The newest load of that list ended, delivered or failed.
    void doctorsSettled();
    void unitsSettled();

private:
    template<typename T>
    QCoro::Task<> load(Loadable<QList<T>> ReferenceData::*list, QCoro::Task<QList<T>> fetch,
                       void (ReferenceData::*settled)());

    ApiService m_api;
    QPointer<SharedReads> m_shared;
    Loadable<QList<Medico>> m_doctors{State::Idle};
    Loadable<QList<Unidade>> m_units{State::Idle};
};
