#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/paginated_result.h"
#include "models/usuario_perfil_model.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class Debouncer;

// The user list's rules, apart from any screen.
namespace UserManagement {

// Users per page.
inline constexpr int pageSize = 15;

// The total divided by the page size, rounded up (0 users: 0 pages).
int totalPages(int totalCount);
// The role's name with its first letter in upper case: "Admin" … "Desconhecido".
QString roleLabel(UserRole role);
// The avatar's letter: the first character of `nome` as written, blanks
// before it skipped; "?" for a name without any.
QString initial(const QString &nome);
// The card's second line: "<Role> - <email>".
QString roleAndEmail(const UserProfile &user);
// The card's third line, only with a job function: "<funcao> (<departamento>)",
// or the function alone when the user has no department.
std::optional<QString> functionLine(const UserProfile &user);
// Whether the user's `nome` or `email` holds `query`, both sides compared in
// lower case and without diacritics, the query trimmed. An empty query
// matches everybody.
bool matches(const UserProfile &user, const QString &query);

} // namespace UserManagement

// The state of the administrators' user list: the page shown with its
// total, the loading flag, the search, and the four actions on a user
// (role, activation, password reset, and the reload after a job function
// was assigned elsewhere).
//
//     auto *users = new UserManagementController(this);
//     connect(users, &UserManagementController::changed, this, &Screen::redraw);
//     connect(users, &UserManagementController::feedback, this, [this](const Feedback &f) { SnackBar::show(this, f); });
//     users->fetchUsers(1);
//
// Each page load replaces the one under way: only the latest one is shown
// (the loading flag stays until it ends), and the current page changes only
// when a load succeeds. A failed load keeps the users, total and page shown
// and says "Erro ao carregar usuários: <erro>" in red.
//
// The search is the backend's: once the text has been quiet for quietMs,
// page 1 is loaded for it, and every later page, refresh and reload asks
// for the same search. A page shows only those of its users whose name or
// e-mail holds the search it was loaded for, so a backend that ignores the
// search still narrows what it sends.
class UserManagementController : public QObject {
    Q_OBJECT
public:
    static constexpr int quietMs = 500;

    explicit UserManagementController(QObject *parent = nullptr);

    int currentPage() const { return m_page; }
    int totalCount() const { return m_users.value().totalCount; }
    int totalPages() const { return UserManagement::totalPages(totalCount()); }
    bool isLoading() const { return m_users.isLoading(); }
    bool canGoBack() const { return m_page >= 2; }
    bool canGoForward() const { return m_page < totalPages(); }
    // "Página N de M".
    QString pageLabel() const;
    // The users of the current page, in the backend's order.
    const QList<UserProfile> &pageUsers() const { return m_users.value().items; }
    // Those of them the search they were loaded for matches.
    QList<UserProfile> shownUsers() const;
    const QString &searchText() const { return m_search; }
    // The search the page shown was loaded for, trimmed; empty for all users.
    const QString &loadedSearch() const { return m_loadedSearch; }

    // Loads that page (15 users) of the current search.
    void fetchUsers(int page);
    // Loads the current page again.
    void refresh() { fetchUsers(m_page); }
    void previousPage();
    void nextPage();
    // The search field's text: page 1 of it is loaded once the text has
    // been quiet for quietMs.
    void setSearchText(const QString &text);

    // Sends the user's new role: green "Cargo atualizado com sucesso!" and a
    // reload, or red "Falha ao atualizar o cargo: <erro>". Gives the change's
    // number; roleUpdateEnded(number) says it ended, either way.
    int updateRole(int userId, UserRole role);
    // Activates or deactivates the user: green "Usuário ativado / desativado
    // com sucesso!" and a reload, or red "Falha ao ativar / desativar o
    // usuário: <erro>".
    void setUserActive(int userId, bool active);
    // Asks the backend for a temporary password: passwordReset(nome,
    // password), nothing reloaded; or red "Falha ao redefinir a senha:
    // <erro>". The password is handed on only through the signal.
    void resetPassword(const UserProfile &user);
    // A job function was assigned to a user (by its own dialog): green
    // "Função atualizada com sucesso!" and a reload.
    void functionAssigned();

Q_SIGNALS:
    // The page, its users, the total, the search or the loading flag changed.
    void changed();
    void roleUpdateEnded(int change);
    void passwordReset(const QString &nome, const QString &temporaryPassword);
    void feedback(const Feedback &message);

private:
    QCoro::Task<> load(int page, QString search);
    QCoro::Task<> runRoleUpdate(int change, int userId, UserRole role);
    QCoro::Task<> runStatusUpdate(int userId, bool active);
    QCoro::Task<> runReset(QString nome, int userId);

    // The page shown with its total; a failed load keeps it.
    Loadable<PaginatedResult<UserProfile>> m_users{Load::State::Idle, Load::OnFailure::Keep};
    // What the page shown was loaded for.
    int m_page = 1;
    QString m_loadedSearch;
    QString m_search;
    Debouncer *m_debouncer;
    int m_lastChange = 0;
};
