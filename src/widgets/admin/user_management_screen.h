#pragma once

#include "controllers/admin/user_management_controller.h"
#include "models/usuario_perfil_model.h"

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// "Gerenciamento de Usuários": every user account, fifteen to a page, with
// a search over the page shown and four actions per user (role, job
// function, activation, password reset). Opened as a full screen from the
// admin panel and the settings page; gives nothing back.
//
//     Navigator::of(this)->pushNamed(Routes::userManagement);
//
// The search field stays on screen (with its focus) while a page loads; its
// text narrows the loaded page without asking the backend.
class UserManagementScreen : public QWidget {
    Q_OBJECT
public:
    explicit UserManagementScreen(QWidget *parent = nullptr);

    UserManagementController *controller() const { return m_controller; }
    QToolButton *refreshButton() const { return m_refresh; }
    QLineEdit *searchField() const { return m_search; }
    QPushButton *previousButton() const { return m_previous; }
    QPushButton *nextButton() const { return m_next; }
    QLabel *pageLabel() const { return m_pageLabel; }
    // Whether the progress ring stands in place of the list.
    bool isShowingRing() const;
    // The centred "Nenhum usuário encontrado." is shown (alone, or under
    // the search field when the search matches nobody).
    bool isShowingEmptyText() const;
    // The user cards shown, in order.
    QList<QWidget *> userCards() const;

    // The actions of a user's menu.
    void showEditRoleDialog(const UserProfile &user);
    void showAssignFunctionDialog(const UserProfile &user);
    void toggleUserStatus(const UserProfile &user);
    void showResetPasswordDialog(const UserProfile &user);
    // The menu of a user's card, open under its button.
    QMenu *openUserMenu(QWidget *anchor, const UserProfile &user);

private:
    void redraw();
    void drawCards();
    QWidget *userCard(const UserProfile &user);
    void showNewPasswordInfoDialog(const QString &nome, const QString &password);

    UserManagementController *m_controller;
    QToolButton *m_refresh;
    QStackedWidget *m_body;
    QWidget *m_emptyPage;
    QWidget *m_contentPage;
    QLineEdit *m_search;
    QStackedWidget *m_listArea;
    QWidget *m_ringPage;
    QLabel *m_noMatch;
    QWidget *m_cards;
    QVBoxLayout *m_cardsLayout;
    QWidget *m_pager;
    QPushButton *m_previous;
    QLabel *m_pageLabel;
    QPushButton *m_next;
};
