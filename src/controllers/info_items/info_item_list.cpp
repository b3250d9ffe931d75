/*
 * Keeps a details screen's info items: loads them through the owner's backend calls, splits them
 * by type and search text, and sends reorders and deletions. The shown lists are worked out from
 * the loaded items on request, so a listener of changed() has to ask for them again. A reorder is
 * shown before the backend answers and a refusal is undone by a reload, while a deletion waits for
 * the answer and then reloads.
 */
#include "controllers/info_items/info_item_list.h"

#include "controllers/info_items/item_order.h"
#include "controllers/write.h"
#include "services/send_queue.h"
#include "utils/errors.h"

InfoItemList::InfoItemList(Backend backend, Order order, Messages messages, QObject *parent)
    : QObject(parent), m_backend(std::move(backend)), m_order(order), m_messages(std::move(messages)),
      m_orders(SendQueue::create())
{
}

InfoItemList::~InfoItemList() = default;

// A missing title or content counts as empty text, which no search matches. The search is not
// trimmed: "exame " with its trailing space does not find "Exames".
bool InfoItemList::passes(const InfoItem &item, const QString &search)
{
    if (search.isEmpty())
        return true;
    const QString query = search.toLower();
    return InfoItems::title(item).value_or(QString()).toLower().contains(query)
        || InfoItems::content(item).value_or(QString()).toLower().contains(query);
}

void InfoItemList::reload() { load(); }

QCoro::Task<> InfoItemList::load()
{
    m_items.begin();
    Q_EMIT changed();
    auto loading = m_items.load(this, m_backend.load());
    if (!co_await std::move(loading))
        co_return;
    Q_EMIT changed();
}

void InfoItemList::setSearchText(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    Q_EMIT changed();
}

QList<InfoItem> InfoItemList::shownMedia() const
{
    QList<InfoItem> out;
    for (const InfoItem &item : items())
        if (InfoItems::isMedia(item) && passes(item, m_search))
            out.append(item);
    return out;
}

QList<InfoItem> InfoItemList::shownTexts() const
{
    QList<InfoItem> out;
    for (const InfoItem &item : items())
        if (!InfoItems::isMedia(item) && passes(item, m_search))
            out.append(item);
    return out;
}

void InfoItemList::reorder(int from, int drop)
{
    // The refusal during a search also protects the order: shownTexts() is then every text item,
    // so moveShownLast() can take whatever is not shown for media. With a filtered list, the
    // hidden texts would be moved to the front with the pictures.
    if (!isReorderable() || !m_items.isLoaded())
        return;
    std::optional<QList<InfoItem>> moved = m_order == Order::MediaFirst
                                               ? ItemOrder::moveShownLast(items(), shownTexts(), from, drop)
                                               : ItemOrder::move(items(), shownTexts(), from, drop);
    if (!moved)
        return;
    m_items.value() = std::move(*moved);
    Q_EMIT changed();
    // Each order goes out after the reply to the one before, so the backend
    // ends with the order shown last.
    QList<std::pair<qint64, int>> positions = ItemOrder::positions(items());
    // The queued call holds its own copies of the function and the positions, so a later drag
    // cannot change an order that is still waiting.
    auto send = m_backend.sendOrder;
    m_orders->push([send, positions] { return send(positions); }, this,
                   [this](std::exception_ptr failure) { orderSent(failure); });
}

void InfoItemList::orderSent(std::exception_ptr failure)
{
    if (!failure) {
        if (!m_messages.orderSaved.isEmpty())
            Q_EMIT feedback({m_messages.orderSaved, Feedback::Success});
        return;
    }
    // Something thrown that is not a std::exception leaves this text empty, and the message then
    // ends after its colon.
    QString text;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        text = errorText(e);
    } catch (...) {
    }
    Q_EMIT feedback({QStringLiteral("Erro ao salvar a nova ordem: ") + text, Feedback::Error});
    // The backend's order comes back.
    reload();
}

void InfoItemList::deleteItem(qint64 id) { runDelete(id); }

QCoro::Task<> InfoItemList::runDelete(qint64 id)
{
    // A refusal leaves the items; the person learns why.
    auto deleting = Load::write(this, m_backend.remove(id),
                                {.failure = QStringLiteral("Erro ao excluir: "), .success = m_messages.deleted});
    if (co_await std::move(deleting))
        reload();
}
