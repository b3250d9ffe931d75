#pragma once

#include "models/info_item.h"
#include "models/procedimentos.h"
#include "platform/icon_font.h"

#include <QColor>
#include <QFrame>

#include <functional>

class QLabel;
class QMenu;
class QToolButton;

namespace ConvenioDetails {

// The small card of one picture or document item in a sideways strip of the
// plan details and of a procedure's details: 140 px wide, the kind's icon
// in its colour and the shown title under it (two lines at most). A tap runs
// the open action; only when both an edit and a delete action are given, a
// menu in the top right corner offers "Editar" and "Excluir".
//
//     auto *card = new ConvenioDetails::MediaItemCard(item, [=] { open(item); }, [=] { edit(item); },
//                                                     [=] { remove(item); });
//
// The two kinds of item are read differently: a plan's item (a JSON object)
// is of its "type" ("file" without one) and shows its "title" whenever it
// has one, even an empty one; a procedure's DetailItem shows its title, or
// the kind's label when the title is empty. (The doctor details have a card
// of their own.)
class MediaItemCard : public QFrame {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    struct Kind {
        QString label;
        IconFont::Glyph glyph;
        QColor color;
    };
    // "image" "Imagem", "pdf" "Documento PDF", "word" "Documento Word",
    // "excel" "Planilha Excel", "powerpoint" "Apresentação", any other
    // "Arquivo".
    static Kind kindOf(const QString &type);

    static QString shownTitle(const InfoItem &item);
    static QString shownTitle(const DetailItem &item);

    MediaItemCard(const InfoItem &item, Action onOpen, Action onEdit = {}, Action onDelete = {},
                  QWidget *parent = nullptr);
    MediaItemCard(const DetailItem &item, Action onOpen, Action onEdit = {}, Action onDelete = {},
                  QWidget *parent = nullptr);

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
    MediaItemCard(const QString &type, const QString &title, Action onOpen, Action onEdit, Action onDelete,
                  QWidget *parent);

    Action m_onOpen;
    Action m_onEdit;
    Action m_onDelete;
    QLabel *m_icon;
    QLabel *m_title;
    QToolButton *m_menu = nullptr;
};

} // namespace ConvenioDetails
