/*
 * Shows one picture in a dialog over a darkened window, with a bar of three buttons under it. The
 * constructor lays out the view and the bar, wires the signals and only then hands the address to
 * the view; the same address is kept for the download. A download runs from the button through the
 * file picker to the controller, whose feedback returns as a snack bar on the viewer.
 */
#include "widgets/common/full_screen_image_viewer.h"

#include "controllers/picture_download_controller.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/file_picker.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/zoomable_picture_view.h"
#include "widgets/theme/layouts.h"
#include "widgets/common/glyph_label.h"
#include "widgets/behaviour/opening_focus.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using IconFont::Glyph;
using IconFont::Style;

constexpr int kWindowMargin = 10;

QToolButton *barButton(const IconFont::Glyph &glyph, const QString &tooltip)
{
    // Made without a parent: the bar's layout adopts the button when it is added there.
    auto *button = new QToolButton;
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    IconFont::setIcon(button, glyph, Qt::white, 24);
    // The 24 px icon and 8 px of padding on each side make 40 px, so a radius of 20 turns the
    // hover tint into a circle.
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 20px; padding: 8px; }"
                                         " QToolButton:hover { background-color: rgba(255,255,255,40); }"));
    return button;
}

} // namespace

FullScreenImageViewer::FullScreenImageViewer(const QString &address, QWidget *parent)
    : BackdropDialog(parent, QColor(0, 0, 0, 204)), m_address(address),
      m_downloads(new PictureDownloadController(this)), m_view(new ZoomablePictureView),
      m_rotate(barButton(Glyphs::rotateRight, QStringLiteral("Girar"))),
      m_download(barButton(Glyphs::download, QStringLiteral("Baixar Imagem"))),
      m_close(barButton(Glyphs::close, QStringLiteral("Fechar")))
{
    setObjectName(QStringLiteral("fullScreenImageViewer"));
    OpeningFocus::setNeverFirst(m_close);
    auto *column = Layouts::column(this, {kWindowMargin, kWindowMargin, kWindowMargin, kWindowMargin}, 8);
    // The stretch of 1 gives the picture all the height the bar leaves; the bar below has 0 and
    // keeps its own.
    column->addWidget(m_view, 1);

    auto *bar = new QFrame;
    bar->setObjectName(QStringLiteral("viewerBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#viewerBar { background-color: rgba(0,0,0,128); border-radius: 24px; }"));
    auto *buttons = Layouts::row(bar, {8, 4, 8, 4}, 8);
    buttons->addWidget(m_rotate);
    buttons->addWidget(m_download);
    buttons->addWidget(m_close);
    column->addWidget(bar, 0, Qt::AlignHCenter);

    connect(m_rotate, &QToolButton::clicked, m_view, &ZoomablePictureView::rotateClockwise);
    connect(m_download, &QToolButton::clicked, this, &FullScreenImageViewer::downloadImage);
    // accept() also honours WA_DeleteOnClose, so this button destroys a viewer opened by
    // showFullScreenImage.
    connect(m_close, &QToolButton::clicked, this, &QDialog::accept);
    connect(m_downloads, &PictureDownloadController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    m_view->setAddress(address);
}

void FullScreenImageViewer::showEvent(QShowEvent *event)
{
    BackdropDialog::showEvent(event);
    // Comes after the base handler, so the picture view has the last word over a focus set there.
    m_view->setFocus();
}

void FullScreenImageViewer::downloadImage()
{
    const std::optional<QString> path = Platform::filePicker().saveFile(
        this, PictureDownloadController::suggestedFileName(m_address), FilePicker::Kind::Images);
    // Without a path there is nowhere to save, so no download starts.
    if (!path)
        return;
    m_downloads->save(m_address, *path);
}

FullScreenImageViewer *showFullScreenImage(QWidget *context, const QString &address)
{
    auto *viewer = new FullScreenImageViewer(address, context);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once and the viewer lives on the heap, so the returned pointer is valid
    // only until the viewer closes.
    viewer->open();
    return viewer;
}
