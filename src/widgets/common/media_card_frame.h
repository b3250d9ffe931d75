#pragma once

#include "platform/icon_font.h"

#include <QColor>
#include <QFrame>

#include <functional>

class QFontMetrics;
class QLabel;
class QMenu;
class QToolButton;

// The card both details screens show for one picture or document in their
// sideways strips: 140 px wide, a light box with rounded corners, the kind's
// glyph (40) in its colour over the title (13, two lines at most, cut with
// an ellipsis; an empty title shows nothing). A tap runs the open action;
// only when both an edit and a delete action are given, a "more" button in
// the top right corner offers "Editar" and "Excluir".
//
//     class MediaItemCard : public MediaCardFrame { ... };   // what the item reads as
//
// The doctor details' card and the plan details' card (used by the
// procedures too) differ only in how they read their item and in `Look`.
class MediaCardFrame : public QFrame {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    struct Look {
        QColor titleColor;
        int spacing = 12;      // between the glyph and the title
        bool shadow = false;   // black at 5 %, 2 px down, blur 4
    };

    MediaCardFrame(const IconFont::Glyph &glyph, const QColor &color, const QString &title, Action onOpen,
                   Action onEdit, Action onDelete, const Look &look, QWidget *parent = nullptr);

    // `title` in two lines at most of `lineWidth`, broken at the last space
    // that fits, the second line cut with an ellipsis.
    static QString twoLines(const QString &title, const QFontMetrics &metrics, int lineWidth);

    QLabel *titleLabel() const { return m_title; }
    QLabel *iconLabel() const { return m_icon; }
    // Null without both an edit and a delete action.
    QToolButton *menuButton() const { return m_menu; }
    // Opens the "Editar" / "Excluir" menu (null without it).
    QMenu *openMenu();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Action m_onOpen;
    Action m_onEdit;
    Action m_onDelete;
    QLabel *m_icon;
    QLabel *m_title;
    QToolButton *m_menu = nullptr;
};
