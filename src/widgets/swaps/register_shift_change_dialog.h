#pragma once

#include "controllers/feedback.h"
#include "models/medico_model.h"
#include "widgets/common/rounded_dialog.h"

#include <QList>

#include <functional>
#include <optional>

class DoctorComboField;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class ShiftChangeRecordsController;

// "Registrar Troca de Plantão": records, for one of today's duty rows, that
// another doctor takes the shift, as a doctor swap record dated today. It
// names the scheduled doctor, the unit and the shift time, loads the doctor
// list once when it opens and offers every doctor with another name as the
// substitute; its ShiftChangeRecordsController loads the list and sends the
// record. After a successful registration it closes, runs `onRegistered`
// and shows a green snack bar; a failure shows a red one and keeps the
// dialog open with the chosen doctor.
//
//     auto *dialog = new RegisterShiftChangeDialog(name, unit, time, [this] { refreshDutyData(); }, this);
//     dialog->setAttribute(Qt::WA_DeleteOnClose);
//     dialog->open();
class RegisterShiftChangeDialog : public RoundedDialog {
    Q_OBJECT
public:
    RegisterShiftChangeDialog(QString outgoingDoctor, QString unit, QString shiftTime,
                              std::function<void()> onRegistered, QWidget *parent = nullptr);

    QString title() const;
    bool isLoadingDoctors() const;
    bool isSubmitting() const;
    // The three lines naming the duty ("Médico que sai: ...", "Unidade: ...", "Horário: ...").
    QStringList dutyLines() const;
    DoctorComboField *substituteField() const { return m_substitute; }
    // "Erro ao carregar médicos." when the list did not load; else empty.
    QString loadErrorText() const;
    // The validator text under the substitute field.
    QString validationText() const;
    QProgressBar *progressBar() const { return m_progress; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *registerButton() const { return m_register; }

private:
    void showDoctors();
    void submit();
    void showSubmitting();
    void registered();
    void showFeedback(const Feedback &message);

    QString m_outgoing;
    QString m_unit;
    QString m_shiftTime;
    std::function<void()> m_onRegistered;
    ShiftChangeRecordsController *m_records;

    QLabel *m_title;
    QProgressBar *m_progress;
    QList<QLabel *> m_lines;
    QStackedWidget *m_field;
    QLabel *m_loadError;
    DoctorComboField *m_substitute;
    QPushButton *m_cancel;
    QPushButton *m_register;
};
