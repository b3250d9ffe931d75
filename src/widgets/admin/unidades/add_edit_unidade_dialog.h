#pragma once

#include "controllers/admin/unidade_editor_controller.h"
#include "models/unidade_model.h"
#include "widgets/common/app_alert_dialog.h"

#include <QList>

#include <optional>

class LoadingButton;
class QPushButton;
class TextField;

// The units administration's editor (the information section has its own).
namespace AdminUnits {

// "Adicionar Unidade" / "Editar Unidade": five fields, only "Nome" required
// ("Campo obrigatório"; spaces pass), sent as typed with "" for empty
// fields. Accepted once the backend took the unit; a failure says "Erro ao
// salvar unidade: <erro>" in red and keeps every text. Both buttons are
// disabled while it saves, "Salvar" showing a ring.
//
//     auto *editor = new AdminUnits::AddEditUnidadeDialog(unidade, this);
//     DialogRunner::open(editor, this, [this](int r) { if (r == QDialog::Accepted) ... }, true);
class AddEditUnidadeDialog : public AppAlertDialog {
    Q_OBJECT
public:
    explicit AddEditUnidadeDialog(const std::optional<Unidade> &unidade, QWidget *parent = nullptr);

    UnidadeEditorController *controller() const { return m_controller; }
    // Nome, Endereço, Horário de Funcionamento, Telefone 1, Telefone 2.
    const QList<TextField *> &fields() const { return m_fields; }
    QPushButton *cancelButton() const { return m_cancel; }
    LoadingButton *saveButton() const { return m_save; }

    void submit();

private:
    struct Parts {
        QWidget *form;
        QList<TextField *> fields;
        QPushButton *cancel;
        LoadingButton *save;
    };
    static Parts makeParts();
    AddEditUnidadeDialog(const std::optional<Unidade> &unidade, Parts parts, QWidget *parent);

    UnidadeEditorController *m_controller;
    QList<TextField *> m_fields;
    QPushButton *m_cancel;
    LoadingButton *m_save;
};

} // namespace AdminUnits
