#include "widgets/behaviour/ring_place.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QColor>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {

// Room kept between the band and text shown whole, or a border of the
// ring's red.
constexpr int kGap = 3;
// Room kept between the band and what a neighbour draws.
constexpr int kClear = 1;

bool isViewport(const QWidget *w)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(w->parentWidget());
    return area && area->viewport() == w;
}

// Text whose letters reach the widget's edge.
bool showsTextWhole(const QWidget *w)
{
    if (qobject_cast<const QLabel *>(w))
        return true;
    if (const auto *text = qobject_cast<const QTextEdit *>(w))
        return text->isReadOnly();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(w))
        return text->isReadOnly();
    return false;
}

struct Border {
    qreal width = 0;
    QColor color;
};

// The border the widget's own style sheet draws (its first `border:`).
Border ownBorder(const QWidget *w)
{
    static const QRegularExpression rule(QStringLiteral("\\bborder\\s*:\\s*([^;}]*)"));
    static const QRegularExpression width(QStringLiteral("(\\d+(\\.\\d+)?)px"));
    static const QRegularExpression colour(QStringLiteral("(#[0-9a-fA-F]{3,8})|rgba?\\(([^)]*)\\)"));
    const QRegularExpressionMatch found = rule.match(w->styleSheet());
    if (!found.hasMatch() || found.captured(1).contains(QLatin1String("none")))
        return {};
    const QString value = found.captured(1);
    Border border;
    if (const QRegularExpressionMatch thick = width.match(value); thick.hasMatch())
        border.width = thick.captured(1).toDouble();
    if (const QRegularExpressionMatch c = colour.match(value); c.hasMatch()) {
        if (!c.captured(1).isEmpty()) {
            border.color = QColor(c.captured(1));
        } else {
            const QStringList parts = c.captured(2).split(QLatin1Char(','));
            if (parts.size() >= 3)
                border.color = QColor(parts.at(0).trimmed().toInt(), parts.at(1).trimmed().toInt(),
                                      parts.at(2).trimmed().toInt());
        }
    }
    return border;
}

bool isRed(const QColor &color)
{
    if (!color.isValid())
        return false;
    const float hue = color.hslHueF();
    return color.hslSaturationF() > 0.5f && (hue < 0.06f || hue > 0.94f) && color.lightnessF() > 0.2f
           && color.lightnessF() < 0.7f;
}

bool hasShownChild(const QWidget *w)
{
    for (const QObject *o : w->children()) {
        const auto *child = qobject_cast<const QWidget *>(o);
        if (child && !child->isWindow() && child->isVisible())
            return true;
    }
    return false;
}

// Where `w` draws, in its own coordinates: a plain label's text, else all of it.
QRect inkOf(const QWidget *w)
{
    const auto *label = qobject_cast<const QLabel *>(w);
    if (!label || label->text().isEmpty() || !label->pixmap().isNull() || label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        return w->rect();
    const int m = label->margin();
    const QRect box = label->contentsRect().adjusted(m, m, -m, -m);
    const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    return label->fontMetrics().boundingRect(box, flags, label->text()) & label->rect();
}

struct Scope {
    const QWidget *target;
    const QWidget *ring;
    QRect shape;   // in the host
    QRect want;    // the shape with the ring's reach
};

// What is drawn within the ring's reach around the shape, in the host:
// neighbours' content, not the control's own nor what lies under it.
void collect(const QWidget *w, QPoint origin, const Scope &scope, QList<QRect> &ink)
{
    for (const QObject *o : w->children()) {
        const auto *child = qobject_cast<const QWidget *>(o);
        if (!child || child->isWindow() || child == scope.ring || child == scope.target || !child->isVisible()
            || qobject_cast<const QScrollBar *>(child))
            continue;
        const QRect r(origin + child->pos(), child->size());
        if (!r.intersects(scope.want))
            continue;
        if (child->isAncestorOf(scope.target)) {
            collect(child, r.topLeft(), scope, ink);
            continue;
        }
        if (r.intersects(scope.shape))
            continue;   // a background under the control, or something over it
        const bool content = qobject_cast<const QLabel *>(child) || child->focusPolicy() != Qt::NoFocus
                             || !hasShownChild(child);
        if (content)
            ink << inkOf(child).translated(r.topLeft());
        else
            collect(child, r.topLeft(), scope, ink);
    }
}

} // namespace

namespace RingPlace {

std::optional<Place> around(QWidget *target, QMargins inset, qreal radius, const QWidget *ring)
{
    QWidget *host = target->parentWidget();
    if (!host || target->isWindow() || !target->isVisible())
        return std::nullopt;
    const Border border = ownBorder(target);
    const int gap = showsTextWhole(target) || (border.width > 0 && isRed(border.color)) ? kGap : 0;
    const int reach = band + gap;
    QRect shape = target->geometry().marginsRemoved(inset);
    if (shape.isEmpty())
        return std::nullopt;
    // The nearest widget around that leaves the room, up to the window. A
    // page's viewport cuts what it holds: a ring outside it goes no further
    // out than the band's reach (over the page's margin, its frame, its
    // scroll bar), and none of it shows beyond that.
    constexpr int far = 1 << 20;
    QRect clip(QPoint(-far, -far), QPoint(far, far));
    while (!host->rect().contains(shape.adjusted(-reach, -reach, reach, reach)) && !host->isWindow()
           && host->parentWidget()) {
        const QPoint by = host->pos();
        shape.translate(by);
        clip.translate(by);
        if (isViewport(host))
            clip &= host->geometry().adjusted(-reach, -reach, reach, reach);
        host = host->parentWidget();
    }

    // The room on each side: up to the host's edge and to what a neighbour
    // draws there (at kClear from it).
    const QRect within = host->rect() & clip;
    int left = std::min(reach, shape.left() - within.left());
    int top = std::min(reach, shape.top() - within.top());
    int right = std::min(reach, within.right() - shape.right());
    int bottom = std::min(reach, within.bottom() - shape.bottom());
    QList<QRect> ink;
    const Scope scope{target, ring, shape, shape.adjusted(-reach, -reach, reach, reach)};
    collect(host, QPoint(), scope, ink);
    for (const QRect &b : std::as_const(ink)) {
        const bool rows = b.top() <= shape.bottom() && b.bottom() >= shape.top();
        const bool columns = b.left() <= shape.right() && b.right() >= shape.left();
        if (rows && b.right() < shape.left())
            left = std::min(left, shape.left() - b.right() - 1 - kClear);
        if (rows && b.left() > shape.right())
            right = std::min(right, b.left() - shape.right() - 1 - kClear);
        if (columns && b.bottom() < shape.top())
            top = std::min(top, shape.top() - b.bottom() - 1 - kClear);
        if (columns && b.top() > shape.bottom())
            bottom = std::min(bottom, b.top() - shape.bottom() - 1 - kClear);
    }

    // A side with room for the band takes it outside, as far as the reach;
    // another draws it inside, clear of the control's own border.
    const int inside = border.width > 0 ? int(std::ceil(border.width)) + 1 : 0;
    const auto side = [&](int room) { return room >= band ? room : -inside; };
    const QMargins out(side(left), side(top), side(right), side(bottom));
    Place place;
    place.host = host;
    const QRect drawn = shape.marginsAdded(out);
    place.clear = QMargins(std::max(0, -out.left()), std::max(0, -out.top()), std::max(0, -out.right()),
                           std::max(0, -out.bottom()));
    place.outer = drawn.marginsAdded(place.clear);
    const int widest = std::max({out.left(), out.top(), out.right(), out.bottom()});
    place.radius = std::max<qreal>(0, radius + widest);
    if (place.outer.isEmpty() || drawn.width() <= 2 * band || drawn.height() <= 2 * band)
        return std::nullopt;
    return place;
}

std::optional<Place> onRow(const QAbstractItemView *view)
{
    const QModelIndex current = view->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    QRect row = view->visualRect(current);
    const auto *table = qobject_cast<const QTableView *>(view);
    if (table && view->selectionBehavior() == QAbstractItemView::SelectRows && view->model()) {
        const int columns = view->model()->columnCount(current.parent());
        for (int c = 0; c < columns; ++c)
            row |= view->visualRect(current.siblingAtColumn(c));
    }
    row &= view->viewport()->rect();
    if (row.height() <= 2 * band || row.width() <= 2 * band)
        return std::nullopt;
    Place place;
    place.host = view->viewport();
    place.outer = row;
    place.radius = std::min(8.0, std::min(row.width(), row.height()) / 2.0);
    return place;
}

std::optional<Place> onTab(const QTabBar *bar)
{
    const QRect tab = bar->tabRect(bar->currentIndex()) & bar->rect();
    if (bar->currentIndex() < 0 || tab.height() <= 2 * band || tab.width() <= 2 * band)
        return std::nullopt;
    Place place;
    place.host = const_cast<QTabBar *>(bar);
    place.outer = tab.adjusted(2, 2, -2, -2);
    place.radius = 8;
    return place;
}

bool cornersHold(const QWidget *target, const QRect &shape)
{
    const QPointF centre = QRectF(shape).center();
    const qreal half = std::min(shape.width(), shape.height()) / 2.0;
    for (const QObject *o : target->children()) {
        const auto *child = qobject_cast<const QWidget *>(o);
        if (!child || child->isWindow() || !child->isVisible())
            continue;
        const QRectF r = QRectF(child->geometry()).translated(target->pos());
        if (r.contains(centre))
            continue;
        for (const QPointF &corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
            const QPointF d = corner - centre;
            if (std::hypot(d.x(), d.y()) > half - 1)
                return true;
        }
    }
    return false;
}

} // namespace RingPlace
