// The screens as a person sees them: the application's real window on an X
// server of its own (Xvfb, through Qt's xcb platform, not the offscreen one
// the other suites use), signed in to the development backend, scrolled by
// mouse-wheel clicks that go through the window system (xdotool), left to
// repaint as it would on a desk. After each turn of the wheel, what the
// screen shows of every card fully in view is compared with the same card
// drawn alone: a card left as a flat box, blank, or half drawn fails.

#include "support/await_task.h"
#include "support/child_process.h"
#include "support/devserver_login.h"
#include "support/devserver_process.h"
#include "support/network_watch.h"
#include "support/real_screen.h"
#include "support/real_screen_desk.h"
#include "support/test_env.h"

#include "app/my_app.h"
#include "models/plans/convenio.h"
#include "models/medico_model.h"
#include "widgets/shell/dashboard_screen.h"
#include "services/api_service.h"
#include "services/convenio_service.h"
#include "utils/api_constants.h"
#include "widgets/common/expandable_details_dialog.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/theme/card_shadow.h"
#include "widgets/theme/theme.h"

#include <QAbstractButton>
#include <QToolButton>
#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

const QStringList kCardNames = {QStringLiteral("noticeCard"),   QStringLiteral("homeCard"),
                                QStringLiteral("periodCard"),   QStringLiteral("infoItemCard"),
                                QStringLiteral("passwordCard"), QStringLiteral("mediaItemCard")};

using RealScreen::globalRect;
using RealScreen::pointAt;
using RealScreen::screenPicture;
using RealScreen::wheelDown;

// Whether nothing lies over `card` (a header over the top of a page, a
// dialog): the widget under points across it is the card or inside it.
bool unobstructed(QWidget *card)
{
    const QRect inside = QRect(QPoint(0, 0), card->size()).adjusted(12, 12, -12, -12);
    for (const QPoint at : {inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.bottomRight(),
                            inside.center(), QPoint(inside.center().x(), inside.top()),
                            QPoint(inside.center().x(), inside.bottom())}) {
        QWidget *there = QApplication::widgetAt(card->mapToGlobal(at));
        if (!there || (there != card && !card->isAncestorOf(there)))
            return false;
    }
    return true;
}

// The cards of `root` (and of the dialogs over it) fully inside `visible`.
QList<QWidget *> cardsIn(QWidget *root, const QRect &visible)
{
    QList<QWidget *> found;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        const bool card = kCardNames.contains(w->objectName()) || w->inherits("HomeCard") || w->inherits("BaseCard")
                          || w->inherits("InfoItemWidget");
        if (!card || !w->isVisible() || w->width() < 40 || w->height() < 40)
            continue;
        if (visible.contains(globalRect(w)) && unobstructed(w))
            found << w;
    }
    return found;
}

// Rectangles over the cards that are not theirs: the floating buttons.
QList<QRect> coverings()
{
    QList<QRect> rects;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (QWidget *w : top->findChildren<QWidget *>())
            if (w->isVisible() && (w->objectName().contains(QStringLiteral("floating"), Qt::CaseInsensitive)
                                   || w->objectName() == QStringLiteral("addPassword")))
                rects << globalRect(w);
    }
    return rects;
}

// Why the screen's picture of `card` is not the card drawn alone, or empty.
// `screen` shows the part of the screen at `shown` (global coordinates).
// Only the inside is compared (corners and borders meet the background), a
// level difference of 48 in a channel counts, and up to 1% may differ
// (text antialiasing, a caret).
QString differs(QWidget *card, const QImage &screen, const QRect &shown, const QList<QRect> &covered)
{
    const QRect global = globalRect(card);
    const QImage alone = card->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int inset = 12;
    const auto apart = [](QRgb a, QRgb s) {
        return std::abs(qRed(a) - qRed(s)) > 48 || std::abs(qGreen(a) - qGreen(s)) > 48
               || std::abs(qBlue(a) - qBlue(s)) > 48;
    };
    int compared = 0;
    int different = 0;
    for (int y = inset; y < std::min(card->height(), alone.height()) - inset; ++y) {
        const int screenY = global.y() + y - shown.y();
        if (screenY < 0 || screenY >= screen.height())
            continue;
        const auto *aloneRow = reinterpret_cast<const QRgb *>(alone.constScanLine(y));
        const auto *screenRow = reinterpret_cast<const QRgb *>(screen.constScanLine(screenY));
        for (int x = inset; x < std::min(card->width(), alone.width()) - inset; ++x) {
            const QPoint at = global.topLeft() + QPoint(x, y);
            const int screenX = at.x() - shown.x();
            if (screenX < 0 || screenX >= screen.width()
                || std::any_of(covered.begin(), covered.end(), [&](const QRect &r) { return r.contains(at); }))
                continue;
            ++compared;
            if (apart(aloneRow[x], screenRow[screenX]))
                ++different;
        }
    }
    if (compared == 0 || different * 100 <= compared)
        return {};
    return QStringLiteral("%1 \"%2\" at %3,%4 (%5×%6): %7 of %8 pixels differ from the card drawn alone")
        .arg(QString::fromLatin1(card->metaObject()->className()), card->objectName())
        .arg(global.x())
        .arg(global.y())
        .arg(card->width())
        .arg(card->height())
        .arg(different)
        .arg(compared);
}

// Where the screen's picture of `page` (a scroll area's viewport) is not its
// plain background `background` although no card lies there: a picture left
// of a card that is not shown. Only what lies in `shown` (the dialog's shape,
// its corners cut) counts; each shown card with its own shadow and the
// rectangles in `skip` (a header over the page) are left out; a level
// difference of 4 in a channel counts. Empty when nothing is found.
QString strayDrawing(QWidget *page, const QColor &background, const QImage &screen, const QRegion &shown,
                     const QList<QRect> &skip)
{
    const QRect area = globalRect(page);
    QList<QRect> cards = skip;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (!w->inherits("BaseCard") || !w->isVisible())
            continue;
        const QWidget *shadow = CardShadow::of(w);
        cards << (shadow && shadow->isVisible() ? globalRect(shadow) : globalRect(w));
    }
    int stray = 0;
    QRect where;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QPoint at(x, y);
            if (!screen.rect().contains(at) || !shown.contains(at)
                || std::any_of(cards.begin(), cards.end(), [&](const QRect &r) { return r.contains(at); }))
                continue;
            const QRgb s = screen.pixel(at);
            if (std::abs(qRed(s) - background.red()) > 4 || std::abs(qGreen(s) - background.green()) > 4
                || std::abs(qBlue(s) - background.blue()) > 4) {
                ++stray;
                where |= QRect(at, QSize(1, 1));
            }
        }
    }
    if (stray == 0)
        return {};
    return QStringLiteral("%1 pixels beside the cards are not the background, within %2,%3 %4×%5")
        .arg(stray)
        .arg(where.x())
        .arg(where.y())
        .arg(where.width())
        .arg(where.height());
}

} // namespace

class RealScreenTest : public QObject {
    Q_OBJECT

    RealScreen::Desk m_desk;
    QString m_shots;
    int m_checked = 0;
    bool m_loginsAdded = false;

    static void widths()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1600") << 1600;
        QTest::newRow("800") << 800;
    }

    DashboardScreen *dashboard() const { return m_desk.dashboard(); }

    bool settle() { return m_desk.settle(); }

    // Scrolls `area` from its top to its end by the wheel, the pointer over
    // its middle, and after each turn compares every card in view on the
    // screen with the card drawn alone. A card that differs is given time
    // to catch up (an animation, a picture arriving) before it fails.
    void scrollThrough(QAbstractScrollArea *area, const QString &name, int minimumCards = 1)
    {
        QVERIFY(settle());
        QScrollBar *bar = area->verticalScrollBar();
        bar->setValue(0);
        QTest::qWait(300);
        QWidget *viewport = area->viewport();
        const QRect visible = globalRect(viewport);
        QVERIFY(pointAt(visible.center()));
        int seen = 0;
        for (int step = 0; step < 80; ++step) {
            QTest::qWait(150);
            QImage screen = screenPicture(visible);
            const QList<QWidget *> cards = cardsIn(area->window(), visible);
            const QList<QRect> covered = coverings();
            QStringList faults;
            for (QWidget *card : std::as_const(cards)) {
                QString fault = differs(card, screen, visible, covered);
                // Compared again until it matches or time is up: on a
                // loaded machine the paint that follows lands late.
                QDeadlineTimer deadline(TestWait::boundMs);
                while (!fault.isEmpty() && !deadline.hasExpired()) {
                    QTest::qWait(250);
                    screen = screenPicture(visible);
                    fault = differs(card, screen, visible, coverings());
                }
                if (!fault.isEmpty()) {
                    // The card as drawn alone and as the screen shows it,
                    // beside the screen's picture, to tell the two apart.
                    faults << fault;
                    const QString stem = m_shots + QLatin1Char('/') + name + QStringLiteral("_card%1").arg(faults.size());
                    card->grab().save(stem + QStringLiteral("_alone.png"));
                    screen.copy(QRect(globalRect(card).topLeft() - visible.topLeft(), card->size()))
                        .save(stem + QStringLiteral("_screen.png"));
                }
            }
            seen += int(cards.size());
            if (!faults.isEmpty()) {
                const QString path = m_shots + QLatin1Char('/') + name + QStringLiteral("_fault.png");
                screen.save(path);
                QFAIL(qPrintable(QStringLiteral("%1, wheel step %2 (screen in %3, each card beside it):\n%4")
                                     .arg(name)
                                     .arg(step)
                                     .arg(path, faults.join(QLatin1Char('\n')))));
            }
            if (bar->value() >= bar->maximum())
                break;
            // A list under the pointer that scrolls by itself takes the
            // wheel until its end, then the page moves, as with a mouse.
            const int before = bar->value();
            bool moved = false;
            for (int turn = 0; turn < 30 && !moved; ++turn) {
                QVERIFY(wheelDown(3));
                moved = QTest::qWaitFor([&] { return bar->value() != before; }, turn == 0 ? 5000 : 1000);
            }
            if (!moved) {
                const QString path = m_shots + QLatin1Char('/') + name + QStringLiteral("_stuck.png");
                screenPicture().save(path);
                QWidget *under = QApplication::widgetAt(QCursor::pos());
                QFAIL(qPrintable(QStringLiteral("%1: the wheel did not scroll at %2 of %3 (under the pointer: %4 %5; screen in %6)")
                                     .arg(name)
                                     .arg(before)
                                     .arg(bar->maximum())
                                     .arg(under ? QString::fromLatin1(under->metaObject()->className()) : QString(),
                                          under ? under->objectName() : QString(), path)));
            }
        }
        QCOMPARE(bar->value(), bar->maximum());
        screenPicture().save(m_shots + QLatin1Char('/') + name + QStringLiteral("_end.png"));
        QVERIFY2(seen >= minimumCards, qPrintable(QStringLiteral("%1: %2 cards compared").arg(name).arg(seen)));
        m_checked += seen;
    }

    void openDashboardAt(int width)
    {
        m_desk.window()->resize(width, 1000);
        QTest::qWait(300);
        QVERIFY(settle());
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString why = RealScreen::whyNoScreen();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        m_shots = RealScreen::picturesFolder(QStringLiteral("real_screen"));

        QVERIFY2(m_desk.open(), qPrintable(m_desk.errorString()));
    }

    void cleanupTestCase()
    {
        m_desk.stop();
        qInfo("%d cards compared with themselves on the screen", m_checked);
    }

    void cleanup()
    {
        m_desk.closeDialogs();
        QTest::qWait(300);
    }

    void newsBoardPages_data() { widths(); }
    void newsBoardPages()
    {
        QFETCH(int, width);
        openDashboardAt(width);
        dashboard()->onNavItemTapped(DashboardScreen::atualizacoes);
        scrollThrough(dashboard()->scrollArea(), QStringLiteral("board_%1_page1").arg(width), 5);
        QAbstractButton *next = nullptr;
        for (auto *b : dashboard()->findChildren<QAbstractButton *>(QStringLiteral("nextPage")))
            if (b->isVisible() && b->window() == m_desk.window())
                next = b;
        QVERIFY(next);
        next->click();
        QTest::qWait(200);
        scrollThrough(dashboard()->scrollArea(), QStringLiteral("board_%1_page2").arg(width), 5);
    }

    void archive_data() { widths(); }
    void archive()
    {
        QFETCH(int, width);
        openDashboardAt(width);
        m_desk.window()->navigator()->pushNamed(Routes::archivedNotices);
        QScrollArea *scroll = nullptr;
        QTRY_VERIFY((scroll = m_desk.window()->findChild<QScrollArea *>(QStringLiteral("archivedNoticesScroll"))) != nullptr
                    && scroll->isVisible());
        scrollThrough(scroll, QStringLiteral("archive_%1").arg(width), 1);
    }

    void homeAfterResizing_data() { widths(); }
    void homeAfterResizing()
    {
        QFETCH(int, width);
        const int other = width == 1600 ? 800 : 1600;
        openDashboardAt(width);
        dashboard()->onNavItemTapped(DashboardScreen::inicial);
        QVERIFY(settle());
        for (const int w : {other, width}) {
            m_desk.window()->resize(w, 1000);
            QTest::qWait(400);
        }
        scrollThrough(dashboard()->scrollArea(), QStringLiteral("home_resized_%1").arg(width), 4);
    }

    void turnList_data() { widths(); }
    void turnList()
    {
        QFETCH(int, width);
        openDashboardAt(width);
        m_desk.window()->navigator()->pushNamed(Routes::listaDaVez);
        QScrollArea *scroll = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (auto *s : m_desk.window()->findChildren<QScrollArea *>())
                    if (s->isVisible() && !s->findChildren<QWidget *>(QStringLiteral("periodCard")).isEmpty())
                        scroll = s;
                return scroll != nullptr;
            }(),
            TestWait::boundMs);
        scrollThrough(scroll, QStringLiteral("turn_list_%1").arg(width), 3);
    }

    void hrNotices_data() { widths(); }
    void hrNotices()
    {
        QFETCH(int, width);
        openDashboardAt(width);
        dashboard()->onNavItemTapped(DashboardScreen::rh);
        scrollThrough(dashboard()->scrollArea(), QStringLiteral("hr_%1").arg(width), 2);
    }

    void doctorDetails_data() { widths(); }
    void doctorDetails()
    {
        QFETCH(int, width);
        openDashboardAt(width);
        const QList<Medico> doctors = awaitTask(ApiService(ApiConstants::baseUrl()).fetchMedicos());
        const auto doctor = std::find_if(doctors.begin(), doctors.end(), [](const Medico &m) { return m.id == 1; });
        QVERIFY(doctor != doctors.end());
        openDialog(m_desk.window()->navigator()->buildNamed(Routes::medicoDetails, QVariant::fromValue(*doctor)));
        checkDetails(QStringLiteral("doctor_%1").arg(width));
    }

    void planDetails_data() { widths(); }
    void planDetails()
    {
        QFETCH(int, width);
        openDashboardAt(width);
        const QList<Convenio> plans = awaitTask(ConvenioService(ApiConstants::baseUrl()).fetchConvenios());
        const auto plan = std::find_if(plans.begin(), plans.end(),
                                       [](const Convenio &c) { return c.id == QStringLiteral("unimed-litoral"); });
        QVERIFY(plan != plans.end());
        openDialog(m_desk.window()->navigator()->buildNamed(Routes::convenioDetails, QVariant::fromValue(*plan)));
        checkDetails(QStringLiteral("plan_%1").arg(width));
    }

    // A plan with the package tab opens on its first tab: nothing is drawn
    // on the page beside that tab's cards (the other tab's card, hidden,
    // leaves no picture of itself), also after scrolling to the end.
    void tabbedPlanDetailsDrawOnlyTheirCards()
    {
        openDashboardAt(1600);
        const QList<Convenio> plans = awaitTask(ConvenioService(ApiConstants::baseUrl()).fetchConvenios());
        const auto plan = std::find_if(plans.begin(), plans.end(),
                                       [](const Convenio &c) { return c.id == QStringLiteral("unimed-litoral"); });
        QVERIFY(plan != plans.end());
        openDialog(m_desk.window()->navigator()->buildNamed(Routes::convenioDetails, QVariant::fromValue(*plan)));
        ExpandableDetailsDialog *details = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QWidget *top : QApplication::topLevelWidgets())
                    if (auto *d = qobject_cast<ExpandableDetailsDialog *>(top); d && d->isVisible())
                        details = d;
                return details != nullptr;
            }(),
            TestWait::boundMs);
        QVERIFY(details->findChild<QWidget *>(QStringLiteral("detailsTabs")));
        QTRY_VERIFY_WITH_TIMEOUT(details->findChildren<QWidget *>(QStringLiteral("infoItemCard")).size() >= 2, TestWait::boundMs);
        QVERIFY(settle());
        QScrollBar *bar = details->page()->verticalScrollBar();
        for (const bool end : {false, true}) {
            bar->setValue(end ? bar->maximum() : 0);
            QWidget *viewport = details->page()->viewport();
            const QList<QRect> skip = {globalRect(details->header()), globalRect(bar)};
            // Where the window system blends no corners, the dialog's are cut
            // (their edge left out).
            QRegion shown = details->mask().isEmpty() ? QRegion(details->rect()) : details->mask();
            shown &= shown.translated(2, 0) & shown.translated(-2, 0) & shown.translated(0, 2) & shown.translated(0, -2);
            shown.translate(details->mapToGlobal(QPoint(0, 0)));
            QString fault;
            QImage screen;
            // The paint that follows lands late on a loaded machine.
            QDeadlineTimer deadline(TestWait::boundMs);
            do {
                QTest::qWait(300);
                screen = screenPicture();
                fault = strayDrawing(viewport, Theme::fieldFill, screen, shown, skip);
            } while (!fault.isEmpty() && !deadline.hasExpired());
            const QString path = m_shots + QStringLiteral("/tabbed_plan_%1.png").arg(end ? QStringLiteral("end") : QStringLiteral("top"));
            screen.save(path);
            QVERIFY2(fault.isEmpty(), qPrintable(fault + QStringLiteral(" (screen in %1)").arg(path)));
        }
    }

    void passwordManagerWithManyLogins_data() { widths(); }
    void passwordManagerWithManyLogins()
    {
        QFETCH(int, width);
        openDashboardAt(width);
        // Twelve and more logins, one of them the user's own (added once).
        for (int i = 0; i < 10 && !m_loginsAdded; ++i) {
            Json body = {{"convenio_id", "unimed-litoral"},
                         {"login", QStringLiteral("recepcao.%1").arg(i).toStdString()},
                         {"password", "Senha#2025"},
                         {"description", "Acesso de teste da recepção."},
                         {"user_id", nullptr},
                         {"is_private", i == 9},
                         {"link", "https://autorizador.example/prestador"},
                         {"operator_code", "0348"}};
            const HttpReply reply = awaitTask(postJson(QStringLiteral("/api/convenio-passwords"), body));
            QCOMPARE(reply.status, 201);
        }
        m_loginsAdded = true;
        m_desk.window()->navigator()->pushNamed(Routes::convenioPasswords);
        QScrollArea *scroll = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (auto *s : m_desk.window()->findChildren<QScrollArea *>())
                    if (s->isVisible() && s->findChildren<QWidget *>(QStringLiteral("passwordCard")).size() >= 12)
                        scroll = s;
                return scroll != nullptr;
            },
            40000);
        QVERIFY2(scroll, qPrintable(QStringLiteral("%1 login cards shown").arg(
                             m_desk.window()->findChildren<QWidget *>(QStringLiteral("passwordCard")).size())));
        scrollThrough(scroll, QStringLiteral("passwords_%1").arg(width), 12);
    }

private:
    // A details screen opened as the directory and the catalogue open it:
    // a dialog over the window.
    void openDialog(QWidget *built)
    {
        auto *dialog = qobject_cast<QDialog *>(built);
        QVERIFY(dialog);
        dialog->setParent(m_desk.window(), dialog->windowFlags());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    }

    static QCoro::Task<HttpReply> postJson(QString path, Json body)
    {
        co_return co_await Http::post(Http::apiUrl(path), co_await ApiHelper::getHeaders(), encodeJson(body));
    }

    // The details dialog framed, then in full screen, each scrolled through.
    void checkDetails(const QString &name)
    {
        ExpandableDetailsDialog *details = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QWidget *top : QApplication::topLevelWidgets())
                    if (auto *d = qobject_cast<ExpandableDetailsDialog *>(top); d && d->isVisible())
                        details = d;
                return details != nullptr;
            }(),
            TestWait::boundMs);
        QTRY_VERIFY_WITH_TIMEOUT(details->findChildren<QWidget *>(QStringLiteral("infoItemCard")).size() >= 2, TestWait::boundMs);
        scrollThrough(details->page(), name + QStringLiteral("_framed"), 2);
        details->fullScreenButton()->click();
        QTest::qWait(600);
        scrollThrough(details->page(), name + QStringLiteral("_full"), 2);
    }
};

int main(int argc, char *argv[]) { return RealScreen::exec<RealScreenTest>(argc, argv, __FILE__); }

#include "test_real_screen.moc"
