#pragma once

#include "models/procedures/procedimentos.h"

#include <QFrame>

#include <functional>

class NetworkImageLabel;
class QLabel;
class QToolButton;

// One detail item of a general procedure, by its type: a "text" as a box
// with a red bar on its left, its title and its Markdown content; an "image"
// as a 200 px picture card (a tap opens it full screen) with its title over
// a shade; a "pdf" or any other type as a file row ("Documento PDF" /
// "Arquivo" without a title, "Clique para abrir") that opens its address.
// Addresses that are paths go after the backend's base address
// (FileAddress::resolve) and open through the address allowlist.
//
//     auto *view = new DetailItemWidget(item, [=] { edit(item); }, [=] { remove(item.id); });
//
// The "Editar" / "Excluir" menu is shown only when both actions are given.
class DetailItemWidget : public QFrame {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    explicit DetailItemWidget(const DetailItem &item, Action onEdit = {}, Action onDelete = {},
                              QWidget *parent = nullptr);

    const DetailItem &item() const { return m_item; }
    // Null without both actions.
    QToolButton *menuButton() const { return m_menu; }
    // The shown title (null for a text item without one).
    QLabel *titleLabel() const { return m_title; }
    // The picture of an image item (null otherwise).
    NetworkImageLabel *picture() const { return m_picture; }

    // What a tap does: the picture viewer for an image, the address opened
    // for a file row (nothing for a text).
    void activate();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildText();
    void buildImage();
    void buildFile();
    QToolButton *makeMenu(QWidget *parent);

    DetailItem m_item;
    Action m_onEdit;
    Action m_onDelete;
    QToolButton *m_menu = nullptr;
    QLabel *m_title = nullptr;
    NetworkImageLabel *m_picture = nullptr;
    QWidget *m_shade = nullptr;
};
