// The polls as people see them: the HR page's strip (active cards, the
// expired ones left to the archived row for managers), a card's vote with
// its confetti, the custom answer and the voters dialog, the editor's
// options, expiry and busy state, and the archived polls screen.

#include "support/signed_in.h"

#include "controllers/polls/poll_card_controller.h"
#include "controllers/polls/poll_editor_controller.h"
#include "controllers/polls/poll_strip_controller.h"
#include "widgets/polls/archived_polls_screen.h"
#include "widgets/common/confetti.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/section_state.h"
#include "widgets/common/text_field.h"
#include "widgets/polls/add_poll_dialog.h"
#include "widgets/polls/poll_card.h"
#include "widgets/polls/polls_strip.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>

namespace {

const QString kPolls = QStringLiteral("/api/polls");

// A poll expiring `minutes` from now (0: never), archived or not. Option
// `id*10` has no voter list; `id*10+1` four voters; `id*10+2` is custom.
Json poll(int id, int minutes, bool archived = false)
{
    Json expiry = nullptr;
    if (minutes != 0)
        expiry = QDateTime::currentDateTimeUtc().addSecs(minutes * 60).toString(Qt::ISODateWithMs).toStdString();
    Json voters = Json::array();
    for (int user : {3, 8, 10, 12})
        voters.push_back({{"user_id", user}, {"user_name", "Pessoa " + std::to_string(user)}});
    return {{"id", id}, {"question", "Pergunta " + std::to_string(id) + "?"}, {"author_name", "Juliana"},
            {"created_at", "2026-12-01T12:00:00Z"}, {"expires_at", expiry}, {"is_active", !archived},
            {"voted_option_id", nullptr},
            {"options", Json::array({{{"id", id * 10}, {"option_text", "Sim"}, {"votes", 3}},
                                     {{"id", id * 10 + 1}, {"option_text", "Não"}, {"votes", 4}, {"voters", voters}},
                                     {{"id", id * 10 + 2}, {"option_text", "Outro"}, {"votes", 1}, {"is_custom", true},
                                      {"voters", Json::array({{{"user_id", 5}, {"user_name", "Juliana"}, {"custom_text", "Libras"}}})}}})}};
}

struct Polls : SignedInWindow {
    Json reply = Json::array();

    bool open(const QString &cargo = u"gerente"_qs)
    {
        backend.on("GET", kPolls, [this](const RecordedRequest &r) {
            Json list = Json::array();
            const bool all = r.query.queryItemValue(u"include_archived"_qs) == u"true"_qs;
            for (const Json &p : reply)
                if (all || p.at("is_active").get<bool>())
                    list.push_back(p);
            return FakeReply::json(200, QByteArray::fromStdString(list.dump()));
        });
        backend.on("POST", kPolls + u"/vote"_qs, FakeReply::json(200, "{}"));
        backend.on("POST", kPolls, FakeReply::json(201, "{}"));
        return start(SignedIn::profile(cargo));
    }
    PollsStrip *strip()
    {
        auto *strip = new PollsStrip(profiles());
        app->navigator()->push(strip);
        return QTest::qWaitFor([&] { return strip->polls()->state() != PollStripController::State::Loading; },
                               TestWait::boundMs) ? strip
                                                                                                                 : nullptr;
    }
    int votes() const { return backend.requestCount("POST", kPolls + u"/vote"_qs); }
};

QStringList texts(const QList<QLabel *> &labels)
{
    QStringList found;
    for (QLabel *label : labels)
        found.append(label->text());
    return found;
}

} // namespace

class PollWidgetsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        SignedIn::useClinicClock();
    }

    // Only expired polls: no strip, "Nenhuma enquete ativa no momento.", and
    // for managers the archived row with the count.
    void onlyExpiredPolls_data()
    {
        QTest::addColumn<QString>("cargo");
        QTest::addColumn<bool>("archivedRow");
        QTest::newRow("manager") << "gerente" << true;
        QTest::newRow("colaborador") << "colaborador" << false;
    }
    void onlyExpiredPolls()
    {
        QFETCH(QString, cargo);
        QFETCH(bool, archivedRow);
        Polls p;
        p.reply = Json::array({poll(1, -60), poll(2, -5)});
        QVERIFY(p.open(cargo));
        PollsStrip *strip = p.strip();
        QVERIFY(strip);
        QVERIFY(strip->noActiveLabel()->isVisible());
        QVERIFY(!strip->strip()->isVisible());
        QCOMPARE(strip->archivedRow()->isVisible(), archivedRow);
        QCOMPARE(strip->archivedCount()->text(), u"2 enquete(s) arquivada(s). Clique em \"Ver Todas\" para visualizar."_qs);
    }

    // The active ones as 400 × 400 cards in the reply's order, shares and
    // bars drawn; the expired one counted below.
    void theStrip()
    {
        Polls p;
        p.reply = Json::array({poll(1, 0), poll(2, -5), poll(3, 60)});
        QVERIFY(p.open());
        PollsStrip *strip = p.strip();
        QVERIFY(strip);
        const QList<PollCard *> cards = strip->cards();
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards.at(0)->controller()->poll().id, 1);
        QCOMPARE(cards.at(1)->controller()->poll().id, 3);
        QCOMPARE(cards.at(0)->size(), QSize(400, 400));
        QCOMPARE(texts(cards.at(0)->shareLabels()), (QStringList{u"38%"_qs, u"50%"_qs, u"13%"_qs}));
        QCOMPARE(cards.at(0)->bars().size(), 3);
        QCOMPARE(cards.at(0)->totalLabel()->text(), u"Total de votos: 8"_qs);
        QVERIFY(!cards.at(0)->expiryLabel()->isVisible());
        QVERIFY(cards.at(1)->expiryLabel()->text().startsWith(u"Encerra em: "_qs));
        QVERIFY(strip->archivedRow()->isVisible());
        QCOMPARE(strip->archivedCount()->text(), u"1 enquete(s) arquivada(s). Clique em \"Ver Todas\" para visualizar."_qs);
    }

    // A tap votes at once: the option without voters keeps its 3, the one
    // with four shows 5, confetti once; the custom option first only opens
    // its field, an empty send does nothing; the voters dialog lists the
    // typed answer.
    void votingOnACard()
    {
        Polls p;
        p.reply = Json::array({poll(1, 0), poll(2, 0)});
        QVERIFY(p.open());
        PollsStrip *strip = p.strip();
        QVERIFY(strip);
        PollCard *card = strip->cards().at(0);
        card->optionButtons().at(1)->click();
        QTRY_VERIFY(!card->controller()->isSubmitting());
        QCOMPARE(p.votes(), 1);
        QCOMPARE(card->totalLabel()->text(), u"Total de votos: 9"_qs);
        QCOMPARE(card->controller()->poll().options.at(0).votes, 3);
        QCOMPARE(card->controller()->poll().options.at(1).votes, 5);
        QCOMPARE(card->confetti()->playCount(), 1);
        QVERIFY(!card->optionButtons().at(0)->isEnabled());

        PollCard *other = strip->cards().at(1);
        other->optionButtons().at(2)->click();
        QTRY_VERIFY(other->answerField());
        QCOMPARE(p.votes(), 1);
        other->sendAnswerButton()->click();
        QTest::qWait(50);
        QCOMPARE(p.votes(), 1);
        QTest::keyClicks(other->answerField(), u"Ergonomia"_qs);
        other->sendAnswerButton()->click();
        QTRY_COMPARE(p.votes(), 2);
        QTRY_VERIFY(!other->controller()->isSubmitting());
        QCOMPARE(other->confetti()->playCount(), 1);

        QVERIFY(other->votersButton()->isVisible());
        other->votersButton()->click();
        QDialog *voters = nullptr;
        QTRY_VERIFY((voters = p.dialog(u"pollVotersDialog"_qs)) != nullptr);
        const QStringList lines = texts(voters->findChildren<QLabel *>(u"pollVoterLine"_qs));
        QVERIFY2(lines.contains(u"• Você: Ergonomia"_qs), qPrintable(lines.join(u'|')));
        QVERIFY(lines.contains(u"• Juliana: Libras"_qs));
        voters->reject();
    }

    // A long option shows whole, wrapped beside its button; a press on its
    // text votes as one on the button.
    void aLongOptionWraps()
    {
        Polls p;
        Json long_ = poll(1, 0);
        long_["options"][0]["option_text"] =
            "Vale-cultura mensal com ingressos para cinema, teatro e shows em toda a região metropolitana";
        p.reply = Json::array({long_});
        QVERIFY(p.open());
        PollsStrip *strip = p.strip();
        QVERIFY(strip);
        PollCard *card = strip->cards().at(0);
        auto *text = card->findChild<QLabel *>(u"pollOptionText"_qs);
        QVERIFY(text);
        QTRY_VERIFY(text->isVisible() && text->width() > 0);
        // The height follows the width on a later layout pass.
        QTRY_VERIFY(text->height() >= text->heightForWidth(text->width()));
        QTRY_VERIFY(text->height() > 2 * text->fontMetrics().height());   // more than one line, none cut
        QVERIFY(text->wordWrap());
        QCOMPARE(card->optionButtons().at(0)->accessibleName(), text->text());
        QTest::mouseClick(text, Qt::LeftButton);
        QTRY_COMPARE(p.votes(), 1);
    }

    // Two options and no removal at first; ten and no "Adicionar Opção";
    // the expiry picked and cleared; both buttons off while the save runs.
    void theEditor()
    {
        Polls p;
        QVERIFY(p.open());
        auto *dialog = new AddPollDialog(p.profiles(), std::nullopt, p.app.get());
        dialog->setDayPicker([](QWidget *, QDate, QDate, QDate initial) { return std::optional<QDate>(initial.addDays(2)); });
        dialog->show();
        QCOMPARE(dialog->title(), u"Criar Nova Enquete"_qs);
        QCOMPARE(dialog->optionFields().size(), 2);
        QVERIFY(dialog->removeButtons().isEmpty());
        for (int i = 0; i < 8; ++i)
            dialog->addOptionButton()->click();
        QCOMPARE(dialog->optionFields().size(), 10);
        QCOMPARE(dialog->removeButtons().size(), 10);
        QVERIFY(!dialog->addOptionButton()->isVisible());
        dialog->removeButtons().at(0)->click();
        QCOMPARE(dialog->optionFields().size(), 9);

        QCOMPARE(dialog->expiryText()->text(), u"Sem data definida"_qs);
        dialog->selectExpirationDate();
        QVERIFY(dialog->editor()->expiresAt());
        QCOMPARE(dialog->expiryText()->text(),
                 dialog->editor()->expiresAt()->toString(u"dd/MM/yyyy HH:mm"_qs));
        dialog->clearExpiryButton()->click();
        QCOMPARE(dialog->expiryText()->text(), u"Sem data definida"_qs);

        dialog->saveButton()->click();
        QCOMPARE(dialog->questionField()->errorText(), u"A pergunta é obrigatória."_qs);
        QTest::keyClicks(dialog->questionField()->lineEdit(), u"Qual dia?"_qs);
        QTest::keyClicks(dialog->optionFields().at(0)->lineEdit(), u"Sexta"_qs);
        dialog->optionFields().at(1)->lineEdit()->setText(u"Sábado"_qs);
        p.backend.hold("POST", kPolls);
        QPointer<AddPollDialog> shown(dialog);
        dialog->saveButton()->click();
        QVERIFY(!dialog->saveButton()->isEnabled());
        QVERIFY(!dialog->cancelButton()->isEnabled());
        QTRY_COMPARE(p.backend.heldCount(), 1);
        p.backend.release();
        QTRY_VERIFY(!shown || shown->result() == QDialog::Accepted);
        QVERIFY(QString::fromUtf8(p.backend.lastRequest().body).startsWith(
            uR"({"question":"Qual dia?","options":[{"text":"Sexta","is_custom":false},{"text":"Sábado","is_custom":false}])"_qs));
        delete shown.data();
    }

    // Archived or expired, in the reply's order; a poll that is neither is
    // left out.
    void theArchivedScreen()
    {
        Polls p;
        p.reply = Json::array({poll(1, 0), poll(2, -5), poll(3, 0, true), poll(4, 60)});
        QVERIFY(p.open());
        p.app->navigator()->pushNamed(Routes::archivedPolls);
        ArchivedPollsScreen *screen = nullptr;
        QTRY_VERIFY((screen = qobject_cast<ArchivedPollsScreen *>(p.app->navigator()->top())) != nullptr);
        QTRY_COMPARE(screen->polls()->state(), PollStripController::State::Loaded);
        QCOMPARE(p.backend.lastRequest().query.toString(), u"user_id=7&include_archived=true"_qs);
        const QList<PollCard *> cards = screen->cards();
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards.at(0)->controller()->poll().id, 2);
        QCOMPARE(cards.at(1)->controller()->poll().id, 3);
        QCOMPARE(cards.at(0)->height(), 420);
        QVERIFY(cards.at(0)->expiryLabel()->text().startsWith(u"Encerrada em: "_qs));
    }
};

QTEST_MAIN(PollWidgetsTest)
#include "test_poll_widgets.moc"
