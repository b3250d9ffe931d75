// The notice editor as a person sees it, against the development backend:
// a new notice, a long Markdown notice being edited (preview, a picked
// picture, a PDF, the tag suggestions open) and a new notice from the HR
// page's add action. Each state is saved as a PNG of the whole screen in the
// folder given as the first argument (default /tmp/notice_editor_look). Run
// under a display:
//
//     xvfb-run -s "-screen 0 1400x1000x24" build/test/bench/notice_editor_look/look_notice_editor /tmp/look

#include "look_support.h"
#include "support/fake_file_picker.h"

#include "app/app_setup.h"
#include "app/my_app.h"
#include "providers/user_profile_provider.h"
#include "widgets/shell/dashboard_screen.h"
#include "services/notices/noticias_service.h"
#include "widgets/notices/add_notice_dialog.h"
#include "widgets/common/file_picker.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/common/speed_dial.h"
#include "widgets/common/text_field.h"
#include "widgets/shell/dashboard_nav_bar.h"
#include "widgets/notices/notice_content_editor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>

using Look::expect;

namespace {

// Searches the window's whole tree of children and returns the first AddNoticeDialog that is
// visible, passing over a hidden one that still exists. Null means that none is showing at this
// moment, so a caller can poll this inside qWaitFor until the dialog appears.
AddNoticeDialog *shownEditor(MyApp &window)
{
    for (AddNoticeDialog *d : window.findChildren<AddNoticeDialog *>())
        if (d->isVisible())
            return d;
    return nullptr;
}

// Opens the speed dial with a mouse click, then clicks the action whose text equals `label`
// exactly, accents included. True says that the action was found and clicked, not that its dialog
// opened; main waits for the dialog separately. False means that no action had that text.
bool chooseAddAction(DashboardScreen *screen, const QString &label)
{
    SpeedDial *dial = screen->addButton();
    QTest::mouseClick(dial->mainButton(), Qt::LeftButton);
    for (QAbstractButton *chip : dial->actionLabels()) {
        if (chip->text() == label) {
            QTest::mouseClick(chip, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

// Mixes block marks (three heading levels, both kinds of list, a quote) with inline ones (bold,
// italic, double underscores, strike-through and a colour), so that one notice puts them all
// through the preview.
QString longNotice()
{
    return QStringLiteral(
        "# Campanha de vacinação 2026\n\n"
        "A **Clínica Varena** inicia na próxima *segunda-feira* a campanha de vacinação dos colaboradores.\n\n"
        "## Onde e quando\n\n"
        "- **Unidade Centro**: sala 12, das 8h às 12h\n"
        "- Unidade Barra: recepção, das 13h às 17h\n\n"
        "### Documentos\n\n"
        "1. Carteira de vacinação\n"
        "2. Crachá funcional\n\n"
        "> Dúvidas com o setor de RH.\n\n"
        "Traga o __comprovante__ da dose anterior; a ~~ficha em papel~~ não é mais necessária. "
        "{color:#DC3545}(Prazo final: 30 de abril.)");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    AppSetup::initialize(app);
    Look::Session look(argc, argv, QStringLiteral("/tmp/notice_editor_look"));
    if (!look.start())
        return 1;
    const Look::Session::Login login =
        look.signIn(QStringLiteral("admin@varena.com.br"), QStringLiteral("varena123"));

    // A picture and a PDF "on the computer".
    const QString photo = look.folder() + QStringLiteral("/mural-da-unidade.png");
    // A new QImage has uninitialised pixels, so the fill has to come before the save.
    QImage picture(640, 420, QImage::Format_RGB32);
    picture.fill(QColor(0x17, 0xA2, 0xB8));
    picture.save(photo);
    const QString pdf = look.folder() + QStringLiteral("/Calendario de vacinacao dos colaboradores 2026.pdf");
    // Opening for writing is enough to create the file, with nothing in it; the temporary QFile
    // closes it again at the end of the statement. The path then exists when it is picked further
    // down.
    QFile(pdf).open(QIODevice::WriteOnly);
    auto picker = std::make_unique<FakeFilePicker>();
    // The raw pointer is taken before ownership moves to Platform, because the answers are set
    // much later through it. It stays good only as long as the installed picker is not replaced.
    FakeFilePicker *files = picker.get();
    Platform::setFilePicker(std::move(picker));

    MyApp window;
    window.resize(1400, 1000);
    window.show();
    expect(QTest::qWaitForWindowExposed(&window), "window shown");
    // Waits for the check to end, whatever its result; the profile is fetched after that and
    // before the dashboard is built for the same user id.
    expect(QTest::qWaitFor([&] { return window.provider<UserProfileProvider>()->status() != AuthStatus::checking; }),
           "sign-in checked");
    expect(awaitTask(window.provider<UserProfileProvider>()->fetchUserProfile(login.userId)), "profile");
    auto *screen = qobject_cast<DashboardScreen *>(window.navigator()->buildNamed(Routes::dashboard, login.userId));
    window.navigator()->replace(screen);
    QTest::qWait(1500);

    // 1. A new notice from the news board.
    QTest::mouseClick(screen->navBar()->button(DashboardScreen::atualizacoes), Qt::LeftButton);
    expect(chooseAddAction(screen, QStringLiteral("Adicionar Notícia")), "add action");
    AddNoticeDialog *editor = nullptr;
    // The condition also stores what it finds, so once the wait succeeds `editor` points at the
    // visible dialog.
    expect(QTest::qWaitFor([&] { return (editor = shownEditor(window)) != nullptr; }), "editor open");
    editor->titleField()->setText(QStringLiteral("Escala de feriado"));
    editor->contentField()->setFocus();
    QTest::keyClicks(editor->contentField(), QStringLiteral("Confira a escala do feriado. "));
    // Typing leaves nothing selected, so the marks go in around an empty selection; the text
    // inserted next lands wherever this call leaves the caret.
    editor->contentField()->wrapSelectionWith(QStringLiteral("**"));
    editor->contentField()->insertPlainText(QStringLiteral("Plantão confirmado"));
    look.shootScreen(QStringLiteral("1_new_notice"));
    editor->reject();
    QTest::qWait(500);

    // 2. A long Markdown notice being edited, with a picked picture, a PDF
    // and the tag suggestions open.
    const QList<Notice> notices = awaitTask(NoticeService::fetchNotices(1, 1)).notices;
    // With no notice from the backend, a made-up one with id 1 stands in. Either way `notice` is a
    // local copy: its content and addresses are replaced here and the dialog is rejected in the
    // end, so the steps below never ask for it to be saved.
    Notice notice = notices.isEmpty() ? Notice(1, QStringLiteral("Campanha")) : notices.first();
    notice.content = longNotice();
    notice.image_url = QStringLiteral("/uploads/noticias/campanha-vacinacao.png");
    notice.pdf_url = QStringLiteral("/uploads/noticias/calendario-vacinacao.pdf");
    editor = new AddNoticeDialog(window.provider<UserProfileProvider>(), notice, std::nullopt, &window);
    // open() shows the dialog and returns at once, where exec() would block, so the steps below
    // can go on driving it.
    editor->open();
    expect(QTest::qWaitFor([&] { return editor->tagField()->isVisible(); }), "tags loaded");
    QTest::qWait(1500);
    look.shootScreen(QStringLiteral("2_edit_long_notice_address_picture"));
    // The answers are set before the buttons are clicked and in the order of the clicks: the
    // picture, then the PDF.
    files->answers = {PickedFile::fromPath(photo), PickedFile::fromPath(pdf)};
    editor->imageUploadButton()->click();
    editor->pdfUploadButton()->click();
    // The form scrolls and the picture takes in just what is on the screen, so the part of
    // interest is brought into view first; the same is done for the tag field below.
    editor->findChild<QScrollArea *>()->ensureWidgetVisible(editor->pdfPreview());
    look.shootScreen(QStringLiteral("3_edit_picked_picture_and_pdf"));
    editor->findChild<QScrollArea *>()->ensureWidgetVisible(editor->tagField());
    QLineEdit *tag = editor->tagField()->lineEdit();
    tag->setFocus();
    // The old tag is selected and removed with a key, so that the "a" stands alone and is not
    // added to it. Key events are used because QLineEdit reports textEdited for a user's edits but
    // not for setText.
    tag->selectAll();
    QTest::keyClick(tag, Qt::Key_Backspace);
    QTest::keyClicks(tag, QStringLiteral("a"));
    look.shootScreen(QStringLiteral("4_edit_tag_suggestions"));
    editor->reject();
    // Gives the rejected editor time to go away. shownEditor takes the first visible dialog, so
    // one still on the screen could be mistaken for the HR page's editor.
    QTest::qWait(500);

    // 3. The HR page's add action.
    QTest::mouseClick(screen->navBar()->button(DashboardScreen::rh), Qt::LeftButton);
    QTest::qWait(800);
    expect(chooseAddAction(screen, QStringLiteral("Adicionar Comunicado")), "HR add action");
    expect(QTest::qWaitFor([&] { return (editor = shownEditor(window)) != nullptr; }), "HR editor open");
    expect(QTest::qWaitFor([&] { return editor->tagField()->isVisible(); }), "HR tags loaded");
    look.shootScreen(QStringLiteral("5_hr_new_notice"));
    editor->reject();
    return 0;
}
