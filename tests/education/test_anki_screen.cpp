// The flash cards as a person studies them: the question, the answer by its
// button only, the ratings moving on front up, and the states of the load.

#include "support/anki_cards.h"
#include "support/signed_in.h"

#include "controllers/education/anki_controller.h"
#include "widgets/education/anki_screen.h"
#include "widgets/education/flip_card.h"
#include "widgets/common/section_state.h"

#include <QLabel>
#include <QPushButton>

namespace {

using AnkiCards::cards;
using AnkiCards::kCards;

// Set the backend's replies before calling open(), because the load runs within it.
struct Screen : SignedInWindow {
    AnkiScreen *screen = nullptr;

    bool open()
    {
        if (!start())
            return false;
        screen = build<AnkiScreen>(Routes::anki);
        app->navigator()->push(screen);
        // Waits for the load to end either way, so open() is also true after a failed load, which
        // theStatesOfTheLoad needs. It is false when the window does not start or the load
        // outlasts the bound.
        return QTest::qWaitFor([this] { return screen->controller()->state() != AnkiController::State::Loading; },
                               TestWait::boundMs);
    }
};

} // namespace

class AnkiScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:

    void theCardTurnsByItsButtonsOnly()
    {
        Screen s;
        s.backend.on("GET", kCards, FakeReply::json(200, cards({u"Qual o prazo da guia?"_qs, u"B"_qs})));
        QVERIFY(s.open());
        FlipCard *card = s.screen->card();
        QTRY_VERIFY(card->isVisible());
        QCOMPARE(s.screen->categoryLabel()->text(), u"Categoria: Autorizações"_qs);
        QCOMPARE(s.screen->frontText()->text(), u"Qual o prazo da guia?"_qs);
        QVERIFY(s.screen->showAnswerButton()->isVisible());
        for (QPushButton *rating : s.screen->ratingButtons())
            QVERIFY(!rating->isVisible());

        // A click on the card turns nothing.
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
        // Checked at once and in both ways: a turn that had just begun would show in isTurning()
        // even if the side were still reported as the front.
        QVERIFY(card->isFrontUp());
        QVERIFY(!card->isTurning());

        s.screen->showAnswerButton()->click();
        // The side changes as soon as the button is clicked, while the turn itself goes on for a
        // while. Hence the two immediate checks, and the wait before the ratings are looked at.
        QVERIFY(!card->isFrontUp());
        QVERIFY(card->isTurning());
        QTRY_VERIFY(!card->isTurning());
        QCOMPARE(s.screen->backText()->text(), u"Resposta: Qual o prazo da guia?"_qs);
        QStringList ratings;
        for (QPushButton *rating : s.screen->ratingButtons()) {
            QVERIFY(rating->isVisible());
            ratings.append(rating->text());
        }
        // The order matters as well as the words: the click further down picks index 2, which is
        // "Bom".
        QCOMPARE(ratings, (QStringList{u"Errei"_qs, u"Difícil"_qs, u"Bom"_qs, u"Fácil"_qs}));
        QVERIFY(!s.screen->showAnswerButton()->isVisible());

        // Any rating: the next card, front up.
        s.screen->ratingButtons().at(2)->click();
        // The next question must be in place as soon as the click returns, with no wait. Only the
        // end of a turn is waited for, before the answer button is looked for again.
        QCOMPARE(s.screen->frontText()->text(), u"B"_qs);
        QVERIFY(card->isFrontUp());
        QTRY_VERIFY(!card->isTurning());
        QVERIFY(s.screen->showAnswerButton()->isVisible());
    }

    void theStatesOfTheLoad_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::newRow("refused") << 500 << QByteArray("{}")
                                 << u"Erro: Exception: Falha ao carregar os cartões de estudo."_qs;
        // The load succeeds here, yet the person gets a message in the same place as for a
        // refusal, without the "Erro:" prefix.
        QTest::newRow("empty") << 200 << QByteArray("[]") << u"Nenhum cartão encontrado."_qs;
    }
    void theStatesOfTheLoad()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        Screen s;
        s.backend.on("GET", kCards, FakeReply::json(status, body));
        QVERIFY(s.open());
        // Waited for, because open() returns when the controller leaves Loading and the label may
        // follow a little later.
        QTRY_COMPARE(s.screen->state()->messageLabel()->text(), shown);
        QVERIFY(s.screen->state()->isVisible());
        // With no card on show there is no answer to ask for, so the button must be gone in both
        // rows.
        QVERIFY(!s.screen->showAnswerButton()->isVisible());
    }
};

QTEST_MAIN(AnkiScreenTest)
#include "test_anki_screen.moc"
