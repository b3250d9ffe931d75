// Small things a person sees on the real screen, each drawn whole and in
// its place: the application's real window on an X server of its own,
// without a window manager and with openbox, at 1600 and 800 px, against
// the development backend with faults on demand, driven by the mouse
// through the X server.
//
// - The anticipation tab's + menu dims the whole window, its title bar and
//   tabs too, as every other menu and dialog does.
// - A field's suggestion list (the price editor's origins) has the look of
//   the application's other lists, its corners cut round, and the editor
//   over it keeps its round corners when it shrinks with the window.
// - The schedule cell dialog is never on the screen unpainted.

#include "support/await_task.h"
#include "support/devserver_process.h"
#include "support/real_screen.h"
#include "support/real_screen_desk.h"
#include "support/test_env.h"

#include "app/my_app.h"
#include "controllers/doctors/medico_directory_controller.h"
#include "controllers/prices/price_row_editor_controller.h"
#include "services/api_helper.h"
#include "services/http_client.h"
#include "utils/json.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/common/section_state.h"
#include "widgets/common/speed_dial.h"
#include "widgets/doctors/doctor_directory_section.h"
#include "widgets/prices/price_row_editor_dialog.h"
#include "widgets/schedule/duty_cell.h"
#include "widgets/schedule/escala_medica_admin_screen.h"
#include "widgets/schedule/schedule_confirmation_screen.h"
#include "widgets/shell/dashboard_screen.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPointer>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <optional>

namespace {

using RealScreen::globalRect;
using RealScreen::pointAt;

QString rectText(const QRect &r) { return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// The colour the X server shows at `global`.
QColor shownAt(QPoint global) { return RealScreen::screenPicture(QRect(global, QSize(1, 1))).pixelColor(0, 0); }

template<typename T>
T *topScreen(MyApp *window)
{
    QWidget *top = window->navigator()->currentWidget();
    return top ? qobject_cast<T *>(top) : nullptr;
}

} // namespace

class RealScreenSmallFitsTest : public QObject {
    Q_OBJECT

    RealScreen::Desk m_desk{DevServerProcess::Options{.faults = true}};
    QNetworkAccessManager m_control;
    QString m_shots;

    DashboardScreen *dashboard() const { return m_desk.dashboard(); }
    MyApp *window() const { return m_desk.window(); }
    bool settle() { return m_desk.settle(); }

    QString keep(const QString &name, const QImage &picture = {})
    {
        const QString path = m_shots + QLatin1Char('/') + QString(name).replace(QLatin1Char(' '), QLatin1Char('_'))
                             + QStringLiteral(".png");
        (picture.isNull() ? RealScreen::settledPicture({}) : picture).save(path);
        return path;
    }
    QString tag() const { return QString::fromLatin1(QTest::currentDataTag()); }

    bool clickOn(const QWidget *widget, QPoint at = QPoint(-1, -1))
    {
        const QPoint local = at.x() < 0 ? QRect(QPoint(0, 0), widget->size()).center() : at;
        return pointAt(globalRect(widget).topLeft() + local) && RealScreen::click();
    }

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

    static void rows()
    {
        QTest::addColumn<bool>("manager");
        QTest::addColumn<QSize>("size");
        // Without a window manager first: one that quits leaves the window
        // where the X server no longer gives it the keyboard.
        for (const bool manager : {false, true})
            for (const QSize size : {QSize(1600, 1000), QSize(800, 600)})
                QTest::addRow("%s %d", manager ? "openbox" : "no manager", size.width()) << manager << size;
    }

    // The window as the row asks, on the dashboard.
    bool place()
    {
        QFETCH(bool, manager);
        QFETCH(QSize, size);
        return m_desk.placeWindow(manager, size) && settle();
    }

    // The doctor directory built anew, as the dashboard reloads it.
    void rebuildDoctors()
    {
        if (auto *doctors = qobject_cast<MedicosSectionRefactored *>(dashboard()->section(DashboardScreen::medicos)))
            dashboard()->rebuildSection(static_cast<DashboardSection *>(doctors));
    }

    template<typename T>
    T *push(const QString &route)
    {
        window()->navigator()->pushNamed(route);
        T *screen = nullptr;
        if (!QTest::qWaitFor([&] { return (screen = topScreen<T>(window())) && screen->isVisible(); }, TestWait::boundMs))
            return nullptr;
        return settle() ? screen : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString why = RealScreen::whyNoScreen();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        m_shots = RealScreen::picturesFolder(QStringLiteral("real_screen_small_fits"));
        QVERIFY2(m_desk.open(), qPrintable(m_desk.errorString()));
    }

    void cleanupTestCase() { m_desk.stop(); }

    void cleanup()
    {
        QVERIFY(control("DELETE"));
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        m_desk.closeDialogs();
        QVERIFY(settle());
    }

    // The + of the anticipation tab opened by a click: the title bar and the
    // tabs above the tab's body are dimmed as the body is.
    void anticipationMenuDimsTheWholeWindow_data() { rows(); }
    void anticipationMenuDimsTheWholeWindow()
    {
        QVERIFY(place());
        auto *screen = push<ScheduleConfirmationScreen>(Routes::scheduleConfirmation);
        QVERIFY(screen);
        auto *tabs = screen->findChild<QTabBar *>(QStringLiteral("scheduleConfirmationTabs"));
        QVERIFY(tabs);
        QVERIFY(clickOn(tabs, tabs->tabRect(1).center()));
        auto *dial = screen->findChild<SpeedDial *>(QStringLiteral("anticipationSpeedDial"));
        QVERIFY(dial);
        QTRY_VERIFY(dial->mainButton()->isVisible());
        QVERIFY(settle());
        QWidget *bar = screen->findChild<QWidget *>(QStringLiteral("scheduleConfirmationAppBar"));
        QVERIFY(bar);
        // Empty places of the bar and of the tab row.
        const QList<QPoint> places{bar->mapToGlobal(QPoint(bar->width() / 2, 4)),
                                   tabs->mapToGlobal(QPoint(tabs->width() - 4, tabs->height() / 2))};
        RealScreen::settledPicture({});
        QList<QColor> before;
        for (const QPoint at : places)
            before << shownAt(at);

        QVERIFY(clickOn(dial->mainButton()));
        QTRY_VERIFY(dial->isOpen());
        QTest::qWait(400);   // unfolded
        const QString path = keep(u"anticipation menu "_qs + tag());
        for (int i = 0; i < places.size(); ++i) {
            const QColor after = shownAt(places.at(i));
            QVERIFY2(after.lightness() < before.at(i).lightness() * 0.8,
                     qPrintable(QStringLiteral("%1 → %2 at %3,%4 (screen in %5)")
                                    .arg(before.at(i).name(), after.name())
                                    .arg(places.at(i).x())
                                    .arg(places.at(i).y())
                                    .arg(path)));
        }
        // A press on the dimmed bar folds the menu and does nothing else.
        QVERIFY(pointAt(places.first()) && RealScreen::click());
        QTRY_VERIFY(!dial->isOpen());
        QCOMPARE(topScreen<ScheduleConfirmationScreen>(window()), screen);
        window()->navigator()->pop();
    }

    // The price editor's "Origem (Tabela)" typed into: its suggestion list
    // has the other lists' look (entries with room around their text, the
    // window cut to round corners). Then the window grows shorter than the
    // editor: the editor shrinks with it, and each of its corners still
    // shows the dimmed page around its round edge, none drawn square.
    void suggestionListAndShrunkEditor_data() { rows(); }
    void suggestionListAndShrunkEditor()
    {
        QVERIFY(place());
        QFETCH(QSize, size);
        const QStringList origens{u"Tabela Própria"_qs, u"Tabela Unimed Litoral"_qs, u"Tabela Saúde Vitória"_qs};
        auto *editor = new PriceRowEditorDialog(std::nullopt, 1, origens, {u"Básico"_qs}, window());
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->open();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        // Under a window manager the click waits for the editor to be active.
        QVERIFY(QTest::qWaitFor([editor] { return QApplication::activeWindow() == editor; }, TestWait::boundMs));
        QLineEdit *origem = editor->field(PriceRowEditorController::Field::Origem);
        QVERIFY(origem && origem->completer());
        QVERIFY(clickOn(origem));
        QTRY_VERIFY(origem->hasFocus());
        QVERIFY(RealScreen::type(u"tabela"_qs));
        QAbstractItemView *list = origem->completer()->popup();
        QTRY_VERIFY(list->isVisible());
        QTest::qWait(200);
        QString path = keep(u"suggestions "_qs + tag());
        const int entry = list->visualRect(list->model()->index(0, 0)).height();
        QVERIFY2(entry >= list->fontMetrics().height() + 16, qPrintable(QString::number(entry) + u" (screen in "_qs + path + u')'));
        QVERIFY2(!list->mask().isEmpty(), qPrintable(u"square list (screen in "_qs + path + u')'));
        // Every entry whole.
        QCOMPARE(list->viewport()->height() >= 3 * entry, true);
        QVERIFY(RealScreen::keys({u"Escape"_qs}));
        QTRY_VERIFY(!list->isVisible());

        const QSize before = editor->size();
        window()->resize(size.width(), size.height() - 200);
        QTRY_VERIFY(editor->height() < before.height());
        QVERIFY(settle());
        QTest::qWait(300);
        const QImage screen = RealScreen::settledPicture({});
        path = keep(u"shrunk editor "_qs + tag(), screen);
        const QRect frame = globalRect(editor);
        for (const QPoint corner : {frame.topLeft(), frame.topRight(), frame.bottomLeft(), frame.bottomRight()}) {
            const QColor shown = screen.pixelColor(corner);
            QVERIFY2(shown.lightness() < 180, qPrintable(QStringLiteral("%1 at %2,%3 of %4 (screen in %5)")
                                                             .arg(shown.name())
                                                             .arg(corner.x())
                                                             .arg(corner.y())
                                                             .arg(rectText(frame), path)));
        }
        editor->reject();
        window()->resize(size);
    }

    // A weekday cell of the schedule editor clicked: from the moment the
    // cell dialog is on the screen, it shows its own face, never the page
    // through its unpainted window (the page below is dimmed after it).
    void shiftCellDialogIsDrawnWhenItShows_data() { rows(); }
    void shiftCellDialogIsDrawnWhenItShows()
    {
        QVERIFY(place());
        auto *editor = push<EscalaMedicaAdminScreen>(Routes::escalaAdmin);
        QVERIFY(editor);
        QTRY_VERIFY(editor->doctorsReady() && !editor->isLoading());
        QVERIFY(settle());
        DutyGrid::DutyCell *cell = nullptr;
        for (DutyGrid::DutyCell *candidate : editor->findChildren<DutyGrid::DutyCell *>())
            if (!cell && candidate->isVisible() && candidate->visibleRegion().boundingRect() == candidate->rect()
                && !candidate->chips().isEmpty())
                cell = candidate;
        QVERIFY(cell);
        QVERIFY(pointAt(globalRect(cell).center() + QPoint(0, cell->height() / 2 - 4)));
        // What comes first: the dialog's own first paint or the cover over
        // the window below (whose repaint kept the dialog from drawing).
        struct Order : QObject {
            QStringList seen;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                auto *widget = qobject_cast<QWidget *>(watched);
                if (!widget)
                    return false;
                if (event->type() == QEvent::Show && widget->objectName() == u"dialogScrim"_qs
                    && !seen.contains(u"cover"_qs))
                    seen << u"cover"_qs;
                if (event->type() == QEvent::Paint && widget->window()->inherits("AddEditShiftDialog")
                    && !seen.contains(u"dialog"_qs))
                    seen << u"dialog"_qs;
                return false;
            }
        } order;
        qApp->installEventFilter(&order);
        // Pictures of the dialog's place until it settled.
        QList<QImage> frames;
        QPointer<QDialog> dialog;
        QTimer grab;
        grab.setInterval(10);
        connect(&grab, &QTimer::timeout, this, [&] {
            if (!dialog)
                dialog = RealScreen::shownDialog("AddEditShiftDialog");
            // From its first paint on (before it, a window just mapped shows
            // whatever the X server held there, for a round trip).
            if (dialog && dialog->isVisible() && order.seen.contains(u"dialog"_qs) && frames.size() < 300)
                frames.append(RealScreen::screenPicture(globalRect(dialog)));
        });
        grab.start();
        QVERIFY(RealScreen::click());
        QTRY_VERIFY(dialog && dialog->isVisible());
        QVERIFY(settle());
        QTest::qWait(1500);
        grab.stop();
        qApp->removeEventFilter(&order);
        QCOMPARE(order.seen, QStringList({u"dialog"_qs, u"cover"_qs}));
        QVERIFY(!frames.isEmpty());
        const QImage settled = RealScreen::screenPicture(globalRect(dialog));
        keep(u"cell dialog "_qs + tag());
        // The middle of the title bar: the dialog's own white, or the
        // picture it settles on.
        int unpainted = 0;
        QString first;
        for (const QImage &frame : std::as_const(frames)) {
            if (frame.size() != settled.size())
                continue;
            const QPoint middle(frame.width() / 2, 14);
            if (frame.pixelColor(middle) != settled.pixelColor(middle) && frame.pixelColor(middle) != QColor(Qt::white)
                && !unpainted++)
                first = keep(u"cell dialog unpainted "_qs + tag(), frame);
        }
        QVERIFY2(unpainted == 0, qPrintable(QStringLiteral("%1 of %2 pictures unpainted (the first in %3)")
                                                .arg(unpainted)
                                                .arg(frames.size())
                                                .arg(first)));
        dialog->reject();
        window()->navigator()->pop();
    }
};

int main(int argc, char *argv[]) { return RealScreen::exec<RealScreenSmallFitsTest>(argc, argv, __FILE__); }

#include "test_real_screen_small_fits.moc"
