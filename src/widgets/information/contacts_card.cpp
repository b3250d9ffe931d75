/*
 * Shows the built-in contacts in groups that open and close, under a search field. Each change of
 * the search text filters the whole directory again, stores the result in m_filtered and rebuilds
 * the group tiles from it; a message takes their place when a search finds nothing. Rows are made
 * by a callback each tile holds, and a tap on a row copies its extension and confirms it with a
 * snack bar.
 */
#include "widgets/information/contacts_card.h"

#include "platform/clipboard.h"
#include "platform/glyphs.h"
#include "widgets/behaviour/text_keys.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/snack_bar.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using InfoWidgets::ExpandTile;
using InfoWidgets::TapRow;

ContactsCard::ContactsCard(QWidget *parent)
    : InfoCard(QStringLiteral("contactsCard"), QStringLiteral("Contatos Importantes"), parent),
      m_search(new QLineEdit), m_filtered(ContactDirectory::builtIn()), m_groups(new QWidget),
      m_groupsLayout(new QVBoxLayout(m_groups)),
      m_noMatch(Theme::label(QStringLiteral("Nenhum contato encontrado."), 14, QFont::Normal, Theme::textSecondary))
{
    m_search->setObjectName(QStringLiteral("contactSearch"));
    m_search->setPlaceholderText(QStringLiteral("Buscar ramal, setor ou pessoa..."));
    m_search->setAccessibleName(QStringLiteral("Buscar ramal, setor ou pessoa..."));
    m_search->addAction(IconFont::icon(Glyphs::search, Theme::greyDark, 20), QLineEdit::LeadingPosition);
    m_clear = m_search->addAction(IconFont::icon(Glyphs::close, Theme::greyDark, 20), QLineEdit::TrailingPosition);
    m_clear->setObjectName(QStringLiteral("clearContactSearch"));
    m_clear->setToolTip(QStringLiteral("Limpar"));
    // Hidden at first because the field starts empty; filterContacts() switches it from then on.
    m_clear->setVisible(false);
    // Clearing the field emits textChanged, so the list is rebuilt without any further call here.
    connect(m_clear, &QAction::triggered, m_search, &QLineEdit::clear);
    TextKeys::setClearAction(m_search, m_clear);
    m_search->setMinimumHeight(44);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid %1; border-radius: 4px;"
                                           " padding: 0px 4px; }"
                                           " QLineEdit:focus { border: 2px solid %2; }")
                                .arg(Theme::grey.name(), Theme::brandRed.name()));
    connect(m_search, &QLineEdit::textChanged, this, &ContactsCard::filterContacts);
    contentLayout()->addWidget(m_search);
    contentLayout()->addSpacing(12);

    m_groupsLayout->setContentsMargins(0, 0, 0, 0);
    m_groupsLayout->setSpacing(0);
    contentLayout()->addWidget(m_groups);
    m_noMatch->setObjectName(QStringLiteral("noContactFound"));
    m_noMatch->setAlignment(Qt::AlignCenter);
    m_noMatch->setWordWrap(true);
    m_noMatch->setContentsMargins(16, 16, 16, 16);
    contentLayout()->addWidget(m_noMatch);
    // The first fill is made by hand, since no textChanged comes for a field that starts empty.
    rebuildGroups();
}

QList<ExpandTile *> ContactsCard::groupTiles() const
{
    QList<ExpandTile *> out;
    for (int i = 0; i < m_groupsLayout->count(); ++i) {
        // The cast gives null for anything that is not an ExpandTile, a spacer's missing widget
        // included, so such items are skipped.
        if (auto *tile = qobject_cast<ExpandTile *>(m_groupsLayout->itemAt(i)->widget()))
            out.append(tile);
    }
    return out;
}

QList<TapRow *> ContactsCard::contactRows() const
{
    QList<TapRow *> out;
    for (ExpandTile *tile : groupTiles()) {
        for (int i = 0; i < tile->bodyLayout()->count(); ++i) {
            if (auto *row = qobject_cast<TapRow *>(tile->bodyLayout()->itemAt(i)->widget()))
                out.append(row);
        }
    }
    return out;
}

// Asks for visibility relative to the card, so the answer is right even while the card itself is
// not on screen, when isVisible() would be false.
bool ContactsCard::isShowingNoMatch() const { return m_noMatch->isVisibleTo(this); }

void ContactsCard::filterContacts()
{
    // Starts from the full directory, not from the last result, so deleting a letter brings back
    // the contacts it had ruled out.
    m_filtered = ContactDirectory::filter(ContactDirectory::builtIn(), m_search->text());
    m_clear->setVisible(!m_search->text().isEmpty());
    rebuildGroups();
}

// Throws away the tiles and makes new ones, so a group the user opened or closed by hand does not
// keep that state: it depends on `searching` alone.
void ContactsCard::rebuildGroups()
{
    clearLayout(m_groupsLayout);
    // The text is not trimmed, so a single space already counts as searching.
    const bool searching = !m_search->text().isEmpty();
    const QList<ContactGroup> groups = ContactDirectory::grouped(m_filtered);
    // Without a search text an empty directory shows no message, just an empty group area.
    const bool noMatch = searching && groups.isEmpty();
    m_noMatch->setVisible(noMatch);
    m_groups->setVisible(!noMatch);
    for (const ContactGroup &group : groups) {
        auto *title = Theme::label(group.name, 15, QFont::Medium, Theme::textPrimary);
        auto *tile = new ExpandTile(title, nullptr, searching);
        tile->setObjectName(QStringLiteral("contactGroup"));
        // A closed group's rows are made when it is first opened.
        tile->fillWhenFirstOpened([this, contacts = group.contacts](QVBoxLayout *body) {
            for (const Contact &contact : contacts)
                body->addWidget(contactRow(contact));
        });
        m_groupsLayout->addWidget(tile);
    }
}

TapRow *ContactsCard::contactRow(const Contact &contact)
{
    auto *row = new TapRow;
    row->setObjectName(QStringLiteral("contactRow"));
    row->setProperty("extension", contact.extension);
    auto *layout = Layouts::row(row, {8, 4, 8, 4}, 8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *name = Theme::label(contact.name, 14, QFont::Medium, Theme::textPrimary);
    name->setObjectName(QStringLiteral("contactName"));
    name->setWordWrap(true);
    texts->addWidget(name);
    // A contact without an address gets no label, so its row has no blank second line.
    if (contact.email) {
        auto *email = Theme::label(*contact.email, 14, QFont::Normal, Theme::grey);
        email->setObjectName(QStringLiteral("contactEmail"));
        email->setWordWrap(true);
        texts->addWidget(email);
    }
    // The stretch gives the texts the spare width, which pushes the phone glyph and the extension
    // to the right edge.
    layout->addLayout(texts, 1);
    auto *phone = IconFont::glyphLabel(Glyphs::phone, Theme::brandRed, 18);
    layout->addWidget(phone, 0, Qt::AlignVCenter);
    auto *extension = Theme::label(contact.extension, 14, QFont::Medium, Theme::grey800);
    extension->setObjectName(QStringLiteral("contactExtension"));
    layout->addWidget(extension, 0, Qt::AlignVCenter);
    // The number is copied into the callback, since `contact` is a reference that need not outlive
    // this call.
    connect(row, &TapRow::tapped, this, [this, number = contact.extension] {
        Clipboard::copyText(number);
        SnackBar::show(this, QStringLiteral("Ramal copiado!"), SnackBar::Kind::Default, 1000);
    });
    return row;
}
