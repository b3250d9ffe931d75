// Where the keyboard is around dialogs, for a person who works with it
// alone. Every dialog, sheet and page opens with the focus in its first
// field, whatever it is built on, so what is typed at once lands there (a
// space too: it never presses the header's close button); a field filled in
// for editing keeps its text, with the caret at its end. Enter in a form of
// several fields sends nothing; a form of one field sends. A dialog that
// closes gives the keyboard back to the control that opened it, to the
// dialog below it, or to the window's first control when the opener is
// gone. A window activated while a dialog holds it hands the activation on
// to that dialog.

#include "app/app_setup.h"
#include "support/keyboard.h"
#include "support/medico_records.h"
#include "support/signed_in.h"

#include "controllers/doctors/medico_details_controller.h"
#include "controllers/polls/poll_editor_controller.h"
#include "controllers/swaps/shift_swap_form_controller.h"
#include "models/plans/convenio_password.h"
#include "models/procedures/procedimentos.h"
#include "platform/glyphs.h"
#include "models/vacations/vacation_model.h"
#include "providers/calendar_provider.h"
#include "widgets/behaviour/opening_focus.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/choice_field.h"
#include "widgets/common/expandable_details_dialog.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/full_screen_image_viewer.h"
#include "widgets/common/navigator.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/common/standard_dialog.h"
#include "widgets/common/text_field.h"
#include "widgets/doctors/add_medico_dialog.h"
#include "widgets/doctors/edit_horarios_screen.h"
#include "widgets/home/add_aviso_dialog.h"
#include "widgets/home/add_edit_event_dialog.h"
#include "widgets/home/view_event_details_dialog.h"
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
#include "widgets/schedule/add_shift_change_dialog.h"
#include "widgets/schedule/batch_add_shift_dialog.h"
#include "widgets/schedule/multi_select_field.h"
#include "widgets/shell/cadastro_form_card.h"
#include "widgets/shell/cadastro_screen.h"
#include "widgets/shell/my_profile_screen.h"
#include "widgets/swaps/shift_swap_dialog.h"
#include "widgets/tasks/kanban_dialogs.h"
#include "widgets/theme/theme.h"
#include "widgets/vacations/add_vacation_dialog.h"
#include "widgets/vacations/edit_vacation_dates_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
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

// The first field of `content` as a person reads the form: top to bottom,
// then left to right, among the controls Tab can reach that take what is
// typed or chosen (its buttons and switches, and the page that scrolls
// around the fields, are no fields).
QWidget *readFirst(QWidget *content)
{
    QWidget *first = nullptr;
    QPoint firstAt;
    for (QWidget *w : content->findChildren<QWidget *>()) {
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || w->focusProxy() || !w->isVisible() || !w->isEnabled())
            continue;
        if (qobject_cast<QScrollArea *>(w) || (qobject_cast<QAbstractButton *>(w) && !OpeningFocus::isField(w)))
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


// A dialog or page of each kind, opened over the signed-in window as the
// application opens it; the field it must open in; and, for a field filled
// in for editing, the text it holds (null: a field nothing is typed into,
// as a date a picker fills).
struct Opening {
    const char *name;
    std::function<QWidget *(SignedInWindow &)> open;
    std::function<QWidget *(QWidget *)> first;
    QString filled;
};

template<typename Dialog>
Dialog *opened(Dialog *dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

DetailItem textItem()
{
    DetailItem item;
    item.id = 4;
    item.type = QStringLiteral("text");
    item.title = QStringLiteral("Preparo");
    item.content = QStringLiteral("Jejum de 8 horas");
    return item;
}

const QList<Opening> &openings()
{
    static const QList<Opening> list = {
        {"rounded dialog: Adicionar Troca",
         [](SignedInWindow &w) {
             return opened(new AddShiftChangeDialog(nullptr, MedicoRecords::doctors(3), std::nullopt, w.app.get()));
         },
         [](QWidget *d) { return static_cast<AddShiftChangeDialog *>(d)->dateField()->lineEdit(); }, QString()},
        {"form frame, a field in a scrolling area: Adicionar Plantões em Lote",
         [](SignedInWindow &w) {
             return opened(new BatchAddShiftDialog(MedicoRecords::doctors(3), {}, [](const Json &) {}, w.app.get()));
         },
         [](QWidget *d) { return static_cast<QWidget *>(static_cast<BatchAddShiftDialog *>(d)->doctorsField()->box()); },
         QString()},
        {"sheet: Alterar Senha", [](SignedInWindow &w) { return opened(new PasswordSheet(w.app.get())); },
         [](QWidget *d) { return static_cast<PasswordSheet *>(d)->currentField()->lineEdit(); }, u""_qs},
        {"form frame, the first field after a load: Agendar Férias",
         [](SignedInWindow &w) { return opened(new AddVacationDialog(w.app.get())); },
         [](QWidget *d) { return static_cast<QWidget *>(static_cast<AddVacationDialog *>(d)->employeeField()->comboBox()); },
         QString()},
        {"form frame, edited: Editar Informação",
         [](SignedInWindow &w) {
             return opened(new AddEditItemDialog(
                 textItem(), QStringLiteral("1"), QStringLiteral("procedimentos-gerais"),
                 [](QString, QString, QString, int) -> QCoro::Task<std::optional<DetailItem>> { co_return std::nullopt; },
                 w.app.get()));
         },
         [](QWidget *d) { return static_cast<AddEditItemDialog *>(d)->titleField()->lineEdit(); }, u"Preparo"_qs},
        {"form frame, edited: Editar Médico",
         [](SignedInWindow &w) {
             return opened(new AddMedicoDialog(MedicoRecords::doctor(5, QStringLiteral("João Silva")), {}, w.app.get()));
         },
         [](QWidget *d) { return static_cast<AddMedicoDialog *>(d)->nomeField()->lineEdit(); }, u"João Silva"_qs},
        {"alert dialog, edited: Editar Tarefa",
         [](SignedInWindow &w) {
             return opened(new KanbanTaskDialog(QStringLiteral("Editar Tarefa"), QStringLiteral("Ligar"),
                                                QStringLiteral("Para a Unimed"), w.app.get()));
         },
         [](QWidget *d) { return static_cast<KanbanTaskDialog *>(d)->titleField()->lineEdit(); }, u"Ligar"_qs},
        {"plain dialog, a button before the field",
         [](SignedInWindow &w) {
             auto *dialog = new QDialog(w.app.get());
             auto *column = new QVBoxLayout(dialog);
             column->addWidget(new QPushButton(QStringLiteral("Ajuda")));
             column->addWidget(new QLineEdit(QStringLiteral("Recepção")));
             return opened(dialog);
         },
         [](QWidget *d) { return static_cast<QWidget *>(d->findChild<QLineEdit *>()); }, u"Recepção"_qs},
        {"details dialog, its header's buttons before the field",
         [](SignedInWindow &w) {
             auto *dialog = new ExpandableDetailsDialog(w.app.get());
             dialog->setTitle(QStringLiteral("Dra. Ana"));
             dialog->body()->addWidget(new QLineEdit);
             return opened(dialog);
         },
         [](QWidget *d) { return static_cast<QWidget *>(d->findChild<QLineEdit *>()); }, u""_qs},
        {"page: Criar Conta",
         [](SignedInWindow &w) {
             auto *screen = new CadastroScreen;
             w.app->navigator()->push(screen);
             return screen;
         },
         [](QWidget *p) { return static_cast<CadastroScreen *>(p)->form()->nameField()->lineEdit(); }, u""_qs},
    };
    return list;
}

// A form that asks for one thing, with a default button, as the password
// reset does; `second` adds a second field after it: "text" or "choice".
AppAlertDialog *askingForm(QWidget *parent, const QString &second, int &sent)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->addWidget(new TextField(QStringLiteral("Email ou CPF")));
    if (second == u"text")
        column->addWidget(new TextField(QStringLiteral("Telefone")));
    else if (second == u"choice")
        column->addWidget(new ChoiceField(QStringLiteral("Unidade")));
    if (auto *choice = content->findChild<ChoiceField *>())
        choice->setChoices({{QStringLiteral("Centro"), QStringLiteral("1")}, {QStringLiteral("Sul"), QStringLiteral("2")}});
    auto *send = new QPushButton(QStringLiteral("Enviar"));
    send->setDefault(true);
    auto *dialog = new AppAlertDialog(QStringLiteral("Redefinir Senha"), QString(), content,
                                      {AppAlertDialog::textButton(QStringLiteral("Cancelar")), send}, parent);
    QObject::connect(send, &QPushButton::clicked, dialog, [&sent] { ++sent; });
    return dialog;
}

// A form, where Enter is pressed in it, and whether that sends it.
struct EnterCase {
    const char *name;
    std::function<QDialog *(QWidget *parent, int &sent)> make;
    std::function<QWidget *(QDialog *)> where;
    bool sends;
};

const QList<EnterCase> &enterCases()
{
    static const QList<EnterCase> list = {
        {"one field", [](QWidget *p, int &sent) { return askingForm(p, {}, sent); },
         [](QDialog *d) { return static_cast<QWidget *>(d->findChild<QLineEdit *>()); }, true},
        {"two fields", [](QWidget *p, int &sent) { return askingForm(p, u"text"_qs, sent); },
         [](QDialog *d) { return static_cast<QWidget *>(d->findChild<QLineEdit *>()); }, false},
        {"a field and a drop-down, Enter in the drop-down",
         [](QWidget *p, int &sent) { return askingForm(p, u"choice"_qs, sent); },
         [](QDialog *d) { return static_cast<QWidget *>(d->findChild<QComboBox *>()); }, false},
        {"Nova Tarefa",
         [](QWidget *p, int &sent) {
             auto *dialog = new KanbanTaskDialog(QStringLiteral("Nova Tarefa"), QString(), QString(), p);
             QObject::connect(dialog, &KanbanTaskDialog::submitted, dialog, [&sent] { ++sent; });
             return dialog;
         },
         [](QDialog *d) { return static_cast<QWidget *>(static_cast<KanbanTaskDialog *>(d)->titleField()->lineEdit()); },
         false},
        {"Alterar Senha",
         [](QWidget *p, int &sent) {
             auto *sheet = new PasswordSheet(p);
             QObject::connect(sheet, &PasswordSheet::submitted, sheet, [&sent] { ++sent; });
             return sheet;
         },
         [](QDialog *d) { return static_cast<QWidget *>(static_cast<PasswordSheet *>(d)->confirmationField()->lineEdit()); },
         false},
        {"payslip",
         [](QWidget *p, int &sent) {
             auto *dialog = new PayslipDialog(p);
             QObject::connect(dialog, &QDialog::accepted, dialog, [&sent] { ++sent; });
             return dialog;
         },
         [](QDialog *d) { return static_cast<QWidget *>(static_cast<PayslipDialog *>(d)->yearField()->lineEdit()); }, false},
    };
    return list;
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

    // A case that failed halfway leaves nothing open for the next.
    void cleanup()
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible())
                dialog->reject();
        }
        while (m_signedIn.app->navigator()->depth() > 1)
            m_signedIn.app->navigator()->pop();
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

        // The close button is still a Tab stop: Shift+Tab goes back over
        // what lies above the first field (a switch, a choice of kind) to it.
        for (int i = 0; i < 4 && QApplication::focusWidget() != dialog->closeButton(); ++i) {
            QWidget *from = QApplication::focusWidget();
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            QTRY_VERIFY(QApplication::focusWidget() != from && !qobject_cast<QScrollArea *>(QApplication::focusWidget()));
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->closeButton()));
        // And Tab comes back down the same way to the first field, also past
        // fields made with the dialog before the ones a load put above them.
        for (int i = 0; i < 4 && QApplication::focusWidget() != first; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), first);
        dialog->reject();
        QTRY_VERIFY(!dialog);
    }


    // Whatever a dialog, sheet or page is built on, it opens with the
    // keyboard in its first field: never on the close button or the page
    // that scrolls, also when the field comes after a button or a load. A
    // field filled in for editing keeps its text, with the caret at its end
    // and nothing selected: the first key goes on from the text instead of
    // replacing it.
    void everyKindOpensInItsFirstField_data()
    {
        QTest::addColumn<int>("kind");
        for (qsizetype i = 0; i < openings().size(); ++i)
            QTest::newRow(openings().at(i).name) << int(i);
    }
    void everyKindOpensInItsFirstField()
    {
        QFETCH(int, kind);
        const Opening &opening = openings().at(kind);
        QPointer<QWidget> shown = opening.open(m_signedIn);
        auto *dialog = qobject_cast<QDialog *>(shown.data());
        QVERIFY(becomesActive(dialog ? static_cast<QWidget *>(dialog) : m_signedIn.app.get()));

        QWidget *first = nullptr;
        QTRY_VERIFY((first = opening.first(shown)) && first->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), first);
        if (!opening.filled.isNull()) {
            auto *edit = qobject_cast<QLineEdit *>(first);
            QCOMPARE(edit->text(), opening.filled);
            QVERIFY2(!edit->hasSelectedText(), qPrintable(edit->selectedText()));
            QCOMPARE(edit->cursorPosition(), opening.filled.size());
            type(QStringLiteral("a"));
            QCOMPARE(edit->text(), opening.filled + QLatin1Char('a'));
        }

        if (dialog) {
            dialog->reject();
            QTRY_VERIFY(!shown);
        } else {
            m_signedIn.app->navigator()->pop();
        }
    }

    // A dialog without a field opens on its first control, never on one
    // that leaves (see also the form frame's close button above) or that
    // deletes at once: a space there would close it, or delete.
    void aDialogWithoutAFieldOpensOnItsFirstSafeControl_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("question") << "question";
        QTest::newRow("event with a deletion that asks nothing") << "event";
        QTest::newRow("a screen whose header saves") << "hours";
    }
    void aDialogWithoutAFieldOpensOnItsFirstSafeControl()
    {
        QFETCH(QString, kind);
        QWidget *window = m_signedIn.app.get();
        QPointer<QDialog> dialog;
        QWidget *first = nullptr;
        int deleted = 0;
        if (kind == u"question") {
            dialog = AppAlertDialog::confirmation(QStringLiteral("Excluir?"), QStringLiteral("Excluir a tarefa?"),
                                                  QStringLiteral("Excluir"), Theme::brandRed, window);
            first = dialog->findChild<QPushButton *>(QStringLiteral("cancel"));
        } else if (kind == u"hours") {
            // The doctor's hours: a back arrow and a save icon in its header,
            // the days below. A space at once saves nothing.
            auto *hours = new EditHorariosScreen({}, window);
            first = hours->findChild<QWidget *>(QStringLiteral("dayHeader"));
            connect(hours, &QDialog::accepted, this, [&deleted] { ++deleted; });
            dialog = hours;
        } else {
            CalendarEvent event;
            event.id = 3;
            event.title = QStringLiteral("Reunião");
            event.eventDate = QDate(2025, 6, 9);
            event.color = Theme::brandRed;
            auto *details = new ViewEventDetailsDialog(event, [] {}, [&deleted] { ++deleted; }, true, window);
            first = details->editButton();
            dialog = details;
        }
        opened(dialog.data());
        QVERIFY(becomesActive(dialog));
        QTRY_COMPARE(QApplication::focusWidget(), first);
        QCOMPARE(deleted, 0);
        dialog->reject();
        QTRY_VERIFY(!dialog);
    }

    // A page opens in its first field written in, past the drop-down that
    // filters it (the arrows there would change what it shows); without
    // such a field the page itself holds the keyboard, where a space
    // presses nothing, never its back arrow or its first button.
    void aPageOpensInItsFieldWrittenInOrOnItself_data()
    {
        // A placeholder says what to choose only while it shows: a filter
        // may carry one for an empty list and still have its entry chosen.
        QTest::addColumn<bool>("search");
        QTest::addColumn<bool>("placeholder");
        QTest::addColumn<bool>("asks");
        QTest::newRow("a filter, then a search") << true << false << false;
        QTest::newRow("buttons only") << false << false << false;
        QTest::newRow("a drop-down that asks for its choice") << true << true << true;
        QTest::newRow("a filter with its entry chosen, then a search") << true << true << false;
    }
    void aPageOpensInItsFieldWrittenInOrOnItself()
    {
        QFETCH(bool, search);
        QFETCH(bool, placeholder);
        QFETCH(bool, asks);
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        auto *bar = new AppBar(QStringLiteral("bar"), QStringLiteral("Tarefas"), AppBar::brand());
        bar->addBackButton(page);
        bar->addAction(Glyphs::refresh, QStringLiteral("Atualizar"));
        column->addWidget(bar);
        auto *filter = new QComboBox;
        filter->addItems({QStringLiteral("Todos"), QStringLiteral("Recepção")});
        if (placeholder)
            filter->setPlaceholderText(QStringLiteral("Selecione a Unidade"));
        if (asks)
            filter->setCurrentIndex(-1);
        column->addWidget(filter);
        auto *find = new QLineEdit;
        column->addWidget(find);
        filter->setVisible(search);
        find->setVisible(search);
        m_signedIn.app->navigator()->push(page);
        QWidget *expected = asks ? static_cast<QWidget *>(filter) : search ? static_cast<QWidget *>(find) : page;
        QTRY_COMPARE(QApplication::focusWidget(), expected);
        if (asks) {
            m_signedIn.app->navigator()->pop();
            return;
        }
        type(QStringLiteral(" "));
        QCOMPARE(filter->currentIndex(), 0);
        QCOMPARE(m_signedIn.app->navigator()->top(), page);
        m_signedIn.app->navigator()->pop();
    }

    // A button that adds a field puts the keyboard in it, pressed by a key
    // or by the pointer: what is typed next lands in the new option, also
    // the last one, whose button goes away as it comes.
    void aButtonThatAddsAFieldPutsTheKeyboardInIt_data()
    {
        QTest::addColumn<bool>("pointer");
        QTest::newRow("space") << false;
        QTest::newRow("a click") << true;
    }
    void aButtonThatAddsAFieldPutsTheKeyboardInIt()
    {
        QFETCH(bool, pointer);
        QPointer dialog = new AddPollDialog(m_signedIn.profiles(), std::nullopt, m_signedIn.app.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        QVERIFY(becomesActive(dialog));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->questionField()->lineEdit()));
        for (int count = 3; count <= PollEditorController::maxOptions; ++count) {
            QPushButton *add = dialog->addOptionButton();
            add->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(add->hasFocus());
            if (pointer)
                QTest::mouseClick(add, Qt::LeftButton);
            else
                press(Qt::Key_Space);
            QTRY_COMPARE(dialog->optionFields().size(), count);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->optionFields().last()->lineEdit()));
            type(QStringLiteral("Opcao %1").arg(count));
            QCOMPARE(dialog->optionFields().last()->lineEdit()->text(), QStringLiteral("Opcao %1").arg(count));
        }
        QVERIFY(!dialog->addOptionButton()->isVisible());
        dialog->reject();
        QTRY_VERIFY(!dialog);
    }

    // A button that opens a page adds no field to it: the page's filter,
    // shown once its list has come, leaves the keyboard on the page, where
    // the arrows would otherwise change the filter (a tool's card).
    void aButtonThatOpensAPageAddsNoField_data()
    {
        QTest::addColumn<bool>("pointer");
        QTest::newRow("space") << false;
        QTest::newRow("a click") << true;
    }
    void aButtonThatOpensAPageAddsNoField()
    {
        QFETCH(bool, pointer);
        Navigator *navigator = m_signedIn.app->navigator();
        auto *tools = new QWidget;
        auto *card = new QPushButton(QStringLiteral("Controle de Férias"), tools);
        card->move(20, 20);
        QPointer<QWidget> opened;
        QPointer<QComboBox> filter;
        connect(card, &QPushButton::clicked, tools, [&] {
            auto *page = new QWidget;
            auto *column = new QVBoxLayout(page);
            filter = new QComboBox;
            filter->setPlaceholderText(QStringLiteral("Departamento"));
            filter->addItems({QStringLiteral("Todos os Departamentos"), QStringLiteral("Recepção")});
            filter->setCurrentIndex(0);
            filter->hide();
            column->addWidget(filter);
            column->addStretch(1);
            opened = page;
            navigator->push(page);
        });
        navigator->push(tools);
        card->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(card->hasFocus());
        if (pointer)
            QTest::mouseClick(card, Qt::LeftButton);
        else
            press(Qt::Key_Space);
        QTRY_VERIFY(opened && navigator->top() == opened);
        QTRY_COMPARE(QApplication::focusWidget(), opened.data());
        filter->show();   // the list has come
        QTest::qWait(50);
        QCOMPARE(QApplication::focusWidget(), opened.data());
        press(Qt::Key_Down);
        QCOMPARE(filter->currentIndex(), 0);
        navigator->pop();
        navigator->pop();
    }

    // Enter in a form of several fields sends nothing, from a field or from
    // a drop-down: the person sends it with its button. A form of one field
    // sends on Enter.
    void enterSendsOnlyAFormOfOneField_data()
    {
        QTest::addColumn<int>("form");
        for (qsizetype i = 0; i < enterCases().size(); ++i)
            QTest::newRow(enterCases().at(i).name) << int(i);
    }
    void enterSendsOnlyAFormOfOneField()
    {
        QFETCH(int, form);
        const EnterCase &entry = enterCases().at(form);
        int sent = 0;
        QPointer<QDialog> dialog = entry.make(m_signedIn.app.get(), sent);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        QVERIFY(becomesActive(dialog));
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == dialog);
        // Filled in, as the person would before pressing Enter.
        for (QLineEdit *line : dialog->findChildren<QLineEdit *>())
            line->setText(QStringLiteral("2024"));

        QWidget *where = entry.where(dialog);
        where->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), where);
        press(Qt::Key_Return);
        press(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(sent, entry.sends ? 2 : 0);
        QVERIFY(dialog);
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

    // A form without fields opens on its first action, never on its close
    // button. One that shows its fields once a load is over gives the
    // first of them the keyboard while it is still where the dialog opened
    // it, not once the person has moved it.
    void fieldsThatComeLaterTakeTheKeyboardLeftWhereItOpened_data()
    {
        QTest::addColumn<bool>("moved");
        QTest::newRow("left where it opened") << false;
        QTest::newRow("moved to the close button") << true;
    }
    void fieldsThatComeLaterTakeTheKeyboardLeftWhereItOpened()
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
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ok));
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
            press(Qt::Key_Return);   // Enter clicks the back arrow, as space does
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
