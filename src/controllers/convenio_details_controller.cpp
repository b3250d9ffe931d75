/*
 * Holds the state behind one Convenio's details: its items, its portal logins and a searchable
 * exam list. start() launches both loads, and each coroutine sets its state, signals, awaits the
 * service and signals again with the result. Searching never reloads: the shown items are filtered
 * from m_items on each call. reorder() changes m_items first and then queues the positions for the
 * backend, while a failed order or a successful delete ends in a reload, so the backend has the
 * last word.
 */
#include "controllers/convenio_details_controller.h"

#include "controllers/item_order.h"
#include "controllers/portal_login_rules.h"
#include "providers/user_profile_provider.h"
#include "services/convenio_details_service.h"
#include "services/convenio_password_service.h"
#include "services/send_queue.h"

namespace {

// Takes the positions by value so that the coroutine frame owns them; a reference could dangle
// once the call is suspended. The service lives in the same frame until the update ends.
QCoro::Task<void> sendOrder(QList<std::pair<qint64, int>> positions)
{
    const ConvenioDetailsService service;
    co_await service.updateItemsOrder(std::move(positions));
}

} // namespace

ConvenioDetailsController::ConvenioDetailsController(Convenio convenio, UserProfileProvider *profiles,
                                                     QObject *parent)
    : QObject(parent), m_convenio(std::move(convenio)), m_profiles(profiles), m_orders(SendQueue::create())
{
    // Stays empty without a provider or a loaded profile, and isAuthorizedRole() then answers
    // false. The role is read as it stands at construction.
    std::optional<UserRole> role;
    if (profiles && profiles->userProfile())
        role = profiles->userProfile()->cargo;
    m_authorized = isAuthorizedRole(role);
    if (isPackagePlan())
        m_shownExams = unimedExams();
}

ConvenioDetailsController::~ConvenioDetailsController() = default;

bool ConvenioDetailsController::isAuthorizedRole(const std::optional<UserRole> &role)
{
    // An empty optional equals none of these values, so a missing role is refused without a
    // separate test.
    return role == UserRole::admin || role == UserRole::gerente || role == UserRole::coordenador
        || role == UserRole::master;
}

bool ConvenioDetailsController::isPackagePlan(const QString &name)
{
    // Matches anywhere in the name and in any letter case; an empty name does not match.
    return name.toLower().contains(QStringLiteral("unimed"));
}

const QStringList &ConvenioDetailsController::unimedExams()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid between
    // calls. Code and description form one string, which lets a search find an exam by either.
    static const QStringList exams{
        QStringLiteral("30402018 Aspiração auricular"),
        QStringLiteral("40103072 Audiometria tonal limiar com testes de discriminação"),
        QStringLiteral("40103080 Audiometria tonal limiar infantil condicionada (qualquer técnica) - Peep-show"),
        QStringLiteral("40103099 Audiometria vocal - pesquisa de limiar de discriminação"),
        QStringLiteral("40103102 Audiometria vocal - pesquisa de limiar de inteligibilidade"),
        QStringLiteral("20104065 Cerumen - remoção (bilateral)"),
        QStringLiteral("10101039 Consulta em pronto socorro"),
        QStringLiteral("30205093 Corpo estranho de faringe - retirada em consultório"),
        QStringLiteral("30501083 Corpos estranhos - retirada em consultório (nariz)"),
        QStringLiteral("30402042 Corpos estranhos, pólipos ou biópsia - em consultório"),
        QStringLiteral("30501113 Epistaxe - cauterização (qualquer técnica)"),
        QStringLiteral("30402077 Furúnculo - drenagem (ouvido)"),
        QStringLiteral("40103439 Impedanciometria - timpanometria"),
        QStringLiteral("30101620 Incisão e drenagem de abscesso, hematoma ou panarício"),
        QStringLiteral("40202429 Laringoscopia/traqueoscopia para diagnóstico e biópsia (tubo rígido) - EXCLUI QUANDO "
                       "NECESSÁRIO SUPORTE ANESTÉSICO"),
        QStringLiteral("40202488 Nasofibrolaringoscopia para dignóstico e/ou biópsia"),
        QStringLiteral("40103480 Pesquisa de pares cranianos relacionados com o VIII PAR"),
        QStringLiteral("40103501 Pesquisa do fenômeno de Tullio"),
        QStringLiteral("40103820 Pesquisa do nistagmo optocinético"),
        QStringLiteral("40103668 Rinomanometria computadorizada"),
        QStringLiteral("40201201 Vídeo-endoscopia do esfíncter velo-palatino com ótica rígida"),
        QStringLiteral("40201210 Vídeo-endoscopia naso-sinusal com ótica flexível"),
        QStringLiteral("40201228 Vídeo-endoscopia naso-sinusal com ótica rígida"),
        QStringLiteral("40201252 Vídeo-faringo-laringoscopia com endoscópio flexível"),
        QStringLiteral("40201260 Vídeo-faringo-laringoscopia com endoscópio rígido"),
        QStringLiteral("40201236 Vídeo-laringo-estroboscopia com endoscópio flexível"),
        QStringLiteral("40201244 Vídeo-laringo-estroboscopia com endoscópio rígido"),
    };
    return exams;
}

QStringList ConvenioDetailsController::filterUnimedExams(const QString &query)
{
    // Only letter case is ignored, not accents: "remocao" does not find "remoção". Searching
    // "tullio" or "40103501" leaves the same single exam, and an empty query returns the whole
    // list, since every string contains the empty one.
    const QString needle = query.toLower();
    QStringList out;
    for (const QString &exam : unimedExams())
        if (exam.toLower().contains(needle))
            out.append(exam);
    return out;
}

bool ConvenioDetailsController::passes(const InfoItem &item, const QString &search)
{
    if (search.isEmpty())
        return true;
    // The text is not trimmed, so a lone space is a real query. A missing title or content counts
    // as empty, which means an item with neither is hidden by any search.
    const QString query = search.toLower();
    return InfoItems::title(item).value_or(QString()).toLower().contains(query)
        || InfoItems::content(item).value_or(QString()).toLower().contains(query);
}

void ConvenioDetailsController::start()
{
    // Neither load is awaited, so they run independently and one can fail while the other still
    // fills its part.
    reloadPasswords();
    reloadItems();
}

// ------------------------------------------------------------ items

void ConvenioDetailsController::reloadItems() { loadItems(); }

QCoro::Task<> ConvenioDetailsController::loadItems()
{
    // Set and signalled before the first wait, so listeners see the loading state at once. m_items
    // is left alone, and the previous items stay available until a new list arrives.
    m_itemsState = LoadState::Loading;
    m_itemsError.clear();
    Q_EMIT itemsChanged();
    const ConvenioDetailsService service;
    auto loading = Load::latest(this, m_itemLoads, service.getConvenioItems(m_convenio.id));
    auto outcome = co_await std::move(loading);
    // Without an outcome there is nothing to apply: the members keep their values and no signal
    // goes out.
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        // m_items is not cleared, so the last list loaded survives a failure, though reorder()
        // refuses to work until a load succeeds.
        m_itemsError = outcome->error;
        m_itemsState = LoadState::Failed;
    } else {
        m_items = std::move(*outcome->value);
        m_itemsState = LoadState::Loaded;
    }
    Q_EMIT itemsChanged();
}

void ConvenioDetailsController::setSearchText(const QString &text)
{
    // The same text again emits nothing, which spares listeners a needless refresh.
    if (text == m_search)
        return;
    m_search = text;
    Q_EMIT itemsChanged();
}

// shownMedia() and shownTexts() split the items in two: each item that passes the search is in
// exactly one of them, in the order of m_items.
QList<InfoItem> ConvenioDetailsController::shownMedia() const
{
    QList<InfoItem> out;
    for (const InfoItem &item : m_items)
        if (InfoItems::isMedia(item) && passes(item, m_search))
            out.append(item);
    return out;
}

QList<InfoItem> ConvenioDetailsController::shownTexts() const
{
    QList<InfoItem> out;
    for (const InfoItem &item : m_items)
        if (!InfoItems::isMedia(item) && passes(item, m_search))
            out.append(item);
    return out;
}

void ConvenioDetailsController::reorder(int from, int drop)
{
    // Positions are computed from the whole of m_items, so they are sent only when that list is
    // the result of a completed load. During a reload the reply would replace the moved list
    // anyway.
    if (!isReorderable() || m_itemsState != LoadState::Loaded)
        return;
    std::optional<QList<InfoItem>> moved = ItemOrder::moveShownLast(m_items, shownTexts(), from, drop);
    if (!moved)
        return;
    // The new order shows before the backend has answered; orderSent() brings back the stored one
    // if saving fails.
    m_items = std::move(*moved);
    Q_EMIT itemsChanged();
    // Each order goes out after the reply to the one before, so the backend
    // ends with the order shown last.
    QList<std::pair<qint64, int>> positions = ItemOrder::positions(m_items);
    // The lambda holds its own copy of the positions, so a later move cannot alter an order still
    // waiting in the queue.
    m_orders->push([positions] { return sendOrder(positions); }, this,
                   [this](std::exception_ptr failure) { orderSent(failure); });
}

void ConvenioDetailsController::orderSent(std::exception_ptr failure)
{
    // A null pointer means the order was saved, and the list already shows it.
    if (!failure)
        return;
    QString text;
    try {
        // Rethrowing is how the exception behind the pointer is read. One not derived from
        // std::exception leaves the text empty, and the feedback then ends after the colon.
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        text = errorText(e);
    } catch (...) {
    }
    Q_EMIT feedback({QStringLiteral("Erro ao salvar a nova ordem: ") + text, Feedback::Error});
    // The backend's order comes back.
    reloadItems();
}

void ConvenioDetailsController::deleteItem(qint64 id) { runDelete(id); }

QCoro::Task<> ConvenioDetailsController::runDelete(qint64 id)
{
    const ConvenioDetailsService service;
    auto deleting = Load::run(this, service.deleteConvenioItem(id));
    const auto outcome = co_await std::move(deleting);
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        // The items stay.
        Q_EMIT feedback({QStringLiteral("Erro ao excluir: ") + outcome->error, Feedback::Error});
        co_return;
    }
    Q_EMIT feedback({QStringLiteral("Item excluído com sucesso!"), Feedback::Success});
    // The item is not removed from m_items here; it goes when the reload brings the backend's
    // list.
    reloadItems();
}

// ------------------------------------------------------------ portal logins

void ConvenioDetailsController::reloadPasswords() { loadPasswords(); }

// Follows the same path as loadItems() but treats failure differently: the earlier logins are
// dropped rather than kept, so publicLogins() is empty afterwards.
QCoro::Task<> ConvenioDetailsController::loadPasswords()
{
    m_passwordsState = LoadState::Loading;
    Q_EMIT passwordsChanged();
    const ConvenioPasswordService service;
    auto loading = Load::latest(this, m_passwordLoads, service.getPasswordsForConvenio(m_convenio.id));
    auto outcome = co_await std::move(loading);
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        // The section is simply not shown: the state says why, no message.
        m_logins.clear();
        m_passwordsState = LoadState::Failed;
    } else {
        m_logins = std::move(*outcome->value);
        m_passwordsState = LoadState::Loaded;
    }
    Q_EMIT passwordsChanged();
}

// Looks at neither the load state nor m_showPasswords, so during a reload it still returns the
// previous public logins.
QList<ConvenioPassword> ConvenioDetailsController::publicLogins() const
{
    QList<ConvenioPassword> out;
    for (const ConvenioPassword &login : m_logins)
        if (login.isPublic())
            out.append(login);
    return out;
}

void ConvenioDetailsController::setPasswordsShown(bool shown)
{
    if (shown == m_showPasswords)
        return;
    m_showPasswords = shown;
    Q_EMIT passwordsChanged();
}

bool ConvenioDetailsController::canManagePassword(const ConvenioPassword &login) const
{
    // Without a profile no login can be managed. The profile is read on every call, so the answer
    // follows a change of user or role, unlike the role taken in the constructor.
    if (!m_profiles || !m_profiles->userProfile())
        return false;
    const UserProfile &profile = *m_profiles->userProfile();
    return PortalLoginRules::canManage(login, profile.id, profile.cargo, PortalLoginRules::Place::PlanDetails);
}

bool ConvenioDetailsController::isSignedIn() const { return m_profiles && m_profiles->userProfile(); }

// ------------------------------------------------------------ consultation package

void ConvenioDetailsController::setExamSearch(const QString &text)
{
    if (text == m_examSearch)
        return;
    m_examSearch = text;
    // The filtered list is stored rather than computed on reading, so it must be replaced before
    // the signal or listeners would read the old one. This search is separate from m_search and
    // leaves the items alone.
    m_shownExams = filterUnimedExams(text);
    Q_EMIT examsChanged();
}
