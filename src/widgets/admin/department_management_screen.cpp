/*
 * Lists departments as tiles that fold open on their job functions, with dialogs to add, rename
 * and delete both. A click opens a dialog, and the dialog's callback calls the
 * DepartmentCatalogueController. The controller answers by signals: changed rebuilds the tiles,
 * funcoesChanged refills the area of one department, and saved or deletionEnded closes the dialog.
 * m_bodies links a tile to its functions area and has to match the tiles on show, so redraw
 * empties it before new ones are made.
 */
#include "widgets/behaviour/focus_return.h"
#include "widgets/admin/department_management_screen.h"

#include "platform/glyphs.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/floating_add_button.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/text_field.h"
#include "widgets/common/info_widgets.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using InfoWidgets::TapRow;
using Kind = DepartmentCatalogueController::Kind;

namespace {

QString quoted(const QString &nome) { return QLatin1Char('"') + nome + QLatin1Char('"'); }

} // namespace

// The frame's values go by position: object name, bar name, title, add label, margin, spacing,
// failure prefix, empty text. The strings share one type, so a swap would compile unnoticed.
DepartmentManagementScreen::DepartmentManagementScreen(QWidget *parent)
    : CatalogueScreen({QStringLiteral("departmentManagementScreen"), QStringLiteral("departmentManagementBar"),
                       QStringLiteral("Departamentos e Funções"), QStringLiteral("Adicionar Departamento"), 16, 16,
                       QStringLiteral("Erro: "), QStringLiteral("Nenhum departamento encontrado.")},
                      parent),
      m_controller(new DepartmentCatalogueController(this))
{
    // No id in the call to save marks a new entry; the edit buttons further down pass the id of
    // the entry they change. The last argument makes the dialog hold "Salvar" while a creation is
    // running.
    connect(addButton(), &QToolButton::clicked, this, [this] {
        showEditDialog(QStringLiteral("Novo Departamento"), std::nullopt,
                       [this](const QString &nome) { m_controller->save(Kind::Departamento, std::nullopt, nome); }, true);
    });

    connect(m_controller, &DepartmentCatalogueController::changed, this, &DepartmentManagementScreen::redraw);
    // Refills just the area of the department concerned, so the other tiles keep their open or
    // closed state. If the department has no tile by now, or the state view is showing, the loop
    // finds nothing and the answer is dropped.
    connect(m_controller, &DepartmentCatalogueController::funcoesChanged, this, [this](int departamentoId) {
        for (QWidget *t : tiles()) {
            if (t->property("departamentoId").toInt() == departamentoId)
                fillFunctions(m_bodies.value(t), departamentoId);
        }
    });
    connect(m_controller, &DepartmentCatalogueController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    // Comes after the connections, so that whatever reload emits reaches redraw.
    m_controller->reload();
}

// Asks relative to the tile, so an open tile counts as open even while the screen is hidden. A
// widget that is not a known tile has no body and counts as closed.
bool DepartmentManagementScreen::isOpen(QWidget *tile) const
{
    QWidget *body = m_bodies.value(tile);
    return body && body->isVisibleTo(tile);
}

// Changes visibility and nothing else: the area was filled when the tile was built. An unknown
// tile is ignored.
void DepartmentManagementScreen::setOpen(QWidget *tile, bool open)
{
    if (QWidget *body = m_bodies.value(tile))
        body->setVisible(open);
}

void DepartmentManagementScreen::redraw()
{
    // Has to come before showEntries, which drops the old cards and, through tile, enters the new
    // ones in this same hash. Cleared afterwards, the new tiles would have no areas to open or
    // refill.
    m_bodies.clear();
    showEntries(m_controller->state(), m_controller->error(), m_controller->departamentos(),
                [this](const CatalogueEntry &departamento) { return tile(departamento); });
}

// Builds one closed tile and enters its area in m_bodies. The click handlers capture copies of id
// and nome, because the entry is a reference that need not outlive this call.
QWidget *DepartmentManagementScreen::tile(const CatalogueEntry &departamento)
{
    const int id = CatalogueEntries::id(departamento);
    const QString nome = CatalogueEntries::nome(departamento);
    QFrame *card = CatalogueScreen::card(QStringLiteral("departmentTile"));
    // Read back by the funcoesChanged handler to find the tile of a department.
    card->setProperty("departamentoId", id);
    FocusReturn::setRecord(card, id);
    auto *column = Layouts::column(card, {0, 0, 0, 0}, 0);

    auto *header = new TapRow;
    header->setObjectName(QStringLiteral("departmentHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 8, 12, 8);
    auto *title = Theme::label(nome, 16, QFont::Bold, Theme::textPrimary);
    title->setObjectName(QStringLiteral("departmentName"));
    // Left to itself, QLabel guesses the format and could render a name containing tags as rich
    // text.
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    row->addWidget(title, 1);
    auto *edit =
        iconButton(Glyphs::edit, Theme::greyDark, QStringLiteral("Editar"), QStringLiteral("editDepartment"), 20);
    auto *remove = iconButton(Glyphs::deleteIcon, Theme::red700, QStringLiteral("Excluir"),
                              QStringLiteral("deleteDepartment"), 20);
    auto *arrow = IconFont::glyphLabel(Glyphs::keyboardArrowDown, Theme::greyDark, 24);
    row->addWidget(edit);
    row->addWidget(remove);
    row->addWidget(arrow);
    column->addWidget(header);

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("functionsArea"));
    // fillFunctions fetches this layout from the area and casts it, so it must be a QVBoxLayout
    // and be installed before the first fill below.
    new QVBoxLayout(body);
    body->setVisible(false);
    column->addWidget(body);
    m_bodies.insert(card, body);
    // Filled while still closed, so a tap on the header has nothing to do but show or hide the
    // area.
    fillFunctions(body, id);

    connect(header, &TapRow::tapped, card, [body] { body->setVisible(!body->isVisible()); });
    connect(edit, &QToolButton::clicked, this, [this, id, nome] {
        showEditDialog(QStringLiteral("Editar Departamento"), nome,
                       [this, id](const QString &typed) { m_controller->save(Kind::Departamento, id, typed); }, false);
    });
    connect(remove, &QToolButton::clicked, this, [this, id, nome] {
        showDeleteConfirmation(QStringLiteral("Excluir Departamento?"),
                               QStringLiteral("Tem certeza que deseja excluir o departamento ") + quoted(nome) +
                                   QStringLiteral("? Esta ação não pode ser desfeita."),
                               [this, id] { m_controller->remove(Kind::Departamento, id); });
    });
    return card;
}

// Rebuilds a functions area from the controller's present state: a ring, an error text, or the
// rows followed by the add row. It empties the area first, so repeated calls do not pile up rows.
// A null area, as m_bodies gives for an unknown tile, is ignored.
void DepartmentManagementScreen::fillFunctions(QWidget *area, int departamentoId)
{
    if (!area)
        return;
    using State = DepartmentCatalogueController::State;
    // The cast is unchecked and relies on the layout that tile installs.
    auto *layout = static_cast<QVBoxLayout *>(area->layout());
    clearLayout(layout);
    const DepartmentCatalogueController::Funcoes funcoes = m_controller->funcoes(departamentoId);
    if (funcoes.state == State::Loading) {
        // The layout outlives its contents and keeps its margins, so each outcome sets its own.
        // Without that, rows that replace the ring would keep the ring's 8 at the sides instead of
        // 16.
        layout->setContentsMargins(8, 8, 8, 8);
        layout->addWidget(new ProgressRing(Theme::brandRed, 28, 3), 0, Qt::AlignCenter);
        return;
    }
    if (funcoes.state == State::Failed) {
        layout->setContentsMargins(16, 8, 16, 8);
        auto *text = Theme::label(QStringLiteral("Erro: ") + funcoes.error, 14, QFont::Normal, Theme::textPrimary);
        text->setObjectName(QStringLiteral("functionsError"));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        layout->addWidget(text);
        return;
    }
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(0);
    // Any state other than Loading and Failed comes here. With no entries the loop adds nothing
    // and the area shows just the add row.
    for (const CatalogueEntry &funcao : funcoes.entries) {
        const int id = CatalogueEntries::id(funcao);
        const QString nome = CatalogueEntries::nome(funcao);
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("functionRow"));
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        auto *name = Theme::label(nome, 15, QFont::Normal, Theme::textPrimary);
        name->setObjectName(QStringLiteral("functionName"));
        name->setTextFormat(Qt::PlainText);
        rowLayout->addWidget(name, 1);
        auto *edit =
            iconButton(Glyphs::edit, Theme::greyDark, QStringLiteral("Editar"), QStringLiteral("editFunction"), 20);
        auto *remove = iconButton(Glyphs::deleteIcon, Theme::red700, QStringLiteral("Excluir"),
                                  QStringLiteral("deleteFunction"), 20);
        rowLayout->addWidget(edit);
        rowLayout->addWidget(remove);
        // A rename passes the function's own id and no department; the department is handed over
        // only when a function is created.
        connect(edit, &QToolButton::clicked, this, [this, id, nome] {
            showEditDialog(QStringLiteral("Editar Função"), nome,
                           [this, id](const QString &typed) { m_controller->save(Kind::Funcao, id, typed); }, false);
        });
        connect(remove, &QToolButton::clicked, this, [this, id, nome] {
            showDeleteConfirmation(QStringLiteral("Excluir Função?"),
                                   QStringLiteral("Tem certeza que deseja excluir a função ") + quoted(nome) +
                                       QLatin1Char('?'),
                                   [this, id] { m_controller->remove(Kind::Funcao, id); });
        });
        layout->addWidget(row);
    }
    // Added after the loop and so sits below the last function. The returns above leave it out
    // while the functions are loading or have failed.
    auto *add = new TapRow;
    add->setObjectName(QStringLiteral("addFunction"));
    auto *addLayout = Layouts::row(add, {0, 8, 0, 8}, 8);
    auto *plus = IconFont::glyphLabel(Glyphs::add, Theme::brandRed, 20);
    addLayout->addWidget(plus);
    addLayout->addWidget(Theme::label(QStringLiteral("Adicionar Nova Função"), 15, QFont::Medium, Theme::brandRed), 1);
    // The new function has no id yet, so the call carries the department it is to belong to as a
    // fourth argument.
    connect(add, &TapRow::tapped, this, [this, departamentoId] {
        showEditDialog(QStringLiteral("Nova Função"), std::nullopt, [this, departamentoId](const QString &nome) {
            m_controller->save(Kind::Funcao, std::nullopt, nome, departamentoId);
        }, true);
    });
    layout->addWidget(add);
}

void DepartmentManagementScreen::showEditDialog(const QString &title, const std::optional<QString> &initialValue,
                                                std::function<void(const QString &)> save, bool creates)
{
    // Without an initial value the field starts empty. nameError does the checking, and the dialog
    // calls save only with a text that passed it.
    const NameDialog d = nameDialog(title, QStringLiteral("Nome"), &DepartmentCatalogueController::nameError,
                                    initialValue.value_or(QString()), std::move(save));
    d.field->setObjectName(QStringLiteral("nameField"));
    d.dialog->setObjectName(QStringLiteral("nameDialog"));
    // A new entry is sent once: "Salvar" waits while it is on its way.
    if (creates) {
        // creatingChanged reports later changes only, so the present state is read once here. If
        // an earlier creation is still running when a new dialog opens, "Salvar" starts out
        // disabled and is released by the signal.
        d.save->setEnabled(!m_controller->isCreating());
        connect(m_controller, &DepartmentCatalogueController::creatingChanged, d.save,
                [save = d.save](bool creating) { save->setEnabled(!creating); });
    }
    // "Salvar" does not close the dialog itself. It stays open with the typed name until the
    // controller reports saved.
    connect(m_controller, &DepartmentCatalogueController::saved, d.dialog, &QDialog::accept);
    // The result code is ignored, as the work is done through the controller's signals and not
    // after closing.
    DialogRunner::open(d.dialog, this, [](int) {}, true);
}

void DepartmentManagementScreen::showDeleteConfirmation(const QString &title, const QString &message,
                                                        std::function<void()> remove)
{
    QPushButton *cancel = AppAlertDialog::textButton(QStringLiteral("Cancelar"));
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *confirm = new QPushButton(QStringLiteral("Excluir"));
    confirm->setObjectName(QStringLiteral("confirm"));
    // Keeps Enter from picking the deletion as the dialog's automatic default button.
    confirm->setAutoDefault(false);
    confirm->setCursor(Qt::PointingHandCursor);
    confirm->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }").arg(Theme::red700.name()));
    auto *dialog = new AppAlertDialog(title, message, nullptr, {cancel, confirm}, this);
    dialog->setObjectName(QStringLiteral("deleteDialog"));
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Starts the deletion and leaves the question open; the deletionEnded connection below closes
    // it.
    connect(confirm, &QPushButton::clicked, dialog, [remove] { remove(); });
    // Closed once the deletion ended, whatever its outcome.
    connect(m_controller, &DepartmentCatalogueController::deletionEnded, dialog, &QDialog::accept);
    DialogRunner::open(dialog, this, [](int) {}, true);
}
