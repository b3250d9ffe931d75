/*
 * Runs the list and the changes of a catalogue whose requests come from a subclass. A creation,
 * renaming or deletion that succeeds ends in reload(), so entries are replaced by a new fetch()
 * and not edited in place. m_creating holds back a second creation, while renamings may overlap.
 */
#include "controllers/catalogue_controller.h"

#include "controllers/write.h"

#include <utility>

QString CatalogueController::NameRules::error(const QString &typed) const
{
    // With trimmed set, a name of two spaces becomes empty and gives the required text; without
    // it, the same name is accepted.
    return sent(typed).isEmpty() ? required : QString();
}

CatalogueController::CatalogueController(NameRules rules, QObject *parent)
    : QObject(parent), m_rules(std::move(rules))
{
}

void CatalogueController::reload()
{
    m_entries.begin();
    reloading();
    Q_EMIT changed();
    load();
}

QCoro::Task<> CatalogueController::load()
{
    auto loading = m_entries.load(this, fetch());
    if (!co_await std::move(loading))
        co_return;
    if (m_entries.isLoaded())
        loaded();
    Q_EMIT changed();
}

void CatalogueController::saveEntry(std::optional<int> id, const QString &typed,
                                    const std::function<QCoro::Task<CatalogueEntry>(QString nome)> &send)
{
    if (!m_rules.error(typed).isEmpty())
        return;
    if (!id) {
        if (m_creating)
            return;
        m_creating = true;
        Q_EMIT creatingChanged(true);
    }
    // The request is made here, after both checks, so a refused name or a second creation never
    // calls send.
    runSave(!id, send(m_rules.sent(typed)));
}

QCoro::Task<> CatalogueController::runSave(bool creating, QCoro::Task<CatalogueEntry> sending)
{
    auto saving = Load::write(this, std::move(sending), {.failure = m_rules.errorPrefix}, [this, creating] {
        if (creating) {
            m_creating = false;
            Q_EMIT creatingChanged(false);
        }
    });
    if (!co_await std::move(saving))
        co_return;
    Q_EMIT saved();
    reload();
}

void CatalogueController::removeEntry(QCoro::Task<> deletion) { runRemove(std::move(deletion)); }

QCoro::Task<> CatalogueController::runRemove(QCoro::Task<> deletion)
{
    auto deleting = Load::write(this, std::move(deletion), {.failure = m_rules.errorPrefix},
                                [this] { Q_EMIT deletionEnded(); });
    if (co_await std::move(deleting))
        reload();
}
