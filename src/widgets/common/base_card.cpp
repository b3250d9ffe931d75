#include "widgets/common/base_card.h"

#include "widgets/theme/theme.h"

#include <QScrollArea>
#include <QVBoxLayout>

BaseCard::BaseCard(QWidget *parent) : QFrame(parent), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("baseCard"));
    setAttribute(Qt::WA_StyledBackground);
    // By class, not by name: a screen may name its cards (the doctor
    // details' "detailsCard" and "infoCard") and they stay white.
    setStyleSheet(QStringLiteral("BaseCard { background-color: white; border-radius: 16px; }"));
    m_column->setContentsMargins(24, 24, 24, 24);
    m_column->setSpacing(0);
    // Grey at 10 %, blurred 8 and spread 2, 4 px downwards.
    Theme::addShadow(this, 10, QColor(0x9E, 0x9E, 0x9E, 26), QPointF(0, 4), 16);
}

QScrollArea *BaseCard::scrollingInside(QWidget *content, const QString &objectName)
{
    auto *area = new QScrollArea;
    area->setObjectName(objectName);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Theme::makeTransparent(area);
    area->setWidget(content);
    return area;
}
