#pragma once

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QScrollArea>

class QFrame;
class QWindow;

// Base of the application's modal dialogs: a white surface with rounded
// corners (radius 12), centred over the window below, which is dimmed while
// the dialog is open. Escape closes it without a result. Subclasses put their
// content into surface() and may cap the width with setMaximumDialogWidth.
//
// The dialog is as tall as its content, within the application's window
// (DialogPlace::room: the main window less a margin, also for a dialog
// opened over another one): when the content grows or shrinks while it is
// open (a list arrives, error texts come and go) and when the window below
// or the application's window is resized or moved, it is sized and centred
// again, so it never hangs outside the window nor keeps an empty band.
//
// The window below is dimmed once the dialog has drawn itself on the
// screen (its window's first expose handled): dimming first had the window
// below repaint all of itself under the cover while the dialog, already
// mapped, stood on the screen unpainted, the page showing through it.
//
// The dialog belongs to the window, but it lives no longer than the widget
// that opened it (the `parent` given): when that widget goes while the
// dialog is open (a screen built anew at another width, a section reloaded
// by building it again), the dialog closes without a result instead of
// staying over the window with actions that reach nothing. A dialog given
// another parent later (setParent) belongs to that one.
class RoundedDialog : public QDialog {
    Q_OBJECT
public:
    explicit RoundedDialog(QWidget *parent = nullptr);
    ~RoundedDialog() override;

    QFrame *surface() const { return m_surface; }
    void setMaximumDialogWidth(int width) { m_maxWidth = width; }
    int maximumDialogWidth() const { return m_maxWidth; }
    // The surface's corners (12 by default) and fill (white by default).
    void setCornerRadius(int radius);
    int cornerRadius() const { return m_radius; }
    void setSurfaceColor(const QColor &color);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The height the content would like at the given width.
    virtual int preferredHeight(int width) const;
    // Sizes the dialog within the application's window and centres it over
    // the window below.
    virtual void place();
    // Whether the window system draws the corners and the shadow (else the
    // corners are cut with a mask and there is no room for a shadow).
    bool isTranslucent() const { return m_translucent; }
    // Room for the shadow around the surface on each side.
    int shadowMargin() const;
    // Content whose size the dialog follows although no layout of the
    // surface holds it directly (the inside of a scroll area).
    void followContent(QWidget *content);
    // Sizes and centres the dialog again once control is back in the event
    // loop; several requests in one turn place it once.
    void placeSoon();

private:
    void restyleSurface();
    void cutCorners();

    // Closes the dialog once `opener` is destroyed (nothing for the window).
    void followOpener(QWidget *opener);

    QFrame *m_surface;
    QPointer<QWidget> m_opener;
    QMetaObject::Connection m_openerGone;
    QPointer<QWidget> m_watchedHost;
    QPointer<QWidget> m_watchedWindow;
    bool m_placeDue = false;
    int m_maxWidth = 560;
    int m_radius = 12;
    QColor m_surfaceColor = Qt::white;
    bool m_translucent = false;
    // The dialog's window, watched for its first expose while shown.
    QPointer<QWindow> m_exposing;
};

// The part of a dialog that scrolls (a form's fields): as tall as its
// content wants at its width, and it says so again whenever the content
// changes (validation texts come and go, a list arrives). The dialog, sized
// by its layout, grows with it up to its room and only then scrolls.
// Frameless, transparent, never sideways.
//
//     auto *fields = new QWidget;   // the form's column
//     layout->addWidget(new DialogScrollArea(fields), 1);
class DialogScrollArea : public QScrollArea {
public:
    explicit DialogScrollArea(QWidget *content, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
