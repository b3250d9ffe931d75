#pragma once

#include "controllers/information/link_list_controller.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class LoadStateView;
class SectionState;
class UserProfileProvider;
class QVBoxLayout;

namespace InfoWidgets {
class TapRow;
}

// The manuals or the useful links of the information section, as the
// list's kind says: the ring while the list loads, its error or empty text,
// or one row per record in the backend's order. A row opens its address
// outside the application when pressed; users who may post get a bin that
// deletes the record at once, everybody else a sign that the address opens
// outside. The add dialog is opened by the card's header button.
//
//     auto *manuals = new LinkList(LinkListKind::manuals(), profiles);
//     card->contentLayout()->addWidget(manuals);
//     connect(addButton, &QToolButton::clicked, manuals, &LinkList::showAddDialog);
class LinkList : public QWidget {
    Q_OBJECT
public:
    LinkList(const LinkListKind &kind, UserProfileProvider *profiles, QWidget *parent = nullptr);
    // With a controller of that kind whose load has started (its section
    // made it first); the list becomes its owner.
    LinkList(UserProfileProvider *profiles, LinkListController *started, QWidget *parent = nullptr);

    LinkListController *controller() const { return m_controller; }
    SectionState *stateView() const;
    // The rows shown, in order.
    QList<InfoWidgets::TapRow *> rows() const;

    // "Adicionar Manual" / "Adicionar Link Útil": the title and the address,
    // sent as typed; the dialog closes once the backend took them.
    void showAddDialog();

private:
    LinkList(const LinkListKind &kind, UserProfileProvider *profiles, LinkListController *started, QWidget *parent);
    void redraw();
    InfoWidgets::TapRow *row(const LinkEntry &entry, bool canPost);

    QPointer<UserProfileProvider> m_profiles;
    LinkListController *m_controller;
    QWidget *m_rows;
    LoadStateView *m_place;
    QVBoxLayout *m_rowsLayout;
};
