#pragma once

#include "models/medico_model.h"
#include "models/unidade_model.h"
#include "widgets/common/standard_dialog.h"
#include "widgets/common/form_dialog_frame.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class ChoiceField;
class ReferenceData;
class LoadingButton;
class MedicoFormController;
class QPushButton;
class TextField;

// The doctor form: `medico` to edit (none for a new one) and the units to
// choose from. Closes with a positive result once the backend accepted the
// doctor, with a negative one on "Cancelar" and on the close button.
//
//     const int result = co_await DialogRunner::run(new AddMedicoDialog(medico, units, this));
//     if (result == QDialog::Accepted) reload();
//
// The initials follow every change of the name (the stored initials of an
// edited doctor stand until then). The weekly hours are edited on
// `EditHorariosScreen` and reach the backend with the doctor.
class AddMedicoDialog : public StandardDialog {
    Q_OBJECT
public:
    explicit AddMedicoDialog(std::optional<Medico> medico, QList<Unidade> unidades, QWidget *parent = nullptr);

    const std::optional<Medico> &medico() const;
    const QList<Unidade> &unidades() const { return m_unidades; }
    MedicoFormController *controller() const { return m_form; }

    TextField *nomeField() const { return m_nome; }
    TextField *iniciaisField() const { return m_iniciais; }
    TextField *especialidadeField() const { return m_especialidade; }
    TextField *crmField() const { return m_crm; }
    TextField *subEspecialidadesField() const { return m_subs; }
    ChoiceField *unidadeField() const { return m_unidade; }
    ChoiceField *sexoField() const { return m_sexo; }
    ChoiceField *colorField() const { return m_color; }
    QPushButton *horariosButton() const { return m_horariosButton; }
    QPushButton *cancelButton() const { return m_cancel; }
    LoadingButton *saveButton() const { return m_save; }

    // Opens the hours screen over the form; its saved list becomes the form's.
    void navigateToEditHorarios();
    // Validates every field and, when all pass, saves.
    void submit();

private:
    using Frame = FormDialogFrame;
    static Frame makeFrame(bool editing);
    AddMedicoDialog(Frame frame, std::optional<Medico> medico, QList<Unidade> unidades, QWidget *parent);
    void fill(const Medico &medico);

    QList<Unidade> m_unidades;
    MedicoFormController *m_form;
    TextField *m_nome;
    TextField *m_iniciais;
    TextField *m_especialidade;
    TextField *m_crm;
    TextField *m_subs;
    ChoiceField *m_unidade;
    ChoiceField *m_sexo;
    ChoiceField *m_color;
    QPushButton *m_horariosButton;
    QPushButton *m_cancel;
    LoadingButton *m_save;
};

// Before the form opens for an edit: while the units are still on their way
// a small dialog with a ring waits for them (a press outside does not close
// it). True when they loaded; the caller checks that it is still shown.
QCoro::Task<bool> unitsForMedicoForm(QPointer<ReferenceData> units, QWidget *parent);

// A doctor's edit, as the directory and the doctor details both offer it:
// waits for the units (unitsForMedicoForm over `parent`), then opens the form
// with the doctor over `parent`, as long as `context` (where the edit was
// asked for) is still shown: mounted and its window open. Units that did not
// arrive say "Erro ao carregar unidades." on `parent` instead. Once the
// backend took the doctor, `onUpdated` runs while `context` is still mounted;
// what is shown then (a reload, a closed dialog, the green confirmation) is
// the caller's.
void editMedicoInForm(const Medico &medico, ReferenceData *units, QWidget *parent, QWidget *context,
                      std::function<void()> onUpdated);
