#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/info_items/info_item.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <utility>

class SendQueue;

// The ordered info items of a details screen (a doctor's, a plan's): their
// load, the search over them, the split into pictures and PDFs and the
// rest, the reorder of the shown texts and the deletion of an item. The
// owner gives the three calls of its backend and how a reorder is kept.
//
//     Backend calls{[id] { return fetchItems(id); }, &sendOrder, &deleteItem};
//     auto *items = new InfoItemList(calls, InfoItemList::Order::MediaFirst, {}, this);
//     items->setReorderAllowed(isAuthorized);
//     items->reload();
//     items->reorder(from, drop);   // shown at once, sent after the earlier orders
//
// Orders go out one after another through a SendQueue of the list, so the
// backend ends with the order shown last; a refused order says so and
// loads the items again. A failed load keeps the items it had.
class InfoItemList : public QObject {
    Q_OBJECT
public:
    using State = Load::State;
    // How a drop rewrites the list: in place among all items, or every item
    // not shown (the media) first, then the shown texts in their new order.
    enum class Order { InPlace, MediaFirst };

    struct Backend {
        std::function<QCoro::Task<QList<InfoItem>>()> load;
        std::function<QCoro::Task<void>(QList<std::pair<qint64, int>>)> sendOrder;
        std::function<QCoro::Task<void>(qint64)> remove;
    };
    // Green messages after an accepted order and an accepted deletion; an
    // empty text says nothing.
    struct Messages {
        QString orderSaved;
        QString deleted;
    };

    InfoItemList(Backend backend, Order order, Messages messages, QObject *parent = nullptr);
    ~InfoItemList() override;

    // Whether the item's title or content holds the search text, without
    // regard to case (accents count); an empty search lets every item pass.
    static bool passes(const InfoItem &item, const QString &search);

    void setReorderAllowed(bool allowed) { m_reorderAllowed = allowed; }

    // Loads the items anew (after an add, an edit or a failed reorder).
    void reload();
    State state() const { return m_items.state(); }
    const QString &error() const { return m_items.error(); }
    const QList<InfoItem> &items() const { return m_items.value(); }

    QString searchText() const { return m_search; }
    void setSearchText(const QString &text);
    // The items that pass the search: pictures and PDFs, and every other type.
    QList<InfoItem> shownMedia() const;
    QList<InfoItem> shownTexts() const;
    // The texts are dragged: reordering allowed, no search.
    bool isReorderable() const { return m_reorderAllowed && m_search.isEmpty(); }

    // The shown text at `from` dropped at `drop` (counted before it was
    // taken out).
    void reorder(int from, int drop);
    // Deletes the item, then loads the items anew; a failure leaves them
    // and says "Erro ao excluir: <erro>".
    void deleteItem(qint64 id);

Q_SIGNALS:
    // The items, their state or the search changed.
    void changed();
    void feedback(const Feedback &message);

private:
    QCoro::Task<> load();
    QCoro::Task<> runDelete(qint64 id);
    void orderSent(std::exception_ptr failure);

    Backend m_backend;
    Order m_order;
    Messages m_messages;
    bool m_reorderAllowed = false;
    std::shared_ptr<SendQueue> m_orders;
    Loadable<QList<InfoItem>> m_items{State::Loading, Load::OnFailure::Keep};
    QString m_search;
};
