// The home tab's alerts card and the form "Adicionar Novo Aviso", as a
// person sees them.

#include "app/app_setup.h"
#include "support/signed_in.h"

#include "app/my_app.h"
#include "widgets/theme/theme.h"
#include "widgets/common/navigator.h"
#include "providers/avisos_provider.h"
#include "widgets/common/choice_field.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/section_state.h"
#include "widgets/common/text_field.h"
#include "widgets/home/add_aviso_dialog.h"
#include "widgets/home/avisos_card.h"
#include "widgets/notices/notice_card_content.h"
#include "widgets/notices/notice_detail_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds one alert as the backend would send it. The title is used twice, so aviso(1, "Um",
// "info") carries "Um" and the subtitle "Sub Um". noticeId goes in without quotes: the default
// gives a JSON null, "5" gives the number 5. Nothing is escaped, so a title with a quote or a
// backslash would break the JSON.
QByteArray aviso(int id, const char *title, const char *type, const char *noticeId = "null")
{
    return QByteArray(R"({"id":)") + QByteArray::number(id) + R"(,"title":")" + title
        + R"(","subtitle":"Sub )" + title + R"(","type":")" + type
        + R"(","created_at":"2026-12-14T12:00:00Z","notice_id":)" + noticeId + R"(,"author_name":null})";
}

// The signed-in window with the card on a screen of its own, the alerts
// answered by `avisos`.
struct CardFixture {
    SignedInWindow w;
    AvisosCard *card = nullptr;

    bool open(const QString &cargo, int status, const QByteArray &avisos)
    {
        // The route is in place before the window starts, so a load made during start-up already
        // gets this test's answer.
        w.backend.on("GET", "/api/avisos", FakeReply::json(status, avisos));
        if (!w.start(SignedIn::profile(cargo)))
            return false;
        auto *screen = new QWidget;
        auto *layout = new QVBoxLayout(screen);
        card = new AvisosCard(w.holder<AvisosProvider>(), w.profiles());
        layout->addWidget(card);
        w.app->navigator()->push(screen);
        w.app->provider<AvisosProvider>()->fetchAvisos();   // with the routes of this test
        // Gives false when the provider is still loading after the bound, so the caller's QVERIFY
        // ends the case there instead of letting it look at a half-filled card.
        return QTest::qWaitFor([&] { return !w.app->provider<AvisosProvider>()->isLoading(); }, TestWait::boundMs);
    }
    // Reads the card as one string per item, with "!" added when the item's "warning" property is
    // set. A single list comparison then checks the number, order, text and warning look of the
    // alerts together. Each item must hold a label named "avisoTitle", as the lookup is
    // dereferenced directly.
    QStringList titles() const
    {
        QStringList list;
        for (QWidget *item : card->items())
            list << item->findChild<QLabel *>("avisoTitle")->text() + (item->property("warning").toBool() ? "!" : "");
        return list;
    }
};

} // namespace

// Every case opens its own CardFixture, so routes, recorded requests and dialogs never carry over
// from one case to the next. The role passed to open() decides whether the add button shows.
class AvisosCardTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The application's look: these cases read colours off the screen.
    void initTestCase() { AppSetup::applyLooksAndBehaviour(*qApp); }

    // Five alerts are sent and three must remain, in the backend's order. Of the types used here
    // only "warning" earns the "!" mark, so "Um" has it and the other two do not.
    void showsTheFirstThreeInOrder()
    {
        CardFixture f;
        QVERIFY(f.open(QStringLiteral("colaborador"), 200,
                       "[" + aviso(1, "Um", "warning") + "," + aviso(2, "Dois", "urgente") + "," + aviso(3, "Tres", "info")
                           + "," + aviso(4, "Quatro", "warning") + "," + aviso(5, "Cinco", "info") + "]"));
        QTRY_COMPARE(f.titles(), (QStringList{u"Um!"_qs, u"Dois"_qs, u"Tres"_qs}));   // "urgente" reads as information
        QVERIFY(!f.card->addButton()->isVisible());   // a user who may not post
    }

    void statesOfTheBody_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << 500 << QByteArray("{}")
                                 << "Falha ao carregar os avisos: Exception: Erro de conexão: Exception: Falha ao "
                                    "carregar avisos: 500";
        // The status is 200, yet the body must read as a failure: one alert that cannot be parsed
        // costs the whole list, not just its own line.
        QTest::newRow("an alert without created_at fails the list")
            << 200 << QByteArray(R"([{"id":1,"title":"T","subtitle":"S","type":"info"}])")
            << "Falha ao carregar os avisos: Exception: Erro de conexão: resposta inválida do servidor";
        QTest::newRow("empty") << 200 << QByteArray("[]") << "Nenhum aviso no momento.";
    }
    void statesOfTheBody()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        CardFixture f;
        QVERIFY(f.open(QStringLiteral("gerente"), status, body));
        QLabel *message = f.card->state()->messageLabel();
        // Only the start of the text is compared. The failure message is part of the condition, so
        // a mismatch prints what the label really showed.
        QTRY_VERIFY2(message->isVisible() && message->text().startsWith(text), qPrintable(message->text()));
        // The status alone cannot tell an error, as the unreadable list comes with 200. Its
        // expected text starts with "Falha", which makes this true; the empty list gives false.
        // The next line then demands the failure colour in exactly the error rows.
        const bool error = status != 200 || text.startsWith(u"Falha"_qs);
        QCOMPARE(message->palette().color(QPalette::WindowText) == Theme::failure, error);
        // The add button depends on the role and not on the load: a manager keeps it in all three
        // rows, the failed ones included.
        QVERIFY(f.card->addButton()->isVisible());
    }

    // Three clicks on one card: an alert without a notice, one whose notice is gone and one whose
    // notice loads. The failing click comes before the good one, so the last part also shows that
    // a failure does not block later openings.
    void onlyLinkedAlertsOpenTheirNotice()
    {
        CardFixture f;
        QVERIFY(f.open(QStringLiteral("colaborador"), 200,
                       "[" + aviso(1, "Solto", "info") + "," + aviso(2, "Ligado", "info", "5") + ","
                           + aviso(3, "Sumido", "info", "99") + "]"));
        f.w.backend.on("GET", "/api/notices/5",
                       FakeReply::json(200, R"({"id":5,"title":"Vacinação","content":"Texto","author_name":"Ana"})"));
        f.w.backend.on("GET", "/api/notices/99", FakeReply::json(404, R"({"message":"Notícia não encontrada."})"));
        QTRY_COMPARE(f.card->items().size(), 3);

        // The count is taken before the click because the card's own loads are already in the
        // list; only a difference would mean the click sent something.
        const auto before = f.w.backend.requests().size();
        QTest::mouseClick(f.card->items()[0], Qt::LeftButton);
        // A request that must not happen cannot be polled for, so the test gives it a fixed time
        // to show up.
        QTest::qWait(50);
        QCOMPARE(f.w.backend.requests().size(), before);
        QVERIFY(!f.w.dialog("noticeWaitingDialog"));

        QTest::mouseClick(f.card->items()[2], Qt::LeftButton);
        QTRY_COMPARE(f.w.snackText(), u"Erro ao carregar notícia: Erro de conexão ao buscar notícia: Erro 404: "
                                      "Falha ao carregar a notícia."_qs);
        // A notice that fails to load is told in the default style, unlike the form's failed save
        // below, which uses the error kind.
        QCOMPARE(f.w.snack()->kind(), SnackBar::Kind::Default);
        // The waiting dialog may outlast the message for a moment, hence the polling. Once it is
        // gone, no detail dialog may have taken its place.
        QTRY_VERIFY(!f.w.dialog("noticeWaitingDialog"));
        QVERIFY(!f.w.dialog("noticeDetailDialog"));

        QTest::mouseClick(f.card->items()[1], Qt::LeftButton);
        NoticeDetailDialog *detail = nullptr;
        // The assignment inside the condition keeps the pointer from the poll that succeeds. The
        // extra parentheses mark it as intended.
        QTRY_VERIFY((detail = f.w.dialog<NoticeDetailDialog>("noticeDetailDialog")));
        QCOMPARE(detail->content()->notice().title, u"Vacinação"_qs);
        QVERIFY(!f.w.dialog("noticeWaitingDialog"));
        // One click costs one request: neither the opened notice nor the missing one is fetched
        // twice.
        QCOMPARE(f.w.requestsTo("GET", "/api/notices/5"), 1);
        QCOMPARE(f.w.requestsTo("GET", "/api/notices/99"), 1);
    }

    // One dialog goes through three submits: refused by its own check, answered with the wrong
    // status, then accepted. What was typed in an earlier step is still there in the next, so the
    // order of the steps matters.
    void addingFromTheCard()
    {
        CardFixture f;
        QVERIFY(f.open(QStringLiteral("admin"), 200, "[" + aviso(1, "Um", "info") + "]"));
        f.w.backend.on("GET", "/api/notices", FakeReply::json(500, "{}"));
        f.w.backend.on("POST", "/api/avisos", FakeReply::json(200, aviso(9, "Novo", "info")));
        QTRY_VERIFY(f.card->addButton()->isVisible());
        QTest::mouseClick(f.card->addButton(), Qt::LeftButton);
        AddAvisoDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = f.w.dialog<AddAvisoDialog>("AddAvisoDialog")));
        QTRY_VERIFY(dialog->noticeField()->isVisible());   // the failed load leaves an empty picker
        QCOMPARE(dialog->noticeField()->comboBox()->count(), 0);
        QCOMPARE(dialog->typeField()->value(), std::optional<QString>(u"info"_qs));
        // The link picker is outlined, the type field above it filled: the
        // edge of a box against the fill just inside it.
        const auto edgeAndFill = [](QWidget *box) {
            // Samples the middle row of the box, away from the rounded or joined corners: x = 0 is
            // the edge and x = 4 lies just inside it. Both come back as "#rrggbb" names, so they
            // compare as plain strings.
            const QImage shot = box->grab().toImage();
            const int y = shot.height() / 2;
            return std::pair(QColor(shot.pixel(0, y)).name(), QColor(shot.pixel(4, y)).name());
        };
        const auto [linkEdge, linkFill] = edgeAndFill(dialog->noticeField()->comboBox());
        QCOMPARE(linkFill, u"#ffffff"_qs);
        // Lightness runs from 0 to 255 and white is 255. Anything under 200 counts as a visible
        // line, without tying the test to one exact grey.
        QVERIFY2(QColor(linkEdge).lightness() < 200, qPrintable(linkEdge));
        const auto [typeEdge, typeFill] = edgeAndFill(dialog->typeField()->comboBox());
        QCOMPARE(typeEdge, typeFill);

        // An empty subtitle: its message, nothing sent.
        QTest::keyClicks(dialog->titleField()->lineEdit(), "Novo");
        QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
        // Compared without polling: the check runs within the click itself, so the message is
        // there when the click returns.
        QCOMPARE(dialog->subtitleField()->errorText(), u"Subtítulo é obrigatório"_qs);
        QCOMPARE(f.w.requestsTo("POST", "/api/avisos"), 0);

        // 200 instead of 201: red message, the dialog stays with its input.
        QTest::keyClicks(dialog->subtitleField()->lineEdit(), "Sala 2");
        QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
        QTRY_COMPARE(f.w.snackText(), u"Erro ao criar aviso: Exception: Falha ao criar aviso: 200"_qs);
        QCOMPARE(f.w.snack()->kind(), SnackBar::Kind::Error);
        // The button is polled because the message can appear before the form is usable again, and
        // the third submit needs it enabled.
        QTRY_VERIFY(dialog->addButton()->isEnabled());
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->subtitleField()->text(), u"Sala 2"_qs);

        // Earlier loads are counted first, so the check below asks for exactly one more, however
        // many the opening of the window and card took.
        const int loads = f.w.requestsTo("GET", "/api/avisos");
        f.w.backend.on("POST", "/api/avisos", FakeReply::json(201, aviso(9, "Novo", "info")));
        QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
        QTRY_COMPARE(f.w.snackText(), u"Aviso adicionado com sucesso!"_qs);
        QTRY_VERIFY(!f.w.dialog("AddAvisoDialog"));
        QTRY_COMPARE(f.w.requestsTo("GET", "/api/avisos"), loads + 1);
        // The last request is the reload awaited just above, so the POST is the one before it.
        // "info" is the type field's untouched default, 7 the signed-in user's id, and the null
        // shows that no notice was picked.
        QCOMPARE(f.w.backend.requests().at(f.w.backend.requests().size() - 2).body,
                 QByteArray(R"({"title":"Novo","subtitle":"Sala 2","type":"info","author_id":7,"notice_id":null})"));
    }
};

QTEST_MAIN(AvisosCardTest)
#include "test_avisos_card.moc"
