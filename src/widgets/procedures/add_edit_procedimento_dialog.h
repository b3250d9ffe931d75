#pragma once

#include "controllers/procedures/procedimento_editor_controller.h"
#include "widgets/common/standard_dialog.h"

#include <QList>
#include <QStringList>

#include <optional>

class LoadingButton;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class TextField;

// Creates a general procedure or changes one ("Adicionar Procedimento" /
// "Editar Procedimento"): "Categoria", "Título", "Descrição" and the
// "Detalhes" as rows of "Campo" and "Valor", each row with its remove
// button, and "Adicionar Detalhe".
//
//     auto *dialog = new AddEditProcedimentoDialog(std::nullopt, ProcedimentosController::categories(), this);
//     if (co_await DialogRunner::run(dialog, true) == QDialog::Accepted) reload();
//
// It closes accepted once the backend took the procedure; a refused save
// shows "Erro: <mensagem>" and leaves everything typed.
class AddEditProcedimentoDialog : public StandardDialog {
    Q_OBJECT
public:
    AddEditProcedimentoDialog(std::optional<Procedimento> procedimento, QStringList categories,
                              QWidget *parent = nullptr);

    ProcedimentoEditorController *controller() const { return m_controller; }
    QComboBox *categoryField() const { return m_category; }
    TextField *titleField() const { return m_title; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    QLabel *descriptionError() const { return m_descriptionError; }
    QPushButton *addDetailButton() const { return m_addDetail; }
    LoadingButton *saveButton() const { return m_save; }

    int rowCount() const { return int(m_rows.size()); }
    TextField *labelField(int row) const { return m_rows.value(row).label; }
    TextField *valueField(int row) const { return m_rows.value(row).value; }
    QPushButton *removeButton(int row) const { return m_rows.value(row).remove; }

    void addDetailField(const QString &label = QString(), const QString &value = QString());
    void removeDetailField(int row);
    void submit();

private:
    struct Parts;
    struct DetailRow {
        QWidget *row = nullptr;
        TextField *label = nullptr;
        TextField *value = nullptr;
        QPushButton *remove = nullptr;
    };
    AddEditProcedimentoDialog(Parts parts, std::optional<Procedimento> procedimento, QStringList categories,
                              QWidget *parent);

    void refresh();

    ProcedimentoEditorController *m_controller;
    QComboBox *m_category;
    TextField *m_title;
    QPlainTextEdit *m_description;
    QLabel *m_descriptionError;
    QVBoxLayout *m_rowsLayout;
    QPushButton *m_addDetail;
    QPushButton *m_cancel;
    LoadingButton *m_save;
    QList<DetailRow> m_rows;
};
