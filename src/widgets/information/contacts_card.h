#pragma once

#include "controllers/information/contact_directory.h"
#include "widgets/common/info_widgets.h"

#include <QList>

class QLabel;
class QLineEdit;
class QVBoxLayout;

// "Contatos Importantes": the built-in telephone directory by sector, with
// its search (name, extension and mailbox; case and diacritics ignored) and
// the copy of a row's extension when it is pressed. Every change of the
// search text rebuilds only this card's groups: a group is first shown open
// while the search holds text, closed otherwise.
class ContactsCard : public InfoWidgets::InfoCard {
    Q_OBJECT
public:
    explicit ContactsCard(QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    // The clear button in the field; shown only while the field holds text.
    QAction *clearAction() const { return m_clear; }
    // The contacts shown, in order.
    const QList<Contact> &filtered() const { return m_filtered; }
    QList<InfoWidgets::ExpandTile *> groupTiles() const;
    // The rows made so far, in order: those of the groups opened at least once.
    QList<InfoWidgets::TapRow *> contactRows() const;
    // Whether "Nenhum contato encontrado." stands in place of the groups.
    bool isShowingNoMatch() const;

private:
    void filterContacts();
    void rebuildGroups();
    InfoWidgets::TapRow *contactRow(const Contact &contact);

    QLineEdit *m_search;
    QAction *m_clear;
    QList<Contact> m_filtered;
    QWidget *m_groups;
    QVBoxLayout *m_groupsLayout;
    QLabel *m_noMatch;
};
