/*
 * Serves two lists, manuals and useful links, with one controller whose kind chooses the service
 * calls and the texts. Entries from either source are turned into LinkEntry, so the code after the
 * fetch need not know which it was. Creating and deleting do not edit the loaded entries: after a
 * success the whole list is fetched again, and after a failure the error is stored and the list
 * stays as it was.
 */
#include "controllers/information/link_list_controller.h"

#include "platform/url_opener.h"
#include "services/api_service.h"
#include "utils/api_constants.h"

#include <QUrl>

namespace {

// A coroutine, so the service lives in its frame until the reply is there. An exception from the
// fetch passes to whoever awaits the task.
QCoro::Task<QList<LinkEntry>> fetchEntries(LinkListKind::Which which)
{
    const ApiService service(ApiConstants::baseUrl());
    QList<LinkEntry> out;
    if (which == LinkListKind::Manuals) {
        auto fetching = service.fetchManuals();
        const QList<Manual> manuals = co_await std::move(fetching);
        // The fields are matched by position: the manual's file address and, below, the link's URL
        // both become the entry's address.
        for (const Manual &manual : manuals)
            out.append({manual.id, manual.title, manual.fileUrl});
    } else {
        auto fetching = service.fetchUsefulLinks();
        const QList<UsefulLink> links = co_await std::move(fetching);
        for (const UsefulLink &link : links)
            out.append({link.id, link.title, link.url});
    }
    co_return out;
}

QCoro::Task<> createEntry(LinkListKind::Which which, QString title, QString address)
{
    const ApiService service(ApiConstants::baseUrl());
    return which == LinkListKind::Manuals ? service.createManual(std::move(title), std::move(address))
                                          : service.createUsefulLink(std::move(title), std::move(address));
}

QCoro::Task<> deleteEntry(LinkListKind::Which which, int id)
{
    const ApiService service(ApiConstants::baseUrl());
    return which == LinkListKind::Manuals ? service.deleteManual(id) : service.deleteUsefulLink(id);
}

} // namespace

const LinkListKind &LinkListKind::manuals()
{
    // These texts are matched to their fields by position, so two swapped ones would still
    // compile. The object is made once and lasts until the program ends, so references to it stay
    // valid.
    static const LinkListKind kind{Manuals,
                                   QStringLiteral("Nenhum manual encontrado."),
                                   QStringLiteral("Excluir Manual"),
                                   QStringLiteral("Adicionar Manual"),
                                   QStringLiteral("Título"),
                                   QStringLiteral("URL do Arquivo"),
                                   QStringLiteral("Adicionar Manual")};
    return kind;
}

const LinkListKind &LinkListKind::usefulLinks()
{
    static const LinkListKind kind{UsefulLinks,
                                   QStringLiteral("Nenhum link útil encontrado."),
                                   QStringLiteral("Excluir Link"),
                                   QStringLiteral("Adicionar Link Útil"),
                                   QStringLiteral("Título"),
                                   QStringLiteral("URL Completa"),
                                   QStringLiteral("Adicionar Link")};
    return kind;
}

// A manual is named by its title, a link by its address: a manual titled "Guia" gives "Não foi
// possível abrir Guia".
QString LinkListKind::openFailure(const LinkEntry &entry) const
{
    return which == Manuals ? QStringLiteral("Não foi possível abrir ") + entry.title
                            : QStringLiteral("Não foi possível abrir o link: ") + entry.address;
}

LinkListController::LinkListController(const LinkListKind &kind, QObject *parent) : QObject(parent), m_kind(kind) {}

void LinkListController::reload()
{
    // The state is reset and announced before the request starts, so listeners can show the
    // loading at once; load() announces again when it is done.
    m_entries.begin();
    Q_EMIT changed();
    load();
}

QCoro::Task<> LinkListController::load()
{
    auto loading = m_entries.load(this, fetchEntries(m_kind.which));
    if (!co_await std::move(loading))
        co_return;
    Q_EMIT changed();
}

void LinkListController::create(const QString &title, const QString &address)
{
    // A second call while a creation runs is dropped, not queued. The flag is raised before the
    // coroutine starts, so even a call made from a creatingChanged() listener is refused.
    if (m_creating)
        return;
    m_creating = true;
    Q_EMIT creatingChanged(true);
    runCreate(title, address);
}

QCoro::Task<> LinkListController::runCreate(QString title, QString address)
{
    auto creating = Load::run(this, createEntry(m_kind.which, std::move(title), std::move(address)));
    const auto outcome = co_await std::move(creating);
    // Without an outcome the coroutine ends here and touches no member and emits nothing.
    if (!outcome)
        co_return;
    m_creating = false;
    Q_EMIT creatingChanged(false);
    if (outcome->failed()) {
        m_createError = outcome->error;
        co_return;
    }
    m_createError.clear();
    // created() goes out before the reload, so its listeners still find the entries without the
    // new one.
    Q_EMIT created();
    reload();
}

void LinkListController::remove(int id) { runRemove(id); }

// Unlike a creation, a deletion has no flag that holds back another, so several can be under way,
// each reloading the list when it succeeds.
QCoro::Task<> LinkListController::runRemove(int id)
{
    auto deleting = Load::run(this, deleteEntry(m_kind.which, id));
    const auto outcome = co_await std::move(deleting);
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        m_deleteError = outcome->error;
        co_return;
    }
    // A success clears the error an earlier deletion left.
    m_deleteError.clear();
    reload();
}

void LinkListController::open(const LinkEntry &entry)
{
    if (Platform::urlOpener().open(QUrl(entry.address)))
        Q_EMIT feedback({m_kind.openFailure(entry), Feedback::Plain});
}
