#pragma once

#include "controllers/reference_data.h"
#include "models/escala_medica_model.h"
#include "services/escala_medica_service.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

// The state of the schedule editor and everything it sends: the schedule set
// with its loading flag, the doctor and unit lists its dialogs offer, the
// optimistic move of a dragged doctor and the changes made through the
// editor's dialogs. The screen draws what this holds, redraws on changed()
// and shows notice() and failure() texts; it never talks to the backend.
//
//     auto *editor = new EscalaAdminController(this);
//     editor->setShownCheck([this] { return Navigator::isMounted(this); });
//     connect(editor, &EscalaAdminController::changed, this, &Screen::redraw);
//     connect(editor, &EscalaAdminController::failure, this, &Screen::showInRed);
//     editor->load();
//
// Replies are applied only while the owner is shown (setShownCheck) and the
// controller exists; a load replaces any load under way, whose late reply is
// then dropped. Local patches (a move, a cell saved or emptied, a weekend
// cell saved or row deleted) change the set in place when their reply
// arrives; a batch entry and a new weekend row load everything again.
class EscalaAdminController : public QObject {
    Q_OBJECT
public:
    explicit EscalaAdminController(QObject *parent = nullptr);

    // Results that arrive while `shown` gives false change nothing and
    // announce nothing. By default the controller's own life is enough.
    void setShownCheck(std::function<bool()> shown) { m_shown = std::move(shown); }

    // Absent until the first load succeeded.
    const std::optional<ScheduleSet> &schedules() const { return m_schedules; }
    bool isLoading() const { return m_loading; }
    // The doctors and units of the newest load, for the dialogs.
    ReferenceData *references() const { return m_references; }

    // Sets the loading flag and asks, at once, for the schedules, the doctors
    // and the units; loadStarted() follows once those requests are out. The
    // schedules replace the set when they arrive; a failure keeps the
    // previous set and gives the notice "Erro ao carregar escalas: <erro>".
    QCoro::Task<> load();

    // The optimistic move of a dragged doctor into a weekday cell: applied
    // (and changed() emitted) before this returns, then sent. Nothing happens
    // for a drop on the chip's own cell or before any schedules are there. A
    // refused move loads everything again, then gives the notice "Erro ao
    // mover médico: <erro>". Gives whether the backend took the move.
    QCoro::Task<bool> moveDoctor(DoctorDragData drag, int unitId, int day, QString slot);

    // The changes made through dialogs that have closed already. Each gives
    // whether the backend accepted it; a refusal is reported by failure()
    // ("<what failed>: <erro>") and leaves the set as it was.
    QCoro::Task<bool> saveWeeklyCell(int unitId, int day, QString slot, Json doctors);
    // Success also gives the notice "Plantão removido com sucesso!".
    QCoro::Task<bool> emptyWeeklyCell(int unitId, int day, QString slot);
    QCoro::Task<bool> addBatch(Json body);
    // `result` is the weekend dialog's answer; without a week nothing is sent.
    QCoro::Task<bool> addWeekendRow(int unitId, Json result);
    QCoro::Task<bool> saveWeekendCell(int unitId, int day, int week, Json doctors);
    // Success also gives the notice "Fim de semana removido com sucesso!".
    QCoro::Task<bool> deleteWeekendRow(int unitId, int week);

Q_SIGNALS:
    // The schedule set or the loading flag changed.
    void changed();
    // A load's requests are out; `generation` counts the loads from 1.
    void loadStarted(int generation);
    // A message in the default colour.
    void notice(const QString &text);
    // A refused change, to be shown in red.
    void failure(const QString &text);

private:
    // Whether a reply may still be applied: the controller exists (checked
    // without touching it otherwise) and its owner is shown.
    static bool live(const QPointer<EscalaAdminController> &self);
    // Awaits `request`; when it fails, reports `failurePrefix` and the error
    // (while live) and gives false.
    QCoro::Task<bool> report(QCoro::Task<void> request, QString failurePrefix);
    QCoro::Task<bool> sendBody(QCoro::Task<void> (EscalaMedicaService::*send)(Json) const, Json body,
                               QString failurePrefix);
    // Sends a cell's new doctors (the body's "doctors"); once taken, reads
    // them back and lays them into the unit `unitId` through `place`, which
    // gives whether anything changed.
    using PlaceDoctors = std::function<bool(UnitSchedule &, const QList<DoctorEntry> &)>;
    QCoro::Task<bool> saveDoctors(QCoro::Task<void> (EscalaMedicaService::*send)(Json) const, Json body,
                                  QString failurePrefix, int unitId, PlaceDoctors place);
    // Applies `patch` to the unit `unitId` when there is one; redraws when it
    // gives true.
    void patchUnit(int unitId, const std::function<bool(UnitSchedule &)> &patch);

    EscalaMedicaService m_service;
    ReferenceData *m_references;
    std::function<bool()> m_shown;
    std::optional<ScheduleSet> m_schedules;
    bool m_loading = true;
    int m_loadGeneration = 0;
};
