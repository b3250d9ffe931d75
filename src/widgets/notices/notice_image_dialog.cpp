/*
 * Shows one picture in a zoomable view over the dimmed window. The layout holds only the view; the
 * close button lies on top of it, outside the layout, and so has to be placed again at each
 * showing and resize.
 */
#include "widgets/notices/notice_image_dialog.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/zoomable_picture_view.h"
#include "widgets/common/glyph_label.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kWindowMargin = 10;
constexpr int kButtonSize = 40;
constexpr int kButtonInset = 8;

} // namespace

NoticeImageDialog::NoticeImageDialog(const QString &imageAddress, QWidget *parent, const QColor &barrier)
    : BackdropDialog(parent, barrier), m_address(imageAddress), m_view(new ZoomablePictureView),
      m_close(new QToolButton(this))
{
    setObjectName(QStringLiteral("noticeImageDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kWindowMargin, kWindowMargin, kWindowMargin, kWindowMargin);
    column->addWidget(m_view);

    m_close->setToolTip(QStringLiteral("Fechar"));
    m_close->setAccessibleName(QStringLiteral("Fechar"));
    m_close->setCursor(Qt::PointingHandCursor);
    // The corner radius is half this size: 40 px with 20 px corners makes a circle.
    m_close->setFixedSize(kButtonSize, kButtonSize);
    IconFont::setIcon(m_close, Glyphs::close, Qt::white, 24);
    m_close->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: %1px;"
                                          " background-color: rgba(0,0,0,138); }"
                                          " QToolButton:hover { background-color: rgba(0,0,0,190); }")
                               .arg(kButtonSize / 2));
    connect(m_close, &QToolButton::clicked, this, &QDialog::accept);
    m_view->setAddress(imageAddress);
}

NoticeImageDialog *NoticeImageDialog::open(QWidget *parent, const QString &imageAddress, const QColor &barrier)
{
    auto *dialog = new NoticeImageDialog(imageAddress, parent, barrier);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // QDialog's own open(), which returns at once; the deletion is therefore left to
    // WA_DeleteOnClose.
    dialog->open();
    return dialog;
}

void NoticeImageDialog::placeCloseButton()
{
    // In a dialog 800 px wide: x = 800 - 10 - 8 - 40 = 742, y = 18.
    m_close->move(width() - kWindowMargin - kButtonInset - kButtonSize, kWindowMargin + kButtonInset);
    // The view is a sibling and would otherwise be able to cover the button.
    m_close->raise();
}

void NoticeImageDialog::showEvent(QShowEvent *event)
{
    BackdropDialog::showEvent(event);
    placeCloseButton();
    // Gives the keys to the picture rather than to the close button.
    m_view->setFocus();
}

void NoticeImageDialog::resizeEvent(QResizeEvent *event)
{
    BackdropDialog::resizeEvent(event);
    placeCloseButton();
}
