#pragma once

#include "models/notices/noticias_model.h"
#include "widgets/common/rounded_dialog.h"

#include <QList>
#include <QPoint>
#include <QPointer>

class Carousel;
class CarouselTimer;
class PdfViewer;
class QLabel;
class QToolButton;

// The pinned notices, shown when the home tab opens. From 600 px of window
// width on: a rounded dialog "Avisos Importantes" whose content, 60 % of the
// window's width by 60 % of its height, is a carousel of the notices (a page
// each, turning every 4 s) over a row of dots that shows the page. Below
// 600 px: a full-screen dialog with a dark bar "Avisos Importantes" and the
// notices one under the other.
//
//     DialogRunner::open(new PinnedNoticesCarouselDialog(notices, this), this, [](int) {}, true);
//
// A notice's picture opens the notice picture viewer; its PDF opens, over
// the carousel, in a viewer inside the application (80 % by 80 % of the
// window). The carousel does not turn while one of them is open.
class PinnedNoticesCarouselDialog : public RoundedDialog {
    Q_OBJECT
public:
    static constexpr int wideWindow = 600;

    // `timer`: what turns the carousel (tests); by default every 4 s.
    explicit PinnedNoticesCarouselDialog(QList<Notice> notices, QWidget *parent = nullptr,
                                         CarouselTimer *timer = nullptr);

    const QList<Notice> &notices() const { return m_notices; }
    // The full-screen list (window below 600 px).
    bool isCompact() const { return m_compact; }
    // The carousel (nullptr in the list).
    Carousel *carousel() const { return m_carousel; }
    // The page the carousel shows.
    int currentIndex() const { return m_currentIndex; }
    QToolButton *closeButton() const { return m_close; }

protected:
    int preferredHeight(int width) const override;
    // The carousel takes 60 % of the window as it is now (it follows the
    // window's resizing), within the room the window leaves for a dialog.
    void place() override;

private:
    class Dots;
    QSize contentSize() const;
    // The dialog's height besides the content: the title row and the space.
    int chromeHeight() const;
    QWidget *buildCarouselContent(CarouselTimer *timer);
    QWidget *buildMobileVerticalList();
    QWidget *cardContent(const Notice &notice);
    void showImageDialog(const QString &address);
    void showPdfViewer(const QPoint &place, const QString &address, const QString &title);

    QList<Notice> m_notices;
    bool m_compact;
    QSize m_window;
    int m_currentIndex = 0;
    QWidget *m_content = nullptr;
    Carousel *m_carousel = nullptr;
    Dots *m_dots = nullptr;
    QToolButton *m_close = nullptr;
};

// The in-app PDF viewer over the carousel: a rounded dialog (radius 16) with
// the notice's title on one line and a close button, and the document, 80 %
// of the application's window across and down (less where the window leaves
// a dialog less room), centred over it and following its resizing.
class NoticePdfDialog : public RoundedDialog {
    Q_OBJECT
public:
    NoticePdfDialog(const QString &address, const QString &title, QWidget *parent);

    PdfViewer *viewer() const { return m_viewer; }
    QLabel *titleLabel() const { return m_title; }

protected:
    int preferredHeight(int width) const override;
    void place() override;

private:
    int chromeHeight() const;
    // The viewer at its share of the window as it is now, the title elided to it.
    void fitViewer();

    QString m_fullTitle;
    QLabel *m_title;
    PdfViewer *m_viewer;
};
