#pragma once

#include "models/horario_model.h"
#include "services/escala_medica_service.h"
#include "widgets/common/rounded_dialog.h"

#include <QCoroTask>
#include <QTime>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

// "Adicionar Horário" / "Editar Horário": one shift time slot of a unit. The
// weekday is chosen when adding (preset from the card it was opened from)
// and fixed when changing; the start and the end come from the time picker.
// "Salvar" sends the slot and closes with Accepted once the backend took it;
// a failure shows "Erro ao salvar: <erro>" in red and keeps the values.
class AddEditHorarioDialog : public RoundedDialog {
    Q_OBJECT
public:
    AddEditHorarioDialog(int unidadeId, std::optional<Horario> horario, std::optional<int> diaSemana,
                         QWidget *parent = nullptr);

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
    QCoro::Task<> submit();

    int m_unidadeId;
    std::optional<Horario> m_horario;
    std::optional<QTime> m_start;
    std::optional<QTime> m_end;
    bool m_saving = false;
    EscalaMedicaService m_service;
    TimePicker m_timePicker;
    QComboBox *m_weekday;
    QLabel *m_weekdayError;
    QPushButton *m_startButton;
    QPushButton *m_endButton;
    QLabel *m_note;
    QPushButton *m_save;
};
