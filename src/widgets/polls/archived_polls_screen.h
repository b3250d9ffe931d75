#pragma once

#include <QWidget>

class LoadStateView;
class PollCard;
class PollStripController;
class QScrollArea;
class QVBoxLayout;
class SectionState;
class UserProfileProvider;

// "Enquetes Arquivadas": the polls archived or past their closing date, as
// poll cards 420 px high in a column, loaded anew after an edit or an
// archive on a card, and by pulling past the top (the wheel), F5 or Ctrl+R.
class ArchivedPollsScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardHeight = 420;

    explicit ArchivedPollsScreen(UserProfileProvider *profiles, QWidget *parent = nullptr);

    PollStripController *polls() const { return m_polls; }
    SectionState *state() const { return m_state; }
    QList<PollCard *> cards() const;

private:
    void redraw();

    UserProfileProvider *m_profiles;
    PollStripController *m_polls;
    SectionState *m_state;
    LoadStateView *m_view;
    QScrollArea *m_scroll;
    QVBoxLayout *m_list;
};
