#pragma once

#include "widgets/common/dashboard_section.h"

#include <QWidget>

#include <optional>

class LoadStateView;
class ChatContactsModel;
class ChatController;
class ChatOutbox;
class ChatMessagesModel;
class ChatMessagesView;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QToolButton;
class UserProfileProvider;

// The chat tab: "Chat Interno", then a card 70 % of the window high with
// the contact list and its search and, from a window of 800 px, the
// conversation with the selected contact beside it (below that width only
// the list shows; a contact picked there is selected and shows once the
// window is wide enough).
//
// The dashboard builds it with the contact of a tapped chat notification and
// hands it again whenever that changes. All state is in its ChatController;
// one's own messages also in the application's ChatOutbox (`outbox`; null:
// the chat's own), which outlives the section.
class ChatSection : public QWidget, public DashboardSection {
    Q_OBJECT
public:
    static constexpr int twoPaneWidth = 800;

    explicit ChatSection(UserProfileProvider *profiles, ChatOutbox *outbox,
                         std::optional<int> initialContactId = std::nullopt, QWidget *parent = nullptr);

    std::optional<int> initialContactId() const;
    void setInitialContactId(std::optional<int> contactId);
    void setRelatedId(std::optional<int> relatedId) override { setInitialContactId(relatedId); }

    ChatController *controller() const { return m_chat; }
    QLineEdit *searchField() const { return m_search; }
    QListView *contactList() const { return m_contacts; }
    QLabel *contactsMessage() const;
    // Why the live channel is down, over the contacts; hidden while it is up.
    QLabel *channelNotice() const { return m_channelNotice; }
    // The selected conversation's history error, where the conversation is.
    QLabel *historyMessage() const { return m_historyMessage; }
    QWidget *conversationArea() const { return m_conversationArea; }
    QLabel *headerName() const { return m_headerName; }
    QLabel *headerStatus() const { return m_headerStatus; }
    ChatMessagesView *messageList() const { return m_messages; }
    QLineEdit *messageField() const { return m_field; }
    QToolButton *sendButton() const { return m_send; }
    QToolButton *attachButton() const { return m_attach; }
    QWidget *uploadRing() const { return m_uploadRing; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildContactPane();
    QWidget *buildConversationArea();
    void arrange();
    // A contact chosen in the list (a click, or the keys).
    void chooseContact(int row);
    void showContactsState();
    void showSelection();
    void showHeaderStatus();
    void showChannel();
    void showHistoryError();
    void pickAndUploadFile();
    void openFile(const QString &address);

    ChatController *m_chat;
    ChatContactsModel *m_contactModel = nullptr;
    ChatMessagesModel *m_messageModel = nullptr;
    QFrame *m_card = nullptr;
    QWidget *m_contactPane = nullptr;
    QFrame *m_divider = nullptr;
    QLineEdit *m_search = nullptr;
    LoadStateView *m_contactStates = nullptr;
    QListView *m_contacts = nullptr;
    QLabel *m_channelNotice = nullptr;
    QLabel *m_historyMessage = nullptr;
    QStackedWidget *m_conversationStates = nullptr;
    QWidget *m_conversationArea = nullptr;
    QWidget *m_headerAvatar = nullptr;
    QLabel *m_headerName = nullptr;
    QLabel *m_headerStatus = nullptr;
    ChatMessagesView *m_messages = nullptr;
    QLineEdit *m_field = nullptr;
    QToolButton *m_send = nullptr;
    QToolButton *m_attach = nullptr;
    QWidget *m_uploadRing = nullptr;
    QStackedWidget *m_attachStates = nullptr;
};
