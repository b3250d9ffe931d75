#pragma once

#include "widgets/common/build_turns.h"
#include "widgets/common/dashboard_section.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class SharedReads;
class ContactsCard;
class LinkList;
class LinkListController;
class UnidadesController;
class QToolButton;
class UnitsList;
class UserProfileProvider;

namespace InfoWidgets {
class InfoCard;
}

// How the section lays its four cards out for the width W its column gets.
namespace InfoSectionLayout {
// 4 above 1100, 2 above 700, else 1.
int columns(qreal width);
// (W − (n − 1) × 16) / n.
qreal cardWidth(qreal width);
} // namespace InfoSectionLayout

// The information tab ("Informações"): the heading and four cards, the
// manuals, the useful links, the internal contact directory and the units,
// in 4, 2 or 1 columns as the width allows. Users who may post get an add
// button on the manuals, links and units cards, following the signed-in
// profile while the section is shown. Each list loads once when the section
// is built and again only after a change made through it; typing in the
// directory rebuilds only its card, and a profile change only the buttons.
// The three lists' loads start with the section; each card's content is
// built on a turn of the event loop of its own (BuildTurns); the accessors
// hand out the whole section.
//
//     auto *info = new InfoSection(profiles);
class InfoSection : public QWidget, public DashboardSection {
    Q_OBJECT
public:
    explicit InfoSection(UserProfileProvider *profiles, QWidget *parent = nullptr);
    // The units' first load shares `reads` (the dashboard's).
    InfoSection(UserProfileProvider *profiles, SharedReads *reads, QWidget *parent = nullptr);

    LinkList *manualsList() const { return whole()->m_manuals; }
    LinkList *usefulLinksList() const { return whole()->m_links; }
    ContactsCard *contactsCard() const { return whole()->m_contacts; }
    UnitsList *unitsList() const { return whole()->m_units; }
    // The four cards in their order.
    QList<QWidget *> cards() const;
    // The columns of the last layout.
    int columnCount() const;
    // The add buttons of the three cards; null while the user may not post.
    QToolButton *addManualButton() const;
    QToolButton *addLinkButton() const;
    QToolButton *addUnitButton() const;

private:
    const InfoSection *whole() const
    {
        BuildTurns::finish(this);
        return this;
    }
    void followProfile();

    QPointer<UserProfileProvider> m_profiles;
    // Loading before their lists are built.
    LinkListController *m_manualsData;
    LinkListController *m_linksData;
    UnidadesController *m_unitsData;
    LinkList *m_manuals = nullptr;
    LinkList *m_links = nullptr;
    ContactsCard *m_contacts = nullptr;
    UnitsList *m_units = nullptr;
    InfoWidgets::InfoCard *m_manualsCard;
    InfoWidgets::InfoCard *m_linksCard;
    InfoWidgets::InfoCard *m_unitsCard;
    class CardColumns;
    CardColumns *m_columns;
};
