#include "widgets/common/base_card.h"

#include "widgets/theme/theme.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Scrolls its content, asking for all of it.
class ContentScrollArea : public QScrollArea {
public:
    QSize sizeHint() const override
    {
        const QWidget *content = widget();
        if (!content)
            return QScrollArea::sizeHint();
        const int width = viewport()->width();
        const int height = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
        return {QScrollArea::sizeHint().width(), std::max(height, content->minimumSizeHint().height())};
    }

protected:
    // The content's height follows its width, and what it holds: the card
    // around is told, as no layout links the content to it.
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        if (event->size().width() != event->oldSize().width())
            updateGeometry();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
};

} // namespace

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
    auto *area = new ContentScrollArea;
    area->setObjectName(objectName);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Theme::makeTransparent(area);
    area->setWidget(content);
    return area;
}
