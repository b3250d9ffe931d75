#include "widgets/common/navigator.h"

#include "widgets/behaviour/opening_focus.h"
#include "widgets/behaviour/focus_return.h"

#include <QCoroSignal>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNavigator, "varena.navigator")

namespace {
const char *const kRemoved = "varenaNavigatorRemoved";
}

// One screen on the stack; tells pushForResult when the screen leaves.
class Navigator::Entry : public QObject {
    Q_OBJECT
public:
    explicit Entry(QWidget *screen, QObject *parent) : QObject(parent), screen(screen) {}
    QPointer<QWidget> screen;
    // What had the keyboard when the screen opened (a tile, a button, the
    // button whose menu held the entry): it gets it back when the screen
    // closes.
    FocusReturn::Place opener;

Q_SIGNALS:
    void finished(const QVariant &result);
};

Navigator::Navigator(QWidget *parent) : QStackedWidget(parent) {}

Navigator::~Navigator() = default;

Navigator *Navigator::of(const QWidget *widget)
{
    for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *nav = qobject_cast<Navigator *>(w))
            return nav;
    }
    return nullptr;
}

bool Navigator::isMounted(const QWidget *widget)
{
    if (!widget)
        return false;
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->property(kRemoved).toBool())
            return false;
    }
    return true;
}

void Navigator::markRemoved(QWidget *widget)
{
    if (widget)
        widget->setProperty(kRemoved, true);
}

Navigator::Entry *Navigator::add(QWidget *screen)
{
    auto *entry = new Entry(screen, this);
    entry->opener = FocusReturn::placeOf(window()->focusWidget());
    m_entries.append(entry);
    addWidget(screen);
    setCurrentWidget(screen);
    // The keyboard leaves the screen below for the new one's first field
    // (the stack would give it to whatever control comes first).
    OpeningFocus::open(screen);
    Q_EMIT topChanged(screen);
    return entry;
}

void Navigator::removeEntry(Entry *entry, const QVariant &result)
{
    m_entries.removeOne(entry);
    if (QWidget *screen = entry->screen) {
        markRemoved(screen);
        removeWidget(screen);
        screen->hide();
        screen->deleteLater();
    }
    Q_EMIT entry->finished(result);
    entry->deleteLater();
}

void Navigator::push(QWidget *screen) { add(screen); }

QCoro::Task<QVariant> Navigator::pushForResult(QWidget *screen)
{
    Entry *entry = add(screen);
    auto finished = qCoro(entry, &Entry::finished);
    co_return co_await std::move(finished);
}

void Navigator::closeTop(const QVariant &result)
{
    Entry *leaving = m_entries.constLast();
    QWidget *below = m_entries.at(m_entries.size() - 2)->screen;
    // The screen below shows first, so that the keyboard goes back to a
    // control that is shown; the one leaving is hidden before its focus
    // could be handed on along Qt's order (to the header's first button,
    // scrolling whatever page lies in between).
    setCurrentWidget(below);
    giveBack(leaving->opener, below);
    removeEntry(leaving, result);
    Q_EMIT topChanged(top());
}

void Navigator::giveBack(const FocusReturn::Place &opener, QWidget *screen)
{
    if (!screen)
        return;
    // The opener, or its record's control in a list drawn anew (its
    // neighbour's when it is gone), else the screen's first control; only
    // inside the screen now shown.
    FocusReturn::Place inScreen = opener;
    if (inScreen.control && !screen->isAncestorOf(inScreen.control))
        inScreen.control = nullptr;
    if (inScreen.list && !screen->isAncestorOf(inScreen.list))
        inScreen.list = nullptr;
    FocusReturn::giveBack(inScreen, screen);
}

void Navigator::pop(const QVariant &result)
{
    if (m_entries.size() <= 1)
        return;
    closeTop(result);
}

bool Navigator::remove(QWidget *screen, const QVariant &result)
{
    if (m_entries.size() <= 1)
        return false;
    for (Entry *entry : std::as_const(m_entries)) {
        if (entry->screen == screen) {
            if (entry == m_entries.constLast())
                closeTop(result);
            else
                removeEntry(entry, result);
            return true;
        }
    }
    return false;
}

void Navigator::replace(QWidget *screen)
{
    Entry *old = m_entries.isEmpty() ? nullptr : m_entries.constLast();
    add(screen);
    if (old)
        removeEntry(old, {});
}

void Navigator::resetTo(QWidget *screen)
{
    const QList<Entry *> old = m_entries;
    add(screen);
    for (Entry *entry : old)
        removeEntry(entry, {});
}

void Navigator::setRouteFactory(NameOnlyRouteFactory factory)
{
    m_factory = [factory = std::move(factory)](const QString &name, const QVariant &) {
        return factory ? factory(name) : nullptr;
    };
}

QWidget *Navigator::buildNamed(const QString &name, const QVariant &argument) const
{
    QWidget *screen = m_factory ? m_factory(name, argument) : nullptr;
    if (!screen)
        qCDebug(lcNavigator) << "no route for" << name.section(QLatin1Char('?'), 0, 0);
    return screen;
}

bool Navigator::pushNamed(const QString &name, const QVariant &argument)
{
    QWidget *screen = buildNamed(name, argument);
    if (!screen)
        return false;
    push(screen);
    return true;
}

QCoro::Task<QVariant> Navigator::pushNamedForResult(const QString &name, const QVariant &argument)
{
    QWidget *screen = buildNamed(name, argument);
    if (!screen)
        co_return QVariant();
    co_return co_await pushForResult(screen);
}

bool Navigator::replaceNamed(const QString &name, const QVariant &argument)
{
    QWidget *screen = buildNamed(name, argument);
    if (!screen)
        return false;
    replace(screen);
    return true;
}

QWidget *Navigator::top() const { return m_entries.isEmpty() ? nullptr : m_entries.constLast()->screen.data(); }

QList<QWidget *> Navigator::screens() const
{
    QList<QWidget *> out;
    for (Entry *entry : m_entries)
        out.append(entry->screen.data());
    return out;
}

#include "navigator.moc"
