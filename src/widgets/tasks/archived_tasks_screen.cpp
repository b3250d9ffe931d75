/*
 * Shows the archived tasks as cards painted by a delegate, with "DESARQUIVAR" drawn on each
 * instead of a real button. buttonOf() therefore fixes the one rectangle that painting, hovering,
 * clicking and the keyboard mark share. A click or key press reaches the screen through
 * onUnarchive, which looks up the row's task id and hands it to the controller. When the
 * controller emits changed, redraw() shows either a state page or the refilled list.
 */
#include "widgets/tasks/archived_tasks_screen.h"

#include "controllers/tasks/kanban_controller.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/behaviour/painted_parts.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/section_state.h"
#include "widgets/common/snack_bar.h"
#include "widgets/tasks/kanban_column.h"
#include "widgets/theme/text_lines.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <functional>

namespace {

// Each cell leaves 16 pixels beside its card and 4 above and below, so neighbouring cards stand 8
// apart; kPad is the padding inside the card.
constexpr int kCellX = 16;
constexpr int kCellY = 4;
constexpr int kPad = 16;
constexpr int kButtonGap = 16;
const QString kUnarchive = QStringLiteral("DESARQUIVAR");

using Theme::font;

QFont titleFont() { return font(16, QFont::Bold); }
QFont descriptionFont() { return font(14, QFont::Normal); }
QFont buttonFont() { return font(14, QFont::DemiBold); }

// The width follows the text with 12 pixels on either side, and the height is fixed.
QSize buttonSize()
{
    const QFontMetrics metrics(buttonFont());
    return {metrics.horizontalAdvance(kUnarchive) + 24, 36};
}

// The texts keep their line breaks and wrap as the board's cards do.
int wrapped(const QFont &f, const QString &text, int width) { return TextLines::height(text, f, width); }

QRect cardOf(const QRect &cell) { return cell.adjusted(kCellX, kCellY, -kCellX, -kCellY); }
// What is left for the text: a card 368 wide with a button of 124 gives 368 - 32 - 16 - 124 = 196.
// sizeHint() and paint() must both wrap at this width, or the text would not fit its card.
int textWidth(const QRect &card) { return card.width() - 2 * kPad - kButtonGap - buttonSize().width(); }

QRect buttonOf(const QRect &card)
{
    const QSize size = buttonSize();
    // QRect::right() is the last pixel inside, hence the + 1. A card from x = 16 with width 368
    // has right() 383, so a button of 124 starts at 384 - 16 - 124 = 244.
    return {card.right() + 1 - kPad - size.width(), card.center().y() - size.height() / 2, size.width(), size.height()};
}

// An archived task: title in bold, description below, "DESARQUIVAR" at the right.
class ArchivedTaskDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        const auto *model = qobject_cast<const KanbanBoard::CardModel *>(index.model());
        if (!view || !model)
            return QStyledItemDelegate::sizeHint(option, index);
        const int width = view->viewport()->width();
        // Only the width of this card is used; the height of 100 has no effect on the result.
        const QRect card = cardOf(QRect(0, 0, width, 100));
        const KanbanTask &task = model->taskAt(index.row());
        int height = wrapped(titleFont(), task.title, textWidth(card));
        if (!task.description.isEmpty())
            height += 4 + wrapped(descriptionFont(), task.description, textWidth(card));
        // The taller of text and button counts. A title of 20 without description gives 36 + 32 +
        // 8 = 76; with a description of 40 it is 20 + 4 + 40 = 64, so 104.
        return {width, std::max(height, buttonSize().height()) + 2 * kPad + 2 * kCellY};
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto *model = qobject_cast<const KanbanBoard::CardModel *>(index.model());
        if (!model)
            return;
        const KanbanTask &task = model->taskAt(index.row());
        const QRect card = cardOf(option.rect);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        // A faint shadow: the same shape reaching 1.5 pixels lower, of which the white card leaves
        // just the lower edge visible.
        p->setBrush(QColor(0, 0, 0, 22));
        p->drawRoundedRect(QRectF(card).adjusted(0, 0, 0, 1.5), 12, 12);
        p->setBrush(Qt::white);
        p->drawRoundedRect(QRectF(card), 12, 12);
        const int width = textWidth(card);
        const int titleHeight = wrapped(titleFont(), task.title, width);
        // Includes the 4 pixels between title and description, as sizeHint() does; the two sums
        // have to stay alike.
        const int descriptionHeight = task.description.isEmpty() ? 0 : 4 + wrapped(descriptionFont(), task.description, width);
        // Centres title and description as one block, which matters when the button is taller than
        // the text.
        int y = card.center().y() - (titleHeight + descriptionHeight) / 2;
        p->setPen(Theme::textPrimary);
        p->setFont(titleFont());
        TextLines::draw(p, QPoint(card.left() + kPad, y), task.title, width);
        if (descriptionHeight > 0) {
            p->setPen(Theme::textSecondary);
            p->setFont(descriptionFont());
            TextLines::draw(p, QPoint(card.left() + kPad, y + titleHeight + 4), task.description, width);
        }
        const QRect button = buttonOf(card);
        // m_hover keeps its last position after the pointer has left the list, so the row's
        // mouse-over state is needed too.
        if (option.state & QStyle::State_MouseOver && button.contains(m_hover)) {
            QColor hover = Theme::brandRed;
            hover.setAlphaF(0.08f);
            p->setPen(Qt::NoPen);
            p->setBrush(hover);
            p->drawRoundedRect(QRectF(button), 18, 18);
        }
        p->setPen(Theme::brandRed);
        p->setFont(buttonFont());
        p->drawText(button, Qt::AlignCenter, kUnarchive);
        // Part 0 is the button, the single part that attachKeys() reports for a row.
        if (PaintedParts::isMarked(option.widget, index.row(), 0))
            FocusMark::paintInside(*p, QRectF(button), button.height() / 2.0);
        p->restore();
    }

    // The pointer in viewport coordinates, like option.rect; ArchiveList writes it before it asks
    // for a repaint.
    QPoint m_hover;
};

// Hands the presses on "DESARQUIVAR" to the screen.
class ArchiveList : public QListView {
public:
    // Empty until the screen sets it, so both callers test it first.
    std::function<void(int row)> onUnarchive;
    // setItemDelegate() does not take ownership; the list owns the delegate as its parent.
    ArchivedTaskDelegate *delegate = new ArchivedTaskDelegate(this);

    ArchiveList()
    {
        setItemDelegate(delegate);
        setSelectionMode(QAbstractItemView::NoSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setUniformItemSizes(false);
        setFrameShape(QFrame::NoFrame);
        // Without tracking, moves arrive only while a button is held, and neither the hover tint
        // nor the cursor would follow the pointer.
        setMouseTracking(true);
        setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    }

    // "DESARQUIVAR" by the keyboard: the list is one Tab stop.
    void attachKeys()
    {
        // Passes three functions: the parts of a row, the rectangle of a part, and what activating
        // it does. onUnarchive is read at the time of the key press, so it may be set later.
        PaintedParts::attach(this, {[](int) { return QList<int>{0}; },
                                    [this](int row, int) { return buttonRect(row); },
                                    [this](int row, int) {
                                        if (onUnarchive)
                                            onUnarchive(row);
                                    }});
    }

    // Follows scrolling through visualRect(). A row outside the model gives an empty rectangle,
    // which contains no point.
    QRect buttonRect(int row) const
    {
        if (!model() || row < 0 || row >= model()->rowCount())
            return {};
        return buttonOf(cardOf(visualRect(model()->index(row, 0))));
    }

protected:
    bool viewportEvent(QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            auto *resize = static_cast<QResizeEvent *>(event);
            // Row heights depend on where the texts wrap, so a new width calls for a new layout,
            // while a change in height alone does not.
            if (resize->oldSize().width() != resize->size().width())
                scheduleDelayedItemsLayout();
        }
        return QListView::viewportEvent(event);
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        delegate->m_hover = event->position().toPoint();
        const QModelIndex index = indexAt(delegate->m_hover);
        viewport()->setCursor(index.isValid() && buttonRect(index.row()).contains(delegate->m_hover)
                                  ? Qt::PointingHandCursor
                                  : Qt::ArrowCursor);
        // Repaints all rows, because the tint may have to vanish from one card as it appears on
        // another.
        viewport()->update();
    }
    // Keeps the press from the base class, so it moves no current item; the action belongs to the
    // release.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const QPoint pos = event->position().toPoint();
        const QModelIndex index = indexAt(pos);
        if (event->button() == Qt::LeftButton && index.isValid() && buttonRect(index.row()).contains(pos) && onUnarchive)
            onUnarchive(index.row());
    }
};

} // namespace

ArchivedTasksScreen::ArchivedTasksScreen(QWidget *parent)
    : QWidget(parent), m_archive(new ArchivedTasksController(this)),
      m_body(new LoadStateView(new SectionState(Theme::brandRed, {QStringLiteral("Erro: "), Theme::textPrimary,
                                                                  QStringLiteral("Nenhuma tarefa arquivada."),
                                                                  Theme::grey}))),
      m_list(new ArchiveList), m_model(new KanbanBoard::CardModel(this))
{
    setObjectName(QStringLiteral("archivedTasksScreen"));
    setAutoFillBackground(true);
    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);
    auto *bar = new AppBar(QStringLiteral("archivedTasksBar"), QStringLiteral("Tarefas Arquivadas"), AppBar::brand());
    bar->addBackButton(this);
    layout->addWidget(bar);

    m_list->setObjectName(QStringLiteral("archivedTasks"));
    m_list->setModel(m_model);
    // m_list is declared as a plain QListView because ArchiveList is known only inside this file,
    // hence the casts back to it.
    static_cast<ArchiveList *>(m_list)->onUnarchive = [this](int row) {
        m_archive->unarchiveTask(m_model->taskAt(row).id);
    };
    static_cast<ArchiveList *>(m_list)->attachKeys();
    m_body->addContent(m_list);
    layout->addWidget(m_body, 1);

    connect(m_archive, &ArchivedTasksController::changed, this, &ArchivedTasksScreen::redraw);
    connect(m_archive, &ArchivedTasksController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    // Shows the controller's initial state at once. load() comes last, after the connections, so
    // that a change or message it reports straight away is not missed.
    redraw();
    m_archive->load();
}

QRect ArchivedTasksScreen::unarchiveButtonRect(int row) const
{
    return static_cast<const ArchiveList *>(m_list)->buttonRect(row);
}

SectionState *ArchivedTasksScreen::state() const { return m_body->state(); }

void ArchivedTasksScreen::redraw()
{
    // A false result ends the redraw: the list is not brought forward, and the model keeps its
    // earlier rows.
    if (!m_body->showLoadState(m_archive->state(), m_archive->error(), m_archive->tasks().isEmpty()))
        return;
    // The model is filled before the list is shown, so that old rows do not appear first.
    m_model->setTasks(m_archive->tasks());
    m_body->showContent();
}
