#include "widgets/behaviour/tab_chain.h"

#include <QWidget>

namespace {

bool takesTab(const QWidget *w) { return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy(); }

} // namespace

namespace TabChain {

void follow(const QList<QWidget *> &pieces)
{
    QWidget *window = nullptr;
    for (QWidget *piece : pieces) {
        if (piece) {
            window = piece->window();
            break;
        }
    }
    if (!window)
        return;
    // Each piece's controls, in the order of the window's chain.
    QList<QList<QWidget *>> controls(pieces.size());
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (!takesTab(w))
            continue;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            QWidget *piece = pieces.at(i);
            if (piece && piece->window() == window && (w == piece || piece->isAncestorOf(w))) {
                controls[i].append(w);
                break;
            }
        }
    }
    QWidget *previous = nullptr;
    for (const QList<QWidget *> &piece : std::as_const(controls)) {
        for (QWidget *control : piece) {
            if (previous)
                QWidget::setTabOrder(previous, control);
            previous = control;
        }
    }
}

} // namespace TabChain
