// The notice editor as a person uses it: typing in the content, the
// toolbar, the colours, the tag suggestions, the picture and PDF, and what
// a save sends and how its failures end.

#include "support/fake_file_picker.h"
#include "support/multipart.h"
#include "support/pictures.h"
#include "support/signed_in.h"

#include "controllers/notices/notice_editor_controller.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/file_picker.h"
#include "widgets/common/network_image_label.h"
#include "widgets/notices/add_notice_dialog.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/text_field.h"
#include "widgets/notices/notice_content_editor.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFrame>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// "RH" and "Recursos" share their first letter and "Plantão" does not, which the suggestion test
// uses to see both the filter and the order.
const QByteArray kTags = R"([{"tag": "RH"}, {"tag": "Plantão"}, {"tag": "Recursos"}])";

QByteArray savedNotice(int id, const char *title)
{
    // The title is pasted into the JSON as it is, so it must not contain quotes or backslashes.
    return QByteArray(R"({"id": )") + QByteArray::number(id) + R"(, "title": ")" + title
        + R"(", "tag": "RH", "tag_color": "#007BFF", "content": "Texto", "author_name": "Ana",)"
          R"( "created_at": "2026-03-02T10:00:00Z", "is_pinned": false})";
}

Json bodyOf(const RecordedRequest &request) { return Json::parse(request.body.toStdString()); }
// Compared as text, so that a failed QCOMPARE prints both values.
QString dumped(const Json &json) { return qstr(json.dump()); }

// Null when no button has exactly this tooltip. Callers click the result directly, so the tooltip
// must be spelled as in the toolbar.
QToolButton *tool(QWidget *root, const QString &tooltip)
{
    for (QToolButton *button : root->findChildren<QToolButton *>())
        if (button->toolTip() == tooltip)
            return button;
    return nullptr;
}

// Types `keys` into the field: "\n" is Enter, "\t" a tab from the input
// method, "§" a press on "Lista"; anything else a key.
void typeKeys(NoticeContentEdit *edit, QWidget *toolbar, const QString &keys)
{
    // Sent one character at a time, because the rules for spaces and line breaks act on each edit
    // and a text inserted whole would not exercise them.
    for (const QChar c : keys) {
        if (c == u'\n') {
            QTest::keyClick(edit, Qt::Key_Return);
        } else if (c == u'\t') {
            // A tab key would arrive as a key event, whereas text committed by an input method
            // reaches the field without one. This covers that second way in.
            QInputMethodEvent event;
            event.setCommitString(u"\t"_qs);
            QApplication::sendEvent(edit, &event);
        } else if (c == u'§') {
            // The click comes between two keys, so what is typed next has to land where the button
            // left the cursor.
            tool(toolbar, u"Lista"_qs)->click();
        } else {
            QTest::keyClicks(edit, QString(c));
        }
    }
}

// The content field and its toolbar in a window of their own.
struct ContentHost {
    QWidget window;
    // Created without a parent. The layout made in start() hands this field and the toolbar to the
    // window, so start() has to run for them to be owned. The field must be declared before the
    // toolbar, which is built on it.
    NoticeContentEdit *edit = new NoticeContentEdit;
    QFrame *toolbar = buildNoticeFormattingToolbar(edit);

    bool start(const QString &loaded, bool focused)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new QLineEdit);   // takes the focus first, as the title does
        layout->addWidget(toolbar);
        layout->addWidget(edit);
        edit->setPlainText(loaded);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        // Leaves the content field without ever having had the focus, which is the state the last
        // toolbar row needs.
        if (!focused)
            return true;
        window.activateWindow();
        edit->setFocus();
        // Focus and window activation come with later events, so keys sent before this is true
        // could miss the field.
        return QTest::qWaitFor([&] { return edit->hasFocus(); }, TestWait::boundMs);
    }
};

// The signed-in main window with the editor opened over it.
struct Editor {
    SignedInWindow w;
    // Not owned: the picker belongs to Platform once start() has moved it there. This pointer only
    // lets a test set its answers and read the requests.
    FakeFilePicker *files = nullptr;
    // Becomes null by itself when the dialog is deleted, which may have happened by the time a
    // result is handled.
    QPointer<AddNoticeDialog> dialog;
    // Empty while the dialog is open, so that "still open" and "closed with Rejected" can be told
    // apart.
    std::optional<int> result;
    std::optional<Notice> saved;
    QTemporaryDir dir;

    bool start(const QByteArray &profile = SignedIn::profile(u"admin"_qs))
    {
        auto picker = std::make_unique<FakeFilePicker>();
        // The raw pointer has to be taken before the move empties the unique pointer.
        files = picker.get();
        Platform::setFilePicker(std::move(picker));
        w.backend.on("GET", u"/api/notices/tags"_qs, FakeReply::json(200, kTags));
        return dir.isValid() && w.start(profile);
    }
    bool open(std::optional<Notice> notice = std::nullopt, std::optional<QString> preset = std::nullopt)
    {
        dialog = new AddNoticeDialog(w.profiles(), std::move(notice), std::move(preset), w.app.get());
        watch();
        // The tag field appears only once the tags have arrived, so this also waits for that
        // request. A test that holds the tags cannot use open() and has to call watch() itself.
        return QTest::qWaitFor([&] { return dialog->isVisible() && dialog->tagField()->isVisible(); }, TestWait::boundMs);
    }
    // Apart from open() so that a test can look at the dialog while its tags are still loading.
    void watch()
    {
        DialogRunner::open(dialog, w.app.get(), [this](int r) {
            result = r;
            // Read when the dialog closes. A reply that comes in later can no longer change saved.
            saved = dialog ? dialog->savedNotice() : std::nullopt;
        });
    }
    QString file(const QString &name, const QByteArray &bytes)
    {
        // The directory is removed with the Editor, so the path is good for the length of one
        // test. The file is closed when f goes out of scope, before the caller reads it.
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    void fill(const QString &title, const QString &tag, const QString &content)
    {
        QTest::keyClicks(dialog->titleField()->lineEdit(), title);
        // The tag may hold a preset, so it is selected and typed over. The title is typed into
        // what is already there.
        dialog->tagField()->lineEdit()->selectAll();
        QTest::keyClicks(dialog->tagField()->lineEdit(), tag);
        // Set whole and not typed, so the typing rules do not touch it: the two spaces in "Leia
        // tudo." reach the save as written.
        dialog->contentField()->setPlainText(content);
    }
    QStringList sent() const
    {
        QStringList out;
        // Pictures, tags and the profile are fetched with GET. Leaving those out keeps just the
        // uploads and saves, in the order they were sent.
        for (const RecordedRequest &r : w.backend.requests())
            if (r.method != "GET")
                out << QString::fromLatin1(r.method) + u' ' + r.path;
        return out;
    }
    // Null when there is no such request. Callers dereference the result, so they first wait for
    // something that implies the request was made.
    const RecordedRequest *firstTo(const QByteArray &method, const QString &path) const
    {
        for (const RecordedRequest &r : w.backend.requests())
            if (r.method == method && r.path == path)
                return &r;
        return nullptr;
    }
    const RecordedRequest *lastTo(const QByteArray &method, const QString &path) const
    {
        const RecordedRequest *found = nullptr;
        for (const RecordedRequest &r : w.backend.requests())
            if (r.method == method && r.path == path)
                found = &r;
        return found;
    }
};

} // namespace

class NoticeEditorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:

    // What a run of keystrokes leaves in the content: a doubled space or a
    // third line break does not stay, loaded text is never rewritten.
    void typing_data()
    {
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("content");
        // The second space is the one that goes, and the first stays so that a next word can
        // follow.
        QTest::newRow("a letter and two spaces") << QString() << u"a  "_qs << u"a "_qs;
        QTest::newRow("a word, Enter, Enter: the blank line stays") << QString() << u"Aviso\n\n"_qs << u"Aviso\n\n"_qs;
        // Two breaks make one blank line. The third Enter adds nothing, and "Fim" lands straight
        // after the second break.
        QTest::newRow("three Enters") << QString() << u"Aviso\n\n\nFim"_qs << u"Aviso\n\nFim"_qs;
        // A tab after a space counts as doubled blank space and is dropped, although it is another
        // character.
        QTest::newRow("a space then a tab") << QString() << u"a \tb"_qs << u"a b"_qs;
        // The loaded text has runs of two and three spaces. Only the typed "!" may change, so the
        // rules must not be applied to the text as a whole.
        QTest::newRow("a keystroke after loaded paragraphs") << u"## Título\n\nTexto  com   folga"_qs << u"!"_qs
                                                             << u"## Título\n\nTexto  com   folga!"_qs;
        // Lista brings its own line break even at the start of a line, so together with the Enter
        // there are two. That is still within the limit, and the typing that follows must leave it
        // alone.
        QTest::newRow("Lista after Enter, then typing") << QString() << u"Itens\n§cafe"_qs << u"Itens\n\n- cafe"_qs;
    }
    void typing()
    {
        QFETCH(QString, loaded);
        QFETCH(QString, keys);
        QFETCH(QString, content);
        ContentHost host;
        QVERIFY(host.start(loaded, true));
        // setPlainText() leaves the cursor at the start, so it is moved before typing.
        host.edit->moveCursor(QTextCursor::End);
        typeKeys(host.edit, host.toolbar, keys);
        QCOMPARE(host.edit->toPlainText(), content);
        // A dropped character must not leave the cursor further back, nor send it to the start, so
        // it has to stand right after the last one.
        QCOMPARE(host.edit->textCursor().position(), int(content.size()));
    }

    void toolbar_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("button");   // or the key pressed in the field
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("cursor");
        // Positions 3 to 7 cover "dois". The markers go around it and the cursor ends at 3 + 2 =
        // 5, behind the opening pair.
        QTest::newRow("Negrito on a selected word: cursor just before it")
            << u"um dois"_qs << true << 3 << 7 << u"Negrito"_qs << u"um **dois**"_qs << 5;
        QTest::newRow("Ctrl+B as Negrito") << u"um dois"_qs << true << 3 << 7 << u"Ctrl+B"_qs << u"um **dois**"_qs << 5;
        // The marker is a single character here, so the cursor ends at 3 + 1 = 4.
        QTest::newRow("Ctrl+I as Itálico") << u"um dois"_qs << true << 3 << 7 << u"Ctrl+I"_qs << u"um *dois*"_qs << 4;
        // Selected from right to left, yet the cursor still ends at 3 + 2 = 5: wrapping counts
        // from the start of the selection, not from its anchor.
        QTest::newRow("Ctrl+U as Sublinhado") << u"um dois"_qs << true << 7 << 3 << u"Ctrl+U"_qs << u"um __dois__"_qs << 5;
        QTest::newRow("Ctrl+B with nothing selected") << u"um "_qs << true << 3 << 3 << u"Ctrl+B"_qs << u"um ****"_qs << 5;
        // With nothing to wrap, both pairs go in at 3 and the cursor stands between them at 5,
        // ready for typing.
        QTest::newRow("Negrito with nothing selected") << u"um "_qs << true << 3 << 3 << u"Negrito"_qs << u"um ****"_qs << 5;
        QTest::newRow("Riscado") << u"velho"_qs << true << 0 << 5 << u"Riscado"_qs << u"~~velho~~"_qs << 2;
        // The anchor is 7, so the line break, dash and space go in there and the cursor ends at 7
        // + 3 = 10. The selected word is kept, not replaced.
        QTest::newRow("Lista on a selection made right to left: at its anchor")
            << u"um dois"_qs << true << 7 << 3 << u"Lista"_qs << u"um dois\n- "_qs << 10;
        // The anchor is 3 this time, so the quote mark splits the line in front of "dois" and the
        // cursor ends at 3 + 3 = 6.
        QTest::newRow("Citação on a selection made left to right")
            << u"um dois"_qs << true << 3 << 7 << u"Citação"_qs << u"um \n> dois"_qs << 6;
        // The cursor reports position 0, but as the field never had the focus the markers go to
        // the end of the text, at 5, and the cursor stands between them at 6.
        QTest::newRow("before the field had a cursor: at the end")
            << u"Texto"_qs << false << 0 << 0 << u"Itálico"_qs << u"Texto**"_qs << 6;
    }
    void toolbar()
    {
        QFETCH(QString, text);
        QFETCH(bool, focused);
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(QString, button);
        QFETCH(QString, content);
        QFETCH(int, cursor);
        ContentHost host;
        QVERIFY(host.start(text, focused));
        // The anchor is set first and the position is then moved with the anchor kept. That order
        // is what lets a row select from right to left.
        QTextCursor selection = host.edit->textCursor();
        selection.setPosition(anchor);
        selection.setPosition(position, QTextCursor::KeepAnchor);
        host.edit->setTextCursor(selection);
        // Both ways run against the same expectations, so a shortcut has to do exactly what its
        // button does.
        if (button.startsWith(u"Ctrl+"_qs))
            QTest::keySequence(host.edit, QKeySequence(button));
        else
            tool(host.toolbar, button)->click();
        QCOMPARE(host.edit->toPlainText(), content);
        QCOMPARE(host.edit->textCursor().position(), cursor);
        QVERIFY(!host.edit->textCursor().hasSelection());
    }

    // The preview rewrites only what changed: after every edit it holds what
    // a preview built from scratch holds, formats included.
    void previewFollowsEdits()
    {
        // Lives through the whole list, so each content is applied on top of what the earlier ones
        // left behind. The fresh one inside the loop has no such past.
        NoticePreview preview;
        // The steps change one thing at a time: a letter at the end, a word in the middle, a
        // heading that becomes plain text, new lines below. Then the text shrinks to one letter,
        // to nothing, and grows again from empty.
        const QStringList contents{u"# Título\n\nTexto com **negrito** e fim"_qs,
                                   u"# Título\n\nTexto com **negrito** e fimx"_qs,
                                   u"# Título\n\nTexto com **negr** e fimx"_qs,
                                   u"Título\n\nTexto com **negr** e fimx\n- item"_qs,
                                   u"Título\n\nTexto com **negr** e fimx\n- item\n12. passo {color:#28a745}(ok)"_qs,
                                   u"x"_qs,
                                   QString(),
                                   u"## De novo"_qs};
        for (const QString &content : contents) {
            preview.setContent(content);
            NoticePreview fresh;
            fresh.setContent(content);
            // The plain text comes first because its difference is easier to read. The HTML then
            // catches formats left over from an earlier content.
            QCOMPARE(preview.toPlainText(), fresh.toPlainText());
            QCOMPARE(preview.toHtml(), fresh.toHtml());
        }
    }

    // A notice of a colour none of the circles has keeps it; the first
    // circle sends blue.
    void colours_data()
    {
        QTest::addColumn<bool>("tapFirst");
        QTest::addColumn<int>("ringed");
        QTest::addColumn<QString>("sent");
        // -1 matches no circle in the loop below, so all five have to be unchecked.
        QTest::newRow("record default kept") << false << -1 << u"#808080"_qs;
        QTest::newRow("first circle") << true << 0 << u"#007BFF"_qs;
    }
    void colours()
    {
        QFETCH(bool, tapFirst);
        QFETCH(int, ringed);
        QFETCH(QString, sent);
        Editor e;
        QVERIFY(e.start());
        e.w.backend.on("PUT", u"/api/notices/5"_qs, FakeReply::json(200, savedNotice(5, "Mural")));
        // No colour is set on this notice, so the value expected in the first row is the default
        // of the record itself.
        Notice notice(5, u"Mural"_qs);
        notice.tag = u"Geral"_qs;
        notice.content = u"Texto"_qs;
        QVERIFY(e.open(notice));
        QCOMPARE(e.dialog->windowTitle(), u"Editar Notícia"_qs);
        QCOMPARE(e.dialog->submitButton()->caption(), u"SALVAR"_qs);
        QCOMPARE(e.dialog->colorCircles().size(), 5);
        if (tapFirst)
            QTest::mouseClick(e.dialog->colorCircles().first(), Qt::LeftButton);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(e.dialog->colorCircles().at(i)->isChecked(), i == ringed);
        e.dialog->submitButton()->click();
        QTRY_VERIFY(e.result.has_value());
        // An existing notice is saved with PUT on its own path, and the reply carries the same id.
        const Json body = bodyOf(*e.lastTo("PUT", u"/api/notices/5"_qs));
        QCOMPARE(qstr(body["tag_color"].get<std::string>()), sent);
        QCOMPARE(dumped(body["tag"]), dumped(Json("Geral")));
        // 7 is the id of the signed-in profile, the same one a new notice sends as its author.
        QCOMPARE(dumped(body["last_modified_by_id"]), dumped(Json(7)));
    }

    // Picture, then PDF, then the notice with its author; the result is the
    // backend's notice. Texts go as typed.
    void savesUploadsFirstThenCreates()
    {
        Editor e;
        QVERIFY(e.start());
        // Picture and PDF go to the same route, so the reply is chosen by the order of the
        // uploads. Were the PDF sent first, the two addresses would be swapped in the saved
        // notice.
        int uploads = 0;
        e.w.backend.on("POST", u"/uploads/noticias"_qs, [&uploads](const RecordedRequest &) {
            ++uploads;
            return FakeReply::json(201, uploads == 1 ? R"({"url": "/uploads/noticias/1-foto.png"})"
                                                     : R"({"url": "/uploads/noticias/2-edital.pdf"})");
        });
        e.w.backend.on("POST", u"/api/notices"_qs, FakeReply::json(201, savedNotice(91, "Novo edital")));
        QVERIFY(e.open());
        QCOMPARE(e.dialog->windowTitle(), u"Adicionar Nova Notícia"_qs);
        QCOMPARE(e.dialog->submitButton()->caption(), u"CRIAR NOTÍCIA"_qs);
        QCOMPARE(e.dialog->colorCircles().first()->isChecked(), true);

        // The picker gives out its answers in order, one for each click, so the picture has to be
        // listed before the PDF.
        e.files->answers = {PickedFile::fromPath(e.file(u"foto.png"_qs, TestPictures::png({40, 30}, Qt::darkCyan))),
                            PickedFile::fromPath(e.file(u"edital.pdf"_qs, "%PDF-1.4"))};
        e.dialog->imageUploadButton()->click();
        e.dialog->pdfUploadButton()->click();
        QCOMPARE(e.files->requests, (QList<FilePicker::Kind>{FilePicker::Kind::Images, FilePicker::Kind::Pdf}));
        QVERIFY(e.dialog->localImage()->isVisible());
        QVERIFY(e.dialog->pdfPreview()->isVisible());
        QCOMPARE(e.dialog->pdfName(), u"edital.pdf"_qs);
        // The blanks around the title and the doubled space in the content are there to show that
        // the save changes neither.
        e.fill(u" Novo edital "_qs, u"Recursos"_qs, u"# Edital\n\nLeia  tudo."_qs);
        QTRY_COMPARE(e.dialog->preview()->toPlainText(), u"Edital\n\n\nLeia  tudo."_qs);

        e.dialog->submitButton()->click();
        QTRY_VERIFY(e.result.has_value());
        QCOMPARE(*e.result, int(QDialog::Accepted));
        QCOMPARE(e.sent(), (QStringList{u"POST /uploads/noticias"_qs, u"POST /uploads/noticias"_qs, u"POST /api/notices"_qs}));
        // Both uploads have the same method and path, so only the file name inside the first one
        // proves that the picture went ahead.
        QCOMPARE(parseMultipart(*e.firstTo("POST", u"/uploads/noticias"_qs)).first().fileName, u"foto.png"_qs);
        const Json body = bodyOf(*e.lastTo("POST", u"/api/notices"_qs));
        // The whole body is compared, so a key too many or too few fails as well. Parsing and
        // dumping the expected text again evens out its spacing. A notice not yet stored is sent
        // with id 0.
        QCOMPARE(dumped(body), dumped(Json::parse(R"({"id": 0, "title": " Novo edital ", "tag": "Recursos", "tag_color": "#007BFF",)"
                                   R"( "content": "# Edital\n\nLeia  tudo.", "image_url": "/uploads/noticias/1-foto.png",)"
                                   R"( "pdf_url": "/uploads/noticias/2-edital.pdf", "author_id": 7})")));
        // Id 91 exists only in the reply, so the result cannot have been put together from the
        // fields.
        QCOMPARE(e.saved, Notice::fromJson(Json::parse(savedNotice(91, "Novo edital").toStdString())));
    }

    // A picked picture gives way to an address typed after it; the address
    // is previewed from the backend and saved as typed, only trimmed.
    void typedAddressReplacesPickedPicture()
    {
        Editor e;
        QVERIFY(e.start());
        e.w.backend.on("GET", u"/uploads/noticias/mural.png"_qs, FakeReply::raw(200, TestPictures::png({40, 30}, Qt::darkCyan), "image/png"));
        e.w.backend.on("POST", u"/api/notices"_qs, FakeReply::json(201, savedNotice(92, "Mural")));
        QVERIFY(e.open());
        e.files->answers = {PickedFile::fromPath(e.file(u"foto.png"_qs, TestPictures::png({40, 30}, Qt::darkCyan)))};
        // Typed before the pick on purpose: picking a file has to clear the address, and the
        // typing further down then has to drop the file. Whichever came last is the one that
        // counts.
        QTest::keyClicks(e.dialog->imageField()->lineEdit(), u"https://x/y.png"_qs);
        e.dialog->imageUploadButton()->click();
        QCOMPARE(e.dialog->imageField()->text(), QString());
        QVERIFY(e.dialog->controller()->pickedImage().has_value());

        QTest::keyClicks(e.dialog->imageField()->lineEdit(), u"  /uploads/noticias/mural.png "_qs);
        QVERIFY(!e.dialog->controller()->pickedImage().has_value());
        QTRY_COMPARE(e.dialog->networkImage()->state(), NetworkImageLabel::State::Loaded);
        QVERIFY(e.dialog->networkImage()->isVisible());
        QCOMPARE(e.dialog->networkImage()->loadedFraction(), std::optional<qreal>(1.0));
        // An address on the backend is fetched with the session's token.
        QCOMPARE(e.lastTo("GET", u"/uploads/noticias/mural.png"_qs)->header("authorization"), QByteArray("Bearer tok"));

        // A PDF address ending in "/" names no file.
        QTest::keyClicks(e.dialog->pdfField()->lineEdit(), u"https://docs.exemplo.com/avisos/"_qs);
        QVERIFY(!e.dialog->pdfPreview()->isVisible());

        e.fill(u"Mural"_qs, u"RH"_qs, u"Texto"_qs);
        e.dialog->submitButton()->click();
        QTRY_VERIFY(e.result.has_value());
        // There is no upload in the list, as the picked picture was dropped when the address was
        // typed.
        QCOMPARE(e.sent(), QStringList{u"POST /api/notices"_qs});
        const Json body = bodyOf(*e.lastTo("POST", u"/api/notices"_qs));
        QCOMPARE(dumped(body["image_url"]), dumped(Json("/uploads/noticias/mural.png")));
        QCOMPARE(dumped(body["pdf_url"]), dumped(Json("https://docs.exemplo.com/avisos/")));
    }

    void brokenPictureAddressShowsTheErrorBox()
    {
        Editor e;
        QVERIFY(e.start());
        e.w.backend.on("GET", u"/uploads/noticias/sumiu.png"_qs, FakeReply::json(404, "{}"));
        QVERIFY(e.open());
        // There is no leading slash, yet it is taken as a path on the backend and requested as
        // "/uploads/noticias/sumiu.png". A bare file name such as "foto.png" is not.
        QTest::keyClicks(e.dialog->imageField()->lineEdit(), u"uploads/noticias/sumiu.png"_qs);
        QTRY_VERIFY(e.dialog->imageError()->isVisible());
        QCOMPARE(e.dialog->imageErrorText()->text(), u"URL inválida ou não foi possível carregar a imagem."_qs);
        QVERIFY(!e.dialog->networkImage()->isVisible());
        // Emptying the field through this button also takes the error box away, since the whole
        // preview is hidden without an address.
        e.dialog->findChild<QToolButton *>(u"removeImageButton"_qs)->click();
        QCOMPARE(e.dialog->imageField()->text(), QString());
        QVERIFY(!e.dialog->imagePreview()->isVisible());
    }

    // Only an address is fetched as one: typed text that is neither an
    // absolute http(s) address nor a path on the backend shows at once that
    // it is not valid, and nothing is sent; an address typed after it loads.
    void textThatIsNoAddressIsNotFetched_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("words") << u"Conteúdo com ação na imagem"_qs;
        QTest::newRow("a file name") << u"foto.png"_qs;
        QTest::newRow("a host without its scheme") << u"www.exemplo.com/foto.png"_qs;
        QTest::newRow("another scheme") << u"ftp://exemplo.com/foto.png"_qs;
        // The scheme is right but nothing stands between the second and third slash, so the scheme
        // alone is not enough to pass.
        QTest::newRow("http without a host") << u"https:///foto.png"_qs;
    }
    void textThatIsNoAddressIsNotFetched()
    {
        QFETCH(QString, text);
        Editor e;
        QVERIFY(e.start());
        e.w.backend.on("GET", u"/uploads/noticias/mural.png"_qs, FakeReply::raw(200, TestPictures::png({40, 30}, Qt::darkCyan), "image/png"));
        QVERIFY(e.open());
        // Any request still running would change the count taken next, so the network has to be
        // quiet first.
        QTRY_VERIFY(e.w.network.idle());
        const qsizetype before = e.w.backend.requests().size();
        // As pasted (accented letters are not keys QTest can type).
        e.dialog->imageField()->lineEdit()->insert(text);
        QTRY_VERIFY(e.dialog->imageError()->isVisible());
        QCOMPARE(e.dialog->imageErrorText()->text(), u"URL inválida ou não foi possível carregar a imagem."_qs);
        // The text of the box is the same as for a picture that failed to load. This tells the two
        // cases apart.
        QVERIFY(e.dialog->networkImage()->isNotAnAddress());
        QVERIFY(e.w.network.idle());
        QCOMPARE(e.w.backend.requests().size(), before);

        e.dialog->imageField()->lineEdit()->clear();
        QTest::keyClicks(e.dialog->imageField()->lineEdit(), u"/uploads/noticias/mural.png"_qs);
        QTRY_COMPARE(e.dialog->networkImage()->state(), NetworkImageLabel::State::Loaded);
        QVERIFY(!e.dialog->imageError()->isVisible());
        // One request although the address was typed key by key, and one that starts normally
        // after the refused text.
        QCOMPARE(e.w.backend.requests().size(), before + 1);
    }

    // Typing an address asks for its picture once typing pauses: no request
    // (and no error box) for the partial addresses on the way.
    void aTypedAddressIsLoadedOnceTypingPauses()
    {
        Editor e;
        QVERIFY(e.start());
        e.w.backend.on("GET", u"/uploads/noticias/mural.png"_qs, FakeReply::raw(200, TestPictures::png({40, 30}, Qt::darkCyan), "image/png"));
        QVERIFY(e.open());
        // What the editor asks for from here on (the profile and the tags are in).
        QTRY_VERIFY(e.w.network.idle());
        // The profile and tag requests are already in the list, so loads are counted from this
        // point on.
        const qsizetype before = e.w.backend.requests().size();
        const auto loadsSince = [&] { return int(e.w.backend.requests().size() - before); };
        bool errorShown = false;
        // Looks at the box on every change of state and remembers it once seen. A box that showed
        // briefly for a partial address would be gone again by the final checks.
        connect(e.dialog->networkImage(), &NetworkImageLabel::stateChanged, e.dialog,
                [&] { errorShown = errorShown || e.dialog->imageError()->isVisible(); });

        QTest::keyClicks(e.dialog->imageField()->lineEdit(), u"/uploads/noticias/mural.png"_qs);
        QVERIFY(!e.dialog->imageError()->isVisible());
        QTRY_COMPARE(e.dialog->networkImage()->state(), NetworkImageLabel::State::Loaded);
        QVERIFY(e.dialog->networkImage()->isVisible());
        // The total since the start has to be 1 as well as the count for the full address below,
        // which rules out a request for part of it.
        QCOMPARE(loadsSince(), 1);
        QCOMPARE(e.w.backend.requestCount("GET", u"/uploads/noticias/mural.png"_qs), 1);
        QVERIFY(!errorShown);

        // Emptying the field drops the preview at once.
        e.dialog->imageField()->lineEdit()->selectAll();
        QTest::keyClick(e.dialog->imageField()->lineEdit(), Qt::Key_Backspace);
        QVERIFY(!e.dialog->imagePreview()->isVisible());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<int>("kind");
        // An expired session ends the editing: the dialog closes as rejected and the notice itself
        // is never sent.
        QTest::newRow("401 on the upload closes without result")
            << u"/uploads/noticias"_qs << 401 << QByteArray(R"({"message": "expirado"})") << true
            << u"Sua sessão expirou. Por favor, faça login novamente."_qs << int(SnackBar::Kind::Error);
        // A save the backend refuses is shown as a warning, whereas the other two rows are errors.
        QTest::newRow("500 on the save stays open")
            << u"/api/notices"_qs << 500 << QByteArray("{}") << false << u"Erro ao salvar: Falha ao criar notícia"_qs
            << int(SnackBar::Kind::Warning);
        // The status says created, but the body is cut off and cannot be read, so there is no
        // notice to return and the dialog stays open.
        QTest::newRow("an unreadable saved notice")
            << u"/api/notices"_qs << 201 << QByteArray("{") << false
            << u"Ocorreu um erro inesperado: resposta inválida do servidor"_qs << int(SnackBar::Kind::Error);
    }
    void failures()
    {
        QFETCH(QString, route);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, closes);
        QFETCH(QString, snack);
        QFETCH(int, kind);
        Editor e;
        QVERIFY(e.start());
        e.w.backend.on("POST", u"/uploads/noticias"_qs, FakeReply::json(201, R"({"url": "/uploads/noticias/f.png"})"));
        // Registered after the working upload so that it takes its place when the row's route is
        // the upload itself. In the other rows the upload still succeeds and the save gets as far
        // as the notice.
        e.w.backend.on("POST", route, FakeReply::json(status, reply));
        QVERIFY(e.open());
        e.files->answers = {PickedFile::fromPath(e.file(u"foto.png"_qs, TestPictures::png({40, 30}, Qt::darkCyan)))};
        e.dialog->imageUploadButton()->click();
        e.fill(u"Escala"_qs, u"RH"_qs, u"Texto"_qs);
        e.dialog->submitButton()->click();
        QTRY_VERIFY(e.w.snack());
        // Only the beginning is compared, which leaves room for details after it.
        QVERIFY(e.w.snackText().startsWith(snack));
        QCOMPARE(int(e.w.snack()->kind()), kind);
        // Waits until nothing is under way, so the zero count further down also covers a request
        // that might have followed the failure.
        QTRY_VERIFY(e.w.network.idle());
        if (closes) {
            QTRY_COMPARE(e.result, std::optional<int>(QDialog::Rejected));
            QVERIFY(!e.saved);
            QCOMPARE(e.w.requestsTo("POST", u"/api/notices"_qs), 0);
        } else {
            QVERIFY(e.dialog->isVisible());
            QVERIFY(!e.result);
            QCOMPARE(e.dialog->titleField()->text(), u"Escala"_qs);
            // What was typed and picked is still there, so the person can press save again without
            // starting over.
            QVERIFY(e.dialog->controller()->pickedImage().has_value());
            QTRY_VERIFY(e.dialog->submitButton()->isEnabled());
            QVERIFY(e.dialog->cancelButton()->isEnabled());
        }
    }

    void withoutProfileNothingIsCreated()
    {
        Editor e;
        QVERIFY(e.start(QByteArray()));
        QVERIFY(e.open());
        e.fill(u"Escala"_qs, u"RH"_qs, u"Texto"_qs);
        e.dialog->submitButton()->click();
        QTRY_COMPARE(e.w.snackText(), u"Sessão não encontrada. Por favor, faça login novamente."_qs);
        QCOMPARE(e.w.snack()->kind(), SnackBar::Kind::Error);
        // The missing session is found before anything is sent, so the backend sees no attempt at
        // all.
        QCOMPARE(e.w.requestsTo("POST", u"/api/notices"_qs), 0);
        QVERIFY(e.dialog->isVisible());
        // The button has to come back, as nothing is running any more.
        QVERIFY(e.dialog->submitButton()->isEnabled());
    }

    // Closed while the save runs: no result, and the late reply changes nothing.
    void closedWhileSavingGivesNoResult()
    {
        Editor e;
        QVERIFY(e.start());
        e.w.backend.on("POST", u"/api/notices"_qs, FakeReply::json(201, savedNotice(93, "Tarde")));
        // Holding the reply keeps the save in progress for as long as the test needs to look at
        // the buttons and close the dialog.
        e.w.backend.hold("POST", u"/api/notices"_qs);
        QVERIFY(e.open());
        e.fill(u"Tarde"_qs, u"RH"_qs, u"Texto"_qs);
        e.dialog->submitButton()->click();
        QTRY_COMPARE(e.w.backend.heldCount(), 1);
        // While saving, neither a second save nor Cancel can be pressed. The close button is the
        // one way out.
        QVERIFY(!e.dialog->submitButton()->isEnabled());
        QVERIFY(!e.dialog->cancelButton()->isEnabled());
        QVERIFY(e.dialog->closeButton()->isEnabled());
        e.dialog->closeButton()->click();
        QTRY_COMPARE(e.result, std::optional<int>(QDialog::Rejected));
        // Released only after the dialog has reported its result, so the reply finds the editor
        // already closed.
        e.w.backend.release();
        QTRY_VERIFY(e.w.network.idle());
        QVERIFY(!e.saved);
        QCOMPARE(e.w.requestsTo("POST", u"/api/notices"_qs), 1);
    }

    // Every field says what is missing; blanks count as text.
    void validationBeforeAnythingIsSent()
    {
        Editor e;
        QVERIFY(e.start());
        e.w.backend.on("POST", u"/api/notices"_qs, FakeReply::json(201, savedNotice(94, "   ")));
        QVERIFY(e.open());
        e.dialog->submitButton()->click();
        // All messages are there right after the click, with no waiting, because validation runs
        // before any request.
        QCOMPARE(e.dialog->titleField()->errorText(), u"Por favor, insira um título."_qs);
        QCOMPARE(e.dialog->tagField()->errorText(), u"Insira uma tag."_qs);
        QVERIFY(e.dialog->contentError()->isVisible());
        QCOMPARE(e.dialog->contentError()->text(), u"Por favor, insira o conteúdo da notícia."_qs);
        // The preview box appears only when there is content, and a single blank is enough to
        // bring it up below.
        QVERIFY(!e.dialog->previewBox()->isVisible());

        e.fill(u"   "_qs, u" "_qs, u" "_qs);
        QVERIFY(e.dialog->previewBox()->isVisible());
        e.dialog->submitButton()->click();
        QTRY_VERIFY(e.result.has_value());
        const Json body = bodyOf(*e.lastTo("POST", u"/api/notices"_qs));
        QCOMPARE(dumped(body["title"]), dumped(Json("   ")));
        QCOMPARE(dumped(body["tag"]), dumped(Json(" ")));
        // An address left empty is sent as null and not as an empty text.
        QCOMPARE(dumped(body["image_url"]), dumped(Json(nullptr)));
    }

    // The HR page's "RH" is where the tag starts; a suggestion replaces it.
    void presetTagAndSuggestions()
    {
        Editor e;
        QVERIFY(e.start());
        // Held before the dialog is made, so that the loading ring can be seen in place of the tag
        // field.
        e.w.backend.hold("GET", u"/api/notices/tags"_qs);
        e.w.backend.on("POST", u"/api/notices"_qs, FakeReply::json(201, savedNotice(95, "Férias")));
        auto *dialog = new AddNoticeDialog(e.w.profiles(), std::nullopt, u"RH"_qs, e.w.app.get());
        e.dialog = dialog;
        e.watch();
        QTRY_VERIFY(dialog->tagLoadingRing()->isVisible());
        QVERIFY(!dialog->tagField()->isVisible());
        // The request must have arrived before it can be released, and the ring may already be
        // showing before that.
        QTRY_COMPARE(e.w.backend.heldCount(), 1);
        e.w.backend.release();
        QTRY_VERIFY(dialog->tagField()->isVisible());
        QVERIFY(!dialog->tagLoadingRing()->isVisible());
        // The preset is in the field once the tags have loaded, so their arrival does not
        // overwrite it.
        QCOMPARE(dialog->tagField()->text(), u"RH"_qs);

        QLineEdit *tag = dialog->tagField()->lineEdit();
        tag->selectAll();
        QTest::keyClick(tag, Qt::Key_Backspace);
        // An empty field suggests nothing, as opposed to listing every tag.
        QCOMPARE(dialog->tagSuggestions(), QStringList());
        QTest::keyClicks(tag, u"R"_qs);
        // "Plantão" is filtered out, and the two that are left keep the order the backend gave
        // them.
        QCOMPARE(dialog->tagSuggestions(), (QStringList{u"RH"_qs, u"Recursos"_qs}));
        QTest::keyClicks(tag, u"e"_qs);
        QAbstractItemView *popup = dialog->tagCompleter()->popup();
        QTRY_VERIFY(popup->isVisible());
        // "Re" no longer matches "RH", so the one row is "Recursos" and the click below can take
        // row 0.
        QCOMPARE(popup->model()->rowCount(), 1);
        // An item view gets its mouse events through its viewport, and visualRect() is in the
        // viewport's coordinates, so both have to be used together.
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(popup->model()->index(0, 0)).center());
        QTRY_COMPARE(tag->text(), u"Recursos"_qs);

        QTest::keyClicks(dialog->titleField()->lineEdit(), u"Ferias"_qs);
        dialog->contentField()->setPlainText(u"Texto"_qs);
        dialog->submitButton()->click();
        QTRY_VERIFY(e.result.has_value());
        // Proves that the chosen suggestion is what gets saved, neither the preset "RH" nor the
        // typed "Re".
        QCOMPARE(dumped(bodyOf(*e.lastTo("POST", u"/api/notices"_qs))["tag"]), dumped(Json("Recursos")));
    }
};

QTEST_MAIN(NoticeEditorTest)
#include "test_notice_editor.moc"
