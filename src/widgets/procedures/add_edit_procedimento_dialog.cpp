/*
 * Edits a procedure's category, title, description and a variable list of label and value rows.
 * The constructor fills the widgets from a ProcedimentoEditorController, and from then on the
 * widgets hold the input; the controller sees it again only when submit() has checked it and
 * collected the rows. m_rows and m_rowsLayout describe the same rows in the same order, so
 * addDetailField() and removeDetailField() always change both. The controller's signals then set
 * the busy state, show messages or accept the dialog.
 */
#include "widgets/procedures/add_edit_procedimento_dialog.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/text_field.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"
#include "widgets/common/form_dialog_frame.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Shared by the title's validator and the label under the description, so both fields give the
// same message.
const QString kRequired = QStringLiteral("Campo obrigatório");

// Half of the parent's window but at least 420: a window 1000 wide gives 500, one 800 wide gives
// 420 instead of 400. With no parent the width is 600.
int dialogWidth(QWidget *parent)
{
    const QWidget *window = parent ? parent->window() : nullptr;
    return window ? std::max(420, window->width() / 2) : 600;
}

} // namespace

// The form and buttons are needed by the StandardDialog constructor and by this class's members,
// so they are made first and passed on together.
struct AddEditProcedimentoDialog::Parts {
    QWidget *form;
    QPushButton *cancel;
    LoadingButton *save;
};

// Only the presence of `procedimento` is tested here, to choose the save button's text. That test
// is not affected by the move beside it, since moving from an optional does not empty it.
AddEditProcedimentoDialog::AddEditProcedimentoDialog(std::optional<Procedimento> procedimento, QStringList categories,
                                                     QWidget *parent)
    : AddEditProcedimentoDialog(Parts{new QWidget, new QPushButton(QStringLiteral("CANCELAR")),
                                      new LoadingButton(procedimento ? QStringLiteral("SALVAR")
                                                                     : QStringLiteral("ADICIONAR"))},
                                std::move(procedimento), std::move(categories), parent)
{
}

// The title is chosen in the base initializer, which runs before m_controller moves `procedimento`
// away. The body therefore asks the controller for the procedure.
AddEditProcedimentoDialog::AddEditProcedimentoDialog(Parts parts, std::optional<Procedimento> procedimento,
                                                     QStringList categories, QWidget *parent)
    : StandardDialog(procedimento ? QStringLiteral("Editar Procedimento") : QStringLiteral("Adicionar Procedimento"),
                     parts.form, {parts.cancel, parts.save}, dialogWidth(parent), true, parent),
      m_controller(new ProcedimentoEditorController(std::move(procedimento), std::move(categories), this)),
      m_category(new QComboBox), m_title(new TextField(QStringLiteral("Título"))), m_description(new QPlainTextEdit),
      m_descriptionError(Theme::label(kRequired, 12, QFont::Normal, Theme::errorText)), m_rowsLayout(new QVBoxLayout),
      m_addDetail(new QPushButton(QStringLiteral("Adicionar Detalhe"))), m_cancel(parts.cancel), m_save(parts.save)
{
    setObjectName(QStringLiteral("AddEditProcedimentoDialog"));
    FormDialogFrame::styleButtons(m_cancel, QStringLiteral("cancelButton"), m_save, QStringLiteral("saveButton"));

    auto *layout = Layouts::column(parts.form, {0, 0, 0, 0}, 0);

    layout->addWidget(Theme::label(QStringLiteral("Categoria"), 12, QFont::Medium, Theme::textSecondary));
    layout->addSpacing(4);
    m_category->setObjectName(QStringLiteral("categoryField"));
    m_category->setAccessibleName(QStringLiteral("Categoria"));
    m_category->addItems(m_controller->categoryChoices());
    // An initial category that is not among the choices gives index -1 and leaves the box without
    // a selection; submit() does nothing until one is picked.
    m_category->setCurrentIndex(m_category->findText(m_controller->initialCategory()));
    layout->addWidget(m_category);
    layout->addSpacing(16);

    m_title->setObjectName(QStringLiteral("titleField"));
    // Blanks pass: only an empty title is refused.
    m_title->setValidator([](const QString &text) { return text.isEmpty() ? kRequired : QString(); });
    layout->addWidget(m_title);
    layout->addSpacing(16);

    layout->addWidget(Theme::label(QStringLiteral("Descrição"), 12, QFont::Medium, Theme::textSecondary));
    layout->addSpacing(4);
    m_description->setObjectName(QStringLiteral("descriptionField"));
    m_description->setTabChangesFocus(true);
    // Three lines of text plus 24 pixels: a line spacing of 16 gives 72.
    m_description->setFixedHeight(m_description->fontMetrics().lineSpacing() * 3 + 24);
    layout->addWidget(m_description);
    m_descriptionError->setObjectName(QStringLiteral("descriptionError"));
    // The text is set once at construction; submit() only shows or hides the label.
    m_descriptionError->hide();
    layout->addWidget(m_descriptionError);

    // For a new procedure there is nothing to copy and both fields stay empty.
    if (const auto &p = m_controller->procedimento()) {
        m_title->setText(p->title);
        m_description->setPlainText(p->description);
    }

    layout->addSpacing(16);
    layout->addWidget(Theme::label(QStringLiteral("Detalhes"), 16, QFont::Bold, Theme::darkGrey));
    layout->addSpacing(8);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(8);
    // Rows added later appear at this place in the form, above the add button, because they go
    // into this nested layout and not into the form's own.
    layout->addLayout(m_rowsLayout);
    // Existing details go through the same function as the add button, so they get the same fields
    // and remove handler.
    for (const auto &[label, value] : m_controller->initialRows())
        addDetailField(label, value);
    layout->addSpacing(8);
    m_addDetail->setObjectName(QStringLiteral("addDetailButton"));
    m_addDetail->setProperty("variant", QStringLiteral("text"));
    // Keeps Enter in a text field from adding a row, as push buttons in a dialog are auto-default
    // otherwise.
    m_addDetail->setAutoDefault(false);
    m_addDetail->setIcon(IconFont::icon(Glyphs::add, Theme::brandRed, 20));
    // The lambda drops the `checked` argument of clicked() so that the new row starts with both
    // defaults, an empty label and an empty value.
    connect(m_addDetail, &QPushButton::clicked, this, [this] { addDetailField(); });
    layout->addWidget(m_addDetail, 0, Qt::AlignLeft);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &AddEditProcedimentoDialog::submit);
    connect(m_controller, &ProcedimentoEditorController::changed, this, &AddEditProcedimentoDialog::refresh);
    // The only path to Accepted set up here; a message from `feedback` leaves the dialog and its
    // input as they are.
    connect(m_controller, &ProcedimentoEditorController::saved, this, &QDialog::accept);
    connect(m_controller, &ProcedimentoEditorController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    refresh();
}

// Appends one row to the end of both the layout and m_rows. The row's widget is the parent of its
// fields and button, so deleting it later removes all of them.
void AddEditProcedimentoDialog::addDetailField(const QString &label, const QString &value)
{
    DetailRow row;
    row.row = new QWidget;
    row.row->setObjectName(QStringLiteral("detailRow"));
    auto *line = Layouts::row(row.row, {0, 0, 0, 0}, 8);
    row.label = new TextField(QStringLiteral("Campo"));
    row.label->setObjectName(QStringLiteral("detailLabel"));
    row.label->setText(label);
    row.value = new TextField(QStringLiteral("Valor"));
    row.value->setObjectName(QStringLiteral("detailValue"));
    row.value->setText(value);
    row.remove = new QPushButton;
    row.remove->setObjectName(QStringLiteral("removeDetail"));
    row.remove->setToolTip(QStringLiteral("Remover"));
    row.remove->setProperty("variant", QStringLiteral("text"));
    row.remove->setAutoDefault(false);
    row.remove->setIcon(IconFont::icon(Glyphs::removeCircle, Theme::brandRed, 22));
    line->addWidget(row.label, 1);
    line->addWidget(row.value, 1);
    line->addWidget(row.remove);
    QWidget *rowWidget = row.row;
    // The handler remembers the widget, not its index, because indexes shift when rows go: after
    // row 0 of three is removed, the last row moves from 2 to 1. Each widget is in m_rows once, so
    // at most one row is removed per click.
    connect(row.remove, &QPushButton::clicked, this, [this, rowWidget] {
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows.at(i).row == rowWidget)
                removeDetailField(i);
    });
    // Both appends belong together: submit() reads m_rows, while the user sees the layout's order.
    m_rows.append(row);
    m_rowsLayout->addWidget(row.row);
}

// An index outside the list is ignored, so callers need not check it first.
void AddEditProcedimentoDialog::removeDetailField(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // Taking the row out of the list first means that submit() and rowCount() stop seeing it at
    // once, although the widget lives a little longer.
    const DetailRow taken = m_rows.takeAt(row);
    m_rowsLayout->removeWidget(taken.row);
    // The click that leads here comes from a button inside this row, so deletion has to wait until
    // its signal handler has returned.
    taken.row->deleteLater();
}

// Saves only when title, description and category are all present; otherwise it returns with the
// input untouched.
void AddEditProcedimentoDialog::submit()
{
    // Both checks run before the decision, so a user who left title and description empty sees
    // both messages at once.
    const bool titleOk = m_title->validate();
    const bool descriptionOk = !m_description->toPlainText().isEmpty();
    m_descriptionError->setVisible(!descriptionOk);
    if (!titleOk || !descriptionOk || m_category->currentIndex() < 0)
        return;
    QList<ProcedimentoEditorController::Row> rows;
    // Rows are sent in screen order and unfiltered, including those with an empty label or value.
    for (const DetailRow &row : std::as_const(m_rows))
        rows.append({row.label->text(), row.value->text()});
    m_controller->save(m_category->currentText(), m_title->text(), m_description->toPlainText(), rows);
}

// Only the save button follows the controller's state; the fields are not rewritten, so a failed
// save keeps what was typed.
void AddEditProcedimentoDialog::refresh()
{
    const bool saving = m_controller->isSaving();
    m_save->setBusy(saving);
}
