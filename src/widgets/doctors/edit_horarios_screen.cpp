/*
 * Builds a frameless modal window with one expandable panel per weekday, all drawn from the single
 * flat list `m_horarios`. Adding or removing a slot changes that list first and then has
 * `refreshDay` rebuild the affected rows, so the widgets hold no data of their own beyond each
 * bin's place in the list. Which days are open is kept apart in `m_open` and survives those
 * rebuilds. While shown, the window follows the main window's position and size through an event
 * filter. Saving only accepts the dialog; the caller then reads the list.
 */
#include "widgets/doctors/edit_horarios_screen.h"

#include "controllers/admin/horarios_admin_controller.h"
#include "controllers/doctors/weekly_hours.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/behaviour/tap_target.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/keep_place.h"
#include "widgets/common/time_picker_dialog.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"
#include "widgets/common/glyph_label.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

EditHorariosScreen::EditHorariosScreen(const QList<HorarioMedico> &horarios, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_horarios(WeeklyHours::copyOf(horarios))
{
    setObjectName(QStringLiteral("editHorariosScreen"));
    setModal(true);
    setWindowTitle(QStringLiteral("Gerenciar Horários"));
    setAttribute(Qt::WA_StyledBackground);
    // The id selector limits the colour to this window; a bare rule would also reach the child
    // widgets.
    setStyleSheet(QStringLiteral("#editHorariosScreen { background-color: #FAFAFA; }"));

    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);

    AppBar::Look look = AppBar::brand();
    look.shadow = true;
    auto *bar = new AppBar(QStringLiteral("horariosAppBar"), QStringLiteral("Gerenciar Horários"), look);
    // Not a screen of the navigator: the arrow closes this window.
    m_back = bar->addBackButton(this, [this] { reject(); });
    m_save = bar->addAction(Glyphs::save, QStringLiteral("Salvar Horários"));
    m_save->setObjectName(QStringLiteral("saveHorarios"));
    m_save->setAccessibleName(QStringLiteral("Salvar Horários"));
    connect(m_save, &QToolButton::clicked, this, &EditHorariosScreen::save);
    layout->addWidget(bar);

    auto *content = new QWidget;
    auto *column = Layouts::column(content, {16, 16, 16, 16}, 12);
    for (int day = 1; day <= 7; ++day) {
        // The order of these calls matters: `refreshDay` returns early for a day without a panel,
        // and it ends by applying the state stored in `m_open`. A day with two slots therefore
        // starts open and a day with none starts closed.
        m_open.insert(day, !WeeklyHours::slotsOfDay(m_horarios, day).isEmpty());
        column->addWidget(buildPanel(day));
        refreshDay(day);
    }
    // Takes up the spare height, so that closed panels stay together at the top.
    column->addStretch(1);
    auto *area = Theme::scroller(content);
    layout->addWidget(area, 1);
}

// Creates the widgets of one day and registers them in `m_panels`. The slot rows, the subtitle's
// text and the chevron's picture are still missing afterwards; `refreshDay` has to run next to
// fill them in.
QWidget *EditHorariosScreen::buildPanel(int diaSemana)
{
    Panel panel;
    panel.card = new QFrame;
    panel.card->setObjectName(QStringLiteral("dayCard%1").arg(diaSemana));
    panel.card->setAttribute(Qt::WA_StyledBackground);
    // The number in the selector must match the object name set above, or the card loses its white
    // background and round corners.
    panel.card->setStyleSheet(QStringLiteral("#dayCard%1 { background-color: white; border-radius: 8px; }").arg(diaSemana));
    Theme::addShadow(panel.card, 6, QColor(0, 0, 0, 40), QPointF(0, 1), 8);
    auto *card = Layouts::column(panel.card, {0, 0, 0, 0}, 0);

    // The head opens and closes the day, by a click, Enter or space.
    auto *header = panel.header = new QWidget;
    header->setObjectName(QStringLiteral("dayHeader"));
    // The state is read when the tap happens, so one handler serves both for opening and for
    // closing.
    TapTarget::attach(header, [this, diaSemana] { setDayOpen(diaSemana, !isDayOpen(diaSemana)); });
    auto *headRow = new QHBoxLayout(header);
    headRow->setContentsMargins(16, 10, 12, 10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = Theme::label(HorariosAdmin::weekdayName(diaSemana), 16, QFont::Bold, Theme::textPrimary);
    name->setObjectName(QStringLiteral("dayName"));
    texts->addWidget(name);
    panel.subtitle = Theme::label(QString(), 13, QFont::Normal, Theme::greyDark);
    panel.subtitle->setObjectName(QStringLiteral("daySubtitle"));
    texts->addWidget(panel.subtitle);
    headRow->addLayout(texts, 1);
    panel.chevron = new QLabel;
    headRow->addWidget(panel.chevron);
    card->addWidget(header);

    panel.body = new QWidget;
    auto *body = Layouts::column(panel.body, {16, 0, 16, 12}, 4);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    body->addWidget(divider);
    // Sits between the divider and the add button; `refreshDay` appends slot rows here without
    // disturbing either of them.
    panel.rows = new QVBoxLayout;
    panel.rows->setSpacing(0);
    body->addLayout(panel.rows);
    auto *add = panel.add = new QPushButton(QStringLiteral("Adicionar Turno"));
    add->setObjectName(QStringLiteral("addTurno"));
    add->setProperty("variant", QStringLiteral("outlined"));
    add->setIcon(IconFont::icon(Glyphs::add, Theme::brandRed, 18));
    // Push buttons in a QDialog are auto-default, so without this Enter could press the button and
    // start adding a slot.
    add->setAutoDefault(false);
    add->setCursor(Qt::PointingHandCursor);
    connect(add, &QPushButton::clicked, this, [this, diaSemana] { adicionarHorario(diaSemana); });
    body->addWidget(add, 0, Qt::AlignHCenter);
    card->addWidget(panel.body);

    // The map gets a copy of the struct, so this comes after the last of its pointers has been
    // set.
    m_panels.insert(diaSemana, panel);
    return panel.card;
}

void EditHorariosScreen::setDayOpen(int diaSemana, bool open)
{
    // Stored before the panel is looked up, so the choice is kept even when there is no panel to
    // show or hide.
    m_open.insert(diaSemana, open);
    const Panel panel = m_panels.value(diaSemana);
    if (!panel.body)
        return;
    panel.body->setVisible(open);
    panel.chevron->setPixmap(IconFont::pixmap(open ? Glyphs::expandLess : Glyphs::expandMore, Theme::greyDark, 24, devicePixelRatioF()));
}

// Throws away the day's rows and builds them again from `m_horarios`, then updates the subtitle
// and the open state. It works on a reference into the map because the list of row widgets has to
// change in place.
void EditHorariosScreen::refreshDay(int diaSemana)
{
    auto found = m_panels.find(diaSemana);
    if (found == m_panels.end())
        return;
    Panel &panel = *found;
    // The bin that asked for this may be one of the old rows: they leave
    // the tree now and are deleted once its click is over. A focus among
    // them stays on the day's panel (KeepPlace), not handed on down the page.
    for (QWidget *old : std::as_const(panel.rowWidgets)) {
        // Must come before `hide()`, because Qt passes the focus on as soon as the widget holding
        // it is hidden.
        KeepPlace::parkFocus(old, panel.body);
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    panel.rowWidgets.clear();
    // These are positions in the whole list, not within the day: with Monday, Tuesday, Monday
    // stored in that order, Monday's rows carry 0 and 2.
    const QList<int> indices = WeeklyHours::slotsOfDay(m_horarios, diaSemana);
    for (int index : indices) {
        const HorarioMedico &slot = m_horarios.at(index);
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("slotRow"));
        auto *line = Layouts::row(row, {0, 2, 0, 2}, 12);
        auto *clock = new QLabel;
        clock->setPixmap(IconFont::pixmap(Glyphs::schedule, Theme::brandRed, 20, devicePixelRatioF()));
        line->addWidget(clock);
        auto *text = Theme::label(slot.horarioInicio + QStringLiteral(" - ") + slot.horarioFim, 14, QFont::Normal,
                                  Theme::textPrimary);
        text->setObjectName(QStringLiteral("slotText"));
        line->addWidget(text, 1);
        auto *bin = IconFont::glyphButton(Glyphs::deleteIcon, Theme::failure, 22, QStringLiteral("Remover este horário"),
                                          QStringLiteral("removeSlot"));
        bin->setAccessibleName(bin->toolTip());
        // The entry by its place in the list, not by its values: another
        // slot with the same times stays. Every removal rebuilds the rows,
        // so the places they hold are current.
        connect(bin, &QToolButton::clicked, this, [this, index] { removerHorario(index); });
        line->addWidget(bin);
        panel.rows->addWidget(row);
        panel.rowWidgets.append(row);
    }
    panel.subtitle->setText(WeeklyHours::daySubtitle(int(indices.size())));
    // Applies the remembered state again; on the first run this also gives the chevron its
    // picture.
    setDayOpen(diaSemana, m_open.value(diaSemana));
}

// Reads the texts back from the row labels, not from `m_horarios`, so it reports what is on
// screen. A day without a panel gives an empty list.
QStringList EditHorariosScreen::dayRows(int diaSemana) const
{
    QStringList rows;
    for (QWidget *row : m_panels.value(diaSemana).rowWidgets)
        if (auto *text = row->findChild<QLabel *>(QStringLiteral("slotText")))
            rows.append(text->text());
    return rows;
}

QString EditHorariosScreen::daySubtitle(int diaSemana) const
{
    const Panel panel = m_panels.value(diaSemana);
    return panel.subtitle ? panel.subtitle->text() : QString();
}

// Asks for both times before touching the list, so cancelling the second picker leaves no
// half-made slot behind.
void EditHorariosScreen::adicionarHorario(int diaSemana)
{
    const TimePicker pick = m_timePicker ? m_timePicker : TimePicker(&TimePickerDialog::pick);
    // The screen may be destroyed while a picker is open; the guarded pointer is then null and no
    // member is touched after the call.
    QPointer<EditHorariosScreen> self(this);
    const std::optional<QTime> start =
        pick(this, QTime::currentTime(), QStringLiteral("Selecione o Horário de Início"));
    if (!self || !start)
        return;
    const std::optional<QTime> end = pick(this, *start, QStringLiteral("Selecione o Horário de Fim"));
    if (!self || !end)
        return;
    // Appending moves no existing entry, so the places held by the other days' bins stay right and
    // one day is enough to rebuild.
    m_horarios.append(WeeklyHours::slot(diaSemana, *start, *end));
    refreshDay(diaSemana);
}

// An index outside the list is ignored. Removing entry 1 of four turns entries 2 and 3 into 1 and
// 2, which is why bins on other days would otherwise remove the wrong slot.
void EditHorariosScreen::removerHorario(int index)
{
    if (index < 0 || index >= m_horarios.size())
        return;
    m_horarios.removeAt(index);
    // The places after it moved: every day's rows are rebuilt.
    for (int day = 1; day <= 7; ++day)
        refreshDay(day);
}

void EditHorariosScreen::save() { accept(); }

// Climbs from the parent's window past each dialog that has a parent: from the form dialog to the
// window it was opened over. Gives null without a parent, and stops at a dialog that has none.
QWidget *EditHorariosScreen::mainWindow() const
{
    // Over the form: the form is a window of its own above the main window.
    QWidget *window = parentWidget() ? parentWidget()->window() : nullptr;
    while (window && qobject_cast<QDialog *>(window) && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

// A dialog is a top-level window placed in screen coordinates, hence the mapping of the host's
// corner. Without a host the geometry stays as it is.
void EditHorariosScreen::fillWindow()
{
    if (QWidget *host = mainWindow())
        setGeometry(QRect(host->mapToGlobal(QPoint(0, 0)), host->size()));
}

void EditHorariosScreen::showEvent(QShowEvent *event)
{
    fillWindow();
    // Showing the window again does no harm: Qt keeps a single registration of the same filter on
    // an object.
    if (QWidget *host = mainWindow())
        host->installEventFilter(this);
    QDialog::showEvent(event);
}

// Only watches the host and never swallows its events; the answer is left to the base class.
bool EditHorariosScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mainWindow() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        fillWindow();
    return QDialog::eventFilter(watched, event);
}
