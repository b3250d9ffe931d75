#pragma once

#include <QListView>
#include <QWidget>

class ArchivedTasksController;
class LoadStateView;
class SectionState;

namespace KanbanBoard {
class CardModel;
}

// "Tarefas Arquivadas": each archived task with its title in bold, its
// description, and "DESARQUIVAR", which sends it back to the board at once
// (no question, the button stays active). Pushed without arguments; the
// board loads again when it closes.
class ArchivedTasksScreen : public QWidget {
    Q_OBJECT
public:
    explicit ArchivedTasksScreen(QWidget *parent = nullptr);

    ArchivedTasksController *controller() const { return m_archive; }
    SectionState *state() const;
    QListView *list() const { return m_list; }
    // Where the "DESARQUIVAR" of a row lies, in the list's viewport.
    QRect unarchiveButtonRect(int row) const;

private:
    void redraw();

    ArchivedTasksController *m_archive;
    LoadStateView *m_body;
    QListView *m_list;
    KanbanBoard::CardModel *m_model;
};
