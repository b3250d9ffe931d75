#pragma once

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

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The height the content would like at the given width.
    virtual int preferredHeight(int width) const;
    // Sizes and centres the dialog over its window.
    void place();

private:
    void removeScrim();

    QFrame *m_surface;
    QPointer<QWidget> m_scrim;
    int m_maxWidth = 560;
    bool m_translucent = false;
};
