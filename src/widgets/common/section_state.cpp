/*
 * Turns the state of a load into a ring, a message or the content. The choice is made in one
 * place, SectionState::shownFor; SectionState draws the first two itself, while LoadStateView
 * applies the same choice to whole pages, built around a SectionState or around a separate ring
 * page and label. Its page switches pass through setCurrent, which parks the keyboard focus, holds
 * the height during a reload in a scrolling page, and then swaps the pages. The ring or message
 * must be set on the SectionState before that call, because setCurrent asks it whether it is
 * loading.
 */
#include "widgets/common/section_state.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/keep_place.h"

#include "controllers/loadable.h"
#include "widgets/theme/theme.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/wrapped_label.h"
#include "widgets/theme/layouts.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

SectionState::Shown SectionState::shownFor(Load::State state, const QString &error, bool empty, const Texts &texts)
{
    using Kind = Shown::Kind;
    switch (state) {
    case Load::State::Idle:
    case Load::State::Loading:
        return {Kind::Ring, {}, {}};
    case Load::State::Failed:
        return {Kind::Message, texts.failurePrefix + error, texts.failureColor};
    case Load::State::Empty:
    case Load::State::Loaded:
        break;
    }
    // Either the caller's flag or the Empty state is enough. Loaded with `empty` true gives the
    // message when an empty text exists; with no such text the same load falls through to the
    // content.
    if ((empty || state == Load::State::Empty) && !texts.empty.isEmpty())
        return {Kind::Message, texts.empty, texts.emptyColor};
    return {Kind::Content, {}, {}};
}

// With default texts, a failure shows the bare error and an empty load asks for the content.
SectionState::SectionState(const QColor &ringColor, QMargins margins, QWidget *parent)
    : SectionState(ringColor, Texts(), margins, parent)
{
}

SectionState::SectionState(const QColor &ringColor, Texts texts, QMargins margins, QWidget *parent)
    : QWidget(parent), m_loading(new ProgressRing(ringColor, 40, 4)), m_message(new WrappedLabel),
      m_texts(std::move(texts))
{
    // One of the two is shown; a hidden one takes no room.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(margins);
    layout->addWidget(m_loading, 0, Qt::AlignCenter);
    m_message->setObjectName(QStringLiteral("stateMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    Theme::setTextStyle(m_message, 16);
    // An explicit hide keeps the label hidden when the parent is shown later, so the ring is what
    // appears first.
    m_message->hide();
    layout->addWidget(m_message);
}

void SectionState::showLoading()
{
    m_message->hide();
    m_loading->show();
}

void SectionState::showMessage(const QString &text, const QColor &color)
{
    m_message->setText(text);
    // The colour is set on each call, so a message without one does not inherit the colour of the
    // message before it.
    Theme::setTextColor(m_message, color.isValid() ? color : Theme::textSecondary);
    m_loading->hide();
    m_message->show();
}

bool SectionState::showLoad(Load::State state, const QString &error, bool empty)
{
    const Shown shown = shownFor(state, error, empty, m_texts);
    switch (shown.kind) {
    case Shown::Kind::Ring:
        showLoading();
        return false;
    case Shown::Kind::Message:
        showMessage(shown.text, shown.color);
        return false;
    case Shown::Kind::Content:
        break;
    }
    return true;
}

// Tests the ring's own hidden flag instead of its visibility on screen, so the answer holds while
// the section or its window is not shown.
bool SectionState::isLoading() const { return !m_loading->isHidden(); }

LoadStateView::LoadStateView(SectionState *state, QWidget *content, Sharing sharing, QWidget *parent)
    : QWidget(parent), m_sharing(sharing), m_state(state), m_message(state->messageLabel()), m_texts(state->texts())
{
    if (sharing == Sharing::Stacked) {
        auto *stack = new QStackedLayout(this);
        stack->addWidget(state);
        m_layout = stack;
    } else {
        // Hidden, a page takes no room: the place is as tall as the one shown.
        auto *column = Layouts::column(this, {0, 0, 0, 0}, 0);
        column->addWidget(state);
        m_layout = column;
    }
    m_current = state;
    if (content)
        addContent(content);
}

// Here ring and message are separate pages and no SectionState takes part. The label's colour is
// noted at construction so that showMessage can return to it after a tinted message.
LoadStateView::LoadStateView(QWidget *ringPage, QLabel *message, SectionState::Texts texts, QWidget *content,
                             QWidget *parent)
    : QWidget(parent), m_sharing(Sharing::Stacked), m_ringPage(ringPage), m_message(message),
      m_messageColor(message->palette().color(QPalette::WindowText)), m_texts(std::move(texts))
{
    auto *stack = new QStackedLayout(this);
    stack->addWidget(ringPage);
    stack->addWidget(message);
    m_layout = stack;
    m_current = ringPage;
    if (content)
        addContent(content);
}

void LoadStateView::addContent(QWidget *page)
{
    // Outside the stacked mode there is room for one content page, since setCurrent toggles just
    // m_state and m_content there.
    Q_ASSERT(m_sharing == Sharing::Stacked || m_contents.isEmpty());
    if (m_sharing == Sharing::Stacked) {
        static_cast<QStackedLayout *>(m_layout)->addWidget(page);
    } else {
        static_cast<QVBoxLayout *>(m_layout)->addWidget(page);
        page->hide();
    }
    m_contents.append(page);
    // The first page added is the one showContent shows until another is passed to it.
    if (!m_content)
        m_content = page;
}

bool LoadStateView::showLoad(Load::State state, const QString &error, bool empty)
{
    if (!showLoadState(state, error, empty))
        return false;
    showContent();
    return true;
}

// Switches to the ring or message at once, but for content returns true and leaves the current
// page up, so the caller can fill or choose a page before calling showContent.
bool LoadStateView::showLoadState(Load::State state, const QString &error, bool empty)
{
    const SectionState::Shown shown = SectionState::shownFor(state, error, empty, m_texts);
    switch (shown.kind) {
    case SectionState::Shown::Kind::Ring:
        showLoading();
        return false;
    case SectionState::Shown::Kind::Message:
        showMessage(shown.text, shown.color);
        return false;
    case SectionState::Shown::Kind::Content:
        break;
    }
    return true;
}

void LoadStateView::showLoading()
{
    if (m_state) {
        m_state->showLoading();
        setCurrent(m_state);
    } else {
        setCurrent(m_ringPage);
    }
}

void LoadStateView::showMessage(const QString &text, const QColor &color)
{
    if (m_state) {
        m_state->showMessage(text, color);
        setCurrent(m_state);
        return;
    }
    m_message->setText(text);
    // The label keeps its own colour until a message comes with another.
    if (color.isValid() || m_messageTinted) {
        // For example, a red error sets the tint flag; a following message without a colour
        // restores m_messageColor and clears it, and further uncoloured ones leave the label's
        // style alone.
        Theme::setTextColor(m_message, color.isValid() ? color : m_messageColor);
        m_messageTinted = color.isValid();
    }
    setCurrent(m_message);
}

void LoadStateView::showContent(QWidget *page)
{
    // The page is remembered for later calls without an argument. It should already have been
    // added, as showsContent looks it up in m_contents.
    if (page)
        m_content = page;
    setCurrent(m_content);
}

bool LoadStateView::isLoading() const
{
    // A SectionState page serves both ring and message, so being current is not enough; it must
    // also be in its ring mode.
    return m_state ? m_current == m_state && m_state->isLoading() : m_current == m_ringPage;
}

bool LoadStateView::showsContent() const { return m_contents.contains(m_current); }

QWidget *LoadStateView::currentContent() const { return showsContent() ? m_current : nullptr; }

QString LoadStateView::messageText() const
{
    // The label keeps its old text after the view moves on, hence the check of what is shown now.
    if (showsContent() || isLoading())
        return QString();
    return m_message->text();
}

bool LoadStateView::insideScrollingPage() const
{
    for (const QWidget *w = parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(w))
            return true;
    }
    return false;
}

void LoadStateView::setCurrent(QWidget *page)
{
    // The user's place stays: a focus in the page that leaves is parked here
    // (Qt would hand it on and a scroll area around would follow it), and in
    // a page that scrolls, the ring of a reload keeps the room of the
    // content it stands in for until the result is drawn.
    if (page != m_current) {
        // Read before parking, because afterwards the window's focus widget is this view and the
        // original would be lost.
        QWidget *focused = window()->focusWidget();
        if (KeepPlace::parkFocus(m_current, this))
            m_parkedFrom = focused;
    }
    const bool ring = m_state ? page == m_state && m_state->isLoading() : page == m_ringPage;
    // Must run before m_current changes: showsContent still describes the page being left, and
    // height() is still that page's height.
    if (ring && showsContent() && isVisible() && insideScrollingPage()) {
        if (!m_roomHeld)
            m_ownMinimumHeight = minimumHeight();
        m_roomHeld = true;
        // With an own minimum of 0 and a content height of 640, the minimum is 640 while the ring
        // shows and returns to 0 at the next message or content. A minimum set from outside in
        // between is overwritten by that return.
        setMinimumHeight(std::max(m_ownMinimumHeight, height()));
    } else if (!ring && m_roomHeld) {
        m_roomHeld = false;
        setMinimumHeight(m_ownMinimumHeight);
    }
    m_current = page;
    if (m_sharing == Sharing::Stacked) {
        static_cast<QStackedLayout *>(m_layout)->setCurrentWidget(page);
        giveFocusBack();
        return;
    }
    m_state->setVisible(page == m_state);
    m_content->setVisible(page == m_content);
    giveFocusBack();
}

void LoadStateView::giveFocusBack()
{
    // The page that held the focus is back (a reload drew it again): the
    // focus parked here goes back to where the person left it, unless they
    // took it elsewhere meanwhile.
    QWidget *back = m_parkedFrom;
    // The remembered widget is kept while other pages show, for instance a ring and then an error,
    // until the page containing it is current again.
    if (!back || !m_current || !(m_current == back || m_current->isAncestorOf(back)))
        return;
    // Cleared before the checks below, so there is one attempt: if the user has moved on, a later
    // reload does not pull the focus back.
    m_parkedFrom = nullptr;
    if (window()->focusWidget() != this || !back->isVisibleTo(this) || !back->isEnabled()
        || back->focusPolicy() == Qt::NoFocus)
        return;
    back->setFocus(Qt::OtherFocusReason);
}
