#pragma once

#include "widgets/common/standard_dialog.h"
#include "widgets/vacations/vacation_date_field.h"

class ChoiceField;
class LoadingButton;
class ProgressRing;
class QPlainTextEdit;
class QPushButton;
class VacationRequestController;
class WrappedLabel;

// "Agendar Férias": a vacation request for one employee of the staff. The
// employee (a ring while the list loads, its failure in red when it could
// not be read), "Data de Início" from today, "Data de Fim" from the start,
// "Observações (Opcional)". The two days are sent as picked: an end before
// the start is said under "Data de Fim" and not sent, and no day is moved.
// Each missing entry shows "Campo obrigatório" and nothing is sent;
// "Agendar" shows a ring while the request is on its way. Accepted once the backend
// took the request; the green message then stays on the window.
class AddVacationDialog : public StandardDialog {
    Q_OBJECT
public:
    explicit AddVacationDialog(QWidget *parent = nullptr);
    // With its form's state given (tests hand in their employee list).
    AddVacationDialog(VacationRequestController *form, QWidget *parent = nullptr);

    void setDayPicker(VacationDayPicker picker) { m_pickDay = std::move(picker); }

    VacationRequestController *form() const { return m_form; }
    ChoiceField *employeeField() const { return m_employee; }
    QWidget *employeeRing() const;
    WrappedLabel *employeeMessage() const { return m_employeeMessage; }
    VacationDateField *startField() const { return m_startField; }
    VacationDateField *endField() const { return m_endField; }
    QPlainTextEdit *observationsField() const { return m_observations; }
    QPushButton *cancelButton() const { return m_cancel; }
    LoadingButton *submitButton() const { return m_submit; }

    void pickStart();
    void pickEnd();

private:
    AddVacationDialog(VacationRequestController *form, QWidget *content, QPushButton *cancel, LoadingButton *submit,
                      QWidget *parent);
    void redraw();
    void fillEmployees();

    VacationRequestController *m_form;
    VacationDayPicker m_pickDay;
    QWidget *m_ringHolder;
    ChoiceField *m_employee;
    WrappedLabel *m_employeeMessage;
    VacationDateField *m_startField;
    VacationDateField *m_endField;
    QPlainTextEdit *m_observations;
    QPushButton *m_cancel;
    LoadingButton *m_submit;
    bool m_filled = false;
};
