// The notification bell and its page: badge, loads, filters, expanding,
// the tap's routing per type, the read mark sent before the count is asked
// again, marking all read, deleting all, refreshing and closing.

#include "app/app_setup.h"
#include "support/recording_pdf_output.h"
#include "support/signed_in.h"
#include "support/wheel.h"

#include "app/my_app.h"
#include "providers/user_profile_provider.h"
#include "widgets/plans/convenio_details_screen.h"
#include "widgets/shell/dashboard_screen.h"
#include "widgets/doctors/medico_details_screen.h"
#include "widgets/swaps/rh_shift_change_screen.h"
#include "widgets/swaps/shift_change_requests_screen.h"
#include "widgets/common/clamped_text.h"
#include "widgets/common/count_badge.h"
#include "widgets/common/navigator.h"
#include "widgets/common/print_save_dialog.h"
#include "widgets/common/pull_to_refresh.h"
#include "widgets/common/route_names.h"
#include "widgets/common/snack_bar.h"
#include "widgets/shell/dashboard_header.h"
#include "widgets/notifications/notification_icon.h"
#include "widgets/notifications/notifications_page.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

namespace {

using Navigation = std::pair<int, std::optional<int>>;

// Counts back from the present moment in UTC, so an age text derived from it stays the same on
// whatever day or in whatever time zone the test runs. A fixed date would drift into days and
// months.
QByteArray isoSecondsAgo(int seconds)
{
    return QDateTime::currentDateTimeUtc().addSecs(-seconds).toString(Qt::ISODateWithMs).toUtf8();
}

// Builds one notification as the backend sends it. The title is wrapped in quotes here, while
// type, relatedId and body are pasted in as raw JSON: a string must bring its own quotes
// ("\"17\""), a number or null comes bare. Nothing is escaped, so a quote or backslash inside the
// title would break the document.
QByteArray item(int id, const QByteArray &type, const QByteArray &relatedId, const QByteArray &title, bool read,
                const QByteArray &body = "null")
{
    // The age of 100 seconds is what the time label check relies on: 100 / 60 is about 1.67
    // minutes, which the page is expected to show as "há 2 minutos". Changing the number here can
    // break that check.
    return "{\"id\":" + QByteArray::number(id) + ",\"title\":\"" + title + "\",\"body\":" + body
        + ",\"type\":" + type + ",\"related_id\":" + relatedId + ",\"is_read\":" + (read ? "true" : "false")
        + ",\"created_at\":\"" + isoSecondsAgo(100) + "\"}";
}

// One of each kind; 1, 3 and 6 unread.
QByteArray everyKind()
{
    // The related ids come in the three shapes the page has to cope with: a number (5), a string
    // ("17", "unimed") and null. The number of unread items has to agree with the fixture's
    // initial serverCount of 3, because list and count are answered separately.
    return "[" + item(1, "\"notice\"", "5", "Novo aviso publicado", false, "\"Confira o novo aviso no mural.\"") + ","
        + item(2, "\"poll\"", "null", "Nova enquete disponível", true) + ","
        + item(3, "\"chat_message\"", "\"17\"", "Nova mensagem de Ana", false, "\"Oi!\"") + ","
        + item(4, "\"medico_info\"", "12", "Dr. João atualizou seus horários", true) + ","
        + item(5, "\"convenio_info\"", "\"unimed\"", "Convênio Unimed atualizado", true) + ","
        + item(6, "\"shift_change\"", "15", "Troca Aprovada pelo RH", false) + "]";
}

// The id has to match the path /api/medico/12 and the related_id of the doctor rows; the routing
// test compares it after the details have opened.
const QByteArray kMedico =
    R"({"id":12,"name":"João Lima","initials":"JL","specialty":"Cardiologia","crm":"CRM 1","unit":"Centro","specialties":[]})";
// Compared byte for byte with what reaches the print dialog, so its content only needs to be
// recognisable, not a complete document.
const QByteArray kPdf = "%PDF-1.4\n% comprovante de teste\n";

// A window with one bell in a bare host widget and a scripted backend for user 7. The reply
// handlers capture this and read serverCount and list when a request arrives, so a test can change
// either between two requests and the next reply carries the new value. For the same reason the
// fixture must stay where it was built and not be copied.
struct BellFixture : SignedInWindow {
    // Not owned: start() hands the object to Platform and keeps this pointer to look at what was
    // presented.
    RecordingPdfOutput *pdf = nullptr;
    // A QPointer, because the bell belongs to its host widget in the navigator and can be deleted
    // with it; the pointer then turns null instead of dangling.
    QPointer<NotificationIcon> bell;
    // The section and optional related id of each call the bell makes to its navigation callback,
    // in order. An empty list proves that a tap switched no section.
    QList<Navigation> navigations;
    // What the backend would answer to the next count request, not what the badge shows. The two
    // differ until the bell asks again.
    int serverCount = 3;
    QByteArray list = everyKind();

    // Scripts the replies first, then shows the window, then creates the bell, since the bell asks
    // for its data without being clicked and the replies must be in place by then. The paths are
    // fixed to user 7; another userId has nothing scripted for its count and list. Returns false
    // when the window did not start, so callers wrap it in QVERIFY.
    bool start(int userId = 7)
    {
        backend.on("GET", "/api/notifications/unread-count/7", [this](const RecordedRequest &) {
            return FakeReply::json(200, "{\"unread_count\":" + QByteArray::number(serverCount) + "}");
        });
        backend.on("GET", "/api/notifications/7", [this](const RecordedRequest &) { return FakeReply::json(200, list); });
        // Ids 1 to 9 cover the ids that are tapped in the tests. Each mark lowers the server's
        // count by one, whether or not the notification was unread, and qMax stops it at zero. A
        // count asked after a mark therefore differs from one asked before it, which makes the
        // order of the two visible.
        for (int id = 1; id <= 9; ++id) {
            backend.on("POST", QStringLiteral("/api/notifications/%1/read").arg(id), [this](const RecordedRequest &) {
                serverCount = qMax(0, serverCount - 1);
                return FakeReply::json(200, R"({"message":"ok"})");
            });
        }
        // The raw pointer has to be taken before the move: afterwards output is null and Platform
        // owns the object.
        auto output = std::make_unique<RecordingPdfOutput>();
        pdf = output.get();
        Platform::setPdfOutput(std::move(output));
        // Nobody signed in yet: the tests that need a profile sign in later.
        if (!SignedInWindow::start(QByteArray(), QSize(1200, 800)))
            return false;
        auto *host = new QWidget;
        auto *row = new QHBoxLayout(host);
        // Records the request instead of switching anything, so a test can compare exactly which
        // section and id the tap asked for.
        bell = new NotificationIcon(userId, profiles(), [this](int section, std::optional<int> related) {
            navigations.append({section, related});
        });
        // Top alignment and the stretch beside it keep the bell at its own size in the corner
        // instead of letting it fill the window. The layout also makes host its parent.
        row->addWidget(bell, 0, Qt::AlignTop);
        row->addStretch(1);
        app->navigator()->resetTo(host);
        return true;
    }

    // Opens the page once the list arrived.
    NotificationListView *open()
    {
        // The list is an empty optional until the first load has come in, so both conditions are
        // needed: a value, and no load still running. Waiting before the click means that the
        // tiles exist when the page appears. A timeout gives nullptr, as QVERIFY's bare return
        // does not fit a function with a result; callers check the pointer.
        const NotificationsController *state = bell->controller();
        if (!QTest::qWaitFor([&] { return state->notifications().has_value() && !state->isLoading(); }, TestWait::boundMs))
            return nullptr;
        QTest::mouseClick(bell, Qt::LeftButton);
        // The page existing is not enough: it must also be the navigator's top screen before tests
        // click inside it.
        if (!QTest::qWaitFor([&] { return bell->page() && app->navigator()->top() == bell->page(); }, TestWait::boundMs))
            return nullptr;
        return bell->page()->listView();
    }

    // Clicks near the tile's corner. Without a position QTest aims at the centre, where the body
    // text may lie, and a click on the body expands it instead of opening the notification.
    void tap(NotificationListView *view, int id) const
    {
        QTest::mouseClick(view->tile(id), Qt::LeftButton, {}, QPoint(4, 4));
    }

    // The recorded requests as "METHOD path" in the order they were made, for example "POST
    // /api/notifications/1/read". Tests call clearRequests() first, so that the loads from the
    // start do not show up in the comparison.
    QStringList requestLines() const
    {
        QStringList lines;
        for (const RecordedRequest &r : backend.requests())
            lines.append(QString::fromLatin1(r.method) + u' ' + r.path);
        return lines;
    }
};

// Reads the ids from the tiles rather than from the controller, so a comparison checks what the
// page really shows, including the order.
QList<int> idsOf(const NotificationListView *view)
{
    QList<int> ids;
    for (const NotificationTile *tile : view->tiles())
        ids.append(tile->notification().id);
    return ids;
}

} // namespace

// Each test builds a BellFixture of its own, so counts, lists and recorded requests do not leak
// from one to the next. A slot ending in _data fills the table for the slot of the same name,
// which then runs once per row.
class NotificationBellTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests, so that the widgets they build already get the application's
    // looks and behaviour.
    void initTestCase() { AppSetup::applyLooksAndBehaviour(*qApp); }

    void loadsTheCountAndTheListAtOnce()
    {
        BellFixture f;
        QVERIFY(f.start());
        // Checked before the page is opened: the badge has to fill without a click. QTRY keeps the
        // event loop running until the reply is in.
        QTRY_COMPARE(f.bell->badge()->text(), u"3"_qs);
        QVERIFY(f.bell->badge()->isVisible());
        QCOMPARE(f.bell->toolTip(), u"Notificações"_qs);
        NotificationListView *view = f.open();
        QVERIFY(view);
        QCOMPARE(idsOf(view), (QList<int>{1, 2, 3, 4, 5, 6}));
        QVERIFY(view->markAllButton()->isVisible());
        QVERIFY(view->clearButton()->isVisible());
        QCOMPARE(view->clearButton()->toolTip(), u"Limpar todas as notificações"_qs);

        // Unread: bold title; read: normal weight. Body and time below.
        NotificationTile *unread = view->tile(1);
        QVERIFY(unread->titleLabel()->font().bold());
        QVERIFY(!view->tile(2)->titleLabel()->font().bold());
        QCOMPARE(unread->bodyText()->text(), u"Confira o novo aviso no mural."_qs);
        QCOMPARE(unread->timeLabel()->text(), u"há 2 minutos"_qs);
        // A null body creates no label at all, so bodyText() gives a null pointer here and must
        // not be followed without a check.
        QVERIFY(!view->tile(2)->bodyText());
    }

    // User id 0 stands for nobody: the bell still opens its page, but asks the backend nothing.
    // open() cannot be used here, because it waits for a loaded list and no load takes place.
    void userZeroLoadsNothing()
    {
        BellFixture f;
        QVERIFY(f.start(0));
        QTest::mouseClick(f.bell, Qt::LeftButton);
        QTRY_VERIFY(f.bell->page());
        NotificationListView *view = f.bell->page()->listView();
        QVERIFY(view->showsEmptyNotice());
        QVERIFY(!view->markAllButton()->isVisible());
        QVERIFY(!view->clearButton()->isVisible());
        // Proving that something does not happen needs some time: the short wait lets a delayed
        // request go out before the list of requests is checked.
        QTest::qWait(50);
        QVERIFY(f.backend.requests().isEmpty());
    }

    void filters()
    {
        BellFixture f;
        f.list = "[" + item(1, "\"notice\"", "5", "Aviso", false) + "," + item(2, "\"poll\"", "null", "Enquete", true) + ","
            + item(3, "\"chat_message\"", "\"17\"", "Mensagem", false) + "]";
        QVERIFY(f.start());
        NotificationListView *view = f.open();
        QVERIFY(view);
        QStringList labels;
        for (QPushButton *chip : view->chipButtons())
            labels.append(chip->text());
        // Compares the order of the chips as well as their labels. A new chip has to be added here
        // in its place.
        QCOMPARE(labels, (QStringList{"Todas", "Caixa de Entrada", "Médicos", "Convênios", "Trocas", "Avisos"}));

        QTest::mouseClick(view->chip(u"Avisos"_qs), Qt::LeftButton);
        // The filter holds the backend's type string, not the label of the chip: "Avisos" selects
        // "notice". No selection is an empty optional rather than an empty string.
        QCOMPARE(f.bell->controller()->filter(), std::optional<QString>(u"notice"_qs));
        QCOMPARE(idsOf(view), QList<int>{1});
        // The selected chip again: every notification.
        QTest::mouseClick(view->chip(u"Avisos"_qs), Qt::LeftButton);
        QCOMPARE(f.bell->controller()->filter(), std::nullopt);
        QCOMPARE(idsOf(view), (QList<int>{1, 2, 3}));

        // No swaps held: an empty area, not the empty notice. The poll only under "Todas".
        QTest::mouseClick(view->chip(u"Trocas"_qs), Qt::LeftButton);
        QVERIFY(idsOf(view).isEmpty());
        QVERIFY(!view->showsEmptyNotice());
        QTest::mouseClick(view->chip(u"Caixa de Entrada"_qs), Qt::LeftButton);
        QCOMPARE(idsOf(view), QList<int>{3});
        QTest::mouseClick(view->chip(u"Todas"_qs), Qt::LeftButton);
        QCOMPARE(idsOf(view), (QList<int>{1, 2, 3}));
    }

    void bodiesExpandOneAtATime()
    {
        BellFixture f;
        // The sentence has 28 characters, so thirty of them make about 840, far more than two
        // lines hold at a width of 300. A short text would not be clamped and there would be
        // nothing to expand.
        const QByteArray longText = "\"" + QByteArray("Texto longo da notificação. ").repeated(30) + "\"";
        f.list = "[" + item(1, "\"notice\"", "5", "Um", false, longText) + "," + item(2, "\"notice\"", "6", "Dois", false, longText) + "]";
        QVERIFY(f.start());
        NotificationListView *view = f.open();
        QVERIFY(view);
        QCOMPARE(view->tile(1)->bodyText()->maxLines(), 2);
        QVERIFY(view->tile(1)->bodyText()->isClampedAt(300));

        QTest::mouseClick(view->tile(1)->bodyText(), Qt::LeftButton);
        // A line limit of 0 means no limit, so the body is shown whole; 2 is the shortened state.
        QCOMPARE(view->tile(1)->bodyText()->maxLines(), 0);
        QTest::mouseClick(view->tile(2)->bodyText(), Qt::LeftButton);
        // Opening the second body has to close the first, since one notification at most is
        // expanded. Clicking the open one again closes it and leaves none.
        QCOMPARE(view->tile(1)->bodyText()->maxLines(), 2);
        QCOMPARE(view->tile(2)->bodyText()->maxLines(), 0);
        QTest::mouseClick(view->tile(2)->bodyText(), Qt::LeftButton);
        QCOMPARE(view->tile(2)->bodyText()->maxLines(), 2);

        // From the keyboard a tile is one stop, its body none of its own:
        // Right shows the body whole, Left shortens it, and the keyboard
        // stays on the tile drawn anew.
        QVERIFY(!(view->tile(1)->bodyText()->focusPolicy() & Qt::TabFocus));
        view->tile(1)->setFocus(Qt::TabFocusReason);
        // The key goes to whatever holds the focus, and the tile is asked for by id again after
        // each key, because expanding draws the tiles anew and an older pointer may be gone. The
        // focus comes back a little later, hence the QTRY on it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(view->tile(1)->bodyText()->maxLines(), 0);
        QTRY_COMPARE(QApplication::focusWidget(), view->tile(1));
        // Right a second time must leave the body open: the arrow keys set a state, unlike the
        // click, which toggles it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(view->tile(1)->bodyText()->maxLines(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(view->tile(1)->bodyText()->maxLines(), 2);
        QTRY_COMPARE(QApplication::focusWidget(), view->tile(1));
        // Expanding is not a tap.
        QVERIFY(f.navigations.isEmpty());
        QVERIFY(!f.requestLines().contains(u"POST /api/notifications/1/read"_qs));
    }

    // The read mark reaches the backend before the count is asked again,
    // so the badge is right at once.
    void tapMarksReadBeforeCounting()
    {
        BellFixture f;
        QVERIFY(f.start());
        NotificationListView *view = f.open();
        QVERIFY(view);
        // Waits for the first count before the requests are cleared; otherwise its late GET could
        // slip into the list compared below.
        QTRY_COMPARE(f.bell->controller()->unreadCount(), 3);
        f.backend.clearRequests();

        f.tap(view, 1);
        QVERIFY(!view->tile(1)->titleLabel()->font().bold());   // at once, before any reply
        // The server starts at 3, the mark lowers it to 2 and the count then reads 2. Were the
        // count asked first, it would come back as 3 and the badge would keep the old number.
        QTRY_COMPARE(f.bell->controller()->unreadCount(), 2);
        QCOMPARE(f.bell->badge()->text(), u"2"_qs);
        QCOMPARE(f.requestLines(), (QStringList{"POST /api/notifications/1/read",
                                                "GET /api/notifications/unread-count/7"}));
        // A notice leads to section 2 without a related id, although this one carries 5: the id is
        // not passed on for this type.
        QCOMPARE(f.navigations, QList<Navigation>{Navigation(2, std::nullopt)});
        QCOMPARE(f.app->navigator()->top(), f.bell->page());   // the page stays open
    }

    void tapOnAlreadyReadStillCountsAfterTheMark()
    {
        BellFixture f;
        f.backend.on("POST", "/api/notifications/2/read", FakeReply::json(500, R"({"message":"falhou"})"));
        QVERIFY(f.start());
        NotificationListView *view = f.open();
        QVERIFY(view);
        f.backend.clearRequests();
        f.tap(view, 2);
        // A failed read mark is silent; the count is still asked afterwards.
        QTRY_COMPARE(f.requestLines().size(), 2);
        QCOMPARE(f.requestLines().first(), u"POST /api/notifications/2/read"_qs);
        // A poll leads to section 4, and a notification already read is routed like an unread one.
        QCOMPARE(f.navigations, QList<Navigation>{Navigation(4, std::nullopt)});
        QVERIFY(!f.snack());
    }

    // One row per outcome of a tap. An empty string means that no dialog, screen, document or
    // message is expected, and routing() then checks that none appeared. Values must follow the
    // order and types of the columns, as QTest matches them by position.
    void routing_data()
    {
        QTest::addColumn<QByteArray>("notification");
        QTest::addColumn<bool>("rhManager");
        QTest::addColumn<int>("section");          // -1: no section switch
        QTest::addColumn<int>("contact");          // -1: none
        QTest::addColumn<QString>("dialog");       // details view shown in a dialog
        QTest::addColumn<QString>("screen");       // screen pushed
        QTest::addColumn<QString>("document");     // name handed to the print dialog
        QTest::addColumn<QString>("message");      // beginning of the snack bar's text
        QTest::addColumn<int>("messageKind");

        // In rows without a message the kind is filled in but not compared. Failed doctor and plan
        // loads use the default kind, while a refused receipt is shown as an error.
        const int plain = int(SnackBar::Kind::Default);
        const int red = int(SnackBar::Kind::Error);
        // Returns a pointer because QTestData cannot be copied, and a lambda with a deduced result
        // would drop the reference that newRow() gives. The rows dereference it before streaming.
        auto row = [](const char *name) { return &QTest::newRow(name); };
        *row("notice: news board") << item(1, "\"notice\"", "5", "Aviso", false) << false << 2 << -1 << "" << "" << ""
                                   << "" << plain;
        *row("poll: HR page") << item(1, "\"poll\"", "null", "Enquete", false) << false << 4 << -1 << "" << "" << ""
                              << "" << plain;
        *row("chat: contact 17") << item(1, "\"chat_message\"", "\"17\"", "Mensagem", false) << false << 3 << 17 << ""
                                 << "" << "" << "" << plain;
        *row("chat: id not a number") << item(1, "\"chat_message\"", "\"ana\"", "Mensagem", false) << false << 3 << -1
                                      << "" << "" << "" << "" << plain;
        *row("chat: no id") << item(1, "\"chat_message\"", "null", "Mensagem", false) << false << 3 << -1 << "" << ""
                            << "" << "" << plain;
        *row("doctor") << item(1, "\"medico_info\"", "12", "Médico", false) << false << -1 << -1
                       << "MedicoDetailsScreen" << "" << "" << "" << plain;
        *row("doctor refused") << item(1, "\"medico_info\"", "404", "Médico", false) << false << -1 << -1 << "" << ""
                               << "" << "Erro ao carregar detalhes do médico: Erro 404: Falha ao carregar dados do médico."
                               << plain;
        *row("doctor id not a number") << item(1, "\"medico_info\"", "\"doze\"", "Médico", false) << false << -1 << -1
                                       << "" << "" << "" << "Erro ao carregar detalhes do médico: Número inválido"
                                       << plain;
        *row("doctor without id") << item(1, "\"medico_info\"", "null", "Médico", false) << false << -1 << -1 << ""
                                  << "" << "" << "" << plain;
        *row("plan") << item(1, "\"convenio_info\"", "\"unimed\"", "Convênio", false) << false << -1 << -1
                     << "ConvenioDetailsScreen" << "" << "" << "" << plain;
        *row("plan no longer exists") << item(1, "\"convenio_info\"", "\"amil\"", "Convênio", false) << false << -1
                                      << -1 << "" << "" << ""
                                      << "Erro ao carregar detalhes do convênio: Exception: Convênio não encontrado."
                                      << plain;
        *row("approved swap: receipt") << item(1, "\"shift_change\"", "15", "Troca Aprovada", false) << false << -1
                                       << -1 << "" << "" << "comprovante_troca_15.pdf" << "" << plain;
        *row("approved swap, receipt refused") << item(1, "\"shift_change\"", "16", "Troca Aprovada", false) << false
                                               << -1 << -1 << "" << "" << ""
                                               << "Erro ao baixar comprovante: Erro 404: Falha ao baixar o comprovante."
                                               << red;
        *row("swap for an HR manager") << item(1, "\"shift_change\"", "15", "Nova troca aguardando", false) << true
                                       << -1 << -1 << "" << "RhShiftChangeScreen" << "" << "" << plain;
        *row("swap for anybody else") << item(1, "\"shift_change\"", "15", "Nova troca aguardando", false) << false
                                      << -1 << -1 << "" << "ShiftChangeRequestsScreen" << "" << "" << plain;
        *row("swap without id") << item(1, "\"shift_change\"", "null", "Troca Aprovada", false) << false << -1 << -1
                                << "" << "" << "" << "" << plain;
        *row("unknown type") << item(1, "\"lembrete\"", "3", "Lembrete", false) << false << -1 << -1 << "" << "" << ""
                             << "" << plain;
        *row("no type") << item(1, "null", "3", "Sem tipo", false) << false << -1 << -1 << "" << "" << "" << "" << plain;
    }
    // Plays one row: sign in with the row's role, open the page, tap the single notification, wait
    // for the traffic to end, then check each possible outcome. The outcomes not expected are
    // checked too, so a tap that does two things at once fails.
    void routing()
    {
        QFETCH(QByteArray, notification);
        QFETCH(bool, rhManager);
        QFETCH(int, section);
        QFETCH(int, contact);
        QFETCH(QString, dialog);
        QFETCH(QString, screen);
        QFETCH(QString, document);
        QFETCH(QString, message);
        QFETCH(int, messageKind);

        BellFixture f;
        f.list = "[" + notification + "]";
        // Replies exist for doctor 12 and receipt 15. The rows with ids 404 and 16 have none here
        // and expect an "Erro 404" message. Plans are looked up in the whole list, so "amil",
        // which it lacks, ends in "Convênio não encontrado".
        f.backend.on("GET", "/api/medico/12", FakeReply::json(200, kMedico));
        f.backend.on("GET", "/api/convenios", FakeReply::json(200, R"([{"id":"bradesco","name":"Bradesco"},{"id":"unimed","name":"Unimed"}])"));
        f.backend.on("GET", "/api/shift-change-requests/15/receipt", FakeReply::raw(200, kPdf, "application/pdf"));
        QVERIFY(f.start());
        // The role decides where a swap leads: "admin" counts as an HR manager and gets
        // RhShiftChangeScreen, "colaborador" gets ShiftChangeRequestsScreen. The title matters as
        // well, as "Troca Aprovada" fetches the receipt instead of pushing a screen.
        QVERIFY(SignedIn::signIn(f.backend, *f.profiles(),
                                 rhManager ? SignedIn::profile(u"admin"_qs, QString(), u"Rita"_qs)
                                           : SignedIn::profile(u"colaborador"_qs, QString(), u"Caio"_qs)));
        NotificationListView *view = f.open();
        QVERIFY(view);
        QWidget *page = f.bell->page();
        // Without this the count loaded at the start would satisfy the wait after the tap at once.
        f.backend.clearRequests();

        f.tap(view, 1);
        // The tap is done once the read mark went out and the count came back.
        QTRY_VERIFY(f.requestLines().contains(u"GET /api/notifications/unread-count/7"_qs) && f.network.idle());

        if (section >= 0) {
            QCOMPARE(f.navigations.size(), 1);
            QCOMPARE(f.navigations.first().first, section);
            // The table writes -1 for "no contact" and the callback gives an empty optional. The
            // chat id "17" arrives as the number 17; "ana" and null both arrive as no contact,
            // while the chat section still opens.
            QCOMPARE(f.navigations.first().second, contact < 0 ? std::nullopt : std::optional<int>(contact));
        } else {
            QVERIFY(f.navigations.isEmpty());
        }

        if (dialog == u"MedicoDetailsScreen") {
            QTRY_VERIFY(f.app->findChild<MedicoDetailsScreen *>());
            QCOMPARE(f.app->findChild<MedicoDetailsScreen *>()->medico().id, 12);
            // Its own dialog over the window, not inside another frame.
            MedicoDetailsScreen *details = f.app->findChild<MedicoDetailsScreen *>();
            // A widget is its own window() only when it is a top-level window, which is how this
            // tells a separate dialog from a view embedded in another one.
            QCOMPARE(details->window(), details);
            QTRY_VERIFY(details->isVisible());
        } else if (dialog == u"ConvenioDetailsScreen") {
            QTRY_VERIFY(f.app->findChild<ConvenioDetailsScreen *>());
            QCOMPARE(f.app->findChild<ConvenioDetailsScreen *>()->convenio().name, u"Unimed"_qs);
        } else {
            QVERIFY(!f.app->findChild<MedicoDetailsScreen *>());
            QVERIFY(!f.app->findChild<ConvenioDetailsScreen *>());
        }

        // Pushed screens land above the notifications page, so in the rows without a screen the
        // page itself must still be on top.
        QWidget *top = f.app->navigator()->top();
        if (screen.isEmpty())
            QCOMPARE(top, page);
        else
            QCOMPARE(QString::fromLatin1(top->metaObject()->className()), screen);

        if (document.isEmpty()) {
            QVERIFY(f.pdf->presented.isEmpty());
        } else {
            // The document passes from the download to the print dialog with its bytes unchanged,
            // under a name built from the swap's id, and with the page as the dialog's parent.
            QTRY_COMPARE(f.pdf->presented.size(), 1);
            QCOMPARE(f.pdf->presented.first().name, std::optional<QString>(document));
            QCOMPARE(f.pdf->presented.first().pdf, kPdf);
            QCOMPARE(f.pdf->presented.first().parent.data(), page);
        }

        if (message.isEmpty()) {
            QVERIFY(!f.snack());
        } else {
            QTRY_VERIFY(f.snack());
            // Only the beginning is compared, as the table holds the start of the text; on a
            // mismatch QVERIFY2 prints the text actually shown.
            QVERIFY2(f.snack()->text().startsWith(message), qPrintable(f.snack()->text()));
            QCOMPARE(int(f.snack()->kind()), messageKind);
        }
    }

    void markAllRead()
    {
        BellFixture f;
        // The server's count drops to 0 together with the mark, so a count asked afterwards agrees
        // with what the page shows.
        f.backend.on("POST", "/api/notifications/read-all/7", [&f](const RecordedRequest &) {
            f.serverCount = 0;
            return FakeReply::json(200, "{}");
        });
        QVERIFY(f.start());
        NotificationListView *view = f.open();
        QVERIFY(view);
        QTRY_COMPARE(f.bell->controller()->unreadCount(), 3);

        QTest::mouseClick(view->markAllButton(), Qt::LeftButton);
        QTRY_COMPARE(f.bell->controller()->unreadCount(), 0);
        // isHidden() looks at the badge's own state. isVisible() would also be false merely
        // because the page covers the bell's screen, and would prove nothing here.
        QVERIFY(f.bell->badge()->isHidden());
        for (NotificationTile *tile : view->tiles())
            QVERIFY(!tile->titleLabel()->font().bold());
        QVERIFY(!view->markAllButton()->isVisible());
    }

    void markAllReadRefusedChangesNothing()
    {
        BellFixture f;
        f.backend.on("POST", "/api/notifications/read-all/7", FakeReply::json(500, "{}"));
        QVERIFY(f.start());
        NotificationListView *view = f.open();
        QVERIFY(view);
        QTRY_COMPARE(f.bell->controller()->unreadCount(), 3);
        f.bell->controller()->markAllAsRead();
        // Waits for the request and for its refusal to be dealt with. Checking earlier would find
        // the old state simply because the reply had not come in yet.
        QTRY_VERIFY(f.requestLines().contains(u"POST /api/notifications/read-all/7"_qs) && f.network.idle());
        QVERIFY(view->tile(1)->titleLabel()->font().bold());
        QCOMPARE(f.bell->controller()->unreadCount(), 3);
        QVERIFY(!f.snack());
    }

    void deleteAll_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("deleted") << 200 << "Notificações limpas com sucesso!";
        QTest::newRow("refused") << 500 << "Erro ao limpar notificações: Exception: Falha ao limpar as notificações";
    }
    // The server's list and its count of 3 are left as they are even in the successful row, so the
    // empty page and the hidden badge come from the bell clearing what it holds, not from loading
    // again.
    void deleteAll()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        BellFixture f;
        f.backend.on("DELETE", "/api/notifications/delete-all/7", FakeReply::json(status, "{}"));
        QVERIFY(f.start());
        NotificationListView *view = f.open();
        QVERIFY(view);
        QTRY_COMPARE(f.bell->controller()->unreadCount(), 3);

        QTest::mouseClick(view->clearButton(), Qt::LeftButton);
        QTRY_VERIFY(f.snack());
        QCOMPARE(f.snack()->text(), message);
        if (status == 200) {
            QCOMPARE(f.snack()->kind(), SnackBar::Kind::Success);
            QVERIFY(view->showsEmptyNotice());
            QVERIFY(!view->clearButton()->isVisible());
            QVERIFY(f.bell->badge()->isHidden());
        } else {
            QCOMPARE(f.snack()->kind(), SnackBar::Kind::Error);
            // Six tiles are the whole of everyKind(): a refusal leaves the page and the count as
            // they were.
            QCOMPARE(view->tiles().size(), 6);
            QCOMPARE(f.bell->controller()->unreadCount(), 3);
        }
    }

    void refreshKeepsTheListWhenTheLoadFails()
    {
        BellFixture f;
        QVERIFY(f.start());
        NotificationListView *view = f.open();
        QVERIFY(view);

        // F5 loads again; a newer list replaces the held one.
        f.list = "[" + item(9, "\"poll\"", "null", "Enquete nova", false) + "]";
        QTest::keyClick(f.bell->page(), Qt::Key_F5);
        QTRY_COMPARE(idsOf(view), QList<int>{9});

        // Turning the wheel beyond the top loads again; a failure keeps the list.
        f.backend.on("GET", "/api/notifications/7", FakeReply::json(500, "{}"));
        f.backend.clearRequests();
        QWidget *viewport = view->listArea()->viewport();
        // The page slides in, so its list may still lie outside the window. The wheel is turned
        // only once the point under it is inside.
        QTRY_VERIFY(viewport->window()->rect().contains(viewport->mapTo(viewport->window(), QPoint(10, 10))));
        Wheel wheel;
        wheel.pause();
        wheel.gesture(viewport, QPoint(10, 10), 3);
        QTRY_VERIFY(f.requestLines().contains(u"GET /api/notifications/7"_qs));
        QTRY_VERIFY(!f.bell->controller()->isLoading());
        QCOMPARE(idsOf(view), QList<int>{9});
    }

    // A pull is a gesture of its own that begins at the top: a gesture that
    // scrolled the list up to its top and turned on, or single steps with
    // pauses between them, load nothing.
    void pullIsAGestureBegunAtTheTop()
    {
        BellFixture f;
        f.list = "[";
        // Forty entries make the list taller than its viewport, so there is something to scroll;
        // they are read, since the unread state plays no part here.
        for (int id = 1; id <= 40; ++id)
            f.list += (id > 1 ? "," : "") + item(id, "\"poll\"", "null", "Enquete " + QByteArray::number(id), true);
        f.list += "]";
        QVERIFY(f.start());
        NotificationListView *view = f.open();
        QVERIFY(view);
        QTRY_COMPARE(view->tiles().size(), 40);
        QScrollBar *scroll = view->listArea()->verticalScrollBar();
        // Waits until the layout gives at least two notches of range. Before that, setValue()
        // would be cut to a smaller maximum and the gesture might begin at the top, which is the
        // very case this part must exclude.
        QTRY_VERIFY(scroll->maximum() >= 2 * Wheel::notch);
        scroll->setValue(2 * Wheel::notch);
        f.backend.clearRequests();
        QWidget *viewport = view->listArea()->viewport();
        const QPoint at(10, 10);

        Wheel wheel;
        // The page has slid in: the pointer is over its list.
        QTRY_VERIFY(viewport->window()->rect().contains(viewport->mapTo(viewport->window(), at)));
        wheel.pause();
        // Four times the steps of the pull at the end of this test, but begun below the top. The
        // value of 0 afterwards confirms that the top was reached.
        wheel.gesture(viewport, at, 4 * PullToRefresh::overscrollToRefresh / Wheel::notch);
        QCOMPARE(scroll->value(), 0);
        // Each pause ends the gesture before it, so the four steps at the top do not add up to one
        // pull.
        for (int step = 0; step < 4; ++step) {
            wheel.pause();
            wheel.turn(viewport, at, Wheel::notch);
        }
        // A load would show at once, as the check right after the real pull proves, so no waiting
        // is needed before concluding that none began.
        QVERIFY(!f.bell->controller()->isLoading());
        QVERIFY(f.requestLines().isEmpty());

        wheel.pause();
        // Exactly the length that triggers a load, counted in steps. The division is between whole
        // numbers and drops a remainder, so with an overscrollToRefresh that is not a multiple of
        // the notch the gesture would fall short.
        wheel.gesture(viewport, at, PullToRefresh::overscrollToRefresh / Wheel::notch);
        QVERIFY(f.bell->controller()->isLoading());
        QTRY_VERIFY(!f.bell->controller()->isLoading());
        // One pull gives one load, of the list alone; the count is not asked.
        QCOMPARE(f.requestLines(), QStringList{"GET /api/notifications/7"});
    }

    void closingThePageCountsAgain()
    {
        BellFixture f;
        QVERIFY(f.start());
        NotificationListView *view = f.open();
        QVERIFY(view);
        QTRY_COMPARE(f.bell->controller()->unreadCount(), 3);
        f.backend.clearRequests();
        // A number different from the badge's 3, so that seeing 1 afterwards can come only from a
        // new request made on closing.
        f.serverCount = 1;   // read elsewhere meanwhile
        QTest::mouseClick(f.bell->page()->closeButton(), Qt::LeftButton);
        QTRY_COMPARE(f.bell->controller()->unreadCount(), 1);
        QCOMPARE(f.requestLines(), QStringList{"GET /api/notifications/unread-count/7"});
        // Once the page is closed the bell forgets it, and a later click has to build a new one.
        QVERIFY(!f.bell->page());
    }

    // In the dashboard: the header holds a bell only while a profile is
    // loaded, and a tap moves the dashboard behind the page.
    void dashboardHeaderHoldsTheBell()
    {
        BellFixture f;
        f.list = "[" + item(3, "\"chat_message\"", "\"17\"", "Nova mensagem de Ana", false) + "]";
        f.backend.on("GET", "/user/7", FakeReply::json(500, R"({"message":"indisponível"})"));
        QVERIFY(f.start());
        // Built through the route table with the user id as argument, the way the application gets
        // its dashboard, and set as the sole screen in place of the fixture's host.
        auto *dashboard = qobject_cast<DashboardScreen *>(f.app->navigator()->buildNamed(Routes::dashboard, 7));
        f.app->navigator()->resetTo(dashboard);
        QVERIFY(!dashboard->header()->notificationBell());

        QVERIFY(SignedIn::signIn(f.backend, *f.profiles()));
        // From here on the test uses the header's bell. The helper open() works on the fixture's
        // own bell, so its steps are repeated by hand.
        auto *bell = qobject_cast<NotificationIcon *>(dashboard->header()->notificationBell());
        QVERIFY(bell);
        QCOMPARE(bell->userId(), 7);
        QTRY_COMPARE(bell->controller()->unreadCount(), 3);

        QTRY_VERIFY(bell->controller()->notifications().has_value());
        QTest::mouseClick(bell, Qt::LeftButton);
        QTRY_VERIFY(bell->page() && f.app->navigator()->top() == bell->page());
        QTest::mouseClick(bell->page()->listView()->tile(3), Qt::LeftButton, {}, QPoint(4, 4));
        // The section changes at once while the page still lies on top. The contact is kept as
        // pending: "17" from the notification is held as the number 17 until the chat takes it up.
        QCOMPARE(dashboard->selectedSection(), 3);
        QCOMPARE(dashboard->pendingChatContact(), std::optional<int>(17));
        QTest::mouseClick(bell->page()->closeButton(), Qt::LeftButton);
        QTRY_COMPARE(f.app->navigator()->top(), dashboard);
    }
};

// Creates the QApplication and runs the slots. The moc file is included below because the Q_OBJECT
// class is defined in this source and not in a header.
QTEST_MAIN(NotificationBellTest)
#include "test_notification_bell.moc"
