#pragma once

#include "controllers/procedures/detail_item_editor_controller.h"
#include "widgets/common/standard_dialog.h"

#include <optional>

class LoadingButton;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TextField;

// Adds a detail item under a parent ("Adicionar Informação": a text, a
// picture or a PDF, sent with its file) or changes one's title and text
// ("Editar Informação", through the opener's update function).
//
//     auto *dialog = new AddEditItemDialog(std::nullopt, QString::number(id), "procedimentos-gerais", update, this);
//     if (co_await DialogRunner::run(dialog) == QDialog::Accepted) reload();   // result() holds the item
//
// It closes accepted with the saved item; a failure shows "Erro: <erro>" and
// leaves it open with everything entered.
class AddEditItemDialog : public StandardDialog {
    Q_OBJECT
public:
    AddEditItemDialog(std::optional<DetailItem> item, QString parentId, QString resource,
                      DetailItemEditorController::UpdateFunction update, QWidget *parent = nullptr);

    DetailItemEditorController *controller() const { return m_controller; }
    const std::optional<DetailItem> &result() const { return m_controller->result(); }

    // Null while editing.
    QComboBox *typeField() const { return m_type; }
    TextField *titleField() const { return m_title; }
    QPlainTextEdit *contentField() const { return m_content; }
    QLabel *contentError() const { return m_contentError; }
    QPushButton *pickButton() const { return m_pick; }
    QLabel *fileLabel() const { return m_fileLabel; }
    LoadingButton *saveButton() const { return m_save; }

private:
    struct Parts;
    AddEditItemDialog(Parts parts, std::optional<DetailItem> item, QString parentId, QString resource,
                      DetailItemEditorController::UpdateFunction update, QWidget *parent);

    void pickFile();
    void submit();
    void refresh();

    DetailItemEditorController *m_controller;
    QComboBox *m_type;
    TextField *m_title;
    QLabel *m_contentLabel;
    QPlainTextEdit *m_content;
    QLabel *m_contentError;
    QPushButton *m_pick;
    QLabel *m_fileLabel;
    QPushButton *m_cancel;
    LoadingButton *m_save;
};
