/*
 * Builds the registration page once, centring the form card between stretches inside a scroller;
 * afterwards it repaints the gradient and, on a resize, adjusts the spacer under the card.
 */
#include "widgets/shell/cadastro_screen.h"

#include "widgets/theme/theme.h"
#include "widgets/shell/responsive.h"
#include "widgets/shell/cadastro_form_card.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

CadastroScreen::CadastroScreen(QWidget *parent)
    : QWidget(parent), m_form(new CadastroFormCard), m_column(nullptr),
      m_gap(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed))
{
    auto *content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(8, 12, 8, 0);
    m_column->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // The form was created without a parent; the layout gives it one, so it is destroyed along
    // with the page.
    row->addWidget(m_form);
    row->addStretch(1);
    m_column->addLayout(row);
    m_column->addItem(m_gap);
    m_column->addStretch(1);

    auto *area = Theme::scroller(content);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
}

void CadastroScreen::resizeEvent(QResizeEvent *event)
{
    const int gap = Responsive::isWide(this) ? 0 : 20;
    // QSpacerItem::changeSize does not tell the layout, so the column is invalidated to take in
    // the new height. The comparison skips this while the gap stays the same.
    if (m_gap->sizeHint().height() != gap) {
        m_gap->changeSize(0, gap, QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_column->invalidate();
    }
    QWidget::resizeEvent(event);
}

void CadastroScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, QColor(0xF5, 0xF5, 0xF5));
    gradient.setColorAt(1, QColor(0xE0, 0xE0, 0xE0));
    p.fillRect(rect(), gradient);
}
