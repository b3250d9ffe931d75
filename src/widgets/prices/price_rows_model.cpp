/*
 * Supplies, draws and takes the input of the price table: its cells, the three buttons in each row
 * and the headings. Model row 0 is the filter row, so model row n stands for entry n - 1 of the
 * controller's shown rows; the model reads them live and keeps only the count it has announced to
 * the view. After the shown rows or the selection change, refresh() or selectionRefreshed() must
 * be called for the view to follow. The delegate turns clicks on painted buttons into
 * actionPressed, and the header turns keys into the sectionClicked signal that a mouse click
 * gives.
 */
#include "widgets/prices/price_rows_model.h"

#include "controllers/prices/tabela_precos_desconto_controller.h"
#include "platform/glyphs.h"
#include "utils/currency.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/behaviour/painted_parts.h"
#include "widgets/theme/theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QToolTip>

namespace PriceRows {

namespace {

// The last number is the alpha: 20 of 255 is about 8 percent, so the row's text stays readable on
// it.
const QColor kSelectedRow(0xE3, 0x06, 0x13, 20);   // the brand red, faint
const QColor kHeading(0xF5, 0xF5, 0xF5);
const QColor kLine(0xE0, 0xE0, 0xE0);
// How far the keyboard's mark of a check box lies round the box.
constexpr int kBoxMark = 5;

struct ActionLook {
    Delegate::Action action;
    IconFont::Glyph glyph;
    QColor color;
    const char *tooltip;
};

// Painting, clicks and tooltips all go through this table. A button's place comes from its enum
// value, not from its position here, so reordering the entries moves nothing. The tooltips are
// read as UTF-8.
const ActionLook kActions[] = {
    {Delegate::Action::Edit, Glyphs::edit, Theme::blue700, "Editar"},
    {Delegate::Action::Delete, Glyphs::deleteIcon, Theme::red700, "Excluir"},
    {Delegate::Action::History, Glyphs::history, Theme::greyDark, "Histórico"},
};

} // namespace

// ------------------------------------------------------------------ model

Model::Model(TabelaPrecosDescontoController *controller, QObject *parent)
    : QAbstractTableModel(parent), m_controller(controller)
{
    m_rows = controller ? int(controller->shown().size()) : 0;
}

// The table is flat, so a valid parent has no children. The extra row is the filter row: 5 shown
// rows give 6, and an empty list still gives 1.
int Model::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows + 1; }

int Model::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

// Checked against both the announced count and the controller's present one, which may differ
// until refresh() runs: with 5 rows announced and 3 left, row 4 gives nullptr instead of reading
// past the end. The pointer leads into the controller's list, so use it at once and do not keep it
// across a change.
const ProcedimentoDesconto *Model::rowAt(int modelRow) const
{
    if (!m_controller || modelRow <= filterRow || modelRow > m_rows || modelRow > m_controller->shown().size())
        return nullptr;
    return &m_controller->shown().at(modelRow - 1);
}

QString Model::headingText(int column)
{
    switch (column) {
    case Codigo:
        return QStringLiteral("Código");
    case Nome:
        return QStringLiteral("Procedimento");
    case Origem:
        return QStringLiteral("Origem");
    case Plano:
        return QStringLiteral("Plano");
    case Pix:
        return QStringLiteral("Preço Pix");
    case Cartao:
        return QStringLiteral("Preço Cartão");
    case Acoes:
        return QStringLiteral("Ações");
    case Pagamento:
        return QStringLiteral("Pagamento");
    case Vigencia:
        return QStringLiteral("Vigência");
    default:
        return {};
    }
}

// The selection and action columns have no text of their own and fall to the default.
QString Model::cellText(const ProcedimentoDesconto &row, int column)
{
    switch (column) {
    case Codigo:
        return row.codigo;
    case Nome:
        return row.procedimentoNome;
    case Origem:
        return row.origemTabela;
    case Plano:
        return row.plano;
    case Pix:
        return Currency::format(row.precoAvistaPix);
    case Cartao:
        return Currency::format(row.precoCartao);
    case Pagamento:
        return row.condicoesPagamento;
    case Vigencia:
        // The date as held (an HTTP date stays in UTC).
        return row.dataVigencia ? row.dataVigencia->date().toString(QStringLiteral("dd/MM/yyyy"))
                                : QStringLiteral("N/A");
    default:
        return {};
    }
}

// The three values go into one arg() call, which replaces all places in a single pass. Chained
// calls would also replace a "%1" that happens to stand in the payment text.
QString Model::tooltip(const ProcedimentoDesconto &row)
{
    return QStringLiteral("Pix: %1\nCartão: %2\nPagamento: %3")
        .arg(Currency::format(row.precoAvistaPix), Currency::format(row.precoCartao), row.condicoesPagamento);
}

QVariant Model::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int column = index.column();
    const ProcedimentoDesconto *row = rowAt(index.row());
    if (!row) {
        // Without a check state no box would be drawn in the filter row. flags() leaves it
        // disabled, which makes the delegate paint it faded.
        if (index.row() == filterRow && column == Check && role == Qt::CheckStateRole)
            return Qt::Unchecked;
        return {};
    }
    // A row without an id cannot be selected. The controller needs no null test here, because
    // rowAt() returns nullptr when it is gone.
    const bool selected = row->id && m_controller->isSelected(*row->id);
    switch (role) {
    case Qt::DisplayRole:
        return column == Check || column == Acoes ? QVariant() : QVariant(cellText(*row, column));
    case Qt::CheckStateRole:
        return column == Check ? QVariant(selected ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::TextAlignmentRole:
        return column == Pix || column == Cartao ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                 : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        return column == Nome ? QVariant(Theme::plainToolTip(tooltip(*row))) : QVariant();
    case Qt::BackgroundRole:
        // Given for every column, so the tint runs across the whole row.
        return selected ? QVariant(kSelectedRow) : QVariant();
    case Qt::ForegroundRole:
        return QVariant(Theme::textPrimary);
    default:
        return {};
    }
}

QVariant Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return headingText(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Neither selectable nor user-checkable: the selection is the controller's, and the base delegate
// does not toggle a box that lacks the user-checkable flag.
Qt::ItemFlags Model::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const ProcedimentoDesconto *row = rowAt(index.row());
    // The filter row's box, and the box of a row without id, cannot be ticked.
    if (index.column() == Check && (!row || !row->id))
        return Qt::ItemNeverHasChildren;
    return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

// Only the difference in count is announced as rows coming or going. From 3 to 5 shown rows, model
// rows 4 and 5 are inserted; from 5 to 3 the same two are removed. m_rows changes between the
// begin and end calls because rowCount() is built on it.
void Model::refresh()
{
    const int shown = m_controller ? int(m_controller->shown().size()) : 0;
    if (shown > m_rows) {
        beginInsertRows({}, m_rows + 1, shown);
        m_rows = shown;
        endInsertRows();
    } else if (shown < m_rows) {
        beginRemoveRows({}, shown + 1, m_rows);
        m_rows = shown;
        endRemoveRows();
    }
    // Any remaining row may now stand for another entry, so all of them are announced. With no
    // rows there is no model row 1 to start the range from.
    if (m_rows > 0)
        Q_EMIT dataChanged(index(1, 0), index(m_rows, ColumnCount - 1));
}

void Model::selectionRefreshed()
{
    if (m_rows > 0)
        Q_EMIT dataChanged(index(1, 0), index(m_rows, ColumnCount - 1),
                           {Qt::CheckStateRole, Qt::BackgroundRole});
}

// --------------------------------------------------------------- delegate

Delegate::Delegate(QObject *parent) : QStyledItemDelegate(parent) {}

// The buttons stand side by side without gaps, 8 px in from the cell's left. In a cell starting at
// x = 100, History (2) begins at 100 + 8 + 80 = 188. The + 1 makes up for QRect::center() rounding
// down: in a 48 px row at y = 0 the centre is 23, so the button starts at 4 and leaves 4 px above
// and below.
QRect Delegate::buttonRect(const QRect &cell, Action action)
{
    const int left = cell.left() + 8 + int(action) * buttonSize;
    return QRect(left, cell.center().y() - buttonSize / 2 + 1, buttonSize, buttonSize);
}

QRect Delegate::boxRect(const QRect &cell) { return cell.adjusted(8, 6, -8, -6); }

std::optional<Delegate::Action> Delegate::actionAt(const QRect &cell, const QPoint &pos)
{
    for (const ActionLook &look : kActions)
        if (buttonRect(cell, look.action).contains(pos))
            return look.action;
    return std::nullopt;
}

// Action cells are painted entirely here, without the base class; all others, the filter row's
// action cell included, go through the base with additions before and after.
void Delegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool actions = index.column() == Acoes && index.row() != filterRow;
    if (actions) {
        // The base class would fill the background; as it is bypassed here, a selected row's tint
        // would otherwise stop at this column.
        const QVariant background = index.data(Qt::BackgroundRole);
        if (background.canConvert<QColor>())
            painter->fillRect(option.rect, background.value<QColor>());
        for (const ActionLook &look : kActions) {
            const QRect button = buttonRect(option.rect, look.action);
            const QPixmap icon = IconFont::pixmap(look.glyph, look.color, 22);
            // The size in logical pixels, since on a high-density screen the pixmap holds more
            // pixels than it should cover.
            const QSize size = icon.deviceIndependentSize().toSize();
            painter->drawPixmap(QRect(button.center() - QPoint(size.width() / 2, size.height() / 2) + QPoint(1, 1),
                                      size),
                                icon);
            // The keyboard's mark (the row's parts: its box, then the actions).
            if (PaintedParts::isMarked(option.widget, index.row(), firstActionPart + int(look.action))) {
                painter->save();
                painter->setRenderHint(QPainter::Antialiasing);
                FocusMark::paintInside(*painter, QRectF(button), buttonSize / 2.0);
                painter->restore();
            }
        }
    } else {
        QStyleOptionViewItem plain(option);
        // Keeps the style from drawing its own focus frame beside the keyboard's mark painted
        // below.
        plain.state &= ~QStyle::State_HasFocus;
        // A box that cannot be ticked (the filter row's, a row without id)
        // is drawn faded, as a disabled control.
        const bool faded = index.column() == Check && !(index.flags() & Qt::ItemIsEnabled);
        if (faded) {
            painter->save();
            painter->setOpacity(0.38);
        }
        QStyledItemDelegate::paint(painter, plain, index);
        if (faded)
            painter->restore();
        if (index.column() == Check && PaintedParts::isMarked(option.widget, index.row(), rowBoxPart)) {
            // Round the box itself, where the style draws it in the cell.
            QStyleOptionViewItem box(option);
            // Fills in the check box and its state from the index; without it the style would not
            // reserve room for an indicator and could not tell where it lies.
            initStyleOption(&box, index);
            const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
            const QRect tick = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &box, option.widget);
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            FocusMark::paintInside(*painter, QRectF(tick.adjusted(-kBoxMark, -kBoxMark, kBoxMark, kBoxMark)), 6);
            painter->restore();
        }
    }
    // Drawn last, so that the background does not cover it.
    painter->save();
    painter->setPen(kLine);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

// Press, double click and release on a button are all consumed, but only the release of the left
// button emits. Clicks beside the buttons, and those in other columns, take the base class's way.
bool Delegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                           const QModelIndex &index)
{
    if (index.column() == Acoes && index.row() != filterRow
        && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::MouseButtonDblClick)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (const std::optional<Action> action = actionAt(option.rect, mouse->position().toPoint())) {
            // The button takes the press: the row's own tap does not follow.
            if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
                Q_EMIT actionPressed(index.row(), *action);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// In an action cell the event is handled even when no button is hit: an open tooltip is hidden and
// the base class shows none. The rectangle given to showText() makes the tip vanish once the
// pointer leaves that button.
bool Delegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                         const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip && index.column() == Acoes && index.row() != filterRow) {
        for (const ActionLook &look : kActions) {
            if (buttonRect(option.rect, look.action).contains(event->pos())) {
                QToolTip::showText(event->globalPos(), QString::fromUtf8(look.tooltip), view->viewport(),
                                   buttonRect(option.rect, look.action));
                return true;
            }
        }
        QToolTip::hideText();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// ----------------------------------------------------------------- header

Header::Header(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSortIndicatorShown(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFixedHeight(headingHeight);
    setCursor(Qt::PointingHandCursor);
    // A header takes no focus by default, and without it keyPressEvent() would get no keys.
    setFocusPolicy(Qt::StrongFocus);
    FocusMark::setPaintedByControl(this);
}

// The column the keyboard was on may have been hidden since the last visit; the mark then goes
// back to the first place.
void Header::focusInEvent(QFocusEvent *event)
{
    QHeaderView::focusInEvent(event);
    if (isSectionHidden(logicalIndex(m_keySection)))
        m_keySection = 0;
    viewport()->update();
}

// Key combinations are left to the base class. The keypad flag is let through because the keypad's
// Enter carries it.
void Header::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QHeaderView::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = event->key() == Qt::Key_Right ? 1 : -1;
        // Walks in visual order and skips hidden columns: from place 2 with place 3 hidden, Right
        // lands on 4. If no visible heading follows, the mark stays where it is, without wrapping
        // round.
        for (int at = m_keySection + step; at >= 0 && at < count(); at += step) {
            if (!isSectionHidden(logicalIndex(at))) {
                m_keySection = at;
                viewport()->update();
                break;
            }
        }
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A key held down counts as one press. m_keySection is a visual index while the signal
        // carries a logical one, hence the conversion.
        if (!event->isAutoRepeat())
            Q_EMIT sectionClicked(logicalIndex(m_keySection));
        return;
    default:
        QHeaderView::keyPressEvent(event);
    }
}

void Header::setAllChecked(bool checked)
{
    if (checked == m_allChecked)
        return;
    m_allChecked = checked;
    viewport()->update();
}

// Paints the whole section without the base class, so the sort arrow and the keyboard's mark have
// to be drawn here too. The selection column gets a centred box instead of text and returns early.
void Header::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, kHeading);
    painter->setPen(kLine);
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    if (logicalIndex == Check) {
        QStyleOptionButton box;
        box.initFrom(this);
        // Replaces the state taken from the header by initFrom(), so focus or hover on the header
        // does not change the look of the box.
        box.state = QStyle::State_Enabled | (m_allChecked ? QStyle::State_On : QStyle::State_Off);
        const int size = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
        box.rect = QRect(rect.left() + (rect.width() - size) / 2, rect.center().y() - size / 2 + 1, size, size);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, this);
        // Round the box itself, as in the rows.
        if (FocusMark::isShown(this) && visualIndex(logicalIndex) == m_keySection)
            FocusMark::paintInside(*painter, QRectF(box.rect.adjusted(-kBoxMark, -kBoxMark, kBoxMark, kBoxMark)), 6);
        painter->restore();
        return;
    }
    QFont heading = font();
    heading.setPixelSize(Theme::scaled(14));
    heading.setWeight(QFont::Medium);
    painter->setFont(heading);
    painter->setPen(Theme::darkGrey);
    const QString text = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    const bool right = logicalIndex == Pix || logicalIndex == Cartao;
    QRect textRect = rect.adjusted(12, 0, -12, 0);
    const bool sorted = sortIndicatorSection() == logicalIndex;
    const int arrow = 18;
    const int textWidth = painter->fontMetrics().horizontalAdvance(text);
    // Price headings end at the right like their cells. The text is still drawn from the left, so
    // its start is moved: a 70 px heading starts 70 px before the right edge, or 90 px when
    // sorted, which leaves room for the arrow behind it.
    if (right)
        textRect.setLeft(textRect.right() - textWidth - (sorted ? arrow + 2 : 0));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    if (sorted) {
        const IconFont::Glyph glyph =
            sortIndicatorOrder() == Qt::AscendingOrder ? Glyphs::arrowUpward : Glyphs::arrowDownward;
        const QPixmap icon = IconFont::pixmap(glyph, Theme::darkGrey, 16);
        const QSize size = icon.deviceIndependentSize().toSize();
        const QPoint at(textRect.left() + textWidth + 2, rect.center().y() - size.height() / 2 + 1);
        painter->drawPixmap(QRect(at, size), icon);
    }
    paintKeyMark(painter, rect, logicalIndex);
    painter->restore();
}

// Compares visual places, since m_keySection is one and the painted section comes as a logical
// index. The selection column does not get here, as its mark goes round the box.
void Header::paintKeyMark(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (FocusMark::isShown(this) && visualIndex(logicalIndex) == m_keySection)
        FocusMark::paintInside(*painter, QRectF(rect).adjusted(2, 2, -2, -2), 8);
}

} // namespace PriceRows
