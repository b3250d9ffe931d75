// The patient anticipation panel: it loads and shows its patients, and its
// add dialog sends the patient and reports the outcome.

#include "app/app_setup.h"
#include "support/fake_url_opener.h"
#include "support/shown_dialog.h"
#include "support/signed_in.h"

#include "widgets/reception/patient_anticipation_list.h"
#include "widgets/common/snack_bar.h"
#include "platform/url_opener.h"
#include "utils/json.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/text_field.h"
#include "widgets/theme/theme.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// Loading and adding use this path as it is; a removal appends "/" and the patient's id.
const QString kPath = QStringLiteral("/api/patient-anticipations");

// The second patient has the gaps: an empty phone, a null doctor and no schedule key. The two
// dates also differ in form, one without a zone and one ending in Z.
const QByteArray kPatients =
    R"([{"id":1,"nome_completo":"Maria Gonçalves","telefone":"(21) 98765-4321","data_agendada":"2031-03-10T00:00:00.000",)"
    R"("medico_nome":"Helena Prado","medico_horarios":[{"dia_semana":1}]},)"
    R"({"id":2,"nome_completo":"João Carvalho","telefone":"","data_agendada":"2031-03-12T00:00:00Z","medico_nome":null}])";

// The order matters: the tests choose a doctor by index, and index 1 is Paulo with id 5, the id
// expected in the request body.
const QByteArray kDoctors = R"({"medicos":[{"id":3,"name":"Helena Prado","initials":"HP","specialty":"Cardiologia",)"
                            R"("crm":"1","schedule":[],"unit":"Centro","specialties":[]},)"
                            R"({"id":5,"name":"Paulo Siqueira","initials":"PS","specialty":"Clínica",)"
                            R"("crm":"2","schedule":[],"unit":"Centro","specialties":[]}]})";

// Signs in, pushes the panel and gives short ways to its dialog, its requests and its messages.
// `w` is declared first because `backend` refers into it, and `list` is null until start()
// succeeds.
struct Fixture {
    SignedInWindow w;
    FakeBackend &backend = w.backend;
    PatientAnticipationList *list = nullptr;

    // A receptionist signed in, the panel pushed as a screen of its own.
    bool start(FakeReply patients)
    {
        // The reply for the patients is chosen by each test; the doctors always start out as
        // available. Both are registered before the panel exists, so its first load finds them.
        backend.on("GET", kPath, std::move(patients));
        backend.on("GET", QStringLiteral("/api/medicos"), FakeReply::json(200, kDoctors));
        if (!w.start(SignedIn::profile(QStringLiteral("colaborador"), QStringLiteral("Recepção")), QSize(700, 700)))
            return false;
        list = new PatientAnticipationList;
        w.app->navigator()->push(list);
        // Returns without waiting for the load, so that a test can still see the loading state.
        // Tests that need the patients wait for isLoading() to turn false themselves.
        return true;
    }
    QDialog *dialog() const { return w.dialog(QStringLiteral("addPatientDialog")); }
    template<typename T>
    T *field(const char *name) const
    {
        // Looks the dialog up on each call and dereferences it, so it may only be used while the
        // dialog is open. The result is null when no child has both that name and that type.
        return dialog()->findChild<T *>(QLatin1String(name));
    }
    // The requests of the list's own path with that method.
    int sent(const QByteArray &method) const { return w.requestsTo(method, kPath); }
    // Every request to the list's paths, and the last one.
    QList<RecordedRequest> toList() const
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &r : backend.requests()) {
            // A prefix match, so removals count here too, whereas sent() compares the whole path
            // and leaves them out.
            if (r.path.startsWith(kPath))
                out.append(r);
        }
        return out;
    }
    SnackBar *snack() const { return w.snack(); }

    // Chooses a day in the picker that the day field opens (it runs modally).
    void pickDay(const QDate &day)
    {
        // The timer has to be set before the picker opens: trigger() below does not return while
        // the picker runs, and the timer fires inside the picker's own event loop. If another
        // modal window is active, the callback leaves it alone.
        QTimer::singleShot(0, [day] {
            auto *picker = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!picker || picker->objectName() != QLatin1String("datePickerDialog"))
                return;
            picker->findChild<QCalendarWidget *>()->setSelectedDate(day);
            // Accepting ends the modal loop, so when pickDay() returns the choice has already been
            // made.
            picker->accept();
        });
        // The day field opens its picker from the last action in its line edit; an action added
        // after it would be triggered instead.
        field<TextField>("patientDayField")->lineEdit()->actions().constLast()->trigger();
    }
};

// Patients booked for tomorrow: `attending` with a doctor who attends today,
// `away` with one who does not; one booked today (expired).
QByteArray tomorrowPatients(const QStringList &attending, const QStringList &away)
{
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate) + QStringLiteral("T00:00:00.000");
    // Qt counts weekdays from 1 (Monday) to 7 (Sunday), and the schedules built here use the same
    // numbers.
    const int today = QDate::currentDate().dayOfWeek();
    Json list = Json::array();
    // Ids run from 1 in the order added: `attending`, then `away`, then the one for today. With
    // {"Ana"} and {"Caio"}, Caio is 2, which the removal test relies on for its path.
    int id = 0;
    const auto add = [&](const QString &name, const QString &day, int weekday) {
        Json p = Json::object();
        p["id"] = ++id;
        p["nome_completo"] = name.toStdString();
        p["telefone"] = "(21) 98765-4321";
        p["data_agendada"] = day.toStdString();
        p["medico_nome"] = "Helena Prado";
        p["medico_horarios"] = Json::array({Json{{"dia_semana", weekday}}});
        list.push_back(p);
    };
    for (const QString &name : attending)
        add(name, tomorrow, today);
    // The weekday after today, wrapping at the end of the week: 3 gives 4, and 7 gives 7 % 7 + 1 =
    // 1. It is never today, so this doctor does not attend today.
    for (const QString &name : away)
        add(name, tomorrow, today % 7 + 1);
    // Added on every call, so the body is never an empty list: with both arguments empty it still
    // holds this one patient, whom the panel must leave out.
    add(QStringLiteral("Hoje"), QDate::currentDate().toString(Qt::ISODate), today);
    return QByteArray::fromStdString(list.dump());
}

// isVisibleTo(root) asks whether the label would show if `root` did, so labels in hidden sections
// are left out whatever the state of the window. A null name, as cardActions() passes, matches
// every label.
QStringList visibleTexts(QWidget *root, const QString &name)
{
    QStringList out;
    for (QLabel *label : root->findChildren<QLabel *>(name)) {
        if (label->isVisibleTo(root))
            out << label->text();
    }
    return out;
}

using TestDialogs::shownDialog;

} // namespace

// Each case gives the backend its replies, starts a Fixture and drives the panel by its buttons
// and fields. Results are read from three places: the texts on screen, the snack bar and the
// recorded requests. Nothing is carried over between cases except the application's look, set once
// before them, and the URL opener that cardActions() installs.
class PatientAnticipationListTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The application's look: these cases read colours off the screen.
    void initTestCase() { AppSetup::applyLooksAndBehaviour(*qApp); }

    void showsWhatTheBackendHolds_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("message");
        QTest::newRow("patients") << kPatients << 200 << QStringList{u"Maria Gonçalves"_qs, u"João Carvalho"_qs}
                                  << QString();
        QTest::newRow("empty") << QByteArray("[]") << 200 << QStringList() << "Nenhum paciente na lista de antecipação.";
        // The backend's own text, "x", is not part of the message; the status and a fixed sentence
        // are.
        QTest::newRow("refused") << QByteArray(R"({"message":"x"})") << 500 << QStringList()
                                 << "Erro: Erro de conexão: Erro 500: Falha ao carregar pacientes para antecipação.";
        // Status 200 is not enough: an object where a list is expected is reported as an invalid
        // answer, not taken for an empty list.
        QTest::newRow("not a list") << QByteArray("{}") << 200 << QStringList()
                                    << "Erro: Erro de conexão: resposta inválida do servidor: pacientes: esperada uma lista";
    }
    void showsWhatTheBackendHolds()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QStringList, names);
        QFETCH(QString, message);
        Fixture f;
        QVERIFY(f.start(FakeReply::json(status, body)));
        // Holds only because start() does not wait for the load.
        QVERIFY(f.list->isLoading());
        QTRY_VERIFY(!f.list->isLoading());
        QCOMPARE(f.list->shownNames(), names);
        QCOMPARE(f.list->messageText(), message);
        if (!names.isEmpty()) {
            QStringList infos;
            for (QLabel *label : f.list->findChildren<QLabel *>(QStringLiteral("patientInfo")))
                infos.append(label->text());
            // Three labels per patient: phone, doctor, day. An empty phone keeps its label with no
            // text, and a null doctor reads "Desconhecido". The day is the one written in the data
            // whatever the zone: midnight UTC on the 12th is still the 11th at UTC-3, yet 12/03
            // must be shown.
            QCOMPARE(infos, (QStringList{u"(21) 98765-4321"_qs, u"Helena Prado"_qs, u"Agendado para: 10/03/2031"_qs,
                                         u""_qs, u"Desconhecido"_qs, u"Agendado para: 12/03/2031"_qs}));
        }
    }

    void sectionsByStatus()
    {
        Fixture f;
        QVERIFY(f.start(FakeReply::json(200, tomorrowPatients({"Ana", "Bia"}, {"Caio"}))));
        QTRY_VERIFY(!f.list->isLoading());
        QCOMPARE(visibleTexts(f.list, "sectionTitle"),
                 (QStringList{u"Alerta: Encaixe Possível"_qs, u"Aguardando Vaga"_qs, u"Aguardando Dia de Confirmação"_qs}));
        QCOMPARE(f.list->shownNames(), (QStringList{"Ana", "Bia", "Caio"}));   // today's is left out
        // The three patients fill two of the three sections, so the empty text appears once. With
        // Ana alone, further down, it appears twice.
        QCOMPARE(visibleTexts(f.list, "sectionEmpty"), QStringList{u"Nenhum paciente nesta categoria."_qs});

        f.backend.on("GET", kPath, FakeReply::json(200, tomorrowPatients({"Ana"}, {})));
        f.list->refreshPatients();
        QTRY_COMPARE(f.list->shownNames(), QStringList{"Ana"});
        QCOMPARE(visibleTexts(f.list, "sectionEmpty").size(), 2);

        // Only the patient booked for today remains in the answer. As that one is left out, the
        // panel must show its message for an empty list, not three empty sections.
        f.backend.on("GET", kPath, FakeReply::json(200, tomorrowPatients({}, {})));
        f.list->refreshPatients();
        QTRY_COMPARE(f.list->messageText(), u"Nenhum paciente na lista de antecipação."_qs);
    }

    // "Remover da Lista" asks first; a failed removal keeps the dialog open
    // and the list; "Ligar" dials the digits; "Encaixar" sends nothing.
    void cardActions()
    {
        Fixture f;
        auto opener = std::make_unique<FakeUrlOpener>();
        // The plain pointer is taken before the opener is moved away, because `opener` is null
        // afterwards and the test still has to read what was dialed.
        FakeUrlOpener *dialed = opener.get();
        Platform::setUrlOpener(std::move(opener));
        QVERIFY(f.start(FakeReply::json(200, tomorrowPatients({"Ana"}, {"Caio"}))));
        QTRY_COMPARE(f.list->shownNames().size(), 2);
        int status = 500;
        // The handler captures `status` by reference, so changing the variable later changes the
        // next answer without registering the path again. Patient 2 is Caio.
        f.backend.on("DELETE", kPath + "/2", [&](const RecordedRequest &) { return FakeReply::json(status, "{}"); });

        QList<QPushButton *> calls = f.list->findChildren<QPushButton *>("callPatient");
        QTest::mouseClick(calls.constFirst(), Qt::LeftButton);
        // The booked phone is "(21) 98765-4321"; the brackets, the space and the dash must be gone
        // from the tel: address.
        QCOMPARE(dialed->opened, QList<QUrl>{QUrl("tel:21987654321")});
        // Counted over all the list's paths, so a DELETE sent before the question is answered
        // would show up in the comparison below.
        const qsizetype requests = f.toList().size();
        QTest::mouseClick(f.list->findChildren<QPushButton *>("fitPatient").constFirst(), Qt::LeftButton);

        // The buttons follow the order of the cards, Ana and then Caio, so index 1 belongs to
        // patient 2.
        QTest::mouseClick(f.list->findChildren<QToolButton *>("removePatient").at(1), Qt::LeftButton);
        QDialog *confirm = nullptr;
        QTRY_VERIFY((confirm = shownDialog("removeConfirmation")));
        QVERIFY(visibleTexts(confirm, QString()).contains(u"Tem certeza que deseja remover \"Caio\" da lista de antecipação?"_qs));
        QCOMPARE(f.toList().size(), requests);   // neither "Encaixar" nor the question sent anything
        auto *remove = confirm->findChild<QPushButton *>("confirm");
        QTest::mouseClick(remove, Qt::LeftButton);
        // The button is disabled while the removal is on its way. Checking that first gives the
        // next wait its meaning: enabled again then says that the refusal has arrived.
        QVERIFY(!remove->isEnabled());
        QTRY_VERIFY(remove->isEnabled());
        QVERIFY(shownDialog("removeConfirmation"));
        QCOMPARE(f.list->shownNames().size(), 2);
        QVERIFY(!f.snack());   // a refused removal is not shown

        status = 200;
        const int loads = f.sent("GET");
        QTest::mouseClick(remove, Qt::LeftButton);
        QTRY_VERIFY(!shownDialog("removeConfirmation"));
        QTRY_COMPARE(f.sent("GET"), loads + 1);
        // The last request is the reload, so the list was asked for after the removal and not
        // before it.
        QCOMPARE(f.toList().constLast().method, QByteArray("GET"));
    }

    // Without the doctor list, "Adicionar" says so and sends nothing.
    void doctorsFailedToLoad()
    {
        Fixture f;
        QVERIFY(f.start(FakeReply::json(200, "[]")));
        // Replaces the reply that start() registered, before the dialog is opened.
        f.backend.on("GET", QStringLiteral("/api/medicos"), FakeReply::json(500, R"({"message":"fora do ar"})"));
        QTRY_VERIFY(!f.list->isLoading());
        f.list->showAddPatientDialog();
        QTRY_VERIFY(f.dialog());
        // Pressing "Adicionar" earlier could meet a doctor list that is still loading, which is a
        // different case from one that failed.
        QVERIFY(f.w.network.settle(TestWait::boundMs));   // the doctors' load has failed
        QTest::keyClicks(f.field<TextField>("patientNameField")->lineEdit(), QStringLiteral("Carla"));
        // The name and the day are both filled in, so the missing doctors are all that is left to
        // stop the patient from being sent.
        f.pickDay(QDate::currentDate().addDays(3));
        QTest::mouseClick(f.field<LoadingButton>("add"), Qt::LeftButton);
        QTRY_VERIFY(f.snack());
        // The status comes from the doctors' request, as no POST was made. The dialog stays open
        // after the message.
        QVERIFY2(f.snack()->text().startsWith(u"Erro ao adicionar paciente: Erro 500: "_qs), qPrintable(f.snack()->text()));
        QCOMPARE(f.sent("POST"), 0);
        QVERIFY(f.dialog());
    }

    void addingAPatient()
    {
        Fixture f;
        QVERIFY(f.start(FakeReply::json(200, "[]")));
        int createStatus = 500;
        // Reads `createStatus` at the time of each request, so the one handler serves first the
        // refusal and then the success.
        f.backend.on("POST", kPath, [&](const RecordedRequest &) {
            return FakeReply::json(createStatus, R"({"message":"falhou"})");
        });
        QTRY_VERIFY(!f.list->isLoading());

        f.list->showAddPatientDialog();
        QTRY_VERIFY(f.dialog());
        QCOMPARE(f.dialog()->windowTitle(), u"Adicionar Paciente à Lista"_qs);
        auto *add = f.field<LoadingButton>("add");
        QCOMPARE(add->caption(), u"Adicionar"_qs);
        QVERIFY(f.field<QAbstractButton>("cancel"));

        // Nothing filled: every field says what it needs, nothing is sent.
        QTRY_VERIFY(f.field<QComboBox>("patientDoctorField")->isVisible());
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(f.field<TextField>("patientNameField")->errorText(), u"Campo obrigatório"_qs);
        QCOMPARE(f.field<TextField>("patientDayField")->errorText(), u"Selecione uma data"_qs);
        // The doctor field is a plain QComboBox with no error text to ask for, so its message is
        // searched for among the dialog's visible labels.
        bool doctorAsked = false;
        for (QLabel *label : f.dialog()->findChildren<QLabel *>())
            doctorAsked = doctorAsked || (label->isVisible() && label->text() == u"Selecione um médico"_qs);
        QVERIFY(doctorAsked);

        QTest::keyClicks(f.field<TextField>("patientNameField")->lineEdit(), QStringLiteral("Carla Mendes"));
        QTest::keyClicks(f.field<TextField>("patientPhoneField")->lineEdit(), QStringLiteral("21a912345678"));
        // The letter is dropped and the eleven digits are laid out: 21 | 91234 | 5678 becomes (21)
        // 91234-5678. The request carries this form, not the bare digits.
        QCOMPARE(f.field<TextField>("patientPhoneField")->text(), u"(21) 91234-5678"_qs);
        QComboBox *doctor = f.field<QComboBox>("patientDoctorField");
        QCOMPARE(doctor->count(), 2);
        QCOMPARE(doctor->itemText(1), u"Paulo Siqueira"_qs);
        doctor->setCurrentIndex(1);
        const QDate day = QDate::currentDate().addDays(5);
        f.pickDay(day);
        QCOMPARE(f.field<TextField>("patientDayField")->text(), day.toString(u"dd/MM/yyyy"_qs));
        // There is no event to wait for when nothing should be sent, so a short pause gives a
        // stray request time to appear. The count also covers the press on the empty form.
        QTest::qWait(50);
        QCOMPARE(f.sent("POST"), 0);

        // A refusal keeps the dialog and its input.
        QTest::mouseClick(add, Qt::LeftButton);
        QTRY_VERIFY(f.snack());
        // The backend's "falhou" is not in the message, just as its text is absent from a failed
        // load.
        QCOMPARE(f.snack()->text(), u"Erro ao adicionar paciente: Erro de conexão: Erro 500: Falha ao adicionar paciente."_qs);
        QCOMPARE(f.snack()->kind(), SnackBar::Kind::Error);
        QVERIFY(f.dialog());
        QVERIFY(add->isEnabled());
        QCOMPARE(f.field<TextField>("patientNameField")->text(), u"Carla Mendes"_qs);
        // The exact bytes expected, key order included: the doctor goes as the number 5 and the
        // day as midnight without a zone.
        const QByteArray expected = QStringLiteral(R"({"nome_completo":"Carla Mendes","telefone":"(21) 91234-5678",)"
                                                   R"("medico_id":5,"data_agendada":"%1T00:00:00.000"})")
                                        .arg(day.toString(Qt::ISODate))
                                        .toUtf8();
        // The last request is still the POST, so a refusal does not load the list again.
        QCOMPARE(f.toList().constLast().body, expected);

        // Added: the dialog closes, the list loads again, green message.
        createStatus = 201;
        const int loads = f.sent("GET");
        QTest::mouseClick(add, Qt::LeftButton);
        QTRY_VERIFY(!f.dialog());
        // snack() may be null on some polls, hence the fallback to an empty text. The refusal's
        // message may still be up at first, so the text is waited for before the kind is read.
        QTRY_COMPARE(f.snack() ? f.snack()->text() : QString(), u"Paciente adicionado com sucesso!"_qs);
        QCOMPARE(f.snack()->kind(), SnackBar::Kind::Success);
        QTRY_COMPARE(f.sent("GET"), loads + 1);
        QCOMPARE(f.toList().constLast().method, QByteArray("GET"));
    }

    // The day picker offers the days from tomorrow: today and the days
    // before it are drawn in the disabled grey, tomorrow in ink.
    void thePickerGreysTheDaysItRefuses()
    {
        Fixture f;
        QVERIFY(f.start(FakeReply::json(200, "[]")));
        QTRY_VERIFY(!f.list->isLoading());
        f.list->showAddPatientDialog();
        QTRY_VERIFY(f.dialog());
        const QDate today = QDate::currentDate();
        // The darkest channel of each day's cell (the ink's: black, red or a
        // red fill), read while the picker is open; then it is closed
        // without a choice.
        QMap<QDate, int> darkest;
        // The callback may capture locals by reference because trigger() further down returns only
        // after the picker has closed, so they outlive its run.
        QTimer::singleShot(0, [&] {
            auto *picker = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!picker)
                return;
            auto *calendar = picker->findChild<QCalendarWidget *>();
            auto *view = calendar->findChild<QTableView *>();
            const QDate firstOfPage(calendar->yearShown(), calendar->monthShown(), 1);
            // Row 0 holds the names of the weekdays, so the days start at row 1. Starting at
            // column 0 supposes that no week numbers are shown.
            for (int row = 1; row < view->model()->rowCount(); ++row) {
                for (int column = 0; column < view->model()->columnCount(); ++column) {
                    const QModelIndex index = view->model()->index(row, column);
                    const int day = index.data().toInt();
                    // A cell holds only a day number, so its month is worked out from its row: a
                    // high number at the top belongs to the month before, a low one at the bottom
                    // to the month after. For March 2031 in weeks from Monday, row 1 begins with
                    // 24: month is -1, and 1 February plus 23 days is 24 February.
                    const int month = row <= 2 && day > 20 ? -1 : row >= 4 && day < 15 ? 1 : 0;
                    const QDate date = firstOfPage.addMonths(month).addDays(day - 1);
                    const QImage cell = view->viewport()->grab(view->visualRect(index)).toImage();
                    int ink = 255;
                    for (int y = 0; y < cell.height(); ++y)
                        for (int x = 0; x < cell.width(); ++x) {
                            const QRgb p = cell.pixel(x, y);
                            // The smallest channel makes red count as dark: (255,0,0) gives 0 like
                            // black, while a grey such as (189,189,189) gives 189 and a white
                            // background stays at 255.
                            ink = std::min({ink, qRed(p), qGreen(p), qBlue(p)});
                        }
                    darkest.insert(date, ink);
                }
            }
            // Without this the picker would stay open and trigger() would not return.
            picker->reject();
        });
        f.field<TextField>("patientDayField")->lineEdit()->actions().constLast()->trigger();
        // Without this check an empty map, as when no picker opened, would let the loop below pass
        // with nothing compared.
        QVERIFY(darkest.contains(today) && darkest.contains(today.addDays(1)));
        for (auto it = darkest.cbegin(); it != darkest.cend(); ++it) {
            if (it.key() <= today)
                QVERIFY2(it.value() >= 180, qPrintable(it.key().toString(Qt::ISODate)));   // grey 400 at darkest
            else
                QVERIFY2(it.value() <= 100, qPrintable(it.key().toString(Qt::ISODate)));   // ink, red, or the red fill
        }
        // Closing the picker without a choice leaves the day field empty.
        QCOMPARE(f.field<TextField>("patientDayField")->text(), QString());
    }

    // Cancelled while the patient is on its way: the answer, taken or
    // refused, says nothing and the list is not loaded again.
    void cancelledWhileAdding_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("taken") << 201;
        QTest::newRow("refused") << 500;
    }
    void cancelledWhileAdding()
    {
        QFETCH(int, status);
        Fixture f;
        QVERIFY(f.start(FakeReply::json(200, "[]")));
        f.backend.on("POST", kPath, FakeReply::json(status, R"({"message":"falhou"})"));
        // Keeps the answer back until release(), which gives the test a fixed moment at which to
        // cancel.
        f.backend.hold("POST", kPath);
        QTRY_VERIFY(!f.list->isLoading());
        f.list->showAddPatientDialog();
        QTRY_VERIFY(f.dialog());
        QTRY_VERIFY(f.field<QComboBox>("patientDoctorField")->isVisible());
        // The phone is left empty here and the patient is still sent, so that field is optional.
        QTest::keyClicks(f.field<TextField>("patientNameField")->lineEdit(), QStringLiteral("Carla Mendes"));
        f.field<QComboBox>("patientDoctorField")->setCurrentIndex(0);
        f.pickDay(QDate::currentDate().addDays(2));
        auto *add = f.field<LoadingButton>("add");
        QTest::mouseClick(add, Qt::LeftButton);
        QVERIFY(add->isBusy());
        // The request has to have reached the backend before the cancel; otherwise the test could
        // pass with nothing on its way.
        QTRY_COMPARE(f.backend.heldCount(), 1);
        QTest::mouseClick(f.field<QAbstractButton>("cancel"), Qt::LeftButton);
        QTRY_VERIFY(!f.dialog());

        const int loads = f.sent("GET");
        f.backend.release();
        // Only after the released answer has come through does the absence of a reload and of a
        // message prove anything.
        QTRY_VERIFY(f.w.network.idle());
        QCOMPARE(f.sent("GET"), loads);
        QVERIFY(!f.snack());
    }
};

// Creates the QApplication and runs the slots: initTestCase() first, and each slot that has a
// _data() partner once per row.
QTEST_MAIN(PatientAnticipationListTest)
#include "test_patient_anticipation_list.moc"
