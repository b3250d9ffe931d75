#pragma once

#include "widgets/tasks/kanban_card.h"

#include <QFrame>
#include <QListView>
#include <QPixmap>
#include <QPointer>

class PaintedParts;
class QLabel;
class QMenu;
class QToolButton;

// The task board's columns. The cards are painted by a delegate over a
// model, one list view per column, so a board of a thousand tasks builds and
// redraws at once.
namespace KanbanBoard {

// One column's cards. A press and move on a card (its handle is the grip)
// drags it with its payload (KanbanController::encodeDrag); a click on the
// pencil, the bin or the chip asks for that action.
//
// From the keyboard the list is one Tab stop (PaintedParts): the arrows go
// from card to card and from a card to its pencil, bin and chip, Enter and
// space press them; on the card itself they open "Mover para …" with the
// other columns, as do the menu key and Shift+F10 anywhere on it;
// Ctrl+Left and Ctrl+Right move it to the column beside.
class CardList : public QListView {
    Q_OBJECT
public:
    explicit CardList(QWidget *parent = nullptr);

    CardModel *cards() const { return m_model; }
    CardDelegate *cardDelegate() const { return m_delegate; }
    // The card of the task in viewport coordinates (empty when not shown).
    QRect cardRectOf(const QString &id) const;
    // The width of a card's row: the viewport's.
    int cardWidth() const;
    // Where a part of the card in `row` lies, in viewport coordinates.
    QRect partRect(int row, CardPart part) const;
    // Scrolls the list to the task's card, once the list has laid it out.
    void revealTask(const QString &id);
    // Gives the keyboard to the task's card (the card itself, not a part).
    void focusTask(const QString &id);
    // The menu of a card: "Mover para <coluna>" for each other column.
    QMenu *openMoveMenu(int row, QPoint globalPos);

Q_SIGNALS:
    void editRequested(const KanbanTask &task);
    void deleteRequested(const KanbanTask &task);
    void assignRequested(const KanbanTask &task);
    // The card asked by the keyboard to go to another column.
    void moveRequested(const KanbanTask &task, KanbanStatus status);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void updateGeometries() override;

private:
    std::optional<std::pair<KanbanTask, QRect>> cardAt(QPoint pos) const;
    void startDrag(const KanbanTask &task, QPoint hotSpot);
    void press(int row, CardPart part);
    // The row whose card holds the keyboard, or -1.
    int keyedRow() const;
    void tryReveal();

    CardModel *m_model;
    CardDelegate *m_delegate;
    PaintedParts *m_keys;
    QPoint m_pressPos;
    QString m_pressedId;
    CardPart m_pressedPart = CardPart::None;
    QString m_reveal;   // the task to scroll to once laid out
};

// A column of the board: a light grey panel (corners 8) with the title
// (18, bold), in "Concluído" an archive button while it holds a card, a
// divider, and the cards. It takes a dropped card of another status only,
// and shows a 2 px brand-red border while such a card is held over it.
class Column : public QFrame {
    Q_OBJECT
public:
    Column(KanbanStatus status, const QString &title, QWidget *parent = nullptr);

    KanbanStatus status() const { return m_status; }
    CardList *list() const { return m_list; }
    // Shown only in "Concluído" (the caller decides when).
    QToolButton *archiveButton() const { return m_archive; }
    bool isDropHighlighted() const { return m_highlight; }

    void setTasks(const QList<KanbanTask> &tasks);
    void setArchiveVisible(bool visible);

Q_SIGNALS:
    void taskDropped(const QString &id);
    void archiveRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool accepts(const QMimeData *mime) const;
    void setHighlight(bool on);

    KanbanStatus m_status;
    CardList *m_list;
    QToolButton *m_archive = nullptr;
    bool m_highlight = false;
};

// The title of a status's column: "A Fazer", "Em Andamento", "Concluído".
QString columnTitle(KanbanStatus status);

} // namespace KanbanBoard
