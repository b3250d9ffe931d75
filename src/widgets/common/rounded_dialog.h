#pragma once

#include <QColor>
#include <QDialog>
#include <QPointer>

class QFrame;

// Base of the application's modal dialogs: a white surface with rounded
// corners (radius 12), centred over the main window, which is dimmed while
// the dialog is open. Escape closes it without a result. Subclasses put their
// content into surface() and may cap the width with setMaximumDialogWidth.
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
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The height the content would like at the given width.
    virtual int preferredHeight(int width) const;
    // Sizes and centres the dialog over its window.
    virtual void place();
    // Whether the window system draws the corners and the shadow (else the
    // corners are cut with a mask and there is no room for a shadow).
    bool isTranslucent() const { return m_translucent; }
    // Room for the shadow around the surface on each side.
    int shadowMargin() const;

private:
    void removeScrim();
    void restyleSurface();
    void cutCorners();

    QFrame *m_surface;
    QPointer<QWidget> m_scrim;
    int m_maxWidth = 560;
    int m_radius = 12;
    QColor m_surfaceColor = Qt::white;
    bool m_translucent = false;
};
