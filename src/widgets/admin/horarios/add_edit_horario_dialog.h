#pragma once

#include "models/schedule/horario_model.h"
#include "widgets/common/rounded_dialog.h"

#include <QPointer>
#include <QTime>

#include <functional>
#include <optional>

class HorariosAdminController;
class QComboBox;
class QLabel;
class QPushButton;

// "Adicionar Horário" / "Editar Horário": one shift time slot of a unit. The
// weekday is chosen when adding (preset from the card it was opened from)
// and fixed when changing; the start and the end come from the time picker.
// "Salvar" hands the slot to the screen's controller and closes with
// Accepted once the backend took it; a failure (said by the controller's
// feedback, "Erro ao salvar: <erro>" in red) keeps the values. Closed while
// the save is on its way, the answer is no longer wanted.
class AddEditHorarioDialog : public RoundedDialog {
    Q_OBJECT
public:
    AddEditHorarioDialog(HorariosAdminController *controller, int unidadeId, std::optional<Horario> horario,
                         std::optional<int> diaSemana, QWidget *parent = nullptr);

    // Replaces the time picker (tests).
    using TimePicker = std::function<std::optional<QTime>(QWidget *parent, QTime initial, const QString &helpText)>;
    void setTimePicker(TimePicker picker) { m_timePicker = std::move(picker); }

    QComboBox *weekdayField() const { return m_weekday; }
    QPushButton *startButton() const { return m_startButton; }
    QPushButton *endButton() const { return m_endButton; }
    QPushButton *saveButton() const { return m_save; }
    bool requiredNoteShown() const;
    QString weekdayError() const;

private:
    void selectTime(bool start);
    void refresh();
    void submit();

    QPointer<HorariosAdminController> m_controller;
    int m_unidadeId;
    std::optional<Horario> m_horario;
    std::optional<QTime> m_start;
    std::optional<QTime> m_end;
    TimePicker m_timePicker;
    QComboBox *m_weekday;
    QLabel *m_weekdayError;
    QPushButton *m_startButton;
    QPushButton *m_endButton;
    QLabel *m_note;
    QPushButton *m_save;
};
