#include "controllers/catalogue_controller.h"

#include "controllers/load.h"

#include <utility>

QString CatalogueController::NameRules::error(const QString &typed) const
{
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
    runSave(!id, send(m_rules.sent(typed)));
}

QCoro::Task<> CatalogueController::runSave(bool creating, QCoro::Task<CatalogueEntry> sending)
{
    auto saving = Load::run(this, std::move(sending));
    const auto outcome = co_await std::move(saving);
    if (!outcome)
        co_return;
    if (creating) {
        m_creating = false;
        Q_EMIT creatingChanged(false);
    }
    if (outcome->failed()) {
        report(outcome->error);
        co_return;
    }
    Q_EMIT saved();
    reload();
}

void CatalogueController::removeEntry(QCoro::Task<> deletion) { runRemove(std::move(deletion)); }

QCoro::Task<> CatalogueController::runRemove(QCoro::Task<> deletion)
{
    auto deleting = Load::run(this, std::move(deletion));
    const auto outcome = co_await std::move(deleting);
    if (!outcome)
        co_return;
    Q_EMIT deletionEnded();
    if (outcome->failed()) {
        report(outcome->error);
        co_return;
    }
    reload();
}

void CatalogueController::report(const QString &error)
{
    Q_EMIT feedback({m_rules.errorPrefix + error, Feedback::Error});
}
