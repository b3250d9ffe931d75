// What the user looks at stays where it is when a list reloads after the
// user's own change or shows a failure: the application's real window on an
// X server of its own, without a window manager and with one, at 1600 and
// 800 px, against the development backend with faults on demand. The user
// acts with real clicks, drags and keys through the X server; the scroll bar
// of the page or list around is watched from before the action until the
// result is drawn, and may not move (it may only stay at the end of a list
// that became shorter). And the last row of every list under a floating add
// button can be scrolled clear of it.

#include "support/await_task.h"
#include "support/devserver_login.h"
#include "support/devserver_process.h"
#include "support/network_watch.h"
#include "support/real_screen.h"
#include "support/real_screen_desk.h"
#include "support/test_env.h"

#include "app/my_app.h"
#include "controllers/polls/poll_card_controller.h"
#include "controllers/ranking/ranking_controller.h"
#include "controllers/swaps/rh_shift_change_controller.h"
#include "models/plans/convenio.h"
#include "services/api_helper.h"
#include "services/convenio_service.h"
#include "services/http_client.h"
#include "utils/api_constants.h"
#include "utils/json.h"
#include "widgets/common/choice_field.h"
#include "widgets/common/floating_add_button.h"
#include "widgets/common/speed_dial.h"
#include "widgets/common/expandable_details_dialog.h"
#include "widgets/common/navigator.h"
#include "widgets/common/reorderable_list.h"
#include "widgets/common/route_names.h"
#include "widgets/common/snack_bar.h"
#include "widgets/hr/rh_section.h"
#include "widgets/plans/convenio_details_screen.h"
#include "widgets/polls/poll_card.h"
#include "widgets/polls/polls_strip.h"
#include "widgets/ranking/ranking_section.h"
#include "widgets/shell/dashboard_screen.h"
#include "widgets/swaps/rh_shift_change_screen.h"
#include "widgets/swaps/shift_change_request_card.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

using RealScreen::globalRect;
using RealScreen::pointAt;

// Every value a scroll bar takes from now on.
class BarWatch {
public:
    explicit BarWatch(QScrollBar *bar) : m_bar(bar), m_start(bar->value())
    {
        m_connection = QObject::connect(bar, &QScrollBar::valueChanged, [this](int value) { m_values << value; });
    }
    ~BarWatch() { QObject::disconnect(m_connection); }

    int start() const { return m_start; }
    // The values it went through, for a failure's message.
    QString trace() const
    {
        QStringList out{QString::number(m_start)};
        for (int v : m_values)
            out << QString::number(v);
        return out.join(QStringLiteral(" → "));
    }
    // Whether it never went below `floor` (and, with `exact`, never moved).
    bool stayedAt(int floor, bool exact) const
    {
        return std::all_of(m_values.begin(), m_values.end(), [&](int v) { return exact ? v == m_start : v >= floor; });
    }

private:
    QPointer<QScrollBar> m_bar;
    int m_start;
    QList<int> m_values;
    QMetaObject::Connection m_connection;
};

// The part of `widget` its ancestors leave in view (global coordinates).
QRect shownPart(const QWidget *widget)
{
    QRect shown = globalRect(widget);
    for (const QWidget *w = widget->parentWidget(); w && !shown.isEmpty(); w = w->parentWidget())
        shown &= globalRect(w);
    return shown;
}

bool inside(const QWidget *widget, const QWidget *viewport)
{
    return globalRect(viewport).contains(globalRect(widget));
}

template<typename T>
T *shownTop()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<T *>(top); found && found->isVisible())
            return found;
    return nullptr;
}

} // namespace

class RealScreenPlacesTest : public QObject {
    Q_OBJECT

    RealScreen::Desk m_desk{DevServerProcess::Options{.faults = true}};
    QNetworkAccessManager m_control;
    QString m_shots;
    int m_ownLogins = 0;

    DashboardScreen *dashboard() const { return m_desk.dashboard(); }
    bool settle() { return m_desk.settle(); }

    // The window at `width` (and `height`), with or without the window
    // manager, active: the user has been working in it, so a click gives
    // the keyboard focus at once (what Qt's focus chain hands on).
    void openAt(int width, bool manager, int height = 960)
    {
        RealScreen::VirtualScreen *screen = RealScreen::screen();
        if (manager && !screen->hasWindowManager()) {
            QVERIFY2(screen->startWindowManager(), "openbox did not take the screen");
            // Framed: the manager takes over the windows mapped when it
            // starts (a click before that may reach a window it does not
            // manage yet). Unmapping the window while it does so raced with
            // it: the window could be left without its frame.
            QVERIFY2(RealScreen::framed(m_desk.window()), "openbox did not frame the window");
        }
        QVERIFY2(manager == screen->hasWindowManager(), "the rows without a window manager come first");
        m_desk.window()->resize(width, height);
        m_desk.window()->move(0, 0);
        QTRY_VERIFY(qAbs(m_desk.window()->width() - width) < 4);
        QVERIFY(activate());
        QVERIFY(settle());
    }

    // The window active, as after a click on it (on the empty middle of the
    // dashboard's header): Qt's own request may carry the time of an older
    // event, which the X server refuses.
    // A window manager that has just framed the window may still be busy
    // with it when the first click comes (on a loaded machine, seconds):
    // clicked again until it is active, within the tests' bound.
    bool activate()
    {
        QElapsedTimer waited;
        waited.start();
        while (!m_desk.window()->isActiveWindow() && waited.elapsed() < TestWait::boundMs) {
            QWidget *header = m_desk.window()->findChild<QWidget *>(QStringLiteral("dashboardHeader"));
            const QPoint at = header ? header->mapToGlobal(QPoint(header->width() / 2, header->height() / 2))
                                     : m_desk.window()->mapToGlobal(QPoint(m_desk.window()->width() / 2, 30));
            if (!pointAt(at) || !RealScreen::click())
                return false;
            (void)QTest::qWaitFor([this] { return m_desk.window()->isActiveWindow(); }, 2000);
        }
        return m_desk.window()->isActiveWindow();
    }

    bool clickOn(const QWidget *widget, QPoint at = QPoint(-1, -1))
    {
        const QPoint local = at.x() < 0 ? QRect(QPoint(0, 0), widget->size()).center() : at;
        return pointAt(globalRect(widget).topLeft() + local) && RealScreen::click();
    }

    // A fault of the development backend for requests to `route`.
    bool fault(const QString &route, const QString &kind, const QString &method)
    {
        Json body = {{"route", route.toStdString()}, {"kind", kind.toStdString()}, {"method", method.toStdString()}};
        return control("POST", encodeJson(body));
    }
    bool control(const QByteArray &method, const QByteArray &body = {})
    {
        QNetworkRequest request(QUrl(m_desk.server().baseUrl() + QStringLiteral("/__faults")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        request.setRawHeader(QByteArrayLiteral("Connection"), QByteArrayLiteral("close"));
        std::unique_ptr<QNetworkReply> reply(m_control.sendCustomRequest(request, method, body));
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, TestWait::boundMs))
            return false;
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == (method == "POST" ? 201 : 200);
    }

    static QCoro::Task<HttpReply> postJson(QString path, Json body)
    {
        co_return co_await Http::post(Http::apiUrl(path), co_await ApiHelper::getHeaders(), encodeJson(body));
    }

    QString snackText() const
    {
        SnackBar *bar = SnackBar::current(m_desk.window());
        return bar ? bar->text() : QString();
    }

    // Fails with the trace and a picture of the screen when the bar moved.
    void expectKept(const BarWatch &watch, QScrollBar *bar, const QString &name, bool shorter = false)
    {
        const QString path = m_shots + QLatin1Char('/') + name + QStringLiteral(".png");
        RealScreen::screenPicture().save(path);
        // A list that lost a row may end higher: the place is then its end.
        const int expected = shorter ? std::min(watch.start(), bar->maximum()) : watch.start();
        QVERIFY2(watch.stayedAt(expected, !shorter) && bar->value() == expected,
                 qPrintable(QStringLiteral("%1: the scroll bar went %2 (expected to stay at %3; screen in %4)")
                                .arg(name, watch.trace())
                                .arg(expected)
                                .arg(path)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(RealScreen::screen(), "no X server for the suite");
        m_shots = RealScreen::picturesFolder(QStringLiteral("real_screen_places"));
        QVERIFY2(m_desk.startBackend(), qPrintable(m_desk.errorString()));

        // A plan whose texts make its details page scroll, and logins of the
        // user's own (one deleted per row) under the shared ones.
        for (int i = 0; i < 6; ++i) {
            const Json item = {{"type", "text"},
                               {"title", QStringLiteral("Orientação %1").arg(i + 1).toStdString()},
                               {"content", "Confirmar a elegibilidade no portal antes do atendimento.\n"
                                           "Guias de SP/SADT com a assinatura do beneficiário."}};
            QCOMPARE(awaitTask(postJson(QStringLiteral("/api/convenios/unimed-litoral/items"), item)).status, 201);
        }
        for (int i = 0; i < 12; ++i) {
            const Json login = {{"convenio_id", "unimed-litoral"},
                                {"login", QStringLiteral("minha.senha.%1").arg(i).toStdString()},
                                {"password", "Senha#2025"},
                                {"description", "Acesso da recepção."},
                                {"user_id", 1},
                                {"is_private", true},
                                {"operator_code", "0348"}};
            QCOMPARE(awaitTask(postJson(QStringLiteral("/api/convenio-passwords"), login)).status, 201);
        }
        m_ownLogins = 12;

        QVERIFY(m_desk.showWindow(QSize(1600, 960)));
        QVERIFY(m_desk.closePinnedNotices());
    }

    void cleanupTestCase()
    {
        m_desk.stop();
    }

    void cleanup()
    {
        QVERIFY(control("DELETE"));
        m_desk.closeDialogs();
        QVERIFY(settle());
    }

    // Every screen at both widths, first without a window manager, then
    // with openbox (started once: a window manager that quits leaves the
    // window where the X server no longer gives it the keyboard).
    void withoutAWindowManager_data() { screens(); }
    void withoutAWindowManager() { run(false); }

    void withOpenbox_data() { screens(); }
    void withOpenbox() { run(true); }

    // Every list under a floating add button ends with room for it: with
    // each list under it scrolled to its end, no row and no control of it
    // lies under the button, so the last row's actions can be reached. At
    // 1600 × 1000 and in an 800 × 600 window, where the lists run under it
    // (with openbox, which the rows above have started).
    void lastRowsScrollClearOfTheFloatingButton_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QSize>("window");
        for (const QSize window : {QSize(1600, 1000), QSize(800, 600)}) {
            for (const char *screen : {"vacations", "task board", "passwords", "roles", "departments", "units",
                                       "home", "news board", "HR", "doctors", "procedures", "plans",
                                       "schedule editor", "schedule confirmation"})
                QTest::addRow("%s %d", screen, window.width()) << QString::fromLatin1(screen) << window;
        }
    }
    void lastRowsScrollClearOfTheFloatingButton()
    {
        QFETCH(QString, screen);
        QFETCH(QSize, window);
        openAt(window.width(), true, window.height());
        openFloatingScreen(screen);
        QWidget *button = nullptr;
        QTRY_VERIFY((button = floatingButton()) != nullptr);
        QVERIFY(settle());
        QTest::qWait(300);
        int lists = 0;
        const QString fault = coveredAtTheEnd(button, &lists);
        const QString path = m_shots + QStringLiteral("/floating_%1_%2.png")
                                           .arg(QString(screen).replace(QLatin1Char(' '), QLatin1Char('_')))
                                           .arg(window.width());
        RealScreen::screenPicture().save(path);
        QVERIFY2(fault.isEmpty(), qPrintable(fault + QStringLiteral(" (screen in %1)").arg(path)));
        // In the small window every screen's list runs under the button
        // (the task board's columns end above it by design).
        if (window.width() == 800 && screen != QLatin1String("task board"))
            QVERIFY2(lists > 0, qPrintable(QStringLiteral("no list under the button (screen in %1)").arg(path)));
    }

private:
    void openFloatingScreen(const QString &screen)
    {
        static const QHash<QString, QString> routes{
            {QStringLiteral("vacations"), Routes::vacationControl},
            {QStringLiteral("task board"), Routes::kanban},
            {QStringLiteral("passwords"), Routes::convenioPasswords},
            {QStringLiteral("roles"), Routes::roleManagement},
            {QStringLiteral("departments"), Routes::departmentManagement},
            {QStringLiteral("units"), Routes::unidadesAdmin},
            {QStringLiteral("schedule editor"), Routes::escalaAdmin},
            {QStringLiteral("schedule confirmation"), Routes::scheduleConfirmation},
        };
        static const QHash<QString, int> sections{
            {QStringLiteral("home"), DashboardScreen::inicial},
            {QStringLiteral("news board"), DashboardScreen::atualizacoes},
            {QStringLiteral("HR"), DashboardScreen::rh},
            {QStringLiteral("doctors"), DashboardScreen::medicos},
            {QStringLiteral("procedures"), DashboardScreen::procedimentos},
            {QStringLiteral("plans"), DashboardScreen::convenios},
        };
        if (routes.contains(screen))
            m_desk.window()->navigator()->pushNamed(routes.value(screen));
        else
            dashboard()->onNavItemTapped(sections.value(screen));
        // The dial of the confirmation screen belongs to its second tab.
        if (screen == QLatin1String("schedule confirmation")) {
            QTabBar *tabs = nullptr;
            QTRY_VERIFY([&] {
                for (auto *bar : m_desk.window()->findChildren<QTabBar *>())
                    if (bar->isVisible() && bar->count() == 2)
                        tabs = bar;
                return tabs != nullptr;
            }());
            tabs->setCurrentIndex(1);
        }
    }

    // The floating add button of the screen on top: a round "+" or a speed
    // dial's main button.
    QWidget *floatingButton() const
    {
        for (auto *add : m_desk.window()->findChildren<FloatingAddButton *>())
            if (add->isVisible())
                return add;
        for (auto *dial : m_desk.window()->findChildren<SpeedDial *>())
            if (dial->isVisible() && dial->mainButton()->isVisible())
                return dial->mainButton();
        return nullptr;
    }

    // Every list under `button` (outer ones first) scrolled to its end; why
    // a row or a control of one still lies under the button, or empty.
    QString coveredAtTheEnd(QWidget *button, int *lists)
    {
        const QRect over = globalRect(button);
        QList<QAbstractScrollArea *> areas;
        for (auto *area : m_desk.window()->findChildren<QAbstractScrollArea *>())
            if (area->isVisible() && area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
                areas << area;
        const auto depth = [](const QWidget *w) {
            int d = 0;
            for (; w; w = w->parentWidget())
                ++d;
            return d;
        };
        std::stable_sort(areas.begin(), areas.end(),
                         [&](QWidget *a, QWidget *b) { return depth(a) < depth(b); });
        QStringList faults;
        for (QAbstractScrollArea *area : std::as_const(areas)) {
            if (!shownPart(area->viewport()).intersects(over))
                continue;
            ++*lists;
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            QTest::qWait(200);
            const QString name = QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(area->metaObject()->className()),
                                                                  area->objectName());
            if (auto *view = qobject_cast<QAbstractItemView *>(area); view && view->model()) {
                const int last = view->model()->rowCount(view->rootIndex()) - 1;
                if (last < 0)
                    continue;
                QRect row;
                for (int column = 0; column < view->model()->columnCount(view->rootIndex()); ++column)
                    row |= view->visualRect(view->model()->index(last, column, view->rootIndex()));
                row &= view->viewport()->rect();
                const QRect shown(view->viewport()->mapToGlobal(row.topLeft()), row.size());
                if (shown.intersects(over))
                    faults << QStringLiteral("the last row of %1 at %2,%3 %4×%5")
                                  .arg(name)
                                  .arg(shown.x())
                                  .arg(shown.y())
                                  .arg(shown.width())
                                  .arg(shown.height());
                continue;
            }
            for (QWidget *w : area->viewport()->findChildren<QWidget *>()) {
                const bool control = qobject_cast<QAbstractButton *>(w) || (w->focusPolicy() & Qt::ClickFocus);
                if (!control || !w->isVisible() || w->window() != m_desk.window())
                    continue;
                const QRect shown = shownPart(w);
                if (shown.intersects(over))
                    faults << QStringLiteral("%1 \"%2\" of %3 at %4,%5")
                                  .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), name)
                                  .arg(shown.x())
                                  .arg(shown.y());
            }
        }
        if (!faults.isEmpty())
            faults.prepend(QStringLiteral("under the button at %1,%2:").arg(over.x()).arg(over.y()));
        return faults.join(QLatin1Char(' '));
    }

    static void screens()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("width");
        for (const int width : {1600, 800}) {
            for (const char *screen : {"plan details", "HR page", "portal logins", "swap decisions", "poll strip"}) {
                // The strip cuts a card at 800 px only.
                if (QByteArray(screen) == "poll strip" && width != 800)
                    continue;
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(screen)).arg(width)))
                    << QString::fromLatin1(screen) << width;
            }
        }
    }

    void run(bool manager)
    {
        QFETCH(QString, screen);
        QFETCH(int, width);
        if (screen == QLatin1String("plan details"))
            planDetailsAfterARefusedReorder(width, manager);
        else if (screen == QLatin1String("HR page"))
            hrPageAfterAFailedRankingMonth(width, manager);
        else if (screen == QLatin1String("portal logins"))
            passwordListAfterADeletionAtItsFoot(width, manager);
        else if (screen == QLatin1String("swap decisions"))
            swapDecisionsAfterAFailure(width, manager, width == 1600 ? QStringLiteral("500") : QStringLiteral("hangup"));
        else
            pollStripUnderThePointer(width, manager);
    }

    // A reordering the backend refuses brings its order back: the details
    // page stays where the user dragged.
    void planDetailsAfterARefusedReorder(int width, bool manager)
    {
        openAt(width, manager);
        const QList<Convenio> plans = awaitTask(ConvenioService(ApiConstants::baseUrl()).fetchConvenios());
        const auto plan = std::find_if(plans.begin(), plans.end(),
                                       [](const Convenio &c) { return c.id == QStringLiteral("unimed-litoral"); });
        QVERIFY(plan != plans.end());
        auto *details = qobject_cast<ConvenioDetailsScreen *>(
            m_desk.window()->navigator()->buildNamed(Routes::convenioDetails, QVariant::fromValue(*plan)));
        QVERIFY(details);
        details->setParent(m_desk.window(), details->windowFlags());
        details->setAttribute(Qt::WA_DeleteOnClose);
        details->open();
        QTRY_VERIFY(details->reorderableList() && details->reorderableList()->count() >= 6);
        QVERIFY(settle());

        // The last texts in view, the page scrolled down to them.
        QScrollBar *page = details->page()->verticalScrollBar();
        QVERIFY2(page->maximum() > 200, qPrintable(QString::number(page->maximum())));
        page->setValue(page->maximum() - 120);
        ReorderableList *list = details->reorderableList();
        const int last = list->count() - 1;
        QWidget *handle = list->row(last)->findChild<ReorderHandle *>();
        QVERIFY(handle);
        QTRY_VERIFY(inside(handle, details->page()->viewport()) && inside(list->row(last - 1), details->page()->viewport()));
        QTest::qWait(300);

        QVERIFY(fault(QStringLiteral("/api/convenios/items/reorder"), QStringLiteral("500"), QStringLiteral("POST")));
        BarWatch watch(page);
        // The last text dragged above the one before it.
        const QPoint from = handle->mapToGlobal(QRect(QPoint(0, 0), handle->size()).center());
        const QPoint to(from.x(), globalRect(list->row(last - 1)).top() + 4);
        QVERIFY(pointAt(from));
        QVERIFY(RealScreen::xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
        for (int step = 1; step <= 8; ++step) {
            QVERIFY(pointAt(from + (to - from) * step / 8));
            QTest::qWait(30);
        }
        QVERIFY(RealScreen::xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));

        QTRY_VERIFY(snackText().startsWith(QStringLiteral("Erro ao salvar a nova ordem: ")));
        QVERIFY(settle());
        QTRY_VERIFY(details->reorderableList() && details->reorderableList()->count() == last + 1);
        QTest::qWait(300);
        expectKept(watch, page, QStringLiteral("plan_reorder_%1%2").arg(width).arg(manager ? "_wm" : ""));
        details->reject();
    }

    // The ranking's month changed while the backend does not answer: the
    // tile shows its error where the list was, the HR page stays.
    void hrPageAfterAFailedRankingMonth(int width, bool manager)
    {
        // Short enough that the polls below the tiles are out of view.
        openAt(width, manager, 640);
        dashboard()->onNavItemTapped(DashboardScreen::rh);
        RankingSection *tile = nullptr;
        QTRY_VERIFY((tile = dashboard()->findChild<RankingSection *>()) != nullptr);
        // The tile at the current month, with its filters (a row before may
        // have left it with its failure).
        if (tile->controller()->state() == Load::State::Failed)
            tile->controller()->changeMonth(QDate::currentDate().month());
        QTRY_VERIFY(tile->monthField()->isVisible());
        QVERIFY(settle());
        QScrollArea *area = dashboard()->scrollArea();
        QScrollBar *page = area->verticalScrollBar();
        QComboBox *month = tile->monthField()->comboBox();
        // The month field near the foot of the view: the polls below it are
        // out of view.
        const int foot = globalRect(area->viewport()).height() - month->height() - 60;
        page->setValue(std::max(0, globalRect(month).top() - globalRect(area->viewport()).top() + page->value() - foot));
        QTRY_VERIFY(inside(month, area->viewport()));
        QTest::qWait(300);

        QVERIFY(fault(QStringLiteral("/api/ranking"), QStringLiteral("hangup"), QStringLiteral("GET")));
        BarWatch watch(page);
        QVERIFY(clickOn(month));
        QTRY_VERIFY(month->view()->isVisible());
        QVERIFY(RealScreen::keys({QStringLiteral("Up"), QStringLiteral("Return")}));
        QTRY_VERIFY(tile->stateText().startsWith(QStringLiteral("Erro ao carregar ranking: ")));
        QVERIFY(settle());
        QTest::qWait(300);
        expectKept(watch, page, QStringLiteral("hr_ranking_%1%2").arg(width).arg(manager ? "_wm" : ""));
    }

    // The user's own login deleted at the foot of the list: the reloaded
    // list is shown where the user was.
    void passwordListAfterADeletionAtItsFoot(int width, bool manager)
    {
        openAt(width, manager);
        m_desk.window()->navigator()->pushNamed(Routes::convenioPasswords);
        QScrollArea *list = nullptr;
        QTRY_VERIFY((list = m_desk.window()->findChild<QScrollArea *>(QStringLiteral("passwordsList"))) != nullptr
                    && list->isVisible());
        const auto cards = [&] {
            QList<QWidget *> shown;
            for (QWidget *card : list->findChildren<QWidget *>(QStringLiteral("passwordCard")))
                if (card->isVisibleTo(list))
                    shown << card;
            return shown;
        };
        QTRY_VERIFY(cards().size() >= m_ownLogins);
        QVERIFY(settle());
        QScrollBar *bar = list->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum() - 40);
        QTest::qWait(300);

        const int before = int(cards().size());
        QWidget *lastCard = cards().last();
        auto *remove = lastCard->findChild<QToolButton *>(QStringLiteral("deleteLogin"));
        QVERIFY(remove);
        QTRY_VERIFY(inside(remove, list->viewport()));
        BarWatch watch(bar);
        QVERIFY(clickOn(remove));
        QDialog *question = nullptr;
        QTRY_VERIFY((question = m_desk.window()->findChild<QDialog *>(QStringLiteral("deletePasswordDialog"))) != nullptr
                    && question->isVisible());
        auto *confirm = question->findChild<QPushButton *>(QStringLiteral("confirm"));
        QVERIFY(confirm);
        QTest::qWait(300);   // the dialog placed
        QVERIFY(clickOn(confirm));
        QTRY_VERIFY(snackText() == QStringLiteral("Senha excluída com sucesso!"));
        QTRY_COMPARE(int(cards().size()), before - 1);
        QVERIFY(settle());
        QTest::qWait(300);
        --m_ownLogins;
        expectKept(watch, bar, QStringLiteral("passwords_%1%2").arg(width).arg(manager ? "_wm" : ""), true);
    }

    // A decision the backend refuses (an error, a dropped connection): the
    // requests stay as they were, and so does the list.
    // `kind`: the fault, "500" (refused) or "hangup" (the connection dropped).
    void swapDecisionsAfterAFailure(int width, bool manager, const QString &kind)
    {
        // Short enough that the next request's buttons are out of view.
        openAt(width, manager, 520);
        m_desk.window()->navigator()->pushNamed(Routes::rhShiftChange);
        RhShiftChangeScreen *screen = nullptr;
        QTRY_VERIFY((screen = m_desk.window()->findChild<RhShiftChangeScreen *>()) != nullptr && screen->cards().size() >= 6);
        QVERIFY(settle());
        QScrollArea *area = nullptr;
        for (QScrollArea *a : screen->findChildren<QScrollArea *>())
            if (a->isVisible() && a->isAncestorOf(screen->cards().first()))
                area = a;
        QVERIFY(area);
        QScrollBar *bar = area->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        // A request HR may decide with another one further down, its buttons
        // near the foot of the view and the next ones out of view.
        QList<QAbstractButton *> approvals;
        for (ShiftChangeRequestCard *card : screen->cards())
            if (auto *button = card->findChild<QAbstractButton *>(QStringLiteral("approveButton")))
                approvals << button;
        QVERIFY(approvals.size() >= 2);
        QAbstractButton *approve = approvals.first();
        const QRect view = globalRect(area->viewport());
        bar->setValue(std::clamp(bar->value() + globalRect(approve).bottom() - (view.bottom() - 60), 0, bar->maximum()));
        QTRY_VERIFY(inside(approve, area->viewport()) && !inside(approvals.at(1), area->viewport()));
        QTest::qWait(300);

        QVERIFY(fault(QStringLiteral("/api/shift-change-requests/*/status"), kind, QStringLiteral("PUT")));
        BarWatch watch(bar);
        QVERIFY(clickOn(approve));
        QDialog *question = nullptr;
        QTRY_VERIFY((question = m_desk.window()->findChild<QDialog *>(QStringLiteral("approveDialog"))) != nullptr
                    && question->isVisible());
        auto *confirm = question->findChild<QPushButton *>(QStringLiteral("confirmButton"));
        QVERIFY(confirm);
        QTest::qWait(300);
        QVERIFY(clickOn(confirm));
        QTRY_VERIFY(snackText().startsWith(QStringLiteral("Erro ao atualizar solicitação: ")));
        QTRY_VERIFY(approve->isEnabled());
        QVERIFY(settle());
        QTest::qWait(300);
        expectKept(watch, bar, QStringLiteral("swaps_%1%2_%3").arg(width).arg(manager ? "_wm" : "", kind));
    }

    // An option chosen in a poll card the strip shows only in part: the
    // strip does not scroll sideways under the pointer (the vote refused, so
    // the card can be voted on again by the next row).
    void pollStripUnderThePointer(int width, bool manager)
    {
        openAt(width, manager);
        dashboard()->onNavItemTapped(DashboardScreen::rh);
        PollsStrip *polls = nullptr;
        QTRY_VERIFY((polls = dashboard()->findChild<PollsStrip *>()) != nullptr && polls->strip()->isVisible()
                    && polls->cards().size() >= 2);
        QVERIFY(settle());
        QScrollArea *page = dashboard()->scrollArea();
        QScrollArea *strip = polls->strip();
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->value() + globalRect(strip).top()
                                            - globalRect(page->viewport()).top() - 100);
        QTRY_VERIFY(inside(strip, page->viewport()));
        strip->horizontalScrollBar()->setValue(0);
        QTest::qWait(300);

        // The first card the strip cuts at its right edge, and an option of it in view.
        const QRect shown = globalRect(strip->viewport());
        PollCard *cut = nullptr;
        for (PollCard *card : polls->cards())
            if (!cut && globalRect(card).right() > shown.right() && globalRect(card).left() < shown.right())
                cut = card;
        QVERIFY(cut);
        QRadioButton *option = nullptr;
        for (QRadioButton *button : cut->optionButtons())
            if (!option && button->isEnabled() && shown.contains(globalRect(button)))
                option = button;
        QVERIFY2(option, "no option of the cut card in view");

        QVERIFY(fault(QStringLiteral("/api/polls/vote"), QStringLiteral("500"), QStringLiteral("POST")));
        BarWatch sideways(strip->horizontalScrollBar());
        BarWatch down(page->verticalScrollBar());
        QVERIFY(clickOn(option));
        QTRY_VERIFY(snackText().startsWith(QStringLiteral("Erro ao votar: ")));
        QTRY_VERIFY(!cut->controller()->isSubmitting());
        QVERIFY(settle());
        QTest::qWait(300);
        const QString name = QStringLiteral("poll_strip_%1%2").arg(width).arg(manager ? "_wm" : "");
        expectKept(sideways, strip->horizontalScrollBar(), name + QStringLiteral("_sideways"));
        expectKept(down, page->verticalScrollBar(), name + QStringLiteral("_page"));
    }
};

int main(int argc, char *argv[]) { return RealScreen::exec<RealScreenPlacesTest>(argc, argv, __FILE__); }

#include "test_real_screen_places.moc"
