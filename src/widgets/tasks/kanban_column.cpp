/*
 * Shows one column of the board and turns mouse and keyboard input on its cards into signals; it
 * changes no task itself. A press remembers the card's id and part, and then either a long enough
 * move starts a drag or a release on the same part asks for its action. The keyboard reaches the
 * same actions through press, and moves a card by a menu or by Ctrl with an arrow. Column wraps
 * the list in a titled panel, takes drops from other columns and reports them with taskDropped.
 * New tasks come in through setTasks, which may renumber the rows, so a press is remembered by id.
 */
#include "widgets/tasks/kanban_column.h"

#include "controllers/tasks/kanban_controller.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/theme/theme.h"
#include "platform/clear_pixmap.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/behaviour/painted_parts.h"
#include "widgets/common/carried_shape.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/move_drop_zone.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>

namespace KanbanBoard {

namespace {

// Cards measured in one turn of the event loop: a column of 100 takes turns of 40, 40 and 20.
constexpr int kLayoutBatch = 40;

} // namespace

QString columnTitle(KanbanStatus status)
{
    switch (status) {
    case KanbanStatus::todo:
        return QStringLiteral("A Fazer");
    case KanbanStatus::inProgress:
        return QStringLiteral("Em Andamento");
    case KanbanStatus::done:
        return QStringLiteral("Concluído");
    // An archived task has no column on the board, hence no title. Without a default case a
    // compiler can warn when a new status is left out here.
    case KanbanStatus::archived:
        break;
    }
    return QString();
}

// ------------------------------------------------------------------ model

CardList::CardList(QWidget *parent) : QListView(parent), m_model(new CardModel(this)), m_delegate(new CardDelegate(this))
{
    setObjectName(QStringLiteral("kanbanCards"));
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Cards can be tall; scrolling by item would jump a whole card at a time.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(false);
    // Each card's height follows its wrapped texts: a long column measures
    // its cards a batch per turn of the event loop, the first batch (what is
    // seen) before the first paint.
    setLayoutMode(QListView::Batched);
    setBatchSize(kLayoutBatch);
    setFrameShape(QFrame::NoFrame);
    // mouseMoveEvent sets the cursor while no button is held, and such moves arrive only with
    // tracking on.
    setMouseTracking(true);
    // Drops go to the column around the list.
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    // The three functions list a row's parts, say where a part lies and act on it. Parts travel as
    // the int of their CardPart, the number CardDelegate::paint also uses to ask which part is
    // marked.
    m_keys = PaintedParts::attach(this, {[](int) {
                                             QList<int> parts;
                                             for (CardPart part : keyedCardParts)
                                                 parts.append(int(part));
                                             return parts;
                                         },
                                         [this](int row, int part) { return partRect(row, CardPart(part)); },
                                         [this](int row, int part) { press(row, CardPart(part)); }});
}

QRect CardList::partRect(int row, CardPart part) const
{
    // The row may come from a time before the tasks were replaced, so it is checked before the
    // model is asked.
    if (row < 0 || row >= m_model->rowCount())
        return {};
    const QRect cell = visualRect(m_model->index(row));
    // A card that the batched layout has not reached yet has no place, and so neither do its
    // parts.
    if (!cell.isValid())
        return {};
    const QRect card = CardDelegate::cardRect(cell);
    switch (part) {
    case CardPart::Body: return card;
    case CardPart::Edit: return CardDelegate::editRect(card);
    case CardPart::Delete: return CardDelegate::deleteRect(card);
    case CardPart::Assignee: return CardDelegate::assigneeRect(card, m_model->taskAt(row));
    case CardPart::Handle: return CardDelegate::handleRect(card);
    case CardPart::None: break;
    }
    return {};
}

void CardList::press(int row, CardPart part)
{
    // A copy, not a reference: a receiver of the signal may replace the tasks while it runs, which
    // would pull the task from under the rest of this call. The row must exist, as taskAt does not
    // check it.
    const KanbanTask task = m_model->taskAt(row);
    switch (part) {
    case CardPart::Edit:
        Q_EMIT editRequested(task);
        break;
    case CardPart::Delete:
        Q_EMIT deleteRequested(task);
        break;
    case CardPart::Assignee:
        Q_EMIT assignRequested(task);
        break;
    default: {
        // The card itself moves by the keyboard as by the mouse: its menu
        // offers the other columns.
        const QRect card = partRect(row, CardPart::Body);
        // A card may reach past the visible part of the list; the menu then opens at the nearest
        // visible height. In a viewport 500 high a card ending at 649 gets its menu at 499.
        const QPoint at(card.left() + CardDelegate::padding, std::clamp(card.bottom(), 0, viewport()->height() - 1));
        openMoveMenu(row, viewport()->mapToGlobal(at));
        break;
    }
    }
}

QMenu *CardList::openMoveMenu(int row, QPoint globalPos)
{
    const KanbanTask task = m_model->taskAt(row);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("moveTaskMenu"));
    // The menu deletes itself when it closes, so the returned pointer must not be kept beyond
    // that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (KanbanStatus status : KanbanController::columns) {
        if (status == task.status)
            continue;
        QAction *action = menu->addAction(QStringLiteral("Mover para ") + columnTitle(status));
        // The task is captured by value: the menu stays open while the event loop runs, and by the
        // time an entry is chosen the row may hold another task.
        connect(action, &QAction::triggered, this, [this, task, status] { Q_EMIT moveRequested(task, status); });
    }
    // Returns at once, unlike exec; the choice arrives later through the connected actions.
    menu->popup(globalPos);
    // Opened from the keyboard: the first entry is the one Enter takes.
    if (!menu->actions().isEmpty())
        menu->setActiveAction(menu->actions().constFirst());
    return menu;
}

int CardList::keyedRow() const
{
    const auto current = m_keys->current();
    // The keyboard's row can outlive its card when the list gets shorter. Such a row counts as
    // none, so callers can pass the result to taskAt once they have ruled out -1.
    return current && current->row < m_model->rowCount() ? current->row : -1;
}

void CardList::keyPressEvent(QKeyEvent *event)
{
    const int row = keyedRow();
    // Arrow keys carry the keypad modifier on some platforms and keyboards. Without taking it off,
    // the exact comparisons below would miss them.
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    if (row >= 0 && held == Qt::ControlModifier && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        // To the column beside, as a drop there would.
        const KanbanTask task = m_model->taskAt(row);
        const auto &columns = KanbanController::columns;
        const int at = int(std::find(std::begin(columns), std::end(columns), task.status) - std::begin(columns));
        const int to = at + (event->key() == Qt::Key_Right ? 1 : -1);
        // At either end there is no column beside: from the first, Left gives -1 and nothing is
        // emitted. The key is still accepted, so the list does not take it for something else.
        if (to >= 0 && to < int(std::size(columns)))
            Q_EMIT moveRequested(task, columns[to]);
        event->accept();
        return;
    }
    if (row >= 0 && held == Qt::ShiftModifier && event->key() == Qt::Key_F10) {
        press(row, CardPart::Body);
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void CardList::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu key; the mouse moves a card by dragging it.
    const int row = keyedRow();
    // Ignoring the event passes it on to the parent widget.
    if (event->reason() != QContextMenuEvent::Keyboard || row < 0) {
        event->ignore();
        return;
    }
    press(row, CardPart::Body);
    event->accept();
}

void CardList::focusTask(const QString &id)
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->taskAt(row).id == id) {
            // The card is made current before the focus comes, so the list receives the keyboard
            // with the right card already chosen. An id not in the list changes neither.
            m_keys->setCurrent(row, int(CardPart::Body));
            setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void CardList::revealTask(const QString &id)
{
    // A new request replaces one still waiting. The task must already be in the model, as
    // tryReveal forgets an id it does not find.
    m_reveal = id;
    tryReveal();
}

void CardList::tryReveal()
{
    if (m_reveal.isEmpty())
        return;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->taskAt(row).id != m_reveal)
            continue;
        const QModelIndex index = m_model->index(row);
        // A long column lays out its cards a batch at a time: the card
        // comes into view once its place is known (updateGeometries).
        if (!visualRect(index).isValid())
            return;
        // Cleared before scrolling, so a geometry update during the scroll finds nothing left to
        // do, and later ones do not pull the list back after the user has scrolled on.
        m_reveal.clear();
        scrollTo(index, QAbstractItemView::EnsureVisible);
        return;
    }
    // No such task in this column: the request is dropped and does not wait for a later list.
    m_reveal.clear();
}

void CardList::updateGeometries()
{
    // The base class goes first: it sets the scroll bar's range, and a card in a new batch can
    // only be scrolled to once the range covers it.
    QListView::updateGeometries();
    tryReveal();
}

// The floor is 16 + 120 = 136. At that width the card is 120 wide and the title's first line still
// has 120 - 12 - 40 - 60 = 8, so no text is measured at a negative width.
int CardList::cardWidth() const { return std::max(2 * CardDelegate::cellMargin + 120, viewport()->width()); }

bool CardList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        auto *resize = static_cast<QResizeEvent *>(event);
        // The cards' heights follow the width (their texts wrap); a scroll
        // bar that comes or goes changes it too.
        if (resize->oldSize().width() != resize->size().width())
            scheduleDelayedItemsLayout();
    }
    return QListView::viewportEvent(event);
}

std::optional<std::pair<KanbanTask, QRect>> CardList::cardAt(QPoint pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return std::nullopt;
    const QRect card = CardDelegate::cardRect(visualRect(index));
    // A row includes the margin around its card, and a point there hits nothing. In a row 100 high
    // the upper and lower 5 are such misses.
    if (!card.contains(pos))
        return std::nullopt;
    return std::pair{m_model->taskAt(index.row()), card};
}

QRect CardList::cardRectOf(const QString &id) const
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->taskAt(row).id == id)
            return CardDelegate::cardRect(visualRect(m_model->index(row)));
    }
    return {};
}

void CardList::mousePressEvent(QMouseEvent *event)
{
    // Forgets any earlier press first. A press beside the cards or with another button then leaves
    // the id empty, and the move and the release take that as nothing pressed.
    m_pressedId.clear();
    m_pressedPart = CardPart::None;
    if (event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (const auto hit = cardAt(pos)) {
        m_pressedId = hit->first.id;
        m_pressedPart = CardDelegate::partAt(hit->second, hit->first, pos);
        m_pressPos = pos;
    }
    // The left press is not handed to QListView, whose own handling of items and drags would
    // compete with the one here.
    event->accept();
}

void CardList::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (!(event->buttons() & Qt::LeftButton)) {
        // The pointer tells what a press would do.
        const auto hit = cardAt(pos);
        const CardPart part = hit ? CardDelegate::partAt(hit->second, hit->first, pos) : CardPart::None;
        if (part == CardPart::Edit || part == CardPart::Delete || part == CardPart::Assignee)
            viewport()->setCursor(Qt::PointingHandCursor);
        else if (part != CardPart::None)
            viewport()->setCursor(Qt::OpenHandCursor);
        else
            viewport()->unsetCursor();
        return;
    }
    // The card is dragged from anywhere but its buttons; the handle is its grip.
    if (m_pressedId.isEmpty() || (m_pressedPart != CardPart::Body && m_pressedPart != CardPart::Handle))
        return;
    // The distance is |dx| + |dy|: with a start distance of 10, a move of 6 and 3 does nothing
    // yet, while 6 and 4 starts the drag.
    if ((pos - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // Looked up where the press fell, not where the pointer is by now, so the card hangs from the
    // point that was gripped.
    const auto hit = cardAt(m_pressPos);
    // The drag runs its own event loop and takes the release with it. Clearing the press
    // beforehand keeps it from being seen as a click or starting a second drag afterwards.
    m_pressedId.clear();
    m_pressedPart = CardPart::None;
    if (hit)
        startDrag(hit->first, m_pressPos - hit->second.topLeft());
}

void CardList::mouseReleaseEvent(QMouseEvent *event)
{
    // Takes the press and clears it in one step, so every way out below leaves nothing pressed.
    const QString pressedId = std::exchange(m_pressedId, QString());
    const CardPart pressedPart = std::exchange(m_pressedPart, CardPart::None);
    if (event->button() != Qt::LeftButton || pressedId.isEmpty()) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const auto hit = cardAt(pos);
    // A click counts only when it ends on the part of the card where it began: pressing the pencil
    // and letting go on the bin does nothing. This lets the user slide off a button to change
    // their mind.
    if (!hit || hit->first.id != pressedId || CardDelegate::partAt(hit->second, hit->first, pos) != pressedPart)
        return;
    const KanbanTask task = hit->first;
    if (pressedPart == CardPart::Edit)
        Q_EMIT editRequested(task);
    else if (pressedPart == CardPart::Delete)
        Q_EMIT deleteRequested(task);
    else if (pressedPart == CardPart::Assignee)
        Q_EMIT assignRequested(task);
}

void CardList::startDrag(const KanbanTask &task, QPoint hotSpot)
{
    // The list can be destroyed while exec runs its event loop, for instance when the board
    // closes. The guarded pointer then turns null, and the delegate, a child of the list, must not
    // be touched either.
    QPointer<CardList> self(this);
    auto *mime = new QMimeData;
    mime->setData(KanbanController::dragMimeType, KanbanController::encodeDrag(task));
    // Other programs that take plain text receive the title. The columns look only at the format
    // set above.
    mime->setText(task.title);
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    const QPixmap picture = CardDelegate::dragImage(task, devicePixelRatioF());
    drag->setPixmap(picture);
    // The picture is 250 wide whatever the column's width, so a card gripped at 270 is held at
    // 249, the picture's last column.
    drag->setHotSpot(QPoint(std::clamp(hotSpot.x(), 0, CardDelegate::dragImageWidth - 1), hotSpot.y()));
    // Set and repainted before exec, so the card left behind is faded throughout the drag; it is
    // undone after the drop or a cancel alike.
    m_delegate->setDraggedTask(task.id);
    viewport()->update();
    {
        // The carried card keeps its round corners on every screen.
        const CarriedShape shape(picture);
        drag->exec(Qt::MoveAction, Qt::MoveAction);
    }
    if (!self)
        return;
    m_delegate->setDraggedTask(QString());
    viewport()->update();
}

// ----------------------------------------------------------------- column

Column::Column(KanbanStatus status, const QString &title, QWidget *parent)
    : QFrame(parent), m_status(status), m_list(new CardList)
{
    setObjectName(QStringLiteral("kanbanColumn"));
    setAcceptDrops(true);
    // A card of this very column is refused: it goes back.
    MoveDropZone::install(this, {[this](const QMimeData *mime) { return accepts(mime); },
                                 [this](bool lit) { setHighlight(lit); },
                                 [this](const QMimeData *mime) -> MoveDropZone::Action {
                                     // Checked again at the drop, since the payload is read
                                     // without a test just below: accepts is true only for one
                                     // that decodes.
                                     if (!accepts(mime))
                                         return {};
                                     const auto data = KanbanController::decodeDrag(
                                         mime->data(KanbanController::dragMimeType));
                                     // The id is copied into the returned action, which therefore
                                     // does not depend on the drag's data still being there when
                                     // it runs.
                                     return [this, id = data->id] { Q_EMIT taskDropped(id); };
                                 }});
    auto *layout = new QVBoxLayout(this);
    // 2 px of border room all round, so the red border never moves the content.
    layout->setContentsMargins(2 + 8, 2 + 12, 2, 2 + 8);
    layout->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(4, 0, 8 + 4, 0);
    auto *heading = Theme::label(title, 18, QFont::Bold, Theme::textPrimary);
    heading->setObjectName(QStringLiteral("kanbanColumnTitle"));
    header->addWidget(heading, 1);
    // Only this column gets the button; in the others m_archive stays null, which callers of
    // archiveButton must expect.
    if (status == KanbanStatus::done) {
        m_archive = IconFont::glyphButton(Glyphs::archive, Theme::greyDark, 22,
                                          QStringLiteral("Arquivar tarefas concluídas"),
                                          QStringLiteral("archiveCompleted"));
        m_archive->setAccessibleName(m_archive->toolTip());
        m_archive->setFixedSize(32, 32);
        m_archive->hide();
        connect(m_archive, &QToolButton::clicked, this, &Column::archiveRequested);
        header->addWidget(m_archive);
    } else {
        // The same height whether or not the button shows.
        auto *strut = new QWidget;
        strut->setFixedSize(0, 32);
        header->addWidget(strut);
    }
    layout->addLayout(header);
    layout->addSpacing(8);
    auto *divider = new QFrame;
    divider->setObjectName(QStringLiteral("kanbanColumnDivider"));
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: rgba(0,0,0,31);"));
    auto *dividerRow = new QHBoxLayout;
    dividerRow->setContentsMargins(0, 0, 8, 0);
    dividerRow->addWidget(divider);
    layout->addLayout(dividerRow);
    layout->addSpacing(4);
    // The list was made without a parent; adding it to the layout gives it to the column, which
    // then owns it. The stretch of 1 hands it all the height left over.
    layout->addWidget(m_list, 1);
}

// An unchanged list stops in CardModel::setTasks, so repeated refreshes cost no new layout.
void Column::setTasks(const QList<KanbanTask> &tasks) { m_list->cards()->setTasks(tasks); }

void Column::setArchiveVisible(bool visible)
{
    // Does nothing in a column without the button, so it may be called on any of them.
    if (m_archive)
        m_archive->setVisible(visible);
}

void Column::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(m_highlight ? QPen(Theme::brandRed, 2) : Qt::NoPen);
    p.setBrush(Theme::grey200);
    p.drawRoundedRect(box, 8, 8);
}

bool Column::accepts(const QMimeData *mime) const
{
    // Foreign drags, such as text or files, are turned away before any decoding.
    if (!mime || !mime->hasFormat(KanbanController::dragMimeType))
        return false;
    const auto data = KanbanController::decodeDrag(mime->data(KanbanController::dragMimeType));
    // A payload that does not decode is refused. Otherwise KanbanController decides from the
    // column's status and the one the card had when the drag began.
    return data && KanbanController::acceptsDrop(m_status, data->status);
}

void Column::setHighlight(bool on)
{
    // Repeated calls with the same state cost no repaint.
    if (m_highlight == on)
        return;
    m_highlight = on;
    update();
}

} // namespace KanbanBoard
