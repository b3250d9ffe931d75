#pragma once

#include "models/polls/poll_model.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class LoadStateView;
class PollCard;
class PollStripController;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class SectionState;
class UserProfileProvider;

// The HR page's "Enquetes": the active polls as a sideways strip of
// 400 × 400 cards, 16 px apart, that the mouse drags; "Nenhuma enquete
// ativa no momento." when every poll has expired. For managers, when some
// poll has expired, "Enquetes Arquivadas" with "Ver Todas" (the archived
// polls screen) and their count. A ring while the list loads, its error in
// its place, "Nenhuma enquete ativa." for an empty list.
class PollsStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardSize = 400;

    explicit PollsStrip(UserProfileProvider *profiles, QWidget *parent = nullptr);
    // With a controller whose load has started (its page made it first);
    // the strip becomes its owner.
    PollsStrip(UserProfileProvider *profiles, PollStripController *started, QWidget *parent = nullptr);

    PollStripController *polls() const { return m_polls; }
    SectionState *state() const { return m_state; }
    QScrollArea *strip() const { return m_strip; }
    QList<PollCard *> cards() const;
    QLabel *noActiveLabel() const { return m_noActive; }
    QWidget *archivedRow() const { return m_archived; }
    QLabel *archivedCount() const { return m_archivedCount; }
    QPushButton *seeAllButton() const { return m_seeAll; }

private:
    void redraw();

    UserProfileProvider *m_profiles;
    PollStripController *m_polls;
    SectionState *m_state;
    LoadStateView *m_view;
    QScrollArea *m_strip;
    QHBoxLayout *m_cards;
    QHash<int, QPointer<PollCard>> m_cardById;
    QLabel *m_noActive;
    QWidget *m_archived;
    QLabel *m_archivedCount;
    QPushButton *m_seeAll;
};
