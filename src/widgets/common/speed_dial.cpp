#include "widgets/common/speed_dial.h"
#include "widgets/common/hover_button.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/common/floating_room.h"
#include "widgets/common/snack_bar.h"
#include "widgets/theme/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QVariantAnimation>

namespace {

constexpr int kShadowPad = 4;      // room around a circle for its shadow
// Where the circle lies inside its button: the shadow falls below it.
constexpr QMargins kCircleInButton(kShadowPad, kShadowPad - 1, kShadowPad, kShadowPad + 1);
constexpr int kRowGap = 12;        // between two action buttons
constexpr int kLabelGap = 12;      // between a label chip and its button
constexpr int kIconSize = 24;
constexpr int kUnfoldMs = 150;
constexpr qreal kScrimOpacity = 0.4;

void paintSoftShadow(QPainter &p, const QPainterPath &shape, qreal offsetY)
{
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 3; i >= 1; --i) {
        QPainterPathStroker stroker;
        stroker.setWidth(i * 2.0);
        p.setBrush(QColor(0, 0, 0, 18));
        p.drawPath(stroker.createStroke(shape.translated(0, offsetY)).united(shape.translated(0, offsetY)));
    }
    p.restore();
}

QImage tinted(const QIcon &icon, const QColor &color, int size, qreal dpr)
{
    const QPixmap source = icon.pixmap(QSize(size, size), dpr);
    QImage image(source.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(source.devicePixelRatio());
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.drawPixmap(0, 0, source);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), color);
    return image;
}

} // namespace

// A round button with a soft shadow. The main button draws a "+" turned by
// `turn` (a cross at 45 degrees); an action button draws its icon.
class SpeedDial::RoundButton : public HoverButton {
public:
    RoundButton(QColor background, QColor foreground, QIcon icon, QWidget *parent)
        : HoverButton(parent), m_background(background), m_foreground(foreground)
    {
        setIcon(icon);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(buttonSize + 2 * kShadowPad, buttonSize + 2 * kShadowPad);
        // The ring goes round the circle, inside the room kept for the shadow.
        FocusMark::setShape(this, FocusMark::round, kCircleInButton);
    }

    void setTurn(qreal degrees)
    {
        m_turn = degrees;
        update();
    }

protected:
    bool hitButton(const QPoint &pos) const override
    {
        const QPointF d = QPointF(pos) - circle().center();
        return d.x() * d.x() + d.y() * d.y() <= (buttonSize / 2.0) * (buttonSize / 2.0);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addEllipse(circle());
        paintSoftShadow(p, shape, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? m_background.darker(115) : underMouse() ? m_background.lighter(108) : m_background);
        p.drawPath(shape);

        const QPointF c = circle().center();
        if (icon().isNull()) {
            p.save();
            p.translate(c);
            p.rotate(m_turn);
            QPen pen(m_foreground, 2.5);
            pen.setCapStyle(Qt::RoundCap);
            p.setPen(pen);
            const qreal arm = 7;
            p.drawLine(QPointF(-arm, 0), QPointF(arm, 0));
            p.drawLine(QPointF(0, -arm), QPointF(0, arm));
            p.restore();
        } else {
            const QImage glyph = tinted(icon(), m_foreground, kIconSize, devicePixelRatioF());
            p.drawImage(QRectF(c - QPointF(kIconSize / 2.0, kIconSize / 2.0), QSizeF(kIconSize, kIconSize)), glyph);
        }
    }


private:
    QRectF circle() const { return QRectF(kShadowPad, kShadowPad - 1, buttonSize, buttonSize); }

    QColor m_background;
    QColor m_foreground;
    qreal m_turn = 0;
};

// The white rounded chip with an action's label, beside its button.
class SpeedDial::LabelChip : public QAbstractButton {
public:
    LabelChip(const QString &text, QWidget *parent) : QAbstractButton(parent)
    {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        // The keyboard goes through the round buttons; the chip beside each
        // is the mouse's larger target.
        setFocusPolicy(Qt::NoFocus);
        QFont f = font();
        f.setPixelSize(14);
        f.setWeight(QFont::Medium);
        setFont(f);
        resize(sizeHint());
    }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        return {fm.horizontalAdvance(text()) + 2 * 12 + 2 * kShadowPad, fm.height() + 2 * 6 + 2 * kShadowPad};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF chip = QRectF(rect()).adjusted(kShadowPad, kShadowPad - 1, -kShadowPad, -kShadowPad - 1);
        QPainterPath shape;
        shape.addRoundedRect(chip, 6, 6);
        paintSoftShadow(p, shape, 1);
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? QColor(0xEE, 0xEE, 0xEE) : QColor(Qt::white));
        p.drawPath(shape);
        p.setPen(Theme::darkGrey);
        p.drawText(chip, Qt::AlignCenter, text());
    }
};

// The window around the host, dimmed as the dial dims the host while the
// menu is open: a cover over the whole window with the host's part cut out
// (the dial's own). A press on it folds the menu and goes no further.
class SpeedDial::Surround : public QWidget {
public:
    Surround(SpeedDial *dial, QWidget *window) : QWidget(window), m_dial(dial)
    {
        setObjectName(QStringLiteral("speedDialSurround"));
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_dial)
            QPainter(this).fillRect(rect(), m_dial->scrimColor());
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (m_dial)
            m_dial->setOpen(false);
        event->accept();
    }

private:
    QPointer<SpeedDial> m_dial;
};

SpeedDial::SpeedDial(QWidget *host)
    : QWidget(host), m_host(host), m_main(new RoundButton(Theme::brandRed, Qt::white, QIcon(), this)),
      m_animation(new QVariantAnimation(this))
{
    Q_ASSERT(host);
    m_main->setAccessibleName(QStringLiteral("Adicionar"));
    connect(m_main, &QAbstractButton::clicked, this, [this] { setOpen(!m_open); });

    m_animation->setDuration(kUnfoldMs);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        m_main->setTurn(45 * m_progress);
        layoutRows();
        update();
        if (m_surround)
            m_surround->update();
    });

    host->installEventFilter(this);
    hide();
    place();
    // The host's lists end with room for the button (not for the unfolded
    // actions, which dim them).
    FloatingRoom::keep(m_main, host, kCircleInButton);
    // A message never covers it.
    SnackBar::keepAbove(m_main);
}

SpeedDial::~SpeedDial() { delete m_surround.data(); }

QAbstractButton *SpeedDial::mainButton() const { return m_main; }

QColor SpeedDial::scrimColor() const { return QColor(0, 0, 0, qRound(255 * kScrimOpacity * m_progress)); }

QList<QAbstractButton *> SpeedDial::actionButtons() const
{
    QList<QAbstractButton *> buttons;
    for (const Row &row : m_rows)
        buttons.append(row.button);
    return buttons;
}

QList<QAbstractButton *> SpeedDial::actionLabels() const
{
    QList<QAbstractButton *> labels;
    for (const Row &row : m_rows)
        labels.append(row.label);
    return labels;
}

void SpeedDial::setActions(const QList<SpeedDialAction> &actions)
{
    setOpen(false);
    // The old rows may be the sender of the click that led here.
    for (const Row &row : std::as_const(m_rows)) {
        for (QAbstractButton *w : {row.button.data(), row.label.data()}) {
            if (w) {
                w->hide();
                w->deleteLater();
            }
        }
    }
    m_rows.clear();
    m_actions = actions;

    for (int i = 0; i < m_actions.size(); ++i) {
        const SpeedDialAction &action = m_actions.at(i);
        Row row;
        row.button = new RoundButton(action.background.value_or(Theme::brandRed), action.foreground.value_or(Qt::white),
                                     action.icon, this);
        row.button->setAccessibleName(action.label);
        row.label = new LabelChip(action.label, this);
        connect(row.button, &QAbstractButton::clicked, this, [this, i] { run(i); });
        connect(row.label, &QAbstractButton::clicked, this, [this, i] { run(i); });
        row.button->hide();
        row.label->hide();
        m_rows.append(row);
    }
    m_main->raise();
    setVisible(!m_actions.isEmpty());
    place();
}

void SpeedDial::run(int index)
{
    if (index < 0 || index >= m_actions.size())
        return;
    const std::function<void()> callback = m_actions.at(index).callback;
    setOpen(false);
    if (callback)
        callback();
}

void SpeedDial::setOpen(bool open)
{
    if (open && m_actions.isEmpty())
        open = false;
    if (open == m_open)
        return;
    m_open = open;
    // The keyboard goes into the menu with it, and back to the button when
    // it folds (an action button that hides would hand the focus on to the
    // page).
    QWidget *focused = QApplication::focusWidget();
    const bool focusInside = focused && focused != m_main && isAncestorOf(focused);
    const bool focusOnButton = focused == m_main;
    if (open) {
        qApp->installEventFilter(this);
        m_animation->setDirection(QAbstractAnimation::Forward);
    } else {
        qApp->removeEventFilter(this);
        m_animation->setDirection(QAbstractAnimation::Backward);
        if (focusInside)
            m_main->setFocus(Qt::OtherFocusReason);
    }
    place();
    if (open && focusOnButton)
        m_rows.constFirst().button->setFocus(Qt::OtherFocusReason);
    if (m_animation->state() != QAbstractAnimation::Running)
        m_animation->start();
    Q_EMIT openChanged(open);
}

QRect SpeedDial::mainCircleInHost() const
{
    if (!m_host)
        return {};
    return QRect(m_host->width() - margin - buttonSize, m_host->height() - margin - buttonSize, buttonSize,
                 buttonSize);
}

void SpeedDial::place()
{
    if (!m_host)
        return;
    const QRect circle = mainCircleInHost();
    // Open, the dial covers the host to dim it and catch presses beside its
    // buttons; folded, it is only as large as its button.
    if (m_open)
        setGeometry(m_host->rect());
    else
        setGeometry(circle.adjusted(-kShadowPad, -kShadowPad + 1, kShadowPad, kShadowPad + 1));
    m_main->move(mapFromParent(circle.topLeft()) - QPoint(kShadowPad, kShadowPad - 1));
    for (const Row &row : std::as_const(m_rows)) {
        row.button->setVisible(m_open);
        row.label->setVisible(m_open);
    }
    layoutRows();
    raise();
    update();
    placeSurround();
}

void SpeedDial::placeSurround()
{
    QWidget *window = m_host ? m_host->window() : nullptr;
    if (!m_open || !window || window == m_host) {
        if (m_surround)
            m_surround->hide();
        return;
    }
    // The host may have moved to another window (a screen handed to the
    // navigator) since the last time.
    if (m_surround && m_surround->parentWidget() != window) {
        m_surround->parentWidget()->removeEventFilter(this);
        delete m_surround.data();
    }
    if (!m_surround) {
        m_surround = new Surround(this, window);
        window->installEventFilter(this);
    }
    m_surround->setGeometry(window->rect());
    const QRect host(m_host->mapTo(window, QPoint(0, 0)), m_host->size());
    m_surround->setMask(QRegion(window->rect()).subtracted(QRegion(host)));
    m_surround->show();
    m_surround->raise();
    m_surround->update();
}

void SpeedDial::layoutRows()
{
    if (!m_open)
        return;
    const QPoint mainTopLeft = m_main->pos();
    const int step = buttonSize + kRowGap;
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row &row = m_rows.at(i);
        const int targetY = mainTopLeft.y() - (i + 1) * step;
        const int y = mainTopLeft.y() + qRound((targetY - mainTopLeft.y()) * m_progress);
        row.button->move(mainTopLeft.x(), y);
        const int labelRight = mainTopLeft.x() + kShadowPad - kLabelGap + kShadowPad;
        row.label->move(labelRight - row.label->width(), y + (row.button->height() - row.label->height()) / 2);
    }
}

bool SpeedDial::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host) {
        if (event->type() == QEvent::Resize)
            place();
        return false;
    }
    if (m_surround && watched == m_surround->parentWidget()) {
        if (event->type() == QEvent::Resize)
            placeSurround();
        return false;
    }
    if (!m_open || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (event->type() == QEvent::KeyPress && widget->window() == window())
        return onKey(static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::MouseButtonPress && widget != this && !isAncestorOf(widget))
        setOpen(false);   // the press still reaches what it was meant for
    return false;
}

// The keys of the open menu, wherever the focus is in its window: the
// entries and the button are one ring. The arrows go up and down the
// column, the first entry (next to the button) above the button; Tab goes
// the way the column reads, from the top entry down to the button, and
// shift+Tab back up.
bool SpeedDial::onKey(QKeyEvent *key)
{
    QList<QAbstractButton *> ring{m_main};
    ring += actionButtons();
    const int at = int(ring.indexOf(qobject_cast<QAbstractButton *>(QApplication::focusWidget())));
    const auto focusOn = [&](int index) {
        const int n = int(ring.size());
        ring.at(((index % n) + n) % n)->setFocus(Qt::TabFocusReason);
        return true;
    };
    switch (key->key()) {
    case Qt::Key_Escape:
        setOpen(false);
        if (at < 0)
            m_main->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Backtab:
        // Up the column: the entries unfold above the button.
        return focusOn(at < 0 ? 1 : at + 1);
    case Qt::Key_Tab:
        if (key->modifiers() & Qt::ShiftModifier)
            return focusOn(at < 0 ? 1 : at + 1);
        return focusOn(at < 0 ? -1 : at - 1);
    case Qt::Key_Down:
        return focusOn(at < 0 ? 0 : at - 1);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (at > 0) {
            run(at - 1);
            return true;
        }
        if (at == 0) {
            setOpen(false);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void SpeedDial::mousePressEvent(QMouseEvent *event)
{
    // Only the dimmed area beside the buttons reaches this.
    if (m_open)
        setOpen(false);
    event->accept();
}

void SpeedDial::paintEvent(QPaintEvent *)
{
    if (!m_open || m_progress <= 0)
        return;
    QPainter p(this);
    p.fillRect(rect(), scrimColor());
}
