// The info-item editor: which write each save sends (add or change, doctor
// or plan, text or file) with its arguments, and the dialog as a person uses
// it: type choice, file chip, toolbar, colour dialog, validation, and a
// failed save that keeps everything.

#include "support/await_task.h"
#include "support/fake_backend.h"
#include "support/fake_file_picker.h"
#include "support/multipart.h"
#include "support/signed_in.h"
#include "support/test_env.h"

#include "controllers/doctors/medico_details_controller.h"
#include "controllers/info_items/info_item_editor_controller.h"
#include "controllers/plans/convenio_details_controller.h"
#include "widgets/common/file_picker.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/color_picker.h"
#include "widgets/common/text_field.h"
#include "widgets/info_items/add_edit_info_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

namespace {

// The id is fixed at 7, which is the number in the PUT paths that init registers. A test that
// changes this id must register other paths too. The texts go in as UTF-8, so accented titles
// survive the conversion.
InfoItem storedItem(const QString &type, const QString &title, const QString &content)
{
    return InfoItem{{"id", 7}, {"type", type.toStdString()}, {"title", title.toStdString()},
                    {"content", content.toStdString()}, {"order", 0}};
}

// What the backend received, one line per request: method, path and the
// body (JSON as sent; multipart as its parts "name=value", files "name<file").
QString received(const FakeBackend &backend)
{
    // An upload of the photo becomes "POST /uploads/medico_items file<foto.png". Neither the bytes
    // nor the content type of a file appear, and a request without a body ends after its path with
    // no trailing space.
    QStringList lines;
    for (const RecordedRequest &r : backend.requests()) {
        QString body;
        // The header goes on with a boundary after the media type, so it is matched by its
        // beginning.
        if (r.header("content-type").startsWith("multipart/form-data")) {
            QStringList parts;
            for (const MultipartPart &part : parseMultipart(r))
                parts << (part.fileName.isEmpty() ? part.name + QLatin1Char('=') + QString::fromUtf8(part.body)
                                                  : part.name + u"<"_qs + part.fileName);
            body = parts.join(QLatin1Char(' '));
        } else {
            body = QString::fromUtf8(r.body);
        }
        lines << QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path + (body.isEmpty() ? QString() : u" "_qs + body);
    }
    return lines.join(u" ; "_qs);
}

} // namespace

// The first tests drive the controller alone and compare the requests it causes; the later ones go
// through the widgets. Both rely on the replies and the fake picker that init sets up again before
// each test, so a test may override a reply without affecting the next.
class InfoItemEditorTest : public QObject, SignedInClient {
    Q_OBJECT

    FakeFilePicker *m_files = nullptr;
    QTemporaryDir m_dir;
    // Full path of the picture. PickedFile::fromPath turns it into the name "foto.png", which is
    // what the forms and the file chip are compared with.
    QString m_photo;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_photo = m_dir.filePath(u"foto.png"_qs);
        QFile file(m_photo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Three bytes of text are not a real picture. That is enough here, as the tests look at
        // the name and the requests and not at an image.
        file.write("png");
    }

    void init()
    {
        QVERIFY(signInClient(u"tok"_qs));
        // These are the successful replies. A test that needs a failure registers the same method
        // and path again, and the later reply then counts.
        const FakeReply created = FakeReply::json(201, R"({"id": 40, "type": "text", "order": 3})");
        const FakeReply changed = FakeReply::json(200, R"({"id": 7})");
        backend->on("POST", u"/api/medicos/12/items"_qs, created);
        // The plan is addressed by the slug "unimed/rio", whose slash has to arrive encoded for
        // this route to match.
        backend->on("POST", u"/api/convenios/unimed%2Frio/items"_qs, created);
        backend->on("PUT", u"/api/medicos/items/7"_qs, changed);
        backend->on("PUT", u"/api/convenios/items/7"_qs, changed);
        // The returned address ends in n.png while the picked file is foto.png. A PUT that carries
        // n.png therefore proves that the address came from the upload's reply.
        backend->on("POST", u"/uploads/medico_items"_qs, FakeReply::json(201, R"({"url": "/uploads/medico_items/n.png"})"));
        backend->on("POST", u"/uploads/convenio_items"_qs,
                    FakeReply::json(201, R"({"url": "/uploads/convenio_items/n.png"})"));
        auto picker = std::make_unique<FakeFilePicker>();
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        // Platform owns the picker from then on, and m_files is just a way to set answers and read
        // requests. It is valid until another picker is installed, which the next init does.
        m_files = picker.get();
        Platform::setFilePicker(std::move(picker));
    }
    void cleanup() { backend.reset(); }

    // Each row calls save with the same title and content, so the differences in the last column
    // come from owner, mode, type and file.
    void saveRoutes_data()
    {
        QTest::addColumn<bool>("doctor");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QString>("requests");
        QTest::newRow("add, doctor, text") << true << false << "text" << false
            << "POST /api/medicos/12/items type=text order=999 title=Título content=Conteúdo";
        // The doctor's picture has no title field: "Título" is sent as content and the text typed
        // as content is dropped. The plan's picture row below keeps both.
        QTest::newRow("add, doctor, picture: the title travels as content")
            << true << false << "image" << true << "POST /api/medicos/12/items type=image order=999 content=Título file<foto.png";
        QTest::newRow("add, plan, text: the slug is one segment") << false << false << "text" << false
            << "POST /api/convenios/unimed%2Frio/items type=text order=999 title=Título content=Conteúdo";
        QTest::newRow("add, plan, picture") << false << false << "image" << true
            << "POST /api/convenios/unimed%2Frio/items type=image order=999 title=Título content=Conteúdo file<foto.png";
        QTest::newRow("edit, doctor, text") << true << true << "text" << false
            << R"(PUT /api/medicos/items/7 {"title":"Título","content":"Conteúdo"})";
        // Without a new file, the content sent is the stored address and not the "Conteúdo" passed
        // to save. Sending the typed text would overwrite the item's link to its file.
        QTest::newRow("edit, doctor, picture keeps its address")
            << true << true << "image" << false << R"(PUT /api/medicos/items/7 {"title":"Título","content":"/uploads/old.png"})";
        // Replacing a file takes two requests: the upload, then the PUT with the address from its
        // reply. The old address must not appear in either.
        QTest::newRow("edit, doctor, picture replaced") << true << true << "image" << true
            << R"(POST /uploads/medico_items file<foto.png ; PUT /api/medicos/items/7 {"title":"Título","content":"/uploads/medico_items/n.png"})";
        // Any file item, not only pictures and PDFs, keeps its address: the
        // content field is only its caption.
        QTest::newRow("edit, plan, another file type keeps its address") << false << true << "word" << false
            << R"(PUT /api/convenios/items/7 {"title":"Título","content":"/uploads/old.png"})";
        QTest::newRow("edit, plan, text") << false << true << "text" << false
            << R"(PUT /api/convenios/items/7 {"title":"Título","content":"Conteúdo"})";
        QTest::newRow("edit, plan, picture replaced") << false << true << "image" << true
            << R"(POST /uploads/convenio_items file<foto.png ; PUT /api/convenios/items/7 {"title":"Título","content":"/uploads/convenio_items/n.png"})";
    }
    void saveRoutes()
    {
        QFETCH(bool, doctor);
        QFETCH(bool, editing);
        QFETCH(QString, type);
        QFETCH(bool, withFile);
        QFETCH(QString, requests);
        const InfoItemOwner owner = doctor ? MedicoDetailsController::itemOwner(12) : ConvenioDetailsController::itemOwner(u"unimed/rio"_qs);
        std::optional<InfoItem> item;
        // The stored title and text differ from the ones saved later, so an old value that slipped
        // into the request would show. Types other than text get an address as content, as a file
        // item has.
        if (editing)
            item = storedItem(type, u"Antigo"_qs, type == u"text"_qs ? u"velho"_qs : u"/uploads/old.png"_qs);
        InfoItemEditorController editor(owner, item);
        // The type is set before the file because changing to another type drops a picked file. In
        // the opposite order the add rows with a picture would lose theirs.
        editor.setType(type);
        if (withFile)
            editor.setPickedFile(PickedFile::fromPath(m_photo));
        // The spy has to exist before save starts, so that it cannot miss the signal.
        QSignalSpy saved(&editor, &InfoItemEditorController::saved);
        editor.save(u"Título"_qs, u"Conteúdo"_qs);
        // save returns while the request is still on its way, so this check must come before the
        // event loop runs. The waiting comparison below lets the reply arrive, and the saving
        // state has to be over after it.
        QVERIFY(editor.isSaving());
        QTRY_COMPARE(saved.count(), 1);
        QCOMPARE(received(*backend), requests);
        QVERIFY(!editor.isSaving());
    }

    void failedUploadSendsNoChange()
    {
        // This replaces the successful upload reply from init. The PUT route stays registered, so
        // the absence of a PUT at the end is the controller's doing and not a matter of a missing
        // reply.
        backend->on("POST", u"/uploads/medico_items"_qs, FakeReply::json(500, R"({"message":"disco cheio"})"));
        InfoItemEditorController editor(MedicoDetailsController::itemOwner(12), storedItem(u"pdf"_qs, u"Bula"_qs, u"/u/b.pdf"_qs));
        editor.setPickedFile(PickedFile::fromPath(m_photo));
        QList<Feedback> messages;
        connect(&editor, &InfoItemEditorController::feedback, this, [&](const Feedback &m) { messages.append(m); });
        editor.save(u"Bula"_qs, QString());
        QTRY_COMPARE(messages.size(), 1);
        QVERIFY(!editor.isSaving());
        QCOMPARE(messages.constFirst().kind, Feedback::Error);
        // The text is built in layers: the editor's "Erro ao salvar: " in front, then the
        // service's error with its own words about the upload. Start and middle are checked
        // separately because the status text may stand between them.
        QVERIFY2(messages.constFirst().text.startsWith(u"Erro ao salvar: "_qs), qPrintable(messages.constFirst().text));
        QVERIFY(messages.constFirst().text.contains(u"Falha no upload do arquivo"_qs));
        QCOMPARE(received(*backend), u"POST /uploads/medico_items file<foto.png"_qs);
    }

    // Editing, the type can change until the save starts: a picture made a
    // text drops its file label and sends the content field, not the
    // stored address; while saving the type stays as it is.
    void editModeChangesTheTypeUntilSaving()
    {
        InfoItemEditorController editor(MedicoDetailsController::itemOwner(12), storedItem(u"image"_qs, u"Foto"_qs, u"/u/f.png"_qs));
        QCOMPARE(editor.type(), u"image"_qs);
        // For a stored file the label is the item's title, since the item holds an address and no
        // file name.
        QCOMPARE(editor.fileLabel(), std::optional<QString>(u"Foto"_qs));
        QVERIFY(editor.canChangeType());
        editor.setType(u"text"_qs);
        QCOMPARE(editor.type(), u"text"_qs);
        QVERIFY(!editor.fileLabel());
        QSignalSpy saved(&editor, &InfoItemEditorController::saved);
        editor.save(u"Foto"_qs, u"Agora texto"_qs);
        QVERIFY(!editor.canChangeType());
        // This has to happen between save and the wait below, while the reply is still
        // outstanding. The controller ignores the change, so the type cannot differ from the one
        // the running request was built for.
        editor.setType(u"pdf"_qs);
        QCOMPARE(editor.type(), u"text"_qs);
        QTRY_COMPARE(saved.count(), 1);
        QCOMPARE(received(*backend), uR"(PUT /api/medicos/items/7 {"title":"Foto","content":"Agora texto"})"_qs);
        QVERIFY(editor.canChangeType());

        InfoItem untitled = storedItem(u"pdf"_qs, QString(), u"/u/b.pdf"_qs);
        // storedItem puts an empty title in, so the key is erased to get an item that has no title
        // at all. The label then falls back to a general text.
        untitled.erase("title");
        QCOMPARE(InfoItemEditorController(MedicoDetailsController::itemOwner(1), untitled).fileLabel(),
                 std::optional<QString>(u"Arquivo existente"_qs));
    }

    void dialogFollowsTheType()
    {
        AddEditInfoDialog dialog(MedicoDetailsController::itemOwner(12), std::nullopt);
        dialog.show();
        // isVisible is true for a child widget only when its window is shown too. Without showing
        // the dialog, the checks for visible parts would fail whatever the type.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.title(), u"Adicionar Informação"_qs);
        QCOMPARE(dialog.typeField()->currentText(), u"Texto"_qs);
        QVERIFY(dialog.typeField()->isEnabled());
        QVERIFY(!dialog.pickButton()->isVisible());
        QCOMPARE(dialog.contentLabel()->text(), u"Conteúdo do Texto"_qs);
        QVERIFY(dialog.titleField()->lineEdit()->placeholderText().isEmpty());

        // The type is changed on the controller and not in the combo box, so this checks that the
        // dialog follows the controller.
        dialog.controller()->setType(u"image"_qs);
        QVERIFY(dialog.pickButton()->isVisible());
        QCOMPARE(dialog.pickButton()->text(), u"Selecionar Imagem"_qs);
        QCOMPARE(dialog.contentLabel()->text(), u"Conteúdo (Opcional)"_qs);
        QVERIFY(!dialog.fileChip()->isVisible());
        QVERIFY(!dialog.replaceNote()->isVisible());

        // The answers are used in order, one for each click: first nullopt, which stands for a
        // cancelled choice, then the photo. A cancelled choice must leave the dialog without a
        // chip, though it still counts as a request to the picker.
        m_files->answers = {std::nullopt, PickedFile::fromPath(m_photo)};
        dialog.pickButton()->click();   // cancelled
        QVERIFY(!dialog.fileChip()->isVisible());
        dialog.pickButton()->click();
        QCOMPARE(m_files->requests, (QList<FilePicker::Kind>{FilePicker::Kind::Images, FilePicker::Kind::Images}));
        QVERIFY(dialog.fileChip()->isVisible());
        QCOMPARE(dialog.fileChipLabel()->text(), u"foto.png"_qs);
        QVERIFY(dialog.titleField()->text().isEmpty());   // not filled from the file name

        // Another type drops the picture and its chip.
        dialog.typeField()->setCurrentIndex(dialog.typeField()->findData(u"pdf"_qs));
        // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the
        // user. The signal is emitted by hand so that the dialog reacts as it would to a person.
        Q_EMIT dialog.typeField()->activated(dialog.typeField()->currentIndex());
        QCOMPARE(dialog.pickButton()->text(), u"Selecionar PDF"_qs);
        QVERIFY(!dialog.fileChip()->isVisible());
        QVERIFY(!dialog.controller()->pickedFile());
        // The fake hands out whatever it was given, so the png serves here as well. What matters
        // is that the type now makes the dialog ask for a PDF, and that the chip's remove button
        // hides the chip.
        m_files->answers = {PickedFile::fromPath(m_photo)};
        dialog.pickButton()->click();
        QCOMPARE(m_files->requests.constLast(), FilePicker::Kind::Pdf);
        dialog.fileChipRemove()->click();
        QVERIFY(!dialog.fileChip()->isVisible());
    }

    void dialogEditsAPicture()
    {
        AddEditInfoDialog dialog(ConvenioDetailsController::itemOwner(u"unimed/rio"_qs),
                                 storedItem(u"image"_qs, u"Carteirinha"_qs, u"/uploads/old.png"_qs));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.title(), u"Editar Informação"_qs);
        QVERIFY(dialog.typeField()->isEnabled());
        QCOMPARE(dialog.typeField()->currentText(), u"Imagem"_qs);
        QCOMPARE(dialog.titleField()->text(), u"Carteirinha"_qs);
        QCOMPARE(dialog.fileChipLabel()->text(), u"Carteirinha"_qs);
        QVERIFY(dialog.replaceNote()->isVisible());
        QCOMPARE(dialog.replaceNote()->text(), u"Selecione um novo arquivo para substituí-lo."_qs);
        // A picture's stored content is the address of its file. It must not show up in the field
        // as if it were text to edit, so the field starts empty.
        QVERIFY(dialog.contentField()->toPlainText().isEmpty());
        m_files->answers = {PickedFile::fromPath(m_photo)};
        dialog.pickButton()->click();
        // The note invites the user to choose a replacement, so it disappears as soon as a new
        // file is picked, and the chip changes from the item's title to the new file's name.
        QVERIFY(!dialog.replaceNote()->isVisible());
        QCOMPARE(dialog.fileChipLabel()->text(), u"foto.png"_qs);

        // Another type, also while editing, drops the picked file and its chip.
        dialog.typeField()->setCurrentIndex(dialog.typeField()->findData(u"pdf"_qs));
        Q_EMIT dialog.typeField()->activated(dialog.typeField()->currentIndex());
        QCOMPARE(dialog.pickButton()->text(), u"Selecionar PDF"_qs);
        QVERIFY(!dialog.fileChip()->isVisible());
        // With the picked file gone the note returns, but the chip does not go back to
        // "Carteirinha": that label belonged to the picture, and the type is now pdf.
        QVERIFY(dialog.replaceNote()->isVisible());
    }

    void toolbarWritesMarkup()
    {
        AddEditInfoDialog dialog(MedicoDetailsController::itemOwner(12), std::nullopt);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QPlainTextEdit *field = dialog.contentField();
        // Positions count characters from 0: "dois" covers 3 to 7, the line break is at 7 and
        // "três" starts at 8.
        field->setPlainText(u"um dois\ntrês"_qs);

        QTextCursor cursor = field->textCursor();
        cursor.setPosition(5);   // no selection
        field->setTextCursor(cursor);
        dialog.toolbarButton(u"Negrito"_qs)->click();
        QCOMPARE(field->toPlainText(), u"um dois\ntrês"_qs);

        cursor.setPosition(3);
        // The first setPosition places the anchor at 3, and KeepAnchor extends the selection to 7,
        // which selects "dois". Without KeepAnchor the cursor would just move and the button would
        // have nothing to wrap.
        cursor.setPosition(7, QTextCursor::KeepAnchor);
        field->setTextCursor(cursor);
        dialog.toolbarButton(u"Negrito"_qs)->click();
        QCOMPARE(field->toPlainText(), u"um **dois**\ntrês"_qs);

        cursor = field->textCursor();
        // The four asterisks move "três" from 8 to 12, so 14 lies in the middle of the word. The
        // heading mark must still go to the start of the line and not to the cursor.
        cursor.setPosition(14);   // inside "três"
        field->setTextCursor(cursor);
        QAction *heading2 = dialog.headingButton()->menu()->actions().at(1);
        QCOMPARE(heading2->text(), u"Título 2"_qs);
        heading2->trigger();
        QCOMPARE(field->toPlainText(), u"um **dois**\n## três"_qs);
        // One undo removes the heading mark and leaves the bold marks alone. The toolbar's edits
        // must therefore go through the document's undo history, one step for each action;
        // setPlainText would clear that history.
        field->undo();
        QCOMPARE(field->toPlainText(), u"um **dois**\ntrês"_qs);

        for (const QString &tip : {u"Itálico"_qs, u"Sublinhado"_qs, u"Tachado"_qs, u"Lista"_qs, u"Lista Numerada"_qs,
                                   u"Cor do Texto"_qs})
            QVERIFY2(dialog.toolbarButton(tip), qPrintable(tip));
    }

    // Ctrl+B, Ctrl+I and Ctrl+U in the text write what the toolbar's
    // buttons write, selection or not.
    void keysWriteTheToolbarsMarkup_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("written");
        // The selection runs from the given start to 7, the end of "um dois". Starting at 3
        // selects "dois"; starting at 7 selects nothing and the text must stay unchanged.
        QTest::newRow("Ctrl+B") << u"Ctrl+B"_qs << u"Negrito"_qs << 3 << u"um **dois**"_qs;
        QTest::newRow("Ctrl+I") << u"Ctrl+I"_qs << u"Itálico"_qs << 3 << u"um *dois*"_qs;
        QTest::newRow("Ctrl+U") << u"Ctrl+U"_qs << u"Sublinhado"_qs << 3 << u"um __dois__"_qs;
        QTest::newRow("Ctrl+B, nothing selected") << u"Ctrl+B"_qs << u"Negrito"_qs << 7 << u"um dois"_qs;
    }
    void keysWriteTheToolbarsMarkup()
    {
        QFETCH(QString, key);
        QFETCH(QString, button);
        QFETCH(int, from);
        QFETCH(QString, written);
        AddEditInfoDialog dialog(MedicoDetailsController::itemOwner(12), std::nullopt);
        dialog.show();
        dialog.activateWindow();
        // Key events and focus depend on the window being active, so being exposed is not enough
        // in this test.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QPlainTextEdit *field = dialog.contentField();
        // The text and the selection are set anew on each call, so the button does not work on the
        // result of the key. Both must reach the same text from the same start.
        const auto write = [field](int start, const std::function<void()> &act) {
            field->setPlainText(u"um dois"_qs);
            QTextCursor cursor = field->textCursor();
            cursor.setPosition(start);
            cursor.setPosition(7, QTextCursor::KeepAnchor);
            field->setTextCursor(cursor);
            act();
            return field->toPlainText();
        };
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QCOMPARE(write(from, [&] { QTest::keySequence(field, QKeySequence(key)); }), written);
        QCOMPARE(write(from, [&] { dialog.toolbarButton(button)->click(); }), written);
    }

    // The toolbar's buttons are Tab stops between the title and the text;
    // Enter and space press them, and Enter there saves nothing.
    void toolbarButtonsByTheKeyboard()
    {
        AddEditInfoDialog dialog(MedicoDetailsController::itemOwner(12), std::nullopt);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QPlainTextEdit *field = dialog.contentField();
        field->setPlainText(u"um dois"_qs);
        QTextCursor cursor = field->textCursor();
        cursor.setPosition(3);
        cursor.setPosition(7, QTextCursor::KeepAnchor);
        field->setTextCursor(cursor);

        dialog.titleField()->lineEdit()->setFocus();
        QTRY_VERIFY(dialog.titleField()->lineEdit()->hasFocus());
        // Keys go to whichever widget has the focus at that moment. Checking the focus after each
        // Tab therefore fixes the whole order: title, headings, Negrito, then Itálico further
        // down.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.headingButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.toolbarButton(u"Negrito"_qs));
        // Return must press the focused button and not the dialog's save button. The selection in
        // the text has to survive the loss of focus, or there would be nothing to make bold.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(field->toPlainText(), u"um **dois**"_qs);
        // A save or close might start only once the event loop runs. The short wait gives it that
        // chance, so the two checks that follow mean something.
        QTest::qWait(50);
        QVERIFY(dialog.isVisible());
        QVERIFY(backend->requests().isEmpty());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.toolbarButton(u"Itálico"_qs));
        // selectAll changes the selection without moving the focus, so the space still reaches
        // Itálico. One asterisk on either side of "um **dois**" gives three in a row at the end.
        field->selectAll();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(field->toPlainText(), u"*um **dois***"_qs);

        // The headings open from the keyboard too (the menu holds the
        // keyboard until it closes).
        QMenu *headings = dialog.headingButton()->menu();
        bool opened = false;
        // The timer is set before the key press because the open menu runs its own event loop and
        // the press does not return until it closes. The callback runs inside that loop, notes
        // that the menu is visible and closes it; without it the test would hang.
        QTimer::singleShot(0, headings, [headings, &opened] {
            opened = headings->isVisible();
            headings->close();
        });
        dialog.headingButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dialog.headingButton(), Qt::Key_Return);
        QVERIFY(opened);
    }

    void colourDialogWrapsTheSelection()
    {
        AddEditInfoDialog dialog(MedicoDetailsController::itemOwner(12), std::nullopt);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QPlainTextEdit *field = dialog.contentField();
        field->setPlainText(u"alerta"_qs);
        QTextCursor cursor = field->textCursor();
        cursor.select(QTextCursor::Document);
        field->setTextCursor(cursor);

        dialog.toolbarButton(u"Cor do Texto"_qs)->click();
        QDialog *colours = nullptr;
        // The click returns while the colour dialog is open, so the test can look for it among the
        // children and operate it. The assignment inside the condition is repeated on each try
        // until the dialog exists and is visible.
        QTRY_VERIFY((colours = dialog.findChild<QDialog *>(u"colorDialog"_qs)) && colours->isVisible());
        auto *picker = colours->findChild<ColorPicker *>();
        QCOMPARE(picker->currentColor(), QColor(Qt::black));
        QVERIFY(picker->opacitySlider()->isVisible());
        // The alpha of 25 out of 255 is about 10 percent. The markup has room for red, green and
        // blue only, so 12, 34 and AB appear in it and the opacity is left out.
        picker->setCurrentColor(QColor(0x12, 0x34, 0xAB, 25));   // low opacity: still six digits
        colours->findChild<QPushButton *>(u"selectColorButton"_qs)->click();
        QTRY_COMPARE(field->toPlainText(), u"{color:#1234AB}(alerta)"_qs);
    }

    void failedSaveKeepsEverything()
    {
        // The first real save has to fail, so this takes the place of the 201 from init. The field
        // checks afterwards show that the user can try again without typing anything twice.
        backend->on("POST", u"/api/medicos/12/items"_qs, FakeReply::json(500, R"({"message":"erro"})"));
        AddEditInfoDialog dialog(MedicoDetailsController::itemOwner(12), std::nullopt);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // Validation first: a text needs content; nothing is sent.
        dialog.saveButton()->click();
        QVERIFY(dialog.contentError()->isVisible());
        QCOMPARE(dialog.contentError()->text(), u"Por favor, insira o conteúdo."_qs);
        QVERIFY(backend->requests().isEmpty());

        dialog.titleField()->setText(u"Título"_qs);
        dialog.contentField()->setPlainText(u"Texto"_qs);
        // The click returns before the reply is handled, so the checks of the busy state must
        // follow directly. A wait in between could let the failure arrive and enable the buttons
        // again.
        dialog.saveButton()->click();
        QCOMPARE(dialog.saveButton()->text(), u"Salvando..."_qs);
        QVERIFY(!dialog.saveButton()->isEnabled());
        QVERIFY(!dialog.cancelButton()->isEnabled());
        QVERIFY(!dialog.typeField()->isEnabled());
        QVERIFY(dialog.progressBar()->isVisible());
        dialog.reject();   // Escape while sending does not close it
        QVERIFY(dialog.isVisible());

        // The save button becoming enabled is the sign that the failure has been handled, so the
        // message and the fields are examined after this wait.
        QTRY_VERIFY(dialog.saveButton()->isEnabled());
        QVERIFY(dialog.typeField()->isEnabled());
        // Two layers make up this text: the editor's prefix and the error's own form with its
        // status. The reply's "erro" is not in it, because the doctor's add uses a fixed text.
        QCOMPARE(SnackBar::current(&dialog)->text(), u"Erro ao salvar: Erro 500: Falha ao adicionar item."_qs);
        QCOMPARE(SnackBar::current(&dialog)->kind(), SnackBar::Kind::Default);
        QVERIFY(dialog.isVisible());
        // Rejected is also the result a QDialog starts with, so this shows that the dialog was not
        // accepted. That it is still open is proved by the visibility check.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.saveButton()->text(), u"Salvar"_qs);
        QCOMPARE(dialog.titleField()->text(), u"Título"_qs);
        QCOMPARE(dialog.contentField()->toPlainText(), u"Texto"_qs);

        // The same dialog is used again with its kept title and text. This time the reply is 201,
        // and the dialog must close by itself, once, with Accepted.
        backend->on("POST", u"/api/medicos/12/items"_qs, FakeReply::json(201, R"({"id": 1})"));
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.saveButton()->click();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.constFirst().constFirst().toInt(), int(QDialog::Accepted));
    }
};

// Widgets need a QApplication, which this main creates; the guiless variant would not do for the
// dialog tests.
QTEST_MAIN(InfoItemEditorTest)
#include "test_info_item_editor.moc"
