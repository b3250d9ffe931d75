// The own-profile page: loading (with the birth date in ISO form), the
// avatar's sources, saving with its validators and the date turned back,
// the saving guard, photo change and removal, and the password sheet.

#include "app/app_setup.h"
#include "support/fake_file_picker.h"
#include "support/signed_in.h"

#include "app/my_app.h"
#include "widgets/theme/theme.h"
#include "widgets/common/file_picker.h"
#include "widgets/common/navigator.h"
#include "widgets/common/snack_bar.h"
#include "widgets/shell/my_profile_screen.h"
#include "utils/api_constants.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/text_field.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>

#include <memory>

namespace {

// Runs the real profile page inside a signed-in window, with a fake backend answering its requests
// and a fake picker handing it files. ProfileFixture builds that setup: it signs in, sets the
// reply for the page's load, pushes the page and waits until loading ends. The tests then press
// buttons or call the page's methods, wait for saving to finish, and check fields, snack bar,
// avatar and recorded requests. Replies to other requests are registered on the fixture's backend
// before the action that needs them. The last tests follow the password sheet, including where it
// lies on the screen.
const QByteArray kProfile = R"({"profile":{"id":7,"nome":"Ana Lima","data_nascimento":"1990-05-17","cpf":"52998224725",)"
                            R"("email":"ana@varena.com.br","cargo":"colaborador","foto_perfil_url":"ana.png",)"
                            R"("departamento_nome":"Atendimento","funcao_nome":"Recepcionista"}})";

// The members text is pasted right after the email, so it must bring its own leading comma, or be
// empty for no extra member. The result is the bare user object, while kProfile wraps it in
// "profile", so the page's load is tested with both shapes.
QByteArray profileWith(const QByteArray &members)
{
    return R"({"id":7,"nome":"Ana Lima","cpf":"52998224725","email":"ana@varena.com.br")" + members + "}";
}

// A test creates its own fixture, so window, backend and temporary directory are not shared
// between tests or rows. start() must succeed before screen or picker is used, as both are null
// until then.
struct ProfileFixture : SignedInWindow {
    // Not owned: the platform takes the object in start(), and this pointer only lets a test queue
    // answers and read the requests made.
    FakeFilePicker *picker = nullptr;
    // Becomes null when the page is destroyed, which is how the back arrow test sees that it
    // closed.
    QPointer<MyProfileScreen> screen;
    QTemporaryDir dir;

    // The page of the signed-in user 7, once loaded from what GET /user/7
    // answers then.
    bool start(const QByteArray &profile = kProfile, int status = 200)
    {
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
        auto fake = std::make_unique<FakeFilePicker>();
        picker = fake.get();
        Platform::setFilePicker(std::move(fake));
        // Signing in uses kProfile whatever profile the test asks for. The page's own reply and
        // status are set only after it, so a 404 meets the page's load and not the sign-in.
        if (!SignedInWindow::start(kProfile))
            return false;
        backend.on("GET", "/user/7", FakeReply::json(status, profile));
        // A blank page lies at the bottom of the stack, so the profile page has something to go
        // back to and the depth after closing is 1.
        app->navigator()->resetTo(new QWidget);
        screen = new MyProfileScreen(7);
        app->navigator()->push(screen);
        // True means only that loading has ended, with success or failure; false means it took
        // longer than the bound. A test of a failed load can therefore also expect true.
        return QTest::qWaitFor([&] { return !screen->isLoading(); }, TestWait::boundMs);
    }

    // Writes an 8 × 8 red image into the fixture's directory and wraps its path. QImage::save
    // picks the format from the suffix, so another name needs one that Qt can write.
    PickedFile picture(const QString &name = QStringLiteral("nova.png"))
    {
        const QString path = dir.filePath(name);
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(path);
        return PickedFile::fromPath(path);
    }

};

} // namespace

class MyProfileScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once before the first test, so the windows below are built with the
    // application's looks already applied.
    void initTestCase() { AppSetup::applyLooksAndBehaviour(*qApp); }

    // The values of kProfile are shown formatted: 1990-05-17 as 17/05/1990, and the digits
    // 52998224725 as 529.982.247-25. CPF, department and function are read-only, the name is not.
    void loadFillsTheForm()
    {
        ProfileFixture f;
        QVERIFY(f.start());
        QCOMPARE(f.screen->nameField()->text(), u"Ana Lima"_qs);
        QCOMPARE(f.screen->birthDateField()->text(), u"17/05/1990"_qs);
        QCOMPARE(f.screen->cpfField()->text(), u"529.982.247-25"_qs);
        QCOMPARE(f.screen->emailField()->text(), u"ana@varena.com.br"_qs);
        QCOMPARE(f.screen->departmentField()->text(), u"Atendimento"_qs);
        QCOMPARE(f.screen->functionField()->text(), u"Recepcionista"_qs);
        QVERIFY(f.screen->cpfField()->lineEdit()->isReadOnly());
        QVERIFY(f.screen->departmentField()->lineEdit()->isReadOnly());
        QVERIFY(f.screen->functionField()->lineEdit()->isReadOnly());
        QVERIFY(!f.screen->nameField()->lineEdit()->isReadOnly());
        QCOMPARE(f.screen->avatar()->source(), ProfileAvatar::Source::Stored);
        QCOMPARE(f.screen->avatar()->address(), ApiConstants::baseUrl() + u"/uploads/profile_pics/ana.png"_qs);
        QVERIFY(f.screen->removePhotoButton()->isVisible());
    }

    // Qt Test runs the function of the same name without "_data" once for each row added here.
    void avatarSources_data()
    {
        QTest::addColumn<QByteArray>("photo");   // the member, or nothing
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("removable");
        QTest::newRow("no photo") << QByteArray() << int(ProfileAvatar::Source::Placeholder) << "" << false;
        // The remove button follows the presence of the member and not the picture: an empty name
        // shows the placeholder and can still be removed, while a missing member hides the button.
        QTest::newRow("empty name") << QByteArray(R"(,"foto_perfil_url":"")") << int(ProfileAvatar::Source::Placeholder)
                                    << "" << true;
        // A bare file name gets the base address and the upload folder in front; a full address,
        // as in the next row, is used as it is. {base} stands for the address known only while the
        // test runs.
        QTest::newRow("file name") << QByteArray(R"(,"foto_perfil_url":"foto.png")") << int(ProfileAvatar::Source::Stored)
                                   << "{base}/uploads/profile_pics/foto.png" << true;
        QTest::newRow("full address") << QByteArray(",\"foto_perfil_url\":\"https://cdn.varena.com.br/a.jpg\"")
                                      << int(ProfileAvatar::Source::Stored) << "https://cdn.varena.com.br/a.jpg" << true;
    }
    void avatarSources()
    {
        QFETCH(QByteArray, photo);
        QFETCH(int, source);
        QFETCH(QString, address);
        QFETCH(bool, removable);
        ProfileFixture f;
        QVERIFY(f.start(profileWith(photo)));
        QCOMPARE(int(f.screen->avatar()->source()), source);
        // Replaces {base} with the current base address; rows without the mark are compared
        // unchanged.
        QCOMPARE(f.screen->avatar()->address(), QString(address).replace(u"{base}"_qs, ApiConstants::baseUrl()));
        QCOMPARE(f.screen->removePhotoButton()->isVisible(), removable);
    }

    // The snack bar shows the page's own text and not the backend's message. The form still
    // appears, empty and with its save button.
    void loadFailureShowsAnEmptyForm()
    {
        ProfileFixture f;
        QVERIFY(f.start(R"({"message":"Usuário não encontrado."})", 404));
        QVERIFY(f.snack());
        QCOMPARE(f.snack()->text(), u"Falha ao carregar dados do perfil. Tente novamente mais tarde."_qs);
        QCOMPARE(f.snack()->kind(), SnackBar::Kind::Error);
        QVERIFY(f.screen->nameField()->text().isEmpty());
        QVERIFY(f.screen->saveButton()->isVisible());
    }

    // The ISO date the backend sent goes back as the same day; two quick
    // presses send one update.
    void saveSendsTheDateAsYearMonthDay()
    {
        ProfileFixture f;
        f.backend.on("PUT", "/user/7", FakeReply::json(200, R"({"message":"Perfil atualizado com sucesso!"})"));
        QVERIFY(f.start());
        // The trailing space is deliberate: the body below must carry it, so the name is sent as
        // typed and not trimmed.
        f.screen->nameField()->setText(QStringLiteral("Ana Lima Souza "));
        QTest::mouseClick(f.screen->saveButton(), Qt::LeftButton);
        QVERIFY(f.screen->isSaving());
        QVERIFY(!f.screen->saveButton()->isEnabled());
        // Called directly because a disabled button would swallow a second click; this way the
        // guard inside save() is what stops the second update.
        f.screen->save();
        QTRY_VERIFY(!f.screen->isSaving());
        QCOMPARE(f.requestsTo("PUT", u"/user/7"_qs), 1);
        QCOMPARE(f.backend.lastRequest().body,
                 QByteArray(R"({"nome":"Ana Lima Souza ","data_nascimento":"1990-05-17","email":"ana@varena.com.br"})"));
        QCOMPARE(f.snack()->text(), u"Perfil atualizado com sucesso!"_qs);
        QCOMPARE(f.snack()->kind(), SnackBar::Kind::Success);
        // What the user typed stays.
        QCOMPARE(f.screen->nameField()->text(), u"Ana Lima Souza "_qs);
    }

    // The errors are matched by position: name, date, email. An empty string means that field must
    // show none, so a row also proves that one bad field doesn't mark the others.
    void invalidFieldsSendNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QStringList>("errors");   // name, date, email
        QTest::newRow("empty name") << "" << "17/05/1990" << "ana@varena.com.br"
                                    << QStringList{"O nome não pode ser vazio.", "", ""};
        // "17/05/199" has 9 characters, one fewer than a complete dd/mm/yyyy.
        QTest::newRow("date of 9 characters") << "Ana" << "17/05/199" << "ana@varena.com.br"
                                              << QStringList{"", "Data inválida.", ""};
        // "varena.c" ends in a single letter, which the email validator refuses.
        QTest::newRow("top-level part of one letter") << "Ana" << "17/05/1990" << "ana@varena.c"
                                                      << QStringList{"", "", "Email inválido."};
        QTest::newRow("empty email") << "Ana" << "17/05/1990" << "" << QStringList{"", "", "Email inválido."};
        QTest::newRow("all three") << "" << "" << "ana" << QStringList{"O nome não pode ser vazio.", "Data inválida.",
                                                                        "Email inválido."};
    }
    void invalidFieldsSendNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, date);
        QFETCH(QString, email);
        QFETCH(QStringList, errors);
        ProfileFixture f;
        QVERIFY(f.start());
        f.screen->nameField()->setText(name);
        f.screen->birthDateField()->setText(date);
        f.screen->emailField()->setText(email);
        QTest::mouseClick(f.screen->saveButton(), Qt::LeftButton);
        QCOMPARE(f.screen->nameField()->errorText(), errors.at(0));
        QCOMPARE(f.screen->birthDateField()->errorText(), errors.at(1));
        QCOMPARE(f.screen->emailField()->errorText(), errors.at(2));
        QVERIFY(!f.screen->isSaving());
        // Runs the event loop for a moment, so a request sent by mistake could reach the backend
        // before the count is read.
        QTest::qWait(20);
        QCOMPARE(f.requestsTo("PUT", u"/user/7"_qs), 0);
    }

    void birthDateFieldTakesDigitsThroughTheMask()
    {
        ProfileFixture f;
        QVERIFY(f.start());
        QLineEdit *edit = f.screen->birthDateField()->lineEdit();
        edit->clear();
        // The letter and the dash are dropped, leaving the digits 01022000, and the mask puts in
        // the slashes: 01/02/2000.
        QTest::keyClicks(edit, QStringLiteral("01a0220-00"));
        QCOMPARE(edit->text(), u"01/02/2000"_qs);
    }

    // The message is compared as a prefix, because the connection error goes on after the colon
    // with text the test doesn't fix. The refusal row gives the backend's message in full.
    void saveFailures_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << true << "Este e-mail já está em uso por outro usuário.";
        QTest::newRow("no connection") << false << "Erro de conexão: ";
    }
    void saveFailures()
    {
        QFETCH(bool, connected);
        QFETCH(QString, message);
        ProfileFixture f;
        f.backend.on("PUT", "/user/7", FakeReply::json(409, R"({"message":"Este e-mail já está em uso por outro usuário."})"));
        QVERIFY(f.start());
        // The address changes only after start(), so the profile has loaded normally and just the
        // save meets the closed port. The 409 registered above is then never reached.
        if (!connected)
            ApiConstants::setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        f.screen->save();
        QTRY_VERIFY(!f.screen->isSaving());
        QVERIFY(f.snack());
        QVERIFY2(f.snack()->text().startsWith(message), qPrintable(f.snack()->text()));
        QCOMPARE(f.snack()->kind(), SnackBar::Kind::Error);
    }

    // The click asks the picker for images, shows the chosen picture from the local file and
    // uploads it. Saving lasts until the upload answers, so the first checks see the state in
    // between.
    void changePhotoShowsThePictureAndUploadsIt()
    {
        ProfileFixture f;
        f.backend.on("POST", "/user/7/photo", FakeReply::json(200, R"({"filename":"user_7.png"})"));
        QVERIFY(f.start());
        f.picker->answers.append(f.picture());
        QTest::mouseClick(f.screen->changePhotoButton(), Qt::LeftButton);
        QCOMPARE(f.picker->requests, QList<FilePicker::Kind>{FilePicker::Kind::Images});
        // Shown at once, before the upload answers.
        QCOMPARE(f.screen->avatar()->source(), ProfileAvatar::Source::Picked);
        // Picking clears the stored name at once. The name from the reply, user_7.png, fills it
        // when the upload ends, yet the avatar goes on showing the picked picture.
        QVERIFY(!f.screen->storedPhotoName());
        QTRY_VERIFY(!f.screen->isSaving());
        QCOMPARE(f.screen->storedPhotoName(), std::optional<QString>(u"user_7.png"_qs));
        QCOMPARE(f.screen->avatar()->source(), ProfileAvatar::Source::Picked);
        QCOMPARE(f.snack()->text(), u"Foto atualizada com sucesso!"_qs);
        // The upload is a multipart form whose part is named "file" and keeps the name of the
        // picked file, not the one the backend answers with.
        QVERIFY(f.backend.lastRequest().body.contains(R"(name="file"; filename="nova.png")"));
    }

    // A refused upload shows a fixed text, not the backend's "x". The picked picture stays on
    // screen and so does the remove button, though nothing was stored.
    void failedUploadKeepsThePicture()
    {
        ProfileFixture f;
        f.backend.on("POST", "/user/7/photo", FakeReply::json(400, R"({"message":"x"})"));
        QVERIFY(f.start());
        f.picker->answers.append(f.picture());
        f.screen->changePhoto();
        QTRY_VERIFY(!f.screen->isSaving());
        QCOMPARE(f.snack()->text(), u"Falha ao fazer upload da foto."_qs);
        QCOMPARE(f.snack()->kind(), SnackBar::Kind::Error);
        QCOMPARE(f.screen->avatar()->source(), ProfileAvatar::Source::Picked);
        QVERIFY(f.screen->removePhotoButton()->isVisible());
    }

    // A photo cannot be picked while another change runs, so none is shown
    // that would never be sent.
    void noPickingWhileSaving()
    {
        ProfileFixture f;
        f.backend.on("PUT", "/user/7", FakeReply::json(200, R"({"message":"ok"})"));
        QVERIFY(f.start());
        // An answer is ready, so if the picker were opened it would deliver a picture and the
        // checks below would notice.
        f.picker->answers.append(f.picture());
        f.screen->save();
        QVERIFY(f.screen->isSaving());
        QVERIFY(!f.screen->changePhotoButton()->isEnabled());
        QVERIFY(!f.screen->removePhotoButton()->isEnabled());
        // Calling the method passes by the disabled button and shows that the check comes before
        // the picker is opened, not after a file is chosen.
        f.screen->changePhoto();
        QVERIFY(f.picker->requests.isEmpty());
        QCOMPARE(f.screen->avatar()->source(), ProfileAvatar::Source::Stored);
        QTRY_VERIFY(!f.screen->isSaving());
        QVERIFY(f.screen->changePhotoButton()->isEnabled());
        QCOMPARE(f.requestsTo("POST", u"/user/7/photo"_qs), 0);
    }

    // Success shows a fixed text and ignores the reply's "ok". A refusal shows the reply's
    // message, or the fallback text when the reply has none.
    void removePhoto_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("removed") << 200 << QByteArray(R"({"message":"ok"})") << "Foto removida!";
        QTest::newRow("refused with message") << 403 << QByteArray(R"({"message":"Acesso negado."})") << "Acesso negado.";
        QTest::newRow("refused without message") << 500 << QByteArray("{}") << "Falha ao remover a foto de perfil.";
    }
    void removePhoto()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        ProfileFixture f;
        f.backend.on("DELETE", "/user/7/photo", FakeReply::json(status, reply));
        QVERIFY(f.start());
        QTest::mouseClick(f.screen->removePhotoButton(), Qt::LeftButton);
        QTRY_VERIFY(!f.screen->isSaving());
        QCOMPARE(f.snack()->text(), message);
        // Only a successful reply clears the photo. After a refusal the avatar, the stored name
        // and the remove button must be as they were before the click.
        if (status == 200) {
            QCOMPARE(f.snack()->kind(), SnackBar::Kind::Success);
            QCOMPARE(f.screen->avatar()->source(), ProfileAvatar::Source::Placeholder);
            QVERIFY(!f.screen->storedPhotoName());
            QVERIFY(!f.screen->removePhotoButton()->isVisible());
        } else {
            QCOMPARE(f.snack()->kind(), SnackBar::Kind::Error);
            QCOMPARE(f.screen->avatar()->source(), ProfileAvatar::Source::Stored);
            QCOMPARE(f.screen->storedPhotoName(), std::optional<QString>(u"ana.png"_qs));
            QVERIFY(f.screen->removePhotoButton()->isVisible());
        }
    }

    // Three rules meet here: current and new password are required, the new one has at least 6
    // characters, and the confirmation equals it.
    void passwordSheetValidates_data()
    {
        QTest::addColumn<QStringList>("typed");    // current, new, confirmation
        QTest::addColumn<QStringList>("errors");
        // The confirmation shows no error, as an empty one equals the empty new password.
        QTest::newRow("all empty") << QStringList{"", "", ""}
                                   << QStringList{"Campo obrigatório.", "Campo obrigatório.", ""};
        // "12345" is one character short of the minimum, and its confirmation matches, so only the
        // new password is marked.
        QTest::newRow("short") << QStringList{"velha", "12345", "12345"}
                               << QStringList{"", "A senha deve ter no mínimo 6 caracteres.", ""};
        QTest::newRow("different") << QStringList{"velha", "123456", "123457"}
                                   << QStringList{"", "", "As senhas não coincidem."};
    }
    void passwordSheetValidates()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, errors);
        ProfileFixture f;
        QVERIFY(f.start());
        QTest::mouseClick(f.screen->changePasswordButton(), Qt::LeftButton);
        // The sheet may appear after the click has returned, so its pointer is tested first and
        // then its visibility.
        QTRY_VERIFY(f.screen->passwordSheet() && f.screen->passwordSheet()->isVisible());
        PasswordSheet *sheet = f.screen->passwordSheet();
        sheet->currentField()->setText(typed.at(0));
        sheet->newField()->setText(typed.at(1));
        sheet->confirmationField()->setText(typed.at(2));
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        QCOMPARE(sheet->currentField()->errorText(), errors.at(0));
        QCOMPARE(sheet->newField()->errorText(), errors.at(1));
        QCOMPARE(sheet->confirmationField()->errorText(), errors.at(2));
        QVERIFY(!sheet->isBusy());
        QVERIFY(sheet->isVisible());
        QCOMPARE(f.requestsTo("PUT", u"/user/7/password"_qs), 0);
    }

    // With every validator text shown, the sheet stays inside the window and
    // "Salvar Nova Senha" in sight, down to a window of 800 × 600.
    void passwordSheetKeepsItsButtonInTheWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("800 x 600") << QSize(800, 600);
        QTest::newRow("1280 x 800") << QSize(1280, 800);
    }
    void passwordSheetKeepsItsButtonInTheWindow()
    {
        QFETCH(QSize, window);
        ProfileFixture f;
        QVERIFY(f.start());
        f.app->resize(window);
        QTest::mouseClick(f.screen->changePasswordButton(), Qt::LeftButton);
        QTRY_VERIFY(f.screen->passwordSheet() && f.screen->passwordSheet()->isVisible());
        PasswordSheet *sheet = f.screen->passwordSheet();
        // These values bring up all three errors at once: the current password is empty, "12345"
        // is too short, and "1234" differs from it. That is the tallest form the sheet has to fit.
        sheet->newField()->setText(u"12345"_qs);
        sheet->confirmationField()->setText(u"1234"_qs);
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        QVERIFY(!sheet->currentField()->errorText().isEmpty());
        QVERIFY(!sheet->newField()->errorText().isEmpty());
        QVERIFY(!sheet->confirmationField()->errorText().isEmpty());

        const QRect windowArea = f.app->geometry();
        // The sheet rises into place, so its bottom edge is waited for. Both rectangles are in
        // screen coordinates and can be compared directly.
        QTRY_COMPARE(sheet->geometry().bottom(), windowArea.bottom());
        QVERIFY(windowArea.contains(sheet->geometry()));
        QPushButton *save = sheet->saveButton();
        // The button's own coordinates are relative to itself, so its corner is mapped to the
        // screen before it is compared with the window.
        const QRect button(save->mapToGlobal(QPoint(0, 0)), save->size());
        QVERIFY(windowArea.contains(button));
        QVERIFY(save->isVisible() && !save->visibleRegion().isEmpty());
        // A visible region as large as the button means no parent or scroll area cuts off an edge;
        // lying inside the window alone would not show that.
        QCOMPARE(save->visibleRegion().boundingRect(), save->rect());
        // These windows have room for the whole form: nothing to scroll.
        QCOMPARE(sheet->findChild<QScrollArea *>()->verticalScrollBar()->maximum(), 0);
    }

    // The sheet placed again in the last moments of its rise (its errors
    // appeared, the window moved) still ends on the bottom edge: those last
    // steps all read the resting height, so none of them moves it back.
    void passwordSheetPlacedAgainWhileRisingEndsOnTheBottomEdge()
    {
        ProfileFixture f;
        QVERIFY(f.start());
        QTest::mouseClick(f.screen->changePasswordButton(), Qt::LeftButton);
        QTRY_VERIFY(f.screen->passwordSheet() && f.screen->passwordSheet()->isVisible());
        PasswordSheet *sheet = f.screen->passwordSheet();
        // Only direct children are searched, so an animation belonging to a field or button inside
        // the sheet can't be taken for the rise.
        auto *rise = sheet->findChild<QVariantAnimation *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(rise);
        // The rise again, at its last moment.
        rise->stop();
        rise->start();
        // One millisecond before the end the animation is still running, but its position already
        // rounds to the resting one, so the bottom edges match.
        rise->setCurrentTime(rise->duration() - 1);
        QCOMPARE(sheet->geometry().bottom(), f.app->geometry().bottom());
        // Old and new position are the same: the window doesn't move, but the event makes the
        // sheet place itself again. sendEvent returns after delivery, so the next line sees the
        // result without waiting.
        QMoveEvent moved(f.app->pos(), f.app->pos());
        QCoreApplication::sendEvent(f.app.get(), &moved);
        QCOMPARE(sheet->geometry().bottom(), f.app->geometry().bottom());
        // The final step of the animation must not move the sheet either, so the edge is checked
        // once more after it stops.
        QTRY_COMPARE(rise->state(), QAbstractAnimation::Stopped);
        QCOMPARE(sheet->geometry().bottom(), f.app->geometry().bottom());
    }

    // Moving the window after the sheet has risen keeps it on the window's
    // bottom edge (the dialog placing itself again once centred it).
    void passwordSheetStaysOnTheBottomEdgeWhenTheWindowMoves()
    {
        ProfileFixture f;
        QVERIFY(f.start());
        QTest::mouseClick(f.screen->changePasswordButton(), Qt::LeftButton);
        QTRY_VERIFY(f.screen->passwordSheet() && f.screen->passwordSheet()->isVisible());
        PasswordSheet *sheet = f.screen->passwordSheet();
        // The rise has to reach the bottom before the window moves, so that the test is about a
        // resting sheet.
        QTRY_COMPARE(sheet->geometry().bottom(), f.app->geometry().bottom());
        const int top = f.app->geometry().top();
        f.app->move(f.app->pos() + QPoint(0, 3));
        // The window system may apply the move later; the sheet is compared only once the window
        // really is 3 pixels lower.
        QTRY_COMPARE(f.app->geometry().top(), top + 3);
        QTRY_COMPARE(sheet->geometry().bottom(), f.app->geometry().bottom());
    }

    // The reply decides the text and kind of the snack bar, not whether the sheet closes. As with
    // the photo, "ok" gives way to a fixed success text, and a refusal without a message gets a
    // fallback.
    void passwordChange_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("changed") << 200 << QByteArray(R"({"message":"ok"})") << "Senha alterada com sucesso!";
        QTest::newRow("refused") << 400 << QByteArray(R"({"message":"Senha atual incorreta."})") << "Senha atual incorreta.";
        QTest::newRow("refused without message") << 400 << QByteArray("{}") << "Falha ao alterar a senha.";
    }
    void passwordChange()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        ProfileFixture f;
        f.backend.on("PUT", "/user/7/password", FakeReply::json(status, reply));
        QVERIFY(f.start());
        f.screen->openPasswordSheet();
        // The sheet is destroyed after closing, so a guarded pointer is needed to look at it
        // afterwards.
        QPointer<PasswordSheet> sheet = f.screen->passwordSheet();
        QTRY_VERIFY(sheet->isVisible());
        sheet->currentField()->setText(QStringLiteral("velha1"));
        sheet->newField()->setText(QStringLiteral("nova123"));
        sheet->confirmationField()->setText(QStringLiteral("nova123"));
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        QVERIFY(sheet->isBusy());
        // The null test comes first, because the sheet may already be gone when the condition is
        // read.
        QTRY_VERIFY(!sheet || !sheet->isVisible());   // closed in both cases
        QCOMPARE(f.backend.lastRequest().body,
                 QByteArray(R"({"atual_password":"velha1","novo_password":"nova123","confirmar_novo_password":"nova123"})"));
        QCOMPARE(f.snack()->text(), message);
        QCOMPARE(f.snack()->kind(), status == 200 ? SnackBar::Kind::Success : SnackBar::Kind::Error);

        // The next opening starts empty and not busy.
        QTRY_VERIFY(!sheet);
        f.screen->openPasswordSheet();
        QVERIFY(f.screen->passwordSheet()->currentField()->text().isEmpty());
        QVERIFY(!f.screen->passwordSheet()->isBusy());
    }

    void backArrowClosesThePage()
    {
        ProfileFixture f;
        QVERIFY(f.start());
        QTest::mouseClick(f.screen->backButton(), Qt::LeftButton);
        // The page is destroyed and not just hidden: the guarded pointer turns null, and only the
        // blank page from start() is left in the stack.
        QTRY_VERIFY(!f.screen);
        QCOMPARE(f.app->navigator()->depth(), 1);
    }
};

QTEST_MAIN(MyProfileScreenTest)
#include "test_my_profile_screen.moc"
