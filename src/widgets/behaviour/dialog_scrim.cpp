#include "widgets/behaviour/dialog_scrim.h"

#include "widgets/behaviour/app_filter.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QTimer>

namespace {

const QColor kScrim(0, 0, 0, 138);
const QColor kEdge(0, 0, 0, 77);

// The cover: a child of the window below, over everything in it. What
// raises itself in that window while the cover is there (the top layer of
// floating elements following a resize, an element put there) goes back
// under it: only what was over it when it came (a press barrier of the same
// dialog) stays over it.
class Scrim : public QWidget {
public:
    Scrim(QWidget *host, QDialog *dialog) : QWidget(host), m_dialog(dialog)
    {
        setObjectName(QStringLiteral("dialogScrim"));
        setGeometry(host->rect());
        host->installEventFilter(this);
        dialog->installEventFilter(this);
        for (QObject *child : host->children())
            watch(child);
        connect(dialog, &QObject::destroyed, this, &Scrim::remove);
    }

    // Held as an object: its events reach the filter while it is destroyed.
    const QObject *dialog() const { return m_dialog; }

    void remove()
    {
        if (m_removed)
            return;
        m_removed = true;
        hide();
        deleteLater();
    }

    // Over everything in the window once raised; what comes later and lies
    // over it is let be (a press barrier made for the same dialog).
    void raiseOverAll()
    {
        raise();
        m_over.clear();
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), kScrim); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QWidget *host = parentWidget();
        if (watched == host && event->type() == QEvent::Resize) {
            setGeometry(host->rect());
        } else if (watched == host && event->type() == QEvent::ChildAdded) {
            // Made after the cover, so above it: the dialog's own barrier.
            QObject *child = static_cast<QChildEvent *>(event)->child();
            if (child != this && child->isWidgetType()) {
                m_over.insert(child);
                watch(child);
            }
        } else if (watched == host && event->type() == QEvent::ChildRemoved) {
            m_over.remove(static_cast<QChildEvent *>(event)->child());
        } else if (watched == m_dialog && event->type() == QEvent::Hide) {
            remove();
        } else if (event->type() == QEvent::ZOrderChange && watched != this && watched->parent() == host
                   && !m_over.contains(watched) && !m_removed) {
            // Raised over the cover: back under it.
            auto *raised = static_cast<QWidget *>(watched);
            const QObjectList order = host->children();
            if (!raised->isWindow() && order.indexOf(raised) > order.indexOf(this))
                raised->stackUnder(this);
        }
        return false;
    }

private:
    void watch(QObject *child)
    {
        if (child != this && child->isWidgetType())
            child->installEventFilter(this);
    }

    QPointer<QObject> m_dialog;
    QSet<QObject *> m_over;
    bool m_removed = false;
};

// The one-pixel line along a framed dialog's border, over its content.
class Edge : public QWidget {
public:
    explicit Edge(QDialog *dialog) : QWidget(dialog)
    {
        setObjectName(QStringLiteral("dialogEdge"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(dialog->rect());
        dialog->installEventFilter(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QPen(kEdge, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parentWidget())
            return false;
        switch (event->type()) {
        case QEvent::Resize:
            setGeometry(parentWidget()->rect());
            break;
        case QEvent::Show:
            raise();
            break;
        case QEvent::ChildAdded:
            // A widget the dialog makes later would lie over the line.
            if (!m_raiseDue) {
                m_raiseDue = true;
                QTimer::singleShot(0, this, [this] {
                    m_raiseDue = false;
                    raise();
                });
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool m_raiseDue = false;
};

Scrim *scrimOf(const QDialog *dialog)
{
    QWidget *parent = dialog ? dialog->parentWidget() : nullptr;
    if (!parent)
        return nullptr;
    const QWidget *host = parent->window();
    for (QWidget *child : host->findChildren<QWidget *>(QStringLiteral("dialogScrim"), Qt::FindDirectChildrenOnly)) {
        auto *scrim = dynamic_cast<Scrim *>(child);
        if (scrim && scrim->dialog() == dialog && !scrim->isHidden())
            return scrim;
    }
    return nullptr;
}

bool isModal(const QDialog *dialog) { return dialog->isModal() || dialog->windowModality() != Qt::NonModal; }

// Covers the window below every framed modal dialog when it shows, and gives
// that dialog its edge.
class FramedDialogs : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (!dialog || !dialog->isWindow() || dialog->windowFlags().testFlag(Qt::FramelessWindowHint)
            || !isModal(dialog))
            return false;
        DialogScrim::cover(dialog);
        if (!DialogScrim::edgeOf(dialog))
            (new Edge(dialog))->show();
        return false;
    }
};

} // namespace

namespace DialogScrim {

QWidget *cover(QDialog *dialog)
{
    QWidget *parent = dialog->parentWidget();
    if (!parent)
        return nullptr;
    if (Scrim *existing = scrimOf(dialog))
        return existing;
    QWidget *host = parent->window();
    auto *scrim = new Scrim(host, dialog);
    scrim->show();
    scrim->raiseOverAll();
    // The window below drawn as it is now, dimmed, before the dialog appears
    // over it: where the window system keeps no picture of a new window (X11
    // without a compositor), the dialog's place shows what lies below until
    // its first frame, and that must not be what the window showed before
    // (the sign-in card, just after signing in). A rounded dialog has the
    // window below drawn before it is mapped and covers it once it has drawn
    // itself, so this repaint never holds its first frame back.
    if (host->isVisible())
        host->repaint();
    return scrim;
}

QWidget *of(const QDialog *dialog) { return scrimOf(dialog); }

QWidget *edgeOf(const QDialog *dialog)
{
    return dynamic_cast<Edge *>(dialog->findChild<QWidget *>(QStringLiteral("dialogEdge"), Qt::FindDirectChildrenOnly));
}

void install() { AppFilter::install<FramedDialogs>(); }

} // namespace DialogScrim
