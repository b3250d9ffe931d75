// The reads, reorder and deletion of a plan's info items.

#include "support/await_task.h"
#include "support/client_contract.h"
#include "support/fake_backend.h"
#include "support/signed_in.h"

#include "services/api_exception.h"
#include "services/plans/convenio_details_service.h"

#include <QTest>

namespace {

// contract() passes this same token to Contract::run that init() signs in with, so the two must
// stay one constant.
const QString kToken = QStringLiteral("tok-itens");

// The deletion's refusal: the reply's text `message`, else a body that is not
// JSON as it is, else the fallback; always with the status.
Contract::Refusal deletionRefusal()
{
    // Only EmptyObject and MistypedMessage break out to the fallback below. A body kind without a
    // case of its own would end there too.
    return [](Contract::Body body, const Contract::Connection &) {
        using Failure = Contract::Failure;
        switch (body) {
        case Contract::Body::Message:
            return Failure::exactly<ApiException>(Contract::kDetail, Failure::Status::OfReply);
        case Contract::Body::NotJson:
            return Failure::exactly<ApiException>(QString::fromUtf8(Contract::bodyOf(body)), Failure::Status::OfReply);
        case Contract::Body::EmptyObject:
        case Contract::Body::MistypedMessage:
            break;
        }
        return Failure::exactly<ApiException>(u"Falha ao excluir item."_qs, Failure::Status::OfReply);
    };
}

} // namespace

// Plays the service's three calls against a fake backend that SignedInClient holds. operations()
// is the single table behind both contract_data() and contract(), so a call added there is run
// through the shared contract as well. The other slots cover what that table leaves out: the order
// of the items read and the exact text of a refused deletion.
class ConvenioDetailsServiceTest : public QObject, SignedInClient {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each data row too, and a failed sign-in fails the row before its
    // body runs.
    void init() { QVERIFY(signInClient(kToken)); }
    // Dropping the backend after each row keeps its answers and recorded requests out of the next
    // one.
    void cleanup() { backend.reset(); }

    void contract_data() { Contract::addRows(operations(), {400, 404, 500}); }
    void contract() { Contract::run(operations(), *backend, kToken); }

    void itemsInTheReplysOrder()
    {
        // The ids 3, 1, 2 are sorted neither up nor down, so any sorting by id would show. The
        // last item has no type and must still be listed.
        backend->on("GET", "/api/convenios/unimed/items",
                    FakeReply::json(200, R"([{"id":3,"type":"pdf"},{"id":1,"type":"text"},{"id":2}])"));
        QList<qint64> ids;
        // An item whose id cannot be read shows up as -1 in the comparison instead of vanishing
        // from it.
        for (const InfoItem &item : awaitTask(ConvenioDetailsService().getConvenioItems(u"unimed"_qs)))
            ids << InfoItems::id(item).value_or(-1);
        QCOMPARE(ids, (QList<qint64>{3, 1, 2}));
    }

    void deletionRefusals_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("message") << QByteArray(R"({"message":"Item em uso."})") << QByteArray("application/json")
                                 << "Erro 409: Item em uso.";
        QTest::newRow("raw text") << QByteArray("Proibido") << QByteArray("text/plain") << "Erro 409: Proibido";
        QTest::newRow("empty body") << QByteArray() << QByteArray("text/plain") << "Erro 409: Falha ao excluir item.";
        // The byte 0xff never occurs in valid UTF-8, so it decodes to U+FFFD while the text around
        // it is kept.
        QTest::newRow("malformed UTF-8 tolerated")
            << QByteArray("Erro \xff no servidor") << QByteArray("text/plain") << u"Erro 409: Erro \ufffd no servidor"_qs;
        // An array parses as JSON but can hold no message, so the fallback is expected and not the
        // raw "[1]", unlike the plain text "Proibido" above.
        QTest::newRow("JSON without a message") << QByteArray("[1]") << QByteArray("application/json")
                                                << "Erro 409: Falha ao excluir item.";
    }
    void deletionRefusals()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, type);
        QFETCH(QString, text);
        backend->on("DELETE", "/api/convenios/items/5", FakeReply::raw(409, body, type));
        QCOMPARE(awaitFailure<ApiException>(ConvenioDetailsService().deleteConvenioItem(5)).toString(), text);
    }

private:
    static QList<Contract::Operation> operations()
    {
        // In the reorder call each pair is an item id and its new position: {9, 0} is expected as
        // "9":0, the id turned into a string key. The deletion alone takes its error text from the
        // reply; the other two expect one fixed text.
        return {
            // The slug is one path segment.
            {"getConvenioItems", [] { return Contract::discard(ConvenioDetailsService().getConvenioItems(u"a/b"_qs)); },
             "GET", u"/api/convenios/a%2Fb/items"_qs, {}, 200, "[]", "",
             Contract::fixed(u"Falha ao carregar itens do convênio."_qs)},
            {"updateItemsOrder", [] { return ConvenioDetailsService().updateItemsOrder({{9, 0}, {5, 1}, {12, 2}}); },
             "POST", u"/api/convenios/items/reorder"_qs, {}, 200, "{}", R"({"order":{"9":0,"5":1,"12":2}})",
             Contract::fixed(u"Falha ao reordenar os itens."_qs)},
            {"deleteConvenioItem", [] { return ConvenioDetailsService().deleteConvenioItem(5); }, "DELETE",
             u"/api/convenios/items/5"_qs, {}, 200, "{}", "", deletionRefusal()},
        };
    }
};

QTEST_GUILESS_MAIN(ConvenioDetailsServiceTest)
#include "test_convenio_details_service.moc"
