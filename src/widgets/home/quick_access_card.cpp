/*
 * Turns the signed-in user's profile into a column of buttons, each of which opens one work
 * screen. shortcutsFor() picks the entries from a fixed table keyed by job function, and rebuild()
 * replaces the old buttons with new ones made from that list. It runs once at construction and
 * again whenever the provider reports a change, so the card keeps no copy of the profile. The list
 * alone decides whether the card shows: an empty one hides it.
 */
#include "widgets/home/quick_access_card.h"

#include "platform/glyphs.h"
#include "providers/user_profile_provider.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QHBoxLayout>

#include <algorithm>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using IconFont::Glyph;
using IconFont::Style;


using Shortcut = QuickAccessCard::Shortcut;

// The shortcuts of each job function, in their order.
QList<std::pair<QString, QList<Shortcut>>> toolsByFunction()
{
    // These two stand in all three lists below under the same titles, and the merge for admin and
    // gerente relies on that equality to keep one of each.
    const Shortcut kanban{QStringLiteral("Quadro Kanban"), Glyphs::viewKanban, Routes::kanban};
    const Shortcut swaps{QStringLiteral("Solicitações de Troca de Plantão"), Glyphs::rounded::eventBusy,
                         Routes::shiftChangeRequests};
    return {
        {QStringLiteral("Telefonista"),
         {{QStringLiteral("Controle de Fone"), Glyphs::headsetMic, Routes::headsetControl},
          {QStringLiteral("Confirmar Agenda"), Glyphs::eventAvailable, Routes::scheduleConfirmation},
          kanban,
          swaps}},
        {QStringLiteral("Recepcionista"),
         {{QStringLiteral("Senhas de Convênios"), Glyphs::key, Routes::convenioPasswords},
          kanban,
          swaps,
          {QStringLiteral("Lista da Vez"), Glyphs::eventAvailable, Routes::listaDaVez}}},
        {QStringLiteral("Gestão de Pessoas (RH)"),
         {{QStringLiteral("Controle de Férias"), Glyphs::beachAccess, Routes::vacationControl}, kanban, swaps}},
    };
}

QPushButton *itemFor(const Shortcut &shortcut)
{
    auto *item = new CardButton;
    item->setObjectName(QStringLiteral("quickAccessItem"));
    // The button has no text of its own, as the title is a child label, so screen readers need the
    // name given here.
    item->setAccessibleName(shortcut.title);
    item->setCursor(Qt::PointingHandCursor);
    item->setAutoDefault(false);
    item->setStyleSheet(QStringLiteral("QPushButton#quickAccessItem { background: #F5F5F5; border: none; "
                                       "border-radius: 8px; padding: 0; min-height: 0; }"
                                       "QPushButton#quickAccessItem:hover { background: #EEEEEE; }"));
    auto *row = Layouts::row(item, {12, 12, 12, 12}, 12);
    auto *icon = IconFont::glyphLabel(shortcut.glyph, Theme::brandRed, 22);
    // The item's style sheet reaches its labels: their colours are set there too.
    icon->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::brandRed.name()));
    row->addWidget(icon);
    auto *title = Theme::label(shortcut.title, 16, QFont::Medium, Theme::darkGrey);
    title->setObjectName(QStringLiteral("quickAccessTitle"));
    title->setWordWrap(true);
    row->addWidget(title, 1);
    auto *chevron = IconFont::glyphLabel(Glyphs::chevronRight, Theme::grey, 16);
    chevron->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::grey.name()));
    row->addWidget(chevron);
    for (QLabel *label : {icon, title, chevron})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return item;
}

} // namespace

QList<Shortcut> QuickAccessCard::shortcutsFor(const std::optional<UserProfile> &profile)
{
    if (!profile)
        return {};
    const auto table = toolsByFunction();
    if (profile->cargo == UserRole::admin || profile->cargo == UserRole::gerente) {
        QList<Shortcut> all;
        for (const auto &entry : table) {
            for (const Shortcut &shortcut : entry.second) {
                // Repeats are found by title; the later entry overwrites the earlier one where it
                // stands, so positions hold. The table's eleven entries (4 + 4 + 3) come down to
                // seven, since four of them repeat the kanban or swap shortcut.
                const auto same = std::find_if(all.begin(), all.end(),
                                               [&](const Shortcut &s) { return s.title == shortcut.title; });
                if (same == all.end())
                    all.append(shortcut);
                else
                    *same = shortcut;
            }
        }
        return all;
    }
    if (!profile->funcaoNome)
        return {};
    // The match is exact: a name that differs in case or accents, or that the table lacks, ends in
    // the empty list.
    for (const auto &entry : table) {
        if (entry.first == *profile->funcaoNome)
            return entry.second;
    }
    return {};
}

QuickAccessCard::QuickAccessCard(UserProfileProvider *profiles, QWidget *parent)
    : HomeCard(QStringLiteral("Acessos Rápidos"), parent), m_profiles(profiles), m_list(new QVBoxLayout)
{
    setObjectName(QStringLiteral("quickAccessCard"));
    body()->addWidget(scrollingList(m_list), 1);

    // Without a provider nothing is connected, and the call below leaves the card empty and
    // hidden.
    if (m_profiles)
        connect(m_profiles, &UserProfileProvider::changed, this, &QuickAccessCard::rebuild);
    rebuild();
}

void QuickAccessCard::rebuild()
{
    // The pointers are dropped together with the old rows, so items() names only the buttons of
    // the current build.
    m_items.clear();
    clearLayout(m_list);

    const QList<Shortcut> shortcuts = shortcutsFor(m_profiles ? m_profiles->userProfile() : std::nullopt);
    for (const Shortcut &shortcut : shortcuts) {
        QPushButton *item = itemFor(shortcut);
        // Copied for the handler, which runs long after the local list is gone.
        const QString route = shortcut.route;
        connect(item, &QPushButton::clicked, this, [this, route] {
            // Looked up at the click, not at build time; where no navigator is found the click
            // does nothing.
            if (Navigator *navigator = Navigator::of(this))
                navigator->pushNamed(route);
        });
        m_items.append(item);
        m_list->addWidget(item);
    }
    // Takes the height left over, so that a short list stays at the top.
    m_list->addStretch(1);
    // Shown again only inside its host: a card without a parent would become
    // a window of its own.
    if (shortcuts.isEmpty())
        hide();
    else if (isHidden() && parentWidget())
        show();
}
