/*
 * Shows a notice's NoticeCardContent in a dialog whose scroll area moves up and down only. The
 * width limit is taken from the parent at each showing, and the height is worked out for whatever
 * width is passed in. Taps return from the content through two lambdas.
 */
#include "widgets/notices/notice_detail_dialog.h"

#include "widgets/theme/theme.h"
#include "widgets/common/snack_bar.h"
#include "platform/url_opener.h"
#include "widgets/notices/notice_image_dialog.h"
#include "widgets/notices/notice_card_content.h"

#include <QFrame>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kPadding = 10;
constexpr qreal kWidthShare = 0.6;
} // namespace

NoticeDetailDialog::NoticeDetailDialog(Notice notice, QWidget *parent)
    : RoundedDialog(parent), m_scroll(new QScrollArea)
{
    setObjectName(QStringLiteral("noticeDetailDialog"));
    m_content = new NoticeCardContent(
        std::move(notice), [this](const QString &address) { showImageDialog(address); },
        [this](const QPoint &place, const QString &address, const QString &title) {
            showPdfViewer(place, address, title);
        });
    auto *layout = new QVBoxLayout(surface());
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Theme::makeTransparent(m_scroll);
    m_scroll->setWidget(m_content);
    layout->addWidget(m_scroll);
}

void NoticeDetailDialog::showEvent(QShowEvent *event)
{
    // Set before the base class handles the showing. A parent 1000 px wide gives 600 + 20 = 620
    // px, which leaves 600 for the content.
    if (QWidget *window = parentWidget())
        setMaximumDialogWidth(int(window->width() * kWidthShare) + 2 * kPadding);
    RoundedDialog::showEvent(event);
}

int NoticeDetailDialog::preferredHeight(int width) const
{
    const int inner = width - 2 * kPadding;
    // Wrapped text grows taller as it narrows, so the size hint serves only content without a
    // height for a width.
    const int content = m_content->hasHeightForWidth() ? m_content->heightForWidth(inner) : m_content->sizeHint().height();
    return content + 2 * kPadding;
}

void NoticeDetailDialog::showImageDialog(const QString &address) { NoticeImageDialog::open(this, address); }

void NoticeDetailDialog::showPdfViewer(const QPoint &, const QString &address, const QString &title)
{
    // The dialog may be deleted while open() runs; `self` is then null and no message is shown.
    QPointer<NoticeDetailDialog> self(this);
    const bool refused = Platform::urlOpener().open(QUrl(address)).has_value();
    if (refused && self && self->isVisible())
        SnackBar::show(this, QStringLiteral("Não foi possível abrir o PDF: ") + title);
}
