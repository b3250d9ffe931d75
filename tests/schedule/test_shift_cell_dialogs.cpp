/*
 * Drives the dialog for one shift and the dialog for many shifts at once with simulated clicks and
 * keys, then checks the JSON that each hands to its save callback. Host owns a shown window, opens
 * dialogs on it and records the latest result with a count of saves, so a refused save shows up as
 * a count that stays at 0. The weekday is read from the dialog's title, which is why many cases
 * differ in the title alone. Dialogs are deleted by a posted event after they close, so cases that
 * check the closing watch a QPointer, and cleanup handles what is still queued.
 */
#include "support/medico_records.h"

#include "widgets/behaviour/behaviour.h"
#include "widgets/schedule/multi_select_field.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/brand_check_box.h"
#include "widgets/common/text_field.h"
#include "widgets/schedule/add_edit_shift_dialog.h"
#include "widgets/schedule/batch_add_shift_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <optional>

using Target = ShiftDoctorTile::Target;

namespace {

using MedicoRecords::slot;

// Fields other than these three keep the defaults of Medico. Without a schedule the doctor has no
// base hours on any day.
Medico doctor(int id, const QString &name, QList<HorarioMedico> schedule = {})
{
    Medico m;
    m.id = id;
    m.name = name;
    m.schedule = std::move(schedule);
    return m;
}

// Ana works two Monday slots and a Saturday one; Bruno only on Tuesday;
// Élida has an accent; two different doctors are called "Carla Mendes".
QList<Medico> doctors()
{
    // The first argument of slot is the weekday, 1 for Monday up to 6 for Saturday. Ana's list
    // also holds a Tuesday slot, 09:00-10:00, between her two Monday ones, so hours taken by
    // position instead of by day would show in the Monday cases.
    return {doctor(1, QStringLiteral("Ana Lima"),
                   {slot(1, "08:00", "12:00"), slot(2, "09:00", "10:00"), slot(1, "14:00", "18:00"),
                    slot(6, "08:00", "12:00")}),
            doctor(2, QStringLiteral("Bruno Dias"), {slot(2, "13:00", "18:00")}),
            doctor(3, QStringLiteral("Élida Ramos")), doctor(4, QStringLiteral("Carla Mendes")),
            doctor(5, QStringLiteral("Carla Mendes"))};
}

// An omitted value and an empty one differ: nullopt is written as null in the saved JSON, while an
// empty QString is written as "". The cases rely on that difference.
DoctorEntry entry(const QString &name, std::optional<QString> hours = std::nullopt,
                  std::optional<QString> notes = std::nullopt, std::optional<int> horarioId = std::nullopt)
{
    DoctorEntry e;
    e.name = name;
    e.HorarioInicioFim = std::move(hours);
    e.notes = std::move(notes);
    e.horarioId = horarioId;
    return e;
}

// dump() without an indent writes no spaces or line breaks, so the expected strings must match in
// key order as well as in values.
QString jsonText(const Json &value) { return QString::fromStdString(value.dump()); }

// Keeps the order of slotChips(), which ends with the "Outro" chip, so expected lists need that
// entry too.
QStringList chipTexts(const ShiftDoctorTile *tile)
{
    QStringList out;
    for (QAbstractButton *chip : tile->slotChips())
        out << chip->text();
    return out;
}

// A window that hosts the dialogs and their snack bars.
struct Host {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Holds the latest result and stays empty until the first save; a case must know that a save
    // happened before it dereferences this.
    std::optional<Json> saved;
    // Counted apart from the result, so that a second, unwanted save would be noticed even if it
    // delivered the same JSON.
    int saves = 0;

    Host()
    {
        window->resize(1000, 800);
        // The result of the wait below is dropped on purpose with a cast: a window that is slow to
        // appear does not fail the case at this point.
        window->show();
        (void)QTest::qWaitForWindowExposed(window.get());
    }
    // Opens a shift dialog whose result lands in saved and saves. The caller gets a plain pointer
    // that it must not delete: the dialog goes away by itself once it is closed.
    AddEditShiftDialog *shift(DialogMode mode, const QString &title, AddEditShiftDialog::InitialData initial = {},
                              QList<Medico> offered = doctors())
    {
        auto *dialog = new AddEditShiftDialog(mode, std::move(offered), title, std::move(initial),
                                              [this](const Json &result) {
                                                  saved = result;
                                                  ++saves;
                                              },
                                              window.get());
        // Closing posts the deletion instead of doing it at once, so the pointer stays usable
        // right after a click and dies when the event loop handles the event.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // open() returns immediately, unlike exec(), which would block the case until somebody
        // closed the dialog.
        dialog->open();
        return dialog;
    }
    BatchAddShiftDialog *batch()
    {
        QList<Unidade> units;
        // The ids are not list positions, so a result that held an index instead of an id would be
        // caught: batchResult chooses 20 and expects 20, not 1.
        for (int id : {10, 20}) {
            Unidade u;
            u.id = id;
            u.nome = id == 10 ? QStringLiteral("Centro") : QStringLiteral("Barra");
            units << u;
        }
        // Records in the same two members as shift(), so the checks on saves and saved read the
        // same for both dialogs.
        auto *dialog = new BatchAddShiftDialog(doctors(), units, [this](const Json &result) {
            saved = result;
            ++saves;
        }, window.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        return dialog;
    }
    QString snack() const
    {
        // No snack bar gives an empty text, so a comparison with an expected message fails cleanly
        // instead of dereferencing null.
        SnackBar *bar = SnackBar::current(window.get());
        return bar ? bar->text() : QString();
    }
};

// Looks a tile up by doctor id because two of the doctors share a name. The target selects the
// working list or one of the two weekend lists. An id that is not offered gives null, and callers
// use the result unchecked.
ShiftDoctorTile *tile(AddEditShiftDialog *dialog, int id, Target target = Target::Working)
{
    for (ShiftDoctorTile *t : dialog->tiles(target))
        if (t->doctor().id == id)
            return t;
    return nullptr;
}

} // namespace

// Each private slot is one case. A slot whose name ends in _data supplies the rows, and Qt Test
// runs the slot of the same name once per row.
class ShiftCellDialogsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each case and each data row. The null receiver means the pending
    // deletions of all objects are carried out, so a closed dialog does not linger into the next
    // case.
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The chips follow the first weekday of segunda…sexta the title names;
    // the subtitle the last of all seven, tested in week order.
    void weekdayFromTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("chipDay");       // 0: none
        QTest::addColumn<int>("subtitleDay");   // 0: none
        QTest::newRow("Monday cell") << QStringLiteral("Editar Plantão - Segunda (08h00-13h00)") << 1 << 1;
        QTest::newRow("Tuesday, accent") << QStringLiteral("Editar Plantão - Terça (13h00-18h00)") << 2 << 2;
        // Saturday is day 6, beyond the Monday to Friday range of the chips, so the chip lookup
        // gives nothing while the subtitle lookup gives 6.
        QTest::newRow("Saturday cell") << QStringLiteral("Editar Plantão - Sábado (2ª Semana)") << 0 << 6;
        QTest::newRow("Sunday cell") << QStringLiteral("Editar Plantão - Domingo (1ª Semana)") << 0 << 7;
        // "Semana" is not mistaken for a day name, so both lookups come back empty.
        QTest::newRow("new weekend") << QStringLiteral("Adicionar Fim de Semana") << 0 << 0;
        // Sexta stands first in the text, but the search goes by the week: Monday is met first and
        // gives 1 for the chips, Friday is the last match and gives 5 for the subtitle. Upper case
        // is accepted.
        QTest::newRow("two weekdays") << QStringLiteral("SEXTA ou segunda") << 1 << 5;
        // The chip lookup stops at Thursday, 4; the subtitle lookup goes on and ends with
        // Saturday, 6.
        QTest::newRow("weekday and Saturday") << QStringLiteral("Quinta e Sábado") << 4 << 6;
        QTest::newRow("other day") << QStringLiteral("Editar Plantão - Dia (08h00-13h00)") << 0 << 0;
    }
    void weekdayFromTitle()
    {
        QFETCH(QString, title);
        QFETCH(int, chipDay);
        QFETCH(int, subtitleDay);
        // Both functions return an optional. Real days run from 1 to 7, so 0 is free to stand for
        // no day.
        QCOMPARE(AddEditShiftDialog::getDiaSemanaFromContext(title).value_or(0), chipDay);
        QCOMPARE(AddEditShiftDialog::subtitleDay(title).value_or(0), subtitleDay);
    }

    void baseSlotsAndChips_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("doctor");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QStringList>("chips");
        const QString monday = QStringLiteral("Editar Plantão - Segunda (08h00-13h00)");
        // Segunda gives day 1, and Ana has 08:00-12:00 and 14:00-18:00 on that day. The subtitle
        // joins them with a slash, each one becomes a chip, and her Tuesday slot is left out.
        QTest::newRow("two Monday slots") << monday << 1 << QStringLiteral("Base: 08:00-12:00 / 14:00-18:00")
                                          << QStringList{QStringLiteral("08:00-12:00"), QStringLiteral("14:00-18:00"),
                                                         QStringLiteral("Outro")};
        // Bruno's single slot is on day 2. The title does name a day here, hence a text that
        // differs from the one for a title without a day.
        QTest::newRow("nothing on Monday") << monday << 2 << QStringLiteral("Sem horário base para este dia")
                                           << QStringList{QStringLiteral("Outro")};
        // Ana's slot on day 6 reaches the subtitle, but chips are offered for Monday to Friday, so
        // "Outro" stands alone.
        QTest::newRow("Saturday: subtitle, no chips")
            << QStringLiteral("Editar Plantão - Sábado (1ª Semana)") << 1 << QStringLiteral("Base: 08:00-12:00")
            << QStringList{QStringLiteral("Outro")};
        // Ana has base hours, yet without a day there is nothing to select them by, so none are
        // shown.
        QTest::newRow("no day in the title") << QStringLiteral("Editar Plantão") << 1
                                             << QStringLiteral("Sem horário base") << QStringList{QStringLiteral("Outro")};
    }
    void baseSlotsAndChips()
    {
        QFETCH(QString, title);
        QFETCH(int, doctor);
        QFETCH(QString, subtitle);
        QFETCH(QStringList, chips);
        Host host;
        AddEditShiftDialog *dialog = host.shift(DialogMode::editShift, title);
        ShiftDoctorTile *t = tile(dialog, doctor);
        QCOMPARE(t->subtitle()->text(), subtitle);
        // isVisibleTo asks whether the section would show if its tile did, so the answer does not
        // depend on where the tile lies in the dialog.
        QVERIFY(!t->tickedSection()->isVisibleTo(t));
        // The chips belong to the section that opens on a tick, so the box is clicked before they
        // are read.
        t->checkBox()->click();
        QVERIFY(t->tickedSection()->isVisibleTo(t));
        QCOMPARE(chipTexts(t), chips);
        dialog->reject();
    }

    // Follows one list of entries through ticks, typing and a save. New entries are appended,
    // which is why last() finds the doctor ticked most recently.
    void tickingNotesAndTimes()
    {
        Host host;
        AddEditShiftDialog::InitialData initial;
        // Bruno is an offered doctor, so his tile starts ticked. "Dr. Externo" matches no offered
        // doctor and has no tile; his entry must still come through the save unchanged.
        initial.doctors = {entry(QStringLiteral("Bruno Dias"), QStringLiteral("13:00-18:00"), QStringLiteral("Cobre"), 9),
                           entry(QStringLiteral("Dr. Externo"), QStringLiteral("07:00-08:00"))};
        AddEditShiftDialog *dialog =
            host.shift(DialogMode::editShift, QStringLiteral("Editar Plantão - Segunda (08h00-13h00)"), initial);
        ShiftDoctorTile *ana = tile(dialog, 1);
        ShiftDoctorTile *bruno = tile(dialog, 2);
        QVERIFY(bruno->isTicked());
        QCOMPARE(bruno->notesField()->text(), QStringLiteral("Cobre"));
        QVERIFY(!ana->isTicked());

        // A ticked doctor's note and chip go into the entry.
        ana->checkBox()->click();
        // A fresh tick starts with empty hours and an empty note rather than null, and with no
        // horarioId.
        QCOMPARE(dialog->workingEntries().last(), entry(QStringLiteral("Ana Lima"), QString(), QString()));
        QTest::keyClicks(ana->notesField()->lineEdit(), QStringLiteral("Sala 2"));
        // Chip 1 is Ana's second Monday slot, 14:00-18:00; chip 0 would be 08:00-12:00.
        QTest::mouseClick(ana->slotChips().at(1), Qt::LeftButton);
        QCOMPARE(dialog->workingEntries().last(),
                 entry(QStringLiteral("Ana Lima"), QStringLiteral("14:00-18:00"), QStringLiteral("Sala 2")));
        // Typing goes on after the chip was chosen: the field must still hold "Sala 2", so that
        // one more key gives "Sala 2!".
        QTest::keyClicks(ana->notesField()->lineEdit(), QStringLiteral("!"));
        QCOMPARE(dialog->workingEntries().last().notes, std::optional<QString>(QStringLiteral("Sala 2!")));

        // Untick and tick again: note and time gone, the doctor moves to the end.
        bruno->checkBox()->click();
        QCOMPARE(bruno->notesField()->text(), QString());
        bruno->checkBox()->click();
        // Three again: unticking removed Bruno's entry and ticking appended a new one behind Dr.
        // Externo and Ana.
        QCOMPARE(dialog->workingEntries().size(), 3);
        // Nothing of the old entry returns, not even horarioId 9, since the expected entry is
        // built without one.
        QCOMPARE(dialog->workingEntries().last(), entry(QStringLiteral("Bruno Dias"), QString(), QString()));

        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(host.saves, 1);
        // The array follows the order of the entries, so Bruno, who began first, comes last. Dr.
        // Externo keeps the null note he came with, while Bruno's new entry has empty strings.
        QCOMPARE(jsonText(*host.saved),
                 QStringLiteral(R"({"doctors":[)"
                                R"({"name":"Dr. Externo","HorarioInicioFim":"07:00-08:00","notes":null,"horarioId":null},)"
                                R"({"name":"Ana Lima","HorarioInicioFim":"14:00-18:00","notes":"Sala 2!","horarioId":null},)"
                                R"({"name":"Bruno Dias","HorarioInicioFim":"","notes":"","horarioId":null}]})"));
    }

    void otherTimeAsksTwice_data()
    {
        QTest::addColumn<bool>("cancelEnd");
        QTest::newRow("both chosen") << false;
        QTest::newRow("end cancelled") << true;
    }
    void otherTimeAsksTwice()
    {
        QFETCH(bool, cancelEnd);
        Host host;
        AddEditShiftDialog::InitialData initial;
        initial.doctors = {entry(QStringLiteral("Ana Lima"), QStringLiteral("08:00-12:00"))};
        AddEditShiftDialog *dialog =
            host.shift(DialogMode::editShift, QStringLiteral("Editar Plantão - Segunda (08h00-13h00)"), initial);
        QStringList asked;
        // Takes the place of the time dialog so that the case can answer at once. Each question is
        // noted before it is answered, so a size of 1 means the start is being asked and a size of
        // 2 the end.
        dialog->setTimePicker([&](QWidget *, QTime initialTime, const QString &help) -> std::optional<QTime> {
            asked << initialTime.toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + help;
            if (asked.size() == 1)
                return QTime(7, 30);
            if (cancelEnd)
                return std::nullopt;
            return QTime(19, 5);
        });
        ShiftDoctorTile *ana = tile(dialog, 1);
        QCOMPARE(ana->slotChips().at(0)->text(), QStringLiteral("08:00-12:00"));
        QTest::mouseClick(ana->otherChip(), Qt::LeftButton);
        // The start opens on 08:00. The end opens on 18:00, although Ana's entry ends at 12:00 and
        // the start just chosen was 07:30. Both rows ask twice, because the cancel comes with the
        // second question.
        QCOMPARE(asked, (QStringList{QStringLiteral("08:00 Selecione o Horário de Início"),
                                     QStringLiteral("18:00 Selecione o Horário de Fim")}));
        // Cancelling the end also discards the 07:30 already chosen and leaves the old hours
        // whole. With both answers, 7:30 and 19:05 are written with two digits each, as
        // 07:30-19:05.
        QCOMPARE(dialog->workingEntries().first().HorarioInicioFim,
                 std::optional<QString>(cancelEnd ? QStringLiteral("08:00-12:00") : QStringLiteral("07:30-19:05")));
        dialog->reject();
    }

    void searchAndSharedNames()
    {
        Host host;
        AddEditShiftDialog *dialog =
            host.shift(DialogMode::editShift, QStringLiteral("Editar Plantão - Terça (08h00-13h00)"));
        // Gives the ids of the tiles that the search leaves visible, in tile order, so one
        // comparison checks both the filter and the order.
        auto shown = [&] {
            QList<int> ids;
            for (ShiftDoctorTile *t : dialog->tiles())
                if (t->isVisibleTo(dialog))
                    ids << t->doctor().id;
            return ids;
        };
        tile(dialog, 1)->checkBox()->click();
        QTest::keyClicks(dialog->searchField(), QStringLiteral("CARLA"));
        QCOMPARE(shown(), (QList<int>{4, 5}));
        dialog->searchField()->setText(QStringLiteral("elida"));   // no accent: no match
        QCOMPARE(shown(), QList<int>{});
        // setText replaces the whole search text. The small "é" finds "Élida", so ignoring case
        // covers accented letters too.
        dialog->searchField()->setText(QStringLiteral("éli"));
        QCOMPARE(shown(), QList<int>{3});

        // Two doctors of one name share one entry.
        tile(dialog, 5)->checkBox()->click();
        QVERIFY(tile(dialog, 4)->isTicked() && tile(dialog, 4)->checkBox()->isChecked());
        // The first click takes the shared entry away and the second adds it again. Had each tile
        // kept its own entry, the name would turn up twice in the saved list.
        tile(dialog, 4)->checkBox()->click();
        tile(dialog, 4)->checkBox()->click();
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // Ana, hidden by the search, is still saved.
        QStringList saved;
        for (const Json &d : host.saved->at("doctors"))
            saved << QString::fromStdString(d.at("name").get<std::string>());
        QCOMPARE(saved, (QStringList{QStringLiteral("Ana Lima"), QStringLiteral("Carla Mendes")}));
    }

    void cancelAndEmptySave()
    {
        Host host;
        AddEditShiftDialog::InitialData initial;
        initial.doctors = {entry(QStringLiteral("Ana Lima"))};
        AddEditShiftDialog *dialog =
            host.shift(DialogMode::editShift, QStringLiteral("Editar Plantão - Quarta (08h00-13h00)"), initial);
        // Ana starts ticked through the initial entries, so this click unticks her, and cancelling
        // must drop that change.
        tile(dialog, 1)->checkBox()->click();
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QCOMPARE(host.saves, 0);

        // Opens with the same initial entries. If the cancelled change had leaked into them, Ana
        // would start unticked, the click below would tick her and the saved list would not be
        // empty.
        dialog = host.shift(DialogMode::editShift, QStringLiteral("Editar Plantão - Quarta (08h00-13h00)"), initial);
        QPointer<AddEditShiftDialog> guard(dialog);
        tile(dialog, 1)->checkBox()->click();
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // Editing a shift down to no doctors is a valid save: an empty array is delivered, not a
        // refusal.
        QCOMPARE(jsonText(*host.saved), QStringLiteral(R"({"doctors":[]})"));
        QTRY_VERIFY(!guard);   // closed at once
    }

    void newWeekend()
    {
        Host host;
        AddEditShiftDialog::InitialData initial;
        // The gaps make week numbers differ from item positions, so the two cannot be confused in
        // the result.
        initial.availableWeeks = {2, 4, 5};
        AddEditShiftDialog *dialog = host.shift(DialogMode::addWeekend, QStringLiteral("Adicionar Fim de Semana"), initial);
        QCOMPARE(dialog->dayTabs()->tabText(0), QStringLiteral("Sábado"));
        QCOMPARE(dialog->dayTabs()->tabText(1), QStringLiteral("Domingo"));
        // No week is chosen in advance; the user has to pick one, which the first save attempt
        // below relies on.
        QCOMPARE(dialog->weekField()->currentIndex(), -1);
        QCOMPARE(dialog->weekField()->itemText(0), QStringLiteral("2ª Semana"));
        // Ana does have a Saturday slot, but the subtitle follows the title, which names no day
        // here, and not the tab she is listed under.
        QCOMPARE(tile(dialog, 1, Target::Saturday)->subtitle()->text(), QStringLiteral("Sem horário base"));
        // Weekend tiles have no note field, which is why the saved notes are null instead of
        // empty.
        QVERIFY(!tile(dialog, 1, Target::Saturday)->notesField());

        tile(dialog, 1, Target::Saturday)->checkBox()->click();
        tile(dialog, 2, Target::Sunday)->checkBox()->click();
        tile(dialog, 3, Target::Sunday)->checkBox()->click();
        // No week yet: refused, still open.
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(host.saves, 0);
        QCOMPARE(host.snack(), QStringLiteral("Por favor, selecione uma semana."));
        QCOMPARE(SnackBar::current(host.window.get())->kind(), SnackBar::Kind::Error);
        QVERIFY(dialog->isVisible());

        // Item 1 of the weeks 2, 4 and 5 is week 4, the number expected in week_of_month. The
        // ticks made before the refusal still count.
        dialog->weekField()->setCurrentIndex(1);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // The doctors key stays in the result, empty, while the weekend doctors go under their own
        // day in the order they were ticked.
        QCOMPARE(jsonText(*host.saved),
                 QStringLiteral(R"({"doctors":[],"week_of_month":4,)"
                                R"("saturday_doctors":[{"name":"Ana Lima","HorarioInicioFim":"","notes":null,"horarioId":null}],)"
                                R"("sunday_doctors":[{"name":"Bruno Dias","HorarioInicioFim":"","notes":null,"horarioId":null},)"
                                R"({"name":"Élida Ramos","HorarioInicioFim":"","notes":null,"horarioId":null}]})"));
    }

    void noWeekLeft()
    {
        Host host;
        AddEditShiftDialog *dialog = host.shift(DialogMode::addWeekend, QStringLiteral("Adicionar Fim de Semana"));
        // The default InitialData lists no weeks, so weekField() is null and a notice takes its
        // place. Saving is still refused with the request to choose a week.
        QVERIFY(!dialog->weekField());
        QCOMPARE(dialog->noWeeksNotice()->text(), QStringLiteral("Todos os fins de semana já foram adicionados."));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(host.saves, 0);
        QCOMPARE(host.snack(), QStringLiteral("Por favor, selecione uma semana."));
        dialog->reject();
    }

    // ------------------------------------------------------------- batch

    void batchOffersFixedDaysAndSlots()
    {
        Host host;
        BatchAddShiftDialog *dialog = host.batch();
        QCOMPARE(dialog->title(), QStringLiteral("Adicionar Plantões em Lote"));
        QStringList days;
        for (const MultiSelectItem &item : dialog->daysField()->items())
            days << item.label;
        QCOMPARE(days, (QStringList{QStringLiteral("Segunda"), QStringLiteral("Terça"), QStringLiteral("Quarta"),
                                    QStringLiteral("Quinta"), QStringLiteral("Sexta")}));
        QStringList slotLabels;
        for (const MultiSelectItem &item : dialog->slotsField()->items())
            slotLabels << item.label;
        QCOMPARE(slotLabels, (QStringList{QStringLiteral("08h00-13h00"), QStringLiteral("13h00-18h00"),
                                          QStringLiteral("08h00-18h00"), QStringLiteral("07h00-12h00"),
                                          QStringLiteral("12h00-17h00"), QStringLiteral("07h00-17h00")}));
        QCOMPARE(dialog->doctorsField()->prompt(), QStringLiteral("Selecione o(s) Médico(s)"));
        QCOMPARE(dialog->unitsField()->dialogTitle(), QStringLiteral("Unidades"));
        dialog->reject();
    }

    void batchRefusesAnEmptyField_data()
    {
        QTest::addColumn<int>("filled");   // how many of the four fields get a choice
        QTest::newRow("nothing") << 0;
        // Fields are filled from the front, so three leaves the time slots empty.
        QTest::newRow("three of four") << 3;
    }
    void batchRefusesAnEmptyField()
    {
        QFETCH(int, filled);
        Host host;
        BatchAddShiftDialog *dialog = host.batch();
        // The order must match that of choices below, since both are read with the same index.
        QList<MultiSelectField *> fields{dialog->doctorsField(), dialog->unitsField(), dialog->daysField(),
                                         dialog->slotsField()};
        const QList<QVariantList> choices{{1}, {10}, {2}, {QStringLiteral("08h00-13h00")}};
        for (int i = 0; i < filled; ++i)
            fields.at(i)->setSelectedValues(choices.at(i));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(host.saves, 0);
        QCOMPARE(host.snack(), QStringLiteral("Por favor, preencha todos os campos."));
        QCOMPARE(SnackBar::current(host.window.get())->kind(), SnackBar::Kind::Error);
        QVERIFY(dialog->isVisible());
        // A refusal must not cost the user the choices already made.
        for (int i = 0; i < filled; ++i)
            QCOMPARE(fields.at(i)->selectedValues(), choices.at(i));
        dialog->reject();
    }

    void batchResult()
    {
        Host host;
        BatchAddShiftDialog *dialog = host.batch();
        dialog->doctorsField()->setSelectedValues({2});
        dialog->unitsField()->setSelectedValues({20});
        // Given as 5, 1 but expected as 1, 5 in the result: the days come out in week order, not
        // in the order of choosing.
        dialog->daysField()->setSelectedValues({5, 1});
        dialog->slotsField()->setSelectedValues({QStringLiteral("07h00-17h00"), QStringLiteral("12h00-17h00")});
        // Tapping a chip removes its item; the last one empties the field.
        QTest::mouseClick(dialog->slotsField()->chips().at(0), Qt::LeftButton);
        // Chips follow the order of the offered items. 12h00-17h00 is offered before 07h00-17h00,
        // so chip 0 was the former, although it was set second, and 07h00-17h00 remains.
        QTRY_COMPARE(dialog->slotsField()->selectedValues(), QVariantList{QStringLiteral("07h00-17h00")});
        QTest::mouseClick(dialog->unitsField()->chips().at(0), Qt::LeftButton);
        QTRY_VERIFY(dialog->unitsField()->selectedValues().isEmpty());
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(host.saves, 0);

        // The refused save left the dialog open and the other fields filled, so restoring the unit
        // is enough for the next attempt.
        dialog->unitsField()->setSelectedValues({20});
        QPointer<BatchAddShiftDialog> guard(dialog);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(host.saves, 1);
        QCOMPARE(jsonText(*host.saved), QStringLiteral(R"({"doctor_ids":[2],"unit_ids":[20],"days_of_week":[1,5],)"
                                                       R"("time_slots":["07h00-17h00"]})"));
        QTRY_VERIFY(!guard);
    }

    // A field's chips are the stops right after it; Enter and space on a
    // chip remove its item and only that (the form is not sent), and the
    // keyboard stays on the chips, then on the field.
    void batchChipsByKeyboard()
    {
        Behaviour::install();
        Host host;
        BatchAddShiftDialog *dialog = host.batch();
        // Qt reports a focus widget just for the active window, so the focus checks below have to
        // wait for the dialog to become active.
        QTRY_COMPARE(QApplication::activeWindow(), dialog);
        MultiSelectField *times = dialog->slotsField();
        times->setSelectedValues({QStringLiteral("07h00-17h00"), QStringLiteral("12h00-17h00")});
        // The field's own button is found by elimination: it is the one among the field's buttons
        // that is not a chip.
        QWidget *box = nullptr;
        for (QAbstractButton *button : times->findChildren<QAbstractButton *>())
            if (!times->chips().contains(button))
                box = button;
        QVERIFY(box);
        box->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), times->chips().at(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(times->selectedValues(), QVariantList{QStringLiteral("07h00-17h00")});
        // The chip that had the focus is gone, so the focus must land on the remaining one, now at
        // index 0. It may move a little later, hence the retry.
        QTRY_COMPARE(QApplication::focusWidget(), times->chips().at(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_VERIFY(times->selectedValues().isEmpty());
        // With no chip left, the focus returns to the field's button instead of leaving the field.
        QTRY_COMPARE(QApplication::focusWidget(), box);
        QCOMPARE(host.saves, 0);
        QVERIFY(dialog->isVisible());
        dialog->reject();
    }
};

// Supplies main() with a QApplication. The moc file is included below because a Q_OBJECT class is
// declared in this source file and not in a header.
QTEST_MAIN(ShiftCellDialogsTest)
#include "test_shift_cell_dialogs.moc"
