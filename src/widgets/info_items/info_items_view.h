#pragma once

#include "controllers/info_items/info_item_editor_controller.h"
#include "controllers/info_items/info_item_list.h"
#include "models/info_items/info_item.h"
#include "widgets/info_items/media_item_card.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QPushButton;
class QVBoxLayout;
class QWidget;
class ReorderableList;

// The items area of a details screen (a doctor's, a plan's), drawn from its
// InfoItemList: the ring while loading, "Erro: <erro>", "Nenhuma informação
// adicional.", "Nenhum resultado encontrado.", or the heading "Arquivos e
// Mídia" over a sideways strip of media cards and the text items under it,
// dragged in a ReorderableList while the list may be reordered and a static
// column marking the search otherwise. Each screen gives its own media card
// and what the clicks do.
//
//     m_items = InfoItemsView::build(m_controller->list(), hooks, m_unfolded, m_reorderable);
//
// The text views keep their folding across redraws through `unfolded`
// (rememberFolding() before the old area goes).
namespace InfoItemsView {

struct Hooks {
    // The card of a picture or PDF; `open` is empty for an item without
    // content, `edit` and `remove` empty for a user who may not change it.
    std::function<QWidget *(const InfoItem &item, std::function<void()> open, std::function<void()> edit,
                            std::function<void()> remove)>
        mediaCard;
    QObject *context = nullptr;   // the screen: the clicks' receiver
    bool authorized = false;      // edit and delete offered on the items
    std::function<void(const QString &address)> open;
    std::function<void(const InfoItem &item)> edit;
    std::function<void(qint64 id)> remove;
    std::function<void(int from, int drop)> reorder;
    int mediaSpacing = 12;   // between the strip and the texts
};

QWidget *build(const InfoItemList &items, const Hooks &hooks, const QHash<qint64, bool> &unfolded,
               QPointer<ReorderableList> &reorderable);

// Which text views under `area` are unfolded, by item id (the map is
// replaced: a view that left the list comes back folded).
void rememberFolding(const QWidget *area, QHash<qint64, bool> &unfolded);

// Opens an item's address (a backend path gets the backend's address in
// front) through the opener; "Não foi possível abrir o link: <endereço>"
// when it cannot.
void launch(QWidget *context, const QString &address);

// A centred grey line in place of a list (an error, nothing found).
QWidget *centredMessage(const QString &text, const QString &objectName = QStringLiteral("itemsMessage"));

// Asks "Você tem certeza que deseja excluir este item?" ("Excluir" a filled
// red button; a press outside dismisses) and runs `onConfirmed` on yes,
// while `context` is still shown.
void confirmDelete(QWidget *context, std::function<void()> onConfirmed);

// The items part both details screens share: the items drawn into a place
// in the screen's column and redrawn at redraw() (a text keeps its folding),
// and for an authorized user "Adicionar Item" under them. A new or edited
// item goes through AddEditInfoDialog for the owner and, saved, reloads the
// list; a deletion is asked first (confirmDelete).
//
//     m_itemsArea = new InfoItemsView::Area(column, this, MedicoDetailsController::itemOwner(id), {...});
//     connect(m_controller, &Controller::itemsChanged, m_itemsArea, &InfoItemsView::Area::redraw);
class Area : public QObject {
public:
    struct Setup {
        const InfoItemList *items = nullptr;
        bool authorized = false;
        int mediaSpacing = 12;
        decltype(Hooks::mediaCard) mediaCard;
        std::function<void(int from, int drop)> reorder;
        std::function<void(qint64 id)> remove;
        std::function<void()> reload;   // after a saved item
    };

    // Adds the items' place and the button to `column`; `screen` hosts the
    // dialogs and receives the clicks; `owner` is whose items they are.
    Area(QVBoxLayout *column, QWidget *screen, InfoItemOwner owner, Setup setup);

    void redraw();
    // Opens the item dialog: a new item, or `item` to edit.
    void editItem(std::optional<InfoItem> item);
    QPushButton *addButton() const { return m_add; }
    ReorderableList *reorderable() const { return m_reorderable.data(); }

private:
    QWidget *m_screen;
    InfoItemOwner m_owner;
    Setup m_setup;
    QVBoxLayout *m_place;
    QPointer<QWidget> m_items;
    QPointer<ReorderableList> m_reorderable;
    QPushButton *m_add = nullptr;
    QHash<qint64, bool> m_unfolded;   // texts the person unfolded, by id
};

// The area of a details screen's controller (itemList(), isAuthorized(),
// reorder(), deleteItem(), reloadItems()), with MediaItemCard in `style` as
// its media card.
template<typename Controller>
Area *areaOf(QVBoxLayout *column, QWidget *screen, Controller *controller, InfoItemOwner owner, int mediaSpacing,
             MediaItemCard::Style style)
{
    Area::Setup items;
    items.items = &controller->itemList();
    items.authorized = controller->isAuthorized();
    items.mediaSpacing = mediaSpacing;
    items.mediaCard = [style](const InfoItem &item, std::function<void()> open, std::function<void()> edit,
                              std::function<void()> remove) -> QWidget * {
        return new MediaItemCard(item, style, std::move(open), std::move(edit), std::move(remove));
    };
    items.reorder = [controller](int from, int drop) { controller->reorder(from, drop); };
    items.remove = [controller](qint64 id) { controller->deleteItem(id); };
    items.reload = [controller] { controller->reloadItems(); };
    return new Area(column, screen, std::move(owner), std::move(items));
}

} // namespace InfoItemsView
