/*
 * Shows vacations as coloured dots on a month and as cards for the selected day. The constructor
 * builds and wires the widgets and starts the load last; the controller's changed signal then
 * leads to redraw(), which refreshes the dots and rebuilds the cards once the load state allows
 * it. Taps and month turns go the other way, into the controller, which holds the selected day,
 * the focused day and the index of statuses by day. Legend, dots and chips take their colours from
 * the same function, so they agree.
 */
#include "widgets/vacations/vacation_calendar_screen.h"

#include "controllers/vacations/vacation_calendar_controller.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/flow_layout.h"
#include "widgets/common/month_calendar.h"
#include "widgets/common/load_state_view.h"
#include "widgets/theme/theme.h"
#include "widgets/vacations/vacation_status_style.h"
#include "widgets/theme/layouts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kCalendarMaxWidth = 1200;

// The dot is a 12 pixel square whose 6 pixel radius rounds it into a circle; a new size needs a
// radius of half that size.
QWidget *legendItem(const QString &label, const QColor &color)
{
    auto *item = new QWidget;
    auto *row = Layouts::row(item, {0, 0, 0, 0}, 6);
    auto *dot = new QFrame;
    dot->setFixedSize(12, 12);
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px;").arg(color.name()));
    row->addWidget(dot);
    row->addWidget(Theme::label(label, 14, QFont::Normal, Theme::textPrimary));
    return item;
}

// Builds a card from copies of the entry's texts and keeps no reference to the entry, so the card
// does not depend on the controller's data afterwards.
QWidget *entryCard(const VacationEntry &entry)
{
    auto *card = Theme::whiteCard(QStringLiteral("vacationDayCard"), 10);
    Theme::addShadow(card, 6, QColor(0, 0, 0, 30), QPointF(0, 1), 10);
    auto *row = Layouts::row(card, {16, 10, 16, 10}, 12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = Theme::label(entry.userName, 16, QFont::DemiBold, Theme::textPrimary);
    name->setObjectName(QStringLiteral("vacationDayName"));
    name->setWordWrap(true);
    texts->addWidget(name);
    // The year is left out: a vacation from 28 December to 5 January reads "De 28/12 a 05/01".
    auto *period = Theme::label(QStringLiteral("De %1 a %2").arg(entry.startDate.date().toString(QStringLiteral("dd/MM")),
                                                                 entry.endDate.date().toString(QStringLiteral("dd/MM"))),
                                14, QFont::Normal, Theme::textSecondary);
    period->setObjectName(QStringLiteral("vacationDayPeriod"));
    texts->addWidget(period);
    row->addLayout(texts, 1);
    auto *chip = Theme::label(entry.status.toUpper(), 12, QFont::Bold, Qt::white);
    chip->setObjectName(QStringLiteral("vacationDayChip"));
    // The colour is looked up with the status as stored; the upper-case form is just for display.
    chip->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 12px; padding: 4px 10px;")
                            .arg(VacationStatusStyle::calendarColor(entry.status).name()));
    row->addWidget(chip, 0, Qt::AlignVCenter);
    return card;
}

} // namespace

VacationCalendarScreen::VacationCalendarScreen(QWidget *parent)
    : QWidget(parent), m_calendarState(new VacationCalendarController(QDate::currentDate(), this)),
      m_body(new LoadStateView(new SectionState(Theme::brandRed, {QStringLiteral("Erro: ")}))), m_calendar(new MonthCalendar),
      m_dayList(new QWidget), m_dayHeading(Theme::label(QString(), 18, QFont::Bold, Theme::textPrimary)),
      m_dayCards(new QVBoxLayout)
{
    setObjectName(QStringLiteral("VacationCalendarScreen"));
    // A plain QWidget subclass paints its style sheet background only with this attribute. The
    // name selector in the sheet keeps the grey from spreading to the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#VacationCalendarScreen { background: %1; }").arg(Theme::grey200.name()));
    auto *bar = new AppBar(QStringLiteral("vacationCalendarBar"), QStringLiteral("Calendário de Férias"), AppBar::brand());
    bar->addBackButton(this);

    // The calendar in its card.
    auto *card = Theme::whiteCard(QStringLiteral("vacationCalendarCard"), 12);
    Theme::addShadow(card, 8, QColor(0, 0, 0, 40), QPointF(0, 2), 12);
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(12, 12, 12, 12);
    m_calendar->setMinimumHeight(360);
    m_calendar->setSelectionColor(Theme::darkGrey);
    // The calendar starts from the controller's days, so the highlighted day and the cards below
    // agree from the beginning.
    m_calendar->setFocusedDay(m_calendarState->focusedDay());
    m_calendar->setSelectedDay(m_calendarState->selectedDay());
    cardLayout->addWidget(m_calendar);

    auto *legend = new QWidget;
    legend->setObjectName(QStringLiteral("vacationLegend"));
    // A flow layout lets the legend wrap onto further lines when the page is narrow.
    auto *legendFlow = new FlowLayout(24, 8, Qt::AlignHCenter);
    legendFlow->setContentsMargins(0, 0, 0, 0);
    legend->setLayout(legendFlow);
    legendFlow->addWidget(legendItem(QStringLiteral("Aprovada"), VacationStatusStyle::calendarColor(VacationStatus::approved)));
    legendFlow->addWidget(legendItem(QStringLiteral("Solicitada"), VacationStatusStyle::calendarColor(VacationStatus::requested)));
    legendFlow->addWidget(legendItem(QStringLiteral("Rejeitada"), VacationStatusStyle::calendarColor(VacationStatus::rejected)));

    m_dayList->setObjectName(QStringLiteral("vacationDayList"));
    m_dayHeading->setObjectName(QStringLiteral("vacationDayHeading"));
    auto *dayLayout = Layouts::column(m_dayList, {0, 0, 0, 0}, 8);
    dayLayout->addWidget(m_dayHeading);
    m_dayCards->setSpacing(8);
    dayLayout->addLayout(m_dayCards);

    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("vacationCalendarColumn"));
    column->setMaximumWidth(kCalendarMaxWidth);
    auto *columnLayout = Layouts::column(column, {0, 0, 0, 0}, 0);
    columnLayout->addWidget(card);
    columnLayout->addSpacing(16);
    columnLayout->addWidget(legend);
    columnLayout->addSpacing(24);
    columnLayout->addWidget(m_dayList);
    columnLayout->addStretch(1);

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("vacationCalendarPage"));
    page->setStyleSheet(QStringLiteral("#vacationCalendarPage { background: transparent; }"));
    // The column has the only non-zero stretch and takes the width up to its maximum; the empty
    // stretches share what is left. A page 1632 wide has 1600 inside its margins, so the column
    // gets 1200 and about 200 stay free on each side.
    auto *centring = new QHBoxLayout(page);
    centring->setContentsMargins(16, 16, 16, 16);
    centring->addStretch(0);
    centring->addWidget(column, 1);
    centring->addStretch(0);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("vacationCalendarScroll"));
    // Makes the page follow the viewport's width, which the centring above depends on.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // The scroll area, its viewport and the page must all be see-through for the screen's grey to
    // show behind the card.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(page);

    m_body->addContent(scroll);
    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);
    layout->addWidget(bar);
    layout->addWidget(m_body, 1);

    // The calendar asks for a day's dots through this callback, so the colours come from the index
    // as it is at that moment and no copy is kept here.
    m_calendar->setDotColors([this](QDate day) {
        QList<QColor> colors;
        for (const QString &status : m_calendarState->index().statusesOn(day))
            colors.append(VacationStatusStyle::calendarColor(status));
        return colors;
    });
    // The highlight moves only if the controller takes the day. The cards are not touched here:
    // they follow when the controller signals a change and redraw() runs.
    connect(m_calendar, &MonthCalendar::dayTapped, this, [this](QDate day) {
        if (m_calendarState->selectDay(day))
            m_calendar->setSelectedDay(day);
    });
    connect(m_calendar, &MonthCalendar::monthTurned, this,
            [this](QDate focused) { m_calendarState->setFocusedDay(focused); });
    connect(m_calendarState, &VacationCalendarController::changed, this, &VacationCalendarScreen::redraw);
    // Comes after the connections, so that a change signalled during the call already reaches
    // redraw().
    m_calendarState->load();
}

void VacationCalendarScreen::redraw()
{
    // A year without vacations still shows its calendar.
    if (!m_body->showLoad(m_calendarState->state(), m_calendarState->error()))
        return;
    m_calendar->refresh();
    rebuildDayList();
}

// Old cards are cleared before the emptiness check, so a day without vacations does not keep those
// of the day selected before. The pointers from the controller are used just within this call.
void VacationCalendarScreen::rebuildDayList()
{
    clearLayout(m_dayCards);
    const QList<const VacationEntry *> entries = m_calendarState->selectedEntries();
    m_dayList->setVisible(!entries.isEmpty());
    if (entries.isEmpty())
        return;
    m_dayHeading->setText(QStringLiteral("Férias em ") + m_calendarState->selectedDay().toString(QStringLiteral("dd/MM/yyyy")));
    for (const VacationEntry *entry : entries)
        m_dayCards->addWidget(entryCard(*entry));
}
