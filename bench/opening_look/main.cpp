// Where the keyboard lands as forms, sheets and pages open, on a real
// screen: the signed-in window at 1600×1000 and at 800×600, each opened as
// the application opens it, a letter typed through the X server (xdotool)
// at once, and the screen saved as <folder>/<width>_<name>.png. Printed
// beside each picture: the control that had the keyboard, and what the
// letter did to it. Then Enter in "Nova Tarefa" and Delete on a time of the
// swap request. Run under a display, with or without a window manager:
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" build/test/bench/opening_look/look_opening /tmp/opening
//     xvfb-run -a -s "-screen 0 1600x1000x24" sh -c 'openbox & sleep 1; build/test/bench/opening_look/look_opening /tmp/wm'

#include "look_support.h"
#include "support/network_watch.h"

#include "app/app_setup.h"
#include "app/my_app.h"
#include "controllers/swaps/shift_swap_form_controller.h"
#include "models/medico_model.h"
#include "models/procedures/procedimentos.h"
#include "models/unidade_model.h"
#include "providers/user_profile_provider.h"
#include "services/api_service.h"
#include "utils/api_constants.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/common/text_field.h"
#include "widgets/doctors/add_medico_dialog.h"
#include "widgets/procedures/add_edit_item_dialog.h"
#include "widgets/schedule/add_shift_change_dialog.h"
#include "widgets/schedule/batch_add_shift_dialog.h"
#include "widgets/shell/cadastro_screen.h"
#include "widgets/shell/my_profile_screen.h"
#include "widgets/swaps/shift_swap_dialog.h"
#include "widgets/tasks/kanban_dialogs.h"
#include "widgets/vacations/add_vacation_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <functional>

using Look::expect;

namespace {

// Sends input through the X server, so it reaches whichever window has the keyboard there. QTest's
// key functions hand the event to a widget named in the call and would not show where a person's
// typing goes.
void xdotool(const QStringList &arguments) { ChildProcess::run(QStringLiteral("xdotool"), arguments); }

// Puts together one line on a control: its class, then its object name and accessible name where
// set, and for text controls what they hold. A QLineEdit named "title" with "Ligar" all selected
// gives: QLineEdit#title text "Ligar" caret 5 selected "Ligar". Once a typed "a" has replaced
// that, it reads: text "a" caret 1 selected "". Null, when no control has the focus, gives
// "nothing".
QString describe(const QWidget *w)
{
    if (!w)
        return QStringLiteral("nothing");
    QString text = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        text += QLatin1Char('#') + w->objectName();
    if (!w->accessibleName().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(w->accessibleName());
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        text += QStringLiteral(" text \"%1\" caret %2 selected \"%3\"")
                    .arg(edit->text())
                    .arg(edit->cursorPosition())
                    .arg(edit->selectedText());
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        text += QStringLiteral(" text \"%1\"").arg(plain->toPlainText());
    return text;
}

// Whether `window` has the keyboard: the active window, the X server's
// focus on it.
bool waitActive(QWidget *window)
{
    // Activation comes back from the window system some time after it is asked for, so it is
    // polled for up to 8 seconds; false means that it never came.
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 8000);
}

// Saves numbered pictures for one window size. It holds references and a plain window pointer, so
// it must not outlive the session, the watch and the window, which main keeps until its end.
// `size` is the width as text and starts each file name.
struct Shooter {
    const Look::Session &look;
    QWidget *window;
    NetworkWatch &network;
    QString size;

    void operator()(const QString &name) const
    {
        QTest::qWait(500);
        const QRect frame = window->screen()->geometry();
        // Window id 0 stands for the whole screen, so dialogs, which are windows of their own, and
        // a window manager's frames are in the picture too. Grabbing `window` itself would leave
        // them out.
        const QPixmap shot = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        // At 800×600 the name "03_agendar_ferias" becomes 800_03_agendar_ferias.png, so the two
        // sizes do not overwrite each other.
        const QString path = look.folder() + QLatin1Char('/') + size + QLatin1Char('_') + name + QStringLiteral(".png");
        shot.save(path);
        std::printf("%s\n", qPrintable(path));
        // Without the flush, output sent to a file or a pipe would be held back and not keep pace
        // with the pictures.
        std::fflush(stdout);
    }
};

// What opens, and where the letter typed at once goes.
void typedAtOnce(const Shooter &shoot, NetworkWatch &network, const QString &name, QWidget *active)
{
    // The order matters: the window must be active or the letter would go elsewhere, and the loads
    // must have ended so that the focus described is the one the page settles on.
    expect(waitActive(active), "opened with the keyboard");
    expect(network.settle(20000, 400), "loads settled");
    QTest::qWait(400);
    // Kept as text, not as a pointer: the letter may change the control or move the focus, and the
    // control may even be gone by the time this is printed.
    const QString before = describe(QApplication::focusWidget());
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("a")});
    QTest::qWait(400);
    std::printf("%s\n  opened on: %s\n  after \"a\": %s\n", qPrintable(name), qPrintable(before),
                qPrintable(describe(QApplication::focusWidget())));
    std::fflush(stdout);
    shoot(name);
}

// Accepts null, which is what a QPointer gives once its dialog has been deleted. The wait lets the
// closing finish before the next window asks for the keyboard.
void closeDialog(QDialog *dialog)
{
    if (dialog) {
        dialog->reject();
        QTest::qWait(400);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    AppSetup::initialize(app);
    Look::Session look(argc, argv, QStringLiteral("/tmp/opening_look"));
    if (!look.start())
        return 1;
    NetworkWatch network;
    const Look::Session::Login login = look.signIn(QStringLiteral("admin@varena.com.br"), QStringLiteral("varena123"));

    MyApp window;
    Look::openDashboard(&window, {1600, 1000});
    window.activateWindow();
    QTest::qWait(500);
    Navigator *navigator = window.navigator();
    // Both lists are loaded once, ahead of the loop, and handed to the dialogs at both sizes.
    const QList<Medico> medicos = awaitTask(ApiService(ApiConstants::baseUrl()).fetchMedicos());
    const QList<Unidade> unidades = awaitTask(ApiService(ApiConstants::baseUrl()).fetchUnidades());

    for (const QSize size : {QSize(1600, 1000), QSize(800, 600)}) {
        window.resize(size);
        window.activateWindow();
        QTest::qWait(600);
        const Shooter shoot{look, &window, network, QString::number(size.width())};

        const auto dialog = [&](const QString &name, QDialog *opened) {
            // The guard is set before the dialog opens. The event loop runs several times inside
            // typedAtOnce, and a dialog closed and deleted meanwhile turns the guard null, where
            // `opened` would be left dangling.
            QPointer<QDialog> guard(opened);
            DialogRunner::open(opened, &window, {});
            typedAtOnce(shoot, network, name, opened);
            closeDialog(guard);
        };
        dialog(QStringLiteral("01_adicionar_troca"), new AddShiftChangeDialog(nullptr, medicos, std::nullopt, &window));
        dialog(QStringLiteral("02_plantoes_em_lote"),
               new BatchAddShiftDialog(medicos, unidades, [](const Json &) {}, &window));
        dialog(QStringLiteral("03_agendar_ferias"), new AddVacationDialog(&window));
        {
            // An item made up here, so the dialog opens with its fields filled in without asking
            // the backend. Its save callback returns nullopt straight away and sends nothing.
            DetailItem item;
            item.id = 1;
            item.type = QStringLiteral("text");
            item.title = QStringLiteral("Preparo");
            item.content = QStringLiteral("Jejum de 8 horas.");
            dialog(QStringLiteral("04_editar_informacao"),
                   new AddEditItemDialog(
                       item, QStringLiteral("1"), QStringLiteral("procedimentos-gerais"),
                       [](QString, QString, QString, int) -> QCoro::Task<std::optional<DetailItem>> { co_return std::nullopt; },
                       &window));
        }
        // Needs a doctor to edit; if the backend has none, picture 05 is left out and the
        // numbering skips it.
        if (!medicos.isEmpty())
            dialog(QStringLiteral("05_editar_medico"), new AddMedicoDialog(medicos.first(), unidades, &window));
        dialog(QStringLiteral("06_editar_tarefa"), new KanbanTaskDialog(QStringLiteral("Editar Tarefa"),
                                                                       QStringLiteral("Ligar"), QString(), &window));

        // Pages, and the sheet of one of them.
        navigator->pushNamed(Routes::registration);
        // A page is shown inside the main window, so the window that must be active is the main
        // one and not a dialog.
        typedAtOnce(shoot, network, QStringLiteral("07_criar_conta"), &window);
        navigator->pop();
        QTest::qWait(400);
        navigator->pushNamed(Routes::myProfile, login.userId);
        // If the profile page does not appear, pictures 08 and 09 are skipped, but the pop below
        // still runs and takes back the push above.
        if (auto *profile = Look::waitFor<MyProfileScreen>(&window, "profile shown")) {
            expect(network.settle(20000, 400), "profile loaded");
            typedAtOnce(shoot, network, QStringLiteral("08_meu_perfil"), &window);
            profile->changePasswordButton()->click();
            QTest::qWait(300);
            if (PasswordSheet *sheet = profile->passwordSheet()) {
                // As in `dialog` above, the sheet may be deleted while events run, so it is closed
                // through a guard. It is not opened with DialogRunner here because the button's
                // click has already opened it.
                QPointer<QDialog> guard(sheet);
                typedAtOnce(shoot, network, QStringLiteral("09_alterar_senha"), sheet);
                closeDialog(guard);
            }
        }
        navigator->pop();
        QTest::qWait(400);

        // Enter in the title of a new task sends nothing.
        {
            auto *task = new KanbanTaskDialog(QStringLiteral("Nova Tarefa"), QString(), QString(), &window);
            QPointer<QDialog> guard(task);
            // Counts the form's submitted signals. The slot refers to this local variable, so the
            // dialog has to be closed before the block ends.
            int sent = 0;
            QObject::connect(task, &KanbanTaskDialog::submitted, task, [&sent] { ++sent; });
            DialogRunner::open(task, &window, {});
            expect(waitActive(task), "task form active");
            xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("Ligar")});
            xdotool({QStringLiteral("key"), QStringLiteral("Return")});
            QTest::qWait(400);
            // The guard is tested before both uses, since Enter might have closed and deleted the
            // form. When Enter sends nothing and leaves the form as it is, this prints: sent 0,
            // open 1, title "Ligar".
            std::printf("10_nova_tarefa_enter\n  sent %d, open %d, title \"%s\"\n", sent, guard && guard->isVisible(),
                        qPrintable(guard ? task->titleField()->text() : QString()));
            std::fflush(stdout);
            shoot(QStringLiteral("10_nova_tarefa_enter"));
            closeDialog(guard);
        }

        // A time of the swap request emptied by Delete.
        {
            // The controller's parent is the window and not the dialog, so it does not go away
            // with the dialog, and its time can be read whatever Delete did to the form.
            auto *form = new ShiftSwapFormController(window.provider<UserProfileProvider>(), &window);
            auto *swap = new ShiftSwapDialog(form, ShiftSwapDialog::defaultDatePicker(),
                                             ShiftSwapDialog::defaultTimePicker(), &window);
            QPointer<QDialog> guard(swap);
            DialogRunner::open(swap, &window, {});
            expect(waitActive(swap), "swap form active");
            // Delete needs a time to remove, so one is set first, straight on the controller. The
            // box then gets the focus as if reached with Tab.
            form->setTime(ShiftSwapDialog::Slot::OldBreakStart, QTime(12, 0));
            swap->timeBox(ShiftSwapDialog::Slot::OldBreakStart)->setFocus(Qt::TabFocusReason);
            QTest::qWait(300);
            shoot(QStringLiteral("11_troca_intervalo_antes"));
            xdotool({QStringLiteral("key"), QStringLiteral("Delete")});
            QTest::qWait(400);
            // Asks the controller and not the box, so "emptied" means that the form's own value is
            // gone and not just the text on the screen.
            std::printf("11_troca_intervalo\n  break start after Delete: %s\n",
                        form->time(ShiftSwapDialog::Slot::OldBreakStart) ? "kept" : "emptied");
            std::fflush(stdout);
            shoot(QStringLiteral("12_troca_intervalo_apagado"));
            closeDialog(guard);
        }
    }

    look.stop();
    return 0;
}
