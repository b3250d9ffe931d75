#pragma once

#include "controllers/swaps/shift_swap_form_controller.h"
#include "widgets/common/standard_dialog.h"

#include <QDate>
#include <QPointer>
#include <QTime>

#include <array>
#include <functional>
#include <optional>

class LoadingButton;
class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ThinProgressBar;

// "Solicitação de Troca de Plantão": the form of the page's
// ShiftSwapFormController, which holds every value, so the form outlives
// its dialog. The old shift (its date, "Plantão Original" and the optional
// "Intervalo Original") and the new one stand side by side from 600 px of
// the form's width, one under the other below it; under them the colleague
// ("Funcionário para Troca"), the reason ("Motivo") and the observations.
// "Enviar Solicitação" hands the form to the controller and is disabled
// while a request is on its way; the dialog closes accepted once the
// backend took it.
//
// Dates are asked through a DatePicker (today first, 2024 to 2100) and
// times through a TimePicker (the box's time, else the current time); tests
// pass their own.
class ShiftSwapDialog : public StandardDialog {
    Q_OBJECT
public:
    using Slot = ShiftSwapFormController::TimeSlot;
    using DatePicker = std::function<std::optional<QDate>(QWidget *parent, QDate initial)>;
    using TimePicker = std::function<std::optional<QTime>(QWidget *parent, QTime initial, const QString &help)>;
    static DatePicker defaultDatePicker();
    static TimePicker defaultTimePicker();
    // The form is one column below this width, two from it.
    static constexpr int twoColumnWidth = 600;

    ShiftSwapDialog(ShiftSwapFormController *form, DatePicker datePicker, TimePicker timePicker,
                    QWidget *parent = nullptr);

    QWidget *fields() const;
    bool isTwoColumns() const;
    QLineEdit *oldDateField() const { return m_oldDate; }
    QLineEdit *newDateField() const { return m_newDate; }
    QPushButton *timeBox(Slot slot) const { return m_timeBoxes.at(slot); }
    // The colleague choice, shown once the list has loaded.
    QComboBox *colleagueField() const { return m_colleague; }
    ThinProgressBar *colleagueProgress() const { return m_colleagueProgress; }
    // "Erro ao carregar funcionários.", shown when the list failed.
    QLabel *colleagueFailure() const { return m_colleagueFailure; }
    QComboBox *reasonField() const { return m_reason; }
    QPlainTextEdit *observationsField() const { return m_observations; }
    LoadingButton *sendButton() const { return m_send; }
    // The "Campo obrigatório." lines, empty while a field passes.
    QString oldDateError() const;
    QString newDateError() const;
    QString colleagueError() const;

private:
    class Fields;
    ShiftSwapDialog(ShiftSwapFormController *form, DatePicker datePicker, TimePicker timePicker, Fields *fields,
                    LoadingButton *send, QWidget *parent);
    void buildFields();
    QWidget *dateField(QLineEdit *&edit, QLabel *&error, const QString &label, bool old);
    QWidget *timeRow(const QString &label, Slot start, Slot end, bool optional);
    void pickDate(bool old);
    void pickTime(Slot slot, const QString &label);
    void redraw();

    QPointer<ShiftSwapFormController> m_form;
    DatePicker m_pickDate;
    TimePicker m_pickTime;
    Fields *m_fields = nullptr;
    QBoxLayout *m_groups = nullptr;
    QLineEdit *m_oldDate = nullptr;
    QLineEdit *m_newDate = nullptr;
    QLabel *m_oldDateError = nullptr;
    QLabel *m_newDateError = nullptr;
    std::array<QPushButton *, ShiftSwapFormController::timeSlotCount> m_timeBoxes{};
    std::array<QLabel *, ShiftSwapFormController::timeSlotCount> m_timeTexts{};
    QComboBox *m_colleague = nullptr;
    ThinProgressBar *m_colleagueProgress = nullptr;
    QLabel *m_colleagueFailure = nullptr;
    QLabel *m_colleagueError = nullptr;
    QList<Json> m_shownUsers;
    QComboBox *m_reason = nullptr;
    QPlainTextEdit *m_observations = nullptr;
    LoadingButton *m_send = nullptr;
};
