#pragma once

#include "models/escala_medica_model.h"
#include "models/medico_model.h"
#include "models/unidade_model.h"
#include "services/api_service.h"
#include "services/escala_medica_service.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class ShiftChangeRecordsPanel;
class SpeedDial;

namespace DutyGrid {
class DutyCell;
}

// "Gerenciar Escala Médica": the full screen in which the duty schedule of
// every unit is edited, opened from the dashboard's add menu. For each unit a
// card with the weekly grid (time slot by weekday) and the weekend rows, and
// under the units the doctor swap records (ShiftChangeRecordsPanel). Doctors
// are dragged between weekday cells, a cell is edited or emptied through its
// dialogs, weekend rows are added, edited and deleted; the floating button
// leads to the time-slot editor, the batch entry and a new swap record. Only
// users who may post notices get any of this: anyone else sees a notice and
// nothing to change.
//
// Changes patch the screen's copy of the schedule when they succeed (a move
// even before: it is undone by a reload when it fails); a batch entry, a new
// weekend row and a swap record change reload everything. Nothing is saved
// when the screen closes.
//
//     Navigator::of(this)->push(new EscalaMedicaAdminScreen);
class EscalaMedicaAdminScreen : public QWidget {
    Q_OBJECT
public:
    enum class LoadState { Loading, Loaded, Failed };

    explicit EscalaMedicaAdminScreen(QWidget *parent = nullptr);
    ~EscalaMedicaAdminScreen() override;

    // False for a user who may not post notices: the screen then shows only
    // its notice.
    bool isEditable() const { return m_editable; }
    bool isLoading() const { return m_loading; }
    const std::optional<ScheduleSet> &schedules() const { return m_schedules; }
    // Whether the pending loads of doctors and units have delivered.
    bool doctorsReady() const { return m_doctors.state == LoadState::Loaded; }
    bool unitsReady() const { return m_units.state == LoadState::Loaded; }

    // The bar's back arrow ("Voltar"), which takes the screen off the navigator.
    QAbstractButton *backButton() const { return m_back; }
    QAbstractButton *refreshButton() const { return m_refresh; }
    SpeedDial *speedDial() const { return m_dial; }
    QScrollArea *page() const { return m_scroll; }
    // The "Trocas de Plantão" list under the units (null when not editable).
    ShiftChangeRecordsPanel *swapRecords() const { return m_records; }
    // The cells on screen.
    DutyGrid::DutyCell *weeklyCell(int unitId, int day, const QString &slot) const;
    DutyGrid::DutyCell *weekendCell(int unitId, int day, int week) const;
    // The unit cards, in order.
    QList<QWidget *> unitCards() const;
    // Columns of unit cards at an available width: two above 2500, else one.
    static int columnsForWidth(int width);

    // Runs the load: schedules (shown when they arrive) and, at once, new
    // pending loads of doctors and units and a reload of the swap records.
    void reload();

    // What the cells and the floating button do.
    void dropOnWeeklyCell(const DoctorDragData &drag, int unitId, int day, const QString &slot);
    void openWeeklyCell(int unitId, int day, const QString &slot);
    void confirmEmptyCell(int unitId, int day, const QString &slot);
    void openBatchEntry();
    void openTimeSlots();
    void openNewSwapRecord();
    void openNewWeekendRow(int unitId);
    void openWeekendCell(int unitId, int day, int week);
    void confirmDeleteWeekendRow(int unitId, int week);

Q_SIGNALS:
    // A pending load ended, delivered or failed.
    void doctorsSettled();
    void unitsSettled();

private:
    template<typename T>
    struct Pending {
        LoadState state = LoadState::Loading;
        T value{};
        QString error;
        int generation = 0;
    };

    void buildDenied(QVBoxLayout *layout);
    void buildEditor(QVBoxLayout *layout);
    QCoro::Task<> load();
    // Fetches one list into `pending` and emits `settled`; a reply for an
    // older generation or a screen that is gone is dropped.
    template<typename T>
    QCoro::Task<> loadPending(Pending<T> EscalaMedicaAdminScreen::*pending, QCoro::Task<T> (ApiService::*fetch)() const,
                              void (EscalaMedicaAdminScreen::*settled)(), int generation);

    void redrawUnits();
    void rebuildUnits();
    QWidget *buildUnitCard(const UnitSchedule &unit);
    QWidget *buildWeeklyTable(const UnitSchedule &unit);
    QWidget *buildWeekendPart(const UnitSchedule &unit);
    DutyGrid::DutyCell *weeklyDutyCell(const UnitSchedule &unit, int day, const QString &slot);

    // Waits until `pending` is loaded, behind a waiting dialog that a press
    // outside closes; false when that dialog was left or the screen is gone.
    template<typename T>
    QCoro::Task<bool> waitForLoaded(Pending<T> EscalaMedicaAdminScreen::*pending,
                                    void (EscalaMedicaAdminScreen::*settled)());
    // Waits until the doctors are there.
    QCoro::Task<bool> waitForDoctors();
    QCoro::Task<> editWeeklyCell(int unitId, int day, QString slot);
    QCoro::Task<> saveWeeklyCell(int unitId, int day, QString slot, Json doctors);
    QCoro::Task<> emptyCell(int unitId, int day, QString slot, QString weekdayText);
    QCoro::Task<> sendMove(DoctorDragData drag, int unitId, int day, QString slot);
    // Sends `body` through `send`; when that fails it shows `failurePrefix`
    // and the error (while the screen is there) and gives false.
    QCoro::Task<bool> sendBody(QCoro::Task<void> (EscalaMedicaService::*send)(Json) const, Json body,
                               QString failurePrefix);
    QCoro::Task<> batchEntry();
    QCoro::Task<> sendBatch(Json body);
    QCoro::Task<> timeSlots();
    QCoro::Task<> newWeekendRow(int unitId);
    QCoro::Task<> sendNewWeekendRow(int unitId, Json result);
    QCoro::Task<> editWeekendCell(int unitId, int day, int week);
    QCoro::Task<> saveWeekendCell(int unitId, int day, int week, Json doctors);
    QCoro::Task<> deleteWeekendRow(int unitId, int week);

    bool m_editable = false;
    ApiService m_api;
    EscalaMedicaService m_service;

    std::optional<ScheduleSet> m_schedules;
    bool m_loading = true;
    int m_loadGeneration = 0;
    Pending<QList<Medico>> m_doctors;
    Pending<QList<Unidade>> m_units;
    bool m_redrawPending = false;

    QAbstractButton *m_back = nullptr;
    QAbstractButton *m_refresh = nullptr;
    SpeedDial *m_dial = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_unitsLayout = nullptr;
    QPointer<QWidget> m_unitsContent;
    ShiftChangeRecordsPanel *m_records = nullptr;
};
