#pragma once

#include "controllers/feedback.h"
#include "controllers/info_items/info_item_list.h"
#include "controllers/loadable.h"
#include "models/info_items/info_item.h"
#include "models/usuario_cargo.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <utility>

class UserProfileProvider;

// What the details screens of a doctor and of a plan share: the record's
// info items (an InfoItemList) with their load, the search over them, the
// reorder of the text items and the item deletion, and whether the person
// using the screen may change them. The shared items part of the views
// draws it and hands it the drops and the confirmed deletions.
//
//     class MedicoDetailsController : public InfoItemDetailsController {
//         ...: InfoItemDetailsController(callsOf<MedicoDetailsService, &MedicoDetailsService::getMedicoItems,
//                                                 &MedicoDetailsService::deleteMedicoItem>(medico.id),
//                                         InfoItemList::Order::InPlace, messages, authorized, parent)
//     };
class InfoItemDetailsController : public QObject {
    Q_OBJECT
public:
    // The items' load is the shared items list's.
    using ItemsState = InfoItemList::State;

    ~InfoItemDetailsController() override;

    // Whether the item's title or content holds the search text, without
    // regard to case (accents count); an empty search lets every item pass.
    static bool passes(const InfoItem &item, const QString &search) { return InfoItemList::passes(item, search); }

    // By the role read when the screen opened.
    bool isAuthorized() const { return m_authorized; }

    // The items' state, as the shared items view draws it.
    const InfoItemList &itemList() const { return *m_items; }
    // Loads the items anew (after an add, an edit or a failed reorder).
    void reloadItems() { m_items->reload(); }
    ItemsState itemsState() const { return m_items->state(); }
    // The text form of the items' failed load.
    const QString &error() const { return m_items->error(); }
    const QList<InfoItem> &items() const { return m_items->items(); }

    QString searchText() const { return m_items->searchText(); }
    void setSearchText(const QString &text) { m_items->setSearchText(text); }
    // The items that pass the search: pictures and PDFs, and every other type.
    QList<InfoItem> shownMedia() const { return m_items->shownMedia(); }
    QList<InfoItem> shownTexts() const { return m_items->shownTexts(); }
    // The texts are dragged: an authorised user, no search.
    bool isReorderable() const { return m_items->isReorderable(); }

    // The shown text item at `from` dropped at `drop` (counted before it was
    // taken out): the new order is shown at once and sent after the earlier
    // ones; a refusal says so and loads the items again.
    void reorder(int from, int drop) { m_items->reorder(from, drop); }
    // Deletes the item, then loads the items anew; a failure leaves them
    // and says "Erro ao excluir: <erro>".
    void deleteItem(qint64 id) { m_items->deleteItem(id); }

Q_SIGNALS:
    // The items, their state or the search changed.
    void itemsChanged();
    void feedback(const Feedback &message);

protected:
    // `authorized`: the person may add, edit, delete and reorder the items.
    InfoItemDetailsController(InfoItemList::Backend calls, InfoItemList::Order order, InfoItemList::Messages messages,
                              bool authorized, QObject *parent);

    // The signed-in person's role, none without a profile.
    static std::optional<UserRole> roleOf(const UserProfileProvider *profiles);

    // The three calls of the details client `Service` for the record `id`:
    // its items (`Fetch`), a new order and a deletion (`Remove`), each made
    // on a client of its own that lives while the call runs.
    template<typename Service, auto Fetch, auto Remove, typename Id>
    static InfoItemList::Backend callsOf(Id id)
    {
        return {[id] { return fetchWith<Service, Fetch>(id); }, &orderWith<Service>, &removeWith<Service, Remove>};
    }

private:
    template<typename Service, auto Fetch, typename Id>
    static QCoro::Task<QList<InfoItem>> fetchWith(Id id)
    {
        const Service service;
        auto loading = (service.*Fetch)(std::move(id));
        co_return co_await std::move(loading);
    }
    template<typename Service>
    static QCoro::Task<void> orderWith(QList<std::pair<qint64, int>> positions)
    {
        const Service service;
        auto sending = service.updateItemsOrder(std::move(positions));
        co_await std::move(sending);
    }
    template<typename Service, auto Remove>
    static QCoro::Task<void> removeWith(qint64 id)
    {
        const Service service;
        auto deleting = (service.*Remove)(id);
        co_await std::move(deleting);
    }

    bool m_authorized;
    InfoItemList *m_items;
};
