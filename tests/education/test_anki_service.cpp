// AnkiCard and AnkiService on the fake backend: a request without any
// header of ours, the refusal text, strict cards, character sets.

#include "support/await_task.h"
#include "support/client_contract.h"
#include "support/fake_backend.h"
#include "support/signed_in.h"
#include "support/test_env.h"

#include "models/education/anki_model.h"
#include "services/education/anki_service.h"
#include "utils/errors.h"

#include <QTest>

namespace {

const QString kToken = QStringLiteral("tok-anki");

// Built on the first call and kept, so the rows and the run below read the same list. The request
// sits in a lambda, so building the list sends nothing.
const QList<Contract::Operation> &operations()
{
    static const QList<Contract::Operation> list = {
        {"fetchAnkiCards", [] { return Contract::discard(AnkiService::fetchAnkiCards()); }, "GET", "/api/anki/cards",
         "", 200, "[]", "", Contract::plain(QStringLiteral("Falha ao carregar os cartões de estudo.")),
         Contract::unguarded(), Contract::Sent::Nothing},
    };
    return list;
}

// Closes the object after the given members, so these must bring their own leading comma:
// card(R"(,"back":"x")") is a complete card, and card("") is valid JSON that merely lacks back.
QByteArray card(const QByteArray &members)
{
    return R"({"id":1,"category":"Autorizações","front":"Prazo?")" + members + "}";
}

} // namespace

class AnkiServiceTest : public QObject, SignedInClient {
    Q_OBJECT

private Q_SLOTS:
    // A token is stored, and still none is sent.
    void init() { QVERIFY(signInClient(kToken)); }
    void cleanup() { backend.reset(); }

    void cardsInReplyOrder()
    {
        backend->on("GET", "/api/anki/cards",
                    FakeReply::json(200, "[" + card(R"(,"back":"Cinco dias úteis.")") + R"(,{"id":2,"category":"Processos",
                                         "front":"Quem confirma a agenda?","back":"A telefonista."}])"));
        const QList<AnkiCard> cards = awaitTask(AnkiService::fetchAnkiCards());
        QCOMPARE(cards.size(), 2);
        // The card is compared by category, front and back; the id in the reply is not part of the
        // comparison.
        QCOMPARE(cards.at(0), (AnkiCard{QStringLiteral("Autorizações"), QStringLiteral("Prazo?"),
                                        QStringLiteral("Cinco dias úteis.")}));
        QCOMPARE(cards.at(1).category, QStringLiteral("Processos"));
    }

    // Each body is valid JSON under status 200, so what is refused is the shape of the data. One
    // bad card fails the whole load rather than being left out of the list.
    void oneBadCardFailsTheLoad_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("without back") << "[" + card("") + "]";
        QTest::newRow("back null") << "[" + card(R"(,"back":null)") + "]";
        QTest::newRow("back a number") << "[" + card(R"(,"back":3)") + "]";
        // Only the id is changed, from 1 to "1", with back present, so the id's type alone must
        // cause the failure.
        QTest::newRow("id a text") << "[" + card(R"(,"back":"x")").replace(R"("id":1)", R"("id":"1")") + "]";
        // A complete card without the brackets around it: the object is good, but the reply has to
        // be a list.
        QTest::newRow("not a list") << card(R"(,"back":"x")");
    }
    void oneBadCardFailsTheLoad()
    {
        QFETCH(QByteArray, body);
        backend->on("GET", "/api/anki/cards", FakeReply::json(200, body));
        // Names the error type, so a failure of another kind, such as a refusal, would not pass
        // for a decoding one.
        awaitFailure<DecodingError>(AnkiService::fetchAnkiCards());
    }

    // JSON without a charset is UTF-8 (not Latin-1, which would garble every
    // accent); a declared charset is honoured.
    void charsets_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("back");
        const QString text = QStringLiteral("Guia de autorização");
        // The bytes differ by row while the text stays the same: the "ç" in "autorização" is the
        // two bytes C3 A7 in UTF-8 and the single byte E7 in ISO-8859-1. Reading either as the
        // other would not give the expected text.
        QTest::newRow("JSON without charset") << QByteArray("application/json") << text.toUtf8();
        QTest::newRow("declared ISO-8859-1") << QByteArray("application/json; charset=ISO-8859-1") << text.toLatin1();
        QTest::newRow("declared UTF-8") << QByteArray("application/json; charset=utf-8") << text.toUtf8();
    }
    void charsets()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, back);
        // Joined as bytes, so the row's encoding reaches the reply untouched. The other members
        // come from card() and are not encoded again for each row, which is why only back is
        // compared.
        const QByteArray backMember = QByteArray(",\"back\":\"") + back + '"';
        backend->on("GET", "/api/anki/cards", FakeReply::raw(200, "[" + card(backMember) + "]", contentType));
        QCOMPARE(awaitTask(AnkiService::fetchAnkiCards()).constFirst().back, QStringLiteral("Guia de autorização"));
    }

    // Accepted without Authorization and Content-Type; 500 is "Exception:
    // Falha ao carregar os cartões de estudo."; no connection reaches the
    // caller as it is.
    void contract_data() { Contract::addRows(operations(), {500, 404}); }
    // Runs once for each row that contract_data() adds. Both take the same operations() list, so a
    // new request needs an entry there and no change here.
    void contract() { Contract::run(operations(), *backend, kToken); }
};

QTEST_GUILESS_MAIN(AnkiServiceTest)
#include "test_anki_service.moc"
