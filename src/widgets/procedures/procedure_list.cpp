/*
 * Paints a list of procedure entries and answers clicks on the painted buttons. Delegate::geometry
 * works out where the pieces of an entry lie at a given width; the size hint, painting, hit
 * testing and the view's own height all read it, so they agree. Its rectangles count from the
 * entry's top left and are moved by the cell's position where they are used. Replacing the model's
 * entries resets it, which makes the view refit its fixed height and lay out again, and the end of
 * that layout puts the expanded widget in place. Mouse releases and keyboard presses both end in
 * partClicked, which carries the procedure's id.
 */
#include "widgets/procedures/procedure_list.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/behaviour/row_choice.h"
#include "widgets/theme/theme.h"
#include "platform/clear_pixmap.h"
#include "widgets/common/glyph_label.h"

#include <QComboBox>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QTextLayout>
#include <QToolTip>

#include <cmath>

#include <algorithm>

namespace ProcedureList {

namespace {

const QColor kRed(0xE5, 0x1E, 0x1E);
const QColor kGrey666(0x66, 0x66, 0x66);
const QColor kLine(0xE0, 0xE0, 0xE0);
// Compared with the keys of an entry's prices to find the pair drawn as a drop-down, so the text
// has to equal that key exactly.
const QString kOriginLabel = QStringLiteral("Origem da Tabela");
// The word wrap has to match the one textHeight measures with, or the painted lines would not fit
// their rectangle.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// Only the text follows Theme::scaled; the gaps in Delegate::measure are fixed pixels.
QFont font(qreal px, int weight)
{
    QFont f(Theme::fontFamily());
    f.setPixelSize(Theme::scaled(px));
    f.setWeight(QFont::Weight(weight));
    return f;
}

QFont titleFont() { return font(18, QFont::Bold); }
QFont textFont() { return font(14, QFont::Normal); }
QFont keyFont() { return font(12, QFont::Medium); }

// As tall as a selectable, word-wrapped label shows the text: its lines
// with their leading.
int textHeight(const QFont &f, int width, const QString &text)
{
    QTextLayout layout(text, f);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width can fall below 1: a 40 px cell with two 28 px buttons leaves the title 40 - 2
        // * (28 + 4) = -24.
        line.setLineWidth(std::max(1, width));
        line.setLeadingIncluded(true);
        height += line.height();
    }
    layout.endLayout();
    // Rounded up so that a fractional height does not cut the last line: 33.2 becomes 34.
    return int(std::ceil(height));
}

QToolButton *iconButton(const IconFont::Glyph &glyph, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    IconFont::setIcon(button, glyph, kRed, 22);
    button->setAutoRaise(true);
    // Hidden explicitly, so it stays hidden when its parent is shown. It serves only for its size
    // hint and for being rendered by paint.
    button->hide();
    return button;
}

// The last entry has no gap below it, so every caller of Delegate::geometry has to work out this
// flag in the same way, or heights and click areas drift apart.
bool isLast(const QModelIndex &index) { return index.row() == index.model()->rowCount() - 1; }

} // namespace

void Model::setEntries(QList<Entry> entries)
{
    // A full reset even if a single entry was expanded or collapsed: the view refits on
    // modelReset, and a finer signal would leave its height as it was.
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

// A linear search; if an id occurs twice, the first row wins.
int Model::rowOf(int procedimentoId) const
{
    for (int row = 0; row < m_entries.size(); ++row)
        if (m_entries.at(row).procedimento.id == procedimentoId)
            return row;
    return -1;
}

int Model::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_entries.size()); }

// Painting takes the Entry from entryAt instead. These roles serve what asks through the model
// interface, such as accessibility tools.
QVariant Model::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const Entry &entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return entry.procedimento.title;
    case Qt::AccessibleDescriptionRole:
        return entry.procedimento.description;
    case Qt::UserRole:
        return entry.procedimento.id;
    default:
        return {};
    }
}

// The parent owns the delegate and the four prototype widgets. Measuring and painting use the
// prototypes without a null check, so the parent has to live as long as the view draws.
Delegate::Delegate(std::function<bool()> canEdit, std::function<int(int)> expandedHeight, QWidget *prototypeParent)
    : QStyledItemDelegate(prototypeParent), m_canEdit(std::move(canEdit)), m_expandedHeight(std::move(expandedHeight)),
      m_editButton(iconButton(Glyphs::edit, prototypeParent)),
      m_deleteButton(iconButton(Glyphs::deleteIcon, prototypeParent)), m_toggle(new QPushButton(prototypeParent)),
      m_origin(new QComboBox(prototypeParent))
{
    m_toggle->setProperty("variant", QStringLiteral("text"));
    // Puts the arrow after the text instead of before it.
    m_toggle->setLayoutDirection(Qt::RightToLeft);
    m_toggle->setStyleSheet(QStringLiteral("QPushButton { color: #E51E1E; border: none; background: transparent;"
                                           " padding: 6px 8px; }"));
    showToggle(false);
    m_toggle->hide();
    styleOriginField(m_origin);
    // Gives the drop-down a row 0, whose text paint replaces with each entry's chosen origin.
    m_origin->addItem(kOriginLabel);
    m_origin->hide();
}

Delegate::~Delegate() = default;

void Delegate::showToggle(bool expanded) const
{
    // One prototype serves both states and keeps the last one set, so this has to run before each
    // measuring or rendering of the toggle.
    m_toggle->setText(expanded ? QStringLiteral("Ver Menos") : QStringLiteral("Ver Detalhes"));
    m_toggle->setIcon(IconFont::icon(expanded ? Glyphs::keyboardArrowUp : Glyphs::keyboardArrowDown, kRed, 20));
}

QSize Delegate::toggleSize(bool expanded) const
{
    showToggle(expanded);
    return m_toggle->sizeHint();
}

void Delegate::styleOriginField(QComboBox *field)
{
    field->setStyleSheet(QStringLiteral("QComboBox { background: #F5F5F5; border: none;"
                                        " border-radius: 8px; padding: 6px 12px; }"));
}

Geometry Delegate::geometry(const Entry &entry, int width, bool last) const
{
    if (entry.expanded)
        return measure(entry, width, last);
    // Asked on every call and made part of the key, so a change of rights finds a different
    // layout, not the old one.
    const bool buttons = m_canEdit && m_canEdit();
    const Procedimento &p = entry.procedimento;
    // The key covers the entry's texts and prices, the width, the last-row flag and the edit
    // buttons. Anything more that measure comes to read from an entry has to be hashed here too,
    // or an outdated layout is returned.
    size_t key = qHashMulti(0, p.id, width, last, buttons, p.title, p.description, entry.prices.offersOriginChoice());
    // The running key seeds the next hash, so the order of the pairs counts as well as their
    // texts.
    for (const auto &pair : entry.prices.entries)
        key = qHashMulti(key, pair.first, pair.second);
    if (const auto found = m_measured.constFind(key); found != m_measured.cend())
        return *found;
    // Each new width adds one layout per entry: with 300 collapsed entries, the fourteenth width
    // of a window drag passes the limit. The whole cache is then dropped. Callers hold copies, so
    // none of them is left with a dangling layout.
    if (m_measured.size() > 4096)
        m_measured.clear();
    return *m_measured.insert(key, measure(entry, width, last));
}

// Works from top to bottom with y as the next free pixel; each block adds its height and the gap
// after it.
Geometry Delegate::measure(const Entry &entry, int width, bool last) const
{
    Geometry g;
    const bool buttons = m_canEdit && m_canEdit() && !entry.expanded;
    // Without buttons this is an invalid size of height -1, so the title alone sets the row's
    // height below.
    const QSize button = buttons ? m_editButton->sizeHint() : QSize();
    // Each button takes its width and a 4 px gap. At 600 px with 30 px buttons the title gets 532,
    // edit starts at 536 and delete at 570, ending exactly at 600.
    const int titleWidth = buttons ? width - 2 * (button.width() + 4) : width;
    const int titleHeight = textHeight(titleFont(), titleWidth, entry.procedimento.title);
    const int rowHeight = std::max(titleHeight, button.height());
    // A label centres its text in the row, rounding down.
    g.title = QRect(0, (rowHeight - titleHeight) / 2, titleWidth, titleHeight);
    if (buttons) {
        g.edit = QRect(QPoint(titleWidth + 4, 0), button);
        // QRect::right() is the last pixel inside, hence the extra 1.
        g.remove = QRect(QPoint(g.edit.right() + 1 + 4, 0), button);
    }
    int y = rowHeight + 8;
    const int descriptionHeight = textHeight(textFont(), width, entry.procedimento.description);
    g.description = QRect(0, y, width, descriptionHeight);
    y += descriptionHeight;

    if (!entry.prices.entries.isEmpty()) {
        y += 16;
        const bool two = width > 450;
        const int columns = two ? 2 : 1;
        // Half the 24 px gap comes off each column: at 600 px both are 288 wide and the second
        // starts at 312. At exactly 450 px there is still one column.
        const int itemWidth = two ? width / 2 - 12 : width;
        const int top = y;
        const auto &pairs = entry.prices.entries;
        for (int start = 0; start < pairs.size(); start += columns) {
            int rowTallest = 0;
            for (int i = start; i < std::min<int>(start + columns, int(pairs.size())); ++i) {
                Geometry::Item item;
                const int x = (i - start) * (itemWidth + 24);
                // Where there is no origin to choose, the same pair is laid out as plain text.
                item.origin = pairs.at(i).first == kOriginLabel && entry.prices.offersOriginChoice();
                if (item.origin) {
                    const int keyHeight = QFontMetrics(keyFont()).height();
                    item.key = QRect(x, y, itemWidth, keyHeight);
                    item.value = QRect(x, y + keyHeight + 2, itemWidth, m_origin->sizeHint().height());
                } else {
                    const int keyHeight = textHeight(keyFont(), itemWidth, pairs.at(i).first);
                    item.key = QRect(x, y, itemWidth, keyHeight);
                    item.value = QRect(x, y + keyHeight + 4, itemWidth,
                                       textHeight(textFont(), itemWidth, pairs.at(i).second));
                }
                // The taller cell sets the height of the row, so the next row starts level in both
                // columns. bottom() is inclusive, hence the 1.
                rowTallest = std::max(rowTallest, item.value.bottom() + 1 - y);
                // Items stay in the order of the price pairs, one for each; paint matches the two
                // by index.
                g.items.append(item);
            }
            y += rowTallest + 16;
        }
        // Takes back the gap after the last row: two rows of 40 px add up to 112 in the loop, and
        // the block is 96 tall.
        y -= 16;
        g.details = QRect(0, top, width, y - top);
    }

    y += 16;
    // At the right, as wide as its own text asks.
    const QSize toggle = toggleSize(entry.expanded);
    g.toggle = QRect(QPoint(width - toggle.width(), y), toggle);
    y += toggle.height();
    if (entry.expanded) {
        const int height = m_expandedHeight ? m_expandedHeight(width) : 0;
        g.expanded = QRect(0, y, width, height);
        y += height;
    }
    y += 16;
    g.line = y;
    // With the line at 200 the entry is 225 tall, or 201 if it is the last.
    g.height = y + 1 + (last ? 0 : 24);
    return g;
}

QRect Delegate::partRect(const Entry &entry, const QRect &cell, bool last, Part part) const
{
    const Geometry g = geometry(entry, cell.width(), last);
    QRect rect;
    switch (part) {
    case Part::Edit:
        rect = g.edit;
        break;
    case Part::Delete:
        rect = g.remove;
        break;
    case Part::Toggle:
        rect = g.toggle;
        break;
    case Part::Origin:
        for (const Geometry::Item &item : g.items)
            if (item.origin)
                rect = item.value;
        break;
    case Part::None:
        break;
    }
    // A part this entry lacks stays a null rectangle, which contains no point, so partAt passes
    // over it.
    return rect.isNull() ? QRect() : rect.translated(cell.topLeft());
}

// `pos` and `cell` have to be in the same coordinates. Each part tried asks for the geometry
// again: a lookup for a collapsed entry, a new measurement for the expanded one.
Part Delegate::partAt(const Entry &entry, const QRect &cell, bool last, const QPoint &pos) const
{
    for (Part part : {Part::Edit, Part::Delete, Part::Origin, Part::Toggle})
        if (partRect(entry, cell, last, part).contains(pos))
            return part;
    return Part::None;
}

QSize Delegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The cast fails for any other model, so a proxy set between the two would give empty sizes
    // and paint nothing.
    const auto *model = qobject_cast<const Model *>(index.model());
    if (!model)
        return {};
    return {option.rect.width(), geometry(model->entryAt(index.row()), option.rect.width(), isLast(index)).height};
}

void Delegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const Model *>(index.model());
    if (!model)
        return;
    const Entry &entry = model->entryAt(index.row());
    const QRect cell = option.rect;
    const Geometry g = geometry(entry, cell.width(), isLast(index));
    const QPoint at = cell.topLeft();
    painter->save();

    painter->setPen(Theme::darkGrey);
    painter->setFont(titleFont());
    painter->drawText(g.title.translated(at), kTextFlags, entry.procedimento.title);
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // Resizes the hidden prototype to the measured place and draws it through a pixmap at the
    // screen's pixel ratio, which keeps it sharp. Leaving out DrawWindowBackground lets the list
    // show through around it.
    auto render = [painter, dpr](QWidget *widget, const QRect &rect) {
        widget->resize(rect.size());
        QPixmap picture = clearPixmap(rect.size(), dpr);
        widget->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        painter->drawPixmap(rect.topLeft(), picture);
    };
    // measure sets both buttons or neither, so testing one is enough.
    if (!g.edit.isNull()) {
        render(m_editButton, g.edit.translated(at));
        render(m_deleteButton, g.remove.translated(at));
    }
    painter->setPen(kGrey666);
    painter->setFont(textFont());
    painter->drawText(g.description.translated(at), kTextFlags, entry.procedimento.description);

    for (int i = 0; i < g.items.size(); ++i) {
        const Geometry::Item &item = g.items.at(i);
        const auto &pair = entry.prices.entries.at(i);
        painter->setPen(kRed);
        painter->setFont(keyFont());
        painter->drawText(item.key.translated(at), kTextFlags, pair.first);
        if (item.origin) {
            m_origin->setItemText(0, entry.prices.chosenOrigin);
            render(m_origin, item.value.translated(at));
        } else {
            painter->setPen(kGrey666);
            painter->setFont(textFont());
            painter->drawText(item.value.translated(at), kTextFlags, pair.second);
        }
    }

    // The geometry may have come from the cache, in which case the prototype still shows the state
    // of another entry.
    showToggle(entry.expanded);
    render(m_toggle, g.toggle.translated(at));

    // With a pen, drawRect would add an outline and make the line thicker than 1 px.
    painter->setPen(Qt::NoPen);
    painter->setBrush(kLine);
    painter->drawRect(QRect(cell.left(), cell.top() + g.line, cell.width(), 1));
    RowChoice::paintMark(*painter, option, index);
    painter->restore();
}

bool Delegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                         const QModelIndex &index)
{
    const auto *model = qobject_cast<const Model *>(index.model());
    if (model && event->type() == QEvent::ToolTip) {
        const Entry &entry = model->entryAt(index.row());
        const Part part = partAt(entry, option.rect, isLast(index), event->pos());
        if (part == Part::Edit || part == Part::Delete) {
            // The rectangle passed along makes the tip vanish once the mouse leaves the button.
            QToolTip::showText(event->globalPos(),
                               part == Part::Edit ? QStringLiteral("Editar") : QStringLiteral("Excluir"),
                               view->viewport(), partRect(entry, option.rect, isLast(index), part));
            return true;
        }
        // Any other place closes an open tip, and the event counts as handled.
        QToolTip::hideText();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

View::View(Model *model, Delegate *delegate, QWidget *parent)
    : QListView(parent), m_model(model), m_delegate(delegate)
{
    setModel(model);
    setItemDelegate(delegate);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAutoScroll(false);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Only the list itself: the expanded entry's widgets keep their own look.
    setObjectName(QStringLiteral("procedureEntries"));
    setStyleSheet(QStringLiteral("#procedureEntries { background: transparent; border: none; }"));
    viewport()->setAutoFillBackground(false);
    // Connected after setModel, so the view's own reset has already run when refit measures.
    connect(model, &QAbstractItemModel::modelReset, this, &View::refit);
    // From the keyboard the list is one stop: Tab goes through the current
    // entry's buttons, the arrows from entry to entry.
    static constexpr Part kParts[] = {Part::Edit, Part::Delete, Part::Origin, Part::Toggle};
    RowChoice::attach(this, nullptr)
        ->setRowButtons(
            [this](const QModelIndex &row) {
                // Always four rectangles, empty ones for absent parts, so that a button's number
                // is also its index in kParts: 2 is the origin whether or not there are edit
                // buttons.
                QList<QRect> buttons;
                for (Part part : kParts)
                    buttons.append(m_delegate->partRect(m_model->entryAt(row.row()), visualRect(row),
                                                        row.row() == m_model->rowCount() - 1, part));
                return buttons;
            },
            [this](const QModelIndex &row, int button, const QRect &) {
                Q_EMIT partClicked(m_model->entryAt(row.row()).procedimento.id, kParts[button]);
            });
}

void View::setExpandedWidget(QWidget *widget)
{
    if (m_expanded == widget)
        return;
    // The former widget only loses the filter; hiding or deleting it is left to the caller.
    if (m_expanded)
        m_expanded->removeEventFilter(this);
    m_expanded = widget;
    if (widget) {
        // A sibling over the list rather than a child of it, so it takes its
        // look from the card as the entry's own widgets would.
        widget->setParent(parentWidget() ? parentWidget() : viewport());
        // Lets eventFilter hear when the widget's contents ask for a new layout. Changing the
        // parent has hidden the widget; placeExpanded shows it again if an entry is expanded.
        widget->installEventFilter(this);
        placeExpanded();
    }
}

QRect View::partRect(int procedimentoId, Part part) const
{
    const int row = m_model->rowOf(procedimentoId);
    if (row < 0)
        return {};
    const QModelIndex index = m_model->index(row);
    return m_delegate->partRect(m_model->entryAt(row), visualRect(index), row == m_model->rowCount() - 1, part);
}

void View::refit()
{
    const int width = viewport()->width();
    int height = 0;
    for (int row = 0; row < m_model->rowCount(); ++row)
        height += m_delegate->geometry(m_model->entryAt(row), width, row == m_model->rowCount() - 1).height;
    if (height != this->height() || height != m_lastHeight) {
        m_lastHeight = height;
        setFixedHeight(height);
    }
    // Needed even at an unchanged total: one entry may have grown by as much as another shrank,
    // which moves the rows between them.
    scheduleDelayedItemsLayout();
}

void View::resizeEvent(QResizeEvent *event)
{
    // refit sets the height itself, so reacting to height changes would call it again from its own
    // resize.
    const bool widthChanged = event->size().width() != event->oldSize().width();
    QListView::resizeEvent(event);
    if (widthChanged)
        refit();
}

void View::moveEvent(QMoveEvent *event)
{
    QListView::moveEvent(event);
    // The widget is normally the list's sibling and does not move along with it.
    placeExpanded();
}

void View::updateGeometries()
{
    QListView::updateGeometries();
    // Qt calls this at the end of an item layout, when visualRect gives the new positions.
    placeExpanded();
}

// Takes the first expanded entry; there is one widget, so at most one entry is meant to be
// expanded.
void View::placeExpanded()
{
    if (!m_expanded)
        return;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const Entry &entry = m_model->entryAt(row);
        if (!entry.expanded)
            continue;
        const QRect cell = visualRect(m_model->index(row));
        const Geometry g = m_delegate->geometry(entry, cell.width(), row == m_model->rowCount() - 1);
        const QRect place = g.expanded.translated(cell.topLeft());
        // The place is in viewport coordinates, while setGeometry expects those of the widget's
        // parent. mapTo needs that parent to be the viewport or an ancestor of it, which
        // setExpandedWidget provides.
        m_expanded->setGeometry(QRect(viewport()->mapTo(m_expanded->parentWidget(), place.topLeft()), place.size()));
        m_expanded->show();
        m_expanded->raise();
        return;
    }
    m_expanded->hide();
}

bool View::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_expanded && event->type() == QEvent::LayoutRequest) {
        // The detail items changed (loaded, added, removed): the entry
        // grows or shrinks with them once they are laid out.
        QMetaObject::invokeMethod(
            this,
            [this] {
                int sum = 0;
                for (int row = 0; row < m_model->rowCount(); ++row)
                    sum += m_delegate->geometry(m_model->entryAt(row), viewport()->width(),
                                                row == m_model->rowCount() - 1).height;
                if (sum != m_lastHeight)
                    refit();
            },
            Qt::QueuedConnection);
    }
    return QListView::eventFilter(watched, event);
}

// The id is written as soon as the point is on an entry, even if the answer is None, and left
// alone outside all entries. Callers look at the part first.
Part View::partUnder(const QPoint &pos, int *procedimentoId) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return Part::None;
    const Entry &entry = m_model->entryAt(index.row());
    *procedimentoId = entry.procedimento.id;
    return m_delegate->partAt(entry, visualRect(index), index.row() == m_model->rowCount() - 1, pos);
}

void View::mouseMoveEvent(QMouseEvent *event)
{
    int id = 0;
    if (partUnder(event->position().toPoint(), &id) != Part::None)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
    event->accept();
}

// The base class is not called, so a press neither selects nor starts a drag; the click is decided
// on release.
void View::mousePressEvent(QMouseEvent *event) { event->accept(); }

// The release that follows still counts, so a double click on a part emits partClicked twice.
void View::mouseDoubleClickEvent(QMouseEvent *event) { event->accept(); }

void View::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    int id = 0;
    const Part part = partUnder(event->position().toPoint(), &id);
    // Comes last and passes a copied id, since a receiver may replace the model's entries and
    // invalidate references to them.
    if (part != Part::None)
        Q_EMIT partClicked(id, part);
}

} // namespace ProcedureList
