/*
 * Builds the shared frame of the home cards, with a title row above a stretching body, and a
 * button that takes its size from a layout placed inside it. Cards add their content through the
 * header and body layouts.
 */
#include "widgets/home/home_card.h"

#include "widgets/common/base_card.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

HomeCard::HomeCard(const QString &title, QWidget *parent)
    : QFrame(parent), m_title(Theme::label(title, 18, QFont::DemiBold, Theme::darkGrey)), m_header(new QHBoxLayout),
      m_body(new QVBoxLayout)
{
    setObjectName(QStringLiteral("homeCard"));
    setAttribute(Qt::WA_StyledBackground);
    // The selector is the class, which also matches subclasses, so a card that changes its object
    // name, as DidYouKnowCard does, keeps the background.
    setStyleSheet(QStringLiteral("HomeCard { background: white; border-radius: 8px; }"));
    Theme::addShadow(this, 6, QColor(0, 0, 0, 50), QPointF(0, 1), 8);

    auto *column = Layouts::column(this, {16, 16, 16, 16}, 12);
    m_title->setObjectName(QStringLiteral("cardTitle"));
    m_header->setContentsMargins(0, 0, 0, 0);
    // The stretch gives the title the spare width, which pushes anything added to the header later
    // to the right edge.
    m_header->addWidget(m_title, 1);
    column->addLayout(m_header);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(12);
    column->addLayout(m_body, 1);
}

// The content widget takes ownership of the layout, so `list` must not already belong to another
// widget.
QScrollArea *HomeCard::scrollingList(QVBoxLayout *list)
{
    auto *content = new QWidget;
    content->setLayout(list);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(12);
    QScrollArea *scroll = BaseCard::scrollingInside(content, QString());
    // The list itself lets the card show through.
    Theme::makeTransparent(scroll);
    return scroll;
}

CardButton::CardButton(QWidget *parent) : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

// A push button's own hint counts its text and icon but not a child layout, so the layout is asked
// first.
QSize CardButton::sizeHint() const { return layout() ? layout()->sizeHint() : QPushButton::sizeHint(); }

QSize CardButton::minimumSizeHint() const
{
    // The zero width lets a narrow column squeeze the button, while the height still keeps room
    // for the layout's minimum.
    return layout() ? QSize(0, layout()->totalMinimumSize().height()) : QPushButton::minimumSizeHint();
}

bool CardButton::hasHeightForWidth() const { return layout() && layout()->hasHeightForWidth(); }

// Together with hasHeightForWidth this lets the button grow taller when wrapped text inside it
// needs more lines at a smaller width.
int CardButton::heightForWidth(int width) const
{
    return layout() ? layout()->totalHeightForWidth(width) : QPushButton::heightForWidth(width);
}
