#pragma once

#include "controllers/info_items/record_form_controller.h"
#include "models/medico_model.h"
#include "models/unidade_model.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// What the doctor form holds when it is sent: the five texts as typed and the
// three choices (none while nothing is chosen).
struct MedicoFormFields {
    QString nome;
    QString iniciais;
    QString especialidadePrincipal;
    QString crm;
    QString subEspecialidades;   // comma-separated
    std::optional<QString> unidade;      // the unit's `nome`
    std::optional<QString> sexo;         // "M" or "F"
    std::optional<QString> colorTheme;   // "red", "blue", "green" or "purple"
};

// The doctor form's state and its save: whether it edits a doctor, the
// doctor's weekly hours as the form holds them (they reach the backend only
// with the doctor), and one save at a time through `ApiService` (the save's
// flag and end are the record form's).
//
//     auto *form = new MedicoFormController(medico, this);
//     connect(form, &MedicoFormController::saved, this, &QDialog::accept);
//     connect(form, &MedicoFormController::feedback, this, [this](const Feedback &f) { SnackBar::show(this, f); });
//     form->submit(fields);
class MedicoFormController : public RecordFormController {
    Q_OBJECT
public:
    explicit MedicoFormController(std::optional<Medico> medico, QObject *parent = nullptr);

    // One upper-case character per word of the trimmed name, the word's
    // first as a reader sees it (an emoji whole, never half of it; words
    // split at spaces, runs of spaces make no empty words); empty for a
    // blank name.
    static QString generateInitials(const QString &name);
    // The field split at every ",", each part trimmed; empty parts stay.
    static QStringList splitSubEspecialidades(const QString &text);
    // The unit the form starts on: `unit` when one of `unidades` has exactly
    // that `nome`, else none.
    static std::optional<QString> unitFor(const QString &unit, const QList<Unidade> &unidades);
    // The create or update body, keys in the backend's order.
    static Json buildBody(const MedicoFormFields &fields, const QList<HorarioMedico> &horarios);

    bool isEditing() const { return m_medico.has_value(); }
    const std::optional<Medico> &medico() const { return m_medico; }

    const QList<HorarioMedico> &horarios() const { return m_horarios; }
    // The hours edited on the hours screen replace the form's; the note says
    // they are saved with the doctor.
    void applyEditedHorarios(QList<HorarioMedico> horarios);

    // Creates or updates the doctor; ignored while a save runs. The caller
    // has validated the fields.
    void submit(const MedicoFormFields &fields);

Q_SIGNALS:
    void horariosChanged();

private:
    std::optional<Medico> m_medico;
    QList<HorarioMedico> m_horarios;
};
