// The task board by the keyboard: each column's cards are one Tab stop
// whose arrows reach every card and its pencil, bin and chip, pressed by
// Enter and space as by a click; a card goes to another column by its menu
// or Ctrl+Left/Right with the very request a drop sends, the keyboard
// staying on it; a card that lands at the end of a long column, dropped or
// moved, is brought into view; the archive's "DESARQUIVAR" by the keys.

#include "app/app_setup.h"
#include "support/keyboard.h"
#include "support/pictures.h"
#include "support/signed_in.h"

#include "controllers/tasks/kanban_controller.h"
#include "widgets/behaviour/painted_parts.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/text_field.h"
#include "widgets/tasks/archived_tasks_screen.h"
#include "widgets/tasks/kanban_column.h"
#include "widgets/tasks/kanban_dialogs.h"
#include "widgets/tasks/kanban_screen.h"
#include "widgets/theme/theme.h"

#include <QAbstractButton>
#include <QDropEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

const QString kTasks = QStringLiteral("/api/kanban/tasks");
using KanbanBoard::CardPart;

Json taskJson(int id, const std::string &title, const std::string &status, int order)
{
    return Json{{"id", id},          {"title", title},           {"description", "Sobre " + title},
                {"status", status},  {"task_order", order},      {"assigned_user_id", nullptr},
                {"assigned_user_name", nullptr}};
}

struct Board : SignedInWindow {
    KanbanScreen *screen = nullptr;
    Json tasks = Json::array({taskJson(1, "Repor formulários", "todo", 1), taskJson(2, "Ligar para pacientes", "todo", 2),
                              taskJson(3, "Trocar toner", "done", 2)});

    bool open(QSize size = QSize(1000, 900))
    {
        backend.on("GET", kTasks, [this](const RecordedRequest &) { return FakeReply::json(200, QByteArray::fromStdString(tasks.dump())); });
        backend.on("GET", QStringLiteral("/api/users"), FakeReply::json(200, R"({"users":[{"id":8,"nome":"Bruno"}],"total_count":1})"));
        for (int id : {1, 2, 3})
            backend.on("PUT", kTasks + u"/%1/status"_qs.arg(id), FakeReply::json(200, "{}"));
        if (!start(SignedIn::profile(), size))
            return false;
        screen = build<KanbanScreen>(Routes::kanban);
        app->navigator()->push(screen);
        return QTest::qWaitFor([this] { return screen->controller()->state() == KanbanController::State::Loaded && network.idle(); },
                               TestWait::boundMs)
            && Keyboard::becomesActive(app.get());
    }
    KanbanBoard::CardList *list(KanbanStatus status) const { return screen->column(status)->list(); }
    bool keyedAt(KanbanStatus status, int row, CardPart part) const
    {
        return PaintedParts::of(list(status))->current() == PaintedParts::Place{row, int(part)};
    }
    int rowOf(KanbanStatus status, const QString &id) const
    {
        const QList<KanbanTask> &cards = list(status)->cards()->tasks();
        for (int row = 0; row < cards.size(); ++row)
            if (cards.at(row).id == id)
                return row;
        return -1;
    }
    // The status requests sent, as "path body".
    QStringList moves() const
    {
        QStringList sent;
        for (const RecordedRequest &request : backend.requests())
            if (request.method == "PUT")
                sent << request.path + u' ' + QString::fromUtf8(request.body);
        return sent;
    }
    AppAlertDialog *question() const
    {
        for (AppAlertDialog *d : app->findChildren<AppAlertDialog *>())
            if (d->isVisible())
                return d;
        return nullptr;
    }
    QMenu *menu() const
    {
        for (QMenu *m : app->findChildren<QMenu *>(u"moveTaskMenu"_qs))
            if (m->isVisible())
                return m;
        return nullptr;
    }
};

// Drops `task` on `target` as the mouse does.
bool drop(QWidget *target, const KanbanTask &task)
{
    QMimeData mime;
    mime.setData(KanbanController::dragMimeType, KanbanController::encodeDrag(task));
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent release(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
    return enter.isAccepted() && release.isAccepted();
}

int ringPixels(const QImage &image) { return TestPictures::pixelsOf(image, Theme::brandRed); }

} // namespace

class KanbanKeysTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppSetup::applyLooksAndBehaviour(*qApp); }

    // Tab reaches the first column's cards, the card ringed; the arrows go
    // to its pencil, bin and chip, which Enter and space press as a click
    // does; Tab goes on to the next column that holds a card.
    void everyPartOfACardByTheKeyboard()
    {
        Board b;
        QVERIFY(b.open());
        KanbanBoard::CardList *todo = b.list(KanbanStatus::todo);
        QTRY_VERIFY(todo->cardRectOf(u"1"_qs).isValid());
        const QRect card = todo->cardRectOf(u"1"_qs);
        QCOMPARE(ringPixels(todo->viewport()->grab(card).toImage()), 0);
        b.screen->archiveScreenButton()->setFocus(Qt::MouseFocusReason);
        Keyboard::press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), todo);
        QVERIFY(b.keyedAt(KanbanStatus::todo, 0, CardPart::Body));
        QVERIFY(ringPixels(todo->viewport()->grab(card).toImage()) > card.width());

        Keyboard::press(Qt::Key_Right);
        QVERIFY(b.keyedAt(KanbanStatus::todo, 0, CardPart::Edit));
        Keyboard::press(Qt::Key_Return);
        KanbanTaskDialog *form = nullptr;
        QTRY_VERIFY((form = b.dialog<KanbanTaskDialog>(u"kanbanTaskDialog"_qs)));
        QCOMPARE(form->titleField()->text(), u"Repor formulários"_qs);
        form->reject();
        QTRY_COMPARE(QApplication::focusWidget(), todo);

        Keyboard::press(Qt::Key_Right);
        Keyboard::press(Qt::Key_Space);
        QTRY_VERIFY(b.question());
        QCOMPARE(b.question()->title(), u"Confirmar Exclusão"_qs);
        b.question()->reject();
        QTRY_COMPARE(QApplication::focusWidget(), todo);

        Keyboard::press(Qt::Key_Right);
        QVERIFY(b.keyedAt(KanbanStatus::todo, 0, CardPart::Assignee));
        Keyboard::press(Qt::Key_Down);
        QVERIFY(b.keyedAt(KanbanStatus::todo, 1, CardPart::Assignee));
        Keyboard::press(Qt::Key_Enter, Qt::KeypadModifier);
        QTRY_VERIFY(b.dialog<AssignTaskDialog>(u"assignTaskDialog"_qs));
        b.dialog<AssignTaskDialog>(u"assignTaskDialog"_qs)->reject();
        QTRY_COMPARE(QApplication::focusWidget(), todo);

        // On past the empty column, which has nothing to press.
        Keyboard::press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), b.screen->column(KanbanStatus::done)->archiveButton());
        Keyboard::press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), b.list(KanbanStatus::done));
    }

    // "Atribuir Tarefa" by the keyboard: the list opens with the keyboard on
    // its first row, marked; the arrows move the mark, and Enter and space
    // assign and unassign as a click on the row does.
    void aTaskIsAssignedAndUnassignedByTheKeyboard()
    {
        Board b;
        QVERIFY(b.open());
        b.backend.on("PUT", kTasks + u"/1/assign"_qs, FakeReply::json(200, "{}"));
        KanbanBoard::CardList *todo = b.list(KanbanStatus::todo);
        QTRY_VERIFY(todo->cardRectOf(u"1"_qs).isValid());
        const auto openAssignment = [&]() -> QListWidget * {
            // The board redrawn after the last choice, and the window active
            // again (the offscreen platform may leave a closed dialog's).
            if (!QTest::qWaitFor([&] { return b.network.idle(); }, TestWait::boundMs))
                return nullptr;
            b.app->activateWindow();
            if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == b.app.get(); }, TestWait::boundMs))
                return nullptr;
            todo->setFocus(Qt::TabFocusReason);
            PaintedParts::of(todo)->setCurrent(0, int(CardPart::Assignee));
            Keyboard::press(Qt::Key_Return);
            AssignTaskDialog *assign = nullptr;
            if (!QTest::qWaitFor([&] { return (assign = b.dialog<AssignTaskDialog>(u"assignTaskDialog"_qs)); },
                                 TestWait::boundMs)
                || !QTest::qWaitFor([&] { return QApplication::focusWidget() == assign->list(); }, TestWait::boundMs))
                return nullptr;
            return assign->list();
        };
        const auto assigned = [&b] {
            QStringList sent;
            for (const RecordedRequest &request : b.backend.requests())
                if (request.path.endsWith(u"/assign"))
                    sent << QString::fromUtf8(request.body);
            return sent;
        };

        QListWidget *people = openAssignment();
        QVERIFY(people);
        QCOMPARE(people->currentRow(), 0);
        QVERIFY(ringPixels(people->viewport()->grab(people->visualItemRect(people->item(0))).toImage()) > 0);
        Keyboard::press(Qt::Key_Down);
        QCOMPARE(people->currentRow(), 1);
        QCOMPARE(ringPixels(people->viewport()->grab(people->visualItemRect(people->item(0))).toImage()), 0);
        QVERIFY(ringPixels(people->viewport()->grab(people->visualItemRect(people->item(1))).toImage()) > 0);
        Keyboard::press(Qt::Key_Return);
        QTRY_COMPARE(assigned(), QStringList{uR"({"user_id":8})"_qs});
        QTRY_VERIFY(!b.dialog<AssignTaskDialog>(u"assignTaskDialog"_qs));

        QVERIFY((people = openAssignment()));
        Keyboard::press(Qt::Key_Space);
        QTRY_COMPARE(assigned().size(), 2);
        QCOMPARE(assigned().last(), uR"({"user_id":null})"_qs);
        QTRY_VERIFY(!b.dialog<AssignTaskDialog>(u"assignTaskDialog"_qs));
    }

    // Ctrl+Right, Ctrl+Left and the card's menu send what a drop sends,
    // and the keyboard stays on the moved card in its new column.
    void aCardMovesByTheKeyboardAsByADrop()
    {
        Board b;
        QVERIFY(b.open());
        QVERIFY(drop(b.screen->column(KanbanStatus::inProgress), *b.screen->controller()->task(u"2"_qs)));
        QTRY_COMPARE(b.moves().size(), 1);

        KanbanBoard::CardList *todo = b.list(KanbanStatus::todo);
        QTRY_VERIFY(todo->cardRectOf(u"1"_qs).isValid());
        todo->setFocus(Qt::TabFocusReason);
        QVERIFY(b.keyedAt(KanbanStatus::todo, 0, CardPart::Body));
        Keyboard::press(Qt::Key_Right, Qt::ControlModifier);
        QTRY_COMPARE(b.moves().size(), 2);
        QCOMPARE(b.moves().at(1), QString(b.moves().at(0)).replace(u"/2/"_qs, u"/1/"_qs));
        KanbanBoard::CardList *doing = b.list(KanbanStatus::inProgress);
        QCOMPARE(QApplication::focusWidget(), doing);
        QVERIFY(b.keyedAt(KanbanStatus::inProgress, b.rowOf(KanbanStatus::inProgress, u"1"_qs), CardPart::Body));
        QVERIFY(PaintedParts::isMarked(doing, b.rowOf(KanbanStatus::inProgress, u"1"_qs), int(CardPart::Body)));

        // Enter on the card opens its menu: the two other columns.
        Keyboard::press(Qt::Key_Return);
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = b.menu()));
        QStringList entries;
        for (QAction *action : menu->actions())
            entries << action->text();
        QCOMPARE(entries, (QStringList{u"Mover para A Fazer"_qs, u"Mover para Concluído"_qs}));
        Keyboard::press(Qt::Key_Down);
        Keyboard::press(Qt::Key_Return);
        QTRY_COMPARE(b.moves().size(), 3);
        QCOMPARE(b.moves().at(2), u"/api/kanban/tasks/1/status {\"status\":\"done\"}"_qs);
        QTRY_COMPARE(QApplication::focusWidget(), b.list(KanbanStatus::done));
        QVERIFY(b.keyedAt(KanbanStatus::done, b.rowOf(KanbanStatus::done, u"1"_qs), CardPart::Body));

        // Back by Ctrl+Left; the first column goes no further left.
        Keyboard::press(Qt::Key_Left, Qt::ControlModifier);
        Keyboard::press(Qt::Key_Left, Qt::ControlModifier);
        QTRY_COMPARE(b.moves().size(), 5);
        QCOMPARE(b.moves().at(4), u"/api/kanban/tasks/1/status {\"status\":\"todo\"}"_qs);
        QCOMPARE(QApplication::focusWidget(), todo);
        Keyboard::press(Qt::Key_Left, Qt::ControlModifier);
        QTest::qWait(50);
        QCOMPARE(b.moves().size(), 5);
    }

    // The archive's "DESARQUIVAR" by the keyboard, row by row.
    void unarchivingByTheKeyboard()
    {
        Board b;
        QVERIFY(b.open());
        b.backend.on("GET", kTasks + u"/archived"_qs,
                     FakeReply::json(200, QByteArray::fromStdString(
                                              Json::array({taskJson(8, "Inventário", "archived", 1),
                                                           taskJson(9, "Crachás", "archived", 2)})
                                                  .dump())));
        b.backend.on("POST", kTasks + u"/9/unarchive"_qs, FakeReply::json(200, "{}"));
        b.screen->archiveScreenButton()->click();
        auto *archive = qobject_cast<ArchivedTasksScreen *>(b.app->navigator()->top());
        QVERIFY(archive);
        QTRY_VERIFY(archive->unarchiveButtonRect(1).isValid() && archive->list()->isVisible());
        archive->findChild<QAbstractButton *>(u"back"_qs)->setFocus(Qt::MouseFocusReason);
        Keyboard::press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), archive->list());
        Keyboard::press(Qt::Key_Down);
        Keyboard::press(Qt::Key_Return);
        QTRY_COMPARE(b.requestsTo("POST", kTasks + u"/9/unarchive"_qs), 1);
        QCOMPARE(b.requestsTo("POST", kTasks + u"/8/unarchive"_qs), 0);
    }

    // A column long enough to scroll: the card that lands at its end,
    // dropped or moved by the keyboard, is scrolled into view, also beyond
    // the first cards the list lays out at once.
    void aCardLandingAtTheEndOfALongColumnComesIntoView_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("dropped") << false;
        QTest::newRow("keyboard") << true;
    }
    void aCardLandingAtTheEndOfALongColumnComesIntoView()
    {
        QFETCH(bool, byKeyboard);
        Board b;
        for (int i = 0; i < 70; ++i)
            b.tasks.push_back(taskJson(100 + i, "Conferir agenda " + std::to_string(i), "done", 10 + i));
        QVERIFY(b.open(QSize(1000, 600)));
        KanbanBoard::CardList *done = b.list(KanbanStatus::done);
        QTRY_VERIFY(done->verticalScrollBar()->maximum() > 0);
        QCOMPARE(done->verticalScrollBar()->value(), 0);
        if (byKeyboard) {
            KanbanBoard::CardList *todo = b.list(KanbanStatus::todo);
            QTRY_VERIFY(todo->cardRectOf(u"1"_qs).isValid());
            todo->setFocus(Qt::TabFocusReason);
            Keyboard::press(Qt::Key_Right, Qt::ControlModifier);
            Keyboard::press(Qt::Key_Right, Qt::ControlModifier);
        } else {
            QVERIFY(drop(b.screen->column(KanbanStatus::done), *b.screen->controller()->task(u"1"_qs)));
        }
        QCOMPARE(b.rowOf(KanbanStatus::done, u"1"_qs), 71);
        QTRY_VERIFY(done->viewport()->rect().contains(done->cardRectOf(u"1"_qs)));
    }
};

QTEST_MAIN(KanbanKeysTest)
#include "test_kanban_keys.moc"
