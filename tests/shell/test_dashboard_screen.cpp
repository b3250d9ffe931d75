#include "support/signed_in.h"
#include "support/wheel.h"

#include "app/my_app.h"
#include "providers/avisos_provider.h"
#include "providers/user_profile_provider.h"
#include "widgets/shell/dashboard_screen.h"
#include "widgets/schedule/escala_medica_admin_screen.h"
#include "widgets/shell/login_screen.h"
#include "widgets/shell/my_profile_screen.h"
#include "widgets/shell/settings_page.h"
#include "services/shell/auth_service.h"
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
#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <memory>

namespace {

QByteArray profileJson(const QString &cargo, const QString &funcao = QString(), const QString &foto = QString())
{
    Json json{{"id", 7}, {"nome", "Ana Carolina Santos"}, {"cargo", stdstr(cargo)}};
    if (!funcao.isNull())
        json["funcao_nome"] = stdstr(funcao);
    if (!foto.isNull())
        json["foto_perfil_url"] = stdstr(foto);
    return QByteArray::fromStdString(json.dump());
}

// A main window showing the dashboard of user 7 with the given profile,
// against a fake backend.
struct Dashboard : SignedInWindow {
    QPointer<DashboardScreen> screen;

    // The backend, the window and the signed-in profile (none for an empty text).
    bool start(const QByteArray &profile)
    {
        backend.on("GET", "/user/7", FakeReply::json(200, profile));
        // The news board loads with the dashboard.
        backend.on("GET", "/api/notices/tags", FakeReply::json(200, "[]"));
        backend.on("GET", "/api/notices", FakeReply::json(200, R"({"notices":[],"total_pages":1})"));
        return SignedInWindow::start(profile, QSize(1200, 800));
    }
    // Then the dashboard in a window of that width.
    bool show(int width = 1200)
    {
        app->resize(width, 800);
        screen = qobject_cast<DashboardScreen *>(app->navigator()->buildNamed(Routes::dashboard, 7));
        app->navigator()->replace(screen);
        return QTest::qWaitForWindowExposed(app.get());
    }
    bool open(const QByteArray &profile, int width = 1200) { return start(profile) && show(width); }
    bool openAs(const QString &cargo, int width = 1200) { return open(profileJson(cargo), width); }

    UserProfileProvider *provider() const { return app->provider<UserProfileProvider>(); }
    DashboardHeader *header() const { return screen->header(); }

    QStringList addLabels() const
    {
        QStringList labels;
        SpeedDial *dial = screen->addButton();
        if (!dial->isVisible())
            return labels;
        for (QAbstractButton *label : dial->actionLabels())
            labels << label->text();
        return labels;
    }
    // Opens the add menu and chooses the entry with this label.
    bool chooseAddAction(const QString &label) const
    {
        SpeedDial *dial = screen->addButton();
        QTest::mouseClick(dial->mainButton(), Qt::LeftButton);
        if (!dial->isOpen())
            return false;
        for (QAbstractButton *chip : dial->actionLabels()) {
            if (chip->text() == label) {
                QTest::mouseClick(chip, Qt::LeftButton);
                return true;
            }
        }
        return false;
    }
    QStringList menuEntries() const
    {
        QMenu *menu = header()->openProfileMenu();
        QStringList entries;
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                entries << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
        }
        menu->close();
        return entries;
    }
    QString snack() const
    {
        SnackBar *bar = SnackBar::current(screen);
        return bar ? bar->text() : QString();
    }
};

// The dialog of that kind the user sees now.
template<typename T = QDialog>
T *shownDialog(const QString &name = QString())
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<T *>(w);
        if (dialog && dialog->isVisible() && (name.isEmpty() || dialog->objectName() == name))
            return dialog;
    }
    return nullptr;
}

} // namespace

class DashboardScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Theme::apply(*qApp); }
    void cleanup()
    {
        // No dialog outlives its test.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(w) && w->isVisible())
                static_cast<QDialog *>(w)->reject();
        }
    }

    void sectionsStayAliveAndARebuildMakesANewOne()
    {
        Dashboard d;
        QVERIFY(d.openAs(QStringLiteral("gerente")));
        QCOMPARE(d.screen->sectionCount(), 11);
        QList<QPointer<QWidget>> built;
        for (int i = 0; i < d.screen->sectionCount(); ++i)
            built << d.screen->section(i);
        QCOMPARE(QString::fromLatin1(built.at(5)->metaObject()->className()), u"MedicosSectionRefactored"_qs);
        QCOMPARE(QString::fromLatin1(built.at(10)->metaObject()->className()), u"EscalaMedicaSection"_qs);

        // Every navigation button shows its section; nothing is rebuilt.
        DashboardNavBar *bar = d.screen->navBar();
        for (int i : {9, 2, 0, 7}) {
            QTest::mouseClick(bar->button(i), Qt::LeftButton);
            QCOMPARE(d.screen->selectedSection(), i);
            QCOMPARE(d.screen->currentSection(), built.at(i).data());
            QVERIFY(built.at(i)->isVisible());
            QVERIFY(!built.at(i == 0 ? 1 : 0)->isVisible());
        }
        for (int i = 0; i < built.size(); ++i)
            QCOMPARE(d.screen->section(i), built.at(i).data());

        // A new notice gives the news board a new identity, and only it.
        QTest::mouseClick(bar->button(DashboardScreen::atualizacoes), Qt::LeftButton);
        QVERIFY(d.chooseAddAction(QStringLiteral("Adicionar Notícia")));
        AddNoticeDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<AddNoticeDialog>()));
        QCOMPARE(dialog->presetTag(), std::nullopt);
        dialog->closeWithNotice(Notice{31, QStringLiteral("Nova política de férias")});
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
        auto *screen = qobject_cast<DashboardScreen *>(d.app->navigator()->buildNamed(Routes::dashboard, 7));
        QVERIFY(screen);
        // Built, before any turn of the event loop: the home tab alone.
        QCOMPARE(screen->sectionCount(), 12);
        QVERIFY(screen->isSectionBuilt(DashboardScreen::inicial));
        for (int i = 1; i < screen->sectionCount(); ++i)
            QVERIFY2(!screen->isSectionBuilt(i), qPrintable(QString::number(i)));
        d.app->navigator()->replace(screen);
        // The others follow on their own, each starting its first load
        // though nobody shows it: the news board asks for its first page
        // (once; the HR page asks for its own notices by their tag).
        QTRY_VERIFY(screen->isSectionBuilt(screen->sectionCount() - 1));
        for (int i = 0; i < screen->sectionCount(); ++i)
            QVERIFY2(screen->isSectionBuilt(i), qPrintable(QString::number(i)));
        const auto boardPages = [&d] {
            const QList<RecordedRequest> &all = d.backend.requests();
            return std::count_if(all.cbegin(), all.cend(), [](const RecordedRequest &r) {
                return r.method == "GET" && r.path == u"/api/notices"_qs && !r.query.hasQueryItem(u"tag"_qs);
            });
        };
        QTRY_VERIFY(d.network.idle() && d.backend.requestCount("GET", u"/api/notices"_qs) >= 1);
        QCOMPARE(boardPages(), 1);
        QCOMPARE(screen->currentSection(), screen->section(DashboardScreen::inicial));
        QCOMPARE(QString::fromLatin1(screen->section(DashboardScreen::admin)->metaObject()->className()),
                 u"AdminSection"_qs);

        // A section chosen before its turn is built at once, in its place.
        auto *again = qobject_cast<DashboardScreen *>(d.app->navigator()->buildNamed(Routes::dashboard, 7));
        again->navigateToSection(DashboardScreen::escalaMedica);
        QVERIFY(again->isSectionBuilt(DashboardScreen::escalaMedica));
        QVERIFY(!again->isSectionBuilt(DashboardScreen::medicos));
        QCOMPARE(QString::fromLatin1(again->currentSection()->metaObject()->className()), u"EscalaMedicaSection"_qs);
        d.app->navigator()->replace(again);
        QTRY_VERIFY(again->isSectionBuilt(DashboardScreen::medicos));
        QCOMPARE(again->currentSection(), again->section(DashboardScreen::escalaMedica));
        QVERIFY(again->currentSection()->isVisible());
    }

    void hiddenSectionsBuiltLaterMeasureAsIfBuiltWithTheDashboard()
    {
        // Each section, once shown, makes the page as tall as it does when
        // every section was built with the dashboard: building the hidden
        // ones after the first frame changes neither a section's height nor
        // the scroll range of the home tab.
        Dashboard d;
        QVERIFY(d.start(profileJson(QStringLiteral("admin"))));
        d.app->resize(1280, 800);
        // Quiet: no request under way and no piece of a page left to build.
        const auto settle = [&d] {
            const bool quiet = d.network.settle(TestWait::boundMs)
                               && QTest::qWaitFor([&d] { return !BuildTurns::pending(d.app.get()); }, TestWait::boundMs);
            for (int pass = 0; pass < 3; ++pass)
                QCoreApplication::processEvents();
            return quiet;
        };
        // The page's height with each section shown in turn, home last.
        const auto heights = [&settle](DashboardScreen *screen) {
            QList<int> each;
            for (int i = screen->sectionCount() - 1; i >= 0; --i) {
                screen->onNavItemTapped(i);
                settle();
                each.prepend(screen->scrollArea()->widget()->height());
            }
            return each;
        };

        auto *atOnce = qobject_cast<DashboardScreen *>(d.app->navigator()->buildNamed(Routes::dashboard, 7));
        for (int i = 0; i < atOnce->sectionCount(); ++i)
            QVERIFY(atOnce->section(i));
        d.app->navigator()->replace(atOnce);
        QVERIFY(settle());
        const QList<int> expected = heights(atOnce);

        QVERIFY(d.show(1280));
        QTRY_VERIFY(d.screen->isSectionBuilt(d.screen->sectionCount() - 1));
        QVERIFY(settle());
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
        if (!admin)
            return;
        QCOMPARE(entries, (QStringList{u"Meu Perfil"_qs, u"Configurações"_qs, u"Admin"_qs, u"Sair"_qs}));
        d.header()->onMenuSelected(DashboardHeader::adminEntry);
        QCOMPARE(d.screen->selectedSection(), int(DashboardScreen::admin));
        QCOMPARE(QString::fromLatin1(d.screen->currentSection()->metaObject()->className()), u"AdminSection"_qs);
        for (int i = 0; i < 10; ++i)
            QVERIFY(!d.screen->navBar()->isHighlighted(i));
    }

    void addMenuFollowsSectionAndPermission_data()
    {
        QTest::addColumn<QString>("cargo");
        QTest::addColumn<int>("section");
        QTest::addColumn<QStringList>("labels");
        const QStringList none;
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
        QTest::newRow("plans") << "gerente" << 7
                               << QStringList{u"Adicionar Convênio"_qs, u"Adicionar Procedimento"_qs};
        QTest::newRow("education") << "admin" << 8 << none;
        QTest::newRow("information") << "admin" << 9 << none;
        QTest::newRow("schedule") << "admin" << 10 << none;
        QTest::newRow("admin area") << "admin" << 11 << none;
    }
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

    void addMenuWithoutAProfile()
    {
        Dashboard d;
        QVERIFY(d.open(QByteArray()));
        QCOMPARE(d.screen->sectionCount(), 11);
        QVERIFY(d.addLabels().isEmpty());
        QCOMPARE(d.menuEntries(), (QStringList{u"Meu Perfil (off)"_qs, u"Configurações"_qs, u"Sair"_qs}));
        d.header()->onMenuSelected(DashboardHeader::profileEntry);
        QCOMPARE(d.snack(), u"ID do usuário não encontrado. Tente fazer login novamente."_qs);
        QCOMPARE(SnackBar::current(d.screen)->kind(), SnackBar::Kind::Default);
    }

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
        QTest::qWait(50);
        QCOMPARE(d.screen->section(section), before.data());
        QCOMPARE(d.snack(), QString());

        QVERIFY(d.chooseAddAction(label));
        QTRY_VERIFY((opened = shownDialog(dialog)));
        if (auto *notice = qobject_cast<AddNoticeDialog *>(opened)) {
            QCOMPARE(notice->presetTag(), std::optional<QString>(u"RH"_qs));
            notice->closeWithNotice(Notice{5, QStringLiteral("Comunicado")});
        } else if (auto *score = qobject_cast<AddScoreDialog *>(opened)) {
            QCOMPARE(score->assigningUserId(), 7);
            score->onSuccess()();   // the score was saved
        } else {
            opened->accept();
        }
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
        QTest::mouseClick(d.app->windowHandle(), Qt::LeftButton, {}, QPoint(10, 300));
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
        if (auto *plans = qobject_cast<ConveniosSection *>(d.screen->section(section)))
            QTRY_VERIFY(plans->priceTable());
        QVERIFY(d.chooseAddAction(QStringLiteral("Adicionar Procedimento")));
        QTRY_VERIFY(shownDialog(dialog));
    }

    void addDoctorWaitsForTheUnitsRequestedOnce_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("units");
        QTest::addColumn<bool>("opensForm");
        QTest::newRow("two units") << 200 << QByteArray(R"([{"id":1,"nome":"Centro"},{"id":2,"nome":"Sul"}])") << true;
        QTest::newRow("no units") << 200 << QByteArray("[]") << false;
        QTest::newRow("refused") << 500 << QByteArray(R"({"message":"x"})") << false;
    }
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
        QCOMPARE(d.backend.heldCount(), 1);
        QVERIFY(!shownDialog<AddMedicoDialog>());
        d.backend.release();
        QTRY_VERIFY(!shownDialog(QStringLiteral("unidadesWaitingDialog")));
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
        QVERIFY(!form->medico());
        form->accept();
        QTRY_VERIFY(directory.isNull());
        QCOMPARE(d.snack(), u"Médico adicionado com sucesso!"_qs);
        QCOMPARE(requests(), 1);

        // The rebuilt directory offers the same units at once, without asking again.
        QVERIFY(d.chooseAddAction(QStringLiteral("Adicionar Médico")));
        QTRY_VERIFY((form = shownDialog<AddMedicoDialog>()));
        QCOMPARE(form->unidades().size(), 2);
        QCOMPARE(requests(), 1);
    }

    void addMenuBelongsToTheRebuiltSection()
    {
        Dashboard d;
        QVERIFY(d.openAs(QStringLiteral("coordenador")));
        d.screen->navigateToSection(DashboardScreen::atualizacoes);
        for (int round = 0; round < 2; ++round) {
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
        delete d.screen->section(DashboardScreen::rh);
        dialog->closeWithNotice(Notice{8, QStringLiteral("Comunicado")});
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(d.screen->section(DashboardScreen::rh), nullptr);   // not built anew
        QCOMPARE(d.snack(), QString());
    }

    void closingTheScheduleEditorRebuildsTheDirectory()
    {
        Dashboard d;
        QVERIFY(d.openAs(QStringLiteral("admin")));
        d.screen->navigateToSection(DashboardScreen::medicos);
        QPointer<QWidget> directory = d.screen->section(DashboardScreen::medicos);
        QVERIFY(d.chooseAddAction(QStringLiteral("Gerenciar Escala")));
        EscalaMedicaAdminScreen *editor = nullptr;
        QTRY_VERIFY((editor = qobject_cast<EscalaMedicaAdminScreen *>(d.app->navigator()->top())));
        QVERIFY(directory);
        QTest::mouseClick(qobject_cast<QAbstractButton *>(editor->backButton()), Qt::LeftButton);
        QTRY_VERIFY(directory.isNull());
        QCOMPARE(d.app->navigator()->top(), d.screen.data());
        QCOMPARE(d.snack(), QString());
    }

    void pendingChatContact()
    {
        Dashboard d;
        QVERIFY(d.openAs(QStringLiteral("colaborador")));
        auto *chat = qobject_cast<ChatSection *>(d.screen->section(DashboardScreen::chat));
        DashboardNavBar *bar = d.screen->navBar();

        d.screen->navigateToSection(DashboardScreen::chat, 17);
        QCOMPARE(d.screen->currentSection(), chat);
        QCOMPARE(chat->initialContactId(), std::optional<int>(17));

        // The doctors' menu keeps it.
        QTest::mouseClick(bar->button(5), Qt::LeftButton);
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = bar->doctorsMenu()) && menu->isVisible());
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(1)->text(), u"Escala Médica"_qs);
        menu->actions().at(1)->trigger();
        QCOMPARE(d.screen->selectedSection(), int(DashboardScreen::escalaMedica));
        QVERIFY(bar->isHighlighted(5));
        QCOMPARE(d.screen->pendingChatContact(), std::optional<int>(17));

        // A plain button clears it.
        QTest::mouseClick(bar->button(DashboardScreen::atualizacoes), Qt::LeftButton);
        QCOMPARE(d.screen->pendingChatContact(), std::nullopt);
        QCOMPARE(chat->initialContactId(), std::nullopt);

        d.screen->navigateToSection(DashboardScreen::chat, 4);
        d.screen->navigateToSection(DashboardScreen::chat);
        QCOMPARE(chat->initialContactId(), std::nullopt);
    }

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
        timer->setInterval(20);   // each tick asks again
        QTRY_VERIFY(counts >= 3);

        // Signing out disposes the dashboard, and the asking stops.
        QPointer<QTimer> running = timer;
        d.header()->onMenuSelected(DashboardHeader::logoutEntry);
        QTRY_VERIFY(qobject_cast<LoginScreen *>(d.app->navigator()->top()));
        QTRY_VERIFY(running.isNull());
        QTRY_VERIFY(d.network.idle());   // a request already sent has arrived
        const int after = counts;
        QTest::qWait(100);
        QCOMPARE(counts, after);
    }

    void initials_data()
    {
        QTest::addColumn<QString>("nome");   // null: no name
        QTest::addColumn<QString>("initials");
        QTest::newRow("three words") << "ana carolina santos" << "AS";
        QTest::newRow("one lower-case word") << "ana" << "A";
        QTest::newRow("spaces only") << "   " << "??";
        QTest::newRow("two spaces between") << "Ana  Souza" << "AS";
        QTest::newRow("one word and a space") << "Ana " << "A";
        QTest::newRow("accented") << "érico veríssimo" << "ÉV";
        QTest::newRow("empty") << "" << "??";
        QTest::newRow("none") << QString() << "??";
    }
    void initials()
    {
        QFETCH(QString, nome);
        QFETCH(QString, initials);
        QCOMPARE(DashboardHeader::generateInitials(nome.isNull() ? std::nullopt : std::optional(nome)), initials);
    }

    void avatarShowsThePhotoOrTheInitials_data()
    {
        QTest::addColumn<QString>("foto");     // null: none
        QTest::addColumn<QString>("path");     // what the backend is asked for
        QTest::addColumn<bool>("loads");
        QTest::newRow("file name") << "foto.png" << "/uploads/profile_pics/foto.png" << true;
        QTest::newRow("address given whole") << "http://127.0.0.1:PORT/media/a.png" << "/media/a.png" << true;
        QTest::newRow("picture missing") << "sumiu.png" << "/uploads/profile_pics/sumiu.png" << false;
        QTest::newRow("no photo") << QString() << QString() << false;
    }
    void avatarShowsThePhotoOrTheInitials()
    {
        QFETCH(QString, foto);
        QFETCH(QString, path);
        QFETCH(bool, loads);
        Dashboard d;
        QVERIFY(d.backend.start());
        foto.replace(u"PORT"_qs, QString::number(d.backend.port()));
        QByteArray png;
        {
            QImage image(8, 8, QImage::Format_ARGB32);
            image.fill(Qt::blue);
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        d.backend.on("GET", u"/uploads/profile_pics/foto.png"_qs, FakeReply::raw(200, png, "image/png"));
        d.backend.on("GET", u"/media/a.png"_qs, FakeReply::raw(200, png, "image/png"));
        QVERIFY(d.open(profileJson(QStringLiteral("colaborador"), QString(), foto)));
        if (path.isNull()) {
            QCOMPARE(d.header()->displayedInitials(), u"AS"_qs);
            QCOMPARE(d.header()->photoAddress(), QString());
            return;
        }
        QCOMPARE(d.header()->photoAddress(), d.backend.baseUrl() + path);
        QTRY_VERIFY(!d.header()->showsProgress());
        QCOMPARE(d.header()->displayedInitials(), loads ? QString() : u"AS"_qs);
    }

    void afterTheOwnProfileCloses_data()
    {
        QTest::addColumn<int>("reply");
        QTest::newRow("reloaded") << 200;
        QTest::newRow("reload fails: the session keeps its profile") << 500;
    }
    void afterTheOwnProfileCloses()
    {
        QFETCH(int, reply);
        Dashboard d;
        QVERIFY(d.openAs(QStringLiteral("admin")));
        QCOMPARE(d.header()->displayedName(), u"Ana Carolina Santos"_qs);
        d.header()->onMenuSelected(DashboardHeader::profileEntry);
        MyProfileScreen *page = nullptr;
        QTRY_VERIFY((page = qobject_cast<MyProfileScreen *>(d.app->navigator()->top())));
        QCOMPARE(page->userId(), 7);

        QTRY_VERIFY(!page->isLoading());   // the page's own read of the profile
        Json renamed = Json::parse(profileJson(QStringLiteral("admin")).toStdString());
        renamed["nome"] = "Ana Carolina Santos Lima";
        int reads = 0;
        d.backend.on("GET", "/user/7", [&](const RecordedRequest &) {
            ++reads;
            return reply == 200 ? FakeReply::json(200, QByteArray::fromStdString(renamed.dump()))
                                : FakeReply::json(500, R"({"message":"Banco indisponível."})");
        });
        d.app->navigator()->pop();
        QTRY_COMPARE(reads, 1);
        QTRY_VERIFY(!d.provider()->isLoading());
        if (reply == 200) {
            QCOMPARE(d.header()->displayedName(), u"Ana Carolina Santos Lima"_qs);
            QCOMPARE(d.snack(), QString());
            return;
        }
        // The last profile stays: the admin area, the add button and the
        // name are still there, and the failure is shown.
        QCOMPARE(d.header()->displayedName(), u"Ana Carolina Santos"_qs);
        QCOMPARE(d.screen->sectionCount(), 12);
        QVERIFY(d.menuEntries().contains(u"Admin"_qs));
        QVERIFY(!d.addLabels().isEmpty());
        QTRY_VERIFY(d.snack().startsWith(u"Erro ao recarregar o perfil: "_qs));
        QVERIFY(d.snack().contains(u"Banco indisponível."_qs));
        QCOMPARE(SnackBar::current(d.screen)->kind(), SnackBar::Kind::Error);
    }

    void settingsOpenAsAFullScreen()
    {
        Dashboard d;
        QVERIFY(d.openAs(QStringLiteral("colaborador")));
        d.header()->onMenuSelected(DashboardHeader::settingsEntry);
        QTRY_VERIFY(qobject_cast<SettingsPage *>(d.app->navigator()->top()));
        QCOMPARE(d.app->navigator()->depth(), 2);
    }

    void navBarFollowsTheSelection()
    {
        QWidget window;
        auto *bar = new DashboardNavBar(DashboardScreen::navLabels, {}, &window);
        window.resize(420, 80);
        bar->resize(420, bar->sizeHint().height());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QScrollBar *strip = bar->strip()->horizontalScrollBar();
        QVERIFY(strip->maximum() > 0);   // ten labels do not fit

        // "Médicos" stands for 5 and 10; 11 has no button.
        const auto highlighted = [bar] {
            QList<int> on;
            for (int i = 0; i < 10; ++i) {
                if (bar->isHighlighted(i))
                    on << i;
            }
            return on;
        };
        bar->setSelectedIndex(10);
        QCOMPARE(highlighted(), QList<int>{5});
        QTest::qWait(400);
        QCOMPARE(strip->value(), 0);   // nothing scrolls for a section without a button
        bar->setSelectedIndex(11);
        QCOMPARE(highlighted(), QList<int>{});

        // A new selection is brought to the middle.
        bar->setSelectedIndex(8);
        QTRY_VERIFY(strip->value() > 0);
        QAbstractButton *eight = bar->button(8);
        const auto offCentre = [&] {
            return std::abs(eight->mapTo(bar->strip()->viewport(), eight->rect().center()).x()
                            - bar->strip()->viewport()->width() / 2);
        };
        QTRY_VERIFY(offCentre() <= 1);

        // The wheel moves the row sideways; the mouse cannot drag it.
        strip->setValue(0);
        QTest::mousePress(bar->strip()->viewport(), Qt::LeftButton, {}, QPoint(300, 20));
        QTest::mouseMove(bar->strip()->viewport(), QPoint(60, 20));
        QTest::mouseRelease(bar->strip()->viewport(), Qt::LeftButton, {}, QPoint(60, 20));
        QCOMPARE(strip->value(), 0);
        QWheelEvent wheel(QPointF(100, 20), bar->strip()->viewport()->mapToGlobal(QPointF(100, 20)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar->strip()->viewport(), &wheel);
        QVERIFY(strip->value() > 0);
    }

    void navBarDoctorsMenuGoesByTheLabel()
    {
        QWidget window;
        const QStringList labels{u"Inicial"_qs, u"Médicos"_qs, u"medicos"_qs};
        auto *bar = new DashboardNavBar(labels, {}, &window);
        window.resize(600, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QList<int> items, subItems;
        connect(bar, &DashboardNavBar::itemTapped, this, [&](int i) { items << i; });
        connect(bar, &DashboardNavBar::subItemTapped, this, [&](int i) { subItems << i; });

        QTest::mouseClick(bar->button(2), Qt::LeftButton);   // spelled otherwise: a plain button
        QCOMPARE(items, QList<int>{2});
        QVERIFY(!bar->doctorsMenu());

        QTest::mouseClick(bar->button(1), Qt::LeftButton);
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = bar->doctorsMenu()));
        QCOMPARE(bar->button(1)->toolTip(), u"Opções de Médicos"_qs);
        QCOMPARE(menu->actions().at(0)->text(), u"Corpo Clínico"_qs);
        menu->actions().at(0)->trigger();
        QCOMPARE(subItems, QList<int>{5});
        QCOMPARE(items, QList<int>{2});   // the menu never calls the plain callback
    }

    void signOutForgetsTheTokenAndShowsTheLogin()
    {
        Dashboard d;
        QVERIFY(d.openAs(QStringLiteral("colaborador")));
        d.stores.credentials->values.insert(AuthService::tokenKey, QStringLiteral("h.p.s"));
        QMenu *menu = d.header()->openProfileMenu();
        QAction *exit = menu->actions().last();
        QCOMPARE(exit->text(), u"Sair"_qs);
        exit->trigger();
        QTRY_VERIFY(qobject_cast<LoginScreen *>(d.app->navigator()->top()));
        QCOMPARE(d.app->navigator()->depth(), 1);
        QVERIFY(!d.stores.credentials->values.contains(AuthService::tokenKey));
        QVERIFY(d.provider()->userProfile().has_value());   // the signed-in state is left as it was
    }

    void arrangementFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("nameShown");
        QTest::newRow("599") << 599 << true << false;
        QTest::newRow("600") << 600 << false << false;
        QTest::newRow("849") << 849 << false << false;
        QTest::newRow("850") << 850 << false << true;
        QTest::newRow("1099") << 1099 << false << true;
        QTest::newRow("1100") << 1100 << false << true;
    }
    void arrangementFollowsTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, compact);
        QFETCH(bool, nameShown);
        Dashboard d;
        QVERIFY(d.openAs(QStringLiteral("gerente"), width == 599 ? 900 : 500));
        d.app->resize(width, 800);
        QTRY_COMPARE(d.app->width(), width);
        QTRY_COMPARE(d.screen->isCompact(), compact);
        DashboardNavBar *bar = d.screen->navBar();
        QTRY_COMPARE(bar->isCompact(), compact);
        const int barTop = bar->mapTo(d.screen, QPoint(0, 0)).y();
        const int headerBottom = d.header()->mapTo(d.screen, QPoint(0, d.header()->height())).y();
        if (compact) {
            QTRY_COMPARE(bar->mapTo(d.screen, QPoint(0, bar->height())).y(), d.screen->height());
            QCOMPARE(bar->height(), DashboardNavBar::compactHeight);
        } else {
            QTRY_COMPARE(barTop, headerBottom);
        }
        QCOMPARE(d.header()->displayedName(), nameShown ? u"Ana Carolina Santos"_qs : QString());
        // The add button floats above the sections, clear of the bottom bar.
        QAbstractButton *add = d.screen->addButton()->mainButton();
        QVERIFY(add->isVisible());
        QVERIFY(add->mapTo(d.screen, QPoint(0, add->height())).y() <= (compact ? barTop : d.screen->height()));
    }

    // Each section scrolls over its own height at the width it has now, and
    // opens at the offset it was left at (at its top the first time).
    void eachSectionScrollsItsOwnHeightFromItsOwnOffset()
    {
        Dashboard d;
        QVERIFY(d.openAs(QStringLiteral("colaborador"), 800));
        QScrollArea *area = d.screen->scrollArea();
        QScrollBar *bar = area->verticalScrollBar();
        // The page is the shown section with the margins around it, or the
        // viewport when that is taller: no blank left by another section.
        const auto pageFitsTheSection = [&] {
            QWidget *shown = d.screen->currentSection();
            const QMargins margins = area->widget()->layout()->contentsMargins();
            const int width = area->viewport()->width() - margins.left() - margins.right();
            const int needed = shown->hasHeightForWidth() ? shown->heightForWidth(width) : shown->sizeHint().height();
            const int page = std::max(area->viewport()->height(), needed + margins.top() + margins.bottom());
            return area->widget()->height() == page && bar->maximum() == page - area->viewport()->height();
        };
        QCOMPARE(d.screen->selectedSection(), int(DashboardScreen::inicial));
        QTRY_VERIFY(pageFitsTheSection());
        QVERIFY(bar->maximum() > 2000);   // one card to a row at 800 px
        bar->setValue(1500);

        // The empty board: its own short page, from its top.
        d.screen->onNavItemTapped(DashboardScreen::atualizacoes);
        QVERIFY(pageFitsTheSection());
        QCOMPARE(bar->value(), 0);
        QVERIFY(bar->maximum() < 400);

        // Back home, where it was left.
        d.screen->onNavItemTapped(DashboardScreen::inicial);
        QVERIFY(pageFitsTheSection());
        QCOMPARE(bar->value(), 1500);

        // Wider, the cards go four to a row: the page shrinks with them, and
        // grows again when the window narrows.
        const int narrowPage = area->widget()->height();
        d.app->resize(1600, 800);
        QTRY_VERIFY(area->widget()->height() < narrowPage / 2);
        QTRY_VERIFY(pageFitsTheSection());
        d.app->resize(800, 800);
        QTRY_COMPARE(area->widget()->height(), narrowPage);
        QVERIFY(pageFitsTheSection());

        // A section built anew starts at its top.
        QVERIFY(bar->value() > 0);
        d.screen->onNavItemTapped(DashboardScreen::atualizacoes);
        d.screen->rebuildSection(dynamic_cast<DashboardSection *>(d.screen->section(DashboardScreen::inicial)));
        d.screen->onNavItemTapped(DashboardScreen::inicial);
        QCOMPARE(bar->value(), 0);
    }

    // A resize across the 1400 px line is laid out before the window paints
    // again: nothing that draws on screen moves or changes size on a later
    // turn, so the first frame after it is the whole new layout.
    void aResizeIsLaidOutBeforeTheNextFrame()
    {
        Dashboard d;
        QVERIFY(d.openAs(QStringLiteral("colaborador"), 800));
        // Where each widget that draws what a person sees lies: those with
        // no widget shown inside them (a text, an icon, a button, a list's
        // viewport). A column's own height may still settle by a pixel or
        // two at its empty end on a later turn; nothing in it moves.
        const auto geometries = [&] {
            QHash<QWidget *, QRect> shown;
            for (QWidget *w : d.app->findChildren<QWidget *>()) {
                if (!w->isVisible())
                    continue;
                const QList<QWidget *> inside = w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
                if (std::none_of(inside.cbegin(), inside.cend(), [](QWidget *c) { return c->isVisible(); }))
                    shown.insert(w, QRect(w->mapTo(d.app.get(), QPoint(0, 0)), w->size()));
            }
            return shown;
        };
        // First the dashboard whole: every section and piece built, every
        // load answered, and nothing moving by itself any more.
        const auto settled = [&] {
            for (int i = 0; i < d.screen->sectionCount(); ++i) {
                if (!d.screen->isSectionBuilt(i))
                    return false;
            }
            if (BuildTurns::pending(d.app.get()) || !d.network.idle())
                return false;
            const QHash<QWidget *, QRect> before = geometries();
            QTest::qWait(300);
            return geometries() == before;
        };
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 30000);
        for (const int width : {1600, 800, 1600}) {
            d.app->resize(width, 800);
            const QHash<QWidget *, QRect> atOnce = geometries();
            QTest::qWait(300);
            const QHash<QWidget *, QRect> later = geometries();
            QCOMPARE(later.size(), atOnce.size());
            for (auto it = later.cbegin(); it != later.cend(); ++it)
                QVERIFY2(atOnce.value(it.key()) == it.value(),
                         qPrintable(QStringLiteral("%1 %2 moved after the resize to %3: %4 -> %5")
                                        .arg(QString::fromLatin1(it.key()->metaObject()->className()),
                                             it.key()->objectName())
                                        .arg(width)
                                        .arg(QDebug::toString(atOnce.value(it.key())), QDebug::toString(it.value()))));
        }
    }

    // Scrolled to its end, a section leaves room below its last controls
    // for the add button, which then covers none of them.
    void addButtonLeavesTheLastControlsFree_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("width");
        for (const int width : {800, 1600}) {
            QTest::addRow("board pager, %d", width) << int(DashboardScreen::atualizacoes) << u"nextPage"_qs << width;
            QTest::addRow("suggestion, %d", width) << int(DashboardScreen::inicial) << u"sendSuggestionButton"_qs << width;
        }
    }
    void addButtonLeavesTheLastControlsFree()
    {
        QFETCH(int, section);
        QFETCH(QString, control);
        QFETCH(int, width);
        Dashboard d;
        QVERIFY(d.start(profileJson(QStringLiteral("gerente"))));
        // A full page of notices, and a next one.
        Json notices = Json::array();
        for (int id = 1; id <= 10; ++id)
            notices.push_back({{"id", id}, {"title", "Aviso " + std::to_string(id)}, {"tag", "RH"}});
        d.backend.on("GET", "/api/notices",
                     FakeReply::json(200, QByteArray::fromStdString(Json{{"notices", notices}, {"total_pages", 2}}.dump())));
        QVERIFY(d.show(width));
        d.screen->onNavItemTapped(section);
        QAbstractButton *add = d.screen->addButton()->mainButton();
        QTRY_VERIFY(add->isVisible());
        QScrollArea *area = d.screen->scrollArea();
        // The home tab's cards come in on the turns after the tab itself.
        QWidget *target = nullptr;
        QTRY_VERIFY((target = d.screen->currentSection()->findChild<QWidget *>(control)) != nullptr);
        const auto inDashboard = [&](QWidget *w) { return QRect(w->mapTo(d.screen, QPoint(0, 0)), w->size()); };
        // Scrolled to the end of a page longer than the window.
        const auto atTheEnd = [&] {
            QScrollBar *bar = area->verticalScrollBar();
            bar->setValue(bar->maximum());
            return bar->maximum() > 0 && target->isVisible()
                && inDashboard(area->viewport()).contains(inDashboard(target));
        };
        QTRY_VERIFY(atTheEnd());
        QWidget *shown = d.screen->currentSection();
        QVERIFY(inDashboard(shown).bottom() < inDashboard(add).top());
        QVERIFY2(!inDashboard(target).intersects(inDashboard(add)),
                 qPrintable(QStringLiteral("%1 under the add button").arg(control)));
    }

    // Wider than an 800 px window, the strip scrolls sideways under the
    // mouse wheel turned over its buttons until its last entry shows whole
    // inside the window; where it fits, the row is centred.
    void navStripReachesEveryEntryByTheWheel()
    {
        Dashboard d;
        QVERIFY(d.openAs(QStringLiteral("colaborador"), 800));
        DashboardNavBar *bar = d.screen->navBar();
        QScrollArea *strip = bar->strip();
        QScrollBar *sideways = strip->horizontalScrollBar();
        const auto inStrip = [&](int position) {
            QAbstractButton *button = bar->button(position);
            return QRect(button->mapTo(strip->viewport(), QPoint(0, 0)), button->size());
        };
        const auto shownWhole = [&](int position) {
            const QRect inWindow(bar->button(position)->mapTo(d.app.get(), QPoint(0, 0)), bar->button(position)->size());
            return strip->viewport()->rect().contains(inStrip(position)) && d.app->rect().contains(inWindow);
        };
        QTRY_VERIFY(sideways->maximum() > 0);
        QVERIFY(shownWhole(0));
        QVERIFY(!shownWhole(9));

        Wheel wheel;
        const QPoint overButtons = strip->viewport()->rect().center();
        QVERIFY(qobject_cast<QAbstractButton *>(strip->viewport()->childAt(overButtons)));
        for (int turn = 0; turn < 40 && !shownWhole(9); ++turn)
            wheel.turn(strip->viewport(), overButtons, -Wheel::notch);
        QVERIFY(sideways->value() > 0);
        QVERIFY(shownWhole(9));
        // And back to the first.
        for (int turn = 0; turn < 40 && !shownWhole(0); ++turn)
            wheel.turn(strip->viewport(), overButtons, Wheel::notch);
        QCOMPARE(sideways->value(), 0);

        d.app->resize(1600, 800);
        QTRY_COMPARE(sideways->maximum(), 0);
        QTRY_VERIFY(shownWhole(0) && shownWhole(9)
                    && std::abs(inStrip(0).left() - (strip->viewport()->width() - inStrip(9).right() - 1)) <= 1);
    }
};

QTEST_MAIN(DashboardScreenTest)
#include "test_dashboard_screen.moc"
