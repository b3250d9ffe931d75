#pragma once

#include "widgets/common/backdrop_dialog.h"

#include <QString>

class PictureDownloadController;
class QToolButton;
class ZoomablePictureView;

// The picture viewer of the info items: the picture over the darkened
// window, 10 px clear of its edges, in a view that pans and zooms (0.5–4×),
// and under it a dark rounded bar with "Girar" (a quarter turn clockwise),
// "Baixar Imagem" (asks where to save the picture and hands it to a
// PictureDownloadController, whose messages float above the viewer) and
// "Fechar".
//
//     showFullScreenImage(this, FileAddress::resolve(content).toString());
//
// The turns start at 0 each time it opens.
class FullScreenImageViewer : public BackdropDialog {
    Q_OBJECT
public:
    explicit FullScreenImageViewer(const QString &address, QWidget *parent = nullptr);

    QString address() const { return m_address; }
    ZoomablePictureView *pictureView() const { return m_view; }
    QToolButton *rotateButton() const { return m_rotate; }
    QToolButton *downloadButton() const { return m_download; }
    QToolButton *closeButton() const { return m_close; }

    PictureDownloadController *downloads() const { return m_downloads; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void downloadImage();

    QString m_address;
    PictureDownloadController *m_downloads;
    ZoomablePictureView *m_view;
    QToolButton *m_rotate;
    QToolButton *m_download;
    QToolButton *m_close;
};

// Opens the viewer over the window of `context` (not blocking) and gives it;
// it deletes itself when closed.
FullScreenImageViewer *showFullScreenImage(QWidget *context, const QString &address);
