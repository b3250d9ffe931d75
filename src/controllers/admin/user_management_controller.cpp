/*
 * Pages through the users, searches them and sends the changes made to one user. Page turns,
 * refreshes and the debounced search go through fetchUsers into load, which records the page and
 * its search once the reply has succeeded. The writes run as coroutines that leave their messages
 * to Load::write; a role or status change the backend took then refreshes the current page, while
 * a password reset hands its result on by signal.
 */
#include "controllers/admin/user_management_controller.h"

#include "controllers/write.h"
#include "platform/debouncer.h"
#include "services/admin/organisation_service.h"
#include "utils/string_extensions.h"


namespace UserManagement {

// Adding pageSize - 1 makes the integer division round up: 30 users give 44 / 15 = 2 pages, 31
// give 45 / 15 = 3.
int totalPages(int totalCount) { return totalCount <= 0 ? 0 : (totalCount + pageSize - 1) / pageSize; }

QString roleLabel(UserRole role)
{
    const QString name = UserRoles::name(role);
    return name.isEmpty() ? name : name.left(1).toUpper() + name.mid(1);
}

QString initial(const QString &nome)
{
    const QString first = firstCharacter(nome);
    return first.isEmpty() ? QStringLiteral("?") : first;
}

QString roleAndEmail(const UserProfile &user) { return roleLabel(user.cargo) + QStringLiteral(" - ") + user.email; }

std::optional<QString> functionLine(const UserProfile &user)
{
    if (!user.funcaoNome)
        return std::nullopt;
    if (!user.departamentoNome)
        return *user.funcaoNome;
    return *user.funcaoNome + QStringLiteral(" (") + *user.departamentoNome + QLatin1Char(')');
}

bool matches(const UserProfile &user, const QString &query)
{
    // Trimmed before the emptiness test, so a query of blanks matches everybody as well.
    const QString needle = withoutDiacritics(query.trimmed().toLower());
    if (needle.isEmpty())
        return true;
    return withoutDiacritics(user.nome.toLower()).contains(needle) ||
           withoutDiacritics(user.email.toLower()).contains(needle);
}

} // namespace UserManagement

UserManagementController::UserManagementController(QObject *parent)
    : QObject(parent), m_debouncer(new Debouncer(std::chrono::milliseconds(quietMs), this))
{
    // A new search starts at page 1, since the page shown may not exist in its results. The
    // settled text isn't needed here: fetchUsers reads m_search.
    connect(m_debouncer, &Debouncer::settled, this, [this] { fetchUsers(1); });
}

QString UserManagementController::pageLabel() const
{
    return QStringLiteral("Página %1 de %2").arg(m_page).arg(totalPages());
}

QList<UserProfile> UserManagementController::shownUsers() const
{
    QList<UserProfile> out;
    for (const UserProfile &user : pageUsers()) {
        // Filters by the search the page was loaded for, not the text being typed, so the rows
        // stay put until the new page arrives.
        if (UserManagement::matches(user, m_loadedSearch))
            out.append(user);
    }
    return out;
}

void UserManagementController::fetchUsers(int page) { load(page, m_search.trimmed()); }

void UserManagementController::previousPage()
{
    if (canGoBack())
        fetchUsers(m_page - 1);
}

void UserManagementController::nextPage()
{
    if (canGoForward())
        fetchUsers(m_page + 1);
}

void UserManagementController::setSearchText(const QString &text)
{
    // The same text again neither restarts the quiet time nor causes a load.
    if (text == m_search)
        return;
    m_search = text;
    m_debouncer->push(text);
}

// `search` is taken by value because the coroutine still needs it after the wait, when the
// caller's temporary is gone.
QCoro::Task<> UserManagementController::load(int page, QString search)
{
    m_users.begin();
    Q_EMIT changed();
    auto loading = m_users.load(this, OrganisationService::getAllUsers(UserManagement::pageSize, page, search));
    // False means this reply is no longer wanted, so the page and search on display must stay
    // untouched.
    if (!co_await std::move(loading))
        co_return;
    // Both change together with the users, so a failed load leaves the label and the filter in
    // step with the rows still shown.
    if (m_users.isLoaded()) {
        m_page = page;
        m_loadedSearch = search;
    }
    Q_EMIT changed();
    if (m_users.hasFailed())
        Q_EMIT feedback({QStringLiteral("Erro ao carregar usuários: ") + m_users.error(), Feedback::Error});
}

int UserManagementController::updateRole(int userId, UserRole role)
{
    // Numbers start at 1 and rise with each call, so that a caller can tell its own change from
    // others running at the same time.
    const int change = ++m_lastChange;
    runRoleUpdate(change, userId, role);
    return change;
}

QCoro::Task<> UserManagementController::runRoleUpdate(int change, int userId, UserRole role)
{
    auto sending = Load::write(this, OrganisationService::updateUserRole(userId, role),
                               {.failure = QStringLiteral("Falha ao atualizar o cargo: "),
                                .success = QStringLiteral("Cargo atualizado com sucesso!")});
    const auto updated = co_await std::move(sending);
    // Checked apart from failure: a refused change must still emit roleUpdateEnded, but a
    // controller that has gone can't emit anything.
    if (updated.ownerGone())
        co_return;
    if (updated)
        refresh();
    Q_EMIT roleUpdateEnded(change);
}

void UserManagementController::setUserActive(int userId, bool active) { runStatusUpdate(userId, active); }

QCoro::Task<> UserManagementController::runStatusUpdate(int userId, bool active)
{
    const QString verb = active ? QStringLiteral("ativar") : QStringLiteral("desativar");
    auto sending = Load::write(
        this, OrganisationService::updateUserStatus(userId, active),
        {.failure = QStringLiteral("Falha ao ") + verb + QStringLiteral(" o usuário: "),
         .success = QStringLiteral("Usuário ") + (active ? QStringLiteral("ativado") : QStringLiteral("desativado"))
             + QStringLiteral(" com sucesso!")});
    // Failure and a vanished controller need no telling apart here, as neither leaves anything to
    // do.
    if (co_await std::move(sending))
        refresh();
}

void UserManagementController::resetPassword(const UserProfile &user) { runReset(user.nome, user.id); }

// Holds a copy of the name, because a reload during the wait may replace the list the user came
// from.
QCoro::Task<> UserManagementController::runReset(QString nome, int userId)
{
    auto resetting = Load::write(this, OrganisationService::adminResetPassword(userId),
                                 {.failure = QStringLiteral("Falha ao redefinir a senha: ")});
    if (const auto reset = co_await std::move(resetting))
        Q_EMIT passwordReset(nome, *reset.value);
}

void UserManagementController::functionAssigned()
{
    Q_EMIT feedback({QStringLiteral("Função atualizada com sucesso!"), Feedback::Success});
    refresh();
}
