// Where the keyboard is around dialogs, for a person who works with it
// alone. Every form on the standard frame opens with the focus in its first
// field, so what is typed at once lands there (a space too: it never
// presses the header's close button). A dialog that closes gives the
// keyboard back to the control that opened it, to the dialog below it, or
// to the window's first control when the opener is gone. A window activated
// while a dialog holds it hands the activation on to that dialog.

#include "app/app_setup.h"
#include "support/keyboard.h"
#include "support/signed_in.h"

#include "controllers/doctors/medico_details_controller.h"
#include "controllers/swaps/shift_swap_form_controller.h"
#include "models/plans/convenio_password.h"
#include "models/vacations/vacation_model.h"
#include "providers/calendar_provider.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/full_screen_image_viewer.h"
#include "widgets/common/navigator.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/common/standard_dialog.h"
#include "widgets/common/text_field.h"
#include "widgets/doctors/add_medico_dialog.h"
#include "widgets/home/add_aviso_dialog.h"
#include "widgets/home/add_edit_event_dialog.h"
#include "widgets/hr/rh_forms.h"
#include "widgets/info_items/add_edit_info_dialog.h"
#include "widgets/information/add_edit_unidade_dialog.h"
#include "widgets/notices/add_notice_dialog.h"
#include "widgets/plans/add_edit_convenio_dialog.h"
#include "widgets/plans/convenio_password_dialogs.h"
#include "widgets/plans/convenio_password_manager_screen.h"
#include "widgets/polls/add_poll_dialog.h"
#include "widgets/prices/price_bulk_update_dialog.h"
#include "widgets/prices/price_row_editor_dialog.h"
#include "widgets/procedures/add_edit_item_dialog.h"
#include "widgets/procedures/add_edit_procedimento_dialog.h"
#include "widgets/ranking/add_score_dialog.h"
#include "widgets/schedule/add_edit_shift_dialog.h"
#include "widgets/schedule/batch_add_shift_dialog.h"
#include "widgets/swaps/shift_swap_dialog.h"
#include "widgets/theme/theme.h"
#include "widgets/vacations/add_vacation_dialog.h"
#include "widgets/vacations/edit_vacation_dates_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

using Make = std::function<StandardDialog *(SignedInWindow &, QWidget *parent)>;

struct Form {
    const char *name;
    Make make;
};

const QList<Form> &forms()
{
    static const QList<Form> list = {
        {"Adicionar Novo Aviso", [](SignedInWindow &w, QWidget *p) { return new AddAvisoDialog(w.profiles(), p); }},
        {"Adicionar Nova Notícia",
         [](SignedInWindow &w, QWidget *p) { return new AddNoticeDialog(w.profiles(), std::nullopt, std::nullopt, p); }},
        {"doctor", [](SignedInWindow &, QWidget *p) { return new AddMedicoDialog(std::nullopt, {}, p); }},
        {"shift swap request",
         [](SignedInWindow &w, QWidget *p) {
             return new ShiftSwapDialog(new ShiftSwapFormController(w.profiles(), p), ShiftSwapDialog::defaultDatePicker(),
                                        ShiftSwapDialog::defaultTimePicker(), p);
         }},
        {"Criar Nova Enquete", [](SignedInWindow &w, QWidget *p) { return new AddPollDialog(w.profiles(), std::nullopt, p); }},
        {"calendar event",
         [](SignedInWindow &w, QWidget *p) {
             return new AddEditEventDialog(w.holder<CalendarProvider>(), std::nullopt, QDateTime::currentDateTime(), p);
         }},
        {"unit",
         [](SignedInWindow &, QWidget *p) { return new InfoSectionUnits::AddEditUnidadeDialog(std::nullopt, p, [] {}, p); }},
        {"plan", [](SignedInWindow &, QWidget *p) { return new AddEditConvenioDialog(std::nullopt, p); }},
        {"procedure",
         [](SignedInWindow &, QWidget *p) {
             return new AddEditProcedimentoDialog(std::nullopt, {QStringLiteral("Exames")}, p);
         }},
        {"score", [](SignedInWindow &, QWidget *p) { return new AddScoreDialog(SignedIn::userId, [] {}, p); }},
        {"vacation", [](SignedInWindow &, QWidget *p) { return new AddVacationDialog(p); }},
        {"vacation dates",
         [](SignedInWindow &, QWidget *p) {
             VacationEntry entry;
             entry.id = 1;
             entry.userName = QStringLiteral("Ana");
             entry.startDate = QDateTime(QDate(2025, 1, 6), QTime(12, 0));
             entry.endDate = QDateTime(QDate(2025, 1, 20), QTime(12, 0));
             entry.status = QStringLiteral("pendente");
             return new EditVacationDatesDialog(entry, p);
         }},
        {"weekend shift",
         [](SignedInWindow &, QWidget *p) {
             return new AddEditShiftDialog(DialogMode::addWeekend, {}, QStringLiteral("Sábado"), {}, [](const Json &) {},
                                           p);
         }},
        {"shifts in batch",
         [](SignedInWindow &, QWidget *p) { return new BatchAddShiftDialog({}, {}, [](const Json &) {}, p); }},
        {"procedure detail",
         [](SignedInWindow &, QWidget *p) {
             return new AddEditItemDialog(
                 std::nullopt, QStringLiteral("1"), QStringLiteral("procedimentos-gerais"),
                 [](QString, QString, QString, int) -> QCoro::Task<std::optional<DetailItem>> { co_return std::nullopt; }, p);
         }},
        {"info item",
         [](SignedInWindow &, QWidget *p) { return new AddEditInfoDialog(MedicoDetailsController::itemOwner(1), std::nullopt, p); }},
        {"price row",
         [](SignedInWindow &, QWidget *p) {
             return new PriceRowEditorDialog(std::nullopt, SignedIn::userId, {QStringLiteral("Clínica")},
                                             {QStringLiteral("Particular")}, p);
         }},
        {"price rows in bulk", [](SignedInWindow &, QWidget *p) { return new PriceBulkUpdateDialog(2, p); }},
        {"portal login of a plan",
         [](SignedInWindow &w, QWidget *p) {
             return new AddConvenioPasswordDialog(QStringLiteral("unimed"), QStringLiteral("Unimed"), w.profiles(), p);
         }},
        {"portal login", [](SignedInWindow &w, QWidget *p) { return new AddPasswordDialog(w.profiles(), std::nullopt, p); }},
        {"portal login edited",
         [](SignedInWindow &w, QWidget *p) {
             ConvenioPassword login;
             login.id = 3;
             login.convenioId = QStringLiteral("unimed");
             login.login = QStringLiteral("recepcao");
             login.password = QStringLiteral("x");
             return new EditPasswordDialog(login, w.profiles(), p);
         }},
        {"payslip", [](SignedInWindow &, QWidget *p) { return new PayslipDialog(p); }},
    };
    return list;
}

// The first control of `content` as a person reads the form: top to bottom,
// then left to right, among those Tab can reach.
QWidget *readFirst(QWidget *content)
{
    QWidget *first = nullptr;
    QPoint firstAt;
    for (QWidget *w : content->findChildren<QWidget *>()) {
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || w->focusProxy() || !w->isVisible() || !w->isEnabled())
            continue;
        const QPoint at = w->mapTo(content->window(), QPoint(0, 0));
        if (!first || at.y() < firstAt.y() || (at.y() == firstAt.y() && at.x() < firstAt.x())) {
            first = w;
            firstAt = at;
        }
    }
    return first;
}

// What a text control the person types in shows, or a null text for any
// other control.
QString typedInto(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->isReadOnly() ? QString() : edit->text();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        return plain->toPlainText();
    if (auto *rich = qobject_cast<QTextEdit *>(control))
        return rich->toPlainText();
    return {};
}

using Keyboard::becomesActive;
using Keyboard::press;
using Keyboard::type;

// A window with a field, the button that opens a dialog and a field after it.
struct Desk {
    QWidget window;
    QLineEdit *before = new QLineEdit;
    QPushButton *opener = new QPushButton(QStringLiteral("Abrir"));
    QLineEdit *after = new QLineEdit;

    bool start()
    {
        auto *column = new QVBoxLayout(&window);
        column->addWidget(before);
        column->addWidget(opener);
        column->addWidget(after);
        window.resize(900, 700);
        window.show();
        if (!becomesActive(&window))
            return false;
        opener->setFocus(Qt::TabFocusReason);
        return QApplication::focusWidget() == opener;
    }
};

// A form on the standard frame with one field, and its field.
StandardDialog *smallForm(QWidget *parent, TextField **field = nullptr)
{
    auto *content = new QWidget;
    auto *name = new TextField(QStringLiteral("Nome"));
    (new QVBoxLayout(content))->addWidget(name);
    auto *save = new QPushButton(QStringLiteral("Salvar"));
    auto *dialog = new StandardDialog(QStringLiteral("Novo Item"), content, {save}, 500, true, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (field)
        *field = name;
    return dialog;
}

// Opens `dialog` as the application does: blocking its window, or closed by
// a press on the window (DialogRunner's cover).
void show(QDialog *dialog, QWidget *context, bool pressOutsideCloses)
{
    if (pressOutsideCloses)
        DialogRunner::open(dialog, context, [](int) {}, true);
    else
        dialog->open();
}

} // namespace

class DialogFocusTest : public QObject {
    Q_OBJECT

    SignedInWindow m_signedIn;

private Q_SLOTS:
    void initTestCase()
    {
        AppSetup::applyLooksAndBehaviour(*qApp);
        // The lists two forms load before they show their fields.
        m_signedIn.backend.on("GET", QStringLiteral("/api/ranking"),
                              FakeReply::json(200, R"([{"id":12,"name":"Ana","score":0}])"));
        m_signedIn.backend.on("GET", QStringLiteral("/api/convenios"),
                              FakeReply::json(200, R"([{"id":"unimed","name":"Unimed"}])"));
        QVERIFY(m_signedIn.start(SignedIn::profile(QStringLiteral("admin")), QSize(1600, 1000)));
    }

    void formsOpenInTheirFirstField_data()
    {
        QTest::addColumn<int>("form");
        for (qsizetype i = 0; i < forms().size(); ++i)
            QTest::newRow(forms().at(i).name) << int(i);
    }
    void formsOpenInTheirFirstField()
    {
        QFETCH(int, form);
        QWidget *window = m_signedIn.app.get();
        QPointer<StandardDialog> dialog = forms().at(form).make(m_signedIn, window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        QVERIFY(becomesActive(dialog));

        // Forms that load their list first get their fields a moment later.
        QWidget *first = nullptr;
        QTRY_VERIFY((first = readFirst(dialog->content())) != nullptr);
        QTRY_COMPARE(QApplication::focusWidget(), first);

        // Typed at once, spaces and all, to wherever the keyboard is. A field
        // a picker fills (a date) or a drop-down takes no text.
        if (!typedInto(first).isNull()) {
            type(QStringLiteral("Ana Maria"));
            QVERIFY2(typedInto(first).endsWith(QStringLiteral("Ana Maria")), qPrintable(typedInto(first)));
        }
        QVERIFY(dialog->isVisible());
        // Enter presses no button of the frame's choosing: none but a focused
        // one is the default ("Cancelar" or a date field's picker were).
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            QVERIFY2(!button->isDefault() || button == first,
                     qPrintable(button->objectName() + QLatin1Char(' ') + button->text()));

        // The close button is still a Tab stop, right before the first
        // field.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->closeButton()));
        dialog->reject();
        QTRY_VERIFY(!dialog);
    }

    // Fields a form adds after its frame was made (as the forms on the
    // frame build theirs) are visited before its actions: the content, the
    // actions, the close button, round again.
    void tabVisitsTheFormInItsVisualOrder()
    {
        Desk desk;
        QVERIFY(desk.start());
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        auto *cancel = new QPushButton(QStringLiteral("Cancelar"));
        auto *save = new QPushButton(QStringLiteral("Salvar"));
        QPointer dialog = new StandardDialog(QStringLiteral("Novo Item"), content, {cancel, save}, 500, true, &desk.window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        auto *name = new TextField(QStringLiteral("Nome"));
        auto *phone = new TextField(QStringLiteral("Telefone"));
        column->addWidget(name);
        column->addWidget(phone);
        dialog->open();
        QVERIFY(becomesActive(dialog));

        const QList<QWidget *> round = {name->lineEdit(), phone->lineEdit(), cancel, save, dialog->closeButton(),
                                        name->lineEdit()};
        QTRY_COMPARE(QApplication::focusWidget(), round.first());
        for (qsizetype i = 1; i < round.size(); ++i) {
            press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), round.at(i));
        }
        dialog->reject();
        QTRY_VERIFY(!dialog);
    }

    // A form without fields keeps the keyboard on the dialog, where a space
    // presses no button. One that shows its fields once a load is over gives
    // the first of them the keyboard if it is still on the dialog, not once
    // the person has moved it.
    void fieldsThatComeLaterTakeTheKeyboardLeftOnTheDialog_data()
    {
        QTest::addColumn<bool>("moved");
        QTest::newRow("left on the dialog") << false;
        QTest::newRow("moved to the close button") << true;
    }
    void fieldsThatComeLaterTakeTheKeyboardLeftOnTheDialog()
    {
        QFETCH(bool, moved);
        Desk desk;
        QVERIFY(desk.start());
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        auto *ok = new QPushButton(QStringLiteral("OK"));
        QPointer dialog = new StandardDialog(QStringLiteral("Novo Item"), content, {ok}, 500, true, &desk.window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
        dialog->open();
        QVERIFY(becomesActive(dialog));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog.data()));
        press(Qt::Key_Space);
        QVERIFY(dialog->isVisible());
        if (moved) {
            press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->closeButton()));
        }
        QWidget *before = QApplication::focusWidget();

        auto *name = new TextField(QStringLiteral("Nome"));
        column->addWidget(name);
        if (moved) {
            QTRY_VERIFY(name->isVisible());
            QTest::qWait(50);
            QCOMPARE(QApplication::focusWidget(), before);
        } else {
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(name->lineEdit()));
        }
        dialog->reject();
        QTRY_VERIFY(!dialog);
    }

    void aClosedDialogGivesTheKeyboardBack_data()
    {
        QTest::addColumn<bool>("pressOutsideCloses");
        QTest::addColumn<QString>("closing");
        QTest::newRow("modal, Esc") << false << "escape";
        QTest::newRow("modal, close button") << false << "close";
        QTest::newRow("modal, saved") << false << "accept";
        QTest::newRow("closed by a press outside, Esc") << true << "escape";
        QTest::newRow("closed by a press outside, a press outside") << true << "outside";
    }
    void aClosedDialogGivesTheKeyboardBack()
    {
        QFETCH(bool, pressOutsideCloses);
        QFETCH(QString, closing);
        Desk desk;
        QVERIFY(desk.start());
        TextField *field = nullptr;
        QPointer<StandardDialog> dialog = smallForm(&desk.window, &field);
        show(dialog, &desk.window, pressOutsideCloses);
        QVERIFY(becomesActive(dialog));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(field->lineEdit()));

        if (closing == QLatin1String("escape"))
            press(Qt::Key_Escape);
        else if (closing == QLatin1String("close"))
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        else if (closing == QLatin1String("accept"))
            dialog->accept();
        else
            QTest::mouseClick(desk.window.findChild<QWidget *>(QStringLiteral("dialogBarrier")), Qt::LeftButton, {},
                              QPoint(5, 5));
        QTRY_VERIFY(!dialog);

        QTRY_COMPARE(QApplication::activeWindow(), &desk.window);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(desk.opener));
        // The keyboard works on from there.
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(desk.after));
        type(QStringLiteral("ok"));
        QCOMPARE(desk.after->text(), QStringLiteral("ok"));
    }

    // The control that opened the dialog went while it was open (the
    // sign-in form replaced by the dashboard under the pinned notices).
    void anOpenerGoneLeavesTheKeyboardOnTheWindowsFirstControl()
    {
        Desk desk;
        QVERIFY(desk.start());
        QPointer<StandardDialog> dialog = smallForm(&desk.window);
        dialog->open();
        QVERIFY(becomesActive(dialog));
        delete desk.opener;
        press(Qt::Key_Escape);
        QTRY_VERIFY(!dialog);
        QTRY_COMPARE(QApplication::activeWindow(), &desk.window);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(desk.before));
        type(QStringLiteral("ok"));
        QCOMPARE(desk.before->text(), QStringLiteral("ok"));
    }

    // A picture viewer opened from a dialog is a window of the application
    // window; closing it gives the keyboard back to the dialog that opened
    // it, where Esc then closes that dialog.
    void anInnerDialogGivesTheKeyboardBackToTheDialogBelow_data()
    {
        QTest::addColumn<bool>("pressOutsideCloses");
        QTest::newRow("below blocks its window") << false;
        QTest::newRow("below closed by a press outside") << true;
    }
    void anInnerDialogGivesTheKeyboardBackToTheDialogBelow()
    {
        QFETCH(bool, pressOutsideCloses);
        Desk desk;
        QVERIFY(desk.start());
        TextField *field = nullptr;
        QPointer<StandardDialog> below = smallForm(&desk.window, &field);
        show(below, &desk.window, pressOutsideCloses);
        QVERIFY(becomesActive(below));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(field->lineEdit()));

        QPointer<FullScreenImageViewer> viewer = showFullScreenImage(field, QStringLiteral("http://127.0.0.1:1/a.png"));
        QCOMPARE(viewer->parentWidget(), &desk.window);
        QVERIFY(becomesActive(viewer));
        press(Qt::Key_Escape);
        QTRY_VERIFY(!viewer || !viewer->isVisible());

        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(below.data()));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(field->lineEdit()));
        press(Qt::Key_Escape);
        QTRY_VERIFY(!below);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(desk.opener));
    }

    // The window below activated while a dialog holds it (a click on it or
    // its frame under a window manager): the dialog takes the activation
    // back, the topmost one when one is open over another.
    void aHeldWindowPassesItsActivationToTheDialog_data()
    {
        QTest::addColumn<bool>("pressOutsideCloses");
        QTest::addColumn<bool>("viewerOver");
        QTest::newRow("modal") << false << false;
        QTest::newRow("closed by a press outside") << true << false;
        QTest::newRow("picture viewer over a dialog") << true << true;
    }
    void aHeldWindowPassesItsActivationToTheDialog()
    {
        QFETCH(bool, pressOutsideCloses);
        QFETCH(bool, viewerOver);
        Desk desk;
        QVERIFY(desk.start());
        QPointer<StandardDialog> dialog = smallForm(&desk.window);
        show(dialog, &desk.window, pressOutsideCloses);
        QVERIFY(becomesActive(dialog));
        QPointer<QDialog> top = dialog.data();
        if (viewerOver) {
            top = showFullScreenImage(dialog->content(), QStringLiteral("http://127.0.0.1:1/a.png"));
            QVERIFY(becomesActive(top));
            // The dialog below, activated, is held as well.
            dialog->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(top.data()));
        }

        desk.window.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(top.data()));
        press(Qt::Key_Escape);
        QTRY_VERIFY(!top || !top->isVisible());
        if (viewerOver) {
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(dialog.data()));
            press(Qt::Key_Escape);
        }
        QTRY_VERIFY(!dialog);
        QTRY_COMPARE(QApplication::activeWindow(), &desk.window);
    }

    // A dialog beside the window, which holds nothing, keeps its activation
    // to itself and leaves the window's alone.
    void aModelessDialogHoldsNothing()
    {
        Desk desk;
        QVERIFY(desk.start());
        auto *tool = new QDialog(&desk.window);
        tool->setAttribute(Qt::WA_DeleteOnClose);
        tool->show();
        QVERIFY(becomesActive(tool));
        desk.window.activateWindow();
        QVERIFY(becomesActive(&desk.window));
        QTest::qWait(100);
        QCOMPARE(QApplication::activeWindow(), &desk.window);
        tool->close();
    }

    // A full-window screen that closes gives the keyboard back to what
    // opened it, in the screen below: the tile, the button whose menu held
    // the entry; the ring shows there when the screen was closed from the
    // keyboard only. With the opener gone the keyboard goes to the first
    // control of the screen below.
    void aClosedScreenGivesTheKeyboardBackToItsOpener_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("close");
        QTest::newRow("tile, back arrow by Enter") << u"tile"_qs << u"Enter"_qs;
        QTest::newRow("tile, back arrow clicked") << u"tile"_qs << u"click"_qs;
        QTest::newRow("tile, screen closing itself") << u"tile"_qs << u"itself"_qs;
        QTest::newRow("entry of a button's menu, Esc") << u"menu"_qs << u"Esc"_qs;
        QTest::newRow("tile gone while the screen was open") << u"gone"_qs << u"Enter"_qs;
    }
    void aClosedScreenGivesTheKeyboardBackToItsOpener()
    {
        QFETCH(QString, opener);
        QFETCH(QString, close);
        QWidget window;
        auto *navigator = new Navigator;
        (new QVBoxLayout(&window))->addWidget(navigator);
        auto *home = new QWidget;
        auto *column = new QVBoxLayout(home);
        // Made first, drawn last.
        auto *menuButton = new QToolButton;
        menuButton->setObjectName(u"menuButton"_qs);
        QList<QPointer<QPushButton>> tiles;
        for (const QString &name : {u"Férias"_qs, u"Senhas"_qs, u"Tarefas"_qs}) {
            tiles.append(new QPushButton(name));
            column->addWidget(tiles.last());
        }
        column->addWidget(menuButton);
        navigator->push(home);
        window.resize(600, 400);
        window.show();
        QVERIFY(becomesActive(&window));

        QWidget *from = opener == u"menu" ? static_cast<QWidget *>(menuButton) : tiles.at(1).data();
        from->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), from);

        auto *screen = new QWidget;
        auto *back = new QToolButton(screen);
        back->setObjectName(u"back"_qs);
        connect(back, &QToolButton::clicked, navigator, [navigator] { navigator->pop(); });
        (new QVBoxLayout(screen))->addWidget(back);
        static_cast<QVBoxLayout *>(screen->layout())->addWidget(new QLineEdit);
        navigator->push(screen);
        back->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), back);
        if (opener == u"gone")
            delete tiles.at(1).data();

        if (close == u"Enter") {
            press(Qt::Key_Return);
            back->click();   // what Enter does on a back arrow
        } else if (close == u"click") {
            QTest::mouseClick(back, Qt::LeftButton);
        } else if (close == u"Esc") {
            press(Qt::Key_Escape);
            navigator->pop();
        } else {
            press(Qt::Key_F5);   // a key that does nothing here
            navigator->remove(screen);
        }
        QTRY_COMPARE(navigator->top(), home);
        if (opener == u"gone")
            from = tiles.at(0);
        QCOMPARE(QApplication::focusWidget(), from);
        QCOMPARE(FocusMark::isShown(from), close != u"click");
    }
};

QTEST_MAIN(DialogFocusTest)
#include "test_dialog_focus.moc"
