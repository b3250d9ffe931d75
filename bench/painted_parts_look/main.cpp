// The keyboard on what views paint and on the editors' formatting toolbars,
// as someone with the keyboard alone meets them, fed by the development
// backend: the task board (a card, its pencil, its menu "Mover para …", the
// card moved and still ringed, the round "+"), a card carried by a real drag
// over another column, the vacation control's buttons, and the toolbars of
// the notice and item editors. Keys and the mouse go through the window
// system (xdotool). Each picture is the screen, cut to the window, saved as
// a PNG in the folder given as the first argument (default
// /tmp/painted_parts_look); the window is as wide as the second (default
// 1600) and 900 high. Run under a display, with or without a window manager:
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" build/test/bench/painted_parts_look/look_painted_parts /tmp/parts 800

#include "look_support.h"
#include "support/network_watch.h"

#include "app/app_setup.h"
#include "app/my_app.h"
#include "controllers/doctors/medico_details_controller.h"
#include "controllers/tasks/kanban_controller.h"
#include "providers/user_profile_provider.h"
#include "widgets/common/navigator.h"
#include "widgets/common/text_field.h"
#include "widgets/notices/notice_content_editor.h"
#include "widgets/common/route_names.h"
#include "widgets/info_items/add_edit_info_dialog.h"
#include "widgets/notices/add_notice_dialog.h"
#include "widgets/tasks/kanban_column.h"
#include "widgets/tasks/kanban_screen.h"
#include "widgets/vacations/vacation_control_screen.h"
#include "widgets/vacations/vacation_table.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using Look::expect;

namespace {

// Keys typed through the window system, and the window given time to
// answer them.
void keys(const QStringList &names)
{
    for (const QString &name : names) {
        ChildProcess::run(QStringLiteral("xdotool"), {QStringLiteral("key"), name});
        QTest::qWait(250);
    }
}

template<typename Screen>
Screen *push(MyApp &window, const QString &route)
{
    window.navigator()->pushNamed(route);
    Screen *screen = nullptr;
    expect(QTest::qWaitFor([&] { return (screen = window.findChild<Screen *>()) != nullptr && screen->isVisible(); },
                           20000),
           "screen pushed");
    return screen;
}

// The screen cut to the window, at once (from inside a loop of a drag or a
// menu).
void shootNow(QWidget *window, const QString &path)
{
    const QRect frame(window->mapToGlobal(QPoint(0, 0)), window->size());
    window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(path);
    std::printf("%s\n", qPrintable(path));
}

// A card of `from` pressed and carried by the mouse over `over`; the screen
// photographed while it is carried, then the card let go there.
void carry(KanbanBoard::CardList *from, const KanbanTask &card, QWidget *over, QWidget *window, const QString &path)
{
    const QPoint start = from->viewport()->mapToGlobal(from->cardRectOf(card.id).center());
    const QPoint end = over->mapToGlobal(over->rect().center());
    const auto xdo = [](const QStringList &arguments) { QProcess::startDetached(QStringLiteral("xdotool"), arguments); };
    // Inside the drag's own loop: moved on, photographed, let go.
    QTimer::singleShot(700, window, [=] {
        xdo({QStringLiteral("mousemove"), QString::number(end.x()), QString::number(end.y())});
        QTimer::singleShot(900, window, [=] {
            shootNow(window, path);
            xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
        });
    });
    ChildProcess::run(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(start.x()), QString::number(start.y()),
                       QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                       QString::number(start.x() + 40), QString::number(start.y() + 10)});
    QTest::qWait(3000);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    AppSetup::initialize(app);
    Look::Session look(argc, argv, QStringLiteral("/tmp/painted_parts_look"));
    const int width = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1600;
    if (!look.start())
        return 1;
    NetworkWatch network;
    look.signIn(QStringLiteral("fernanda.ribeiro@varena.com.br"), QStringLiteral("gerente123"));

    MyApp window;
    if (!Look::openDashboard(&window, {width, 900}))
        return 1;
    expect(network.settle(20000, 800), "dashboard loaded");
    window.activateWindow();
    expect(QTest::qWaitForWindowActive(&window), "window active");

    // The task board: Tab from the archive button to the first column.
    auto *board = push<KanbanScreen>(window, Routes::kanban);
    if (!board)
        return 1;
    expect(QTest::qWaitFor([&] { return board->controller()->state() == KanbanController::State::Loaded; }, 20000),
           "board loaded");
    look.shootWindow(&window, QStringLiteral("01_board"), network);
    board->archiveScreenButton()->setFocus(Qt::MouseFocusReason);
    keys({QStringLiteral("Tab")});
    look.shootWindow(&window, QStringLiteral("02_card_ringed"), network);
    keys({QStringLiteral("Right")});
    look.shootWindow(&window, QStringLiteral("03_pencil_ringed"), network);
    keys({QStringLiteral("Right"), QStringLiteral("Right")});
    look.shootWindow(&window, QStringLiteral("04_chip_ringed"), network);
    keys({QStringLiteral("Left"), QStringLiteral("Left"), QStringLiteral("Left"), QStringLiteral("Return")});
    look.shootWindow(&window, QStringLiteral("05_move_menu"), network);
    keys({QStringLiteral("Return")});
    look.shootWindow(&window, QStringLiteral("06_moved_keeps_ring"), network);
    keys({QStringLiteral("ctrl+Right")});
    look.shootWindow(&window, QStringLiteral("07_moved_by_ctrl_right"), network);
    board->addButton()->setFocus(Qt::TabFocusReason);
    look.shootWindow(&window, QStringLiteral("08_round_add_ringed"), network);

    // A real drag: the carried card over "Em Andamento".
    const QList<KanbanTask> todo = board->controller()->column(KanbanStatus::todo);
    if (!todo.isEmpty()) {
        carry(board->column(KanbanStatus::todo)->list(), todo.first(), board->column(KanbanStatus::inProgress), &window,
              look.folder() + QStringLiteral("/09_carried_card.png"));
        look.shootWindow(&window, QStringLiteral("10_dropped"), network);
    }
    window.navigator()->pop();

    // The vacation control: Tab from the department filter to the table.
    auto *vacations = push<VacationControlScreen>(window, Routes::vacationControl);
    if (!vacations)
        return 1;
    expect(QTest::qWaitFor([&] { return vacations->table()->model()->rowCount() > 0; }, 20000), "vacations loaded");
    look.shootWindow(&window, QStringLiteral("11_vacations"), network);
    if (auto *filter = vacations->findChild<QComboBox *>(QStringLiteral("departmentFilter")))
        filter->setFocus(Qt::MouseFocusReason);
    keys({QStringLiteral("Tab")});
    look.shootWindow(&window, QStringLiteral("12_vacation_first_button"), network);
    keys({QStringLiteral("Down"), QStringLiteral("Right")});
    look.shootWindow(&window, QStringLiteral("13_vacation_next_button"), network);
    keys({QStringLiteral("End")});
    look.shootWindow(&window, QStringLiteral("14_vacation_last_button"), network);
    window.navigator()->pop();

    // The notice editor: Tab from the title to the toolbar; Ctrl+B in the text.
    QPointer<AddNoticeDialog> notice = new AddNoticeDialog(window.provider<UserProfileProvider>(), std::nullopt, std::nullopt, &window);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->open();
    expect(QTest::qWaitForWindowActive(notice), "notice editor active");
    QTest::qWait(500);
    notice->contentField()->setFocus(Qt::MouseFocusReason);
    ChildProcess::run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("um dois")});
    keys({QStringLiteral("shift+Left"), QStringLiteral("shift+Left"), QStringLiteral("shift+Left"),
          QStringLiteral("shift+Left"), QStringLiteral("ctrl+b")});
    look.shootWindow(&window, QStringLiteral("15_notice_ctrl_b"), network);
    keys({QStringLiteral("shift+Tab")});
    look.shootWindow(&window, QStringLiteral("16_notice_toolbar_ringed"), network);
    if (notice && notice->isVisible())
        notice->reject();
    QTest::qWait(400);

    // The item editor: Tab from the title to the toolbar.
    QPointer<AddEditInfoDialog> item = new AddEditInfoDialog(MedicoDetailsController::itemOwner(1), std::nullopt, &window);
    item->setAttribute(Qt::WA_DeleteOnClose);
    item->open();
    expect(QTest::qWaitForWindowActive(item), "item editor active");
    QTest::qWait(500);
    item->titleField()->lineEdit()->setFocus(Qt::MouseFocusReason);
    keys({QStringLiteral("Tab"), QStringLiteral("Tab")});
    look.shootWindow(&window, QStringLiteral("17_item_toolbar_ringed"), network);
    keys({QStringLiteral("Return"), QStringLiteral("shift+Tab")});
    // The headings' menu holds the keyboard while open: photographed from
    // inside it, then closed.
    QTimer::singleShot(1000, &window, [&] {
        shootNow(&window, look.folder() + QStringLiteral("/18_item_headings_menu.png"));
        QProcess::startDetached(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    });
    keys({QStringLiteral("Return")});
    QTest::qWait(500);
    if (item && item->isVisible())
        item->reject();

    look.stop();
    return 0;
}
