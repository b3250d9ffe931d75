#include "widgets/theme/card_shadow.h"

#include <QEvent>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

void blurAlpha(QImage &image, qreal radius)
{
    if (radius <= 0 || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    std::vector<float> alpha(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        float *row = alpha.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
            row[x] = float(qAlpha(line[x]));
    }

    // Each step keeps `keep` of the running value and takes the rest from the
    // next pixel, so a lone pixel's weight falls to 2/255 (under one level of
    // a shadow's colour) after `radius` pixels. Run once each way, the two
    // one-sided tails make a symmetric soft edge centred on the original one.
    const float keep = float(std::exp(-std::log(255.0 / 2.0) / radius));
    const float take = 1.0f - keep;
    const auto smooth = [take](float *first, int count, size_t stride) {
        float value = first[0];
        for (int i = 0; i < count; ++i) {
            float &at = first[size_t(i) * stride];
            value += take * (at - value);
            at = value;
        }
        value = first[size_t(count - 1) * stride];
        for (int i = count - 1; i >= 0; --i) {
            float &at = first[size_t(i) * stride];
            value += take * (at - value);
            at = value;
        }
    };
    for (int y = 0; y < height; ++y)
        smooth(alpha.data() + size_t(y) * size_t(width), width, 1);
    for (int x = 0; x < width; ++x)
        smooth(alpha.data() + x, height, size_t(width));

    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const float *row = alpha.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
            line[x] = qRgba(0, 0, 0, std::clamp(int(row[x] + 0.5f), 0, 255));
    }
}

namespace CardShadow {

namespace {

struct Look {
    qreal blur = 0;
    QColor color;
    int radius = 0;
    QPointF offset;
    QMargins inset;

    // How far the shadow reaches beyond the card on any side.
    int reach() const
    {
        return int(std::ceil(blur)) + int(std::ceil(std::max(std::abs(offset.x()), std::abs(offset.y())))) + 2;
    }
    // The corner pieces: the reach, the corner's curve and as much again as
    // the blur spreads it, so that the strips between them are straight.
    int edge(int cornerRadius) const { return reach() + cornerRadius + int(std::ceil(blur)) + 1; }
};

// The shadow of a `shape` rounded rectangle of `radius` drawn at `reach`
// from the picture's edges: moved by the offset, blurred, coloured.
QImage shadowPicture(const Look &look, QSize shape, int radius)
{
    const int reach = look.reach();
    QImage picture(shape + QSize(2 * reach, 2 * reach), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(reach, reach) + look.offset, QSizeF(shape)), radius, radius);
        p.fillPath(path, Qt::white);
    }
    blurAlpha(picture, look.blur);
    QPainter p(&picture);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(picture.rect(), look.color);
    return picture;
}

// The nine-part picture of a look, made once and shared by every card that
// has it: corners of edge() pixels around a two-pixel middle.
QPixmap tileFor(const Look &look, int radius)
{
    static QHash<QString, QPixmap> tiles;
    const QString key = QStringLiteral("%1/%2/%3/%4/%5")
                            .arg(look.blur)
                            .arg(look.color.rgba())
                            .arg(radius)
                            .arg(look.offset.x())
                            .arg(look.offset.y());
    auto found = tiles.constFind(key);
    if (found != tiles.constEnd())
        return *found;
    const int side = 2 * (look.edge(radius) - look.reach()) + 2;
    const QPixmap tile = QPixmap::fromImage(shadowPicture(look, QSize(side, side), radius));
    tiles.insert(key, tile);
    return tile;
}

// Draws the shadow of the card it lies under. As large as the card plus the
// shadow's reach on every side; paints only outside the card's middle.
class Rim : public QWidget {
public:
    explicit Rim(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("cardShadow"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    void setLook(const Look &look)
    {
        m_look = look;
        m_exact = QPixmap();
        update();
    }
    const Look &look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const int reach = m_look.reach();
        const QSize card = size() - QSize(2 * reach, 2 * reach);
        if (card.isEmpty())
            return;
        const int radius = std::clamp(m_look.radius, 0, std::min(card.width(), card.height()) / 2);
        QPainter p(this);
        const int e = m_look.edge(radius);
        const int w = width();
        const int h = height();
        if (w < 2 * e + 1 || h < 2 * e + 1) {
            // Too small for the pieces (a chip, a round button): its own
            // picture, made once per size.
            if (m_exact.size() != size())
                m_exact = QPixmap::fromImage(shadowPicture(m_look, card, radius));
            p.drawPixmap(0, 0, m_exact);
            return;
        }
        const QPixmap tile = tileFor(m_look, radius);
        const int t = tile.width();
        const int mid = t - 2 * e;
        p.drawPixmap(QRect(0, 0, e, e), tile, QRect(0, 0, e, e));
        p.drawPixmap(QRect(w - e, 0, e, e), tile, QRect(t - e, 0, e, e));
        p.drawPixmap(QRect(0, h - e, e, e), tile, QRect(0, t - e, e, e));
        p.drawPixmap(QRect(w - e, h - e, e, e), tile, QRect(t - e, t - e, e, e));
        p.drawPixmap(QRect(e, 0, w - 2 * e, e), tile, QRect(e, 0, mid, e));
        p.drawPixmap(QRect(e, h - e, w - 2 * e, e), tile, QRect(e, t - e, mid, e));
        p.drawPixmap(QRect(0, e, e, h - 2 * e), tile, QRect(0, e, e, mid));
        p.drawPixmap(QRect(w - e, e, e, h - 2 * e), tile, QRect(t - e, e, e, mid));
        // The middle lies under the card, which covers it.
    }

private:
    Look m_look;
    QPixmap m_exact;
};

// Lives in the card (its child object) and keeps the rim in step with it.
class Follower : public QObject {
public:
    explicit Follower(QWidget *card) : QObject(card), m_card(card)
    {
        setObjectName(QStringLiteral("cardShadowFollower"));
        card->installEventFilter(this);
    }
    ~Follower() override { delete m_rim.data(); }

    void setLook(const Look &look)
    {
        m_look = look;
        placeRim();
        if (m_rim)
            m_rim->setLook(look);
    }

    Rim *rim() const { return m_rim.data(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_card)
            return false;
        switch (event->type()) {
        case QEvent::ParentChange:
            placeRim();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            followGeometry();
            break;
        case QEvent::Show:
            if (m_rim) {
                followGeometry();
                m_rim->show();
                m_rim->stackUnder(m_card);
            }
            break;
        case QEvent::Hide:
            if (m_rim && m_card->isHidden())
                m_rim->hide();
            break;
        case QEvent::HideToParent:
            // Also a card hidden before it was ever shown (the page of a tab
            // not chosen), which gets no Hide: its rim would show the
            // shadow of a card that is not there.
            if (m_rim)
                m_rim->hide();
            break;
        case QEvent::ZOrderChange:
            if (m_rim)
                m_rim->stackUnder(m_card);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A rim in the card's parent (none while the card has no parent).
    void placeRim()
    {
        QWidget *parent = m_card->parentWidget();
        if (m_rim && m_rim->parentWidget() == parent)
            return;
        delete m_rim.data();
        if (!parent || m_card->isWindow())
            return;
        m_rim = new Rim(parent);
        m_rim->setLook(m_look);
        followGeometry();
        if (m_card->isVisible())
            m_rim->show();
        else if (m_card->testAttribute(Qt::WA_WState_ExplicitShowHide) && m_card->isHidden())
            m_rim->hide();
        m_rim->stackUnder(m_card);
    }

    void followGeometry()
    {
        if (!m_rim)
            return;
        const int reach = m_look.reach();
        m_rim->setGeometry(m_card->geometry().marginsRemoved(m_look.inset).adjusted(-reach, -reach, reach, reach));
    }

    QWidget *m_card;
    QPointer<Rim> m_rim;
    Look m_look;
};

Follower *followerOf(const QWidget *card)
{
    return card->findChild<Follower *>(QStringLiteral("cardShadowFollower"), Qt::FindDirectChildrenOnly);
}

} // namespace

void attach(QWidget *card, qreal blur, const QColor &color, int radius, QPointF offset)
{
    attach(card, blur, color, radius, offset, QMargins());
}

void attach(QWidget *card, qreal blur, const QColor &color, int radius, QPointF offset, QMargins inset)
{
    Follower *follower = followerOf(card);
    if (!follower)
        follower = new Follower(card);
    follower->setLook(Look{blur, color, radius, offset, inset});
}

QWidget *of(const QWidget *card)
{
    const Follower *follower = followerOf(card);
    return follower ? follower->rim() : nullptr;
}

} // namespace CardShadow
