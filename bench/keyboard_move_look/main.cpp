// What the keyboard does where the mouse drags, typed through the X server
// as a person types: a doctor's and a plan's text items moved by Ctrl+Down
// and back up from their menu (the menu key), and a doctor of the schedule
// editor moved to another cell from the chip's menu. Each state is saved as
// a PNG of the screen in the folder given as the first argument (default
// /tmp/keyboard_move_look), at the window size given as the second
// ("1600x1000" unless told); where the focus is after each move is printed.
// Run under a display, with or without a window manager:
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" build/test/bench/keyboard_move_look/look_keyboard_move /tmp/look 800x600
//     xvfb-run -a -s "-screen 0 1600x1000x24" sh -c 'openbox & sleep 1; build/test/bench/keyboard_move_look/look_keyboard_move /tmp/look'

#include "look_support.h"
#include "support/network_watch.h"

#include "app/app_setup.h"
#include "app/my_app.h"
#include "models/medico_model.h"
#include "models/plans/convenio.h"
#include "services/api_service.h"
#include "services/convenio_service.h"
#include "utils/api_constants.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/navigator.h"
#include "widgets/common/reorderable_list.h"
#include "widgets/common/route_names.h"
#include "widgets/info_items/info_item_widget.h"
#include "widgets/schedule/duty_cell.h"
#include "widgets/schedule/escala_medica_admin_screen.h"
#include "widgets/shell/dashboard_screen.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>

using Look::expect;

namespace {

bool keys(const QStringList &names)
{
    const bool sent = ChildProcess::run(QStringLiteral("xdotool"),
                                        QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")}
                                            + names) == 0;
    QTest::qWait(300);
    return sent;
}

// The whole screen, popups included.
void shootScreen(const Look::Session &look, const QString &name)
{
    QTest::qWait(400);
    const QString path = look.folder() + QLatin1Char('/') + name + QStringLiteral(".png");
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    std::printf("%s\n", qPrintable(path));
}

QString describe(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(none)");
    QString text = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
    if (const auto *card = qobject_cast<const InfoItemWidget *>(w->parentWidget()))
        text += QStringLiteral(" of \"") + InfoItems::title(card->item()).value_or(QString()) + QLatin1Char('"');
    if (const auto *chip = qobject_cast<const DutyGrid::DoctorChip *>(w))
        text += QStringLiteral(" %1 day %2 %3").arg(chip->dragData().doctor.name).arg(chip->dragData().dayOfWeek)
                    .arg(chip->dragData().timeSlot);
    return text;
}

// The entry the keyboard is on in the open menu.
QString currentEntry()
{
    if (auto *row = qobject_cast<QPushButton *>(QApplication::focusWidget()); row && QApplication::activePopupWidget())
        return row->text();
    if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
        return menu->activeAction() ? menu->activeAction()->text() : QString();
    return {};
}

// Down through the open menu until the keyboard is on `text`.
bool walkTo(const QString &text)
{
    for (int i = 0; i < 8; ++i) {
        keys({QStringLiteral("Down")});
        if (currentEntry() == text)
            return true;
    }
    return false;
}

QStringList titles(const ReorderableList *list)
{
    QStringList out;
    for (QWidget *row : list ? list->rows() : QList<QWidget *>())
        out << InfoItems::title(static_cast<InfoItemWidget *>(row)->item()).value_or(QString());
    return out;
}

// A details screen's text items: the first one's menu button reached as
// Tab reaches it, Ctrl+Down, the menu key and "Mover para cima".
void moveItems(Look::Session &look, QWidget *window, QDialog *details, const QString &name, NetworkWatch &network)
{
    details->activateWindow();
    expect(QTest::qWaitForWindowActive(details), "details active");
    expect(network.settle(20000, 400), "items loaded");
    auto *list = details->findChild<ReorderableList *>(QStringLiteral("reorderableItems"));
    expect(list && list->count() > 1, "reorderable items");
    if (!list || list->count() < 2)
        return;
    auto *first = static_cast<InfoItemWidget *>(list->row(0));
    first->menuButton()->setFocus(Qt::TabFocusReason);
    std::printf("%s: %s\n", qPrintable(name), qPrintable(titles(list).join(QStringLiteral(" | "))));
    look.shootWindow(window, name + QStringLiteral("_1_focused"), network);

    keys({QStringLiteral("ctrl+Down")});
    expect(network.settle(20000, 400), "order sent");
    list = details->findChild<ReorderableList *>(QStringLiteral("reorderableItems"));
    std::printf("after ctrl+Down: %s; focus on %s\n", qPrintable(titles(list).join(QStringLiteral(" | "))),
                qPrintable(describe(QApplication::focusWidget())));
    look.shootWindow(window, name + QStringLiteral("_2_moved_down"), network);

    keys({QStringLiteral("Menu")});
    expect(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000), "menu open");
    expect(walkTo(QStringLiteral("Mover para cima")), "on \"Mover para cima\"");
    shootScreen(look, name + QStringLiteral("_3_menu"));
    keys({QStringLiteral("Return")});
    expect(network.settle(20000, 400), "order sent");
    QTest::qWait(600);
    list = details->findChild<ReorderableList *>(QStringLiteral("reorderableItems"));
    std::printf("after \"Mover para cima\": %s; focus on %s\n", qPrintable(titles(list).join(QStringLiteral(" | "))),
                qPrintable(describe(QApplication::focusWidget())));
    look.shootWindow(window, name + QStringLiteral("_4_moved_up"), network);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    AppSetup::initialize(app);
    Look::Session look(argc, argv, QStringLiteral("/tmp/keyboard_move_look"));
    QSize size(1600, 1000);
    if (argc > 2) {
        const QStringList parts = QString::fromLatin1(argv[2]).split(QLatin1Char('x'));
        if (parts.size() == 2)
            size = QSize(parts.at(0).toInt(), parts.at(1).toInt());
    }
    if (!look.start())
        return 1;
    NetworkWatch network;
    look.signIn(QStringLiteral("admin@varena.com.br"), QStringLiteral("varena123"));

    MyApp window;
    DashboardScreen *dashboard = Look::openDashboard(&window, size);
    if (!dashboard)
        return 1;
    window.activateWindow();
    expect(QTest::qWaitForWindowActive(&window), "window active");
    Navigator *navigator = window.navigator();
    const QString tag = QString::number(size.width());

    // Doctor 1's details.
    for (const Medico &medico : awaitTask(ApiService(ApiConstants::baseUrl()).fetchMedicos())) {
        if (medico.id != 1)
            continue;
        if (auto *details = qobject_cast<QDialog *>(navigator->buildNamed(Routes::medicoDetails, QVariant::fromValue(medico)))) {
            details->setParent(&window, details->windowFlags());
            DialogRunner::open(details, dashboard, [](int) {}, true);
            moveItems(look, &window, details, tag + QStringLiteral("_doctor"), network);
            details->reject();
            QTest::qWait(500);
        }
    }

    // The plan with three text items.
    for (const Convenio &plan : awaitTask(ConvenioService(ApiConstants::baseUrl()).fetchConvenios())) {
        if (plan.id != QStringLiteral("unimed-litoral"))
            continue;
        if (auto *details = qobject_cast<QDialog *>(navigator->buildNamed(Routes::convenioDetails, QVariant::fromValue(plan)))) {
            details->setParent(&window, details->windowFlags());
            DialogRunner::open(details, dashboard, [](int) {}, true);
            moveItems(look, &window, details, tag + QStringLiteral("_plan"), network);
            details->reject();
            QTest::qWait(500);
        }
    }

    // The schedule editor: the first chip, its menu, down to a cell of the
    // last unit, and there.
    window.activateWindow();
    navigator->pushNamed(Routes::escalaAdmin);
    auto *editor = Look::waitFor<EscalaMedicaAdminScreen>(&window, "schedule editor");
    expect(QTest::qWaitFor([&] { return editor && !editor->isLoading(); }, 20000), "schedules loaded");
    expect(network.settle(20000, 400), "editor loaded");
    QList<DutyGrid::DoctorChip *> chips = editor ? editor->findChildren<DutyGrid::DoctorChip *>() : QList<DutyGrid::DoctorChip *>();
    expect(!chips.isEmpty(), "a chip");
    if (!chips.isEmpty()) {
        DutyGrid::DoctorChip *chip = chips.first();
        editor->page()->ensureWidgetVisible(chip, 16, 120);
        chip->setFocus(Qt::TabFocusReason);
        std::printf("schedule: focus on %s\n", qPrintable(describe(QApplication::focusWidget())));
        look.shootWindow(&window, tag + QStringLiteral("_schedule_1_focused"), network);
        keys({QStringLiteral("Menu")});
        expect(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000), "menu open");
        // "Mover para", then each level's last entry (the last unit, its
        // last weekday, its last slot).
        keys({QStringLiteral("Down"), QStringLiteral("Right"), QStringLiteral("Up"), QStringLiteral("Right"),
              QStringLiteral("Up"), QStringLiteral("Right"), QStringLiteral("Up")});
        std::printf("schedule: menu on %s\n", qPrintable(currentEntry()));
        shootScreen(look, tag + QStringLiteral("_schedule_2_menu"));
        keys({QStringLiteral("Return")});
        expect(network.settle(20000, 400), "move sent");
        QTest::qWait(600);
        std::printf("schedule: after the move, focus on %s\n", qPrintable(describe(QApplication::focusWidget())));
        look.shootWindow(&window, tag + QStringLiteral("_schedule_3_moved"), network);
    }

    look.stop();
    return 0;
}
