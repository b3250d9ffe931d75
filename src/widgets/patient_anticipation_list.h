#pragma once

#include "services/patient_anticipation_service.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QDialog;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The patient anticipation list as a self-contained panel: when it is
// created it loads its patients from the backend and shows them; it needs
// nothing from its host. The host keeps a QPointer to it (the list's state
// is the widget itself) to call showAddPatientDialog from its own button.
//
//     m_anticipation = new PatientAnticipationList;
//     if (m_anticipation) m_anticipation->showAddPatientDialog();
class PatientAnticipationList : public QWidget {
    Q_OBJECT
public:
    explicit PatientAnticipationList(QWidget *parent = nullptr);

    // Opens "Adicionar Paciente à Lista" and returns at once. After the
    // dialog has added a patient it closes, the list loads again and a green
    // "Paciente adicionado com sucesso!" is shown; a failure shows
    // "Erro ao adicionar paciente: <erro>" in red and keeps the dialog open.
    void showAddPatientDialog();

    // Loads the patients again; only the latest load is shown.
    void refreshPatients();

    // What the panel shows: the message in place of the list ("Erro: ...",
    // the empty text) or empty while loading or showing patients.
    QString messageText() const;
    bool isLoading() const;
    // The names of the patients shown, in order.
    QStringList shownNames() const;

private:
    QCoro::Task<> loadPatients(int generation);
    QWidget *patientCard(const PatientAnticipation &patient, const QColor &color);
    QCoro::Task<> confirmRemoval(PatientAnticipation patient);
    QCoro::Task<> removePatient(int id, QPointer<QDialog> dialog, QPointer<QPushButton> confirm);
    void showPatients(const QList<PatientAnticipation> &patients);

    PatientAnticipationService m_service;
    int m_generation = 0;
    QStackedWidget *m_pages;
    QLabel *m_message;
    QWidget *m_listContent;
    QVBoxLayout *m_listLayout;
};

// The list's state is the widget itself.
using PatientAnticipationListState = PatientAnticipationList;
