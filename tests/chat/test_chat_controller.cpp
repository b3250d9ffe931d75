// The chat's state without widgets: the contact list and its search, the
// selection and its history, the initial contact, sending without a
// connection, the upload; then two users on the development backend, one
// through the controller and one through a bare real-time client: direct and
// group messages, echoes, read receipts and typing; when a message counts as
// sent, a channel that went down (and the history that holds what was sent
// meanwhile), a transport that closes, a session the server refuses, and
// unsent messages across a new sign-in.

#include "support/devserver_process.h"
#include "support/network_watch.h"
#include "support/signed_in.h"
#include "support/tcp_relay.h"

#include "controllers/chat/chat_controller.h"
#include "controllers/chat/chat_outbox.h"
#include "platform/credential_store.h"
#include "platform/platform_services.h"
#include "providers/user_profile_provider.h"
#include "services/shell/auth_service.h"
#include "services/socket_io_client.h"
#include "utils/api_constants.h"
#include "widgets/common/file_picker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>

namespace {

const QString kContacts = QStringLiteral("/api/chat/contacts");

const QByteArray kContactList = R"([
    {"id": 1, "name": "Alfa Beta", "type": "user", "status": "Online"},
    {"id": 2, "name": "Gamalfa", "type": "user"},
    {"id": 3, "name": "Equipe Norte", "type": "group", "avatar_url": null},
    {"id": 3, "name": "Médico Silva", "type": "user", "status": "Offline"}
])";

QByteArray history(const char *text)
{
    return QByteArray(R"([{"sender_id": 1, "recipient_id": 7, "text": ")") + text
           + R"(", "timestamp": "2026-03-10T14:05:00Z"}])";
}

// The stored values, counting how often they were read.
class ReadCountingStore : public MemoryCredentialStore {
public:
    int reads = 0;
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        ++reads;
        return MemoryCredentialStore::read(std::move(key));
    }
};

// Signed in as user 7, without a stored token: no real-time connection.
struct Fixture : SignedInProfile {
    NetworkWatch network;
    std::unique_ptr<ChatController> chat;
    QList<Feedback> messages;
    int cleared = 0;

    bool start(std::optional<int> initial = std::nullopt, const QByteArray &contacts = kContactList,
               int status = 200)
    {
        if (!SignedInProfile::start())
            return false;
        backend.on("GET", kContacts, FakeReply::json(status, contacts));
        backend.on("GET", QStringLiteral("/api/chat/history/7/1"), FakeReply::json(200, history("Oi")));
        backend.on("GET", QStringLiteral("/api/chat/history/7/3"), FakeReply::json(200, history("Grupo")));
        chat = std::make_unique<ChatController>(&profiles);
        QObject::connect(chat.get(), &ChatController::feedback, [this](const Feedback &f) { messages << f; });
        QObject::connect(chat.get(), &ChatController::messageFieldCleared, [this] { ++cleared; });
        chat->start(initial);
        return true;
    }
    QStringList shownNames() const
    {
        QStringList names;
        for (const ChatContact &c : chat->shownContacts())
            names << c.name;
        return names;
    }
    const ChatContact &contact(const QString &name) const
    {
        for (const ChatContact &c : chat->contacts())
            if (c.name == name)
                return c;
        qFatal("no such contact");
    }
};

} // namespace

class ChatControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void contactsLoadAndSearch_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("empty: everyone") << "" << QStringList{u"Alfa Beta"_qs, u"Gamalfa"_qs, u"Equipe Norte"_qs,
                                                               u"Médico Silva"_qs};
        QTest::newRow("inside a name, any case") << "ALF" << QStringList{u"Alfa Beta"_qs, u"Gamalfa"_qs};
        QTest::newRow("not trimmed") << "alf " << QStringList();
        QTest::newRow("accents count") << "medico" << QStringList();
        QTest::newRow("with its accent") << "méd" << QStringList{u"Médico Silva"_qs};
    }
    void contactsLoadAndSearch()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        Fixture f;
        QVERIFY(f.start());
        QCOMPARE(f.chat->contactsState(), ChatController::ContactsState::Loading);
        QTRY_COMPARE(f.chat->contactsState(), ChatController::ContactsState::Loaded);
        QCOMPARE(f.backend.lastRequest().query.toString(), u"user_id=7"_qs);
        QCOMPARE(f.chat->contacts().at(1).status, u"Offline"_qs);
        f.chat->filterContacts(search);
        QCOMPARE(f.shownNames(), shown);
    }

    // The list that arrives is shown whole, whatever the field held.
    void theLoadedListReplacesTheSearch()
    {
        Fixture f;
        QVERIFY(f.start());
        f.chat->filterContacts(u"zzz"_qs);
        QTRY_COMPARE(f.chat->contactsState(), ChatController::ContactsState::Loaded);
        QCOMPARE(f.chat->shownCount(), 4);
    }

    void aFailedContactListStays()
    {
        Fixture f;
        QVERIFY(f.start(std::nullopt, "{}", 500));
        QTRY_COMPARE(f.chat->contactsState(), ChatController::ContactsState::Failed);
        QCOMPARE(f.chat->contactsError(),
                 u"Exception: Erro de conexão ao buscar contatos: Exception: Falha ao carregar contatos: 500"_qs);
        QVERIFY(f.messages.isEmpty());
    }

    // Selecting empties the conversation at once and loads its history; a
    // person and a group with one id keep conversations of their own; a
    // failed history keeps what is held and gives its error.
    void selectionAndHistory()
    {
        Fixture f;
        QVERIFY(f.start());
        QTRY_COMPARE(f.chat->contactsState(), ChatController::ContactsState::Loaded);
        f.chat->selectContact(f.contact(u"Alfa Beta"_qs));
        QTRY_COMPARE(f.chat->conversation().size(), 1);
        QCOMPARE(f.chat->conversation().at(0).text, u"Oi"_qs);
        f.chat->selectContact(f.contact(u"Alfa Beta"_qs));
        QVERIFY(f.chat->conversation().isEmpty());
        QTRY_COMPARE(f.chat->conversation().size(), 1);

        f.chat->selectContact(f.contact(u"Equipe Norte"_qs));
        QTRY_COMPARE(f.chat->conversation().size(), 1);
        QCOMPARE(f.backend.lastRequest().query.toString(), u"type=group"_qs);
        QCOMPARE(f.chat->conversationWith({true, 3}).at(0).text, u"Grupo"_qs);
        QVERIFY(f.chat->conversationWith({false, 3}).isEmpty());

        f.backend.on("GET", QStringLiteral("/api/chat/history/7/2"), FakeReply::json(401, "{}"));
        f.chat->selectContact(f.contact(u"Gamalfa"_qs));
        QTRY_VERIFY(f.network.idle());
        QVERIFY(f.chat->conversation().isEmpty());
        QCOMPARE(f.chat->historyError(),
                 u"Exception: Erro de conexão ao buscar histórico do chat: Exception: Falha ao carregar histórico do chat: 401"_qs);
        QVERIFY(f.messages.isEmpty());
        f.chat->selectContact(f.contact(u"Alfa Beta"_qs));
        QVERIFY(f.chat->historyError().isEmpty());
    }

    // A notification's contact is a person: chosen before a group with the
    // same id; the same id again selects nothing new.
    void initialContact()
    {
        Fixture f;
        QVERIFY(f.start(3));
        QTRY_VERIFY(f.chat->selectedContact().has_value());
        QCOMPARE(f.chat->selectedContact()->name, u"Médico Silva"_qs);
        QTRY_VERIFY(f.network.idle());

        f.chat->setInitialContactId(1);
        QCOMPARE(f.chat->selectedContact()->name, u"Alfa Beta"_qs);
        QTRY_VERIFY(f.network.idle());
        const int before = f.backend.requestCount("GET", u"/api/chat/history/7/1"_qs);
        f.chat->setInitialContactId(1);
        f.chat->setInitialContactId(99);   // not in the list
        QTRY_VERIFY(f.network.idle());
        QCOMPARE(f.backend.requestCount("GET", u"/api/chat/history/7/1"_qs), before);
        QCOMPARE(f.chat->selectedContact()->name, u"Alfa Beta"_qs);
    }

    // Without a connection (no token) a message is kept as not sent, its
    // text in the conversation, also across a reload of the history; sending
    // it again still cannot work and says why. Nobody is "Online" meanwhile.
    // Blank text or no contact does nothing at all.
    void sendingWithoutAConnection()
    {
        Fixture f;
        QVERIFY(f.start());
        QTRY_COMPARE(f.chat->contactsState(), ChatController::ContactsState::Loaded);
        QTRY_COMPARE(f.chat->channel(), ChatController::Channel::Unavailable);
        QCOMPARE(f.chat->channelNotice(), ChatController::unavailableNotice);
        QCOMPARE(f.chat->presenceOf(f.contact(u"Alfa Beta"_qs)), u"Offline"_qs);
        QCOMPARE(f.chat->unreachableStatus(), u"sem conexão"_qs);
        f.chat->sendMessage(u"Olá"_qs);   // nobody selected
        QVERIFY(f.messages.isEmpty());
        f.chat->selectContact(f.contact(u"Alfa Beta"_qs));
        QTRY_COMPARE(f.chat->conversation().size(), 1);
        f.chat->sendMessage(u"   "_qs);
        QCOMPARE(f.chat->conversation().size(), 1);
        f.chat->sendMessage(u" Olá "_qs);
        QCOMPARE(f.chat->conversation().size(), 2);
        QCOMPARE(f.chat->conversation().at(1).text, u"Olá"_qs);
        QCOMPARE(f.chat->conversation().at(1).delivery, ChatMessage::Delivery::NotSent);
        QCOMPARE(f.cleared, 1);
        QVERIFY(f.messages.isEmpty());

        f.chat->resendMessage(1);
        QCOMPARE(f.chat->conversation().at(1).delivery, ChatMessage::Delivery::NotSent);
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages.at(0).text, ChatController::notConnectedText);
        QCOMPARE(f.messages.at(0).kind, Feedback::Error);

        f.chat->selectContact(f.contact(u"Alfa Beta"_qs));
        QCOMPARE(f.chat->conversation().size(), 1);   // the unsent one, until the history comes
        QTRY_COMPARE(f.chat->conversation().size(), 2);
        QCOMPARE(f.chat->conversation().at(0).text, u"Oi"_qs);
        QCOMPARE(f.chat->conversation().at(1).text, u"Olá"_qs);
        QCOMPARE(f.chat->conversation().at(1).delivery, ChatMessage::Delivery::NotSent);
    }

    void uploadedFileTypes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("type");
        QTest::newRow("upper-case picture") << "/tmp/FOTO.PNG" << "image";
        QTest::newRow("jpeg") << "/tmp/a.JpEg" << "image";
        QTest::newRow("gif") << "/tmp/b.gif" << "image";
        QTest::newRow("pdf") << "/tmp/report.pdf" << "file";
        QTest::newRow("no extension") << "/tmp/LEIAME" << "file";
    }
    void uploadedFileTypes()
    {
        QFETCH(QString, path);
        QFETCH(QString, type);
        QCOMPARE(ChatController::messageTypeFor(PickedFile::fromPath(path)), type);
    }

    void aFailedUpload()
    {
        Fixture f;
        QVERIFY(f.start());
        QTRY_COMPARE(f.chat->contactsState(), ChatController::ContactsState::Loaded);
        f.chat->selectContact(f.contact(u"Alfa Beta"_qs));
        QTemporaryFile file(QDir::tempPath() + u"/XXXXXX.pdf"_qs);
        QVERIFY(file.open());
        file.write("%PDF-1.4");
        file.close();
        f.backend.on("POST", QStringLiteral("/api/chat/upload"), FakeReply::json(500, "{}"));
        f.chat->uploadAndSend(PickedFile::fromPath(file.fileName()));
        QVERIFY(f.chat->isUploading());
        QTRY_VERIFY(!f.chat->isUploading());
        QCOMPARE(f.messages.size(), 1);
        QVERIFY2(f.messages.at(0).text.startsWith(u"Erro no upload: Exception: Erro de conexão durante o upload: "_qs),
                 qPrintable(f.messages.at(0).text));
    }

    // Ana (7) through the controller, Patrícia (8) through a bare client.
    void twoUsersOnTheDevelopmentBackend()
    {
        [[maybe_unused]] TestStores stores = TestStores::install();
        DevServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        ApiConstants::setBaseUrl(server.baseUrl());
        awaitTask(AuthService::login(u"patricia.silva@varena.com.br"_qs, u"colab123"_qs));
        const std::optional<QString> patriciaToken = awaitTask(AuthService::getToken());
        QVERIFY(patriciaToken);
        awaitTask(AuthService::login(u"ana.santos@varena.com.br"_qs, u"colab123"_qs));
        UserProfileProvider profiles;
        QVERIFY(awaitTask(profiles.fetchUserProfile(7)));

        ChatController ana(&profiles);
        ana.setTypingIdleMs(300);
        ana.start();
        QTRY_COMPARE_WITH_TIMEOUT(ana.contactsState(), ChatController::ContactsState::Loaded, TestWait::boundMs);
        QTRY_VERIFY_WITH_TIMEOUT(ana.isConnected(), TestWait::boundMs);

        SocketIoOptions options;
        options.auth = Json{{"token", patriciaToken->toStdString()}};
        SocketIoClient patricia(server.baseUrl(), options);
        QList<QPair<QString, Json>> got;
        QObject::connect(&patricia, &SocketIoClient::event, [&](const QString &name, const Json &args) {
            got.append({name, args.empty() ? Json() : args.at(0)});
        });
        QTRY_VERIFY_WITH_TIMEOUT(patricia.isConnected(), TestWait::boundMs);
        const auto count = [&](const QString &name) {
            return std::count_if(got.begin(), got.end(), [&](const auto &e) { return e.first == name; });
        };
        const auto find = [&](Key key) -> const ChatContact & {
            for (const ChatContact &c : ana.contacts())
                if (ChatController::keyOf(c) == key)
                    return c;
            qFatal("contact missing");
        };

        // Selecting Patrícia tells her that Ana read her messages.
        ana.selectContact(find({false, 8}));
        QTRY_VERIFY_WITH_TIMEOUT(count(u"messages_read"_qs) == 1, TestWait::boundMs);
        QVERIFY(got.constLast().second == (Json{{"reader_id", 7}}));
        QTRY_VERIFY_WITH_TIMEOUT(!ana.conversation().isEmpty(), TestWait::boundMs);
        const qsizetype loaded = ana.conversation().size();

        // A direct message lands under its sender, though Ana's id (7) is
        // also the id of a group she is in.
        patricia.emitEvent(u"send_message"_qs, Json{{"recipient_id", 7}, {"recipient_type", "user"},
                                                    {"text", "Oi, Ana!"}, {"type", "text"}, {"file_name", nullptr}});
        QTRY_COMPARE_WITH_TIMEOUT(ana.conversation().size(), loaded + 1, TestWait::boundMs);
        QCOMPARE(ana.conversation().constLast().senderId, 8);

        // Typing: one "start_typing" per burst, one "stop_typing" after the idle time.
        got.clear();
        ana.handleTyping();
        ana.handleTyping();
        ana.handleTyping();
        QTRY_VERIFY_WITH_TIMEOUT(count(u"user_stopped_typing"_qs) == 1, TestWait::boundMs);
        QCOMPARE(count(u"user_typing"_qs), 1);

        // Ana answers; Patrícia reads it; the tick turns on Ana's side only
        // for Ana's own messages.
        ana.sendMessage(u"  Oi, Patrícia!  "_qs);
        QCOMPARE(ana.conversation().constLast().text, u"Oi, Patrícia!"_qs);
        QVERIFY(!ana.conversation().constLast().isRead);
        QCOMPARE(ana.conversation().constLast().delivery, ChatMessage::Delivery::Sending);
        QTRY_COMPARE_WITH_TIMEOUT(ana.conversation().constLast().delivery, ChatMessage::Delivery::Sent, TestWait::boundMs);
        QTRY_VERIFY_WITH_TIMEOUT(count(u"receive_message"_qs) == 1, TestWait::boundMs);
        patricia.emitEvent(u"mark_messages_as_read"_qs, Json{{"sender_id", 7}, {"recipient_id", 8}});
        QTRY_VERIFY_WITH_TIMEOUT(ana.conversation().constLast().isRead, TestWait::boundMs);
        for (const ChatMessage &m : ana.conversation())
            if (m.senderId == 8 && m.text == u"Oi, Ana!"_qs)
                QVERIFY(!m.isRead);

        // Typing from Patrícia shows under her id.
        patricia.emitEvent(u"start_typing"_qs, Json{{"recipient_id", 7}});
        QTRY_VERIFY_WITH_TIMEOUT(ana.isTyping(8), TestWait::boundMs);

        // The group "Recepção Centro" shares its id (7) with Ana: its own
        // message comes back from the server and is shown once; Patrícia's
        // group message is filed under the group, not under her.
        ana.selectContact(find({true, 7}));
        QTRY_VERIFY_WITH_TIMEOUT(!ana.conversation().isEmpty(), TestWait::boundMs);
        const qsizetype groupLoaded = ana.conversation().size();
        got.clear();
        ana.sendMessage(u"Bom dia, equipe!"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(count(u"receive_message"_qs) == 1, TestWait::boundMs);
        patricia.emitEvent(u"send_message"_qs, Json{{"recipient_id", 7}, {"recipient_type", "group"},
                                                    {"text", "Bom dia!"}, {"type", "text"}, {"file_name", nullptr}});
        QTRY_COMPARE_WITH_TIMEOUT(ana.conversation().size(), groupLoaded + 2, TestWait::boundMs);
        QCOMPARE(ana.conversation().at(groupLoaded).text, u"Bom dia, equipe!"_qs);
        QCOMPARE(ana.conversation().at(groupLoaded).delivery, ChatMessage::Delivery::Sent);
        QCOMPARE(ana.conversation().at(groupLoaded + 1).senderId, 8);
        QCOMPARE(ana.conversationWith({false, 8}).constLast().text, u"Oi, Patrícia!"_qs);

        patricia.dispose();
        server.stop();
    }

    // A message is Sending until the server acknowledges it or, from a
    // server that does not, until a heartbeat comes once it has left. When
    // the server stops answering, what was on its way is not sent, the chat
    // says why and shows nobody online. The frozen server reads what was
    // written to it once it thaws: back again, the conversation is read
    // again and shows those messages once, as sent (the same text twice is
    // two messages); one written while the channel was down stays unsent
    // after them, and goes when sent again.
    void deliveryAndALostChannel()
    {
        using Delivery = ChatMessage::Delivery;
        [[maybe_unused]] TestStores stores = TestStores::install();
        DevServerProcess server({.testRealtime = true});   // pings every 500 ms, 2 s to answer
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        ApiConstants::setBaseUrl(server.baseUrl());
        awaitTask(AuthService::login(u"patricia.silva@varena.com.br"_qs, u"colab123"_qs));
        const std::optional<QString> patriciaToken = awaitTask(AuthService::getToken());
        awaitTask(AuthService::login(u"ana.santos@varena.com.br"_qs, u"colab123"_qs));
        UserProfileProvider profiles;
        QVERIFY(awaitTask(profiles.fetchUserProfile(7)));
        SocketIoOptions options;
        options.auth = Json{{"token", patriciaToken->toStdString()}};
        SocketIoClient patricia(server.baseUrl(), options);
        QTRY_VERIFY_WITH_TIMEOUT(patricia.isConnected(), TestWait::boundMs);

        ChatController ana(&profiles);
        ana.setReconnectionDelays(100, 400);
        ana.start();
        QTRY_COMPARE_WITH_TIMEOUT(ana.contactsState(), ChatController::ContactsState::Loaded, TestWait::boundMs);
        QTRY_COMPARE_WITH_TIMEOUT(ana.channel(), ChatController::Channel::Connected, TestWait::boundMs);
        QVERIFY(ana.channelNotice().isEmpty());
        const auto patriciaContact = [&] { return contactOf(ana, {false, 8}); };
        QCOMPARE(ana.presenceOf(patriciaContact()), u"Online"_qs);
        const auto last = [&] { return ana.conversation().constLast(); };
        QSignalSpy resets(&ana, &ChatController::conversationReset);
        const auto selectAndLoad = [&](const ChatContact &contact) {
            ana.selectContact(contact);
            const qsizetype selected = resets.size();
            return QTest::qWaitFor([&] { return resets.size() > selected; }, TestWait::boundMs);   // the history came
        };

        QVERIFY(selectAndLoad(patriciaContact()));
        ana.sendMessage(u"Chegou?"_qs);
        QCOMPARE(last().delivery, Delivery::Sending);
        QTRY_COMPARE_WITH_TIMEOUT(last().delivery, Delivery::Sent, TestWait::boundMs);

        // A recipient that does not exist: the server drops the message
        // without an answer; its next heartbeat counts.
        ana.selectContact(ChatContact{9999, u"Ninguém"_qs, ChatContact::typeUser, u"Offline"_qs});
        ana.sendMessage(u"Alguém aí?"_qs);
        QCOMPARE(last().delivery, Delivery::Sending);
        QTRY_COMPARE_WITH_TIMEOUT(last().delivery, Delivery::Sent, TestWait::boundMs);

        QVERIFY(selectAndLoad(patriciaContact()));
        server.pause();
        QTest::qWait(800);   // a ping already on its way arrives first
        ana.sendMessage(u"Chegou?"_qs);
        ana.sendMessage(u"Durante a queda"_qs);
        QCOMPARE(last().delivery, Delivery::Sending);
        QTRY_COMPARE_WITH_TIMEOUT(ana.channel(), ChatController::Channel::Lost, TestWait::boundMs);
        QTRY_COMPARE(last().delivery, Delivery::NotSent);
        QCOMPARE(ana.channelNotice(), ChatController::lostNotice);
        QCOMPARE(ana.unreachableStatus(), u"sem conexão"_qs);
        QCOMPARE(ana.presenceOf(patriciaContact()), u"Offline"_qs);
        ana.sendMessage(u"Sem canal"_qs);
        QCOMPARE(last().delivery, Delivery::NotSent);

        const qsizetype resetsBefore = resets.size();
        server.resume();
        QTRY_COMPARE_WITH_TIMEOUT(ana.channel(), ChatController::Channel::Connected, TestWait::boundMs);
        QTRY_VERIFY_WITH_TIMEOUT(resets.size() > resetsBefore, TestWait::boundMs);   // read again
        const auto shown = [&](const QString &text) {
            QList<Delivery> found;
            for (const ChatMessage &m : ana.conversation())
                if (m.senderId == 7 && m.text == text)
                    found << m.delivery;
            return found;
        };
        QCOMPARE(shown(u"Chegou?"_qs), (QList<Delivery>{Delivery::Sent, Delivery::Sent}));
        QCOMPARE(shown(u"Durante a queda"_qs), QList<Delivery>{Delivery::Sent});
        QCOMPARE(shown(u"Sem canal"_qs), QList<Delivery>{Delivery::NotSent});
        QCOMPARE(last().text, u"Sem canal"_qs);
        ana.resendMessage(int(ana.conversation().size() - 1));
        QCOMPARE(last().delivery, Delivery::Sending);
        QTRY_COMPARE_WITH_TIMEOUT(last().delivery, Delivery::Sent, TestWait::boundMs);
        QVERIFY(selectAndLoad(patriciaContact()));
        QCOMPARE(shown(u"Sem canal"_qs), QList<Delivery>{Delivery::Sent});
        QCOMPARE(shown(u"Durante a queda"_qs), QList<Delivery>{Delivery::Sent});

        patricia.dispose();
        server.stop();
    }

    // The server refuses the session's token (the backend forgot its
    // sign-ins): sending again says that the session expired, not that the
    // chat has no connection. The unsent message and its text survive the
    // new sign-in of the same user (the application's outbox outlives the
    // chat of one sign-in) and go once sent again; another user's sign-in
    // never sees them.
    void anExpiredSessionKeepsTheUnsentMessages()
    {
        using Delivery = ChatMessage::Delivery;
        TestStores stores = TestStores::install();
        DevServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        ApiConstants::setBaseUrl(server.baseUrl());
        UserProfileProvider profiles;
        const auto signIn = [&](const QString &email, int id) {
            awaitTask(AuthService::login(email, u"colab123"_qs));
            return awaitTask(profiles.fetchUserProfile(id));
        };
        ChatOutbox outbox;
        // The chat of a sign-in, connected, with `contact` selected and its history in.
        const auto chatWith = [&](Key contact) {
            auto chat = std::make_unique<ChatController>(&profiles, &outbox);
            chat->start();
            QSignalSpy resets(chat.get(), &ChatController::conversationReset);
            const bool ready =
                QTest::qWaitFor([&] { return chat->isConnected() && chat->contactsState() == ChatController::ContactsState::Loaded; },
                                TestWait::boundMs)
                && (chat->selectContact(contactOf(*chat, contact)),
                    QTest::qWaitFor([&] { return resets.size() > 1; }, TestWait::boundMs));
            return ready ? std::move(chat) : nullptr;
        };
        const auto unsentOf = [](const ChatController &chat) {
            QStringList texts;
            for (const ChatMessage &m : chat.conversation())
                if (chat.isOwn(m) && m.delivery != Delivery::Sent)
                    texts << m.text;
            return texts;
        };

        QVERIFY(signIn(u"ana.santos@varena.com.br"_qs, 7));
        stores.credentials->values.insert(AuthService::tokenKey, u"vencido"_qs);
        auto ana = std::make_unique<ChatController>(&profiles, &outbox);
        QList<Feedback> said;
        connect(ana.get(), &ChatController::feedback, this, [&](const Feedback &f) { said << f; });
        ana->start();
        QTRY_COMPARE_WITH_TIMEOUT(ana->channel(), ChatController::Channel::Refused, TestWait::boundMs);
        ana->selectContact(ChatContact{8, u"Patrícia Silva"_qs, ChatContact::typeUser, u"Offline"_qs});
        ana->sendMessage(u"Antes de entrar de novo"_qs);
        QCOMPARE(unsentOf(*ana), QStringList{u"Antes de entrar de novo"_qs});
        ana->resendMessage(int(ana->conversation().size() - 1));
        QCOMPARE(said.size(), 1);
        QCOMPARE(said.at(0).text, ChatController::expiredText);
        QCOMPARE(said.at(0).kind, Feedback::Error);
        QCOMPARE(ana->conversation().constLast().delivery, Delivery::NotSent);

        // Ana signs in again: a new chat, the same outbox.
        ana.reset();
        QVERIFY(signIn(u"ana.santos@varena.com.br"_qs, 7));
        QVERIFY(stores.credentials->values.value(AuthService::tokenKey) != u"vencido"_qs);
        ana = chatWith({false, 8});
        QVERIFY(ana);
        QCOMPARE(unsentOf(*ana), QStringList{u"Antes de entrar de novo"_qs});
        QCOMPARE(ana->conversation().constLast().text, u"Antes de entrar de novo"_qs);
        ana->resendMessage(int(ana->conversation().size() - 1));
        QTRY_COMPARE_WITH_TIMEOUT(ana->conversation().constLast().delivery, Delivery::Sent, TestWait::boundMs);
        QVERIFY(outbox.unsent({false, 8}).isEmpty());
        ana.reset();
        // Patrícia's chat below finds nothing of Ana's even had one been left.
        ana = std::make_unique<ChatController>(&profiles, &outbox);
        ana->start();
        ana->selectContact(ChatContact{8, u"Patrícia Silva"_qs, ChatContact::typeUser, u"Offline"_qs});
        ana->sendMessage(u"Deixada para trás"_qs);
        QCOMPARE(outbox.unsent({false, 8}).size(), 1);
        ana.reset();

        // Patrícia signs in on the same computer: nothing of Ana's.
        QVERIFY(signIn(u"patricia.silva@varena.com.br"_qs, 8));
        auto patricia = chatWith({false, 7});
        QVERIFY(patricia);
        QVERIFY(unsentOf(*patricia).isEmpty());
        QVERIFY(outbox.unsent({false, 8}).isEmpty());
        patricia.reset();
        server.stop();
    }

    // The transport closing is told at once, however it closes: the backend
    // ended or the connection cut, the chat says "sem conexão" right away,
    // not once the server's heartbeat (25 s, then 20 s to answer) has gone
    // quiet.
    void aClosedTransportIsToldAtOnce_data()
    {
        QTest::addColumn<bool>("backendEnds");
        QTest::newRow("the backend ends") << true;
        QTest::newRow("the connection is cut") << false;
    }
    void aClosedTransportIsToldAtOnce()
    {
        QFETCH(bool, backendEnds);
        [[maybe_unused]] TestStores stores = TestStores::install();
        DevServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        TcpRelay relay(server.port());
        QVERIFY(relay.listen());
        ApiConstants::setBaseUrl(relay.baseUrl());
        awaitTask(AuthService::login(u"ana.santos@varena.com.br"_qs, u"colab123"_qs));
        UserProfileProvider profiles;
        QVERIFY(awaitTask(profiles.fetchUserProfile(7)));
        ChatController ana(&profiles);
        ana.start();
        QTRY_COMPARE_WITH_TIMEOUT(ana.contactsState(), ChatController::ContactsState::Loaded, TestWait::boundMs);
        QTRY_COMPARE_WITH_TIMEOUT(ana.channel(), ChatController::Channel::Connected, TestWait::boundMs);
        // When the channel went down, from the moment the transport closed.
        QElapsedTimer since;
        qint64 lostAfter = -1;
        connect(&ana, &ChatController::channelChanged, this, [&] {
            if (ana.channel() == ChatController::Channel::Lost && lostAfter < 0)
                lostAfter = since.elapsed();
        });

        since.start();
        if (backendEnds)
            server.stop();
        else
            relay.dropAll();
        QTRY_VERIFY_WITH_TIMEOUT(lostAfter >= 0, 60000);
        QVERIFY2(lostAfter < 10000, qPrintable(QStringLiteral("told after %1 ms").arg(lostAfter)));
        QCOMPARE(ana.unreachableStatus(), u"sem conexão"_qs);
        QCOMPARE(ana.channelNotice(), ChatController::lostNotice);
        server.stop();
    }

    // A token the server refuses reads as the session's expiry, and is not
    // offered again: while the store holds it the chat makes no connection,
    // though it goes on looking at the store. The token of a new sign-in
    // connects, and a connection lost after that is made again.
    void aRefusedTokenIsNotOfferedAgain()
    {
        [[maybe_unused]] TestStores stores = TestStores::install();
        auto counting = std::make_unique<ReadCountingStore>();
        ReadCountingStore *store = counting.get();
        Platform::setCredentialStore(std::move(counting));
        DevServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        TcpRelay relay(server.port());
        QVERIFY(relay.listen());
        ApiConstants::setBaseUrl(relay.baseUrl());
        awaitTask(AuthService::login(u"ana.santos@varena.com.br"_qs, u"colab123"_qs));
        UserProfileProvider profiles;
        QVERIFY(awaitTask(profiles.fetchUserProfile(7)));
        const QString valid = store->values.value(u"jwt_token"_qs);
        QVERIFY(!valid.isEmpty());
        store->values.insert(u"jwt_token"_qs, u"vencido"_qs);
        const auto sockets = [&] { return relay.connections("GET /socket.io/"); };

        ChatController ana(&profiles);
        ana.setReconnectionDelays(100, 400);
        ana.start();
        QTRY_COMPARE_WITH_TIMEOUT(ana.channel(), ChatController::Channel::Refused, TestWait::boundMs);
        QCOMPARE(ana.channelNotice(), ChatController::refusedNotice);
        QCOMPARE(ana.unreachableStatus(), u"sessão expirada"_qs);
        QCOMPARE(sockets(), 1);
        // The chat looks at the store again and again; the refused token
        // stays there, and no connection is made with it.
        const int reads = store->reads;
        QTRY_VERIFY_WITH_TIMEOUT(store->reads >= reads + 4, TestWait::boundMs);
        QCOMPARE(sockets(), 1);
        QCOMPARE(ana.channel(), ChatController::Channel::Refused);

        store->values.insert(u"jwt_token"_qs, valid);
        QTRY_COMPARE_WITH_TIMEOUT(ana.channel(), ChatController::Channel::Connected, TestWait::boundMs);
        QVERIFY(ana.channelNotice().isEmpty());
        QCOMPARE(sockets(), 2);

        // The network drops: the same, still valid, token connects again.
        relay.dropAll();
        QTRY_COMPARE_WITH_TIMEOUT(sockets(), 3, TestWait::boundMs);
        QTRY_COMPARE_WITH_TIMEOUT(ana.channel(), ChatController::Channel::Connected, TestWait::boundMs);
        server.stop();
    }

private:
    using Key = ChatController::Key;
    static ChatContact contactOf(const ChatController &chat, Key key)
    {
        for (const ChatContact &c : chat.contacts())
            if (ChatController::keyOf(c) == key)
                return c;
        qFatal("contact missing");
    }
};

QTEST_MAIN(ChatControllerTest)
#include "test_chat_controller.moc"
