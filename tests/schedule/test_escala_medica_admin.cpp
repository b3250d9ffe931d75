// The schedule editor as a person uses it (support/escala_editor.h): who
// gets it, the unit cards and their cells, chips dragged from cell to cell,
// a cell's edit and emptying, refusals in red, the batch entry, the weekend
// rows, and its loads and reloads.

#include "support/escala_editor.h"
#include "support/escala_fixture.h"
#include "support/signed_in.h"

#include "app/my_app.h"
#include "controllers/schedule/escala_admin_logic.h"
#include "providers/user_profile_provider.h"
#include "widgets/admin/horarios/horarios_admin_screen.h"
#include "widgets/schedule/escala_medica_admin_screen.h"
#include "services/http_client.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/brand_check_box.h"
#include "widgets/schedule/multi_select_field.h"
#include "widgets/common/navigator.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/speed_dial.h"
#include "widgets/common/text_field.h"
#include "widgets/schedule/add_edit_shift_dialog.h"
#include "widgets/schedule/add_shift_change_dialog.h"
#include "widgets/schedule/batch_add_shift_dialog.h"
#include "widgets/schedule/duty_cell.h"
#include "widgets/schedule/shift_change_records_panel.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using DutyGrid::DoctorChip;
using DutyGrid::DutyCell;
using namespace EscalaFixture;

namespace {

using namespace EscalaEditor;

} // namespace

// Opens the app through an Editor over a scripted backend, acts by mouse, keyboard, dialogs or the
// screen's own methods, and compares the cells shown with the requests the backend recorded.
// Scripted replies and holds are set before the action they concern. Replies are handled on later
// turns of the event loop, so results are awaited with the QTRY macros, while checks that nothing
// was sent come after a pause or an idle network. Opening the editor already costs one GET of the
// schedules, so a count of 1 means no reload and 2 means one. The Editor is local to each test, so
// no state passes between tests.
class EscalaMedicaAdminTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also when a check has failed.
    // The test's Editor, a local variable, is already destroyed by then.
    void cleanup() { settle(); }

    void cardColumns()
    {
        // The two widths pin the limit itself: 2500 still gives one column and the next pixel
        // gives the second.
        QCOMPARE(EscalaMedicaAdminScreen::columnsForWidth(2500), 1);
        QCOMPARE(EscalaMedicaAdminScreen::columnsForWidth(2501), 2);
    }

    // ----------------------------------------------------------- screen

    void onlyPostersGetAnEditor_data()
    {
        // Qt Test runs the function of the same name once per row; QFETCH finds a column by the
        // name given here, so both spellings must agree.
        QTest::addColumn<QString>("cargo");
        QTest::addColumn<bool>("editable");
        QTest::newRow("admin") << QStringLiteral("admin") << true;
        QTest::newRow("coordenador") << QStringLiteral("coordenador") << true;
        QTest::newRow("colaborador") << QStringLiteral("colaborador") << false;
    }
    void onlyPostersGetAnEditor()
    {
        QFETCH(QString, cargo);
        QFETCH(bool, editable);
        Editor e;
        // The expectation doubles as open's second argument. A role without an editor starts no
        // schedule load, as the zero count below checks, so there is nothing for open to wait for.
        QVERIFY(e.open(cargo, editable));
        QCOMPARE(e.screen->isEditable(), editable);
        // Comparing with the negation covers both roles in one line: a poster must have at least
        // one cell, anyone else must have none at all.
        QCOMPARE(e.screen->findChildren<DutyCell *>().isEmpty(), !editable);
        QCOMPARE(e.screen->speedDial() != nullptr, editable);
        QCOMPARE(e.screen->refreshButton() != nullptr, editable);
        if (!editable) {
            // A request that should not happen cannot be waited for, so a wrongly started load
            // gets 50 ms to reach the backend before the count.
            QTest::qWait(50);
            QCOMPARE(e.count("GET", kSchedulesPath), 0);
            QVERIFY(e.screen->findChild<QWidget *>(QStringLiteral("accessDenied")));
        } else {
            QStringList labels;
            for (QAbstractButton *label : e.screen->speedDial()->actionLabels())
                labels << label->text();
            // The order counts as well as the texts: swapRecordsUnderTheUnits clicks the third
            // label by its index.
            QCOMPARE(labels, (QStringList{QStringLiteral("Gerenciar Horários"), QStringLiteral("Adicionar Plantões em Lote"),
                                          QStringLiteral("Adicionar Troca de Plantão")}));
            QCOMPARE(e.screen->unitCards().size(), 2);
        }
    }

    void cellsShowChipsPlusAndDelete()
    {
        Editor e;
        QVERIFY(e.open());
        // cell(unit, weekday) without a slot gives the 08h00-13h00 cell, as the request bodies in
        // the later tests show. Weekdays count from 1 for Monday; 6 and 7 are Saturday and Sunday,
        // reached through weekendCell with the week as third argument.
        DutyCell *monday = e.cell(1, 1);
        QCOMPARE(names(monday), (QStringList{QStringLiteral("Ana Beatriz Souza Lima"), QStringLiteral("Bruno Dias")}));
        // The first and last names stay whole and those between shrink to initials: "Ana Beatriz
        // Souza Lima" becomes "Ana B. S. Lima".
        QCOMPARE(monday->chips().at(0)->shortName(), QStringLiteral("Ana B. S. Lima"));
        QVERIFY(monday->chips().at(0)->hasClock());
        QCOMPARE(monday->chips().at(0)->toolTip(), QStringLiteral("Horário: 08:00-12:00"));
        QCOMPARE(monday->chips().at(1)->toolTip(), QStringLiteral("Sem horário específico"));
        // A weekday cell shows one icon or the other: delete when it has doctors, plus when it has
        // none. The empty Wednesday below checks the opposite pair.
        QVERIFY(monday->deleteButton());
        QVERIFY(!monday->addIcon());

        DutyCell *empty = e.cell(1, 3);
        QVERIFY(empty->addIcon());
        QVERIFY(!empty->deleteButton());
        // The height is polled because it is only right once the layout has run.
        QTRY_VERIFY(empty->height() >= DutyCell::minimumCellHeight);
        // Weekend cells have no delete icon.
        QVERIFY(e.screen->weekendCell(1, 6, 1));
        QVERIFY(!e.screen->weekendCell(1, 6, 1)->deleteButton());
    }

    void dropMovesAtOnceAndSendsTheMove()
    {
        Editor e;
        QVERIFY(e.open());
        DoctorChip *ana = e.cell(1, 1)->chips().at(0);
        // The result of dragAndDrop tells whether the target was tinted while the chip was over
        // it, so this also checks that the cell accepts the chip.
        QVERIFY(dragAndDrop(ana, e.cell(2, 4)));
        // Shown at once, before any reply.
        QCOMPARE(names(e.cell(1, 1)), QStringList{QStringLiteral("Bruno Dias")});
        QCOMPARE(names(e.cell(2, 4)), QStringList{QStringLiteral("Ana Beatriz Souza Lima")});
        // The tint must end with the drop, not stay until the reply.
        QVERIFY(!e.cell(2, 4)->isDropHighlighted());

        QTRY_COMPARE(e.count("POST", kMovePath), 1);
        const Json body = bodyOf(e.sent("POST", kMovePath).first());
        COMPARE_JSON(body.at("doctor_name"), Json("Ana Beatriz Souza Lima"));
        COMPARE_JSON(body.at("source_unit_id"), Json(1));
        COMPARE_JSON(body.at("source_day_of_week"), Json(1));
        COMPARE_JSON(body.at("source_time_slot"), Json("08h00-13h00"));
        COMPARE_JSON(body.at("target_unit_id"), Json(2));
        COMPARE_JSON(body.at("target_day_of_week"), Json(4));
        COMPARE_JSON(body.at("target_time_slot"), Json("08h00-13h00"));
        // Together with the seven keys read above, the size proves that nothing else is sent,
        // neither the notes nor the horarioId.
        QCOMPARE(int(body.size()), 7);

        // Success: no reload, no message; the moved entry kept its details.
        QTRY_VERIFY(e.network.idle());   // the reply handled
        QCOMPARE(e.count("GET", kSchedulesPath), 1);
        QVERIFY(e.snack().isEmpty());
        // The notes and the horarioId are not in the request, and no reload took place, so they
        // can only come from the entry carried over locally. A move that rebuilt the entry from
        // the name alone would fail here.
        const DoctorEntry moved = e.cell(2, 4)->doctors().first();
        QCOMPARE(moved.notes, std::optional<QString>(QStringLiteral("Retorno")));
        QCOMPARE(moved.horarioId, std::optional<int>(4));
    }

    void dropOnItsOwnCellDoesNothing()
    {
        Editor e;
        QVERIFY(e.open());
        DutyCell *monday = e.cell(1, 1);
        QVERIFY(dragAndDrop(monday->chips().at(1), monday));   // tinted while over it
        // The drop is accepted like any other, so the missing POST has to be checked after a
        // pause. The names are compared in order, which also catches a chip taken out and put back
        // at the end.
        QTest::qWait(100);
        QCOMPARE(e.count("POST", kMovePath), 0);
        QCOMPARE(names(e.cell(1, 1)), (QStringList{QStringLiteral("Ana Beatriz Souza Lima"), QStringLiteral("Bruno Dias")}));
    }

    void failedMoveReloadsThenTells()
    {
        Editor e;
        QVERIFY(e.open());
        // Replaces the default reply, and must be in place before the drop sends the move.
        e.backend.on("POST", kMovePath, FakeReply::json(409, R"({"message": "O médico já está no plantão de destino."})"));
        dragAndDrop(e.cell(1, 1)->chips().at(0), e.cell(1, 2));
        // The moved doctor is added behind those already in the cell, and is shown there although
        // the backend is about to refuse.
        QCOMPARE(names(e.cell(1, 2)), (QStringList{QStringLiteral("Carla Mendes"), QStringLiteral("Ana Beatriz Souza Lima")}));

        // The text is built from three parts: what failed, the status code, and the message from
        // the reply's body.
        QTRY_COMPARE(e.snack(), QStringLiteral("Erro ao mover médico: Erro 409: O médico já está no plantão de destino."));
        // A refused move uses the ordinary message colour, unlike the refusals in
        // failedChangesAreReportedInRed, which expect Kind::Error.
        QCOMPARE(e.snackKind(), SnackBar::Kind::Default);
        // The reload was asked for after the move and replaces the local move.
        // It is sent before the message shows, but reaches the backend on a
        // later turn of the event loop.
        const auto reloadAfterMove = [&] {
            // The list is read anew at each try of the QTRY below. The load made by opening comes
            // before the move, while moveAt is still -1, and is therefore ignored. With GET, POST,
            // GET the indexes end as moveAt 1 and reloadAt 2, which passes; without the last GET
            // reloadAt stays -1, which fails.
            const QList<RecordedRequest> &all = e.backend.requests();
            qsizetype moveAt = -1, reloadAt = -1;
            for (qsizetype i = 0; i < all.size(); ++i) {
                if (all.at(i).path == kMovePath)
                    moveAt = i;
                else if (all.at(i).path == kSchedulesPath && moveAt >= 0)
                    reloadAt = i;
            }
            return reloadAt > moveAt && moveAt >= 0;
        };
        QTRY_VERIFY(reloadAfterMove());
        QCOMPARE(e.count("GET", kSchedulesPath), 2);
        // Until the load has ended the cells may still show the local move, so they are compared
        // only afterwards.
        QTRY_VERIFY(!e.screen->isLoading());
        QCOMPARE(names(e.cell(1, 2)), QStringList{QStringLiteral("Carla Mendes")});
        QCOMPARE(names(e.cell(1, 1)), (QStringList{QStringLiteral("Ana Beatriz Souza Lima"), QStringLiteral("Bruno Dias")}));
    }

    void weekendChipToWeekdayCell()
    {
        Editor e;
        QVERIFY(e.open());
        DutyCell *saturday = e.screen->weekendCell(1, 6, 1);
        QVERIFY(saturday);
        dragAndDrop(saturday->chips().first(), e.cell(1, 5));
        QCOMPARE(names(e.cell(1, 5)), QStringList{QStringLiteral("Rita Maria Alves")});
        // Rita now stands in both cells: a drag out of a weekend row leaves its source filled,
        // whereas a weekday source loses the chip at once, as in dropMovesAtOnceAndSendsTheMove.
        QCOMPARE(names(e.screen->weekendCell(1, 6, 1)), QStringList{QStringLiteral("Rita Maria Alves")});
        QTRY_COMPARE(e.count("POST", kMovePath), 1);
        const Json body = bodyOf(e.sent("POST", kMovePath).first());
        COMPARE_JSON(body.at("source_day_of_week"), Json(6));
        // The body has no field for the week, so the slot carries it: the Saturday of week 1 is
        // sent as "weekend_sat_1".
        COMPARE_JSON(body.at("source_time_slot"), Json("weekend_sat_1"));

        // A chip dropped on a weekend cell is taken (tinted) but moves nothing.
        QVERIFY(dragAndDrop(e.cell(1, 2)->chips().first(), e.screen->weekendCell(1, 7, 1)));
        QTest::qWait(50);
        // Still the one POST from the first drop; the drop on Sunday added none.
        QCOMPARE(e.count("POST", kMovePath), 1);
        QCOMPARE(names(e.screen->weekendCell(1, 7, 1)), QStringList{});
    }

    // The keyboard's drag: a chip is a stop of the Tab order, and its menu
    // (Shift+F10, the menu key) offers the weekday cells a drop would take,
    // by unit, weekday and slot; its own cell is shown but cannot be chosen,
    // the weekend rows are not offered. Choosing one sends the drop's move,
    // and the focus is on the chip in its new cell.
    void keyboardMovesAChipAsADropWould_data()
    {
        QTest::addColumn<int>("sourceDay");   // 6: the Saturday of the first weekend row
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<int>("targetUnit");
        QTest::addColumn<int>("targetDay");
        // The path lists the menu titles to follow: unit, weekday, slot. kMonday holds the text of
        // a slot, not a day, which is why it also ends the paths to Thursday and Friday.
        QTest::newRow("to another unit") << 1 << QStringList{u"Barra"_qs, u"Quinta-feira"_qs, kMonday} << 2 << 4;
        QTest::newRow("weekend to weekday") << 6 << QStringList{u"Centro"_qs, u"Sexta-feira"_qs, kMonday} << 1 << 5;
    }
    void keyboardMovesAChipAsADropWould()
    {
        QFETCH(int, sourceDay);
        QFETCH(QStringList, path);
        QFETCH(int, targetUnit);
        QFETCH(int, targetDay);
        Editor e;
        QVERIFY(e.open());
        // Qt gives keyboard focus only within the active window; without this wait the hasFocus
        // check further down could fail for a reason outside the editor.
        QVERIFY(QTest::qWaitForWindowActive(e.screen->window()));
        DutyCell *source = sourceDay == 6 ? e.screen->weekendCell(1, 6, 1) : e.cell(1, sourceDay);
        DoctorChip *chip = source->chips().first();
        // Copied before the move, so that the later checks need not touch the old chip, which may
        // be gone by then.
        const DoctorDragData drag = chip->dragData();
        QVERIFY(chip->focusPolicy() & Qt::TabFocus);
        chip->setFocus(Qt::TabFocusReason);
        QTest::keyClick(chip, Qt::Key_F10, Qt::ShiftModifier);
        // The menu is looked up right after the key press, so the chip has to show it without
        // blocking. A menu run with exec() would hold keyClick until it was closed, and the test
        // would never get here.
        auto *menu = chip->findChild<QMenu *>(u"moveMenu"_qs);
        QVERIFY(menu);
        const auto titles = [](const QMenu *of) {
            QStringList out;
            for (QAction *action : of->actions())
                out << action->text();
            return out;
        };
        // Returns null for an unknown title and also for an action without a submenu. It reads its
        // menu argument unchecked, so a result must be tested before it is passed in again, as the
        // loop below does.
        const auto sub = [](const QMenu *of, const QString &text) -> QMenu * {
            for (QAction *action : of->actions())
                if (action->text() == text)
                    return action->menu();
            return nullptr;
        };
        QCOMPARE(titles(menu), QStringList{u"Mover para"_qs});
        QMenu *places = sub(menu, u"Mover para"_qs);
        QCOMPARE(titles(places), (QStringList{u"Centro"_qs, u"Barra"_qs}));
        const QStringList weekdays{u"Segunda-feira"_qs, u"Terça-feira"_qs, u"Quarta-feira"_qs, u"Quinta-feira"_qs,
                                   u"Sexta-feira"_qs};
        QCOMPARE(titles(sub(places, u"Centro"_qs)), weekdays);
        const QList<QAction *> monday = sub(sub(places, u"Centro"_qs), u"Segunda-feira"_qs)->actions();
        // One action for each slot of the unit's Monday; the first is the 08h00-13h00 slot that
        // the source cell of the weekday row belongs to.
        QCOMPARE(monday.size(), 2);
        QCOMPARE(monday.at(0)->text(), kMonday);
        // Only the chip's own cell is disabled. From Monday (1) this entry is that cell; from
        // Saturday (6) it is an ordinary target and must be enabled.
        QCOMPARE(monday.at(0)->isEnabled(), sourceDay != 1);
        QMenu *level = places;
        // Follows every title but the last, which names an action and not a submenu. For Barra,
        // Quinta-feira, slot it enters Barra and then Quinta-feira, and leaves the slot to the
        // search below.
        for (qsizetype i = 0; level && i + 1 < path.size(); ++i)
            level = sub(level, path.at(i));
        QVERIFY(level);
        QAction *target = nullptr;
        for (QAction *action : level->actions())
            if (action->text() == path.last())
                target = action;
        QVERIFY(target);
        target->trigger();
        // trigger() runs the action without closing the popup as a click would, so the menu is
        // closed by hand; the focus is then checked both now and after the request.
        menu->close();
        // Moved doctors are added at the end of a cell, so the last chip is the one that was
        // moved.
        DoctorChip *moved = e.cell(targetUnit, targetDay)->chips().last();
        QVERIFY(moved->hasFocus());

        QCOMPARE(moved->dragData().doctor.name, drag.doctor.name);
        QTRY_COMPARE(e.count("POST", kMovePath), 1);
        const Json body = bodyOf(e.sent("POST", kMovePath).first());
        // The expected source comes from the drag data taken before the move, so the same checks
        // serve both rows, weekend slot included.
        COMPARE_JSON(body.at("doctor_name"), Json(drag.doctor.name.toStdString()));
        COMPARE_JSON(body.at("source_unit_id"), Json(1));
        COMPARE_JSON(body.at("source_day_of_week"), Json(sourceDay));
        COMPARE_JSON(body.at("source_time_slot"), Json(drag.timeSlot.toStdString()));
        COMPARE_JSON(body.at("target_unit_id"), Json(targetUnit));
        COMPARE_JSON(body.at("target_day_of_week"), Json(targetDay));
        COMPARE_JSON(body.at("target_time_slot"), Json(kMonday.toStdString()));
        QCOMPARE(int(body.size()), 7);
        // The window's focus once its menu is gone.
        QCOMPARE(e.screen->window()->focusWidget(), moved);
    }

    // Enter on a chip does what a click does: the cell's dialog.
    void enterOnAChipOpensItsCell()
    {
        Editor e;
        QVERIFY(e.open());
        QVERIFY(QTest::qWaitForWindowActive(e.screen->window()));
        DoctorChip *chip = e.cell(1, 2)->chips().first();
        chip->setFocus(Qt::TabFocusReason);
        QTest::keyClick(chip, Qt::Key_Return);
        auto *dialog = e.dialog<AddEditShiftDialog>();
        QVERIFY(dialog);
        // The dialog's title uses the short weekday, "Terça", while the menu and the question
        // before emptying a cell use the long form, "Terça-feira".
        QCOMPARE(dialog->title(), QStringLiteral("Editar Plantão - Terça (08h00-13h00)"));
    }

    void editingACellSavesAndPatches()
    {
        Editor e;
        QVERIFY(e.open());
        // An empty cell opens the dialog with nobody ticked.
        QTest::mouseClick(e.cell(1, 3), Qt::LeftButton);
        auto *dialog = e.dialog<AddEditShiftDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), QStringLiteral("Editar Plantão - Quarta (08h00-13h00)"));
        QVERIFY(dialog->workingEntries().isEmpty());
        // The tile is found by the doctor's name, and ticking its box adds an entry to the
        // dialog's working list, which was empty until now.
        tileOf(dialog, QStringLiteral("Carla Mendes"))->checkBox()->click();
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);

        QTRY_COMPARE(e.count("PUT", kCellPath), 1);
        const Json body = bodyOf(e.sent("PUT", kCellPath).first());
        COMPARE_JSON(body.at("unit_id"), Json(1));
        COMPARE_JSON(body.at("day_of_week"), Json(3));
        COMPARE_JSON(body.at("time_slot"), Json("08h00-13h00"));
        // A doctor who was just ticked has no times or notes yet: both are sent as empty strings,
        // and the missing horarioId as null.
        COMPARE_JSON(body.at("doctors"), Json::parse(R"([{"name": "Carla Mendes", "HorarioInicioFim": "", "notes": "", "horarioId": null}])"));
        QTRY_COMPARE(names(e.cell(1, 3)), QStringList{QStringLiteral("Carla Mendes")});
        // Still the single load from opening: the cell was patched from the saved entries without
        // asking for the schedules again.
        QCOMPARE(e.count("GET", kSchedulesPath), 1);
    }

    void cancellingLeavesTheCellAlone()
    {
        Editor e;
        QVERIFY(e.open());
        QTest::mouseClick(e.cell(1, 1), Qt::LeftButton);
        auto *dialog = e.dialog<AddEditShiftDialog>();
        QVERIFY(dialog);
        ShiftDoctorTile *ana = tileOf(dialog, QStringLiteral("Ana Beatriz Souza Lima"));
        QCOMPARE(ana->notesField()->text(), QStringLiteral("Retorno"));
        // Selecting everything first makes the typed text replace "Retorno" instead of being added
        // to it.
        ana->notesField()->lineEdit()->selectAll();
        QTest::keyClicks(ana->notesField()->lineEdit(), QStringLiteral("Sobreaviso"));
        // The working entries follow each keystroke. This shows that the dialog really holds a
        // changed note, without which the check of the cell after cancelling would prove nothing.
        QCOMPARE(dialog->workingEntries().first().notes, std::optional<QString>(QStringLiteral("Sobreaviso")));
        tileOf(dialog, QStringLiteral("Bruno Dias"))->checkBox()->click();   // untick
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        settle();

        QCOMPARE(e.count("PUT", kCellPath), 0);
        // The entries are read instead of the chips' names, because a note that leaked from the
        // dialog into the cell would not show in a name.
        const QList<DoctorEntry> cell = e.cell(1, 1)->doctors();
        QCOMPARE(cell.size(), 2);
        QCOMPARE(cell.first().notes, std::optional<QString>(QStringLiteral("Retorno")));
        // Opening it again shows the cell as it is.
        QTest::mouseClick(e.cell(1, 1), Qt::LeftButton);
        dialog = e.dialog<AddEditShiftDialog>();
        QVERIFY(dialog);
        QCOMPARE(tileOf(dialog, QStringLiteral("Ana Beatriz Souza Lima"))->notesField()->text(), QStringLiteral("Retorno"));
        // The unticking of Bruno is forgotten along with the note: the new dialog starts from the
        // cell's two entries.
        QCOMPARE(dialog->workingEntries().size(), 2);
        dialog->reject();
    }

    void emptyingACell()
    {
        Editor e;
        QVERIFY(e.open());
        QTest::mouseClick(e.cell(1, 1)->deleteButton(), Qt::LeftButton);
        auto *alert = e.dialog<AppAlertDialog>();
        QVERIFY(alert);
        QVERIFY(alert->findChildren<QLabel *>().size() >= 2);
        bool asked = false;
        // The alert has several labels and the question is not marked by a name, so every label is
        // compared with the full text and one match is enough.
        for (QLabel *label : alert->findChildren<QLabel *>())
            asked |= label->text() == QStringLiteral("Tem certeza que deseja remover todos os médicos do plantão de "
                                                     "Segunda-feira (08h00-13h00) desta unidade?");
        QVERIFY(asked);
        QVERIFY(e.confirm());

        QTRY_COMPARE(e.snack(), QStringLiteral("Plantão removido com sucesso!"));
        QCOMPARE(e.snackKind(), SnackBar::Kind::Default);
        QCOMPARE(e.count("DELETE", kCellPath), 1);
        // The cell is named in the body of the DELETE. The weekend rows do it differently and put
        // unit and week in the path.
        COMPARE_JSON(bodyOf(e.sent("DELETE", kCellPath).first()),
                 Json::parse(R"({"unit_id": 1, "day_of_week": 1, "time_slot": "08h00-13h00"})"));
        DutyCell *cell = e.cell(1, 1);
        QVERIFY(cell->addIcon());
        QVERIFY(!cell->deleteButton());
        // The cell's key must stay in the unit's schedule with an empty list. If emptying removed
        // the key, find would give null and the check below would fail.
        const QList<DoctorEntry> *kept =
            EscalaAdmin::unitById(*e.screen->schedules(), 1)->schedule.find(UnitSchedule::cellKey(1, kMonday));
        QVERIFY(kept && kept->isEmpty());
    }

    // The changes whose dialog has closed tell about a refusal in red and
    // leave the screen as it was.
    void failedChangesAreReportedInRed_data()
    {
        // The action selects the branch of the test that makes the change; the prefix is the start
        // of the message which that change must produce.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("cell save") << QStringLiteral("save") << QStringLiteral("Erro ao salvar plantão: ");
        QTest::newRow("cell emptying") << QStringLiteral("empty") << QStringLiteral("Erro ao remover plantão: ");
        QTest::newRow("batch") << QStringLiteral("batch") << QStringLiteral("Erro ao adicionar plantões em lote: ");
        QTest::newRow("weekend add") << QStringLiteral("weekendAdd") << QStringLiteral("Erro ao adicionar fim de semana: ");
        QTest::newRow("weekend edit") << QStringLiteral("weekendEdit") << QStringLiteral("Erro ao salvar fim de semana: ");
        QTest::newRow("weekend delete") << QStringLiteral("weekendDelete") << QStringLiteral("Erro ao remover fim de semana: ");
    }
    void failedChangesAreReportedInRed()
    {
        QFETCH(QString, action);
        QFETCH(QString, prefix);
        Editor e;
        QVERIFY(e.open());
        // All six requests are refused in every row, so that no branch needs its own setup. The
        // last path is the weekend row of unit 1, week 1, which the final branch deletes.
        for (const auto &[method, path] : QList<QPair<QByteArray, QString>>{
                 {"PUT", kCellPath}, {"DELETE", kCellPath}, {"POST", kBatchPath}, {"POST", kWeekendPath},
                 {"PUT", kWeekendPath}, {"DELETE", kWeekendPath + QStringLiteral("/1/1")}})
            e.backend.on(method, path, kRefused);

        if (action == QLatin1String("save")) {
            QTest::mouseClick(e.cell(1, 1), Qt::LeftButton);
            auto *dialog = e.dialog<AddEditShiftDialog>();
            QVERIFY(dialog);
            // Nothing was changed in the dialog, yet saving must send the PUT, or no refusal could
            // come back. The weekend edit below relies on the same.
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        } else if (action == QLatin1String("empty")) {
            QTest::mouseClick(e.cell(1, 1)->deleteButton(), Qt::LeftButton);
            QVERIFY(e.confirm());
        } else if (action == QLatin1String("batch")) {
            e.screen->openBatchEntry();
            auto *dialog = e.dialog<BatchAddShiftDialog>();
            QVERIFY(dialog);
            // The doctor, unit and day fields take numbers, the slot field takes the slot's text.
            // All four are filled, so the batch has something to send.
            dialog->doctorsField()->setSelectedValues({1});
            dialog->unitsField()->setSelectedValues({1});
            dialog->daysField()->setSelectedValues({1});
            dialog->slotsField()->setSelectedValues({QStringLiteral("07h00-12h00")});
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        } else if (action == QLatin1String("weekendAdd")) {
            e.screen->openNewWeekendRow(1);
            auto *dialog = e.dialog<AddEditShiftDialog>();
            QVERIFY(dialog);
            // Picks the first week on offer and ticks nobody: a weekend row without doctors is
            // still sent.
            dialog->weekField()->setCurrentIndex(0);
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        } else if (action == QLatin1String("weekendEdit")) {
            QTest::mouseClick(e.screen->weekendCell(1, 6, 1), Qt::LeftButton);
            auto *dialog = e.dialog<AddEditShiftDialog>();
            QVERIFY(dialog);
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        } else {
            e.screen->confirmDeleteWeekendRow(1, 1);
            QVERIFY(e.confirm());
        }
        QTRY_VERIFY(e.snack().startsWith(prefix + QStringLiteral("Erro 500: ")));
        QCOMPARE(e.snackKind(), SnackBar::Kind::Error);
        QTRY_VERIFY(e.network.idle());   // a reload, had one been asked for, would have ended
        QCOMPARE(e.count("GET", kSchedulesPath), 1);
        // Comparing the whole set with the fixture covers every cell and row at once. Unlike a
        // dragged chip, these changes must not be applied before the backend agrees.
        QCOMPARE(*e.screen->schedules(), fixtureSet());
    }

    void batchEntrySendsAndReloads()
    {
        Editor e;
        QVERIFY(e.open());
        e.screen->openBatchEntry();
        auto *dialog = e.dialog<BatchAddShiftDialog>();
        QVERIFY(dialog);
        // The doctors and days are given out of order on purpose: 3, 1 must be sent as [1, 3] and
        // 5, 1 as [1, 5], whatever the order of choosing.
        dialog->doctorsField()->setSelectedValues({3, 1});
        dialog->unitsField()->setSelectedValues({2});
        dialog->daysField()->setSelectedValues({5, 1});
        dialog->slotsField()->setSelectedValues({QStringLiteral("07h00-17h00")});
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(e.count("POST", kBatchPath), 1);
        COMPARE_JSON(bodyOf(e.sent("POST", kBatchPath).first()),
                 Json::parse(R"({"doctor_ids": [1, 3], "unit_ids": [2], "days_of_week": [1, 5], "time_slots": ["07h00-17h00"]})"));
        // Unlike the saving of a single cell, a batch is not patched in locally but fetched with a
        // second load.
        QTRY_COMPARE(e.count("GET", kSchedulesPath), 2);
    }

    void batchWaitingDialogLetsGoWhenALoadFails()
    {
        Editor e;
        // The third argument changes the backend before the screen opens, which is needed here
        // because the doctors' load starts with the screen. The false makes open return while the
        // loads are still running.
        QVERIFY(e.open(QStringLiteral("admin"), false, [](FakeBackend &b) { b.on("GET", "/api/medicos", kRefused); }));
        e.screen->openBatchEntry();   // the loads are still under way: the waiting dialog shows
        QTRY_VERIFY(e.snack().startsWith(QStringLiteral("Erro ao carregar médicos: ")));
        QCOMPARE(e.snackKind(), SnackBar::Kind::Error);
        settle();
        // Goes through dialogs of every type. One that is closed but not yet destroyed may still
        // be found, so only visibility counts.
        for (QDialog *d : e.app->findChildren<QDialog *>())
            QVERIFY(!d->isVisible());
        QCOMPARE(e.count("POST", kBatchPath), 0);
    }

    void weekendRows()
    {
        Editor e;
        QVERIFY(e.open());
        // Barra has no weekend schedule: the default title, the button, no table.
        QWidget *barra = e.screen->unitCards().at(1);
        QCOMPARE(barra->findChild<QLabel *>(QStringLiteral("weekendTitle"))->text(),
                 QStringLiteral("Escala de Fim de Semana (Rotativa)"));
        QVERIFY(barra->findChild<QPushButton *>(QStringLiteral("addWeekend")));
        QVERIFY(!barra->findChild<QWidget *>(QStringLiteral("weekendTable")));

        // Adding: weeks 2, 4 and 5 are offered; the new row comes with the reload.
        e.screen->openNewWeekendRow(1);
        auto *add = e.dialog<AddEditShiftDialog>();
        QVERIFY(add);
        QCOMPARE(add->title(), QStringLiteral("Adicionar Fim de Semana"));
        QStringList weeks;
        for (int i = 0; i < add->weekField()->count(); ++i)
            weeks << add->weekField()->itemText(i);
        // Weeks 1 and 3 already have rows in Centro, as the deletions further down show, and a
        // week can be added only once.
        QCOMPARE(weeks, (QStringList{QStringLiteral("2ª Semana"), QStringLiteral("4ª Semana"), QStringLiteral("5ª Semana")}));
        add->weekField()->setCurrentIndex(0);
        // The dialog for a new row lists the doctors for both days, so the name alone would not
        // tell which tile is meant; the target picks Saturday's.
        tileOf(add, QStringLiteral("Bruno Dias"), ShiftDoctorTile::Target::Saturday)->checkBox()->click();
        QTest::mouseClick(add->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(e.count("POST", kWeekendPath), 1);
        // Here the notes of a newly ticked doctor are null, while a weekday cell sends an empty
        // string for them. Index 0 of the week field was "2ª Semana", hence week_of_month 2.
        COMPARE_JSON(bodyOf(e.sent("POST", kWeekendPath).first()),
                 Json::parse(R"({"unit_id": 1, "week_of_month": 2,
                                 "saturday_doctors": [{"name": "Bruno Dias", "HorarioInicioFim": "", "notes": null, "horarioId": null}],
                                 "sunday_doctors": []})"));
        QTRY_COMPARE(e.count("GET", kSchedulesPath), 2);
        // Waiting for the load to end keeps the next click from landing on a cell that the reload
        // is about to replace.
        QTRY_VERIFY(!e.screen->isLoading());

        // Editing the Sunday of week 3 leaves its Saturday alone.
        QTest::mouseClick(e.screen->weekendCell(1, 7, 3), Qt::LeftButton);
        auto *edit = e.dialog<AddEditShiftDialog>();
        QVERIFY(edit);
        QCOMPARE(edit->title(), QStringLiteral("Editar Plantão - Domingo (3ª Semana)"));
        QCOMPARE(edit->workingEntries().size(), 1);
        // Bruno is the one entry of this Sunday. Unticking him and ticking Carla leaves one
        // doctor, which is the size checked in the body.
        tileOf(edit, QStringLiteral("Bruno Dias"))->checkBox()->click();
        tileOf(edit, QStringLiteral("Carla Mendes"))->checkBox()->click();
        QTest::mouseClick(edit->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(names(e.screen->weekendCell(1, 7, 3)), QStringList{QStringLiteral("Carla Mendes")});
        const Json put = bodyOf(e.sent("PUT", kWeekendPath).first());
        COMPARE_JSON(put.at("unit_id"), Json(1));
        COMPARE_JSON(put.at("week_of_month"), Json(3));
        COMPARE_JSON(put.at("day_of_week"), Json(7));
        QCOMPARE(int(put.at("doctors").size()), 1);
        // An empty list, not a missing cell: the row of week 3 exists although its Saturday has
        // nobody.
        QCOMPARE(names(e.screen->weekendCell(1, 6, 3)), QStringList{});

        // Deleting rows, the last one too: the table goes, the title line stays.
        for (int week : {1, 3}) {
            // The scripted reload brought no row for week 2, so removing 1 and 3 leaves Centro
            // without rows. Each round counts its own path, /1/1 and then /1/3, and so expects 1
            // both times.
            e.screen->confirmDeleteWeekendRow(1, week);
            auto *alert = e.dialog<AppAlertDialog>();
            QVERIFY(alert);
            bool asked = false;
            for (QLabel *label : alert->findChildren<QLabel *>())
                asked |= label->text() == QStringLiteral("Tem certeza que deseja excluir o %1º fim de semana da escala "
                                                         "desta unidade?").arg(week);
            QVERIFY(asked);
            QVERIFY(e.confirm());
            QTRY_COMPARE(e.count("DELETE", kWeekendPath + QStringLiteral("/1/%1").arg(week)), 1);
            // weekendCell gives null once the row is gone, so this waits for the row itself and
            // not only for the request.
            QTRY_VERIFY(!e.screen->weekendCell(1, 6, week));
            QCOMPARE(e.snack(), QStringLiteral("Fim de semana removido com sucesso!"));
        }
        settle();
        QWidget *centro = e.screen->unitCards().at(0);
        QVERIFY(!centro->findChild<QWidget *>(QStringLiteral("weekendTable")));
        // Centro keeps the title from its own weekend schedule even with no rows left. Only a unit
        // without such a schedule, like Barra above, gets the default title.
        QCOMPARE(centro->findChild<QLabel *>(QStringLiteral("weekendTitle"))->text(), QStringLiteral("Plantão Fim de Semana"));
    }

    // The editor's controller goes with its screen: an answer that arrives
    // after the screen left tells nothing on the screen below.
    void answersAfterTheScreenLeftSayNothing()
    {
        Editor e;
        QVERIFY(e.open());
        const QString row = kWeekendPath + QStringLiteral("/1/1");
        // The hold has to be set before the deletion is confirmed, or the reply could arrive while
        // the screen is still there.
        e.backend.hold("DELETE", row);
        e.screen->confirmDeleteWeekendRow(1, 1);
        QVERIFY(e.confirm());
        // Proves that the request has reached the backend and is waiting. Without this the screen
        // might leave before anything was sent, and the test would pass without testing a late
        // answer.
        QTRY_COMPARE(e.backend.heldCount(), 1);
        QTest::mouseClick(e.screen->backButton(), Qt::LeftButton);
        QTRY_VERIFY(!e.screen);
        e.backend.release();
        QTRY_VERIFY(e.network.idle());
        SnackBar *bar = SnackBar::current(e.app.get());
        // Another message, or none at all, is fine; only the success text of the deletion must not
        // appear. The bar is looked up through the app because the screen no longer exists.
        QVERIFY(!bar || bar->text() != QStringLiteral("Fim de semana removido com sucesso!"));
    }

    void failedLoadKeepsTheCards()
    {
        Editor e;
        QVERIFY(e.open());
        // Set after open, so the first load succeeds and fills the cards, and only the refresh
        // fails.
        e.backend.on("GET", kSchedulesPath, FakeReply::json(500, "{}"));
        QTest::mouseClick(e.screen->refreshButton(), Qt::LeftButton);
        QVERIFY(e.screen->isLoading());
        // The body "{}" holds no message, so the text after the status is the app's own fallback.
        // In failedMoveReloadsThenTells the backend's message stands in that place.
        QTRY_COMPARE(e.snack(), QStringLiteral("Erro ao carregar escalas: Erro 500: Falha ao carregar escalas."));
        QCOMPARE(e.snackKind(), SnackBar::Kind::Default);
        settle();
        QCOMPARE(e.screen->unitCards().size(), 2);
        QCOMPARE(names(e.cell(1, 2)), QStringList{QStringLiteral("Carla Mendes")});
    }

    void emptyScheduleSet()
    {
        Editor e;
        // An empty object is a successful answer with no units, so the screen must show its empty
        // state and not an error. The reply is set before opening because the load starts there.
        QVERIFY(e.open(QStringLiteral("admin"), true,
                       [](FakeBackend &b) { b.on("GET", kSchedulesPath, FakeReply::json(200, "{}")); }));
        settle();
        QVERIFY(e.screen->findChild<QWidget *>(QStringLiteral("unitsEmpty")));
        QVERIFY(e.screen->unitCards().isEmpty());
    }

    void swapRecordsUnderTheUnits()
    {
        Editor e;
        QVERIFY(e.open());
        ShiftChangeRecordsPanel *records = e.screen->swapRecords();
        QVERIFY(records);
        QTRY_COMPARE(records->recordRows().size(), 1);
        // The records have a request of their own, counted apart from that of the schedules.
        QCOMPARE(e.count("GET", kSwapsPath), 1);
        // The screen's load renews them.
        QTest::mouseClick(e.screen->refreshButton(), Qt::LeftButton);
        QTRY_COMPARE(e.count("GET", kSwapsPath), 2);
        QTRY_VERIFY(!e.screen->isLoading());
        // The floating button's third entry opens a new record.
        SpeedDial *dial = e.screen->speedDial();
        QTest::mouseClick(dial->mainButton(), Qt::LeftButton);
        QVERIFY(dial->isOpen());
        // Index 2 is "Adicionar Troca de Plantão", the order checked in onlyPostersGetAnEditor.
        // The label is clicked only once the dial is open.
        QTest::mouseClick(dial->actionLabels().at(2), Qt::LeftButton);
        auto *dialog = e.dialog<AddShiftChangeDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), QStringLiteral("Adicionar Troca"));
        dialog->reject();
    }

    // A change at the foot of the page reloads everything: the page stays
    // where the user was, and does not move while the load runs.
    void aReloadKeepsThePlace_data()
    {
        QTest::addColumn<bool>("byDeletion");
        QTest::newRow("swap record deleted") << true;
        QTest::newRow("refresh") << false;
    }
    void aReloadKeepsThePlace()
    {
        QFETCH(bool, byDeletion);
        Editor e;
        QVERIFY(e.open());
        e.backend.on("DELETE", kSwapsPath + QStringLiteral("/8"), FakeReply::json(200, R"({"message": "ok"})"));
        // A low window makes the page much longer than its view; the wait for a maximum above 300
        // ensures there is a place to lose.
        e.app->resize(1400, 600);
        ShiftChangeRecordsPanel *records = e.screen->swapRecords();
        QTRY_COMPARE(records->recordRows().size(), 1);
        QScrollBar *bar = e.screen->page()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 300);
        // The bottom is the most sensitive place: a scroll bar clamps its value to its maximum, so
        // any shrinking of the page during the reload would pull it up.
        bar->setValue(bar->maximum());
        const int place = bar->value();
        // Remembers the smallest value the bar ever had. A page that jumped up and came back would
        // pass a comparison at the end, but not the check of lowest.
        int lowest = place;
        QObject::connect(bar, &QScrollBar::valueChanged, [&lowest](int value) { lowest = std::min(lowest, value); });

        // The reloads wait until the page has been laid out while they run.
        e.backend.hold("GET", kSchedulesPath);
        e.backend.hold("GET", kSwapsPath);
        if (byDeletion) {
            QTest::mouseClick(records->recordRows().at(0)->findChild<QToolButton *>(QStringLiteral("deleteRecord")),
                              Qt::LeftButton);
            QVERIFY(e.confirm());
            QTRY_COMPARE(e.snack(), QStringLiteral("Troca de plantão excluída com sucesso!"));
        } else {
            QTest::mouseClick(e.screen->refreshButton(), Qt::LeftButton);
        }
        // Two held requests in both rows: deleting a record also reloads the schedules, and
        // refreshing also reloads the records.
        QTRY_COMPARE(e.backend.heldCount(), 2);
        QVERIFY(e.screen->isLoading() && records->isLoading());
        QCoreApplication::processEvents();   // the waiting page laid out
        // Laying out one widget can post a layout request for its parent, so one pass may not
        // reach the page; three passes let the changes travel upwards. Only layout events are
        // delivered here, nothing else that is queued.
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(bar->value(), place);
        // Holding is switched off before the release, so that a later request to these paths is
        // answered directly. The two releases that follow are for the two held replies.
        e.backend.hold("GET", kSchedulesPath, false);
        e.backend.hold("GET", kSwapsPath, false);
        e.backend.release();
        e.backend.release();
        QTRY_VERIFY(!e.screen->isLoading() && !records->isLoading());
        QTRY_COMPARE(e.screen->unitCards().size(), 2);
        QTRY_COMPARE(records->recordRows().size(), 1);
        // New cards can change the page's height only when they are laid out, so the final
        // position is read after these passes.
        for (int pass = 0; pass < 3; ++pass)   // the layouts of the new cards
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(bar->value(), place);
        QCOMPARE(lowest, place);
    }

    void timeSlotsOpenWithTheUnits()
    {
        Editor e;
        // The unit list is emptied before opening, which lets the check below tell that the screen
        // shows the backend's list and not the units of the schedule cards.
        QVERIFY(e.open(QStringLiteral("admin"), true,
                       [](FakeBackend &b) { b.on("GET", "/api/unidades", FakeReply::json(200, "[]")); }));
        e.screen->openTimeSlots();
        // The new screen is polled for at the top of the navigator, as it need not be there when
        // openTimeSlots returns.
        QTRY_VERIFY(qobject_cast<HorariosAdminScreen *>(e.app->navigator()->top()));
        QVERIFY(qobject_cast<HorariosAdminScreen *>(e.app->navigator()->top())->unidades().isEmpty());
        // The time slots screen is pushed on top of the editor and does not replace it: two
        // screens stay beneath.
        QCOMPARE(e.app->navigator()->depth(), 3);
    }
};

QTEST_MAIN(EscalaMedicaAdminTest)
#include "test_escala_medica_admin.moc"
