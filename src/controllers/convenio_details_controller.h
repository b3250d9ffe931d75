#pragma once

#include "controllers/feedback.h"
#include "controllers/info_item_list.h"
#include "controllers/loadable.h"
#include "models/convenio.h"
#include "models/convenio_password.h"
#include "models/info_item.h"
#include "models/usuario_cargo.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class UserProfileProvider;

// The plan details' state: the plan's info items with their load, search,
// reorder and deletion; the plan's public portal logins; and, for a plan of
// the insurer Unimed, the exams of its consultation package with their
// search. The screen draws it and hands it the search texts, the drops and
// the confirmed deletions.
//
//     auto *details = new ConvenioDetailsController(plan, profiles, this);
//     connect(details, &ConvenioDetailsController::itemsChanged, this, &Screen::drawItems);
//     details->start();                  // items and logins, at once
//     details->reorder(from, drop);      // shown at once, sent in turn
class ConvenioDetailsController : public QObject {
    Q_OBJECT
public:
    using LoadState = Load::State;

    ConvenioDetailsController(Convenio convenio, UserProfileProvider *profiles, QObject *parent = nullptr);
    ~ConvenioDetailsController() override;

    // Admin, gerente, coordenador and master add, edit, delete and reorder
    // items and add portal logins here.
    static bool isAuthorizedRole(const std::optional<UserRole> &role);
    // The plan's name in lower case holds "unimed".
    static bool isPackagePlan(const QString &name);
    // The 27 exams of the consultation package, "<code> <name>", in order.
    static const QStringList &unimedExams();
    // The exams whose text in lower case holds `query` in lower case, in
    // order (accents count).
    static QStringList filterUnimedExams(const QString &query);
    // The item's title or content (absent: "") in lower case holds the
    // search text in lower case; an empty search lets every item pass.
    static bool passes(const InfoItem &item, const QString &search) { return InfoItemList::passes(item, search); }

    const Convenio &convenio() const { return m_convenio; }
    // By the role read when the screen opened.
    bool isAuthorized() const { return m_authorized; }
    bool isPackagePlan() const { return isPackagePlan(m_convenio.name); }

    // Loads the items and the logins together.
    void start();

    // --- items
    // The items' state, as the shared items view draws it.
    const InfoItemList &itemList() const { return *m_items; }
    void reloadItems() { m_items->reload(); }
    LoadState itemsState() const { return m_items->state(); }
    // The items' failed load, in its text form (the logins' failure says
    // nothing).
    const QString &error() const { return m_items->error(); }
    const QList<InfoItem> &items() const { return m_items->items(); }
    QString searchText() const { return m_items->searchText(); }
    void setSearchText(const QString &text) { m_items->setSearchText(text); }
    // The items that pass the search: pictures and PDFs, and every other type.
    QList<InfoItem> shownMedia() const { return m_items->shownMedia(); }
    QList<InfoItem> shownTexts() const { return m_items->shownTexts(); }
    // The texts are dragged: an authorised user, no search.
    bool isReorderable() const { return m_items->isReorderable(); }
    // The shown text at `from` dropped at `drop` (counted before it was
    // taken out): the list becomes the media items, then the texts in their
    // new order; shown at once and sent after the orders before it. A
    // refusal says so and loads the items again.
    void reorder(int from, int drop) { m_items->reorder(from, drop); }
    // Deletes the item: green "Item excluído com sucesso!" and a reload, or
    // red "Erro ao excluir: <erro>".
    void deleteItem(qint64 id) { m_items->deleteItem(id); }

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
    // The items, their state or the search.
    void itemsChanged();
    void passwordsChanged();
    void examsChanged();
    void feedback(const Feedback &message);

private:
    QCoro::Task<> loadPasswords();

    Convenio m_convenio;
    UserProfileProvider *m_profiles;
    bool m_authorized = false;
    InfoItemList *m_items;

    Loadable<QList<ConvenioPassword>> m_logins;
    bool m_showPasswords = false;

    QString m_examSearch;
    QStringList m_shownExams;
};
