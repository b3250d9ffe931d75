// The turn list screen against the fake backend: the period cards and their
// arrangement, the patient groups, the add dialogs and the removal.

#include "support/signed_in.h"

#include "app/my_app.h"
#include "widgets/common/navigator.h"
#include "widgets/reception/lista_da_vez_screen.h"
#include "utils/json.h"
#include "widgets/common/text_field.h"
#include "widgets/common/doctor_combo_field.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Ids 3 and 4 are the medico_id values used in kDay. The names differ on purpose for doctor 4: "Jó
// Lins" here, "J" in the list entry, so the avatar test shows that the row reads the entry's own
// name.
const QByteArray kDoctors = R"({"medicos":[
    {"id":3,"name":"Inês Prado","initials":"IP","specialty":"Clínica","crm":"1","unit":"Centro","specialties":[]},
    {"id":4,"name":"Jó Lins","initials":"JL","specialty":"Clínica","crm":"2","unit":"Centro","specialties":[]}]})";

// Afternoon: one doctor with two private patients, a return with its doctor,
// a return without one and a patient of a third type; another doctor with
// only a third type. No morning key.
const QByteArray kDay = R"({
    "tarde": [{"id": 7, "periodo": "tarde", "medico_id": 3, "medico_nome": "Inês Prado", "ordem": 1,
               "pacientes": [{"id": 1, "nome_paciente": "Ana", "tipo_atendimento": "particular"},
                             {"id": 2, "nome_paciente": "Bia", "tipo_atendimento": "retorno", "retorno_de_medico_nome": null},
                             {"id": 3, "nome_paciente": "Caio", "tipo_atendimento": "retorno", "retorno_de_medico_nome": "Jó Lins"},
                             {"id": 4, "nome_paciente": "Davi", "tipo_atendimento": "particular"},
                             {"id": 5, "nome_paciente": "Eva", "tipo_atendimento": "convenio"}]},
              {"id": 8, "periodo": "tarde", "medico_id": 4, "medico_nome": "J", "ordem": 2,
               "pacientes": [{"id": 6, "nome_paciente": "Fabi", "tipo_atendimento": "convenio"}]}],
    "noite": []
})";

// Each test builds its own Fixture, so no screen or backend state passes from one test to the
// next. `w` has to stay the first member, because `backend` and `network` are references into it.
// `screen` is null until start() has signed in, so the helpers that search it may only be used
// after a start() that was checked with QVERIFY.
struct Fixture {
    SignedInWindow w;
    FakeBackend &backend = w.backend;
    NetworkWatch &network = w.network;
    ListaDaVezScreen *screen = nullptr;

    // A receptionist signed in, the turn list pushed and loaded.
    bool start(const QByteArray &day = kDay)
    {
        // The replies are registered before the screen is pushed, so its first load finds them. A
        // test that registers the same path again later changes what the next load gets.
        backend.on("GET", "/api/lista-da-vez", FakeReply::json(200, day));
        backend.on("GET", "/api/medicos", FakeReply::json(200, kDoctors));
        if (!w.start(SignedIn::profile(QStringLiteral("colaborador"), QStringLiteral("Recepção")), QSize(1280, 900)))
            return false;
        screen = new ListaDaVezScreen;
        w.app->navigator()->push(screen);
        // Polled until both hold: the screen has finished its own load and the network has gone
        // quiet. settle() is only reached once isLoading() is false, and a load that never ends
        // makes start() return false after the bound.
        return QTest::qWaitFor([&] { return !screen->isLoading() && network.settle(TestWait::boundMs); }, TestWait::boundMs);
    }

    int requestsTo(const QByteArray &method, const QString &path) const { return w.requestsTo(method, path); }

    // The cards share one object name and are told apart by their "periodo" property. Hidden cards
    // are skipped, so the result is null while no visible card has that period; callers that
    // dereference it at once need a loaded screen.
    QWidget *card(const QString &periodo) const
    {
        for (QWidget *card : screen->findChildren<QWidget *>(QStringLiteral("periodCard"))) {
            if (card->property("periodo").toString() == periodo && card->isVisible())
                return card;
        }
        return nullptr;
    }

    // Unlike card() and row(), this takes hidden labels too. A missing label shortens the list
    // instead of failing, so the comparisons check presence, order and count in one go. `root`
    // must not be null.
    static QStringList texts(QWidget *root, const QString &name)
    {
        QStringList out;
        for (QLabel *label : root->findChildren<QLabel *>(name))
            out << label->text();
        return out;
    }

    // The id is that of the list entry, not of the doctor: in kDay, entries 7 and 8 belong to
    // doctors 3 and 4. A row without the property would read as 0, so 0 is no usable id in test
    // data.
    QWidget *row(int entryId) const
    {
        for (QWidget *row : screen->findChildren<QWidget *>(QStringLiteral("entryRow"))) {
            if (row->property("entryId").toInt() == entryId && row->isVisible())
                return row;
        }
        return nullptr;
    }

    // A dialog is a window of its own, so it is looked for among the top level widgets and not
    // under the screen. Requiring it to be visible makes a closed dialog that still exists count
    // as gone, which the `!f.dialog(...)` checks depend on.
    static QDialog *dialog(const QString &name)
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QDialog *>(w);
            if (dialog && dialog->isVisible() && dialog->objectName() == name)
                return dialog;
        }
        return nullptr;
    }

    // The loop runs to the end so that the latest request wins. The result is empty when the path
    // was never asked for. The method is not compared, so a POST to this path would count as well.
    QString lastDayAsked() const
    {
        QString date;
        for (const RecordedRequest &r : backend.requests()) {
            if (r.path == "/api/lista-da-vez")
                date = r.query.queryItemValue("date");
        }
        return date;
    }

    // Makes exactly `width` available to the cards.
    bool setCardsWidth(int width)
    {
        // The window is resized by what the cards lack or have too much: with a window of 1280 and
        // 1000 available, asking for 799 resizes it to 1079. What surrounds the cards may itself
        // change with the window's width, hence up to three rounds. The result says whether the
        // exact width was reached, and callers must check it.
        for (int i = 0; i < 3 && screen->cardsAvailableWidth() != width; ++i) {
            w.app->resize(w.app->width() + width - screen->cardsAvailableWidth(), w.app->height());
            QTest::qWait(50);   // the layout settles on the resize events
        }
        return screen->cardsAvailableWidth() == width;
    }
};

} // namespace

// Each slot starts a Fixture, changes the backend's replies where it needs to, clicks real
// buttons, and then reads the labels on screen or the requests recorded by the backend.
class ListaDaVezScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsThePeriodsAndTheGroups()
    {
        Fixture f;
        QVERIFY(f.start());
        QCOMPARE(f.screen->dateText(), QDate::currentDate().toString("dd/MM/yyyy"));
        // The same day has two forms: dd/MM/yyyy on screen and ISO in the request.
        QCOMPARE(f.lastDayAsked(), QDate::currentDate().toString(Qt::ISODate));
        // kDay has no "manha" key and an empty "noite" list; both must end in the same empty text.
        for (const char *empty : {"manha", "noite"})
            QCOMPARE(Fixture::texts(f.card(empty), "periodEmpty"), QStringList{"Nenhum médico na lista para este período."});
        QWidget *first = f.row(7);
        // The avatar is the first two letters of the name, not the "IP" that the doctor list gives
        // as initials. A name of one letter, as in the second row, gives just that letter.
        QCOMPARE(Fixture::texts(first, "avatar"), QStringList{"In"});
        // Five patients arrive but four are shown: Eva's type belongs to neither group, so she is
        // in no count and no name list. Names follow their group and then the order received,
        // which puts Davi (4th) ahead of Bia (2nd).
        QCOMPARE(Fixture::texts(first, "patientGroup"), (QStringList{"Particulares (2)", "Retornos (2)"}));
        QCOMPARE(Fixture::texts(first, "patientName"), (QStringList{"Ana", "Davi", "Bia", "Caio"}));
        // Bia's return has a null doctor and gets no such label, so only Caio's is found.
        QCOMPARE(Fixture::texts(first, "returnFrom"), QStringList{"(Retorno de: Jó Lins)"});
        QWidget *second = f.row(8);
        QCOMPARE(Fixture::texts(second, "avatar"), QStringList{"J"});
        // Fabi is of the third type, so a row whose patients all fall outside the two groups reads
        // as a row without patients.
        QCOMPARE(Fixture::texts(second, "noPatients"), QStringList{"Nenhum paciente na lista."});
        QVERIFY(Fixture::texts(second, "patientGroup").isEmpty());
    }

    void cardsSideBySideFrom800()
    {
        Fixture f;
        QVERIFY(f.start());
        // 799 and 800 are the two sides of the switch. The positions are checked besides the flag,
        // so that a flag without a matching layout fails.
        QVERIFY(f.setCardsWidth(799));
        QVERIFY(!f.screen->cardsSideBySide());
        QVERIFY(f.card("tarde")->y() > f.card("manha")->y());
        QVERIFY(f.setCardsWidth(800));
        QVERIFY(f.screen->cardsSideBySide());
        QCOMPARE(f.card("tarde")->y(), f.card("manha")->y());
        QVERIFY(f.card("tarde")->x() > f.card("manha")->x());
    }

    // Stacked, each card is as tall as its content (the empty ones too), 16
    // apart; "Nenhum paciente na lista." stays grey italic when the text
    // size changes with the window's width.
    void stackedCardsAreAsTallAsTheirContent()
    {
        Fixture f;
        QVERIFY(f.start());
        QVERIFY(f.setCardsWidth(700));
        // A card with wrapping text has a height that depends on its width, and its size hint
        // alone would be wrong for the width it really has.
        const auto wanted = [](QWidget *card) {
            return card->hasHeightForWidth() ? card->heightForWidth(card->width()) : card->sizeHint().height();
        };
        const QStringList periods{"manha", "tarde", "noite"};
        for (const QString &period : periods)
            QTRY_COMPARE(f.card(period)->height(), wanted(f.card(period)));
        // QRect::bottom() is the last pixel inside, hence the + 1: a card at y 0 and 100 high has
        // bottom 99, and the next one starts at 99 + 1 + 16 = 116.
        QCOMPARE(f.card("tarde")->y(), f.card("manha")->geometry().bottom() + 1 + 16);
        QCOMPARE(f.card("noite")->y(), f.card("tarde")->geometry().bottom() + 1 + 16);

        // The pointer is kept across the resizes below, so the test needs the label to be restyled
        // in place and not replaced by a new one.
        QLabel *none = f.row(8)->findChild<QLabel *>("noPatients");
        const QColor grey = none->palette().color(QPalette::WindowText);
        QList<int> sizes;
        // Wide first, narrow last: the final comparison reads the sizes in this order.
        for (const int width : {1500, 700}) {
            f.w.app->resize(width, f.w.app->height());
            QTRY_COMPARE(f.w.app->width(), width);
            QVERIFY(none->font().italic());
            QCOMPARE(none->palette().color(QPalette::WindowText), grey);
            sizes << none->font().pixelSize();
        }
        QVERIFY(sizes.first() > sizes.last());   // the text size did change
    }

    // A patient's name takes the width under its doctor's row, under the
    // add buttons too: side by side at 1100 px, a name that this width
    // holds is on one line, and the one too long for it wraps between its
    // words.
    void patientNamesTakeTheWidthUnderTheirDoctor()
    {
        const QByteArray day = R"({"manha": [{"id": 1, "periodo": "manha", "medico_id": 3, "medico_nome": "Helena Vasconcelos Prado",
            "ordem": 1, "pacientes": [
              {"id": 1, "nome_paciente": "Rosângela Meireles", "tipo_atendimento": "particular"},
              {"id": 2, "nome_paciente": "Sônia Figueiredo", "tipo_atendimento": "retorno", "retorno_de_medico_nome": "Mariana Coutinho Leal"},
              {"id": 3, "nome_paciente": "Maria Aparecida dos Santos Nogueira Figueiredo de Albuquerque", "tipo_atendimento": "particular"}]}]})";
        Fixture f;
        QVERIFY(f.start(day));
        f.w.app->resize(1100, 900);
        QTRY_COMPARE(f.w.app->width(), 1100);
        QTRY_VERIFY(f.screen->cardsSideBySide());
        QWidget *row = f.row(1);
        QVERIFY(row);
        const auto *add = row->findChild<QToolButton *>("addParticular");
        for (QLabel *label : row->findChildren<QLabel *>()) {
            // The avatar, the doctor's name and the group titles are laid out by other rules and
            // are left out.
            if (label->objectName() != u"patientName"_qs && label->objectName() != u"returnFrom"_qs)
                continue;
            // The label reaches under the buttons.
            QTRY_VERIFY(label->mapTo(row, QPoint(label->width(), 0)).x() > add->geometry().left());
            const int oneLine = label->fontMetrics().height();
            const bool fits = label->fontMetrics().horizontalAdvance(label->text()) <= label->width();
            // Checked both ways: a text that fits must stay on one line, and one that does not fit
            // must take at least two.
            QCOMPARE(label->height() < 2 * oneLine, fits);
            // Only the long name may fail to fit. Without this check, a label that became too
            // narrow would wrap the short names and still pass the comparison above.
            QVERIFY2(fits || label->text().startsWith(u"Maria"_qs), qPrintable(label->text()));
        }
    }

    void failedLoadShowsTheErrorAndTheArrowsStayUsable()
    {
        Fixture f;
        // Valid JSON with status 200, but the entry has nothing except its id. The load still
        // ends, so start() succeeds and the error is in the message.
        QVERIFY(f.start(R"({"manha":[{"id":1}]})"));
        QVERIFY(f.screen->messageText().startsWith(u"Erro: Erro de conexão: resposta inválida do servidor: "_qs));
        // An object without any period is a valid, empty day, so the next load must bring the
        // cards back.
        f.backend.on("GET", "/api/lista-da-vez", FakeReply::json(200, "{}"));
        QTest::mouseClick(f.screen->findChild<QToolButton *>("previousDay"), Qt::LeftButton);
        QTRY_COMPARE(f.screen->dateText(), QDate::currentDate().addDays(-1).toString("dd/MM/yyyy"));
        QTRY_VERIFY(f.card("manha"));
        QCOMPARE(f.lastDayAsked(), QDate::currentDate().addDays(-1).toString(Qt::ISODate));
    }

    void removesAPatientAtOnce()
    {
        Fixture f;
        QVERIFY(f.start());
        f.backend.on("DELETE", "/api/lista-da-vez/pacientes/3", FakeReply::json(200, "{}"));
        const int loads = f.requestsTo("GET", "/api/lista-da-vez");
        QList<QToolButton *> removes = f.row(7)->findChildren<QToolButton *>("removePatient");
        // Eva is not shown, so she has no remove button either.
        QCOMPARE(removes.size(), 4);
        // The buttons follow the order of the names shown: Ana, Davi, Bia, Caio. Index 3 is
        // therefore patient 3.
        QTest::mouseClick(removes[3], Qt::LeftButton);   // Caio
        QTRY_COMPARE(f.requestsTo("DELETE", "/api/lista-da-vez/pacientes/3"), 1);
        // The count was taken before the click, so exactly one reload follows the removal.
        QTRY_COMPARE(f.requestsTo("GET", "/api/lista-da-vez"), loads + 1);
    }

    void addingADoctor()
    {
        Fixture f;
        QVERIFY(f.start());
        f.backend.on("POST", "/api/lista-da-vez", FakeReply::json(409, R"({"message":"Já está na lista."})"));
        QTest::mouseClick(f.card("noite")->findChild<QToolButton *>("addDoctor"), Qt::LeftButton);
        QDialog *dialog = nullptr;
        // The assignment is evaluated again on each poll, so `dialog` holds the window as soon as
        // it is visible. The inner parentheses mark the assignment as intended.
        QTRY_VERIFY((dialog = f.dialog("addDoctorDialog")));
        QCOMPARE(Fixture::texts(dialog, "dialogTitle"), QStringList{"Adicionar Médico - Noite"});
        auto *add = dialog->findChild<QPushButton *>("add");
        QTest::mouseClick(add, Qt::LeftButton);   // no doctor chosen
        QTest::qWait(100);                         // nothing to wait for: nothing is sent
        QCOMPARE(f.requestsTo("POST", "/api/lista-da-vez"), 0);
        QVERIFY(f.dialog("addDoctorDialog"));

        const int loads = f.requestsTo("GET", "/api/lista-da-vez");
        dialog->findChild<DoctorComboField *>("doctorField")->selectId(4);
        QTest::mouseClick(add, Qt::LeftButton);
        QTRY_VERIFY(!f.dialog("addDoctorDialog"));   // 409: already listed, closed like a success
        QTRY_COMPARE(f.requestsTo("GET", "/api/lista-da-vez"), loads + 1);
        // Takes the first POST recorded. That is the right one because the press without a doctor
        // sent none, which was checked above.
        const QByteArray sent = [&] {
            for (const RecordedRequest &r : f.backend.requests())
                if (r.method == "POST")
                    return r.body;
            return QByteArray();
        }();
        Json expected = Json::object();
        expected["atendimento_date"] = QDate::currentDate().toString(Qt::ISODate).toStdString();
        expected["periodo"] = "noite";
        expected["medico_id"] = 4;
        // Whole bodies are compared, so an extra key, or the id sent as the text "4", would fail.
        QCOMPARE(sent, QByteArray::fromStdString(expected.dump()));
    }

    // A double press sends one patient; a refusal keeps the dialog and its
    // input and says nothing; the return needs its doctor.
    void addingAPatient()
    {
        Fixture f;
        QVERIFY(f.start());
        f.backend.on("POST", "/api/lista-da-vez/pacientes", FakeReply::json(500, R"({"message":"x"})"));
        QTest::mouseClick(f.row(7)->findChild<QToolButton *>("addRetorno"), Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = f.dialog("addPatientDialog")));
        auto *add = dialog->findChild<QPushButton *>("add");
        auto *name = dialog->findChild<TextField *>("patientNameField");
        auto *from = dialog->findChild<DoctorComboField *>("returnFromField");
        QTRY_VERIFY(from->isVisible());
        QTest::keyClicks(name->lineEdit(), "Gil");
        QTest::mouseClick(add, Qt::LeftButton);
        // The name is filled in, so only the doctor is missing. That this press sent nothing is
        // covered by the count of 1 after the next press.
        QCOMPARE(from->errorText(), QString("Selecione o médico"));
        from->selectId(3);
        QTest::mouseClick(add, Qt::LeftButton);
        QTRY_COMPARE(f.requestsTo("POST", "/api/lista-da-vez/pacientes"), 1);
        // The button being enabled again marks the refusal as handled; the checks on what was kept
        // mean something only after that.
        QTRY_VERIFY(add->isEnabled());
        QVERIFY(f.dialog("addPatientDialog"));
        QCOMPARE(name->text(), QString("Gil"));
        QVERIFY(f.w.snackText().isEmpty());   // a refusal is not shown

        f.backend.on("POST", "/api/lista-da-vez/pacientes", FakeReply::json(201, "{}"));
        const int loads = f.requestsTo("GET", "/api/lista-da-vez");
        QTest::mouseClick(add, Qt::LeftButton);
        QTest::mouseClick(add, Qt::LeftButton);
        QTRY_VERIFY(!f.dialog("addPatientDialog"));
        QTRY_COMPARE(f.requestsTo("GET", "/api/lista-da-vez"), loads + 1);   // reloaded after the add
        // Waits for the network to go quiet so that a late third POST would still be counted. The
        // 2 are the refused one and a single one for the double press.
        QVERIFY(f.network.settle(TestWait::boundMs));
        QCOMPARE(f.requestsTo("POST", "/api/lista-da-vez/pacientes"), 2);
    }
};

QTEST_MAIN(ListaDaVezScreenTest)
#include "test_lista_da_vez_screen.moc"
