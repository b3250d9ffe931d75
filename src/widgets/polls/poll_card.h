#pragma once

#include "models/polls/poll_model.h"

#include <QFrame>
#include <QList>
#include <QPointer>

class Confetti;
class PollCardController;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QVBoxLayout;
class UserProfileProvider;

// One poll as a card: the question (and, for managers, the menu "Editar" /
// "Arquivar"), the options as a single choice with each one's share and a
// 6 px bar growing to it in 500 ms, the answer field under a chosen custom
// option, and the footer: "Total de votos: n", the closing date
// ("Encerra em: " or, in red, "Encerrada em: ", as dd/MM/yy HH:mm) and, for
// managers once anybody voted, "Ver Votos". The user's first vote throws
// confetti over the card for a second.
//
// The rules live in PollCardController; updated() tells the owner to load
// its list again (after an edit or an archive).
class PollCard : public QFrame {
    Q_OBJECT
public:
    PollCard(const Poll &poll, int currentUserId, bool canManage, UserProfileProvider *profiles,
             QWidget *parent = nullptr);

    PollCardController *controller() const { return m_card; }
    // The owner drew the card again (the controller decides what it takes).
    void setPoll(const Poll &poll);

    // The option rows, in the poll's order.
    const QList<QRadioButton *> &optionButtons() const { return m_options; }
    const QList<QLabel *> &shareLabels() const { return m_shares; }
    // The bars under the options; none while nobody voted.
    QList<QWidget *> bars() const;
    QLineEdit *answerField() const { return m_answer; }
    QToolButton *sendAnswerButton() const { return m_sendAnswer; }
    QLabel *totalLabel() const { return m_total; }
    QLabel *expiryLabel() const { return m_expiry; }
    QPushButton *votersButton() const { return m_voters; }
    QToolButton *menuButton() const { return m_menu; }
    Confetti *confetti() const { return m_confetti; }

    void showVotersDialog();
    void showEditPollDialog();
    void archivePoll();

Q_SIGNALS:
    void updated();

private:
    void redraw();
    QWidget *optionTile(const PollOption &option, int total);

    PollCardController *m_card;
    QPointer<UserProfileProvider> m_profiles;
    QLabel *m_question = nullptr;
    QToolButton *m_menu = nullptr;
    QVBoxLayout *m_list = nullptr;
    QList<QRadioButton *> m_options;
    QList<QLabel *> m_shares;
    QLineEdit *m_answer = nullptr;
    QToolButton *m_sendAnswer = nullptr;
    QString m_typedAnswer;
    QLabel *m_total = nullptr;
    QLabel *m_expiry = nullptr;
    QPushButton *m_voters = nullptr;
    Confetti *m_confetti = nullptr;
};
