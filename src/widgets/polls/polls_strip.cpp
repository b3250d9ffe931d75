/*
 * Draws the poll list held by a PollStripController, and draws it again at each of the
 * controller's changed signals. redraw() lets the LoadStateView settle whether there is content to
 * show, empties the card layout and has BuildTurns fill it again a few cards at a time, reusing
 * the cards remembered in m_cardById. A card's updated() runs the controller's reload, and the new
 * list comes back through changed. As a drawing can still be under way after redraw() returns,
 * cards() finishes it before reading the layout.
 */
#include "widgets/polls/polls_strip.h"

#include "controllers/polls/poll_card_controller.h"
#include "controllers/polls/poll_strip_controller.h"
#include "widgets/common/build_turns.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/my_custom_scroll_behavior.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/common/section_state.h"
#include "widgets/polls/poll_card.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace {

// Cards made in one turn: the strip's first view holds about three.
constexpr int kPollCardsPerPiece = 2;

} // namespace

// Passing no started controller makes the other constructor create one of its own and start its
// load.
PollsStrip::PollsStrip(UserProfileProvider *profiles, QWidget *parent) : PollsStrip(profiles, nullptr, parent) {}

// Both ways of building end here. A given controller is drawn in whatever state it has reached,
// while one made here is loaded at the end.
PollsStrip::PollsStrip(UserProfileProvider *profiles, PollStripController *started, QWidget *parent)
    : QWidget(parent), m_profiles(profiles),
      m_polls(started ? started : new PollStripController(profiles, PollStripController::Scope::Active, this))
{
    setObjectName(QStringLiteral("pollsStrip"));
    // Takes over a controller that came with another parent, so it is deleted with the strip; for
    // one made above this changes nothing.
    m_polls->setParent(this);
    auto *column = Layouts::column(this, {0, 0, 0, 0}, 0);
    column->addWidget(Theme::label(QStringLiteral("Enquetes"), 20, QFont::Bold, Theme::textPrimary));
    column->addSpacing(16);

    m_state = new SectionState(Theme::brandRed, {QString(), Theme::textPrimary, QStringLiteral("Nenhuma enquete ativa.")},
                               QMargins(16, 24, 16, 24));
    m_state->setObjectName(QStringLiteral("pollsState"));
    // The strip, its empty line and the archived row, in turn with the
    // state: a reload (after an edit or an archiving) keeps their room under
    // its ring, so the page does not move under the user.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("pollsContent"));
    auto *contentColumn = Layouts::column(content, {0, 0, 0, 0}, 0);
    m_view = new LoadStateView(m_state, content, LoadStateView::Sharing::InTurn);
    column->addWidget(m_view);

    auto *cards = new QWidget;
    cards->setObjectName(QStringLiteral("pollCards"));
    m_cards = new QHBoxLayout(cards);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(16);
    // This stretch must stay the last item: it takes the spare width, which keeps a few cards at
    // the left, and redraw() inserts each card just before it.
    m_cards->addStretch(1);
    m_strip = new QScrollArea;
    m_strip->setObjectName(QStringLiteral("pollStrip"));
    m_strip->setWidgetResizable(true);
    m_strip->setFrameShape(QFrame::NoFrame);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setFixedHeight(cardSize + 14);   // room for the sideways scroll bar
    m_strip->setWidget(cards);
    m_strip->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget() switches this on for the widget it takes, so it has to be cleared
    // after that call.
    cards->setAutoFillBackground(false);
    MyCustomScrollBehavior::apply(m_strip);
    contentColumn->addWidget(m_strip);

    m_noActive = Theme::label(QStringLiteral("Nenhuma enquete ativa no momento."), 16, QFont::Normal, Theme::textSecondary);
    m_noActive->setObjectName(QStringLiteral("noActivePolls"));
    m_noActive->setAlignment(Qt::AlignCenter);
    m_noActive->setContentsMargins(16, 24, 16, 24);
    contentColumn->addWidget(m_noActive);

    m_archived = new QWidget;
    m_archived->setObjectName(QStringLiteral("archivedPollsRow"));
    auto *archived = Layouts::column(m_archived, {0, 40, 0, 0}, 0);
    auto *heading = new QHBoxLayout;
    heading->addWidget(Theme::label(QStringLiteral("Enquetes Arquivadas"), 18, QFont::Bold, Theme::textPrimary), 1);
    m_seeAll = new QPushButton(QStringLiteral("Ver Todas"));
    m_seeAll->setObjectName(QStringLiteral("seeAllPolls"));
    m_seeAll->setProperty("variant", QStringLiteral("text"));
    m_seeAll->setCursor(Qt::PointingHandCursor);
    m_seeAll->setAutoDefault(false);
    // The strip is not reloaded when that screen closes.
    connect(m_seeAll, &QPushButton::clicked, this, [this] {
        // Outside a Navigator the click does nothing.
        if (Navigator *navigator = Navigator::of(this))
            navigator->pushNamed(Routes::archivedPolls);
    });
    heading->addWidget(m_seeAll);
    archived->addLayout(heading);
    m_archivedCount = Theme::label(QString(), 15, QFont::Normal, Theme::greyDark);
    m_archivedCount->setObjectName(QStringLiteral("archivedPollsCount"));
    m_archivedCount->setAlignment(Qt::AlignCenter);
    m_archivedCount->setWordWrap(true);
    m_archivedCount->setFixedHeight(100);
    archived->addWidget(m_archivedCount);
    contentColumn->addWidget(m_archived);

    // Connected before the load starts, so a change signalled during reload() is drawn too. The
    // direct redraw() covers a started controller that may have signalled its changes before this
    // connection existed.
    connect(m_polls, &PollStripController::changed, this, &PollsStrip::redraw);
    redraw();
    // A controller that was handed in has its load started already; loading here would ask for the
    // same list twice.
    if (!started)
        m_polls->reload();
}

QList<PollCard *> PollsStrip::cards() const
{
    // Cards of later turns are not in the layout yet, so without this a call soon after a redraw
    // would return only the first few. The stretch has no widget, so the cast below leaves it out.
    BuildTurns::finish(m_cards->parentWidget());
    QList<PollCard *> found;
    for (int i = 0; i < m_cards->count(); ++i) {
        if (auto *card = qobject_cast<PollCard *>(m_cards->itemAt(i)->widget()))
            found.append(card);
    }
    return found;
}

void PollsStrip::redraw()
{
    // While this is false both lists below are empty and the strip, the empty line and the
    // archived row are all hidden, whatever polls the controller still holds.
    const bool some = m_view->showLoad(m_polls->state(), m_polls->message(), m_polls->polls().isEmpty());

    const QList<Poll> active = some ? m_polls->active() : QList<Poll>();
    const QList<Poll> expired = some ? m_polls->expired() : QList<Poll>();

    // The cards of the polls still listed are kept (a local vote stays);
    // the new ones are made a few a turn. A drawing begun before this one
    // is dropped, and its cards are kept or deleted by this one.
    while (m_cards->count() > 0) {
        // The card is hidden because it remains a child of the cards widget once out of the
        // layout, and would otherwise stay painted at its old place.
        QLayoutItem *item = m_cards->takeAt(0);
        if (auto *card = qobject_cast<PollCard *>(item->widget()))
            card->hide();
        // Deletes only the layout item; the card lives on and is found again through m_cardById.
        delete item;
    }
    // The loop took the stretch out as well, and the insertion below counts on it being there.
    m_cards->addStretch(1);
    // Shared by the two callbacks, which may run after redraw() has returned; the active list is
    // captured by value for the same reason.
    auto kept = std::make_shared<QHash<int, QPointer<PollCard>>>();
    BuildTurns::each(
        m_cards->parentWidget(), "HR page: poll cards", int(active.size()), kPollCardsPerPiece,
        [this, active, kept](int index) {
            const Poll &poll = active.at(index);
            // Null both for a poll not drawn before and for a card deleted meanwhile, as the map
            // holds guarded pointers; either way a new card is made.
            PollCard *card = m_cardById.value(poll.id);
            // The user and the manager's right are given to a card when it is made, so a card made
            // for others is replaced, not updated.
            if (card && (card->controller()->currentUserId() != m_polls->userId()
                         || card->controller()->canManage() != m_polls->canManage())) {
                // Deletion waits for the event loop, as this drawing may have been set off by a
                // signal of that very card.
                card->deleteLater();
                card = nullptr;
            }
            if (card) {
                card->setPoll(poll);
            } else {
                card = new PollCard(poll, m_polls->userId(), m_polls->canManage(), m_profiles);
                card->setFixedSize(cardSize, cardSize);
                connect(card, &PollCard::updated, m_polls, &PollStripController::reload);
                // Remembered at once and not at the end, so that a drawing which replaces this one
                // half way still finds the card.
                m_cardById.insert(poll.id, card);
            }
            // With two cards placed the layout counts three items, so the third card goes in at
            // index 2, ahead of the stretch.
            m_cards->insertWidget(m_cards->count() - 1, card);
            card->show();
            kept->insert(poll.id, card);
        },
        [this, kept] {
            // Runs after the last card: those whose poll is no longer listed go, and only then
            // does the new map replace the old one, which is the only list of them.
            for (auto it = m_cardById.begin(); it != m_cardById.end(); ++it) {
                if (!kept->contains(it.key()) && it.value())
                    it.value()->deleteLater();
            }
            m_cardById = *kept;
        });

    // With no active and three expired polls, a manager sees the empty line and the archived row
    // counting 3; another user sees the empty line alone.
    m_strip->setVisible(some && !active.isEmpty());
    m_noActive->setVisible(some && active.isEmpty());
    const bool archivedShown = some && m_polls->canManage() && !expired.isEmpty();
    m_archived->setVisible(archivedShown);
    m_archivedCount->setText(
        QStringLiteral("%1 enquete(s) arquivada(s). Clique em \"Ver Todas\" para visualizar.").arg(expired.size()));
}
