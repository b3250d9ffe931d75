// The dashboard's frame around its sections: the header (initials, photo,
// the own profile, settings, signing out), the navigation bar, the
// arrangement at each window width, and each section's page and scrolling.

#include "app/app_setup.h"
#include "support/dashboard_fixture.h"
#include "support/pictures.h"
#include "support/signed_in.h"
#include "support/wheel.h"

#include "services/shell/auth_service.h"
#include "widgets/common/build_turns.h"
#include "widgets/common/dashboard_section.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/speed_dial.h"
#include "widgets/shell/dashboard_header.h"
#include "widgets/shell/dashboard_nav_bar.h"
#include "widgets/shell/dashboard_screen.h"
#include "widgets/shell/login_screen.h"
#include "widgets/shell/my_profile_screen.h"
#include "widgets/shell/settings_page.h"
#include "widgets/theme/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLayout>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>

namespace {

using DashboardFixture::Dashboard;
using DashboardFixture::profileJson;

} // namespace

class DashboardFrameTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppSetup::applyLooksAndBehaviour(*qApp); }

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
        const QByteArray png = TestPictures::png({8, 8}, Qt::blue, QImage::Format_ARGB32);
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

QTEST_MAIN(DashboardFrameTest)
#include "test_dashboard_frame.moc"
