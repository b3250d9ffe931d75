#include "widgets/behaviour/keyboard_move.h"

#include "platform/glyphs.h"
#include "widgets/behaviour/tab_stop.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace KeyboardMove {

namespace {

const char *const kMovableName = "keyboardMovable";

// The move under way: which window, which key the moved item carries once
// it is there, and where inside it the focus was.
struct Pending {
    QPointer<QWidget> window;
    QString key;
    bool hadFocus = false;
    QString focusName;   // the focused widget's object name inside the item
    int focusIndex = 0;  // among the item's widgets of that name
    bool taken = false;
};
Pending *pending = nullptr;

// The moved item kept in view while it settles: whenever it or a widget
// around it is placed anew, every scrolling area around it shows it, until
// the person does something else (a key, a press, the wheel).
class ViewKeeper : public QObject {
public:
    static void keep(QWidget *item)
    {
        static QPointer<ViewKeeper> instance;
        if (!instance)
            instance = new ViewKeeper(qApp);
        instance->start(item);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            stop();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            if (watched->isWidgetType() && m_watched.contains(static_cast<QWidget *>(watched)))
                show();
            break;
        default:
            break;
        }
        return false;
    }

private:
    using QObject::QObject;

    void start(QWidget *item)
    {
        stop();
        m_item = item;
        for (QWidget *w = item; w; w = w->parentWidget()) {
            m_watched.append(w);
            if (w->isWindow())
                break;
        }
        qApp->installEventFilter(this);
        show();
    }

    void stop()
    {
        if (!m_item && m_watched.isEmpty())
            return;
        qApp->removeEventFilter(this);
        m_item = nullptr;
        m_watched.clear();
    }

    void show()
    {
        if (!m_item || !m_item->isVisible())
            return;
        for (QWidget *w = m_item->parentWidget(); w; w = w->parentWidget()) {
            auto *area = qobject_cast<QScrollArea *>(w);
            if (area && area->widget() && area->widget()->isAncestorOf(m_item))
                showIn(area, m_item);
            if (w->isWindow())
                break;
        }
    }

    // Out of the area's outer quarters (where the page's edges and a
    // floating button may hide it), the item comes to the area's middle;
    // one taller than the area shows its top.
    static void showIn(QScrollArea *area, const QWidget *item)
    {
        const QRect rect(item->mapTo(area->widget(), QPoint(0, 0)), item->size());
        const QSize view = area->viewport()->size();
        const auto place = [](QScrollBar *bar, int start, int length, int extent) {
            const int margin = qMax(kEdge, extent / 4);
            const int first = bar->value() + margin;
            const int last = bar->value() + extent - margin;
            if (start >= first && start + length <= last)
                return;
            bar->setValue(length > extent - 2 * kEdge ? start - kEdge : start + length / 2 - extent / 2);
        };
        place(area->verticalScrollBar(), rect.top(), rect.height(), view.height());
        place(area->horizontalScrollBar(), rect.left(), rect.width(), view.width());
    }

    static constexpr int kEdge = 16;

    QPointer<QWidget> m_item;
    QList<QPointer<QWidget>> m_watched;
};

bool holds(const QWidget *item, const QWidget *focus)
{
    return item && focus && (focus == item || item->isAncestorOf(focus));
}

// The widget inside `item` that takes the focus the moved item had.
QWidget *focusTarget(QWidget *item, const QString &name, int index)
{
    if (!name.isEmpty()) {
        const QList<QWidget *> named = item->findChildren<QWidget *>(name);
        QWidget *same = named.value(index);
        if (same && same->isVisible() && same->isEnabled() && same->focusPolicy() != Qt::NoFocus)
            return same;
    }
    if (item->focusPolicy() != Qt::NoFocus)
        return item;
    for (QWidget *w = item->nextInFocusChain(); w && w != item && item->isAncestorOf(w); w = w->nextInFocusChain())
        if (isTabStop(w) && w->isVisible() && w->isEnabled())
            return w;
    return item;
}

QMenu *subMenu(QMenu *menu, const QString &title)
{
    for (QAction *action : menu->actions())
        if (action->menu() && action->text() == title)
            return action->menu();
    return menu->addMenu(title);
}

} // namespace

QString stepText(Step step)
{
    switch (step) {
    case Step::Up:
        return QStringLiteral("Mover para cima");
    case Step::Down:
        return QStringLiteral("Mover para baixo");
    case Step::Left:
        return QStringLiteral("Mover para a esquerda");
    case Step::Right:
        return QStringLiteral("Mover para a direita");
    }
    return {};
}

QKeySequence stepKeys(Step step)
{
    switch (step) {
    case Step::Up:
        return QKeySequence(Qt::CTRL | Qt::Key_Up);
    case Step::Down:
        return QKeySequence(Qt::CTRL | Qt::Key_Down);
    case Step::Left:
        return QKeySequence(Qt::CTRL | Qt::Key_Left);
    case Step::Right:
        return QKeySequence(Qt::CTRL | Qt::Key_Right);
    }
    return {};
}

IconFont::Glyph stepGlyph(Step step)
{
    switch (step) {
    case Step::Up:
        return Glyphs::arrowUpward;
    case Step::Down:
        return Glyphs::arrowDownward;
    case Step::Left:
        return Glyphs::arrowBack;
    case Step::Right:
        return Glyphs::arrowForward;
    }
    return Glyphs::arrowForward;
}

std::optional<Step> stepOf(const QKeyEvent *event)
{
    // The keypad's arrows count as arrows.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return std::nullopt;
    switch (event->key()) {
    case Qt::Key_Up:
        return Step::Up;
    case Qt::Key_Down:
        return Step::Down;
    case Qt::Key_Left:
        return Step::Left;
    case Qt::Key_Right:
        return Step::Right;
    default:
        return std::nullopt;
    }
}

bool isMenuKey(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Menu && mods == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
}

QString placesText() { return QStringLiteral("Mover para"); }

QString entryValue(Step step)
{
    switch (step) {
    case Step::Up:
        return QStringLiteral("moveUp");
    case Step::Down:
        return QStringLiteral("moveDown");
    case Step::Left:
        return QStringLiteral("moveLeft");
    case Step::Right:
        return QStringLiteral("moveRight");
    }
    return {};
}

QMenu *addPlaces(QMenu *menu, const QList<Place> &places, const std::function<void(const Place &)> &choose)
{
    if (std::none_of(places.begin(), places.end(), [](const Place &place) { return !place.current; }))
        return nullptr;
    // Levels every place shares name nothing to choose between.
    int shared = 0;
    for (;; ++shared) {
        bool same = true;
        for (const Place &place : places)
            same = same && place.path.size() > shared + 1 && place.path.at(shared) == places.first().path.at(shared);
        if (!same)
            break;
    }
    QMenu *top = menu->addMenu(placesText());
    top->setObjectName(QStringLiteral("movePlaces"));
    for (const Place &place : places) {
        QMenu *level = top;
        const QStringList path = place.path.mid(shared);
        for (qsizetype i = 0; i + 1 < path.size(); ++i)
            level = subMenu(level, path.at(i));
        QAction *entry = level->addAction(path.value(path.size() - 1));
        entry->setEnabled(!place.current);
        QObject::connect(entry, &QAction::triggered, menu, [choose, place] { choose(place); });
    }
    return top;
}

// ---------------------------------------------------------------------------

Movable::Movable(QWidget *item, const QString &key) : QObject(item), m_item(item), m_key(key)
{
    setObjectName(QString::fromLatin1(kMovableName));
    item->installEventFilter(this);
    // Shift+F10 asks for the item's menu wherever the focus is inside it (the
    // menu key comes as a context menu event, below).
    auto *menuKey = new QAction(item);
    menuKey->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10));
    menuKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(menuKey, &QAction::triggered, this, [this] { openMenu(); });
    item->addAction(menuKey);
}

Movable *Movable::install(QWidget *item, const QString &key)
{
    if (Movable *existing = item->findChild<Movable *>(QString::fromLatin1(kMovableName), Qt::FindDirectChildrenOnly)) {
        existing->setKey(key);
        return existing;
    }
    return new Movable(item, key);
}

Movable *Movable::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *found = w->findChild<Movable *>(QString::fromLatin1(kMovableName), Qt::FindDirectChildrenOnly))
            return found;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

void Movable::setSteps(Steps steps, std::function<bool(Step)> can, std::function<void(Step)> run)
{
    m_steps = std::move(steps);
    m_can = std::move(can);
    m_run = std::move(run);
    for (Step step : std::as_const(m_steps)) {
        auto *keys = new QAction(stepText(step), m_item);
        keys->setShortcut(stepKeys(step));
        keys->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Taken whether the item can go or not: at the end of its list the
        // keys leave it where it is rather than doing something else.
        connect(keys, &QAction::triggered, this, [this, step] { this->step(step); });
        m_item->addAction(keys);
    }
}

void Movable::setPlaces(std::function<QList<Place>()> places) { m_places = std::move(places); }

void Movable::setMenu(std::function<void()> open) { m_menu = std::move(open); }

bool Movable::canStep(Step step) const { return m_steps.contains(step) && m_can && m_can(step); }

void Movable::step(Step step)
{
    if (!canStep(step))
        return;
    perform([run = m_run, step] { run(step); }, m_key);
}

void Movable::moveTo(const Place &place)
{
    if (place.run)
        perform(place.run, place.key.isEmpty() ? m_key : place.key);
}

void Movable::perform(const std::function<void()> &run, const QString &key)
{
    QPointer<QWidget> item = m_item;
    if (!item)
        return;
    Pending move;
    move.window = item->window();
    move.key = key;
    QWidget *focus = move.window->focusWidget();
    move.hadFocus = holds(item, focus);
    if (move.hadFocus && focus != item) {
        move.focusName = focus->objectName();
        move.focusIndex = int(item->findChildren<QWidget *>(move.focusName).indexOf(focus));
    }
    Pending *outer = pending;
    pending = &move;
    run();
    pending = outer;
    if (move.taken || !item || !item->isVisible())
        return;
    // The host placed the same widget anew.
    if (move.hadFocus && !holds(item, move.window->focusWidget()))
        focusTarget(item, move.focusName, move.focusIndex)->setFocus(Qt::OtherFocusReason);
    ViewKeeper::keep(item);
}

void Movable::takeOver()
{
    pending->taken = true;
    if (pending->hadFocus)
        focusTarget(m_item, pending->focusName, pending->focusIndex)->setFocus(Qt::OtherFocusReason);
    ViewKeeper::keep(m_item);
}

int Movable::addEntries(QMenu *menu, const AddEntry &add)
{
    int added = 0;
    QPointer<Movable> self(this);
    for (Step step : std::as_const(m_steps)) {
        if (!canStep(step))
            continue;
        QAction *entry = add ? add(menu, step) : menu->addAction(stepText(step));
        entry->setData(entryValue(step));
        connect(entry, &QAction::triggered, this, [self, step] {
            if (self)
                self->step(step);
        });
        ++added;
    }
    if (m_places) {
        const QList<Place> places = m_places();
        if (addPlaces(menu, places, [self](const Place &place) {
                if (self)
                    self->moveTo(place);
            }))
            ++added;
    }
    return added;
}

QMenu *Movable::openMenu()
{
    if (!m_item)
        return nullptr;
    if (m_menu) {
        m_menu();
        return nullptr;
    }
    auto *menu = new QMenu(m_item);
    menu->setObjectName(QStringLiteral("moveMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (addEntries(menu) == 0) {
        delete menu;
        return nullptr;
    }
    menu->popup(m_item->mapToGlobal(QPoint(0, m_item->height())));
    return menu;
}

bool Movable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_item) {
        switch (event->type()) {
        case QEvent::Show:
            if (pending && !pending->taken && pending->key == m_key && m_item->window() == pending->window)
                takeOver();
            break;
        case QEvent::ContextMenu:
            // The menu key: the press of a mouse button keeps its own meaning.
            if (static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
                openMenu();
                event->accept();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace KeyboardMove
