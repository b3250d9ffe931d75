// The information section's rules and lists without widgets: the
// directory's search and groups, a unit's address and telephone lines, the
// unit editor's body, and the manuals / links lists (their errors, the
// opening of an address through the guarded opener, one creation at a
// time) and the units list's load, against the fake backend.

#include "support/fake_url_opener.h"
#include "support/signed_in.h"

#include "controllers/information/contact_directory.h"
#include "controllers/information/link_list_controller.h"
#include "controllers/admin/unidade_editor_controller.h"
#include "controllers/admin/unidades_controller.h"
#include "platform/url_opener.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

namespace {

// Installs a fake opener for the test's lifetime.
struct Opener {
    // Not owned: the object belongs to the platform layer once installed, so use this pointer only
    // while the Opener is alive.
    FakeUrlOpener *fake;
    Opener()
    {
        auto opener = std::make_unique<FakeUrlOpener>();
        // The pointer has to be taken before the move, which leaves the local unique_ptr null.
        fake = opener.get();
        Platform::setUrlOpener(std::move(opener));
    }
    // This also runs when a failed check returns early from a test, so the fake does not stay
    // installed for the tests after it.
    ~Opener() { Platform::setUrlOpener(nullptr); }
};

// (Not a raw string inside the test class: moc reads its "//" as a comment.)
const QByteArray kPortal = R"([{"id":5,"title":"Portal","url":"https://p.br"}])";

// The extensions are all different and stand for the rows in the expected results. The first and
// last rows share a group without being neighbours, which the grouping test relies on.
QList<Contact> fixture()
{
    return {{u"RECEPÇÃO TÉRREO"_qs, std::nullopt, u"301"_qs, u"Recepção"_qs},
            {u"RECEPÇÃO"_qs, std::nullopt, u"5101"_qs, u"Filial"_qs},
            {u"COORDENAÇÃO DE ENFERMAGEM"_qs, u"enfermagem@varena.com.br"_qs, u"335"_qs, u"Enfermagem"_qs},
            {u"JOSÉ - FINANCEIRO"_qs, u"jose.conceição@varena.com.br"_qs, u"1230"_qs, u"Diretoria"_qs},
            {u"TRIAGEM"_qs, std::nullopt, u"415"_qs, u"Recepção"_qs}};
}

QStringList extensions(const QList<Contact> &contacts)
{
    QStringList out;
    for (const Contact &c : contacts)
        out << c.extension;
    return out;
}

// The opening hours stay unset, which the hours and body checks use. The id of 4 must match the
// PUT path in editorSave.
Unidade unit(std::optional<QString> endereco, std::optional<QString> telefone1 = std::nullopt,
             std::optional<QString> telefone2 = std::nullopt)
{
    Unidade u;
    u.id = 4;
    u.nome = u"Unidade Centro"_qs;
    u.endereco = std::move(endereco);
    u.telefone1 = std::move(telefone1);
    u.telefone2 = std::move(telefone2);
    return u;
}

} // namespace

// The class has no members, so the slots share no controller or backend. A test that talks to the
// backend starts its own SignedInProfile and sets the replies before the controller sends
// anything.
class InfoListsControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void directorySearch_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("empty keeps every row") << "" << QStringList{u"301"_qs, u"5101"_qs, u"335"_qs, u"1230"_qs, u"415"_qs};
        // Accents and letter case are dropped for the comparison, so "recepcao" finds both
        // "RECEPÇÃO TÉRREO" and "RECEPÇÃO".
        QTest::newRow("no accents typed, name has them") << "recepcao" << QStringList{u"301"_qs, u"5101"_qs};
        QTest::newRow("accent and cedilla typed") << "coordenação" << QStringList{u"335"_qs};
        QTest::newRow("an accent typed") << "térreo" << QStringList{u"301"_qs};
        QTest::newRow("upper case") << "TRIAGEM" << QStringList{u"415"_qs};
        QTest::newRow("two digits inside an extension") << "23" << QStringList{u"1230"_qs};
        // Digits match anywhere in the extension: "30" starts 301 and ends 1230.
        QTest::newRow("two digits at start and end") << "30" << QStringList{u"301"_qs, u"1230"_qs};
        QTest::newRow("the mailbox, accents ignored") << "conceicao" << QStringList{u"1230"_qs};
        // Extension 1230 is in the group "Diretoria", yet nothing is found, because the group name
        // is not searched.
        QTest::newRow("a group name alone") << "diretoria" << QStringList{};
        // The query is not trimmed. Only "RECEPÇÃO TÉRREO" has a space after the word, so 5101
        // drops out, unlike in the row without the space.
        QTest::newRow("a trailing space") << "recepção " << QStringList{u"301"_qs};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }
    void directorySearch()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        QCOMPARE(extensions(ContactDirectory::filter(fixture(), query)), found);
    }

    // Groups in the order of their first row; the built-in list is a few
    // dozen upper-case rows in several groups, with some mailboxes.
    void directoryGroups()
    {
        const QList<ContactGroup> groups = ContactDirectory::grouped(fixture());
        QStringList names;
        for (const ContactGroup &g : groups)
            names << g.name;
        // Five rows give four groups, since the last row joins the group that the first one opened
        // instead of starting a second "Recepção".
        QCOMPARE(names, (QStringList{u"Recepção"_qs, u"Filial"_qs, u"Enfermagem"_qs, u"Diretoria"_qs}));
        QCOMPARE(extensions(groups.first().contacts), (QStringList{u"301"_qs, u"415"_qs}));

        const QList<Contact> &all = ContactDirectory::builtIn();
        // These are lower bounds and not exact counts, so rows can be added to the built-in list
        // without touching the test.
        QVERIFY(all.size() >= 24);
        QVERIFY(ContactDirectory::grouped(all).size() >= 4);
        int withMail = 0;
        for (const Contact &c : all) {
            // A name that equals its own upper-case form has no lower-case letter left, accented
            // ones included.
            QCOMPARE(c.name, c.name.toUpper());
            QVERIFY2(c.extension.size() >= 3 && c.extension.size() <= 4, qPrintable(c.extension));
            withMail += c.email ? 1 : 0;
        }
        // Rows with and without a mailbox must both occur in the built-in list.
        QVERIFY(withMail > 0 && withMail < all.size());
    }

    // A unit's lines: the address shown (absent and empty differ), the
    // telephone lines, and the addresses of a call, a chat and a map.
    void unitLines()
    {
        // An absent address gives the placeholder, while a stored empty one is shown as it is.
        // Treating both alike would break the next check.
        QCOMPARE(UnitContact::addressOf(unit(std::nullopt)), u"Endereço não informado"_qs);
        QCOMPARE(UnitContact::addressOf(unit(u""_qs)), QString());
        QCOMPARE(UnitContact::hoursOf(unit(std::nullopt)), u"Horário não informado"_qs);
        // An empty number is left out rather than listed as a blank line. Text without digits
        // still counts as a line, as "sem número" shows below.
        QCOMPARE(UnitContact::phonesOf(unit(std::nullopt, u"(12) 3456-7890"_qs, u""_qs)), QStringList{u"(12) 3456-7890"_qs});
        QCOMPARE(UnitContact::phonesOf(unit(std::nullopt, std::nullopt, u"12"_qs)), QStringList{u"12"_qs});
        QCOMPARE(UnitContact::phonesOf(unit(std::nullopt, u"sem número"_qs)), QStringList{u"sem número"_qs});

        // A call keeps the number as typed, with the space encoded as %20. A chat keeps only the
        // digits and puts 55 before them, so (12) 3456-7890 becomes 551234567890.
        QCOMPARE(UnitContact::call(u"(12) 3456-7890"_qs).toString(QUrl::FullyEncoded), u"tel:(12)%203456-7890"_qs);
        QCOMPARE(UnitContact::chat(u"(12) 3456-7890"_qs).toString(), u"https://wa.me/551234567890"_qs);
        // Without digits only the prefix is left; the address is still built and not empty.
        QCOMPARE(UnitContact::chat(u"sem número"_qs).toString(), u"https://wa.me/55"_qs);
        // The "&" is the point of this address: unencoded it would end the query value, and
        // reading it back would give only "Rua São João, 12 ".
        const QUrl map = UnitContact::mapSearch(u"Rua São João, 12 & 14/B"_qs);
        QCOMPARE(map.scheme(), u"https"_qs);
        QCOMPARE(QUrlQuery(map).queryItemValue(u"api"_qs), u"1"_qs);
        QCOMPARE(QUrlQuery(map).queryItemValue(u"query"_qs, QUrl::FullyDecoded), u"Rua São João, 12 & 14/B"_qs);
    }

    // The editor's body: five strings in order, "" for an absent value.
    void unitBody()
    {
        const UnidadeFields fields = UnidadeFields::of(unit(std::nullopt, u"1234"_qs));
        // The single telephone must land in the fourth place. The values are name, address, hours,
        // first telephone and second telephone.
        QCOMPARE(fields, (UnidadeFields{u"Unidade Centro"_qs, QString(), QString(), u"1234"_qs, QString()}));
        // The dumped text is compared, not the parsed values, so the order of the keys counts as
        // well, and an absent value must be "" and not null.
        QCOMPARE(QByteArray::fromStdString(fields.toJson().dump()),
                 QByteArray(R"({"nome":"Unidade Centro","endereco":"","horario":"","telefone1":"1234","telefone2":""})"));
    }

    // What the lists say when their read fails.
    void loadErrors_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("error");
        // The server's "M" appears only in the units' error. The manuals and links give their own
        // text with the status code and leave the reply's message out.
        QTest::newRow("manuals") << "/api/manuals" << QByteArray(R"({"message":"M"})")
                                 << "ApiException: Falha ao carregar manuais. (Status Code: 500)";
        QTest::newRow("links") << "/api/useful-links" << QByteArray(R"({"message":"M"})")
                               << "ApiException: Falha ao carregar links úteis. (Status Code: 500)";
        QTest::newRow("units") << "/api/unidades" << QByteArray(R"({"message":"M"})")
                               << "Erro 500: Falha ao carregar unidades. Resposta: M";
    }
    void loadErrors()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, reply);
        QFETCH(QString, error);
        SignedInProfile p;
        QVERIFY(p.start());
        p.backend.on("GET", path, FakeReply::json(500, reply));
        // Units have a controller of their own, while manuals and useful links share one class and
        // differ only in the kind passed to it.
        if (path == u"/api/unidades") {
            UnidadesController units(UnidadesController::Deletions::Quiet);
            units.reload();
            // The reply arrives through the event loop, so the state has to be polled; a plain
            // QCOMPARE here would run before the answer.
            QTRY_COMPARE(units.state(), UnidadesController::State::Failed);
            QCOMPARE(units.error(), error);
        } else {
            LinkListController list(path == u"/api/manuals" ? LinkListKind::manuals() : LinkListKind::usefulLinks());
            list.reload();
            QTRY_COMPARE(list.state(), LinkListController::State::Failed);
            QCOMPARE(list.error(), error);
        }
    }

    // Only http(s), mailto and tel reach the opener; anything else, or an
    // address the system could not open, says the list's message.
    void openingAnAddress_data()
    {
        QTest::addColumn<bool>("manuals");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("systemOpens");
        QTest::addColumn<QString>("said");
        QTest::newRow("https manual") << true << "https://intranet.varena.com.br/m.pdf" << true << "";
        // The fake is set to succeed in this row and in the other rows with a refused address, so
        // the message can only come from the check made before the opener is called.
        QTest::newRow("file manual") << true << "file:///C:/Windows/system32/calc.exe" << true
                                     << "Não foi possível abrir Manual de Rotinas";
        QTest::newRow("relative manual") << true << "uploads/manuais/rotinas.pdf" << true
                                         << "Não foi possível abrir Manual de Rotinas";
        // The links' message ends with the address, so an empty one leaves nothing after the
        // colon. The manuals' message names the title instead.
        QTest::newRow("empty link") << false << "" << true << "Não foi possível abrir o link: ";
        QTest::newRow("local path link") << false << "/usr/bin/xterm" << true << "Não foi possível abrir o link: /usr/bin/xterm";
        QTest::newRow("link the system cannot open") << false << "https://portal.varena.com.br" << false
                                                     << "Não foi possível abrir o link: https://portal.varena.com.br";
    }
    void openingAnAddress()
    {
        QFETCH(bool, manuals);
        QFETCH(QString, address);
        QFETCH(bool, systemOpens);
        QFETCH(QString, said);
        Opener opener;
        opener.fake->succeed = systemOpens;
        LinkListController list(manuals ? LinkListKind::manuals() : LinkListKind::usefulLinks());
        QList<Feedback> messages;
        // Connected before open(), because the messages are checked straight after the call
        // without waiting for the event loop.
        connect(&list, &LinkListController::feedback, &list, [&](const Feedback &f) { messages << f; });
        list.open({3, u"Manual de Rotinas"_qs, address});
        if (said.isEmpty()) {
            QVERIFY(messages.isEmpty());
            // The whole list is compared, so opening the address twice would fail as well.
            QCOMPARE(opener.fake->opened, QList<QUrl>{QUrl(address)});
        } else {
            QCOMPARE(messages, (QList<Feedback>{{said, Feedback::Plain}}));
            // When the system itself fails, the address was allowed to reach the opener. An
            // untouched opener is therefore required only for the addresses refused beforehand.
            if (systemOpens)
                QVERIFY(opener.fake->opened.isEmpty());
        }
    }

    // A creation runs once at a time, sends both texts as typed, and reloads
    // when taken; a refused one says nothing and keeps its reason. A
    // deletion reloads.
    void createAndDelete()
    {
        SignedInProfile p;
        QVERIFY(p.start());
        NetworkWatch network;
        p.backend.on("GET", u"/api/useful-links"_qs, FakeReply::json(200, kPortal));
        p.backend.on("POST", u"/api/useful-links"_qs, FakeReply::json(201, R"({"id":6})"));
        p.backend.on("DELETE", u"/api/useful-links/5"_qs, FakeReply::json(200, R"({"message":"ok"})"));
        LinkListController list(LinkListKind::usefulLinks());
        QSignalSpy created(&list, &LinkListController::created);
        list.reload();
        QTRY_COMPARE(list.state(), LinkListController::State::Loaded);
        QCOMPARE(list.entries(), (QList<LinkEntry>{{5, u"Portal"_qs, u"https://p.br"_qs}}));

        // Holding the reply keeps the first creation running, so the second call below is sure to
        // meet one in progress.
        p.backend.hold("POST", u"/api/useful-links"_qs);
        list.create(u" Título "_qs, u""_qs);
        // This call must be dropped, not queued: the POST count is still 1 after the first one has
        // been answered and the list reloaded.
        list.create(u" Título "_qs, u""_qs);
        QVERIFY(list.isCreating());
        QTRY_COMPARE(p.backend.heldCount(), 1);
        p.backend.release();
        QTRY_COMPARE(created.size(), 1);
        // One read is from reload() above, the other follows the accepted creation.
        QTRY_COMPARE(p.backend.requestCount("GET", u"/api/useful-links"_qs), 2);
        QCOMPARE(p.backend.requestCount("POST", u"/api/useful-links"_qs), 1);
        for (const RecordedRequest &r : p.backend.requests()) {
            // The spaces around the title and the empty address must reach the server unchanged;
            // nothing is trimmed or checked on the way.
            if (r.method == "POST")
                QCOMPARE(r.body, QByteArray(R"({"title":" Título ","url":""})"));
        }

        // The hold is lifted and the reply replaced before the next creation; otherwise it would
        // wait for a release or be answered with the earlier 201.
        p.backend.hold("POST", u"/api/useful-links"_qs, false);
        p.backend.on("POST", u"/api/useful-links"_qs, FakeReply::json(400, R"({"message":"não"})"));
        list.create(u"X"_qs, u"Y"_qs);
        QTRY_VERIFY(!list.isCreating());
        // The count stays at the 1 from the accepted creation, so a refusal does not emit created.
        QCOMPARE(created.size(), 1);
        QVERIFY(!list.createError().isEmpty());

        // The count is taken only once the network is quiet. A read still under way could
        // otherwise be counted later and pass for the reload after the deletion.
        QTRY_VERIFY(network.idle());
        const int reads = p.backend.requestCount("GET", u"/api/useful-links"_qs);
        list.remove(5);
        QTRY_COMPARE(p.backend.requestCount("GET", u"/api/useful-links"_qs), reads + 1);
    }

    // One units controller serves both lists; only how a deletion's outcome
    // is told differs: the information section keeps a refusal quiet, the
    // administration says both outcomes.
    void unitDeletion_data()
    {
        QTest::addColumn<bool>("told");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        // In quiet mode a successful deletion sends no message either; the outcome then shows only
        // in the removed signal and in deleteError().
        QTest::newRow("quiet, refused") << false << 409 << "";
        QTest::newRow("quiet, taken") << false << 200 << "";
        // The text is built from the status code and the controller's own wording. The reason in
        // the server's reply is not part of it.
        QTest::newRow("told, refused") << true << 409 << "Erro ao excluir: ApiException: Falha ao excluir unidade. (Status Code: 409)";
        QTest::newRow("told, taken") << true << 200 << "Unidade excluída com sucesso!";
    }
    void unitDeletion()
    {
        QFETCH(bool, told);
        QFETCH(int, status);
        QFETCH(QString, said);
        SignedInProfile p;
        QVERIFY(p.start());
        NetworkWatch network;
        p.backend.on("DELETE", u"/api/unidades/3"_qs,
                     FakeReply::json(status, R"({"message":"Há médicos nesta unidade."})"));
        UnidadesController units(told ? UnidadesController::Deletions::Told : UnidadesController::Deletions::Quiet);
        QList<Feedback> messages;
        QList<int> removed;
        connect(&units, &UnidadesController::feedback, &units, [&](const Feedback &f) { messages << f; });
        connect(&units, &UnidadesController::removed, &units, [&](int id) { removed << id; });
        units.remove(3);
        // A quiet refusal sends neither a message nor removed, so there is no signal to wait for.
        // Waiting for the network to be idle serves all four rows and covers the reload too.
        QTRY_VERIFY(network.idle());
        const bool taken = status == 200;
        QCOMPARE(removed, taken ? QList<int>{3} : QList<int>{});
        // The reason for a refusal is kept even in quiet mode, so a view can still show it.
        QCOMPARE(units.deleteError().isEmpty(), taken);
        // Only an accepted deletion reads the list again. After a 409 there must be no request for
        // it.
        QCOMPARE(p.backend.requestCount("GET", u"/api/unidades"_qs), taken ? 1 : 0);
        if (said.isEmpty())
            QVERIFY(messages.isEmpty());
        else
            QCOMPARE(messages, (QList<Feedback>{{said, taken ? Feedback::Success : Feedback::Error}}));
    }

    // The units list copies the stored texts and says so; a call or chat the
    // opener refuses says why.
    void unitActions()
    {
        Opener opener;
        UnidadesController units(UnidadesController::Deletions::Quiet);
        QList<Feedback> messages;
        connect(&units, &UnidadesController::feedback, &units, [&](const Feedback &f) { messages << f; });
        units.copyPhone(u"(12) 3456-7890"_qs);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"(12) 3456-7890"_qs);
        // The placeholder text is copied like a real address; copyAddress does not treat it
        // differently.
        units.copyAddress(u"Endereço não informado"_qs);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"Endereço não informado"_qs);
        // Set only after the two copies, so the three calls that follow all meet an opener that
        // fails.
        opener.fake->succeed = false;
        units.callPhone(u"(12) 3456-7890"_qs);
        units.openChat(u"(12) 3456-7890"_qs);
        units.openMap(u"Rua A"_qs);
        // Five actions give four messages, in the order of the calls. The failed map sends none
        // and is kept in mapError() instead.
        QCOMPARE(messages, (QList<Feedback>{{u"Telefone copiado!"_qs, Feedback::Success},
                                            {u"Endereço copiado!"_qs, Feedback::Success},
                                            {u"Não foi possível ligar para (12) 3456-7890"_qs, Feedback::Plain},
                                            {u"Não foi possível abrir o WhatsApp."_qs, Feedback::Plain}}));
        QVERIFY(!units.mapError().isEmpty());
    }

    // A failed save says so and is ready again; a save that ends after its
    // editor has gone still runs what follows it.
    void editorSave()
    {
        SignedInProfile p;
        QVERIFY(p.start());
        NetworkWatch network;
        p.backend.on("POST", u"/api/unidades"_qs, FakeReply::json(500, R"({"message":"falhou"})"));
        // Without a unit the editor creates one with POST; given a unit, as further down, it saves
        // with PUT to that unit's id. The second argument is put before the error text.
        UnidadeEditorController editor(std::nullopt, u"Erro ao salvar: "_qs);
        QList<Feedback> messages;
        connect(&editor, &UnidadeEditorController::feedback, &editor, [&](const Feedback &f) { messages << f; });
        // The values follow the order of UnidadeFields. The address of one space must be sent as
        // it is, and the two empty telephones are sent as "".
        editor.submit({u"Nova"_qs, u" "_qs, u"8h"_qs, {}, {}});
        // The flag is already set when submit() returns, before any reply has been handled.
        QVERIFY(editor.isSaving());
        QTRY_VERIFY(!editor.isSaving());
        QCOMPARE(messages.size(), 1);
        // Only the beginning is compared, so the wording after the status is free to change.
        // QVERIFY2 prints the whole text on a failure.
        QVERIFY2(messages.first().text.startsWith(u"Erro ao salvar: Erro 500"_qs), qPrintable(messages.first().text));
        QCOMPARE(messages.first().kind, Feedback::Error);
        QCOMPARE(p.backend.lastRequest().body,
                 QByteArray(R"({"nome":"Nova","endereco":" ","horario":"8h","telefone1":"","telefone2":""})"));

        Unidade edited = unit(u"Rua B"_qs);
        p.backend.on("PUT", u"/api/unidades/4"_qs,
                     FakeReply::json(200, R"({"id":4,"nome":"Unidade Centro","endereco":"Rua B"})"));
        // The save has to be still open when the editor is deleted; an immediate reply could end
        // it first and the test would prove nothing.
        p.backend.hold("PUT", u"/api/unidades/4"_qs);
        // The action after the save is registered with this object and not with the editor. It
        // lives to the end of the test, so it is still there when the reply comes.
        QObject list;
        int reloads = 0;
        // Created with new because the test deletes it in the middle of the request.
        auto *gone = new UnidadeEditorController(edited, u"Erro ao salvar: "_qs);
        QCOMPARE(gone->initialFields().endereco, u"Rua B"_qs);
        gone->setAfterSave(&list, [&reloads] { ++reloads; });
        gone->submit(gone->initialFields());
        // The request must have reached the backend before the editor goes, otherwise the deletion
        // could come before anything was sent.
        QTRY_COMPARE(p.backend.heldCount(), 1);
        delete gone;
        p.backend.release();
        // The counter can only rise through the action set on the deleted editor, so reaching 1
        // shows that the save carried on without it.
        QTRY_COMPARE(reloads, 1);
        // Lets the remaining network work end while the profile and its backend still exist, since
        // both are destroyed when the test returns.
        QTRY_VERIFY(network.idle());
    }
};

// The clipboard needs a QGuiApplication, so the variant of this macro without a GUI would not do
// here.
QTEST_MAIN(InfoListsControllerTest)
#include "test_info_lists_controller.moc"
