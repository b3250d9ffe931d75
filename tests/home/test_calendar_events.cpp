// Calendar events: how an event is written back, the client's writes, the
// provider's write-then-reload, and the two event dialogs.

#include "support/await_task.h"
#include "support/client_contract.h"
#include "support/signed_in.h"

#include "controllers/home/calendar_event_writer.h"
#include "models/home/calendar_event_model.h"
#include "providers/calendar_provider.h"
#include "services/home/calendar_service.h"
#include "utils/errors.h"
#include "widgets/common/color_picker.h"
#include "widgets/common/color_picker_dialog.h"
#include "widgets/common/date_picker_dialog.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/text_field.h"
#include "widgets/home/add_edit_event_dialog.h"
#include "widgets/home/view_event_details_dialog.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kToken = QStringLiteral("tok-calendar");
const QString kEvents = QStringLiteral("/api/calendar-events");

// The event most cases write. Its values sit on the edges of the format: details is an empty text,
// written as "" where an unset one becomes null, and the red part 0x0A needs its leading zero to
// come out as "#0abcde".
CalendarEvent sample()
{
    CalendarEvent e;
    e.id = 4;
    e.title = QStringLiteral("Reunião");
    e.eventDate = QDate(2025, 3, 10);
    e.details = QString();
    e.color = QColor(0x0A, 0xBC, 0xDE);
    return e;
}

// An event as the backend sends it, with details null. Going through the JSON library takes care
// of quoting, so titles such as " Festa " arrive exactly as given.
QByteArray eventJson(int id, const char *title, const char *date, const char *color = "#2196f3")
{
    return QByteArray::fromStdString(
        Json{{"id", id}, {"title", title}, {"event_date", date}, {"details", nullptr}, {"color", color}}.dump());
}

// The body of the last request with that method to that path.
QByteArray sentTo(const FakeBackend &backend, const QByteArray &method, const QString &path)
{
    const QList<RecordedRequest> &all = backend.requests();
    // Searches from the newest request back, because a write is followed by a reload and so is not
    // simply the last one. With no match the result is an empty body, which fails the comparison
    // at the caller.
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (it->method == method && it->path == path)
            return it->body;
    }
    return {};
}

const QList<Contract::Operation> &contracts()
{
    // One entry per write: the call, the method and path it must use, the status that counts as
    // success with its reply, the body it must send and the form of its error. createEvent sends
    // id 0 although the sample has 4, while updateEvent sends the 4. The list is built once on
    // first use, so the data slot and the test slot read the same entries.
    static const QList<Contract::Operation> list = {
        {"createEvent", [] { return Contract::discard(CalendarService().createEvent(sample())); }, "POST", kEvents, {},
         201, eventJson(9, "Reunião", "2025-03-10"),
         R"({"id":0,"title":"Reunião","event_date":"2025-03-10","details":"","color":"#0abcde"})",
         Contract::plain(QStringLiteral("Falha ao criar evento"))},
        {"updateEvent", [] { return CalendarService().updateEvent(4, sample()); }, "PUT", kEvents + "/4", {}, 200,
         "{}", R"({"id":4,"title":"Reunião","event_date":"2025-03-10","details":"","color":"#0abcde"})",
         Contract::layer(QStringLiteral("Falha ao atualizar evento"))},
        {"deleteEvent", [] { return CalendarService().deleteEvent(4); }, "DELETE", kEvents + "/4", {}, 200, "{}", "",
         Contract::layer(QStringLiteral("Falha ao deletar evento"))},
    };
    return list;
}

} // namespace

// The cases climb from the event's own JSON through the client and the provider to the writers and
// dialogs. Most steps count the GETs on the events path: a count that grows by one is how a reload
// after a write is recognised.
class CalendarEventsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

    void writtenBack_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("written");
        QTest::newRow("upper-case digits read") << QColor(0xAB, 0xCD, 0xEF) << "#abcdef";
        // Each part must fill two digits: 0x05 is written "05" and 0x0F "0f". Dropping a zero
        // would shift the parts that follow.
        QTest::newRow("red below 16 keeps its zero") << QColor(0x05, 0x00, 0x0F) << "#05000f";
        QTest::newRow("opacity dropped") << QColor(0x12, 0x34, 0x56, 0x40) << "#123456";
    }
    void writtenBack()
    {
        QFETCH(QColor, color);
        QFETCH(QString, written);
        CalendarEvent e = sample();
        e.color = color;
        // An unset details must be written as null and not left out, so the key stays in the
        // expected text.
        e.details = std::nullopt;
        const Json json = e.toJson();
        QCOMPARE(QString::fromStdString(json.dump()),
                 QStringLiteral(R"({"id":4,"title":"Reunião","event_date":"2025-03-10","details":null,"color":"%1"})")
                     .arg(written));
        // Read back, the colour is the same and opaque.
        const CalendarEvent back = CalendarEvent::fromJson(json);
        // Building a colour from rgb() drops the opacity, so the row with alpha 0x40 expects an
        // opaque #123456 back, not the colour it started with.
        QCOMPARE(back.color, QColor(color.rgb()));
        QCOMPARE(back.color.alpha(), 255);
        QCOMPARE(back.eventDate, e.eventDate);
    }

    void contract_data() { Contract::addRows(contracts(), {500, 404}); }
    void contract()
    {
        SignedInClient client;
        QVERIFY(client.signInClient(kToken));
        Contract::run(contracts(), *client.backend, kToken);
    }

    // Only a write the backend took reloads; a refused one reaches the caller.
    void providerReloadsOnlyAfterASuccess_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("accepted");
        QTest::newRow("create") << QByteArray("POST") << kEvents << 201;
        QTest::newRow("update") << QByteArray("PUT") << kEvents + "/4" << 200;
        QTest::newRow("delete") << QByteArray("DELETE") << kEvents + "/4" << 200;
    }
    // Each row takes one kind of write through a refusal and then an acceptance on the same
    // provider, and compares the number of loads after each.
    void providerReloadsOnlyAfterASuccess()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, accepted);
        TestStores::install();
        FakeBackend backend;
        QVERIFY(backend.start());
        // The route must stand before the provider is made, since the provider loads on its own
        // from the start; the test never asks for this first GET.
        backend.on("GET", kEvents, FakeReply::json(200, "[" + eventJson(4, "Reunião", "2025-03-10") + "]"));
        CalendarProvider calendar;
        QTRY_COMPARE(calendar.events().size(), 1);
        QCOMPARE(backend.requestCount("GET", kEvents), 1);

        // Picks the provider call for the row. Nothing runs until write() is called, so each call
        // below starts a fresh task. All three branches must return the same type, as the lambda's
        // return type is deduced from them.
        const auto write = [&] {
            if (method == "POST")
                return calendar.createEvent(sample());
            if (method == "PUT")
                return calendar.updateEvent(4, sample());
            return calendar.deleteEvent(4);
        };
        backend.on(method, path, FakeReply::json(400, R"({"message":"Dados inválidos."})"));
        QString text;
        try {
            // A refused write surfaces as an exception out of the await. Should none come, text
            // stays empty and the check below fails.
            awaitTask(write());
        } catch (const std::exception &e) {
            text = errorText(e);
        }
        // The rows differ in what the error tells: a refused create carries the client's own
        // sentence, update and delete carry the backend's message.
        QVERIFY2(text.contains(method == "POST" ? u"Falha ao criar evento"_qs : u"Dados inválidos."_qs), qPrintable(text));
        QCOMPARE(backend.requestCount("GET", kEvents), 1);

        backend.on(method, path, FakeReply::json(accepted, eventJson(4, "Reunião", "2025-03-10")));
        // The second list is empty, unlike the first. An empty calendar at the end therefore shows
        // that the reloaded list was taken over, not merely requested.
        backend.on("GET", kEvents, FakeReply::json(200, "[]"));
        awaitTask(write());
        // Counted straight after the await: the write's task is not done until its reload is, so a
        // caller that awaits it sees the new list.
        QCOMPARE(backend.requestCount("GET", kEvents), 2);
        QVERIFY(calendar.events().isEmpty());
    }

    // Each screen tells its own failed writes, once; the other screens
    // over the same calendar say nothing.
    void aFailedWriteIsToldByItsWriterAlone()
    {
        TestStores::install();
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("GET", kEvents, FakeReply::json(200, "[" + eventJson(4, "Reunião", "2025-03-10") + "]"));
        backend.on("DELETE", kEvents + "/4", FakeReply::json(500, R"({"message":"Banco indisponível."})"));
        backend.on("POST", kEvents, FakeReply::json(201, eventJson(5, "Festa", "2025-03-11")));
        CalendarProvider calendar;
        QTRY_COMPARE(calendar.events().size(), 1);
        // Two writers share one provider, as two screens would. Each has its own spy, so a message
        // that went through the shared provider would show up at both.
        CalendarEventWriter card(&calendar);
        CalendarEventWriter dialog(&calendar);
        QSignalSpy cardTold(&card, &CalendarEventWriter::feedback);
        QSignalSpy dialogTold(&dialog, &CalendarEventWriter::feedback);

        // The writer turns the provider's exception into a false result plus one feedback signal,
        // so its callers need no try block.
        QVERIFY(!awaitTask(card.remove(4)));
        QCOMPARE(cardTold.count(), 1);
        // First signal, first argument: the spy keeps one argument list per emission.
        const Feedback told = cardTold.at(0).at(0).value<Feedback>();
        QCOMPARE(told.kind, Feedback::Error);
        QVERIFY2(told.text.startsWith(u"Erro ao excluir evento: "_qs) && told.text.contains(u"Banco indisponível."_qs),
                 qPrintable(told.text));
        QCOMPARE(dialogTold.count(), 0);
        QCOMPARE(backend.requestCount("GET", kEvents), 1);   // no reload after a refusal

        // With false as the second argument the event goes out as a POST, the route that answers
        // here. A successful save is not announced either: the result is its only sign, and the
        // dialog's spy stays at 0.
        QVERIFY(awaitTask(dialog.save(sample(), false)));
        QCOMPARE(dialogTold.count(), 0);
        QCOMPARE(backend.requestCount("GET", kEvents), 2);
    }

    // Follows a new event through the whole form: the defaults, a refused empty title, a colour
    // picked in a second dialog, and the save that closes the form.
    void newEventStartsFromTheInitialDate()
    {
        SignedInWindow w;
        QVERIFY(w.start(SignedIn::profile(QStringLiteral("gerente"))));
        w.backend.on("GET", kEvents, FakeReply::json(200, "[]"));
        // The count reads as 0 until the window has a calendar provider. Waiting for its first
        // load fixes the starting point for the count of 2 at the end.
        QTRY_COMPARE(w.app->provider<CalendarProvider>() ? w.requestsTo("GET", kEvents) : 0, 1);
        // No event means a new one. The start is ten minutes before midnight, so a date moved by
        // even a small time shift would show as the 15th.
        auto *dialog = new AddEditEventDialog(w.holder<CalendarProvider>(), std::nullopt,
                                              QDateTime(QDate(2026, 12, 14), QTime(23, 50)), w.app.get());
        // The dialog deletes itself once closed. After the accepted signal the test therefore
        // looks only at the window and the backend, not at this pointer.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        QCOMPARE(dialog->title(), u"Adicionar Evento"_qs);
        QCOMPARE(dialog->dateText()->text(), u"14/12/2026"_qs);
        QCOMPARE(dialog->eventColor(), QColor(0x21, 0x96, 0xF3));

        // An empty title is refused without a request.
        dialog->saveButton()->click();
        QCOMPARE(dialog->titleField()->errorText(), u"Por favor, insira um título."_qs);
        // Leaves time for a wrongly sent request to arrive before counting none.
        QTest::qWait(50);
        QCOMPARE(w.requestsTo("POST", kEvents), 0);

        // The title as typed, the details empty, the colour without its opacity.
        w.backend.on("POST", kEvents, FakeReply::json(201, eventJson(12, " Festa ", "2026-12-14")));
        QSignalSpy accepted(dialog, &QDialog::accepted);
        dialog->titleField()->setText(QStringLiteral(" Festa "));
        dialog->pickColor();
        ColorPicker *picker = nullptr;
        // Polls until the colour dialog exists and yields null until then, so picker() is never
        // called on a missing dialog.
        QTRY_VERIFY((picker = w.dialog<ColorPickerDialog>(u"colorDialog"_qs)
                                  ? w.dialog<ColorPickerDialog>(u"colorDialog"_qs)->picker()
                                  : nullptr));
        // The alpha of 0x80 is there to be lost: the form keeps it in its colour, but the body
        // sent further down has plain "#010203".
        picker->setCurrentColor(QColor(0x01, 0x02, 0x03, 0x80));
        QCOMPARE(dialog->eventColor(), QColor(0x01, 0x02, 0x03, 0x80));   // applied while the picker is open
        w.dialog<ColorPickerDialog>(u"colorDialog"_qs)->button()->click();
        QTRY_VERIFY(!w.dialog<ColorPickerDialog>(u"colorDialog"_qs));
        dialog->saveButton()->click();
        // Busy is checked before the event loop runs again, so it has to be set within the click.
        QVERIFY(dialog->saveButton()->isBusy());
        QTRY_COMPARE(accepted.count(), 1);
        QCOMPARE(sentTo(w.backend, "POST", kEvents),
                 QByteArray(R"({"id":0,"title":" Festa ","event_date":"2026-12-14","details":"","color":"#010203"})"));
        // One load at the start and one after the save. The second has been made by the time
        // accepted is seen, so whoever opened the form finds a fresh list.
        QCOMPARE(w.requestsTo("GET", kEvents), 2);   // reloaded before closing
    }

    // A save the backend refuses must cost the user nothing: the form stays open, its button works
    // again and the title, details and date are as they were left.
    void refusedSaveKeepsTheForm()
    {
        SignedInWindow w;
        QVERIFY(w.start(SignedIn::profile(QStringLiteral("gerente"))));
        w.backend.on("GET", kEvents, FakeReply::json(200, "[]"));
        w.backend.on("PUT", kEvents + "/4", FakeReply::json(500, R"({"message":"Banco indisponível."})"));
        QTRY_COMPARE(w.app->provider<CalendarProvider>() ? w.requestsTo("GET", kEvents) : 0, 1);
        CalendarEvent event = sample();
        event.eventDate = QDate(2031, 6, 1);   // outside the picker's range
        event.details = QStringLiteral("Sala 2");
        auto *dialog = new AddEditEventDialog(w.holder<CalendarProvider>(), event, QDateTime::currentDateTime(), w.app.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // Turns null if the dialog gets deleted. The check after the failed save can then report
        // that, where the plain pointer would be left dangling.
        QPointer<AddEditEventDialog> guard(dialog);
        dialog->open();
        QCOMPARE(dialog->title(), u"Editar Evento"_qs);
        QCOMPARE(dialog->dateText()->text(), u"01/06/2031"_qs);

        // The picker opens at the range's end; cancelling keeps the date.
        dialog->pickDate();
        DatePickerDialog *picker = nullptr;
        QTRY_VERIFY((picker = w.dialog<DatePickerDialog>(u"datePickerDialog"_qs)));
        // The event's date of 01/06/2031 lies past the last day on offer, so the picker starts at
        // 01/01/2030. That is only the picker's own selection; the form's date may not move unless
        // it is confirmed.
        QCOMPARE(picker->selectedDate(), QDate(2030, 1, 1));
        QCOMPARE(picker->calendar()->minimumDate(), QDate(2020, 1, 1));
        picker->cancelButton()->click();
        QTRY_VERIFY(!w.dialog<DatePickerDialog>(u"datePickerDialog"_qs));
        QCOMPARE(dialog->eventDate(), QDate(2031, 6, 1));

        dialog->titleField()->setText(QStringLiteral("Reunião adiada"));
        dialog->saveButton()->click();
        QTRY_COMPARE(w.snackText(),
                     u"Erro ao salvar evento: Erro 500: Falha ao atualizar evento. Resposta: Banco indisponível."_qs);
        // The guard is tested first, so isVisible() is not called on a dialog that is gone.
        QVERIFY(guard && dialog->isVisible());
        QVERIFY(dialog->saveButton()->isEnabled());
        QVERIFY(!dialog->saveButton()->isBusy());
        QCOMPARE(dialog->titleField()->text(), u"Reunião adiada"_qs);
        QCOMPARE(dialog->detailsField()->toPlainText(), u"Sala 2"_qs);
        QCOMPARE(w.requestsTo("GET", kEvents), 1);   // only the provider's first load
        // Parsed rather than compared as text, since only the date matters here: the out-of-range
        // day goes out unchanged, not pulled back to the picker's limit.
        const Json sent = Json::parse(sentTo(w.backend, "PUT", kEvents + "/4").toStdString());
        QCOMPARE(QString::fromStdString(sent["event_date"].get<std::string>()), u"2031-06-01"_qs);
        // Closes the form by hand, as the failed save left it open.
        dialog->reject();
    }

    void detailsDialogActions_data()
    {
        QTest::addColumn<bool>("canEdit");
        QTest::addColumn<QString>("press");   // the button pressed
        QTest::addColumn<QString>("ran");     // the action that ran after the dialog closed
        QTest::newRow("delete") << true << "deleteButton" << "delete";
        QTest::newRow("edit") << true << "editButton" << "edit";
        QTest::newRow("close") << true << "closeButton" << "";
        QTest::newRow("reader") << false << "closeButton" << "";
    }
    void detailsDialogActions()
    {
        QFETCH(bool, canEdit);
        QFETCH(QString, press);
        QFETCH(QString, ran);
        QWidget host;
        host.show();
        QString seen;
        // Set by an action when it runs, to the dialog's visibility at that moment. It stays false
        // when no action runs.
        bool closedFirst = false;
        auto *dialog = new ViewEventDetailsDialog(
            sample(),
            [&] {
                seen = QStringLiteral("edit");
                // The dialog is looked up through its parent because the variable cannot be used
                // inside its own initializer. It must be hidden by now but still exist: the lookup
                // is dereferenced, so deleting it before the action would crash here.
                closedFirst = !host.findChild<ViewEventDetailsDialog *>()->isVisible();
            },
            [&] {
                seen = QStringLiteral("delete");
                closedFirst = !host.findChild<ViewEventDetailsDialog *>()->isVisible();
            },
            canEdit, &host);
        dialog->open();
        QCOMPARE(dialog->cornerRadius(), 16);
        QCOMPARE(dialog->title(), u"Reunião"_qs);
        QCOMPARE(dialog->dateText(), u"Data: 10/03/2025"_qs);
        // The sample's details are an empty text, which shows as the placeholder sentence and not
        // as a blank area.
        QCOMPARE(dialog->detailsText(), u"Nenhuma observação fornecida."_qs);
        // A reader's dialog does not hold these buttons at all: the getters give null, so calling
        // them without canEdit needs a check first.
        QCOMPARE(dialog->deleteButton() != nullptr, canEdit);
        QCOMPARE(dialog->editButton() != nullptr, canEdit);
        // The row's text is the button's object name, which is how one body serves all the
        // buttons.
        dialog->findChild<QPushButton *>(press)->click();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(seen, ran);
        // For "deleteButton" an action ran and must have seen the dialog hidden. For "closeButton"
        // ran is empty, so the flag has to be still false.
        QCOMPARE(closedFirst, !ran.isEmpty());
    }
};

QTEST_MAIN(CalendarEventsTest)
#include "test_calendar_events.moc"
