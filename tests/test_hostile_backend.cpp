// The dashboard against a misbehaving development backend: under each fault
// every section is built and shown, the application neither crashes nor
// hangs, the doctors' schedule, the HR page's notices and its polls show their
// error texts where the load fails, and once the fault is removed a reload shows
// the data again.

#include "support/await_task.h"
#include "support/devserver_process.h"
#include "support/network_watch.h"
#include "support/test_env.h"

#include "app/my_app.h"
#include "controllers/notice_board_controller.h"
#include "controllers/poll_strip_controller.h"
#include "platform/platform_services.h"
#include "providers/user_profile_provider.h"
#include "screens/dashboard_screen.h"
#include "services/auth_service.h"
#include "services/http_client.h"
#include "utils/api_constants.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/common/section_state.h"
#include "widgets/dashboard_sections/medico_section/escala_medica_view.h"
#include "widgets/dashboard_sections/rh_section.h"
#include "widgets/dashboard_sections/rh_section/polls_strip.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <memory>

namespace {

// The longest wait for one dashboard's loads: reached only by a hang, as 50 MB
// read and parsed by the sanitizer build take minutes of a loaded machine.
constexpr int kSettleMs = 300000;
constexpr int kQuietMs = 150;   // no request under way for this long: settled

const QString kLoadError = QStringLiteral("Erro ao carregar dados");

// The visible labels of a widget whose text holds `part`.
int visibleLabelsWith(const QWidget *root, const QString &part)
{
    int count = 0;
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisible() && label->text().contains(part))
            ++count;
    }
    return count;
}

} // namespace

class HostileBackendTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        Theme::apply(*qApp);
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        m_network = std::make_unique<NetworkWatch>();
        m_stores = TestStores::install();
        ApiConstants::setBaseUrl(m_server.baseUrl());

        const Json reply = awaitTask(AuthService::login(QStringLiteral("admin@varena.com.br"), QStringLiteral("varena123")));
        m_userId = reply.at("user_id").get<int>();
        m_app = std::make_unique<MyApp>();
        m_app->resize(1200, 800);
        awaitTask(m_app->provider<UserProfileProvider>()->fetchUserProfile(m_userId));
        QVERIFY(openDashboard());
        QCOMPARE(scheduleErrors(), 0);
        QCOMPARE(rhNoticesError(), QString());
        QCOMPARE(pollsError(), QString());
    }
    void cleanupTestCase()
    {
        m_app.reset();
        m_network.reset();
        m_server.stop();
    }
    void cleanup() { QVERIFY(devserver("DELETE", {})); }

    void everySectionUnderEachFault_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("fails");
        const QString all = allRoutes();
        QTest::newRow("slow") << all << QStringLiteral("slow") << false;
        QTest::newRow("500") << all << QStringLiteral("500") << true;
        QTest::newRow("malformed") << all << QStringLiteral("malformed") << true;
        QTest::newRow("wrong types") << all << QStringLiteral("wrongtypes") << true;
        QTest::newRow("empty") << all << QStringLiteral("empty") << true;
        // One route only: fifty megabytes for every request would measure the
        // machine rather than the client.
        QTest::newRow("50 MB") << QStringLiteral("/api/escala-medica/schedules/all") << QStringLiteral("huge") << true;
        QTest::newRow("connection dropped") << all << QStringLiteral("drop") << true;
    }
    void everySectionUnderEachFault()
    {
        QFETCH(QString, route);
        QFETCH(QString, kind);
        QFETCH(bool, fails);
        // A short delay only: the client has no time-out of its own.
        const Json fault{{"route", stdstr(route)}, {"kind", stdstr(kind)}, {"ms", 200}};
        QVERIFY(devserver("POST", encodeJson(fault)));
        QVERIFY(openDashboard());
        QCOMPARE(scheduleErrors(), fails ? 1 : 0);
        const QString rhError = rhNoticesError();
        const QString pollError = pollsError();
        if (fails && route == allRoutes()) {
            QVERIFY2(rhError.startsWith(u"Erro ao carregar comunicados do RH: "_qs), qPrintable(rhError));
            QVERIFY2(pollError.startsWith(u"Erro ao carregar enquetes: "_qs), qPrintable(pollError));
        } else {
            QCOMPARE(rhError, QString());
            QCOMPARE(pollError, QString());
        }

        QVERIFY(devserver("DELETE", {}));
        QVERIFY(openDashboard());
        QCOMPARE(scheduleErrors(), 0);
        QCOMPARE(rhNoticesError(), QString());
        QCOMPARE(pollsError(), QString());
    }

private:
    static QString allRoutes() { return QStringLiteral("/api/") + u'*'; }

    // Builds a new dashboard in the window, shows every section in turn and
    // ends on the doctors' schedule once every load has finished.
    bool openDashboard()
    {
        m_screen = qobject_cast<DashboardScreen *>(m_app->navigator()->buildNamed(Routes::dashboard, m_userId));
        m_app->navigator()->replace(m_screen);
        m_app->show();
        if (!QTest::qWaitForWindowExposed(m_app.get()))
            return false;
        for (int i = 0; i < m_screen->sectionCount(); ++i) {
            m_screen->navigateToSection(i);
            QTest::qWait(1);
            if (!m_screen)
                return false;
        }
        m_screen->navigateToSection(DashboardScreen::escalaMedica);
        if (!m_network->settle(kSettleMs, kQuietMs)) {
            qWarning("requests still under way: %d started, %d finished", m_network->started(), m_network->finished());
            return false;
        }
        return !m_screen.isNull() && m_screen->currentSection() == m_screen->section(DashboardScreen::escalaMedica);
    }

    // Waits until the doctors' schedule shows the outcome of its load (its
    // error text, or the schedule with its search field) and gives the number
    // of error texts shown; -1 when neither shows in time. A finished request
    // is not yet a shown result: the reply is read, and the new state widget
    // shown, on later turns of the event loop.
    int scheduleErrors()
    {
        const auto view = [&]() -> const EscalaMedicaView * {
            QWidget *section = m_screen ? m_screen->section(DashboardScreen::escalaMedica) : nullptr;
            return section ? section->findChild<EscalaMedicaView *>() : nullptr;
        };
        const auto shown = [&] {
            const EscalaMedicaView *v = view();
            if (!v || v->isLoading())
                return false;
            if (v->errorText())
                return visibleLabelsWith(m_screen, kLoadError) > 0;
            return v->searchField() && v->searchField()->isVisible();
        };
        if (!QTest::qWaitFor(shown, kSettleMs))
            return -1;
        if (const std::optional<QString> error = view()->errorText())
            qWarning("the schedule shows: %s", qPrintable(*error));
        return visibleLabelsWith(m_screen, kLoadError);
    }

    // The text the HR page shows in place of its notices once their load is
    // over: their error, or an empty text when they loaded.
    QString rhNoticesError()
    {
        auto *rh = m_screen ? qobject_cast<RhSection *>(m_screen->section(DashboardScreen::rh)) : nullptr;
        if (!rh || !QTest::qWaitFor([&] { return !rh->notices()->isLoading(); }, kSettleMs))
            return QStringLiteral("(no HR page, or its notices never loaded)");
        const QString error = rh->notices()->loadError();
        if (!error.isEmpty() && (!rh->noticesState()->isVisibleTo(rh) || rh->noticesState()->messageLabel()->text() != error))
            return QStringLiteral("(the error is not shown)");
        return error;
    }

    // The same for the HR page's polls strip.
    QString pollsError()
    {
        auto *rh = m_screen ? qobject_cast<RhSection *>(m_screen->section(DashboardScreen::rh)) : nullptr;
        PollsStrip *strip = rh ? rh->pollsStrip() : nullptr;
        if (!strip || !QTest::qWaitFor([&] { return strip->polls()->state() != PollStripController::State::Loading; }, kSettleMs))
            return QStringLiteral("(no polls strip, or its polls never loaded)");
        const QString error = strip->polls()->error();
        if (!error.isEmpty() && (!strip->state()->isVisibleTo(rh) || strip->state()->messageLabel()->text() != error))
            return QStringLiteral("(the error is not shown)");
        return error;
    }

    // A request to the devserver's fault routes, outside the application.
    bool devserver(const QByteArray &method, const QByteArray &body)
    {
        QNetworkRequest request(QUrl(m_server.baseUrl() + QStringLiteral("/__faults")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        // A connection of its own each time: a kept-alive one may be closed by
        // the server just as the next request goes out on it, and a custom
        // method is not sent again by the network manager.
        request.setRawHeader(QByteArrayLiteral("Connection"), QByteArrayLiteral("close"));
        std::unique_ptr<QNetworkReply> reply(m_control.sendCustomRequest(request, method, body));
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 15000)) {
            qWarning("fault route: no answer to %s", method.constData());
            return false;
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status != (method == "POST" ? 201 : 200))
            qWarning("fault route: %s answered %d (%s)", method.constData(), status, qPrintable(reply->errorString()));
        return status == (method == "POST" ? 201 : 200);
    }

    DevServerProcess m_server{DevServerProcess::Options{.faults = true}};
    std::unique_ptr<NetworkWatch> m_network;
    QNetworkAccessManager m_control;
    TestStores m_stores{};
    std::unique_ptr<MyApp> m_app;
    QPointer<DashboardScreen> m_screen;
    int m_userId = 0;
};

QTEST_MAIN(HostileBackendTest)

#include "test_hostile_backend.moc"
