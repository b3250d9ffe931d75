#pragma once

#include "models/medico_model.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QTime>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// A doctor's weekly consultation hours, edited on a screen that fills the
// main window above the doctor form. It works on its own copy of the given
// slots: the save icon ("Salvar Horários") closes it with a positive result
// and the edited list in `horarios()`; the back arrow and Escape close it
// without a result, and nothing the caller holds changes.
//
//     auto *screen = new EditHorariosScreen(form->horarios(), this);
//     QPointer<EditHorariosScreen> edited(screen);
//     DialogRunner::open(screen, this, [=](int result) {
//         if (result == QDialog::Accepted && edited) form->applyEditedHorarios(edited->horarios());
//     });
class EditHorariosScreen : public QDialog {
    Q_OBJECT
public:
    // Asks for a time of day; no value when cancelled.
    using TimePicker = std::function<std::optional<QTime>(QWidget *parent, QTime initial, const QString &helpText)>;

    explicit EditHorariosScreen(const QList<HorarioMedico> &horarios, QWidget *parent = nullptr);

    const QList<HorarioMedico> &horarios() const { return m_horarios; }
    void setTimePicker(TimePicker picker) { m_timePicker = std::move(picker); }

    // Asks for the start and then the end and appends the slot; a cancelled
    // picker adds nothing.
    void adicionarHorario(int diaSemana);
    // Removes the entry at this index of `horarios()`.
    void removerHorario(int index);
    // Closes with a positive result.
    void save();

    QToolButton *backButton() const { return m_back; }
    QToolButton *saveButton() const { return m_save; }
    // The weekday's panel (1 = Monday … 7 = Sunday).
    QWidget *dayPanel(int diaSemana) const { return m_panels.value(diaSemana).card; }
    bool isDayOpen(int diaSemana) const { return m_open.value(diaSemana); }
    void setDayOpen(int diaSemana, bool open);
    // The texts of a day's rows as shown ("08:00 - 12:00"), in their order.
    QStringList dayRows(int diaSemana) const;
    QString daySubtitle(int diaSemana) const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One weekday's expandable card.
    struct Panel {
        QWidget *card = nullptr;
        QWidget *header = nullptr;
        QLabel *subtitle = nullptr;
        QLabel *chevron = nullptr;
        QWidget *body = nullptr;
        QVBoxLayout *rows = nullptr;
        QPushButton *add = nullptr;
        QList<QWidget *> rowWidgets;
    };
    QWidget *buildPanel(int diaSemana);
    void refreshDay(int diaSemana);
    void fillWindow();
    QWidget *mainWindow() const;

    QList<HorarioMedico> m_horarios;
    TimePicker m_timePicker;
    QToolButton *m_back = nullptr;
    QToolButton *m_save = nullptr;
    QMap<int, Panel> m_panels;
    QMap<int, bool> m_open;
};
