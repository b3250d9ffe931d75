#pragma once

#include "widgets/common/standard_dialog.h"

class QColorDialog;
class QPushButton;

// "Escolha uma cor": Qt's colour picker (saturation-value area, hue and
// opacity, the values as RGB, HSV and HTML) inside the application's dialog
// frame, with one button that accepts it. The picker needs more room than
// the dialog it usually opens over, so it is sized and centred by the
// application window below.
//
//     auto *dialog = new ColorPickerDialog(start, QStringLiteral("Selecionar"), this);
//     connect(dialog->picker(), &QColorDialog::currentColorChanged, this, ...);   // live
//     if (co_await DialogRunner::run(dialog, true) == QDialog::Accepted) ...
class ColorPickerDialog : public StandardDialog {
    Q_OBJECT
public:
    ColorPickerDialog(const QColor &start, const QString &buttonText, QWidget *parent = nullptr);

    QColorDialog *picker() const { return m_picker; }
    QPushButton *button() const { return m_button; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Parts;
    ColorPickerDialog(Parts parts, QWidget *parent);

    QColorDialog *m_picker;
    QPushButton *m_button;
};
