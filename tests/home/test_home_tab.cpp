// The home tab as a person sees it: the welcome line, the two grids at their
// thresholds, every card fitting its content in one column, the
// assistant, the duty card's lines and actions, the calendar, the thought's
// link, and the live refresh through the development backend.

#include "support/devserver_process.h"
#include "support/fake_url_opener.h"
#include "support/signed_in.h"

#include "controllers/home/duty_card_controller.h"
#include "controllers/home/home_controller.h"
#include "platform/url_opener.h"
#include "providers/calendar_provider.h"
#include "widgets/shell/dashboard_screen.h"
#include "services/shell/auth_service.h"
#include "services/schedule/escala_medica_service.h"
#include "services/socket_io_client.h"
#include "utils/api_constants.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/month_calendar.h"
#include "widgets/common/navigator.h"
#include "widgets/common/ratio_grid_layout.h"
#include "widgets/common/route_names.h"
#include "widgets/shell/dashboard_header.h"
#include "widgets/home/inicial_section.h"
#include "widgets/home/anonymous_suggestion_card.h"
#include "widgets/home/assistant_card.h"
#include "widgets/home/avisos_card.h"
#include "widgets/home/calendar_card.h"
#include "widgets/home/thought_card.h"
#include "widgets/home/today_duty_card.h"
#include "widgets/notices/notice_card_content.h"
#include "widgets/notices/pinned_notices_carousel_dialog.h"
#include "widgets/common/doctor_combo_field.h"
#include "widgets/swaps/register_shift_change_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace {

const QString kSchedules = QStringLiteral("/api/escala-medica/schedules/today");
const QString kSwaps = QStringLiteral("/api/escala-medica/shift-changes/today");
const QString kStatuses = QStringLiteral("/api/duty-status/today");

// The dashboard of the signed-in user, opened in the window; its home tab,
// once every card is in. The news board loads with the dashboard: its first
// page is answered, so that no error message of its own replaces the one a
// test looks for.
InitialSection *openHome(SignedInWindow &w)
{
    w.backend.on("GET", "/api/notices", FakeReply::json(200, R"({"notices":[],"total_pages":1})"));
    w.app->navigator()->replaceNamed(Routes::dashboard, SignedIn::userId);
    InitialSection *home = nullptr;
    const bool built = QTest::qWaitFor(
        [&] { return (home = w.app->findChild<InitialSection *>()) != nullptr && home->cardsBuilt(); }, TestWait::boundMs);
    return built ? home : nullptr;
}

QStringList texts(const QWidget *root, const QString &name)
{
    QStringList found;
    for (auto *label : root->findChildren<QLabel *>(name)) {
        if (label->isVisibleTo(root))
            found << label->text();
    }
    return found;
}

// The blank band at the bottom of `card`: from the lowest thing it shows (a
// text's last line, a field, a button, a picture) to its edge.
int blankUnder(QWidget *card)
{
    int lowest = 0;
    for (QWidget *w : card->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(card))
            continue;
        const auto children = w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        if (std::any_of(children.cbegin(), children.cend(), [w](QWidget *c) { return c->isVisibleTo(w); }))
            continue;
        int top = w->mapTo(card, QPoint()).y();
        int height = w->height();
        if (auto *label = qobject_cast<QLabel *>(w); label && label->wordWrap()) {
            // A text taller than its lines leaves the rest blank.
            const int needed = std::min(height, label->heightForWidth(label->width()));
            if (label->alignment() & Qt::AlignVCenter)
                top += (height - needed) / 2;
            else if (label->alignment() & Qt::AlignBottom)
                top += height - needed;
            height = needed;
        }
        lowest = std::max(lowest, top + height);
    }
    return card->height() - lowest;
}

} // namespace

class HomeTabTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The development backend's "today" is the clinic's day: this process
        // and the backend it starts run on the clinic's clock, so that the
        // day of a swap, the hour under way and the backend agree at any hour
        // of the machine.
        SignedIn::useClinicClock();
    }

    void welcomeNamesTheUser_data()
    {
        QTest::addColumn<QByteArray>("profile");   // empty: nobody signed in
        QTest::addColumn<QString>("welcome");
        QTest::newRow("named") << SignedIn::profile(QStringLiteral("colaborador"), QString(), QStringLiteral("Ana Lima"))
                               << "Bem-vindo(a), Ana Lima à Intranet Varena!";
        QTest::newRow("without a name") << SignedIn::profile(QStringLiteral("colaborador"), QString(), QString())
                                        << "Bem-vindo(a), Usuário à Intranet Varena!";
        QTest::newRow("no profile") << QByteArray() << "Bem-vindo(a), Usuário à Intranet Varena!";
    }
    void welcomeNamesTheUser()
    {
        QFETCH(QByteArray, profile);
        QFETCH(QString, welcome);
        if (profile.isEmpty()) {
            // Outside a signed-in window: no profile at all.
            [[maybe_unused]] TestStores stores = TestStores::install();
            FakeBackend backend;
            QVERIFY(backend.start());
            InitialSection home({});
            QCOMPARE(home.welcomeText(), welcome);
            return;
        }
        SignedInWindow w;
        QVERIFY(w.start(profile));
        InitialSection *home = nullptr;
        QVERIFY((home = openHome(w)));
        QTRY_COMPARE(home->welcomeText(), welcome);
    }

    // Each threshold needs a width strictly greater than it.
    void gridsFollowTheirWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("topColumns");
        QTest::addColumn<int>("cardColumns");
        QTest::newRow("700") << 700 << 1 << 1;
        QTest::newRow("701") << 701 << 2 << 1;
        QTest::newRow("900") << 900 << 2 << 1;
        QTest::newRow("901") << 901 << 2 << 2;
        QTest::newRow("1200") << 1200 << 2 << 2;
        QTest::newRow("1201") << 1201 << 2 << 4;
    }
    void gridsFollowTheirWidth()
    {
        QFETCH(int, width);
        QFETCH(int, topColumns);
        QFETCH(int, cardColumns);
        [[maybe_unused]] TestStores stores = TestStores::install();
        FakeBackend backend;
        QVERIFY(backend.start());
        InitialSection home({});
        home.resize(width, 3000);
        home.show();
        QVERIFY(QTest::qWaitForWindowExposed(&home));
        QTRY_VERIFY(home.cardsBuilt());
        QTRY_COMPARE(home.topGrid()->arrangement().columns, topColumns);
        QCOMPARE(home.cardGrid()->arrangement().columns, cardColumns);
        // Cells side by side keep their ratio: 1.6 above, 1.1 / 1.3 below (in
        // one column a card is as tall as its content, see below).
        const QRect top = home.topGrid()->itemAt(0)->geometry();
        const QRect duty = home.dutyCard()->geometry();
        QCOMPARE(top.width(), (width - (topColumns - 1) * 16) / topColumns);
        QVERIFY(topColumns == 1 || qAbs(top.height() - top.width() / 1.6) <= 1);
        QCOMPARE(duty.width(), (width - (cardColumns - 1) * 16) / cardColumns);
        const qreal cardRatio = cardColumns == 4 ? 1.1 : 1.3;
        QVERIFY(cardColumns == 1 || qAbs(duty.height() - duty.width() / cardRatio) <= 1);
        // The second card stands beside the first one only with two columns or more.
        QCOMPARE(duty.x() > 0, cardColumns > 1);

        // The statistics card's title and figures never overlap (that they
        // fit it, in the application's text face, is test_stats_card's).
        QWidget *stats = home.topGrid()->itemAt(0)->widget();
        auto *title = stats->findChild<QWidget *>(u"statsTitle"_qs);
        int above = title->mapTo(stats, QPoint(0, title->height())).y();
        const auto figures = stats->findChildren<QWidget *>(u"statFigure"_qs);
        QCOMPARE(figures.size(), 3);
        for (QWidget *figure : figures) {
            QVERIFY(figure->height() >= figure->minimumSizeHint().height());
            QVERIFY(figure->mapTo(stats, QPoint()).y() >= above);
            above = figure->mapTo(stats, QPoint(0, figure->height())).y();
        }
    }

    // In one column every card is as tall as its content, with no blank
    // band under its last line ("Você Sabia?", "Pensamento do Dia", the
    // alerts, the suggestion box and all the others); beside other cards
    // they keep the grid's ratio.
    void cardsFitTheirContentInOneColumn()
    {
        SignedInWindow w;
        w.backend.on("GET", "/api/avisos",
                     FakeReply::json(200, R"([{"id":1,"title":"Reunião geral","subtitle":"Sexta às 8h","type":"info",)"
                                          R"("created_at":"2026-12-14T12:00:00Z","notice_id":null,"author_name":null},)"
                                          R"({"id":2,"title":"Sistema fora do ar","subtitle":"Domingo à noite",)"
                                          R"("type":"warning","created_at":"2026-12-14T12:00:00Z","notice_id":null,)"
                                          R"("author_name":null}])"));
        w.backend.on("GET", u"/api/pensamento_do_dia"_qs,
                     FakeReply::json(200, R"({"text":"Cuidar é servir.","author":"Irmã Dulce"})"));
        QVERIFY(w.start(SignedIn::profile(), QSize(800, 900)));
        InitialSection *home = nullptr;
        QVERIFY((home = openHome(w)));
        QTRY_COMPARE(home->cardGrid()->arrangement().columns, 1);
        QTRY_COMPARE(home->findChild<AvisosCard *>()->items().size(), 2);
        QTRY_VERIFY(home->findChild<QLabel *>(u"thoughtText"_qs));
        QVERIFY(w.network.settle(10000));
        // The cards shown in one column (at this width the top two stand side
        // by side; the quick access has nothing for this user).
        QList<QWidget *> cards;
        for (RatioGridLayout *grid : {home->topGrid(), home->cardGrid()})
            for (int i = 0; grid->arrangement().columns == 1 && i < grid->count(); ++i)
                if (QWidget *card = grid->itemAt(i)->widget(); card->isVisibleTo(home))
                    cards << card;
        QCOMPARE(cards.size(), 7);
        // Under the last line, the card's padding (and a state's room) and no
        // band: the one left by the column's ratio was some 250 px.
        for (QWidget *card : cards) {
            QTRY_VERIFY2(blankUnder(card) <= 48,
                         qPrintable(u"%1: %2 px"_qs.arg(QString::fromLatin1(card->metaObject()->className())).arg(blankUnder(card))));
        }

        w.app->resize(1100, 900);
        QTRY_COMPARE(home->cardGrid()->arrangement().columns, 2);
        for (QWidget *card : cards)
            QTRY_COMPARE(card->height(), home->dutyCard()->height());
    }

    // The pinned notices come up over the tab once it is drawn; with none
    // pinned, or none to be had, nothing covers it and nothing is said.
    void pinnedNoticesShowOnlyWhenThereAreSome_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("pinned");
        QTest::addColumn<int>("pages");   // 0: no carousel
        QTest::newRow("none") << 200 << QByteArray("[]") << 0;
        QTest::newRow("refused") << 500 << QByteArray(R"({"message":"Indisponível"})") << 0;
        QTest::newRow("two") << 200
                             << QByteArray(R"([{"id":1,"title":"Campanha de vacinação","is_pinned":true},)"
                                           R"({"id":2,"title":"Novo ramal da recepção","is_pinned":true}])")
                             << 2;
    }
    void pinnedNoticesShowOnlyWhenThereAreSome()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, pinned);
        QFETCH(int, pages);
        SignedInWindow w;
        w.backend.on("GET", u"/api/notices/pinned"_qs, FakeReply::json(status, pinned));
        QVERIFY(w.start(SignedIn::profile(), QSize(1400, 900)));
        QVERIFY(openHome(w));
        // Every reply of the dashboard's start has been read and acted on.
        QTRY_VERIFY(w.requestsTo("GET", u"/api/notices/pinned"_qs) == 1 && w.network.settle(TestWait::boundMs));
        // The dialog is made and shown on turns of the tab's own.
        QPointer<InitialSection> home = w.app->findChild<InitialSection *>();
        QVERIFY(home);
        QTRY_VERIFY(home->cardsBuilt());
        QPointer<PinnedNoticesCarouselDialog> carousel = w.dialog<PinnedNoticesCarouselDialog>(QString());
        QCOMPARE(carousel != nullptr, pages > 0);
        if (carousel)
            QCOMPARE(carousel->findChildren<NoticeCardContent *>().size(), pages);
        QCOMPARE(w.snackText(), QString());
        // It goes with the tab (signed out under it): it does not stay over
        // the next screen.
        delete home.data();
        QTRY_VERIFY(!carousel);
    }

    // A blank question is ignored and stays in the field; two quick questions
    // get one answer each, each quoting its own question.
    void assistantAnswersEachQuestion()
    {
        AssistantCard card(std::chrono::milliseconds(200));
        QLineEdit *field = card.questionField();
        field->setText(QStringLiteral("   "));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(card.messages().size(), 1);
        QCOMPARE(field->text(), QStringLiteral("   "));
        QVERIFY(!card.isWaiting());

        field->setText(QStringLiteral("  Qual o ramal da recepção? "));
        QTest::keyClick(field, Qt::Key_Return);
        field->setText(QStringLiteral("E o da farmácia?"));
        card.sendButton()->click();
        QVERIFY(card.isWaiting());
        QVERIFY(field->text().isEmpty());
        QCOMPARE(card.messages().size(), 3);
        QTRY_COMPARE(card.messages().size(), 5);
        QVERIFY(!card.isWaiting());
        const QString prefix = QStringLiteral("Esta é uma resposta simulada da IA para a pergunta: '");
        QCOMPARE(card.messages().at(1), (AssistantCard::Message{u"user"_qs, u"Qual o ramal da recepção?"_qs}));
        QCOMPARE(card.messages().at(3).message, prefix + u"Qual o ramal da recepção?'. A integração real com o backend está temporariamente desativada para desenvolvimento."_qs);
        QVERIFY(card.messages().at(4).message.startsWith(prefix + u"E o da farmácia?'"_qs));
    }

    // The lines of the card: running and confirmed, running and waiting,
    // swapped, ended; action buttons only for users who may act.
    void dutyLinesAndActions_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<bool>("buttons");
        QTest::newRow("gerente") << SignedIn::profile(QStringLiteral("gerente")) << true;
        QTest::newRow("Recepcionista Master")
            << SignedIn::profile(QStringLiteral("colaborador"), QStringLiteral("Recepcionista Master")) << true;
        QTest::newRow("colaborador") << SignedIn::profile() << false;
    }
    void dutyLinesAndActions()
    {
        QFETCH(QByteArray, profile);
        QFETCH(bool, buttons);
        SignedInProfile s;
        QVERIFY(s.start(profile));
        s.backend.on("GET", kSchedules, FakeReply::json(200, R"([
            {"name":"Helena Vasconcelos Prado","unit":"Varena Centro","shift_time":"07h00-19h00"},
            {"name":"Rodrigo Lacerda Pimentel","unit":"Varena Centro","shift_time":"08h00-18h00"},
            {"name":"Gustavo Henrique Peixoto","unit":"Varena Tijuca","shift_time":"","details":"Sobreaviso"},
            {"name":"Paulo Henrique Siqueira","unit":"Varena Barra","shift_time":"22h00-07h00"}])"));
        s.backend.on("GET", kSwaps, FakeReply::json(200, R"([{"from":"Gustavo Henrique Peixoto ","to":"Aline Fonseca Torres","unit":"Varena Tijuca"}])"));
        s.backend.on("GET", kStatuses, FakeReply::json(200, R"([
            {"duty_id":"Helena Vasconcelos Prado-Varena Centro-07h00-19h00","status":"confirmado","confirmed_by_name":"Beatriz","confirmed_at":"2026-12-14T07:10:00"},
            {"duty_id":"Paulo Henrique Siqueira-Varena Barra-22h00-07h00","status":"encerrado","confirmed_by_name":"Marcos","confirmed_at":"2026-12-14T07:00:00"}])"));
        DutyCardController duty(&s.profiles, [] { return QDateTime(QDate(2026, 12, 14), QTime(12, 0)); });
        TodayDutyCard card(&duty);
        card.resize(420, 700);
        card.show();
        duty.refreshDutyData();
        QTRY_COMPARE(card.counterText(), u"1 / 4"_qs);
        QCOMPARE(card.chipTexts(), (QStringList{u"Todas"_qs, u"Varena Barra"_qs, u"Varena Centro"_qs, u"Varena Tijuca"_qs}));
        QTRY_COMPARE(texts(&card, u"dutyName"_qs),
                 (QStringList{u"Helena V. Prado"_qs, u"Rodrigo L. Pimentel"_qs, u"Aline F. Torres"_qs, u"Paulo H. Siqueira"_qs}));
        QCOMPARE(texts(&card, u"dutyNote"_qs),
                 (QStringList{u"Confirmado por Beatriz há 4h (às 07:10)"_qs, u"Em troca com Gustavo Henrique Peixoto"_qs,
                              u"Encerrado por Marcos há 5h (às 07:00)"_qs}));
        QCOMPARE(texts(&card, u"runningChip"_qs).join(u'|').count(u"AGORA"_qs), 1);
        QCOMPARE(texts(&card, u"runningChip"_qs).join(u'|').count(u"AGUARDANDO"_qs), 1);
        // A row's lines keep together under the name, however tall the
        // action buttons make it, and the running chip comes right after the name.
        for (auto *row : card.findChildren<QWidget *>(u"dutyRow"_qs)) {
            auto *name = row->findChild<QLabel *>(u"dutyName"_qs);
            auto *shift = row->findChild<QLabel *>(u"dutyShift"_qs);
            QTRY_VERIFY2(shift->y() - name->y() <= name->heightForWidth(name->width()) + 8, qPrintable(name->text()));
            if (auto *chip = row->findChild<QLabel *>(u"runningChip"_qs))
                QVERIFY2(chip->x() <= name->x() + name->fontMetrics().horizontalAdvance(name->text()) + 12,
                         qPrintable(name->text()));
        }
        QCOMPARE(card.findChildren<QToolButton *>(u"confirmButton"_qs).size(), buttons ? 4 : 0);
        QCOMPARE(card.findChildren<QToolButton *>(u"swapButton"_qs).size(), buttons ? 4 : 0);

        // A unit chosen in the chips: its lines and counter.
        for (auto *chip : card.findChildren<QLabel *>(u"unitChip"_qs)) {
            if (chip->text() == u"Varena Centro"_qs) {
                QTest::mouseClick(chip, Qt::LeftButton);
                break;
            }
        }
        QTRY_COMPARE(card.counterText(), u"1 / 2"_qs);
        QTRY_COMPARE(texts(&card, u"dutyName"_qs).size(), 2);
    }

    // Confirming from the dashboard's own card: the signed-in id goes out and
    // a green message names the doctor.
    void confirmingShowsWhoWasConfirmed()
    {
        SignedInWindow w;
        w.backend.on("GET", kSchedules, FakeReply::json(200, R"([{"name":"Helena Vasconcelos Prado","unit":"Varena Centro","shift_time":"07h00-19h00"}])"));
        w.backend.on("GET", kSwaps, FakeReply::json(200, "[]"));
        w.backend.on("GET", kStatuses, FakeReply::json(200, "[]"));
        int refused = 0;
        w.backend.on("POST", u"/api/duty-status"_qs, [&](const RecordedRequest &) {
            return refused ? FakeReply::json(403, R"({"message":"Acesso negado."})") : FakeReply::json(200, R"({"message":"ok"})");
        });
        QVERIFY(w.start(SignedIn::profile(QStringLiteral("admin"))));
        InitialSection *home = nullptr;
        QVERIFY((home = openHome(w)));
        QToolButton *confirm = nullptr;
        QTRY_VERIFY((confirm = home->dutyCard()->findChild<QToolButton *>(u"confirmButton"_qs)));
        confirm->click();
        QTRY_COMPARE(w.snackText(), u"Helena V. Prado confirmado(a)."_qs);
        QTRY_COMPARE(w.requestsTo("GET", kSchedules), 2);

        refused = 1;
        QTRY_VERIFY((confirm = home->dutyCard()->findChild<QToolButton *>(u"confirmButton"_qs)));
        confirm->click();
        QTRY_VERIFY(w.snackText().startsWith(u"Erro ao atualizar status: "_qs));
        QCOMPARE(w.requestsTo("GET", kSchedules), 2);
    }

    // "Registrar Troca" on a row opens the registration for that duty (the
    // dialog comes by its route name); a registration taken reloads the card.
    void registeringASwapFromTheCard()
    {
        SignedInWindow w;
        w.backend.on("GET", kSchedules, FakeReply::json(200, R"([{"name":"Helena Vasconcelos Prado","unit":"Varena Centro","shift_time":"07h00-19h00"}])"));
        w.backend.on("GET", kSwaps, FakeReply::json(200, "[]"));
        w.backend.on("GET", kStatuses, FakeReply::json(200, "[]"));
        w.backend.on("GET", u"/api/medicos"_qs, FakeReply::json(200, R"({"medicos":[
            {"id":1,"name":"Helena Vasconcelos Prado","initials":"HP","specialty":"Clínica","crm":"1","unit":"Varena Centro","specialties":[]},
            {"id":2,"name":"Aline Fonseca Torres","initials":"AT","specialty":"Clínica","crm":"2","unit":"Varena Centro","specialties":[]}]})"));
        w.backend.on("POST", u"/api/escala-medica/shift-changes-add"_qs, FakeReply::json(201, R"({"message":"ok"})"));
        QVERIFY(w.start(SignedIn::profile(QStringLiteral("admin"))));
        InitialSection *home = nullptr;
        QVERIFY((home = openHome(w)));
        QToolButton *swap = nullptr;
        QTRY_VERIFY((swap = home->dutyCard()->findChild<QToolButton *>(u"swapButton"_qs)));
        swap->click();
        RegisterShiftChangeDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = w.dialog<RegisterShiftChangeDialog>(u"registerShiftChangeDialog"_qs)));
        QCOMPARE(dialog->dutyLines(), (QStringList{u"Médico que sai: Helena Vasconcelos Prado"_qs,
                                                   u"Unidade: Varena Centro"_qs, u"Horário: 07h00-19h00"_qs}));
        QTRY_VERIFY(!dialog->isLoadingDoctors());
        QCOMPARE(w.requestsTo("GET", kSchedules), 1);

        dialog->substituteField()->comboBox()->setCurrentIndex(0);
        dialog->registerButton()->click();
        QTRY_COMPARE(w.snackText(), u"Troca de plantão registrada com sucesso!"_qs);
        QVERIFY(!w.dialog<RegisterShiftChangeDialog>(u"registerShiftChangeDialog"_qs));
        QTRY_COMPARE(w.requestsTo("GET", kSchedules), 2);
    }

    // The calendar: dots for a day's events (at most four), the list of the
    // selected day, and the selected day pressed again changes nothing.
    void calendarListsTheSelectedDay()
    {
        SignedInWindow w;
        const QDate today = QDate::currentDate();
        const QDate other = today.day() < 15 ? today.addDays(3) : today.addDays(-3);
        QByteArray events = "[";
        for (int i = 1; i <= 5; ++i)
            events += QStringLiteral(R"({"id":%1,"title":"Reunião %1","event_date":"%2","color":"#1e88e5"},)")
                          .arg(i)
                          .arg(other.toString(Qt::ISODate))
                          .toUtf8();
        events += QStringLiteral(R"({"id":9,"title":"Treinamento","event_date":"%1","color":"#e53935"}])")
                      .arg(today.toString(Qt::ISODate))
                      .toUtf8();
        w.backend.on("GET", u"/api/calendar-events"_qs, FakeReply::json(200, events));
        QVERIFY(w.start());
        InitialSection *home = nullptr;
        QVERIFY((home = openHome(w)));
        CalendarCard *card = home->calendarCard();
        QTRY_COMPARE(card->listedTitles(), QStringList{u"Treinamento"_qs});
        MonthCalendar *calendar = card->calendar();
        QCOMPARE(calendar->dotsOn(other), 4);
        QCOMPARE(calendar->dotsOn(today), 1);
        QCOMPARE(calendar->dotsOn(today.addDays(today.day() < 15 ? 1 : -1)), 0);
        QVERIFY(calendar->isCircled(today));

        Q_EMIT calendar->dayTapped(other);
        QCOMPARE(card->selectedDay(), std::optional(other));
        QCOMPARE(card->listedTitles().size(), 5);
        Q_EMIT calendar->dayTapped(other);
        QCOMPARE(card->listedTitles().size(), 5);
        const QDate empty = other.addDays(today.day() < 15 ? 1 : -1);
        Q_EMIT calendar->dayTapped(empty);
        QVERIFY(card->listedTitles().isEmpty());
        QCOMPARE(calendar->title(), QLocale(QLocale::Portuguese, QLocale::Brazil).toString(empty, u"MMMM 'de' yyyy"_qs));
    }

    // "Excluir" deletes at once; a refusal is said in red, since the list
    // would otherwise look as if nothing had been asked.
    void deletingAnEvent()
    {
        SignedInWindow w;
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        bool deleted = false;
        w.backend.on("GET", u"/api/calendar-events"_qs, [&](const RecordedRequest &) {
            return FakeReply::json(200, deleted ? QByteArray("[]")
                                                : QStringLiteral(R"([{"id":4,"title":"Campanha","event_date":"%1","color":"#43a047"}])")
                                                      .arg(today)
                                                      .toUtf8());
        });
        int status = 500;
        w.backend.on("DELETE", u"/api/calendar-events/4"_qs, [&](const RecordedRequest &) {
            deleted = status == 200;
            return FakeReply::json(status, R"({"message":"Indisponível"})");
        });
        QVERIFY(w.start(SignedIn::profile(QStringLiteral("admin"))));
        InitialSection *home = nullptr;
        QVERIFY((home = openHome(w)));
        CalendarCard *card = home->calendarCard();
        QTRY_COMPARE(card->listedTitles(), QStringList{u"Campanha"_qs});
        auto removeFirst = [&] {
            auto *menu = card->findChild<QToolButton *>(u"eventMenu"_qs);
            QVERIFY(menu && menu->menu());
            menu->menu()->actions().constFirst()->trigger();
        };
        removeFirst();
        QTRY_VERIFY2(w.snackText().startsWith(u"Erro ao excluir evento: "_qs), qPrintable(w.snackText()));
        QCOMPARE(card->listedTitles(), QStringList{u"Campanha"_qs});
        status = 200;
        removeFirst();
        QTRY_VERIFY(card->listedTitles().isEmpty());
    }

    void thoughtLinkOpensTheSocialPage()
    {
        SignedInWindow w;
        w.backend.on("GET", u"/api/pensamento_do_dia"_qs, FakeReply::json(200, R"({"text":"Cuidar é servir.","author":"Irmã Dulce"})"));
        auto opener = std::make_unique<FakeUrlOpener>();
        FakeUrlOpener *fake = opener.get();
        Platform::setUrlOpener(std::move(opener));
        QVERIFY(w.start());
        InitialSection *home = nullptr;
        QVERIFY((home = openHome(w)));
        ThoughtCard *card = home->findChild<ThoughtCard *>();
        QTRY_COMPARE(card->shownState(), u"thought"_qs);
        QTRY_VERIFY(texts(card, u"thoughtText"_qs).value(0).contains(u"Cuidar é servir."_qs));
        QTest::mouseClick(card->socialLink(), Qt::LeftButton);
        QCOMPARE(fake->opened, QList<QUrl>{ThoughtCard::socialUrl()});
    }

    // Against the development backend: another client's swap for today
    // reloads the card through the home channel, with the unit kept; signing
    // out closes the channel.
    void aSwapElsewhereRefreshesTheCard()
    {
        [[maybe_unused]] TestStores stores = TestStores::install();
        DevServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        ApiConstants::setBaseUrl(server.baseUrl());
        awaitTask(AuthService::login(u"admin@varena.com.br"_qs, u"varena123"_qs));
        NetworkWatch network;
        auto app = std::make_unique<MyApp>();
        app->resize(1400, 900);
        app->show();
        InitialSection *home = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((home = app->findChild<InitialSection *>()), TestWait::boundMs);
        DutyCardController *duty = home->dutyController();
        QTRY_VERIFY_WITH_TIMEOUT(home->homeController()->socket()->isConnected(), TestWait::boundMs);
        QTRY_VERIFY_WITH_TIMEOUT(!duty->isLoading() && duty->view() == DutyCardController::View::Content, TestWait::boundMs);
        duty->tapChip(u"Varena Centro"_qs);
        // The row of the shift under way in that unit.
        DutyCard::DutyViewModel running;
        for (const DutyCard::DutyViewModel &m : duty->models()) {
            if (duty->isRunning(m) && !m.swapped)
                running = m;
        }
        QVERIFY2(!running.dutyId.isEmpty(), "no shift under way in Varena Centro");
        const int before = network.started();

        const QString today = QDate::currentDate().toString(u"dd/MM/yyyy"_qs);
        EscalaMedicaService other(server.baseUrl());
        awaitTask(other.addShiftChange(today, running.scheduledName, DutyCard::shiftOf(running.shiftLine),
                                       u"Roberto Almeida Fontes"_qs, u"Varena Centro"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const DutyCard::DutyViewModel &m : duty->models()) {
                    if (m.dutyId == running.dutyId && m.swapped)
                        return m.shownName == u"Roberto A. Fontes"_qs;
                }
                return false;
            }(),
            TestWait::boundMs);
        QCOMPARE(duty->selectedUnit(), std::optional<QString>(u"Varena Centro"_qs));
        QVERIFY(network.started() - before >= 4);   // the swap itself and the three loads

        QPointer<SocketIoClient> socket = home->homeController()->socket();
        app->findChild<DashboardHeader *>()->onMenuSelected(DashboardHeader::logoutEntry);
        QTRY_VERIFY_WITH_TIMEOUT(!socket, TestWait::boundMs);
        app.reset();
        server.stop();
    }
};

QTEST_MAIN(HomeTabTest)
#include "test_home_tab.moc"
