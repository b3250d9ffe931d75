// The doctor form and the weekly hours screen as a person uses them: the
// initials, the unit, the checks before sending, the busy save, and the
// hours edited on a copy.

#include "support/medico_records.h"
#include "support/fake_backend.h"
#include "support/test_env.h"

#include "controllers/doctors/medico_form_controller.h"
#include "widgets/behaviour/behaviour.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/choice_field.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/text_field.h"
#include "widgets/doctors/add_medico_dialog.h"
#include "widgets/doctors/edit_horarios_screen.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using MedicoRecords::slot;

// The units a form offers, in combo box order: index 0 is "Varena Centro", which the adding test
// picks by that index.
QList<Unidade> units()
{
    QList<Unidade> list;
    for (const char *name : {"Varena Centro", "Varena Barra"}) {
        Unidade u;
        // The size is read before the append, so the ids run 1, 2.
        u.id = int(list.size()) + 1;
        u.nome = QString::fromUtf8(name);
        list << u;
    }
    return list;
}

// The default unit is one that units() offers, so the form can be saved as it opens; a test passes
// another name to get an unknown unit. The stored initials "HeVP" differ from the "HVP" the name
// would generate, which lets a test tell kept initials from recomputed ones.
Medico helena(const QString &unit = QStringLiteral("Varena Barra"))
{
    Medico m;
    m.id = 5;
    m.name = QStringLiteral("Helena Vasconcelos Prado");
    m.initials = QStringLiteral("HeVP");
    m.specialty = QStringLiteral("Cardiologia");
    m.crm = QStringLiteral("CRM-RJ 52.48213-7");
    m.rqe = QStringLiteral("18342");
    m.schedule = {slot(1, "08:00", "12:00"), slot(3, "13:00", "18:00")};
    m.unit = unit;
    m.specialties = {QStringLiteral("Ecocardiografia"), QStringLiteral("Arritmologia")};
    m.colorTheme = QStringLiteral("purple");
    m.sexo = QStringLiteral("F");
    return m;
}

// Gives the times in turn; no value once they are used up (cancel).
struct ScriptedPicker {
    // Taken from the front, one for each time asked: a full slot uses two, the start and then the
    // end. A test may refill the list while a screen already holds the picker.
    QList<QTime> answers;
    // The time each picker was opened with, in the order of the calls; helps records the titles
    // alongside, so the same index in both belongs to the same call.
    QList<QTime> initials;
    QStringList helps;
    EditHorariosScreen::TimePicker picker()
    {
        // The lambda captures this, not a copy of the lists, so the ScriptedPicker must outlive
        // every call the screen makes to it. In return, the test sees the recorded calls and can
        // refill the answers later.
        return [this](QWidget *, QTime initial, const QString &help) -> std::optional<QTime> {
            initials << initial;
            helps << help;
            if (answers.isEmpty())
                return std::nullopt;
            return answers.takeFirst();
        };
    }
};

// A window that hosts the form and its snack bars, against the fake backend.
struct Host {
    // Members are built in this order and destroyed in reverse: the stores are in place before the
    // backend exists, and the window with its child dialogs goes before the backend does. Keep the
    // order when adding members.
    TestStores stores = TestStores::install();
    FakeBackend backend;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Empty while the form is open. QDialog::Rejected is 0, so a plain int starting at 0 could not
    // tell a cancelled form from one that has not answered.
    std::optional<int> result;

    // Returns false if the backend cannot start or the window is not exposed in time; callers wrap
    // it in QVERIFY, which ends the test there.
    bool start()
    {
        if (!backend.start())
            return false;
        window->resize(1000, 800);
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
    // Opens the form and returns while it is still open, so the test can go on driving it; the
    // outcome lands in result later, through the runner's callback. No doctor means adding, a
    // doctor means editing.
    AddMedicoDialog *form(std::optional<Medico> medico)
    {
        auto *dialog = new AddMedicoDialog(std::move(medico), units(), window.get());
        DialogRunner::open(dialog, window.get(), [this](int r) { result = r; });
        return dialog;
    }
    // Gives an empty string when no bar is up, so a test can wait for a message or check that
    // there is none with the same call.
    QString snack() const
    {
        SnackBar *bar = SnackBar::current(window.get());
        return bar ? bar->text() : QString();
    }
    // Searches the window's whole tree, so a screen opened from within the form is found too.
    // Hidden ones are skipped, because a closed screen can remain a child until it is deleted.
    EditHorariosScreen *hoursScreen() const
    {
        for (auto *screen : window->findChildren<EditHorariosScreen *>())
            if (screen->isVisible())
                return screen;
        return nullptr;
    }
};

} // namespace

// The tests that open the form build their own Host and act through its buttons and fields, then
// look at the widgets, at the requests the fake backend received and at host.result. The last test
// needs no backend and drives an EditHorariosScreen alone. Clicks act at once, while answers,
// closing and deletion need the event loop, hence the QTRY waits.
class MedicoFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Editing: the stored initials stand until the name changes; a unit the
    // list does not hold stays unchosen and stops the save.
    void editingFillsTheFormAndChecksTheUnit()
    {
        Host host;
        QVERIFY(host.start());
        AddMedicoDialog *form = host.form(helena(QStringLiteral("Varena Tijuca")));
        QCOMPARE(form->title(), u"Editar Médico"_qs);
        QCOMPARE(form->saveButton()->caption(), u"Salvar"_qs);
        QCOMPARE(form->nomeField()->text(), u"Helena Vasconcelos Prado"_qs);
        QCOMPARE(form->iniciaisField()->text(), u"HeVP"_qs);
        QCOMPARE(form->subEspecialidadesField()->text(), u"Ecocardiografia, Arritmologia"_qs);
        QCOMPARE(form->sexoField()->value(), std::optional<QString>(u"F"_qs));
        QCOMPARE(form->colorField()->value(), std::optional<QString>(u"purple"_qs));
        QCOMPARE(form->unidadeField()->value(), std::nullopt);

        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QCOMPARE(form->unidadeField()->errorText(), u"Selecione uma unidade."_qs);
        QCOMPARE(form->nomeField()->errorText(), QString());
        // Gives a request sent by mistake time to reach the backend. Without the wait the count
        // below would be 0 whether or not the form had sent anything.
        QTest::qWait(50);
        QCOMPARE(host.backend.requests().size(), 0);
        QVERIFY(form->isVisible());

        // Changing the name replaces the stored "HeVP". The words are "helena", "v." and "prado";
        // the spaces at the ends and the doubled one add no letter, which leaves "HVP".
        form->nomeField()->lineEdit()->setText(u"  helena  v. prado "_qs);
        QCOMPARE(form->iniciaisField()->text(), u"HVP"_qs);
        form->nomeField()->lineEdit()->clear();
        QCOMPARE(form->iniciaisField()->text(), QString());
        form->reject();
        QTRY_COMPARE(host.result, std::optional<int>(QDialog::Rejected));
    }

    // Adding: every empty field and choice says so; filled in, the save is
    // busy until the backend answers and the form closes accepted.
    void addingValidatesThenSavesBusy()
    {
        Host host;
        QVERIFY(host.start());
        host.backend.on("POST", "/api/medicos", FakeReply::json(201, R"({"id":40})"));
        AddMedicoDialog *form = host.form(std::nullopt);
        QCOMPARE(form->title(), u"Adicionar Novo Médico"_qs);
        QCOMPARE(form->saveButton()->caption(), u"Adicionar"_qs);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        // The sub-specialties are required like the other texts. The initials are reported too,
        // since no name has been typed yet to fill them.
        for (TextField *field : {form->nomeField(), form->iniciaisField(), form->especialidadeField(),
                                 form->crmField(), form->subEspecialidadesField()})
            QCOMPARE(field->errorText(), u"Este campo é obrigatório."_qs);
        QCOMPARE(form->unidadeField()->errorText(), u"Selecione uma unidade."_qs);
        QCOMPARE(form->sexoField()->errorText(), u"Selecione o sexo."_qs);
        QCOMPARE(form->colorField()->errorText(), u"Selecione um tema de cor."_qs);

        // Typed key by key, so the initials have to follow each change; the accent of the first
        // letter is kept.
        QTest::keyClicks(form->nomeField()->lineEdit(), u"Ícaro Prates"_qs);
        QCOMPARE(form->iniciaisField()->text(), u"ÍP"_qs);
        QTest::keyClicks(form->especialidadeField()->lineEdit(), u"Otorrino"_qs);
        QTest::keyClicks(form->crmField()->lineEdit(), u"CRM-RJ 9"_qs);
        form->subEspecialidadesField()->setText(u"   "_qs);   // spaces pass: one empty entry
        // The expected body below shows what these indexes choose: the first unit, "M" and
        // "green".
        form->unidadeField()->comboBox()->setCurrentIndex(0);
        form->sexoField()->comboBox()->setCurrentIndex(0);
        form->colorField()->comboBox()->setCurrentIndex(2);

        // The answer is held back so the save stays in flight while the busy state is checked. The
        // request counts as held once it has arrived, which makes lastRequest() below the right
        // one to read.
        host.backend.hold("POST", "/api/medicos");
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QVERIFY(form->saveButton()->isBusy());
        QVERIFY(!form->saveButton()->isEnabled());
        // Cancel is locked as well, so the form cannot be dismissed by it while the answer is
        // still due.
        QVERIFY(!form->cancelButton()->isEnabled());
        QTRY_COMPARE(host.backend.heldCount(), 1);
        // Compared byte for byte, so the order of the keys is part of the check. The three spaces
        // typed as sub-specialties arrive as one empty string.
        QCOMPARE(host.backend.lastRequest().body,
                 QByteArray(R"({"nome":"Ícaro Prates","iniciais":"ÍP","especialidade_principal":"Otorrino",)"
                            R"("crm":"CRM-RJ 9","horarios":[],"unidade_atendimento":"Varena Centro",)"
                            R"("sub_especialidades":[""],"sexo":"M","colorTheme":"green"})"));
        host.backend.release();
        QTRY_COMPARE(host.result, std::optional<int>(QDialog::Accepted));
    }

    // A refused save: the red message, the form open and filled, free again.
    void refusedSaveKeepsTheForm()
    {
        Host host;
        QVERIFY(host.start());
        host.backend.on("PUT", "/api/medicos/5",
                        FakeReply::json(400, R"({"message":"Unidade de atendimento não encontrada."})"));
        AddMedicoDialog *form = host.form(helena());
        // The form opens valid, with a known unit and every field filled, so this first click goes
        // straight to the PUT.
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(host.snack(),
                     u"Ocorreu um erro: Erro 400: Falha ao atualizar médico. Resposta: Unidade de atendimento não encontrada."_qs);
        QCOMPARE(SnackBar::current(host.window.get())->kind(), SnackBar::Kind::Error);
        QVERIFY(form->isVisible());
        QVERIFY(!form->saveButton()->isBusy());
        QVERIFY(form->cancelButton()->isEnabled());
        QCOMPARE(form->crmField()->text(), u"CRM-RJ 52.48213-7"_qs);
        // An empty result means the runner has not been answered: the form did not close, not even
        // as rejected.
        QVERIFY(!host.result);
        form->reject();
    }

    // The hours screen works on a copy: going back changes nothing and says
    // nothing; saving hands the list to the form with the blue note and the
    // doctor the form was given keeps its hours.
    void hoursScreenEditsACopy()
    {
        Host host;
        QVERIFY(host.start());
        const Medico given = helena();
        AddMedicoDialog *form = host.form(given);
        form->horariosButton()->click();
        EditHorariosScreen *screen = nullptr;
        // QTRY_VERIFY evaluates its expression again until it is true, so the assignment leaves
        // the screen found last in the variable. The inner parentheses mark the = as intended.
        QTRY_VERIFY((screen = host.hoursScreen()));
        QCOMPARE(screen->geometry().size(), host.window->size());
        ScriptedPicker picks{{QTime(14, 0), QTime(18, 0)}, {}, {}};
        screen->setTimePicker(picks.picker());
        screen->adicionarHorario(2);
        QCOMPARE(picks.helps, (QStringList{u"Selecione o Horário de Início"_qs, u"Selecione o Horário de Fim"_qs}));
        // The second picker opens on the start just chosen, 14:00, not on a fixed time.
        QCOMPARE(picks.initials.at(1), QTime(14, 0));
        // The QPointer turns null when the screen is destroyed, which a raw pointer would not
        // show. After that, screen must not be used until it is assigned again below.
        QPointer<EditHorariosScreen> closed(screen);
        screen->backButton()->click();
        QTRY_VERIFY(!closed);   // deleted once its runner has answered
        QCOMPARE(form->controller()->horarios(), given.schedule);
        QCOMPARE(host.snack(), QString());

        form->horariosButton()->click();
        QTRY_VERIFY((screen = host.hoursScreen()));
        // The second screen starts from the form's hours, so the slot dropped with the first one
        // must not reappear.
        QCOMPARE(screen->dayRows(2), QStringList());
        picks.answers = {QTime(0, 5), QTime(9, 30)};
        screen->setTimePicker(picks.picker());
        screen->adicionarHorario(7);
        // The index counts through the whole list, not one day. The list is then day 1, day 3 and
        // the new day 7 slot; removing 0 leaves days 3 and 7, as compared below.
        screen->removerHorario(0);
        screen->saveButton()->click();
        QTRY_VERIFY(!host.hoursScreen());
        QTRY_COMPARE(form->controller()->horarios(),
                     (QList<HorarioMedico>{slot(3, "13:00", "18:00"), slot(7, "00:05", "09:30")}));
        QCOMPARE(host.snack(), u"Horários atualizados localmente. Salve o médico para persistir."_qs);
        QCOMPARE(SnackBar::current(host.window.get())->kind(), SnackBar::Kind::Info);
        QCOMPARE(given.schedule, (QList<HorarioMedico>{slot(1, "08:00", "12:00"), slot(3, "13:00", "18:00")}));
        form->reject();
    }

    // The hours by keyboard alone: Tab goes through the days' heads (never
    // stopping on the page around them, which is never ringed), Enter or
    // space opens a day, and its "Adicionar Turno" sets hours.
    void hoursScreenByKeyboard()
    {
        Behaviour::install();
        Host host;
        QVERIFY(host.start());
        AddMedicoDialog *form = host.form(std::nullopt);
        form->horariosButton()->click();
        EditHorariosScreen *screen = nullptr;
        QTRY_VERIFY((screen = host.hoursScreen()));
        // Focus counts only in the active window, so the keys below need the screen to be active
        // first.
        QTRY_COMPARE(QApplication::activeWindow(), screen);
        ScriptedPicker picks{{QTime(14, 0), QTime(18, 0)}, {}, {}};
        screen->setTimePicker(picks.picker());

        // Every day is closed: the heads are the stops between the bar's
        // buttons.
        QList<QWidget *> heads;
        // Days are numbered from 1 and the list from 0, so day 2 is heads.at(1). This order is
        // also the Tab order expected below.
        for (int day = 1; day <= 7; ++day)
            heads << screen->dayPanel(day)->findChild<QWidget *>(u"dayHeader"_qs);
        screen->saveButton()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(screen->saveButton()->hasFocus());
        QList<QWidget *> reached;
        for (int i = 0; i < 7; ++i) {
            // The key goes to whatever holds the focus now, so each step continues from where the
            // last one led, as it would for a person.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_VERIFY(QApplication::focusWidget() && !qobject_cast<QScrollArea *>(QApplication::focusWidget()));
            reached << QApplication::focusWidget();
            QVERIFY(FocusMark::ring());
            // A ring around the whole page would be about as wide as the screen; asking for more
            // than 16 pixels less rules that out.
            QVERIFY(FocusMark::ring()->width() < screen->width() - 16);
        }
        QCOMPARE(reached, heads);

        // Tuesday: opened by Enter, its hours added by Enter on the button.
        heads.at(1)->setFocus(Qt::BacktabFocusReason);
        QTest::keyClick(heads.at(1), Qt::Key_Return);
        QVERIFY(screen->isDayOpen(2));
        QTest::keyClick(heads.at(1), Qt::Key_Tab);
        auto *add = screen->dayPanel(2)->findChild<QPushButton *>(u"addTurno"_qs);
        QCOMPARE(QApplication::focusWidget(), add);
        // The scripted picker answers within the key press, so the new row can be compared without
        // waiting.
        QTest::keyClick(add, Qt::Key_Return);
        QCOMPARE(screen->dayRows(2), QStringList{u"14:00 - 18:00"_qs});
        // Enter on a button inside a dialog could also trigger the dialog's default button; the
        // screen must still be open.
        QVERIFY(host.hoursScreen());

        // Back up the day: its new row's bin, then its head.
        auto *bin = screen->dayPanel(2)->findChild<QToolButton *>(u"removeSlot"_qs);
        QTRY_VERIFY(bin->isVisible());
        // Adding a row must leave the focus on the button, otherwise the way back up the day would
        // start somewhere else.
        QCOMPARE(QApplication::focusWidget(), add);
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so both are sent.
        QTest::keyClick(add, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), bin);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), heads.at(1));
        QTest::keyClick(heads.at(1), Qt::Key_Space);
        QVERIFY(!screen->isDayOpen(2));
        screen->reject();
        form->reject();
    }

    // A day's rows by start, the subtitle counting them, panels open where
    // there are slots; a cancelled picker adds nothing; of two identical
    // slots the bin removes one.
    void hoursScreenDays()
    {
        const QList<HorarioMedico> given = {slot(1, "15:30", "18:00"), slot(1, "08:00", "12:00"),
                                            slot(4, "09:00", "10:00"), slot(4, "09:00", "10:00")};
        // Built on the stack and not shown: the rows, subtitles and open days can be read without
        // a window.
        EditHorariosScreen screen(given);
        ScriptedPicker picks{{QTime(14, 0), QTime(15, 0)}, {}, {}};
        screen.setTimePicker(picks.picker());
        QVERIFY(screen.isDayOpen(1));
        QVERIFY(!screen.isDayOpen(2));
        QCOMPARE(screen.daySubtitle(2), u"Nenhum horário definido"_qs);

        screen.adicionarHorario(1);
        // The new slot is shown between the other two by its start, yet in horarios() it is the
        // last entry: sorting affects the rows, not the list.
        QCOMPARE(screen.dayRows(1), (QStringList{u"08:00 - 12:00"_qs, u"14:00 - 15:00"_qs, u"15:30 - 18:00"_qs}));
        QCOMPARE(screen.daySubtitle(1), u"3 turno(s)"_qs);
        QCOMPARE(screen.horarios().last(), slot(1, "14:00", "15:00"));

        screen.adicionarHorario(3);   // start cancelled
        // One answer serves the start; the end then finds the list empty and counts as cancelled.
        picks.answers = {QTime(7, 0)};
        screen.adicionarHorario(3);   // end cancelled
        // Four given slots plus the one added to day 1; a half-chosen slot leaves no trace.
        QCOMPARE(screen.horarios().size(), 5);

        QCOMPARE(screen.daySubtitle(4), u"2 turno(s)"_qs);
        QList<QToolButton *> bins = screen.dayPanel(4)->findChildren<QToolButton *>(u"removeSlot"_qs);
        QCOMPARE(bins.size(), 2);
        bins.last()->click();
        QCOMPARE(screen.dayRows(4), QStringList{u"09:00 - 10:00"_qs});
        // One of the two equal slots is gone and the other entries keep their order. Removing by
        // value would have taken both.
        QCOMPARE(screen.horarios(), (QList<HorarioMedico>{slot(1, "15:30", "18:00"), slot(1, "08:00", "12:00"),
                                                          slot(4, "09:00", "10:00"), slot(1, "14:00", "15:00")}));

        // Closed by hand, the day must stay closed when its rows change, although it still has
        // slots: 3 less the one at index 0 makes 2.
        screen.setDayOpen(1, false);
        screen.removerHorario(0);
        QVERIFY(!screen.isDayOpen(1));
        QCOMPARE(screen.daySubtitle(1), u"2 turno(s)"_qs);
    }
};

// Widgets need a QApplication, which this main creates.
QTEST_MAIN(MedicoFormTest)
#include "test_medico_form.moc"
