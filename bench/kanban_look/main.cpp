// The task board as a telephone operator reaches it, from the home tab's
// quick access, fed by the development backend, in a 1280×800 window: the
// three columns, a card held over another column (its red border, the card
// faded in place, and the picture carried under the pointer), the assignment
// dialog, and the archive. Each is saved as a PNG in the folder given as the
// first argument (default /tmp/kanban_look). Run under a display:
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" build/test/bench/kanban_look/look_kanban /tmp/kanban_look

#include "look_support.h"
#include "support/network_watch.h"

#include "app/app_setup.h"
#include "app/my_app.h"
#include "controllers/tasks/kanban_controller.h"
#include "widgets/tasks/archived_tasks_screen.h"
#include "widgets/shell/dashboard_screen.h"
#include "widgets/tasks/kanban_screen.h"
#include "widgets/common/navigator.h"
#include "widgets/tasks/kanban_column.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QScreen>
#include <QToolButton>

using Look::closeDialogs;
using Look::expect;
using Look::waitFor;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    AppSetup::initialize(app);
    Look::Session look(argc, argv, QStringLiteral("/tmp/kanban_look"));
    look.setSettleMs(1000);
    if (!look.start())
        return 1;
    NetworkWatch network;
    // A telephone operator: the task board is among the quick access items.
    look.signIn(QStringLiteral("patricia.silva@varena.com.br"), QStringLiteral("colab123"));

    MyApp window;
    if (!Look::openDashboard(&window, {1280, 800}))
        return 1;

    QAbstractButton *shortcut = nullptr;
    expect(QTest::qWaitFor([&] {
        for (auto *item : window.findChildren<QAbstractButton *>(QStringLiteral("quickAccessItem")))
            if (item->accessibleName() == u"Quadro Kanban" && item->isVisible())
                shortcut = item;
        return shortcut != nullptr;
    }, 20000), "quick access item shown");
    if (!shortcut)
        return 1;
    look.shootWindow(&window, QStringLiteral("01_home"), network);
    shortcut->click();
    auto *board = waitFor<KanbanScreen>(&window);
    if (!board)
        return 1;
    expect(QTest::qWaitFor([&] { return board->controller()->state() == KanbanController::State::Loaded; }, 20000),
           "board loaded");
    look.shootWindow(&window, QStringLiteral("02_board"), network);

    // A card of "A Fazer" held over "Em Andamento".
    const QList<KanbanTask> todo = board->controller()->column(KanbanStatus::todo);
    if (!todo.isEmpty()) {
        const KanbanTask card = todo.first();
        KanbanBoard::CardList *from = board->column(KanbanStatus::todo)->list();
        from->cardDelegate()->setDraggedTask(card.id);
        from->viewport()->update();
        QMimeData mime;
        mime.setData(KanbanController::dragMimeType, KanbanController::encodeDrag(card));
        KanbanBoard::Column *over = board->column(KanbanStatus::inProgress);
        QDragEnterEvent enter(over->rect().center(), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(over, &enter);
        look.shootWindow(&window, QStringLiteral("03_drag_over"), network);
        const QString carried = look.folder() + QStringLiteral("/03_drag_picture.png");
        KanbanBoard::CardDelegate::dragImage(card, 1.0).save(carried);
        std::printf("%s\n", qPrintable(carried));
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(over, &leave);
        from->cardDelegate()->setDraggedTask(QString());
        from->viewport()->update();
    }

    // The assignment dialog, from the chip of the first card shown.
    for (KanbanStatus status : KanbanController::columns) {
        KanbanBoard::CardList *list = board->column(status)->list();
        if (list->cards()->tasks().isEmpty())
            continue;
        const KanbanTask task = list->cards()->tasks().first();
        const QRect chip = KanbanBoard::CardDelegate::assigneeRect(list->cardRectOf(task.id), task);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, chip.center());
        look.shootWindow(&window, QStringLiteral("04_assign"), network);
        closeDialogs();
        break;
    }

    board->archiveScreenButton()->click();
    if (auto *archive = waitFor<ArchivedTasksScreen>(&window)) {
        expect(QTest::qWaitFor([&] {
            return archive->controller()->state() == ArchivedTasksController::State::Loaded;
        }, 20000), "archive loaded");
        look.shootWindow(&window, QStringLiteral("05_archive"), network);
        window.navigator()->pop();
        look.shootWindow(&window, QStringLiteral("06_board_again"), network);
    }

    look.stop();
    return 0;
}
