// The controllers of two small home cards, without widgets: the anonymous
// suggestion box and the simulated assistant.

#include "support/network_watch.h"
#include "support/signed_in.h"

#include "controllers/home/assistant_controller.h"
#include "controllers/home/suggestion_controller.h"

#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {

const QString kSuggestions = QStringLiteral("/api/suggestions/anonymous");

} // namespace

class HomeCardControllersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A blank text is refused before sending; a refusal keeps the text (no
    // submitted()); the text goes as typed; one submit at a time.
    void suggestion()
    {
        SignedInProfile s;
        QVERIFY(s.start());
        NetworkWatch network;
        SuggestionController box;
        QList<Feedback> messages;
        int submitted = 0;
        connect(&box, &SuggestionController::feedback, this, [&](const Feedback &f) { messages << f; });
        connect(&box, &SuggestionController::submitted, this, [&] { ++submitted; });

        box.submit(u" \n  "_qs);
        QCOMPARE(box.validationText(), u"Por favor, digite sua sugestão."_qs);
        QVERIFY(!box.isSending());

        s.backend.on("POST", kSuggestions, FakeReply::json(400, R"({"message":"Texto muito longo."})"));
        box.submit(u"  Mais café"_qs);
        QVERIFY(box.validationText().isEmpty());
        QVERIFY(box.isSending());
        box.submit(u"Outra"_qs);   // while the first is on its way
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages.constFirst(), (Feedback{u"Erro ao enviar sugestão: Erro 400: Texto muito longo."_qs, Feedback::Error}));
        QVERIFY(!box.isSending());
        QCOMPARE(submitted, 0);
        QCOMPARE(s.backend.requestCount("POST", kSuggestions), 1);

        s.backend.on("POST", kSuggestions, FakeReply::json(201, "{}"));
        box.submit(u"  Mais café"_qs);
        QTRY_COMPARE(submitted, 1);
        QCOMPARE(messages.constLast(),
                 (Feedback{u"Sugestão enviada com sucesso! Agradecemos sua contribuição."_qs, Feedback::Success}));
        QCOMPARE(s.backend.lastRequest().body, QByteArray(R"({"suggestion_text":"  Mais café"})"));
        QVERIFY(network.idle());
    }

    // The greeting first; a blank question is ignored; two quick questions
    // get one answer each, and the first answer ends the waiting.
    void assistantConversation()
    {
        AssistantController assistant(50ms);
        // Each change of the waiting, with the number of messages at that moment.
        QList<std::pair<bool, qsizetype>> waiting;
        connect(&assistant, &AssistantController::waitingChanged, this,
                [&](bool w) { waiting.append({w, assistant.messages().size()}); });
        QCOMPARE(assistant.messages(),
                 (QList<AssistantController::Message>{{u"assistant"_qs, u"Olá! Como posso ajudar hoje?"_qs}}));

        assistant.ask(u"   "_qs);
        QCOMPARE(assistant.messages().size(), 1);
        QVERIFY(waiting.isEmpty());

        assistant.ask(u"  Qual o ramal? "_qs);
        assistant.ask(u"E o da farmácia?"_qs);
        QCOMPARE(assistant.messages().size(), 3);
        QCOMPARE(assistant.messages().at(1), (AssistantController::Message{u"user"_qs, u"Qual o ramal?"_qs}));
        QVERIFY(assistant.isWaiting());
        QTRY_COMPARE(assistant.messages().size(), 5);
        QVERIFY(assistant.messages().at(3).message.contains(u"'Qual o ramal?'"_qs));
        QVERIFY(assistant.messages().at(4).message.contains(u"'E o da farmácia?'"_qs));
        // Waiting from the first question; the first answer ended it.
        QCOMPARE(waiting, (QList<std::pair<bool, qsizetype>>{{true, 1}, {false, 4}}));
    }

    // An answer due after the card went is dropped: the controller's
    // coroutine resumes and touches nothing (the sanitizer watches).
    void assistantGoneBeforeTheAnswer()
    {
        auto assistant = std::make_unique<AssistantController>(20ms);
        int added = 0;
        connect(assistant.get(), &AssistantController::messageAdded, this, [&] { ++added; });
        assistant->ask(u"Olá?"_qs);
        QCOMPARE(added, 1);
        assistant.reset();
        QTest::qWait(100);
        QCOMPARE(added, 1);
    }
};

QTEST_MAIN(HomeCardControllersTest)
#include "test_home_card_controllers.moc"
