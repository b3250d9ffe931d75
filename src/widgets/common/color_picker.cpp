/*
 * Holds one colour as shares from 0 to 1 (hue, saturation, value, alpha) and shows it in an area,
 * two sliders, a swatch and three lines of text. The controls do not change their own state on
 * input: they turn a press, drag or key into shares and hand these to their moved callback, which
 * leads to setHsva. Both setHsva and setCurrentColor store the shares first and then call
 * takeColor, which passes them back to the controls, rewrites the texts and emits the signal. That
 * order matters, because takeColor reads the stored shares and not only the colour it is given.
 */
#include "widgets/common/color_picker.h"

#include "widgets/theme/layouts.h"
#include "widgets/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {

constexpr int kPickerTrack = 12;
constexpr int kPickerHandle = 20;        // a slider's handle, across
constexpr int kPickerSliderHeight = 24;
constexpr int kPickerSwatch = 40;
constexpr int kPickerCheck = 6;          // a square of the checkerboard under a see-through colour
constexpr qreal kPickerStep = 0.01;      // an arrow key's step
constexpr qreal kPickerPageStep = 0.1;

const QColor kPickerOutline(0, 0, 0, 60);

// The type is spelled out because the bounds are ints, and std::clamp cannot deduce one type from
// a qreal and two ints.
qreal pickerClamp(qreal value) { return std::clamp<qreal>(value, 0, 1); }

// The light and dark squares that show how see-through a colour is.
void paintPickerChecks(QPainter &p, const QRectF &area)
{
    p.fillRect(area, Qt::white);
    const QColor dark(0xDD, 0xDD, 0xDD);
    for (int y = 0; y * kPickerCheck < area.height(); ++y) {
        // Even rows start at square 0 and odd rows at square 1, both in steps of two, so the dark
        // squares of neighbouring rows alternate.
        for (int x = (y % 2); x * kPickerCheck < area.width(); x += 2) {
            const QRectF square(area.left() + x * kPickerCheck, area.top() + y * kPickerCheck, kPickerCheck,
                                kPickerCheck);
            // Cut to the area, since the last square may stick out: on an area 39 px wide the
            // seventh starts at 36 and would end at 42.
            p.fillRect(square.intersected(area), dark);
        }
    }
}

// The round marker of a position: white ring with a dark edge, thicker
// while its control has the keyboard.
void paintPickerMarker(QPainter &p, const QPointF &centre, qreal radius, const QColor &fill, bool focused)
{
    p.setPen(QPen(QColor(0, 0, 0, 110), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius + 1, radius + 1);
    // With radius 8 the white ring is 3 px wide around radius 7, so it reaches from 5.5 to 8.5,
    // where the dark edge begins. With the focus it is 4 px wide, from 5 to 9, and covers half of
    // that edge.
    p.setPen(QPen(Qt::white, focused ? 4 : 3));
    p.setBrush(fill);
    p.drawEllipse(centre, radius - 1, radius - 1);
}

// The step a key asks for, or no step.
std::optional<qreal> pickerKeyStep(int key, qreal now, bool vertical)
{
    // Only the arrows depend on the direction; the other keys mean the same for both. The result
    // can leave the range (0.995 and one step more give 1.005), so callers clamp it.
    const int less = vertical ? Qt::Key_Down : Qt::Key_Left;
    const int more = vertical ? Qt::Key_Up : Qt::Key_Right;
    if (key == less)
        return now - kPickerStep;
    if (key == more)
        return now + kPickerStep;
    if (key == Qt::Key_PageDown)
        return now - kPickerPageStep;
    if (key == Qt::Key_PageUp)
        return now + kPickerPageStep;
    if (key == Qt::Key_Home)
        return 0.0;
    if (key == Qt::Key_End)
        return 1.0;
    // Tells the caller to pass the key on to QWidget, which ignores it, so that a parent such as a
    // dialog can still act on it.
    return std::nullopt;
}

QString percentText(qreal share) { return QStringLiteral("%1%").arg(std::lround(share * 100)); }

// The remainder is taken after rounding: a hue of 0.999 is 359.64 degrees, rounds to 360 and is
// shown as 0°.
QString degreesText(qreal hue) { return QStringLiteral("%1°").arg(std::lround(hue * 360) % 360); }

// A control that marks its handle while it has the focus: drawn again
// whenever the focus comes or goes.
class FocusDrawn : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        update();
        QWidget::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        update();
        QWidget::focusOutEvent(event);
    }
};

} // namespace

// Saturation across, value up, for the chosen hue.
class ColorPicker::Area : public FocusDrawn {
public:
    // Called without a check, and an empty std::function throws, so it has to be set before the
    // area gets any input.
    std::function<void(qreal saturation, qreal value)> moved;

    explicit Area(QWidget *parent) : FocusDrawn(parent)
    {
        setObjectName(QStringLiteral("saturationValueArea"));
        setAccessibleName(QStringLiteral("Saturação e brilho"));
        setFixedSize(ColorPicker::pickerWidth, ColorPicker::areaHeight);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::CrossCursor);
    }

    // Only stores and repaints. It does not call moved, so showing a colour cannot start another
    // round of changes.
    void showColor(qreal hue, qreal saturation, qreal value)
    {
        m_hue = hue;
        m_saturation = saturation;
        m_value = value;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inwards, so that the 1 px outline, which is centred on the path, stays
        // inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(box, 6, 6);
        // The clip holds for the colour layers only. The restore lifts it before the outline and
        // the marker, which would otherwise be cut at the rounded edge.
        p.save();
        p.setClipPath(shape);
        // Three layers make up the HSV plane: the pure hue, white fading out to the right, black
        // growing downwards. In the middle of a red area, white gives 255, 128, 128 and black
        // halves it to 128, 64, 64, which is red at saturation 0.5 and value 0.5.
        p.fillRect(box, QColor::fromHsvF(float(m_hue), 1, 1));
        QLinearGradient white(box.topLeft(), box.topRight());
        white.setColorAt(0, Qt::white);
        white.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(box, white);
        QLinearGradient black(box.topLeft(), box.bottomLeft());
        black.setColorAt(0, QColor(0, 0, 0, 0));
        black.setColorAt(1, Qt::black);
        p.fillRect(box, black);
        p.restore();
        p.setPen(QPen(kPickerOutline, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
        // Uses the same width - 1 and height - 1 as take, so the marker lands where the pointer
        // was. Value grows upwards while y grows downwards, hence 1 - m_value.
        const QPointF at(m_saturation * (width() - 1), (1 - m_value) * (height() - 1));
        paintPickerMarker(p, at, 8, QColor::fromHsvF(float(m_hue), float(m_saturation), float(m_value)), hasFocus());
    }

    void mousePressEvent(QMouseEvent *event) override { take(event->position()); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (event->buttons() & Qt::LeftButton)
            take(event->position());
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        // Left, Right, Home and End change the saturation; every other step key changes the value.
        // A key that is no step falls under the value here, but gets no step and goes on to
        // QWidget.
        const bool across = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
        if (auto next = pickerKeyStep(key, across ? m_saturation : m_value, !across)) {
            moved(across ? pickerClamp(*next) : m_saturation, across ? m_value : pickerClamp(*next));
            return;
        }
        QWidget::keyPressEvent(event);
    }


private:
    void take(const QPointF &at)
    {
        // A drag may go on outside the widget, so both shares are clamped. The divisor is at least
        // 1, which keeps a widget one pixel wide from dividing by zero.
        moved(pickerClamp(at.x() / std::max(1, width() - 1)), pickerClamp(1 - at.y() / std::max(1, height() - 1)));
    }

    qreal m_hue = 0;
    qreal m_saturation = 0;
    qreal m_value = 0;
};

// A horizontal track with a round handle: the hue (the colour circle
// unrolled) or the opacity (the colour from see-through to solid).
class ColorPicker::Slider : public FocusDrawn {
public:
    enum class Kind { Hue, Opacity };
    // As in Area, called without a check and so needed before any input. It carries the hue or the
    // opacity, depending on the kind.
    std::function<void(qreal)> moved;

    Slider(Kind kind, QWidget *parent) : FocusDrawn(parent), m_kind(kind)
    {
        setObjectName(kind == Kind::Hue ? QStringLiteral("hueSlider") : QStringLiteral("opacitySlider"));
        setAccessibleName(kind == Kind::Hue ? QStringLiteral("Matiz") : QStringLiteral("Opacidade"));
        setFixedHeight(kPickerSliderHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }

    qreal position() const { return m_position; }
    // The position is the hue or the alpha share. The colour matters to the opacity slider alone;
    // the hue slider paints from the position.
    void showColor(qreal position, const QColor &color)
    {
        m_position = position;
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF track = trackRect();
        QPainterPath shape;
        shape.addRoundedRect(track, kPickerTrack / 2.0, kPickerTrack / 2.0);
        p.save();
        p.setClipPath(shape);
        QLinearGradient fill(track.topLeft(), track.topRight());
        if (m_kind == Kind::Hue) {
            // Seven stops a sixth apart, from red through yellow, green, cyan, blue and magenta.
            // The remainder makes the last stop hue 0 again, so the track ends in the red it began
            // with.
            for (int i = 0; i <= 6; ++i)
                fill.setColorAt(i / 6.0, QColor::fromHsvF(float(i % 6) / 6.0F, 1, 1));
        } else {
            // The squares go down first, because the gradient over them is see-through at its left
            // end.
            paintPickerChecks(p, track);
            QColor clear = m_color;
            clear.setAlphaF(0);
            // The colour's own alpha is replaced at both ends, so the track shows the full range
            // whatever opacity is chosen now.
            QColor solid = m_color;
            solid.setAlphaF(1);
            fill.setColorAt(0, clear);
            fill.setColorAt(1, solid);
        }
        p.fillRect(track, fill);
        p.restore();
        p.setPen(QPen(kPickerOutline, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
        const QColor handle = m_kind == Kind::Hue ? QColor::fromHsvF(float(m_position), 1, 1) : Qt::white;
        paintPickerMarker(p, QPointF(handleX(), height() / 2.0), kPickerHandle / 2.0, handle, hasFocus());
    }

    void mousePressEvent(QMouseEvent *event) override { take(event->position().x()); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (event->buttons() & Qt::LeftButton)
            take(event->position().x());
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (auto next = pickerKeyStep(event->key(), m_position, false)) {
            moved(pickerClamp(*next));
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    // The track runs between the handle's centres at both ends.
    QRectF trackRect() const
    {
        // Half a handle stays free on each side. A slider 248 px wide has a track from 10 to 238,
        // and position 0.5 puts the handle at 124.
        return {kPickerHandle / 2.0, (height() - kPickerTrack) / 2.0, qreal(width() - kPickerHandle),
                qreal(kPickerTrack)};
    }
    qreal handleX() const { return kPickerHandle / 2.0 + m_position * (width() - kPickerHandle); }
    // The inverse of handleX: in a slider 248 px wide, x = 124 gives (124 - 10) / 228 = 0.5.
    // Presses beyond the track's ends are clamped to 0 or 1.
    void take(qreal x) { moved(pickerClamp((x - kPickerHandle / 2.0) / std::max(1, width() - kPickerHandle))); }

    Kind m_kind;
    qreal m_position = 0;
    QColor m_color;
};

// The colour as chosen, over the checkerboard where it is see-through.
class ColorPicker::Swatch : public QWidget {
public:
    explicit Swatch(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("colorSwatch"));
        setFixedSize(kPickerSwatch, kPickerSwatch);
    }
    void showColor(const QColor &color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath circle;
        circle.addEllipse(box);
        p.save();
        p.setClipPath(circle);
        paintPickerChecks(p, box);
        // Drawn over the squares with the colour's own alpha, so they show through as far as the
        // colour is see-through.
        p.fillRect(box, m_color);
        p.restore();
        p.setPen(QPen(kPickerOutline, 1));
        p.drawPath(circle);
    }

private:
    QColor m_color;
};

ColorPicker::ColorPicker(const QColor &start, QWidget *parent)
    : QWidget(parent), m_area(new Area(this)), m_hueSlider(new Slider(Slider::Kind::Hue, this)),
      m_opacitySlider(new Slider(Slider::Kind::Opacity, this)), m_swatch(new Swatch(this)),
      m_rgb(Theme::label(QString(), 14, QFont::Normal, Theme::textPrimary)),
      m_hsv(Theme::label(QString(), 14, QFont::Normal, Theme::textPrimary)),
      m_hsl(Theme::label(QString(), 14, QFont::Normal, Theme::textPrimary))
{
    setObjectName(QStringLiteral("colorPicker"));
    setFixedWidth(pickerWidth);
    auto *column = Layouts::column(this, {0, 0, 0, 0}, 12);
    column->addWidget(m_area);

    auto *sliders = Layouts::column(nullptr, {0, 0, 0, 0}, 4);
    sliders->addWidget(m_hueSlider);
    sliders->addWidget(m_opacitySlider);
    auto *row = Layouts::row(nullptr, {0, 0, 0, 0}, 12);
    row->addWidget(m_swatch, 0, Qt::AlignVCenter);
    row->addLayout(sliders, 1);
    column->addLayout(row);

    auto *values = Layouts::grid(nullptr, {0, 0, 0, 0}, 4);
    values->setHorizontalSpacing(16);
    const QList<std::pair<QString, QLabel *>> lines{
        {QStringLiteral("RGB"), m_rgb}, {QStringLiteral("HSV"), m_hsv}, {QStringLiteral("HSL"), m_hsl}};
    for (int i = 0; i < lines.size(); ++i) {
        QLabel *name = Theme::label(lines[i].first, 14, QFont::DemiBold, Theme::darkGrey);
        // The object name comes from the model's name: "RGB" gives "rgbValues".
        lines[i].second->setObjectName(lines[i].first.toLower() + QStringLiteral("Values"));
        lines[i].second->setTextInteractionFlags(Qt::TextSelectableByMouse);
        values->addWidget(name, i, 0);
        values->addWidget(lines[i].second, i, 1);
    }
    values->setColumnStretch(1, 1);
    column->addLayout(values);

    // Each control replaces only its own shares and passes the others on as they stand. Capturing
    // this is fine, as the controls are children of the picker and go with it.
    m_area->moved = [this](qreal s, qreal v) { setHsva(m_hue, s, v, m_alpha); };
    m_hueSlider->moved = [this](qreal h) { setHsva(h, m_saturation, m_value, m_alpha); };
    m_opacitySlider->moved = [this](qreal a) { setHsva(m_hue, m_saturation, m_value, a); };
    // Comes last, because it fills all the controls and labels made above. m_color is still
    // invalid, so this first colour counts as a change, but nobody can be connected to the signal
    // yet.
    setCurrentColor(start.isValid() ? start : QColor(Qt::black));
}

QColor ColorPicker::currentColor() const { return m_color; }

void ColorPicker::setCurrentColor(const QColor &color)
{
    if (!color.isValid())
        return;
    const QColor hsv = color.toHsv();
    // A colour without a hue (a grey) keeps the one chosen.
    if (hsv.hsvHueF() >= 0)
        m_hue = hsv.hsvHueF();
    // Unlike the hue, the saturation is overwritten even for a grey: setting black makes both
    // saturation and value 0.
    m_saturation = hsv.hsvSaturationF();
    m_value = hsv.valueF();
    m_alpha = hsv.alphaF();
    // The colour as given, not as its rounded hue, saturation and value give it back.
    takeColor(color.toRgb());
}

QWidget *ColorPicker::area() const { return m_area; }

QWidget *ColorPicker::hueSlider() const { return m_hueSlider; }

QWidget *ColorPicker::opacitySlider() const { return m_opacitySlider; }

// The match is case-sensitive; any other name gives null.
QLabel *ColorPicker::valuesLabel(const QString &model) const
{
    if (model == QLatin1String("RGB"))
        return m_rgb;
    if (model == QLatin1String("HSV"))
        return m_hsv;
    if (model == QLatin1String("HSL"))
        return m_hsl;
    return nullptr;
}

// The shares are kept as given and not read back from the colour. At value 0 the colour is plain
// black, but m_hue and m_saturation survive, so raising the value again brings back the former
// tint.
void ColorPicker::setHsva(qreal hue, qreal saturation, qreal value, qreal alpha)
{
    m_hue = pickerClamp(hue);
    m_saturation = pickerClamp(saturation);
    m_value = pickerClamp(value);
    m_alpha = pickerClamp(alpha);
    // Converted to RGB because QColor's comparison also compares the colour model: an HSV colour
    // would never equal the stored RGB one.
    takeColor(QColor::fromHsvF(float(m_hue), float(m_saturation), float(m_value), float(m_alpha)).toRgb());
}

void ColorPicker::takeColor(const QColor &color)
{
    // Compared before m_color is overwritten. Moving the hue of a grey leaves the colour equal, so
    // the slider moves but no signal goes out.
    const bool changed = color != m_color;
    m_color = color;
    m_area->showColor(m_hue, m_saturation, m_value);
    m_hueSlider->showColor(m_hue, color);
    m_opacitySlider->showColor(m_alpha, color);
    m_swatch->showColor(color);
    m_rgb->setText(QStringLiteral("%1, %2, %3").arg(color.red()).arg(color.green()).arg(color.blue()));
    m_hsv->setText(
        QStringLiteral("%1, %2, %3").arg(degreesText(m_hue), percentText(m_saturation), percentText(m_value)));
    // Only saturation and lightness come from the conversion. The hue is the same in both models,
    // and m_hue still has one when the colour is grey. HSV 0°, 50%, 100% reads 0°, 100%, 75% here.
    const QColor hsl = color.toHsl();
    m_hsl->setText(QStringLiteral("%1, %2, %3")
                       .arg(degreesText(m_hue), percentText(hsl.hslSaturationF()), percentText(hsl.lightnessF())));
    // Emitted last, so that a listener finds the picker up to date. A listener that sets the same
    // colour again causes no second signal.
    if (changed)
        Q_EMIT currentColorChanged(color);
}
