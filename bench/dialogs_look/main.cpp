// Dialogs over the signed-in window as an administrator sees them, at
// 1600×1000 and at 800×600: the doctor details with a snack bar (framed and
// in full screen), the batch entry's validation message, the alert, event
// and doctor forms, the anticipation form after its validation texts came
// and went, the drop-down lists opened, and Qt's own file dialog. Each is
// saved as a PNG in the folder given as the first argument (default
// /tmp/dialogs_look). Run under a display:
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" build/test/bench/dialogs_look/look_dialogs /tmp/look

#include "look_support.h"
#include "support/network_watch.h"

#include "app/app_setup.h"
#include "app/my_app.h"
#include "models/medico_model.h"
#include "providers/calendar_provider.h"
#include "providers/user_profile_provider.h"
#include "widgets/shell/dashboard_screen.h"
#include "services/api_service.h"
#include "utils/api_constants.h"
#include "widgets/common/choice_field.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/expandable_details_dialog.h"
#include "widgets/common/file_dialog.h"
#include "widgets/common/navigator.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/text_field.h"
#include "widgets/home/add_aviso_dialog.h"
#include "widgets/home/add_edit_event_dialog.h"
#include "widgets/doctors/add_medico_dialog.h"
#include "widgets/schedule/batch_add_shift_dialog.h"
#include "widgets/reception/patient_anticipation_list.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

using Look::expect;

namespace {

// One is built per window size and passed to the code that takes pictures. It holds references to
// the session and the network watch, so it must not outlive main's locals. The size string
// prefixes each file name, which keeps the 800 pass from overwriting the 1600 pass.
struct Shooter {
    const Look::Session &look;
    QWidget *window;
    NetworkWatch &network;
    QString size;

    // The whole screen (popups and dialogs included), cut to the window's
    // frame, or whole with `screen` (a list may reach below the window).
    void operator()(const QString &name, bool screen = false) const
    {
        // Loads must settle before the fixed wait, so that the wait is spent on laying out and
        // painting what arrived. Every picture therefore takes at least 900 ms, and anything that
        // hides itself sooner would not be in it.
        expect(network.settle(20000, 400), "loads settled");
        QTest::qWait(900);
        const QRect frame = screen ? window->screen()->geometry()
                                   : QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
        // Window id 0 grabs from the screen rather than from one widget, so dialogs and popups,
        // which are top-level windows of their own, appear as they lie over the main window.
        const QPixmap shot = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        // With the default folder and the first size this gives
        // /tmp/dialogs_look/1600_01_details_snack.png.
        const QString path = look.folder() + QLatin1Char('/') + size + QLatin1Char('_') + name + QStringLiteral(".png");
        shot.save(path);
        std::printf("%s\n", qPrintable(path));
    }
};

// Callers pass a QPointer, which turns into null if the dialog has already been deleted, so a
// dialog that is gone is skipped. The wait runs the event loop, letting the closing finish before
// the next dialog opens.
void closeAll(QDialog *dialog)
{
    if (dialog) {
        dialog->reject();
        QTest::qWait(400);
    }
}

void openPopup(QComboBox *combo, const Shooter &shoot, const QString &name)
{
    // Where a person would open it: scrolled into view.
    for (QWidget *w = combo->parentWidget(); w; w = w->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(w)) {
            // The walk upwards stops at the nearest enclosing scroll area; a combo box outside any
            // scroll area is opened where it stands.
            area->ensureWidgetVisible(combo);
            break;
        }
    // The scrolling has to take effect first, because the popup is placed from the combo box's
    // position at the time it opens.
    QTest::qWait(200);
    combo->showPopup();
    shoot(name, true);
    combo->hidePopup();
    QTest::qWait(200);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Registers the resources explicitly, which Qt needs when they are linked in from a static
    // library, and does so before any window can ask for them.
    Q_INIT_RESOURCE(varena_assets);
    AppSetup::initialize(app);
    Look::Session look(argc, argv, QStringLiteral("/tmp/dialogs_look"));
    if (!look.start())
        return 1;
    NetworkWatch network;
    look.signIn(QStringLiteral("admin@varena.com.br"), QStringLiteral("varena123"));

    MyApp window;
    Look::openDashboard(&window, {1600, 1000});
    QTest::qWait(500);
    Navigator *navigator = window.navigator();
    // Fetched once, ahead of both passes, so the same first doctor is shown at either size. An
    // empty list skips the details pictures.
    const QList<Medico> medicos = awaitTask(ApiService(ApiConstants::baseUrl()).fetchMedicos());
    // Stays hidden because only its add dialog is wanted. The central widget owns it, and both
    // passes use the same instance.
    auto *anticipation = new PatientAnticipationList(window.centralWidget());
    anticipation->hide();

    // The same window is resized rather than built anew, so whatever state the first pass leaves
    // in it carries into the second.
    for (const QSize size : {QSize(1600, 1000), QSize(800, 600)}) {
        window.resize(size);
        QTest::qWait(600);
        const Shooter shoot{look, &window, network, QStringLiteral("%1").arg(size.width())};

        // The doctor details, as the directory opens them, with a message.
        if (!medicos.isEmpty()) {
            // The cast gives null when the route builds something other than this dialog, and both
            // details pictures are then left out.
            if (auto *details = qobject_cast<ExpandableDetailsDialog *>(
                    navigator->buildNamed(QStringLiteral("/medico-details"), QVariant::fromValue(medicos.first())))) {
                QPointer<ExpandableDetailsDialog> guard(details);
                // The flags are passed along because setParent with a parent alone clears the
                // window flags, which would embed the dialog in the main window as a plain child
                // widget.
                details->setParent(&window, details->windowFlags());
                DialogRunner::open(details, &window, {}, true);
                SnackBar::show(details, QStringLiteral("HORÁRIOS DE ATENDIMENTO copiado!"), SnackBar::Kind::Success);
                shoot(QStringLiteral("01_details_snack"));
                details->setFullScreenMode(true);
                QTest::qWait(500);
                SnackBar::show(details, QStringLiteral("Ordem salva com sucesso!"), SnackBar::Kind::Success);
                shoot(QStringLiteral("02_details_full_screen_snack"));
                closeAll(guard);
            }
        }

        // The batch entry, saved empty.
        {
            // The callback does nothing, so whatever the dialog hands to it is dropped.
            auto *batch = new BatchAddShiftDialog({}, {}, [](const Json &) {}, &window);
            QPointer<QDialog> guard(batch);
            DialogRunner::open(batch, &window, {});
            QTest::qWait(300);
            batch->saveButton()->click();
            shoot(QStringLiteral("03_batch_validation"));
            closeAll(guard);
        }

        // The alert form, its type list opened.
        {
            auto *alert = new AddAvisoDialog(window.provider<UserProfileProvider>(), &window);
            QPointer<QDialog> guard(alert);
            DialogRunner::open(alert, &window, {});
            shoot(QStringLiteral("04_alert_form"));
            // Fields are looked up by object name. If this one is renamed, the list's picture is
            // silently missing while the form's is still taken.
            if (auto *type = alert->findChild<ChoiceField *>(QStringLiteral("typeField")))
                openPopup(type->comboBox(), shoot, QStringLiteral("05_alert_type_list"));
            closeAll(guard);
        }

        // The event form.
        {
            auto *event = new AddEditEventDialog(window.provider<CalendarProvider>(), std::nullopt,
                                                 QDateTime::currentDateTime(), &window);
            QPointer<QDialog> guard(event);
            DialogRunner::open(event, &window, {});
            shoot(QStringLiteral("06_event_form"));
            closeAll(guard);
        }

        // The anticipation form: added empty, then a name typed.
        {
            // The list creates the dialog itself and returns no pointer to it, so it is picked up
            // below as the active modal widget once the event loop has run. If none is active,
            // form is null and the block takes no pictures.
            anticipation->showAddPatientDialog();
            QTest::qWait(300);
            auto *form = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QPointer<QDialog> guard(form);
            if (form) {
                if (auto *add = form->findChild<QPushButton *>(QStringLiteral("add")))
                    add->click();
                shoot(QStringLiteral("07_anticipation_errors"));
                if (auto *doctor = form->findChild<QComboBox *>(QStringLiteral("patientDoctorField")))
                    openPopup(doctor, shoot, QStringLiteral("08_anticipation_doctor_list"));
                if (auto *name = form->findChild<TextField *>(QStringLiteral("patientNameField"))) {
                    name->setText(QStringLiteral("Maria"));
                    // The second click validates again with just the name filled in, so the texts
                    // for the other fields can be compared with the previous picture.
                    if (auto *add = form->findChild<QPushButton *>(QStringLiteral("add")))
                        add->click();
                }
                shoot(QStringLiteral("09_anticipation_fewer_errors"));
            }
            closeAll(guard);
        }

        // The doctor form's lists, nothing chosen yet.
        {
            // Made-up units, with only the name set, give the unit list twelve entries whatever
            // the backend holds.
            QList<Unidade> units;
            for (const char *name : {"Varena Barra", "Varena Sul", "Varena Centro", "Posto de Coleta Aldeota",
                                     "Varena Zona Sul", "Varena Norte", "Varena Leste", "Posto de Coleta Meireles",
                                     "Varena Oeste", "Varena Educacional", "Varena Kids", "Varena Mulher"}) {
                Unidade unit;
                unit.nome = QString::fromUtf8(name);
                units.append(unit);
            }
            auto *form = new AddMedicoDialog(std::nullopt, units, &window);
            QPointer<QDialog> guard(form);
            DialogRunner::open(form, &window, {});
            shoot(QStringLiteral("11_doctor_form"));
            // Each field's object name also ends its file name, as in 800_12_doctor_sexo.png.
            for (const char *field : {"sexo", "unidade", "colorTheme"})
                if (auto *choice = form->findChild<ChoiceField *>(QString::fromLatin1(field)))
                    openPopup(choice->comboBox(), shoot, QStringLiteral("12_doctor_") + QLatin1String(field));
            closeAll(guard);
        }

        // Qt's own file dialog.
        {
            // This dialog lives on the stack, so it needs no guard, and show is used instead of
            // exec so that the code goes on to take the picture.
            QFileDialog files(&window, QStringLiteral("Salvar PDF"));
            // Set before the other properties, since changing those first could already bring in
            // the platform's native dialog.
            files.setOption(QFileDialog::DontUseNativeDialog);
            files.setAcceptMode(QFileDialog::AcceptSave);
            files.setDirectory(QDir::homePath());
            files.selectFile(QStringLiteral("escala_dezembro_2024.pdf"));
            FileDialogs::ready(files);
            files.show();
            shoot(QStringLiteral("10_file_dialog"));
            files.reject();
        }
    }

    look.stop();
    return 0;
}
