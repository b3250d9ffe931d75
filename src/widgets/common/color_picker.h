#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// A colour picker 300 px wide, all of it in view: a saturation-value area
// for the chosen hue, a hue slider and an opacity slider beside a swatch of
// the colour, and the colour's values as RGB, HSV and HSL. Pointer and
// keyboard both move it (the arrows, Page Up/Down, Home/End).
//
//     auto *picker = new ColorPicker(QColor(Qt::black));
//     connect(picker, &ColorPicker::currentColorChanged, this, &Form::setColour);
//
// The hue is kept while the colour has none (black, white, greys), so
// moving through black does not lose it.
class ColorPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int pickerWidth = 300;
    static constexpr int areaHeight = 180;

    explicit ColorPicker(const QColor &start = Qt::black, QWidget *parent = nullptr);

    QColor currentColor() const;
    // Also with an alpha channel; an invalid colour is ignored.
    void setCurrentColor(const QColor &color);

    // The parts, for tests and look programs.
    QWidget *area() const;
    QWidget *hueSlider() const;
    QWidget *opacitySlider() const;
    // "RGB", "HSV", "HSL": the label showing those values.
    QLabel *valuesLabel(const QString &model) const;

Q_SIGNALS:
    void currentColorChanged(const QColor &color);

private:
    class Area;
    class Slider;
    class Swatch;

    // Each from 0 to 1.
    void setHsva(qreal hue, qreal saturation, qreal value, qreal alpha);
    // Takes `color` as the current colour and shows it, its hue, saturation,
    // value and opacity set already.
    void takeColor(const QColor &color);

    QColor m_color;
    qreal m_hue = 0;
    qreal m_saturation = 0;
    qreal m_value = 0;
    qreal m_alpha = 1;
    Area *m_area;
    Slider *m_hueSlider;
    Slider *m_opacitySlider;
    Swatch *m_swatch;
    QLabel *m_rgb;
    QLabel *m_hsv;
    QLabel *m_hsl;
};
