/*
 * Draws the editor for the duty schedule and turns presses, drops and dialog answers into calls on
 * an EscalaAdminController. The constructor settles once whether the user may edit, then builds
 * either a notice or the editor. In the editor, the controller's changed signal leads through
 * redrawUnits to rebuildUnits, which replaces the whole units area at once, and the cards' signals
 * lead back to the open and confirm methods. Those start coroutines that wait for the lists they
 * need, run a dialog and pass its result on. The screen may be gone after a wait, so they test the
 * answer before touching a member.
 */
#include "widgets/schedule/escala_medica_admin_screen.h"

#include "controllers/schedule/escala_admin_logic.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "providers/user_profile_provider.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/drag_tracker.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/navigator.h"
#include "widgets/common/keep_place.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/route_names.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/speed_dial.h"
#include "widgets/common/waiting_dialog.h"
#include "widgets/schedule/add_edit_shift_dialog.h"
#include "widgets/schedule/batch_add_shift_dialog.h"
#include "widgets/schedule/duty_cell.h"
#include "widgets/schedule/escala_unit_card.h"
#include "widgets/schedule/schedule_widgets.h"
#include "widgets/schedule/shift_change_records_panel.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

#include <coroutine>
#include <memory>

using DutyGrid::DutyCell;

namespace {

using IconFont::Glyph;
using IconFont::Style;



// "Confirmar Exclusão" with "Cancelar" and a red "Excluir".
AppAlertDialog *deleteConfirmation(const QString &question, QWidget *parent)
{
    return AppAlertDialog::confirmation(QStringLiteral("Confirmar Exclusão"), question, QStringLiteral("Excluir"), Theme::failure,
                                        parent);
}

// The part in brackets is the time slot for a weekday cell and the week for a weekend cell: week 2
// gives "(2ª Semana)".
QString editTitle(int day, const QString &where)
{
    return QStringLiteral("Editar Plantão - ") + EscalaAdmin::dayName(day) + QStringLiteral(" (") + where +
           QLatin1Char(')');
}

} // namespace

// ---------------------------------------------------------------------------

EscalaMedicaAdminScreen::EscalaMedicaAdminScreen(UserProfileProvider *profiles, QWidget *parent)
    : QWidget(parent), m_controller(new EscalaAdminController(this))
{
    setObjectName(QStringLiteral("EscalaMedicaAdminScreen"));
    // A plain child widget paints no background of its own, so without this whatever the parent
    // paints would show through.
    setAutoFillBackground(true);
    // The add menu offers this screen only to users who may post; the screen
    // checks for itself as well, so no other way in leaves it editable.
    m_editable = profiles && profiles->canPostNotice();

    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);

    // This is a copy of the brand look, so the narrower right margin applies to this bar alone.
    AppBar::Look look = AppBar::brand();
    look.margins.setRight(12);
    auto *bar = new AppBar(QStringLiteral("escalaAdminBar"), QStringLiteral("Gerenciar Escala Médica"), look);
    m_back = bar->addBackButton(this);
    // Without the right to edit, m_refresh stays null, and so does what refreshButton() returns.
    if (m_editable) {
        QToolButton *refresh = bar->addAction(Glyphs::refresh, QStringLiteral("Atualizar Dados"));
        refresh->setObjectName(QStringLiteral("refresh"));
        connect(refresh, &QToolButton::clicked, this, &EscalaMedicaAdminScreen::reload);
        m_refresh = refresh;
    }
    layout->addWidget(bar);

    if (m_editable)
        buildEditor(layout);
    else
        buildDenied(layout);
}

EscalaMedicaAdminScreen::~EscalaMedicaAdminScreen() = default;

int EscalaMedicaAdminScreen::columnsForWidth(int width) { return EscalaUnitCardsArea::columnsForWidth(width); }

// Starts no load and leaves the dial, the scroll area, the records panel and m_unitsLayout null,
// which is why methods reachable from outside test for that. The stretches of 1 above and 2 below
// put the notice a third of the way down the spare height: with 300 pixels to spare, 100 lie above
// it.
void EscalaMedicaAdminScreen::buildDenied(QVBoxLayout *layout)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("accessDenied"));
    auto *l = Layouts::column(box, {24, 48, 24, 48}, 12);
    l->addStretch(1);
    auto *icon = IconFont::glyphLabel(Glyphs::lock, Theme::grey, 48);
    icon->setAlignment(Qt::AlignCenter);
    l->addWidget(icon);
    l->addWidget(EscalaUnitCards::text(QStringLiteral("Você não tem permissão para gerenciar a escala."), 16, QFont::Medium,
                      Theme::textSecondary, Qt::AlignCenter));
    l->addStretch(2);
    layout->addWidget(box, 1);
}

// Builds the page from the top down, then connects the controller, and loads last. The order
// matters at the end: a signal raised by the first load must find its handler in place.
void EscalaMedicaAdminScreen::buildEditor(QVBoxLayout *layout)
{
    // The floating button sits over the body, below the bar.
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("escalaAdminBody"));
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("escalaAdminPage"));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(16, 16, 16, 16);
    pageLayout->setSpacing(0);

    auto heading = [](const QString &content) {
        QLabel *label = EscalaUnitCards::text(content, 22, QFont::Bold, Theme::darkGrey);
        label->setObjectName(QStringLiteral("sectionHeading"));
        return label;
    };
    pageLayout->addWidget(heading(QStringLiteral("Unidades e Horários")));
    pageLayout->addSpacing(16);
    // An empty slot in the page. rebuildUnits keeps one widget in it at a time: the ring, the
    // empty message or the area of cards.
    m_unitsLayout = new QVBoxLayout;
    m_unitsLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addLayout(m_unitsLayout);
    pageLayout->addSpacing(24);
    pageLayout->addWidget(heading(QStringLiteral("Trocas de Plantão")));
    pageLayout->addSpacing(16);
    // The swap records load with the panel's creation, and again with every
    // load of this screen; a saved or deleted record reloads everything.
    m_records = new ShiftChangeRecordsPanel;
    // The load started here comes back through loadStarted below, and that is what renews the
    // records themselves.
    m_records->setReloadHandler([this] { m_controller->load(); });
    pageLayout->addWidget(m_records);
    pageLayout->addStretch(1);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("escalaAdminScroll"));
    m_scroll->setWidget(page);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the width of the viewport, so content that cannot shrink that far is cut
    // off, with no bar to reach it.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bodyLayout->addWidget(m_scroll);
    layout->addWidget(body, 1);

    // The dial is a child of the body but in no layout, so it takes no room from the page. Made
    // after the scroll area, it also stacks above it.
    m_dial = new SpeedDial(body);
    m_dial->setActions({
        {IconFont::icon(Glyphs::timer, Qt::white), QStringLiteral("Gerenciar Horários"), [this] { openTimeSlots(); }, {}, {}},
        {IconFont::icon(Glyphs::groupAdd, Qt::white), QStringLiteral("Adicionar Plantões em Lote"),
         [this] { openBatchEntry(); }, {}, {}},
        {IconFont::icon(Glyphs::swapHoriz, Qt::white), QStringLiteral("Adicionar Troca de Plantão"),
         [this] { openNewSwapRecord(); }, {}, {}},
    });

    // Cells are rebuilt only once a drag is over: the chip it started from
    // must outlive the platform's drag loop.
    connect(DragTracker::instance(), &DragTracker::finished, this, [this] {
        // However many changes arrived during the drag, they cost one rebuild here. A drag that
        // changed nothing leaves the flag unset and the cards as they are. The queued connection
        // lets the code that announced the end of the drag return before the cards go.
        if (m_redrawPending) {
            m_redrawPending = false;
            rebuildUnits();
        }
    }, Qt::QueuedConnection);

    connect(m_controller, &EscalaAdminController::changed, this, &EscalaMedicaAdminScreen::redrawUnits);
    // Generation 1 is the load at the end of this method and is skipped, since the panel is
    // already loading its records; generation 2, say from the refresh button, reloads them.
    connect(m_controller, &EscalaAdminController::loadStarted, this, [this](int generation) {
        // The panel loaded its records when it was made; later loads renew them.
        if (generation > 1)
            m_records->reload();
    });
    connect(m_controller, &EscalaAdminController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    m_controller->load();
}

// ---------------------------------------------------------------- loading

void EscalaMedicaAdminScreen::reload()
{
    // For a user who may not edit, no load is started, as there is nothing on screen to show it.
    if (m_editable)
        m_controller->load();
}

bool EscalaMedicaAdminScreen::doctorsReady() const
{
    // A failed load gives false here just as a pending one does, so false does not mean that the
    // list is still on its way.
    return m_controller->listsState(EscalaAdminController::Lists::Doctors) == Load::State::Loaded;
}

bool EscalaMedicaAdminScreen::unitsReady() const
{
    return m_controller->listsState(EscalaAdminController::Lists::Units) == Load::State::Loaded;
}

// ---------------------------------------------------------------- drawing

void EscalaMedicaAdminScreen::redrawUnits()
{
    // Rebuilding now would delete the chip that the running drag came from. The flag hands the
    // work to the DragTracker::finished handler in buildEditor.
    if (DragTracker::instance()->isActive()) {
        m_redrawPending = true;
        return;
    }
    rebuildUnits();
}

void EscalaMedicaAdminScreen::rebuildUnits()
{
    // The slot exists only in the editor, so this does nothing on the screen with the notice.
    if (!m_unitsLayout)
        return;
    QWidget *content = nullptr;
    const std::optional<ScheduleSet> &schedules = m_controller->schedules();
    // Loading is tested first: during a reload the ring stands in for the cards even if the
    // controller still holds an earlier schedule set.
    if (m_controller->isLoading()) {
        content = new QWidget;
        content->setObjectName(QStringLiteral("unitsLoading"));
        auto *l = new QVBoxLayout(content);
        l->setContentsMargins(16, 32, 16, 32);
        l->addWidget(new ProgressRing(Theme::brandRed, 40, 4), 0, Qt::AlignHCenter | Qt::AlignTop);
        // The old units' height may be kept under the ring, and this stretch takes up the surplus
        // so that the ring stays at the top.
        l->addStretch(1);
    } else if (!schedules || schedules->isEmpty()) {
        content = new QWidget;
        content->setObjectName(QStringLiteral("unitsEmpty"));
        auto *l = new QVBoxLayout(content);
        l->setContentsMargins(16, 32, 16, 32);
        l->addWidget(EscalaUnitCards::text(QStringLiteral("Nenhuma escala encontrada."), 16, QFont::Normal, Theme::textSecondary,
                          Qt::AlignCenter));
    } else {
        QList<QWidget *> cards;
        for (const auto &[key, unit] : *schedules)
            cards.append(unitCard(unit));
        content = new EscalaUnitCardsArea(cards);
    }
    // The old units are deleted later (the cell or chip whose event led here
    // may lie inside). A reload keeps their room under its ring: the page
    // does not shrink under the user and jump up, so whoever changed
    // something further down (a swap record) stays where they were.
    KeepPlace::replace(m_unitsLayout, m_unitsContent, content,
                       m_controller->isLoading() ? KeepPlace::Room::OfOld : KeepPlace::Room::Own);
    // Set only after the replacement, which needs the old value to know what to take out. From
    // here on, the cell lookups search the new content.
    m_unitsContent = content;
}

QWidget *EscalaMedicaAdminScreen::unitCard(const UnitSchedule &unit)
{
    // A card knows nothing of the controller: it reports what was asked for, and the screen
    // decides which dialog or change follows. A rebuild makes new cards, so these connections are
    // made anew for each one.
    auto *card = new EscalaUnitCard(unit);
    connect(card, &EscalaUnitCard::weeklyDropped, this, &EscalaMedicaAdminScreen::dropOnWeeklyCell);
    connect(card, &EscalaUnitCard::weeklyTapped, this, &EscalaMedicaAdminScreen::openWeeklyCell);
    connect(card, &EscalaUnitCard::weeklyEmptyAsked, this, &EscalaMedicaAdminScreen::confirmEmptyCell);
    connect(card, &EscalaUnitCard::weekendRowAsked, this, &EscalaMedicaAdminScreen::openNewWeekendRow);
    connect(card, &EscalaUnitCard::weekendTapped, this, &EscalaMedicaAdminScreen::openWeekendCell);
    connect(card, &EscalaUnitCard::weekendDeleteAsked, this, &EscalaMedicaAdminScreen::confirmDeleteWeekendRow);
    return card;
}

QList<QWidget *> EscalaMedicaAdminScreen::unitCards() const
{
    if (!m_unitsContent)
        return {};
    QList<QWidget *> out;
    // Relies on the cards being direct children of the content and bearing the object name
    // "unitCard". The ring and the empty message have no such children, so the list is empty while
    // either is shown.
    for (QWidget *card : m_unitsContent->findChildren<QWidget *>(QStringLiteral("unitCard"), Qt::FindDirectChildrenOnly))
        out.append(card);
    return out;
}

DutyCell *EscalaMedicaAdminScreen::weeklyCell(int unitId, int day, const QString &slot) const
{
    if (!m_unitsContent)
        return nullptr;
    // A day above 5 finds nothing, whatever the slot, so a weekend cell is never returned from
    // here. The pointer is good only until the next rebuild, so look the cell up again rather than
    // keep it.
    for (DutyCell *cell : m_unitsContent->findChildren<DutyCell *>())
        if (cell->unitId() == unitId && cell->day() == day && cell->slot() == slot && day <= 5)
            return cell;
    return nullptr;
}

DutyCell *EscalaMedicaAdminScreen::weekendCell(int unitId, int day, int week) const
{
    if (!m_unitsContent)
        return nullptr;
    // Weekend cells carry their week in the slot name: day 6 and week 2 look for "weekend_sat_2".
    // Any day but 6 takes the Sunday prefix, and the cell's own day must still match.
    const QString slot =
        (day == 6 ? QStringLiteral("weekend_sat_") : QStringLiteral("weekend_sun_")) + QString::number(week);
    for (DutyCell *cell : m_unitsContent->findChildren<DutyCell *>())
        if (cell->unitId() == unitId && cell->day() == day && cell->slot() == slot)
            return cell;
    return nullptr;
}

// ------------------------------------------------------------------ moves

void EscalaMedicaAdminScreen::dropOnWeeklyCell(const DoctorDragData &drag, int unitId, int day, const QString &slot)
{
    // If the change is announced while the drag is still active, redrawUnits holds the redraw back
    // until it has ended.
    m_controller->moveDoctor(drag, unitId, day, slot);
}

// ---------------------------------------------------------------- dialogs

QCoro::Task<std::optional<int>> EscalaMedicaAdminScreen::ask(QDialog *dialog, bool pressOutsideCloses)
{
    // The guard is taken before the wait, because the screen may be deleted while the dialog is
    // open and the coroutine still resumes. An empty result therefore differs from a rejected
    // dialog: it tells the caller that even m_controller is out of bounds.
    QPointer<EscalaMedicaAdminScreen> self(this);
    const int answer = co_await DialogRunner::run(dialog, pressOutsideCloses);
    if (!Navigator::isMounted(self))
        co_return std::nullopt;
    co_return answer;
}

QCoro::Task<bool> EscalaMedicaAdminScreen::waitForLoaded(EscalaAdminController::Lists lists)
{
    auto loaded = [controller = m_controller, lists] { return controller->listsState(lists) == Load::State::Loaded; };
    if (loaded())
        co_return true;
    // Until the list is there (also when its load failed) only a progress
    // ring, which a press outside closes.
    auto *waiting = new WaitingDialog(QStringLiteral("escalaWaitingDialog"), this);
    // The dialog is the context of the connection, so the handler goes with it. A failed load
    // leaves the ring up, and a later successful one still closes it.
    connect(m_controller, &EscalaAdminController::listsSettled, waiting, [waiting, loaded] {
        if (loaded())
            waiting->accept();
    });
    const std::optional<int> answer = co_await ask(waiting, true);
    // The order of the two tests matters. loaded() reads the controller, a child of the screen,
    // and is reached only if ask() gave an answer, which means the screen is still there.
    co_return answer == QDialog::Accepted && loaded();
}

QCoro::Task<bool> EscalaMedicaAdminScreen::waitForDoctors()
{
    return waitForLoaded(EscalaAdminController::Lists::Doctors);
}

// ------------------------------------------------------------ weekly cells

void EscalaMedicaAdminScreen::openWeeklyCell(int unitId, int day, const QString &slot)
{
    editWeeklyCell(unitId, day, slot);
}

// The slot is taken by value, since the coroutine outlives the call that started it and a
// reference could point at a string that is gone after the first wait.
QCoro::Task<> EscalaMedicaAdminScreen::editWeeklyCell(int unitId, int day, QString slot)
{
    const bool ready = co_await waitForDoctors();
    // ready comes first, because false may mean that the screen is gone, and schedules() reads a
    // member.
    if (!ready || !schedules())
        co_return;
    AddEditShiftDialog::InitialData initial;
    // The unit is looked up after the wait, as a load may have replaced the schedule set
    // meanwhile. The pointer is used at once and not kept; the save handler carries the id
    // instead. An unknown unit leaves the dialog with no doctors chosen.
    if (const UnitSchedule *unit = EscalaAdmin::unitById(*schedules(), unitId))
        initial.doctors = unit->doctorsAt(day, slot);
    QPointer<EscalaAdminController> controller(m_controller);
    auto onSave = [controller, unitId, day, slot](const Json &result) {
        // The dialog reports through this handler, so the answer of ask() below goes unused. A
        // result without "doctors" is passed on as an empty list.
        if (controller)
            controller->saveWeeklyCell(unitId, day, slot, result.value("doctors", Json::array()));
    };
    auto *dialog = new AddEditShiftDialog(DialogMode::editShift, m_controller->references()->doctors(),
                                          editTitle(day, slot), initial, onSave, this);
    co_await ask(dialog, true);
}

void EscalaMedicaAdminScreen::confirmEmptyCell(int unitId, int day, const QString &slot)
{
    QString weekdayText;
    // Days count from 1 and the names from 0, so day 3 reads entry 2. With no schedule or no such
    // unit, the question is asked without the weekday's name.
    if (schedules())
        if (const UnitSchedule *unit = EscalaAdmin::unitById(*schedules(), unitId))
            weekdayText = unit->weekdays.value(day - 1);
    emptyCell(unitId, day, slot, weekdayText);
}

QCoro::Task<> EscalaMedicaAdminScreen::emptyCell(int unitId, int day, QString slot, QString weekdayText)
{
    auto *dialog = deleteConfirmation(QStringLiteral("Tem certeza que deseja remover todos os médicos do plantão de ") +
                                          weekdayText + QStringLiteral(" (") + slot +
                                          QStringLiteral(") desta unidade?"),
                                      this);
    const std::optional<int> answer = co_await ask(dialog, false);
    // An empty answer also compares unequal to Accepted, so this one test covers both a refusal
    // and a screen that is gone.
    if (answer != QDialog::Accepted)
        co_return;
    m_controller->emptyWeeklyCell(unitId, day, slot);
}

// ------------------------------------------------------------ batch entry

void EscalaMedicaAdminScreen::openBatchEntry() { batchEntry(); }

QCoro::Task<> EscalaMedicaAdminScreen::batchEntry()
{
    // Reads the state of doctors and units together and afresh at each call, so the tests before,
    // during and after the wait see the current state.
    auto both = [controller = m_controller] { return controller->listsState(EscalaAdminController::Lists::Both); };
    if (both() != Load::State::Loaded && both() != Load::State::Failed) {
        // A press outside does not close it; a failed load does, with its
        // error, so the user is never left in front of a ring that stays.
        auto *waiting = new WaitingDialog(QStringLiteral("escalaWaitingDialog"), this);
        connect(m_controller, &EscalaAdminController::listsSettled, waiting, [waiting, both] {
            if (both() == Load::State::Loaded)
                waiting->accept();
            else if (both() == Load::State::Failed)
                waiting->reject();
        });
        const std::optional<int> answer = co_await ask(waiting, false);
        // Tests for a missing answer, not for a refusal. QDialog::Rejected is 0 but still an
        // answer, and it must go on to the next test, where the failed load is reported.
        if (!answer)
            co_return;
    }
    // The second test catches a waiting dialog that was closed while the lists were still pending:
    // nothing has failed then, but there is nothing to fill the batch dialog with either.
    if (m_controller->reportListsFailure() || both() != Load::State::Loaded)
        co_return;
    QPointer<EscalaAdminController> controller(m_controller);
    auto onSave = [controller](const Json &body) {
        if (controller)
            controller->addBatch(body);
    };
    const ReferenceData *lists = m_controller->references();
    auto *dialog = new BatchAddShiftDialog(lists->doctors(), lists->units(), onSave, this);
    co_await ask(dialog, false);
}

// --------------------------------------------------------- time slots, swaps

void EscalaMedicaAdminScreen::openTimeSlots() { timeSlots(); }

QCoro::Task<> EscalaMedicaAdminScreen::timeSlots()
{
    QCoro::Task<bool> waiting = waitForLoaded(EscalaAdminController::Lists::Units);
    const bool ready = co_await std::move(waiting);
    if (!ready)
        co_return;
    // The loaded units travel as the route's argument. Without a navigator above the screen
    // nothing opens.
    if (Navigator *navigator = Navigator::of(this))
        navigator->pushNamed(Routes::horariosAdmin, QVariant::fromValue(m_controller->references()->units()));
}

void EscalaMedicaAdminScreen::openNewSwapRecord()
{
    if (m_records)
        m_records->openRecordDialog();
}

// ------------------------------------------------------------ weekend rows

void EscalaMedicaAdminScreen::openNewWeekendRow(int unitId) { newWeekendRow(unitId); }

QCoro::Task<> EscalaMedicaAdminScreen::newWeekendRow(int unitId)
{
    const bool ready = co_await waitForDoctors();
    if (!ready || !schedules())
        co_return;
    const UnitSchedule *unit = EscalaAdmin::unitById(*schedules(), unitId);
    AddEditShiftDialog::InitialData initial;
    // A unit that is no longer in the set is handled like one without a weekend schedule.
    initial.availableWeeks = EscalaAdmin::offeredWeeks(unit ? unit->weekendSchedule : std::nullopt);
    QPointer<EscalaAdminController> controller(m_controller);
    auto onSave = [controller, unitId](const Json &result) {
        if (controller)
            controller->addWeekendRow(unitId, result);
    };
    auto *dialog = new AddEditShiftDialog(DialogMode::addWeekend, m_controller->references()->doctors(),
                                          QStringLiteral("Adicionar Fim de Semana"), initial, onSave, this);
    co_await ask(dialog, true);
}

void EscalaMedicaAdminScreen::openWeekendCell(int unitId, int day, int week) { editWeekendCell(unitId, day, week); }

QCoro::Task<> EscalaMedicaAdminScreen::editWeekendCell(int unitId, int day, int week)
{
    const bool ready = co_await waitForDoctors();
    if (!ready || !schedules())
        co_return;
    AddEditShiftDialog::InitialData initial;
    // weekendDoctors takes the week before the day, the reverse of this method's own order. Both
    // are ints, so the compiler would not notice a swap.
    if (const UnitSchedule *unit = EscalaAdmin::unitById(*schedules(), unitId))
        initial.doctors = EscalaAdmin::weekendDoctors(*unit, week, day);
    QPointer<EscalaAdminController> controller(m_controller);
    auto onSave = [controller, unitId, day, week](const Json &result) {
        if (controller)
            controller->saveWeekendCell(unitId, day, week, result.value("doctors", Json::array()));
    };
    const QString where = QString::number(week) + QChar(0x00AA) + QStringLiteral(" Semana");
    auto *dialog = new AddEditShiftDialog(DialogMode::editShift, m_controller->references()->doctors(),
                                          editTitle(day, where), initial, onSave, this);
    co_await ask(dialog, true);
}

void EscalaMedicaAdminScreen::confirmDeleteWeekendRow(int unitId, int week) { deleteWeekendRow(unitId, week); }

QCoro::Task<> EscalaMedicaAdminScreen::deleteWeekendRow(int unitId, int week)
{
    // The question and the call below name a week but no day: the row goes as a whole, not one of
    // its cells.
    auto *dialog = deleteConfirmation(QStringLiteral("Tem certeza que deseja excluir o ") + EscalaAdmin::weekLabel(week) +
                                          QStringLiteral(" fim de semana da escala desta unidade?"),
                                      this);
    const std::optional<int> answer = co_await ask(dialog, false);
    if (answer != QDialog::Accepted)
        co_return;
    m_controller->deleteWeekendRow(unitId, week);
}
