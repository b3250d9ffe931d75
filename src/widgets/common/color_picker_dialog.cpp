#include "widgets/common/color_picker_dialog.h"

#include <QColorDialog>
#include <QFrame>
#include <QPushButton>
#include <QToolButton>

namespace {

constexpr int kWidth = 660;
constexpr int kBodyPadding = 2 * 24 + 16;

} // namespace

struct ColorPickerDialog::Parts {
    QColorDialog *picker;
    QPushButton *button;
};

ColorPickerDialog::ColorPickerDialog(const QColor &start, const QString &buttonText, QWidget *parent)
    : ColorPickerDialog(Parts{new QColorDialog(start), new QPushButton(buttonText)}, parent)
{
}

ColorPickerDialog::ColorPickerDialog(Parts parts, QWidget *parent)
    : StandardDialog(QStringLiteral("Escolha uma cor"), parts.picker, {parts.button}, kWidth, true, parent),
      m_picker(parts.picker), m_button(parts.button)
{
    setObjectName(QStringLiteral("colorDialog"));
    closeButton()->hide();
    m_picker->setObjectName(QStringLiteral("colorPicker"));
    m_picker->setOptions(QColorDialog::ShowAlphaChannel | QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    m_picker->setWindowFlags(Qt::Widget);
    m_button->setObjectName(QStringLiteral("selectColorButton"));
    m_button->setProperty("variant", QStringLiteral("text"));
    m_button->setAutoDefault(false);
    connect(m_button, &QPushButton::clicked, this, &QDialog::accept);
}

void ColorPickerDialog::showEvent(QShowEvent *event)
{
    StandardDialog::showEvent(event);
    QWidget *window = parentWidget();
    while (window && window->parentWidget())
        window = window->parentWidget()->window();
    if (!window)
        return;
    const QRect area = window->geometry();
    const int chrome = width() - surface()->width();
    // The picker keeps its own size; the body adds its padding and a scroll bar.
    const int w = qMin(qMax(kWidth, m_picker->sizeHint().width() + kBodyPadding) + chrome, area.width() - 48);
    const int h = qMin(preferredHeight(w - chrome) + chrome, area.height() - 48);
    resize(w, h);
    move(area.center() - QPoint(w / 2, h / 2));
}
