#pragma once

#include "widgets/common/backdrop_dialog.h"

#include <QString>

class QToolButton;
class ZoomablePictureView;

// The picture of a notice, opened from its card: the picture over the
// dimmed window, 10 px clear of its edges, in a view that pans and zooms
// (0.5–4×), with a round close button (a white cross on translucent black)
// at the top right.
//
//     NoticeImageDialog::open(this, FileAddress::resolve(notice.imageUrl).toString());
//
// The address is taken as given (already absolute).
class NoticeImageDialog : public BackdropDialog {
    Q_OBJECT
public:
    // The dimming behind the picture unless told otherwise: black at 54 %.
    static QColor defaultBarrier() { return QColor(0, 0, 0, 138); }

    explicit NoticeImageDialog(const QString &imageAddress, QWidget *parent = nullptr,
                               const QColor &barrier = defaultBarrier());

    // Opens the dialog over the window of `parent` (not blocking) and gives
    // it; it deletes itself when closed.
    static NoticeImageDialog *open(QWidget *parent, const QString &imageAddress,
                                   const QColor &barrier = defaultBarrier());
    using QDialog::open;

    QString address() const { return m_address; }
    ZoomablePictureView *pictureView() const { return m_view; }
    QToolButton *closeButton() const { return m_close; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeCloseButton();

    QString m_address;
    ZoomablePictureView *m_view;
    QToolButton *m_close;
};
