#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "controllers/reference_data.h"
#include "models/schedule/escala_medica_model.h"
#include "services/schedule/escala_medica_service.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The state of the schedule editor and everything it sends: the schedule set
// with its loading flag, the doctor and unit lists its dialogs offer, the
// optimistic move of a dragged doctor and the changes made through the
// editor's dialogs. The screen draws what this holds, redraws on changed()
// and shows feedback(); it never talks to the backend.
//
//     auto *editor = new EscalaAdminController(this);   // a child of the screen
//     connect(editor, &EscalaAdminController::changed, this, &Screen::redraw);
//     connect(editor, &EscalaAdminController::feedback, this, [this](const Feedback &f) { SnackBar::show(this, f); });
//     editor->load();
//
// Replies are applied only while the controller exists: it is its screen's
// child and goes with it. A load replaces any load under way, whose late
// reply is then dropped. Local patches (a move, a cell saved or emptied, a
// weekend cell saved or row deleted) change the set in place when their
// reply arrives; a batch entry and a new weekend row load everything again.
class EscalaAdminController : public QObject {
    Q_OBJECT
public:
    explicit EscalaAdminController(QObject *parent = nullptr);

    // Absent until the first load succeeded.
    const std::optional<ScheduleSet> &schedules() const { return m_schedules.value(); }
    // True from creation until a load ended.
    bool isLoading() const { return m_schedules.isLoading(); }
    // The doctors and units of the newest load, for the dialogs.
    ReferenceData *references() const { return m_references; }
    // Which of those lists a dialog waits for.
    enum class Lists { Doctors, Units, Both };
    // Loaded once every list asked for is there, Failed as soon as one of
    // them failed (Both), else as the list's own load stands.
    Load::State listsState(Lists lists) const;
    // True when the doctors' or else the units' load failed, which is then
    // told as red feedback: "Erro ao carregar médicos: <erro>" or "Erro ao
    // carregar unidades: <erro>" (the batch entry needs both lists).
    bool reportListsFailure();

    // Sets the loading flag and asks, at once, for the schedules, the doctors
    // and the units; loadStarted() follows once those requests are out. The
    // schedules replace the set when they arrive; a failure keeps the
    // previous set and gives the plain message "Erro ao carregar escalas:
    // <erro>".
    void load();

    // The optimistic move of a dragged doctor into a weekday cell: applied
    // (and changed() emitted) before this returns, then sent. Nothing happens
    // for a drop on the chip's own cell or before any schedules are there. A
    // refused move loads everything again, then gives the plain message "Erro
    // ao mover médico: <erro>".
    void moveDoctor(const DoctorDragData &drag, int unitId, int day, const QString &slot);

    // The changes made through dialogs that have closed already. A refusal
    // is an error message ("<what failed>: <erro>") and leaves the set as it
    // was.
    void saveWeeklyCell(int unitId, int day, const QString &slot, const Json &doctors);
    // Success also gives the plain message "Plantão removido com sucesso!".
    void emptyWeeklyCell(int unitId, int day, const QString &slot);
    void addBatch(const Json &body);
    // `result` is the weekend dialog's answer; without a week nothing is sent.
    void addWeekendRow(int unitId, const Json &result);
    void saveWeekendCell(int unitId, int day, int week, const Json &doctors);
    // Success also gives the plain message "Fim de semana removido com sucesso!".
    void deleteWeekendRow(int unitId, int week);

Q_SIGNALS:
    // A load of the doctors or of the units ended (listsState may have moved).
    void listsSettled();
    // The schedule set or the loading flag changed.
    void changed();
    // A load's requests are out; `generation` counts the loads from 1.
    void loadStarted(int generation);
    // Plain (dark grey) notices and red refusals.
    void feedback(const Feedback &message);

private:
    using Send = QCoro::Task<void> (EscalaMedicaService::*)(Json) const;
    // Lays a cell's doctors, as taken, into the unit; gives whether
    // anything changed.
    using PlaceDoctors = std::function<bool(UnitSchedule &, const QList<DoctorEntry> &)>;
    // What to do once a change was taken.
    struct Change {
        QString failurePrefix;
        int unitId = 0;
        // Patches the unit in place (and redraws when it gives true)...
        std::function<bool(UnitSchedule &)> patch;
        // ...or loads everything again.
        bool reload = false;
        QString successText;
    };

    QCoro::Task<> runLoad();
    QCoro::Task<> runMove(DoctorDragData drag, int unitId, int day, QString slot);
    // Awaits `request`; a refusal reports `change.failurePrefix` and the
    // error, a success applies the change.
    QCoro::Task<> runChange(QCoro::Task<void> request, Change change);
    void sendBody(Send send, Json body, Change change);
    // Sends a cell's new doctors (the body's "doctors"); once taken, lays
    // them into the unit through `place`.
    void saveDoctors(Send send, Json body, QString failurePrefix, int unitId, PlaceDoctors place);

    EscalaMedicaService m_service;
    ReferenceData *m_references;
    // A failed load keeps the set of the one before.
    Loadable<std::optional<ScheduleSet>> m_schedules{Load::State::Loading, Load::OnFailure::Keep};
    int m_loadsStarted = 0;
};
