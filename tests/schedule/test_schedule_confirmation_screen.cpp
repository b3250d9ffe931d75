// The "Confirmação de Agenda" screen driven against the fake backend: day
// order, counters, ticking with ordered writes, the reset, item keeping and
// the anticipation tab. The checklist's rules by themselves are tested on
// its controller.

#include "app/app_setup.h"
#include "support/signed_in.h"

#include "app/my_app.h"
#include "widgets/theme/theme.h"
#include "widgets/common/navigator.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/speed_dial.h"
#include "providers/user_profile_provider.h"
#include "widgets/schedule/schedule_confirmation_screen.h"
#include "widgets/common/text_field.h"
#include "widgets/tools/tools_section.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <ctime>
#include <memory>

namespace {

const QString kBase = QStringLiteral("/api/schedule-confirmation");

// Monday with three items (the second confirmed), Tuesday with none. The
// state carries no id of its own.
const QByteArray kItems = R"({"SEGUNDA-FEIRA":[{"id":11,"item_title":"Conferir agenda"},)"
                          R"({"id":12,"item_title":"Ligar para pacientes"},{"id":13,"item_title":"Revisar encaixes"}],)"
                          R"("TERÇA-FEIRA":[]})";
// The overlay matches by title, so this has to repeat the second Monday title exactly. 12:30 UTC
// is 09:30 in the zone set by initTestCase().
const QByteArray kState = R"({"SEGUNDA-FEIRA":[{"item_title":"Ligar para pacientes","is_confirmed":true,)"
                          R"("confirmed_by":"Bruno","confirmed_at":"2025-03-03T12:30:00Z"}]})";

// Bodies are compared as parsed values, so the formatting of the sent text does not matter.
Json parsed(const QByteArray &body) { return Json::parse(body.toStdString()); }

// A test sets items and state before start(), because the first load already reads them. The route
// handlers read the fields again at each request, so a later change shows in the next load.
struct Fixture : SignedInWindow {
    QPointer<ScheduleConfirmationScreen> screen;
    QByteArray items = kItems;
    QByteArray state = kState;
    int stateStatus = 200;

    // Starts the window, signs in a user of the role (none: no profile) and
    // opens the screen once its first load ended.
    bool start(const QString &cargo = QStringLiteral("colaborador"))
    {
        // The handlers capture this, so the fixture must stay where it is while the backend can
        // still call them.
        backend.on("GET", kBase + "/items", [this](const RecordedRequest &) { return FakeReply::json(200, items); });
        backend.on("GET", kBase + "/state", [this](const RecordedRequest &) { return FakeReply::json(200, state); });
        backend.on("POST", kBase + "/state",
                   [this](const RecordedRequest &) { return FakeReply::json(stateStatus, R"({"message":"x"})"); });
        // An empty cargo is turned into an empty profile, which leaves the window without a
        // signed-in user's profile.
        if (!SignedInWindow::start(cargo.isEmpty() ? QByteArray() : SignedIn::profile(cargo), QSize(900, 1000)))
            return false;
        screen = build<ScheduleConfirmationScreen>(Routes::scheduleConfirmation);
        app->navigator()->push(screen);
        // The QPointer goes null if the screen is destroyed during the wait, so it is tested
        // before isLoading(). Running out of time gives false, hence the QVERIFY around each
        // start().
        return QTest::qWaitFor([&] { return screen && !screen->isLoading(); }, TestWait::boundMs);
    }

    // findChildren() follows the object tree, not the layout, so the cards are sorted by their top
    // edge. The positions are mapped to the screen widget, which makes them comparable whatever
    // the parent of a card is.
    QList<QWidget *> cards() const
    {
        QList<QWidget *> found = screen->findChildren<QWidget *>(QStringLiteral("dayCard"));
        std::sort(found.begin(), found.end(), [this](QWidget *a, QWidget *b) {
            return a->mapTo(screen, QPoint()).y() < b->mapTo(screen, QPoint()).y();
        });
        return found;
    }
    QStringList cardDays() const
    {
        QStringList days;
        for (QWidget *card : cards())
            days.append(card->property("day").toString());
        return days;
    }
    // Gives null for a day without a card. The helpers below use the result unchecked, so they may
    // only be asked about a day that is shown. Each call searches again, so a card replaced after
    // a click is no trouble.
    QWidget *card(const QString &day) const
    {
        for (QWidget *c : cards()) {
            if (c->property("day").toString() == day)
                return c;
        }
        return nullptr;
    }
    QString count(const QString &day) const { return card(day)->findChild<QLabel *>(QStringLiteral("dayCount"))->text(); }
    // Null when the day has no such button, which is how the tests check that a button is absent.
    QAbstractButton *button(const QString &day, const QString &name) const
    {
        return card(day)->findChild<QAbstractButton *>(name);
    }
    // y() is relative to the parent, so this order is right only as long as the rows of a day
    // share one parent.
    QList<QWidget *> rows(const QString &day) const
    {
        QList<QWidget *> found = card(day)->findChildren<QWidget *>(QStringLiteral("itemRow"));
        std::sort(found.begin(), found.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
        return found;
    }
    // The row counts from 0 at the top and must exist, since neither at() nor the row found is
    // checked.
    QCheckBox *check(const QString &day, int row) const
    {
        return rows(day).at(row)->findChild<QCheckBox *>(QStringLiteral("itemCheck"));
    }
    // A missing label and an empty one both give an empty string, so isEmpty() stands for "no
    // confirmation shown".
    QString line(const QString &day, int row) const
    {
        auto *label = rows(day).at(row)->findChild<QLabel *>(QStringLiteral("itemConfirmedBy"));
        return label ? label->text() : QString();
    }
    // The writes come in the order the backend recorded them, so comparing the whole list checks
    // the order, while contains() checks only presence. The list grows until clearRequests() is
    // called.
    QList<Json> stateWrites() const
    {
        QList<Json> writes;
        for (const RecordedRequest &r : backend.requests()) {
            if (r.method == "POST" && r.path == kBase + "/state")
                writes.append(parsed(r.body));
        }
        return writes;
    }
};

// The body a tick is expected to send. Comparisons take in the whole object, so user_id must equal
// the id of the signed-in profile and one extra key in a sent body would fail the test.
// toStdString() gives UTF-8, which keeps the "Ç" of a day name intact.
Json write(const QString &day, const QString &title, bool confirmed)
{
    Json body = Json::object();
    body["user_id"] = 7;
    body["day_of_week"] = day.toStdString();
    body["item_title"] = title.toStdString();
    body["is_confirmed"] = confirmed;
    return body;
}

} // namespace

// Each test builds its own Fixture, so requests, window and checklist do not carry over. Only the
// time zone and the application's looks are shared.
class ScheduleConfirmationScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Three hours behind UTC all year, so that "Z" times visibly move.
        qputenv("TZ", "<-03>3");
        // The offset in TZ counts westwards, so 3 means UTC-3. tzset() makes the C library read
        // the variable again and has to run before a time is converted.
        tzset();
        AppSetup::applyLooksAndBehaviour(*qApp);
    }

    // The days are sent out of order and without items. Each still gets a card, and "FERIADO",
    // which is no weekday, goes after Sunday.
    void daysAreRankedMondayToSunday()
    {
        Fixture f;
        f.items = R"({"DOMINGO":[],"SEGUNDA-FEIRA":[],"FERIADO":[],"SÁBADO":[]})";
        f.state = "{}";
        QVERIFY(f.start());
        QCOMPARE(f.cardDays(), QStringList({u"SEGUNDA-FEIRA"_qs, u"SÁBADO"_qs, u"DOMINGO"_qs, u"FERIADO"_qs}));
    }

    // The buttons follow the count: with 1 of 3 both are there, with 3 of 3 only "unmarkAll", with
    // 0 of 3 only "markAll", and a day without items has neither.
    void countersBordersAndDayButtons()
    {
        Fixture f;
        QVERIFY(f.start());
        // A day without items counts as all confirmed.
        const QString tuesday = QStringLiteral("TERÇA-FEIRA");
        QCOMPARE(f.count(tuesday), u"0 de 0 confirmado(s)"_qs);
        QVERIFY(f.card(tuesday)->property("allConfirmed").toBool());
        QVERIFY(f.card(tuesday)->findChild<QLabel *>(QStringLiteral("dayDone")));
        QVERIFY(!f.button(tuesday, QStringLiteral("markAll")));
        QVERIFY(!f.button(tuesday, QStringLiteral("unmarkAll")));

        const QString monday = QStringLiteral("SEGUNDA-FEIRA");
        QCOMPARE(f.count(monday), u"1 de 3 confirmado(s)"_qs);
        QVERIFY(!f.card(monday)->property("allConfirmed").toBool());
        QVERIFY(!f.card(monday)->findChild<QLabel *>(QStringLiteral("dayDone")));
        QCOMPARE(f.button(monday, QStringLiteral("markAll"))->text(), u"Marcar Todos"_qs);
        QCOMPARE(f.button(monday, QStringLiteral("unmarkAll"))->text(), u"Desmarcar Todos"_qs);
        // The overlay put the state on the second item.
        QVERIFY(!f.check(monday, 0)->isChecked());
        QVERIFY(f.check(monday, 1)->isChecked());
        // 12:30 UTC less three hours is 09:30; the date stays 03/03.
        QCOMPARE(f.line(monday, 1), u"Confirmado por: Bruno em 03/03 09:30"_qs);

        // "Marcar Todos": every item, also the one already confirmed, which
        // now carries this user's name.
        f.backend.clearRequests();
        QTest::mouseClick(f.button(monday, QStringLiteral("markAll")), Qt::LeftButton);
        // Checked without waiting for a reply: the screen changes at the click and the writes
        // follow.
        QCOMPARE(f.count(monday), u"3 de 3 confirmado(s)"_qs);
        QVERIFY(f.card(monday)->property("allConfirmed").toBool());
        QVERIFY(!f.button(monday, QStringLiteral("markAll")));
        QVERIFY(f.button(monday, QStringLiteral("unmarkAll")));
        QVERIFY(f.line(monday, 1).startsWith(u"Confirmado por: Ana em "_qs));
        // Three writes, not two: the item that was already confirmed is sent again under the new
        // name.
        QTRY_COMPARE(f.stateWrites().size(), 3);
        const QList<Json> expected = {write(monday, u"Conferir agenda"_qs, true),
                                      write(monday, u"Ligar para pacientes"_qs, true),
                                      write(monday, u"Revisar encaixes"_qs, true)};
        // Only presence is checked, because the order between different items is left open here.
        // With exactly three writes and three different bodies, each must have been sent once.
        for (const Json &body : expected)
            QVERIFY(f.stateWrites().contains(body));

        QTest::mouseClick(f.button(monday, QStringLiteral("unmarkAll")), Qt::LeftButton);
        QCOMPARE(f.count(monday), u"0 de 3 confirmado(s)"_qs);
        QVERIFY(f.button(monday, QStringLiteral("markAll")));
        QVERIFY(!f.button(monday, QStringLiteral("unmarkAll")));
        QVERIFY(f.line(monday, 1).isEmpty());
        // The requests were not cleared in between: three from "markAll" and three from
        // "unmarkAll" make 6.
        QTRY_COMPARE(f.stateWrites().size(), 6);
        // A refused write would show its message only once its reply is handled, so the check for
        // no snack bar has to come after this.
        QTRY_VERIFY(f.network.idle());   // every reply handled
        QVERIFY(!f.snack());
    }

    // With the zone at UTC-3, 14:05Z becomes 11:05. 14:05+01:00 is 13:05Z and becomes 10:05. A
    // time without a zone is taken as local and stays 14:05.
    void confirmedTimeIsShownInLocalTime_data()
    {
        QTest::addColumn<QString>("confirmedAt");
        QTest::addColumn<QString>("line");
        QTest::newRow("UTC") << "2025-03-07T14:05:00Z" << "Confirmado por: Bruno em 07/03 11:05";
        QTest::newRow("offset") << "2025-03-07T14:05:00+01:00" << "Confirmado por: Bruno em 07/03 10:05";
        QTest::newRow("local") << "2025-03-07T14:05:00" << "Confirmado por: Bruno em 07/03 14:05";
    }
    void confirmedTimeIsShownInLocalTime()
    {
        QFETCH(QString, confirmedAt);
        QFETCH(QString, line);
        Fixture f;
        // The title has to be that of the first item in kItems, as the overlay finds the item by
        // it.
        f.state = QStringLiteral(R"({"SEGUNDA-FEIRA":[{"item_title":"Conferir agenda","is_confirmed":true,)"
                                 R"("confirmed_by":"Bruno","confirmed_at":"%1"}]})")
                      .arg(confirmedAt)
                      .toUtf8();
        QVERIFY(f.start());
        QCOMPARE(f.line(QStringLiteral("SEGUNDA-FEIRA"), 0), line);
    }

    // Four clicks on an unconfirmed item go true, false, true, false, so it ends up unticked.
    void tickingSendsTheWritesInOrder()
    {
        Fixture f;
        QVERIFY(f.start());
        const QString monday = QStringLiteral("SEGUNDA-FEIRA");
        f.backend.clearRequests();
        // Quick clicks, no reply in between.
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(f.check(monday, 0), Qt::LeftButton);
        QVERIFY(!f.check(monday, 0)->isChecked());
        QVERIFY(f.line(monday, 0).isEmpty());
        // Each click must reach the backend, even when a later one has already outdated it;
        // merging the clicks would give fewer than 4.
        QTRY_COMPARE(f.stateWrites().size(), 4);
        const QList<Json> expected = {write(monday, u"Conferir agenda"_qs, true), write(monday, u"Conferir agenda"_qs, false),
                                      write(monday, u"Conferir agenda"_qs, true), write(monday, u"Conferir agenda"_qs, false)};
        // List equality makes this a check of the order. Were the last two writes swapped, the
        // backend would end with the item confirmed while the screen shows it unticked.
        QVERIFY(f.stateWrites() == expected);
        // A click on the title ticks the item too.
        QTest::mouseClick(f.rows(monday).at(0)->findChild<QLabel *>(QStringLiteral("itemTitle")), Qt::LeftButton);
        QVERIFY(f.check(monday, 0)->isChecked());
        QVERIFY(f.line(monday, 0).startsWith(u"Confirmado por: Ana em "_qs));
        QTRY_COMPARE(f.stateWrites().size(), 5);
        QTRY_VERIFY(f.network.idle());   // every reply handled
        QVERIFY(!f.snack());
    }

    void withoutAProfileTicksStayOnScreen()
    {
        Fixture f;
        QVERIFY(f.start(QString()));
        const QString monday = QStringLiteral("SEGUNDA-FEIRA");
        f.backend.clearRequests();
        QTest::mouseClick(f.check(monday, 0), Qt::LeftButton);
        QVERIFY(f.check(monday, 0)->isChecked());
        QCOMPARE(f.count(monday), u"2 de 3 confirmado(s)"_qs);
        QTest::mouseClick(f.button(monday, QStringLiteral("markAll")), Qt::LeftButton);
        // Still 2: had the button worked, this would read 3 of 3.
        QCOMPARE(f.count(monday), u"2 de 3 confirmado(s)"_qs);
        QTest::mouseClick(f.screen->resetButton(), Qt::LeftButton);
        // There is no event to wait for when nothing should happen, so a fixed pause gives a
        // dialog or a stray request time to turn up.
        QTest::qWait(100);
        QVERIFY(!f.dialog(QStringLiteral("resetDialog")));
        QVERIFY(f.backend.requests().isEmpty());
    }

    void resetAsksFirst()
    {
        Fixture f;   // a user who may not edit items
        f.items = R"({"SEGUNDA-FEIRA":[{"id":1,"item_title":"A"},{"id":2,"item_title":"B"}],)"
                  R"("DOMINGO":[{"id":3,"item_title":"C"}]})";
        f.state = R"({"SEGUNDA-FEIRA":[{"item_title":"A","is_confirmed":true,"confirmed_by":"Bruno"}],)"
                  R"("DOMINGO":[{"item_title":"C","is_confirmed":true,"confirmed_by":"Bruno"}]})";
        QVERIFY(f.start());
        f.backend.clearRequests();
        QCOMPARE(f.screen->resetButton()->toolTip(), u"Resetar Todas as Confirmações"_qs);

        QTest::mouseClick(f.screen->resetButton(), Qt::LeftButton);
        QTRY_VERIFY(f.dialog(QStringLiteral("resetDialog")));
        QTest::mouseClick(f.dialog(QStringLiteral("resetDialog"))->findChild<QAbstractButton *>(QStringLiteral("cancel")),
                          Qt::LeftButton);
        QTRY_VERIFY(!f.dialog(QStringLiteral("resetDialog")));
        // Leaves time for a request that a cancelled reset might wrongly send.
        QTest::qWait(50);
        QCOMPARE(f.count(QStringLiteral("SEGUNDA-FEIRA")), u"1 de 2 confirmado(s)"_qs);
        QVERIFY(f.backend.requests().isEmpty());
        QVERIFY(!f.snack());

        QTest::mouseClick(f.screen->resetButton(), Qt::LeftButton);
        QTRY_VERIFY(f.dialog(QStringLiteral("resetDialog")));
        QTest::mouseClick(f.dialog(QStringLiteral("resetDialog"))->findChild<QAbstractButton *>(QStringLiteral("confirm")),
                          Qt::LeftButton);
        QTRY_VERIFY(f.snack());
        QCOMPARE(f.snack()->text(), u"Todos os checklists foram resetados."_qs);
        QCOMPARE(f.snack()->kind(), SnackBar::Kind::Info);
        QCOMPARE(f.count(QStringLiteral("SEGUNDA-FEIRA")), u"0 de 2 confirmado(s)"_qs);
        QCOMPARE(f.count(QStringLiteral("DOMINGO")), u"0 de 1 confirmado(s)"_qs);
        // Two items were confirmed but three writes are expected: the reset also sends "B", which
        // was not confirmed.
        QTRY_COMPARE(f.stateWrites().size(), 3);
        for (const Json &body : {write(u"SEGUNDA-FEIRA"_qs, u"A"_qs, false), write(u"SEGUNDA-FEIRA"_qs, u"B"_qs, false),
                                 write(u"DOMINGO"_qs, u"C"_qs, false)})
            QVERIFY(f.stateWrites().contains(body));
    }

    void onlyAdminAndMasterKeepItems_data()
    {
        QTest::addColumn<QString>("cargo");
        QTest::addColumn<bool>("editor");
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("master") << "master" << true;
        QTest::newRow("gerente") << "gerente" << false;
        QTest::newRow("colaborador") << "colaborador" << false;
    }
    // Monday has three items in kItems, so an editor sees three buttons of each kind and other
    // users none. The add button belongs to the day, so it appears once per card.
    void onlyAdminAndMasterKeepItems()
    {
        QFETCH(QString, cargo);
        QFETCH(bool, editor);
        Fixture f;
        QVERIFY(f.start(cargo));
        const QString monday = QStringLiteral("SEGUNDA-FEIRA");
        QCOMPARE(bool(f.button(monday, QStringLiteral("addItem"))), editor);
        QCOMPARE(f.card(monday)->findChildren<QAbstractButton *>(QStringLiteral("editItem")).size(), editor ? 3 : 0);
        QCOMPARE(f.card(monday)->findChildren<QAbstractButton *>(QStringLiteral("deleteItem")).size(), editor ? 3 : 0);
    }

    void addingAndEditingItems()
    {
        Fixture f;
        QVERIFY(f.start(QStringLiteral("admin")));
        int createStatus = 409;
        // createStatus is captured by reference and read at each request, so the same open dialog
        // first meets a 409 and then, once the variable is changed, a 201.
        f.backend.on("POST", kBase + "/items", [&](const RecordedRequest &) {
            return FakeReply::json(createStatus, R"({"message":"repetido"})");
        });
        f.backend.on("PUT", kBase + "/items/12", FakeReply::json(200, "{}"));
        const QString tuesday = QStringLiteral("TERÇA-FEIRA");

        QTest::mouseClick(f.button(tuesday, QStringLiteral("addItem")), Qt::LeftButton);
        QTRY_VERIFY(f.dialog(QStringLiteral("checklistItemDialog")));
        // This pointer is good only while the dialog is open; the edit dialog below is a new one,
        // so dialog and field are fetched again.
        QDialog *dialog = f.dialog(QStringLiteral("checklistItemDialog"));
        QCOMPARE(dialog->windowTitle(), u"Adicionar Novo Item"_qs);
        auto *field = dialog->findChild<TextField *>(QStringLiteral("itemTitleField"));
        auto *save = dialog->findChild<QAbstractButton *>(QStringLiteral("save"));
        QVERIFY(field->text().isEmpty());
        // Focus arrives through the event loop after the dialog is shown, so it has to be waited
        // for.
        QTRY_VERIFY(field->lineEdit()->hasFocus());

        // Empty: refused on the spot, nothing sent.
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(field->errorText(), u"O título não pode ser vazio"_qs);
        QTest::qWait(50);
        // The handler would have answered 409, but the empty title must be stopped before a
        // request is made.
        QCOMPARE(f.requestsTo("POST", kBase + "/items"), 0);

        // Blanks pass as typed; a refusal keeps the dialog open.
        QTest::keyClicks(field->lineEdit(), QStringLiteral("   "));
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(f.snack());
        // The text is made of the status and a fixed sentence; the "repetido" sent by the backend
        // does not appear in it.
        QCOMPARE(f.snack()->text(), u"Erro ao salvar: Erro 409: Falha ao criar item do checklist."_qs);
        QVERIFY(dialog->isVisible());
        // The three blanks arrive untrimmed. The POST being the last request also shows that the
        // refusal has not set off a reload.
        QVERIFY(parsed(f.backend.lastRequest().body) == parsed(R"({"day_of_week":"TERÇA-FEIRA","item_title":"   "})"));

        // Counted just before the save that succeeds, so the check below does not depend on how
        // many loads came earlier.
        const int loads = f.requestsTo("GET", kBase + "/items");
        createStatus = 201;
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(!f.dialog(QStringLiteral("checklistItemDialog")));
        // The dialog closes and the list is fetched again, rather than the new item being added on
        // screen only.
        QTRY_COMPARE(f.requestsTo("GET", kBase + "/items"), loads + 1);

        // Editing goes by the item's own id, although its state has none.
        QTest::mouseClick(f.rows(QStringLiteral("SEGUNDA-FEIRA")).at(1)->findChild<QAbstractButton *>(
                              QStringLiteral("editItem")),
                          Qt::LeftButton);
        QTRY_VERIFY(f.dialog(QStringLiteral("checklistItemDialog")));
        dialog = f.dialog(QStringLiteral("checklistItemDialog"));
        QCOMPARE(dialog->windowTitle(), u"Editar Item"_qs);
        field = dialog->findChild<TextField *>(QStringLiteral("itemTitleField"));
        QCOMPARE(field->text(), u"Ligar para pacientes"_qs);
        field->setText(QStringLiteral("Ligar para todos"));
        // Return in the field saves like the save button.
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!f.dialog(QStringLiteral("checklistItemDialog")));
        // No further wait is needed: the dialog stays open until the save is answered, so the PUT
        // is recorded by now.
        QCOMPARE(f.requestsTo("PUT", kBase + "/items/12"), 1);
        // The count checked above means that a PUT is found. Its body holds the title alone, as
        // the id is in the path.
        const auto put = std::find_if(f.backend.requests().cbegin(), f.backend.requests().cend(),
                                      [](const RecordedRequest &r) { return r.method == "PUT"; });
        QVERIFY(parsed(put->body) == parsed(R"({"item_title":"Ligar para todos"})"));
    }

    void deletingAnItem()
    {
        Fixture f;
        QVERIFY(f.start(QStringLiteral("master")));
        int deleteStatus = 500;
        // Only the path of item 12 is served, so deleting by another id would not reach this
        // handler.
        f.backend.on("DELETE", kBase + "/items/12", [&](const RecordedRequest &) {
            return FakeReply::json(deleteStatus, R"({"message":"falhou"})");
        });
        // Opens the dialog for the second Monday row, which is item 12, and tells whether it
        // appeared in time. The row is looked up on each call because the list may have been
        // rebuilt since.
        auto openDialog = [&] {
            QTest::mouseClick(f.rows(QStringLiteral("SEGUNDA-FEIRA")).at(1)->findChild<QAbstractButton *>(
                                  QStringLiteral("deleteItem")),
                              Qt::LeftButton);
            return QTest::qWaitFor([&] { return f.dialog(QStringLiteral("deleteItemDialog")) != nullptr; },
                                   TestWait::boundMs);
        };

        // Dismissed: nothing deleted.
        QVERIFY(openDialog());
        // The question's label is not looked up by name, so the labels of the dialog are searched
        // for the exact text, including the quoted title.
        bool asked = false;
        for (QLabel *label : f.dialog(QStringLiteral("deleteItemDialog"))->findChildren<QLabel *>())
            asked = asked || label->text() == u"Tem certeza que deseja excluir o item \"Ligar para pacientes\"?"_qs;
        QVERIFY(asked);
        // Escape rejects a QDialog, so this takes the way out that uses no button.
        QTest::keyClick(f.dialog(QStringLiteral("deleteItemDialog")), Qt::Key_Escape);
        QTRY_VERIFY(!f.dialog(QStringLiteral("deleteItemDialog")));
        QTest::qWait(50);
        QCOMPARE(f.requestsTo("DELETE", kBase + "/items/12"), 0);

        // A failed deletion is shown.
        QVERIFY(openDialog());
        QTest::mouseClick(f.dialog(QStringLiteral("deleteItemDialog"))->findChild<QAbstractButton *>(QStringLiteral("confirm")),
                          Qt::LeftButton);
        QTRY_VERIFY(f.snack());
        QCOMPARE(f.snack()->text(), u"Erro ao excluir item: Erro 500: Falha ao excluir item do checklist."_qs);
        QCOMPARE(f.snack()->kind(), SnackBar::Kind::Error);

        const int loads = f.requestsTo("GET", kBase + "/items");
        deleteStatus = 200;
        // The dialog can open for the same item again because the failed deletion left its row in
        // place.
        QVERIFY(openDialog());
        QTest::mouseClick(f.dialog(QStringLiteral("deleteItemDialog"))->findChild<QAbstractButton *>(QStringLiteral("confirm")),
                          Qt::LeftButton);
        QTRY_COMPARE(f.requestsTo("GET", kBase + "/items"), loads + 1);
        // The refused deletion and the successful one make 2, so the dismissed dialog added none.
        QCOMPARE(f.requestsTo("DELETE", kBase + "/items/12"), 2);
    }

    // Fixture::start() is left out on purpose: it would register replies with status 200 and
    // return only after the load had ended, when the loading state can no longer be seen.
    void aFailedLoadIsShown()
    {
        Fixture f;
        f.backend.on("GET", kBase + "/items", FakeReply::json(500, R"({"message":"falhou"})"));
        f.backend.on("GET", kBase + "/state", FakeReply::json(200, "{}"));
        QVERIFY(f.SignedInWindow::start(QByteArray()));
        f.screen = f.build<ScheduleConfirmationScreen>(Routes::scheduleConfirmation);
        f.app->navigator()->push(f.screen);
        // Right after the push no reply has been handled yet, so the screen must still say that it
        // is loading.
        QVERIFY(f.screen->isLoading());
        QTRY_VERIFY(!f.screen->isLoading());
        QTRY_VERIFY(f.snack());
        QCOMPARE(f.snack()->text(), u"Erro ao carregar checklist: Erro 500: Falha ao buscar os itens do checklist."_qs);
        // The state request is answered with 200, but without items there is nothing to lay it
        // over, so no card appears.
        QVERIFY(f.cards().isEmpty());
    }

    // The tools' card reaches the checklist for a telephone operator.
    void theToolsCardOpensTheScreen()
    {
        Fixture f;
        QVERIFY(f.start());
        // The profile is replaced before the section is built, so that its cards are those for
        // this function.
        QVERIFY(SignedIn::signIn(f.backend, *f.profiles(), SignedIn::profile(u"colaborador"_qs, u"Telefonista"_qs)));
        auto *tools = new ToolsSection(f.profiles(), {});
        f.app->navigator()->push(tools);
        QAbstractButton *entry = nullptr;
        for (QAbstractButton *card : tools->cards())
            if (card->accessibleName() == u"Confirmação de Agenda")
                entry = card;
        QVERIFY(entry);
        QTest::mouseClick(entry, Qt::LeftButton);
        // The cast gives null if another kind of page is on top, so the check below also proves
        // which screen the card opened.
        auto *opened = qobject_cast<ScheduleConfirmationScreen *>(f.app->navigator()->top());
        QVERIFY(opened);
        QTRY_VERIFY(!opened->isLoading());
        QTest::mouseClick(opened->findChild<QAbstractButton *>(QStringLiteral("back")), Qt::LeftButton);
        QCOMPARE(f.app->navigator()->top(), tools);
    }

    void speedDialOnlyOnTheAnticipationTab()
    {
        Fixture f;
        // Empty replies for the anticipation tab: no patients and no doctors, which leads to the
        // "Nenhum paciente" text.
        f.backend.on("GET", QStringLiteral("/api/patient-anticipations"), FakeReply::json(200, "[]"));
        f.backend.on("GET", QStringLiteral("/api/medicos"), FakeReply::json(200, R"({"medicos":[]})"));
        QVERIFY(f.start());
        QTabBar *tabs = f.screen->tabBar();
        QCOMPARE(tabs->tabText(0), u"Checklist Diário"_qs);
        QCOMPARE(tabs->tabText(1), u"Antecipação"_qs);
        QVERIFY(!f.screen->speedDial()->isVisible());
        // The list does not exist until its tab is first selected, so before that the accessor
        // gives null.
        QVERIFY(!f.screen->anticipationList());

        tabs->setCurrentIndex(1);
        QVERIFY(f.screen->speedDial()->isVisible());
        QCOMPARE(f.screen->speedDial()->actionCount(), 1);
        QVERIFY(f.screen->anticipationList());
        // The text depends on the reply to the list's request, so it is waited for, unlike the
        // visibility checks above.
        QTRY_COMPARE(f.screen->anticipationList()->messageText(), u"Nenhum paciente na lista de antecipação."_qs);

        QTest::mouseClick(f.screen->speedDial()->mainButton(), Qt::LeftButton);
        // The action labels are used only once the dial reports itself open.
        QTRY_VERIFY(f.screen->speedDial()->isOpen());
        QAbstractButton *label = f.screen->speedDial()->actionLabels().at(0);
        QCOMPARE(label->text(), u"Adicionar Paciente para Antecipação"_qs);
        QTest::mouseClick(label, Qt::LeftButton);
        QTRY_VERIFY(f.dialog(QStringLiteral("addPatientDialog")));
        QCOMPARE(f.dialog(QStringLiteral("addPatientDialog"))->windowTitle(), u"Adicionar Paciente à Lista"_qs);
        // Closes the dialog without adding a patient before the tab is changed.
        f.dialog(QStringLiteral("addPatientDialog"))->reject();

        tabs->setCurrentIndex(0);
        QVERIFY(!f.screen->speedDial()->isVisible());
        // Leaving the tab takes the action away as well; hiding the dial alone would still leave a
        // count of 1.
        QCOMPARE(f.screen->speedDial()->actionCount(), 0);
    }
};

// Widgets need a full QApplication, which this macro creates before initTestCase() uses qApp.
QTEST_MAIN(ScheduleConfirmationScreenTest)
#include "test_schedule_confirmation_screen.moc"
