/*
 * Supplies a plan's detail view with its info items, through the base class, with its portal
 * logins, and with a searchable exam list for package plans. start() requests logins and items
 * separately, while the exams are fixed in the code and need no request. Changes to the logins or
 * to the section's visibility emit passwordsChanged(), and a new exam search emits examsChanged().
 */
#include "controllers/plans/convenio_details_controller.h"

#include "controllers/plans/portal_login_rules.h"
#include "providers/user_profile_provider.h"
#include "services/plans/convenio_details_service.h"
#include "services/plans/convenio_password_service.h"

// The plan keeps its media first, then its texts in the order dragged.
ConvenioDetailsController::ConvenioDetailsController(Convenio convenio, UserProfileProvider *profiles,
                                                     QObject *parent)
    : InfoItemDetailsController(callsOf<ConvenioDetailsService, &ConvenioDetailsService::getConvenioItems,
                                        &ConvenioDetailsService::deleteConvenioItem>(convenio.id),
                                InfoItemList::Order::MediaFirst, {QString(), QStringLiteral("Item excluído com sucesso!")},
                                isAuthorizedRole(roleOf(profiles)), parent),
      m_convenio(std::move(convenio)), m_profiles(profiles)
{
    // Runs in the body because m_convenio must be filled first. In the initializer list the base
    // class comes before the members, so convenio.id is read there before convenio is moved from.
    // The role is also evaluated there, once, from the profile held at construction.
    if (isPackagePlan())
        m_shownExams = unimedExams();
}

// Binds the plan id to the add and update calls, as the constructor binds it to the get and delete
// calls.
InfoItemOwner ConvenioDetailsController::itemOwner(QString convenioId)
{
    return InfoItemOwner::of<ConvenioDetailsService, &ConvenioDetailsService::addConvenioItem,
                             &ConvenioDetailsService::updateConvenioItem>(std::move(convenioId));
}

ConvenioDetailsController::~ConvenioDetailsController() = default;

bool ConvenioDetailsController::isAuthorizedRole(const std::optional<UserRole> &role)
{
    // An absent role equals none of these values, so without a profile role the answer is false.
    return role == UserRole::admin || role == UserRole::gerente || role == UserRole::coordenador
        || role == UserRole::master;
}

bool ConvenioDetailsController::isPackagePlan(const QString &name)
{
    // A part of the name is enough, in either case: "UNIMED" and "Unimed Norte" both match.
    return name.toLower().contains(QStringLiteral("unimed"));
}

const QStringList &ConvenioDetailsController::unimedExams()
{
    // Number and description share one string, so a search can hit either: "30402" finds three
    // entries, "nariz" one. The list is built at the first call and lives until the program ends,
    // which is what lets callers keep the reference.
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
    // Only case is folded, accents still count: "ASPIRAÇÃO" finds an entry, "aspiracao" finds
    // none. An empty query returns the full list, and matches keep its order.
    const QString needle = query.toLower();
    QStringList out;
    for (const QString &exam : unimedExams())
        if (exam.toLower().contains(needle))
            out.append(exam);
    return out;
}

void ConvenioDetailsController::start()
{
    reloadPasswords();
    reloadItems();
}

// ------------------------------------------------------------ portal logins

void ConvenioDetailsController::reloadPasswords() { loadPasswords(); }

QCoro::Task<> ConvenioDetailsController::loadPasswords()
{
    m_logins.begin();
    Q_EMIT passwordsChanged();
    // Being a local of the coroutine, the service stays alive across the await below.
    const ConvenioPasswordService service;
    // A failure leaves the section unshown: the state says why, no message.
    auto loading = m_logins.load(this, service.getPasswordsForConvenio(m_convenio.id));
    if (!co_await std::move(loading))
        co_return;
    Q_EMIT passwordsChanged();
}

QList<ConvenioPassword> ConvenioDetailsController::publicLogins() const
{
    QList<ConvenioPassword> out;
    // The matches are copied out, so a later reload does not alter a list already handed to the
    // view.
    for (const ConvenioPassword &login : m_logins.value())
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
    // The provider is held weakly and may be gone, and a living one may have no profile; either
    // case refuses. The provider must be tested first, since the second test goes through it.
    if (!m_profiles || !m_profiles->userProfile())
        return false;
    const UserProfile &profile = *m_profiles->userProfile();
    return PortalLoginRules::canManage(login, profile.id, profile.cargo, PortalLoginRules::Place::PlanDetails);
}

// Asked afresh at each call, so it follows the provider's current profile, unlike the role passed
// to the base class at construction.
bool ConvenioDetailsController::isSignedIn() const { return m_profiles && m_profiles->userProfile(); }

// ------------------------------------------------------------ consultation package

void ConvenioDetailsController::setExamSearch(const QString &text)
{
    if (text == m_examSearch)
        return;
    m_examSearch = text;
    // Filters the full list, not the one now shown, so shortening the text from "audiometria v" to
    // "audio" brings entries back.
    m_shownExams = filterUnimedExams(text);
    Q_EMIT examsChanged();
}
