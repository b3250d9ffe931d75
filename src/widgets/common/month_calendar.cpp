/*
 * Shows one month of painted day cells under a title with two chevrons. m_focused decides the
 * month: the chevrons, setFocusedDay and the grid's own page change write it and then call
 * showMonth, which brings title, buttons and grid into line. The grid's selected date is something
 * else, the day the keyboard stands on, and m_selected is the day the owner marked. Cells keep no
 * state of their own: painting asks the calendar for circle and dots, so the setters end in a
 * refresh. Choosing a day emits dayTapped and leaves m_selected as it was.
 */
#include "widgets/common/month_calendar.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/theme/theme.h"
#include "widgets/behaviour/activation_keys.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/behaviour/wheel_guard.h"
#include "widgets/theme/layouts.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QLocale kLocale(QLocale::Portuguese, QLocale::Brazil);
// Bounds the counts a Markers function returns; a list from DotColors is drawn whole.
constexpr int kMaxDots = 4;

} // namespace

// The grid of days, painted cell by cell.
class MonthCalendar::Grid : public QCalendarWidget {
public:
    explicit Grid(MonthCalendar *owner) : QCalendarWidget(owner), m_owner(owner) {}
    // updateCells() is protected in QCalendarWidget; this lets the calendar ask for a repaint.
    void repaintCells() { updateCells(); }

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override
    {
        // The painter serves other cells too, so pen, brush and render hint are put back at the
        // end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QColor circle = m_owner->circleColor(date);
        const bool circled = circle.isValid();
        // Qt counts days from Monday = 1, so 6 and 7 are Saturday and Sunday.
        const bool weekend = date.dayOfWeek() >= 6;
        const bool inMonth = date.month() == monthShown() && date.year() == yearShown();
        QFont font = this->font();
        const int side = std::min(rect.width(), rect.height()) - 6;
        if (circled) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(circle);
            // QRect::center() rounds down on even sizes, hence the + 1. In a 48 x 40 cell at the
            // origin side is 34 and the centre (23, 19), so the circle starts at (7, 3) and leaves
            // 7 px on both sides, 3 above and below.
            painter->drawEllipse(QRect(rect.center().x() - side / 2 + 1, rect.center().y() - side / 2 + 1, side, side));
        }
        // The first match wins: a circled day is light whatever its month, and a Saturday of a
        // neighbouring month is grey, not red.
        QColor ink = Theme::textPrimary;
        if (circled)
            ink = QColor(0xFF, 0xF5, 0xF5);
        else if (!inMonth)
            ink = Theme::grey400;
        else if (weekend)
            ink = Theme::red200;
        painter->setPen(ink);
        painter->setFont(font);
        // Cutting the bottom off the rectangle lifts the number to make room for the dots: 8 px
        // less in a 40 px cell moves it up by 4.
        const QRect textRect = rect.adjusted(0, 0, 0, -std::max(4, rect.height() / 5));
        painter->drawText(textRect, Qt::AlignCenter, QString::number(date.day()));

        const QList<QColor> colors = m_owner->dotColorsOn(date);
        if (!colors.isEmpty()) {
            // 7 px dots with 1.5 px on either side, centred under the number.
            const qreal d = 7.0;
            const qreal step = d + 3.0;
            const qreal y = rect.bottom() - std::max(3.0, rect.height() / 7.0);
            // Half the row's span to the left of the centre: three dots with a step of 10 stand at
            // -10, 0 and +10.
            qreal x = rect.center().x() - step * (colors.size() - 1) / 2.0;
            painter->setPen(Qt::NoPen);
            for (const QColor &color : colors) {
                painter->setBrush(color);
                painter->drawEllipse(QPointF(x, y), d / 2, d / 2);
                x += step;
            }
        }
        // Coloured dots take precedence; the plain count is asked for only when the day has none.
        const int dots = colors.isEmpty() ? m_owner->dotsOn(date) : 0;
        if (dots > 0) {
            const qreal r = std::max(1.5, rect.height() / 22.0);
            const qreal gap = r * 3;
            const qreal y = rect.bottom() - std::max(3.0, rect.height() / 7.0);
            qreal x = rect.center().x() - gap * (dots - 1) / 2.0;
            painter->setPen(Qt::NoPen);
            // The dots of a circled day lie on the circle, so they are drawn white there.
            painter->setBrush(circled ? QColor(Qt::white) : Theme::darkGrey);
            for (int i = 0; i < dots; ++i, x += gap)
                painter->drawEllipse(QPointF(x, y), r, r);
        }
        // The keyboard's day: the ring round where its circle is.
        if (date == selectedDate() && FocusMark::isShown(m_owner->m_days)) {
            // The ring runs 3 px outside the circle and shares its centre: side 34 gives a reach
            // of 17 + 3 = 20.
            const qreal reach = side / 2.0 + 3;
            const QPointF centre(rect.center().x() + 1, rect.center().y() + 1);
            FocusMark::paintInside(*painter, QRectF(centre - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)), reach);
        }
        painter->restore();
    }

private:
    MonthCalendar *m_owner;
};

// m_days is the table inside Qt's calendar, the widget that takes focus and keys. It is searched
// for in m_grid, so the class has to declare m_grid before it.
MonthCalendar::MonthCalendar(QWidget *parent)
    : QWidget(parent), m_grid(new Grid(this)), m_days(m_grid->findChild<QTableView *>()), m_title(new QLabel),
      m_previous(new QToolButton), m_next(new QToolButton), m_focused(QDate::currentDate())
{
    setObjectName(QStringLiteral("monthCalendar"));
    m_grid->setLocale(kLocale);
    m_grid->setFirstDayOfWeek(Qt::Sunday);
    m_grid->setMinimumDate(firstDay);
    m_grid->setMaximumDate(lastDay);
    m_grid->setNavigationBarVisible(false);
    m_grid->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_grid->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    m_grid->setGridVisible(false);
    m_grid->setSelectionMode(QCalendarWidget::SingleSelection);
    QTextCharFormat dayNames;
    dayNames.setForeground(Theme::textSecondary);
    m_grid->setHeaderTextFormat(dayNames);
    // These formats colour only the header row, because paintCell chooses the ink of the days
    // itself.
    QTextCharFormat weekendHeader;
    weekendHeader.setForeground(Theme::red200);
    m_grid->setWeekdayTextFormat(Qt::Saturday, weekendHeader);
    m_grid->setWeekdayTextFormat(Qt::Sunday, weekendHeader);
    m_days->setStyleSheet(QStringLiteral("QTableView { background: transparent; selection-background-color: transparent; }"));
    // The keyboard's day carries the mark, not a ring round the grid; a
    // typed key opens no date box of the grid's own.
    FocusMark::setPaintedByControl(m_days);
    m_grid->setDateEditEnabled(false);
    m_days->installEventFilter(this);
    // The grid's own wheel step moves its hidden current day by weeks, and
    // with it the month; months turn by the chevrons only, and the wheel
    // scrolls what holds the calendar.
    WheelGuard::passOnAlways(this);

    m_title->setObjectName(QStringLiteral("monthTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    Theme::setTextStyle(m_title, 18, QFont::DemiBold);
    m_previous->setObjectName(QStringLiteral("previousMonth"));
    m_next->setObjectName(QStringLiteral("nextMonth"));
    m_previous->setToolTip(QStringLiteral("Mês anterior"));
    m_next->setToolTip(QStringLiteral("Próximo mês"));
    for (auto [button, glyph] : {std::pair{m_previous, Glyphs::chevronLeft}, std::pair{m_next, Glyphs::chevronRight}}) {
        button->setIcon(IconFont::icon(glyph, Theme::darkGrey, 24));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
    }

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(m_previous);
    header->addWidget(m_title, 1);
    header->addWidget(m_next);
    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 4);
    layout->addLayout(header);
    layout->addWidget(m_grid, 1);

    connect(m_previous, &QToolButton::clicked, this, [this] {
        // addMonths() shortens the day where needed, so 31 March goes back to the last day of
        // February.
        const QDate day = m_focused.addMonths(-1);
        // Compared with the start of the first month, not with firstDay itself: were firstDay the
        // 15th, going back from the 10th of the next month would still be allowed and then be
        // moved up to the 15th.
        if (day >= QDate(firstDay.year(), firstDay.month(), 1)) {
            m_focused = std::max(day, firstDay);
            showMonth();
            Q_EMIT monthTurned(m_focused);
        }
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        const QDate day = m_focused.addMonths(1);
        // The same rule at the other end: a day past lastDay but within its month is accepted and
        // pulled back to lastDay.
        if (day <= lastDay || (day.year() == lastDay.year() && day.month() == lastDay.month())) {
            m_focused = std::min(day, lastDay);
            showMonth();
            Q_EMIT monthTurned(m_focused);
        }
    });
    connect(m_grid, &QCalendarWidget::clicked, this, [this](QDate day) { Q_EMIT dayTapped(day); });
    // A press on a day of the neighbouring month turns the page itself, as
    // the keyboard's day going there does.
    connect(m_grid, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
        // Already the month shown, so there is nothing to turn or tell.
        if (year == m_focused.year() && month == m_focused.month())
            return;
        const QDate keyed = m_grid->selectedDate();
        // The keyboard's day leads if it lies on the new page. Otherwise the day number is kept as
        // far as the month allows: from 31 January to a February of 28 days it becomes 28, where
        // 31 would be no valid date.
        m_focused = keyed.year() == year && keyed.month() == month
                        ? keyed
                        : QDate(year, month, std::min(m_focused.day(), QDate(year, month, 1).daysInMonth()));
        showMonth();
        Q_EMIT monthTurned(m_focused);
    });
    showMonth();
}

void MonthCalendar::setMarkers(Markers markers)
{
    // The function runs during painting, for cells without coloured dots, so it should answer
    // quickly.
    m_markers = std::move(markers);
    refresh();
}

void MonthCalendar::setDotColors(DotColors colors)
{
    m_dotColors = std::move(colors);
    refresh();
}

void MonthCalendar::setSelectionColor(const QColor &color)
{
    m_selectionColor = color;
    refresh();
}

void MonthCalendar::setFocusedDay(QDate day)
{
    // Days out of range move to the nearest bound. The page turns without monthTurned, which is
    // told only for turns made by the user.
    m_focused = std::clamp(day, firstDay, lastDay);
    showMonth();
}

void MonthCalendar::setSelectedDay(std::optional<QDate> day)
{
    // Does not turn the page: a day of another month is kept and gets its circle once that month
    // is shown. No value removes the mark.
    m_selected = day;
    if (day && inShownMonth(*day))
        setKeyboardDay(*day);
    refresh();
}

void MonthCalendar::setToday(QDate today)
{
    m_today = today;
    refresh();
}

// Without a day set by setToday the clock is read at every call, so the circle moves on with the
// first repaint after midnight.
QDate MonthCalendar::today() const { return m_today.value_or(QDate::currentDate()); }

void MonthCalendar::refresh() { m_grid->repaintCells(); }

QCalendarWidget *MonthCalendar::grid() const { return m_grid; }

QDate MonthCalendar::keyboardDay() const { return m_grid->selectedDate(); }

bool MonthCalendar::inShownMonth(QDate day) const
{
    return day.year() == m_focused.year() && day.month() == m_focused.month();
}

void MonthCalendar::setKeyboardDay(QDate day)
{
    // Qt's grid shows the month of the date it is given: the page is put
    // back, no signal told.
    const QSignalBlocker block(m_grid);
    m_grid->setSelectedDate(day);
    m_grid->setCurrentPage(m_focused.year(), m_focused.month());
}

// The quotes keep "de" out of the date format, where d stands for the day; the result reads like
// "março de 2024".
QString MonthCalendar::title() const { return kLocale.toString(m_focused, QStringLiteral("MMMM 'de' yyyy")); }

// Without a function there are no dots; an answer of 7 becomes 4, and -1 becomes 0.
int MonthCalendar::dotsOn(QDate day) const { return m_markers ? std::clamp(m_markers(day), 0, kMaxDots) : 0; }

QList<QColor> MonthCalendar::dotColorsOn(QDate day) const { return m_dotColors ? m_dotColors(day) : QList<QColor>(); }

bool MonthCalendar::isCircled(QDate day) const { return day == today() || (m_selected && day == *m_selected); }

QColor MonthCalendar::circleColor(QDate day) const
{
    // Asked before today, so the selection colour wins when both are the same day. An invalid
    // colour as the answer means no circle, which is what paintCell tests.
    if (m_selected && day == *m_selected)
        return m_selectionColor.isValid() ? m_selectionColor : Theme::brandRed;
    return day == today() ? Theme::brandRed : QColor();
}

void MonthCalendar::showMonth()
{
    m_title->setText(title());
    // Uses the first of the month, so the day within it does not matter: with firstDay on 1
    // January, January turns the button off and February turns it on.
    m_previous->setEnabled(QDate(m_focused.year(), m_focused.month(), 1) > firstDay);
    m_next->setEnabled(QDate(m_focused.year(), m_focused.month(), 1).addMonths(1) <= lastDay);
    {
        // Without the block the page change would come back through the currentPageChanged
        // handler, which calls this method and emits monthTurned.
        const QSignalBlocker block(m_grid);
        m_grid->setCurrentPage(m_focused.year(), m_focused.month());
    }
    // The keyboard goes on from a day the page shows.
    if (!inShownMonth(m_grid->selectedDate()))
        setKeyboardDay(m_selected && inShownMonth(*m_selected) ? *m_selected : m_focused);
    refresh();
}

bool MonthCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_days)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Tab comes in on the selected day the page shows, else where the
        // keyboard was.
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason && m_selected
            && inShownMonth(*m_selected))
            setKeyboardDay(*m_selected);
        break;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        // Enter and space choose the keyboard's day, before any shortcut
        // or default button of the window (Qt's grid only reports Enter).
        auto *key = static_cast<QKeyEvent *>(event);
        // Other keys, such as the arrows, go on to Qt's grid, which moves its selected date
        // itself.
        if (!ActivationKeys::presses(key->key(), key->modifiers()))
            break;
        // Accepting the ShortcutOverride makes Qt deliver the key as a normal KeyPress instead of
        // triggering a shortcut.
        event->accept();
        // One tap for one press: the override before it and the repeats of a held key are
        // swallowed without a signal.
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
            Q_EMIT dayTapped(m_grid->selectedDate());
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
