/*
 * Shows the vacation table of one year and turns the user's choices into controller calls. Filter,
 * year and row actions go to VacationControlController; its signals come back to redraw(),
 * redrawDepartments() or the snack bar. Row actions pass through onAction() to a dialog, and the
 * controller is called from the dialog's callback after acceptance. The screen keeps no vacation
 * data of its own: rows are read from the table's model, year and department from the controller.
 */
#include "widgets/vacations/vacation_control_screen.h"

#include "controllers/vacations/vacation_control_controller.h"
#include "platform/glyphs.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/floating_add_button.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/snack_bar.h"
#include "widgets/theme/theme.h"
#include "widgets/vacations/add_vacation_dialog.h"
#include "widgets/vacations/edit_vacation_dates_dialog.h"
#include "widgets/vacations/vacation_table.h"
#include "widgets/vacations/year_picker_dialog.h"
#include "widgets/theme/layouts.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kMaxTableWidth = 1200;
using Action = VacationTableView::Action;

} // namespace

// The controller starts at the current year. The two bar buttons are missing from the initialisers
// because addAction() creates them in the body, once the bar exists.
VacationControlScreen::VacationControlScreen(UserProfileProvider *profiles, QWidget *parent)
    : QWidget(parent), m_control(new VacationControlController(profiles, QDate::currentDate().year(), this)),
      m_bar(new AppBar(QStringLiteral("vacationControlBar"), QStringLiteral("Controle de Férias"), AppBar::brand())),
      m_departments(new QComboBox), m_body(new LoadStateView(new SectionState(Theme::brandRed, {QStringLiteral("Erro ao carregar dados: "), {},
                                                                  QStringLiteral("Nenhum registro de férias encontrado.")}))),
      m_card(new QFrame), m_table(new VacationTableView)
{
    setObjectName(QStringLiteral("VacationControlScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#VacationControlScreen { background: %1; }").arg(Theme::grey200.name()));
    m_bar->addBackButton(this);
    m_calendarButton = m_bar->addAction(Glyphs::calendarMonth, QStringLiteral("Ver Calendário"));
    m_calendarButton->setObjectName(QStringLiteral("openCalendar"));
    m_yearButton = m_bar->addAction(Glyphs::calendarToday, QStringLiteral("Atualizar Lista"));
    m_yearButton->setObjectName(QStringLiteral("pickYear"));

    // The filter bar.
    auto *filters = new QFrame;
    filters->setObjectName(QStringLiteral("vacationFilters"));
    filters->setStyleSheet(QStringLiteral("#vacationFilters { background: white; }"));
    auto *filterRow = Layouts::row(filters, {16, 8, 16, 8}, 8);
    filterRow->addWidget(Theme::label(QStringLiteral("Filtrar por: "), 15, QFont::Bold, Theme::textPrimary));
    m_departments->setObjectName(QStringLiteral("departmentFilter"));
    m_departments->setPlaceholderText(QStringLiteral("Departamento"));
    m_departments->setAccessibleName(QStringLiteral("Departamento"));
    m_departments->setMinimumWidth(240);
    // Hidden until redrawDepartments() finds the list loaded.
    m_departments->hide();
    filterRow->addWidget(m_departments);
    filterRow->addStretch(1);

    // The table in its card, centred and at most 1200 wide.
    m_card->setObjectName(QStringLiteral("vacationCard"));
    m_card->setStyleSheet(QStringLiteral("#vacationCard { background: white; border-radius: 12px; }"));
    m_card->setMaximumWidth(kMaxTableWidth);
    Theme::addShadow(m_card, 8, QColor(0, 0, 0, 40), QPointF(0, 2), 12);
    auto *cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(0, 8, 0, 8);
    cardLayout->addWidget(m_table);
    // As tall as its rows need, scrolling inside when the page is shorter.
    auto *tablePage = new QWidget;
    auto *pageColumn = new QVBoxLayout(tablePage);
    pageColumn->setContentsMargins(24, 24, 24, 24);
    auto *centring = new QHBoxLayout;
    centring->addStretch(0);
    centring->addWidget(m_card, 1);
    centring->addStretch(0);
    pageColumn->addLayout(centring, 1);
    pageColumn->addStretch(0);
    m_body->addContent(tablePage);

    // Bar and filters lie outside m_body, so the year and department can still be changed while
    // the body shows an error or the text for an empty year.
    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);
    layout->addWidget(m_bar);
    layout->addWidget(filters);
    layout->addWidget(m_body, 1);

    // Decided once, at construction; without the button m_add stays null. The button is a child of
    // m_body but in none of the layouts built here, so it takes no room from the table.
    if (m_control->isManager()) {
        m_add = new FloatingAddButton(m_body, QStringLiteral("Agendar Férias"));
        m_add->setObjectName(QStringLiteral("addVacation"));
        connect(m_add, &QToolButton::clicked, this, &VacationControlScreen::showAddVacationDialog);
    }

    // Without a navigator above this screen the click does nothing.
    connect(m_calendarButton, &QToolButton::clicked, this, [this] {
        // The table is not reloaded when the calendar closes.
        if (Navigator *navigator = Navigator::of(this))
            navigator->pushNamed(Routes::vacationCalendar);
    });
    connect(m_yearButton, &QToolButton::clicked, this, &VacationControlScreen::showYearPicker);
    // activated is emitted for the user's choices, not for setCurrentIndex(), so refilling the
    // list does not set the department again. The first item carries no data: its invalid QVariant
    // becomes nullopt, meaning every department, while an item with id 7 gives 7.
    connect(m_departments, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_departments->itemData(index);
        m_control->setDepartment(id.isValid() ? std::optional<int>(id.toInt()) : std::nullopt);
    });
    connect(m_table, &VacationTableView::actionTriggered, this,
            [this](int row, VacationTableView::Action action) { onAction(row, int(action)); });
    connect(m_control, &VacationControlController::changed, this, &VacationControlScreen::redraw);
    // Rows grow and shrink with the width their names get.
    connect(m_table, &VacationTableView::contentHeightChanged, this, &VacationControlScreen::fitCard);
    connect(m_control, &VacationControlController::departmentsChanged, this, &VacationControlScreen::redrawDepartments);
    connect(m_control, &VacationControlController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    // Comes last, so that signals sent during the call find their connections in place.
    m_control->start();
}

void VacationControlScreen::redraw()
{
    if (!m_body->showLoadState(m_control->state(), m_control->error()))
        return;
    // The rows must be in the model before fitCard(), which measures them, and the card gets its
    // height before the content is shown.
    m_table->tableModel()->setEntries(m_control->entries(), m_control->isManager());
    fitCard();
    m_body->showContent();
}

// The 16 stands for the card layout's margins of 8 above and 8 below and has to change with them.
// Room for the horizontal scroll bar is counted even when it is not showing: rows of 400 and a bar
// of 14 give a limit of 430. Being a maximum, it still lets the card shrink on a short page.
void VacationControlScreen::fitCard()
{
    m_card->setMaximumHeight(m_table->contentHeight() + m_table->horizontalScrollBar()->sizeHint().height() + 16);
}

void VacationControlScreen::redrawDepartments()
{
    if (m_control->departmentsState() != VacationControlController::DepartmentsState::Loaded) {
        // A failed list only hides the filter; the table keeps every department.
        m_departments->hide();
        return;
    }
    // Clearing and refilling changes the current index several times; listeners should not see
    // those steps.
    const QSignalBlocker block(m_departments);
    m_departments->clear();
    m_departments->addItem(QStringLiteral("Todos os Departamentos"));
    for (const CatalogueEntry &department : m_control->departments())
        m_departments->addItem(CatalogueEntries::nome(department), CatalogueEntries::id(department));
    // findData() returns -1 for an id that is not in the list, and max() turns that into 0, the
    // item for every department. That item therefore has to stay first.
    const int selected = m_control->departmentId() ? m_departments->findData(*m_control->departmentId()) : 0;
    m_departments->setCurrentIndex(std::max(0, selected));
    m_departments->show();
}

// The action travels as an int because the header only forward-declares VacationTableView and
// cannot name its nested enum.
void VacationControlScreen::onAction(int row, int action)
{
    switch (Action(action)) {
    case Action::Observations: showObservations(row); return;
    case Action::EditDates: showEditDates(row); return;
    case Action::Approve: askDecision(row, VacationStatus::approved); return;
    case Action::Reject: askDecision(row, VacationStatus::rejected); return;
    }
}

// Serves both decisions; the status picks the wording and the button colour and is what decide()
// receives. The callback holds the id rather than the row, since a reload may put another vacation
// in that row while the question is open.
void VacationControlScreen::askDecision(int row, const QString &status)
{
    const VacationEntry entry = m_table->tableModel()->entryAt(row);
    const bool approve = status == VacationStatus::approved;
    // Both values go into one arg() call, so a "%1" inside a user's name is not replaced.
    auto *dialog = AppAlertDialog::confirmation(
        QStringLiteral("Confirmar Ação"),
        QStringLiteral("Você tem certeza que deseja %1 as férias de %2?")
            .arg(approve ? QStringLiteral("aprovar") : QStringLiteral("rejeitar"), entry.userName),
        approve ? QStringLiteral("Aprovar") : QStringLiteral("Rejeitar"), approve ? Theme::success : Theme::failure,
        this);
    dialog->setObjectName(QStringLiteral("confirmVacationDecision"));
    const int id = entry.id;
    DialogRunner::open(dialog, this, [this, id, status](int result) {
        if (result == QDialog::Accepted)
            m_control->decide(id, status);
    }, true);
}

void VacationControlScreen::showObservations(int row)
{
    const VacationEntry &entry = m_table->tableModel()->entryAt(row);
    // Missing observations give an empty box. A plain text widget shows what was typed literally,
    // even if it looks like markup.
    auto *text = new QPlainTextEdit(entry.observations.value_or(QString()));
    text->setObjectName(QStringLiteral("observationsText"));
    text->setReadOnly(true);
    text->setFrameShape(QFrame::NoFrame);
    text->setMinimumHeight(120);
    text->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; font-size: 15px; }"));
    auto *close = AppAlertDialog::textButton(QStringLiteral("Fechar"));
    close->setObjectName(QStringLiteral("close"));
    auto *dialog = new AppAlertDialog(QStringLiteral("Observações de ") + entry.userName, QString(), text, {close}, this);
    dialog->setObjectName(QStringLiteral("vacationObservationsDialog"));
    connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    DialogRunner::open(dialog, this, [](int) {}, true);
}

void VacationControlScreen::showEditDates(int row)
{
    const VacationEntry entry = m_table->tableModel()->entryAt(row);
    auto *dialog = new EditVacationDatesDialog(entry, this);
    const int id = entry.id;
    // The chosen dates live in the dialog, so it must still exist when this callback runs.
    DialogRunner::open(dialog, this, [this, dialog, id](int result) {
        if (result == QDialog::Accepted)
            m_control->changeDates(id, dialog->startDate(), dialog->endDate());
    });
}

// The dialog sends the request itself and is accepted once the backend took it, so all that
// remains here is to fetch the table again.
void VacationControlScreen::showAddVacationDialog()
{
    auto *dialog = new AddVacationDialog(this);
    DialogRunner::open(dialog, this, [this](int result) {
        if (result == QDialog::Accepted)
            m_control->reload();
    });
}

void VacationControlScreen::showYearPicker()
{
    auto *dialog = new YearPickerDialog(m_control->yearChoices(), m_control->year(), this);
    // A dismissed picker leaves the year as it is and starts no load.
    DialogRunner::open(dialog, this, [this, dialog](int result) {
        if (result == QDialog::Accepted)
            m_control->setYear(dialog->chosenYear());
    }, true);
}
