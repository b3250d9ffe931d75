#pragma once

#include <QPointer>
#include <QPushButton>

class ProgressRing;

// A button that shows a small progress ring instead of its text while busy,
// and is disabled meanwhile. A busy button that had the focus (also as the
// focus of a window that is not active just now) parks it on the widget
// around it (KeepPlace) and gets it back when it is free again: no widget
// further along takes it, so a scroll area around does not scroll to it.
//
//     auto *save = new LoadingButton(QStringLiteral("Salvar"));
//     save->setBusy(true);   // ... request ...   save->setBusy(false);
//
// With a busy caption the ring stands where the icon was, followed by that
// caption ("Enviando..."), instead of replacing the whole label.
class LoadingButton : public QPushButton {
    Q_OBJECT
public:
    explicit LoadingButton(const QString &text, QWidget *parent = nullptr, const QColor &ringColor = Qt::white);
    // A dialog's red submit button: brand red, a paler red while disabled,
    // never the default button, the pointing hand over it.
    static LoadingButton *submit(const QString &text, const QString &objectName = {});

    void setBusy(bool busy);
    // The text beside the ring while busy, and the ring's size then.
    void setBusyCaption(const QString &caption, int ringDiameter);
    bool isBusy() const { return m_busy; }
    // The caption, also while the ring stands in for it.
    QString caption() const { return m_caption; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeRing();

    QString m_busyCaption;
    QIcon m_idleIcon;
    QSize m_idleIconSize;
    QString m_caption;
    ProgressRing *m_ring;
    QColor m_ringColor;
    bool m_busy = false;
    QPointer<QWidget> m_parkedOn;   // where the focus waits while busy
    QSize m_idleHint;
};
