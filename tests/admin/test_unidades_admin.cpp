// The units administration as an administrator sees it, against the fake
// backend: the cards (absent and empty address), the editor's one rule, the
// five-text body, what a failed save leaves, and the deletion's messages.

#include "support/signed_in.h"

#include "widgets/admin/unidades/add_edit_unidade_dialog.h"
#include "widgets/admin/unidades/unidades_admin_screen.h"
#include "widgets/common/floating_add_button.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/text_field.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Drives the units screen through its buttons and checks the result in three places: the editor or
// cards, the short message shown in the window, and the requests recorded by the fake backend.
// Each test registers the replies to its own writes, then calls open(), which loads the list with
// one GET. From there a count of 1 means that nothing was reloaded and 2 that one reload followed.
// The fake list never changes, so three cards are expected even after an addition or a deletion.
const QString kUnits = QStringLiteral("/api/unidades");
// Three units, one for each form of address: filled in, an empty text and no key at all. The first
// also lacks "horario" and "telefone2", which the edit test relies on.
const QByteArray kTwoUnits = R"([{"id":1,"nome":"Varena Centro","endereco":"Rua A, 1","telefone1":"(21) 2533-4100"},)"
                             R"({"id":2,"nome":"Posto Vazio","endereco":""},{"id":3,"nome":"Posto Sem Endereço"}])";

// The window and the screen under test. The screen pointer is null until open() succeeds, so the
// tests verify open() before using it.
struct Fixture {
    SignedInWindow w;
    UnidadesAdminScreen *screen = nullptr;

    // The list's reply is registered before the sign-in and the screen, so it is ready whenever
    // the first GET is sent. Success means that all three cards are shown, not just that the
    // request was answered.
    bool open()
    {
        w.backend.on("GET", kUnits, FakeReply::json(200, kTwoUnits));
        if (!w.start(SignedIn::profile(QStringLiteral("admin"))))
            return false;
        screen = w.build<UnidadesAdminScreen>(Routes::unidadesAdmin);
        if (!screen)
            return false;
        w.app->navigator()->push(screen);
        return QTest::qWaitFor([&] { return screen->unitCards().size() == 3; }, TestWait::boundMs);
    }
    // Looks the editor up afresh at each call and gives null when there is none, which lets the
    // tests wait for it both to appear and to close.
    AdminUnits::AddEditUnidadeDialog *editor() const
    {
        return w.dialog<AdminUnits::AddEditUnidadeDialog>(QStringLiteral("adminUnidadeDialog"));
    }
    // The latest body sent with the method, whatever the path; empty if there was no such request,
    // so a comparison with the expected JSON then fails.
    QByteArray lastBody(const QByteArray &method) const
    {
        QByteArray body;
        for (const RecordedRequest &r : w.backend.requests())
            if (r.method == method)
                body = r.body;
        return body;
    }
};

// The label must exist on every card, even for a unit without an address, as the result of the
// lookup is used directly.
QString address(QWidget *card) { return card->findChild<QLabel *>(QStringLiteral("unitAddress"))->text(); }

} // namespace

class UnidadesAdminTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The cards' addresses, and a new unit with only "Nome": the four other
    // keys as "", then the reload and the green message.
    void addWithTheNameOnly()
    {
        Fixture f;
        f.w.backend.on("POST", kUnits, FakeReply::json(201, R"({"id":9,"nome":"Nova"})"));
        QVERIFY(f.open());
        QCOMPARE(address(f.screen->unitCards().at(0)), u"Rua A, 1"_qs);
        // An empty address stays empty, while the absent one below gets the replacement text. Qt
        // treats a null and an empty QString as equal, so either passes here.
        QCOMPARE(address(f.screen->unitCards().at(1)), QString());
        QCOMPARE(address(f.screen->unitCards().at(2)), u"Endereço não informado"_qs);

        QTest::mouseClick(f.screen->addButton(), Qt::LeftButton);
        AdminUnits::AddEditUnidadeDialog *editor = nullptr;
        QTRY_VERIFY((editor = f.editor()));
        QCOMPARE(editor->title(), u"Adicionar Unidade"_qs);
        // Nothing has been typed yet: the required name must stop the save and leave the editor
        // open for the second attempt.
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QCOMPARE(editor->fields().first()->errorText(), u"Campo obrigatório"_qs);
        QTest::qWait(50);   // nothing to wait for: nothing is sent
        QCOMPARE(f.w.requestsTo("POST", kUnits), 0);

        editor->fields().first()->setText(u"Nova"_qs);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!f.editor());
        // Compared as raw bytes, so the order of the keys counts as well as the presence of all
        // five.
        QCOMPARE(f.lastBody("POST"),
                 QByteArray(R"({"nome":"Nova","endereco":"","horario":"","telefone1":"","telefone2":""})"));
        QTRY_COMPARE(f.w.snackText(), u"Unidade adicionada com sucesso!"_qs);
        QTRY_COMPARE(f.w.requestsTo("GET", kUnits), 2);
    }

    // Editing a unit without a second telephone: it starts empty and is sent
    // as ""; a failed save keeps every text and frees both buttons.
    void editAndFailedSave()
    {
        Fixture f;
        f.w.backend.on("PUT", u"/api/unidades/1"_qs, FakeReply::json(500, R"({"message":"banco indisponível"})"));
        QVERIFY(f.open());
        QTest::mouseClick(f.screen->unitCards().at(0)->findChild<QToolButton *>(u"editUnit"_qs), Qt::LeftButton);
        AdminUnits::AddEditUnidadeDialog *editor = nullptr;
        QTRY_VERIFY((editor = f.editor()));
        QCOMPARE(editor->title(), u"Editar Unidade"_qs);
        QStringList texts;
        for (TextField *field : editor->fields())
            texts << field->text();
        // The order is name, address, hours, first and second telephone. Keys absent from the unit
        // give empty fields at the third and fifth places.
        QCOMPARE(texts, (QStringList{u"Varena Centro"_qs, u"Rua A, 1"_qs, QString(), u"(21) 2533-4100"_qs, QString()}));

        // The held reply keeps the save under way long enough to see the buttons in their busy
        // state. It must be set before the click.
        f.w.backend.hold("PUT", u"/api/unidades/1"_qs);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        // Read straight after the click, without waiting: the editor must lock its buttons before
        // control returns to the event loop.
        QVERIFY(editor->saveButton()->isBusy());
        QVERIFY(!editor->cancelButton()->isEnabled());
        QTRY_COMPARE(f.w.backend.heldCount(), 1);
        f.w.backend.release();
        QTRY_VERIFY(!editor->saveButton()->isBusy());
        QVERIFY(editor->saveButton()->isEnabled());
        QVERIFY(editor->cancelButton()->isEnabled());
        // The editor has to survive the failure, otherwise the typed texts would be lost with it.
        QVERIFY(f.editor());
        QCOMPARE(editor->fields().at(1)->text(), u"Rua A, 1"_qs);
        QCOMPARE(f.lastBody("PUT"),
                 QByteArray(R"({"nome":"Varena Centro","endereco":"Rua A, 1","horario":"","telefone1":"(21) 2533-4100","telefone2":""})"));
        QTRY_VERIFY(f.w.snackText().startsWith(u"Erro ao salvar unidade: Erro 500"_qs));
        QCOMPARE(f.w.requestsTo("GET", kUnits), 1);
    }

    // A refused deletion says "Erro ao excluir: " and reloads nothing; a
    // deletion the backend took reloads and says so in green.
    void deletion()
    {
        Fixture f;
        f.w.backend.on("DELETE", u"/api/unidades/1"_qs, FakeReply::json(409, R"({"message":"Há médicos nesta unidade."})"));
        f.w.backend.on("DELETE", u"/api/unidades/2"_qs, FakeReply::json(200, R"({"message":"ok"})"));
        QVERIFY(f.open());
        // The first card is refused with 409 and the second accepted with 200. The refusal comes
        // first so that the GET count is still 1 when it is checked; the success then raises it to
        // 2.
        for (int index : {0, 1}) {
            QTest::mouseClick(f.screen->unitCards().at(index)->findChild<QToolButton *>(u"deleteUnit"_qs),
                              Qt::LeftButton);
            QDialog *dialog = nullptr;
            QTRY_VERIFY((dialog = f.w.dialog(u"deleteUnitDialog"_qs)));
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"confirm"_qs), Qt::LeftButton);
            // The dialog closes in both cases, so the outcome can be told only from the message
            // and the reload.
            QTRY_VERIFY(!f.w.dialog(u"deleteUnitDialog"_qs));
            if (index == 0) {
                QTRY_VERIFY(f.w.snackText().startsWith(u"Erro ao excluir: "_qs));
                QCOMPARE(f.w.requestsTo("GET", kUnits), 1);
            } else {
                QTRY_COMPARE(f.w.snackText(), u"Unidade excluída com sucesso!"_qs);
                QTRY_COMPARE(f.w.requestsTo("GET", kUnits), 2);
            }
            // Lets the cards be complete again before the next pass takes one by its index.
            QTRY_COMPARE(f.screen->unitCards().size(), 3);
        }
    }
};

QTEST_MAIN(UnidadesAdminTest)
#include "test_unidades_admin.moc"
