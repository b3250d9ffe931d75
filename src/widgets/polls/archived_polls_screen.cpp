#include "widgets/polls/archived_polls_screen.h"

#include "controllers/polls/poll_strip_controller.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/pull_to_refresh.h"
#include "widgets/common/section_state.h"
#include "widgets/polls/poll_card.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QScrollArea>
#include <QVBoxLayout>

ArchivedPollsScreen::ArchivedPollsScreen(UserProfileProvider *profiles, QWidget *parent)
    : QWidget(parent), m_profiles(profiles),
      m_polls(new PollStripController(profiles, PollStripController::Scope::Archive, this))
{
    setObjectName(QStringLiteral("ArchivedPollsScreen"));
    auto *column = Layouts::column(this, {0, 0, 0, 0}, 0);
    auto *bar = new AppBar(QStringLiteral("archivedPollsBar"), QStringLiteral("Enquetes Arquivadas"), AppBar::brand());
    bar->addBackButton(this);
    column->addWidget(bar);

    auto *body = new QWidget;
    auto *bodyColumn = Layouts::column(body, {16, 16, 16, 16}, 0);
    m_state = new SectionState(Theme::brandRed, {QString(), Theme::textPrimary,
                                                 QStringLiteral("Nenhuma enquete arquivada encontrada.")});
    m_state->setObjectName(QStringLiteral("archivedPollsState"));
    // The cards in turn with the state: a reload (after an edit or an
    // archiving on a card) keeps their room under its ring, so the list
    // comes back where the user was.
    auto *cards = new QWidget;
    m_list = Layouts::column(cards, {0, 0, 0, 0}, 16);
    m_view = new LoadStateView(m_state, cards, LoadStateView::Sharing::InTurn);
    bodyColumn->addWidget(m_view);
    bodyColumn->addStretch(1);
    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(body);
    column->addWidget(m_scroll, 1);

    // Pulling down (the wheel past the top), F5 and Ctrl+R load again.
    auto *pull = new PullToRefresh(m_scroll->viewport(), m_scroll);
    connect(pull, &PullToRefresh::triggered, m_polls, &PollStripController::reload);
    PullToRefresh::addShortcuts(this, [this] { m_polls->reload(); });

    connect(m_polls, &PollStripController::changed, this, &ArchivedPollsScreen::redraw);
    redraw();
    m_polls->reload();
}

QList<PollCard *> ArchivedPollsScreen::cards() const
{
    QList<PollCard *> found;
    if (!m_view->showsContent())
        return found;
    for (int i = 0; i < m_list->count(); ++i) {
        if (auto *card = qobject_cast<PollCard *>(m_list->itemAt(i)->widget()))
            found.append(card);
    }
    return found;
}

void ArchivedPollsScreen::redraw()
{
    if (!m_view->showLoadState(m_polls->state(), m_polls->message(), m_polls->polls().isEmpty()))
        return;
    // The card whose edit or archiving led here may be among those that go.
    clearLayout(m_list);
    for (const Poll &poll : m_polls->polls()) {
        auto *card = new PollCard(poll, m_polls->userId(), m_polls->canManage(), m_profiles);
        card->setFixedHeight(cardHeight);
        connect(card, &PollCard::updated, m_polls, &PollStripController::reload);
        m_list->addWidget(card);
    }
    m_view->showContent();
}
