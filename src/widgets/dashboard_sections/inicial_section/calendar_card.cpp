/*
 * Shows a month calendar with the chosen day's events listed below it, both inside one scroll
 * area. The day markers and the list read from the calendar provider through eventsForDay, and the
 * card keeps no copy of the events. A tap on another day or a change in the provider rebuilds the
 * list.
 */
#include "widgets/dashboard_sections/inicial_section/calendar_card.h"

#include "app/theme.h"
#include "platform/icon_font.h"
#include "platform/month_calendar.h"
#include "providers/calendar_provider.h"
#include "providers/user_profile_provider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

// Today starts out both as the focused day, which tells the calendar where it stands, and as the
// selected day, whose events are listed.
CalendarCard::CalendarCard(CalendarProvider *calendar, UserProfileProvider *profiles, QWidget *parent)
    : BaseCard(parent), m_provider(calendar), m_profiles(profiles), m_calendar(new MonthCalendar), m_list(new QWidget),
      m_listLayout(new QVBoxLayout(m_list)), m_focused(QDate::currentDate()), m_selected(m_focused)
{
    column()->setContentsMargins(12, 12, 12, 12);
    auto *area = new QScrollArea;
    area->setObjectName(QStringLiteral("calendarScroll"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Theme::makeTransparent(area);
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 4, 0);
    col->setSpacing(8);
    m_calendar->setMinimumHeight(260);
    col->addWidget(m_calendar);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(6);
    m_list->setObjectName(QStringLiteral("calendarEvents"));
    col->addWidget(m_list);
    col->addStretch(1);
    area->setWidget(inner);
    column()->addWidget(area, 1);

    m_calendar->setFocusedDay(m_focused);
    m_calendar->setSelectedDay(m_selected);
    // The marker value is the number of events on that day: three events give 3, none gives 0.
    m_calendar->setMarkers([this](QDate day) { return int(eventsForDay(day).size()); });
    connect(m_calendar, &MonthCalendar::dayTapped, this, &CalendarCard::onDayTapped);
    // Turning the month only moves the focused day.
    connect(m_calendar, &MonthCalendar::monthTurned, this, [this](QDate focused) { m_focused = focused; });
    // Without a provider the calendar still works, but each day is empty.
    if (m_provider) {
        connect(m_provider, &CalendarProvider::changed, this, [this] {
            // Markers and list both depend on the provider's data, so both have to be renewed.
            m_calendar->refresh();
            rebuildList();
        });
    }
    rebuildList();
}

QList<CalendarEvent> CalendarCard::eventsForDay(QDate day) const
{
    return m_provider ? m_provider->eventsOn(day) : QList<CalendarEvent>();
}

// Tapping the selected day again changes nothing. For another day the members are set before
// rebuildList, which reads them.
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

// Empties the layout and creates one framed entry for each event of the selected day, or of the
// focused day if none is selected.
void CalendarCard::rebuildList()
{
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // deleteLater waits for the event loop; hiding at once keeps the old entry from
            // showing among the new ones.
            w->hide();
            w->deleteLater();
        }
        // The layout item is separate from its widget, and after takeAt it belongs to the caller.
        delete item;
    }
    for (const CalendarEvent &event : eventsForDay(m_selected.value_or(m_focused))) {
        auto *entry = new QFrame;
        entry->setObjectName(QStringLiteral("calendarEvent"));
        entry->setProperty("eventId", event.id);
        // The name selector limits the border to the frame. QLabel is a QFrame too, so a plain
        // type selector would also outline the icon and title.
        entry->setStyleSheet(QStringLiteral("#calendarEvent { border: 1px solid %1; border-radius: 10px; background: white; }")
                                 .arg(Theme::cssColor(event.color)));
        auto *row = new QHBoxLayout(entry);
        row->setContentsMargins(10, 6, 6, 6);
        auto *icon = new QLabel;
        IconFont::setGlyph(icon, {IconFont::Style::MaterialOutlined, 0xE878}, event.color, 20);
        row->addWidget(icon);
        auto *title = Theme::label(event.title, 14, QFont::Medium, Theme::textPrimary);
        title->setObjectName(QStringLiteral("eventTitle"));
        title->setWordWrap(true);
        row->addWidget(title, 1);
        m_listLayout->addWidget(entry);
    }
}

// Reads the titles from the entries in the layout, in display order. Old entries awaiting deletion
// have already been taken out and do not appear.
QStringList CalendarCard::listedTitles() const
{
    QStringList titles;
    for (int i = 0; i < m_listLayout->count(); ++i) {
        if (QWidget *w = m_listLayout->itemAt(i)->widget())
            titles << w->findChild<QLabel *>(QStringLiteral("eventTitle"))->text();
    }
    return titles;
}
