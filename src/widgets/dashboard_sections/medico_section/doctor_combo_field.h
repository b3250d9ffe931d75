#pragma once

#include "models/medico_model.h"

#include <QComboBox>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;

// A labelled drop-down of doctors with a validator text under it, for the
// swap record dialogs. Each entry shows the doctor's name; nothing is chosen
// until the user or the caller picks an entry.
//
//     auto *field = new DoctorComboField(QStringLiteral("Médico que entra"));
//     field->setDoctors(doctors);
//     if (!field->selectedDoctor()) field->setError(QStringLiteral("Campo obrigatório"));
class DoctorComboField : public QWidget {
    Q_OBJECT
public:
    explicit DoctorComboField(const QString &label, QWidget *parent = nullptr);

    QString label() const;
    QComboBox *comboBox() const { return m_combo; }

    // Offers these doctors in this order and clears the choice.
    void setDoctors(const QList<Medico> &doctors);
    const QList<Medico> &doctors() const { return m_doctors; }
    // The chosen doctor, or no value.
    std::optional<Medico> selectedDoctor() const;
    // Chooses the first offered doctor with this id; no value (or an id not
    // offered) leaves nothing chosen.
    void selectId(std::optional<int> id);

    // Shows a validator text under the field; an empty text hides it.
    void setError(const QString &text);
    QString errorText() const;

Q_SIGNALS:
    void selectionChanged();

private:
    QLabel *m_label;
    QComboBox *m_combo;
    QLabel *m_error;
    QList<Medico> m_doctors;
};
