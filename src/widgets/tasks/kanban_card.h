#pragma once

#include "models/tasks/kanban_model.h"

#include <QAbstractListModel>
#include <QPixmap>
#include <QStyledItemDelegate>

// A task board card: the tasks of one column as a list model, and the
// delegate that paints each as a card and says where its parts lie
// (KanbanBoard::CardList shows them).
namespace KanbanBoard {

// The tasks one list shows, in its order.
class CardModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces the tasks; the same tasks again change nothing.
    void setTasks(const QList<KanbanTask> &tasks);
    const QList<KanbanTask> &tasks() const { return m_tasks; }
    const KanbanTask &taskAt(int row) const { return m_tasks.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<KanbanTask> m_tasks;
};

// The parts of a card a press can land on.
enum class CardPart { None, Body, Handle, Edit, Delete, Assignee };
// What the keyboard reaches on a card, in reading order.
inline constexpr CardPart keyedCardParts[] = {CardPart::Body, CardPart::Edit, CardPart::Delete, CardPart::Assignee};

// Paints a board card: a grey drag handle, the title in bold, a pencil
// ("Editar Tarefa") and a bin ("Excluir Tarefa"); the whole description; at
// the right the assignee chip ("Atribuir" on a grey circle, or the name's
// first letter on a brand-red circle and the name). A raised white card
// (elevation 2), drawn at half opacity while it is being dragged.
class CardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int dragImageWidth = 250;
    // Beside a card inside its row, and inside the card before its texts.
    static constexpr int cellMargin = 8;
    static constexpr int padding = 12;

    // Where a card is drawn: in its column (with the handle) or carried
    // under the pointer (the card alone, flat).
    enum class Place { InColumn, Carried };

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // The card inside its row, and the row's height for a card width.
    static QRect cardRect(const QRect &cell);
    static int cardHeight(const KanbanTask &task, int cardWidth, Place place = Place::InColumn);
    // Where each part of a card drawn in `card` lies.
    static QRect handleRect(const QRect &card);
    static QRect editRect(const QRect &card);
    static QRect deleteRect(const QRect &card);
    static QRect assigneeRect(const QRect &card, const KanbanTask &task);
    static CardPart partAt(const QRect &card, const KanbanTask &task, QPoint pos);
    // The card painted flat into `card`.
    static void paintCard(QPainter *painter, const QRect &card, const KanbanTask &task, Place place = Place::InColumn);
    // The picture carried under the pointer: the card alone, 250 wide.
    static QPixmap dragImage(const KanbanTask &task, qreal devicePixelRatio);

    // The task shown faded in its place while it travels.
    void setDraggedTask(const QString &id) { m_dragged = id; }

private:
    QString m_dragged;
};

} // namespace KanbanBoard
