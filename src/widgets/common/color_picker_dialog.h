#pragma once

#include "widgets/common/standard_dialog.h"

class ColorPicker;
class QPushButton;

// "Escolha uma cor": the colour picker (saturation-value area, hue and
// opacity sliders, the values as RGB, HSV and HSL), 300 px wide, inside the
// application's dialog frame, with one button that accepts it.
//
//     auto *dialog = new ColorPickerDialog(start, QStringLiteral("Selecionar"), this);
//     connect(dialog->picker(), &ColorPicker::currentColorChanged, this, ...);   // live
//     if (co_await DialogRunner::run(dialog, true) == QDialog::Accepted) ...
class ColorPickerDialog : public StandardDialog {
    Q_OBJECT
public:
    ColorPickerDialog(const QColor &start, const QString &buttonText, QWidget *parent = nullptr);

    ColorPicker *picker() const { return m_picker; }
    QPushButton *button() const { return m_button; }

private:
    struct Parts;
    ColorPickerDialog(Parts parts, QWidget *parent);

    ColorPicker *m_picker;
    QPushButton *m_button;
};
