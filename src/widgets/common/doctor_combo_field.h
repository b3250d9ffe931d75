#pragma once

#include "models/medico_model.h"
#include "widgets/common/choice_field.h"

#include <QComboBox>
#include <QList>

#include <optional>

// A labelled drop-down of doctors with a validator text under it, for the
// swap record dialogs. Each entry shows the doctor's name; nothing is chosen
// until the user or the caller picks an entry.
//
//     auto *field = new DoctorComboField(QStringLiteral("Médico que entra"));
//     field->setDoctors(doctors);
//     if (!field->selectedDoctor()) field->setError(QStringLiteral("Campo obrigatório"));
class DoctorComboField : public ChoiceField {
    Q_OBJECT
public:
    explicit DoctorComboField(const QString &label, QWidget *parent = nullptr);

    // Offers these doctors in this order and clears the choice.
    void setDoctors(const QList<Medico> &doctors);
    const QList<Medico> &doctors() const { return m_doctors; }
    // The chosen doctor, or no value.
    std::optional<Medico> selectedDoctor() const;
    // Chooses the first offered doctor with this id; no value (or an id not
    // offered) leaves nothing chosen.
    void selectId(std::optional<int> id);

private:
    QList<Medico> m_doctors;
};
