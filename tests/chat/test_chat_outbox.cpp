// One's own chat messages kept beyond the chat: which of them a history
// holds (shown once, by the history) and which stay unsent; what a new
// sign-in keeps.

#include "controllers/chat/chat_outbox.h"

#include <QTest>

namespace {

using Delivery = ChatMessage::Delivery;
const ChatOutbox::Key kConversation{false, 8};
constexpr int kOwn = 7;

// A history entry of `sender`, stored `afterMs` after `origin`.
ChatMessage stored(int sender, const QString &text, const QDateTime &origin, qint64 afterMs,
                   const QString &type = ChatMessage::typeText, std::optional<QString> fileName = std::nullopt)
{
    ChatMessage message;
    message.senderId = sender;
    message.text = text;
    message.type = type;
    message.fileName = std::move(fileName);
    message.timestamp = origin.addMSecs(afterMs);
    return message;
}

QStringList textsOf(const QList<ChatMessage> &messages)
{
    QStringList texts;
    for (const ChatMessage &message : messages)
        texts << message.text;
    return texts;
}

} // namespace

class ChatOutboxTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each case: messages written here (a text and how far it got), the
    // history that then arrives, and what stays unsent. A second reload of
    // the same history (the contact selected again) gives the same.
    void whatTheHistoryHolds()
    {
        struct Written {
            QString text;
            Delivery delivery;
        };
        struct Case {
            const char *name;
            QList<Written> written;
            // Entries in ms after the moment before the first message was
            // written; the first `seenBefore` of them were shown before.
            QList<std::pair<QString, qint64>> history;
            int seenBefore;
            QStringList unsent;
        };
        const QList<Case> cases{
            {"two sent to a frozen server, read when it thawed",
             {{u"Um"_qs, Delivery::NotSent}, {u"Dois"_qs, Delivery::NotSent}},
             {{u"Um"_qs, 30000}, {u"Dois"_qs, 30001}}, 0, {}},
            {"one the server never read",
             {{u"Um"_qs, Delivery::NotSent}, {u"Dois"_qs, Delivery::NotSent}},
             {{u"Um"_qs, 30000}}, 0, {u"Dois"_qs}},
            {"the same text earlier in the conversation is another message",
             {{u"ok"_qs, Delivery::NotSent}},
             {{u"ok"_qs, -1000}}, 1, {u"ok"_qs}},
            {"the same text twice: the one taken has its entry, the lost one not",
             {{u"ok"_qs, Delivery::Sent}, {u"ok"_qs, Delivery::NotSent}},
             {{u"ok"_qs, 200}}, 0, {u"ok"_qs}},
            {"the same text twice, both read after a freeze",
             {{u"ok"_qs, Delivery::NotSent}, {u"ok"_qs, Delivery::NotSent}},
             {{u"ok"_qs, 40000}, {u"ok"_qs, 40000}}, 0, {}},
            {"still on its way, already stored",
             {{u"Indo"_qs, Delivery::Sending}},
             {{u"Indo"_qs, 50}}, 0, {}},
            {"stored long before it was written: not it",
             {{u"Um"_qs, Delivery::NotSent}},
             {{u"Um"_qs, -(ChatOutbox::clockSlackMs + 60000)}}, 0, {u"Um"_qs}},
        };
        for (const Case &c : cases) {
            ChatOutbox outbox;
            outbox.signIn(kOwn);
            const QDateTime origin = QDateTime::currentDateTime();
            for (int i = 0; i < c.seenBefore; ++i)
                outbox.sawServerTime(kConversation, origin.addMSecs(c.history.at(i).second));
            for (const Written &w : c.written) {
                const ChatMessage m = outbox.add(kConversation, kOwn, w.text, ChatMessage::typeText, std::nullopt);
                if (w.delivery != Delivery::Sending)
                    outbox.setDelivery(m.localId, w.delivery);
            }
            QList<ChatMessage> history;
            for (const auto &[text, afterMs] : c.history)
                history << stored(kOwn, text, origin, afterMs);
            for (int reload = 0; reload < 2; ++reload) {
                QVERIFY2(textsOf(outbox.reconcile(kConversation, history)) == c.unsent, c.name);
                QVERIFY2(textsOf(outbox.unsent(kConversation)) == c.unsent, c.name);
            }
        }
    }

    // An entry stands for a message only with the same sender, type and file
    // name, in the same conversation.
    void onlyTheSameMessage()
    {
        ChatOutbox outbox;
        outbox.signIn(kOwn);
        const QString address = u"http://servidor/uploads/chat/a.pdf"_qs;
        const ChatMessage m = outbox.add(kConversation, kOwn, address, ChatMessage::typeFile, u"a.pdf"_qs);
        outbox.setDelivery(m.localId, Delivery::NotSent);
        const QList<ChatMessage> others{
            stored(8, address, m.timestamp, 1000, ChatMessage::typeFile, u"a.pdf"_qs),
            stored(kOwn, address, m.timestamp, 1000, ChatMessage::typeFile, u"b.pdf"_qs),
            stored(kOwn, address, m.timestamp, 1000, ChatMessage::typeImage, u"a.pdf"_qs),
        };
        QCOMPARE(outbox.reconcile(kConversation, others).size(), 1);
        QCOMPARE(outbox.reconcile({true, 8}, {stored(kOwn, address, m.timestamp, 1000, ChatMessage::typeFile, u"a.pdf"_qs)})
                     .size(),
                 0);
        QCOMPARE(outbox.unsent(kConversation).size(), 1);
        QCOMPARE(outbox.reconcile(kConversation, {stored(kOwn, address, m.timestamp, 1000, ChatMessage::typeFile, u"a.pdf"_qs)})
                     .size(),
                 0);
    }

    // A new sign-in of the same user keeps the unsent messages with their
    // text (one that was on its way is not sent: its chat closed); another
    // user's sign-in drops them.
    void aNewSignIn()
    {
        ChatOutbox outbox;
        outbox.signIn(kOwn);
        const ChatMessage lost = outbox.add(kConversation, kOwn, u"Perdida"_qs, ChatMessage::typeText, std::nullopt);
        outbox.setDelivery(lost.localId, Delivery::NotSent);
        const ChatMessage going = outbox.add(kConversation, kOwn, u"Indo"_qs, ChatMessage::typeText, std::nullopt);
        QCOMPARE(going.delivery, Delivery::Sending);

        outbox.signIn(kOwn);
        const QList<ChatMessage> kept = outbox.unsent(kConversation);
        QCOMPARE(textsOf(kept), (QStringList{u"Perdida"_qs, u"Indo"_qs}));
        QCOMPARE(kept.at(1).delivery, Delivery::NotSent);
        const ChatMessage next = outbox.add(kConversation, kOwn, u"Nova"_qs, ChatMessage::typeText, std::nullopt);
        QVERIFY(next.localId != lost.localId && next.localId != going.localId);

        outbox.signIn(8);
        QVERIFY(outbox.unsent(kConversation).isEmpty());
        QVERIFY(outbox.unsent({false, kOwn}).isEmpty());
        outbox.signIn(kOwn);
        QVERIFY(outbox.unsent(kConversation).isEmpty());
    }
};

QTEST_MAIN(ChatOutboxTest)
#include "test_chat_outbox.moc"
