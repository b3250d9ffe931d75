// Doctor swap records: the record dialog (add and edit), the month-filtered
// list with its edit and delete actions, and the registration of a
// substitute from today's duty, all driven against the fake backend.

#include "app/app_setup.h"
#include "support/fake_backend.h"
#include "support/test_env.h"

#include "controllers/schedule/shift_change_records_controller.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/text_field.h"
#include "widgets/schedule/add_shift_change_dialog.h"
#include "widgets/common/doctor_combo_field.h"
#include "widgets/swaps/register_shift_change_dialog.h"
#include "widgets/schedule/shift_change_records_panel.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// GET on this path reads the list; an edit is a POST and a deletion a DELETE on the same path
// followed by a slash and the record's id.
const QString kRecords = QStringLiteral("/api/escala-medica/shift-changes");
// New records have a path of their own, used by the record dialog when it adds and by the
// registration of a substitute.
const QString kAdd = QStringLiteral("/api/escala-medica/shift-changes-add");
const QString kDoctors = QStringLiteral("/api/medicos");

// The name goes into the JSON text as it is, so it must not contain quotes or backslashes.
QByteArray doctorJson(int id, const QString &name)
{
    return QStringLiteral(R"({"id":%1,"name":"%2","initials":"X","specialty":"Clínica","crm":"1","unit":"Centro",)"
                          R"("specialties":[]})")
        .arg(id)
        .arg(name)
        .toUtf8();
}

// Built through Medico::fromJson, so these doctors have gone through the same parsing code as any
// other Medico read from JSON.
Medico doctor(int id, const QString &name) { return Medico::fromJson(Json::parse(doctorJson(id, name).toStdString())); }

// The cases choose doctors by position, and the positions in the combo boxes are the same: 0 is
// Ana, 1 Bruno and 2 Carla.
const QList<Medico> kDoctorList = {doctor(1, QStringLiteral("Dr. Ana")), doctor(2, QStringLiteral("Dr. Bruno")),
                                   doctor(3, QStringLiteral("Dra. Carla"))};

// The reply is an object with the list under "medicos", not a bare array.
QByteArray doctorsReply(const QList<Medico> &doctors)
{
    Json list = Json::array();
    for (const Medico &d : doctors)
        list.push_back(d.toJson());
    Json reply = Json::object();
    reply["medicos"] = list;
    return QByteArray::fromStdString(reply.dump());
}

// Json::parse throws on malformed text, so a body that is not JSON does not pass for an empty one.
Json parsed(const QByteArray &body) { return Json::parse(body.toStdString()); }

// A JSON body in its compact form, key order kept.
QString compact(const QByteArray &body) { return QString::fromStdString(parsed(body).dump()); }
// For expected values that are built in code, such as one that contains today's date.
QString compact(const Json &json) { return QString::fromStdString(json.dump()); }

QStringList comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

// A host window for the dialogs and their snack bars.
struct Host {
    // Members are destroyed in reverse order: the window and its widgets first, then the backend,
    // then the stores. Keep this order, so that no widget of the window outlives the backend it
    // talks to.
    TestStores stores = TestStores::install();
    FakeBackend backend;
    // Null until start() has brought the backend up, so a case calls start() before anything that
    // needs the window.
    std::unique_ptr<QWidget> window;

    // The backend starts before any widget exists. A false result means that it did not start or
    // that the window was not exposed in time; cases check it first.
    bool start()
    {
        if (!backend.start())
            return false;
        window = std::make_unique<QWidget>();
        window->resize(900, 800);
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
    SnackBar *snack() const { return SnackBar::current(window.get()); }
    // Empty when no snack bar is up, so a retrying comparison can poll it until the message
    // appears.
    QString snackText() const { return snack() ? snack()->text() : QString(); }
    // Counts over the whole life of the backend, with an exact match of method and path. Expected
    // numbers are therefore running totals: 2 list requests mean the first load and one reload.
    int requestsTo(const QByteArray &method, const QString &path) const
    {
        int n = 0;
        for (const RecordedRequest &r : backend.requests())
            n += (r.method == method && r.path == path) ? 1 : 0;
        return n;
    }
    // Returns the first visible widget of the type, or null. A null name, the default, fits every
    // widget. The visibility test matters because a closed dialog can remain a child of the window
    // until its deletion is carried out.
    template<typename T>
    T *visible(const QString &name = QString()) const
    {
        for (T *w : window->findChildren<T *>(name)) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }
    // A records panel on an empty month whose record dialog, opened once
    // the list is in, is filled in: a swap on 10/04/2031 at Centro, 08h-13h,
    // from Dr. Ana to the doctor at `to` of kDoctorList. Null when the list
    // or the dialog never comes.
    AddShiftChangeDialog *filledRecordDialog(int to)
    {
        // The replies are registered before the panel is built, so its first load already finds
        // them. The reply to a save is left to the caller.
        backend.on("GET", kRecords, FakeReply::json(200, "{}"));
        backend.on("GET", kDoctors, FakeReply::json(200, doctorsReply(kDoctorList)));
        auto *panel = new ShiftChangeRecordsPanel(window.get());
        panel->show();
        if (!QTest::qWaitFor([&] { return !panel->isLoading(); }))
            return nullptr;
        // The list being in does not mean that the doctors are, so the dialog may appear later;
        // the wait below covers that.
        panel->openRecordDialog();
        if (!QTest::qWaitFor([&] { return visible<AddShiftChangeDialog>() != nullptr; }))
            return nullptr;
        AddShiftChangeDialog *dialog = visible<AddShiftChangeDialog>();
        // Setting the text from code works even though the date field is read-only for typing.
        dialog->dateField()->setText(QStringLiteral("10/04/2031"));
        dialog->unitField()->setText(QStringLiteral("Centro"));
        dialog->timeField()->setText(QStringLiteral("08h-13h"));
        // The boxes have no placeholder item, so index 0 is the first doctor, Dr. Ana.
        dialog->fromField()->comboBox()->setCurrentIndex(0);
        dialog->toField()->comboBox()->setCurrentIndex(to);
        return dialog;
    }
};

void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

} // namespace

// Cases that need the backend build a Host of their own, so request counts and snack bars start
// from nothing in each.
class ShiftChangeRecordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before all cases, at a point where qApp already exists, so every widget here is
    // built with the application's looks and behaviour in place.
    void initTestCase() { AppSetup::applyLooksAndBehaviour(*qApp); }

    // ------------------------------------------------------------ the record dialog

    void prefillDate_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("shown");
        // The year comes from the date that the case passes in, 10/06/2031, so 05/03 becomes
        // 05/03/2031.
        QTest::newRow("day and month take the current year") << u"05/03"_qs << u"05/03/2031"_qs;
        QTest::newRow("a recorded year is kept") << u"05/03/2029"_qs << u"05/03/2029"_qs;
        // Day and month are padded to two digits: 5/3 becomes 05/03/2031.
        QTest::newRow("single digits") << u"5/3"_qs << u"05/03/2031"_qs;
        // February has no 31st day, so no date can be formed and the recorded text is shown
        // unchanged.
        QTest::newRow("not a calendar day") << u"31/02"_qs << u"31/02"_qs;
        QTest::newRow("no slash") << u"amanhã"_qs << u"amanhã"_qs;
        // A two-digit year is neither expanded nor replaced by the current one; the text stays as
        // recorded.
        QTest::newRow("short year") << u"05/03/29"_qs << u"05/03/29"_qs;
        QTest::newRow("empty") << u""_qs << u""_qs;
    }
    void prefillDate()
    {
        QFETCH(QString, record);
        QFETCH(QString, shown);
        // The current day is a parameter, which keeps the expected years independent of the clock.
        QCOMPARE(AddShiftChangeDialog::prefillDate(record, QDate(2031, 6, 10)), shown);
    }

    void editKeepsTheYearAndLeavesAnUnknownDoctorUnchosen()
    {
        Host h;
        QVERIFY(h.start());
        // The path ends with the id of the record edited below, so a save sent to another id would
        // not meet this reply.
        h.backend.on("POST", kRecords + "/5", FakeReply::json(200, R"({"message":"ok"})"));
        ShiftChangeRecordsController records;
        QSignalSpy saved(&records, &ShiftChangeRecordsController::saved);
        // The outgoing doctor is in the list and the incoming one is not, so the two combo boxes
        // start out differently.
        const TrocaPlantao record{5, QStringLiteral("05/03/2029"), QStringLiteral("Centro"), QStringLiteral("08h-13h"),
                                  QStringLiteral("Dr. Bruno"), QStringLiteral("Dr. Zé (saiu da clínica)")};
        // The dialog deletes itself on closing; the QPointer turns null then, which the case uses
        // to see that it has closed.
        QPointer<AddShiftChangeDialog> dialog = new AddShiftChangeDialog(&records, kDoctorList, record, h.window.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();

        QCOMPARE(dialog->title(), u"Editar Troca"_qs);
        QCOMPARE(dialog->submitButton()->caption(), u"SALVAR"_qs);
        QCOMPARE(dialog->dateField()->text(), u"05/03/2029"_qs);
        QCOMPARE(dialog->unitField()->text(), u"Centro"_qs);
        QCOMPARE(dialog->timeField()->text(), u"08h-13h"_qs);
        QCOMPARE(dialog->fromField()->comboBox()->currentText(), u"Dr. Bruno"_qs);
        // No doctor of that name: nothing is chosen, rather than the first doctor.
        QCOMPARE(dialog->toField()->comboBox()->currentIndex(), -1);

        click(dialog->submitButton());
        // The error appears on the unchosen doctor alone; fields that are filled stay unmarked.
        QCOMPARE(dialog->toField()->errorText(), u"Campo obrigatório"_qs);
        QCOMPARE(dialog->fromField()->errorText(), QString());
        // A request would reach the backend only while events are handled, so the case lets some
        // time pass before it checks that none came.
        QTest::qWait(50);
        QVERIFY(h.backend.requests().isEmpty());

        // Index 2 is Dra. Carla, the name expected in the body below.
        dialog->toField()->comboBox()->setCurrentIndex(2);
        click(dialog->submitButton());
        // Sending is asynchronous, so right after the click the request is still on its way and
        // the busy state can be read without waiting. Both buttons are off in that time, so a
        // further click cannot send the save twice.
        QVERIFY(dialog->isSubmitting());
        QVERIFY(!dialog->cancelButton()->isEnabled());
        QVERIFY(!dialog->submitButton()->isEnabled());
        // The dialog closes when the successful reply is in, and not on the click itself.
        QTRY_VERIFY(!dialog);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(h.backend.requests().size(), 1);
        // Both sides go through compact(), so spacing does not matter. The year 2029 of the record
        // is sent back unchanged.
        QCOMPARE(compact(h.backend.lastRequest().body), compact(QByteArray(R"({"date":"05/03/2029","unit":"Centro","time":"08h-13h","from":"Dr. Bruno","to":"Dra. Carla"})")));
    }

    void addValidatesThenSendsAsTyped()
    {
        Host h;
        QVERIFY(h.start());
        // The backend answers an addition with 201; the dialog must treat it as a success just
        // like the 200 of an edit.
        h.backend.on("POST", kAdd, FakeReply::json(201, R"({"message":"ok"})"));
        ShiftChangeRecordsController records;
        QSignalSpy saved(&records, &ShiftChangeRecordsController::saved);
        // The same doctor twice in the list is offered once.
        QList<Medico> doctors = kDoctorList;
        // Puts Dr. Ana in the list twice, at positions 0 and 3, while three names are expected in
        // the box.
        doctors.append(kDoctorList.at(0));
        QPointer<AddShiftChangeDialog> dialog = new AddShiftChangeDialog(&records, doctors, std::nullopt, h.window.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        QCOMPARE(dialog->title(), u"Adicionar Troca"_qs);
        QCOMPARE(dialog->submitButton()->caption(), u"ADICIONAR"_qs);
        QCOMPARE(comboTexts(dialog->fromField()->comboBox()), QStringList({u"Dr. Ana"_qs, u"Dr. Bruno"_qs, u"Dra. Carla"_qs}));
        QCOMPARE(dialog->fromField()->comboBox()->currentIndex(), -1);
        // The date cannot be typed; it comes from the picker or, as in the next step, from code.
        QVERIFY(dialog->dateField()->lineEdit()->isReadOnly());

        dialog->dateField()->setText(QStringLiteral("10/04/2031"));
        // The spaces around the hours are deliberate: the body below must contain them untouched.
        QTest::keyClicks(dialog->timeField()->lineEdit(), QStringLiteral(" 08h-13h "));
        dialog->fromField()->comboBox()->setCurrentIndex(1);
        // The same doctor on both sides is accepted; the dialog does not compare the two.
        dialog->toField()->comboBox()->setCurrentIndex(1);
        click(dialog->submitButton());
        // The unit is the one field still empty, so it alone gets the error and nothing is sent.
        QCOMPARE(dialog->unitField()->errorText(), u"Campo obrigatório"_qs);
        QCOMPARE(dialog->timeField()->errorText(), QString());
        QTest::qWait(50);
        QVERIFY(h.backend.requests().isEmpty());

        QTest::keyClicks(dialog->unitField()->lineEdit(), QStringLiteral("   "));   // spaces count as filled
        click(dialog->submitButton());
        QTRY_VERIFY(!dialog);
        QCOMPARE(saved.size(), 1);
        // Nothing is trimmed: three spaces as the unit and the padded hours arrive as they were
        // typed.
        QCOMPARE(compact(h.backend.lastRequest().body), compact(QByteArray(R"({"date":"10/04/2031","unit":"   ","time":" 08h-13h ","from":"Dr. Bruno","to":"Dr. Bruno"})")));
    }

    // The panel that opened the dialog tells the failure; the dialog stays
    // for another try and the list is not loaded again.
    void failedSaveKeepsTheDialogForAnotherTry()
    {
        Host h;
        QVERIFY(h.start());
        h.backend.on("POST", kAdd, FakeReply::json(500, R"({"message":"banco fora do ar"})"));
        // Opens the dialog through the panel, because it is the panel that shows the failure and
        // would reload the list.
        QPointer<AddShiftChangeDialog> dialog = h.filledRecordDialog(2);
        QVERIFY(dialog);

        click(dialog->submitButton());
        QTRY_VERIFY(h.snack());
        QCOMPARE(h.snack()->kind(), SnackBar::Kind::Error);
        // The text joins the panel's opening words with the status and a fixed sentence; the
        // message in the server's reply is not part of it.
        QCOMPARE(h.snackText(), u"Ocorreu um erro: Erro 500: Falha ao adicionar a troca de plantão."_qs);
        QVERIFY(dialog && dialog->isVisible());
        QTRY_VERIFY(dialog->submitButton()->isEnabled());
        QVERIFY(dialog->cancelButton()->isEnabled());
        QCOMPARE(dialog->unitField()->text(), u"Centro"_qs);
        // The one request is the panel's first load; a failed save adds none.
        QCOMPARE(h.requestsTo("GET", kRecords), 1);

        click(dialog->submitButton());
        // The second click must send a real request again, which shows that the dialog left its
        // busy state completely.
        QTRY_COMPARE(h.requestsTo("POST", kAdd), 2);
    }

    // Escape closes the dialog while its save is on its way: the record is
    // still saved and the list still loads again.
    void aSaveOutlivesItsDialog()
    {
        Host h;
        QVERIFY(h.start());
        h.backend.on("POST", kAdd, FakeReply::json(201, R"({"message":"ok"})"));
        // Keeps the reply back until release(), so the dialog can be closed while the save is
        // certainly unanswered.
        h.backend.hold("POST", kAdd);
        QPointer<AddShiftChangeDialog> dialog = h.filledRecordDialog(1);
        QVERIFY(dialog);
        click(dialog->submitButton());
        // Waits until the request has reached the backend. An Escape pressed earlier could close
        // the dialog before there was a save to outlive it.
        QTRY_COMPARE(h.backend.heldCount(), 1);
        // The cancel button is disabled during a save, but Escape still closes the dialog.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!dialog);
        h.backend.release();
        // The dialog was gone before the reply left, so the handling of the reply must not depend
        // on it. The count goes from 1, the first load, to 2.
        QTRY_COMPARE(h.requestsTo("GET", kRecords), 2);
    }

    void datePickerOpensOnToday()
    {
        Host h;
        QVERIFY(h.start());
        const TrocaPlantao record{5, QStringLiteral("05/03/2029"), QStringLiteral("Centro"), QStringLiteral("08h"),
                                  QStringLiteral("Dr. Ana"), QStringLiteral("Dr. Bruno")};
        ShiftChangeRecordsController records;
        // Owned by the case and without deletion on close. It is declared last, so it is destroyed
        // before the controller it points to and before its parent window.
        auto dialog = std::make_unique<AddShiftChangeDialog>(&records, kDoctorList, record, h.window.get());
        dialog->open();

        // A click into the read-only line is what opens the picker.
        QTest::mouseClick(dialog->dateField()->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(dialog->datePicker() && dialog->datePicker()->isVisible());
        auto *calendar = dialog->datePicker()->findChild<QCalendarWidget *>();
        // The picker starts on the current day and not on the record's date, 05/03/2029.
        QCOMPARE(calendar->selectedDate(), QDate::currentDate());
        QCOMPARE(calendar->minimumDate(), QDate(2020, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate(2100, 1, 1));
        // Cancelling changes nothing.
        click(dialog->datePicker()->findChild<QPushButton *>());
        QTRY_VERIFY(!dialog->datePicker());
        QCOMPARE(dialog->dateField()->text(), u"05/03/2029"_qs);

        QTest::mouseClick(dialog->dateField()->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(dialog->datePicker());
        // Opening again creates a new picker, so the calendar has to be looked up again; the
        // earlier pointer belongs to the deleted one.
        calendar = dialog->datePicker()->findChild<QCalendarWidget *>();
        QCOMPARE(calendar->selectedDate(), QDate::currentDate());
        // Sends the calendar's own signal for a clicked day. One click both fills in the date and
        // closes the picker, with no further confirmation.
        Q_EMIT calendar->clicked(QDate(2031, 12, 24));
        QTRY_VERIFY(!dialog->datePicker());
        QCOMPARE(dialog->dateField()->text(), u"24/12/2031"_qs);
    }

    // ------------------------------------------------------------ the list

    void monthFilterSurvivesReloads()
    {
        Host h;
        QVERIFY(h.start());
        // The months are not in alphabetical order, which would put Abril first, so the box must
        // keep the order of the reply. Maio is present but has no records.
        QByteArray set = R"({"Março 2025":[{"id":1,"date":"05/03","unit":"Centro","time":"08h-13h","from":"Dr. Ana","to":"Dr. Bruno"},)"
                         R"({"id":2,"date":"07/03","unit":"Sul","time":"13h-18h","from":"Dr. Bruno","to":"Dra. Carla"}],)"
                         R"("Abril 2025":[{"id":3,"date":"02/04","unit":"Norte","time":"08h-13h","from":"Dra. Carla","to":"Dr. Ana"}],)"
                         R"("Maio 2025":[]})";
        // The reply reads set by reference at each request, so assigning to it later changes what
        // the next reload gets.
        h.backend.on("GET", kRecords, [&](const RecordedRequest &) { return FakeReply::json(200, set); });
        h.backend.on("GET", kDoctors, FakeReply::json(200, doctorsReply(kDoctorList)));
        auto *panel = new ShiftChangeRecordsPanel(h.window.get());
        panel->show();
        QTRY_VERIFY(!panel->isLoading());

        QCOMPARE(comboTexts(panel->monthField()), QStringList({u"Março 2025"_qs, u"Abril 2025"_qs, u"Maio 2025"_qs}));
        QCOMPARE(panel->monthField()->currentText(), u"Março 2025"_qs);
        QList<QWidget *> rows = panel->recordRows();
        // The first month is chosen without any action, and its two records are listed.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0)->findChild<QLabel *>(QStringLiteral("recordTitle"))->text(), u"05/03 - Centro (08h-13h)"_qs);
        QCOMPARE(rows.at(0)->findChild<QLabel *>(QStringLiteral("recordSubtitle"))->text(), u"Sai: Dr. Ana | Entra: Dr. Bruno"_qs);
        QCOMPARE(rows.at(1)->findChild<QToolButton *>(QStringLiteral("editRecord"))->toolTip(), u"Editar Troca"_qs);
        QCOMPARE(rows.at(1)->findChild<QToolButton *>(QStringLiteral("deleteRecord"))->toolTip(), u"Excluir Troca"_qs);

        // Picking a month lists that month; a reload keeps it.
        panel->monthField()->setCurrentIndex(1);
        // Qt emits activated for a choice by the user but not for setCurrentIndex, so the case
        // sends the signal itself.
        Q_EMIT panel->monthField()->activated(1);
        QCOMPARE(panel->recordRows().size(), 1);
        QCOMPARE(panel->recordRows().at(0)->property("recordId").toInt(), 3);
        panel->reload();
        QTRY_VERIFY(!panel->isLoading());
        QCOMPARE(panel->selectedMonth(), std::optional<QString>(u"Abril 2025"_qs));
        QCOMPARE(panel->monthField()->currentText(), u"Abril 2025"_qs);
        QCOMPARE(panel->recordRows().size(), 1);

        // A month with no records shows an empty card under the field.
        Q_EMIT panel->monthField()->activated(2);
        QVERIFY(panel->recordRows().isEmpty());
        QVERIFY(panel->findChild<QWidget *>(QStringLiteral("recordsCard"))->isVisible());

        // A reload without the chosen month: it stays chosen and nothing is listed.
        Q_EMIT panel->monthField()->activated(1);
        set = R"({"Março 2025":[{"id":1,"date":"05/03","unit":"Centro","time":"08h-13h","from":"Dr. Ana","to":"Dr. Bruno"}]})";
        panel->reload();
        QTRY_VERIFY(!panel->isLoading());
        QCOMPARE(panel->selectedMonth(), std::optional<QString>(u"Abril 2025"_qs));
        // The month is remembered apart from the box. April is no longer among the items, so no
        // index can stand for it, and the placeholder text shows the name instead.
        QCOMPARE(panel->monthField()->currentIndex(), -1);
        QCOMPARE(panel->monthField()->placeholderText(), u"Abril 2025"_qs);
        QVERIFY(panel->recordRows().isEmpty());
    }

    void emptyAndFailedLoads_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // An empty object is a successful reply with no months and leads to a plain message, not
        // to an error.
        QTest::newRow("empty set") << 200 << QByteArray("{}") << u"Nenhuma troca de plantão encontrada."_qs;
        // The text names the status and the action that failed; the server's own "x" does not
        // appear in it.
        QTest::newRow("refused") << 500 << QByteArray(R"({"message":"x"})")
                                 << u"Erro: Erro 500: Falha ao carregar trocas de plantão."_qs;
    }
    void emptyAndFailedLoads()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        Host h;
        QVERIFY(h.start());
        h.backend.on("GET", kRecords, FakeReply::json(status, body));
        h.backend.on("GET", kDoctors, FakeReply::json(200, doctorsReply(kDoctorList)));
        auto *panel = new ShiftChangeRecordsPanel(h.window.get());
        panel->show();
        QTRY_VERIFY(!panel->isLoading());
        QCOMPARE(panel->messageText(), message);
        // Without months there is nothing to filter, so the field is hidden in both rows.
        QVERIFY(!panel->monthField()->isVisible());
    }

    void deletionReportsAndReloadsOnlyOnSuccess()
    {
        Host h;
        QVERIFY(h.start());
        h.backend.on("GET", kRecords,
                     FakeReply::json(200, R"({"Março 2025":[{"id":7,"date":"05/03","unit":"Centro","time":"08h","from":"Dr. Ana","to":"Dr. Bruno"}]})"));
        h.backend.on("GET", kDoctors, FakeReply::json(200, doctorsReply(kDoctorList)));
        // The reply below reads this by reference, so the same record first refuses its deletion
        // and later allows it.
        int deleteStatus = 500;
        h.backend.on("DELETE", kRecords + "/7", [&](const RecordedRequest &) {
            return FakeReply::json(deleteStatus, R"({"message":"Troca em uso."})");
        });
        auto *panel = new ShiftChangeRecordsPanel(h.window.get());
        panel->show();
        QTRY_VERIFY(!panel->isLoading());

        // Clicks the delete icon of the first row and answers the question. A failed check in here
        // returns from the lambda alone: the failure is recorded, but the case itself goes on.
        const auto askAndConfirm = [&](bool confirm) {
            click(panel->recordRows().at(0)->findChild<QToolButton *>(QStringLiteral("deleteRecord")));
            auto *ask = h.visible<AppAlertDialog>(QStringLiteral("confirmDeleteDialog"));
            QVERIFY(ask);
            QCOMPARE(ask->title(), u"Confirmar Exclusão"_qs);
            QVERIFY(ask->findChildren<QLabel *>().size() >= 2);
            bool asked = false;
            // The question is looked for among all labels of the dialog. It must name both doctors
            // and the day of the record.
            for (QLabel *l : ask->findChildren<QLabel *>())
                asked = asked || l->text() == u"Tem certeza que deseja excluir a troca de plantão de Dr. Ana por Dr. Bruno no dia 05/03?"_qs;
            QVERIFY(asked);
            for (QPushButton *b : ask->findChildren<QPushButton *>()) {
                if (b->text() == (confirm ? u"Excluir"_qs : u"Cancelar"_qs)) {
                    click(b);
                    // The click may close the dialog, so the loop ends here and does not touch the
                    // remaining buttons.
                    break;
                }
            }
            // Waits until the question is gone, so that the next call cannot find this dialog in
            // place of its own.
            QTRY_VERIFY(!h.visible<AppAlertDialog>(QStringLiteral("confirmDeleteDialog")));
        };

        askAndConfirm(false);
        QTest::qWait(50);
        QCOMPARE(h.requestsTo("DELETE", kRecords + "/7"), 0);

        askAndConfirm(true);
        QTRY_VERIFY(h.snack());
        QCOMPARE(h.snack()->kind(), SnackBar::Kind::Error);
        // Here the message from the server's reply does reach the user, after the status, unlike
        // in a failed addition.
        QCOMPARE(h.snackText(), u"Erro ao excluir: Erro 500: Troca em uso."_qs);
        // A refused deletion leaves the list as it is: no second load, and the row is still there.
        QCOMPARE(h.requestsTo("GET", kRecords), 1);
        QCOMPARE(panel->recordRows().size(), 1);

        deleteStatus = 200;
        askAndConfirm(true);
        // The error of the attempt before may still be on display, so the case waits for the new
        // text and not just for any snack bar.
        QTRY_COMPARE(h.snackText(), u"Troca de plantão excluída com sucesso!"_qs);
        QCOMPARE(h.snack()->kind(), SnackBar::Kind::Success);
        QTRY_COMPARE(h.requestsTo("GET", kRecords), 2);
    }

    void recordDialogFollowsTheDoctorLoad()
    {
        Host h;
        QVERIFY(h.start());
        h.backend.on("GET", kRecords,
                     FakeReply::json(200, R"({"Março 2025":[{"id":7,"date":"05/03","unit":"Centro","time":"08h","from":"Dr. Ana","to":"Dr. Bruno"}]})"));
        // Read by reference at each doctor request; it is set to 500 further down to make a later
        // load fail.
        int doctorStatus = 200;
        h.backend.on("GET", kDoctors, [&](const RecordedRequest &) {
            return FakeReply::json(doctorStatus, doctorsReply(kDoctorList));
        });
        h.backend.on("POST", kRecords + "/7", FakeReply::json(200, "{}"));
        auto *panel = new ShiftChangeRecordsPanel(h.window.get());
        panel->show();
        // Opened before the doctors arrived: a wait indicator, then the dialog.
        panel->openRecordDialog();
        // The doctors have not been answered yet, since no events were handled since the panel was
        // created, so the wait dialog must be there at once.
        QVERIFY(h.visible<QDialog>(QStringLiteral("shiftChangeDoctorsWait")));
        QTRY_VERIFY(h.visible<AddShiftChangeDialog>());
        QVERIFY(!h.visible<QDialog>(QStringLiteral("shiftChangeDoctorsWait")));
        QCOMPARE(h.visible<AddShiftChangeDialog>()->title(), u"Adicionar Troca"_qs);
        // Closing without a save must not reload the list; the total of 2 expected after the edit
        // would otherwise be exceeded.
        h.visible<AddShiftChangeDialog>()->reject();
        QTRY_VERIFY(!h.visible<AddShiftChangeDialog>());

        // The edit icon opens it with the record; a save reloads the list.
        QTRY_VERIFY(!panel->isLoading());
        click(panel->recordRows().at(0)->findChild<QToolButton *>(QStringLiteral("editRecord")));
        // The doctors are already loaded, so the dialog opens within the click and is looked up
        // without a wait.
        auto *edit = h.visible<AddShiftChangeDialog>();
        QVERIFY(edit);
        QCOMPARE(edit->title(), u"Editar Troca"_qs);
        QCOMPARE(edit->unitField()->text(), u"Centro"_qs);
        click(edit->submitButton());
        QTRY_VERIFY(!h.visible<AddShiftChangeDialog>());
        QTRY_COMPARE(h.requestsTo("GET", kRecords), 2);

        // No doctors: the message instead of the dialog.
        doctorStatus = 500;
        panel->reload();
        // Each load of the panel asks for the doctors too: the first one, the reload after the
        // save and this one make 3.
        QTRY_COMPARE(h.requestsTo("GET", kDoctors), 3);
        QTRY_VERIFY(!panel->isLoading());
        // The count rises when the request arrives at the backend, and the panel learns of the
        // failure later; the pause gives it time to do so.
        QTest::qWait(50);
        panel->openRecordDialog();
        QTRY_VERIFY(h.snack());
        QCOMPARE(h.snackText(), u"Erro ao carregar médicos."_qs);
        // The doctors' failure is shown as a neutral message, unlike the failed saves and
        // deletions, which use the error kind.
        QCOMPARE(h.snack()->kind(), SnackBar::Kind::Default);
        QVERIFY(!h.visible<AddShiftChangeDialog>());
    }

    // ------------------------------------------------------------ registration from today's duty

    void substitutesLeaveOutTheOutgoingName_data()
    {
        QTest::addColumn<QString>("outgoing");
        QTest::addColumn<QStringList>("offered");
        // Doctors are left out by name and not by id, so both doctors called Dr. Bruno, 2 and 4,
        // disappear.
        QTest::newRow("named doctor and namesake left out") << u"Dr. Bruno"_qs << QStringList{u"Dr. Ana"_qs, u"Dra. Carla"_qs};
        // No doctor bears this name, so all four are offered. The shared name is listed twice
        // here, whereas the record dialog offers a repeated doctor once.
        QTest::newRow("N/A offers everybody") << u"N/A"_qs << QStringList{u"Dr. Ana"_qs, u"Dr. Bruno"_qs, u"Dra. Carla"_qs, u"Dr. Bruno"_qs};
        // Upper and lower case count, so this name matches nobody and nobody is left out.
        QTest::newRow("exact comparison") << u"dr. bruno"_qs << QStringList{u"Dr. Ana"_qs, u"Dr. Bruno"_qs, u"Dra. Carla"_qs, u"Dr. Bruno"_qs};
    }
    void substitutesLeaveOutTheOutgoingName()
    {
        QFETCH(QString, outgoing);
        QFETCH(QStringList, offered);
        Host h;
        QVERIFY(h.start());
        QList<Medico> doctors = kDoctorList;
        doctors.append(doctor(4, QStringLiteral("Dr. Bruno")));
        h.backend.on("GET", kDoctors, FakeReply::json(200, doctorsReply(doctors)));
        // Lives on the stack, so it must not be set to delete itself on close. Being declared
        // after the Host, it is destroyed before its parent window.
        RegisterShiftChangeDialog dialog(outgoing, QStringLiteral("Centro"), QStringLiteral("08:00 - 13:00"), [] {},
                                         h.window.get());
        dialog.open();
        QCOMPARE(dialog.title(), u"Registrar Troca de Plantão"_qs);
        QCOMPARE(dialog.dutyLines(), QStringList({u"Médico que sai: "_qs + outgoing, u"Unidade: Centro"_qs,
                                                  u"Horário: 08:00 - 13:00"_qs}));
        // Right after opening the doctors are still on their way; the box is read when the loading
        // has ended.
        QVERIFY(dialog.isLoadingDoctors());
        QTRY_VERIFY(!dialog.isLoadingDoctors());
        QCOMPARE(comboTexts(dialog.substituteField()->comboBox()), offered);
        QCOMPARE(dialog.substituteField()->comboBox()->currentIndex(), -1);
    }

    void registrationSendsTodayAndReportsOnce()
    {
        Host h;
        QVERIFY(h.start());
        h.backend.on("GET", kDoctors, FakeReply::json(200, doctorsReply(kDoctorList)));
        // Captured by reference in the reply below: the first registration fails, and the second
        // succeeds after the change to 201.
        int status = 500;
        h.backend.on("POST", kAdd, [&](const RecordedRequest &) { return FakeReply::json(status, R"({"message":"x"})"); });
        // Counts the calls of the callback passed to the dialog, which is to run once, after the
        // successful registration.
        int refreshed = 0;
        QPointer<RegisterShiftChangeDialog> dialog = new RegisterShiftChangeDialog(
            QStringLiteral("Dr. Ana"), QStringLiteral("Centro"), QStringLiteral("08:00 - 13:00"), [&] { ++refreshed; },
            h.window.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        QTRY_VERIFY(!dialog->isLoadingDoctors());

        // No substitute: the message and nothing sent.
        click(dialog->registerButton());
        QCOMPARE(dialog->validationText(), u"Por favor, selecione o médico substituto."_qs);
        QTest::qWait(50);
        QCOMPARE(h.requestsTo("POST", kAdd), 0);

        // Dr. Ana is the outgoing doctor and is left out, so the box holds Bruno at 0 and Carla at
        // 1.
        dialog->substituteField()->comboBox()->setCurrentIndex(1);
        QCOMPARE(dialog->validationText(), QString());
        click(dialog->registerButton());
        // Read straight after the click, while the request is unanswered: new caption, both
        // buttons off and the progress bar showing.
        QCOMPARE(dialog->registerButton()->text(), u"Registrando..."_qs);
        QVERIFY(!dialog->registerButton()->isEnabled());
        QVERIFY(!dialog->cancelButton()->isEnabled());
        QVERIFY(dialog->progressBar()->isVisible());
        // A failure keeps the dialog and the choice.
        QTRY_VERIFY(h.snack());
        QCOMPARE(h.snack()->kind(), SnackBar::Kind::Error);
        QCOMPARE(h.snackText(), u"Erro ao registrar troca: Erro 500: Falha ao adicionar a troca de plantão."_qs);
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->registerButton()->text(), u"Registrar"_qs);
        QVERIFY(dialog->registerButton()->isEnabled());
        QVERIFY(!dialog->progressBar()->isVisible());
        QCOMPARE(dialog->substituteField()->comboBox()->currentText(), u"Dra. Carla"_qs);
        QCOMPARE(refreshed, 0);

        status = 201;
        const QString today = QDate::currentDate().toString(u"dd/MM/yyyy"_qs);
        // Sends again without choosing a substitute anew, since the failure kept the choice.
        click(dialog->registerButton());
        QTRY_VERIFY(!dialog);
        QCOMPARE(refreshed, 1);
        // The snack bar belongs to the host window, so it can still be read after the dialog has
        // been deleted.
        QCOMPARE(h.snack()->kind(), SnackBar::Kind::Success);
        QCOMPARE(h.snackText(), u"Troca de plantão registrada com sucesso!"_qs);
        Json expected = Json::object();
        // The dialog shows no date of its own; the day of registration is sent, with a four-digit
        // year. The keys are added in the order expected in the body, because compact() keeps it.
        expected["date"] = today.toStdString();
        expected["unit"] = "Centro";
        expected["time"] = "08:00 - 13:00";
        expected["from"] = "Dr. Ana";
        expected["to"] = "Dra. Carla";
        QCOMPARE(compact(h.backend.lastRequest().body), compact(expected));
    }

    void registrationWithoutDoctorsSendsNothing()
    {
        Host h;
        QVERIFY(h.start());
        h.backend.on("GET", kDoctors, FakeReply::json(500, R"({"message":"x"})"));
        RegisterShiftChangeDialog dialog(QStringLiteral("Dr. Ana"), QStringLiteral("Centro"), QStringLiteral("08h"), [] {},
                                         h.window.get());
        dialog.open();
        QTRY_VERIFY(!dialog.isLoadingDoctors());
        QCOMPARE(dialog.loadErrorText(), u"Erro ao carregar médicos."_qs);
        // The error text takes the place of the box, so no substitute can be chosen.
        QVERIFY(!dialog.substituteField()->isVisible());
        // Pressing the button in this state must neither send a request nor close the dialog.
        click(dialog.registerButton());
        QTest::qWait(50);
        QCOMPARE(h.requestsTo("POST", kAdd), 0);
        QVERIFY(dialog.isVisible());
    }
};

// Qt Test's main() creates the QApplication first, which initTestCase and the widgets depend on.
QTEST_MAIN(ShiftChangeRecordsTest)
#include "test_shift_change_records.moc"
