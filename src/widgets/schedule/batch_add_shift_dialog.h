#pragma once

#include "models/json_read.h"
#include "models/medico_model.h"
#include "models/unidade_model.h"
#include "widgets/common/standard_dialog.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <functional>

class MultiSelectField;
class QPushButton;

// "Adicionar Plantões em Lote": puts several doctors into many weekday cells
// at once. The user picks doctors, units, weekdays (Monday to Friday) and
// time slots (six fixed ones); "Salvar" hands the four selections to the
// opener's save action and closes at once, without calling the backend and
// without expanding them into cells. An empty selection is refused with
// "Por favor, preencha todos os campos.".
//
//     auto *dialog = new BatchAddShiftDialog(doctors, units, [this](const Json &body) { send(body); }, this);
//     dialog->open();
//
// The result: {"doctor_ids": [...], "unit_ids": [...], "days_of_week": [1…5],
// "time_slots": ["08h00-13h00", ...]}, each list in the order of its choices.
class BatchAddShiftDialog : public StandardDialog {
    Q_OBJECT
public:
    using SaveAction = std::function<void(const Json &result)>;

    BatchAddShiftDialog(QList<Medico> doctors, QList<Unidade> units, SaveAction onSave, QWidget *parent = nullptr);

    // Day numbers and labels offered: Monday to Friday only.
    static const QList<QPair<int, QString>> &days();
    // The six slots offered, in their order.
    static const QStringList &timeSlots();

    MultiSelectField *doctorsField() const { return m_doctorsField; }
    MultiSelectField *unitsField() const { return m_unitsField; }
    MultiSelectField *daysField() const { return m_daysField; }
    MultiSelectField *slotsField() const { return m_slotsField; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

    void handleSave();

private:
    struct Frame {
        QWidget *content;
        QPushButton *cancel;
        QPushButton *save;
    };
    static Frame makeFrame();
    BatchAddShiftDialog(Frame frame, QList<Medico> doctors, QList<Unidade> units, SaveAction onSave,
                        QWidget *parent);

    SaveAction m_onSave;
    MultiSelectField *m_doctorsField;
    MultiSelectField *m_unitsField;
    MultiSelectField *m_daysField;
    MultiSelectField *m_slotsField;
    QPushButton *m_cancel;
    QPushButton *m_save;
};
