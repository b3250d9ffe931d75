#pragma once

#include "models/tasks/kanban_model.h"

#include <QCoroTask>
#include <QWidget>

class KanbanController;
class LoadStateView;
class QToolButton;
class SectionState;

namespace KanbanBoard {
class Column;
}

// The shared task board, "Quadro Kanban": "A Fazer", "Em Andamento" and
// "Concluído" side by side, equal in width and 16 px apart. Cards move
// between columns by drag and drop, are edited, given to a colleague and
// deleted; the done ones are archived together. From the keyboard a card
// goes to another column by its menu ("Mover para …") or Ctrl+Left/Right,
// with the same request as a drop. The red bar's archive box
// opens "Tarefas Arquivadas", and the board loads again when it closes; the
// round "+" at the bottom right creates a task. Pushed without arguments.
class KanbanScreen : public QWidget {
    Q_OBJECT
public:
    explicit KanbanScreen(QWidget *parent = nullptr);

    KanbanController *controller() const { return m_board; }
    KanbanBoard::Column *column(KanbanStatus status) const;
    SectionState *state() const;
    QToolButton *archiveScreenButton() const { return m_openArchive; }
    QToolButton *addButton() const { return m_add; }

private:
    void redraw();
    // Moves the card as a drop on that column does; from the keyboard the
    // focus follows it.
    void moveTask(const QString &id, KanbanStatus status, bool byKeyboard);
    void showCreateTaskDialog();
    void showEditTaskDialog(const KanbanTask &task);
    void showAssignUserDialog(const KanbanTask &task);
    void confirmDelete(const KanbanTask &task);
    void confirmArchive();
    QCoro::Task<> navigateToArchivedScreen();

    KanbanController *m_board;
    QToolButton *m_openArchive = nullptr;
    LoadStateView *m_body = nullptr;
    QWidget *m_columns = nullptr;
    QList<KanbanBoard::Column *> m_columnList;
    QToolButton *m_add = nullptr;
};
