// The tools grid: which cards each user sees and in what order, the grid's
// columns by width, what the cards open, and the window's one floating
// headset control, which outlives the dashboard that showed it.

#include "support/signed_in.h"

#include "providers/headset_timer_provider.h"
#include "widgets/shell/dashboard_screen.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/ratio_grid_layout.h"
#include "widgets/common/top_layer.h"
#include "widgets/shell/dashboard_header.h"
#include "widgets/tools/tools_section.h"
#include "widgets/headset/floating_headset_control.h"

#include <QAbstractButton>
#include <QMenu>
#include <QToolButton>
#include <QPointer>

namespace {

// The order is part of what is tested: the admin and master rows compare the shown titles with
// this whole list, and entries() counts positions in it. Moving or inserting a title shifts the
// numbers of every row that calls entries().
const QStringList kAll{u"Quadro Kanban"_qs,
                       u"Controle de Fone"_qs,
                       u"Confirmação de Agenda"_qs,
                       u"Minhas Solicitações de Troca"_qs,
                       u"Lista da Vez"_qs,
                       u"Gerenciador de Senhas dos Convênios"_qs,
                       u"Repetição Espaçada (Anki)"_qs,
                       u"Relatórios Gerenciais"_qs,
                       u"Controle de Férias"_qs,
                       u"Em Breve"_qs};

// The titles of the catalogue's entries by their numbers (1 to 10).
QStringList entries(const QList<int> &numbers)
{
    // Titles come back in the order of the numbers given: {1, 4} yields "Quadro Kanban", then
    // "Minhas Solicitações de Troca". The numbers start at 1, so 0 or 11 would index outside kAll.
    QStringList titles;
    for (int n : numbers)
        titles.append(kAll.at(n - 1));
    return titles;
}

// A signed-in window with the tools section alone on top, without a dashboard. The other methods
// need open() to have succeeded, since tools stays null until then.
struct Window : SignedInWindow {
    ToolsSection *tools = nullptr;

    // A tools section of the window's holders, as the dashboard builds it.
    bool open(const QByteArray &profile)
    {
        if (!start(profile))
            return false;
        // The section gets a callable, not the provider itself, so the lookup runs when the
        // section calls it. The lambda captures this, so the Window must stay in place as long as
        // the section may use it.
        tools = new ToolsSection(profiles(), [this] { return holder<HeadsetTimerProvider>(); });
        app->navigator()->push(tools);
        return QTest::qWaitForWindowExposed(app.get());
    }
    QAbstractButton *card(const QString &title) const
    {
        // Cards are matched by their exact accessible name. A card the profile doesn't show gives
        // null, so a test that clicks the result directly must sign in with a profile that has it.
        for (QAbstractButton *c : tools->cards())
            if (c->accessibleName() == title)
                return c;
        return nullptr;
    }
    // Looked up afresh at each call, because the tests close the control and get a new one. Null
    // means that none is up.
    FloatingHeadsetControl *control() const { return FloatingHeadsetControl::current(TopLayer::of(app.get())); }
};

} // namespace

class ToolsSectionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:

    // Numbers 2 and 3 go with the department "Telefonista", 8 and 9 with the manager's role. The
    // other six are common to all signed-in rows.
    void whoSeesWhat_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("colaborador") << SignedIn::profile(u"colaborador"_qs, u"Recepção"_qs)
                                     << entries({1, 4, 5, 6, 7, 10});
        QTest::newRow("Telefonista") << SignedIn::profile(u"colaborador"_qs, u"Telefonista"_qs)
                                     << entries({1, 2, 3, 4, 5, 6, 7, 10});
        // The department is compared with its case: "telefonista" gets the same six cards as
        // "Recepção".
        QTest::newRow("telefonista in lower case") << SignedIn::profile(u"colaborador"_qs, u"telefonista"_qs)
                                                   << entries({1, 4, 5, 6, 7, 10});
        QTest::newRow("gerente") << SignedIn::profile(u"gerente"_qs, u"Financeiro"_qs)
                                 << entries({1, 4, 5, 6, 7, 8, 9, 10});
        QTest::newRow("admin") << SignedIn::profile(u"admin"_qs) << kAll;
        QTest::newRow("master") << SignedIn::profile(u"master"_qs) << kAll;
        QTest::newRow("nobody") << QByteArray() << QStringList();
    }
    void whoSeesWhat()
    {
        QFETCH(QByteArray, profile);
        QFETCH(QStringList, shown);
        Window w;
        QVERIFY(w.open(profile));
        // Comparing whole lists checks the order of the cards as well as their presence.
        QCOMPARE(w.tools->shownTitles(), shown);
    }

    // The grid follows the profile: a sign-in later shows the cards.
    void theGridFollowsTheProfile()
    {
        Window w;
        QVERIFY(w.open(QByteArray()));
        // Checked before the sign-in, so that the cards found afterwards can only come from the
        // change of profile.
        QVERIFY(w.tools->cards().isEmpty());
        QVERIFY(SignedIn::signIn(w.backend, *w.profiles(), SignedIn::profile(u"colaborador"_qs, u"Telefonista"_qs)));
        QCOMPARE(w.tools->shownTitles(), entries({1, 2, 3, 4, 5, 6, 7, 10}));
    }

    // Each pair of widths sits on both sides of a limit, which belongs to the wider layout: 599
    // gives one column and 600 two, 899 two and 900 three.
    void columnsByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("599") << 599 << 1;
        QTest::newRow("600") << 600 << 2;
        QTest::newRow("899") << 899 << 2;
        QTest::newRow("900") << 900 << 3;
    }
    void columnsByWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        ToolsSection tools;
        // The arrangement is worked out from the width passed in, so the section needs neither a
        // profile nor a shown window here.
        const RatioGridLayout::Arrangement arrangement = tools.grid()->arrangementFor(width);
        QCOMPARE(arrangement.columns, columns);
        QCOMPARE(arrangement.ratio, 1.4);
    }

    void whatTheCardsDo()
    {
        Window w;
        w.backend.on("GET", QStringLiteral("/api/schedule-confirmation"), FakeReply::json(200, "[]"));
        // An admin sees all ten cards, so card() finds each title clicked below.
        QVERIFY(w.open(SignedIn::profile(u"admin"_qs)));
        // "Relatórios Gerenciais" only shows its dialog.
        w.card(u"Relatórios Gerenciais"_qs)->click();
        AppAlertDialog *dialog = nullptr;
        // The assignment inside the condition keeps the dialog once polling finds it, for the
        // lines that follow.
        QTRY_VERIFY((dialog = w.dialog<AppAlertDialog>(u"toolDialog"_qs)));
        QCOMPARE(dialog->title(), u"Relatórios Gerenciais"_qs);
        dialog->findChild<QAbstractButton *>(u"close"_qs)->click();
        // The dialog may go only after the event loop has run, so its end is polled before the
        // navigator is checked.
        QTRY_VERIFY(!w.dialog<AppAlertDialog>(u"toolDialog"_qs));
        QCOMPARE(w.app->navigator()->top(), w.tools);
        // "Em Breve" does nothing.
        w.card(u"Em Breve"_qs)->click();
        QCOMPARE(w.app->navigator()->top(), w.tools);
        QVERIFY(!w.control());
        // The rest open their screens by route.
        const struct {
            const char16_t *title;
            // A class name for QObject::inherits(), which spares the test the headers of the
            // screens.
            const char *screen;
        } opens[] = {{u"Quadro Kanban", "KanbanScreen"},
                     {u"Repetição Espaçada (Anki)", "AnkiScreen"},
                     {u"Lista da Vez", "ListaDaVezScreen"}};
        for (const auto &open : opens) {
            w.card(QString::fromUtf16(open.title))->click();
            QVERIFY2(w.app->navigator()->top()->inherits(open.screen), open.screen);
            w.app->navigator()->pop();
            // The push shows at once, but the pop is waited for: the next card must be clicked
            // with the tools section on top again.
            QTRY_COMPARE(w.app->navigator()->top(), w.tools);
        }
    }

    // Two taps show and hide the control; closed by its button and tapped
    // again, a new one stands at (50, 100).
    void theFloatingControlComesAndGoes()
    {
        Window w;
        QVERIFY(w.open(SignedIn::profile(u"colaborador"_qs, u"Telefonista"_qs)));
        QAbstractButton *headset = w.card(u"Controle de Fone"_qs);
        headset->click();
        QVERIFY(w.control());
        QTRY_VERIFY(w.control()->isVisible());
        headset->click();
        QVERIFY(!w.control());
        headset->click();
        // Moved away from (50, 100) first; otherwise the last check couldn't tell a fresh position
        // from a remembered one.
        w.control()->moveCard(QPoint(400, 300));
        w.control()->closeButton()->click();
        QVERIFY(!w.control());
        headset->click();
        QVERIFY(w.control());
        QCOMPARE(w.control()->cardPosition(), QPoint(50, 100));
    }

    // On the dashboard: the control survives a tab switch and a sign-out,
    // still closes by its button, and the next dashboard's card hides it.
    void theControlOutlivesTheDashboard()
    {
        // The plain window, because here the dashboard builds the tools section, not
        // Window::open().
        SignedInWindow w;
        QVERIFY(w.start(SignedIn::profile(u"colaborador"_qs, u"Telefonista"_qs), QSize(1200, 900)));
        const auto openDashboard = [&w]() -> ToolsSection * {
            auto *dashboard = w.build<DashboardScreen>(Routes::dashboard, SignedIn::userId);
            w.app->navigator()->push(dashboard);
            dashboard->navigateToSection(DashboardScreen::ferramentas);
            // Stays null if the wait below times out. QVERIFY can't be used in a lambda that
            // returns a value, so the failure surfaces in the caller's check of headsetCard(),
            // which accepts a null section.
            ToolsSection *tools = nullptr;
            (void)QTest::qWaitFor([&] { return (tools = dashboard->findChild<ToolsSection *>()) != nullptr; },
                                  TestWait::boundMs);
            return tools;
        };
        const auto headsetCard = [](ToolsSection *tools) -> QAbstractButton * {
            for (QAbstractButton *c : tools ? tools->cards() : QList<QAbstractButton *>())
                if (c->accessibleName() == u"Controle de Fone")
                    return c;
            return nullptr;
        };
        const auto control = [&w] { return FloatingHeadsetControl::current(TopLayer::of(w.app.get())); };

        ToolsSection *tools = openDashboard();
        QVERIFY(headsetCard(tools));
        headsetCard(tools)->click();
        QVERIFY(control());
        // A QPointer turns null when the dashboard is destroyed, which is what the wait after the
        // sign-out looks for.
        QPointer<DashboardScreen> dashboard = qobject_cast<DashboardScreen *>(w.app->navigator()->top());
        dashboard->navigateToSection(DashboardScreen::inicial);
        QVERIFY(control() && control()->isVisible());

        QMenu *menu = dashboard->header()->openProfileMenu();
        // The sign-out is taken by position, so it has to remain the last action of the profile
        // menu.
        menu->actions().constLast()->trigger();   // "Sair"
        QTRY_VERIFY(w.app->navigator()->top()->inherits("LoginScreen"));
        // The dashboard must be gone before the control is checked, or the check would prove
        // nothing about outliving it.
        QTRY_VERIFY(!dashboard);
        QVERIFY(control() && control()->isVisible());
        control()->closeButton()->click();
        QVERIFY(!control());

        // Shown again from a dashboard that then goes; the next one hides it.
        tools = openDashboard();
        headsetCard(tools)->click();
        QVERIFY(control());
        w.app->navigator()->resetTo(w.build<DashboardScreen>(Routes::dashboard, SignedIn::userId));
        QVERIFY(control());
        auto *next = qobject_cast<DashboardScreen *>(w.app->navigator()->top());
        next->navigateToSection(DashboardScreen::ferramentas);
        ToolsSection *nextTools = nullptr;
        QTRY_VERIFY((nextTools = next->findChild<ToolsSection *>()) != nullptr);
        // This card never showed the control, yet its click removes it: the toggle has to go by
        // the window's current control, not by a state kept in the card.
        headsetCard(nextTools)->click();
        QVERIFY(!control());
    }
};

QTEST_MAIN(ToolsSectionTest)
#include "test_tools_section.moc"
