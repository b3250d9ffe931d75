#include "widgets/common/floating_room.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace {

// On a list: the room it keeps now. On a page's content: the margin added
// below it for that room.
constexpr const char *kRoom = "floatingRoom";
constexpr const char *kAddedMargin = "floatingRoomMargin";

// A list that scrolls up and down: a page or an item view.
bool isList(const QObject *object)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(object);
    return area && (qobject_cast<const QScrollArea *>(area) || qobject_cast<const QAbstractItemView *>(area))
        && area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

// A page ends with a margin below its content; the content's own bottom
// margin counts towards the room.
void setPageRoom(QScrollArea *page, int room)
{
    QWidget *content = page->widget();
    if (!content)
        return;
    const int own = content->layout() ? content->layout()->contentsMargins().bottom() : 0;
    const int margin = std::max(0, room - own);
    const int added = content->property(kAddedMargin).toInt();
    if (margin == added)
        return;
    QMargins margins = content->contentsMargins();
    margins.setBottom(margins.bottom() - added + margin);
    content->setContentsMargins(margins);
    content->setProperty(kAddedMargin, margin > 0 ? QVariant(margin) : QVariant());
}

// An item view that scrolls by pixels scrolls `room` further than its
// rows: its range is the rows' height and the room less what it shows,
// set again whenever the view sets its own (after every layout of its
// rows) and when its viewport or its rows change.
class ViewRoom : public QObject {
public:
    static ViewRoom *of(QAbstractItemView *view)
    {
        auto *room = dynamic_cast<ViewRoom *>(
            view->findChild<QObject *>(QStringLiteral("floatingViewRoom"), Qt::FindDirectChildrenOnly));
        return room ? room : new ViewRoom(view);
    }

    void setRoom(int room)
    {
        if (room == m_room)
            return;
        m_room = room;
        apply();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == m_viewport)
            apply();
        return false;
    }

private:
    explicit ViewRoom(QAbstractItemView *view) : QObject(view), m_view(view), m_viewport(view->viewport())
    {
        setObjectName(QStringLiteral("floatingViewRoom"));
        connect(view->verticalScrollBar(), &QScrollBar::rangeChanged, this, &ViewRoom::apply);
        view->viewport()->installEventFilter(this);
        if (QAbstractItemModel *model = view->model()) {
            // The rows are laid out again before the next paint: once that
            // is done.
            const auto soon = [this] { QTimer::singleShot(0, this, &ViewRoom::apply); };
            connect(model, &QAbstractItemModel::modelReset, this, soon);
            connect(model, &QAbstractItemModel::rowsInserted, this, soon);
            connect(model, &QAbstractItemModel::rowsRemoved, this, soon);
            connect(model, &QAbstractItemModel::layoutChanged, this, soon);
        }
    }

    // The height of all rows, in the view's own measure.
    int rowsHeight() const
    {
        if (const auto *table = qobject_cast<const QTableView *>(m_view))
            return table->verticalHeader()->length();
        const QAbstractItemModel *model = m_view->model();
        const int rows = model ? model->rowCount(m_view->rootIndex()) : 0;
        if (rows == 0)
            return 0;
        const QRect last = m_view->visualRect(model->index(rows - 1, 0, m_view->rootIndex()));
        return last.isValid() ? last.bottom() + 1 + m_view->verticalScrollBar()->value() : 0;
    }

    void apply()
    {
        if (m_applying || m_view->verticalScrollMode() != QAbstractItemView::ScrollPerPixel
            || (m_room == 0 && !m_extended))
            return;
        m_applying = true;
        QScrollBar *bar = m_view->verticalScrollBar();
        bar->setRange(bar->minimum(), std::max(0, rowsHeight() + m_room - m_view->viewport()->height()));
        m_extended = m_room > 0;
        m_applying = false;
    }

    QAbstractItemView *m_view;
    QWidget *m_viewport;
    int m_room = 0;
    bool m_extended = false;
    bool m_applying = false;
};

void setRoom(QAbstractScrollArea *list, int room)
{
    if (list->property(kRoom).toInt() == room)
        return;
    list->setProperty(kRoom, room > 0 ? QVariant(room) : QVariant());
    if (auto *page = qobject_cast<QScrollArea *>(list))
        setPageRoom(page, room);
    else if (auto *view = qobject_cast<QAbstractItemView *>(list))
        ViewRoom::of(view)->setRoom(room);
}

} // namespace

FloatingRoom *FloatingRoom::keep(QWidget *button, QWidget *host, QMargins shadow)
{
    return new FloatingRoom(button, host, shadow);
}

int FloatingRoom::roomOf(const QAbstractScrollArea *list) { return list->property(kRoom).toInt(); }

FloatingRoom::FloatingRoom(QWidget *button, QWidget *host, QMargins shadow)
    : QObject(button), m_button(button), m_host(host), m_shadow(shadow)
{
    Q_ASSERT(host->isAncestorOf(button));
    findLists();
}

void FloatingRoom::watch(QWidget *widget)
{
    if (!widget || m_watched.contains(widget))
        return;
    widget->installEventFilter(this);
    m_watched.append(widget);
}

void FloatingRoom::findLists()
{
    m_findDue = false;
    if (!m_host || !m_button)
        return;
    for (const QPointer<QWidget> &widget : std::as_const(m_watched)) {
        if (widget)
            widget->removeEventFilter(this);
    }
    m_watched.clear();
    // The host (its size), the button and what holds it (shown or hidden).
    watch(m_host);
    for (QWidget *w = m_button; w && w != m_host; w = w->parentWidget())
        watch(w);
    // The outer lists, their viewports (a bar that comes or goes) and what
    // holds them (a card that moves them).
    QList<QPointer<QAbstractScrollArea>> lists;
    for (QAbstractScrollArea *area : m_host->findChildren<QAbstractScrollArea *>()) {
        if (!isList(area) || area->window() != m_host->window())
            continue;
        bool inner = false;
        for (QWidget *w = area->parentWidget(); w && w != m_host && !inner; w = w->parentWidget())
            inner = isList(w);
        if (inner)
            continue;
        lists.append(area);
        watch(area->viewport());
        for (QWidget *w = area; w && w != m_host; w = w->parentWidget())
            watch(w);
    }
    // A list no longer under this host keeps no room for it.
    for (const QPointer<QAbstractScrollArea> &old : std::as_const(m_lists)) {
        if (old && !lists.contains(old))
            setRoom(old, 0);
    }
    m_lists = lists;
    update();
}

void FloatingRoom::findListsSoon()
{
    if (m_findDue)
        return;
    m_findDue = true;
    QTimer::singleShot(0, this, &FloatingRoom::findLists);
}

int FloatingRoom::roomFor(const QAbstractScrollArea *list) const
{
    if (!m_button || !m_host || !m_button->isVisibleTo(m_host))
        return 0;
    const QRect button = QRect(m_button->mapTo(m_host, QPoint(0, 0)), m_button->size()) - m_shadow;
    const QWidget *viewport = list->viewport();
    const QRect shown(viewport->mapTo(m_host, QPoint(0, 0)), viewport->size());
    // Beside the button, or below it, the list has nothing to scroll clear.
    if (shown.right() < button.left() || shown.left() > button.right() || shown.top() > button.bottom())
        return 0;
    return std::max(0, shown.bottom() + 1 - (button.top() - gap));
}

void FloatingRoom::update()
{
    for (const QPointer<QAbstractScrollArea> &list : std::as_const(m_lists)) {
        if (list)
            setRoom(list, roomFor(list));
    }
}

bool FloatingRoom::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        update();
        // A list may have come with the button (the dial of a tab).
        if (event->type() == QEvent::ShowToParent && m_button
            && (watched == m_button || static_cast<QWidget *>(watched)->isAncestorOf(m_button)))
            findListsSoon();
        break;
    case QEvent::ChildAdded:
    case QEvent::LayoutRequest:
        if (watched == m_host)
            findListsSoon();
        break;
    default:
        break;
    }
    return false;
}
