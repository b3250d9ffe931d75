// The dashboard against a misbehaving development backend: under each fault
// every section is built and shown, the application neither crashes nor
// hangs, every section whose first load fails shows its own error text (the
// doctors' schedule, the HR page's notices and its polls in detail), a fault
// that only slows the replies shows none, and once the fault is removed a
// reload shows the data again with no error text anywhere.

#include "app/app_setup.h"
#include "support/await_task.h"
#include "support/devserver_process.h"
#include "support/network_watch.h"
#include "support/test_env.h"

#include "app/my_app.h"
#include "controllers/notices/notice_board_controller.h"
#include "controllers/polls/poll_strip_controller.h"
#include "platform/platform_services.h"
#include "providers/user_profile_provider.h"
#include "widgets/shell/dashboard_screen.h"
#include "services/shell/auth_service.h"
#include "services/http_client.h"
#include "utils/api_constants.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/common/section_state.h"
#include "widgets/common/snack_bar.h"
#include "widgets/schedule/escala_medica_view.h"
#include "widgets/hr/rh_section.h"
#include "widgets/polls/polls_strip.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// The longest wait for one dashboard's loads: reached only by a hang, as 50 MB
// read and parsed by the sanitizer build take minutes of a loaded machine.
constexpr int kSettleMs = 300000;
constexpr int kQuietMs = 150;   // no request under way for this long: settled

const QString kLoadError = QStringLiteral("Erro ao carregar dados");

// The beginning of the error text each section shows in place where its
// first loads fail, one entry per load (a section with three loads shows
// three texts), or says in a message at the bottom of the window (`message`).
// The tools, the educational section and the administration load nothing of
// their own when they open; today's duty card
// on the home tab reads leniently and so is not listed.
struct SectionError {
    int section;
    QString text;
    bool message = false;
};
const QList<SectionError> &sectionErrors()
{
    static const QList<SectionError> list = {
        {DashboardScreen::inicial, QStringLiteral("Falha ao carregar os avisos: ")},
        {DashboardScreen::atualizacoes, QStringLiteral("Erro ao carregar notícias: "), true},
        {DashboardScreen::chat, QStringLiteral("Erro: ")},
        {DashboardScreen::rh, QStringLiteral("Erro ao carregar comunicados do RH: ")},
        {DashboardScreen::rh, QStringLiteral("Erro ao carregar enquetes: ")},
        {DashboardScreen::rh, QStringLiteral("Erro ao carregar ranking: ")},
        {DashboardScreen::medicos, QStringLiteral("Erro ao carregar dados: ")},
        {DashboardScreen::procedimentos, QStringLiteral("Erro: ")},
        // The plans: without them no price table stands.
        {DashboardScreen::convenios, QStringLiteral("Erro ao carregar dados: ")},
        // The manuals, the useful links and the units.
        {DashboardScreen::informacoes, QStringLiteral("Erro: ")},
        {DashboardScreen::informacoes, QStringLiteral("Erro: ")},
        {DashboardScreen::informacoes, QStringLiteral("Erro: ")},
        {DashboardScreen::escalaMedica, kLoadError},
    };
    return list;
}

// Records the text of every message shown at the bottom of the window.
class MessageLog : public QObject {
public:
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *bar = qobject_cast<SnackBar *>(watched))
                texts << bar->text();
        }
        return QObject::eventFilter(watched, event);
    }
};

// How texts that report a failure begin, in any section.
bool looksLikeAnError(const QString &text)
{
    for (const char16_t *start : {u"Erro ", u"Erro:", u"Falha ", u"Não foi possível"}) {
        if (text.startsWith(QStringView(start)))
            return true;
    }
    return false;
}

// The texts of the labels shown in a section (visible with it) that report a
// failure.
QStringList errorTexts(const QWidget *section)
{
    QStringList texts;
    for (const QLabel *label : section->findChildren<QLabel *>()) {
        if (label->isVisibleTo(section) && looksLikeAnError(label->text()))
            texts << label->text();
    }
    return texts;
}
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
        AppSetup::applyLooksAndBehaviour(*qApp);
        qApp->installEventFilter(&m_messages);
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
        QVERIFY(noSectionShowsAnError());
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

        if (fails && route == allRoutes())
            QVERIFY(everySectionShowsItsError());
        else
            // The schedules' route alone: the schedule and the doctors, who
            // read it too, show their errors; no other section does.
            QVERIFY(noSectionShowsAnError(fails ? QList<int>{DashboardScreen::escalaMedica, DashboardScreen::medicos}
                                                : QList<int>()));

        QVERIFY(devserver("DELETE", {}));
        QVERIFY(openDashboard());
        QCOMPARE(scheduleErrors(), 0);
        QCOMPARE(rhNoticesError(), QString());
        QCOMPARE(pollsError(), QString());
        QVERIFY(noSectionShowsAnError());
    }

private:
    // Waits until every section in sectionErrors() shows its error texts
    // (each entry a label of its own) or has said them in a message; false,
    // with what the section shows, when one does not in time.
    bool everySectionShowsItsError()
    {
        const auto starting = [](QStringList texts, const QString &start, qsizetype count) {
            qsizetype found = 0;
            for (const QString &text : texts)
                found += text.startsWith(start) ? 1 : 0;
            return found >= count;
        };
        bool all = true;
        for (int i = 0; i < DashboardScreen::admin + 1; ++i) {
            QStringList inPlace;
            QStringList messages;
            for (const SectionError &expected : sectionErrors()) {
                if (expected.section == i)
                    (expected.message ? messages : inPlace) << expected.text;
            }
            const auto shows = [&] {
                QWidget *section = m_screen ? m_screen->section(i) : nullptr;
                if (!section)
                    return false;
                const QStringList shown = errorTexts(section);
                for (const QString &start : inPlace) {
                    if (!starting(shown, start, inPlace.count(start)))
                        return false;
                }
                for (const QString &start : messages) {
                    if (!starting(m_messages.texts, start, 1))
                        return false;
                }
                return true;
            };
            if (!QTest::qWaitFor(shows, kSettleMs)) {
                all = false;
                QWidget *section = m_screen ? m_screen->section(i) : nullptr;
                qWarning("section %d does not show its error texts; it shows: %s; messages: %s", i,
                         section ? qPrintable(errorTexts(section).join(u" | ")) : "(no section)",
                         qPrintable(m_messages.texts.join(u" | ")));
            }
        }
        return all;
    }

    // No section but those in `except` shows a text that reports a failure
    // (the loads have ended: openDashboard settled the network, and the
    // outcomes the sections show are checked by waiting before this is asked).
    bool noSectionShowsAnError(const QList<int> &except = {})
    {
        bool none = true;
        for (int i = 0; m_screen && i < m_screen->sectionCount(); ++i) {
            QWidget *section = except.contains(i) ? nullptr : m_screen->section(i);
            const QStringList shown = section ? errorTexts(section) : QStringList();
            if (!shown.isEmpty()) {
                none = false;
                qWarning("section %d shows: %s", i, qPrintable(shown.join(u" | ")));
            }
        }
        // Messages name no section: with one section failing, only the texts
        // shown in place are checked.
        for (const QString &text : except.isEmpty() ? m_messages.texts : QStringList()) {
            if (looksLikeAnError(text)) {
                none = false;
                qWarning("a message says: %s", qPrintable(text));
            }
        }
        return none && m_screen;
    }

    static QString allRoutes() { return QStringLiteral("/api/") + u'*'; }

    // Builds a new dashboard in the window, shows every section in turn and
    // ends on the doctors' schedule once every load has finished.
    bool openDashboard()
    {
        m_messages.texts.clear();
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
        const QString error = rh->notices()->message();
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
        const QString error = strip->polls()->message();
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
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, TestWait::boundMs)) {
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
    MessageLog m_messages;
    int m_userId = 0;
};

QTEST_MAIN(HostileBackendTest)

#include "test_hostile_backend.moc"
