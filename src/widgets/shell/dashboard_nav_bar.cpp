/*
 * Paints the dashboard's section bar, either as a centred strip of labels or as a compact row of
 * icons over labels, and reports taps through signals. setItems makes the buttons anew, applyLook
 * places them in the row and sets margins and height, and isHighlighted derives each button's
 * state from the selected index. A tap does not change the selection; setSelectedIndex does, which
 * fades the affected buttons and scrolls the chosen one into view. The doctors button opens a menu
 * instead, whose entries report their section through a signal of their own.
 */
#include "widgets/shell/dashboard_nav_bar.h"
#include "widgets/common/hover_button.h"

#include "platform/glyphs.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/menu_icon_style.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/theme/theme.h"
#include "platform/clear_pixmap.h"

#include <QAbstractButton>
#include <QEasingCurve>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

namespace {

constexpr int kCrossFadeMs = 300;
constexpr int kScrollMs = 300;
// Distance from the top of the button to the top of a menu opened below it.
constexpr int kNavMenuOffset = 45;


// Used both for measuring and for painting, so that the size hint and the drawn text follow the
// same text factor.
QFont labelFont(qreal px, int weight)
{
    QFont font(Theme::fontFamily());
    font.setPixelSize(Theme::scaled(px));
    font.setWeight(QFont::Weight(weight));
    return font;
}

} // namespace

// One button of the bar. Its look depends on the layout (wide: the label;
// compact: icon over label) and on whether it is selected; a change of
// either cross-fades the old content into the new one.
class DashboardNavBar::NavButton : public HoverButton {
public:
    NavButton(QString label, IconFont::Glyph icon, QWidget *parent)
        : HoverButton(parent), m_icon(icon), m_fade(new QVariantAnimation(this))
    {
        setText(std::move(label));
        setCursor(Qt::PointingHandCursor);
        // The button can be reached with the Tab key, but a click does not move the focus to it.
        setFocusPolicy(Qt::TabFocus);
        // The ring follows the body painted below.
        FocusMark::setShape(this, 6, QMargins(2, 0, 2, 0));
        setAccessibleName(text());
        m_fade->setDuration(kCrossFadeMs);
        m_fade->setStartValue(0.0);
        m_fade->setEndValue(1.0);
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_progress = v.toReal();
            update();
        });
        // The old content is needed only during the fade; dropping it frees the pixmap and makes
        // paintEvent draw just the new look.
        connect(m_fade, &QVariantAnimation::finished, this, [this] {
            m_previous = QPixmap();
            update();
        });
        // A new text size changes the size hint. The request travels to the row, where the bar's
        // event filter picks it up and fits the height.
        connect(Theme::notifier(), &Theme::Notifier::textFactorChanged, this, [this] { updateGeometry(); });
    }

    bool isSelected() const { return m_selected; }
    bool isCompact() const { return m_compact; }
    // "desktop_<i>" or "mobile_<i>": what the content shows.
    QString contentKey() const
    {
        return (m_compact ? QStringLiteral("mobile_") : QStringLiteral("desktop_")) + QString::number(m_position);
    }
    void setPosition(int position) { m_position = position; }

    void setState(bool selected, bool compact)
    {
        // applyLook and setSelectedIndex call this for every button, so an unchanged one must
        // return here and not restart its fade.
        if (selected == m_selected && compact == m_compact)
            return;
        // A button that is not on screen has no old look to fade from and changes at once.
        const bool visibleNow = isVisible() && width() > 0 && height() > 0;
        if (visibleNow) {
            // Has to come before the members change, because renderContent paints from them. If a
            // fade is still running, the snapshot shows its target look in full, not the blend on
            // screen.
            m_previous = renderContent(size());
            m_progress = 0;
        }
        const bool layoutChanged = compact != m_compact;
        m_selected = selected;
        m_compact = compact;
        if (layoutChanged)
            updateGeometry();
        if (visibleNow) {
            // Stopping midway does not emit finished, so the snapshot just taken is not thrown
            // away.
            m_fade->stop();
            m_fade->start();
        }
        update();
    }

    QSize sizeHint() const override
    {
        // Measured in DemiBold even when not selected, so that the bar does not shift when the
        // selection makes a label heavier.
        const QFontMetrics fm(labelFont(m_compact ? 13 : 14, QFont::DemiBold));
        const int textWidth = fm.horizontalAdvance(text());
        if (m_compact) {
            // The label or the 24 px icon, whichever is wider, plus 16 on either side; the 4 added
            // below is the space paintContent leaves free. A label of 50 gives 86, one of 10 gives
            // 60.
            const int w = std::max(textWidth, 24) + 2 * 16;
            return {w + 4, 24 + 4 + fm.height() + 2 * 12};
        }
        return {textWidth + 2 * 12 + 4, fm.height() + 2 * 8};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // At a progress of 0.25 the old look is drawn at 0.75 and the new one over it at 0.25.
        // Without a snapshot the opacity stays at 1.
        if (!m_previous.isNull() && m_progress < 1.0) {
            p.setOpacity(1.0 - m_progress);
            p.drawPixmap(0, 0, m_previous);
            p.setOpacity(m_progress);
        }
        paintContent(p, rect());
    }

private:
    QPixmap renderContent(QSize size) const
    {
        // Rendered at the screen's pixel ratio, so the snapshot is as sharp as the live content it
        // stands in for.
        const qreal dpr = devicePixelRatioF();
        QPixmap pixmap = clearPixmap(size, dpr);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        paintContent(p, QRect(QPoint(0, 0), size));
        return pixmap;
    }

    void paintContent(QPainter &p, const QRect &area) const
    {
        // 2 logical pixels of space on either side of the button.
        const QRectF body = QRectF(area).adjusted(2, 0, -2, 0);
        // Selection comes before hovering, so a selected button looks the same under the pointer.
        if (m_selected) {
            QColor red = Theme::brandRed;
            red.setAlphaF(0.9f);
            QPainterPath path;
            path.addRoundedRect(body, 6, 6);
            p.fillPath(path, red);
        } else if (underMouse() || isDown()) {
            QPainterPath path;
            path.addRoundedRect(body, 6, 6);
            p.fillPath(path, QColor(255, 255, 255, isDown() ? 40 : 20));
        }
        p.setPen(Qt::white);
        const int weight = m_selected ? QFont::DemiBold : QFont::Normal;
        if (!m_compact) {
            p.setFont(labelFont(14, weight));
            p.drawText(body, Qt::AlignCenter, text());
            return;
        }
        // Icon (filled look and heavier while selected), 4 px, label at 13.
        const QFont textFont = labelFont(13, weight);
        const QFontMetrics fm(textFont);
        const qreal contentHeight = 24 + 4 + fm.height();
        // Centres icon, gap and label as one block: with a text height of 16 the block is 44 high,
        // and in a body of 68 it starts at 12. The label follows at 28, below the icon and the
        // gap.
        const qreal top = body.top() + (body.height() - contentHeight) / 2;
        QFont iconFont = IconFont::font(m_selected ? IconFont::Style::MaterialRounded : IconFont::Style::MaterialOutlined, 24);
        iconFont.setWeight(QFont::Weight(weight));
        p.setFont(iconFont);
        p.drawText(QRectF(body.left(), top, body.width(), 24), Qt::AlignCenter, IconFont::text(m_icon.codePoint));
        p.setFont(textFont);
        p.drawText(QRectF(body.left(), top + 28, body.width(), fm.height()), Qt::AlignCenter, text());
    }


    IconFont::Glyph m_icon;
    QVariantAnimation *m_fade;
    QPixmap m_previous;
    qreal m_progress = 1.0;
    int m_position = 0;
    bool m_selected = false;
    bool m_compact = false;
};

DashboardNavBar::DashboardNavBar(const QStringList &labels, const QList<IconFont::Glyph> &icons, QWidget *parent)
    : QWidget(parent), m_strip(new QScrollArea), m_row(new QWidget), m_rowLayout(new QHBoxLayout(m_row)),
      m_outer(new QHBoxLayout(this)), m_scroll(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("dashboardNavBar"));
    // Promises Qt that paintEvent covers the whole widget, so the background is not cleared first.
    // A paintEvent that left part of it unfilled would break that promise.
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_strip->setWidget(m_row);
    // Widens the row to the viewport when the buttons need less, which gives the stretches in
    // applyLook room to work with.
    m_strip->setWidgetResizable(true);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setFrameShape(QFrame::NoFrame);
    Theme::makeTransparent(m_strip);
    // Touch moves the strip; the wheel is turned into sideways scrolling
    // below. A mouse press never drags it.
    QScroller::grabGesture(m_strip->viewport(), QScroller::TouchGesture);
    m_strip->viewport()->installEventFilter(this);
    // The row is watched for layout requests, the viewport above for the wheel.
    m_row->installEventFilter(this);
    m_outer->addWidget(m_strip);
    m_rowLayout->setSpacing(0);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);

    m_scroll->setDuration(kScrollMs);
    m_scroll->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_scroll, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { m_strip->horizontalScrollBar()->setValue(v.toInt()); });

    setItems(labels, icons);
}

void DashboardNavBar::setItems(const QStringList &labels, const QList<IconFont::Glyph> &icons)
{
    m_labels = labels;
    m_icons = icons;
    rebuildButtons();
}

void DashboardNavBar::rebuildButtons()
{
    // The old buttons are all in the row (applyLook put them there).
    m_buttons.clear();
    clearLayout(m_rowLayout);

    for (int i = 0; i < m_labels.size(); ++i) {
        // The labels decide how many buttons there are; a shorter icon list is filled up with a
        // default glyph.
        const IconFont::Glyph icon = i < m_icons.size() ? m_icons.at(i) : Glyphs::medicalServices;
        auto *button = new NavButton(m_labels.at(i), icon, m_row);
        button->setPosition(i);
        // The doctors button is recognised by its label and not its position, so the text passed
        // in has to equal doctorsLabel exactly.
        const bool doctors = m_labels.at(i) == doctorsLabel;
        if (doctors) {
            button->setToolTip(QStringLiteral("Opções de Médicos"));
            connect(button, &QAbstractButton::clicked, this, [this, button] { openDoctorsMenu(button); });
        } else {
            connect(button, &QAbstractButton::clicked, this, [this, i] { Q_EMIT itemTapped(i); });
        }
        m_buttons.append(button);
    }
    applyLook();
}

void DashboardNavBar::applyLook()
{
    // Deletes only the layout's items, not the buttons, which stay children of the row. The
    // stretches go too; left in, they would pile up with each change of layout.
    while (QLayoutItem *item = m_rowLayout->takeAt(0))
        delete item;
    // The row starts at the left edge in the compact bar and is centred in
    // the wide strip.
    if (!m_compact)
        m_rowLayout->addStretch(1);
    for (NavButton *button : std::as_const(m_buttons))
        m_rowLayout->addWidget(button);
    // In the wide strip this balances the leading stretch and centres the buttons; in the compact
    // bar it stands alone and pushes them to the left.
    m_rowLayout->addStretch(1);

    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setState(isHighlighted(i), m_compact);

    if (m_compact)
        m_outer->setContentsMargins(8, 4, 8, 4);
    else
        m_outer->setContentsMargins(20, 12, 20, 12);
    // Comes after the margins are set, because the height is computed from them.
    fitHeight();
    update();
}

void DashboardNavBar::fitHeight()
{
    // Compact, a bar of fixed height; wide, the strip as tall as its row,
    // whose buttons follow the text face and size (a change of either asks
    // the row for a new layout, and the strip follows it here).
    const QMargins margins = m_outer->contentsMargins();
    // A wide row with a hint of 33 gives a strip of 33 and, with 12 above and below, a bar of 57.
    // Without buttons the strip is 0 high.
    const int strip = m_compact ? compactHeight - margins.top() - margins.bottom()
                                : (m_buttons.isEmpty() ? 0 : m_rowLayout->sizeHint().height());
    // Setting heights can itself cause another layout request and so lead back here; returning
    // when nothing differs ends that circle.
    if (strip == m_strip->minimumHeight() && strip == m_strip->maximumHeight()
        && height() == strip + margins.top() + margins.bottom())
        return;
    m_strip->setFixedHeight(strip);
    setFixedHeight(strip + margins.top() + margins.bottom());
    updateGeometry();
}

void DashboardNavBar::setSelectedIndex(int index)
{
    if (index == m_selected)
        return;
    m_selected = index;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setState(isHighlighted(i), m_compact);
    // Once the new selection has been drawn.
    QTimer::singleShot(0, this, &DashboardNavBar::scrollSelectedIntoView);
}

void DashboardNavBar::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    applyLook();
}

QAbstractButton *DashboardNavBar::button(int position) const
{
    return position >= 0 && position < m_buttons.size() ? m_buttons.at(position) : nullptr;
}

bool DashboardNavBar::isHighlighted(int position) const
{
    if (position < 0 || position >= m_labels.size())
        return false;
    // One button stands for two sections and is lit for either; the others are lit only when their
    // position equals the selected index.
    if (m_labels.at(position) == doctorsLabel)
        return m_selected == doctorsSection || m_selected == scheduleSection;
    return position == m_selected;
}

void DashboardNavBar::scrollSelectedIntoView()
{
    // The selected section need not have a button at its index; the strip then stays where it is.
    if (m_selected < 0 || m_selected >= m_buttons.size())
        return;
    NavButton *target = m_buttons.at(m_selected);
    if (!target->isVisible())
        return;
    QScrollBar *bar = m_strip->horizontalScrollBar();
    const int centre = target->geometry().center().x();
    // Aims to bring the button's centre to the middle of the viewport, within the bar's range. A
    // centre at 500 in a viewport of 300 asks for 350; if the range ends at 250, it stops there.
    const int wanted = std::clamp(centre - m_strip->viewport()->width() / 2, bar->minimum(), bar->maximum());
    if (wanted == bar->value())
        return;
    // Starts from the present position, so a new selection during a scroll carries on from there
    // without a jump.
    m_scroll->stop();
    m_scroll->setStartValue(bar->value());
    m_scroll->setEndValue(wanted);
    m_scroll->start();
}

void DashboardNavBar::openDoctorsMenu(QAbstractButton *anchor)
{
    if (m_menu)
        m_menu->close();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("doctorsMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    MenuIconStyle::apply(menu, 20);
    // Rounded corners need a window system that blends windows; elsewhere
    // the corners stay square rather than black.
    const QString platform = QGuiApplication::platformName();
    const bool blends = platform == QLatin1String("windows") || platform == QLatin1String("cocoa")
        || platform.startsWith(QLatin1String("wayland"));
    if (blends) {
        // Both are set before popup, because translucency has to be asked for before the native
        // window exists.
        menu->setAttribute(Qt::WA_TranslucentBackground);
        menu->setWindowFlag(Qt::NoDropShadowWindowHint);
    }
    menu->setStyleSheet(QStringLiteral(
        "QMenu#doctorsMenu { background-color: #333333; border: 1px solid #2A2A2A; border-radius: %1px;"
        " padding: 6px 0px; color: white; }"
        "QMenu#doctorsMenu::item { padding: 10px 24px 10px 12px; background-color: transparent; color: white; }"
        "QMenu#doctorsMenu::item:selected { background-color: rgba(255,255,255,28); }"
        "QMenu#doctorsMenu::icon { padding-left: 14px; }")
                            .arg(blends ? 8 : 0));
    const struct {
        QString label;
        IconFont::Glyph icon;
        int value;
    } entries[] = {
        {QStringLiteral("Corpo Clínico"), Glyphs::medicalServices, doctorsSection},
        {QStringLiteral("Escala Médica"), Glyphs::calendarMonth, scheduleSection},
    };
    for (const auto &entry : entries) {
        QAction *action = menu->addAction(IconFont::icon(entry.icon, Qt::white, 20), entry.label);
        // Copied because the table is local and gone by the time an entry is triggered.
        const int value = entry.value;
        connect(action, &QAction::triggered, this, [this, value] { Q_EMIT subItemTapped(value); });
    }
    m_menu = menu;
    // Below the button; in the bottom bar, where that would leave the
    // window, above it. Always inside the window.
    const QSize size = menu->sizeHint();
    const QRect area(window()->mapToGlobal(QPoint(0, 0)), window()->size());
    QPoint at = anchor->mapToGlobal(QPoint(0, kNavMenuOffset));
    // With the button's top at 740, the window's bottom at 800 and a menu 100 high, the place
    // below would end at 885, so the menu opens at 640 instead.
    if (at.y() + size.height() > area.bottom())
        at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - size.height());
    // right() is the last pixel inside, hence the 1. The left edge is applied last, so a menu
    // wider than the window starts at the window's left side.
    at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - size.width())));
    menu->popup(at);
}

void DashboardNavBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Theme::darkGrey);
}

bool DashboardNavBar::eventFilter(QObject *watched, QEvent *event)
{
    // Only reacts to the request and lets it pass on, as the row still has to lay itself out.
    if (watched == m_row && event->type() == QEvent::LayoutRequest)
        fitHeight();
    if (watched == m_strip->viewport() && event->type() == QEvent::Wheel) {
        // An upright wheel moves the row sideways, as trackpads do.
        auto *wheel = static_cast<QWheelEvent *>(event);
        QScrollBar *bar = m_strip->horizontalScrollBar();
        const QPoint pixels = wheel->pixelDelta();
        const QPoint angle = wheel->angleDelta();
        int delta = 0;
        // Pixel distances are used as they are when the device reports them. Otherwise one notch
        // of 120 counts as three single steps: with a step of 20, that is 60 px. In both cases the
        // axis with the larger movement wins.
        if (!pixels.isNull())
            delta = std::abs(pixels.x()) > std::abs(pixels.y()) ? pixels.x() : pixels.y();
        else
            delta = (std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y()) / 120.0 * bar->singleStep() * 3;
        if (delta != 0) {
            // A running scroll animation would overwrite the wheel's position on its next tick.
            m_scroll->stop();
            bar->setValue(bar->value() - delta);
        }
        // Consumed even when nothing moved, so that the scroll area does not handle the same event
        // a second time.
        wheel->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
