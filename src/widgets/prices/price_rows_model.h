#pragma once

#include "models/procedures/procedimentos.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPointer>
#include <QStyledItemDelegate>

#include <optional>

class TabelaPrecosDescontoController;

// The price table's cells: the first row is the filter row (its fields are
// index widgets of the view), the rows after it the controller's shown rows,
// in order. Column 0 holds the selection boxes.
namespace PriceRows {

enum Column { Check = 0, Codigo, Nome, Origem, Plano, Pix, Cartao, Acoes, Pagamento, Vigencia, ColumnCount };

inline constexpr int filterRow = 0;
inline constexpr int headingHeight = 56;
inline constexpr int rowHeight = 48;

// The parts of a row the keyboard reaches (PaintedParts): its box, then its
// actions (firstActionPart + Delegate::Action).
inline constexpr int rowBoxPart = 0;
inline constexpr int firstActionPart = 1;

// The row under the pointer as the backend sent it (a `ProcedimentoDesconto`).
inline constexpr int RowRole = Qt::UserRole + 1;

class Model : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit Model(TabelaPrecosDescontoController *controller, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The shown row a model row stands for, or nullptr for the filter row.
    const ProcedimentoDesconto *rowAt(int modelRow) const;
    // The shown rows changed: rows are added or taken at the end and the rest
    // is announced as changed, so the filter row and its fields stay.
    void refresh();
    // The selection changed: the boxes and row colours are drawn again.
    void selectionRefreshed();

    static QString headingText(int column);
    // The texts of a row's cells as the table writes them.
    static QString cellText(const ProcedimentoDesconto &row, int column);
    static QString tooltip(const ProcedimentoDesconto &row);

private:
    QPointer<TabelaPrecosDescontoController> m_controller;
    int m_rows = 0;   // shown rows the view knows of
};

// Draws a cell with the line under its row, and in the "Ações" column the
// three buttons ("Editar", "Excluir", "Histórico"), which it also presses
// and explains in tooltips.
class Delegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Action { Edit, Delete, History };
    static constexpr int buttonSize = 40;

    explicit Delegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Where the button of `action` stands in an "Ações" cell.
    static QRect buttonRect(const QRect &cell, Action action);
    // Where the box of a row's selection cell stands.
    static QRect boxRect(const QRect &cell);
    // Whether `pos` falls on one of the buttons of the "Ações" cell `cell`.
    static bool onButton(const QRect &cell, const QPoint &pos) { return actionAt(cell, pos).has_value(); }

Q_SIGNALS:
    void actionPressed(int modelRow, PriceRows::Delegate::Action action);

private:
    static std::optional<Action> actionAt(const QRect &cell, const QPoint &pos);
};

// The heading row: light grey, headings in 14 px medium weight, the sort
// arrow, and a check box over the selection column (ticked while every shown
// row is selected).
class Header : public QHeaderView {
    Q_OBJECT
public:
    explicit Header(QWidget *parent = nullptr);
    void setAllChecked(bool checked);
    bool allChecked() const { return m_allChecked; }
    // The heading the keyboard is on (a logical index).
    int keySection() const { return logicalIndex(m_keySection); }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    // From the keyboard the headings are one stop: the arrows go from
    // heading to heading, Enter or space presses one as a click does.
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void paintKeyMark(QPainter *painter, const QRect &rect, int logicalIndex) const;

    bool m_allChecked = false;
    int m_keySection = 0;   // a visual index
};

} // namespace PriceRows
