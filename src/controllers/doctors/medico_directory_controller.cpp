/*
 * Turns the doctors that ReferenceData brings into a searchable, paged list. load() empties the
 * directory and asks for the doctors; the reply comes back through onDoctorsSettled(), which also
 * answers loads that others started on a shared ReferenceData. There the search texts are prepared
 * once, and setQuery() filters against them into m_shown. scrolled() and the page timer then raise
 * m_visible one page at a time, while a successful deletion goes back to load().
 */
#include "controllers/doctors/medico_directory_controller.h"

#include "controllers/write.h"
#include "controllers/reference_data.h"
#include "providers/user_profile_provider.h"
#include "services/api_service.h"
#include "utils/api_constants.h"
#include "utils/string_extensions.h"

namespace {

// Fields stay separate texts, so a query cannot match across the end of one and the start of the
// next.
QStringList searchTexts(const Medico &medico)
{
    QStringList texts{MedicoDirectoryController::searchForm(medico.name),
                      MedicoDirectoryController::searchForm(medico.crm),
                      MedicoDirectoryController::searchForm(medico.specialty),
                      MedicoDirectoryController::searchForm(medico.unit)};
    for (const QString &sub : medico.specialties)
        texts.append(MedicoDirectoryController::searchForm(sub));
    return texts;
}

bool anyHolds(const QStringList &texts, const QString &query)
{
    for (const QString &text : texts)
        if (text.contains(query))
            return true;
    return false;
}

} // namespace

MedicoDirectoryController::MedicoDirectoryController(UserProfileProvider *profiles, ReferenceData *references,
                                                     QObject *parent)
    : QObject(parent), m_profiles(profiles), m_references(references)
{
    // The controller's own ReferenceData is its child and asks for the units at once; the doctors
    // wait for load().
    if (!m_references) {
        m_references = new ReferenceData(this);
        m_references->reloadUnits();
    }
    connect(m_references, &ReferenceData::doctorsSettled, this, &MedicoDirectoryController::onDoctorsSettled);
    m_pageTimer.setSingleShot(true);
    m_pageTimer.setInterval(pagingDelayMs);
    connect(&m_pageTimer, &QTimer::timeout, this, &MedicoDirectoryController::showNextPage);
}

QString MedicoDirectoryController::searchForm(const QString &text) { return withoutDiacritics(text.toLower()); }

bool MedicoDirectoryController::matches(const Medico &medico, const QString &query)
{
    return query.isEmpty() || anyHolds(searchTexts(medico), query);
}

void MedicoDirectoryController::load()
{
    m_all.reset(State::Loading);
    // Emptied along with m_all, since applyFilter() reads both lists by the same index.
    m_searchTexts.clear();
    Q_EMIT stateChanged();
    if (m_references)
        m_references->reloadDoctors();
}

void MedicoDirectoryController::onDoctorsSettled()
{
    if (m_references->doctorsState() == ReferenceData::State::Failed) {
        m_all.fail(m_references->doctorsError());
        Q_EMIT stateChanged();
        return;
    }
    if (m_references->doctorsState() != ReferenceData::State::Loaded)
        return;
    // A load shows every doctor it brought, whatever the field holds; the
    // search applies again at its next change. An empty reply empties the
    // shown list as well, so a deleted last doctor does not stay on screen.
    m_all.set(m_references->doctors());
    // Rebuilt in the order of all(), once per load, so a change of the search field has only the
    // query to normalise.
    m_searchTexts.clear();
    m_searchTexts.reserve(all().size());
    for (const Medico &medico : all())
        m_searchTexts.append(searchTexts(medico));
    m_shown = all();
    Q_EMIT stateChanged();
    Q_EMIT shownChanged();
}

void MedicoDirectoryController::setQuery(const QString &text)
{
    m_query = text;
    applyFilter();
    // Set before the signal, so that visibleCount() already fits the new search when listeners
    // read it.
    m_visible = pageSize;
    Q_EMIT shownChanged();
}

void MedicoDirectoryController::applyFilter()
{
    const QString query = searchForm(m_query);
    if (query.isEmpty()) {
        m_shown = all();
        return;
    }
    m_shown.clear();
    for (int i = 0; i < all().size(); ++i)
        if (anyHolds(m_searchTexts.at(i), query))
            m_shown.append(all().at(i));
}

// m_visible grows in whole pages and may pass the end: 16 against 11 shown doctors gives 11.
int MedicoDirectoryController::visibleCount() const { return std::min(m_visible, int(m_shown.size())); }

void MedicoDirectoryController::scrolled(int offset, int maximum)
{
    // With a maximum of 1000, paging begins at offset 800. m_loadingMore keeps further moves from
    // restarting the timer and putting the page off.
    if (m_loadingMore || offset < maximum - pagingDistance || m_visible >= m_shown.size())
        return;
    m_loadingMore = true;
    Q_EMIT loadingMoreChanged(true);
    m_pageTimer.start();
}

void MedicoDirectoryController::showNextPage()
{
    m_visible += pageSize;
    m_loadingMore = false;
    Q_EMIT loadingMoreChanged(false);
    Q_EMIT shownChanged();
}

// Without a profile provider, or once it has been destroyed, nobody may edit.
bool MedicoDirectoryController::canEdit() const { return m_profiles && m_profiles->canPostNotice(); }

void MedicoDirectoryController::deleteMedico(const Medico &medico) { runDelete(medico.id); }

QCoro::Task<> MedicoDirectoryController::runDelete(int id)
{
    // Held in the coroutine's frame, so it lasts through the wait below.
    const ApiService api(ApiConstants::baseUrl());
    auto deleting = Load::write(this, api.deleteMedico(id), {.failure = QStringLiteral("Falha ao excluir: ")});
    if (!co_await std::move(deleting))
        co_return;
    load();
    Q_EMIT feedback({QStringLiteral("Médico excluído com sucesso!"), Feedback::Success});
}
