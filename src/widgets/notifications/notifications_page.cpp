/*
 * Shows the user's notifications on a page that slides in over the previous screen. Clicks on
 * chips, tiles and buttons go to the controller, whose changed signal runs refresh(); that picks
 * the ring, the empty notice or the list, and for the list has rebuildTiles() make every tile
 * anew. The view remembers just the filter it last drew, which decides between keeping the scroll
 * position and starting at the top with a cross-fade. The page around it moves its content by
 * m_offset, which the animation, the placing and the painting share.
 */
#include "widgets/behaviour/focus_return.h"
#include "widgets/notifications/notifications_page.h"

#include "controllers/notifications/notifications_controller.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "utils/relative_time.h"
#include "widgets/behaviour/tap_target.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/clamped_text.h"
#include "widgets/common/cross_fade.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/keep_place.h"
#include "widgets/common/my_custom_scroll_behavior.h"
#include "widgets/common/navigator.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/pull_to_refresh.h"
#include "widgets/notifications/notification_icon.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"
#include "platform/clear_pixmap.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

namespace {

using IconFont::Glyph;
using IconFont::Style;


// Writes a style sheet colour with its alpha, which QColor::name() leaves out by default. Alpha
// runs from 0 to 255, so black at alpha 128 gives rgba(0,0,0,128).
QString rgba(const QColor &c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// The line sits in a holder whose margins inset it on both sides: in a list 400 wide, an indent of
// 16 leaves a line of 368. The holder is returned without a parent, so the caller has to add it to
// a layout, which gives it one.
QFrame *notificationDivider(int indent = 0)
{
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
    auto *holder = new QFrame;
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(indent, 0, indent, 0);
    layout->addWidget(line);
    return holder;
}

// The type's glyph in a circle with 8 logical pixels of inner space.
QPixmap circledGlyph(const Glyph &glyph, bool read, qreal dpr)
{
    constexpr int icon = 24;
    // 24 + 16 = 40, the fixed size of the tile's icon label; the glyph is drawn at 8, 8 to sit in
    // the middle. Change these together.
    constexpr int side = icon + 16;
    QPixmap pixmap = clearPixmap(QSize(side, side), dpr);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // A copy, so lowering the alpha to a tenth for unread notifications leaves the theme's own
    // colour as it is.
    QColor circle = read ? Theme::grey200 : Theme::brandRed;
    if (!read)
        circle.setAlphaF(0.1);
    p.setBrush(circle);
    p.drawEllipse(QRectF(0, 0, side, side));
    p.drawPixmap(8, 8, IconFont::pixmap(glyph, read ? Theme::grey : Theme::brandRed, icon, dpr));
    return pixmap;
}

// The selected chip keeps a border in its fill colour instead of having none, so border and
// padding take the same room in both states.
QString chipStyle(bool selected)
{
    if (selected)
        return QStringLiteral("QPushButton { background-color: %1; color: white; font-weight: 700;"
                              " border: 1px solid %1; border-radius: 10px; padding: 4px 14px; }")
            .arg(Theme::brandRed.name());
    // The text colour goes through rgba() so that any alpha it has is kept; name() would reduce it
    // to #RRGGBB.
    return QStringLiteral("QPushButton { background-color: %1; color: %2; font-weight: 400;"
                          " border: 1px solid %3; border-radius: 10px; padding: 4px 14px; }")
        .arg(Theme::grey200.name(), rgba(Theme::textPrimary), Theme::grey300.name());
}

} // namespace

// ================================================================== tile

NotificationTile::NotificationTile(const NotificationModel &notification, bool expanded, QWidget *parent)
    : QWidget(parent), m_notification(notification)
{
    TapTarget::attach(this, [this] { Q_EMIT tapped(); }, 0);
    auto *row = Layouts::row(this, {16, 12, 16, 12}, 16);

    m_icon = new QLabel;
    m_icon->setObjectName(QStringLiteral("typeIcon"));
    m_icon->setFixedSize(40, 40);
    m_icon->setPixmap(circledGlyph(NotificationIcon::glyphFor(notification.type), notification.is_read,
                                   devicePixelRatioF()));
    row->addWidget(m_icon, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = Theme::label(notification.title, 15, notification.is_read ? QFont::Normal : QFont::Bold,
                           Theme::textPrimary);
    m_title->setWordWrap(true);
    // The mouse passes through to the tile, so a click on the title is a tap on the tile. The time
    // label does the same, but the body does not, as it answers clicks itself.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(m_title);
    // Without a body, m_body stays null, which keyPressEvent() checks for, and the gap of 4 under
    // the text is left out too.
    if (notification.body) {
        // 0 lifts the limit of lines. The state is fixed for this tile's life: a toggle goes out
        // as bodyTapped and comes back as a new tile.
        m_body = new ClampedText(*notification.body, expanded ? 0 : 2);
        Theme::setTextStyle(m_body, 14);
        m_body->setColor(Theme::textSecondary);
        m_body->setCursor(Qt::PointingHandCursor);
        connect(m_body, &ClampedText::clicked, this, &NotificationTile::bodyTapped);
        // The tile is one stop: the arrows show the body whole (Right) and
        // shorten it again (Left), as a click on it does.
        m_expanded = expanded;
        texts->addWidget(m_body);
        texts->addSpacing(4);
    }
    m_time = Theme::label(RelativeTime::format(notification.created_at), 12, QFont::Normal, Theme::grey);
    m_time->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(m_time);
    row->addLayout(texts, 1);
}

// bodyTapped is a toggle, so the check against m_expanded is what gives each arrow one direction:
// Right on an expanded body, or Left on a shortened one, emits nothing. Such keys go on to
// QWidget, which leaves them for the parent.
void NotificationTile::keyPressEvent(QKeyEvent *event)
{
    // Arrows on the number pad carry KeypadModifier, as arrow keys on macOS do, so it is masked
    // out. Ctrl+Right still counts as not plain.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (m_body && plain
        && ((event->key() == Qt::Key_Right && !m_expanded) || (event->key() == Qt::Key_Left && m_expanded))) {
        // This may end in rebuildTiles(), which takes this very tile out of the list. Its
        // deleteLater() keeps the object alive until the handler has returned.
        Q_EMIT bodyTapped();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ============================================================= list view

NotificationListView::NotificationListView(NotificationsController *notifications, QWidget *parent)
    : QWidget(parent), m_notifications(notifications)
{
    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);

    // Heading row.
    auto *heading = Layouts::row(nullptr, {16, 16, 8, 8}, 4);
    heading->addWidget(Theme::label(QStringLiteral("Notificações"), 18, QFont::Bold, Theme::textPrimary), 1);
    m_markAll = new QPushButton(QStringLiteral("Marcar como lidas"));
    m_markAll->setObjectName(QStringLiteral("markAllRead"));
    m_markAll->setProperty("variant", QStringLiteral("text"));
    m_markAll->setCursor(Qt::PointingHandCursor);
    heading->addWidget(m_markAll);
    m_clear = new QToolButton;
    m_clear->setObjectName(QStringLiteral("clearAll"));
    m_clear->setIcon(IconFont::icon(Glyphs::deleteSweep, Theme::brandRed, 24));   // delete_sweep
    m_clear->setIconSize(QSize(24, 24));
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setToolTip(QStringLiteral("Limpar todas as notificações"));
    heading->addWidget(m_clear);
    layout->addLayout(heading);

    // Filter chips in a strip that scrolls sideways, also by mouse drag.
    auto *strip = new QScrollArea;
    strip->setObjectName(QStringLiteral("filterChips"));
    // 4 more than the height of the chips. A scroll bar would take its room from them, hence both
    // are off.
    strip->setFixedHeight(36);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setWidgetResizable(true);
    auto *chipRow = new QWidget;
    auto *chips = Layouts::row(chipRow, {16, 0, 16, 0}, 8);
    for (const NotificationIcon::Chip &chip : NotificationIcon::chips()) {
        auto *button = new QPushButton(chip.label);
        button->setCursor(Qt::PointingHandCursor);
        button->setFixedHeight(32);
        Theme::setTextStyle(button, 13);
        // Copied for the lambda, which outlives this pass of the loop. The click does not recolour
        // the chips; refresh() does that from the controller's filter.
        const std::optional<QString> type = chip.type;
        connect(button, &QPushButton::clicked, this, [this, type] {
            if (m_notifications)
                m_notifications->chooseChip(type);
        });
        chips->addWidget(button);
        // The order must stay that of NotificationIcon::chips(), because refresh() pairs button i
        // with chip i.
        m_chips.append(button);
    }
    chips->addStretch(1);
    strip->setWidget(chipRow);
    Theme::makeTransparent(strip);
    MyCustomScrollBehavior::apply(strip);
    layout->addWidget(strip);
    layout->addSpacing(8);
    layout->addWidget(notificationDivider());

    // The rest: ring, empty notice or the list.
    m_body = new QStackedWidget;
    m_progressPage = new QWidget;
    auto *ringLayout = new QVBoxLayout(m_progressPage);
    ringLayout->addWidget(new ProgressRing(Theme::brandRed, 36, 3.5), 0, Qt::AlignCenter);
    m_body->addWidget(m_progressPage);

    m_emptyPage = new QWidget;
    auto *emptyLayout = new QVBoxLayout(m_emptyPage);
    emptyLayout->addStretch(1);
    auto *bellOff = new QLabel;
    IconFont::setGlyph(bellOff, Glyphs::notificationsOff, Theme::grey, 48);   // notifications_off
    bellOff->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(bellOff);
    auto *emptyText = Theme::label(QStringLiteral("Nenhuma notificação encontrada."), 15, QFont::Normal, Theme::grey);
    emptyText->setObjectName(QStringLiteral("emptyNotice"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyText);
    emptyLayout->addStretch(1);
    m_body->addWidget(m_emptyPage);

    m_listArea = new QScrollArea;
    m_listArea->setObjectName(QStringLiteral("notificationList"));
    m_listArea->setWidgetResizable(true);
    m_listArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body->addWidget(m_listArea);
    layout->addWidget(m_body, 1);

    // This belongs to the list area, which is hidden while the ring or the empty notice is up. The
    // page's refresh button and shortcuts call the same fetch.
    auto *pull = new PullToRefresh(m_listArea->viewport(), m_listArea);
    connect(pull, &PullToRefresh::triggered, this, [this] {
        if (m_notifications)
            m_notifications->fetchNotifications();
    });

    // Without a controller nothing is connected and refresh() returns at once, so the stack stays
    // on the page added first, the ring. The lambdas test the QPointer again because the
    // controller may be deleted before the view.
    if (m_notifications) {
        connect(m_notifications, &NotificationsController::changed, this, &NotificationListView::refresh);
        connect(m_markAll, &QPushButton::clicked, m_notifications, &NotificationsController::markAllAsRead);
        connect(m_clear, &QToolButton::clicked, m_notifications, &NotificationsController::deleteAll);
    }
    // The controller may hold notifications already, and changed tells only of later changes.
    refresh();
}

// Compares the whole visible label. The first match wins, and an unknown label gives nullptr.
QPushButton *NotificationListView::chip(const QString &label) const
{
    for (QPushButton *button : m_chips) {
        if (button->text() == label)
            return button;
    }
    return nullptr;
}

// Tiles are made with the content widget as their parent, so its direct children list them in the
// order shown. Before the first list is drawn the result is empty; under the ring or the empty
// notice it still holds the tiles drawn last.
QList<NotificationTile *> NotificationListView::tiles() const
{
    if (!m_listContent)
        return {};
    return m_listContent->findChildren<NotificationTile *>(Qt::FindDirectChildrenOnly);
}

// The pointer is good only until the next rebuildTiles(), so keep the id rather than the tile.
NotificationTile *NotificationListView::tile(int notificationId) const
{
    for (NotificationTile *t : tiles()) {
        if (t->notification().id == notificationId)
            return t;
    }
    return nullptr;
}

bool NotificationListView::showsProgress() const { return m_body->currentWidget() == m_progressPage; }

bool NotificationListView::showsEmptyNotice() const { return m_body->currentWidget() == m_emptyPage; }

// The buttons and chips are set before the early returns, so they are right whichever page is
// shown. Loading is tested before emptiness: a reload shows the ring even while older
// notifications are held.
void NotificationListView::refresh()
{
    if (!m_notifications)
        return;
    const auto &held = m_notifications->notifications();
    m_markAll->setVisible(m_notifications->unreadCount() > 0);
    m_clear->setVisible(held && !held->isEmpty());

    // Both sides are optionals, so an unset filter selects a chip whose type is unset.
    for (qsizetype i = 0; i < m_chips.size(); ++i)
        m_chips.at(i)->setStyleSheet(chipStyle(NotificationIcon::chips().at(i).type == m_notifications->filter()));

    if (m_notifications->isLoading()) {
        m_body->setCurrentWidget(m_progressPage);
        return;
    }
    if (!held || held->isEmpty()) {
        m_body->setCurrentWidget(m_emptyPage);
        return;
    }
    // The outer optional is empty until a list has been drawn, the inner one when no filter is
    // set. A fade needs an old list in view: the first drawing, and a list that follows the ring,
    // appear without one.
    const bool filterChanged = m_shownFilter && *m_shownFilter != m_notifications->filter()
        && m_body->currentWidget() == m_listArea && isVisible();
    if (filterChanged)
        crossFade();
    m_body->setCurrentWidget(m_listArea);
    rebuildTiles();
}

// Replaces the whole content instead of patching tiles. Scroll position, filter and focus are read
// from the old content first, then the new tiles are built and swapped in, and last the position
// and focus are restored.
void NotificationListView::rebuildTiles()
{
    const int scroll = m_listArea->verticalScrollBar()->value();
    // Must be compared before the next line overwrites the filter last drawn.
    const bool sameFilter = m_shownFilter && *m_shownFilter == m_notifications->filter();
    m_shownFilter = m_notifications->filter();

    // The tile that holds the keyboard, by its notification.
    std::optional<int> focusedId;
    // The focus may be on a child of a tile, so this climbs until it meets the tile or leaves the
    // list content.
    for (QWidget *w = QApplication::focusWidget(); w && m_listContent && m_listContent->isAncestorOf(w);
         w = w->parentWidget()) {
        if (auto *tile = qobject_cast<NotificationTile *>(w)) {
            focusedId = tile->notification().id;
            break;
        }
    }

    auto *content = new QWidget;
    auto *column = Layouts::column(content, {0, 0, 0, 0}, 0);
    QWidget *refocus = nullptr;
    const QList<NotificationModel> visible = m_notifications->visibleNotifications();
    for (qsizetype i = 0; i < visible.size(); ++i) {
        const NotificationModel &n = visible.at(i);
        if (i > 0)
            column->addWidget(notificationDivider(16));
        // Only the tile whose id equals expandedId() is built expanded, so expanding another body
        // shortens this one.
        auto *tile = new NotificationTile(n, m_notifications->expandedId() == n.id, content);
        const int id = n.id;
        connect(tile, &NotificationTile::bodyTapped, this, [this, id] {
            if (m_notifications)
                m_notifications->toggleExpanded(id);
        });
        // The lambda keeps its own copy of the notification, since the list it comes from is gone
        // when the tap happens.
        connect(tile, &NotificationTile::tapped, this, [this, n] {
            if (m_notifications)
                m_notifications->tap(n);
        });
        column->addWidget(tile);
        FocusReturn::setRecord(tile, id);
        // An empty focusedId equals no id, so refocus stays null if the keyboard was elsewhere or
        // its notification is no longer listed.
        if (focusedId == id)
            refocus = tile;
    }
    column->addStretch(1);
    // The keyboard stays on the tile that it was on: its
    // place is kept while the old tiles go (FocusReturn).
    if (m_listContent)
        KeepPlace::parkFocus(m_listContent, m_listArea);
    // The old content may be the sender of the click that led here.
    if (QWidget *old = m_listArea->takeWidget())
        old->deleteLater();
    // From here on tiles() answers from the new content, while the old one waits without a parent
    // for the event loop to delete it.
    m_listContent = content;
    m_listArea->setWidget(content);
    // setWidget() puts the bars back to 0, so the position has to be set after it. The bar limits
    // the value to its range if the list got shorter; under a new filter the list stays at the
    // top.
    if (sameFilter)
        m_listArea->verticalScrollBar()->setValue(scroll);
    // Needs the new tiles and their records in place. The check after it passes the focus on only
    // if the list area has it, so a focus that has gone elsewhere is left there.
    FocusReturn::drawn(m_listArea);
    // A tile drawn anew under the keyboard (its body shown whole or
    // shortened by the arrows) keeps it.
    if (refocus && QApplication::focusWidget() == m_listArea)
        refocus->setFocus(Qt::OtherFocusReason);
}

// Takes the picture from the live list area, so it has to run before rebuildTiles() replaces the
// tiles.
void NotificationListView::crossFade()
{
    // The old list, as it looked, fades out over the new one in 300 ms.
    CrossFade::fadeOut(m_body, m_listArea->grab(), m_body->rect(), 300);
}

// ================================================================== page

NotificationsPage::NotificationsPage(NotificationsController *notifications, QPixmap behind, QWidget *parent)
    : QWidget(parent), m_notifications(notifications), m_behind(std::move(behind))
{
    setObjectName(QStringLiteral("notificationsPage"));
    // The page has no layout of its own: placeContent() sets this widget's geometry by hand, and a
    // layout would put it back on its next pass.
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("notificationsContent"));
    // An opaque background keeps the picture behind out of sight except to the left of the sliding
    // edge.
    m_content->setAutoFillBackground(true);
    auto *layout = Layouts::column(m_content, {0, 0, 0, 0}, 0);

    auto *bar = new AppBar(QStringLiteral("notificationsBar"), QStringLiteral("Notificações"), AppBar::plain());
    m_close = bar->addLeadingButton(Glyphs::close, QStringLiteral("Fechar"));   // close
    m_close->setObjectName(QStringLiteral("closeNotifications"));
    connect(m_close, &QToolButton::clicked, this, &NotificationsPage::closePage);
    m_refresh = bar->addAction(Glyphs::refresh, QStringLiteral("Atualizar (F5)"));   // refresh
    m_refresh->setObjectName(QStringLiteral("refreshNotifications"));
    layout->addWidget(bar);

    m_view = new NotificationListView(notifications);
    layout->addWidget(m_view, 1);

    auto reload = [this] {
        if (m_notifications)
            m_notifications->fetchNotifications();
    };
    connect(m_refresh, &QToolButton::clicked, this, reload);
    PullToRefresh::addShortcuts(this, reload);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The default context is the whole window, where Escape would also close the page with the
    // focus outside it.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &NotificationsPage::closePage);

    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(300);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    // m_offset is the left edge of the content. On a page 1000 wide, halfway through the 300 ms,
    // OutCubic has covered 0.875 of the way and the offset is 125.
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_offset = value.toInt();
        placeContent();
        update();
    });
    // Once the content covers the page the picture is not needed; dropping it releases its memory
    // and lets paintEvent() return at once.
    connect(m_slide, &QVariantAnimation::finished, this, [this] {
        m_behind = QPixmap();
        update();
    });
}

bool NotificationsPage::isSliding() const { return m_slide->state() == QAbstractAnimation::Running; }

// Does nothing if the page has no navigator.
void NotificationsPage::closePage()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->remove(this);
}

void NotificationsPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The slide runs on the first show only. A later one, as when a minimised window is restored,
    // leaves the content in its place.
    if (m_slid)
        return;
    m_slid = true;
    m_slide->setStartValue(width());
    m_slide->setEndValue(0);
    // Puts the content beyond the right edge before the animation starts, so that it is not first
    // painted in its final place.
    m_offset = width();
    placeContent();
    m_slide->start();
}

void NotificationsPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Moves the start to the new right edge so the remaining steps fit the new width: at 0.875 of
    // the way, growing from 800 to 1000 gives an offset of 125 instead of 100.
    if (isSliding())
        m_slide->setStartValue(width());
    placeContent();
}

// The content keeps the page's full size and is only shifted, so nothing in it is laid out again
// as it slides. Call this after a change of m_offset or of the size.
void NotificationsPage::placeContent() { m_content->setGeometry(m_offset, 0, width(), height()); }

void NotificationsPage::paintEvent(QPaintEvent *)
{
    // At offset 0 the content covers the whole page and the picture could not be seen.
    if (m_behind.isNull() || m_offset <= 0)
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, m_behind);
}
