/*
 * Edits one calendar event, new or given, in a form and stores it through a CalendarEventWriter.
 * The date and the colour live in m_eventDate and m_eventColor; setEventDate() and setEventColor()
 * change them together with what the rows show, so the pickers connect straight to these setters.
 * The title and the details are read from their fields only when submit() runs. submit() is a
 * coroutine: it waits for the writer without blocking the event loop and accepts the dialog only
 * after a successful save.
 */
#include "widgets/home/add_edit_event_dialog.h"

#include "controllers/home/calendar_event_writer.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/color_picker.h"
#include "widgets/common/color_picker_dialog.h"
#include "widgets/common/date_picker_dialog.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/loading_button.h"
#include "widgets/behaviour/picker_opener.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/text_field.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using IconFont::Glyph;
using IconFont::Style;

// These two days bound the picker only; setEventDate() does not check a date against them.
const QDate kFirstDay(2020, 1, 1);
const QDate kLastDay(2030, 1, 1);

// The event's colour as a filled circle of radius 14.
class ColorDot : public QWidget {
public:
    ColorDot() { setFixedSize(28, 28); }
    void setColor(const QColor &color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(rect());
    }

private:
    QColor m_color;
};

// A row that reads like a list entry: its caption, what it holds below or
// beside it, and a tap anywhere opens its picker.
QPushButton *tapRow(const QString &objectName)
{
    auto *row = new QPushButton;
    row->setObjectName(objectName);
    row->setFlat(true);
    // Inside a dialog Enter can press an auto-default button; switched off, Enter in the title
    // field does not open a picker.
    row->setAutoDefault(false);
    row->setCursor(Qt::PointingHandCursor);
    // The selector names this one button, so the labels laid out inside the row keep their own
    // style.
    row->setStyleSheet(QStringLiteral("QPushButton#%1 { background: transparent; border: none; border-radius: 8px; "
                                      "min-height: 48px; padding: 0; }"
                                      "QPushButton#%1:hover { background: rgba(0,0,0,10); }")
                           .arg(objectName));
    return row;
}

// Three lines of text, no more asked for.
class DetailsEdit : public QPlainTextEdit {
public:
    // Tab moves on to the next control instead of typing a tab, so the keyboard can leave the
    // field.
    DetailsEdit() { setTabChangesFocus(true); }
    QSize sizeHint() const override
    {
        // Adds up what surrounds the text: the document's margin and the frame, both above and
        // below, and 8 spare pixels. With a margin of 4, a frame of 1 and a line spacing of 17
        // this is 8 + 2 + 8 = 18, and the height becomes 51 + 18 = 69.
        const int frame = int(document()->documentMargin() * 2) + 2 * frameWidth() + 8;
        return {QPlainTextEdit::sizeHint().width(), 3 * fontMetrics().lineSpacing() + frame};
    }
    // The same height as the hint, so a layout short of room cannot squeeze the field below its
    // three lines.
    QSize minimumSizeHint() const override { return {100, sizeHint().height()}; }
};

} // namespace

// Carries the widgets that StandardDialog takes in its constructor, which runs before this class's
// members are set. The public constructor creates them, and the private one hands them on and
// keeps the two buttons.
struct AddEditEventDialog::Parts {
    QWidget *content;
    QPushButton *cancel;
    LoadingButton *save;
};

AddEditEventDialog::AddEditEventDialog(CalendarProvider *calendar, std::optional<CalendarEvent> event, QDateTime initialDate,
                                       QWidget *parent)
    : AddEditEventDialog(Parts{new QWidget, AppAlertDialog::textButton(QStringLiteral("Cancelar")),
                               new LoadingButton(QStringLiteral("Salvar"))},
                         calendar, std::move(event), std::move(initialDate), parent)
{
}

// The base class is built first, so `event` can still be tested there to choose the dialog's
// title. Only afterwards is it moved into m_event, and from then on the code has to read m_event
// instead.
AddEditEventDialog::AddEditEventDialog(Parts parts, CalendarProvider *calendar, std::optional<CalendarEvent> event,
                                       QDateTime initialDate, QWidget *parent)
    : StandardDialog(event ? QStringLiteral("Editar Evento") : QStringLiteral("Adicionar Evento"), parts.content,
                     {parts.cancel, parts.save}, 500, true, parent),
      m_writer(new CalendarEventWriter(calendar, this)), m_event(std::move(event)), m_initialDate(std::move(initialDate)),
      m_title(new TextField(QStringLiteral("Título do Evento"))), m_details(new DetailsEdit), m_dateRow(tapRow(QStringLiteral("dateRow"))),
      m_dateText(Theme::label(QString(), 14, QFont::Normal, Theme::textSecondary)),
      m_colorRow(tapRow(QStringLiteral("colorRow"))), m_colorDot(new ColorDot), m_cancel(parts.cancel), m_save(parts.save)
{
    setObjectName(QStringLiteral("addEditEventDialog"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(m_writer, &CalendarEventWriter::feedback, this,
            [this](const Feedback &feedback) { SnackBar::show(this, feedback); });
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setAutoDefault(false);

    auto *layout = Layouts::column(parts.content, {0, 0, 0, 0}, 16);

    m_title->setObjectName(QStringLiteral("titleField"));
    m_title->setValidator(
        [](const QString &text) { return text.isEmpty() ? QStringLiteral("Por favor, insira um título.") : QString(); });
    layout->addWidget(m_title);

    auto *detailsBox = new QVBoxLayout;
    detailsBox->setSpacing(4);
    detailsBox->addWidget(Theme::label(QStringLiteral("Detalhes (Opcional)"), 12, QFont::Medium, Theme::textSecondary));
    m_details->setObjectName(QStringLiteral("detailsField"));
    m_details->setAccessibleName(QStringLiteral("Detalhes (Opcional)"));
    detailsBox->addWidget(m_details);
    layout->addLayout(detailsBox);

    // "Data do Evento" with the date below it and a calendar icon at the end.
    auto *dateLayout = new QHBoxLayout(m_dateRow);
    dateLayout->setContentsMargins(8, 4, 8, 4);
    auto *dateTexts = new QVBoxLayout;
    dateTexts->setSpacing(2);
    dateTexts->addWidget(Theme::label(QStringLiteral("Data do Evento"), 15, QFont::Normal, Theme::textPrimary));
    m_dateText->setObjectName(QStringLiteral("dateText"));
    dateTexts->addWidget(m_dateText);
    dateLayout->addLayout(dateTexts, 1);
    auto *calendarIcon = IconFont::glyphLabel(Glyphs::calendarToday, Theme::greyDark, 24);
    dateLayout->addWidget(calendarIcon);
    m_dateRow->setAccessibleName(QStringLiteral("Data do Evento"));
    layout->addWidget(m_dateRow);

    // "Cor do Evento" with the colour's circle at the end.
    auto *colorLayout = new QHBoxLayout(m_colorRow);
    colorLayout->setContentsMargins(8, 4, 8, 4);
    colorLayout->addWidget(Theme::label(QStringLiteral("Cor do Evento"), 15, QFont::Normal, Theme::textPrimary), 1);
    m_colorDot->setObjectName(QStringLiteral("colorDot"));
    colorLayout->addWidget(m_colorDot);
    m_colorRow->setAccessibleName(QStringLiteral("Cor do Evento"));
    layout->addWidget(m_colorRow);
    layout->addStretch(1);

    if (m_event) {
        m_title->setText(m_event->title);
        m_details->setPlainText(m_event->details.value_or(QString()));
    }
    // A given event brings its own date and colour. A new one takes the day of m_initialDate,
    // whose time of day is dropped, and starts in blue. Going through the setters fills the rows
    // as well as the members.
    setEventDate(m_event ? m_event->eventDate : m_initialDate.date());
    setEventColor(m_event ? m_event->color : Theme::blue500);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The returned task is discarded: a QCoro coroutine starts at once and runs on without its
    // handle.
    connect(m_save, &QPushButton::clicked, this, [this] { submit(); });
    PickerOpener::attach(m_dateRow, [this] { pickDate(); });
    connect(m_colorRow, &QPushButton::clicked, this, &AddEditEventDialog::pickColor);
}

void AddEditEventDialog::setEventDate(QDate date)
{
    m_eventDate = date;
    // The text is for display only, such as 05/03/2025 for 5 March 2025; submit() saves the QDate
    // itself.
    m_dateText->setText(date.toString(QStringLiteral("dd/MM/yyyy")));
}

void AddEditEventDialog::setEventColor(const QColor &color)
{
    m_eventColor = color;
    // The cast is not checked at run time. It holds because the constructor makes m_colorDot a
    // ColorDot, a class known only in this file, so another kind of widget must not be put there.
    static_cast<ColorDot *>(m_colorDot)->setColor(color);
}

void AddEditEventDialog::pickDate()
{
    // A date outside the range stays the event's until another is chosen;
    // the picker opens at the nearest end of the range.
    auto *picker = new DatePickerDialog(QStringLiteral("Data do Evento"), kFirstDay, kLastDay, m_eventDate, this);
    // The setter runs only when a date is chosen, so closing the picker in another way leaves the
    // event's date as it was.
    connect(picker, &DatePickerDialog::chosen, this, &AddEditEventDialog::setEventDate);
    DialogRunner::open(picker, this, {});
}

void AddEditEventDialog::pickColor()
{
    // Every change applies at once; there is nothing to cancel.
    auto *dialog = new ColorPickerDialog(m_eventColor, QStringLiteral("OK"), this);
    connect(dialog->picker(), &ColorPicker::currentColorChanged, this, &AddEditEventDialog::setEventColor);
    DialogRunner::open(dialog, this, {}, true);
}

QCoro::Task<> AddEditEventDialog::submit()
{
    // The event loop goes on during the wait below, so another click can arrive before the save
    // has ended. m_saving is set before the first suspension and turns such a click away; an
    // invalid title ends the call before anything is locked.
    if (m_saving || !m_title->validate())
        co_return;
    m_saving = true;
    m_save->setBusy(true);

    CalendarEvent event;
    // A new event carries the id 0, and the flag given to save() tells the writer whether an
    // existing event is being edited.
    event.id = m_event ? m_event->id : 0;
    event.title = m_title->text();
    // Assigning fills the optional even when the field is empty, so the writer receives an empty
    // text and not a missing value.
    event.details = m_details->toPlainText();
    event.eventDate = m_eventDate;
    event.color = m_eventColor;

    // The dialog may be destroyed while the save is under way. The guarded pointer is a local of
    // the coroutine and outlives it, so it has to be tested after the wait before any member is
    // touched.
    QPointer<AddEditEventDialog> self(this);
    const bool saved = co_await m_writer->save(std::move(event), m_event.has_value());
    if (!self)
        co_return;
    // The form is unlocked before the result is looked at, so that after a failed save it stays
    // open with its contents and can be sent again.
    m_saving = false;
    m_save->setBusy(false);
    if (!saved)
        co_return;
    accept();
}
