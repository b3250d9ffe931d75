#pragma once

#include "controllers/chat/chat_outbox.h"
#include "controllers/chat/chat_send_queue.h"
#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/chat/chat_model.h"
#include "platform/picked_file.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

class SocketIoClient;
class UserProfileProvider;

// Everything the chat tab holds: the contact list and its search, the
// selected contact, each conversation, who is typing, a file upload under
// way, and the chat's own real-time connection, authenticated with the
// stored sign-in token.
//
// Conversations are kept per contact type and id, so a person and a group
// that share an id never share a conversation.
//
//     auto *chat = new ChatController(profiles, outbox, this);
//     connect(chat, &ChatController::contactsChanged, this, &Tab::showContacts);
//     connect(chat, &ChatController::conversationReset, model, &Model::reset);
//     chat->start(initialContactId);          // loads the contacts, opens the connection
//     chat->selectContact(contact);           // history loads, "mark_messages_as_read"
//     chat->sendMessage(field->text());       // appended, messageFieldCleared()
//
// A message of one's own is Sending until the live channel has taken it
// (what counts as taken is the send queue's, ChatSendQueue). It is NotSent
// when the channel was down when it was written, or the connection ended
// before it was taken; its text stays in the conversation and
// resendMessage() sends it again. One's own messages are kept by the
// ChatOutbox, which outlives the chat: a reload of the history shows once,
// as sent, those the history holds (a server that was frozen may have read
// them after all) and keeps the others after it, and a new sign-in of the
// same user finds them again.
//
// The channel's state is channel(): while it is not connected nobody shows
// as "Online" (presenceOf), and channelNotice() / unreachableStatus() say
// why. A lost connection is retried by the client with the same token; a
// server-side disconnect is retried here with the client's delays, reading
// the stored token again each time. A refusal (read as the session's expiry)
// is final for its token: the chat goes on reading the stored token with
// those delays and connects again only once it is another one (a new
// sign-in). A failed
// history leaves its error in historyError(); a failed contact list stays
// in contactsError(); a failed upload is reported as "Erro no upload: <erro>".
class ChatController : public QObject {
    Q_OBJECT
public:
    using ContactsState = Load::State;
    // The live channel: connecting for the first time, connected, lost
    // (being retried), refused (the session expired; only another token is
    // tried), or unavailable (no stored token: never opened).
    enum class Channel { Connecting, Connected, Lost, Refused, Unavailable };

    // A conversation's key: the contact's type and id.
    using Key = ChatConversationKey;
    static Key keyOf(const ChatContact &contact) { return {contact.isGroup(), contact.id}; }

    static inline const QString notConnectedText = QStringLiteral("Mensagem não enviada: sem conexão com o chat.");
    static inline const QString expiredText =
        QStringLiteral("Mensagem não enviada: sua sessão expirou. Por favor, faça login novamente.");
    static inline const QString lostNotice = QStringLiteral("Sem conexão com o chat. Tentando reconectar...");
    static inline const QString refusedNotice = QStringLiteral("Sua sessão expirou. Por favor, faça login novamente.");
    static inline const QString unavailableNotice = QStringLiteral("Sem conexão com o chat.");
    static inline const QString offlineStatus = QStringLiteral("sem conexão");
    static inline const QString expiredStatus = QStringLiteral("sessão expirada");

    // `outbox` keeps one's own messages beyond this chat (the application's,
    // for the run); null: one of its own.
    explicit ChatController(UserProfileProvider *profiles, ChatOutbox *outbox = nullptr, QObject *parent = nullptr);
    ~ChatController() override;

    // The typing idle time (2 s); tests shorten it.
    void setTypingIdleMs(int ms) { m_typingIdle.setInterval(ms); }
    // The reconnection delays of the channel (1 s doubled up to 5 s, with
    // jitter); tests shorten them. Taken by the next connection attempt.
    void setReconnectionDelays(int firstMs, int maxMs);

    // Loads the contact list (then selects initialContactId when the list
    // holds it) and opens the connection. Once.
    void start(std::optional<int> initialContactId = std::nullopt);
    // Another contact to open (a tapped chat notification): selected as soon
    // as the list is loaded. The same id again changes nothing.
    void setInitialContactId(std::optional<int> contactId);
    std::optional<int> initialContactId() const { return m_initialContactId; }

    // ---- state
    ContactsState contactsState() const { return m_contacts.state(); }
    // The text form of the failed contact list's error.
    const QString &contactsError() const { return m_contacts.error(); }
    const QList<ChatContact> &contacts() const { return m_contacts.value(); }
    // The contacts that pass the search, in list order.
    QList<ChatContact> shownContacts() const;
    int shownCount() const { return int(m_shown.size()); }
    const ChatContact &shownContact(int row) const { return contacts().at(m_shown.at(row)); }

    // The selected contact as the list now holds it (its status follows the
    // presence events).
    std::optional<ChatContact> selectedContact() const;
    // The selected contact's conversation (empty without one).
    const QList<ChatMessage> &conversation() const;
    const QList<ChatMessage> &conversationWith(Key key) const;
    bool isTyping(int id) const { return m_typing.value(id, false); }
    bool isUploading() const { return m_uploading; }
    std::optional<int> ownUserId() const { return m_ownId; }
    bool isOwn(const ChatMessage &message) const { return m_ownId && message.senderId == *m_ownId; }
    // The name over a group message: the first contact with that id, or
    // "Desconhecido".
    QString senderName(int senderId) const;
    // The connection, or null when no token was stored.
    SocketIoClient *socket() const { return m_socket; }
    bool isConnected() const;
    Channel channel() const { return m_channel; }
    // What the tab says while the channel is not connected (empty while it
    // connects for the first time or is connected).
    QString channelNotice() const;
    // The contact's presence as it may be shown: its status while the
    // channel is connected, "Offline" otherwise.
    QString presenceOf(const ChatContact &contact) const;
    // In place of a contact's presence while the channel is not connected:
    // "sem conexão", or "sessão expirada" after a refusal.
    QString unreachableStatus() const;
    // The error of the selected conversation's history when its last load
    // failed; empty otherwise.
    QString historyError() const { return m_historyError; }

    // ---- operations
    // The search: contacts whose lower-case name contains the lower-case
    // text (not trimmed; accents count). Empty: every contact.
    void filterContacts(const QString &text);
    void selectContact(const ChatContact &contact);
    // Sends a text, or a picture or file already uploaded (text = its
    // address). Blank text or no selected contact: nothing.
    void sendMessage(const QString &text, const QString &type = ChatMessage::typeText,
                     const std::optional<QString> &fileName = std::nullopt);
    // Sends again one's own message at `row` of the selected conversation
    // that was not sent. Without a connection it stays so, and the feedback
    // says why: no connection, or the session expired.
    void resendMessage(int row);
    // Every change of the message field, text or cursor.
    void handleTyping();
    // Uploads a picked file and sends it: "image" for png, jpg, jpeg and gif,
    // "file" for anything else.
    void uploadAndSend(const PickedFile &file);

    // The message type a picked file is sent as.
    static QString messageTypeFor(const PickedFile &file);

Q_SIGNALS:
    void contactsChanged();         // the list, its state, the search or a status
    void selectionChanged();        // another contact selected
    void conversationReset();       // the selected conversation replaced
    void messageAppended();         // one message added at the end of the selected conversation
    void readReceiptsChanged();     // read flags of the selected conversation
    void deliveryChanged();         // how far own messages of the selected conversation got
    void historyChanged();          // historyError()
    void channelChanged();          // channel(), and with it every presence
    void typingChanged();
    void uploadingChanged();
    void messageFieldCleared();     // a text message went out: the field empties
    void feedback(const Feedback &feedback);

private:
    static qint64 hashKey(Key key) { return key.hash(); }
    QCoro::Task<> loadContacts();
    QCoro::Task<> loadHistory(ChatContact contact);
    QCoro::Task<> refreshContacts();
    QCoro::Task<> openConnection();
    void setChannel(Channel channel);
    void scheduleRetry();
    void dropSocket();
    // Writes one's own message (already in the conversation under `key`) to
    // the channel, or marks it NotSent when there is none.
    void deliver(Key key, const ChatContact &recipient, const ChatMessage &message);
    void setDelivery(Key key, qint64 localId, ChatMessage::Delivery delivery);
    QCoro::Task<> upload(PickedFile file);
    void selectInitialContact();
    void registerEvents();
    void emitIfConnected(const QString &event, const Json &payload);
    void onTypingIdle();
    void updateContactStatus(int userId, const QString &status);
    void receiveMessage(const Json &payload);
    void messagesRead(int readerId);
    void appendTo(Key key, const ChatMessage &message);
    bool isSelected(Key key) const { return m_selected && keyOf(*m_selected) == key; }
    void refilter();

    QPointer<UserProfileProvider> m_profiles;
    std::optional<int> m_ownId;
    bool m_started = false;
    std::optional<int> m_initialContactId;

    // A failed load leaves the list as it was.
    Loadable<QList<ChatContact>> m_contacts{Load::State::Loading, Load::OnFailure::Keep};
    QList<int> m_shown;     // indices into contacts()
    QString m_filter;

    std::optional<ChatContact> m_selected;
    QHash<qint64, QList<ChatMessage>> m_conversations;
    QHash<qint64, int> m_historyLoads;      // latest history load per conversation
    QString m_historyError;
    std::unique_ptr<ChatOutbox> m_ownOutbox;   // when none was given
    ChatOutbox *m_outbox;
    ChatSendQueue m_sendQueue;
    QHash<int, bool> m_typing;
    QTimer m_typingIdle;
    bool m_uploading = false;

    SocketIoClient *m_socket = nullptr;
    QString m_socketToken;    // the token m_socket offers
    QString m_refusedToken;   // the last token the server refused
    Channel m_channel = Channel::Connecting;
    bool m_everConnected = false;
    int m_retries = 0;
    QTimer m_retry;
    int m_reconnectionDelayMs = 1000;
    int m_reconnectionDelayMaxMs = 5000;
};
