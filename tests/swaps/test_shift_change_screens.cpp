// The two shift-swap request screens driven against the fake backend: the
// user's own requests (tabs, the colleague's decision, the receipt) and HR's
// approval (chips, the decision buttons and their arrangement, the refusal's
// justification, the badge recount).

#include "app/app_setup.h"
#include "support/recording_pdf_output.h"
#include "support/signed_in.h"

#include "app/my_app.h"
#include "providers/rh_badge_provider.h"
#include "providers/user_profile_provider.h"
#include "widgets/swaps/rh_shift_change_screen.h"
#include "widgets/swaps/shift_change_requests_screen.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/navigator.h"
#include "widgets/common/print_save_dialog.h"
#include "widgets/common/snack_bar.h"
#include "widgets/swaps/shift_change_request_card.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include <memory>

namespace {

const QString kRequests = QStringLiteral("/api/shift-change-requests");

// One request object; `extra` is appended inside the object.
QByteArray request(int id, int requester, const QString &status, const QString &extra = QString())
{
    // The requester's number fills both the id and the name, so requester 8 is "Pessoa 8" in
    // titles. The object is left open here for the optional fields that follow.
    QString json = QStringLiteral(R"({"id":%1,"requester_user_id":%2,"requester_user_name":"Pessoa %2",)"
                                  R"("swap_user_name":"Colega","original_date":"10/03/2025","original_shift_start":"08:00",)"
                                  R"("original_shift_end":"14:00","new_date":"12/03/2025","new_shift_start":"14:00",)"
                                  R"("new_shift_end":"20:00","reason":"Compromisso Pessoal","observations":"",)"
                                  R"("created_at":"2025-03-01T12:30:00Z")")
                       .arg(id)
                       .arg(requester);
    // A null status leaves the field out, while an empty but non-null one would be written as "".
    // Tests pass QString() to get a request without a status.
    if (!status.isNull())
        json += QStringLiteral(R"(,"status":"%1")").arg(status);
    // The extra text must be complete JSON members without a leading comma, such as
    // "swap_user_id":7. It is added after the placeholders are filled, so a percent sign in it is
    // left alone.
    if (!extra.isEmpty())
        json += QLatin1Char(',') + extra;
    return (json + QLatin1Char('}')).toUtf8();
}

QByteArray list(const QList<QByteArray> &items) { return '[' + items.join(',') + ']'; }

// Gives bodies a form without optional spacing, so tests can compare them as text. Key order and
// the blanks inside values still count.
QString compact(const QByteArray &body) { return QString::fromStdString(Json::parse(body.toStdString()).dump()); }

struct Fixture : SignedInWindow {
    // Points to the recorder that start() hands over to Platform. The fixture doesn't own it and
    // must not delete it.
    RecordingPdfOutput *pdfs = nullptr;

    // The window with user 7, an HR manager, signed in (no profile when
    // `signedIn` is false).
    bool start(bool signedIn = true)
    {
        auto recorder = std::make_unique<RecordingPdfOutput>();
        // Taken before the move below, after which the unique_ptr is empty.
        pdfs = recorder.get();
        Platform::setPdfOutput(std::move(recorder));
        // An empty byte array is how the base is told to start without a profile.
        return SignedInWindow::start(
            signedIn ? SignedIn::profile(QStringLiteral("gerente"), QStringLiteral("Gestão de Pessoas (RH)")) : QByteArray());
    }
    // Builds a screen, pushes it and waits for its first load to end. It returns null on a timeout
    // because the QVERIFY macros contain a plain return and can't be used in a function with a
    // result, so callers check the pointer themselves.
    template<typename Screen>
    Screen *open()
    {
        // Any type other than the HR screen gets the route of the user's own requests, so a third
        // screen would need a case here.
        auto *screen = build<Screen>(std::is_same_v<Screen, RhShiftChangeScreen> ? Routes::rhShiftChange
                                                                                : Routes::shiftChangeRequests);
        app->navigator()->push(screen);
        if (!QTest::qWaitFor([&] { return !screen->isLoading(); }, TestWait::boundMs))
            return nullptr;
        // Gives events posted at the end of the load, such as layout requests, a chance to run
        // before a test clicks or measures.
        QTest::qWait(20);
        return screen;
    }
    // The bodies sent with that method to that path, in order, compact.
    QStringList bodies(const QByteArray &method, const QString &path) const
    {
        QStringList out;
        for (const RecordedRequest &r : backend.requests()) {
            // The path must match exactly, so a decision on one request isn't mixed up with
            // another's.
            if (r.method == method && r.path == path)
                out.append(compact(r.body));
        }
        return out;
    }
};

// Searches at any depth and returns null when no button has that name. With several cards on
// screen the names repeat, so pass the card or its actions rather than the whole screen.
QPushButton *button(QWidget *within, const QString &name) { return within->findChild<QPushButton *>(name); }

// Sends real mouse events to the middle of the button, so a disabled button doesn't react, just as
// it wouldn't for a person.
void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }

// Presses the dialog's button with that text.
void press(QDialog *dialog, const QString &text)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
        if (b->text() == text) {
            click(b);
            // Leaves at once, because the click may close the dialog whose buttons are being
            // walked through.
            return;
        }
    }
    // Marks the test as failed but returns only from this helper; the calling test carries on.
    QFAIL(qPrintable(QStringLiteral("no button ") + text));
}

bool shows(QWidget *within, const QString &text)
{
    for (QLabel *label : within->findChildren<QLabel *>()) {
        // isVisible() also needs every parent to be shown, so a matching label on a hidden tab
        // isn't counted.
        if (label->text() == text && label->isVisible())
            return true;
    }
    return false;
}

} // namespace

class ShiftChangeScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // In the POSIX notation the number is what must be added to local time to get UTC, so this
        // zone is three hours behind UTC. Times on the cards then don't depend on the machine's
        // zone.
        qputenv("TZ", "<-03>3");
        // Makes the C library read the changed variable before any time is converted.
        tzset();
        // Applied once for the whole program, before the first widget is made.
        AppSetup::applyLooksAndBehaviour(*qApp);
    }

    // ------------------------------------------------------------ the card

    void cardShowsTheRequest()
    {
        // new_shift_start is left out on purpose, to show what a card does with half of a shift.
        const QByteArray json = R"({"id":1,"requester_user_id":7,"requester_user_name":"Pessoa 7",)"
                                R"("swap_user_name":"Colega","original_date":"10/03/2025","original_shift_start":"08:00",)"
                                R"("original_shift_end":"14:00","new_date":"12/03/2025","new_shift_end":"20:00",)"
                                R"("reason":"Compromisso Pessoal","observations":"Troca urgente","status":"denied",)"
                                R"("justification":"Escala cheia","created_at":"2025-03-01T12:30:00Z"})";
        const ShiftChangeRequest r = ShiftChangeRequest::fromJson(Json::parse(json.toStdString()));
        ShiftChangeRequestCard card(r, u"Sua Solicitação"_qs);
        QCOMPARE(card.title(), u"Sua Solicitação"_qs);
        QCOMPARE(card.statusLabel(), u"Recusada"_qs);
        QCOMPARE(card.detail(u"De:"_qs), std::optional<QString>(u"Pessoa 7 - 10/03/2025 (08:00 às 14:00)"_qs));
        // A missing start is shown as dashes as long as the end is known; the brackets stay.
        QCOMPARE(card.detail(u"Para:"_qs), std::optional<QString>(u"Colega - 12/03/2025 (--:-- às 20:00)"_qs));
        QCOMPARE(card.detail(u"Motivo:"_qs), std::optional<QString>(u"Compromisso Pessoal"_qs));
        QCOMPARE(card.detail(u"Justificativa da Recusa:"_qs), std::optional<QString>(u"Escala cheia"_qs));
        QCOMPARE(card.detail(u"Observações:"_qs), std::optional<QString>(u"Troca urgente"_qs));
        // 12:30 UTC is 09:30 in the zone set by initTestCase().
        QCOMPARE(card.detail(u"Criada em:"_qs), std::optional<QString>(u"01/03/2025 09:30"_qs));
        QLabel *justification = nullptr;
        // The values share one object name, so the refusal's label is found by its text.
        for (QLabel *l : card.findChildren<QLabel *>(u"detailValue"_qs))
            justification = l->text() == u"Escala cheia"_qs ? l : justification;
        // The reason for a refusal is drawn in red.
        QCOMPARE(justification->palette().color(QPalette::WindowText), QColor::fromRgba(0xFFD32F2F));

        // Without observations or a justification those rows are left out;
        // without both times the brackets go.
        const ShiftChangeRequest bare = ShiftChangeRequest::fromJson(Json::parse(R"({"id":2})"));
        ShiftChangeRequestCard plain(bare, u"x"_qs);
        // With neither name nor date given, the fallback name and the separator remain, including
        // its trailing space.
        QCOMPARE(plain.detail(u"De:"_qs), std::optional<QString>(u"Desconhecido - "_qs));
        // A row left out gives an empty optional, which is different from a row with an empty
        // text.
        QVERIFY(!plain.detail(u"Justificativa da Recusa:"_qs));
        QVERIFY(!plain.detail(u"Observações:"_qs));
        QCOMPARE(plain.statusLabel(), u"Desconhecido"_qs);
    }

    // ------------------------------------------------------------ own requests

    void ownScreenWithoutProfile()
    {
        Fixture f;
        QVERIFY(f.start(false));
        auto *screen = f.open<ShiftChangeRequestsScreen>();
        QVERIFY(screen);
        // The tabs stay in place even when the list can't be loaded.
        QVERIFY(screen->tabBar()->isVisible());
        QCOMPARE(screen->tabBar()->count(), 3);
        QCOMPARE(screen->bodyMessage(), u"Erro ao carregar solicitações: Perfil do usuário não encontrado."_qs);
        // The missing profile is noticed before anything is sent, as the query needs the user's
        // id.
        QCOMPARE(f.requestsTo("GET", kRequests), 0);
    }

    void ownScreenLoadStates_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << 200 << QByteArray("[]") << u"Nenhuma solicitação de troca encontrada."_qs;
        QTest::newRow("refused") << 500 << QByteArray(R"({"message":"x"})")
                                 << u"Erro ao carregar solicitações: Erro 500: Falha ao buscar solicitações de troca."_qs;
        // One element of the wrong shape fails the whole list.
        QTest::newRow("break time of the wrong type")
            << 200 << list({request(1, 7, u"approved"_qs), request(2, 7, u"approved"_qs, uR"("new_break_start":1300)"_qs)})
            << u"Erro ao carregar solicitações: resposta inválida do servidor: campo \"new_break_start\": esperado texto"_qs;
    }
    void ownScreenLoadStates()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        Fixture f;
        QVERIFY(f.start());
        f.backend.on("GET", kRequests, FakeReply::json(status, body));
        auto *screen = f.open<ShiftChangeRequestsScreen>();
        QVERIFY(screen);
        // Only the beginning is compared, so a more detailed error may follow the expected words.
        QVERIFY(screen->bodyMessage().startsWith(message));
        // The user's own list is asked for by id; the HR screen sends a different query to the
        // same path.
        QCOMPARE(f.backend.lastRequest().query.toString(), u"user_id=7"_qs);
        // The same whichever tab is chosen.
        screen->tabBar()->setCurrentIndex(2);
        QVERIFY(screen->bodyMessage().startsWith(message));
    }

    void ownRequestsAreSplitIntoTabs()
    {
        Fixture f;
        QVERIFY(f.start());
        // Besides the four known statuses, the list has "unknown", one the app doesn't know
        // ("cancelada") and a request with no status at all.
        f.backend.on("GET", kRequests,
                     FakeReply::json(200, list({request(1, 7, u"pending_swap_user_approval"_qs), request(2, 7, u"approved"_qs),
                                                request(3, 8, u"pending_hr_approval"_qs), request(4, 7, u"unknown"_qs),
                                                request(5, 7, u"denied"_qs), request(6, 7, u"cancelada"_qs),
                                                request(7, 7, QString())})));
        auto *screen = f.open<ShiftChangeRequestsScreen>();
        QVERIFY(screen);
        QStringList pending;
        for (ShiftChangeRequestCard *card : screen->cards(ShiftChangeRequestsController::PendingTab))
            pending.append(QString::number(card->request().id) + u' ' + card->statusLabel());
        // The pending tab takes whatever is neither approved nor denied, so requests 4, 6 and 7
        // aren't lost but appear there as unknown. The order of the reply is kept: 1, 3, 4, 6, 7.
        QCOMPARE(pending, QStringList({u"1 Aguardando Colega"_qs, u"3 Aguardando RH"_qs, u"4 Desconhecido"_qs,
                                       u"6 Desconhecido"_qs, u"7 Desconhecido"_qs}));
        QCOMPARE(screen->cards(ShiftChangeRequestsController::ApprovedTab).size(), 1);
        QCOMPARE(screen->cards(ShiftChangeRequestsController::ApprovedTab).at(0)->statusLabel(), u"Aprovada"_qs);
        QCOMPARE(screen->cards(ShiftChangeRequestsController::DeniedTab).size(), 1);

        // Only approved ones: the other two tabs say so.
        f.backend.on("GET", kRequests, FakeReply::json(200, list({request(2, 7, u"approved"_qs)})));
        // A second screen is opened to load the new reply, and the checks below are about that
        // one.
        screen = f.open<ShiftChangeRequestsScreen>();
        QVERIFY(screen);
        QCOMPARE(screen->cards(ShiftChangeRequestsController::ApprovedTab).size(), 1);
        QCOMPARE(screen->tabMessage(ShiftChangeRequestsController::PendingTab), u"Nenhuma solicitação pendente."_qs);
        QCOMPARE(screen->tabMessage(ShiftChangeRequestsController::DeniedTab), u"Nenhuma solicitação recusada."_qs);
        // A tab with cards has no message.
        QCOMPARE(screen->tabMessage(ShiftChangeRequestsController::ApprovedTab), QString());
        screen->tabBar()->setCurrentIndex(2);
        // The text must really be on show, not just known to the screen, so the denied tab is
        // chosen first.
        QVERIFY(shows(screen, u"Nenhuma solicitação recusada."_qs));
    }

    void actionsFollowWhoIsAsked_data()
    {
        QTest::addColumn<int>("requester");
        QTest::addColumn<QString>("status");
        // A piece of JSON for request()'s extra argument; empty when no colleague is named.
        QTest::addColumn<QString>("colleague");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("buttons");
        // On this screen the refusal comes first, the other way round from the buttons on the HR
        // cards.
        const QStringList decision{u"Recusar"_qs, u"Aprovar"_qs};
        QTest::newRow("own request waiting for the colleague")
            << 7 << u"pending_swap_user_approval"_qs << uR"("swap_user_id":8)"_qs << u"Sua Solicitação"_qs << QStringList();
        // User 7 is signed in for every row, so swap_user_id 7 makes the viewer the one who was
        // asked.
        QTest::newRow("the named colleague decides")
            << 8 << u"pending_swap_user_approval"_qs << uR"("swap_user_id":7)"_qs << u"Solicitação de Pessoa 8"_qs << decision;
        QTest::newRow("someone else's request names another colleague")
            << 8 << u"pending_swap_user_approval"_qs << uR"("swap_user_id":9)"_qs << u"Solicitação de Pessoa 8"_qs << QStringList();
        QTest::newRow("no colleague named") << 8 << u"pending_swap_user_approval"_qs << QString()
                                            << u"Solicitação de Pessoa 8"_qs << QStringList();
        // The colleague has already agreed by this stage, so being named no longer gives any
        // buttons.
        QTest::newRow("waiting for HR") << 8 << u"pending_hr_approval"_qs << uR"("swap_user_id":7)"_qs
                                        << u"Solicitação de Pessoa 8"_qs << QStringList();
        // The receipt is offered to the requester; the next row shows that the colleague doesn't
        // get it.
        QTest::newRow("own approved request") << 7 << u"approved"_qs << uR"("swap_user_id":8)"_qs << u"Sua Solicitação"_qs
                                              << QStringList{u"Baixar Comprovante"_qs};
        QTest::newRow("colleague's view of an approved request")
            << 8 << u"approved"_qs << uR"("swap_user_id":7)"_qs << u"Solicitação de Pessoa 8"_qs << QStringList();
        QTest::newRow("own refused request") << 7 << u"denied"_qs << uR"("swap_user_id":8)"_qs << u"Sua Solicitação"_qs
                                             << QStringList();
    }
    void actionsFollowWhoIsAsked()
    {
        QFETCH(int, requester);
        QFETCH(QString, status);
        QFETCH(QString, colleague);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);
        Fixture f;
        QVERIFY(f.start());
        f.backend.on("GET", kRequests, FakeReply::json(200, list({request(3, requester, status, colleague)})));
        auto *screen = f.open<ShiftChangeRequestsScreen>();
        QVERIFY(screen);
        // Finds the tab with the controller's own rule, so the rows needn't say where each status
        // belongs.
        const auto tab = ShiftChangeRequestsController::tabOf(status);
        QCOMPARE(screen->cards(tab).size(), 1);
        ShiftChangeRequestCard *card = screen->cards(tab).at(0);
        QCOMPARE(card->title(), title);
        QStringList shown;
        for (QPushButton *b : card->findChildren<QPushButton *>())
            shown.append(b->text());
        QCOMPARE(shown, buttons);
    }

    void colleagueDecisionSendsOnlyTheStatus()
    {
        Fixture f;
        QVERIFY(f.start());
        // Read by reference in the handler, so the test can change what a reload will find.
        QByteArray current = list({request(3, 8, u"pending_swap_user_approval"_qs, uR"("swap_user_id":7)"_qs)});
        f.backend.on("GET", kRequests, [&](const RecordedRequest &) { return FakeReply::json(200, current); });
        int putStatus = 409;
        f.backend.on("PUT", kRequests + "/3/status", [&](const RecordedRequest &) {
            return FakeReply::json(putStatus, R"({"message":"A solicitação aguarda a decisão do RH."})");
        });
        auto *screen = f.open<ShiftChangeRequestsScreen>();
        QVERIFY(screen);
        // This pointer is used again after the cancelled and the refused attempts. That works
        // because neither rebuilds the list.
        ShiftChangeRequestCard *card = screen->cards(ShiftChangeRequestsController::PendingTab).at(0);

        // Cancelling asks nothing of the backend.
        click(button(card, u"refuseButton"_qs));
        QDialog *ask = f.dialog(u"colleagueDecisionDialog"_qs);
        QVERIFY(ask);
        QCOMPARE(static_cast<AppAlertDialog *>(ask)->title(), u"Recusar Solicitação"_qs);
        QVERIFY(shows(ask, u"Tem certeza que deseja recusar esta troca de plantão?"_qs));
        press(ask, u"Cancelar"_qs);
        QTRY_VERIFY(!f.dialog(u"colleagueDecisionDialog"_qs));
        // A request that shouldn't be sent can't be waited for, so the event loop runs for a
        // moment before the count is read.
        QTest::qWait(30);
        QCOMPARE(f.requestsTo("PUT", kRequests + "/3/status"), 0);

        // A refused change leaves the list as it was.
        click(button(card, u"refuseButton"_qs));
        press(f.dialog(u"colleagueDecisionDialog"_qs), u"Confirmar"_qs);
        QTRY_VERIFY(f.snack());
        QCOMPARE(f.snack()->kind(), SnackBar::Kind::Error);
        QCOMPARE(f.snackText(), u"Erro ao atualizar solicitação: Erro 409: A solicitação aguarda a decisão do RH."_qs);
        // The colleague's decision carries the status alone; HR's also names who decided.
        QCOMPARE(f.bodies("PUT", kRequests + "/3/status"), QStringList{uR"({"status":"denied"})"_qs});
        // The single GET is the one made when the screen opened.
        QCOMPARE(f.requestsTo("GET", kRequests), 1);

        // Accepting: the status only, the green text, a reload.
        putStatus = 200;
        // Changed before the click, so the reload that follows the decision already finds the new
        // status.
        current = list({request(3, 8, u"pending_hr_approval"_qs, uR"("swap_user_id":7)"_qs)});
        click(button(card, u"acceptButton"_qs));
        ask = f.dialog(u"colleagueDecisionDialog"_qs);
        QCOMPARE(static_cast<AppAlertDialog *>(ask)->title(), u"Aprovar Solicitação"_qs);
        QVERIFY(shows(ask, u"Você confirma que aceita esta troca de plantão? A solicitação será enviada para aprovação do RH."_qs));
        press(ask, u"Confirmar"_qs);
        // Waits for the text and not just for a snack bar, as the one from the failed attempt may
        // still be showing.
        QTRY_COMPARE(f.snackText(), u"Troca aprovada e enviada para o RH."_qs);
        QCOMPARE(f.snack()->kind(), SnackBar::Kind::Success);
        // Accepting doesn't approve the swap but passes it on to HR. value(1) gives an empty
        // string instead of failing an assertion if the second body isn't there.
        QCOMPARE(f.bodies("PUT", kRequests + "/3/status").value(1), uR"({"status":"pending_hr_approval"})"_qs);
        // The second GET is the reload after the accepted decision.
        QTRY_COMPARE(f.requestsTo("GET", kRequests), 2);
        QTRY_VERIFY(!screen->isLoading());
        QTRY_COMPARE(screen->cards(ShiftChangeRequestsController::PendingTab).size(), 1);
        // Fetched again because the reload may have replaced the cards; the earlier pointer must
        // not be used from here on.
        card = screen->cards(ShiftChangeRequestsController::PendingTab).at(0);
        QCOMPARE(card->statusLabel(), u"Aguardando RH"_qs);
        // The request is now with HR, so its colleague can't decide a second time.
        QVERIFY(card->findChildren<QPushButton *>().isEmpty());
    }

    void receiptGoesToThePrintDialog_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        // The shortest text that passes for a PDF here; nothing in the test renders it.
        QTest::newRow("a PDF") << 200 << QByteArray("%PDF-1.4\n%fake\n%%EOF\n") << QString();
        QTest::newRow("not a PDF") << 200 << QByteArray("<html>erro</html>")
                                   << u"Erro ao gerar comprovante: O comprovante recebido não é um documento PDF."_qs;
        QTest::newRow("empty body") << 200 << QByteArray()
                                    << u"Erro ao gerar comprovante: O comprovante recebido não é um documento PDF."_qs;
        QTest::newRow("refused") << 404 << QByteArray(R"({"message":"x"})")
                                 << u"Erro ao gerar comprovante: Erro 404: Falha ao baixar o comprovante."_qs;
    }
    void receiptGoesToThePrintDialog()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        Fixture f;
        QVERIFY(f.start());
        f.backend.on("GET", kRequests, FakeReply::json(200, list({request(42, 7, u"approved"_qs)})));
        // Each row is served as application/pdf, even the HTML one, so a wrong document has to be
        // recognised by its bytes.
        f.backend.on("GET", kRequests + "/42/receipt", FakeReply::raw(status, body, "application/pdf"));
        auto *screen = f.open<ShiftChangeRequestsScreen>();
        QVERIFY(screen);
        click(button(screen->cards(ShiftChangeRequestsController::ApprovedTab).at(0), u"receiptButton"_qs));
        // A row without an error text is the one that should reach the print dialog.
        if (error.isEmpty()) {
            QTRY_COMPARE(f.pdfs->presented.size(), 1);
            // The suggested file name ends in the request's id, 42.
            QCOMPARE(f.pdfs->presented.at(0).name, std::optional<QString>(u"comprovante_troca_42.pdf"_qs));
            // The document is handed on unchanged.
            QCOMPARE(f.pdfs->presented.at(0).pdf, body);
            QCOMPARE(f.pdfs->presented.at(0).parent.data(), static_cast<QWidget *>(screen));
        } else {
            QTRY_VERIFY(f.snack());
            QCOMPARE(f.snack()->kind(), SnackBar::Kind::Error);
            QCOMPARE(f.snackText(), error);
            // A receipt that failed must not open the print dialog as well.
            QVERIFY(f.pdfs->presented.isEmpty());
        }
    }

    // ------------------------------------------------------------ HR approval

    void hrScreenLoadStates_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << 200 << QByteArray("[]") << u"Nenhuma solicitação pendente de aprovação."_qs;
        // The backend's own "Acesso negado." isn't shown: a failed load uses a fixed text after
        // the status code. Decisions, in contrast, do show the backend's message.
        QTest::newRow("refused") << 403 << QByteArray(R"({"message":"Acesso negado."})")
                                 << u"Erro ao carregar solicitações: Erro 403: Falha ao buscar solicitações de troca."_qs;
    }
    void hrScreenLoadStates()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        Fixture f;
        QVERIFY(f.start());
        f.backend.on("GET", kRequests, FakeReply::json(status, body));
        auto *screen = f.open<RhShiftChangeScreen>();
        QVERIFY(screen);
        QCOMPARE(screen->bodyMessage(), message);
        // HR asks for the list with this flag instead of a user's id.
        QCOMPARE(f.backend.lastRequest().query.toString(), u"hr=true"_qs);
    }

    void hrCardsOfferDecisionsOnlyWhileWaitingForHr()
    {
        Fixture f;
        QVERIFY(f.start());
        f.backend.on("GET", kRequests,
                     FakeReply::json(200, list({request(1, 8, u"pending_hr_approval"_qs), request(2, 7, u"approved"_qs),
                                                request(3, 8, u"denied"_qs, uR"("justification":"Sem cobertura")"_qs),
                                                request(4, 9, u"pending_swap_user_approval"_qs)})));
        auto *screen = f.open<RhShiftChangeScreen>();
        QVERIFY(screen);
        const QList<ShiftChangeRequestCard *> cards = screen->cards();
        // There are no tabs here: requests already decided are listed beside the waiting one.
        QCOMPARE(cards.size(), 4);
        QStringList seen;
        for (ShiftChangeRequestCard *card : cards) {
            QStringList buttons;
            for (QPushButton *b : card->findChildren<QPushButton *>())
                buttons.append(b->text());
            seen.append(card->title() + u" | "_qs + card->statusLabel() + u" | "_qs + buttons.join(u','));
        }
        // Request 4 is waiting for the colleague, a status the HR table doesn't hold, so it reads
        // as unknown and offers no decision.
        QCOMPARE(seen, QStringList({u"Solicitação de Pessoa 8 | Aguardando RH | Aprovar,Recusar"_qs,
                                    u"Solicitação de Pessoa 7 | Aprovada | "_qs,
                                    u"Solicitação de Pessoa 8 | Recusada | "_qs,
                                    u"Solicitação de Pessoa 9 | Desconhecido | "_qs}));
        QCOMPARE(cards.at(2)->detail(u"Justificativa da Recusa:"_qs), std::optional<QString>(u"Sem cobertura"_qs));
    }

    void hrButtonsFollowTheCardWidth()
    {
        Fixture f;
        QVERIFY(f.start());
        f.backend.on("GET", kRequests, FakeReply::json(200, list({request(1, 8, u"pending_hr_approval"_qs)})));
        auto *screen = f.open<RhShiftChangeScreen>();
        QVERIFY(screen);
        QWidget *actions = screen->cards().at(0)->actions();
        QPushButton *approve = button(actions, u"approveButton"_qs);
        QPushButton *refuse = button(actions, u"refuseButton"_qs);
        // Waits for the layout to give the actions their width, which is what the arrangement
        // depends on.
        QTRY_VERIFY(actions->width() >= RhShiftChangeScreen::wideActionsWidth);
        // Side by side, the refusal is on the left, although the approve button comes first among
        // the card's children.
        QTRY_VERIFY(refuse->geometry().right() < approve->geometry().left());
        QCOMPARE(refuse->geometry().center().y(), approve->geometry().center().y());
        // QRect::right() is the last column inside the rectangle, so a button flush with the edge
        // ends at the width minus one.
        QCOMPARE(approve->geometry().right(), actions->width() - 1);

        // Narrow enough to bring the actions below wideActionsWidth.
        f.app->resize(380, 900);
        QTRY_VERIFY(actions->width() < RhShiftChangeScreen::wideActionsWidth);
        // Stacked, the approval is on top, and the two checks below have both buttons fill the
        // whole width.
        QTRY_VERIFY(approve->geometry().bottom() < refuse->geometry().top());
        QCOMPARE(approve->width(), actions->width());
        QCOMPARE(refuse->width(), actions->width());
    }

    void hrApprovalSendsTheDeciderAndRecountsTheBadge()
    {
        Fixture f;
        QVERIFY(f.start());
        // The list doesn't change after an approval, so request 2 can be approved a second time
        // further down.
        f.backend.on("GET", kRequests, FakeReply::json(200, list({request(1, 8, u"pending_hr_approval"_qs),
                                                                  request(2, 9, u"pending_hr_approval"_qs)})));
        // Used for request 1 alone; request 2 is accepted from the start.
        int putStatus = 403;
        f.backend.on("PUT", kRequests + "/1/status", [&](const RecordedRequest &) {
            return FakeReply::json(putStatus, R"({"message":"Apenas o RH pode decidir esta solicitação."})");
        });
        f.backend.on("PUT", kRequests + "/2/status", FakeReply::json(200, R"({"message":"ok"})"));
        // Lets the count route fail later in the test while the decision itself still succeeds.
        int countStatus = 200;
        f.backend.on("GET", kRequests + "/pending-hr-count",
                     [&](const RecordedRequest &) { return FakeReply::json(countStatus, R"({"count":3})"); });
        // The app's own badge provider, so the test sees the recount that the screen's decision
        // causes.
        auto *badge = f.app->provider<RhBadgeProvider>();
        auto *screen = f.open<RhShiftChangeScreen>();
        QVERIFY(screen);

        // Approves the card at an index, through the dialog. The card is looked up on each call,
        // since a reload may have replaced it. A QVERIFY that fails in here ends the lambda, not
        // the test.
        const auto approve = [&](int index) {
            QWidget *actions = screen->cards().at(index)->actions();
            click(button(actions, u"approveButton"_qs));
            QDialog *ask = f.dialog(u"approveDialog"_qs);
            QVERIFY(ask);
            QCOMPARE(static_cast<AppAlertDialog *>(ask)->title(), u"Aprovar Solicitação"_qs);
            QVERIFY(shows(ask, u"Tem certeza que deseja aprovar esta troca?"_qs));
            press(ask, u"Confirmar"_qs);
            // Busy until the answer: a second decision cannot be sent meanwhile.
            QVERIFY(!button(actions, u"approveButton"_qs)->isEnabled());
            QVERIFY(!button(actions, u"refuseButton"_qs)->isEnabled());
        };

        // Refused: red text, buttons back, no reload, no recount.
        approve(0);
        QTRY_VERIFY(f.snack());
        QCOMPARE(f.snack()->kind(), SnackBar::Kind::Error);
        QCOMPARE(f.snackText(), u"Erro ao atualizar solicitação: Erro 403: Apenas o RH pode decidir esta solicitação."_qs);
        // HR's decision names the signed-in user beside the status.
        QCOMPARE(f.bodies("PUT", kRequests + "/1/status"), QStringList{uR"({"status":"approved","user_id":7})"_qs});
        // The buttons come back once the refusal has arrived, so the person can try again.
        QTRY_VERIFY(button(screen->cards().at(0)->actions(), u"approveButton"_qs)->isEnabled());
        QVERIFY(button(screen->cards().at(0)->actions(), u"refuseButton"_qs)->isEnabled());
        QCOMPARE(f.requestsTo("GET", kRequests), 1);
        // The badge isn't recounted when nothing has changed.
        QCOMPARE(f.requestsTo("GET", kRequests + "/pending-hr-count"), 0);

        // Accepted: green text, a reload and a recount.
        approve(1);
        QTRY_COMPARE(f.snackText(), u"Solicitação aprovada com sucesso."_qs);
        QCOMPARE(f.snack()->kind(), SnackBar::Kind::Success);
        QTRY_COMPARE(f.requestsTo("GET", kRequests), 2);
        // The 3 comes from the count route, not from the two requests in the list.
        QTRY_COMPARE(badge->pendingCount(), 3);

        // A recount that fails reads as none pending.
        countStatus = 500;
        // The reload from the previous approval must be over, or the card about to be clicked
        // could be replaced.
        QTRY_VERIFY(!screen->isLoading());
        approve(1);
        QTRY_COMPARE(f.requestsTo("GET", kRequests + "/pending-hr-count"), 2);
        // The request being counted doesn't mean its answer has been handled, so the fetch has to
        // end before the number is read.
        QTRY_VERIFY(!badge->isFetching());
        // The badge drops from 3 to 0: an old number isn't kept when the count can't be had.
        QCOMPARE(badge->pendingCount(), 0);
    }

    void hrListKeepsItsPlaceAfterAFailedDecision()
    {
        Fixture f;
        QVERIFY(f.start());
        QList<QByteArray> waiting;
        // Twelve cards make the list taller than the window, so that there is something to scroll.
        for (int id = 1; id <= 12; ++id)
            waiting.append(request(id, 8, u"pending_hr_approval"_qs));
        f.backend.on("GET", kRequests, FakeReply::json(200, list(waiting)));
        f.backend.on("PUT", kRequests + "/6/status", FakeReply::json(500, R"({"message":"Falha no servidor."})"));
        auto *screen = f.open<RhShiftChangeScreen>();
        QVERIFY(screen);
        auto *scroll = screen->findChild<QScrollArea *>();
        // Index 5 is request 6, the one whose decision the backend answers with a failure.
        ShiftChangeRequestCard *card = screen->cards().at(5);
        scroll->ensureWidgetVisible(card);
        const int place = scroll->verticalScrollBar()->value();
        // At the very top the later comparisons would pass even if the list jumped back there.
        QVERIFY(place > 0);

        click(button(card->actions(), u"approveButton"_qs));
        press(f.dialog(u"approveDialog"_qs), u"Confirmar"_qs);
        // First with the decision just sent, and again below once it has failed: neither step may
        // move the list.
        QCOMPARE(scroll->verticalScrollBar()->value(), place);
        QTRY_COMPARE(f.snackText(), u"Erro ao atualizar solicitação: Erro 500: Falha no servidor."_qs);
        // The same card is still in use here, as a failed decision doesn't rebuild the list.
        QTRY_VERIFY(button(card->actions(), u"approveButton"_qs)->isEnabled());
        QCOMPARE(scroll->verticalScrollBar()->value(), place);
    }

    void hrRefusalNeedsAJustification()
    {
        Fixture f;
        QVERIFY(f.start());
        f.backend.on("GET", kRequests, FakeReply::json(200, list({request(5, 8, u"pending_hr_approval"_qs)})));
        f.backend.on("PUT", kRequests + "/5/status", FakeReply::json(200, R"({"message":"ok"})"));
        f.backend.on("GET", kRequests + "/pending-hr-count", FakeReply::json(200, R"({"count":0})"));
        auto *screen = f.open<RhShiftChangeScreen>();
        QVERIFY(screen);
        click(button(screen->cards().at(0)->actions(), u"refuseButton"_qs));
        QDialog *ask = f.dialog(u"refuseDialog"_qs);
        QVERIFY(ask);
        QCOMPARE(static_cast<AppAlertDialog *>(ask)->title(), u"Recusar Solicitação"_qs);
        auto *field = ask->findChild<QPlainTextEdit *>(u"justificationField"_qs);
        QCOMPARE(field->placeholderText(), u"Descreva o motivo da recusa..."_qs);
        QVERIFY(shows(ask, u"Justificativa (obrigatório)"_qs));

        // Both a null text and one made of spaces and a line break count as no justification. The
        // dialog stays open with its hint, so the loop can press the same button again.
        for (const QString &blank : {QString(), u"   \n  "_qs}) {
            field->setPlainText(blank);
            press(ask, u"Confirmar Recusa"_qs);
            QVERIFY(shows(ask, u"Por favor, informe o motivo da recusa."_qs));
            QVERIFY(ask->isVisible());
        }
        // Leaves time for a request sent by mistake to arrive before the count is read.
        QTest::qWait(30);
        QCOMPARE(f.requestsTo("PUT", kRequests + "/5/status"), 0);

        field->setPlainText(u"  Sem cobertura no dia  "_qs);
        press(ask, u"Confirmar Recusa"_qs);
        QTRY_VERIFY(!f.dialog(u"refuseDialog"_qs));
        QTRY_COMPARE(f.snackText(), u"Solicitação recusada com sucesso."_qs);
        // Blanks matter only for deciding whether there is a text at all; what is sent keeps them
        // on both sides.
        QCOMPARE(f.bodies("PUT", kRequests + "/5/status"),
                 QStringList{uR"({"status":"denied","user_id":7,"justification":"  Sem cobertura no dia  "})"_qs});

        // Opened again, the field starts empty.
        QTRY_VERIFY(!screen->isLoading());
        // The backend still lists the request as pending, so the reloaded card can be refused
        // again.
        click(button(screen->cards().at(0)->actions(), u"refuseButton"_qs));
        QTRY_VERIFY(f.dialog(u"refuseDialog"_qs));
        // The text typed for the earlier refusal must not be carried over to the next one.
        QCOMPARE(f.dialog(u"refuseDialog"_qs)->findChild<QPlainTextEdit *>()->toPlainText(), QString());
    }

    void hrDecisionNeedsASignedInProfile()
    {
        Fixture f;
        QVERIFY(f.start(false));
        // The HR list asks for no user id, so it loads without a profile and the approve button is
        // there to press.
        f.backend.on("GET", kRequests, FakeReply::json(200, list({request(1, 8, u"pending_hr_approval"_qs)})));
        auto *screen = f.open<RhShiftChangeScreen>();
        QVERIFY(screen);
        click(button(screen->cards().at(0)->actions(), u"approveButton"_qs));
        press(f.dialog(u"approveDialog"_qs), u"Confirmar"_qs);
        QTRY_VERIFY(f.snack());
        QCOMPARE(f.snack()->kind(), SnackBar::Kind::Error);
        // The missing profile is found when the decision is to be sent, because its body must name
        // the user.
        QCOMPARE(f.snackText(), u"Erro ao atualizar solicitação: Perfil do usuário não encontrado."_qs);
        QTest::qWait(30);
        QCOMPARE(f.requestsTo("PUT", kRequests + "/1/status"), 0);
        // A decision that was never sent must not leave the card locked as if one were under way.
        QVERIFY(button(screen->cards().at(0)->actions(), u"approveButton"_qs)->isEnabled());
    }
};

// Supplies the QApplication that the widgets need and that initTestCase() passes on as qApp.
QTEST_MAIN(ShiftChangeScreensTest)
#include "test_shift_change_screens.moc"
