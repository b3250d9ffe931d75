#pragma once

#include "controllers/info_items/info_item_details_controller.h"
#include "controllers/info_items/info_item_editor_controller.h"
#include "controllers/loadable.h"
#include "models/plans/convenio.h"
#include "models/plans/convenio_password.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class UserProfileProvider;

// The plan details' state: the plan's info items with their load, search,
// reorder (the media first, then the texts in their new order) and deletion
// ("Item excluído com sucesso!" once taken); the plan's public portal
// logins; and, for a plan of the insurer Unimed, the exams of its
// consultation package with their search. The screen draws it and hands it
// the search texts, the drops and the confirmed deletions.
//
//     auto *details = new ConvenioDetailsController(plan, profiles, this);
//     connect(details, &ConvenioDetailsController::itemsChanged, this, &Screen::drawItems);
//     details->start();                  // items and logins, at once
//     details->reorder(from, drop);      // shown at once, sent in turn
class ConvenioDetailsController : public InfoItemDetailsController {
    Q_OBJECT
public:
    using LoadState = Load::State;

    ConvenioDetailsController(Convenio convenio, UserProfileProvider *profiles, QObject *parent = nullptr);
    ~ConvenioDetailsController() override;

    // Admin, gerente, coordenador and master add, edit, delete and reorder
    // items and add portal logins here.
    static bool isAuthorizedRole(const std::optional<UserRole> &role);
    // The item editor's writes for the plan `convenioId`: addConvenioItem and
    // updateConvenioItem.
    static InfoItemOwner itemOwner(QString convenioId);
    // The plan's name in lower case holds "unimed".
    static bool isPackagePlan(const QString &name);
    // The 27 exams of the consultation package, "<code> <name>", in order.
    static const QStringList &unimedExams();
    // The exams whose text in lower case holds `query` in lower case, in
    // order (accents count).
    static QStringList filterUnimedExams(const QString &query);

    const Convenio &convenio() const { return m_convenio; }
    bool isPackagePlan() const { return isPackagePlan(m_convenio.name); }

    // Loads the items and the logins together. (The items' failed load is
    // error(); the logins' failure says nothing.)
    void start();

    // --- portal logins
    void reloadPasswords();
    // A failed load leaves no login.
    LoadState passwordsState() const { return m_logins.state(); }
    // The logins without owner, in the reply's order.
    QList<ConvenioPassword> publicLogins() const;
    bool passwordsShown() const { return m_showPasswords; }
    void setPasswordsShown(bool shown);
    // PortalLoginRules::canManage in the plan details, for the profile as
    // it is now.
    bool canManagePassword(const ConvenioPassword &login) const;
    // A profile is loaded (the login dialogs need one).
    bool isSignedIn() const;

    // --- consultation package
    QString examSearch() const { return m_examSearch; }
    void setExamSearch(const QString &text);
    const QStringList &shownExams() const { return m_shownExams; }

Q_SIGNALS:
    void passwordsChanged();
    void examsChanged();

private:
    QCoro::Task<> loadPasswords();

    Convenio m_convenio;
    UserProfileProvider *m_profiles;

    Loadable<QList<ConvenioPassword>> m_logins;
    bool m_showPasswords = false;

    QString m_examSearch;
    QStringList m_shownExams;
};
