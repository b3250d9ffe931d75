#pragma once

#include "models/escala_medica_model.h"
#include "models/medico_model.h"
#include "services/escala_medica_service.h"
#include "widgets/common/rounded_dialog.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class DoctorComboField;
class LoadingButton;
class QDialog;
class QLabel;
class QPushButton;
class TextField;

// "Adicionar Troca" / "Editar Troca": adds or edits one doctor swap record
// (date, unit, time, the doctor who leaves and the one who comes in) and
// saves it itself through EscalaMedicaService. After a successful save it
// runs `onSaved` and closes; a failed save shows a red snack bar and keeps
// the dialog open with its fields. A tap outside does not close it.
//
//     auto *dialog = new AddShiftChangeDialog(doctors, [this] { reload(); }, record, this);
//     dialog->setAttribute(Qt::WA_DeleteOnClose);
//     dialog->open();
class AddShiftChangeDialog : public RoundedDialog {
    Q_OBJECT
public:
    AddShiftChangeDialog(QList<Medico> doctors, std::function<void()> onSaved,
                         std::optional<TrocaPlantao> shiftToEdit = std::nullopt, QWidget *parent = nullptr);

    // The date field's text for a record's date ("dd/MM" or "dd/MM/yyyy"):
    // the record's day and month, and its own year when it has one, else the
    // year of `today`. A date that does not read as a calendar day is shown
    // as it came.
    static QString prefillDate(const QString &recordDate, const QDate &today);

    QString title() const;
    TextField *dateField() const { return m_date; }
    TextField *unitField() const { return m_unit; }
    TextField *timeField() const { return m_time; }
    DoctorComboField *fromField() const { return m_from; }
    DoctorComboField *toField() const { return m_to; }
    QPushButton *cancelButton() const { return m_cancel; }
    LoadingButton *submitButton() const { return m_submit; }
    bool isSubmitting() const { return m_submitting; }
    // The date picker while it is open.
    QDialog *datePicker() const { return m_picker; }

private:
    void openDatePicker();
    bool validate();
    void setSubmitting(bool submitting);
    QCoro::Task<> submit();
    QString nameOf(int id) const;

    QList<Medico> m_doctors;
    std::function<void()> m_onSaved;
    std::optional<TrocaPlantao> m_shift;
    EscalaMedicaService m_service;
    bool m_submitting = false;

    QLabel *m_title;
    TextField *m_date;
    TextField *m_unit;
    TextField *m_time;
    DoctorComboField *m_from;
    DoctorComboField *m_to;
    QPushButton *m_cancel;
    LoadingButton *m_submit;
    QPointer<QDialog> m_picker;
};
