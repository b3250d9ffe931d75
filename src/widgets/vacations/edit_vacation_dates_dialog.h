#pragma once

#include "controllers/vacations/vacation_period.h"
#include "models/vacations/vacation_model.h"
#include "widgets/common/standard_dialog.h"
#include "widgets/vacations/vacation_date_field.h"

class QPushButton;

// "Editar Férias de <nome>": the new start and end of a requested vacation,
// copied from the entry. The start is picked from 1 January 2020, the end
// from the start, both to 1 January 2100; a start after the end moves the
// end to it. "Salvar" accepts (also unchanged), "Cancelar" rejects.
class EditVacationDatesDialog : public StandardDialog {
    Q_OBJECT
public:
    explicit EditVacationDatesDialog(const VacationEntry &entry, QWidget *parent = nullptr);

    void setDayPicker(VacationDayPicker picker) { m_pickDay = std::move(picker); }

    QDate startDate() const { return *m_period.start; }
    QDate endDate() const { return *m_period.end; }
    VacationDateField *startField() const { return m_startField; }
    VacationDateField *endField() const { return m_endField; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

    void pickStart();
    void pickEnd();

private:
    EditVacationDatesDialog(const VacationEntry &entry, QWidget *content, QPushButton *cancel, QPushButton *save,
                            QWidget *parent);
    void redraw();

    VacationPeriod m_period;
    VacationDayPicker m_pickDay;
    VacationDateField *m_startField;
    VacationDateField *m_endField;
    QPushButton *m_cancel;
    QPushButton *m_save;
};
