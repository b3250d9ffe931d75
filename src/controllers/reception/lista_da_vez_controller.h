#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "controllers/reference_data.h"
#include "models/reception/lista_da_vez_model.h"
#include "services/reception/lista_da_vez_service.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The turn list's rules, apart from any screen.
namespace ListaDaVez {

// The three periods a day shows, in this order: key and title.
struct Periodo {
    QString key;
    QString title;
};
const QList<Periodo> &periodos();

// The patients an entry shows: "particular" and "retorno" by exact type, in
// the reply's order; any other type is not shown.
struct PatientGroups {
    QList<Paciente> particulares;
    QList<Paciente> retornos;
    bool isEmpty() const { return particulares.isEmpty() && retornos.isEmpty(); }
};
PatientGroups groupPatients(const QList<Paciente> &pacientes);

// The avatar's letters: the first two characters of the name (each whole: a
// letter with its accent, an emoji), or the whole name when shorter.
QString avatarText(const QString &name);
// The first character in upper case, the rest in lower case ("retorno" gives
// "Retorno").
QString capitalize(const QString &text);

} // namespace ListaDaVez

// The turn list's state and everything it sends: the shown day, the day's
// list with its loading and failure, and the doctors the dialogs offer.
// The screen draws what this holds, redraws on changed() and never talks
// to the backend.
//
//     auto *lista = new ListaDaVezController(this);
//     connect(lista, &ListaDaVezController::changed, this, &Screen::redraw);
//     lista->load();
//     const int change = lista->addMedico(periodo, medicoId);   // changeEnded(change, taken) follows
//
// Each load asks for the day's list and the doctors again and replaces any
// load under way: a reply to an older load is dropped, so the content always
// follows the latest load.
class ListaDaVezController : public QObject {
    Q_OBJECT
public:
    using State = Load::State;

    // Starts on `today` (the current date by default); nothing is loaded yet.
    explicit ListaDaVezController(QObject *parent = nullptr, QDate today = QDate::currentDate());

    QDate selectedDate() const { return m_date; }
    State state() const { return m_day.state(); }
    // "Erro: " is the screen's; this is the failure's text form.
    const QString &error() const { return m_day.error(); }
    const ListaDaVezDia &day() const { return m_day.value(); }
    ReferenceData *references() const { return m_references; }

    // Loads the shown day's list and the doctors again.
    void load();
    // One calendar day back or forward (not 24 hours, which repeats or skips a
    // day at a daylight-saving change), then loads it. No limit either way.
    void stepDays(int days);
    // Shows and loads another day.
    void setDate(QDate date);

    // The changes of the list. Each starts its request and gives the
    // change's number, which changeEnded() names when the backend answered:
    // a taken change loads the day again first; a refused one changes
    // nothing and is reported as feedback.
    int addMedico(QString periodo, int medicoId);
    int addPaciente(int atendimentoId, QString nomePaciente, std::optional<int> retornoDeMedicoId,
                    QString tipoAtendimento);
    int removePaciente(int pacienteId);

Q_SIGNALS:
    // The shown date, the state or the day's list changed.
    void changed();
    // The change of that number got its answer: taken or not.
    void changeEnded(int change, bool taken);
    void feedback(const Feedback &message);

private:
    QCoro::Task<> fetchDay(QDate date);
    int change(QCoro::Task<void> request);
    QCoro::Task<> awaitChange(int number, QCoro::Task<void> request);

    ListaDaVezService m_service;
    ReferenceData *m_references;
    QDate m_date;
    Loadable<ListaDaVezDia> m_day;
    int m_changes = 0;
};
