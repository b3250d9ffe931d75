// The home tab's cards: quick access, tips, birthdays and the suggestion box,
// with the clients of the last two.

#include "support/await_task.h"
#include "support/client_contract.h"
#include "support/signed_in.h"

#include "widgets/common/route_names.h"
#include "models/home/anonymous_suggestion_model.h"
#include "models/home/birthday_model.h"
#include "widgets/common/confetti.h"
#include "widgets/common/navigator.h"
#include "services/home/birthday_service.h"
#include "utils/errors.h"
#include "services/home/suggestion_service.h"
#include "utils/api_constants.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/progress_ring.h"
#include "widgets/home/anonymous_suggestion_card.h"
#include "widgets/home/birthdays_card.h"
#include "widgets/home/did_you_know_card.h"
#include "widgets/home/quick_access_card.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Tests the home cards at three levels: static choices and formatting are called directly, the two
// service clients go through a shared contract table, and whole cards are clicked in a signed-in
// window. In the card tests a fake backend answers the requests, so each reply must be registered
// before the card is pushed or the button clicked that needs it. Results are then read from the
// card, from the window's snack text and from the recorded requests. Waits with QTRY let the event
// loop deliver the replies; short fixed waits precede checks that nothing was sent.
const QString kToken = QStringLiteral("tok-home");
const QString kBirthdays = QStringLiteral("/api/birthdays");
const QString kCongratulate = QStringLiteral("/api/birthdays/congratulate");
const QString kSuggestions = QStringLiteral("/api/suggestions/anonymous");

// With a null funcao the key is left out altogether, so the profile is read as one that has no
// function, not one with an empty name.
std::optional<UserProfile> profileOf(const char *cargo, const char *funcao)
{
    Json json{{"id", 7}, {"nome", "Ana"}, {"cargo", cargo}};
    if (funcao)
        json["funcao_nome"] = funcao;
    return UserProfile::fromJson(json);
}

QStringList titles(const QList<QuickAccessCard::Shortcut> &shortcuts)
{
    QStringList out;
    for (const auto &s : shortcuts)
        out.append(s.title);
    return out;
}

Birthday birthday(const Json &json) { return Birthday::fromJson(json); }

// Bruno stands first in the reply, so the card has to reorder the list to show today's birthday at
// the top. The day is a number in one record and text in the other, so both forms pass through the
// card.
QByteArray birthdaysReply(const QDate &today, bool withToday = true)
{
    Json list = Json::array();
    list.push_back(Json{{"id", 3}, {"nome", "Bruno Costa Lima"}, {"dia", 1}, {"mes", today.month()}});
    if (withToday)
        list.push_back(Json{{"id", 10},
                            {"nome", "Camila Rodrigues Barbosa"},
                            {"funcao", "Recepção"},
                            {"dia", std::to_string(today.day())},
                            {"mes", today.month()},
                            {"congratulations", Json::array({Json{{"message", "Parabéns!"}}})}});
    return QByteArray::fromStdString(list.dump());
}

const QList<Contract::Operation> &contracts()
{
    // Built once, on the first call, and then shared by the data function and the test, so both
    // work on the same rows. The calls are wrapped in lambdas: building the list sends nothing,
    // and a request starts only when the contract runs it. The two suggestion operations carry an
    // extra expectation for a lost connection, with a prefix of their own.
    static const QList<Contract::Operation> list = {
        {"fetchBirthdays", [] { return Contract::discard(BirthdayService().fetchBirthdays()); }, "GET", kBirthdays, {},
         200, "[]", "", Contract::plainWithStatus(QStringLiteral("Falha ao carregar aniversariantes: "))},
        {"sendCongratulations", [] { return BirthdayService().sendCongratulations(10, 7, QStringLiteral("Oi")); },
         "POST", kCongratulate, {}, 201, "{}", R"({"to_user_id":10,"from_user_id":7,"message":"Oi"})",
         Contract::plainMessageOrText(QStringLiteral("Falha ao enviar mensagem."))},
        {"submitAnonymousSuggestion",
         [] { return SuggestionService().submitAnonymousSuggestion(QStringLiteral("  Mais café")); }, "POST",
         kSuggestions, {}, 201, "{}", R"({"suggestion_text":"  Mais café"})",
         Contract::messageOr(QStringLiteral("Falha ao enviar sugestão.")),
         Contract::transportGuarded(QStringLiteral("Erro de conexão com o servidor: "))},
        {"getAnonymousSuggestions", [] { return Contract::discard(SuggestionService().getAnonymousSuggestions()); },
         "GET", kSuggestions, {}, 200, "[]", "", Contract::messageOr(QStringLiteral("Falha ao buscar sugestões.")),
         Contract::transportGuarded(QStringLiteral("Erro de conexão com o servidor: "))},
    };
    return list;
}

// A card inside a screen of its own on the navigator.
template<typename Card, typename... Args>
Card *pushCard(SignedInWindow &w, Args... args)
{
    // The layout makes the card a child of host, so the returned pointer doesn't own anything and
    // is good only as long as that screen exists.
    auto *host = new QWidget;
    auto *layout = new QVBoxLayout(host);
    auto *card = new Card(args...);
    card->setFixedHeight(420);
    layout->addWidget(card);
    // Takes up the space left over, so the card of fixed height stays at the top.
    layout->addStretch(1);
    w.app->navigator()->push(host);
    return card;
}

} // namespace

class HomeCardsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

    void quickAccessChoice_data()
    {
        QTest::addColumn<QByteArray>("cargo");   // empty: no profile
        QTest::addColumn<QByteArray>("funcao");  // empty: none
        QTest::addColumn<QStringList>("expected");
        // The lists are compared in order, so moving a shortcut in the card fails these rows as
        // surely as removing one.
        const QStringList all{u"Controle de Fone"_qs, u"Confirmar Agenda"_qs, u"Quadro Kanban"_qs,
                              u"Solicitações de Troca de Plantão"_qs, u"Senhas de Convênios"_qs, u"Lista da Vez"_qs,
                              u"Controle de Férias"_qs};
        QTest::newRow("receptionist") << QByteArray("colaborador") << QByteArray("Recepcionista")
                                      << QStringList{u"Senhas de Convênios"_qs, u"Quadro Kanban"_qs,
                                                     u"Solicitações de Troca de Plantão"_qs, u"Lista da Vez"_qs};
        // For admin the function plays no part: a Telefonista still gets the full list.
        QTest::newRow("admin wins over the function") << QByteArray("admin") << QByteArray("Telefonista") << all;
        QTest::newRow("gerente without function") << QByteArray("gerente") << QByteArray() << all;
        // For master it is the function that chooses, and one without a list of its own, as in the
        // next row, gives no shortcuts.
        QTest::newRow("master by function")
            << QByteArray("master") << QByteArray("Gestão de Pessoas (RH)")
            << QStringList{u"Controle de Férias"_qs, u"Quadro Kanban"_qs, u"Solicitações de Troca de Plantão"_qs};
        QTest::newRow("master, other function") << QByteArray("master") << QByteArray("Faturamento") << QStringList();
        // The function's name is matched with its exact case.
        QTest::newRow("lower case") << QByteArray("colaborador") << QByteArray("recepcionista") << QStringList();
        QTest::newRow("no profile") << QByteArray() << QByteArray() << QStringList();
    }
    void quickAccessChoice()
    {
        QFETCH(QByteArray, cargo);
        QFETCH(QByteArray, funcao);
        QFETCH(QStringList, expected);
        // Turns the empty columns into real absence: no cargo means no profile at all, no funcao
        // means a profile without that key.
        const std::optional<UserProfile> profile =
            cargo.isEmpty() ? std::nullopt : profileOf(cargo.constData(), funcao.isEmpty() ? nullptr : funcao.constData());
        QCOMPARE(titles(QuickAccessCard::shortcutsFor(profile)), expected);
    }

    void quickAccessCardOpensItsScreen()
    {
        SignedInWindow w;
        QVERIFY(w.start(SignedIn::profile(QStringLiteral("colaborador"), QStringLiteral("Faturamento"))));
        auto *card = pushCard<QuickAccessCard>(w, w.profiles());
        QVERIFY(card->isHidden());   // nothing for this function
        // Signs in again on the same provider after the card was built, so the card has to follow
        // the profile's change and show itself without being made anew.
        QVERIFY(SignedIn::signIn(w.backend, *w.profiles(),
                                 SignedIn::profile(QStringLiteral("colaborador"), QStringLiteral("Recepcionista"))));
        QTRY_VERIFY(card->isVisible());
        QCOMPARE(card->items().size(), 4);
        // Read after the card's own screen was pushed, so the difference is just the screen the
        // shortcut opens.
        const int depth = w.app->navigator()->depth();
        card->items().at(3)->click();   // "Lista da Vez"
        QTRY_COMPARE(w.app->navigator()->depth(), depth + 1);
        QCOMPARE(QString::fromLatin1(w.app->navigator()->top()->metaObject()->className()), u"ListaDaVezScreen"_qs);
    }

    // The index is the day of the year less one, modulo 6. 7 January gives 6 % 6 = 0, and 31
    // December 2024 is day 366, so 365 % 6 = 5.
    void tipOfTheDay_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("index");
        QTest::newRow("1 January") << QDate(2025, 1, 1) << 0;
        QTest::newRow("2 January") << QDate(2025, 1, 2) << 1;
        QTest::newRow("7 January") << QDate(2025, 1, 7) << 0;
        QTest::newRow("31 December, leap year") << QDate(2024, 12, 31) << 5;
    }
    void tipOfTheDay()
    {
        QFETCH(QDate, day);
        QFETCH(int, index);
        DidYouKnowCard card(day);
        QCOMPARE(card.currentTipIndex(), index);
        const QString first = card.currentTip();
        // Six clicks go once round the six tips and end at the first one, whichever index the day
        // started from.
        for (int i = 0; i < 6; ++i)
            card.nextButton()->click();
        QCOMPARE(card.currentTip(), first);
        card.showNextTip();
        // From index 5 this wraps to 0, which the leap-year row covers.
        QCOMPARE(card.currentTipIndex(), (index + 1) % 6);
    }

    // A day or month that is missing, null or not a number becomes 0 instead of failing the
    // record, and the date still shows two digits for each part.
    void birthdayRecord_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("dia");
        QTest::addColumn<int>("mes");
        QTest::addColumn<QString>("date");
        QTest::newRow("day as text, month 3.0") << QByteArray(R"({"dia":"7","mes":3.0})") << 7 << 3 << "07/03";
        QTest::newRow("text without a number") << QByteArray(R"({"dia":"x","mes":12})") << 0 << 12 << "00/12";
        QTest::newRow("absent and null") << QByteArray(R"({"mes":null})") << 0 << 0 << "00/00";
    }
    void birthdayRecord()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, dia);
        QFETCH(int, mes);
        QFETCH(QString, date);
        Json j = Json::parse(json.toStdString());
        // The rows hold only the fields under test; id and name are filled in here so that the
        // record is otherwise complete.
        j["id"] = 1;
        j["nome"] = "Ana";
        const Birthday b = birthday(j);
        QCOMPARE(b.dia, dia);
        QCOMPARE(b.mes, mes);
        QCOMPARE(b.dataFormatada(), date);
    }

    void birthdayOrderOnTheDay()
    {
        const auto at = [](int id, int dia) { return birthday(Json{{"id", id}, {"nome", "X"}, {"dia", dia}, {"mes", 3}}); };
        // Day 12 is today's, so id 3 leads. The others follow by plain day number, 0, 3, 3, 25:
        // days already past aren't moved behind those still to come, and an unknown day 0 comes
        // right after today's.
        const QList<Birthday> sorted =
            Birthday::sortedForDay({at(1, 25), at(2, 3), at(3, 12), at(4, 3), at(5, 0)}, QDate(2025, 3, 12));
        QList<int> ids;
        for (const Birthday &b : sorted)
            ids.append(b.id);
        QCOMPARE(ids, (QList<int>{3, 5, 2, 4, 1}));   // today's, then by day; equal days keep the reply's order
    }

    // The short name is the first two pieces of the trimmed name split at single blanks; the
    // initials take the first two pieces that aren't empty and keep their case, hence "Md".
    void namesAndInitials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<QString>("initials");
        QTest::newRow("four words") << "Maria da Silva Souza" << "Maria da" << "Md";
        QTest::newRow("two words") << "Ana Silva" << "Ana Silva" << "AS";
        // Split, this gives "Cláudia", "" and "Ferraz". The first two joined leave a trailing
        // blank, while the initials skip the empty piece.
        QTest::newRow("trimmed, a double space is an empty piece") << "  Cláudia  Ferraz" << "Cláudia " << "CF";
        // With no more than two pieces there is nothing to shorten, so the name comes back with
        // its outer blanks.
        QTest::newRow("two pieces once trimmed: as received") << "  Ana Silva " << "  Ana Silva " << "AS";
        QTest::newRow("one word") << "Camila" << "Camila" << "C";
        // No piece has a letter, so "?" stands in for the initials.
        QTest::newRow("blank") << "   " << "   " << "?";
    }
    void namesAndInitials()
    {
        QFETCH(QString, name);
        QFETCH(QString, shortName);
        QFETCH(QString, initials);
        QCOMPARE(Birthday::shortNameOf(name), shortName);
        QCOMPARE(Birthday::initialsOf(name), initials);
    }

    void suggestionsList()
    {
        TestStores::install();
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("GET", kSuggestions, FakeReply::json(200, "[]"));
        QVERIFY(awaitTask(SuggestionService().getAnonymousSuggestions()).isEmpty());
        backend.on("GET", kSuggestions,
                   FakeReply::json(200, R"([{"id":1,"suggestion_text":"A","created_at":"2025-03-01T10:00:00Z"},
                                            {"id":2,"suggestion_text":"B","created_at":"ontem"}])"));
        // One unreadable created_at fails the whole call; the valid first entry isn't returned by
        // itself.
        awaitFailure<DecodingError>(SuggestionService().getAnonymousSuggestions());
    }

    // The table drives both functions: rows are made from the operations and the two refusal
    // statuses, and the run below must be given the same operations.
    void contract_data() { Contract::addRows(contracts(), {400, 500}); }
    void contract()
    {
        SignedInClient client;
        // The token must be the one handed to Contract::run below.
        QVERIFY(client.signInClient(kToken));
        Contract::run(contracts(), *client.backend, kToken);
    }

    void birthdaysCardOnTheDay()
    {
        SignedInWindow w;
        QVERIFY(w.start());
        // The card isn't given a date, so the reply has to be built around the real one.
        const QDate today = QDate::currentDate();
        w.backend.on("GET", kBirthdays, FakeReply::json(200, birthdaysReply(today)));
        // Opening a birthday's dialog loads that person's profile, so both people need a reply of
        // their own.
        w.backend.on("GET", u"/user/10"_qs,
                     FakeReply::json(200, R"({"profile":{"id":10,"nome":"Camila Rodrigues Barbosa","cargo":"colaborador",
                                              "funcao_nome":"Recepção"}})"));
        w.backend.on("GET", u"/user/3"_qs, FakeReply::json(200, R"({"profile":{"id":3,"nome":"Bruno Costa Lima","cargo":"colaborador"}})"));
        auto *card = pushCard<BirthdaysCard>(w, w.profiles());
        QTRY_COMPARE(card->items().size(), 2);
        QCOMPARE(card->shownBirthdays().first().id, 10);   // today's first
        QCOMPARE(card->confetti()->playCount(), 1);
        QVERIFY(card->items().first()->property("today").toBool());
        QVERIFY(!card->items().last()->property("today").toBool());

        // Another day: the grey notice and only "CANCELAR".
        BirthdayProfileDialog *other = card->showUserProfileDialog(card->shownBirthdays().last());
        // The texts and buttons are checked only once the profile has arrived.
        QTRY_VERIFY(!other->isLoading());
        QCOMPARE(other->cornerRadius(), 16);
        QCOMPARE(other->nameText(), u"Bruno Costa Lima"_qs);
        QVERIFY(!other->sendButton());
        QCOMPARE(other->noticeText(), u"Você pode enviar mensagens apenas no dia do aniversário."_qs);
        other->cancelButton()->click();

        // The day itself: "ENVIAR"; blanks send nothing; a refusal keeps the dialog.
        BirthdayProfileDialog *dialog = card->showUserProfileDialog(card->shownBirthdays().first());
        // The dialog may be deleted after a successful send. The guard then turns null, where the
        // plain pointer would dangle.
        QPointer<BirthdayProfileDialog> guard(dialog);
        QTRY_VERIFY(!dialog->isLoading());
        QCOMPARE(dialog->functionText(), u"Recepção - N/A"_qs);
        QVERIFY(dialog->sendButton());
        dialog->messageField()->setPlainText(QStringLiteral("   "));
        dialog->sendButton()->click();
        // A request would need the event loop to reach the backend, so the count means something
        // only after this pause.
        QTest::qWait(50);
        QCOMPARE(w.requestsTo("POST", kCongratulate), 0);

        w.backend.on("POST", kCongratulate, FakeReply::json(400, R"({"message":"Mensagem muito longa."})"));
        dialog->messageField()->setPlainText(QStringLiteral("  Parabéns, Camila! "));
        dialog->sendButton()->click();
        // The server's message from the JSON body is shown, behind the "Exception: " prefix.
        QTRY_COMPARE(w.snackText(), u"Erro ao enviar mensagem: Exception: Mensagem muito longa."_qs);
        QVERIFY(guard && dialog->isVisible());
        // The message is trimmed before it is sent; the suggestion card, by contrast, sends its
        // text as typed.
        QCOMPARE(w.backend.lastRequest().body,
                 QByteArray(R"({"to_user_id":10,"from_user_id":7,"message":"Parabéns, Camila!"})"));

        // An HTML body holds no message to show, so the client's fixed text appears. The field
        // still has its text from the first try, so clicking again is enough.
        w.backend.on("POST", kCongratulate, FakeReply::raw(500, "<html>erro</html>", "text/html"));
        dialog->sendButton()->click();
        QTRY_COMPARE(w.snackText(), u"Erro ao enviar mensagem: Exception: Falha ao enviar mensagem."_qs);

        // Sent: the dialog closes, the card reloads, no second burst.
        const int loads = w.requestsTo("GET", kBirthdays);
        w.backend.on("POST", kCongratulate, FakeReply::json(201, "{}"));
        dialog->sendButton()->click();
        QTRY_COMPARE(w.snackText(), u"Mensagem enviada com sucesso!"_qs);
        // Either outcome counts as closed: the dialog is already deleted, or only hidden so far.
        QTRY_VERIFY(!guard || !guard->isVisible());
        QTRY_COMPARE(w.requestsTo("GET", kBirthdays), loads + 1);
        QTRY_VERIFY(!card->isLoading());
        QCOMPARE(card->items().size(), 2);
        QCOMPARE(card->confetti()->playCount(), 1);
    }

    // An empty month, a refusal and an unreadable record all end in the same text; the card shows
    // no separate error.
    void birthdaysCardWithoutBirthdays_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty month") << 200 << QByteArray("[]");
        QTest::newRow("refused") << 500 << QByteArray("{}");
        // The missing name makes the record unreadable, and the card then shows nothing from the
        // list.
        QTest::newRow("a birthday without a name") << 200 << QByteArray(R"([{"id":1}])");
    }
    void birthdaysCardWithoutBirthdays()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        SignedInWindow w;
        QVERIFY(w.start());
        w.backend.on("GET", kBirthdays, FakeReply::json(status, body));
        auto *card = pushCard<BirthdaysCard>(w, w.profiles());
        QTRY_COMPARE(card->emptyText(), u"Nenhum aniversariante este mês."_qs);
        QCOMPARE(card->confetti()->playCount(), 0);
    }

    void suggestionCard()
    {
        SignedInWindow w;
        QVERIFY(w.start());
        auto *card = pushCard<AnonymousSuggestionCard>(w);

        card->field()->setPlainText(QStringLiteral(" \n  "));
        card->sendButton()->click();
        QCOMPARE(card->validationText(), u"Por favor, digite sua sugestão."_qs);
        QTest::qWait(50);
        QCOMPARE(w.requestsTo("POST", kSuggestions), 0);

        w.backend.on("POST", kSuggestions, FakeReply::json(400, R"({"message":"Texto muito longo."})"));
        card->field()->setPlainText(QStringLiteral("  Mais café"));
        card->sendButton()->click();
        // Checked straight after the click, before the event loop can deliver the reply that ends
        // the busy state; a wait placed here could miss it.
        QVERIFY(card->sendButton()->isBusy());
        // While sending: disabled, a small ring and "Enviando..." in place of the icon and label.
        QVERIFY(!card->sendButton()->isEnabled());
        QCOMPARE(card->sendButton()->text(), u"Enviando..."_qs);
        // The pointer is used again after the reply, so the button must hide the ring, not delete
        // it.
        auto *ring = card->sendButton()->findChild<ProgressRing *>();
        QVERIFY(ring && ring->isVisible());
        QCOMPARE(ring->size(), QSize(16, 16));
        QTRY_COMPARE(w.snackText(), u"Erro ao enviar sugestão: Erro 400: Texto muito longo."_qs);
        // A refused text stays in the field, which lets the next attempt below click again without
        // typing.
        QCOMPARE(card->field()->toPlainText(), u"  Mais café"_qs);
        QVERIFY(!card->sendButton()->isBusy());
        QCOMPARE(card->sendButton()->text(), u"Enviar"_qs);
        QVERIFY(!ring->isVisible());
        QVERIFY(!card->sendButton()->icon().isNull());

        w.backend.on("POST", kSuggestions, FakeReply::json(201, "{}"));
        card->sendButton()->click();
        QTRY_COMPARE(w.snackText(), u"Sugestão enviada com sucesso! Agradecemos sua contribuição."_qs);
        // The leading blanks go out as typed; trimming serves only to detect a blank text.
        QCOMPARE(w.backend.lastRequest().body, QByteArray(R"({"suggestion_text":"  Mais café"})"));
        QVERIFY(card->field()->toPlainText().isEmpty());

        // From here on requests go to a port where nothing listens, so the connection itself fails
        // and no status comes back. The base URL is shared by the clients, so this step has to
        // come after those that need the fake backend.
        ApiConstants::setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        card->field()->setPlainText(QStringLiteral("Outra"));
        card->sendButton()->click();
        // Only the beginning is compared, because the rest is the network layer's own wording.
        QTRY_VERIFY(w.snackText().startsWith(u"Erro ao enviar sugestão: Erro de conexão com o servidor: "_qs));
        QCOMPARE(card->field()->toPlainText(), u"Outra"_qs);
    }
};

// Widgets need a QApplication, which QTEST_MAIN creates before running the tests when the widgets
// module is linked.
QTEST_MAIN(HomeCardsTest)
#include "test_home_cards.moc"
