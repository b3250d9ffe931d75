/*
 * Keeps a local copy of the checklist and changes it before the backend answers. A load joins the
 * items with the saved state by title; each tick then rewrites the item in m_list, goes out
 * through sendState() and ends in stateWritten(), which settles the mark or restores an older one.
 * m_accepted carries that older mark across overlapping writes of one item. Adding, renaming and
 * deleting work the other way round: they wait for the backend and then load the whole list again.
 */
#include "controllers/schedule/schedule_confirmation_controller.h"

#include "controllers/write.h"
#include "providers/user_profile_provider.h"
#include "utils/errors.h"

#include <algorithm>

namespace {

// The length of the day goes in front so that two different pairs cannot give one key: "AB" with
// "C" becomes "2:ABC", while "A" with "BC" becomes "1:ABC".
QString itemKey(const QString &day, const QString &title)
{
    return QString::number(day.size()) + QLatin1Char(':') + day + title;
}

// Throws the stored exception again, since its text can only be reached through a catch; one that
// is not a std::exception gives an empty text. `failure` must not be null, which stateWritten()
// ensures by returning early on success.
QString failureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return errorText(e);
    } catch (...) {
    }
    return {};
}

// The items with the saved state laid on them. The two reads run side by
// side and both end before the load does; the first failure (items before
// state) is the load's.
QCoro::Task<ChecklistSet> readChecklist(QCoro::Task<ChecklistSet> itemsTask, QCoro::Task<ChecklistSet> stateTask)
{
    std::optional<ChecklistSet> items;
    std::optional<ChecklistSet> state;
    // Held back instead of thrown at once, so that the state task is still awaited when the items
    // have failed.
    std::exception_ptr failure;
    try {
        items = co_await std::move(itemsTask);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        state = co_await std::move(stateTask);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    // Both optionals hold a value here: an await that threw has set `failure`, which was thrown
    // again above.
    ScheduleConfirmationController::overlayState(*items, *state);
    co_return std::move(*items);
}

} // namespace

ScheduleConfirmationController::ScheduleConfirmationController(UserProfileProvider *profiles, QObject *parent)
    : QObject(parent), m_profiles(profiles)
{
    // canEdit() and canWrite() read the profile on each call, so passing the signal on is enough;
    // no copy of the user needs refreshing.
    if (profiles)
        connect(profiles, &UserProfileProvider::changed, this, &ScheduleConfirmationController::listChanged);
}

// ------------------------------------------------------------------- rules

int ScheduleConfirmationController::dayRank(const QString &day)
{
    static const QStringList order = {
        QStringLiteral("SEGUNDA-FEIRA"), QStringLiteral("TERÇA-FEIRA"), QStringLiteral("QUARTA-FEIRA"),
        QStringLiteral("QUINTA-FEIRA"),  QStringLiteral("SEXTA-FEIRA"), QStringLiteral("SÁBADO"),
        QStringLiteral("DOMINGO"),
    };
    // An unknown name has index -1 and gets 99, which sorts it behind the seven known days;
    // "TERÇA-FEIRA" has index 1 and so rank 2.
    const qsizetype index = order.indexOf(day);
    return index < 0 ? 99 : int(index) + 1;
}

QStringList ScheduleConfirmationController::rankedDays(const QStringList &days)
{
    QStringList sorted = days;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString &a, const QString &b) { return dayRank(a) < dayRank(b); });
    return sorted;
}

void ScheduleConfirmationController::overlayState(ChecklistSet &items, const ChecklistSet &state)
{
    for (const ChecklistSet::Entry &entry : state) {
        QList<ScheduleConfirmationItem> *dayItems = items.find(entry.first);
        if (!dayItems)
            continue;
        for (const ScheduleConfirmationItem &record : entry.second) {
            const auto match = std::find_if(dayItems->begin(), dayItems->end(),
                                            [&](const ScheduleConfirmationItem &i) { return i.title == record.title; });
            // Two records with one title both land on the same first item, so the later record
            // wins; a second item with that title keeps the mark it came with.
            if (match != dayItems->end())
                apply(*match, markOf(record));
        }
    }
}

QString ScheduleConfirmationController::confirmationLine(const ScheduleConfirmationItem &item)
{
    if (!item.isConfirmed || !item.confirmedBy)
        return {};
    QString line = QStringLiteral("Confirmado por: ") + *item.confirmedBy;
    if (item.confirmedAt)
        line += QStringLiteral(" em ") + item.confirmedAt->toLocalTime().toString(QStringLiteral("dd/MM HH:mm"));
    return line;
}

ScheduleConfirmationController::Mark ScheduleConfirmationController::markOf(const ScheduleConfirmationItem &item)
{
    return Mark{item.isConfirmed, item.confirmedBy, item.confirmedAt};
}

void ScheduleConfirmationController::apply(ScheduleConfirmationItem &item, const Mark &mark)
{
    item.isConfirmed = mark.confirmed;
    item.confirmedBy = mark.by;
    item.confirmedAt = mark.at;
}

// Empty also when the provider has been destroyed, because the QPointer then reads as null.
std::optional<UserProfile> ScheduleConfirmationController::profile() const
{
    return m_profiles ? m_profiles->userProfile() : std::nullopt;
}

bool ScheduleConfirmationController::canEdit() const
{
    const std::optional<UserProfile> user = profile();
    return user && (user->cargo == UserRole::admin || user->cargo == UserRole::master);
}

// ----------------------------------------------------------------- loading

void ScheduleConfirmationController::load() { runLoad(); }

QCoro::Task<> ScheduleConfirmationController::runLoad()
{
    // Both reads run together; the load waits for both.
    QCoro::Task<ChecklistSet> items = m_service.getConfirmationItems();
    QCoro::Task<ChecklistSet> state = m_service.getConfirmationState();
    auto loading = m_list.load(this, readChecklist(std::move(items), std::move(state)));
    // Passing this point means that the load landed, not that it succeeded; hence the separate
    // look at hasFailed() after the list is redrawn.
    if (!co_await std::move(loading))
        co_return;
    Q_EMIT listChanged();
    if (m_list.hasFailed())
        Q_EMIT feedback({QStringLiteral("Erro ao carregar checklist: ") + m_list.error(), Feedback::Error});
}

// ----------------------------------------------------------- confirmations

void ScheduleConfirmationController::setItemConfirmed(const QString &day, int index, bool confirmed)
{
    QList<ScheduleConfirmationItem> *items = m_list.value().find(day);
    if (!items || index < 0 || index >= items->size())
        return;
    ScheduleConfirmationItem &item = (*items)[index];
    if (item.isConfirmed == confirmed) {
        Q_EMIT dayChanged(day);
        return;
    }
    const std::optional<UserProfile> user = profile();
    // Must be taken before apply() overwrites the item, as sendState() may keep it as the mark to
    // go back to.
    const Mark before = markOf(item);
    Mark written{confirmed, std::nullopt, std::nullopt};
    if (confirmed) {
        // Without a profile the item is ticked but has no name, so confirmationLine() stays empty
        // for it.
        written.by = user ? std::optional<QString>(user->nome) : std::nullopt;
        written.at = QDateTime::currentDateTime();
    }
    apply(item, written);
    const QString title = item.title;
    // Without a profile the mark stays here only.
    if (user)
        sendState(user->id, day, title, confirmed, before, written);
    Q_EMIT dayChanged(day);
}

void ScheduleConfirmationController::markAllAsConfirmed(const QString &day)
{
    const std::optional<UserProfile> user = profile();
    QList<ScheduleConfirmationItem> *items = m_list.value().find(day);
    if (!user || !items)
        return;
    // Read once, so that all items of the day carry the same time.
    const QDateTime now = QDateTime::currentDateTime();
    // Every item, also those already confirmed: they now carry this user's
    // name and time.
    for (ScheduleConfirmationItem &item : *items) {
        const Mark before = markOf(item);
        const Mark written{true, user->nome, now};
        apply(item, written);
        sendState(user->id, day, item.title, true, before, written);
    }
    Q_EMIT dayChanged(day);
}

void ScheduleConfirmationController::unmarkAllAsConfirmed(const QString &day)
{
    const std::optional<UserProfile> user = profile();
    QList<ScheduleConfirmationItem> *items = m_list.value().find(day);
    if (!user || !items)
        return;
    // The current mark is not checked: items already unticked are written too, so a day with five
    // items sends five writes.
    for (ScheduleConfirmationItem &item : *items) {
        const Mark before = markOf(item);
        const Mark written{false, std::nullopt, std::nullopt};
        apply(item, written);
        sendState(user->id, day, item.title, false, before, written);
    }
    Q_EMIT dayChanged(day);
}

void ScheduleConfirmationController::resetAllConfirmations()
{
    const std::optional<UserProfile> user = profile();
    if (!user)
        return;
    for (ChecklistSet::Entry &entry : m_list.value()) {
        for (ScheduleConfirmationItem &item : entry.second) {
            const Mark before = markOf(item);
            const Mark written{false, std::nullopt, std::nullopt};
            apply(item, written);
            sendState(user->id, entry.first, item.title, false, before, written);
        }
    }
    // One signal for the whole list takes the place of a dayChanged() per day. The message below
    // follows the queueing of the writes, not their replies; a write that fails later is reported
    // by stateWritten().
    Q_EMIT listChanged();
    Q_EMIT feedback({QStringLiteral("Todos os checklists foram resetados."), Feedback::Info});
}

void ScheduleConfirmationController::sendState(int userId, const QString &day, const QString &title, bool confirmed,
                                               const Mark &before, const Mark &written)
{
    const QString key = itemKey(day, title);
    // Only the first of several overlapping writes stores its `before`; that of a later one is a
    // mark the backend has not accepted yet. Tick and quickly untick a clear item: the first write
    // stores "unticked", the second finds the key and leaves it alone.
    if (!m_accepted.contains(key))
        m_accepted.insert(key, before);
    m_service.saveConfirmationState(userId, day, title, confirmed, this,
                                    [this, day, title, written](std::exception_ptr failure) {
                                        stateWritten(day, title, written, failure);
                                    });
}

void ScheduleConfirmationController::stateWritten(const QString &day, const QString &title, const Mark &written,
                                                  std::exception_ptr failure)
{
    const QString key = itemKey(day, title);
    // A later write for the item, queued or under way, has the last word.
    const bool latest = m_service.pendingStateWrites(day, title) == 0;
    // An accepted write with a later one still pending becomes the new fallback. If a tick
    // succeeds while the untick after it is pending, the tick is stored, and should the untick
    // fail, the item shows the tick again. With nothing pending the entry has served its purpose
    // and goes.
    if (!failure) {
        if (latest)
            m_accepted.remove(key);
        else
            m_accepted.insert(key, written);
        return;
    }
    // The later write decides the mark, so this failure changes nothing on screen, is not reported
    // and leaves the fallback as it was.
    if (!latest)
        return;
    // Taking the entry out lets the item's next write store a fresh fallback.
    const Mark accepted = m_accepted.take(key);
    // The item is looked up again by day and title because a load may have replaced the list
    // during the write; an index or reference from back then could point elsewhere.
    if (QList<ScheduleConfirmationItem> *items = m_list.value().find(day)) {
        const auto item = std::find_if(items->begin(), items->end(),
                                       [&](const ScheduleConfirmationItem &i) { return i.title == title; });
        if (item != items->end()) {
            apply(*item, accepted);
            Q_EMIT dayChanged(day);
        }
    }
    Q_EMIT feedback({QStringLiteral("Erro ao salvar confirmação: ") + failureText(failure), Feedback::Error});
}

// ------------------------------------------------------------------- items

void ScheduleConfirmationController::saveItem(const QString &day, const std::optional<ScheduleConfirmationItem> &item,
                                              const QString &title)
{
    ItemChange change;
    change.remove = false;
    change.day = day;
    // An empty `item` is what makes sendItemChange() create a new one instead of renaming.
    change.item = item;
    change.title = title;
    runItemChange(std::move(change));
}

void ScheduleConfirmationController::deleteItem(const ScheduleConfirmationItem &item)
{
    ItemChange change;
    change.remove = true;
    change.item = item;
    runItemChange(std::move(change));
}

QCoro::Task<> ScheduleConfirmationController::runItemChange(ItemChange change)
{
    const QString prefix = change.remove ? QStringLiteral("Erro ao excluir item: ") : QStringLiteral("Erro ao salvar: ");
    // `change` is copied, not moved, because `remove` is read again after the await.
    auto sending = Load::write(this, sendItemChange(m_service, change), {.failure = prefix});
    if (!co_await std::move(sending))
        co_return;
    if (!change.remove)
        Q_EMIT itemSaved();
    load();
}

// Takes its arguments by value so that they live in the coroutine's own frame across the await.
QCoro::Task<void> ScheduleConfirmationController::sendItemChange(ScheduleConfirmationService service, ItemChange change)
{
    // Thrown inside the coroutine, so it reaches the caller through the awaited task and is
    // handled like a failed request.
    if (change.item && !change.item->id)
        throw PlainException(QStringLiteral("Item sem identificador."));
    // The missing item is tested first, which keeps the two branches that read the id from
    // touching an empty optional. A rename sends only id and title; the day matters only for a new
    // item.
    QCoro::Task<void> task = !change.item ? service.createConfirmationItem(change.day, change.title)
                             : change.remove ? service.deleteConfirmationItem(*change.item->id)
                                             : service.updateConfirmationItem(*change.item->id, change.title);
    co_await std::move(task);
}
