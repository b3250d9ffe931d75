#include "widgets/common/section_state.h"

#include "widgets/theme/theme.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/wrapped_label.h"

#include <QLabel>
#include <QVBoxLayout>

SectionState::SectionState(const QColor &ringColor, QMargins margins, QWidget *parent)
    : QWidget(parent), m_loading(new ProgressRing(ringColor, 40, 4)), m_message(new WrappedLabel)
{
    // One of the two is shown; a hidden one takes no room.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(margins);
    layout->addWidget(m_loading, 0, Qt::AlignCenter);
    m_message->setObjectName(QStringLiteral("stateMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    Theme::setTextStyle(m_message, 16);
    m_message->hide();
    layout->addWidget(m_message);
}

void SectionState::showLoading()
{
    m_message->hide();
    m_loading->show();
}

void SectionState::showMessage(const QString &text, const QColor &color)
{
    m_message->setText(text);
    Theme::setTextColor(m_message, color.isValid() ? color : Theme::textSecondary);
    m_loading->hide();
    m_message->show();
}

bool SectionState::isLoading() const { return !m_loading->isHidden(); }
