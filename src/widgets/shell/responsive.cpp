#include "widgets/shell/responsive.h"

#include "widgets/behaviour/opening_focus.h"
#include "widgets/common/keep_place.h"
#include "widgets/common/window_watcher.h"
#include "widgets/theme/layouts.h"

#include <QVBoxLayout>

Responsive::Responsive(Builder narrow, Builder wide, QWidget *parent)
    : QWidget(parent), m_narrow(std::move(narrow)), m_wide(std::move(wide)), m_watcher(new WindowWatcher(this))
{
    Layouts::column(this, {0, 0, 0, 0}, 0);
    // Built when first shown (or asked for), then kept to the window's width.
    connect(m_watcher, &WindowWatcher::windowChanged, this, [this] {
        if (m_current || isVisible())
            rearrange();
    });
    connect(m_watcher, &WindowWatcher::windowResized, this, [this] {
        if (m_current)
            rearrange();
    });
}

QWidget *Responsive::current()
{
    if (!m_current) {
        m_watcher->follow();
        rearrange();
    }
    return m_current;
}

bool Responsive::isMobile(const QWidget *widget) { return Breakpoints::isMobile(widget->window()->width()); }

bool Responsive::isWide(const QWidget *widget) { return Breakpoints::isWide(widget->window()->width()); }

void Responsive::rearrange()
{
    const bool wide = isWide(this);
    if (m_current && wide == m_showsWide)
        return;
    // The keyboard held in the arrangement going away goes to the new one's
    // first field, as when the screen opened: what is typed next lands there.
    const bool heldKeyboard = KeepPlace::holdsFocus(m_current);
    if (m_current) {
        m_current->hide();
        m_current->deleteLater();
    }
    m_showsWide = wide;
    m_current = wide ? m_wide() : m_narrow();
    layout()->addWidget(m_current);
    if (heldKeyboard) {
        m_current->show();
        OpeningFocus::open(m_current);
    }
    Q_EMIT arrangementChanged(wide);
}
