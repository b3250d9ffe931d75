// The units' time slot editor as a person sees it: the screen's states and
// weekday cards, the add/edit dialog and the deletion, against the fake
// backend.

#include "support/horario_records.h"
#include "support/shown_dialog.h"
#include "support/signed_in.h"

#include "controllers/admin/horarios_admin_controller.h"
#include "widgets/admin/horarios/add_edit_horario_dialog.h"
#include "widgets/admin/horarios/horarios_admin_screen.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using HorarioRecords::kPath;
using HorarioRecords::units;

// Whether a sent body holds exactly these members, in this order.
bool sentBody(const QByteArray &sent, int unit, int day, const char *start, const char *end)
{
    const QByteArray expected = QStringLiteral(R"({"unidade_id":%1,"dia_semana":%2,"horario_inicio":"%3","horario_fim":"%4"})")
                                    .arg(unit)
                                    .arg(day)
                                    .arg(QLatin1String(start), QLatin1String(end))
                                    .toUtf8();
    // Compared byte for byte: another member order, an extra space or "08:00:00" in place of
    // "08:00" makes it false.
    return sent == expected;
}

using TestDialogs::shownDialog;

// The texts of the labels with this object name, leaving out those hidden below the root.
// Visibility is asked relative to the root, so labels in a closed panel are skipped whether or not
// the root itself is on screen.
QStringList texts(QWidget *root, const QString &name)
{
    QStringList out;
    for (QLabel *label : root->findChildren<QLabel *>(name)) {
        if (label->isVisibleTo(root))
            out << label->text();
    }
    return out;
}

struct Fixture {
    SignedInWindow w;
    // Bound to a member of w, so it has to stay declared after w.
    FakeBackend &backend = w.backend;
    HorariosAdminScreen *screen = nullptr;
    QList<std::optional<QTime>> pickedTimes;   // answers of the time picker, in order

    // An administrator signed in and the screen pushed with these units.
    bool start(QList<Unidade> unidades)
    {
        if (!w.start(SignedIn::profile(QStringLiteral("admin")), QSize(700, 800)))
            return false;
        screen = w.build<HorariosAdminScreen>(Routes::horariosAdmin, QVariant::fromValue(unidades));
        if (!screen)
            return false;
        // Replaces the dialog's time picker with the prepared answers, so a press on a time button
        // returns at once. Each answer is used once, and an empty list gives no time. The hook
        // holds a pointer to this fixture, which must stay in place while the screen can open
        // dialogs.
        screen->setDialogHook([this](AddEditHorarioDialog *dialog) {
            dialog->setTimePicker([this](QWidget *, QTime, const QString &) {
                return pickedTimes.isEmpty() ? std::nullopt : pickedTimes.takeFirst();
            });
        });
        w.app->navigator()->push(screen);
        return QTest::qWaitForWindowExposed(w.app.get());
    }

    // The slots the backend holds for each unit, answered on GET.
    void serve(const QMap<int, QByteArray> &byUnit)
    {
        // The handler keeps its own copy of the map, as it runs long after this call returns. A
        // unit without an entry gets an empty list: with only 20 given, unit 10 loads "[]".
        backend.on("GET", kPath, [byUnit](const RecordedRequest &r) {
            return FakeReply::json(200, byUnit.value(r.query.queryItemValue("unidade_id").toInt(), "[]"));
        });
    }

    // Gives null while no visible card carries that day, which is what lets QTRY_VERIFY(f.card(4))
    // wait for a load to show.
    QWidget *card(int day) const
    {
        for (QWidget *card : screen->findChildren<QWidget *>(QStringLiteral("weekdayCard"))) {
            if (card->property("diaSemana").toInt() == day && card->isVisibleTo(screen))
                return card;
        }
        return nullptr;
    }

    // Requests of one method in the order they were made, so constLast() is the newest. Matching
    // the start of the path takes in those to a single slot, such as kPath + "/9".
    QList<RecordedRequest> sent(const QByteArray &method) const
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &r : backend.requests()) {
            if (r.method == method && r.path.startsWith(kPath))
                out.append(r);
        }
        return out;
    }
};

} // namespace

// Each test builds its own Fixture, so neither recorded requests nor prepared replies pass from
// one to the next.
class HorariosAdminTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Without units the screen shows the same text as for a unit that has no slots, but no request
    // is made.
    void noUnits()
    {
        Fixture f;
        QVERIFY(f.start({}));
        QCOMPARE(f.screen->unitField()->count(), 0);
        QCOMPARE(f.screen->messageText(), QString("Nenhum horário cadastrado para esta unidade."));
        QTest::qWait(100);   // nothing to wait for: nothing is asked
        QVERIFY(f.sent("GET").isEmpty());
    }

    // The first unit loads; another one shows the ring, then its slots,
    // each day's slots in the backend's order; a failed load says why.
    void unitsAndTheirSlots()
    {
        Fixture f;
        // Tuesday's two slots come out of time order, and a slot of another day stands between
        // them, to tell grouping by day from sorting.
        f.serve({{20, R"([{"id":3,"dia_semana":2,"horario_inicio":"14:00","horario_fim":"18:00"},{"id":1,"dia_semana":5,"horario_inicio":"08:00","horario_fim":"12:00"},{"id":2,"dia_semana":2,"horario_inicio":"07:00","horario_fim":"13:00"}])"}});
        QVERIFY(f.start(units(3)));
        QTRY_COMPARE(f.screen->messageText(), QString("Nenhum horário cadastrado para esta unidade."));
        QCOMPARE(f.screen->unitField()->currentText(), QString("Unidade 1"));
        QCOMPARE(f.sent("GET").constLast().query.queryItemValue("unidade_id"), QString("10"));

        f.screen->unitField()->setCurrentIndex(1);
        // QComboBox emits activated() only for a person's choice, not for setCurrentIndex(), so
        // the test emits it itself.
        Q_EMIT f.screen->unitField()->activated(1);
        // Checked without QTRY: waiting would run the event loop, and the reply could end the
        // loading state before it is seen.
        QVERIFY(f.screen->isLoading());
        QTRY_VERIFY(f.card(2));
        QCOMPARE(texts(f.card(2), "slotText"), (QStringList{"14:00 - 18:00", "07:00 - 13:00"}));
        QCOMPARE(texts(f.card(5), "slotText"), QStringList{"08:00 - 12:00"});
        // isHidden() looks at the panel's own state, so a closed panel is told apart from one that
        // is merely inside something not shown.
        QVERIFY(f.card(1)->findChild<QWidget *>("weekdayPanel")->isHidden());   // closed: no slots
        QVERIFY(!f.card(2)->findChild<QWidget *>("weekdayPanel")->isHidden());

        // Takes the place of the handler set by serve(), so the next load fails whatever unit it
        // asks for.
        f.backend.on("GET", kPath, FakeReply::json(500, R"({"message":"x"})"));
        Q_EMIT f.screen->unitField()->activated(2);
        QTRY_VERIFY(f.screen->messageText().startsWith("Erro: "));
    }

    // Changing "08:00:00" keeps its weekday and sends "08:00".
    void editingASlot()
    {
        Fixture f;
        f.serve({{10, R"([{"id":9,"dia_semana":4,"horario_inicio":"08:00:00","horario_fim":"12:30:00"}])"}});
        f.backend.on("PUT", kPath + "/9", FakeReply::json(200, R"({"id":9,"dia_semana":4,"horario_inicio":"08:00","horario_fim":"13:00"})"));
        QVERIFY(f.start(units(1)));
        QTRY_VERIFY(f.card(4));
        // The card shows the backend's text as it came, seconds included, while the dialog opened
        // from it shows "08:00".
        QCOMPARE(texts(f.card(4), "slotText"), QStringList{"08:00:00 - 12:30:00"});
        QTest::mouseClick(f.card(4)->findChild<QToolButton *>("editSlot"), Qt::LeftButton);
        QDialog *found = nullptr;
        QTRY_VERIFY((found = shownDialog("addEditHorarioDialog")));
        auto *dialog = static_cast<AddEditHorarioDialog *>(found);
        QVERIFY(!dialog->weekdayField()->isEnabled());
        // Days count from 1 for Monday, which makes 4 Thursday.
        QCOMPARE(dialog->weekdayField()->currentText(), QString("Quinta-feira"));
        QCOMPARE(dialog->startButton()->text(), QString("Horário de Início: 08:00"));
        QVERIFY(!dialog->requiredNoteShown());
        // Only the end gets a new time, so the "08:00" sent further down can come only from the
        // stored "08:00:00".
        f.pickedTimes = {QTime(13, 0)};
        QTest::mouseClick(dialog->endButton(), Qt::LeftButton);
        QCOMPARE(dialog->endButton()->text(), QString("Horário de Fim: 13:00"));
        // Counted before the save, so that the check at the end sees exactly one reload caused by
        // it.
        const int loads = f.sent("GET").size();
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!shownDialog("addEditHorarioDialog"));
        QCOMPARE(f.sent("PUT").size(), 1);
        QVERIFY(sentBody(f.sent("PUT").constFirst().body, 10, 4, "08:00", "13:00"));
        QTRY_COMPARE(f.sent("GET").size(), loads + 1);
    }

    // Added from Tuesday's card: Tuesday chosen and still changeable; with
    // only a start nothing is sent; a refusal keeps the dialog.
    void addingASlot()
    {
        Fixture f;
        f.serve({{10, R"([{"id":1,"dia_semana":1,"horario_inicio":"08:00","horario_fim":"12:00"}])"}});
        f.backend.on("POST", kPath, FakeReply::json(500, R"({"message":"Horário repetido."})"));
        QVERIFY(f.start(units(1)));
        QTRY_VERIFY(f.card(2));
        QTest::mouseClick(f.card(2)->findChild<QPushButton *>("addSlot"), Qt::LeftButton);
        QDialog *found = nullptr;
        QTRY_VERIFY((found = shownDialog("addEditHorarioDialog")));
        auto *dialog = static_cast<AddEditHorarioDialog *>(found);
        QCOMPARE(dialog->weekdayField()->currentText(), QString("Terça-feira"));
        QVERIFY(dialog->weekdayField()->isEnabled());
        QVERIFY(dialog->requiredNoteShown());
        QCOMPARE(dialog->startButton()->text(), QString("Horário de Início: Não definido"));
        dialog->weekdayField()->setCurrentIndex(5);   // Saturday
        // One answer for one press: the start is set and the end stays undefined, which has to
        // stop the save.
        f.pickedTimes = {QTime(19, 0)};
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTest::qWait(100);   // nothing to wait for: nothing is sent
        QVERIFY(f.sent("POST").isEmpty());
        QVERIFY(dialog->requiredNoteShown());

        f.pickedTimes = {QTime(23, 0)};
        QTest::mouseClick(dialog->endButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // The refusal is looked for on the dialog and not on the screen, since the dialog stays
        // open for another try.
        QTRY_VERIFY(SnackBar::current(dialog));
        QCOMPARE(SnackBar::current(dialog)->text(),
                 QString("Erro ao salvar: Erro 500: Falha ao criar horário. Resposta: Horário repetido."));
        QVERIFY(shownDialog("addEditHorarioDialog"));
        // Index 5 went out as day 6: the box counts from 0, the backend's days from 1. The changed
        // weekday is sent, not the Tuesday of the card it was opened from.
        QVERIFY(sentBody(f.sent("POST").constFirst().body, 10, 6, "19:00", "23:00"));

        // Closed while the next save is on its way: its answer says nothing.
        f.backend.on("POST", kPath, FakeReply::json(500, R"({"message":"Outro erro."})"));
        // Keeps the answer back until release(), which leaves time to close the dialog while the
        // save is still running.
        f.backend.hold("POST", kPath);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QVERIFY(!dialog->saveButton()->isEnabled());
        // The request has to have reached the backend before the dialog closes, or release() would
        // have no answer to let go.
        QTRY_COMPARE(f.backend.heldCount(), 1);
        QTest::mouseClick(dialog->findChild<QPushButton *>("cancel"), Qt::LeftButton);
        QTRY_VERIFY(!shownDialog("addEditHorarioDialog"));
        f.backend.release();
        // Waits until the late answer has come in; checked sooner, the absence of its message
        // would prove nothing.
        QTRY_VERIFY(f.w.network.idle());
        QVERIFY(!SnackBar::current(f.screen) || !SnackBar::current(f.screen)->text().contains("Outro erro."));
        QVERIFY(!f.screen->controller()->isSaving());
    }

    // Deleting asks first; a failure says so; the last slot gone leaves the
    // empty text.
    void deletingSlots()
    {
        Fixture f;
        // The handlers below hold this text and the status by reference, so assigning to them
        // later changes the next replies without registering new handlers.
        QByteArray held = R"([{"id":5,"dia_semana":3,"horario_inicio":"08:00","horario_fim":"12:00"}])";
        f.backend.on("GET", kPath, [&held](const RecordedRequest &) { return FakeReply::json(200, held); });
        int status = 500;
        f.backend.on("DELETE", kPath + "/5", [&status](const RecordedRequest &) {
            return FakeReply::json(status, R"({"message":"em uso"})");
        });
        QVERIFY(f.start(units(1)));
        QTRY_VERIFY(f.card(3));
        QTest::mouseClick(f.card(3)->findChild<QToolButton *>("deleteSlot"), Qt::LeftButton);
        QDialog *confirm = nullptr;
        QTRY_VERIFY((confirm = shownDialog("deleteHorarioDialog")));
        // A null name matches labels of any object name, so the question is found whatever its
        // label is called.
        QVERIFY(texts(confirm, QString()).contains("Tem certeza que deseja excluir o horário 08:00 - 12:00?"));
        QTest::mouseClick(confirm->findChild<QPushButton *>("confirm"), Qt::LeftButton);
        QTRY_VERIFY(SnackBar::current(f.screen));
        QCOMPARE(SnackBar::current(f.screen)->text(), QString("Erro: Erro 500: Falha ao excluir horário. Resposta: em uso"));
        QVERIFY(f.card(3));

        // Both change before the second deletion is confirmed, because the reload follows it and
        // must already find the list empty.
        status = 200;
        held = "[]";
        QTest::mouseClick(f.card(3)->findChild<QToolButton *>("deleteSlot"), Qt::LeftButton);
        QTRY_VERIFY((confirm = shownDialog("deleteHorarioDialog")));
        QTest::mouseClick(confirm->findChild<QPushButton *>("confirm"), Qt::LeftButton);
        QTRY_COMPARE(f.screen->messageText(), QString("Nenhum horário cadastrado para esta unidade."));
    }
};

// The test class has Q_OBJECT in a .cpp file, so the moc output has to be included below.
QTEST_MAIN(HorariosAdminTest)
#include "test_horarios_admin.moc"
