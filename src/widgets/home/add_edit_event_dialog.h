#pragma once

#include "models/home/calendar_event_model.h"
#include "widgets/common/standard_dialog.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>

#include <optional>

class CalendarEventWriter;
class CalendarProvider;

class LoadingButton;
class QPlainTextEdit;
class QPushButton;
class QLabel;
class TextField;

// The form of a calendar event ("Adicionar Evento" / "Editar Evento"):
// `event` to edit, none for a new one dated `initialDate`. Saving goes
// through CalendarProvider, which reloads the calendar; the dialog then
// closes accepted. A refused save shows "Erro ao salvar evento: <erro>" and
// keeps the dialog open with everything entered.
class AddEditEventDialog : public StandardDialog {
    Q_OBJECT
public:
    AddEditEventDialog(CalendarProvider *calendar, std::optional<CalendarEvent> event, QDateTime initialDate,
                       QWidget *parent = nullptr);

    const std::optional<CalendarEvent> &event() const { return m_event; }
    const QDateTime &initialDate() const { return m_initialDate; }

    QDate eventDate() const { return m_eventDate; }
    QColor eventColor() const { return m_eventColor; }
    bool isSaving() const { return m_saving; }

    TextField *titleField() const { return m_title; }
    QPlainTextEdit *detailsField() const { return m_details; }
    QPushButton *dateRow() const { return m_dateRow; }
    QLabel *dateText() const { return m_dateText; }
    QPushButton *colorRow() const { return m_colorRow; }
    QPushButton *cancelButton() const { return m_cancel; }
    LoadingButton *saveButton() const { return m_save; }

    // The date picker (1 January 2020 to 1 January 2030) and the colour
    // dialog; both open without blocking.
    void pickDate();
    void pickColor();

private:
    struct Parts;
    AddEditEventDialog(Parts parts, CalendarProvider *calendar, std::optional<CalendarEvent> event, QDateTime initialDate,
                       QWidget *parent);

    void setEventDate(QDate date);
    void setEventColor(const QColor &color);
    QCoro::Task<> submit();

    CalendarEventWriter *m_writer;
    std::optional<CalendarEvent> m_event;
    QDateTime m_initialDate;
    QDate m_eventDate;
    QColor m_eventColor;
    bool m_saving = false;

    TextField *m_title;
    QPlainTextEdit *m_details;
    QPushButton *m_dateRow;
    QLabel *m_dateText;
    QPushButton *m_colorRow;
    QWidget *m_colorDot;
    QPushButton *m_cancel;
    LoadingButton *m_save;
};
