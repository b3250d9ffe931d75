/*
 * Covers the application window with a dialog of the same geometry that paints a picture of that
 * window under the barrier colour. The picture is taken anew on each show event, so later changes
 * in the window do not appear in it.
 */
#include "widgets/common/backdrop_dialog.h"

#include <QPainter>

namespace {

// The application window under `context`, also when it sits in a dialog.
QWidget *mainWindowOf(QWidget *context)
{
    QWidget *win = context ? context->window() : nullptr;
    // Climbs from dialog to parent window until it meets a window that is no dialog, or a dialog
    // without a parent.
    while (win && qobject_cast<QDialog *>(win) && win->parentWidget())
        win = win->parentWidget()->window();
    return win;
}

} // namespace

BackdropDialog::BackdropDialog(QWidget *context, const QColor &barrier)
    : QDialog(mainWindowOf(context), Qt::Dialog | Qt::FramelessWindowHint), m_barrier(barrier)
{
    setModal(true);
}

void BackdropDialog::showEvent(QShowEvent *event)
{
    if (QWidget *host = parentWidget()) {
        setGeometry(host->geometry());
        m_backdrop = host->grab();
    }
    QDialog::showEvent(event);
}

void BackdropDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!m_backdrop.isNull())
        p.drawPixmap(rect(), m_backdrop);
    p.fillRect(rect(), m_barrier);
}
