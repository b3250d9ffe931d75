#include "widgets/common/navigator.h"

#include "widgets/behaviour/opening_focus.h"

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

void Navigator::pop(const QVariant &result)
{
    if (m_entries.size() <= 1)
        return;
    removeEntry(m_entries.constLast(), result);
    setCurrentWidget(top());
    Q_EMIT topChanged(top());
}

bool Navigator::remove(QWidget *screen, const QVariant &result)
{
    if (m_entries.size() <= 1)
        return false;
    for (Entry *entry : std::as_const(m_entries)) {
        if (entry->screen == screen) {
            const bool wasTop = entry == m_entries.constLast();
            removeEntry(entry, result);
            if (wasTop) {
                setCurrentWidget(top());
                Q_EMIT topChanged(top());
            }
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
