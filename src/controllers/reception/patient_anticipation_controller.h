#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/reception/patient_anticipation_model.h"
#include "services/reception/patient_anticipation_service.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class ReferenceData;

// The patient anticipation list: the patients still waiting, each
// classified against the moment of its load, and their removal. The panel
// draws it, redraws on changed() and never talks to the backend.
//
//     auto *list = new PatientAnticipationController(this);
//     connect(list, &PatientAnticipationController::changed, this, &Panel::redraw);
//     list->load();
//
// A load replaces any load under way; an older reply is dropped.
class PatientAnticipationController : public QObject {
    Q_OBJECT
public:
    using State = Load::State;

    explicit PatientAnticipationController(QObject *parent = nullptr);

    State state() const { return m_patients.state(); }
    // "Erro: " is the panel's; this is the failure's text form.
    const QString &error() const { return m_patients.error(); }
    // The waiting patients (waitingPatients), in the reply's order.
    const QList<PatientAnticipation> &patients() const { return m_patients.value(); }

    // Loads the patients again.
    void load();

    // Removes the patient from the list: removed(id) once the backend took
    // it, then the list loads again. A refusal keeps the list and is
    // reported as feedback (the panel shows nothing of it).
    void remove(int id);
    bool isRemoving(int id) const { return m_removing.contains(id); }

Q_SIGNALS:
    // The state or the patients changed.
    void changed();
    // A removal started or ended (isRemoving).
    void removingChanged(int id);
    void removed(int id);
    void feedback(const Feedback &message);

private:
    QCoro::Task<> fetch();
    QCoro::Task<> runRemove(int id);

    PatientAnticipationService m_service;
    Loadable<QList<PatientAnticipation>> m_patients;
    QSet<int> m_removing;
};

// "Adicionar Paciente à Lista": the doctors the form offers and the sending
// of the patient. The form's dialog holds it, so an answer that arrives
// after the dialog closed goes nowhere.
//
//     auto *form = new PatientAnticipationFormController(this);
//     connect(form, &PatientAnticipationFormController::added, dialog, &QDialog::accept);
//     form->loadDoctors();
//     form->add(day, medicoId, nome, telefone);
class PatientAnticipationFormController : public QObject {
    Q_OBJECT
public:
    explicit PatientAnticipationFormController(QObject *parent = nullptr);

    // The doctors offered (doctorsSettled() when their load ended).
    ReferenceData *references() const { return m_references; }
    void loadDoctors();

    // Sends the patient; ignored while a patient is on its way. Taken:
    // added(), then "Paciente adicionado com sucesso!"; refused: "Erro ao
    // adicionar paciente: <erro>".
    void add(QDate dataAgendada, int medicoId, QString nomeCompleto, QString telefone);
    bool isAdding() const { return m_adding; }
    // The doctor list did not arrive, so no doctor can be given: says so as
    // a failure to add, with the load's failure.
    void reportMissingDoctors();

Q_SIGNALS:
    void addingChanged(bool adding);
    void added();
    void feedback(const Feedback &message);

private:
    QCoro::Task<> runAdd(QDate dataAgendada, int medicoId, QString nomeCompleto, QString telefone);
    void setAdding(bool adding);

    PatientAnticipationService m_service;
    ReferenceData *m_references;
    bool m_adding = false;
};
