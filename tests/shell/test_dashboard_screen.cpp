// The dashboard's sections: built one per turn and kept, the administration
// area by role, the add menu of each section and the dialogs it opens, the
// chat contact handed over, and the HR badge's timer.

#include "app/app_setup.h"
#include "support/dashboard_fixture.h"
#include "support/shown_dialog.h"
#include "support/signed_in.h"

#include "app/my_app.h"
#include "providers/avisos_provider.h"
#include "providers/user_profile_provider.h"
#include "widgets/shell/dashboard_screen.h"
#include "widgets/schedule/escala_medica_admin_screen.h"
#include "widgets/shell/login_screen.h"
#include "utils/api_constants.h"
#include "widgets/notices/add_notice_dialog.h"
#include "widgets/common/build_turns.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/speed_dial.h"
#include "widgets/shell/dashboard_header.h"
#include "widgets/shell/dashboard_nav_bar.h"
#include "widgets/chat/chat_section.h"
#include "widgets/plans/convenios_section.h"
#include "widgets/doctors/add_medico_dialog.h"
#include "widgets/ranking/add_score_dialog.h"
#include "widgets/theme/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

using DashboardFixture::Dashboard;
using DashboardFixture::profileJson;

using TestDialogs::shownDialog;

} // namespace

// These tests open a dashboard against a scripted backend, act on it through its navigation bar,
// add menu, header menu and dialogs, and check which section widgets survive. Each test makes its
// own Dashboard, so no state passes from one test to the next. Sections are watched through
// QPointer: the pointer turning null proves the old widget was destroyed, and an unchanged pointer
// proves it was kept. Slots ending in _data supply the rows for the slot of the same name. Effects
// that arrive on a later turn of the event loop are polled with the QTRY macros, while things that
// must not happen get a short fixed wait.
class DashboardScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppSetup::applyLooksAndBehaviour(*qApp); }
    // Qt Test runs this after each test and after each data row, also when a check has failed. A
    // failed QVERIFY or QCOMPARE returns from the test at once, so a dialog may still be open here
    // and would otherwise be found by the next test's search for a shown dialog.
    void cleanup()
    {
        // No dialog outlives its test.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            // The qobject_cast on the line above the call proves the type, which is what makes the
            // static_cast valid. Rejecting takes the path of a dismissed dialog, so no success
            // handling is set off.
            if (qobject_cast<QDialog *>(w) && w->isVisible())
                static_cast<QDialog *>(w)->reject();
        }
    }

    // Follows the same eleven widgets through plain navigation, where none may be replaced, and
    // then through a published notice, where exactly one must be.
    void sectionsStayAliveAndARebuildMakesANewOne()
    {
        Dashboard d;
        QVERIFY(d.openAs(QStringLiteral("gerente")));
        // A manager has sections 0 to 10. The twelfth, the administration area at index 11, exists
        // only for the roles tested in theAdminAreaBelongsToAdminAndMaster.
        QCOMPARE(d.screen->sectionCount(), 11);
        QList<QPointer<QWidget>> built;
        for (int i = 0; i < d.screen->sectionCount(); ++i)
            built << d.screen->section(i);
        QCOMPARE(QString::fromLatin1(built.at(5)->metaObject()->className()), u"MedicosSectionRefactored"_qs);
        QCOMPARE(QString::fromLatin1(built.at(10)->metaObject()->className()), u"EscalaMedicaSection"_qs);

        // Every navigation button shows its section; nothing is rebuilt.
        DashboardNavBar *bar = d.screen->navBar();
        // The sequence includes 0 on purpose, so that both arms of the hidden-section check below
        // are used.
        for (int i : {9, 2, 0, 7}) {
            QTest::mouseClick(bar->button(i), Qt::LeftButton);
            QCOMPARE(d.screen->selectedSection(), i);
            QCOMPARE(d.screen->currentSection(), built.at(i).data());
            QVERIFY(built.at(i)->isVisible());
            // Checks one other section as a sample: section 0 must be hidden, or section 1 when 0
            // is the one shown.
            QVERIFY(!built.at(i == 0 ? 1 : 0)->isVisible());
        }
        for (int i = 0; i < built.size(); ++i)
            QCOMPARE(d.screen->section(i), built.at(i).data());

        // A new notice gives the news board a new identity, and only it.
        QTest::mouseClick(bar->button(DashboardScreen::atualizacoes), Qt::LeftButton);
        QVERIFY(d.chooseAddAction(QStringLiteral("Adicionar Notícia")));
        AddNoticeDialog *dialog = nullptr;
        // The assignment sits inside the polled condition, so the pointer from the poll that
        // succeeded is the one used afterwards. The dialog need not be up yet when chooseAddAction
        // returns.
        QTRY_VERIFY((dialog = shownDialog<AddNoticeDialog>()));
        // The news board opens the notice dialog without a tag; the HR page opens the same dialog
        // with the tag RH, which addActionsReloadTheirSectionOnSuccess checks.
        QCOMPARE(dialog->presetTag(), std::nullopt);
        dialog->closeWithNotice(Notice{31, QStringLiteral("Nova política de férias")});
        // Waits for the old widget to be destroyed instead of comparing addresses, because a new
        // widget could be allocated where the old one stood and look unchanged.
        QTRY_VERIFY(built.at(DashboardScreen::atualizacoes).isNull());
        QVERIFY(d.screen->section(DashboardScreen::atualizacoes));
        QCOMPARE(d.screen->currentSection(), d.screen->section(DashboardScreen::atualizacoes));
        QCOMPARE(d.snack(), u"Notícia publicada com sucesso!"_qs);
        QCOMPARE(SnackBar::current(d.screen)->kind(), SnackBar::Kind::Success);
        for (int i = 0; i < built.size(); ++i) {
            if (i != DashboardScreen::atualizacoes)
                QCOMPARE(d.screen->section(i), built.at(i).data());
        }
    }

    void theSectionOnScreenComesFirstAndTheHiddenOnesFollow()
    {
        Dashboard d;
        QVERIFY(d.start(profileJson(QStringLiteral("admin"))));
        // The screen is built but not yet on the navigator, and nothing up to the replace call
        // runs the event loop. That gap is what allows the checks below to see the state before
        // any deferred building.
        auto *screen = qobject_cast<DashboardScreen *>(d.app->navigator()->buildNamed(Routes::dashboard, 7));
        QVERIFY(screen);
        // Built, before any turn of the event loop: the home tab alone.
        QCOMPARE(screen->sectionCount(), 12);
        QVERIFY(screen->isSectionBuilt(DashboardScreen::inicial));
        // Starts at 1 because index 0 is the home tab, already checked. The message of QVERIFY2
        // names the index that failed.
        for (int i = 1; i < screen->sectionCount(); ++i)
            QVERIFY2(!screen->isSectionBuilt(i), qPrintable(QString::number(i)));
        d.app->navigator()->replace(screen);
        // The others follow on their own, each starting its first load
        // though nobody shows it: the news board asks for its first page
        // (once; the HR page asks for its own notices by their tag).
        QTRY_VERIFY(screen->isSectionBuilt(screen->sectionCount() - 1));
        // The wait above looks only at the last index. Checking all of them without a further wait
        // also requires that no earlier section is still pending once the last one is built.
        for (int i = 0; i < screen->sectionCount(); ++i)
            QVERIFY2(screen->isSectionBuilt(i), qPrintable(QString::number(i)));
        // Counts only the news board's requests. The HR page reads the same path but adds a tag
        // item to the query, so a request with that item is left out.
        const auto boardPages = [&d] {
            const QList<RecordedRequest> &all = d.backend.requests();
            return std::count_if(all.cbegin(), all.cend(), [](const RecordedRequest &r) {
                return r.method == "GET" && r.path == u"/api/notices"_qs && !r.query.hasQueryItem(u"tag"_qs);
            });
        };
        // Idle alone could be true before the first request has been sent, so the wait also asks
        // for at least one request to the path. Only then does an exact count of 1 mean that
        // nothing was loaded twice.
        QTRY_VERIFY(d.network.idle() && d.backend.requestCount("GET", u"/api/notices"_qs) >= 1);
        QCOMPARE(boardPages(), 1);
        // Building the hidden sections must not move the selection away from home.
        QCOMPARE(screen->currentSection(), screen->section(DashboardScreen::inicial));
        QCOMPARE(QString::fromLatin1(screen->section(DashboardScreen::admin)->metaObject()->className()),
                 u"AdminSection"_qs);

        // A section chosen before its turn is built at once, in its place.
        auto *again = qobject_cast<DashboardScreen *>(d.app->navigator()->buildNamed(Routes::dashboard, 7));
        // Navigating before the screen is on the navigator asks for section 10 while only home is
        // built. Section 5 comes earlier by index but must still be pending, which shows that the
        // chosen section jumps the queue instead of forcing everything before it.
        again->navigateToSection(DashboardScreen::escalaMedica);
        QVERIFY(again->isSectionBuilt(DashboardScreen::escalaMedica));
        QVERIFY(!again->isSectionBuilt(DashboardScreen::medicos));
        QCOMPARE(QString::fromLatin1(again->currentSection()->metaObject()->className()), u"EscalaMedicaSection"_qs);
        d.app->navigator()->replace(again);
        // Once the deferred building has gone on to the directory, the schedule chosen earlier
        // must still be the current section and visible.
        QTRY_VERIFY(again->isSectionBuilt(DashboardScreen::medicos));
        QCOMPARE(again->currentSection(), again->section(DashboardScreen::escalaMedica));
        QVERIFY(again->currentSection()->isVisible());
    }

    // Two dashboards for the same role are measured one after the other in the same way: the first
    // with every section built up front, the second with the hidden ones built later. The two
    // lists of heights must be equal.
    void hiddenSectionsBuiltLaterMeasureAsIfBuiltWithTheDashboard()
    {
        // Each section, once shown, makes the page as tall as it does when
        // every section was built with the dashboard: building the hidden
        // ones after the first frame changes neither a section's height nor
        // the scroll range of the home tab.
        Dashboard d;
        QVERIFY(d.start(profileJson(QStringLiteral("admin"))));
        // Both dashboards are measured at a width of 1280, since a different width could wrap the
        // contents differently and change the heights for reasons this test is not about.
        d.app->resize(1280, 800);
        // Settled: no request under way, no piece of a page left to build,
        // and the page as tall as it was a moment before. A part that
        // changes its size (a load's ring giving way to what it loaded)
        // sends the news up the layouts one widget a turn of the event loop,
        // and a loaded machine takes its time over those turns: a page read
        // a fixed number of turns after the last reply can still be as tall
        // as the ring made it.
        const auto settle = [&d](DashboardScreen *screen) {
            // The deadline is looked at only between passes. A pass that has begun runs to its
            // end, with up to two bounded waits of its own and the pause, so the whole can take
            // longer than the bound.
            const QDeadlineTimer deadline(TestWait::boundMs);
            // No widget has a height of -1, so the first pass can never count as settled and at
            // least two readings are needed.
            int before = -1;
            while (!deadline.hasExpired()) {
                // The second wait is skipped when the network did not settle. The pass then counts
                // as not quiet, whatever the height says.
                const bool quiet = d.network.settle(TestWait::boundMs)
                                   && QTest::qWaitFor([&d] { return !BuildTurns::pending(d.app.get()); },
                                                      TestWait::boundMs);
                const int now = screen->scrollArea()->widget()->height();
                // Both conditions must hold in the same pass. With heights read as 900, 640 and
                // 640 in three quiet passes, the first two go on and the third returns true.
                if (quiet && now == before)
                    return true;
                before = now;
                // The pause separates two readings and keeps the event loop running, so pending
                // layout changes can reach the page before it is measured again.
                QTest::qWait(300);
            }
            return false;
        };
        // The page's height with each section shown in turn, home last.
        const auto heights = [&settle](DashboardScreen *screen) {
            QList<int> each;
            // Runs from the last section down to 0 so that home is left on screen. Prepending
            // undoes the reversed order: with 12 sections, number 11 is measured first and ends at
            // index 11 of the list.
            for (int i = screen->sectionCount() - 1; i >= 0; --i) {
                screen->onNavItemTapped(i);
                // Only warns, because QVERIFY returns without a value and cannot be used in a
                // lambda that returns a list. The height is recorded all the same, and the final
                // comparison decides.
                if (!settle(screen))
                    qWarning("section %d did not settle", i);
                each.prepend(screen->scrollArea()->widget()->height());
            }
            return each;
        };

        auto *atOnce = qobject_cast<DashboardScreen *>(d.app->navigator()->buildNamed(Routes::dashboard, 7));
        // Asking for a section that is not built yet builds it on the spot, so this loop completes
        // the whole dashboard before it is shown for the first time.
        for (int i = 0; i < atOnce->sectionCount(); ++i)
            QVERIFY(atOnce->section(i));
        d.app->navigator()->replace(atOnce);
        QVERIFY(settle(atOnce));
        // Kept as plain numbers, so the result does not depend on the first dashboard once the
        // second is opened.
        const QList<int> expected = heights(atOnce);

        QVERIFY(d.show(1280));
        // The second dashboard has to finish its deferred building by itself before heights()
        // runs. Tapping a section too early would build it on demand and bypass the case under
        // test.
        QTRY_VERIFY(d.screen->isSectionBuilt(d.screen->sectionCount() - 1));
        QVERIFY(settle(d.screen));
        QCOMPARE(d.screen->currentSection(), d.screen->section(DashboardScreen::inicial));
        QCOMPARE(heights(d.screen), expected);
    }

    void theAdminAreaBelongsToAdminAndMaster_data()
    {
        QTest::addColumn<QString>("cargo");
        QTest::addColumn<bool>("admin");
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("master") << "master" << true;
        QTest::newRow("gerente") << "gerente" << false;
        QTest::newRow("coordenador") << "coordenador" << false;
        QTest::newRow("colaborador") << "colaborador" << false;
    }
    // Checks the three places where the role shows: the number of sections, the entries of the
    // header menu, and the bar, whose labels are the same for every role.
    void theAdminAreaBelongsToAdminAndMaster()
    {
        QFETCH(QString, cargo);
        QFETCH(bool, admin);
        Dashboard d;
        QVERIFY(d.openAs(cargo));
        QCOMPARE(d.screen->sectionCount(), admin ? 12 : 11);
        QCOMPARE(d.screen->navBar()->labels(), DashboardScreen::navLabels);
        const QStringList entries = d.menuEntries();
        QCOMPARE(entries.contains(u"Admin"_qs), admin);
        // Ends the test for this row only; the rest needs the administration section, which the
        // other roles do not have.
        if (!admin)
            return;
        QCOMPARE(entries, (QStringList{u"Meu Perfil"_qs, u"Configurações"_qs, u"Admin"_qs, u"Sair"_qs}));
        d.header()->onMenuSelected(DashboardHeader::adminEntry);
        // The cast is needed because QCOMPARE wants both sides to have the same type, and
        // selectedSection is compared as an int.
        QCOMPARE(d.screen->selectedSection(), int(DashboardScreen::admin));
        QCOMPARE(QString::fromLatin1(d.screen->currentSection()->metaObject()->className()), u"AdminSection"_qs);
        // The administration area is reached from the header menu and has no button of its own, so
        // none of the ten buttons may be lit while it is shown.
        for (int i = 0; i < 10; ++i)
            QVERIFY(!d.screen->navBar()->isHighlighted(i));
    }

    void addMenuFollowsSectionAndPermission_data()
    {
        QTest::addColumn<QString>("cargo");
        QTest::addColumn<int>("section");
        QTest::addColumn<QStringList>("labels");
        const QStringList none;
        // A collaborator gets no add action anywhere, so one row is generated for each of sections
        // 0 to 10, and addRow puts the index into the row's name.
        for (int s = 0; s <= 10; ++s)
            QTest::addRow("colaborador on %d", s) << "colaborador" << s << none;
        QTest::newRow("home") << "coordenador" << 0
                              << QStringList{u"Adicionar Aviso"_qs, u"Adicionar Evento"_qs};
        QTest::newRow("tools") << "gerente" << 1 << none;
        QTest::newRow("news board") << "master" << 2 << QStringList{u"Adicionar Notícia"_qs};
        QTest::newRow("chat") << "admin" << 3 << none;
        QTest::newRow("HR page") << "gerente" << 4
                                 << QStringList{u"Adicionar Comunicado"_qs, u"Criar Enquete"_qs,
                                                u"Atribuir Pontuação"_qs};
        QTest::newRow("doctors") << "gerente" << 5
                                 << QStringList{u"Adicionar Médico"_qs, u"Gerenciar Escala"_qs};
        QTest::newRow("procedures") << "gerente" << 6 << QStringList{u"Adicionar Procedimento"_qs};
        // The label for adding a procedure also appears on section 6. The two entries open
        // different dialogs, which theTwoProcedureActionsOpenDifferentDialogs checks.
        QTest::newRow("plans") << "gerente" << 7
                               << QStringList{u"Adicionar Convênio"_qs, u"Adicionar Procedimento"_qs};
        QTest::newRow("education") << "admin" << 8 << none;
        QTest::newRow("information") << "admin" << 9 << none;
        QTest::newRow("schedule") << "admin" << 10 << none;
        QTest::newRow("admin area") << "admin" << 11 << none;
    }
    // The labels are compared as a list, so their order counts as well. An empty list must also
    // hide the add button itself.
    void addMenuFollowsSectionAndPermission()
    {
        QFETCH(QString, cargo);
        QFETCH(int, section);
        QFETCH(QStringList, labels);
        Dashboard d;
        QVERIFY(d.openAs(cargo));
        d.screen->navigateToSection(section);
        QCOMPARE(d.addLabels(), labels);
        QCOMPARE(d.screen->addButton()->isVisible(), !labels.isEmpty());
    }

    // An empty body stands for a user whose profile is not there. The dashboard must still open,
    // with the sections of an ordinary role and no add actions.
    void addMenuWithoutAProfile()
    {
        Dashboard d;
        QVERIFY(d.open(QByteArray()));
        QCOMPARE(d.screen->sectionCount(), 11);
        QVERIFY(d.addLabels().isEmpty());
        QCOMPARE(d.menuEntries(), (QStringList{u"Meu Perfil (off)"_qs, u"Configurações"_qs, u"Sair"_qs}));
        // Calls the header's handler directly, past the menu that lists this entry as off, so the
        // answer for a missing user id is reached anyway. It must be a plain message, not a crash
        // or a navigation.
        d.header()->onMenuSelected(DashboardHeader::profileEntry);
        QCOMPARE(d.snack(), u"ID do usuário não encontrado. Tente fazer login novamente."_qs);
        QCOMPARE(SnackBar::current(d.screen)->kind(), SnackBar::Kind::Default);
    }

    // The rebuilt column holds the index of the section that must be replaced by a new widget, or
    // -1 when the section stays and at most loads its data again. An empty snack column means that
    // no message may appear.
    void addActionsReloadTheirSectionOnSuccess_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("rebuilt");   // -1: none
        QTest::addColumn<QString>("snack");
        QTest::newRow("alert") << 0 << "Adicionar Aviso" << "AddAvisoDialog" << -1 << "Aviso adicionado com sucesso!";
        QTest::newRow("event") << 0 << "Adicionar Evento" << "addEditEventDialog" << -1
                               << "Evento adicionado com sucesso!";
        QTest::newRow("HR notice") << 4 << "Adicionar Comunicado" << "AddNoticeDialog" << 4
                                   << "Comunicado de RH publicado com sucesso!";
        QTest::newRow("poll") << 4 << "Criar Enquete" << "AddPollDialog" << 4 << "Enquete criada com sucesso!";
        QTest::newRow("score") << 4 << "Atribuir Pontuação" << "AddScoreDialog" << 4 << "";
        QTest::newRow("plan") << 7 << "Adicionar Convênio" << "AddEditConvenioDialog" << -1 << "";
    }
    // Runs each action twice on one dashboard: first dismissed, which must leave no trace, then
    // completed, which must give exactly the row's outcome.
    void addActionsReloadTheirSectionOnSuccess()
    {
        QFETCH(int, section);
        QFETCH(QString, label);
        QFETCH(QString, dialog);
        QFETCH(int, rebuilt);
        QFETCH(QString, snack);
        Dashboard d;
        QVERIFY(d.openAs(QStringLiteral("gerente")));
        int avisoLoads = 0;
        d.backend.on("GET", "/api/avisos", [&](const RecordedRequest &) {
            ++avisoLoads;
            return FakeReply::json(200, "[]");
        });
        QVERIFY(d.app->provider<AvisosProvider>());   // made by the home tab, with its first load
        QTRY_COMPARE(avisoLoads, 1);
        d.screen->navigateToSection(section);
        QPointer<QWidget> before = d.screen->section(section);

        // Dismissed first: nothing changes, nothing is shown.
        QVERIFY(d.chooseAddAction(label));
        QDialog *opened = nullptr;
        QTRY_VERIFY((opened = shownDialog(dialog)));
        opened->reject();
        // There is no event to wait for when nothing should happen, so the event loop runs for a
        // moment to let a wrong rebuild or message show itself.
        QTest::qWait(50);
        QCOMPARE(d.screen->section(section), before.data());
        QCOMPARE(d.snack(), QString());

        QVERIFY(d.chooseAddAction(label));
        QTRY_VERIFY((opened = shownDialog(dialog)));
        // The dialogs report success in different ways, so the branch follows the real type: the
        // notice dialog closes with a notice, the score dialog calls a callback, and the others
        // are simply accepted.
        if (auto *notice = qobject_cast<AddNoticeDialog *>(opened)) {
            QCOMPARE(notice->presetTag(), std::optional<QString>(u"RH"_qs));
            notice->closeWithNotice(Notice{5, QStringLiteral("Comunicado")});
        } else if (auto *score = qobject_cast<AddScoreDialog *>(opened)) {
            QCOMPARE(score->assigningUserId(), 7);
            // The first pair of parentheses fetches the callback, the second runs it. This reports
            // a saved score without filling in the form.
            score->onSuccess()();   // the score was saved
        } else {
            opened->accept();
        }
        // A replaced section is recognised by the old widget's destruction, and the current
        // section must then be the new one. A kept section gets the short wait and must still be
        // the same widget.
        if (rebuilt >= 0) {
            QTRY_VERIFY(before.isNull());
            QCOMPARE(d.screen->currentSection(), d.screen->section(section));
        } else {
            QTest::qWait(50);
            QCOMPARE(d.screen->section(section), before.data());
        }
        QCOMPARE(d.snack(), snack);
        if (label == u"Adicionar Aviso")
            QTRY_COMPARE(avisoLoads, 2);   // the home tab's alerts load again
        if (label == u"Adicionar Convênio")
            QTRY_COMPARE(d.requestsTo("GET", QStringLiteral("/api/convenios")), 2);   // the plans load again
    }

    void onlyTheScoreDialogClosesOnAPressOutside_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("closes");
        QTest::newRow("score") << 4 << "Atribuir Pontuação" << "AddScoreDialog" << true;
        QTest::newRow("poll") << 4 << "Criar Enquete" << "AddPollDialog" << false;
        QTest::newRow("alert") << 0 << "Adicionar Aviso" << "AddAvisoDialog" << false;
    }
    void onlyTheScoreDialogClosesOnAPressOutside()
    {
        QFETCH(int, section);
        QFETCH(QString, label);
        QFETCH(QString, dialog);
        QFETCH(bool, closes);
        Dashboard d;
        QVERIFY(d.openAs(QStringLiteral("admin")));
        d.screen->navigateToSection(section);
        QPointer<QWidget> before = d.screen->section(section);
        QVERIFY(d.chooseAddAction(label));
        QPointer<QDialog> opened;
        QTRY_VERIFY((opened = shownDialog(dialog)));
        // The click goes to the window instead of a widget, so Qt's own event delivery decides who
        // receives it while a dialog is open. The point near the left edge is meant to lie outside
        // the dialog.
        QTest::mouseClick(d.app->windowHandle(), Qt::LeftButton, {}, QPoint(10, 300));
        // The dialog may already be deleted or only hidden when the poll looks. The QPointer makes
        // the first case readable as null, and the test accepts either.
        if (closes)
            QTRY_VERIFY(!opened || !opened->isVisible());
        else
            QVERIFY(opened && opened->isVisible());
        QTest::qWait(50);
        QCOMPARE(d.screen->section(section), before.data());   // no success, no rebuild
    }

    void theTwoProcedureActionsOpenDifferentDialogs_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("procedures") << 6 << "AddEditProcedimentoDialog";
        QTest::newRow("price table") << 7 << "AddEditProcedimentoDescontoDialog";
    }
    void theTwoProcedureActionsOpenDifferentDialogs()
    {
        QFETCH(int, section);
        QFETCH(QString, dialog);
        Dashboard d;
        // The price table stands under the plans only while a plan is shown.
        d.backend.on("GET", "/api/convenios", FakeReply::json(200, R"([{"id":"plano","name":"Plano"}])"));
        QVERIFY(d.openAs(QStringLiteral("coordenador")));
        d.screen->navigateToSection(section);
        // For section 6 the cast gives null and there is nothing to wait for. For the plans, the
        // add action is tried only once the price table is there, after the plans have loaded.
        if (auto *plans = qobject_cast<ConveniosSection *>(d.screen->section(section)))
            QTRY_VERIFY(plans->priceTable());
        QVERIFY(d.chooseAddAction(QStringLiteral("Adicionar Procedimento")));
        QTRY_VERIFY(shownDialog(dialog));
    }

    // An empty list counts as a failure just like a refused request: the form opens only when at
    // least one unit can be offered.
    void addDoctorWaitsForTheUnitsRequestedOnce_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("units");
        QTest::addColumn<bool>("opensForm");
        QTest::newRow("two units") << 200 << QByteArray(R"([{"id":1,"nome":"Centro"},{"id":2,"nome":"Sul"}])") << true;
        QTest::newRow("no units") << 200 << QByteArray("[]") << false;
        QTest::newRow("refused") << 500 << QByteArray(R"({"message":"x"})") << false;
    }
    // Holding the backend's answer makes the waiting state last until release(), so the order of
    // waiting dialog, answer, and form or message can be checked without depending on timing.
    void addDoctorWaitsForTheUnitsRequestedOnce()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, units);
        QFETCH(bool, opensForm);
        Dashboard d;
        // The backend holds its answer on the units until the test lets it go.
        d.backend.on("GET", "/api/unidades", FakeReply::json(status, units));
        d.backend.hold("GET", "/api/unidades");
        // The information tab's list and the add-doctor form share the one
        // read of the dashboard's start: nothing else asks.
        const auto requests = [&d] { return d.backend.requestCount("GET", "/api/unidades"); };
        QVERIFY(d.open(profileJson(QStringLiteral("gerente"))));
        d.screen->navigateToSection(DashboardScreen::medicos);
        QPointer<QWidget> directory = d.screen->section(DashboardScreen::medicos);
        QVERIFY(d.chooseAddAction(QStringLiteral("Adicionar Médico")));
        QTRY_VERIFY(shownDialog(QStringLiteral("unidadesWaitingDialog")));
        QTRY_COMPARE(requests(), 1);
        // One request held and one counted together mean that opening the waiting dialog joined
        // the read already under way instead of sending a second one.
        QCOMPARE(d.backend.heldCount(), 1);
        QVERIFY(!shownDialog<AddMedicoDialog>());
        d.backend.release();
        QTRY_VERIFY(!shownDialog(QStringLiteral("unidadesWaitingDialog")));
        // In the failing rows the outcome is remembered: the second attempt shows no waiting
        // dialog and the count stays at 1.
        if (!opensForm) {
            QTRY_COMPARE(d.snack(), u"Erro ao carregar unidades para o formulário."_qs);
            QCOMPARE(SnackBar::current(d.screen)->kind(), SnackBar::Kind::Default);
            // A later attempt does not ask again.
            QVERIFY(d.chooseAddAction(QStringLiteral("Adicionar Médico")));
            QTest::qWait(50);
            QVERIFY(!shownDialog(QStringLiteral("unidadesWaitingDialog")));
            QCOMPARE(requests(), 1);
            return;
        }
        AddMedicoDialog *form = nullptr;
        QTRY_VERIFY((form = shownDialog<AddMedicoDialog>()));
        QCOMPARE(form->unidades().size(), 2);
        // The form carries no existing doctor, as it was opened to add one.
        QVERIFY(!form->medico());
        form->accept();
        // Accepting the form replaces the whole directory, and the units must survive that: the
        // request count is still 1 after the rebuild and after the second form opens.
        QTRY_VERIFY(directory.isNull());
        QCOMPARE(d.snack(), u"Médico adicionado com sucesso!"_qs);
        QCOMPARE(requests(), 1);

        // The rebuilt directory offers the same units at once, without asking again.
        QVERIFY(d.chooseAddAction(QStringLiteral("Adicionar Médico")));
        QTRY_VERIFY((form = shownDialog<AddMedicoDialog>()));
        QCOMPARE(form->unidades().size(), 2);
        QCOMPARE(requests(), 1);
    }

    // The second round matters most: it starts from a section that is itself a replacement, so its
    // add menu, dialog and rebuild must work just as they did for the first widget.
    void addMenuBelongsToTheRebuiltSection()
    {
        Dashboard d;
        QVERIFY(d.openAs(QStringLiteral("coordenador")));
        d.screen->navigateToSection(DashboardScreen::atualizacoes);
        for (int round = 0; round < 2; ++round) {
            // Taken anew in each round, because the widget watched in the previous round is gone.
            QPointer<QWidget> before = d.screen->section(DashboardScreen::atualizacoes);
            QVERIFY(d.chooseAddAction(QStringLiteral("Adicionar Notícia")));
            AddNoticeDialog *dialog = nullptr;
            QTRY_VERIFY((dialog = shownDialog<AddNoticeDialog>()));
            dialog->closeWithNotice(Notice{40 + round, QStringLiteral("Plantão de Natal")});
            QTRY_VERIFY(before.isNull());
            QCOMPARE(d.addLabels(), QStringList{u"Adicionar Notícia"_qs});
        }
    }

    void aSectionGoneWhileItsDialogIsOpenChangesNothing()
    {
        Dashboard d;
        QVERIFY(d.openAs(QStringLiteral("gerente")));
        d.screen->navigateToSection(DashboardScreen::rh);
        QVERIFY(d.chooseAddAction(QStringLiteral("Adicionar Comunicado")));
        QPointer<AddNoticeDialog> dialog;
        QTRY_VERIFY((dialog = shownDialog<AddNoticeDialog>()));
        // Destroys the section under its open dialog. The notice that arrives next has no section
        // left to refresh, and handling it must neither touch the dead widget nor show a message.
        delete d.screen->section(DashboardScreen::rh);
        dialog->closeWithNotice(Notice{8, QStringLiteral("Comunicado")});
        // Waits until the dialog itself is destroyed, so the two checks below run after its result
        // has been dealt with.
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(d.screen->section(DashboardScreen::rh), nullptr);   // not built anew
        QCOMPARE(d.snack(), QString());
    }

    // Unlike the other add actions, this one opens a full screen on the navigator, so its end is
    // seen by the dashboard being on top again instead of by a dialog's result.
    void closingTheScheduleEditorRebuildsTheDirectory()
    {
        Dashboard d;
        QVERIFY(d.openAs(QStringLiteral("admin")));
        d.screen->navigateToSection(DashboardScreen::medicos);
        QPointer<QWidget> directory = d.screen->section(DashboardScreen::medicos);
        QVERIFY(d.chooseAddAction(QStringLiteral("Gerenciar Escala")));
        EscalaMedicaAdminScreen *editor = nullptr;
        QTRY_VERIFY((editor = qobject_cast<EscalaMedicaAdminScreen *>(d.app->navigator()->top())));
        // Opening the editor must leave the directory alone; it is replaced only after the editor
        // is left. Leaving it is enough, with no success reported and no message shown.
        QVERIFY(directory);
        QTest::mouseClick(qobject_cast<QAbstractButton *>(editor->backButton()), Qt::LeftButton);
        QTRY_VERIFY(directory.isNull());
        QCOMPARE(d.app->navigator()->top(), d.screen.data());
        QCOMPARE(d.snack(), QString());
    }

    // Traces one contact id through navigation: set by a call that names it, kept through the
    // doctors' menu, and cleared by a plain button or by a call that names none.
    void pendingChatContact()
    {
        Dashboard d;
        QVERIFY(d.openAs(QStringLiteral("colaborador")));
        auto *chat = qobject_cast<ChatSection *>(d.screen->section(DashboardScreen::chat));
        DashboardNavBar *bar = d.screen->navBar();

        d.screen->navigateToSection(DashboardScreen::chat, 17);
        QCOMPARE(d.screen->currentSection(), chat);
        // The chat widget was fetched before the navigation, so this shows the id reaching the
        // existing section without a rebuild.
        QCOMPARE(chat->initialContactId(), std::optional<int>(17));

        // The doctors' menu keeps it.
        QTest::mouseClick(bar->button(5), Qt::LeftButton);
        QMenu *menu = nullptr;
        // Button 5 opens a menu with two entries instead of switching at once, since both the
        // directory and the schedule belong to it.
        QTRY_VERIFY((menu = bar->doctorsMenu()) && menu->isVisible());
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(1)->text(), u"Escala Médica"_qs);
        menu->actions().at(1)->trigger();
        QCOMPARE(d.screen->selectedSection(), int(DashboardScreen::escalaMedica));
        // The schedule is section 10 and has no button of its own, so the doctors' button is lit
        // in its place.
        QVERIFY(bar->isHighlighted(5));
        QCOMPARE(d.screen->pendingChatContact(), std::optional<int>(17));

        // A plain button clears it.
        QTest::mouseClick(bar->button(DashboardScreen::atualizacoes), Qt::LeftButton);
        QCOMPARE(d.screen->pendingChatContact(), std::nullopt);
        QCOMPARE(chat->initialContactId(), std::nullopt);

        d.screen->navigateToSection(DashboardScreen::chat, 4);
        // Going to the chat again without an id must replace the 4 just set with nothing, so an
        // old contact is not opened a second time.
        d.screen->navigateToSection(DashboardScreen::chat);
        QCOMPARE(chat->initialContactId(), std::nullopt);
    }

    // The rows show that role and function both count: a manager needs the HR function, a
    // collaborator does not qualify even with it, and an admin qualifies with no function at all.
    void hrBadgeTimerRunsOnlyForHrManagers_data()
    {
        QTest::addColumn<QString>("cargo");
        QTest::addColumn<QString>("funcao");
        QTest::addColumn<bool>("asks");
        QTest::newRow("gerente of HR") << "gerente" << "Gestão de Pessoas (RH)" << true;
        QTest::newRow("admin") << "admin" << "" << true;
        QTest::newRow("coordenador elsewhere") << "coordenador" << "Recepção" << false;
        QTest::newRow("colaborador of HR") << "colaborador" << "Gestão de Pessoas (RH)" << false;
    }
    void hrBadgeTimerRunsOnlyForHrManagers()
    {
        QFETCH(QString, cargo);
        QFETCH(QString, funcao);
        QFETCH(bool, asks);
        Dashboard d;
        QVERIFY(d.backend.start());
        int counts = 0;
        // Registered before the dashboard opens, so that the very first request for the count is
        // caught too.
        d.backend.on("GET", "/api/shift-change-requests/pending-hr-count", [&](const RecordedRequest &) {
            ++counts;
            return FakeReply::json(200, R"({"count":3})");
        });
        QVERIFY(d.open(profileJson(cargo, funcao)));
        if (!asks) {
            QTest::qWait(100);
            QCOMPARE(counts, 0);
            QVERIFY(!d.screen->hrBadgeTimer());
            return;
        }
        QTRY_COMPARE(counts, 1);   // right after the first frame
        QTimer *timer = d.screen->hrBadgeTimer();
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 30'000);
        // Shortens the wait from 30 seconds to 20 milliseconds. From the first request, two more
        // ticks are enough to reach the 3 awaited below.
        timer->setInterval(20);   // each tick asks again
        QTRY_VERIFY(counts >= 3);

        // Signing out disposes the dashboard, and the asking stops.
        QPointer<QTimer> running = timer;
        d.header()->onMenuSelected(DashboardHeader::logoutEntry);
        QTRY_VERIFY(qobject_cast<LoginScreen *>(d.app->navigator()->top()));
        QTRY_VERIFY(running.isNull());
        QTRY_VERIFY(d.network.idle());   // a request already sent has arrived
        // Read only once the network is idle, because a request sent before signing out would
        // still raise the counter. The 100 ms that follow span five ticks of 20 ms, enough for a
        // surviving timer to give itself away.
        const int after = counts;
        QTest::qWait(100);
        QCOMPARE(counts, after);
    }
};

// Creates the application object that initTestCase uses and runs the slots. The generated moc
// source is included below because the class with Q_OBJECT is declared in a source file, not in a
// header.
QTEST_MAIN(DashboardScreenTest)
#include "test_dashboard_screen.moc"
