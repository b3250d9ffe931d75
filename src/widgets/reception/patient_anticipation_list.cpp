/*
 * Shows patients waiting for an earlier appointment as cards grouped by status, and lets the user
 * add, telephone or remove them. A load runs through the panel's controller: its changed signal
 * leads to redraw, which picks the page to show and, when there are patients, rebuilds the cards.
 * Adding uses a separate form with its own controller; once that reports success, the form closes
 * its dialog and asks the panel to load again. Removing goes through the panel's controller, whose
 * signals drive the open question. Dialogs and requests outlive the calls that start them, so
 * handlers hold guarded pointers or copies instead of references.
 */
#include "widgets/reception/patient_anticipation_list.h"

#include "controllers/reference_data.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "platform/url_opener.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/date_picker_dialog.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/digit_mask.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/loading_button.h"
#include "widgets/behaviour/picker_opener.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/rounded_dialog.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/text_field.h"
#include "widgets/common/wrapped_label.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

namespace {

using IconFont::Glyph;
using IconFont::Style;



// The stretch of 1 gives the text the width left beside the icon, so a long name or number wraps
// inside the card. The row has no parent here and gets one when the caller adds it to a layout.
QWidget *infoRow(const Glyph &glyph, const QString &text)
{
    auto *row = new QWidget;
    auto *layout = Layouts::row(row, {0, 0, 0, 4}, 8);
    auto *icon = IconFont::glyphLabel(glyph, Theme::greyDark, 16);
    layout->addWidget(icon);
    auto *label = Theme::label(text, 14, QFont::Normal, Theme::grey700);
    label->setWordWrap(true);
    label->setObjectName(QStringLiteral("patientInfo"));
    layout->addWidget(label, 1);
    return row;
}

// The three listed statuses in their order, with their heading and look.
struct Section {
    AnticipationStatus status;
    QString title;
    // Used for the heading, and also passed to patientCard for the border and the "Encaixar"
    // button, so a card matches its section.
    QColor color;
    Glyph icon;
};

// The list is built on the first call and then reused. Its order is the order on screen, and a
// patient whose status has no row here gets no card.
const QList<Section> &sections()
{
    static const QList<Section> list{
        {AnticipationStatus::alertaEncaixePossivel, QStringLiteral("Alerta: Encaixe Possível"), QColor(0xD3, 0x2F, 0x2F),
         Glyphs::error},   // error
        {AnticipationStatus::aguardandoVaga, QStringLiteral("Aguardando Vaga"), QColor(0xF5, 0x7C, 0x00),
         Glyphs::hourglassEmpty},   // hourglass_empty
        {AnticipationStatus::aguardandoDiaConfirmacao, QStringLiteral("Aguardando Dia de Confirmação"),
         QColor(0x19, 0x76, 0xD2), Glyphs::dateRange},   // date_range
    };
    return list;
}


// The day picker of the add dialog: the days from tomorrow to 1 January
// 2101.
std::optional<QDate> pickDay(QWidget *parent, std::optional<QDate> current)
{
    const QDate tomorrow = QDateTime::currentDateTime().addSecs(24 * 3600).date();
    // A day chosen before is shown again when the picker reopens; on the first opening it starts
    // on the earliest day it accepts.
    return DatePickerDialog::pick(parent, QStringLiteral("Data Agendada Originalmente"), tomorrow, QDate(2101, 1, 1),
                                  current.value_or(tomorrow));
}

// The form inside "Adicionar Paciente à Lista": name, telephone, the doctor
// and the day first booked, with the submission.
class AnticipationPatientForm : public QWidget {
public:
    // The controller is a child of the form and goes away with it. The doctor field starts hidden
    // behind a ring and appears once the doctors have loaded.
    explicit AnticipationPatientForm(PatientAnticipationList *list)
        : m_list(list), m_controller(new PatientAnticipationFormController(this)),
          m_name(new TextField(QStringLiteral("Nome do Paciente"))),
          m_phone(new TextField(QStringLiteral("Telefone"))), m_doctorRing(new ProgressRing(Theme::brandRed, 24)),
          m_doctor(new QComboBox), m_doctorError(Theme::label(QString(), 12, QFont::Normal, Theme::errorText)),
          m_day(new TextField(QStringLiteral("Data Agendada Originalmente")))
    {
        auto *layout = Layouts::column(this, {0, 0, 0, 0}, 16);

        m_name->setObjectName(QStringLiteral("patientNameField"));
        // A validator answers with the error text, and an empty string means the field is valid.
        m_name->setValidator([](const QString &text) {
            return text.isEmpty() ? QStringLiteral("Campo obrigatório") : QString();
        });
        layout->addWidget(m_name);

        m_phone->setObjectName(QStringLiteral("patientPhoneField"));
        m_phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        new DigitMask(QStringLiteral("(##) #####-####"), m_phone->lineEdit());
        // The telephone has no validator and submit does not check it, so it may be left empty.
        layout->addWidget(m_phone);

        auto *doctorBox = new QWidget;
        auto *doctorLayout = Layouts::column(doctorBox, {0, 0, 0, 0}, 4);
        doctorLayout->addWidget(m_doctorRing, 0, Qt::AlignHCenter);
        m_doctor->setObjectName(QStringLiteral("patientDoctorField"));
        m_doctor->setPlaceholderText(QStringLiteral("Médico Agendado"));
        m_doctor->setCurrentIndex(-1);
        m_doctor->hide();
        doctorLayout->addWidget(m_doctor);
        m_doctorError->setContentsMargins(16, 0, 0, 0);
        m_doctorError->hide();
        doctorLayout->addWidget(m_doctorError);
        layout->addWidget(doctorBox);

        m_day->setObjectName(QStringLiteral("patientDayField"));
        // Typing is blocked so that the text comes from chooseDay alone. The visible date and
        // m_chosenDay, the value that is sent, therefore stay the same day.
        m_day->lineEdit()->setReadOnly(true);
        PickerOpener::attach(m_day->lineEdit(), [this] { chooseDay(); });
        m_day->lineEdit()->addAction(IconFont::icon(Glyphs::calendarToday, Theme::greyDark, 20), QLineEdit::TrailingPosition)
            ->setObjectName(QStringLiteral("pickDay"));
        // The action is fetched again as the last one, because the chained setObjectName above
        // returns nothing. Adding another action between the two statements would connect the
        // wrong one.
        connect(m_day->lineEdit()->actions().constLast(), &QAction::triggered, this, [this] { chooseDay(); });
        m_day->setValidator([](const QString &text) {
            return text.isEmpty() ? QStringLiteral("Selecione uma data") : QString();
        });
        layout->addWidget(m_day);

        // Connected before the load starts, so that an answer that is there at once still reaches
        // showDoctors.
        connect(m_controller->references(), &ReferenceData::doctorsSettled, this, [this] { showDoctors(); });
        m_controller->loadDoctors();
    }

    // Joins the form to its dialog in a second step: the dialog takes the form as its content, so
    // the form has to exist first. Call it once, before the dialog opens.
    void attach(QDialog *dialog, LoadingButton *add)
    {
        m_dialog = dialog;
        m_host = dialog->parentWidget();
        connect(m_controller, &PatientAnticipationFormController::addingChanged, add, &LoadingButton::setBusy);
        // Accepting only schedules the deletion of the dialog, so the form is still alive for the
        // refresh that follows. Both pointers are checked because the dialog or the panel may be
        // gone when the answer arrives.
        connect(m_controller, &PatientAnticipationFormController::added, this, [this] {
            if (m_dialog)
                m_dialog->accept();
            if (m_list)
                m_list->refreshPatients();
        });
        // Shown from the panel: a failure floats above this dialog, and the
        // green confirmation stays once it closed.
        connect(m_controller, &PatientAnticipationFormController::feedback, this, [this](const Feedback &message) {
            if (m_host)
                SnackBar::show(m_host, message);
        });
    }

    // Checks the fields and the doctor, and sends the patient only if both pass. It does not close
    // the dialog: that waits for the controller's added signal.
    void submit()
    {
        // The result is kept instead of returning at once, so the doctor is checked as well and
        // one press marks whatever is missing.
        const bool fieldsValid = TextField::validateAll({m_name, m_day});
        if (m_controller->references()->doctorsState() == ReferenceData::State::Failed) {
            // The doctor list did not arrive: the doctor is what is missing.
            if (fieldsValid && m_chosenDay)
                m_controller->reportMissingDoctors();
            return;
        }
        const int doctorIndex = m_doctor->currentIndex();
        // While the doctors are still loading, the index is -1 and m_medicos is empty, so this is
        // false and the message asks for a doctor below the ring.
        const bool doctorChosen = doctorIndex >= 0 && doctorIndex < m_medicos.size();
        m_doctorError->setText(doctorChosen ? QString() : QStringLiteral("Selecione um médico"));
        m_doctorError->setVisible(!doctorChosen);
        // Outlined as the form's other invalid fields are.
        Theme::setInvalid(m_doctor, !doctorChosen);
        // The test of m_chosenDay also guards the dereference below.
        if (!fieldsValid || !doctorChosen || !m_chosenDay)
            return;
        // The combo box index can be used in m_medicos because showDoctors fills both in the same
        // order. Sorting or filtering only one of them would send the wrong doctor's id.
        m_controller->add(*m_chosenDay, m_medicos.at(doctorIndex).id, m_name->text(), m_phone->text());
    }

private:
    // Cancelling the picker returns no value and keeps the day chosen earlier, if there is one.
    void chooseDay()
    {
        const std::optional<QDate> day = pickDay(this, m_chosenDay);
        if (!day)
            return;
        m_chosenDay = day;
        m_day->setText(day->toString(QStringLiteral("dd/MM/yyyy")));
    }

    void showDoctors()
    {
        // A failed load leaves the ring in the doctor's place; "Adicionar"
        // then asks for a doctor and sends nothing.
        if (m_controller->references()->doctorsState() != ReferenceData::State::Loaded)
            return;
        // The form keeps its own copy, so the index read in submit refers to the list that was put
        // into the combo box.
        m_medicos = m_controller->references()->doctors();
        for (const Medico &medico : std::as_const(m_medicos))
            m_doctor->addItem(medico.name, medico.id);
        // Set back to -1 after filling so that no doctor is preselected: submit takes an index of
        // 0 or more as the user's choice.
        m_doctor->setCurrentIndex(-1);
        m_doctorRing->hide();
        m_doctor->show();
    }

    // The form owns none of these three. Guarded pointers turn null when the widget is destroyed,
    // which the signal handlers test before use.
    QPointer<PatientAnticipationList> m_list;
    QPointer<QDialog> m_dialog;
    QPointer<QWidget> m_host;
    PatientAnticipationFormController *m_controller;
    TextField *m_name;
    TextField *m_phone;
    ProgressRing *m_doctorRing;
    QComboBox *m_doctor;
    QLabel *m_doctorError;
    TextField *m_day;
    QList<Medico> m_medicos;
    // Empty until a day has been picked; submit sends this value and not the text of the field.
    std::optional<QDate> m_chosenDay;
};

} // namespace

// m_listLayout is built on m_listContent, so the header must keep declaring the content widget
// before the layout.
PatientAnticipationList::PatientAnticipationList(QWidget *parent)
    : QWidget(parent), m_controller(new PatientAnticipationController(this)),
      m_listContent(new QWidget),
      m_listLayout(new QVBoxLayout(m_listContent))
{
    auto *loading = new QWidget;
    auto *loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new ProgressRing(Theme::brandRed, 36, 3.5), 0, Qt::AlignCenter);

    auto *message = new WrappedLabel;
    message->setObjectName(QStringLiteral("anticipationMessage"));
    Theme::setTextStyle(message, 16);
    Theme::setTextColor(message, Theme::textSecondary);
    message->setAlignment(Qt::AlignCenter);
    message->setContentsMargins(16, 16, 16, 16);
    m_pages = new LoadStateView(loading, message,
                                {QStringLiteral("Erro: "), {}, QStringLiteral("Nenhum paciente na lista de antecipação.")});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    auto *scroll = new QScrollArea;
    // The content takes the width of the visible area, so with the horizontal bar off long texts
    // wrap instead of being cut at the side.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Theme::makeTransparent(scroll);
    m_listLayout->setContentsMargins(16, 16, 16, 16);
    m_listLayout->setSpacing(12);
    scroll->setWidget(m_listContent);
    m_pages->addContent(scroll);

    // Connected before the first load at the end of this constructor, so that its outcome is drawn
    // even if it is there at once.
    connect(m_controller, &PatientAnticipationController::changed, this, &PatientAnticipationList::redraw);
    // The controller's feedback is a refused removal, which the list never
    // shows: the question stays open and the patient stays listed.
    refreshPatients();
}

// Only starts the load; the cards change later, when the controller signals changed. The add form
// calls this too after a patient has been added.
void PatientAnticipationList::refreshPatients() { m_controller->load(); }

void PatientAnticipationList::redraw()
{
    // The cards are rebuilt only when showLoadState answers true. Otherwise the cards of the last
    // load stay in m_listContent, which is why shownNames asks for the visible page first.
    if (m_pages->showLoadState(m_controller->state(), m_controller->error(), m_controller->patients().isEmpty()))
        showPatients(m_controller->patients());
}

// Rebuilds the whole list, going through the patients once per section, so patients keep their
// given order within a section. With A and C waiting for a place and B on alert, B comes under the
// first heading, A and C under the second, and the third shows its empty text.
void PatientAnticipationList::showPatients(const QList<PatientAnticipation> &patients)
{
    // Without this each refresh would append its cards below the previous ones.
    clearLayout(m_listLayout);
    for (const Section &section : sections()) {
        auto *heading = new QWidget;
        heading->setObjectName(QStringLiteral("sectionHeading"));
        auto *row = Layouts::row(heading, {0, 0, 0, 0}, 8);
        auto *icon = IconFont::glyphLabel(section.icon, section.color, 24);
        row->addWidget(icon);
        auto *title = Theme::label(section.title, 20, QFont::Bold, section.color);
        title->setObjectName(QStringLiteral("sectionTitle"));
        row->addWidget(title, 1);
        m_listLayout->addWidget(heading);
        m_listLayout->addSpacing(8);
        // Starts again for each section, so each empty one gets its own text.
        bool any = false;
        for (const PatientAnticipation &patient : patients) {
            if (patient.status != section.status)
                continue;
            any = true;
            m_listLayout->addWidget(patientCard(patient, section.color));
            m_listLayout->addSpacing(12);
        }
        if (!any) {
            auto *none = Theme::label(QStringLiteral("Nenhum paciente nesta categoria."), 14, QFont::Normal,
                                      Theme::textSecondary);
            none->setObjectName(QStringLiteral("sectionEmpty"));
            none->setAlignment(Qt::AlignCenter);
            none->setContentsMargins(0, 16, 0, 16);
            m_listLayout->addWidget(none);
        }
        m_listLayout->addSpacing(24);
    }
    // Takes the height left over, so a short list stays at the top instead of spreading over the
    // panel.
    m_listLayout->addStretch(1);
    // The page is shown last, once the cards are in place.
    m_pages->showContent();
}

// Builds one card without a parent; the layout it is added to in showPatients adopts it.
QWidget *PatientAnticipationList::patientCard(const PatientAnticipation &patient, const QColor &color)
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("patientCard"));
    card->setProperty("patientId", patient.id);
    card->setAttribute(Qt::WA_StyledBackground);
    // The id selector limits the border to the card itself. A rule without a selector would pass
    // on to the labels inside and frame each of them.
    card->setStyleSheet(QStringLiteral("#patientCard { background: white; border: 1.5px solid %1; border-radius: 8px; }")
                            .arg(color.name()));
    auto *layout = Layouts::column(card, {16, 16, 16, 16}, 0);
    auto *name = Theme::label(patient.nomeCompleto, 16, QFont::Bold, Theme::textPrimary);
    name->setObjectName(QStringLiteral("patientName"));
    name->setWordWrap(true);
    layout->addWidget(name);
    layout->addSpacing(8);
    layout->addWidget(infoRow(Glyphs::call, patient.telefone));
    layout->addWidget(infoRow(Glyphs::medicalServices, patient.medicoNome()));
    // Only the day is shown; the time of day in dataAgendada is dropped.
    layout->addWidget(infoRow(Glyphs::event, QStringLiteral("Agendado para: ")
                                              + patient.dataAgendada.date().toString(QStringLiteral("dd/MM/yyyy"))));
    layout->addSpacing(12);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    auto *remove = IconFont::glyphButton(Glyphs::deleteIcon, QColor(0xD3, 0x2F, 0x2F), 24,
                                         QStringLiteral("Remover da Lista"), QStringLiteral("removePatient"));
    actions->addWidget(remove);
    actions->addStretch(1);
    auto *call = AppAlertDialog::textButton(QStringLiteral("Ligar"));
    call->setObjectName(QStringLiteral("callPatient"));
    call->setIcon(IconFont::icon(Glyphs::call, Theme::brandRed, 18));
    actions->addWidget(call);
    auto *fit = new QPushButton(QStringLiteral("Encaixar"));
    fit->setObjectName(QStringLiteral("fitPatient"));
    fit->setIcon(IconFont::icon(Glyphs::check, Qt::white, 18));
    fit->setCursor(Qt::PointingHandCursor);
    fit->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }").arg(color.name()));
    // No request for fitting a patient in exists: the button does nothing.
    actions->addWidget(fit);
    layout->addLayout(actions);

    // The patient is copied into the handler, because the reference is only sure to hold during
    // this call while the button lives on.
    connect(remove, &QToolButton::clicked, this, [this, patient] { confirmRemoval(patient); });
    connect(call, &QPushButton::clicked, this, [this, phone = patient.telefone] {
        QString digits;
        for (const QChar c : phone) {
            // Only digits go into the link: "(11) 98765-4321" becomes "tel:11987654321". A number
            // without digits leaves the string empty, and the press then does nothing.
            if (c.isDigit())
                digits.append(c);
        }
        if (digits.isEmpty())
            return;
        // The opener returns a text only when it failed, and that text is what the user sees.
        if (const std::optional<QString> error = Platform::urlOpener().open(QUrl(QStringLiteral("tel:") + digits)))
            SnackBar::show(this, *error, SnackBar::Kind::Error);
    });
    return card;
}

// Asks before removing. The dialog's "confirm" button is rewired so that pressing it sends the
// request, and the controller's answer closes the dialog.
void PatientAnticipationList::confirmRemoval(const PatientAnticipation &patient)
{
    auto *dialog = AppAlertDialog::confirmation(
        QStringLiteral("Confirmar Exclusão"),
        QStringLiteral("Tem certeza que deseja remover \"%1\" da lista de antecipação?").arg(patient.nomeCompleto),
        QStringLiteral("Remover"), Theme::brandRed, this);
    dialog->setObjectName(QStringLiteral("removeConfirmation"));
    // The button is found by its object name, so it must still be called "confirm" in
    // AppAlertDialog::confirmation.
    auto *confirm = dialog->findChild<QPushButton *>(QStringLiteral("confirm"));
    // The text buttons' own look: brand red, grey while the removal is on
    // its way.
    confirm->setStyleSheet(QString());
    // "Remover" sends the removal and the question closes only once it went
    // through: a refusal leaves it open, and nothing is shown.
    disconnect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    // Copied because the handlers below run after this call has returned.
    const int id = patient.id;
    connect(confirm, &QPushButton::clicked, m_controller, [this, id] { m_controller->remove(id); });
    // The signal carries the id of whichever patient changed, so other ids are ignored. Disabling
    // the button while the request runs prevents a second one, and with the button as context the
    // connection ends with it.
    connect(m_controller, &PatientAnticipationController::removingChanged, confirm, [this, confirm, id](int changed) {
        if (changed == id)
            confirm->setEnabled(!m_controller->isRemoving(id));
    });
    // With the dialog as context, an answer that comes after it was destroyed calls nothing.
    connect(m_controller, &PatientAnticipationController::removed, dialog, [dialog, id](int gone) {
        if (gone == id)
            dialog->accept();
    });
    // The result code is not needed, since the signals above have already done the work.
    DialogRunner::open(dialog, this, [](int) {});
}

// Builds the form, then the buttons, then the dialog around them. The dialog deletes itself on
// closing, so each opening starts with a new form.
void PatientAnticipationList::showAddPatientDialog()
{
    auto *form = new AnticipationPatientForm(this);
    auto *cancel = AppAlertDialog::textButton(QStringLiteral("Cancelar"));
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *add = new LoadingButton(QStringLiteral("Adicionar"));
    add->setObjectName(QStringLiteral("add"));
    add->setCursor(Qt::PointingHandCursor);
    auto *dialog = new AppAlertDialog(QStringLiteral("Adicionar Paciente à Lista"), QString(), form, {cancel, add}, this);
    dialog->setObjectName(QStringLiteral("addPatientDialog"));
    dialog->setMaximumDialogWidth(500);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    form->attach(dialog, add);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The press only submits; the handler set up in attach closes the dialog once the patient has
    // been added.
    connect(add, &QPushButton::clicked, form, [form] { form->submit(); });
    // Returns at once, without waiting for an answer, so everything the dialog uses must live on
    // the heap.
    dialog->open();
}

QString PatientAnticipationList::messageText() const
{
    return m_pages->messageText();
}

bool PatientAnticipationList::isLoading() const { return m_pages->isLoading(); }

// Reads the names back from the card labels, in the order the labels were created.
QStringList PatientAnticipationList::shownNames() const
{
    QStringList names;
    if (!m_pages->showsContent())
        return names;
    for (const QLabel *label : m_listContent->findChildren<QLabel *>(QStringLiteral("patientName"))) {
        // Visibility is judged relative to the content widget, so the names count even while the
        // panel itself is not on screen.
        if (label->isVisibleTo(m_listContent))
            names.append(label->text());
    }
    return names;
}
