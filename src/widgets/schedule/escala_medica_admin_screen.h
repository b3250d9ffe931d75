#pragma once

#include "controllers/schedule/escala_admin_controller.h"
#include "models/schedule/escala_medica_model.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class UserProfileProvider;

class QAbstractButton;
class QDialog;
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
// The schedule, its loads and every change sent live in its
// EscalaAdminController: the screen draws the controller's schedule set,
// opens the dialogs and hands their answers to the controller. Nothing is
// saved when the screen closes.
//
//     Navigator::of(this)->push(new EscalaMedicaAdminScreen);
class EscalaMedicaAdminScreen : public QWidget {
    Q_OBJECT
public:
    explicit EscalaMedicaAdminScreen(UserProfileProvider *profiles, QWidget *parent = nullptr);
    ~EscalaMedicaAdminScreen() override;

    // False for a user who may not post notices: the screen then shows only
    // its notice.
    bool isEditable() const { return m_editable; }
    EscalaAdminController *controller() const { return m_controller; }
    bool isLoading() const { return m_controller->isLoading(); }
    const std::optional<ScheduleSet> &schedules() const { return m_controller->schedules(); }
    // Whether the pending loads of doctors and units have delivered.
    bool doctorsReady() const;
    bool unitsReady() const;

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

private:
    void buildDenied(QVBoxLayout *layout);
    void buildEditor(QVBoxLayout *layout);
    void redrawUnits();
    void rebuildUnits();
    // A unit's card (EscalaUnitCard), its presses wired to the screen.
    QWidget *unitCard(const UnitSchedule &unit);

    // Runs a dialog; no answer when the screen left the navigator meanwhile
    // (the caller then touches nothing of the screen).
    QCoro::Task<std::optional<int>> ask(QDialog *dialog, bool pressOutsideCloses);
    // Waits until a list the dialogs need is loaded, behind a waiting dialog
    // that a press outside closes; false when that dialog was left or the
    // screen is gone.
    QCoro::Task<bool> waitForLoaded(EscalaAdminController::Lists lists);
    QCoro::Task<bool> waitForDoctors();
    QCoro::Task<> editWeeklyCell(int unitId, int day, QString slot);
    QCoro::Task<> emptyCell(int unitId, int day, QString slot, QString weekdayText);
    QCoro::Task<> batchEntry();
    QCoro::Task<> timeSlots();
    QCoro::Task<> newWeekendRow(int unitId);
    QCoro::Task<> editWeekendCell(int unitId, int day, int week);
    QCoro::Task<> deleteWeekendRow(int unitId, int week);

    bool m_editable = false;
    EscalaAdminController *m_controller;
    bool m_redrawPending = false;

    QAbstractButton *m_back = nullptr;
    QAbstractButton *m_refresh = nullptr;
    SpeedDial *m_dial = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_unitsLayout = nullptr;
    QPointer<QWidget> m_unitsContent;
    ShiftChangeRecordsPanel *m_records = nullptr;
};
