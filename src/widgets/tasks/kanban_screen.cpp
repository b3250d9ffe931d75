/*
 * Shows the task board and turns what is done on it into calls to the controller, which holds the
 * tasks. Columns and card lists send signals; a move goes straight to the controller, while
 * editing, assigning, deleting and archiving first pass through a dialog. The way back is the
 * controller's changed() signal, on which redraw() fills the columns again from its data. Handlers
 * therefore never edit the cards themselves, and they keep a task's id rather than the task while
 * a dialog is open.
 */
#include "widgets/tasks/kanban_screen.h"

#include "controllers/tasks/kanban_controller.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/floating_add_button.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/snack_bar.h"
#include "widgets/tasks/kanban_column.h"
#include "widgets/tasks/kanban_dialogs.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"
#include "widgets/common/glyph_label.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Enters the columns' bottom margin, 16 + 56 + 8 = 80 px; the button itself is not sized from it
// here.
constexpr int kAddSize = 56;

} // namespace

KanbanScreen::KanbanScreen(QWidget *parent) : QWidget(parent), m_board(new KanbanController(this))
{
    setObjectName(QStringLiteral("kanbanScreen"));
    // A plain child widget paints its palette's Window colour only with this on, so the flag and
    // the palette change below belong together.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::fieldFill);
    setPalette(palette);

    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);
    auto *bar = new AppBar(QStringLiteral("kanbanBar"), QStringLiteral("Quadro Kanban"), AppBar::brand());
    bar->addBackButton(this);
    m_openArchive = bar->addAction(Glyphs::archive, QStringLiteral("Ver Tarefas Arquivadas"));
    m_openArchive->setObjectName(QStringLiteral("openArchivedTasks"));
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    connect(m_openArchive, &QToolButton::clicked, this, [this] { navigateToArchivedScreen(); });
    layout->addWidget(bar);

    m_body = new LoadStateView(
        new SectionState(Theme::brandRed, {QStringLiteral("Erro ao carregar tarefas: "), Theme::textPrimary}));
    m_columns = new QWidget;
    m_columns->setObjectName(QStringLiteral("kanbanColumns"));
    auto *row = new QHBoxLayout(m_columns);
    // Room at the bottom for the round "+", so it never covers a column's end.
    row->setContentsMargins(16, 16, 16, 16 + kAddSize + 8);
    row->setSpacing(16);
    for (KanbanStatus status : KanbanController::columns) {
        auto *column = new KanbanBoard::Column(status, KanbanBoard::columnTitle(status));
        m_columnList.append(column);
        row->addWidget(column, 1);
        // The signal brings just the card's id; the target status comes from the column this
        // connection was made for.
        connect(column, &KanbanBoard::Column::taskDropped, this,
                [this, status](const QString &id) { moveTask(id, status, false); });
        connect(column, &KanbanBoard::Column::archiveRequested, this, &KanbanScreen::confirmArchive);
        KanbanBoard::CardList *list = column->list();
        connect(list, &KanbanBoard::CardList::editRequested, this, &KanbanScreen::showEditTaskDialog);
        connect(list, &KanbanBoard::CardList::deleteRequested, this, &KanbanScreen::confirmDelete);
        connect(list, &KanbanBoard::CardList::assignRequested, this, &KanbanScreen::showAssignUserDialog);
        connect(list, &KanbanBoard::CardList::moveRequested, this,
                [this](const KanbanTask &task, KanbanStatus to) { moveTask(task.id, to, true); });
    }
    m_body->addContent(m_columns);
    layout->addWidget(m_body, 1);

    // Made after the body and kept out of the layout, so it floats above the columns instead of
    // taking a row of its own.
    m_add = new FloatingAddButton(this, QStringLiteral("Nova Tarefa"));
    m_add->setObjectName(QStringLiteral("newTask"));
    connect(m_add, &QToolButton::clicked, this, &KanbanScreen::showCreateTaskDialog);

    connect(m_board, &KanbanController::changed, this, &KanbanScreen::redraw);
    connect(m_board, &KanbanController::feedback, this, [this](const Feedback &message) {
        // A failed user list is a Warning the board keeps quiet: the
        // assignment then offers "Desatribuir" alone.
        if (message.kind != Feedback::Warning)
            SnackBar::show(this, message);
    });
    // Draws the state before loading. The connections above must come before load(), or a signal
    // sent during that call would be lost.
    redraw();
    m_board->load();
}

KanbanBoard::Column *KanbanScreen::column(KanbanStatus status) const
{
    for (KanbanBoard::Column *column : m_columnList) {
        if (column->status() == status)
            return column;
    }
    return nullptr;
}

SectionState *KanbanScreen::state() const { return m_body->state(); }

void KanbanScreen::moveTask(const QString &id, KanbanStatus status, bool byKeyboard)
{
    m_board->dropTask(id, status);
    // Asks the controller again instead of taking the move for granted. If the task is gone or has
    // another status, nothing is focused or scrolled. A card dropped on its own column passes the
    // test and is merely brought into view.
    const std::optional<KanbanTask> moved = m_board->task(id);
    KanbanBoard::Column *target = column(status);
    if (!moved || moved->status != status || !target)
        return;
    // The card at the end of its new column is brought into view, and the
    // keyboard that moved it stays on it.
    if (byKeyboard)
        target->list()->focusTask(id);
    target->list()->revealTask(id);
}

void KanbanScreen::redraw()
{
    // While the load state is on show, the columns are left as they were.
    if (!m_body->showLoadState(m_board->state(), m_board->error()))
        return;
    for (KanbanBoard::Column *column : m_columnList) {
        column->setTasks(m_board->column(column->status()));
        column->setArchiveVisible(m_board->hasDoneTasks());
    }
    m_body->showContent();
}

void KanbanScreen::showCreateTaskDialog()
{
    auto *dialog = new KanbanTaskDialog(QStringLiteral("Nova Tarefa"), QString(), QString(), this);
    connect(dialog, &KanbanTaskDialog::submitted, m_board, &KanbanController::createTask);
    // No answer handler is needed: the texts arrive through submitted(), which a cancelled dialog
    // does not send.
    DialogRunner::open(dialog, this, {});
}

void KanbanScreen::showEditTaskDialog(const KanbanTask &task)
{
    auto *dialog = new KanbanTaskDialog(QStringLiteral("Editar Tarefa"), task.title, task.description, this);
    // A copy, because the task reference may no longer be valid when the dialog is answered.
    const QString id = task.id;
    connect(dialog, &KanbanTaskDialog::submitted, m_board,
            [board = m_board, id](const QString &title, const QString &description) {
                board->updateTask(id, title, description);
            });
    DialogRunner::open(dialog, this, {});
}

void KanbanScreen::showAssignUserDialog(const KanbanTask &task)
{
    // The dialog keeps its own copy of the users, so a list that arrives later does not change an
    // open one.
    auto *dialog = new AssignTaskDialog(m_board->users(), this);
    const QString id = task.id;
    connect(dialog, &AssignTaskDialog::chosen, m_board,
            [board = m_board, id](const std::optional<AssignableUser> &user) { board->assignTask(id, user); });
    DialogRunner::open(dialog, this, {});
}

void KanbanScreen::confirmDelete(const KanbanTask &task)
{
    auto *dialog = AppAlertDialog::confirmation(
        QStringLiteral("Confirmar Exclusão"),
        QStringLiteral("Tem certeza de que deseja excluir a tarefa \"%1\"?").arg(task.title),
        QStringLiteral("EXCLUIR"), Theme::failure, this, QStringLiteral("CANCELAR"));
    const QString id = task.id;
    // Unlike the forms, a confirmation reports through its result code; any answer but Accepted
    // leaves the task alone.
    DialogRunner::open(dialog, this, [this, id](int answer) {
        if (answer == QDialog::Accepted)
            m_board->deleteTask(id);
    });
}

void KanbanScreen::confirmArchive()
{
    auto *dialog = AppAlertDialog::confirmation(
        QStringLiteral("Arquivar Tarefas Concluídas"),
        QStringLiteral("Tem certeza de que deseja arquivar todas as tarefas na coluna \"Concluído\"?"),
        QStringLiteral("ARQUIVAR"), Theme::brandRed, this, QStringLiteral("CANCELAR"));
    DialogRunner::open(dialog, this, [this](int answer) {
        if (answer == QDialog::Accepted)
            m_board->archiveCompletedTasks();
    });
}

QCoro::Task<> KanbanScreen::navigateToArchivedScreen()
{
    // The screen may be destroyed while the coroutine waits for the archive to close. The pointer
    // then turns null, so after the wait no member may be touched before the isMounted() check.
    QPointer<KanbanScreen> self(this);
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    auto archive = navigator->pushNamedForResult(Routes::archivedTasks);
    co_await std::move(archive);
    if (!Navigator::isMounted(self))
        co_return;
    // Tasks brought back from the archive show again.
    m_board->reloadTasks();
}
