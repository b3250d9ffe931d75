// The poll editor's rules without widgets: two to ten options, the
// trimming of options and the warning, a question of spaces, the expiry
// picked (today is the end of today), edit mode's values, one save at a
// time, and a refusal that keeps everything.

#include "support/signed_in.h"

#include "controllers/polls/poll_editor_controller.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QString kPolls = QStringLiteral("/api/polls");
const QDateTime kNow(QDate(2026, 12, 15), QTime(14, 37, 21));

struct Editor : SignedInProfile {
    std::unique_ptr<PollEditorController> editor;
    QList<Feedback> messages;
    int saved = 0;

    bool open(std::optional<Poll> poll = std::nullopt, const QByteArray &profile = SignedIn::profile(u"gerente"_qs))
    {
        backend.on("POST", kPolls, FakeReply::json(201, "{}"));
        backend.on("PUT", kPolls + u"/4"_qs, FakeReply::json(200, "{}"));
        if (!(profile.isEmpty() ? backend.start() : start(profile)))
            return false;
        editor = std::make_unique<PollEditorController>(&profiles, std::move(poll));
        editor->setClock([] { return kNow; });
        QObject::connect(editor.get(), &PollEditorController::feedback, [this](const Feedback &m) { messages.append(m); });
        QObject::connect(editor.get(), &PollEditorController::saved, [this] { ++saved; });
        return true;
    }
    QString lastBody() const { return QString::fromUtf8(backend.lastRequest().body); }
    int writes() const { return backend.requestCount("POST", kPolls) + backend.requestCount("PUT", kPolls + u"/4"_qs); }
};

} // namespace

class PollEditorControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SignedIn::useClinicClock(); }

    // Two options at first and no removal; up to ten; removal from three.
    void twoToTenOptions()
    {
        Editor e;
        QVERIFY(e.open());
        QCOMPARE(e.editor->options().size(), 2);
        QVERIFY(!e.editor->canRemoveOption());
        e.editor->removeOption(0);
        QCOMPARE(e.editor->options().size(), 2);
        e.editor->addOption();
        QVERIFY(e.editor->canRemoveOption());
        for (int i = 0; i < 10; ++i)
            e.editor->addOption();
        QCOMPARE(e.editor->options().size(), 10);
        QVERIFY(!e.editor->canAddOption());
        e.editor->setOptionText(4, u"quinta"_qs);
        e.editor->setOptionCustom(4, true);
        e.editor->removeOption(3);
        QCOMPARE(e.editor->options().size(), 9);
        QCOMPARE(e.editor->options().at(3), (PollOptionDraft{u"quinta"_qs, true}));
    }

    // Options trimmed and the empty ones dropped; fewer than two left is
    // the orange warning; a question of spaces is sent as typed; an empty
    // one is marked and nothing goes.
    void whatIsSent_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("body");      // empty: nothing sent
        QTest::addColumn<QString>("message");
        QTest::newRow("middle of spaces") << "Qual dia?" << QStringList{u" Sexta "_qs, u"   "_qs, u"Sábado"_qs}
                                          << R"({"question":"Qual dia?","options":[{"text":"Sexta","is_custom":false},)"
                                             R"({"text":"Sábado","is_custom":false}],"author_id":7,"expires_at":null})"
                                          << QString();
        QTest::newRow("one filled") << "Qual dia?" << QStringList{u"Sexta"_qs, QString(), u" "_qs} << QString()
                                    << "A enquete deve ter pelo menos duas opções válidas.";
        QTest::newRow("question of spaces") << "  " << QStringList{u"A"_qs, u"B"_qs}
                                            << R"({"question":"  ","options":[{"text":"A","is_custom":false},)"
                                               R"({"text":"B","is_custom":false}],"author_id":7,"expires_at":null})"
                                            << QString();
        QTest::newRow("no question") << "" << QStringList{u"A"_qs, u"B"_qs} << QString() << QString();
    }
    void whatIsSent()
    {
        QFETCH(QString, question);
        QFETCH(QStringList, options);
        QFETCH(QString, body);
        QFETCH(QString, message);
        Editor e;
        QVERIFY(e.open());
        e.editor->setQuestion(question);
        while (e.editor->options().size() < options.size())
            e.editor->addOption();
        for (int i = 0; i < options.size(); ++i)
            e.editor->setOptionText(i, options.at(i));
        e.editor->submit();
        QCOMPARE(e.editor->questionMissing(), question.isEmpty());
        if (!body.isEmpty()) {
            QTRY_COMPARE(e.saved, 1);
            QCOMPARE(e.lastBody(), body);
            QVERIFY(e.messages.isEmpty());
        } else {
            QTest::qWait(50);
            QCOMPARE(e.writes(), 0);
            if (message.isEmpty())
                QVERIFY(e.messages.isEmpty());
            else
                QCOMPARE(e.messages, (QList<Feedback>{{message, Feedback::Warning}}));
        }
    }

    // The day after tomorrow at the current hour and minute; today, the end
    // of today; the same day again changes nothing; the range is a year.
    void theExpiry()
    {
        Editor e;
        QVERIFY(e.open());
        QCOMPARE(e.editor->lastExpiryDay(), kNow.addDays(365));
        QSignalSpy changed(e.editor.get(), &PollEditorController::changed);
        e.editor->pickExpiryDay(QDate(2026, 12, 17));
        QCOMPARE(e.editor->expiresAt(), std::optional<QDateTime>(QDateTime(QDate(2026, 12, 17), QTime(14, 37))));
        e.editor->pickExpiryDay(QDate(2026, 12, 17));
        QCOMPARE(changed.size(), 1);
        e.editor->pickExpiryDay(kNow.date());
        QCOMPARE(e.editor->expiresAt(), std::optional<QDateTime>(QDateTime(kNow.date(), QTime(23, 59, 59))));
        e.editor->clearExpiry();
        QCOMPARE(e.editor->expiresAt(), std::nullopt);
    }

    // Edit mode starts from the poll; the expiry kept from a "Z" reply goes
    // back with "Z", a cleared one as null; options go without ids.
    void editMode()
    {
        Poll poll;
        poll.id = 4;
        poll.question = QStringLiteral("Uniforme?");
        poll.options = {{40, u"Sim"_qs, 3, {}, false}, {41, u"Outro"_qs, 1, {}, true}};
        poll.expiresAt = QDateTime(QDate(2027, 1, 15), QTime(17, 37), Qt::UTC);
        Editor e;
        QVERIFY(e.open(poll));
        QVERIFY(e.editor->isEditing());
        QCOMPARE(e.editor->options(), (QList<PollOptionDraft>{{u"Sim"_qs, false}, {u"Outro"_qs, true}}));
        e.editor->submit();
        QTRY_COMPARE(e.saved, 1);
        QCOMPARE(e.lastBody(), uR"({"question":"Uniforme?","options":[{"text":"Sim","is_custom":false},)"
                               R"({"text":"Outro","is_custom":true}],"expires_at":"2027-01-15T17:37:00.000Z"})"_qs);
        e.editor->clearExpiry();
        e.editor->submit();
        QTRY_COMPARE(e.saved, 2);
        QVERIFY(e.lastBody().endsWith(u"\"expires_at\":null}"_qs));
    }

    // One save at a time; a refusal says why (in both modes "Falha ao criar
    // enquete: ") and keeps the values; no profile sends nothing.
    void savingOnce()
    {
        Editor e;
        QVERIFY(e.open());
        e.backend.on("POST", kPolls, FakeReply::json(400, "{}"));
        e.backend.hold("POST", kPolls);
        e.editor->setQuestion(u"Qual dia?"_qs);
        e.editor->setOptionText(0, u"A"_qs);
        e.editor->setOptionText(1, u"B"_qs);
        e.editor->submit();
        QVERIFY(e.editor->isSubmitting());
        e.editor->submit();
        QTRY_COMPARE(e.backend.heldCount(), 1);
        e.backend.release();
        QTRY_COMPARE(e.messages.size(), 1);
        QCOMPARE(e.messages.constFirst(),
                 (Feedback{u"Falha ao criar enquete: Exception: Falha ao criar a enquete."_qs, Feedback::Error}));
        QVERIFY(!e.editor->isSubmitting());
        QCOMPARE(e.writes(), 1);
        QCOMPARE(e.saved, 0);
        QCOMPARE(e.editor->question(), u"Qual dia?"_qs);

        Editor nobody;
        QVERIFY(nobody.open(std::nullopt, QByteArray()));
        nobody.editor->setQuestion(u"Qual dia?"_qs);
        nobody.editor->submit();
        QCOMPARE(nobody.messages, (QList<Feedback>{{u"Erro: Usuário não autenticado."_qs, Feedback::Error}}));
        QVERIFY(!nobody.editor->isSubmitting());
    }
};

QTEST_GUILESS_MAIN(PollEditorControllerTest)
#include "test_poll_editor_controller.moc"
