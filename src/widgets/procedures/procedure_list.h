#pragma once

#include "controllers/procedures/procedimentos_controller.h"
#include "models/procedures/procedimentos.h"

#include <QAbstractListModel>
#include <QHash>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>

class QComboBox;
class QPushButton;
class QToolButton;

// The procedures tab's entries, drawn by a view rather than built as
// widgets, so a category of hundreds of procedures shows and filters at
// once. Only the expanded entry's detail items are a real widget, placed by
// the view below that entry's painted part.
namespace ProcedureList {

// The places of an entry that answer a click.
enum class Part { None, Edit, Delete, Origin, Toggle };

struct Entry {
    Procedimento procedimento;
    ProcedurePrices prices;
    bool expanded = false;
};

class Model : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setEntries(QList<Entry> entries);
    const QList<Entry> &entries() const { return m_entries; }
    const Entry &entryAt(int row) const { return m_entries.at(row); }
    // The row of a procedure; -1 when it is not listed.
    int rowOf(int procedimentoId) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<Entry> m_entries;
};

// Where the pieces of one entry lie, for an entry `width` wide whose top is
// at 0: the title row (title, edit and delete for editors of a collapsed
// entry), the description, the details in one column or two (two when wider
// than 450 px), "Ver Detalhes" / "Ver Menos" at the right, and the expanded
// entry's detail items below; then 16 px and a 1 px line, and 24 px before
// the next entry.
struct Geometry {
    QRect title;
    QRect edit;
    QRect remove;
    QRect description;
    QRect details;
    struct Item {
        QRect key;
        QRect value;   // the origin choice's drop-down for the origin
        bool origin = false;
    };
    QList<Item> items;
    QRect toggle;
    QRect expanded;
    int line = 0;     // the y of the bottom line
    int height = 0;   // with the gap after the entry
};

class Delegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // `canEdit`: whether the person may edit; `expandedHeight`: how tall
    // the expanded entry's detail items are at a width.
    Delegate(std::function<bool()> canEdit, std::function<int(int width)> expandedHeight, QWidget *prototypeParent);
    ~Delegate() override;

    // Kept per entry and width (the expanded entry's anew each time, as its
    // items change height), so laying out and fitting the list measures each
    // text once.
    Geometry geometry(const Entry &entry, int width, bool last) const;
    Part partAt(const Entry &entry, const QRect &cell, bool last, const QPoint &pos) const;
    QRect partRect(const Entry &entry, const QRect &cell, bool last, Part part) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Styles a drop-down of origins as the painted one looks.
    static void styleOriginField(QComboBox *field);

private:
    Geometry measure(const Entry &entry, int width, bool last) const;
    // Gives the prototype toggle the text and arrow of an entry (expanded
    // or not), and the size it then asks for.
    void showToggle(bool expanded) const;
    QSize toggleSize(bool expanded) const;

    std::function<bool()> m_canEdit;
    std::function<int(int)> m_expandedHeight;
    mutable QHash<size_t, Geometry> m_measured;
    // Hidden widgets rendered in place of the real ones, so the painted
    // buttons and drop-down look as the widgets would.
    QPointer<QToolButton> m_editButton;
    QPointer<QToolButton> m_deleteButton;
    QPointer<QPushButton> m_toggle;
    QPointer<QComboBox> m_origin;
};

// The entries, as tall as their contents (it never scrolls: the section's
// page does), with the expanded entry's detail items placed under it.
class View : public QListView {
    Q_OBJECT
public:
    View(Model *model, Delegate *delegate, QWidget *parent = nullptr);

    Model *entryModel() const { return m_model; }
    Delegate *entryDelegate() const { return m_delegate; }
    // The expanded entry's widget (none: nothing below any entry).
    void setExpandedWidget(QWidget *widget);
    QWidget *expandedWidget() const { return m_expanded; }
    // Where a part of a procedure's entry lies in the viewport (empty when
    // not shown).
    QRect partRect(int procedimentoId, Part part) const;
    // The height of all entries at the view's width.
    void refit();
    // Puts the expanded entry's widget under that entry (hides it when the
    // entry is not listed).
    void placeExpanded();

Q_SIGNALS:
    void partClicked(int procedimentoId, ProcedureList::Part part);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void updateGeometries() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Part partUnder(const QPoint &pos, int *procedimentoId) const;

    Model *m_model;
    Delegate *m_delegate;
    QPointer<QWidget> m_expanded;
    int m_lastHeight = -1;
};

} // namespace ProcedureList
