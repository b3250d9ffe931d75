#pragma once

#include "models/home/birthday_model.h"
#include "models/usuario_perfil_model.h"
#include "widgets/common/rounded_dialog.h"
#include "widgets/home/home_card.h"

class BirthdaysController;
class UserProfileProvider;

class Confetti;
class LoadingButton;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// A colleague's profile opened from the birthdays card: a progress ring while
// it loads, "Erro" with the reason when it does not, else the photo or
// initials, the name, the function and department and, on the birthday
// itself, a message field and "ENVIAR". The profile is looked up through
// the card's BirthdaysController. Sending is the card's part: the dialog
// asks with sendRequested (never for blanks) and stays open until the card
// closes it.
class BirthdayProfileDialog : public RoundedDialog {
    Q_OBJECT
public:
    BirthdayProfileDialog(BirthdaysController *birthdays, int userId, bool isToday, QWidget *parent = nullptr);

    bool isLoading() const;
    // The text of the "Erro" page; empty unless the profile failed to load.
    QString errorText() const;
    QString nameText() const;
    QString functionText() const;   // empty when the profile names no function
    QString noticeText() const;     // the grey notice on other days
    QPlainTextEdit *messageField() const { return m_message; }
    QPushButton *cancelButton() const { return m_cancel; }
    LoadingButton *sendButton() const { return m_send; }   // null on other days

    void setSending(bool sending);

Q_SIGNALS:
    void sendRequested(const QString &trimmedMessage);

private:
    void showLookup();
    void showProfile(const UserProfile &profile);

    BirthdaysController *m_birthdays;
    int m_userId;
    bool m_isToday;
    QStackedWidget *m_pages;
    QLabel *m_error;
    QLabel *m_name;
    QLabel *m_function;
    QLabel *m_notice = nullptr;
    QWidget *m_avatarSlot;
    QPlainTextEdit *m_message = nullptr;
    QPushButton *m_cancel;
    LoadingButton *m_send = nullptr;
    QWidget *m_actions;
};

// "Aniversariantes do Mês": the colleagues whose birthday falls in the month
// the backend chose, today's first and highlighted with their messages, the
// others by day. Confetti bursts the first time it has birthdays to show. A
// tap opens the colleague's profile, from which a message can be left on the
// day. Loads when made and after each message sent; the loads and the
// sending are BirthdaysController's. Made with a controller whose load has
// started (its page made it first), it shows that load and becomes the
// controller's owner.
class BirthdaysCard : public HomeCard {
    Q_OBJECT
public:
    explicit BirthdaysCard(UserProfileProvider *profiles, QWidget *parent = nullptr);
    BirthdaysCard(UserProfileProvider *profiles, BirthdaysController *started, QWidget *parent = nullptr);

    bool isLoading() const;
    // The shown order; empty while loading or for an empty month.
    const QList<Birthday> &shownBirthdays() const { return m_shown; }
    QString emptyText() const;   // the text shown instead of a list, or empty
    QList<QPushButton *> items() const;
    Confetti *confetti() const { return m_confetti; }

    BirthdaysController *controller() const { return m_birthdays; }

    // Opens the profile of a shown birthday.
    BirthdayProfileDialog *showUserProfileDialog(const Birthday &birthday);

public Q_SLOTS:
    void reload();

private:
    void redraw();
    void showBirthdays(const QList<Birthday> &birthdays);
    QWidget *itemFor(const Birthday &birthday, bool isToday);

    BirthdaysController *m_birthdays;
    bool m_played = false;
    QList<Birthday> m_shown;
    QList<QPushButton *> m_items;
    QStackedWidget *m_pages;
    QLabel *m_empty;
    QVBoxLayout *m_list;
    Confetti *m_confetti;
};
