/*
 * Keeps the doctors beside the drop-down's entries, in the same order, so that the current index
 * leads back to the whole record.
 */
#include "widgets/common/doctor_combo_field.h"

#include <QComboBox>

DoctorComboField::DoctorComboField(const QString &label, QWidget *parent) : ChoiceField(label, parent) {}

void DoctorComboField::setDoctors(const QList<Medico> &doctors)
{
    m_doctors = doctors;
    QList<Choice> choices;
    for (const Medico &doctor : doctors)
        choices.append({doctor.name, QString::number(doctor.id)});
    setChoices(choices);
}

std::optional<Medico> DoctorComboField::selectedDoctor() const
{
    const int index = comboBox()->currentIndex();
    // The index is -1 while nothing is chosen.
    if (index < 0 || index >= m_doctors.size())
        return std::nullopt;
    return m_doctors.at(index);
}

void DoctorComboField::selectId(std::optional<int> id)
{
    select(id ? std::optional<QString>(QString::number(*id)) : std::nullopt);
}
