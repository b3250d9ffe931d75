/*
 * Puts a colour picker and one accepting button into the standard dialog frame; the chosen colour
 * is read from the picker, as the dialog keeps no copy.
 */
#include "widgets/common/color_picker_dialog.h"

#include "widgets/common/color_picker.h"

#include <QPushButton>
#include <QToolButton>

namespace {

// The picker and the body's space on either side of it.
constexpr int kColorDialogWidth = ColorPicker::pickerWidth + 2 * 24;

} // namespace

// Carries both widgets from the public constructor to the private one, since the base class needs
// them before m_picker and m_button exist.
struct ColorPickerDialog::Parts {
    ColorPicker *picker;
    QPushButton *button;
};

ColorPickerDialog::ColorPickerDialog(const QColor &start, const QString &buttonText, QWidget *parent)
    : ColorPickerDialog(Parts{new ColorPicker(start), new QPushButton(buttonText)}, parent)
{
}

ColorPickerDialog::ColorPickerDialog(Parts parts, QWidget *parent)
    : StandardDialog(QStringLiteral("Escolha uma cor"), parts.picker, {parts.button}, kColorDialogWidth, true, parent),
      m_picker(parts.picker), m_button(parts.button)
{
    setObjectName(QStringLiteral("colorDialog"));
    closeButton()->hide();
    m_button->setObjectName(QStringLiteral("selectColorButton"));
    m_button->setProperty("variant", QStringLiteral("text"));
    // Keeps the dialog from making this its automatic default button for Enter.
    m_button->setAutoDefault(false);
    connect(m_button, &QPushButton::clicked, this, &QDialog::accept);
}
