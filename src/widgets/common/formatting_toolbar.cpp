/*
 * Builds a strip of icon buttons that act on a text widget. Both kinds of button go through add(),
 * which sets their look and focus rules, puts them in the wrapping layout and records them for
 * button() to find. Mouse, keyboard and shortcut all end in the same button click, so an action
 * has a single way in.
 */
#include "widgets/common/formatting_toolbar.h"

#include "widgets/common/flow_layout.h"
#include "widgets/common/glyph_label.h"

#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QToolButton>

namespace {

// A toolbar button from the keyboard: Enter and Return press it as space
// does (a menu button opens its menu), and stop there.
class ToolbarButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The Enter key of the number pad carries KeypadModifier, so that one is let through; with
        // Ctrl, Shift or Alt the key gets the default handling.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            && !(event->modifiers() & ~Qt::KeypadModifier)) {
            if (menu())
                showMenu();
            else
                click();
            event->accept();
            return;
        }
        QToolButton::keyPressEvent(event);
    }
};

} // namespace

FormattingToolbar::FormattingToolbar(QWidget *text, const QColor &iconColor, int spacing, QMargins margins,
                                     QWidget *parent)
    : QFrame(parent), m_text(text), m_iconColor(iconColor)
{
    setAttribute(Qt::WA_StyledBackground);
    // Given `this` as parent, the flow becomes the toolbar's layout, which add() relies on through
    // layout().
    auto *flow = new FlowLayout(spacing, spacing, Qt::AlignLeft, this);
    flow->setContentsMargins(margins);
}

QToolButton *FormattingToolbar::add(const IconFont::Glyph &glyph, const QString &tooltip)
{
    auto *button = new ToolbarButton(this);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    // Tab reaches it; a click leaves the keyboard (and the selection it
    // acts on) in the text.
    button->setFocusPolicy(Qt::TabFocus);
    button->setCursor(Qt::PointingHandCursor);
    IconFont::setIcon(button, glyph, m_iconColor, 20);
    layout()->addWidget(button);
    m_buttons.append(button);
    return button;
}

QToolButton *FormattingToolbar::addButton(const IconFont::Glyph &glyph, const QString &tooltip,
                                          std::function<void()> run, const QKeySequence &key)
{
    QToolButton *button = add(glyph, tooltip);
    connect(button, &QToolButton::clicked, this, std::move(run));
    if (!key.isEmpty() && m_text) {
        // The shortcut belongs to the text widget and works only while that widget itself has the
        // focus, so the same key stays free elsewhere. It goes through click(), so a disabled
        // button ignores its key too.
        auto *shortcut = new QShortcut(key, m_text);
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, button, &QToolButton::click);
    }
    return button;
}

QToolButton *FormattingToolbar::addMenuButton(const IconFont::Glyph &glyph, const QString &tooltip, QMenu *menu)
{
    QToolButton *button = add(glyph, tooltip);
    // setMenu() does not take ownership, so the button is made the parent. The window flags are
    // passed along because setParent() without them would turn the popup into an embedded child.
    menu->setParent(button, menu->windowFlags());
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}

QToolButton *FormattingToolbar::button(const QString &tooltip) const
{
    // Tooltips serve as keys and are compared exactly; of two equal ones the button added first is
    // found.
    for (QToolButton *b : m_buttons)
        if (b->toolTip() == tooltip)
            return b;
    return nullptr;
}
