/*
 * Shows a month calendar above the list of events for one selected day, both fed from the same
 * provider query. Tapping a day moves the selection and rebuilds the list, while a provider change
 * refreshes the calendar and rebuilds the list from scratch. Two dates are kept apart: the focused
 * day follows the month on view, and the selected day decides what is listed. Rows open a details
 * dialog, which leads on to the edit form or to a delete through the event writer.
 */
#include "widgets/behaviour/focus_return.h"
#include "widgets/home/calendar_card.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "controllers/home/calendar_event_writer.h"
#include "providers/calendar_provider.h"
#include "providers/user_profile_provider.h"
#include "widgets/behaviour/tap_target.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/month_calendar.h"
#include "widgets/common/snack_bar.h"
#include "widgets/home/add_edit_event_dialog.h"
#include "widgets/home/view_event_details_dialog.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QScrollArea>
#include <QVBoxLayout>

// m_selected copies m_focused, which works because the header declares m_focused first. Both start
// as today, so the card opens with today's events listed.
CalendarCard::CalendarCard(CalendarProvider *calendar, UserProfileProvider *profiles, QWidget *parent)
    : BaseCard(parent), m_provider(calendar), m_writer(new CalendarEventWriter(calendar, this)), m_profiles(profiles), m_calendar(new MonthCalendar), m_list(new QWidget),
      m_listLayout(new QVBoxLayout(m_list)), m_focused(QDate::currentDate()), m_selected(m_focused)
{
    column()->setContentsMargins(12, 12, 12, 12);
    // The details dialog has closed already when a delete fails: without a
    // word the event would look deleted until the next reload.
    connect(m_writer, &CalendarEventWriter::feedback, this,
            [this](const Feedback &feedback) { SnackBar::show(this, feedback); });
    auto *inner = new QWidget;
    auto *col = Layouts::column(inner, {0, 0, 4, 0}, 8);
    m_calendar->setMinimumHeight(260);
    col->addWidget(m_calendar);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(6);
    m_list->setObjectName(QStringLiteral("calendarEvents"));
    col->addWidget(m_list);
    col->addStretch(1);
    column()->addWidget(scrollingInside(inner, QStringLiteral("calendarScroll")), 1);

    m_calendar->setFocusedDay(m_focused);
    m_calendar->setSelectedDay(m_selected);
    // The callback queries the provider at each call, so the calendar's markers have no separate
    // copy of the events that could fall out of step with the list.
    m_calendar->setMarkers([this](QDate day) { return int(eventsForDay(day).size()); });
    connect(m_calendar, &MonthCalendar::dayTapped, this, &CalendarCard::onDayTapped);
    // Turning the month only moves the focused day.
    connect(m_calendar, &MonthCalendar::monthTurned, this, [this](QDate focused) { m_focused = focused; });
    // Without a provider the card still works as a bare calendar: eventsForDay returns an empty
    // list and no row is built.
    if (m_provider) {
        connect(m_provider, &CalendarProvider::changed, this, [this] {
            m_calendar->refresh();
            rebuildList();
        });
    }
    // The provider may have loaded before this card was made, in which case no change signal is
    // due, so the list is filled once by hand.
    rebuildList();
}

QList<CalendarEvent> CalendarCard::eventsForDay(QDate day) const
{
    return m_provider ? m_provider->eventsOn(day) : QList<CalendarEvent>();
}

// The selection is stored before rebuildList runs, because that method reads m_selected to choose
// the day. Turning the month does not come through here, so the list stays on the selected day
// while another month is on view.
void CalendarCard::onDayTapped(QDate day)
{
    if (m_selected == day)
        return;
    m_selected = day;
    m_focused = day;
    m_calendar->setSelectedDay(day);
    m_calendar->setFocusedDay(day);
    rebuildList();
}

void CalendarCard::rebuildList()
{
    clearLayout(m_listLayout);
    const bool canPost = m_profiles && m_profiles->canPostNotice();
    for (const CalendarEvent &event : eventsForDay(m_selected.value_or(m_focused)))
        m_listLayout->addWidget(buildEntry(event, canPost));
}

// The tap handler captures the event by value, since the row outlives the temporary list that
// rebuildList loops over.
QWidget *CalendarCard::buildEntry(const CalendarEvent &event, bool canPost)
{
    // A click on it, Enter or space opens the event.
    auto *entry = new QFrame;
    TapTarget::attach(entry, [this, event] { showViewEventDetailsDialog(event); }, 10);
    entry->setObjectName(QStringLiteral("calendarEvent"));
    entry->setProperty("eventId", event.id);
    FocusReturn::setRecord(entry, event.id);
    // The selector names the row's object, so the border does not spread to the labels inside,
    // which are frames too.
    entry->setStyleSheet(QStringLiteral("#calendarEvent { border: 1px solid %1; border-radius: 10px; background: white; }")
                             .arg(Theme::cssColor(event.color)));
    auto *row = new QHBoxLayout(entry);
    row->setContentsMargins(10, 6, 6, 6);
    auto *icon = IconFont::glyphLabel(Glyphs::event, event.color, 20);
    row->addWidget(icon);
    auto *title = Theme::label(event.title, 14, QFont::Medium, Theme::textPrimary);
    title->setObjectName(QStringLiteral("eventTitle"));
    title->setWordWrap(true);
    row->addWidget(title, 1);
    if (canPost) {
        auto *more = new QToolButton;
        more->setObjectName(QStringLiteral("eventMenu"));
        more->setAutoRaise(true);
        more->setIcon(IconFont::icon(Glyphs::moreVert, Theme::greyDark, 20));
        more->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(more);
        QAction *remove = menu->addAction(QStringLiteral("Excluir"));
        const int id = event.id;
        // The slot belongs to the card and carries just the id, so it needs nothing from the row,
        // which the next rebuild replaces.
        connect(remove, &QAction::triggered, this, [this, id] { deleteEvent(id); });
        more->setMenu(menu);
        row->addWidget(more);
    }
    return entry;
}

// The edit right is read when the dialog opens and handed over as a plain flag. Both callbacks
// hold their own copies, so a reload under the open dialog does not change which event they act
// on.
void CalendarCard::showViewEventDetailsDialog(const CalendarEvent &event)
{
    const bool canEdit = m_profiles && m_profiles->canPostNotice();
    const int id = event.id;
    auto *dialog = new ViewEventDetailsDialog(
        event, [this, event] { showAddEditEventDialog(event); }, [this, id] { deleteEvent(id); }, canEdit, window());
    DialogRunner::open(dialog, this, [](int) {}, true);
}

void CalendarCard::showAddEditEventDialog(const CalendarEvent &event)
{
    // The selected day is joined with the current time: with 10 March selected at 14:30, the form
    // receives 10 March 14:30.
    const QDateTime initial = m_selected ? QDateTime(*m_selected, QTime::currentTime()) : QDateTime::currentDateTime();
    DialogRunner::open(new AddEditEventDialog(m_provider, event, initial, window()), this, [](int) {});
}

// The menu and the details dialog drop the returned task. The coroutine starts at the call and
// keeps its own copy of the id, so the removal still runs, and a failure comes back through the
// writer's feedback signal.
QCoro::Task<> CalendarCard::deleteEvent(int id)
{
    co_await m_writer->remove(id);
}

QStringList CalendarCard::listedTitles() const
{
    QStringList titles;
    for (int i = 0; i < m_listLayout->count(); ++i) {
        // Each row must keep a label named "eventTitle", as buildEntry gives it, because the
        // lookup result is used without a null check.
        if (QWidget *w = m_listLayout->itemAt(i)->widget())
            titles << w->findChild<QLabel *>(QStringLiteral("eventTitle"))->text();
    }
    return titles;
}
