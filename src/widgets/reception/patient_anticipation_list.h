#pragma once

#include "controllers/reception/patient_anticipation_controller.h"

#include <QWidget>

class LoadStateView;
class QLabel;
class QVBoxLayout;

// The patient anticipation list as a self-contained panel: when it is
// created it loads its patients (PatientAnticipationController, its child)
// and shows them; it needs nothing from its host. The host keeps a QPointer
// to it to call showAddPatientDialog from its own button.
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

    PatientAnticipationController *controller() const { return m_controller; }

private:
    void redraw();
    QWidget *patientCard(const PatientAnticipation &patient, const QColor &color);
    void confirmRemoval(const PatientAnticipation &patient);
    void showPatients(const QList<PatientAnticipation> &patients);

    PatientAnticipationController *m_controller;
    LoadStateView *m_pages;
    QWidget *m_listContent;
    QVBoxLayout *m_listLayout;
};

// What the host holds on to: the panel, which owns the list's state.
using PatientAnticipationListState = PatientAnticipationList;
