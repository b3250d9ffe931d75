#pragma once

#include "models/home/calendar_event_model.h"
#include "widgets/common/rounded_dialog.h"

#include <functional>

class QLabel;
class QPushButton;

// One calendar event: its title beside an event icon in its colour, the date
// and the details. With `canEdit`, "Excluir" and "Editar" close the dialog
// and then run `onDelete` / `onEdit` (deleting asks nothing more); "Fechar"
// only closes it.
class ViewEventDetailsDialog : public RoundedDialog {
    Q_OBJECT
public:
    ViewEventDetailsDialog(CalendarEvent event, std::function<void()> onEdit, std::function<void()> onDelete,
                           bool canEdit, QWidget *parent = nullptr);

    const CalendarEvent &event() const { return m_event; }
    QString title() const;
    QString dateText() const;
    QString detailsText() const;
    // Null without the right to edit.
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *closeButton() const { return m_close; }

private:
    void closeThen(const std::function<void()> &action);

    CalendarEvent m_event;
    std::function<void()> m_onEdit;
    std::function<void()> m_onDelete;
    QLabel *m_title;
    QLabel *m_date;
    QLabel *m_details;
    QPushButton *m_delete = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_close;
};
