// The backend's catalogue of role names: the controller's rules against the
// fake backend (trimmed names, spaces alone refused, PUT to edit and POST to
// add, one creation at a time, refusals said after "Erro: ") and the screen
// that shows it (the list, the role dialog, the deletion's question).

#include "support/signed_in.h"

#include "controllers/admin/role_catalogue_controller.h"
#include "widgets/admin/role_management_screen.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/floating_add_button.h"
#include "widgets/common/section_state.h"
#include "widgets/common/text_field.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Tests the role catalogue at two levels. The controller tests drive save() and remove() directly
// and judge them by the requests the fake backend recorded, the signals and the collected
// feedback; the screen test reaches the same requests by clicking through the dialogs. Loading the
// list costs one GET, so a second GET is the sign of a reload after a successful change. Where
// something must not happen, the tests first wait for the network to be idle or for a short pause,
// since checking at once would pass too early.
const QString kRoles = QStringLiteral("/api/roles");
const QByteArray kTwoRoles = R"([{"id":1,"nome":"Administrador"},{"id":4,"nome":"Recepcionista"}])";

// A signed-in profile with a controller of its own and a record of all the feedback it gives. Each
// test makes a new one, so request counts start from zero.
struct Catalogue : SignedInProfile {
    NetworkWatch network;
    RoleCatalogueController controller;
    QList<Feedback> messages;

    // Returns true once the list is loaded, false if the sign-in fails or the wait runs out.
    // Replies and the feedback connection are in place before reload(), so the first request finds
    // its answer and a message from the loading itself would be recorded too.
    bool open()
    {
        if (!start())
            return false;
        backend.on("GET", kRoles, FakeReply::json(200, kTwoRoles));
        backend.on("POST", kRoles, FakeReply::json(201, R"({"id":9,"nome":"x"})"));
        backend.on("PUT", u"/api/roles/4"_qs, FakeReply::json(200, R"({"id":4,"nome":"x"})"));
        QObject::connect(&controller, &RoleCatalogueController::feedback, &controller,
                         [this](const Feedback &f) { messages << f; });
        controller.reload();
        return QTest::qWaitFor([&] { return controller.state() == RoleCatalogueController::State::Loaded; },
                               TestWait::boundMs);
    }
    // The bodies sent with one method, in the order the backend recorded them. Paths are not
    // looked at, so an unexpected second POST to another address would also show up.
    QList<QByteArray> bodies(const QByteArray &method) const
    {
        QList<QByteArray> out;
        for (const RecordedRequest &r : backend.requests())
            if (r.method == method)
                out << r.body;
        return out;
    }
};

} // namespace

class RoleCatalogueTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What a save sends for each typed name, and where.
    void save_data()
    {
        // Qt Test columns hold plain values here, so 0 stands for "no id" and save() turns it into
        // an empty optional.
        QTest::addColumn<int>("id");   // 0: a new entry
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("body");   // empty: nothing sent
        // The expected body has the name without its outer spaces; the space inside "Recepcionista
        // Master" in the next row has to stay.
        QTest::newRow("new, spaces around") << 0 << "  Telefonista  " << QByteArray("POST")
                                            << QByteArray(R"({"nome":"Telefonista"})");
        QTest::newRow("rename") << 4 << "Recepcionista Master" << QByteArray("PUT")
                                << QByteArray(R"({"nome":"Recepcionista Master"})");
        QTest::newRow("spaces alone") << 0 << "   " << QByteArray("POST") << QByteArray();
        // A name that the user roles also have is an ordinary name here and goes out unchanged.
        QTest::newRow("a user's role name") << 0 << "gerente" << QByteArray("POST") << QByteArray(R"({"nome":"gerente"})");
    }
    void save()
    {
        QFETCH(int, id);
        QFETCH(QString, typed);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, body);
        Catalogue c;
        QVERIFY(c.open());
        QSignalSpy saved(&c.controller, &RoleCatalogueController::saved);
        // The check and the save must agree: a name has an error exactly when its row expects no
        // body.
        QCOMPARE(RoleCatalogueController::nameError(typed).isEmpty(), !body.isEmpty());
        // With an id the save is a PUT to that entry, without one a POST to the list. The rename
        // row uses 4 because open() registers a PUT reply for that id.
        c.controller.save(id ? std::optional<int>(id) : std::nullopt, typed);
        if (body.isEmpty()) {
            QCOMPARE(RoleCatalogueController::nameError(typed), u"O nome é obrigatório."_qs);
            QTest::qWait(50);   // nothing to wait for: nothing is sent
            QVERIFY(c.bodies(method).isEmpty());
            return;
        }
        QTRY_COMPARE(saved.size(), 1);
        // The whole list is compared, not just its last entry, so a repeated request fails here as
        // well.
        QCOMPARE(c.bodies(method), QList<QByteArray>{body});
        // One GET from open() and one after the save make 2.
        QTRY_COMPARE(c.backend.requestCount("GET", kRoles), 2);   // reloaded, without a message
        // Feedback could still arrive with the reload, so the list of messages is judged only
        // after the network has gone quiet.
        QTRY_VERIFY(c.network.idle());
        QVERIFY(c.messages.isEmpty());
    }

    // A double press on a new entry's "Salvar" sends one POST; refusals
    // say "Erro: " and the backend's message, and reload nothing.
    void oneCreationAndRefusals()
    {
        Catalogue c;
        QVERIFY(c.open());
        // Holding the reply keeps the first creation unfinished while the second save() is made.
        // With an immediate answer the two could simply follow each other and the guard would not
        // be tested.
        c.backend.hold("POST", kRoles);
        c.controller.save(std::nullopt, u"Caixa"_qs);
        c.controller.save(std::nullopt, u"Caixa"_qs);
        // Checked before any event is processed: the flag must be set within save() itself, or a
        // second press in the same moment would get through.
        QVERIFY(c.controller.isCreating());
        QTRY_COMPARE(c.backend.heldCount(), 1);
        c.backend.release();
        QTRY_VERIFY(!c.controller.isCreating());
        QTRY_VERIFY(c.network.idle());
        // Counted after the release and an idle network, so a second POST that was only queued
        // until then would be found.
        QCOMPARE(c.backend.requestCount("POST", kRoles), 1);

        // Taken after the first creation has settled, so its reload is already in the number and
        // any further GET belongs to the refusals.
        const int reads = c.backend.requestCount("GET", kRoles);
        c.backend.hold("POST", kRoles, false);
        c.backend.on("POST", kRoles, FakeReply::json(409, R"({"message":"Já existe um cargo com esse nome."})"));
        c.backend.on("DELETE", u"/api/roles/4"_qs, FakeReply::json(409, R"({"message":"Cargo em uso."})"));
        // A creation and a deletion are started together; the guard on creations does not hold
        // back remove().
        c.controller.save(std::nullopt, u"Caixa"_qs);
        c.controller.remove(4);
        QTRY_COMPARE(c.messages.size(), 2);
        for (const Feedback &f : c.messages) {
            QVERIFY2(f.text.startsWith(u"Erro: "_qs), qPrintable(f.text));
            QCOMPARE(f.kind, Feedback::Error);
        }
        // The two replies may come in either order.
        const QString said = c.messages.at(0).text + u'|' + c.messages.at(1).text;
        QVERIFY2(said.contains(u"Erro 409: Já existe um cargo com esse nome."_qs), qPrintable(said));
        QVERIFY2(said.contains(u"Erro 409: Cargo em uso."_qs), qPrintable(said));
        // A reload would start after a refusal is handled, so the count is compared only when
        // nothing is under way.
        QTRY_VERIFY(c.network.idle());
        QCOMPARE(c.backend.requestCount("GET", kRoles), reads);
    }

    // The screen: the list, the dialog's check under the field, an edit
    // that sends PUT and closes, a cancelled deletion that sends nothing.
    void screen()
    {
        SignedInWindow w;
        w.backend.on("GET", kRoles, FakeReply::json(200, kTwoRoles));
        w.backend.on("PUT", u"/api/roles/4"_qs, FakeReply::json(200, R"({"id":4,"nome":"x"})"));
        QVERIFY(w.start(SignedIn::profile(u"admin"_qs)));
        auto *screen = w.build<RoleManagementScreen>(Routes::roleManagement);
        QVERIFY(screen);
        w.app->navigator()->push(screen);
        QTRY_COMPARE(screen->roleCards().size(), 2);
        QCOMPARE(screen->addButton()->toolTip(), u"Adicionar Cargo"_qs);

        QTest::mouseClick(screen->addButton(), Qt::LeftButton);
        // Reused for each dialog in turn. The lookup is repeated inside QTRY_VERIFY until it gives
        // a dialog, and the pointer is not used again once that dialog has gone.
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = w.dialog(u"roleDialog"_qs)));
        QCOMPARE(static_cast<AppAlertDialog *>(dialog)->title(), u"Novo Cargo"_qs);
        auto *field = dialog->findChild<TextField *>(u"roleNameField"_qs);
        field->setText(u"  "_qs);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"save"_qs), Qt::LeftButton);
        QCOMPARE(field->errorText(), u"O nome é obrigatório."_qs);
        // Adding and editing share the object name "roleDialog". The first must be gone before the
        // edit button is clicked, or the next lookup could return the old dialog.
        dialog->reject();
        QTRY_VERIFY(!w.dialog(u"roleDialog"_qs));

        // The second card is the entry with id 4, the one that has a PUT reply.
        QWidget *second = screen->roleCards().at(1);
        QTest::mouseClick(second->findChild<QToolButton *>(u"editRole"_qs), Qt::LeftButton);
        QTRY_VERIFY((dialog = w.dialog(u"roleDialog"_qs)));
        QCOMPARE(static_cast<AppAlertDialog *>(dialog)->title(), u"Editar Cargo"_qs);
        field = dialog->findChild<TextField *>(u"roleNameField"_qs);
        QCOMPARE(field->text(), u"Recepcionista"_qs);
        field->setText(u" Recepção "_qs);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"save"_qs), Qt::LeftButton);
        QTRY_VERIFY(!w.dialog(u"roleDialog"_qs));
        // One GET for the first display and one after the edit; the cancelled new entry added
        // none.
        QTRY_COMPARE(w.requestsTo("GET", kRoles), 2);
        QCOMPARE(w.requestsTo("PUT", u"/api/roles/4"_qs), 1);
        for (const RecordedRequest &r : w.backend.requests())
            if (r.method == "PUT")
                QCOMPARE(r.body, QByteArray(R"({"nome":"Recepção"})"));

        // The cards are asked for again after the reload instead of keeping earlier pointers. The
        // fake backend still gives its original two roles, so the first card is again
        // "Administrador" with id 1.
        QTRY_COMPARE(screen->roleCards().size(), 2);
        QTest::mouseClick(screen->roleCards().at(0)->findChild<QToolButton *>(u"deleteRole"_qs), Qt::LeftButton);
        QTRY_VERIFY((dialog = w.dialog(u"deleteRoleDialog"_qs)));
        // The question is searched for among all the labels of the dialog, and one exact match is
        // enough. It must name the role, so a general text would not pass.
        bool asked = false;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            asked = asked || label->text() == u"Tem certeza que deseja excluir o cargo \"Administrador\"?"_qs;
        QVERIFY(asked);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"cancel"_qs), Qt::LeftButton);
        QTRY_VERIFY(!w.dialog(u"deleteRoleDialog"_qs));
        QTest::qWait(50);   // nothing to wait for: nothing is sent
        QCOMPARE(w.requestsTo("DELETE", u"/api/roles/1"_qs), 0);
    }
};

QTEST_MAIN(RoleCatalogueTest)
#include "test_role_catalogue.moc"
