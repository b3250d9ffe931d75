#pragma once

#include "controllers/info_items/info_item_editor_controller.h"
#include "widgets/common/standard_dialog.h"

#include <QCoroTask>

#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TextField;

// Adds an info item to a doctor or a plan, or changes one ("Adicionar
// Informação" / "Editar Informação"): the type ("Texto", "Imagem", "PDF";
// fixed while editing), "Título / Descrição", for pictures and PDFs a file
// button with the chosen file's chip, a formatting toolbar that writes the
// item markup, and the content field.
//
//     auto *dialog = new AddEditInfoDialog(MedicoDetailsController::itemOwner(medico.id), std::nullopt, this);
//     if (co_await DialogRunner::run(dialog) == QDialog::Accepted) reload();
//
// It closes as accepted once the backend took the item; on a failure it
// shows "Erro ao salvar: <erro>" and stays open with everything entered.
// Only its buttons close it (Escape acts as "Cancelar" while nothing is sent).
class AddEditInfoDialog : public StandardDialog {
    Q_OBJECT
public:
    AddEditInfoDialog(InfoItemOwner owner, std::optional<InfoItem> item, QWidget *parent = nullptr);

    InfoItemEditorController *controller() const { return m_controller; }

    QComboBox *typeField() const { return m_type; }
    TextField *titleField() const { return m_title; }
    QPlainTextEdit *contentField() const { return m_content; }
    QLabel *contentLabel() const { return m_contentLabel; }
    QLabel *contentError() const { return m_contentError; }
    QPushButton *pickButton() const { return m_pick; }
    QWidget *fileChip() const { return m_chip; }
    QLabel *fileChipLabel() const { return m_chipLabel; }
    QToolButton *fileChipRemove() const { return m_chipRemove; }
    QLabel *replaceNote() const { return m_replaceNote; }
    QProgressBar *progressBar() const { return m_progress; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }
    // The toolbar's button with this tooltip ("Negrito", "Lista", "Cor do Texto" ...).
    QToolButton *toolbarButton(const QString &tooltip) const;
    QToolButton *headingButton() const { return m_heading; }

    // One toolbar step on the content field (see ItemMarkup::formatText).
    void formatText(const QString &marker, const std::optional<QString> &closing = std::nullopt, bool isList = false);
    // Opens "Escolha uma cor"; "Selecionar" wraps the selection in the
    // colour's tag.
    QCoro::Task<void> showColorPicker();

public Q_SLOTS:
    void reject() override;

private:
    struct Frame;
    AddEditInfoDialog(Frame frame, InfoItemOwner owner, std::optional<InfoItem> item, QWidget *parent);

    QWidget *buildToolbar();
    void pickFile();
    void submit();
    void refresh();

    InfoItemEditorController *m_controller;
    QProgressBar *m_progress;
    QComboBox *m_type;
    TextField *m_title;
    QPushButton *m_pick;
    QWidget *m_chip;
    QLabel *m_chipLabel;
    QToolButton *m_chipRemove;
    QLabel *m_replaceNote;
    QToolButton *m_heading = nullptr;
    QList<QToolButton *> m_tools;
    QLabel *m_contentLabel;
    QPlainTextEdit *m_content;
    QLabel *m_contentError;
    QPushButton *m_cancel;
    QPushButton *m_save;
};
