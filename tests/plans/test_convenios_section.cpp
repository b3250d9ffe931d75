// The plan catalogue as a person sees it: the cards with their logo, badge,
// contacts and menu, the search that hides the price table, the deletion,
// the editor opened from a card and the details opened by a click; and the
// plan editor itself: how it is filled, its groups, its logo and a refusal.

#include "support/fake_file_picker.h"
#include "support/fake_url_opener.h"
#include "support/signed_in.h"

#include "controllers/plans/convenio_catalogue_controller.h"
#include "controllers/plans/convenio_form_controller.h"
#include "controllers/prices/tabela_precos_desconto_controller.h"
#include "platform/url_opener.h"
#include "widgets/plans/convenio_details_screen.h"
#include "widgets/common/choice_field.h"
#include "widgets/common/file_picker.h"
#include "widgets/common/navigator.h"
#include "widgets/common/network_image_label.h"
#include "widgets/common/section_state.h"
#include "widgets/common/text_field.h"
#include "widgets/plans/convenios_section.h"
#include "widgets/plans/add_edit_convenio_dialog.h"
#include "widgets/plans/convenio_card.h"
#include "widgets/prices/tabela_precos_desconto.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

const QString kPlans = QStringLiteral("/api/convenios");
const QString kRows = QStringLiteral("/api/procedimentos-desconto");

// Without a status the key is left out altogether, not sent as null or empty. The logo key is
// always sent, empty when there is none.
Json plan(const char *id, const char *name, const char *logo = "", const char *status = nullptr)
{
    Json p = {{"id", id}, {"name", name}, {"avatar_url", logo}};
    if (status)
        p["status"] = status;
    return p;
}

// Each plan stands for a case: a logo path without a leading slash plus contacts, a path with one,
// a full https address with a status outside the known ones, and a plan with no name, logo or
// status. The tests count on exactly four plans and on these ids, so a change here reaches most of
// them.
QByteArray planReply()
{
    Json plans = Json::array();
    plans.push_back(plan("unimed-litoral", "Unimed Litoral", "uploads/convenios/a.png", "Ativo"));
    plans.back()["phone"] = Json::array({"(21) 3311-4500", "0800 721 4500"});
    plans.back()["footnote"] = "Autorização pelo portal.";
    plans.push_back(plan("saude-vitoria", "Saúde Vitória", "/uploads/convenios/b.png", "SUSPENSO"));
    plans.push_back(plan("plena", "Plena", "https://x.example/a.png", "em análise"));
    plans.push_back(plan("sem-nome", ""));
    return QByteArray::fromStdString(plans.dump());
}

// The two rows differ in origem_tabela, so the table offers two origins, and the search for
// "unimed" has one of them, UNIMED, to select.
const QByteArray kRowReply = R"([
  {"id":1,"codigo":"1","procedimento_nome":"Consulta","origem_tabela":"UNIMED","plano":"Estilo",
   "preco_avista_pix":100,"preco_cartao":110,"condicoes_pagamento":"Pix"},
  {"id":2,"codigo":"2","procedimento_nome":"Exame","origem_tabela":"Tabela Própria","plano":"Particular",
   "preco_avista_pix":80,"preco_cartao":90,"condicoes_pagamento":"Pix"}
])";

struct Catalogue : SignedInWindow {
    // A QPointer, because the section is handed to the navigator and may be deleted with the
    // window; it then turns null and does not dangle.
    QPointer<ConveniosSection> section;

    // Returns false instead of checking with QVERIFY, since that macro returns without a value and
    // so cannot be used in a bool function. Callers wrap the call in QVERIFY themselves.
    bool open(const QString &role = QStringLiteral("admin"), QSize size = QSize(1400, 900))
    {
        // All replies are registered before the window starts and the section is built, so that
        // the first load already finds them. A test that wants another answer registers the same
        // path again afterwards.
        backend.on("GET", kPlans, FakeReply::json(200, planReply()));
        backend.on("GET", kRows, FakeReply::json(200, kRowReply));
        // The logos may be missing, because the tests look at whether each address was requested
        // and not at the picture.
        backend.on("GET", QStringLiteral("/uploads/convenios/a.png"), FakeReply::raw(404, {}, "text/plain"));
        backend.on("GET", QStringLiteral("/uploads/convenios/b.png"), FakeReply::raw(404, {}, "text/plain"));
        if (!start(SignedIn::profile(role), size))
            return false;
        section = new ConveniosSection(profiles());
        app->navigator()->push(section);
        // Waits until both loaded parts are there, the four cards and the price table. After this
        // one GET of the plans has been made, and the counts in later tests start from that 1.
        return QTest::qWaitFor([&] { return section->cards().size() == 4 && section->priceTable(); }, TestWait::boundMs);
    }
    // Gives null for an unknown id. The pointer is good only as long as the section keeps that
    // card, so look it up again after a reload.
    ConvenioCard *card(const QString &id) const
    {
        for (ConvenioCard *card : section->cards())
            if (card->convenio().id == id)
                return card;
        return nullptr;
    }
    // Only a visible dialog counts, so one that has been closed but not yet deleted is not
    // mistaken for the open editor.
    AddEditConvenioDialog *editor() const
    {
        for (auto *d : app->findChildren<AddEditConvenioDialog *>())
            if (d->isVisible())
                return d;
        return nullptr;
    }
};

} // namespace

class ConveniosSectionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cardsShowLogoInitialBadgeAndContacts()
    {
        Catalogue c;
        QVERIFY(c.open());
        // Addresses without a scheme are the backend's, with or without "/".
        QTRY_COMPARE(c.requestsTo("GET", QStringLiteral("/uploads/convenios/a.png")), 1);
        QTRY_COMPARE(c.requestsTo("GET", QStringLiteral("/uploads/convenios/b.png")), 1);
        // This address points outside the fake backend, so the label's address is compared and no
        // request is counted.
        QCOMPARE(c.card(u"plena"_qs)->logo()->address(), u"https://x.example/a.png"_qs);
        // A card has either a logo or an initial, and the accessor of the other returns null. An
        // address is enough for the logo; the picture need not have arrived.
        QVERIFY(!c.card(u"plena"_qs)->initialLabel());
        QVERIFY(!c.card(u"sem-nome"_qs)->logo());
        QCOMPARE(c.card(u"sem-nome"_qs)->initialLabel()->text(), u"?"_qs);

        QCOMPARE(c.card(u"unimed-litoral"_qs)->statusBadge()->text(), u"ATIVO"_qs);
        QCOMPARE(c.card(u"saude-vitoria"_qs)->statusBadge()->text(), u"SUSPENSO"_qs);
        // The badge text is upper-cased with accents: "em análise" becomes "EM ANÁLISE". A plan
        // without a status has no badge at all, not an empty one.
        QCOMPARE(c.card(u"plena"_qs)->statusBadge()->text(), u"EM ANÁLISE"_qs);
        QVERIFY(!c.card(u"sem-nome"_qs)->statusBadge());
        // One row for each phone, and this plan has two. It has no e-mail or website, and its
        // footnote does not count as an infoRow.
        QCOMPARE(c.card(u"unimed-litoral"_qs)->findChildren<QWidget *>(u"phoneRow"_qs).size(), 2);
        QCOMPARE(c.card(u"unimed-litoral"_qs)->findChildren<QWidget *>(u"infoRow"_qs).size(), 0);
    }

    void badgeColoursFollowTheStatusInAnyCase_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        QTest::newRow("ativo") << "Ativo" << QColor(0xFFC8E6C9) << QColor(0xFF2E7D32);
        QTest::newRow("suspenso") << "SUSPENSO" << QColor(0xFFFFCDD2) << QColor(0xFFC62828);
        QTest::newRow("restrito") << "restrito" << QColor(0xFFFFE0B2) << QColor(0xFFEF6C00);
        // Any status outside the three known ones falls back to grey, so a new word from the
        // backend still gets a readable badge.
        QTest::newRow("other") << "em análise" << QColor(0xFFEEEEEE) << QColor(0xFF424242);
    }
    void badgeColoursFollowTheStatusInAnyCase()
    {
        QFETCH(QString, status);
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        // badgeColors is static and depends on the text alone, so no window is opened for these
        // rows. The data mixes the case on purpose, since the colours must not depend on it.
        const auto [b, t] = ConvenioCard::badgeColors(status);
        QCOMPARE(b, background);
        QCOMPARE(t, text);
    }

    void menuOnlyForThoseWhoMayPost_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("menu");
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("colaborador") << "colaborador" << false;
    }
    void menuOnlyForThoseWhoMayPost()
    {
        QFETCH(QString, role);
        QFETCH(bool, menu);
        Catalogue c;
        QVERIFY(c.open(role));
        // open() has already made sure of four cards, so this loop cannot pass by having nothing
        // to check. Without the right the button must be missing, not merely disabled.
        for (ConvenioCard *card : c.section->cards())
            QCOMPARE(card->menuButton() != nullptr, menu);
    }

    void phoneButtonsCopyAndCall()
    {
        Catalogue c;
        QVERIFY(c.open());
        auto opener = std::make_unique<FakeUrlOpener>();
        // Ownership moves to Platform below, so a plain pointer is kept to read what was opened.
        // It is valid only until the opener is replaced at the end of the test.
        FakeUrlOpener *calls = opener.get();
        // Makes the call fail, which is the only way to see the message with the number in it.
        calls->succeed = false;
        Platform::setUrlOpener(std::move(opener));
        ConvenioCard *card = c.card(u"unimed-litoral"_qs);
        // The second button must copy the second number, which shows that each row is tied to its
        // own phone and not to the first.
        QTest::mouseClick(card->findChildren<QToolButton *>(u"copyPhone"_qs).at(1), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"0800 721 4500"_qs);
        QTRY_COMPARE(c.snackText(), u"Telefone copiado para a área de transferência!"_qs);
        QTest::mouseClick(card->findChildren<QToolButton *>(u"callPhone"_qs).at(0), Qt::LeftButton);
        QCOMPARE(calls->opened.size(), 1);
        QCOMPARE(calls->opened.constFirst().scheme(), u"tel"_qs);
        // The number goes into the tel address as it was stored, brackets, blank and dash
        // included.
        QCOMPARE(calls->opened.constFirst().path(), u"(21) 3311-4500"_qs);
        QTRY_COMPARE(c.snackText(), u"Não foi possível ligar para (21) 3311-4500"_qs);
        // Takes the fake out again, because the opener is global and would otherwise stay in place
        // for the tests that follow.
        Platform::setUrlOpener(nullptr);
    }

    // A search that finds no plan takes the table away; the table that
    // comes back is a new one, and the add menu's row editor needs it.
    void aSearchWithoutPlansHidesTheTable()
    {
        Catalogue c;
        QVERIFY(c.open());
        // Follows the first table without keeping it alive, so that its deletion can be seen
        // further down.
        QPointer<TabelaPrecosDesconto> first = c.section->priceTable();
        // The rows arrive on their own request. The origins must be known before typing, or the
        // search would have no UNIMED to select.
        QTRY_COMPARE(first->controller()->getUniqueOrigens().size(), 2);
        QTest::keyClicks(c.section->searchField(), u"unimed"_qs);
        QCOMPARE(c.section->cards().size(), 1);
        // One search drives both parts: the typed "unimed" leaves one card and also sets the
        // table's origin filter to the spelling used in the rows, "UNIMED".
        QCOMPARE(first->controller()->origemFilter(), std::optional<QString>(u"UNIMED"_qs));

        // The field now reads "unimedx", which matches no plan. The strip of cards gives way to
        // the empty text.
        QTest::keyClicks(c.section->searchField(), u"x"_qs);
        QVERIFY(c.section->emptyState()->isVisible());
        QCOMPARE(c.section->emptyState()->findChild<QLabel *>(u"emptyText"_qs)->text(), u"Nenhum convênio encontrado"_qs);
        QVERIFY(!c.section->strip()->isVisible());
        // Waited for, since a widget may be deleted only when control is back in the event loop.
        QTRY_VERIFY(first.isNull());
        QVERIFY(!c.section->priceTable());
        c.section->showAddProcedimentoDialog();   // nothing to open it in
        // To show that nothing opens, the event loop has to run for a moment; checked at once, a
        // dialog that opens later would go unnoticed.
        QTest::qWait(50);
        QVERIFY(!c.dialog(QString()));

        c.section->searchField()->clear();
        QCOMPARE(c.section->cards().size(), 4);
        QVERIFY(c.section->priceTable());
        QVERIFY(c.section->priceTable() != first.data());
    }

    void refreshShowsEveryPlanAndAFailureStaysUntilTheNext()
    {
        Catalogue c;
        QVERIFY(c.open());
        QTest::keyClicks(c.section->searchField(), u"plena"_qs);
        QCOMPARE(c.section->cards().size(), 1);
        // Replaces the good reply of open(), so only the refresh meets the failure.
        c.backend.on("GET", kPlans, FakeReply::json(500, "{}"));
        c.section->refreshData();
        // Both conditions are polled together: a visible area alone does not say that the load has
        // ended in a failure.
        QTRY_VERIFY(c.section->areaState()->isVisible()
                    && c.section->controller()->state() == ConvenioCatalogueController::State::Failed);
        QVERIFY(c.section->areaState()->findChild<QLabel *>());
        bool shown = false;
        // Any label in the area may carry the message, and only its beginning is compared, since
        // the rest depends on the error.
        for (QLabel *label : c.section->areaState()->findChildren<QLabel *>())
            shown = shown || label->text().startsWith(u"Erro ao carregar dados: "_qs);
        QVERIFY(shown);
        QVERIFY(!c.section->strip()->isVisible());
        QVERIFY(!c.section->priceTable());

        c.backend.on("GET", kPlans, FakeReply::json(200, planReply()));
        // The failed state must not be final: once the backend answers again, a reload brings back
        // the cards and the price table.
        c.section->reload();
        QTRY_COMPARE(c.section->cards().size(), 4);   // the search text waits for its next change
        QCOMPARE(c.section->searchField()->text(), u"plena"_qs);
        QVERIFY(!c.section->areaState()->isVisible());
        QVERIFY(c.section->priceTable());
    }

    void deletionAsksFirst()
    {
        Catalogue c;
        QVERIFY(c.open());
        const QString path = QStringLiteral("/api/convenios/plena");
        c.backend.on("DELETE", path, FakeReply::json(500, R"({"message":"Falhou."})"));
        // A copy, so it stays usable for all three questions even if the cards are rebuilt in
        // between.
        const Convenio plena = c.card(u"plena"_qs)->convenio();

        c.section->showDeleteConfirmationDialog(plena);
        QDialog *question = nullptr;
        // The dialog does not have to be there at once, so the macro repeats the assignment until
        // it gives a pointer. The inner brackets show that an assignment is meant, not a
        // comparison.
        QTRY_VERIFY((question = c.dialog(u"deleteConvenioDialog"_qs)));
        bool asks = false;
        for (QLabel *label : question->findChildren<QLabel *>())
            asks = asks || label->text() == u"Tem certeza que deseja excluir o convênio \"Plena\"? Esta ação não pode ser desfeita."_qs;
        QVERIFY(asks);
        question->reject();   // dismissed: nothing is deleted
        QTest::qWait(50);
        QCOMPARE(c.requestsTo("DELETE", path), 0);

        c.section->showDeleteConfirmationDialog(plena);
        QTRY_VERIFY((question = c.dialog(u"deleteConvenioDialog"_qs)));
        QTest::mouseClick(question->findChild<QPushButton *>(u"confirm"_qs), Qt::LeftButton);
        // Three parts meet here: the section's prefix, "Erro 500: " from the status, and the
        // backend's own "Falhou.".
        QTRY_COMPARE(c.snackText(), u"Falha ao excluir: Erro 500: Falhou."_qs);
        QCOMPARE(c.section->cards().size(), 4);
        // Still the one GET from open(): a refused deletion neither removes the card nor loads the
        // plans again.
        QCOMPARE(c.requestsTo("GET", kPlans), 1);

        c.backend.on("DELETE", path, FakeReply::json(200, R"({"message":"ok"})"));
        c.section->showDeleteConfirmationDialog(plena);
        QTRY_VERIFY((question = c.dialog(u"deleteConvenioDialog"_qs)));
        QTest::mouseClick(question->findChild<QPushButton *>(u"confirm"_qs), Qt::LeftButton);
        QTRY_COMPARE(c.snackText(), u"Convênio excluído com sucesso!"_qs);
        // The second GET is the reload after the success, so the cards come from the backend and
        // are not just edited on screen.
        QTRY_COMPARE(c.requestsTo("GET", kPlans), 2);
    }

    void theCardMenuEditsAndAClickOpensTheDetails()
    {
        Catalogue c;
        QVERIFY(c.open());
        ConvenioCard *card = c.card(u"unimed-litoral"_qs);
        QTest::mouseClick(card->menuButton(), Qt::LeftButton);
        QMenu *menu = nullptr;
        // The menu is a popup of its own and not a child the card offers, so it is taken from the
        // application once it has opened.
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QAction *edit = menu->actions().constFirst();
        // The entry is recognised by its data, which does not change with the visible wording.
        QCOMPARE(edit->data().toString(), u"edit"_qs);
        edit->trigger();
        AddEditConvenioDialog *editor = nullptr;
        QTRY_VERIFY((editor = c.editor()));
        QCOMPARE(editor->convenio()->id, u"unimed-litoral"_qs);
        // Registered before saving: the id goes into the path, and the unchanged form is enough
        // for a valid update.
        c.backend.on("PUT", QStringLiteral("/api/convenios/unimed-litoral"),
                     FakeReply::json(200, R"({"id":"unimed-litoral","name":"Unimed Litoral"})"));
        QTest::mouseClick(editor->findChild<QPushButton *>(u"save"_qs), Qt::LeftButton);
        QTRY_COMPARE(c.snackText(), u"Convênio atualizado com sucesso!"_qs);
        QTRY_COMPARE(c.requestsTo("GET", kPlans), 2);
        QTRY_COMPARE(c.section->cards().size(), 4);

        // Looked up again, because the reload after saving may have replaced the card held above,
        // and clicking the old pointer would then be undefined.
        card = c.card(u"unimed-litoral"_qs);
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, card->height() / 2));
        ConvenioDetailsScreen *details = nullptr;
        QTRY_VERIFY((details = c.dialog<ConvenioDetailsScreen>(QString())));
        QCOMPARE(details->convenio().id, u"unimed-litoral"_qs);
        details->reject();
    }

    // ---------------------------------------------------------------- the editor

    void editorIsFilledFromThePlan()
    {
        Catalogue c;
        QVERIFY(c.open());
        // A copy of a real plan that the test may change without touching the card. Its status is
        // removed first and set to an unlisted word later.
        Convenio odd = c.card(u"plena"_qs)->convenio();
        odd.status = std::nullopt;
        // On the stack although it has a parent: it is declared after the window and so is
        // destroyed before it, which takes it out of the parent's children and avoids a double
        // delete.
        AddEditConvenioDialog editing(odd, c.app.get());
        QCOMPARE(editing.title(), u"Editar Convênio"_qs);
        QCOMPARE(editing.findChild<QPushButton *>(u"save"_qs)->text(), u"SALVAR"_qs);
        // The id is the address of a stored plan, so it can be typed only while adding.
        QVERIFY(editing.slugField()->isReadOnly());
        QCOMPARE(editing.slugField()->text(), u"plena"_qs);
        QCOMPARE(editing.group(1)->count(), 1);   // no e-mail: one empty field
        QCOMPARE(editing.group(1)->field(0)->label(), u"Email 1"_qs);
        // A plan without a status is shown as "ativo", so that is what saving this form would
        // start from.
        QCOMPARE(editing.statusField()->value(), std::optional<QString>(u"ativo"_qs));
        QCOMPARE(editing.logoField()->text(), u"https://x.example/a.png"_qs);
        // isHidden() and not isVisible(), because the dialog is never shown: inside it isVisible()
        // would be false for each widget, whatever its own setting.
        QVERIFY(!editing.addressPreview()->isHidden());

        // A stored status outside the three is offered too, and kept.
        odd.status = QStringLiteral("inativo");
        AddEditConvenioDialog other(odd, c.app.get());
        // The three usual choices plus the stored "inativo" make four. Without the extra one,
        // opening and saving the plan would change its status.
        QCOMPARE(other.statusField()->comboBox()->count(), 4);
        QCOMPARE(other.statusField()->value(), std::optional<QString>(u"inativo"_qs));

        AddEditConvenioDialog adding(std::nullopt, c.app.get());
        QCOMPARE(adding.title(), u"Adicionar Novo Convênio"_qs);
        QCOMPARE(adding.findChild<QPushButton *>(u"save"_qs)->text(), u"ADICIONAR"_qs);
        QVERIFY(!adding.slugField()->isReadOnly());
        QVERIFY(adding.addressPreview()->isHidden());
    }

    void groupsAddAndRemoveFields()
    {
        Catalogue c;
        QVERIFY(c.open());
        AddEditConvenioDialog dialog(std::nullopt, c.app.get());
        // The groups go by position: 1 holds the e-mails, and 0 the phones, as the request body in
        // the last test shows.
        ContactFieldGroup *emails = dialog.group(1);
        // The last remaining field cannot be removed, so it has no button; as soon as there are
        // two, both get one.
        QVERIFY(!emails->removeButton(0));
        QCOMPARE(emails->addButton()->text(), u"Adicionar outro Emails"_qs);
        QTest::mouseClick(emails->addButton(), Qt::LeftButton);
        QCOMPARE(emails->count(), 2);
        QCOMPARE(emails->field(1)->label(), u"Email 2"_qs);
        emails->field(0)->setText(u"a@x"_qs);
        emails->field(1)->setText(u"b@x"_qs);
        QVERIFY(emails->removeButton(0) && emails->removeButton(1));
        QTest::mouseClick(emails->removeButton(0), Qt::LeftButton);
        // Removing the first of "a@x" and "b@x" must keep the second text and move it up. The
        // label is numbered anew, from "Email 2" to "Email 1", and the button disappears again.
        QCOMPARE(emails->texts(), QStringList{u"b@x"_qs});
        QCOMPARE(emails->field(0)->label(), u"Email 1"_qs);
        QVERIFY(!emails->removeButton(0));
    }

    void aPickedLogoEmptiesTheAddressAndTypingDropsIt()
    {
        Catalogue c;
        QVERIFY(c.open());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logo.png"));
        // A real picture file, so the dialog has something it can read and preview. The folder is
        // deleted with everything in it at the end of the test.
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::green);
        QVERIFY(picture.save(path));
        auto picker = std::make_unique<FakeFilePicker>();
        // One answer for each time the picker is opened: first the file, then nullopt, which
        // stands for a cancelled choice.
        picker->answers = {PickedFile::fromPath(path), std::nullopt};
        Platform::setFilePicker(std::move(picker));

        AddEditConvenioDialog dialog(c.card(u"plena"_qs)->convenio(), c.app.get());
        QTest::mouseClick(dialog.pickLogoButton(), Qt::LeftButton);
        // The picked file and the address exclude each other. The dialog empties the field itself
        // here, and that change must not be taken for typing, or it would drop the file just
        // picked.
        QCOMPARE(dialog.logoField()->text(), QString());
        QVERIFY(dialog.form()->pickedLogo());
        QVERIFY(!dialog.pickedPreview()->isHidden());
        QVERIFY(dialog.addressPreview()->isHidden());
        QTest::mouseClick(dialog.pickLogoButton(), Qt::LeftButton);   // cancelled: nothing changes
        QVERIFY(dialog.form()->pickedLogo());

        // Real key presses, not setText(), because typing is what drops the picked file. The field
        // was empty, so the address is exactly what is typed.
        QTest::keyClicks(dialog.logoField()->lineEdit(), u"uploads/c.png"_qs);
        QVERIFY(!dialog.form()->pickedLogo());
        QVERIFY(dialog.pickedPreview()->isHidden());
        QVERIFY(!dialog.addressPreview()->isHidden());
        QCOMPARE(dialog.addressPreview()->address(), u"uploads/c.png"_qs);
        // The picker is global like the opener, so the fake is removed before the next test.
        Platform::setFilePicker(nullptr);
    }

    void checksAndARefusalKeepTheDialog()
    {
        Catalogue c;
        QVERIFY(c.open());
        // On the heap and deleted by hand at the end, as the test needs it to outlive the refused
        // save. It is shown, because its visibility is checked afterwards.
        auto *dialog = new AddEditConvenioDialog(std::nullopt, c.app.get());
        dialog->show();
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"save"_qs), Qt::LeftButton);
        // Both empty fields are marked by the same click; the check does not stop at the first
        // one.
        QCOMPARE(dialog->slugField()->errorText(), u"Este campo é obrigatório."_qs);
        QCOMPARE(dialog->nameField()->errorText(), u"Este campo é obrigatório."_qs);
        QTest::qWait(50);
        // Checked after a short wait, so a request sent late would be counted too.
        QCOMPARE(c.requestsTo("POST", kPlans), 0);

        c.backend.on("POST", kPlans, FakeReply::json(400, R"({"message":"ID inválido."})"));
        dialog->slugField()->setText(u"Plano Ouro"_qs);
        dialog->nameField()->setText(u"Plano Ouro"_qs);
        dialog->group(0)->field(0)->setText(u"123"_qs);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"save"_qs), Qt::LeftButton);
        QTRY_COMPARE(c.snackText(), u"Ocorreu um erro: Erro 400: ID inválido."_qs);
        // After a refusal the dialog stays open with its text, and the save button is enabled
        // again for another try.
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->nameField()->text(), u"Plano Ouro"_qs);
        QVERIFY(dialog->findChild<QPushButton *>(u"save"_qs)->isEnabled());
        const Json body = parseJson(c.backend.lastRequest().body);
        // The typed "Plano Ouro" is sent as the id "plano-ouro", in small letters with a dash for
        // the blank, while the name field keeps its text.
        QVERIFY(body["id"] == Json("plano-ouro"));
        QVERIFY(body["phone"] == Json::array({"123"}));
        delete dialog;
    }
};

// Widgets need a full QApplication, unlike the service tests. The .moc include below belongs to
// the Q_OBJECT class defined in this .cpp file.
QTEST_MAIN(ConveniosSectionTest)
#include "test_convenios_section.moc"
