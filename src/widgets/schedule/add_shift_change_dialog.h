#pragma once

#include "models/schedule/escala_medica_model.h"
#include "models/medico_model.h"
#include "widgets/common/rounded_dialog.h"

#include <QDate>
#include <QList>
#include <QPointer>

#include <optional>

class DoctorComboField;
class LoadingButton;
class QDialog;
class QLabel;
class QPushButton;
class ShiftChangeRecordsController;
class TextField;

// "Adicionar Troca" / "Editar Troca": adds or edits one doctor swap record
// (date, unit, time, the doctor who leaves and the one who comes in) and
// hands it to the records' controller, whose owner reloads on saved() and
// shows its messages. Once the controller says the record was saved the
// dialog closes; after a failed save it stays open with its fields. A tap
// outside does not close it.
//
//     auto *dialog = new AddShiftChangeDialog(m_records, doctors, record, this);
//     dialog->setAttribute(Qt::WA_DeleteOnClose);
//     dialog->open();
class AddShiftChangeDialog : public RoundedDialog {
    Q_OBJECT
public:
    AddShiftChangeDialog(ShiftChangeRecordsController *records, QList<Medico> doctors,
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
    void submit();
    QString nameOf(int id) const;

    QPointer<ShiftChangeRecordsController> m_records;
    QList<Medico> m_doctors;
    std::optional<TrocaPlantao> m_shift;
    bool m_submitting = false;
    // What this dialog sent, while it waits for the answer.
    std::optional<TrocaPlantao> m_sent;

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
