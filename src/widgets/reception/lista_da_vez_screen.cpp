/*
 * Shows one day's turn list of doctors per period, each doctor with the patients waiting, and lets
 * the user turn the day and add or remove entries. Every action goes to the controller; its
 * changed signal leads to redraw(), which rebuilds the cards from the controller's day once that
 * is loaded. The two add dialogs send a request, remember the number it returns and wait for
 * changeEnded with that number before they close or unlock. Rebuilding replaces the row widgets,
 * so it is held back while a row is being dragged and made up for when the drag tracker reports
 * the end.
 */
#include "widgets/reception/lista_da_vez_screen.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/date_picker_dialog.h"
#include "widgets/common/drag_tracker.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/load_state_view.h"
#include "widgets/behaviour/picker_opener.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/text_field.h"
#include "widgets/common/doctor_combo_field.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDrag>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

namespace {

using IconFont::Glyph;
using IconFont::Style;


// Day and month always take two digits: 5 March 2024 reads "05/03/2024".
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
// Compared with the room left for the cards after both side margins, not with the window's width.
constexpr int kSideBySideWidth = 800;
// Used both for the content's margins and in cardsAvailableWidth(); the two must agree, or the
// switch between stacked and side by side happens at the wrong width.
constexpr int kMargin = 16;

QToolButton *turnIconButton(const Glyph &glyph, const QColor &color, const QString &toolTip, int size = 24)
{
    return IconFont::glyphButton(glyph, color, size, toolTip);
}

// A doctor's row: it can be dragged, and a drop changes nothing (the list
// keeps the reply's order; there is no request for a new one).
class EntryRow : public QFrame {
public:
    explicit EntryRow(int entryId) : m_entryId(entryId) { setObjectName(QStringLiteral("entryRow")); }

protected:
    // Only notes where the left button went down; whether this becomes a drag is decided in
    // mouseMoveEvent().
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_pressAt = event->position().toPoint();
        QFrame::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        // A drag starts only with the left button held, a noted press, and a pointer that has
        // travelled the platform's start distance. With a distance of 10, a press at (10, 10)
        // moved to (14, 13) counts 4 + 3 = 7 and is still a click; at (18, 15) it counts 8 + 5 =
        // 13 and the drag begins.
        if (!(event->buttons() & Qt::LeftButton) || m_pressAt.isNull()
            || (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance()) {
            QFrame::mouseMoveEvent(event);
            return;
        }
        // Forgetting the press here means moves that arrive after the drag cannot start a second
        // one; that takes a new press.
        m_pressAt = {};
        auto *mime = new QMimeData;
        // The entry's id travels as decimal text, so entry 42 is carried as "42".
        mime->setData(QStringLiteral("application/x-varena-lista-da-vez-entry"), QByteArray::number(m_entryId));
        QPointer<QDrag> drag = new QDrag(this);
        drag->setMimeData(mime);
        // The picture is the whole row, so the pointer's position inside the row serves unchanged
        // as the hot spot and the picture stays under the pointer where it was seized.
        drag->setPixmap(grab());
        drag->setHotSpot(event->position().toPoint());
        // The screen waits for the drag to end before it rebuilds its rows.
        DragTracker::instance()->begin();
        // Does not return until the drag is over, while other events, such as a finished load, may
        // still be handled. That is why begin() has to come before it and end() after it.
        drag->exec(Qt::MoveAction);
        // Keep this last: the end of the drag can set off a rebuild that was held back and clears
        // the rows, so nothing after it should touch this row.
        DragTracker::instance()->end();
    }

private:
    int m_entryId;
    // In the row's own coordinates; null while no drag may start.
    QPoint m_pressAt;
};

// "Adicionar Médico - <period>": a ring until the doctors are there, then
// the doctor drop-down with "Cancelar" and "Adicionar".
class AddDoctorDialog : public RoundedDialog {
public:
    // The ring is added first and so is page 0, the one shown at the start; the form is page 1,
    // which showDoctors() turns to by that number.
    AddDoctorDialog(ListaDaVezController *controller, QString periodo, const QString &title, QWidget *parent)
        : RoundedDialog(parent), m_controller(controller), m_periodo(std::move(periodo)), m_pages(new QStackedWidget),
          m_doctor(new DoctorComboField(QStringLiteral("Selecione um médico"))),
          m_add(AppAlertDialog::textButton(QStringLiteral("Adicionar")))
    {
        setObjectName(QStringLiteral("addDoctorDialog"));
        setMaximumDialogWidth(440);
        auto *outer = new QVBoxLayout(surface());
        outer->setContentsMargins(24, 20, 24, 16);
        outer->addWidget(m_pages);

        auto *ringPage = new QWidget;
        auto *ringLayout = new QVBoxLayout(ringPage);
        ringLayout->addWidget(new ProgressRing(Theme::brandRed, 36, 3.5), 0, Qt::AlignCenter);
        m_pages->addWidget(ringPage);

        auto *form = new QWidget;
        auto *column = Layouts::column(form, {0, 0, 0, 0}, 16);
        auto *heading = Theme::label(QStringLiteral("Adicionar Médico - ") + title, 20, QFont::DemiBold, Theme::textPrimary);
        heading->setObjectName(QStringLiteral("dialogTitle"));
        heading->setWordWrap(true);
        column->addWidget(heading);
        m_doctor->setObjectName(QStringLiteral("doctorField"));
        column->addWidget(m_doctor);
        auto *cancel = AppAlertDialog::textButton(QStringLiteral("Cancelar"));
        cancel->setObjectName(QStringLiteral("cancel"));
        m_add->setObjectName(QStringLiteral("add"));
        auto *actions = new QHBoxLayout;
        actions->addStretch(1);
        actions->addWidget(cancel);
        actions->addWidget(m_add);
        column->addLayout(actions);
        m_pages->addWidget(form);

        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(m_add, &QPushButton::clicked, this, [this] { submit(); });
        connect(controller->references(), &ReferenceData::doctorsSettled, this, [this] { showDoctors(); });
        // The signal reports each change the controller ends, also those started elsewhere, such
        // as a patient's removal. Only the number kept by submit() concerns this dialog. A taken
        // change closes it; a refused one just unlocks the button.
        connect(controller, &ListaDaVezController::changeEnded, this, [this](int change, bool taken) {
            if (change != m_change)
                return;
            m_change = 0;
            m_add->setEnabled(true);
            if (taken)
                accept();
        });
        // The doctors may have been loaded before the dialog opened, in which case no further
        // signal need come. Asking once here, after the connection is made, covers both cases.
        showDoctors();
    }

private:
    // Runs from the constructor and again whenever the doctors settle, but fills the field only
    // once: a later load must not replace the list under a choice already made.
    void showDoctors()
    {
        // A failed load keeps the ring until the dialog is dismissed.
        if (m_shown || !m_controller || m_controller->references()->doctorsState() != ReferenceData::State::Loaded)
            return;
        m_shown = true;
        m_doctor->setDoctors(m_controller->references()->doctors());
        m_pages->setCurrentIndex(1);
        place();
    }

    // Sends nothing without a chosen doctor. The disabled button doubles as the lock against a
    // second request, and it is tested here as well, so the rule also holds if submit() is reached
    // in some way other than a click.
    void submit()
    {
        const std::optional<Medico> doctor = m_doctor->selectedDoctor();
        if (!doctor || !m_controller || !m_add->isEnabled())
            return;
        m_add->setEnabled(false);
        // The number returned is what the changeEnded handler compares with, so it has to be
        // stored before that signal arrives.
        m_change = m_controller->addMedico(m_periodo, doctor->id);
    }

    // The controller and the dialog both belong to the screen and may go in either order; once the
    // controller is gone this reads null and the methods return early.
    QPointer<ListaDaVezController> m_controller;
    QString m_periodo;
    QStackedWidget *m_pages;
    DoctorComboField *m_doctor;
    QPushButton *m_add;
    // Set once the form page has its doctors; from then on showDoctors() does nothing.
    bool m_shown = false;
    int m_change = 0;   // the change under way, 0 for none
};

// The form of "Adicionar Particular / Retorno para <doctor>".
class AddPatientForm : public QWidget {
public:
    // The doctor field exists only for the type "retorno"; for other types m_returnFrom stays
    // null, and submit() tests for that. The form keeps its own copy of the entry, so a rebuild of
    // the list behind the dialog does not affect it.
    AddPatientForm(ListaDaVezController *controller, AtendimentoEntry entry, QString tipo)
        : m_controller(controller), m_entry(std::move(entry)), m_tipo(std::move(tipo)),
          m_name(new TextField(QStringLiteral("Nome do Paciente")))
    {
        auto *column = Layouts::column(this, {0, 0, 0, 0}, 16);
        m_name->setObjectName(QStringLiteral("patientNameField"));
        // The returned text is the error to show; an empty one means the name is accepted. Only an
        // empty name is refused, so one made of spaces alone passes.
        m_name->setValidator([](const QString &text) {
            return text.isEmpty() ? QStringLiteral("O nome é obrigatório") : QString();
        });
        column->addWidget(m_name);
        if (m_tipo == QLatin1String("retorno")) {
            m_returnFrom = new DoctorComboField(QStringLiteral("Retorno de..."));
            m_returnFrom->setObjectName(QStringLiteral("returnFromField"));
            // Hidden explicitly, and so it stays hidden when the dialog is shown, until
            // showDoctors() shows it with its doctors.
            m_returnFrom->hide();
            column->addWidget(m_returnFrom);
            connect(controller->references(), &ReferenceData::doctorsSettled, this, [this] { showDoctors(); });
            showDoctors();
        }
    }

    // Ties the form to the dialog around it, which can only be built after the form. Must be
    // called once, before the first submit(): without the button submit() sends nothing, and
    // without the connection the end of a change would go unnoticed.
    void attach(QDialog *dialog, QPushButton *add)
    {
        m_dialog = dialog;
        m_add = add;
        connect(m_controller, &ListaDaVezController::changeEnded, this, [this](int change, bool taken) {
            // Numbers of other changes are passed over; while nothing is under way m_change is 0.
            if (change != m_change)
                return;
            m_change = 0;
            if (m_add)
                m_add->setEnabled(true);
            if (taken && m_dialog)
                m_dialog->accept();
        });
    }

    // Checks the name and the doctor before it gives up, so that both errors appear at the same
    // press. For example, an empty name with no doctor chosen marks the two fields together and
    // sends nothing.
    void submit()
    {
        bool valid = m_name->validate();
        std::optional<int> returnFrom;
        // Without the drop-down (the doctors did not arrive) the return is
        // sent without a doctor.
        if (m_returnFrom && !m_returnFrom->isHidden()) {
            const std::optional<Medico> doctor = m_returnFrom->selectedDoctor();
            // An empty text clears the error left by an earlier press.
            m_returnFrom->setError(doctor ? QString() : QStringLiteral("Selecione o médico"));
            // The doctor is looked up before this line, so a name that failed does not skip the
            // doctor's check.
            valid = valid && doctor.has_value();
            if (doctor)
                returnFrom = doctor->id;
        }
        // One request at a time: a second press while the first runs would
        // list the patient twice.
        if (!valid || !m_controller || !m_add || !m_add->isEnabled())
            return;
        m_add->setEnabled(false);
        // A return carries the chosen doctor's id; in the other cases returnFrom is still empty.
        // The type goes along in lower case, as the screen's buttons gave it.
        m_change = m_controller->addPaciente(m_entry.id, m_name->text(), returnFrom, m_tipo);
    }

private:
    void showDoctors()
    {
        // The field's own hidden flag tells whether it was filled already. isHidden() is used
        // rather than visibility because this also runs in the constructor, when the form is not
        // on screen yet and a field already shown would still count as not visible.
        if (!m_returnFrom->isHidden() || !m_controller
            || m_controller->references()->doctorsState() != ReferenceData::State::Loaded)
            return;
        m_returnFrom->setDoctors(m_controller->references()->doctors());
        m_returnFrom->show();
    }

    QPointer<ListaDaVezController> m_controller;
    AtendimentoEntry m_entry;
    QString m_tipo;
    TextField *m_name;
    DoctorComboField *m_returnFrom = nullptr;
    // The dialog and its button are not the form's own; these read null if either is destroyed
    // first.
    QPointer<QDialog> m_dialog;
    QPointer<QPushButton> m_add;
    int m_change = 0;   // the change under way, 0 for none
};

} // namespace

// Builds the fixed parts once: the bar, the day selector, and the pages for wait, message and
// cards. Only the cards are made anew later. The load comes last, when the connections are in
// place, so its first signal already finds redraw().
ListaDaVezScreen::ListaDaVezScreen(QWidget *parent)
    : QWidget(parent), m_controller(new ListaDaVezController(this)), m_dateButton(new QPushButton),
      m_cardsArea(new QWidget), m_cardsLayout(new QBoxLayout(QBoxLayout::TopToBottom, m_cardsArea))
{
    setObjectName(QStringLiteral("listaDaVezScreen"));
    setAttribute(Qt::WA_StyledBackground);
    // The date picker sits behind a callable so that selectDate() need not know which dialog
    // answers. Days can be picked from 1 January 2024 to 1 January 2101; the arrows beside the
    // date do not go through this range.
    m_pickDate = [](QWidget *parent, QDate shown) {
        return DatePickerDialog::pick(parent, QStringLiteral("Selecione a data"), QDate(2024, 1, 1), QDate(2101, 1, 1),
                                      shown);
    };

    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);
    AppBar::Look look = AppBar::brand();
    look.shadow = true;
    auto *bar = new AppBar(QStringLiteral("brandAppBar"), QStringLiteral("Lista da Vez"), look);
    bar->addBackButton(this);
    QToolButton *refresh = bar->addAction(Glyphs::refresh, QStringLiteral("Atualizar"));
    refresh->setObjectName(QStringLiteral("refresh"));
    layout->addWidget(bar);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("listaScroll"));
    // The content takes the viewport's width, so long names wrap instead of running past the side,
    // where no scroll bar would reach them.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Theme::makeTransparent(scroll);
    auto *content = new QWidget;
    auto *column = Layouts::column(content, {kMargin, kMargin, kMargin, kMargin}, 16);

    auto *selector = new QHBoxLayout;
    selector->setSpacing(8);
    auto *previous = turnIconButton(Glyphs::chevronLeft, Theme::darkGrey, QStringLiteral("Dia anterior"));
    previous->setObjectName(QStringLiteral("previousDay"));
    auto *next = turnIconButton(Glyphs::chevronRight, Theme::darkGrey, QStringLiteral("Próximo dia"));
    next->setObjectName(QStringLiteral("nextDay"));
    m_dateButton->setObjectName(QStringLiteral("dateButton"));
    m_dateButton->setProperty("variant", QStringLiteral("text"));
    m_dateButton->setCursor(Qt::PointingHandCursor);
    m_dateButton->setStyleSheet(QStringLiteral("QPushButton { font-size: %1px; font-weight: 700; }").arg(Theme::scaled(20)));
    selector->addStretch(1);
    selector->addWidget(previous);
    selector->addWidget(m_dateButton);
    selector->addWidget(next);
    selector->addStretch(1);
    column->addLayout(selector);

    auto *loading = new QWidget;
    auto *loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new ProgressRing(Theme::brandRed, 36, 3.5), 0, Qt::AlignHCenter | Qt::AlignTop);
    QLabel *message = Theme::label(QString(), 16, QFont::Normal, Theme::textSecondary);
    message->setObjectName(QStringLiteral("listaMessage"));
    message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    message->setWordWrap(true);
    m_pages = new LoadStateView(loading, message, {QStringLiteral("Erro: ")});
    m_cardsLayout->setContentsMargins(0, 0, 0, 0);
    m_cardsLayout->setSpacing(16);
    m_pages->addContent(m_cardsArea);
    // As tall as the cards need: stacked under 800 px, each card keeps its
    // own height instead of sharing out the window's.
    column->addWidget(m_pages);
    // Takes up the height left under the cards, so they stay at the top of a tall window.
    column->addStretch(1);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);
    m_viewport = scroll->viewport();
    // The viewport is watched rather than the screen because its width is what the cards get, also
    // when a vertical scroll bar appears or goes.
    m_viewport->installEventFilter(this);

    connect(refresh, &QToolButton::clicked, m_controller, &ListaDaVezController::load);
    connect(previous, &QToolButton::clicked, m_controller, [this] { m_controller->stepDays(-1); });
    connect(next, &QToolButton::clicked, m_controller, [this] { m_controller->stepDays(1); });
    PickerOpener::attach(m_dateButton, [this] { selectDate(); });
    connect(m_controller, &ListaDaVezController::changed, this, &ListaDaVezScreen::redraw);
    // The controller's feedback (a change the backend refused) is left
    // unshown: the turn list never says why a change failed; the list stays
    // as it was and an open dialog keeps its input for another try.
    connect(DragTracker::instance(), &DragTracker::finished, this, [this] {
        if (m_rebuildPending)
            redraw();
    });
    m_controller->load();
}

QString ListaDaVezScreen::dateText() const { return m_dateButton->text(); }

QString ListaDaVezScreen::messageText() const
{
    return m_pages->messageText();
}

bool ListaDaVezScreen::isLoading() const { return m_pages->isLoading(); }

bool ListaDaVezScreen::cardsSideBySide() const { return m_cardsLayout->direction() == QBoxLayout::LeftToRight; }

// A dismissed picker gives no date; the day shown then stays and nothing is loaded.
void ListaDaVezScreen::selectDate()
{
    const std::optional<QDate> day = m_pickDate(this, m_controller->selectedDate());
    if (day)
        m_controller->setDate(*day);
}

// Answers each changed signal and also the end of a drag with a rebuild outstanding. The date is
// set in every state, so it is already right while the new day loads; the cards are rebuilt only
// when showLoadState() returns true.
void ListaDaVezScreen::redraw()
{
    m_dateButton->setText(m_controller->selectedDate().toString(kDateFormat));
    if (m_pages->showLoadState(m_controller->state(), m_controller->error()))
        rebuildCards();
}

// Replaces all the cards with new ones from the controller's day, then turns to the page that
// holds them.
void ListaDaVezScreen::rebuildCards()
{
    // A row being dragged must outlive the drag loop, which returns into it.
    if (DragTracker::instance()->isActive()) {
        // The old cards stay until the drag tracker reports the end. That handler calls redraw(),
        // not this method, so the state is read afresh: several loads during one drag lead to a
        // single rebuild with the latest data.
        m_rebuildPending = true;
        return;
    }
    m_rebuildPending = false;
    clearLayout(m_cardsLayout);
    // Equal stretch gives the cards equal widths when side by side. The alignment follows the
    // direction in force now; layOutCards() below sets both again from the present width.
    for (const ListaDaVez::Periodo &periodo : ListaDaVez::periodos())
        m_cardsLayout->addWidget(periodCard(periodo), 1, cardsSideBySide() ? Qt::AlignTop : Qt::Alignment());
    layOutCards();
    m_pages->showContent();
}

// Measured from the viewport, whose width does not depend on how the cards are laid out at the
// moment.
int ListaDaVezScreen::cardsAvailableWidth() const { return m_viewport->width() - 2 * kMargin; }

// Changes only the direction and the alignment and keeps the widgets, so a resize may run it at
// any time, even during a drag.
void ListaDaVezScreen::layOutCards()
{
    // The bound itself counts as wide: a viewport of 832 px leaves 832 - 32 = 800 and puts the
    // cards side by side; 831 px leaves 799 and stacks them.
    const bool wide = cardsAvailableWidth() >= kSideBySideWidth;
    m_cardsLayout->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    for (int i = 0; i < m_cardsLayout->count(); ++i) {
        // Side by side, top alignment lets a short card keep its own height beside a tall one;
        // stacked, no alignment lets each card fill the width.
        if (QWidget *card = m_cardsLayout->itemAt(i)->widget())
            m_cardsLayout->setAlignment(card, wide ? Qt::AlignTop : Qt::Alignment());
    }
}

// Only looks on: the event is passed to the base class and not swallowed, so the viewport still
// handles its own resize.
bool ListaDaVezScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport && event->type() == QEvent::Resize)
        layOutCards();
    return QWidget::eventFilter(watched, event);
}

QWidget *ListaDaVezScreen::periodCard(const ListaDaVez::Periodo &periodo)
{
    auto *card = Theme::whiteCard(QStringLiteral("periodCard"), 12);
    card->setProperty("periodo", periodo.key);
    card->setAttribute(Qt::WA_StyledBackground);
    Theme::addShadow(card, 8, QColor(0, 0, 0, 40), QPointF(0, 2), 12);
    auto *column = Layouts::column(card, {16, 12, 16, 16}, 8);

    auto *header = new QHBoxLayout;
    auto *title = Theme::label(periodo.title, 20, QFont::Bold, Theme::darkGrey);
    title->setObjectName(QStringLiteral("periodTitle"));
    header->addWidget(title, 1);
    auto *add = turnIconButton(Glyphs::personAdd, Theme::darkGrey, QStringLiteral("Adicionar Médico"));
    add->setObjectName(QStringLiteral("addDoctor"));
    // The key is copied into the handler, since the period is only a reference that need not
    // outlive this call.
    connect(add, &QToolButton::clicked, this, [this, key = periodo.key] { showAddMedicoDialog(key); });
    header->addWidget(add);
    column->addLayout(header);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    column->addWidget(divider);

    // The entries are shown in the order given here; without any, the card holds a line of text
    // instead, and its add button still works.
    const QList<AtendimentoEntry> entries = m_controller->day().entries(periodo.key);
    if (entries.isEmpty()) {
        auto *empty = Theme::label(QStringLiteral("Nenhum médico na lista para este período."), 14, QFont::Normal,
                                   Theme::textSecondary);
        empty->setObjectName(QStringLiteral("periodEmpty"));
        empty->setWordWrap(true);
        column->addWidget(empty);
    }
    for (const AtendimentoEntry &entry : entries)
        column->addWidget(entryRow(entry));
    // Keeps the rows together at the top if the card gets more height than they need.
    column->addStretch(1);
    return card;
}

QWidget *ListaDaVezScreen::entryRow(const AtendimentoEntry &entry)
{
    auto *row = new EntryRow(entry.id);
    row->setProperty("entryId", entry.id);
    // The avatar beside everything; the name beside the two buttons; the
    // patients under both, as wide as the row leaves them (a patient's name
    // wraps only where the whole width does not hold it).
    auto *layout = Layouts::grid(row, {0, 8, 0, 8}, 12);
    layout->setVerticalSpacing(4);

    auto *avatar = Theme::label(ListaDaVez::avatarText(entry.medicoNome), 14, QFont::Bold, Theme::darkGrey);
    avatar->setObjectName(QStringLiteral("avatar"));
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setFixedSize(40, 40);
    avatar->setStyleSheet(QStringLiteral("background: rgba(51, 51, 51, 51); border-radius: 20px;"));
    // Spans both grid rows, so the patients below start at the name's column and not under the
    // avatar.
    layout->addWidget(avatar, 0, 0, 2, 1, Qt::AlignTop);

    auto *name = Theme::label(entry.medicoNome, 16, QFont::Medium, Theme::textPrimary);
    name->setObjectName(QStringLiteral("doctorName"));
    name->setWordWrap(true);
    layout->addWidget(name, 0, 1);

    auto *particular = turnIconButton(Glyphs::personAdd, Theme::blue700, QStringLiteral("Adicionar Particular"));
    particular->setObjectName(QStringLiteral("addParticular"));
    auto *retorno = turnIconButton(Glyphs::history, Theme::orange700, QStringLiteral("Adicionar Retorno"));
    retorno->setObjectName(QStringLiteral("addRetorno"));
    // Both handlers keep a copy of the entry, because the list it comes from is gone by the time a
    // button is pressed. They differ only in the type, which decides whether the dialog asks for a
    // doctor.
    connect(particular, &QToolButton::clicked, this,
            [this, entry] { showAddPacienteDialog(entry, QStringLiteral("particular")); });
    connect(retorno, &QToolButton::clicked, this, [this, entry] { showAddPacienteDialog(entry, QStringLiteral("retorno")); });
    layout->addWidget(particular, 0, 2, Qt::AlignTop);
    layout->addWidget(retorno, 0, 3, Qt::AlignTop);

    // Second row, from the name's column across the two button columns; the stretch on column 1
    // gives spare width to the name and keeps the buttons at the right edge.
    layout->addWidget(patientBlock(entry), 1, 1, 1, 3);
    layout->setColumnStretch(1, 1);
    return row;
}

// Lists the private patients first and the returns after them, or one line in italics when there
// are neither.
QWidget *ListaDaVezScreen::patientBlock(const AtendimentoEntry &entry)
{
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("patientBlock"));
    auto *column = Layouts::column(block, {0, 0, 0, 0}, 0);
    const ListaDaVez::PatientGroups groups = ListaDaVez::groupPatients(entry.pacientes);
    if (groups.isEmpty()) {
        auto *none = Theme::label(QStringLiteral("Nenhum paciente na lista."), 13, QFont::Normal, Theme::greyDark);
        none->setObjectName(QStringLiteral("noPatients"));
        QFont italic = none->font();
        italic.setItalic(true);
        none->setFont(italic);
        column->addWidget(none);
        return block;
    }
    // Adds a heading with the count and then the rows: three patients under "Particulares" give
    // "Particulares (3)". An empty group adds nothing, not even its spacing.
    const auto group = [&](const QList<Paciente> &patients, const QString &title, const QColor &color) {
        if (patients.isEmpty())
            return;
        auto *heading = Theme::label(QStringLiteral("%1 (%2)").arg(title).arg(patients.size()), 13, QFont::Bold, color);
        heading->setObjectName(QStringLiteral("patientGroup"));
        column->addWidget(heading);
        column->addSpacing(4);
        for (const Paciente &paciente : patients)
            column->addWidget(patientRow(paciente));
        column->addSpacing(8);
    };
    group(groups.particulares, QStringLiteral("Particulares"), Theme::blue700);
    group(groups.retornos, QStringLiteral("Retornos"), Theme::orange700);
    return block;
}

QWidget *ListaDaVezScreen::patientRow(const Paciente &paciente)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("patientRow"));
    auto *layout = Layouts::row(row, {0, 0, 0, 0}, 6);
    auto *icon = IconFont::glyphLabel(Glyphs::person, Theme::greyDark, 18);
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *name = Theme::label(paciente.nomePaciente, 14, QFont::Medium, Theme::textPrimary);
    name->setObjectName(QStringLiteral("patientName"));
    name->setWordWrap(true);
    texts->addWidget(name);
    // Needs both the type and a name: a return sent without a doctor has no name to show, and the
    // optional may be read only after this test.
    if (paciente.tipoAtendimento == QLatin1String("retorno") && paciente.retornoDeMedicoNome) {
        auto *from = Theme::label(QStringLiteral("(Retorno de: %1)").arg(*paciente.retornoDeMedicoNome), 12,
                                  QFont::Normal, Theme::greyDark);
        from->setObjectName(QStringLiteral("returnFrom"));
        from->setWordWrap(true);
        texts->addWidget(from);
    }
    layout->addLayout(texts, 1);
    auto *remove = turnIconButton(Glyphs::close, Theme::red700, QStringLiteral("Remover Paciente"), 18);
    remove->setObjectName(QStringLiteral("removePatient"));
    // Holds just the patient's id, so the handler does not depend on the reference passed in.
    connect(remove, &QToolButton::clicked, this, [this, id = paciente.id] { removePaciente(id); });
    layout->addWidget(remove, 0, Qt::AlignTop);
    return row;
}

void ListaDaVezScreen::removePaciente(int id)
{
    // At once, without asking; a taken removal reloads the list.
    m_controller->removePaciente(id);
}

// Looks up the title belonging to the key, for the heading only; the request itself uses the key.
// With an unknown key the title stays empty.
void ListaDaVezScreen::showAddMedicoDialog(const QString &periodo)
{
    QString title;
    for (const ListaDaVez::Periodo &p : ListaDaVez::periodos()) {
        if (p.key == periodo)
            title = p.title;
    }
    auto *dialog = new AddDoctorDialog(m_controller, periodo, title, this);
    // open() returns at once, so the dialog lives on the heap and deletes itself when closed,
    // whether by a taken change or by "Cancelar". Cancelling while a request runs does not call
    // the request back; only the dialog's wait for its answer ends.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// The form holds the fields and the request, the alert dialog the frame and the buttons. They are
// made in that order and joined by attach(), which has to happen before the dialog opens.
void ListaDaVezScreen::showAddPacienteDialog(const AtendimentoEntry &entry, const QString &tipo)
{
    auto *form = new AddPatientForm(m_controller, entry, tipo);
    auto *cancel = AppAlertDialog::textButton(QStringLiteral("Cancelar"));
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *add = AppAlertDialog::textButton(QStringLiteral("Adicionar"));
    add->setObjectName(QStringLiteral("add"));
    // With the type "retorno" and a doctor named Ana the title reads "Adicionar Retorno para Ana".
    const QString title = QStringLiteral("Adicionar ") + ListaDaVez::capitalize(tipo) + QStringLiteral(" para ")
                          + entry.medicoNome;
    auto *dialog = new AppAlertDialog(title, QString(), form, {cancel, add}, this);
    dialog->setObjectName(QStringLiteral("addPatientDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    form->attach(dialog, add);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The button does not close the dialog itself: the form does that once the change is taken, so
    // a failed check or a refused change leaves the input in place.
    connect(add, &QPushButton::clicked, form, [form] { form->submit(); });
    dialog->open();
}
