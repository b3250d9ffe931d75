#pragma once

#include "models/info_item.h"

#include <QFrame>

#include <functional>

class QLabel;
class QMenu;
class QToolButton;

namespace MedicoDetails {

// The small card of one picture or PDF item in the doctor details' media
// strip: 140 px wide, the kind's icon and the item's title (or the kind's
// name) under it. A tap runs the open action; only when both an edit and a
// delete action are given, a menu in the top right corner offers "Editar"
// and "Excluir". (The plan details have a card of their own.)
//
//     auto *card = new MedicoDetails::MediaItemCard(item, [=] { open(item); },
//                                                   [=] { edit(item); }, [=] { remove(item); });
class MediaItemCard : public QFrame {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    MediaItemCard(const InfoItem &item, Action onTap, Action onEdit = {}, Action onDelete = {},
                  QWidget *parent = nullptr);

    // The title shown: the item's title, else "Imagem", "Documento PDF" or
    // "Arquivo" by type.
    static QString shownTitle(const InfoItem &item);

    QLabel *titleLabel() const { return m_title; }
    QLabel *iconLabel() const { return m_icon; }
    // Null without both actions.
    QToolButton *menuButton() const { return m_menu; }
    // Opens the "Editar" / "Excluir" menu (null without both actions).
    QMenu *openMenu();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Action m_onTap;
    Action m_onEdit;
    Action m_onDelete;
    QLabel *m_icon;
    QLabel *m_title;
    QToolButton *m_menu = nullptr;
};

} // namespace MedicoDetails
