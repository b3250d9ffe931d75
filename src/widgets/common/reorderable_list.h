#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// A vertical list of row widgets that the user reorders by dragging a
// handle. Any widget inside a row can be its handle: make it a
// ReorderHandle (or put one in the row). While a row is dragged it follows
// the pointer and the other rows make room where it would land; on release
// the row takes that place and rowMoved(from, to) tells the host.
//
//     auto *list = new ReorderableList;
//     for (const InfoItem &item : items)
//         list->addRow(new InfoItemWidget(item, true), idOf(item));   // the card brings its handle
//     connect(list, &ReorderableList::rowMoved, this, [this](int from, int to) { ... });
//
// The keyboard moves a row too (KeyboardMove): Ctrl+Up and Ctrl+Down while
// the focus is in it, and "Mover para cima" / "Mover para baixo" in its
// "Editar" / "Excluir" menu, each one place, with the drop's signals; the
// first row goes no higher and the last no lower. A row added with a key
// keeps the focus when the host draws the list anew after the move.
//
// The list owns its rows. Rows are laid out top to bottom with `spacing`
// between them, each as wide as the list and as high as it asks for (height
// for width); a row that changes its height moves the rows below it.
class ReorderableList : public QWidget {
    Q_OBJECT
public:
    explicit ReorderableList(QWidget *parent = nullptr);

    // `key` names the row among the host's rows (an item's id).
    void addRow(QWidget *row, const QString &key = {});
    // Deletes every row (a focus in one stays on the list).
    void clear();
    int count() const { return int(m_rows.size()); }
    QWidget *row(int index) const { return m_rows.value(index); }
    QList<QWidget *> rows() const;
    int indexOf(const QWidget *row) const;

    void setSpacing(int spacing);
    int spacing() const { return m_spacing; }

    // Moves a row as a finished drag would (rowMoved is emitted when the
    // place changes).
    void moveRow(int from, int to);

    // The drag, driven by a handle: the row that holds `handle` is lifted at
    // the pointer's global position, follows it, and lands on release.
    bool beginDrag(QWidget *handle, QPointF globalPos);
    void dragTo(QPointF globalPos);
    void endDrag();
    bool isDragging() const { return m_dragged != nullptr; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    // A row was dropped at another place; `to` is its new index.
    void rowMoved(int from, int to);
    // The same drop with the place counted among the rows as they stood
    // before the row was taken out: moving down it is one more than `to`
    // (dropped below the last row of three: 3).
    void rowDropped(int from, int dropPosition);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int rowHeight(QWidget *row, int width) const;
    // The index the dragged row would land on for its current position.
    int dropIndex() const;
    void relayout();

    QList<QPointer<QWidget>> m_rows;
    int m_spacing = 0;
    QWidget *m_dragged = nullptr;
    qreal m_grabOffset = 0;    // pointer's distance from the dragged row's top
    qreal m_dragTop = 0;       // the dragged row's top while it follows the pointer
};

// A handle that drags its row inside the enclosing ReorderableList. Shows
// what it is given (an icon) with an open-hand pointer.
class ReorderHandle : public QWidget {
    Q_OBJECT
public:
    explicit ReorderHandle(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ReorderableList *list() const;

    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressPos;
};
