#pragma once

#include "controllers/admin/unidade_editor_controller.h"
#include "models/unidade_model.h"
#include "widgets/common/standard_dialog.h"

#include <QList>

#include <functional>
#include <optional>

class QPushButton;
class TextField;

// The information section's unit editor (the admin panel has its own).
namespace InfoSectionUnits {

// "Adicionar Nova Unidade" / "Editar Unidade": five fields, the first three
// required ("Este campo é obrigatório."; spaces pass), sent as typed. Once
// the backend took the unit, `onSaved` runs (while `context` lives, also
// when the editor was closed meanwhile) and the editor closes; a failure
// says "Erro ao salvar: <erro>" in red and keeps what was typed. The
// buttons are disabled while it saves; the frame's close button and a press
// outside still close it.
//
//     auto *editor = new InfoSectionUnits::AddEditUnidadeDialog(unidade, list, [list] { list->reload(); }, this);
//     DialogRunner::open(editor, this, [](int) {}, true);
class AddEditUnidadeDialog : public StandardDialog {
    Q_OBJECT
public:
    AddEditUnidadeDialog(const std::optional<Unidade> &unidade, QObject *context, std::function<void()> onSaved,
                         QWidget *parent = nullptr);

    UnidadeEditorController *controller() const { return m_controller; }
    // Nome, Endereço, Horário, Telefone 1, Telefone 2.
    const QList<TextField *> &fields() const { return m_fields; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }

    void submit();

private:
    struct Parts {
        QWidget *form;
        QList<TextField *> fields;
        QPushButton *cancel;
        QPushButton *save;
    };
    static Parts makeParts(bool editing);
    AddEditUnidadeDialog(const std::optional<Unidade> &unidade, QObject *context, std::function<void()> onSaved,
                         Parts parts, QWidget *parent);

    UnidadeEditorController *m_controller;
    QList<TextField *> m_fields;
    QPushButton *m_cancel;
    QPushButton *m_save;
};

} // namespace InfoSectionUnits
