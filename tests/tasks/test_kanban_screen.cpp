// The task board as a person sees it: a card dropped on another column, a
// card dropped back on its own, the buttons of a card, the archive button of
// "Concluído", the task form, and the board loaded again after the archive.

#include "support/signed_in.h"
#include "support/text_recorder.h"

#include "controllers/tasks/kanban_controller.h"
#include "widgets/tasks/archived_tasks_screen.h"
#include "widgets/tasks/kanban_screen.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/section_state.h"
#include "widgets/common/text_field.h"
#include "widgets/tasks/kanban_column.h"
#include "widgets/tasks/kanban_dialogs.h"
#include "widgets/theme/theme.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Drives the task board in a window whose backend is faked, and checks both what the columns hold
// and which requests went out. Most tests make a Board, which registers its replies, starts the
// window, pushes the screen and waits for the load; the test then registers replies for its own
// writes and acts by mouse clicks, button clicks or drag events. The `tasks` JSON plays the
// server's state and is read anew on each load, so changing it changes the next reload. The tests
// of card drawing need no window and call CardDelegate directly.
const QString kTasks = QStringLiteral("/api/kanban/tasks");

// Without an assignee both assignee keys are still present, as null, and `name` is ignored. The
// description is always "Sobre " plus the title, which the form test counts on.
Json taskJson(int id, const std::string &title, const std::string &status, int order,
              std::optional<int> assignee = std::nullopt, const std::string &name = std::string())
{
    Json json{{"id", id}, {"title", title}, {"description", "Sobre " + title}, {"status", status}, {"task_order", order}};
    json["assigned_user_id"] = assignee ? Json(*assignee) : Json(nullptr);
    json["assigned_user_name"] = assignee ? Json(name) : Json(nullptr);
    return json;
}

QByteArray body(const Json &json) { return QByteArray::fromStdString(json.dump()); }

struct Board : SignedInWindow {
    KanbanScreen *screen = nullptr;
    // One card in each column. Card 1 is assigned to user 8, the same Bruno that the user list in
    // open() returns, and the archive test adds a card of order 3 to follow the order 2 of "Trocar
    // toner".
    Json tasks = Json::array({taskJson(1, "Repor formulários", "todo", 1, 8, "Bruno"),
                              taskJson(2, "Ligar para pacientes", "inProgress", 1),
                              taskJson(3, "Trocar toner", "done", 2)});

    // The replies are registered before start(). If start() fails, `screen` stays null, so a test
    // must check the result before going on.
    bool open()
    {
        // The handler reads `tasks` at each request, not once here, so a test may edit it before
        // or after opening. It holds `this`, so the Board must stay where it is while requests can
        // still come.
        backend.on("GET", kTasks, [this](const RecordedRequest &) { return FakeReply::json(200, body(tasks)); });
        backend.on("GET", QStringLiteral("/api/users"),
                   FakeReply::json(200, R"({"users":[{"id":8,"nome":"Bruno"},{"id":9,"nome":"carla"}],"total_count":2})"));
        if (!start())
            return false;
        screen = build<KanbanScreen>(Routes::kanban);
        app->navigator()->push(screen);
        // Loaded speaks for the tasks only; waiting for an idle network as well lets the user list
        // finish, so that later checks of the last request or of request counts are not disturbed
        // by the opening.
        return QTest::qWaitFor([this] {
            return screen->controller()->state() == KanbanController::State::Loaded && network.idle();
        }, TestWait::boundMs);
    }
    KanbanBoard::Column *column(KanbanStatus status) const { return screen->column(status); }
    // Reads the titles from the list's model in row order, not from the painted cards, so
    // comparisons also check the order of the cards.
    QStringList shown(KanbanStatus status) const
    {
        QStringList titles;
        for (const KanbanTask &t : column(status)->list()->cards()->tasks())
            titles.append(t.title);
        return titles;
    }
    // Clicks the part of a card, once the card is laid out.
    bool click(KanbanStatus status, const QString &id, QRect (*part)(const QRect &))
    {
        KanbanBoard::CardList *list = column(status)->list();
        // The card's rectangle is not valid until the list has laid it out. Giving up with false
        // makes the caller's QVERIFY fail, instead of clicking at a meaningless point.
        if (!QTest::qWaitFor([&] { return list->cardRectOf(id).isValid(); }, TestWait::boundMs))
            return false;
        // `part` gets the whole card's rectangle and returns the one to hit, in the viewport's
        // coordinates. It is a plain function pointer, so a lambda passed here cannot capture
        // anything.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, part(list->cardRectOf(id)).center());
        return true;
    }
    // Waits for a visible question and returns null when none comes in time. Hidden dialogs are
    // passed over because a closed one may still be a child of the window; with several visible,
    // the last one found is returned.
    AppAlertDialog *openQuestion() const
    {
        AppAlertDialog *found = nullptr;
        (void)QTest::qWaitFor([&] {
            for (AppAlertDialog *d : app->findChildren<AppAlertDialog *>()) {
                if (d->isVisible())
                    found = d;
            }
            return found != nullptr;
        }, TestWait::boundMs);
        return found;
    }
};

// Sends a drag of `task` over `target` and, when `drop`, lets it go there.
bool dragOnto(QWidget *target, const KanbanTask &task, bool drop)
{
    // The data and both events live on the stack, which works because sendEvent delivers at once
    // and returns after the widget has handled them. No real drag is started.
    QMimeData mime;
    mime.setData(KanbanController::dragMimeType, KanbanController::encodeDrag(task));
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // A target that refuses the enter gets no drop, as in a real drag.
    if (!enter.isAccepted())
        return false;
    if (drop) {
        QDropEvent release(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
        return release.isAccepted();
    }
    // Without `drop`, true means only that the hover was accepted. The target is left as if the
    // drag were still over it, and the caller must send the leave event itself.
    return true;
}

} // namespace

// Each test on the board makes its own Board, so no cards, replies or recorded requests pass from
// one test to the next.
class KanbanScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:

    void aCardDroppedOnAnotherColumnMovesThere()
    {
        Board b;
        QVERIFY(b.open());
        b.backend.on("PUT", kTasks + u"/1/status"_qs, FakeReply::json(200, "{}"));
        QCOMPARE(b.shown(KanbanStatus::todo), QStringList{u"Repor formulários"_qs});
        const KanbanTask card = *b.screen->controller()->task(QStringLiteral("1"));

        // Its own column refuses it: no red border, nothing sent.
        QVERIFY(!dragOnto(b.column(KanbanStatus::todo), card, false));
        QVERIFY(!b.column(KanbanStatus::todo)->isDropHighlighted());

        KanbanBoard::Column *done = b.column(KanbanStatus::done);
        QVERIFY(dragOnto(done, card, false));
        QVERIFY(done->isDropHighlighted());
        // The hover above ended without a drop, so the leave is sent by hand; it must clear the
        // border just as a drop does.
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(done, &leave);
        QVERIFY(!done->isDropHighlighted());

        QVERIFY(dragOnto(done, card, true));
        QVERIFY(!done->isDropHighlighted());
        // Checked without waiting: the card changes columns during the drop itself, before the
        // backend has answered. It lands after the card already there.
        QVERIFY(b.shown(KanbanStatus::todo).isEmpty());
        QCOMPARE(b.shown(KanbanStatus::done), (QStringList{u"Trocar toner"_qs, u"Repor formulários"_qs}));
        // The request may go out a little later than the drop, hence the wait. Only then is the
        // last request sure to be this PUT.
        QTRY_COMPARE(b.requestsTo("PUT", kTasks + u"/1/status"_qs), 1);
        QCOMPARE(b.backend.lastRequest().body, QByteArray(R"({"status":"done"})"));
        // Once the network is idle the answer has been handled, so an empty snack text shows that
        // a successful move is silent.
        QTRY_VERIFY(b.network.idle());
        QCOMPARE(b.snackText(), QString());
    }

    void theArchiveButtonFollowsTheDoneColumn()
    {
        Board b;
        QVERIFY(b.open());
        b.backend.on("POST", kTasks + u"/archive-completed"_qs, FakeReply::json(200, "{}"));
        QToolButton *archive = b.column(KanbanStatus::done)->archiveButton();
        QVERIFY(archive);
        QVERIFY(archive->isVisible());
        QCOMPARE(archive->toolTip(), u"Arquivar tarefas concluídas"_qs);
        // The other columns have no such button at all, so callers get null there, not a hidden
        // button.
        QVERIFY(!b.column(KanbanStatus::todo)->archiveButton());

        archive->click();
        AppAlertDialog *question = b.openQuestion();
        QVERIFY(question);
        QCOMPARE(question->title(), u"Arquivar Tarefas Concluídas"_qs);
        QCOMPARE(question->findChild<QPushButton *>(u"confirm"_qs)->text(), u"ARQUIVAR"_qs);
        question->findChild<QPushButton *>(u"confirm"_qs)->click();
        // The button goes away with the last finished card, so once it is hidden the column can be
        // checked without another wait.
        QTRY_VERIFY(!archive->isVisible());
        QVERIFY(b.shown(KanbanStatus::done).isEmpty());
        QTRY_COMPARE(b.snackText(), u"Tarefas concluídas foram arquivadas."_qs);
    }

    void theButtonsOfACard()
    {
        Board b;
        QVERIFY(b.open());
        b.backend.on("DELETE", kTasks + u"/2"_qs, FakeReply::json(200, "{}"));
        b.backend.on("PUT", kTasks + u"/1/assign"_qs, FakeReply::json(200, "{}"));

        // The chip: "Desatribuir" first, then the users with their letters.
        QVERIFY(b.click(KanbanStatus::todo, QStringLiteral("1"), [](const QRect &card) {
            // The chip's rectangle is worked out from the task as well as the card, and this
            // lambda can't capture the Board, so the task is built again here. It must match card
            // 1 in Board::tasks, assignee included, or the click may miss the chip.
            const KanbanTask t = KanbanTask::fromJson(taskJson(1, "Repor formulários", "todo", 1, 8, "Bruno"));
            return KanbanBoard::CardDelegate::assigneeRect(card, t);
        }));
        AssignTaskDialog *assign = nullptr;
        // The assignment runs again at each poll, so `assign` holds the dialog once the wait
        // succeeds.
        QTRY_VERIFY((assign = b.dialog<AssignTaskDialog>(u"assignTaskDialog"_qs)));
        QCOMPARE(assign->title(), u"Atribuir Tarefa"_qs);
        QListWidget *people = assign->list();
        // The "Desatribuir" row and the two users: 1 + 2 = 3.
        QCOMPARE(people->count(), 3);
        QCOMPARE(people->item(0)->text(), u"Desatribuir"_qs);
        QCOMPARE(people->item(2)->text(), u"carla"_qs);
        QTest::mouseClick(people->viewport(), Qt::LeftButton, {}, people->visualItemRect(people->item(0)).center());
        QTRY_COMPARE(b.snackText(), u"Tarefa desatribuída."_qs);
        // Unassigning is sent as an explicit null, not as a missing key.
        QCOMPARE(b.backend.lastRequest().body, QByteArray(R"({"user_id":null})"));
        QVERIFY(!b.dialog<AssignTaskDialog>(u"assignTaskDialog"_qs));

        // The bin asks first.
        QVERIFY(b.click(KanbanStatus::inProgress, QStringLiteral("2"), &KanbanBoard::CardDelegate::deleteRect));
        AppAlertDialog *question = b.openQuestion();
        QVERIFY(question);
        QCOMPARE(question->title(), u"Confirmar Exclusão"_qs);
        QVERIFY(question->findChildren<QLabel *>().size() >= 2);
        // The question's text may be in any of the dialog's labels, so all are searched and one
        // match is enough.
        bool asked = false;
        for (QLabel *label : question->findChildren<QLabel *>())
            asked |= label->text() == u"Tem certeza de que deseja excluir a tarefa \"Ligar para pacientes\"?"_qs;
        QVERIFY(asked);
        question->findChild<QPushButton *>(u"cancel"_qs)->click();
        // Waiting for the cancelled question to hide also matters for the next step:
        // openQuestion() takes any visible one and could otherwise return this old dialog.
        QTRY_VERIFY(!question->isVisible());
        QCOMPARE(b.requestsTo("DELETE", kTasks + u"/2"_qs), 0);
        QVERIFY(b.click(KanbanStatus::inProgress, QStringLiteral("2"), &KanbanBoard::CardDelegate::deleteRect));
        question = b.openQuestion();
        QCOMPARE(question->findChild<QPushButton *>(u"confirm"_qs)->text(), u"EXCLUIR"_qs);
        question->findChild<QPushButton *>(u"confirm"_qs)->click();
        QTRY_VERIFY(b.shown(KanbanStatus::inProgress).isEmpty());
        QTRY_COMPARE(b.snackText(), u"Tarefa excluída com sucesso!"_qs);

        // The pencil opens the filled form.
        QVERIFY(b.click(KanbanStatus::done, QStringLiteral("3"), &KanbanBoard::CardDelegate::editRect));
        KanbanTaskDialog *form = nullptr;
        QTRY_VERIFY((form = b.dialog<KanbanTaskDialog>(u"kanbanTaskDialog"_qs)));
        QCOMPARE(form->title(), u"Editar Tarefa"_qs);
        QCOMPARE(form->titleField()->text(), u"Trocar toner"_qs);
        QCOMPARE(form->descriptionField()->toPlainText(), u"Sobre Trocar toner"_qs);
    }

    // A long title wraps inside its card, also a word longer than a line:
    // the card grows by the lines instead of cutting them.
    void longTitlesWrap()
    {
        const auto card = [](const std::string &title) {
            KanbanTask task = KanbanTask::fromJson(taskJson(9, title, "todo", 1));
            // With the description emptied, the heights differ only by the lines of the title.
            task.description.clear();
            return KanbanBoard::CardDelegate::cardHeight(task, 250);
        };
        // One line in the title's font is the least a wrapped title must add. The second title
        // below has underscores and no spaces, so it can grow the card only by breaking inside the
        // word.
        const int line = QFontMetrics(Theme::font(15, QFont::Bold)).height();
        const int oneLine = card("Curto");
        QVERIFY(card("Reorganizar os prontuários dos pacientes atendidos no mês passado") >= oneLine + line);
        QVERIFY(card("Reorganizar_os_prontuários_dos_pacientes_atendidos_no_mês") >= oneLine + line);
    }

    // The picture carried while dragging is the card alone: as wide as the
    // card, with no margin around it (a shadow there shows as a pale frame
    // where the screen has no compositor), and no handle (the title begins
    // where the handle stands in a column).
    void theCarriedPictureIsTheCardAlone()
    {
        using KanbanBoard::CardDelegate;
        KanbanTask task = KanbanTask::fromJson(taskJson(9, "Confirmar agendamento de exames", "todo", 1));
        task.description = u"Ligar para os pacientes da semana."_qs;
        // At a scale of 1.0 the picture's pixels equal the card's units, so its size can be
        // compared with the width and height directly.
        const QImage picture = CardDelegate::dragImage(task, 1.0).toImage();
        const int width = CardDelegate::dragImageWidth;
        const int height = CardDelegate::cardHeight(task, width, CardDelegate::Place::Carried);
        QCOMPARE(picture.size(), QSize(width, height));
        // The middle of each of the four edges must already be the white of the card; a margin or
        // shadow around it would show there first.
        for (const QPoint at : {QPoint(0, height / 2), QPoint(width - 1, height / 2), QPoint(width / 2, 0),
                                QPoint(width / 2, height - 1)})
            QCOMPARE(picture.pixelColor(at), QColor(Qt::white));

        // Paints onto a device that records texts and their positions, and takes the left edge of
        // the first text drawn, which has to be the title for the comparison to hold.
        const auto titleLeft = [&](CardDelegate::Place place) {
            TextRecorder device;
            QPainter painter(&device);
            CardDelegate::paintCard(&painter, QRect(0, 0, width, CardDelegate::cardHeight(task, width, place)), task, place);
            painter.end();
            return device.pieces().constFirst().at.x();
        };
        // Both places are measured against the same handle. Only its right edge is used: a carried
        // title starts left of it, a title in a column starts right of it.
        QVERIFY(titleLeft(CardDelegate::Place::Carried) < CardDelegate::handleRect(QRect(0, 0, width, height)).right());
        QVERIFY(titleLeft(CardDelegate::Place::InColumn) > CardDelegate::handleRect(QRect(0, 0, width, height)).right());
    }

    // A card draws its texts as typed: a line break in the description
    // starts a new line (the card as tall as both), and the title wraps
    // between words at every card width, also beside the pencil and the bin
    // of a narrow card (an 800 px window): a word breaks only where it is
    // longer than a whole line.
    void cardTextsKeepLineBreaksAndWholeWords_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wholeWords");
        // Three widths by three titles make nine rows; the width in each row's name tells which
        // one failed.
        for (int width : {200, 250, 400}) {
            const QByteArray at = QByteArray::number(width);
            QTest::newRow("second word long, " + at) << u"Confirmar agendamento de exames"_qs << width << true;
            QTest::newRow("first word long, " + at) << u"Agendamento de retorno dos pacientes"_qs << width << true;
            QTest::newRow("one word longer than a line, " + at)
                << u"Reorganizar_os_prontuários_dos_pacientes_atendidos"_qs << width << false;
        }
    }
    void cardTextsKeepLineBreaksAndWholeWords()
    {
        QFETCH(QString, title);
        QFETCH(int, width);
        QFETCH(bool, wholeWords);
        const auto drawn = [width](const KanbanTask &task) {
            TextRecorder device;
            QPainter painter(&device);
            KanbanBoard::CardDelegate::paintCard(&painter, QRect(0, 0, width, KanbanBoard::CardDelegate::cardHeight(task, width)), task);
            painter.end();
            QStringList lines = device.lines();
            // The task has no assignee, so the chip draws this word. A title line made of this
            // word alone would be removed too, so the titles in the table must avoid that.
            lines.removeAll(u"Atribuir"_qs);   // the chip
            return lines;
        };
        KanbanTask task = KanbanTask::fromJson(taskJson(9, title.toStdString(), "todo", 1));
        task.description = u"Linha 1\nLinha 2"_qs;
        QStringList lines = drawn(task);
        // With the chip gone, the description's two lines come last and everything before them is
        // the title.
        QCOMPARE(lines.mid(lines.size() - 2), (QStringList{u"Linha 1"_qs, u"Linha 2"_qs}));
        const QStringList titleLines = lines.mid(0, lines.size() - 2);
        // Joining the lines with spaces and splitting again gives back the title's words only if
        // none was cut: "agenda" and "mento" on two lines would count as two words. The overlong
        // word is joined without spaces instead, so no letter may be lost and there must be at
        // least two lines.
        if (wholeWords)
            QCOMPARE(titleLines.join(QLatin1Char(' ')).split(QLatin1Char(' ')), title.split(QLatin1Char(' ')));
        else
            QVERIFY(titleLines.size() > 1 && titleLines.join(QString()) == title);

        // Measured before the description is shortened; the difference must then be at least one
        // line of the description's font.
        const int twoLines = KanbanBoard::CardDelegate::cardHeight(task, width);
        task.description = u"Linha 1"_qs;
        QCOMPARE(drawn(task).constLast(), u"Linha 1"_qs);
        QVERIFY(twoLines - KanbanBoard::CardDelegate::cardHeight(task, width)
                >= QFontMetrics(Theme::font(14, QFont::Normal)).height());
    }

    // "SALVAR" closes the form at once; the card shows when the backend made it.
    void theFormClosesFirst()
    {
        Board b;
        // Emptied before open(), so the first load already brings an empty board, and with no
        // finished card the archive button is hidden.
        b.tasks = Json::array();
        QVERIFY(b.open());
        QVERIFY(b.column(KanbanStatus::done)->archiveButton()->isHidden());
        b.backend.on("POST", kTasks, FakeReply::json(201, body(taskJson(12, "   ", "todo", 1))));
        // The answer is kept back until release(), which lets the test look at the board between
        // the form closing and the card being made.
        b.backend.hold("POST", kTasks);
        b.screen->addButton()->click();
        KanbanTaskDialog *form = nullptr;
        QTRY_VERIFY((form = b.dialog<KanbanTaskDialog>(u"kanbanTaskDialog"_qs)));
        QCOMPARE(form->title(), u"Nova Tarefa"_qs);
        // An empty title is stopped in the form: the error shows, the form stays open and nothing
        // is sent.
        form->saveButton()->click();
        QCOMPARE(form->titleField()->errorText(), u"O título é obrigatório."_qs);
        QVERIFY(form->isVisible());
        QCOMPARE(b.requestsTo("POST", kTasks), 0);

        // Three spaces are not an empty title: the form accepts them and sends them untrimmed.
        form->titleField()->setText(QStringLiteral("   "));
        form->saveButton()->click();
        QTRY_VERIFY(!b.dialog<KanbanTaskDialog>(u"kanbanTaskDialog"_qs));
        QTRY_COMPARE(b.backend.heldCount(), 1);
        QCOMPARE(b.backend.lastRequest().body, QByteArray(R"({"title":"   ","description":""})"));
        // The request has arrived but has no answer yet, so the column must still be empty; the
        // card comes from the reply, not from the form.
        QVERIFY(b.shown(KanbanStatus::todo).isEmpty());
        b.backend.release();
        QTRY_COMPARE(b.shown(KanbanStatus::todo), QStringList{u"   "_qs});
    }

    void aFailedLoadShowsItsError()
    {
        Board b;
        // open() can't be used here: it registers successful replies and waits for the Loaded
        // state, which a failed load doesn't reach.
        b.backend.on("GET", kTasks, FakeReply::json(500, "{}"));
        b.backend.on("GET", QStringLiteral("/api/users"), FakeReply::json(500, "{}"));
        QVERIFY(b.start());
        b.screen = b.build<KanbanScreen>(Routes::kanban);
        b.app->navigator()->push(b.screen);
        QTRY_COMPARE(b.screen->state()->messageLabel()->text(),
                     u"Erro ao carregar tarefas: Exception: Falha ao carregar as tarefas da API."_qs);
        QVERIFY(b.screen->state()->isVisible());
        QTRY_VERIFY(b.network.idle());
        // The user list failed too, silently.
        QCOMPARE(b.snackText(), QString());
    }

    void returningFromTheArchiveReloadsTheBoard()
    {
        Board b;
        QVERIFY(b.open());
        b.backend.on("GET", kTasks + u"/archived"_qs,
                     FakeReply::json(200, body(Json::array({taskJson(8, "Inventário", "archived", 1)}))));
        // Puts the card into the board's own JSON, so it can appear on the board only through a
        // new load. Its order of 3 places it after "Trocar toner", which has 2.
        b.backend.on("POST", kTasks + u"/8/unarchive"_qs, [&b](const RecordedRequest &) {
            b.tasks.push_back(taskJson(8, "Inventário", "done", 3));
            return FakeReply::json(200, "{}");
        });
        // Counted before leaving, so that loads + 1 below means exactly one reload on return.
        const int loads = b.requestsTo("GET", kTasks);
        b.screen->archiveScreenButton()->click();
        auto *archive = qobject_cast<ArchivedTasksScreen *>(b.app->navigator()->top());
        QVERIFY(archive);
        QTRY_COMPARE(archive->controller()->state(), ArchivedTasksController::State::Loaded);
        QTRY_VERIFY(archive->unarchiveButtonRect(0).isValid() && archive->list()->isVisible());
        QTest::mouseClick(archive->list()->viewport(), Qt::LeftButton, {}, archive->unarchiveButtonRect(0).center());
        QTRY_COMPARE(b.snackText(), u"Tarefa desarquivada com sucesso!"_qs);
        // The archive's reply is fixed and would still list the card, so this message shows that
        // the screen took the row out itself, without loading again.
        QTRY_COMPARE(archive->state()->messageLabel()->text(), u"Nenhuma tarefa arquivada."_qs);

        QTest::mouseClick(archive->findChild<QAbstractButton *>(u"back"_qs), Qt::LeftButton);
        QCOMPARE(b.app->navigator()->top(), b.screen);
        QTRY_COMPARE(b.requestsTo("GET", kTasks), loads + 1);
        QTRY_COMPARE(b.shown(KanbanStatus::done), (QStringList{u"Trocar toner"_qs, u"Inventário"_qs}));
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included at its end for
// the Q_OBJECT code to be built.
QTEST_MAIN(KanbanScreenTest)
#include "test_kanban_screen.moc"
