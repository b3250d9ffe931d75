#pragma once

#include <QWidget>

class AppBar;
class QComboBox;
class QLabel;
class QToolButton;
class LoadStateView;
class UserProfileProvider;
class VacationControlController;
class VacationTableView;
class QFrame;

// "Controle de Férias": one year's vacations (the current year first),
// optionally of one department, as a table. Everyone reads the table, the
// observations and opens the calendar ("Ver Calendário"); managers (admin,
// master, gerente) also see "Ações" on requested vacations (re-date,
// approve, reject, each asked first where it decides) and "+" ("Agendar
// Férias"). "Atualizar Lista" picks the year (five before to five after
// the current one). Pushed as a full page without a value.
class VacationControlScreen : public QWidget {
    Q_OBJECT
public:
    explicit VacationControlScreen(UserProfileProvider *profiles, QWidget *parent = nullptr);

    VacationControlController *controller() const { return m_control; }
    VacationTableView *table() const { return m_table; }
    QComboBox *departmentFilter() const { return m_departments; }
    QToolButton *calendarButton() const { return m_calendarButton; }
    QToolButton *yearButton() const { return m_yearButton; }
    // Null for users who are not managers.
    QToolButton *addButton() const { return m_add; }

    void showYearPicker();
    void showAddVacationDialog();

private:
    void redraw();
    // The card as tall as the table's rows, no taller.
    void fitCard();
    void redrawDepartments();
    void onAction(int row, int action);
    void askDecision(int row, const QString &status);
    void showObservations(int row);
    void showEditDates(int row);

    VacationControlController *m_control;
    AppBar *m_bar;
    QToolButton *m_calendarButton;
    QToolButton *m_yearButton;
    QComboBox *m_departments;
    LoadStateView *m_body;
    QFrame *m_card;
    VacationTableView *m_table;
    QToolButton *m_add = nullptr;
};
