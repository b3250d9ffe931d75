/*
 * Runs one user's chat: the contact list, the conversations and the live socket. start() loads the
 * contacts and opens the connection; selectContact() shows a conversation and loads its history. A
 * message being sent goes into m_outbox, then m_conversations, then m_sendQueue, whose settled
 * signal returns through setDelivery(). Conversations are filed under a Key of group flag and id,
 * since a person and a group may share an id. m_channel holds the state of the connection, and
 * m_retry opens a new one when the client has stopped trying.
 */
#include "controllers/chat/chat_controller.h"

#include "controllers/load.h"
#include "controllers/write.h"
#include "models/json_read.h"
#include "providers/user_profile_provider.h"
#include "services/shell/auth_service.h"
#include "services/chat/chat_service.h"
#include "services/socket_io_client.h"
#include "utils/api_constants.h"

#include <QDebug>
#include <QRandomGenerator>

#include <limits>
#include <utility>

namespace {

// Callers get a reference, so the empty list has to be static to outlive the call.
const QList<ChatMessage> &noMessages()
{
    static const QList<ChatMessage> none;
    return none;
}

// The one object an event carries, or null when it carries anything else.
const Json *payloadOf(const Json &args)
{
    // The result points into args and is valid just as long as args is. Arguments after the first
    // are ignored.
    if (!args.is_array() || args.empty() || !args.at(0).is_object())
        return nullptr;
    return &args.at(0);
}

// The number is read as 64 bits and then checked, so 3000000000 gives no value instead of a
// wrapped int. A fraction or a number in quotes gives none either.
std::optional<int> intKey(const Json &payload, const char *key)
{
    const auto it = payload.find(key);
    if (it == payload.end() || !it->is_number_integer())
        return std::nullopt;
    const auto value = it->get<qint64>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

} // namespace

// A given outbox is borrowed and must outlive the controller; without one the controller owns its
// own. m_outbox reads m_ownOutbox, so m_ownOutbox has to be initialised first.
ChatController::ChatController(UserProfileProvider *profiles, ChatOutbox *outbox, QObject *parent)
    : QObject(parent), m_profiles(profiles), m_ownOutbox(outbox ? nullptr : std::make_unique<ChatOutbox>()),
      m_outbox(outbox ? outbox : m_ownOutbox.get())
{
    m_typingIdle.setSingleShot(true);
    m_typingIdle.setInterval(2000);
    connect(&m_typingIdle, &QTimer::timeout, this, &ChatController::onTypingIdle);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] { openConnection(); });
    // The queue reports a message by its conversation and local id, which lets the result find its
    // row even when another conversation is open by then.
    connect(&m_sendQueue, &ChatSendQueue::settled, this, [this](Key key, qint64 localId, bool sent) {
        setDelivery(key, localId, sent ? ChatMessage::Delivery::Sent : ChatMessage::Delivery::NotSent);
    });
}

ChatController::~ChatController()
{
    if (m_socket)
        m_socket->dispose();
}

void ChatController::setReconnectionDelays(int firstMs, int maxMs)
{
    // The delays count from the next retry or the next client; they are not passed on to a client
    // that already exists.
    m_reconnectionDelayMs = firstMs;
    m_reconnectionDelayMaxMs = maxMs;
}

void ChatController::start(std::optional<int> initialContactId)
{
    if (m_started)
        return;
    m_started = true;
    m_initialContactId = initialContactId;
    // The id may still be unknown here. openConnection() reads it again, and until it is known
    // neither a history is loaded nor a message sent.
    if (m_profiles && m_profiles->userProfile())
        m_ownId = m_profiles->userProfile()->id;
    // What this user wrote and did not get through before is offered again;
    // another user's is gone.
    if (m_ownId)
        m_outbox->signIn(*m_ownId);
    loadContacts();
    openConnection();
}

void ChatController::setInitialContactId(std::optional<int> contactId)
{
    if (contactId == m_initialContactId)
        return;
    m_initialContactId = contactId;
    // Before the contacts are loaded the id is just kept, and loadContacts() makes the selection
    // when the list arrives.
    if (contactId && m_contacts.isLoaded())
        selectInitialContact();
}

// ------------------------------------------------------------------ contacts

QCoro::Task<> ChatController::loadContacts()
{
    m_contacts.begin();
    Q_EMIT contactsChanged();
    auto loading = m_contacts.load(this, ChatService::fetchContacts(m_ownId));
    if (!co_await std::move(loading))
        co_return;
    if (m_contacts.isLoaded()) {
        // The loaded list is shown whole, whatever the search field holds.
        m_shown.clear();
        // m_shown holds positions in contacts(), not copies, so it has to be rebuilt whenever the
        // list is replaced.
        for (int i = 0; i < contacts().size(); ++i)
            m_shown.append(i);
    }
    Q_EMIT contactsChanged();
    if (m_contacts.isLoaded() && m_initialContactId)
        selectInitialContact();
}

// Needs m_initialContactId to be set, as it is dereferenced without a check. An id that no contact
// has leaves the selection as it was.
void ChatController::selectInitialContact()
{
    // A chat notification names its sender, a person: a person with the id
    // comes before a group sharing it.
    const ChatContact *match = nullptr;
    // With group 7 listed before person 7, the group is matched first and then replaced by the
    // person, which ends the search. With groups alone, the first one stays.
    for (const ChatContact &contact : contacts()) {
        if (contact.id != *m_initialContactId)
            continue;
        if (!contact.isGroup()) {
            match = &contact;
            break;
        }
        if (!match)
            match = &contact;
    }
    if (match)
        selectContact(*match);
}

QList<ChatContact> ChatController::shownContacts() const
{
    QList<ChatContact> shown;
    shown.reserve(m_shown.size());
    for (int index : m_shown)
        shown.append(contacts().at(index));
    return shown;
}

void ChatController::filterContacts(const QString &text)
{
    m_filter = text;
    refilter();
    Q_EMIT contactsChanged();
}

void ChatController::refilter()
{
    // Both sides are put in lower case, so "ana" finds "Mariana" and "ANA". An empty filter shows
    // all contacts.
    const QString needle = m_filter.toLower();
    m_shown.clear();
    for (int i = 0; i < contacts().size(); ++i)
        if (needle.isEmpty() || contacts().at(i).name.toLower().contains(needle))
            m_shown.append(i);
}

void ChatController::updateContactStatus(int userId, const QString &status)
{
    for (ChatContact &contact : m_contacts.value()) {
        if (contact.id != userId)
            continue;
        contact.status = status;
        Q_EMIT contactsChanged();
        return;
    }
}

QString ChatController::senderName(int senderId) const
{
    for (const ChatContact &contact : contacts())
        if (contact.id == senderId)
            return contact.name;
    return QStringLiteral("Desconhecido");
}

// ------------------------------------------------------------- conversation

std::optional<ChatContact> ChatController::selectedContact() const
{
    if (!m_selected)
        return std::nullopt;
    // The entry in the list is preferred because its status is kept up to date. The copy made at
    // selection serves when a refresh no longer holds the contact.
    for (const ChatContact &contact : contacts())
        if (keyOf(contact) == keyOf(*m_selected))
            return contact;
    return m_selected;
}

const QList<ChatMessage> &ChatController::conversation() const
{
    return m_selected ? conversationWith(keyOf(*m_selected)) : noMessages();
}

const QList<ChatMessage> &ChatController::conversationWith(Key key) const
{
    // The lookup must not create an entry for an unknown conversation. The result refers into
    // m_conversations, so it should not be held across a change to it.
    const auto it = m_conversations.constFind(hashKey(key));
    return it == m_conversations.constEnd() ? noMessages() : *it;
}

// The selection and its content are in place before the signals, so a slot that calls
// conversation() already sees the new one. Selecting the same contact again starts over and
// reloads its history.
void ChatController::selectContact(const ChatContact &contact)
{
    const Key key = keyOf(contact);
    m_selected = contact;
    // What was held goes, but one's own messages not sent yet stay.
    m_conversations.insert(hashKey(key), m_outbox->unsent(key));
    m_historyError.clear();
    Q_EMIT selectionChanged();
    Q_EMIT conversationReset();
    Q_EMIT historyChanged();
    // Read marks are sent for a person, not for a group. Without a connection the event is
    // dropped, and it is not repeated on reconnecting.
    if (!contact.isGroup()) {
        emitIfConnected(QStringLiteral("mark_messages_as_read"),
                        Json{{"sender_id", contact.id},
                             {"recipient_id", m_ownId ? Json(*m_ownId) : Json(nullptr)}});
    }
    loadHistory(contact);
}

// The contact is a copy because callers pass references such as *m_selected, which may change
// while the request runs.
QCoro::Task<> ChatController::loadHistory(ChatContact contact)
{
    if (!m_ownId)
        co_return;
    const qint64 key = hashKey(keyOf(contact));
    // Loads are counted per conversation. Opening A, then B, then A again drops the first answer
    // for A, as it holds 1 against 2, while B's answer is still stored under B.
    const int generation = ++m_historyLoads[key];
    auto loading = Load::run(this, ChatService::fetchChatHistory(*m_ownId, contact.id, contact.type));
    const auto outcome = co_await std::move(loading);
    if (!outcome || m_historyLoads.value(key) != generation)
        co_return;
    // The selection is looked at after the wait. A history for a conversation no longer open is
    // stored without signals.
    const bool selected = isSelected(keyOf(contact));
    if (outcome->failed()) {
        // The conversation keeps what it holds, and says why nothing came.
        if (selected) {
            m_historyError = outcome->error;
            Q_EMIT historyChanged();
        }
        co_return;
    }
    // One's own messages that the history does not hold stay after it; those
    // it holds are shown once, by the history.
    const QList<ChatMessage> &history = *outcome->value;
    // This replaces the whole conversation, so what the history lacks has to come from the outbox
    // or it disappears from view.
    m_conversations.insert(key, history + m_outbox->reconcile(keyOf(contact), history));
    if (selected) {
        Q_EMIT conversationReset();
        if (!m_historyError.isEmpty()) {
            m_historyError.clear();
            Q_EMIT historyChanged();
        }
    }
}

QCoro::Task<> ChatController::refreshContacts()
{
    if (!m_contacts.isLoaded())
        co_return;
    // Not the holder's load: a failure here leaves the list and its state
    // as they are.
    auto loading = Load::run(this, ChatService::fetchContacts(m_ownId));
    const auto outcome = co_await std::move(loading);
    if (!outcome || outcome->failed() || !m_contacts.isLoaded())
        co_return;
    // The new list may differ in order or length, so the positions in m_shown are worked out again
    // before anyone is told.
    m_contacts.set(*outcome->value);
    refilter();
    Q_EMIT contactsChanged();
}

void ChatController::appendTo(Key key, const ChatMessage &message)
{
    // Creates the conversation if it is not held yet. Messages for a contact not open are
    // collected here until selectContact() replaces them.
    m_conversations[hashKey(key)].append(message);
    if (isSelected(key))
        Q_EMIT messageAppended();
}

// Serves typed text and uploaded files alike. Blank text, or no selected contact, sends nothing
// and says nothing.
void ChatController::sendMessage(const QString &text, const QString &type, const std::optional<QString> &fileName)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || !m_selected)
        return;
    if (!m_ownId) {   // a message needs its sender
        Q_EMIT feedback({notConnectedText, Feedback::Error});
        return;
    }
    const ChatContact contact = *m_selected;
    // The timer is stopped because stop_typing goes out right below; otherwise onTypingIdle()
    // would send it a second time.
    if (m_typingIdle.isActive())
        m_typingIdle.stop();
    emitIfConnected(QStringLiteral("stop_typing"), Json{{"recipient_id", contact.id}});

    const Key key = keyOf(contact);
    // The outbox comes first because it makes the message that the other steps share. The row must
    // exist before deliver(), which without a connection calls setDelivery() at once and looks for
    // it there.
    const ChatMessage message = m_outbox->add(key, *m_ownId, trimmed, type, fileName);
    appendTo(key, message);
    deliver(key, contact, message);
    // Sending a file leaves the message field alone, so a text being typed during an upload is
    // kept.
    if (type == ChatMessage::typeText)
        Q_EMIT messageFieldCleared();
}

void ChatController::resendMessage(int row)
{
    if (!m_selected || row < 0 || row >= conversation().size())
        return;
    // A copy, because the row it comes from is changed by setDelivery() before the message is
    // delivered.
    const ChatMessage message = conversation().at(row);
    if (!isOwn(message) || message.delivery != ChatMessage::Delivery::NotSent)
        return;
    // Checked before the row turns to Sending, so a resend without a connection gives a message
    // and leaves the row as NotSent.
    if (!isConnected()) {
        Q_EMIT feedback({m_channel == Channel::Refused ? expiredText : notConnectedText, Feedback::Error});
        return;
    }
    const Key key = keyOf(*m_selected);
    setDelivery(key, message.localId, ChatMessage::Delivery::Sending);
    deliver(key, *m_selected, message);
}

void ChatController::deliver(Key key, const ChatContact &recipient, const ChatMessage &message)
{
    // Without a connection the message is marked NotSent at once and is not queued;
    // resendMessage() is the way to try again.
    if (isConnected())
        m_sendQueue.write(m_socket, key, recipient, message);
    else
        setDelivery(key, message.localId, ChatMessage::Delivery::NotSent);
}

void ChatController::setDelivery(Key key, qint64 localId, ChatMessage::Delivery delivery)
{
    // The outbox is told first and in each case, so it has the right state even when the
    // conversation is not held or has been replaced.
    m_outbox->setDelivery(localId, delivery);
    auto it = m_conversations.find(hashKey(key));
    if (it == m_conversations.end())
        return;
    for (ChatMessage &message : *it) {
        // A row that already has this state is passed over, so a repeated result emits nothing.
        if (message.localId != localId || message.delivery == delivery)
            continue;
        message.delivery = delivery;
        if (isSelected(key))
            Q_EMIT deliveryChanged();
        return;
    }
}

void ChatController::handleTyping()
{
    if (!m_selected)
        return;
    // A running timer means start_typing has already gone out. Calls at 0, 1 and 2.5 seconds send
    // it once, at 0, and stop_typing follows at 4.5, two seconds after the last call.
    if (m_typingIdle.isActive())
        m_typingIdle.stop();
    else
        emitIfConnected(QStringLiteral("start_typing"), Json{{"recipient_id", m_selected->id}});
    m_typingIdle.start();
}

void ChatController::onTypingIdle()
{
    if (m_selected)
        emitIfConnected(QStringLiteral("stop_typing"), Json{{"recipient_id", m_selected->id}});
}

// ------------------------------------------------------------------- upload

QString ChatController::messageTypeFor(const PickedFile &file)
{
    static const QStringList pictures{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                      QStringLiteral("gif")};
    // The extension is compared in lower case, so "PNG" counts as a picture. An extension outside
    // the list, or none, makes it a plain file.
    return pictures.contains(file.extension.toLower()) ? ChatMessage::typeImage : ChatMessage::typeFile;
}

void ChatController::uploadAndSend(const PickedFile &file)
{
    // One upload runs at a time; a second file picked meanwhile is ignored, not queued.
    if (!m_selected || m_uploading)
        return;
    upload(file);
}

QCoro::Task<> ChatController::upload(PickedFile file)
{
    m_uploading = true;
    Q_EMIT uploadingChanged();
    auto uploading = Load::write(this, ChatService::uploadFile(file), {.failure = QStringLiteral("Erro no upload: ")},
                                 [this] {
                                     m_uploading = false;
                                     Q_EMIT uploadingChanged();
                                 });
    // The file travels as an ordinary message whose text is the uploaded URL, with the original
    // name beside it. A failed upload sends no message.
    if (const auto uploaded = co_await std::move(uploading))
        sendMessage(uploaded.value->url, messageTypeFor(file), uploaded.value->originalName);
}

// --------------------------------------------------------------- connection

bool ChatController::isConnected() const { return m_socket && m_socket->isConnected(); }

QString ChatController::channelNotice() const
{
    switch (m_channel) {
    case Channel::Lost:
        return lostNotice;
    case Channel::Refused:
        return refusedNotice;
    case Channel::Unavailable:
        return unavailableNotice;
    // Neither state needs a notice, so the result is empty.
    case Channel::Connecting:
    case Channel::Connected:
        break;
    }
    return {};
}

QString ChatController::presenceOf(const ChatContact &contact) const
{
    // A stored status is trusted just while the channel is up, since no updates arrive otherwise.
    // Until then each contact shows the status of a newly made ChatContact.
    return m_channel == Channel::Connected ? contact.status : ChatContact().status;
}

QString ChatController::unreachableStatus() const
{
    return m_channel == Channel::Refused ? expiredStatus : offlineStatus;
}

void ChatController::setChannel(Channel channel)
{
    // Repeated reports of the same state, such as one failed attempt after another, emit nothing.
    if (channel == m_channel)
        return;
    m_channel = channel;
    if (channel != Channel::Connected && !m_typing.isEmpty()) {
        // Nobody is known to be typing any more.
        m_typing.clear();
        Q_EMIT typingChanged();
    }
    Q_EMIT channelChanged();
    // The contacts themselves are unchanged, but presenceOf() depends on the channel, so their
    // shown status has to be read again.
    Q_EMIT contactsChanged();
}

void ChatController::emitIfConnected(const QString &event, const Json &payload)
{
    // An event without a connection is lost, not kept for later. That suits typing and read marks;
    // messages go through deliver() instead.
    if (isConnected())
        m_socket->emitEvent(event, payload);
}

void ChatController::dropSocket()
{
    if (!m_socket)
        return;
    // A disposed client reports nothing more: what it still had on the way
    // is not sent.
    m_sendQueue.settleAll(false);
    m_socket->dispose();
    m_socket->deleteLater();
    // From here isConnected() is false, and deliver() marks messages as NotSent until a new client
    // connects.
    m_socket = nullptr;
}

void ChatController::scheduleRetry()
{
    SocketIoOptions delays;
    delays.reconnectionDelayMs = m_reconnectionDelayMs;
    delays.reconnectionDelayMaxMs = m_reconnectionDelayMaxMs;
    // The wait is worked out from the number of earlier retries, the two delays and a random
    // number from 0 up to, but not including, 1.
    const int delay = SocketIoClient::reconnectDelayMs(m_retries, delays, QRandomGenerator::global()->generateDouble());
    if (m_retries < 62)
        ++m_retries;
    // The timer is single-shot, and starting it again replaces a retry that was already waiting,
    // so at most one is pending.
    m_retry.start(delay);
}

QCoro::Task<> ChatController::openConnection()
{
    // The old client goes before the token is read, so during that wait there is no socket and
    // sending counts as not connected.
    dropSocket();
    if (m_profiles && m_profiles->userProfile())
        m_ownId = m_profiles->userProfile()->id;
    // The stored token is read again for every connection: a new sign-in's
    // token is the one that counts.
    auto reading = Load::run(this, AuthService::getToken());
    const auto outcome = co_await std::move(reading);
    if (!outcome)
        co_return;
    // A failed read is treated like a missing token.
    const std::optional<QString> token = outcome->failed() ? std::nullopt : *outcome->value;
    if (!token || token->isEmpty()) {
        qDebug().noquote() << "Chat: Token não encontrado, conexão WebSocket não iniciada.";
        setChannel(Channel::Unavailable);
        co_return;
    }
    if (*token == m_refusedToken) {
        // The server has said no to this token: offering it again would only
        // be refused again. The store is looked at again later, for the token
        // of a new sign-in.
        scheduleRetry();
        co_return;
    }
    SocketIoOptions options;
    options.transports = {QStringLiteral("websocket")};
    options.autoConnect = true;
    options.auth = Json{{"token", token->toStdString()}};
    options.reconnectionDelayMs = m_reconnectionDelayMs;
    options.reconnectionDelayMaxMs = m_reconnectionDelayMaxMs;
    m_socket = new SocketIoClient(ApiConstants::baseUrl(), options, this);
    // Remembered with the client, so that a refusal is tied to the token actually offered and not
    // to one stored since.
    m_socketToken = *token;
    // No wait lies between creating the client and this call, so the handlers are attached before
    // control returns to the event loop.
    registerEvents();
}

void ChatController::registerEvents()
{
    // The handlers below ask this client whether it is still active. m_socket may be null or
    // another client by then.
    SocketIoClient *socket = m_socket;
    connect(socket, &SocketIoClient::connected, this, [this] {
        qDebug().noquote() << "Chat: Conexão inicial estabelecida com o servidor. Aguardando autenticação...";
        // The next loss of connection starts again from the shortest step of the retry delay.
        m_retries = 0;
        setChannel(Channel::Connected);
        // Messages and presence may have changed while the connection was
        // down: the open conversation and the contacts are read again.
        if (std::exchange(m_everConnected, true)) {
            // Reached from the second connection on. For the first, start() has already asked for
            // the contacts, and selecting a contact loads its history.
            if (m_selected)
                loadHistory(*m_selected);
            refreshContacts();
        }
    });
    connect(socket, &SocketIoClient::disconnected, this, [this, socket] {
        qDebug().noquote() << "Chat: Desconectado do WebSocket.";
        setChannel(Channel::Lost);
        // The server ended the session: the client stops there, the chat
        // tries again.
        if (!socket->isActive())
            scheduleRetry();
    });
    connect(socket, &SocketIoClient::connectError, this, [this, socket] {
        // After a refusal the state stays Refused through such failures, so its notice is not
        // replaced by the one for a lost connection.
        if (socket->isActive()) {
            // A failed attempt: the client tries again by itself.
            if (m_channel != Channel::Refused)
                setChannel(Channel::Lost);
            return;
        }
        // Refused: the token is no longer taken, and is not offered again.
        m_refusedToken = m_socketToken;
        setChannel(Channel::Refused);
        // The retry goes through openConnection(), which reads the store again and connects when
        // it finds a token other than the refused one.
        scheduleRetry();
    });
    // A server heartbeat after everything sent has left the client: the
    // live channel has taken it, whether or not the server acknowledges.
    connect(socket, &SocketIoClient::heartbeat, this, [this](bool flushed) {
        if (flushed)
            m_sendQueue.settleAll(true);
    });

    // These handlers are plain functions without a context object, unlike the connections above,
    // so each one that uses the controller checks that it still exists.
    QPointer<ChatController> self(this);
    // This event is just logged; the channel state follows the client's own connected signal.
    m_socket->on(QStringLiteral("connected"), [](const Json &args) {
        const Json payload = args.is_array() && !args.empty() ? args.at(0) : Json();
        qDebug().noquote() << "Chat: Conexão AUTENTICADA com sucesso! Resposta do servidor: "
                                  + QString::fromStdString(payload.dump());
    });
    m_socket->on(QStringLiteral("user_status_update"), [self](const Json &args) {
        const Json *payload = payloadOf(args);
        if (!self || !payload)
            return;
        const auto userId = intKey(*payload, "user_id");
        const auto status = payload->find("status");
        // An event lacking a usable id or a text status is ignored as a whole.
        if (!userId || status == payload->end() || !status->is_string())
            return;
        self->updateContactStatus(*userId, QString::fromStdString(status->get<std::string>()));
    });
    m_socket->on(QStringLiteral("receive_message"), [self](const Json &args) {
        const Json *payload = payloadOf(args);
        if (self && payload)
            self->receiveMessage(*payload);
    });
    // Builds the handler for both typing events, which differ in the flag alone. A stop stores
    // false for the sender and keeps the entry, until setChannel() clears the map.
    const auto typing = [self](bool flag) {
        return [self, flag](const Json &args) {
            const Json *payload = payloadOf(args);
            if (!self || !payload)
                return;
            if (const auto sender = intKey(*payload, "sender_id")) {
                self->m_typing.insert(*sender, flag);
                Q_EMIT self->typingChanged();
            }
        };
    };
    m_socket->on(QStringLiteral("user_typing"), typing(true));
    m_socket->on(QStringLiteral("user_stopped_typing"), typing(false));
    m_socket->on(QStringLiteral("messages_read"), [self](const Json &args) {
        const Json *payload = payloadOf(args);
        if (!self || !payload)
            return;
        if (const auto reader = intKey(*payload, "reader_id"))
            self->messagesRead(*reader);
    });
}

// Reads the event, decides which conversation it belongs to, passes the server's time to the
// outbox, and appends the message unless it is the echo of one already shown.
void ChatController::receiveMessage(const Json &payload)
{
    const auto recipientId = intKey(payload, "recipient_id");
    ChatMessage message;
    // Noted before a missing time is filled in below, because the outbox must learn the server's
    // time and not this machine's clock.
    const bool stamped = JsonRead::present(payload, "timestamp");
    try {
        if (!recipientId)
            return;
        // A copy, since the payload is read-only and may need a timestamp added before fromJson()
        // sees it.
        Json complete = payload;
        // A message without a time takes the time it arrived.
        if (!stamped)
            complete["timestamp"] = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toStdString();
        message = ChatMessage::fromJson(complete);
    } catch (const std::exception &) {
        return;   // an ill-typed event changes nothing
    }
    // A group message is filed under the group. The event may say what the
    // recipient is; without that, a group in the list with the recipient's
    // id decides, which cannot tell a message to oneself from one to a group
    // sharing one's id.
    bool mayBeGroup = true;
    // If the event names a type other than "group", the list is not consulted: a message to person
    // 7 is not filed under a group 7.
    const auto named = payload.find("recipient_type");
    if (named != payload.end() && named->is_string())
        mayBeGroup = named->get<std::string>() == "group";
    bool toGroup = false;
    for (const ChatContact &contact : contacts())
        if (mayBeGroup && contact.isGroup() && contact.id == *recipientId)
            toGroup = true;
    // A message from person 4 to group 9 goes under group 9; one from person 4 to this user goes
    // under person 4.
    const Key key = toGroup ? Key{true, *recipientId} : Key{false, message.senderId};
    // The server's time of the conversation's newest entry (one's own message
    // to a person, from another instance, is of the conversation with that
    // person).
    if (stamped)
        m_outbox->sawServerTime(toGroup || !isOwn(message) ? key : Key{false, *recipientId}, message.timestamp);

    // Our own message coming back from a group: already shown, and now sent.
    if (isOwn(message) && m_sendQueue.takeEcho(key, message))
        return;
    // One's own message that matches nothing waiting in the queue also ends up here and is shown
    // as new.
    appendTo(key, message);
}

// Acts just when the reader is the person whose conversation is open; a receipt for another
// conversation, or for a group, is passed over.
void ChatController::messagesRead(int readerId)
{
    if (!m_selected || m_selected->isGroup() || m_selected->id != readerId || !m_ownId)
        return;
    auto it = m_conversations.find(hashKey(Key{false, readerId}));
    if (it == m_conversations.end())
        return;
    // The signal is sent once after the whole pass, and not at all if each own message was already
    // read.
    bool changed = false;
    for (ChatMessage &message : *it) {
        if (message.senderId == *m_ownId && !message.isRead) {
            message.isRead = true;
            changed = true;
        }
    }
    if (changed)
        Q_EMIT readReceiptsChanged();
}
